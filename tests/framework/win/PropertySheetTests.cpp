// Property sheets and pages: pages attached when the sheet makes them, the
// sheet's notifications as the pages' virtual calls, modal, modeless and
// child sheets, pages added before and after creation.
#include "framework/win/PropertySheet.h"
#include "framework/win/Controls.h"
#include "framework/win/HandlerFailure.h"
#include "tests/common/DialogTemplateWin.h"
#include "tests/common/HandlerFailuresWin.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/ReleasedOnDeleteWin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <memory>

using trovtest::DialogTemplate;
using trovtest::InitFrameworkForTests;
using trovtest::PumpUntil;

namespace {

// A page from a template in memory that counts the sheet's notifications.
class CCountingPage : public CPropertyPage {
public:
    explicit CCountingPage(const char* title) : m_template(WS_CHILD | WS_CAPTION | DS_CONTROL, 160, 80, title)
    {
        m_template.AddControl("Edit", "", WS_BORDER | WS_TABSTOP, 10, 10, 80, 12, 2001);
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = m_template.Get();
    }
    int m_init = 0;
    int m_setActive = 0;
    int m_killActive = 0;
    int m_apply = 0;
    BOOL m_allowLeave = TRUE;
    std::function<void(CCountingPage&)> m_onFirstActive;
    // Runs at the end of the page's initialisation.
    std::function<void(CCountingPage&)> m_onInit;

    BOOL OnInitDialog() override
    {
        ++m_init;
        const BOOL bResult = CPropertyPage::OnInitDialog();
        if (m_onInit)
            m_onInit(*this);
        return bResult;
    }
    BOOL OnSetActive() override
    {
        if (++m_setActive == 1 && m_onFirstActive)
            m_onFirstActive(*this);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        ++m_killActive;
        return m_allowLeave && CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        ++m_apply;
        if (m_onApply)
            m_onApply(*this);
        return CPropertyPage::OnApply();
    }
    // Runs when the page applies its changes, or when the wizard finishes.
    std::function<void(CCountingPage&)> m_onApply;
    std::function<void(CCountingPage&)> m_onFinish;
    BOOL OnWizardFinish() override
    {
        if (m_onFinish)
            m_onFinish(*this);
        return CPropertyPage::OnWizardFinish();
    }

private:
    DialogTemplate m_template;
};

TEST(PropertySheetTest, AModalSheetEndsWithTheButtonAndAppliesItsPages)
{
    InitFrameworkForTests();
    CCountingPage first("First");
    CCountingPage second("Second");
    EXPECT_EQ(sizeof(PROPSHEETPAGEA), first.m_psp.dwSize);
    first.m_onFirstActive = [](CCountingPage& page) { page.GetParent()->PostMessage(PSM_PRESSBUTTON, PSBTN_OK); };
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(1, first.m_init);
    EXPECT_EQ(0, second.m_init);   // never shown, never made
    EXPECT_EQ(1, first.m_apply);
    EXPECT_EQ(nullptr, sheet.m_hWnd);

    CCountingPage only("Only");
    only.m_onFirstActive = [](CCountingPage& page) { page.GetParent()->PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL); };
    CPropertySheet cancelled("Sheet");
    cancelled.AddPage(&only);
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
    EXPECT_EQ(0, only.m_apply);
}

TEST(PropertySheetTest, PagesFollowActivationAndARefusingPageKeepsTheFocus)
{
    InitFrameworkForTests();
    CCountingPage first("First");
    CCountingPage second("Second");
    CPropertySheet sheet("Sheet", nullptr, 1);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    EXPECT_EQ(1, sheet.GetActiveIndex());   // before creation: the start page
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(1, sheet.GetActiveIndex());
    EXPECT_EQ(&second, sheet.GetActivePage());
    EXPECT_EQ(&second, CWnd::FromHandlePermanent(second.m_hWnd));   // attached when made
    ASSERT_NE(nullptr, sheet.GetTabControl());
    EXPECT_EQ(2, sheet.GetTabControl()->GetItemCount());

    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(0, sheet.GetActiveIndex());
    EXPECT_EQ(1, second.m_killActive);
    EXPECT_EQ(1, first.m_setActive);

    first.m_allowLeave = FALSE;
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(0, sheet.GetActiveIndex());

    // A page added after creation gets its tab and can be shown.
    first.m_allowLeave = TRUE;
    CCountingPage third("Third");
    sheet.AddPage(&third);
    EXPECT_EQ(3, sheet.GetPageCount());
    EXPECT_EQ(3, sheet.GetTabControl()->GetItemCount());
    EXPECT_STREQ("Third", sheet.GetTabControl()->GetItemText(2));
    EXPECT_TRUE(sheet.SetActivePage(&third));
    EXPECT_EQ(2, sheet.GetActiveIndex());
    EXPECT_EQ(1, third.m_init);
    sheet.DestroyWindow();
}

