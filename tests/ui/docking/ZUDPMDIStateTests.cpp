// The saved arrangement of an MDI frame's children ("MDITabsState"): what
// a save and a load reproduce in each mode, how stored documents are
// reopened, and that a damaged value changes nothing; and docking panes
// shown as tabbed documents.
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "tests/common/ui/DamagedState.h"
#include "tests/common/ui/MdiTabGroupValues.h"
#include "tests/common/ui/RectText.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/docking/SavedLayoutRect.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMainClientAreaWnd.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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
    CZUDPMDIChildWnd* OpenChildForDocument(LPCTSTR lpszPath, CObject* pObject) override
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

// A stored rectangle with no area to fit into (a client area not laid out
// yet) keeps its client coordinates within the screens' size from the
// origin, wherever the screens begin; an area given is used alone.
TEST(SavedLayoutRectTest, WithoutAnAreaARectangleIsKeptWithinTheScreensSizeFromTheOrigin)
{
    int nScreensAsked = 0;
    ScopedSeam<RECT()> screensSeam(g_dockingSeams.desktopScreens, [&] {
        ++nScreensAsked;
        return RECT{-1280, -300, 1920, 1024};  // 3200 x 1324
    });
    const struct Case {
        const char* what;
        CRect rect, area, expected;
        int nAsked;
    } cases[] = {
        {"inside", CRect(1700, 900, 1900, 1100), CRect(), CRect(1700, 900, 1900, 1100), 1},
        {"left of and above the origin", CRect(-900, -200, -700, -50), CRect(), CRect(0, 0, 200, 150), 1},
        {"past the screens' height", CRect(1700, 1300, 1900, 1400), CRect(), CRect(1700, 1224, 1900, 1324), 1},
        {"larger than the screens", CRect(-10, 0, 4000, 2000), CRect(), CRect(0, 0, 3200, 1324), 1},
        {"an area given", CRect(-900, -200, -700, -50), CRect(0, 0, 640, 480), CRect(0, 0, 200, 150), 0},
    };
    for (const Case& c : cases) {
        nScreensAsked = 0;
        EXPECT_EQ(trovtest::RectText(c.expected), trovtest::RectText(FittedInto(c.rect, c.area))) << c.what;
        EXPECT_EQ(c.nAsked, nScreensAsked) << c.what;
    }
}

// A load with no client area to fit its children into asks for the
// screens once, however many children it fits.
TEST_F(MdiStateTest, LoadWithoutClientAreaAsksForTheScreensOnce)
{
    CZUDPMDIChildWnd* a = Open("a.lmx");
    CZUDPMDIChildWnd* b = Open("b.lmx");
    ASSERT_TRUE(a && b);
    a->MoveWindow(-900, -200, 200, 150);
    b->MoveWindow(1700, 900, 200, 200);
    ASSERT_TRUE(Save());

    int nScreensAsked = 0;
    ScopedSeam<RECT()> screensSeam(g_dockingSeams.desktopScreens, [&] {
        ++nScreensAsked;
        return RECT{-1280, -300, 1920, 1024};
    });
    ::MoveWindow(frame.m_hWndMDIClient, 0, 0, 0, 0, FALSE);
    CRect rectArea;
    Area().GetClientRect(&rectArea);
    ASSERT_TRUE(rectArea.IsRectEmpty());
    ASSERT_TRUE(Load());
    EXPECT_EQ(2u, Children().size());
    EXPECT_EQ(1, nScreensAsked);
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
        const long nBlocks = trovtest::LiveHeapBlocks();
        EXPECT_FALSE(Load()) << what;
        EXPECT_EQ(nBlocks, trovtest::LiveHeapBlocks()) << what << ": nothing read stays";
        EXPECT_TRUE(frame.calls.empty()) << what;
        EXPECT_EQ(before, Children()) << what;
        EXPECT_EQ(2, int(Area().GetTabGroups().GetCount())) << what;
    };
    // One damaged load first: what a load makes once is not counted below.
    WriteRaw("MDIClientArea-0", "MDITabsState", REG_BINARY, std::vector<BYTE>(good.begin(), good.begin() + 1));
    EXPECT_FALSE(Load());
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
        // A window class of the library's where the document's object is.
        {"an object of a toolbar class", 18 * 4 + 6,
         {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00, 'C', 'Z', 'U', 'D', 'P', 'T', 'o', 'o', 'l', 'B',
          'a', 'r'}},
        {"an object of a menu class", 18 * 4 + 6,
         {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00, 'C', 'Z', 'U', 'D', 'P', 'P', 'o', 'p', 'u', 'p',
          'M', 'e', 'n', 'u'}},
        // The first tab's path "a.lmx" with a length reaching far past the end.
        {"a path's length past the end", 18 * 4, {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F}},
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

