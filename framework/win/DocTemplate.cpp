/*
 * Ties documents, views and document templates together, and runs a view's print job. A document
 * and its views point at each other, as do a template and its documents, and the add, remove and
 * destructor code clears these links so that whichever goes first leaves no pointer to itself
 * behind. CDocManager owns the templates given to it and has each load its menu and accelerators
 * on entry. Printing runs from OnFilePrint through PrintJob, which calls the view's printing steps
 * in order and reaches the printer through g_frameworkSeams.
 */
#include "framework/win/DocTemplate.h"

#include "framework/win/DC.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/FrameworkSeams.h"
#include "framework/win/PrintInfo.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocument::~CDocument()
{
    // The views are not deleted, only unlinked; otherwise ~CView would call RemoveView on a
    // document that is gone.
    while (!m_viewList.IsEmpty())
        static_cast<CView*>(m_viewList.RemoveHead())->m_pDocument = nullptr;
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::AddView(CView* pView)
{
    if (pView == nullptr || pView->m_pDocument == this)
        return;
    // A view belongs to one document at a time, so it leaves the former list before it joins this
    // one.
    if (pView->m_pDocument != nullptr)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    // A view of another document is not on this list and keeps its pointer.
    if (pos == nullptr)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
}

CView::~CView()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The walk starts above the view and steps over windows that have no object or are not frames,
    // so a view nested in other windows still finds its frame.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(pWnd);
    }
    return nullptr;
}

void CView::OnDraw(CDC* pDC)
{
    (void)pDC;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pDC;
    (void)pInfo;
}

void CView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pInfo;
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pDC;
    (void)pInfo;
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo == nullptr)
        return FALSE;
    // A DC left from an earlier preparation is deleted first, or its handle would be lost when the
    // new one is stored.
    if (pInfo->m_hPrinterDC != nullptr) {
        ::DeleteDC(pInfo->m_hPrinterDC);
        pInfo->m_hPrinterDC = nullptr;
    }
    pInfo->m_hPrinterDC = g_frameworkSeams.printerDC(pInfo);
    return pInfo->m_hPrinterDC != nullptr;
}

BOOL CView::PrintJob(CPrintInfo* pInfo)
{
    if (pInfo == nullptr)
        return FALSE;
    // Preparation can refuse after a DC was already made, so the DC is deleted here; OnEndPrinting
    // is not called, as OnBeginPrinting has not run.
    if (!OnPreparePrinting(pInfo) || pInfo->m_hPrinterDC == nullptr) {
        if (pInfo->m_hPrinterDC != nullptr) {
            ::DeleteDC(pInfo->m_hPrinterDC);
            pInfo->m_hPrinterDC = nullptr;
        }
        return FALSE;
    }
    const HDC hDC = pInfo->m_hPrinterDC;
    CDC dc;
    dc.Attach(hDC);
    OnBeginPrinting(&dc, pInfo);

    CString title;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->GetWindowText(title);
    DOCINFOA doc = {};
    doc.cbSize = sizeof(doc);
    doc.lpszDocName = title;
    BOOL ok = g_frameworkSeams.startDoc(hDC, &doc) > 0;
    if (ok) {
        pInfo->m_bContinuePrinting = TRUE;
        // With pages 1 to 3 this prints 1, 2 and 3. With a minimum of 1 and a maximum of 0xFFFF,
        // page 1 prints, then page 2 clears the flag and leaves the loop.
        for (UINT page = pInfo->GetMinPage(); page <= pInfo->GetMaxPage(); ++page) {
            pInfo->m_nCurPage = page;
            // Without a known page count one page is printed.
            if (pInfo->GetMaxPage() == 0xFFFF && page > pInfo->GetMinPage())
                pInfo->m_bContinuePrinting = FALSE;
            // Tested before startPage, so when OnPrint clears the flag the job stops without
            // opening another page.
            if (!pInfo->m_bContinuePrinting)
                break;
            // Set afresh for each page, so changes OnPrint makes to the rectangle do not carry
            // over.
            pInfo->m_rectDraw.SetRect(0, 0, g_frameworkSeams.printerCaps(hDC, HORZRES),
                                      g_frameworkSeams.printerCaps(hDC, VERTRES));
            if (g_frameworkSeams.startPage(hDC) <= 0) {
                ok = FALSE;
                break;
            }
            OnPrint(&dc, pInfo);
            if (g_frameworkSeams.endPage(hDC) <= 0) {
                ok = FALSE;
                break;
            }
            if (page == 0xFFFF)
                break;
        }
        if (ok)
            g_frameworkSeams.endDoc(hDC);
        else
            g_frameworkSeams.abortDoc(hDC);
    }
    // The view's end of the job comes on every path after its beginning.
    OnEndPrinting(&dc, pInfo);
    // dc must let go of the handle before it is deleted, as it still exists until the return.
    dc.Detach();
    ::DeleteDC(hDC);
    pInfo->m_hPrinterDC = nullptr;
    return ok;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    PrintJob(&info);
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    (void)pDoc;
    (void)pOther;
    return nullptr;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    (void)pDoc;
    if (pFrame != nullptr && bMakeVisible)
        pFrame->ActivateFrame();
}

