// The Outlook bar: which panes it takes as tabs and where a drop counts as
// one, its last page that never floats out alone, the wrapper pane that
// lives as long as its window, and the custom pages it keeps in the
// registry (byte for byte, under both key forms, behind the stored-state
// version, and from damaged values).
#include "tests/common/ui/DamagedState.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "tests/ui/ribbon/OutlookBarTestFixture.h"

#include "framework/Archive.h"
#include "framework/File.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using trovtest::kOutlookBarId;
using trovtest::kOutlookFirstPageId;
using trovtest::OutlookBarSite;
using trovtest::SavedBytes;

namespace {

const char kOutlookPagesValue[] = "ZUDPOutlookCustomPages";

// A workspace whose stored-state version the test sets.
class COutlookVersionWorkspace : public CZUDPWorkspace {
public:
    void SetStoredVersion(int nMajor, int nMinor)
    {
        m_iSavedVersionMajor = nMajor;
        m_iSavedVersionMinor = nMinor;
    }
};

struct OutlookStoredPage {
    int nId;
    const char* name;
};

// The value as the bar stores it: the page count, each page's id and name,
// the shown page button count.
SavedBytes OutlookPagesValue(int nCount, const std::vector<OutlookStoredPage>& pages, int nShown)
{
    CMemFile file(256);
    {
        CArchive ar(&file, CArchive::store);
        ar << nCount;
        for (const OutlookStoredPage& page : pages) {
            ar << page.nId;
            ar << CString(page.name);
        }
        ar << nShown;
        ar.Close();
    }
    const UINT nBytes = UINT(file.GetLength());
    std::unique_ptr<BYTE, decltype(&std::free)> bytes(file.Detach(), &std::free);
    return SavedBytes(bytes.get(), bytes.get() + nBytes);
}

class OutlookBarStateTest : public trovtest::RegistryTestKey {
protected:
    std::unique_ptr<OutlookBarSite> site;
    std::unique_ptr<COutlookVersionWorkspace> workspace;
    CString profile;

    void SetUp() override
    {
        RegistryTestKey::SetUp();
        profile = Path() + "\\";
        workspace = std::make_unique<COutlookVersionWorkspace>();
        workspace->SetStoredVersion(7, 1);  // 0x70100: the count is read
        Fresh();
    }
    void TearDown() override
    {
        site.reset();
        workspace.reset();
        RegistryTestKey::TearDown();
    }
    // A new bar with two pages of the application's own.
    void Fresh()
    {
        site.reset();
        site = std::make_unique<OutlookBarSite>();
        ASSERT_TRUE(site->Make(FALSE, 2));
    }
    CZUDPOutlookBar& Bar() { return site->Bar(); }
    void Plant(const char* sub, const SavedBytes& bytes) { WriteRaw(sub, kOutlookPagesValue, REG_BINARY, bytes); }
    static std::string BarKey() { return "ZUDPOutlookBar-" + std::to_string(kOutlookBarId); }
    std::vector<CString> Labels()
    {
        std::vector<CString> labels;
        for (int i = 0; i < site->Wnd().GetTabCount(); ++i) {
            CString str;
            site->Wnd().GetTabLabelText(i, str);
            labels.push_back(str);
        }
        return labels;
    }
};

} // namespace

// --- keys ----------------------------------------------------------------------