TEST(PropertySheetTest, AChildSheetLiesInsideItsDialog)
{
    InitFrameworkForTests();
    DialogTemplate host(WS_POPUP | WS_CAPTION, 260, 180, "Host");
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(host.Get()));
    CCountingPage page("Embedded");
    CPropertySheet sheet;
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(&dialog, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT));
    EXPECT_EQ(dialog.m_hWnd, ::GetParent(sheet.m_hWnd));
    EXPECT_TRUE(sheet.GetStyle() & WS_CHILD);
    EXPECT_FALSE(sheet.GetStyle() & WS_CAPTION);
    EXPECT_TRUE(sheet.GetExStyle() & WS_EX_CONTROLPARENT);
    EXPECT_EQ(1, page.m_init);
    sheet.DestroyWindow();
    dialog.DestroyWindow();
}

// The sheet window of the last failing initialisation.
HWND g_hWndFailingSheet = nullptr;

class CFailingInitPage : public CCountingPage {
public:
    CFailingInitPage() : CCountingPage("Failing") {}
    BOOL OnInitDialog() override
    {
        g_hWndFailingSheet = ::GetParent(m_hWnd);
        CCountingPage::OnInitDialog();
        AfxThrowNotSupportedException();
    }
};

class CFailingInitSheet : public CPropertySheet {
public:
    CFailingInitSheet() : CPropertySheet("Sheet") {}
    BOOL OnInitDialog() override
    {
        g_hWndFailingSheet = m_hWnd;
        CPropertySheet::OnInitDialog();
        AfxThrowNotSupportedException();
    }
};

// A page's and a sheet's initialisation fail where the system's dialog
// code runs them: the exception stops there and is counted as the window's
// handler of WM_INITDIALOG, naming the page's or the sheet's class.  A
// sheet whose own initialisation or its first page's failed is not made,
// as one whose creation fails: the modeless Create answers FALSE, DoModal
// IDABORT, and the window is gone; so is a modeless wizard's.
TEST(PropertySheetTest, ASheetWhoseOrWhosePagesInitialisationFailsIsNotMade)
{
    InitFrameworkForTests();
    const struct {
        bool failingSheet;
        bool wizard;
        bool modal;
        const char* className;
    } cases[] = {
        {false, false, false, "CFailingInitPage"}, {true, false, false, "CFailingInitSheet"},
        {false, true, false, "CFailingInitPage"},  {true, true, false, "CFailingInitSheet"},
        {false, false, true, "CFailingInitPage"},  {true, true, true, "CFailingInitSheet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.className << (c.wizard ? ", wizard" : "")
                                        << (c.modal ? ", modal" : ", modeless"));
        CFailingInitPage failingPage;
        CCountingPage plainPage("Plain");
        CCountingPage secondPage("Second");
        CPropertySheet plainSheet("Sheet");
        CFailingInitSheet failingSheet;
        CPropertySheet& sheet = c.failingSheet ? failingSheet : plainSheet;
        CCountingPage& page = c.failingSheet ? plainPage : static_cast<CCountingPage&>(failingPage);
        sheet.AddPage(&page);
        sheet.AddPage(&secondPage);
        if (c.wizard)
            sheet.SetWizardMode();
        // A modal sheet that came up all the same would be cancelled, not
        // wait for ever.
        page.m_onFirstActive = [](CCountingPage& shown) {
            shown.GetParent()->PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
        };
        g_hWndFailingSheet = nullptr;
        {
            trovtest::ExpectHandlerFailures failures;
            if (c.modal)
                EXPECT_EQ(IDABORT, sheet.DoModal());
            else
                EXPECT_FALSE(sheet.Create());
            EXPECT_EQ(1, failures.Count());
        }
        const AFX_HANDLER_FAILURE failure = AfxGetLastWndProcException();
        EXPECT_EQ(UINT(WM_INITDIALOG), failure.nMsg);
        EXPECT_FALSE(failure.bCallback);
        EXPECT_NE(nullptr, std::strstr(failure.szClass, c.className)) << failure.szClass;
        EXPECT_NE(nullptr, std::strstr(failure.szWhat, "CNotSupportedException")) << failure.szWhat;
        EXPECT_EQ(1, page.m_init);
        EXPECT_EQ(0, secondPage.m_init);
        ASSERT_NE(nullptr, g_hWndFailingSheet) << "the initialisation ran";
        EXPECT_FALSE(::IsWindow(g_hWndFailingSheet));
        EXPECT_EQ(nullptr, sheet.m_hWnd);
        EXPECT_EQ(nullptr, page.m_hWnd);
    }
    trovtest::PumpPending();
}

// A modeless sheet that deletes itself at its window's end, whose memory
// goes back to the system then: a read of it after its failed creation
// faults.
class CSelfDeletingSheet : public CPropertySheet, public trovtest::ReleasedOnDelete {
public:
    // How its initialisation ends: as usual, with an exception, or with the
    // sheet destroying its own window.
    enum Init { Succeeds, Throws, DestroysItsWindow };
    explicit CSelfDeletingSheet(Init init) : CPropertySheet("Sheet"), m_init(init) { ++s_live; }
    ~CSelfDeletingSheet() override { --s_live; }
    static inline int s_live = 0;
    BOOL OnInitDialog() override
    {
        g_hWndFailingSheet = m_hWnd;
        CPropertySheet::OnInitDialog();
        if (m_init == Throws)
            AfxThrowNotSupportedException();
        if (m_init == DestroysItsWindow)
            DestroyWindow();   // the object is gone when this returns
        return TRUE;
    }
    void PostNcDestroy() override { delete this; }

private:
    Init m_init;
};

