#include "ui/controls/ZUDPDialog.h"

#include "framework/win/WindowHelpers.h"
#include "framework/win/WndEndWatch.h"

#include "ui/foundation/ZUDPMessages.h"
#include "ui/foundation/ZUDPPngImage.h"

IMPLEMENT_DYNAMIC(CZUDPDialog, CDialog)

BEGIN_MESSAGE_MAP(CZUDPDialog, CDialog)
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_SIZE()
    ON_WM_NCPAINT()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_NCHITTEST()
    ON_WM_NCCALCSIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_GETMINMAXINFO()
    ON_MESSAGE(WM_DWMCOMPOSITIONCHANGED, &CZUDPDialog::OnDWMCompositionChanged)
    ON_REGISTERED_MESSAGE(ZUDM_CHANGEVISUALMANAGER, &CZUDPDialog::OnChangeVisualManager)
    ON_MESSAGE(WM_SETTEXT, &CZUDPDialog::OnSetText)
END_MESSAGE_MAP()

CZUDPDialog::CZUDPDialog() = default;

CZUDPDialog::CZUDPDialog(UINT nIDTemplate, CWnd* pParent)
    : CZUDPDlgImplFrameHandlers<CZUDPDialog, CDialog>(nIDTemplate, pParent)
{
}

CZUDPDialog::CZUDPDialog(LPCTSTR lpszTemplateName, CWnd* pParent)
    : CZUDPDlgImplFrameHandlers<CZUDPDialog, CDialog>(lpszTemplateName, pParent)
{
}

CZUDPDialog::~CZUDPDialog()
{
    // A dialog deleted while its window lives ends the window here, while
    // the look's wrappers still hold its controls (each control then hears
    // its end through them, as at a dialog's usual end) - unless a sheet's
    // work under way would be taken by it: then the window ends by its
    // handle once that work has returned, and its controls hear their end
    // through the framework alone.
    if (IsMappedWindow(this))
        AfxDestroyWindowAsItsObjectGoes(m_hWnd);
    delete m_pLocaRes;
}

void CZUDPDialog::SetVisualManagerLook(BOOL bEnable, BOOL bNCArea, const CList<UINT, UINT>* pLstNonSubclassedItems)
{
    m_Impl.SetVisualManagerLook(bEnable, bEnable && bNCArea, pLstNonSubclassedItems);
    if (bEnable && bNCArea)
        m_Impl.ApplyFrameLook();
}

INT_PTR CZUDPDialog::DoModal()
{
    if (m_bIsLocal && m_pLocaRes == nullptr)
        m_pLocaRes = new CZUDPLocalResource;
    // A dialog that deletes itself at its window's end is gone when the
    // framework's modal call returns (its destructor deleted the guard).
    CWndEndWatch watch(this);
    INT_PTR nResult = CDialog::DoModal();
    if (watch.ObjectGone())
        return nResult;
    // A template that failed to load never reached PreInitDialog: the
    // library's resources stop being current here all the same.
    delete m_pLocaRes;
    m_pLocaRes = nullptr;
    return nResult;
}

void CZUDPDialog::PreInitDialog()
{
    CDialog::PreInitDialog();
    delete m_pLocaRes;
    m_pLocaRes = nullptr;
}

BOOL CZUDPDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Impl.m_bHasBorder = (GetStyle() & WS_BORDER) != 0;
    // The look and glass asked for before the window existed now reach the
    // controls (with the excluded ids given then).
    m_Impl.ReapplyLook();
    m_Impl.ReapplyGlassMargins();
    return TRUE;
}

BOOL CZUDPDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_Impl.OnCommand(wParam, lParam))
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CZUDPDialog::PreTranslateMessage(MSG* pMsg)
{
    if (m_Impl.PreTranslateMessage(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CZUDPDialog::OnActivate(UINT nState, CWnd* pWndOther, BOOL)
{
    m_Impl.OnActivate(nState, pWndOther);
    // The dialog manager gives the focus back to the control that had it.
    Default();
}

BOOL CZUDPDialog::OnNcActivate(BOOL bActive)
{
    m_Impl.OnNcActivate(bActive);
    const MSG* pMsg = GetCurrentMessage();
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, pMsg != nullptr ? pMsg->lParam : 0);
}

BOOL CZUDPDialog::OnEraseBkgnd(CDC* pDC) { return m_Impl.EraseBackground(pDC); }

HBRUSH CZUDPDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (m_Impl.IsVisualManagerStyle()) {
        if (HBRUSH hBrush = m_Impl.OnCtlColor(pDC, pWnd, nCtlColor))
            return hBrush;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

LRESULT CZUDPDialog::OnDWMCompositionChanged(WPARAM, LPARAM)
{
    m_Impl.OnCompositionChanged();
    return 0;
}

