// E-mail sent by SMTP through libcurl: one plain-text message (UTF-8, quoted-printable)
// to one address, always over TLS (STARTTLS, or TLS from the start on port 465) with
// the server's certificate and host name checked: a server that refuses or fails TLS
// is sent nothing. Passwords are never logged.
#pragma once

#include "platform/Files.h"
#include "platform/MemoryHandle.h"

#include <string>
#include <vector>

// A message, every text in UTF-8.
struct CPMailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string body; // lines may end with CR, LF or CR LF
};

// Where and how it is sent; port 465 speaks TLS from the start.
struct CPMailServer {
    std::string host;
    long port = 25;
    bool authentication = false;
    std::string login;
    std::string password;
};

// A plain address ("name@host"): no blanks, no angle brackets, no line ends.
bool CPIsValidMailAddress(const std::string& address);

// Why the message cannot be sent (an invalid address, a NUL in the subject), or null.
const char* CPMailMessageProblem(const CPMailMessage& message);

// The whole message as it goes after DATA: headers (the subject made safe: line ends
// become blanks, ASCII text folded at its blanks to lines of 78 characters, other text
// encoded), a blank line and the body in quoted-printable lines ended by CR LF. false
// when CPMailMessageProblem finds one.
bool CPComposeMail(const CPMailMessage& message, uint32_t date, std::string& text);

// Sends the message; false with error (never holding the password) when the message
// or the server are not valid, TLS is refused or fails (the error says so), or the
// server refuses.
bool CPSendMailMessage(const CPMailServer& server, const CPMailMessage& message, std::string& error,
                       long timeoutSeconds = 60);

// The texts in Mac Roman (length-prefixed; the body a handle of text without its
// length). Attachments are not sent by this sender: a call with any answers false
// without sending. The last value is not read.
bool CPSendMail(const unsigned char* to, const unsigned char* from, const unsigned char* subject, Handle body,
                const unsigned char* server, bool authentication, const unsigned char* login,
                const unsigned char* password, uint16_t port, const std::vector<FSSpec>* attachments, long unused);
