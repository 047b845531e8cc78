// Ribbon drop-downs used with the mouse through the application's loop: a
// split button's arrow opens its items, a sub-item's own items open after
// the hover delay, and a click on an item runs its command once and closes
// every popup; the undo gallery counts the actions under the mouse and its
// label closes the list without a command; a swatch of a colour gallery
// picks its colour for every colour button of the command; an edit commits
// what is typed with Enter; a panel's launch button runs its command.  An
// element clicked again with the mouse still over it (after it ran its
// command, or after its items closed with Escape) runs its command again:
// in a panel, beside the tabs and on the quick-access toolbar.
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/MenuGlobals.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonColorButton.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonLaunchButton.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT ID_PASTE = 0x8D01;
constexpr UINT ID_PASTE_SPECIAL = 0x8D02;
constexpr UINT ID_PASTE_MORE = 0x8D03;
constexpr UINT ID_PASTE_DEEP = 0x8D04;
constexpr UINT ID_UNDO = 0x8D05;
constexpr UINT ID_COLOUR = 0x8D06;
constexpr UINT ID_FIND = 0x8D07;
constexpr UINT ID_OPTIONS = 0x8D08;
constexpr UINT ID_SAVE = 0x8D09;

// A ribbon whose program notes the elements it is asked a context menu for
// (null: the bar itself).
class CMenuNotingRibbon : public CZUDPRibbonBar {
public:
    std::vector<CZUDPBaseRibbonElement*> m_menusAskedFor;
    BOOL ShowElementContextMenu(CWnd*, CPoint, CZUDPBaseRibbonElement* pHit) override
    {
        m_menusAskedFor.push_back(pHit);
        return FALSE;
    }
};

class CPopupFrame : public CZUDPFrameWnd {
public:
    CMenuNotingRibbon m_wndRibbon;
    CZUDPRibbonButton* m_pPaste = nullptr;
    CZUDPRibbonUndoButton* m_pUndo = nullptr;
    CZUDPRibbonColorButton* m_pColour = nullptr;
    CZUDPRibbonColorButton* m_pColourTwin = nullptr;
    CZUDPRibbonEdit* m_pFind = nullptr;
    CZUDPRibbonPanel* m_pEditPanel = nullptr;
    CZUDPBaseRibbonElement* m_pQuickSave = nullptr;  // Save's quick-access copy
    CZUDPRibbonButton* m_pTabRowSave = nullptr;      // Save beside the tabs
    std::vector<UINT> TakeCommands()
    {
        std::vector<UINT> taken;
        taken.swap(m_commands);
        return taken;
    }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        auto* pHome = new CZUDPRibbonCategory(&m_wndRibbon, "Home\nH", 0, 0);
        CZUDPRibbonPanel* pClipboard = pHome->AddPanel("Clipboard");
        m_pPaste = new CZUDPRibbonButton(ID_PASTE, "Paste");
        m_pPaste->AddSubItem(new CZUDPRibbonButton(ID_PASTE_SPECIAL, "Paste special"));
        auto* pMore = new CZUDPRibbonButton(ID_PASTE_MORE, "More pasting");
        pMore->SetDefaultCommand(FALSE);
        pMore->AddSubItem(new CZUDPRibbonButton(ID_PASTE_DEEP, "Paste deep"));
        m_pPaste->AddSubItem(pMore);
        pClipboard->Add(m_pPaste);
        m_pUndo = new CZUDPRibbonUndoButton(ID_UNDO, "Undo");
        for (const char* action : {"Typing", "Delete", "Format", "Move", "Paste"})
            m_pUndo->AddUndoAction(action);
        pClipboard->Add(m_pUndo);
        m_pEditPanel = pHome->AddPanel("Edit\nZE");
        m_pColour = new CZUDPRibbonColorButton(ID_COLOUR, "Colour", -1);
        m_pEditPanel->Add(m_pColour);
        m_pColourTwin = new CZUDPRibbonColorButton(ID_COLOUR, "Colour too", -1);
        m_pEditPanel->Add(m_pColourTwin);
        m_pFind = new CZUDPRibbonEdit(ID_FIND, 80, "Find");
        m_pEditPanel->Add(m_pFind);
        m_pEditPanel->GetLaunchButton().SetID(ID_OPTIONS);
        auto* pSave = new CZUDPRibbonButton(ID_SAVE, "Save\nS");
        m_pEditPanel->Add(pSave);
        CZUDPRibbonPanel* pTools = pHome->AddPanel("Tools");
        for (const char* text : {"Format painter", "Select everything"})
            pTools->Add(new CZUDPRibbonButton(ID_SAVE, text));
        // A narrow ribbon collapses the Edit panel first.
        CArray<int, int> order;
        order.Add(1);
        order.Add(-1);
        pHome->SetCollapseOrder(order);
        m_wndRibbon.AddCategory(pHome);
        auto* pView = new CZUDPRibbonCategory(&m_wndRibbon, "View\nV", 0, 0);
        pView->AddPanel("Window")->Add(new CZUDPRibbonButton(ID_SAVE, "Save"));
        m_wndRibbon.AddCategory(pView);
        if (!m_wndRibbon.Create(this))
            return -1;
        m_wndRibbon.SetActiveCategory(pHome);
        pSave->AddToQuickAccessToolbar(&m_wndRibbon.GetQuickAccessToolbar());
        m_pQuickSave = m_wndRibbon.GetQuickAccessToolbar().GetElement(0);
        m_pTabRowSave = new CZUDPRibbonButton(ID_SAVE, "Save");
        m_wndRibbon.GetTabElements().AddElement(m_pTabRowSave);
        m_wndRibbon.RecalcLayout();
        return 0;
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        const bool bOurs = nID >= ID_PASTE && nID <= ID_SAVE;
        if (bOurs && nCode == int(CN_UPDATE_COMMAND_UI)) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        if (bOurs && nCode == int(CN_COMMAND)) {
            if (pHandlerInfo == nullptr)
                m_commands.push_back(nID);
            return TRUE;
        }
        return CZUDPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<UINT> m_commands;
};