// Stored options and modes out of their ranges are brought into them.
TEST_F(MdiStateTest, StoredOptionsOutOfRangeAreClamped)
{
    frame.EnableMDITabs(TRUE);
    Open("one.lmx");
    ASSERT_TRUE(Save());
    std::vector<BYTE> bytes = Stored();
    auto put = [&](size_t nInt, int v) {
        for (int i = 0; i < 4; ++i)
            bytes[nInt * 4 + size_t(i)] = BYTE(unsigned(v) >> (8 * i));
    };
    put(1, 99);         // style code
    put(7, 100000);     // tab border size
    put(11, 7);         // orientation
    put(12, -5);        // resize margin
    WriteRaw("MDIClientArea-0", "MDITabsState", REG_BINARY, bytes);
    ASSERT_TRUE(Load());
    EXPECT_EQ(int(CZUDPTabWnd::TabStyleRoundedScrolled), Area().GetTabOptions().m_nStyleCode);
    EXPECT_EQ(64, Area().GetTabOptions().m_nTabBorderSize);
    EXPECT_EQ(CZUDPMainClientAreaWnd::GroupsHorizontal, Area().GetOrientation());
}

// A workspace whose stored-state version a test chooses.
class CMdiStateWorkspace : public CZUDPWorkspace {
public:
    void SetStoredVersion(int nMajor, int nMinor)
    {
        m_iSavedVersionMajor = nMajor;
        m_iSavedVersionMinor = nMinor;
    }
};