TEST_F(OutlookBarStateTest, IndexedKeysKeepIdAndIndexApart)
{
    struct Row {
        int nId;
        UINT uiIndex;
        BOOL bJoined;
        const char* key;
    } rows[] = {
        {66, (UINT)-1, FALSE, "ZUDPOutlookBar-66"},
        {-1, (UINT)-1, FALSE, "ZUDPOutlookBar-29184"},  // the control id
        {1, 0x23, FALSE, "sZUDPOutlookBar-1-23"},
        {12, 0x3, FALSE, "sZUDPOutlookBar-12-3"},
        {1, 0x23, TRUE, "sZUDPOutlookBar-123"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(profile + row.key,
                  CZUDPOutlookBar::FormatCustomPagesKey(profile, row.nId, row.uiIndex, kOutlookBarId, row.bJoined))
            << row.key;
}

TEST_F(OutlookBarStateTest, TwoIndexedBarsOfOnceCollidingKeysKeepTheirPages)
{
    Plant("sZUDPOutlookBar-1-23", OutlookPagesValue(1, {{0x7401, "First"}}, -1));
    Plant("sZUDPOutlookBar-12-3", OutlookPagesValue(1, {{0x7402, "Second"}}, -1));
    ASSERT_TRUE(Bar().LoadBarState(profile, 1, 0x23));
    EXPECT_EQ(CString("First"), Labels().back());
    Fresh();
    ASSERT_TRUE(Bar().LoadBarState(profile, 12, 0x3));
    EXPECT_EQ(CString("Second"), Labels().back());

    // The joined key of an older state is read while no new key exists.
    Fresh();
    Plant("sZUDPOutlookBar-45", OutlookPagesValue(1, {{0x7403, "Older"}}, -1));
    ASSERT_TRUE(Bar().LoadBarState(profile, 4, 0x5));
    EXPECT_EQ(CString("Older"), Labels().back());
    // Saving writes the new form.
    ASSERT_TRUE(Bar().SaveBarState(profile, 4, 0x5));
    EXPECT_FALSE(ReadRaw("sZUDPOutlookBar-4-5", kOutlookPagesValue).empty());
}

// --- round trip ------------------------------------------------------------------

TEST_F(OutlookBarStateTest, CustomPagesComeBackAndAreSavedByteForByte)
{
    const SavedBytes value = OutlookPagesValue(2, {{0x7401, "Inbox"}, {0x7402, "Archive"}}, 1);
    Plant(BarKey().c_str(), value);
    ASSERT_TRUE(Bar().LoadBarState(profile, -1, (UINT)-1));
    ASSERT_EQ(2, int(Bar().GetCustomPages().GetCount()));
    const std::vector<CString> expected = {"Page 1", "Page 2", "Inbox", "Archive"};
    EXPECT_EQ(expected, Labels());
    EXPECT_EQ(1, site->Wnd().GetShownButtonCount());
    // The pages are the bar's, with the stored ids, as detachable tabs.
    CWnd* pPage = Bar().GetTabPane(3, TRUE);
    ASSERT_NE(nullptr, pPage);
    EXPECT_EQ(0x7402, pPage->GetDlgCtrlID());
    EXPECT_TRUE(pPage->IsKindOf(RUNTIME_CLASS(CZUDPOutlookBarPane)));

    ::RegDeleteTreeA(HKEY_CURRENT_USER, Sub(BarKey().c_str()));
    ASSERT_TRUE(Bar().SaveBarState(profile, -1, (UINT)-1));
    EXPECT_EQ(value, ReadRaw(BarKey().c_str(), kOutlookPagesValue));

    // A bar without custom pages stores none and its count.
    Fresh();
    ASSERT_TRUE(Bar().SaveBarState(profile, -1, (UINT)-1));
    EXPECT_EQ(OutlookPagesValue(0, {}, -1), ReadRaw(BarKey().c_str(), kOutlookPagesValue));
}

// A custom page moved to another bar belongs to the bar that shows it: the
// bar it came from, deleted, leaves it alone, and the other bar lays it out
// and saves it.
TEST_F(OutlookBarStateTest, ACustomPageMovedToAnotherBarIsThatBarsToKeepAndSave)
{
    constexpr UINT kOtherBarId = kOutlookBarId + 1;
    const std::string otherKey = "ZUDPOutlookBar-" + std::to_string(kOtherBarId);
    Plant(otherKey.c_str(), OutlookPagesValue(1, {{0x7401, "Inbox"}}, -1));
    auto pOther = std::make_unique<CZUDPOutlookBar>();
    ASSERT_TRUE(pOther->CreateOutlookBar("Folders", &site->Frame(), CRect(300, 0, 500, 400), kOtherBarId,
                                         WS_CHILD | WS_VISIBLE | CBRS_RIGHT, ZUDP_CBRS_FLOAT));
    CWnd first;
    ASSERT_TRUE(first.CreateEx(0, AfxRegisterWndClass(0), "Mail", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                               pOther.get(), 0x7501));
    pOther->GetOutlookWnd()->AppendTab(&first, "Mail", -1, TRUE);
    ASSERT_TRUE(pOther->LoadBarState(profile, -1, (UINT)-1));
    ASSERT_EQ(1, int(pOther->GetCustomPages().GetCount()));
    CZUDPOutlookBarPane* pPage = pOther->GetCustomPages().GetHead();

    // Its tab (the wrapper pane that holds it) leaves its bar, as a drag
    // out of it does, and is dropped on the site's bar as a tab.
    auto* pWrapper = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pOther->GetOutlookWnd()->GetTabWindow(1));
    ASSERT_NE(nullptr, pWrapper);
    ASSERT_EQ(pWrapper->GetSafeHwnd(), ::GetParent(pPage->GetSafeHwnd()));
    ASSERT_TRUE(pOther->GetOutlookWnd()->RemoveTabAt(1, FALSE));
    ASSERT_NE(nullptr, pWrapper->DockIntoTabs(&Bar(), ZUDP_DOCK_BY_DRAG_END, TRUE));
    ASSERT_EQ(CString("Inbox"), Labels().back());
    const HWND hPage = pPage->GetSafeHwnd();

    pOther->DestroyWindow();
    pOther.reset();
    site->Pump();
    ASSERT_TRUE(::IsWindow(hPage));
    site->SizeBar(220, 380);
    site->Pump();

    ASSERT_TRUE(Bar().SaveBarState(profile, -1, (UINT)-1));
    EXPECT_EQ(OutlookPagesValue(1, {{0x7401, "Inbox"}}, -1), ReadRaw(BarKey().c_str(), kOutlookPagesValue));
}

// A custom page whose tab is dragged out of its bar floats in its wrapper
// pane; the bar that loaded it, deleted, leaves it to the wrapper: the
// floating frame still shows it and lays it out when it is resized.
TEST_F(OutlookBarStateTest, ACustomPageFloatedOutOfItsBarOutlivesTheBar)
{
    constexpr UINT kOtherBarId = kOutlookBarId + 1;
    const std::string otherKey = "ZUDPOutlookBar-" + std::to_string(kOtherBarId);
    Plant(otherKey.c_str(), OutlookPagesValue(1, {{0x7401, "Inbox"}}, -1));
    auto pOther = std::make_unique<CZUDPOutlookBar>();
    ASSERT_TRUE(pOther->CreateOutlookBar("Folders", &site->Frame(), CRect(300, 0, 500, 400), kOtherBarId,
                                         WS_CHILD | WS_VISIBLE | CBRS_RIGHT, ZUDP_CBRS_FLOAT));
    CWnd first;
    ASSERT_TRUE(first.CreateEx(0, AfxRegisterWndClass(0), "Mail", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                               pOther.get(), 0x7501));
    pOther->GetOutlookWnd()->AppendTab(&first, "Mail", -1, TRUE);
    ASSERT_TRUE(pOther->LoadBarState(profile, -1, (UINT)-1));
    ASSERT_EQ(1, int(pOther->GetCustomPages().GetCount()));
    CZUDPOutlookBarPane* pPage = pOther->GetCustomPages().GetHead();
    const HWND hPage = pPage->GetSafeHwnd();
    auto* pWrapper = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pOther->GetOutlookWnd()->GetTabWindow(1));
    ASSERT_NE(nullptr, pWrapper);
    const HWND hWrapper = pWrapper->GetSafeHwnd();

    // The tab dragged out: the step a drag out of the tab strip takes.
    ASSERT_TRUE(pOther->DetachTabToFloat(pWrapper, 1, CZUDPBaseTabWnd::DetachByDrag, TRUE));
    site->Pump();
    CZUDPMiniFrameWnd* pFloating = pWrapper->GetParentMiniFrame();
    ASSERT_NE(nullptr, pFloating) << "the page floats";
    const HWND hFloating = pFloating->GetSafeHwnd();
    ASSERT_EQ(hWrapper, ::GetParent(hPage));

    pOther->DestroyWindow();
    pOther.reset();
    site->Pump();
    ASSERT_TRUE(::IsWindow(hPage)) << "the floating page outlives the bar it came from";
    ASSERT_TRUE(::IsWindow(hFloating));

    ::SetWindowPos(hFloating, nullptr, 0, 0, 260, 320, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    site->Pump();
    RECT rectWrapper = {}, rectPage = {};
    ::GetClientRect(hWrapper, &rectWrapper);
    ::GetWindowRect(hPage, &rectPage);
    EXPECT_EQ(rectWrapper.right, rectPage.right - rectPage.left) << "the wrapper lays out its page";

    // The floating frame closed: the wrapper takes the page along.
    ::DestroyWindow(hFloating);
    site->Pump();
    EXPECT_FALSE(::IsWindow(hPage));
}

// A bar that goes takes along the custom pages of other bars it shows:
// the bar they came from keeps none of them.
TEST_F(OutlookBarStateTest, ABarThatGoesTakesAlongThePagesDraggedIntoIt)
{
    Plant(BarKey().c_str(), OutlookPagesValue(1, {{0x7401, "Inbox"}}, -1));
    ASSERT_TRUE(Bar().LoadBarState(profile, -1, (UINT)-1));
    ASSERT_EQ(1, int(Bar().GetCustomPages().GetCount()));
    auto pOther = std::make_unique<CZUDPOutlookBar>();
    ASSERT_TRUE(pOther->CreateOutlookBar("Folders", &site->Frame(), CRect(300, 0, 500, 400), kOutlookBarId + 1,
                                         WS_CHILD | WS_VISIBLE | CBRS_RIGHT, ZUDP_CBRS_FLOAT));
    auto* pWrapper = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, site->Wnd().GetTabWindow(2));
    ASSERT_NE(nullptr, pWrapper);
    // Its tab leaves the site's bar (as a drag out of it does) and the pane
    // is dropped on the other bar.
    ASSERT_TRUE(site->Wnd().RemoveTabAt(2, FALSE));
    ASSERT_NE(nullptr, pWrapper->DockIntoTabs(pOther.get(), ZUDP_DOCK_BY_DRAG_END, TRUE));
    ASSERT_EQ(1, pOther->GetOutlookWnd()->GetTabCount());

    pOther->DestroyWindow();
    pOther.reset();
    site->Pump();
    EXPECT_EQ(0, int(Bar().GetCustomPages().GetCount()));
    ASSERT_TRUE(Bar().SaveBarState(profile, -1, (UINT)-1));
    EXPECT_EQ(OutlookPagesValue(0, {}, -1), ReadRaw(BarKey().c_str(), kOutlookPagesValue));
}