BEGIN_MESSAGE_MAP(CPopupFrame, CZUDPFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class RibbonPopupLoopTest : public ::testing::Test {
protected:
    void SetUp() override { trovtest::InitFrameworkForTests(); }
    void TearDown() override
    {
        if (::IsWindow(m_frame.GetSafeHwnd()))
            m_frame.DestroyWindow();
        trovtest::PumpPending();
    }
    bool Make()
    {
        if (!m_frame.Create(nullptr, "Popups", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 940, 520)))
            return false;
        m_frame.ShowWindow(SW_SHOW);
        m_frame.UpdateWindow();
        ::SetForegroundWindow(m_frame.m_hWnd);
        return true;
    }
    // A move to a point of a window; the system tells the ribbon, which
    // tracks the mouse's leaving, when the mouse goes onto another window.
    void PostMove(HWND hWnd, CPoint ptClient)
    {
        if (hWnd != Ribbon())
            ::PostMessageA(Ribbon(), WM_MOUSELEAVE, 0, 0);
        CPoint ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        m_cursor = ptScreen;
        ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x, ptClient.y));
    }
    void PostClick(HWND hWnd, CPoint ptClient)
    {
        PostMove(hWnd, CPoint(ptClient.x - 2, ptClient.y));
        PostMove(hWnd, ptClient);
        const LPARAM lParam = MAKELPARAM(ptClient.x, ptClient.y);
        ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        ::PostMessageA(hWnd, WM_LBUTTONUP, 0, lParam);
    }
    HWND Ribbon() { return m_frame.m_wndRibbon.GetSafeHwnd(); }
    static CZUDPRibbonPanelMenu* PopupOf(CZUDPBaseRibbonElement* pElement)
    {
        auto* pPopup = pElement != nullptr ? DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pElement->GetDroppedDownMenu())
                                           : nullptr;
        return pPopup != nullptr && ::IsWindow(pPopup->GetSafeHwnd()) ? pPopup : nullptr;
    }
    // The element with the command in a popup's panel.
    static CZUDPBaseRibbonElement* ItemOf(CZUDPRibbonPanelMenu* pPopup, UINT nID)
    {
        CZUDPRibbonPanel* pPanel = pPopup != nullptr ? pPopup->GetPanelMenuBar().m_pPanel : nullptr;
        for (int i = 0; pPanel != nullptr && i < pPanel->GetElementCount(); ++i)
            if (pPanel->GetElement(i)->GetID() == nID)
                return pPanel->GetElement(i);
        return nullptr;
    }
    void ExpectCommands(const std::vector<UINT>& expected, const std::string& what)
    {
        const std::vector<UINT> ran = m_frame.TakeCommands();
        m_app.Check(ran == expected, what + " (commands run:" + trovtest::ListedCommands(ran) + ")");
    }

    CPopupFrame m_frame;
    trovtest::CScriptedApp m_app;
    trovtest::MenuGlobalsScope m_menuGlobals;
    CPoint m_cursor{-1000, -1000};
    ScopedSeam<BOOL(POINT*)> m_cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                              *p = m_cursor;
                                              return TRUE;
                                          }};
};

