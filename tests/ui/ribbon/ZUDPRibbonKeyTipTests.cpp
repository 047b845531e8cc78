// Key tips on a ribbon bar in a frame: which boxes a level shows, where a
// button's box goes, typing one and two letters, stepping back and leaving,
// Alt held down, and boxes that must never paint an element that went.
#include "framework/Seam.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/ui/ribbon/RibbonPanelTestSupport.h"
#include "tests/ui/ribbon/RibbonTestFixture.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonElements.h"
#include "ui/ribbon/ZUDPRibbonKeyTip.h"
#include "ui/ribbon/ZUDPRibbonPanel.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"
#include "ui/ribbon/ZUDPRibbonQuickAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using ribbontest::CPanelTestButton;

constexpr UINT kKeyTipFirstCommand = 0x8600;

// A button that records its key tip and answers it as the test says.
class CKeyTipButton : public CPanelTestButton {
public:
    CKeyTipButton(UINT nID, LPCTSTR lpszText) : CPanelTestButton(nID, lpszText) {}
    BOOL OnKeyTip(BOOL bIsMenu) override
    {
        m_keyTips.push_back(bIsMenu);
        return m_bLeaveAfterKeyTip;
    }
    std::vector<BOOL> m_keyTips;
    BOOL m_bLeaveAfterKeyTip = FALSE;
};

class RibbonKeyTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "key tips", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                     40, 40, 900, 500, nullptr, nullptr));
        const char* names[] = {"&Home", "&Insert", "View\nW"};
        for (int c = 0; c < 3; ++c) {
            auto* pCategory = new CZUDPRibbonCategory(&m_ribbon, names[c], 0, 0);
            for (int p = 0; p < 2; ++p) {
                CZUDPRibbonPanel* pPanel = pCategory->AddPanel(p == 0 ? "Clipboard\nZC" : "Font\nZF");
                for (int b = 0; b < 3; ++b)
                    pPanel->Add(new CKeyTipButton(kKeyTipFirstCommand + UINT(c * 100 + p * 10 + b), "Button"));
            }
            m_ribbon.AddCategory(pCategory);
        }
        ASSERT_TRUE(m_ribbon.Create(&m_frame));
        m_ribbon.SetActiveCategory(m_ribbon.GetCategory(0));
        m_frame.SetWindowPos(nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_frame.RecalcLayout();
        trovtest::PumpPending();
        m_ribbon.UpdateWindow();
        ::SetForegroundWindow(m_frame.m_hWnd);
        m_frame.SetFocus();
    }
    void TearDown() override
    {
        if (::IsWindow(m_frame.m_hWnd))
            m_frame.DestroyWindow();
        EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    }

    CZUDPRibbonCategory* Category(int i) { return m_ribbon.GetCategory(i); }
    CKeyTipButton* Button(int c, int p, int b)
    {
        return static_cast<CKeyTipButton*>(Category(c)->GetPanel(p)->GetElement(b));
    }
    // The elements labelled by the visible boxes, in order.
    std::vector<CZUDPBaseRibbonElement*> ShownElements()
    {
        std::vector<CZUDPBaseRibbonElement*> shown;
        for (int i = 0; i < m_ribbon.GetKeyTipCount(); ++i) {
            CZUDPRibbonKeyTip* pTip = m_ribbon.GetKeyTip(i);
            if (::IsWindow(pTip->m_hWnd) && pTip->IsWindowVisible())
                shown.push_back(pTip->GetElement());
        }
        return shown;
    }
    // Every box alive paints now (what a repaint after a change does).
    void RepaintTips()
    {
        for (int i = 0; i < m_ribbon.GetKeyTipCount(); ++i) {
            CZUDPRibbonKeyTip* pTip = m_ribbon.GetKeyTip(i);
            if (::IsWindow(pTip->m_hWnd)) {
                pTip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                CClientDC dc(pTip);
                pTip->PaintTo(&dc);
            }
        }
    }

    CZUDPFrameWnd m_frame;
    CZUDPRibbonBar m_ribbon;
};

TEST_F(RibbonKeyTipTest, TheTopLevelLabelsTheVisibleTabsAndTheQuickAccessItemsAndFocusesTheActiveTab)
{
    auto* pCopy = new CZUDPRibbonButton(kKeyTipFirstCommand + 900, "Save");
    pCopy->SetQuickAccessMode();
    pCopy->SetKeys("1");
    pCopy->SetParentWnd(&m_ribbon);
    AddElementToRibbonGroup(&m_ribbon.GetQuickAccessToolbar(), pCopy);
    m_ribbon.SetCategoryVisible(2, FALSE);
    m_ribbon.m_bLayoutNeeded = TRUE;
    m_ribbon.LayoutBar();
    ASSERT_FALSE(pCopy->GetRect().IsRectEmpty());

    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(nullptr));
    EXPECT_EQ(0, m_ribbon.GetKeyTipLevel());
    ASSERT_EQ(3, m_ribbon.GetKeyTipCount());
    EXPECT_EQ(&Category(0)->GetTab(), m_ribbon.GetKeyTip(0)->GetElement());
    EXPECT_EQ(&Category(1)->GetTab(), m_ribbon.GetKeyTip(1)->GetElement());
    EXPECT_EQ(pCopy, m_ribbon.GetKeyTip(2)->GetElement());
    EXPECT_TRUE(Category(0)->GetTab().IsFocused());
    // The tabs' keys come from their names: "&Home" gives H, "&Insert" I.
    EXPECT_EQ(CString("H"), Category(0)->GetTab().GetKeys());
    EXPECT_EQ(CString("I"), Category(1)->GetTab().GetKeys());
    EXPECT_EQ(CString("W"), Category(2)->GetTab().GetKeys());
    for (int i = 0; i < m_ribbon.GetKeyTipCount(); ++i) {
        CZUDPRibbonKeyTip* pTip = m_ribbon.GetKeyTip(i);
        SCOPED_TRACE(i);
        ASSERT_TRUE(::IsWindow(pTip->m_hWnd));
        EXPECT_TRUE(pTip->IsWindowVisible());
        EXPECT_EQ(DWORD(WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
                  DWORD(pTip->GetExStyle() & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST)));
        EXPECT_NE(0u, ::GetClassLongPtrA(pTip->m_hWnd, GCL_STYLE) & CS_SAVEBITS);
        // The box does not take the activation from the frame.
        EXPECT_NE(pTip->m_hWnd, ::GetActiveWindow());
    }

    m_ribbon.LeaveKeyTipMode(TRUE);
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(0, m_ribbon.GetKeyTipCount());
    EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    EXPECT_FALSE(Category(0)->GetTab().IsFocused());
    EXPECT_EQ(m_frame.m_hWnd, ::GetFocus());
}

