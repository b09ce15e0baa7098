#include "tests/support/LocalTcpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

LocalTcpServer::LocalTcpServer(Session session, int readTimeoutMs)
    : fSession(std::move(session)), fReadTimeoutMs(readTimeoutMs) {
    fListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fListen < 0 || bind(fListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fListen, 16) != 0 ||
        getsockname(fListen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fListen >= 0) close(fListen);
        throw std::runtime_error("no local test server could listen");
    }
    fPort = ntohs(address.sin_port);
    fThread = std::thread([this] { Serve(); });
}

LocalTcpServer::~LocalTcpServer() {
    fStop = true;
    fThread.join();
    close(fListen);
}

bool LocalTcpServer::SendAll(int client, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

bool LocalTcpServer::Wait(int client, int ms) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (fStop) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) return true;
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, int(std::min<long long>(left, 50))) > 0) {
            // Anything more from the client is dropped; an end or an error means it went.
            char buffer[512];
            if (recv(client, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return false;
        }
    }
}

void LocalTcpServer::Serve() {
    while (!fStop) {
        pollfd p{fListen, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept(fListen, nullptr, nullptr);
        if (client < 0) continue;
        timeval timeout{fReadTimeoutMs / 1000, (fReadTimeoutMs % 1000) * 1000};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        fSession(client);
        close(client);
    }
}

LocalFullListener::LocalFullListener() {
    fListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A queue of one, filled by a connection of our own that is never accepted.
    if (fListen < 0 || bind(fListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fListen, 0) != 0 ||
        getsockname(fListen, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        (fFiller = socket(AF_INET, SOCK_STREAM, 0)) < 0 ||
        connect(fFiller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fFiller >= 0) close(fFiller);
        if (fListen >= 0) close(fListen);
        throw std::runtime_error("no full local listener could be made");
    }
    fPort = ntohs(address.sin_port);
}

LocalFullListener::~LocalFullListener() {
    close(fFiller);
    close(fListen);
}