TEST_F(RibbonPopupLoopTest, DropDownsGalleriesEditAndLaunchButtonByTheMouse)
{
    ASSERT_TRUE(Make());
    CPopupFrame& f = m_frame;
    std::vector<trovtest::CScriptedApp::Step> s;
    // The split button's arrow opens its items.
    s.push_back([&] {
        m_app.Check(!f.m_pPaste->m_rectMenu.IsRectEmpty(), "Paste has no arrow part");
        PostClick(Ribbon(), f.m_pPaste->m_rectMenu.CenterPoint());
    });
    s.push_back([] {});
    s.push_back([&] {
        CZUDPRibbonPanelMenu* pPopup = PopupOf(f.m_pPaste);
        m_app.Check(pPopup != nullptr, "a click on Paste's arrow opened nothing");
        ExpectCommands({}, "a click on Paste's arrow");
        CZUDPBaseRibbonElement* pMore = ItemOf(pPopup, ID_PASTE_MORE);
        m_app.Check(pMore != nullptr && !pMore->IsDisabled(), "More pasting is missing or disabled");
        if (pMore != nullptr)
            PostMove(pPopup->GetPanelMenuBar().GetSafeHwnd(), pMore->m_rect.CenterPoint());
        m_app.NextWhen("More pasting's items", [&] { return PopupOf(ItemOf(PopupOf(f.m_pPaste), ID_PASTE_MORE)) != nullptr; });
    });
    s.push_back([&] {
        CZUDPRibbonPanelMenu* pSub = PopupOf(ItemOf(PopupOf(f.m_pPaste), ID_PASTE_MORE));
        CZUDPBaseRibbonElement* pDeep = ItemOf(pSub, ID_PASTE_DEEP);
        m_app.Check(pDeep != nullptr, "More pasting's items hold no Paste deep");
        if (pDeep != nullptr)
            PostClick(pSub->GetPanelMenuBar().GetSafeHwnd(), pDeep->m_rect.CenterPoint());
    });
    s.push_back([&] {
        ExpectCommands({ID_PASTE_DEEP}, "a click on Paste deep");
        m_app.Check(!f.m_pPaste->IsDroppedDown() && !f.m_pPaste->IsPressed() && f.m_wndRibbon.GetPressedElement() == nullptr,
                    std::string("Paste stays ") + (f.m_pPaste->IsDroppedDown() ? "dropped down " : "") +
                        (f.m_pPaste->IsPressed() ? "pressed " : "") +
                        (f.m_wndRibbon.GetPressedElement() != nullptr ? "(the ribbon has a pressed element)" : "") +
                        " after a choice in its items");
        m_app.Check(PopupOf(f.m_pPaste) == nullptr, "Paste's items stay open after a choice");
        // Paste's own part runs Paste.
        PostClick(Ribbon(), f.m_pPaste->GetCommandRect().CenterPoint());
    });
    s.push_back([&] {
        ExpectCommands({ID_PASTE}, "a click on Paste's own part");
        PostClick(Ribbon(), f.m_pUndo->m_rectMenu.CenterPoint());
    });
    // The undo list: the mouse over the third action counts three.
    s.push_back([&] {
        CZUDPRibbonPanelMenu* pPopup = PopupOf(f.m_pUndo);
        m_app.Check(pPopup != nullptr, "a click on Undo's arrow opened no list");
        CZUDPRibbonPanel* pPanel = pPopup != nullptr ? pPopup->GetPanelMenuBar().m_pPanel : nullptr;
        CZUDPBaseRibbonElement* pThird = nullptr;
        for (int i = 0; pPanel != nullptr && i < pPanel->GetElementCount(); ++i) {
            auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pPanel->GetElement(i));
            if (pIcon != nullptr && pIcon->GetIndex() == 2)
                pThird = pIcon;
        }
        m_app.Check(pThird != nullptr, "the undo list has no third action");
        if (pThird != nullptr) {
            PostMove(pPopup->GetPanelMenuBar().GetSafeHwnd(), CPoint(pThird->m_rect.CenterPoint().x - 12, pThird->m_rect.CenterPoint().y));
            PostMove(pPopup->GetPanelMenuBar().GetSafeHwnd(), pThird->m_rect.CenterPoint());
        }
    });
    s.push_back([&] {
        CZUDPRibbonPanelMenu* pPopup = PopupOf(f.m_pUndo);
        CZUDPBaseRibbonElement* pLabel = ItemOf(pPopup, 0);
        m_app.Check(f.m_pUndo->GetActionNumber() == 3,
                    "the mouse over the third action counts " + std::to_string(f.m_pUndo->GetActionNumber()));
        m_app.Check(pLabel != nullptr && std::string((LPCTSTR)pLabel->GetText()) == "Undo 3 Actions",
                    "the undo list's label reads " +
                        (pLabel != nullptr ? std::string((LPCTSTR)pLabel->GetText()) : std::string("nothing")));
        if (pLabel != nullptr)
            PostClick(pPopup->GetPanelMenuBar().GetSafeHwnd(), pLabel->m_rect.CenterPoint());
    });
    s.push_back([&] {
        ExpectCommands({}, "a click on the undo list's label");
        m_app.Check(PopupOf(f.m_pUndo) == nullptr, "the undo list stays open after a click on its label");
        PostClick(Ribbon(), f.m_pColour->m_rectMenu.CenterPoint());
    });
    // A swatch of the colour gallery.
    s.push_back([&] {
        CZUDPRibbonPanelMenu* pPopup = PopupOf(f.m_pColour);
        m_app.Check(pPopup != nullptr, "a click on Colour's arrow opened no swatches");
        CZUDPRibbonPanel* pPanel = pPopup != nullptr ? pPopup->GetPanelMenuBar().m_pPanel : nullptr;
        for (int i = 0; pPanel != nullptr && i < pPanel->GetElementCount(); ++i) {
            auto* pIcon = DYNAMIC_DOWNCAST(CZUDPRibbonPaletteIcon, pPanel->GetElement(i));
            if (pIcon != nullptr && pIcon->GetIndex() == 3) {
                PostClick(pPopup->GetPanelMenuBar().GetSafeHwnd(), pIcon->m_rect.CenterPoint());
                return;
            }
        }
        m_app.Check(false, "the colour gallery shows no fourth swatch");
    });
    s.push_back([&] {
        ExpectCommands({ID_COLOUR}, "a click on the fourth swatch");
        const COLORREF expected = f.m_pColour->GetColorByIndex(3);
        m_app.Check(f.m_pColour->GetColor() == expected, "Colour did not take the fourth swatch's colour");
        m_app.Check(f.m_pColourTwin->GetColor() == expected, "the other button of the command did not take it");
        m_app.Check(PopupOf(f.m_pColour) == nullptr, "the swatches stay open after a pick");
        // A click into Find's box, its own window.
        if (CWnd* pEdit = f.m_pFind->GetEditCtrl()) {
            CRect rect;
            pEdit->GetClientRect(&rect);
            PostClick(pEdit->GetSafeHwnd(), rect.CenterPoint());
        }
    });
    s.push_back([&] {
        CWnd* pEdit = f.m_pFind->GetEditCtrl();
        m_app.Check(pEdit != nullptr && ::GetFocus() == pEdit->GetSafeHwnd(), "a click on Find gave its box no focus");
        if (pEdit == nullptr)
            return;
        trovtest::PostTyping(pEdit->GetSafeHwnd(), "abc");
        trovtest::PostKeyDown(pEdit->GetSafeHwnd(), VK_RETURN);
        trovtest::PostKeyUp(pEdit->GetSafeHwnd(), VK_RETURN);
    });
    s.push_back([&] {
        ExpectCommands({ID_FIND}, "Enter in Find");
        m_app.Check(std::string((LPCTSTR)f.m_pFind->GetEditText()) == "abc",
                    "Find holds \"" + std::string((LPCTSTR)f.m_pFind->GetEditText()) + "\"");
        PostClick(Ribbon(), f.m_pEditPanel->GetLaunchButton().m_rect.CenterPoint());
    });
    // A second click there, the mouse not having left it.
    s.push_back([&] {
        ExpectCommands({ID_OPTIONS}, "a click on the launch button");
        PostClick(Ribbon(), f.m_pEditPanel->GetLaunchButton().m_rect.CenterPoint());
    });
    s.push_back([&] {
        ExpectCommands({ID_OPTIONS}, "a second click on the launch button");
        PostClick(Ribbon(), f.m_pPaste->m_rectMenu.CenterPoint());
    });
    // Paste's items opened by its arrow and closed by Escape, the mouse
    // still on the ribbon: a click on Paste's own part runs Paste.
    s.push_back([&] {
        m_app.Check(PopupOf(f.m_pPaste) != nullptr, "a click on Paste's arrow opened nothing");
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        trovtest::PostKeyDown(hFocus, VK_ESCAPE);
        trovtest::PostKeyUp(hFocus, VK_ESCAPE);
    });
    s.push_back([&] {
        m_app.Check(PopupOf(f.m_pPaste) == nullptr, "Escape left Paste's items open");
        PostClick(Ribbon(), f.m_pPaste->GetCommandRect().CenterPoint());
    });
    // Save beside the tabs and on the quick-access toolbar, each clicked
    // twice with the mouse staying there.
    for (int i = 0; i < 4; ++i) {
        s.push_back([&, i] {
            static const char* const what[] = {"a click on Paste's own part after its items closed",
                                               "a click on Save beside the tabs",
                                               "a second click on Save beside the tabs",
                                               "a click on Save's quick-access copy"};
            ExpectCommands({i == 0 ? ID_PASTE : ID_SAVE}, what[i]);
            PostClick(Ribbon(), (i < 2 ? f.m_pTabRowSave->m_rect : f.m_pQuickSave->m_rect).CenterPoint());
        });
    }
    s.push_back([&] { ExpectCommands({ID_SAVE}, "a second click on Save's quick-access copy"); });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// The window of an edit in a panel shows exactly while the element does:
