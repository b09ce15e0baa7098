// The local-network service: a server-side connection published and taking its first
// peer only, a client-side connection opened to the resolved service, bytes in order
// through a socket that takes them a little at a time, the end of the stream, and the
// log. Everything goes over real sockets on 127.0.0.1; publishing and resolving go
// through a double of the mDNS daemon, and once more through the daemon where one answers.
#include "platform/event/PlatformEvent.h"
#include "platform/net/PlatformNetService.h"
#include "sync/bonjour/CocoaBonjourConnection.h"
#include "sync/bonjour/CocoaTCPServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Publishes at once (or refuses, or fails later) and resolves to 127.0.0.1 at a port.
struct NetDouble {
    bool publishStarts = true;
    bool publishFailsLater = false;
    uint16_t resolvePort = 0;
    int published = 0;
};

class FakeNetService : public PlatformNetService {
public:
    FakeNetService(NetDouble& d, const std::string& domain, const std::string& type, const std::string& name,
                   uint16_t port)
        : PlatformNetService(domain, type, name.empty() ? "station" : name, port), fDouble(d) {}
    bool Publish() override {
        if (!fDouble.publishStarts) return false;
        ++fDouble.published;
        Later([this] {
            if (fDouble.publishFailsLater)
                fDelegate->netServiceDidNotPublish(*this, {PlatformNetServiceError::kCollision, "name already taken"});
            else
                fDelegate->netServiceDidPublish(*this);
        });
        return true;
    }
    void ResolveWithTimeout(double) override {
        Later([this] {
            fAddress = "127.0.0.1";
            fPort = fDouble.resolvePort;
            fDelegate->netServiceDidResolveAddress(*this);
        });
    }
    void Stop() override { fAlive = std::make_shared<int>(0); }

private:
    void Later(std::function<void()> fn) {
        std::weak_ptr<int> alive = fAlive;
        PlatformEventPump::Shared().PostFromThread([alive, fn, this] {
            if (!alive.expired() && fDelegate) fn();
        });
    }
    NetDouble& fDouble;
    std::shared_ptr<int> fAlive = std::make_shared<int>(0);
};

struct Events : CocoaBonjourConnectionDelegate, CocoaBonjourConnectionServeurDelegate {
    int opened = 0, dataEvents = 0, closed = 0;
    std::vector<uint8_t> received;
    std::string published;
    int notPublished = 0;
    bool collect = true;
    void connectionOpenCompleted(CocoaBonjourConnection&) override { ++opened; }
    void streamHasDataAvailable(CocoaBonjourConnection& c) override {
        ++dataEvents;
        if (!collect) return;
        auto bytes = c.receive();
        received.insert(received.end(), bytes.begin(), bytes.end());
    }
    void connectionClosed(CocoaBonjourConnection&) override { ++closed; }
    void didEnableBonjour(CocoaBonjourConnection&, const std::string& name) override { published = name; }
    void didNotEnableBonjour(CocoaBonjourConnection&, const PlatformNetServiceError&) override { ++notPublished; }
};

// Hands the resolution's outcome to the connection, as its owner does.
struct Resolver : PlatformNetServiceDelegate {
    CocoaBonjourConnection* connection = nullptr;
    void netServiceDidResolveAddress(PlatformNetService&) override { connection->didResolve(); }
    void netServiceDidNotResolve(PlatformNetService&, const PlatformNetServiceError&) override {
        connection->didNotResolve();
    }
};

class BonjourTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetNetServiceMaker([this](const std::string& domain, const std::string& type, const std::string& name,
                                          uint16_t port) -> std::unique_ptr<PlatformNetService> {
            return std::make_unique<FakeNetService>(net, domain, type, name, port);
        });
        CocoaSetBonjourLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        PlatformSetNetServiceMaker({});
        CocoaSetBonjourLogSink({});
        PlatformEventPump::Shared().RunPosted();
        // The connections' idle timers go with them.
        server.reset();
        client.reset();
        PlatformEventPump::Shared().Reset();
    }

    // Runs the pump's sockets and posted answers until done or five seconds passed.
    static bool PumpUntil(const std::function<bool()>& done) {
        auto& pump = PlatformEventPump::Shared();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            pump.RunPosted();
            pump.PollSources(5);
        }
        return true;
    }

    // Lets the sockets run a while, for what should not come.
    static void PumpFor(int ms) {
        auto& pump = PlatformEventPump::Shared();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            pump.RunPosted();
            pump.PollSources(5);
        }
    }

    int LogLines(const std::string& start) const {
        int n = 0;
        for (const auto& line : log) n += line.rfind(start, 0) == 0;
        return n;
    }

    // A published server-side connection and a client resolved to it, both connected.
    void Connect(double idleSeconds = CocoaBonjourConnection::kDefaultIdleSeconds) {
        server = CocoaBonjourConnection::initServerWithDelegate(&serverEvents);
        ASSERT_NE(server->server(), nullptr);
        server->setIdleLimit(idleSeconds);
        server->setDelegate(&serverEvents);
        ASSERT_TRUE(server->startAdvertisingWithDomain("", "kambrio", "Poste 1"));
        ASSERT_TRUE(PumpUntil([&] { return !serverEvents.published.empty(); }));
        net.resolvePort = server->server()->port();
        auto service = std::shared_ptr<PlatformNetService>(PlatformMakeNetService("", "_kambrio._tcp.", "Poste 1", 0));
        client = CocoaBonjourConnection::initWithService(service);
        client->setDelegate(&clientEvents);
        resolver.connection = client.get();
        client->startResolveWithDelegate(&resolver, 5);
        ASSERT_TRUE(PumpUntil([&] { return serverEvents.opened && clientEvents.opened; }));
    }

    NetDouble net;
    std::vector<std::string> log;
    Events serverEvents, clientEvents;
    Resolver resolver;
    std::unique_ptr<CocoaBonjourConnection> server, client;
};

TEST(BonjourType, IdentifierNamesTheTcpServiceType) {
    const struct {
        const char* identifier;
        std::optional<std::string> type;
    } cases[] = {
        {"kambrio", "_kambrio._tcp."},
        {"sync-2", "_sync-2._tcp."},
        {"", std::nullopt},
        {"a.b", std::nullopt},           // would change the type's own dots
        {"-x", std::nullopt},
        {"x_y", std::nullopt},
        {"abcdefghijklmnop", std::nullopt},  // 16 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(CocoaTCPServer::bonjourTypeFromIdentifier(c.identifier), c.type);
    }
}

TEST_F(BonjourTest, ServerListensOnASystemPortAndPublishes) {
    CocoaTCPServer tcp;
    CocoaTCPServerError error;
    ASSERT_TRUE(tcp.start(&error));
    EXPECT_NE(tcp.port(), 0);
    EXPECT_TRUE(std::regex_match(tcp.description(),
                                 std::regex("<CocoaTCPServer = 0x[0-9A-F]{8} \\| port [0-9]+ \\| netService = \\(null\\)>")));
    // Refused without a type; published with one.
    EXPECT_FALSE(tcp.enableBonjourWithDomain("", "", "x"));
    EXPECT_TRUE(tcp.enableBonjourWithDomain("", "_kambrio._tcp.", ""));
    ASSERT_NE(tcp.netService(), nullptr);
    EXPECT_EQ(tcp.netService()->Port(), tcp.port());
    EXPECT_NE(tcp.description().find("port " + std::to_string(tcp.port())), std::string::npos);
    EXPECT_TRUE(tcp.stop());
    EXPECT_FALSE(tcp.isListening());
    EXPECT_EQ(tcp.netService(), nullptr);
    EXPECT_FALSE(tcp.enableBonjourWithDomain("", "_kambrio._tcp.", "x"));  // no listening socket
}

TEST_F(BonjourTest, AdvertisingAnswersAsThePublishingDoes) {
    auto c = CocoaBonjourConnection::initServerWithDelegate(&serverEvents);
    EXPECT_TRUE(c->isServer());
    EXPECT_EQ(LogLines("Server  Started"), 1);
    EXPECT_FALSE(c->startAdvertisingWithDomain("", "", "Poste 1"));  // no type
    EXPECT_FALSE(c->isAdvertising());

    net.publishStarts = false;  // as with no daemon
    EXPECT_FALSE(c->startAdvertisingWithDomain("", "kambrio", "Poste 1"));
    EXPECT_FALSE(c->isAdvertising());

    net.publishStarts = true;
    net.publishFailsLater = true;
    EXPECT_TRUE(c->startAdvertisingWithDomain("", "kambrio", "Poste 1"));
    ASSERT_TRUE(PumpUntil([&] { return serverEvents.notPublished == 1; }));
    EXPECT_FALSE(c->isAdvertising());
    EXPECT_EQ(LogLines("Failed publishing server: "), 1);

    net.publishFailsLater = false;
    EXPECT_TRUE(c->startAdvertisingWithDomain("", "kambrio", "Poste 1"));
    ASSERT_TRUE(PumpUntil([&] { return !serverEvents.published.empty(); }));
    EXPECT_EQ(serverEvents.published, "Poste 1");
    EXPECT_EQ(c->serverName(), "Poste 1");
    EXPECT_EQ(LogLines("Server Published Poste 1"), 1);
}

