/*
 * Runs the main window: it builds the nested panes, loads the saved machines in stages and feeds
 * discovery replies to both lists. Start-up moves along by messages and a timer: OnInitDialog
 * posts WM_START_UP, OnStartUp begins the load, OnSavedRead starts the fill timer, and
 * FinishStartUp sends the first probe. Until m_startedUp is set, TakeReplies leaves the replies
 * alone. Afterwards the socket's notifications and a timer both lead to TakeReplies, which works
 * in slices. While m_takingReplies is set, rows and log lines are queued, and ShowPendingRows puts
 * them on the screen together.
 */
#include "app/win/trovconfDlg.h"

#include "framework/win/WinApp.h"
#include "framework/win/GdiObject.h"
#include "framework/win/Menu.h"
#include "framework/Array.h"

#include <algorithm>
#include <cstdlib>

#include "app/win/AppDialogs.h"
#include "app/win/AppMessages.h"
#include "app/win/AppSeams.h"
#include "res/resource.h"
#include "support/DRBSocket.h"
#include "support/Utilities.h"

namespace {

const char kVersionFormat[] = "%s v4.5r9";

} // namespace

void CtrovconfDlg::BroadcastText(const char* text, CDiscoveryLog* log)
{
    g_appSeams.broadcast(text, false, log);
}

IMPLEMENT_DYNAMIC(CtrovconfDlg, CZUDPDialog)

BEGIN_MESSAGE_MAP(CtrovconfDlg, CZUDPDialog)
    ON_WM_CREATE()
    ON_WM_SYSCOMMAND()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_LIST_REPORTS, &CtrovconfDlg::OnListReports)
    ON_MESSAGE(WM_REFRESH_LOCAL, &CtrovconfDlg::OnRefreshLocal)
    ON_MESSAGE(WM_RESYNC_SAVED, &CtrovconfDlg::OnResyncSaved)
    ON_MESSAGE(WM_LIST_ACTIVATED, &CtrovconfDlg::OnListActivated)
    ON_MESSAGE(WM_HEADER_WIDTH, &CtrovconfDlg::OnHeaderWidth)
    ON_MESSAGE(WM_DISCOVERY_REPLIES, &CtrovconfDlg::OnDiscoveryReplies)
    ON_MESSAGE(WM_START_UP, &CtrovconfDlg::OnStartUp)
    ON_MESSAGE(WM_SAVED_READ, &CtrovconfDlg::OnSavedRead)
    ON_MESSAGE(WM_APP + 100, &CtrovconfDlg::OnIgnoredListMessage)
    ON_MESSAGE(WM_APP + 101, &CtrovconfDlg::OnIgnoredListMessage)
    ON_MESSAGE(WM_APP + 102, &CtrovconfDlg::OnIgnoredListMessage)
    ON_MESSAGE(WM_APP + 103, &CtrovconfDlg::OnIgnoredListMessage)
    ON_MESSAGE(WM_APP + 104, &CtrovconfDlg::OnIgnoredListMessage)
    ON_MESSAGE(WM_APP + 105, &CtrovconfDlg::OnIgnoredListMessage)
    ON_MESSAGE(WM_APP + 107, &CtrovconfDlg::OnIgnoredListMessage)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_POLL_DETAILS, &CtrovconfDlg::OnPollDetails)
    ON_COMMAND(ID_SELECT_ALL, &CtrovconfDlg::OnSelectAll)
    ON_COMMAND(ID_VIEW_FILTERS, &CtrovconfDlg::OnViewFilters)
    ON_COMMAND(ID_VIEW_LOG, &CtrovconfDlg::OnViewLog)
    ON_COMMAND(ID_VIEW_DEBUG, &CtrovconfDlg::OnViewDebug)
    ON_COMMAND(ID_INSTALL_APP, &CtrovconfDlg::OnInstallApp)
    ON_COMMAND(ID_GET_BACKUP, &CtrovconfDlg::OnGetBackup)
    ON_COMMAND(ID_GET_EVENT_LOG, &CtrovconfDlg::OnGetEventLog)
    ON_COMMAND(ID_UPDATE_FIRMWARE, &CtrovconfDlg::OnUpdateFirmware)
    ON_COMMAND(ID_UPDATE_IO_FIRMWARE, &CtrovconfDlg::OnUpdateIoFirmware)
    ON_COMMAND(ID_START_WEB_INTERFACE, &CtrovconfDlg::OnStartWebInterface)
    ON_COMMAND(ID_CONFIGURE, &CtrovconfDlg::OnConfigure)
    ON_COMMAND(ID_STROBE_IDENT, &CtrovconfDlg::OnStrobeIdentLights)
    ON_COMMAND(ID_RESTART, &CtrovconfDlg::OnRestart)
    ON_COMMAND(ID_COPY_SYSTEM_ID, &CtrovconfDlg::OnCopySystemId)
    ON_COMMAND(ID_REFRESH_LOCAL, &CtrovconfDlg::OnRefreshCommand)
    ON_COMMAND(ID_ADD_MACHINES, &CtrovconfDlg::OnAddMachines)
    ON_COMMAND(ID_REMOVE_MACHINES, &CtrovconfDlg::OnRemoveMachines)
    ON_COMMAND(ID_IMPORT_MACHINES, &CtrovconfDlg::OnImportMachines)
    ON_COMMAND(ID_EXPORT_MACHINES, &CtrovconfDlg::OnExport)
