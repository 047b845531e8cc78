// trov_add_machines_bench: "Manage Machine List > Add" over a long saved
// list against the saved list's own load of the same machines, in the same
// run.  Run under Wine (headless is fine):
//
//   trov_add_machines_bench [MACHINES] [ROUNDS] [REMOVED] [SCENARIO]
//   (default 20000 machines, 5 rounds (at least 5), 2000 removed, every scenario;
//   SCENARIO one of add, add-after-removals, remove-one, remove-row,
//   remove-many, remove-many-rows, startup)
//
// Add: the main window is open with MACHINES saved machines (start-up
// over); the command opens the real dialog, whose message loop then gets
// a user's input: one new address typed into the single-address control,
// a click on its "->" and a click on OK.  Timed from the click on OK until
// the main window answers again (the rows updated, machines.xml written,
// the command over), and the whole command from its start for
// information.  Also measured: the longest time the main window did not
// answer during the command (a message posted to it from another thread
// every few milliseconds, one at a time, measured until its window
// procedure has it).
//
// Add after removals: the same Add, once another copy of the program on
// the same machines.xml has removed REMOVED saved machines spread over the
// list (it read the file, removed them and saved): the first save of the
// command merges that version in, and its machines leave the rows here.
//
// Removals, against the same load: one address removed in the dialog
// ("Remove Selected", OK); one saved row removed (context menu "Remove");
// REMOVED addresses selected in the dialog and removed, then OK; REMOVED
// saved rows selected and removed with "Remove".  Those without the dialog
// are timed from the command.
//
// Start-up, against the same load: the main window made as the tests and
// a program started hidden make it (not shown), timed from its creation
// until its start-up is over (machines.xml read on its thread, every row
// given in slices on the window's timer, the probe sent).
//
// Load: a saved machine list of its own, made on the same machines.xml,
// reads the file and gives every machine its row (what the saved list
// does at start-up, on its thread and in slices, done here at once).
//
// Each scenario and the load run twice to warm up, then in alternating rounds; each round's times
// and the median ratio add / load are printed.  machines.xml is written
// afresh before every round.  Nothing leaves the machine: the probe
// broadcast, the network adapters and the message boxes are answered here.
#include "framework/win/WinApp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/MachineListFile.h"
#include "app/MachineMap.h"
#include "app/SettingsPaths.h"
#include "app/win/AppSeams.h"
#include "app/win/DlgAddMachines.h"
#include "app/win/MachinesListCtrl.h"
#include "app/win/trovconfDlg.h"
#include "bench/win/AlternatingRounds.h"
#include "res/resource.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/TempDir.h"

