// The frame's docking layout in the registry: what is written (byte for
// byte where the bytes are ours), what a load and apply bring back, and
// that a damaged value changes nothing.  Every case writes below its own
// test key; the panes' own states go there too.
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/GuardedHeapWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/docking/ZUDPAutoHideBars.h"
#include "ui/docking/ZUDPBarContainerManager.h"
#include "ui/docking/ZUDPBaseTabWnd.h"
#include "ui/docking/ZUDPBaseTabbedBar.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"
#include "ui/docking/ZUDPDockingSeams.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/docking/ZUDPSlider.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

namespace {

const char kLayoutValueName[] = "DockingCBAndSliders";

class CLayoutPane : public CZUDPDockingControlBar {};

// A workspace that says which library version wrote the stored state.
class CLayoutWorkspace : public CZUDPWorkspace {
public:
    CLayoutWorkspace(int nMajor, int nMinor)
    {
        m_iSavedVersionMajor = nMajor;
        m_iSavedVersionMinor = nMinor;
    }
};

// A frame at the screen's origin with panes made by id.
struct LayoutSite {
    CZUDPFrameWnd frame;
    std::vector<std::unique_ptr<CLayoutPane>> panes;

    LayoutSite()
    {
        EXPECT_TRUE(frame.CreateEx(0, nullptr, "layout", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
        Dock().EnableDocking(CBRS_ALIGN_ANY);
        frame.RecalcLayout();
    }
    ~LayoutSite()
    {
        for (auto& pane : panes)
            if (::IsWindow(pane->GetSafeHwnd()))
                pane->DestroyWindow();
        frame.DestroyWindow();
    }
    CZUDPDockManager& Dock() { return *frame.GetDockManager(); }
    CLayoutPane* Pane(UINT nID, int cx = 120, int cy = 120, DWORD dwMore = 0)
    {
        panes.push_back(std::make_unique<CLayoutPane>());
        CLayoutPane* pPane = panes.back().get();
        EXPECT_TRUE(pPane->CreateBar("Pane", &frame, CRect(0, 0, cx, cy), TRUE, nID,
                                     WS_CHILD | WS_VISIBLE | CBRS_LEFT | dwMore, 0x20, 0x0F));
        pPane->SetDockableSides(CBRS_ALIGN_ANY);
        return pPane;
    }
    // The default sliders of the bar list, in order.
    std::vector<CZUDPSlider*> Sliders()
    {
        std::vector<CZUDPSlider*> out;
        for (POSITION pos = Dock().GetBarList().GetHeadPosition(); pos != nullptr;)
            if (auto* pSlider = DYNAMIC_DOWNCAST(CZUDPSlider, Dock().GetBarList().GetNext(pos)))
                out.push_back(pSlider);
        return out;
    }
    // Every slider window of the frame (listed or not).
    int SliderWindows()
    {
        int n = 0;
        for (HWND h = ::GetWindow(frame.GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            n += DYNAMIC_DOWNCAST(CZUDPSlider, CWnd::FromHandlePermanent(h)) != nullptr;
        return n;
    }
};

// Little-endian 32-bit values as the archive writes them.
std::vector<BYTE> Ints(std::initializer_list<int32_t> values)
{
    std::vector<BYTE> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(BYTE(uint32_t(v) >> (8 * i)));
    return out;
}
int32_t IntAt(const std::vector<BYTE>& bytes, size_t offset)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Where two archives first differ, with the bytes around it; empty when
// they are the same.
std::string Difference(const std::vector<BYTE>& expected, const std::vector<BYTE>& actual)
{
    if (expected == actual)
        return std::string();
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    std::string text = "sizes " + std::to_string(expected.size()) + "/" + std::to_string(actual.size()) +
                       ", first difference at " + std::to_string(i) + ":";
    for (const std::vector<BYTE>* pBytes : {&expected, &actual}) {
        text += "\n";
        for (size_t j = i - std::min<size_t>(i, 8); j < std::min(pBytes->size(), i + 24); ++j) {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%02x ", (*pBytes)[j]);
            text += hex;
        }
    }
    return text;
}

class SavedDockLayoutTest : public trovtest::RegistryTestKey {
protected:
    std::unique_ptr<LayoutSite> site;
    CPoint cursor{-1000, -1000};
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [this](POINT* p) {
                                            *p = cursor;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState, [](int) { return SHORT(0); }};

    void SetUp() override
    {
        trovtest::RegistryTestKey::SetUp();
        site = std::make_unique<LayoutSite>();
    }
    void TearDown() override
    {
        site.reset();
        trovtest::RegistryTestKey::TearDown();
    }
    // The profile path the layout and the panes' states go under.
    CString Profile() const { return Path() + "\\"; }
    CZUDPDockManager& Dock() { return site->Dock(); }
    BOOL Save() { return Dock().SaveState(Profile(), 0); }
    std::vector<BYTE> Stored(DWORD* pType = nullptr) { return ReadRaw("ZUDPDockManager-0", kLayoutValueName, pType); }
    void Plant(const std::vector<BYTE>& bytes) { WriteRaw("ZUDPDockManager-0", kLayoutValueName, REG_BINARY, bytes); }
    BOOL Load() { return Dock().LoadState(Profile(), 0); }

    // `a` docked at the frame's left, and below it a tabbed pane without an
    // id of its own holding `t1` and `t2`; null when a step failed.
    CZUDPTabbedControlBar* TabbedPaneBelow(CLayoutPane* a, CLayoutPane* t1, CLayoutPane* t2)
    {
        if (!a->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE))
            return nullptr;
        auto* pTabbed = new CZUDPTabbedControlBar(TRUE);
        if (!pTabbed->CreateBar("", &site->frame, CRect(0, 0, 150, 150), TRUE, (UINT)-1,
                                WS_CHILD | WS_VISIBLE | CBRS_LEFT)) {
            delete pTabbed; // no window to end it
            return nullptr;
        }
        const bool bDocked = pTabbed->AddPaneAsTab(t1, TRUE, FALSE, TRUE) && pTabbed->AddPaneAsTab(t2, TRUE, FALSE, TRUE) &&
                             pTabbed->DockBesidePane(a, CBRS_ALIGN_BOTTOM);
        return bDocked ? pTabbed : nullptr;
    }
    // Two panes on the left, one under the other, and one on the right.
    void DockThree(CLayoutPane*& a, CLayoutPane*& b, CLayoutPane*& c, UINT nFirstID = 101)
    {
        a = site->Pane(nFirstID);
        b = site->Pane(nFirstID + 1);
        c = site->Pane(nFirstID + 2);
        ASSERT_TRUE(a->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
        ASSERT_TRUE(b->DockBesidePane(a, CBRS_ALIGN_BOTTOM));
        ASSERT_TRUE(c->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));
    }

    // a floats in a group frame and b, floated apart, joins it beside a.
    void FloatTogether(CLayoutPane* a, CLayoutPane* b, CZUDPMultiMiniFrameWnd*& pGroup)
    {
        ASSERT_TRUE(a->FloatBar(CRect(300, 100, 600, 400), ZUDP_DM_MENU, TRUE));
        pGroup = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, a->GetParentMiniFrame(TRUE));
        ASSERT_NE(nullptr, pGroup);
        ASSERT_TRUE(b->FloatBar(CRect(100, 450, 250, 580), ZUDP_DM_MENU, TRUE));
        CRect rectA;
        a->GetWindowRect(&rectA);
        cursor = CPoint(rectA.right - 3, rectA.top + rectA.Height() / 2);
        ASSERT_FALSE(pGroup->DockPaneAtCursor(b));
    }
};

} // namespace

// A frame without bars writes a whole archive: every count 0, the hidden
// panes' count included.
TEST_F(SavedDockLayoutTest, AnEmptyFrameWritesCountsOfZero)
{
    ASSERT_TRUE(Save());
    DWORD type = 0;
    EXPECT_EQ(Ints({0, 0, 0, 0, 0}), Stored(&type));
    EXPECT_EQ(DWORD(REG_BINARY), type);
    EXPECT_TRUE(Load());
}

// The archive's frame: no tabbed bars, two sliders and three panes written
// from the tail of the bar list (a slider before the panes it carries),
// and the three trailing counts.  Loading and applying it on the frame
// brings every pane back into a slider of its side, and saving again
// writes the same bytes.
TEST_F(SavedDockLayoutTest, DockedPanesAndSlidersComeBackAndSaveTheSameBytes)
{
    CLayoutPane *a, *b, *c;
    DockThree(a, b, c);
    site->frame.RecalcLayout();
    const int nSliderWindows = site->SliderWindows();  // the default ones and the one between a and b
    ASSERT_TRUE(Save());
    const std::vector<BYTE> bytes = Stored();
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(0, IntAt(bytes, 0)) << "no tabbed bars";
    EXPECT_EQ(5, IntAt(bytes, 4)) << "two sliders, three panes";
    EXPECT_EQ(0, IntAt(bytes, 8)) << "the tail of the list is a slider";
    EXPECT_EQ(Ints({0, 0, 0}), std::vector<BYTE>(bytes.end() - 12, bytes.end()))
        << "no floating frames, auto-hidden or hidden panes";
    EXPECT_EQ(Ints({1}), std::vector<BYTE>(bytes.end() - 20, bytes.end() - 16));
    EXPECT_EQ(Ints({101}), std::vector<BYTE>(bytes.end() - 16, bytes.end() - 12)) << "the head's pane comes last";

    // The user moves things about; the saved layout puts them back.
    ASSERT_TRUE(c->DockBesidePane(a, CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(b->DockToFrameSide(CBRS_ALIGN_TOP, nullptr, FALSE));
    ASSERT_TRUE(Load());
    Dock().ApplyLoadedState();

    ASSERT_NE(nullptr, a->GetDefaultSlider());
    EXPECT_EQ(a->GetDefaultSlider(), b->GetDefaultSlider());
    EXPECT_NE(a->GetDefaultSlider(), c->GetDefaultSlider());
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), a->GetDockedSide());
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), b->GetDockedSide());
    EXPECT_EQ(DWORD(CBRS_ALIGN_RIGHT), c->GetDockedSide());
    EXPECT_EQ(2u, site->Sliders().size()) << "the sliders the panes left are gone";
    EXPECT_EQ(nSliderWindows, site->SliderWindows());
    for (CLayoutPane* p : {a, b, c})
        EXPECT_TRUE(p->IsWindowVisible());
    CRect ra, rb;
    a->GetWindowRect(&ra);
    b->GetWindowRect(&rb);
    EXPECT_LT(ra.top, rb.top) << "the first pane stays above the second";

