// The workspace: single instance, shell manager ownership and the registry
// section path.
#include "ui/foundation/ZUDPWorkspace.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMouseManager.h"
#include "ui/foundation/ZUDPShellManager.h"
#include "ui/foundation/ZUDPTearOffBarManager.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ui/DamagedState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

// Drives a workspace mixed into a CWinApp and checks what it leaves in the global manager
// pointers, in the registry under HKEY_CURRENT_USER and in real windows. The first tests use a
// plain app, while the later ones build on a registry fixture whose raw helpers write and read
// values behind the workspace's back. The ordering tests add bars, a frame and a frame
// implementation that append to one shared log, so a load or save is judged by comparing that log
// with an expected sequence. Since the managers and the workspace instance are process-wide, each
// app lives in a scope that ends before the next app is made.
class CTestApp : public CWinApp, public CZUDPWorkspace {
public:
    CTestApp() : CWinApp("TestApp") {}
};

TEST(ZUDPWorkspaceTest, CreatesEachManagerOnceAndDeletesWhatItOwns)
{
    trovtest::InitFrameworkForTests();
    // The pointer must start out null, because CreateShellManager answers FALSE once a shell
    // manager exists and the checks below would then fail for the wrong reason.
    ASSERT_EQ(nullptr, g_shellManager);
    {
        CTestApp app;
        // The workspace is the second base of the app, so its address can differ from the app's
        // own; the cast picks the base subobject that the instance pointer refers to.
        EXPECT_EQ(static_cast<CZUDPWorkspace*>(&app), GetWorkspaceInstance());
        EXPECT_TRUE(app.CreateShellManager());
        EXPECT_NE(nullptr, g_shellManager);
        // A second call creates nothing and says so with FALSE, so a caller can't read the result
        // as "a manager exists".
        EXPECT_FALSE(app.CreateShellManager());
        EXPECT_TRUE(app.CreateKeyboardManager());
        EXPECT_TRUE(app.CreateTooltipManager());
        EXPECT_TRUE(app.CreateUserToolsManager(100, 110));
        EXPECT_TRUE(app.CreateTearOffManager(200, 210));
        EXPECT_FALSE(app.CreateTearOffManager(200, 210));
    }
    // The app's scope has ended, and its destruction has to reset the global pointers as well as
    // free the managers, or later users would follow dangling pointers.
    EXPECT_EQ(nullptr, g_shellManager);
    EXPECT_EQ(nullptr, g_keyboardManager);
    EXPECT_EQ(nullptr, g_tooltipManager);
    EXPECT_EQ(nullptr, g_userToolsManager);
    EXPECT_EQ(nullptr, g_tearOffManager);
    // A manager made by someone else is left alone.
    CZUDPMouseManager own;
    {
        CTestApp app;
        // Constructing own has already filled g_mouseManager, so the app finds a manager in place,
        // creates none and takes no ownership.
        EXPECT_FALSE(app.CreateMouseManager());
    }
    // The app is gone while own is still alive, so the pointer must be unchanged; a workspace that
    // cleared or deleted it regardless of ownership would fail here.
    EXPECT_EQ(&own, g_mouseManager);
    EXPECT_EQ(nullptr, GetWorkspaceInstance());
}

TEST(ZUDPWorkspaceTest, SectionPathFollowsTheRegistryKey)
{
    CTestApp app;
    // Without a company key the result is an empty string, not a path with a gap in it, so callers
    // can test for it.
    EXPECT_STREQ("", app.MakeSectionPath(nullptr));   // no registry key yet
    app.SetRegistryKey("Dravisk Ltd");
    // The path is built from the company key, the application name and the workspace's base
    // section, and it ends in a backslash so that a key name can be appended directly.
    EXPECT_STREQ("SOFTWARE\\Dravisk Ltd\\TestApp\\ZUDWorkspace\\", app.MakeSectionPath(nullptr));
    // A section name is added below the base section and gets a closing backslash of its own.
    EXPECT_STREQ("SOFTWARE\\Dravisk Ltd\\TestApp\\ZUDWorkspace\\Sub\\", app.MakeSectionPath("Sub"));
    // A profile name that is given is returned as it stands; the section argument "Any" leaves no
    // trace in the result.
    EXPECT_STREQ("Given\\Profile", BuildRegistrySectionPath("Any", "Given\\Profile"));
    // -1 stands for "no version known", which is the state before any load.
    EXPECT_EQ(-1, app.GetStoredStateVersion());
}

TEST(ZUDPWorkspaceTest, ProfileValuesRoundTripThroughTheRegistry)
{
    CTestApp app;
    app.SetRegistryKey("Trov Test Company");
    EXPECT_TRUE(app.WriteProfileInt("Section", "Number", 1234));
    EXPECT_EQ(1234u, app.GetProfileInt("Section", "Number", 0));
    // A missing value yields the caller's default, here 7, which can't be confused with the 1234
    // stored beside it.
    EXPECT_EQ(7u, app.GetProfileInt("Section", "Missing", 7));
    EXPECT_TRUE(app.WriteProfileString("Section", "Text", "value"));
    EXPECT_STREQ("value", app.GetProfileString("Section", "Text"));
    EXPECT_STREQ("dflt", app.GetProfileString("Section", "Nothing", "dflt"));
    // The zero in the middle and the 255 at the end would expose a blob handled as text or cut at
    // the first null byte.
    BYTE data[] = {1, 2, 3, 0, 255};
    EXPECT_TRUE(app.WriteProfileBinary("Section", "Blob", data, sizeof(data)));
    LPBYTE pRead = nullptr;
    UINT nRead = 0;
    // The call allocates the buffer and hands it over through pRead. A failure stops the test
    // here, before memcmp could be given a null pointer.
    ASSERT_TRUE(app.GetProfileBinary("Section", "Blob", &pRead, &nRead));
    ASSERT_EQ(sizeof(data), nRead);
    EXPECT_EQ(0, memcmp(data, pRead, nRead));
    // The caller owns the buffer and must release it with the array form of delete.
    delete[] pRead;
    // Clean up the test's key.
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Trov Test Company");
}

} // namespace