// A custom page whose window went is neither saved (as a nameless page of
// id 0) nor deleted a second time.
TEST_F(OutlookBarStateTest, ACustomPageWhoseWindowWentIsNotSaved)
{
    Plant(BarKey().c_str(), OutlookPagesValue(2, {{0x7401, "Inbox"}, {0x7402, "Archive"}}, -1));
    ASSERT_TRUE(Bar().LoadBarState(profile, -1, (UINT)-1));
    ASSERT_EQ(2, int(Bar().GetCustomPages().GetCount()));
    Bar().GetCustomPages().GetHead()->DestroyWindow();
    site->Pump();
    ASSERT_TRUE(Bar().SaveBarState(profile, -1, (UINT)-1));
    EXPECT_EQ(OutlookPagesValue(1, {{0x7402, "Archive"}}, -1), ReadRaw(BarKey().c_str(), kOutlookPagesValue));
}

TEST_F(OutlookBarStateTest, ZeroPagesWithACountRestoreOnlyTheCount)
{
    Plant(BarKey().c_str(), OutlookPagesValue(0, {}, 1));
    ASSERT_TRUE(Bar().LoadBarState(profile, -1, (UINT)-1));
    EXPECT_TRUE(Bar().GetCustomPages().IsEmpty());
    EXPECT_EQ(2, site->Wnd().GetTabCount());
    EXPECT_EQ(1, site->Wnd().GetShownButtonCount());
}