END_MESSAGE_MAP()

CtrovconfDlg::CtrovconfDlg(CWnd* parent)
    : CZUDPDialog(IDD_TROVCONF_DIALOG, parent), m_discovery(*this, this)
{
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
    if (!m_hIcon)
        m_hIcon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 0, 0,
                                      LR_DEFAULTSIZE);
    // m_configMessage waits here for FinishStartUp, which shows it if it is not empty, so a
    // successful load clears it. The folder check below overwrites what Load said, and the user
    // gets one message instead of two.
    if (m_config.Load(&m_configMessage) == CTrovConfConfig::kLoaded)
        m_configMessage.Empty();
    if (!m_config.FolderExists())
        m_configMessage.Format("The settings folder %s cannot be created: the settings and the saved machine list "
                               "will not be kept.",
                               (const char*)m_config.m_path);
    SetVisualManagerLook(TRUE, FALSE);
}

CtrovconfDlg::~CtrovconfDlg()
{
    delete m_replySocket;
    m_replySocket = nullptr;
    // The submenu went with the window's system menu when the window was
    // destroyed; only a menu still alive is destroyed here.
    if (m_adapterMenu && m_adapterMenu->m_hMenu && !::IsMenu(m_adapterMenu->m_hMenu))
        m_adapterMenu->Detach();
    delete m_adapterMenu;
    m_adapterMenu = nullptr;
    m_adapters.clear();
}

void CtrovconfDlg::AppendLine(const char* text)
{
    if (m_takingReplies) {
        // The lines of a slice of replies go in at once at its end.
        m_pendingLog += text;
        m_pendingLog += "\r\n";
        return;
    }
    // Until OnCreate has made the pane there is nowhere to write, and the line is dropped.
    if (m_logPane.m_hWnd)
        m_logPane.AppendLine(text, 1);
}

// The value is kept here as well as in discovery, because OnRefreshLocal uses it to decide whether
// a broadcast logs its progress to this window.
void CtrovconfDlg::SetDebug(int debug)
{
    m_debug = debug;
    m_discovery.SetDebug(debug != 0);
}