#include "framework/win/FrameworkSeams.h"
#include "tests/ui/foundation/RegistryTestKey.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMouseManager.h"
#include "framework/win/FrameWnd.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include <string>

namespace {

using Bytes = std::vector<BYTE>;

// An application whose workspace lives below the test's own company key,
// recording the stored version its load hooks see.
class CRecordingApp : public CWinApp, public CZUDPWorkspace {
public:
    // The company key is set during construction, so the section path is complete before a test
    // can load or save.
    explicit CRecordingApp(const CString& company) : CWinApp("TestApp") { SetRegistryKey(company); }
    // Runs before the stored version is read, so it is expected to see -1 even when the registry
    // holds a version.
    void OnBeforeLoadState() override { m_versionBefore = GetStoredStateVersion(); }
    void OnAfterLoadState() override { m_versionAfter = GetStoredStateVersion(); }
    // Zero is neither -1 nor one of the packed versions expected below, so a hook that did not run
    // shows up as a mismatch.
    int m_versionBefore = 0;
    int m_versionAfter = 0;
};

class ZUDPWorkspaceStateTest : public trovtest::RegistryTestKey {
protected:
    // The workspace key below the test key (as the raw helpers take it).
    static constexpr const char* kSection = "TestApp\\ZUDWorkspace";
    // Gives a path relative to the test's company key: In("Mouse") is
    // "TestApp\ZUDWorkspace\Mouse".
    static CString In(const char* key) { return CString(kSection) + "\\" + key; }
};

TEST_F(ZUDPWorkspaceStateTest, SavingWhileSavingIsOffWritesNothing)
{
    CRecordingApp app(CompanyKey());
    app.EnableSaveState(FALSE);
    EXPECT_FALSE(app.SaveState());
    // The check is on the application's key, one level above the workspace section, so even an
    // empty key created on the way to a refused save would be noticed.
    EXPECT_FALSE(RawKeyExists("TestApp"));
    app.EnableSaveState(TRUE);
    EXPECT_TRUE(app.SaveState());
    EXPECT_TRUE(RawKeyExists(kSection));
}

TEST_F(ZUDPWorkspaceStateTest, SaveStampsTheVersionAndLoadSeesTheStoredOne)
{
    {
        CRecordingApp fresh(CompanyKey());
        // A first run with an empty registry counts as a successful load, not as a failure.
        EXPECT_TRUE(fresh.LoadState());
        EXPECT_EQ(-1, fresh.m_versionAfter);   // nothing stored: -1 while loading
        // Once the load is over the version in memory is the current one, 11.0, packed as 11 *
        // 0x10000 = 0xB0000, although nothing has been saved yet.
        EXPECT_EQ(0xB0000, fresh.GetStoredStateVersion());
        ASSERT_TRUE(fresh.SaveState());
    }
    DWORD type = 0;
    // The version is kept as two separate DWORD values; the raw bytes are little-endian, so 11
    // reads back as 11, 0, 0, 0.
    EXPECT_EQ(Bytes({11, 0, 0, 0}), ReadRaw(In("ZUDControlBarVersion"), "Major", &type));
    EXPECT_EQ(DWORD(REG_DWORD), type);
    EXPECT_EQ(Bytes({0, 0, 0, 0}), ReadRaw(In("ZUDControlBarVersion"), "Minor", &type));
    EXPECT_EQ(DWORD(REG_DWORD), type);

    // The major number sits above the low 16 bits, and the decimal digits of the minor number fill
    // hex digits from the 0x100 place downwards. So 9.5 becomes 0x90000 + 0x500 = 0x90500, and
    // 8.12 becomes 0x80000 + 0x120 = 0x80120, not 0x80C00.
    struct Case {
        int major, minor, expected;
    } cases[] = {{11, 0, 0xB0000}, {9, 5, 0x90500}, {8, 12, 0x80120}};
    for (const Case& c : cases) {
        WriteRaw(In("ZUDControlBarVersion"), "Major", REG_DWORD, {BYTE(c.major), 0, 0, 0});
        WriteRaw(In("ZUDControlBarVersion"), "Minor", REG_DWORD, {BYTE(c.minor), 0, 0, 0});
        // Each case needs a new app, because a finished load leaves the current version in memory
        // and the before hook would then no longer see -1.
        CRecordingApp app(CompanyKey());
        app.LoadState();
        EXPECT_EQ(-1, app.m_versionBefore);
        EXPECT_EQ(c.expected, app.m_versionAfter) << c.major << "." << c.minor;
        // The stored version is visible just while loading; afterwards the current one replaces
        // it, whichever version was read.
        EXPECT_EQ(0xB0000, app.GetStoredStateVersion());
    }
}

TEST_F(ZUDPWorkspaceStateTest, CleanStateRemovesTheSectionOnly)
{
    {
        // No company key: there is no workspace key to delete.
        CTestApp noCompany;
        // With no company key the section path is empty, so the call has to refuse instead of
        // deleting at some shorter path.
        EXPECT_FALSE(noCompany.CleanState());
    }
    CRecordingApp app(CompanyKey());
    ASSERT_TRUE(app.SaveState());
    // Together with the nested key made next, this gives the section subkeys, so the deletion has
    // to take a whole tree and not just a leaf key.
    ASSERT_TRUE(app.StoreWindowPlacement(CRect(1, 2, 3, 4), 0, 1));
    CreateRawKey(In("SomeBar\\Deeper"));
    // A sibling of the workspace section stands for application data that cleaning must not touch.
    CreateRawKey("TestApp\\Neighbour");

    // Without a section the path would be the application's whole profile.
    for (const char* section : {"", "\\"}) {
        // A lone backslash names no section either, so it must be refused just like the empty
        // string.
        EXPECT_FALSE(app.CleanState(section)) << '"' << section << '"';
        EXPECT_TRUE(RawKeyExists("TestApp\\Neighbour"));
    }
    EXPECT_TRUE(app.CleanState("ZUDWorkspace"));
    EXPECT_FALSE(RawKeyExists(kSection));
    EXPECT_TRUE(RawKeyExists("TestApp\\Neighbour"));
}

TEST_F(ZUDPWorkspaceStateTest, PlacementIsStoredAsThreeValuesAndReadOnlyWhenAllAreThere)
{
    CRecordingApp app(CompanyKey());
    ASSERT_TRUE(app.StoreWindowPlacement(CRect(10, -20, 300, 0x10203), 2, 3));
    DWORD type = 0;
    // The rectangle is stored as four little-endian 32-bit integers in the order left, top, right,
    // bottom. The top of -20 is 0xFFFFFFEC and so gives EC FF FF FF, and the right edge of 300 is
    // 0x12C and gives 2C 01 00 00.
    EXPECT_EQ(Bytes({10, 0, 0, 0, 0xEC, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0, 3, 2, 1, 0}),
              ReadRaw(In("WindowPlacement"), "MainWindowRect", &type));
    EXPECT_EQ(DWORD(REG_BINARY), type);
    EXPECT_EQ(Bytes({2, 0, 0, 0}), ReadRaw(In("WindowPlacement"), "Flags", &type));
    EXPECT_EQ(Bytes({3, 0, 0, 0}), ReadRaw(In("WindowPlacement"), "ShowCmd", &type));

    CRect rect;
    int flags = 0, showCmd = 0;
    ASSERT_TRUE(app.LoadWindowPlacement(rect, flags, showCmd));
    EXPECT_EQ(CRect(10, -20, 300, 0x10203), rect);
    EXPECT_EQ(2, flags);
    EXPECT_EQ(3, showCmd);

    // A placement with a value missing or cut short is not read at all.
    WriteRaw(In("WindowPlacement"), "ShowCmd", REG_BINARY, {1, 0});
    // These values act as a marker: the rectangle in the registry is still intact, so a load that
    // filled it in before checking the cut ShowCmd would overwrite them.
    CRect untouched(5, 5, 5, 5);
    EXPECT_FALSE(app.LoadWindowPlacement(untouched, flags, showCmd));
    EXPECT_EQ(CRect(5, 5, 5, 5), untouched);
}

// A stored placement is applied only where it cannot lose the window.
TEST_F(ZUDPWorkspaceStateTest, ReloadedPlacementKeepsTheWindowShownAndOnScreen)
{
    trovtest::InitFrameworkForTests();
    CRecordingApp app(CompanyKey());
    // This is also the expected result for the off-screen case, where the stored rectangle is
    // ignored and the window stays where it was made.
    const CRect created(50, 60, 350, 260);
    // The show command in a row is what was stored, while the flags beside it are what the window
    // must look like afterwards; hidden and minimized rows therefore still expect a visible
    // window.
    struct Case {
        const char* name;
        CRect stored;
        int showCmd;
        bool maximized;
        bool visible;
        CRect expectedNormal;
    } cases[] = {
        {"maximized", CRect(100, 100, 400, 300), SW_SHOWMAXIMIZED, true, true, CRect(100, 100, 400, 300)},
        {"normal", CRect(20, 30, 220, 230), SW_SHOWNORMAL, false, true, CRect(20, 30, 220, 230)},
        {"hidden", CRect(20, 30, 220, 230), SW_HIDE, false, true, CRect(20, 30, 220, 230)},
        {"minimized", CRect(20, 30, 220, 230), SW_SHOWMINIMIZED, false, true, CRect(20, 30, 220, 230)},
        {"off every monitor", CRect(40000, 40000, 40300, 40200), SW_SHOWNORMAL, false, true, created},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storing again overwrites the previous row's placement, so each pass loads its own
        // values.
        ASSERT_TRUE(app.StoreWindowPlacement(c.stored, 0, c.showCmd));
        HWND hWnd = ::CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, created.left, created.top,
                                      created.Width(), created.Height(), nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, hWnd);
        CWnd frame;
        frame.Attach(hWnd);
        EXPECT_TRUE(app.ReloadWindowPlacement(&frame));
        // IsZoomed promises just a nonzero value for true, so it is reduced to a bool before the
        // comparison.
        EXPECT_EQ(c.maximized, ::IsZoomed(hWnd) != FALSE);
        EXPECT_FALSE(::IsIconic(hWnd));
        EXPECT_EQ(c.visible, ::IsWindowVisible(hWnd) != FALSE);
        WINDOWPLACEMENT wp = {};
        // GetWindowPlacement requires the length to be set beforehand.
        wp.length = sizeof wp;
        ::GetWindowPlacement(hWnd, &wp);
        RECT work = {};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        CRect normal(wp.rcNormalPosition);
        // The normal position of such a window is given in workspace coordinates, relative to the
        // work area. With a taskbar 40 pixels high at the top, a window at screen y 100 reports
        // 60, and adding the work area's top of 40 gives 100 again.
        normal.OffsetRect(work.left, work.top);
        EXPECT_EQ(c.expectedNormal, normal);
        // The wrapper must let go of the handle first, so that the window is destroyed once, by
        // the call below, and not again when frame goes out of scope.
        frame.Detach();
        ::DestroyWindow(hWnd);
    }
}

