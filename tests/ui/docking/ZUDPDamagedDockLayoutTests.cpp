// Damaged copies of a six-pane frame's saved docking layout, loaded as a
// frame's start-up loads its layout: a refused one changes nothing, and one
// read whole makes no window larger than a frame could have saved.
#include "framework/Archive.h"
#include "framework/File.h"
#include "framework/win/FrameworkSeams.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/RegistryValuesWin.h"
#include "tests/common/ui/DamagedState.h"
#include "tests/common/ui/RectText.h"
#include "tests/common/ui/SixPaneLayoutFrame.h"
#include "tests/common/ui/SixPaneLayoutValues.h"
#include "tests/ui/commandbars/ToolBarTestSupport.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/docking/ZUDPDockingSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

class DamagedDockLayoutTest : public trovtest::RegistryTestKey {
protected:
    std::unique_ptr<trovtest::SixPaneLayoutFrame> site;
    ScopedSeam<BOOL(HWND)> lockSeam{g_dockingSeams.lockWindowUpdate, [](HWND) { return TRUE; }};
    ScopedSeam<BOOL(POINT*)> cursorSeam{g_frameworkSeams.cursorPos, [](POINT* p) {
                                            p->x = -1000;
                                            p->y = -1000;
                                            return TRUE;
                                        }};
    ScopedSeam<SHORT(int)> keySeam{g_frameworkSeams.keyState, [](int) { return SHORT(0); }};

    void SetUp() override
    {
        trovtest::RegistryTestKey::SetUp();
        Rebuild();
    }
    void TearDown() override
    {
        site.reset();
        trovtest::RegistryTestKey::TearDown();
    }
    // What a test does to the frame after it is made (each time it is
    // made again).
    std::function<void(trovtest::SixPaneLayoutFrame&)> arrange;
    void Rebuild()
    {
        site.reset();
        site = std::make_unique<trovtest::SixPaneLayoutFrame>();
        ASSERT_TRUE(site->Build());
        if (arrange)
            arrange(*site);
    }
    CString Profile() const { return Path() + "\\"; }
    // The layout value, below the dock manager's key.
    std::vector<BYTE> Stored() { return ReadRaw("ZUDPDockManager-0", "DockingCBAndSliders"); }
    void Plant(const std::vector<BYTE>& bytes)
    {
        WriteRaw("ZUDPDockManager-0", "DockingCBAndSliders", REG_BINARY, bytes);
    }
    BOOL Load() { return site->Load(Profile(), [] { trovtest::PumpPending(); }); }
    BOOL Save() { return site->Dock().SaveState(Profile(), 0); }

