// The ribbon as an application uses it: a frame with a ribbon (application
// button, categories, galleries, an edit, quick access, a context
// category), an Outlook bar and a task pane, driven through the thread's
// message loop with the application's pre-translation and idle step, by
// the keys and clicks a person's actions produce.  What it protects: key
// tips step back with Escape (out of a popup too), reach into the popups
// they open and never run what a popup hides, the application button's
// key opens the application menu (whatever its class, also when installed
// on the made bar), a gallery dropped down taller than the screen scrolls
// by its bar's arrows, an edit reached by its key keeps the
// focus and no edit takes it before its key is typed, the task
// pane's navigation buttons work in a frame that greys commands without a
// handler, items added or shown at run time are laid out and can be
// clicked, a context category that goes while active hands its place to
// the category before it, a right click on the bar asks for the element's
// context menu,
// a screen reader in another process sees into the bar, and the layout
// comes back after the frame was narrowed.
#include "framework/Seam.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/ribbon.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/ApplicationFrame.h"
#include "tests/common/ui/DamagedState.h"
#include "tests/common/ui/RecordingVisualManager.h"
#include "tests/common/ui/RibbonApplicationFrame.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPWorkspace.h"
#include "ui/docking/ZUDPDockManager.h"
#include "framework/Archive.h"
#include "framework/File.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"
#include "ui/ribbon/ZUDPRibbonColorButton.h"
#include "ui/ribbon/ZUDPRibbonUndoButton.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"
#include "ui/ribbon/ZUDPOutlookBar.h"
#include "ui/ribbon/ZUDPTasksPane.h"
#include "ui/ribbon/ZUDPTasksPaneToolBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using trovtest::RibbonApplicationFrame;
using trovtest::UserInput;

class RibbonApplicationFrameUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.reset(new RibbonApplicationFrame);
        ASSERT_TRUE(app->Make(CRect(20, 20, 1220, 720)));
    }
    void TearDown() override
    {
        app.reset();
        EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    }
    trovtest::CRibbonApplicationBar& Ribbon() { return app->Ribbon(); }
    trovtest::CRibbonApplicationFrameWnd& Frame() { return app->Frame(); }
    // A click at the middle of a screen rectangle, each step through the loop.
    void Click(const CRect& rectScreen)
    {
        // The mouse comes in from the side (a window may let the first
        // move after it opened go).
        const CPoint pt = rectScreen.CenterPoint();
        mouse.MoveTo(CPoint(rectScreen.left + 1, pt.y));
        app->Run();
        mouse.MoveTo(pt);
        app->Run();
        mouse.Press(pt);
        app->Run();
        mouse.Release(pt);
        app->Run();
    }
    void Click(CZUDPBaseRibbonElement* pElement) { Click(app->ScreenRect(pElement)); }
    // A click as the system queues it: the mouse comes to the point, then
    // the button's down and up are posted to the window found there and
    // the loop runs them through the thread's pre-translation (a platform
    // scroll bar tracks a press in a loop of its own until the up comes).
    void PostClick(CPoint ptScreen)
    {
        mouse.MoveTo(CPoint(ptScreen.x - 1, ptScreen.y));
        app->Run();
        mouse.MoveTo(ptScreen);
        app->Run();
        HWND hWnd = nullptr;
        ASSERT_EQ(HTCLIENT, mouse.HitTest(ptScreen, &hWnd));
        CPoint pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        app->Run();
    }
    // A Search panel whose first element is an edit ("Look up", key K),
    // with a Go button when asked, in a frame narrow enough that the panel
    // collapses.
    static constexpr UINT kLookUp = trovtest::kRibbonAppRotate + 1;
    CZUDPRibbonPanel* AddCollapsedSearchPanel(bool bWithGo)
    {
        CZUDPRibbonPanel* pSearch = app->Category(0)->AddPanel("Search\nZQ");
        pSearch->Add(new CZUDPRibbonEdit(kLookUp, 90, "Look up\nK"));
        if (bWithGo)
            pSearch->Add(new CZUDPRibbonButton(trovtest::kRibbonAppRotate + 2, "Go\nG", 0));
        app->Resize(500, 700);
        return pSearch;
    }
    // The copy of the Search panel's edit in the open popup, or none.
    CZUDPRibbonEdit* PopupCopyOfTheEdit()
    {
        if (!IsLiveWindow(g_activePopupMenu))
            return nullptr;
        auto* pMenuBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, g_activePopupMenu->GetMenuBar());
        return pMenuBar != nullptr ? DYNAMIC_DOWNCAST(CZUDPRibbonEdit, pMenuBar->m_pPanel->GetElement(0)) : nullptr;
    }
    // The edit's window has the focus and key-tip mode is over; what is
    // typed goes into it, and Enter runs its command once and closes the
    // popup.
    void ExpectTheEditTakesTheTyping(CZUDPRibbonEdit* pEdit)
    {
        CZUDPRibbonEditCtrl* pEditWnd = pEdit->GetEditCtrl();
        ASSERT_NE(nullptr, pEditWnd);
        EXPECT_EQ(pEditWnd->m_hWnd, ::GetFocus());
        EXPECT_EQ(-1, Ribbon().GetKeyTipLevel());
        EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
        app->Type("PRESS");
        app->Key(VK_RETURN);
        EXPECT_EQ(1, Frame().CountOf(kLookUp));
        EXPECT_EQ(1u, Frame().commands.size());
        EXPECT_FALSE(IsLiveWindow(g_activePopupMenu));
    }
    // Key tips into the Home tab and back out, then the application menu
    // and Arrange's drop-down opened by their keys and closed by Escape.
    void KeyTipsIntoATabAndMenusByTheirKeys()
    {
        app->Alt();
        app->Key('H');
        EXPECT_EQ(1, Ribbon().GetKeyTipLevel());
        app->Key(VK_ESCAPE);
        app->Key(VK_ESCAPE);
        app->Alt();
        app->Type(app->MainButton().GetKeys());
        EXPECT_TRUE(IsLiveWindow(app->MainButton().GetDroppedDownMenu())) << "the application menu opens";
        for (int i = 0; i < 3; ++i)
            app->Key(VK_ESCAPE);
        app->Alt();
        app->Key('H');
        app->Key('A');
        EXPECT_TRUE(IsLiveWindow(app->ArrangeButton().GetDroppedDownMenu())) << "Arrange drops down";
        for (int i = 0; i < 3; ++i)
            app->Key(VK_ESCAPE);
    }
    // The elements labelled by the boxes on the screen.
    std::vector<CZUDPBaseRibbonElement*> ShownKeyTipElements()
    {
        std::vector<CZUDPBaseRibbonElement*> shown;
        for (int i = 0; i < Ribbon().GetKeyTipCount(); ++i) {
            CZUDPRibbonKeyTip* pTip = Ribbon().GetKeyTip(i);
            if (::IsWindow(pTip->GetSafeHwnd()) && pTip->IsWindowVisible())
                shown.push_back(pTip->GetElement());
        }
        return shown;
    }

    std::unique_ptr<RibbonApplicationFrame> app;
    UserInput mouse;
};

