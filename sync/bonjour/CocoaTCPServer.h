// A TCP server for linking two stations on the local network without set-up: it listens
// on a port the system chooses and can publish itself as a service of the local
// network (multicast DNS), handing each peer that connects to its delegate as a pair
// of streams.
#pragma once

#include "platform/net/PlatformNetService.h"
#include "platform/net/PlatformSocket.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CocoaTCPServer;

inline constexpr const char* kTCPServerErrorDomain = "TCPServerErrorDomain";
enum CocoaTCPServerErrorCode : int {
    kTCPServerCouldNotBindToIPv4Address = 1,
    kTCPServerNoSocketsAvailable = 3,
};

struct CocoaTCPServerError {
    std::string domain;
    int code = 0;
};

// Each message has an empty answer: a delegate takes those it wants.
class CocoaTCPServerDelegate {
public:
    virtual ~CocoaTCPServerDelegate() = default;
    virtual void serverDidEnableBonjour(CocoaTCPServer&, const std::string& /*name*/) {}
    virtual void serverDidNotEnableBonjour(CocoaTCPServer&, const PlatformNetServiceError&) {}
    // Asked before a peer is handed on: a peer refused is let go at once.
    virtual bool shouldAcceptPeer(CocoaTCPServer&, const std::string& /*address*/) { return true; }
    virtual void didAcceptConnectionForServer(CocoaTCPServer&, std::shared_ptr<PlatformInputStream>,
                                              std::shared_ptr<PlatformOutputStream>) {}
};

class CocoaTCPServer : public PlatformNetServiceDelegate {
public:
    CocoaTCPServer() = default;
    ~CocoaTCPServer() override { stop(); }
    CocoaTCPServer(const CocoaTCPServer&) = delete;
    CocoaTCPServer& operator=(const CocoaTCPServer&) = delete;

    // "_<identifier>._tcp."; nullopt for an identifier that cannot name a service (empty,
    // longer than 15 characters, or not letters, digits and inner hyphens).
    static std::optional<std::string> bonjourTypeFromIdentifier(const std::string& identifier);

    // True when listening; otherwise the error (when asked for) says why.
    bool start(CocoaTCPServerError* error = nullptr);
    // Withdraws the service and closes the listening socket.
    bool stop();
    // type is a whole service type ("_x._tcp."); an empty domain is the default one, an
    // empty name the computer's. True when publishing started.
    bool enableBonjourWithDomain(const std::string& domain, const std::string& type, const std::string& name);
    void disableBonjour();
    std::string description() const;

    CocoaTCPServerDelegate* delegate() const { return _delegate; }
    void setDelegate(CocoaTCPServerDelegate* delegate) { _delegate = delegate; }  // not owned
    uint16_t port() const { return _port; }
    void setPort(uint16_t port) { _port = port; }
    PlatformNetService* netService() const { return _netService.get(); }
    void setNetService(std::unique_ptr<PlatformNetService> service) { _netService = std::move(service); }
    bool isListening() const { return _ipv4socket && _ipv4socket->IsOpen(); }

    void netServiceDidPublish(PlatformNetService& service) override;
    void netServiceDidNotPublish(PlatformNetService& service, const PlatformNetServiceError& error) override;
    // From the listening socket: the peer goes to the delegate when it accepts the address.
    void handleNewConnectionFromAddress(const std::string& address, std::shared_ptr<PlatformInputStream> input,
                                        std::shared_ptr<PlatformOutputStream> output);

private:
    CocoaTCPServerDelegate* _delegate = nullptr;
    uint16_t _port = 0;
    std::unique_ptr<PlatformTcpListener> _ipv4socket;
    std::unique_ptr<PlatformNetService> _netService;
};

// The log of the local-network service: standard error, or a test's sink.
void CocoaBonjourLog(const std::string& text);
void CocoaSetBonjourLogSink(std::function<void(const std::string&)> sink);
