// Two stations' connections over 127.0.0.1 (the server-side one accepted by its own
// server, the client resolved to it): 10 MB sent in 32 KB writes, taken by the receiving
// delegate as it comes. Goal: under 200 ms.
#include "platform/event/PlatformEvent.h"
#include "platform/net/PlatformNetService.h"
#include "sync/bonjour/CocoaBonjourConnection.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Resolves to the bench's own server on 127.0.0.1.
class LoopbackService : public PlatformNetService {
public:
    LoopbackService(uint16_t port) : PlatformNetService("", "_kambrio._tcp.", "bench", 0), fTarget(port) {}
    bool Publish() override { return false; }
    void ResolveWithTimeout(double) override {
        fAddress = "127.0.0.1";
        fPort = fTarget;
        if (fDelegate) fDelegate->netServiceDidResolveAddress(*this);
    }
    void Stop() override {}

private:
    uint16_t fTarget;
};

struct Receiver : CocoaBonjourConnectionDelegate {
    size_t got = 0;
    bool open = false;
    void connectionOpenCompleted(CocoaBonjourConnection&) override { open = true; }
    void streamHasDataAvailable(CocoaBonjourConnection& c) override { got += c.receive().size(); }
};

struct Resolver : PlatformNetServiceDelegate {
    CocoaBonjourConnection* connection = nullptr;
    void netServiceDidResolveAddress(PlatformNetService&) override { connection->didResolve(); }
};

void BM_TenMegabytesIn32KWrites(benchmark::State& state) {
    CocoaSetBonjourLogSink([](const std::string&) {});
    auto& pump = PlatformEventPump::Shared();
    Receiver serverSide, clientSide;
    auto server = CocoaBonjourConnection::initServerWithDelegate(nullptr);
    server->setDelegate(&serverSide);
    auto client = CocoaBonjourConnection::initWithService(std::make_shared<LoopbackService>(server->server()->port()));
    client->setDelegate(&clientSide);
    Resolver resolver;
    resolver.connection = client.get();
    client->startResolveWithDelegate(&resolver, 5);
    while (!serverSide.open || !clientSide.open) pump.PollSources(100);

    constexpr size_t kTotal = 10u << 20, kWrite = 32u << 10;
    const std::vector<uint8_t> chunk(kWrite, 0x5A);
    for (auto _ : state) {
        serverSide.got = 0;
        for (size_t sent = 0; sent < kTotal; sent += kWrite) {
            client->send(chunk);
            pump.PollSources(0);
        }
        while (serverSide.got < kTotal) pump.PollSources(100);
    }
    if (serverSide.got != kTotal) std::abort();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
    CocoaSetBonjourLogSink({});
}
BENCHMARK(BM_TenMegabytesIn32KWrites)->Unit(benchmark::kMillisecond);

}  // namespace