    // The saved layout with the tabbed pane's record storing the pane
    // floating at rect (the record holds the floating place, then the
    // docked one); empty when that place is not found once.
    std::vector<BYTE> WithTabbedPaneFloatingAt(const int32_t (&rect)[4])
    {
        auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(site->hTabbed));
        if (pTabbed == nullptr)
            return {};
        const CRect f = pTabbed->GetRecentDockInfo().m_rectRecentFloatingRect;
        const int32_t stored[4] = {int32_t(f.left), int32_t(f.top), int32_t(f.right), int32_t(f.bottom)};
        const std::string text(reinterpret_cast<const char*>(stored), sizeof(stored));
        std::vector<BYTE> bytes = Stored();
        const size_t at = trovtest::FindIn(bytes, text);
        if (at == std::string::npos || trovtest::FindIn(bytes, text, at + 1) != std::string::npos)
            return {};
        for (int k = 0; k < 4; ++k)
            bytes = trovtest::WithInt32At(bytes, at + 4 * size_t(k), rect[k]);
        return bytes;
    }
    // The docked pane floated as a double-click on it floats it: the frame
    // it floats in, or null.
    static CZUDPMiniFrameWnd* FloatByDoubleClick(CZUDPDockingControlBar& pane)
    {
        pane.PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 5));
        trovtest::PumpPending();
        return pane.GetParentMiniFrame(TRUE);
    }

    // Every pane's window: its rectangle on the screen, shown or not, and
    // its parent.
    struct Place {
        CRect rect;
        BOOL bVisible;
        HWND hParent;
        bool operator==(const Place& o) const
        {
            return rect == o.rect && bVisible == o.bVisible && hParent == o.hParent;
        }
        friend void PrintTo(const Place& place, std::ostream* os)
        {
            *os << "(" << place.rect.left << "," << place.rect.top << "," << place.rect.right << ","
                << place.rect.bottom << (place.bVisible ? " shown" : " hidden") << " in " << place.hParent << ")";
        }
    };
    using Places = std::vector<Place>;
    Places PanePlaces()
    {
        Places places;
        for (UINT nID : trovtest::SixPaneLayoutFrame::kPaneIds) {
            const HWND hPane = site->Pane(nID)->GetSafeHwnd();
            Place place{};
            ::GetWindowRect(hPane, &place.rect);
            place.bVisible = ::IsWindowVisible(hPane);
            place.hParent = ::GetParent(hPane);
            places.push_back(place);
        }
        return places;
    }
    // What the saves wrote below the test's key: the layout and the panes'
    // own states.
    std::vector<trovtest::RegistryValue> SavedValues()
    {
        std::vector<trovtest::RegistryValue> values;
        trovtest::CollectRegistryValues(HKEY_CURRENT_USER, std::string(Path()), values);
        return values;
    }
    // The first value that differs between two sets of saved values, by
    // its key and name; empty when they are the same.
    static std::string ValueDifference(const std::vector<trovtest::RegistryValue>& a,
                                       const std::vector<trovtest::RegistryValue>& b)
    {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i].key != b[i].key || a[i].name != b[i].name || a[i].type != b[i].type || a[i].bytes != b[i].bytes)
                return a[i].key + "\\" + a[i].name;
        return a.size() == b.size() ? std::string() : "the number of values";
    }

    // Plants and loads each row on the frame as built.  Every refused one
    // must leave each pane's window where it was and make the next save
    // write what the frame saved before: the layout value and the panes'
    // own states with their recent dock places.  A row read whole was
    // applied: the frame is made again when it no longer saves what it
    // did.  A row named in mustBeRefused fails when it is read whole.
    // Answers how many rows were refused.
    int LoadEachExpectingRefusedOnesChangeNothing(const std::vector<trovtest::DamagedValue>& rows,
                                                  const std::vector<std::string>& mustBeRefused = {})
    {
        int nRefused = 0;
        Places before;
        std::vector<trovtest::RegistryValue> savedBefore;
        auto startAgain = [&](BOOL bRebuild) {
            if (bRebuild)
                Rebuild();
            EXPECT_TRUE(Save());
            before = PanePlaces();
            savedBefore = SavedValues();
        };
        startAgain(FALSE);
        for (const trovtest::DamagedValue& row : rows) {
            SCOPED_TRACE(row.what);
            Plant(row.bytes);
            const BOOL bRead = Load();
            if (std::find(mustBeRefused.begin(), mustBeRefused.end(), row.what) != mustBeRefused.end()) {
                EXPECT_FALSE(bRead) << "read whole";
            }
            const Places after = PanePlaces();
            if (bRead && after != before) {
                startAgain(TRUE);
                continue;
            }
            const BOOL bSaved = Save();
            const std::string difference = ValueDifference(savedBefore, SavedValues());
            if (bRead) {
                if (!bSaved || !difference.empty())
                    startAgain(TRUE);
                continue;
            }
            ++nRefused;
            EXPECT_TRUE(bSaved);
            EXPECT_EQ(before, after) << "a pane moved";
            EXPECT_EQ("", difference) << "the next save wrote another state";
            if (after != before || !bSaved || !difference.empty())
                startAgain(TRUE);
        }
        return nRefused;
    }
};

} // namespace