TEST_F(BonjourTest, ServerSideTakesItsFirstPeerOnly) {
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(serverEvents.opened, 1);
    EXPECT_EQ(clientEvents.opened, 1);
    EXPECT_TRUE(server->isConnected());
    EXPECT_TRUE(client->isConnected());
    EXPECT_FALSE(client->isResolving());
    EXPECT_EQ(LogLines("Server Connected"), 1);
    EXPECT_EQ(LogLines("Client Connected"), 1);
    // The server went with its first peer: nobody else can connect.
    EXPECT_EQ(server->server(), nullptr);
    const int other = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(net.resolvePort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_NE(connect(other, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    close(other);

    // Streams offered by another server, or once streams are set, are ignored.
    PlatformInputStream* in = server->inStream();
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    auto [extraIn, extraOut] = PlatformStreamsOnSocket(pair[0]);
    CocoaTCPServer stranger;
    server->didAcceptConnectionForServer(stranger, extraIn, extraOut);
    EXPECT_EQ(server->inStream(), in);
    close(pair[1]);
}

TEST_F(BonjourTest, HundredKilobytesArriveInOrderThroughSeveralWrites) {
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    // Small socket buffers: the sender's buffer is written a little at a time, on the
    // room the socket tells.
    const int small = 16 * 1024;
    setsockopt(client->outStream()->Fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(server->inStream()->Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    std::vector<uint8_t> bytes(100 * 1024);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 251);
    client->send(bytes);
    EXPECT_GT(client->pendingOutput(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return serverEvents.received.size() >= bytes.size(); }));
    EXPECT_EQ(serverEvents.received, bytes);
    EXPECT_EQ(client->pendingOutput(), 0u);
    EXPECT_GE(LogLines("Client send Data"), 2);
    // The log tells how many bytes, never what they are.
    for (const auto& line : log) EXPECT_EQ(line.find('\x07'), std::string::npos);

    // And back: bytes wait in the connection until the delegate takes them.
    clientEvents.collect = false;
    server->send(reinterpret_cast<const uint8_t*>("pong"), 4);
    server->send(reinterpret_cast<const uint8_t*>("!"), 1);
    ASSERT_TRUE(PumpUntil([&] { return clientEvents.dataEvents >= 1 && client->pendingOutput() == 0 &&
                                       server->pendingOutput() == 0; }));
    PumpFor(200);  // nothing more comes
    const auto got = client->receive();
    EXPECT_EQ(std::string(got.begin(), got.end()), "pong!");
    EXPECT_TRUE(client->receive().empty());
    EXPECT_GE(LogLines("Server sent Data"), 1);
}

TEST_F(BonjourTest, APeerIsHeldBackWhileTheDelegateLeavesBytesUncollected) {
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    serverEvents.collect = false;
    const size_t total = 2 * CocoaBonjourConnection::kInboundLimit;
    std::vector<uint8_t> bytes(total);
    for (size_t i = 0; i < total; ++i) bytes[i] = uint8_t(i % 251);
    client->send(bytes);
    ASSERT_TRUE(PumpUntil([&] { return server->inStream()->Paused(); }));
    PumpFor(100);
    // Held at the limit: the rest waits in the sockets and at the sender, nothing lost.
    std::vector<uint8_t> got = server->receive();
    EXPECT_GE(got.size(), CocoaBonjourConnection::kInboundLimit);
    EXPECT_LT(got.size(), CocoaBonjourConnection::kInboundLimit + CocoaBonjourConnection::kReadSize);
    EXPECT_GT(client->pendingOutput(), 0u);
    EXPECT_FALSE(server->inStream()->Paused());
    ASSERT_TRUE(PumpUntil([&] {
        auto more = server->receive();
        got.insert(got.end(), more.begin(), more.end());
        return got.size() >= total;
    }));
    EXPECT_TRUE(got == bytes);
}

TEST_F(BonjourTest, EndOfStreamClosesBothStreamsOnce) {
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    client->send(reinterpret_cast<const uint8_t*>("last"), 4);
    ASSERT_TRUE(PumpUntil([&] { return client->pendingOutput() == 0; }));
    client.reset();  // the peer goes
    ASSERT_TRUE(PumpUntil([&] { return serverEvents.closed > 0; }));
    PumpFor(200);
    EXPECT_EQ(serverEvents.closed, 1);
    EXPECT_FALSE(server->isConnected());
    EXPECT_EQ(server->inStream(), nullptr);
    EXPECT_EQ(server->outStream(), nullptr);
    EXPECT_EQ(std::string(serverEvents.received.begin(), serverEvents.received.end()), "last");
    EXPECT_EQ(LogLines("Server Disconnected"), 1);
    // Reaching the end is not a failed read.
    EXPECT_EQ(LogLines("Server failed reading"), 0);
    // Sending now waits: there is no stream.
    server->send(reinterpret_cast<const uint8_t*>("x"), 1);
    EXPECT_EQ(server->pendingOutput(), 1u);
    EXPECT_EQ(LogLines("Server cant send Data"), 1);
}

// A raw peer connected to the server's port from 127.0.0.1.
int RawPeer(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    return fd;
}

// Whether the server closed the raw peer's socket (its read ends), pumping meanwhile.
bool ClosedByServer(int fd) {
    auto& pump = PlatformEventPump::Shared();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        pump.RunPosted();
        pump.PollSources(5);
        char byte;
        const ssize_t n = recv(fd, &byte, 1, MSG_DONTWAIT);
        if (n == 0) return true;
    }
    return false;
}

TEST_F(BonjourTest, APeerThatFailsTheCheckIsLetGoAndTheServerWaitsForAnother) {
    server = CocoaBonjourConnection::initServerWithDelegate(&serverEvents);
    server->setDelegate(&serverEvents);
    std::vector<std::string> asked;
    bool allow = false;
    server->setPeerCheck([&](const std::string& address) {
        asked.push_back(address);
        return allow;
    });
    ASSERT_NE(server->server(), nullptr);
    const uint16_t port = server->server()->port();
    const int wrong = RawPeer(port);
    EXPECT_TRUE(ClosedByServer(wrong));
    close(wrong);
    EXPECT_EQ(asked, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(serverEvents.opened, 0);
    EXPECT_EQ(LogLines("Server refused peer 127.0.0.1"), 1);
    ASSERT_NE(server->server(), nullptr);
    EXPECT_TRUE(server->server()->isListening());
    // The right peer still gets the connection.
    allow = true;
    const int right = RawPeer(port);
    ASSERT_TRUE(PumpUntil([&] { return serverEvents.opened == 1; }));
    EXPECT_TRUE(server->isConnected());
    close(right);
}

TEST(BonjourPeers, OnlyThisComputerAndItsAttachedNetworksAreLocal) {
    for (const char* address : {"127.0.0.1", "127.3.4.5"}) EXPECT_TRUE(PlatformIsLocalNetworkPeer(address)) << address;
    // Unreadable, and an address of the documentation range no network is given.
    for (const char* address : {"", "localhost", "256.1.1.1", "1.2.3", "198.51.100.1"})
        EXPECT_FALSE(PlatformIsLocalNetworkPeer(address)) << address;
    // A neighbour on each attached network is local.
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET) continue;
        const uint32_t own = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        const uint32_t mask = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
        if ((own >> 24) == 127 || mask >= 0xFFFFFFFEu) continue;
        in_addr neighbour{htonl((own & mask) | 1u)};
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &neighbour, text, sizeof text);
        EXPECT_TRUE(PlatformIsLocalNetworkPeer(text)) << text;
    }
    freeifaddrs(interfaces);
}

