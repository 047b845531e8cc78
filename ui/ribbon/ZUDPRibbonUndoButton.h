#pragma once
// The ribbon undo button: a split-button gallery whose items are the texts
// of the actions that can be undone, one per row.  Moving the mouse down
// the list highlights every action from the first to the one under the
// mouse, and a label under the list says how many a click would undo.
// Clicking an item selects it and sends the command (the owner undoes as
// many actions as the selected item says); the label closes the list; the
// main part runs the command at once.
#include "framework/Array.h"
#include "framework/String.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"

// The line under the actions: "Cancel", "Undo 1 Action", "Undo n Actions".
class CZUDPRibbonUndoLabel : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonUndoLabel)
public:
    CZUDPRibbonUndoLabel() { m_szMargin = CSize(0, 0); }
    CZUDPRibbonUndoLabel(UINT nID, LPCTSTR lpszText) : CZUDPRibbonButton(nID, lpszText) { m_szMargin = CSize(0, 0); }

    // ---- overridden operations, in the element's slot order ----
    BOOL IsTabStop() const override { return FALSE; }
    void OnDraw(CDC* pDC) override;
};

class CZUDPRibbonUndoButton : public CZUDPRibbonPaletteButton {
    DECLARE_DYNCREATE(CZUDPRibbonUndoButton)
public:
    CZUDPRibbonUndoButton();
    CZUDPRibbonUndoButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, int nLargeImageIndex = -1);

    // ---- overridden operations, in slot order ----
    BOOL HasMenu() const override { return TRUE; }
    LRESULT OpenMenu() override;
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    LRESULT NotifyHighlight(int nIndex) override;
    void OnClick(CPoint point) override;
    CSize GetIconSize() const override { return m_sizeIcon; }
    BOOL OnClickSubItem(CZUDPBaseRibbonElement* pElement, CZUDPRibbonPanelMenuBar* pMenuBar) override;
    void DrawIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CZUDPRibbonPaletteIcon* pIcon,
                  COLORREF clrText) override;

    // ---- actions ----
    // Appends an action (the most recent first); nothing beyond kMaxActions.
    void AddUndoAction(LPCTSTR lpszLabel);
    // Forgets every action.
    void CleanUpUndoList();
    int GetActionCount() const { return (int)m_arLabels.GetSize(); }
    CString GetAction(int nIndex) const;
    // How many actions the highlight covers; -1 outside a drop-down.
    int GetActionNumber() const { return m_nActionNumber; }
    // The label's text for a number of highlighted actions.
    CString GetLabelText(int nCount) const;

    enum { kMaxActions = 1000 };

    // ---- fields, in order ----
    CString m_strCancel;
    CString m_strUndoOne;
    CString m_strUndoFmt;
    int m_nActionNumber = -1;
    CArray<CString, const CString&> m_arLabels;
    CSize m_sizeIcon;            // (0, 0) until the first drop-down measures it

protected:
    void CommonInit();
    // Measures the item size with the ribbon's font.
    void MeasureItems();
};