// A modeless sheet that deletes itself when its window ends, whose own or
// first page's initialisation fails: Create answers FALSE, the window is
// gone, the object deleted itself and nothing touched it after.
TEST(PropertySheetTest, ASheetThatDeletesItselfGoesWhenItsInitialisationFails)
{
    InitFrameworkForTests();
    for (bool failingSheet : {true, false}) {
        SCOPED_TRACE(failingSheet ? "the sheet's initialisation fails" : "its page's initialisation fails");
        CFailingInitPage failingPage;
        CCountingPage plainPage("Plain");
        auto* pSheet = new CSelfDeletingSheet(failingSheet ? CSelfDeletingSheet::Throws : CSelfDeletingSheet::Succeeds);
        pSheet->AddPage(failingSheet ? static_cast<CPropertyPage*>(&plainPage) : &failingPage);
        g_hWndFailingSheet = nullptr;
        {
            trovtest::ExpectHandlerFailures failures;
            EXPECT_FALSE(pSheet->Create());
            EXPECT_EQ(1, failures.Count());
        }
        ASSERT_NE(nullptr, g_hWndFailingSheet) << "the initialisation ran";
        EXPECT_FALSE(::IsWindow(g_hWndFailingSheet));
        EXPECT_EQ(0, CSelfDeletingSheet::s_live) << "the sheet deleted itself with its window";
    }
    trovtest::PumpPending();
}

// A modeless sheet or wizard whose initialisation destroys its window, and
// which deletes itself at its window's end: Create answers FALSE, and
// nothing of the object is read or written after its window went (its
// memory goes back to the system with it).
TEST(PropertySheetTest, ASheetThatDestroysItselfDuringItsCreationIsNotTouchedAfter)
{
    InitFrameworkForTests();
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "a wizard" : "a sheet");
        CCountingPage page("Page");
        auto* pSheet = new CSelfDeletingSheet(CSelfDeletingSheet::DestroysItsWindow);
        pSheet->AddPage(&page);
        if (wizard)
            pSheet->SetWizardMode();
        g_hWndFailingSheet = nullptr;
        EXPECT_FALSE(pSheet->Create());
        ASSERT_NE(nullptr, g_hWndFailingSheet) << "the initialisation ran";
        EXPECT_FALSE(::IsWindow(g_hWndFailingSheet));
        EXPECT_EQ(0, CSelfDeletingSheet::s_live) << "the sheet deleted itself with its window";
        EXPECT_EQ(nullptr, page.m_hWnd);
    }
    trovtest::PumpPending();
}

// Where a sheet that deletes itself lives: the ordinary heap, where a read
// of it after its delete still finds the freed block (filled with a pattern
// by the tests' heap), or memory that goes back to the system, where any
// read faults.
struct OrdinaryHeap {};

int g_liveSheetsEndedByAPage = 0;
// The sheet window a page destroyed.
HWND g_hWndEndedSheet = nullptr;

// A sheet that deletes itself at its window's end.
template <class Memory>
class CSheetEndedByAPage : public CPropertySheet, public Memory {
public:
    CSheetEndedByAPage() : CPropertySheet("Sheet") { ++g_liveSheetsEndedByAPage; }
    ~CSheetEndedByAPage() override { --g_liveSheetsEndedByAPage; }
    void PostNcDestroy() override { delete this; }
};

// Where a page destroys its sheet while the sheet is being created: in the
// first page's initialisation; in the second page's, the sheet starting on
// it; in the second page's, which the first page shows when it becomes
// active; or as the first page becomes active.
enum class PageCut { FirstPageInit, StartPageInit, SecondPageShownByFirst, FirstPageActivation };

const char* NameOf(PageCut cut)
{
    switch (cut) {
    case PageCut::FirstPageInit:
        return "the first page's initialisation";
    case PageCut::StartPageInit:
        return "the start page's initialisation, the second";
    case PageCut::SecondPageShownByFirst:
        return "the initialisation of the second page, which the first shows";
    case PageCut::FirstPageActivation:
        return "the first page's activation";
    }
    return "";
}

void DestroyTheSheetOf(CCountingPage& page)
{
    g_hWndEndedSheet = ::GetParent(page.m_hWnd);
    page.GetParentSheet()->DestroyWindow();
}

// Makes the pages of a sheet destroy it during its creation as the cut says.
void CutTheCreationShort(PageCut cut, CPropertySheet& sheet, CCountingPage& first, CCountingPage& second)
{
    switch (cut) {
    case PageCut::FirstPageInit:
        first.m_onInit = &DestroyTheSheetOf;
        break;
    case PageCut::StartPageInit:
        sheet.m_psh.nStartPage = 1;
        second.m_onInit = &DestroyTheSheetOf;
        break;
    case PageCut::SecondPageShownByFirst:
        first.m_onFirstActive = [](CCountingPage& page) { page.GetParentSheet()->SetActivePage(1); };
        second.m_onInit = &DestroyTheSheetOf;
        break;
    case PageCut::FirstPageActivation:
        first.m_onFirstActive = &DestroyTheSheetOf;
        break;
    }
}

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

