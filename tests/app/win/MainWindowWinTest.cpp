// The main window under Wine (headless): start-up with a saved list,
// discovery replies from simulated controllers on loopback, sorting,
// filters, duplicate marks, blinking driven by timer messages, and the
// layout stored on closing and restored at the next start.
#include <winsock2.h>
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/MachineColumns.h"
#include "framework/win/Wnd.h"
#include "framework/win/Menu.h"
#include "framework/Array.h"
#include "app/win/AppDialogs.h"
#include "app/win/AppSeams.h"
#include "app/win/AppMessages.h"
#include "app/win/DlgAddMachines.h"
#include "app/win/trovconfDlg.h"
#include "res/resource.h"
#include "support/DRBSocket.h"
#include "tests/app/win/DialogTestSupport.h"
#include "tests/app/win/MainWindowFixture.h"
#include "tests/common/Loopback.h"
#include "tests/common/LoopBoundWin.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/PostedInputWin.h"
#include "tests/common/SimController.h"
#include "tests/common/SimUdpFixture.h"
#include "tests/common/TempDir.h"

namespace {

struct Box {
    std::string text, caption;
    HWND owner = nullptr;
};
std::vector<Box> g_boxes;
std::vector<std::string> g_probes;
std::vector<IP_ADAPTER_INFO> g_fakeAdapters;
bool g_haveAdapters = false;

int RecordBox(HWND owner, const char* text, const char* caption, UINT)
{
    g_boxes.push_back({text ? text : "", caption ? caption : "", owner});
    return IDOK;
}

void RecordProbe(const char* text, bool, CDiscoveryLog*)
{
    g_probes.push_back(text);
}

bool FakeAdapters(std::vector<IP_ADAPTER_INFO>* adapters)
{
    *adapters = g_fakeAdapters;
    return g_haveAdapters;
}

IP_ADAPTER_INFO Adapter(const char* description, const char* address)
{
    IP_ADAPTER_INFO a = {};
    lstrcpynA(a.Description, description, sizeof a.Description);
    lstrcpynA(a.IpAddressList.IpAddress.String, address, sizeof a.IpAddressList.IpAddress.String);
    return a;
}

const char kSaved[] =
    "<MACHINES>\n"
    " <MACHINE><HOSTNAME>Press &amp; Line</HOSTNAME><CONFIG>plant.lmx</CONFIG><IF>1</IF>"
    "<IF1><IP>10.1.0.5</IP></IF1><MAC>00:50:C2:00:00:01</MAC><VERSION>4v2r11-b3</VERSION><KEY>10.1.0.5</KEY></MACHINE>\n"
    " <MACHINE><HOSTNAME>Mixer</HOSTNAME><APPVERSION>1v10r0</APPVERSION><KEY>192.168.1.2</KEY></MACHINE>\n"
    " <MACHINE><HOSTNAME>Dryer</HOSTNAME><APPVERSION>1v9r5</APPVERSION><KEY>10.2.0.9</KEY></MACHINE>\n"
    "</MACHINES>\n";

// The drop handle the shell hands a window that accepts dropped files: the
// files' paths after a DROPFILES header, each ended by a zero, then a zero.
HDROP DropHandle(const std::vector<std::string>& paths)
{
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        size += path.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GHND, size);
    DROPFILES* files = static_cast<DROPFILES*>(::GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    char* text = reinterpret_cast<char*>(files + 1);
    for (const std::string& path : paths) {
        memcpy(text, path.c_str(), path.size() + 1);
        text += path.size() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class MainWindowTest : public ::testing::Test, protected trovtest::TestAppFolders {
protected:
    // The program's seams answered by the test, restored when it ends.
    ScopedSeams m_seams;

    void SetUp() override
    {
        trovtest::InitFrameworkForTests();
        StartSocketLayer();
        EnterAppFolders();
        g_boxes.clear();
        g_probes.clear();
        g_fakeAdapters.clear();
        g_haveAdapters = false;
        m_seams.Replace(g_appSeams.messageBox, RecordBox);
        m_seams.Replace(g_appSeams.broadcast, RecordProbe);
        m_seams.Replace(g_appSeams.networkAdapters, FakeAdapters);
    }

    void TearDown() override
    {
        m_window.reset();
        LeaveAppFolders();
    }

    void WriteIni(const std::string& text) { m_work.Write("app_tests.ini", text); }
    std::string IniValue(const char* section, const char* key) const
    {
        char value[256] = "";
        ::GetPrivateProfileStringA(section, key, "", value, sizeof value, IniFile().c_str());
        return value;
    }
    std::string SettingsFolder() const { return trovtest::SettingsFolder(m_appData); }
    std::string MachinesFile() const { return trovtest::MachinesFile(m_appData); }
    void WriteSaved(const std::string& text) { trovtest::WriteMachinesFile(m_appData, text); }

    bool Open() { return trovtest::OpenMainWindow(m_window); }

    // The caption's close button: what WM_CLOSE stores, then the window goes.
    void CloseAndDestroy()
    {
        m_window->SendMessage(WM_CLOSE);
        if (::IsWindow(m_window->m_hWnd))
            m_window->DestroyWindow();
        m_window.reset(); // settings.xml is written here
    }

    CMachinesListCtrl& Saved() { return m_window->GetSavedList(); }
    CMachinesListCtrl& Discovered() { return m_window->GetDiscoveredList(); }

    static std::vector<std::string> Column(CMachinesListCtrl& list, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back((const char*)list.GetItemText(row, column));
        return texts;
    }

    std::unique_ptr<CtrovconfDlg> m_window;
};

// Discovery on loopback: simulated controllers answer a probe sent to each
// of them; the window's timer 1 reads the replies from a reply socket of
// the test's own.
class MainWindowDiscoveryTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_block = trovtest::RandomLoopbackBlock();
        m_probePort = trovtest::RandomTestPort();
        m_replyPort = (uint16_t)(m_probePort + 1);
    }

    void AdoptSocket() { m_window->AdoptReplySocket(new CDRBSocketUDP(m_replyPort, 1, m_block | 100, 1)); }

    trovtest::SimController& AddController(int last, const char* ip, const char* mac, const char* host,
                                           bool identButton = false)
    {
        trovtest::SimControllerIdentity id = trovtest::DiscoveryIdentity(ip, mac, host);
        id.identButton = identButton;
        uint16_t probePort = (uint16_t)(m_probePort + 2 + last);
        trovtest::SimController& sim = trovtest::StartSimUdp(m_sims, id, m_block | last, probePort, m_replyPort);
        CDRBSocketUDPClient prober(probePort, m_block | last, htonl(m_block | 100));
        EXPECT_EQ(15, prober.Write("Trov:KnockKnock", 15));
        return sim;
    }

    // Timer 1 until the discovered list has rows rows (or the tests' bound
    // for what should happen is over; the caller checks).  Between ticks the
    // test waits for the next reply, or 20 ms: the reply socket posts its
    // notice to the window when a reply arrives.  The notices are taken off
    // the queue undispatched (timer 1 takes the replies here), so that the
    // wait sees the next one.
    void ReceiveUntil(int rows)
    {
        const DWORD start = ::GetTickCount();
        while (Discovered().GetItemCount() < rows && ::GetTickCount() - start < (DWORD)trovtest::kEventBoundMs) {
            m_window->SendMessage(WM_TIMER, CtrovconfDlg::kTimerReceive);
            if (Discovered().GetItemCount() >= rows)
                break;
            MSG notice;
            while (::PeekMessageA(&notice, m_window->m_hWnd, WM_DISCOVERY_REPLIES, WM_DISCOVERY_REPLIES, PM_REMOVE)) {
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
        }
        m_window->SendMessage(WM_TIMER, CtrovconfDlg::kTimerReceive);
    }

    uint32_t m_block = 0;
    uint16_t m_probePort = 0, m_replyPort = 0;
    std::vector<std::unique_ptr<trovtest::SimController>> m_sims;
};

} // namespace

TEST_F(MainWindowTest, ComesUpWithTheSavedMachines)
{
    WriteSaved(kSaved);
    ASSERT_TRUE(Open());
    CString title;
    m_window->GetWindowText(title);
    EXPECT_STREQ("TROVconf v4.5r9", title);
    ASSERT_EQ(3, Saved().GetItemCount());
    EXPECT_EQ(0, Discovered().GetItemCount());
    // Cells as the user reads them ("&" doubled for the list's drawing).
    int press = -1;
    for (int row = 0; row < 3; ++row)
        if (Saved().GetItemText(row, kColumnAddress) == "10.1.0.5")
            press = row;
    ASSERT_GE(press, 0);
    EXPECT_STREQ("Press && Line", Saved().GetItemText(press, kColumnDeviceId));
    EXPECT_STREQ("plant", Saved().GetItemText(press, kColumnAppName));
    EXPECT_STREQ("4v2r11-b3", Saved().GetItemText(press, kColumnFirmware));
    EXPECT_STREQ("1", Saved().GetItemText(press, kColumnEthPort));
    EXPECT_EQ(kRowColourPending, Saved().GetRowColour(press)); // not answered yet: grey
    ASSERT_EQ(1u, g_probes.size());
    EXPECT_EQ("Trov:KnockKnock", g_probes[0]);
    EXPECT_TRUE(g_boxes.empty());
    // The log pane starts hidden; the lists share the window.
    EXPECT_EQ(0, m_window->GetLogSplitter().m_secondShown);
    CRect client, splitter;
    m_window->GetClientRect(&client);
    m_window->GetLogSplitter().GetWindowRect(&splitter);
    EXPECT_EQ(client.Width(), splitter.Width());
}

namespace {

// What the window run modally showed when: machines read and rows filled
// at its first show and first paint, start-up boxes and their owner, and
// the first probe.
struct StartUpTrace {
    CtrovconfDlg* window = nullptr;
    int machinesAtShow = -1, rowsAtShow = -1, machinesAtPaint = -1, rowsAtPaint = -1;
    std::vector<std::string> boxes;
    int boxesWithoutTheShownWindow = 0;
    int rowsAtProbe = -1;
    int probes = 0;
    // The rows stand as if each had been put at the top in turn: the last
    // machine of the map first, the first last.
    bool rowsInInsertionOrder = false;    // A message posted to the window at its first paint: the rows there
    // when the window took it (it answers while the list is read).
    int rowsAtAnswer = -1;
};
const UINT kStartUpPing = WM_APP + 998;
StartUpTrace g_startUp;

LRESULT CALLBACK TraceStartUp(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    CtrovconfDlg* window = g_startUp.window;
    if (code == HC_ACTION && window && message->hwnd == window->m_hWnd) {
        CMachinesListCtrl& saved = window->GetSavedList();
        if (message->message == WM_SHOWWINDOW && message->wParam && g_startUp.machinesAtShow < 0) {
            g_startUp.machinesAtShow = (int)saved.GetMachines().GetCount();
            g_startUp.rowsAtShow = saved.GetItemCount();
        }
        if (message->message == WM_PAINT && g_startUp.machinesAtPaint < 0) {
            g_startUp.machinesAtPaint = (int)saved.GetMachines().GetCount();
            g_startUp.rowsAtPaint = saved.GetItemCount();
            window->PostMessage(kStartUpPing);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK TraceStartUpAnswer(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == kStartUpPing && g_startUp.window)
        g_startUp.rowsAtAnswer = g_startUp.window->GetSavedList().GetItemCount();
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

int TraceStartUpBox(HWND owner, const char* text, const char*, UINT)
{
    g_startUp.boxes.push_back(text ? text : "");
    if (!g_startUp.window || owner != g_startUp.window->m_hWnd || !::IsWindowVisible(owner))
        ++g_startUp.boxesWithoutTheShownWindow;
    return IDOK;
}

void TraceStartUpProbe(const char*, bool, CDiscoveryLog*)
{
    ++g_startUp.probes;
    if (CtrovconfDlg* window = g_startUp.window) {
        CMachinesListCtrl& saved = window->GetSavedList();
        g_startUp.rowsAtProbe = saved.GetItemCount();
        const CMachineMap& map = saved.GetMachines();
        const CMachine* last = nullptr;
        for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p))
            last = p->value;
        int rows = saved.GetItemCount();
        g_startUp.rowsInInsertionOrder = rows > 1 && last == saved.GetRowMachine(0) &&
                                         map.PGetFirstAssoc()->value == saved.GetRowMachine(rows - 1);
        window->PostMessage(WM_COMMAND, IDCANCEL);
    }
}

} // namespace

TEST_F(MainWindowTest, RunModallyTheWindowIsPaintedBeforeItReadsALongSavedList)
{
    // A list of thousands of machines must not keep the window from
    // appearing: it shows and paints, then reads and fills its rows, then
    // says what start-up had to say with the window behind each message.
    std::string xml = "<MACHINES>\n";
    for (int i = 0; i < 2000; ++i)
        xml += "<MACHINE><HOSTNAME>m" + std::to_string(i) + "</HOSTNAME><KEY>10.5." + std::to_string(i / 250) + "." +
               std::to_string(i % 250 + 1) + "</KEY></MACHINE>\n";
    // Two machines of one address: the list has something to say.
    xml += "<MACHINE><HOSTNAME>twin</HOSTNAME><KEY>10.5.0.1</KEY></MACHINE>\n";
    WriteSaved(xml + "</MACHINES>\n");
    // The reply port of the adapter's address is taken, not to be shared:
    // the reply socket cannot be opened, which start-up says too.
    uint32_t taken = trovtest::RandomLoopbackBlock() | 7;
    CDRBSocketUDP holder(kDiscoveryReplyPort, 1, taken, 0);
    g_fakeAdapters = {Adapter("Taken", trovtest::AddressText(taken).c_str())};
    g_haveAdapters = true;
    g_startUp = StartUpTrace();
    m_seams.Replace(g_appSeams.messageBox, TraceStartUpBox);
    m_seams.Replace(g_appSeams.broadcast, TraceStartUpProbe);
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, TraceStartUp, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    HHOOK answers = ::SetWindowsHookExA(WH_GETMESSAGE, TraceStartUpAnswer, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, answers);
    m_window.reset(new CtrovconfDlg);
    g_startUp.window = m_window.get();
    {
        // The window ends at its start-up's probe; one whose start-up stops
        // before it ends at the bound by the thread's quit.  The bound is
        // each stage's (a slice of the list read, a box, the probe), named
        // by what the start-up has done so far: the whole start-up of a long
        // list takes seconds, which a loaded machine makes many times more.
        const auto stage = [] {
            CtrovconfDlg* pWindow = g_startUp.window;
            CMachinesListCtrl* pList = pWindow != nullptr ? &pWindow->GetSavedList() : nullptr;
            const int nRows = pList != nullptr && pList->GetSafeHwnd() != nullptr ? pList->GetItemCount() : 0;
            return UINT_PTR(1 + nRows + g_startUp.boxes.size() + size_t(g_startUp.probes));
        };
        trovtest::CLoopBound bound(trovtest::CLoopBound::Quit(), stage, DWORD(trovtest::kEventBoundMs));
        m_window->DoModal();
        EXPECT_FALSE(bound.Reached()) << "the start-up did not come to its probe: the test's bound ended the window";
    }
    ::UnhookWindowsHookEx(answers);
    ::UnhookWindowsHookEx(hook);
    g_startUp.window = nullptr;

    EXPECT_EQ(0, g_startUp.machinesAtShow);
    EXPECT_EQ(0, g_startUp.rowsAtShow);
    EXPECT_EQ(0, g_startUp.machinesAtPaint);
    EXPECT_EQ(0, g_startUp.rowsAtPaint);
    EXPECT_EQ(0, g_startUp.rowsAtAnswer);
    ASSERT_EQ(2u, g_startUp.boxes.size());
    EXPECT_NE(std::string::npos, g_startUp.boxes[0].find("1 with the address of a later machine")) << g_startUp.boxes[0];
    EXPECT_EQ("Unable to listen on broadcast port", g_startUp.boxes[1]);
    EXPECT_EQ(0, g_startUp.boxesWithoutTheShownWindow);
    // The probe goes once the saved machines are there for its replies.
    EXPECT_EQ(1, g_startUp.probes);
    EXPECT_EQ(2000, g_startUp.rowsAtProbe);
    EXPECT_TRUE(g_startUp.rowsInInsertionOrder);
}

TEST_F(MainWindowTest, TheSavedListFillsASliceAtATimeAndACommandCompletesItFirst)
{
    std::string xml = "<MACHINES>\n";
    for (int i = 0; i < 500; ++i)
        xml += "<MACHINE><HOSTNAME>m" + std::to_string(i) + "</HOSTNAME><KEY>10.6." + std::to_string(i / 250) + "." +
               std::to_string(i % 250 + 1) + "</KEY></MACHINE>\n";
    WriteSaved(xml + "</MACHINES>\n");
    m_window.reset(new CtrovconfDlg);
    ASSERT_TRUE(m_window->Create(IDD_TROVCONF_DIALOG));
    // Slices of no time at all still add rows, in their final order.
    Saved().LoadSavedMachines();
    EXPECT_TRUE(Saved().FillSome(0));
    int first = Saved().GetItemCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 500);
    EXPECT_TRUE(Saved().FillSome(0));
    EXPECT_GT(Saved().GetItemCount(), first);
    const CMachineMap& map = Saved().GetMachines();
    const CMachine* last = nullptr;
    for (const CMachineMap::CPair* p = map.PGetFirstAssoc(); p; p = map.PGetNextAssoc(p))
        last = p->value;
    EXPECT_EQ(last, Saved().GetRowMachine(0));
    // A reply for a machine without its row yet: the rows are completed
    // first, and no machine gets two.
    CMachine* waiting = map.PGetFirstAssoc()->value;
    ASSERT_EQ(-1, Saved().FindRow(waiting));
    waiting->m_state = kMachineAnswered;
    Saved().UpdateRow(waiting);
    EXPECT_TRUE(Saved().IsStartUpOver());
    ASSERT_EQ(500, Saved().GetItemCount());
    EXPECT_EQ(499, Saved().FindRow(waiting));
    // The window's own start-up still ends, with its probe.
    ASSERT_TRUE(trovtest::PumpUntil([&] { return m_window->IsStartUpOver(); }, 20000));
    EXPECT_EQ(1u, g_probes.size());
    EXPECT_EQ(500, Saved().GetItemCount());
    // The list filled in a window not yet shown draws again once its rows
    // are all there, and shows with the window.
    EXPECT_NE(0u, Saved().GetStyle() & WS_VISIBLE);
    m_window->ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(Saved().IsWindowVisible());
}

TEST_F(MainWindowTest, TwoWindowsOnOneListKeepEachOthersMachines)
{
    // Two copies of the program on one machines.xml: each adds a machine
    // and saves its own list; neither loses what the other saved.
    WriteSaved(kSaved);
    ASSERT_TRUE(Open());
    std::unique_ptr<CtrovconfDlg> other;
    ASSERT_TRUE(trovtest::OpenMainWindow(other));
    auto add = [](CtrovconfDlg& window, uint32_t address, const char* host) {
        CMachine* machine = new CMachine(CIpAddress(address), 1);
        machine->m_hostName = host;
        window.GetSavedList().GetMachines().SetMachine(CIpAddress(address), machine);
        window.GetSavedList().UpdateRow(machine); // shown and saved
        trovtest::PumpPending();
    };
    add(*m_window, 0x0A090901, "from A");
    add(*other, 0x0A090902, "from B");
    std::string file = trovtest::TempDir::Read(MachinesFile());
    for (const char* key : {"10.1.0.5", "192.168.1.2", "10.2.0.9", "10.9.9.1", "10.9.9.2"})
        EXPECT_NE(std::string::npos, file.find(std::string("<KEY>") + key + "</KEY>")) << key;
    // B shows A's machine and says so: a line, and a box the first time.
    CMachinesListCtrl& b = other->GetSavedList();
    EXPECT_EQ(5, b.GetItemCount());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("changed by another program")) << g_boxes[0].text;
    std::string log = (const char*)other->GetLogPane().GetTextUtf8();
    EXPECT_NE(std::string::npos, log.find("1 machine(s) added")) << log;

