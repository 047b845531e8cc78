/*
 * Gives the system's controls typed methods in place of raw window messages. Create hands the
 * system's window class name to CWnd::Create; after that a typical method packs its arguments into
 * wParam and lParam, sends one message and casts the answer back. The classes keep no copy of a
 * control's text, selection or range, so the window is the only place that holds them and must
 * exist before the other methods are of use. For owner drawing the path runs the other way:
 * reflected messages enter through OnChildNotify and end in virtual item functions.
 */
#pragma once
// The standard and common controls as CWnd classes: each wraps the
// control's messages; Create makes the control as a child window.
#include "framework/win/Wnd.h"

#include <richedit.h>

class CImageList;
class CToolTipCtrl;

// A label, icon or picture. The setters answer the handle they replace, so that the caller can put
// it back or destroy it.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // The default id 0xFFFF suits labels that are not looked up by id later.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF)
    { return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID); }
    // The control shows an icon only when created with SS_ICON; SetBitmap likewise needs
    // SS_BITMAP.
    HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(STM_SETICON, (WPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)SendMessage(STM_GETICON); }
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(STM_GETIMAGE, IMAGE_BITMAP); }
};

// Push buttons, check boxes, radio buttons and group boxes are all this one window class; the BS_
// style bits choose between them.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID); }
    // A set of bits, to be tested with masks: the low two hold the check state, BST_PUSHED and
    // BST_FOCUS come above them. A checked button with the focus answers 0x0009.
    UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
    // Changes only the pressed look; it neither checks the button nor notifies the parent.
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight); }
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    // 0 is unchecked, 1 checked and 2 indeterminate, the last only for three-state buttons.
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, (WPARAM)nCheck); }
    // The low word of the window style belongs to the control, the high word holds the WS_ bits:
    // 0x50010003 gives 3, BS_AUTOCHECKBOX.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    HICON SetIcon(HICON hIcon) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    // Acts like a press and release by the user; the parent's BN_CLICKED handler has run by the
    // time this returns.
    void Click() { SendMessage(BM_CLICK); }
    // Owner-drawn buttons override this (reflected WM_DRAWITEM).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Character and line numbers count from 0. The methods on lines matter for multiline edits.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID); }
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    // An empty edit still answers 1.
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
    void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, (LPARAM)lpRect); }
    // Start in the low word, end in the high word, so this form serves only positions up to 65535;
    // longer text needs the overload with two references.
    DWORD GetSel() const { return (DWORD)SendMessage(EM_GETSEL); }
    void GetSel(int& nStartChar, int& nEndChar) const { SendMessage(EM_GETSEL, (WPARAM)&nStartChar, (LPARAM)&nEndChar); }
    // Unpacks the form that the one-value GetSel answers: 0x00050002 selects from 2 up to, but not
    // including, 5.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) { SetSel((int)LOWORD(dwSelection), (int)HIWORD(dwSelection), bNoScroll); }
    // (0, -1) selects everything and a start of -1 removes the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE)
    {
        SendMessage(EM_SETSEL, (WPARAM)nStartChar, (LPARAM)nEndChar);
        // EM_SETSEL does not scroll by itself, so the caret could stay out of view without this
        // second message.
        if (!bNoScroll)
            SendMessage(EM_SCROLLCARET);
    }
    // Without a selection the text is inserted at the caret. By default the change cannot be
    // undone.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
    // Limits what the user can type or paste, not text set by the program, and does not shorten
    // text already there. 0 means the largest size the control supports.
    void SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, nMax); }
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, (WPARAM)nChars); }
    UINT GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT); }
    // -1 asks for the line with the caret or, when there is a selection, the line where it starts.
    int LineFromChar(int nIndex = -1) const { return (int)SendMessage(EM_LINEFROMCHAR, (WPARAM)nIndex); }
    // Answers the index of the line's first character, with -1 standing for the caret's line; the
    // answer is -1 when the line does not exist.
    int LineIndex(int nLine = -1) const { return (int)SendMessage(EM_LINEINDEX, (WPARAM)nLine); }
    // EM_LINELENGTH reads its argument as the index of a character within the wanted line, so pass
    // what LineIndex answers. -1 counts the unselected characters of the lines the selection
    // touches.
    int LineLength(int nLine = -1) const { return (int)SendMessage(EM_LINELENGTH, (WPARAM)nLine); }
    // The message takes the columns first and the lines second, the reverse of this method's
    // order.
    void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, (WPARAM)nChars, (LPARAM)nLines); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly); }
    // The step through BYTE stops sign extension: the character 0x95 is -107 in a signed char and
    // would otherwise arrive as a huge value. 0 shows the text as typed.
    void SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, (WPARAM)(BYTE)ch); }
    // Sets both sides at once, in pixels, left in the low word and right in the high word.
    void SetMargins(UINT nLeft, UINT nRight) { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight)); }
    // The edit keeps one step only, so a second call takes back the first.
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    // A balloon tip pointing at the edit (title and text in UTF-16, icon
    // TTI_NONE, TTI_INFO, TTI_WARNING or TTI_ERROR); FALSE when the control
    // cannot show one.
    BOOL ShowBalloonTip(LPCWSTR lpszTitle, LPCWSTR lpszText, INT ttiIcon = TTI_NONE);
    BOOL HideBalloonTip() { return (BOOL)SendMessage(EM_HIDEBALLOONTIP); }
};

