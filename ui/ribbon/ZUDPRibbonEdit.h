#pragma once
// The ribbon's text box element and its child windows: the plain-text
// rich edit box, its spin button and the search box's clear button.  Each
// child window keeps a pointer to the element that owns it; the element
// clears it before the window is destroyed, so a window going away with the
// focus (its WM_KILLFOCUS) never reaches an element that is being deleted.
#include "framework/String.h"
#include "framework/win/Controls.h"
#include "ui/controls/ZUDPButton.h"
#include "ui/controls/ZUDPSpinButtonCtrl.h"
#include "ui/ribbon/ZUDPRibbonButton.h"

// The ribbon's text box: an optional image and label at the left, an edit
// box of fixed width at the right.  While laid out the box is a real child
// window (CZUDPRibbonEditCtrl, a plain-text rich edit) of the window that
// draws the element, kept over the element's box; a spin button and, in
// search mode, a clear button, a grey prompt and a search image go with
// it.  The text is committed as the element's command on Enter, on the
// loss of the focus after a focus entry and when the spin moves; edits
// with the same command id show the same text.  The child windows are
// owned; each forgets the element before it is destroyed.
class CZUDPRibbonEdit : public CZUDPRibbonButton {
    DECLARE_DYNCREATE(CZUDPRibbonEdit)
public:
    CZUDPRibbonEdit();
    // nWidth: the edit box in pixels (before DPI scaling).
    CZUDPRibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel = nullptr, int nImage = -1);
    // DestroyCtrl, then the image strip and strings.
    ~CZUDPRibbonEdit() override;

    // ---- overridden operations, in the element's slot order ----
    BOOL IsHighlighted() const override { return m_bIsHighlighted || m_bIsEditFocused; }
    // The label left out: the image and the box.
    CSize GetCompactSize(CDC* pDC) override;
    // Image, label and box; the height from the font and the category's
    // small images.
    CSize GetIntermediateSize(CDC* pDC) override;
    BOOL HasLargeMode() const override { return FALSE; }
    BOOL HasCompactMode() const override { return TRUE; }
    // Creates the edit window on the first placement and keeps it (with
    // the spin and clear buttons) over the box.
    void OnAfterChangeRect(CDC* pDC) override;
    void OnShow(BOOL bShow) override;
    // The child windows are destroyed (recreated on the next placement).
    void CopyFrom(const CZUDPBaseRibbonElement& src) override;
    void DrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsHighlighted,
                    BOOL bIsSelected) override;
    void OnDraw(CDC* pDC) override;
    BOOL CanBeStretched() override { return FALSE; }
    void Redraw() override;
    void DestroyCtrl() override;
    BOOL OnKeyTip(BOOL bIsMenu) override;
    void RefreshAfterLayoutChange(BOOL bFlag) override;
    // Only the element's step: a press never opens a menu here.
    void OnLButtonDown(CPoint point) override;
    void OnHighlight(BOOL bOn) override;
    void OnSetFocus(BOOL bOn) override;
    void OnEnable(BOOL bEnable) override;
    BOOL IsEditing() const override { return m_bIsEditFocused; }
    // Value = the text; role 43 while the menu area is hot, else 42.
    BOOL FillAccessibilityData(CWnd* pWnd, CZUDPAccessibleInfo& info) override;

    // ---- operations the edit adds, in slot order ----
    // A left press elsewhere (in the coordinates of the element's window)
    // while the box has the focus that the ribbon did not give: the box
    // gives the focus up; TRUE then.
    virtual BOOL OnClickOutside(CPoint point);
    virtual BOOL HasSpinButtons() const { return m_bHasSpinButtons; }
    virtual void DrawLabelAndImage(CDC* pDC);
    // The edit window, or null when it cannot be made; the spin and clear
    // buttons come with it.
    virtual CZUDPRibbonEditCtrl* CreateEdit(CWnd* pWndParent, DWORD dwEditStyle);
    virtual void OnDropDown() {}
    // After each change of the text in the box; the answer goes back to
    // the control (TRUE: the notification was taken).
    virtual BOOL OnEditChange() { return FALSE; }

    // ---- plain operations ----
    // Stores and shows the text; the other edits with the command on the
    // owning ribbon bar (and its floaty) get it as well.
    void SetEditText(CString strText);
    const CString& GetEditText() const { return m_strEdit; }
    // The box width (bounded to 0..kMaxBoxWidth), in a floaty row with
    // bInFloaty.
    void SetWidth(int nWidth, BOOL bInFloaty = FALSE);
    int GetWidth(BOOL bInFloaty = FALSE) const { return bInFloaty ? m_nWidthFloaty : m_nWidth; }
    // The box width as laid out: floaty or normal, DPI scaled.
    int GetBoxWidth() const;
    // Spin buttons with their range; nMin > nMax is swapped.
    void EnableSpinButtons(int nMin, int nMax);
    // 0 left, 1 centre, 2 right; others are left.
    void SetTextAlign(int nAlign);
    int GetTextAlign() const { return m_nAlign; }
    void SetDropDown(BOOL bSet = TRUE) { m_bHasDropDown = bSet; }
    BOOL HasDropDown() const { return m_bHasDropDown; }
    // Search mode: the clear button, the prompt shown in an empty box and
    // the search image (the first image of the strip).
    void EnableSearchMode(BOOL bEnable, LPCTSTR lpszPrompt = nullptr);
    BOOL IsSearchMode() const { return m_bSearchMode; }
    const CString& GetSearchPrompt() const { return m_strSearchPrompt; }
    CZUDPToolBarImages& GetSearchImage() { return *m_pImagesSearch; }
    int GetLabelWidth() const { return m_nLabelImageWidth; }
    BOOL IsNotifyOnFocusLoss() const { return m_bNotifyCommand; }
    CZUDPRibbonEditCtrl* GetEditCtrl() const { return m_pWndEdit; }
    CZUDPRibbonSpinButtonCtrl* GetSpinCtrl() const { return m_pWndSpin; }
    CZUDPClearButton* GetClearButton() const { return m_pBtnClear; }
    // The box rectangle's colour under the visual manager now.
    COLORREF GetEditBackColor() const;
    // Bound of box widths.
    enum { kMaxBoxWidth = 4096 };

    // ---- fields, in order ----
    BOOL m_bIsEditFocused = FALSE;        // the edit window has the focus
    CString m_strEdit;                    // the committed text
    CZUDPRibbonEditCtrl* m_pWndEdit = nullptr;        // owned child window
    CZUDPRibbonSpinButtonCtrl* m_pWndSpin = nullptr;  // owned child window
    CZUDPClearButton* m_pBtnClear = nullptr;          // owned child window
    int m_nWidth = 0;                     // box width before DPI scaling
    int m_nWidthFloaty = 0;               // the same in a floaty row
    BOOL m_bHasDropDown = FALSE;          // Down opens OnDropDown
    BOOL m_bHasSpinButtons = FALSE;
    int m_nMin = 0x7FFFFFFF;              // spin range
    int m_nMax = 0x7FFFFFFF;
    int m_nAlign = 0;                     // 0 left, 1 centre, 2 right
    int m_nLabelImageWidth = 0;           // image and label, from the size code
    BOOL m_bNotifyCommand = TRUE;         // the focus loss commits the text
    BOOL m_bSearchMode = FALSE;
    CString m_strSearchPrompt;
    CZUDPToolBarImages* m_pImagesSearch = nullptr;  // owned strip (made with the element)

    CRect m_rectEdit;                     // the box within the element (the visual manager reads it)