    // A's next save brings B's machine to A; B's next merge is a line only.
    add(*m_window, 0x0A090903, "A again");
    EXPECT_EQ(6, Saved().GetItemCount());
    EXPECT_EQ(2u, g_boxes.size());
    add(*other, 0x0A090904, "B again");
    EXPECT_EQ(7, b.GetItemCount());
    EXPECT_EQ(2u, g_boxes.size());
    log = (const char*)other->GetLogPane().GetTextUtf8();
    EXPECT_NE(log.find("changed by another program"), log.rfind("changed by another program")) << log;
    other->DestroyWindow();
}

TEST_F(MainWindowTest, AMachineOneWindowRemovedLeavesTheOtherWindowAtItsNextSave)
{
    // Two copies of the program on one machines.xml: A removes a machine;
    // B, which never touched it, saves for a reason of its own.  The
    // machine is gone from the file and from both windows.
    WriteSaved(kSaved);
    ASSERT_TRUE(Open());
    std::unique_ptr<CtrovconfDlg> other;
    ASSERT_TRUE(trovtest::OpenMainWindow(other));
    CMachinesListCtrl& a = Saved();
    CMachinesListCtrl& b = other->GetSavedList();
    const CIpAddress kMixer(0xC0A80102);
    auto rowOf = [&](CMachinesListCtrl& list) {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetRowMachine(row)->m_address == kMixer)
                return row;
        return -1;
    };
    ASSERT_GE(rowOf(a), 0);
    ASSERT_GE(rowOf(b), 0);
    a.SetItemState(-1, 0, LVIS_SELECTED);
    a.SetItemState(rowOf(a), LVIS_SELECTED, LVIS_SELECTED);
    m_window->SetActiveList(&a);
    m_window->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REMOVE_MACHINES, 0), 0);
    ASSERT_EQ(-1, rowOf(a));

    CMachine* added = new CMachine(CIpAddress(0x0A090901), 1);
    b.GetMachines().SetMachine(added->m_address, added);
    b.UpdateRow(added); // shown and saved
    trovtest::PumpPending();
    std::string file = trovtest::TempDir::Read(MachinesFile());
    EXPECT_EQ(std::string::npos, file.find("<KEY>192.168.1.2</KEY>")) << file;
    EXPECT_NE(std::string::npos, file.find("<KEY>10.9.9.1</KEY>")) << file;
    EXPECT_EQ(-1, rowOf(b));
    EXPECT_FALSE(b.GetMachines().Find(kMixer));
    EXPECT_EQ(3, b.GetItemCount());
    std::string log = (const char*)other->GetLogPane().GetTextUtf8();
    EXPECT_NE(std::string::npos, log.find("1 machine(s) removed")) << log;

    // A's next save takes B's machine and still lacks the removed one.
    a.GetMachines().Find(CIpAddress(0x0A010005))->m_comment = "later";
    a.Save();
    trovtest::PumpPending();
    EXPECT_EQ(-1, rowOf(a));
    EXPECT_EQ(3, a.GetItemCount());
    file = trovtest::TempDir::Read(MachinesFile());
    EXPECT_EQ(std::string::npos, file.find("<KEY>192.168.1.2</KEY>")) << file;
    other->DestroyWindow();
}

