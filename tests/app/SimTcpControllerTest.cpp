// The simulated controller's TCP side, driven by the plain stop-and-wait
// client: identity, login, uploads, runtime commands, file replies in odd
// segmentations, XML commands, and every fault it produces on demand.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/TrovProtocol.h"
#include "support/Utilities.h"
#include "tests/common/Loopback.h"
#include "tests/common/SimTcpController.h"
#include "tests/common/SimTcpFixture.h"
#include "tests/common/TestBytes.h"
#include "tests/common/TrovTestClient.h"
#include "tests/common/WaitFor.h"

namespace {

using trovtest::Pattern;
using trovtest::SimConnectMode;
using trovtest::SimReplyBytes;
using trovtest::SimTcpBehaviour;
using trovtest::SimTcpController;
using trovtest::TrovReply;
using trovtest::TrovTestClient;
using trovtest::TrovUploadResult;

// The buffer is zeroed and one byte longer than the 32 passed as its room, so the 33rd byte is
// left as the terminator when the digest is returned as a string.
std::string Md5Text(const std::string& text)
{
    char digest[33] = {};
    Md5Hex(digest, 32, text.c_str(), (ptrdiff_t)text.size());
    return digest;
}

// SetUp() picks a base address before the test body runs, Address() adds the last number to it,
// Controller() finds or starts the simulation there, and Connect() joins a client to it. The
// controllers are owned by m_sims and go away with the fixture, so a reference to one must not
// outlive the test.
class SimTcpTest : public ::testing::Test {
protected:
    void SetUp() override { m_block = trovtest::RandomLoopbackBlock(); }

    // The OR acts as an addition as long as the block's low bits are clear: 0x7F010200 with last 2
    // gives 0x7F010202. The number has to fit in those low bits.
    uint32_t Address(int last) const { return m_block | (uint32_t)last; }

    // A second call with the same number returns the running controller instead of starting
    // another on that address. A new one gets its behaviour from the address and number, and tests
    // that need something else alter it afterwards through Change().
    SimTcpController& Controller(int last = 2)
    {
        for (auto& sim : m_sims)
            if (sim->Address() == Address(last))
                return *sim;
        return trovtest::StartSimTcp(m_sims, Address(last), trovtest::LineBehaviour(Address(last), last));
    }

    // A client connected to the controller at .last, logged in unless told not to.
    void Connect(TrovTestClient& client, int last = 2)
    {
        int error = 0;
        // This makes the TCP connection and nothing more; a test that needs a login calls Login()
        // itself. A failing ASSERT_TRUE leaves just this helper, so the calling test runs on and
        // its own next assertion has to stop it.
        ASSERT_TRUE(client.Connect(Address(last), kTrovTcpPort, &error)) << "error " << error;
    }

