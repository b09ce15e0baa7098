#include "sync/bonjour/CocoaBonjourConnection.h"

#include "platform/event/PlatformEvent.h"

#include <algorithm>
#include <cmath>

namespace {

// What the log says of bytes: how many, never what they are (they are the stations'
// data: the log is no place for them, and writing a whole buffer at every read grows
// with the square of a transfer).
std::string ByteCount(size_t n) { return "<" + std::to_string(n) + " bytes>"; }

}  // namespace

std::unique_ptr<CocoaBonjourConnection> CocoaBonjourConnection::initServerWithDelegate(
    CocoaBonjourConnectionServeurDelegate* delegate) {
    std::unique_ptr<CocoaBonjourConnection> connection(new CocoaBonjourConnection);
    connection->_isServer = true;
    connection->startServerWithDelegate(delegate);
    return connection;
}

std::unique_ptr<CocoaBonjourConnection> CocoaBonjourConnection::initWithService(
    std::shared_ptr<PlatformNetService> service) {
    std::unique_ptr<CocoaBonjourConnection> connection(new CocoaBonjourConnection);
    connection->_service = std::move(service);
    return connection;
}

CocoaBonjourConnection::~CocoaBonjourConnection() {
    if (_resolving) stopResolve();
    stopAdvertising();
    stopServer();
    closeStreams();
}

std::string CocoaBonjourConnection::ServiceText() const {
    if (_service) return _service->Description();
    return _serverName.empty() ? std::string("(null)") : _serverName;
}

// Server side

bool CocoaBonjourConnection::startServerWithDelegate(CocoaBonjourConnectionServeurDelegate* delegate) {
    auto server = std::make_unique<CocoaTCPServer>();
    server->setDelegate(this);
    _serverDelegate = delegate;
    CocoaTCPServerError error;
    if (!server->start(&error)) {
        CocoaBonjourLog("Failed creating server: " + error.domain + " " + std::to_string(error.code));
        return false;
    }
    _server = std::move(server);
    CocoaBonjourLog("Server " + _serverName + " Started");
    return true;
}

bool CocoaBonjourConnection::startAdvertisingWithDomain(const std::string& domain, const std::string& protocol,
                                                        const std::string& name) {
    if (!_server) return false;
    const auto type = CocoaTCPServer::bonjourTypeFromIdentifier(protocol);
    if (!type || !_server->enableBonjourWithDomain(domain, *type, name)) return false;
    _advertising = true;
    return true;
}

void CocoaBonjourConnection::stopAdvertising() {
    if (_server) _server->disableBonjour();
    _advertising = false;
}

void CocoaBonjourConnection::stopServer() {
    _server.reset();
    _advertising = false;
}

void CocoaBonjourConnection::serverDidEnableBonjour(CocoaTCPServer&, const std::string& name) {
    _serverName = name;
    CocoaBonjourLog("Server Published " + name);
    if (_serverDelegate) _serverDelegate->didEnableBonjour(*this, name);
}

void CocoaBonjourConnection::serverDidNotEnableBonjour(CocoaTCPServer&, const PlatformNetServiceError& error) {
    _advertising = false;
    if (_serverDelegate) _serverDelegate->didNotEnableBonjour(*this, error);
}

bool CocoaBonjourConnection::shouldAcceptPeer(CocoaTCPServer& server, const std::string& address) {
    if (_inStream || _outStream || &server != _server.get()) return false;
    return !_peerCheck || _peerCheck(address);
}

void CocoaBonjourConnection::didAcceptConnectionForServer(CocoaTCPServer& server,
                                                          std::shared_ptr<PlatformInputStream> input,
                                                          std::shared_ptr<PlatformOutputStream> output) {
    // Only the first peer of this connection's own server: the others are let go (their
    // socket closes with their streams).
    if (_inStream || _outStream || &server != _server.get() || !input || !output) return;
    // One connection serves one peer: the listener closes and the service is withdrawn.
    // The server and its listener touch nothing of themselves after this call.
    _server.reset();
    _advertising = false;
    _inStream = std::move(input);
    _outStream = std::move(output);
    openStreams();
}

// Client side

void CocoaBonjourConnection::startResolveWithDelegate(PlatformNetServiceDelegate* delegate, double timeout) {
    if (!_service) return;
    CocoaBonjourLog("Service Start Resolve " + _service->Description());
    _service->SetDelegate(delegate);
    _resolving = true;
    _service->ResolveWithTimeout(timeout);
}

void CocoaBonjourConnection::stopResolve() {
    if (!_service) return;
    CocoaBonjourLog("Service Stop Resolve " + _service->Description());
    _resolving = false;
    _service->Stop();
}

void CocoaBonjourConnection::didResolve() {
    if (!_service) return;
    auto [input, output] = _service->GetStreams();
    if (input && output) {
        _inStream = std::move(input);
        _outStream = std::move(output);
        openStreams();
        stopResolve();
    } else {
        CocoaBonjourLog("Failed connecting to server");
    }
}

void CocoaBonjourConnection::didNotResolve() { stopResolve(); }

// Streams

void CocoaBonjourConnection::openStreams() {
    auto client = [this](PlatformSocketStream& stream, PlatformStreamEvent event) { streamHandleEvent(stream, event); };
    for (PlatformSocketStream* s : {static_cast<PlatformSocketStream*>(_inStream.get()),
                                    static_cast<PlatformSocketStream*>(_outStream.get())}) {
        if (!s) continue;
        s->SetClient(client);
        s->Schedule();
        s->Open();
    }
}

