// The saved band layout of a frame's rebars: the stored table, bands
// matched by their child's id, and slots that are damaged.
#include "framework/ScopedValue.h"
#include "ui/foundation/ZUDPRebarState.h"

#include "tests/common/MessagePumpWin.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/docking/ZUDPReBar.h"
#include "ui/foundation/ZUDPUIEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Reads four bytes as a little-endian number, so {0x61, 0x0B, 0, 0} gives 0xB61. Each byte is
// widened to UINT before its shift, which keeps a top byte of 0x80 or more out of a signed int's
// sign bit. The caller must make sure that offset + 3 is inside the buffer.
UINT Dword(const Bytes& bytes, size_t offset)
{
    return UINT(bytes[offset]) | UINT(bytes[offset + 1]) << 8 | UINT(bytes[offset + 2]) << 16 |
           UINT(bytes[offset + 3]) << 24;
}

// Gives each test a registry key, a plain frame window and at most one rebar at a time. A test
// saves the layout of one rebar, replaces it through MakeRebar and loads into the new one, so what
// it then sees can't be left over from the old control.
class ZUDPRebarStateTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        RegistryTestKey::SetUp();
        trovtest::InitFrameworkForTests();
        HWND hFrame = ::CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 800, 200, nullptr, nullptr,
                                        nullptr, nullptr);
        ASSERT_NE(nullptr, hFrame);
        m_frame.Attach(hFrame);
    }
    void TearDown() override
    {
        // The rebar goes while its parent still exists; destroying the frame first would take the
        // rebar's window away under the object. The registry key, set up first, goes last.
        m_rebar.reset();
        ::DestroyWindow(m_frame.Detach());
        RegistryTestKey::TearDown();
    }

    // A new rebar (id 0xE81A) with one band per child id, in that order.
    CZUDPReBar& MakeRebar(std::initializer_list<UINT> childIds, UINT fixedId = 0)
    {
        // The previous rebar is replaced here, so a reference from an earlier MakeRebar call
        // dangles afterwards. Its window goes before the new one is made, and the frame never has
        // two rebars with the same id.
        if (m_rebar)
            m_rebar->DestroyWindow();
        m_rebar = std::make_unique<CZUDPReBar>();
        EXPECT_TRUE(m_rebar->Create(&m_frame));
        for (UINT id : childIds) {
            // For a child window the menu argument carries the control id, which ChildIds() reads
            // back with GetDlgCtrlID.
            HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                            m_rebar->GetSafeHwnd(), reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr,
                                            nullptr);
            REBARBANDINFOA band = {};
            band.cbSize = REBARBANDINFOA_V6_SIZE;
            band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_STYLE | RBBIM_ID;
            // The default fixedId of 0 matches none of the ids the tests use, so every band is
            // then resizable.
            band.fStyle = id == fixedId ? RBBS_FIXEDSIZE : 0;
            band.hwndChild = hChild;
            band.cxMinChild = 30;
            band.cyMinChild = 20;
            band.cx = 100;
            band.wID = id;
            // Index -1 appends, which makes the band order follow the list.
            EXPECT_TRUE(m_rebar->GetReBarCtrl().InsertBand(UINT(-1), &band));
        }
        return *m_rebar;
    }

    std::vector<UINT> ChildIds() const
    {
        // The ids come from the child windows, not from the bands' wID, so the result shows which
        // child really sits in each band.
        std::vector<UINT> ids;
        CReBarCtrl& ctrl = m_rebar->GetReBarCtrl();
        for (UINT i = 0; i < ctrl.GetBandCount(); ++i) {
            REBARBANDINFOA info = {};
            info.cbSize = REBARBANDINFOA_V6_SIZE;
            info.fMask = RBBIM_CHILD;
            ctrl.GetBandInfo(i, &info);
            ids.push_back(UINT(::GetDlgCtrlID(info.hwndChild)));
        }
        return ids;
    }
    UINT BandWidth(UINT band) const
    {
        REBARBANDINFOA info = {};
        info.cbSize = REBARBANDINFOA_V6_SIZE;
        info.fMask = RBBIM_SIZE;
        m_rebar->GetReBarCtrl().GetBandInfo(band, &info);
        return info.cx;
    }
    void SetBandWidth(UINT band, UINT cx)
    {
        REBARBANDINFOA info = {};
        info.cbSize = REBARBANDINFOA_V6_SIZE;
        info.fMask = RBBIM_SIZE;
        info.cx = cx;
        m_rebar->GetReBarCtrl().SetBandInfo(band, &info);
    }

    CString Profile() const { return Path() + "\\"; }
    static constexpr const char* kKey = "ZUDRebar-59418";   // 0xE81A

    CWnd m_frame;
    std::unique_ptr<CZUDPReBar> m_rebar;
};

