/*
 * Gives a print preview its surrounding bars: either the frame's ribbon goes into preview mode or
 * a toolbar is built in the preview's tool area, and page numbers go to a status bar. OnCreate
 * chooses between the two and records what it found; the update and page-number handlers work from
 * those members, and OnDestroy ends the ribbon mode and clears the status text. The ribbon and
 * status bar belong to the frame, so each pointer is kept with its window handle, which later uses
 * check first.
 */
#include "ui/docking/ZUDPPrintPreviewView.h"

#include "framework/win/WindowHelpers.h"
#include "res/ui/docking.h"
#include "ui/commandbars/ZUDPToolbarButton.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPFrameWnd.h"
#include "ui/docking/ZUDPGlobalUtils.h"
#include "ui/docking/ZUDPStatusBar.h"
#include "ui/foundation/ZUDPPngImage.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonButton.h"
#include "ui/ribbon/ZUDPRibbonCategory.h"

IMPLEMENT_DYNAMIC(CZUDPPrintPreviewToolBar, CZUDPToolBar)
IMPLEMENT_DYNCREATE(CZUDPPrintPreviewView, CPreviewView)

BEGIN_MESSAGE_MAP(CZUDPPrintPreviewToolBar, CZUDPToolBar)
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

INT_PTR CZUDPPrintPreviewToolBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    CZUDPLocalResource locaRes;
    return CZUDPToolBar::OnToolHitTest(point, pTI);
}

// Ends the message here: neither the base handler nor Default() runs, so the right click isn't
// passed on to a parent window either.
void CZUDPPrintPreviewToolBar::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    (void)point;
}

void CZUDPPrintPreviewToolBar::OnDestroy()
{
    // Unregisters before the base handler runs, while the window can still be used to look up its
    // dock manager.
    if (CZUDPDockManager* pManager = g_globalUtils.DockManagerOfWindow(this))
        pManager->UnregisterBar(this, FALSE, FALSE, FALSE, nullptr);
    CZUDPToolBar::OnDestroy();
}

// ---------------------------------------------------------------------------
// The view

BOOL CZUDPPrintPreviewView::s_bLargeIcons = TRUE;

BEGIN_MESSAGE_MAP(CZUDPPrintPreviewView, CPreviewView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CZUDPPrintPreviewView::OnUpdatePreviewNumPage)
END_MESSAGE_MAP()

namespace {
// The control id of a frame's ribbon bar.
constexpr UINT kRibbonBarId = 0xE806;
} // namespace

CZUDPPrintPreviewView::~CZUDPPrintPreviewView() = default;

// Returns the parent frame only for a CZUDPMDIChildWnd that has one, otherwise the view's own
// frame. On null, OnCreate adds no bars.
CFrameWnd* CZUDPPrintPreviewView::BarsFrame()
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CZUDPMDIChildWnd))) {
        if (CFrameWnd* pTop = pFrame->GetParentFrame())
            pFrame = pTop;
    }
    return pFrame;
}

