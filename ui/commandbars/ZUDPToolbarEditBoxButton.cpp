/*
 * Hosts a live edit control on a toolbar button and keeps its text in contents, which outlives the
 * window. OnParentChanged creates the edit on a bar and fills it from contents; typing comes back
 * through NotifyControlEvent, which updates contents and hands the text to the other copies of the
 * command. The edit reports focus and mouse to SetHotEdit, which repaints the frame the button
 * draws around it. CalcSize and ShowControl decide whether the edit shows, and drawing, clicks and
 * placement follow that visibility. While settingText is on, the edit holds back its change
 * notifications, so text set by the program is not taken for typing.
 */
#include "ui/commandbars/ZUDPStoredLimits.h"
#include "ui/commandbars/ZUDPToolbarEditBoxButton.h"

#include "framework/Archive.h"
#include "framework/win/Controls.h"
#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPComboEdit.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPToolBar.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/docking/ZUDPEscapeEndsTracking.h"
#include "ui/foundation/MouseLeaveTracking.h"
#include "ui/foundation/ZUDPMenuHash.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/foundation/ZUDPWorkspace.h"

#include <algorithm>

// The schema number does not tell whether the late fields are present; EditArchiveHasField decides
// that from the stored library version.
IMPLEMENT_SERIAL(CZUDPToolbarEditBoxButton, CZUDPToolbarButton, 1)

BOOL g_flatEditBoxButtons = TRUE;

BEGIN_MESSAGE_MAP(CZUDPToolbarEditCtrl, CZUDPEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_MOUSELEAVE, &CZUDPToolbarEditCtrl::OnMouseLeave)
    ON_CONTROL_REFLECT_EX(EN_UPDATE, &CZUDPToolbarEditCtrl::OnTextNotification)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CZUDPToolbarEditCtrl::OnTextNotification)
END_MESSAGE_MAP()

namespace {

// The first library versions whose edit-box archive carries the
// context-menu id and the calculator flag, and a version known to lack
// both.
const int kEditContextMenuVersion = 0x6040F;
const int kEditCalculatorVersion = 0x6071F;
// Greater than both versions above, so a plain comparison would wrongly expect the fields;
// EditArchiveHasField excludes it by name.
const int kEditFieldsMissingVersion = 0x70000;

// Whether an edit-box archive being read carries the field added after the
// given version.  Archives are always written with both; only state stored
// by an older library lacks them, known while the workspace loads it.
BOOL EditArchiveHasField(int nAfterVersion)
{
    // An archive made for the menu hash is in the current format, whatever version the workspace
    // has loaded.
    if (g_menuHash.IsSerializing())
        return TRUE;
    CZUDPWorkspace* pWorkspace = GetWorkspaceInstance();
    const int nVersion = pWorkspace != nullptr ? pWorkspace->GetStoredStateVersion() : -1;
    // Without a workspace the version is -1 and the current format is assumed. A stored 0x6050F is
    // past 0x6040F but not past 0x6071F, so the context-menu id is read and the calculator flag is
    // not.
    return nVersion < 0 || (nVersion > nAfterVersion && nVersion != kEditFieldsMissingVersion);
}

} // namespace

// ---------------------------------------------------------------------------
// The edit

CZUDPToolbarEditCtrl::CZUDPToolbarEditCtrl(CZUDPToolbarEditBoxButton& button) : ownerButton(button) {}

CZUDPToolbarEditCtrl::~CZUDPToolbarEditCtrl() = default;

void CZUDPToolbarEditCtrl::OnSetFocus(CWnd*)
{
    // The control handles the focus change first; SetHotEdit then repaints the bar at once.
    Default();
    ownerButton.SetHotEdit(TRUE);
}

void CZUDPToolbarEditCtrl::OnKillFocus(CWnd*)
{
    Default();
    // Losing the focus cools the frame even with the pointer still over the edit; the next mouse
    // move heats it again.
    ownerButton.SetHotEdit(FALSE);
}

void CZUDPToolbarEditCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CZUDPEdit::OnMouseMove(nFlags, point);
    ownerButton.SetHotEdit(TRUE);
    // A leave request is good for one WM_MOUSELEAVE, so one is made per visit of the pointer and
    // not on each move; OnMouseLeave clears the flag for the next visit.
    if (!trackingMouse) {
        trackingMouse = TRUE;
        TrackMouseLeaveOf(m_hWnd);
    }
}

LRESULT CZUDPToolbarEditCtrl::OnMouseLeave(WPARAM, LPARAM)
{
    trackingMouse = FALSE;
    // An edit with the focus stays hot after the pointer leaves; OnKillFocus cools it later.
    if (::GetFocus() != m_hWnd)
        ownerButton.SetHotEdit(FALSE);
    return 0;
}

// Receives EN_UPDATE and EN_CHANGE reflected from the parent, before the bar handles them. FALSE
// lets them go on to the bar, which is how typed text reaches NotifyControlEvent.
BOOL CZUDPToolbarEditCtrl::OnTextNotification()
{
    // TRUE: the bar neither reports the change nor passes it to its owner.
    if (ownerButton.settingText)
        return TRUE;
    // The edit's own handling of a change (on glass it repaints).
    return m_bOnGlass ? CZUDPEdit::OnChange() : FALSE;
}

void CZUDPToolbarEditCtrl::OnContextMenu(CWnd*, CPoint point)
{
    // When no menu was shown for contextMenuId, the edit's standard context menu appears.
    if (!ShowToolbarEditContextMenu(this, ownerButton.contextMenuId, point))
        Default();
}

