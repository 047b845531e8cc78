// The wrapper pane: its registry key, the caption it keeps there, and the
// window it wraps.
#include "framework/win/BarStyles.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingCBWrapper.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include <gtest/gtest.h>

namespace {

// Gives each registry test a live wrapper pane titled "Log" inside a plain popup host. Neither
// window belongs to a docking frame, so a caption can change only through SetWindowText or a load.
class WrapperRegistryTest : public trovtest::RegistryTestKey {
protected:
    void SetUp() override
    {
        // The base set-up runs first and its TearDown last, so the windows exist only while the
        // base fixture is set up.
        RegistryTestKey::SetUp();
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(m_wrapper.CreateBar("Log", &m_host, CRect(0, 0, 150, 100), FALSE, 0x42, WS_CHILD | WS_VISIBLE));
        // Section names are appended directly to the profile, as in m_profile +
        // "ZUDPDockManager-0", so it has to end in a backslash.
        m_profile = Path() + "\\";
    }
    void TearDown() override
    {
        m_wrapper.DestroyWindow();
        m_host.DestroyWindow();
        RegistryTestKey::TearDown();
    }
    CString Caption() const
    {
        CString str;
        m_wrapper.GetWindowText(str);
        return str;
    }

    CWnd m_host;
    CZUDPDockingCBWrapper m_wrapper;
    CString m_profile;
};

} // namespace

TEST_F(WrapperRegistryTest, KeysOfIdAndIndexNeverCollide)
{
    const CString base = CZUDPDockingCBWrapper::FormatWrapperKey(m_profile, 0, (UINT)-1);
    // Id 0 without an index ends the key in the single character "0"; cutting one character leaves
    // the part shared by every key.
    const CString prefix = base.Left(base.GetLength() - 1);  // "...ZUDPDockingCBWrapper-"
    // The id is written in decimal and the index in hexadecimal, so 0x42 with index 0 gives "66-0"
    // and index 0x17 gives "17". An index of -1 adds no second part. Without the dash, 1 with 0x17
    // and 11 with 7 would both end in "117".
    struct Row {
        int id;
        UINT index;
        const char* suffix;
    } rows[] = {{66, (UINT)-1, "66"}, {1, 0x17, "1-17"}, {11, 7, "11-7"}, {0x42, 0, "66-0"}};
    for (const Row& row : rows)
        EXPECT_EQ(prefix + row.suffix, CZUDPDockingCBWrapper::FormatWrapperKey(m_profile, row.id, row.index))
            << row.suffix;
    EXPECT_NE(CZUDPDockingCBWrapper::FormatWrapperKey(m_profile, 1, 0x17),
              CZUDPDockingCBWrapper::FormatWrapperKey(m_profile, 11, 7));

    // Two wrappers saved under those keys keep their own captions.
    m_wrapper.SetWindowText("First");
    ASSERT_TRUE(m_wrapper.SaveBarState(m_profile, 1, 0x17));
    m_wrapper.SetWindowText("Second");
    ASSERT_TRUE(m_wrapper.SaveBarState(m_profile, 11, 7));
    // The window still reads "Second" here, so "First" can only come from the first key; a shared
    // key would bring back "Second".
    ASSERT_TRUE(m_wrapper.LoadBarState(m_profile, 1, 0x17));
    EXPECT_EQ(CString("First"), Caption());
}

TEST_F(WrapperRegistryTest, AMissingSectionLoadsNothing)
{
    // The pane's own state is there; the wrapper's section is not.
    ASSERT_TRUE(m_wrapper.CZUDPDockingControlBar::SaveBarState(m_profile, -1, (UINT)-1));
    EXPECT_FALSE(m_wrapper.LoadBarState(m_profile, -1, (UINT)-1));
    EXPECT_EQ(CString("Log"), Caption());
    EXPECT_FALSE(m_wrapper.IsRestoredFromRegistry());
}

TEST_F(WrapperRegistryTest, SavedCaptionComesBackAndAnEmptyOneChangesNothing)
{
    // An empty saved caption still counts as a successful load, but the window keeps the text it
    // had.
    struct Row {
        const char* saved;
        const char* expected;
    } rows[] = {{"Machines", "Machines"}, {"", "Current"}};
    for (const Row& row : rows) {
        m_wrapper.SetWindowText(row.saved);
        ASSERT_TRUE(m_wrapper.SaveBarState(m_profile, -1, (UINT)-1)) << row.saved;
        // A third text between save and load tells a restored caption from one that was never
        // touched.
        m_wrapper.SetWindowText("Current");
        EXPECT_TRUE(m_wrapper.LoadBarState(m_profile, -1, (UINT)-1)) << row.saved;
        EXPECT_EQ(CString(row.expected), Caption()) << row.saved;
        EXPECT_TRUE(m_wrapper.IsRestoredFromRegistry());
    }
}