TEST_F(OutlookBarStateTest, TheCountIsReadOnlyFromVersionsThatStoreIt)
{
    struct Row {
        int nMajor;
        int nMinor;
        int nExpected;
    } rows[] = {
        {-1, -1, -1},  // no stored version
        {6, 70, -1},   // 0x60700, below the first version that stores it
        {6, 71, 1},    // 0x60710, the first above 0x6070F
        {7, 0, -1},    // 0x70000 wrote none
        {7, 1, 1},     // 0x70100
        {8, 0, 1},
    };
    for (const Row& row : rows) {
        workspace->SetStoredVersion(row.nMajor, row.nMinor);
        Fresh();
        Plant(BarKey().c_str(), OutlookPagesValue(0, {}, 1));
        ASSERT_TRUE(Bar().LoadBarState(profile, -1, (UINT)-1));
        EXPECT_EQ(row.nExpected, site->Wnd().GetShownButtonCount())
            << std::hex << workspace->GetStoredStateVersion();
    }
    // Without a workspace no version is known.
    workspace.reset();
    Fresh();
    Plant(BarKey().c_str(), OutlookPagesValue(0, {}, 1));
    ASSERT_TRUE(Bar().LoadBarState(profile, -1, (UINT)-1));
    EXPECT_EQ(-1, site->Wnd().GetShownButtonCount());
}

TEST_F(OutlookBarStateTest, AStoredIdOfAnExistingPageIsSkipped)
{
    Plant(BarKey().c_str(),
          OutlookPagesValue(2, {{int(kOutlookFirstPageId), "Clash"}, {0x7402, "Fresh"}}, -1));
    ASSERT_TRUE(Bar().LoadBarState(profile, -1, (UINT)-1));
    const std::vector<CString> expected = {"Page 1", "Page 2", "Fresh"};
    EXPECT_EQ(expected, Labels());
    EXPECT_EQ(1, int(Bar().GetCustomPages().GetCount()));
}

TEST_F(OutlookBarStateTest, AMissingValueLoadsNothing)
{
    EXPECT_FALSE(Bar().LoadBarState(profile, -1, (UINT)-1));
    CreateRawKey(BarKey().c_str());
    EXPECT_FALSE(Bar().LoadBarState(profile, -1, (UINT)-1));
    EXPECT_EQ(2, site->Wnd().GetTabCount());
}

