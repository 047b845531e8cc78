// The library's property sheet: the size and layout of the tree and list
// looks, the navigation following the active page both ways, a page that
// refuses to be left, and the wizard's owner-drawn buttons.
#include "ui/controls/ZUDPPropertySheet.h"
#include "ui/controls/ZUDPPropertyPage.h"

#include "framework/win/Controls.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ReleasedOnDeleteWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/ui/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using trovtest::DialogTemplate;
using trovtest::InitFrameworkForTests;

namespace {

class CTestPage : public CZUDPPropertyPage {
public:
    enum { kOption = 3001 };
    explicit CTestPage(const char* title) : m_template(WS_CHILD | WS_CAPTION | DS_CONTROL, 160, 80, title)
    {
        m_template.AddControl("Button", "Option", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 80, 10, kOption);
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_template.Get();
    }
    BOOL m_allowLeave = TRUE;
    // Runs at the end of the page's initialisation.
    std::function<void(CTestPage&)> m_onInit;
    // Runs when the user clicks the page's check box, and when the page
    // applies its changes.
    std::function<void(CTestPage&)> m_onOption;
    std::function<void(CTestPage&)> m_onApply;
    BOOL OnApply() override
    {
        if (m_onApply)
            m_onApply(*this);
        return CZUDPPropertyPage::OnApply();
    }
    // How often the sheet made the page active and asked to leave it.
    int m_setActive = 0;
    int m_killActive = 0;
    BOOL OnSetActive() override
    {
        ++m_setActive;
        return CZUDPPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        ++m_killActive;
        return m_allowLeave && CZUDPPropertyPage::OnKillActive();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kOption && HIWORD(wParam) == BN_CLICKED && m_onOption) {
            m_onOption(*this);
            return TRUE;
        }
        return CZUDPPropertyPage::OnCommand(wParam, lParam);
    }
    BOOL OnInitDialog() override
    {
        const BOOL bResult = CZUDPPropertyPage::OnInitDialog();
        if (m_onInit)
            m_onInit(*this);
        return bResult;
    }

private:
    DialogTemplate m_template;
};

// A sheet of three pages in a look, made modeless.
struct SheetFixture {
    explicit SheetFixture(int look, BOOL visualManagerLook = TRUE) : sheet("Options")
    {
        for (const char* title : {"General", "Network", "Display"})
            pages.push_back(std::make_unique<CTestPage>(title));
        sheet.SetLook(look, 120);
        for (auto& page : pages)
            sheet.AddPage(page.get());
        sheet.SetVisualManagerLook(visualManagerLook);
    }
    ~SheetFixture()
    {
        if (sheet.m_hWnd != nullptr)
            sheet.DestroyWindow();
    }
    std::vector<std::unique_ptr<CTestPage>> pages;
    CZUDPPropertySheet sheet;
};

class PropertySheetLookTest : public ::testing::Test {
protected:
    void SetUp() override { InitFrameworkForTests(); }
};

TEST_F(PropertySheetLookTest, TreeAndListLooksWidenTheSheetAndKeepTheButtonsInTheCorner)
{
    SheetFixture plain(CZUDPPropertySheet::PropSheetLook_Tabs, FALSE);
    ASSERT_TRUE(plain.sheet.Create());
    CRect rectPlain;
    plain.sheet.GetWindowRect(&rectPlain);
    CRect rectTab;
    plain.sheet.GetTabControl()->GetItemRect(0, &rectTab);
    EXPECT_EQ(nullptr, plain.sheet.GetNavigationControl());   // look 0 adds nothing

    for (int look : {CZUDPPropertySheet::PropSheetLook_Tree, CZUDPPropertySheet::PropSheetLook_List}) {
        SCOPED_TRACE(look);
        SheetFixture f(look);
        ASSERT_TRUE(f.sheet.Create());
        ASSERT_NE(nullptr, f.sheet.GetNavigationControl());
        CRect rect;
        f.sheet.GetWindowRect(&rect);
        EXPECT_EQ(rectPlain.Width() + 120, rect.Width());
        EXPECT_EQ(rectPlain.Height() - rectTab.Height() + 10, rect.Height());

        CRect client;
        f.sheet.GetClientRect(&client);
        CRect rectCancel;
        f.sheet.GetDlgItem(IDCANCEL)->GetWindowRect(&rectCancel);
        f.sheet.ScreenToClient(&rectCancel);
        CRect rectApply;
        f.sheet.GetDlgItem(ID_APPLY_NOW)->GetWindowRect(&rectApply);
        f.sheet.ScreenToClient(&rectApply);
        EXPECT_EQ(client.bottom - 5, rectCancel.bottom);
        EXPECT_EQ(client.right - 5, rectApply.right);   // the last button of the row

        // The navigation lies at the left, the pages right of it.
        CRect rectNav;
        f.sheet.GetNavigationControl()->GetWindowRect(&rectNav);
        f.sheet.ScreenToClient(&rectNav);
        CRect rectPage;
        f.pages[0]->GetWindowRect(&rectPage);
        f.sheet.ScreenToClient(&rectPage);
        EXPECT_LE(rectNav.right, 120);
        EXPECT_GE(rectPage.left, 120);
    }
}

TEST_F(PropertySheetLookTest, TheTreeFollowsTheActivePageBothWays)
{
    SheetFixture f(CZUDPPropertySheet::PropSheetLook_Tree);
    f.sheet.m_psh.nStartPage = 1;
    ASSERT_TRUE(f.sheet.Create());
    CTreeCtrl& tree = f.sheet.GetNavigationTree();
    ASSERT_EQ(3u, tree.GetCount());
    EXPECT_EQ(1, f.sheet.GetActiveIndex());
    EXPECT_EQ(f.pages[1]->m_hTreeNode, tree.GetSelectedItem());

    // Code activates a page: its item is selected.
    EXPECT_TRUE(f.sheet.SetActivePage(2));
    EXPECT_EQ(f.pages[2]->m_hTreeNode, tree.GetSelectedItem());

    // An item is selected: its page becomes active.
    tree.SelectItem(f.pages[1]->m_hTreeNode);
    EXPECT_EQ(1, f.sheet.GetActiveIndex());

    // A page that refuses to be left keeps its item.
    f.pages[1]->m_allowLeave = FALSE;
    tree.SelectItem(f.pages[0]->m_hTreeNode);
    EXPECT_EQ(1, f.sheet.GetActiveIndex());
    EXPECT_EQ(f.pages[1]->m_hTreeNode, tree.GetSelectedItem());
}

