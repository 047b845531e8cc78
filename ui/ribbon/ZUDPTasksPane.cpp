// The task pane: its model (pages, groups, tasks and the operations that
// change them), creation, pages and history, caption and caption buttons,
// commands.  Layout and painting are in ZUDPTasksPaneLayout.cpp, the mouse,
// scrolling and the animation in ZUDPTasksPaneMouse.cpp, the saved state in
// ZUDPTasksPaneState.cpp.
#include "ui/ribbon/ZUDPTasksPane.h"

#include "framework/Archive.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/docking/ZUDPDockingFlags.h"
#include "framework/ScopedValue.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPTaskPaneMiniFrameWnd.h"

#include <algorithm>

// Tasks, groups and pages get run-time class information only; the pane alone is declared
// serializable and can be created by an archive.
IMPLEMENT_DYNAMIC(CZUDPTasksPaneTask, CObject)
IMPLEMENT_DYNAMIC(CZUDPTasksPaneGroup, CObject)
IMPLEMENT_DYNAMIC(CZUDPTasksPanePage, CObject)
IMPLEMENT_SERIAL(CZUDPTasksPane, CZUDPDockingControlBar, VERSIONABLE_SCHEMA | 1)

UINT CZUDPTasksPanePage::NextPageId()
{
    // The UI thread's alone, as every page is.
    static UINT s_nLastPageId = 0;
    // Counting starts at 1, which leaves 0 free to mean "no page" in the lists of history ids. An
    // id is not given out twice, whereas a page's index shifts when an earlier page is removed.
    return ++s_nLastPageId;
}

namespace {

// The string id of the status bar's idle prompt.
const WPARAM kTasksPaneIdlePrompt = 0xE001;

// Texts of the pane's resources, for a module that lacks them.
CString LoadTasksPaneString(UINT nID, LPCTSTR lpszFallback)
{
    // The fallback also covers a string that is present but empty.
    CString str;
    if (!str.LoadString(nID) || str.IsEmpty())
        str = lpszFallback;
    return str;
}

} // namespace

// ---------------------------------------------------------------------------
// Groups and pages

CZUDPTasksPaneGroup::~CZUDPTasksPaneGroup()
{
    // The group owns its tasks. This plain deletion neither hides their windows nor clears the
    // pane's pointers to them; DeleteGroup does both before it gets here.
    while (!m_lstTasks.IsEmpty())
        delete m_lstTasks.RemoveHead();
}

CZUDPTasksPaneTask* CZUDPTasksPaneGroup::GetTask(int nTask) const
{
    // Null for a negative index or one past the end, which lets callers pass on the -1 of a failed
    // add.
    POSITION pos = nTask >= 0 ? m_lstTasks.FindIndex(nTask) : nullptr;
    return pos != nullptr ? static_cast<CZUDPTasksPaneTask*>(m_lstTasks.GetAt(pos)) : nullptr;
}

BOOL CZUDPTasksPanePage::FillAccessibilityData(CZUDPAccessibleInfo& data)
{
    data.Clear();
    data.m_strName = m_strName;
    data.m_nRole = ROLE_SYSTEM_PAGETAB;
    data.m_nState = 0x100;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Construction

BEGIN_MESSAGE_MAP(CZUDPTasksPane, CZUDPDockingControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_SETFONT, &CZUDPTasksPane::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CZUDPTasksPane::OnGetFont)
    ON_MESSAGE(WM_SETTEXT, &CZUDPTasksPane::OnSetText)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_CANCELMODE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_COMMAND(ZUDP_TASKSPANE_BACK, &CZUDPTasksPane::OnBack)
    ON_COMMAND(ZUDP_TASKSPANE_FORWARD, &CZUDPTasksPane::OnForward)
    ON_COMMAND(ZUDP_TASKSPANE_HOME, &CZUDPTasksPane::OnHome)
    ON_COMMAND(ZUDP_TASKSPANE_CLOSE, &CZUDPTasksPane::OnClose)
    ON_COMMAND(ZUDP_TASKSPANE_PAGE, &CZUDPTasksPane::OnOther)
    ON_COMMAND(IDOK, &CZUDPTasksPane::OnOK)
    ON_COMMAND(IDCANCEL, &CZUDPTasksPane::OnCancel)
    ON_UPDATE_COMMAND_UI(ZUDP_TASKSPANE_BACK, &CZUDPTasksPane::OnUpdateBack)
    ON_UPDATE_COMMAND_UI(ZUDP_TASKSPANE_FORWARD, &CZUDPTasksPane::OnUpdateForward)
    ON_UPDATE_COMMAND_UI(ZUDP_TASKSPANE_CLOSE, &CZUDPTasksPane::OnUpdateClose)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, &CZUDPTasksPane::OnNeedCaptionTipText)
END_MESSAGE_MAP()

CZUDPTasksPane::CZUDPTasksPane()
{
    // The history starts with page 0 as its one entry. The other methods keep at least one entry
    // in it, so there is a current page to go back to.
    m_arrHistoryStack.Add(0);
    m_bAnimationEnabled = !IsRemoteSession();
}

CZUDPTasksPane::~CZUDPTasksPane()
{
    // The hot and pressed pointers lead into the groups and are dropped before those are deleted.
    // OnDestroy has already emptied the group list if the pane had a window; this pass serves a
    // pane that never had one, or groups added after it went.
    ForgetMouseState();
    m_pAnimatedGroup = nullptr;
    while (!m_lstTaskGroups.IsEmpty())
        delete m_lstTaskGroups.RemoveHead();
    while (!m_lstTasksPanes.IsEmpty())
        delete m_lstTasksPanes.RemoveHead();
    if (m_hMenuPages != nullptr)
        ::DestroyMenu(m_hMenuPages);
}

int CZUDPTasksPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CString strCaption;
    GetWindowText(strCaption);
    // The window's own text wins; the resource string, and then the literal, serve only a window
    // created without a title. The same text names the first page.
    if (strCaption.IsEmpty())
        strCaption = LoadTasksPaneString(ZUDP_TASKSPANE_CAPTION_STRING, "Tasks Pane");
    // The caption buttons' tooltips are the docking pane's tools, one per
    // caption button; the navigation buttons answer their own texts.
    if (m_lstTasksPanes.IsEmpty())
        AddPage(strCaption);
    else if (GetPage(0)->m_strName.IsEmpty())
        GetPage(0)->m_strName = strCaption;  // made by an AddGroup before the window
    SetCaption(strCaption);
    // The layout reads the fonts and the scroll bar: both are made even
    // when the navigation toolbar cannot be.
    CreateNavigationToolbar();
    CreateFonts();
    m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 1);
    return 0;
}

// The groups go with the window, while the pages and the history stay in the object. Timers and
// pointers are cleared first, so neither a late tick nor the mouse code can reach a deleted group.
void CZUDPTasksPane::OnDestroy()
{
    KillTimer(kAnimationTimer);
    KillTimer(kScrollTimer);
    ForgetMouseState();
    m_pAnimatedGroup = nullptr;
    m_sizeAnim = CSize(0, 0);
    while (!m_lstTaskGroups.IsEmpty())
        delete m_lstTaskGroups.RemoveHead();
    CZUDPDockingControlBar::OnDestroy();
}

BOOL CZUDPTasksPane::IsRemoteSession() const { return g_uiEnvironment.m_isRemoteSession; }

// ---------------------------------------------------------------------------
// Forgetting what goes

void CZUDPTasksPane::ForgetTask(const CZUDPTasksPaneTask* pTask)
{
    // Has to run before a task is deleted or hidden: the mouse code keeps bare pointers to the hot
    // and the pressed task.
    if (pTask == nullptr)
        return;
    if (m_pHotTask == pTask)
        m_pHotTask = nullptr;
    if (m_pClickedTask == pTask)
        m_pClickedTask = nullptr;
}

// Drops whatever the pane remembers of a group, its tasks included, and must run while the group's
// task list is still intact. An animation of this group stops at once, since its timer would go on
// working on the deleted group.
void CZUDPTasksPane::ForgetGroup(const CZUDPTasksPaneGroup* pGroup)
{
    if (pGroup == nullptr)
        return;
    for (POSITION pos = pGroup->m_lstTasks.GetHeadPosition(); pos != nullptr;)
        ForgetTask(static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(pos)));
    if (m_pHotGroupCaption == pGroup)
        m_pHotGroupCaption = nullptr;
    if (m_pClickedGroupCaption == pGroup)
        m_pClickedGroupCaption = nullptr;
    if (m_pAnimatedGroup == pGroup) {
        m_pAnimatedGroup = nullptr;
        m_sizeAnim = CSize(0, 0);
        if (m_hWnd != nullptr)
            KillTimer(kAnimationTimer);
    }
}

