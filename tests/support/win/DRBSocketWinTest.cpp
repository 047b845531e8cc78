// The library's sockets on loopback addresses (127.0.0.0/8) only.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <string>

#include "support/DRBBroadcast.h"
#include "support/DRBSocket.h"
#include "tests/common/Loopback.h"
#include "tests/common/SocketWaitWin.h"

namespace {

// The tests keep addresses in host order, as `Address()` builds them, and convert only where a
// sockaddr or a network-order argument needs it.
uint32_t NetOrder(uint32_t hostOrder) { return htonl(hostOrder); }

// A connected TCP pair on a loopback address: `client` is held by a
// CDRBSocket, `server` stays a raw socket the test writes to.
struct TcpPair {
    CDRBSocket client;
    SOCKET server = INVALID_SOCKET;
    SOCKET listener = INVALID_SOCKET;

    // Port 0 lets the system choose a free port, and one thread can do both ends because a
    // listening socket completes the handshake before `accept` is called. The checks are EXPECT,
    // since the fatal ASSERT forms return from the function and cannot be used in a constructor.
    explicit TcpPair(uint32_t address)
    {
        StartSocketLayer();
        listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = NetOrder(address);
        EXPECT_EQ(0, bind(listener, (sockaddr*)&a, sizeof a));
        int size = sizeof a;
        // Reads the chosen port back into `a`, which `connect` below uses as its target.
        getsockname(listener, (sockaddr*)&a, &size);
        EXPECT_EQ(0, listen(listener, 1));
        SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        EXPECT_EQ(0, connect(c, (sockaddr*)&a, sizeof a));
        server = accept(listener, nullptr, nullptr);
        // From here the handle is reached through `client`; the destructor below closes only the
        // two raw sockets.
        client.Attach(c);
    }
    ~TcpPair()
    {
        if (server != INVALID_SOCKET)
            closesocket(server);
        closesocket(listener);
    }
    void ServerSend(const std::string& bytes) { send(server, bytes.data(), (int)bytes.size(), 0); }
    void ServerClose()
    {
        shutdown(server, SD_BOTH);
        closesocket(server);
        // Marks the socket as closed, so the destructor does not close the same handle value a
        // second time.
        server = INVALID_SOCKET;
    }
};

class SocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartSocketLayer();
        m_block = trovtest::RandomLoopbackBlock();
        m_port = trovtest::RandomTestPort();
        // The count is reached through the class, not an object, so timeouts left by an earlier
        // test would otherwise shift the point at which a read fails.
        CDRBSocket::ConsecutiveTimeouts() = 0;
    }
    // Relies on the low bits of the block being clear: with a block of 0x7F040500, `Address(2)` is
    // 0x7F040502, which is 127.4.5.2.
    uint32_t Address(int last) const { return m_block | (uint32_t)last; }
    uint32_t m_block = 0;
    uint16_t m_port = 0;
};

} // namespace

TEST_F(SocketTest, ReceiveFromOnIdleNonBlockingSocketReturnsZeroAtOnce)
{
    CDRBSocketUDP udp(m_port, 1, Address(1), 1);
    char buffer[64];
    uint32_t sender = 0;
    // At once: a blocking receive would wait for a datagram that never
    // comes, so the call runs on a thread of its own and the test waits for
    // it with a bound far beyond any busy machine's delay.
    std::atomic<int> received(-2);
    std::atomic<bool> returned(false);
    std::thread receiver([&] {
        received = udp.ReceiveFrom(buffer, sizeof buffer, &sender);
        // Set after `received`, so whoever sees true here can also rely on the stored result.
        returned = true;
    });
    // Taken at the bound: closing the socket below ends a blocked receive,
    // which then returns too.
    const bool returnedInTime = trovtest::WaitUntil([&] { return returned.load(); });
    if (!returnedInTime)
        udp.Close(); // ends the blocked receive, so the thread can be joined
    // The join has to come before the ASSERT, which may leave the function: destroying a thread
    // that is still joinable terminates the process, and the lambda uses this function's locals by
    // reference.
    receiver.join();
    ASSERT_TRUE(returnedInTime) << "the receive waited for a datagram";
    EXPECT_EQ(0, received);
}