// ---------------------------------------------------------------------------
// Key tips

// Alt shows the top level, a tab's letter its category's level; Escape
// goes back one level at a time and then leaves, the focus back on the
// frame.  The bar has the focus meanwhile, and the frame's pre-translation
// (the dialog-message step) must leave Escape to it.
TEST_F(RibbonApplicationFrameUse, EscapeStepsBackAKeyTipLevelThenLeaves)
{
    app->Alt();
    ASSERT_EQ(0, Ribbon().GetKeyTipLevel());
    EXPECT_EQ(Ribbon().m_hWnd, ::GetFocus());
    app->Key('H');
    ASSERT_EQ(1, Ribbon().GetKeyTipLevel());
    EXPECT_EQ(app->Category(0), Ribbon().GetKeyTipSource());

    app->Key(VK_ESCAPE);
    EXPECT_EQ(0, Ribbon().GetKeyTipLevel());
    EXPECT_EQ(nullptr, Ribbon().GetKeyTipSource());
    EXPECT_FALSE(ShownKeyTipElements().empty());
    app->Key(VK_ESCAPE);
    EXPECT_EQ(-1, Ribbon().GetKeyTipLevel());
    EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    EXPECT_EQ(Frame().m_hWnd, ::GetFocus());
    EXPECT_TRUE(Frame().commands.empty());
}

// A shortcut typed while the boxes are up is the frame's, as it is without
// them: Ctrl+N runs the frame's accelerator and does not choose the tab
// whose key is N.
TEST_F(RibbonApplicationFrameUse, AShortcutInKeyTipModeReachesTheFramesAccelerator)
{
    ACCEL accel = {FCONTROL | FVIRTKEY, 'N', WORD(trovtest::kRibbonAppNew)};
    HACCEL hAccel = ::CreateAcceleratorTableA(&accel, 1);
    ASSERT_NE(nullptr, hAccel);
    Frame().m_hAccelTable = hAccel;

    app->Alt();
    ASSERT_EQ(0, Ribbon().GetKeyTipLevel());
    // Ctrl held, as the system's key state shows it while N is typed.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    ::SetKeyboardState(keys);
    app->Key('N');
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    ::SetKeyboardState(keys);

    EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppNew));
    EXPECT_EQ(0, Ribbon().GetKeyTipLevel()) << "the Insert tab's key N did not act";
    app->Key(VK_ESCAPE);
    EXPECT_EQ(-1, Ribbon().GetKeyTipLevel());
    Frame().m_hAccelTable = nullptr;
    ::DestroyAcceleratorTable(hAccel);
}

// A collapsed panel opened by its key tip shows its popup; at the loop's
// next idle step the popup's elements get their boxes, and a letter
// typed runs its element once.
TEST_F(RibbonApplicationFrameUse, KeyTipsComeUpInACollapsedPanelsPopup)
{
    app->Resize(500, 700);
    CZUDPRibbonPanel* pEditing = app->Category(0)->GetPanel(3);
    ASSERT_TRUE(pEditing->IsCollapsed()) << "the editing panel collapses in a narrow frame";
    app->Alt();
    app->Key('H');
    app->Type("ZE");
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    ASSERT_TRUE(IsLiveWindow(pPopup)) << "the panel's popup opens";
    auto* pMenuBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar());
    ASSERT_NE(nullptr, pMenuBar);
    EXPECT_EQ(1, Ribbon().GetKeyTipLevel());
    EXPECT_EQ(static_cast<CObject*>(pMenuBar->m_pPanel), Ribbon().GetKeyTipSource());
    const std::vector<CZUDPBaseRibbonElement*> shown = ShownKeyTipElements();
    ASSERT_EQ(3u, shown.size()) << "Replace, Arrange and Find of the popup have boxes";
    for (CZUDPBaseRibbonElement* pElement : shown)
        EXPECT_EQ(pMenuBar->m_pPanel, pElement->GetParentPanel());

    app->Key('R');
    EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppReplace));
    EXPECT_FALSE(IsLiveWindow(g_activePopupMenu));
    EXPECT_EQ(1u, Frame().commands.size());
}

// A popup opened by a key tip in a narrow frame (the Editing panel with
// its buttons first, an added Search panel with its edit first, Arrange's
// drop-down inside the collapsed Editing panel) goes on in key-tip mode
// at its own level: its elements have boxes, the bar keeps the keyboard
// focus (no edit takes it for itself), and Escape closes the popup and
// goes back to the level it was opened from, one level at a time.
TEST_F(RibbonApplicationFrameUse, KeyTipsGoOnInACollapsedPanelsPopupAndEscapeStepsBack)
{
    CZUDPRibbonPanel* pSearch = app->Category(0)->AddPanel("Search\nZQ");
    pSearch->Add(new CZUDPRibbonEdit(trovtest::kRibbonAppRotate + 1, 90, "Look up\nK"));
    pSearch->Add(new CZUDPRibbonButton(trovtest::kRibbonAppRotate + 2, "Go\nG", 0));
    app->Resize(500, 700);
    ASSERT_TRUE(app->Category(0)->GetPanel(3)->IsCollapsed());
    ASSERT_TRUE(pSearch->IsCollapsed());

    const struct {
        const char* what;
        const char* keys;
        size_t nBoxes;
        int nPopups;  // open after the keys: the drop-down opens inside the panel's popup
    } cases[] = {
        {"Editing panel, buttons first", "ZE", 3, 1},
        {"Search panel, edit first", "ZQ", 2, 1},
        {"Arrange's drop-down in the collapsed Editing panel", "A", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->Alt();
        app->Key('H');
        app->Type(c.keys);
        // The popups open, innermost first.
        std::vector<HWND> popups;
        for (CZUDPPopupMenu* p = g_activePopupMenu; IsLiveWindow(p); p = p->FindParentMenu())
            popups.push_back(p->m_hWnd);
        ASSERT_EQ(size_t(c.nPopups), popups.size());
        auto* pMenuBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, g_activePopupMenu->GetMenuBar());
        ASSERT_NE(nullptr, pMenuBar);
        EXPECT_EQ(1, Ribbon().GetKeyTipLevel());
        EXPECT_EQ(static_cast<CObject*>(pMenuBar->m_pPanel), Ribbon().GetKeyTipSource());
        EXPECT_EQ(c.nBoxes, ShownKeyTipElements().size());
        EXPECT_EQ(Ribbon().m_hWnd, ::GetFocus()) << "the bar keeps the focus";

        // Escape: one popup less each time, then the tab's level.
        for (size_t i = 0; i < popups.size(); ++i) {
            app->Key(VK_ESCAPE);
            EXPECT_FALSE(::IsWindow(popups[i]));
            EXPECT_EQ(1, Ribbon().GetKeyTipLevel());
            const bool bOuterPopup = i + 1 < popups.size();
            if (bOuterPopup) {
                ASSERT_TRUE(IsLiveWindow(g_activePopupMenu));
                pMenuBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, g_activePopupMenu->GetMenuBar());
                ASSERT_NE(nullptr, pMenuBar);
                EXPECT_EQ(static_cast<CObject*>(pMenuBar->m_pPanel), Ribbon().GetKeyTipSource());
            } else {
                EXPECT_EQ(static_cast<CObject*>(app->Category(0)), Ribbon().GetKeyTipSource());
            }
            EXPECT_FALSE(ShownKeyTipElements().empty());
        }
        app->Key(VK_ESCAPE);
        EXPECT_EQ(0, Ribbon().GetKeyTipLevel());
        app->Key(VK_ESCAPE);
        EXPECT_EQ(-1, Ribbon().GetKeyTipLevel());
        EXPECT_FALSE(IsLiveWindow(g_activePopupMenu));
    }
    EXPECT_TRUE(Frame().commands.empty());
}

