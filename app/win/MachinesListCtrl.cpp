#include "app/win/MachinesListCtrl.h"

#include "framework/win/ListCtrl.h"
#include "framework/win/FileDialog.h"
#include "framework/win/ImageList.h"
#include "framework/Array.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "app/MachineColumns.h"
#include "app/win/AppDialogs.h"
#include "app/win/AppMessages.h"
#include "app/win/AppSeams.h"
#include "app/win/DlgSocketTrov.h"
#include "res/resource.h"
#include "support/GXml.h"

IMPLEMENT_DYNAMIC(CMachinesListCtrl, CConsoleListCtrl)

BEGIN_MESSAGE_MAP(CMachinesListCtrl, CConsoleListCtrl)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CMachinesListCtrl::OnDoubleClick)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, &CMachinesListCtrl::OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, &CMachinesListCtrl::OnKeyDown)
    ON_WM_DROPFILES()
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, &CMachinesListCtrl::OnGetDispInfo)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOW, &CMachinesListCtrl::OnGetDispInfo)
END_MESSAGE_MAP()

CMachinesListCtrl::CMachinesListCtrl()
    : m_appFolder("", 1), m_firmwareFolder("", 1), m_ioFolder("", 1)
{
    SetCompareProc(&CMachinesListCtrl::CompareColumn);
}

CMachinesListCtrl::~CMachinesListCtrl()
{
    if (m_loader.joinable())
        m_loader.join();
    EndDragImage();
    for (CMachine* machine : m_displaced)
        delete machine;
    for (CMachine* machine : m_retired)
        delete machine;
    m_machines.DeleteAll();
}

int CMachinesListCtrl::CompareColumn(LPARAM item1, LPARAM item2, int column)
{
    return CompareMachineColumn(*reinterpret_cast<const CMachine*>(item1),
                                *reinterpret_cast<const CMachine*>(item2), column);
}