// The rich edit control of the multibyte class "RichEdit20A".  The
// control's module (riched20.dll) must be loaded before Create; EN_CHANGE
// reaches the parent (and a reflecting class) only once the event mask
// holds ENM_CHANGE.
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create(RICHEDIT_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID); }
    // TM_PLAINTEXT, TM_RICHTEXT and the undo and code-page bits; FALSE when
    // the control refuses (it holds text already).
    BOOL SetTextMode(UINT fMode) { return SendMessage(EM_SETTEXTMODE, (WPARAM)fMode) == 0; }
    UINT GetTextMode() const { return (UINT)SendMessage(EM_GETTEXTMODE); }
    DWORD GetEventMask() const { return (DWORD)SendMessage(EM_GETEVENTMASK); }
    // Answers the previous mask.
    DWORD SetEventMask(DWORD dwEventMask) { return (DWORD)SendMessage(EM_SETEVENTMASK, 0, (LPARAM)dwEventMask); }
    // With bSysColor the window colour of the system; answers the previous
    // colour.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr)
    { return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, (WPARAM)bSysColor, (LPARAM)cr); }
    // EM_EXGETSEL fills a structure of 32-bit positions, so text beyond 65535 characters is
    // covered, which a packed answer could not do.
    void GetSel(long& nStartChar, long& nEndChar) const
    {
        CHARRANGE range = {0, 0};
        SendMessage(EM_EXGETSEL, 0, (LPARAM)&range);
        nStartChar = range.cpMin;
        nEndChar = range.cpMax;
    }
    // (0, -1) selects everything, (-1, ...) removes the selection.
    void SetSel(long nStartChar, long nEndChar)
    {
        CHARRANGE range = {nStartChar, nEndChar};
        SendMessage(EM_EXSETSEL, 0, (LPARAM)&range);
    }
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
    // 0 sets the control's default limit of 64K characters, not an unlimited one; longer text
    // needs an explicit number.
    void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, (LPARAM)nChars); }
    long GetTextLength() const { return (long)SendMessage(WM_GETTEXTLENGTH); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly); }
    // 0 asks whether any clipboard format the control knows can be pasted.
    BOOL CanPaste(UINT nFormat = 0) const { return (BOOL)SendMessage(EM_CANPASTE, nFormat); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};