    ASSERT_TRUE(Save());
    EXPECT_EQ("", Difference(bytes, Stored()));
}

// A pane hidden in its slider comes back hidden in the same slider.
TEST_F(SavedDockLayoutTest, AHiddenDockedPaneComesBackHidden)
{
    CLayoutPane *a, *b, *c;
    DockThree(a, b, c);
    b->ShowBar(FALSE, FALSE, FALSE);
    ASSERT_TRUE(Save());
    b->ShowBar(TRUE, FALSE, FALSE);
    ASSERT_TRUE(Load());
    Dock().ApplyLoadedState();
    EXPECT_FALSE(b->IsWindowVisible());
    EXPECT_TRUE(a->IsWindowVisible());
    EXPECT_EQ(a->GetDefaultSlider(), b->GetDefaultSlider());
}

// A floating pane is written with its floating frame; the frame made
// from the archive takes the pane back at the saved place.
TEST_F(SavedDockLayoutTest, AFloatingPaneComesBackInItsFrame)
{
    // Sliders take their ids from the library's counter; in the second row
    // the first slider the docking makes carries the floating pane's id.
    const UINT nextSliderID = UINT(CZUDPBarContainerManager::GetSliderIDCounter());
    const struct {
        const char* name;
        UINT nFirstID;
    } cases[] = {{"ids of their own", 101}, {"an id a slider also carries", nextSliderID - 2}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        site = std::make_unique<LayoutSite>();
        CLayoutPane *a, *b, *c;
        DockThree(a, b, c, row.nFirstID);
        ASSERT_TRUE(c->FloatBar(CRect(300, 100, 460, 300), ZUDP_DM_MENU, TRUE));
        CZUDPMiniFrameWnd* pOld = c->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pOld);
        CRect rectFloat;
        pOld->GetWindowRect(&rectFloat);
        ASSERT_TRUE(Save());
        const std::vector<BYTE> bytes = Stored();
        EXPECT_EQ(Ints({0, 0}), std::vector<BYTE>(bytes.end() - 8, bytes.end()));

        pOld->SetWindowPos(nullptr, 20, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(Load());
        ASSERT_EQ(2, Dock().GetMiniFrames().GetCount()) << "the loaded frame waits beside the old one";
        Dock().ApplyLoadedState();

        CZUDPMiniFrameWnd* pNew = c->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pNew);
        EXPECT_EQ(1, Dock().GetMiniFrames().GetCount()) << "the old frame went";
        CRect rect;
        pNew->GetWindowRect(&rect);
        EXPECT_EQ(rectFloat.TopLeft(), rect.TopLeft());
        EXPECT_EQ(a->GetDefaultSlider(), b->GetDefaultSlider());
        EXPECT_EQ(c, Dock().LocateBarById(c->GetDlgCtrlID(), TRUE));
    }
}