template <class Memory>
void ExpectTheSheetGoesAfterItsCreation(PageCut cut, bool wizard)
{
    const int windowsBefore = CountThreadWindows();
    CCountingPage first("First");
    CCountingPage second("Second");
    auto* pSheet = new CSheetEndedByAPage<Memory>;
    pSheet->AddPage(&first);
    pSheet->AddPage(&second);
    if (wizard)
        pSheet->SetWizardMode();
    CutTheCreationShort(cut, *pSheet, first, second);
    g_hWndEndedSheet = nullptr;
    EXPECT_FALSE(pSheet->Create());
    ASSERT_NE(nullptr, g_hWndEndedSheet) << "a page destroyed the sheet";
    EXPECT_FALSE(::IsWindow(g_hWndEndedSheet));
    EXPECT_EQ(0, g_liveSheetsEndedByAPage) << "the sheet deleted itself with its window";
    EXPECT_EQ(nullptr, first.m_hWnd);
    EXPECT_EQ(nullptr, second.m_hWnd);
    trovtest::PumpPending();
    EXPECT_EQ(windowsBefore, CountThreadWindows());
}

// A modeless sheet or wizard that deletes itself at its window's end, and
// that a page destroys while the sheet is being created: the sheet ends
// once its creation has returned, Create answers FALSE, and nothing of the
// sheet is touched after it went, in either kind of memory.
TEST(PropertySheetTest, ASheetThatItsPageDestroysDuringItsCreationGoesAfterTheCreation)
{
    InitFrameworkForTests();
    for (PageCut cut : {PageCut::FirstPageInit, PageCut::StartPageInit, PageCut::SecondPageShownByFirst,
                        PageCut::FirstPageActivation}) {
        for (bool wizard : {false, true}) {
            SCOPED_TRACE(testing::Message() << NameOf(cut) << (wizard ? ", a wizard" : ", a sheet"));
            {
                SCOPED_TRACE("memory that goes back to the system");
                ExpectTheSheetGoesAfterItsCreation<trovtest::ReleasedOnDelete>(cut, wizard);
            }
            {
                SCOPED_TRACE("the ordinary heap");
                ExpectTheSheetGoesAfterItsCreation<OrdinaryHeap>(cut, wizard);
            }
        }
    }
}

// How a page ends a modal sheet from its initialisation.
enum class PageEnd { DestroysTheSheet, EndsTheDialog, PressesCancel };

// The end the bound gives the modal sheet of the test, so that a sheet that
// stays up fails the test instead of holding it: Cancel pressed on the
// sheet, and behind it the thread's quit, for a loop that runs on without
// its sheet's window or takes no press.
HWND g_hWndModalSheet = nullptr;