// Items are addressed by an index from 0, and a failing call answers LB_ERR (-1). Adding or
// deleting an item moves the indices behind it, so keep no index across such a call.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID); }
    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    // LB_ERR here means that nothing is selected. For list boxes with a single selection.
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    // -1 clears the selection and then answers LB_ERR although nothing failed. The parent gets no
    // LBN_SELCHANGE for a change made this way.
    int SetCurSel(int nSelect) { return (int)SendMessage(LB_SETCURSEL, (WPARAM)nSelect); }
    // Compare with 0 rather than testing for non-zero: an invalid index answers -1, which would
    // pass for selected.
    int GetSel(int nIndex) const { return (int)SendMessage(LB_GETSEL, (WPARAM)nIndex); }
    // For multiple-selection lists only; index -1 applies to all items. The message takes the
    // state first and the index second.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)SendMessage(LB_SETSEL, bSelect, nIndex); }
    int GetSelCount() const { return (int)SendMessage(LB_GETSELCOUNT); }
    // rgIndex must have room for nMaxItems entries. A single-selection list answers LB_ERR.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const { return (int)SendMessage(LB_GETSELITEMS, (WPARAM)nMaxItems, (LPARAM)rgIndex); }
    int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
    int SetTopIndex(int nIndex) { return (int)SendMessage(LB_SETTOPINDEX, (WPARAM)nIndex); }
    // An item that stores -1 looks the same as an error.
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, (WPARAM)nIndex); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData); }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    // The list keeps the bare pointer and does not free it; whoever stored it must release it
    // before the item goes or in DeleteItem.
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    int GetItemRect(int nIndex, LPRECT lpRect) const { return (int)SendMessage(LB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect); }
    // No buffer size is passed, so the buffer must hold GetTextLen(nIndex) characters and the
    // closing null. The CString overload does that sizing itself.
    int GetText(int nIndex, LPTSTR lpszBuffer) const { return (int)SendMessage(LB_GETTEXT, (WPARAM)nIndex, (LPARAM)lpszBuffer); }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return (int)SendMessage(LB_GETTEXTLEN, (WPARAM)nIndex); }
    int GetItemHeight(int nIndex) const { return (int)SendMessage(LB_GETITEMHEIGHT, (WPARAM)nIndex); }
    // Only the low word carries the height. Index 0 sets all items unless the list has
    // LBS_OWNERDRAWVARIABLE.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(LB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELONG(cyItemHeight, 0)); }
    // Answers the index the item got, which need not be the last one in a list with LBS_SORT. Use
    // that answer for SetItemData.
    int AddString(LPCTSTR lpszItem) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)lpszItem); }
    // Answers the number of items left. When deleting several, go from the highest index down,
    // because the later items move up.
    int DeleteString(UINT nIndex) { return (int)SendMessage(LB_DELETESTRING, nIndex); }
    // Puts the item exactly at nIndex even in a sorted list; -1 appends it.
    int InsertString(int nIndex, LPCTSTR lpszItem) { return (int)SendMessage(LB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszItem); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // Reserves memory ahead of adding many items; it adds none itself.
    int InitStorage(int nItems, UINT nBytes) { return (int)SendMessage(LB_INITSTORAGE, (WPARAM)nItems, (LPARAM)nBytes); }
    // Finds an item that begins with the text, ignoring case. The search starts behind nStartAfter
    // and wraps round to the top; -1 searches from the first item. FindStringExact wants the whole
    // text to match, and SelectString also selects what it finds.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const { return (int)SendMessage(LB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)SendMessage(LB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind); }
    int SelectString(int nStartAfter, LPCTSTR lpszItem) { return (int)SendMessage(LB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem); }
    int ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    // The width in pixels that can be scrolled to. The list does not work it out from its items,
    // so set it again when a wider one is added.
    void SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, (WPARAM)cxExtent); }

    // The item functions of an owner-drawn list, reached from OnChildNotify. The base versions
    // draw and measure nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A list with a selection field or an edit above it. As in the list box, indices start at 0 and a