TEST_F(OutlookBarStateTest, DamagedValuesMakeNoPageTheBytesCannotHold)
{
    const SavedBytes good = OutlookPagesValue(2, {{0x7401, "Inbox"}, {0x7402, "Archive"}}, 1);
    const size_t nFirstPageEnd = 4 + 4 + 1 + 5;  // count, id, "Inbox"
    const size_t nSecondPageEnd = nFirstPageEnd + 4 + 1 + 7;
    struct Case {
        std::string what;
        SavedBytes bytes;
        int nMostPages;
    };
    std::vector<Case> cases;
    for (const trovtest::DamagedValue& cut : trovtest::CutsOf(good))
        cases.push_back({cut.what, cut.bytes,
                         cut.bytes.size() >= nSecondPageEnd ? 2 : cut.bytes.size() >= nFirstPageEnd ? 1 : 0});
    for (int32_t nCount : {0x7FFFFFFF, 0x7FFFFFFE, int32_t(0x80000000), -1, -2, 4097, 1000})
        cases.push_back({"count " + std::to_string(nCount), trovtest::WithInt32At(good, 0, nCount), 0});
    cases.push_back({"count one too many", trovtest::WithInt32At(good, 0, 3), 2});
    cases.push_back({"name past the end", trovtest::WithTextLengthPastEnd(good, "Archive"), 1});
    cases.push_back({"first name past the end", trovtest::WithTextLengthPastEnd(good, "Inbox"), 0});

    for (const Case& c : cases) {
        Fresh();
        Plant(BarKey().c_str(), c.bytes);
        Bar().LoadBarState(profile, -1, (UINT)-1);
        const int nPages = int(Bar().GetCustomPages().GetCount());
        EXPECT_LE(nPages, c.nMostPages) << c.what;
        // Every page made is a tab, and nothing else was added.
        EXPECT_EQ(2 + nPages, site->Wnd().GetTabCount()) << c.what;
        int nChildPages = 0;
        for (CWnd* pChild = Bar().GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
            nChildPages += pChild->IsKindOf(RUNTIME_CLASS(CZUDPOutlookBarPane)) ? 1 : 0;
        EXPECT_EQ(0, nChildPages) << c.what;  // each page sits in its wrapper, none stray
    }
}

TEST_F(OutlookBarStateTest, SavingAnswersFalseWhenTheKeyCannotBeMade)
{
    // No registry key name may be longer than 255 characters.
    const CString strBad = profile + CString(std::string(300, 'k').c_str()) + "\\";
    EXPECT_FALSE(Bar().SaveBarState(strBad, -1, (UINT)-1));
    EXPECT_TRUE(Bar().SaveBarState(profile, -1, (UINT)-1));
}

// --- docking ---------------------------------------------------------------------

TEST(OutlookBarTest, AcceptsOnlyOutlookPanesUnlessItFloatsAndNoneInTheNavigationLook)
{
    OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 2));
    CZUDPOutlookBar& bar = site.Bar();
    ASSERT_FALSE(bar.CanFloat());

    CZUDPDockingControlBar plain;
    ASSERT_TRUE(plain.CreateBar("Plain", &site.Frame(), CRect(0, 0, 50, 50), FALSE, 0x7500, WS_CHILD));
    auto* pWrapper = new CZUDPOutlookBarDockingPane;
    ASSERT_TRUE(pWrapper->CreateBar("Wrapped", &site.Frame(), CRect(0, 0, 50, 50), FALSE, 0x7501, WS_CHILD));
    CZUDPOutlookBar other;
    ASSERT_TRUE(other.CreateOutlookBar("Other", &site.Frame(), CRect(0, 0, 50, 50), 0x7502, WS_CHILD, 0));

    struct Row {
        const char* what;
        const CZUDPBaseControlBar* pBar;
        BOOL bAccepted;
    } rows[] = {{"null", nullptr, FALSE},
                {"plain pane", &plain, FALSE},
                {"wrapper", pWrapper, TRUE},
                {"outlook bar", &other, TRUE}};
    for (const Row& row : rows)
        EXPECT_EQ(row.bAccepted, bar.CanAcceptBar(row.pBar)) << row.what;
    bar.SetNavigationPaneMode(TRUE);
    for (const Row& row : rows)
        EXPECT_FALSE(bar.CanAcceptBar(row.pBar)) << row.what;

    other.DestroyWindow();
    pWrapper->DestroyWindow();
    plain.DestroyWindow();
}

TEST(OutlookBarTest, AFixedBarTakesAnyDropInsideAsATab)
{
    OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 2, CRect(10, 20, 210, 420)));
    CZUDPOutlookBar& bar = site.Bar();
    CRect rectTop, rectBottom;
    bar.GetTabStripRects(rectTop, rectBottom);
    CRect rectClient;
    bar.GetClientRect(&rectClient);
    bar.ClientToScreen(&rectClient);
    EXPECT_EQ(rectClient, rectTop);
    EXPECT_TRUE(rectBottom.IsRectEmpty());
    struct Row {
        CPoint pt;
        int nClass;
    } rows[] = {{CPoint(110, 220), ZUDP_DROP_TABS}, {CPoint(11, 21), ZUDP_DROP_TABS}, {CPoint(600, 500), ZUDP_DROP_NONE}};
    for (const Row& row : rows)
        EXPECT_EQ(row.nClass, bar.ClassifyDropPoint(row.pt, 5)) << row.pt.x << "," << row.pt.y;
}

TEST(OutlookBarTest, AFloatingBarTakesDropsNearItsPageButtonsAndAnEmptyBarAnywhere)
{
    OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 3, CRect(0, 0, 200, 400), ZUDP_CBRS_FLOAT));
    CZUDPOutlookBar& bar = site.Bar();
    ASSERT_TRUE(site.Wnd().ActivateTab(1));
    CRect rectTop, rectBottom;
    bar.GetTabStripRects(rectTop, rectBottom);
    ASSERT_FALSE(rectTop.IsRectEmpty());
    ASSERT_FALSE(rectBottom.IsRectEmpty());
    const int s = 6;
    EXPECT_EQ(ZUDP_DROP_TABS, bar.ClassifyDropPoint(CPoint(rectTop.CenterPoint().x, rectTop.bottom + s - 1), s));
    EXPECT_EQ(ZUDP_DROP_TABS, bar.ClassifyDropPoint(CPoint(rectBottom.CenterPoint().x, rectBottom.top - s), s));
    // The middle of the page is the pane's own classification.
    CRect rectPage;
    site.Wnd().GetPageArea(rectPage);
    site.Wnd().ClientToScreen(&rectPage);
    EXPECT_EQ(ZUDP_DROP_NONE, bar.ClassifyDropPoint(rectPage.CenterPoint(), s));
    // Without visible tabs anything is a tab drop.
    for (int i = 0; i < 3; ++i)
        site.Wnd().ShowTabAt(i, FALSE);
    EXPECT_EQ(ZUDP_DROP_TABS, bar.ClassifyDropPoint(rectPage.CenterPoint(), s));
}