BOOL CMachinesListCtrl::Create(CWnd* parent, UINT id, const char* filePath, const char* appFolder,
                               const char* firmwareFolder, const char* ioFolder, BOOL acceptDroppedFiles,
                               const int* widths, int count)
{
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SORTASCENDING | LVS_SHOWSELALWAYS;
    if (!CListCtrl::Create(style, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    SubclassHeader();
    for (int c = 0; c < kMachineColumnCount; ++c)
        InsertColumn(c, kMachineColumns[c].title, kMachineColumns[c].centred ? LVCFMT_CENTER : LVCFMT_LEFT,
                     kMachineColumns[c].width);
    int columns = m_header.m_hWnd ? m_header.GetItemCount() : kMachineColumnCount;
    for (int c = 0; widths && c < count && c < columns; ++c)
        if (widths[c] > 0)
            SetColumnWidth(c, widths[c]);
    if (filePath && *filePath) {
        m_filePath = filePath;
        m_file.reset(new CMachineListFile(filePath));
        m_startUp = kStartNotRead;
    }
    m_appFolder.SetFolder(appFolder ? appFolder : "");
    m_firmwareFolder.SetFolder(firmwareFolder ? firmwareFolder : "");
    m_ioFolder.SetFolder(ioFolder ? ioFolder : "");
    m_acceptsDroppedFiles = acceptDroppedFiles;
    if (acceptDroppedFiles)
        DragAcceptFiles(TRUE);
    return TRUE;
}

void CMachinesListCtrl::BeginLoading(CWnd* owner, UINT message)
{
    if (m_startUp != kStartNotRead) {
        // Read already (a command needed the list): the owner goes on.
        if (owner && owner->m_hWnd && message)
            owner->PostMessage(message);
        return;
    }
    m_startUp = kStartReading;
    m_loaderMap.reset(new CMachineMap);
    // The thread touches only the file object, its own map and message,
    // which nothing else uses until it has ended.
    CMachineListFile* file = m_file.get();
    CMachineMap* map = m_loaderMap.get();
    CString* said = &m_loaderMessage;
    HWND notify = owner ? owner->m_hWnd : nullptr;
    m_loader = std::thread([file, map, said, notify, message] {
        file->Load(*map, said);
        if (notify && message)
            ::PostMessageA(notify, message, 0, 0);
    });
}

void CMachinesListCtrl::LoadSavedMachines()
{
    if (m_startUp == kStartNotRead) {
        m_file->Load(m_machines, &m_loadMessage);
        m_startUp = kStartRead;
        return;
    }
    if (m_startUp != kStartReading)
        return;
    m_loader.join();
    m_machines.Swap(*m_loaderMap);
    m_loadMessage = m_loaderMessage;
    // Nothing joins the map before it is read; should anything have, it
    // stays unless the file holds a machine of its address.
    std::vector<std::pair<CIpAddress, CMachine*>> early;
    for (const CMachineMap::CPair* p = m_loaderMap->PGetFirstAssoc(); p; p = m_loaderMap->PGetNextAssoc(p))
        early.emplace_back(p->key, p->value);
    for (auto& machine : early) {
        m_loaderMap->Detach(machine.second);
        if (m_machines.Find(machine.first))
            delete machine.second;
        else
            m_machines.SetMachine(machine.first, machine.second);
    }
    m_loaderMap.reset();
    m_startUp = kStartRead;
}

bool CMachinesListCtrl::FillSome(DWORD milliseconds)
{
    if (m_startUp < kStartRead)
        LoadSavedMachines();
    if (m_startUp == kStartDone)
        return false;
    if (m_startUp == kStartRead) {
        m_fillQueue.clear();
        m_fillQueue.reserve((size_t)m_machines.GetCount());
        for (const CMachineMap::CPair* p = m_machines.PGetFirstAssoc(); p; p = m_machines.PGetNextAssoc(p))
            if (p->value->m_inList && PassesFilters(*p->value))
                m_fillQueue.push_back(p->value);
        std::reverse(m_fillQueue.begin(), m_fillQueue.end());
        m_fillNext = 0;
        // The list makes room for every row at once, and draws once they
        // are all there: each repaint in between would lay out its scroll
        // bars again and cost as much as a slice.
        SetItemCount(GetItemCount() + (int)m_fillQueue.size());
        m_startUp = kStartFilling;
        m_fillRedraw = DrawsAsItChanges();
        if (m_fillRedraw)
            SetRedraw(FALSE);
    }
    // The slice's rows go in below those there, with the list's sorting on
    // insertion off.
    DWORD start = ::GetTickCount();
    DWORD sorting = GetStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING);
    if (sorting)
        ModifyStyle(sorting, 0);
    int row = GetItemCount();
    while (m_fillNext < m_fillQueue.size()) {
        CMachine* machine = m_fillQueue[m_fillNext++];
        InsertCallbackRow(row++, (LPARAM)machine, MachineRowColour(*machine, false));
        if ((m_fillNext & 63) == 0 && ::GetTickCount() - start >= milliseconds)
            break;
    }
    if (sorting)
        ModifyStyle(0, sorting);
    if (m_fillNext < m_fillQueue.size())
        return true;
    if (m_fillRedraw) {
        SetRedraw(TRUE);
        Invalidate();
    }
    m_fillQueue.clear();
    m_fillQueue.shrink_to_fit();
    m_startUp = kStartDone;
    if (!m_acceptsDroppedFiles)
        MarkDuplicates();
    Save();
    return false;
}

void CMachinesListCtrl::CompleteStartUp()
{
    while (FillSome(INFINITE)) {
    }
}

void CMachinesListCtrl::Sort(int iColumn, BOOL bAscending, BOOL bAdd)
{
    CompleteStartUp();
    CConsoleListCtrl::Sort(iColumn, bAscending, bAdd);
}

void CMachinesListCtrl::SetOwner(CWnd* owner, UINT refreshMessage, UINT droppedFilesMessage)
{
    m_owner = owner;
    m_refreshMessage = refreshMessage;
    m_droppedFilesMessage = droppedFilesMessage;
}

int CMachinesListCtrl::FindRow(const CMachine* machine) const
{
    if (!machine)
        return -1;
    const std::vector<LPARAM>* rows = HeldRowData();
    if (!rows) {
        LVFINDINFOA find = {};
        find.flags = LVFI_PARAM;
        find.lParam = (LPARAM)machine;
        return FindItem(&find, -1);
    }
    auto found = std::find(rows->begin(), rows->end(), (LPARAM)machine);
    return found == rows->end() ? -1 : (int)(found - rows->begin());
}

CMachine* CMachinesListCtrl::GetRowMachine(int row) const
{
    return reinterpret_cast<CMachine*>(RowDataOf(row));
}

void CMachinesListCtrl::DeleteMachineRows(std::vector<int> rows)
{
    // Each row deleted from a list that draws lays out its scroll bars and
    // repaints: seconds for a few thousand rows of a plant's list.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return;
    std::vector<CMachine*> kept;
    for (int row : rows) {
        CMachine* machine = GetRowMachine(row);
        if (m_displaced.erase(machine))
            kept.push_back(machine);
    }
    BOOL suspend = rows.size() > 1 && m_bulkChange == 0 && DrawsAsItChanges();
    if (suspend)
        SetRedraw(FALSE);
    DeleteRows(rows);
    if (suspend) {
        SetRedraw(TRUE);
        Invalidate();
    }
    for (CMachine* machine : kept)
        delete machine;
}

void CMachinesListCtrl::DeleteAllMachineRows()
{
    // All in one go, not row by row from the bottom up: each row deleted
    // at or above the focused row moves the focus, and the system's list
    // control then scrolls the focused row into view and repaints there
    // and then, with drawing suspended or not.  A refill over a plant's
    // list with the user's row low in it kept the window from answering
    // for tens of seconds.  The focus and selection go with the rows.
    std::vector<int> rows((size_t)std::max(GetItemCount(), 0));
    std::iota(rows.begin(), rows.end(), 0);
    // The caller holds drawing off until its refill is done.
    ++m_bulkChange;
    DeleteMachineRows(std::move(rows));
    --m_bulkChange;
    ClearRowColours();
}

void CMachinesListCtrl::KeepDisplaced(CMachine* machine)
{
    if (!machine)
        return;
    if (FindRow(machine) < 0) {
        delete machine; // no row shows it
        return;
    }
    m_displaced.insert(machine);
}

void CMachinesListCtrl::SetMachineInMap(const CIpAddress& address, CMachine* machine)
{
    CMachine* replaced = nullptr;
    m_machines.SetMachine(address, machine, &replaced);
    if (replaced) {
        int row = FindRow(replaced);
        if (row >= 0)
            DeleteRow(row);
        m_displaced.erase(replaced);
        delete replaced;
    }
}

void CMachinesListCtrl::SetRow(int row, CMachine* machine)
{
    // The row keeps no texts of its own: the list asks for them from the
    // machine whenever it shows them (OnGetDispInfo), so setting a row is
    // its item data, its colour and a repaint.
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.lParam = (LPARAM)machine;
    SetItem(&item);
    SetRowColour(row, MachineRowColour(*machine, false));
    // A bulk change repaints the whole list at its end.
    if (m_bulkChange == 0)
        RedrawItems(row, row);
}

void CMachinesListCtrl::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The A and W records share their layout up to the text pointer; the
    // cell texts are UTF-8 bytes, handed over as the list's ANSI texts are
    // (a wide list gets them as the ANSI calls would have stored them).
    NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    LVITEMA& item = info->item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
        return;
    const CMachine* machine = reinterpret_cast<const CMachine*>(item.lParam);
    if (!machine)
        machine = GetRowMachine(item.iItem);
    CString text;
    if (machine && item.iSubItem >= 0 && item.iSubItem < kMachineColumnCount)
        text = DoubleAmpersands(MachineColumnText(*machine, item.iSubItem));
    if (pNMHDR->code == LVN_GETDISPINFOW) {
        wchar_t* out = reinterpret_cast<wchar_t*>(item.pszText);
        int written = text.IsEmpty() ? 0
                                     : ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), out,
                                                             item.cchTextMax - 1);
        out[written > 0 ? written : 0] = L'\0';
        return;
    }
    int length = text.GetLength() < item.cchTextMax - 1 ? text.GetLength() : item.cchTextMax - 1;
    memcpy(item.pszText, (const char*)text, (size_t)length);
    item.pszText[length] = '\0';
}

