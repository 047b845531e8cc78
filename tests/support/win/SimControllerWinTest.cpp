// The simulated controller, in-process on loopback, answers the library's
// probe on the reply socket and records XML commands.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "support/DRBSocket.h"
#include "tests/common/Loopback.h"
#include "tests/common/SimController.h"
#include "tests/common/WaitFor.h"

namespace {

// The first datagram on the non-blocking socket, or 0 when none came
// within the tests' bound.
int ReceiveWithinBound(CDRBSocketUDP& udp, char* buffer, int size, uint32_t* sender)
{
    // Written by the lambda on each poll, so after the wait it holds the last result of
    // ReceiveFrom: a length, 0 after a timeout, or a negative value if the call reports one.
    int n = 0;
    trovtest::WaitUntil([&] { return (n = udp.ReceiveFrom(buffer, size, sender)) != 0; });
    return n;
}

} // namespace

TEST(SimController, AnswersTheProbeOnTheReplyPortAndRecordsCommands)
{
    uint32_t block = trovtest::RandomLoopbackBlock();
    // The two sockets get neighbouring ports, so probe and reply traffic cannot meet on the same
    // one.
    uint16_t probePort = trovtest::RandomTestPort(), replyPort = probePort + 1;
    trovtest::SimController sim;
    trovtest::SimControllerOptions options;
    options.listenAddress = block | 1;
    options.probePort = probePort;
    options.replyPort = replyPort;
    trovtest::SimControllerIdentity id;
    id.if1Ip = trovtest::AddressText(block | 1);
    id.mac = "00:0A:0B:0C:0D:01";
    // The ampersand makes the reply prove its XML escaping, checked below as &amp;.
    id.hostName = "Press & Line";
    sim.SetIdentity(id);
    std::string error;
    ASSERT_TRUE(sim.Start(options, &error)) << error;

    // Opened before the probe goes out, so that the reply finds a bound socket. The test listens
    // on block | 2 while the controller holds block | 1.
    CDRBSocketUDP replies(replyPort, 1, block | 2, 1);
    CDRBSocketUDPClient prober(probePort, block | 1, htonl(block | 2));
    // 15 is the length of the text without its terminating zero.
    ASSERT_EQ(15, prober.Write("Trov:KnockKnock", 15));
    char buffer[1024] = {};
    uint32_t sender = 0;
    // One byte is held back, so the zero-filled buffer stays terminated even after a full read.
    int n = ReceiveWithinBound(replies, buffer, sizeof buffer - 1, &sender);
    ASSERT_GT(n, 0);
    std::string text(buffer, n);
    EXPECT_EQ(trovtest::BuildSimReply(id), text);
    EXPECT_NE(std::string::npos, text.find("<HOSTNAME>Press &amp; Line</HOSTNAME>"));
    EXPECT_EQ(1, sim.ProbeCount());

    const char identify[] = "<TROV>\r\n <COMMAND>Identify</COMMAND>\r\n <MAC>00:0A:0B:0C:0D:01</MAC>\r\n</TROV>";
    // The array's size counts the terminating zero, which must not go out with the command.
    prober.Write(identify, (int)sizeof identify - 1);
    // Sending does not wait for the controller, so the test polls until the command has been
    // recorded.
    ASSERT_TRUE(trovtest::WaitUntil([&] { return !sim.Commands().empty(); }));
    ASSERT_EQ(1u, sim.Commands().size());
    EXPECT_EQ("Identify", sim.Commands()[0].command);
    EXPECT_EQ("00:0A:0B:0C:0D:01", sim.Commands()[0].mac);
}

TEST(SimController, RefusesAddressesOutsideLoopback)
{
    trovtest::SimController sim;
    trovtest::SimControllerOptions options;
    options.listenAddress = 0x0A000001;
    std::string error;
    EXPECT_FALSE(sim.Start(options, &error));
    EXPECT_FALSE(error.empty());
}
