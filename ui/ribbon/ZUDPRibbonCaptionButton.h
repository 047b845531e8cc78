#pragma once
// Its code is in ZUDPRibbonBarServices.cpp, its runtime class in ZUDPRibbonElements.cpp.
#include "ui/ribbon/ZUDPRibbonButton.h"

// Minimize, restore or close of a maximized MDI child shown at the end of
// the ribbon's tab row (or the caption buttons of a ribbon that replaces the
// frame caption), by its system command (SC_...).  A release on the pressed
// button posts the command to its target window.
class CZUDPRibbonCaptionButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonCaptionButton)
public:
    explicit CZUDPRibbonCaptionButton(UINT nID = 0, HWND hWndTarget = nullptr) : m_hWndTarget(hWndTarget)
    {
        SetID(nID);
    }

    // A menu-size cell (SM_CXMENUSIZE x SM_CYMENUSIZE) in either form.
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override { return GetRegularSize(pDC); }
    // Never listed among the commands.
    int AddToListBox(CListBox* pListBox, BOOL bDeep) override
    {
        (void)pListBox;
        (void)bDeep;
        return -1;
    }
    void OnDraw(CDC* pDC) override;
    BOOL IsTopLevel() const override { return FALSE; }
    void OnLButtonUp(CPoint point) override;

    // The window that receives the command; null: the ribbon's frame.  A
    // target that is no longer a window receives nothing.
    HWND GetTarget() const { return m_hWndTarget; }
    void SetTarget(HWND hWnd) { m_hWndTarget = hWnd; }

    HWND m_hWndTarget = nullptr;
};