// The edit first in a collapsed panel's popup takes the focus when its own
// key is typed, and only then: key-tip mode ends, what is typed goes into
// it and Enter commits once.
TEST_F(RibbonApplicationFrameUse, AnEditFirstInACollapsedPanelsPopupTakesTheFocusByItsKey)
{
    ASSERT_TRUE(AddCollapsedSearchPanel(true)->IsCollapsed());

    app->Alt();
    app->Key('H');
    app->Type("ZQ");
    CZUDPRibbonEdit* pEdit = PopupCopyOfTheEdit();
    ASSERT_NE(nullptr, pEdit) << "the popup's copy of the edit";
    EXPECT_FALSE(pEdit->IsEditing());
    ASSERT_EQ(1, Ribbon().GetKeyTipLevel());

    app->Key('K');
    ExpectTheEditTakesTheTyping(pEdit);
    EXPECT_EQ(Frame().m_hWnd, ::GetFocus());
}

// The edit's own key typed at the category's level, its panel not opened:
// the panel opens and the edit's copy in it takes the focus, to be typed
// into (its command runs once, on Enter, with what was typed), rather than
// running with the text it had.
TEST_F(RibbonApplicationFrameUse, AnEditInACollapsedPanelTypedByItsKeyOpensThePanelToBeTypedInto)
{
    ASSERT_TRUE(AddCollapsedSearchPanel(false)->IsCollapsed());

    app->Alt();
    app->Key('H');
    app->Key('K');
    EXPECT_EQ(0, Frame().CountOf(kLookUp)) << "nothing runs before the user types";
    CZUDPRibbonEdit* pEdit = PopupCopyOfTheEdit();
    ASSERT_NE(nullptr, pEdit) << "the panel opens with the edit's copy";
    ExpectTheEditTakesTheTyping(pEdit);
}

// A drop-down opened by its key tip hides the boxes of the level behind
// it: a letter typed before the popup has its own level runs nothing of
// that level (Replace, behind the drop-down, keeps its "R"); then the
// drop-down's items get boxes and their letters run them.
TEST_F(RibbonApplicationFrameUse, KeyTipsComeUpInADropDownAndHiddenBoxesAnswerNothing)
{
    app->Alt();
    app->Key('H');
    ASSERT_EQ(1, Ribbon().GetKeyTipLevel());
    // "A" opens Arrange's drop-down; "R" follows at once, before the loop
    // is idle.
    for (UINT nKey : {UINT('A'), UINT('R')}) {
        ::PostMessageA(::GetFocus(), WM_KEYDOWN, nKey, 1);
        ::PostMessageA(::GetFocus(), WM_KEYUP, nKey, LPARAM(0xC0000001u));
    }
    trovtest::PumpPending();
    ASSERT_TRUE(IsLiveWindow(app->ArrangeButton().GetDroppedDownMenu())) << "Arrange drops down";
    EXPECT_EQ(0, Frame().CountOf(trovtest::kRibbonAppReplace)) << "a hidden box answers no key";

    app->Run();
    std::vector<CZUDPBaseRibbonElement*> shown = ShownKeyTipElements();
    ASSERT_EQ(2u, shown.size()) << "the two items of the drop-down have boxes";
    app->Key('R');
    EXPECT_EQ(0, Frame().CountOf(trovtest::kRibbonAppReplace));
    app->Key('F');
    EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppBringForward));
    EXPECT_EQ(1u, Frame().commands.size());
}

// An application button of the application's own class: a button derived
// from the library's that answers as the main button.
class CApplicationsOwnButton : public CZUDPRibbonButton {
public:
    CApplicationsOwnButton() : CZUDPRibbonButton(0, "Application") {}
    BOOL IsMainButton() const override { return TRUE; }
};

// The application button has a box at the top level; its key opens what a
// click opens, the application menu, whose items then have boxes: the
// library's button and one of the application's own class, installed
// before the bar is made or on the made bar.
TEST_F(RibbonApplicationFrameUse, TheApplicationButtonsKeyTipOpensTheApplicationMenu)
{
    struct Case {
        const char* what;
        bool bOwnClass;
        bool bOnTheMadeBar;
    };
    const Case cases[] = {
        {"the library's button", false, false},
        {"the application's own class", true, false},
        {"the library's button, installed on the made bar", false, true},
        {"the application's own class, installed on the made bar", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto make = [&c]() -> std::unique_ptr<CZUDPRibbonButton> {
            if (c.bOwnClass)
                return std::make_unique<CApplicationsOwnButton>();
            return std::make_unique<CZUDPRibbonButton>(0, "Application");
        };
        app.reset();
        app.reset(new RibbonApplicationFrame);
        ASSERT_TRUE(app->Make(CRect(20, 20, 1220, 720), c.bOnTheMadeBar ? nullptr : make()));
        if (c.bOnTheMadeBar)
            app->InstallMainButton(make());
        ASSERT_EQ(c.bOwnClass, bool(app->MainButton().IsMainButton()));

        app->Alt();
        const std::vector<CZUDPBaseRibbonElement*> top = ShownKeyTipElements();
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(&app->MainButton(), top.front()) << "the application button's box comes first";
        const CString strKeys = app->MainButton().GetKeys();
        ASSERT_FALSE(strKeys.IsEmpty());
        app->Type(strKeys);
        CZUDPPopupMenu* pMenu = app->MainButton().GetDroppedDownMenu();
        ASSERT_TRUE(IsLiveWindow(pMenu)) << "the application menu opens";
        EXPECT_EQ(1, Ribbon().GetKeyTipLevel());
        EXPECT_EQ(3u, ShownKeyTipElements().size()) << "New, Open and Save have boxes";
        app->Key('S');
        EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppSave));
        EXPECT_EQ(1u, Frame().commands.size());
    }
}