void CancelTheModalSheet()
{
    if (::IsWindow(g_hWndModalSheet))
        ::PostMessageA(g_hWndModalSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    trovtest::CLoopBound::Quit()();
}

// A modal sheet or wizard whose first page ends it during the page's
// initialisation, which runs inside the sheet's creation: DoModal returns
// at once with the sheet's answer (-1 for a sheet destroyed, as for one
// that could not be made; Cancel's for one ended or cancelled), the window
// is gone, and a sheet that deletes itself at its window's end is not
// touched after it (its memory goes back to the system).
TEST(PropertySheetTest, AModalSheetThatItsPageEndsDuringItsInitialisationReturnsAtOnce)
{
    InitFrameworkForTests();
    const struct {
        PageEnd end;
        INT_PTR expected;
        const char* name;
    } ends[] = {
        {PageEnd::DestroysTheSheet, -1, "the page destroys the sheet"},
        {PageEnd::EndsTheDialog, IDCANCEL, "the page ends the sheet's dialog"},
        {PageEnd::PressesCancel, IDCANCEL, "the page presses Cancel"},
    };
    for (const auto& e : ends) {
        for (bool wizard : {false, true}) {
            for (bool selfDeleting : {false, true}) {
                SCOPED_TRACE(testing::Message() << e.name << (wizard ? ", a wizard" : ", a sheet")
                                                << (selfDeleting ? ", deleting itself" : ", on the stack"));
                const int windowsBefore = CountThreadWindows();
                CCountingPage first("First");
                CCountingPage second("Second");
                CPropertySheet stackSheet("Sheet");
                CPropertySheet* pSheet =
                    selfDeleting ? new CSheetEndedByAPage<trovtest::ReleasedOnDelete> : &stackSheet;
                pSheet->AddPage(&first);
                pSheet->AddPage(&second);
                if (wizard)
                    pSheet->SetWizardMode();
                static PageEnd s_end;
                s_end = e.end;
                first.m_onInit = [](CCountingPage& page) {
                    g_hWndModalSheet = ::GetParent(page.m_hWnd);
                    CPropertySheet* pParent = page.GetParentSheet();
                    switch (s_end) {
                    case PageEnd::DestroysTheSheet:
                        pParent->DestroyWindow();
                        break;
                    case PageEnd::EndsTheDialog:
                        pParent->EndDialog(IDCANCEL);
                        break;
                    case PageEnd::PressesCancel:
                        pParent->PressButton(PSBTN_CANCEL);
                        break;
                    }
                };
                g_hWndModalSheet = nullptr;
                {
                    trovtest::CLoopBound bound(&CancelTheModalSheet);
                    EXPECT_EQ(e.expected, pSheet->DoModal());
                    EXPECT_FALSE(bound.Reached()) << "the sheet, or its loop, stayed up";
                }
                ASSERT_NE(nullptr, g_hWndModalSheet) << "the page's initialisation ran";
                EXPECT_FALSE(::IsWindow(g_hWndModalSheet));
                EXPECT_EQ(0, g_liveSheetsEndedByAPage);
                EXPECT_EQ(nullptr, stackSheet.m_hWnd);
                EXPECT_EQ(nullptr, first.m_hWnd);
                EXPECT_EQ(0, second.m_init);
                trovtest::PumpPending();
                EXPECT_EQ(windowsBefore, CountThreadWindows());
            }
        }
    }
}

// Buttons a page presses during its initialisation are pressed once the
// sheet's creation has returned, all of them, in order: a wizard's first
// page that presses Next and then Cancel shows the second page, then ends.
TEST(PropertySheetTest, ButtonsPressedDuringTheCreationArePressedAfterItInOrder)
{
    InitFrameworkForTests();
    CCountingPage first("First");
    CCountingPage second("Second");
    CPropertySheet sheet("Wizard");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.SetWizardMode();
    first.m_onInit = [](CCountingPage& page) {
        g_hWndModalSheet = ::GetParent(page.m_hWnd);
        page.GetParentSheet()->PressButton(PSBTN_NEXT);
        page.GetParentSheet()->PressButton(PSBTN_CANCEL);
    };
    g_hWndModalSheet = nullptr;
    {
        trovtest::CLoopBound bound(&CancelTheModalSheet);
        EXPECT_EQ(IDCANCEL, sheet.DoModal());
        EXPECT_FALSE(bound.Reached()) << "the sheet stayed up";
    }
    EXPECT_EQ(1, second.m_init) << "Next, pressed first, did not show the second page";
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}

// What ends a sheet that is up, through one of the sheet's messages inside
// which the system's sheet code runs a page's code: the user's click on the
// second tab, whose page's initialisation destroys the sheet; code that
// shows the second page, the same; the user's click on OK, whose page's
// Apply destroys the sheet; the user's click on a wizard's Finish, whose
// page's finish destroys it.
enum class LaterEnd { SecondTabClicked, SecondPageShownByCode, OkClicked, FinishClicked, CtrlPageDown };

const char* NameOf(LaterEnd end)
{
    switch (end) {
    case LaterEnd::SecondTabClicked:
        return "a click on the second tab, whose page's initialisation destroys the sheet";
    case LaterEnd::SecondPageShownByCode:
        return "the second page shown by code, whose initialisation destroys the sheet";
    case LaterEnd::OkClicked:
        return "a click on OK, whose page's Apply destroys the sheet";
    case LaterEnd::FinishClicked:
        return "a click on the wizard's Finish, whose page's finish destroys the sheet";
    case LaterEnd::CtrlPageDown:
        return "Ctrl+Page Down in the first page, whose next page's initialisation destroys the sheet";
    }
    return "";
}

// Sets the end up on a sheet made now, and does what starts it.
void EndTheSheetLater(LaterEnd end, CPropertySheet& sheet, CCountingPage& first, CCountingPage& second)
{
    HWND hSheet = sheet.m_hWnd;
    switch (end) {
    case LaterEnd::SecondTabClicked: {
        second.m_onInit = &DestroyTheSheetOf;
        CTabCtrl* pTab = sheet.GetTabControl();
        ASSERT_NE(nullptr, pTab);
        CRect rectTab;
        ASSERT_TRUE(pTab->GetItemRect(1, &rectTab));
        trovtest::PostClickAt(pTab->m_hWnd, rectTab.CenterPoint());
        break;
    }
    case LaterEnd::SecondPageShownByCode:
        second.m_onInit = &DestroyTheSheetOf;
        sheet.SetActivePage(1);   // the sheet may be gone when this returns
        break;
    case LaterEnd::OkClicked:
        first.m_onApply = &DestroyTheSheetOf;
        trovtest::PostClick(::GetDlgItem(hSheet, IDOK));
        break;
    case LaterEnd::CtrlPageDown:
        // The system's sheet changes pages on this key itself, inside the
        // framework's dialog-message step.
        second.m_onInit = &DestroyTheSheetOf;
        trovtest::PostKeyPress(::GetDlgItem(first.m_hWnd, 2001), VK_NEXT);
        break;
    case LaterEnd::FinishClicked:
        first.m_onFinish = &DestroyTheSheetOf;
        ::SendMessageA(hSheet, PSM_SETWIZBUTTONS, 0, PSWIZB_FINISH);
        trovtest::PostClick(::GetDlgItem(hSheet, ID_WIZFINISH));
        break;
    }
}

template <class Sheet>
void ExpectTheSheetGoesAfterItsMessage(LaterEnd end, Sheet* pSheet, CPropertySheet* pStackSheet)
{
    const int windowsBefore = CountThreadWindows();
    CCountingPage first("First");
    CCountingPage second("Second");
    pSheet->AddPage(&first);
    if (end != LaterEnd::FinishClicked)
        pSheet->AddPage(&second);
    else
        pSheet->SetWizardMode();
    ASSERT_TRUE(pSheet->Create());
    HWND hSheet = pSheet->m_hWnd;
    g_hWndEndedSheet = nullptr;
    {
        std::optional<trovtest::HeldKey> ctrl;
        if (end == LaterEnd::CtrlPageDown)
            ctrl.emplace(BYTE(VK_CONTROL));
        EndTheSheetLater(end, *pSheet, first, second);
        EXPECT_TRUE(trovtest::PumpUntil([&] { return !::IsWindow(hSheet); })) << "the sheet went";
    }
    EXPECT_EQ(hSheet, g_hWndEndedSheet) << "a page destroyed the sheet";
    EXPECT_EQ(0, g_liveSheetsEndedByAPage) << "a sheet that deletes itself deleted itself with its window";
    if (pStackSheet != nullptr) {
        EXPECT_EQ(nullptr, pStackSheet->m_hWnd);
    }
    EXPECT_EQ(nullptr, first.m_hWnd);
    EXPECT_EQ(nullptr, second.m_hWnd);
    trovtest::PumpPending();
    EXPECT_EQ(windowsBefore, CountThreadWindows());
}

// A modeless sheet that is up, which a page destroys from inside one of the
// sheet's messages (the system's sheet code goes on with the sheet after
// the page's code returns): the sheet goes when that message has returned,
// and nothing of it is touched after, neither by the system's code nor by
// the framework, for a sheet on the stack and one that deletes itself in
// memory that faults after delete.
TEST(PropertySheetTest, ASheetThatItsPageDestroysInsideASheetMessageGoesAfterTheMessage)
{
    InitFrameworkForTests();
    for (LaterEnd end : {LaterEnd::SecondTabClicked, LaterEnd::SecondPageShownByCode, LaterEnd::OkClicked,
                         LaterEnd::FinishClicked, LaterEnd::CtrlPageDown}) {
        SCOPED_TRACE(NameOf(end));
        {
            SCOPED_TRACE("a sheet that deletes itself");
            ExpectTheSheetGoesAfterItsMessage(end, new CSheetEndedByAPage<trovtest::ReleasedOnDelete>, nullptr);
        }
        {
            SCOPED_TRACE("a sheet on the stack");
            CPropertySheet sheet("Sheet");
            ExpectTheSheetGoesAfterItsMessage(end, &sheet, &sheet);
        }
    }
}

// A page whose own button closes its sheet and makes it again from the same
// object, as a program does to show the sheet anew.
class CRemakingPage : public CCountingPage {
public:
    using CCountingPage::CCountingPage;
    enum { kRemakeButton = 2002 };
    HWND m_hWndButton = nullptr;
    int m_remakes = 0;
    BOOL m_bRemade = FALSE;

    BOOL OnInitDialog() override
    {
        const BOOL bResult = CCountingPage::OnInitDialog();
        m_hWndButton = ::CreateWindowExA(0, "BUTTON", "Again", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 30, 60, 16,
                                         m_hWnd, (HMENU)kRemakeButton, nullptr, nullptr);
        return bResult;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kRemakeButton && HIWORD(wParam) == BN_CLICKED) {
            CPropertySheet* pSheet = GetParentSheet();
            ++m_remakes;
            pSheet->DestroyWindow();
            m_bRemade = pSheet->Create();
            return TRUE;
        }
        return CCountingPage::OnCommand(wParam, lParam);
    }
};