// A load asks the desktop for its sizes once each, however many places it
// checks against them (each pane's own state, each slider), and checks
// every place against those answers; the next load asks again and follows
// a desktop that changed in between.
TEST_F(SavedDockLayoutTest, EachLoadAsksTheDesktopOnceAndChecksEveryPlaceAgainstIt)
{
    CLayoutPane *a, *b, *c;
    DockThree(a, b, c);
    ASSERT_TRUE(Save());
    // c's own state: a place to float at far larger than any desktop.
    const int32_t kHuge[4] = {100, 100, 0x10000000, 0x10000000};
    ASSERT_EQ(1, trovtest::SetValuesOfKeysEndingIn(HKEY_CURRENT_USER, std::string(Path()), "-103", "RectRecentFloat",
                                                   kHuge, sizeof(kHuge)));

    int nSizeAsked = 0, nScreensAsked = 0;
    SIZE largest = {};
    ScopedSeam<SIZE()> sizeSeam(g_dockingSeams.largestWindowSize, [&] {
        ++nSizeAsked;
        return largest;
    });
    ScopedSeam<RECT()> screensSeam(g_dockingSeams.desktopScreens, [&] {
        ++nScreensAsked;
        return RECT{0, 0, 1600, 1200};
    });
    // Both larger than the frame, which a pane's place may always fill.
    const SIZE desktops[] = {{800, 600}, {1000, 700}};
    for (const SIZE& size : desktops) {
        SCOPED_TRACE(testing::Message() << "windows up to " << size.cx << "x" << size.cy);
        largest = size;
        nSizeAsked = nScreensAsked = 0;
        ASSERT_TRUE(Load());
        EXPECT_EQ(1, nSizeAsked);
        EXPECT_EQ(1, nScreensAsked);
        EXPECT_EQ(CRect(100, 100, 100 + size.cx, 100 + size.cy), c->GetRecentDockInfo().m_rectRecentFloatingRect);
        Dock().ApplyLoadedState();
    }
}

// Panes a loaded layout left hidden are written by id; from version 9.2
// on a load hides them again and lists them.  An older state has no such
// items (nothing after the auto-hide records is read), and neither has a
// state read without a workspace.
TEST_F(SavedDockLayoutTest, HiddenPanesFollowTheStoredStateVersion)
{
    struct Case {
        const char* name;
        int nMajor;  // -1: no workspace
        int nMinor;
        bool bHidden;
    };
    const Case cases[] = {
        {"11.0", 11, 0, true},
        {"9.2", 9, 2, true},
        {"9.1", 9, 1, false},
        {"no workspace", -1, 0, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        site = std::make_unique<LayoutSite>();
        CLayoutPane *a, *b, *c;
        DockThree(a, b, c);
        c->UndockBar(FALSE);
        c->ShowWindow(SW_HIDE);
        Dock().AddHiddenBar(c);
        ASSERT_TRUE(Save());
        const std::vector<BYTE> bytes = Stored();
        EXPECT_EQ(Ints({1, 103}), std::vector<BYTE>(bytes.end() - 8, bytes.end()));

        // The pane is docked again before the load.
        ASSERT_TRUE(c->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));
        c->ShowWindow(SW_SHOW);
        Dock().RemoveHiddenBar(c);
        std::unique_ptr<CLayoutWorkspace> workspace;
        if (row.nMajor != -1)
            workspace = std::make_unique<CLayoutWorkspace>(row.nMajor, row.nMinor);
        ASSERT_TRUE(Load());
        Dock().ApplyLoadedState();
        EXPECT_EQ(row.bHidden, Dock().GetRestoredHiddenBars().Find(c->GetSafeHwnd()) != nullptr);
        EXPECT_EQ(row.bHidden, !c->IsWindowVisible());
        EXPECT_EQ(row.bHidden, c->GetDefaultSlider() == nullptr);
        EXPECT_TRUE(a->IsWindowVisible());
    }
}

// A pane the application no longer makes is skipped; the others come
// back.  A tabbed bar that is gone has its tab data stepped over instead
// of ending the load.
TEST_F(SavedDockLayoutTest, UnknownPanesAndTabbedBarsAreSkipped)
{
    CLayoutPane *a, *b, *c;
    DockThree(a, b, c);
    ASSERT_TRUE(Save());
    std::vector<BYTE> bytes = Stored();

    site = std::make_unique<LayoutSite>();
    CLayoutPane* a2 = site->Pane(101);
    CLayoutPane* c2 = site->Pane(103);
    ASSERT_TRUE(a2->DockToFrameSide(CBRS_ALIGN_TOP, nullptr, FALSE));
    ASSERT_TRUE(c2->DockBesidePane(a2, CBRS_ALIGN_RIGHT));

    // One tabbed bar of id 999 with one tab, ahead of the bar entries.
    std::vector<BYTE> planted = Ints({1, 999, 1});
    planted.push_back(3);
    for (char ch : {'x', 'y', 'z'})
        planted.push_back(BYTE(ch));
    for (BYTE v : Ints({1, 777, 1, -1, -1, 0, 0}))
        planted.push_back(v);
    planted.insert(planted.end(), bytes.begin() + 4, bytes.end());
    Plant(planted);

    ASSERT_TRUE(Load());
    Dock().ApplyLoadedState();
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), a2->GetDockedSide());
    EXPECT_EQ(DWORD(CBRS_ALIGN_RIGHT), c2->GetDockedSide());
    EXPECT_NE(a2->GetDefaultSlider(), c2->GetDefaultSlider());
    EXPECT_EQ(2u, site->Sliders().size());
}