// An edit reached by its key tip keeps the keyboard focus: typing goes
// into it and Enter commits once.
TEST_F(RibbonApplicationFrameUse, AnEditReachedByItsKeyTipKeepsTheFocus)
{
    app->Alt();
    app->Key('H');
    app->Type("FD");
    CZUDPRibbonEditCtrl* pEditWnd = app->FindEdit().GetEditCtrl();
    ASSERT_NE(nullptr, pEditWnd);
    EXPECT_EQ(pEditWnd->m_hWnd, ::GetFocus());
    EXPECT_EQ(-1, Ribbon().GetKeyTipLevel());
    EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    app->Type("PRESS");
    app->Key(VK_RETURN);
    EXPECT_EQ(CString("press"), app->FindEdit().GetEditText());
    EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppFind));
    EXPECT_EQ(Frame().m_hWnd, ::GetFocus());
}

// ---------------------------------------------------------------------------
// The style gallery's drop-down

// The 120 styles, four a row, dropped down by a click on a screen 900
// pixels high: the rows do not all fit, so the gallery's scroll bar is
// enabled with the rows' range, and a click on its lower arrow scrolls the
// items down one line.
TEST_F(RibbonApplicationFrameUse, AGalleryDropDownTallerThanTheScreenScrollsByItsArrows)
{
    ScopedSeam<BOOL(POINT, RECT*)> screen(g_foundationSeams.monitorWorkArea, [](POINT, RECT* pRect) {
        ::SetRect(pRect, 0, 0, 1440, 900);
        return TRUE;
    });
    CZUDPRibbonPaletteButton& gallery = app->StyleGallery();
    CZUDPBaseRibbonElement* pOpener =
        gallery.IsButtonMode() ? static_cast<CZUDPBaseRibbonElement*>(&gallery)
                               : gallery.FindIcon(CZUDPRibbonPaletteIcon::kMenu);
    ASSERT_NE(nullptr, pOpener);
    PostClick(app->ScreenRect(pOpener).CenterPoint());
    auto* pPopup = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pOpener->GetDroppedDownMenu());
    ASSERT_TRUE(IsLiveWindow(pPopup)) << "the click drops the gallery down";
    const HWND hScroll = pPopup->GetPanelMenuBar().m_wndGalleryScrollBar.GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hScroll));
    CRect rectPopup;
    pPopup->GetWindowRect(&rectPopup);
    EXPECT_LE(rectPopup.bottom, 900) << "the drop-down stays on the screen";
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(hScroll, SB_CTL, &si));
    ASSERT_GT(si.nMax - int(si.nPage), 0) << "the rows do not fit";
    EXPECT_TRUE(::IsWindowEnabled(hScroll)) << "the scroll bar answers the mouse";

    CRect rectScroll;
    ::GetWindowRect(hScroll, &rectScroll);
    PostClick(CPoint(rectScroll.CenterPoint().x, rectScroll.bottom - ::GetSystemMetrics(SM_CYVSCROLL) / 2));
    pPopup = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pOpener->GetDroppedDownMenu());
    ASSERT_TRUE(IsLiveWindow(pPopup)) << "the drop-down stays open";
    EXPECT_EQ(gallery.GetScrollLineHeight(), ::GetScrollPos(hScroll, SB_CTL));
    EXPECT_EQ(gallery.GetScrollLineHeight(), pPopup->GetPanelMenuBar().m_pPanel->m_nGalleryOffset);
}

// ---------------------------------------------------------------------------
// The task pane's navigation toolbar

// The frame greys every command it has no handler for at its idle step;
// the pane's navigation commands are the pane's own.  Back (a history of
// two pages) and a line of the pages menu, pressed and released with the
// mouse, show their pages.
TEST_F(RibbonApplicationFrameUse, TheTaskPanesBackButtonAndPagesMenuShowTheirPages)
{
    CZUDPTasksPane& pane = app->TasksPane();
    pane.SetActivePage(1);
    app->Run();
    ASSERT_EQ(1, pane.GetActivePage());
    ASSERT_TRUE(pane.IsBackButtonEnabled());

    CZUDPTasksPaneToolBar& bar = *pane.GetNavigationToolbar();
    ASSERT_TRUE(bar.IsWindowVisible());
    auto screenRectOf = [](CWnd& wnd, const CRect& rect) {
        CRect r = rect;
        wnd.ClientToScreen(&r);
        return r;
    };
    CZUDPToolbarButton* pBack = nullptr;
    CZUDPToolbarButton* pMenu = nullptr;
    for (int i = 0; i < bar.GetCount(); ++i) {
        CZUDPToolbarButton* pButton = bar.GetButtonAt(i);
        if (pButton->commandId == ZUDP_TASKSPANE_BACK)
            pBack = pButton;
        else if (pButton->IsKindOf(RUNTIME_CLASS(CZUDPTasksPaneMenuButton)))
            pMenu = pButton;
    }
    ASSERT_NE(nullptr, pBack);
    ASSERT_NE(nullptr, pMenu);
    Click(screenRectOf(bar, pBack->Rect()));
    EXPECT_EQ(0, pane.GetActivePage()) << "Back shows the page before";

    // The pages menu: its line for the second page.
    const CRect rectMenu = screenRectOf(bar, pMenu->Rect());
    mouse.MoveTo(rectMenu.CenterPoint());
    mouse.Press(rectMenu.CenterPoint());
    app->Run();
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    ASSERT_TRUE(IsLiveWindow(pPopup)) << "the pages menu opens";
    mouse.Release(rectMenu.CenterPoint());
    app->Run();
    CZUDPPopupMenuBar* pMenuBar = pPopup->GetMenuBar();
    ASSERT_NE(nullptr, pMenuBar);
    CRect rectLine;
    for (int i = 0; i < pMenuBar->GetCount(); ++i) {
        CZUDPToolbarButton* pItem = pMenuBar->GetButtonAt(i);
        if (pItem->text.Find("Search Results") >= 0)
            rectLine = screenRectOf(*pMenuBar, pItem->Rect());
    }
    ASSERT_FALSE(rectLine.IsRectEmpty());
    Click(rectLine);
    EXPECT_EQ(1, pane.GetActivePage()) << "the line shows its page";
    EXPECT_FALSE(IsLiveWindow(g_activePopupMenu));
}

// ---------------------------------------------------------------------------
// Items added and shown at run time

// A quick-access item added while the application runs gets its place at
// once (no resize needed) and a click on it runs its command once; when
// an item before it goes, it moves into the freed place.
TEST_F(RibbonApplicationFrameUse, QuickAccessItemsAddedOrRemovedAtRunTimeAreLaidOutAndClickable)
{
    CZUDPRibbonQuickAccessToolBar& qat = Ribbon().GetQuickAccessToolbar();
    const int nBefore = qat.GetCopyCount();
    for (UINT nID : {UINT(trovtest::kRibbonAppCut), UINT(trovtest::kRibbonAppCopy)}) {
        CZUDPBaseRibbonElement* pSource = app->Find(nID);
        ASSERT_NE(nullptr, pSource);
        pSource->AddToQuickAccessToolbar(&qat);
    }
    app->Run();
    ASSERT_EQ(nBefore + 2, qat.GetCopyCount());
    CZUDPBaseRibbonElement* pCut = qat.GetElement(nBefore);
    CZUDPBaseRibbonElement* pCopy = qat.GetElement(nBefore + 1);
    const CRect rectCut = app->ScreenRect(pCut);
    ASSERT_FALSE(rectCut.IsRectEmpty()) << "laid out without a resize";
    ASSERT_FALSE(app->ScreenRect(pCopy).IsRectEmpty());
    Click(rectCut);
    EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppCut));

    ASSERT_TRUE(qat.RemoveQuickAccessCopy(nBefore));
    app->Run();
    EXPECT_EQ(rectCut.left, app->ScreenRect(pCopy).left) << "the next item takes the place";
    Click(pCopy);
    EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppCopy));
}

