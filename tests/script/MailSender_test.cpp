// E-mail by SMTP against a receiver started on 127.0.0.1: the envelope, the headers and
// the body as they arrive, addresses and servers that could change the dialogue, and
// a login that may only travel over TLS.
#include "script/CPMailSender.h"
#include "platform/System.h"
#include "script/CPWebAccess.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LocalSmtpServer.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The message's headers and its body with quoted-printable undone.
struct Received {
    std::string headers;
    std::string body;
};

Received Decode(const std::string& data) {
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
    const Received r = Decode(messages[0].data);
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

TEST(MailSender, ASubjectCannotAddAHeader) {
    LocalSmtpServer server;
    CPMailMessage message{"moi@example.org", "toi@example.org", "Sujet\r\nBcc: autre@example.org", "Texte"};
    std::string error;
    ASSERT_TRUE(CPSendMailMessage(Local(server), message, error)) << error;
    const Received r = Decode(server.Messages().at(0).data);
    EXPECT_NE(r.headers.find("Subject: Sujet  Bcc: autre@example.org\r\n"), std::string::npos);
    EXPECT_EQ(r.headers.find("\r\nBcc:"), std::string::npos);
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

TEST(MailSender, ARefusedRecipientOrAnAttachmentSendsNothing) {
    LocalSmtpServer::Options options;
    options.rcptCode = 550;
    LocalSmtpServer refusing(options);
    std::string error;
    EXPECT_FALSE(CPSendMailMessage(Local(refusing), {"moi@example.org", "toi@example.org", "S", "T"}, error));
    EXPECT_TRUE(refusing.Messages().empty());

    // The Mac Roman form: attachments cannot be sent, so nothing is.
    LocalSmtpServer server;
    const std::vector<FSSpec> attachments(1);
    EXPECT_FALSE(CPSendMail(Pascal("toi@example.org"), Pascal("moi@example.org"), Pascal("S"), nullptr,
                            Pascal("127.0.0.1"), false, nullptr, nullptr, uint16_t(server.Port()), &attachments, 0));
    EXPECT_TRUE(server.Commands().empty());
    // Without one it goes, the Mac Roman texts in UTF-8.
    std::string logged;
    PlatformSetLogSink([&](std::string_view line) { logged += std::string(line) + "\n"; });
    Handle body = PlatformNewHandle(5);
    std::memcpy(*body, "R\x8E" "el\r", 5);
    ASSERT_TRUE(CPSendMail(Pascal("toi@example.org"), Pascal("moi@example.org"), Pascal("S"), body,
                           Pascal("127.0.0.1"), false, nullptr, nullptr, uint16_t(server.Port()), nullptr, 0))
        << logged;
    PlatformDisposeHandle(body);
    PlatformSetLogSink(nullptr);
    EXPECT_EQ(Decode(server.Messages().at(0).data).body, "Réel\r\n");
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
