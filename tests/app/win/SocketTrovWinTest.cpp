// The controller connection end to end: CSocketTrov runs operations over
// simulated controllers on loopback addresses (port 38254), its status list
// and progress bar in a hidden window, the reply timeout on a test clock.
#include "framework/win/ListCtrl.h"
#include "framework/win/ListCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/win/AppSeams.h"
#include "app/win/AppDialogs.h"
#include "app/win/SocketTrov.h"
#include "support/AppContainer.h"
#include "tests/app/DrbText.h"
#include "tests/app/win/ControllerRunFixture.h"
#include "tests/common/AppContainerFile.h"
#include "tests/common/Loopback.h"
#include "tests/common/MessagePumpWin.h"
#include "tests/common/SimTcpController.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestBytes.h"

namespace {

using trovtest::g_fakeTick;
using trovtest::HexRecord;
using trovtest::Pattern;
using trovtest::SimTcpBehaviour;
using trovtest::SimTcpController;

// Runs CSocketTrov against simulated controllers and compares its rows, progress position, machine
// fields and files with what the controllers were told to do and what they recorded. A test starts
// its controllers, adds machines to the socket's list, chooses an operation or a file, and calls
// Run; where it has to act in the middle of a run it calls Start and pumps messages itself. Rows
// follow the order of the machines, and the bar has two steps for a machine. A second run in one
// test needs a new socket and an emptied list. Reply timeouts depend on g_fakeTick, which the
// tests advance by hand.
std::vector<std::string> g_messages;
// Answers a box with OK and keeps its text, which must not be null. The list is shared by the
// whole program, so a test clears it before use.
int RecordMessage(HWND, const char* text, const char*, UINT)
{
    g_messages.push_back(text);
    return IDOK;
}

// The names of the files (not folders) in a folder.
std::vector<std::string> FileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    // A folder that cannot be searched gives an empty list, the same as a folder without files.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        // The search also returns "." and "..", which carry the directory attribute and drop out
        // here along with real subfolders.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return names;
}

// Lets a test hand the run a connection outcome the loopback cannot produce.
class ConnectOutcomeSocket : public CSocketTrov {
public:
    using CSocketTrov::OnConnect;
};

// The host window, list and progress bar last for the whole test, while m_socket may be replaced
// several times on top of them.
class SocketTrovTest : public ::testing::Test, protected trovtest::ControllerRunFixture {
protected:
    void SetUp() override
    {
        SetUpControllerRun();
        // The host has to exist before its two children, and the children before SetControls is
        // given their addresses. None of them has WS_VISIBLE, so nothing appears on the screen.
        ASSERT_TRUE(m_host.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr));
        ASSERT_TRUE(m_list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 500, 200), &m_host, 1003));
        ASSERT_TRUE(m_progress.Create(WS_CHILD | PBS_SMOOTH, CRect(0, 210, 500, 230), &m_host, 1001));
        // Created as the derived class so that a test can reach OnConnect through a cast. Some
        // tests later put a plain CSocketTrov here, for which that cast would be invalid.
        m_socket.reset(new ConnectOutcomeSocket());
        m_socket->SetControls(&m_list, &m_progress);
    }

    // The socket goes first because it was given pointers to the list and the bar and may still be
    // connected to a controller. The controls are destroyed before the window that is their
    // parent.
    void TearDown() override
    {
        m_socket.reset();
        TearDownControllerRun();
        m_progress.DestroyWindow();
        m_list.DestroyWindow();
        m_host.DestroyWindow();
    }

    // Adds to the list of the current socket, so it must be called again after m_socket has been
    // replaced.
    CMachine* Machine(int last)
    {
        CMachine* machine = NewMachine(last);
        m_socket->GetMachineList().AddTail(machine);
        return machine;
    }

    // Starts the run and pumps messages until it is over (or the time is up),
    // checking the reply timeout on every pass like the progress window.
    bool Run(const char* password = "secret", DWORD timeoutMs = trovtest::kEventBoundMs)
    {
        m_socket->Start(password);
        // False means the time ran out first, which is why callers assert the result. The
        // condition asks for the end of the run alone; a test that needs the reply timeout moves
        // g_fakeTick and calls CheckTimeout itself.
        return trovtest::PumpUntil([&] { return m_socket->IsRunOver(); }, timeoutMs);
    }

    // Column 1 holds the status text that most checks read, column 0 the machine's address.
    std::string Row(int row) const { return (const char*)m_list.GetItemText(row, 1); }
    std::string RowAddress(int row) const { return (const char*)m_list.GetItemText(row, 0); }
    int Position() const { return m_progress.GetPos(); }

    CWnd m_host;
    CListCtrl m_list;
    CProgressCtrl m_progress;
    std::unique_ptr<CSocketTrov> m_socket;
};

TEST_F(SocketTrovTest, PollReadsEachMachinesIdentityAndSequenceNumbersRunOn)
{
    SimTcpController& first = Controller(2);
    SimTcpController& second = Controller(3, "");
    CMachine* a = Machine(2);
    CMachine* b = Machine(3);
    ASSERT_TRUE(Run(""));
    EXPECT_EQ(trovtest::AddressText(Address(2)), RowAddress(0));
    EXPECT_EQ("Up", Row(0));
    EXPECT_EQ("Up", Row(1));
    EXPECT_EQ("Line 2", std::string((const char*)a->m_hostName));
    EXPECT_EQ(kBoardK420, a->m_boardType);
    EXPECT_EQ(kMachineAnswered, a->m_state);
    EXPECT_EQ("Line 3", std::string((const char*)b->m_hostName));
    // The sequence number belongs to the socket and is not restarted for the next machine: the
    // first controller sees 1 and the second sees 2.
    EXPECT_EQ((std::vector<uint16_t>{1}), first.Sequences());
    EXPECT_EQ((std::vector<uint16_t>{2}), second.Sequences());
    // Two machines at two steps each bring the bar to 4.
    EXPECT_EQ(4, Position());
    EXPECT_EQ(SESSION_DONE, m_socket->GetState());
}

