// The two buttons every panel has: the launch button in its caption and
// the default button that stands for the panel when it is collapsed.
#include "ui/ribbon/ZUDPRibbonElements.h"

#include "framework/win/DC.h"
#include "framework/win/WindowHelpers.h"
#include "ui/commandbars/ZUDPPopupMenu.h"
#include "ui/commandbars/ZUDPWnd.h"
#include "ui/foundation/ZUDPUIEnvironment.h"
#include "ui/foundation/ZUDPVisualManager.h"
#include "ui/ribbon/ZUDPRibbonBar.h"
#include "ui/ribbon/ZUDPRibbonEdit.h"
#include "ui/ribbon/ZUDPRibbonPanelMenu.h"

namespace {

constexpr int kPanelIconSide = 16;

int PanelIconSide()
{
    const double scale = g_uiEnvironment.GetDpiScale();
    return scale != 1.0 ? int(scale * kPanelIconSide + 0.5) : kPanelIconSide;
}

// Whether selecting the first element of a panel's popup gives the keyboard
// focus to a window of the popup: an edit selected takes it for its box.
BOOL FirstSelectionTakesFocus(CZUDPPopupMenu* pPopup)
{
    auto* pMenuBar = DYNAMIC_DOWNCAST(CZUDPRibbonPanelMenuBar, pPopup->GetMenuBar());
    CZUDPRibbonPanel* pPanel = pMenuBar != nullptr ? pMenuBar->m_pPanel : nullptr;
    CZUDPBaseRibbonElement* pFirst = pPanel != nullptr ? pPanel->FirstFocusable() : nullptr;
    return pFirst != nullptr && pFirst->IsKindOf(RUNTIME_CLASS(CZUDPRibbonEdit));
}

} // namespace

// ---------------------------------------------------------------------------
// Launch button

CSize CZUDPRibbonLaunchButton::GetRegularSize(CDC* pDC)
{
    return m_pPanel != nullptr ? CSize(0, 0) : CZUDPRibbonButton::GetRegularSize(pDC);
}

CZUDPRibbonPanel* CZUDPRibbonLaunchButton::GetParentPanel() const
{
    return m_pPanel != nullptr ? m_pPanel : CZUDPRibbonButton::GetParentPanel();
}

void CZUDPRibbonLaunchButton::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || m_rect.IsRectEmpty())
        return;
    if (m_pPanel == nullptr) {
        CZUDPRibbonButton::OnDraw(pDC);
        return;
    }
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawRibbonLaunchButton(pDC, this, m_pPanel);
}

CRect CZUDPRibbonLaunchButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu)
{
    if (m_pPanel == nullptr)
        return CZUDPRibbonButton::GetKeyTipRect(pDC, bIsMenu);
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty())
        return CRect();
    const int nRight = m_pPanel->m_rect.right;
    return CRect(nRight - size.cx, m_rect.bottom, nRight, m_rect.bottom + size.cy);
}

BOOL CZUDPRibbonLaunchButton::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    if (!CZUDPRibbonButton::FillAccessibilityData(pWnd, info))
        return FALSE;
    info.m_nState |= STATE_SYSTEM_HASPOPUP;
    return TRUE;
}

void CZUDPRibbonLaunchButton::OnClick(CPoint point)
{
    if (m_pParentMenuBar != nullptr) {
        CZUDPRibbonButton::OnClick(point);
        return;
    }
    NotifyCommand(FALSE);
}

// ---------------------------------------------------------------------------
// Default panel button