void CZUDPTasksPane::ForgetMouseState()
{
    // Worked out before the pointers are cleared, because they are the sign that the pane took the
    // capture.
    const BOOL bHadCapture = m_pHotTask != nullptr || m_pClickedTask != nullptr || m_pHotGroupCaption != nullptr ||
                             m_pClickedGroupCaption != nullptr;
    m_pHotTask = nullptr;
    m_pClickedTask = nullptr;
    m_pHotGroupCaption = nullptr;
    m_pClickedGroupCaption = nullptr;
    // Released only if this window still holds it, so another window's capture is left alone. The
    // system reports the loss of capture during the call, by which time the pointers are already
    // null.
    if (bHadCapture && m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// The caller takes the task out of its group's list first. A window shown by the task is hidden,
// not destroyed: it stays its creator's to destroy.
void CZUDPTasksPane::DeleteTask(CZUDPTasksPaneTask* pTask)
{
    ForgetTask(pTask);
    if (IsLiveWindow(pTask->m_hwndTask))
        ::ShowWindow(pTask->m_hwndTask, SW_HIDE);
    delete pTask;
}

// The caller has already taken the group out of the pane's list. Each task leaves the group's list
// before it is deleted, so the list does not hold a dead pointer at any time.
void CZUDPTasksPane::DeleteGroup(CZUDPTasksPaneGroup* pGroup)
{
    ForgetGroup(pGroup);
    while (!pGroup->m_lstTasks.IsEmpty())
        DeleteTask(static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.RemoveHead()));
    delete pGroup;
}

// ---------------------------------------------------------------------------
// Groups

int CZUDPTasksPane::AddGroup(LPCTSTR lpszName, BOOL bIsSpecial)
{
    // Short form: the group goes to the top part of page 0 and has no icon.
    return AddGroup(0, lpszName, FALSE, bIsSpecial, nullptr);
}

int CZUDPTasksPane::AddGroup(int nPageIdx, LPCTSTR lpszName, BOOL bBottomLocation, BOOL bSpecial, HICON hIcon)
{
    // A pane that has no window yet has no page either: page 0 is made on
    // demand, named when the window is created.
    if (nPageIdx == 0 && m_lstTasksPanes.IsEmpty())
        m_lstTasksPanes.AddTail(new CZUDPTasksPanePage("", this));
    // A page index that does not exist gives -1 and adds nothing; only page 0 is made on demand.
    CZUDPTasksPanePage* pPage = GetPage(nPageIdx);
    if (pPage == nullptr)
        return -1;
    auto* pGroup = new CZUDPTasksPaneGroup(lpszName, bSpecial);
    pGroup->m_pPage = pPage;
    pGroup->m_pPane = this;
    pGroup->m_bIsBottom = bBottomLocation;
    pGroup->m_hIcon = hIcon;
    if (hIcon != nullptr) {
        // GetIconInfo hands over copies of the icon's bitmaps, which must be deleted here or they
        // leak. The icon itself is not copied by this code, so the handle must stay valid while
        // the group uses it.
        ICONINFO info = {};
        if (::GetIconInfo(hIcon, &info)) {
            BITMAP bm = {};
            // The colour bitmap gives the size directly. A monochrome icon has only a mask, with
            // its two halves stacked one above the other, so a 16 x 32 mask means a 16 x 16 icon.
            if (info.hbmColor != nullptr && ::GetObject(info.hbmColor, sizeof(bm), &bm) != 0)
                pGroup->m_sizeIcon = CSize(bm.bmWidth, bm.bmHeight);
            else if (info.hbmMask != nullptr && ::GetObject(info.hbmMask, sizeof(bm), &bm) != 0)
                pGroup->m_sizeIcon = CSize(bm.bmWidth, bm.bmHeight / 2);
            if (info.hbmColor != nullptr)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask != nullptr)
                ::DeleteObject(info.hbmMask);
        }
    }
    m_lstTaskGroups.AddTail(pGroup);
    RecalcLayout(FALSE);
    // The index counts the groups of all pages together: with three groups on page 0, the first
    // group added to page 1 gets index 3. The methods that take a group number expect this index.
    return GetGroupCount() - 1;
}

CZUDPTasksPaneGroup* CZUDPTasksPane::GetGroup(int nGroup) const
{
    POSITION pos = nGroup >= 0 ? m_lstTaskGroups.FindIndex(nGroup) : nullptr;
    return pos != nullptr ? static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetAt(pos)) : nullptr;
}

int CZUDPTasksPane::GetGroupIndex(const CZUDPTasksPaneGroup* pGroup) const
{
    int i = 0;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr; ++i)
        if (m_lstTaskGroups.GetNext(pos) == pGroup)
            return i;
    return -1;
}

// Later groups move down by one, so group numbers kept by the caller beyond this one are out of
// date afterwards.
BOOL CZUDPTasksPane::RemoveGroup(int nGroup)
{
    POSITION pos = nGroup >= 0 ? m_lstTaskGroups.FindIndex(nGroup) : nullptr;
    if (pos == nullptr)
        return FALSE;
    auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetAt(pos));
    // The list entry goes first, so that nothing walking the groups meets one that is being
    // deleted.
    m_lstTaskGroups.RemoveAt(pos);
    DeleteGroup(pGroup);
    RecalcLayout(TRUE);
    return TRUE;
}

void CZUDPTasksPane::RemoveAllGroups(int nPageIdx)
{
    // A negative index means the groups of every page; an index without a page removes nothing,
    // rather than falling back to all.
    const CZUDPTasksPanePage* pPage = nPageIdx >= 0 ? GetPage(nPageIdx) : nullptr;
    if (nPageIdx >= 0 && pPage == nullptr)
        return;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        // GetNext has already moved on to the following entry when this one is removed, so the
        // walk survives the removal.
        const POSITION posThis = pos;
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (pPage == nullptr || pGroup->m_pPage == pPage) {
            m_lstTaskGroups.RemoveAt(posThis);
            DeleteGroup(pGroup);
        }
    }
    RecalcLayout(TRUE);
}

BOOL CZUDPTasksPane::SetGroupName(int nGroup, LPCTSTR lpszName)
{
    CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
    if (pGroup == nullptr)
        return FALSE;
    // A null name counts as empty, and an empty name takes the group's caption away.
    pGroup->m_strName = lpszName != nullptr ? lpszName : "";
    // A caption that goes takes the caption's hot and pressed state along.
    if (pGroup->m_strName.IsEmpty()) {
        if (m_pHotGroupCaption == pGroup)
            m_pHotGroupCaption = nullptr;
        if (m_pClickedGroupCaption == pGroup)
            m_pClickedGroupCaption = nullptr;
    }
    RecalcLayout(TRUE);
    return TRUE;
}

BOOL CZUDPTasksPane::SetGroupTextColor(int nGroup, COLORREF color, COLORREF colorHot)
{
    CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
    if (pGroup == nullptr)
        return FALSE;
    pGroup->m_clrText = color;
    pGroup->m_clrTextHot = colorHot;
    // Colours do not change any sizes, so the caption is redrawn without a new layout.
    RedrawCaption(pGroup);
    return TRUE;
}

BOOL CZUDPTasksPane::CollapseGroup(CZUDPTasksPaneGroup* pGroup, BOOL bCollapse)
{
    // The pointer is looked up in the list before anything is read through it, so a group already
    // removed is refused instead of being dereferenced.
    if (pGroup == nullptr || GetGroupIndex(pGroup) < 0)
        return FALSE;
    // Compares the two as yes or no, not as numbers: 1 and 2 both count as collapsed. FALSE also
    // means that the group was already in the wanted state.
    if (!pGroup->m_bIsCollapsed == !bCollapse)
        return FALSE;
    pGroup->m_bIsCollapsed = bCollapse;
    RecalcLayout(TRUE);
    return TRUE;
}

// A negative page index takes the groups of all pages. The flags are all set first and the layout
// is made once at the end.
void CZUDPTasksPane::CollapseAllGroups(BOOL bCollapse, int nPageIdx)
{
    const CZUDPTasksPanePage* pPage = nPageIdx >= 0 ? GetPage(nPageIdx) : nullptr;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (pPage == nullptr || pGroup->m_pPage == pPage)
            pGroup->m_bIsCollapsed = bCollapse;
    }
    RecalcLayout(TRUE);
}