void CocoaBonjourConnection::closeStreams() {
    StopIdleTimer();
    if (_inStream) {
        _inStream->Close();
        _inStream.reset();
    }
    _inReady = false;
    if (_outStream) {
        _outStream->Close();
        _outStream.reset();
    }
    _outReady = false;
}

void CocoaBonjourConnection::streamHandleEvent(PlatformSocketStream& stream, PlatformStreamEvent event) {
    const bool isIn = &stream == _inStream.get();
    const bool isOut = &stream == _outStream.get();
    if (!isIn && !isOut) return;
    switch (event) {
        case PlatformStreamEvent::OpenCompleted:
            if (_server) {
                _server.reset();
                _advertising = false;
            }
            (isIn ? _inReady : _outReady) = true;
            if (_inReady && _outReady) {
                Active();
                CocoaBonjourLog(std::string(Side()) + " Connected " + ServiceText());
                if (_delegate) _delegate->connectionOpenCompleted(*this);
            }
            return;
        case PlatformStreamEvent::HasBytesAvailable:
            if (isIn) ReadAvailable();
            return;
        case PlatformStreamEvent::HasSpaceAvailable:
            sendData();
            return;
        case PlatformStreamEvent::EndEncountered:
            CocoaBonjourLog(std::string(Side()) + " Disconnected " + ServiceText());
            closeStreams();
            // The delegate may let go of the connection: nothing of it is touched after.
            if (_delegate) _delegate->connectionClosed(*this);
            return;
        case PlatformStreamEvent::ErrorOccurred:
            return;
    }
}

void CocoaBonjourConnection::ReadAvailable() {
    if (_inData.size() >= kInboundLimit) {
        // Full: the rest waits in the socket until the delegate collects.
        _inStream->SetPaused(true);
        return;
    }
    if (!_readBuffer) _readBuffer = std::make_unique_for_overwrite<uint8_t[]>(kReadSize);
    const ssize_t n = _inStream->Read(_readBuffer.get(), kReadSize);
    if (n > 0) {
        _inData.insert(_inData.end(), _readBuffer.get(), _readBuffer.get() + n);
        Active();
        if (_inData.size() >= kInboundLimit) _inStream->SetPaused(true);
        CocoaBonjourLog(std::string(Side()) + " received Data " + ByteCount(_inData.size()));
        if (_delegate) _delegate->streamHasDataAvailable(*this);
    } else if (_inStream->Status() != PlatformStreamStatus::AtEnd) {
        CocoaBonjourLog(std::string(Side()) + " failed reading data from peer " + ServiceText());
    }
}

std::vector<uint8_t> CocoaBonjourConnection::receive() {
    std::vector<uint8_t> bytes;
    bytes.swap(_inData);
    if (_inStream && _inStream->Paused()) _inStream->SetPaused(false);
    return bytes;
}

// Sending

void CocoaBonjourConnection::send(const uint8_t* bytes, size_t size) {
    if (size == 0 && _outData.empty()) return;
    _outData.insert(_outData.end(), bytes, bytes + size);
    sendData();
}

void CocoaBonjourConnection::sendData() {
    const size_t waiting = pendingOutput();
    if (waiting == 0) return;
    const bool server = _isServer;
    if (_outStream && _outStream->HasSpaceAvailable()) {
        const ssize_t n = _outStream->Write(_outData.data() + _outSent, waiting);
        if (n < 0) {
            CocoaBonjourLog(std::string(server ? "Server failed sending data to peer " : "Client failed sending data to peer ") +
                            ServiceText() + " " + ByteCount(waiting));
            return;
        }
        _outSent += size_t(n);
        if (n > 0) Active();
        if (_outSent == _outData.size()) {
            _outData.clear();
            _outSent = 0;
        } else if (_outSent > _outData.size() / 2) {
            _outData.erase(_outData.begin(), _outData.begin() + std::ptrdiff_t(_outSent));
            _outSent = 0;
        }
        CocoaBonjourLog(std::string(server ? "Server sent Data " : "Client send Data ") + ServiceText() + " " +
                        ByteCount(size_t(n)));
    } else {
        CocoaBonjourLog(std::string(server ? "Server cant send Data " : "Client cant send Data ") + ServiceText() +
                        " " + ByteCount(waiting));
    }
}

// Idle limit

void CocoaBonjourConnection::Active() {
    _lastActive = PlatformEventPump::Shared().Now();
    if (_idleTimer || _idleSeconds <= 0 || !isConnected()) return;
    _idleTimer = PlatformTimer::Schedule(_idleSeconds, false, {PlatformRunLoopMode::Default},
                                         [this] { IdleTimerFired(); });
}

void CocoaBonjourConnection::StopIdleTimer() {
    if (_idleTimer) _idleTimer->Invalidate();
    _idleTimer = nullptr;
}

void CocoaBonjourConnection::IdleTimerFired() {
    _idleTimer = nullptr;  // a one-time timer is done with once fired
    if (!isConnected() || _idleSeconds <= 0) return;
    const uint32_t limit = uint32_t(std::ceil(_idleSeconds * 60));
    const uint32_t idle = PlatformEventPump::Shared().Now() - _lastActive;
    if (idle < limit) {
        // Bytes moved meanwhile: the limit counts from the last of them.
        _idleTimer = PlatformTimer::Schedule(double(limit - idle) / 60, false, {PlatformRunLoopMode::Default},
                                             [this] { IdleTimerFired(); });
        return;
    }
    CocoaBonjourLog(std::string(Side()) + " Disconnected idle peer " + ServiceText());
    closeStreams();
    // The delegate may let go of the connection: nothing of it is touched after.
    if (_delegate) _delegate->connectionClosed(*this);
}