// A refused value changes nothing: each damaged copy of the frame's saved
// layout (the copy met in the field, every 4-byte position overwritten
// with 0x80000000, 0xFFFFFFFF and 0x10000000, and the value cut short) is
// planted and loaded as a frame's start-up loads it.  A copy that binds
// a pane to a group whose tree does not name it (the right-hand group's
// pane 103 listed as pane 101 of the left-hand group) must be refused: read
// whole, the pane would lie in the right-hand tree beside its parts.
TEST_F(DamagedDockLayoutTest, ARefusedValueLeavesEveryPaneAndTheNextSaveAsTheyWere)
{
    ASSERT_TRUE(Save());
    const std::vector<BYTE> good = Stored();
    ASSERT_EQ(trovtest::kSixPaneLayoutGood.size(), good.size());

    std::vector<trovtest::DamagedValue> rows;
    rows.push_back({"the refused copy met in the field", trovtest::kSixPaneLayoutRefused});
    rows.push_back({"pane 101 bound to the right-hand group, whose tree does not name it",
                    trovtest::kSixPaneLayoutPaneBesideItsGroupsTree});
    for (size_t offset = 0; offset + 4 <= good.size(); offset += 4)
        for (uint32_t value : {0x80000000u, 0xFFFFFFFFu, 0x10000000u}) {
            char what[64];
            std::snprintf(what, sizeof(what), "0x%08X at %u", unsigned(value), unsigned(offset));
            rows.push_back({what, trovtest::WithInt32At(good, offset, int32_t(value))});
        }
    for (size_t length : {size_t(0), size_t(4), size_t(60), size_t(123), size_t(305), size_t(400), size_t(532),
                          good.size() - 8, good.size() - 1})
        rows.push_back({"cut to " + std::to_string(length), std::vector<BYTE>(good.begin(), good.begin() + length)});

    const int nRefused = LoadEachExpectingRefusedOnesChangeNothing(
        rows, {"the refused copy met in the field", "pane 101 bound to the right-hand group, whose tree does not name it"});
    RecordProperty("rows", int(rows.size()));
    RecordProperty("refused", nRefused);
    EXPECT_GT(nRefused, 0);
}

// The same with a pane of the left group pinned (the group keeps its part)
// and the tabbed pane floating alone, listed with its tabs: each damaged
// copy of that layout is refused whole or read whole.
TEST_F(DamagedDockLayoutTest, ARefusedValueWithAPinnedPaneAndAFloatingTabbedPaneChangesNothing)
{
    arrange = [](trovtest::SixPaneLayoutFrame& s) {
        s.Dock().EnableAutoHidePanes(CBRS_ALIGN_ANY);
        s.frame.RecalcLayout();
        auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPBaseTabbedBar, CWnd::FromHandlePermanent(s.hTabbed));
        ASSERT_NE(nullptr, pTabbed);
        pTabbed->GetTabWnd()->ActivateTab(1);
        pTabbed->FloatBar(CRect(320, 120, 480, 300), ZUDP_DM_MENU, TRUE);
        ASSERT_NE(nullptr, s.Pane(102)->SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT, nullptr, FALSE));
        s.frame.RecalcLayout();
        trovtest::PumpPending();
    };
    Rebuild();
    ASSERT_TRUE(Save());
    const std::vector<BYTE> good = Stored();

    std::vector<trovtest::DamagedValue> rows;
    for (size_t offset = 0; offset + 4 <= good.size(); offset += 4)
        for (uint32_t value : {0x80000000u, 0xFFFFFFFFu, 0x10000000u}) {
            char what[64];
            std::snprintf(what, sizeof(what), "0x%08X at %u", unsigned(value), unsigned(offset));
            rows.push_back({what, trovtest::WithInt32At(good, offset, int32_t(value))});
        }
    for (size_t length = 0; length < good.size(); length += 37)
        rows.push_back({"cut to " + std::to_string(length), std::vector<BYTE>(good.begin(), good.begin() + length)});
    EXPECT_GT(LoadEachExpectingRefusedOnesChangeNothing(rows), 0);
}

