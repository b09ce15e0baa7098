#include "tests/support/LocalHttpServer.h"

#include <cstdlib>
#include <strings.h>
#include <unistd.h>

LocalHttpServer::LocalHttpServer(Handler handler)
    : LocalHttpServer([handler = std::move(handler)](const Request& request) { return handler(request.target); },
                      Options()) {}

LocalHttpServer::LocalHttpServer(RequestHandler handler, Options options)
    : fHandler(std::move(handler)), fOptions(options),
      fTrust(options.tls ? std::make_unique<TestCertificateTrust>() : nullptr),
      fServer([this](int client) { Session(client); }, options.readTimeoutMs) {}

std::string LocalHttpServer::Base() const {
    return (fOptions.tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(Port());
}

std::vector<std::string> LocalHttpServer::Targets() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fTargets;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fRequests;
}

namespace {

// The value of a header line, names compared without case; empty when absent.
std::string HeaderValue(const std::string& headers, const std::string& name) {
    size_t at = 0;
    while (at < headers.size()) {
        const size_t end = headers.find("\r\n", at);
        const std::string line = headers.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t colon = line.find(':');
        if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ')
                ++v;
            return line.substr(v);
        }
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return {};
}

// The client's socket, spoken through TLS when the server does.
struct Connection {
    int fd;
    SSL* ssl = nullptr;
    ~Connection() {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    }
    ssize_t Read(char* buffer, size_t size) {
        return ssl ? ssize_t(SSL_read(ssl, buffer, int(size))) : read(fd, buffer, size);
    }
    bool Send(const std::string& text) {
        if (!ssl) return LocalTcpServer::SendAll(fd, text);
        return text.empty() || SSL_write(ssl, text.data(), int(text.size())) == int(text.size());
    }
};

} // namespace

void LocalHttpServer::Session(int client) {
    Connection c{client};
    if (fOptions.tls && !(c.ssl = TestTlsAccept(client))) return;
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = c.Read(buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, size_t(n));
    }
    // "GET <target> HTTP/1.1"
    const size_t start = request.find(' ');
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    const std::string target =
        end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
    Request whole;
    whole.method = start == std::string::npos ? std::string() : request.substr(0, start);
    whole.target = target;
    const size_t headStart = request.find("\r\n");
    const size_t headEnd = request.find("\r\n\r\n");
    if (headStart != std::string::npos && headEnd != std::string::npos) {
        whole.headers = request.substr(headStart + 2, headEnd - headStart);
        whole.body = request.substr(headEnd + 4);
        const size_t length =
            size_t(std::strtoul(HeaderValue(whole.headers, "Content-Length").c_str(), nullptr, 10));
        while (whole.body.size() < length) {
            const ssize_t n = c.Read(buffer, sizeof buffer);
            if (n <= 0) break;
            whole.body.append(buffer, size_t(n));
        }
    }
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fTargets.push_back(target);
        fRequests.push_back(whole);
    }
    const Answer answer = fHandler(whole);
    if (answer.drop) return;
    if (answer.never) {
        while (fServer.Wait(client, 1000)) {
        }
        return;
    }
    if (answer.delayMs && !fServer.Wait(client, answer.delayMs)) return;
    const std::string reply = "HTTP/1.0 " + std::to_string(answer.status) +
                              " X\r\nContent-Length: " + std::to_string(answer.body.size()) +
                              "\r\nConnection: close\r\n" + answer.headers + "\r\n" + answer.body;
    if (!answer.byteEveryMs) {
        c.Send(reply);
        return;
    }
    for (char ch : reply)
        if (!c.Send(std::string(1, ch)) || !fServer.Wait(client, answer.byteEveryMs)) return;
}
