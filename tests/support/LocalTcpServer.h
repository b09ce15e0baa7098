// A listening socket on 127.0.0.1 (a free port chosen by the system) and a thread that
// hands each client, one at a time, to a session, until the server goes. The test
// servers of the web access and the mail sending are built on it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class LocalTcpServer {
public:
    // Talks with one client; the socket is closed when it returns.
    using Session = std::function<void(int client)>;

    // A client silent for readTimeoutMs makes a session's read fail (-1), so that a
    // stuck client cannot hold the server, and the test with it, for ever.
    explicit LocalTcpServer(Session session, int readTimeoutMs = 5000);
    ~LocalTcpServer();
    LocalTcpServer(const LocalTcpServer&) = delete;
    LocalTcpServer& operator=(const LocalTcpServer&) = delete;

    int Port() const { return fPort; }
    // True once the server is going: a long session should end.
    bool Stopping() const { return fStop; }

    // All of the text to the client; false when it went.
    static bool SendAll(int client, const std::string& text);
    // Lets the time pass; false as soon as the client hung up or the server is going.
    bool Wait(int client, int ms) const;

private:
    void Serve();

    Session fSession;
    int fReadTimeoutMs;
    int fListen = -1;
    int fPort = 0;
    std::atomic<bool> fStop{false};
    std::thread fThread;
};

// A port of 127.0.0.1 that never takes a connection: its one place in the queue is
// taken, so a client's connection attempt stays unanswered, as with a server that is
// down behind a firewall that drops rather than refuses.
class LocalFullListener {
public:
    LocalFullListener();
    ~LocalFullListener();
    LocalFullListener(const LocalFullListener&) = delete;
    LocalFullListener& operator=(const LocalFullListener&) = delete;

    int Port() const { return fPort; }

private:
    int fListen = -1;
    int fFiller = -1;
    int fPort = 0;
};
