// What the ribbon bar does for its frame: Alt and F10 with timer 2, print
// preview through the library's preview view, the caption buttons of a
// maximized MDI child, the images of menu items and finding elements.
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/PreviewView.h"
#include "tests/common/FakePrinterWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/ribbon/RibbonFrameTestSupport.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPPrintPreviewView.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ribbonframe;

namespace {

// Timer calls of the ribbon's window, as "set 2 200" and "kill 2".
struct TimerLog {
    HWND hWnd = nullptr;
    std::vector<std::string> calls;
    ScopedSeam<UINT_PTR(HWND, UINT_PTR, UINT, TIMERPROC)> set{
        g_frameworkSeams.setTimer, [this](HWND h, UINT_PTR id, UINT ms, TIMERPROC) -> UINT_PTR {
            if (h == hWnd)
                calls.push_back("set " + std::to_string(id) + " " + std::to_string(ms));
            return id;
        }};
    ScopedSeam<BOOL(HWND, UINT_PTR)> kill{g_frameworkSeams.killTimer, [this](HWND h, UINT_PTR id) -> BOOL {
                                               if (h == hWnd)
                                                   calls.push_back("kill " + std::to_string(id));
                                               return TRUE;
                                           }};
};

class RibbonServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "services", WS_POPUP | WS_VISIBLE, 80, 80, 640, 480,
                                     nullptr, nullptr));
        ASSERT_TRUE(MakeRibbon(m_frame, m_ribbon));
        FillRibbon(m_ribbon);
        m_timers.hWnd = m_ribbon.m_hWnd;
        m_frame.SetActiveWindow();
    }
    void TearDown() override
    {
        g_activePopupMenu = nullptr;
        if (::IsWindow(m_frame.m_hWnd))
            m_frame.DestroyWindow();
    }

    CZUDPFrameWnd m_frame;
    CZUDPRibbonBar m_ribbon;
    TimerLog m_timers;
    int m_down = 0;
    ScopedSeam<SHORT(int)> m_keys{g_frameworkSeams.keyState,
                                  [this](int vk) { return vk == m_down ? SHORT(0x8000) : SHORT(0); }};
};

} // namespace