TEST_F(PropertySheetLookTest, TheListFollowsTheActivePageBothWays)
{
    SheetFixture f(CZUDPPropertySheet::PropSheetLook_List);
    ASSERT_TRUE(f.sheet.Create());
    CZUDPListBox& list = f.sheet.GetNavigationList();
    ASSERT_EQ(3, list.GetCount());

    EXPECT_TRUE(f.sheet.SetActivePage(2));
    EXPECT_EQ(2, list.GetCurSel());

    auto choose = [&](int item) {
        list.SetCurSel(item);
        f.sheet.SendMessage(WM_COMMAND, MAKEWPARAM(CZUDPPropertySheet::kListId, LBN_SELCHANGE), (LPARAM)list.m_hWnd);
    };
    choose(0);
    EXPECT_EQ(0, f.sheet.GetActiveIndex());
    f.pages[0]->m_allowLeave = FALSE;
    choose(1);
    EXPECT_EQ(0, f.sheet.GetActiveIndex());
    EXPECT_EQ(0, list.GetCurSel());

    // A page added later gets its item.
    CTestPage extra("Extra");
    f.sheet.AddPage(&extra);
    EXPECT_EQ(4, list.GetCount());
}

TEST_F(PropertySheetLookTest, TheLibraryTabWindowReplacesTheTabRowAndFollowsThePages)
{
    struct Case {
        const char* what;
        int look;
        BOOL visualManagerLook;
        bool tabWindow;
        bool slanted;
    } cases[] = {
        {"look 0 in the visual-manager look: three-dimensional tabs", CZUDPPropertySheet::PropSheetLook_Tabs, TRUE,
         true, false},
        {"look 3: slanted tabs", CZUDPPropertySheet::PropSheetLook_OneNoteTabs, TRUE, true, true},
        {"look 3 without the visual-manager look", CZUDPPropertySheet::PropSheetLook_OneNoteTabs, FALSE, true, true},
        {"look 0 without the visual-manager look: the standard tabs", CZUDPPropertySheet::PropSheetLook_Tabs, FALSE,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetFixture f(c.look, c.visualManagerLook);
        f.sheet.m_psh.nStartPage = 1;
        ASSERT_TRUE(f.sheet.Create());
        CZUDPPropSheetTab& tabs = f.sheet.GetNavigationTab();
        if (!c.tabWindow) {
            EXPECT_EQ(nullptr, f.sheet.GetNavigationControl());
            EXPECT_EQ(nullptr, tabs.GetSafeHwnd());
            EXPECT_TRUE(f.sheet.GetTabControl()->IsWindowVisible());
            continue;
        }
        ASSERT_EQ(&tabs, f.sheet.GetNavigationControl());
        EXPECT_EQ(c.slanted, tabs.IsStyleCode4() != FALSE);
        EXPECT_EQ(CZUDPPropertySheet::kTabId, tabs.GetDlgCtrlID());
        EXPECT_EQ(TabLocationTop, tabs.GetTabLocation());
        EXPECT_FALSE(f.sheet.GetTabControl()->IsWindowVisible());
        ASSERT_EQ(3, tabs.GetTabCount());
        CString label;
        tabs.GetTabLabelText(2, label);
        EXPECT_STREQ("Display", label);
        EXPECT_FALSE(tabs.IsTabDetachable(0));
        // The page the sheet started on is the active tab, shown in the tab
        // window's page area.
        EXPECT_EQ(1, tabs.GetActiveTabIndex());
        auto pageInArea = [&](int page) {
            CRect area, rectPage;
            tabs.GetWndArea(area);
            tabs.ClientToScreen(&area);
            f.pages[size_t(page)]->GetWindowRect(&rectPage);
            EXPECT_EQ(area, rectPage) << "page " << page;
            EXPECT_TRUE(f.pages[size_t(page)]->IsWindowVisible()) << "page " << page;
        };
        pageInArea(1);

        // A click on a tab activates its page; a page chosen by code
        // activates its tab.
        CRect rectTab;
        tabs.GetTabRectAt(2, rectTab);
        tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rectTab.CenterPoint().x, rectTab.CenterPoint().y));
        tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rectTab.CenterPoint().x, rectTab.CenterPoint().y));
        EXPECT_EQ(2, f.sheet.GetActiveIndex());
        pageInArea(2);
        EXPECT_TRUE(f.sheet.SetActivePage(0));
        EXPECT_EQ(0, tabs.GetActiveTabIndex());
        pageInArea(0);
        // A page that refuses to be left keeps its tab.
        f.pages[0]->m_allowLeave = FALSE;
        EXPECT_FALSE(tabs.ActivateTab(1));
        EXPECT_EQ(0, tabs.GetActiveTabIndex());
        EXPECT_EQ(0, f.sheet.GetActiveIndex());
        f.pages[0]->m_allowLeave = TRUE;
    }
}

// The wizard's buttons as the themed button makes them: owner-drawn.
class COwnerDrawnWizard : public CZUDPPropertySheet {
public:
    COwnerDrawnWizard() : CZUDPPropertySheet("Wizard") {}
    BOOL OnInitDialog() override
    {
        BOOL bResult = CZUDPPropertySheet::OnInitDialog();
        for (UINT id : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH}) {
            HWND hButton = ::GetDlgItem(m_hWnd, (int)id);
            if (hButton != nullptr)
                ::SetWindowLongPtrA(hButton, GWL_STYLE, (::GetWindowLongPtrA(hButton, GWL_STYLE) & ~0xF) | BS_OWNERDRAW);
        }
        RememberOwnerDrawnButtons();
        return bResult;
    }
};

TEST_F(PropertySheetLookTest, WizardButtonsStayOwnerDrawnAfterTheSheetChangesThem)
{
    CTestPage first("Step 1");
    CTestPage second("Step 2");
    COwnerDrawnWizard wizard;
    wizard.SetLook(CZUDPPropertySheet::PropSheetLook_Wizard);
    wizard.AddPage(&first);
    wizard.AddPage(&second);
    wizard.SetVisualManagerLook(TRUE);
    ASSERT_TRUE(wizard.Create());
    EXPECT_EQ(nullptr, wizard.GetNavigationControl());

    wizard.SetWizardButtons(PSWIZB_NEXT);   // posted, as the sheet's own call is
    trovtest::PumpPending();
    for (UINT id : {ID_WIZBACK, ID_WIZNEXT}) {
        SCOPED_TRACE(id);
        HWND hButton = ::GetDlgItem(wizard.m_hWnd, (int)id);
        ASSERT_NE(nullptr, hButton);
        EXPECT_EQ((LONG_PTR)BS_OWNERDRAW, ::GetWindowLongPtrA(hButton, GWL_STYLE) & 0xF);
    }
    wizard.DestroyWindow();
}