// failing call answers CB_ERR (-1).
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    // For the drop-down styles the height of rect includes the opened list, not just the closed
    // field.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID); }
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    int SetCurSel(int nSelect) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)nSelect); }
    DWORD GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL); }
    // Start and end are packed into 16 bits each: (0, -1) becomes 0xFFFF0000, which selects the
    // whole edit text.
    BOOL SetEditSel(int nStartChar, int nEndChar) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)); }
    BOOL LimitText(int nMaxChars) { return (BOOL)SendMessage(CB_LIMITTEXT, (WPARAM)nMaxChars); }
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, (WPARAM)nIndex); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)SendMessage(CB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData); }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    // The buffer must hold GetLBTextLen(nIndex) characters and the closing null, as the message
    // carries no size.
    int GetLBText(int nIndex, LPTSTR lpszText) const { return (int)SendMessage(CB_GETLBTEXT, (WPARAM)nIndex, (LPARAM)lpszText); }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return (int)SendMessage(CB_GETLBTEXTLEN, (WPARAM)nIndex); }
    // Index -1 sets the height of the selection field, 0 that of the list items; other indices
    // count only with CBS_OWNERDRAWVARIABLE.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)SendMessage(CB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELONG(cyItemHeight, 0)); }
    int GetItemHeight(int nIndex) const { return (int)SendMessage(CB_GETITEMHEIGHT, (WPARAM)nIndex); }
    int SetDroppedWidth(UINT nWidth) { return (int)SendMessage(CB_SETDROPPEDWIDTH, nWidth); }
    int GetDroppedWidth() const { return (int)SendMessage(CB_GETDROPPEDWIDTH); }
    BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
    // In screen coordinates, so convert before using it with a parent's client area.
    void GetDroppedControlRect(LPRECT lprect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect); }
    // The parts of the combo box: its edit (a drop-down combo's "Edit"
    // child), its drop button and its list; FALSE when they cannot be read.
    BOOL GetComboBoxInfo(PCOMBOBOXINFO pcbi) const;
    // The combo box's "Edit" child, null for a drop-down list (which has
    // none).
    HWND GetEditChild() const;
    // With CBS_SORT the item goes to its sorted place, so use the answered index; InsertString
    // ignores the sorting and takes -1 for the end.
    int AddString(LPCTSTR lpszString) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)lpszString); }
    int DeleteString(UINT nIndex) { return (int)SendMessage(CB_DELETESTRING, nIndex); }
    int InsertString(int nIndex, LPCTSTR lpszString) { return (int)SendMessage(CB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszString); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const { return (int)SendMessage(CB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)SendMessage(CB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind); }
    int SelectString(int nStartAfter, LPCTSTR lpszString) { return (int)SendMessage(CB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString); }
    // The clipboard commands act on the combo's edit, so they have no effect on a drop-down list.
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A scroll bar that is a window of its own. SB_CTL makes the system functions act on m_hWnd
// itself, not on a window's built-in bars, and the leading :: avoids calling the member of the
// same name.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID); }
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
    // Writes cbSize into the caller's structure; fMask must already say which fields count. The
    // answer is TRUE whatever happens, and the new position is not reported.
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) { lpScrollInfo->cbSize = sizeof(SCROLLINFO); ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw); return TRUE; }
    // Overwrites the caller's fMask with nMask; fields outside the mask keep what they held.
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) { lpScrollInfo->cbSize = sizeof(SCROLLINFO); lpScrollInfo->fMask = nMask; return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo); }
    // The highest position the thumb can reach (nMax - nPage + 1, or nMax
    // without a page).
    int GetScrollLimit()
    {
        SCROLLINFO info = {};
        if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE))
            return 0;
        // The page covers the end of the range: 0 to 99 with a page of 10 gives 99 - 10 + 1 = 90.
        const int nLimit = info.nPage > 0 ? info.nMax - (int)info.nPage + 1 : info.nMax;
        // A page larger than the range would give a limit below the start: 0 to 4 with a page of
        // 10 comes to -5, so 0 is answered.
        return nLimit > info.nMin ? nLimit : info.nMin;
    }
    // The position a dragged thumb stands for (the position when none is
    // dragged).
    int GetTrackPos()
    {
        // The structure carries the full 32 bits, while the position sent along with a scroll
        // message has only 16.
        SCROLLINFO info = {};
        return GetScrollInfo(&info, SIF_TRACKPOS) ? info.nTrackPos : 0;
    }
    // ESB_ENABLE_BOTH, ESB_DISABLE_LTUP, ESB_DISABLE_RTDN or ESB_DISABLE_BOTH.
    // Sent to the control itself, so that a class over it sees the change.
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return (BOOL)SendMessage(SBM_ENABLE_ARROWS, nArrowFlags); }
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create(PROGRESS_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID); }
    // Both ends travel as 16-bit halves of one value, lower end in the low word; use SetRange32
    // for ends outside the range of a short.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
    void GetRange(int& nLower, int& nUpper) const
    {
        // The structure gets both ends whatever the flag; FALSE only selects which end the message
        // itself answers, and that is ignored here.
        PBRANGE range = {};
        SendMessage(PBM_GETRANGE, FALSE, (LPARAM)&range);
        nLower = range.iLow;
        nUpper = range.iHigh;
    }
    int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
    // Answers the previous position, as OffsetPos and StepIt do.
    int SetPos(int nPos) { return (int)SendMessage(PBM_SETPOS, (WPARAM)nPos); }
    int OffsetPos(int nPos) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)nPos); }
    int SetStep(int nStep) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)nStep); }
    // Moves by the amount set with SetStep, 10 if none was set. Past the end of the range the bar
    // starts again from the beginning.
    int StepIt() { return (int)SendMessage(PBM_STEPIT); }
    COLORREF SetBarColor(COLORREF clrBar) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, (LPARAM)clrBar); }
    COLORREF SetBkColor(COLORREF clrNew) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, (LPARAM)clrNew); }
};