// State written by a library version before 9.2 has no pane id after each
// tab's colour; read with that version, every tab is a document.
TEST_F(MdiStateTest, StateBeforePaneIdsReadsWithoutThem)
{
    frame.EnableMDITabs(TRUE);
    Open("one.lmx");
    Open("two.lmx");
    ASSERT_TRUE(Save());
    std::vector<BYTE> bytes = Stored();
    // Tabs start after the options and modes (14 ints) and the strip's
    // count, active index and active mark; each is path, object flag,
    // label, resize bar mode, colour and then its pane id.
    size_t nOffset = 14 * 4 + 3 * 4;
    for (const char* path : {"one.lmx", "two.lmx"}) {
        const size_t nPaneId = nOffset + 1 + strlen(path) + 4 + 1 + strlen(path) + 4 + 4;
        ASSERT_EQ(0xFF, bytes[nPaneId]);
        bytes.erase(bytes.begin() + std::ptrdiff_t(nPaneId), bytes.begin() + std::ptrdiff_t(nPaneId + 4));
        nOffset = nPaneId;
    }
    WriteRaw("MDIClientArea-0", "MDITabsState", REG_BINARY, bytes);

    CMdiStateWorkspace workspace;
    workspace.SetStoredVersion(9, 1);
    ASSERT_TRUE(Load());
    EXPECT_EQ((std::vector<std::string>{"one.lmx", "two.lmx"}), Paths(&Area().GetMDITabs()));
    workspace.SetStoredVersion(9, 2);
    EXPECT_FALSE(Load()) << "read as current state the value is short";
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
// Saved tab groups whose window rectangles are damaged

// The largest width and height that any window below a parent (or one
// window) was given while the watch lasts (the sizes its
// WM_WINDOWPOSCHANGED messages carry).
class CMdiLoadSizeWatch {
public:
    explicit CMdiLoadSizeWatch(HWND hParent, HWND hOnly = nullptr) : m_hParent(hParent), m_hOnly(hOnly)
    {
        s_pActive = this;
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CMdiLoadSizeWatch::Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CMdiLoadSizeWatch()
    {
        if (m_hHook != nullptr)
            ::UnhookWindowsHookEx(m_hHook);
        s_pActive = nullptr;
    }
    CMdiLoadSizeWatch(const CMdiLoadSizeWatch&) = delete;
    CMdiLoadSizeWatch& operator=(const CMdiLoadSizeWatch&) = delete;
    CSize Largest() const { return m_sizeLargest; }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        CMdiLoadSizeWatch* pWatch = s_pActive;
        if (nCode == HC_ACTION && pWatch != nullptr && pMsg->message == WM_WINDOWPOSCHANGED &&
            ::IsChild(pWatch->m_hParent, pMsg->hwnd) && (pWatch->m_hOnly == nullptr || pWatch->m_hOnly == pMsg->hwnd)) {
            const auto* pPos = reinterpret_cast<const WINDOWPOS*>(pMsg->lParam);
            pWatch->m_sizeLargest.cx = std::max<long>(pWatch->m_sizeLargest.cx, pPos->cx);
            pWatch->m_sizeLargest.cy = std::max<long>(pWatch->m_sizeLargest.cy, pPos->cy);
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static CMdiLoadSizeWatch* s_pActive;
    HWND m_hParent;
    HWND m_hOnly;
    HHOOK m_hHook = nullptr;
    CSize m_sizeLargest{0, 0};
};
CMdiLoadSizeWatch* CMdiLoadSizeWatch::s_pActive = nullptr;

// The frame of the shared tab-group values (an MDI frame of 640 x 480 with
// tab groups on, documents opened by path) loading them.
class MdiTabGroupValueTest : public MdiStateTest {
protected:
    void SetUp() override
    {
        MdiStateTest::SetUp();
        frame.EnableMDITabGroups(TRUE);
        trovtest::PumpPending();
    }
    // Loads the value; the largest size a window of the client area got
    // on the way.
    CSize LoadValue(const trovtest::SavedBytes& bytes, BOOL* pbLoaded)
    {
        WriteRaw("MDIClientArea-0", "MDITabsState", REG_BINARY, bytes);
        CMdiLoadSizeWatch watch(frame.m_hWndMDIClient);
        *pbLoaded = Load();
        return watch.Largest();
    }
    // What the value holds: two groups side by side, a.lmx and b.lmx, then
    // c.lmx and a second window on a.lmx; the second group and c.lmx
    // active.  Every group lies in the client area and shows its
    // documents over its window area.
    void ExpectTheSavedGroups(const std::string& what)
    {
        ASSERT_EQ(2, int(Area().GetTabGroups().GetCount())) << what;
        EXPECT_EQ((std::vector<std::string>{"open a.lmx", "open b.lmx", "open c.lmx", "new a.lmx"}), frame.calls)
            << what;
        EXPECT_EQ((std::vector<std::string>{"a.lmx", "b.lmx"}), Paths(Group(0))) << what;
        EXPECT_EQ((std::vector<std::string>{"c.lmx", "a.lmx"}), Paths(Group(1))) << what;
        EXPECT_TRUE(Group(1)->IsActiveInGroup()) << what;
        EXPECT_EQ(Group(1)->GetTabWindow(0)->GetSafeHwnd(), frame.MDIGetActiveHwnd()) << what;
        CRect rectArea;
        Area().GetClientRect(&rectArea);
        for (int i = 0; i < 2; ++i) {
            CZUDPTabWnd* pGroup = Group(i);
            CRect rectGroup;
            pGroup->GetWindowRect(&rectGroup);
            Area().ScreenToClient(&rectGroup);
            CRect rectInside;
            rectInside.IntersectRect(rectGroup, rectArea);
            EXPECT_EQ(trovtest::RectText(rectGroup), trovtest::RectText(rectInside))
                << what << ": group " << i << " inside the client area";
            EXPECT_GT(rectGroup.Width(), 40) << what << ": group " << i;
            CRect rectShown;
            pGroup->GetWndArea(rectShown);
            pGroup->MapWindowPoints(&Area(), &rectShown);
            for (int iTab = 0; iTab < pGroup->GetTabCount(); ++iTab) {
                CRect rectChild;
                pGroup->GetTabWindow(iTab)->GetWindowRect(&rectChild);
                Area().ScreenToClient(&rectChild);
                EXPECT_EQ(trovtest::RectText(rectShown), trovtest::RectText(rectChild))
                    << what << ": group " << i << ", tab " << iTab;
            }
        }
    }
    CSize AreaSize()
    {
        CRect rect;
        Area().GetClientRect(&rect);
        return rect.Size();
    }
};

// The saved value of two groups opens its four documents in their groups,
// and a save writes it again byte for byte.
TEST_F(MdiTabGroupValueTest, TheSavedGroupsComeBack)
{
    const trovtest::SavedBytes good = trovtest::MdiTabGroupsGood();
    BOOL bLoaded = FALSE;
    const CSize sizeLargest = LoadValue(good, &bLoaded);
    ASSERT_TRUE(bLoaded);
    ExpectTheSavedGroups("the saved value");
    EXPECT_LE(sizeLargest.cx, AreaSize().cx);
    EXPECT_LE(sizeLargest.cy, AreaSize().cy);
    ASSERT_TRUE(Save());
    EXPECT_EQ("same", FirstDifference(good, Stored()));
}

// A group's stored window rectangle is outside input: one far away, huge,
// inverted or reaching the ends of the integer range is still accepted,
// and every window of the load gets a size within the client area (the
// windows are laid out and painted at the size they are given: a group
// hundreds of millions of pixels long made the load take minutes).
TEST_F(MdiTabGroupValueTest, StoredGroupRectanglesAreFittedToTheClientArea)
{
    const trovtest::SavedBytes good = trovtest::MdiTabGroupsGood();
    auto withRect = [](trovtest::SavedBytes bytes, size_t nOffset, int left, int top, int right, int bottom) {
        const int values[] = {left, top, right, bottom};
        for (int i = 0; i < 4; ++i)
            bytes = trovtest::WithInt32At(bytes, nOffset + 4 * size_t(i), values[i]);
        return bytes;
    };
    const size_t first = trovtest::kMdiFirstGroupRectOffset;
    const size_t second = trovtest::kMdiSecondGroupRectOffset;
    const struct Case {
        const char* what;
        trovtest::SavedBytes bytes;
    } cases[] = {
        {"the second group 671 million pixels wide and tall, a copy of the start trailing",
         trovtest::MdiTabGroupsWideGroup()},
        {"the first group 268 million pixels tall", trovtest::MdiTabGroupsTallGroup()},
        {"the first group over the whole integer range", withRect(good, first, INT_MIN, INT_MIN, INT_MAX, INT_MAX)},
        {"the second group inverted and a billion pixels wide", withRect(good, second, 1 << 30, 476, 320, 23)},
        {"both groups far away", withRect(withRect(good, first, -50000, -90000, -49684, -89547), second, 90000, 70000,
                                          90316, 70453)},
    };
    for (const Case& c : cases) {
        BOOL bLoaded = FALSE;
        const CSize sizeLargest = LoadValue(c.bytes, &bLoaded);
        ASSERT_TRUE(bLoaded) << c.what;
        ExpectTheSavedGroups(c.what);
        EXPECT_LE(sizeLargest.cx, AreaSize().cx) << c.what << ": the widest window of the load";
        EXPECT_LE(sizeLargest.cy, AreaSize().cy) << c.what << ": the tallest window of the load";
    }
}

// The strip of MDI tabs, too, is never made bigger than the frame's
// client area by its stored rectangle.
TEST_F(MdiStateTest, StoredStripRectangleIsFittedToTheFrame)
{
    frame.EnableMDITabs(TRUE);
    Open("one.lmx");
    Open("two.lmx");
    ASSERT_TRUE(Save());
    trovtest::SavedBytes bytes = Stored();
    // The strip's record ends with its window rectangle.
    const size_t nRect = bytes.size() - 16;
    for (int i = 0; i < 4; ++i)
        bytes = trovtest::WithInt32At(bytes, nRect + 4 * size_t(i), i < 2 ? 0 : 0x30000000);
    WriteRaw("MDIClientArea-0", "MDITabsState", REG_BINARY, bytes);
    CSize sizeLargest;
    BOOL bLoaded = FALSE;
    {
        CMdiLoadSizeWatch watch(frame.m_hWnd, Area().GetMDITabs().GetSafeHwnd());
        bLoaded = Load();
        sizeLargest = watch.Largest();
    }
    ASSERT_TRUE(bLoaded);
    EXPECT_EQ((std::vector<std::string>{"one.lmx", "two.lmx"}), Paths(&Area().GetMDITabs()));
    CRect rectFrame;
    frame.GetClientRect(&rectFrame);
    EXPECT_LE(sizeLargest.cx, rectFrame.Width());
    EXPECT_LE(sizeLargest.cy, rectFrame.Height());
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

// Closing the document's child, or hiding the pane, hands the pane back
// to the frame's layout, hidden; shown again, it is docked there.
TEST_F(MdiPaneDocumentTest, ClosingTheDocumentHidesThePaneInTheFrame)
{
    frame.EnableMDITabs(TRUE);
    struct Case {
        const char* what;
        void (*close)(CZUDPDockingControlBar& pane, CZUDPMDIChildWnd& child);
    } cases[] = {
        {"the child closes", [](CZUDPDockingControlBar&, CZUDPMDIChildWnd& child) { child.SendMessage(WM_CLOSE); }},
        {"the pane hides", [](CZUDPDockingControlBar& pane, CZUDPMDIChildWnd&) { pane.ShowBar(FALSE, FALSE, FALSE); }},
    };
    for (const Case& c : cases) {
        pane.ConvertToTabbedDocument(TRUE);
        CZUDPMDIChildWnd* pChild = HostOf(&pane);
        ASSERT_NE(nullptr, pChild) << c.what;
        const HWND hChild = pChild->m_hWnd;
        c.close(pane, *pChild);
        trovtest::PumpPending();
        EXPECT_FALSE(::IsWindow(hChild)) << c.what;
        EXPECT_EQ(static_cast<CWnd*>(&frame), pane.GetParent()) << c.what;
        EXPECT_FALSE(pane.IsTabbedDocument()) << c.what;
        EXPECT_FALSE(pane.IsWindowVisible()) << c.what;
        pane.ShowBar(TRUE, FALSE, FALSE);
        EXPECT_TRUE(pane.IsWindowVisible()) << c.what;
        EXPECT_EQ(&pane, frame.GetDockManager()->LocateBarById(4101)) << c.what;
    }
}

// A frame destroyed without closing takes a pane shown as a document with
// it, and no window of the pane's layout outlives it.
TEST_F(MdiPaneDocumentTest, DestroyedFrameTakesThePaneDocumentWithIt)
{
    frame.EnableMDITabs(TRUE);
    pane.ConvertToTabbedDocument(TRUE);
    ASSERT_NE(nullptr, HostOf(&pane));
    const HWND hFrame = frame.m_hWnd;
    frame.DestroyWindow();
    trovtest::PumpPending();
    EXPECT_FALSE(::IsWindow(pane.GetSafeHwnd()));
    // The OLE apartment's own window, which the system makes the first time
    // a test of this program uses OLE on the thread, lives as long as OLE
    // on the thread, not with any frame: it is no window of the layout.
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND hWnd, LPARAM) -> BOOL {
        char sz[128] = "";
        ::GetClassNameA(hWnd, sz, sizeof sz);
        if (std::string(sz) != "OleMainThreadWndClass")
            ADD_FAILURE() << "a window outlives the frame: class " << sz;
        return TRUE;
    }, 0);
    EXPECT_FALSE(::IsWindow(hFrame));
}

// The program destroys a pane shown as a tabbed document, and deletes it
// at once: its document window, left with nothing to show, closes too,
// and its tab goes; the window does not read the deleted pane (whose
// memory faults when read after its delete) as it closes.
TEST_F(MdiPaneDocumentTest, APaneDestroyedAsADocumentTakesItsWindowAlong)
{
    frame.EnableMDITabs(TRUE);
    CZUDPDockingControlBar* pPane = nullptr;
    {
        trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
        pPane = new CZUDPDockingControlBar;
    }
    ASSERT_TRUE(pPane->CreateBar("Events", &frame, CRect(0, 0, 180, 200), TRUE, 4102,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
    pPane->SetDockableSides(CBRS_ALIGN_ANY);
    ASSERT_TRUE(pPane->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    pPane->ConvertToTabbedDocument(TRUE);
    trovtest::PumpPending();
    CZUDPMDIChildWnd* pChild = HostOf(pPane);
    ASSERT_NE(nullptr, pChild);
    const HWND hChild = pChild->m_hWnd;
    trovtest::CScriptedApp app;
    const std::vector<std::string> failures = app.RunTable(
        &frame, {
                    {"the program destroys the pane and deletes it",
                     [&] {
                         pPane->DestroyWindow();
                         delete pPane;
                         pPane = nullptr;
                     }},
                    {"the document window closed with it",
                     [&] {
                         app.Check(!::IsWindow(hChild), "the document window stays, showing nothing");
                         app.Check(Area().GetMDITabs().FindTabByWindow(hChild) < 0, "its tab stays");
                     }},
                });
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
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

namespace {

// ---------------------------------------------------------------------------
// Many tabs at once

using MdiTabBatchTest = MdiStateTest;

// Children taken up together are laid out once, at the end: every new tab
// gets its place, and the active child ends on top of the others.  Batches
// nest, and ending one too many does nothing.
TEST_F(MdiTabBatchTest, TabsAddedTogetherAreLaidOutAndTheActiveChildRaised)
{
    frame.EnableMDITabs(TRUE);
    for (const char* path : {"1.lmx", "2.lmx", "3.lmx", "4.lmx", "5.lmx"})
        Open(path);
    CZUDPTabWnd& strip = Area().GetMDITabs();
    frame.MDIActivate(CWnd::FromHandle(Children().back()));   // the bottom child
    trovtest::PumpPending();
    const HWND hActive = frame.MDIGetActiveHwnd();

    strip.RemoveEveryTab();
    Area().UpdateMDITabs(FALSE);
    ASSERT_EQ(5, strip.GetTabCount());
    EXPECT_FALSE(strip.IsInTabBatch());
    for (int i = 0; i < strip.GetTabCount(); ++i) {
        CRect rect;
        EXPECT_TRUE(strip.GetTabRectAt(i, rect) && !rect.IsRectEmpty()) << "tab " << i;
    }
    EXPECT_EQ(hActive, ::GetWindow(frame.m_hWndMDIClient, GW_CHILD)) << "the active child is on top";
    EXPECT_EQ(hActive, strip.GetActiveTabWindow()->GetSafeHwnd());

    strip.RemoveEveryTab();
    strip.BeginTabBatch();
    strip.BeginTabBatch();
    CDocumentChild* pFirst = dynamic_cast<CDocumentChild*>(CWnd::FromHandlePermanent(Children().front()));
    ASSERT_NE(nullptr, pFirst);
    strip.AppendTab(pFirst, "1.lmx", -1, TRUE);
    strip.EndTabBatch();
    EXPECT_TRUE(strip.IsInTabBatch());
    strip.EndTabBatch();
    CRect rect;
    EXPECT_TRUE(strip.GetTabRectAt(0, rect) && !rect.IsRectEmpty());
    strip.EndTabBatch();   // one too many: nothing happens
    EXPECT_FALSE(strip.IsInTabBatch());
}

} // namespace