TEST_F(ZUDPRebarStateTest, SavesOneSlotAndIdPerBandWithoutHandles)
{
    CZUDPReBar& rebar = MakeRebar({101, 102}, 102);
    rebar.SetLocked(TRUE);
    // The minimum width is read back from the control, and the check at the end compares with what
    // it reports instead of assuming the 30 passed at insertion.
    REBARBANDINFOA reported = {};
    reported.cbSize = REBARBANDINFOA_V6_SIZE;
    reported.fMask = RBBIM_CHILDSIZE;
    rebar.GetReBarCtrl().GetBandInfo(1, &reported);
    SaveRebarStates(Profile(), &m_frame);

    EXPECT_EQ(Bytes({101, 0, 0, 0, 102, 0, 0, 0}), ReadRaw(kKey, "IDs"));
    EXPECT_EQ(Bytes({1, 0, 0, 0}), ReadRaw(kKey, "Locked"));
    const Bytes slots = ReadRaw(kKey, "RBI");
    ASSERT_EQ(200u, slots.size());
    for (size_t slot = 0; slot < 2; ++slot) {
        const size_t at = slot * 100;
        // 0xB61 is style 0x1, child size 0x20, size 0x40, id 0x100, ideal size 0x200 and header
        // size 0x800; the child bit would add 0x10.
        EXPECT_EQ(0xB61u, Dword(slots, at + 4));   // the child bit is not stored
        EXPECT_EQ(0u, Dword(slots, at + 20));      // text
        EXPECT_EQ(0u, Dword(slots, at + 32));      // child window
        EXPECT_EQ(0u, Dword(slots, at + 48));      // background bitmap
        EXPECT_EQ(101u + slot, Dword(slots, at + 52));
        EXPECT_EQ(0u, Dword(slots, at + 72));      // application data
    }
    EXPECT_EQ(UINT(RBBS_FIXEDSIZE), Dword(slots, 100 + 8) & RBBS_FIXEDSIZE);
    // A fixed-size band is stored 4 wider than the control reports: a reported 30 becomes 34.
    EXPECT_EQ(reported.cxMinChild + 4, Dword(slots, 100 + 36));
}

// The slot's size field follows the common controls' version as the global
// UI data reports it: the older record (80 bytes) before 6.1, the full one
// (100) from 6.1 on, which every current system has.  The rest of the slot
// is the same for both, byte for byte.
TEST_F(ZUDPRebarStateTest, SlotRecordSizeFollowsTheCommonControlsVersion)
{
    MakeRebar({101, 102}, 102);
    // The major version is in the high word and the minor in the low one: 0x50051 is 5.81 and
    // 0x6000A is 6.10. 0x60000 and 0x60001 sit on either side of the switch.
    struct Case {
        DWORD version;
        UINT recordSize;
    } cases[] = {{0x50051, 80}, {0x60000, 80}, {0x60001, 100}, {0x6000A, 100}, {0x70000, 100}};
    for (const Case& c : cases) {
        {
            ScopedValue<int> version(g_uiEnvironment.m_comCtlVersion, int(c.version));
            SaveRebarStates(Profile(), &m_frame);
        }

        const Bytes slots = ReadRaw(kKey, "RBI");
        ASSERT_EQ(200u, slots.size()) << std::hex << c.version;
        for (UINT band = 0; band < 2; ++band) {
            REBARBANDINFOA info = {};
            info.cbSize = REBARBANDINFOA_V6_SIZE;
            info.fMask = RBBIM_STYLE | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_IDEALSIZE | RBBIM_HEADERSIZE;
            m_rebar->GetReBarCtrl().GetBandInfo(band, &info);
            // Starting from zeros makes the comparison also prove that every field not put below,
            // such as colours, handles and the last 20 bytes, is stored as zero. The slot stays
            // 100 bytes long even when its size field says 80.
            Bytes expected(100, 0);
            auto put = [&](size_t offset, UINT value) {
                for (int b = 0; b < 4; ++b)
                    expected[offset + b] = BYTE(value >> (8 * b));
            };
            put(0, c.recordSize);
            put(4, 0xB61);
            put(8, info.fStyle);
            put(36, info.cxMinChild + ((info.fStyle & RBBS_FIXEDSIZE) ? 4 : 0));
            put(40, info.cyMinChild);
            put(44, info.cx);
            put(52, info.wID);
            put(56, info.cyChild);
            put(60, info.cyMaxChild);
            put(64, info.cyIntegral);
            put(68, info.cxIdeal);
            put(76, info.cxHeader);
            EXPECT_EQ(expected, Bytes(slots.begin() + band * 100, slots.begin() + band * 100 + 100))
                << "version " << std::hex << c.version << ", band " << band;
        }
    }
}