// The normal rectangle of a window in screen coordinates.
CRect NormalRect(HWND hWnd)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    ::GetWindowPlacement(hWnd, &wp);
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    CRect normal(wp.rcNormalPosition);
    // Converts from workspace to screen coordinates; the offset is zero unless a taskbar or
    // similar bar occupies the top or left edge.
    normal.OffsetRect(work.left, work.top);
    return normal;
}

// Loading for a library frame hands the frame's own implementation object
// to the load, so the frame gets what only a load for a frame applies (its
// stored placement here), from the section given.
TEST_F(ZUDPWorkspaceStateTest, FramesLoadTheirStateThroughTheirImplementationObject)
{
    trovtest::InitFrameworkForTests();
    CRecordingApp app(CompanyKey());
    const CRect stored(30, 40, 330, 240), other(60, 70, 260, 270), created(100, 100, 400, 300);
    ASSERT_TRUE(app.StoreWindowPlacement(stored, 0, SW_SHOWNORMAL));
    // Changing the base section sends the next store to a sibling key, so two different placements
    // exist and a load shows by its rectangle which section it read.
    app.SetRegistryBase("OtherSection");
    ASSERT_TRUE(app.StoreWindowPlacement(other, 0, SW_SHOWNORMAL));
    // The first load below names no section and so depends on the base being back at the default.
    app.SetRegistryBase("ZUDWorkspace");

    {
        CZUDPFrameWnd frame;
        ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, created));
        EXPECT_EQ(&frame, frame.GetFrameImpl().GetFrame());
        EXPECT_TRUE(app.LoadFrameWndState(&frame));
        EXPECT_EQ(stored, NormalRect(frame.m_hWnd));
        // Naming a section also makes it the workspace's base section, as the GetRegistryBase
        // check shows, and it stays so after the load.
        EXPECT_TRUE(app.LoadFrameWndState(&frame, "OtherSection"));
        EXPECT_EQ(other, NormalRect(frame.m_hWnd));
        EXPECT_STREQ("OtherSection", app.GetRegistryBase());
        frame.DestroyWindow();
    }
    // Undoes the change of base section left by the last load; otherwise the MDI frame would be
    // given the other rectangle.
    app.SetRegistryBase("ZUDWorkspace");
    {
        CZUDPMDIFrameWnd frame;
        ASSERT_TRUE(frame.Create(nullptr, "mdi", WS_OVERLAPPEDWINDOW, created));
        EXPECT_EQ(&frame, frame.GetFrameImpl().GetFrame());
        EXPECT_TRUE(app.LoadMDIFrameState(&frame));
        EXPECT_EQ(stored, NormalRect(frame.m_hWnd));
        frame.DestroyWindow();
    }
    // Without a frame the load still runs, for the frame-less state only.
    EXPECT_TRUE(app.LoadFrameWndState(nullptr));
    EXPECT_TRUE(app.LoadMDIFrameState(nullptr));
    EXPECT_EQ(0xB0000, app.GetStoredStateVersion());
}