TEST_F(SocketTrovTest, RestartWithLoginOutcomesAndARefusedConnection)
{
    // Five machines meet different ends: .2 accepts the login, .3 expects another password, .4 and
    // .6 answer the login with reply sizes 7 and 6, and nothing listens at .5. The last of them
    // shows that the run goes on after a refused connection.
    Controller(2);
    SimTcpController& wrong = Controller(3);
    wrong.Change([](SimTcpBehaviour& b) { b.password = "other"; });
    SimTcpController& old = Controller(4);
    old.Change([](SimTcpBehaviour& b) { b.loginReplySize = 7; });
    SimTcpController& older = Controller(6);
    older.Change([](SimTcpBehaviour& b) { b.loginReplySize = 6; });
    for (int last : {2, 3, 4, 5, 6})
        Machine(last);
    m_socket->SetOperation(OP_RESTART);
    m_socket->SetRestartValue(RUNTIME_RESTART_KEEP);
    ASSERT_TRUE(Run());
    EXPECT_EQ("Ok.", Row(0));
    EXPECT_EQ("Bad password", Row(1));
    EXPECT_EQ("Connection failed. Only v4+ firmware supported", Row(2));
    EXPECT_EQ("The attempt to connect was forcefully rejected.", Row(3));
    EXPECT_EQ("Connection failed. Only v4+ firmware supported", Row(4));
    // A restart is two runtime messages, the stop first and then the chosen restart value.
    EXPECT_EQ((std::vector<uint16_t>{RUNTIME_STOP, RUNTIME_RESTART_KEEP}), m_sims[0]->RuntimeParameters());
    EXPECT_EQ(10, Position());
    // Steps: 1 + 1, 1 + 2, 1 + 2, 2, 1 + 2 of 10.
}

TEST_F(SocketTrovTest, IoFirmwareUploadsInTheBoardsChunkSize)
{
    trovtest::TempDir dir;
    std::string data = Pattern(5000, 3);
    std::string path = dir.Write("io.rbf", data);
    SimTcpController& small = Controller(2, "K420");
    SimTcpController& large = Controller(3, "");
    Machine(2);
    Machine(3);
    // Naming the file is enough to choose the upload; SetOperation is not called.
    m_socket->SetIoFirmwareFile(path.c_str());
    ASSERT_TRUE(Run());
    EXPECT_EQ("Ok. IO Upgrade Started.", Row(0));
    EXPECT_EQ("Ok. IO Upgrade Started.", Row(1));
    ASSERT_EQ(1u, small.Uploads().size());
    // 5000 bytes are 4 x 1024 = 4096 and a rest of 904, or 4000 and a rest of 1000 on the other
    // board. An empty chunk closes the upload in both cases.
    EXPECT_EQ((std::vector<size_t>{1024, 1024, 1024, 1024, 904, 0}), small.Uploads()[0].chunks);
    EXPECT_EQ((std::vector<size_t>{4000, 1000, 0}), large.Uploads()[0].chunks);
    EXPECT_TRUE(data == small.UploadedFile("IOFIRMWARE"));
    EXPECT_TRUE(data == large.UploadedFile("IOFIRMWARE"));
    // The run may be over before the last controller has recorded its final message, so the test
    // waits for it before comparing.
    EXPECT_TRUE(trovtest::PumpUntil([&] { return large.RuntimeParameters().size() == 1; }));
    EXPECT_EQ((std::vector<uint16_t>{RUNTIME_START_IO_UPGRADE}), small.RuntimeParameters());
    EXPECT_EQ((std::vector<uint16_t>{RUNTIME_START_IO_UPGRADE}), large.RuntimeParameters());
    // The second machine's messages carry on from the first's.
    EXPECT_EQ(small.Sequences().back() + 1, large.Sequences().front());
    EXPECT_TRUE(small.Violations().empty());
    EXPECT_TRUE(large.Violations().empty());
}

TEST_F(SocketTrovTest, AChunksReplyIsKnownByItsSequenceNumberNotByEchoingTheChunk)
{
    // The begin of the upload stays the last command: a chunk's reply with a
    // stale sequence number that echoes the chunk is not taken, and the step
    // ends through the reply timeout.
    trovtest::TempDir dir;
    std::string path = dir.Write("io.rbf", Pattern(5000, 3));
    SimTcpController& sim = Controller(2, "");
    // Faults are set for one command at a time: the replies to data chunks get the wrong number,
    // while those to the login and the begin of the upload stay correct.
    sim.Change([](SimTcpBehaviour& b) { b.faults[CMD_DATA].wrongSequence = true; });
    Machine(2);
    m_socket->SetIoFirmwareFile(path.c_str());
    m_socket->Start("secret");
    // Waits for the first chunk. At 4000 bytes a chunk the 5000 bytes need a second one, so its
    // absence afterwards means something.
    ASSERT_TRUE(trovtest::PumpUntil([&] { return sim.Uploads().size() == 1 && sim.Uploads()[0].chunks.size() == 1; }));
    trovtest::PumpUntil([] { return false; }, 200); // a settle: the second chunk must not come
    EXPECT_EQ(1u, sim.Uploads()[0].chunks.size()); // no second chunk
    EXPECT_TRUE(m_socket->IsWaiting());
    // One millisecond beyond the 30 seconds allowed. Only the test's clock moves, so no real time
    // is spent.
    g_fakeTick += 30001;
    // CheckTimeout gives 0 when it has ended the step and 1 while the wait may go on.
    EXPECT_EQ(0, m_socket->CheckTimeout());
    EXPECT_EQ("Timeout", Row(0));
}

