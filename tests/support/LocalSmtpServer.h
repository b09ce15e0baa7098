// A small SMTP receiver on 127.0.0.1 for tests of the mail sending: it speaks the
// dialogue in the clear or, after STARTTLS, over real TLS with a certificate of its own
// for 127.0.0.1 (CertificateFile(); while a server speaking TLS lives, the program's
// transfers trust that certificate in place of the system's authorities); it records
// each message's envelope and its data (dot-stuffing undone) and every command line,
// and can be told to offer a login, refuse STARTTLS or a recipient, botch the TLS,
// trickle its greeting or keep silent.
#pragma once

#include "tests/support/LocalTcpServer.h"
#include "tests/support/TestCertificate.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LocalSmtpServer {
public:
    enum class StartTls {
        None,    // not announced
        Real,    // announced and spoken
        Refused, // announced, then answered 454
        Broken,  // announced and agreed, then answered with plain text, as a server with
                 // no certificate the client could trust would leave it
    };
    struct Options {
        bool offerAuth = false; // announce AUTH PLAIN LOGIN in the EHLO answer
        StartTls startTls = StartTls::Real;
        int rcptCode = 250; // answer to RCPT TO
        int byteEveryMs = 0; // its greeting trickles, a byte at a time
        bool silent = false; // takes the connection and never says a word
    };
    struct Message {
        std::string mailFrom; // the address between the angle brackets
        std::vector<std::string> rcptTo;
        std::string data; // without the final ".", lines ended by CR LF
        bool overTls = false;
    };

    LocalSmtpServer() : LocalSmtpServer(Options()) {}
    explicit LocalSmtpServer(Options options);
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    int Port() const { return fTcp->Port(); }
    std::vector<Message> Messages();
    // Every command line received, in order, data lines aside.
    std::vector<std::string> Commands();
    // The PEM file of the server's self-signed certificate.
    static const std::string& CertificateFile();

private:
    void Session(int client);

    Options fOptions;
    std::mutex fMutex;
    std::vector<Message> fMessages;
    std::vector<std::string> fCommands;
    std::unique_ptr<TestCertificateTrust> fTrust;
    std::unique_ptr<LocalTcpServer> fServer; // its thread stops before the rest goes
    LocalTcpServer* fTcp = nullptr;          // the same, for its sessions while it goes
};
