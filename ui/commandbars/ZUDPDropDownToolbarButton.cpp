/*
 * Implements a toolbar button that stands for a whole second toolbar: a short click leaves its
 * current command to the bar, while holding it opens a small popup window with copies of that
 * toolbar's buttons. Pressing starts a timer, and its tick calls OnClick again, which opens the
 * frame; the frame builds its bar from the source toolbar and takes the mouse capture, so one
 * press can drag onto a choice and release there. Choosing makes that command the button's current
 * one, posts it to the bar's owner and destroys the frame. Button and frame point at each other,
 * and whichever goes first must clear the other's pointer. One static pointer names the button
 * whose timer runs.
 */
#include "ui/commandbars/ZUDPDropDownToolbarButton.h"

#include "framework/Archive.h"
#include "framework/win/DC.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/GdiObject.h"
#include "framework/win/Menu.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPFrameLookup.h"
#include "ui/commandbars/ZUDPMenuBar.h"
#include "ui/commandbars/ZUDPPopupMenuBar.h"
#include "ui/commandbars/ZUDPToolbarMenuButton.h"
#include "ui/foundation/MenuSound.h"
#include "ui/foundation/MouseLeaveTracking.h"
#include "ui/foundation/ZUDPFoundationSeams.h"
#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPToolBarImages.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CZUDPDropDownToolBar, CZUDPToolBar, 1)
IMPLEMENT_SERIAL(CZUDPDropDownToolbarButton, CZUDPToolbarButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CZUDPDropDownFrame, CMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

UINT CZUDPDropDownToolbarButton::s_holdDelay = 500;

namespace {

// The button whose hold timer runs (at most one in the process).
CZUDPDropDownToolbarButton* s_timingButton = nullptr;
// Registered on the first opening and reused by later ones.
CString s_dropDownClassName;

const UINT kDropDownBarId = 0xE827;
const UINT kDropDownIdlePrompt = 0xE001;  // AFX_IDS_IDLEMESSAGE
const int kArrowSize = 7;

BOOL HasCommand(UINT uiCmd) { return uiCmd != 0 && uiCmd != (UINT)-1; }

// Any host that is not a toolbar, a null one included, counts as horizontal, so the popup then
// opens below the button.
BOOL IsHorizontalHost(CWnd* pWnd)
{
    CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pWnd);
    return pBar == nullptr || pBar->IsHorizontal();
}

} // namespace

// ---------------------------------------------------------------------------
// The offered toolbar

BEGIN_MESSAGE_MAP(CZUDPDropDownToolBar, CZUDPToolBar)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CZUDPDropDownToolBar::CZUDPDropDownToolBar() { m_bLocked = TRUE; }

// The fourth argument is ignored and TRUE is passed on in its place, so a caller cannot load such
// a toolbar unlocked.
BOOL CZUDPDropDownToolBar::LoadImagesAndButtons(UINT uiResID, UINT uiColdResID, UINT uiMenuResID, BOOL,
                                                UINT uiDisabledResID, UINT uiMenuDisabledResID)
{
    return CZUDPToolBar::LoadImagesAndButtons(uiResID, uiColdResID, uiMenuResID, TRUE, uiDisabledResID,
                                              uiMenuDisabledResID);
}

void CZUDPDropDownToolBar::UpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // The buttons follow where a choice goes: the bar's own command target
    // (the offered toolbar's owner), not the window asked to update them (a
    // drop-down window, which takes no command).  A target that is no frame
    // (a view, a pane) is posted the command, so the way it goes from
    // there decides.
    CWnd* pOwn = GetCommandTarget();
    if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pOwn)) {
        CZUDPToolBar::UpdateCmdUI(pFrame, bDisableIfNoHndler);
    } else if (pOwn != nullptr) {
        // The route object lives on the stack, so the target taken from it is good just for this
        // one update call.
        CPostedCommandRoute route(pOwn);
        CZUDPToolBar::UpdateCmdUI(route.AsUpdateTarget(), bDisableIfNoHndler);
    } else {
        CZUDPToolBar::UpdateCmdUI(pTarget, bDisableIfNoHndler);
    }
}

// The order matters. The parent button is told the command while the frame still links to it, and
// the command is posted, not sent, so it runs after the popup is gone. DestroyWindow comes last
// because the frame deletes itself at its end; nothing of the frame may be touched after it.
BOOL CZUDPDropDownToolBar::HandleButtonClick(CZUDPToolbarButton* pButton)
{
    if (pButton == nullptr || (pButton->style & TBBS_DISABLED) || !HasCommand(pButton->commandId))
        return FALSE;
    const UINT uiCmd = pButton->commandId;
    auto* pFrame = DYNAMIC_DOWNCAST(CZUDPDropDownFrame, GetParent());
    if (pFrame != nullptr && pFrame->parentButton != nullptr)
        pFrame->parentButton->SetCurrentCommand(uiCmd);
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = GetParent();
    if (pOwner != nullptr)
        pOwner->PostMessage(WM_COMMAND, uiCmd, 0);
    if (pFrame != nullptr)
        pFrame->DestroyWindow();
    return TRUE;
}

void CZUDPDropDownToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows can send mouse moves although the pointer has not moved; an unchanged point needs no
    // new hit test or status text.
    if (point == lastMove)
        return;
    lastMove = point;
    int iTracked = HitTest(point);
    // Separators, places without a button, and disabled buttons (unless those may be highlighted)
    // all become -1, so the code below has a single value for "nothing tracked".
    if (const CZUDPToolbarButton* pButton = GetButtonAt(iTracked)) {
        if (pButton->IsSeparator() || ((pButton->style & TBBS_DISABLED) && !CanHighlightDisabledItems()))
            iTracked = -1;
    } else {
        iTracked = -1;
    }
    // Leave tracking ends once Windows has reported a leave, so it is asked for again whenever
    // m_bTracked is not set.
    if (!m_bTracked) {
        TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_bTracked = TrackMouseLeave(&tme);
    }
    // The button under the mouse is drawn pressed because the user is still holding the press that
    // began on the host bar. The old button is released before the new one is marked, so one at
    // most looks pressed.
    if (iTracked != trackedButton) {
        const int iOld = trackedButton;
        trackedButton = iTracked;
        if (const CZUDPToolbarButton* pOld = GetButtonAt(iOld)) {
            ChangeButtonStyle(iOld, pOld->style & ~UINT(TBBS_PRESSED));
            InvalidateButton(iOld);
        }
        if (const CZUDPToolbarButton* pNew = GetButtonAt(iTracked)) {
            ChangeButtonStyle(iTracked, pNew->style | TBBS_PRESSED);
            InvalidateButton(iTracked);
        }
        UpdateWindow();
        SetHotButton(trackedButton);
    }
    if (const CZUDPToolbarButton* pTracked = GetButtonAt(trackedButton))
        ShowCommandMessageString(pTracked->commandId);
    else if (!IsHelpModeTracking()) {
        if (CWnd* pOwner = GetOwner())
            pOwner->SendMessage(WM_SETMESSAGESTRING, kDropDownIdlePrompt);
    }
    (void)nFlags;
}

void CZUDPDropDownToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    if (!g_customizeMode && !rectClient.PtInRect(point)) {
        // Releasing outside the popup closes it without a choice. The return is needed because the
        // frame deletes itself during DestroyWindow and this bar must not go on working after
        // that.
        if (CWnd* pFrame = DYNAMIC_DOWNCAST(CZUDPDropDownFrame, GetParent())) {
            pFrame->DestroyWindow();
            return;
        }
    }
    // The press happened on the host bar: the button under the mouse is the
    // one pressed here.
    if (CZUDPToolbarButton* pTracked = GetButtonAt(trackedButton)) {
        // The base handler expects the button that took the press; setting the capture index by
        // hand makes the release count as a click on it. The pressed look is removed first.
        m_iButtonCapture = trackedButton;
        ChangeButtonStyle(trackedButton, pTracked->style & ~UINT(TBBS_PRESSED));
    }
    trackedButton = -1;
    lastMove = CPoint(-1, -1);
    CZUDPToolBar::OnLButtonUp(nFlags, point);
}

// ---------------------------------------------------------------------------
// The button

CZUDPDropDownToolbarButton::CZUDPDropDownToolbarButton() { locked = TRUE; }

// The first button with a command becomes the current one, so a short click has something to send.
// If the toolbar is not found among the live drop-down toolbars, no command is set here.
CZUDPDropDownToolbarButton::CZUDPDropDownToolbarButton(LPCTSTR lpszName, CZUDPDropDownToolBar* pToolBar)
    : dropDownName(lpszName)
{
    locked = TRUE;
    SetSourceToolbar(pToolBar);
    if (CZUDPToolBar* pSource = GetSourceToolbar()) {
        for (int i = 0; i < pSource->GetCount(); i++) {
            CZUDPToolbarButton* pButton = pSource->GetButtonAt(i);
            if (!pButton->IsSeparator() && HasCommand(pButton->commandId)) {
                SetCurrentCommand(pButton->commandId);
                break;
            }
        }
    }
}

// Both links are cut before the window is destroyed. Otherwise the frame's OnDestroy and
// PostNcDestroy would call back into a button that is already being torn down.
CZUDPDropDownToolbarButton::~CZUDPDropDownToolbarButton()
{
    KillHoldTimer();
    if (openFrame != nullptr) {
        CZUDPDropDownFrame* pFrame = openFrame;
        openFrame = nullptr;
        pFrame->parentButton = nullptr;
        if (IsLiveWindow(pFrame))
            pFrame->DestroyWindow();
    }
}

