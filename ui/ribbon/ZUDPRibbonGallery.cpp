#include "ui/ribbon/ZUDPRibbonGallery.h"

#include "ui/ribbon/ZUDPRibbonElements.h"

IMPLEMENT_DYNCREATE(CZUDPRibbonPaletteButton, CZUDPRibbonButton)
IMPLEMENT_DYNCREATE(CZUDPRibbonPaletteIcon, CZUDPRibbonButton)

// ---------------------------------------------------------------------------
// CZUDPRibbonPaletteButton
// ---------------------------------------------------------------------------

CZUDPRibbonPaletteButton::CZUDPRibbonPaletteButton() { CommonInit(); }

CZUDPRibbonPaletteButton::CZUDPRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex, const CZUDPToolBarImages& imagesPalette)
    : CZUDPRibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex)
{
    CommonInit();
    imagesPalette.DuplicateInto(m_imagesPalette);
    m_nIcons = m_imagesPalette.GetCount();
}

CZUDPRibbonPaletteButton::CZUDPRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex, UINT nImagesPaletteResID,
                                                   int cxPaletteImage)
    : CZUDPRibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex)
{
    CommonInit();
    (void)nImagesPaletteResID;
    (void)cxPaletteImage;
}

CZUDPRibbonPaletteButton::CZUDPRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex, CSize sizeIcon, int nIconsNum,
                                                   BOOL bDefaultButtonStyle)
    : CZUDPRibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex)
{
    CommonInit();
    m_bOwnerDraw = TRUE;
    m_bDrawItemFrames = bDefaultButtonStyle;
    m_bItemCountFromStrip = FALSE;
    SetIconSize(sizeIcon);
    m_nIcons = nIconsNum;
}

CZUDPRibbonPaletteButton::~CZUDPRibbonPaletteButton() { RemoveIcons(); }

void CZUDPRibbonPaletteButton::CommonInit() { m_bIsDefaultCommand = FALSE; }

CSize CZUDPRibbonPaletteButton::GetRegularSize(CDC* pDC) { return CZUDPRibbonButton::GetRegularSize(pDC); }
CSize CZUDPRibbonPaletteButton::GetCompactSize(CDC* pDC) { return CZUDPRibbonButton::GetCompactSize(pDC); }
BOOL CZUDPRibbonPaletteButton::HasLargeMode() const { return TRUE; }
void CZUDPRibbonPaletteButton::SetInitialMode(BOOL bPreferSmall) { CZUDPRibbonButton::SetInitialMode(bPreferSmall); }
void CZUDPRibbonPaletteButton::OnAfterChangeRect(CDC* pDC) { CZUDPRibbonButton::OnAfterChangeRect(pDC); }
CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::HitTest(CPoint point) { return CZUDPRibbonButton::HitTest(point); }
BOOL CZUDPRibbonPaletteButton::HasMenu() const { return m_nIcons > 0; }
LRESULT CZUDPRibbonPaletteButton::OpenMenu() { return 0; }
UINT CZUDPRibbonPaletteButton::GetID() const { return m_nID; }
void CZUDPRibbonPaletteButton::SetParentCategory(CZUDPRibbonCategory* pCategory)
{
    CZUDPRibbonButton::SetParentCategory(pCategory);
}
void CZUDPRibbonPaletteButton::CopyFrom(const CZUDPBaseRibbonElement& src) { CZUDPRibbonButton::CopyFrom(src); }
void CZUDPRibbonPaletteButton::OnDraw(CDC* pDC) { CZUDPRibbonButton::OnDraw(pDC); }
BOOL CZUDPRibbonPaletteButton::HasExtraReduction() const { return FALSE; }
void CZUDPRibbonPaletteButton::ApplyExtraReduction() {}
CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::GetPressedElement() { return CZUDPRibbonButton::GetPressedElement(); }
CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::GetDroppedDownElement()
{
    return CZUDPRibbonButton::GetDroppedDownElement();
}
CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::GetHighlightedElement()
{
    return CZUDPRibbonButton::GetHighlightedElement();
}
CRect CZUDPRibbonPaletteButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu)
{
    return CZUDPRibbonButton::GetKeyTipRect(pDC, bIsMenu);
}
BOOL CZUDPRibbonPaletteButton::OnKeyTip(BOOL bIsMenu) { return CZUDPRibbonButton::OnKeyTip(bIsMenu); }
void CZUDPRibbonPaletteButton::RefreshAfterLayoutChange(BOOL bFlag) { CZUDPRibbonButton::RefreshAfterLayoutChange(bFlag); }
void CZUDPRibbonPaletteButton::OnSetFocus(BOOL bOn) { CZUDPRibbonButton::OnSetFocus(bOn); }
void CZUDPRibbonPaletteButton::OnEnable(BOOL bEnable) { CZUDPRibbonButton::OnEnable(bEnable); }
BOOL CZUDPRibbonPaletteButton::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    return CZUDPRibbonButton::FillAccessibilityData(pWnd, info);
}