// Builds the window from the outside in, since a parent must exist before its children: the log
// splitter fills the window and holds the list splitter and the log pane, and the list splitter
// holds the two lists. A result of -1 at any step makes the creation of the window fail.
int CtrovconfDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZUDPDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_logSplitter.Create(&m_listSplitter, &m_logPane, this, m_config.GetLogSplitterPos(), IDC_LOG_SPLITTER, 80))
        return -1;
    if (!m_listSplitter.Create(&m_savedList, &m_discoveredList, &m_logSplitter, m_config.GetSplitterPos(),
                               IDC_LIST_SPLITTER, 40))
        return -1;

    CSettingsPaths folder("trovconf", 0);
    CString machinesPath = folder.m_path + "\\machines.xml";
    CString appFolder = m_config.GetAppFolder();
    CString firmwareFolder = m_config.GetFirmwareFolder();
    CString ioFolder = m_config.GetIoFolder();
    CArray<int, int> widths;
    m_config.GetColumnWidths(widths);
    // An empty array has no first element to point at, so no stored widths means a null pointer
    // with a count of 0.
    const int* widthData = widths.GetSize() ? &widths[0] : nullptr;
    int widthCount = (int)widths.GetSize();

    if (!m_savedList.Create(&m_listSplitter, IDC_SAVED_LIST, machinesPath, appFolder, firmwareFolder, ioFolder, TRUE,
                            widthData, widthCount))
        return -1;
    m_savedList.SetOwner(this, WM_REFRESH_LOCAL, WM_RESYNC_SAVED);
    m_savedList.SetReportMessage(WM_LIST_REPORTS);
    if (!m_discoveredList.Create(&m_listSplitter, IDC_DISCOVERED_LIST, nullptr, appFolder, firmwareFolder, ioFolder,
                                 FALSE, widthData, widthCount))
        return -1;
    m_discoveredList.SetOwner(this, WM_REFRESH_LOCAL, 0);
    m_discoveredList.SetOtherList(&m_savedList);
    m_discoveredList.SetDragSource(TRUE);

    if (!m_logPane.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | ES_MULTILINE | ES_READONLY,
                          CRect(0, 0, 1, 1), &m_logSplitter, IDC_LOG_PANE, nullptr, 0x8000))
        return -1;
    // ReadIniFile has already told the user why the program cannot start.
    if (!ReadIniFile())
        return -1;
    return 0;
}

// Takes the ini file's name from the executable's own file name, so a renamed copy of the program
// looks for a different file. The name entry is required; the adapter entry is read as it stands
// and checked against the adapters present in BuildAdapterMenu.
bool CtrovconfDlg::ReadIniFile()
{
    char module[261] = "";
    DWORD n = ::GetModuleFileNameA(nullptr, module, 260);
    // A path cut off at 260 characters may come back without its terminator. The buffer has 261
    // bytes, so index 260 is still inside it; a failed call returns 0 and leaves an empty string.
    module[n < 260 ? n : 260] = 0;
    CString baseName;
    if (!ModuleBaseName(module, &baseName))
        return false;
    m_settings.SetIniName(baseName);
    m_displayName = m_settings.GetString("name");
    if (m_displayName.IsEmpty()) {
        // Say which file is missing, or which entry it lacks.
        CString text("No ini file found");
        char full[MAX_PATH] = "";
        ::GetFullPathNameA(m_settings.GetIniPath(), sizeof full, full, nullptr);
        if (::GetFileAttributesA(m_settings.GetIniPath()) == INVALID_FILE_ATTRIBUTES)
            text.AppendFormat("\r\n\r\nThe program needs %s with the entry name=<display name> in its [misc] "
                              "section.",
                              full);
        else
            text.AppendFormat("\r\n\r\n%s has no name entry in its [misc] section.", full);
        AppMessageBoxCaption(m_hWnd, text, "Unable to start", MB_OK);
        return false;
    }
    // A display name of "Example" gives the title "Example v4.5r9".
    m_title.Format(kVersionFormat, (const char*)m_displayName);
    m_adapterIndex = m_settings.GetInt("adapter");
    return true;
}