// The top level with a main button and an element beside the tabs: the
// main button's box comes first, the tab row's last; the navigation starts
// on the active tab, or on the main button while only the tabs are shown.
TEST_F(RibbonKeyTipTest, TheTopLevelStartsOnTheMainButtonWhenTheBarIsMinimized)
{
    CZUDPRibbonButton mainButton(0, "");
    mainButton.SetKeys("F");
    m_ribbon.SetMainButton(&mainButton);
    mainButton.SetParentWnd(&m_ribbon);
    auto* pBeside = new CZUDPRibbonButton(kKeyTipFirstCommand + 904, "Help");
    pBeside->SetKeys("Y");
    pBeside->SetParentWnd(&m_ribbon);
    AddElementToRibbonGroup(&m_ribbon.GetTabElements(), pBeside);
    m_ribbon.m_bLayoutNeeded = TRUE;
    m_ribbon.LayoutBar();

    struct Case {
        const char* name;
        DWORD dwHideFlags;
        CZUDPBaseRibbonElement* pFocused;
    };
    const Case cases[] = {
        {"panels shown", 0, &Category(0)->GetTab()},
        {"minimized", CZUDPRibbonBar::kHideElements, &mainButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ribbon.m_dwHideFlags = c.dwHideFlags;
        ASSERT_TRUE(m_ribbon.EnterKeyTipMode(nullptr));
        ASSERT_EQ(5, m_ribbon.GetKeyTipCount());
        EXPECT_EQ(&mainButton, m_ribbon.GetKeyTip(0)->GetElement());
        EXPECT_EQ(&Category(0)->GetTab(), m_ribbon.GetKeyTip(1)->GetElement());
        EXPECT_EQ(pBeside, m_ribbon.GetKeyTip(4)->GetElement());
        EXPECT_TRUE(c.pFocused->IsFocused());
        EXPECT_EQ(c.pFocused != &mainButton, !mainButton.IsFocused());
        m_ribbon.LeaveKeyTipMode(FALSE);
        EXPECT_FALSE(c.pFocused->IsFocused());
    }
    m_ribbon.m_dwHideFlags = 0;
    m_ribbon.SetMainButton(nullptr);
}

TEST_F(RibbonKeyTipTest, EnteringNeedsKeyTipsOnAShownBarAndTheFocusInItsFrame)
{
    m_ribbon.m_bKeyTipsEnabled = FALSE;
    EXPECT_FALSE(m_ribbon.EnterKeyTipMode(nullptr));
    m_ribbon.m_bKeyTipsEnabled = TRUE;
    m_ribbon.m_dwHideFlags = CZUDPRibbonBar::kHideAll;
    EXPECT_FALSE(m_ribbon.EnterKeyTipMode(nullptr));
    m_ribbon.m_dwHideFlags = 0;
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());

    // The keyboard is in another top-level window: the bar stays out, at
    // the tabs and at a category alike, and keeps no source.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr));
    other.SetFocus();
    ASSERT_EQ(other.m_hWnd, ::GetFocus());
    for (CObject* pSource : {static_cast<CObject*>(nullptr), static_cast<CObject*>(Category(0))}) {
        EXPECT_FALSE(m_ribbon.EnterKeyTipMode(pSource, FALSE));
        EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
        EXPECT_EQ(nullptr, m_ribbon.GetKeyTipSource());
        EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
        EXPECT_EQ(other.m_hWnd, ::GetFocus());
    }
    other.DestroyWindow();
    m_frame.SetFocus();
}

// Alt with a letter reaches the frame as WM_MENUCHAR when no key tips are
// up: the bar answers it as the top level's box of that letter.
TEST_F(RibbonKeyTipTest, AltAndALetterActsAsTheTopLevelKeyTipOfThatLetter)
{
    auto* pCopy = new CZUDPRibbonButton(kKeyTipFirstCommand + 903, "Redo");
    pCopy->SetQuickAccessMode();
    pCopy->SetKeys("0B");
    pCopy->SetParentWnd(&m_ribbon);
    AddElementToRibbonGroup(&m_ribbon.GetQuickAccessToolbar(), pCopy);
    m_ribbon.m_bLayoutNeeded = TRUE;
    m_ribbon.LayoutBar();

    struct Case {
        const char* name;
        char ch;
        BOOL bKeyTipsEnabled;
        BOOL bTaken;
        int nLevel;
        int nActiveCategory;
        BOOL bFocusOnBar;
    };
    const Case cases[] = {
        {"a tab's letter opens its category's level", 'i', TRUE, TRUE, 1, 1, TRUE},
        {"a letter no box has", 'q', TRUE, FALSE, -1, 0, FALSE},
        {"the first of two letters narrows and the bar takes the keys", '0', TRUE, TRUE, 0, 0, TRUE},
        {"key tips switched off", 'i', FALSE, FALSE, -1, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ribbon.m_bKeyTipsEnabled = c.bKeyTipsEnabled;
        const LRESULT lResult = m_frame.SendMessage(WM_MENUCHAR, MAKEWPARAM(c.ch, MF_POPUP), 0);
        EXPECT_EQ(c.bTaken, lResult == LRESULT(0xFFFF0002));
        EXPECT_EQ(c.nLevel, m_ribbon.GetKeyTipLevel());
        EXPECT_EQ(Category(c.nActiveCategory), m_ribbon.GetActiveCategory());
        EXPECT_EQ(c.bFocusOnBar ? m_ribbon.m_hWnd : m_frame.m_hWnd, ::GetFocus());
        if (c.nLevel < 0) {
            EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
            EXPECT_FALSE(Category(0)->GetTab().IsFocused());
        }
        if (c.nLevel == 1) {
            EXPECT_EQ(Category(1), m_ribbon.GetKeyTipSource());
        }
        if (c.nLevel == 0) {
            // Only the copy's box stays up, and its second letter chooses it.
            EXPECT_EQ(std::vector<CZUDPBaseRibbonElement*>{pCopy}, ShownElements());
            EXPECT_EQ(TCHAR('0'), m_ribbon.GetKeyTipFirstKey());
        }
        m_ribbon.LeaveKeyTipMode(FALSE);
        m_ribbon.m_bKeyTipsEnabled = TRUE;
        m_ribbon.SetActiveCategory(Category(0));
        m_frame.SetFocus();
    }
}

// The focus leaving for a view or another window ends key-tip mode (the
// boxes would stay on the screen over a bar that no longer takes the
// keys); the focus going to a window of the bar's own keeps it.
TEST_F(RibbonKeyTipTest, TheFocusGoingElsewhereEndsKeyTipMode)
{
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 300, 200, 330), &m_frame, 0x5101));
    CWnd barOwn;
    ASSERT_TRUE(barOwn.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(600, 40, 700, 60), &m_ribbon, 0x5102));
    struct Case {
        const char* name;
        HWND hFocus;
        int nLevelAfter;
    };
    const Case cases[] = {
        {"a view of the frame", view.m_hWnd, -1},
        {"the frame", m_frame.m_hWnd, -1},
        {"an edit box of the bar", barOwn.m_hWnd, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_ribbon.EnterKeyTipMode(nullptr, TRUE));
        ASSERT_EQ(m_ribbon.m_hWnd, ::GetFocus());
        ::SetFocus(c.hFocus);
        EXPECT_EQ(c.nLevelAfter, m_ribbon.GetKeyTipLevel());
        EXPECT_EQ(c.hFocus, ::GetFocus()) << "the focus stays where it went";
        if (c.nLevelAfter < 0) {
            EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
        }
        m_ribbon.LeaveKeyTipMode(FALSE);
        m_frame.SetFocus();
    }
    barOwn.DestroyWindow();
    view.DestroyWindow();
}