TEST_F(SocketTest, ClientDatagramArrivesWithSenderAddress)
{
    CDRBSocketUDP udp(m_port, 1, Address(1), 1);
    // The last argument is in network order, unlike the host-order address before it; the sender
    // reported by `ReceiveFrom` is compared in host order.
    CDRBSocketUDPClient client(m_port, Address(1), NetOrder(Address(2)));
    EXPECT_EQ(15, client.Write("Trov:KnockKnock", 15));
    char buffer[64] = {};
    uint32_t sender = 0;
    // Without this wait, a receive that ran before the datagram arrived would return 0, as the
    // idle test shows.
    ASSERT_TRUE(trovtest::WaitReadable((SOCKET)udp.GetHandle()));
    ASSERT_EQ(15, udp.ReceiveFrom(buffer, sizeof buffer, &sender));
    EXPECT_EQ(0, memcmp(buffer, "Trov:KnockKnock", 15));
    // Windows reports the client's own address; Wine binds broadcast-capable
    // sockets to the interface rather than the address, so the sender is
    // some loopback address there.
    EXPECT_TRUE(sender == Address(2) || trovtest::IsLoopbackAddress(sender)) << trovtest::AddressText(sender);
    // One write made one datagram, so the queue is empty again.
    EXPECT_EQ(0, udp.ReceiveFrom(buffer, sizeof buffer, &sender));
}

TEST_F(SocketTest, OversizeDatagramIsAnErrorAndDiscarded)
{
    CDRBSocketUDP udp(m_port, 1, Address(1), 1);
    CDRBSocketUDPClient client(m_port, Address(1), NetOrder(Address(2)));
    // 2000 bytes do not fit the 1024-byte buffer below. Winsock fails such a receive and drops the
    // rest of the datagram, so the next receive must give "ok" and not the remaining x's.
    std::string big(2000, 'x');
    ASSERT_EQ(2000, client.Write(big.data(), (int)big.size()));
    ASSERT_EQ(2, client.Write("ok", 2));
    char buffer[1024];
    uint32_t sender = 0;
    ASSERT_TRUE(trovtest::WaitReadable((SOCKET)udp.GetHandle()));
    EXPECT_EQ(-1, udp.ReceiveFrom(buffer, sizeof buffer, &sender));
    ASSERT_TRUE(trovtest::WaitReadable((SOCKET)udp.GetHandle()));
    EXPECT_EQ(2, udp.ReceiveFrom(buffer, sizeof buffer, &sender));
}

TEST_F(SocketTest, ConstructorRaisesWhenTheAddressIsTaken)
{
    CDRBSocketUDP first(m_port, 1, Address(1), 0);
    bool raised = false;
    try {
        // `first` is still in scope and holds the same address and port, which is what makes this
        // constructor throw. It throws a plain string, hence the type in the catch clause.
        CDRBSocketUDP second(m_port, 1, Address(1), 0);
    } catch (const char* text) {
        raised = true;
        EXPECT_STREQ("INVALID_SOCKET", text);
    }
    EXPECT_TRUE(raised);
}

TEST_F(SocketTest, FiveReadTimeoutsGiveZeroTheSixthFailsAndRestartsTheCount)
{
    TcpPair pair(Address(1));
    pair.client.SetTimeout(0, 5);
    char buffer[16];
    // Nothing has been sent, so each read runs into the timeout: reads one to five return 0, the
    // sixth returns -1 and sets the count back to 0, and the seventh returns 0 again as the first
    // of a new run.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0, pair.client.Read(buffer, sizeof buffer)) << i;
    EXPECT_EQ(-1, pair.client.Read(buffer, sizeof buffer));
    EXPECT_EQ(0, CDRBSocket::ConsecutiveTimeouts());
    EXPECT_EQ(0, pair.client.Read(buffer, sizeof buffer));
    // Data resets the count.
    pair.ServerSend("abc");
    // Waits for all three bytes, because with so short a timeout the read could otherwise give up
    // first or return only part of them.
    ASSERT_TRUE(trovtest::WaitForBytes((SOCKET)pair.client.GetHandle(), 3));
    EXPECT_EQ(3, pair.client.Read(buffer, sizeof buffer));
    EXPECT_EQ(0, CDRBSocket::ConsecutiveTimeouts());
}

TEST_F(SocketTest, ReadTakesAtMostTheRequestedLengthAndReportsThePeerClosing)
{
    TcpPair pair(Address(1));
    pair.client.SetTimeout(1, 0);
    pair.ServerSend("0123456789");
    // All ten bytes must be there before the first read: it takes 4, and the second can then
    // return the other 6 in one call.
    ASSERT_TRUE(trovtest::WaitForBytes((SOCKET)pair.client.GetHandle(), 10));
    char buffer[16] = {};
    EXPECT_EQ(4, pair.client.Read(buffer, 4));
    EXPECT_EQ(0, memcmp(buffer, "0123", 4));
    EXPECT_EQ(6, pair.client.Read(buffer, sizeof buffer));
    pair.ServerClose();
    // A closed peer also makes the socket readable. The read reports it as -1, since 0 already
    // stands for a timeout.
    ASSERT_TRUE(trovtest::WaitReadable((SOCKET)pair.client.GetHandle()));
    EXPECT_EQ(-1, pair.client.Read(buffer, sizeof buffer));
}