// The writer counts only what it writes: an auto-hide slider that carries
// no pane and a pane without an id of its own are left out, so the
// archive still reads whole.
TEST_F(SavedDockLayoutTest, TheWriterCountsOnlyWhatItWrites)
{
    CLayoutPane *a, *b, *c;
    DockThree(a, b, c);
    CLayoutPane* loose = site->Pane((UINT)-1);
    ASSERT_TRUE(loose->DockBesidePane(c, CBRS_ALIGN_BOTTOM));
    auto* pEmpty = new CZUDPSlider;
    pEmpty->Init(TRUE, &site->frame);
    ASSERT_TRUE(pEmpty->CreateSlider(0, CZUDPSlider::kVertical, CRect(0, 0, 4, 40), &site->frame, -1));
    ASSERT_TRUE(Dock().RegisterBar(pEmpty, TRUE, TRUE));

    ASSERT_TRUE(Save());
    const std::vector<BYTE> bytes = Stored();
    EXPECT_EQ(5, IntAt(bytes, 4)) << "two sliders and the three panes with ids";
    EXPECT_EQ(Ints({0, 0, 0}), std::vector<BYTE>(bytes.end() - 12, bytes.end()));
    EXPECT_TRUE(Load());
    Dock().UnregisterBar(pEmpty, TRUE);
}

// A damaged value loads nothing and changes nothing: no slider or frame
// made while reading stays, no pane is taken for a restored one, and
// applying afterwards moves no pane.
TEST_F(SavedDockLayoutTest, ADamagedValueChangesNothing)
{
    CLayoutPane *a, *b, *c;
    DockThree(a, b, c);
    ASSERT_TRUE(c->FloatBar(CRect(300, 100, 460, 300), ZUDP_DM_MENU, TRUE));
    ASSERT_TRUE(Save());
    const std::vector<BYTE> good = Stored();
    ASSERT_TRUE(c->DockBesidePane(a, CBRS_ALIGN_RIGHT));

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> truncatedFrame(good.begin(), good.end() - 30);
    std::vector<BYTE> hugeCount = good;
    std::memcpy(hugeCount.data() + 4, Ints({0x7FFFFFF}).data(), 4);
    std::vector<BYTE> badKind = good;
    std::memcpy(badKind.data() + 8, Ints({7}).data(), 4);
    std::vector<BYTE> negativeTabbed = good;
    std::memcpy(negativeTabbed.data(), Ints({-1}).data(), 4);
    std::vector<BYTE> foreignClass = good;
    for (size_t i = 0; i + 17 <= foreignClass.size(); ++i)
        if (std::memcmp(foreignClass.data() + i, "CZUDPMiniFrameWnd", 17) == 0)
            std::memcpy(foreignClass.data() + i, "CZUDPDockBarXXXXX", 17);
    const Case cases[] = {
        {"cut inside the floating frame", truncatedFrame},
        {"a bar count beyond the bytes", hugeCount},
        {"an entry kind of neither 0 nor 1", badKind},
        {"a negative tabbed count", negativeTabbed},
        {"a frame of a foreign class", foreignClass},
        {"only the first value", std::vector<BYTE>(good.begin(), good.begin() + 4)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Plant(row.bytes);
        CZUDPSlider* pBefore = a->GetDefaultSlider();
        const auto slidersBefore = site->Sliders();
        const int nWindowsBefore = site->SliderWindows();
        const INT_PTR nFramesBefore = Dock().GetMiniFrames().GetCount();
        for (CLayoutPane* p : {a, b, c})
            p->SetRestoredFromRegistry(FALSE);
        EXPECT_FALSE(Load());
        EXPECT_TRUE(Dock().IsRestoreDisabled());
        for (CLayoutPane* p : {a, b, c})
            EXPECT_FALSE(p->IsRestoredFromRegistry()) << "a pane is taken for one the failed load restored";
        Dock().ApplyLoadedState();
        EXPECT_EQ(slidersBefore, site->Sliders());
        EXPECT_EQ(nWindowsBefore, site->SliderWindows());
        EXPECT_EQ(nFramesBefore, Dock().GetMiniFrames().GetCount());
        EXPECT_EQ(pBefore, a->GetDefaultSlider());
        EXPECT_EQ(pBefore, c->GetDefaultSlider()) << "the pane stays where the user put it";
        EXPECT_EQ(nullptr, c->GetParentMiniFrame(TRUE));
    }
    // The good value still loads afterwards.
    Plant(good);
    EXPECT_TRUE(Load());
    EXPECT_FALSE(Dock().IsRestoreDisabled());
}

// An auto-hidden pane's record: its id, side, visible, an empty pane-id
// list, its rectangle as 16 raw bytes and its strip's three flags.  A
// load reads the records back whole.
TEST_F(SavedDockLayoutTest, AutoHideRecordsKeepTheStripFlags)
{
    CLayoutPane* pane = site->Pane(110, 150, 200);
    ASSERT_TRUE(pane->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_TRUE(Dock().EnableAutoHidePanes(CBRS_ALIGN_ANY));
    CZUDPAutoHideToolBar* pStrip = Dock().AddAutoHideBar(pane);
    ASSERT_NE(nullptr, pStrip);
    pStrip->SetGroupMarks(FALSE, TRUE);
    auto* pCarrier = new CZUDPSlider;
    pCarrier->Init(TRUE, &site->frame);
    ASSERT_TRUE(pCarrier->CreateSlider(0, CZUDPSlider::kVertical, CRect(0, 0, 4, 40), &site->frame, -1));
    pCarrier->SetCarriedPane(pane);
    ASSERT_TRUE(Dock().RegisterBar(pCarrier, TRUE, TRUE));
    CRect rect;
    pane->GetWindowRect(&rect);

    ASSERT_TRUE(Save());
    const std::vector<BYTE> bytes = Stored();
    std::vector<BYTE> record = Ints({1, 110, int32_t(CBRS_ALIGN_LEFT), 1, 0, rect.left, rect.top, rect.right,
                                     rect.bottom, 0, 1, pStrip->GetShowActivateFlag() ? 1 : 0});
    record.insert(record.end(), 4, 0);  // the hidden panes' count
    ASSERT_GE(bytes.size(), record.size());
    EXPECT_EQ(record, std::vector<BYTE>(bytes.end() - record.size(), bytes.end()));

    ASSERT_TRUE(Load());
    ASSERT_EQ(1, Dock().GetLoadedAutoHideInfo().GetCount());
    const ZUDP_AUTOHIDEBAR_SAVE_INFO& info = Dock().GetLoadedAutoHideInfo().GetHead();
    EXPECT_EQ(110u, info.m_nBarID);
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT), info.m_dwBarAlignment);
    EXPECT_EQ(rect, info.m_rectBar);
    EXPECT_FALSE(info.m_bFirstInGroup);
    EXPECT_TRUE(info.m_bLastInGroup);
    EXPECT_TRUE(info.m_lstSiblingBars.IsEmpty());
    Dock().UnregisterBar(pCarrier, TRUE);
}

