#include "platform/net/PlatformSocket.h"

#include "platform/event/PlatformEvent.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

PlatformSocketHandle::~PlatformSocketHandle() {
    if (fFd >= 0) close(fFd);
}

PlatformSocketStream::~PlatformSocketStream() {
    if (fSource) fSource->Remove();
}

void PlatformSocketStream::Schedule() {
    if (fSource || !fSocket) return;
    // The stream lives in a shared pointer; a callback that lets go of it (closing the
    // connection) must not pull it from under the running call.
    fSource = PlatformFdSource::Add(fSocket->Fd(), 0, [this](uint8_t ready) {
        auto keep = shared_from_this();
        Ready(ready);
    });
    UpdateInterest();
}

void PlatformSocketStream::Unschedule() {
    if (!fSource) return;
    fSource->Remove();
    fSource = nullptr;
}

void PlatformSocketStream::Open() {
    if (fStatus != PlatformStreamStatus::NotOpen) return;
    fStatus = fSocket ? PlatformStreamStatus::Opening : PlatformStreamStatus::Error;
    UpdateInterest();
}

void PlatformSocketStream::Close() {
    Unschedule();
    fSocket.reset();
    fStatus = PlatformStreamStatus::Closed;
}

void PlatformSocketStream::Tell(PlatformStreamEvent event) {
    if (fClient) fClient(*this, event);
}

void PlatformSocketStream::Fail() {
    fStatus = PlatformStreamStatus::Error;
    UpdateInterest();
    Tell(PlatformStreamEvent::ErrorOccurred);
}

void PlatformSocketStream::UpdateInterest() {
    if (!fSource) return;
    switch (fStatus) {
        case PlatformStreamStatus::Opening:
            // A socket being connected becomes writable once connected (or failed).
            fSource->SetInterest(PlatformFdSource::kWritable);
            return;
        case PlatformStreamStatus::Open:
            fSource->SetInterest(OpenInterest());
            return;
        default:
            fSource->SetInterest(0);
    }
}

