/*
 * Shows a print preview inside the frame window of a view. CView::DoPrintPreview creates a
 * CPreviewView, lets SetPrintView obtain the printer's DC and page size, and only then switches
 * the frame to preview mode and creates the windows. The preview paints by letting the printing
 * view's OnPrint draw in printer pixels, mapped onto the rectangles that GetPageRect computes.
 * Page and zoom commands change the state and go through SetCurrentPage, which clamps the page,
 * sets the scroll sizes and repaints. OnPreviewClose ends the printing job, gives the frame its
 * former view back and destroys the window.
 */
#include "framework/win/PreviewView.h"

#include "framework/win/DC.h"
#include "framework/win/CommandIds.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/WindowHelpers.h"

IMPLEMENT_DYNAMIC(CPreviewToolWnd, CWnd)
IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

namespace {

// The grey around the pages, the gap between them and the window's edge,
// and the shadow each page casts.
constexpr int kPreviewMargin = 8;
constexpr int kPreviewShadow = 3;

} // namespace

// ---------------------------------------------------------------------------
// The tool area

BEGIN_MESSAGE_MAP(CPreviewToolWnd, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CPreviewToolWnd::OnSizeParent)
END_MESSAGE_MAP()

BOOL CPreviewToolWnd::Create(CWnd* pFrame)
{
    // Created with no size: the frame's layout gives the bar its place through OnSizeParent.
    return CWnd::CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)),
                                                 (HBRUSH)(COLOR_BTNFACE + 1)),
                          nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                          pFrame, AFX_IDW_PREVIEW_BAR);
}

// Takes a strip off the top of the room still free and leaves the rest to the windows asked later.
// With a free area from 0 to 400 and a height of 30, the bar gets 0 to 30 and the area then starts
// at 30.
LRESULT CPreviewToolWnd::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (pLayout == nullptr || !IsWindowVisible() || !m_bTakesRoom)
        return 0;
    CRect rc(pLayout->rect.left, pLayout->rect.top, pLayout->rect.right, pLayout->rect.top + m_nHeight);
    // In a frame too low for the bar, it gets just what is left, so the free area ends up empty
    // rather than inverted.
    if (rc.bottom > pLayout->rect.bottom)
        rc.bottom = pLayout->rect.bottom;
    pLayout->rect.top = rc.bottom;
    pLayout->sizeTotal.cy += rc.Height();
    // Without a handle the layout is only measured: the area and total are updated but nothing
    // moves. DeferWindowPos may answer another handle, or null on failure, so the result must
    // replace the old one.
    if (pLayout->hDWP != nullptr)
        pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// ---------------------------------------------------------------------------
// Starting a preview

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pDC;
    (void)pInfo;
}

// The new state belongs to DoPrintPreview from here on, also when it fails.
BOOL CView::OnFilePrintPreview(CRuntimeClass* pPreviewViewClass)
{
    return DoPrintPreview(this, pPreviewViewClass != nullptr ? pPreviewViewClass : RUNTIME_CLASS(CPreviewView),
                          new CPrintPreviewState);
}

// Owns pState on every path: it is deleted here, or handed to the preview view, whose destructor
// deletes it.
BOOL CView::DoPrintPreview(CView* pPrintView, CRuntimeClass* pPreviewViewClass, CPrintPreviewState* pState)
{
    if (pState == nullptr)
        return FALSE;
    CFrameWnd* pFrame = GetParentFrame();
    CObject* pObject = pPreviewViewClass != nullptr ? pPreviewViewClass->CreateObject() : nullptr;
    CPreviewView* pView = pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(CPreviewView))
                              ? static_cast<CPreviewView*>(pObject)
                              : nullptr;
    if (pFrame == nullptr || pView == nullptr) {
        delete pObject;
        delete pState;
        return FALSE;
    }
    pView->m_pPreviewState = pState;
    pView->m_pOrigView = this;
    // The printer first: without one nothing of the frame changes.
    if (!pView->SetPrintView(pPrintView != nullptr ? pPrintView : this)) {
        // Only a missing printer DC is reported; when preparing fails with a DC in hand, the
        // preview ends silently.
        if (pView->m_pPreviewInfo == nullptr || pView->m_pPreviewInfo->m_hPrinterDC == nullptr)
            g_frameworkSeams.messageBox(pFrame->GetSafeHwnd(),
                                        "Print preview needs a printer, and no printer is installed.", nullptr,
                                        MB_OK | MB_ICONEXCLAMATION);
        // No window exists yet, so a plain delete is enough; the destructor frees the printer DC,
        // the print info and the state.
        delete pView;
        return FALSE;
    }
    // From here on the frame is changed, so a later failure has to go through OnPreviewClose,
    // which leaves preview mode again.
    pFrame->OnSetPreviewMode(TRUE, pState);
    pView->m_pToolBar = new CPreviewToolWnd;
    CCreateContext context;
    context.m_pCurrentFrame = pFrame;
    context.m_pCurrentDoc = GetDocument();
    context.m_pLastView = this;
    if (!pView->m_pToolBar->Create(pFrame) ||
        !pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pFrame,
                       AFX_IDW_PANE_FIRST, &context)) {
        // The frame gets its things back; the view ends the printing job.
        pView->OnPreviewClose();
        // m_bAutoDelete is still FALSE, so destroying the window in OnPreviewClose did not delete
        // the object.
        delete pView;
        return FALSE;
    }
    // Now the window's end deletes the view. Setting this earlier would make the failure path
    // above delete it twice.
    pView->m_bAutoDelete = TRUE;
    pFrame->SetActiveView(pView);
    pFrame->RecalcLayout();
    // SetPrintView chose the page before there was a window; repeating it now sets the scroll
    // sizes and shows the page number in the frame.
    pView->SetCurrentPage(pView->GetCurrentPage());
    pView->UpdateWindow();
    return TRUE;
}