TEST_F(BonjourTest, ASilentPeerIsLetGoAfterTheIdleLimitAndATalkingOneIsKept) {
    Connect(0.25);
    ASSERT_FALSE(HasFatalFailure());
    auto& pump = PlatformEventPump::Shared();
    // A byte every 0.15 s: never idle for the limit.
    for (int n = 0; n < 4; ++n) {
        client->send(reinterpret_cast<const uint8_t*>("x"), 1);
        ASSERT_TRUE(PumpUntil([&] { return serverEvents.received.size() == size_t(n + 1); }));
        pump.AdvanceTo(pump.Now() + 9, PlatformRunLoopMode::Default);
    }
    EXPECT_TRUE(server->isConnected());
    EXPECT_EQ(serverEvents.closed, 0);
    // Then silence.
    pump.AdvanceTo(pump.Now() + 20, PlatformRunLoopMode::Default);
    EXPECT_EQ(serverEvents.closed, 1);
    EXPECT_FALSE(server->isConnected());
    EXPECT_EQ(LogLines("Server Disconnected idle peer"), 1);
    ASSERT_TRUE(PumpUntil([&] { return clientEvents.closed == 1; }));
}

TEST_F(BonjourTest, AClientOfNobodyDoesNotConnect) {
    // A port nobody listens on: the streams fail to open and nothing is told as connected.
    CocoaTCPServer tcp;
    ASSERT_TRUE(tcp.start());
    net.resolvePort = tcp.port();
    tcp.stop();
    auto service = std::shared_ptr<PlatformNetService>(PlatformMakeNetService("", "_kambrio._tcp.", "Poste 9", 0));
    client = CocoaBonjourConnection::initWithService(service);
    client->setDelegate(&clientEvents);
    resolver.connection = client.get();
    client->startResolveWithDelegate(&resolver, 5);
    // Refused at once (no streams) or while opening (the streams fail).
    ASSERT_TRUE(PumpUntil([&] {
        return LogLines("Failed connecting to server") == 1 ||
               (client->inStream() && client->inStream()->Status() == PlatformStreamStatus::Error);
    }));
    PumpFor(50);
    EXPECT_EQ(clientEvents.opened, 0);
    client->send(reinterpret_cast<const uint8_t*>("x"), 1);
    EXPECT_EQ(client->pendingOutput(), 1u);  // kept
}