TEST_F(SocketTrovTest, UploadErrorsShowTheControllersReason)
{
    const struct {
        uint16_t code;
        int at;
        const char* text;
    } cases[] = {
        {0, 0, "Trov refused connection. Bad Password?"},
        {1, 1, "Incorrect password"},
        {2, 2, "Invalid application type (runcode mismatch)"},
        {3, 1, "Incompatible target (FRAM mismatch)"},
        {4, 0, "File type unsupported"},
        {5, 2, "Unknown error code : 5"},
    };
    trovtest::TempDir dir;
    // 9000 bytes make chunks of 4000, 4000 and 1000 before the closing one, so error positions 0
    // to 2 all fall within the upload.
    std::string path = dir.Write("io.rbf", Pattern(9000, 4));
    int last = 2;
    for (const auto& c : cases) {
        SimTcpController& sim = Controller(last, "");
        sim.Change([&](SimTcpBehaviour& b) {
            b.uploadErrorAt = c.at;
            b.uploadErrorCode = c.code;
        });
        // Controller and machine share the number and it then moves on, from .2 to .7, so case i,
        // row i and m_sims[i] belong together.
        Machine(last++);
    }
    m_socket->SetIoFirmwareFile(path.c_str());
    ASSERT_TRUE(Run());
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        EXPECT_EQ(cases[i].text, Row((int)i));
        // No runtime message may follow a refused upload, or the controller would be told to start
        // an upgrade with an incomplete file.
        EXPECT_TRUE(m_sims[i]->RuntimeParameters().empty());
    }
    // Six machines at two steps make 12, so a machine whose upload failed still counts in full.
    EXPECT_EQ(12, Position());
}

TEST_F(SocketTrovTest, EventLogsOfSeveralMachinesGoToFilesOfTheirOwn)
{
    trovtest::TempDir dir;
    const std::string empty, log = Pattern(100000, 5);
    SimTcpController& a = Controller(2);
    a.Change([&](SimTcpBehaviour& b) { b.eventLog = empty; });
    SimTcpController& c = Controller(3);
    c.Change([&](SimTcpBehaviour& b) {
        b.eventLog = log;
        // The pieces range from one byte to 20000, so the breaks fall at uneven places in the
        // reply and the file must still match byte for byte.
        b.segmentation.sizes = {5, 3, 4093, 1, 20000};
        b.segmentation.pauseMs = 1;
    });
    Machine(2);
    Machine(3);
    m_socket->SetOperation(OP_EVENT_LOG);
    m_socket->SetOutputPath(dir.File("events.log").c_str());
    ASSERT_TRUE(Run());
    EXPECT_EQ("Event Log Retrieved.", Row(0));
    EXPECT_EQ("Event Log Retrieved.", Row(1));
    // With more than one machine the address is put between the name and the extension, so that
    // one log does not overwrite another. The plain events.log is then not created, as the last
    // check shows.
    std::string first = dir.File("events_" + trovtest::AddressText(Address(2)) + ".log");
    std::string second = dir.File("events_" + trovtest::AddressText(Address(3)) + ".log");
    // An empty log must still leave a file. The attributes are checked separately because reading
    // back nothing might not tell an empty file from a missing one.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(first.c_str()));
    EXPECT_TRUE(trovtest::TempDir::Read(first).empty());
    EXPECT_TRUE(log == trovtest::TempDir::Read(second));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(dir.File("events.log").c_str()));
}

TEST_F(SocketTrovTest, OneMachinesEventLogKeepsTheChosenNameAndABackupIsNamedByMacAndTime)
{
    trovtest::TempDir dir;
    const std::string log = Pattern(3000, 6), backup = Pattern(40000, 7);
    SimTcpController& sim = Controller(2);
    sim.Change([&](SimTcpBehaviour& b) {
        b.eventLog = log;
        b.backupFile = backup;
        b.identity.mac = "00-0A-0B-0C-0D-02";
    });
    Machine(2);
    m_socket->SetOperation(OP_EVENT_LOG);
    m_socket->SetOutputPath(dir.File("kernel.log").c_str());
    ASSERT_TRUE(Run());
    EXPECT_TRUE(log == trovtest::TempDir::Read(dir.File("kernel.log")));

    m_socket.reset(new CSocketTrov());
    // The old row must go, or Row(0) could still show the result of the first run.
    m_list.DeleteAllItems();
    // The remaining columns move down after a deletion, so index 0 is deleted until the call fails
    // because none is left.
    while (m_list.DeleteColumn(0)) {
    }
    m_socket->SetControls(&m_list, &m_progress);
    m_progress.SetPos(0);
    Machine(2);
    m_socket->SetOperation(OP_BACKUP);
    std::string folder = trovtest::Backslashed(dir.Path());
    m_socket->SetBackupFolder(folder.c_str());
    ASSERT_TRUE(Run());
    EXPECT_EQ("Backup Complete.", Row(0));
    std::string path = (const char*)m_socket->GetOutputPath();
    EXPECT_EQ(0u, path.find(folder + "\\00-0A-0B-0C-0D-02_"));
    // The path is the folder, a backslash, 17 characters of MAC, an underscore, 14 of time, an
    // underscore and the 10 of "plant2.lmx". The time itself varies, so its length is checked and
    // not its value.
    ASSERT_EQ(folder.size() + 1 + 17 + 1 + 14 + 1 + 10, path.size());
    EXPECT_EQ("_plant2.lmx", path.substr(path.size() - 11));
    EXPECT_TRUE(backup == trovtest::TempDir::Read(path));
}

TEST_F(SocketTrovTest, ADownloadThatCannotBeWrittenFailsAndLeavesNoFile)
{
    trovtest::TempDir dir;
    SimTcpController& sim = Controller(2);
    sim.Change([&](SimTcpBehaviour& b) { b.eventLog = Pattern(50000, 8); });
    Controller(3);
    Machine(2);
    Machine(3);
    m_socket->SetOperation(OP_EVENT_LOG);
    // The folder is never created, so the download fails at the local file and not at the
    // controller. Both machines are still tried, and each moves the bar by its two steps.
    std::string target = dir.File("missing-folder/events.log");
    m_socket->SetOutputPath(target.c_str());
    ASSERT_TRUE(Run());
    EXPECT_EQ("Can't write local file", Row(0));
    EXPECT_EQ("Can't write local file", Row(1));
    EXPECT_EQ(4, Position());
}