// ---------------------------------------------------------------------------
// The view

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewCloseCommand)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewView::~CPreviewView()
{
    if (m_pPreviewInfo != nullptr) {
        if (m_pPreviewInfo->m_hPrinterDC != nullptr)
            ::DeleteDC(m_pPreviewInfo->m_hPrinterDC);
        delete m_pPreviewInfo;
    }
    delete m_pPreviewState;
    // OnPreviewClose destroys only the bar's window; the object lives until here.
    delete m_pToolBar;
}

// The base class goes first because the object may be gone after the delete; nothing may use a
// member after that.
void CPreviewView::PostNcDestroy()
{
    CScrollView::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    // A view can be set only once; a second job would replace the print info of the running one.
    if (pPrintView == nullptr || m_pPrintView != nullptr)
        return FALSE;
    m_pPreviewInfo = new CPrintInfo;
    // Set before the call, so that OnPreparePrinting can tell a preview from real printing.
    m_pPreviewInfo->m_bPreview = TRUE;
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo) || m_pPreviewInfo->m_hPrinterDC == nullptr)
        return FALSE;
    const HDC hDC = m_pPreviewInfo->m_hPrinterDC;
    // Page size and resolution are in printer pixels, the units in which the printing view will
    // draw.
    m_sizePage = CSize(::GetDeviceCaps(hDC, HORZRES), ::GetDeviceCaps(hDC, VERTRES));
    m_sizePrinterPPI = CSize(::GetDeviceCaps(hDC, LOGPIXELSX), ::GetDeviceCaps(hDC, LOGPIXELSY));
    // A printer that answers no page cannot be shown.
    if (m_sizePage.cx <= 0 || m_sizePage.cy <= 0 || m_sizePrinterPPI.cx <= 0 || m_sizePrinterPPI.cy <= 0)
        return FALSE;
    // Set only after all checks have passed and just before OnBeginPrinting, so a non-null
    // m_pPrintView tells OnPreviewClose that OnEndPrinting is due.
    m_pPrintView = pPrintView;
    // The handle is kept beside the pointer so that closing can test whether the original view's
    // window still exists.
    m_hWndOrigView = m_pOrigView != nullptr ? m_pOrigView->GetSafeHwnd() : nullptr;
    // A page range that ends before it begins is taken as one page, which the clamping in
    // SetCurrentPage relies on.
    if (m_pPreviewInfo->GetMaxPage() < m_pPreviewInfo->GetMinPage())
        m_pPreviewInfo->SetMaxPage(m_pPreviewInfo->GetMinPage());
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages >= 2 ? 2 : 1;
    // One page cannot be shown as two.
    if (m_pPreviewInfo->GetMaxPage() == m_pPreviewInfo->GetMinPage())
        m_nPages = 1;
    m_nCurrentPage = m_pPreviewInfo->GetMinPage();
    m_pPreviewInfo->m_rectDraw.SetRect(0, 0, m_sizePage.cx, m_sizePage.cy);
    CDC dc;
    dc.Attach(hDC);
    m_pPrintView->OnBeginPrinting(&dc, m_pPreviewInfo);
    // The DC is only lent to the wrapper; m_pPreviewInfo keeps it until the destructor deletes it.
    dc.Detach();
    return TRUE;
}