// The trackbar: a thumb moved along a channel over a range of positions,
// with optional tick marks.
class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create(TRACKBAR_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID); }
    // The channel and the thumb in client coordinates.
    void GetChannelRect(LPRECT lprc) const { SendMessage(TBM_GETCHANNELRECT, 0, (LPARAM)lprc); }
    void GetThumbRect(LPRECT lprc) const { SendMessage(TBM_GETTHUMBRECT, 0, (LPARAM)lprc); }
    int GetRangeMin() const { return (int)SendMessage(TBM_GETRANGEMIN); }
    int GetRangeMax() const { return (int)SendMessage(TBM_GETRANGEMAX); }
    void GetRange(int& nMin, int& nMax) const
    {
        nMin = GetRangeMin();
        nMax = GetRangeMax();
    }
    // By default the slider is not redrawn, so that several changes can share one redraw.
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, bRedraw, (LPARAM)nMin); }
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMAX, bRedraw, (LPARAM)nMax); }
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE)
    {
        // The first message never redraws; only the second one passes the caller's wish on, so the
        // slider is not drawn with half the new range.
        SetRangeMin(nMin, FALSE);
        SetRangeMax(nMax, bRedraw);
    }
    int GetPos() const { return (int)SendMessage(TBM_GETPOS); }
    // TRUE makes the control redraw with the thumb at its new place.
    void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, (LPARAM)nPos); }
    int GetLineSize() const { return (int)SendMessage(TBM_GETLINESIZE); }
    // The line size is the step of the arrow keys, the page size that of Page Up, Page Down and a
    // click in the channel. Both setters answer the previous size.
    int SetLineSize(int nSize) { return (int)SendMessage(TBM_SETLINESIZE, 0, (LPARAM)nSize); }
    int GetPageSize() const { return (int)SendMessage(TBM_GETPAGESIZE); }
    int SetPageSize(int nSize) { return (int)SendMessage(TBM_SETPAGESIZE, 0, (LPARAM)nSize); }
    // Ticks: besides the two ends, one at each given position, or one every
    // nFreq positions (TBS_AUTOTICKS).
    BOOL SetTic(int nTic) { return (BOOL)SendMessage(TBM_SETTIC, 0, (LPARAM)nTic); }
    void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, (WPARAM)nFreq); }
    // The ticks at the two ends stay.
    void ClearTics(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARTICS, bRedraw); }
    int GetNumTics() const { return (int)SendMessage(TBM_GETNUMTICS); }
    // The position of a tick between the ends (-1 for none), and its
    // distance in pixels from the channel's start.
    int GetTic(int nTic) const { return (int)SendMessage(TBM_GETTIC, (WPARAM)nTic); }
    int GetTicPos(int nTic) const { return (int)SendMessage(TBM_GETTICPOS, (WPARAM)nTic); }
};

