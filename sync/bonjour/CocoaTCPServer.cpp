#include "sync/bonjour/CocoaTCPServer.h"

#include <cctype>
#include <cstdio>
#include <iostream>

namespace {

std::function<void(const std::string&)> sLogSink;

}  // namespace

void CocoaBonjourLog(const std::string& text) {
    if (sLogSink) {
        sLogSink(text);
        return;
    }
    std::cerr << text << '\n';
}

void CocoaSetBonjourLogSink(std::function<void(const std::string&)> sink) { sLogSink = std::move(sink); }

std::optional<std::string> CocoaTCPServer::bonjourTypeFromIdentifier(const std::string& identifier) {
    // Service names of the local network: 1 to 15 letters, digits and hyphens, not at
    // either end; anything else would make a type the daemon refuses, or a different one.
    if (identifier.empty() || identifier.size() > 15 || identifier.front() == '-' || identifier.back() == '-')
        return std::nullopt;
    for (unsigned char c : identifier)
        if (!std::isalnum(c) && c != '-') return std::nullopt;
    return "_" + identifier + "._tcp.";
}

bool CocoaTCPServer::start(CocoaTCPServerError* error) {
    auto listener = std::make_unique<PlatformTcpListener>();
    const PlatformTcpListener::Failure failure =
        listener->Open([this](int fd, const std::string& peer) {
            auto [input, output] = PlatformStreamsOnSocket(fd);
            handleNewConnectionFromAddress(peer, std::move(input), std::move(output));
        });
    if (failure != PlatformTcpListener::Failure::None) {
        if (error)
            *error = {kTCPServerErrorDomain, failure == PlatformTcpListener::Failure::NoSocket
                                                 ? kTCPServerNoSocketsAvailable
                                                 : kTCPServerCouldNotBindToIPv4Address};
        return false;
    }
    _port = listener->Port();
    _ipv4socket = std::move(listener);
    return true;
}

bool CocoaTCPServer::stop() {
    disableBonjour();
    _ipv4socket.reset();
    return true;
}

bool CocoaTCPServer::enableBonjourWithDomain(const std::string& domain, const std::string& type,
                                             const std::string& name) {
    if (type.empty() || !isListening()) return false;
    disableBonjour();
    auto service = PlatformMakeNetService(domain, type, name, _port);
    if (!service) return false;
    service->SetDelegate(this);
    if (!service->Publish()) return false;
    _netService = std::move(service);
    return true;
}

void CocoaTCPServer::disableBonjour() {
    if (!_netService) return;
    _netService->Stop();
    _netService.reset();
}

std::string CocoaTCPServer::description() const {
    char head[64];
    std::snprintf(head, sizeof head, "<CocoaTCPServer = 0x%08X | port %d | netService = ",
                  unsigned(reinterpret_cast<uintptr_t>(this)), int(_port));
    return head + (_netService ? _netService->Description() : std::string("(null)")) + ">";
}

void CocoaTCPServer::netServiceDidPublish(PlatformNetService& service) {
    if (_delegate) _delegate->serverDidEnableBonjour(*this, service.Name());
}

void CocoaTCPServer::netServiceDidNotPublish(PlatformNetService&, const PlatformNetServiceError& error) {
    CocoaBonjourLog("Failed publishing server: " + std::to_string(error.code) + " " + error.text);
    if (_delegate) _delegate->serverDidNotEnableBonjour(*this, error);
}

void CocoaTCPServer::handleNewConnectionFromAddress(const std::string& address,
                                                    std::shared_ptr<PlatformInputStream> input,
                                                    std::shared_ptr<PlatformOutputStream> output) {
    if (_delegate && !_delegate->shouldAcceptPeer(*this, address)) {
        CocoaBonjourLog("Server refused peer " + (address.empty() ? std::string("(unknown)") : address));
        return; // the socket closes with its streams
    }
    // The delegate may let go of this server: nothing of it is touched after the call.
    if (_delegate) _delegate->didAcceptConnectionForServer(*this, std::move(input), std::move(output));
}