TEST_F(MainWindowTest, AListSetAsideAtASaveIsAlwaysShownInABoxOfTheWindow)
{
    // The copy's one box about merges was used by another copy's machine;
    // then the file turns unreadable behind its back.  Keeping it aside is
    // said in a box owned by the main window, each time, and the log pane
    // (hidden) has the line too.
    WriteSaved(kSaved);
    ASSERT_TRUE(Open());
    ASSERT_FALSE(m_window->IsLogPaneShown());
    std::unique_ptr<CtrovconfDlg> other;
    ASSERT_TRUE(trovtest::OpenMainWindow(other));
    CMachine* added = new CMachine(CIpAddress(0x0A090901), 1);
    other->GetSavedList().GetMachines().SetMachine(added->m_address, added);
    other->GetSavedList().UpdateRow(added);
    other->DestroyWindow();
    other.reset();
    int comment = 0;
    auto save = [&] {
        Saved().GetMachines().Find(CIpAddress(0x0A010005))->m_comment.Format("change %d", ++comment);
        Saved().Save();
        trovtest::PumpPending();
    };
    save();
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("1 machine(s) added")) << g_boxes[0].text;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        WriteSaved("<MACHINES><MACHINE><KEY>10.0.0.9</KEY>");
        save();
        ASSERT_EQ(1u + round, g_boxes.size());
        const Box& box = g_boxes.back();
        EXPECT_NE(std::string::npos, box.text.find("cannot be read")) << box.text;
        EXPECT_NE(std::string::npos, box.text.find("It was kept as " + MachinesFile() + ".bad")) << box.text;
        EXPECT_EQ(m_window->m_hWnd, box.owner);
    }
    std::string log = (const char*)m_window->GetLogPane().GetTextUtf8();
    EXPECT_NE(std::string::npos, log.find("It was kept as")) << log;
}

TEST_F(MainWindowTest, WithoutAnIniFileTheProgramSaysSoAndStillWritesItsSettings)
{
    ::DeleteFileA(IniFile().c_str());
    EXPECT_FALSE(Open());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(0u, g_boxes[0].text.find("No ini file found"));
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("app_tests.ini"));
    EXPECT_EQ("Unable to start", g_boxes[0].caption);
    m_window.reset();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((SettingsFolder() + "\\settings.xml").c_str()));

    // A file without the name entry says that instead.
    g_boxes.clear();
    WriteIni("[misc]\r\nadapter=2\r\n");
    EXPECT_FALSE(Open());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("has no name entry"));
}

TEST_F(MainWindowTest, ASettingsFolderThatCannotBeMadeIsReportedAndTheWindowStillRuns)
{
    // A file stands where the application-data folder should be.
    std::string blocked = m_appData.Write("not-a-folder", "x");
    CSettingsPaths::SetBaseFolderOverride(0, (blocked + "\\inside").c_str());
    ASSERT_TRUE(Open());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("cannot be created")) << g_boxes[0].text;
    EXPECT_EQ(0, Saved().GetItemCount());
    CloseAndDestroy(); // nothing can be written: no crash, no message
    EXPECT_EQ(1u, g_boxes.size());
}