void CZUDPTasksPane::EnableGroupCollapse(BOOL bEnable)
{
    // Groups that are collapsed keep that state when collapsing is turned off; only the captions'
    // hot and pressed state is dropped.
    m_bCanCollapse = bEnable;
    if (!bEnable) {
        m_pHotGroupCaption = nullptr;
        m_pClickedGroupCaption = nullptr;
    }
    RecalcLayout(TRUE);
}

// ---------------------------------------------------------------------------
// Tasks

int CZUDPTasksPane::AddTask(int nGroup, LPCTSTR lpszName, int nIcon, UINT uiCommandID, DWORD_PTR dwUserData)
{
    // The result is the task's index within its group, or -1 if there is no such group. It shifts
    // down when an earlier task of the group is removed.
    CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
    if (pGroup == nullptr)
        return -1;
    pGroup->m_lstTasks.AddTail(new CZUDPTasksPaneTask(pGroup, lpszName, nIcon, uiCommandID, dwUserData));
    RecalcLayout(FALSE);
    return pGroup->GetTaskCount() - 1;
}

int CZUDPTasksPane::AddLabel(int nGroup, LPCTSTR lpszName, int nIcon, BOOL bIsBold)
{
    // A label is a task with command 0, which OnClickTask ignores. If the group does not exist,
    // nTask is -1 and GetTask returns null, so the bold flag is skipped and -1 is passed on.
    const int nTask = AddTask(nGroup, lpszName, nIcon, 0);
    if (CZUDPTasksPaneTask* pTask = GetTask(nGroup, nTask))
        pTask->m_bIsBold = bIsBold;
    return nTask;
}

int CZUDPTasksPane::AddSeparator(int nGroup)
{
    CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
    if (pGroup == nullptr)
        return -1;
    auto* pTask = new CZUDPTasksPaneTask(pGroup, "", -1, 0);
    // Set before the task joins the group, so the layout that follows already sees a separator.
    pTask->m_bIsSeparator = TRUE;
    pGroup->m_lstTasks.AddTail(pTask);
    RecalcLayout(FALSE);
    return pGroup->GetTaskCount() - 1;
}

int CZUDPTasksPane::AddWindow(int nGroup, HWND hwndTask, int nWndHeight, DWORD_PTR dwUserData)
{
    CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
    // A handle that is not a window is refused with -1. The pane does not take the window over
    // here: its parent stays as it is, and the creator still has to destroy it.
    if (pGroup == nullptr || !::IsWindow(hwndTask))
        return -1;
    pGroup->m_lstTasks.AddTail(new CZUDPTasksPaneTask(pGroup, "", -1, 0, dwUserData, hwndTask, std::max(nWndHeight, 0)));
    RecalcLayout(FALSE);
    return pGroup->GetTaskCount() - 1;
}

CZUDPTasksPaneTask* CZUDPTasksPane::GetTask(int nGroup, int nTask) const
{
    CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
    return pGroup != nullptr ? pGroup->GetTask(nTask) : nullptr;
}

BOOL CZUDPTasksPane::RemoveTask(int nGroup, int nTask, BOOL bRedraw)
{
    CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
    POSITION pos = pGroup != nullptr && nTask >= 0 ? pGroup->m_lstTasks.FindIndex(nTask) : nullptr;
    if (pos == nullptr)
        return FALSE;
    // Fetched before the entry is removed, since the position is no longer valid afterwards.
    auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetAt(pos));
    pGroup->m_lstTasks.RemoveAt(pos);
    DeleteTask(pTask);
    RecalcLayout(bRedraw);
    return TRUE;
}

void CZUDPTasksPane::RemoveAllTasks(int nGroup)
{
    CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
    if (pGroup == nullptr)
        return;
    // The group itself stays, empty, and keeps its index.
    while (!pGroup->m_lstTasks.IsEmpty())
        DeleteTask(static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.RemoveHead()));
    RecalcLayout(TRUE);
}

BOOL CZUDPTasksPane::SetTaskName(int nGroup, int nTask, LPCTSTR lpszName)
{
    CZUDPTasksPaneTask* pTask = GetTask(nGroup, nTask);
    if (pTask == nullptr)
        return FALSE;
    pTask->m_strName = lpszName != nullptr ? lpszName : "";
    RecalcLayout(TRUE);
    return TRUE;
}

BOOL CZUDPTasksPane::SetTaskTextColor(int nGroup, int nTask, COLORREF color, COLORREF colorHot)
{
    CZUDPTasksPaneTask* pTask = GetTask(nGroup, nTask);
    if (pTask == nullptr)
        return FALSE;
    pTask->m_clrText = color;
    pTask->m_clrTextHot = colorHot;
    RedrawTask(pTask);
    return TRUE;
}

BOOL CZUDPTasksPane::ShowTask(int nGroup, int nTask, BOOL bShow, BOOL bRedraw)
{
    CZUDPTasksPaneTask* pTask = GetTask(nGroup, nTask);
    if (pTask == nullptr)
        return FALSE;
    // TRUE says that the task exists, not that anything changed; an unchanged state saves the
    // layout.
    if (!pTask->m_bVisible == !bShow)
        return TRUE;
    pTask->m_bVisible = bShow;
    // A hidden task gets no more mouse messages that would clear its hot or pressed state, so that
    // is done here.
    if (!bShow)
        ForgetTask(pTask);
    RecalcLayout(bRedraw);
    return TRUE;
}

// Acts on every task with this command, in all groups and pages. Labels, separators and window
// tasks carry command 0, so passing 0 reaches all of those at once.
BOOL CZUDPTasksPane::ShowTaskByCmdId(UINT uiCommandID, BOOL bShow, BOOL bRedraw)
{
    BOOL bFound = FALSE;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
            auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
            if (pTask->m_uiCommandID == uiCommandID) {
                pTask->m_bVisible = bShow;
                if (!bShow)
                    ForgetTask(pTask);
                bFound = TRUE;
            }
        }
    }
    // One layout serves all the matches, and none is made if nothing matched.
    if (bFound)
        RecalcLayout(bRedraw);
    return bFound;
}

BOOL CZUDPTasksPane::EnableTask(int nGroup, int nTask, BOOL bEnable)
{
    CZUDPTasksPaneTask* pTask = GetTask(nGroup, nTask);
    if (pTask == nullptr)
        return FALSE;
    pTask->m_bEnabled = bEnable;
    // A disabled task is not clickable either; enabling it sets both flags again, for a label as
    // well.
    pTask->m_bIsClickable = bEnable;
    if (IsLiveWindow(pTask->m_hwndTask)) {
        // Read before the window is disabled, because the focus may already have moved afterwards.
        // A focus in a child of the task's window counts too, such as the edit field of a combo
        // box.
        const HWND hFocus = ::GetFocus();
        const BOOL bHadKeys = hFocus != nullptr && (hFocus == pTask->m_hwndTask || ::IsChild(pTask->m_hwndTask, hFocus));
        ::EnableWindow(pTask->m_hwndTask, bEnable);
        // A task's window disabled while it had the keys can take them no
        // longer, and the system leaves them nowhere: they go to the frame.
        if (bHadKeys && !CanTakeKeys(::GetFocus()))
            GiveKeysToFrame(this);
    }
    if (!bEnable && m_pHotTask == pTask) {
        m_pHotTask = nullptr;
    }
    RedrawTask(pTask);
    return TRUE;
}

