#include "app/win/ConsoleListCtrl.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "app/MachineColumns.h"
#include "app/win/AppMessages.h"

IMPLEMENT_DYNAMIC(CConsoleListCtrl, CGZUDPListCtrl)

BEGIN_MESSAGE_MAP(CConsoleListCtrl, CGZUDPListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CConsoleListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

CConsoleListCtrl::CConsoleListCtrl() : m_rowColours(kInitialColourCapacity, 0) {}

int CConsoleListCtrl::CompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn)
{
    if (m_compare && lParam1 && lParam2)
        return m_compare(lParam1, lParam2, iColumn);
    return 0;
}

void CConsoleListCtrl::Sort(int iColumn, BOOL bAscending, BOOL bAdd)
{
    // Colours are kept by row index: they follow their rows' item data
    // through the sort.
    int count = GetItemCount();
    std::unordered_multimap<LPARAM, COLORREF> byData;
    byData.reserve((size_t)count);
    for (int row = 0; row < count; ++row)
        byData.emplace((LPARAM)GetItemData(row), GetRowColour(row));
    CGZUDPListCtrl::Sort(iColumn, bAscending, bAdd);
    for (int row = 0; row < count; ++row) {
        auto found = byData.find((LPARAM)GetItemData(row));
        if (found != byData.end()) {
            SetRowColour(row, found->second);
            byData.erase(found);
        }
    }
}

const std::vector<LPARAM>& CConsoleListCtrl::RowData() const
{
    // The count is asked every time: a kept copy of another length is not
    // the list's, whatever reached it.
    int count = m_hWnd ? GetItemCount() : 0;
    if (m_rowDataHeld && (int)m_rowData.size() == count)
        return m_rowData;
    m_rowData.resize((size_t)(count > 0 ? count : 0));
    for (int row = 0; row < count; ++row)
        m_rowData[(size_t)row] = (LPARAM)GetItemData(row);
    m_rowDataHeld = true;
    m_rowDataInsertions = 0;
    return m_rowData;
}

const std::vector<LPARAM>* CConsoleListCtrl::HeldRowData() const
{
    if (!m_rowDataHeld || !m_hWnd || (size_t)GetItemCount() != m_rowData.size())
        return nullptr;
    return &m_rowData;
}

LPARAM CConsoleListCtrl::RowDataOf(int row) const
{
    if (m_rowDataHeld && row >= 0 && (size_t)row < m_rowData.size())
        return m_rowData[(size_t)row];
    return (LPARAM)GetItemData(row);
}

LRESULT CConsoleListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_SETITEMA:
    case LVM_SETITEMW: {
        // LVITEMA and LVITEMW agree up to lParam.
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (!item || !(item->mask & LVIF_PARAM))
            break;
        bool held = m_rowDataHeld;
        int row = item->iItem;
        LPARAM data = item->lParam;
        bool whole = item->iSubItem == 0;
        ++m_rowMessages;
        ForgetRowData();
        unsigned changes = m_rowDataChanges;
        LRESULT result = CGZUDPListCtrl::WindowProc(message, wParam, lParam);
        // Kept only when nothing else changed the rows meanwhile (a handler
        // of the list's notifications may have) and nothing read them
        // half-way.
        if (held && result && whole && changes == m_rowDataChanges && !m_rowDataHeld && row >= 0 &&
            (size_t)row < m_rowData.size()) {
            m_rowData[(size_t)row] = data;
            m_rowDataHeld = true;
        } else {
            ForgetRowData();
        }
        return result;
    }
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW: {
        // LVITEMA and LVITEMW agree up to lParam; a row inserted without
        // its data holds 0.
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        bool held = m_rowDataHeld && m_rowDataInsertions < kFollowedInsertions;
        LPARAM data = item && (item->mask & LVIF_PARAM) ? item->lParam : 0;
        ++m_rowMessages;
        ForgetRowData();
        unsigned changes = m_rowDataChanges;
        LRESULT result = CGZUDPListCtrl::WindowProc(message, wParam, lParam);
        int row = (int)result;
        if (held && changes == m_rowDataChanges && !m_rowDataHeld && row >= 0 && (size_t)row <= m_rowData.size()) {
            m_rowData.insert(m_rowData.begin() + row, data);
            m_rowDataHeld = true;
            ++m_rowDataInsertions;
        } else {
            ForgetRowData();
        }
        return result;
    }
    case LVM_SETITEMCOUNT:
        // Only a list whose rows the owner holds changes its rows by it;
        // another merely makes room.
        if (!(GetStyle() & LVS_OWNERDATA))
            break;
        // fall through
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX:
    case WM_DESTROY: {
        // Dropped before, and again after: a notification the list sends
        // on the way may have read the rows half-changed.
        ++m_rowMessages;
        ForgetRowData();
        LRESULT result = CGZUDPListCtrl::WindowProc(message, wParam, lParam);
        ForgetRowData();
        return result;
    }
    default:
        break;
    }
    return CGZUDPListCtrl::WindowProc(message, wParam, lParam);
}