TEST_F(ZUDPRebarStateTest, LoadingPutsBandsBackInTheSavedOrderAndSizes)
{
    CZUDPReBar& saved = MakeRebar({101, 102, 103});
    SetBandWidth(0, 140);
    saved.SetLocked(TRUE);
    // Read back after locking, since the control may settle on a width other than the 140 asked
    // for.
    const UINT width0 = BandWidth(0);
    SaveRebarStates(Profile(), &m_frame);

    // The new bands start shuffled, 100 wide and unlocked, so the saved state has to come from the
    // load. The reference to the saved rebar is no longer valid from here on.
    CZUDPReBar& reloaded = MakeRebar({103, 101, 102});
    LoadRebarStates(Profile(), &m_frame);
    EXPECT_EQ(std::vector<UINT>({101, 102, 103}), ChildIds());
    EXPECT_EQ(width0, BandWidth(0));
    EXPECT_TRUE(reloaded.IsLocked());

    // One band more than was saved: the layout stays as it is.
    CZUDPReBar& grown = MakeRebar({103, 101, 102, 104});
    LoadRebarStates(Profile(), &m_frame);
    EXPECT_EQ(std::vector<UINT>({103, 101, 102, 104}), ChildIds());
    // The saved lock is skipped together with the layout.
    EXPECT_FALSE(grown.IsLocked());
}

TEST_F(ZUDPRebarStateTest, DamagedSlotsAreNotApplied)
{
    MakeRebar({101, 102});
    SaveRebarStates(Profile(), &m_frame);
    Bytes slots = ReadRaw(kKey, "RBI");
    ASSERT_EQ(200u, slots.size());

    // Fewer slots than ids: nothing is applied, not even the order.
    WriteRaw(kKey, "RBI", REG_BINARY, Bytes(slots.begin(), slots.begin() + 150));
    // The order is the reverse of the saved one, so a partly applied layout would show.
    MakeRebar({102, 101});
    LoadRebarStates(Profile(), &m_frame);
    EXPECT_EQ(std::vector<UINT>({102, 101}), ChildIds());

    // A slot with an impossible width keeps the band's own; a stored child
    // handle and record size are never used.
    slots[44] = 0xFF, slots[45] = 0xFF, slots[46] = 0xFF, slots[47] = 0x7F;
    // Little-endian, these bytes make the handle 0x12345678, and those at 44 make the width
    // 0x7FFFFFFF. All the offsets are below 100, so only the slot of band 101 is damaged.
    slots[32] = 0x78, slots[33] = 0x56, slots[34] = 0x34, slots[35] = 0x12;
    slots[0] = 0xFF;
    WriteRaw(kKey, "RBI", REG_BINARY, slots);
    MakeRebar({102, 101});
    // Band 101 is second before the load and first after it, hence index 1 here and 0 in the
    // check. The order is still restored; just the bad width is passed over.
    const UINT width = BandWidth(1);
    LoadRebarStates(Profile(), &m_frame);
    EXPECT_EQ(std::vector<UINT>({101, 102}), ChildIds());
    EXPECT_EQ(width, BandWidth(0));
}

} // namespace
