// The saved arrangement of an MDI frame's children ("MDITabsState"): what
// a save and a load reproduce in each mode, how stored documents are
// reopened, and that a damaged value changes nothing; and docking panes
// shown as tabbed documents.
#include "tests/common/MessagePumpWin.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const DWORD kStateTabbedStyle = (WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW) & ~WS_SYSMENU;
const DWORD kStateClassicStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;

// A child showing a document known by its path; it goes with its window.
class CDocumentChild : public CZUDPMDIChildWnd {
public:
    explicit CDocumentChild(const CString& strPath) : m_strPath(strPath) {}
    CString GetDocumentPathName() override { return m_strPath; }
    CString m_strPath;

protected:
    void PostNcDestroy() override { delete this; }
};

// An MDI frame that opens "documents" by path, records how each was asked
// for, and fails the paths it is told to.
class CStateFrame : public CZUDPMDIFrameWnd {
public:
    CZUDPMDIChildWnd* CreateDocumentWindow(LPCTSTR lpszPath, CObject* pObject) override
    {
        (void)pObject;
        calls.push_back(std::string("open ") + lpszPath);
        return Make(lpszPath);
    }
    CZUDPMDIChildWnd* CreateNewWindow(LPCTSTR lpszPath, CObject* pObject) override
    {
        (void)pObject;
        calls.push_back(std::string("new ") + lpszPath);
        return Make(lpszPath);
    }
    CZUDPMDIChildWnd* Make(LPCTSTR lpszPath, DWORD dwStyle = 0)
    {
        if (failing.count(lpszPath) != 0)
            return nullptr;
        CDocumentChild* pChild = new CDocumentChild(lpszPath);
        if (dwStyle == 0)
            dwStyle = GetClientArea().IsMDITabsMode() || GetClientArea().IsTabGroupsMode() ? kStateTabbedStyle
                                                                                          : kStateClassicStyle;
        if (!pChild->Create(nullptr, lpszPath, dwStyle, CFrameWnd::rectDefault, this))
            return nullptr;
        return pChild;
    }

    std::vector<std::string> calls;
    std::set<std::string> failing;
};

// Where two stored values first differ ("same" when they do not).
std::string FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " then " + std::to_string(b[i]);
    return a.size() == b.size() ? "same" : "sizes " + std::to_string(a.size()) + " then " + std::to_string(b.size());
}

class MdiStateTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        trovtest::RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        frame.ShowWindow(SW_SHOWNA);
        profile = Path() + "\\";
    }
    void TearDown() override
    {
        if (::IsWindow(frame.GetSafeHwnd())) {
            frame.m_bClosing = TRUE;
            frame.DestroyWindow();
        }
        trovtest::RegistryTestKey::TearDown();
    }

    CZUDPMainClientAreaWnd& Area() { return frame.GetClientArea(); }
    CZUDPMDIChildWnd* Open(const char* path)
    {
        CZUDPMDIChildWnd* pChild = frame.Make(path);
        trovtest::PumpPending();
        return pChild;
    }
    CZUDPTabWnd* Group(int i)
    {
        POSITION pos = Area().GetTabGroups().FindIndex(i);
        return pos != nullptr ? static_cast<CZUDPTabWnd*>(Area().GetTabGroups().GetAt(pos)) : nullptr;
    }
    std::vector<std::string> Paths(CZUDPTabWnd* pStrip)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < pStrip->GetTabCount(); ++i) {
            CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pStrip->GetTabWindow(i));
            paths.push_back(pChild != nullptr ? (LPCTSTR)pChild->GetDocumentPathName() : "?");
        }
        return paths;
    }
    std::vector<HWND> Children()
    {
        std::vector<HWND> children;
        for (HWND h = ::GetWindow(frame.m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(h)) != nullptr)
                children.push_back(h);
        return children;
    }
    std::vector<BYTE> Stored() { return ReadRaw("MDIClientArea-0", "MDITabsState"); }
    BOOL Save()
    {
        const BOOL bSaved = frame.SaveMDIState(profile);
        trovtest::PumpPending();
        return bSaved;
    }
    BOOL Load()
    {
        frame.calls.clear();
        const BOOL bLoaded = frame.LoadMDIState(profile);
        trovtest::PumpPending();
        return bLoaded;
    }
    // Two groups side by side: a.lmx and b.lmx, then c.lmx and a second
    // window on a.lmx.
    void MakeTwoGroups()
    {
        frame.EnableMDITabGroups(TRUE);
        CZUDPMDIChildWnd* a = Open("a.lmx");
        Open("b.lmx");
        CZUDPMDIChildWnd* c = Open("c.lmx");
        CZUDPMDIChildWnd* a2 = Open("a.lmx");
        ASSERT_TRUE(a && c && a2);
        CZUDPTabWnd* pFirst = Group(0);
        CRect rect;
        pFirst->GetWindowRect(&rect);
        rect.left += rect.Width() / 2;
        CZUDPTabWnd* pSecond = Area().CreateNewTabGroup(pFirst, rect, TRUE);
        ASSERT_NE(nullptr, pSecond);
        ASSERT_TRUE(Area().MoveTabToGroup(pFirst, pSecond, pFirst->FindTabByWindow(c->m_hWnd)));
        ASSERT_TRUE(Area().MoveTabToGroup(pFirst, pSecond, pFirst->FindTabByWindow(a2->m_hWnd)));
        frame.MDIActivate(c);
        trovtest::PumpPending();
    }

    CStateFrame frame;
    CString profile;
};