// Keeps two ways to find the toolbar: the resource id, and the address for a toolbar whose id is
// 0.
void CZUDPDropDownToolbarButton::SetSourceToolbar(CZUDPToolBar* pToolBar)
{
    sourceToolbarWindow = pToolBar;
    sourceToolbarId = pToolBar != nullptr ? pToolBar->GetResourceID() : 0;
}

// The stored address is compared and not followed, since the toolbar may have been destroyed
// meanwhile. With a non-zero id, a toolbar made anew from the same resource is found again; with
// id 0 only the same object matches. Callers must expect null.
CZUDPToolBar* CZUDPDropDownToolbarButton::GetSourceToolbar() const
{
    if (sourceToolbarId == 0 && sourceToolbarWindow == nullptr)
        return nullptr;
    for (POSITION pos = g_toolbarList.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = g_toolbarList.GetNext(pos);
        auto* pBar = static_cast<CZUDPToolBar*>(pObject);
        // The window check comes first, so that a toolbar without a live window is passed over
        // before its class is asked for.
        if (!IsMappedWindow(pBar) || !pBar->IsKindOf(RUNTIME_CLASS(CZUDPDropDownToolBar)))
            continue;
        if (sourceToolbarId != 0 ? pBar->GetResourceID() == sourceToolbarId : pBar == sourceToolbarWindow)
            return pBar;
    }
    return nullptr;
}

// May be called with no timer running. Clearing the static pointer matters as much as stopping the
// timer: it keeps a late tick from reaching a button that stopped waiting or was destroyed.
void CZUDPDropDownToolbarButton::KillHoldTimer()
{
    if (holdTimer != 0) {
        if (IsLiveWindow(holdTimerWnd))
            g_frameworkSeams.killTimer(holdTimerWnd, holdTimer);
        holdTimer = 0;
        holdTimerWnd = nullptr;
    }
    if (s_timingButton == this)
        s_timingButton = nullptr;
}

// The image index is the number of non-separator buttons before the match, as separators have no
// image. With New, a separator, Open and Save, the command of Save gives image 2. A button with a
// user image gives its own index instead. An unknown command is still taken, with image 0.
void CZUDPDropDownToolbarButton::SetCurrentCommand(UINT uiCmd)
{
    commandId = uiCmd;
    currentImage = 0;
    currentIsUserImage = FALSE;
    CZUDPToolBar* pSource = GetSourceToolbar();
    if (pSource == nullptr)
        return;
    int nImages = 0;
    for (int i = 0; i < pSource->GetCount(); i++) {
        CZUDPToolbarButton* pButton = pSource->GetButtonAt(i);
        if (pButton->IsSeparator())
            continue;
        if (pButton->commandId == uiCmd) {
            currentIsUserImage = pButton->usesUserImage;
            currentImage = pButton->usesUserImage ? pButton->userImageIndex : nImages;
            return;
        }
        ++nImages;
    }
}

