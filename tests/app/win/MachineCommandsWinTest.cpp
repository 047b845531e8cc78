// The main window's machine commands under Wine (headless): the context
// menu's enable rules, the commands the window handles itself, and every
// operation end to end against simulated controllers on loopback.  File
// and folder choosers, the shell and the modal dialogs are answered by the
// test's own hooks.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/AppInstall.h"
#include "framework/win/WinApp.h"
#include "framework/win/Dialog.h"
#include "framework/win/ListCtrl.h"
#include "framework/win/Menu.h"
#include "app/FirmwareImage.h"
#include "support/AppContainer.h"
#include "support/GDataSet.h"
#include "support/GXml.h"
#include "tests/app/DrbText.h"
#include "app/MachineCommands.h"
#include "app/MachineColumns.h"
#include "app/MachineListFile.h"
#include "app/SettingsPaths.h"
#include "framework/win/FrameworkSeams.h"
#include "app/win/DlgAddMachines.h"
#include "app/win/DlgConfigureMachine.h"
#include "app/win/DlgSocketTrov.h"
#include "app/win/AppSeams.h"
#include "app/win/trovconfDlg.h"
#include "res/resource.h"
#include "support/DRBSocket.h"
#include "tests/app/win/DialogTestSupport.h"
#include "tests/app/win/MainWindowFixture.h"
#include "tests/app/win/QuietSeams.h"
#include "tests/common/AppContainerFile.h"
#include "tests/common/Loopback.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/SimTcpController.h"
#include "tests/common/SimTcpFixture.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestBytes.h"
#include "tests/common/WaitFor.h"

namespace {

using trovtest::Backslashed;
using trovtest::Click;
using trovtest::DialogStep;
using trovtest::HexRecord;
using trovtest::SimTcpBehaviour;
using trovtest::SimTcpController;

std::vector<std::string> g_commandBoxes, g_broadcasts, g_opened;
std::vector<CFileChoice> g_fileChoices;
std::deque<std::string> g_fileAnswers;   // "" = Cancel
std::string g_folderAnswer;              // "" = Cancel
int g_folderAsked = 0;
using DialogAnswer = std::function<INT_PTR(CDialog&)>;
std::deque<DialogAnswer> g_dialogAnswers;
int g_unexpectedDialogs = 0;

struct RecordedRun {
    int operation;
    std::vector<uint32_t> addresses;
    std::string password, xml;
};
std::vector<RecordedRun> g_runs;

int RecordCommandBox(HWND, const char* text, const char*, UINT)
{
    g_commandBoxes.push_back(text ? text : "");
    return IDOK;
}
void RecordBroadcast(const char* text, bool, CDiscoveryLog*)
{
    g_broadcasts.push_back(text);
}
void RecordOpen(const char* address)
{
    g_opened.push_back(address);
}
bool AnswerFile(CWnd*, const CFileChoice& choice, CString* path)
{
    g_fileChoices.push_back(choice);
    if (g_fileAnswers.empty())
        return false;
    std::string answer = g_fileAnswers.front();
    g_fileAnswers.pop_front();
    *path = answer.c_str();
    return !answer.empty();
}
std::string g_applicationAnswer; // "" = Cancel
std::string g_applicationFolder;
bool AnswerApplication(CWnd*, const char* folder, CString* path)
{
    g_applicationFolder = folder ? folder : "";
    *path = g_applicationAnswer.c_str();
    return !g_applicationAnswer.empty();
}
bool AnswerFolder(CWnd*, CString* folder)
{
    ++g_folderAsked;
    *folder = g_folderAnswer.c_str();
    return !g_folderAnswer.empty();
}
// The progress window: left alone until its run is over, then its rows
// are kept and its button pressed.
CDlgSocketTrov* g_progress = nullptr;
std::vector<std::vector<std::string>> g_progressRows; // per window: "address status"
DWORD g_progressStart = 0;

VOID CALLBACK WatchProgress(HWND, UINT, UINT_PTR, DWORD)
{
    CDlgSocketTrov* dialog = g_progress;
    if (!dialog || !dialog->GetSafeHwnd())
        return;
    bool over = dialog->GetSocket().IsRunOver();
    if (!over && ::GetTickCount() - g_progressStart < 20000)
        return;
    g_progress = nullptr;
    CListCtrl& list = dialog->GetStatusList();
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows.push_back(std::string((const char*)list.GetItemText(row, 0)) + " " +
                       (const char*)list.GetItemText(row, 1));
    g_progressRows.push_back(rows);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

INT_PTR RunProgress(CDlgSocketTrov& dialog)
{
    g_progress = &dialog;
    g_progressStart = ::GetTickCount();
    UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &WatchProgress);
    INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    g_progress = nullptr;
    return result;
}

INT_PTR AnswerDialog(CDialog& dialog)
{
    if (CDlgSocketTrov* progress = dynamic_cast<CDlgSocketTrov*>(&dialog))
        return RunProgress(*progress);
    if (g_dialogAnswers.empty()) {
        ++g_unexpectedDialogs;
        return IDCANCEL;
    }
    DialogAnswer answer = g_dialogAnswers.front();
    g_dialogAnswers.pop_front();
    return answer(dialog);
}
void RecordRun(CWnd*, CMachineList& machines, const COperationRequest& request)
{
    RecordedRun run{request.operation, {}, (const char*)request.password, ""};
    for (POSITION p = machines.GetHeadPosition(); p;)
        run.addresses.push_back(machines.GetNext(p)->m_address.GetValue());
    // The command as the run would make it for its machine.
    if (request.xmlCommand && !machines.IsEmpty())
        run.xml = request.xmlCommand(*machines.GetHead());
    g_runs.push_back(run);
}

// The next modal dialog runs for real with the script.
void Script(std::vector<DialogStep> steps)
{
    g_dialogAnswers.push_back([steps](CDialog& d) { return trovtest::RunDialog(d, steps); });
}
void Cancelled()
{
    g_dialogAnswers.push_back([](CDialog&) { return (INT_PTR)IDCANCEL; });
}
// The address dialog (or text entry) with its admin password typed.
void TypePassword(const char* password, const char* address = nullptr)
{
    std::string pass = password, typed = address ? address : "";
    bool typeAddress = address != nullptr;
    Script({[=](CDialog& d) {
        if (typeAddress)
            ::SetWindowTextA(::GetDlgItem(d, IDC_ENTRY), typed.c_str());
        d.SetDlgItemText(IDC_ADMIN_PASSWORD, pass.c_str());
        Click(d, IDOK);
    }});
}

class MachineCommandsTest : public ::testing::Test, protected trovtest::TestAppFolders {
protected:
    // The program's seams answered by the test, restored when it ends.
    ScopedSeams m_seams;

    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        StartSocketLayer();
        AfxSocketInit();
        EnterAppFolders();
        g_commandBoxes.clear();
        g_broadcasts.clear();
        g_opened.clear();
        g_fileChoices.clear();
        g_fileAnswers.clear();
        g_folderAnswer.clear();
        g_folderAsked = 0;
        g_dialogAnswers.clear();
        g_unexpectedDialogs = 0;
        g_runs.clear();
        g_progressRows.clear();
        m_seams.Replace(g_appSeams.messageBox, RecordCommandBox);
        m_seams.Replace(g_appSeams.broadcast, RecordBroadcast);
        m_seams.Replace(g_appSeams.networkAdapters, trovtest::NoNetworkAdapters);
        m_seams.Replace(g_appSeams.openWithShell, RecordOpen);
        m_seams.Replace(g_appSeams.chooseFile, AnswerFile);
        m_seams.Replace(g_appSeams.chooseFolder, AnswerFolder);
        m_seams.Replace(g_appSeams.chooseApplication, AnswerApplication);
        g_applicationAnswer.clear();
        m_seams.Replace(g_appSeams.runDialog, AnswerDialog);
        m_block = trovtest::RandomLoopbackBlock();
    }

    void TearDown() override
    {
        m_window.reset();
        m_sims.clear();
        EXPECT_EQ(0, g_unexpectedDialogs) << "a dialog opened that the test did not expect";
        EXPECT_TRUE(g_dialogAnswers.empty()) << "a dialog the test expected did not open";
        LeaveAppFolders();
    }

    uint32_t Address(int last) const { return m_block | (uint32_t)last; }
    std::string AddressText(int last) const { return trovtest::AddressText(Address(last)); }
    std::string Mac(int last) const { return "00:0A:0B:0C:0D:0" + std::to_string(last); }

    // Saved machines at .2, .3 and .4 (K420 boards), then the window.
    void Open(int savedCount = 3)
    {
        std::string xml = "<MACHINES>\n";
        for (int last = 2; last < 2 + savedCount; ++last)
            xml += "<MACHINE><HOSTNAME>Line " + std::to_string(last) + "</HOSTNAME><IF>1</IF><IF1><DHCP>Static</DHCP><IP>" +
                   AddressText(last) + "</IP><NETMASK>255.255.255.0</NETMASK><GATEWAY>" + AddressText(1) +
                   "</GATEWAY></IF1><IF2><IP>192.168.7." + std::to_string(last) +
                   "</IP><NETMASK>255.255.255.0</NETMASK></IF2><MAC>" + Mac(last) +
                   "</MAC><VERSION>4v2r11-b3</VERSION><K420/><KEY>" + AddressText(last) + "</KEY></MACHINE>\n";
        xml += "</MACHINES>\n";
        ASSERT_NO_FATAL_FAILURE(trovtest::WriteMachinesFile(m_appData, xml));
        ASSERT_TRUE(trovtest::OpenMainWindow(m_window));
        ASSERT_EQ(savedCount, Saved().GetItemCount());
        g_broadcasts.clear();
    }

    CMachinesListCtrl& Saved() { return m_window->GetSavedList(); }
    CMachinesListCtrl& Discovered() { return m_window->GetDiscoveredList(); }

    int RowOf(CMachinesListCtrl& list, int last)
    {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetRowMachine(row)->m_address.GetValue() == Address(last))
                return row;
        return -1;
    }
    CMachine* MachineAt(CMachinesListCtrl& list, int last) { return list.GetRowMachine(RowOf(list, last)); }

    // Selects exactly the machines (by last number) in the list and makes it
    // the active list.
    void Select(CMachinesListCtrl& list, std::vector<int> lasts)
    {
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int last : lasts) {
            int row = RowOf(list, last);
            ASSERT_GE(row, 0) << last;
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        }
        m_window->SetActiveList(&list);
    }

    // A machine in the discovered list that answered the broadcast.
    CMachine* AddDiscovered(int last)
    {
        CMachine* machine = new CMachine(CIpAddress(Address(last)), 0);
        machine->m_mac = Mac(last).c_str();
        machine->m_ifNumber = 1;
        machine->m_local = 1;
        machine->m_state = kMachineAnswered;
        Discovered().GetMachines().SetMachine(machine->m_address, machine);
        Discovered().UpdateRow(machine);
        return machine;
    }

    void Command(UINT id) { m_window->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    SimTcpController& Controller(int last, const char* board = "K420")
    {
        SimTcpBehaviour b = trovtest::LineBehaviour(Address(last), last, board);
        b.identity.hostName = "Polled " + std::to_string(last);
        return trovtest::StartSimTcp(m_sims, Address(last), b);
    }

    trovtest::TempDir m_files;
    std::unique_ptr<CtrovconfDlg> m_window;
    uint32_t m_block = 0;
    std::vector<std::unique_ptr<SimTcpController>> m_sims;
};