// The value lives under "<profile>MDIClientArea-<id>" as raw bytes, and a
// save after a load writes the same bytes: the groups, their documents in
// tab order, the active group and tab, the sizes and options all return.
// A path stored twice opens its document once and a new window on it.
TEST_F(MdiStateTest, TabGroupsComeBackByteForByte)
{
    MakeTwoGroups();
    Group(0)->SetTabBackColor(1, RGB(10, 200, 30));
    ASSERT_TRUE(Save());
    DWORD dwType = 0;
    const std::vector<BYTE> first = ReadRaw("MDIClientArea-0", "MDITabsState", &dwType);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(DWORD(REG_BINARY), dwType);

    ASSERT_TRUE(Load());
    EXPECT_EQ((std::vector<std::string>{"open a.lmx", "open b.lmx", "open c.lmx", "new a.lmx"}), frame.calls);
    ASSERT_EQ(2, int(Area().GetTabGroups().GetCount()));
    EXPECT_EQ((std::vector<std::string>{"a.lmx", "b.lmx"}), Paths(Group(0)));
    EXPECT_EQ((std::vector<std::string>{"c.lmx", "a.lmx"}), Paths(Group(1)));
    EXPECT_EQ(4u, Children().size()) << "the children open before the load were closed";
    EXPECT_EQ(RGB(10, 200, 30), Group(0)->GetTabBackColor(1));
    EXPECT_EQ(CZUDPTabWnd::ResizeBarRight, Group(0)->GetResizeBarMode());
    EXPECT_EQ(CZUDPTabWnd::ResizeBarNone, Group(1)->GetResizeBarMode());
    EXPECT_TRUE(Group(1)->IsActiveInGroup());
    EXPECT_EQ(Group(1)->GetTabWindow(0)->GetSafeHwnd(), frame.MDIGetActiveHwnd());

    ASSERT_TRUE(Save());
    EXPECT_EQ("same", FirstDifference(first, Stored()));
}

// MDI tabs: the strip's documents and active tab return, the bytes too.
TEST_F(MdiStateTest, MDITabsComeBackByteForByte)
{
    frame.EnableMDITabs(TRUE);
    Open("one.lmx");
    CZUDPMDIChildWnd* two = Open("two.lmx");
    Open("three.lmx");
    frame.MDIActivate(two);
    trovtest::PumpPending();
    ASSERT_TRUE(Save());
    const std::vector<BYTE> first = Stored();

    ASSERT_TRUE(Load());
    CZUDPTabWnd& strip = Area().GetMDITabs();
    EXPECT_EQ((std::vector<std::string>{"one.lmx", "two.lmx", "three.lmx"}), Paths(&strip));
    EXPECT_EQ(1, strip.GetActiveTabIndex());
    EXPECT_EQ(strip.GetTabWindow(1)->GetSafeHwnd(), frame.MDIGetActiveHwnd());
    ASSERT_TRUE(Save());
    EXPECT_EQ("same", FirstDifference(first, Stored()));
}

