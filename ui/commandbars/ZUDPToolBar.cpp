// The toolbar's model: the library-wide toolbar state, creation and
// destruction, the button list with its rules, the overflow button, the
// sibling pair and the common-control compatibility messages.
#include "ui/commandbars/ZUDPToolBar.h"

#include <climits>
#include <cstring>
#include <map>

#include "framework/Archive.h"
#include "framework/win/Controls.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/commandbars.h"
#include "res/ui/docking.h"
#include "ui/commandbars/CmdUsageCount.h"
#include "ui/commandbars/ZUDPCustomizeButton.h"
#include "ui/commandbars/ZUDPCustomizeMenuButton.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/docking/ZUDPDockBar.h"
#include "ui/docking/ZUDPDockBarRow.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPMiniFrameWnd.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolTipProvider.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPUserToolsManager.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

// Creates and destroys toolbar windows and edits the ordered list of buttons a bar owns. CreateBar
// goes through CreateBarEx, and the new window's OnCreate enters the bar in g_toolbarList;
// OnDestroy and the destructor both take it out again. Insertions into m_Buttons go through
// InsertButton, which keeps the overflow button at the tail, and SetOverflowButton relies on that
// place when it removes the button. The hot, pressed, selected and highlighted buttons are kept as
// list positions, not pointers, so a removal has to shift them. Lookups by index go through
// GetButtonAt, which turns a bad index into null.
IMPLEMENT_DYNCREATE(CZUDPBaseToolBar, CZUDPControlBar)
IMPLEMENT_SERIAL(CZUDPToolBar, CZUDPBaseToolBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CZUDPToolBar, CZUDPBaseToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_SETTINGCHANGE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_DISPLAYCHANGE, &CZUDPToolBar::OnDisplayChange)
    ON_WM_CTLCOLOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_CANCELMODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_HELPHITTEST, &CZUDPToolBar::OnHelpHitTest)
    ON_MESSAGE(TB_BUTTONCOUNT, &CZUDPToolBar::OnButtonCount)
    ON_MESSAGE(TB_GETBUTTON, &CZUDPToolBar::OnGetButton)
    ON_MESSAGE(TB_GETITEMRECT, &CZUDPToolBar::OnGetItemRect)
    ON_MESSAGE(TB_GETBUTTONTEXTA, &CZUDPToolBar::OnGetButtonText)
    ON_REGISTERED_MESSAGE(ZUDM_ONSETCONTROLAERO, &CZUDPToolBar::OnSetControlAero)
    ON_REGISTERED_MESSAGE(ZUDM_UPDATETOOLTIPS, &CZUDPToolBar::OnUpdateToolTips)
    ON_REGISTERED_MESSAGE(ZUDTOOLBAR_RESETRPROMPT, &CZUDPToolBar::OnResetPrompt)
    ON_WM_SETCURSOR()
    ON_WM_SHOWWINDOW()
    ON_COMMAND(ID_ZUDP_BUTTON_RESET, &CZUDPToolBar::OnResetButton)
    ON_COMMAND(ID_ZUDP_BUTTON_COPY_IMAGE, &CZUDPToolBar::OnCopyButtonImage)
    ON_COMMAND(ID_ZUDP_BUTTON_DELETE, &CZUDPToolBar::OnDeleteButton)
    ON_COMMAND(ID_ZUDP_BUTTON_APPEARANCE, &CZUDPToolBar::OnButtonAppearance)
    ON_COMMAND(ID_ZUDP_BUTTON_IMAGE, &CZUDPToolBar::OnButtonImageOnly)
    ON_COMMAND(ID_ZUDP_BUTTON_TEXT, &CZUDPToolBar::OnButtonTextOnly)
    ON_COMMAND(ID_ZUDP_BUTTON_IMAGE_TEXT, &CZUDPToolBar::OnButtonImageAndText)
    ON_COMMAND(ID_ZUDP_BUTTON_START_GROUP, &CZUDPToolBar::OnStartGroup)
    ON_COMMAND(ID_ZUDP_BUTTON_NEW_MENU, &CZUDPToolBar::OnInsertMenuButton)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CZUDPToolBar::OnNeedTipText)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// Library-wide state

CZUDPToolBar* g_customizeSelectedBar = nullptr;
CMap<UINT, UINT, int, int> g_defaultCommandImages;
// While this list is empty, IsRarelyUsedCommand answers FALSE for every command, so nothing counts
// as rare until a core command has been added.
CList<UINT, UINT> g_coreCommands;

BOOL g_customizeMode = FALSE;
BOOL g_quickCustomize = FALSE;
BOOL g_registerCommandImages = TRUE;
BOOL g_largeIcons = FALSE;
BOOL g_showTooltips = TRUE;
BOOL g_showShortcutKeys = TRUE;
BOOL g_showAllMenusAfterDelay = TRUE;
BOOL g_toolbarComboKeysFlag = TRUE;
// May hold 999 instead of an animation kind; ResolvedMenuAnimation turns that into a concrete
// value.
int g_menuAnimation = 0;
BOOL g_noImageScaling = FALSE;
BOOL g_generateColdImages = FALSE;
int g_coldImageGrayPercent = 50;
CZUDPToolBarImages* g_sharedUserImages = nullptr;

