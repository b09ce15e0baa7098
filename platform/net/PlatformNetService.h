// A service published on the local network by multicast DNS, or found there and
// resolved to an address and a port. Publishing and resolving go through the system's
// mDNS daemon (avahi); where none answers, publishing answers false at once. Tests put a
// double of their own in its place (PlatformSetNetServiceMaker).
#pragma once

#include "platform/net/PlatformSocket.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Why publishing or resolving failed.
struct PlatformNetServiceError {
    int code = 0;  // the daemon's error number, or one of these
    std::string text;
    enum : int { kNoDaemon = -1, kCollision = -2, kTimeout = -3, kBadName = -4 };
};

class PlatformNetService;

// Answers come on the main thread, from the pump.
class PlatformNetServiceDelegate {
public:
    virtual ~PlatformNetServiceDelegate() = default;
    virtual void netServiceDidPublish(PlatformNetService&) {}
    virtual void netServiceDidNotPublish(PlatformNetService&, const PlatformNetServiceError&) {}
    virtual void netServiceDidResolveAddress(PlatformNetService&) {}
    virtual void netServiceDidNotResolve(PlatformNetService&, const PlatformNetServiceError&) {}
};

class PlatformNetService {
public:
    // type as "_name._tcp." ; an empty domain is the default one, an empty name the
    // computer's.
    PlatformNetService(std::string domain, std::string type, std::string name, uint16_t port)
        : fDomain(std::move(domain)), fType(std::move(type)), fName(std::move(name)), fPort(port) {}
    virtual ~PlatformNetService() = default;
    PlatformNetService(const PlatformNetService&) = delete;
    PlatformNetService& operator=(const PlatformNetService&) = delete;

    const std::string& Domain() const { return fDomain; }
    const std::string& Type() const { return fType; }
    // Once published, the name the daemon took.
    const std::string& Name() const { return fName; }
    uint16_t Port() const { return fPort; }
    // Once resolved.
    const std::string& HostAddress() const { return fAddress; }
    void SetDelegate(PlatformNetServiceDelegate* delegate) { fDelegate = delegate; }
    PlatformNetServiceDelegate* Delegate() const { return fDelegate; }

    // False when publishing could not start; the outcome comes to the delegate.
    virtual bool Publish() = 0;
    // Starts resolving; the outcome comes to the delegate, a failure after timeout seconds.
    virtual void ResolveWithTimeout(double seconds) = 0;
    // Withdraws the publication or stops the resolution.
    virtual void Stop() = 0;
    // The streams of a connection to the resolved address; both empty before it resolved.
    PlatformStreamPair GetStreams() const;
    std::string Description() const;

protected:
    std::string fDomain, fType, fName;
    uint16_t fPort = 0;
    std::string fAddress;
    PlatformNetServiceDelegate* fDelegate = nullptr;
};

using PlatformNetServiceMaker =
    std::function<std::unique_ptr<PlatformNetService>(const std::string& domain, const std::string& type,
                                                      const std::string& name, uint16_t port)>;

// A service to publish (with its port) or to resolve (port 0).
std::unique_ptr<PlatformNetService> PlatformMakeNetService(const std::string& domain, const std::string& type,
                                                           const std::string& name, uint16_t port);
// Tests: who makes the services (an empty function goes back to the daemon's).
void PlatformSetNetServiceMaker(PlatformNetServiceMaker maker);