BOOL CtrovconfDlg::OnInitDialog()
{
    CZUDPDialog::OnInitDialog();
    // The log pane writes in the window's own font (the dialog has it only
    // from here on).
    if (CFont* font = GetFont())
        ::SendMessageW(m_logPane.m_hWnd, WM_SETFONT, (WPARAM)AfxSafeHandle(font), FALSE);
    BuildAdapterMenu();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    RestoreWindowRect();

    m_logSplitter.m_secondShown = m_logShown;
    m_logSplitter.Relayout();
    // A stored position of 0 counts as none, and the splitter stays where it is. This comes after
    // RestoreWindowRect, so the positions apply to the window at its restored size.
    for (CGSplitter* splitter : {&m_logSplitter, &m_listSplitter}) {
        if (splitter->m_storedPosition != 0) {
            splitter->m_position = splitter->m_storedPosition;
            splitter->Relayout();
            splitter->Invalidate();
        }
    }
    // Needs the adapter list that BuildAdapterMenu collected and the index it brought into range.
    OpenReplySocket();
    SetTimer(kTimerReceive, kDiscoveryReceiveMilliseconds);
    SetTimer(kTimerTick, 1000);
    SetWindowText(m_title);

    // The saved machines are read, the start-up messages said and the
    // probe broadcast once the window is on the screen: a long list must
    // not keep the window from appearing, and no message appears without
    // the window behind it.
    PostMessage(WM_START_UP);
    return TRUE;
}

LRESULT CtrovconfDlg::OnStartUp(WPARAM, LPARAM)
{
    // Run modally, the window would show only once the queue is empty:
    // it shows now, painted, before the list is read.
    if ((m_nFlags & WF_CONTINUEMODAL) && !IsWindowVisible()) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
    }
    // The saved machines are read on a thread of their own; the window
    // answers meanwhile.
    m_savedList.BeginLoading(this, WM_SAVED_READ);
    return 0;
}

LRESULT CtrovconfDlg::OnSavedRead(WPARAM, LPARAM)
{
    if (m_startedUp)
        return 0; // a command completed start-up meanwhile
    m_savedList.LoadSavedMachines();
    // The rows follow a slice at a time on a timer, which comes only when
    // no input or painting waits: the window answers between slices.
    SetTimer(kTimerFill, kFillPeriodMilliseconds);
    return 0;
}

void CtrovconfDlg::FinishStartUp()
{
    if (m_startedUp)
        return;
    // Set before the message boxes below, because each runs a message loop of its own: a timer or
    // command arriving there may call this method again, and must find start-up over.
    m_startedUp = true;
    KillTimer(kTimerFill);

    // What start-up had to say, owned by the window.
    if (!m_configMessage.IsEmpty())
        AppMessageBoxOwned(m_hWnd, m_configMessage, MB_OK | MB_ICONWARNING);
    if (!m_savedList.GetLoadMessage().IsEmpty())
        AppMessageBoxOwned(m_hWnd, m_savedList.GetLoadMessage(), MB_OK | MB_ICONWARNING);
    if (!m_socketMessage.IsEmpty()) {
        // Moved out of the member before the box opens, so the text is said once.
        CString text = m_socketMessage;
        m_socketMessage.Empty();
        AppMessageBoxOwned(m_hWnd, text, MB_OK | MB_ICONERROR);
    }

    // The replies to the probe find the saved machines in place.
    g_appSeams.broadcast(GetDiscoveryProbe(), true, nullptr);
    // Replies that reached the socket during start-up were left there by TakeReplies and are taken
    // now.
    TakeReplies();
}

// Brings in the rest of the list at once instead of waiting for the fill timer. The list goes
// first, since FinishStartUp stops that timer. A WM_SAVED_READ that arrives later finds
// m_startedUp set and does nothing.
void CtrovconfDlg::CompleteStartUp()
{
    m_savedList.CompleteStartUp();
    FinishStartUp();
}

void CtrovconfDlg::ReportFileEvent(const char* reason, bool alert)
{
    AppendLine(reason);
    if (alert)
        AppMessageBoxOwned(m_hWnd, reason, MB_OK | MB_ICONERROR);
}

LRESULT CtrovconfDlg::OnListReports(WPARAM, LPARAM)
{
    // A line in the log pane for each report (a failed save, another
    // program's version merged); a message box where the report asks for
    // one, unless the settings folder could not be made, which start-up
    // said already.
    for (const CMachinesListCtrl::CReport& report : m_savedList.TakeReports())
        ReportFileEvent(report.text, report.alert && m_config.FolderExists());
    return 0;
}