protected:
    friend class CZUDPRibbonEditCtrl;
    friend class CZUDPRibbonSpinButtonCtrl;
    friend class CZUDPClearButton;
    // The box rectangle within the element's rectangle.
    CRect CalcBoxRect() const;
    // The text committed by the focus loss of a copy's box (in a collapsed
    // panel's popup, in the floaty, on the quick-access toolbar) goes to the
    // element the copy was made from, whose command the commit runs: the
    // program reads the value there, and a popup's copy goes with its popup.
    // The other edits of the command keep theirs, as on this path for any
    // box.
    void GiveCommittedTextToSource();
    // Image, label (with bWithLabel) and box; sets the label width.
    CSize CalcSize(CDC* pDC, BOOL bWithLabel);
    // Moves the box window over the box and places spin and clear button.
    void PlaceWindows();
    // The clear button is shown while the text is not empty.
    void UpdateClearButton();
    // The window of the element is a ribbon bar whose quick-access row is
    // drawn on glass and the element is on that row.
    BOOL IsOnGlassCaption() const;
    CRect m_rectCommandLast;              // command area at the last placement
};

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
    // The element was disabled while it was being edited: the editing ends
    // as Escape ends it (the text back to what it was, the focus to the
    // window Escape gives it to), but the focus's loss commits nothing.
    void CancelEditing();
    // The box that has the keyboard focus, or null.
    static CZUDPRibbonEditCtrl* FromFocus();
    // A left-button press on another window while the box is being typed
    // in, unless the ribbon's keys put the focus here: the element leaves
    // the box (the focus's loss commits the text).  A press on the
    // element's own window (the ribbon, a popup's panel) or on one of its
    // other windows there (spin and clear buttons) is that window's to
    // judge by where it lands (`OnClickOutside`).  The press never passes
    // the box's own pre-translation: the frame's pre-translation, which
    // sees the presses of its windows, brings it here.
    void OnPressElsewhere(HWND hWndPressed);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The paint of an empty search box: the background and the prompt.
    void DrawPrompt(CDC* pDC, const CRect& rectClient, COLORREF clrBack);
    // WM_KEYDOWN of an enabled element; TRUE when it was taken.
    BOOL ProcessKeyDown(MSG* pMsg);
    // Ctrl+C/V/X and Ctrl/Shift+Insert, Shift+Delete; TRUE when taken.
    BOOL ProcessClipboardKey(UINT nChar);
    // The text as it was when the focus came, and the focus to the window
    // that holds the edit (Escape, and editing cancelled).
    void RestoreTextAndLeave();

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