TEST_F(SocketTest, WriteSendsEverythingAndDrainDiscardsWhatWaits)
{
    TcpPair pair(Address(1));
    std::string data(100000, 'q');
    EXPECT_EQ((int)data.size(), pair.client.Write(data.data(), (int)data.size()));
    std::string got;
    char buffer[8192];
    // TCP keeps no message boundaries, so the data comes in pieces, at least 13 with this buffer.
    // The assertion inside ends the loop if the connection fails or closes early.
    while (got.size() < data.size()) {
        int n = recv(pair.server, buffer, sizeof buffer, 0);
        ASSERT_GT(n, 0);
        got.append(buffer, n);
    }
    EXPECT_EQ(data, got);

    pair.ServerSend(std::string(1000, 'z'));
    ASSERT_TRUE(trovtest::WaitForBytes((SOCKET)pair.client.GetHandle(), 1000));
    EXPECT_EQ(1000, pair.client.Drain(0));
    // Starts at a value other than 0, so the check below proves that the call wrote the result.
    // The call's own return value is non-zero for success, even when nothing waits.
    unsigned long waiting = 99;
    EXPECT_NE(0, pair.client.BytesAvailable(&waiting));
    EXPECT_EQ(0u, waiting);
    EXPECT_EQ(0, pair.client.Drain(1));
}

TEST_F(SocketTest, ReacceptTakesAWaitingConnectionOnly)
{
    // With no listener set, `Reaccept` has nothing to accept from and returns 0, the same answer
    // as for no waiting connection.
    CDRBSocket noListener;
    EXPECT_EQ(0, noListener.Reaccept());

    SOCKET l = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = NetOrder(Address(1));
    ASSERT_EQ(0, bind(l, (sockaddr*)&a, sizeof a));
    int size = sizeof a;
    getsockname(l, (sockaddr*)&a, &size);
    u_long nonBlocking = 1;
    // Keeps the accept from blocking; otherwise the call made while nobody is waiting would hang
    // the test.
    ioctlsocket(l, FIONBIO, &nonBlocking);
    CDRBSocket listener;
    listener.Attach(l);

    CDRBSocket conn;
    // `conn` is given a pointer to `listener`, which is declared first and therefore outlives it.
    conn.SetListener(&listener);
    // Not listening yet: no connection.
    EXPECT_EQ(0, conn.Reaccept());
    ASSERT_EQ(0, listen(l, 1));
    // Listening, nobody waiting: accept would block.
    EXPECT_EQ(0, conn.Reaccept());

    SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in from = {};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = NetOrder(Address(2));
    // Binding the client to its own address makes the peer check below meaningful: it must find
    // `Address(2)`, not the listener's `Address(1)`.
    ASSERT_EQ(0, bind(c, (sockaddr*)&from, sizeof from));
    ASSERT_EQ(0, connect(c, (sockaddr*)&a, sizeof a));
    ASSERT_TRUE(trovtest::WaitReadable(l));
    EXPECT_EQ(1, conn.Reaccept());
    EXPECT_NE(CDRBSocket::kNoSocket, conn.GetHandle());
    sockaddr_in peer;
    memcpy(&peer, conn.GetPeerAddress(), sizeof peer);
    EXPECT_EQ(Address(2), ntohl(peer.sin_addr.s_addr));
    send(c, "hi", 2, 0);
    char buffer[4];
    ASSERT_TRUE(trovtest::WaitForBytes((SOCKET)conn.GetHandle(), 2));
    conn.SetTimeout(1, 0);
    EXPECT_EQ(2, conn.Read(buffer, sizeof buffer));
    closesocket(c);
}

TEST_F(SocketTest, RoutingTableCanBeRead)
{
    // Only reads the table; the broadcast itself is exercised inside the
    // network namespaces of tests/net/.
    std::vector<CDRBRoute> routes;
    // Only success is checked, because the routes themselves differ from machine to machine.
    EXPECT_EQ(0, CDRBBroadcast::ReadRouteTable(routes));
}
