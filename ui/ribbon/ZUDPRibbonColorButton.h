#pragma once
// The ribbon colour button: a gallery of colour swatches it draws itself.
// On the ribbon it is a split button whose image carries a bar in the
// selected colour; the main part runs the command (the owner then reads
// the selected colour) and the arrow drops the swatch grid down.  The
// drop-down holds the standard colours, optionally a group of document
// colours, an automatic-colour button above or below the grid and an
// other-colours button that runs the library's colour dialog.  Picking a
// colour updates every colour button with the same command id on the
// ribbon.
#include "framework/Array.h"
#include "framework/String.h"
#include "framework/win/WinSdk.h"
#include "ui/ribbon/ZUDPRibbonGallery.h"

class CPalette;
class CZUDPRibbonColorButton;

// A window control that shows a colour gallery as its drop-down: a pick in
// the gallery is handed to the control and goes nowhere else.  The gallery
// finds it through its host control (kept by handle).
class CZUDPRibbonColorHost {
public:
    virtual ~CZUDPRibbonColorHost() = default;
    virtual void SetColorFromGallery(COLORREF color) = 0;
};

// The automatic-colour (kind 1) and other-colours (kind 2) buttons of a
// colour drop-down.  Made afresh for each drop-down and owned by the
// colour button's sub-item list.
class CZUDPRibbonColorMenuButton : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonColorMenuButton)
public:
    enum { kAutomatic = 1, kOtherColors = 2 };

    CZUDPRibbonColorMenuButton() = default;
    CZUDPRibbonColorMenuButton(int nKind, CZUDPRibbonColorButton* pOwner, LPCTSTR lpszLabel, LPCTSTR lpszKeys);

    // ---- overridden operations, in the element's slot order ----
    // The ribbon button's copy, then the checked state, owner and kind.
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;

    int GetKind() const { return m_nKind; }
    CZUDPRibbonColorButton* GetOwner() const { return m_pOwner; }

    // The other-colours icon, loaded once for the process and shared.
    static HICON GetOtherColorsIcon();

    // ---- fields, in order ----
    CZUDPRibbonColorButton* m_pOwner = nullptr;  // not owned; owns this button through its sub-items
    int m_nKind = kAutomatic;
};