// A context category shown while the application runs gets its tab at
// once; its tab and its buttons work; hidden again, its tab goes.
TEST_F(RibbonApplicationFrameUse, AContextCategoryShownAtRunTimeIsLaidOutAndUsable)
{
    const int nContext = app->ContextCategoryIndex();
    CZUDPRibbonCategory* pContext = app->Category(nContext);
    ASSERT_TRUE(app->ScreenRect(&pContext->GetTab()).IsRectEmpty());
    Ribbon().SetCategoryVisible(nContext, TRUE);
    app->Run();
    ASSERT_FALSE(app->ScreenRect(&pContext->GetTab()).IsRectEmpty()) << "the tab is laid out without a resize";
    Click(&pContext->GetTab());
    ASSERT_EQ(pContext, Ribbon().GetActiveCategory());
    Click(app->Find(trovtest::kRibbonAppCrop));
    EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppCrop));

    Click(&app->Category(0)->GetTab());
    ASSERT_EQ(app->Category(0), Ribbon().GetActiveCategory());
    Ribbon().SetCategoryVisible(nContext, FALSE);
    app->Run();
    EXPECT_TRUE(app->ScreenRect(&pContext->GetTab()).IsRectEmpty()) << "hidden again, the tab goes";
}

// A context category that goes while it is the active one (the picture it
// serves deselected by a press in the document: the program hides it, or
// removes it) hands its place to the category active before it, or, when
// that one is gone as well, to the nearest one shown: its tab is drawn
// active and its panels are painted and used; the context category's tab
// and panels are drawn no more.
TEST_F(RibbonApplicationFrameUse, AContextCategoryThatGoesWhileActiveHandsItsPlaceToTheCategoryBefore)
{
    const struct {
        const char* how;
        bool bRemoved;             // the program removes the category rather than hiding it
        bool bCategoryBeforeGoes;  // the category active before it is hidden first
    } cases[] = {
        {"hidden", false, false},
        {"removed", true, false},
        {"hidden after the category active before it was hidden", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A frame of its own for each case: a removed category is gone.
        app.reset();
        app.reset(new RibbonApplicationFrame);
        ASSERT_TRUE(app->Make(CRect(20, 20, 1220, 720)));
        const int nContext = app->ContextCategoryIndex();
        CZUDPRibbonCategory* pContext = app->Category(nContext);
        CZUDPRibbonCategory* pInsert = app->Category(1);
        CZUDPRibbonCategory* pData = app->Category(nContext - 1);
        // Insert was active before it; with Insert hidden too, Data is the
        // nearest one shown.
        CZUDPRibbonCategory* pNext = c.bCategoryBeforeGoes ? pData : pInsert;
        // The program: a picture inserted is selected, and its context
        // category shows, active; a press in the document ends the context.
        Frame().onCommand = [&](UINT nID) {
            if (nID == trovtest::kRibbonAppPicture) {
                Ribbon().SetCategoryVisible(nContext, TRUE);
                Ribbon().SetActiveCategory(pContext);
            }
        };
        Frame().onDocumentPress = [&, c] {
            if (c.bRemoved)
                Ribbon().RemoveCategory(nContext);
            else
                Ribbon().SetCategoryVisible(nContext, FALSE);
        };

        Click(&pInsert->GetTab());
        ASSERT_EQ(pInsert, Ribbon().GetActiveCategory());
        Click(app->Find(trovtest::kRibbonAppPicture));
        ASSERT_EQ(pContext, Ribbon().GetActiveCategory()) << "the picture's context shows";
        Click(app->Find(trovtest::kRibbonAppCrop));
        EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppCrop));
        if (c.bCategoryBeforeGoes)
            Ribbon().SetCategoryVisible(1, FALSE);

        uitest::RecordingManagerScope manager;
        CRect rectDocument;
        Frame().GetClientRect(&rectDocument);
        Frame().ClientToScreen(&rectDocument);
        rectDocument.top = rectDocument.bottom - 60;
        rectDocument.bottom -= 20;
        Click(rectDocument);
        Frame().onCommand = nullptr;
        Frame().onDocumentPress = nullptr;
        EXPECT_EQ(pNext, Ribbon().GetActiveCategory()) << "another category is the active one";
        manager->Clear();
        Ribbon().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

        // The tabs drawn: the new active one as active, the context's not.
        const CZUDPBaseRibbonElement* pActiveTab = &pNext->GetTab();
        std::vector<const void*> activeTabs;
        for (const uitest::ManagerCall& call : manager->Of("DrawRibbonCategoryTab")) {
            if (call.flags[0] != 0)
                activeTabs.push_back(call.element);
            if (!c.bRemoved) {
                EXPECT_NE(static_cast<const void*>(&pContext->GetTab()), call.element) << "its tab is drawn";
            }
        }
        EXPECT_EQ(std::vector<const void*>{pActiveTab}, activeTabs) << "the tab drawn active";
        // The panels painted: the new active category's, every one of them.
        std::vector<const void*> painted, expected;
        for (const uitest::ManagerCall& call : manager->Of("FillRibbonPanel"))
            painted.push_back(call.element);
        for (int i = 0; i < pNext->GetPanelCount(); ++i)
            expected.push_back(pNext->GetPanel(i));
        EXPECT_EQ(expected, painted) << "the panels painted are the active category's";
        // Its buttons run their commands.
        if (Ribbon().GetActiveCategory() != pNext)
            continue;
        const UINT nButton = pNext == pInsert ? trovtest::kRibbonAppTable : trovtest::kRibbonAppFilter;
        Click(app->Find(nButton));
        EXPECT_EQ(1, Frame().CountOf(nButton));
    }
}