// A library sheet that destroys its own window at the end of its
// initialisation and deletes itself at the window's end; its memory goes
// back to the system then, so a read or write of it afterwards faults.
class CSelfDestroyingSheet : public CZUDPPropertySheet, public trovtest::ReleasedOnDelete {
public:
    CSelfDestroyingSheet() : CZUDPPropertySheet("Options") { ++s_live; }
    ~CSelfDestroyingSheet() override { --s_live; }
    static inline int s_live = 0;
    static inline HWND s_hWndMade = nullptr;
    BOOL OnInitDialog() override
    {
        s_hWndMade = m_hWnd;
        CZUDPPropertySheet::OnInitDialog();
        DestroyWindow();
        return TRUE;
    }
    void PostNcDestroy() override { delete this; }
};

// In every look, the wizard's among them: Create answers FALSE, the window
// is gone, and nothing of the deleted sheet is touched after.
TEST_F(PropertySheetLookTest, ASheetThatDestroysItselfDuringItsCreationIsNotTouchedAfter)
{
    for (int look : {CZUDPPropertySheet::PropSheetLook_Tabs, CZUDPPropertySheet::PropSheetLook_Tree,
                     CZUDPPropertySheet::PropSheetLook_Wizard}) {
        SCOPED_TRACE(look);
        CTestPage first("General");
        CTestPage second("Network");
        auto* pSheet = new CSelfDestroyingSheet;
        pSheet->SetLook(look, 120);
        pSheet->AddPage(&first);
        pSheet->AddPage(&second);
        pSheet->SetVisualManagerLook(TRUE);
        CSelfDestroyingSheet::s_hWndMade = nullptr;
        EXPECT_FALSE(pSheet->Create());
        ASSERT_NE(nullptr, CSelfDestroyingSheet::s_hWndMade) << "the initialisation ran";
        EXPECT_FALSE(::IsWindow(CSelfDestroyingSheet::s_hWndMade));
        EXPECT_EQ(0, CSelfDestroyingSheet::s_live) << "the sheet deleted itself with its window";
    }
    trovtest::PumpPending();
}

// Where a library sheet that deletes itself lives: the ordinary heap, where
// a read of it after its delete still finds the freed block (filled with a
// pattern by the tests' heap, so that a call of one of its virtual
// operations faults), or memory that goes back to the system, where any
// read faults.
struct OrdinaryHeap {};

int g_liveLibrarySheets = 0;
// The sheet window a page destroyed.
HWND g_hWndEndedSheet = nullptr;
// Whether the sheet's initialisation ended with its window still there.
bool g_initEndedWithItsWindow = false;

template <class Memory>
class CSheetDeletedWithItsWindow : public CZUDPPropertySheet, public Memory {
public:
    CSheetDeletedWithItsWindow() : CZUDPPropertySheet("Options") { ++g_liveLibrarySheets; }
    ~CSheetDeletedWithItsWindow() override { --g_liveLibrarySheets; }
    BOOL OnInitDialog() override
    {
        HWND hWnd = m_hWnd;
        const BOOL bResult = CZUDPPropertySheet::OnInitDialog();
        g_initEndedWithItsWindow = ::IsWindow(hWnd) != FALSE;
        return bResult;
    }
    void PostNcDestroy() override { delete this; }
};

// The thread's top-level windows.
int CountThreadWindows()
{
    int count = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND, LPARAM lParam) -> BOOL {
            ++*reinterpret_cast<int*>(lParam);
            return TRUE;
        },
        (LPARAM)&count);
    return count;
}

// A library sheet in a look (the visual-manager look on or off) that
// deletes itself at its window's end, whose page destroys it during its
// creation: in the first page's initialisation, or in the second's, on
// which the sheet starts.
template <class Memory>
void CreateASheetThatItsPageDestroys(int look, BOOL visualManagerLook, bool startOnSecond)
{
    CTestPage first("General");
    CTestPage second("Network");
    auto* pSheet = new CSheetDeletedWithItsWindow<Memory>;
    pSheet->SetLook(look, 120);
    pSheet->AddPage(&first);
    pSheet->AddPage(&second);
    pSheet->SetVisualManagerLook(visualManagerLook);
    if (startOnSecond)
        pSheet->m_psh.nStartPage = 1;
    (startOnSecond ? second : first).m_onInit = [](CTestPage& page) {
        g_hWndEndedSheet = ::GetParent(page.m_hWnd);
        page.GetParentSheet()->DestroyWindow();
    };
    g_hWndEndedSheet = nullptr;
    g_initEndedWithItsWindow = false;
    EXPECT_FALSE(pSheet->Create());
    ASSERT_NE(nullptr, g_hWndEndedSheet) << "a page destroyed the sheet";
    EXPECT_TRUE(g_initEndedWithItsWindow) << "the sheet was set up to the end before it went";
    EXPECT_FALSE(::IsWindow(g_hWndEndedSheet));
    EXPECT_EQ(0, g_liveLibrarySheets) << "the sheet deleted itself with its window";
    EXPECT_EQ(nullptr, first.m_hWnd);
    EXPECT_EQ(nullptr, second.m_hWnd);
}

// The navigation looks, the standard tabs with and without the
// visual-manager look among them.
const struct SheetLook {
    int look;
    BOOL visualManagerLook;
} kSheetLooks[] = {
    {CZUDPPropertySheet::PropSheetLook_Tabs, FALSE},       {CZUDPPropertySheet::PropSheetLook_Tabs, TRUE},
    {CZUDPPropertySheet::PropSheetLook_OutlookBar, TRUE},  {CZUDPPropertySheet::PropSheetLook_Tree, TRUE},
    {CZUDPPropertySheet::PropSheetLook_OneNoteTabs, TRUE}, {CZUDPPropertySheet::PropSheetLook_List, TRUE},
    {CZUDPPropertySheet::PropSheetLook_Wizard, TRUE},
};

testing::Message NameOf(const SheetLook& l)
{
    return testing::Message() << "look " << l.look << (l.visualManagerLook ? " in the visual-manager look" : "");
}

// In every look, and with the first or the second page shown first: Create
// answers FALSE once the sheet's creation (its navigation control and
// layout among it) has returned, the sheet goes then, and nothing of it is
// touched after, in either kind of memory.
TEST_F(PropertySheetLookTest, ASheetThatItsPageDestroysDuringItsCreationGoesAfterTheCreation)
{
    for (const SheetLook& l : kSheetLooks) {
        for (bool startOnSecond : {false, true}) {
            SCOPED_TRACE(NameOf(l) << (startOnSecond ? ", the second page first" : ", the first page"));
            {
                SCOPED_TRACE("memory that goes back to the system");
                CreateASheetThatItsPageDestroys<trovtest::ReleasedOnDelete>(l.look, l.visualManagerLook, startOnSecond);
            }
            {
                SCOPED_TRACE("the ordinary heap");
                CreateASheetThatItsPageDestroys<OrdinaryHeap>(l.look, l.visualManagerLook, startOnSecond);
            }
        }
    }
    trovtest::PumpPending();
}