TEST(OutlookBarTest, TheLastPageNeverFloatsOutAlone)
{
    OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 1, CRect(0, 0, 200, 400), ZUDP_CBRS_FLOAT));
    CWnd* pTab = site.Wnd().GetTabWindow(0);
    EXPECT_FALSE(site.Bar().DetachTabToFloat(pTab, 0, CZUDPBaseTabWnd::DetachByProgram, TRUE));
    EXPECT_EQ(1, site.Wnd().GetTabCount());
    EXPECT_FALSE(site.Bar().CanDetach());
}

TEST(OutlookBarTest, APaneDroppedAsATabBecomesTheLastPage)
{
    OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 2));
    CZUDPOutlookBar& bar = site.Bar();
    CRect rectBar;
    bar.GetWindowRect(&rectBar);
    ASSERT_EQ(ZUDP_DROP_TABS, bar.ClassifyDropPoint(rectBar.CenterPoint(), 5));

    auto* pWrapper = new CZUDPOutlookBarDockingPane;
    ASSERT_TRUE(pWrapper->CreateBar("Notes", &site.Frame(), CRect(300, 0, 400, 200), FALSE, 0x7510,
                                    WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(bar.CanAcceptBar(pWrapper));
    CZUDPDockingControlBar* pInto = pWrapper->DockIntoTabs(&bar, ZUDP_DOCK_BY_DRAG_END, TRUE);
    EXPECT_EQ(pWrapper, pInto);
    ASSERT_EQ(3, site.Wnd().GetTabCount());
    CString strLabel;
    site.Wnd().GetTabLabelText(2, strLabel);
    EXPECT_EQ(CString("Notes"), strLabel);
    EXPECT_EQ(2, site.Wnd().GetActiveTabIndex());
}

namespace {

// Counts the wrapper panes that were deleted.
int g_outlookWrappersDeleted = 0;

class CCountedOutlookWrapper : public CZUDPOutlookBarDockingPane {
public:
    ~CCountedOutlookWrapper() override { ++g_outlookWrappersDeleted; }
};

} // namespace

TEST(OutlookBarTest, TheWrapperPaneLivesExactlyAsLongAsItsWindow)
{
    OutlookBarSite site;
    ASSERT_TRUE(site.Make(FALSE, 0));
    g_outlookWrappersDeleted = 0;
    auto* pWrapper = new CCountedOutlookWrapper;
    ASSERT_TRUE(pWrapper->CreateBar("Page", &site.Frame(), CRect(0, 0, 100, 100), FALSE, 0x7520, WS_CHILD));
    EXPECT_EQ(RUNTIME_CLASS(CZUDPOutlookBar), pWrapper->GetTabbedPaneClass());
    pWrapper->DestroyWindow();
    EXPECT_EQ(1, g_outlookWrappersDeleted);

    // A wrapper whose window could not be made is its maker's to delete.
    auto* pFailed = new CCountedOutlookWrapper;
    EXPECT_FALSE(pFailed->CreateBar("Page", nullptr, CRect(0, 0, 100, 100), FALSE, 0x7521, WS_CHILD));
    EXPECT_EQ(1, g_outlookWrappersDeleted);
    delete pFailed;
    EXPECT_EQ(2, g_outlookWrappersDeleted);
}

// --- the page button count across a restart, through the program's loop -------

#include "framework/win/FrameworkSeams.h"
#include "res/ui/docking.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"

namespace {

// A program whose application object is the workspace, its state below the
// test's own registry key.
class COutlookProgram : public trovtest::CScriptedApp, public CZUDPWorkspace {
public:
    explicit COutlookProgram(const CString& company) { SetRegistryKey(company); }
};

// A main frame of the program's, at a fixed place, whose Outlook bar docks
// at the left (the user may float it) and holds pages of the frame's own.
class COutlookBarFrame : public CZUDPFrameWnd {
protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.x = 40;
        cs.y = 40;
        cs.cx = 700;
        cs.cy = 600;
        return CZUDPFrameWnd::PreCreateWindow(cs);
    }
    bool CreateLeftOutlookBar(CZUDPOutlookBar& bar)
    {
        GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        return bar.CreateOutlookBar("Shortcuts", this, CRect(0, 0, 200, 500), kOutlookBarId,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT, ZUDP_CBRS_FLOAT | ZUDP_CBRS_DOCK) != FALSE;
    }
    static bool AddPage(CZUDPOutlookBar& bar, CWnd& page, const CString& strLabel, UINT nId)
    {
        return page.CreateEx(0, AfxRegisterWndClass(0), strLabel, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &bar,
                             nId) &&
               bar.GetOutlookWnd()->AppendTab(&page, strLabel, -1, FALSE) >= 0;
    }
};

// The program's main frame: an Outlook bar in the navigation-pane look,
// docked at the left (the user may float it), with four pages of its own.
class COutlookNavigationFrame : public COutlookBarFrame {
public:
    CZUDPOutlookBar m_wndBar;
    CWnd m_pages[4];

    CZUDPOutlookWnd& Wnd() { return *m_wndBar.GetOutlookWnd(); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        m_wndBar.SetNavigationPaneMode(TRUE);
        if (!CreateLeftOutlookBar(m_wndBar))
            return -1;
        for (int i = 0; i < 4; ++i) {
            CString strLabel;
            strLabel.Format("Page %d", i + 1);
            if (!AddPage(m_wndBar, m_pages[i], strLabel, kOutlookFirstPageId + UINT(i)))
                return -1;
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COutlookNavigationFrame, COutlookBarFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class OutlookBarInTheLoopTest : public trovtest::RegistryTestKey {
protected:
    // The splitter moves the cursor onto itself after a drag step: noted,
    // the real cursor stays.
    ScopedSeam<BOOL(int, int)> m_setCursorSeam{g_frameworkSeams.setCursorPos, [](int, int) { return TRUE; }};
};

// The page buttons the navigation window stacks (those with a rectangle).
int StackedPageButtons(CZUDPOutlookWnd& wnd)
{
    int nStacked = 0;
    for (int i = 0; i < wnd.GetTabCount(); ++i) {
        CRect rect;
        if (wnd.GetTabRectAt(i, rect) && !rect.IsRectEmpty())
            ++nStacked;
    }
    return nStacked;
}

// The splitter pressed and dragged by a number of button rows (down when
// negative), as the mouse does it, and let go.
void PostSplitterDrag(CZUDPOutlookWnd& wnd, int nRowsUp)
{
    const HWND hWnd = wnd.GetSafeHwnd();
    const CPoint pt = wnd.GetSplitterRect().CenterPoint();
    const int t = wnd.GetTabHeight();
    const CPoint ptTo(pt.x, wnd.GetSplitterRect().top - nRowsUp * t + (nRowsUp < 0 ? t / 2 : -t / 2));
    ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::PostMessageA(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptTo.x, ptTo.y));
    ::PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(ptTo.x, ptTo.y));
}

} // namespace

// The user drags the splitter of the program's Outlook bar two rows down
// (two of the four page buttons stacked) and closes the program; at the
// next start the bar stacks two, with its splitter above them; a drag one
// row up stacks three, and a resize of the frame keeps three.
TEST_F(OutlookBarInTheLoopTest, TheButtonCountTheUserSetShowsAtTheNextStart)
{
    trovtest::InitFrameworkForTests();
    COutlookProgram app(CompanyKey());
    auto expectStacked = [&](COutlookNavigationFrame* pFrame, int nExpected, const std::string& what) {
        CZUDPOutlookWnd& wnd = pFrame->Wnd();
        const int nStacked = StackedPageButtons(wnd);
        app.Check(nStacked == nExpected,
                  what + ": " + std::to_string(nStacked) + " page buttons stacked, not " + std::to_string(nExpected));
        CRect rectFirst;
        wnd.GetTabRectAt(0, rectFirst);
        app.Check(nStacked == 0 || wnd.GetSplitterRect().bottom == rectFirst.top,
                  what + ": the splitter does not stand on the stacked buttons");
        app.Check(wnd.GetShownButtonCount() == nExpected,
                  what + ": the count is " + std::to_string(wnd.GetShownButtonCount()));
    };
    {
        auto pFrame = std::make_unique<COutlookNavigationFrame>();
        ASSERT_TRUE(pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN));
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        const HWND hFrame = pFrame->GetSafeHwnd();
        const std::vector<std::string> failures = app.RunTable(
            pFrame.get(), {
                        {"the first start", [&] { expectStacked(pFrame.get(), 4, "the first start"); }},
                        {"the splitter dragged two rows down", [&] { PostSplitterDrag(pFrame->Wnd(), -2); }},
                        {"the program closed",
                         [&] {
                             expectStacked(pFrame.get(), 2, "the drag two rows down");
                             ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
                         }},
                    });
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        ASSERT_FALSE(::IsWindow(hFrame)) << "the frame closed";
    }
    auto pFrame = std::make_unique<COutlookNavigationFrame>();
    ASSERT_TRUE(pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN));
    pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    const HWND hFrame = pFrame->GetSafeHwnd();
    const std::vector<std::string> failures = app.RunTable(
        pFrame.get(), {
                    {"the next start", [&] { expectStacked(pFrame.get(), 2, "the next start"); }},
                    {"the splitter dragged one row up", [&] { PostSplitterDrag(pFrame->Wnd(), 1); }},
                    {"the frame resized",
                     [&] {
                         expectStacked(pFrame.get(), 3, "the drag one row up");
                         ::SetWindowPos(hFrame, nullptr, 0, 0, 760, 640, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                     }},
                    {"the program closed",
                     [&] {
                         expectStacked(pFrame.get(), 3, "the resize");
                         ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
                     }},
                });
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    EXPECT_FALSE(::IsWindow(hFrame)) << "the frame closed";
}