void CZUDPRibbonPaletteButton::RemoveAll() { RemoveIcons(); }
void CZUDPRibbonPaletteButton::OnClickIcon(CZUDPRibbonPaletteIcon* pIcon) { (void)pIcon; }
CSize CZUDPRibbonPaletteButton::GetIconSize() const { return m_imagesPalette.GetImageSize(); }
CString CZUDPRibbonPaletteButton::GetIconToolTip(const CZUDPRibbonPaletteIcon* pIcon) const
{
    (void)pIcon;
    return CString();
}
CString CZUDPRibbonPaletteButton::GetIconDescription(const CZUDPRibbonPaletteIcon* pIcon) const
{
    (void)pIcon;
    return CString();
}
BOOL CZUDPRibbonPaletteButton::OnClickSubItem(CZUDPBaseRibbonElement*, CZUDPRibbonPanelMenuBar*) { return FALSE; }
void CZUDPRibbonPaletteButton::DrawIcon(CDC*, CRect, int, CZUDPRibbonPaletteIcon*, COLORREF) {}

void CZUDPRibbonPaletteButton::AddGroup(LPCTSTR lpszGroupName, int nIconsNum)
{
    (void)lpszGroupName;
    (void)nIconsNum;
}
void CZUDPRibbonPaletteButton::AddGroup(LPCTSTR lpszGroupName, UINT nImagesResID, int cxPaletteImage)
{
    (void)lpszGroupName;
    (void)nImagesResID;
    (void)cxPaletteImage;
}
void CZUDPRibbonPaletteButton::AddSubItem(CZUDPBaseRibbonElement* pSubItem, int nIndex, BOOL bOnTop)
{
    if (pSubItem == nullptr)
        return;
    pSubItem->m_bGalleryFlag = bOnTop;
    CZUDPRibbonButton::AddSubItem(pSubItem, nIndex);
}
void CZUDPRibbonPaletteButton::GetMenuItems(CZUDPRibbonElementArray& items) { (void)items; }
int CZUDPRibbonPaletteButton::GetScrollLineHeight() const { return GetIconSize().cy; }
void CZUDPRibbonPaletteButton::SelectItem(int nItemIndex) { m_nSelected = nItemIndex; }
int CZUDPRibbonPaletteButton::GetLastSelectedItem(UINT nID)
{
    (void)nID;
    return -1;
}
void CZUDPRibbonPaletteButton::ClearSelectionTable() {}
void CZUDPRibbonPaletteButton::RedrawIcons() {}
BOOL CZUDPRibbonPaletteButton::IsButtonMode() const { return m_bButtonMode || m_nIcons == 0; }
void CZUDPRibbonPaletteButton::SetButtonMode(BOOL bSet) { m_bButtonMode = bSet; }
void CZUDPRibbonPaletteButton::SetItemNotifyPending(BOOL bSet) { m_bNotifyPending = bSet; }
void CZUDPRibbonPaletteButton::SetItemCount(int nCount) { m_nIcons = nCount; }
void CZUDPRibbonPaletteButton::SetIconSize(CSize sizeIcon) { m_imagesPalette.SetImageSize(sizeIcon); }
void CZUDPRibbonPaletteButton::SetItemToolTip(int nItem, LPCTSTR lpszToolTip)
{
    (void)nItem;
    (void)lpszToolTip;
}
CString CZUDPRibbonPaletteButton::GetItemToolTip(int nItem) const
{
    (void)nItem;
    return CString();
}
void CZUDPRibbonPaletteButton::RemoveItemToolTips() { m_arToolTips.RemoveAll(); }
CString CZUDPRibbonPaletteButton::GetGroupName(int nGroup) const
{
    return nGroup >= 0 && nGroup < m_arGroupNames.GetSize() ? m_arGroupNames[nGroup] : CString();
}
int CZUDPRibbonPaletteButton::GetGroupStart(int nGroup) const
{
    return nGroup >= 0 && nGroup < m_arGroupStarts.GetSize() ? m_arGroupStarts[nGroup] : -1;
}
void CZUDPRibbonPaletteButton::SetGroupName(int nGroup, LPCTSTR lpszName)
{
    if (nGroup >= 0 && nGroup < m_arGroupNames.GetSize())
        m_arGroupNames[nGroup] = lpszName;
}
void CZUDPRibbonPaletteButton::RemoveLastGroup() {}
void CZUDPRibbonPaletteButton::SetIconsInRow(int nIconsInRow) { m_nIconsInMenuRow = nIconsInRow; }
void CZUDPRibbonPaletteButton::EnableMenuResize(BOOL bEnable, BOOL bVertcalOnly)
{
    m_bMenuResize = bEnable;
    m_bMenuResizeVertical = bVertcalOnly;
}
void CZUDPRibbonPaletteButton::SetHostControl(CWnd* pWnd) { (void)pWnd; }
CWnd* CZUDPRibbonPaletteButton::GetHostControl() const { return nullptr; }
CZUDPBaseRibbonElement* CZUDPRibbonPaletteButton::GetIcon(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arIcons.GetSize() ? m_arIcons[nIndex] : nullptr;
}
CZUDPRibbonPaletteIcon* CZUDPRibbonPaletteButton::FindIcon(int nIconIndex) const
{
    (void)nIconIndex;
    return nullptr;
}
void CZUDPRibbonPaletteButton::CreateIcons() {}
void CZUDPRibbonPaletteButton::RemoveIcons()
{
    for (int i = 0; i < m_arIcons.GetSize(); i++)
        delete m_arIcons[i];
    m_arIcons.RemoveAll();
}
void CZUDPRibbonPaletteButton::RebuildIconLocations() {}
int CZUDPRibbonPaletteButton::CategorySmallImageHeight() const { return 16; }