// A pane pinned away is saved with its strip; after the user pinned it
// back, loading and applying send it to a strip at the same side again,
// laid out as the user's own pin laid it out, and saving again writes the
// same bytes (the record holds where the pane is parked behind its strip).
TEST_F(SavedDockLayoutTest, AnAutoHiddenPaneComesBackOnItsStrip)
{
    ASSERT_TRUE(Dock().EnableAutoHidePanes(CBRS_ALIGN_ANY));
    CLayoutPane* pinned = site->Pane(110, 150, 200);
    CLayoutPane* docked = site->Pane(111);
    ASSERT_TRUE(pinned->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_TRUE(docked->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));
    ASSERT_NE(nullptr, pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    site->frame.RecalcLayout();
    ASSERT_TRUE(Save());
    const std::vector<BYTE> bytes = Stored();
    CRect rectDockBar, rectStrip, rectParked;
    Dock().FindAutoHideDockBar(CBRS_ALIGN_LEFT)->GetWindowRect(&rectDockBar);
    pinned->GetAutoHideStrip()->GetWindowRect(&rectStrip);
    pinned->GetWindowRect(&rectParked);

    EXPECT_EQ(nullptr, pinned->SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_FALSE(pinned->IsAutoHideMode());
    ASSERT_TRUE(Load());
    Dock().ApplyLoadedState();

    EXPECT_TRUE(pinned->IsAutoHideMode());
    ASSERT_NE(nullptr, pinned->GetAutoHideStrip());
    EXPECT_EQ(Dock().FindAutoHideDockBar(CBRS_ALIGN_LEFT), pinned->GetAutoHideStrip()->GetParentDockBar());
    EXPECT_FALSE(pinned->IsWindowVisible());
    EXPECT_EQ(1, Dock().GetAutoHideList().GetCount());
    EXPECT_FALSE(docked->IsAutoHideMode());
    EXPECT_TRUE(docked->IsWindowVisible());
    site->frame.RecalcLayout();
    CRect rect;
    Dock().FindAutoHideDockBar(CBRS_ALIGN_LEFT)->GetWindowRect(&rect);
    EXPECT_EQ(rectDockBar, rect);
    pinned->GetAutoHideStrip()->GetWindowRect(&rect);
    EXPECT_EQ(rectStrip, rect) << "the strip sits in its row as after the pin";
    pinned->GetWindowRect(&rect);
    EXPECT_EQ(rectParked, rect) << "parked against the strip's dock bar";
    ASSERT_TRUE(Save());
    EXPECT_EQ(bytes, Stored());
}

// Docked panes beside pinned-away panes keep their places over any number
// of loads: the strips are in place before the frame is laid out, so the
// panes are not first sized for a frame without them (each load moved
// them a little further).
TEST_F(SavedDockLayoutTest, PanesBesideStripsKeepTheirPlacesOverManyLoads)
{
    ASSERT_TRUE(Dock().EnableAutoHidePanes(CBRS_ALIGN_ANY));
    const DWORD sides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    UINT nID = 130;
    for (DWORD dwSide : sides) {
        CLayoutPane* first = site->Pane(nID++, 110, 100);
        ASSERT_TRUE(first->DockToFrameSide(dwSide, nullptr, FALSE));
        const DWORD dwBeside =
            dwSide == CBRS_ALIGN_LEFT || dwSide == CBRS_ALIGN_RIGHT ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
        CLayoutPane* prev = first;
        for (int i = 1; i < 5; ++i) {
            CLayoutPane* pane = site->Pane(nID++, 110, 100);
            ASSERT_TRUE(pane->DockBesidePane(i % 2 ? prev : first, dwBeside));
            prev = pane;
        }
        CLayoutPane* pinned = site->Pane(nID++, 110, 100);
        ASSERT_TRUE(pinned->DockToFrameSide(dwSide, nullptr, FALSE));
        ASSERT_NE(nullptr, pinned->SetAutoHideMode(TRUE, dwSide, nullptr, FALSE));
    }
    site->frame.RecalcLayout();
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Load());
    Dock().ApplyLoadedState();
    ASSERT_TRUE(Save());
    const std::vector<BYTE> bytes = Stored();
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(Load());
        Dock().ApplyLoadedState();
        ASSERT_TRUE(Save());
        EXPECT_EQ("", Difference(bytes, Stored())) << "load " << round;
    }
}

