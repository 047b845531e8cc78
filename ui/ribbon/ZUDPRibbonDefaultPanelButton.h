#pragma once
// Its code is in ZUDPRibbonPanelButtons.cpp, its runtime class in ZUDPRibbonElements.cpp.
#include "ui/ribbon/ZUDPRibbonButton.h"

// The button shown in place of a panel that has no room: the panel's icon
// and name; it opens the panel as a popup.
class CZUDPRibbonDefaultPanelButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonDefaultPanelButton)
public:
    explicit CZUDPRibbonDefaultPanelButton(CZUDPRibbonPanel* pPanel = nullptr) : m_pPanel(pPanel) {}
    // With the destroy flag the icon goes with the button.
    ~CZUDPRibbonDefaultPanelButton() override;

    // Empty while the panel is expanded (the button has no rectangle).
    CString GetToolTipText() const override;
    // 16 x 16 either way, times the DPI scale.
    CSize GetImageSize(int nForm) const override;
    void DrawImage(CDC* pDC, int nForm, const CRect& rectImage) override;
    CZUDPRibbonPanel* GetParentPanel() const override { return m_pPanel; }
    // Opens the panel as a popup.
    LRESULT OpenMenu() override;
    BOOL IsCommandAvailable() const override { return TRUE; }
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    // Not listed for a special panel.
    int AddToListBox(CListBox* pListBox, BOOL bDeep) override;
    void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDraw(CDC* pDC) override;
    // Opens the popup of a collapsed panel (or from a quick-access copy)
    // with its first element selected.
    BOOL OnKeyTip(BOOL bIsMenu) override;
    void OnLButtonDown(CPoint point) override;
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;
    BOOL IsDefaultPanelButton() const override { return TRUE; }
    void OnClick(CPoint point) override;

    // The panel's icon; with bDestroy the button destroys it.
    void SetIcon(HICON hIcon, BOOL bDestroy);
    HICON GetIcon() const { return m_hIcon; }

    HICON m_hIcon = nullptr;
    BOOL m_bDestroyIcon = FALSE;
    CZUDPRibbonPanel* m_pPanel = nullptr;  // the owning panel
};