// Classic children return with their placement, bottom of the z-order
// first, and the active one active; the bytes come back the same.
TEST_F(MdiStateTest, ClassicChildrenComeBackWithTheirPlacement)
{
    CZUDPMDIChildWnd* a = Open("a.lmx");
    CZUDPMDIChildWnd* b = Open("b.lmx");
    ASSERT_TRUE(a && b);
    a->MoveWindow(10, 20, 200, 150);
    b->MoveWindow(60, 40, 220, 160);
    frame.MDIActivate(a);
    trovtest::PumpPending();
    ASSERT_TRUE(Save());
    std::vector<BYTE> first = Stored();

    ASSERT_TRUE(Load());
    EXPECT_EQ((std::vector<std::string>{"new b.lmx", "new a.lmx"}), frame.calls) << "bottom of the z-order first";
    CDocumentChild* pActive = dynamic_cast<CDocumentChild*>(frame.MDIGetActive());
    ASSERT_NE(nullptr, pActive);
    EXPECT_EQ(CString("a.lmx"), pActive->m_strPath);
    WINDOWPLACEMENT wp = {sizeof wp};
    pActive->GetWindowPlacement(&wp);
    EXPECT_EQ(CRect(10, 20, 210, 170), CRect(wp.rcNormalPosition));
    ASSERT_TRUE(Save());
    // Each child's maximized position (8 bytes after the path, the object
    // flag, the placement flags and length) is the system's: Wine gives a
    // default one (-1, -1) back as (0, 0) once it was set.
    std::vector<BYTE> second = Stored();
    ASSERT_EQ(first.size(), second.size());
    size_t nOffset = 14 * 4 + 4;   // options and modes, the child count
    for (const char* path : {"b.lmx", "a.lmx"}) {
        nOffset += 1 + strlen(path) + 4 + 4 + 4;
        std::fill_n(first.begin() + std::ptrdiff_t(nOffset), 8, BYTE(0));
        std::fill_n(second.begin() + std::ptrdiff_t(nOffset), 8, BYTE(0));
        nOffset += 8 + 8 + 16 + 4 + 4 + 4;
    }
    EXPECT_EQ(first.size(), nOffset);
    EXPECT_EQ("same", FirstDifference(first, second));
}

// A stored placement is outside input: the length is ours, and a normal
// rectangle far away or larger than the client area is brought into it.
TEST_F(MdiStateTest, StoredPlacementIsFittedToTheClientArea)
{
    Open("a.lmx")->MoveWindow(10, 20, 200, 150);
    ASSERT_TRUE(Save());
    std::vector<BYTE> bytes = Stored();
    // The child record ends with: flags, length, max x/y, min x/y, the
    // normal rectangle, show command, active, pane id.
    const size_t nRecordEnd = bytes.size();
    auto put = [&](size_t nFromEnd, int v) {
        for (int i = 0; i < 4; ++i)
            bytes[nRecordEnd - nFromEnd + size_t(i)] = BYTE(unsigned(v) >> (8 * i));
    };
    put(4 * 13, 0x7FFF);                // length
    put(4 * 7, -50000);                 // normal rectangle: left, top, right, bottom
    put(4 * 6, 90000);
    put(4 * 5, 50000);
    put(4 * 4, 190000);
    WriteRaw("MDIClientArea-0", "MDITabsState", REG_BINARY, bytes);

    ASSERT_TRUE(Load());
    CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, frame.MDIGetActive());
    ASSERT_NE(nullptr, pChild);
    CRect rectArea;
    Area().GetClientRect(&rectArea);
    WINDOWPLACEMENT wp = {sizeof wp};
    pChild->GetWindowPlacement(&wp);
    CRect rect(wp.rcNormalPosition);
    CRect rectInside;
    rectInside.IntersectRect(rect, rectArea);
    EXPECT_EQ(rect, rectInside) << "inside the client area";
    EXPECT_FALSE(rect.IsRectEmpty());
}

