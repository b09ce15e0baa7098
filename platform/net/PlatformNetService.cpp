#include "platform/net/PlatformNetService.h"

#include "platform/event/PlatformEvent.h"

#include <cstdio>
#include <string>

#ifdef KAMBRIO_HAVE_AVAHI
#include "platform/Library.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>
#endif

namespace {

PlatformNetServiceMaker sMaker;

#ifdef KAMBRIO_HAVE_AVAHI

// The daemon's client library is loaded when a service is first published or resolved, so
// that a run that never looks for a peer maps neither it nor the message bus it needs.
struct AvahiApi {
    decltype(&::avahi_address_snprint) address_snprint = nullptr;
    decltype(&::avahi_client_errno) client_errno = nullptr;
    decltype(&::avahi_client_free) client_free = nullptr;
    decltype(&::avahi_client_get_host_name) client_get_host_name = nullptr;
    decltype(&::avahi_client_new) client_new = nullptr;
    decltype(&::avahi_entry_group_add_service) entry_group_add_service = nullptr;
    decltype(&::avahi_entry_group_commit) entry_group_commit = nullptr;
    decltype(&::avahi_entry_group_free) entry_group_free = nullptr;
    decltype(&::avahi_entry_group_new) entry_group_new = nullptr;
    decltype(&::avahi_service_resolver_free) service_resolver_free = nullptr;
    decltype(&::avahi_service_resolver_new) service_resolver_new = nullptr;
    decltype(&::avahi_strerror) strerror = nullptr;
    decltype(&::avahi_threaded_poll_free) threaded_poll_free = nullptr;
    decltype(&::avahi_threaded_poll_get) threaded_poll_get = nullptr;
    decltype(&::avahi_threaded_poll_new) threaded_poll_new = nullptr;
    decltype(&::avahi_threaded_poll_start) threaded_poll_start = nullptr;
    decltype(&::avahi_threaded_poll_stop) threaded_poll_stop = nullptr;
};

const AvahiApi* LoadAvahi() {
    const std::string without = "aucun service n'est publié ni trouvé sur le réseau local";
    void* library = PlatformOpenLibrary(KAMBRIO_AVAHI_LIBRARY, without);
    if (!library) return nullptr;
    // Kept loaded for the life of the process, as if it were linked.
    static AvahiApi api;
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
        complete = complete && PlatformBind(library, KAMBRIO_AVAHI_LIBRARY, name, function, without);
    };
    bind(api.address_snprint, "avahi_address_snprint");
    bind(api.client_errno, "avahi_client_errno");
    bind(api.client_free, "avahi_client_free");
    bind(api.client_get_host_name, "avahi_client_get_host_name");
    bind(api.client_new, "avahi_client_new");
    bind(api.entry_group_add_service, "avahi_entry_group_add_service");
    bind(api.entry_group_commit, "avahi_entry_group_commit");
    bind(api.entry_group_free, "avahi_entry_group_free");
    bind(api.entry_group_new, "avahi_entry_group_new");
    bind(api.service_resolver_free, "avahi_service_resolver_free");
    bind(api.service_resolver_new, "avahi_service_resolver_new");
    bind(api.strerror, "avahi_strerror");
    bind(api.threaded_poll_free, "avahi_threaded_poll_free");
    bind(api.threaded_poll_get, "avahi_threaded_poll_get");
    bind(api.threaded_poll_new, "avahi_threaded_poll_new");
    bind(api.threaded_poll_start, "avahi_threaded_poll_start");
    bind(api.threaded_poll_stop, "avahi_threaded_poll_stop");
    return complete ? &api : nullptr;
}

const AvahiApi* Avahi() {
    static const AvahiApi* const api = LoadAvahi();
    return api;
}

// Set once the library is loaded; every call below is made after StartClient found it.
const AvahiApi* gAvahi = nullptr;

// The daemon's client on a thread of its own: its answers are handed to the main thread,
// where they reach the delegate unless the service went meanwhile.
class AvahiNetService : public PlatformNetService {
public:
    using PlatformNetService::PlatformNetService;
    ~AvahiNetService() override { Stop(); }

