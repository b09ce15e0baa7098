#include "tests/support/LocalSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <cstring>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void Send(int client, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

// One line without its CR LF; false when the client went or stayed silent too long.
bool ReadLine(int client, std::string& pending, std::string& line) {
    for (;;) {
        const size_t end = pending.find("\r\n");
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 2);
            return true;
        }
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) return false;
        char buffer[2048];
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, size_t(n));
    }
}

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

LocalSmtpServer::LocalSmtpServer(Options options) : fOptions(options) {
    fListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(fListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fListen, 16);
    socklen_t length = sizeof address;
    getsockname(fListen, reinterpret_cast<sockaddr*>(&address), &length);
    fPort = ntohs(address.sin_port);
    fThread = std::thread([this] { Serve(); });
}

LocalSmtpServer::~LocalSmtpServer() {
    fStop = true;
    fThread.join();
    close(fListen);
}

std::vector<LocalSmtpServer::Message> LocalSmtpServer::Messages() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fMessages;
}

std::vector<std::string> LocalSmtpServer::Commands() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fCommands;
}

void LocalSmtpServer::Serve() {
    while (!fStop) {
        pollfd p{fListen, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept(fListen, nullptr, nullptr);
        if (client < 0) continue;
        Session(client);
        close(client);
    }
}

void LocalSmtpServer::Session(int client) {
    Send(client, "220 localhost ESMTP test\r\n");
    std::string pending, line;
    Message message;
    while (!fStop && ReadLine(client, pending, line)) {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fCommands.push_back(line);
        }
        if (StartsWith(line, "EHLO")) {
            std::string answer = "250-localhost\r\n";
            if (fOptions.offerStartTls) answer += "250-STARTTLS\r\n";
            if (fOptions.offerAuth) answer += "250-AUTH PLAIN LOGIN\r\n";
            Send(client, answer + "250 8BITMIME\r\n");
        } else if (StartsWith(line, "STARTTLS") && fOptions.offerStartTls) {
            Send(client, "220 Ready to start TLS\r\n");
            Send(client, "this is no TLS record\r\n");
            continue;
        } else if (StartsWith(line, "HELO")) {
            Send(client, "250 localhost\r\n");
        } else if (StartsWith(line, "MAIL FROM:")) {
            message = Message();
            message.mailFrom = Between(line);
            Send(client, "250 OK\r\n");
        } else if (StartsWith(line, "RCPT TO:")) {
            if (fOptions.rcptCode == 250) message.rcptTo.push_back(Between(line));
            Send(client, std::to_string(fOptions.rcptCode) + (fOptions.rcptCode == 250 ? " OK\r\n" : " No\r\n"));
        } else if (StartsWith(line, "DATA")) {
            Send(client, "354 Go ahead\r\n");
            std::string data;
            bool ended = false;
            while (ReadLine(client, pending, line)) {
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
            Send(client, "250 Queued\r\n");
        } else if (StartsWith(line, "AUTH")) {
            Send(client, "235 Accepted\r\n");
        } else if (StartsWith(line, "QUIT")) {
            Send(client, "221 Bye\r\n");
            return;
        } else if (StartsWith(line, "RSET") || StartsWith(line, "NOOP")) {
            Send(client, "250 OK\r\n");
        } else {
            Send(client, "502 Not implemented\r\n");
        }
    }
}