// A destroy asked inside the sheet's own messages waits for them (above);
// one asked by a page's own control, which the user clicked, is carried out
// at the call, so that the program can make the sheet again at once.
TEST(PropertySheetTest, APagesButtonThatClosesTheSheetAndMakesItAgainShowsTheNewSheet)
{
    InitFrameworkForTests();
    const int windowsBefore = CountThreadWindows();
    {
        CRemakingPage page("Page");
        CPropertySheet sheet("Sheet");
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
        const HWND hOld = sheet.m_hWnd;
        ASSERT_NE(nullptr, page.m_hWndButton);
        trovtest::PostClick(page.m_hWndButton);
        EXPECT_TRUE(trovtest::PumpUntil([&] { return page.m_remakes > 0; })) << "the click reached the page";
        trovtest::PumpPending();
        EXPECT_TRUE(page.m_bRemade) << "Create answered FALSE right after DestroyWindow";
        EXPECT_FALSE(::IsWindow(hOld)) << "the old sheet stayed";
        EXPECT_TRUE(::IsWindow(sheet.m_hWnd) && sheet.m_hWnd != hOld) << "no new sheet is up";
        EXPECT_EQ(2, page.m_init) << "the page was made again in the new sheet";
        sheet.DestroyWindow();
    }
    trovtest::PumpPending();
    EXPECT_EQ(windowsBefore, CountThreadWindows());
}

// A window that opens a modal sheet when the user clicks its button: a page
// of a modeless sheet, or a plain window of the program.
enum : WORD { kOpenButton = 2003 };

HWND MakeOpenButton(CWnd& parent)
{
    return ::CreateWindowExA(0, "BUTTON", "Open", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 30, 60, 16,
                             parent.m_hWnd, (HMENU)kOpenButton, nullptr, nullptr);
}

