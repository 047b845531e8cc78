// The MDI frame's part in the saved arrangement of its children and in
// docking panes shown as tabbed documents.
#include "ui/docking/ZUDPMDIFrameWnd.h"

#include "framework/win/CommandIds.h"
#include "framework/win/DocTemplate.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowHelpers.h"
#include "ui/docking/ZUDPDockManager.h"
#include "ui/docking/ZUDPDockingControlBar.h"

BOOL CZUDPMDIFrameWnd::LoadMDIState(LPCTSTR lpszProfileName)
{
    return m_wndClientArea.GetSafeHwnd() != nullptr && m_wndClientArea.LoadState(lpszProfileName, UINT(m_nMDIStateId));
}

BOOL CZUDPMDIFrameWnd::SaveMDIState(LPCTSTR lpszProfileName)
{
    return m_wndClientArea.GetSafeHwnd() != nullptr && m_wndClientArea.SaveState(lpszProfileName, UINT(m_nMDIStateId));
}

CZUDPMDIChildWnd* CZUDPMDIFrameWnd::CreateDocumentWindow(LPCTSTR lpszDocumentName, CObject* pObject)
{
    (void)lpszDocumentName;
    (void)pObject;
    return nullptr;
}

CZUDPMDIChildWnd* CZUDPMDIFrameWnd::OpenChildForDocument(LPCTSTR lpszDocumentName, CObject* pObject)
{
    (void)pObject;
    if (lpszDocumentName == nullptr || *lpszDocumentName == '\0')
        return nullptr;
    if (m_wndClientArea.IsMDITabsMode() || m_wndClientArea.IsTabGroupsMode()) {
        // The new window goes on the child that shows the document (the
        // active one when it does): the new-window command copies the
        // active child.
        CZUDPMDIChildWnd* pSource = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, MDIGetActive());
        if (pSource == nullptr || pSource->GetDocumentPathName().CompareNoCase(lpszDocumentName) != 0) {
            pSource = nullptr;
            for (HWND hChild = ::GetWindow(m_hWndMDIClient, GW_CHILD); hChild != nullptr && pSource == nullptr;
                 hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
                CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, CWnd::FromHandlePermanent(hChild));
                if (pChild != nullptr && pChild->GetDocumentPathName().CompareNoCase(lpszDocumentName) == 0)
                    pSource = pChild;
            }
        }
        if (pSource == nullptr)
            return nullptr;
        if (MDIGetActiveHwnd() != pSource->GetSafeHwnd())
            MDIActivate(pSource);
        SendMessage(WM_COMMAND, ID_WINDOW_NEW);
        CZUDPMDIChildWnd* pNew = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, MDIGetActive());
        return pNew != pSource ? pNew : nullptr;
    }
    CWinApp* pApp = AfxGetApp();
    CDocument* pDocument = pApp != nullptr ? pApp->OpenDocumentFile(lpszDocumentName) : nullptr;
    if (pDocument == nullptr)
        return nullptr;
    POSITION pos = pDocument->GetFirstViewPosition();
    CView* pView = pos != nullptr ? pDocument->GetNextView(pos) : nullptr;
    return pView != nullptr ? DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pView->GetParentFrame()) : nullptr;
}

// ---------------------------------------------------------------------------
// Docking panes shown as tabbed documents

namespace {

// The child the frame makes for a pane lives as long as its window.
class CZUDPPaneDocumentChild : public CZUDPMDIChildWnd {
protected:
    void PostNcDestroy() override { delete this; }
};

} // namespace