BOOL CZUDPDropDownToolbarButton::DropDownToolbar(CWnd* pWnd)
{
    CZUDPToolBar* pSource = GetSourceToolbar();
    if (pSource == nullptr || openFrame != nullptr)
        return FALSE;
    if (pWnd == nullptr)
        pWnd = parentWnd;
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    // Below a horizontal bar, to the right of a vertical one. For a button from (10, 0) to (33,
    // 22) the popup starts at (9, 22) or (34, 0) in the bar's client coordinates, which are then
    // turned into screen ones.
    CPoint pt = IsHorizontalHost(pWnd) ? CPoint(rect.left - 1, rect.bottom) : CPoint(rect.right + 1, rect.top);
    pWnd->ClientToScreen(&pt);
    auto* pFrame = new CZUDPDropDownFrame;
    // Both links are set before the window is created, because the frame's OnCreate already reads
    // parentButton to find the host bar.
    pFrame->parentButton = this;
    openFrame = pFrame;
    if (!pFrame->CreateDropDown(pWnd, pt.x, pt.y, pSource)) {
        // A frame whose window was never made is deleted here.
        if (pFrame->GetSafeHwnd() == nullptr)
            delete pFrame;
        openFrame = nullptr;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK CZUDPDropDownToolbarButton::HoldTimerProc(HWND hWnd, UINT, UINT_PTR idEvent, DWORD)
{
    // The system drops what a timer procedure lets escape without a word:
    // the guard counts it as a failed handler.
    AfxCallbackGuard(0, [&] {
        CZUDPDropDownToolbarButton* pButton = s_timingButton;
        // A tick that no longer fits the waiting button, because that button stopped or another
        // took over, just ends its timer.
        if (pButton == nullptr || idEvent != kHoldTimerId || pButton->holdTimerWnd != hWnd) {
            g_frameworkSeams.killTimer(hWnd, idEvent);
            return 0;
        }
        // holdTimer is still set at this point, and that is how OnClick tells the tick from a
        // fresh press: it takes its second half and opens the window.
        pButton->OnClick(CWnd::FromHandlePermanent(hWnd), FALSE);
        return 0;
    });
}

// Runs in two steps. With no timer running it starts one and returns; called again while the timer
// is set, it stops the timer and opens the popup, or closes one that is already open. It returns
// FALSE on every path.
BOOL CZUDPDropDownToolbarButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    if (holdTimer == 0) {
        // A press: the window opens when it is held long enough.
        CWnd* pTimerWnd = parentWnd != nullptr ? parentWnd : pWnd;
        if (pTimerWnd == nullptr || pTimerWnd->GetSafeHwnd() == nullptr)
            return FALSE;
        // The timer procedure can find just one button through the static pointer, so a wait still
        // running for another button is ended first.
        if (s_timingButton != nullptr && s_timingButton != this)
            s_timingButton->KillHoldTimer();
        holdTimerWnd = pTimerWnd->GetSafeHwnd();
        holdTimer = g_frameworkSeams.setTimer(holdTimerWnd, kHoldTimerId, s_holdDelay, HoldTimerProc);
        if (holdTimer != 0)
            s_timingButton = this;
        else
            holdTimerWnd = nullptr;
        return FALSE;
    }
    KillHoldTimer();
    CZUDPToolBar* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, parentWnd);
    // DestroyWindow leads to the frame's OnDestroy, which sets openFrame to null, so it needs no
    // clearing here.
    if (openFrame != nullptr) {
        openFrame->DestroyWindow();
        if (pBar != nullptr)
            pBar->HighlightButton(nullptr);
    } else if (!(bDelay && !g_customizeMode && DYNAMIC_DOWNCAST(CZUDPPopupMenuBar, parentWnd) != nullptr)) {
        // Reached unless this is a delayed click in a popup menu outside customizing. The timer
        // passes bDelay as FALSE, so holding the button opens the window there too.
        if (DropDownToolbar(pWnd) && pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CZUDPMenuBar)))
            pBar->HighlightButton(this);
    }
    if (parentWnd != nullptr && parentWnd->GetSafeHwnd() != nullptr)
        parentWnd->InvalidateRect(&rect);
    return FALSE;
}

// A timer still running means the press was shorter than the hold delay. Once it has fired, the
// release closes an open window and returns TRUE, so that no command follows the hold.
BOOL CZUDPDropDownToolbarButton::OnClickUp()
{
    if (holdTimer != 0) {
        // A short click: the bar sends the current command.
        KillHoldTimer();
        return FALSE;
    }
    if (openFrame != nullptr) {
        openFrame->DestroyWindow();
        if (CZUDPMenuBar* pBar = DYNAMIC_DOWNCAST(CZUDPMenuBar, parentWnd))
            pBar->HighlightButton(nullptr);
    }
    return TRUE;
}

// Also called by the frame once its window is gone, so that the button is repainted without its
// open look.
void CZUDPDropDownToolbarButton::CancelMode()
{
    KillHoldTimer();
    if (parentWnd != nullptr && parentWnd->GetSafeHwnd() != nullptr) {
        parentWnd->InvalidateRect(&rect);
        parentWnd->UpdateWindow();
    }
}

void CZUDPDropDownToolbarButton::OnParentChanged(CWnd* pWndParent)
{
    // The timer belongs to a window of the old parent and must not fire for a button that has
    // moved to another bar.
    if (pWndParent != parentWnd)
        KillHoldTimer();
    CZUDPToolbarButton::OnParentChanged(pWndParent);
    // These come after the base call so that they have the last word: the button shows an image
    // and no text on any bar.
    showText = FALSE;
    text.Empty();
    usesUserImage = FALSE;
}

