/*
 * Runs the caption of a floating task pane's frame. Clicks on Back, Forward and the pages menu go
 * to the hosted pane, which changes its page history; before every non-client paint the buttons'
 * state is read back from the pane, so nothing here stores history. While the pages menu is open,
 * a flag freezes hover and reset handling and puts off rebuilding the buttons, because the menu
 * hangs from one of them. The menu runs its own message loop, so the frame must be checked again
 * after it.
 */
#include "ui/ribbon/ZUDPTaskPaneMiniFrameWnd.h"

#include "framework/win/Controls.h"
#include "framework/win/WindowHelpers.h"
#include "res/ui/ribbon.h"
#include "ui/docking/ZUDPCaptionButton.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/ribbon/ZUDPTasksPane.h"

IMPLEMENT_SERIAL(CZUDPTaskPaneMiniFrameWnd, CZUDPMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CZUDPTaskPaneMiniFrameWnd, CZUDPMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_NCPAINT()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CZUDPTaskPaneMiniFrameWnd::OnNeedTipText)
END_MESSAGE_MAP()

CZUDPTasksPane* CZUDPTaskPaneMiniFrameWnd::GetHostedTasksPane() const
{
    return DYNAMIC_DOWNCAST(CZUDPTasksPane, m_pHostedBar);
}

// Rebuilds the whole button set rather than patching it. It also works before the window exists:
// the buttons and flags are then kept, and OnCreate calls it again to arrange and paint them.
void CZUDPTaskPaneMiniFrameWnd::SetCaptionButtons(DWORD dwButtons)
{
    if (m_bMenuBtnPressed) {
        // The pages menu runs from the menu button: the buttons are made
        // again once it has closed.
        m_dwCaptionButtons = dwButtons | 0x70;
        // ShowCustomizeMenu sees this flag when the menu has closed and calls back with the kept
        // flags.
        m_bCaptionButtonsPending = TRUE;
        return;
    }
    m_bCaptionButtonsPending = FALSE;
    RemoveAllCaptionButtons();
    CZUDPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CZUDPBaseControlBar, m_pHostedBar);
    if ((dwButtons & ZUDP_CAPTION_BTN_CLOSE) && pBar != nullptr && pBar->CanClose())
        AddCaptionButtonForHit(ZUDP_HIT_CLOSE);
    if (dwButtons & ZUDP_CAPTION_BTN_PIN)
        AddCaptionButtonForHit(ZUDP_HIT_PIN);
    if (dwButtons & ZUDP_CAPTION_BTN_MENU)
        AddCaptionButtonForHit(ZUDP_HIT_MENU);
    // AddCaptionButtonForHit puts each of these at the head of the list, so the pages menu ends up
    // before Forward, and Forward before Back.
    AddCaptionButtonForHit(ZUDP_TASKSPANE_HIT_BACK);
    AddCaptionButtonForHit(ZUDP_TASKSPANE_HIT_FORWARD);
    AddCaptionButtonForHit(ZUDP_TASKSPANE_HIT_PAGES);
    m_dwCaptionButtons = dwButtons | 0x70;
    if (m_hWnd == nullptr)
        return;
    ArrangeCaptionButtons();
    SyncCaptionTooltips();
    UpdateCaptionTooltipRects();
    // Sent, not posted, so OnNcPaint refreshes the navigation state and draws the new buttons
    // before this returns.
    SendMessage(WM_NCPAINT);
}

int CZUDPTaskPaneMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The frame sets its buttons again for a bar that may close; a pane
    // that may not close still needs its navigation in the caption.
    SetCaptionButtons(m_dwCaptionButtons);
    return 0;
}

void CZUDPTaskPaneMiniFrameWnd::GetBorderMargins(CRect& rect) const { rect.SetRect(3, 3, 3, 3); }

void CZUDPTaskPaneMiniFrameWnd::DrawBorder(CDC* pDC) { CZUDPMiniFrameWnd::DrawBorder(pDC); }

void CZUDPTaskPaneMiniFrameWnd::DrawCaptionButtons(CDC* pDC)
{
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // The pin of a pinned frame shows the pinned glyph.
        const BOOL bState = !(pButton->GetHitCode() == ZUDP_HIT_PIN && m_nPinState != 0);
        pButton->Draw(pDC, FALSE, TRUE, bState, FALSE);
        pButton->m_clrForeground = (COLORREF)-1;
    }
}

int CZUDPTaskPaneMiniFrameWnd::ShowCustomizeMenu(int nHit)
{
    // The handle is copied to a local because the calls below can destroy the frame, and then no
    // member may be read.
    const HWND hWnd = m_hWnd;
    if (CZUDPTasksPane* pPane = GetHostedTasksPane()) {
        switch (nHit) {
        case ZUDP_TASKSPANE_HIT_BACK:
            pPane->OnPressBackButton();
            break;
        case ZUDP_TASKSPANE_HIT_FORWARD:
            pPane->OnPressForwardButton();
            break;
        case ZUDP_TASKSPANE_HIT_PAGES:
            if (auto* pMenuButton =
                    DYNAMIC_DOWNCAST(CZUDPCaptionMenuButton, FindCaptionButton(ZUDP_TASKSPANE_HIT_PAGES))) {
                m_bMenuBtnPressed = TRUE;
                pPane->ShowPagesMenu(pMenuButton, this);
                // The menu ran a loop of its own: the frame may have gone
                // (the pane docked meanwhile).
                if (!IsLiveWindowOf(hWnd, this))
                    return nHit;
                m_bMenuBtnPressed = FALSE;
                // The pressed flag is cleared first, or SetCaptionButtons would only put the work
                // off again. The 0x70 bits are taken out because it adds them itself: flags kept
                // as 0x75 go in as 0x05 and are stored as 0x75 again.
                if (m_bCaptionButtonsPending)
                    SetCaptionButtons(m_dwCaptionButtons & ~0x70u);
            }
            break;
        default:
            break;
        }
    }
    // A page change runs the pane's own code too, so the frame is checked once more before the
    // base class touches it.
    if (!IsLiveWindowOf(hWnd, this))
        return nHit;
    return CZUDPMiniFrameWnd::ShowCustomizeMenu(nHit);
}

