#pragma once
// A report list with one text colour per row and a sort callback: the base
// of the machine lists.  The colour store grows with the rows, so a list
// never drops a row to make room.
#include <vector>

#include "app/win/GZUDPListCtrl.h"

typedef int (*ConsoleCompareProc)(LPARAM item1, LPARAM item2, int column);

class CConsoleListCtrl : public CGZUDPListCtrl {
    DECLARE_DYNAMIC(CConsoleListCtrl)
public:
    enum { kInitialColourCapacity = 256 };

    CConsoleListCtrl();

    int CompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn) override;
    // Sorts, and keeps every row's colour with its row.
    void Sort(int iColumn, BOOL bAscending = TRUE, BOOL bAdd = FALSE) override;

    // Inserts a row (its text stored with "&" doubled) and its colour 0;
    // returns its index.
    int InsertRow(int index, const char* text);
    // Inserts a row whose cell texts the list asks for when it needs them
    // (LVN_GETDISPINFO), with its item data and colour; returns its index.
    // The list's sorting on insertion is off meanwhile (it cannot sort rows
    // without stored texts): the row goes exactly where asked.
    int InsertCallbackRow(int index, LPARAM data, COLORREF colour);
    void SetColourCapacity(int capacity);
    int GetColourCapacity() const { return (int)m_rowColours.size(); }
    COLORREF GetRowColour(int row) const;
    void SetRowColour(int row, COLORREF colour);
    // Every stored colour becomes 0.
    void ClearRowColours();
    // Deletes a row and its colour.
    BOOL DeleteRow(int row);
    // Deletes the rows (ascending indexes, each once) and their colours:
    // the colours move up once for all of them instead of once per row.
    // The focused row, if it stays, keeps the focus.  Returns how many rows
    // went.
    int DeleteRows(const std::vector<int>& rows);

    void SetCompareProc(ConsoleCompareProc compare) { m_compare = compare; }

    // Every row's item data, in row order.  Asking the list is one message
    // a row, and a plant's list of 20,000 rows was walked several times a
    // command (and once a second by the blinking): the rows' data are read
    // once and kept until a message that inserts, deletes, re-orders or
    // re-sets rows reaches the list, whoever sends it.  A message that sets
    // one row's item data updates the kept copy instead.
    const std::vector<LPARAM>& RowData() const;
    // One row's item data: from the kept copy while it holds, else asked of
    // the list (a single row never costs a read of every row).
    LPARAM RowDataOf(int row) const;
    // The kept copy when it holds (and has as many rows as the list), else
    // none: nothing is read.
    const std::vector<LPARAM>* HeldRowData() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    void DrawRow(HDC hdc, int row);

    ConsoleCompareProc m_compare = nullptr;
    std::vector<COLORREF> m_rowColours;

private:
    void ForgetRowData() { m_rowDataHeld = false; ++m_rowDataChanges; }

    // Rows inserted one at a time are followed in the kept copy, a few of
    // them: each moves the rows after it, and many are cheaper read again.
    enum { kFollowedInsertions = 16 };

    mutable std::vector<LPARAM> m_rowData;
    mutable bool m_rowDataHeld = false;
    mutable int m_rowDataInsertions = 0; // followed since the copy was read
    unsigned m_rowDataChanges = 0;       // each change that drops the kept copy
    unsigned m_rowMessages = 0;          // each message that changes rows

    DECLARE_MESSAGE_MAP()
};