TEST_F(RibbonKeyTipTest, ACategoryLevelLabelsItsElementsAndEscapeStepsBackToTheTabsThenOut)
{
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(Category(0), TRUE));
    EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(Category(0), m_ribbon.GetKeyTipSource());
    // Only elements with keys have boxes on the screen; the panels' own
    // buttons carry the keys after their names' line feed.
    EXPECT_EQ(CString("ZC"), Category(0)->GetPanel(0)->GetDefaultButton().GetKeys());
    EXPECT_GT(m_ribbon.GetKeyTipCount(), 0);

    m_ribbon.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(0, m_ribbon.GetKeyTipLevel());
    m_ribbon.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
}

TEST_F(RibbonKeyTipTest, TypingSequences)
{
    struct Case {
        const char* name;
        std::vector<const char*> keys;  // of the first buttons of the category, in array order
        std::string typed;
        std::vector<int> results;       // OnKeyTipKey per key typed
        int chosen;                     // button that ran its key tip, -1 none
        int shownAfterFirst;            // boxes on the screen after the first key
    };
    const Case cases[] = {
        {"F then P among FP and FS", {"FP", "FS", "X"}, "FP", {1, 1}, 0, 2},
        {"F then S among FP and FS", {"FP", "FS", "X"}, "FS", {1, 1}, 1, 2},
        {"one letter first is chosen at once", {"F", "FP", "X"}, "F", {1}, 0, 3},
        {"two letters first: the one-letter key cannot be reached", {"FP", "F", "X"}, "FF", {1, 0}, -1, 1},
        {"lower-case keys match", {"fp", "X", "Y"}, "FP", {1, 1}, 0, 1},
        {"no match answers FALSE", {"FP", "FS", "X"}, "Q", {0}, -1, 3},
        {"empty keys never match", {"", "", "X"}, "X", {1}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZUDPRibbonPanel* pPanel = Category(0)->GetPanel(0);
        for (int b = 0; b < 3; ++b)
            Button(0, 0, b)->SetKeys(c.keys[size_t(b)]);
        for (int b = 0; b < 3; ++b) {
            Button(0, 1, b)->SetKeys("");
            Button(0, 0, b)->m_keyTips.clear();
        }
        pPanel->GetDefaultButton().SetKeys("");
        Category(0)->GetPanel(1)->GetDefaultButton().SetKeys("");
        ASSERT_TRUE(m_ribbon.EnterKeyTipMode(Category(0), TRUE));
        for (size_t i = 0; i < c.typed.size(); ++i) {
            EXPECT_EQ(c.results[i], m_ribbon.OnKeyTipKey(UINT(c.typed[i]))) << "key " << i;
            if (i == 0) {
                EXPECT_EQ(size_t(c.shownAfterFirst), ShownElements().size());
            }
        }
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(b == c.chosen ? 1u : 0u, Button(0, 0, b)->m_keyTips.size()) << "button " << b;
        m_ribbon.LeaveKeyTipMode(FALSE);
    }
}

// A typed key code matches a tip only as a letter or digit key: function
// keys and the number pad's operators share their codes with lower-case
// letters and run nothing; the pad's digits are digits.
TEST_F(RibbonKeyTipTest, OnlyLetterAndDigitKeysMatchATip)
{
    struct Case {
        const char* what;
        UINT key;
        int chosen;  // button of the first panel that ran its tip, -1 none
    };
    const Case cases[] = {
        {"the letter key", 'T', 1},
        {"F1 is not P", VK_F1, -1},
        {"F5 is not T", VK_F5, -1},
        {"the pad's minus is not M", VK_SUBTRACT, -1},
        {"the pad's 2 is the digit 2", VK_NUMPAD2, 3},
    };
    const char* keys[] = {"P", "T", "M"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int b = 0; b < 3; ++b) {
            Button(0, 0, b)->SetKeys(keys[b]);
            Button(0, 0, b)->m_keyTips.clear();
            Button(0, 1, b)->SetKeys(b == 0 ? "2" : "");
            Button(0, 1, b)->m_keyTips.clear();
        }
        Category(0)->GetPanel(0)->GetDefaultButton().SetKeys("");
        Category(0)->GetPanel(1)->GetDefaultButton().SetKeys("");
        ASSERT_TRUE(m_ribbon.EnterKeyTipMode(Category(0), TRUE));
        EXPECT_EQ(c.chosen >= 0, m_ribbon.OnKeyTipKey(c.key) != FALSE);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(b == c.chosen ? 1u : 0u, Button(0, 0, b)->m_keyTips.size()) << "button " << b;
        EXPECT_EQ(c.chosen == 3 ? 1u : 0u, Button(0, 1, 0)->m_keyTips.size());
        m_ribbon.LeaveKeyTipMode(FALSE);
    }
}

TEST_F(RibbonKeyTipTest, AChosenElementThatAsksToLeaveEndsKeyTipsWithTheFocusOnTheFrame)
{
    Button(0, 0, 0)->SetKeys("B");
    Button(0, 0, 0)->m_bLeaveAfterKeyTip = TRUE;
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(Category(0), TRUE));
    EXPECT_EQ(m_ribbon.m_hWnd, ::GetFocus());
    m_ribbon.SendMessage(WM_KEYDOWN, 'B', 0);
    EXPECT_EQ(1u, Button(0, 0, 0)->m_keyTips.size());
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    EXPECT_EQ(m_frame.m_hWnd, ::GetFocus());
}

