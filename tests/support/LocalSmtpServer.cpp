#include "tests/support/LocalSmtpServer.h"

#include <cstring>
#include <poll.h>
#include <strings.h>
#include <unistd.h>

namespace {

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

LocalSmtpServer::LocalSmtpServer(Options options)
    : fOptions(options), fServer([this](int client) { Session(client); }) {}

std::vector<LocalSmtpServer::Message> LocalSmtpServer::Messages() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fMessages;
}

std::vector<std::string> LocalSmtpServer::Commands() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fCommands;
}

void LocalSmtpServer::Session(int client) {
    LocalTcpServer::SendAll(client, "220 localhost ESMTP test\r\n");
    std::string pending, line;
    Message message;
    while (!fServer.Stopping() && ReadLine(client, pending, line)) {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fCommands.push_back(line);
        }
        if (StartsWith(line, "EHLO")) {
            std::string answer = "250-localhost\r\n";
            if (fOptions.offerStartTls) answer += "250-STARTTLS\r\n";
            if (fOptions.offerAuth) answer += "250-AUTH PLAIN LOGIN\r\n";
            LocalTcpServer::SendAll(client, answer + "250 8BITMIME\r\n");
        } else if (StartsWith(line, "STARTTLS") && fOptions.offerStartTls) {
            LocalTcpServer::SendAll(client, "220 Ready to start TLS\r\n");
            LocalTcpServer::SendAll(client, "this is no TLS record\r\n");
            continue;
        } else if (StartsWith(line, "HELO")) {
            LocalTcpServer::SendAll(client, "250 localhost\r\n");
        } else if (StartsWith(line, "MAIL FROM:")) {
            message = Message();
            message.mailFrom = Between(line);
            LocalTcpServer::SendAll(client, "250 OK\r\n");
        } else if (StartsWith(line, "RCPT TO:")) {
            if (fOptions.rcptCode == 250) message.rcptTo.push_back(Between(line));
            LocalTcpServer::SendAll(client, std::to_string(fOptions.rcptCode) +
                                                (fOptions.rcptCode == 250 ? " OK\r\n" : " No\r\n"));
        } else if (StartsWith(line, "DATA")) {
            LocalTcpServer::SendAll(client, "354 Go ahead\r\n");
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
            LocalTcpServer::SendAll(client, "250 Queued\r\n");
        } else if (StartsWith(line, "AUTH")) {
            LocalTcpServer::SendAll(client, "235 Accepted\r\n");
        } else if (StartsWith(line, "QUIT")) {
            LocalTcpServer::SendAll(client, "221 Bye\r\n");
            return;
        } else if (StartsWith(line, "RSET") || StartsWith(line, "NOOP")) {
            LocalTcpServer::SendAll(client, "250 OK\r\n");
        } else {
            LocalTcpServer::SendAll(client, "502 Not implemented\r\n");
        }
    }
}