COLORREF CConsoleListCtrl::GetRowColour(int row) const
{
    return row >= 0 && (size_t)row < m_rowColours.size() ? m_rowColours[(size_t)row] : 0;
}

void CConsoleListCtrl::SetRowColour(int row, COLORREF colour)
{
    if (row < 0)
        return;
    if ((size_t)row >= m_rowColours.size())
        m_rowColours.resize((size_t)row + 100, 0);
    m_rowColours[(size_t)row] = colour;
}

void CConsoleListCtrl::SetColourCapacity(int capacity)
{
    m_rowColours.resize(capacity > 0 ? (size_t)capacity : 0, 0);
}

void CConsoleListCtrl::ClearRowColours()
{
    std::fill(m_rowColours.begin(), m_rowColours.end(), 0);
}

int CConsoleListCtrl::InsertRow(int index, const char* text)
{
    CString stored = DoubleAmpersands(text);
    int row = InsertItem(index, stored);
    if (row < 0)
        return row;
    // The store grows instead of dropping rows: one entry past the rows is
    // always free for the shift below.
    size_t count = (size_t)GetItemCount();
    if (m_rowColours.size() < count + 1)
        m_rowColours.resize(count + 100, 0);
    m_rowColours.insert(m_rowColours.begin() + row, 0);
    m_rowColours.pop_back();
    return row;
}

int CConsoleListCtrl::InsertCallbackRow(int index, LPARAM data, COLORREF colour)
{
    DWORD sorting = GetStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING);
    if (sorting)
        ModifyStyle(sorting, 0);
    int row = InsertItem(LVIF_TEXT | LVIF_PARAM, index, LPSTR_TEXTCALLBACKA, 0, 0, 0, data);
    if (sorting)
        ModifyStyle(0, sorting);
    if (row < 0)
        return row;
    size_t count = (size_t)GetItemCount();
    if (m_rowColours.size() < count + 1)
        m_rowColours.resize(count + 100, 0);
    m_rowColours.insert(m_rowColours.begin() + row, colour);
    m_rowColours.pop_back();
    return row;
}

BOOL CConsoleListCtrl::DeleteRow(int row)
{
    if (!DeleteItem(row))
        return FALSE;
    if (row >= 0 && (size_t)row < m_rowColours.size()) {
        m_rowColours.erase(m_rowColours.begin() + row);
        m_rowColours.push_back(0);
    }
    return TRUE;
}