// What stays of a round of work: the thread's windows, the program's heap
// blocks and the process heap's.
struct LeftOver {
    int windows = 0;
    long blocks = 0;
    long processBlocks = 0;
};

LeftOver Measure()
{
    trovtest::PumpPending();
    AfxDeleteTempMaps();
    return {CountThreadWindows(), trovtest::LiveBlocks().blocks, trovtest::ProcessHeapBlocks()};
}

// The growth over rounds of work, after as many rounds first: the process
// heap keeps the blocks freed last busy for a while under Wine's heap
// checks, and caches fill on the first rounds.
template <class Work>
LeftOver LeftOverBy(Work work, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        work();
    const LeftOver before = Measure();
    for (int round = 0; round < rounds; ++round)
        work();
    const LeftOver after = Measure();
    return {after.windows - before.windows, after.blocks - before.blocks, after.processBlocks - before.processBlocks};
}

// Sheet after sheet that its page destroys during its creation leaves no
// window and no block of the program's heap, and of the process heap no
// more than a sheet of the same look made and destroyed as usual (the
// system's wizard keeps two blocks of each).
TEST_F(PropertySheetLookTest, SheetsThatTheirPageDestroysDuringTheirCreationLeaveNothing)
{
    constexpr int kRounds = 10;
    for (const SheetLook& l : kSheetLooks) {
        SCOPED_TRACE(NameOf(l));
        const LeftOver cut = LeftOverBy(
            [&] { CreateASheetThatItsPageDestroys<OrdinaryHeap>(l.look, l.visualManagerLook, false); }, kRounds);
        const LeftOver usual = LeftOverBy(
            [&] {
                CTestPage first("General");
                CTestPage second("Network");
                CZUDPPropertySheet sheet("Options");
                sheet.SetLook(l.look, 120);
                sheet.AddPage(&first);
                sheet.AddPage(&second);
                sheet.SetVisualManagerLook(l.visualManagerLook);
                EXPECT_TRUE(sheet.Create());
                sheet.DestroyWindow();
            },
            kRounds);
        EXPECT_EQ(0, cut.windows);
        EXPECT_EQ(0, cut.blocks);
        EXPECT_EQ(usual.processBlocks, cut.processBlocks);
        EXPECT_EQ(0, usual.blocks);
    }
}

// How the user chooses a sheet's page in its navigation.
enum class Choice { ClickInTheFrameworksLoop, ClickInAPlainLoop, CtrlPageDown };

const char* NameOf(Choice choice)
{
    switch (choice) {
    case Choice::ClickInTheFrameworksLoop:
        return "a click, through the framework's loop";
    case Choice::ClickInAPlainLoop:
        return "a click, through a loop that only dispatches";
    case Choice::CtrlPageDown:
        return "Ctrl+Page Down in the tabs, through the framework's loop";
    }
    return "";
}

// A library sheet that deletes itself, in memory that faults after delete,
// whose second page destroys it from its initialisation when the user
// chooses that page in the sheet's navigation (a click on its tree item,
// tab or list item, or Ctrl+Page Down in its tabs): the sheet goes once
// the sheet's message that showed the page has returned, and nothing of it,
// its navigation control among it, is touched after.  The click comes
// through the framework's loop (pre-translation, the sheet's dialog-message
// step) or through a loop that only dispatches (a message box's, the
// system's dialogs'), where the sheet's only message on the way is the one
// that shows the page.
TEST_F(PropertySheetLookTest, ASheetThatAPageChosenInItsNavigationDestroysGoesAfterwards)
{
    // A loop that takes and dispatches, with no pre-translation.
    const auto dispatchUntil = [](const std::function<bool()>& done) {
        const DWORD dwStart = ::GetTickCount();
        while (!done() && ::GetTickCount() - dwStart < trovtest::kEventBoundMs) {
            MSG msg;
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            } else {
                ::Sleep(1);
            }
        }
        return done();
    };
    for (int look : {CZUDPPropertySheet::PropSheetLook_Tabs, CZUDPPropertySheet::PropSheetLook_Tree,
                     CZUDPPropertySheet::PropSheetLook_OneNoteTabs, CZUDPPropertySheet::PropSheetLook_List}) {
        const bool bTabs = look == CZUDPPropertySheet::PropSheetLook_Tabs ||
                           look == CZUDPPropertySheet::PropSheetLook_OneNoteTabs;
        for (Choice choice : {Choice::ClickInTheFrameworksLoop, Choice::ClickInAPlainLoop, Choice::CtrlPageDown}) {
            if (choice == Choice::CtrlPageDown && !bTabs)
                continue;
            const bool bFrameworkLoop = choice != Choice::ClickInAPlainLoop;
            SCOPED_TRACE(testing::Message() << "look " << look << ", " << NameOf(choice));
            const int windowsBefore = CountThreadWindows();
            CTestPage first("General");
            CTestPage second("Network");
            auto* pSheet = new CSheetDeletedWithItsWindow<trovtest::ReleasedOnDelete>;
            pSheet->SetLook(look, 120);
            pSheet->AddPage(&first);
            pSheet->AddPage(&second);
            pSheet->SetVisualManagerLook(TRUE);
            ASSERT_TRUE(pSheet->Create());
            HWND hSheet = pSheet->m_hWnd;
            second.m_onInit = [](CTestPage& page) {
                g_hWndEndedSheet = ::GetParent(page.m_hWnd);
                page.GetParentSheet()->DestroyWindow();
            };
            g_hWndEndedSheet = nullptr;
            CRect rectItem;
            HWND hNavigation = pSheet->GetNavigationControl()->GetSafeHwnd();
            ASSERT_NE(nullptr, hNavigation);
            if (look == CZUDPPropertySheet::PropSheetLook_Tree)
                pSheet->GetNavigationTree().GetItemRect(second.m_hTreeNode, &rectItem, TRUE);
            else if (look == CZUDPPropertySheet::PropSheetLook_List)
                pSheet->GetNavigationList().GetItemRect(1, &rectItem);
            else
                pSheet->GetNavigationTab().GetTabRectAt(1, rectItem);
            ASSERT_FALSE(rectItem.IsRectEmpty());
            const auto gone = [&] { return !::IsWindow(hSheet); };
            if (choice == Choice::CtrlPageDown) {
                trovtest::HeldKey ctrl(VK_CONTROL);
                trovtest::PostKeyPress(hNavigation, VK_NEXT);
                EXPECT_TRUE(trovtest::PumpUntil(gone)) << "the sheet went";
            } else {
                trovtest::PostClickAt(hNavigation, rectItem.CenterPoint());
                EXPECT_TRUE(bFrameworkLoop ? trovtest::PumpUntil(gone) : dispatchUntil(gone)) << "the sheet went";
            }
            EXPECT_EQ(hSheet, g_hWndEndedSheet) << "the page destroyed the sheet";
            EXPECT_EQ(0, g_liveLibrarySheets) << "the sheet deleted itself with its window";
            EXPECT_EQ(nullptr, first.m_hWnd);
            EXPECT_EQ(nullptr, second.m_hWnd);
            trovtest::PumpPending();
            EXPECT_EQ(windowsBefore, CountThreadWindows());
        }
    }
}