namespace {

using benchrounds::Median;
using benchrounds::Now;

const UINT kPing = WM_APP + 999;
const UINT kOkClicked = WM_APP + 998; // posted just before the click on OK
const UINT_PTR kTypeTimer = 998;
const char* const kNewAddress = "10.250.0.1";

// A message posted to the window from another thread every few
// milliseconds, one at a time, with its time of posting: how long it waits
// is how long the window does not answer.
std::atomic<HWND> g_pinged{nullptr};
std::atomic<bool> g_pinging{false};
std::atomic<bool> g_pingWaiting{false};
std::atomic<double> g_pingedAt{0};
double g_stalled = 0;

// What the user does: adds the new address in the dialog, removes the
// first address of the dialog's list, or removes one row of the saved list
// (its context menu's "Remove", no dialog).
enum Scenario {
    kAddInDialog,
    kAddAfterRemovals,
    kRemoveInDialog,
    kRemoveRow,
    kRemoveManyInDialog,
    kRemoveManyRows,
    kStartUp
};
Scenario g_scenario = kAddInDialog;
const char* const kFirstAddress = "10.0.0.1"; // the dialog's first entry, and a saved row
int g_removing = 2000;                        // entries or rows selected in the "many" scenarios
std::vector<uint32_t> g_removed;              // the addresses they showed

CDlgAddMachines* g_dialog = nullptr;
HWND g_mainWindow = nullptr;
bool g_typed = false;
double g_okAt = 0; // when the click on OK reached the dialog's loop

// The main window as the program runs it; its own window procedure sees
// the pings, and the dialog's loop its timer to type into the dialog.
class TimedWindow : public CtrovconfDlg {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The new address typed and "->" clicked, or the list's first entry
// clicked and "Remove Selected"; then OK.
void TypeIntoDialog(CDlgAddMachines& dialog)
{
    if (g_scenario == kAddInDialog || g_scenario == kAddAfterRemovals) {
        trovtest::PostAddressTyping(::GetDlgItem(dialog, IDC_SINGLE_ADDRESS), kNewAddress);
        trovtest::PostClick(::GetDlgItem(dialog, IDC_ADD_SINGLE));
    } else if (g_scenario == kRemoveManyInDialog) {
        // The first entries selected (as a shift-click down the list
        // would), then "Remove Selected".
        HWND list = ::GetDlgItem(dialog, IDC_ADDRESS_LIST);
        ::SendMessageA(list, LB_SELITEMRANGEEX, 0, (LPARAM)(g_removing - 1));
        g_removed.clear();
        for (int i = 0; i < g_removing; ++i) {
            char text[32] = {};
            if (::SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0) < (LRESULT)sizeof text)
                ::SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
            CIpAddress address;
            if (address.Parse(text))
                g_removed.push_back(address.GetValue());
        }
        trovtest::PostClick(::GetDlgItem(dialog, IDC_REMOVE_SELECTED));
    } else {
        HWND list = ::GetDlgItem(dialog, IDC_ADDRESS_LIST);
        RECT first = {};
        ::SendMessageA(list, LB_GETITEMRECT, 0, (LPARAM)&first);
        LPARAM point = MAKELPARAM((first.left + first.right) / 2, (first.top + first.bottom) / 2);
        ::PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::PostMessageA(list, WM_LBUTTONUP, 0, point);
        trovtest::PostClick(::GetDlgItem(dialog, IDC_REMOVE_SELECTED));
    }
    // The thread's posted messages come in order: the marker is taken just
    // before the click.
    ::PostMessageA(g_mainWindow, kOkClicked, 0, 0);
    trovtest::PostClick(::GetDlgItem(dialog, IDOK));
    g_typed = true;
}

LRESULT TimedWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kPing) {
        g_stalled = std::max(g_stalled, Now() - g_pingedAt.load());
        g_pingWaiting = false;
        return 0;
    }
    if (message == kOkClicked) {
        g_okAt = Now();
        return 0;
    }
    if (message == WM_TIMER && wParam == kTypeTimer) {
        // A person types once the dialog is on the screen.
        if (g_dialog && g_dialog->GetSafeHwnd() && g_dialog->IsWindowVisible()) {
            KillTimer(kTypeTimer);
            TypeIntoDialog(*g_dialog);
        }
        return 0;
    }
    return CtrovconfDlg::WindowProc(message, wParam, lParam);
}

int AnswerBox(HWND, const char*, const char*, UINT) { return IDOK; }
bool NoAdapters(std::vector<IP_ADAPTER_INFO>*) { return false; }
void NoBroadcast(const char*, bool, CDiscoveryLog*) {}

// The dialog as the program runs it; its loop posts the input once the
// dialog shows.
INT_PTR RunAddDialog(CDialog& dialog)
{
    g_dialog = static_cast<CDlgAddMachines*>(&dialog);
    ::SetTimer(g_mainWindow, kTypeTimer, 1, nullptr);
    INT_PTR result = dialog.DoModal();
    g_dialog = nullptr;
    return result;
}

struct AddRound {
    double seconds = 0;       // from the click on OK (or the command) until the window answers
    double wholeCommand = 0;  // from the command's start
    double stalled = 0;
    bool added = false; // the command did what it was to do
};

// What another copy of the program leaves in machines.xml when it read
// the list and removed every so many of its saved machines (as many as
// the "many" scenarios remove), then saved: the addresses it removed.
std::vector<uint32_t> RemoveInAnotherCopy(const std::string& path, int count)
{
    std::vector<uint32_t> removed;
    CMachineListFile file(path.c_str());
    CMachineMap map;
    CString said;
    file.Load(map, &said);
    int step = std::max(1, count / g_removing);
    std::vector<CMachine*> leaving;
    int index = 0;
    for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p), ++index)
        if (index % step == step / 2 && (int)leaving.size() < g_removing)
            leaving.push_back(p->value);
    for (CMachine* machine : leaving) {
        removed.push_back(machine->m_address.GetValue());
        map.Detach(machine);
        delete machine;
    }
    CString error;
    if (!file.Save(map, &error))
        std::fprintf(stderr, "trov_add_machines_bench: the other copy could not save: %s\n", (const char*)error);
    map.DeleteAll();
    return removed;
}