// A tabbed pane (no id of its own) beside a pane is written inside its
// slider's tree with its tab ids, object and tab data.  The load makes a
// new tabbed pane there; applying gives it its tabs back in their order
// (out of wherever they went), and the old tabbed pane goes.
TEST_F(SavedDockLayoutTest, ATabbedPaneInATreeComesBackWithItsTabs)
{
    CLayoutPane* a = site->Pane(101);
    CLayoutPane* t1 = site->Pane(121);
    CLayoutPane* t2 = site->Pane(122);
    CZUDPTabbedControlBar* pTabbed = TabbedPaneBelow(a, t1, t2);
    ASSERT_NE(nullptr, pTabbed);
    site->frame.RecalcLayout();
    ASSERT_TRUE(Save());
    const std::vector<BYTE> bytes = Stored();
    EXPECT_EQ(3, IntAt(bytes, 4)) << "the slider, the pane and the tabbed pane by its first tab";
    EXPECT_EQ(Ints({1, -1, 121}), std::vector<BYTE>(bytes.end() - 32, bytes.end() - 20));

    // The second tab leaves its group for the right side.
    HWND hOldTabbed = pTabbed->GetSafeHwnd();
    ASSERT_TRUE(pTabbed->RemovePane(t2));
    t2->SetParent(&site->frame);
    ASSERT_TRUE(t2->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));
    ASSERT_TRUE(Load());
    Dock().ApplyLoadedState();

    CZUDPBaseTabbedBar* pNew = t1->GetParentTabbedBar();
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ(pNew, t2->GetParentTabbedBar());
    ASSERT_EQ(2, pNew->GetTabCount());
    EXPECT_EQ(t1, pNew->GetTabPane(0, TRUE));
    EXPECT_EQ(t2, pNew->GetTabPane(1, TRUE));
    EXPECT_FALSE(::IsWindow(hOldTabbed)) << "the old tabbed pane went with its last tab";
    ASSERT_NE(nullptr, a->GetDefaultSlider());
    EXPECT_EQ(a->GetDefaultSlider(), pNew->GetDefaultSlider());
    EXPECT_EQ(1u, site->Sliders().size()) << "the right side's slider went";

    ASSERT_TRUE(Save());
    EXPECT_EQ("", Difference(bytes, Stored()));
}

// A tabbed pane the load makes whose tabs were each pinned to a strip of
// their own goes with its window as its last tab leaves it for its strip;
// a later record naming a pane this run has not (one the program no longer
// makes) is looked up among the loaded bars, which no longer list the gone
// tabbed pane (its memory faults once freed).
TEST_F(SavedDockLayoutTest, ALoadedTabbedPaneWhoseTabsAllGoToStripsIsNotLookedAtAfterItWent)
{
    ASSERT_TRUE(Dock().EnableAutoHidePanes(CBRS_ALIGN_ANY));
    CLayoutPane* a = site->Pane(101);
    CLayoutPane* t1 = site->Pane(121);
    CLayoutPane* t2 = site->Pane(122);
    CZUDPTabbedControlBar* pTabbed = TabbedPaneBelow(a, t1, t2);
    ASSERT_NE(nullptr, pTabbed);
    CLayoutPane* gone = site->Pane(150);
    ASSERT_TRUE(gone->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));
    site->frame.RecalcLayout();
    ASSERT_NE(nullptr, t1->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_NE(nullptr, t2->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_NE(nullptr, gone->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, nullptr, FALSE));
    site->frame.RecalcLayout();
    ASSERT_TRUE(Save());
    gone->DestroyWindow();

    {
        trovtest::FreedBlocksFaultOnThisThread faultAfterDelete;
        ASSERT_TRUE(Load());
        Dock().ApplyLoadedState();
    }
    EXPECT_TRUE(t1->IsAutoHideMode());
    EXPECT_TRUE(t2->IsAutoHideMode());
    EXPECT_EQ(nullptr, t1->GetParentTabbedBar());
    EXPECT_EQ(nullptr, t2->GetParentTabbedBar());
}