// The defaults leave 7 pixels around the image in both directions: 23 - 16 across and 22 - 15
// down.
CSize CZUDPToolBar::s_sizeButton(23, 22);
CSize CZUDPToolBar::s_sizeImage(16, 15);
CSize CZUDPToolBar::s_sizeMenuButton(-1, -1);
CSize CZUDPToolBar::s_sizeMenuImage(-1, -1);
CSize CZUDPToolBar::s_sizeLargeButton(23, 22);
CSize CZUDPToolBar::s_sizeLargeImage(16, 15);
// The value -1 (0xFFFFFFFF) means that no custom colour is set. It cannot clash with a colour made
// by RGB, whose top byte is zero.
COLORREF CZUDPToolBar::s_clrCustomText = (COLORREF)-1;

namespace {

// The cursors a toolbar shows: resizing a button and moving the bar.
HCURSOR s_cursorResizeHorz = nullptr;
HCURSOR s_cursorResizeVert = nullptr;
HCURSOR s_cursorMove = nullptr;

// Takes out the first entry that matches and does nothing when there is none. One removal is
// enough because OnCreate refuses to add a bar twice, and the second call for a bar (OnDestroy,
// then the destructor) finds nothing to do.
void Unlink(CObList& list, const CObject* pObject)
{
    POSITION pos = list.Find(const_cast<CObject*>(pObject));
    if (pos != nullptr)
        list.RemoveAt(pos);
}

// A new object of the button's class with the button copied into it.
CZUDPToolbarButton* CopyOfButton(const CZUDPToolbarButton& button)
{
    // The copy is made through the run-time class, so a derived button stays its own kind instead
    // of being cut down to the base. The class must support dynamic creation; otherwise
    // CreateObject gives null and so does this function.
    CZUDPToolbarButton* pCopy = DYNAMIC_DOWNCAST(CZUDPToolbarButton, button.GetRuntimeClass()->CreateObject());
    if (pCopy == nullptr)
        return nullptr;
    pCopy->CopyFrom(button);
    return pCopy;
}

} // namespace

CObList& CZUDPToolBar::GetToolbarList() { return g_toolbarList; }

BOOL IsReservedCommand(UINT uiCmd)
{
    // Both ends of each range are included: 0xF1EF is reserved and 0xF1F0 is not, while everything
    // from 0xFF00 up is, (UINT)-1 among them.
    if ((uiCmd >= 0xE110 && uiCmd <= 0xE11F) || (uiCmd >= 0xE210 && uiCmd <= 0xE21F) ||
        (uiCmd >= 0xF000 && uiCmd <= 0xF1EF) || uiCmd >= 0xFF00)
        return TRUE;
    return g_userToolsManager != nullptr && g_userToolsManager->IsToolsPlaceholder(uiCmd);
}

BOOL IsCoreCommand(UINT uiCmd) { return g_coreCommands.Find(uiCmd) != nullptr; }

// Decides by exclusion: a command is rare only when nothing exempts it and the usage statistics do
// not list it as often used. During customization nothing is rare.
BOOL IsRarelyUsedCommand(UINT uiCmd)
{
    if (g_customizeMode || uiCmd == 0 || uiCmd == (UINT)-1 || IsReservedCommand(uiCmd) || g_coreCommands.IsEmpty())
        return FALSE;
    // These three ids are exempt even when they were not added to the core commands.
    if (uiCmd == 17020 || uiCmd == 17021 || uiCmd == 17024 || IsCoreCommand(uiCmd))
        return FALSE;
    return !g_commandUsage.IsOftenUsed(uiCmd);
}

int ResolvedMenuAnimation()
{
    // Any setting other than 999 is passed through unchanged. With 999, the environment's
    // animation flag off gives 0, on without fade gives 2, and on with fade gives 3.
    if (g_menuAnimation != 999)
        return g_menuAnimation;
    if (g_uiEnvironment.m_menuAnimation)
        return g_uiEnvironment.m_menuFade ? 3 : 2;
    return 0;
}

// ---------------------------------------------------------------------------
// The base toolbar

// A toolbar that a row stretched shows its buttons again in full.
void CZUDPBaseToolBar::RedrawOnResize(int nDelta)
{
    (void)nDelta;
    if (m_hWnd == nullptr)
        return;
    CRect rectClient;
    GetClientRect(&rectClient);
    // Only the widths are compared, so a bar that changed in height alone is not redrawn here.
    // RDW_UPDATENOW paints before the call returns.
    if (rectClient.Width() != m_rectVirtual.Width())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------
// Creation and destruction

CZUDPToolBar::CZUDPToolBar() : m_Impl(this)
{
    m_cyTopBorder = 1;
    m_cyBottomBorder = 1;
}

CZUDPToolBar::~CZUDPToolBar()
{
    // A toolbar deleted while its window lives is destroyed after its own
    // handlers are gone: nothing library-wide may keep it.
    Unlink(g_toolbarList, this);
    if (g_customizeSelectedBar == this)
        g_customizeSelectedBar = nullptr;
    if (g_customizeButtonToolbar == this)
        g_customizeButtonToolbar = nullptr;
    // CObList frees its nodes but not the objects they point to, so the stored original and reset
    // buttons have to be deleted one by one.
    while (!m_OrigButtons.IsEmpty())
        delete m_OrigButtons.RemoveHead();
    while (!m_OrigResetButtons.IsEmpty())
        delete m_OrigResetButtons.RemoveHead();
    // In a destructor the call reaches this class's own version, even when a derived bar overrides
    // DeleteAllButtons.
    DeleteAllButtons();
}

BOOL CZUDPToolBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBarEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(1, 1, 1, 1), nID);
}