    // Addresses are plain numbers with the first octet in the top byte, as in 0x0A000001 for
    // 10.0.0.1.
    uint32_t m_block = 0;
    std::vector<std::unique_ptr<SimTcpController>> m_sims;
};

TEST_F(SimTcpTest, IdentityReplyIsTheDiscoveryTextWithItsTerminatorAndWholeLength)
{
    SimTcpController& sim = Controller();
    TrovTestClient client;
    Connect(client);
    std::string xml;
    TrovReply reply;
    ASSERT_TRUE(client.Identify(&xml, &reply)) << client.LastError();
    EXPECT_EQ(trovtest::BuildSimReply(sim.Behaviour().identity), xml);
    EXPECT_NE(std::string::npos, xml.find("<K420/>"));
    EXPECT_EQ(1, reply.header.sequence);
    EXPECT_EQ(CMD_IDENTIFY, reply.header.command);
    // Word 3 of an identity reply counts the whole message: 8 header bytes, the text, and the
    // terminator if there is one. The scripted text below has 26 characters and no terminator, so
    // its length word must be 34 rather than 35.
    EXPECT_EQ(reply.bytes.size(), reply.header.length);
    EXPECT_EQ(kMessageHeaderSize + xml.size() + 1, reply.bytes.size());
    EXPECT_EQ('\0', reply.bytes.back());

    // A scripted text, here one without its terminator.
    sim.Change([](SimTcpBehaviour& b) {
        b.identityXml = "<TROV><MAC>AA</MAC></TROV>";
        b.identityTerminator = false;
    });
    ASSERT_TRUE(client.Identify(&xml, &reply));
    EXPECT_EQ("<TROV><MAC>AA</MAC></TROV>", xml);
    EXPECT_EQ(kMessageHeaderSize + xml.size(), reply.header.length);
    // Both requests went over one connection, and the client's counter moved on by one for the
    // second.
    EXPECT_EQ((std::vector<uint16_t>{1, 2}), sim.Sequences());
    EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(SimTcpTest, LoginOutcomesFollowTheDigestAndTheReplySize)
{
    struct Case {
        const char* name;
        const char* password;
        uint16_t loginReplySize;
        bool accepted;  // word 2 not 0
        size_t length;  // bytes of the reply
        bool v4;        // accepted and a size above 16
    };
    // Word 3 of a login reply is a marker, not a byte count. With 6 the reply is a bare 8-byte
    // header, from 7 up it is 45 bytes, and above 16 it stands for v4 firmware. The rows therefore
    // sit on both sides of each edge: 6 and 7, 16 and 17.
    const Case cases[] = {
        {"v4 firmware", "secret", 45, true, 45, true},
        {"smallest v4 size", "secret", 17, true, 45, true},
        {"wrong password", "Secret", 45, false, 45, false},
        {"old firmware, 8-byte reply", "secret", 6, true, 8, false},
        {"old firmware, 45-byte reply", "secret", 7, true, 45, false},
        {"old firmware, largest old size", "secret", 16, true, 45, false},
        {"wrong password, old firmware", "", 6, false, 8, false},
    };
    SimTcpController& sim = Controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Change([&](SimTcpBehaviour& b) { b.loginReplySize = c.loginReplySize; });
        // The controller is shared by the cases while the client is new in each, so the records
        // are emptied to let the count of two messages below mean this case's identify and login.
        sim.ClearRecords();
        TrovTestClient client;
        Connect(client);
        ASSERT_TRUE(client.Identify(nullptr));
        TrovReply reply;
        // Login() returns true just for an accepted v4 login. Old firmware that accepts the
        // password still yields false here, and its acceptance shows in word 2, which the next
        // line checks.
        EXPECT_EQ(c.v4, client.Login(c.password, &reply)) << client.LastError();
        EXPECT_EQ(c.accepted, reply.header.command != 0);
        EXPECT_EQ(c.loginReplySize, reply.header.length);
        EXPECT_EQ(c.length, reply.bytes.size());
        // Nothing follows the reply.
        std::string rest;
        EXPECT_EQ(0u, client.ReadRaw(&rest, 1, 100));
        std::vector<trovtest::SimTcpMessage> messages = sim.Messages();
        ASSERT_EQ(2u, messages.size());
        EXPECT_EQ(Md5Text(c.password), messages[1].payload);
        // The header's 8 bytes plus the 32 hex digits; the digest travels without a terminator.
        EXPECT_EQ(40u, messages[1].header.length);
        EXPECT_TRUE(sim.Violations().empty());
    }
}

TEST_F(SimTcpTest, UploadsAreKeptPerKindWithEveryChunkSize)
{
    struct Case {
        const char* kind;
        size_t chunk;
        // Payload sizes in the order sent, ending with the empty chunk that closes the upload. For
        // 5000 bytes in chunks of 1024 that is four full ones (4096), the remaining 904, then 0.
        std::vector<size_t> chunks;
    };
    const Case cases[] = {
        {"UPDATE", 1024, {1024, 1024, 1024, 1024, 904, 0}},
        {"APPLICATION", 4000, {4000, 1000, 0}},
        {"IOFIRMWARE", 4000, {4000, 1000, 0}},
    };
    SimTcpController& sim = Controller();
    TrovTestClient client;
    Connect(client);
    ASSERT_TRUE(client.Identify(nullptr));
    ASSERT_TRUE(client.Login("secret", nullptr));
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new seed for each kind gives each file different contents, so data stored under the
        // wrong kind would fail the comparison.
        std::string data = Pattern(5000, ++seed);
        TrovUploadResult result = client.Upload(c.kind, data, c.chunk);
        EXPECT_TRUE(result.finished) << client.LastError();
        EXPECT_EQ(c.chunks, result.chunks);
        EXPECT_EQ(data, sim.UploadedFile(c.kind));
        trovtest::SimUpload upload = sim.Uploads().back();
        EXPECT_EQ(c.kind, upload.kind);
        EXPECT_EQ(c.chunks, upload.chunks);
        EXPECT_TRUE(upload.finished);
    }
    // Every message, chunks included, carried the next sequence number.
    std::vector<uint16_t> sequences = sim.Sequences();
    for (size_t i = 0; i < sequences.size(); ++i)
        EXPECT_EQ(i + 1, sequences[i]);
    // Identify and login make 2. Each upload then costs one begin message plus its chunks: 1 + 6
    // for UPDATE and 1 + 3 for each of the other two, 17 in all.
    EXPECT_EQ(2u + 7 + 4 + 4, sequences.size());
    EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(SimTcpTest, UploadErrorsComeWithTheirCodeAtTheChosenChunk)
{
    SimTcpController& sim = Controller();
    // Code 0 is part of the range because it is an error like the others in an upload, not a sign
    // of success.
    for (uint16_t code = 0; code <= 5; ++code) {
        // Position 0 fails the upload with no chunk recorded. Positions 1 and 3 fail it on that
        // chunk, which is still recorded. The 10000 bytes go out as 4000, 4000, 2000 and 0, so 3
        // is the last chunk with data and the closing one is not reached.
        for (int at : {0, 1, 3}) {
            SCOPED_TRACE("code " + std::to_string(code) + " at " + std::to_string(at));
            sim.Change([&](SimTcpBehaviour& b) {
                b.uploadErrorAt = at;
                b.uploadErrorCode = code;
            });
            sim.ClearRecords();
            TrovTestClient client;
            Connect(client);
            ASSERT_TRUE(client.Login("secret", nullptr));
            TrovUploadResult result = client.Upload("APPLICATION", Pattern(10000), 4000);
            EXPECT_FALSE(result.finished);
            EXPECT_EQ(code, result.errorCode);
            EXPECT_EQ(at, result.errorAtChunk);
            // The chunks received before the error must not show up as a file; the upload is kept
            // in the list, marked as failed.
            EXPECT_TRUE(sim.UploadedFile("APPLICATION").empty());
            ASSERT_EQ(1u, sim.Uploads().size());
            EXPECT_TRUE(sim.Uploads()[0].failed);
            EXPECT_EQ((size_t)at, sim.Uploads()[0].chunks.size());
        }
    }
    EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(SimTcpTest, RuntimeCommandsAreAnsweredPerParameterAndRecordedInOrder)
{
    SimTcpController& sim = Controller();
    // Install is made to fail so that the refusal can be checked beside the successes: it is
    // answered with the same 8 bytes, but word 2 is 0.
    sim.Change([](SimTcpBehaviour& b) { b.runtimeFailures = {RUNTIME_INSTALL_APP}; });
    TrovTestClient client;
    Connect(client);
    ASSERT_TRUE(client.Login("secret", nullptr));
    TrovReply reply;
    EXPECT_TRUE(client.Runtime(RUNTIME_STOP, &reply));
    EXPECT_EQ(8u, reply.bytes.size());
    EXPECT_TRUE(client.Runtime(RUNTIME_RESTART_KEEP, &reply));
    EXPECT_FALSE(client.Runtime(RUNTIME_INSTALL_APP, &reply));
    EXPECT_EQ(0, reply.header.command);
    EXPECT_EQ(8u, reply.bytes.size());
    // The closing commands of an operation get no reply.
    for (uint16_t parameter : {RUNTIME_RESTART_CLEAR, RUNTIME_RESTART_FIRMWARE, RUNTIME_START_IO_UPGRADE}) {
        // With no reply object the client does not wait for an answer, so true says nothing about
        // the controller's reaction. The short read that follows is what shows the silence.
        EXPECT_TRUE(client.Runtime(parameter, nullptr));
        std::string nothing;
        EXPECT_EQ(0u, client.ReadRaw(&nothing, 1, 100));
    }
    // A restart with no reply awaited (install with "Update") is not answered either.
    sim.Change([](SimTcpBehaviour& b) { b.runtimeReplies.erase(RUNTIME_RESTART_KEEP); });
    EXPECT_TRUE(client.Runtime(RUNTIME_RESTART_KEEP, nullptr));
    std::string nothing;
    EXPECT_EQ(0u, client.ReadRaw(&nothing, 1, 100));
    // Unanswered commands are recorded when the controller's thread gets to
    // them, which a loaded machine can put off past the read above.
    trovtest::WaitUntil([&] { return sim.RuntimeParameters().size() >= 7; });
    // Three answered commands, three closing ones and the repeated restart make the seven awaited
    // above. The refused install (5) is recorded in its place like the rest.
    EXPECT_EQ((std::vector<uint16_t>{0, 4, 5, 1, 2, 6, 4}), sim.RuntimeParameters());
    EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(SimTcpTest, FileRepliesOfAnySizeArriveWholeInAnySegmentation)
{
    struct Case {
        const char* name;
        uint16_t command;
        size_t size;
        std::vector<size_t> segments;
    };
    // The segment sizes are chosen against the 8-byte header: {5, 3, ...} breaks inside it and
    // again at its end, and 11 carries the header with 3 bytes of data. The 70001 and 100000 byte
    // files exceed 65535, so their length needs both header words: 70001 is 1 in the high word and
    // 4465 in the low one.
    const Case cases[] = {
        {"empty backup", CMD_GET_FILE, 0, {}},
        {"empty log, header split", CMD_GET_LOG, 0, {3, 5}},
        {"one byte, header split after one byte", CMD_GET_FILE, 1, {1}},
        {"header split, then data", CMD_GET_LOG, 70001, {5, 3, 20000}},
        {"header with the data's first bytes", CMD_GET_FILE, 100000, {11, 999, 7, 4093}},
        {"odd small pieces", CMD_GET_FILE, 5003, {8, 1, 2, 3, 4093, 17}},
        {"larger than the receive buffer", CMD_GET_LOG, 3 * kReceiveBufferSize + 5, {}},
    };
    SimTcpController& sim = Controller();
    TrovTestClient client;
    Connect(client);
    ASSERT_TRUE(client.Login("secret", nullptr));
    unsigned seed = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = Pattern(c.size, ++seed);
        sim.Change([&](SimTcpBehaviour& b) {
            (c.command == CMD_GET_FILE ? b.backupFile : b.eventLog) = data;
            b.segmentation.sizes = c.segments;
            // A pause between segments makes it likely that the client sees them as separate reads
            // instead of joined ones.
            b.segmentation.pauseMs = 2;
        });
        std::string received;
        TrovReply reply;
        ASSERT_TRUE(client.GetFile(c.command, &received, &reply)) << client.LastError();
        EXPECT_EQ(data.size(), received.size());
        // Compared as a bool so that a mismatch does not print both files, which can run to 100000
        // bytes and more.
        EXPECT_TRUE(data == received);
        EXPECT_EQ(c.size, reply.header.FileLength());
        EXPECT_GE(reply.pieces, 1u);
    }
    // Both requests carried their 16 bytes.
    for (const trovtest::SimTcpMessage& m : sim.Messages()) {
        if (m.header.command == CMD_GET_FILE || m.header.command == CMD_GET_LOG) {
            EXPECT_EQ(16u, m.payloadLength);
        }
    }
    EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(SimTcpTest, TwoRepliesInOneSegmentAreTakenOneAtATime)
{
    SimTcpController& sim = Controller();
    // A complete 8-byte reply whose sequence and command match nothing the client sends. A client
    // that read past its own reply would swallow it, and the raw reads below would come up short.
    const std::string stray = SimReplyBytes(0x4444, 0x55, 8, 0);
    const std::string log = Pattern(300);
    sim.Change([&](SimTcpBehaviour& b) {
        b.extraAfterReply[CMD_IDENTIFY] = stray;
        b.extraAfterReply[CMD_GET_LOG] = stray;
        b.eventLog = log;
    });
    TrovTestClient client;
    Connect(client);
    std::string xml;
    ASSERT_TRUE(client.Identify(&xml));
    EXPECT_EQ(trovtest::BuildSimReply(sim.Behaviour().identity), xml);
    // The second reply waits whole, and nothing follows it (a wait for
    // bytes that must not come, hence short).
    std::string rest, more;
    // Taking the stray reply off the stream here matters for the next request: left in place, it
    // would be the first thing GetFile() reads. ReadRaw() replaces the string's contents, which
    // lets the same variable serve again further down.
    EXPECT_EQ(8u, client.ReadRaw(&rest, 8));
    EXPECT_EQ(stray, rest);
    EXPECT_EQ(0u, client.ReadRaw(&more, 1, 100));

    std::string received;
    ASSERT_TRUE(client.GetFile(CMD_GET_LOG, &received));
    EXPECT_TRUE(log == received);
    EXPECT_EQ(8u, client.ReadRaw(&rest, 8));
    EXPECT_EQ(stray, rest);
    EXPECT_EQ(0u, client.ReadRaw(&more, 1, 100));
}

TEST_F(SimTcpTest, XmlCommandsAreRecordedAndAnsweredWithTheirLength)
{
    SimTcpController& sim = Controller();
    TrovTestClient client;
    Connect(client);
    ASSERT_TRUE(client.Login("secret", nullptr));
    // The MAC ends in 02 like the controller's own number, so the command counts as addressed to
    // it. The same text ending in 03 is refused below, and so are both forms of an empty MAC
    // element.
    const std::string command = "<TROV><COMMAND>Reconfigure</COMMAND><MAC>00:0A:0B:0C:0D:02</MAC></TROV>";
    TrovReply reply;
    EXPECT_TRUE(client.XmlCommand(command, &reply));
    EXPECT_EQ(8, reply.header.length);
    // A command for another controller, or for none, is refused.
    for (const char* other : {"<TROV><COMMAND>Identify</COMMAND><MAC/></TROV>",
                              "<TROV><COMMAND>Identify</COMMAND><MAC></MAC></TROV>",
                              "<TROV><COMMAND>Identify</COMMAND><MAC>00:0A:0B:0C:0D:03</MAC></TROV>"}) {
        EXPECT_FALSE(client.XmlCommand(other, &reply)) << other;
        EXPECT_EQ(0, reply.header.command) << other;
    }
    // Clears what the refused commands may have left, so that the final list holds just the two
    // commands sent from here on.
    sim.ClearRecords();
    EXPECT_TRUE(client.XmlCommand(command, &reply));

    sim.Change([](SimTcpBehaviour& b) {
        b.xmlCommandSucceeds = false;
        b.xmlReplyText = "<TROV><ERROR>busy</ERROR></TROV>";
    });
    EXPECT_FALSE(client.XmlCommand("<TROV><COMMAND>Identify</COMMAND></TROV>", &reply));
    EXPECT_EQ(0, reply.header.command);
    EXPECT_EQ(reply.bytes.size(), reply.header.length);
    // The error text begins after the 8 header bytes and carries its terminator: 8 + 32 + 1 makes
    // 41 bytes, which is also what word 3 must say. The zero is appended as a character because a
    // string literal would end before it.
    EXPECT_EQ(std::string("<TROV><ERROR>busy</ERROR></TROV>") + '\0', reply.bytes.substr(8));
    EXPECT_EQ((std::vector<std::string>{command, "<TROV><COMMAND>Identify</COMMAND></TROV>"}), sim.XmlCommands());
    EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(SimTcpTest, SequenceNumbersRunOnFromOneControllerToTheNext)
{
    SimTcpController& first = Controller(2);
    // Starting a second controller may make m_sims grow, but the vector holds pointers, so the
    // first one does not move.
    SimTcpController& second = Controller(3);
    TrovTestClient client;
    Connect(client, 2);
    ASSERT_TRUE(client.Identify(nullptr));
    ASSERT_TRUE(client.Login("secret", nullptr));
    // 2500 bytes go out as 1024, 1024, 452 and 0. With the begin message that is five numbers, 3
    // to 7, after identify and login.
    EXPECT_TRUE(client.Upload("UPDATE", Pattern(2500), 1024).finished);
    client.Close();
    // The same client object is used again: Close() ends the connection but not the count, so the
    // second controller sees 8 as its first number.
    Connect(client, 3);
    ASSERT_TRUE(client.Identify(nullptr));
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7}), first.Sequences());
    EXPECT_EQ((std::vector<uint16_t>{8}), second.Sequences());
    EXPECT_EQ(1, first.Connections());
    EXPECT_EQ(1, second.Connections());
}

TEST_F(SimTcpTest, RefusedConnections)
{
    SimTcpController& sim = Controller();
    TrovTestClient client;
    int error = 0;
    // The controller changes its listener on its own thread: each attempt
    // is repeated, 20 ms apart, until the new state shows.
    auto eventually = [](const std::function<bool()>& attempt) {
        return trovtest::WaitUntil([&] {
            if (attempt())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return false;
        });
    };
    // Nothing listens on this address at all.
    EXPECT_FALSE(client.Connect(Address(9), kTrovTcpPort, &error));
    EXPECT_EQ(trovtest::SimConnectionRefusedCode(), error);

    sim.Change([](SimTcpBehaviour& b) { b.connectMode = SimConnectMode::kNoListener; });
    EXPECT_TRUE(eventually([&] {
        // (A connection caught in the listener's closing is reset instead.)
        bool refused = !client.Connect(Address(2), kTrovTcpPort, &error) && error == trovtest::SimConnectionRefusedCode();
        // The client is closed after each attempt, successful or not, so that the next one starts
        // from an unconnected client.
        client.Close();
        return refused;
    }));

    sim.Change([](SimTcpBehaviour& b) { b.connectMode = SimConnectMode::kCloseAtOnce; });
    EXPECT_TRUE(eventually([&] {
        // Connecting succeeds in this mode; the proof is that the controller then closes. Were it
        // still without a listener, Connect() would fail and the attempt would be repeated.
        bool closed = client.Connect(Address(2)) && client.WaitForClose();
        client.Close();
        return closed;
    }));

    sim.Change([](SimTcpBehaviour& b) { b.connectMode = SimConnectMode::kAccept; });
    EXPECT_TRUE(eventually([&] {
        // A connection alone would not prove the return to normal, since the mode before also
        // accepts one. The answered identify does.
        bool answered = client.Connect(Address(2)) && client.Identify(nullptr);
        client.Close();
        return answered;
    }));
}

TEST_F(SimTcpTest, SilenceWrongSequencesAndOverlongReplies)
{
    SimTcpController& sim = Controller();
    TrovTestClient client;
    Connect(client);
    TrovReply reply;

    // Silent: the command arrives but nothing comes back (a reply that
    // must not come is awaited for 300 ms only).
    sim.Change([](SimTcpBehaviour& b) { b.faults[CMD_IDENTIFY].silent = true; });
    // The short timeout applies to this one request. The default is put back right after it, as
    // the replies expected below may come slowly on a loaded machine.
    client.SetTimeout(300);
    EXPECT_FALSE(client.Identify(nullptr, &reply));
    EXPECT_EQ("timeout", client.LastError());
    client.SetTimeout(TrovTestClient::kDefaultTimeoutMs);
    // The controller records the command on its own thread, in its time.
    EXPECT_TRUE(trovtest::WaitUntil([&] { return !sim.Messages().empty(); }));
    EXPECT_EQ(1u, sim.Messages().size());

    // A stale sequence number with the command echoed is still a reply.
    sim.Change([](SimTcpBehaviour& b) {
        // Faults stay set until removed, so each step clears the previous one before adding its
        // own; otherwise a wrong sequence would still be in force when the wrong echo is tested.
        b.faults.clear();
        b.faults[CMD_IDENTIFY].wrongSequence = true;
    });
    client.Close();
    Connect(client);
    EXPECT_TRUE(client.Identify(nullptr, &reply)) << client.LastError();
    // Sequence() is the number of the last message sent. Together with the next two steps this
    // pins the matching rule: one of sequence and command word is enough, and a reply is dropped
    // when neither fits.
    EXPECT_NE(client.Sequence(), reply.header.sequence);
    EXPECT_EQ(CMD_IDENTIFY, reply.header.command);

    // A right sequence number with another command word is a reply too.
    sim.Change([](SimTcpBehaviour& b) {
        b.faults.clear();
        b.faults[CMD_IDENTIFY].wrongEcho = true;
    });
    EXPECT_TRUE(client.Identify(nullptr, &reply)) << client.LastError();
    EXPECT_EQ(client.Sequence(), reply.header.sequence);
    EXPECT_NE(CMD_IDENTIFY, reply.header.command);

    // Both wrong: not a reply to what was sent.
    sim.Change([](SimTcpBehaviour& b) {
        b.faults.clear();
        b.faults[CMD_IDENTIFY].wrongSequence = true;
        b.faults[CMD_IDENTIFY].wrongEcho = true;
    });
    EXPECT_FALSE(client.Identify(nullptr, &reply));
    EXPECT_EQ(CTrovReplyAssembler::kDropped, reply.outcome);
    client.Close();

    // Word 3 above 4095: the header says so, and the reply is dropped.
    for (int length : {4096, 65535}) {
        sim.Change([&](SimTcpBehaviour& b) {
            b.faults.clear();
            b.faults[CMD_IDENTIFY].lengthWord = length;
        });
        // A new connection for each length, because bytes left over from a dropped reply would
        // otherwise be read as the start of the next one.
        Connect(client);
        EXPECT_FALSE(client.Identify(nullptr, &reply));
        EXPECT_EQ(CTrovReplyAssembler::kDropped, reply.outcome);
        EXPECT_EQ(length, reply.header.length);
        client.Close();
    }
    EXPECT_TRUE(sim.Violations().empty());
}

TEST_F(SimTcpTest, ConnectionsCloseInTheMiddleOfAReplyOnDemand)
{
    struct Case {
        const char* name;
        uint16_t command;
        // Counted from the start of the reply, header included: 5 ends inside the 8-byte header,
        // 20 comes 12 bytes into the text, and 8 + 5000 leaves 15000 of the file's 20000 bytes
        // unsent.
        int closeAfter;
    };
    const Case cases[] = {
        {"inside the identity header", CMD_IDENTIFY, 5},
        {"inside the identity text", CMD_IDENTIFY, 20},
        {"inside a file reply's data", CMD_GET_FILE, 8 + 5000},
        {"before anything of the login reply", CMD_LOGIN, 0},
    };
    SimTcpController& sim = Controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Change([&](SimTcpBehaviour& b) {
            b.faults.clear();
            b.faults[c.command].closeAfterBytes = c.closeAfter;
            b.backupFile = Pattern(20000);
        });
        TrovTestClient client;
        Connect(client);
        // The chain stops at the first step that fails, so LastError() belongs to the command with
        // the fault. For the file case, identify and login have to succeed first.
        bool done = client.Identify(nullptr) && client.Login("secret", nullptr) && client.GetFile(CMD_GET_FILE, nullptr);
        EXPECT_FALSE(done);
        EXPECT_EQ("closed", client.LastError());
    }
}