    bool Publish() override {
        Stop();
        if (!StartClient()) return false;
        if (fName.empty()) {
            if (const char* host = gAvahi->client_get_host_name(fClient)) fName = host;
        }
        fGroup = gAvahi->entry_group_new(fClient, &AvahiNetService::GroupChanged, this);
        const std::string type = DaemonType();
        if (!fGroup ||
            gAvahi->entry_group_add_service(fGroup, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                          fName.c_str(), type.c_str(), fDomain.empty() ? nullptr : fDomain.c_str(),
                                          nullptr, fPort, nullptr) < 0 ||
            gAvahi->entry_group_commit(fGroup) < 0 || gAvahi->threaded_poll_start(fPoll) < 0) {
            Stop();
            return false;
        }
        fRunning = true;
        return true;
    }

    void ResolveWithTimeout(double seconds) override {
        Stop();
        if (!StartClient()) {
            Answer([](PlatformNetService& s, PlatformNetServiceDelegate& d) {
                d.netServiceDidNotResolve(s, {PlatformNetServiceError::kNoDaemon, "no mDNS daemon"});
            });
            return;
        }
        const std::string type = DaemonType();
        fResolver = gAvahi->service_resolver_new(fClient, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, fName.c_str(), type.c_str(),
                                               fDomain.empty() ? nullptr : fDomain.c_str(), AVAHI_PROTO_INET,
                                               AvahiLookupFlags(0), &AvahiNetService::Resolved, this);
        if (!fResolver || gAvahi->threaded_poll_start(fPoll) < 0) {
            const int error = gAvahi->client_errno(fClient);
            Stop();
            Answer([error](PlatformNetService& s, PlatformNetServiceDelegate& d) {
                d.netServiceDidNotResolve(s, {error, gAvahi->strerror(error)});
            });
            return;
        }
        fRunning = true;
        fTimeout = PlatformTimer::Schedule(seconds, false, {PlatformRunLoopMode::Default}, [this] {
            fTimeout = nullptr;
            Stop();
            if (fDelegate) fDelegate->netServiceDidNotResolve(*this, {PlatformNetServiceError::kTimeout, "timeout"});
        });
    }

    void Stop() override {
        if (fTimeout) fTimeout->Invalidate();
        fTimeout = nullptr;
        if (fPoll && fRunning) gAvahi->threaded_poll_stop(fPoll);
        fRunning = false;
        if (fResolver) gAvahi->service_resolver_free(fResolver);
        fResolver = nullptr;
        if (fGroup) gAvahi->entry_group_free(fGroup);
        fGroup = nullptr;
        if (fClient) gAvahi->client_free(fClient);
        fClient = nullptr;
        if (fPoll) gAvahi->threaded_poll_free(fPoll);
        fPoll = nullptr;
        // Answers still on their way are dropped.
        fAlive = std::make_shared<int>(0);
    }

private:
    // The daemon writes types without the final dot.
    std::string DaemonType() const {
        std::string type = fType;
        if (!type.empty() && type.back() == '.') type.pop_back();
        return type;
    }

    bool StartClient() {
        gAvahi = Avahi();
        if (!gAvahi) return false;
        fPoll = gAvahi->threaded_poll_new();
        if (!fPoll) return false;
        int error = 0;
        // Without a daemon this fails at once (no waiting for one to come).
        fClient = gAvahi->client_new(gAvahi->threaded_poll_get(fPoll), AvahiClientFlags(0), &AvahiNetService::ClientChanged,
                                   this, &error);
        if (!fClient) {
            gAvahi->threaded_poll_free(fPoll);
            fPoll = nullptr;
            return false;
        }
        return true;
    }

    // From any thread.
    void Answer(std::function<void(PlatformNetService&, PlatformNetServiceDelegate&)> fn) {
        std::weak_ptr<int> alive = fAlive;
        PlatformEventPump::Shared().PostFromThread([this, alive, fn = std::move(fn)] {
            if (alive.expired() || !fDelegate) return;
            fn(*this, *fDelegate);
        });
    }

    static void ClientChanged(AvahiClient* client, AvahiClientState state, void* data) {
        if (state != AVAHI_CLIENT_FAILURE) return;
        auto* self = static_cast<AvahiNetService*>(data);
        const int error = gAvahi->client_errno(client);
        const bool publishing = self->fGroup != nullptr;
        self->Answer([error, publishing](PlatformNetService& s, PlatformNetServiceDelegate& d) {
            PlatformNetServiceError e{error, gAvahi->strerror(error)};
            if (publishing)
                d.netServiceDidNotPublish(s, e);
            else
                d.netServiceDidNotResolve(s, e);
        });
    }

