// The ribbon panel's model, size steps and layout.
#include "ui/ribbon/ZUDPRibbonPanel.h"

#include "framework/win/DC.h"
#include "ui/ribbon/ZUDPRibbonBar.h"

IMPLEMENT_DYNCREATE(CZUDPRibbonPanel, CObject)

int CZUDPRibbonPanel::s_nNextDefaultButtonID = -10;

UINT CZUDPRibbonPanel::NextDefaultButtonID()
{
    int nID = s_nNextDefaultButtonID--;
    if (nID <= -102 && nID >= -108) {
        nID = -109;
        s_nNextDefaultButtonID = -110;
    }
    return (UINT)nID;
}

CZUDPRibbonPanel::CZUDPRibbonPanel(LPCTSTR lpszName, HICON hIcon, BOOL bDestroyIcon) : m_btnDefault(this)
{
    m_btnDefault.SetIcon(hIcon, bDestroyIcon);
    CommonInit(lpszName);
}

CZUDPRibbonPanel::CZUDPRibbonPanel(CZUDPRibbonPaletteButton* pPaletteButton) : m_btnDefault(this)
{
    CommonInit(nullptr);
    m_pPaletteButton = pPaletteButton;
}

CZUDPRibbonPanel::~CZUDPRibbonPanel() { RemoveAll(); }

void CZUDPRibbonPanel::CommonInit(LPCTSTR lpszName)
{
    m_strName = lpszName != nullptr ? lpszName : "";
    m_btnDefault.SetText(m_strName);
    m_btnDefault.SetID(NextDefaultButtonID());
}

// ---------------------------------------------------------------------------
// Stubs completed below as the layout comes in.

void CZUDPRibbonPanel::CopyFrom(CZUDPRibbonPanel& src) { (void)src; }
int CZUDPRibbonPanel::HitTestIndex(CPoint point) const { (void)point; return -1; }
int CZUDPRibbonPanel::IndexOf(const CZUDPBaseRibbonElement* pElement) const { (void)pElement; return -1; }
void CZUDPRibbonPanel::ComputeSizeSteps(CDC* pDC, int nHeight) { (void)pDC; (void)nHeight; }
void CZUDPRibbonPanel::Add(CZUDPBaseRibbonElement* pElement) { Insert(pElement, -1); }
void CZUDPRibbonPanel::AddSeparator() { InsertSeparator(-1); }
BOOL CZUDPRibbonPanel::Insert(CZUDPBaseRibbonElement* pElement, int nIndex) { (void)pElement; (void)nIndex; return FALSE; }
BOOL CZUDPRibbonPanel::InsertSeparator(int nIndex) { (void)nIndex; return FALSE; }
int CZUDPRibbonPanel::CalcHeight(CDC* pDC) { (void)pDC; return 0; }
void CZUDPRibbonPanel::LayOut(CDC* pDC, const CRect& rect) { (void)pDC; m_rect = rect; }
void CZUDPRibbonPanel::LayOutAsGallery(CDC* pDC, const CRect& rect) { (void)pDC; (void)rect; }
void CZUDPRibbonPanel::FillCommandStates(CZUDPRibbonCmdUI* pCmdUI, CCmdTarget* pTarget, BOOL bDisableIfNoHandler) { (void)pCmdUI; (void)pTarget; (void)bDisableIfNoHandler; }
BOOL CZUDPRibbonPanel::AskElements(WPARAM a, LPARAM b, LPARAM c, LPARAM d) { (void)a; (void)b; (void)c; (void)d; return FALSE; }
void CZUDPRibbonPanel::PlaceElementControls(CDC* pDC) { (void)pDC; }
void CZUDPRibbonPanel::ShowElementControls(BOOL bShow) { (void)bShow; }
void CZUDPRibbonPanel::OnUISettingsChanged(BOOL bFlag) { (void)bFlag; }
CZUDPPopupMenu* CZUDPRibbonPanel::ShowPopup(CZUDPRibbonDefaultPanelButton* pButton) { (void)pButton; return nullptr; }
void CZUDPRibbonPanel::RemoveAll() { m_pHighlighted = nullptr; }
int CZUDPRibbonPanel::GetCollapsedWidth(CDC* pDC) { (void)pDC; return 0; }
CSize CZUDPRibbonPanel::CalcCaptionSize(CDC* pDC) { (void)pDC; return CSize(0, 0); }
void CZUDPRibbonPanel::ResetSizes() {}
void CZUDPRibbonPanel::CollapseToButton(CDC* pDC) { (void)pDC; }
CSize CZUDPRibbonPanel::CalcGalleryMenuSize() { return CSize(-1, -1); }
CRect CZUDPRibbonPanel::GetGalleryViewRect() const { return m_rect; }
void CZUDPRibbonPanel::ScrollGallery(int nAmount, BOOL bRelative) { (void)nAmount; (void)bRelative; }
void CZUDPRibbonPanel::EnsureGalleryItemVisible(CZUDPBaseRibbonElement* pElement) { (void)pElement; }
void CZUDPRibbonPanel::SetParentCategory(CZUDPRibbonCategory* pCategory) { m_pParentCategory = pCategory; }
void CZUDPRibbonPanel::SetMaxRows(int nMaxRows) { m_nMaxRows = nMaxRows < 1 ? 1 : nMaxRows; }
void CZUDPRibbonPanel::LayOutColumns(CDC*, const CSize&, int, int, int) {}
void CZUDPRibbonPanel::LayOutRows(CDC*, const CSize&, int, int, int) {}
void CZUDPRibbonPanel::FinishLayout(CDC*, const CSize&, int, int) {}
BOOL CZUDPRibbonPanel::ShrinkColumns(CDC*, const CMap<int, int, int, int>&) { return FALSE; }
