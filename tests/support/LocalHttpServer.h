// A small HTTP/1.0 server on 127.0.0.1 for tests of the web access, in the clear or
// over TLS with the test certificate (which the program trusts while such a server
// lives): each request's target (path and query), or the whole request, goes to a
// handler that gives the status, extra header lines and the body, and how the answer
// goes (at once, late, a byte at a time, never, or the connection dropped); every
// target is kept for the test to read, and every request whole (method, header lines,
// the body its Content-Length announces).
#pragma once

#include "tests/support/LocalTcpServer.h"
#include "tests/support/TestCertificate.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string headers; // extra lines, each ending with "\r\n"
        // How it goes: after a wait, then every byte apart (a trickle); never holds
        // the connection open without a word until the client or the server goes.
        int delayMs = 0;
        int byteEveryMs = 0;
        bool never = false;
        bool drop = false; // the connection closed without a word of answer
    };
    struct Request {
        std::string method;
        std::string target;
        std::string headers; // the lines after the request line, each ending with "\r\n"
        std::string body;
    };
    using Handler = std::function<Answer(const std::string& target)>;
    using RequestHandler = std::function<Answer(const Request& request)>;
    struct Options {
        bool tls = false;
        int readTimeoutMs = 5000;
    };

    explicit LocalHttpServer(Handler handler);
    LocalHttpServer(RequestHandler handler, Options options);
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return fServer.Port(); }
    // "http://127.0.0.1:<port>" ("https://" over TLS)
    std::string Base() const;
    std::vector<std::string> Targets();
    std::vector<Request> Requests();

private:
    void Session(int client);

    RequestHandler fHandler;
    Options fOptions;
    std::unique_ptr<TestCertificateTrust> fTrust;
    std::mutex fMutex;
    std::vector<std::string> fTargets;
    std::vector<Request> fRequests;
    LocalTcpServer fServer; // last: its thread stops before the rest goes
};