// What the frame saw when an element's command reached it.
struct CommandSeen {
    int nKeyTipLevel = -2;
    int nLiveBoxes = -1;
};
UINT g_nWatchedCommand = 0;
CZUDPRibbonBar* g_pWatchedRibbon = nullptr;
std::vector<CommandSeen> g_commandsSeen;
WNDPROC g_frameProcBeforeWatch = nullptr;

LRESULT CALLBACK WatchFrameCommands(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == g_nWatchedCommand && g_pWatchedRibbon != nullptr)
        g_commandsSeen.push_back({g_pWatchedRibbon->GetKeyTipLevel(), CZUDPRibbonKeyTip::GetLiveCount()});
    return ::CallWindowProcA(g_frameProcBeforeWatch, hWnd, message, wParam, lParam);
}

// An element without a key-tip action of its own (a progress bar given a
// command and keys) chosen with the keyboard, Alt, the tab's key, its key:
// its command runs once the bar has left key-tip mode, with no box left on
// the screen, not inside the bar's handling of the key; twice in a row.
TEST_F(RibbonKeyTipTest, AnElementChosenByItsKeyTipRunsItsCommandAfterTheBoxesWent)
{
    constexpr UINT kBarCommand = kKeyTipFirstCommand + 990;
    auto* pBar = new CZUDPRibbonProgressBar(kBarCommand, 80, 22);
    pBar->SetKeys("Q");
    Category(0)->GetPanel(0)->Add(pBar);
    m_ribbon.m_bLayoutNeeded = TRUE;
    m_ribbon.LayoutBar();
    m_ribbon.RedrawWindow();
    ASSERT_FALSE(pBar->GetRect().IsRectEmpty()) << "the progress bar was not laid out";

    // The frame's commands are watched until the test ends, however it ends.
    struct Watch {
        HWND hFrame;
        Watch(HWND h, CZUDPRibbonBar* pRibbon, UINT nID) : hFrame(h)
        {
            g_nWatchedCommand = nID;
            g_pWatchedRibbon = pRibbon;
            g_commandsSeen.clear();
            g_frameProcBeforeWatch = (WNDPROC)::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)&WatchFrameCommands);
        }
        ~Watch()
        {
            ::SetWindowLongPtrA(hFrame, GWLP_WNDPROC, (LONG_PTR)g_frameProcBeforeWatch);
            g_pWatchedRibbon = nullptr;
        }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
    } watch(m_frame.m_hWnd, &m_ribbon, kBarCommand);

    struct Step {
        const char* what;
        std::function<void()> input;
        std::function<bool()> done;
    };
    const Step steps[] = {
        {"Alt pressed and let go: the tabs' boxes",
         [] {
             const HWND hFocus = ::GetFocus();
             ::PostMessageA(hFocus, WM_SYSKEYDOWN, VK_MENU, LPARAM(0x20000001));
             ::PostMessageA(hFocus, WM_SYSKEYUP, VK_MENU, LPARAM(0xC0000001));
         },
         [this] { return m_ribbon.GetKeyTipLevel() == 0; }},
        {"H: the Home tab's elements",
         [] {
             trovtest::PostKeyDown(::GetFocus(), 'H');
             trovtest::PostKeyUp(::GetFocus(), 'H');
         },
         [this] { return m_ribbon.GetKeyTipLevel() == 1; }},
        {"Q: the progress bar's key",
         [] {
             trovtest::PostKeyDown(::GetFocus(), 'Q');
             trovtest::PostKeyUp(::GetFocus(), 'Q');
         },
         [this] { return !g_commandsSeen.empty() && m_ribbon.GetKeyTipLevel() == -1; }},
    };
    for (int round = 1; round <= 2; ++round) {
        g_commandsSeen.clear();
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << step.what);
            step.input();
            EXPECT_TRUE(trovtest::PumpUntil(step.done)) << "the step did not come about";
        }
        trovtest::PumpPending();
        ASSERT_EQ(1u, g_commandsSeen.size()) << "round " << round << ": the command ran that many times";
        EXPECT_EQ(-1, g_commandsSeen[0].nKeyTipLevel)
            << "round " << round << ": the command ran with the bar still in key-tip mode";
        EXPECT_EQ(0, g_commandsSeen[0].nLiveBoxes) << "round " << round << ": the command ran with boxes up";
        m_frame.SetFocus();
    }
}

TEST_F(RibbonKeyTipTest, ATabsKeyEntersItsCategoryAndTheTopLevelBoxesGo)
{
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(nullptr, TRUE));
    Button(1, 0, 0)->SetKeys("K");
    EXPECT_TRUE(m_ribbon.OnKeyTipKey('I'));
    EXPECT_EQ(Category(1), m_ribbon.GetActiveCategory());
    EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(Category(1), m_ribbon.GetKeyTipSource());
    for (int i = 0; i < m_ribbon.GetKeyTipCount(); ++i)
        EXPECT_NE(&Category(0)->GetTab(), m_ribbon.GetKeyTip(i)->GetElement());
    EXPECT_EQ(m_ribbon.GetKeyTipCount(), CZUDPRibbonKeyTip::GetLiveCount());
}

TEST_F(RibbonKeyTipTest, TimerTwoShowsTheTopLevelOnlyWhileAltIsHeld)
{
    for (const bool bAltDown : {false, true}) {
        SCOPED_TRACE(bAltDown);
        ScopedSeam<SHORT(int)> keys(g_frameworkSeams.asyncKeyState, [bAltDown](int nKey) -> SHORT {
            return nKey == VK_MENU && bAltDown ? SHORT(0x8000) : SHORT(0);
        });
        m_ribbon.SendMessage(WM_TIMER, CZUDPRibbonBar::kShowKeyTipsTimer, 0);
        EXPECT_EQ(bAltDown ? 0 : -1, m_ribbon.GetKeyTipLevel());
        EXPECT_EQ(bAltDown, m_ribbon.GetKeyTipCount() > 0);
    }
    m_ribbon.LeaveKeyTipMode(FALSE);
}

