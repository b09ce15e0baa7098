// A small HTTP/1.0 server on 127.0.0.1 for tests of the web access: each request's
// target (path and query) goes to a handler that gives the status, extra header lines
// and the body; every target is kept for the test to read, and every request whole
// (method, header lines, the body its Content-Length announces).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string headers; // extra lines, each ending with "\r\n"
    };
    struct Request {
        std::string method;
        std::string target;
        std::string headers; // the lines after the request line, each ending with "\r\n"
        std::string body;
    };
    using Handler = std::function<Answer(const std::string& target)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return fPort; }
    // "http://127.0.0.1:<port>"
    std::string Base() const;
    std::vector<std::string> Targets();
    std::vector<Request> Requests();

private:
    void Serve();

    Handler fHandler;
    int fListen = -1;
    int fPort = 0;
    std::atomic<bool> fStop{false};
    std::mutex fMutex;
    std::vector<std::string> fTargets;
    std::vector<Request> fRequests;
    std::thread fThread;
};