// The common path for page, zoom and layout changes. Callers may pass a page out of range, and
// must set m_nZoomState and m_nPages first, since the positions follow from them.
void CPreviewView::SetCurrentPage(UINT nPage)
{
    if (m_pPreviewInfo == nullptr)
        return;
    const UINT nMin = m_pPreviewInfo->GetMinPage();
    const UINT nMax = m_pPreviewInfo->GetMaxPage();
    // Two pages shown never start past the last pair.
    const UINT nLast = GetPagesShown() == 2 && nMax > nMin ? nMax - 1 : nMax;
    // With pages 1 to 5 and two shown, nLast is 4: asking for 9 gives 4, so pages 4 and 5 appear,
    // and asking for 0 gives 1.
    m_nCurrentPage = nPage < nMin ? nMin : (nPage > nLast ? nLast : nPage);
    if (m_hWnd != nullptr) {
        PositionPages();
        Invalidate();
    }
    const UINT nShown = GetPagesShown();
    OnDisplayPageNumber(m_nCurrentPage, m_nCurrentPage + nShown - 1 <= nMax ? nShown : 1);
}

// m_strPageDesc holds two formats separated by a newline, the first for one page and the second
// for a pair. With "Page %u\nPages %u-%u", page 3 and two pages shown, the text is "Pages 3-4". A
// missing or empty format leaves the message as it was.
void CPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed)
{
    if (m_pPreviewInfo == nullptr)
        return;
    CString strFormat;
    if (!AfxExtractSubString(strFormat, m_pPreviewInfo->m_strPageDesc, nPagesDisplayed == 1 ? 0 : 1, '\n') ||
        strFormat.IsEmpty())
        return;
    CString text;
    if (nPagesDisplayed == 1)
        text.Format(strFormat, nPage);
    else
        text.Format(strFormat, nPage, nPage + nPagesDisplayed - 1);
    // Sent rather than posted: the text is a local string and must live until the frame has
    // handled it.
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)(LPCTSTR)text);
}

void CPreviewView::OnPreviewClose()
{
    // The calls below can lead back here while the view is closing; a second pass would end the
    // job and restore the frame twice.
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    // When creation failed there may be no window of our own, so the frame is then found through
    // the original view.
    CFrameWnd* pFrame = m_hWnd != nullptr ? GetParentFrame() : nullptr;
    if (pFrame == nullptr && m_pOrigView != nullptr && ::IsWindow(m_hWndOrigView))
        pFrame = m_pOrigView->GetParentFrame();
    if (m_pPrintView != nullptr && m_pPreviewInfo != nullptr && m_pPreviewInfo->m_hPrinterDC != nullptr) {
        CDC dc;
        dc.Attach(m_pPreviewInfo->m_hPrinterDC);
        m_pPrintView->OnEndPrinting(&dc, m_pPreviewInfo);
        dc.Detach();
    }
    // Stops OnDraw from using the printing view once its job has ended.
    m_pPrintView = nullptr;
    if (IsLiveWindow(m_pToolBar))
        m_pToolBar->DestroyWindow();
    if (pFrame != nullptr) {
        // The frame gets the state before the window is destroyed, as the destructor deletes it.
        pFrame->OnSetPreviewMode(FALSE, m_pPreviewState);
        // The view that was shown comes back, when it is still there.
        CWnd* pOrig = ::IsWindow(m_hWndOrigView) ? CWnd::FromHandlePermanent(m_hWndOrigView) : nullptr;
        // The active view changes while this one still exists, so the frame is not left pointing
        // at a deleted view.
        pFrame->SetActiveView(pOrig != nullptr && pOrig->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(pOrig)
                                                                                         : nullptr);
    }
    if (m_hWnd != nullptr) {
        DestroyWindow();   // may delete this
        // Only the local pFrame may be used here, and only after checking that the frame outlived
        // the destruction.
        if (IsLiveWindow(pFrame))
            pFrame->RecalcLayout();
    }
}