void CMachinesListCtrl::UpdateRow(CMachine* machine)
{
    CompleteStartUp();
    if (!machine || m_retired.count(machine))
        return;
    int row = FindRow(machine);
    if (row < 0)
        row = InsertCallbackRow(0, (LPARAM)machine, 0);
    if (row < 0)
        return;
    SetRow(row, machine);
    if (!m_acceptsDroppedFiles)
        MarkDuplicates();
    if (machine->m_inList)
        Save();
}

void CMachinesListCtrl::UpdateRows(const std::vector<CMachine*>& machines)
{
    CompleteStartUp();
    if (machines.empty())
        return;
    if (machines.size() == 1) {
        UpdateRow(machines[0]);
        return;
    }
    std::unordered_map<const CMachine*, int> rows;
    const std::vector<LPARAM>& data = RowData();
    rows.reserve(data.size());
    for (size_t row = 0; row < data.size(); ++row)
        rows.emplace(reinterpret_cast<const CMachine*>(data[row]), (int)row);
    bool saved = false;
    std::vector<CMachine*> added;
    std::vector<std::pair<int, CMachine*>> changed;
    for (CMachine* machine : machines) {
        if (!machine || m_retired.count(machine))
            continue;
        auto found = rows.find(machine);
        if (found != rows.end())
            changed.emplace_back(found->second, machine);
        else
            added.push_back(machine);
        saved = saved || machine->m_inList;
    }
    // Rows set in place only mark themselves for the next paint.  Rows
    // inserted one by one with drawing on would each make the list lay out
    // its scroll bars again: several go in with drawing suspended, which
    // costs one such layout and one repaint.
    BOOL suspend = added.size() > 1 && DrawsAsItChanges();
    if (suspend) {
        SetRedraw(FALSE);
        ++m_bulkChange;
    }
    ++m_saveSuspended;
    // Rows already set keep their machines: an inserted row shifts indexes
    // only after they were used.
    for (const auto& row : changed)
        SetRow(row.first, row.second);
    InsertRowsOnTop(added);
    if (!m_acceptsDroppedFiles)
        MarkDuplicates();
    if (suspend) {
        --m_bulkChange;
        SetRedraw(TRUE);
        Invalidate(FALSE);
    }
    --m_saveSuspended;
    m_savePending = false;
    if (saved)
        Save();
}