BOOL CZUDPTasksPane::SetWindowHeight(int nGroup, HWND hwndTask, int nWndHeight)
{
    CZUDPTasksPaneGroup* pGroup = GetGroup(nGroup);
    if (pGroup == nullptr)
        return FALSE;
    // Only the first task showing this window in the group is changed; a negative height becomes
    // 0.
    for (POSITION pos = pGroup->m_lstTasks.GetHeadPosition(); pos != nullptr;) {
        auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(pos));
        if (pTask->m_hwndTask == hwndTask) {
            pTask->m_nWindowHeight = std::max(nWndHeight, 0);
            RecalcLayout(TRUE);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CZUDPTasksPane::SetIconsList(UINT uiImageListResID, int cx, COLORREF clrTransparent)
{
    HIMAGELIST hList = ::ImageList_LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(uiImageListResID), cx, 0,
                                              clrTransparent, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (hList == nullptr)
        return FALSE;
    // The overload keeps a duplicate, so the list loaded here is this method's own and is
    // destroyed straight after.
    SetIconsList(hList);
    ::ImageList_Destroy(hList);
    return TRUE;
}

// Replaces the icons with a copy, so the caller still owns the list it passed. Null removes the
// icons and leaves the size at (0, 0), as does a copy that fails.
void CZUDPTasksPane::SetIconsList(HIMAGELIST hIcons)
{
    if (m_lstIcons.GetSafeHandle() != nullptr)
        m_lstIcons.DeleteImageList();
    m_sizeIcon = CSize(0, 0);
    if (hIcons != nullptr) {
        m_lstIcons.Attach(::ImageList_Duplicate(hIcons));
        int cx = 0, cy = 0;
        if (m_lstIcons.GetSafeHandle() != nullptr && ::ImageList_GetIconSize(m_lstIcons.GetSafeHandle(), &cx, &cy))
            m_sizeIcon = CSize(cx, cy);
    }
    RecalcLayout(TRUE);
}

// ---------------------------------------------------------------------------
// Pages

int CZUDPTasksPane::AddPage(LPCTSTR lpszPageLabel)
{
    m_lstTasksPanes.AddTail(new CZUDPTasksPanePage(lpszPageLabel, this));
    // Also needed before the window exists: the navigation toolbar made later takes the menu built
    // here.
    RebuildPagesMenu();
    if (m_hWnd != nullptr)
        RebuildLayout();
    return GetPageCount() - 1;
}

CZUDPTasksPanePage* CZUDPTasksPane::GetPage(int nPageIdx) const
{
    POSITION pos = nPageIdx >= 0 ? m_lstTasksPanes.FindIndex(nPageIdx) : nullptr;
    return pos != nullptr ? static_cast<CZUDPTasksPanePage*>(m_lstTasksPanes.GetAt(pos)) : nullptr;
}

int CZUDPTasksPane::GetPageIndex(const CZUDPTasksPanePage* pPage) const
{
    int i = 0;
    for (POSITION pos = m_lstTasksPanes.GetHeadPosition(); pos != nullptr; ++i)
        if (m_lstTasksPanes.GetNext(pos) == pPage)
            return i;
    return -1;
}

BOOL CZUDPTasksPane::SetPageCaption(int nPageIdx, LPCTSTR lpszCaption)
{
    CZUDPTasksPanePage* pPage = GetPage(nPageIdx);
    if (pPage == nullptr)
        return FALSE;
    pPage->m_strName = lpszCaption != nullptr ? lpszCaption : "";
    // The menu's items hold the page's name as text, so a new name needs a new menu.
    RebuildPagesMenu();
    if (m_hWnd != nullptr)
        UpdateCaption();
    return TRUE;
}

BOOL CZUDPTasksPane::GetPageName(int nPageIdx, CString& strName) const
{
    const CZUDPTasksPanePage* pPage = GetPage(nPageIdx);
    if (pPage == nullptr)
        return FALSE;
    strName = pPage->m_strName;
    return TRUE;
}

// Takes a page out together with its groups and corrects the history, which refers to pages by
// index. The last remaining page cannot be removed.
BOOL CZUDPTasksPane::RemovePage(int nPageIdx)
{
    CZUDPTasksPanePage* pPage = GetPage(nPageIdx);
    if (pPage == nullptr || GetPageCount() < 2)
        return FALSE;
    // Read before anything is removed; afterwards the same index may stand for another page.
    const int nActive = GetActivePage();
    HideWindowTasksOfPage(pPage);
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        const POSITION posThis = pos;
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (pGroup->m_pPage == pPage) {
            m_lstTaskGroups.RemoveAt(posThis);
            DeleteGroup(pGroup);
        }
    }
    m_lstTasksPanes.RemoveAt(m_lstTasksPanes.FindIndex(nPageIdx));
    delete pPage;
    // The history drops the page and names the later pages by their new
    // indexes; neighbours that became equal merge.
    CArray<int, int> arrHistory;
    // For example, history 0, 1, 2, 1 at position 3 loses page 1: both its entries go, page 2 is
    // renamed 1, and the result is 0, 1 at position 1, where the former page 2 becomes current.
    int nPosition = 0;
    for (int i = 0; i < int(m_arrHistoryStack.GetSize()); ++i) {
        int nPage = m_arrHistoryStack[i];
        if (nPage == nPageIdx)
            continue;
        if (nPage > nPageIdx)
            --nPage;
        if (arrHistory.GetSize() > 0 && arrHistory[arrHistory.GetSize() - 1] == nPage)
            continue;
        arrHistory.Add(nPage);
        // The position follows the last kept entry at or before the old one, so removing the
        // current page falls back to the page visited before it.
        if (i <= m_iActivePage)
            nPosition = int(arrHistory.GetSize()) - 1;
    }
    // If the history named nothing but the removed page, it starts again at page 0, so that it is
    // not left empty.
    if (arrHistory.GetSize() == 0)
        arrHistory.Add(0);
    m_arrHistoryStack.Copy(arrHistory);
    m_iActivePage = std::min(nPosition, int(m_arrHistoryStack.GetSize()) - 1);
    ForgetMouseState();
    // The scroll position belongs to the page on view, so it is kept when some other page was
    // removed.
    if (nActive == nPageIdx)
        m_nVertScrollOffset = 0;
    // Called when the history and its position are correct again, because the handler may ask for
    // the active page.
    OnActivePageChanged();
    RebuildPagesMenu();
    if (m_hWnd != nullptr)
        RebuildLayout();
    return TRUE;
}

void CZUDPTasksPane::RemoveAllPages()
{
    // Every page but the first goes, with its groups; page 0 stays, empty.
    while (GetPageCount() > 1)
        RemovePage(GetPageCount() - 1);
    // RemovePage refuses the last page, so its groups are cleared separately. Going from the end
    // backwards above spares the remaining pages any change of index.
    RemoveAllGroups(0);
    m_arrHistoryStack.RemoveAll();
    m_arrHistoryStack.Add(0);
    m_iActivePage = 0;
    RebuildPagesMenu();
}

// m_iActivePage is a position in the history, not a page index: with history 0, 2, 1 and position
// 1 the active page is 2. A position outside the history counts as page 0.
int CZUDPTasksPane::GetActivePage() const
{
    if (m_iActivePage < 0 || m_iActivePage >= int(m_arrHistoryStack.GetSize()))
        return 0;
    return m_arrHistoryStack[m_iActivePage];
}

BOOL CZUDPTasksPane::IsGroupShown(const CZUDPTasksPaneGroup* pGroup) const
{
    // A pane without pages yet shows its groups as page 0's.
    const CZUDPTasksPanePage* pActive = GetActivePagePtr();
    return pActive == nullptr || pGroup->m_pPage == pActive;
}

// Task windows are real windows and would stay visible over the next page if they were not hidden
// when their page goes.
void CZUDPTasksPane::HideWindowTasksOfPage(const CZUDPTasksPanePage* pPage)
{
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<CZUDPTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (pGroup->m_pPage != pPage)
            continue;
        for (POSITION posTask = pGroup->m_lstTasks.GetHeadPosition(); posTask != nullptr;) {
            auto* pTask = static_cast<CZUDPTasksPaneTask*>(pGroup->m_lstTasks.GetNext(posTask));
            if (IsLiveWindow(pTask->m_hwndTask))
                ::ShowWindow(pTask->m_hwndTask, SW_HIDE);
        }
    }
}

// ---------------------------------------------------------------------------
// History

void CZUDPTasksPane::AddToHistory(int nPageIdx)
{
    if (m_iActivePage >= 0 && m_iActivePage < int(m_arrHistoryStack.GetSize()) &&
        m_arrHistoryStack[m_iActivePage] == nPageIdx)
        return;
    // Going to a new page from the middle drops what lay ahead: with history 0, 1, 2 at position
    // 0, page 3 gives 0, 3, and Forward has nowhere to go.
    if (m_iActivePage + 1 < int(m_arrHistoryStack.GetSize()))
        m_arrHistoryStack.RemoveAt(m_iActivePage + 1, m_arrHistoryStack.GetSize() - m_iActivePage - 1);
    // At the limit the oldest entry makes room. With a limit of 3, history 0, 1, 2 at position 2
    // becomes 1, 2 at position 1, and then 1, 2, 3 once page 3 is added.
    if (int(m_arrHistoryStack.GetSize()) >= m_nMaxHistory && m_arrHistoryStack.GetSize() > 0) {
        m_arrHistoryStack.RemoveAt(0);
        m_iActivePage = std::max(m_iActivePage - 1, 0);
    }
    m_arrHistoryStack.Add(nPageIdx);
}

