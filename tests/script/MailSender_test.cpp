// E-mail by SMTP against a receiver started on 127.0.0.1: the envelope, the headers and
// the body as they arrive, addresses and servers that could change the dialogue, and
// a login that may only travel over TLS.
#include "script/mail/CPMailSender.h"
#include "platform/System.h"
#include "script/CPWebAccess.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LocalSmtpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The message's headers and its body with quoted-printable undone.
struct Received {
    std::string headers;
    std::string body;
};

Received DecodeSent(const std::string& data) {
    Received r;
    const size_t split = data.find("\r\n\r\n");
    r.headers = data.substr(0, split + 2);
    const std::string qp = data.substr(split + 4);
    for (size_t i = 0; i < qp.size(); ++i) {
        if (qp[i] == '=' && qp.compare(i + 1, 2, "\r\n") == 0) {
            i += 2; // a soft line break
        } else if (qp[i] == '=' && i + 2 < qp.size()) {
            r.body += char(std::stoi(qp.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            r.body += qp[i];
        }
    }
    return r;
}

CPMailServer Local(const LocalSmtpServer& server) {
    CPMailServer where;
    where.host = "127.0.0.1";
    where.port = server.Port();
    return where;
}

TEST(MailSender, AMessageArrivesWithItsEnvelopeHeadersAndBody) {
    LocalSmtpServer server;
    CPMailMessage message;
    message.from = "moi@example.org";
    message.to = "toi@example.org";
    message.subject = "Société Dupont";
    // Mac line ends, a line that starts with a dot, a long line and trailing blanks.
    message.body = "Soldes au 13/12/2026\r\r.Courant:\rSolde réel : 120 \r" + std::string(200, 'x') + "\r= fin";
    std::string error;
    ASSERT_TRUE(CPSendMailMessage(Local(server), message, error)) << error;

    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].mailFrom, "moi@example.org");
    EXPECT_EQ(messages[0].rcptTo, std::vector<std::string>{"toi@example.org"});
    const Received r = DecodeSent(messages[0].data);
    EXPECT_NE(r.headers.find("From: <moi@example.org>\r\n"), std::string::npos);
    EXPECT_NE(r.headers.find("To: <toi@example.org>\r\n"), std::string::npos);
    // "Société Dupont" in UTF-8, as one encoded word.
    EXPECT_NE(r.headers.find("Subject: =?UTF-8?B?U29jacOpdMOpIER1cG9udA==?=\r\n"), std::string::npos);
    EXPECT_NE(r.headers.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
    EXPECT_EQ(r.body, "Soldes au 13/12/2026\r\n\r\n.Courant:\r\nSolde réel : 120 \r\n" + std::string(200, 'x') +
                          "\r\n= fin\r\n");
    // Every line of the data fits the limit of a mail line.
    for (size_t at = 0, end; (end = messages[0].data.find("\r\n", at)) != std::string::npos; at = end + 2)
        EXPECT_LE(end - at, 76u);
}

// A sender that notes how each message went.
struct NotingSender : CPMailSender {
    using CPMailSender::CPMailSender;
    std::vector<std::string> notes;
    void SendSucceeded(const CPMailMessage& m) override { notes.push_back("sent " + m.subject); }
    void SendFailed(const CPMailMessage& m, const std::string& error) override {
        notes.push_back("failed " + m.subject + ": " + error);
    }
};

// Several recipients: all in the envelope, To and Cc named in the headers, a blind copy
// nowhere in the message; one bad address and nobody gets anything.
TEST(MailSender, EveryRecipientIsInTheEnvelopeAndBlindCopiesStayOutOfTheHeaders) {
    LocalSmtpServer server;
    NotingSender sender(Local(server));
    CPMailMessage message;
    message.SetFrom("moi@example.org");
    message.SetSubject("Soldes");
    message.SetBody("Texte");
    message.AddTo("toi@example.org");
    message.AddTo("lui@example.org");
    message.AddCC("elle@example.org");
    message.AddBCC("cache@example.org");
    ASSERT_TRUE(sender.SendMail(message)) << sender.GetError();
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rcptTo, (std::vector<std::string>{"toi@example.org", "lui@example.org", "elle@example.org",
                                                            "cache@example.org"}));
    const Received r = DecodeSent(messages[0].data);
    EXPECT_NE(r.headers.find("To: <toi@example.org>,\r\n <lui@example.org>\r\n"), std::string::npos) << r.headers;
    EXPECT_NE(r.headers.find("Cc: <elle@example.org>\r\n"), std::string::npos) << r.headers;
    EXPECT_EQ(messages[0].data.find("cache@"), std::string::npos);
    EXPECT_EQ(messages[0].data.find("Bcc"), std::string::npos);
    EXPECT_EQ(r.body, "Texte\r\n");

    message.SetSubject("Refus");
    message.AddCC("pas une adresse");
    EXPECT_FALSE(sender.SendMail(message));
    EXPECT_EQ(sender.GetError(), "invalid mail address");
    EXPECT_EQ(server.Messages().size(), 1u);
    EXPECT_EQ(sender.notes, (std::vector<std::string>{"sent Soldes", "failed Refus: invalid mail address"}));

    // Without a server the local mail program gets every recipient after "--".
    TempFolder dir;
    dir.Write("sendmail", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\ncat >/dev/null\n");
    chmod(dir.Path("sendmail").c_str(), 0755);
    CPSetSendmailProgram(dir.Path("sendmail"));
    CPMailMessage local{"moi@example.org", "toi@example.org", "S", "T"};
    local.AddCC("elle@example.org");
    local.AddBCC("cache@example.org");
    NotingSender here;
    EXPECT_TRUE(here.SendMail(local)) << here.GetError();
    CPSetSendmailProgram(std::nullopt);
    EXPECT_EQ(dir.Read("sendmail.args"), "-i\n-f\nmoi@example.org\n--\ntoi@example.org\nelle@example.org\ncache@example.org\n");
}

TEST(MailSender, AddressesAndServersThatWouldChangeTheDialogueAreRefused) {
    LocalSmtpServer server;
    struct Case {
        const char* what;
        std::string from, to, host;
    };
    const std::vector<Case> cases = {
        {"a second recipient in the address", "moi@example.org", "toi@example.org>\r\nRCPT TO:<autre@example.org",
         "127.0.0.1"},
        {"a blank in the sender", "moi @example.org", "toi@example.org", "127.0.0.1"},
        {"no host part", "moi@", "toi@example.org", "127.0.0.1"},
        {"an empty recipient", "moi@example.org", "", "127.0.0.1"},
        {"a path after the server", "moi@example.org", "toi@example.org", "127.0.0.1/x"},
        {"a user in the server", "moi@example.org", "toi@example.org", "u:p@127.0.0.1"},
        {"no server", "moi@example.org", "toi@example.org", ""},
    };
    for (const Case& c : cases) {
        CPMailMessage message{c.from, c.to, "Sujet", "Texte"};
        CPMailServer where = Local(server);
        where.host = c.host;
        std::string error;
        EXPECT_FALSE(CPSendMailMessage(where, message, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_TRUE(server.Commands().empty());
}

TEST(MailSender, ASubjectWithALineEndIsRefused) {
    LocalSmtpServer server;
    for (const char* subject : {"Sujet\r\nBcc: autre@example.org", "Sujet\nBcc: autre@example.org", "Sujet\r"}) {
        SCOPED_TRACE(subject);
        CPMailMessage message{"moi@example.org", "toi@example.org", subject, "Texte"};
        std::string error;
        EXPECT_FALSE(CPSendMailMessage(Local(server), message, error));
        EXPECT_NE(error.find("line end"), std::string::npos) << error;
        std::string text;
        EXPECT_FALSE(CPComposeMail(message, 0, text));
    }
    EXPECT_TRUE(server.Commands().empty());
}

TEST(MailSender, ALoginIsNeverSentWithoutTLS) {
    LocalSmtpServer::Options options;
    options.offerAuth = true;
    options.startTls = LocalSmtpServer::StartTls::None;
    LocalSmtpServer server(options);
    CPMailServer where = Local(server);
    where.authentication = true;
    where.login = "moi";
    where.password = "secret-de-test";
    std::string error;
    EXPECT_FALSE(CPSendMailMessage(where, {"moi@example.org", "toi@example.org", "Sujet", "Texte"}, error));
    EXPECT_EQ(error.find("secret-de-test"), std::string::npos);
    for (const std::string& line : server.Commands()) {
        EXPECT_NE(line.rfind("AUTH", 0), 0u) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
    EXPECT_TRUE(server.Messages().empty());
}

// Balances are private: the message goes over TLS whose certificate is trusted, or not
// at all, and the error (logged for the user) names what failed.
TEST(MailSender, TheMessageGoesOverTLSOrNotAtAll) {
    using Tls = LocalSmtpServer::StartTls;
    struct Case {
        const char* what;
        Tls tls;
        bool trusted;
        std::string error; // the start of it, empty when sent
    } cases[] = {
        {"STARTTLS not offered", Tls::None, true, "the server refused STARTTLS: nothing was sent"},
        {"STARTTLS refused", Tls::Refused, true, "the server refused STARTTLS: nothing was sent"},
        {"no TLS after STARTTLS", Tls::Broken, true, "STARTTLS failed, nothing was sent: "},
        {"a certificate nobody vouches for", Tls::Real, false, "STARTTLS failed, nothing was sent: "},
        {"a trusted certificate", Tls::Real, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalSmtpServer::Options options;
        options.startTls = c.tls;
        LocalSmtpServer server(options);
        if (!c.trusted) CPSetTrustedCertificates("");
        std::string error;
        EXPECT_EQ(CPSendMailMessage(Local(server),
                                    {"moi@example.org", "toi@example.org", "Soldes", "Courant: 12"}, error,
                                    5),
                  c.error.empty());
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
        const auto messages = server.Messages();
        ASSERT_EQ(messages.size(), c.error.empty() ? 1u : 0u);
        if (!messages.empty()) {
            EXPECT_TRUE(messages[0].overTls);
        }
        // Nothing of the envelope went in the clear.
        for (const std::string& line : server.Commands())
            EXPECT_TRUE(line.rfind("EHLO", 0) == 0 || line == "STARTTLS" || line == "QUIT" || c.error.empty())
                << line;
    }
}

// A server that trickles or never speaks ends the sending after the network
// timeouts (shortened here), not after the whole time limit.
TEST(MailSender, ASlowOrSilentServerEndsTheSendingSoon) {
    CPSetNetworkTimeouts({1, 1});
    struct Case {
        const char* what;
        LocalSmtpServer::Options options;
    } cases[] = {
        {"never speaks", {false, LocalSmtpServer::StartTls::Real, 250, 0, true}},
        {"trickles a byte every 1.5 s", {false, LocalSmtpServer::StartTls::Real, 250, 1500, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalSmtpServer server(c.options);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(
            CPSendMailMessage(Local(server), {"moi@example.org", "toi@example.org", "S", "T"}, error, 60));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(error.rfind("Operation too slow", 0) == 0 || error.rfind("Operation timed out", 0) == 0)
            << error;
        EXPECT_TRUE(server.Messages().empty());
    }
    CPSetNetworkTimeouts({});
}

// "Subject: " and the text on lines of at most 78 characters that unfold into the text;
// ASCII folded at its blanks, anything else in encoded words.
TEST(MailSender, SubjectsAreFoldedAndANulIsRefused) {
    auto base64 = [](const std::string& text) {
        static const std::string alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        uint32_t bits = 0;
        int count = 0;
        for (char ch : text) {
            if (ch == '=') break;
            bits = bits << 6 | uint32_t(alphabet.find(ch));
            if ((count += 6) >= 8) out += char((bits >> (count -= 8)) & 0xFF);
        }
        return out;
    };
    struct Case {
        const char* what;
        std::string subject;
        bool encoded;
    } cases[] = {
        {"short", "Soldes", false},
        {"long, with blanks, some doubled",
         [] {
             std::string words = "Soldes de la famille Dupont-Durand au 13/12/2026 :";
             for (int i = 0; i < 40; ++i)
                 words += (i % 7 ? " mot" : "  mot") + std::to_string(i);
             return words;
         }(),
         false},
        {"a word longer than a line", std::string(120, 'a') + " fin", true},
        {"accented, long",
         [] {
             std::string text;
             for (int i = 0; i < 30; ++i)
                 text += "Société ";
             return text;
         }(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        ASSERT_TRUE(CPComposeMail({"moi@example.org", "toi@example.org", c.subject, "T"}, 0, text));
        const size_t start = text.find("Subject: ");
        const size_t end = text.find("\r\nMIME-Version:");
        ASSERT_NE(start, std::string::npos);
        const std::string header = text.substr(start, end - start);
        std::vector<std::string> lines;
        for (size_t at = 0;;) {
            const size_t next = header.find("\r\n", at);
            lines.push_back(header.substr(at, next == std::string::npos ? next : next - at));
            if (next == std::string::npos) break;
            at = next + 2;
        }
        std::string unfolded;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), 78u) << lines[i];
            if (i > 0) {
                EXPECT_EQ(lines[i][0], ' ') << "a continuation starts with a blank";
            }
            unfolded += lines[i];
        }
        ASSERT_EQ(unfolded.rfind("Subject: ", 0), 0u);
        std::string value = unfolded.substr(9);
        if (c.encoded) {
            std::string decoded;
            for (size_t at = 0; (at = value.find("=?UTF-8?B?", at)) != std::string::npos;) {
                const size_t close = value.find("?=", at + 10);
                decoded += base64(value.substr(at + 10, close - at - 10));
                at = close + 2;
            }
            value = decoded;
        }
        EXPECT_EQ(value, c.subject);
        EXPECT_EQ(lines.size() > 1, c.subject.size() > 60);
    }

    // A NUL would hide the rest of the subject from some readers: nothing is sent.
    LocalSmtpServer server;
    std::string error;
    EXPECT_FALSE(CPSendMailMessage(
        Local(server), {"moi@example.org", "toi@example.org", std::string("Soldes\0x", 8), "T"}, error));
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;
    EXPECT_TRUE(server.Commands().empty());
    std::string text;
    EXPECT_FALSE(CPComposeMail({"moi@example.org", "toi@example.org", std::string("S\0", 2), "T"}, 0, text));
}

TEST(MailSender, ARefusedRecipientSendsNothing) {
    LocalSmtpServer::Options options;
    options.rcptCode = 550;
    LocalSmtpServer refusing(options);
    std::string error;
    EXPECT_FALSE(CPSendMailMessage(Local(refusing), {"moi@example.org", "toi@example.org", "S", "T"}, error));
    EXPECT_TRUE(refusing.Messages().empty());

    // The Mac Roman form goes, its texts in UTF-8.
    LocalSmtpServer server;
    std::string logged;
    PlatformSetLogSink([&](std::string_view line) { logged += std::string(line) + "\n"; });
    Handle body = PlatformNewHandle(5);
    std::memcpy(*body, "R\x8E" "el\r", 5);
    ASSERT_TRUE(CPSendMail(Pascal("toi@example.org"), Pascal("moi@example.org"), Pascal("S"), body,
                           Pascal("127.0.0.1"), false, nullptr, nullptr, uint16_t(server.Port()), nullptr, 0))
        << logged;
    PlatformDisposeHandle(body);
    PlatformSetLogSink(nullptr);
    EXPECT_EQ(DecodeSent(server.Messages().at(0).data).body, "Réel\r\n");
}

// The parts of a multipart message: each part's headers and its content.
std::vector<std::pair<std::string, std::string>> Parts(const std::string& data, const std::string& boundary) {
    std::vector<std::pair<std::string, std::string>> parts;
    const std::string marker = "--" + boundary;
    size_t at = data.find(marker + "\r\n");
    while (at != std::string::npos) {
        const size_t start = at + marker.size() + 2;
        const size_t next = data.find("\r\n" + marker, start);
        if (next == std::string::npos) break;
        const std::string part = data.substr(start, next - start);
        const size_t split = part.find("\r\n\r\n");
        parts.emplace_back(part.substr(0, split + 2), part.substr(split + 4));
        at = data.compare(next + 2 + marker.size(), 2, "--") == 0 ? std::string::npos : next + 2;
    }
    return parts;
}

std::string Unbase64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        if (ch == '=') break;
        if (ch == '\r' || ch == '\n') continue;
        bits = bits << 6 | uint32_t(alphabet.find(ch));
        if ((count += 6) >= 8) out += char((bits >> (count -= 8)) & 0xFF);
    }
    return out;
}

TEST(MailSender, AttachedFilesArriveAsPartsAndMissingOnesAreLeftOut) {
    TempFolder dir;
    std::string pdf = "%PDF-1.4\n";
    for (int i = 0; i < 300; ++i) pdf += char(i & 0xFF);
    dir.Write("Facture 12.pdf", pdf);
    dir.Write("Relev\xC3\xA9.txt", "solde");
    const std::vector<FSSpec> attachments = {dir.Spec("Facture 12.pdf"), dir.Spec("absent.pdf"),
                                             dir.Spec("Relev\xC3\xA9.txt")};
    LocalSmtpServer server;
    Handle body = PlatformNewHandle(6);
    std::memcpy(*body, "Ci-joint", 6);
    ASSERT_TRUE(CPSendMail(Pascal("toi@example.org"), Pascal("moi@example.org"), Pascal("Facture"), body,
                           Pascal("127.0.0.1"), false, nullptr, nullptr, uint16_t(server.Port()), &attachments, 0));
    PlatformDisposeHandle(body);
    const std::string data = server.Messages().at(0).data;
    const size_t split = data.find("\r\n\r\n");
    const std::string headers = data.substr(0, split + 2);
    EXPECT_NE(headers.find("Subject: Facture\r\n"), std::string::npos);
    EXPECT_NE(headers.find("MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"=_KambrioPart_0\"\r\n"),
              std::string::npos);
    const auto parts = Parts(data.substr(split + 4), "=_KambrioPart_0");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].first,
              "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n");
    EXPECT_EQ(parts[0].second, "Ci-joi");
    EXPECT_EQ(parts[1].first, "Content-Type: application/pdf; name=\"Facture 12.pdf\"\r\n"
                              "Content-Transfer-Encoding: base64\r\n"
                              "Content-Disposition: attachment; filename=\"Facture 12.pdf\"\r\n");
    EXPECT_EQ(Unbase64(parts[1].second), pdf);
    for (size_t at = 0; at < parts[1].second.size();) {
        const size_t end = std::min(parts[1].second.find("\r\n", at), parts[1].second.size());
        EXPECT_LE(end - at, 76u);
        at = end + 2;
    }
    EXPECT_NE(parts[2].first.find("filename*=UTF-8''Relev%C3%A9.txt\r\n"), std::string::npos);
    EXPECT_EQ(Unbase64(parts[2].second), "solde");
    EXPECT_TRUE(data.size() > 16 && data.compare(data.size() - 21, 21, "--=_KambrioPart_0--\r\n") == 0);

    // Only missing files: the message goes as plain text.
    const std::vector<FSSpec> missing = {dir.Spec("absent.pdf")};
    ASSERT_TRUE(CPSendMail(Pascal("toi@example.org"), Pascal("moi@example.org"), Pascal("S"), nullptr,
                           Pascal("127.0.0.1"), false, nullptr, nullptr, uint16_t(server.Port()), &missing, 0));
    EXPECT_NE(server.Messages().at(1).data.find("Content-Type: text/plain"), std::string::npos);
}

// With no server the local mail program gets the addresses as arguments of their own
// and the message on its standard input.
TEST(MailSender, WithoutAServerTheLocalMailProgramTakesTheMessage) {
    TempFolder dir;
    dir.Write("sendmail", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\ncat > \"$0.message\"\n"
                          "[ -e \"$0.refuse\" ] && { echo refused >&2; exit 75; }\nexit 0\n");
    chmod(dir.Path("sendmail").c_str(), 0755);
    CPSetSendmailProgram(dir.Path("sendmail"));
    dir.Write("a.txt", "pi\xC3\xA8" "ce");
    const std::vector<FSSpec> attachments = {dir.Spec("a.txt")};
    Handle body = PlatformNewHandle(8);
    std::memcpy(*body, "L1\rL2\r.\r", 8);
    const Pascal empty("");
    for (const unsigned char* server : {static_cast<const unsigned char*>(nullptr), static_cast<const unsigned char*>(empty)}) {
        std::remove(dir.Path("sendmail.message").c_str());
        EXPECT_TRUE(CPSendMail(Pascal("toi@example.org"), Pascal("moi@example.org"), Pascal("Soldes"), body, server,
                               false, nullptr, nullptr, 25, &attachments, 0));
        EXPECT_EQ(dir.Read("sendmail.args"), "-i\n-f\nmoi@example.org\n--\ntoi@example.org\n");
        const std::string message = dir.Read("sendmail.message");
        EXPECT_EQ(message.find('\r'), std::string::npos) << "the system's line ends";
        EXPECT_NE(message.find("To: <toi@example.org>\nSubject: Soldes\n"), std::string::npos);
        EXPECT_NE(message.find("L1\nL2\n=2E\n"), std::string::npos);
        EXPECT_NE(message.find("filename=\"a.txt\""), std::string::npos);
    }
    // A recipient that could pass for an option stays an address after "--".
    EXPECT_TRUE(CPSendMail(Pascal("-oQ/tmp@example.org"), Pascal("moi@example.org"), Pascal("S"), body, nullptr,
                           false, nullptr, nullptr, 25, nullptr, 0));
    EXPECT_EQ(dir.Read("sendmail.args"), "-i\n-f\nmoi@example.org\n--\n-oQ/tmp@example.org\n");
    // A refusal, a subject with a line end and a missing program: false.
    dir.Write("sendmail.refuse", "");
    EXPECT_FALSE(CPSendMail(Pascal("toi@example.org"), Pascal("moi@example.org"), Pascal("S"), body, nullptr, false,
                            nullptr, nullptr, 25, nullptr, 0));
    std::remove(dir.Path("sendmail.refuse").c_str());
    std::remove(dir.Path("sendmail.args").c_str());
    EXPECT_FALSE(CPSendMail(Pascal("toi@example.org"), Pascal("moi@example.org"), Pascal("S\rBcc: x@y.z"), body,
                            nullptr, false, nullptr, nullptr, 25, nullptr, 0));
    EXPECT_FALSE(dir.Has("sendmail.args"));
    CPSetSendmailProgram(dir.Path("absent"));
    EXPECT_FALSE(CPSendMail(Pascal("toi@example.org"), Pascal("moi@example.org"), Pascal("S"), body, nullptr, false,
                            nullptr, nullptr, 25, nullptr, 0));
    CPSetSendmailProgram(std::nullopt);
    PlatformDisposeHandle(body);
    unsigned char host[256] = {3, 'a', 'b', 'c'};
    uint16_t port = 7;
    EXPECT_FALSE(CPGetDefaultSMTPServer(host, &port, nullptr, nullptr, nullptr));
    EXPECT_EQ(host[0], 3);
    EXPECT_EQ(port, 7);
}

TEST(WebAccess, APostCarriesItsBodyAndHeaders) {
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Answer{200, "ok", ""}; });
    CPHttpResult result;
    const std::string body(3000, 'a'); // long enough for a client to wait for "100 Continue"
    ASSERT_TRUE(CPHttpPost(server.Base() + "/post.php", body, {"Content-Length: 3000"}, result)) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "ok");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/post.php");
    EXPECT_EQ(requests[0].body, body);
    // The caller's length replaces the client's own rather than doubling it.
    const std::string& h = requests[0].headers;
    EXPECT_EQ(h.find("Content-Length:"), h.rfind("Content-Length:"));
    EXPECT_FALSE(CPHttpPost("file:///etc/passwd", body, {}, result));
}

} // namespace