// Panes that float together are written as one floating frame with its
// tree; after the group was broken up, applying the loaded layout brings
// both panes back into one floating frame, side by side.
TEST_F(SavedDockLayoutTest, AFloatingGroupComesBackAsOneFrame)
{
    CLayoutPane* a = site->Pane(201, 150, 200, CBRS_FLOAT_MULTI);
    CLayoutPane* b = site->Pane(202, 150, 200, CBRS_FLOAT_MULTI);
    CZUDPMultiMiniFrameWnd* pGroup = nullptr;
    ASSERT_NO_FATAL_FAILURE(FloatTogether(a, b, pGroup));
    ASSERT_EQ(2, pGroup->HasHostedBar());
    CRect rectGroup;
    pGroup->GetWindowRect(&rectGroup);
    ASSERT_TRUE(Save());
    const std::vector<BYTE> bytes = Stored();
    EXPECT_EQ(0, IntAt(bytes, 4)) << "no docked bars";
    EXPECT_EQ(1, IntAt(bytes, 8)) << "one floating frame";

    pGroup->RemoveHostedBar(b, TRUE, FALSE);
    b->SetParent(&site->frame);
    ASSERT_TRUE(b->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    ASSERT_TRUE(Load());
    Dock().ApplyLoadedState();

    auto* pNew = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, a->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ(pNew, b->GetParentMiniFrame(TRUE));
    EXPECT_EQ(2, pNew->HasHostedBar());
    CRect rect;
    pNew->GetWindowRect(&rect);
    EXPECT_EQ(rectGroup.TopLeft(), rect.TopLeft());
    EXPECT_EQ(nullptr, b->GetDefaultSlider()) << "the pane left the side it was docked at";
    EXPECT_EQ(0u, site->Sliders().size());
}

// A tabbed pane inside a floating group is written in the group's tree;
// after its tabs went elsewhere, applying the loaded layout fills the
// tabbed pane the load made with them, in their saved order, beside the
// other pane of the group, and a save writes the same bytes again.
TEST_F(SavedDockLayoutTest, ATabbedPaneInAFloatingGroupComesBackWithItsTabs)
{
    CLayoutPane* a = site->Pane(201, 150, 200, CBRS_FLOAT_MULTI);
    CLayoutPane* b = site->Pane(202, 150, 200, CBRS_FLOAT_MULTI);
    CLayoutPane* c = site->Pane(203, 150, 200, CBRS_FLOAT_MULTI);
    CZUDPMultiMiniFrameWnd* pGroup = nullptr;
    ASSERT_NO_FATAL_FAILURE(FloatTogether(a, b, pGroup));
    ASSERT_EQ(c, c->DockIntoTabs(b, ZUDP_DOCK_BY_DRAG_END, TRUE));
    CZUDPBaseTabbedBar* pTabbed = b->GetParentTabbedBar();
    ASSERT_NE(nullptr, pTabbed);
    ASSERT_EQ(pGroup, pTabbed->GetParentMiniFrame(TRUE));
    ASSERT_EQ(2, pGroup->HasHostedBar());
    pGroup->RepositionHostedBar();
    ASSERT_TRUE(Save());
    const std::vector<BYTE> bytes = Stored();
    EXPECT_EQ(1, IntAt(bytes, 8)) << "one floating frame";

    // Both tabs leave the group: one docks at the left side, the other
    // floats alone.
    const HWND hOldGroup = pGroup->GetSafeHwnd();
    c->SetParent(&site->frame);
    ASSERT_TRUE(pTabbed->RemovePane(c));
    ASSERT_TRUE(c->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    b->SetParent(&site->frame);
    pTabbed->RemovePane(b);
    ASSERT_TRUE(b->DockToFrameSide(CBRS_ALIGN_RIGHT, nullptr, FALSE));
    ASSERT_TRUE(Load());
    Dock().ApplyLoadedState();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);

    auto* pNew = DYNAMIC_DOWNCAST(CZUDPMultiMiniFrameWnd, a->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, pNew);
    CZUDPBaseTabbedBar* pNewTabbed = b->GetParentTabbedBar();
    ASSERT_NE(nullptr, pNewTabbed) << "the tabbed pane of the group lost its tabs";
    EXPECT_EQ(pNewTabbed, c->GetParentTabbedBar());
    EXPECT_EQ(pNew, pNewTabbed->GetParentMiniFrame(TRUE));
    ASSERT_EQ(2, pNewTabbed->GetTabCount());
    EXPECT_EQ(b, pNewTabbed->GetTabPane(0, TRUE));
    EXPECT_EQ(c, pNewTabbed->GetTabPane(1, TRUE));
    EXPECT_EQ(2, pNew->HasHostedBar());
    EXPECT_EQ(nullptr, b->GetDefaultSlider());
    EXPECT_EQ(nullptr, c->GetDefaultSlider());
    EXPECT_EQ(0u, site->Sliders().size()) << "the sides the tabs were docked at are empty again";
    EXPECT_FALSE(::IsWindow(hOldGroup) && ::IsWindowVisible(hOldGroup)) << "the old group still shows";

    ASSERT_TRUE(Save());
    EXPECT_EQ("", Difference(bytes, Stored()));
}

// Floating frames are written by their panes' ids, not in the order the
// manager happens to list them (creation, loading, stacking order): a
// layout saved, loaded, applied and saved again, over and over, writes
// the same bytes, and so does the same layout after its frames were
// restacked.
TEST_F(SavedDockLayoutTest, FloatingFramesSaveTheSameBytesOverManyLoads)
{
    CLayoutPane *a, *b, *c;
    DockThree(a, b, c);
    // Made in an order unlike their ids' and unlike their stacking.
    const struct {
        UINT nID;
        CRect rect;
    } floats[] = {
        {304, CRect(300, 100, 460, 260)},
        {301, CRect(340, 140, 500, 300)},
        {303, CRect(380, 180, 540, 340)},
        {302, CRect(420, 220, 580, 380)},
    };
    for (const auto& f : floats) {
        CLayoutPane* p = site->Pane(f.nID);
        ASSERT_TRUE(p->FloatBar(f.rect, ZUDP_DM_MENU, TRUE));
        ASSERT_NE(nullptr, p->GetParentMiniFrame(TRUE));
    }
    ASSERT_TRUE(Save());
    const std::vector<BYTE> bytes = Stored();
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(Load());
        Dock().ApplyLoadedState();
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ASSERT_EQ(4, Dock().GetMiniFrames().GetCount()) << "round " << round;
        ASSERT_TRUE(Save());
        EXPECT_EQ("", Difference(bytes, Stored())) << "round " << round;
    }

    // Restacked: the manager's list follows the new stacking order.
    std::vector<CWnd*> listed;
    for (POSITION pos = Dock().GetMiniFrames().GetHeadPosition(); pos != nullptr;)
        listed.push_back(DYNAMIC_DOWNCAST(CWnd, Dock().GetMiniFrames().GetNext(pos)));
    for (CWnd* pFrame : listed)
        pFrame->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Dock().SortMiniFramesByZOrder();
    ASSERT_EQ(listed.back(), Dock().GetMiniFrames().GetHead());
    ASSERT_TRUE(Save());
    EXPECT_EQ("", Difference(bytes, Stored()));
}