// A modal library sheet that a page of a modeless library sheet opened
// (the user clicked the page's check box), whose own page asks the outer
// sheet's end through its object, in the Apply of the user's click on OK
// or in its first page's initialisation: the outer sheet ends once the
// modal sheet's work has returned, and the modal sheet with it, in each
// look; nothing of either is touched after it went (the outer sheet
// deletes itself, in memory that faults after delete).
TEST_F(PropertySheetLookTest, AModalSheetWhoseOuterSheetItsPageEndsGoesWithItAfterItsWork)
{
    for (int look : {CZUDPPropertySheet::PropSheetLook_Tabs, CZUDPPropertySheet::PropSheetLook_OutlookBar,
                     CZUDPPropertySheet::PropSheetLook_Tree, CZUDPPropertySheet::PropSheetLook_OneNoteTabs,
                     CZUDPPropertySheet::PropSheetLook_List}) {
        for (bool bInApply : {true, false}) {
            SCOPED_TRACE(testing::Message() << "look " << look
                                            << (bInApply ? ", in the Apply of OK" : ", in the first page's initialisation"));
            const int windowsBefore = CountThreadWindows();
            CTestPage outerPage("General");
            auto* pOuter = new CSheetDeletedWithItsWindow<trovtest::ReleasedOnDelete>;
            pOuter->SetLook(look, 120);
            pOuter->AddPage(&outerPage);
            pOuter->SetVisualManagerLook(TRUE);
            ASSERT_TRUE(pOuter->Create());
            const HWND hOuter = pOuter->m_hWnd;

            bool bReturned = false;
            INT_PTR nResult = 0;
            HWND hInner = nullptr;
            outerPage.m_onOption = [&](CTestPage& opener) {
                CTestPage innerPage("Inner");
                const auto endTheOuterSheet = [&](CTestPage& page) {
                    hInner = ::GetParent(page.m_hWnd);
                    pOuter->DestroyWindow();
                };
                if (bInApply) {
                    innerPage.m_onApply = endTheOuterSheet;
                    innerPage.m_onInit = [](CTestPage& page) {
                        trovtest::PostClick(::GetDlgItem(::GetParent(page.m_hWnd), IDOK));
                    };
                } else {
                    innerPage.m_onInit = endTheOuterSheet;
                }
                CZUDPPropertySheet inner("Inner", &opener);
                inner.SetLook(look, 120);
                inner.AddPage(&innerPage);
                inner.SetVisualManagerLook(TRUE);
                nResult = inner.DoModal();
                bReturned = true;
            };
            // The modal sheet's loop runs inside the pump: a sheet that stays
            // up ends at the bound by the thread's quit.
            trovtest::CLoopBound bound(trovtest::CLoopBound::Quit());
            trovtest::PostClick(::GetDlgItem(outerPage.m_hWnd, CTestPage::kOption));
            EXPECT_TRUE(trovtest::PumpUntil([&] { return bReturned; })) << "the modal sheet returned";
            EXPECT_FALSE(bound.Reached()) << "the modal sheet stayed up until the test's bound ended its loop";
            EXPECT_NE(nullptr, hInner) << "the page asked for the outer sheet's end";
            EXPECT_FALSE(::IsWindow(hInner)) << "the modal sheet went with the outer sheet";
            EXPECT_FALSE(::IsWindow(hOuter)) << "the outer sheet went";
            EXPECT_EQ(bInApply ? IDOK : -1, nResult);
            EXPECT_EQ(0, g_liveLibrarySheets) << "the outer sheet deleted itself with its window";
            trovtest::PumpPending();
            EXPECT_EQ(windowsBefore, CountThreadWindows());
        }
    }
}

// How a sheet's page changes: the user clicks its item in the navigation
// (a tab, a tree or list item, a pane button; the wizard's Next or Back),
// types Ctrl+Tab or Ctrl+Page Down, or the program chooses the page
// (SetActivePage from the handler of a click on a page's check box).
enum class PageChange { ClickOnTheItem, CtrlTab, CtrlPageDown, ChosenByTheProgram };

const char* NameOf(PageChange change)
{
    switch (change) {
    case PageChange::ClickOnTheItem:
        return "a click on the page's item";
    case PageChange::CtrlTab:
        return "Ctrl+Tab";
    case PageChange::CtrlPageDown:
        return "Ctrl+Page Down";
    case PageChange::ChosenByTheProgram:
        return "SetActivePage from a click's handler";
    }
    return "";
}

// The window and the point in it (client coordinates) where the user
// clicks to go from page `from` to page `to`.
struct ClickTarget {
    HWND hWnd = nullptr;
    CPoint point;
};

ClickTarget WhereToClick(SheetFixture& f, int look, BOOL visualManagerLook, int from, int to)
{
    ClickTarget target;
    CRect rect;
    switch (look) {
    case CZUDPPropertySheet::PropSheetLook_Tree:
        target.hWnd = f.sheet.GetNavigationTree().m_hWnd;
        f.sheet.GetNavigationTree().GetItemRect(f.pages[size_t(to)]->m_hTreeNode, &rect, TRUE);
        break;
    case CZUDPPropertySheet::PropSheetLook_List:
        target.hWnd = f.sheet.GetNavigationList().m_hWnd;
        f.sheet.GetNavigationList().GetItemRect(to, &rect);
        break;
    case CZUDPPropertySheet::PropSheetLook_OutlookBar:
        if (CZUDPToolbarButton* pButton = f.sheet.GetNavigationPane().GetButtonAt(to)) {
            target.hWnd = f.sheet.GetNavigationPane().m_hWnd;
            rect = pButton->Rect();
        }
        break;
    case CZUDPPropertySheet::PropSheetLook_Wizard:
        target.hWnd = ::GetDlgItem(f.sheet.m_hWnd, to > from ? ID_WIZNEXT : ID_WIZBACK);
        ::GetClientRect(target.hWnd, &rect);
        break;
    default:
        if (look == CZUDPPropertySheet::PropSheetLook_Tabs && !visualManagerLook) {
            target.hWnd = f.sheet.GetTabControl()->m_hWnd;
            f.sheet.GetTabControl()->GetItemRect(to, &rect);
        } else {
            target.hWnd = f.sheet.GetNavigationTab().m_hWnd;
            f.sheet.GetNavigationTab().GetTabRectAt(to, rect);
        }
        break;
    }
    target.point = rect.CenterPoint();
    return target;
}