// The way to a page that is not a step through the history. An index without a page, or the page
// already shown, changes nothing and leaves no entry.
void CZUDPTasksPane::SetActivePage(int nPageIdx)
{
    if (GetPage(nPageIdx) == nullptr || GetActivePage() == nPageIdx)
        return;
    // AddToHistory moves the position back with the entries when it drops
    // the oldest, so the old position still names the old page.
    AddToHistory(nPageIdx);
    const int nOldPosition = m_iActivePage;
    // Moved before ChangeActivePage runs, since the caption, the menu and the handler all ask for
    // the active page by this position.
    m_iActivePage = int(m_arrHistoryStack.GetSize()) - 1;
    ChangeActivePage(m_iActivePage, nOldPosition);
}

// Takes positions in the history, not page indexes, and expects m_iActivePage to be at the new one
// already. It does the visible part of the change: old windows hidden, caption, menu and layout
// made for the new page.
void CZUDPTasksPane::ChangeActivePage(int nNewPos, int nOldPos)
{
    const int nSize = int(m_arrHistoryStack.GetSize());
    if (nNewPos < 0 || nNewPos >= nSize)
        return;
    const int nNewPage = m_arrHistoryStack[nNewPos];
    // An old position outside the history gives -1, for which GetPage returns null and no windows
    // are hidden.
    const int nOldPage = nOldPos >= 0 && nOldPos < nSize ? m_arrHistoryStack[nOldPos] : -1;
    if (nNewPage == nOldPage)
        return;
    // What the mouse held belongs to the page that goes.
    ForgetMouseState();
    if (m_hWnd == nullptr) {
        OnActivePageChanged();
        RebuildPagesMenu();
        return;
    }
    // The old page's windows go before the new layout is made, so the two pages do not show on top
    // of each other.
    HideWindowTasksOfPage(GetPage(nOldPage));
    UpdateCaption();
    OnActivePageChanged();
    RebuildPagesMenu();
    // The new page starts at its top; this comes before the layout so that it is not laid out at
    // the old page's offset.
    m_nVertScrollOffset = 0;
    AdjustLayout();
    RecalcTasksLayout(FALSE);
    Invalidate();
    UpdateWindow();
}

void CZUDPTasksPane::OnPressBackButton()
{
    // The list's choice is taken also when there is nowhere to go, so that
    // it never stands for a later plain click.
    const int nSteps = StepsToChosenHistoryItem(ZUDP_TASKSPANE_BACK);
    // A plain click is one step, so at position 0 it does nothing. The third line of the list is
    // three steps: from position 3 it leads to position 0. The entries passed over stay in the
    // history for Forward.
    if (nSteps <= 0 || nSteps > m_iActivePage)
        return;
    const int nOld = m_iActivePage;
    m_iActivePage -= nSteps;
    ChangeActivePage(m_iActivePage, nOld);
}

void CZUDPTasksPane::OnPressForwardButton()
{
    const int nLast = int(m_arrHistoryStack.GetSize()) - 1;
    const int nSteps = StepsToChosenHistoryItem(ZUDP_TASKSPANE_FORWARD);
    // With five entries and position 2, at most two steps lead forward; anything more is ignored
    // rather than cut down.
    if (nSteps <= 0 || nSteps > nLast - m_iActivePage)
        return;
    const int nOld = m_iActivePage;
    m_iActivePage += nSteps;
    ChangeActivePage(m_iActivePage, nOld);
}

// Turns a choice from a history button's list into a number of steps: 1 for a plain click or no
// such button, 0 if the chosen page can no longer be reached that way.
int CZUDPTasksPane::StepsToChosenHistoryItem(UINT uiCmd)
{
    if (!m_bHistoryMenuButtons || !IsLiveWindow(&m_wndToolBar))
        return 1;
    CZUDPTasksPaneHistoryButton* pButton = nullptr;
    // A button of the right class but with the other command is set back to null, which keeps the
    // loop going until both match.
    for (int i = 0; i < m_wndToolBar.GetCount() && pButton == nullptr; ++i) {
        pButton = DYNAMIC_DOWNCAST(CZUDPTasksPaneHistoryButton, m_wndToolBar.GetButtonAt(i));
        if (pButton != nullptr && pButton->commandId != uiCmd)
            pButton = nullptr;
    }
    if (pButton == nullptr)
        return 1;
    // Copied, so that the comparison below does not depend on what taking the choice does to the
    // button.
    const std::vector<UINT> arrListed = pButton->m_arrListedPages;
    const int nChosen = pButton->TakeChosenItem();
    if (nChosen < 0)
        return 1;
    std::vector<UINT> arrNow;
    if (uiCmd == ZUDP_TASKSPANE_BACK)
        GetPreviousPageIds(arrNow);
    else
        GetNextPageIds(arrNow);
    if (nChosen >= int(arrListed.size()))
        return 0;
    // The list shows the history as it was when it opened; the program
    // may have changed it since (a page removed, another page shown).
    // Unchanged, the item's place is the number of steps; changed, the
    // nearest entry of the page chosen, if the history still holds one.
    if (arrListed == arrNow)
        return nChosen + 1;
    // Suppose ids 5, 3, 1 were listed and the second line, id 3, was chosen. If the history now
    // holds 3, 1, the match is at 0 and one step is returned; if id 3 is gone, the result is 0 and
    // nothing happens.
    for (size_t k = 0; k < arrNow.size(); ++k)
        if (arrNow[k] == arrListed[size_t(nChosen)])
            return int(k) + 1;
    return 0;
}

// Goes by the id shown when the menu opened, so a page that has moved is still found, and a choice
// of a page removed since is dropped.
void CZUDPTasksPane::ActivateListedPage(const std::vector<UINT>& arrListed, int nChosen)
{
    if (nChosen < 0 || nChosen >= int(arrListed.size()))
        return;
    const int nPage = FindPageById(arrListed[size_t(nChosen)]);
    if (nPage >= 0)
        SetActivePage(nPage);
}

// Home is an ordinary visit to page 0: it adds a history entry and cuts off what lay ahead, and
// Back returns from it.
void CZUDPTasksPane::OnPressHomeButton()
{
    if (GetActivePage() != 0)
        SetActivePage(0);
}

void CZUDPTasksPane::GetPreviousPages(CStringArray& arrNames) const
{
    arrNames.RemoveAll();
    // Nearest first, so the line at index 0 is one step back. An entry without a page still gets
    // an empty line, which keeps line numbers and steps in agreement.
    for (int i = m_iActivePage - 1; i >= 0; --i) {
        const CZUDPTasksPanePage* pPage = GetPage(m_arrHistoryStack[i]);
        arrNames.Add(pPage != nullptr ? pPage->m_strName : CString());
    }
}

void CZUDPTasksPane::GetPageIds(std::vector<UINT>& arrIds) const
{
    arrIds.clear();
    // The order is that of the items in BuildPagesMenu, so item n of the menu belongs to id n of
    // this list.
    for (POSITION pos = m_lstTasksPanes.GetHeadPosition(); pos != nullptr;)
        arrIds.push_back(static_cast<const CZUDPTasksPanePage*>(m_lstTasksPanes.GetNext(pos))->m_nPageId);
}

// Parallel to GetPreviousPages: the same order and the same number of entries, with 0 where an
// entry has no page.
void CZUDPTasksPane::GetPreviousPageIds(std::vector<UINT>& arrIds) const
{
    arrIds.clear();
    for (int i = m_iActivePage - 1; i >= 0; --i) {
        const CZUDPTasksPanePage* pPage = GetPage(m_arrHistoryStack[i]);
        arrIds.push_back(pPage != nullptr ? pPage->m_nPageId : 0);
    }
}

// Nearest first, in the order of GetNextPages, so index 0 is one step forward.
void CZUDPTasksPane::GetNextPageIds(std::vector<UINT>& arrIds) const
{
    arrIds.clear();
    for (int i = m_iActivePage + 1; i < int(m_arrHistoryStack.GetSize()); ++i) {
        const CZUDPTasksPanePage* pPage = GetPage(m_arrHistoryStack[i]);
        arrIds.push_back(pPage != nullptr ? pPage->m_nPageId : 0);
    }
}

// Gives the page's present index, or -1 if the page has been removed.
int CZUDPTasksPane::FindPageById(UINT nPageId) const
{
    int i = 0;
    for (POSITION pos = m_lstTasksPanes.GetHeadPosition(); pos != nullptr; ++i)
        if (static_cast<const CZUDPTasksPanePage*>(m_lstTasksPanes.GetNext(pos))->m_nPageId == nPageId)
            return i;
    return -1;
}

void CZUDPTasksPane::GetNextPages(CStringArray& arrNames) const
{
    arrNames.RemoveAll();
    for (int i = m_iActivePage + 1; i < int(m_arrHistoryStack.GetSize()); ++i) {
        const CZUDPTasksPanePage* pPage = GetPage(m_arrHistoryStack[i]);
        arrNames.Add(pPage != nullptr ? pPage->m_strName : CString());
    }
}

