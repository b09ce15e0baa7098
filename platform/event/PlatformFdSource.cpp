// The pump's watched file descriptors (sockets), looked at with poll(2).
#include "platform/event/PlatformEvent.h"

#include <cerrno>
#include <poll.h>

PlatformFdSource* PlatformFdSource::Add(int fd, uint8_t interest, std::function<void(uint8_t ready)> fn) {
    auto* s = new PlatformFdSource;
    s->fFd = fd;
    s->fInterest = interest;
    s->fFn = std::move(fn);
    PlatformEventPump::Shared().fSources.push_back(s);
    return s;
}

void PlatformFdSource::Remove() {
    fValid = false;
    fFn = nullptr;
    PlatformEventPump& pump = PlatformEventPump::Shared();
    // Outside a round of callbacks it goes at once; inside, when the round ends.
    if (pump.fPollingSources == 0) {
        std::erase(pump.fSources, this);
        delete this;
    }
}

bool PlatformEventPump::HasSources() const { return !fSources.empty(); }

bool PlatformEventPump::PollSources(int timeoutMs) {
    std::vector<PlatformFdSource*> watched;
    std::vector<pollfd> fds;
    for (PlatformFdSource* s : fSources) {
        if (!s->fValid || s->fInterest == 0) continue;
        short events = 0;
        if (s->fInterest & PlatformFdSource::kReadable) events |= POLLIN;
        if (s->fInterest & PlatformFdSource::kWritable) events |= POLLOUT;
        watched.push_back(s);
        fds.push_back({s->fFd, events, 0});
    }
    if (fds.empty()) return false;
    int n;
    do {
        n = poll(fds.data(), fds.size(), timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;

    // Sources removed by a callback (even one that throws) go once the outermost round ends.
    struct Round {
        PlatformEventPump& pump;
        ~Round() {
            if (--pump.fPollingSources != 0) return;
            std::erase_if(pump.fSources, [](PlatformFdSource* s) {
                if (s->fValid) return false;
                delete s;
                return true;
            });
        }
    } round{*this};
    ++fPollingSources;
    bool ran = false;
    for (size_t i = 0; i < fds.size(); ++i) {
        const short r = fds[i].revents;
        if (r == 0) continue;
        PlatformFdSource* s = watched[i];
        if (!s->fValid) continue;
        uint8_t ready = 0;
        if (r & POLLIN) ready |= PlatformFdSource::kReadable;
        if (r & POLLOUT) ready |= PlatformFdSource::kWritable;
        if (r & POLLHUP) ready |= PlatformFdSource::kHangUp;
        if (r & (POLLERR | POLLNVAL)) ready |= PlatformFdSource::kError;
        auto fn = s->fFn;  // the callback may remove its own source
        if (fn) {
            fn(ready);
            ran = true;
        }
    }
    return ran;
}