TEST_F(SocketTrovTest, ADownloadCutOffLeavesNoPartialFileAndTheRowSaysSo)
{
    trovtest::TempDir dir;
    // The connection closes in the middle of the event log; the next
    // machine's backup stalls half-way until the reply timeout.
    SimTcpController& closing = Controller(2);
    closing.Change([&](SimTcpBehaviour& b) {
        b.eventLog = Pattern(50000, 4);
        // 20000 of the 50000 bytes may pass, so the close falls in the middle of the data, when a
        // partial file already exists.
        b.faults[CMD_GET_LOG].closeAfterBytes = 20000;
    });
    Machine(2);
    m_socket->SetOperation(OP_EVENT_LOG);
    std::string log = dir.File("kernel.log");
    m_socket->SetOutputPath(log.c_str());
    ASSERT_TRUE(Run());
    EXPECT_EQ("Connection closed. Incomplete file removed.", Row(0));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(log.c_str()));

    m_socket.reset(new CSocketTrov());
    m_list.DeleteAllItems();
    while (m_list.DeleteColumn(0)) {
    }
    m_socket->SetControls(&m_list, &m_progress);
    SimTcpController& stalling = Controller(3);
    stalling.Change([&](SimTcpBehaviour& b) {
        b.backupFile = Pattern(50000, 5);
        b.segmentation.sizes = {20000, 40000};
        // The second half comes only after the test has waited its longest
        // for the first (the clock of the reply timeout is the test's).
        b.segmentation.pauseMs = 2 * trovtest::kEventBoundMs;
    });
    Machine(3);
    m_socket->SetOperation(OP_BACKUP);
    m_socket->SetBackupFolder(trovtest::Backslashed(dir.Path()).c_str());
    m_socket->Start("secret");
    // A status that starts with "Got" means that some data has arrived and the transfer is not
    // finished, which is the state the checks below need.
    ASSERT_TRUE(trovtest::PumpUntil([&] { return Row(0).find("Got") == 0; })) << Row(0);
    // What came so far is in a file of its own beside the backup's name.
    std::string backup = (const char*)m_socket->GetOutputPath();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(backup.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((backup + ".part").c_str()));
    g_fakeTick += 30001;
    EXPECT_EQ(0, m_socket->CheckTimeout());
    EXPECT_EQ("Timeout. Incomplete file removed.", Row(0));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(backup.c_str()));
    // The timeout has to remove the partial file as well; the backup's own name was not in use at
    // any point checked.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((backup + ".part").c_str()));
}

TEST_F(SocketTrovTest, ADownloadOverAnExistingFileReplacesItOnlyWhenComplete)
{
    // The chosen event-log file is there already and the overwrite was
    // confirmed: a transfer that is cut off (closed, or silent until the
    // timeout) leaves it as it was; a whole one replaces it.  Nothing else
    // is left in the folder.
    const std::string kOld = "the log kept from last week";
    const std::string kNew = Pattern(50000, 6);
    struct Case {
        const char* what;
        int closeAfterBytes;  // -1: the whole log comes, unless stalling
        bool stall;           // the second half waits past the timeout
        const char* row;
        bool replaced;
    } cases[] = {
        {"connection closed half-way", 20000, false, "Connection closed. Incomplete file removed.", false},
        {"silent half-way", -1, true, "Timeout. Incomplete file removed.", false},
        {"complete", -1, false, "Event Log Retrieved.", true},
    };
    int last = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the listing at the end shows the files of that case
        // alone.
        trovtest::TempDir dir;
        std::string log = dir.Write("kernel.log", kOld);
        m_socket.reset(new ConnectOutcomeSocket());
        m_list.DeleteAllItems();
        while (m_list.DeleteColumn(0)) {
        }
        m_socket->SetControls(&m_list, &m_progress);
        SimTcpController& sim = Controller(last);
        sim.Change([&](SimTcpBehaviour& b) {
            b.eventLog = kNew;
            // With -1 the fault is left untouched, and the connection is not told to close early.
            if (c.closeAfterBytes >= 0)
                b.faults[CMD_GET_LOG].closeAfterBytes = c.closeAfterBytes;
            if (c.stall) {
                b.segmentation.sizes = {20000, 40000};
                b.segmentation.pauseMs = 2 * trovtest::kEventBoundMs; // after the test's longest wait
            }
        });
        Machine(last++);
        m_socket->SetOperation(OP_EVENT_LOG);
        m_socket->SetOutputPath(log.c_str());
        // The stalled case cannot use Run, which would wait for an end that only the test's clock
        // can bring.
        if (c.stall) {
            m_socket->Start("secret");
            ASSERT_TRUE(trovtest::PumpUntil([&] { return Row(0).find("Got") == 0; })) << Row(0);
            g_fakeTick += 30001;
            EXPECT_EQ(0, m_socket->CheckTimeout());
        } else {
            ASSERT_TRUE(Run());
        }
        EXPECT_EQ(c.row, Row(0));
        EXPECT_TRUE((c.replaced ? kNew : kOld) == trovtest::TempDir::Read(log));
        // The comparison is with the whole folder, so a .part file left behind would appear as a
        // second name and fail the case.
        EXPECT_EQ((std::vector<std::string>{"kernel.log"}), FileNamesIn(dir.Path()));
    }
}