// The files of a folder, by name.
static std::vector<std::string> FolderFiles(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// Another program holding a file open without sharing it.
static HANDLE HoldFile(const std::string& path)
{
    return ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
}

TEST_F(MainWindowTest, FailedSavesAreShownAndTheMachinesAreWrittenByALaterSave)
{
    WriteSaved(kSaved);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(g_boxes.empty());
    std::string before = trovtest::TempDir::Read(MachinesFile());
    // A new machine: the file no longer holds the list.
    Saved().GetMachines().SetMachine(CIpAddress(0x0A090909), new CMachine(CIpAddress(0x0A090909), 1));
    HANDLE held = HoldFile(MachinesFile());
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    // Each failed save is a line in the log pane, said once the handler at
    // work is over (saves within one command are one line); the message
    // box comes for the first of a run of failures.
    const std::string kFailed = "The machine list could not be saved";
    EXPECT_FALSE(Saved().Save());
    EXPECT_FALSE(Saved().Save());
    EXPECT_TRUE(g_boxes.empty());
    trovtest::PumpPending();
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(0u, g_boxes[0].text.find(kFailed)) << g_boxes[0].text;
    EXPECT_EQ("", g_boxes[0].caption); // the application's name
    std::string log = (const char*)m_window->GetLogPane().GetTextUtf8();
    size_t first = log.find(kFailed);
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_EQ(std::string::npos, log.find(kFailed, first + 1)) << log;
    EXPECT_FALSE(Saved().Save());
    trovtest::PumpPending();
    EXPECT_EQ(1u, g_boxes.size());
    log = (const char*)m_window->GetLogPane().GetTextUtf8();
    first = log.find(kFailed);
    EXPECT_NE(std::string::npos, log.find(kFailed, first + 1)) << log;
    // No temporary file is left in the folder.
    EXPECT_EQ((std::vector<std::string>{"machines.xml"}), FolderFiles(SettingsFolder()));
    ::CloseHandle(held);
    EXPECT_EQ(before, trovtest::TempDir::Read(MachinesFile()));

    // The list kept its machines: once the file is free they are written.
    EXPECT_TRUE(Saved().Save());
    std::string after = trovtest::TempDir::Read(MachinesFile());
    for (const char* key : {"10.1.0.5", "192.168.1.2", "10.2.0.9", "10.9.9.9"})
        EXPECT_NE(std::string::npos, after.find(std::string("<KEY>") + key + "</KEY>")) << key;
    // A new failure after a success is shown again.
    Saved().GetMachines().Find(CIpAddress(0x0A090909))->m_comment = "changed";
    held = HoldFile(MachinesFile());
    EXPECT_FALSE(Saved().Save());
    trovtest::PumpPending();
    EXPECT_EQ(2u, g_boxes.size());
    ::CloseHandle(held);

    // settings.xml is written as the window goes; when it cannot be, that
    // is shown too, and nothing is left behind.
    std::string settings = SettingsFolder() + "\\settings.xml";
    held = HoldFile(settings);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    CloseAndDestroy();
    ::CloseHandle(held);
    ASSERT_EQ(3u, g_boxes.size());
    EXPECT_EQ(0u, g_boxes[2].text.find("The settings could not be saved")) << g_boxes[2].text;
    EXPECT_EQ((std::vector<std::string>{"machines.xml", "settings.xml"}), FolderFiles(SettingsFolder()));
    EXPECT_EQ("", trovtest::TempDir::Read(settings));
}

TEST_F(MainWindowTest, StartUpMessagesComeOnceTheWindowIsUp)
{
    // settings.xml held by another program and a machine list with two
    // machines of one address: both are said once, after the window was
    // made, owned by it.
    ::CreateDirectoryA(SettingsFolder().c_str(), nullptr);
    std::string settings = SettingsFolder() + "\\settings.xml";
    const std::string kept = "<VLUMEX><splitter>150</splitter></VLUMEX>";
    {
        FILE* f = fopen(settings.c_str(), "wb");
        ASSERT_TRUE(f);
        fputs(kept.c_str(), f);
        fclose(f);
    }
    WriteSaved("<MACHINES><MACHINE><HOSTNAME>a</HOSTNAME><KEY>10.0.0.1</KEY></MACHINE>"
               "<MACHINE><HOSTNAME>b</HOSTNAME><KEY>10.0.0.1</KEY></MACHINE></MACHINES>");
    HANDLE held = HoldFile(settings);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    m_window.reset(new CtrovconfDlg);
    ASSERT_TRUE(m_window->Create(IDD_TROVCONF_DIALOG));
    EXPECT_TRUE(g_boxes.empty()); // nothing before the window is there
    ASSERT_TRUE(trovtest::PumpUntil([&] { return m_window->IsStartUpOver(); }, 20000));
    ::CloseHandle(held);
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("settings.xml cannot be opened")) << g_boxes[0].text;
    EXPECT_NE(std::string::npos, g_boxes[1].text.find("1 with the address of a later machine")) << g_boxes[1].text;
    EXPECT_EQ(1, Saved().GetItemCount());
    m_window->SetWindowPos(nullptr, 5, 6, 700, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    CloseAndDestroy();
    EXPECT_EQ(2u, g_boxes.size()); // said once
    EXPECT_EQ(kept, trovtest::TempDir::Read(settings));
    EXPECT_NE(std::string::npos, trovtest::TempDir::Read(MachinesFile() + ".bad").find("<HOSTNAME>a</HOSTNAME>"));
}

TEST_F(MainWindowTest, EveryColumnSortsAndTheHeaderShowsTheArrow)
{
    WriteSaved(kSaved);
    ASSERT_TRUE(Open());
    CMachinesListCtrl& list = Saved();
    list.Sort(kColumnAddress, TRUE);
    EXPECT_EQ((std::vector<std::string>{"10.1.0.5", "10.2.0.9", "192.168.1.2"}), Column(list, kColumnAddress));
    list.Sort(kColumnAppVersion, TRUE); // numbers, not text: 1v9r5 before 1v10r0
    EXPECT_EQ((std::vector<std::string>{"", "1v9r5", "1v10r0"}), Column(list, kColumnAppVersion));
    list.Sort(kColumnDeviceId, FALSE);
    EXPECT_EQ((std::vector<std::string>{"Press && Line", "Mixer", "Dryer"}), Column(list, kColumnDeviceId));
    // Every column gives an order without losing a row.
    for (int c = 0; c < kMachineColumnCount; ++c) {
        list.Sort(c, TRUE);
        EXPECT_EQ(3, list.GetItemCount());
    }
    // A click with the mouse on the "Device ID" header item: ascending,
    // then, clicked again, the other way, with the arrow.  (By address
    // first, which orders the names neither way.)
    list.Sort(kColumnAddress, TRUE);
    HWND header = list.GetHeader().m_hWnd;
    RECT title = {};
    Header_GetItemRect(header, kColumnDeviceId, &title);
    const POINT middle = {(title.left + title.right) / 2, (title.top + title.bottom) / 2};
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    trovtest::PostClickAt(header, middle);
    EXPECT_TRUE(trovtest::PumpUntil([&] {
        return Column(list, kColumnDeviceId) == std::vector<std::string>{"Dryer", "Mixer", "Press && Line"};
    }));
    list.GetHeader().GetItem(kColumnDeviceId, &item);
    EXPECT_TRUE(item.fmt & HDF_SORTUP);
    trovtest::PostClickAt(header, middle);
    EXPECT_TRUE(trovtest::PumpUntil([&] {
        return Column(list, kColumnDeviceId) == std::vector<std::string>{"Press && Line", "Mixer", "Dryer"};
    }));
    list.GetHeader().GetItem(kColumnDeviceId, &item);
    EXPECT_TRUE(item.fmt & HDF_SORTDOWN);
    EXPECT_FALSE(item.fmt & HDF_SORTUP);
    // Row colours travel with their rows.
    for (int row = 0; row < list.GetItemCount(); ++row)
        EXPECT_EQ(MachineRowColour(*list.GetRowMachine(row), false), list.GetRowColour(row)) << row;
}

TEST_F(MainWindowTest, FiltersShowOnlyMatchingSavedMachines)
{
    WriteSaved(kSaved);
    ASSERT_TRUE(Open());
    CMachinesListCtrl& list = Saved();
    list.ShowFilterBar(TRUE);
    list.SetColumnFilter(kColumnAddress, "10.");
    EXPECT_EQ(2, list.GetItemCount());
    list.SetColumnFilter(kColumnDeviceId, "er"); // Mixer, Dryer
    ASSERT_EQ(1, list.GetItemCount());
    EXPECT_STREQ("Dryer", list.GetItemText(0, kColumnDeviceId));
    list.SetColumnFilter(kColumnAddress, nullptr);
    EXPECT_EQ(2, list.GetItemCount());
    list.SetColumnFilter(kColumnDeviceId, nullptr);
    EXPECT_EQ(3, list.GetItemCount());
    // Filtering never touched the saved machines.
    EXPECT_EQ(3, list.GetMachines().GetCount());
}

TEST_F(MainWindowTest, FilterBarChangeSetsTheColumnFilter)
{
    WriteSaved(kSaved);
    ASSERT_TRUE(Open());
    CMachinesListCtrl& list = Saved();
    list.ShowFilterBar(TRUE);
    // A filter typed into the header's filter bar arrives as HDN_FILTERCHANGE.
    char text[] = "192";
    HD_TEXTFILTERA filter = {text, 256};
    HDITEMA item = {};
    item.mask = HDI_FILTER;
    item.type = HDFT_ISSTRING;
    item.pvFilter = &filter;
    list.GetHeader().SetItem(kColumnAddress, &item);
    char back[257] = "";
    HD_TEXTFILTERA readBack = {back, 256};
    HDITEMA check = item;
    check.pvFilter = &readBack;
    if (!list.GetHeader().GetItem(kColumnAddress, &check) || strcmp(back, "192") != 0)
        GTEST_SKIP() << "this system's header control keeps no filter texts";
    NMHEADERA change = {};
    change.hdr.hwndFrom = list.GetHeader().m_hWnd;
    change.hdr.code = HDN_FILTERCHANGE;
    change.iItem = kColumnAddress;
    list.SendMessage(WM_NOTIFY, 0, (LPARAM)&change);
    ASSERT_EQ(1, list.GetItemCount());
    EXPECT_STREQ("192.168.1.2", list.GetItemText(0, kColumnAddress));
    // No value: the column's filter goes.
    item.type = HDFT_ISSTRING | HDFT_HASNOVALUE;
    list.GetHeader().SetItem(kColumnAddress, &item);
    list.SendMessage(WM_NOTIFY, 0, (LPARAM)&change);
    EXPECT_EQ(3, list.GetItemCount());
}

TEST_F(MainWindowDiscoveryTest, RepliesFillTheDiscoveredListAndUpdateTheSavedMachine)
{
    const std::string ip = trovtest::AddressText(m_block | 1);
    const std::string saved = "<MACHINES>\n <MACHINE><HOSTNAME>old name</HOSTNAME><IF>1</IF><MAC>00:50:C2:00:00:01</MAC>"
                              "<KEY>10.9.9.9</KEY></MACHINE>\n</MACHINES>\n";
    WriteSaved(saved);
    ASSERT_TRUE(Open());
    AdoptSocket();
    AddController(1, ip.c_str(), "00:50:C2:00:00:01", "Mixer-1");
    AddController(2, trovtest::AddressText(m_block | 2).c_str(), "00:50:C2:00:00:02", "Press-2");
    ReceiveUntil(2);
    ASSERT_EQ(2, Discovered().GetItemCount());
    std::vector<std::string> hosts = Column(Discovered(), kColumnDeviceId);
    std::sort(hosts.begin(), hosts.end());
    EXPECT_EQ((std::vector<std::string>{"Mixer-1", "Press-2"}), hosts);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(kRowColourAnswered, Discovered().GetRowColour(row));

    // The saved machine (same MAC and interface) took the reply and turned
    // black; machines.xml keeps its KEY and has the new name.
    ASSERT_EQ(1, Saved().GetItemCount());
    EXPECT_STREQ("Mixer-1", Saved().GetItemText(0, kColumnDeviceId));
    EXPECT_STREQ(ip.c_str(), Saved().GetItemText(0, kColumnAddress));
    EXPECT_EQ(kRowColourAnswered, Saved().GetRowColour(0));
    std::string file = trovtest::TempDir::Read(MachinesFile());
    EXPECT_NE(std::string::npos, file.find("<HOSTNAME>Mixer-1</HOSTNAME>")) << file;
    EXPECT_NE(std::string::npos, file.find("<KEY>10.9.9.9</KEY>")) << file;
}

TEST_F(MainWindowDiscoveryTest, OneAddOverAListThatCannotBeWrittenIsOneLineWhileRepliesCome)
{
    // Another program holds machines.xml.  An Add saves the list several
    // times, and the replies to its probe update the saved machine and save
    // again: one user action, one line and one box.  The next user action
    // says it again.
    WriteSaved("<MACHINES>\n <MACHINE><HOSTNAME>old name</HOSTNAME><IF>1</IF><MAC>00:50:C2:00:00:01</MAC>"
               "<KEY>10.9.9.9</KEY></MACHINE>\n <MACHINE><HOSTNAME>old name</HOSTNAME><IF>1</IF>"
               "<MAC>00:50:C2:00:00:02</MAC><KEY>10.9.9.8</KEY></MACHINE>\n</MACHINES>\n");
    ASSERT_TRUE(Open());
    AdoptSocket();
    HANDLE held = ::CreateFileA(MachinesFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ScopedSeam dialogs(g_appSeams.runDialog, [](CDialog& d) {
        static_cast<CDlgAddMachines&>(d).m_addresses.AddTail(CIpAddress(0x0A090901));
        return (INT_PTR)IDOK;
    });
    m_window->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ADD_MACHINES, 0), 0);
    trovtest::PumpPending(); // the Add's failure is said before the replies come
    // The saved machines' controllers answer the probe.
    AddController(1, trovtest::AddressText(m_block | 1).c_str(), "00:50:C2:00:00:01", "Mixer-1");
    ReceiveUntil(1);
    AddController(2, trovtest::AddressText(m_block | 2).c_str(), "00:50:C2:00:00:02", "Mixer-2");
    ReceiveUntil(2);
    trovtest::PumpPending();
    ASSERT_EQ(2, Discovered().GetItemCount());
    for (uint32_t key : {0x0A090909u, 0x0A090908u})
        EXPECT_NE("old name", std::string((const char*)Saved().GetMachines().Find(CIpAddress(key))->m_hostName));
    const std::string kFailed = "The machine list could not be saved";
    auto countLines = [&] {
        std::string log = (const char*)m_window->GetLogPane().GetTextUtf8();
        int count = 0;
        for (size_t at = log.find(kFailed); at != std::string::npos; at = log.find(kFailed, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(1, countLines());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(0u, g_boxes[0].text.find(kFailed)) << g_boxes[0].text;

    // Removing a machine is another action: another line (the box came
    // with the first failure of the run).
    Saved().SetItemState(-1, 0, LVIS_SELECTED);
    Saved().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_window->SetActiveList(&Saved());
    m_window->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REMOVE_MACHINES, 0), 0);
    trovtest::PumpPending();
    EXPECT_EQ(2, countLines());
    EXPECT_EQ(1u, g_boxes.size());
    ::CloseHandle(held);
}

TEST_F(MainWindowDiscoveryTest, SameAddressWithAnotherMacIsMarkedInBothLists)
{
    const std::string ip = trovtest::AddressText(m_block | 7);
    WriteSaved("<MACHINES><MACHINE><IF>1</IF><IF1><IP>" + ip + "</IP></IF1><MAC>AA</MAC><KEY>" + ip +
               "</KEY></MACHINE></MACHINES>");
    ASSERT_TRUE(Open());
    AdoptSocket();
    AddController(1, ip.c_str(), "AA", "first");
    AddController(2, ip.c_str(), "BB", "second");
    ReceiveUntil(2);
    ASSERT_EQ(2, Discovered().GetItemCount());
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(kRowColourDuplicate, Discovered().GetRowColour(row)) << row;
    ASSERT_EQ(1, Saved().GetItemCount());
    EXPECT_EQ(kRowColourDuplicate, Saved().GetRowColour(0));

    // A refresh clears the marks and the unsaved rows.
    m_window->SendMessage(WM_REFRESH_LOCAL);
    EXPECT_EQ(0, Discovered().GetItemCount());
    EXPECT_EQ(0, Saved().GetRowMachine(0)->m_duplicate);
    EXPECT_NE(kRowColourDuplicate, Saved().GetRowColour(0));
    EXPECT_EQ(2u, g_probes.size());
}

TEST_F(MainWindowDiscoveryTest, IdentificationButtonMakesTheRowBlinkFor59Ticks)
{
    ASSERT_TRUE(Open());
    AdoptSocket();
    AddController(1, trovtest::AddressText(m_block | 1).c_str(), "AA", "blinker", true);
    m_window->SetDebug(1); // later replies are logged
    ReceiveUntil(1);
    ASSERT_EQ(1, Discovered().GetItemCount());
    std::vector<COLORREF> colours;
    for (int tick = 0; tick < 62; ++tick) {
        m_window->SendMessage(WM_TIMER, CtrovconfDlg::kTimerTick);
        colours.push_back(Discovered().GetRowColour(0));
    }
    // Red every other tick while the count lasts, then black.
    EXPECT_EQ(kRowColourBlink, colours[0]);
    EXPECT_EQ(kRowColourAnswered, colours[1]);
    EXPECT_EQ(kRowColourBlink, colours[2]);
    int red = 0;
    for (COLORREF c : colours)
        red += c == kRowColourBlink;
    EXPECT_EQ(29, red);
    EXPECT_EQ(kRowColourAnswered, colours.back());
    // With the debug flag, each reply left its sender, text and verdict.
    CString log = m_window->GetLogPane().GetTextUtf8();
    EXPECT_EQ(0, log.Find("Received message from ")) << (const char*)log;
    EXPECT_NE(-1, log.Find("<IDENTBUTTON"));
    EXPECT_NE(-1, log.Find("Message OK\r\n"));
}

TEST_F(MainWindowDiscoveryTest, InTheWindowsOwnLoopAReplyWithTheIdentificationButtonBlinksItsRowOnTheSecondTimer)
{
    // Nothing but the window's modal loop: the reply is taken in as it
    // comes, and the window's one-second timer turns the row red and back.
    m_window.reset(new CtrovconfDlg);
    CtrovconfDlg& window = *m_window;
    bool red = false, notRed = false;
    auto rowColour = [&]() -> COLORREF {
        return Discovered().GetItemCount() == 1 ? Discovered().GetRowColour(0) : (COLORREF)-1;
    };
    trovtest::RunDialog(
        window,
        {trovtest::Until([&] { return window.IsStartUpOver(); }, "the end of start-up"),
         [&](CDialog&) {
             AdoptSocket();
             AddController(1, trovtest::AddressText(m_block | 1).c_str(), "AA", "blinker", true);
         },
         trovtest::Until([&] { return Discovered().GetItemCount() == 1; }, "the reply's row"),
         trovtest::Until(
             [&] {
                 red = red || rowColour() == kRowColourBlink;
                 notRed = notRed || (red && rowColour() == kRowColourAnswered);
                 return red && notRed;
             },
             "the row red, then black"),
         [&](CDialog&) { window.EndDialog(IDCANCEL); }});
    EXPECT_TRUE(red);
    EXPECT_TRUE(notRed);
}

TEST_F(MainWindowTest, ClosingStoresTheLayoutAndTheNextStartRestoresIt)
{
    ASSERT_TRUE(Open());
    m_window->SetWindowPos(nullptr, 30, 40, 800, 560, SWP_NOZORDER | SWP_NOACTIVATE);
    m_window->GetListSplitter().m_position = 150;
    m_window->GetListSplitter().Relayout();
    Discovered().SetColumnWidth(kColumnDeviceId, 150);
    CloseAndDestroy();
    std::string settings = trovtest::TempDir::Read(SettingsFolder() + "\\settings.xml");
    EXPECT_NE(std::string::npos, settings.find("<rect>30,40,830,600</rect>")) << settings;
    EXPECT_NE(std::string::npos, settings.find("<colwidths>120,150,180,")) << settings;
    EXPECT_NE(std::string::npos, settings.find("<splitter>150</splitter>")) << settings;

    ASSERT_TRUE(Open());
    // Open() placed the window itself; the stored place is applied at
    // initialisation, before that.
    EXPECT_EQ(150, m_window->GetListSplitter().m_position);
    EXPECT_EQ(150, Saved().GetColumnWidth(kColumnDeviceId));
    EXPECT_EQ(150, Discovered().GetColumnWidth(kColumnDeviceId));
    EXPECT_EQ(180, Discovered().GetColumnWidth(kColumnAppName));
    m_window->DestroyWindow();
    m_window.reset();
}

TEST_F(MainWindowTest, EscOrEnterClosesWithoutStoringTheLayoutButSettingsAreStillWritten)
{
    // The key pressed while a list has the focus, in the window's own
    // modal loop: the dialog's Cancel or OK ends it.
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
        SCOPED_TRACE(key == VK_ESCAPE ? "Esc" : "Enter");
        WriteIni("[misc]\r\nname=TROVconf\r\nadapter=3\r\n");
        ::DeleteFileA((SettingsFolder() + "\\settings.xml").c_str());
        m_window.reset(new CtrovconfDlg);
        CtrovconfDlg& window = *m_window;
        INT_PTR result = trovtest::RunDialog(
            window, {trovtest::Until([&] { return window.IsStartUpOver(); }, "the end of start-up"),
                     [&](CDialog&) {
                         Saved().SetFocus();
                         trovtest::PostKeyPress(Saved().m_hWnd, key);
                     }});
        EXPECT_EQ(key == VK_ESCAPE ? IDCANCEL : IDOK, result);
        m_window.reset();
        std::string settings = trovtest::TempDir::Read(SettingsFolder() + "\\settings.xml");
        EXPECT_NE(std::string::npos, settings.find("<VLUMEX")) << settings;
        EXPECT_EQ(std::string::npos, settings.find("<rect>")) << settings;
        EXPECT_EQ(std::string::npos, settings.find("<colwidths>")) << settings;
        EXPECT_EQ("3", IniValue("misc", "adapter"));
    }
}