// Records the commands a top-level window receives.
LRESULT CALLBACK RecordCommandProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The command is kept as a property of the receiving window, so the test can tell which of
    // several windows of this class got it.
    if (message == WM_COMMAND)
        ::SetPropA(hWnd, "LastCommand", reinterpret_cast<HANDLE>(wParam));
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST_F(ZUDPWorkspaceStateTest, ViewDoubleClickRunsTheAssignedCommandOrBeeps)
{
    trovtest::InitFrameworkForTests();
    CRecordingApp app(CompanyKey());
    // The missing manager must be noticed before the view is used, since the view is null here.
    EXPECT_FALSE(app.OnViewDoubleClick(nullptr, 5));   // no mouse manager yet
    ASSERT_TRUE(app.CreateMouseManager());
    EXPECT_FALSE(app.CreateMouseManager());
    g_mouseManager->AssignDblClickCommand(5, 32771);
    g_mouseManager->AssignDblClickCommand(6, 32772);
    g_mouseManager->AssignDblClickCommand(6, 0);   // removes view 6's command

    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordCommandProc;
    wc.lpszClassName = "TrovRecordCommand";
    ::RegisterClassA(&wc);
    HWND hTop = ::CreateWindowExA(0, wc.lpszClassName, "top", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    // The view is a child window, so the command has to find its way up to hTop, whose window
    // procedure records it.
    HWND hChild = ::CreateWindowExA(0, "STATIC", "view", WS_CHILD, 0, 0, 10, 10, hTop, nullptr, nullptr, nullptr);
    CWnd view;
    view.Attach(hChild);

    int beeps = 0;
    // Replaces the beep with a counter while the seam object is in scope, which makes the beep
    // observable and keeps the test silent.
    ScopedSeam beep(g_foundationSeams.messageBeep, [&](UINT) { ++beeps; return TRUE; });
    EXPECT_TRUE(app.OnViewDoubleClick(&view, 5));
    // No messages are pumped between the double click and this check, so the command has to be
    // delivered synchronously; a posted one would still be in the queue.
    EXPECT_EQ(32771, reinterpret_cast<INT_PTR>(::GetPropA(hTop, "LastCommand")));
    EXPECT_EQ(0, beeps);
    // View 6 had its command removed, so the call reports FALSE and beeps once instead of sending
    // a command.
    EXPECT_FALSE(app.OnViewDoubleClick(&view, 6));
    EXPECT_EQ(1, beeps);

    // While a server is active in place, its frame takes the command, not
    // the view's top-level window.
    ::RemovePropA(hTop, "LastCommand");
    // It has the recording window class and is a child of hTop, so both possible receivers exist
    // and a command sent to the wrong one leaves its mark there.
    HWND hInPlace = ::CreateWindowExA(0, wc.lpszClassName, "in place", WS_CHILD, 0, 0, 50, 50, hTop, nullptr,
                                      nullptr, nullptr);
    CFrameWnd inPlace;
    inPlace.Attach(hInPlace);
    g_activeInPlaceFrame = &inPlace;
    EXPECT_TRUE(app.OnViewDoubleClick(&view, 5));
    // Reset straight after the call, because the global points at a local object that must not be
    // reachable once the test ends.
    g_activeInPlaceFrame = nullptr;
    EXPECT_EQ(32771, reinterpret_cast<INT_PTR>(::GetPropA(hInPlace, "LastCommand")))
        << "the double click's command went elsewhere than the frame active in place";
    EXPECT_EQ(0, reinterpret_cast<INT_PTR>(::GetPropA(hTop, "LastCommand")))
        << "the view's top-level window ran the command while a frame was active in place";
    inPlace.Detach();

    // Both wrappers have given up their handles by now; destroying hTop then takes its child
    // windows along.
    view.Detach();
    ::RemovePropA(hInPlace, "LastCommand");
    ::RemovePropA(hTop, "LastCommand");
    ::DestroyWindow(hTop);
}

TEST_F(ZUDPWorkspaceStateTest, HelpGoesToTheApplicationsHelpFileAsContextMenuHelp)
{
    CRecordingApp app(CompanyKey());
    UINT command = 0;
    ULONG_PTR data = 0;
    // The seam catches the help request before any help viewer opens and keeps its arguments for
    // the checks below.
    ScopedSeam help(g_frameworkSeams.winHelp, [&](HWND, const char*, UINT nCmd, ULONG_PTR dwData) {
        command = nCmd;
        data = dwData;
        return TRUE;
    });
    EXPECT_TRUE(app.OnWinHelp(nullptr, 1234));
    EXPECT_EQ(UINT(HELP_CONTEXTMENU), command);
    EXPECT_EQ(1234u, data);
}

TEST_F(ZUDPWorkspaceStateTest, MouseAssignmentsRoundTripAndDamagedValuesKeepThem)
{
    CRecordingApp app(CompanyKey());
    ASSERT_TRUE(app.CreateMouseManager());
    CZUDPMouseManager& mouse = *g_mouseManager;
    mouse.AssignDblClickCommand(5, 100);
    // The command has a bit above the low 16, so storing it as a 16-bit number would turn 0x20001
    // into 1 and fail the checks after loading.
    mouse.AssignDblClickCommand(7, 0x20001);
    ASSERT_TRUE(app.SaveState());

    // Count, then the pairs in the map's order.
    DWORD type = 0;
    const Bytes stored = ReadRaw(kSection, "Mouse", &type);
    EXPECT_EQ(DWORD(REG_BINARY), type);
    // Four bytes of count plus two pairs of two 32-bit numbers: 4 + 2 * 8 = 20.
    ASSERT_EQ(20u, stored.size());
    EXPECT_EQ(Bytes({2, 0, 0, 0}), Bytes(stored.begin(), stored.begin() + 4));

    // Memory now differs from the stored table both ways, with one entry removed and one added.
    // The load has to replace the table: merging would bring back view 5 but also keep view 9.
    mouse.AssignDblClickCommand(5, 0);
    mouse.AssignDblClickCommand(9, 1);
    ASSERT_TRUE(app.LoadState());
    EXPECT_EQ(100u, mouse.LookupDblClickCommand(5));
    EXPECT_EQ(0x20001u, mouse.LookupDblClickCommand(7));
    EXPECT_EQ(0u, mouse.LookupDblClickCommand(9));

    // Cut anywhere, a count beyond the value, a negative count: the load
    // answers FALSE and the assignments stay.
    const CString path = app.MakeSectionPath(nullptr);
    std::vector<trovtest::DamagedValue> rows = trovtest::CutsOf(stored);
    // The value claims 0x0FFFFFFF pairs while its 20 bytes hold two, so the count must be checked
    // against the size before any pair is read.
    rows.push_back({"count beyond the value", trovtest::WithInt32At(stored, 0, 0x0FFFFFFF)});
    rows.push_back({"a negative count", trovtest::WithInt32At(stored, 0, -2)});
    // Multiplied by the 8 bytes of a pair in 32 bits, this count wraps to 0 and could pass for an
    // empty table, so its sign has to be checked before the multiplication.
    rows.push_back({"the least negative count", trovtest::WithInt32At(stored, 0, INT32_MIN)});
    for (const trovtest::DamagedValue& row : rows) {
        SCOPED_TRACE(row.what);
        WriteRaw(kSection, "Mouse", REG_BINARY, row.bytes);
        // Loads through the manager itself, so the result is that of this one value and not of the
        // whole workspace load.
        EXPECT_FALSE(mouse.LoadState(path));
        EXPECT_EQ(100u, mouse.LookupDblClickCommand(5));
        EXPECT_EQ(0x20001u, mouse.LookupDblClickCommand(7));
    }
    // A count of zero with no pairs is well formed, so unlike the damaged values it succeeds and
    // clears the table.
    WriteRaw(kSection, "Mouse", REG_BINARY, {0, 0, 0, 0});
    EXPECT_TRUE(mouse.LoadState(path));
    EXPECT_EQ(0u, mouse.LookupDblClickCommand(5));   // a stored empty table
}

// What a load or save visits, in order: the workspace's hooks, the
// frame's bars and its frame implementation.
using Log = std::vector<std::string>;

class CLogBar : public CZUDPToolBar {
public:
    CLogBar(Log& log, const char* name) : m_log(log), m_name(name) {}
    BOOL LoadBarState(LPCTSTR, int, UINT) override
    {
        m_log.push_back("load " + m_name);
        // The two globals are copied while the load is running, because the workspace puts them
        // back before a test could look at them.
        m_suspendedWhileLoading = g_suspendDockLayout;
        m_imagesRegisteredWhileLoading = g_registerCommandImages;
        Visited("load");
        return TRUE;
    }
    BOOL SaveBarState(LPCTSTR, int, UINT) override
    {
        m_log.push_back("save " + m_name);
        Visited("save");
        return TRUE;
    }
    BOOL IsResourceChanged() const override { return m_changed; }
    void RefreshButtons() override
    {
        m_log.push_back("refresh " + m_name);
        Visited("refresh");
    }
    void Visited(const std::string& visit)
    {
        // Calling an empty std::function throws, so bars without a hook must skip the call.
        if (onVisit)
            onVisit(visit);
    }
    Log& m_log;
    std::string m_name;
    BOOL m_changed = FALSE;
    // This and the next member start opposite to what the tests first expect of a loading bar, so
    // a bar that was not loaded fails the check.
    BOOL m_suspendedWhileLoading = FALSE;
    BOOL m_imagesRegisteredWhileLoading = TRUE;
    std::function<void(const std::string&)> onVisit;   // what else the bar's load, save or refresh does
};

class CLogFrame : public CFrameWnd {
public:
    explicit CLogFrame(Log& log) : m_log(log) {}
    // Records the request without laying anything out, so the log shows when the workspace asks
    // for a layout and how often.
    void RecalcLayout(BOOL) override { m_log.push_back("layout"); }
    Log& m_log;
};

// The overrides write a log entry instead of doing the work, and the dock steps report success so
// the workspace carries on to the next one. The flag for frame bars goes into the entry's text,
// which lets the expected logs check the argument too.
class CLogFrameImpl : public CZUDPFrameImpl {
public:
    CLogFrameImpl(CFrameWnd* pFrame, Log& log) : CZUDPFrameImpl(pFrame), m_log(log) {}
    void LoadUserToolbars() override { m_log.push_back("user toolbars"); }
    void LoadTearOffBars() override { m_log.push_back("tear-offs"); }
    void SaveTearOffBars(BOOL bFrameOnly) override { m_log.push_back(bFrameOnly ? "save tear-offs of frame" : "save tear-offs"); }
    void SaveToolbarsState(BOOL bFrameOnly) override { m_log.push_back(bFrameOnly ? "save user toolbars of frame" : "save user toolbars"); }
    BOOL LoadDockState(LPCTSTR) override { m_log.push_back("load dock"); return TRUE; }
    BOOL ApplyLoadedDockState(CDockState&) override { m_log.push_back("apply dock"); return TRUE; }
    BOOL SaveDockState(LPCTSTR) override { m_log.push_back("save dock"); return TRUE; }
    void StoreWindowPlacement() override { m_log.push_back("placement"); }
    BOOL CheckDockState(CDockState&) override
    {
        m_log.push_back("check dock");
        return m_acceptDock;
    }
    Log& m_log;
    BOOL m_acceptDock = TRUE;
};

// Replaces the hooks inherited from CRecordingApp with logging ones, so the recorded version
// members stay at 0 here.
class CLogApp : public CRecordingApp {
public:
    CLogApp(const CString& company, Log& log, BOOL bSmartUpdate) : CRecordingApp(company), m_log(log)
    {
        m_bResourceSmartUpdate = bSmartUpdate;
    }
    void OnBeforeLoadState() override { m_log.push_back("before load"); }
    void OnAfterLoadState() override { m_log.push_back("after load"); }
    void OnBeforeSaveState() override { m_log.push_back("before save"); }
    void OnAfterSaveState() override { m_log.push_back("after save"); }
    Log& m_log;
};

// A frame with a docked bar, a floating one and a bar in another window.
class ZUDPWorkspaceOrderTest : public ZUDPWorkspaceStateTest {
protected:
    void SetUp() override
    {
        ZUDPWorkspaceStateTest::SetUp();
        trovtest::InitFrameworkForTests();
        ASSERT_TRUE(m_frame.CreateEx(0, "STATIC", "frame", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
        ASSERT_TRUE(m_other.CreateEx(0, "STATIC", "other", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
        ASSERT_TRUE(m_docked.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 50, 20), &m_frame, 1));
        ASSERT_TRUE(m_floating.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 50, 20), &m_frame, 2));
        ASSERT_TRUE(m_elsewhere.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 50, 20), &m_other, 3));
        // Marks the bar as floating by its flag alone; its window is still a child of the frame
        // like the docked one.
        m_floating.m_bFloating = TRUE;
        m_log.clear();   // the frame laid itself out when it got its size
    }
    void TearDown() override
    {
        // The bars go before their frames, because destroying a parent window would destroy its
        // children first and leave nothing for these calls.
        for (CWnd* pWnd : {static_cast<CWnd*>(&m_docked), static_cast<CWnd*>(&m_floating),
                           static_cast<CWnd*>(&m_elsewhere), static_cast<CWnd*>(&m_frame),
                           static_cast<CWnd*>(&m_other)})
            pWnd->DestroyWindow();
        ZUDPWorkspaceStateTest::TearDown();
    }
    // Declared ahead of the objects below, which keep references to it: members are constructed in
    // this order and destroyed in reverse, so the log outlives its users.
    Log m_log;
    CLogFrame m_frame{m_log};
    CFrameWnd m_other;
    CLogBar m_docked{m_log, "docked"};
    CLogBar m_floating{m_log, "floating"};
    CLogBar m_elsewhere{m_log, "elsewhere"};
    // Gets no window in SetUp, and no expected log names it: an object without a window must be
    // passed over.
    CLogBar m_noWindow{m_log, "without window"};
    CLogFrameImpl m_impl{&m_frame, m_log};
};