// Alt pressed and released alone, as the frame sees it: the first release
// gives the bar the keyboard with the top level's boxes, the next one gives
// the keyboard back to the frame and the boxes go.
TEST_F(RibbonKeyTipTest, AltReleasedAloneTogglesTheTopLevelWithTheFocus)
{
    auto altMessage = [this](UINT message) {
        MSG msg = {};
        msg.hwnd = ::GetFocus();
        msg.message = message;
        msg.wParam = VK_MENU;
        msg.lParam = message == WM_SYSKEYUP ? LPARAM(0xC0000001) : LPARAM(0x20000001);
        return m_frame.PreTranslateMessage(&msg);
    };
    struct Step {
        const char* name;
        int nLevel;
        BOOL bFocusOnBar;
    };
    const Step steps[] = {{"first press and release", 0, TRUE}, {"second press and release", -1, FALSE}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(altMessage(WM_SYSKEYDOWN));
        EXPECT_TRUE(altMessage(WM_SYSKEYUP));
        EXPECT_EQ(s.nLevel, m_ribbon.GetKeyTipLevel());
        EXPECT_EQ(s.bFocusOnBar ? m_ribbon.m_hWnd : m_frame.m_hWnd, ::GetFocus());
        EXPECT_EQ(s.nLevel >= 0, CZUDPRibbonKeyTip::GetLiveCount() > 0);
        EXPECT_EQ(s.nLevel >= 0, Category(0)->GetTab().IsFocused());
    }
}

TEST_F(RibbonKeyTipTest, BoxesAreKeptInsideTheWorkAreaAtTheBottomAndTheTop)
{
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(nullptr));
    ASSERT_GT(m_ribbon.GetKeyTipCount(), 0);
    const CRect rectFree = m_ribbon.GetKeyTip(0)->GetScreenRect();
    ASSERT_FALSE(rectFree.IsRectEmpty());
    m_ribbon.LeaveKeyTipMode(FALSE);

    struct Case {
        const char* name;
        CRect work;
        CPoint expectedTopLeft;
    };
    const Case cases[] = {
        {"bottom edge", CRect(0, 0, 2000, rectFree.bottom - 3), CPoint(rectFree.left, rectFree.top - 3)},
        {"top edge", CRect(0, rectFree.top + 4, 2000, 2000), CPoint(rectFree.left, rectFree.top + 4)},
        {"right edge", CRect(0, 0, rectFree.right - 5, 2000), CPoint(rectFree.left - 5, rectFree.top)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedSeam<BOOL(POINT, RECT*)> work(g_foundationSeams.monitorWorkArea, [&c](POINT, RECT* pRect) {
            *pRect = c.work;
            return TRUE;
        });
        ASSERT_TRUE(m_ribbon.EnterKeyTipMode(nullptr));
        CZUDPRibbonKeyTip* pTip = m_ribbon.GetKeyTip(0);
        EXPECT_EQ(c.expectedTopLeft, pTip->GetScreenRect().TopLeft());
        CRect rectWindow;
        pTip->GetWindowRect(&rectWindow);
        EXPECT_EQ(c.expectedTopLeft, rectWindow.TopLeft());
        m_ribbon.LeaveKeyTipMode(FALSE);
    }
}

TEST_F(RibbonKeyTipTest, AnElementOutOfViewHidesItsBox)
{
    CKeyTipButton* pButton = Button(0, 0, 0);
    pButton->SetKeys("B");
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(Category(0), TRUE));
    CZUDPRibbonKeyTip* pTip = nullptr;
    for (int i = 0; i < m_ribbon.GetKeyTipCount(); ++i) {
        if (m_ribbon.GetKeyTip(i)->GetElement() == pButton)
            pTip = m_ribbon.GetKeyTip(i);
    }
    ASSERT_NE(nullptr, pTip);
    ASSERT_TRUE(pTip->IsWindowVisible());
    // Scrolled below the bar's client area.
    CRect rectClient;
    m_ribbon.GetClientRect(&rectClient);
    const CRect rectKept = pButton->GetRect();
    pButton->SetRect(CRect(rectKept.left, rectClient.bottom - 5, rectKept.right, rectClient.bottom + 15));
    EXPECT_TRUE(pTip->Show(TRUE));
    EXPECT_FALSE(pTip->IsWindowVisible());
    pButton->SetRect(rectKept);
    m_ribbon.LeaveKeyTipMode(FALSE);
}

// Changes made while boxes are up; after each no box may reach an element
// that went (run under the heap checks), and every box left is repainted.
// Key tips that a change ends leave the keyboard to the frame: kept by the
// bar with no box shown, the next Alt only handed it back.
TEST_F(RibbonKeyTipTest, BoxesNeverPaintAnElementThatWent)
{
    struct Case {
        const char* name;
        BOOL bCategoryLevel;
        std::function<void(CZUDPRibbonBar&)> change;
    };
    const Case cases[] = {
        {"a category removed", FALSE, [](CZUDPRibbonBar& bar) { bar.RemoveCategory(2); }},
        {"the active category's panel removed", TRUE,
         [](CZUDPRibbonBar& bar) { bar.GetCategory(0)->RemovePanel(0); }},
        {"a quick-access copy deleted", FALSE,
         [](CZUDPRibbonBar& bar) { bar.GetQuickAccessToolbar().RemoveLastElements(1); }},
        {"a quick-access copy added", FALSE,
         [](CZUDPRibbonBar& bar) {
             bar.GetQuickAccessToolbar().AddQuickAccessCopy(bar.GetCategory(0)->GetPanel(0)->GetElement(1));
         }},
        {"a quick-access copy removed", FALSE,
         [](CZUDPRibbonBar& bar) { bar.GetQuickAccessToolbar().RemoveQuickAccessCopy(0); }},
        {"a panel element deleted behind the bar's back", TRUE,
         [](CZUDPRibbonBar& bar) {
             CZUDPRibbonPanel* pPanel = bar.GetCategory(0)->GetPanel(0);
             CZUDPBaseRibbonElement* pElement = pPanel->GetElement(0);
             pPanel->m_arElements.RemoveAt(0);
             delete pElement;
         }},
        {"the maximized child's caption buttons removed", FALSE,
         [](CZUDPRibbonBar& bar) { bar.UpdateMDIChildCaptionButtons(FALSE, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pCopy = new CZUDPRibbonButton(kKeyTipFirstCommand + 901, "Undo");
        pCopy->SetQuickAccessMode();
        pCopy->SetKeys("2");
        pCopy->SetParentWnd(&m_ribbon);
        AddElementToRibbonGroup(&m_ribbon.GetQuickAccessToolbar(), pCopy);
        m_ribbon.m_bLayoutNeeded = TRUE;
        m_ribbon.LayoutBar();
        Button(0, 0, 0)->SetKeys("A");
        // A maximized child adds its caption buttons to the tab row.
        CWnd child;
        ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "child",
                                   WS_CHILD | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, CRect(0, 0, 10, 10),
                                   &m_frame, 1));
        m_ribbon.UpdateMDIChildCaptionButtons(TRUE, &child);
        ASSERT_TRUE(m_ribbon.EnterKeyTipMode(c.bCategoryLevel ? Category(0) : nullptr, TRUE));
        ASSERT_GT(m_ribbon.GetKeyTipCount(), 0);

        std::set<const CZUDPBaseRibbonElement*> buttonsBefore;
        for (int cat = 0; cat < m_ribbon.GetCategoryCount(); ++cat) {
            CZUDPRibbonElementArray elements;
            Category(cat)->CollectAll(elements);
            for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
                if (CPanelTestButton::IsLive(elements[i]))
                    buttonsBefore.insert(elements[i]);
            }
        }

        const HWND hFocusBefore = ::GetFocus();
        c.change(m_ribbon);
        RepaintTips();
        trovtest::PumpPending();
        if (hFocusBefore == m_ribbon.GetSafeHwnd() && m_ribbon.GetKeyTipLevel() < 0) {
            EXPECT_NE(m_ribbon.GetSafeHwnd(), ::GetFocus())
                << "the key tips ended and the ribbon kept the keyboard: the next Alt shows none";
        }
        for (int i = 0; i < m_ribbon.GetKeyTipCount(); ++i) {
            // A box of a panel button: the button is alive or the box
            // forgot it (the pointer is compared, never followed).
            const CZUDPBaseRibbonElement* pElement = m_ribbon.GetKeyTip(i)->GetElement();
            if (pElement != nullptr && buttonsBefore.count(pElement) != 0) {
                EXPECT_TRUE(CPanelTestButton::IsLive(pElement));
            }
        }
        // Typing on reaches no freed element either.
        for (const char ch : std::string("A2HIW"))
            m_ribbon.OnKeyTipKey(UINT(ch));
        m_ribbon.LeaveKeyTipMode(FALSE);
        m_ribbon.UpdateMDIChildCaptionButtons(FALSE, nullptr);
        m_ribbon.GetQuickAccessToolbar().RemoveLastElements(-1);
        child.DestroyWindow();
        if (m_ribbon.GetActiveCategory() == nullptr)
            m_ribbon.SetActiveCategory(Category(0));
    }
}