void CMachinesListCtrl::InsertRowsOnTop(const std::vector<CMachine*>& machines)
{
    // The order rows inserted one by one at the top would have (the last
    // machine first), placed directly: the list's sorting on insertion is
    // off meanwhile, so that no insertion searches or shifts the rows
    // inserted before it.  Turning the sorting off and on again costs the
    // list a pass over its rows: not for no rows.
    if (machines.empty())
        return;
    DWORD sorting = GetStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING);
    if (sorting)
        ModifyStyle(sorting, 0);
    int count = (int)machines.size();
    for (int i = 0; i < count; ++i) {
        CMachine* machine = machines[(size_t)(count - 1 - i)];
        InsertCallbackRow(i, (LPARAM)machine, MachineRowColour(*machine, false));
    }
    if (sorting)
        ModifyStyle(0, sorting);
}

bool CMachinesListCtrl::Save()
{
    if (!m_file)
        return true;
    // A list not read yet would write its file without the machines in it.
    if (!IsLoaded())
        return true;
    if (m_saveSuspended > 0) {
        m_savePending = true;
        return true;
    }
    CString error;
    CMachineListMerge merge;
    bool saved = m_file->Save(m_machines, &error, &merge);
    if (merge.Happened())
        ShowMerged(merge);
    if (saved) {
        m_saveFailing = false;
        return true;
    }
    // A list that was never to be overwritten was reported when it was read.
    // A run of failures is worth one message box, at its first, and one
    // line for each user action: the saves that the replies to a command's
    // probe cause add none.
    if (!m_file->IsBlocked() && !(m_saveFailing && m_replyChange > 0))
        Report(error, !m_saveFailing);
    m_saveFailing = true;
    return false;
}

void CMachinesListCtrl::ShowMerged(const CMachineListMerge& merge)
{
    // One walk over the rows finds every row the merge touches (a search of
    // the rows for each machine grows with the list times the merge), and
    // the rows change together with drawing suspended: a list that draws
    // lays out its scroll bars and repaints after each deleted row, minutes
    // for a few thousand rows another copy removed from a plant's list.
    std::unordered_map<const CMachine*, int> shown;
    const std::vector<LPARAM>& rows = RowData();
    shown.reserve(rows.size());
    for (size_t row = 0; row < rows.size(); ++row)
        shown.emplace(reinterpret_cast<const CMachine*>(rows[row]), (int)row);
    std::vector<std::pair<int, CMachine*>> changed;
    for (CMachine* machine : merge.updated) {
        auto found = shown.find(machine);
        if (found != shown.end())
            changed.emplace_back(found->second, machine);
    }
    // Machines the other copy removed leave their rows here too.
    std::vector<int> leaving;
    for (CMachine* machine : merge.removed) {
        auto found = shown.find(machine);
        if (found != shown.end())
            leaving.push_back(found->second);
    }
    std::vector<CMachine*> added;
    for (CMachine* machine : merge.added)
        if (PassesFilters(*machine) && shown.find(machine) == shown.end())
            added.push_back(machine);
    BOOL suspend = changed.size() + leaving.size() + added.size() > 1 && DrawsAsItChanges();
    if (suspend) {
        SetRedraw(FALSE);
        ++m_bulkChange;
    }
    // Rows set in place before any row moves: their indexes still hold.
    for (const auto& row : changed)
        SetRow(row.first, row.second);
    if (!merge.removed.empty()) {
        DeleteMachineRows(std::move(leaving));
        if (m_fillNext < m_fillQueue.size()) {
            std::unordered_set<const CMachine*> gone(merge.removed.begin(), merge.removed.end());
            m_fillQueue.erase(std::remove_if(m_fillQueue.begin() + (std::ptrdiff_t)m_fillNext, m_fillQueue.end(),
                                             [&gone](CMachine* machine) { return gone.count(machine) != 0; }),
                              m_fillQueue.end());
        }
        m_retired.insert(merge.removed.begin(), merge.removed.end());
    }
    InsertRowsOnTop(added);
    if (!m_acceptsDroppedFiles)
        MarkDuplicates();
    if (suspend) {
        --m_bulkChange;
        SetRedraw(TRUE);
        Invalidate();
    }
    // Said in a message box the first time only: two copies of the program
    // on one list merge at many saves.  A file of the user's set aside is
    // said in a box every time: the log pane may have no height.
    Report(merge.Describe(m_filePath), !m_mergeTold || !merge.setAsidePath.IsEmpty());
    m_mergeTold = true;
}