CZUDPMDIChildWnd* CZUDPMDIFrameWnd::CreateTabbedDocumentChild(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr || pPane->GetSafeHwnd() == nullptr || m_hWndMDIClient == nullptr)
        return nullptr;
    CString strTitle;
    pPane->GetWindowText(strTitle);
    HICON hIcon = (HICON)pPane->SendMessage(WM_GETICON, ICON_SMALL, 0);
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, ::GetSysColorBrush(COLOR_BTNFACE), hIcon);
    // With MDI tabs or groups the document is a tabbed child (no system
    // menu), filling the area like the others; otherwise a classic one.
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    if (m_wndClientArea.IsMDITabsMode() || m_wndClientArea.IsTabGroupsMode())
        dwStyle &= ~WS_SYSMENU;
    CZUDPMDIChildWnd* pChild = new CZUDPPaneDocumentChild;
    if (!pChild->Create(lpszClass, strTitle, dwStyle, CFrameWnd::rectDefault, this)) {
        // A failed creation ends in PostNcDestroy, which deleted it.
        return nullptr;
    }
    pChild->SetWindowText(strTitle);
    pChild->AttachDockingPane(pPane);
    return pChild;
}

BOOL CZUDPMDIFrameWnd::ReleaseTabbedDocument(CWnd* pMDIChild)
{
    CZUDPMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CZUDPMDIChildWnd, pMDIChild);
    if (pChild == nullptr || pChild->GetTabbedPane() == nullptr)
        return FALSE;
    CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, pChild->GetTabbedPane());
    pChild->DetachDockingPane();
    if (pPane != nullptr && pPane->GetSafeHwnd() != nullptr) {
        pPane->ShowWindow(SW_HIDE);
        pPane->SetParent(this);
        pPane->SetTabbedDocument(FALSE);
        pPane->SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        pPane->DockAtRecentPlace();
        if (!(pPane->GetStyle() & WS_VISIBLE))
            pPane->ShowBar(TRUE, FALSE, FALSE);
    }
    pChild->SendMessage(WM_CLOSE);
    return TRUE;
}

void CZUDPMDIChildWnd::AttachDockingPane(CZUDPDockingControlBar* pPane)
{
    if (pPane == nullptr || pPane->GetSafeHwnd() == nullptr)
        return;
    m_pTabbedPane = pPane;
    // The place it leaves is where it goes back to.
    pPane->StoreRecentDockInfo();
    pPane->LeaveDockBar(this, FALSE);
    pPane->SetTabbedDocument(TRUE);
    pPane->SetParent(this);
    // The caption goes: a tabbed document's caption height is 0.
    pPane->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    pPane->ShowWindow(SW_SHOW);
    if (m_pMDIFrame != nullptr)
        m_pMDIFrame->GetDockManager()->RemoveHiddenBar(pPane);
    FitHostedPane();
}

void CZUDPMDIChildWnd::FitHostedPane()
{
    CWnd* pPane = m_pTabbedPane;
    if (!IsLiveWindow(pPane) || pPane->GetParent() != this ||
        !(pPane->GetStyle() & WS_VISIBLE))
        return;
    CRect rect = m_dockManager.GetClientAreaRect();
    if (rect.IsRectEmpty())
        GetClientRect(&rect);
    rect.left += m_rectBorder.left;
    rect.top += m_rectBorder.top;
    rect.right -= m_rectBorder.right;
    rect.bottom -= m_rectBorder.bottom;
    pPane->SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

void CZUDPMDIChildWnd::RepositionChildren()
{
    LayoutFrame(this, m_rectBorder);
    FitHostedPane();
}

// A pane that goes with its child (the frame is not closing) goes back to
// the frame, hidden, under the frame's dock manager.
void CZUDPMDIChildWnd::ReturnHostedPane()
{
    CZUDPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CZUDPDockingControlBar, m_pTabbedPane);
    m_pTabbedPane = nullptr;
    if (!IsLiveWindow(pPane) || pPane->GetParent() != this)
        return;
    if (!IsLiveWindow(m_pMDIFrame) || m_pMDIFrame->m_bClosing)
        return;
    pPane->ShowWindow(SW_HIDE);
    pPane->SetParent(m_pMDIFrame);
    pPane->SetTabbedDocument(FALSE);
    pPane->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Back at its place in the frame's layout, hidden: showing it again
    // shows it there.
    pPane->DockAtRecentPlace();
    pPane->ShowBar(FALSE, FALSE, FALSE);
}

CWnd* CZUDPMDIChildWnd::DetachDockingPane()
{
    CWnd* pPane = m_pTabbedPane;
    m_pTabbedPane = nullptr;
    return pPane;
}
