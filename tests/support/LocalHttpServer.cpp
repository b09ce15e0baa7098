#include "tests/support/LocalHttpServer.h"

#include <cstdlib>
#include <strings.h>
#include <unistd.h>

LocalHttpServer::LocalHttpServer(Handler handler)
    : fHandler(std::move(handler)), fServer([this](int client) { Session(client); }) {}

std::string LocalHttpServer::Base() const {
    return "http://127.0.0.1:" + std::to_string(Port());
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

} // namespace

void LocalHttpServer::Session(int client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = read(client, buffer, sizeof buffer);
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
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            whole.body.append(buffer, size_t(n));
        }
    }
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fTargets.push_back(target);
        fRequests.push_back(whole);
    }
    const Answer answer = fHandler(target);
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
        LocalTcpServer::SendAll(client, reply);
        return;
    }
    for (char c : reply)
        if (!LocalTcpServer::SendAll(client, std::string(1, c)) || !fServer.Wait(client, answer.byteEveryMs))
            return;
}