// Without a daemon (as in CI) publishing answers false at once, and nothing is advertised.
TEST(BonjourDaemon, WithoutADaemonPublishingAnswersFalse) {
    if (system("avahi-browse -at -p >/dev/null 2>&1") == 0) GTEST_SKIP() << "an mDNS daemon answers here";
    CocoaSetBonjourLogSink([](const std::string&) {});
    auto c = CocoaBonjourConnection::initServerWithDelegate(nullptr);
    ASSERT_NE(c->server(), nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c->startAdvertisingWithDomain("", "kambriotest", "Poste 1"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(c->isAdvertising());
    EXPECT_EQ(c->server()->netService(), nullptr);
    EXPECT_TRUE(c->server()->isListening());
    CocoaSetBonjourLogSink({});
}

// Through the system's mDNS daemon: published, seen by avahi-browse, and resolved.
TEST(BonjourDaemon, PublishedServiceIsSeenOnTheNetwork) {
    if (system("command -v avahi-browse >/dev/null 2>&1 && avahi-browse -at -p >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mDNS daemon answers here (avahi-daemon with the system bus is needed)";
    std::vector<std::string> log;
    CocoaSetBonjourLogSink([&](const std::string& line) { log.push_back(line); });
    Events events;
    auto c = CocoaBonjourConnection::initServerWithDelegate(&events);
    const std::string name = "kambrio-test-" + std::to_string(getpid());
    ASSERT_TRUE(c->startAdvertisingWithDomain("", "kambriotest", name));
    auto& pump = PlatformEventPump::Shared();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (events.published.empty() && !events.notPublished && std::chrono::steady_clock::now() < end) {
        pump.RunPosted();
        pump.PollSources(20);
    }
    ASSERT_EQ(events.published, name);
    std::string seen;
    if (FILE* p = popen("avahi-browse -rtp _kambriotest._tcp 2>/dev/null", "r")) {
        char line[512];
        while (fgets(line, sizeof line, p)) seen += line;
        pclose(p);
    }
    EXPECT_NE(seen.find(name), std::string::npos) << seen;
    EXPECT_NE(seen.find(";" + std::to_string(c->server()->port()) + ";"), std::string::npos) << seen;

    // A client resolves it through the daemon and connects.
    c->setDelegate(&events);
    Events clientEvents;
    auto client = CocoaBonjourConnection::initWithService(
        std::shared_ptr<PlatformNetService>(PlatformMakeNetService("", "_kambriotest._tcp.", name, 0)));
    client->setDelegate(&clientEvents);
    Resolver resolver;
    resolver.connection = client.get();
    client->startResolveWithDelegate(&resolver, 5);
    while ((!events.opened || !clientEvents.opened) && std::chrono::steady_clock::now() < end + std::chrono::seconds(10)) {
        pump.RunPosted();
        pump.PollSources(20);
    }
    EXPECT_EQ(events.opened, 1);
    EXPECT_EQ(clientEvents.opened, 1);
    EXPECT_FALSE(client->service()->HostAddress().empty());
    CocoaSetBonjourLogSink({});
}

}  // namespace