CDocTemplate::~CDocTemplate()
{
    if (m_hMenuShared != nullptr)
        ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable != nullptr)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

void CDocTemplate::LoadTemplate()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    // Only a handle that is still null is loaded, so a repeated call does not replace, and so
    // leak, one already held.
    if (m_hMenuShared == nullptr)
        m_hMenuShared = ::LoadMenuA(hInst, MAKEINTRESOURCEA(m_nIDResource));
    if (m_hAccelTable == nullptr)
        m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(m_nIDResource));
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    if (pDoc->m_pDocTemplate != nullptr && pDoc->m_pDocTemplate != this)
        pDoc->m_pDocTemplate->RemoveDocument(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents outliving their template forget it.
    while (!m_docList.IsEmpty())
        static_cast<CDocument*>(m_docList.RemoveHead())->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    // A document already pointing here is on the list; adding it again would leave a second entry
    // after RemoveDocument.
    if (pDoc == nullptr || pDoc->m_pDocTemplate == this)
        return;
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    POSITION pos = m_docList.Find(pDoc);
    if (pos == nullptr)
        return;
    m_docList.RemoveAt(pos);
    CDocTemplate::RemoveDocument(pDoc);
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc != nullptr)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    if (pDoc == nullptr || pDoc == m_pOnlyDoc)
        return;
    // The former document is unlinked, not deleted.
    if (m_pOnlyDoc != nullptr)
        RemoveDocument(m_pOnlyDoc);
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (pDoc == nullptr || pDoc != m_pOnlyDoc)
        return;
    m_pOnlyDoc = nullptr;
    CDocTemplate::RemoveDocument(pDoc);
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    // Any non-null position stands for the one document; clearing it ends the caller's loop after
    // one turn.
    CDocument* pDoc = rPos != nullptr ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return pDoc;
}

CDocManager::~CDocManager()
{
    while (!m_templateList.IsEmpty())
        delete static_cast<CDocTemplate*>(m_templateList.RemoveHead());
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // A template listed twice would be deleted twice by the destructor.
    if (pTemplate == nullptr || m_templateList.Find(pTemplate) != nullptr)
        return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const
{
    rString.Empty();
    CString strAll;
    if (index < windowTitle || index > regFileTypeName || !strAll.LoadString(m_nIDResource))
        return FALSE;
    // Picks one field of a newline-separated string. For "Frame\nDoc\nNew" and an index value of
    // 1, the newline at 5 gives iStart 6, the next one gives iEnd 9, and Mid(6, 3) is "Doc". The
    // last field runs to the end of the string; a missing or empty field answers FALSE.
    int iStart = 0;
    for (int i = 0; i < int(index); ++i) {
        const int iNewLine = strAll.Find('\n', iStart);
        if (iNewLine < 0)
            return FALSE;
        iStart = iNewLine + 1;
    }
    const int iEnd = strAll.Find('\n', iStart);
    rString = iEnd < 0 ? strAll.Mid(iStart) : strAll.Mid(iStart, iEnd - iStart);
    return !rString.IsEmpty();
}