// Whatever damage a stored value has, loading it answers FALSE before it
// closes or opens anything: every shorter value, impossible counts, an
// unknown object class and a broken object flag.
TEST_F(MdiStateTest, DamagedValueChangesNothing)
{
    MakeTwoGroups();
    ASSERT_TRUE(Save());
    const std::vector<BYTE> good = Stored();
    const std::vector<HWND> before = Children();
    auto unchanged = [&](const std::vector<BYTE>& bytes, const std::string& what) {
        WriteRaw("MDIClientArea-0", "MDITabsState", REG_BINARY, bytes);
        EXPECT_FALSE(Load()) << what;
        EXPECT_TRUE(frame.calls.empty()) << what;
        EXPECT_EQ(before, Children()) << what;
        EXPECT_EQ(2, int(Area().GetTabGroups().GetCount())) << what;
    };
    for (size_t n = 1; n < good.size(); ++n)
        unchanged(std::vector<BYTE>(good.begin(), good.begin() + std::ptrdiff_t(n)), "cut to " + std::to_string(n));

    // Offsets: 14 ints of options and modes, then the group count, then
    // the first group's tab count.
    struct Case {
        const char* what;
        size_t offset;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"a group count far past the bytes", 14 * 4, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"a negative group count", 14 * 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a tab count far past the bytes", 15 * 4, {0x00, 0x00, 0x00, 0x10}},
        {"a negative tab count", 15 * 4, {0xFE, 0xFF, 0xFF, 0xFF}},
        // First tab: path "a.lmx" (6 bytes) after the group's three ints.
        {"an object flag that is neither 0 nor 1", 18 * 4 + 6, {0x05, 0x00, 0x00, 0x00}},
        {"an object of a class no one knows", 18 * 4 + 6,
         {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'Z', 'Z', 'Z'}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        ASSERT_LE(c.offset + c.bytes.size(), bytes.size()) << c.what;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + std::ptrdiff_t(c.offset));
        unchanged(bytes, c.what);
    }

    // A missing value answers FALSE as well.
    ::RegDeleteTreeA(HKEY_CURRENT_USER, Path());
    EXPECT_FALSE(Load());
    EXPECT_EQ(before, Children());
}

// Documents that fail to open give no tab; a group left without tabs is
// dropped, and the last group that remains has no resize bar.  A stored
// active index past the restored tabs activates the last one.
TEST_F(MdiStateTest, GroupWhoseDocumentsFailIsDropped)
{
    MakeTwoGroups();
    ASSERT_TRUE(Save());
    frame.failing = {"c.lmx", "a.lmx"};
    ASSERT_TRUE(Load());
    ASSERT_EQ(1, int(Area().GetTabGroups().GetCount()));
    EXPECT_EQ((std::vector<std::string>{"b.lmx"}), Paths(Group(0)));
    EXPECT_EQ(CZUDPTabWnd::ResizeBarNone, Group(0)->GetResizeBarMode());
    EXPECT_EQ(0, Group(0)->GetActiveTabIndex());
    EXPECT_EQ(1u, Children().size());
}

// ---------------------------------------------------------------------------
// Docking panes as tabbed documents

