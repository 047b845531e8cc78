#pragma once
// CZUDPCustomizeMenuButton: one row of a toolbar's "Add or Remove Buttons"
// menu: a check box row that shows or hides a button of the toolbar (and
// the separator after it), a row that brings back an item of the
// toolbar's resource set that is no longer on it, the "Reset Toolbar"
// row, separators, and the toggle that puts two sibling toolbars on one
// row or two.  The rows act on g_customizeButtonToolbar, the toolbar whose
// overflow menu made them; they live only as long as their popup.
#include "ui/commandbars/ZUDPToolbarMenuButton.h"

class CZUDPToolBar;

class CZUDPCustomizeMenuButton : public CZUDPToolbarMenuButton {
    DECLARE_DYNCREATE(CZUDPCustomizeMenuButton)
public:
    // For copies: CopyFrom sets every field.
    CZUDPCustomizeMenuButton() = default;
    CZUDPCustomizeMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCTSTR lpszText = nullptr,
                             BOOL bUserButton = FALSE);

    void CopyFrom(const CZUDPToolbarButton& src) override;
    SIZE CalcSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    void DrawButton(CDC* pDC, const CRect& rect, CZUDPToolBarImages* pImages, BOOL bHorz = TRUE,
                    BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
                    BOOL bGrayDisabledButtons = TRUE) override;
    // TRUE keeps the menu open (button rows); the toggle and the reset
    // row close it.
    BOOL OnClickMenuItem() override;
    BOOL CanBeDragged() const override { return FALSE; }
    BOOL IsCustomizable() const override { return FALSE; }
    // A row shows or hides its button whatever the state of the button's
    // command (greyed by its update handler, or taken by no handler): its
    // command id names the button, the row's own fields say how it reads.
    BOOL FollowsCommandState() const override { return FALSE; }

    // The row stands for the toolbar button at a position (or, when
    // bIsToolbarButton is FALSE, the original item at that position), or
    // is the reset row (ID_ZUDP_RESET_TOOLBAR_ROW).
    void BindToToolbarPosition(int iPosition, BOOL bIsToolbarButton);
    virtual void DrawCheckBox(CDC* pDC, const CRect& rect, BOOL bHighlight);
    // Redraws the toolbar's frame area and its overflow area.
    static void RefreshToolbarArea();

    BOOL IsResetRow() const { return toolbarPosition == kResetRowPosition; }
    // The command a row for the button carries: the button's, or -20 for
    // a button without one (0 or -1).
    static UINT RowCommandOf(const CZUDPToolbarButton& button);

    static constexpr int kResetRowPosition = 17016;

    int toolbarPosition = -1;
    // The toolbar button the row was made for, compared by address only:
    // it is read only once found on the toolbar again (null: a row made
    // for no button, found by its command near its place).
    const CZUDPToolbarButton* ownButton = nullptr;
    BOOL checked = FALSE;
    BOOL isSeparator = FALSE;
    BOOL isToolbarButton = FALSE;
    BOOL enabled = TRUE;
    BOOL isRowToggle = FALSE;

protected:
    // The place of the toolbar button this row was made for: the program
    // may have changed the toolbar while the list was open (the place then
    // names another button, or none, and a toolbar may carry one command
    // twice, or several buttons without one), so the button is found by
    // its identity, still carrying the row's command; -1 when it is no
    // longer on the toolbar.
    int FindOwnButton(const CZUDPToolBar& toolBar) const;
    // Lays the toolbar out again with the menu hidden, then shows the menu
    // again over it.
    void RelayoutToolbarUnderMenu(CZUDPToolBar* pToolBar);
};

// The toolbar the open "Add or Remove Buttons" rows act on (null when none
// or when that toolbar was destroyed).
extern CZUDPToolBar* g_customizeButtonToolbar;