// ---------------------------------------------------------------------------
// The menu

TEST_F(MachineCommandsTest, MenuItemsFollowTheActiveListsSelection)
{
    Open();
    AddDiscovered(7);
    AddDiscovered(8);
    MachineAt(Saved(), 4)->m_boardType = kBoardRpi;

    enum { kSaved, kDiscovered, kNone };
    const UINT ids[] = {ID_POLL_DETAILS, ID_SELECT_ALL,      ID_VIEW_FILTERS,   ID_INSTALL_APP,
                        ID_GET_BACKUP,   ID_GET_EVENT_LOG,   ID_UPDATE_FIRMWARE, ID_UPDATE_IO_FIRMWARE,
                        ID_START_WEB_INTERFACE, ID_CONFIGURE, ID_STROBE_IDENT,   ID_RESTART,
                        ID_COPY_SYSTEM_ID, ID_REFRESH_LOCAL, ID_ADD_MACHINES,    ID_REMOVE_MACHINES,
                        ID_IMPORT_MACHINES, ID_EXPORT_MACHINES, ID_VIEW_LOG,     ID_VIEW_DEBUG};
    struct Case {
        const char* name;
        int list;
        std::vector<int> selected;
        const char* enabled; // one letter per id above: 1 enabled, 0 grayed
    } cases[] = {
        //                                         poll sel filt inst back log fw io web conf strobe rst copy f5 add rem imp exp logw dbg
        {"saved, nothing selected", kSaved, {}, "01100000000001101011"},
        {"saved, one K420", kSaved, {2}, "11100011111011111111"},
        {"saved, two K420", kSaved, {2, 3}, "11100011000001111111"},
        {"saved, one RPI", kSaved, {4}, "11111110111111111111"},
        // f: as the first selected machine (lowest row) is RPI or not.
        {"saved, RPI and K420 mixed", kSaved, {2, 4}, "111fff00000f01111111"},
        {"discovered, one (no board)", kDiscovered, {7}, "11011111111111100011"},
        {"discovered, two", kDiscovered, {7, 8}, "11011111001101100011"},
        {"no list", kNone, {}, "00000000000001100011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.list == kNone) {
            Saved().SetItemState(-1, 0, LVIS_SELECTED);
            m_window->SetActiveList(nullptr);
        } else {
            Select(c.list == kSaved ? Saved() : Discovered(), c.selected);
        }
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_MACHINE_MENU));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_TRUE(popup);
        m_window->PrepareContextMenu(popup);
        std::string states, expected = c.enabled;
        for (UINT id : ids)
            states += (popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) ? '0' : '1';
        CMachinesListCtrl* active = m_window->GetActiveList();
        char first = active && active->FirstSelectedIsNoneOrRpi() ? '1' : '0';
        for (char& e : expected)
            if (e == 'f')
                e = first;
        EXPECT_EQ(expected, states);
    }
}

VOID CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    ::EndMenu();
}

TEST_F(MachineCommandsTest, TheListUnderTheMenuPointBecomesTheActiveList)
{
    Open();
    AddDiscovered(7);
    m_window->ShowWindow(SW_SHOWNA);
    trovtest::PumpPending();
    // A right click with the mouse at a point of the window: the list (or
    // the splitter) passes WM_CONTEXTMENU up to the main window, whose menu
    // a timer closes again.
    auto rightClick = [&](CWnd& target, POINT screen) {
        ::SetCursorPos(screen.x, screen.y);
        POINT local = screen;
        target.ScreenToClient(&local);
        ::SetTimer(nullptr, 0, 50, &CloseMenu);
        // Another list active before: the click decides.
        CMachinesListCtrl* before = &Discovered() == &target ? &Saved() : &Discovered();
        m_window->SetActiveList(before);
        ::PostMessageA(target.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(local.x, local.y));
        ::PostMessageA(target.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(local.x, local.y));
        EXPECT_TRUE(trovtest::PumpUntil([&] { return m_window->GetActiveList() != before; }));
    };
    for (CMachinesListCtrl* list : {&Discovered(), &Saved()}) {
        CRect rect;
        list->GetWindowRect(&rect);
        CPoint centre = rect.CenterPoint();
        if (::WindowFromPoint(centre) != list->m_hWnd)
            GTEST_SKIP() << "no window under the point on this display";
        rightClick(*list, centre);
        EXPECT_EQ(list, m_window->GetActiveList());
    }
    // On the bar between the lists: no active list and no menu.
    CGSplitter& splitter = m_window->GetListSplitter();
    POINT bar = {20, splitter.m_position + 3};
    splitter.ClientToScreen(&bar);
    if (::WindowFromPoint(bar) != splitter.m_hWnd)
        GTEST_SKIP() << "no window under the point on this display";
    rightClick(splitter, bar);
    EXPECT_EQ(nullptr, m_window->GetActiveList());
}

// The items of the menu on the screen, read from inside its own loop once it
// is up ('1' enabled, '0' grayed, one per id), then the menu is closed.
std::vector<UINT> g_shownMenuIds;
std::string g_shownMenuStates;

VOID CALLBACK ReadShownMenuAndClose(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND popup = ::FindWindowA("#32768", nullptr);
    HMENU menu = popup ? (HMENU)::SendMessageA(popup, MN_GETHMENU, 0, 0) : nullptr;
    if (!menu)
        return; // not up yet
    ::KillTimer(nullptr, timer);
    g_shownMenuStates.clear();
    for (UINT id : g_shownMenuIds)
        g_shownMenuStates += (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) ? '0' : '1';
    ::EndMenu();
}