// A docking layout the frame refuses leaves the wrapper's caption as it
// was, although the wrapper's own state (read before the layout) holds
// another.
TEST_F(WrapperRegistryTest, ARefusedDockLayoutLeavesTheCaption)
{
    // This test needs a real docking frame, because the fixture's host has no dock manager to save
    // or load a layout.
    CZUDPFrameWnd site;
    ASSERT_TRUE(site.CreateEx(0, nullptr, "site", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
    site.GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    site.RecalcLayout();
    CZUDPDockingCBWrapper docked;
    ASSERT_TRUE(docked.CreateBar("Log", &site, CRect(0, 0, 150, 200), TRUE, 0x43, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    docked.SetDockableSides(CBRS_ALIGN_ANY);
    ASSERT_TRUE(docked.DockToFrameSide(CBRS_ALIGN_LEFT, nullptr, FALSE));
    docked.SetWindowText("Saved");
    ASSERT_TRUE(site.GetDockManager()->SaveState(m_profile, 0));
    docked.SetWindowText("Current");
    // The layout value itself cannot be read.
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, m_profile + "ZUDPDockManager-0", 0, KEY_ALL_ACCESS, &hKey));
    // RegSetValueExA replaces the whole value, so nothing of the saved layout remains, while the
    // wrapper's own section keeps the caption "Saved".
    const BYTE damaged[4] = {0x00, 0x00, 0x00, 0x80};
    ::RegSetValueExA(hKey, "DockingCBAndSliders", 0, REG_BINARY, damaged, sizeof(damaged));
    ::RegCloseKey(hKey);
    EXPECT_FALSE(site.GetDockManager()->LoadState(m_profile, 0));
    CString caption;
    docked.GetWindowText(caption);
    // "Saved" here would mean the caption was applied before the layout was known to be readable.
    EXPECT_EQ(CString("Current"), caption);
    docked.DestroyWindow();
    site.DestroyWindow();
}

TEST(WrapperTest, WrappedWindowFillsTheWrapperAndLendsItsSides)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CZUDPDockingCBWrapper wrapper;
    ASSERT_TRUE(wrapper.CreateBar("Wrapped", &host, CRect(0, 0, 200, 150), FALSE, 0x43, WS_CHILD | WS_VISIBLE));
    // Starting from no sides means the values checked below must come from SetWrappedWindow.
    wrapper.SetDockableSides(0);

    // A plain window may dock anywhere.
    CWnd plain;
    // The window starts as a child of the host, so finding the wrapper as its parent later proves
    // that wrapping moved it.
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 1));
    EXPECT_TRUE(wrapper.SetWrappedWindow(&plain));
    EXPECT_EQ(&plain, wrapper.GetWrappedWindow());
    EXPECT_EQ(wrapper.m_hWnd, ::GetParent(plain.m_hWnd));
    EXPECT_EQ(DWORD(CBRS_ALIGN_ANY), wrapper.GetDockableSides());
    // Only the wrapper is resized; the wrapped window has to follow without a separate layout
    // call.
    wrapper.SetWindowPos(nullptr, 0, 0, 240, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rectClient, rectWrapped;
    wrapper.GetClientRect(&rectClient);
    plain.GetWindowRect(&rectWrapped);
    // GetWindowRect answers in screen coordinates, which must be converted before comparing with
    // the client rectangle.
    wrapper.ScreenToClient(&rectWrapped);
    EXPECT_EQ(rectClient, rectWrapped);

    // A library bar lends its own.
    CZUDPDockingControlBar pane;
    ASSERT_TRUE(pane.CreateBar("Pane", &host, CRect(0, 0, 50, 50), FALSE, 0x44, WS_CHILD));
    pane.SetDockableSides(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    // Wrapping a second window without releasing the first replaces the lent sides: any side
    // becomes left and right only.
    EXPECT_TRUE(wrapper.SetWrappedWindow(&pane));
    EXPECT_EQ(DWORD(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT), wrapper.GetDockableSides());

    // Destroying a window also destroys its children, so the inner windows go first, while their
    // handles are still valid.
    pane.DestroyWindow();
    plain.DestroyWindow();
    wrapper.DestroyWindow();
    host.DestroyWindow();
}