// Alt and F10, pressed and released: what the bar takes, timer 2, and
// where the focus goes.
TEST_F(RibbonServicesTest, AltAndF10ArmTimer2AndMoveTheFocus)
{
    CZUDPPopupMenu popupObject;   // only its address and a window matter
    enum Focus { kFrame, kRibbon };
    struct Case {
        const char* what;
        bool down;
        WPARAM vk;
        LPARAM lParam;
        Focus focusBefore;
        int held;              // a modifier held
        bool keyTipsOff, tooSmall, popup, inKeyTips;
        BOOL taken;
        const char* timer;     // the timer call, "" for none
        Focus focusAfter;
    } cases[] = {
        {"Alt down arms timer 2", true, VK_MENU, 0, kFrame, 0, false, false, false, false, TRUE, "set 2 200", kFrame},
        {"Alt up gives the bar the focus", false, VK_MENU, 0, kFrame, 0, false, false, false, false, TRUE, "kill 2",
         kRibbon},
        {"Alt up again gives it back", false, VK_MENU, 0, kRibbon, 0, false, false, false, false, TRUE, "kill 2",
         kFrame},
        {"a letter after Alt stops timer 2", true, 'F', 0, kFrame, 0, false, false, false, false, FALSE, "kill 2",
         kFrame},
        {"F10 moves the focus at once", true, VK_F10, 0, kFrame, 0, false, false, false, false, TRUE, "", kRibbon},
        {"F10 on the focused bar goes to the frame", true, VK_F10, 0, kRibbon, 0, false, false, false, false, TRUE, "",
         kFrame},
        {"a repeated F10 keeps it on the bar", true, VK_F10, 1 << 30, kRibbon, 0, false, false, false, false, TRUE, "",
         kRibbon},
        {"F10 up is not taken", false, VK_F10, 0, kFrame, 0, false, false, false, false, FALSE, "kill 2", kFrame},
        {"Shift+F10", true, VK_F10, 0, kFrame, VK_SHIFT, false, false, false, false, FALSE, "", kFrame},
        {"Ctrl+F10", true, VK_F10, 0, kFrame, VK_CONTROL, false, false, false, false, FALSE, "", kFrame},
        {"a popup is open", true, VK_MENU, 0, kFrame, 0, false, false, true, false, FALSE, "", kFrame},
        {"the bar is hidden in a small frame", true, VK_MENU, 0, kFrame, 0, false, true, false, false, FALSE, "",
         kFrame},
        {"nor does its release take the focus into it", false, VK_MENU, 0, kFrame, 0, false, true, false, false,
         FALSE, "kill 2", kFrame},
        {"key tips shown: no timer", true, VK_MENU, 0, kFrame, 0, false, false, false, true, TRUE, "", kFrame},
        {"key tips off eat Alt", true, VK_MENU, 0, kFrame, 0, true, false, false, false, TRUE, "", kFrame},
        {"key tips off eat F10 up", false, VK_F10, 0, kFrame, 0, true, false, false, false, TRUE, "", kFrame},
        {"key tips off leave letters", true, 'F', 0, kFrame, 0, true, false, false, false, FALSE, "", kFrame},
    };
    for (const Case& c : cases) {
        (c.focusBefore == kFrame ? static_cast<CWnd&>(m_frame) : static_cast<CWnd&>(m_ribbon)).SetFocus();
        m_down = c.held;
        m_ribbon.m_bKeyTipsEnabled = !c.keyTipsOff;
        m_ribbon.m_dwHideFlags = c.tooSmall ? CZUDPRibbonBar::kHideAll : 0;
        m_ribbon.m_nKeyTipLevel = c.inKeyTips ? 0 : -1;
        // The frame's window stands for a live popup window.
        popupObject.m_hWnd = c.popup ? m_frame.m_hWnd : nullptr;
        g_activePopupMenu = c.popup ? &popupObject : nullptr;
        m_timers.calls.clear();
        const BOOL taken = c.down ? m_ribbon.HandleSysKeyDown(&m_frame, c.vk, c.lParam)
                                  : m_ribbon.HandleSysKeyUp(&m_frame, c.vk, c.lParam);
        EXPECT_EQ(c.taken, taken) << c.what;
        EXPECT_EQ(std::string(c.timer), m_timers.calls.empty() ? std::string() : m_timers.calls.front()) << c.what;
        EXPECT_LE(m_timers.calls.size(), 1u) << c.what;
        EXPECT_EQ(c.focusAfter == kFrame ? m_frame.m_hWnd : m_ribbon.m_hWnd, ::GetFocus()) << c.what;
    }
    popupObject.m_hWnd = nullptr;
    g_activePopupMenu = nullptr;
    m_ribbon.m_nKeyTipLevel = -1;
    m_ribbon.m_bKeyTipsEnabled = TRUE;
}