TEST_F(SocketTrovTest, AWriteThatFailsOrFallsShortNeverReplacesTheChosenFile)
{
    // The volume fills up while the log arrives: the runtime reports it at a
    // write, at a close, or not at all (every write "succeeds" and the file
    // on disk is shorter).  The old file stays and the row says why; only a
    // file as long as announced replaces it.
    const std::string kOld = "the log kept from last week";
    const std::string kNew = Pattern(50000, 9);
    enum Fault { kNone, kWriteFails, kWriteShort, kCloseFails, kSilentlyShort };
    struct Case {
        const char* what;
        // Tells the write replacement what to do. kCloseFails has no branch there; the close
        // replacement acts on lastClose instead.
        Fault fault;
        int atWrite;     // the write (1: the first with data) that meets the fault
        bool lastClose;  // the fault is at the close after the last byte
        bool replaced;
    } cases[] = {
        {"first write fails", kWriteFails, 1, false, false},
        {"first write short", kWriteShort, 1, false, false},
        {"write fails mid-transfer", kWriteFails, 3, false, false},
        {"write short mid-transfer", kWriteShort, 2, false, false},
        {"final close fails", kCloseFails, 0, true, false},
        {"every write succeeds, the file is cut at 16384", kSilentlyShort, 0, false, false},
        {"nothing fails", kNone, 0, false, true},
    };
    int last = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trovtest::TempDir dir;
        std::string log = dir.Write("kernel.log", kOld);
        m_socket.reset(new ConnectOutcomeSocket());
        m_list.DeleteAllItems();
        while (m_list.DeleteColumn(0)) {
        }
        m_socket->SetControls(&m_list, &m_progress);
        SimTcpController& sim = Controller(last);
        sim.Change([&](SimTcpBehaviour& b) {
            b.eventLog = kNew;
            // Pieces of 10000 spread the 50000 bytes over several writes, so the faults at the
            // second and third write fall in mid-transfer.
            b.segmentation.sizes = {10000};
        });
        Machine(last++);
        m_socket->SetOperation(OP_EVENT_LOG);
        m_socket->SetOutputPath(log.c_str());

        // Both counters are declared before the two seams that refer to them, so they outlive the
        // seams, and they start from zero in each case.
        int writes = 0;
        size_t written = 0;
        ScopedSeam write(g_appSeams.downloadWrite, [&](const void* data, size_t length, FILE* file) -> size_t {
            ++writes;
            if (c.fault == kSilentlyShort) {
                // Caps the file at 16384 bytes while reporting full success. If 10000 are written
                // and 10000 more come, room is 6384 and only that many reach the disk; from then
                // on room is 0. The shortfall can be noticed only by comparing the file's size
                // with the announced one.
                size_t room = written < 16384 ? 16384 - written : 0;
                written += g_appSeams.downloadWrite.Real(data, length < room ? length : room, file);
                return length;
            }
            // Reports that nothing was written, and nothing is; the real function is not called.
            if (writes == c.atWrite && c.fault == kWriteFails)
                return 0;
            // Half of the data reaches the disk and the smaller count is returned, as fwrite does
            // when the volume fills up.
            if (writes == c.atWrite && c.fault == kWriteShort)
                length /= 2;
            size_t n = g_appSeams.downloadWrite.Real(data, length, file);
            written += n;
            return n;
        });
        ScopedSeam close(g_appSeams.downloadClose, [&](FILE* file) {
            // The real close comes first even when a failure is to be reported, so the handle is
            // released and the file can be deleted.
            int result = g_appSeams.downloadClose.Real(file);
            // The failure is held back until all 50000 bytes are written, so it meets the close
            // after the last byte. By then the writes have succeeded, and the result of the close
            // is the only sign of trouble.
            return c.lastClose && written == kNew.size() ? EOF : result;
        });
        ASSERT_TRUE(Run());
        EXPECT_EQ(c.replaced ? "Event Log Retrieved." : "Can't write local file", Row(0));
        EXPECT_TRUE((c.replaced ? kNew : kOld) == trovtest::TempDir::Read(log));
        EXPECT_EQ((std::vector<std::string>{"kernel.log"}), FileNamesIn(dir.Path()));
        EXPECT_EQ(2, Position());
    }
}

TEST_F(SocketTrovTest, ABackupOntoAFullVolumeIsNotReportedComplete)
{
    // 5,007 bytes announced, 4,096 land on the disk, no write or close says so.
    trovtest::TempDir dir;
    SimTcpController& sim = Controller(2);
    sim.Change([&](SimTcpBehaviour& b) { b.backupFile = Pattern(5007, 3); });
    Machine(2);
    m_socket->SetOperation(OP_BACKUP);
    m_socket->SetBackupFolder(trovtest::Backslashed(dir.Path()).c_str());
    size_t written = 0;
    ScopedSeam write(g_appSeams.downloadWrite, [&](const void* data, size_t length, FILE* file) -> size_t {
        // Lets 4096 bytes through in total, however the data is divided, and drops the other 911
        // while claiming success.
        size_t room = written < 4096 ? 4096 - written : 0;
        written += g_appSeams.downloadWrite.Real(data, length < room ? length : room, file);
        return length;
    });
    ASSERT_TRUE(Run());
    EXPECT_EQ("Can't write local file", Row(0));
    // Neither the backup nor its .part file may stay, since either could be mistaken for a usable
    // copy.
    EXPECT_TRUE(FileNamesIn(dir.Path()).empty());
}