// Every item carries the same command, so the choice is known only by the item's place. The caller
// owns the menu and must destroy it, or get null if it could not be made.
HMENU CZUDPTasksPane::BuildPagesMenu() const
{
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    const int nActive = GetActivePage();
    int i = 0;
    for (POSITION pos = m_lstTasksPanes.GetHeadPosition(); pos != nullptr; ++i) {
        auto* pPage = static_cast<const CZUDPTasksPanePage*>(m_lstTasksPanes.GetNext(pos));
        ::AppendMenuA(hMenu, MF_STRING | (i == nActive ? MF_CHECKED : 0), ZUDP_TASKSPANE_PAGE, pPage->m_strName);
    }
    return hMenu;
}

// To be called after each change of the pages, their names or the history, since the menu, the
// history lists and the caption's Back and Forward are all refreshed here.
void CZUDPTasksPane::RebuildPagesMenu()
{
    HMENU hMenu = BuildPagesMenu();
    if (m_hMenuPages != nullptr)
        ::DestroyMenu(m_hMenuPages);
    // Null if the menu could not be made; ShowPagesMenu then does nothing.
    m_hMenuPages = hMenu;
    if (m_hWnd == nullptr)
        return;
    // The history buttons' lists follow the history.
    if (IsLiveWindow(&m_wndToolBar))
        m_wndToolBar.UpdateHistoryMenus(this);
    EnableCaptionButton(ZUDP_TASKSPANE_HIT_BACK, IsBackButtonEnabled());
    EnableCaptionButton(ZUDP_TASKSPANE_HIT_FORWARD, IsForwardButtonEnabled());
}

// ---------------------------------------------------------------------------
// Caption

void CZUDPTasksPane::SetCaption(LPCTSTR lpszName)
{
    // Kept even without a window, for UpdateCaption to use later.
    m_strCaption = lpszName != nullptr ? lpszName : "";
    if (m_hWnd != nullptr) {
        // WM_SETTEXT stores the text as the caption again.
        SetWindowText(m_strCaption);
        UpdateCaption();
    }
}

// True where the surrounding caption has no navigation buttons of the pane's: in a tabbed bar, or
// in a floating frame other than the task pane's own. A docked pane without tabs gets FALSE.
BOOL CZUDPTasksPane::NeedsOwnNavigation() const
{
    if (m_hWnd == nullptr)
        return FALSE;
    if (GetParentTabbedBar() != nullptr)
        return TRUE;
    CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE);
    return pFrame != nullptr && !pFrame->IsKindOf(RUNTIME_CLASS(CZUDPTaskPaneMiniFrameWnd));
}

BOOL CZUDPTasksPane::IsNavigationToolbarShown() const
{
    // With a single page there is nothing to navigate to, so the toolbar stays away even if it was
    // asked for.
    return GetPageCount() >= 2 && (m_bUseNavigationToolbar || NeedsOwnNavigation());
}

void CZUDPTasksPane::UpdateCaption()
{
    if (m_hWnd == nullptr)
        return;
    CString strText = m_strCaption;
    // A single page with no navigation of its own lends the window its name; otherwise the pane's
    // caption is shown.
    if (!(m_bUseNavigationToolbar || NeedsOwnNavigation() || GetPageCount() > 1)) {
        if (const CZUDPTasksPanePage* pPage = GetActivePagePtr())
            strText = pPage->m_strName;
    }
    // The window text is set around WM_SETTEXT's handler, which would take
    // it as the caption.
    DefWindowProc(WM_SETTEXT, 0, (LPARAM)(LPCTSTR)strText);
    SetMenuButtonText();
    // The window is neither moved nor sized; SWP_FRAMECHANGED makes the system work out the
    // non-client area again and repaint it. While the pane floats, the caption belongs to the
    // frame, so the frame gets the call.
    const UINT nFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (CZUDPMiniFrameWnd* pFrame = GetParentMiniFrame(TRUE))
        pFrame->SetWindowPos(nullptr, 0, 0, 0, 0, nFlags);
    else
        SetWindowPos(nullptr, 0, 0, 0, 0, nFlags);
}

void CZUDPTasksPane::SetMenuButtonText()
{
    if (!IsLiveWindow(&m_wndToolBar))
        return;
    const CZUDPTasksPanePage* pPage = GetActivePagePtr();
    // The pages button shows the active page's name, or nothing while there is no page.
    m_wndToolBar.SetMenuButtonText(pPage != nullptr ? (LPCTSTR)pPage->m_strName : "");
}

LRESULT CZUDPTasksPane::OnSetText(WPARAM wParam, LPARAM lParam)
{
    // A text set from outside through SetWindowText becomes the pane's caption. UpdateCaption goes
    // round this handler, or a page name it displays would replace that caption for good.
    m_strCaption = lParam != 0 ? (LPCTSTR)lParam : "";
    return CZUDPDockingControlBar::OnSetText(wParam, lParam);
}