// TRUE means the key is used up. The order matters: an open menu comes first, then the keys that
// move the focus, then the clipboard keys, and the base gets what remains.
BOOL CZUDPToolbarEditCtrl::PreTranslateMessage(MSG* pMsg)
{
    // A menu open elsewhere (a context menu) takes the keys.
    if (pMsg->message == WM_KEYDOWN && IsKeyForAnOpenMenu(this))
        return FALSE;
    if (pMsg->message == WM_KEYDOWN) {
        const UINT nKey = (UINT)pMsg->wParam;
        // Escape typed while another window drags with the mouse is that
        // drag's: it goes on to the frame.
        const BOOL bOwnKey = nKey == VK_TAB || (nKey == VK_ESCAPE && !IsEscapeForTheMouseHoldersDrag());
        if (bOwnKey && MoveToolbarEditFocusForKey(this, nKey))
            return TRUE;
        // Without this, a frame accelerator on Ctrl+C would run the frame's copy command instead
        // of copying the edit's selection. The focus test leaves the keys alone when another
        // window has the focus.
        if (::GetFocus() == m_hWnd && IsKeyDown(VK_CONTROL)) {
            // The edit's own clipboard keys, before the frame's accelerators.
            switch (nKey) {
            case VK_DELETE:
                SendMessage(WM_CLEAR);
                return TRUE;
            case 'C':
                SendMessage(WM_COPY);
                return TRUE;
            case 'V':
                SendMessage(WM_PASTE);
                return TRUE;
            case 'X':
                SendMessage(WM_CUT);
                return TRUE;
            case 'Z':
                SendMessage(EM_UNDO);
                return TRUE;
            default:
                break;
            }
        }
    }
    return CZUDPEdit::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// The button

CZUDPToolbarEditBoxButton::CZUDPToolbarEditBoxButton() = default;

CZUDPToolbarEditBoxButton::CZUDPToolbarEditBoxButton(UINT uiID, int iImage, DWORD dwStyle, int nWidth)
    : CZUDPToolbarButton(uiID, iImage)
{
    // OnParentChanged relies on both added bits: the edit must be a child of the bar, and
    // RepositionControl does nothing for an edit that is not visible.
    editStyle = dwStyle | WS_CHILD | WS_VISIBLE;
    width = nWidth == 0 ? 150 : nWidth;
}

CZUDPToolbarEditBoxButton::~CZUDPToolbarEditBoxButton() { DestroyEdit(); }

// Destroys the window and then the object, which the button owns. The window goes first because
// its last messages, such as the loss of focus, still run handlers of the object. The text is not
// saved here: a caller that needs it reads it beforehand.
void CZUDPToolbarEditBoxButton::DestroyEdit()
{
    if (editWnd == nullptr)
        return;
    editWnd->DestroyWindow();
    delete editWnd;
    editWnd = nullptr;
}

BOOL CZUDPToolbarEditBoxButton::IsEditVisible() const
{
    // Tests the edit's own style bit, not whether it can be seen on screen: an edit on a hidden
    // bar still counts as visible.
    return IsLiveWindow(editWnd) && (editWnd->GetStyle() & WS_VISIBLE) != 0;
}

void CZUDPToolbarEditBoxButton::SetHotEdit(BOOL bHot)
{
    // Mouse moves call this again and again; only a real change repaints.
    if (hot == bHot)
        return;
    hot = bHot;
    if (!IsLiveWindow(editWnd))
        return;
    if (CWnd* pParent = editWnd->GetParent()) {
        // The frame lies outside the edit's window, on the bar, so the bar is what must repaint.
        pParent->InvalidateRect(&rect, TRUE);
        pParent->UpdateWindow();
    }
}

// Returns a new edit that the caller owns, or null when the window could not be created. The
// command id serves as the control id, so the edit's notifications carry the command.
CEdit* CZUDPToolbarEditBoxButton::CreateEdit(CWnd* pWndParent, const CRect& rectEdit)
{
    auto* pEdit = new CZUDPToolbarEditCtrl(*this);
    if (!pEdit->Create(editStyle, rectEdit, pWndParent, commandId)) {
        delete pEdit;
        return nullptr;
    }
    if (calculatorMode)
        pEdit->SetCalculatorMode();
    return pEdit;
}

// Moves the button to another bar by building a new edit there. An edit already on that bar is
// kept; otherwise its text is saved to contents, the edit is destroyed, and a new one is made if
// the new parent has a window. With a null parent the button lives on with contents alone.
void CZUDPToolbarEditBoxButton::OnParentChanged(CWnd* pWndParent)
{
    CZUDPToolbarButton::OnParentChanged(pWndParent);
    if (editWnd != nullptr) {
        if (IsLiveWindow(editWnd) && pWndParent != nullptr &&
            ::GetParent(editWnd->GetSafeHwnd()) == pWndParent->GetSafeHwnd())
            return;
        // Must precede DestroyEdit, or text not yet copied to contents would be lost with the
        // window.
        if (IsLiveWindow(editWnd))
            editWnd->GetWindowText(contents);
        DestroyEdit();
    }
    if (pWndParent == nullptr || pWndParent->GetSafeHwnd() == nullptr)
        return;
    CRect rectEdit = rect;
    rectEdit.DeflateRect(3, 1);
    // A provisional place; RepositionControl centres the edit once it exists.
    rectEdit.bottom = rectEdit.top + g_uiEnvironment.m_textHeight;
    editWnd = CreateEdit(pWndParent, rectEdit);
    if (editWnd == nullptr)
        return;
    RepositionControl();
    editWnd->SendMessage(WM_SETFONT, (WPARAM)g_uiEnvironment.m_fontRegular.GetSafeHandle(), TRUE);
    CString strExisting;
    editWnd->GetWindowText(strExisting);
    // Text the new edit already holds wins over contents. Otherwise contents is put in, with
    // settingText on so the change is not reported as typing.
    if (!strExisting.IsEmpty()) {
        contents = strExisting;
    } else {
        settingText = TRUE;
        editWnd->SetWindowText(contents);
        settingText = FALSE;
    }
}

void CZUDPToolbarEditBoxButton::RepositionControl()
{
    if (!IsEditVisible())
        return;
    // The native look needs 4 pixels more for the control. Example: in the flat look with a text
    // height of 16, a button 36 high with a label 14 high gives dy = (36 - 14 - 16) / 2 = 3. The
    // lower bound of 0 keeps the edit from rising above a button too low for it.
    const int h = g_uiEnvironment.m_textHeight + (g_flatEditBoxButtons ? 0 : 4);
    const int dy = std::max(0, int(rect.Height() - textBelowHeight - h) / 2);
    editWnd->SetWindowPos(nullptr, rect.left + 3, rect.top + dy, rect.Width() - 6, h, SWP_NOZORDER | SWP_NOACTIVATE);
    // A start of -1 removes any selection; the caret is then scrolled into view for the new width.
    editWnd->SendMessage(EM_SETSEL, (WPARAM)-1, 0);
    editWnd->SendMessage(EM_SCROLLCARET);
}

void CZUDPToolbarEditBoxButton::SetWidth(int nWidth)
{
    width = nWidth;
    // The rectangle must change first, since RepositionControl takes the edit's width from it.
    rect.right = rect.left + nWidth;
    RepositionControl();
}

HWND CZUDPToolbarEditBoxButton::GetControlHwnd() const { return editWnd != nullptr ? editWnd->GetSafeHwnd() : nullptr; }

// Sets the text in the model and, if there is one, in the window. This is the receiving end of
// NotifyControlEvent: settingText keeps the new text from being sent out again, so copies do not
// answer each other endlessly.
void CZUDPToolbarEditBoxButton::SetContents(const CString& strContents)
{
    if (strContents == contents)
        return;
    contents = strContents;
    if (IsLiveWindow(editWnd)) {
        settingText = TRUE;
        editWnd->SetWindowText(contents);
        settingText = FALSE;
    }
}

// The edit's rectangle in the bar's client coordinates, one pixel larger on each side for the
// frame. Empty without a window.
CRect CZUDPToolbarEditBoxButton::GetEditBorder() const
{
    CRect rectBorder;
    if (!IsLiveWindow(editWnd))
        return rectBorder;
    editWnd->GetWindowRect(&rectBorder);
    if (CWnd* pParent = editWnd->GetParent())
        pParent->ScreenToClient(&rectBorder);
    rectBorder.InflateRect(1, 1);
    return rectBorder;
}

// Acts on EN_UPDATE alone and answers FALSE to other events. It refreshes contents from the
// window, then passes the text to the copies that are edit-box buttons too.
BOOL CZUDPToolbarEditBoxButton::NotifyControlEvent(int nEvent)
{
    if (!IsLiveWindow(editWnd) || nEvent != EN_UPDATE)
        return FALSE;
    editWnd->GetWindowText(contents);
    const CString strContents = contents;
    ForEachOtherCopy([&](CZUDPToolbarButton& other) {
        if (auto* pOther = DYNAMIC_DOWNCAST(CZUDPToolbarEditBoxButton, &other))
            pOther->SetContents(strContents);
    });
    return !settingText;
}

void CZUDPToolbarEditBoxButton::SyncWithOtherCopies() { CopyFromFirstCopy(); }

HBRUSH CZUDPToolbarEditBoxButton::GetCtlColorBrush(CDC* pDC, UINT) { return GetEditBoxBrush(pDC); }

// A visible edit has its own frame from DrawButton; the ordinary button border is for when the
// edit is hidden or absent.
BOOL CZUDPToolbarEditBoxButton::HasBorder() const { return !IsEditVisible(); }

void CZUDPToolbarEditBoxButton::UpdateFont()
{
    if (IsLiveWindow(editWnd))
        editWnd->SendMessage(WM_SETFONT, (WPARAM)g_uiEnvironment.m_fontRegular.GetSafeHandle(), TRUE);
}

void CZUDPToolbarEditBoxButton::ShowControl(BOOL bShow)
{
    if (!IsLiveWindow(editWnd))
        return;
    if (bShow) {
        editWnd->ShowWindow(SW_SHOWNOACTIVATE);
        // Only after ShowWindow: RepositionControl skips a hidden edit, which may have missed
        // changes of the button's rectangle.
        RepositionControl();
    } else {
        editWnd->ShowWindow(SW_HIDE);
    }
    OnShowEditor(bShow);
}

// The area to repaint, widened for a centred label broader than the button. Example: a button from
// 100 to 150 with a label 80 wide has its centre at 125, so the area runs from 85 to 165.
CRect CZUDPToolbarEditBoxButton::GetInvalidateRect() const
{
    if (!HasTextLabel() || !horizontal)
        return rect;
    CRect rectLabel = rect;
    const int nCentre = rect.CenterPoint().x;
    rectLabel.left = std::min(int(rect.left), nCentre - textBelowWidth / 2);
    rectLabel.right = std::max(int(rect.right), nCentre + textBelowWidth / 2);
    return rectLabel;
}

void CZUDPToolbarEditBoxButton::SetStyle(UINT nStyle)
{
    style = nStyle;
    if (!IsLiveWindow(editWnd))
        return;
    // While customizing, the disabled flag is ignored and only IsCustomizable counts.
    const BOOL bDisabled = g_customizeMode ? !IsCustomizable() : (style & TBBS_DISABLED) != 0;
    editWnd->EnableWindow(!bDisabled);
}

// Measures the button and also shows or hides the edit to match, so a layout pass is what removes
// the edit on a vertical bar. The label size it stores is used later by RepositionControl and
// GetInvalidateRect.
SIZE CZUDPToolbarEditBoxButton::CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (!visible) {
        if (IsLiveWindow(editWnd)) {
            editWnd->ShowWindow(SW_HIDE);
            OnShowEditor(FALSE);
        }
        return CSize(0, 0);
    }
    horizontal = bHorz;
    if (!bHorz) {
        if (IsLiveWindow(editWnd)) {
            editWnd->ShowWindow(SW_HIDE);
            OnShowEditor(FALSE);
        }
        // A label size left from a horizontal layout would distort later placement.
        textBelowWidth = textBelowHeight = 0;
        return CZUDPToolbarButton::CalcSize(pDC, sizeDefault, bHorz);
    }
    // A button hidden for lack of room keeps its edit hidden, though its size is still computed.
    if (!overflowHidden && IsLiveWindow(editWnd)) {
        editWnd->ShowWindow(SW_SHOWNOACTIVATE);
        OnShowEditor(TRUE);
    }
    textBelowWidth = textBelowHeight = 0;
    if (HasTextLabel() && pDC != nullptr) {
        // The label wraps within the button's width and adds to the height. Example: width 150,
        // default height 22 and a label of two lines, 26 high in all, give 150 by 48.
        CRect rectText(0, 0, width, sizeDefault.cy);
        pDC->DrawText(text, &rectText, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        textBelowWidth = rectText.Width();
        textBelowHeight = rectText.Height();
    }
    return CSize(width, sizeDefault.cy + textBelowHeight);
}

void CZUDPToolbarEditBoxButton::DrawButton(CDC* pDC, const CRect& rectButton, CZUDPToolBarImages* pImages,
                                           BOOL bHorz, BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                           BOOL bGrayDisabledButtons)
{
    // Without a visible edit, as on a vertical bar, the button draws as an ordinary one.
    if (!IsEditVisible()) {
        CZUDPToolbarButton::DrawButton(pDC, rectButton, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                       bGrayDisabledButtons);
        return;
    }
    const BOOL bDisabled = bCustomizeMode ? !IsCustomizable() : (style & TBBS_DISABLED) != 0;
    // In the flat look the frame lights up only while hot; in the native look it is always drawn
    // highlighted.
    const BOOL bFrameHighlighted = hot || !g_flatEditBoxButtons;
    CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager();
    const CRect rectBorder = GetEditBorder();
    pManager->DrawEditBoxBorder(pDC, rectBorder, bDisabled, bFrameHighlighted, this);

    if (HasTextLabel() && bHorz)
        DrawToolbarControlLabel(pDC, this, rectButton, rectBorder.bottom, bHighlight);
}

int CZUDPToolbarEditBoxButton::DrawInCommandList(CDC* pDC, const CRect& rectRow, BOOL bSelected)
{
    const int nUsed = CZUDPToolbarButton::DrawInCommandList(pDC, rectRow, bSelected);
    DrawControlSketch(pDC, rectRow, nUsed, 8, 2);
    // Claims the whole row, not just the part the base used, because the sketch of the control
    // follows it.
    return rectRow.Width();
}

BOOL CZUDPToolbarEditBoxButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    (void)pWnd;
    (void)bDelay;
    // FALSE on a vertical bar, where CalcSize has hidden the edit.
    return IsEditVisible();
}