TEST_F(SocketTrovTest, RepliesThatNeverComeEndTheStepAfterThirtySeconds)
{
    const struct {
        const char* name;
        trovtest::SimReplyFault fault;
    } cases[] = {
        {"silent", [] { trovtest::SimReplyFault f; f.silent = true; return f; }()},
        {"wrong sequence and command", [] { trovtest::SimReplyFault f; f.wrongSequence = f.wrongEcho = true; return f; }()},
        {"word 3 above 4095", [] { trovtest::SimReplyFault f; f.lengthWord = 4096; return f; }()},
        {"closed in the middle", [] { trovtest::SimReplyFault f; f.closeAfterBytes = 20; return f; }()},
    };
    int last = 2;
    for (const auto& c : cases) {
        SimTcpController& sim = Controller(last);
        trovtest::SimReplyFault fault = c.fault;
        // The fault applies to the identity request, which is the one message that a poll sends to
        // a machine.
        sim.Change([&](SimTcpBehaviour& b) { b.faults[CMD_IDENTIFY] = fault; });
        Machine(last++);
    }
    // An identity text that is not a TROV document counts as no reply.
    SimTcpController& foreign = Controller(last);
    foreign.Change([](SimTcpBehaviour& b) { b.identityXml = "<OTHER><MAC>AA</MAC></OTHER>"; });
    Machine(last++);
    // A sixth machine that answers properly shows that the run recovers after five timeouts in a
    // row.
    Controller(last);
    Machine(last);
    m_socket->Start("");
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(cases[i].name);
        // The machines are worked through one after another, so the message at m_sims[i] shows
        // that case i is now the one being waited for. Moving the clock earlier could end the
        // wrong step.
        ASSERT_TRUE(trovtest::PumpUntil([&] { return m_sims[i]->Messages().size() == 1; }));
        trovtest::PumpUntil([] { return false; }, 100); // a settle: the faulty reply must not end the wait
        EXPECT_TRUE(m_socket->IsWaiting());
        g_fakeTick += 30000;
        EXPECT_EQ(1, m_socket->CheckTimeout()); // exactly 30 s is not yet too long
        // Together with the 30000 above this is 30001, the first value that ends the step. The
        // test thus fixes the limit to the millisecond.
        g_fakeTick += 1;
        EXPECT_EQ(0, m_socket->CheckTimeout());
        EXPECT_EQ("Timeout", Row((int)i));
        EXPECT_EQ((int)i + 1, Position()); // a timeout adds nothing to the connection's step
    }
    ASSERT_TRUE(trovtest::PumpUntil([&] { return m_sims[4]->Messages().size() == 1; }));
    trovtest::PumpUntil([] { return false; }, 100); // a settle: the foreign text must not end the wait
    EXPECT_TRUE(m_socket->IsWaiting());
    g_fakeTick += 30001;
    EXPECT_EQ(0, m_socket->CheckTimeout());
    EXPECT_EQ("Timeout", Row(4));
    ASSERT_TRUE(trovtest::PumpUntil([&] { return m_socket->IsRunOver(); }));
    EXPECT_EQ("Up", Row(5));
    // The finished run leaves the bar at the full 12 for six machines, although the timeouts
    // checked above had moved it by one step and not by two.
    EXPECT_EQ(12, Position());
}

TEST_F(SocketTrovTest, XmlCommandsAndResultFailures)
{
    SimTcpController& ok = Controller(2);
    SimTcpController& refused = Controller(3);
    refused.Change([](SimTcpBehaviour& b) { b.xmlCommandSucceeds = false; });
    Machine(2);
    Machine(3);
    const char* command = "<TROV><COMMAND>Identify</COMMAND><MAC>00:0A:0B:0C:0D:02</MAC></TROV>";
    m_socket->SetXmlCommand(command);
    ASSERT_TRUE(Run());
    EXPECT_EQ("Reconfigured", Row(0));
    // The text is sent once per window.
    EXPECT_EQ((std::vector<std::string>{command}), ok.XmlCommands());
    // A refused command brings no text of its own: the row keeps the status it was given when the
    // command was sent.
    EXPECT_EQ("Sending Command.", Row(1));

    // Runtime results that fail.
    m_socket.reset(new CSocketTrov());
    m_list.DeleteAllItems();
    m_socket->SetControls(&m_list, &m_progress);
    // The first controller fails at the stop, while the second passes the stop and fails at the
    // restart, so each of the two texts is tied to its own stage.
    ok.Change([](SimTcpBehaviour& b) { b.runtimeFailures = {RUNTIME_STOP}; });
    refused.Change([](SimTcpBehaviour& b) { b.runtimeFailures = {RUNTIME_RESTART_KEEP}; });
    Machine(2);
    Machine(3);
    // No restart value is set here, yet the second controller's failure for RUNTIME_RESTART_KEEP
    // is met, so that is the value used by default.
    m_socket->SetOperation(OP_RESTART);
    ASSERT_TRUE(Run());
    EXPECT_EQ("Couldn't stop runtime", Row(0));
    EXPECT_EQ("Restart Failed", Row(1));
}

TEST_F(SocketTrovTest, SmallBoardFirmwareIsBuiltFromItsHexFileAndSentAsAnImage)
{
    trovtest::TempDir dir;
    // 16 bytes at 0, 4 bytes at 0x1500: the image's used part is 0x1504 bytes.
    std::string hex = HexRecord(0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) +
                      HexRecord(0, 0x1500, {0xAA, 0xBB, 0xCC, 0xDD}) + HexRecord(1, 0, {});
    std::string path = dir.Write("K420_4v3r1.hex", hex);
    SimTcpController& sim = Controller(2, "K420");
    Machine(2);
    m_socket->SetFirmwareFile(path.c_str());
    ASSERT_TRUE(Run());
    EXPECT_EQ("Ok. Restarted.", Row(0));
    ASSERT_EQ(1u, sim.Uploads().size());
    EXPECT_EQ("UPDATE", sim.Uploads()[0].kind);
    // 0x1504 is 5380 bytes: five chunks of 1024 make 5120, the rest is 260, and the empty chunk
    // closes the upload.
    EXPECT_EQ((std::vector<size_t>{1024, 1024, 1024, 1024, 1024, 260, 0}), sim.Uploads()[0].chunks);
    std::string image = sim.UploadedFile("UPDATE");
    ASSERT_EQ(0x1504u, image.size());
    EXPECT_EQ(1, image[0]);
    // Offset 16 is the first byte after the first record, and the gap up to 0x1500 must be filled
    // with 0xFF. The constants are cast because char may be signed, and a plain 0xFF would then
    // not compare equal.
    EXPECT_EQ((char)0xFF, image[16]);
    EXPECT_EQ((char)0xDD, image[0x1503]);
    EXPECT_TRUE(trovtest::PumpUntil([&] { return sim.RuntimeParameters().size() == 1; }));
    EXPECT_EQ((std::vector<uint16_t>{RUNTIME_RESTART_FIRMWARE}), sim.RuntimeParameters());
}