// A panel and a button added to the shown category while the application
// runs are laid out at once and run their commands; a panel removed, or a
// panel emptied, gives its room back without a resize.
TEST_F(RibbonApplicationFrameUse, PanelsAndElementsAddedOrRemovedAtRunTimeAreLaidOut)
{
    const UINT kAddedToPanel = trovtest::kRibbonAppRotate + 1;
    const UINT kInAddedPanel = trovtest::kRibbonAppRotate + 2;
    CZUDPRibbonCategory* pView = app->Category(2);
    Click(&pView->GetTab());
    ASSERT_EQ(pView, Ribbon().GetActiveCategory());

    CZUDPRibbonPanel* pShow = pView->GetPanel(0);
    auto* pAddedToPanel = new CZUDPRibbonButton(kAddedToPanel, "Outline\nO", 0);
    pShow->Add(pAddedToPanel);
    CZUDPRibbonPanel* pAddedPanel = pView->AddPanel("Layout");
    auto* pInAddedPanel = new CZUDPRibbonButton(kInAddedPanel, "Page width and height\nP", 1);
    pAddedPanel->Add(pInAddedPanel);
    app->Run();
    ASSERT_FALSE(app->ScreenRect(pAddedToPanel).IsRectEmpty()) << "laid out without a resize";
    ASSERT_FALSE(app->ScreenRect(pInAddedPanel).IsRectEmpty());
    EXPECT_GE(pAddedPanel->GetRect().left, pShow->GetRect().right) << "the panels do not overlap";
    Click(pAddedToPanel);
    Click(pInAddedPanel);
    EXPECT_EQ(1, Frame().CountOf(kAddedToPanel));
    EXPECT_EQ(1, Frame().CountOf(kInAddedPanel));

    // The panel before it goes: the added panel takes its place.
    const int nShowLeft = pShow->GetRect().left;
    ASSERT_TRUE(pView->RemovePanel(0));
    app->Run();
    ASSERT_EQ(pAddedPanel, pView->GetPanel(0));
    EXPECT_EQ(nShowLeft, pAddedPanel->GetRect().left);
    const CRect rectInAdded = app->ScreenRect(pInAddedPanel);
    Click(rectInAdded);
    EXPECT_EQ(2, Frame().CountOf(kInAddedPanel));

    // Emptied, the panel narrows to its caption and nothing answers where
    // its button was.
    const int nFullWidth = pAddedPanel->GetRect().Width();
    pAddedPanel->RemoveAll();
    app->Run();
    EXPECT_LT(pAddedPanel->GetRect().Width(), nFullWidth);
    Click(rectInAdded);
    EXPECT_EQ(2, Frame().CountOf(kInAddedPanel));
}

// ---------------------------------------------------------------------------
// Context menus

// A right click on an element of the bar asks the ribbon for that
// element's context menu at the point; so does the context-menu key, for
// the element that has the keyboard focus.
TEST_F(RibbonApplicationFrameUse, ARightClickOnTheBarAsksForTheElementsContextMenu)
{
    CZUDPBaseRibbonElement* pCut = app->Find(trovtest::kRibbonAppCut);
    ASSERT_NE(nullptr, pCut);
    const CRect rect = app->ScreenRect(pCut);
    ASSERT_FALSE(rect.IsRectEmpty());
    HWND hUnder = nullptr;
    mouse.HitTest(rect.CenterPoint(), &hUnder);
    ASSERT_EQ(Ribbon().m_hWnd, hUnder);
    CPoint ptClient = rect.CenterPoint();
    Ribbon().ScreenToClient(&ptClient);
    mouse.MoveTo(rect.CenterPoint());
    ::PostMessageA(hUnder, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
    ::PostMessageA(hUnder, WM_RBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
    app->Run();
    ASSERT_EQ(1u, Ribbon().contextMenus.size());
    EXPECT_EQ(pCut, Ribbon().contextMenus[0].pHit);
    EXPECT_EQ(Ribbon().m_hWnd, Ribbon().contextMenus[0].hWnd);
    EXPECT_EQ(rect.CenterPoint(), Ribbon().contextMenus[0].ptScreen);

    // The keyboard: Alt puts the focus on the active tab; the context-menu
    // key (what the system sends the focus window for it) asks for the
    // tab's menu at its corner.
    app->Alt();
    ASSERT_EQ(Ribbon().m_hWnd, ::GetFocus());
    ::PostMessageA(::GetFocus(), WM_CONTEXTMENU, WPARAM(::GetFocus()), MAKELPARAM(-1, -1));
    app->Run();
    ASSERT_EQ(2u, Ribbon().contextMenus.size());
    CZUDPRibbonTab* pTab = &app->Category(0)->GetTab();
    EXPECT_EQ(pTab, Ribbon().contextMenus[1].pHit);
    EXPECT_EQ(app->ScreenRect(pTab).TopLeft(), Ribbon().contextMenus[1].ptScreen);
    EXPECT_TRUE(Frame().commands.empty());
}

// ---------------------------------------------------------------------------
// Narrowing and widening

namespace {

// Where the ribbon put its tabs and the active category's panels.
std::vector<CRect> RibbonLayoutOf(CZUDPRibbonBar& ribbon)
{
    std::vector<CRect> rects;
    for (int i = 0; i < ribbon.GetCategoryCount(); ++i)
        rects.push_back(ribbon.GetCategory(i)->GetTab().m_rect);
    CZUDPRibbonCategory* pActive = ribbon.GetActiveCategory();
    for (int i = 0; pActive != nullptr && i < pActive->GetPanelCount(); ++i)
        rects.push_back(pActive->GetPanel(i)->m_rect);
    return rects;
}

} // namespace

// Narrowed step by step to 300 pixels, panels collapse and nothing
// overlaps; a collapsed panel opens as a popup by a click and its buttons
// work there; widened again, the ribbon has the layout it had.
TEST_F(RibbonApplicationFrameUse, NarrowingAndWideningComesBackToTheSameLayout)
{
    const std::vector<CRect> before = RibbonLayoutOf(Ribbon());
    int nCollapsedAtNarrowest = 0;
    for (int cx : {1000, 800, 600, 500, 400, 300}) {
        SCOPED_TRACE(cx);
        app->Resize(cx, 700);
        CZUDPRibbonCategory* pHome = app->Category(0);
        const CRect rectArea = Ribbon().GetCategoryArea();
        ASSERT_FALSE(rectArea.IsRectEmpty());
        nCollapsedAtNarrowest = 0;
        for (int i = 0; i < pHome->GetPanelCount(); ++i) {
            const CRect rect = pHome->GetPanel(i)->m_rect;
            nCollapsedAtNarrowest += pHome->GetPanel(i)->IsCollapsed() ? 1 : 0;
            if (rect.IsRectEmpty())
                continue;
            EXPECT_GE(rect.left, rectArea.left) << "panel " << i;
            EXPECT_LE(rect.right, rectArea.right) << "panel " << i;
            for (int j = i + 1; j < pHome->GetPanelCount(); ++j) {
                CRect overlap;
                EXPECT_FALSE(overlap.IntersectRect(rect, pHome->GetPanel(j)->m_rect)) << "panels " << i << ", " << j;
            }
        }
    }
    EXPECT_GE(nCollapsedAtNarrowest, 2);

    // The collapsed editing panel, by the mouse.
    CZUDPRibbonPanel* pEditing = app->Category(0)->GetPanel(3);
    ASSERT_TRUE(pEditing->IsCollapsed());
    Click(&pEditing->GetDefaultButton());
    CZUDPPopupMenu* pPopup = g_activePopupMenu;
    ASSERT_TRUE(IsLiveWindow(pPopup));
    auto* pMenuBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar());
    ASSERT_NE(nullptr, pMenuBar);
    ASSERT_NE(nullptr, pMenuBar->m_pPanel);
    CZUDPBaseRibbonElement* pReplace = nullptr;
    for (int i = 0; i < pMenuBar->m_pPanel->GetElementCount(); ++i) {
        if (pMenuBar->m_pPanel->GetElement(i)->GetID() == trovtest::kRibbonAppReplace)
            pReplace = pMenuBar->m_pPanel->GetElement(i);
    }
    ASSERT_NE(nullptr, pReplace);
    Click(pReplace);
    EXPECT_EQ(1, Frame().CountOf(trovtest::kRibbonAppReplace));
    EXPECT_FALSE(IsLiveWindow(g_activePopupMenu));

    app->Resize(1200, 700);
    const std::vector<CRect> after = RibbonLayoutOf(Ribbon());
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i], after[i]) << "rectangle " << i;
}