BOOL CZUDPToolBar::CreateBarEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    dwStyle |= CBRS_GRIPPER;
    // Only the left and top borders are raised to 1; right and bottom are taken as given.
    if (rcBorders.left < 1)
        rcBorders.left = 1;
    if (rcBorders.top < 1)
        rcBorders.top = 1;
    SetBorders(rcBorders);
    // The style argument carries two sets of flags. The control-bar flags are split off here for
    // the pane, and the window style is put together separately below.
    DWORD dwBarStyle = dwStyle & (CBRS_ALL | CBRS_GRIPPER);
    if (nID == AFX_IDW_TOOLBAR)
        dwBarStyle |= CBRS_HIDE_INPLACE;
    ReplaceBarStyle(dwBarStyle);

    static const INITCOMMONCONTROLSEX s_controls = {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&s_controls);
    const CString strClass = g_uiEnvironment.RegisterWindowClass("ZUDPToolBar");
    // The mask keeps the upper word except bit 0x00400000. That bit carries CBRS_GRIPPER, added
    // above, and as a window style it would mean WS_DLGFRAME and give the bar a dialog frame. The
    // low word comes from dwCtrlStyle alone.
    DWORD dwWindowStyle = (dwStyle & 0xFFBF0000) | dwCtrlStyle;
    dwWindowStyle &= ~DWORD(0x2);
    dwWindowStyle |= CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    // The window starts with an empty rectangle, so it has no usable size until it is laid out.
    if (!CreatePane(strClass, dwWindowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    return m_hWnd != nullptr;
}

int CZUDPToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    (void)lpCreateStruct;
    // Default passes the message on to the window procedure below; an answer of -1 stops the
    // creation before anything has been registered.
    if (Default() == -1)
        return -1;
    // The cursors are loaded once and shared by all toolbars. s_cursorMove is assigned last and so
    // stands for all three in this test; a cursor added after it would still be covered, but one
    // loaded elsewhere would not.
    if (s_cursorMove == nullptr) {
        s_cursorResizeHorz = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_ZUDP_SPLIT_HORZ));
        s_cursorResizeVert = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_ZUDP_SPLIT_VERT));
        s_cursorMove = ::LoadCursorA(nullptr, IDC_SIZEALL);
    }
    CFrameWnd* pTopFrame = GetTopLevelFrameOrInPlace(this);
    // Mirroring is a setting of the image class, not of this bar. It is switched on here for a
    // right-to-left frame and not switched off for a left-to-right one.
    if (pTopFrame != nullptr && (pTopFrame->GetExStyle() & WS_EX_LAYOUTRTL))
        CZUDPToolBarImages::SetMirrorImages(TRUE);
    // Registering a drop target needs OLE initialized on the thread. Without it the bar still
    // works but accepts no dropped buttons.
    if (!m_bNoDropTarget && AfxOleIsInitialized()) {
        m_DropTarget.m_pOwner = this;
        m_DropTarget.Register(this);
    }
    m_penDrag.CreatePen(PS_SOLID, 1, g_uiEnvironment.m_colorButtonText);
    // The virtual call reaches the derived bar's answer, since the C++ object is fully constructed
    // by the time its window is created.
    if (CreatesToolTipOnCreate())
        CZUDPToolTipProvider::CreateToolTipCtrl(m_pToolTip, this, TIPKIND_TOOLBAR);
    OnVisualManagerChanged();
    // The test keeps one entry per bar, which Unlink depends on, as it removes only one.
    if (g_toolbarList.Find(this) == nullptr)
        g_toolbarList.AddTail(this);
    return 0;
}

// Undoes OnCreate. The drop target is revoked first, while the window handle it was registered
// with still exists.
void CZUDPToolBar::OnDestroy()
{
    m_DropTarget.Revoke();
    // The pen must be released here, because CreatePen needs an empty object if the window is
    // created again for the same C++ object.
    m_penDrag.DeleteObject();
    CZUDPToolTipProvider::DestroyToolTipCtrl(m_pToolTip);
    m_nTooltipsCount = 0;
    CZUDPBaseToolBar::OnDestroy();
    if (g_customizeSelectedBar == this)
        g_customizeSelectedBar = nullptr;
    // Open "Add or Remove Buttons" rows must not reach a destroyed bar.
    if (g_customizeButtonToolbar == this)
        g_customizeButtonToolbar = nullptr;
    Unlink(g_toolbarList, this);
}

void CZUDPToolBar::SetDockableSides(DWORD dwAlignments)
{
    CZUDPBaseToolBar::SetDockableSides(dwAlignments);
    SetControlBarStyle(ZUDP_CBRS_FLOAT);
}