TEST_F(SocketTrovTest, UploadPreparationsThatFailGiveUpOnTheMachine)
{
    trovtest::TempDir dir;
    m_seams.Replace(g_appSeams.messageBox, &RecordMessage);
    g_messages.clear();
    // The content begins with the signature of a zip archive although the name ends in .rbf, so
    // the refusal has to come from looking into the file.
    std::string zipped = dir.Write("io.rbf", std::string("PK\x03\x04", 4) + Pattern(100, 9));
    // A zipped image is refused for a board of known type, with its message.
    SimTcpController& known = Controller(2, "K430");
    Machine(2);
    m_socket->SetIoFirmwareFile(zipped.c_str());
    ASSERT_TRUE(Run());
    // The preparation fails after the machine has been identified, so the row keeps "Up" from that
    // step and no upload is begun.
    EXPECT_EQ("Up", Row(0));
    EXPECT_TRUE(known.Uploads().empty());
    EXPECT_EQ((std::vector<std::string>{"RBF file is zipped ... please unzip and try again"}), g_messages);
    EXPECT_EQ(2, Position());

    // A firmware file that is gone by the time the machine is reached.
    m_socket.reset(new CSocketTrov());
    m_list.DeleteAllItems();
    m_socket->SetControls(&m_list, &m_progress);
    Machine(2);
    // Nothing was written under this name, so opening the file fails when the machine's turn
    // comes. The controller of the first part is used again and must still have seen no upload.
    m_socket->SetIoFirmwareFile(dir.File("gone.rbf").c_str());
    ASSERT_TRUE(Run());
    EXPECT_EQ("Up", Row(0));
    EXPECT_TRUE(known.Uploads().empty());
}

TEST_F(SocketTrovTest, AnEmptyFileUploadsAsTheClosingChunkAlone)
{
    trovtest::TempDir dir;
    std::string path = dir.Write("empty.rbf", std::string());
    SimTcpController& sim = Controller(2, "");
    Machine(2);
    m_socket->SetIoFirmwareFile(path.c_str());
    ASSERT_TRUE(Run());
    EXPECT_EQ("Ok. IO Upgrade Started.", Row(0));
    ASSERT_EQ(1u, sim.Uploads().size());
    // A file without data has no data chunks, but the closing chunk is still sent, and the
    // controller needs it to count the upload as finished.
    EXPECT_EQ((std::vector<size_t>{0}), sim.Uploads()[0].chunks);
    EXPECT_TRUE(sim.Uploads()[0].finished);
}

TEST_F(SocketTrovTest, RepliesInOddPiecesAndTwoRepliesInOneSegment)
{
    // The identity's header arrives in pieces of 3 and 5 bytes, the text
    // after it in small pieces; a stray reply follows the login reply in
    // the same segment and is not taken for the next one.
    SimTcpController& split = Controller(2);
    split.Change([](SimTcpBehaviour& b) {
        b.segmentation.sizes = {3, 5, 10, 1, 7};
        b.segmentation.pauseMs = 5;
    });
    SimTcpController& stray = Controller(3);
    stray.Change([](SimTcpBehaviour& b) { b.extraAfterReply[CMD_LOGIN] = trovtest::SimReplyBytes(0x4444, 0x55, 8, 0); });
    Machine(2);
    Machine(3);
    m_socket->SetOperation(OP_RESTART);
    ASSERT_TRUE(Run());
    EXPECT_EQ("Ok.", Row(0));
    EXPECT_EQ("Ok.", Row(1));
    // Both runtime messages arrive, in order and once each, so the stray reply did not stand in
    // for the answer to the stop.
    EXPECT_EQ((std::vector<uint16_t>{RUNTIME_STOP, RUNTIME_RESTART_KEEP}), stray.RuntimeParameters());
}

TEST_F(SocketTrovTest, InstallSendsTheFileBuiltForTheMachineAndRestarts)
{
    trovtest::TempDir dir;
    const char kId[] = "6f2d0c1e-8a4b-4c3d-9e5f-0123456789ab";
    const std::string setups = "<SETUPS><SETUP><NAME>Base</NAME><INPUTS><ENTRY><ID>10</ID><VALUE>1.5</VALUE>"
                               "</ENTRY></INPUTS></SETUP></SETUPS>";
    const std::string app = trovtest::DrbText(trovtest::SampleApplication(), "4.2.1");
    std::string path = dir.File("plant.lmx");
    // A fatal failure inside the helper would leave only the helper; this macro makes it end the
    // test, which could not go on without the container.
    ASSERT_NO_FATAL_FAILURE(
        trovtest::WriteAppContainer(path, {{"id", kId}, {"setup", setups}, {"app", app, true}}, kId));
    const struct {
        BOOL keep;
        const char* text;
        uint16_t restart;
    } cases[] = {{TRUE, "App Installed. Restarted.", RUNTIME_RESTART_KEEP},
                 {FALSE, "App Installed. Restarted and cleared totals.", RUNTIME_RESTART_CLEAR}};
    SimTcpController& sim = Controller(2, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One controller serves both cases. Without this the second case would still find the
        // three runtime messages of the first and pass its wait too early.
        sim.ClearRecords();
        m_socket.reset(new ConnectOutcomeSocket());
        m_list.DeleteAllItems();
        m_socket->SetControls(&m_list, &m_progress);
        Machine(2);
        m_socket->SetInstallParameters(path.c_str(), "Base", c.keep);
        ASSERT_TRUE(Run());
        EXPECT_EQ(c.text, Row(0));
        std::string sent = sim.UploadedFile("APPLICATION");
        EXPECT_FALSE(sent.empty());
        // An install ends with three runtime messages: install, stop and restart. Only the last
        // depends on keep: TRUE restarts with the totals kept, FALSE clears them, and the row's
        // text differs accordingly.
        ASSERT_TRUE(trovtest::PumpUntil([&] { return sim.RuntimeParameters().size() == 3; }));
        EXPECT_EQ((std::vector<uint16_t>{RUNTIME_INSTALL_APP, RUNTIME_STOP, c.restart}), sim.RuntimeParameters());
    }
}

