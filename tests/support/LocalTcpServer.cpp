#include "tests/support/LocalTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

LocalTcpServer::LocalTcpServer(Session session) : fSession(std::move(session)) {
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

void LocalTcpServer::Serve() {
    while (!fStop) {
        pollfd p{fListen, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept(fListen, nullptr, nullptr);
        if (client < 0) continue;
        fSession(client);
        close(client);
    }
}