// ---------------------------------------------------------------------------
// CZUDPRibbonPaletteIcon
// ---------------------------------------------------------------------------

CZUDPRibbonPaletteIcon::CZUDPRibbonPaletteIcon(CZUDPRibbonPaletteButton* pOwner, int nIndex)
    : m_nIndex(nIndex), m_pOwner(pOwner)
{
    if (pOwner != nullptr)
        m_pParentCategory = pOwner->GetParentCategory();
}
CZUDPRibbonPaletteIcon::~CZUDPRibbonPaletteIcon() = default;
CString CZUDPRibbonPaletteIcon::GetToolTipText() const { return CString(); }
CString CZUDPRibbonPaletteIcon::GetDescription() const { return CString(); }
CSize CZUDPRibbonPaletteIcon::GetRegularSize(CDC*) { return CSize(0, 0); }
CWnd* CZUDPRibbonPaletteIcon::GetParentWnd() const
{
    return m_pOwner != nullptr ? m_pOwner->GetParentWnd() : CZUDPRibbonButton::GetParentWnd();
}
BOOL CZUDPRibbonPaletteIcon::WantsAutoRepeat(int& nPeriod)
{
    (void)nPeriod;
    return m_nIndex == kRowUp || m_nIndex == kRowDown;
}
BOOL CZUDPRibbonPaletteIcon::OnAutoRepeat() { return TRUE; }
void CZUDPRibbonPaletteIcon::CopyFrom(const CZUDPBaseRibbonElement& src) { CZUDPRibbonButton::CopyFrom(src); }
void CZUDPRibbonPaletteIcon::OnDraw(CDC* pDC) { (void)pDC; }
BOOL CZUDPRibbonPaletteIcon::AddToQuickAccessToolbar(CZUDPRibbonQuickAccessToolBar* pToolBar)
{
    (void)pToolBar;
    return TRUE;
}
UINT CZUDPRibbonPaletteIcon::GetQuickAccessID() const { return m_pOwner != nullptr ? m_pOwner->m_nID : m_nID; }
BOOL CZUDPRibbonPaletteIcon::DrawsAsButtonInMenu() const { return TRUE; }
void CZUDPRibbonPaletteIcon::OnLButtonDown(CPoint point) { CZUDPRibbonButton::OnLButtonDown(point); }
void CZUDPRibbonPaletteIcon::OnHighlight(BOOL bOn) { CZUDPRibbonButton::OnHighlight(bOn); }
void CZUDPRibbonPaletteIcon::OnClick(CPoint point) { (void)point; }
BOOL CZUDPRibbonPaletteIcon::FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info)
{
    return CZUDPRibbonButton::FillAccessibilityData(pWnd, info);
}