int CConsoleListCtrl::DeleteRows(const std::vector<int>& rows)
{
    if (rows.empty())
        return 0;
    int count = GetItemCount();
    if ((int)rows.size() == count && rows.front() == 0 && rows.back() == count - 1) {
        if (!DeleteAllItems())
            return 0;
        ClearRowColours();
        return count;
    }
    // From the last row up, so that the indexes still to come hold.
    std::vector<char> gone((size_t)count, 0);
    int deleted = 0;
    const bool ascending = std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<int>()) == rows.end();
    // A kept copy of the rows' data loses the same rows, unless something
    // else changed the rows meanwhile (a handler of the list's
    // notifications may have).
    bool follow = m_rowDataHeld && m_rowData.size() == (size_t)count && ascending;
    std::vector<LPARAM> before;
    if (follow)
        before = m_rowData; // a handler reading the rows half-way reads them again
    unsigned messages = m_rowMessages, ours = 0;
    // Each row deleted above the focused row moves the focus up a row, and
    // the system's list control then scrolls the focused row into view and
    // repaints there and then, with drawing suspended or not: thousands of
    // rows deleted above the user's row kept the window from answering for
    // tens of seconds.  So once the rows still to go all lie above the
    // focused row, its focus comes off, and goes back to the same row after
    // them.  A focused row that goes itself hands its focus on as the
    // control decides, as it would in a pass without this.
    int focus = ascending ? GetNextItem(-1, LVNI_FOCUSED) : -1;
    bool focusTakenOff = false;
    int deletedAboveFocus = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it < 0 || *it >= count)
            continue;
        ++ours;
        if (!focusTakenOff && *it < focus) {
            SetItemState(focus, 0, LVIS_FOCUSED);
            focusTakenOff = true;
        }
        if (!DeleteItem(*it))
            continue;
        gone[(size_t)*it] = 1;
        ++deleted;
        if (focusTakenOff)
            ++deletedAboveFocus;
        else if (*it == focus)
            focus = GetNextItem(-1, LVNI_FOCUSED);
    }
    if (focusTakenOff)
        SetItemState(focus - deletedAboveFocus, LVIS_FOCUSED, LVIS_FOCUSED);
    if (follow && m_rowMessages - messages == ours) {
        m_rowData.clear();
        for (size_t row = 0; row < (size_t)count; ++row)
            if (!gone[row])
                m_rowData.push_back(before[row]);
        m_rowDataHeld = true;
    }
    size_t kept = 0;
    for (size_t row = 0; row < m_rowColours.size(); ++row)
        if (row >= gone.size() || !gone[row])
            m_rowColours[kept++] = m_rowColours[row];
    std::fill(m_rowColours.begin() + (std::ptrdiff_t)kept, m_rowColours.end(), 0);
    return deleted;
}

void CConsoleListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT: {
        HDC hdc = draw->nmcd.hdc;
        if (hdc == nullptr || ::GetObjectType(hdc) == 0) {
            *pResult = CDRF_NOTIFYITEMDRAW;
            return;
        }
        int row = (int)draw->nmcd.dwItemSpec;
        BOOL highlighted = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) && ::GetFocus() == m_hWnd;
        COLORREF text = m_rowColours.empty() ? ::GetSysColor(COLOR_WINDOWTEXT) : GetRowColour(row);
        if (highlighted && text == ::GetSysColor(COLOR_WINDOWTEXT))
            text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        COLORREF back = ::GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        COLORREF oldText = ::SetTextColor(hdc, text);
        COLORREF oldBack = ::SetBkColor(hdc, back);
        DrawRow(hdc, row);
        ::SetTextColor(hdc, oldText);
        ::SetBkColor(hdc, oldBack);
        *pResult = CDRF_SKIPDEFAULT;
        return;
    }
    default:
        *pResult = 0;
        return;
    }
}

void CConsoleListCtrl::DrawRow(HDC hdc, int row)
{
    int columns = m_header.m_hWnd ? m_header.GetItemCount() : 0;
    HBRUSH brush = ::CreateSolidBrush(::GetBkColor(hdc));
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    for (int c = 0; c < columns; ++c) {
        CRect cell;
        if (c == 0) {
            GetItemRect(row, &cell, LVIR_BOUNDS);
            CRect next;
            if (columns > 1 && GetSubItemRect(row, 1, LVIR_BOUNDS, next))
                cell.right = next.left;
        } else if (!GetSubItemRect(row, c, LVIR_BOUNDS, cell)) {
            continue;
        }
        ::FillRect(hdc, &cell, brush);
        cell.left += 2;
        cell.right -= 2;
        if (cell.right <= cell.left)
            continue;
        CString stored = GetItemText(row, c);
        if (stored.IsEmpty())
            continue;
        std::wstring text = WideFromUtf8(stored);
        LVCOLUMNA column = {};
        column.mask = LVCF_FMT;
        GetColumn(c, &column);
        int justify = column.fmt & LVCFMT_JUSTIFYMASK;
        UINT align = (justify == LVCFMT_RIGHT || justify == LVCFMT_CENTER) ? DT_CENTER : DT_LEFT;
        ::DrawTextW(hdc, text.c_str(), (int)text.size(), &cell,
                    DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_END_ELLIPSIS | align);
    }
    ::SetBkMode(hdc, oldMode);
    ::DeleteObject(brush);
}