TEST_F(ZUDPWorkspaceOrderTest, LoadAndSaveVisitBarsAndFrameInTheirOrder)
{
    CLogApp app(CompanyKey(), m_log, FALSE);
    app.EnableLoadWindowPlacement(FALSE);
    // A first load: no stored version, so no docking layout.
    ASSERT_TRUE(app.LoadState(nullptr, &m_impl));
    // The floating bar is missing from a load, while the bar of the other window is included
    // because the limit to the frame's own bars is not yet set.
    EXPECT_EQ(Log({"before load", "load docked", "load elsewhere", "user toolbars", "tear-offs", "after load"}),
              m_log);
    // Dock layout is held back while bars load and must be released by the end, as the next check
    // confirms.
    EXPECT_TRUE(m_docked.m_suspendedWhileLoading);
    EXPECT_FALSE(g_suspendDockLayout);

    m_log.clear();
    app.EnableFrameBarsOnly(TRUE);
    ASSERT_TRUE(app.SaveState(nullptr, &m_impl));
    // Floating bars are saved; the bar of another window is not the frame's.
    EXPECT_EQ(Log({"before save", "save dock", "save docked", "save floating", "save user toolbars of frame",
                   "save tear-offs of frame", "placement", "after save"}),
              m_log);
    // The framework's own dock state goes beside, under the section's
    // "ControlBars" profile.
    EXPECT_EQ(Bytes({0, 0, 0, 0}), ReadRaw(In("ControlBars-Summary"), "Bars"));

    // With a stored version the docking layout is loaded when the frame
    // accepts it, or when the check is bypassed.  The toolbar options saved
    // above come back first; they equal those in force, so they lay out
    // nothing.
    m_log.clear();
    // Removes the user toolbar step while the tear-off step stays, so the two are switched
    // separately.
    app.EnableUserToolbars(FALSE);
    ASSERT_TRUE(app.LoadState(nullptr, &m_impl));
    EXPECT_EQ(Log({"before load", "load docked", "tear-offs", "check dock", "load dock", "apply dock", "after load"}),
              m_log);
    m_impl.m_acceptDock = FALSE;
    m_log.clear();
    app.LoadState(nullptr, &m_impl);
    EXPECT_EQ(Log({"before load", "load docked", "tear-offs", "check dock", "after load"}), m_log);
    // The frame still refuses at this point, yet the layout loads and "check dock" is gone from
    // the log: the check is skipped, not merely overruled.
    app.EnableForceDockStateLoad(TRUE);
    m_log.clear();
    app.LoadState(nullptr, &m_impl);
    EXPECT_EQ(Log({"before load", "load docked", "tear-offs", "load dock", "apply dock", "after load"}),
              m_log);
}