BOOL CZUDPDropDownToolbarButton::PrepareContextMenu(CMenu* pMenu)
{
    if (pMenu == nullptr)
        return FALSE;
    for (UINT uiItem : {16911u, 16913u, 16914u, 16915u, 16916u})
        pMenu->EnableMenuItem(uiItem, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

int CZUDPDropDownToolbarButton::DrawInCommandList(CDC* pDC, const CRect& rectRow, BOOL bSelected)
{
    // The button's own text is emptied whenever its parent changes, so the list row borrows the
    // drop-down's name for the drawing.
    const CString strSaved = text;
    text = dropDownName;
    const int nWidth = CZUDPToolbarButton::DrawInCommandList(pDC, rectRow, bSelected);
    text = strSaved;
    return nWidth;
}

int CZUDPDropDownToolbarButton::ArrowSize() const
{
    int nSize = kArrowSize;
    // The scaled size is cut to a whole number: 7 at a scale of 1.5 is 10.5 and gives 10.
    if (g_uiEnvironment.m_dpiScaling && g_uiEnvironment.m_dpiScale != 1.0)
        nSize = int(nSize * g_uiEnvironment.m_dpiScale);
    return nSize;
}

SIZE CZUDPDropDownToolbarButton::CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    // A button that still has no command when it is measured takes the one of the source toolbar's
    // first button.
    if (!HasCommand(commandId)) {
        if (CZUDPToolBar* pSource = GetSourceToolbar())
            if (pSource->GetCount() > 0)
                SetCurrentCommand(pSource->GetButtonAt(0)->commandId);
    }
    const BOOL bShowImage = showImage;
    const int iImage = imageIndex;
    // The base class measures from the button's own image fields, which do not hold the current
    // command's image. They are lent to it for the call and then put back.
    showImage = TRUE;
    imageIndex = currentImage;
    CSize size = CZUDPToolbarButton::CalcSize(pDC, sizeDefault, bHorz);
    showImage = bShowImage;
    imageIndex = iImage;
    const int a = ArrowSize();
    // Room for the corner triangle: with an arrow size of 7 the button is 4 pixels wider, or 9
    // with large icons.
    size.cx += g_largeIcons ? a + 2 : a / 2 + 1;
    return size;
}

// Paints in layers: the background, the current command's image through the base class, the
// triangle, and the border on top. The base call is told to leave out background and border, which
// would otherwise be painted twice or under the triangle.
void CZUDPDropDownToolbarButton::DrawButton(CDC* pDC, const CRect& rectButton, CZUDPToolBarImages*, BOOL bHorz,
                                            BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                            BOOL bGrayDisabledButtons)
{
    PaintBackground(pDC, rectButton, bHighlight);
    const int a = ArrowSize();
    const int w = g_largeIcons ? 2 * a : a;
    const int h = g_largeIcons ? a : a / 2 + 1;

    if (CZUDPToolBar* pSource = GetSourceToolbar()) {
        drawing = TRUE;
        // The large set is used just when it holds images; otherwise the normal set serves large
        // icons too.
        CZUDPToolBarImages* pImages = g_largeIcons && pSource->m_LargeImagesLocked.GetCount() > 0
                                          ? &pSource->m_LargeImagesLocked
                                          : &pSource->m_ImagesLocked;
        if (currentIsUserImage && g_sharedUserImages != nullptr)
            pImages = g_sharedUserImages;
        const int iImage = imageIndex, iUserImage = userImageIndex;
        const BOOL bShowImage = showImage, bNoBackground = noBackground, bUser = usesUserImage;
        // Both indexes get the current image, so the base class finds it whichever one
        // usesUserImage makes it read. The five fields saved above must all be restored after the
        // call.
        imageIndex = userImageIndex = currentImage;
        showImage = noBackground = TRUE;
        usesUserImage = currentIsUserImage;
        CZUDPToolbarButton::DrawButton(pDC, rectButton, pImages, bHorz, bCustomizeMode, bHighlight, FALSE,
                                       bGrayDisabledButtons);
        imageIndex = iImage;
        userImageIndex = iUserImage;
        showImage = bShowImage;
        noBackground = bNoBackground;
        usesUserImage = bUser;
        drawing = FALSE;
    }

    // A small right-angled triangle in the bottom-right corner.
    const int p = (style & TBBS_PRESSED) ? 1 : 0;
    const int R = rectButton.right, B = rectButton.bottom;
    // With an arrow size of 7 and normal icons, w is 7 and h is 4. For a right edge of 100 and a
    // bottom of 50 the points are (92, 47), (97, 47) and (97, 42), with the right angle in the
    // corner. A pressed button shifts all three by one pixel.
    POINT pts[3] = {{R - w - 1 + p, B - h + 1 + p}, {R - h + 1 + p, B - h + 1 + p}, {R - h + 1 + p, B - w - 1 + p}};
    const HDC hDC = pDC->GetSafeHdc();
    // The brush is shared by the whole user interface, so it is selected for this one shape and
    // the old objects are put back. The null pen leaves the triangle without an outline.
    HGDIOBJ hOldBrush = ::SelectObject(hDC, g_uiEnvironment.m_brushDarkShadow.GetSafeHandle());
    HGDIOBJ hOldPen = ::SelectObject(hDC, ::GetStockObject(NULL_PEN));
    ::Polygon(hDC, pts, 3);
    ::SelectObject(hDC, hOldPen);
    ::SelectObject(hDC, hOldBrush);

    if (!bCustomizeMode && HasBorder() && bDrawBorder) {
        // -1 means no border. An open or pressed button counts as pushed if it has a command and
        // as highlighted if it has none; otherwise hovering highlights it, unless it is disabled
        // or indeterminate.
        int nState = -1;
        if (openFrame != nullptr || (style & (TBBS_CHECKED | TBBS_PRESSED)))
            nState = HasCommand(commandId) ? ZUDP_BUTTON_PUSHED : ZUDP_BUTTON_HIGHLIGHTED;
        else if (bHighlight && !(style & (TBBS_INDETERMINATE | TBBS_DISABLED | TBBS_CHECKED)))
            nState = ZUDP_BUTTON_HIGHLIGHTED;
        if (nState >= 0)
            CZUDPVisualManager::GetActiveManager()->DrawButtonBorder(pDC, this, rectButton, nState);
    }
}

// The open window and the hold timer are not taken over here: they belong to the one button that
// started them.
void CZUDPDropDownToolbarButton::CopyFrom(const CZUDPToolbarButton& src)
{
    CZUDPToolbarButton::CopyFrom(src);
    if (const auto* pSrc = DYNAMIC_DOWNCAST(CZUDPDropDownToolbarButton, const_cast<CZUDPToolbarButton*>(&src))) {
        sourceToolbarId = pSrc->sourceToolbarId;
        sourceToolbarWindow = pSrc->sourceToolbarWindow;
        dropDownName = pSrc->dropDownName;
        currentImage = pSrc->currentImage;
    }
    fromCommandList = FALSE;
}

void CZUDPDropDownToolbarButton::Serialize(CArchive& ar)
{
    CZUDPToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        CZUDPToolBar* pSource = GetSourceToolbar();
        // The id, the name and the image are written in the order in which they are read below;
        // changing one side alone breaks stored toolbars. A source that is no longer alive is
        // stored as 0.
        ar << (DWORD)(pSource != nullptr ? pSource->GetResourceID() : 0) << dropDownName << currentImage;
        return;
    }
    DWORD dwSourceId = 0;
    ar >> dwSourceId >> dropDownName >> currentImage;
    sourceToolbarWindow = nullptr;
    // Only a live drop-down toolbar of that resource is taken.
    sourceToolbarId = dwSourceId;
    // With the id 0 and the address null, later searches for the source give up at once, and the
    // button stays without a toolbar to offer.
    if (GetSourceToolbar() == nullptr)
        sourceToolbarId = 0;
    // Works the image out again from the live toolbar, replacing the index just read. This also
    // restores whether it is a user image, which is not stored. Without a source the image becomes
    // 0.
    SetCurrentCommand(commandId);
}

