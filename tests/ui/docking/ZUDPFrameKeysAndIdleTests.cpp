// The library's frames at the message pump: keys run the commands of the
// frames' accelerator tables (the MDI child's first, then the MDI frame's)
// after the frame had its say, the keyboard customization's new table
// takes over at once, the idle update reaches the buttons of toolbars
// that float in their own windows, news of system colours, settings and
// display modes reaches every bar once, a resume from suspend makes a
// program's own look again; a program whose main window is a frame ends
// when the frame is closed.
#include <commctrl.h>
#include "framework/ScopedValue.h"
#include "framework/win/Accelerators.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WinApp.h"
#include "tests/common/FrontProcedureWin.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/ScriptedLoopWin.h"
#include "ui/commandbars/ZUDPControlBar.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMDIFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Commands of the tests: the frame's 0x8400-0x84FF, the child's
// 0x8500-0x85FF.  Each run is logged as "who:id".
std::vector<std::string> g_frameKeysLog;

BOOL LogFrameKeyCommand(const char* who, UINT nID, int nCode, void* pExtra, void* pHandlerInfo, UINT nFirst)
{
    if (nCode != int(CN_COMMAND) || pExtra != nullptr || pHandlerInfo != nullptr || nID < nFirst ||
        nID > nFirst + 0xFF)
        return FALSE;
    g_frameKeysLog.push_back(std::string(who) + ":" + std::to_string(nID));
    return TRUE;
}

// A frame or child that logs the commands of its range the routing leaves
// to it (an MDI frame's base routing asks the active child first).
template <class TBase>
class CKeysLogging : public TBase {
public:
    CKeysLogging(const char* who, UINT nFirst) : m_who(who), m_nFirst(nFirst) {}

protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        return TBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
               LogFrameKeyCommand(m_who, nID, nCode, pExtra, pHandlerInfo, m_nFirst);
    }
    const char* m_who;
    UINT m_nFirst;
};

// A button whose embedded control has the focus (a focused combo box).
class CKeysFocusedButton : public CZUDPToolbarButton {
public:
    CKeysFocusedButton() : CZUDPToolbarButton(0x8480, -1, "combo") {}
    BOOL HasFocus() const override { return TRUE; }
};

BOOL PressFrameKey(HWND hWnd, UINT nKey)
{
    MSG msg{hWnd, WM_KEYDOWN, nKey, 1, 0, {0, 0}};
    return AfxPreTranslateMessage(&msg);
}

class FrameKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        CZUDPKeyboardManager::FreeAcceleratorCaches();
        g_frameKeysLog.clear();
    }
    ScopedValue<BOOL> m_customizeMode{g_customizeMode};
    // Key states as the frames read them: no modifier is down.
    ScopedSeam<SHORT(int)> m_keys{g_frameworkSeams.keyState, [](int) { return SHORT(0); }};
    CZUDPKeyboardManager m_keyboard;
};

// A key of the frame's table runs its command from any window of the frame;
// a focused toolbar control and customization keep it from running, and a
// table the keyboard customization puts in place works at once (the old
// keys are gone).
TEST_F(FrameKeysTest, TheFrameRunsItsShortcutsUnlessAToolbarControlHasTheKey)
{
    CKeysLogging<CZUDPFrameWnd> frame("frame", 0x8400);
    ASSERT_TRUE(frame.Create(nullptr, "keys", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
    const ACCEL keys[] = {{FVIRTKEY, VK_F5, 0x8405}};
    frame.m_hAccelTable = AfxCreateAcceleratorTable(keys, 1);
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &frame, AFX_IDW_PANE_FIRST));

    EXPECT_TRUE(PressFrameKey(view.m_hWnd, VK_F5));
    EXPECT_FALSE(PressFrameKey(view.m_hWnd, VK_F6));
    EXPECT_EQ(std::vector<std::string>{"frame:33797"}, g_frameKeysLog);

    g_frameKeysLog.clear();
    auto* pBar = new CZUDPToolBar;
    ASSERT_TRUE(pBar->CreateBar(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800));
    pBar->InsertButton(new CKeysFocusedButton);
    EXPECT_FALSE(PressFrameKey(view.m_hWnd, VK_F5)) << "the focused control takes it";
    pBar->DestroyWindow();
    delete pBar;
    g_customizeMode = TRUE;
    PressFrameKey(view.m_hWnd, VK_F5);
    g_customizeMode = FALSE;
    EXPECT_TRUE(g_frameKeysLog.empty()) << "no command ran";

    const ACCEL customized[] = {{FVIRTKEY, VK_F7, 0x8407}};
    ASSERT_TRUE(m_keyboard.ReplaceAcceleratorTable(nullptr, const_cast<LPACCEL>(customized), 1, &frame));
    EXPECT_FALSE(PressFrameKey(view.m_hWnd, VK_F5));
    EXPECT_TRUE(PressFrameKey(view.m_hWnd, VK_F7));
    EXPECT_EQ(std::vector<std::string>{"frame:33799"}, g_frameKeysLog);
    frame.DestroyWindow();   // takes its table with it
}