int CZUDPPrintPreviewView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    (void)lpCreateStruct;
    if (Default() == -1)
        return -1;
    CFrameWnd* pFrame = BarsFrame();
    if (pFrame == nullptr)
        return 0;

    // A frame with a ribbon (child 0xE806) shows the ribbon's print-preview
    // category instead of the preview's toolbar.
    if (auto* pRibbon = DYNAMIC_DOWNCAST(CZUDPRibbonBar, pFrame->GetDlgItem(kRibbonBarId))) {
        m_pWndRibbonBar = pRibbon;
        m_hWndRibbonBar = pRibbon->GetSafeHwnd();
        pRibbon->SetPrintPreviewMode(TRUE);
    } else if (IsLiveWindow(m_pToolBar)) {
        CZUDPLocalResource locaRes;
        const BOOL bHighColor = g_uiEnvironment.m_highColorImages && g_uiEnvironment.m_bitsPerPixel >= 16 &&
                                !g_uiEnvironment.m_whiteOnBlack && !g_uiEnvironment.m_blackOnWhite;
        // A toolbar that was created but couldn't load its buttons is destroyed again, and 0
        // rather than -1 is returned so that the preview still opens.
        if (!m_wndToolBar.CreateBar(m_pToolBar, 0x50402808, AFX_IDW_TOOLBAR) ||
            !m_wndToolBar.LoadButtonsResource(IDR_ZUDP_PRINT_PREVIEW, 0, 0, TRUE, 0, 0,
                                              bHighColor ? IDB_ZUDP_PRINT_PREVIEW_HICOLOR : 0)) {
            if (IsLiveWindow(&m_wndToolBar))
                m_wndToolBar.DestroyWindow();
            return 0;
        }
        m_wndToolBar.SetOwner(this);

        // The pages button alternates between two images, which the resource keeps on two buttons.
        // The second is read for its image and then removed, which can shift the indexes behind
        // it: with two-pages at 2 and pages at 3, pages ends up at 2. Hence the second lookup.
        m_iPagesBtnIndex = m_wndToolBar.FindCommandIndex(AFX_ID_PREVIEW_NUMPAGE);
        if (CZUDPToolbarButton* pButton = m_wndToolBar.GetButtonAt(m_iPagesBtnIndex))
            m_iOnePageImageIndex = pButton->GetActiveImage();
        const int iTwoPages = m_wndToolBar.FindCommandIndex(ID_ZUDP_PREVIEW_TWO_PAGES);
        if (CZUDPToolbarButton* pButton = m_wndToolBar.GetButtonAt(iTwoPages)) {
            m_iTwoPageImageIndex = pButton->GetActiveImage();
            m_wndToolBar.RemoveButton(iTwoPages);
            m_iPagesBtnIndex = m_wndToolBar.FindCommandIndex(AFX_ID_PREVIEW_NUMPAGE);
        }
        const int iPrint = m_wndToolBar.FindCommandIndex(AFX_ID_PREVIEW_PRINT);
        if (iPrint >= 0)
            m_wndToolBar.SetButtonDisplay(iPrint, nullptr, TRUE, TRUE);
        const int iClose = m_wndToolBar.FindCommandIndex(AFX_ID_PREVIEW_CLOSE);
        if (iClose >= 0)
            m_wndToolBar.SetButtonDisplay(iClose, nullptr, TRUE, FALSE);

        // The dock manager of the frame that holds the preview makes room
        // for the toolbar among that frame's bars; the tool area then only
        // follows it.  (An MDI child previews in its own window: its bars,
        // not the MDI frame's, make the room.)
        if (CZUDPDockManager* pManager = g_globalUtils.DockManagerOfWindow(GetParentFrame())) {
            // Only a successful registration turns m_bTakesRoom off; PositionToolbar reads that
            // flag to decide whose rectangle counts.
            if (pManager->RegisterBar(&m_wndToolBar))
                m_pToolBar->m_bTakesRoom = FALSE;
        }
        // Copying the normal sizes over the large ones must come before PositionToolbar, which
        // measures the toolbar.
        if (!s_bLargeIcons && g_largeIcons) {
            m_wndToolBar.m_sizeLargeButtonLocked = m_wndToolBar.m_sizeButtonLocked;
            m_wndToolBar.m_sizeLargeImageLocked = m_wndToolBar.m_sizeImageLocked;
        }
        PositionToolbar();
    }

    if (CWnd* pBar = pFrame->GetDlgItem(AFX_IDW_STATUS_BAR)) {
        if (pBar->IsKindOf(RUNTIME_CLASS(CZUDPStatusBar))) {
            m_pWndStatusBar = static_cast<CZUDPStatusBar*>(pBar);
            m_hWndStatusBar = pBar->GetSafeHwnd();
            m_pWndStatusBar->SetPaneText(CZUDPStatusBar::kMessagePane, nullptr, TRUE);
        }
    }
    return 0;
}

CZUDPStatusBar* CZUDPPrintPreviewView::LiveStatusBar() const
{
    return m_pWndStatusBar != nullptr && IsLiveWindowOf(m_hWndStatusBar, m_pWndStatusBar) ? m_pWndStatusBar : nullptr;
}

void CZUDPPrintPreviewView::PositionToolbar()
{
    // No toolbar window exists when the ribbon serves, or when a size message comes before
    // OnCreate has built it.
    if (!IsLiveWindow(&m_wndToolBar) || !IsLiveWindow(m_pToolBar))
        return;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        return;
    const CSize size = m_wndToolBar.CalcStretchSize(TRUE, TRUE);
    CRect rcFrame;
    pFrame->GetClientRect(&rcFrame);
    const int cx = rcFrame.Width();
    const int cy = size.cy;

    // Where the frame's layout put the toolbar: the tool area moves there
    // (the dock manager places it in the frame's coordinates, though its
    // parent is the tool area).
    CRect rcTool;
    // While the tool area takes room itself, its present position is kept. Otherwise the toolbar's
    // offset within the tool area is read as a frame position: if the dock manager placed the
    // toolbar at (0, 30), the tool area moves to (0, 30) in the frame and the toolbar goes back to
    // (0, 0) inside it.
    if (m_pToolBar->m_bTakesRoom) {
        m_pToolBar->GetWindowRect(&rcTool);
        pFrame->ScreenToClient(&rcTool);
    } else {
        m_wndToolBar.GetWindowRect(&rcTool);
        m_pToolBar->ScreenToClient(&rcTool);
    }
    m_pToolBar->SetWindowPos(nullptr, rcTool.left, rcTool.top, cx, cy,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_wndToolBar.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pToolBar->m_nHeight = cy;

    // The size is stored before RecalcLayout because the layout may resize the view and enter this
    // method again; the nested call then finds it unchanged and stops. The initial -1 values make
    // the first placement lay out the frame.
    if (cx != m_nSimpleWidth || cy != m_nSimpleHeight) {
        m_nSimpleWidth = cx;
        m_nSimpleHeight = cy;
        pFrame->RecalcLayout(TRUE);
        pFrame->UpdateWindow();
    }
}

void CZUDPPrintPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CPreviewView::OnSize(nType, cx, cy);
    PositionToolbar();
}