class CZUDPRibbonColorButton : public CZUDPRibbonPaletteButton {
    DECLARE_DYNCREATE(CZUDPRibbonColorButton)
public:
    CZUDPRibbonColorButton();
    CZUDPRibbonColorButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, COLORREF color = (COLORREF)-1);
    CZUDPRibbonColorButton(UINT nID, LPCTSTR lpszText, BOOL bSimpleButtonLook, int nSmallImageIndex,
                           int nLargeImageIndex, COLORREF color = (COLORREF)-1);
    ~CZUDPRibbonColorButton() override;

    // ---- overridden operations, in slot order ----
    // The image with the colour bar under it (plain image: the image alone).
    void DrawImage(CDC* pDC, int nForm, const CRect& rectImage) override;
    BOOL HasMenu() const override { return TRUE; }
    LRESULT OpenMenu() override;
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    LRESULT NotifyHighlight(int nIndex) override;
    void OnClickIcon(CZUDPRibbonPaletteIcon* pIcon) override;
    CString GetIconToolTip(const CZUDPRibbonPaletteIcon* pIcon) const override;
    BOOL OnClickSubItem(CZUDPBaseRibbonElement* pElement, CZUDPRibbonPanelMenuBar* pMenuBar) override;
    int GetGroupCaptionGap() const override { return 2; }
    void DrawIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CZUDPRibbonPaletteIcon* pIcon,
                  COLORREF clrText) override;

    // ---- interfaces ----
    // Nothing when the colour is the selected one; otherwise every colour
    // button with the command id on the ribbon takes it, and a drop-down
    // showing this button closes.
    void SelectColor(COLORREF color);
    COLORREF GetColor() const { return m_colorSelected; }
    COLORREF GetHighlightedColor() const { return m_colorHighlighted; }
    // -1 for a negative index or one past the document colours.
    COLORREF GetColorByIndex(int nIndex) const;
    // Scaled by the screen's DPI factor; sides are kept within 1..kMaxBoxSide.
    void SetColorBoxSize(int nWidth, int nHeight);
    CSize GetColorBoxSize() const { return CSize(m_nBoxWidth, m_nBoxHeight); }
    // The standard colours from a palette (null: the system's default
    // palette of 20), swatches 16 x 16; ignored with grouped colours.
    void SetPalette(CPalette* pPalette);

    // The automatic-colour button: its label, the colour it stands for,
    // keys, whether it sits above the swatches and whether its colour bar
    // gets a frame while the automatic colour is selected.
    void EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable = TRUE,
                               LPCTSTR lpszKeys = nullptr, BOOL bOnTop = TRUE, BOOL bFrameColorBar = FALSE);
    // The other-colours button under the swatches.
    void EnableOtherButton(LPCTSTR lpszLabel, LPCTSTR lpszKeys = nullptr);
    void DisableOtherButton() { m_bIsOtherButton = FALSE; }
    BOOL IsAutomaticButtonShown() const { return m_bIsAutomaticButton; }
    BOOL IsOtherButtonShown() const { return m_bIsOtherButton; }
    COLORREF GetAutomaticColor() const { return m_colorAutomatic; }
    void SetAutomaticColor(COLORREF color) { m_colorAutomatic = color; }
    // Document colours, shown as a group of their own under the label.
    void SetDocumentColors(LPCTSTR lpszLabel, const CArray<COLORREF, COLORREF>& colors);
    // Standard colours arranged by the caller: appends a group of colours
    // (and grouped colours go on); with bContiguousColumns they are drawn
    // as one continuous column of tints.
    void AddColorsGroup(LPCTSTR lpszName, const CArray<COLORREF, COLORREF>& colors, BOOL bContiguousColumns = FALSE);
    // Back to no standard colours, no groups and no tint columns.
    void RemoveAllColors();
    BOOL IsGroupedColors() const { return m_bHasGroups; }
    BOOL IsSimpleButtonLook() const { return m_bSimpleButtonLook; }
    void SetSimpleButtonLook(BOOL bSet = TRUE) { m_bSimpleButtonLook = bSet; }
    int GetStandardColorCount() const { return (int)m_arColors.GetSize(); }
    int GetDocumentColorCount() const { return (int)m_arDocumentColors.GetSize(); }
    // Whether the standard colour is drawn in a continuous column of tints.
    BOOL IsInTintColumn(int nIndex) const;
    // The sub-items made for the last drop-down; null when none or when
    // the sub-items were emptied since.
    CZUDPRibbonColorMenuButton* GetAutomaticMenuButton() const;
    CZUDPRibbonColorMenuButton* GetOtherMenuButton() const;

    // The colour bar's height at 96 DPI and the frame of the automatic colour.
    enum { kColorBarHeight = 5, kMaxBoxSide = 256, kMaxColors = 4096 };
    static constexpr COLORREF kAutomaticFrameColor = RGB(0xC5, 0xC5, 0xC5);

    // A range of standard colours drawn as one column of tints.
    struct TintColumn {
        SHORT first;
        SHORT last;
    };

    // ---- fields, in order ----
    COLORREF m_colorSelected = (COLORREF)-1;      // -1: automatic
    COLORREF m_colorHighlighted = (COLORREF)-1;   // the swatch under the mouse
    CArray<COLORREF, COLORREF> m_arColors;        // standard colours
    CArray<COLORREF, COLORREF> m_arDocumentColors;
    BOOL m_bIsAutomaticButton = FALSE;
    BOOL m_bIsAutomaticButtonOnTop = TRUE;
    BOOL m_bIsAutomaticButtonBorder = FALSE;      // frame the bar while automatic
    BOOL m_bIsOtherButton = FALSE;
    CString m_strAutomaticButtonLabel;
    CString m_strAutomaticButtonKeys;
    CString m_strOtherButtonLabel;
    CString m_strOtherButtonKeys;
    CString m_strDocumentColorsLabel;
    CZUDPRibbonColorMenuButton* m_pOtherButton = nullptr;  // in the sub-items (owned there)
    CZUDPRibbonColorMenuButton* m_pAutoButton = nullptr;   // in the sub-items (owned there)
    BOOL m_bHasGroups = FALSE;                    // grouped colours
    BOOL m_bSimpleButtonLook = FALSE;             // plain image
    int m_nBoxWidth = 22;
    int m_nBoxHeight = 22;
    CArray<TintColumn, const TintColumn&> m_arTintColumns;
    COLORREF m_colorAutomatic = 0;

protected:
    void CommonInit();
    BOOL IsSubItem(const CZUDPBaseRibbonElement* pElement) const;
    // The item size from the swatch size (3 lower with grouped colours and
    // tint columns).
    void UpdateItemSize();
    // Removes and deletes the colour menu buttons of the last drop-down.
    void RemoveColorMenuButtons();
    // Runs the library's colour dialog for the other-colours button.
    void RunOtherColorsDialog(CZUDPRibbonPanelMenuBar* pMenuBar);
};