// --- a bar object the program makes again, through the program's loop ----------

namespace {

// An Outlook bar that notes where its state is saved.
class CNotingOutlookBar : public CZUDPOutlookBar {
public:
    CString m_strSavedProfile;
    int m_nSavedIndex = -1;
    UINT m_uiSavedId = (UINT)-1;
    BOOL SaveBarState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) override
    {
        m_strSavedProfile = lpszProfileName != nullptr ? lpszProfileName : "";
        m_nSavedIndex = nIndex;
        m_uiSavedId = uiID;
        return CZUDPOutlookBar::SaveBarState(lpszProfileName, nIndex, uiID);
    }
};

// The program's main frame, whose Outlook bar is an object the program
// keeps from one frame to the next (a navigation it shows again in each
// new main window): each frame makes the bar's window again, with one page
// of its own, and the workspace loads the bar's state at the frame's start.
class CFrameOfAKeptOutlookBar : public COutlookBarFrame {
public:
    explicit CFrameOfAKeptOutlookBar(CZUDPOutlookBar& bar) : m_wndBar(bar) {}
    CZUDPOutlookBar& m_wndBar;
    CWnd m_page;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CZUDPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!CreateLeftOutlookBar(m_wndBar) || !AddPage(m_wndBar, m_page, "Mail", kOutlookFirstPageId))
            return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFrameOfAKeptOutlookBar, COutlookBarFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

} // namespace

