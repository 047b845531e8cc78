/*
 * Builds the windows a ribbon test runs on and takes them down again. SetUp creates the frame,
 * then the ribbon bar as its child, then gives the bar to the category, each step relying on the
 * one before. The popup openers note menu and window handles in two lists, which TearDown empties
 * before it destroys the ribbon and the frame. The frame's window procedure logs chosen messages
 * on their way to the library's handling.
 */
#include "tests/ui/ribbon/RibbonTestFixture.h"

#include "tests/common/MessagePumpWin.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/foundation/ZUDPMessages.h"

namespace ribbontest {

template <class TFrame>
LRESULT CRecordingFrameOf<TFrame>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const BOOL bRecorded = message == WM_COMMAND || message == WM_MDIACTIVATE ||
                           message == ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU ||
                           message == ZUDM_ON_HIGHLIGHT_RIBBON_LIST_ITEM;
    if (bRecorded) {
        // Recorded before the callback runs, so onBeforeShow already finds its own notification in
        // the list.
        received.push_back({message, wParam, lParam});
        if (message == ZUDM_ON_BEFORE_SHOW_RIBBON_ITEM_MENU) {
            if (onBeforeShow)
                onBeforeShow();
            return beforeShowAnswer;
        }
        // Answering 0 here keeps commands from the library frame, while WM_MDIACTIVATE and the
        // highlight notification still go on to it once recorded.
        if (message == WM_COMMAND)
            return 0;
    }
    return TFrame::WindowProc(message, wParam, lParam);
}

// The member template is defined in this file, so a recording frame over another base needs its
// own instantiation here to link.
template class CRecordingFrameOf<CZUDPFrameWnd>;
template class CRecordingFrameOf<CZUDPMDIFrameWnd>;

void RibbonTest::SetUp()
{
    trovtest::InitFrameworkForTests();
    // Shown without taking the activation: a program that holds it loses it
    // to whatever other program's window takes it next, and its popups
    // close then.  A test that needs the keyboard focus takes it
    // (TakeActivation).
    ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "ribbon frame", WS_POPUP, 50, 50, 700, 400, nullptr,
                                 nullptr));
    m_frame.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(m_ribbon.CreateEx(0, AfxRegisterWndClass(0), "ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 140),
                                  &m_frame, 0));
    m_category.SetParentRibbonBar(&m_ribbon);
}

void RibbonTest::TearDown()
{
    // A popup may have closed during the test, hence the check; the windows go before the menus
    // they were created with.
    for (HWND hWnd : m_opened) {
        if (::IsWindow(hWnd))
            ::DestroyWindow(hWnd);
    }
    m_opened.clear();
    for (HMENU hMenu : m_menus)
        ::DestroyMenu(hMenu);
    m_menus.clear();
    if (m_ribbon.m_hWnd != nullptr)
        m_ribbon.DestroyWindow();
    if (m_frame.m_hWnd != nullptr)
        m_frame.DestroyWindow();
}

CPanelPopup* RibbonTest::OpenPanelPopup(BOOL bMenuMode, CPoint pt)
{
    auto* pPopup = new CPanelPopup;
    pPopup->m_panelBar.m_pRibbonBar = &m_ribbon;
    pPopup->m_panelBar.SetMenuMode(bMenuMode);
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 9001, "Item");
    m_menus.push_back(hMenu);
    if (!pPopup->CreatePopup(&m_frame, pt.x, pt.y, hMenu, FALSE, TRUE))
        return nullptr;
    m_opened.push_back(pPopup->m_hWnd);
    // The panel has no content to size it by: it gets a size of its own.
    pPopup->SetWindowPos(nullptr, pt.x, pt.y, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    return pPopup;
}

CZUDPPopupMenu* RibbonTest::OpenPlainPopup(CPoint pt)
{
    auto* pPopup = new CZUDPPopupMenu;
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 9001, "Item");
    m_menus.push_back(hMenu);
    if (!pPopup->CreatePopup(&m_frame, pt.x, pt.y, hMenu, FALSE, TRUE))
        return nullptr;
    m_opened.push_back(pPopup->m_hWnd);
    return pPopup;
}

void RibbonTest::TakeActivation()
{
    ::SetForegroundWindow(m_frame.m_hWnd);
    m_frame.SetFocus();
}

void RibbonTest::Pump()
{
    trovtest::PumpUntil([] { return false; }, 0);
}

}  // namespace ribbontest
