// Downloads over HTTP from a server of the test's own on 127.0.0.1, and whether hosts
// can be reached.
#include "script/CPWebAccess.h"

#include "core/CPString.h"
#include "platform/System.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

#include "platform/Desktop.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

LocalHttpServer::Answer Pages(const std::string& target) {
    if (target == "/hello") return {200, "bonjour\r", ""};
    if (target == "/missing") return {404, "absent", ""};
    if (target == "/moved") return {302, "", "Location: /hello\r\n"};
    if (target == "/to-file") return {302, "", "Location: file:///etc/passwd\r\n"};
    if (target == "/big") return {200, std::string(5000, 'x'), ""};
    return {500, "", ""};
}

std::string Text(Handle h) {
    return std::string(*h, PlatformGetHandleSize(h));
}

TEST(WebAccess, DownloadsIntoANewOrAnExistingBuffer) {
    LocalHttpServer server(Pages);
    Handle made = nullptr;
    ASSERT_TRUE(CPDownloadURL(CPString((server.Base() + "/hello").c_str()), &made));
    EXPECT_EQ(Text(made), "bonjour\r");
    Handle existing = PlatformNewHandle(100);
    ASSERT_TRUE(CPDownloadURL(CPString((server.Base() + "/moved").c_str()), &existing));
    EXPECT_EQ(Text(existing), "bonjour\r") << "a redirect on http is followed";
    // An error page is no answer: the buffer stays as it was.
    EXPECT_FALSE(CPDownloadURL(CPString((server.Base() + "/missing").c_str()), &existing));
    EXPECT_EQ(Text(existing), "bonjour\r");
    PlatformDisposeHandle(made);
    PlatformDisposeHandle(existing);
}

TEST(WebAccess, APostSendsItsBodyInAscii) {
    LocalHttpServer server(Pages);
    Handle answer = nullptr;
    ASSERT_TRUE(CPDownloadURLUsingPostMethod(CPString((server.Base() + "/hello").c_str()),
                                             CPString("a=\x8E t\x88"), &answer));
    EXPECT_EQ(Text(answer), "bonjour\r");
    const LocalHttpServer::Request request = server.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "a=? t?");
    EXPECT_NE(request.headers.find("Content-Length: 6\r\n"), std::string::npos);
    // No buffer: nothing stored, the answer still judged.
    EXPECT_TRUE(CPDownloadURLUsingPostMethod(CPString((server.Base() + "/hello").c_str()), CPString("x"), nullptr));
    EXPECT_FALSE(CPDownloadURLUsingPostMethod(CPString((server.Base() + "/missing").c_str()), CPString("x"), nullptr));
    PlatformDisposeHandle(answer);
}

TEST(WebAccess, MailAndPagesOpenInTheUsersApplications) {
    PlatformRecordingDesktop desktop;
    PlatformScopedDesktop scoped(desktop);
    EXPECT_TRUE(CPMakeNewMail(CPString("marie@exemple.fr")));
    EXPECT_TRUE(CPMakeNewMail(CPString("MAILTO:paul@exemple.fr")));
    EXPECT_FALSE(CPMakeNewMail(CPString("a@b.fr --help")));
    EXPECT_FALSE(CPMakeNewMail(CPString("")));
    ASSERT_EQ(desktop.programs.size(), 2u);
    EXPECT_EQ(desktop.programs[0], (std::vector<std::string>{"xdg-open", "mailto:marie@exemple.fr"}));
    EXPECT_EQ(desktop.programs[1], (std::vector<std::string>{"xdg-open", "MAILTO:paul@exemple.fr"}));
    TempFolder folder;
    folder.Write("aide.html", "<html>Aide</html>");
    EXPECT_TRUE(CPDisplayHTMLPage(folder.Spec("aide.html")));
    ASSERT_EQ(desktop.sent.size(), 1u) << "an open request for the file";
    EXPECT_EQ(desktop.programs.size(), 2u);
    EXPECT_FALSE(CPURLCallbackProc(nullptr, 1));
}

// A client that connects and says nothing cannot hold a test server for ever.
TEST(WebAccess, ASilentClientDoesNotHoldTheServer) {
    int client = -1;
    {
        LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Answer{}; },
                               {false, 200});
        client = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(server.Port()));
        ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Let the server take the connection before it goes.
        for (int i = 0; i < 100 && server.Targets().empty(); ++i)
            usleep(10000);
    }
    close(client);
}

TEST(WebAccess, RefusedAddressesAndFailedTransfersLeaveTheBufferAlone) {
    LocalHttpServer server(Pages);
    std::vector<std::string> log;
    PlatformSetLogSink([&](std::string_view line) { log.emplace_back(line); });
    Handle buffer = PlatformNewHandle(3);
    std::memcpy(*buffer, "abc", 3);
    const std::string closedPort = [] {
        LocalHttpServer gone(Pages);
        return gone.Base();
    }();
    for (const std::string& address :
         {server.Base() + "/a page", std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x"),
          server.Base() + "/to-file", closedPort + "/hello"}) {
        EXPECT_FALSE(CPDownloadURL(CPString(address.c_str()), &buffer)) << address;
        EXPECT_EQ(Text(buffer), "abc") << address;
    }
    PlatformSetLogSink(nullptr);
    // Refused addresses are not tried; the two failed transfers are logged.
    EXPECT_EQ(log.size(), 2u);
    PlatformDisposeHandle(buffer);
}