TEST_F(SimTcpTest, BreachesOfTheFramingConventionsAreReported)
{
    SimTcpController& sim = Controller();
    sim.Change([](SimTcpBehaviour& b) { b.stallMs = 200; });
    struct Case {
        const char* name;
        std::vector<unsigned char> message;
    };
    // A data chunk's word 3 counts its payload alone, here 4, unlike a command's, which includes
    // the header. Byte 5 is the low half of that big-endian word; set to 12, it announces 8 bytes
    // more than are sent.
    std::vector<unsigned char> chunk = FrameDataChunk(3, "abcd", 4);
    chunk[5] = 12; // a data chunk announcing its length with the header's 8 bytes
    std::vector<unsigned char> shortLength = FrameCommand(2, CMD_IDENTIFY, 0, nullptr, 0);
    shortLength[5] = 4;
    // Each message is meant to break one convention and keep the others. The backup request, for
    // instance, has the right 16 bytes (15 characters and a zero) and differs in the name alone,
    // and the upload kind's 9 bytes include its terminator.
    const Case cases[] = {
        {"login digest in capitals", FrameCommand(2, CMD_LOGIN, 0, "0123456789ABCDEF0123456789ABCDEF", 32)},
        {"unknown upload kind", FrameCommand(2, CMD_BEGIN_UPLOAD, 0, "FIRMWARE", 9)},
        {"data chunk length counting the header", chunk},
        {"command length shorter than the header", shortLength},
        {"parameter on a command without one", FrameCommand(2, CMD_IDENTIFY, 3, nullptr, 0)},
        {"unknown command", FrameCommand(2, 77, 0, nullptr, 0)},
        {"backup request naming another file", FrameCommand(2, CMD_GET_FILE, 0, "target/other.lm\0", 16)},
        {"XML command without its terminator", FrameCommand(2, CMD_XML_COMMAND, 0, "<TROV/>", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearRecords();
        TrovTestClient client;
        Connect(client);
        // Byte 3 is the low half of the command word. A data chunk belongs to an upload, so one is
        // opened first; otherwise the chunk would be out of place whatever its length said.
        if (c.message[3] == CMD_DATA) {
            TrovReply begun;
            EXPECT_TRUE(client.Send(CMD_BEGIN_UPLOAD, 0, "APPLICATION", 12, SESSION_UPLOAD) && client.Await(&begun));
            // Word 3 of an upload reply is 1 although 8 bytes arrive, so it cannot be used as the
            // reply's size.
            EXPECT_EQ(1, begun.header.length);
        }
        // Sent as it stands, past the client's own framing, which would have produced a correct
        // message.
        ASSERT_TRUE(client.SendRaw(c.message.data(), c.message.size()));
        EXPECT_TRUE(trovtest::WaitUntil([&] { return !sim.Violations().empty(); }));
    }
}

TEST_F(SimTcpTest, StartsAndStopsPromptlyManyTimesOnOneAddress)
{
    trovtest::SimTcpOptions options;
    options.address = Address(2);
    for (int round = 0; round < 15; ++round) {
        // Local to the loop instead of kept in the fixture, so it is destroyed at the end of each
        // round and the next round has to bind the same address anew.
        SimTcpController sim;
        std::string error;
        ASSERT_TRUE(sim.Start(options, &error)) << "round " << round << ": " << error;
        TrovTestClient client;
        Connect(client);
        ASSERT_TRUE(client.Identify(nullptr)) << "round " << round;
        // Stopped while the client is connected and a reply is under way.
        sim.Change([](SimTcpBehaviour& b) {
            b.eventLog = std::string(200000, 'x');
            b.segmentation.sizes = {100};
            b.segmentation.pauseMs = 20;
        });
        // The payload is a temporary that lives until the end of this statement, long enough for
        // FrameCommand() to copy it into the message.
        std::vector<unsigned char> request = FrameCommand(9, CMD_GET_LOG, 0, EventLogRequestPayload().data(), 16);
        client.SendRaw(request.data(), request.size());
        // Waits for the identify and the log request to be recorded. Without this, Stop() could
        // run before the request arrived, and no reply would be under way to interrupt.
        ASSERT_TRUE(sim.WaitForMessages(2, trovtest::kEventBoundMs));
        auto start = std::chrono::steady_clock::now();
        sim.Stop();
        auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // Promptly: without waiting for the reply under way, which would
        // take 40 s at its pace (2,000 segments 20 ms apart); the bound is
        // far from both that and a busy machine's stop.
        EXPECT_LT(took.count(), 10000) << "round " << round;
    }
}

TEST_F(SimTcpTest, BindsOnlyLoopbackOutsideATestNamespace)
{
    SimTcpController sim;
    trovtest::SimTcpOptions options;
    options.address = 0x0A000001; // 10.0.0.1
    std::string error;
    EXPECT_FALSE(sim.Start(options, &error));
    // The error has to name loopback, so a start that failed for another reason, such as the
    // machine not having this address, does not pass.
    EXPECT_NE(std::string::npos, error.find("loopback"));
}

} // namespace