void CMachinesListCtrl::Report(const CString& text, bool alert)
{
    if (!m_owner || !m_reportMessage)
        return;
    if (!m_reports.empty() && m_reports.back().text == text) {
        m_reports.back().alert = m_reports.back().alert || alert;
        return;
    }
    CReport report;
    report.text = text;
    report.alert = alert;
    m_reports.push_back(report);
    // The owner hears of it once the handler at work has finished: a
    // command that saves several times reports once.
    if (!m_reportPosted && m_owner->m_hWnd) {
        m_owner->PostMessage(m_reportMessage);
        m_reportPosted = true;
    }
}

std::vector<CMachinesListCtrl::CReport> CMachinesListCtrl::TakeReports()
{
    m_reportPosted = false;
    std::vector<CReport> reports;
    reports.swap(m_reports);
    return reports;
}

void CMachinesListCtrl::RemoveUnlisted()
{
    CompleteStartUp();
    // Rows show machines of the map or displaced ones: when all of those
    // are saved, no row is to go, and a plant's saved list need not ask
    // each of its rows for its machine to find that out.
    bool unsaved = false;
    for (const CMachineMap::CPair* p = m_machines.PGetFirstAssoc(); p && !unsaved; p = m_machines.PGetNextAssoc(p))
        unsaved = !p->value->m_inList;
    for (CMachine* machine : m_displaced)
        unsaved = unsaved || !machine->m_inList;
    if (!unsaved)
        return;
    // The rows go in one go with drawing suspended: a list that repaints
    // after each deleted row takes seconds for a network's machines.
    const std::vector<LPARAM>& rows = RowData();
    std::vector<int> leaving;
    for (size_t row = 0; row < rows.size(); ++row) {
        const CMachine* machine = reinterpret_cast<const CMachine*>(rows[row]);
        if (machine && !machine->m_inList)
            leaving.push_back((int)row);
    }
    if (leaving.empty())
        return;
    BOOL visible = DrawsAsItChanges();
    if (visible)
        SetRedraw(FALSE);
    std::vector<CMachine*> machines;
    machines.reserve(leaving.size());
    for (int row : leaving) {
        CMachine* machine = GetRowMachine(row);
        if (m_displaced.erase(machine) == 0) {
            CIpAddress key;
            if (m_machines.FindKeyOf(machine, &key))
                m_machines.RemoveKey(key);
        }
        machines.push_back(machine);
    }
    m_machines.IdentityChanged();
    DeleteRows(leaving);
    for (CMachine* machine : machines)
        delete machine;
    if (visible) {
        SetRedraw(TRUE);
        Invalidate();
    }
}

void CMachinesListCtrl::MarkPending()
{
    for (LPARAM data : RowData()) {
        if (CMachine* machine = reinterpret_cast<CMachine*>(data)) {
            machine->m_state = kMachineNotAnswered;
            machine->m_duplicate = 0;
        }
    }
    if (m_otherList && m_otherList->m_hWnd) {
        m_otherList->SetRedraw(FALSE);
        // A copy: setting rows goes through the list's messages.
        const std::vector<LPARAM> otherRows = m_otherList->RowData();
        for (int row = 0; row < (int)otherRows.size(); ++row) {
            if (CMachine* machine = reinterpret_cast<CMachine*>(otherRows[(size_t)row])) {
                machine->m_duplicate = 0;
                m_otherList->SetRow(row, machine);
            }
        }
        m_otherList->SetRedraw(TRUE);
        m_otherList->Invalidate();
    }
}

