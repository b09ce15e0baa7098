// Bytes from a peer of the local network, in pieces of any size and then the end of the
// stream, read by a server-side connection: what the delegate collects is every byte in
// order, the end is told once and closes both streams, never a crash. The first byte of
// each piece gives its length; the bytes' head is also tried as a service identifier.
#include "sync/bonjour/CocoaBonjourConnection.h"

#include "platform/event/PlatformEvent.h"

#include <cstdlib>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Collector : CocoaBonjourConnectionDelegate {
    std::vector<uint8_t> got;
    int closed = 0;
    bool collect = true;
    void streamHasDataAvailable(CocoaBonjourConnection& c) override {
        if (!collect) return;
        auto bytes = c.receive();
        got.insert(got.end(), bytes.begin(), bytes.end());
    }
    void connectionClosed(CocoaBonjourConnection& c) override {
        ++closed;
        auto bytes = c.receive();
        got.insert(got.end(), bytes.begin(), bytes.end());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CocoaSetBonjourLogSink([](const std::string&) {});
    if (size == 0) return 0;

    const std::string identifier(reinterpret_cast<const char*>(data), std::min<size_t>(size, 20));
    if (auto type = CocoaTCPServer::bonjourTypeFromIdentifier(identifier)) {
        static const std::regex kType("_[A-Za-z0-9]([A-Za-z0-9-]{0,13}[A-Za-z0-9])?\\._tcp\\.");
        if (!std::regex_match(*type, kType)) std::abort();
    }

    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return 0;
    auto connection = CocoaBonjourConnection::initServerWithDelegate(nullptr);
    Collector collector;
    collector.collect = data[0] & 1;  // or everything waits in the connection
    connection->setDelegate(&collector);
    connection->setIdleLimit(0);  // the bytes are what is read here, not the time
    auto [input, output] = PlatformStreamsOnSocket(pair[0]);
    if (!connection->server()) std::abort();
    connection->didAcceptConnectionForServer(*connection->server(), input, output);
    input.reset();
    output.reset();

    auto& pump = PlatformEventPump::Shared();
    std::vector<uint8_t> sent;
    size_t at = 1;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at] + 1, size - at - 1);
        ++at;
        if (length == 0) break;
        if (write(pair[1], data + at, length) != ssize_t(length)) std::abort();
        sent.insert(sent.end(), data + at, data + at + length);
        at += length;
        while (pump.PollSources(0)) {
        }
    }
    close(pair[1]);
    for (int round = 0; round < 100000 && !collector.closed; ++round) pump.PollSources(10);
    if (collector.closed != 1 || connection->isConnected()) std::abort();
    for (int round = 0; round < 3; ++round) pump.PollSources(0);
    if (collector.closed != 1) std::abort();
    if (collector.got != sent) std::abort();
    return 0;
}