// Four number fields edited as one address. The window class must have been registered through
// InitCommonControlsEx with ICC_INTERNET_CLASSES before Create.
class CIPAddressCtrl : public CWnd {
    DECLARE_DYNAMIC(CIPAddressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create(WC_IPADDRESSA, nullptr, dwStyle, rect, pParentWnd, nID); }
    BOOL IsBlank() const { return (BOOL)SendMessage(IPM_ISBLANK); }
    void ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
    // The number of non-blank fields.
    int GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const
    {
        DWORD dwAddress = 0;
        int nFields = (int)SendMessage(IPM_GETADDRESS, 0, (LPARAM)&dwAddress);
        // The first field is the highest byte: 0x01020304 splits into 1, 2, 3 and 4. A blank field
        // comes out as 0, so only the returned count tells it from a typed 0.
        nField0 = (BYTE)FIRST_IPADDRESS(dwAddress);
        nField1 = (BYTE)SECOND_IPADDRESS(dwAddress);
        nField2 = (BYTE)THIRD_IPADDRESS(dwAddress);
        nField3 = (BYTE)FOURTH_IPADDRESS(dwAddress);
        return nFields;
    }
    int GetAddress(DWORD& dwAddress) const { return (int)SendMessage(IPM_GETADDRESS, 0, (LPARAM)&dwAddress); }
    void SetAddress(DWORD dwAddress) { SendMessage(IPM_SETADDRESS, 0, (LPARAM)dwAddress); }
    void SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3)
    { SendMessage(IPM_SETADDRESS, 0, (LPARAM)MAKEIPADDRESS(nField0, nField1, nField2, nField3)); }
    // Fields count from 0 to 3; a larger number moves to the first blank field, or to the first
    // field when none is blank.
    void SetFieldFocus(WORD nField) { SendMessage(IPM_SETFOCUS, nField); }
    // Lower and upper bound share one word, the lower one in the low byte.
    void SetFieldRange(int nField, BYTE nLower, BYTE nUpper) { SendMessage(IPM_SETRANGE, (WPARAM)nField, MAKEIPRANGE(nLower, nUpper)); }
};

// A pair of arrows, usually tied to a buddy window, such as an edit, that shows the position.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    { return CWnd::Create(UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID); }
    // Answers the buddy that was replaced.
    CWnd* SetBuddy(CWnd* pWndBuddy) { return CWnd::FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)AfxSafeHwnd(pWndBuddy))); }
    CWnd* GetBuddy() const { return CWnd::FromHandle((HWND)SendMessage(UDM_GETBUDDY)); }
    int SetPos(int nPos) { return (int)SendMessage(UDM_SETPOS32, 0, (LPARAM)nPos); }
    // Sends the 32-bit message like GetPos32, but asks for no error report; use GetPos32 with a
    // pointer to learn whether the position could be read.
    int GetPos() const { return (int)SendMessage(UDM_GETPOS32); }
    int SetPos32(int nPos) { return (int)SendMessage(UDM_SETPOS32, 0, (LPARAM)nPos); }
    int GetPos32(LPBOOL lpbError = nullptr) const { return (int)SendMessage(UDM_GETPOS32, 0, (LPARAM)lpbError); }
    // Unlike the progress bar's message this one wants the upper end in the low word, hence the
    // swapped order. With an upper end below the lower one, the up arrow counts down.
    void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
    void GetRange32(int& nLower, int& nUpper) const { SendMessage(UDM_GETRANGE32, (WPARAM)&nLower, (LPARAM)&nUpper); }
    // 10 shows the buddy's number in decimal, 16 in hexadecimal.
    int SetBase(int nBase) { return (int)SendMessage(UDM_SETBASE, (WPARAM)nBase); }
    // pAccel must point to nAccel entries, ordered by their number of seconds.
    BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return (BOOL)SendMessage(UDM_SETACCEL, (WPARAM)nAccel, (LPARAM)pAccel); }
};