// The load, save or refresh of one bar may end another (the menu bar's
// save closes the menus open from it, and their bars): the workspace goes
// on to the other bars, and the bar that went is not visited.
TEST_F(ZUDPWorkspaceOrderTest, ABarThatAnEarlierBarsVisitEndedIsNotVisited)
{
    // In the first row the menu's bar ends before its own load, so "load menu" is absent. In the
    // second it is loaded and then ends before its refresh. In each row the bars after the docked
    // one must still be visited.
    const struct {
        const char* visit;   // the visit of the docked bar that ends the menu's bar
        Log expected;        // what the workspace then visits (after a first load)
    } cases[] = {
        {"load", {"before load", "load docked", "load elsewhere", "tear-offs", "check dock", "load dock",
                  "apply dock", "refresh docked", "refresh floating", "refresh elsewhere", "layout", "after load"}},
        {"refresh", {"before load", "load docked", "load elsewhere", "load menu", "tear-offs", "check dock",
                     "load dock", "apply dock", "refresh docked", "refresh floating", "refresh elsewhere", "layout",
                     "after load"}},
        {"save", {"before save", "save dock", "save docked", "save floating", "save user toolbars of frame",
                  "save tear-offs of frame", "placement", "after save"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("ended at the docked bar's ") + c.visit);
        CLogApp app(CompanyKey(), m_log, TRUE);
        app.EnableLoadWindowPlacement(FALSE);
        app.EnableUserToolbars(FALSE);
        // Made on the heap so that the docked bar's hook can delete the object in the middle of
        // the workspace's walk over the bars.
        auto* pMenu = new CLogBar(m_log, "menu");
        ASSERT_TRUE(pMenu->CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 50, 20), &m_frame, 4));
        // This first load puts the current version in memory, which is why the load measured below
        // goes on to the docking layout.
        ASSERT_TRUE(app.LoadState(nullptr, &m_impl));
        m_docked.m_changed = TRUE;   // the next load refreshes every bar
        const std::string visit = c.visit;
        // The pointer is captured by reference, so the test sees it become null; the visit name is
        // copied.
        m_docked.onVisit = [&pMenu, visit](const std::string& now) {
            // Reacts to the one visit under test and does nothing once the bar is gone, so the bar
            // can't be deleted twice.
            if (now != visit || pMenu == nullptr)
                return;
            pMenu->DestroyWindow();
            delete pMenu;
            pMenu = nullptr;
        };
        m_log.clear();
        if (visit == "save") {
            app.EnableFrameBarsOnly(TRUE);
            ASSERT_TRUE(app.SaveState(nullptr, &m_impl));
        } else {
            ASSERT_TRUE(app.LoadState(nullptr, &m_impl));
        }
        EXPECT_EQ(c.expected, m_log);
        EXPECT_EQ(nullptr, pMenu) << "the visit ended the menu's bar";
        // The hook refers to this pass's pMenu, which is about to go out of scope, while the
        // docked bar lives on and is loaded again at the start of the next pass.
        m_docked.onVisit = nullptr;
        m_docked.m_changed = FALSE;
        // If the hook did not run, the bar is ended here, so that it can't turn up in the next
        // pass's log.
        if (pMenu != nullptr) {
            pMenu->DestroyWindow();
            delete pMenu;
        }
    }
}