void CZUDPToolBar::LeaveDockBar(CWnd* pNewParent, BOOL bFlag)
{
    CZUDPBaseToolBar::LeaveDockBar(pNewParent, bFlag);
    // Floating is worked out from the new parent alone: a mini frame means floating, while any
    // other parent, or none, means not floating. IsFloating just returns this flag.
    m_bFloating = pNewParent != nullptr && pNewParent->IsKindOf(RUNTIME_CLASS(CZUDPMiniFrameWnd));
}

// ---------------------------------------------------------------------------
// The button list

CZUDPToolbarButton* CZUDPToolBar::GetButtonAt(int iIndex) const
{
    // A negative index is caught here and FindIndex gives null past the end, so callers can pass
    // the -1 of a failed search straight in and test only the result.
    POSITION pos = iIndex >= 0 ? m_Buttons.FindIndex(iIndex) : nullptr;
    return pos != nullptr ? static_cast<CZUDPToolbarButton*>(m_Buttons.GetAt(pos)) : nullptr;
}

std::vector<HWND> ListedToolbarWindows()
{
    std::vector<HWND> windows;
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, g_toolbarList.GetNext(pos));
        if (IsMappedWindow(pBar))
            windows.push_back(pBar->GetSafeHwnd());
    }
    return windows;
}

CZUDPToolBar* ListedToolbarOf(HWND hWnd)
{
    // FromHandlePermanent makes no temporary object, so a window without a C++ object gives null.
    // If the handle now belongs to some other window, the cast or the list test turns it away.
    CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, CWnd::FromHandlePermanent(hWnd));
    return pBar != nullptr && g_toolbarList.Find(pBar) != nullptr ? pBar : nullptr;
}

int CZUDPToolBar::IndexOfButton(const CZUDPToolbarButton* pButton) const
{
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; ++i) {
        if (m_Buttons.GetNext(pos) == pButton)
            return i;
    }
    return -1;
}

int CZUDPToolBar::FindCommandIndex(UINT uiCmd, int iIndexFirst) const
{
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; ++i) {
        const CZUDPToolbarButton* pButton = static_cast<const CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        // A command may appear several times on a bar. To visit each one, search again from the
        // last answer plus 1.
        if (i >= iIndexFirst && pButton->commandId == uiCmd)
            return i;
    }
    return -1;
}

UINT CZUDPToolBar::GetCommandAt(int iIndex) const
{
    const CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    // The answer 0 is ambiguous: there is no such button, or the button has command 0.
    return pButton != nullptr ? pButton->commandId : 0;
}

UINT CZUDPToolBar::GetButtonStyleAt(int iIndex) const
{
    const CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    return pButton != nullptr ? pButton->style : 0;
}

CString CZUDPToolBar::GetButtonTextAt(int iIndex) const
{
    const CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    return pButton != nullptr ? pButton->text : CString();
}

BOOL CZUDPToolBar::SetButtonTextAt(int iIndex, LPCTSTR lpszText)
{
    CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    if (pButton == nullptr)
        return FALSE;
    pButton->text = lpszText != nullptr ? lpszText : "";
    return TRUE;
}

void CZUDPToolBar::SetButtonDisplay(int iIndex, LPCTSTR lpszText, BOOL bShowText, BOOL bShowImage)
{
    CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    if (pButton == nullptr)
        return;
    // With no text given, the command's own string is loaded; if it has none, the button keeps its
    // old text. When bShowText is FALSE, lpszText is ignored and the stored text is left alone.
    if (bShowText) {
        if (lpszText != nullptr)
            pButton->text = lpszText;
        else
            UpdateButtonText(pButton);
    }
    pButton->showText = bShowText;
    pButton->showImage = bShowImage;
}

CZUDPToolbarMenuButton* CZUDPToolBar::FindOpenMenuButton(int* piIndex) const
{
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; ++i) {
        CZUDPToolbarMenuButton* pMenuButton = DYNAMIC_DOWNCAST(CZUDPToolbarMenuButton, m_Buttons.GetNext(pos));
        if (pMenuButton != nullptr && pMenuButton->IsDroppedDown()) {
            if (piIndex != nullptr)
                *piIndex = i;
            return pMenuButton;
        }
    }
    // The position is written on failure too, so the caller's variable holds a defined value
    // either way.
    if (piIndex != nullptr)
        *piIndex = -1;
    return nullptr;
}

int CZUDPToolBar::InsertButton(CZUDPToolbarButton* pButton, int iInsertAt)
{
    // On every refusal nothing has been changed and the caller still owns the button. From a
    // successful return on, the bar owns it.
    if (pButton == nullptr || g_blockedCommands.Find(pButton->commandId) != nullptr)
        return -1;
    const int nCount = GetCount();
    if (iInsertAt < -1 || iInsertAt > nCount)
        return -1;
    // With four entries of which the last is the overflow button, both -1 and 4 put the new button
    // before the tail and answer 3. Without an overflow button the same calls append it and answer
    // 4.
    if (iInsertAt == -1 || iInsertAt == nCount) {
        // The overflow button stays last.
        if (m_pCustomizeBtn != nullptr && nCount > 0) {
            m_Buttons.InsertBefore(m_Buttons.GetTailPosition(), pButton);
            iInsertAt = nCount - 1;
        } else {
            m_Buttons.AddTail(pButton);
            iInsertAt = nCount;
        }
    } else {
        // No special case is needed here: the highest index that reaches this branch is the
        // tail's, and inserting before the tail also leaves the overflow button last.
        m_Buttons.InsertBefore(m_Buttons.FindIndex(iInsertAt), pButton);
    }
    pButton->OnParentChanged(this);
    return iInsertAt;
}