void CMachinesListCtrl::Refill()
{
    CompleteStartUp();
    // One save at the end instead of one per row, and one repaint.
    ++m_saveSuspended;
    std::unordered_map<const CMachine*, int> shown;
    std::vector<int> leaving; // rows without a machine
    const std::vector<LPARAM>& rows = RowData();
    shown.reserve(rows.size());
    for (size_t row = 0; row < rows.size(); ++row) {
        if (const CMachine* machine = reinterpret_cast<const CMachine*>(rows[row]))
            shown.emplace(machine, (int)row);
        else
            leaving.push_back((int)row);
    }
    std::vector<CMachine*> added;
    for (const CMachineMap::CPair* pair = m_machines.PGetFirstAssoc(); pair; pair = m_machines.PGetNextAssoc(pair)) {
        CMachine* machine = pair->value;
        if (!machine->m_inList || !PassesFilters(*machine))
            continue;
        auto found = shown.find(machine);
        if (found == shown.end()) {
            added.push_back(machine);
            continue;
        }
        // A row that shows its machine already asks it for its texts: only
        // its colour can be out of date (setting every row of a plant's
        // list again would cost more than the rest of the refill).  The
        // colour is painted with the list at the end.
        int row = found->second;
        COLORREF colour = MachineRowColour(*machine, false);
        if (row >= GetColourCapacity() || GetRowColour(row) != colour)
            SetRowColour(row, colour);
    }
    // Rows of machines that left the map go (a saved machine that took a
    // reply's address is still in the map under its old key: it stays).
    // Only rows shown before can be such rows; the rows added below move
    // them down by as many.
    for (const auto& row : shown) {
        CIpAddress key;
        const CMachine* machine = row.first;
        if (m_displaced.count(const_cast<CMachine*>(machine)) == 0 && !m_machines.FindKeyOf(machine, &key))
            leaving.push_back(row.second);
    }
    for (int& row : leaving)
        row += (int)added.size();
    // Drawing is suspended only when rows come, or go by more than one: a
    // list that draws lays out its scroll bars after each row, and again
    // each time its sorting on insertion is turned off and on around new
    // rows; but resuming drawing lays out a plant's list too, which a
    // refill that only recolours (the second of an Add) need not pay for.
    BOOL visible = DrawsAsItChanges();
    BOOL suspend = visible && (!added.empty() || leaving.size() > 1);
    if (suspend)
        SetRedraw(FALSE);
    if (!added.empty()) {
        // The list makes room for every new row at once.
        SetItemCount(GetItemCount() + (int)added.size());
        ++m_bulkChange;
        InsertRowsOnTop(added);
        --m_bulkChange;
    }
    if (!m_acceptsDroppedFiles)
        MarkDuplicates();
    ++m_bulkChange;
    DeleteMachineRows(std::move(leaving));
    --m_bulkChange;
    // Saved while drawing is still suspended: rows that a merge with another
    // copy's file changes then cost no layout of their own.
    --m_saveSuspended;
    m_savePending = false;
    Save();
    if (suspend)
        SetRedraw(TRUE);
    if (visible)
        Invalidate();
}

void CMachinesListCtrl::ReloadRows()
{
    CompleteStartUp();
    SetRedraw(FALSE);
    DeleteAllMachineRows();
    Refill();
    SetRedraw(TRUE);
    Invalidate();
}

void CMachinesListCtrl::MarkAnsweredByAddresses(const CListIpAddresses& addresses)
{
    CompleteStartUp();
    POSITION position = addresses.GetHeadPosition();
    while (position) {
        CIpAddress address = addresses.GetNext(position);
        if (CMachine* machine = m_machines.Find(address)) {
            machine->m_state = kMachineAnswered;
            UpdateRow(machine);
        }
    }
}

void CMachinesListCtrl::MarkDuplicates()
{
    std::vector<const CMachine*> rows, otherRows;
    for (LPARAM data : RowData())
        rows.push_back(reinterpret_cast<const CMachine*>(data));
    bool other = m_otherList && m_otherList->m_hWnd;
    if (other)
        for (LPARAM data : m_otherList->RowData())
            otherRows.push_back(reinterpret_cast<const CMachine*>(data));
    // Rows without a machine take no part.
    std::vector<const CMachine*> validRows, validOther;
    std::vector<int> rowIndex, otherIndex;
    for (int i = 0; i < (int)rows.size(); ++i)
        if (rows[(size_t)i]) {
            validRows.push_back(rows[(size_t)i]);
            rowIndex.push_back(i);
        }
    for (int i = 0; i < (int)otherRows.size(); ++i)
        if (otherRows[(size_t)i]) {
            validOther.push_back(otherRows[(size_t)i]);
            otherIndex.push_back(i);
        }
    std::vector<char> marks, otherMarks;
    ComputeDuplicateMarks(validRows, validOther, &marks, &otherMarks);
    for (size_t i = 0; i < validOther.size(); ++i) {
        CMachine* machine = const_cast<CMachine*>(validOther[i]);
        if (machine->m_duplicate != otherMarks[i]) {
            machine->m_duplicate = otherMarks[i];
            m_otherList->SetRow(otherIndex[i], machine);
        }
    }
    for (size_t i = 0; i < validRows.size(); ++i) {
        CMachine* machine = const_cast<CMachine*>(validRows[i]);
        if (machine->m_duplicate != marks[i]) {
            machine->m_duplicate = marks[i];
            SetRow(rowIndex[i], machine);
        }
    }
}