// A panel shown in a popup has a level of its own; Escape closes the popup
// and goes back to the level it was opened from.
TEST_F(RibbonKeyTipTest, APopupPanelsLevelReturnsToWhereItWasOpenedFrom)
{
    auto* pCopy = new CZUDPRibbonButton(kKeyTipFirstCommand + 902, "Paste");
    pCopy->SetQuickAccessMode();
    pCopy->SetParentWnd(&m_ribbon);
    AddElementToRibbonGroup(&m_ribbon.GetQuickAccessToolbar(), pCopy);
    ASSERT_FALSE(Category(0)->GetRect().IsRectEmpty());

    struct Case {
        const char* name;
        CZUDPBaseRibbonElement* pOwner;  // the element that opened the popup
        CObject* pExpectedTarget;
        int nLevelAfterEscape;
    };
    const Case cases[] = {
        {"opened from a panel button", Button(0, 0, 0), Category(0), 1},
        {"opened from a quick-access copy", pCopy, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pPopup = new ribbontest::CPanelPopup;
        pPopup->m_panelBar.m_pRibbonBar = &m_ribbon;
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, 9001, "Item");
        ASSERT_TRUE(pPopup->CreatePopup(&m_frame, 200, 200, hMenu, FALSE, TRUE));
        const HWND hPopup = pPopup->m_hWnd;
        pPopup->AttachRibbonElement(c.pOwner);
        CZUDPRibbonPanel panel("Popup");
        panel.SetParentMenuBar(&pPopup->m_panelBar);

        ASSERT_TRUE(m_ribbon.EnterKeyTipMode(&panel, TRUE));
        EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
        EXPECT_EQ(&panel, m_ribbon.GetKeyTipSource());
        EXPECT_EQ(c.pExpectedTarget, m_ribbon.GetKeyTipReturnTarget());

        EXPECT_TRUE(m_ribbon.EscapeKeyTipPopup(pPopup));
        panel.SetParentMenuBar(nullptr);
        EXPECT_FALSE(::IsWindow(hPopup));
        EXPECT_EQ(c.nLevelAfterEscape, m_ribbon.GetKeyTipLevel());
        EXPECT_EQ(c.pExpectedTarget, m_ribbon.GetKeyTipSource());
        m_ribbon.LeaveKeyTipMode(FALSE);
        if (::IsWindow(hPopup))
            ::DestroyWindow(hPopup);
        ::DestroyMenu(hMenu);
    }
    // At the tabs Escape from a popup is not the bar's.
    EXPECT_FALSE(m_ribbon.EscapeKeyTipPopup(nullptr));
}

// A popup of sub-items opened from an item of another such popup: Escape
// out of the inner one goes back to the outer popup's panel.
TEST_F(RibbonKeyTipTest, APanelPopupInsideAPanelPopupReturnsToTheOuterPanel)
{
    auto* pButton = new CZUDPRibbonButton(kKeyTipFirstCommand + 950, "Table");
    pButton->AddSubItem(new CZUDPRibbonButton(kKeyTipFirstCommand + 951, "&Insert"));
    auto* pMore = new CZUDPRibbonButton(kKeyTipFirstCommand + 952, "&More");
    pMore->AddSubItem(new CZUDPRibbonButton(kKeyTipFirstCommand + 953, "&Quick tables"));
    pButton->AddSubItem(pMore);
    Category(0)->GetPanel(1)->Add(pButton);
    pButton->SetRect(CRect(400, 30, 460, 100));

    pButton->OpenMenu();
    auto* pOuter = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pButton->GetDroppedDownMenu());
    ASSERT_NE(nullptr, pOuter);
    const HWND hOuter = pOuter->m_hWnd;
    trovtest::PumpPending();
    // Closed and deleted when the program lost the activation meanwhile.
    ASSERT_TRUE(::IsWindow(hOuter));
    CZUDPRibbonPanel* pOuterPanel = pOuter->GetPanelMenuBar().m_pPanel;
    ASSERT_NE(nullptr, pOuterPanel);
    auto* pMoreCopy = DYNAMIC_DOWNCAST(CZUDPRibbonButton, pOuterPanel->GetElement(1));
    ASSERT_NE(nullptr, pMoreCopy);
    ASSERT_FALSE(pMoreCopy->GetRect().IsRectEmpty());
    pMoreCopy->OpenMenu();
    auto* pInner = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenu, pMoreCopy->GetDroppedDownMenu());
    ASSERT_NE(nullptr, pInner);
    const HWND hInner = pInner->m_hWnd;
    CZUDPRibbonPanel* pInnerPanel = pInner->GetPanelMenuBar().m_pPanel;

    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(pInnerPanel, TRUE));
    EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(pOuterPanel, m_ribbon.GetKeyTipReturnTarget());

    EXPECT_TRUE(m_ribbon.EscapeKeyTipPopup(pInner));
    EXPECT_FALSE(::IsWindow(hInner));
    ASSERT_TRUE(::IsWindow(hOuter));
    EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(pOuterPanel, m_ribbon.GetKeyTipSource());
    // The outer popup's items are labelled again: "&Insert" by I, "&More" by M.
    RepaintTips();
    std::set<CZUDPBaseRibbonElement*> labelled;
    for (int i = 0; i < m_ribbon.GetKeyTipCount(); ++i)
        labelled.insert(m_ribbon.GetKeyTip(i)->GetElement());
    EXPECT_EQ(1u, labelled.count(pMoreCopy));

    // The outer popup's own level steps back to the category it came from.
    EXPECT_TRUE(m_ribbon.EscapeKeyTipPopup(pOuter));
    EXPECT_FALSE(::IsWindow(hOuter));
    EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(Category(0), m_ribbon.GetKeyTipSource());
    m_ribbon.LeaveKeyTipMode(FALSE);
}