int CZUDPToolBar::InsertButtonCopy(const CZUDPToolbarButton& button, int iInsertAt)
{
    CZUDPToolbarButton* pCopy = CopyOfButton(button);
    if (pCopy == nullptr)
        return -1;
    const int iIndex = InsertButton(pCopy, iInsertAt);
    // InsertButton leaves a refused button with its caller, which here is this method, so the copy
    // has to be freed.
    if (iIndex < 0)
        delete pCopy;
    return iIndex;
}

int CZUDPToolBar::InsertSeparator(int iInsertAt)
{
    // Together the two tests keep a separator from being inserted as the first entry. A separator
    // next to another one is not refused.
    if (m_Buttons.IsEmpty() || iInsertAt == 0)
        return -1;
    CZUDPToolbarButton* pSeparator = new CZUDPToolbarButton;
    pSeparator->style = TBBS_SEPARATOR;
    const int iIndex = InsertButton(pSeparator, iInsertAt);
    if (iIndex < 0)
        delete pSeparator;
    return iIndex;
}

// Takes the same positions as InsertButton but works on the reset list: no overflow button to step
// around, no blocked-command test and no OnParentChanged, because these copies are not on the bar.
int CZUDPToolBar::InsertResetButton(const CZUDPToolbarButton& button, int iInsertAt)
{
    const int nCount = int(m_OrigResetButtons.GetCount());
    if (iInsertAt < -1 || iInsertAt > nCount)
        return -1;
    CZUDPToolbarButton* pCopy = CopyOfButton(button);
    if (pCopy == nullptr)
        return -1;
    if (iInsertAt == -1 || iInsertAt == nCount) {
        m_OrigResetButtons.AddTail(pCopy);
        return nCount;
    }
    m_OrigResetButtons.InsertBefore(m_OrigResetButtons.FindIndex(iInsertAt), pCopy);
    return iInsertAt;
}

// Takes one button out and repairs what referred to it: the hidden-button list, the access keys
// and the stored indexes. It then tidies the separators left behind. The separator clean-up may
// remove further entries, so indexes a caller holds past iIndex can move by more than one.
BOOL CZUDPToolBar::RemoveButton(int iIndex)
{
    POSITION pos = iIndex >= 0 ? m_Buttons.FindIndex(iIndex) : nullptr;
    if (pos == nullptr)
        return FALSE;
    CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.GetAt(pos));
    if (pButton == m_pCustomizeBtn)
        return FALSE;
    // The button leaves the list before CancelMode runs, so anything that walks the list during
    // that call no longer meets it.
    m_Buttons.RemoveAt(pos);
    pButton->CancelMode();
    // The hidden list is emptied whole rather than searched, so the button about to be deleted
    // cannot stay in it.
    if (m_pCustomizeBtn != nullptr)
        m_pCustomizeBtn->hiddenButtons.RemoveAll();
    // One button may be stored under several keys, so the whole map is walked. GetNextAssoc has
    // already moved on when RemoveKey drops the current entry. This cannot wait for
    // RebuildMnemonics at the end, as SetHotButton runs before it and the map would hold a deleted
    // pointer.
    for (POSITION posKey = m_AccelKeys.GetStartPosition(); posKey != nullptr;) {
        UINT nKey = 0;
        CZUDPToolbarButton* pMapped = nullptr;
        m_AccelKeys.GetNextAssoc(posKey, nKey, pMapped);
        if (pMapped == pButton)
            m_AccelKeys.RemoveKey(nKey);
    }
    delete pButton;

    // The indexes that pointed past the removed button move down with it.
    auto shift = [iIndex](int& i) {
        // After removing index 2, a stored 2 becomes -1, a stored 5 becomes 4 and a stored 1 stays
        // as it is.
        if (i == iIndex)
            i = -1;
        else if (i > iIndex)
            --i;
    };
    shift(m_iSelected);
    shift(m_iButtonCapture);
    // The hot index moves through SetHotButton, which repaints, announces
    // the focus and (in a popup menu) looks after the submenu timers.
    int iHot = m_iHot;
    shift(iHot);
    // SetHotButton looks after m_iHighlighted itself, so that index is shifted by hand only when
    // the hot index did not move.
    if (iHot != m_iHot) {
        m_iHot = iHot;
        SetHotButton(iHot);
    } else {
        shift(m_iHighlighted);
    }

    // No separator ends the bar (one is kept when it is the only entry).
    for (;;) {
        // The overflow button is skipped to reach the last ordinary entry. Removing B from "A,
        // separator, B" leaves the separator at index 1, which goes too; A at index 0 then ends
        // the loop. With only the overflow button left, iLast is -1 and GetButtonAt gives null.
        int iLast = GetCount() - 1;
        if (m_pCustomizeBtn != nullptr)
            --iLast;
        CZUDPToolbarButton* pLast = GetButtonAt(iLast);
        if (pLast == nullptr || !pLast->IsSeparator() || iLast == 0)
            break;
        m_Buttons.RemoveAt(m_Buttons.FindIndex(iLast));
        delete pLast;
        if (m_iSelected == iLast)
            m_iSelected = -1;
    }
    // Nor do two separators meet where the button was.
    const CZUDPToolbarButton* pBefore = GetButtonAt(iIndex - 1);
    const CZUDPToolbarButton* pAfter = GetButtonAt(iIndex);
    // Removing index 2 from "A, separator, B, separator, C" leaves separators at 1 and 2. The
    // nested call drops the second one and shifts the stored indexes again for it.
    if (pBefore != nullptr && pAfter != nullptr && pBefore->IsSeparator() && pAfter->IsSeparator())
        RemoveButton(iIndex);
    RebuildMnemonics();
    return TRUE;
}