    static void GroupChanged(AvahiEntryGroup*, AvahiEntryGroupState state, void* data) {
        auto* self = static_cast<AvahiNetService*>(data);
        if (state == AVAHI_ENTRY_GROUP_ESTABLISHED) {
            self->Answer([](PlatformNetService& s, PlatformNetServiceDelegate& d) { d.netServiceDidPublish(s); });
        } else if (state == AVAHI_ENTRY_GROUP_COLLISION || state == AVAHI_ENTRY_GROUP_FAILURE) {
            const int code = state == AVAHI_ENTRY_GROUP_COLLISION ? int(PlatformNetServiceError::kCollision)
                                                                  : gAvahi->client_errno(self->fClient);
            self->Answer([code](PlatformNetService& s, PlatformNetServiceDelegate& d) {
                d.netServiceDidNotPublish(s, {code, code == PlatformNetServiceError::kCollision
                                                        ? std::string("name already taken")
                                                        : std::string(gAvahi->strerror(code))});
            });
        }
    }

    static void Resolved(AvahiServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char*,
                         const char*, const char*, const char*, const AvahiAddress* address, uint16_t port,
                         AvahiStringList*, AvahiLookupResultFlags, void* data) {
        auto* self = static_cast<AvahiNetService*>(data);
        if (event == AVAHI_RESOLVER_FOUND && address && address->proto == AVAHI_PROTO_INET && port != 0) {
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            gAvahi->address_snprint(text, sizeof text, address);
            std::string host = text;
            self->Answer([host, port](PlatformNetService& s, PlatformNetServiceDelegate& d) {
                auto& service = static_cast<AvahiNetService&>(s);
                if (service.fTimeout) service.fTimeout->Invalidate();
                service.fTimeout = nullptr;
                service.fAddress = host;
                service.fPort = port;
                d.netServiceDidResolveAddress(s);
            });
        } else {
            const int error = gAvahi->client_errno(self->fClient);
            self->Answer([error](PlatformNetService& s, PlatformNetServiceDelegate& d) {
                auto& service = static_cast<AvahiNetService&>(s);
                if (service.fTimeout) service.fTimeout->Invalidate();
                service.fTimeout = nullptr;
                d.netServiceDidNotResolve(s, {error, gAvahi->strerror(error)});
            });
        }
    }

    AvahiThreadedPoll* fPoll = nullptr;
    AvahiClient* fClient = nullptr;
    AvahiEntryGroup* fGroup = nullptr;
    AvahiServiceResolver* fResolver = nullptr;
    PlatformTimer* fTimeout = nullptr;
    bool fRunning = false;
    std::shared_ptr<int> fAlive = std::make_shared<int>(0);
};

#else

// Built without the daemon's client library: nothing is published or resolved.
class AbsentNetService : public PlatformNetService {
public:
    using PlatformNetService::PlatformNetService;
    bool Publish() override { return false; }
    void ResolveWithTimeout(double) override {
        std::weak_ptr<int> alive = fAlive;
        PlatformEventPump::Shared().PostFromThread([this, alive] {
            if (!alive.expired() && fDelegate)
                fDelegate->netServiceDidNotResolve(*this, {PlatformNetServiceError::kNoDaemon, "no mDNS client"});
        });
    }
    void Stop() override { fAlive = std::make_shared<int>(0); }

private:
    std::shared_ptr<int> fAlive = std::make_shared<int>(0);
};

#endif

}  // namespace

PlatformStreamPair PlatformNetService::GetStreams() const {
    if (fAddress.empty() || fPort == 0) return {};
    return PlatformStreamsToHost(fAddress, fPort);
}

std::string PlatformNetService::Description() const {
    return "<service " + (fName.empty() ? std::string("(default)") : fName) + "." + fType +
           (fDomain.empty() ? std::string("local.") : fDomain) + " port " + std::to_string(fPort) + ">";
}

std::unique_ptr<PlatformNetService> PlatformMakeNetService(const std::string& domain, const std::string& type,
                                                           const std::string& name, uint16_t port) {
    if (sMaker) return sMaker(domain, type, name, port);
#ifdef KAMBRIO_HAVE_AVAHI
    return std::make_unique<AvahiNetService>(domain, type, name, port);
#else
    return std::make_unique<AbsentNetService>(domain, type, name, port);
#endif
}

void PlatformSetNetServiceMaker(PlatformNetServiceMaker maker) { sMaker = std::move(maker); }
