// A small SMTP receiver on 127.0.0.1 for tests of the mail sending: it speaks the
// plain dialogue (no real TLS), records each message's envelope and its data (dot-stuffing
// undone) and every command line, and can be told to offer a login or refuse a
// recipient.
#pragma once

#include "tests/support/LocalTcpServer.h"

#include <mutex>
#include <string>
#include <vector>

class LocalSmtpServer {
public:
    struct Options {
        bool offerAuth = false; // announce AUTH PLAIN LOGIN in the EHLO answer
        // Announce STARTTLS, agree to it, then answer the handshake with plain text, as
        // a server with no certificate the client could trust would leave it.
        bool offerStartTls = false;
        int rcptCode = 250; // answer to RCPT TO
    };
    struct Message {
        std::string mailFrom; // the address between the angle brackets
        std::vector<std::string> rcptTo;
        std::string data; // without the final ".", lines ended by CR LF
    };

    LocalSmtpServer() : LocalSmtpServer(Options()) {}
    explicit LocalSmtpServer(Options options);
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    int Port() const { return fServer.Port(); }
    std::vector<Message> Messages();
    // Every command line received, in order, data lines aside.
    std::vector<std::string> Commands();

private:
    void Session(int client);

    Options fOptions;
    std::mutex fMutex;
    std::vector<Message> fMessages;
    std::vector<std::string> fCommands;
    LocalTcpServer fServer; // last: its thread stops before the rest goes
};
