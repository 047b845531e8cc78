/*
 * Restores and saves the UI state by handing one registry path to a fixed sequence of components:
 * version key, toolbar options, commands, the frame's bars and docking, window placement, then the
 * optional managers. LoadState and SaveState drive this, and the frame-specific loaders and the
 * save on close only forward to them. The section name is shared state: one given to a load, save
 * or clean stays in force for later calls. The stored version read at the start of a load decides
 * whether docking is restored, and is replaced by the current version at the end. Managers are
 * reached through globals, and a flag for each records whether this object must delete it.
 */
#include "ui/foundation/ZUDPWorkspace.h"
#include "ui/foundation/ZUDPTextConstants.h"

#include "framework/ScopedValue.h"
#include "framework/win/WinApp.h"
#include "framework/win/CommandLineInfo.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPContextMenuManager.h"
#include "ui/foundation/ZUDPKeyboardManager.h"
#include "ui/foundation/ZUDPMouseManager.h"
#include "ui/foundation/ZUDPShellManager.h"
#include "ui/foundation/ZUDPTearOffBarManager.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/foundation/ZUDPRebarState.h"
#include "framework/win/FrameWnd.h"
#include "ui/commandbars/ZUDPCommandManager.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "ui/docking/ZUDPFrameImpl.h"
#include "ui/docking/ZUDPFrameWnd.h"

#include <algorithm>
#include <vector>

namespace {

CZUDPWorkspace* g_workspace = nullptr;
const char* const kDefaultSection = "ZUDWorkspace";

// A rectangle in screen coordinates that shows at least partly on the work
// area of some monitor.
bool IsOnSomeWorkArea(const CRect& rect)
{
    // MONITOR_DEFAULTTONULL gives null for a rectangle that touches no monitor, where the other
    // defaults would name a monitor anyway and hide the fact.
    HMONITOR hMonitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
    if (hMonitor == nullptr)
        return false;
    MONITORINFO info = {};
    // GetMonitorInfoA fails unless the structure's size is filled in first.
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoA(hMonitor, &info))
        return false;
    RECT overlap;
    // Lying on the monitor is not enough. With a work area of 0,0 to 1920,1040, a rectangle from y
    // 1050 to 1080 lies wholly behind the taskbar and gives false. Rectangles that merely share an
    // edge do not count as overlapping either.
    return ::IntersectRect(&overlap, &rect, &info.rcWork) != FALSE;
}

// The windows of the listed toolbars (ListedToolbarWindows); with
// bFrameOnly, only those whose top-level frame is the frame.  A visit
// finds each bar again from its window (ListedToolbarOf).
std::vector<HWND> ToolbarsToVisit(CFrameWnd* pFrame, BOOL bFrameOnly)
{
    // Window handles are collected instead of bar pointers because loading one bar can end another
    // while the list is being walked.
    std::vector<HWND> bars = ListedToolbarWindows();
    // Without a frame, or before its window exists, there is nothing to compare with, so the
    // filter below is skipped and all listed bars are returned even when bFrameOnly is set.
    const HWND hFrame = pFrame != nullptr ? pFrame->GetSafeHwnd() : nullptr;
    if (bFrameOnly && hFrame != nullptr)
        bars.erase(std::remove_if(bars.begin(), bars.end(),
                                  [hFrame](HWND hBar) { return ::GetAncestor(hBar, GA_ROOTOWNER) != hFrame; }),
                   bars.end());
    return bars;
}

} // namespace

CZUDPWorkspace* GetWorkspaceInstance() { return g_workspace; }

CZUDPWorkspace::CZUDPWorkspace(BOOL bResourceSmartUpdate)
    : m_strRegSection(kDefaultSection), m_bResourceSmartUpdate(bResourceSmartUpdate)
{
    // Published while a derived object's own constructor has still to run, so code that finds the
    // workspace this early must not rely on the derived part.
    g_workspace = this;
}