class MdiPaneDocumentTest : public MdiStateTest {
protected:
    void SetUp() override
    {
        MdiStateTest::SetUp();
        frame.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        frame.m_bPanesAsTabbedDocuments = TRUE;
        ASSERT_TRUE(pane.CreateBar("Machines", &frame, CRect(0, 0, 180, 200), TRUE, 4101,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
        pane.SetDockableSides(CBRS_ALIGN_ANY);
        ASSERT_TRUE(pane.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        frame.RecalcLayout();
        trovtest::PumpPending();
    }
    void TearDown() override
    {
        if (::IsWindow(frame.GetSafeHwnd())) {
            frame.m_bClosing = TRUE;
            frame.DestroyWindow();
        }
        if (::IsWindow(pane.GetSafeHwnd()))
            pane.DestroyWindow();
        trovtest::RegistryTestKey::TearDown();
    }
    CZUDPMDIChildWnd* HostOf(CWnd* pPane) { return DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pPane->GetParent()); }

    CZUDPDockingControlBar pane;
};

// The docking menu's "Tabbed Document" turns a docked pane into an MDI
// child that it fills, without a caption, shown as an MDI tab with the
// pane's text; the tab's menu turns it back into a docked pane.
TEST_F(MdiPaneDocumentTest, PaneBecomesATabbedDocumentAndBack)
{
    frame.EnableMDITabs(TRUE);
    pane.ToggleTabbedDocument(TRUE);
    trovtest::PumpPending();
    CZUDPMDIChildWnd* pChild = HostOf(&pane);
    ASSERT_NE(nullptr, pChild);
    EXPECT_EQ(&pane, pChild->GetTabbedPane());
    EXPECT_TRUE(pane.IsTabbedDocument());
    EXPECT_EQ(0, pane.GetCaptionHeight());
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_EQ(nullptr, frame.GetDockManager()->LocateBarById(4101)) << "the frame no longer docks it";
    CRect rectPane, rectClient;
    pane.GetWindowRect(&rectPane);
    pChild->GetClientRect(&rectClient);
    EXPECT_EQ(rectClient.Size(), rectPane.Size());
    CZUDPTabWnd& strip = Area().GetMDITabs();
    const int iTab = strip.FindTabByWindow(pChild->m_hWnd);
    ASSERT_GE(iTab, 0);
    CString strLabel;
    strip.GetTabLabelText(iTab, strLabel);
    EXPECT_EQ(CString("Machines"), strLabel);
    EXPECT_NE(0, Area().GetTabGroupMenuFlags() & CZUDPMainClientAreaWnd::GroupMenuTabbedDocument);

    const HWND hChild = pChild->m_hWnd;
    ASSERT_TRUE(frame.ReleaseTabbedDocument(pChild));
    trovtest::PumpPending();
    EXPECT_FALSE(::IsWindow(hChild));
    EXPECT_EQ(static_cast<CWnd*>(&frame), pane.GetParent());
    EXPECT_FALSE(pane.IsTabbedDocument());
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_EQ(&pane, frame.GetDockManager()->LocateBarById(4101)) << "docked again";
}

// Closing the document's child hands the pane back to the frame, hidden.
TEST_F(MdiPaneDocumentTest, ClosingTheDocumentHidesThePaneInTheFrame)
{
    frame.EnableMDITabs(TRUE);
    pane.ConvertToTabbedDocument(TRUE);
    CZUDPMDIChildWnd* pChild = HostOf(&pane);
    ASSERT_NE(nullptr, pChild);
    pChild->SendMessage(WM_CLOSE);
    trovtest::PumpPending();
    EXPECT_EQ(static_cast<CWnd*>(&frame), pane.GetParent());
    EXPECT_FALSE(pane.IsTabbedDocument());
    EXPECT_FALSE(pane.IsWindowVisible());
}

// A pane shown as a tabbed document is stored by its id and returns as a
// tabbed document when the state is loaded.
TEST_F(MdiPaneDocumentTest, SavedStateRestoresThePaneAsADocument)
{
    frame.EnableMDITabs(TRUE);
    Open("a.lmx");
    pane.ConvertToTabbedDocument(TRUE);
    trovtest::PumpPending();
    ASSERT_TRUE(Save());
    const std::vector<BYTE> first = Stored();
    ASSERT_TRUE(Load());
    CZUDPMDIChildWnd* pChild = HostOf(&pane);
    ASSERT_NE(nullptr, pChild);
    EXPECT_TRUE(pane.IsTabbedDocument());
    CZUDPTabWnd& strip = Area().GetMDITabs();
    EXPECT_EQ(2, strip.GetTabCount());
    EXPECT_EQ(1, strip.FindTabByWindow(pChild->m_hWnd));
    ASSERT_TRUE(Save());
    EXPECT_EQ("same", FirstDifference(first, Stored()));
}

} // namespace