// The damaged copy read whole (its floating frame's entry shifted, naming
// no pane and a frame of millions of pixels each way) brings every docked
// pane back where the good value brings it; the frame it names goes, and
// the floating pane stays in the one frame it floats in.
TEST_F(DamagedDockLayoutTest, AValueReadWholeWhoseFrameNamesNoPaneLeavesTheFloatingPaneAsItWas)
{
    // Each frame is made afresh and saves its panes' own states first.
    auto placesAfterLoading = [this](const std::vector<BYTE>& value) {
        Rebuild();
        EXPECT_TRUE(Save());
        Plant(value);
        EXPECT_TRUE(Load());
        // Parents by kind: the frame, a floating frame, a tabbed pane.
        Places places = PanePlaces();
        for (Place& place : places)
            place.hParent = place.hParent == site->frame.GetSafeHwnd() ? HWND(1)
                            : DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, CWnd::FromHandlePermanent(place.hParent)) != nullptr
                                ? HWND(2)
                                : HWND(3);
        return places;
    };
    const Places afterGood = placesAfterLoading(trovtest::kSixPaneLayoutGood);
    EXPECT_EQ(afterGood, placesAfterLoading(trovtest::kSixPaneLayoutSlow));
    ASSERT_EQ(1, site->Dock().GetMiniFrames().GetCount());
    auto* pFrame = DYNAMIC_DOWNCAST(CZUDPMiniFrameWnd, site->Dock().GetMiniFrames().GetHead());
    ASSERT_NE(nullptr, pFrame);
    EXPECT_EQ(site->Pane(104)->GetSafeHwnd(), AfxSafeHwnd(pFrame->GetHostedBar()));
}

namespace {

// A floating frame has a size, and none larger than a window of this
// desktop can be given.
void ExpectSizedWithinTheDesktop(CWnd& frame)
{
    CRect rect;
    frame.GetWindowRect(&rect);
    EXPECT_GT(rect.Width(), 0);
    EXPECT_GT(rect.Height(), 0);
    EXPECT_LE(rect.Width(), ::GetSystemMetrics(SM_CXMAXTRACK));
    EXPECT_LE(rect.Height(), ::GetSystemMetrics(SM_CYMAXTRACK));
}

// A floating frame of the size it was stored with, where a window can be
// (window positions stay within 16 bits) and on the work area.
void ExpectOfSizeWhereAWindowCanBe(CWnd& frame, CSize size)
{
    CRect rect;
    frame.GetWindowRect(&rect);
    EXPECT_EQ(size.cx, rect.Width()) << trovtest::RectText(rect);
    EXPECT_EQ(size.cy, rect.Height()) << trovtest::RectText(rect);
    EXPECT_TRUE(rect.left >= -32768 && rect.top >= -32768 && rect.right <= 32767 && rect.bottom <= 32767)
        << trovtest::RectText(rect);
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(CRect().IntersectRect(&rect, &work)) << trovtest::RectText(rect) << " on the work area";
}

} // namespace

// A floating frame stored far larger than any window this desktop can
// size comes back no larger than that, with its pane in it.
TEST_F(DamagedDockLayoutTest, AFloatingFrameStoredLargerThanTheDesktopComesBackNoLarger)
{
    ASSERT_TRUE(Save());
    std::vector<BYTE> bytes = Stored();
    const size_t at = trovtest::FindIn(bytes, "CZUDPMiniFrameWnd");
    ASSERT_NE(std::string::npos, at);
    const size_t rectAt = at + 17 + 4;  // after the class name and the frame's style
    bytes = trovtest::WithInt32At(bytes, rectAt + 8, 0x10000000);
    bytes = trovtest::WithInt32At(bytes, rectAt + 12, 0x10000000);
    Plant(bytes);
    ASSERT_TRUE(Load());

    CZUDPMiniFrameWnd* pFrame = site->Pane(104)->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, pFrame);
    ExpectSizedWithinTheDesktop(*pFrame);
}