void CtrovconfDlg::OnDestroy()
{
    // settings.xml is written as the window goes, while the log pane and a
    // message box can still say that it could not be.
    CString reason;
    // A missing folder was announced at start-up, so it is not reported a second time here.
    if (!m_config.Save(&reason) && !m_config.IsBlocked() && m_config.FolderExists()) {
        CString text;
        text.Format("The settings could not be saved: %s.", (const char*)reason);
        ReportFileEvent(text, true);
    }
    Default();
}

// Adds the adapters to the window's system menu. Their ids are 16 apart because Windows keeps the
// low four bits of a system command for itself: the third adapter gets 0x4000 + 32 = 0x4020. The
// 0xF000 limit leaves room for 2816 adapters.
void CtrovconfDlg::BuildAdapterMenu()
{
    CMenu* system = GetSystemMenu(FALSE);
    if (!system)
        return;
    system->AppendMenu(MF_SEPARATOR);
    std::vector<IP_ADAPTER_INFO> adapters;
    if (!g_appSeams.networkAdapters(&adapters))
        return;
    m_adapterMenu = new CMenu;
    m_adapterMenu->CreatePopupMenu();
    for (size_t i = 0; i < adapters.size(); ++i) {
        UINT id = kAdapterCommandBase + 16 * (UINT)i;
        // System commands end below 0xF000: adapters beyond that get no item.
        if (id >= 0xF000)
            break;
        m_adapterMenu->AppendMenu(MF_STRING, id, adapters[i].Description);
        // Filled in step with the menu items, so an item's position is also its index in
        // m_adapters. ChooseAdapter depends on this.
        m_adapters.push_back(adapters[i]);
    }
    system->AppendMenu(MF_POPUP, (UINT_PTR)m_adapterMenu->m_hMenu, "Broadcast Adapter");
    // The index from the ini file may be negative or point past the adapters this computer has
    // now; the first adapter is used then.
    if (m_adapterIndex < 0 || m_adapterIndex >= (int)m_adapters.size())
        m_adapterIndex = 0;
    if (!m_adapters.empty())
        m_adapterMenu->CheckMenuItem(kAdapterCommandBase + 16 * m_adapterIndex, MF_BYCOMMAND | MF_CHECKED);
}