TEST_F(MainWindowTest, F5InEitherListRefreshes)
{
    ASSERT_TRUE(Open());
    // The key pressed in each list: the list tells its splitter, which
    // hands the notice back to the list, which asks the window to refresh.
    size_t expected = 1; // the start-up probe
    for (CMachinesListCtrl* list : {&Saved(), &Discovered()}) {
        trovtest::PostKeyPress(list->m_hWnd, VK_F5);
        ++expected;
        EXPECT_TRUE(trovtest::PumpUntil([&] { return g_probes.size() == expected; }))
            << (list == &Saved() ? "saved" : "discovered") << " list";
    }
}

TEST_F(MainWindowTest, StoredRectangleOffTheScreenMovesToTheLeftEdge)
{
    ::CreateDirectoryA(SettingsFolder().c_str(), nullptr);
    int right = ::GetSystemMetrics(SM_XVIRTUALSCREEN) + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    char text[200];
    sprintf(text, "<VLUMEX><rect>%d,20,%d,320</rect><splitter>0</splitter></VLUMEX>", right - 100, right + 300);
    m_work.Write("x", "");
    FILE* f = fopen((SettingsFolder() + "\\settings.xml").c_str(), "wb");
    fputs(text, f);
    fclose(f);
    m_window.reset(new CtrovconfDlg);
    ASSERT_TRUE(m_window->Create(IDD_TROVCONF_DIALOG));
    CRect rect;
    m_window->GetWindowRect(&rect);
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(400, rect.Width());
    EXPECT_EQ(20, rect.top);
    // A stored 0 is not applied: the bar stays where the layout put it
    // (400 pixels, less in a low window), never at 0.
    EXPECT_EQ(0, m_window->GetListSplitter().m_storedPosition);
    EXPECT_GE(m_window->GetListSplitter().m_position, 40);
    m_window->DestroyWindow();
}