// In the library's MDI frame a key typed in the child's view runs the
// child's shortcut before the frame's, and its command reaches the child;
// keys only the frame has run the frame's.
TEST_F(FrameKeysTest, TheActiveChildsShortcutsComeFirst)
{
    CKeysLogging<CZUDPMDIFrameWnd> frame("frame", 0x8400);
    ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    const ACCEL frameKeys[] = {{FVIRTKEY, VK_F5, 0x8405}, {FVIRTKEY, VK_F6, 0x8406}};
    frame.m_hAccelTable = AfxCreateAcceleratorTable(frameKeys, 2);
    const ACCEL childKeys[] = {{FVIRTKEY, VK_F6, 0x8506}};
    HACCEL hChildTable = AfxCreateAcceleratorTable(childKeys, 1);
    CKeysLogging<CZUDPMDIChildWnd> child("child", 0x8500);
    child.SetHandles(nullptr, hChildTable);
    ASSERT_TRUE(child.Create(nullptr, "doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 300, 200),
                             &frame));
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &child, AFX_IDW_PANE_FIRST));

    EXPECT_TRUE(PressFrameKey(view.m_hWnd, VK_F6));
    EXPECT_TRUE(PressFrameKey(view.m_hWnd, VK_F5));
    EXPECT_FALSE(PressFrameKey(view.m_hWnd, VK_F8));
    EXPECT_EQ((std::vector<std::string>{"child:34054", "frame:33797"}), g_frameKeysLog);

    child.DestroyWindow();
    frame.DestroyWindow();
    ::DestroyAcceleratorTable(hChildTable);
}