// One tip window that serves many tools. Create it, then register each tool with AddTool; the
// later calls find the tool again by the same pWnd and nIDTool.
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // With the default text the control asks for it by a notification each time it is about to
    // show the tip. Id 0 registers the whole window, and the rectangle is for other ids.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACKA, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }
    // Needed only for tools that were registered without TTF_SUBCLASS; AddTool sets that flag.
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
    void Pop() { SendMessage(TTM_POP); }
    void Update() { SendMessage(TTM_UPDATE); }
    // Setting a width also turns on line breaks within a tip; -1 removes the limit. Answers the
    // previous width.
    int SetMaxTipWidth(int iWidth) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, (LPARAM)iWidth); }
    // Derives three times from one: with 500 ms the tip appears after 500, stays for 5000 and,
    // moving to the next tool, reappears after 100.
    void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, (LPARAM)nDelay); }
    // Despite its name the first argument selects the delay (TTDT_INITIAL, TTDT_AUTOPOP or
    // TTDT_RESHOW); the second is the time in milliseconds, of which the low word is sent.
    void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
    int GetToolCount() const { return (int)SendMessage(TTM_GETTOOLCOUNT); }
    int GetMaxTipWidth() const { return (int)SendMessage(TTM_GETMAXTIPWIDTH); }
    // The tool's record (its text only into a buffer the caller puts in
    // lpszText, of at least 80 characters); FALSE when the control has no such tool.
    BOOL GetToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    // Replaces the tool's whole record, so start from one filled by GetToolInfo and change only
    // what is needed; cbSize, hwnd and uId must be set.
    void SetToolInfo(const TOOLINFOA& ti) { SendMessage(TTM_SETTOOLINFOA, 0, (LPARAM)&ti); }
    // The space between the border and the text, per side.
    void GetMargin(LPRECT lprc) const { SendMessage(TTM_GETMARGIN, 0, (LPARAM)lprc); }
    void SetMargin(LPCRECT lprc) { SendMessage(TTM_SETMARGIN, 0, (LPARAM)lprc); }
    // A title above the text with an icon (0 none, 1 info, 2 warning,
    // 3 error, or an icon handle); an empty title removes it.
    BOOL SetTitle(UINT_PTR uIcon, LPCTSTR lpszTitle)
    {
        // A null title is turned into an empty string, which removes the title. The control
        // accepts at most 99 characters.
        return (BOOL)SendMessage(TTM_SETTITLEA, uIcon, (LPARAM)(lpszTitle != nullptr ? lpszTitle : ""));
    }
    COLORREF GetTipBkColor() const { return (COLORREF)SendMessage(TTM_GETTIPBKCOLOR); }
    COLORREF GetTipTextColor() const { return (COLORREF)SendMessage(TTM_GETTIPTEXTCOLOR); }
    void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, clr); }
    void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, clr); }
    // Shows the tool's tip at once when the control is active (as the
    // mouse resting on it would).
    void Popup() { SendMessage(TTM_POPUP); }

protected:
    // Overwrites ti completely; the tool methods call it before they add their own fields.
    void FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};