TEST_F(MainWindowTest, AdapterMenuAndOutOfRangeIndex)
{
    WriteIni("[misc]\r\nname=TROVconf\r\nadapter=40\r\n");
    g_haveAdapters = true;
    for (int i = 0; i < 18; ++i) {
        char name[32];
        sprintf(name, "Adapter %d", i);
        g_fakeAdapters.push_back(Adapter(name, "127.0.0.1"));
    }
    ASSERT_TRUE(Open());
    EXPECT_EQ(0, m_window->GetAdapterIndex()); // 40 is out of range
    CMenu* menu = m_window->GetAdapterMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(18u, menu->GetMenuItemCount());
    EXPECT_TRUE(menu->GetMenuState(0x4000, MF_BYCOMMAND) & MF_CHECKED);
    // The 17th adapter and later can be chosen too.
    m_window->SendMessage(WM_SYSCOMMAND, 0x4000 + 16 * 17);
    EXPECT_EQ(17, m_window->GetAdapterIndex());
    EXPECT_TRUE(menu->GetMenuState(0x4000 + 16 * 17, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu->GetMenuState(0x4000, MF_BYCOMMAND) & MF_CHECKED);
    CloseAndDestroy();
    EXPECT_EQ("17", IniValue("misc", "adapter"));
}

TEST_F(MainWindowTest, AnAdapterChosenInTheSystemMenuOpensTheReplySocketThereAndIsStoredOnClosing)
{
    // The user opens the system menu (Alt+Space), goes up to "Broadcast
    // Adapter", opens it and chooses the second adapter, then closes the
    // window (Alt+F4), all through the window's own modal loop.
    const uint32_t block = trovtest::RandomLoopbackBlock();
    g_fakeAdapters = {Adapter("First", trovtest::AddressText(block | 1).c_str()),
                      Adapter("Second", trovtest::AddressText(block | 2).c_str())};
    g_haveAdapters = true;
    m_window.reset(new CtrovconfDlg);
    CtrovconfDlg& window = *m_window;
    // The address the reply socket is bound to (host order).
    auto boundAddress = [&]() -> uint32_t {
        sockaddr_in bound = {};
        int length = sizeof bound;
        const CDRBSocketUDP* socket = window.GetReplySocket();
        if (!socket || ::getsockname((SOCKET)socket->GetHandle(), (sockaddr*)&bound, &length) != 0)
            return 0;
        return ntohl(bound.sin_addr.s_addr);
    };
    auto checked = [&](int index) {
        return (window.GetAdapterMenu()->GetMenuState(0x4000 + 16 * index, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    trovtest::RunDialog(
        window, {trovtest::Until([&] { return window.IsStartUpOver(); }, "the end of start-up"),
                 [&](CDialog&) {
                     EXPECT_EQ(0, window.GetAdapterIndex());
                     EXPECT_EQ(block | 1, boundAddress());
                     trovtest::PostAltKeyPress(window.m_hWnd, VK_SPACE);
                 },
                 // In the system menu's own loop: the last item, its submenu,
                 // the second adapter, Enter.
                 [&](CDialog&) {
                     for (UINT key : {VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN})
                         trovtest::PostKeyPress(window.m_hWnd, key);
                 },
                 [&](CDialog&) {
                     EXPECT_EQ(1, window.GetAdapterIndex());
                     EXPECT_TRUE(checked(1));
                     EXPECT_FALSE(checked(0));
                     EXPECT_EQ(block | 2, boundAddress());
                     trovtest::PostAltKeyPress(window.m_hWnd, VK_F4);
                 }});
    m_window.reset();
    EXPECT_EQ("1", IniValue("misc", "adapter"));
}

TEST_F(MainWindowTest, HeaderWidthFollowsInTheOtherListOnlyFromTheActiveList)
{
    ASSERT_TRUE(Open());
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    item.cxy = 150;
    NMHEADERA notification = {};
    notification.iItem = kColumnComment;
    notification.pitem = &item;
    m_window->SendMessage(WM_HEADER_WIDTH, (WPARAM)&Saved(), (LPARAM)&notification);
    EXPECT_EQ(120, Discovered().GetColumnWidth(kColumnComment)); // not the active list
    // A press on the saved list's header, passed up through both splitters.
    Saved().GetHeader().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    Saved().GetHeader().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(&Saved(), m_window->GetActiveList());
    m_window->SendMessage(WM_HEADER_WIDTH, (WPARAM)&Saved(), (LPARAM)&notification);
    EXPECT_EQ(150, Discovered().GetColumnWidth(kColumnComment));

    // The divider after the discovered list's first column dragged 40
    // pixels to the right with the mouse: the press makes that list the
    // active one, and the saved list's column follows.
    HWND header = Discovered().GetHeader().m_hWnd;
    RECT first = {};
    Header_GetItemRect(header, kColumnAddress, &first);
    const int width = Discovered().GetColumnWidth(kColumnAddress);
    const LPARAM divider = MAKELPARAM(first.right - 1, 5);
    ::PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, divider);
    for (int x : {20, 40})
        ::PostMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(first.right - 1 + x, 5));
    ::PostMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(first.right - 1 + 40, 5));
    EXPECT_TRUE(trovtest::PumpUntil([&] { return Discovered().GetColumnWidth(kColumnAddress) == width + 40; }));
    EXPECT_EQ(&Discovered(), m_window->GetActiveList());
    EXPECT_EQ(width + 40, Saved().GetColumnWidth(kColumnAddress));
}

TEST_F(MainWindowTest, DroppedListFilesAreImportedWithTotals)
{
    WriteSaved(kSaved);
    ASSERT_TRUE(Open());
    std::string a = m_work.Write("a.tvl", "<MACHINES><MACHINE><HOSTNAME>n1</HOSTNAME><KEY>10.5.0.1</KEY></MACHINE>"
                                          "<MACHINE><HOSTNAME>dup</HOSTNAME><KEY>10.1.0.5</KEY></MACHINE></MACHINES>");
    std::string b = m_work.Write("b.tvl", "<MACHINES><MACHINE><KEY>10.5.0.2</KEY></MACHINE>"
                                          "<MACHINE><KEY>10.5.0.3</KEY></MACHINE></MACHINES>");
    std::string c = m_work.Write("c.tvl", "<OTHER/>");
    // The three files dropped from the shell: the list hears the system's
    // WM_DROPFILES with the files' drop handle.
    ::PostMessageA(Saved().m_hWnd, WM_DROPFILES, (WPARAM)DropHandle({a, b, c}), 0);
    EXPECT_TRUE(trovtest::PumpUntil([] { return g_boxes.size() == 2; }));
    EXPECT_EQ(6, Saved().GetItemCount());
    ASSERT_EQ(2u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("Expecting MACHINES")) << g_boxes[0].text;
    EXPECT_EQ("Imported 3 machines. 1 skipped", g_boxes[1].text);
    std::string file = trovtest::TempDir::Read(MachinesFile());
    EXPECT_NE(std::string::npos, file.find("<KEY>10.5.0.3</KEY>"));

    // A drop of files that all fail says so once for each, without totals;
    // machines repeated inside one list count as skipped.
    g_boxes.clear();
    CStringArray failing;
    failing.Add(c.c_str());
    Saved().ImportDroppedFiles(failing);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::string::npos, g_boxes[0].text.find("Expecting MACHINES")) << g_boxes[0].text;
    // An empty list says that it is empty, not that it cannot be opened.
    struct Unusable {
        const char* name;
        const char* text; // none: no such file
        const char* said;
    } unusable[] = {
        {"empty.tvl", "", " : The file is empty"},
        {"blank.tvl", " \r\n\t", " : The file is empty"},
        {"missing.tvl", nullptr, " : Can't open file"},
    };
    for (const Unusable& u : unusable) {
        g_boxes.clear();
        std::string path = u.text ? m_work.Write(u.name, u.text) : m_work.File(u.name);
        CStringArray one;
        one.Add(path.c_str());
        Saved().ImportDroppedFiles(one);
        ASSERT_EQ(1u, g_boxes.size()) << u.name;
        EXPECT_EQ(path + u.said, g_boxes[0].text) << u.name;
    }
    EXPECT_EQ(6, Saved().GetItemCount());
    g_boxes.clear();
    std::string twice = m_work.Write("d.tvl", "<MACHINES><MACHINE><KEY>10.6.0.1</KEY></MACHINE>"
                                              "<MACHINE><KEY>10.6.0.1</KEY></MACHINE></MACHINES>");
    CStringArray one;
    one.Add(twice.c_str());
    Saved().ImportDroppedFiles(one);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("Imported 1 machines. 1 skipped", g_boxes[0].text);
}