// A posted left click, the cursor over the point as a mouse puts it there.
void ClickAt(HWND hWnd, CPoint point)
{
    CPoint screen = point;
    ::ClientToScreen(hWnd, &screen);
    controltest::CursorAt cursor(screen);
    ::SetCursorPos(screen.x, screen.y);
    ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    trovtest::PostClickAt(hWnd, point);
    trovtest::PumpPending();
}

// In every look, whichever way the page changes, the page made active
// hears OnSetActive once and the page left OnKillActive once (the sheet's
// navigation follows the change without asking the sheet to make the page
// active again), and the navigation shows the new page.  Each sheet goes
// from its first page to the second, the third and back to the first (the
// wizard back to the second, by Back).
TEST_F(PropertySheetLookTest, EachPageChangeActivatesTheNewPageOnceInEveryLook)
{
    for (const SheetLook& l : kSheetLooks) {
        for (PageChange change : {PageChange::ClickOnTheItem, PageChange::CtrlTab, PageChange::CtrlPageDown,
                                  PageChange::ChosenByTheProgram}) {
            const bool bWizard = l.look == CZUDPPropertySheet::PropSheetLook_Wizard;
            if (bWizard && (change == PageChange::CtrlTab || change == PageChange::CtrlPageDown))
                continue;   // a wizard goes on by its buttons
            SCOPED_TRACE(NameOf(l) << ", " << NameOf(change));
            SheetFixture f(l.look, l.visualManagerLook);
            ASSERT_TRUE(f.sheet.Create());
            f.sheet.ShowWindow(SW_SHOW);
            trovtest::PumpPending();
            ASSERT_EQ(0, f.sheet.GetActiveIndex());
            ASSERT_EQ(1, f.pages[0]->m_setActive) << "the first page was made active once as the sheet came up";
            for (const auto& page : f.pages)
                page->m_killActive = page->m_setActive = 0;

            int from = 0;
            for (int to : {1, 2, bWizard ? 1 : 0}) {
                SCOPED_TRACE(testing::Message() << "from page " << from << " to page " << to);
                CTestPage& left = *f.pages[size_t(from)];
                switch (change) {
                case PageChange::ClickOnTheItem: {
                    const ClickTarget target = WhereToClick(f, l.look, l.visualManagerLook, from, to);
                    ASSERT_NE(nullptr, target.hWnd);
                    ClickAt(target.hWnd, target.point);
                    break;
                }
                case PageChange::CtrlTab:
                case PageChange::CtrlPageDown: {
                    HWND hFocus = ::GetFocus();
                    if (hFocus == nullptr || (hFocus != f.sheet.m_hWnd && !::IsChild(f.sheet.m_hWnd, hFocus)))
                        hFocus = ::GetDlgItem(left.m_hWnd, CTestPage::kOption);
                    trovtest::HeldKey ctrl(VK_CONTROL);
                    trovtest::PostKeyPress(hFocus, change == PageChange::CtrlTab ? VK_TAB : VK_NEXT);
                    trovtest::PumpPending();
                    break;
                }
                case PageChange::ChosenByTheProgram: {
                    left.m_onOption = [&f, to](CTestPage&) { f.sheet.SetActivePage(to); };
                    const HWND hOption = ::GetDlgItem(left.m_hWnd, CTestPage::kOption);
                    CRect rect;
                    ::GetClientRect(hOption, &rect);
                    ClickAt(hOption, rect.CenterPoint());
                    break;
                }
                }
                EXPECT_TRUE(trovtest::PumpUntil([&] { return f.sheet.GetActiveIndex() == to; }))
                    << "the page did not change";
                trovtest::PumpPending();
                for (size_t i = 0; i < f.pages.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << "page " << i);
                    EXPECT_EQ(int(i) == to ? 1 : 0, f.pages[i]->m_setActive) << "OnSetActive";
                    EXPECT_EQ(int(i) == from ? 1 : 0, f.pages[i]->m_killActive) << "OnKillActive";
                }
                switch (l.look) {
                case CZUDPPropertySheet::PropSheetLook_Tree:
                    EXPECT_EQ(f.pages[size_t(to)]->m_hTreeNode, f.sheet.GetNavigationTree().GetSelectedItem());
                    break;
                case CZUDPPropertySheet::PropSheetLook_List:
                    EXPECT_EQ(to, f.sheet.GetNavigationList().GetCurSel());
                    break;
                case CZUDPPropertySheet::PropSheetLook_OneNoteTabs:
                    EXPECT_EQ(to, f.sheet.GetNavigationTab().GetActiveTabIndex());
                    break;
                case CZUDPPropertySheet::PropSheetLook_Tabs:
                    if (l.visualManagerLook) {
                        EXPECT_EQ(to, f.sheet.GetNavigationTab().GetActiveTabIndex());
                    }
                    break;
                default:
                    break;
                }
                for (const auto& page : f.pages)
                    page->m_killActive = page->m_setActive = 0;
                from = to;
            }
        }
    }
}

// How many items the navigation shows (pane buttons, tree items, list
// rows, tabs).
int NavigationItems(SheetFixture& f, int look, BOOL visualManagerLook)
{
    switch (look) {
    case CZUDPPropertySheet::PropSheetLook_OutlookBar:
        return f.sheet.GetNavigationPane().GetCount();
    case CZUDPPropertySheet::PropSheetLook_Tree:
        return int(f.sheet.GetNavigationTree().GetCount());
    case CZUDPPropertySheet::PropSheetLook_List:
        return f.sheet.GetNavigationList().GetCount();
    case CZUDPPropertySheet::PropSheetLook_Tabs:
        if (!visualManagerLook)
            return f.sheet.GetTabControl() != nullptr ? f.sheet.GetTabControl()->GetItemCount() : 0;
        return f.sheet.GetNavigationTab().GetTabCount();
    default:
        return f.sheet.GetNavigationTab().GetTabCount();
    }
}