// The program's bar object outlives its windows: each new main frame makes
// its window again and the workspace loads its state, with the custom page
// "Inbox" the user had at the close.  Each start shows that page once, and
// the bar keeps no page of an earlier window: its custom pages are the
// pages it shows, each with its window, and the close saves the same value.
TEST_F(OutlookBarInTheLoopTest, ABarMadeAgainAndLoadedAgainKeepsOnlyThePagesItShows)
{
    trovtest::InitFrameworkForTests();
    COutlookProgram app(CompanyKey());
    CNotingOutlookBar bar;
    const SavedBytes stored = OutlookPagesValue(1, {{0x7401, "Inbox"}}, -1);
    CString strKey;
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        const std::string when = "start " + std::to_string(start);
        auto pFrame = std::make_unique<CFrameOfAKeptOutlookBar>(bar);
        ASSERT_TRUE(pFrame->LoadFrame(IDS_ZUDP_FULL_SCREEN));
        pFrame->ShowWindow(SW_SHOWNOACTIVATE);
        const HWND hFrame = pFrame->GetSafeHwnd();
        const int nStoredPages = start == 1 ? 0 : 1;
        const std::vector<std::string> failures = app.RunTable(
            pFrame.get(),
            {
                {"the start shows the stored pages",
                 [&] {
                     std::vector<CString> labels;
                     for (int i = 0; i < bar.GetOutlookWnd()->GetTabCount(); ++i) {
                         CString str;
                         bar.GetOutlookWnd()->GetTabLabelText(i, str);
                         labels.push_back(str);
                     }
                     const std::vector<CString> expected =
                         nStoredPages == 0 ? std::vector<CString>{"Mail"} : std::vector<CString>{"Mail", "Inbox"};
                     app.Check(labels == expected, when + ": the bar shows " + std::to_string(labels.size()) +
                                                       " pages, not " + std::to_string(expected.size()));
                     int nPages = 0, nWithoutWindow = 0;
                     for (POSITION pos = bar.GetCustomPages().GetHeadPosition(); pos != nullptr; ++nPages)
                         nWithoutWindow += bar.GetCustomPages().GetNext(pos)->GetSafeHwnd() == nullptr ? 1 : 0;
                     app.Check(nPages == nStoredPages && nWithoutWindow == 0,
                               when + ": the bar keeps " + std::to_string(nPages) + " custom pages, " +
                                   std::to_string(nWithoutWindow) + " of them without a window, where it shows " +
                                   std::to_string(nStoredPages));
                 }},
                {"the program closed", [&] { ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_CLOSE, 0); }},
            });
        EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
        ASSERT_FALSE(::IsWindow(hFrame)) << "the frame closed";
        if (start == 1) {
            // The user's custom page, as an earlier run of the program
            // stored it where the bar's state is.
            ASSERT_FALSE(bar.m_strSavedProfile.IsEmpty()) << "the close saved no state of the bar";
            strKey = CZUDPOutlookBar::FormatCustomPagesKey(bar.m_strSavedProfile, bar.m_nSavedIndex, bar.m_uiSavedId,
                                                           kOutlookBarId);
            // Below the test's key (the system names its root in capitals).
            ASSERT_EQ(0, strKey.Left(Path().GetLength() + 1).CompareNoCase(Path() + "\\")) << strKey;
            WriteRaw(CString(strKey.Mid(Path().GetLength() + 1)), kOutlookPagesValue, REG_BINARY, stored);
        } else {
            EXPECT_EQ(stored, ReadRaw(CString(strKey.Mid(Path().GetLength() + 1)), kOutlookPagesValue))
                << "the close saved another value";
        }
    }
}