// ---------------------------------------------------------------------------
// Long use

// Twenty rounds of key tips into a tab and back, the application menu and
// a drop-down opened by their keys and closed by Escape, every category
// shown, the frame narrowed and widened and the task pane's pages turned,
// each through the loop with its idle step: the heap's blocks end within a
// few of where they began (a record kept per round would add twenty or
// more), no key tip is left and no popup stays open.
TEST_F(RibbonApplicationFrameUse, TwentyRoundsOfUseLeaveNoHeapBlocksBehind)
{
    auto oneRound = [this] {
        KeyTipsIntoATabAndMenusByTheirKeys();
        for (int i = Ribbon().GetCategoryCount() - 1; i >= 0; --i) {
            if (i != app->ContextCategoryIndex()) {
                Ribbon().SetActiveCategory(Ribbon().GetCategory(i));
                app->Run();
            }
        }
        app->Resize(500, 700);
        app->Resize(1200, 700);
        for (int nPage : {1, 0}) {
            app->TasksPane().SetActivePage(nPage);
            app->Run();
        }
    };
    oneRound();   // everything made once
    const long nBlocksBefore = trovtest::LiveHeapBlocks();
    for (int round = 0; round < 20; ++round)
        oneRound();
    const long nBlocksAfter = trovtest::LiveHeapBlocks();
    EXPECT_LE(nBlocksAfter - nBlocksBefore, 10) << nBlocksBefore << " -> " << nBlocksAfter;
    EXPECT_EQ(-1, Ribbon().GetKeyTipLevel());
    EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    EXPECT_FALSE(IsLiveWindow(g_activePopupMenu));
}

// Key-tip boxes draw their themed face once per size and copy it: the
// faces stay from level to level and after key-tip mode ends, for the
// bar's next level, and go with the last ribbon bar, when the frame
// closes.
TEST_F(RibbonApplicationFrameUse, TheFacesTheKeyTipBoxesDrewGoWithTheLastRibbonBar)
{
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    if (pManager->m_hThemeToolTip == nullptr)
        GTEST_SKIP() << "key-tip boxes have no themed face here";
    app->Alt();
    ASSERT_EQ(0, Ribbon().GetKeyTipLevel());
    EXPECT_GT(pManager->m_keyTipFaces.GetCount(), 0) << "the boxes' face was kept";
    app->Key('H');
    app->Key(VK_ESCAPE);
    app->Key(VK_ESCAPE);
    ASSERT_EQ(-1, Ribbon().GetKeyTipLevel());
    EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    EXPECT_GT(pManager->m_keyTipFaces.GetCount(), 0) << "kept for the bar's next level";
    app->Destroy();
    EXPECT_EQ(0, pManager->m_keyTipFaces.GetCount()) << "gone with the last ribbon bar";
}

// A frame made, used and closed again and again, as an application opens
// and closes its main window: each round makes the frame, goes through key
// tips into a tab and back, opens the application menu and a drop-down by
// their keys, drops the style, colour and undo galleries down by a click
// and closes them by Escape, clicks every tab, narrows and widens the frame
// and closes it, each step through the loop with its idle step.  After a
// first round that makes what lives as long as the program (window classes,
// the thread's handlers), each closed frame leaves the heap's live blocks
// where they were: nothing of the frame stays, and what was kept for its
// windows (the thread's painting surface, the faces drawn once per size,
// the key tips' measuring DC, the tooltip control of the bar) goes with
// them.  The check allows one block over all rounds (a late first use of
// something the program keeps), so a block left every second round fails
// it too; each of the faults it guards against left one or more a round.
TEST_F(RibbonApplicationFrameUse, AFrameMadeUsedAndClosedAgainAndAgainLeavesNoHeapBlocks)
{
    // The element's drop-down opened by a posted click on its menu part,
    // then closed by Escape.
    auto dropDownAndClose = [this](const char* what, CZUDPBaseRibbonElement* pOpener) {
        SCOPED_TRACE(what);
        ASSERT_NE(nullptr, pOpener);
        CRect rect = pOpener->m_rectMenu.IsRectEmpty() ? pOpener->m_rect : pOpener->m_rectMenu;
        pOpener->GetParentWnd()->ClientToScreen(&rect);
        PostClick(rect.CenterPoint());
        EXPECT_TRUE(IsLiveWindow(pOpener->GetDroppedDownMenu())) << "the click drops it down";
        for (int i = 0; i < 3 && IsLiveWindow(g_activePopupMenu); ++i)
            app->Key(VK_ESCAPE);
        EXPECT_FALSE(IsLiveWindow(g_activePopupMenu));
    };
    auto useAndClose = [&] {
        KeyTipsIntoATabAndMenusByTheirKeys();
        CZUDPRibbonPaletteButton& styles = app->StyleGallery();
        dropDownAndClose("styles", styles.IsButtonMode() ? static_cast<CZUDPBaseRibbonElement*>(&styles)
                                                         : styles.FindIcon(CZUDPRibbonPaletteIcon::kMenu));
        dropDownAndClose("font colour", &app->ColourGallery());
        dropDownAndClose("undo", &app->UndoGallery());
        for (int i = Ribbon().GetCategoryCount() - 1; i >= 0; --i) {
            if (i != app->ContextCategoryIndex())
                PostClick(app->ScreenRect(&Ribbon().GetCategory(i)->GetTab()).CenterPoint());
        }
        EXPECT_EQ(Ribbon().GetCategory(0), Ribbon().GetActiveCategory());
        app->Resize(500, 700);
        app->Resize(1200, 700);
        app->Destroy();
        EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    };
    useAndClose();  // the fixture's frame: what lives on is made once
    const trovtest::LiveBlockFigures before = trovtest::LiveBlocks();
    const int nRounds = 6;
    for (int round = 1; round <= nRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(app->Make(CRect(20, 20, 1220, 720)));
        useAndClose();
    }
    const trovtest::LiveBlockFigures after = trovtest::LiveBlocks();
    const long nGrowth = after.blocks - before.blocks;
    const long long nBytes = (long long)after.bytes - (long long)before.bytes;
    EXPECT_LE(nGrowth, 1) << double(nGrowth) / nRounds << " blocks (" << double(nBytes) / nRounds
                                << " bytes) a round stay behind a closed frame: " << before.blocks << " blocks ("
                                << before.bytes << " bytes) -> " << after.blocks << " (" << after.bytes
                                << ") over " << nRounds << " rounds";
}