TEST_F(SocketTrovTest, AnIdentityWithoutItsTerminatorIsReadWithinItsReply)
{
    SimTcpController& sim = Controller(2);
    sim.Change([](SimTcpBehaviour& b) {
        b.identityXml = "<TROV><HOSTNAME>Kiln</HOSTNAME><K430/></TROV>";
        // Without a terminating zero the text ends where the reply ends, so the reader has to stop
        // by the reply's length and not by looking for a zero.
        b.identityTerminator = false;
    });
    CMachine* machine = Machine(2);
    ASSERT_TRUE(Run(""));
    EXPECT_EQ("Up", Row(0));
    EXPECT_EQ("Kiln", std::string((const char*)machine->m_hostName));
    // The K430 element is the only thing in the text that names a board.
    EXPECT_EQ(kBoardK430, machine->m_boardType);
}

TEST_F(SocketTrovTest, DestroyingTheConnectionDuringAnUploadSendsNoFurtherChunk)
{
    trovtest::TempDir dir;
    std::string path = dir.Write("io.rbf", Pattern(400000, 11));
    // Slow replies, so that the upload is surely under way when it is cut.
    SimTcpController& sim = SlowController(2, 5);
    Machine(2);
    m_socket->SetIoFirmwareFile(path.c_str());
    m_socket->Start("secret");
    // Even at 4000 bytes a chunk the file needs 100 of them, so at three the upload is far from
    // its end.
    ASSERT_TRUE(trovtest::PumpUntil([&] { return !sim.Uploads().empty() && sim.Uploads()[0].chunks.size() >= 3; }));
    // Destroys the socket with the upload open; what is still on its way to it must not lead to
    // another chunk.
    m_socket.reset();
    size_t chunks = sim.Uploads()[0].chunks.size();
    trovtest::PumpUntil([] { return false; }, 300); // a settle: further chunks must not come
    EXPECT_LE(sim.Uploads()[0].chunks.size(), chunks + 1); // at most the one already on its way
    EXPECT_FALSE(sim.Uploads()[0].finished);
    EXPECT_TRUE(sim.RuntimeParameters().empty());
}

TEST_F(SocketTrovTest, AFileThatShrinksDuringTheUploadIsNeverSentAsComplete)
{
    trovtest::TempDir dir;
    std::string path = dir.Write("io.rbf", Pattern(40000, 12));
    SimTcpController& sim = SlowController(2, 20);
    Machine(2);
    m_socket->SetIoFirmwareFile(path.c_str());
    m_socket->Start("secret");
    ASSERT_TRUE(trovtest::PumpUntil([&] { return !sim.Uploads().empty() && !sim.Uploads()[0].chunks.empty(); }));
    // Cuts the file from 40000 bytes to 100 after at least one chunk has gone out, so a later read
    // finds less than the upload began with.
    dir.Write("io.rbf", Pattern(100, 12));
    ASSERT_TRUE(trovtest::PumpUntil([&] { return m_socket->IsRunOver(); }));
    EXPECT_EQ("Data read error", Row(0));
    std::vector<size_t> chunks = sim.Uploads()[0].chunks;
    EXPECT_FALSE(sim.Uploads()[0].finished);
    // How many chunks went out depends on timing, so the sizes are compared with as many times
    // 4000 as were received. A short or an empty chunk would break the match; an empty one would
    // also have told the controller that the file was whole.
    EXPECT_EQ(std::vector<size_t>(chunks.size(), 4000), chunks); // no empty chunk
}

TEST_F(SocketTrovTest, AnEmptyListEndsAtOnce)
{
    m_socket->Start("");
    // No messages are pumped in between, so Start itself must end a run that has no machines.
    EXPECT_TRUE(m_socket->IsRunOver());
    EXPECT_EQ(0, m_list.GetItemCount());
    // No message was sent, so no number was used; the first one of a run is 1.
    EXPECT_EQ(0, m_socket->GetSequence());
}

} // namespace

TEST_F(SocketTrovTest, AConnectionFailureOutsideTheProgramsTableShowsTheSystemsText)
{
    // Codes of the program's table keep their texts; any other code (host
    // unreachable here) shows the system's text, never an empty status.
    EXPECT_STREQ("The attempt to connect was forcefully rejected.", ConnectionErrorText(10061));
    EXPECT_STREQ("The network cannot be reached from this host at this time.", ConnectionErrorText(10051));
    for (int code : {10065, 10050, 10064, 12345}) {
        CString text = ConnectionErrorText(code);
        EXPECT_FALSE(text.IsEmpty()) << code;
        // Find gives -1 when the number is missing. The code must be in the text, so that even one
        // the system has no words for can be looked up.
        EXPECT_NE(-1, text.Find(std::to_string(code).c_str())) << code << ": " << (const char*)text;
    }

    CMachine* machine = Machine(9);
    m_socket->Start("");
    // Nothing is pumped after Start, so the outcome of the real connection cannot arrive before
    // the test hands over its own below.
    EXPECT_EQ("Connecting", Row(0));
    // The cast is valid because SetUp created this class and the test has not replaced the socket.
    static_cast<ConnectOutcomeSocket*>(m_socket.get())->OnConnect(10065);
    EXPECT_EQ(std::string((const char*)ConnectionErrorText(10065)), Row(0));
    EXPECT_EQ(kMachineNotAnswered, machine->m_state);
    // The failed machine was the only one, so the run is over as soon as OnConnect returns.
    EXPECT_TRUE(m_socket->IsRunOver());
}