TEST(WebAccess, TheLogShowsNoUserPasswordOrQueryOfAnAddress) {
    LocalHttpServer server(Pages);
    std::vector<std::string> log;
    PlatformSetLogSink([&](std::string_view line) { log.emplace_back(line); });
    const std::string base = server.Base(); // http://127.0.0.1:port
    const std::string withSecrets =
        "http://someone:hunter2@" + base.substr(std::string("http://").size()) + "/missing?key=s3cret#frag";
    Handle buffer = nullptr;
    EXPECT_FALSE(CPDownloadURL(CPString(withSecrets.c_str()), &buffer));
    PlatformSetLogSink(nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(base + "/missing"), std::string::npos) << log[0];
    for (const char* secret : {"someone", "hunter2", "s3cret", "frag"})
        EXPECT_EQ(log[0].find(secret), std::string::npos) << log[0];
}

TEST(WebAccess, AnAnswerPastTheLimitIsAFailure) {
    LocalHttpServer server(Pages);
    CPHttpResult result;
    CPTransferLimits limits;
    limits.timeoutSeconds = 10;
    limits.maxBytes = 1000;
    EXPECT_FALSE(CPHttpGet(server.Base() + "/big", result, limits));
    EXPECT_TRUE(result.body.empty());
    limits.maxBytes = 5000;
    EXPECT_TRUE(CPHttpGet(server.Base() + "/big", result, limits));
    EXPECT_EQ(result.status, 200);
}

// A redirect is judged before it is followed: https anywhere, plain http only on the
// same host of this computer. ("localhost" stands for another http host: it is reached
// without leaving this computer.)
TEST(WebAccess, RedirectsGoToHttpsOrStayOnTheLocalHost) {
    LocalHttpServer other(Pages);
    const std::string closedPort = [] {
        LocalHttpServer gone(Pages);
        return std::to_string(gone.Port());
    }();
    std::string location;
    LocalHttpServer server([&](const std::string& target) {
        if (target == "/go") return LocalHttpServer::Answer{302, "", "Location: " + location + "\r\n"};
        if (target.rfind("/loop", 0) == 0)
            return LocalHttpServer::Answer{301, "", "Location: " + target + "x\r\n"};
        return Pages(target);
    });
    const std::string port = std::to_string(server.Port());
    struct Case {
        const char* what;
        std::string location;
        bool answered;
        std::string error;   // part of it
        size_t reachedOther; // requests the other server received
    } cases[] = {
        {"the same page's host", "/hello", true, "", 0},
        {"another port of this computer", other.Base() + "/hello", true, "", 1},
        {"another http host", "http://localhost:" + port + "/hello", false,
         "redirect to http://localhost was refused", 0},
        {"a file", "file:///etc/passwd", false, "redirect to another address was refused", 0},
        {"https: tried (nobody listens there)", "https://127.0.0.1:" + closedPort + "/hello", false,
         "Failed to connect to 127.0.0.1 port " + closedPort, 0},
        {"a loop", "/loop", false, "too many redirects", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        location = c.location;
        const size_t before = other.Targets().size();
        CPHttpResult result;
        EXPECT_EQ(CPHttpGet(server.Base() + "/go", result), c.answered) << result.error;
        if (c.answered) {
            EXPECT_EQ(result.body, "bonjour\r");
        }
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        if (!c.answered) {
            EXPECT_TRUE(result.body.empty());
        }
        EXPECT_EQ(other.Targets().size() - before, c.reachedOther);
        EXPECT_EQ(result.error.find("was refused") == std::string::npos,
                  c.error.find("was refused") == std::string::npos);
    }
    // Only the same host's page itself was asked of the first server besides the starts.
    for (const std::string& target : server.Targets())
        EXPECT_TRUE(target == "/go" || target == "/hello" || target.rfind("/loop", 0) == 0) << target;
}

TEST(WebAccess, HostsAreReachableOnlyWhenTheyResolveAndHaveARoute) {
    EXPECT_TRUE(CPHostCanBeReached(CPString("127.0.0.1")));
    EXPECT_TRUE(CPHostCanBeReached(CPString("localhost")));
    EXPECT_FALSE(CPHostCanBeReached(CPString("")));
    CPSetInternetProbeHost("127.0.0.1");
    EXPECT_TRUE(CPIsConnectedToInternet());
    // (No test asks the resolver about outside names: nothing here reaches the network.)
    CPSetInternetProbeHost("");
    CPInternetConnectionStatus status = kCPInternetReachable;
    ASSERT_TRUE(CPGetInternetConnectionStatus(&status));
    EXPECT_EQ(status, kCPInternetNotReachable);
    EXPECT_FALSE(CPIsConnectedToInternet());
}

// The host the transfer would reach, not the text before the first ':' or '/': user
// information in front of it cannot pass another server off as this computer.
TEST(WebAccess, TheHostIsReadAsTheTransferReadsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:80@ailleurs.exemple/index.php", "ailleurs.exemple"},
        {"http://localhost@ailleurs.exemple:8080/", "ailleurs.exemple"},
        {"https://WWW.Exemple.FR:443/a?b=c#d", "www.exemple.fr"},
        {"http://[::1]:8080/x", "::1"},
        {"http://127.0.0.1:5000", "127.0.0.1"},
        {"file:///etc/passwd", ""},
        {"ftp://exemple.fr/", ""},
        {"https://exemple fr/", ""},
        {"exemple.fr/index.php", ""},
    };
    for (const auto& [address, host] : cases)
        EXPECT_EQ(CPURLHost(address), host) << address;
}

TEST(WebAccess, QueryValuesCannotAddKeys) {
    EXPECT_EQ(CPURLEncodeValue("a&b=c d;é"), "a%26b%3Dc%20d%3B%C3%A9");
    EXPECT_EQ(CPURLEncodeValue("1.0-beta_2~"), "1.0-beta_2~");
}

} // namespace