void CMachinesListCtrl::Tick()
{
    // Rows whose colour changes are marked for the next paint, which draws
    // them together.  Suspending and resuming the list's drawing around
    // them would make the list lay out its scroll bars and repaint every
    // row each second.
    m_blinkPhase = !m_blinkPhase;
    m_machines.TickIdentBlink();
    for (CMachine* machine : m_displaced)
        if (machine->m_identBlink > 0)
            --machine->m_identBlink;
    const std::vector<LPARAM>& rows = RowData();
    for (int row = 0; row < (int)rows.size(); ++row) {
        const CMachine* machine = reinterpret_cast<const CMachine*>(rows[(size_t)row]);
        if (!machine)
            continue;
        COLORREF wanted = MachineRowColour(*machine, m_blinkPhase != 0);
        if (GetRowColour(row) != wanted) {
            SetRowColour(row, wanted);
            RedrawItems(row, row);
        }
    }
}

void CMachinesListCtrl::GetColumnWidths(CArray<int, int>& widths) const
{
    widths.RemoveAll();
    int count = m_header.m_hWnd ? m_header.GetItemCount() : 0;
    for (int c = 0; c < count; ++c)
        widths.Add(GetColumnWidth(c));
}

CMachine* CMachinesListCtrl::FirstSelectedMachine() const
{
    int row = GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 ? GetRowMachine(row) : nullptr;
}

BOOL CMachinesListCtrl::HasOneSelectedMachine() const
{
    return GetSelectedCount() == 1 && FirstSelectedMachine() != nullptr;
}

BOOL CMachinesListCtrl::FirstSelectedIsNoneOrRpi() const
{
    CMachine* machine = FirstSelectedMachine();
    return machine && (machine->m_boardType == kBoardNone || machine->m_boardType == kBoardRpi);
}

bool CMachinesListCtrl::PassesFilters(const CMachine& machine) const
{
    if (!m_filterBar)
        return true;
    return MachinePassesFilters(machine, m_filters);
}

CString CMachinesListCtrl::GetColumnText(const CMachine& machine, int column) const
{
    return MachineColumnText(machine, column);
}

void CMachinesListCtrl::TakeDroppedRows(CMachinesListCtrl* source)
{
    CompleteStartUp();
    if (!source || source == this)
        return;
    POSITION position = source->GetFirstSelectedItemPosition();
    while (position) {
        int row = source->GetNextSelectedItem(position);
        CMachine* machine = source->GetRowMachine(row);
        if (!machine || m_machines.FindByMacAndIf(machine->m_mac, machine->m_ifNumber))
            continue;
        CIpAddress address;
        if (!address.Parse(source->GetItemText(row, kColumnAddress)))
            address = machine->m_address;
        CMachine* copy = CMachine::CopyConstruct(*machine);
        copy->m_inList = 1;
        SetMachineInMap(address, copy);
        UpdateRow(copy);
    }
}

bool CMachinesListCtrl::ImportFile(const char* path, int* imported, int* skipped)
{
    CompleteStartUp();
    CMachineMap loaded;
    CString error;
    int notRead = 0;
    int result = CMachineListFile::ReadFile(path, loaded, &error, &notRead);
    if (result == kXmlNoElement) {
        // Nothing but blanks: the file opened, it holds nothing.
        AppMessageBox(CString(path) + " : The file is empty", MB_OK | MB_ICONERROR);
        return false;
    }
    if (result != kXmlOk) {
        AppMessageBox(error.IsEmpty() ? CString(path) + " : Can't open file" : error, MB_OK | MB_ICONERROR);
        return false;
    }
    if (loaded.IsEmpty()) {
        AppMessageBox("Error: No Machines found in that file", MB_OK | MB_ICONERROR);
        return false;
    }
    *skipped += notRead;
    std::vector<std::pair<CIpAddress, CMachine*>> moving;
    for (const CMachineMap::CPair* pair = loaded.PGetFirstAssoc(); pair; pair = loaded.PGetNextAssoc(pair)) {
        if (m_machines.Find(pair->key))
            ++*skipped;
        else
            moving.emplace_back(pair->key, pair->value);
    }
    for (auto& move : moving) {
        loaded.Detach(move.second);
        SetMachineInMap(move.first, move.second);
        ++*imported;
    }
    loaded.DeleteAll();
    SetRedraw(FALSE);
    DeleteAllMachineRows();
    Refill();
    SetRedraw(TRUE);
    Invalidate();
    return true;
}

void CMachinesListCtrl::OnImport()
{
    CFileChoice choice;
    choice.open = TRUE;
    choice.defaultExtension = ".tvl";
    choice.flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    choice.filter = "Trovlist Files (*.tvl)|*.tvl||";
    CString path;
    if (!ChooseFile(this, choice, &path))
        return;
    int imported = 0, skipped = 0;
    // A file that could not be imported was reported: no totals of nothing.
    if (!ImportFile(path, &imported, &skipped))
        return;
    CString text;
    text.Format("Imported %d machines. %d skipped", imported, skipped);
    AppMessageBox(text, MB_OK);
}