TEST_F(MainWindowTest, ARowDraggedOntoTheSavedListIsSavedAndADragThatLosesTheCaptureDropsNothing)
{
    // With the mouse, through the window's modal loop: a press on a row of
    // the discovered list, a move past the drag distance, a release over
    // the saved list.  A second drag loses the capture to another window
    // (as to a message box) before the release: its image goes and the
    // release drops nothing.
    WriteSaved(kSaved);
    m_window.reset(new CtrovconfDlg);
    CtrovconfDlg& window = *m_window;
    bool covered = false;
    auto discover = [&](uint32_t address, const char* mac) {
        CMachine* machine = new CMachine(CIpAddress(address), 0);
        machine->m_mac = mac;
        machine->m_ifNumber = 1;
        machine->m_state = kMachineAnswered;
        Discovered().GetMachines().SetMachine(machine->m_address, machine);
        Discovered().UpdateRow(machine);
        return machine;
    };
    // A press on the machine's row and a move that starts the drag.
    auto pressAndMove = [&](CMachine* machine) {
        RECT item;
        Discovered().GetItemRect(Discovered().FindRow(machine), &item, LVIR_LABEL);
        POINT centre = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        POINT screen = centre;
        Discovered().ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        ::PostMessageA(Discovered().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        ::PostMessageA(Discovered().m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(centre.x + 20, centre.y - 20));
    };
    // The move over the saved list and the release there (the discovered
    // list holds the capture: its client coordinates).
    auto releaseOverSaved = [&] {
        CRect saved;
        Saved().GetClientRect(&saved);
        POINT target = saved.CenterPoint();
        Saved().ClientToScreen(&target);
        covered = covered || ::WindowFromPoint(target) != Saved().m_hWnd;
        ::SetCursorPos(target.x, target.y);
        POINT local = target;
        Discovered().ScreenToClient(&local);
        ::PostMessageA(Discovered().m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(local.x, local.y));
        ::PostMessageA(Discovered().m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(local.x, local.y));
    };
    auto dragging = [&] { return ImageList_GetDragImage(nullptr, nullptr) != nullptr; };
    CMachine* first = nullptr;
    CMachine* second = nullptr;
    trovtest::RunDialog(
        window, {trovtest::Until([&] { return window.IsStartUpOver(); }, "the end of start-up"),
                 [&](CDialog&) {
                     first = discover(0x0A000101, "CC");
                     second = discover(0x0A000102, "DD");
                     pressAndMove(first);
                 },
                 [&](CDialog&) {
                     EXPECT_EQ(Discovered().m_hWnd, ::GetCapture());
                     EXPECT_TRUE(dragging());
                     releaseOverSaved();
                 },
                 [&](CDialog&) {
                     EXPECT_FALSE(dragging());
                     EXPECT_EQ(nullptr, ::GetCapture());
                     EXPECT_EQ(4, Saved().GetItemCount());
                     pressAndMove(second);
                 },
                 [&](CDialog&) {
                     EXPECT_TRUE(dragging());
                     window.SetCapture();
                 },
                 [&](CDialog&) {
                     EXPECT_FALSE(dragging()) << "the drag image stayed on the screen";
                     ::ReleaseCapture();
                     releaseOverSaved();
                 },
                 [&](CDialog&) {
                     EXPECT_EQ(4, Saved().GetItemCount());
                     window.EndDialog(IDCANCEL);
                 }});
    if (covered)
        GTEST_SKIP() << "another window lies over the saved list on this display";
    std::string file = trovtest::TempDir::Read(MachinesFile());
    EXPECT_NE(std::string::npos, file.find("<MAC>CC</MAC>")) << file;
    EXPECT_EQ(std::string::npos, file.find("<MAC>DD</MAC>")) << file;
}

TEST_F(MainWindowTest, DraggedRowsAreSavedOnceAndThePressOrderIsKept)
{
    ASSERT_TRUE(Open());
    CMachine* found = new CMachine(CIpAddress(0x0A000101), 0);
    found->m_mac = "CC";
    found->m_ifNumber = 1;
    found->m_state = kMachineAnswered;
    Discovered().GetMachines().SetMachine(found->m_address, found);
    Discovered().UpdateRow(found);
    Discovered().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Saved().TakeDroppedRows(&Discovered());
    ASSERT_EQ(1, Saved().GetItemCount());
    EXPECT_EQ(1, Saved().GetRowMachine(0)->m_inList);
    Saved().TakeDroppedRows(&Discovered()); // already saved: nothing
    EXPECT_EQ(1, Saved().GetItemCount());
    Discovered().TakeDroppedRows(&Discovered()); // on itself: nothing
    EXPECT_EQ(1, Discovered().GetItemCount());
    EXPECT_NE(std::string::npos, trovtest::TempDir::Read(MachinesFile()).find("<MAC>CC</MAC>"));
}

TEST(ConsoleListCtrl, ColourStoreGrowsSoRowsAreNeverDropped)
{
    trovtest::InitFrameworkForTests();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CConsoleListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 1));
    list.InsertColumn(0, "A", LVCFMT_LEFT, 100);
    for (int i = 0; i < 300; ++i) {
        char text[16];
        sprintf(text, "%03d", i);
        int row = list.InsertRow(list.GetItemCount(), text);
        list.SetRowColour(row, (COLORREF)i);
    }
    EXPECT_EQ(300, list.GetItemCount());
    EXPECT_EQ(299u, list.GetRowColour(299));
    // Insertion at the top moves the colours down with their rows.
    EXPECT_EQ(0, list.InsertRow(0, "a&b"));
    EXPECT_STREQ("a&&b", list.GetItemText(0, 0));
    EXPECT_EQ(0u, list.GetRowColour(0));
    EXPECT_EQ(299u, list.GetRowColour(300));
    EXPECT_EQ(301, list.GetItemCount());
    list.DestroyWindow();
    parent.DestroyWindow();
}

namespace {

int CALLBACK CompareDataDescending(LPARAM a, LPARAM b, LPARAM)
{
    return a < b ? 1 : a > b ? -1 : 0;
}

// Inserts or sets a row through a narrow-character message carrying its
// item data (and its text, when given).
void SendRowData(HWND list, UINT message, int row, LPARAM data, const char* text = nullptr)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM | (text ? LVIF_TEXT : 0);
    item.iItem = row;
    item.pszText = const_cast<char*>(text);
    item.lParam = data;
    ::SendMessageA(list, message, 0, (LPARAM)&item);
}

// A report list of the given rows, whose item data are 10, 11 and so on.
void MakeRows(CConsoleListCtrl& list, CWnd& parent, int rows)
{
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 1));
    list.InsertColumn(0, "A", LVCFMT_LEFT, 100);
    for (int i = 0; i < rows; ++i)
        list.InsertCallbackRow(i, (LPARAM)(10 + i), 0);
}

// Each row's item data as the list answers for it.
std::vector<LPARAM> AskEachRow(const CConsoleListCtrl& list)
{
    std::vector<LPARAM> asked;
    for (int row = 0; row < list.GetItemCount(); ++row)
        asked.push_back((LPARAM)list.GetItemData(row));
    return asked;
}

} // namespace

