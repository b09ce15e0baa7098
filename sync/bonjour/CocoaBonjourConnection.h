// One two-way byte stream between two stations of the local network: either the
// first peer accepted by its own server (which is published and then let go, so that one
// connection serves one peer), or a connection opened to a service found on the
// network. Bytes to send wait in a buffer until the socket takes them; bytes received
// wait in another until the delegate collects them. There is no framing.
#pragma once

#include "sync/bonjour/CocoaTCPServer.h"

class PlatformTimer;

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CocoaBonjourConnection;

class CocoaBonjourConnectionDelegate {
public:
    virtual ~CocoaBonjourConnectionDelegate() = default;
    virtual void connectionOpenCompleted(CocoaBonjourConnection&) {}
    virtual void streamHasDataAvailable(CocoaBonjourConnection&) {}
    virtual void connectionClosed(CocoaBonjourConnection&) {}
};

class CocoaBonjourConnectionServeurDelegate {
public:
    virtual ~CocoaBonjourConnectionServeurDelegate() = default;
    virtual void didEnableBonjour(CocoaBonjourConnection&, const std::string& /*name*/) {}
    virtual void didNotEnableBonjour(CocoaBonjourConnection&, const PlatformNetServiceError&) {}
};

class CocoaBonjourConnection : public CocoaTCPServerDelegate {
public:
    // Received bytes past this wait in the socket (the peer is held back) until the
    // delegate collects what came.
    static constexpr size_t kInboundLimit = 16u << 20;
    // One read per event of the socket; 1 KB reads held a 10 MB transfer to a tenth of
    // what the loopback carries.
    static constexpr size_t kReadSize = 64u << 10;
    // A connected peer that neither sends nor takes a byte for this long is let go, so
    // that a silent peer cannot hold the connection for ever.
    static constexpr double kDefaultIdleSeconds = 60;
    // Who the server takes: by default a peer of this computer or of a network it is
    // directly attached to (the address as read from the socket).
    using PeerCheck = std::function<bool(const std::string& address)>;

    // A server-side connection: its own server is started at once.
    static std::unique_ptr<CocoaBonjourConnection> initServerWithDelegate(CocoaBonjourConnectionServeurDelegate* delegate);
    // A client-side connection to a service to resolve.
    static std::unique_ptr<CocoaBonjourConnection> initWithService(std::shared_ptr<PlatformNetService> service);
    ~CocoaBonjourConnection() override;
    CocoaBonjourConnection(const CocoaBonjourConnection&) = delete;
    CocoaBonjourConnection& operator=(const CocoaBonjourConnection&) = delete;

    bool startServerWithDelegate(CocoaBonjourConnectionServeurDelegate* delegate);
    // protocol is the identifier of the service type ("kambrio" gives "_kambrio._tcp.").
    bool startAdvertisingWithDomain(const std::string& domain, const std::string& protocol, const std::string& name);
    void stopAdvertising();
    void stopServer();

    // The service's answers go to delegate, whose owner calls didResolve or didNotResolve.
    void startResolveWithDelegate(PlatformNetServiceDelegate* delegate, double timeout);
    void stopResolve();
    void didResolve();
    void didNotResolve();

    void openStreams();
    void closeStreams();
    bool isConnected() const { return _inStream && _outStream; }
    bool isServer() const { return _isServer; }
    bool isAdvertising() const { return _advertising; }
    bool isResolving() const { return _resolving; }

    void send(const uint8_t* bytes, size_t size);
    void send(const std::vector<uint8_t>& bytes) { send(bytes.data(), bytes.size()); }
    void sendData();
    // The bytes received so far, now the caller's; the next ones start a new buffer.
    std::vector<uint8_t> receive();
    // Bytes waiting to be sent.
    size_t pendingOutput() const { return _outData.size() - _outSent; }

    void streamHandleEvent(PlatformSocketStream& stream, PlatformStreamEvent event);

    void setPeerCheck(PeerCheck check) { _peerCheck = std::move(check); }
    // Seconds; 0 for no limit. Takes effect at the next byte or opening.
    void setIdleLimit(double seconds) { _idleSeconds = seconds; }
    double idleLimit() const { return _idleSeconds; }

    void serverDidEnableBonjour(CocoaTCPServer& server, const std::string& name) override;
    void serverDidNotEnableBonjour(CocoaTCPServer& server, const PlatformNetServiceError& error) override;
    bool shouldAcceptPeer(CocoaTCPServer& server, const std::string& address) override;
    void didAcceptConnectionForServer(CocoaTCPServer& server, std::shared_ptr<PlatformInputStream> input,
                                      std::shared_ptr<PlatformOutputStream> output) override;

    PlatformNetService* service() const { return _service.get(); }
    CocoaTCPServer* server() const { return _server.get(); }
    const std::string& serverName() const { return _serverName; }
    CocoaBonjourConnectionServeurDelegate* serverDelegate() const { return _serverDelegate; }
    void setServerDelegate(CocoaBonjourConnectionServeurDelegate* d) { _serverDelegate = d; }
    CocoaBonjourConnectionDelegate* delegate() const { return _delegate; }
    void setDelegate(CocoaBonjourConnectionDelegate* d) { _delegate = d; }  // not owned
    PlatformInputStream* inStream() const { return _inStream.get(); }
    PlatformOutputStream* outStream() const { return _outStream.get(); }
    bool online() const { return _online; }
    void setOnline(bool online) { _online = online; }
    const std::vector<uint8_t>& userData() const { return _userData; }
    void setUserData(std::vector<uint8_t> data) { _userData = std::move(data); }

private:
    CocoaBonjourConnection() = default;
    const char* Side() const { return _isServer ? "Server" : "Client"; }
    std::string ServiceText() const;
    void ReadAvailable();
    // The idle limit counts again from now.
    void Active();
    void StopIdleTimer();
    void IdleTimerFired();

    std::shared_ptr<PlatformNetService> _service;
    bool _online = false;
    bool _resolving = false;
    bool _isServer = false;
    std::unique_ptr<CocoaTCPServer> _server;
    std::string _serverName;
    CocoaBonjourConnectionServeurDelegate* _serverDelegate = nullptr;
    bool _advertising = false;
    bool _inReady = false;
    std::shared_ptr<PlatformInputStream> _inStream;
    std::vector<uint8_t> _inData;
    std::unique_ptr<uint8_t[]> _readBuffer;  // one read's bytes, before they join _inData
    bool _outReady = false;
    std::shared_ptr<PlatformOutputStream> _outStream;
    // Sent bytes are counted off the front and dropped once the buffer is half spent, so
    // a large send is not copied again at every write.
    std::vector<uint8_t> _outData;
    size_t _outSent = 0;
    std::vector<uint8_t> _userData;
    CocoaBonjourConnectionDelegate* _delegate = nullptr;
    PeerCheck _peerCheck = PlatformIsLocalNetworkPeer;
    double _idleSeconds = kDefaultIdleSeconds;
    PlatformTimer* _idleTimer = nullptr;  // owned by the pump until invalidated
    uint32_t _lastActive = 0;             // ticks
};