CZUDPRibbonDefaultPanelButton::~CZUDPRibbonDefaultPanelButton()
{
    if (m_bDestroyIcon && m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
}

void CZUDPRibbonDefaultPanelButton::SetIcon(HICON hIcon, BOOL bDestroy)
{
    if (m_bDestroyIcon && m_hIcon != nullptr && m_hIcon != hIcon)
        ::DestroyIcon(m_hIcon);
    m_hIcon = hIcon;
    m_bDestroyIcon = hIcon != nullptr && bDestroy;
}

CString CZUDPRibbonDefaultPanelButton::GetToolTipText() const
{
    return m_rect.IsRectEmpty() ? CString() : m_strText;
}

CSize CZUDPRibbonDefaultPanelButton::GetImageSize(int nForm) const
{
    (void)nForm;
    const int nSide = PanelIconSide();
    return CSize(nSide, nSide);
}

void CZUDPRibbonDefaultPanelButton::DrawImage(CDC* pDC, int nForm, const CRect& rectImage)
{
    if (pDC == nullptr)
        return;
    // A copy (on the quick-access toolbar) shows its source's icon.
    if (CZUDPRibbonDefaultPanelButton* pSource =
            DYNAMIC_DOWNCAST(CZUDPRibbonDefaultPanelButton, m_pSourceElement)) {
        pSource->DrawImage(pDC, nForm, rectImage);
        return;
    }
    if (m_hIcon == nullptr) {
        if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
            pManager->DrawDefaultImagePlaceholder(pDC, rectImage, IsDisabled());
        return;
    }
    const int nSide = PanelIconSide();
    const int x = (rectImage.left + rectImage.right) / 2 - nSide / 2;
    const int y = (rectImage.top + rectImage.bottom) / 2 - nSide / 2;
    const CZUDPRibbonBar* pBar = GetOwningRibbonBar();
    const BOOL bRightToLeft = IsLiveWindow(pBar) && (pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // Drawn at the button's size whatever the icon's own size (an icon
    // state drawing would take the icon's), and never mirrored.
    DrawIconIn(pDC, m_hIcon, CRect(x, y, x + nSide, y + nSide), bRightToLeft);
}

LRESULT CZUDPRibbonDefaultPanelButton::OpenMenu()
{
    if (m_pPanel != nullptr)
        m_pPanel->ShowPopup(this);
    return 0;
}

void CZUDPRibbonDefaultPanelButton::OnClick(CPoint point)
{
    (void)point;
    if (m_pPanel != nullptr)
        m_pPanel->ShowPopup(this);
}

void CZUDPRibbonDefaultPanelButton::OnLButtonDown(CPoint point)
{
    // Other open menus close first; the button itself opens no menu of
    // its own but the panel's popup.
    CZUDPBaseRibbonElement::OnLButtonDown(point);
    if (m_pPanel != nullptr)
        m_pPanel->ShowPopup(this);
}

void CZUDPRibbonDefaultPanelButton::CopyFrom(const CZUDPBaseRibbonElement& src)
{
    CZUDPRibbonButton::CopyFrom(src);
    const CZUDPRibbonDefaultPanelButton* pOther = DYNAMIC_DOWNCAST(CZUDPRibbonDefaultPanelButton, &src);
    if (pOther == nullptr)
        return;
    m_pPanel = pOther->m_pPanel;
    m_pParentCategory = pOther->m_pParentCategory;
    if (m_pPanel != nullptr)
        m_strToolTip = m_pPanel->m_strName;
}

int CZUDPRibbonDefaultPanelButton::AddToListBox(CListBox* pListBox, BOOL bDeep)
{
    if (m_pPanel != nullptr && m_pPanel->IsSpecialPanel())
        return -1;
    return CZUDPRibbonButton::AddToListBox(pListBox, bDeep);
}

void CZUDPRibbonDefaultPanelButton::DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect,
                                               BOOL bIsHighlighted, BOOL bIsSelected)
{
    (void)bIsHighlighted;
    (void)bIsSelected;
    if (pDC == nullptr)
        return;
    CRect rectText = rect;
    rectText.left += nTextOffset;
    rectText.DeflateRect(3, 0);
    pDC->DrawText(strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawRibbonDefaultPanelButtonArrow(pDC, this, rect);
}

void CZUDPRibbonDefaultPanelButton::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    if (CZUDPVisualManager* pManager = CZUDPVisualManager::GetActiveManager())
        pManager->DrawRibbonDefaultPanelButton(pDC, this);
}

BOOL CZUDPRibbonDefaultPanelButton::OnKeyTip(BOOL bIsMenu)
{
    (void)bIsMenu;
    if (IsDisabled())
        return FALSE;
    // The key tip of an expanded panel does nothing.
    if (m_pPanel != nullptr && !m_pPanel->m_rect.IsRectEmpty() && !m_pPanel->IsCollapsed() && !m_bQuickAccessMode)
        return FALSE;
    CZUDPPopupMenu* pPopup = m_pPanel != nullptr ? m_pPanel->ShowPopup(this) : nullptr;
    if (pPopup == nullptr || !IsLiveWindow(pPopup))
        return FALSE;
    // Down selects the first element.  An edit is not selected so: its box
    // would take the focus, the popup would become the active window and
    // the frame's deactivation would end key-tip navigation before the
    // popup's own boxes come up.  The edit waits for its own key.
    if (!FirstSelectionTakesFocus(pPopup))
        pPopup->SendMessage(WM_KEYDOWN, VK_DOWN);
    return FALSE;
}

BOOL CZUDPRibbonDefaultPanelButton::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    if (!CZUDPRibbonButton::FillAccessibilityData(pWnd, info))
        return FALSE;
    if (m_rect.IsRectEmpty()) {
        // The panel is expanded: the button stands for the panel's group.
        info.m_nRole = ROLE_SYSTEM_TOOLBAR;
        info.m_strValue = "group";
        info.m_nState = 0;
        info.m_strDefaultAction.Empty();
        CRect rectPanel = m_pPanel != nullptr ? m_pPanel->m_rect : CRect();
        if (IsLiveWindow(pWnd))
            pWnd->ClientToScreen(&rectPanel);
        info.m_rectLocation = rectPanel;
        return TRUE;
    }
    info.m_nState |= STATE_SYSTEM_HASPOPUP;
    info.m_nRole = ROLE_SYSTEM_BUTTONDROPDOWNGRID;
    info.m_strDefaultAction = "Open";
    if (IsDroppedDown()) {
        info.m_nState |= STATE_SYSTEM_PRESSED;
        info.m_strDefaultAction = "Close";
    }
    return TRUE;
}