// Print preview, switched directly: a second switch to the same mode
// changes nothing (it used to forget the hidden categories and keep the
// preview category active), and the preview category's panels that exist
// are given to the bar.
TEST_F(RibbonServicesTest, ASecondPreviewSwitchChangesNothingAndFewPanelsAreGiven)
{
    const std::vector<int> before = VisibleFlags(m_ribbon);
    CZUDPRibbonCategory* pActive = m_ribbon.GetActiveCategory();
    m_ribbon.SetPrintPreviewMode(TRUE);
    const std::vector<int> inPreview = VisibleFlags(m_ribbon);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), inPreview);
    m_ribbon.SetPrintPreviewMode(TRUE);
    EXPECT_EQ(inPreview, VisibleFlags(m_ribbon));
    EXPECT_EQ(m_ribbon.GetPrintPreviewCategory(), m_ribbon.GetActiveCategory());
    m_ribbon.SetPrintPreviewMode(FALSE);
    EXPECT_EQ(before, VisibleFlags(m_ribbon));
    EXPECT_EQ(pActive, m_ribbon.GetActiveCategory());

    struct Case {
        int panels;
        int given;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 3}};
    for (const Case& c : cases) {
        CZUDPRibbonBar ribbon;
        FillRibbon(ribbon, c.panels);
        ribbon.SetPrintPreviewMode(TRUE);
        ASSERT_EQ(c.given, ribbon.GetPrintPreviewPanelCount()) << c.panels;
        for (int i = 0; i < c.given; ++i)
            EXPECT_EQ(ribbon.GetPrintPreviewCategory()->GetPanel(i), ribbon.GetPrintPreviewPanel(i)) << c.panels;
        ribbon.SetPrintPreviewMode(FALSE);
        EXPECT_EQ(0, ribbon.GetPrintPreviewPanelCount());
    }
    // Print preview disabled while it is on: leaving still brings the
    // categories back; entering again needs it enabled.
    m_ribbon.SetPrintPreviewMode(TRUE);
    m_ribbon.EnablePrintPreview(FALSE);
    m_ribbon.SetPrintPreviewMode(FALSE);
    EXPECT_FALSE(m_ribbon.IsPrintPreviewMode());
    EXPECT_EQ(before, VisibleFlags(m_ribbon));
    EXPECT_EQ(pActive, m_ribbon.GetActiveCategory());
    m_ribbon.SetPrintPreviewMode(TRUE);
    EXPECT_FALSE(m_ribbon.IsPrintPreviewMode());
    EXPECT_EQ(before, VisibleFlags(m_ribbon));
    m_ribbon.EnablePrintPreview(TRUE);

    // Without a preview category print preview does nothing.
    CZUDPRibbonBar plain;
    plain.SetPrintPreviewMode(TRUE);
    EXPECT_FALSE(plain.IsPrintPreviewMode());
}

namespace {

class CPagesView : public CView {
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(2);
        return DoPreparePrinting(pInfo);
    }
};

} // namespace

// The library's preview view switches the frame's ribbon into print
// preview and back; twice in a row the same categories come back and the
// same one is active, also when the application had hidden one.
TEST_F(RibbonServicesTest, ThePreviewViewSwitchesTheRibbonAndRestoresItExactly)
{
    trovtest::FakePrinter printer;
    auto* pView = new CPagesView;
    ASSERT_TRUE(pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 130, 600, 400), &m_frame,
                              AFX_IDW_PANE_FIRST));
    m_frame.SetActiveView(pView, FALSE);
    m_ribbon.SetCategoryVisible(2, FALSE);
    m_ribbon.SetActiveCategory(m_ribbon.GetCategory(0));
    const std::vector<int> before = VisibleFlags(m_ribbon);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(pView->OnFilePrintPreview(RUNTIME_CLASS(CZUDPPrintPreviewView))) << round;
        auto* pPreview = dynamic_cast<CZUDPPrintPreviewView*>(m_frame.GetActiveView());
        ASSERT_NE(nullptr, pPreview) << round;
        EXPECT_EQ(&m_ribbon, pPreview->m_pWndRibbonBar) << round;
        EXPECT_FALSE(::IsWindow(pPreview->m_wndToolBar.GetSafeHwnd())) << "no preview toolbar beside a ribbon";
        EXPECT_TRUE(m_ribbon.IsPrintPreviewMode()) << round;
        EXPECT_NE(0u, m_ribbon.GetStyle() & WS_VISIBLE) << "the ribbon stays to show the preview category";
        EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), VisibleFlags(m_ribbon)) << round;
        EXPECT_EQ(m_ribbon.GetPrintPreviewCategory(), m_ribbon.GetActiveCategory()) << round;
        m_frame.SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        trovtest::PumpPending();
        EXPECT_FALSE(m_ribbon.IsPrintPreviewMode()) << round;
        EXPECT_NE(0u, m_ribbon.GetStyle() & WS_VISIBLE) << round;
        EXPECT_EQ(before, VisibleFlags(m_ribbon)) << round;
        EXPECT_EQ(m_ribbon.GetCategory(0), m_ribbon.GetActiveCategory()) << round;
    }
    pView->DestroyWindow();
    delete pView;
}