// A floating frame stored wholly or partly beyond the positions a window
// can have, at a size it could have: the record of a frame hosting pane
// 1001 (style, rectangle, shown, bar id, caption buttons, pin state) as
// met in the field, 200 x 300 at (-50000, -50000), and the same record
// 500 wide at x 32,500.  The frame comes back as large as it was saved,
// where a window can be and on the work area, with its pane in it.
TEST_F(DamagedDockLayoutTest, AFloatingFrameStoredBeyondTheRangeOfPositionsComesBackAtItsSize)
{
    const trovtest::SavedBytes fieldRecord =
        trovtest::SavedBytesFromHex("00000058b03cffffb03cffff783dffffdc3dffff01000000e90300000200000000000000");
    ASSERT_EQ(36u, fieldRecord.size());
    trovtest::SavedBytes cutRecord = fieldRecord;
    const int32_t cutRect[4] = {32500, 100, 33000, 400};
    for (int k = 0; k < 4; ++k)
        cutRecord = trovtest::WithInt32At(cutRecord, 4 + 4 * size_t(k), cutRect[k]);
    struct Case {
        const char* what;
        const trovtest::SavedBytes& record;
        CSize size;
    } cases[] = {
        {"200 x 300 at (-50000, -50000)", fieldRecord, CSize(200, 300)},
        {"500 x 300 at (32500, 100)", cutRecord, CSize(500, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        // The frame's seventh pane floats; its frame's record in the saved
        // layout is found by what the frame writes for itself.
        struct SeventhPane : trovtest::CSixPaneLayoutPane {
            ~SeventhPane()
            {
                if (::IsWindow(GetSafeHwnd()))
                    DestroyWindow();
            }
        } pane;
        ASSERT_TRUE(pane.CreateBar("Pane", &site->frame, CRect(0, 0, 120, 120), TRUE, 1001,
                                   WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0x0F));
        pane.SetDockableSides(CBRS_ALIGN_ANY);
        pane.FloatBar(CRect(100, 100, 300, 400), ZUDP_DM_MENU, TRUE);
        CZUDPMiniFrameWnd* pSavedFrame = pane.GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pSavedFrame);
        const trovtest::SavedBytes saved =
            toolbartest::StoreToBytes([&](CArchive& ar) { pSavedFrame->Serialize(ar); });
        ASSERT_EQ(c.record.size(), saved.size());
        ASSERT_TRUE(Save());
        trovtest::SavedBytes bytes = Stored();
        const std::string text(saved.begin(), saved.end());
        const size_t at = trovtest::FindIn(bytes, text);
        ASSERT_NE(std::string::npos, at);
        ASSERT_EQ(std::string::npos, trovtest::FindIn(bytes, text, at + 1));
        std::copy(c.record.begin(), c.record.end(), bytes.begin() + std::ptrdiff_t(at));
        Plant(bytes);
        ASSERT_TRUE(Load());

        CZUDPMiniFrameWnd* pFrame = pane.GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pFrame);
        ExpectOfSizeWhereAWindowCanBe(*pFrame, c.size);
    }
}