// ---------------------------------------------------------------------------
// A refused docking layout

// A docking layout the frame refuses (a large number over each 32-bit
// value in turn) leaves what the bars' own state loads read before it as it
// was: the Outlook bar keeps its pages (no saved custom page comes), the
// task pane its caption and active page.
TEST_F(RibbonApplicationFrameUse, ARefusedDockLayoutLeavesTheOutlookBarAndTheTaskPaneAsTheyWere)
{
    struct CStateWorkspace : public CZUDPWorkspace {
        CStateWorkspace()
        {
            m_iSavedVersionMajor = 11;
            m_iSavedVersionMinor = 0;
        }
    } workspace;
    const CString strTestKey = "Software\\TROVconf Tests\\RibbonApplicationFrameRefusedLayout";
    ::RegDeleteTreeA(HKEY_CURRENT_USER, strTestKey);
    const CString profile = strTestKey + "\\";
    CZUDPDockManager* pDock = app->Frame().GetDockManager();
    ASSERT_NE(nullptr, pDock);
    CZUDPTasksPane& tasks = app->TasksPane();
    CZUDPOutlookBar& outlook = app->Outlook();
    ASSERT_GE(tasks.GetPageCount(), 2);

    // The saved state differs from what the frame shows: another caption,
    // the second page active, and one custom page of the Outlook bar.
    const CString strCaption = tasks.GetCaption();
    tasks.SetCaption("Saved caption");
    tasks.SetActivePage(1);
    ASSERT_TRUE(pDock->SaveState(profile, 0));
    tasks.SetCaption(strCaption);
    tasks.SetActivePage(0);
    app->Run();
    {
        CMemFile file(256);
        {
            CArchive ar(&file, CArchive::store);
            ar << int(1) << int(0x7401) << CString("Saved page") << int(-1);
            ar.Close();
        }
        const UINT nBytes = UINT(file.GetLength());
        std::unique_ptr<BYTE, decltype(&std::free)> bytes(file.Detach(), &std::free);
        const CString strKey =
            CZUDPOutlookBar::FormatCustomPagesKey(profile, -1, (UINT)-1, UINT(outlook.GetDlgCtrlID()));
        HKEY hPages = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, strKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                   nullptr, &hPages, nullptr));
        ::RegSetValueExA(hPages, "ZUDPOutlookCustomPages", 0, REG_BINARY, bytes.get(), nBytes);
        ::RegCloseKey(hPages);
    }

    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, profile + "ZUDPDockManager-0", 0, KEY_ALL_ACCESS, &hKey));
    DWORD cb = 0;
    ::RegQueryValueExA(hKey, "DockingCBAndSliders", nullptr, nullptr, nullptr, &cb);
    std::vector<BYTE> good(cb);
    ::RegQueryValueExA(hKey, "DockingCBAndSliders", nullptr, nullptr, good.data(), &cb);
    auto shown = [&] {
        std::vector<std::string> out;
        out.push_back("task pane caption " + std::string(tasks.GetCaption()));
        out.push_back("active page " + std::to_string(tasks.GetActivePage()));
        out.push_back("task pane side " + std::to_string(tasks.GetBarStyle() & CBRS_ALIGN_ANY));
        out.push_back("custom pages " + std::to_string(outlook.GetCustomPages().GetCount()));
        out.push_back("outlook tabs " + std::to_string(outlook.GetTabCount()));
        return out;
    };
    const std::vector<std::string> before = shown();
    int nRefused = 0;
    for (size_t offset = 0; offset + 4 <= good.size(); offset += 4) {
        SCOPED_TRACE("0x80000000 at byte " + std::to_string(offset) + " of " + std::to_string(good.size()));
        const std::vector<BYTE> bytes = trovtest::WithInt32At(good, offset, int32_t(0x80000000u));
        ::RegSetValueExA(hKey, "DockingCBAndSliders", 0, REG_BINARY, bytes.data(), DWORD(bytes.size()));
        if (pDock->LoadState(profile, 0))
            break;  // a value read whole would be applied: what follows compares nothing
        ++nRefused;
        pDock->ApplyLoadedState();
        app->Frame().RecalcLayout();
        app->Run();
        ASSERT_EQ(before, shown());
    }
    ::RegCloseKey(hKey);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, strTestKey);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TROVconf Tests");
    EXPECT_GT(nRefused, 0);
}

// ---------------------------------------------------------------------------
// A screen reader in another process

// The reader runs in the desktop the program was started on: its own
// suite, outside the suite that runs on a desktop of its own (a process
// started there brings up that desktop's shell process, which lives, and
// holds the test runner's output, until the last program of the prefix
// ends).
class RibbonApplicationFrameReader : public RibbonApplicationFrameUse {};

// The reader finds a button under the mouse by a hit test, with its name
// and role, and walks the bar's children: the application button, the
// tabs of the visible categories, the quick-access items and the active
// category's elements, each a simple element named by its text.
TEST_F(RibbonApplicationFrameReader, AScreenReaderSeesIntoTheRibbon)
{
    const bool bOle = SUCCEEDED(::OleInitialize(nullptr));
    const BOOL bSwitch = g_uiEnvironment.m_accessibility;
    g_uiEnvironment.m_accessibility = TRUE;

    CZUDPBaseRibbonElement* pCut = app->Find(trovtest::kRibbonAppCut);
    ASSERT_NE(nullptr, pCut);
    const CPoint pt = app->ScreenRect(pCut).CenterPoint();
    const std::vector<std::string> hit = trovtest::RunAccessibleProbe(
        Ribbon().m_hWnd, "hit " + std::to_string(pt.x) + " " + std::to_string(pt.y));
    ASSERT_EQ(1u, hit.size());
    EXPECT_NE(std::string::npos, hit[0].find(" name=Cut role=43")) << hit[0];

    const std::vector<std::string> lines = trovtest::RunAccessibleProbe(Ribbon().m_hWnd);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    ASSERT_FALSE(lines.empty());
    EXPECT_NE("count=0", lines[0]);
    for (const char* name : {"name=Application", "name=Home", "name=Insert", "name=View", "name=Data", "name=Save",
                             "name=Paste", "name=Cut", "name=Copy"})
        EXPECT_NE(std::string::npos, text.find(std::string(name) + "\n")) << name << " in\n" << text;
    EXPECT_EQ(std::string::npos, text.find("name=Picture Tools")) << "a hidden category has no tab";
    EXPECT_EQ(std::string::npos, text.find("object")) << "children are simple elements";

    g_uiEnvironment.m_accessibility = bSwitch;
    if (bOle)
        ::OleUninitialize();
}

} // namespace