// Answers the client rectangle of the i-th page shown, with the scroll position taken off when
// zoomed. It is empty when there is no such page, no window or no room; OnDraw and OnLButtonDown
// rely on that.
CRect CPreviewView::GetPageRect(UINT i) const
{
    if (m_hWnd == nullptr || m_sizePage.cx <= 0 || i >= GetPagesShown() || m_pPreviewInfo == nullptr ||
        m_nCurrentPage + i > m_pPreviewInfo->GetMaxPage())
        return CRect();
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    const int n = int(GetPagesShown());
    if (m_nZoomState == ZOOM_OUT) {
        // Each page in its share of the window, as large as fits.
        const int cxArea = (rc.Width() - kPreviewMargin * (n + 1)) / n;
        const int cyArea = rc.Height() - 2 * kPreviewMargin;
        if (cxArea <= 0 || cyArea <= 0)
            return CRect();
        int cx = cxArea;
        // The resolutions take part because printer pixels need not be square. A page of 4800 by
        // 6600 at 600 per inch in an area 400 wide gets a height of 550; if only 440 are free, the
        // height becomes 440 and the width 320.
        int cy = MulDiv(cx, m_sizePage.cy * m_sizePrinterPPI.cx, m_sizePage.cx * m_sizePrinterPPI.cy);
        if (cy > cyArea) {
            cy = cyArea;
            cx = MulDiv(cy, m_sizePage.cx * m_sizePrinterPPI.cy, m_sizePage.cy * m_sizePrinterPPI.cx);
        }
        // For two pages in a window 824 wide, cxArea is 400: the second share starts at 8 + 408 =
        // 416 and ends at 816, which leaves the margin of 8 at the right.
        const int x = kPreviewMargin + int(i) * (cxArea + kPreviewMargin) + (cxArea - cx) / 2;
        const int y = kPreviewMargin + (cyArea - cy) / 2;
        return CRect(x, y, x + cx, y + cy);
    }
    // Zoomed in: the page at its size on the screen (half of it in the
    // middle step), scrolled.
    HDC hScreen = ::GetDC(nullptr);
    const int nScreenX = ::GetDeviceCaps(hScreen, LOGPIXELSX);
    const int nScreenY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    // Printer pixels become screen pixels of the same length: 4800 at 600 per inch is 768 on a
    // screen of 96, and 384 in the middle step.
    int cx = MulDiv(m_sizePage.cx, nScreenX, m_sizePrinterPPI.cx);
    int cy = MulDiv(m_sizePage.cy, nScreenY, m_sizePrinterPPI.cy);
    if (m_nZoomState == ZOOM_MIDDLE) {
        cx /= 2;
        cy /= 2;
    }
    // Centred when the page and both margins fit in the width, otherwise placed at the left margin
    // and moved by the scroll position.
    const int x = (rc.Width() > cx + 2 * kPreviewMargin ? (rc.Width() - cx) / 2 : kPreviewMargin) - m_ptScroll.x;
    const int y = kPreviewMargin - m_ptScroll.y;
    return CRect(x, y, x + cx, y + cy);
}

void CPreviewView::PositionPages()
{
    if (m_nZoomState == ZOOM_OUT) {
        // Zoomed out, the pages are fitted to the window, so there is nothing to scroll.
        SetScrollSizes(MM_TEXT, CSize(0, 0));
        return;
    }
    // A page change, zoom step or resize starts again at the page's top left corner.
    m_ptScroll = CPoint(0, 0);
    CRect rcPage = GetPageRect(0);
    SetScrollSizes(MM_TEXT, CSize(rcPage.Width() + 2 * kPreviewMargin, rcPage.Height() + 2 * kPreviewMargin));
}

BOOL CPreviewView::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_APPWORKSPACE));
    // TRUE tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}

void CPreviewView::OnDraw(CDC* pDC)
{
    if (m_pPrintView == nullptr || m_pPreviewInfo == nullptr)
        return;
    // Pages are placed in client coordinates: the scroll position is in
    // their rectangles already.
    pDC->SetViewportOrg(0, 0);
    for (UINT i = 0; i < GetPagesShown(); ++i) {
        const CRect rcPage = GetPageRect(i);
        // Happens for a page past the last one, or when the window is too small to hold any.
        if (rcPage.IsRectEmpty())
            continue;
        // The shadow is painted first, so the white page covers all but its right and bottom
        // edges.
        CRect rcShadow = rcPage;
        rcShadow.OffsetRect(kPreviewShadow, kPreviewShadow);
        pDC->FillSolidRect(&rcShadow, ::GetSysColor(COLOR_3DDKSHADOW));
        pDC->FillSolidRect(&rcPage, RGB(255, 255, 255));
        CRect rcFrame = rcPage;
        // The frame lies one pixel outside the page and takes nothing from its drawing area.
        rcFrame.InflateRect(1, 1);
        ::FrameRect(pDC->GetSafeHdc(), &rcFrame, (HBRUSH)::GetStockObject(BLACK_BRUSH));

        // The printing view draws on the page as on the printer: the
        // printer's page maps onto the page's rectangle.
        ScopedSaveDC saved(pDC->GetSafeHdc());
        ::IntersectClipRect(pDC->GetSafeHdc(), rcPage.left, rcPage.top, rcPage.right, rcPage.bottom);
        // The clipping rectangle above had to be set while logical units were still window pixels.
        // A mapping that OnPrepareDC sets is replaced by the calls that follow, and the extents
        // take effect only in a mode such as MM_ANISOTROPIC, so that mode is set first.
        m_pPrintView->OnPrepareDC(pDC, m_pPreviewInfo);
        ::SetMapMode(pDC->GetSafeHdc(), MM_ANISOTROPIC);
        ::SetWindowExtEx(pDC->GetSafeHdc(), m_sizePage.cx, m_sizePage.cy, nullptr);
        ::SetViewportExtEx(pDC->GetSafeHdc(), rcPage.Width(), rcPage.Height(), nullptr);
        ::SetWindowOrgEx(pDC->GetSafeHdc(), 0, 0, nullptr);
        ::SetViewportOrgEx(pDC->GetSafeHdc(), rcPage.left, rcPage.top, nullptr);
        // With a page of 4800 by 6600 shown at 400 by 550, the point (2400, 3300) lands 200 by 275
        // pixels inside the page.
        m_pPreviewInfo->m_nCurPage = m_nCurrentPage + i;
        // Filled again for each page, because OnPrint can change the rectangle.
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, m_sizePage.cx, m_sizePage.cy);
        m_pPrintView->OnPrint(pDC, m_pPreviewInfo);
    }
}

void CPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // Zoomed out, the rectangles are computed from the client size at each paint, so only the
    // repaint is needed.
    if (m_nZoomState != ZOOM_OUT)
        PositionPages();
    Invalidate();
}

void CPreviewView::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // A click on a page zooms in on it, then back out.
    for (UINT i = 0; i < GetPagesShown(); ++i) {
        if (GetPageRect(i).PtInRect(point)) {
            // A click in the middle step goes on to the full size; only a click at full size goes
            // back out.
            if (m_nZoomState == ZOOM_IN) {
                m_nZoomState = ZOOM_OUT;
                SetCurrentPage(m_nCurrentPage);
            } else {
                m_nZoomState = ZOOM_IN;
                // The clicked page becomes the current one: with pages 3 and 4 shown, a click on
                // the second opens page 4.
                SetCurrentPage(m_nCurrentPage + i);
            }
            // The page rectangles have just changed, so testing the point further would compare it
            // with the new layout.
            return;
        }
    }
}

// Moves by one page even when two are shown, from 1 and 2 to 2 and 3; SetCurrentPage stops it at
// the end.
void CPreviewView::OnNextPage() { SetCurrentPage(m_nCurrentPage + 1); }

void CPreviewView::OnPrevPage()
{
    // The page number is unsigned: one less than 0 would wrap to a huge number and be clamped to
    // the last page.
    if (m_nCurrentPage > 0)
        SetCurrentPage(m_nCurrentPage - 1);
}

void CPreviewView::OnNumPageChange()
{
    if (m_pPreviewInfo == nullptr || m_pPreviewInfo->GetMaxPage() == m_pPreviewInfo->GetMinPage())
        return;
    m_nPages = m_nPages == 1 ? 2 : 1;
    // A changed page count is shown with whole pages, so any zoom is dropped.
    m_nZoomState = ZOOM_OUT;
    SetCurrentPage(m_nCurrentPage);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState == ZOOM_IN)
        return;
    // The step relies on the zoom states being consecutive, with ZOOM_MIDDLE between the two ends.
    ++m_nZoomState;
    SetCurrentPage(m_nCurrentPage);
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState == ZOOM_OUT)
        return;
    --m_nZoomState;
    SetCurrentPage(m_nCurrentPage);
}

void CPreviewView::OnPreviewPrint()
{
    // The preview ends and the view that was shown prints.
    HWND hWndOrig = m_hWndOrigView;
    // This may delete the view, which is why the handle was copied to a local first.
    OnPreviewClose();
    // Posted, so the print command runs after this handler has returned and the frame is restored.
    if (::IsWindow(hWndOrig))
        ::PostMessageA(hWndOrig, WM_COMMAND, ID_FILE_PRINT, 0);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    // The last page shown must lie before the end: with 4 and 5 of 5 shown, 4 + 2 - 1 is not below
    // 5 and the command is disabled.
    pCmdUI->Enable(m_pPreviewInfo != nullptr && m_nCurrentPage + GetPagesShown() - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pPreviewInfo != nullptr && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // Offered only with whole pages in view and more than one page to show.
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_pPreviewInfo != nullptr &&
                   m_pPreviewInfo->GetMaxPage() != m_pPreviewInfo->GetMinPage());
}

// The zoom commands are disabled at the same ends where their handlers return early.
void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_IN); }

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_OUT); }