// Empties the bar, its overflow button included. A caller that wants an overflow button afterwards
// has to add it again with SetOverflowButton.
void CZUDPToolBar::DeleteAllButtons()
{
    // The indexes and the key map are cleared before the first button is deleted, so code that
    // runs from CancelMode below finds none of them pointing at a deleted button.
    m_iButtonCapture = -1;
    m_iHot = -1;
    m_iSelected = -1;
    m_iHighlighted = -1;
    m_AccelKeys.RemoveAll();
    const BOOL bHadButtons = !m_Buttons.IsEmpty();
    while (!m_Buttons.IsEmpty()) {
        CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(m_Buttons.RemoveHead());
        // A button that goes closes what it has open, but does not repaint
        // its place on the bar: the bar is repainted once below, not once
        // per button.
        pButton->parentWnd = nullptr;
        pButton->CancelMode();
        delete pButton;
    }
    // The overflow button was an entry of m_Buttons and was deleted in the loop; only this second
    // pointer to it is left to clear.
    m_pCustomizeBtn = nullptr;
    if (bHadButtons && m_hWnd != nullptr)
        Invalidate();
}

void CZUDPToolBar::GetItemRect(int iIndex, LPRECT lpRect) const
{
    // An index without a button gives an empty rectangle rather than leaving the caller's one
    // untouched.
    if (lpRect == nullptr)
        return;
    const CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    *lpRect = pButton != nullptr ? RECT(pButton->rect) : RECT{0, 0, 0, 0};
}

void CZUDPToolBar::GetInvalidateItemRect(int iIndex, LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    const CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    *lpRect = pButton != nullptr ? RECT(pButton->GetInvalidateRect()) : RECT{0, 0, 0, 0};
}

int CZUDPToolBar::HitTest(CPoint point)
{
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; ++i) {
        const CZUDPToolbarButton* pButton = static_cast<const CZUDPToolbarButton*>(m_Buttons.GetNext(pos));
        // Buttons that are invisible or moved to the overflow menu are passed over even if their
        // rectangle contains the point, so they cannot hide a shown button later in the list.
        if (!pButton->visible || pButton->overflowHidden)
            continue;
        // The first match ends the search: a separator under the point answers -1 without looking
        // at later buttons.
        if (pButton->rect.PtInRect(point))
            return pButton->IsSeparator() ? -1 : i;
    }
    return -1;
}

void CZUDPToolBar::ChangeButtonStyle(int iIndex, UINT nStyle)
{
    CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    if (pButton == nullptr || pButton->style == nStyle)
        return;
    // A button that is disabled while held down loses its pressed state, so it does not stay drawn
    // as pushed in.
    if (nStyle & TBBS_DISABLED)
        nStyle &= ~UINT(TBBS_PRESSED);
    const UINT nOldStyle = pButton->style;
    // The focus is read before SetStyle, because disabling a control can take the keys away and
    // the bar could then no longer tell that it had them.
    const HWND hFocus = ::GetFocus();
    const BOOL bHadKeys = hFocus != nullptr && pButton->OwnsWindow(hFocus);
    pButton->SetStyle(nStyle);
    // The repaint is left out only when the button is pressed both before and after the change.
    if (!((nOldStyle & TBBS_PRESSED) && (nStyle & TBBS_PRESSED)))
        InvalidateButton(iIndex);
    // A control of the bar disabled while it had the keys (its command's
    // update disabled it as the user typed, or with its list dropped) can
    // take them no longer, and the system leaves them nowhere: they go to
    // the frame, so that the keys typed next reach a window the user sees.
    if (bHadKeys && !CanTakeKeys(::GetFocus()))
        GiveKeysToFrame(this);
}

BOOL CZUDPToolBar::UpdateButtonText(CZUDPToolbarButton* pButton)
{
    // Command ids 0 and (UINT)-1 are treated as having no string, so no lookup is made for them.
    if (pButton == nullptr || pButton->commandId == 0 || pButton->commandId == (UINT)-1)
        return FALSE;
    CString strText;
    if (!CZUDPToolbarButton::LoadTooltipText(pButton->commandId, strText))
        return FALSE;
    pButton->text = strText;
    return TRUE;
}

void CZUDPToolBar::RefreshButtons()
{
    if (!m_bLocked) {
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;)
            static_cast<CZUDPToolbarButton*>(m_Buttons.GetNext(pos))->RestoreDefaultImage();
    }
    // Only a floating bar is laid out here; for a docked one the caller has to see to the layout
    // if the new images need it.
    if (IsFloating())
        UpdateLayout();
}