// A pane's stored floating place far larger than any window this desktop
// can size, in the pane's own saved state or in its record in the layout:
// the pane, floated by a double-click on it after the load, floats in a
// frame no larger than that.
TEST_F(DamagedDockLayoutTest, APaneStoredFloatingLargerThanTheDesktopFloatsNoLarger)
{
    const int32_t kHuge[4] = {100, 100, 0x10000000, 0x10000000};
    struct Case {
        const char* what;
        bool bInLayout;
    } cases[] = {{"pane 103's own saved state", false}, {"the tabbed pane's record in the layout", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        ASSERT_TRUE(Save());
        if (c.bInLayout) {
            const std::vector<BYTE> bytes = WithTabbedPaneFloatingAt(kHuge);
            ASSERT_FALSE(bytes.empty());
            Plant(bytes);
        } else {
            ASSERT_EQ(1, trovtest::SetValuesOfKeysEndingIn(HKEY_CURRENT_USER, std::string(Path()), "-103",
                                                           "RectRecentFloat", kHuge, sizeof(kHuge)));
        }
        ASSERT_TRUE(Load());
        CZUDPDockingControlBar* pPane = c.bInLayout ? static_cast<CZUDPDockingControlBar*>(site->Pane(121)->GetParentTabbedBar())
                                                     : site->Pane(103);
        ASSERT_NE(nullptr, pPane);
        ASSERT_EQ(nullptr, pPane->GetParentMiniFrame(TRUE));
        CZUDPMiniFrameWnd* pFrame = FloatByDoubleClick(*pPane);
        ASSERT_NE(nullptr, pFrame);
        ExpectSizedWithinTheDesktop(*pFrame);
    }
}

// A pane whose record in the layout stores it floating 200 x 300 at
// (-50000, -50000), beyond the positions a window can have: floated by a
// double-click after the load, it floats at that size, where a window can
// be.
TEST_F(DamagedDockLayoutTest, APaneStoredFloatingBeyondTheRangeOfPositionsFloatsAtItsSize)
{
    ASSERT_TRUE(Save());
    const int32_t kBeyond[4] = {-50000, -50000, -49800, -49700};
    const std::vector<BYTE> bytes = WithTabbedPaneFloatingAt(kBeyond);
    ASSERT_FALSE(bytes.empty());
    Plant(bytes);
    ASSERT_TRUE(Load());
    auto* pPane = static_cast<CZUDPDockingControlBar*>(site->Pane(121)->GetParentTabbedBar());
    ASSERT_NE(nullptr, pPane);
    ASSERT_EQ(nullptr, pPane->GetParentMiniFrame(TRUE));
    CZUDPMiniFrameWnd* pFrame = FloatByDoubleClick(*pPane);
    ASSERT_NE(nullptr, pFrame);
    ExpectOfSizeWhereAWindowCanBe(*pFrame, CSize(200, 300));
}

// The largest width and height any window below the frame was made with or
// given while the watch lasts.
class CLoadSizeWatch {
public:
    explicit CLoadSizeWatch(HWND hFrame) : m_hFrame(hFrame)
    {
        s_pActive = this;
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CLoadSizeWatch::Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CLoadSizeWatch()
    {
        if (m_hHook != nullptr)
            ::UnhookWindowsHookEx(m_hHook);
        s_pActive = nullptr;
    }
    CLoadSizeWatch(const CLoadSizeWatch&) = delete;
    CLoadSizeWatch& operator=(const CLoadSizeWatch&) = delete;
    CSize Largest() const { return m_sizeLargest; }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        CLoadSizeWatch* pWatch = s_pActive;
        if (nCode == HC_ACTION && pWatch != nullptr && ::IsChild(pWatch->m_hFrame, pMsg->hwnd)) {
            LONG cx = 0, cy = 0;
            if (pMsg->message == WM_WINDOWPOSCHANGED) {
                const auto* pPos = reinterpret_cast<const WINDOWPOS*>(pMsg->lParam);
                cx = pPos->cx;
                cy = pPos->cy;
            } else if (pMsg->message == WM_CREATE) {
                const auto* pCreate = reinterpret_cast<const CREATESTRUCTA*>(pMsg->lParam);
                cx = pCreate->cx;
                cy = pCreate->cy;
            }
            pWatch->m_sizeLargest.cx = std::max<LONG>(pWatch->m_sizeLargest.cx, cx);
            pWatch->m_sizeLargest.cy = std::max<LONG>(pWatch->m_sizeLargest.cy, cy);
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static CLoadSizeWatch* s_pActive;
    HWND m_hFrame;
    HHOOK m_hHook = nullptr;
    CSize m_sizeLargest{0, 0};
};
CLoadSizeWatch* CLoadSizeWatch::s_pActive = nullptr;

// A docked place or a slider stored far larger than the frame is read
// whole, and no window of the frame is made or sized larger than a window
// this desktop can size on the way, nor left larger than the frame: the
// tabbed pane's record with its bottom edge millions of pixels down, each
// slider of the tree 16,384 pixels thick, a slider's rectangle millions of
// pixels tall.
TEST_F(DamagedDockLayoutTest, ADockedPlaceOrSliderStoredLargerThanTheFrameMakesNoWindowLarger)
{
    const std::vector<BYTE>& good = trovtest::kSixPaneLayoutGood;
    auto* pTabbed = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, CWnd::FromHandlePermanent(site->hTabbed));
    ASSERT_NE(nullptr, pTabbed);
    // The record holds the floating place, then the docked one.
    const CRect f = pTabbed->GetRecentDockInfo().m_rectRecentFloatingRect;
    const int32_t stored[4] = {int32_t(f.left), int32_t(f.top), int32_t(f.right), int32_t(f.bottom)};
    const std::string text(good.begin(), good.end());
    const size_t at = text.find(std::string(reinterpret_cast<const char*>(stored), sizeof(stored)));
    ASSERT_NE(std::string::npos, at);

    // Offsets in the good value; a slider's record is its id, largest
    // extent, rectangle, shown, style and thickness.
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
        bool bTabbedPaneEndsInTheFrame;
    } cases[] = {
        {"the good value", std::string::npos, 0, true},
        {"the tabbed pane's docked bottom edge", at + sizeof(stored) + 12, 0x004000E0, true},
        {"the right-hand group's slider thickness", 44, 0x4000, false},
        {"the slider between pane 103 and the tabbed pane thickness", 273, 0x4000, false},
        {"the left-hand group's slider thickness", 373, 0x4000, false},
        {"the slider between panes 101 and 102 thickness", 449, 0x4000, false},
        {"the right-hand group's slider bottom edge", 32, 0x10000000, false},
        {"the slider between panes 101 and 102 bottom edge", 437, 0x10000000, false},
    };
    const CSize sizeMax(std::max(::GetSystemMetrics(SM_CXMAXTRACK), 640), std::max(::GetSystemMetrics(SM_CYMAXTRACK), 480));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        ASSERT_TRUE(Save());
        Plant(c.offset == std::string::npos ? good : trovtest::WithInt32At(good, c.offset, c.value));
        CSize sizeLargest;
        {
            CLoadSizeWatch watch(site->frame.GetSafeHwnd());
            ASSERT_TRUE(Load());
            sizeLargest = watch.Largest();
        }
        EXPECT_LE(sizeLargest.cx, sizeMax.cx);
        EXPECT_LE(sizeLargest.cy, sizeMax.cy);
        if (c.bTabbedPaneEndsInTheFrame) {
            CRect rect;
            ::GetWindowRect(site->Pane(121)->GetParentTabbedBar()->GetSafeHwnd(), &rect);
            site->frame.ScreenToClient(&rect);
            EXPECT_LE(rect.bottom, 480);
        }
        // Nor is any window of the frame left larger than the frame's
        // client area.
        CRect rectClient;
        site->frame.GetClientRect(&rectClient);
        std::vector<HWND> windows;
        ::EnumChildWindows(
            site->frame.GetSafeHwnd(),
            [](HWND hWnd, LPARAM lParam) {
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        for (HWND hWnd : windows) {
            CRect rect;
            ::GetWindowRect(hWnd, &rect);
            char szClass[64] = "";
            ::GetClassNameA(hWnd, szClass, sizeof(szClass));
            EXPECT_TRUE(rect.Width() <= rectClient.Width() && rect.Height() <= rectClient.Height())
                << szClass << " at (" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
        }
    }
}

// A group's side comes from the saved state: a group's slider saved lying
// across its own orientation is no slider of ours and the layout is
// refused; a pane's saved docked place on the far side of its group's
// slider from the other pane's, or none with a recent side across the
// slider, leaves the group at the side the slider's place says.  Either
// way every group is at the side the good value puts it, and no shown
// docked pane is left without a width or a height.
TEST_F(DamagedDockLayoutTest, AGroupComesBackAtItsSideWithItsSizeWhateverItsPanesOrSliderSaved)
{
    const std::vector<BYTE>& good = trovtest::kSixPaneLayoutGood;
    // Offsets in the good value: a slider's record is its id, largest
    // extent, rectangle, shown and style.
    const size_t kRightSliderStyle = 40, kLeftSliderStyle = 369;
    const int32_t kLeftOfTheRightSlider[4] = {0, 0, 100, 200}, kNoPlace[4] = {0, 0, 0, 0};
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
        const int32_t* rect103;  // pane 103's saved docked place, or null
        DWORD dwSide103;         // its saved recent side, or 0
        BOOL bRead;
    } cases[] = {
        {"the right-hand group's slider saved horizontal", kRightSliderStyle, 1, nullptr, 0, FALSE},
        {"the right-hand group's slider saved both ways", kRightSliderStyle, 3, nullptr, 0, FALSE},
        {"the left-hand group's slider saved horizontal", kLeftSliderStyle, 1, nullptr, 0, FALSE},
        {"pane 103 saved left of its slider, its tabbed pane right of it", std::string::npos, 0,
         kLeftOfTheRightSlider, 0, TRUE},
        {"pane 103 saved without a docked place, its recent side the top", std::string::npos, 0, kNoPlace,
         CBRS_ALIGN_TOP, TRUE},
    };
    // Each pane's side (a tab's: its tabbed pane's), or floating, and
    // whether it is shown with a size.
    auto sides = [this] {
        std::string text;
        for (UINT nID : trovtest::SixPaneLayoutFrame::kPaneIds) {
            CZUDPDockingControlBar* pPane = site->Pane(nID);
            CZUDPDockingControlBar* pHolder = pPane->GetParentTabbedBar() != nullptr
                                                  ? static_cast<CZUDPDockingControlBar*>(pPane->GetParentTabbedBar())
                                                  : pPane;
            CRect rect;
            pHolder->GetWindowRect(&rect);
            text += "\n  " + std::to_string(nID) + ": ";
            text += pHolder->GetParentMiniFrame(TRUE) != nullptr ? std::string("floating")
                                                                  : "side " + std::to_string(pHolder->GetDockedSide());
            if (pPane->IsWindowVisible())
                text += rect.Width() > 0 && rect.Height() > 0 ? ", shown" : ", shown without a size";
        }
        return text;
    };
    Rebuild();
    ASSERT_TRUE(Save());
    Plant(good);
    ASSERT_TRUE(Load());
    const std::string afterGood = sides();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        ASSERT_TRUE(Save());
        Plant(c.offset == std::string::npos ? good : trovtest::WithInt32At(good, c.offset, c.value));
        if (c.rect103 != nullptr) {
            ASSERT_EQ(1, trovtest::SetValuesOfKeysEndingIn(HKEY_CURRENT_USER, std::string(Path()), "-103",
                                                           "RectRecentDocked", c.rect103, 4 * sizeof(int32_t)));
        }
        if (c.dwSide103 != 0) {
            ASSERT_EQ(1, trovtest::SetValuesOfKeysEndingIn(HKEY_CURRENT_USER, std::string(Path()), "-103",
                                                           "RecentFrameAlignment", &c.dwSide103, sizeof(DWORD)));
        }
        EXPECT_EQ(c.bRead, Load());
        EXPECT_EQ(afterGood, sides());
    }
}