// ---------------------------------------------------------------------------
// The drop-down window

BEGIN_MESSAGE_MAP(CZUDPDropDownFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZUDPDropDownFrame::CZUDPDropDownFrame() = default;

CZUDPDropDownFrame::~CZUDPDropDownFrame()
{
    if (destroyBarWithFrame && IsLiveWindow(&dropDownBar))
        dropDownBar.DestroyWindow();
}

// A position of (-1, -1) stands for "none given" and puts the popup 5 pixels inside the parent's
// client area. The window is created with no size; OnCreate fills the bar and lays the frame out
// before CreateEx returns.
BOOL CZUDPDropDownFrame::CreateDropDown(CWnd* pWndParent, int x, int y, CZUDPToolBar* pSourceToolbar)
{
    PlayMenuSound(2);
    if (s_dropDownClassName.IsEmpty())
        s_dropDownClassName = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorA(nullptr, IDC_ARROW),
                                                  (HBRUSH)(COLOR_BTNFACE + 1), nullptr);
    // Must be set before CreateEx: OnCreate runs inside that call and refuses to create the window
    // without a source toolbar.
    sourceToolbar = pSourceToolbar;
    if (x == -1 && y == -1) {
        position = CPoint(0, 0);
        if (pWndParent != nullptr) {
            CPoint pt(5, 5);
            pWndParent->ClientToScreen(&pt);
            position = pt;
        }
    } else {
        position = CPoint(x, y);
    }
    // The popup is owned by the owner of the host bar, or else by its parent.
    // SendIdleUpdateOfFrame relies on this chain to tell which frame a popup belongs to.
    CWnd* pOwner = pWndParent != nullptr ? pWndParent->GetOwner() : nullptr;
    if (pOwner == nullptr && pWndParent != nullptr)
        pOwner = pWndParent->GetParent();
    if (!CreateEx(0, s_dropDownClassName, title, WS_POPUP, CRect(position, CSize(0, 0)), pOwner, 0))
        return FALSE;
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

// Returning -1 makes the window creation fail. The bar is first created, then given images and
// sizes, then its buttons, and only then laid out, because the layout measures the finished bar.
int CZUDPDropDownFrame::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1 || sourceToolbar == nullptr)
        return -1;
    CWnd* pButtonBar = parentButton != nullptr ? parentButton->parentWnd : nullptr;
    const BOOL bHostHorizontal = IsHorizontalHost(pButtonBar);
    const DWORD dwAlign = bHostHorizontal ? (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT) : (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    if (!dropDownBar.CreateBarEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | dwAlign, CRect(1, 1, 1, 1), kDropDownBarId))
        return -1;
    dropDownBar.m_bLocked = TRUE;
    // The commands go to the offered toolbar's owner, not to this window
    // (a frame without handlers): an unhandled command stays enabled.
    dropDownBar.m_bRouteCommandsViaFrame = FALSE;
    dropDownBar.m_bDisableControlsIfNoHandler = FALSE;
    // The copied buttons keep their image indexes, so this bar needs the same image sets and the
    // same button and image sizes as the source.
    sourceToolbar->m_ImagesLocked.AliasInto(dropDownBar.m_ImagesLocked);
    sourceToolbar->m_ColdImagesLocked.AliasInto(dropDownBar.m_ColdImagesLocked);
    sourceToolbar->m_DisabledImagesLocked.AliasInto(dropDownBar.m_DisabledImagesLocked);
    sourceToolbar->m_LargeImagesLocked.AliasInto(dropDownBar.m_LargeImagesLocked);
    sourceToolbar->m_LargeColdImagesLocked.AliasInto(dropDownBar.m_LargeColdImagesLocked);
    sourceToolbar->m_LargeDisabledImagesLocked.AliasInto(dropDownBar.m_LargeDisabledImagesLocked);
    dropDownBar.m_sizeButtonLocked = sourceToolbar->m_sizeButtonLocked;
    dropDownBar.m_sizeImageLocked = sourceToolbar->m_sizeImageLocked;
    dropDownBar.m_sizeLargeButtonLocked = sourceToolbar->m_sizeLargeButtonLocked;
    dropDownBar.m_sizeLargeImageLocked = sourceToolbar->m_sizeLargeImageLocked;
    dropDownBar.ReplaceBarStyle(dropDownBar.GetBarStyle() & ~DWORD(CBRS_GRIPPER));
    // HandleButtonClick posts the chosen command to this owner, so a choice goes where the source
    // toolbar's own commands go.
    dropDownBar.SetOwner(sourceToolbar->GetOwner());
    // Copies of the offered buttons: the originals stay on their own bar,
    // with their own parent.
    for (int i = 0; i < sourceToolbar->GetCount(); i++)
        dropDownBar.InsertButtonCopy(*sourceToolbar->GetButtonAt(i));
    RecalcLayout();
    ::ReleaseCapture();
    // The mouse button is still down from the press on the host bar. Moving the capture here sends
    // the following moves and the release to the offered buttons.
    dropDownBar.SetCapture();
    return 0;
}