// The idle update of the application reaches the toolbars of a top-level
// frame, docked and floating in their own window, whether the frame is the
// main window or another one: the frame's update handler disables a
// button, and a button without a handler is disabled as the frame's
// menus.  The SDI and the MDI frame alike.
template <class TBase>
class CIdleFrame : public TBase {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override
    {
        if (nID == 0x8411 && nCode == int(CN_UPDATE_COMMAND_UI) && pExtra != nullptr) {
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            return TRUE;
        }
        return TBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

CZUDPToolBar* MakeIdleToolbar(CFrameWnd* pFrame, UINT nID)
{
    auto* pBar = new CZUDPToolBar;
    if (!pBar->CreateBar(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, nID)) {
        delete pBar;
        return nullptr;
    }
    pBar->InsertButton(new CZUDPToolbarButton(0x8411, -1, "Off", FALSE, TRUE));
    pBar->InsertButton(new CZUDPToolbarButton(0x8412, -1, "Handled nowhere", FALSE, TRUE));
    return pBar;
}

TEST(FrameIdleTest, IdleUpdatesReachTheToolbarsOfTopLevelFrames)
{
    trovtest::InitFrameworkForTests();
    for (bool bMdi : {false, true}) {
        for (bool bMain : {true, false}) {
            SCOPED_TRACE(testing::Message() << (bMdi ? "MDI" : "SDI") << (bMain ? ", main window" : ", another frame"));
            CIdleFrame<CZUDPFrameWnd> sdi;
            CIdleFrame<CZUDPMDIFrameWnd> mdi;
            CFrameWnd* pFrame = bMdi ? static_cast<CFrameWnd*>(&mdi) : &sdi;
            ASSERT_TRUE(pFrame->Create(nullptr, "idle", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
            pFrame->ShowWindow(SW_SHOWNOACTIVATE);
            std::unique_ptr<CZUDPToolBar> docked(MakeIdleToolbar(pFrame, 0xE800));
            std::unique_ptr<CZUDPToolBar> floating(MakeIdleToolbar(pFrame, 0xE801));
            ASSERT_TRUE(docked && floating);
            ASSERT_TRUE(floating->FloatBar(CRect(500, 100, 600, 130), ZUDP_DM_MENU, TRUE));
            ASSERT_NE(nullptr, floating->GetParentMiniFrame(TRUE));

            CWinApp app("FrameIdle");
            app.m_pMainWnd = bMain ? pFrame : nullptr;
            app.OnIdle(0);
            app.m_pMainWnd = nullptr;
            for (CZUDPToolBar* pBar : {docked.get(), floating.get()}) {
                SCOPED_TRACE(pBar == docked.get() ? "docked" : "floating");
                EXPECT_TRUE(pBar->GetButtonStyleAt(0) & TBBS_DISABLED) << "the update handler's answer";
                EXPECT_TRUE(pBar->GetButtonStyleAt(1) & TBBS_DISABLED) << "no handler";
            }
            pFrame->DestroyWindow();
        }
    }
}

// An OLE server active in place: its bars float in windows of their own,
// from the in-place frame and from the library's object for the
// container's frame, and the program's loop goes idle with the container's
// frame as its main window.  Each idle pass reaches their buttons, once.
TEST(FrameIdleTest, IdleUpdatesReachTheBarsFloatingFromAnInPlaceServer)
{
    trovtest::InitFrameworkForTests();
    ScopedValue<CFrameWnd*> activeInPlace(g_activeInPlaceFrame);
    auto* pContainerObject = new CFrameWnd;
    ASSERT_TRUE(pContainerObject->Create(nullptr, "container", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440)));
    pContainerObject->ShowWindow(SW_SHOWNOACTIVATE);
    CZUDPOleIPFrameWnd inPlace;
    ASSERT_TRUE(inPlace.Create(nullptr, "server", WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 300), pContainerObject));
    // The item's activation hands the in-place frame the container's frame.
    inPlace.m_pMainFrame = pContainerObject;
    ASSERT_TRUE(inPlace.OnCreateControlBars(pContainerObject, nullptr));
    auto* pContainer = DYNAMIC_DOWNCAST(CZUDPOleCntrFrameWnd, inPlace.m_pMainFrame);
    ASSERT_NE(nullptr, pContainer);

    std::unique_ptr<CZUDPToolBar> docked(MakeIdleToolbar(&inPlace, 0xE800));
    std::unique_ptr<CZUDPToolBar> serverFloating(MakeIdleToolbar(&inPlace, 0xE801));
    std::unique_ptr<CZUDPToolBar> containerFloating(MakeIdleToolbar(pContainer, 0xE804));
    ASSERT_TRUE(docked && serverFloating && containerFloating);
    ASSERT_TRUE(serverFloating->FloatBar(CRect(700, 100, 800, 130), ZUDP_DM_MENU, TRUE));
    ASSERT_TRUE(containerFloating->FloatBar(CRect(700, 200, 800, 230), ZUDP_DM_MENU, TRUE));
    ASSERT_NE(nullptr, serverFloating->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, containerFloating->GetParentMiniFrame(TRUE));

    trovtest::CScriptedApp app("FrameIdleInPlace");
    const struct {
        CZUDPToolBar* pBar;
        const char* name;
    } bars[] = {{docked.get(), "docked in the in-place frame"},
                {serverFloating.get(), "floating from the in-place frame"},
                {containerFloating.get(), "floating from the container's frame"}};
    // The container's floating frame hears the update once a pass.
    int updates = 0;
    int updatesBefore = 0;
    int passesBefore = 0;
    const HWND hContainerMiniFrame = containerFloating->GetParentMiniFrame(TRUE)->GetSafeHwnd();
    ASSERT_TRUE(trovtest::CountMessageInFront(hContainerMiniFrame, WM_IDLEUPDATECMDUI, &updates));
    const std::vector<std::string> failures = app.RunScript(
        pContainer, {[&] {
                         for (const auto& bar : bars)
                             app.Check(bar.pBar->GetButtonStyleAt(1) & TBBS_DISABLED,
                                       std::string(bar.name) +
                                           ": a button without a handler is still enabled after an idle pass");
                         updatesBefore = updates;
                         passesBefore = app.IdlePasses();
                     },
                     [&] {},
                     [&] {
                         const int passes = app.IdlePasses() - passesBefore;
                         app.Check(updates - updatesBefore == passes,
                                   "the container's floating frame heard " + std::to_string(updates - updatesBefore) +
                                       " idle updates in " + std::to_string(passes) + " idle passes");
                     }});
    EXPECT_TRUE(failures.empty()) << trovtest::CScriptedApp::Joined(failures);
    trovtest::StopCountingMessage(hContainerMiniFrame, WM_IDLEUPDATECMDUI);

    docked.reset();
    serverFloating.reset();
    containerFloating.reset();
    inPlace.DestroyWindow();
    pContainer->DestroyWindow();
    delete pContainer;
}

// A toolbar that counts the system's news it hears.
class CNewsCountingToolBar : public CZUDPToolBar {
public:
    int m_nColours = 0, m_nSettings = 0, m_nDisplays = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_nColours += message == WM_SYSCOLORCHANGE;
        m_nSettings += message == WM_SETTINGCHANGE;
        m_nDisplays += message == WM_DISPLAYCHANGE;
        return CZUDPToolBar::WindowProc(message, wParam, lParam);
    }
};

// Windows tells only top-level windows (the frame and a floating bar's
// mini frame) of new system colours, settings and display modes.  The
// frames pass the news on: every bar, docked in the frame, floating, or
// docked in an MDI child, hears each message exactly once, and a bar's
// colour renewal runs (a stale bar face colour is replaced by the
// system's).  The SDI and the MDI frame alike.
TEST(FrameNewsTest, SystemColourSettingAndDisplayChangesReachEveryBarOnce)
{
    trovtest::InitFrameworkForTests();
    constexpr COLORREF crFace = RGB(10, 200, 30);
    ScopedSeam colours(g_foundationSeams.sysColor, [](int index) {
        return index == COLOR_BTNFACE ? crFace : g_foundationSeams.sysColor.Real(index);
    });
    for (bool bMdi : {false, true}) {
        SCOPED_TRACE(bMdi ? "MDI" : "SDI");
        CZUDPFrameWnd sdi;
        CZUDPMDIFrameWnd mdi;
        CFrameWnd* pFrame = bMdi ? static_cast<CFrameWnd*>(&mdi) : &sdi;
        ASSERT_TRUE(pFrame->Create(nullptr, "news", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
        CNewsCountingToolBar docked, floating, inChild;
        ASSERT_TRUE(docked.CreateBar(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800));
        ASSERT_TRUE(floating.CreateBar(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE801));
        ASSERT_TRUE(floating.FloatBar(CRect(500, 100, 600, 130), ZUDP_DM_MENU, TRUE));
        CWnd* pMiniFrame = floating.GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, pMiniFrame);
        std::vector<CNewsCountingToolBar*> bars{&docked, &floating};
        CZUDPMDIChildWnd child;
        if (bMdi) {
            ASSERT_TRUE(child.Create(nullptr, "doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                     CRect(10, 10, 300, 200), &mdi));
            ASSERT_TRUE(inChild.CreateBar(&child, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE802));
            bars.push_back(&inChild);
        }

        g_uiEnvironment.m_colorBarFace = RGB(1, 2, 3);
        for (CWnd* pTopLevel : {static_cast<CWnd*>(pFrame), pMiniFrame}) {
            pTopLevel->SendMessage(WM_SYSCOLORCHANGE);
            pTopLevel->SendMessage(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
            pTopLevel->SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
        }
        EXPECT_EQ(crFace, g_uiEnvironment.m_colorBarFace) << "the bars renewed the colours";
        for (size_t i = 0; i < bars.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "bar " << i);
            EXPECT_EQ(1, bars[i]->m_nColours);
            EXPECT_EQ(1, bars[i]->m_nSettings);
            EXPECT_EQ(1, bars[i]->m_nDisplays);
        }
        if (bMdi)
            child.DestroyWindow();
        pFrame->DestroyWindow();
    }
    g_uiEnvironment.UpdateSysColors();
}

// A program's own look, counting the managers made of it and their
// colour resets.
class CResumeLookManager : public CZUDPVisualManager {
    DECLARE_DYNCREATE(CResumeLookManager)
public:
    static int s_nMade;
    static int s_nColourResets;
    CResumeLookManager() { ++s_nMade; }
    void ResetColors() override
    {
        CZUDPVisualManager::ResetColors();
        ++s_nColourResets;
    }
};
IMPLEMENT_DYNCREATE(CResumeLookManager, CZUDPVisualManager)
int CResumeLookManager::s_nMade = 0;
int CResumeLookManager::s_nColourResets = 0;

namespace {

// A library frame that counts the look changes it hears and its paints.
class CLookHearingFrame : public CZUDPFrameWnd {
public:
    int m_nLookChanges = 0;
    int m_nPaints = 0;
    int m_nFramePaints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_nLookChanges += message == ZUDM_CHANGEVISUALMANAGER;
        m_nPaints += message == WM_PAINT;
        m_nFramePaints += message == WM_NCPAINT;
        return CZUDPFrameWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// The system suspends and resumes (posted power news, through the loop):
// a program that installed a look of its own gets a new manager of that
// class, with its colours reset, every frame hears of the new look and
// everything is painted again.  With the library's base look the manager
// stays as it is and no frame hears of a new look.
TEST(FrameNewsTest, AResumeMakesTheProgramsOwnLookAgain)
{
    trovtest::InitFrameworkForTests();
    for (bool bOwnLook : {true, false}) {
        SCOPED_TRACE(bOwnLook ? "the program's own look" : "the library's look");
        CZUDPVisualManager::SetDefaultManager(bOwnLook ? RUNTIME_CLASS(CResumeLookManager) : nullptr);
        // The program docks with the smart guides, its second look.
        CZUDPDockManager::SetGlobalDockMode(128, 2);
        CZUDPVisualManager* pBefore = CZUDPVisualManager::GetActiveManager();
        CLookHearingFrame frame;
        ASSERT_TRUE(frame.Create(nullptr, "resume", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
        frame.ShowWindow(SW_SHOWNOACTIVATE);
        frame.UpdateWindow();
        trovtest::PumpPending();
        CResumeLookManager::s_nMade = 0;
        CResumeLookManager::s_nColourResets = 0;
        frame.m_nLookChanges = 0;
        frame.m_nPaints = 0;
        frame.m_nFramePaints = 0;

        ASSERT_TRUE(frame.PostMessage(WM_POWERBROADCAST, PBT_APMSUSPEND, 0));
        ASSERT_TRUE(frame.PostMessage(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0));
        if (bOwnLook) {
            EXPECT_TRUE(trovtest::PumpUntil([&] { return frame.m_nLookChanges > 0; }))
                << "the frame never heard of a new look";
            EXPECT_EQ(1, CResumeLookManager::s_nMade);
            EXPECT_GE(CResumeLookManager::s_nColourResets, 1);
            EXPECT_TRUE(g_activeVisualManager != nullptr &&
                        g_activeVisualManager->IsKindOf(RUNTIME_CLASS(CResumeLookManager)));
            EXPECT_EQ(1, frame.m_nLookChanges);
            EXPECT_GT(frame.m_nPaints, 0) << "the frame was not painted again";
            EXPECT_GT(frame.m_nFramePaints, 0) << "the frame's border was not painted again";
            EXPECT_EQ(DWORD(129), CZUDPDockManager::GetGlobalDockMode()) << "the program's docking mode stays";
            EXPECT_EQ(2, CZUDPDockManager::GetSmartDockingVariant());
        } else {
            trovtest::PumpPending();
            EXPECT_EQ(pBefore, g_activeVisualManager) << "the library's manager stays";
            EXPECT_EQ(0, frame.m_nLookChanges);
        }
        frame.DestroyWindow();
    }
    CZUDPVisualManager::SetDefaultManager(nullptr);
    CZUDPDockManager::SetGlobalDockMode(2);
    g_uiEnvironment.UpdateSysColors();
}

// An application whose main window is a library frame, as an adopting
// program makes it in InitInstance.
class CFrameProgram : public CWinApp {
public:
    CFrameProgram() : CWinApp("Frame program") {}
    int exitCalls = 0;
    int ExitInstance() override
    {
        ++exitCalls;
        CWinApp::ExitInstance();
        return 7;
    }
};

HWND g_frameToDestroy = nullptr;
void CALLBACK DestroyFrameFromLoop(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    ::KillTimer(nullptr, nTimer);
    ::DestroyWindow(g_frameToDestroy);
}

// A program whose main window is a library frame ends when the frame goes,
// whether the user closes it (Alt+F4 through the loop, or the close the
// caption button sends) or the program destroys it from within the loop:
// Run returns ExitInstance's code, and no quit is left for a later loop.
TEST(FrameProgramTest, ClosingTheMainFrameEndsTheProgramsLoop)
{
    trovtest::InitFrameworkForTests();
    enum class Close { altF4, wmClose, destroyWindow };
    const struct {
        Close how;
        const char* name;
    } closes[] = {{Close::altF4, "Alt+F4"}, {Close::wmClose, "WM_CLOSE"}, {Close::destroyWindow, "DestroyWindow"}};
    for (bool bMdi : {false, true}) {
        for (const auto& close : closes) {
            SCOPED_TRACE(testing::Message() << (bMdi ? "MDI frame, " : "frame, ") << close.name);
            CFrameProgram app;
            CZUDPFrameWnd sdi;
            CZUDPMDIFrameWnd mdi;
            CFrameWnd* pFrame = bMdi ? static_cast<CFrameWnd*>(&mdi) : &sdi;
            ASSERT_TRUE(pFrame->Create(nullptr, "program", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340)));
            pFrame->ShowWindow(SW_SHOW);
            app.m_pMainWnd = pFrame;
            const HWND hWndFrame = pFrame->GetSafeHwnd();
            switch (close.how) {
            case Close::altF4: {
                const LPARAM altDown = LPARAM(1) | (LPARAM(KF_ALTDOWN) << 16);
                ::PostMessageA(hWndFrame, WM_SYSKEYDOWN, VK_MENU, altDown);
                ::PostMessageA(hWndFrame, WM_SYSKEYDOWN, VK_F4, altDown | (LPARAM(::MapVirtualKeyA(VK_F4, 0)) << 16));
                break;
            }
            case Close::wmClose:
                ::PostMessageA(hWndFrame, WM_CLOSE, 0, 0);
                break;
            case Close::destroyWindow:
                g_frameToDestroy = hWndFrame;
                ::SetTimer(nullptr, 0, 1, DestroyFrameFromLoop);
                break;
            }
            {
                // A loop that the closing frame failed to end ends at the
                // test's bound.
                trovtest::CLoopBound bound(trovtest::CLoopBound::Quit());
                EXPECT_EQ(7, app.Run()) << "Run returns ExitInstance's code";
                EXPECT_FALSE(bound.Reached()) << "the loop ended only by the test's bound";
            }
            EXPECT_EQ(1, app.exitCalls);
            EXPECT_FALSE(::IsWindow(hWndFrame));
            EXPECT_EQ(nullptr, app.m_pMainWnd);
            MSG msg;
            EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "a quit left for a later loop";
            if (::IsWindow(hWndFrame)) {
                app.m_pMainWnd = nullptr;
                pFrame->DestroyWindow();
            }
        }
    }
}

} // namespace