// A drop-down chosen by its key tip: the popup of a menu handle takes the
// keyboard itself and key-tip mode ends; the ribbon's popup of sub-items
// carries the key tips on (the boxes of the level only hide).
TEST_F(RibbonKeyTipTest, AMenuHandleDropDownLeavesKeyTipModeASubItemPopupKeepsIt)
{
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 9001, "Item");
    auto* pMenuButton = new CZUDPRibbonButton(kKeyTipFirstCommand + 960, "Styles");
    pMenuButton->SetMenu(hMenu);
    pMenuButton->SetKeys("D");
    auto* pItemsButton = new CZUDPRibbonButton(kKeyTipFirstCommand + 961, "Shapes");
    pItemsButton->AddSubItem(new CZUDPRibbonButton(kKeyTipFirstCommand + 962, "&Line"));
    pItemsButton->SetKeys("E");
    Category(0)->GetPanel(1)->Add(pMenuButton);
    Category(0)->GetPanel(1)->Add(pItemsButton);
    pMenuButton->SetRect(CRect(400, 30, 460, 100));
    pItemsButton->SetRect(CRect(470, 30, 530, 100));

    struct Case {
        const char* name;
        CZUDPRibbonButton* pButton;
        char key;
        int nLevelAfter;
        BOOL bRibbonPopup;
    };
    const Case cases[] = {
        {"a menu handle", pMenuButton, 'D', -1, FALSE},
        {"sub-items", pItemsButton, 'E', 1, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.pButton->GetRect().IsRectEmpty());
        ASSERT_TRUE(m_ribbon.EnterKeyTipMode(Category(0), TRUE));
        EXPECT_TRUE(m_ribbon.OnKeyTipKey(UINT(c.key)));
        CZUDPPopupMenu* pPopup = c.pButton->GetDroppedDownMenu();
        ASSERT_NE(nullptr, pPopup);
        const HWND hPopup = pPopup->m_hWnd;
        EXPECT_EQ(c.bRibbonPopup, pPopup->IsKindOf(RUNTIME_CLASS(CZUDPRibbonPanelMenu)));
        EXPECT_EQ(c.nLevelAfter, m_ribbon.GetKeyTipLevel());
        EXPECT_TRUE(ShownElements().empty());
        if (c.nLevelAfter < 0) {
            EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
        }
        ::SendMessage(hPopup, WM_CLOSE, 0, 0);
        trovtest::PumpPending();
        EXPECT_FALSE(::IsWindow(hPopup));
        EXPECT_EQ(nullptr, c.pButton->GetDroppedDownMenu());
        m_ribbon.LeaveKeyTipMode(FALSE);
    }
    ::DestroyMenu(hMenu);
}

// A collapsed panel whose popup cannot open (here: it never does).
class CPanelWithoutPopup : public CZUDPRibbonPanel {
public:
    CPanelWithoutPopup() : CZUDPRibbonPanel("Arrange\nZA") {}
    BOOL IsCollapsed() const override { return TRUE; }
    CZUDPPopupMenu* ShowPopup(CZUDPRibbonDefaultPanelButton*) override { return nullptr; }
};

// The key of an element hidden in a collapsed panel hides the boxes to open
// the panel's popup; when none opens the level's boxes come back and their
// letters work again.
TEST_F(RibbonKeyTipTest, ABoxHiddenForAPopupThatDidNotOpenComesBack)
{
    auto* pPanel = new CPanelWithoutPopup;
    auto* pHidden = new CZUDPRibbonButton(kKeyTipFirstCommand + 970, "Align");
    pHidden->AddSubItem(new CZUDPRibbonButton(kKeyTipFirstCommand + 971, "&Left"));
    pHidden->SetKeys("Q");
    pPanel->Add(pHidden);
    Category(0)->AddPanel(pPanel);
    Button(0, 0, 0)->SetKeys("K");
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(Category(0), TRUE));
    pHidden->SetRect(CRect());  // in the collapsed panel: no place on the bar
    ASSERT_FALSE(ShownElements().empty());

    EXPECT_TRUE(m_ribbon.OnKeyTipKey('Q'));
    EXPECT_EQ(1, m_ribbon.GetKeyTipLevel());
    const std::vector<CZUDPBaseRibbonElement*> shown = ShownElements();
    EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), Button(0, 0, 0))) << "the boxes are back";
    EXPECT_TRUE(m_ribbon.OnKeyTipKey('K'));
    EXPECT_EQ(1u, Button(0, 0, 0)->m_keyTips.size()) << "and answer their keys";
    m_ribbon.LeaveKeyTipMode(FALSE);
}

TEST_F(RibbonKeyTipTest, ANonClientClickInsideTheBarLeavesWithTheFocusOnTheFrame)
{
    ASSERT_TRUE(m_ribbon.EnterKeyTipMode(nullptr, TRUE));
    CRect rectBar;
    m_ribbon.GetWindowRect(&rectBar);
    MSG msg = {};
    msg.hwnd = m_frame.m_hWnd;
    msg.message = WM_NCLBUTTONDOWN;
    msg.wParam = HTCAPTION;
    msg.lParam = MAKELPARAM(rectBar.left + 5, rectBar.top + 5);
    m_frame.PreTranslateMessage(&msg);
    EXPECT_EQ(-1, m_ribbon.GetKeyTipLevel());
    EXPECT_EQ(0, CZUDPRibbonKeyTip::GetLiveCount());
    EXPECT_EQ(m_frame.m_hWnd, ::GetFocus());
}

}  // namespace