namespace {

// Returns TRUE for every window so that the enumeration goes on to the end. Windows without a
// permanent framework object are passed over.
BOOL CALLBACK CollectDropDownWindow(HWND hWnd, LPARAM lParam)
{
    auto& windows = *reinterpret_cast<std::vector<HWND>*>(lParam);
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CZUDPDropDownFrame)) && ::IsWindowVisible(hWnd))
        windows.push_back(hWnd);
    return TRUE;
}

} // namespace

void CZUDPDropDownFrame::SendIdleUpdateOfFrame(HWND hFrame, WPARAM wParam, LPARAM lParam)
{
    if (hFrame == nullptr)
        return;
    // Collected first, by handle: an update may close a window.
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectDropDownWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND hWnd : windows) {
        // Checked again for each handle, as the update of an earlier popup may have closed this
        // one. Popups whose owner chain ends at another frame are left to that frame.
        if (!::IsWindow(hWnd) || ::GetAncestor(hWnd, GA_ROOTOWNER) != hFrame)
            continue;
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd))
            pWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, lParam, TRUE, TRUE);
    }
}

// Moves the popup back into the work area. For a 100 x 60 popup at (1900, 1000) in a 1920 x 1040
// area, opened by a 22 pixel high button on a horizontal bar, x becomes 1920 - 100 - 1 = 1819 and
// y becomes 1000 - 22 - 60 - 4 = 914, above the button. On a vertical bar it goes to the left of
// the bar instead.
CPoint CZUDPDropDownFrame::PlaceInWorkArea(CPoint pt, CSize size, const CRect& rectWork, BOOL bHasButton,
                                           BOOL bVerticalBar, int barLeft, int buttonHeight)
{
    if (pt.x + size.cx > rectWork.right)
        pt.x = bHasButton && bVerticalBar ? barLeft - size.cx : rectWork.right - size.cx - 1;
    if (pt.y + size.cy > rectWork.bottom)
        pt.y = bHasButton ? pt.y - buttonHeight - size.cy - 4 : pt.y - size.cy;
    // Applied last, so that a popup larger than the work area still shows its top left corner.
    pt.x = std::max(pt.x, rectWork.left);
    pt.y = std::max(pt.y, rectWork.top);
    return pt;
}