void CZUDPTasksPane::RebuildLayout()
{
    // Without a window there is nothing to lay out, so the setters may be called before creation.
    if (m_hWnd == nullptr)
        return;
    UpdateCaption();
    AdjustLayout();
    RecalcTasksLayout(FALSE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CZUDPTasksPane::EnableNavigationToolbar(BOOL bEnable, UINT uiToolbarBitmapId, CSize sizeToolbarImage,
                                             CSize sizeToolbarButton)
{
    // The bitmap and the sizes are read when the toolbar is made; CreateNavigationToolbar leaves a
    // bar that already exists as it is.
    m_bUseNavigationToolbar = bEnable;
    m_uiToolbarBmpRes = uiToolbarBitmapId;
    m_sizeToolbarImage = sizeToolbarImage;
    m_sizeToolbarButton = sizeToolbarButton;
    RebuildLayout();
}

void CZUDPTasksPane::EnableHistoryMenuButtons(BOOL bEnable)
{
    // Decides which class of Back and Forward button CreateNavigationToolbar inserts, so it counts
    // when the bar is next made. StepsToChosenHistoryItem reads it on every click.
    m_bHistoryMenuButtons = bEnable;
}

// ---------------------------------------------------------------------------
// Caption buttons

void CZUDPTasksPane::CreateCaptionButtons()
{
    // The base class's buttons come first and the three navigation buttons follow them in the
    // array, which also sets their tooltip numbers.
    CZUDPDockingControlBar::CreateCaptionButtons();
    m_arrButtons.Add(new CZUDPCaptionButton(ZUDP_TASKSPANE_HIT_BACK, TRUE));
    m_arrButtons.Add(new CZUDPCaptionButton(ZUDP_TASKSPANE_HIT_FORWARD, TRUE));
    auto* pMenuButton = new CZUDPCaptionMenuButton(ZUDP_TASKSPANE_HIT_PAGES);
    pMenuButton->m_bOSMenu = FALSE;
    m_arrButtons.Add(pMenuButton);
}

void CZUDPTasksPane::DrawCaption(CDC* pDC, CRect rectCaption)
{
    const BOOL bHide = GetPageCount() < 2 || m_bUseNavigationToolbar;
    for (UINT nHit : {ZUDP_TASKSPANE_HIT_BACK, ZUDP_TASKSPANE_HIT_FORWARD, ZUDP_TASKSPANE_HIT_PAGES}) {
        if (CZUDPCaptionButton* pButton = FindCaptionButton(nHit)) {
            // This only hides. A button hidden for some other reason is not shown again here.
            if (bHide)
                pButton->m_bHidden = TRUE;
        }
    }
    EnableCaptionButton(ZUDP_TASKSPANE_HIT_BACK, IsBackButtonEnabled());
    EnableCaptionButton(ZUDP_TASKSPANE_HIT_FORWARD, IsForwardButtonEnabled());
    UpdateCaptionTooltipRects();
    CZUDPDockingControlBar::DrawCaption(pDC, rectCaption);
}

void CZUDPTasksPane::OnCaptionButtonClick(UINT nHit)
{
    switch (nHit) {
    case ZUDP_TASKSPANE_HIT_BACK:
        OnPressBackButton();
        break;
    case ZUDP_TASKSPANE_HIT_FORWARD:
        OnPressForwardButton();
        break;
    case ZUDP_TASKSPANE_HIT_PAGES: {
        auto* pMenuButton = DYNAMIC_DOWNCAST(CZUDPCaptionMenuButton, FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES));
        if (pMenuButton != nullptr) {
            const HWND hWnd = m_hWnd;
            // While this is set, hover tracking and state resets are skipped, so the button keeps
            // its pressed look as long as its menu is open.
            m_bMenuBtnPressed = TRUE;
            ShowPagesMenu(pMenuButton, this);
            if (IsLiveWindowOf(hWnd, this))  // the menu's loop may have destroyed the pane
                m_bMenuBtnPressed = FALSE;
        }
        break;
    }
    default:
        CZUDPDockingControlBar::OnCaptionButtonClick(nHit);
        break;
    }
}

// Shared by the docked caption and the floating frame: each passes its own menu button and itself
// as the menu's owner. It returns when the menu has closed, by which time the pane may be gone, so
// callers check their own window again.
void CZUDPTasksPane::ShowPagesMenu(CZUDPCaptionMenuButton* pMenuButton, CWnd* pWndOwner)
{
    if (pMenuButton == nullptr || m_hMenuPages == nullptr)
        return;
    // The menu runs a loop of its own, in which the program may remove or
    // add pages: the pane's own pages menu is then made anew (the old one
    // destroyed) and the pages move.  The menu shown is a copy of its own,
    // and each of its items names its page by the page's id.
    HMENU hMenu = BuildPagesMenu();
    if (hMenu == nullptr)
        return;
    std::vector<UINT> arrListed;
    // Taken together with the menu and in the same order, so a chosen place can still be turned
    // into a page after the pages have changed.
    GetPageIds(arrListed);
    const int nPreviousChoice = g_lastChosenMenuItem;
    // Cleared first, so that a value of 0 or more after the menu means a choice made in this menu.
    // If nothing was chosen, the earlier value is put back below for whoever still needs it.
    g_lastChosenMenuItem = -1;
    // The pane (with its caption button) or the button alone may go in the
    // menu's loop: both are re-checked after it.
    const HWND hWnd = m_hWnd;
    // A weak reference does not keep the button's token alive, so after the menu it tells whether
    // the button has gone.
    const std::weak_ptr<const bool> buttonAlive = pMenuButton->IsAliveToken();
    pMenuButton->ShowMenu(hMenu, pWndOwner != nullptr ? pWndOwner : this);
    ::DestroyMenu(hMenu);
    const int nChosen = g_lastChosenMenuItem;
    if (nChosen < 0)
        g_lastChosenMenuItem = nPreviousChoice;
    const std::shared_ptr<const bool> pAlive = buttonAlive.lock();
    // The pane is tested before the button is touched, and pMenuButton may be read only once both
    // tests have passed.
    if (!IsLiveWindowOf(hWnd, this) || pAlive == nullptr || !*pAlive)
        return;
    if (pMenuButton->m_nMenuResult != 0)
        ActivateListedPage(arrListed, nChosen);
}

void CZUDPTasksPane::TrackCaptionButtonHover(CPoint ptScreen)
{
    // The open menu's button must not lose its look because the mouse moves over the caption.
    if (m_bMenuBtnPressed)
        return;
    CZUDPDockingControlBar::TrackCaptionButtonHover(ptScreen);
}

void CZUDPTasksPane::ResetCaptionButtonStates()
{
    if (m_bMenuBtnPressed)
        return;
    CZUDPDockingControlBar::ResetCaptionButtonStates();
}

BOOL CZUDPTasksPane::OnNeedCaptionTipText(UINT, NMHDR* pNMH, LRESULT* pResult)
{
    *pResult = 0;
    CToolTipCtrl* pTip = GetCaptionToolTip();
    // Tips from another tooltip window are left to other handlers.
    if (pTip == nullptr || pNMH->hwndFrom != pTip->GetSafeHwnd())
        return FALSE;
    const INT_PTR nTool = (INT_PTR)pNMH->idFrom;
    // Tool ids count the caption buttons from 1, so with five buttons the ids 1 to 5 are accepted
    // and id 1 is button 0.
    if (nTool < 1 || nTool > GetCaptionButtonCount())
        return FALSE;
    UINT nString = 0;
    LPCTSTR lpszFallback = "";
    switch (GetCaptionButton(nTool - 1)->GetHitCode()) {
    case ZUDP_TASKSPANE_HIT_BACK:
        // The string resource has the same number as the button's command.
        nString = ZUDP_TASKSPANE_BACK;
        lpszFallback = "Back";
        break;
    case ZUDP_TASKSPANE_HIT_FORWARD:
        nString = ZUDP_TASKSPANE_FORWARD;
        lpszFallback = "Forward";
        break;
    case ZUDP_TASKSPANE_HIT_PAGES:
        nString = ZUDP_TASKSPANE_PAGE;
        lpszFallback = "Other Task Panes";
        break;
    default:
        return FALSE;
    }
    // One buffer for every pane.
    static CString* s_pTip = new CString;
    *s_pTip = LoadTasksPaneString(nString, lpszFallback);
    // The tooltip reads the text after this returns, so it must not point to a local string. The
    // next tip asked for in any pane overwrites it.
    reinterpret_cast<NMTTDISPINFOA*>(pNMH)->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(*s_pTip));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Navigation toolbar

BOOL CZUDPTasksPane::CreateNavigationToolbar()
{
    // A bar that is still alive is kept with its buttons, so calling this again is harmless to its
    // state.
    if (IsLiveWindow(&m_wndToolBar))
        return TRUE;
    if (!m_wndToolBar.CreateBarEx(this, TBSTYLE_FLAT, 0x50402838, CRect(1, 1, 1, 1), 1))
        return FALSE;
    m_wndToolBar.ReplaceBarStyle(m_wndToolBar.GetBarStyle() & ~0x00400000u);
    m_wndToolBar.SetOwner(this);
    // Its commands and their states are the pane's own (the frame has no
    // handler for them and would grey the buttons).
    m_wndToolBar.m_bRouteCommandsViaFrame = FALSE;

    // 16 x 16 images on a screen of 16 bits or more without high contrast,
    // else 12 x 12; buttons 4 pixels larger, scaled with the screen.
    const BOOL bLarge = g_uiEnvironment.m_highColorImages && g_uiEnvironment.m_bitsPerPixel >= 16 &&
                        !g_uiEnvironment.IsContrastColorScheme();
    CSize sizeImage = bLarge ? CSize(16, 16) : CSize(12, 12);
    CSize sizeButton = sizeImage + CSize(4, 4);
    if (g_uiEnvironment.m_dpiScaling) {
        const double dScale = g_uiEnvironment.GetDpiScale();
        // Adding 0.5 rounds to the nearest pixel: at a scale of 1.25 a 20-pixel button becomes 25.
        // The images keep their size.
        sizeButton = CSize(int(sizeButton.cx * dScale + 0.5), int(sizeButton.cy * dScale + 0.5));
    }
    UINT uiBitmap = bLarge ? 17052 : 17019;
    // A bitmap given by the program replaces the choice above, and its sizes are taken as given,
    // without scaling. With no button size, 24 x 24 images get 28 x 28 buttons.
    if (m_uiToolbarBmpRes != 0) {
        uiBitmap = m_uiToolbarBmpRes;
        sizeImage = m_sizeToolbarImage;
        sizeButton = m_sizeToolbarButton != CSize(0, 0) ? m_sizeToolbarButton : sizeImage + CSize(4, 4);
    }
    m_wndToolBar.LoadNavigationImages(uiBitmap, sizeImage, sizeButton);

    // The bar object outlives its window, and its buttons with it: a pane
    // made again starts its bar without the buttons of the last one.
    m_wndToolBar.DeleteAllButtons();
    const CString strBack = LoadTasksPaneString(ZUDP_TASKSPANE_BACK, "Back");
    const CString strForward = LoadTasksPaneString(ZUDP_TASKSPANE_FORWARD, "Forward");
    const CString strHome = LoadTasksPaneString(ZUDP_TASKSPANE_HOME, "Home");
    const CString strClose = LoadTasksPaneString(ZUDP_TASKSPANE_CLOSE, "Close");
    if (m_bHistoryMenuButtons) {
        // The second argument is the image's index: the bitmap has to hold Back, Forward, Home and
        // Close in this order, 0 to 3, a program's own bitmap included.
        m_wndToolBar.InsertButton(new CZUDPTasksPaneHistoryButton(ZUDP_TASKSPANE_BACK, 0, strBack));
        m_wndToolBar.InsertButton(new CZUDPTasksPaneHistoryButton(ZUDP_TASKSPANE_FORWARD, 1, strForward));
    } else {
        m_wndToolBar.InsertButton(new CZUDPTasksPaneNavigateButton(ZUDP_TASKSPANE_BACK, 0, strBack));
        m_wndToolBar.InsertButton(new CZUDPTasksPaneNavigateButton(ZUDP_TASKSPANE_FORWARD, 1, strForward));
    }
    m_wndToolBar.InsertButton(new CZUDPTasksPaneNavigateButton(ZUDP_TASKSPANE_HOME, 2, strHome));
    m_wndToolBar.InsertSeparator();
    auto* pMenuButton = new CZUDPTasksPaneMenuButton(m_hMenuPages);
    pMenuButton->text = LoadTasksPaneString(ZUDP_TASKSPANE_CAPTION_STRING, "Tasks Pane");
    pMenuButton->showText = TRUE;
    pMenuButton->showImage = FALSE;
    m_wndToolBar.InsertButton(pMenuButton);
    m_wndToolBar.InsertButton(new CZUDPTasksPaneNavigateButton(ZUDP_TASKSPANE_CLOSE, 3, strClose));
    // The drop-down buttons report to the pane and know it: their menus'
    // lines are the pane's commands too.
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
        if (CZUDPToolbarButton* pButton = m_wndToolBar.GetButtonAt(i)) {
            pButton->OnParentChanged(this);
            if (auto* pMenuButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, pButton))
                pMenuButton->commandTarget = this;
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Commands

CWnd* CZUDPTasksPane::OwnerForCommands() const
{
    // The parent stands in when no owner is set; callers still check the result, as it may be null
    // or already destroyed.
    CWnd* pOwner = GetOwner();
    return pOwner != nullptr ? pOwner : GetParent();
}

void CZUDPTasksPane::OnClickTask(int nGroupNumber, int nTaskNumber, UINT uiCommandID, DWORD_PTR dwUserData)
{
    (void)nGroupNumber;
    (void)nTaskNumber;
    (void)dwUserData;
    // Command 0 marks labels, separators and window tasks, which have nothing to send.
    if (uiCommandID == 0)
        return;
    CWnd* pOwner = OwnerForCommands();
    // Posted, not sent, so the command runs after the mouse handling has finished; its handler may
    // then remove the very task that was clicked.
    if (IsLiveWindow(pOwner))
        pOwner->PostMessage(WM_COMMAND, uiCommandID);
}

void CZUDPTasksPane::ShowCommandMessageString(UINT uiCmdId)
{
    CWnd* pOwner = OwnerForCommands();
    if (!IsLiveWindow(pOwner))
        return;
    // An id of -1 means that no task is pointed at and brings the idle prompt back.
    pOwner->SendMessage(WM_SETMESSAGESTRING, uiCmdId == (UINT)-1 ? kTasksPaneIdlePrompt : (WPARAM)uiCmdId);
}

void CZUDPTasksPane::OnBack() { OnPressBackButton(); }
void CZUDPTasksPane::OnForward() { OnPressForwardButton(); }
void CZUDPTasksPane::OnHome() { OnPressHomeButton(); }
void CZUDPTasksPane::OnClose() { OnPressCloseButton(); }

void CZUDPTasksPane::OnOther()
{
    // From the navigation toolbar's pages menu: the page its item named,
    // noted on the button as it was chosen (the command arrives after the
    // menu closed, and the program may have removed pages meanwhile).
    if (IsLiveWindow(&m_wndToolBar)) {
        for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
            auto* pButton = DYNAMIC_DOWNCAST(CZUDPTasksPaneMenuButton, m_wndToolBar.GetButtonAt(i));
            // A negative item means that this button's menu made no choice, and the search goes
            // on.
            if (pButton == nullptr || pButton->m_nChosenItem < 0)
                continue;
            const std::vector<UINT> arrListed = pButton->m_arrListedPages;
            ActivateListedPage(arrListed, pButton->TakeChosenItem());
            return;
        }
    }
    // No toolbar button holds a choice, so the place last chosen in a menu is used directly as a
    // page index, provided such a page exists.
    const int nChosen = g_lastChosenMenuItem;
    if (nChosen >= 0 && nChosen < GetPageCount())
        SetActivePage(nChosen);
}

void CZUDPTasksPane::OnUpdateBack(CCmdUI* pCmdUI) { pCmdUI->Enable(IsBackButtonEnabled()); }
void CZUDPTasksPane::OnUpdateForward(CCmdUI* pCmdUI) { pCmdUI->Enable(IsForwardButtonEnabled()); }

void CZUDPTasksPane::OnUpdateClose(CCmdUI* pCmdUI)
{
    // Only a pane owned by another task pane takes its close state from it.
    if (auto* pOwnerPane = DYNAMIC_DOWNCAST(CZUDPTasksPane, GetOwner()))
        pCmdUI->Enable(pOwnerPane->CanClose());
}

void CZUDPTasksPane::OnOK() { OnEnterKey(); }
void CZUDPTasksPane::OnCancel() { OnEscapeKey(); }

namespace {

// The pane's direct child that holds the focus, or null.
HWND DirectChildWithFocus(HWND hWndPane)
{
    // Climbs from the focused window to the one whose parent is the pane: with the focus in the
    // edit field of a combo box, the combo box is returned. A focus outside the pane's children
    // climbs to the top and ends in null.
    HWND hWnd = ::GetFocus();
    while (hWnd != nullptr && ::GetParent(hWnd) != hWndPane)
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

} // namespace

// Enter arrives as the IDOK command. It is handed on to the child that holds the focus, which may
// be a dialog with a default button of its own; a toolbox ignores it.
void CZUDPTasksPane::OnEnterKey()
{
    if (IsToolBox())
        return;
    if (HWND hWndChild = DirectChildWithFocus(m_hWnd)) {
        // Passing on the message's own parameters keeps the notification code and control handle
        // for the child.
        const MSG* pMsg = GetCurrentMessage();
        ::SendMessageA(hWndChild, WM_COMMAND, pMsg != nullptr ? pMsg->wParam : IDOK,
                       pMsg != nullptr ? pMsg->lParam : 0);
    }
}

void CZUDPTasksPane::OnEscapeKey()
{
    if (!IsToolBox()) {
        if (HWND hWndChild = DirectChildWithFocus(m_hWnd)) {
            const MSG* pMsg = GetCurrentMessage();
            ::SendMessageA(hWndChild, WM_COMMAND, pMsg != nullptr ? pMsg->wParam : IDCANCEL,
                           pMsg != nullptr ? pMsg->lParam : 0);
        }
    }
    // After Escape the keyboard goes back to the application, also from a toolbox: to the active
    // in-place frame if there is one, otherwise to the pane's top-level window.
    CWnd* pFocus = g_activeInPlaceFrame != nullptr ? static_cast<CWnd*>(g_activeInPlaceFrame) : GetTopLevelParent();
    if (IsLiveWindow(pFocus))
        pFocus->SetFocus();
}

BOOL CZUDPTasksPane::GetRecentFileTitle(const CStringArray& arrFiles, int nIndex, CString& strTitle) const
{
    if (nIndex < 0 || nIndex >= int(arrFiles.GetSize()) || arrFiles[nIndex].IsEmpty())
        return FALSE;
    char szTitle[512] = {};
    // GetFileTitle returns 0 on success. A positive result means that the title does not fit the
    // buffer of 512, a negative one that the name is not valid; both give FALSE and leave strTitle
    // untouched.
    if (::GetFileTitleA(arrFiles[nIndex], szTitle, sizeof(szTitle)) != 0)
        return FALSE;
    strTitle = szTitle;
    return TRUE;
}

void CZUDPTasksPane::GetWindowTaskMargins(CSize& sizeMargins) const
{
    // One pixel round a task's window, or none in a toolbox.
    const int n = IsToolBox() ? 0 : 1;
    sizeMargins = CSize(n, n);
}

void CZUDPTasksPane::NotifyAccessibilityFocus(int nGroupNumber, int nTaskNumber)
{
    if (!g_uiEnvironment.m_accessibility || m_hWnd == nullptr)
        return;
    // The indexes only decide whether the event is sent; the event itself names the pane as a
    // whole, as child 0.
    if (GetTask(nGroupNumber, nTaskNumber) == nullptr)
        return;
    g_uiEnvironment.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, 0);
}

CZUDPMiniFrameWnd* CZUDPTasksPane::CreateFloatingFrame(CRect rect)
{
    // Chosen before the base class is called, and anew each time the pane floats, so a changed
    // style takes effect with the next frame.
    m_pFloatingFrameClass = (GetStyle() & 0x40) != 0 ? RUNTIME_CLASS(CZUDPMultiMiniFrameWnd)
                                                      : RUNTIME_CLASS(CZUDPTaskPaneMiniFrameWnd);
    return CZUDPDockingControlBar::CreateFloatingFrame(rect);
}