namespace {

// Where a button's box goes, measured with the font the boxes use.  The
// panel is 100 high with its caption from 80 down; its element area's
// middle is at 40.
TEST(RibbonKeyTipPlacement, ButtonBoxesByRowKindAndMode)
{
    trovtest::InitFrameworkForTests();
    CZUDPRibbonCategory category;
    CZUDPRibbonPanel* pPanel = category.AddPanel("Panel");
    pPanel->m_rect = CRect(0, 0, 200, 100);
    pPanel->m_rectCaption = CRect(0, 80, 200, 100);
    auto* pButton = new CZUDPRibbonButton(kKeyTipFirstCommand, "Cut");
    pPanel->Add(pButton);
    pButton->SetKeys("X", "Y");
    CZUDPRibbonButton copy(kKeyTipFirstCommand, "Cut");
    copy.SetKeys("1");
    copy.SetQuickAccessMode();
    // An item of a popup laid out as a menu.
    CZUDPRibbonPanelMenuBar menuBar;
    menuBar.SetMenuMode();
    CZUDPRibbonButton menuItem(kKeyTipFirstCommand, "Cut");
    menuItem.SetKeys("X", "Y");
    menuItem.SetParentMenuBar(&menuBar);

    CClientDC dc(nullptr);
    CFont* pOldFont = dc.SelectObject(&g_uiEnvironment.m_fontRegular);
    const CSize size = pButton->GetKeyTipSize(&dc);
    ASSERT_GT(size.cx, 10);
    const int w = size.cx;
    const int h = size.cy;

    struct Case {
        const char* name;
        CZUDPRibbonButton* pElement;
        CRect rect;
        BOOL bLarge;
        BOOL bTextOnRight;
        BOOL bLowered;
        BOOL bMenu;
        CPoint expected;
    };
    const Case cases[] = {
        {"top row: on its top edge", pButton, CRect(10, 2, 70, 24), FALSE, FALSE, FALSE, FALSE, CPoint(20, 2 - h / 2)},
        {"middle row: centred", pButton, CRect(10, 28, 70, 50), FALSE, FALSE, FALSE, FALSE,
         CPoint(20, 39 - h / 2)},
        {"bottom row: on the panel's bottom above the caption", pButton, CRect(10, 54, 70, 76), FALSE, FALSE, FALSE,
         FALSE, CPoint(20, 80 - h / 2)},
        {"bottom row, text lowered", pButton, CRect(10, 54, 70, 76), FALSE, FALSE, TRUE, FALSE,
         CPoint(20, 80 - h / 2 + 2)},
        {"large: centred on the bottom line", pButton, CRect(10, 2, 60, 78), TRUE, FALSE, FALSE, FALSE,
         CPoint(35 - w / 2, 80 - h / 2)},
        {"large, menu part: on the right end", pButton, CRect(10, 2, 60, 78), TRUE, FALSE, FALSE, TRUE,
         CPoint(60 - w / 2, 80 - h / 2)},
        {"large, text always on the right", pButton, CRect(10, 2, 110, 78), TRUE, TRUE, FALSE, FALSE,
         CPoint(10 + pButton->GetImageSize(CZUDPBaseRibbonElement::kLargeImage).cx - w + 4, 78 - h - 4)},
        {"quick-access copy: centred, hanging from the middle", &copy, CRect(100, 5, 122, 27), FALSE, FALSE, FALSE,
         FALSE, CPoint(111 - w / 2, 16)},
        {"collapsed panel's button: under it, centred", &pPanel->GetDefaultButton(), CRect(0, 0, 60, 90), FALSE,
         FALSE, FALSE, FALSE, CPoint(30 - w / 2, 90)},
        {"menu item: centred on its row", &menuItem, CRect(2, 30, 182, 52), FALSE, FALSE, FALSE, FALSE,
         CPoint(12, 41 - h / 2)},
        {"menu item, menu part: centred on its row at the right end", &menuItem, CRect(2, 30, 182, 52), FALSE,
         FALSE, FALSE, TRUE, CPoint(182 - w / 2, 41 - h / 2)},
        {"menu item, text lowered", &menuItem, CRect(2, 60, 182, 82), FALSE, FALSE, TRUE, FALSE,
         CPoint(12, 71 - h / 2 + 2)},
    };
    pPanel->GetDefaultButton().SetKeys("Z");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pElement->SetRect(c.rect);
        c.pElement->m_bIsLargeImage = c.bLarge;
        c.pElement->SetTextAlwaysOnRight(c.bTextOnRight);
        c.pElement->SetTextLowered(c.bLowered);
        const CRect rect = c.pElement->GetKeyTipRect(&dc, c.bMenu);
        const CSize sizeTip = c.pElement->GetKeyTipSize(&dc);
        EXPECT_EQ(c.expected, rect.TopLeft());
        EXPECT_EQ(sizeTip, rect.Size());
    }
    // Nothing without keys or without a rectangle.
    pButton->SetRect(CRect());
    EXPECT_TRUE(pButton->GetKeyTipRect(&dc, FALSE).IsRectEmpty());
    pButton->SetRect(CRect(10, 2, 70, 24));
    pButton->SetKeys("");
    EXPECT_TRUE(pButton->GetKeyTipRect(&dc, FALSE).IsRectEmpty());
    menuItem.SetParentMenuBar(nullptr);
    dc.SelectObject(pOldFont);
}

// An item of a popup panel without keys is reached by its mnemonic (kept
// as written; keys are compared upper-cased).
TEST(RibbonKeyTipPlacement, APopupItemWithoutKeysTakesItsMnemonic)
{
    trovtest::InitFrameworkForTests();
    struct Case {
        const char* text;
        const char* keys;
        const char* expected;
    };
    const Case cases[] = {{"E&xit", "", "x"}, {"E&xit", "QQ", "QQ"}, {"Save &&Close", "", ""}, {"Ends in &", "", ""}};
    CZUDPRibbonPanelMenuBar bar;
    CClientDC dc(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CZUDPRibbonButton item(kKeyTipFirstCommand, c.text);
        item.SetKeys(c.keys);
        item.SetParentMenuBar(&bar);
        const CSize size = item.GetKeyTipSize(&dc);
        EXPECT_EQ(CString(c.expected), item.GetKeys());
        EXPECT_EQ(*c.expected == 0, size == CSize(0, 0));
        item.SetParentMenuBar(nullptr);
    }
}

}  // namespace