void CZUDPToolBar::ShowTextLabels(BOOL bShowTextLabels)
{
    // On a menu-style bar the call changes nothing, not even the stored flag.
    if (m_bMenuMode)
        return;
    m_bTextLabels = bShowTextLabels;
    UpdateLayout();
}

CWnd* CZUDPToolBar::GetCommandTarget() const
{
    CWnd* pOwner = GetOwner();
    // With routing through the frame on, an owner that is not a frame window, such as a dialog, is
    // passed over for the enclosing frame, and so is a missing owner. With routing off the owner
    // is returned as it is, null included.
    if (!m_bRouteCommandsViaFrame || (pOwner != nullptr && pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd))))
        return pOwner;
    return GetEnclosingFrame(const_cast<CZUDPToolBar*>(this));
}

// ---------------------------------------------------------------------------
// The overflow button

void CZUDPToolBar::SetOverflowButton(BOOL bEnable, UINT uiCustomizeCmd, const CString& strLabel,
                                      BOOL bAddRemoveButtons)
{
    if (bEnable) {
        if (m_pCustomizeBtn != nullptr) {
            m_pCustomizeBtn->customizeCommandId = int(uiCustomizeCmd);
            m_pCustomizeBtn->text = strLabel;
        } else {
            CCustomizeButton button(int(uiCustomizeCmd), strLabel);
            // InsertButtonCopy puts a heap copy on the bar, so the local object can go out of
            // scope. m_pCustomizeBtn is still null at this point, which makes InsertButton append
            // at the true end; the pointer is then read back from the list.
            const int iIndex = InsertButtonCopy(button, -1);
            if (iIndex < 0)
                return;
            m_pCustomizeBtn = DYNAMIC_DOWNCAST(CCustomizeButton, GetButtonAt(iIndex));
        }
        m_bQuickCustomize = bAddRemoveButtons;
    } else if (m_pCustomizeBtn != nullptr) {
        // RemoveButton refuses the overflow button, so the list is edited directly. Taking the
        // tail is right only because InsertButton keeps this button last.
        m_Buttons.RemoveAt(m_Buttons.GetTailPosition());
        delete m_pCustomizeBtn;
        m_pCustomizeBtn = nullptr;
    }
    UpdateVirtualRect();
}

// ---------------------------------------------------------------------------
// Library-wide operations

int CZUDPToolBar::CollectCommandButtons(UINT uiCmd, CObList& listButtons)
{
    // The list receives pointers to buttons that the bars still own: the caller must not delete
    // them, nor keep them past a change to any bar's buttons.
    listButtons.RemoveAll();
    if (uiCmd == 0)
        return 0;
    int nFound = 0;
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CZUDPToolBar* pBar = static_cast<CZUDPToolBar*>(g_toolbarList.GetNext(pos));
        if (!IsMappedWindow(pBar))
            continue;
        for (POSITION posButton = pBar->m_Buttons.GetHeadPosition(); posButton != nullptr;) {
            CZUDPToolbarButton* pButton = static_cast<CZUDPToolbarButton*>(pBar->m_Buttons.GetNext(posButton));
            if (pButton->commandId == uiCmd) {
                listButtons.AddTail(pButton);
                ++nFound;
            }
        }
    }
    return nFound;
}

void CZUDPToolBar::AddCoreCommand(UINT uiCmd)
{
    // Keeps each id in the list once, however often it is added.
    if (g_coreCommands.Find(uiCmd) == nullptr)
        g_coreCommands.AddTail(uiCmd);
}

void CZUDPToolBar::CountCommandUse(UINT uiCmd) { g_commandUsage.AddCommand(uiCmd); }

UINT CZUDPToolBar::GetCommandUseCount(UINT uiCmd) { return g_commandUsage.GetCount(uiCmd); }

BOOL CZUDPToolBar::IsUserDefinedToolbar(const CZUDPToolBar* pToolBar)
{
    // The frame is looked up from the bar's window, so a bar without one answers FALSE even if its
    // id is a user toolbar's.
    if (pToolBar == nullptr || pToolBar->m_hWnd == nullptr)
        return FALSE;
    CZUDPFrameImpl* pImpl = FrameImplOf(GetTopLevelFrameOrInPlace(const_cast<CZUDPToolBar*>(pToolBar)));
    return pImpl != nullptr && pImpl->IsUserToolbar(pToolBar);
}

COLORREF CZUDPToolBar::GetDefaultTextColor()
{
    return s_clrCustomText != (COLORREF)-1 ? s_clrCustomText : g_uiEnvironment.m_colorButtonText;
}