CZUDPWorkspace::~CZUDPWorkspace()
{
    // If a later workspace has taken over the global pointer, destroying this one must leave that
    // pointer alone.
    if (g_workspace == this)
        g_workspace = nullptr;
    // Only the managers this workspace made; others belong to their makers.
    if (m_bKeyboardManagerAutocreated && g_keyboardManager != nullptr) {
        // The flag tells who made the manager and the null test covers one that has already gone.
        // Both conditions are needed in each of these blocks. The pointer is cleared after the
        // delete so that no later code finds a dead manager.
        delete g_keyboardManager;
        g_keyboardManager = nullptr;
    }
    if (m_bContextMenuManagerAutocreated && g_contextMenuManager != nullptr) {
        delete g_contextMenuManager;
        g_contextMenuManager = nullptr;
    }
    if (m_bMouseManagerAutocreated && g_mouseManager != nullptr) {
        delete g_mouseManager;   // clears g_mouseManager
        g_mouseManager = nullptr;
    }
    if (m_bUserToolsManagerAutoCreated && g_userToolsManager != nullptr) {
        delete g_userToolsManager;
        g_userToolsManager = nullptr;
    }
    if (m_bTearOffManagerAutoCreated && g_tearOffManager != nullptr) {
        delete g_tearOffManager;
        g_tearOffManager = nullptr;
    }
    if (m_bShellManagerAutocreated && g_shellManager != nullptr) {
        delete g_shellManager;   // clears g_shellManager
        g_shellManager = nullptr;
    }
    if (m_bTooltipManagerAutocreated && g_tooltipManager != nullptr) {
        delete g_tooltipManager;
        g_tooltipManager = nullptr;
    }
}

// These defaults do nothing, so an override need not call them.
void CZUDPWorkspace::OnWorkspaceNotify(UINT_PTR) {}
BOOL CZUDPWorkspace::QueryWorkspaceHook(UINT_PTR) { return FALSE; }
// Runs before the version key is read, so GetStoredStateVersion does not yet describe the state
// about to be loaded.
void CZUDPWorkspace::OnBeforeLoadState() {}
// Runs before LoadState replaces the version fields, so an override can still ask
// GetStoredStateVersion which version was read and convert old data.
void CZUDPWorkspace::OnAfterLoadState() {}
// Called only once the save is certain to go ahead: with saving switched off, or without a
// registry path, SaveState returns before either save hook.
void CZUDPWorkspace::OnBeforeSaveState() {}
void CZUDPWorkspace::OnAfterSaveState() {}