void CMachinesListCtrl::ImportDroppedFiles(const CStringArray& paths)
{
    int imported = 0, skipped = 0;
    bool anyRead = false;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        anyRead = ImportFile(paths[i], &imported, &skipped) || anyRead;
    if (m_owner && m_droppedFilesMessage)
        m_owner->SendMessage(m_droppedFilesMessage, 0, 0);
    if (!anyRead)
        return; // each file that failed said so
    CString text;
    text.Format("Imported %d machines. %d skipped", imported, skipped);
    AppMessageBox(text, MB_OK);
}

void CMachinesListCtrl::OnDropFiles(HDROP drop)
{
    CStringArray paths;
    UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH + 1] = "";
        UINT length = ::DragQueryFileA(drop, i, path, sizeof path);
        if (length > 0 && length <= MAX_PATH)
            paths.Add(path);
    }
    ::DragFinish(drop);
    ImportDroppedFiles(paths);
}

void CMachinesListCtrl::GetSelectedMachines(CMachineList& machines) const
{
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        if (CMachine* machine = GetRowMachine(row))
            machines.AddTail(machine);
    }
}

void CMachinesListCtrl::PollDetails()
{
    CompleteStartUp();
    CMachineList machines;
    GetSelectedMachines(machines);
    if (machines.IsEmpty())
        return;
    {
        CDlgSocketTrov dialog(machines, nullptr, GetParent());
        dialog.DoModal();
    }
    // The rows show what the identity replies said; machines.xml is
    // rewritten once for them, not once per row.
    ++m_saveSuspended;
    bool savedMachine = false;
    for (POSITION pos = machines.GetHeadPosition(); pos;) {
        CMachine* machine = machines.GetNext(pos);
        if (FindRow(machine) < 0)
            continue; // left the list meanwhile
        UpdateRow(machine);
        savedMachine = savedMachine || machine->m_inList;
    }
    --m_saveSuspended;
    m_savePending = false;
    if (savedMachine)
        Save();
}

void CMachinesListCtrl::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    PollDetails();
    *pResult = 0;
}

void CMachinesListCtrl::StartDrag(int row, CPoint point)
{
    delete m_dragImage;
    CPoint origin(0, 0);
    m_dragImage = CreateDragImage(row, &origin);
    if (m_dragImage) {
        HBITMAP bitmap = (HBITMAP)::LoadImageA(AfxGetResourceHandle(),
                                               MAKEINTRESOURCEA(GetSelectedCount() > 1 ? IDB_DRAG_MANY : IDB_DRAG_ONE),
                                               IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
        if (bitmap) {
            ImageList_Replace(m_dragImage->m_hImageList, 0, bitmap, nullptr);
            ::DeleteObject(bitmap);
        }
        m_dragImage->BeginDrag(0, CPoint(0, 0));
        CPoint screen = point;
        ClientToScreen(&screen);
        CImageList::DragEnter(CWnd::FromHandle(::GetDesktopWindow()), screen);
    }
    SetCapture();
}

void CMachinesListCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_dragSource)
        return;
    NMLISTVIEW* view = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    StartDrag(view->iItem, view->ptAction);
}

void CMachinesListCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (::GetCapture() == m_hWnd && m_dragImage) {
        CPoint screen = point;
        ClientToScreen(&screen);
        CImageList::DragMove(screen);
        return;
    }
    CConsoleListCtrl::OnMouseMove(nFlags, point);
}

void CMachinesListCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (::GetCapture() != m_hWnd) {
        CConsoleListCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    ::ReleaseCapture();
    EndDragImage();
    CPoint screen = point;
    ClientToScreen(&screen);
    CWnd* target = CWnd::FromHandlePermanent(::WindowFromPoint(screen));
    if (target && target->IsKindOf(RUNTIME_CLASS(CMachinesListCtrl)))
        static_cast<CMachinesListCtrl*>(target)->TakeDroppedRows(this);
}

void CMachinesListCtrl::EndDragImage()
{
    if (!m_dragImage)
        return;
    CImageList::DragLeave(CWnd::FromHandle(::GetDesktopWindow()));
    CImageList::EndDrag();
    delete m_dragImage;
    m_dragImage = nullptr;
}

void CMachinesListCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Our own release at the drop comes here too, before the drop; the
    // list's own tracking of a press keeps the capture on this window.
    if (!pWnd || pWnd->m_hWnd != m_hWnd)
        EndDragImage();
    CConsoleListCtrl::OnCaptureChanged(pWnd);
}

void CMachinesListCtrl::OnKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVKEYDOWN* key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR);
    if (key->wVKey == VK_F5 && m_owner && m_refreshMessage)
        m_owner->SendMessage(m_refreshMessage, 0, 0);
    *pResult = 0;
}