void PlatformSocketStream::Ready(uint8_t ready) {
    if (!fSocket) return;
    if (fStatus == PlatformStreamStatus::Opening) {
        // Connected, or the attempt failed: the pending error, and a socket with no peer.
        int error = 0;
        socklen_t length = sizeof error;
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        if (getsockopt(fSocket->Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0 ||
            getpeername(fSocket->Fd(), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
            Fail();
            return;
        }
        fStatus = PlatformStreamStatus::Open;
        UpdateInterest();
        Tell(PlatformStreamEvent::OpenCompleted);
        return;
    }
    if (fStatus == PlatformStreamStatus::Open) ReadyOpen(ready);
}

// Input

uint8_t PlatformInputStream::OpenInterest() const { return fPaused ? 0 : PlatformFdSource::kReadable; }

void PlatformInputStream::SetPaused(bool paused) {
    fPaused = paused;
    UpdateInterest();
}

void PlatformInputStream::ReadyOpen(uint8_t) {
    // A look without taking tells bytes from the peer's end and from an error.
    uint8_t byte;
    const ssize_t n = recv(fSocket->Fd(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
        Tell(PlatformStreamEvent::HasBytesAvailable);
    } else if (n == 0) {
        fStatus = PlatformStreamStatus::AtEnd;
        UpdateInterest();
        Tell(PlatformStreamEvent::EndEncountered);
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        Fail();
    }
}

ssize_t PlatformInputStream::Read(uint8_t* buffer, size_t size) {
    if (!fSocket || fStatus != PlatformStreamStatus::Open) return fStatus == PlatformStreamStatus::AtEnd ? 0 : -1;
    if (size == 0) return 0;
    const ssize_t n = recv(fSocket->Fd(), buffer, size, MSG_DONTWAIT);
    if (n > 0) return n;
    if (n == 0) {
        fStatus = PlatformStreamStatus::AtEnd;
        UpdateInterest();
        return 0;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    fStatus = PlatformStreamStatus::Error;
    UpdateInterest();
    return -1;
}

// Output

uint8_t PlatformOutputStream::OpenInterest() const { return fWantSpace ? PlatformFdSource::kWritable : 0; }

void PlatformOutputStream::ReadyOpen(uint8_t ready) {
    if (ready & PlatformFdSource::kError) {
        Fail();
        return;
    }
    if (!(ready & PlatformFdSource::kWritable)) return;
    fWantSpace = false;
    UpdateInterest();
    Tell(PlatformStreamEvent::HasSpaceAvailable);
}

bool PlatformOutputStream::HasSpaceAvailable() {
    if (!fSocket || fStatus != PlatformStreamStatus::Open) return false;
    pollfd p{fSocket->Fd(), POLLOUT, 0};
    if (poll(&p, 1, 0) == 1 && (p.revents & POLLOUT)) return true;
    fWantSpace = true;
    UpdateInterest();
    return false;
}

ssize_t PlatformOutputStream::Write(const uint8_t* bytes, size_t size) {
    if (!fSocket || fStatus != PlatformStreamStatus::Open) return -1;
    fWantSpace = true;
    UpdateInterest();
    if (size == 0) return 0;
    // A peer gone is an error of this write, never a signal to the program.
    const ssize_t n = send(fSocket->Fd(), bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) return n;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    fStatus = PlatformStreamStatus::Error;
    UpdateInterest();
    return -1;
}

// Pairs

PlatformStreamPair PlatformStreamsOnSocket(int fd) {
    auto socket = std::make_shared<PlatformSocketHandle>(fd);
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    return {std::make_shared<PlatformInputStream>(socket), std::make_shared<PlatformOutputStream>(socket)};
}

PlatformStreamPair PlatformStreamsToHost(const std::string& ipv4, uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (port == 0 || inet_pton(AF_INET, ipv4.c_str(), &address.sin_addr) != 1) return {};
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return {};
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        close(fd);
        return {};
    }
    return PlatformStreamsOnSocket(fd);
}

bool PlatformIsLocalNetworkPeer(const std::string& ipv4) {
    in_addr peer{};
    if (inet_pton(AF_INET, ipv4.c_str(), &peer) != 1) return false;
    const uint32_t address = ntohl(peer.s_addr);
    if ((address >> 24) == 127) return true;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool local = false;
    for (const ifaddrs* i = interfaces; i && !local; i = i->ifa_next) {
        if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET) continue;
        const uint32_t own = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        const uint32_t mask = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
        // A point-to-point link or a host route holds no neighbours.
        local = mask != 0xFFFFFFFFu && (own & mask) == (address & mask);
    }
    freeifaddrs(interfaces);
    return local;
}

// Listener

PlatformTcpListener::Failure PlatformTcpListener::Open(Accept accept) {
    Close();
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return Failure::NoSocket;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, SOMAXCONN) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return Failure::Bind;
    }
    fFd = fd;
    fPort = ntohs(address.sin_port);
    fAccept = std::move(accept);
    fSource = PlatformFdSource::Add(fd, PlatformFdSource::kReadable, [this](uint8_t) { AcceptReady(); });
    return Failure::None;
}

void PlatformTcpListener::Close() {
    if (fSource) fSource->Remove();
    fSource = nullptr;
    if (fFd >= 0) close(fFd);
    fFd = -1;
    fPort = 0;
}

void PlatformTcpListener::AcceptReady() {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int fd = accept4(fFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    std::string text;
    char buffer[255] = {};
    if (peer.ss_family == AF_INET &&
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr, buffer, sizeof buffer))
        text = buffer;
    // The receiver may close the listener from its call: the function is kept meanwhile.
    auto accept = fAccept;
    if (accept)
        accept(fd, text);
    else
        close(fd);
}

bool PlatformHostHasRoute(const std::string& host) {
    if (host.empty()) return false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), "80", &hints, &found) != 0) return false;
    bool route = false;
    for (addrinfo* a = found; a && !route; a = a->ai_next) {
        const int s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s < 0) continue;
        route = connect(s, a->ai_addr, a->ai_addrlen) == 0;
        close(s);
    }
    freeaddrinfo(found);
    return route;
}
