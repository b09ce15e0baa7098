// E-mail sent by SMTP through libcurl: one plain-text message (UTF-8, quoted-printable)
// to one address, with files attached (MIME, base64), always over TLS (STARTTLS, or
// TLS from the start on port 465) with the server's certificate and host name
// checked: a server that refuses or fails TLS is sent nothing. Passwords are never
// logged. With no server set, the message goes to the local sendmail program.
#pragma once

#include "platform/Files.h"
#include "platform/MemoryHandle.h"

#include <optional>
#include <string>
#include <vector>

// A file sent with a message: its name (UTF-8, without folder) and its bytes.
struct CPMailAttachment {
    std::string name;
    std::string data;
};

// A message, every text in UTF-8.
struct CPMailMessage {
    std::string from;
    std::string to; // the first recipient
    std::string subject;
    std::string body; // lines may end with CR, LF or CR LF
    std::vector<CPMailAttachment> attachments = {};
    // Further recipients: more addresses in To, copies named in Cc, and blind copies
    // that only the envelope names.
    std::vector<std::string> moreTo = {}, cc = {}, bcc = {};

    void SetFrom(std::string address) { from = std::move(address); }
    void SetSubject(std::string text) { subject = std::move(text); }
    void SetBody(std::string text) { body = std::move(text); }
    // The first address given becomes to, later ones go to moreTo.
    void AddTo(std::string address);
    void AddCC(std::string address) { cc.push_back(std::move(address)); }
    void AddBCC(std::string address) { bcc.push_back(std::move(address)); }
    // Every address the message goes to: To, then Cc, then the blind copies.
    std::vector<std::string> Recipients() const;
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

// Why the message cannot be sent (an invalid address, a line end or a NUL in the
// subject), or null. Every recipient is checked.
const char* CPMailMessageProblem(const CPMailMessage& message);

// The whole message as it goes after DATA: headers (the subject: ASCII text folded at
// its blanks to lines of 78 characters, other text encoded), a blank line and the body
// in quoted-printable lines ended by CR LF; with attachments, a multipart message of
// the body and each file in base64. false when CPMailMessageProblem finds one.
bool CPComposeMail(const CPMailMessage& message, uint32_t date, std::string& text);

// Sends the message; false with error (never holding the password) when the message
// or the server are not valid, TLS is refused or fails (the error says so), or the
// server refuses.
bool CPSendMailMessage(const CPMailServer& server, const CPMailMessage& message, std::string& error,
                       long timeoutSeconds = 60);

// The local mail program given the message on its standard input; "/usr/sbin/sendmail"
// unless tests set another (nullopt goes back to it).
void CPSetSendmailProgram(std::optional<std::string> path);
// Hands the message to the local mail program (argument vector: -i, -f sender, --,
// the recipients); false when it is missing or refuses, with error.
bool CPSendMailLocally(const CPMailMessage& message, std::string& error);

// Sends messages through one server, or through the local mail program when the
// server's host is empty, and says how each one went: SendSucceeded or SendFailed is
// called before SendMail answers. The password is wiped when the sender goes.
class CPMailSender {
public:
    explicit CPMailSender(CPMailServer server = {}, long timeoutSeconds = 60);
    virtual ~CPMailSender();
    CPMailSender(const CPMailSender&) = delete;
    CPMailSender& operator=(const CPMailSender&) = delete;

    // Sends at once; false when the message did not go (GetError says why).
    bool SendMail(const CPMailMessage& message);
    // Why the last message did not go; empty after one that went.
    const std::string& GetError() const { return fError; }

protected:
    virtual void SendSucceeded(const CPMailMessage&) {}
    virtual void SendFailed(const CPMailMessage&, const std::string& /*error*/) {}

private:
    CPMailServer fServer;
    long fTimeout;
    std::string fError;
};

// The texts in Mac Roman (length-prefixed; the body a handle of text without its
// length). With no server (null or empty), the local mail program takes the message;
// otherwise SMTP. Attached files that do not exist are left out. The last value is
// not read.
bool CPSendMail(const unsigned char* to, const unsigned char* from, const unsigned char* subject, Handle body,
                const unsigned char* server, bool authentication, const unsigned char* login,
                const unsigned char* password, uint16_t port, const std::vector<FSSpec>* attachments, long unused);

// The outgoing server of the system's mail account: there is none to read here, so
// false with the outputs untouched.
bool CPGetDefaultSMTPServer(unsigned char* host, uint16_t* port, bool* authentication, unsigned char* login,
                            unsigned char* password);