// Does nothing until both windows exist, since it can be called while they are still being
// created.
void CZUDPDropDownFrame::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr || dropDownBar.GetSafeHwnd() == nullptr)
        return;
    CWnd* pButtonBar = parentButton != nullptr ? parentButton->parentWnd : nullptr;
    const BOOL bHostHorizontal = IsHorizontalHost(pButtonBar);
    CSize size = dropDownBar.CalcSize(bHostHorizontal);
    // OnSize gives 4 of these 6 pixels to the frame's edges and the other 2 to the bar: a bar
    // measuring 100 x 24 gets a 106 x 30 window and is itself set to 102 x 26.
    size.cx += 6;
    size.cy += 6;
    CRect rectWork;
    // Falls back from the monitor at the popup's position to the primary work area and then to the
    // full screen size, so the rectangle is filled in either way.
    if (!g_foundationSeams.monitorWorkArea(position, &rectWork) && !g_foundationSeams.primaryWorkArea(&rectWork))
        rectWork.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    int barLeft = 0;
    if (pButtonBar != nullptr && pButtonBar->GetSafeHwnd() != nullptr) {
        CRect rectBar;
        pButtonBar->GetWindowRect(&rectBar);
        barLeft = rectBar.left;
    }
    // The corrected point is not stored in position, so each new layout starts again from the
    // place asked for.
    const CPoint pt = PlaceInWorkArea(position, size, rectWork, parentButton != nullptr, !bHostHorizontal, barLeft,
                                      parentButton != nullptr ? parentButton->Rect().Height() : 0);
    SetWindowPos(nullptr, pt.x, pt.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZUDPDropDownFrame::OnSize(UINT, int cx, int cy)
{
    if (dropDownBar.GetSafeHwnd() != nullptr)
        dropDownBar.SetWindowPos(nullptr, 2, 2, cx - 4, cy - 4, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returning TRUE tells Windows that the background is done.
BOOL CZUDPDropDownFrame::OnEraseBkgnd(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    pDC->FillRect(&rectClient, &g_uiEnvironment.m_brushButtonFace);
    return TRUE;
}

// The two nested one-pixel edges fill exactly the 2-pixel margin that OnSize leaves around the
// bar.
void CZUDPDropDownFrame::OnPaint()
{
    CPaintDC dc(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    dc.Draw3dRect(&rectClient, g_uiEnvironment.m_colorLight, g_uiEnvironment.m_colorDarkShadow);
    rectClient.DeflateRect(1, 1);
    dc.Draw3dRect(&rectClient, g_uiEnvironment.m_colorButtonHighlight, g_uiEnvironment.m_colorButtonShadow);
}

// A click in the popup must not take the activation away from the window the user works in.
int CZUDPDropDownFrame::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CZUDPDropDownFrame::OnActivateApp(BOOL bActive, DWORD)
{
    // Switching to another application closes the popup, except while customizing. The close is
    // posted, so the window is not destroyed inside this handler.
    if (!bActive && !g_customizeMode)
        PostMessage(WM_CLOSE);
}

void CZUDPDropDownFrame::OnDestroy()
{
    // The capture is given up only if the offered bar still holds it; by now it may belong to
    // another window.
    if (::GetCapture() == dropDownBar.GetSafeHwnd())
        ::ReleaseCapture();
    if (CZUDPDropDownToolbarButton* pButton = parentButton) {
        // Cleared before the message below is sent: the host bar's handling of the release may
        // come back to the button, which must not destroy this window a second time.
        pButton->openFrame = nullptr;
        pButton->style &= ~UINT(TBBS_PRESSED);
        if (auto* pBar = DYNAMIC_DOWNCAST(CZUDPToolBar, pButton->parentWnd)) {
            if (pBar->GetSafeHwnd() != nullptr) {
                POINT pt = {0, 0};
                g_frameworkSeams.cursorPos(&pt);
                pBar->ScreenToClient(&pt);
                // The host bar saw the press, but the release went to the popup, which had the
                // capture. It is sent one now, at the cursor's place in its own coordinates, so
                // that it can end its press.
                pBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
            }
        }
    }
    Default();
}

// The last step of the window's life. parentButton is null here when the button itself is being
// destroyed. The frame was made with new and deletes itself, so no member may be used afterwards.
void CZUDPDropDownFrame::PostNcDestroy()
{
    if (CZUDPDropDownToolbarButton* pButton = parentButton)
        pButton->CancelMode();
    delete this;
}