// Posts a ping to the window from a thread of its own whenever the last
// one was answered, so that the longest wait for an answer is measured.
std::thread StartPinging(HWND window)
{
    g_stalled = 0;
    g_pingWaiting = false;
    g_pinged = window;
    g_pinging = true;
    return std::thread([] {
        while (g_pinging) {
            HWND target = g_pinged.load();
            if (target && !g_pingWaiting) {
                g_pingWaiting = true;
                g_pingedAt = Now();
                ::PostMessageA(target, kPing, 0, 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

void StopPinging(std::thread& pinger)
{
    trovtest::PumpPending(); // the last ping
    g_pinging = false;
    pinger.join();
    g_pinged = nullptr;
}

// The main window's start-up over the saved list, the window not shown.
AddRound TimeStartUp(const trovtest::TempDir& appData, const std::string& machinesXml, int count)
{
    appData.Write("trovconf/machines.xml", machinesXml);
    CSettingsPaths::SetBaseFolderOverride(0, appData.Path().c_str());
    CSettingsPaths::SetBaseFolderOverride(1, appData.Path().c_str());
    AddRound round;
    TimedWindow window;
    double start = Now();
    if (!window.Create(IDD_TROVCONF_DIALOG))
        return round;
    window.SetWindowPos(nullptr, 10, 10, 900, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    std::thread pinger = StartPinging(window.m_hWnd);
    bool over = trovtest::PumpUntil([&] { return window.IsStartUpOver(); }, 600000);
    round.seconds = round.wholeCommand = Now() - start;
    StopPinging(pinger);
    round.stalled = g_stalled;
    round.added = over && window.GetSavedList().GetItemCount() == count;
    window.DestroyWindow();
    trovtest::PumpPending();
    return round;
}

AddRound TimeCommand(Scenario scenario, const trovtest::TempDir& appData, const std::string& machinesXml, int count)
{
    if (scenario == kStartUp)
        return TimeStartUp(appData, machinesXml, count);
    g_scenario = scenario;
    appData.Write("trovconf/machines.xml", machinesXml);
    CSettingsPaths::SetBaseFolderOverride(0, appData.Path().c_str());
    CSettingsPaths::SetBaseFolderOverride(1, appData.Path().c_str());
    AddRound round;
    TimedWindow window;
    if (!window.Create(IDD_TROVCONF_DIALOG))
        return round;
    g_mainWindow = window.m_hWnd;
    window.SetWindowPos(nullptr, 10, 10, 900, 500, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    trovtest::PumpUntil([&] { return window.IsStartUpOver(); }, 600000);
    trovtest::PumpPending();
    window.SetActiveList(&window.GetSavedList());
    CMachinesListCtrl& saved = window.GetSavedList();
    CIpAddress first;
    first.Parse(kFirstAddress);
    if (scenario == kRemoveRow) {
        saved.SetItemState(-1, 0, LVIS_SELECTED);
        saved.SetItemState(saved.FindRow(saved.GetMachines().Find(first)), LVIS_SELECTED, LVIS_SELECTED);
    } else if (scenario == kRemoveManyRows) {
        // The first rows selected, as a shift-click down the list would.
        saved.SetItemState(-1, 0, LVIS_SELECTED);
        g_removed.clear();
        for (int row = 0; row < g_removing; ++row) {
            saved.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            g_removed.push_back(saved.GetRowMachine(row)->m_address.GetValue());
        }
    }
    bool byMenu = scenario == kRemoveRow || scenario == kRemoveManyRows;
    if (scenario == kAddAfterRemovals) {
        // The file on disk changes after this copy read it: a later stamp.
        ::Sleep(20);
        g_removed = RemoveInAnotherCopy(appData.Path() + "\\trovconf\\machines.xml", count);
    }

    g_typed = false;
    std::thread pinger = StartPinging(window.m_hWnd);
    g_okAt = 0;
    double start = Now();
    window.SendMessage(WM_COMMAND, MAKEWPARAM(byMenu ? ID_REMOVE_MACHINES : ID_ADD_MACHINES, 0), 0);
    double end = Now();
    round.wholeCommand = end - start;
    round.seconds = end - (byMenu ? start : g_okAt);
    StopPinging(pinger);
    round.stalled = g_stalled;

    std::string file = trovtest::TempDir::Read(appData.Path() + "\\trovconf\\machines.xml");
    if (scenario == kAddInDialog || scenario == kAddAfterRemovals) {
        CIpAddress added;
        added.Parse(kNewAddress);
        CMachine* machine = saved.GetMachines().Find(added);
        int left = scenario == kAddAfterRemovals ? count - g_removing : count;
        round.added = g_typed && g_okAt > 0 && machine && saved.FindRow(machine) >= 0 &&
                      saved.GetItemCount() == left + 1 &&
                      file.find(std::string("<KEY>") + kNewAddress + "</KEY>") != std::string::npos;
        if (scenario == kAddAfterRemovals) {
            bool gone = (int)g_removed.size() == g_removing;
            for (uint32_t address : g_removed)
                gone = gone && !saved.GetMachines().Find(CIpAddress(address)) &&
                       file.find("<KEY>" + std::string(CIpAddressText(address)) + "</KEY>") == std::string::npos;
            CIpAddress key;
            for (int row = 0; row < saved.GetItemCount() && gone; ++row)
                gone = saved.GetRowMachine(row) && saved.GetMachines().FindKeyOf(saved.GetRowMachine(row), &key);
            round.added = round.added && gone;
        }
    } else if (scenario == kRemoveManyInDialog || scenario == kRemoveManyRows) {
        bool gone = (int)g_removed.size() == g_removing;
        for (uint32_t address : g_removed)
            gone = gone && !saved.GetMachines().Find(CIpAddress(address));
        round.added = (byMenu || g_typed) && gone && saved.GetItemCount() == count - g_removing &&
                      file.find("<KEY>" + std::string(CIpAddressText(g_removed.front())) + "</KEY>") ==
                          std::string::npos &&
                      file.find("<KEY>" + std::string(CIpAddressText(g_removed.back())) + "</KEY>") ==
                          std::string::npos;
    } else {
        round.added = (byMenu || g_typed) && !saved.GetMachines().Find(first) &&
                      saved.GetItemCount() == count - 1 &&
                      file.find(std::string("<KEY>") + kFirstAddress + "</KEY>") == std::string::npos;
    }
    window.DestroyWindow();
    trovtest::PumpPending();
    return round;
}

// The saved list's own load: read the file, every machine its row.
double TimeLoad(const trovtest::TempDir& appData, const std::string& machinesXml, CWnd& parent)
{
    std::string path = appData.Write("trovconf/machines.xml", machinesXml);
    CMachinesListCtrl list;
    double start = Now();
    list.Create(&parent, 1001, path.c_str(), "", "", "", TRUE, nullptr, 0);
    list.MoveWindow(0, 0, 880, 300);
    list.CompleteStartUp();
    list.UpdateWindow();
    double seconds = Now() - start;
    list.DestroyWindow();
    trovtest::PumpPending();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    g_removing = argc > 3 ? std::atoi(argv[3]) : 2000;
    const char* only = argc > 4 ? argv[4] : nullptr;
    // A median of fewer rounds says little on a machine others share.
    if (count < 1 || count > 60000 || rounds < 5 || g_removing < 1 || g_removing >= count) {
        std::fprintf(stderr, "usage: trov_add_machines_bench [MACHINES (up to 60000)] [ROUNDS (5 or more)] "
                             "[REMOVED (fewer than MACHINES)] [add|add-after-removals|remove-one|remove-row|remove-many|remove-many-rows|startup]\n");
        return 2;
    }
    trovtest::InitFrameworkForTests();
    INITCOMMONCONTROLSEX controls = {sizeof controls, 0xFF};
    ::InitCommonControlsEx(&controls);
    AfxSocketInit();
    ScopedSeams seams;
    seams.Replace(g_appSeams.messageBox, AnswerBox);
    seams.Replace(g_appSeams.networkAdapters, NoAdapters);
    seams.Replace(g_appSeams.broadcast, NoBroadcast);
    seams.Replace(g_appSeams.runDialog, RunAddDialog);

    // The program reads its name from <module base name>.ini in the working
    // folder.
    trovtest::TempDir work, appData;
    ::SetCurrentDirectoryA(work.Path().c_str());
    work.Write("trov_add_machines_bench.ini", "[misc]\r\nname=TROVconf\r\n");
    ::CreateDirectoryA((appData.Path() + "\\trovconf").c_str(), nullptr);
    std::string machinesXml;
    {
        // Addresses of 10.0.0.0/16 upwards, none of them the new one.
        CMachineMap map;
        for (int i = 0; i < count; ++i) {
            uint32_t address = 0x0A000000u + (uint32_t)(i / 250) * 256u + (uint32_t)(i % 250) + 1u;
            CMachine* m = new CMachine(CIpAddress(address), 1);
            char text[64];
            std::snprintf(text, sizeof text, "controller-%05d", i);
            m->m_hostName = text;
            std::snprintf(text, sizeof text, "line %d", i % 40);
            m->m_comment = text;
            m->m_config = "dosing.lmx";
            m->m_ifNumber = 1;
            m->m_ifValues[kIf1Ip] = (const char*)CIpAddressText(address);
            m->SetVersion("4v2r11-b3");
            std::snprintf(text, sizeof text, "00:50:C2:%02X:%02X:%02X", (i >> 16) & 255, (i >> 8) & 255, i & 255);
            m->m_mac = text;
            map.SetMachine(CIpAddress(address), m);
        }
        std::string path = appData.Path() + "\\trovconf\\machines.xml";
        CString error;
        if (!CMachineListFile::WriteFile(path.c_str(), map, &error)) {
            std::fprintf(stderr, "trov_add_machines_bench: %s\n", (const char*)error);
            return 1;
        }
        map.DeleteAll();
        machinesXml = trovtest::TempDir::Read(path);
    }
    CWnd parent;
    parent.CreateEx(0, "STATIC", "load", WS_OVERLAPPEDWINDOW, CRect(10, 10, 910, 510), nullptr, 0);
    parent.ShowWindow(SW_SHOWNA);

    struct Case {
        Scenario scenario;
        const char* name;
        std::string what;
        bool dialog = true; // timed from the click on OK (else from the command or the window's creation)
    } cases[] = {
        {kAddInDialog, "add", "add one address"},
        {kAddAfterRemovals, "add-after-removals",
         "add one address after another copy removed " + std::to_string(g_removing)},
        {kRemoveInDialog, "remove-one", "remove one address in the dialog"},
        {kRemoveRow, "remove-row", "remove one saved row", false},
        {kRemoveManyInDialog, "remove-many", "remove " + std::to_string(g_removing) + " addresses in the dialog"},
        {kRemoveManyRows, "remove-many-rows", "remove " + std::to_string(g_removing) + " saved rows", false},
        {kStartUp, "startup", "start-up of the window not shown", false},
    };
    bool any = false;
    for (const Case& c : cases) {
        if (only && std::strcmp(only, c.name) != 0)
            continue;
        any = true;
        for (int i = 0; i < 2; ++i) {
            AddRound warm = TimeCommand(c.scenario, appData, machinesXml, count);
            if (!warm.added) {
                std::fprintf(stderr, "trov_add_machines_bench: %s did not do it\n", c.what.c_str());
                return 1;
            }
            TimeLoad(appData, machinesXml, parent);
        }
        std::vector<double> ratios, times, loads, stalls;
        for (int round = 0; round < rounds; ++round) {
            AddRound command;
            double load;
            if (round % 2 == 0) {
                command = TimeCommand(c.scenario, appData, machinesXml, count);
                load = TimeLoad(appData, machinesXml, parent);
            } else {
                load = TimeLoad(appData, machinesXml, parent);
                command = TimeCommand(c.scenario, appData, machinesXml, count);
            }
            if (!command.added) {
                std::fprintf(stderr, "trov_add_machines_bench: %s did not do it\n", c.what.c_str());
                return 1;
            }
            std::printf("%s, round %d: %.1f ms until %s (whole command %.1f ms), load %.1f ms "
                        "(ratio %.2f); longest unanswered %.1f ms\n",
                        c.name, round + 1, command.seconds * 1000,
                        c.scenario == kStartUp ? "start-up is over" : "the window answers",
                        command.wholeCommand * 1000, load * 1000,
                        command.seconds / load, command.stalled * 1000);
            std::fflush(stdout);
            ratios.push_back(command.seconds / load);
            times.push_back(command.seconds);
            loads.push_back(load);
            stalls.push_back(command.stalled);
        }
        std::printf("%d machines: %s, %s %.1f ms (goal under 1000 ms) against the list's load %.1f ms: "
                    "median ratio %.2f; longest unanswered %.1f ms\n",
                    count, c.what.c_str(),
                    c.dialog                    ? "from OK until the window answers"
                    : c.scenario == kStartUp ? "from its creation until start-up is over"
                                             : "from the command until the window answers",
                    Median(times) * 1000, Median(loads) * 1000, Median(ratios), Median(stalls) * 1000);
        std::fflush(stdout);
    }
    if (!any) {
        std::fprintf(stderr, "trov_add_machines_bench: no scenario named %s\n", only);
        return 2;
    }
    parent.DestroyWindow();
    CSettingsPaths::SetBaseFolderOverride(0, nullptr);
    CSettingsPaths::SetBaseFolderOverride(1, nullptr);
    return 0;
}