// A layout in which two panes float apart is applied while the two float
// together, beside each other in one group or as two tabs of one floating
// tabbed pane: each frame the load made takes its pane out of the group
// and the group closes only once it is empty.  Both panes live on, each
// in its own frame, and no tab is left that stands for either.
TEST_F(SavedDockLayoutTest, PanesFloatingTogetherComeApartAlive)
{
    for (const bool bTabbed : {false, true}) {
        SCOPED_TRACE(bTabbed ? "tabs of one floating tabbed pane" : "side by side in one group");
        site = std::make_unique<LayoutSite>();
        CLayoutPane* a = site->Pane(201, 150, 200, CBRS_FLOAT_MULTI);
        CLayoutPane* b = site->Pane(202, 150, 200, CBRS_FLOAT_MULTI);
        const HWND hA = a->GetSafeHwnd(), hB = b->GetSafeHwnd();
        // Saved floating apart, each alone in a plain floating frame.
        for (CLayoutPane* p : {a, b})
            p->SetFloatingFrameClass(RUNTIME_CLASS(CZUDPMiniFrameWnd));
        ASSERT_TRUE(a->FloatBar(CRect(300, 100, 450, 300), ZUDP_DM_MENU, TRUE));
        ASSERT_TRUE(b->FloatBar(CRect(100, 250, 250, 450), ZUDP_DM_MENU, TRUE));
        ASSERT_NE(a->GetParentMiniFrame(TRUE), b->GetParentMiniFrame(TRUE));
        ASSERT_TRUE(Save());
        for (CLayoutPane* p : {a, b}) {
            p->GetParentMiniFrame(TRUE)->RemoveHostedBar(p, TRUE, FALSE);
            p->SetParent(&site->frame);
            ASSERT_TRUE(p->DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
            p->SetFloatingFrameClass(RUNTIME_CLASS(CZUDPMultiMiniFrameWnd));
        }
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ASSERT_EQ(0, Dock().GetMiniFrames().GetCount());

        // Now together.
        CZUDPBaseTabbedBar* pTabbed = nullptr;
        if (bTabbed) {
            ASSERT_TRUE(a->FloatBar(CRect(300, 100, 450, 300), ZUDP_DM_MENU, TRUE));
            ASSERT_EQ(b, b->DockIntoTabs(a, ZUDP_DOCK_BY_DRAG_END, TRUE));
            pTabbed = a->GetParentTabbedBar();
            ASSERT_NE(nullptr, pTabbed);
            ASSERT_EQ(pTabbed, b->GetParentTabbedBar());
        } else {
            CZUDPMultiMiniFrameWnd* pGroup = nullptr;
            ASSERT_NO_FATAL_FAILURE(FloatTogether(a, b, pGroup));
            ASSERT_EQ(2, pGroup->HasHostedBar());
        }
        ASSERT_EQ(a->GetParentMiniFrame(TRUE), b->GetParentMiniFrame(TRUE));
        const HWND hTabbed = pTabbed != nullptr ? pTabbed->GetSafeHwnd() : nullptr;

        ASSERT_TRUE(Load());
        Dock().ApplyLoadedState();
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);

        ASSERT_TRUE(::IsWindow(hA)) << "pane a was destroyed with the group";
        ASSERT_TRUE(::IsWindow(hB)) << "pane b was destroyed with the group";
        CZUDPMiniFrameWnd* pFrameA = a->GetParentMiniFrame(TRUE);
        CZUDPMiniFrameWnd* pFrameB = b->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pFrameA);
        ASSERT_NE(nullptr, pFrameB);
        EXPECT_NE(pFrameA, pFrameB);
        EXPECT_EQ(a, pFrameA->GetHostedBar());
        EXPECT_EQ(b, pFrameB->GetHostedBar());
        EXPECT_EQ(nullptr, a->GetParentTabbedBar());
        EXPECT_EQ(nullptr, b->GetParentTabbedBar());
        // The group, emptied, is gone or (kept for a later bar) hidden.
        int nHolding = 0;
        for (POSITION pos = Dock().GetMiniFrames().GetHeadPosition(); pos != nullptr;) {
            auto* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, Dock().GetMiniFrames().GetNext(pos));
            ASSERT_NE(nullptr, pFrame);
            if (pFrame->HasHostedBar() > 0)
                ++nHolding;
            else
                EXPECT_FALSE(pFrame->IsWindowVisible()) << "an empty floating frame shows";
        }
        EXPECT_EQ(2, nHolding);
        if (hTabbed != nullptr && ::IsWindow(hTabbed)) {
            auto* pOld = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, CWnd::FromHandlePermanent(hTabbed));
            ASSERT_NE(nullptr, pOld);
            for (int i = 0; i < pOld->GetTabCount(); ++i) {
                EXPECT_NE(static_cast<CWnd*>(a), pOld->GetTabPane(i, TRUE)) << "a tab still stands for a";
                EXPECT_NE(static_cast<CWnd*>(b), pOld->GetTabPane(i, TRUE)) << "a tab still stands for b";
            }
        }
    }
}

// A pane that floats alone comes back from a layout as it was saved: shown
// or hidden, whatever it shows when the layout is loaded, and its floating
// frame with it.
TEST_F(SavedDockLayoutTest, AFloatingPaneComesBackShownOrHiddenAsSaved)
{
    for (const bool bSavedShown : {true, false}) {
        SCOPED_TRACE(bSavedShown ? "saved shown, hidden before the load" : "saved hidden, shown before the load");
        site = std::make_unique<LayoutSite>();
        CLayoutPane* a = site->Pane(211, 150, 200);
        const HWND hA = a->GetSafeHwnd();
        a->SetFloatingFrameClass(RUNTIME_CLASS(CZUDPMiniFrameWnd));
        ASSERT_TRUE(a->FloatBar(CRect(300, 100, 450, 300), ZUDP_DM_MENU, TRUE));
        a->ShowBar(bSavedShown, FALSE, FALSE);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ASSERT_EQ(bSavedShown, (a->GetStyle() & WS_VISIBLE) != 0);
        ASSERT_TRUE(Save());

        // The other way round before the load.
        a->ShowBar(!bSavedShown, FALSE, FALSE);
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ASSERT_EQ(!bSavedShown, (a->GetStyle() & WS_VISIBLE) != 0);

        ASSERT_TRUE(Load());
        Dock().ApplyLoadedState();
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ASSERT_TRUE(::IsWindow(hA));
        CZUDPMiniFrameWnd* pFrame = a->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pFrame);
        EXPECT_EQ(a, pFrame->GetHostedBar());
        EXPECT_EQ(bSavedShown, (a->GetStyle() & WS_VISIBLE) != 0) << "the pane shows as it was not saved";
        EXPECT_EQ(bSavedShown, pFrame->IsWindowVisible() != FALSE) << "the frame shows as its pane was not saved";
    }
}

// Refreshing the frames reaches the panes inside floating frames too
// (each recomputes its non-client area), not only the floating frames.
namespace {
HWND g_refreshWatched = nullptr;
int g_refreshNcCalcs = 0;
LRESULT CALLBACK CountNcCalcSize(int nCode, WPARAM wParam, LPARAM lParam)
{
    const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode >= 0 && pMsg->hwnd == g_refreshWatched && pMsg->message == WM_NCCALCSIZE)
        ++g_refreshNcCalcs;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}
} // namespace

TEST_F(SavedDockLayoutTest, RefreshingTheFramesReachesFloatingPanes)
{
    CLayoutPane* a = site->Pane(201);
    ASSERT_TRUE(a->FloatBar(CRect(300, 100, 460, 300), ZUDP_DM_MENU, TRUE));
    ASSERT_NE(nullptr, a->GetParentMiniFrame(TRUE));
    g_refreshWatched = a->GetSafeHwnd();
    g_refreshNcCalcs = 0;
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CountNcCalcSize, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    Dock().RefreshAllFrames();
    ::UnhookWindowsHookEx(hHook);
    EXPECT_GT(g_refreshNcCalcs, 0) << "the floating pane's frame was not refreshed";
}