// The frames pass the posted preview switch on to their ribbon.
TEST(RibbonFramePreviewSwitch, SdiAndMdiFramesPassTheSwitchToTheRibbon)
{
    trovtest::InitFrameworkForTests();
    CZUDPFrameWnd sdi;
    CZUDPMDIFrameWnd mdi;
    ASSERT_TRUE(sdi.Create(nullptr, "sdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    ASSERT_TRUE(mdi.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    CZUDPRibbonBar sdiRibbon, mdiRibbon;
    ASSERT_TRUE(MakeRibbon(sdi, sdiRibbon));
    ASSERT_TRUE(MakeRibbon(mdi, mdiRibbon));
    FillRibbon(sdiRibbon);
    FillRibbon(mdiRibbon);
    for (BOOL on : {TRUE, FALSE}) {
        sdi.SendMessage(ZUDM_POSTSETPREVIEWFRAME, on, 0);
        mdi.SendMessage(ZUDM_POSTSETPREVIEWFRAME, on, 0);
        EXPECT_EQ(on, sdiRibbon.IsPrintPreviewMode());
        EXPECT_EQ(on, mdiRibbon.IsPrintPreviewMode());
    }
    sdi.DestroyWindow();
    mdi.DestroyWindow();
}

// ---------------------------------------------------------------------------
// MDI caption buttons

namespace {

class RibbonMDICaptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        m_frame.ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(MakeRibbon(m_frame, m_ribbon));
        FillRibbon(m_ribbon);
    }
    void TearDown() override
    {
        if (::IsWindow(m_frame.GetSafeHwnd()))
            m_frame.DestroyWindow();
    }
    CZUDPMDIChildWnd* Add(DWORD style)
    {
        m_children.push_back(std::make_unique<CZUDPMDIChildWnd>());
        CZUDPMDIChildWnd* pChild = m_children.back().get();
        if (!pChild->Create(nullptr, "document", WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 300, 200), &m_frame))
            return nullptr;
        trovtest::PumpPending();
        return pChild;
    }
    // The caption buttons at the end of the tab row.
    std::vector<CZUDPRibbonCaptionButton*> Buttons()
    {
        std::vector<CZUDPRibbonCaptionButton*> buttons;
        CZUDPRibbonElementGroup& row = m_ribbon.GetTabElements();
        for (int i = row.GetCount() - m_ribbon.GetCaptionButtonCount(); i < row.GetCount(); ++i)
            buttons.push_back(DYNAMIC_DOWNCAST(CZUDPRibbonCaptionButton, row.GetElement(i)));
        return buttons;
    }
    void Maximize(CWnd* pChild)
    {
        m_frame.MDIMaximize(pChild);
        trovtest::PumpPending();
    }

    CZUDPMDIFrameWnd m_frame;
    CZUDPRibbonBar m_ribbon;
    std::vector<std::unique_ptr<CZUDPMDIChildWnd>> m_children;
};

} // namespace