CZUDPCaptionButton* CZUDPTaskPaneMiniFrameWnd::AddCaptionButtonForHit(UINT nHit)
{
    // At most one button per hit code: asking again returns the one already in the list.
    if (CZUDPCaptionButton* pButton = FindCaptionButton(nHit))
        return pButton;
    CZUDPCaptionButton* pButton = nullptr;
    switch (nHit) {
    case ZUDP_TASKSPANE_HIT_BACK:
    case ZUDP_TASKSPANE_HIT_FORWARD:
        pButton = new CZUDPCaptionButton(nHit, TRUE);
        break;
    case ZUDP_TASKSPANE_HIT_PAGES: {
        auto* pMenuButton = new CZUDPCaptionMenuButton(nHit);
        pMenuButton->m_bOSMenu = FALSE;
        pButton = pMenuButton;
        break;
    }
    default:
        return CZUDPMiniFrameWnd::AddCaptionButtonForHit(nHit);
    }
    m_lstCaptionButtons.AddHead(pButton);
    return pButton;
}

void CZUDPTaskPaneMiniFrameWnd::TrackCaptionButtonHover(CPoint ptScreen)
{
    if (!m_bMenuBtnPressed)
        CZUDPMiniFrameWnd::TrackCaptionButtonHover(ptScreen);
}

void CZUDPTaskPaneMiniFrameWnd::ResetCaptionButtonStates()
{
    if (!m_bMenuBtnPressed)
        CZUDPMiniFrameWnd::ResetCaptionButtonStates();
}

void CZUDPTaskPaneMiniFrameWnd::UpdateNavigationButtons()
{
    CZUDPTasksPane* pPane = GetHostedTasksPane();
    // With no hosted task pane the buttons are not hidden, but Back and Forward are disabled
    // below.
    const BOOL bHide = pPane != nullptr && (pPane->GetPageCount() < 2 || pPane->IsNavigationToolbarEnabled());
    for (UINT nHit : {UINT(ZUDP_TASKSPANE_HIT_BACK), UINT(ZUDP_TASKSPANE_HIT_FORWARD), UINT(ZUDP_TASKSPANE_HIT_PAGES)}) {
        CZUDPCaptionButton* pButton = FindCaptionButton(nHit);
        if (pButton == nullptr)
            continue;
        pButton->m_bHidden = bHide;
        if (nHit == ZUDP_TASKSPANE_HIT_BACK)
            pButton->m_bEnabled = pPane != nullptr && pPane->IsBackButtonEnabled();
        else if (nHit == ZUDP_TASKSPANE_HIT_FORWARD)
            pButton->m_bEnabled = pPane != nullptr && pPane->IsForwardButtonEnabled();
    }
}

void CZUDPTaskPaneMiniFrameWnd::OnNcPaint()
{
    // The hidden flags must be settled before the buttons are arranged, and the arrangement before
    // the base class paints them.
    UpdateNavigationButtons();
    ArrangeCaptionButtons();
    CZUDPMiniFrameWnd::OnNcPaint();
}

BOOL CZUDPTaskPaneMiniFrameWnd::OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult)
{
    *pResult = 0;
    CToolTipCtrl* pToolTip = GetCaptionToolTip();
    if (pToolTip == nullptr || pNMH->hwndFrom != pToolTip->GetSafeHwnd())
        return FALSE;
    const INT_PTR nIndex = (INT_PTR)pNMH->idFrom;
    // The tool's id is the button's place in the list counted from 1, so id 1 is the button at
    // index 0.
    if (nIndex >= 1 && nIndex <= m_lstCaptionButtons.GetCount()) {
        auto* pButton = static_cast<CZUDPCaptionButton*>(m_lstCaptionButtons.GetAt(m_lstCaptionButtons.FindIndex(nIndex - 1)));
        // The tooltip reads the text through the pointer after this handler has returned, so the
        // string must outlive the call. It is shared by all frames and holds the last text asked
        // for.
        static CString s_strTip;
        BOOL bOwn = TRUE;
        switch (pButton->GetHitCode()) {
        case ZUDP_TASKSPANE_HIT_BACK: {
            CZUDPLocalResource useLibraryResources;
            s_strTip.LoadString(IDS_ZUDP_TASKS_BACK);
            break;
        }
        case ZUDP_TASKSPANE_HIT_FORWARD: {
            CZUDPLocalResource useLibraryResources;
            s_strTip.LoadString(IDS_ZUDP_TASKS_FORWARD);
            break;
        }
        case ZUDP_TASKSPANE_HIT_PAGES:
            // The frame's own wording, not the pane's "Other Task Panes".
            s_strTip = "Other Tasks Pane";
            break;
        default:
            bOwn = FALSE;
            break;
        }
        if (bOwn) {
            reinterpret_cast<NMTTDISPINFOA*>(pNMH)->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(s_strTip));
            return TRUE;
        }
    }
    return CZUDPMiniFrameWnd::OnNeedTipText(id, pNMH, pResult);
}