// A program keeps one sheet object and opens it whenever its command runs:
// three times modally (its loop ended by a click on Cancel), then three
// times modeless (made, then destroyed).  Each time, in every navigation
// look, the navigation shows one item a page, and a click of the user's
// mouse on each page's item, through the program's loop, shows that page.
// The mouse comes to each item before it presses there, as a user's does:
// the tooltip of the item clicked before, shown meanwhile below the mouse
// (a loaded machine runs the steps slower than the tooltip's delay), may
// cover the next item, and goes as the mouse moves onto it.
TEST_F(PropertySheetLookTest, EachOpeningOfOneSheetShowsOneItemAPageAndEachShowsItsPage)
{
    CWnd program;
    ASSERT_TRUE(program.CreateEx(0, AfxRegisterWndClass(0), "program", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    controltest::CursorAt cursor(CPoint(-1000, -1000));
    for (const SheetLook& l : kSheetLooks) {
        if (l.look == CZUDPPropertySheet::PropSheetLook_Wizard)
            continue;   // a wizard has no navigation
        SCOPED_TRACE(NameOf(l));
        SheetFixture f(l.look, l.visualManagerLook);
        trovtest::CScriptedApp app;
        trovtest::CStepTable step;
        // The mouse brought to a client point of a window; then, in the
        // step after, clicked there (each message goes to the window then
        // under the point).
        auto bringMouseTo = [&cursor](HWND hWnd, CPoint point) {
            cursor.point = point;
            ::ClientToScreen(hWnd, &cursor.point);
            trovtest::PostMouseMove(hWnd, point);
        };
        auto clickAt = [](HWND hWnd, CPoint point) {
            trovtest::PostPress(hWnd, point);
            trovtest::PostRelease(hWnd, point);
        };
        bool bModalReturned = false;
        for (int opening = 1; opening <= 6; ++opening) {
            const bool bModal = opening <= 3;
            const std::string when = (bModal ? "modal opening " : "modeless opening ") + std::to_string(opening);
            if (bModal) {
                step(when + ": the sheet runs modally", [&] {
                    bModalReturned = false;
                    app.RunModal([&] { f.sheet.DoModal(); });
                    bModalReturned = true;
                });
            } else {
                step(when + ": the sheet is made", [&] {
                    app.Check(f.sheet.Create() != FALSE, "the sheet was not made");
                    f.sheet.ShowWindow(SW_SHOW);
                });
            }
            step(when + ": the navigation shows one item a page", [&, l] {
                const int items = NavigationItems(f, l.look, l.visualManagerLook);
                app.Check(items == 3, "it shows " + std::to_string(items) + " items for the sheet's 3 pages");
                app.Check(f.sheet.GetActiveIndex() == 0, "the sheet opened on page " +
                                                             std::to_string(f.sheet.GetActiveIndex()));
            });
            int from = 0;
            for (int to : {1, 2, 0}) {
                step(when + ": the mouse brought over the item of page " + std::to_string(to), [&, l, from, to] {
                    const ClickTarget target = WhereToClick(f, l.look, l.visualManagerLook, from, to);
                    app.Check(target.hWnd != nullptr, "the navigation has no item of the page");
                    if (target.hWnd != nullptr)
                        bringMouseTo(target.hWnd, target.point);
                });
                step(when + ": the item of page " + std::to_string(to) + " clicked", [&, l, from, to] {
                    const ClickTarget target = WhereToClick(f, l.look, l.visualManagerLook, from, to);
                    if (target.hWnd != nullptr)
                        clickAt(target.hWnd, target.point);
                });
                step(when + ": page " + std::to_string(to) + " shown", [&, to] {
                    app.Check(f.sheet.GetActiveIndex() == to,
                              "the sheet shows page " + std::to_string(f.sheet.GetActiveIndex()));
                    const HWND hPage = f.pages[size_t(to)]->m_hWnd;
                    app.Check(hPage != nullptr && ::IsWindowVisible(hPage), "the page's window is not shown");
                });
                from = to;
            }
            if (bModal) {
                auto cancelCentre = [&f] {
                    CRect rect;
                    ::GetClientRect(::GetDlgItem(f.sheet.m_hWnd, IDCANCEL), &rect);
                    return rect.CenterPoint();
                };
                step(when + ": the mouse brought over Cancel", [&, cancelCentre] {
                    bringMouseTo(::GetDlgItem(f.sheet.m_hWnd, IDCANCEL), cancelCentre());
                });
                step(when + ": Cancel clicked", [&, cancelCentre] {
                    clickAt(::GetDlgItem(f.sheet.m_hWnd, IDCANCEL), cancelCentre());
                    app.NextWhen("the end of the sheet's loop", [&] { return bModalReturned; });
                });
            } else {
                step(when + ": the sheet is destroyed", [&] { f.sheet.DestroyWindow(); });
            }
        }
        const std::vector<std::string> failures = app.RunTable(&program, step.Rows());
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    }
    program.DestroyWindow();
    trovtest::PumpPending();
}

// A program takes a page out of its open sheet (RemovePage), then puts
// one in again (AddPage), twice: in every navigation look the navigation
// shows one item a page, in the pages' order, and a click of the user's
// mouse on each item shows that item's page.
TEST_F(PropertySheetLookTest, APageTakenOutOfAnOpenSheetLeavesItsNavigationAndEachItemShowsItsPage)
{
    for (const SheetLook& l : kSheetLooks) {
        if (l.look == CZUDPPropertySheet::PropSheetLook_Wizard)
            continue;   // a wizard has no navigation
        SCOPED_TRACE(NameOf(l));
        SheetFixture f(l.look, l.visualManagerLook);
        ASSERT_TRUE(f.sheet.Create());
        f.sheet.ShowWindow(SW_SHOW);
        trovtest::PumpPending();
        // The item of the page shown at a place of the navigation.
        auto itemAt = [&f, &l](int iItem) {
            ClickTarget target;
            if (l.look == CZUDPPropertySheet::PropSheetLook_Tree) {
                CTreeCtrl& tree = f.sheet.GetNavigationTree();
                HTREEITEM hItem = tree.GetRootItem();
                for (int i = 0; hItem != nullptr && i < iItem; ++i)
                    hItem = tree.GetNextSiblingItem(hItem);
                CRect rect;
                if (hItem != nullptr && tree.GetItemRect(hItem, &rect, TRUE)) {
                    target.hWnd = tree.m_hWnd;
                    target.point = rect.CenterPoint();
                }
                return target;
            }
            // The other looks name the place of the item, whatever page
            // it stands for.
            return WhereToClick(f, l.look, l.visualManagerLook, iItem + 1, iItem);
        };
        const CTestPage* const pGeneral = f.pages[0].get();
        const CTestPage* const pNetwork = f.pages[1].get();
        auto nameOf = [&](const CPropertyPage* pPage) {
            return pPage == pGeneral ? "General" : pPage == pNetwork ? "Network" : pPage != nullptr ? "Display" : "none";
        };
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            CTestPage* pTaken = f.pages[1].get();
            f.sheet.RemovePage(pTaken);
            trovtest::PumpPending();
            ASSERT_EQ(2, f.sheet.GetPageCount());
            EXPECT_EQ(2, NavigationItems(f, l.look, l.visualManagerLook)) << nameOf(pTaken) << " taken out";
            for (int iItem : {1, 0, 1}) {
                const ClickTarget target = itemAt(iItem);
                ASSERT_NE(nullptr, target.hWnd) << "the navigation has no item " << iItem;
                ClickAt(target.hWnd, target.point);
                trovtest::PumpPending();
                CPropertyPage* pShown = f.sheet.GetActivePage();
                CPropertyPage* pExpected = f.pages[iItem == 0 ? 0 : 2].get();
                EXPECT_STREQ(nameOf(pExpected), nameOf(pShown)) << "the page item " << iItem << " shows";
                EXPECT_TRUE(pExpected->m_hWnd != nullptr && ::IsWindowVisible(pExpected->m_hWnd))
                    << "item " << iItem << ": its page's window is not shown";
            }
            // The page taken out comes back, last.
            f.sheet.AddPage(pTaken);
            trovtest::PumpPending();
            EXPECT_EQ(3, NavigationItems(f, l.look, l.visualManagerLook)) << nameOf(pTaken) << " put back";
            std::swap(f.pages[1], f.pages[2]);   // the fixture's pages in the sheet's order again
        }
    }
}

// Page icons of 32 by 32 pixels, the system's, in the order given.
HIMAGELIST PageIcons(std::initializer_list<LPCSTR> icons)
{
    HIMAGELIST hIcons = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, int(icons.size()), 0);
    for (LPCSTR icon : icons)
        ImageList_AddIcon(hIcons, ::LoadIcon(nullptr, icon));
    return hIcons;
}

