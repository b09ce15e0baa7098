#include "tests/support/LocalSmtpServer.h"

#include "tests/support/TestCertificate.h"

#include <openssl/ssl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <unistd.h>

namespace {

// The client's socket, spoken through TLS once STARTTLS has been agreed.
struct Connection {
    explicit Connection(int client) : fd(client) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd;
    SSL* ssl = nullptr;
    std::string pending;

    ~Connection() {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    }
    bool Send(const std::string& text) {
        if (!ssl) return LocalTcpServer::SendAll(fd, text);
        return text.empty() || SSL_write(ssl, text.data(), int(text.size())) == int(text.size());
    }
    // One line without its CR LF; false when the client went or stayed silent too long.
    bool ReadLine(std::string& line) {
        for (;;) {
            const size_t end = pending.find("\r\n");
            if (end != std::string::npos) {
                line = pending.substr(0, end);
                pending.erase(0, end + 2);
                return true;
            }
            if (!ssl || SSL_pending(ssl) == 0) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 5000) <= 0) return false;
            }
            char buffer[2048];
            const ssize_t n = ssl ? SSL_read(ssl, buffer, sizeof buffer) : read(fd, buffer, sizeof buffer);
            if (n <= 0) return false;
            pending.append(buffer, size_t(n));
        }
    }
};

bool StartsWith(const std::string& line, const char* command) {
    return strncasecmp(line.c_str(), command, strlen(command)) == 0;
}

std::string Between(const std::string& line) {
    const size_t open = line.find('<'), close = line.rfind('>');
    return open == std::string::npos || close == std::string::npos || close < open
               ? std::string()
               : line.substr(open + 1, close - open - 1);
}

} // namespace

const std::string& LocalSmtpServer::CertificateFile() {
    return TestCertificateFile();
}

LocalSmtpServer::LocalSmtpServer(Options options) : fOptions(options) {
    if (fOptions.startTls == StartTls::Real) fTrust = std::make_unique<TestCertificateTrust>();
    fServer = std::make_unique<LocalTcpServer>([this](int client) { Session(client); });
    fTcp = fServer.get();
}

LocalSmtpServer::~LocalSmtpServer() {
    fServer.reset();
    fTrust.reset();
}

std::vector<LocalSmtpServer::Message> LocalSmtpServer::Messages() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fMessages;
}

std::vector<std::string> LocalSmtpServer::Commands() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fCommands;
}

void LocalSmtpServer::Session(int client) {
    Connection c(client);
    if (fOptions.silent) {
        while (fTcp->Wait(client, 1000)) {
        }
        return;
    }
    const std::string greeting = "220 localhost ESMTP test\r\n";
    if (fOptions.byteEveryMs) {
        for (char ch : greeting)
            if (!c.Send(std::string(1, ch)) || !fTcp->Wait(client, fOptions.byteEveryMs)) return;
    } else {
        c.Send(greeting);
    }
    std::string line;
    Message message;
    while (!fTcp->Stopping() && c.ReadLine(line)) {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fCommands.push_back(line);
        }
        if (StartsWith(line, "EHLO")) {
            std::string answer = "250-localhost\r\n";
            if (fOptions.startTls != StartTls::None && !c.ssl) answer += "250-STARTTLS\r\n";
            if (fOptions.offerAuth) answer += "250-AUTH PLAIN LOGIN\r\n";
            c.Send(answer + "250 8BITMIME\r\n");
        } else if (StartsWith(line, "STARTTLS") && fOptions.startTls != StartTls::None && !c.ssl) {
            if (fOptions.startTls == StartTls::Refused) {
                c.Send("454 TLS not available\r\n");
                continue;
            }
            c.Send("220 Ready to start TLS\r\n");
            if (fOptions.startTls == StartTls::Broken) {
                c.Send("this is no TLS record\r\n");
                continue;
            }
            c.pending.clear();
            c.ssl = TestTlsAccept(client);
            if (!c.ssl) return;
        } else if (StartsWith(line, "HELO")) {
            c.Send("250 localhost\r\n");
        } else if (StartsWith(line, "MAIL FROM:")) {
            message = Message();
            message.mailFrom = Between(line);
            message.overTls = c.ssl != nullptr;
            c.Send("250 OK\r\n");
        } else if (StartsWith(line, "RCPT TO:")) {
            if (fOptions.rcptCode == 250) message.rcptTo.push_back(Between(line));
            c.Send(std::to_string(fOptions.rcptCode) + (fOptions.rcptCode == 250 ? " OK\r\n" : " No\r\n"));
        } else if (StartsWith(line, "DATA")) {
            c.Send("354 Go ahead\r\n");
            std::string data;
            bool ended = false;
            while (c.ReadLine(line)) {
                if (line == ".") {
                    ended = true;
                    break;
                }
                if (!line.empty() && line[0] == '.') line.erase(0, 1);
                data += line + "\r\n";
            }
            if (!ended) return;
            message.data = data;
            {
                std::lock_guard<std::mutex> lock(fMutex);
                fMessages.push_back(message);
            }
            c.Send("250 Queued\r\n");
        } else if (StartsWith(line, "AUTH")) {
            c.Send("235 Accepted\r\n");
        } else if (StartsWith(line, "QUIT")) {
            c.Send("221 Bye\r\n");
            return;
        } else if (StartsWith(line, "RSET") || StartsWith(line, "NOOP")) {
            c.Send("250 OK\r\n");
        } else {
            c.Send("502 Not implemented\r\n");
        }
    }
}