TEST_F(ZUDPWorkspaceOrderTest, ToolbarsWhoseResourcesChangedAreRefreshedAfterLoading)
{
    {
        CLogApp app(CompanyKey(), m_log, TRUE);
        app.EnableLoadWindowPlacement(FALSE);
        app.EnableUserToolbars(FALSE);
        ASSERT_TRUE(app.LoadState(nullptr, &m_impl));
        // Nothing changed: no refresh; images were not registered meanwhile.
        EXPECT_EQ(Log({"before load", "load docked", "load elsewhere", "tear-offs", "after load"}), m_log);
        // With smart update on, command images are not registered during the load; the next check
        // makes sure registration is switched on again afterwards.
        EXPECT_FALSE(m_docked.m_imagesRegisteredWhileLoading);
        EXPECT_TRUE(g_registerCommandImages);

        // (The version in memory is 11.0 now: the docking layout loads.)
        m_elsewhere.m_changed = TRUE;
        m_log.clear();
        app.LoadState(nullptr, &m_impl);
        // One changed bar, and that in another window, is enough to refresh every bar, including
        // the floating one that was not loaded. A single layout of the frame follows.
        EXPECT_EQ(Log({"before load", "load docked", "load elsewhere", "tear-offs", "check dock", "load dock",
                       "apply dock", "refresh docked", "refresh floating", "refresh elsewhere", "layout",
                       "after load"}),
                  m_log);
    }
    // Without the option a changed resource refreshes nothing; forcing it
    // refreshes every bar.
    CLogApp app(CompanyKey(), m_log, FALSE);
    app.EnableLoadWindowPlacement(FALSE);
    app.EnableUserToolbars(FALSE);
    m_log.clear();
    app.LoadState(nullptr, &m_impl);
    // The elsewhere bar still reports a change, so the missing refresh is due to the option being
    // off. The dock steps are missing because this new app has no version in memory and nothing
    // was saved.
    EXPECT_EQ(Log({"before load", "load docked", "load elsewhere", "tear-offs", "after load"}), m_log);
    // The loads above left this flag FALSE, so TRUE shows that the bar was loaded again, this time
    // with registration on.
    EXPECT_TRUE(m_elsewhere.m_imagesRegisteredWhileLoading);
    app.EnableForceImageReset(TRUE);
    m_log.clear();
    app.LoadState(nullptr, &m_impl);
    EXPECT_EQ(Log({"before load", "load docked", "load elsewhere", "tear-offs", "check dock", "load dock",
                   "apply dock", "refresh docked", "refresh floating", "refresh elsewhere", "layout", "after load"}),
              m_log);
}

} // namespace
