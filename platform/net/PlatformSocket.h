// TCP over IPv4 for the main thread's pump: a listening socket on a port the system
// chooses, and the two byte streams (one to read, one to write) over a connected
// socket, each telling its client what happened (opened, bytes to read, room to write,
// end, error) from the pump's callbacks. Nothing blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>

class PlatformFdSource;

enum class PlatformStreamEvent { OpenCompleted, HasBytesAvailable, HasSpaceAvailable, ErrorOccurred, EndEncountered };

// The numbers are those the program's code compares with (5: at its end).
enum class PlatformStreamStatus : int {
    NotOpen = 0,
    Opening = 1,
    Open = 2,
    Reading = 3,
    Writing = 4,
    AtEnd = 5,
    Closed = 6,
    Error = 7,
};

// A connected socket shared by its two streams: closed when both are gone.
class PlatformSocketHandle {
public:
    explicit PlatformSocketHandle(int fd) : fFd(fd) {}
    ~PlatformSocketHandle();
    PlatformSocketHandle(const PlatformSocketHandle&) = delete;
    PlatformSocketHandle& operator=(const PlatformSocketHandle&) = delete;
    int Fd() const { return fFd; }

private:
    int fFd;
};

class PlatformSocketStream : public std::enable_shared_from_this<PlatformSocketStream> {
public:
    using Client = std::function<void(PlatformSocketStream&, PlatformStreamEvent)>;

    virtual ~PlatformSocketStream();
    PlatformSocketStream(const PlatformSocketStream&) = delete;
    PlatformSocketStream& operator=(const PlatformSocketStream&) = delete;

    void SetClient(Client client) { fClient = std::move(client); }
    // Events come only while the stream is scheduled on the pump.
    void Schedule();
    void Unschedule();
    // Opening completes once the socket is connected (at once for an accepted one).
    void Open();
    // Stops the events and lets go of the socket.
    void Close();
    PlatformStreamStatus Status() const { return fStatus; }
    virtual bool IsInput() const = 0;
    int Fd() const { return fSocket ? fSocket->Fd() : -1; }

protected:
    explicit PlatformSocketStream(std::shared_ptr<PlatformSocketHandle> socket) : fSocket(std::move(socket)) {}
    void Ready(uint8_t ready);
    virtual void ReadyOpen(uint8_t ready) = 0;
    void Tell(PlatformStreamEvent event);
    void UpdateInterest();
    virtual uint8_t OpenInterest() const = 0;
    void Fail();

    std::shared_ptr<PlatformSocketHandle> fSocket;
    PlatformStreamStatus fStatus = PlatformStreamStatus::NotOpen;
    PlatformFdSource* fSource = nullptr;
    Client fClient;
};

class PlatformInputStream : public PlatformSocketStream {
public:
    explicit PlatformInputStream(std::shared_ptr<PlatformSocketHandle> socket)
        : PlatformSocketStream(std::move(socket)) {}
    bool IsInput() const override { return true; }
    // Bytes read (at most size); 0 when none could be read (Status() says whether the
    // peer ended the stream), -1 on an error.
    ssize_t Read(uint8_t* buffer, size_t size);
    // A reader that cannot take more bytes for now pauses the events; they come again
    // once it resumes, with nothing lost (the peer waits on the full socket).
    void SetPaused(bool paused);
    bool Paused() const { return fPaused; }

private:
    void ReadyOpen(uint8_t ready) override;
    uint8_t OpenInterest() const override;
    bool fPaused = false;
};

class PlatformOutputStream : public PlatformSocketStream {
public:
    explicit PlatformOutputStream(std::shared_ptr<PlatformSocketHandle> socket)
        : PlatformSocketStream(std::move(socket)) {}
    bool IsInput() const override { return false; }
    // Bytes written (at most size, 0 when the socket is full), -1 on an error. After a
    // write, the next room to write is told as an event.
    ssize_t Write(const uint8_t* bytes, size_t size);
    // True when a write would take bytes now; otherwise the room is told when it comes.
    bool HasSpaceAvailable();

private:
    void ReadyOpen(uint8_t ready) override;
    uint8_t OpenInterest() const override;
    bool fWantSpace = true;  // room is told once, then again after a write or a failed ask
};

using PlatformStreamPair = std::pair<std::shared_ptr<PlatformInputStream>, std::shared_ptr<PlatformOutputStream>>;

// The two streams of a connected socket, which they take over (closed with the last of them).
PlatformStreamPair PlatformStreamsOnSocket(int fd);
// The two streams of a connection started to an IPv4 address ("192.168.1.5") and port;
// both empty when the address cannot be read, no socket is available or the connection
// was refused at once (a refusal that comes later is an error of the streams' opening).
PlatformStreamPair PlatformStreamsToHost(const std::string& ipv4, uint16_t port);

// Whether an IPv4 address ("192.168.1.5") is this computer's loopback or on a network
// one of its interfaces is directly attached to (the address within that interface's
// mask); an address that cannot be read is neither.
bool PlatformIsLocalNetworkPeer(const std::string& ipv4);

// Whether a host name resolves and this computer has a route to one of its addresses.
// Nothing is sent: a datagram socket's connect only picks the route.
bool PlatformHostHasRoute(const std::string& host);

// The listening IPv4 socket.
class PlatformTcpListener {
public:
    enum class Failure { None, NoSocket, Bind };
    // The connected socket (non-blocking, its owner closes it) and the peer's address
    // (empty when it could not be read).
    using Accept = std::function<void(int fd, const std::string& peer)>;

    PlatformTcpListener() = default;
    ~PlatformTcpListener() { Close(); }
    PlatformTcpListener(const PlatformTcpListener&) = delete;
    PlatformTcpListener& operator=(const PlatformTcpListener&) = delete;

    // Binds any address on a port the system chooses, listens, and calls accept for each
    // peer from the pump.
    Failure Open(Accept accept);
    void Close();
    bool IsOpen() const { return fFd >= 0; }
    // In host order.
    uint16_t Port() const { return fPort; }

private:
    void AcceptReady();

    int fFd = -1;
    uint16_t fPort = 0;
    PlatformFdSource* fSource = nullptr;
    Accept fAccept;
};