TEST(ConsoleListCtrl, KeptRowDataFollowsEveryChangeOfTheRowsWhoeverMakesIt)
{
    // Each change reaches the list as a message from outside the class (as
    // another window or a test tool would send it) after the rows were read
    // and kept; the kept copy must then read as the list holds its rows.
    trovtest::InitFrameworkForTests();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    struct Case {
        const char* what;
        void (*change)(HWND list);
    } cases[] = {
        {"a row inserted", [](HWND list) { SendRowData(list, LVM_INSERTITEMA, 2, 1000, "new"); }},
        {"a row deleted", [](HWND list) { ::SendMessageA(list, LVM_DELETEITEM, 3, 0); }},
        {"every row deleted", [](HWND list) { ::SendMessageA(list, LVM_DELETEALLITEMS, 0, 0); }},
        {"a row's data set", [](HWND list) { SendRowData(list, LVM_SETITEMA, 4, 2000); }},
        {"a row's data set through the wide message",
         [](HWND list) {
             LVITEMW item = {};
             item.mask = LVIF_PARAM;
             item.iItem = 0;
             item.lParam = 3000;
             ::SendMessageW(list, LVM_SETITEMW, 0, (LPARAM)&item);
         }},
        {"a row's data set past the last row", [](HWND list) { SendRowData(list, LVM_SETITEMA, 50, 4000); }},
        {"the rows sorted", [](HWND list) { ::SendMessageA(list, LVM_SORTITEMS, 0, (LPARAM)CompareDataDescending); }},
        {"room made for more rows", [](HWND list) { ::SendMessageA(list, LVM_SETITEMCOUNT, 500, 0); }},
        {"rows inserted, more than are followed one by one",
         [](HWND list) {
             for (int i = 0; i < 40; ++i)
                 SendRowData(list, LVM_INSERTITEMA, i % 3 == 0 ? 0 : i % 3 == 1 ? 4 : 1000, 5000 + i);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CConsoleListCtrl list;
        ASSERT_NO_FATAL_FAILURE(MakeRows(list, parent, 8));
        ASSERT_EQ(8u, list.RowData().size());
        ASSERT_NE(nullptr, list.HeldRowData());
        c.change(list.m_hWnd);
        std::vector<LPARAM> asked = AskEachRow(list);
        for (int row = 0; row < (int)asked.size(); ++row)
            EXPECT_EQ(asked[(size_t)row], list.RowDataOf(row)) << "row " << row;
        EXPECT_EQ(asked, list.RowData());
        list.DestroyWindow();
    }

    // Rows deleted together leave the kept copy as the list is, and held;
    // a row the list's notification handler sets on the way is not lost.
    struct Deletion {
        const char* what;
        bool insertOnTheWay;
    } deletions[] = {{"rows deleted together", false}, {"rows deleted while a handler sets a row's data", true}};
    for (const Deletion& d : deletions) {
        SCOPED_TRACE(d.what);
        CConsoleListCtrl list;
        ASSERT_NO_FATAL_FAILURE(MakeRows(list, parent, 12));
        list.RowData();
        if (d.insertOnTheWay) {
            // The deletion of row 5 sets the top row's data, as a handler
            // of the list's notifications may.
            static HWND target;
            target = list.m_hWnd;
            static WNDPROC previous;
            previous = (WNDPROC)::SetWindowLongPtrA(parent.m_hWnd, GWLP_WNDPROC,
                                                     (LONG_PTR)+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                const NMLISTVIEW* note = reinterpret_cast<const NMLISTVIEW*>(lParam);
                if (message == WM_NOTIFY && note->hdr.hwndFrom == target && note->hdr.code == LVN_DELETEITEM &&
                    note->iItem == 5) {
                    SendRowData(target, LVM_SETITEMA, 0, 77);
                }
                return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
            });
            ASSERT_NE(nullptr, previous);
            EXPECT_EQ(3, list.DeleteRows({2, 5, 9}));
            ::SetWindowLongPtrA(parent.m_hWnd, GWLP_WNDPROC, (LONG_PTR)previous);
            ASSERT_EQ(77, (LPARAM)list.GetItemData(0));
        } else {
            EXPECT_EQ(3, list.DeleteRows({2, 5, 9}));
            EXPECT_NE(nullptr, list.HeldRowData());
        }
        EXPECT_EQ(AskEachRow(list), list.RowData());
        list.DestroyWindow();
    }
    parent.DestroyWindow();
}

TEST(ConsoleListCtrl, RowsDeletedTogetherLeaveTheFocusAndSelectionAsTheListLeavesThemDeletedOneByOne)
{
    // The same rows deleted together from one list and one message at a
    // time, from the last up, from another: the focus, the selection and
    // the anchor of a shift-click end on the same rows in both, wherever
    // the focus was.
    trovtest::InitFrameworkForTests();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    struct Case {
        const char* focus;
        int focused;
        std::vector<int> deleted;
    } cases[] = {
        {"below every row deleted", 10, {2, 5, 9}},
        {"between rows deleted", 6, {2, 5, 9}},
        {"above every row deleted", 1, {2, 5, 9}},
        {"on a row deleted, a row kept after it", 5, {2, 5, 9}},
        {"on a row deleted, only rows deleted after it", 9, {2, 5, 9, 10, 11}},
        {"on the last row, deleted", 11, {3, 11}},
        {"on no row", -1, {2, 5, 9}},
    };
    const int kRows = 12;
    const std::vector<int> kSelected = {1, 5, 6, 10};
    // The data of the focused row, of each selected row and of the anchor's
    // row (-1 for none).
    auto states = [](CConsoleListCtrl& list) {
        auto data = [&](int row) { return row >= 0 ? (int)list.GetItemData(row) : -1; };
        std::vector<int> selected;
        for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
            selected.push_back(data(row));
        return std::make_tuple(data(list.GetNextItem(-1, LVNI_FOCUSED)), selected, data(list.GetSelectionMark()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the focus ") + c.focus);
        CConsoleListCtrl together, oneByOne;
        for (CConsoleListCtrl* list : {&together, &oneByOne}) {
            ASSERT_NO_FATAL_FAILURE(MakeRows(*list, parent, kRows));
            for (int row : kSelected)
                list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            if (c.focused >= 0)
                list->SetItemState(c.focused, LVIS_FOCUSED, LVIS_FOCUSED);
        }
        EXPECT_EQ((int)c.deleted.size(), together.DeleteRows(c.deleted));
        for (auto row = c.deleted.rbegin(); row != c.deleted.rend(); ++row)
            ::SendMessageA(oneByOne.m_hWnd, LVM_DELETEITEM, (WPARAM)*row, 0);
        ASSERT_EQ(kRows - (int)c.deleted.size(), together.GetItemCount());
        EXPECT_EQ(states(oneByOne), states(together));
        together.DestroyWindow();
        oneByOne.DestroyWindow();
    }
    parent.DestroyWindow();
}

TEST(ConsoleListCtrl, KeptRowDataReadWhileTheListIsDestroyedIsDropped)
{
    // The list tells its parent of each row it lets go as it is destroyed;
    // a handler that reads the rows then must leave no copy of them behind
    // the window (their machines go with it).
    trovtest::InitFrameworkForTests();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CConsoleListCtrl list;
    ASSERT_NO_FATAL_FAILURE(MakeRows(list, parent, 6));
    static CConsoleListCtrl* reader;
    static int reads;
    reader = &list;
    reads = 0;
    static WNDPROC previous;
    previous = (WNDPROC)::SetWindowLongPtrA(
        parent.m_hWnd, GWLP_WNDPROC, (LONG_PTR)+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            const NMHDR* note = reinterpret_cast<const NMHDR*>(lParam);
            if (message == WM_NOTIFY && note->hwndFrom == reader->m_hWnd && note->code == LVN_DELETEITEM) {
                reader->RowData();
                ++reads;
            }
            return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
        });
    ASSERT_NE(nullptr, previous);
    list.DestroyWindow();
    ::SetWindowLongPtrA(parent.m_hWnd, GWLP_WNDPROC, (LONG_PTR)previous);
    EXPECT_GT(reads, 0) << "the list told of no row it let go";
    EXPECT_EQ(nullptr, list.HeldRowData());
    EXPECT_TRUE(list.RowData().empty());
    EXPECT_EQ(0, (int)list.RowDataOf(0));
    parent.DestroyWindow();
}

TEST(Splitter, LayoutClampsHidesAndForwards)
{
    trovtest::InitFrameworkForTests();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0));
    CGSplitter outer, inner;
    CWnd top, bottom;
    ASSERT_TRUE(outer.Create(&inner, &bottom, &parent, 0, 1, 80));
    ASSERT_TRUE(inner.Create(&top, nullptr, &outer, 0, 2, 40));
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 1, 1), &inner, 3));
    inner.SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOZORDER);
    inner.m_position = 290;
    inner.Relayout();
    EXPECT_EQ(260, inner.m_position);
    CRect rect;
    top.GetWindowRect(&rect);
    EXPECT_EQ(260, rect.Height());
    inner.m_secondShown = 0;
    inner.Relayout();
    EXPECT_EQ(300, inner.m_position);
    inner.m_secondShown = 1;
    inner.Relayout();
    EXPECT_EQ(260, inner.m_position);
    // Dragged with the mouse: 20 pixels up, then above the top, which
    // leaves the bar at the minimum.
    ::PostMessageA(inner.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 262));
    ::PostMessageA(inner.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 262 - 20));
    trovtest::PumpPending();
    EXPECT_EQ(240, inner.m_position);
    EXPECT_EQ(inner.m_hWnd, ::GetCapture());
    ::PostMessageA(inner.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, (WORD)-500));
    ::PostMessageA(inner.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 0));
    trovtest::PumpPending();
    EXPECT_EQ(40, inner.m_position);
    EXPECT_EQ(nullptr, ::GetCapture());
    // WM_APP+106 through both splitters reaches the top window unchanged;
    // WM_APP+108 is not passed on.
    struct Catcher : CWnd {
        WPARAM got = 0;
        UINT message = 0;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m >= WM_APP + 100) {
                got = w;
                message = m;
                return 7;
            }
            return CWnd::WindowProc(m, w, l);
        }
    } catcher;
    catcher.SubclassWindow(parent.Detach());
    EXPECT_EQ(7, inner.SendMessage(WM_APP + 106, 0x1234, 0));
    EXPECT_EQ(0x1234u, catcher.got);
    catcher.got = 0;
    inner.SendMessage(WM_APP + 108, 0x55, 0);
    EXPECT_EQ(0u, catcher.got);
    catcher.DestroyWindow();
}

TEST(GZUDPEdit, Utf8AtTheWindowAndDeletion)
{
    trovtest::InitFrameworkForTests();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CGZUDPEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 199, 99), &parent, 5));
    CRect rect;
    edit.GetWindowRect(&rect);
    EXPECT_EQ(200, rect.Width());
    const char* text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";   // "Grüße €"
    edit.SetTextUtf8(text);
    EXPECT_EQ(7, ::GetWindowTextLengthW(edit.m_hWnd));
    int count = 0;
    EXPECT_STREQ(text, edit.GetTextUtf8(&count));
    EXPECT_EQ((int)strlen(text) + 1, count);
    // Deleting the selected "ü" removes the whole character.
    ::SendMessageW(edit.m_hWnd, EM_SETSEL, 2, 3);
    edit.DeleteSelection();
    EXPECT_STREQ("Gr\xC3\x9F" "e \xE2\x82\xAC", edit.GetTextUtf8());
    // Nothing selected: the character after the caret.
    ::SendMessageW(edit.m_hWnd, EM_SETSEL, 5, 5);
    edit.DeleteSelection();
    EXPECT_STREQ("Gr\xC3\x9F" "e ", edit.GetTextUtf8());
    edit.SetTextUtf8("");
    edit.AppendLine("Broadcasting...", 1);
    edit.AppendLine("Interface 10.0.0.1 : Broadcast ok", 1);
    EXPECT_STREQ("Broadcasting...\r\nInterface 10.0.0.1 : Broadcast ok\r\n", edit.GetTextUtf8());

    // At its limit the log keeps the newest lines and drops the oldest,
    // whole lines at a time.
    CGZUDPEdit pane;
    ASSERT_TRUE(pane.Create(WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_READONLY, CRect(0, 0, 199, 39), &parent, 6,
                            nullptr, 100));
    for (int i = 0; i < 30; ++i) {
        char line[16];
        sprintf(line, "line %02d", i);
        pane.AppendLine(line, 1);
    }
    std::string log = (const char*)pane.GetTextUtf8();
    EXPECT_LE(log.size(), 100u);
    EXPECT_EQ(0u, log.find("line ")) << log;
    EXPECT_EQ("line 28\r\nline 29\r\n", log.substr(log.size() - 18)) << log;
    EXPECT_EQ(std::string::npos, log.find("line 00"));
    // A single text longer than the limit leaves its end.
    pane.AppendLine(std::string(150, 'x').append("end").c_str(), 1);
    log = (const char*)pane.GetTextUtf8();
    EXPECT_EQ(100u, log.size());
    EXPECT_EQ("xxend\r\n", log.substr(log.size() - 7));
    // So does a block of many lines (a slice of discovery replies in debug
    // mode): its newest whole lines, the first of them not cut.
    std::string block;
    for (int i = 0; i < 40; ++i) {
        char line[16];
        sprintf(line, "entry %03d\r\n", i);
        block += line;
    }
    for (bool emptyBefore : {true, false}) {
        if (emptyBefore)
            pane.SetTextUtf8("");
        pane.AppendLine(block.c_str(), 0);
        log = (const char*)pane.GetTextUtf8();
        EXPECT_LE(log.size(), 100u);
        EXPECT_EQ(0u, log.find("entry ")) << log;
        EXPECT_EQ(0u, log.size() % 11) << log;
        EXPECT_EQ("entry 039\r\n", log.substr(log.size() - 11)) << log;
    }
    pane.DestroyWindow();

    // The Delete key on a read-only edit does nothing (and is consumed).
    edit.ModifyStyle(0, ES_READONLY);
    ::SendMessageW(edit.m_hWnd, EM_SETREADONLY, TRUE, 0);
    ::SendMessageW(edit.m_hWnd, EM_SETSEL, 0, 3);
    MSG key = {edit.m_hWnd, WM_KEYDOWN, VK_DELETE, 0, 0, {0, 0}};
    EXPECT_TRUE(edit.PreTranslateMessage(&key));
    EXPECT_STREQ("Broadcasting...\r\nInterface 10.0.0.1 : Broadcast ok\r\n", edit.GetTextUtf8());
    HDC dc = ::GetDC(edit.m_hWnd);
    HBRUSH brush = (HBRUSH)parent.SendMessage(WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)edit.m_hWnd);
    EXPECT_NE(nullptr, brush);
    EXPECT_EQ(RGB(0xF0, 0xF0, 0xF0), ::GetBkColor(dc));
    edit.SetError(TRUE);
    parent.SendMessage(WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)edit.m_hWnd);
    EXPECT_EQ(RGB(0xFF, 0x80, 0x80), ::GetBkColor(dc));
    ::ReleaseDC(edit.m_hWnd, dc);
    edit.DestroyWindow();
    parent.DestroyWindow();
}