BOOL CZUDPToolbarEditBoxButton::UpdateToolTip(CWnd* pWndParent, int iButtonIndex, CToolTipCtrl& wndToolTip,
                                              CString& strTipText)
{
    (void)pWndParent;
    (void)iButtonIndex;
    if (!IsLiveWindow(editWnd))
        return FALSE;
    CString strTip;
    if (!GetCustomToolTipText(strTip))
        strTip = strTipText;
    // The tip is attached to the edit's window because the edit, not the bar, receives the mouse
    // over it. A custom text takes precedence over the one passed in.
    wndToolTip.AddTool(editWnd, strTip, nullptr, 0);
    return TRUE;
}

BOOL CZUDPToolbarEditBoxButton::FillAccessibilityData(CWnd* pWndBar, CZUDPAccessibleInfo& data)
{
    if (!CZUDPToolbarButton::FillAccessibilityData(pWndBar, data))
        return FALSE;
    data.m_nRole = ROLE_SYSTEM_TEXT;
    data.m_nState = STATE_SYSTEM_FOCUSABLE;
    if (IsLiveWindow(editWnd) && ::GetFocus() == editWnd->GetSafeHwnd())
        data.m_nState |= STATE_SYSTEM_FOCUSED;
    data.m_strDefaultAction = "Edit";
    data.m_strValue = text;
    return TRUE;
}