// a click on another tab hides it and a click back shows it; a double click
// on the active tab minimizes the ribbon and hides it, a second one
// restores both; a frame narrowed until the edit's panel collapses hides
// it, widened again shows it.
TEST_F(RibbonPopupLoopTest, AnEditsWindowShowsExactlyWhileItsElementIsShown)
{
    DWORD now = 1000000;
    ScopedSeam<DWORD()> clock{g_frameworkSeams.tickCount, [&now] { return now; }};
    ASSERT_TRUE(Make());
    CPopupFrame& f = m_frame;
    CZUDPRibbonBar& ribbon = f.m_wndRibbon;
    auto editShown = [&] {
        CWnd* pEdit = f.m_pFind->GetEditCtrl();
        return pEdit != nullptr && (pEdit->GetStyle() & WS_VISIBLE) != 0;
    };
    auto expectShown = [&](bool bShown, const std::string& when) {
        m_app.Check(editShown() == bShown, std::string("Find's box is ") + (bShown ? "hidden " : "shown ") + when);
        m_app.Check(f.m_pFind->m_rect.IsRectEmpty() != bShown,
                    std::string("Find is ") + (bShown ? "not laid out " : "laid out ") + when);
    };
    auto tabOf = [&](int i) { return ribbon.GetCategory(i)->GetTab().m_rect.CenterPoint(); };
    // The double click a person's mouse makes on a window of a class that
    // takes double clicks.
    auto postDoubleClick = [&](CPoint pt) {
        PostClick(Ribbon(), pt);
        const LPARAM lParam = MAKELPARAM(pt.x, pt.y);
        ::PostMessageA(Ribbon(), WM_LBUTTONDBLCLK, MK_LBUTTON, lParam);
        ::PostMessageA(Ribbon(), WM_LBUTTONUP, 0, lParam);
    };
    std::vector<trovtest::CScriptedApp::Step> s;
    s.push_back([&] {
        expectShown(true, "at first");
        PostClick(Ribbon(), tabOf(1));
    });
    s.push_back([&] {
        m_app.Check(ribbon.GetActiveCategory() == ribbon.GetCategory(1), "a click on View did not choose it");
        m_app.Check(!editShown(), "Find's box is shown while View is the active tab");
        PostClick(Ribbon(), tabOf(0));
    });
    s.push_back([&] {
        expectShown(true, "with Home active again");
        m_app.Check(::GetClassLongA(Ribbon(), GCL_STYLE) & CS_DBLCLKS, "the ribbon takes no double clicks");
        now += 10000;
        postDoubleClick(tabOf(0));
    });
    s.push_back([&] {
        m_app.Check(ribbon.IsMinimizedMode(), "a double click on the active tab did not minimize the ribbon");
        m_app.Check(!editShown(), "Find's box is shown in the minimized ribbon");
        // A popup the double click's first press may have opened goes.
        if (CZUDPRibbonPanelMenu* pPopup = PopupOf(&ribbon.GetCategory(0)->GetTab()))
            pPopup->SendMessage(WM_CLOSE);
        now += 10000;
        postDoubleClick(tabOf(0));
    });
    s.push_back([&] {
        m_app.Check(!ribbon.IsMinimizedMode(), "a second double click did not restore the ribbon");
        if (CZUDPRibbonPanelMenu* pPopup = PopupOf(&ribbon.GetCategory(0)->GetTab()))
            pPopup->SendMessage(WM_CLOSE);
    });
    s.push_back([&] {
        expectShown(true, "in the restored ribbon");
        f.SetWindowPos(nullptr, 0, 0, 320, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    s.push_back([&] {
        m_app.Check(f.m_pEditPanel->IsCollapsed(), "the narrow frame did not collapse Find's panel");
        expectShown(false, "in the collapsed panel");
        f.SetWindowPos(nullptr, 0, 0, 900, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    s.push_back([&] { expectShown(true, "after the frame was widened again"); });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// A panel collapsed to its button used from the keyboard: Alt, the tab's
// key and the panel's keys open the panel's popup; at the next idle pass the
// key tips move into the popup, whose Save runs by its key; the popup
// closes, and the key tips are gone.
TEST_F(RibbonPopupLoopTest, ACollapsedPanelsPopupOpenedByKeyTipsTakesTheKeyTipsOfItsElements)
{
    ASSERT_TRUE(Make());
    CPopupFrame& f = m_frame;
    CZUDPRibbonBar& ribbon = f.m_wndRibbon;
    f.SetWindowPos(nullptr, 0, 0, 320, 480, SWP_NOMOVE | SWP_NOZORDER);
    auto postKeys = [&](const std::vector<UINT>& keys) {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        for (UINT nKey : keys) {
            trovtest::PostKeyDown(hFocus, nKey);
            trovtest::PostKeyUp(hFocus, nKey);
        }
    };
    auto popup = [&] { return PopupOf(&f.m_pEditPanel->GetDefaultButton()); };
    std::vector<trovtest::CScriptedApp::Step> s;
    s.push_back([&] {
        m_app.Check(f.m_pEditPanel->IsCollapsed(), "the Edit panel is not collapsed");
        // Alt pressed and let go alone, then the tab's key.
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        const LPARAM scan = LPARAM(::MapVirtualKeyA(VK_MENU, 0)) << 16;
        ::PostMessageA(hFocus, WM_SYSKEYDOWN, VK_MENU, 1 | scan | LPARAM(0x20000000));
        ::PostMessageA(hFocus, WM_SYSKEYUP, VK_MENU, 1 | scan | LPARAM(0xC0000000u));
    });
    s.push_back([&] {
        m_app.Check(ribbon.GetKeyTipLevel() == 0, "Alt showed no key tips");
        postKeys({'H'});
    });
    s.push_back([&] {
        m_app.Check(ribbon.GetKeyTipLevel() == 1, "H did not move the key tips into the Home tab");
        postKeys({'Z', 'E'});
    });
    s.push_back([&] {
        m_app.Check(popup() != nullptr, "the panel's keys opened no popup");
        CZUDPRibbonPanelMenu* pPopup = popup();
        m_app.Check(pPopup != nullptr && ribbon.GetKeyTipLevel() == 1 &&
                        ribbon.GetKeyTipSource() == pPopup->GetPanelMenuBar().m_pPanel,
                    "the key tips did not move into the popup at the idle pass");
        postKeys({'S'});
    });
    s.push_back([&] {
        ExpectCommands({ID_SAVE}, "S in the popup");
        m_app.Check(popup() == nullptr, "the popup stays open after Save ran");
        m_app.Check(ribbon.GetKeyTipLevel() < 0, "the key tips stay after Save ran");
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// Ctrl+F1 typed in the frame, as the loop takes it: the ribbon shows only
// its tabs, and shows its panels again at the second Ctrl+F1.
TEST_F(RibbonPopupLoopTest, CtrlF1TypedInTheFrameMinimizesAndRestoresTheRibbon)
{
    ASSERT_TRUE(Make());
    CZUDPRibbonBar& ribbon = m_frame.m_wndRibbon;
    std::unique_ptr<trovtest::HeldKey> pCtrl;
    auto ctrlF1 = [&] {
        pCtrl = std::make_unique<trovtest::HeldKey>(VK_CONTROL);
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        trovtest::PostKeyDown(hFocus, VK_F1);
        trovtest::PostKeyUp(hFocus, VK_F1);
    };
    std::vector<trovtest::CScriptedApp::Step> s;
    s.push_back([&] {
        m_app.Check(!ribbon.IsMinimizedMode(), "the ribbon starts minimized");
        ctrlF1();
    });
    s.push_back([&] {
        pCtrl.reset();
        m_app.Check(ribbon.IsMinimizedMode(), "Ctrl+F1 did not minimize the ribbon");
        ctrlF1();
    });
    s.push_back([&] {
        pCtrl.reset();
        m_app.Check(!ribbon.IsMinimizedMode(), "the second Ctrl+F1 did not restore the ribbon");
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// Text typed into Find's box and then Escape: the box and the element take
// back the text they had when the box got the focus, and the frame takes
// the focus.
TEST_F(RibbonPopupLoopTest, EscapeInAnEditsBoxPutsBackItsTextAndLeavesTheBox)
{
    ASSERT_TRUE(Make());
    CPopupFrame& f = m_frame;
    f.m_pFind->SetEditText("old");
    auto boxText = [&] {
        CString text;
        if (CWnd* pEdit = f.m_pFind->GetEditCtrl())
            pEdit->GetWindowText(text);
        return std::string((LPCTSTR)text);
    };
    std::vector<trovtest::CScriptedApp::Step> s;
    s.push_back([&] {
        CWnd* pEdit = f.m_pFind->GetEditCtrl();
        m_app.Check(pEdit != nullptr, "Find has no box");
        if (pEdit == nullptr)
            return;
        CRect rect;
        pEdit->GetClientRect(&rect);
        PostClick(pEdit->GetSafeHwnd(), rect.CenterPoint());
    });
    s.push_back([&] {
        CWnd* pEdit = f.m_pFind->GetEditCtrl();
        m_app.Check(pEdit != nullptr && ::GetFocus() == pEdit->GetSafeHwnd(), "a click on Find gave its box no focus");
        if (pEdit == nullptr)
            return;
        trovtest::PostKeyDown(pEdit->GetSafeHwnd(), VK_END);
        trovtest::PostKeyUp(pEdit->GetSafeHwnd(), VK_END);
        trovtest::PostTyping(pEdit->GetSafeHwnd(), "er");
    });
    s.push_back([&] {
        m_app.Check(boxText() == "older" && std::string((LPCTSTR)f.m_pFind->GetEditText()) == "older",
                    "typing in Find gave \"" + boxText() + "\"");
        trovtest::PostKeyDown(::GetFocus(), VK_ESCAPE);
        trovtest::PostKeyUp(::GetFocus(), VK_ESCAPE);
    });
    s.push_back([&] {
        m_app.Check(boxText() == "old", "Escape left \"" + boxText() + "\" in Find's box");
        m_app.Check(std::string((LPCTSTR)f.m_pFind->GetEditText()) == "old",
                    "Escape left Find holding \"" + std::string((LPCTSTR)f.m_pFind->GetEditText()) + "\"");
        m_app.Check(::GetFocus() == f.GetSafeHwnd(), "Escape did not give the focus to the frame");
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// Paste's items opened with the mouse and used from the keyboard: Down
// highlights the first item and Enter runs it; opened again, the letter of
// an item's mnemonic runs that item.
TEST_F(RibbonPopupLoopTest, ADropDownsItemsByTheKeyboard)
{
    ASSERT_TRUE(Make());
    CPopupFrame& f = m_frame;
    f.m_pPaste->GetSubItem(0)->SetText("Paste &special");
    auto postKey = [&](UINT nKey) {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        trovtest::PostKeyDown(hFocus, nKey);
        trovtest::PostKeyUp(hFocus, nKey);
    };
    std::vector<trovtest::CScriptedApp::Step> s;
    for (int nRound = 0; nRound < 2; ++nRound) {
        s.push_back([&] { PostClick(Ribbon(), f.m_pPaste->m_rectMenu.CenterPoint()); });
        s.push_back([&, nRound] {
            m_app.Check(PopupOf(f.m_pPaste) != nullptr, "a click on Paste's arrow opened nothing");
            if (nRound == 0) {
                postKey(VK_DOWN);
                postKey(VK_RETURN);
            } else {
                postKey('S');
            }
        });
        s.push_back([&, nRound] {
            ExpectCommands({ID_PASTE_SPECIAL}, nRound == 0 ? "Down and Enter in Paste's items" : "S in Paste's items");
            m_app.Check(PopupOf(f.m_pPaste) == nullptr, "Paste's items stay open after Paste special ran");
        });
    }
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// The right mouse button let go over a ribbon button, in an edit's box and
// over an item of a drop-down: the system's WM_CONTEXTMENU of each reaches
// the ribbon's program, asked for the element there.
TEST_F(RibbonPopupLoopTest, ARightClickAsksTheRibbonForTheContextMenuOfTheElementThere)
{
    ASSERT_TRUE(Make());
    CPopupFrame& f = m_frame;
    CMenuNotingRibbon& ribbon = f.m_wndRibbon;
    auto postRightClick = [&](HWND hWnd, CPoint ptClient) {
        PostMove(hWnd, ptClient);
        const LPARAM lParam = MAKELPARAM(ptClient.x, ptClient.y);
        ::PostMessageA(hWnd, WM_RBUTTONDOWN, MK_RBUTTON, lParam);
        ::PostMessageA(hWnd, WM_RBUTTONUP, 0, lParam);
    };
    auto expectAsked = [&](CZUDPBaseRibbonElement* pElement, const std::string& what) {
        const std::vector<CZUDPBaseRibbonElement*> asked = ribbon.m_menusAskedFor;
        ribbon.m_menusAskedFor.clear();
        m_app.Check(asked.size() == 1 && asked[0] == pElement,
                    what + " asked for " + std::to_string(asked.size()) + " context menus, not one for its element");
    };
    std::vector<trovtest::CScriptedApp::Step> s;
    s.push_back([&] { postRightClick(Ribbon(), f.m_pUndo->m_rect.CenterPoint()); });
    s.push_back([&] {
        expectAsked(f.m_pUndo, "a right click on Undo");
        CWnd* pEdit = f.m_pFind->GetEditCtrl();
        m_app.Check(pEdit != nullptr, "Find has no box");
        if (pEdit == nullptr)
            return;
        CRect rect;
        pEdit->GetClientRect(&rect);
        postRightClick(pEdit->GetSafeHwnd(), rect.CenterPoint());
    });
    s.push_back([&] {
        expectAsked(f.m_pFind, "a right click in Find's box");
        PostClick(Ribbon(), f.m_pPaste->m_rectMenu.CenterPoint());
    });
    s.push_back([&] {
        CZUDPRibbonPanelMenu* pPopup = PopupOf(f.m_pPaste);
        CZUDPBaseRibbonElement* pSpecial = ItemOf(pPopup, ID_PASTE_SPECIAL);
        m_app.Check(pSpecial != nullptr, "Paste's items did not open");
        if (pSpecial != nullptr)
            postRightClick(pPopup->GetPanelMenuBar().GetSafeHwnd(), pSpecial->m_rect.CenterPoint());
    });
    s.push_back([&] {
        expectAsked(ItemOf(PopupOf(f.m_pPaste), ID_PASTE_SPECIAL), "a right click on Paste special");
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        trovtest::PostKeyDown(hFocus, VK_ESCAPE);
        trovtest::PostKeyUp(hFocus, VK_ESCAPE);
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// The colour gallery's Automatic button clicked in its drop-down: the
// command runs with the automatic colour chosen, on both buttons of the
// command.
TEST_F(RibbonPopupLoopTest, AutomaticChosenInTheColourDropDownRunsTheCommandWithIt)
{
    ASSERT_TRUE(Make());
    CPopupFrame& f = m_frame;
    f.m_pColour->EnableAutomaticButton("Automatic", RGB(0, 0, 0));
    f.m_pColour->SelectColor(RGB(200, 0, 0));
    std::vector<trovtest::CScriptedApp::Step> s;
    s.push_back([&] { PostClick(Ribbon(), f.m_pColour->m_rectMenu.CenterPoint()); });
    s.push_back([&] {
        CZUDPRibbonPanelMenu* pPopup = PopupOf(f.m_pColour);
        m_app.Check(pPopup != nullptr, "a click on Colour's arrow opened no swatches");
        CZUDPRibbonPanel* pPanel = pPopup != nullptr ? pPopup->GetPanelMenuBar().m_pPanel : nullptr;
        for (int i = 0; pPanel != nullptr && i < pPanel->GetElementCount(); ++i) {
            auto* pButton = DYNAMIC_DOWNCAST(CZUDPRibbonColorMenuButton, pPanel->GetElement(i));
            if (pButton != nullptr && pButton->GetKind() == CZUDPRibbonColorMenuButton::kAutomatic) {
                PostClick(pPopup->GetPanelMenuBar().GetSafeHwnd(), pButton->m_rect.CenterPoint());
                return;
            }
        }
        m_app.Check(false, "the colour drop-down shows no Automatic button");
    });
    s.push_back([&] {
        ExpectCommands({ID_COLOUR}, "a click on Automatic");
        m_app.Check(f.m_pColour->GetColor() == COLORREF(-1), "Automatic did not choose the automatic colour");
        m_app.Check(f.m_pColourTwin->GetColor() == COLORREF(-1), "the other button of the command did not take it");
        m_app.Check(PopupOf(f.m_pColour) == nullptr, "the swatches stay open after Automatic");
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

} // namespace

// The ribbon's elements reached by the keyboard once Alt (with its key
// tips) or F10 (without) gave the bar the keyboard: Down leaves the key
// tips for the first element of the active tab, the arrows and Tab move on
// through the panels; Enter runs the element there, and the frame takes
// the focus back.  Alt let go alone while an element has the mark gives the
// frame the keyboard and the mark goes.
TEST_F(RibbonPopupLoopTest, TheArrowsTabAndEnterMoveThroughTheActiveTabOnceAltOrF10GaveTheBarTheKeys)
{
    ASSERT_TRUE(Make());
    CPopupFrame& f = m_frame;
    CZUDPRibbonBar& ribbon = f.m_wndRibbon;
    auto postKey = [&](UINT nKey) {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        trovtest::PostKeyDown(hFocus, nKey);
        trovtest::PostKeyUp(hFocus, nKey);
    };
    // Alt or F10 pressed and let go alone, as the keyboard sends them.
    auto postSysKey = [&](UINT nKey) {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        const LPARAM scan = LPARAM(::MapVirtualKeyA(nKey, 0)) << 16;
        const LPARAM alt = nKey == VK_MENU ? LPARAM(0x20000000) : 0;
        ::PostMessageA(hFocus, WM_SYSKEYDOWN, nKey, 1 | scan | alt);
        ::PostMessageA(hFocus, WM_SYSKEYUP, nKey, 1 | scan | LPARAM(0xC0000000u));
    };
    auto focused = [&]() -> std::string {
        CZUDPBaseRibbonElement* pFocused = ribbon.GetActiveCategory()->GetFocused();
        return pFocused != nullptr ? std::string((LPCTSTR)pFocused->GetText()) : std::string("(none)");
    };
    struct Move {
        UINT key;
        const char* keyName;
        const char* then;   // the element with the mark afterwards
    } moves[] = {
        {VK_DOWN, "Down", "Paste"},
        {VK_RIGHT, "Right", "Colour"},
        {VK_RIGHT, "Right", "Save"},
        {VK_TAB, "Tab", ""},   // the Edit panel's launch button
        {VK_TAB, "Tab", "Format painter"},
        {VK_LEFT, "Left", "Save"},
        {VK_DOWN, "Down", ""},
        {VK_UP, "Up", "Save"},
    };
    std::vector<trovtest::CScriptedApp::Step> s;
    for (int nRound = 0; nRound < 2; ++nRound) {
        s.push_back([&, nRound] { postSysKey(nRound == 0 ? VK_MENU : VK_F10); });
        s.push_back([&, nRound] {
            m_app.Check(::GetFocus() == Ribbon(), nRound == 0 ? "Alt gave the bar no keyboard" : "F10 gave the bar no keyboard");
            m_app.Check(ribbon.GetKeyTipLevel() == (nRound == 0 ? 0 : -1), "the key tips after Alt or F10");
            postKey(VK_DOWN);
        });
        s.push_back([&, nRound] {
            m_app.Check(focused() == "Paste", "Down after Alt or F10 marked " + focused());
            m_app.Check(ribbon.GetKeyTipLevel() < 0, "the key tips stay once the arrows moved");
            m_app.Check(::GetFocus() == Ribbon(), "the bar lost the keyboard");
            if (nRound == 0) {
                postSysKey(VK_MENU);
            } else {
                postKey(VK_RIGHT);
            }
        });
        if (nRound == 0) {
            s.push_back([&] {
                m_app.Check(::GetFocus() == f.GetSafeHwnd(), "Alt alone did not give the frame the keyboard");
                m_app.Check(focused() == "(none)", "the mark stayed on " + focused() + " once the bar lost the keys");
            });
        }
    }
    for (size_t i = 1; i < sizeof(moves) / sizeof(moves[0]); ++i) {
        s.push_back([&, i] {
            m_app.Check(focused() == moves[i].then,
                        std::string(moves[i].keyName) + " marked " + focused() + ", not " + moves[i].then);
            postKey(moves[i + 1 < sizeof(moves) / sizeof(moves[0]) ? i + 1 : 0].key);
        });
    }
    // The last step above pressed Down once more: from Save, the launch
    // button again; Tab brings Format painter, Enter runs it.
    s.push_back([&] { postKey(VK_TAB); });
    s.push_back([&] {
        m_app.Check(focused() == "Format painter", "Tab marked " + focused());
        postKey(VK_RETURN);
    });
    s.push_back([&] {
        ExpectCommands({ID_SAVE}, "Enter on Format painter");
        m_app.Check(::GetFocus() == f.GetSafeHwnd(), "the frame did not take the keyboard after Enter");
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}

// A minimized ribbon used from the keyboard: Alt and a tab's key drop the
// tab's category down as a click on the tab does; at the next idle pass the
// key tips are on the popup's elements, and Save's key runs Save once and
// closes the popup with the key tips.
TEST_F(RibbonPopupLoopTest, ATabsKeyTipDropsTheCategoryOfAMinimizedRibbonDownWithItsKeyTips)
{
    ASSERT_TRUE(Make());
    CPopupFrame& f = m_frame;
    CZUDPRibbonBar& ribbon = f.m_wndRibbon;
    std::unique_ptr<trovtest::HeldKey> pCtrl;
    auto postKey = [&](UINT nKey) {
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        trovtest::PostKeyDown(hFocus, nKey);
        trovtest::PostKeyUp(hFocus, nKey);
    };
    CZUDPRibbonTab& homeTab = ribbon.GetCategory(0)->GetTab();
    auto popup = [&]() -> CZUDPRibbonPanelMenu* {
        auto* pPopup = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, homeTab.GetDroppedDownMenu());
        return pPopup != nullptr && ::IsWindow(pPopup->GetSafeHwnd()) ? pPopup : nullptr;
    };
    std::vector<trovtest::CScriptedApp::Step> s;
    s.push_back([&] {
        pCtrl = std::make_unique<trovtest::HeldKey>(VK_CONTROL);
        postKey(VK_F1);
    });
    s.push_back([&] {
        pCtrl.reset();
        m_app.Check(ribbon.IsMinimizedMode(), "Ctrl+F1 did not minimize the ribbon");
        HWND hFocus = ::GetFocus() != nullptr ? ::GetFocus() : m_frame.m_hWnd;
        const LPARAM scan = LPARAM(::MapVirtualKeyA(VK_MENU, 0)) << 16;
        ::PostMessageA(hFocus, WM_SYSKEYDOWN, VK_MENU, 1 | scan | LPARAM(0x20000000));
        ::PostMessageA(hFocus, WM_SYSKEYUP, VK_MENU, 1 | scan | LPARAM(0xC0000000u));
    });
    s.push_back([&] {
        m_app.Check(ribbon.GetKeyTipLevel() == 0, "Alt showed no key tips");
        postKey('H');
    });
    s.push_back([&] {
        CZUDPRibbonPanelMenu* pPopup = popup();
        m_app.Check(pPopup != nullptr, "H dropped no category down");
        m_app.Check(pPopup != nullptr && ribbon.GetKeyTipLevel() == 1 &&
                        ribbon.GetKeyTipSource() == pPopup->GetPanelMenuBar().m_pCategory,
                    "the key tips did not move onto the popup's elements at the idle pass");
        postKey('S');
    });
    s.push_back([&] {
        ExpectCommands({ID_SAVE}, "S in the dropped category");
        m_app.Check(popup() == nullptr, "the category stays dropped down after Save ran");
        m_app.Check(ribbon.GetKeyTipLevel() < 0, "the key tips stay after Save ran");
    });
    const std::vector<std::string> failures = m_app.RunScript(&m_frame, s);
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
}