class COpeningPage : public CCountingPage {
public:
    using CCountingPage::CCountingPage;
    HWND m_hWndButton = nullptr;
    std::function<void(CWnd&)> m_open;

    BOOL OnInitDialog() override
    {
        const BOOL bResult = CCountingPage::OnInitDialog();
        m_hWndButton = MakeOpenButton(*this);
        return bResult;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kOpenButton && HIWORD(wParam) == BN_CLICKED && m_open) {
            m_open(*this);
            return TRUE;
        }
        return CCountingPage::OnCommand(wParam, lParam);
    }
};

int g_liveOpeningWindows = 0;

// A plain window of the program that deletes itself at its end, in memory
// that faults after delete.
class COpeningWindow : public CWnd, public trovtest::ReleasedOnDelete {
public:
    COpeningWindow() { ++g_liveOpeningWindows; }
    ~COpeningWindow() override { --g_liveOpeningWindows; }
    HWND m_hWndButton = nullptr;
    // The test's: the window is gone when it returns.
    std::function<void(CWnd&)>* m_pOpen = nullptr;

    BOOL Make()
    {
        if (!CreateEx(0, nullptr, "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 300, 200, nullptr, nullptr))
            return FALSE;
        m_hWndButton = MakeOpenButton(*this);
        return m_hWndButton != nullptr;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kOpenButton && HIWORD(wParam) == BN_CLICKED && m_pOpen != nullptr) {
            (*m_pOpen)(*this);
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
};

// The owner of a modal sheet whose end the sheet's page asks for while the
// system's sheet code works for the sheet: a modeless sheet (one of whose
// pages opened the modal sheet) or a plain window of the program, each
// deleting itself at its end; asked in the Apply of the user's click on
// the modal sheet's OK, or in the initialisation of its first page.
enum class Owner { AModelessSheet, APlainWindow };
enum class OwnerEndAsked { InApplyOfOk, InTheFirstPagesInit };

// The modal sheet's owner ends once the work of the modal sheet has
// returned, and the modal sheet with it; nothing of either sheet, nor of
// the owner, is touched after it went (the objects that delete themselves
// lie in memory that faults after delete).
TEST(PropertySheetTest, AModalSheetWhoseOwnersEndItsPageAsksForGoesWithItsOwnerAfterItsWork)
{
    InitFrameworkForTests();
    for (Owner owner : {Owner::AModelessSheet, Owner::APlainWindow}) {
        for (OwnerEndAsked asked : {OwnerEndAsked::InApplyOfOk, OwnerEndAsked::InTheFirstPagesInit}) {
            SCOPED_TRACE(testing::Message() << (owner == Owner::AModelessSheet ? "a modeless sheet" : "a plain window")
                                            << (asked == OwnerEndAsked::InApplyOfOk ? ", ended in the Apply of OK"
                                                                                    : ", ended in the first page's initialisation"));
            const int windowsBefore = CountThreadWindows();
            COpeningPage outerPage("Outer");
            CWnd* pOwner = nullptr;
            HWND hButton = nullptr;
            std::function<void(CWnd&)> open;
            if (owner == Owner::AModelessSheet) {
                auto* pOuter = new CSheetEndedByAPage<trovtest::ReleasedOnDelete>;
                pOuter->AddPage(&outerPage);
                ASSERT_TRUE(pOuter->Create());
                pOwner = pOuter;
                hButton = outerPage.m_hWndButton;
                outerPage.m_open = [&open](CWnd& opener) { open(opener); };
            } else {
                auto* pWindow = new COpeningWindow;
                pWindow->m_pOpen = &open;
                ASSERT_TRUE(pWindow->Make());
                pOwner = pWindow;
                hButton = pWindow->m_hWndButton;
            }
            const HWND hOwner = pOwner->m_hWnd;
            ASSERT_NE(nullptr, hButton);

            // The modal sheet, opened by the button's handler with the
            // button's window as its parent; the owner's end asked for
            // through its object.
            bool bReturned = false;
            INT_PTR nResult = 0;
            HWND hInner = nullptr;
            open = [&](CWnd& opener) {
                CCountingPage innerPage("Inner");
                const auto endTheOwner = [&](CCountingPage& page) {
                    hInner = ::GetParent(page.m_hWnd);
                    pOwner->DestroyWindow();
                };
                if (asked == OwnerEndAsked::InApplyOfOk) {
                    innerPage.m_onApply = endTheOwner;
                    innerPage.m_onFirstActive = [](CCountingPage& page) {
                        trovtest::PostClick(::GetDlgItem(::GetParent(page.m_hWnd), IDOK));
                    };
                } else {
                    innerPage.m_onInit = endTheOwner;
                }
                CPropertySheet inner("Inner", &opener);
                inner.AddPage(&innerPage);
                nResult = inner.DoModal();
                bReturned = true;
            };
            trovtest::PostClick(hButton);
            EXPECT_TRUE(PumpUntil([&] { return bReturned; })) << "the modal sheet returned";
            EXPECT_NE(nullptr, hInner) << "the page asked for the owner's end";
            EXPECT_FALSE(::IsWindow(hInner)) << "the modal sheet went with its owner";
            EXPECT_FALSE(::IsWindow(hOwner)) << "the owner went";
            EXPECT_EQ(asked == OwnerEndAsked::InApplyOfOk ? IDOK : -1, nResult);
            EXPECT_EQ(0, g_liveSheetsEndedByAPage);
            EXPECT_EQ(0, g_liveOpeningWindows);
            trovtest::PumpPending();
            EXPECT_EQ(windowsBefore, CountThreadWindows());
        }
    }
}

// The owner's end asked for from the modal sheet's Apply in the other ways
// a program has: its object deleted (after DestroyWindow, or alone, as a
// destructor ends the window), or its window ended through a temporary
// object.  The owner ends once the sheet's work has returned, and the
// sheet with it; nothing of them is touched after they went.
class CPlainOwner : public CWnd, public trovtest::ReleasedOnDelete {
public:
    BOOL Make()
    {
        return CreateEx(0, nullptr, "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 300, 200, nullptr, nullptr);
    }
};

TEST(PropertySheetTest, AModalSheetWhoseOwnerIsDeletedOrEndedThroughAnotherObjectGoesWithItAfterItsWork)
{
    InitFrameworkForTests();
    enum class Way { DestroyedThenDeleted, Deleted, ThroughATemporaryObject };
    for (Way way : {Way::DestroyedThenDeleted, Way::Deleted, Way::ThroughATemporaryObject}) {
        SCOPED_TRACE(way == Way::DestroyedThenDeleted ? "DestroyWindow, then delete"
                     : way == Way::Deleted             ? "delete alone"
                                                       : "DestroyWindow through a temporary object");
        const int windowsBefore = CountThreadWindows();
        CPlainOwner* pOwner = nullptr;
        HWND hOwner = nullptr;
        if (way == Way::ThroughATemporaryObject) {
            // A window of the program with no object of its own.
            hOwner = ::CreateWindowExA(0, "STATIC", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 300, 200,
                                       nullptr, nullptr, nullptr, nullptr);
        } else {
            pOwner = new CPlainOwner;
            ASSERT_TRUE(pOwner->Make());
            hOwner = pOwner->m_hWnd;
        }
        ASSERT_NE(nullptr, hOwner);
        HWND hInner = nullptr;
        CCountingPage innerPage("Inner");
        innerPage.m_onApply = [&](CCountingPage& page) {
            hInner = ::GetParent(page.m_hWnd);
            if (way == Way::ThroughATemporaryObject) {
                EXPECT_TRUE(CWnd::FromHandle(hOwner)->DestroyWindow());
                return;
            }
            if (way == Way::DestroyedThenDeleted)
                pOwner->DestroyWindow();
            delete pOwner;
            pOwner = nullptr;
        };
        innerPage.m_onFirstActive = [](CCountingPage& page) {
            trovtest::PostClick(::GetDlgItem(::GetParent(page.m_hWnd), IDOK));
        };
        INT_PTR nResult = 0;
        {
            CPropertySheet inner("Inner", CWnd::FromHandle(hOwner));
            inner.AddPage(&innerPage);
            nResult = inner.DoModal();
        }
        trovtest::PumpPending();
        EXPECT_EQ(IDOK, nResult);
        EXPECT_NE(nullptr, hInner) << "the page asked for the owner's end";
        EXPECT_FALSE(::IsWindow(hInner)) << "the modal sheet went with its owner";
        EXPECT_FALSE(::IsWindow(hOwner)) << "the owner went";
        if (::IsWindow(hOwner))
            ::DestroyWindow(hOwner);
        EXPECT_EQ(windowsBefore, CountThreadWindows());
    }
}

TEST(PropertySheetTest, TheTemplateStyleIsRewrittenInBothTemplateForms)
{
    const DWORD kOriginal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    struct Case {
        bool extended;
        DWORD style;
        DWORD expectedStyle;
        DWORD expectedExAdded;
    };
    const Case cases[] = {
        {false, WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT | DS_3DLOOK, WS_EX_CONTROLPARENT},
        {true, WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT | DS_3DLOOK, WS_EX_CONTROLPARENT},
        {false, WS_POPUP | WS_CAPTION, WS_POPUP | WS_CAPTION | DS_SETFONT | DS_3DLOOK, 0},
        {true, (DWORD)-1, kOriginal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extended);
        BYTE block[64] = {};
        DWORD* pStyle;
        DWORD* pExStyle;
        if (c.extended) {
            WORD head[2] = {1, 0xFFFF};
            std::memcpy(block, head, sizeof(head));
            pExStyle = reinterpret_cast<DWORD*>(block + 8);
            pStyle = reinterpret_cast<DWORD*>(block + 12);
        } else {
            pStyle = reinterpret_cast<DWORD*>(block);
            pExStyle = reinterpret_cast<DWORD*>(block + 4);
        }
        *pStyle = kOriginal;
        *pExStyle = WS_EX_DLGMODALFRAME;
        AfxSetSheetTemplateStyle(block, c.style, 0);
        EXPECT_EQ(c.expectedStyle, *pStyle);
        EXPECT_EQ(c.expectedExAdded, *pExStyle & WS_EX_CONTROLPARENT);
    }
}

} // namespace