// Puts the window back where it was, moving it if part of it would lie off the desktop. The two
// axes are handled separately and the size is kept: on a desktop from 0 to 1920, a window saved at
// 1800 to 2600 goes to 0 to 800. The bounds span all monitors, so a negative left edge is valid
// when a monitor stands left of the primary one.
void CtrovconfDlg::RestoreWindowRect()
{
    int left, top, right, bottom;
    if (!m_config.GetWindowRect(&left, &top, &right, &bottom))
        return;
    int screenLeft = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    int screenTop = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    int screenRight = screenLeft + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    int screenBottom = screenTop + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (left < screenLeft || right > screenRight) {
        right -= left;
        left = 0;
    }
    if (top < screenTop || bottom > screenBottom) {
        bottom -= top;
        top = 0;
    }
    SetWindowPos(nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CtrovconfDlg::OpenReplySocket()
{
    // The old socket goes before the new one is made, since both use kDiscoveryReplyPort.
    delete m_replySocket;
    m_replySocket = nullptr;
    if (m_adapters.empty() || m_adapterIndex < 0 || m_adapterIndex >= (int)m_adapters.size())
        return;
    uint32_t address = ntohl(::inet_addr(m_adapters[(size_t)m_adapterIndex].IpAddressList.IpAddress.String));
    // The constructor reports failure by throwing a text. The window then runs on without a
    // socket, and TakeReplies skips the draining.
    try {
        m_replySocket = new CDRBSocketUDP(kDiscoveryReplyPort, 1, address, 1);
    } catch (const char*) {
        m_replySocket = nullptr;
        // At start-up it is said once the window is on the screen.
        if (m_startedUp)
            AppMessageBoxOwned(m_hWnd, "Unable to listen on broadcast port", MB_OK | MB_ICONERROR);
        else
            m_socketMessage = "Unable to listen on broadcast port";
        return;
    }
    NotifyRepliesTo(*m_replySocket, m_hWnd, WM_DISCOVERY_REPLIES);
}

// Works before the window exists, but the notification is set up only if there is a window to
// receive it. OnInitDialog opens a socket of its own and deletes one adopted earlier, so a test
// must call this after it.
void CtrovconfDlg::AdoptReplySocket(CDRBSocketUDP* socket)
{
    delete m_replySocket;
    m_replySocket = socket;
    if (m_replySocket && m_hWnd)
        NotifyRepliesTo(*m_replySocket, m_hWnd, WM_DISCOVERY_REPLIES);
}

void CtrovconfDlg::ShowDiscovered(CMachine* machine)
{
    if (!m_takingReplies) {
        m_discoveredList.UpdateRow(machine);
        return;
    }
    // A machine that answers several times in a slice is queued once, so three replies cost one
    // row update.
    if (std::find(m_pendingDiscovered.begin(), m_pendingDiscovered.end(), machine) == m_pendingDiscovered.end())
        m_pendingDiscovered.push_back(machine);
}

// Flushes the pending rows first when called during a slice. That flush also covers the saved list
// and the log, and the slice then goes on queuing into empty lists.
void CtrovconfDlg::KeepDisplaced(CMachine* machine)
{
    // The machine keeps its row: a machine of this slice gets it now.
    if (m_takingReplies)
        ShowPendingRows();
    m_discoveredList.KeepDisplaced(machine);
}

void CtrovconfDlg::ShowSaved(CMachine* machine)
{
    if (!m_takingReplies) {
        m_savedList.BeginReplyChange();
        m_savedList.UpdateRow(machine);
        m_savedList.EndReplyChange();
        return;
    }
    if (std::find(m_pendingSaved.begin(), m_pendingSaved.end(), machine) == m_pendingSaved.end())
        m_pendingSaved.push_back(machine);
}

void CtrovconfDlg::ShowPendingRows()
{
    // The pending lists are swapped into locals before any row is touched. A row update may open a
    // message box, whose loop can bring in new replies; these go into the emptied members and
    // leave the vectors being walked unchanged.
    std::vector<CMachine*> discovered, saved;
    discovered.swap(m_pendingDiscovered);
    saved.swap(m_pendingSaved);
    m_discoveredList.UpdateRows(discovered);
    m_savedList.BeginReplyChange();
    m_savedList.UpdateRows(saved);
    m_savedList.EndReplyChange();
    if (!m_pendingLog.empty()) {
        std::string lines;
        // The collected text already has a line break after each line, hence the 0 where
        // AppendLine passes 1 for a single line.
        lines.swap(m_pendingLog);
        if (m_logPane.m_hWnd)
            m_logPane.AppendLine(lines.c_str(), 0);
    }
}

LRESULT CtrovconfDlg::OnDiscoveryReplies(WPARAM, LPARAM)
{
    // Cleared before the replies are taken, so that TakeReplies can post the next message if some
    // are left.
    m_moreRepliesPosted = false;
    TakeReplies();
    return 0;
}

void CtrovconfDlg::TakeReplies()
{
    if (m_takingReplies)
        return; // a message box of a row update runs its own loop
    if (!m_startedUp)
        return; // the replies wait for the saved machines they may update
    if (m_replySocket)
        DrainReplySocket(*m_replySocket, m_replyQueue);
    // A slice short enough that the window answers between slices; the
    // socket is emptied again between batches, so that it never overflows.
    // A slice's rows are shown together at its end, which costs about as
    // much for many rows as for a few: a slice ends on time, or after a
    // whole network's replies.
    const DWORD kSliceMilliseconds = 40;
    const int kSliceReplies = 512;
    DWORD start = ::GetTickCount();
    int taken = 0;
    m_takingReplies = true;
    // Count and time are checked between batches of up to 16, so 32 full batches reach the limit
    // of 512. The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 milliseconds.
    while (!m_replyQueue.IsEmpty() && taken < kSliceReplies && ::GetTickCount() - start < kSliceMilliseconds) {
        taken += m_replyQueue.Process(m_discovery, 16);
        if (m_replySocket)
            DrainReplySocket(*m_replySocket, m_replyQueue);
    }
    // Cleared before the rows are shown, so that a ShowDiscovered or ShowSaved call from here on
    // updates its row directly instead of joining a queue that is just being emptied.
    m_takingReplies = false;
    ShowPendingRows();
    // The flag keeps a single continuation message in the queue, however often the timer or the
    // socket calls this method meanwhile.
    if (!m_replyQueue.IsEmpty() && !m_moreRepliesPosted) {
        m_moreRepliesPosted = true;
        PostMessage(WM_DISCOVERY_REPLIES);
    }
}

bool CtrovconfDlg::ChooseAdapter(UINT command)
{
    // The highest id that has an adapter behind it. An empty list must not reach size() - 1, which
    // would wrap round to a huge number.
    UINT last = kAdapterCommandBase + 16 * (UINT)(m_adapters.size() ? m_adapters.size() - 1 : 0);
    if (command < kAdapterCommandBase || command > last || m_adapters.empty() || !m_adapterMenu)
        return false;
    // The old item is unchecked while m_adapterIndex still names it, and the new index is set
    // before OpenReplySocket, which reads it.
    m_adapterMenu->CheckMenuItem(kAdapterCommandBase + 16 * m_adapterIndex, MF_BYCOMMAND | MF_UNCHECKED);
    // Reverses the numbering of BuildAdapterMenu: 0x4020 / 16 is 0x402, less 0x400 gives index 2.
    m_adapterIndex = (int)((command & 0xFFFF) / 16) - kAdapterCommandBase / 16;
    OpenReplySocket();
    m_adapterMenu->CheckMenuItem(kAdapterCommandBase + 16 * m_adapterIndex, MF_BYCOMMAND | MF_CHECKED);
    return true;
}

void CtrovconfDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows may use the low four bits of a system command internally, so they are masked off for
    // the comparison. Other commands go on to the default handling with their original value.
    if (ChooseAdapter(nID & 0xFFF0))
        return;
    Default();
}

void CtrovconfDlg::OnTimer(UINT_PTR nIDEvent)
{
    // The socket's own notifications take the replies as they come; the
    // timer still looks, in case one was missed.
    if (nIDEvent == kTimerReceive)
        TakeReplies();
    else if (nIDEvent == kTimerTick)
        m_discoveredList.Tick();
    else if (nIDEvent == kTimerFill) {
        // A false result means that the fill is over, and the rest of start-up follows in the same
        // tick.
        if (!m_savedList.FillSome(kFillSliceMilliseconds)) {
            KillTimer(kTimerFill);
            FinishStartUp();
        }
    }
    Default();
}

// Collects the layout while the child windows still exist. The values for m_config are only stored
// in memory here and reach the disk in OnDestroy.
void CtrovconfDlg::OnClose()
{
    CRect rect;
    GetWindowRect(&rect);
    m_config.SetWindowRect(rect.left, rect.top, rect.right, rect.bottom);
    m_config.SetSplitterPos(m_listSplitter.m_position);
    m_config.SetLogSplitterPos(m_logSplitter.m_position);
    CArray<int, int> widths;
    // One list's widths serve for both, because OnHeaderWidth copies a change made in the active
    // list to the other.
    m_discoveredList.GetColumnWidths(widths);
    m_config.SetColumnWidths(widths.GetSize() ? &widths[0] : nullptr, (int)widths.GetSize());
    m_settings.WriteInt("adapter", m_adapterIndex);
    Default();
}

void CtrovconfDlg::OnPaint()
{
    // A minimized window draws its own icon and ends the paint itself, so it must not go on to
    // Default.
    if (IsIconic()) {
        PAINTSTRUCT paint;
        HDC hdc = ::BeginPaint(m_hWnd, &paint);
        SendMessage(WM_ICONERASEBKGND, (WPARAM)hdc, 0);
        CRect client;
        GetClientRect(&client);
        // Centres the icon, with the odd pixel rounded up: a client area 33 wide and an icon of 32
        // give (33 - 32 + 1) / 2 = 1.
        int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        ::DrawIcon(hdc, x, y, m_hIcon);
        ::EndPaint(m_hWnd, &paint);
        return;
    }
    Default();
}

HCURSOR CtrovconfDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

void CtrovconfDlg::OnSize(UINT, int cx, int cy)
{
    Default();
    // Size messages can arrive before OnCreate has made the splitter. Sizing the outer splitter is
    // enough, as the lists and the log pane lie inside it.
    if (m_logSplitter.m_hWnd)
        m_logSplitter.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The flag is kept in m_logShown too, where OnInitDialog takes the pane's first state from.
void CtrovconfDlg::ShowLogPane(int shown)
{
    m_logShown = shown;
    m_logSplitter.m_secondShown = shown;
    m_logSplitter.Relayout();
}

LRESULT CtrovconfDlg::OnRefreshLocal(WPARAM, LPARAM)
{
    // The list is prepared before the probe goes out, so that replies to it meet rows already
    // marked as pending.
    m_discoveredList.RemoveUnlisted();
    m_discoveredList.MarkPending();
    g_appSeams.broadcast(GetDiscoveryProbe(), false, m_debug ? this : nullptr);
    return 0;
}

LRESULT CtrovconfDlg::OnResyncSaved(WPARAM, LPARAM)
{
    ResyncSavedFromDiscovered();
    return 0;
}

// Takes the keys of the discovered machines as the addresses that have answered, and has the saved
// list mark its machines by them.
void CtrovconfDlg::ResyncSavedFromDiscovered()
{
    CListIpAddresses addresses;
    m_discoveredList.GetMachines().CollectKeys(addresses);
    m_savedList.MarkAnsweredByAddresses(addresses);
}

void CtrovconfDlg::OnPollDetails()
{
    if (m_activeList)
        m_activeList->PollDetails();
}

LRESULT CtrovconfDlg::OnListActivated(WPARAM wParam, LPARAM)
{
    // The pointer is compared and not followed, so a null or unknown value simply leaves no list
    // active.
    CWnd* list = reinterpret_cast<CWnd*>(wParam);
    if (list == &m_savedList)
        m_activeList = &m_savedList;
    else if (list == &m_discoveredList)
        m_activeList = &m_discoveredList;
    else
        m_activeList = nullptr;
    return 0;
}

LRESULT CtrovconfDlg::OnHeaderWidth(WPARAM wParam, LPARAM lParam)
{
    CMachinesListCtrl* list = reinterpret_cast<CMachinesListCtrl*>(wParam);
    const NMHEADERA* notification = reinterpret_cast<const NMHEADERA*>(lParam);
    // A header notification may come without an item, and cxy holds a width only when the mask
    // says so.
    if (!notification || !notification->pitem || !(notification->pitem->mask & HDI_WIDTH))
        return 0;
    // Only the active list passes its widths on. If setting a width makes the other list send a
    // notification in turn, that one stops here and the two do not answer each other endlessly. A
    // width of 0 is not copied, so a column closed in one list stays open in the other.
    if (list == nullptr || list != m_activeList || notification->pitem->cxy <= 0)
        return 0;
    CMachinesListCtrl* other = list == &m_savedList ? &m_discoveredList : &m_savedList;
    if (other->m_hWnd)
        other->SetColumnWidth(notification->iItem, notification->pitem->cxy);
    return 0;
}

// Answers WM_APP + 100 to 105 and 107 with 0 and does nothing else, which keeps them from the
// default handling.
LRESULT CtrovconfDlg::OnIgnoredListMessage(WPARAM, LPARAM)
{
    return 0;
}

BOOL CtrovconfDlg::PreTranslateMessage(MSG* pMsg)
{
    return CZUDPDialog::PreTranslateMessage(pMsg);
}