// A maximized child's buttons follow its styles and its system menu.
TEST_F(RibbonMDICaptionTest, TheButtonsFollowTheChildsStyles)
{
    struct Case {
        const char* what;
        DWORD style;
        bool greyClose;
        std::vector<UINT> commands;
        bool closeDisabled;
    } cases[] = {
        {"all boxes", WS_OVERLAPPEDWINDOW, false, {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}, false},
        {"no maximize box", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, false, {SC_MINIMIZE, SC_CLOSE}, false},
        {"close greyed", WS_OVERLAPPEDWINDOW, true, {SC_MINIMIZE, SC_RESTORE, SC_CLOSE}, true},
    };
    for (const Case& c : cases) {
        CZUDPMDIChildWnd* pChild = Add(c.style);
        ASSERT_NE(nullptr, pChild) << c.what;
        if (c.greyClose)
            ::EnableMenuItem(::GetSystemMenu(pChild->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        m_ribbon.UpdateMDIChildCaptionButtons(TRUE, pChild);
        std::vector<UINT> commands;
        for (CZUDPRibbonCaptionButton* pButton : Buttons()) {
            ASSERT_NE(nullptr, pButton) << c.what;
            commands.push_back(pButton->GetID());
            EXPECT_EQ(pChild->m_hWnd, pButton->GetTarget()) << c.what;
        }
        EXPECT_EQ(c.commands, commands) << c.what;
        ASSERT_FALSE(Buttons().empty());
        EXPECT_EQ(c.closeDisabled, Buttons().back()->IsDisabled() != FALSE) << c.what;
        m_ribbon.UpdateMDIChildCaptionButtons(FALSE, nullptr);
        EXPECT_EQ(0, m_ribbon.GetCaptionButtonCount()) << c.what;
        EXPECT_EQ(0, m_ribbon.GetTabElements().GetCount()) << c.what;
        pChild->DestroyWindow();
    }
}

// Through the frame: maximizing shows the buttons, a click posts the
// system command to the child, activating another maximized child
// retargets them, restoring removes them; a pressed button the bar points
// at is forgotten before it is deleted.
TEST_F(RibbonMDICaptionTest, TheFrameKeepsTheButtonsWithTheMaximizedChild)
{
    CZUDPMDIChildWnd* pFirst = Add(WS_OVERLAPPEDWINDOW);
    CZUDPMDIChildWnd* pSecond = Add(WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(pFirst != nullptr && pSecond != nullptr);
    Maximize(pSecond);
    ASSERT_TRUE(m_ribbon.IsMDIChildMaximized());
    ASSERT_EQ(3u, Buttons().size());
    for (CZUDPRibbonCaptionButton* pButton : Buttons())
        EXPECT_EQ(pSecond->m_hWnd, pButton->GetTarget());
    // The bar's size did not change, yet its next paint places the buttons
    // at the end of the tab row.
    m_ribbon.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int nRight = 0;
    for (CZUDPRibbonCaptionButton* pButton : Buttons()) {
        EXPECT_FALSE(pButton->m_rect.IsRectEmpty());
        EXPECT_GE(pButton->m_rect.left, nRight) << "left to right";
        nRight = pButton->m_rect.right;
    }

    CZUDPRibbonCaptionButton* pMinimize = Buttons().front();
    pMinimize->m_bIsPressed = pMinimize->m_bIsHighlighted = TRUE;
    pMinimize->OnLButtonUp(CPoint(0, 0));
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, pSecond->m_hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(WPARAM(SC_MINIMIZE), msg.wParam);
    EXPECT_FALSE(pMinimize->IsHighlighted());
    pMinimize->OnLButtonUp(CPoint(0, 0));
    EXPECT_FALSE(::PeekMessageA(&msg, pSecond->m_hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
        << "only a pressed and highlighted button posts";

    m_frame.MDIActivate(pFirst);
    trovtest::PumpPending();
    ASSERT_TRUE(m_ribbon.IsMDIChildMaximized());
    for (CZUDPRibbonCaptionButton* pButton : Buttons())
        EXPECT_EQ(pFirst->m_hWnd, pButton->GetTarget()) << "retargeted";

    m_ribbon.SetPressedElement(Buttons().back());
    m_ribbon.SetHighlightedElement(Buttons().back());
    m_frame.MDIRestore(pFirst);
    trovtest::PumpPending();
    EXPECT_FALSE(m_ribbon.IsMDIChildMaximized());
    EXPECT_EQ(0, m_ribbon.GetTabElements().GetCount());
    EXPECT_EQ(nullptr, m_ribbon.GetPressedElement());
    EXPECT_EQ(nullptr, m_ribbon.GetHighlightedElement());
    m_ribbon.ResetInteractionState();   // touches nothing that went
}

// A menu given to the MDI client (WM_MDISETMENU) while a shown ribbon
// takes the frame's menus: the ribbon gets the buttons of the child that is
// maximized.
TEST_F(RibbonMDICaptionTest, AMenuSetThroughTheClientBringsTheButtonsOfTheMaximizedChild)
{
    CZUDPMDIChildWnd* pChild = Add(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(nullptr, pChild);
    Maximize(pChild);
    ASSERT_EQ(3u, Buttons().size());
    m_ribbon.UpdateMDIChildCaptionButtons(FALSE, nullptr);   // out of step with the child
    ASSERT_EQ(0u, Buttons().size());
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_STRING, 0x8701, "&File");
    ::SendMessageA(m_frame.m_hWndMDIClient, WM_MDISETMENU, WPARAM(hMenu), 0);
    EXPECT_EQ(nullptr, ::GetMenu(m_frame.m_hWnd)) << "the ribbon takes the menu";
    ASSERT_EQ(3u, Buttons().size());
    for (CZUDPRibbonCaptionButton* pButton : Buttons())
        EXPECT_EQ(pChild->m_hWnd, pButton->GetTarget());
    ::DestroyMenu(hMenu);
}

// A button without a target posts to the ribbon's frame; one whose window
// went posts nothing (least of all a close to the main frame).
TEST_F(RibbonMDICaptionTest, AButtonWithoutItsWindowPostsNothing)
{
    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, AfxRegisterWndClass(0), "gone", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CZUDPRibbonCaptionButton toFrame(SC_CLOSE);
    CZUDPRibbonCaptionButton toGone(SC_CLOSE, gone.m_hWnd);
    gone.DestroyWindow();
    MSG msg;
    for (CZUDPRibbonCaptionButton* pButton : {&toFrame, &toGone}) {
        pButton->SetParentWnd(&m_ribbon);
        pButton->m_bIsPressed = pButton->m_bIsHighlighted = TRUE;
        pButton->OnLButtonUp(CPoint(0, 0));
        EXPECT_EQ(pButton == &toFrame,
                  ::PeekMessageA(&msg, m_frame.m_hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE) != FALSE);
    }
}

// ---------------------------------------------------------------------------
// Menu images and finding elements

namespace {

// Records how it was asked to draw its menu image.
class CImageButton : public CZUDPRibbonButton {
public:
    CImageButton(UINT nID, CSize size) : CZUDPRibbonButton(nID, "image"), m_size(size) {}
    CSize GetImageSize(int) const override { return m_size; }
    BOOL DrawMenuImage(CDC*, const CRect& rect) override
    {
        drawn.push_back({rect, IsDisabled(), IsChecked(), g_uiEnvironment.m_dpiScaling});
        return TRUE;
    }
    struct Drawn {
        CRect rect;
        BOOL disabled, checked;
        BOOL dpiScaling;  // while it drew
    };
    std::vector<Drawn> drawn;
    CSize m_size;
};

} // namespace

// The edit ids of a menu stand for the edit commands; the image is centred
// in the item's rectangle with the item's disabled and checked look, which
// the element gets back afterwards; an image that does not fit, an unknown
// command and command 0 leave the image to the menu.
TEST_F(RibbonServicesTest, MenuItemsGetTheRibbonsImageOfTheirCommand)
{
    struct Edit {
        int menuId;
        UINT command;
    } edits[] = {{-10002, 0xE123}, {-10003, 0xE122}, {-10004, 0xE125}, {-10005, 0xE12A}};
    std::vector<CImageButton*> buttons;
    CZUDPRibbonPanel* pPanel = m_ribbon.GetCategory(0)->GetPanel(0);
    for (const Edit& e : edits) {
        buttons.push_back(new CImageButton(e.command, CSize(16, 16)));
        pPanel->Add(buttons.back());
    }
    CDC dc;
    dc.Attach(::CreateCompatibleDC(nullptr));
    // Menu images are drawn unscaled; the switch is back on afterwards,
    // also after an image that does not fit.
    const BOOL bDpiScaling = g_uiEnvironment.m_dpiScaling;
    g_uiEnvironment.m_dpiScaling = TRUE;
    for (size_t i = 0; i < buttons.size(); ++i) {
        CZUDPToolbarMenuButton item(UINT(edits[i].menuId), nullptr, -1, "item");
        item.style = i % 2 == 0 ? TBBS_DISABLED : TBBS_CHECKED;
        EXPECT_TRUE(m_ribbon.DrawMenuImageForCommand(&dc, &item, CRect(0, 0, 24, 20))) << i;
        ASSERT_EQ(1u, buttons[i]->drawn.size()) << i;
        EXPECT_EQ(CRect(4, 2, 20, 18), buttons[i]->drawn[0].rect) << i;
        EXPECT_EQ(i % 2 == 0, buttons[i]->drawn[0].disabled != FALSE) << i;
        EXPECT_EQ(i % 2 == 1, buttons[i]->drawn[0].checked != FALSE) << i;
        EXPECT_FALSE(buttons[i]->IsDisabled() || buttons[i]->IsChecked()) << "restored " << i;
        EXPECT_FALSE(buttons[i]->drawn[0].dpiScaling) << i;
        EXPECT_TRUE(g_uiEnvironment.m_dpiScaling) << i;
    }
    CZUDPToolbarMenuButton cut(UINT(-10002), nullptr, -1, "cut");
    EXPECT_FALSE(m_ribbon.DrawMenuImageForCommand(&dc, &cut, CRect(0, 0, 15, 20))) << "too narrow";
    EXPECT_TRUE(g_uiEnvironment.m_dpiScaling);
    g_uiEnvironment.m_dpiScaling = bDpiScaling;
    CZUDPToolbarMenuButton unknown(0x9999, nullptr, -1, "unknown");
    EXPECT_FALSE(m_ribbon.DrawMenuImageForCommand(&dc, &unknown, CRect(0, 0, 24, 20)));
    CZUDPToolbarMenuButton none(0, nullptr, -1, "none");
    EXPECT_FALSE(m_ribbon.DrawMenuImageForCommand(&dc, &none, CRect(0, 0, 24, 20)));
    EXPECT_EQ(1u, buttons[0]->drawn.size());
    CZUDPFrameDockSite& site = m_frame;
    EXPECT_TRUE(site.OnDrawMenuImage(&dc, &cut, CRect(0, 0, 24, 20))) << "the frame's hook draws through it";
    ::DeleteDC(dc.Detach());
}

// FindByID asks the quick-access toolbar, the main category, the
// categories (the visible ones when asked) and the tab row, in this order.
TEST_F(RibbonServicesTest, FindByIDAsksQuickAccessMainCategoriesThenTheTabRow)
{
    const UINT nID = 0x8601;
    auto* pQuick = new CZUDPRibbonButton(nID, "quick");
    auto* pMainCategory = new CZUDPRibbonCategory(&m_ribbon, "Main", 0, 0);
    auto* pMain = new CZUDPRibbonButton(nID, "main");
    pMainCategory->AddPanel("Main")->Add(pMain);
    auto* pInHidden = new CZUDPRibbonButton(nID, "hidden category");
    m_ribbon.GetCategory(0)->GetPanel(0)->Add(pInHidden);
    m_ribbon.SetCategoryVisible(0, FALSE);
    auto* pInVisible = new CZUDPRibbonButton(nID, "visible category");
    m_ribbon.GetCategory(2)->GetPanel(0)->Add(pInVisible);
    auto* pRow = new CZUDPRibbonButton(nID, "row");
    AddElementToRibbonGroup(&m_ribbon.GetTabElements(), pRow);
    AddElementToRibbonGroup(&m_ribbon.GetQuickAccessToolbar(), pQuick);
    m_ribbon.SetMainCategory(pMainCategory);

    EXPECT_EQ(pQuick, m_ribbon.FindByID(nID, TRUE, FALSE));
    EXPECT_EQ(pMain, m_ribbon.FindByID(nID, TRUE, TRUE));
    m_ribbon.SetMainCategory(nullptr);
    EXPECT_EQ(pInVisible, m_ribbon.FindByID(nID, TRUE, TRUE)) << "the hidden category is skipped";
    EXPECT_EQ(pInHidden, m_ribbon.FindByID(nID, FALSE, TRUE));
    for (int i = 0; i < 3; ++i)
        m_ribbon.SetCategoryVisible(i, FALSE);
    EXPECT_EQ(pRow, m_ribbon.FindByID(nID, TRUE, TRUE));

    CZUDPRibbonElementArray all;
    m_ribbon.CollectByID(nID, all);
    EXPECT_EQ(4, all.GetSize()) << "hidden, visible, quick access, row";
    m_ribbon.SetCategoryVisible(99, TRUE);   // ignored
    m_ribbon.SetCategoryVisible(-1, TRUE);
}

// A popup of the frame paints the ribbon's image for an item that has none
// of its own.
TEST_F(RibbonServicesTest, APopupOfTheFrameShowsTheRibbonsImages)
{
    auto* pButton = new CImageButton(0xE123, CSize(16, 16));
    m_ribbon.GetCategory(0)->GetPanel(0)->Add(pButton);
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 0xE123, "Cu&t");
    ::AppendMenuA(hMenu, MF_STRING, 0x9998, "Other");
    auto* pPopup = new CZUDPPopupMenu;
    ASSERT_TRUE(pPopup->CreatePopup(&m_frame, 300, 200, hMenu, FALSE, TRUE));
    const HWND hPopup = pPopup->m_hWnd;
    pPopup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    trovtest::PumpPending();
    EXPECT_FALSE(pButton->drawn.empty()) << "the cut row drew the ribbon's image";
    if (::IsWindow(hPopup))
        ::DestroyWindow(hPopup);
    g_activePopupMenu = nullptr;
    ::DestroyMenu(hMenu);
}

// Removing a panel or a category whose element (or tab) the bar holds as
// pressed or highlighted drops those references first; the bar then lets
// go of its mouse state without touching what went.
TEST_F(RibbonServicesTest, RemovingAPanelOrACategoryDropsTheBarsReferences)
{
    CZUDPRibbonCategory* pFirst = m_ribbon.GetCategory(0);
    m_ribbon.SetPressedElement(pFirst->GetPanel(0)->FindByID(kFirstCommand));
    ASSERT_NE(nullptr, m_ribbon.GetPressedElement());
    m_ribbon.SetHighlightedElement(&m_ribbon.GetCategory(1)->GetTab());
    ASSERT_TRUE(pFirst->RemovePanel(0));
    EXPECT_EQ(nullptr, m_ribbon.GetPressedElement());
    m_ribbon.SetPressedElement(m_ribbon.GetCategory(1)->GetPanel(0)->FindByID(kFirstCommand + 1));
    ASSERT_TRUE(m_ribbon.RemoveCategory(1));
    EXPECT_EQ(nullptr, m_ribbon.GetPressedElement());
    EXPECT_EQ(nullptr, m_ribbon.GetHighlightedElement());
    // The active category went: the one shown before it takes its place.
    EXPECT_EQ(pFirst, m_ribbon.GetActiveCategory());
    EXPECT_EQ(3, m_ribbon.GetCategoryCount());
    m_ribbon.ResetInteractionState();
    m_ribbon.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    // A category deleted by the application leaves the bar's list too.
    CZUDPRibbonCategory* pPreview = m_ribbon.GetPrintPreviewCategory();
    delete pPreview;
    EXPECT_EQ(nullptr, m_ribbon.GetPrintPreviewCategory());
    EXPECT_EQ(2, m_ribbon.GetCategoryCount());
}

// A press handler may remove its own element (here the main button, which
// the bar then forgets): the bar reads nothing of it after the handler and
// holds nothing pressed (heap checks on).
TEST_F(RibbonServicesTest, AnElementRemovedByItsOwnPressHandlerIsNotReadAfterwards)
{
    class CSelfRemovingButton : public CZUDPRibbonButton {
    public:
        explicit CSelfRemovingButton(CZUDPRibbonBar& bar) : CZUDPRibbonButton(0x9A01, "Remove me"), m_bar(bar) {}
        void OnLButtonDown(CPoint) override
        {
            m_bar.SetMainButton(nullptr);
            m_bar.ForgetElement(this);
            delete this;
        }
        CZUDPRibbonBar& m_bar;
    };
    auto* pButton = new CSelfRemovingButton(m_ribbon);
    m_ribbon.SetMainButton(pButton);
    m_ribbon.LayoutBar();
    const CRect rect = pButton->m_rect;
    ASSERT_FALSE(rect.IsRectEmpty());
    m_ribbon.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
    EXPECT_EQ(nullptr, m_ribbon.GetMainButton());
    EXPECT_EQ(nullptr, m_ribbon.GetPressedElement());
    EXPECT_NE(m_ribbon.m_hWnd, ::GetCapture());
    m_ribbon.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y));
}