BOOL CZUDPPrintPreviewView::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager()) {
        if (pManager->FillMDIClientBackground(pDC, this, rc))
            return TRUE;
    }
    return CPreviewView::OnEraseBkgnd(pDC);
}

void CZUDPPrintPreviewView::OnDestroy()
{
    if (CZUDPStatusBar* pStatusBar = LiveStatusBar())
        pStatusBar->SetPaneText(CZUDPStatusBar::kMessagePane, nullptr, TRUE);
    m_pWndStatusBar = nullptr;
    m_hWndStatusBar = nullptr;
    // The ribbon, while it is still the same window, shows its categories
    // again.
    if (m_pWndRibbonBar != nullptr && IsLiveWindowOf(m_hWndRibbonBar, m_pWndRibbonBar))
        m_pWndRibbonBar->SetPrintPreviewMode(FALSE);
    m_pWndRibbonBar = nullptr;
    m_hWndRibbonBar = nullptr;
    m_pNumPageButton = nullptr;
    // The toolbar's window is a child of the tool area, not of the view, so it wouldn't go with
    // the view's window. Destroying it here also runs its OnDestroy, which unregisters it from the
    // dock manager.
    if (IsLiveWindow(&m_wndToolBar))
        m_wndToolBar.DestroyWindow();
    CPreviewView::OnDestroy();
}

// The description holds two formats divided by a line feed, the first for one page and the second
// for a range. With nPage 3 and two pages displayed, the second gets 3 and 3 + 2 - 1 = 4. A
// missing or empty format leaves the text shown before.
void CZUDPPrintPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed)
{
    if (m_pPreviewInfo == nullptr)
        return;
    CString strFormat;
    // A description without a line feed has no text for several pages.
    if (!AfxExtractSubString(strFormat, m_pPreviewInfo->m_strPageDesc, nPagesDisplayed == 1 ? 0 : 1, '\n') ||
        strFormat.IsEmpty())
        return;
    CString text;
    if (nPagesDisplayed == 1)
        text.Format(strFormat, nPage);
    else
        text.Format(strFormat, nPage, nPage + nPagesDisplayed - 1);
    if (CZUDPStatusBar* pStatusBar = LiveStatusBar()) {
        pStatusBar->SetPaneText(CZUDPStatusBar::kMessagePane, text, TRUE);
    } else if (CFrameWnd* pFrame = GetParentFrame()) {
        // SendMessage returns only after the frame has handled the text, so the local string
        // outlives its use.
        pFrame->SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)(LPCTSTR)text);
    }
}

void CZUDPPrintPreviewView::OnUpdatePreviewNumPage(CCmdUI* pCmdUI)
{
    CPreviewView::OnUpdateNumPageChange(pCmdUI);
    if (m_pWndRibbonBar != nullptr) {
        UpdateRibbonPagesButton();
        return;
    }
    if (!IsLiveWindow(&m_wndToolBar))
        return;
    CZUDPToolbarButton* pButton = m_wndToolBar.GetButtonAt(m_iPagesBtnIndex);
    if (pButton == nullptr)
        return;
    // The button offers the other count: two pages while one shows.
    const int iImage = GetPagesShown() == 1 ? m_iTwoPageImageIndex : m_iOnePageImageIndex;
    // An index of -1 means that OnCreate found no such button, and the image is then left alone.
    // Comparing first keeps repeated updates from redrawing a button that is already right.
    if (iImage >= 0 && pButton->GetActiveImage() != iImage) {
        pButton->AssignImage(iImage);
        m_wndToolBar.InvalidateButton(m_iPagesBtnIndex);
    }
}

void CZUDPPrintPreviewView::UpdateRibbonPagesButton()
{
    if (!IsLiveWindowOf(m_hWndRibbonBar, m_pWndRibbonBar))
        return;
    // Found again at each update: the program may rebuild the preview
    // category's panels while the preview shows.
    CZUDPRibbonCategory* pCategory = m_pWndRibbonBar->GetPrintPreviewCategory();
    m_pNumPageButton = pCategory != nullptr
                           ? DYNAMIC_DOWNCAST(CZUDPRibbonButton,
                                              pCategory->FindElementByCommandId(AFX_ID_PREVIEW_NUMPAGE, TRUE))
                           : nullptr;
    if (m_pNumPageButton == nullptr)
        return;
    // The button offers the other count: two pages (image 5, key 2) while
    // one shows, one page (image 4, key 1) while two do.
    const BOOL bOnePage = GetPagesShown() == 1;
    const int nImage = bOnePage ? 5 : 4;
    // The image number alone tells whether the button is up to date, so the keys change only
    // together with it.
    if (m_pNumPageButton->GetImageIndex(TRUE) == nImage)
        return;
    m_pNumPageButton->SetImageIndex(nImage, TRUE);
    m_pNumPageButton->SetKeys(bOnePage ? "2" : "1");
    m_pNumPageButton->Redraw();
}
