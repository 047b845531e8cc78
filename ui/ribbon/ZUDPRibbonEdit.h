#pragma once
// The child windows of a ribbon edit (CZUDPRibbonEdit, declared with the
// other elements): the plain-text rich edit box, its spin button and the
// search box's clear button.  Each keeps a pointer to the element that owns
// it; the element clears it before the window is destroyed, so a window
// going away with the focus (its WM_KILLFOCUS) never reaches an element
// that is being deleted.
#include "framework/String.h"
#include "framework/win/Controls.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/controls/ZUDPSpinButtonCtrl.h"
#include "ui/ribbon/ZUDPBaseRibbonElement.h"

class CZUDPRibbonEditCtrl : public CRichEditCtrl {
    DECLARE_DYNAMIC(CZUDPRibbonEditCtrl)
public:
    explicit CZUDPRibbonEditCtrl(CZUDPRibbonEdit& edit) : m_pOwner(&edit) {}

    // Null once the element let the window go.
    CZUDPRibbonEdit* GetOwnerEdit() const { return m_pOwner; }
    void ForgetOwner() { m_pOwner = nullptr; }
    BOOL IsHot() const { return m_bIsHighlighted; }
    void SetHot(BOOL bHot) { m_bIsHighlighted = bHot; }
    BOOL IsContextMenuShown() const { return m_bIsContextMenu; }
    const CString& GetTextAtFocus() const { return m_strOldText; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The paint of an empty search box: the background and the prompt.
    void DrawPrompt(CDC* pDC, const CRect& rectClient, COLORREF clrBack);
    // WM_KEYDOWN of an enabled element; TRUE when it was taken.
    BOOL ProcessKeyDown(MSG* pMsg);
    // Ctrl+C/V/X and Ctrl/Shift+Insert, Shift+Delete; TRUE when taken.
    BOOL ProcessClipboardKey(UINT nChar);

    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnPaint();
    // The empty search box draws its prompt into the DC; else the control
    // prints itself.
    void OnPrintClient(CDC* pDC, UINT nFlags);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnMouseLeave();
    BOOL OnChange();

    CZUDPRibbonEdit* m_pOwner = nullptr;  // cleared by the element before it destroys the window
    BOOL m_bTracked = FALSE;              // mouse-leave tracking is on
    BOOL m_bIsHighlighted = FALSE;        // the mouse is over the window
    BOOL m_bIsContextMenu = FALSE;        // the context menu is up
    CString m_strOldText;                 // the text when the focus came
    COLORREF m_clrBack = (COLORREF)-1;    // the background colour last given to the control

    DECLARE_MESSAGE_MAP()
};

class CZUDPRibbonSpinButtonCtrl : public CZUDPSpinButtonCtrl {
    DECLARE_DYNAMIC(CZUDPRibbonSpinButtonCtrl)
public:
    explicit CZUDPRibbonSpinButtonCtrl(CZUDPRibbonEdit& edit) : m_pOwner(&edit) {}

    BOOL IsRibbonSpin() const override { return TRUE; }
    // On glass while the owner is a quick-access copy on a glass caption.
    void DrawButtons(CDC* pDC) override;

    CZUDPRibbonEdit* GetOwnerEdit() const { return m_pOwner; }
    void ForgetOwner() { m_pOwner = nullptr; }

    BOOL m_bQuickAccessMode = FALSE;      // copied from the owner at each placement

protected:
    void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);

    CZUDPRibbonEdit* m_pOwner = nullptr;  // cleared by the element before it destroys the window

    DECLARE_MESSAGE_MAP()
};

class CZUDPClearButton : public CZUDPButton {
    DECLARE_DYNAMIC(CZUDPClearButton)
public:
    explicit CZUDPClearButton(CZUDPRibbonEdit& edit);

    CZUDPRibbonEdit* GetOwnerEdit() const { return m_pOwner; }
    void ForgetOwner() { m_pOwner = nullptr; }

    // The face through the visual manager, pushed while the box has the
    // focus.
    void FillBackground(CDC* pDC, const CRect& rect) override;
    // No frame.
    void DrawBorder(CDC* pDC, CRect& rectClient, UINT uiState) override;

protected:
    void OnClicked();

    CZUDPRibbonEdit* m_pOwner = nullptr;  // cleared by the element before it destroys the window

    DECLARE_MESSAGE_MAP()
};