// A program keeps one sheet in the Outlook-bar look with an icon a page
// and opens it whenever its Options command runs.  The pane's images live
// in the strip every Outlook page of the process shares, which never
// shrinks: the first opening adds the sheet's three icons, and the later
// ones show the same images without adding them again.  Icons the program
// changes between two openings are added once; a strip emptied meanwhile
// (a program that rebuilds every page) gets them again.
TEST_F(PropertySheetLookTest, AnOutlookSheetOpenedAgainShowsItsIconsWithoutAddingThemToTheSharedStripAgain)
{
    CWnd program;
    ASSERT_TRUE(program.CreateEx(0, AfxRegisterWndClass(0), "program", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    controltest::CursorAt cursor(CPoint(-1000, -1000));
    SheetFixture f(CZUDPPropertySheet::PropSheetLook_OutlookBar);
    const HIMAGELIST hFirstIcons = PageIcons({IDI_INFORMATION, IDI_WARNING, IDI_QUESTION});
    const HIMAGELIST hOtherIcons = PageIcons({IDI_ERROR, IDI_APPLICATION, IDI_INFORMATION});
    f.sheet.SetIconsList(hFirstIcons);
    CZUDPToolBarImages& strip = CZUDPOutlookBarPane::SharedImages();

    struct Opening {
        const char* what;
        std::function<void()> before;  // what the program does before it opens the sheet
    };
    const Opening openings[] = {
        {"the first opening", [] {}},
        {"the second opening", [] {}},
        {"the third opening", [] {}},
        {"an opening after the program changed the icons", [&] { f.sheet.SetIconsList(hOtherIcons); }},
        {"an opening after the strip was emptied", [] { CZUDPOutlookBarPane::ResetSharedImages(); }},
    };
    // Before each opening, what the strip holds and the images the three
    // buttons are to show.
    int nStripBefore = 0;
    std::vector<int> expected;
    std::vector<int> firstImages;

    trovtest::CScriptedApp app;
    trovtest::CStepTable step;
    bool bModalReturned = false;
    for (size_t i = 0; i < std::size(openings); ++i) {
        const std::string when = openings[i].what;
        step(when + ": the Options command runs", [&, i] {
            openings[i].before();
            nStripBefore = strip.GetCount();
            bModalReturned = false;
            app.RunModal([&] { f.sheet.DoModal(); });
            bModalReturned = true;
        });
        step(when + ": one button a page, each with its icon's image", [&, i] {
            CZUDPPropSheetPane& pane = f.sheet.GetNavigationPane();
            app.Check(pane.GetCount() == 3, "the pane shows " + std::to_string(pane.GetCount()) + " buttons");
            std::vector<int> images;
            for (int b = 0; b < pane.GetCount(); ++b)
                images.push_back(pane.GetButtonAt(b)->imageIndex);
            const bool bRepeated = i == 1 || i == 2;
            if (i == 0)
                firstImages = images;
            // The first opening, and one after a change, adds the three
            // icons at the strip's end; a repeated one adds nothing.
            const int nAdded = bRepeated ? 0 : 3;
            expected = bRepeated ? firstImages : std::vector<int>{nStripBefore, nStripBefore + 1, nStripBefore + 2};
            app.Check(strip.GetCount() == nStripBefore + nAdded,
                      "the shared strip held " + std::to_string(nStripBefore) + " images before the opening and " +
                          std::to_string(strip.GetCount()) + " after it, where it should hold " +
                          std::to_string(nStripBefore + nAdded));
            std::string shown;
            for (int image : images)
                shown += " " + std::to_string(image);
            std::string wanted;
            for (int image : expected)
                wanted += " " + std::to_string(image);
            app.Check(images == expected, "the buttons show the images" + shown + ", not" + wanted);
        });
        step(when + ": Cancel clicked", [&] {
            const HWND hCancel = ::GetDlgItem(f.sheet.m_hWnd, IDCANCEL);
            CRect rect;
            ::GetClientRect(hCancel, &rect);
            cursor.point = rect.CenterPoint();
            ::ClientToScreen(hCancel, &cursor.point);
            trovtest::PostPress(hCancel, rect.CenterPoint());
            trovtest::PostRelease(hCancel, rect.CenterPoint());
            app.NextWhen("the end of the sheet's loop", [&] { return bModalReturned; });
        });
    }
    const std::vector<std::string> failures = app.RunTable(&program, step.Rows());
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    ImageList_Destroy(hFirstIcons);
    ImageList_Destroy(hOtherIcons);
    program.DestroyWindow();
    trovtest::PumpPending();
}

} // namespace