// The shares a pane closed in its group is shown again with are outside
// input: read whole or not at all (one byte a share, 0 to 100, no more of
// them than a group nests), and a value not read loads the layout as one
// saved without it.
TEST_F(DamagedDockLayoutTest, AClosedPanesSharesAreReadWholeOrNotAtAll)
{
    const UINT nID = 103;
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        std::vector<int> kept;
    } cases[] = {
        {"two sound shares", {30, 70}, {30, 70}},
        {"a share over 100", {30, 101}, {}},
        {"more shares than a group nests", std::vector<BYTE>(33, 50), {}},
        {"no share", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        ASSERT_TRUE(Save());
        // Beside the pane's "RecentPercent", in its own state's key.
        std::vector<trovtest::RegistryValue> values;
        trovtest::CollectRegistryValues(HKEY_CURRENT_USER, std::string(Path()), values);
        const std::string suffix = "-" + std::to_string(nID);
        auto it = std::find_if(values.begin(), values.end(), [&suffix](const trovtest::RegistryValue& v) {
            return v.name == "RecentPercent" && v.key.size() >= suffix.size() &&
                   v.key.compare(v.key.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
        ASSERT_NE(values.end(), it);
        ASSERT_EQ(LONG(ERROR_SUCCESS), ::RegSetKeyValueA(HKEY_CURRENT_USER, it->key.c_str(), "ClosedPercents",
                                                         REG_BINARY, c.bytes.data(), DWORD(c.bytes.size())));
        EXPECT_TRUE(Load());
        EXPECT_EQ(c.kept, site->Pane(nID)->GetSavedClosedPartShares());
    }
}