TEST_F(MachineCommandsTest, TheMenuOnTheScreenAfterARightClickFollowsTheSelectionTheClickLeft)
{
    // The right click itself sets the selection (a row not selected before
    // becomes the one selected; below the rows nothing stays selected); the
    // menu on the screen follows it.
    Open();
    AddDiscovered(7);
    AddDiscovered(8);
    m_window->ShowWindow(SW_SHOWNA);
    trovtest::PumpPending();
    g_shownMenuIds = {ID_POLL_DETAILS,    ID_SELECT_ALL,     ID_VIEW_FILTERS,    ID_INSTALL_APP,  ID_GET_BACKUP,
                      ID_GET_EVENT_LOG,   ID_UPDATE_FIRMWARE, ID_UPDATE_IO_FIRMWARE, ID_START_WEB_INTERFACE,
                      ID_CONFIGURE,       ID_STROBE_IDENT,   ID_RESTART,         ID_COPY_SYSTEM_ID,
                      ID_REFRESH_LOCAL,   ID_ADD_MACHINES,   ID_REMOVE_MACHINES, ID_IMPORT_MACHINES,
                      ID_EXPORT_MACHINES, ID_VIEW_LOG,       ID_VIEW_DEBUG};
    struct Case {
        const char* name;
        bool saved;
        int row; // the row clicked, or -1: below the rows
        const char* enabled;
    } cases[] = {
        //                                   poll sel filt inst back log fw io web conf strobe rst copy f5 add rem imp exp logw dbg
        {"a saved K420 machine's row", true, 1, "11100011111011111111"},
        {"below the discovered rows", false, -1, "01000000000001100011"},
        {"a discovered machine's row", false, 0, "11011111111111100011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMachinesListCtrl& list = c.saved ? Saved() : Discovered();
        // Before: every row selected for a click below the rows, none for
        // a click on a row.
        list.SetItemState(-1, c.row >= 0 ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        CRect client;
        list.GetClientRect(&client);
        POINT at = {client.Width() / 2, client.bottom - 5};
        if (c.row >= 0) {
            CRect row;
            list.GetItemRect(c.row, &row, LVIR_LABEL);
            at = row.CenterPoint();
        }
        POINT screen = at;
        list.ClientToScreen(&screen);
        if (::WindowFromPoint(screen) != list.m_hWnd)
            GTEST_SKIP() << "no window under the point on this display";
        ::SetCursorPos(screen.x, screen.y);
        g_shownMenuStates.clear();
        const UINT_PTR reader = ::SetTimer(nullptr, 0, 30, &ReadShownMenuAndClose);
        ::PostMessageA(list.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        ::PostMessageA(list.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        EXPECT_TRUE(trovtest::PumpUntil([] { return !g_shownMenuStates.empty(); }));
        // A menu that never came leaves no reader behind to close a later
        // test's menus.
        ::KillTimer(nullptr, reader);
        EXPECT_EQ(&list, m_window->GetActiveList());
        EXPECT_EQ(c.row >= 0 ? 1u : 0u, list.GetSelectedCount());
        EXPECT_EQ(std::string(c.enabled), g_shownMenuStates);
    }
}

TEST_F(MachineCommandsTest, ACommandChosenInTheMenuWithTheKeysActsOnTheListUnderIt)
{
    // Right click on the saved list, then Down, Down and Enter: "Select All".
    Open();
    m_window->ShowWindow(SW_SHOWNA);
    trovtest::PumpPending();
    CRect rect;
    Saved().GetWindowRect(&rect);
    CPoint point(rect.CenterPoint().x, rect.top + 30);
    if (::WindowFromPoint(point) != Saved().m_hWnd)
        GTEST_SKIP() << "no window under the point on this display";
    ::SetCursorPos(point.x, point.y);
    Saved().ScreenToClient(&point);
    ::PostMessageA(Saved().m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    ::PostMessageA(Saved().m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    // The menu's own loop takes the keys once it is up.
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN})
        trovtest::PostKeyPress(m_window->m_hWnd, key);
    EXPECT_TRUE(trovtest::PumpUntil([&] { return Saved().GetSelectedCount() == 3; }));
    EXPECT_EQ(&Saved(), m_window->GetActiveList());
}

TEST_F(MachineCommandsTest, ViewSwitchesAreCheckedWhileOn)
{
    Open();
    Select(Saved(), {});
    auto checked = [&](UINT id) {
        CMenu menu;
        menu.LoadMenu(IDR_MACHINE_MENU);
        m_window->PrepareContextMenu(menu.GetSubMenu(0));
        return (menu.GetSubMenu(0)->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    for (UINT id : {ID_VIEW_FILTERS, ID_VIEW_LOG, ID_VIEW_DEBUG}) {
        SCOPED_TRACE(id);
        bool before = checked(id);
        Command(id);
        EXPECT_NE(before, checked(id));
        Command(id);
        EXPECT_EQ(before, checked(id));
    }
    Command(ID_VIEW_DEBUG);
    EXPECT_EQ(1, m_window->GetDebug());
    Command(ID_VIEW_FILTERS);
    EXPECT_TRUE(Saved().IsFilterBarShown());
    EXPECT_EQ(3, Saved().GetItemCount());
}

// ---------------------------------------------------------------------------
// Commands of the window

TEST_F(MachineCommandsTest, SelectAllWebInterfaceAndSystemId)
{
    Open();
    Select(Saved(), {});
    Command(ID_SELECT_ALL);
    EXPECT_EQ(3u, Saved().GetSelectedCount());

    // Two selected: neither the web interface nor the System ID.
    Command(ID_START_WEB_INTERFACE);
    Command(ID_COPY_SYSTEM_ID);
    EXPECT_TRUE(g_opened.empty());

    Select(Saved(), {3});
    Command(ID_START_WEB_INTERFACE);
    ASSERT_EQ(1u, g_opened.size());
    EXPECT_EQ("http://" + AddressText(3) + "/", g_opened[0]);

    // A System ID longer than the 64 bytes the clipboard block once had is
    // copied whole.
    const std::string longId(100, 'A');
    MachineAt(Saved(), 3)->m_mac = longId.c_str();
    for (const std::string& id : {Mac(2), longId}) {
        MachineAt(Saved(), 3)->m_mac = id.c_str();
        Command(ID_COPY_SYSTEM_ID);
        ASSERT_TRUE(::OpenClipboard(nullptr));
        HANDLE data = ::GetClipboardData(CF_TEXT);
        ASSERT_TRUE(data);
        std::string text = static_cast<const char*>(::GlobalLock(data));
        ::GlobalUnlock(data);
        ::CloseClipboard();
        EXPECT_EQ(id + "\r\n", text);
    }
    EXPECT_TRUE(g_commandBoxes.empty());

    // A clipboard held by another window: the framework's message box says
    // so, captioned with the application's name.
    std::vector<std::string> captions;
    ScopedSeam box(g_frameworkSeams.messageBox, [&](HWND, const char* text, const char* caption, UINT) {
        captions.push_back(std::string(text ? text : "") + "|" + (caption ? caption : "(none)"));
        return IDOK;
    });
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(::OpenClipboard(holder.m_hWnd));
    Command(ID_COPY_SYSTEM_ID);
    ::CloseClipboard();
    holder.DestroyWindow();
    ASSERT_EQ(1u, captions.size());
    EXPECT_EQ(std::string("Cannot open the Clipboard|") + AfxGetAppName(), captions[0]);
    EXPECT_TRUE(g_commandBoxes.empty());
}

TEST_F(MachineCommandsTest, ExportWritesTheSelectedRowsUnderTheirShownAddresses)
{
    Open(3);
    std::string path = Backslashed(m_files.File("three.tvl"));
    Select(Saved(), {2, 3, 4});
    g_fileAnswers = {path};
    Command(ID_EXPORT_MACHINES);
    ASSERT_EQ(1u, g_fileChoices.size());
    EXPECT_EQ(".tvl", std::string(g_fileChoices[0].defaultExtension));
    EXPECT_EQ("Trovlist Files (*.tvl)|*.tvl||", std::string(g_fileChoices[0].filter));
    EXPECT_FALSE(g_fileChoices[0].open);
    ASSERT_EQ(std::vector<std::string>{"Export Complete"}, g_commandBoxes);
    CMachineMap read;
    CString error;
    ASSERT_EQ(kXmlOk, CMachineListFile::ReadFile(path.c_str(), read, &error, nullptr)) << (const char*)error;
    EXPECT_EQ(3, read.GetCount());
    for (int last : {2, 3, 4})
        EXPECT_TRUE(read.Find(CIpAddress(Address(last)))) << last;

    // A file that cannot be written.
    g_commandBoxes.clear();
    g_fileAnswers = {Backslashed(m_files.Path()) + "\\no such folder\\x.tvl"};
    Command(ID_EXPORT_MACHINES);
    EXPECT_EQ(std::vector<std::string>{"Error. Can't write to that file"}, g_commandBoxes);
    // Over the discovered list nothing happens.
    m_window->SetActiveList(&Discovered());
    Command(ID_EXPORT_MACHINES);
    EXPECT_EQ(2u, g_fileChoices.size());
}

TEST_F(MachineCommandsTest, RemoveDeletesTheSelectedSavedMachinesAndRewritesTheList)
{
    Open(3);
    Select(Saved(), {2, 4});
    Command(ID_REMOVE_MACHINES);
    ASSERT_EQ(1, Saved().GetItemCount());
    EXPECT_EQ(Address(3), Saved().GetRowMachine(0)->m_address.GetValue());
    CMachineMap read;
    CString error;
    ASSERT_EQ(kXmlOk, CMachineListFile::ReadFile(trovtest::MachinesFile(m_appData).c_str(), read,
                                                 &error, nullptr));
    EXPECT_EQ(1, read.GetCount());
    EXPECT_TRUE(read.Find(CIpAddress(Address(3))));
}

TEST_F(MachineCommandsTest, AddMakesTheReturnedAddressesTheSavedMachines)
{
    Open(3);
    std::vector<uint32_t> offered;
    g_dialogAnswers.push_back([&](CDialog& d) {
        CDlgAddMachines& add = static_cast<CDlgAddMachines&>(d);
        for (POSITION p = add.m_addresses.GetHeadPosition(); p;)
            offered.push_back(add.m_addresses.GetNext(p).GetValue());
        // .3 goes, .9 comes.
        add.m_addresses.RemoveAt(add.m_addresses.Find(CIpAddress(Address(3))));
        add.m_addresses.AddTail(CIpAddress(Address(9)));
        return (INT_PTR)IDOK;
    });
    Command(ID_ADD_MACHINES);
    EXPECT_EQ(3u, offered.size());
    std::vector<int> rows;
    for (int last : {2, 3, 4, 9})
        rows.push_back(RowOf(Saved(), last));
    EXPECT_GE(rows[0], 0);
    EXPECT_EQ(-1, rows[1]);
    EXPECT_GE(rows[2], 0);
    EXPECT_GE(rows[3], 0);
    EXPECT_EQ(3, Saved().GetItemCount());
    EXPECT_EQ(1u, g_broadcasts.size()); // the probe, without a log
}

TEST_F(MachineCommandsTest, AddOverAListThatCannotBeWrittenSaysSoOnce)
{
    // The command saves the list several times; over a file another
    // program holds, that is one failure to the user: one line, one box.
    Open(3);
    std::string file = trovtest::MachinesFile(m_appData);
    HANDLE held = ::CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    g_dialogAnswers.push_back([&](CDialog& d) {
        static_cast<CDlgAddMachines&>(d).m_addresses.AddTail(CIpAddress(Address(9)));
        return (INT_PTR)IDOK;
    });
    Command(ID_ADD_MACHINES);
    trovtest::PumpPending();
    ::CloseHandle(held);
    std::string log = (const char*)m_window->GetLogPane().GetTextUtf8();
    const std::string kFailed = "The machine list could not be saved";
    size_t first = log.find(kFailed);
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_EQ(std::string::npos, log.find(kFailed, first + 1)) << log;
    ASSERT_EQ(1u, g_commandBoxes.size());
    EXPECT_EQ(0u, g_commandBoxes[0].find(kFailed)) << g_commandBoxes[0];
    // The machine stays, and the next save writes it.
    EXPECT_GE(RowOf(Saved(), 9), 0);
    EXPECT_TRUE(Saved().Save());
    EXPECT_NE(std::string::npos, trovtest::TempDir::Read(file).find("<KEY>" + AddressText(9) + "</KEY>"));
}

TEST_F(MachineCommandsTest, ACommandBeforeStartUpIsOverActsOnTheWholeSavedList)
{
    // A long saved list is still being read or filled when a command that
    // saves it arrives without the menu (sent by another program).  The
    // command completes start-up first: its dialog offers every saved
    // machine, and what it saves holds them all.  Commands that act on a
    // selected row come once the first rows are there.
    const int kCount = 2000;
    std::string xml = "<MACHINES>\n";
    for (int i = 0; i < kCount; ++i)
        xml += "<MACHINE><HOSTNAME>m" + std::to_string(i) + "</HOSTNAME><KEY>127.64." + std::to_string(i / 250) +
               "." + std::to_string(i % 250 + 1) + "</KEY></MACHINE>\n";
    xml += "</MACHINES>\n";
    std::string tvl =
        m_files.Write("more.tvl", "<MACHINES><MACHINE><HOSTNAME>imported</HOSTNAME><KEY>127.65.0.1</KEY></MACHINE>"
                                  "</MACHINES>");
    m_seams.Replace(g_appSeams.runOperation, RecordRun);
    struct Case {
        const char* what;
        UINT command;
        bool selectFirstRow;
        int machines;      // saved afterwards
        const char* text;  // in machines.xml afterwards (none: the first row's machine is gone)
    } cases[] = {
        {"Add", ID_ADD_MACHINES, false, kCount + 1, "<KEY>127.65.0.9</KEY>"},
        {"Import", ID_IMPORT_MACHINES, false, kCount + 1, "<HOSTNAME>imported</HOSTNAME>"},
        {"Remove", ID_REMOVE_MACHINES, true, kCount - 1, nullptr},
        {"Configure", ID_CONFIGURE, true, kCount, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(trovtest::WriteMachinesFile(m_appData, xml));
        m_window.reset(new CtrovconfDlg);
        ASSERT_TRUE(m_window->Create(IDD_TROVCONF_DIALOG));
        if (c.selectFirstRow) {
            Saved().LoadSavedMachines();
            ASSERT_TRUE(Saved().FillSome(0));
            Saved().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        }
        std::string firstKey = c.selectFirstRow
                                   ? "<KEY>" + trovtest::AddressText(Saved().GetRowMachine(0)->m_address.GetValue()) + "</KEY>"
                                   : "";
        m_window->SetActiveList(&Saved());
        // The user takes a while over a dialog: start-up, had it not ended,
        // would go on beneath it.
        auto userTime = [this] { trovtest::PumpUntil([&] { return m_window->IsStartUpOver(); }, 20000); };
        int offered = -1;
        if (c.command == ID_ADD_MACHINES) {
            g_dialogAnswers.push_back([&](CDialog& d) {
                userTime();
                CDlgAddMachines& add = static_cast<CDlgAddMachines&>(d);
                offered = (int)add.m_addresses.GetCount();
                add.m_addresses.AddTail(CIpAddress(0x7F410009));
                return (INT_PTR)IDOK;
            });
        } else if (c.command == ID_IMPORT_MACHINES) {
            g_fileAnswers = {tvl};
        } else if (c.command == ID_CONFIGURE) {
            g_dialogAnswers.push_back([&](CDialog& d) {
                userTime();
                static_cast<CDlgConfigureMachine&>(d).m_comment = "edited";
                return (INT_PTR)IDOK;
            });
        }
        m_window->PostMessage(WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
        ASSERT_TRUE(trovtest::PumpUntil([&] { return m_window->IsStartUpOver(); }, 20000));
        trovtest::PumpPending();
        if (c.command == ID_ADD_MACHINES) {
            EXPECT_EQ(kCount, offered);
        }
        CMachineMap read;
        CString error;
        std::string file = trovtest::MachinesFile(m_appData);
        ASSERT_EQ(kXmlOk, CMachineListFile::ReadFile(file.c_str(), read, &error, nullptr));
        EXPECT_EQ(c.machines, (int)read.GetCount());
        read.DeleteAll();
        if (c.text) {
            EXPECT_NE(std::string::npos, trovtest::TempDir::Read(file).find(c.text));
        } else {
            EXPECT_EQ(std::string::npos, trovtest::TempDir::Read(file).find(firstKey));
        }
        if (c.command == ID_CONFIGURE) {
            ASSERT_EQ(1u, g_runs.size());
            EXPECT_NE(std::string::npos, g_runs[0].xml.find("<COMMENT>edited</COMMENT>")) << g_runs[0].xml;
        }
        EXPECT_EQ(c.machines, Saved().GetItemCount());
        m_window->DestroyWindow();
        m_window.reset();
    }
}

// ---------------------------------------------------------------------------
// Commands over a plant's saved list

// The main window with a watch on how long it leaves a posted message
// waiting: another thread posts one at a time, a few milliseconds apart,
// and the window procedure notes how long each waited.
class WatchedMainWindow : public CtrovconfDlg {
public:
    static const UINT kPing = WM_APP + 777;

    ~WatchedMainWindow() override { StopWatching(); }

    void StartWatching()
    {
        m_watching = true;
        HWND window = m_hWnd;
        m_pinger = std::thread([this, window] {
            while (m_watching) {
                if (!m_waiting) {
                    m_waiting = true;
                    m_postedAt = ::GetTickCount();
                    ::PostMessageA(window, kPing, 0, 0);
                }
                ::Sleep(2);
            }
        });
    }
    // The longest a posted message waited while watched (one still waiting
    // counts as long as it has waited).
    DWORD StopWatching()
    {
        if (m_pinger.joinable()) {
            m_watching = false;
            m_pinger.join();
        }
        if (m_waiting)
            m_longest = std::max<DWORD>(m_longest, ::GetTickCount() - m_postedAt);
        return m_longest;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kPing) {
            m_longest = std::max<DWORD>(m_longest, ::GetTickCount() - m_postedAt);
            m_waiting = false;
            return 0;
        }
        return CtrovconfDlg::WindowProc(message, wParam, lParam);
    }

private:
    std::thread m_pinger;
    std::atomic<bool> m_watching{false}, m_waiting{false};
    std::atomic<DWORD> m_postedAt{0};
    DWORD m_longest = 0;
};

// Commands over a plant's saved list of thousands of machines.  Its tests
// run as a ctest entry of their own, without Wine's heap warnings, which
// slow a plant's start-up and dialogs past the tests' bound
// (tests/CMakeLists.txt): only this fixture writes a plant's list, so a test
// over one is a test of this suite.
class PlantListCommandsTest : public MachineCommandsTest {
protected:
    // A plant's saved list: 10.0.0.1 upwards, 250 machines to each third
    // number.
    static std::string PlantMachinesXml(int count)
    {
        std::string xml = "<MACHINES>\n";
        for (int i = 0; i < count; ++i)
            xml += "<MACHINE><HOSTNAME>m" + std::to_string(i) + "</HOSTNAME><KEY>10.0." + std::to_string(i / 250) +
                   "." + std::to_string(i % 250 + 1) + "</KEY></MACHINE>\n";
        return xml + "</MACHINES>\n";
    }
    static bool IsPlantAddress(uint32_t address) { return (address >> 16) == 0x0A00; }

    // The window over a plant's saved list of count machines, on the
    // screen, watched, its start-up over and its saved list the active one.
    void OpenWatched(int count)
    {
        ASSERT_NO_FATAL_FAILURE(trovtest::WriteMachinesFile(m_appData, PlantMachinesXml(count)));
        m_window.reset(new WatchedMainWindow);
        ASSERT_TRUE(m_window->Create(IDD_TROVCONF_DIALOG));
        m_window->SetWindowPos(nullptr, 10, 10, 900, 500, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ASSERT_TRUE(trovtest::PumpUntil([&] { return m_window->IsStartUpOver(); }));
        m_window->SetActiveList(&Saved());
        g_broadcasts.clear();
    }
    WatchedMainWindow& Watched() { return static_cast<WatchedMainWindow&>(*m_window); }

    // A row of the saved list as it was: its machine and that machine's
    // address (read while the machine still existed).
    struct ShownRow {
        const CMachine* machine;
        uint32_t address;
    };
    std::vector<ShownRow> SavedRows()
    {
        std::vector<ShownRow> rows;
        for (int row = 0; row < Saved().GetItemCount(); ++row) {
            const CMachine* machine = Saved().GetRowMachine(row);
            rows.push_back({machine, machine ? machine->m_address.GetValue() : 0});
        }
        return rows;
    }

    // Another copy of the program on the same list removes one in every
    // so many of the plant's machines from its file (or all but one in so
    // many) and saves: the addresses it removed.
    void RemoveInAnotherCopy(int oneIn, std::set<uint32_t>& removed, bool allButOne = false)
    {
        CMachineListFile other(trovtest::MachinesFile(m_appData).c_str());
        CMachineMap map;
        CString said;
        ASSERT_EQ(CMachineListFile::kLoaded, other.Load(map, &said));
        std::vector<CMachine*> leaving;
        int index = 0;
        for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p))
            if (IsPlantAddress(p->key.GetValue()) && (index++ % oneIn == oneIn / 2) != allButOne)
                leaving.push_back(p->value);
        for (CMachine* machine : leaving) {
            removed.insert(machine->m_address.GetValue());
            map.Detach(machine);
            delete machine;
        }
        CString error;
        ASSERT_TRUE(other.Save(map, &error)) << (const char*)error;
        map.DeleteAll();
    }

    // The user goes to a row of the saved list with the keys: Home or End,
    // whichever end is nearer, then the arrows.  The row alone is selected,
    // and has the focus.
    void KeyToSavedRow(int row)
    {
        CMachinesListCtrl& saved = Saved();
        const int last = saved.GetItemCount() - 1;
        const bool fromEnd = row > last / 2;
        trovtest::PostKeyPress(saved.m_hWnd, fromEnd ? VK_END : VK_HOME);
        for (int step = fromEnd ? last - row : row; step > 0; --step)
            trovtest::PostKeyPress(saved.m_hWnd, fromEnd ? VK_UP : VK_DOWN);
        const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
        ASSERT_TRUE(trovtest::PumpUntil(
            [&] { return saved.GetSelectedCount() == 1 && saved.GetItemState(row, both) == both; }));
    }

    // The user clicks a column's header in the saved list: the rows sort by
    // that column.
    void ClickSavedHeader(int column)
    {
        CRect item;
        ASSERT_TRUE(Saved().GetHeader().GetItemRect(column, &item));
        trovtest::PostClickAt(Saved().GetHeader().m_hWnd, item.CenterPoint());
        ASSERT_TRUE(trovtest::PumpUntil([&] { return Saved().GetSortColumn() == column; }));
    }

    // The saved list's focus is on the row of the machine given (nowhere
    // for none), and its selected rows are those of the machines given.
    void ExpectFocusAndSelection(const CMachine* focused, const std::vector<const CMachine*>& selected)
    {
        CMachinesListCtrl& saved = Saved();
        EXPECT_EQ(saved.FindRow(focused), saved.GetNextItem(-1, LVNI_FOCUSED)) << "the focused row";
        std::vector<int> expected, shown;
        for (const CMachine* machine : selected)
            expected.push_back(saved.FindRow(machine));
        std::sort(expected.begin(), expected.end());
        for (int row = saved.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = saved.GetNextItem(row, LVNI_SELECTED))
            shown.push_back(row);
        EXPECT_EQ(expected, shown) << "the selected rows";
    }

    void ExpectTheWindowAnswered()
    {
        DWORD longest = Watched().StopWatching();
        EXPECT_LT(longest, (DWORD)trovtest::kEventBoundMs) << "the window left a posted message waiting " << longest
                                                            << " ms";
    }

    // After a save that merged the other copy's removals: the saved list
    // shows the machines expected, in that order, each row in its machine's
    // colour; its map and machines.xml hold those machines as the list
    // knows them and none of the addresses gone; and the log says how many
    // the other copy removed.
    void ExpectSavedListAndFile(const std::vector<const CMachine*>& expected, const std::set<uint32_t>& gone,
                                size_t otherRemoved)
    {
        CMachinesListCtrl& saved = Saved();
        ASSERT_EQ((int)expected.size(), saved.GetItemCount());
        int misplaced = 0, miscoloured = 0;
        for (int row = 0; row < saved.GetItemCount(); ++row) {
            const CMachine* machine = saved.GetRowMachine(row);
            misplaced += machine != expected[(size_t)row];
            if (machine)
                miscoloured += saved.GetRowColour(row) != (COLORREF)MachineRowColour(*machine, false);
        }
        EXPECT_EQ(0, misplaced);
        EXPECT_EQ(0, miscoloured);
        const CMachineMap& map = saved.GetMachines();
        int left = 0;
        for (uint32_t address : gone)
            left += map.Find(CIpAddress(address)) != nullptr;
        EXPECT_EQ(0, left);
        EXPECT_EQ((int)expected.size(), (int)map.GetCount());
        CMachineMap read;
        CString error;
        ASSERT_EQ(kXmlOk, CMachineListFile::ReadFile(trovtest::MachinesFile(m_appData).c_str(), read, &error, nullptr));
        EXPECT_EQ((int)expected.size(), (int)read.GetCount());
        int inFile = 0, unlike = 0;
        for (uint32_t address : gone)
            inFile += read.Find(CIpAddress(address)) != nullptr;
        for (const CMachine* machine : expected) {
            CIpAddress key;
            const CMachine* written = map.FindKeyOf(machine, &key) ? read.Find(key) : nullptr;
            unlike += !written || written->XmlFingerprint(key) != machine->XmlFingerprint(key);
        }
        EXPECT_EQ(0, inFile);
        EXPECT_EQ(0, unlike);
        read.DeleteAll();
        std::string log = (const char*)m_window->GetLogPane().GetTextUtf8();
        EXPECT_NE(std::string::npos, log.find(std::to_string(otherRemoved) + " machine(s) removed")) << log;
    }
};

TEST_F(PlantListCommandsTest, AnAddressTypedIntoAddOverAPlantsSavedListJoinsTheListAndTheFile)
{
    // A plant's 20,000 saved machines.  The user opens Add, types one
    // address, presses "->" and OK: the dialog runs for real, on the
    // screen, and takes the keys and clicks from its own message loop.
    const int kCount = 20000;
    const char* const kTyped = "10.250.0.1";
    ASSERT_NO_FATAL_FAILURE(trovtest::WriteMachinesFile(m_appData, PlantMachinesXml(kCount)));
    ASSERT_TRUE(trovtest::OpenMainWindow(m_window));
    ASSERT_EQ(kCount, Saved().GetItemCount());
    m_window->ShowWindow(SW_SHOWNA);
    m_window->SetActiveList(&Saved());
    g_broadcasts.clear();

    bool dialogShown = false, typedShown = false, done = false;
    int entriesBefore = -1, entriesAfter = -1;
    // From the typing to the next step of the script, which runs once the
    // dialog's loop has taken all of it: the window does not answer
    // meanwhile.  A moment is expected; the bound is far from it.
    DWORD typedAt = 0, addingTook = 0;
    Script({[](CDialog&) {}, // the dialog shows once its loop has nothing to do
            [&](CDialog& d) {
                dialogShown = d.IsWindowVisible() != FALSE;
                entriesBefore = (int)d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_GETCOUNT);
                typedAt = ::GetTickCount();
                trovtest::PostAddressTyping(::GetDlgItem(d, IDC_SINGLE_ADDRESS), kTyped);
                trovtest::PostClick(::GetDlgItem(d, IDC_ADD_SINGLE));
            },
            [&](CDialog& d) {
                addingTook = ::GetTickCount() - typedAt;
                entriesAfter = (int)d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_GETCOUNT);
                typedShown = d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_FINDSTRINGEXACT, (WPARAM)-1,
                                                  (LPARAM)kTyped) >= 0;
                trovtest::PostClick(::GetDlgItem(d, IDOK));
                done = true;
            }});
    // "Manage Machine List > Add": the menu's choice comes as a posted
    // command.  The command, dialog and all, is over within the one
    // dispatch of that message.
    m_window->PostMessage(WM_COMMAND, MAKEWPARAM(ID_ADD_MACHINES, 0), 0);
    ASSERT_TRUE(trovtest::PumpUntil([&] { return done && g_dialogAnswers.empty(); }, 20000));
    trovtest::PumpPending();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(kCount, entriesBefore);
    EXPECT_EQ(kCount + 1, entriesAfter);
    EXPECT_TRUE(typedShown);
    EXPECT_LT(addingTook, (DWORD)trovtest::kEventBoundMs) << "typing the address and \"->\" took " << addingTook
                                                          << " ms";

    CIpAddress typed;
    ASSERT_TRUE(typed.Parse(kTyped));
    CMachine* added = Saved().GetMachines().Find(typed);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(1, added->m_inList);
    EXPECT_GE(Saved().FindRow(added), 0);
    EXPECT_EQ(kCount + 1, Saved().GetItemCount());
    CMachineMap read;
    CString error;
    ASSERT_EQ(kXmlOk, CMachineListFile::ReadFile(trovtest::MachinesFile(m_appData).c_str(), read, &error, nullptr));
    EXPECT_EQ(kCount + 1, (int)read.GetCount());
    EXPECT_NE(nullptr, read.Find(typed));
    EXPECT_NE(nullptr, read.Find(CIpAddress(0x0A004F32))); // the last of the others, 10.0.79.50
    read.DeleteAll();
    EXPECT_EQ(1u, g_broadcasts.size()); // the probe
}

TEST_F(PlantListCommandsTest, AnAddAfterAnotherCopyRemovedHundredsOfMachinesDropsTheirRowsWhileTheWindowAnswers)
{
    // Two copies on one list of 5,000 machines: the other copy removes 500
    // of them and saves; this one then adds an address through the dialog.
    // Its first save merges the other version: the 500 leave its map, rows
    // and file, every other row stays where it was with its colour and
    // selection, and the window answers throughout.
    const int kCount = 5000, kRemoved = 500;
    const char* const kTyped = "10.250.0.1";
    ASSERT_NO_FATAL_FAILURE(OpenWatched(kCount));
    ASSERT_EQ(kCount, Saved().GetItemCount());
    const std::vector<ShownRow> rowsBefore = SavedRows();
    // Every tenth machine of the list goes in the other copy.
    std::set<uint32_t> removed;
    ASSERT_NO_FATAL_FAILURE(RemoveInAnotherCopy(10, removed));
    ASSERT_EQ((size_t)kRemoved, removed.size());
    // Three rows the user selected: one whose machine goes, two that stay.
    std::vector<int> selected;
    for (int row = 0; row < kCount && selected.size() < 3; ++row) {
        bool goes = removed.count(rowsBefore[(size_t)row].address) != 0;
        if (goes == selected.empty())
            selected.push_back(row);
    }
    ASSERT_EQ(3u, selected.size());
    for (int row : selected)
        Saved().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);

    Watched().StartWatching();
    bool done = false;
    Script({[](CDialog&) {}, // the dialog shows once its loop has nothing to do
            [&](CDialog& d) {
                trovtest::PostAddressTyping(::GetDlgItem(d, IDC_SINGLE_ADDRESS), kTyped);
                trovtest::PostClick(::GetDlgItem(d, IDC_ADD_SINGLE));
            },
            [&](CDialog& d) {
                trovtest::PostClick(::GetDlgItem(d, IDOK));
                done = true;
            }});
    m_window->PostMessage(WM_COMMAND, MAKEWPARAM(ID_ADD_MACHINES, 0), 0);
    // The command, dialog and all, is over within the one dispatch of the
    // posted command.
    ASSERT_TRUE(trovtest::PumpUntil([&] { return done && g_dialogAnswers.empty(); }));
    trovtest::PumpPending();
    ExpectTheWindowAnswered();

    // The rows: the new machine on top, then those that stayed, in their
    // order; the selection stays on the rows kept.
    CIpAddress typed;
    ASSERT_TRUE(typed.Parse(kTyped));
    CMachinesListCtrl& saved = Saved();
    const CMachine* added = saved.GetMachines().Find(typed);
    ASSERT_NE(nullptr, added);
    std::vector<const CMachine*> expected{added};
    for (const ShownRow& row : rowsBefore)
        if (!removed.count(row.address))
            expected.push_back(row.machine);
    ASSERT_NO_FATAL_FAILURE(ExpectSavedListAndFile(expected, removed, kRemoved));
    int selectedRows = 0;
    for (int row = 0; row < saved.GetItemCount(); ++row) {
        if (saved.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
            ++selectedRows;
            const CMachine* machine = saved.GetRowMachine(row);
            EXPECT_TRUE(machine == rowsBefore[(size_t)selected[1]].machine ||
                        machine == rowsBefore[(size_t)selected[2]].machine)
                << "row " << row;
        }
    }
    EXPECT_EQ(2, selectedRows);
}

TEST_F(PlantListCommandsTest, ManyAddressesRemovedInAddOverAPlantsSavedListLeaveTheListAndTheFile)
{
    // Of a plant's 20,000 saved machines the user selects thousands in the
    // Add dialog, presses "Remove Selected" and OK: their rows, machines
    // and entries in machines.xml go, the others stay.
    const int kCount = 20000, kRemoved = 5000;
    ASSERT_NO_FATAL_FAILURE(trovtest::WriteMachinesFile(m_appData, PlantMachinesXml(kCount)));
    ASSERT_TRUE(trovtest::OpenMainWindow(m_window));
    ASSERT_EQ(kCount, Saved().GetItemCount());
    m_window->ShowWindow(SW_SHOWNA);
    m_window->SetActiveList(&Saved());
    g_broadcasts.clear();

    bool done = false;
    int entriesAfter = -1;
    std::vector<CIpAddress> removed;
    // From OK to the command's end (rows, machines and file): the window
    // does not answer meanwhile.  A moment is expected; the bound is far
    // from it.
    DWORD okAt = 0;
    Script({[](CDialog&) {}, // the dialog shows once its loop has nothing to do
            [&](CDialog& d) {
                // The first entries selected, as a shift-click down the list
                // leaves them.
                HWND list = ::GetDlgItem(d, IDC_ADDRESS_LIST);
                ::SendMessageA(list, LB_SELITEMRANGEEX, 0, kRemoved - 1);
                for (int i = 0; i < kRemoved; ++i) {
                    char text[32] = {};
                    if (::SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0) < (LRESULT)sizeof text)
                        ::SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
                    CIpAddress address;
                    if (address.Parse(text))
                        removed.push_back(address);
                }
                trovtest::PostClick(::GetDlgItem(d, IDC_REMOVE_SELECTED));
            },
            [&](CDialog& d) {
                entriesAfter = (int)d.SendDlgItemMessage(IDC_ADDRESS_LIST, LB_GETCOUNT);
                okAt = ::GetTickCount();
                trovtest::PostClick(::GetDlgItem(d, IDOK));
                done = true;
            }});
    m_window->PostMessage(WM_COMMAND, MAKEWPARAM(ID_ADD_MACHINES, 0), 0);
    // The command, dialog and all, is over within the one dispatch of the
    // posted command: the pump looks again only after it.
    ASSERT_TRUE(trovtest::PumpUntil([&] { return done && g_dialogAnswers.empty(); }, 20000));
    DWORD okTook = ::GetTickCount() - okAt;
    trovtest::PumpPending();
    ASSERT_EQ((size_t)kRemoved, removed.size());
    EXPECT_EQ(kCount - kRemoved, entriesAfter);
    EXPECT_LT(okTook, (DWORD)trovtest::kEventBoundMs) << "OK took " << okTook << " ms";

    EXPECT_EQ(kCount - kRemoved, Saved().GetItemCount());
    int left = 0;
    for (const CIpAddress& address : removed)
        left += Saved().GetMachines().Find(address) != nullptr;
    EXPECT_EQ(0, left);
    for (int row = 0; row < Saved().GetItemCount(); row += 997)
        EXPECT_NE(nullptr, Saved().GetRowMachine(row));
    CMachineMap read;
    CString error;
    ASSERT_EQ(kXmlOk, CMachineListFile::ReadFile(trovtest::MachinesFile(m_appData).c_str(), read, &error, nullptr));
    EXPECT_EQ(kCount - kRemoved, (int)read.GetCount());
    EXPECT_EQ(nullptr, read.Find(removed.front()));
    EXPECT_EQ(nullptr, read.Find(removed.back()));
    read.DeleteAll();
}

TEST_F(PlantListCommandsTest, ARemoveAfterAnotherCopyRemovedHundredsOfMachinesDropsTheirRowsWhileTheWindowAnswers)
{
    // Two copies on one plant's list: the other copy removes many of its
    // machines and saves; here the user then goes to a row and chooses
    // Remove.  The save after the row goes merges the other version, with
    // the list drawing as it changes: the other's machines leave the map,
    // rows and file with the user's, every other row stays where it was
    // with its colour, and the window answers throughout.  The user's row
    // hands its focus to the first row after it that stays (the last row
    // when none does), and no row is left selected.
    // The user's row, and the focus after it, lie above the rows that
    // leave, or below them all.  A list that lays itself out after each
    // deleted row keeps the window from answering for well over the bound
    // when half of 2,000 rows leave; one that moves its focused row up and
    // into view for each row deleted above it, when 9,000 of 10,000 leave
    // (a few milliseconds each on a quiet machine).  One pass with drawing
    // suspended takes a moment.
    struct Case {
        const char* usersRow;
        int count, oneIn;
        bool allButOne, last;
    };
    const Case cases[] = {
        {"the first the other copy kept", 2000, 2, false, false},
        {"the last the other copy kept", 10000, 10, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usersRow);
        ASSERT_NO_FATAL_FAILURE(OpenWatched(c.count));
        ASSERT_EQ(c.count, Saved().GetItemCount());
        const std::vector<ShownRow> rowsBefore = SavedRows();
        std::set<uint32_t> gone;
        ASSERT_NO_FATAL_FAILURE(RemoveInAnotherCopy(c.oneIn, gone, c.allButOne));
        const size_t otherRemoved = gone.size();
        ASSERT_EQ((size_t)(c.allButOne ? c.count - c.count / c.oneIn : c.count / c.oneIn), otherRemoved);
        int chosen = c.last ? c.count - 1 : 0;
        while (gone.count(rowsBefore[(size_t)chosen].address))
            chosen += c.last ? -1 : 1;
        ASSERT_NO_FATAL_FAILURE(KeyToSavedRow(chosen));
        gone.insert(rowsBefore[(size_t)chosen].address);
        std::vector<const CMachine*> expected;
        const CMachine* focused = nullptr;
        for (size_t row = 0; row < rowsBefore.size(); ++row) {
            if (gone.count(rowsBefore[row].address))
                continue;
            expected.push_back(rowsBefore[row].machine);
            if (!focused && (int)row > chosen)
                focused = rowsBefore[row].machine;
        }
        if (!focused)
            focused = expected.back();

        Watched().StartWatching();
        m_window->PostMessage(WM_COMMAND, MAKEWPARAM(ID_REMOVE_MACHINES, 0), 0);
        ASSERT_TRUE(trovtest::PumpUntil([&] { return Saved().GetItemCount() == (int)expected.size(); }));
        trovtest::PumpPending();
        ExpectTheWindowAnswered();
        ExpectSavedListAndFile(expected, gone, otherRemoved);
        ExpectFocusAndSelection(focused, {});
        m_window->DestroyWindow();
        m_window.reset();
    }
}

TEST_F(PlantListCommandsTest, AReplyAfterAnotherCopyRemovedHundredsOfMachinesDropsTheirRowsWhileTheWindowAnswers)
{
    // A controller on loopback joins a plant's list by its address, on top;
    // another copy then removes every other machine of the plant and saves.
    // Here the user has the controller identify itself: its reply tells a
    // host name, which its row and the list's file take.  That save merges
    // the other version, with the list drawing as it changes: the other's
    // machines leave the map, rows and file, every other row stays where it
    // was with its colour, the controller's row keeps the focus and is the
    // one selected, and the window answers throughout.
    // The controller's row stays on top, or goes last when the user sorts
    // the list by address (a plant's addresses come before loopback's):
    // below all the rows that leave, as many as in the test above.
    struct Case {
        const char* controllersRow;
        int count, oneIn;
        bool allButOne, sortedByAddress;
        int controller; // its address's last number
    };
    const Case cases[] = {
        {"on top", 2000, 2, false, false, 2},
        {"last, sorted by address", 10000, 10, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controllersRow);
        ASSERT_NO_FATAL_FAILURE(OpenWatched(c.count));
        SimTcpController& sim = Controller(c.controller);
        g_dialogAnswers.push_back([&](CDialog& d) {
            static_cast<CDlgAddMachines&>(d).m_addresses.AddTail(CIpAddress(Address(c.controller)));
            return (INT_PTR)IDOK;
        });
        m_window->PostMessage(WM_COMMAND, MAKEWPARAM(ID_ADD_MACHINES, 0), 0);
        ASSERT_TRUE(trovtest::PumpUntil([&] { return Saved().GetItemCount() == c.count + 1; }));
        trovtest::PumpPending();
        if (c.sortedByAddress) {
            ASSERT_NO_FATAL_FAILURE(ClickSavedHeader(kColumnAddress));
        }
        CMachine* controller = MachineAt(Saved(), c.controller);
        ASSERT_NE(nullptr, controller);
        ASSERT_EQ(c.sortedByAddress ? c.count : 0, Saved().FindRow(controller));
        const std::vector<ShownRow> rowsBefore = SavedRows();
        std::set<uint32_t> gone;
        ASSERT_NO_FATAL_FAILURE(RemoveInAnotherCopy(c.oneIn, gone, c.allButOne));
        ASSERT_EQ((size_t)(c.allButOne ? c.count - c.count / c.oneIn : c.count / c.oneIn), gone.size());
        std::vector<const CMachine*> expected;
        for (const ShownRow& row : rowsBefore)
            if (!gone.count(row.address))
                expected.push_back(row.machine);
        ASSERT_NO_FATAL_FAILURE(KeyToSavedRow(Saved().FindRow(controller)));

        g_progressRows.clear();
        Watched().StartWatching();
        Script({[](CDialog& d) {
            d.SetDlgItemText(IDC_PASSWORD, "secret");
            Click(d, IDOK);
        }});
        m_window->PostMessage(WM_COMMAND, MAKEWPARAM(ID_STROBE_IDENT, 0), 0);
        ASSERT_TRUE(trovtest::PumpUntil([&] { return g_progressRows.size() == 1 && g_dialogAnswers.empty(); }));
        trovtest::PumpPending();
        ExpectTheWindowAnswered();
        char* identify = BuildIdentifyCommand(Mac(c.controller).c_str());
        EXPECT_EQ(std::vector<std::string>{identify}, sim.XmlCommands());
        std::free(identify);
        EXPECT_TRUE(sim.Violations().empty());
        const std::string polled = "Polled " + std::to_string(c.controller);
        EXPECT_STREQ(polled.c_str(), controller->m_hostName);
        EXPECT_STREQ(polled.c_str(), Saved().GetItemText(Saved().FindRow(controller), kColumnDeviceId));
        ExpectSavedListAndFile(expected, gone, gone.size());
        ExpectFocusAndSelection(controller, {controller});
        m_window->DestroyWindow();
        m_window.reset();
    }
}

TEST_F(PlantListCommandsTest, AFilterChangeOrAnImportRefillsAPlantsListWhileTheWindowAnswersWithItsLastRowFocused)
{
    // The user presses End in a plant's saved list, then shows the filter
    // bar, or imports a list of three machines, one of them saved already.
    // Either deletes every row and fills the list again from its map: the
    // list shows each saved machine once, in its colour, the two imported
    // among them; the window answers throughout; and no row keeps the
    // focus or a selection, since the row the user was on went with the
    // rest.  A list that deletes its rows one at a time moves the focus up
    // and into view for each of them (a few milliseconds a row on a quiet
    // machine): 6,000 keep the window from answering for well over the
    // bound.
    const int kCount = 6000;
    const std::string tvl = m_files.Write(
        "more.tvl", "<MACHINES><MACHINE><HOSTNAME>new 1</HOSTNAME><KEY>10.250.0.1</KEY></MACHINE>"
                    "<MACHINE><HOSTNAME>m0 again</HOSTNAME><KEY>10.0.0.1</KEY></MACHINE>"
                    "<MACHINE><HOSTNAME>new 2</HOSTNAME><KEY>10.250.0.2</KEY></MACHINE></MACHINES>");
    struct Case {
        const char* what;
        UINT command;
        std::vector<const char*> imported; // addresses
    };
    const Case cases[] = {
        {"Filters", ID_VIEW_FILTERS, {}},
        {"Import", ID_IMPORT_MACHINES, {"10.250.0.1", "10.250.0.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(OpenWatched(kCount));
        ASSERT_EQ(kCount, Saved().GetItemCount());
        ASSERT_NO_FATAL_FAILURE(KeyToSavedRow(kCount - 1));
        std::vector<const CMachine*> expected;
        for (const ShownRow& row : SavedRows())
            expected.push_back(row.machine);
        ASSERT_FALSE(Saved().IsFilterBarShown());
        g_commandBoxes.clear();
        if (c.command == ID_IMPORT_MACHINES)
            g_fileAnswers = {Backslashed(tvl)};

        Watched().StartWatching();
        m_window->PostMessage(WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
        // The command is over within the one dispatch of the posted message.
        ASSERT_TRUE(trovtest::PumpUntil([&] {
            return c.command == ID_VIEW_FILTERS ? Saved().IsFilterBarShown() != FALSE : !g_commandBoxes.empty();
        }));
        trovtest::PumpPending();
        ExpectTheWindowAnswered();

        CMachinesListCtrl& saved = Saved();
        for (const char* text : c.imported) {
            CIpAddress address;
            ASSERT_TRUE(address.Parse(text));
            const CMachine* machine = saved.GetMachines().Find(address);
            ASSERT_NE(nullptr, machine) << text;
            expected.push_back(machine);
        }
        ASSERT_EQ((int)expected.size(), saved.GetItemCount());
        std::vector<const CMachine*> shown;
        int miscoloured = 0;
        for (int row = 0; row < saved.GetItemCount(); ++row) {
            const CMachine* machine = saved.GetRowMachine(row);
            shown.push_back(machine);
            if (machine)
                miscoloured += saved.GetRowColour(row) != (COLORREF)MachineRowColour(*machine, false);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_TRUE(expected == shown) << "the rows show other machines than the saved ones";
        EXPECT_EQ(0, miscoloured);
        ExpectFocusAndSelection(nullptr, {});
        if (c.command == ID_IMPORT_MACHINES) {
            EXPECT_EQ(std::vector<std::string>{"Imported 2 machines. 1 skipped"}, g_commandBoxes);
            CMachineMap read;
            CString error;
            ASSERT_EQ(kXmlOk,
                      CMachineListFile::ReadFile(trovtest::MachinesFile(m_appData).c_str(), read, &error, nullptr));
            EXPECT_EQ(kCount + 2, (int)read.GetCount());
            read.DeleteAll();
        }
        m_window->DestroyWindow();
        m_window.reset();
    }
}

// ---------------------------------------------------------------------------
// Identify and configure

TEST_F(MachineCommandsTest, StrobeAsksThePasswordOfEachRemoteMachineAndCancelSkipsTheRest)
{
    Open(3);
    m_seams.Replace(g_appSeams.runOperation, RecordRun);
    Select(Saved(), {2, 3, 4});
    // Over the saved list only one machine may be selected; the rule is the
    // menu's, the command itself goes through the selection.
    Script({[](CDialog& d) {
        d.SetDlgItemText(IDC_PASSWORD, "first");
        Click(d, IDOK);
    }});
    Cancelled();
    Command(ID_STROBE_IDENT);
    ASSERT_EQ(1u, g_runs.size());
    EXPECT_EQ(OP_SEND_COMMAND, g_runs[0].operation);
    EXPECT_EQ("first", g_runs[0].password);
    char* expected = BuildIdentifyCommand(MachineAt(Saved(), g_runs[0].addresses[0] & 255)->m_mac);
    EXPECT_EQ(expected, g_runs[0].xml);
    std::free(expected);
    EXPECT_TRUE(g_broadcasts.empty());

    // Machines that answered the broadcast get it by broadcast, without a
    // password.
    AddDiscovered(7);
    AddDiscovered(8);
    Select(Discovered(), {7, 8});
    Command(ID_STROBE_IDENT);
    ASSERT_EQ(2u, g_broadcasts.size());
    EXPECT_NE(std::string::npos, g_broadcasts[0].find("<COMMAND>Identify</COMMAND>"));
    EXPECT_EQ(1u, g_runs.size());
}

TEST_F(MachineCommandsTest, IdentifyAndReconfigureReachARemoteControllerOverTcp)
{
    Open(1);
    SimTcpController& sim = Controller(2);
    Select(Saved(), {2});
    // An unchanged dialog sends nothing...
    Script({[](CDialog& d) {
        d.SetDlgItemText(IDC_CONFIG_PASSWORD, "secret");
        Click(d, IDOK);
    }});
    Command(ID_CONFIGURE);
    EXPECT_EQ(0u, sim.XmlCommands().size());
    // ...a new comment sends the Reconfigure text.
    Script({[](CDialog& d) {
        d.SetDlgItemText(IDC_CONFIG_PASSWORD, "secret");
        d.SetDlgItemText(IDC_COMMENT, "Line 4 press");
        Click(d, IDOK);
    }});
    Command(ID_CONFIGURE);
    std::vector<std::string> commands = sim.XmlCommands();
    ASSERT_EQ(1u, commands.size());
    CReconfigureValues values;
    values.dhcp = "Static";
    values.password = "secret";
    values.comment = "Line 4 press";
    values.if1Ip = Address(2);
    values.if1Netmask = 0xFFFFFF00;
    values.if1Gateway = Address(1);
    values.if2Ip = 0xC0A80702;
    values.if2Netmask = 0xFFFFFF00;
    char* reconfigure = BuildReconfigureCommand(values, Mac(2).c_str());
    EXPECT_EQ(reconfigure, commands[0]);
    std::free(reconfigure);
    // Identify after them.
    Script({[](CDialog& d) {
        d.SetDlgItemText(IDC_PASSWORD, "secret");
        Click(d, IDOK);
    }});
    Command(ID_STROBE_IDENT);
    commands = sim.XmlCommands();
    ASSERT_EQ(2u, commands.size());
    char* identify = BuildIdentifyCommand(Mac(2).c_str());
    EXPECT_EQ(identify, commands[1]);
    std::free(identify);

    EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(MachineCommandsTest, IdentifyAndConfigureOfAMachineAddedByAddressCarryItsControllersMac)
{
    // Machines added by address: nothing is known of them but the address
    // until a run reads their identity, and a controller takes a command
    // only with its own MAC in it.
    Open(0);
    g_dialogAnswers.push_back([&](CDialog& d) {
        CDlgAddMachines& add = static_cast<CDlgAddMachines&>(d);
        add.m_addresses.AddTail(CIpAddress(Address(5)));
        add.m_addresses.AddTail(CIpAddress(Address(6)));
        return (INT_PTR)IDOK;
    });
    Command(ID_ADD_MACHINES);
    ASSERT_EQ(2, Saved().GetItemCount());
    SimTcpController& configured = Controller(5);
    SimTcpController& identified = Controller(6);
    ASSERT_STREQ("", MachineAt(Saved(), 5)->m_mac);

    Select(Saved(), {5});
    Script({[](CDialog& d) {
        d.SetDlgItemText(IDC_CONFIG_PASSWORD, "secret");
        d.SetDlgItemText(IDC_COMMENT, "Line 5 press");
        d.CheckDlgButton(IDC_DHCP, BST_CHECKED);
        Click(d, IDC_DHCP);
        Click(d, IDOK);
    }});
    Command(ID_CONFIGURE);
    std::vector<std::string> commands = configured.XmlCommands();
    ASSERT_EQ(1u, commands.size());
    EXPECT_NE(std::string::npos, commands[0].find("<MAC>" + Mac(5) + "</MAC>")) << commands[0];
    EXPECT_NE(std::string::npos, commands[0].find("<COMMENT>Line 5 press</COMMENT>")) << commands[0];

    Select(Saved(), {6});
    Script({[](CDialog& d) {
        d.SetDlgItemText(IDC_PASSWORD, "secret");
        Click(d, IDOK);
    }});
    Command(ID_STROBE_IDENT);
    commands = identified.XmlCommands();
    ASSERT_EQ(1u, commands.size());
    char* identify = BuildIdentifyCommand(Mac(6).c_str());
    EXPECT_EQ(identify, commands[0]);
    std::free(identify);

    // Both controllers took their command.
    ASSERT_EQ(2u, g_progressRows.size());
    EXPECT_EQ((std::vector<std::string>{AddressText(5) + " Reconfigured"}), g_progressRows[0]);
    EXPECT_EQ((std::vector<std::string>{AddressText(6) + " Reconfigured"}), g_progressRows[1]);
    EXPECT_TRUE(configured.Violations().empty());
    EXPECT_TRUE(identified.Violations().empty());
}

TEST_F(MachineCommandsTest, AnIdentityReadDuringIdentifyOrConfigureReachesTheRowAndTheSavedList)
{
    // The controller says it is someone else now (another name and MAC):
    // the saved machine, its row and machines.xml must agree afterwards.
    Open(1);
    SimTcpController& sim = Controller(2);
    sim.Change([](SimTcpBehaviour& b) {
        b.identity.hostName = "Renamed 2";
        b.identity.mac = "00:0A:0B:0C:0D:99";
    });
    struct Case {
        UINT command;
        std::function<void(CDialog&)> answer;
        const char* host;
    } cases[] = {
        {ID_STROBE_IDENT, [](CDialog& d) { d.SetDlgItemText(IDC_PASSWORD, "secret"); Click(d, IDOK); }, "Renamed 2"},
        {ID_CONFIGURE,
         [](CDialog& d) {
             d.SetDlgItemText(IDC_CONFIG_PASSWORD, "secret");
             d.SetDlgItemText(IDC_COMMENT, "moved");
             Click(d, IDOK);
         },
         "Configured 2"},
    };
    for (const Case& c : cases) {
        if (c.command == ID_CONFIGURE)
            sim.Change([](SimTcpBehaviour& b) { b.identity.hostName = "Configured 2"; });
        Select(Saved(), {2});
        Script({c.answer});
        Command(c.command);
        CMachine* machine = MachineAt(Saved(), 2);
        ASSERT_NE(nullptr, machine) << c.host;
        EXPECT_STREQ(c.host, machine->m_hostName);
        EXPECT_STREQ("00:0A:0B:0C:0D:99", machine->m_mac);
        int row = RowOf(Saved(), 2);
        EXPECT_STREQ(c.host, Saved().GetItemText(row, kColumnDeviceId));
        EXPECT_STREQ("00:0A:0B:0C:0D:99", Saved().GetItemText(row, kColumnSystemId));
        std::string file = trovtest::TempDir::Read(trovtest::MachinesFile(m_appData));
        EXPECT_NE(std::string::npos, file.find(std::string("<HOSTNAME>") + c.host + "</HOSTNAME>")) << file;
        EXPECT_NE(std::string::npos, file.find("<MAC>00:0A:0B:0C:0D:99</MAC>")) << file;
        EXPECT_EQ(std::string::npos, file.find("<MAC>" + Mac(2) + "</MAC>")) << file;
    }
}

TEST_F(MachineCommandsTest, ConfigureOfAMachineThatAnsweredTheBroadcastIsBroadcast)
{
    Open(1);
    CMachine* machine = AddDiscovered(7);
    machine->m_ifValues[kIf1Dhcp] = "DHCP";
    Select(Discovered(), {7});
    Script({[](CDialog& d) {
        d.SetDlgItemText(IDC_CONFIG_PASSWORD, "pw");
        Click(d, IDOK);
    }});
    Command(ID_CONFIGURE);
    // Its address fields were empty: the command goes even unchanged.
    ASSERT_EQ(1u, g_broadcasts.size());
    EXPECT_EQ(0u, g_broadcasts[0].find("<TROV><COMMAND>Reconfigure</COMMAND><PASSWORD>"));
    EXPECT_NE(std::string::npos, g_broadcasts[0].find("<MAC>" + Mac(7) + "</MAC>"));
}

// ---------------------------------------------------------------------------
// Operations over TCP

TEST_F(MachineCommandsTest, FirmwareFromAHexFileIsUploadedAsItsImage)
{
    Open(2);
    SimTcpController& a = Controller(2);
    SimTcpController& b = Controller(3);
    std::string hex = HexRecord(4, 0, {0x00, 0x01});
    std::vector<unsigned> data;
    for (unsigned i = 0; i < 200; ++i)
        data.push_back((i * 7) & 255);
    for (unsigned offset = 0; offset < 200; offset += 20)
        hex += HexRecord(0, 0x0100 + offset, std::vector<unsigned>(data.begin() + offset, data.begin() + offset + 20));
    hex += HexRecord(1, 0, {});
    std::string path = Backslashed(m_files.File("K420_new.hex"));
    m_files.Write("K420_new.hex", hex);
    FirmwareImage image;
    std::string error;
    ASSERT_TRUE(BuildFirmwareImageFromFile(path.c_str(), image, error)) << error;
    std::string expected(image.bytes.begin(), image.bytes.begin() + (long)image.usedSize);

    Select(Saved(), {2, 3});
    g_fileAnswers = {path};
    Script({[](CDialog& d) {
        EXPECT_EQ("<multiple>", trovtest::ItemText(d, IDC_ENTRY));
        d.SetDlgItemText(IDC_ADMIN_PASSWORD, "secret");
        Click(d, IDOK);
    }});
    Command(ID_UPDATE_FIRMWARE);
    ASSERT_EQ(1u, g_fileChoices.size());
    EXPECT_EQ(".420", std::string(g_fileChoices[0].defaultExtension));
    EXPECT_EQ("K420 Firmware (K420*.hex)|K420*.hex|K420 Firmware (*.420)|*.420||",
              std::string(g_fileChoices[0].filter));
    EXPECT_TRUE(g_fileChoices[0].flags & OFN_NOCHANGEDIR);
    EXPECT_TRUE(g_commandBoxes.empty());
    ASSERT_EQ(1u, g_progressRows.size());
    for (const std::string& row : g_progressRows[0])
        EXPECT_NE(std::string::npos, row.find("Ok. Restarted.")) << row;
    for (SimTcpController* sim : {&a, &b}) {
        EXPECT_TRUE(expected == sim->UploadedFile("UPDATE"));
        EXPECT_TRUE(sim->Violations().empty());
    }
    // The chosen file's folder is remembered, and stored.
    EXPECT_EQ(Backslashed(m_files.Path()), std::string(Saved().m_firmwareFolder.m_path));
    EXPECT_EQ(Backslashed(m_files.Path()), std::string(m_window->GetConfig().GetValue("firmwarefolder")));
}

TEST_F(MachineCommandsTest, RefusedFirmwareFilesNeverReachAController)
{
    Open(1);
    SimTcpController& sim = Controller(2);
    const std::string good = HexRecord(0, 0x10, {1, 2, 3, 4});
    std::string badChecksum = good;
    badChecksum[badChecksum.size() - 2] = badChecksum[badChecksum.size() - 2] == '0' ? '1' : '0';
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"bad checksum", badChecksum + HexRecord(1, 0, {})},
        {"unknown record type", good + HexRecord(7, 0, {1}) + HexRecord(1, 0, {})},
        {"outside the image", HexRecord(4, 0, {0x00, 0x04}) + good + HexRecord(1, 0, {})},
        {"no end record", good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_commandBoxes.clear();
        m_files.Write("K420_bad.hex", c.text);
        Select(Saved(), {2});
        g_fileAnswers = {Backslashed(m_files.File("K420_bad.hex"))};
        Command(ID_UPDATE_FIRMWARE);
        ASSERT_EQ(1u, g_commandBoxes.size());
        EXPECT_EQ(0u, g_commandBoxes[0].find("The firmware file cannot be used, nothing was sent:"));
    }
    // A file that cannot be read.
    g_commandBoxes.clear();
    g_fileAnswers = {Backslashed(m_files.File("missing.hex"))};
    Command(ID_UPDATE_FIRMWARE);
    EXPECT_EQ(std::vector<std::string>{"Can't get Read Access on that Firmware file"}, g_commandBoxes);
    // A zipped I/O-firmware file for a K420 board.
    g_commandBoxes.clear();
    m_files.Write("io.rbf", std::string("PK\x03\x04zipped", 10));
    g_fileAnswers = {Backslashed(m_files.File("io.rbf"))};
    Command(ID_UPDATE_IO_FIRMWARE);
    EXPECT_EQ(std::vector<std::string>{kZippedIoFirmwareMessage}, g_commandBoxes);
    // A firmware name that the version test refuses (board without type).
    g_commandBoxes.clear();
    MachineAt(Saved(), 2)->m_boardType = kBoardNone;
    m_files.Write("CPU_3v9r1-a.zip", "zip");
    g_fileAnswers = {Backslashed(m_files.File("CPU_3v9r1-a.zip"))};
    Command(ID_UPDATE_FIRMWARE);
    EXPECT_EQ(std::vector<std::string>{"Error. Can only install Version 4 firmware."}, g_commandBoxes);
    EXPECT_EQ(0, sim.Connections());
}

TEST_F(MachineCommandsTest, IoFirmwareIsUploadedUnchanged)
{
    Open(1);
    SimTcpController& sim = Controller(2);
    const std::string rbf(5000, '\x5A');
    m_files.Write("io.rbf", rbf);
    Select(Saved(), {2});
    g_fileAnswers = {Backslashed(m_files.File("io.rbf"))};
    TypePassword("secret");
    Command(ID_UPDATE_IO_FIRMWARE);
    ASSERT_EQ(1u, g_fileChoices.size());
    EXPECT_EQ("Raw Binary Files (*.rbf)|*.rbf||", std::string(g_fileChoices[0].filter));
    EXPECT_TRUE(rbf == sim.UploadedFile("IOFIRMWARE"));
    EXPECT_EQ(Backslashed(m_files.Path()), std::string(m_window->GetConfig().GetValue("iofolder")));
}

TEST_F(MachineCommandsTest, BackupsLandInTheChosenFolderUnderSafeNames)
{
    Open(2);
    MachineAt(Saved(), 2)->m_boardType = kBoardNone;
    MachineAt(Saved(), 3)->m_boardType = kBoardNone;
    SimTcpController& a = Controller(2, "");
    SimTcpController& b = Controller(3, "");
    const std::string first(30000, 'a'), second(1200, 'b');
    a.Change([&](SimTcpBehaviour& s) { s.backupFile = first; });
    // A controller whose texts try to leave the folder.
    b.Change([&](SimTcpBehaviour& s) {
        s.backupFile = second;
        s.identity.mac = "..\\..\\..\\evil";
        s.identity.config = "../x:y.lmx";
    });
    trovtest::TempDir target;
    g_folderAnswer = Backslashed(target.Path());
    Select(Saved(), {2, 3});
    TypePassword("secret");
    Command(ID_GET_BACKUP);
    EXPECT_EQ(1, g_folderAsked);
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((g_folderAnswer + "\\*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    ASSERT_EQ(2u, names.size());
    std::sort(names.begin(), names.end());
    // Separators and colons become '_'; the dots stay.
    EXPECT_EQ(0u, names[0].find(".._.._.._evil_")) << names[0];
    EXPECT_EQ("_.._x_y.lmx", names[0].substr(names[0].size() - 11)) << names[0];
    EXPECT_TRUE(second == trovtest::TempDir::Read(g_folderAnswer + "\\" + names[0]));
    EXPECT_EQ(0u, names[1].find("00_0A_0B_0C_0D_02_")) << names[1];
    EXPECT_EQ("_plant2.lmx", names[1].substr(names[1].size() - 11));
    EXPECT_TRUE(first == trovtest::TempDir::Read(g_folderAnswer + "\\" + names[1]));

    // Cancel in the folder picker: nothing more.
    g_folderAnswer.clear();
    Command(ID_GET_BACKUP);
    EXPECT_EQ(2, a.Connections() + b.Connections());
}

TEST_F(MachineCommandsTest, KernelLogWithNothingSelectedGoesToTheTypedAddress)
{
    Open(1);
    MachineAt(Saved(), 2)->m_boardType = kBoardNone;
    SimTcpController& sim = Controller(5, "");
    const std::string log(7000, 'L');
    sim.Change([&](SimTcpBehaviour& s) { s.eventLog = log; });
    Select(Saved(), {});
    std::string path = Backslashed(m_files.File("kernel.log"));
    g_fileAnswers = {path};
    TypePassword("secret", AddressText(5).c_str());
    Command(ID_GET_EVENT_LOG);
    ASSERT_EQ(1u, g_fileChoices.size());
    EXPECT_EQ(".log", std::string(g_fileChoices[0].defaultExtension));
    EXPECT_EQ("log Files (*.log)|*.log|All Files (*.*)|*.*||", std::string(g_fileChoices[0].filter));
    EXPECT_TRUE(log == trovtest::TempDir::Read(path));
    // The typed machine joined no list.
    EXPECT_EQ(1, Saved().GetItemCount());
    EXPECT_EQ(0, Discovered().GetItemCount());
}

TEST_F(MachineCommandsTest, KernelLogOfSeveralMachinesAsksAboutTheirOwnFilesThatExist)
{
    // A run over several machines writes kernel_<address>.log for each,
    // never kernel.log: the chooser asks nothing about kernel.log, and the
    // files that would be replaced are asked about before the run.
    Open(3);
    m_seams.Replace(g_appSeams.runOperation, RecordRun);
    std::vector<std::string> asked;
    int answer = IDYES;
    m_seams.Replace(g_appSeams.messageBox, [&](HWND owner, const char* text, const char*, UINT type) {
        EXPECT_EQ(m_window->m_hWnd, owner);
        EXPECT_EQ((UINT)MB_YESNO, type & MB_TYPEMASK);
        asked.push_back(text);
        return answer;
    });
    std::string chosen = Backslashed(m_files.File("kernel.log"));
    std::string second = Backslashed(m_files.File("kernel_" + AddressText(3) + ".log"));
    m_files.Write("kernel.log", "the chosen name");
    struct Case {
        const char* what;
        std::vector<int> selected;
        bool secondExists;
        int answer;
        bool asked, ran;
    } cases[] = {
        {"several, none of their files there", {2, 3}, false, IDYES, false, true},
        {"several, one file there, kept", {2, 3}, true, IDNO, true, false},
        {"several, one file there, replaced", {2, 3}, true, IDYES, true, true},
        {"one machine: the chooser asks", {3}, true, IDYES, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::DeleteFileA(second.c_str());
        if (c.secondExists)
            m_files.Write("kernel_" + AddressText(3) + ".log", "last week's");
        asked.clear();
        g_runs.clear();
        g_fileChoices.clear();
        answer = c.answer;
        Select(Saved(), c.selected);
        g_fileAnswers = {chosen};
        if (c.ran)
            TypePassword("secret");
        Command(ID_GET_EVENT_LOG);
        ASSERT_EQ(1u, g_fileChoices.size());
        EXPECT_EQ(c.selected.size() == 1, (g_fileChoices[0].flags & OFN_OVERWRITEPROMPT) != 0);
        ASSERT_EQ(c.asked ? 1u : 0u, asked.size());
        if (c.asked) {
            EXPECT_NE(std::string::npos, asked[0].find(second)) << asked[0];
            EXPECT_EQ(std::string::npos, asked[0].find(chosen + "\r")) << asked[0];
            EXPECT_EQ(std::string::npos, asked[0].find(AddressText(2))) << asked[0];
        }
        ASSERT_EQ(c.ran ? 1u : 0u, g_runs.size());
        if (c.ran) {
            EXPECT_EQ(c.selected.size(), g_runs[0].addresses.size());
        }
    }
}

TEST_F(MachineCommandsTest, RestartTargetsTheFirstSelectedMachineWhateverIsTyped)
{
    Open(2);
    MachineAt(Saved(), 2)->m_boardType = kBoardNone;
    MachineAt(Saved(), 3)->m_boardType = kBoardNone;
    SimTcpController& a = Controller(2, "");
    SimTcpController& b = Controller(3, "");
    Select(Saved(), {2, 3});
    int first = Saved().GetNextItem(-1, LVNI_SELECTED);
    SimTcpController& target = Saved().GetRowMachine(first)->m_address.GetValue() == Address(2) ? a : b;
    SimTcpController& other = &target == &a ? b : a;
    Script({[&](CDialog& d) {
        HWND entry = ::GetDlgItem(d, IDC_ENTRY);
        EXPECT_TRUE(::GetWindowLongA(entry, GWL_STYLE) & ES_READONLY);
        EXPECT_EQ(trovtest::AddressText(target.Address()), trovtest::ItemText(d, IDC_ENTRY));
        d.SetDlgItemText(IDC_ADMIN_PASSWORD, "secret");
        Click(d, IDOK);
    }});
    Command(ID_RESTART);
    std::vector<uint16_t> runtime = target.RuntimeParameters();
    ASSERT_FALSE(runtime.empty());
    EXPECT_EQ(RUNTIME_RESTART_KEEP, runtime.back());
    EXPECT_EQ(0, other.Connections());
}

// ---------------------------------------------------------------------------
// Install

TEST_F(MachineCommandsTest, InstallSendsEachMachineItsContainerWithTheChosenDataSet)
{
    const char kId[] = "6f2d0c1e-8a4b-4c3d-9e5f-0123456789ab";
    const std::string setups =
        "<SETUPS><SETUP><NAME>Base</NAME><INPUTS><ENTRY><ID>10</ID><VALUE>1.5</VALUE></ENTRY>"
        "<ENTRY><ID>30</ID><VALUE>4</VALUE></ENTRY></INPUTS></SETUP>"
        "<SETUP><NAME>Line2</NAME><INPUTS><ENTRY><ID>10</ID><VALUE>2.5</VALUE></ENTRY></INPUTS></SETUP></SETUPS>";
    const std::string app = trovtest::DrbText(trovtest::SampleApplication(), "4.2.1");
    std::string path = Backslashed(m_files.File("plant.lmx"));
    ASSERT_NO_FATAL_FAILURE(
        trovtest::WriteAppContainer(path, {{"id", kId}, {"setup", setups}, {"app", app, true}}, kId));
    Open(3);
    MachineAt(Saved(), 2)->m_boardType = kBoardNone;
    MachineAt(Saved(), 3)->m_boardType = kBoardNone;
    MachineAt(Saved(), 4)->m_fwMajor = 3; // skipped with a message
    SimTcpController& a = Controller(2, "");
    SimTcpController& b = Controller(3, "");
    SimTcpController& old = Controller(4, "");
    Select(Saved(), {2, 3, 4});
    g_applicationAnswer = path;
    Script({[](CDialog& d) {
        EXPECT_EQ("<multiple>", trovtest::ItemText(d, IDC_ADDRESS));
        EXPECT_EQ((std::vector<std::string>{"Base", "Line2"}), trovtest::ComboEntries(d, IDC_DATASET));
        trovtest::SelectComboEntry(d, IDC_DATASET, 1);
        d.SetDlgItemText(IDC_ADMIN_PASSWORD, "secret");
        Click(d, IDOK);
    }});
    Command(ID_INSTALL_APP);
    EXPECT_EQ(std::vector<std::string>{"Line 4 is not running a v4 firmware and will be skipped."}, g_commandBoxes);
    EXPECT_EQ(0, old.Connections());
    ASSERT_EQ(1u, g_progressRows.size());
    for (const std::string& row : g_progressRows[0])
        EXPECT_NE(std::string::npos, row.find("App Installed. Restarted and cleared totals.")) << row;
    // The folder of the file is remembered and stored.
    EXPECT_EQ(Backslashed(m_files.Path()), std::string(m_window->GetConfig().GetValue("appfolder")));
    for (SimTcpController* sim : {&a, &b}) {
        std::string sent = sim->UploadedFile("APPLICATION");
        ASSERT_FALSE(sent.empty());
        std::string copy = m_files.Write("sent.lmx", sent);
        CGAppContainer container;
        ASSERT_NE(0, container.Open(copy.c_str()));
        // The sections are packed with the application's identity as key.
        EXPECT_EQ(std::string(kId), std::string(ReadApplicationIdentity(container)));
        int encrypted = -1;
        const char* setup = container.GetSection("setup", &encrypted);
        ASSERT_TRUE(setup);
        EXPECT_EQ(0, encrypted);
        CGXml document(CGXml::kNoIncludeExpansion);
        char error[256] = "";
        ASSERT_EQ(kXmlOk, document.ParseText("setup", setup, error, sizeof error, "SETUP")) << setup;
        CGDataSetList sets;
        ASSERT_EQ(1, sets.ReadOneSetup(document.GetRoot()));
        EXPECT_EQ(std::string("Line2"), std::string(sets.GetFirst()->m_name));
        EXPECT_EQ(2u, sets.GetFirst()->m_values.size()); // Base's two values, one overridden
        const char* sentApp = container.GetSection("app", &encrypted);
        ASSERT_TRUE(sentApp);
        EXPECT_EQ(app, std::string(sentApp));
        EXPECT_EQ(1, encrypted);
        container.Close();
        EXPECT_TRUE(sim->Violations().empty());
    }

    // A file that is not an application container: its message, no run.
    g_commandBoxes.clear();
    g_applicationAnswer = m_files.Write("bad.lmx", "not a container");
    Command(ID_INSTALL_APP);
    EXPECT_EQ(std::vector<std::string>{"Can't open that App file"}, g_commandBoxes);
    EXPECT_EQ(1u, g_progressRows.size());
}

} // namespace