CZUDPToolBarImages* CZUDPToolBar::GetLockedMenuImages()
{
    if (!m_bLocked)
        return nullptr;
    if (m_MenuImagesLocked.GetCount() > 0)
        return &m_MenuImagesLocked;
    if (m_ImagesLocked.GetCount() > 0)
        return &m_ImagesLocked;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Sibling pair

BOOL CZUDPToolBar::IsSiblingOnSameDockBar() const
{
    // The test for a null dock bar matters: two undocked siblings both have none, and the
    // comparison alone would call them docked together.
    return m_bHasSibling && m_pSibling != nullptr && GetParentDockBar() != nullptr &&
           GetParentDockBar() == m_pSibling->GetParentDockBar();
}

BOOL CZUDPToolBar::IsSiblingInSameRow() const
{
    // Here too null is ruled out first, so that two bars without a row do not count as sharing
    // one.
    return IsSiblingOnSameDockBar() && GetDockBarRow() != nullptr && GetDockBarRow() == m_pSibling->GetDockBarRow();
}

void CZUDPToolBar::JoinSiblingRow()
{
    if (!IsSiblingOnSameDockBar() || IsSiblingInSameRow())
        return;
    // Either bar of the pair may make the call; the flag picks the same first bar both ways. It is
    // the first bar that moves, into the other's row.
    CZUDPToolBar* pFirst = m_bSecondSibling ? m_pSibling : this;
    CZUDPToolBar* pOther = pFirst == this ? m_pSibling : this;
    // Both rows are read and checked before anything moves, so a missing row leaves the docking as
    // it was.
    CZUDPDockBarRow* pRowFrom = pFirst->GetDockBarRow();
    CZUDPDockBarRow* pRowTo = pOther->GetDockBarRow();
    if (pRowFrom == nullptr || pRowTo == nullptr)
        return;
    pRowFrom->RemoveBar(pFirst);
    pRowTo->AddBar(pFirst, ZUDP_DM_MENU, nullptr);
}

void CZUDPToolBar::SplitSiblingRow()
{
    if (!IsSiblingInSameRow())
        return;
    // Here the second bar moves out, whichever of the two was called, and gets a new row right
    // after the shared one.
    CZUDPToolBar* pSecond = m_bSecondSibling ? this : m_pSibling;
    CZUDPDockBarRow* pRow = pSecond->GetDockBarRow();
    CZUDPDockBar* pDockBar = pSecond->GetParentDockBar();
    if (pRow == nullptr || pDockBar == nullptr)
        return;
    pRow->RemoveBar(pSecond);
    const CSize size = pSecond->CalcStretchSize(FALSE, pSecond->IsHorizontal());
    // The new row is as thick as the bar across its length: a horizontal bar with a stretch size
    // of 200 by 26 asks for a row of 26, a vertical one passes its width.
    CZUDPDockBarRow* pNewRow = pDockBar->InsertRowAfter(pRow, pSecond->IsHorizontal() ? size.cy : size.cx);
    if (pNewRow == nullptr)
        return;
    pNewRow->AddBar(pSecond, ZUDP_DM_MENU, nullptr);
    pNewRow->FitBarsToLength();
}

// ---------------------------------------------------------------------------
// Compatibility messages of the common-control toolbar

LRESULT CZUDPToolBar::OnButtonCount(WPARAM, LPARAM) { return GetCount(); }

LRESULT CZUDPToolBar::OnGetButton(WPARAM wParam, LPARAM lParam)
{
    TBBUTTON* pRecord = reinterpret_cast<TBBUTTON*>(lParam);
    // The message addresses the button by position, separators and the overflow button counted.
    const CZUDPToolbarButton* pButton = GetButtonAt(int(wParam));
    if (pRecord == nullptr || pButton == nullptr)
        return FALSE;
    std::memset(pRecord, 0, sizeof(TBBUTTON));
    pRecord->iBitmap = 0;
    pRecord->idCommand = int(pButton->commandId);
    // The style word holds the button state in bits 16 to 23 and the style in the lowest byte:
    // 0x00020001 gives fsState 2 and fsStyle 1. Image and string stay 0, so a sender cannot learn
    // them from this record.
    pRecord->fsState = BYTE((pButton->style >> 16) & 0xFF);
    pRecord->fsStyle = BYTE(pButton->style & 0xFF);
    pRecord->dwData = 0;
    pRecord->iString = 0;
    return TRUE;
}

LRESULT CZUDPToolBar::OnGetItemRect(WPARAM wParam, LPARAM lParam)
{
    RECT* pRect = reinterpret_cast<RECT*>(lParam);
    // The index is checked first because GetItemRect reports a missing button only as an empty
    // rectangle, while the sender expects FALSE.
    if (pRect == nullptr || GetButtonAt(int(wParam)) == nullptr)
        return FALSE;
    GetItemRect(int(wParam), pRect);
    return TRUE;
}

LRESULT CZUDPToolBar::OnGetButtonText(WPARAM wParam, LPARAM lParam)
{
    // Unlike the two messages above, this one carries a command id, not a position. An unknown id
    // becomes index -1, then a null button, then the answer -1.
    const int iIndex = FindCommandIndex(UINT(wParam));
    const CZUDPToolbarButton* pButton = GetButtonAt(iIndex);
    if (pButton == nullptr)
        return -1;
    // A zero lParam asks for the length only. Otherwise the sender's buffer must hold the text and
    // its terminating null: for "Open", 5 bytes are copied and 4 is returned.
    if (lParam != 0)
        std::memcpy(reinterpret_cast<char*>(lParam), (LPCSTR)pButton->text, size_t(pButton->text.GetLength()) + 1);
    return pButton->text.GetLength();
}