// Copies the settings and the text but not the window: each button owns its edit and gets one from
// OnParentChanged. A source of another type gives only the base's part.
void CZUDPToolbarEditBoxButton::CopyFrom(const CZUDPToolbarButton& src)
{
    CZUDPToolbarButton::CopyFrom(src);
    const auto* pSrc = DYNAMIC_DOWNCAST(CZUDPToolbarEditBoxButton, const_cast<CZUDPToolbarButton*>(&src));
    if (pSrc == nullptr || pSrc == this)
        return;
    editStyle = pSrc->editStyle;
    width = pSrc->width;
    contents = pSrc->contents;
    contextMenuId = pSrc->contextMenuId;
    calculatorMode = pSrc->calculatorMode;
}

void CZUDPToolbarEditBoxButton::Serialize(CArchive& ar)
{
    // The base's part comes first in both directions. The fields after it must be read in the
    // order they are written, as the archive has no names to match them by.
    CZUDPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // A windowless button keeps its text: it is the model of the edit.
        if (IsLiveWindow(editWnd))
            editWnd->GetWindowText(contents);
        // Always the current format, with both late fields.
        ar << width << editStyle << contents << contextMenuId << calculatorMode;
        return;
    }
    // Width and style go into locals, so neither member changes before the width is checked.
    int nWidth = 0;
    DWORD dwStyle = 0;
    ar >> nWidth >> dwStyle >> contents;
    // A damaged width (negative, or so large the button's rectangle
    // overflows) fails the load.
    if (nWidth < 0 || nWidth > kMaxStoredExtent)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // The style goes into the window's creation: a child edit box.
    editStyle = StoredControlStyle(dwStyle);
    width = nWidth;
    rect.right = rect.left + width;
    // Reading a field the archive lacks would consume the bytes that follow and shift the rest of
    // the load. A field that is absent leaves its member as it was.
    if (EditArchiveHasField(kEditContextMenuVersion))
        ar >> contextMenuId;
    if (EditArchiveHasField(kEditCalculatorVersion))
        ar >> calculatorMode;
}