// FALSE means that a manager was already there, not that none is available. The flag is set only
// after a successful creation, so a manager made elsewhere is never marked for deletion here. The
// other Create methods follow the same pattern.
BOOL CZUDPWorkspace::CreateShellManager()
{
    if (g_shellManager != nullptr)
        return FALSE;
    new CZUDPShellManager;   // publishes itself in g_shellManager
    m_bShellManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CZUDPWorkspace::CreateMouseManager()
{
    if (g_mouseManager != nullptr)
        return FALSE;
    new CZUDPMouseManager;   // publishes itself in g_mouseManager
    m_bMouseManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CZUDPWorkspace::CreateKeyboardManager()
{
    if (g_keyboardManager != nullptr)
        return FALSE;
    new CZUDPKeyboardManager;   // publishes itself in g_keyboardManager
    m_bKeyboardManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CZUDPWorkspace::CreateTooltipManager()
{
    if (g_tooltipManager != nullptr)
        return FALSE;
    new CZUDPToolTipProvider;   // publishes itself in g_tooltipManager
    m_bTooltipManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CZUDPWorkspace::CreateContextMenuManager()
{
    if (g_contextMenuManager != nullptr)
        return FALSE;
    new CZUDPContextMenuManager;   // publishes itself in g_contextMenuManager
    m_bContextMenuManagerAutocreated = TRUE;
    return TRUE;
}

BOOL CZUDPWorkspace::CreateTearOffManager(UINT uiFirstId, UINT uiLastId)
{
    if (g_tearOffManager != nullptr)
        return FALSE;
    auto* pManager = new CZUDPTearOffBarManager;   // publishes itself in g_tearOffManager
    // A manager that cannot be built for the id range is deleted at once, and the flag stays
    // unset, so the destructor does not take it for one of its own.
    if (!pManager->Build(uiFirstId, uiLastId)) {
        delete pManager;
        return FALSE;
    }
    m_bTearOffManagerAutoCreated = TRUE;
    return TRUE;
}

// The command range and tool class go straight to the constructor and are not checked here; unlike
// the tear-off manager there is no build step that can fail.
BOOL CZUDPWorkspace::CreateUserToolsManager(UINT uiCmdToolsFirst, UINT uiCmdToolsLast, CRuntimeClass* pToolRTC)
{
    if (g_userToolsManager != nullptr)
        return FALSE;
    new CZUDPUserToolsManager(uiCmdToolsFirst, uiCmdToolsLast, pToolRTC);   // publishes itself
    m_bUserToolsManagerAutoCreated = TRUE;
    return TRUE;
}

void CZUDPWorkspace::SetRegistryBase(LPCTSTR lpszSectionName)
{
    // Null restores the default name here, whereas a null section in LoadState, SaveState or
    // CleanState keeps the current one.
    m_strRegSection = (lpszSectionName != nullptr) ? lpszSectionName : kDefaultSection;
}

CString CZUDPWorkspace::MakeSectionPath(LPCTSTR lpszSubSection) const
{
    CString path = BuildRegistrySectionPath(m_strRegSection, nullptr);
    // A null and an empty sub-section both give the section's own path. Otherwise the closing
    // backslash lets callers append a key name directly.
    if (lpszSubSection != nullptr && *lpszSubSection != '\0') {
        path += lpszSubSection;
        path += "\\";
    }
    return path;
}

int CZUDPWorkspace::GetStoredStateVersion() const
{
    // Either half missing makes the version unknown; a lone major number is not used.
    if (m_iSavedVersionMajor == -1 || m_iSavedVersionMinor == -1)
        return -1;
    int nVersion = m_iSavedVersionMajor * 0x10000;
    // A one-digit minor fills the 0x100 digit: 9.5 gives 0x90500. A two-digit minor is split by
    // its decimal digits into the 0x100 and 0x10 places: 10.25 gives 0xA0000 + 0x200 + 0x50 =
    // 0xA0250.
    if (m_iSavedVersionMinor < 10)
        nVersion += m_iSavedVersionMinor * 0x100;
    else
        nVersion += (m_iSavedVersionMinor / 10) * 0x100 + (m_iSavedVersionMinor % 10) * 0x10;
    return nVersion;
}

BOOL CZUDPWorkspace::LoadState(LPCTSTR lpszSectionName, CZUDPFrameImpl* pFrameImpl)
{
    // The name is kept, so a later SaveFrameStateOnClose, which passes no section, writes to the
    // place this load read from.
    if (lpszSectionName != nullptr)
        m_strRegSection = lpszSectionName;
    const CString path = MakeSectionPath(nullptr);
    // Every component reads below the same few keys: open each once.
    CZUDPRegistryPass pass;
    CFrameWnd* pFrame = pFrameImpl != nullptr ? pFrameImpl->GetFrame() : nullptr;

    OnBeforeLoadState();
    {
        // The inner block ends the holder's life before the components start their own reading.
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
        if (!path.IsEmpty() && reg.Open(path + kWorkspaceVersionKey)) {
            // A missing value leaves its field as it was.
            reg.Read(kWorkspaceVersionMajor, m_iSavedVersionMajor);
            reg.Read(kWorkspaceVersionMinor, m_iSavedVersionMinor);
        }
    }
    // Without a company key there is no state of ours to read.
    BOOL bResourceChanged = FALSE;
    if (!path.IsEmpty()) {
        CZUDPToolBar::LoadGlobalOptions(path);
        g_commandManager.LoadFromRegistry(path);
        if (m_bResourceSmartUpdate)
            g_registerCommandImages = FALSE;

        if (pFrameImpl != nullptr) {
            LoadRebarStates(path, pFrame);
            // Remembers whether a caller had already suspended layout. In that case the deferred
            // layout is neither taken nor carried out below, and is left to that caller.
            const BOOL bSuspended = g_suspendDockLayout;
            {
                // Restores the earlier value when the block ends, however it is left.
                ScopedValue<BOOL> suspended(g_suspendDockLayout, TRUE);
                for (HWND hBar : ToolbarsToVisit(pFrame, m_bLoadSaveFrameBarsOnly)) {
                    CZUDPToolBar* pBar = ListedToolbarOf(hBar);
                    if (pBar == nullptr || pBar->IsFloating())
                        continue;
                    // SaveState passes the same pair of -1 arguments for each bar, so both sides
                    // address a bar's state alike.
                    pBar->LoadBarState(path, -1, UINT(-1));
                    // Its program, told of a reset during the load, may
                    // have ended the bar.
                    pBar = ListedToolbarOf(hBar);
                    if (pBar != nullptr && pBar->IsResourceChanged())
                        bResourceChanged = TRUE;
                }
                if (m_bLoadUserToolbars)
                    pFrameImpl->LoadUserToolbars();
                // User toolbars and tear-off bars are loaded before the docking step below and
                // under the same suspended layout, so their size changes share the single layout
                // pass.
                pFrameImpl->LoadTearOffBars();
            }
            // The bars' sizes changed with layout suspended: lay the frame
            // out once for all of them.
            if (!bSuspended && CZUDPToolBar::TakeDeferredFrameLayout() && pFrame != nullptr &&
                pFrame->GetSafeHwnd() != nullptr)
                pFrame->RecalcLayout(TRUE);

            CDockState dockState;
            dockState.LoadState(m_strRegSection + kWorkspaceControlBarsSuffix);
            // Docking is restored only when a version is known. The force flag then skips
            // CheckDockState altogether; otherwise the frame can refuse a state that does not suit
            // it.
            if (m_iSavedVersionMajor != -1 && m_iSavedVersionMinor != -1 &&
                (m_bForceDockStateLoad || pFrameImpl->CheckDockState(dockState))) {
                pFrameImpl->LoadDockState(path);
                pFrameImpl->ApplyLoadedDockState(dockState);
            }
            // Comes after bars and docking are in place, so the window takes its final size with
            // its contents already arranged.
            if (m_bLoadWindowPlacement && pFrame != nullptr)
                ReloadWindowPlacement(pFrame);
        }

        if (g_mouseManager != nullptr)
            g_mouseManager->LoadState(path);
        if (g_contextMenuManager != nullptr)
            g_contextMenuManager->LoadState(path);
        // Takes the frame as well as the path, and null when no frame implementation was given.
        if (g_keyboardManager != nullptr)
            g_keyboardManager->LoadState(path, pFrame);
        if (g_userToolsManager != nullptr)
            g_userToolsManager->LoadState(path);

        // Set to TRUE outright, not to its earlier value. An early return added between the two
        // assignments would leave it off for the rest of the process.
        if (m_bResourceSmartUpdate)
            g_registerCommandImages = TRUE;
    }
    if (m_bForceImageReset || (m_bResourceSmartUpdate && bResourceChanged)) {
        // Refreshes all listed toolbars, even when loading was limited to the frame's own bars.
        for (HWND hBar : ToolbarsToVisit(nullptr, FALSE))
            if (CZUDPToolBar* pBar = ListedToolbarOf(hBar))
                pBar->RefreshButtons();
        if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
            pFrame->RecalcLayout(TRUE);
    }
    OnAfterLoadState();
    // The state in memory is now that of this version.
    m_iSavedVersionMajor = kVersionMajor;
    m_iSavedVersionMinor = kVersionMinor;
    // A maximized frame is erased and repainted at once with all its children, without waiting for
    // the next paint message.
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr && ::IsZoomed(pFrame->GetSafeHwnd()))
        ::RedrawWindow(pFrame->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

BOOL CZUDPWorkspace::LoadFrameWndState(CZUDPFrameWnd* pFrame, LPCTSTR lpszSectionName)
{
    // LoadState is virtual, so an application's override also runs for loads started here.
    return LoadState(lpszSectionName, pFrame != nullptr ? &pFrame->GetFrameImpl() : nullptr);
}

BOOL CZUDPWorkspace::LoadMDIFrameState(CZUDPMDIFrameWnd* pFrame, LPCTSTR lpszSectionName)
{
    return LoadState(lpszSectionName, pFrame != nullptr ? &pFrame->GetFrameImpl() : nullptr);
}

BOOL CZUDPWorkspace::CleanState(LPCTSTR lpszSectionName)
{
    if (lpszSectionName != nullptr)
        m_strRegSection = lpszSectionName;
    // Without a company key or a section the path would not be the
    // workspace's own key but the profile, or the root of the user's
    // registry: never delete those.
    CString section = m_strRegSection;
    // Trimming a copy catches a name made only of backslashes, which would otherwise pass the
    // empty test; the stored name itself is unchanged.
    section.Trim('\\');
    const CString path = MakeSectionPath(nullptr);
    if (section.IsEmpty() || path.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    return holder.Create(FALSE, FALSE).DeleteKey(path);
}

BOOL CZUDPWorkspace::SaveState(LPCTSTR lpszSectionName, CZUDPFrameImpl* pFrameImpl)
{
    // Tested before the section is taken over, so a refused save does not change the current
    // section name.
    if (!m_bSaveState)
        return FALSE;
    if (lpszSectionName != nullptr)
        m_strRegSection = lpszSectionName;
    const CString path = MakeSectionPath(nullptr);
    // Without a company key there is no place of ours to write to.
    if (path.IsEmpty())
        return FALSE;
    CFrameWnd* pFrame = pFrameImpl != nullptr ? pFrameImpl->GetFrame() : nullptr;

    CZUDPRegistryPass pass;
    OnBeforeSaveState();
    {
        CZUDPRegistryHolder holder;
        CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
        // Failure to create this key does not stop the save. A later load that finds no version
        // numbers, in the registry or from an earlier load, leaves docking alone.
        if (reg.CreateKey(path + kWorkspaceVersionKey)) {
            reg.Write(kWorkspaceVersionMajor, kVersionMajor);
            reg.Write(kWorkspaceVersionMinor, kVersionMinor);
        }
    }
    CZUDPToolBar::SaveGlobalOptions(path);
    g_commandManager.SaveToRegistry(path);

    // Without a frame implementation only the global options, commands, user images and managers
    // are saved; bars, docking and placement keep what was stored before.
    if (pFrameImpl != nullptr) {
        CDockState dockState;
        dockState.SaveState(m_strRegSection + kWorkspaceControlBarsSuffix);
        pFrameImpl->SaveDockState(path);
        // Floating toolbars save their state too.
        for (HWND hBar : ToolbarsToVisit(pFrame, m_bLoadSaveFrameBarsOnly))
            if (CZUDPToolBar* pBar = ListedToolbarOf(hBar))
                pBar->SaveBarState(path, -1, UINT(-1));
        pFrameImpl->SaveToolbarsState(m_bLoadSaveFrameBarsOnly);
        pFrameImpl->SaveTearOffBars(m_bLoadSaveFrameBarsOnly);
        SaveRebarStates(path, pFrame);
        pFrameImpl->StoreWindowPlacement();
    }
    // The user's own button images go back to their file when changed.
    if (g_sharedUserImages != nullptr)
        g_sharedUserImages->SaveUserImages();

    // Each manager is optional, and one that does not exist leaves its stored keys untouched. The
    // order is the one LoadState uses.
    if (g_mouseManager != nullptr)
        g_mouseManager->SaveState(path);
    if (g_contextMenuManager != nullptr)
        g_contextMenuManager->SaveState(path);
    if (g_keyboardManager != nullptr)
        g_keyboardManager->SaveState(path, pFrame);
    if (g_userToolsManager != nullptr)
        g_userToolsManager->SaveState(path);
    OnAfterSaveState();
    return TRUE;
}

BOOL CZUDPWorkspace::SaveFrameStateOnClose(CZUDPFrameImpl* pFrameImpl)
{
    // Goes through the virtual SaveState, so the switch for saving and any override apply on
    // closing too.
    return SaveState(nullptr, pFrameImpl);
}

BOOL CZUDPWorkspace::OnViewDoubleClick(CWnd* pWnd, int iViewId)
{
    if (g_mouseManager == nullptr)
        return FALSE;
    const UINT uiCmd = g_mouseManager->LookupDblClickCommand(iViewId);
    // Both 0 and -1 mean that no command is assigned. The beep belongs to this case only; a
    // missing mouse manager returns quietly.
    if (uiCmd == 0 || uiCmd == UINT(-1)) {
        g_foundationSeams.messageBeep(UINT(-1));
        return FALSE;
    }
    // User tools get the command first, because a tool that runs needs no window to receive it.
    if (g_userToolsManager != nullptr && g_userToolsManager->RunTool(uiCmd))
        return TRUE;
    // A server active in place takes the command in its container's stead.
    HWND hTarget = nullptr;
    if (IsLiveWindow(g_activeInPlaceFrame)) {
        hTarget = g_activeInPlaceFrame->GetSafeHwnd();
    } else if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
        // The command goes to the top-level window above the view, not to the view itself. The
        // main window is used only when no view window is given.
        hTarget = ::GetAncestor(pWnd->GetSafeHwnd(), GA_ROOT);
    } else if (CWnd* pMain = AfxGetMainWnd()) {
        hTarget = pMain->GetSafeHwnd();
    }
    // Sent, not posted, so the command has been handled on return. The zero last argument marks it
    // as not coming from a control. TRUE is returned even when no target window was found.
    if (hTarget != nullptr)
        ::SendMessageA(hTarget, WM_COMMAND, WPARAM(uiCmd), 0);
    return TRUE;
}

BOOL CZUDPWorkspace::ShowPopupMenu(UINT uiMenuResId, const CPoint& point, CWnd* pWnd)
{
    if (g_contextMenuManager == nullptr)
        return FALSE;
    return g_contextMenuManager->ShowPopupMenu(uiMenuResId, point.x, point.y, pWnd, FALSE, FALSE);
}

BOOL CZUDPWorkspace::OnWinHelp(CWnd* pWnd, DWORD_PTR dwData)
{
    CWinApp* pApp = AfxGetApp();
    return g_frameworkSeams.winHelp(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr,
                                    pApp != nullptr ? pApp->m_pszHelpFilePath : nullptr, HELP_CONTEXTMENU,
                                    ULONG_PTR(dwData));
}

BOOL CZUDPWorkspace::LoadWindowPlacement(CRect& rectNormalPosition, int& nFlags, int& nShowCmd)
{
    const CString path = MakeSectionPath(kWorkspacePlacementKey);
    if (path.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, TRUE);
    if (!reg.Open(path))
        return FALSE;
    // Read into locals: a partly stored placement changes nothing.
    CRect rect;
    int flags = 0, showCmd = 0;
    // The tests stop at the first value that is missing or cannot be read, and the caller's
    // variables then keep their contents.
    if (!reg.Read(kWorkspaceMainWindowRect, rect) || !reg.Read(kWorkspacePlacementFlags, flags) ||
        !reg.Read(kWorkspaceShowCommand, showCmd))
        return FALSE;
    rectNormalPosition = rect;
    nFlags = flags;
    nShowCmd = showCmd;
    return TRUE;
}

BOOL CZUDPWorkspace::StoreWindowPlacement(const CRect& rectNormalPosition, int nFlags, int nShowCmd)
{
    const CString path = MakeSectionPath(kWorkspacePlacementKey);
    if (path.IsEmpty())
        return FALSE;
    CZUDPRegistryHolder holder;
    CZUDPRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(path))
        return FALSE;
    BOOL bResult = reg.Write(kWorkspaceMainWindowRect, rectNormalPosition);
    // The write stands before bResult in the expression so that it is still attempted after an
    // earlier failure; the other way round, one failed value would skip the rest.
    bResult = reg.Write(kWorkspacePlacementFlags, nFlags) && bResult;
    bResult = reg.Write(kWorkspaceShowCommand, nShowCmd) && bResult;
    return bResult;
}

BOOL CZUDPWorkspace::ReloadWindowPlacement(CWnd* pFrame)
{
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    CCommandLineInfo cmdInfo;
    if (pApp != nullptr)
        AfxParseCommandLine(cmdInfo, pApp->m_lpCmdLine);
    // A process started for embedding or automation keeps the placement its window already has.
    if (cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated)
        return FALSE;

    CRect rectNormal;
    int nFlags = 0;
    int nShowCmd = SW_SHOWNORMAL;
    if (!LoadWindowPlacement(rectNormal, nFlags, nShowCmd))
        return FALSE;

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    // Starts from the window's present placement, so a stored show command or rectangle rejected
    // below leaves the present one in force.
    if (!::GetWindowPlacement(pFrame->GetSafeHwnd(), &wp))
        return FALSE;
    // Stored data is input: a hidden or minimized show command, or a
    // rectangle on a monitor that is gone, would lose the main window.
    if (nShowCmd == SW_SHOWNORMAL || nShowCmd == SW_SHOWMAXIMIZED)
        wp.showCmd = UINT(nShowCmd);
    if (!rectNormal.IsRectEmpty() && IsOnSomeWorkArea(rectNormal)) {
        // The normal position is kept in work-area coordinates.
        RECT rectWork = {};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rectWork, 0);
        // Screen coordinates become work-area ones. With a 40-pixel taskbar along the top, the
        // work area starts at 0,40, and a stored 100,140 to 900,740 becomes 100,100 to 900,700.
        // Without this step the window would move down by 40 at each start. If the work area
        // cannot be read, the zeroed rectangle means no shift.
        rectNormal.OffsetRect(-rectWork.left, -rectWork.top);
        wp.rcNormalPosition = rectNormal;
    }
    return ::SetWindowPlacement(pFrame->GetSafeHwnd(), &wp);
}
