// The HTTP session of the web-access scripts: addresses, form values, cookies, and
// transfers against servers of the test's own on 127.0.0.1 (in the clear and over TLS).
#include "script/CPHttpSession.h"

#include "core/CPException.h"
#include "script/CPWebAccess.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

Handle HandleOf(const std::string& text) {
    Handle h = PlatformNewHandle(text.size());
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
    return h;
}

std::string Text(Handle h) {
    return h ? std::string(*h, PlatformGetHandleSize(h)) : std::string();
}

// A page at an address, parsed: sessions are made from its items.
struct ParsedPage {
    ParsedPage(const std::string& address, const std::string& html) {
        CPHtmlWebSession none;
        page.SetContent(none, address, HandleOf(html));
        page.Parse();
    }
    CPHtmlWebPage page;
};

// The value of a request's header line, names compared without case.
std::string Header(const LocalHttpServer::Request& request, const char* name) {
    size_t at = 0;
    const std::string& h = request.headers;
    while (at < h.size()) {
        const size_t end = h.find("\r\n", at);
        const std::string line = h.substr(at, end - at);
        if (line.size() > std::strlen(name) && strncasecmp(line.c_str(), name, std::strlen(name)) == 0 &&
            line[std::strlen(name)] == ':')
            return line.substr(std::strlen(name) + 1);
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return {};
}

std::string CaughtText(const std::function<void()>& call) {
    try {
        call();
    } catch (const CPException& e) {
        return std::string(reinterpret_cast<const char*>(e.GetErrorStr() + 1), e.GetErrorStr()[0]);
    }
    return "nothing thrown";
}

TEST(HttpSession, RequestAddressesResolveAgainstTheBase) {
    const std::pair<const char*, const char*> cases[] = {
        {"x.html", "http://h/a/x.html"}, {"/x.html", "http://h/x.html"}, {"../x.html", "http://h/x.html"},
        {"./x.html", "http://h/x.html"}, {"HTTPS://o/y", "HTTPS://o/y"},  {"", "http://h/a/"},
    };
    for (const auto& [target, resolved] : cases) {
        SCOPED_TRACE(target);
        ParsedPage p("http://h/a/page.html", std::string("<a href=\"") + target + "\">x</a>");
        CPHtmlWebSession session(p.page, 1);
        std::string url;
        session.GetRequestUrl(url);
        EXPECT_EQ(url, resolved);
    }
    CPHtmlWebSession empty;
    std::string url = "x";
    empty.GetRequestUrl(url);
    EXPECT_EQ(url, "");
    empty.SetRequestAddress("a.html");
    empty.GetRequestUrl(url);
    EXPECT_EQ(url, "a.html");
}

TEST(HttpSession, FormValuesAreEncodedAndPasswordsMaskedInTheLog) {
    CPHtmlWebSession session;
    session.AddFormValue("q", "a b/c");
    session.AddFormValue("f", "\"raw\"");
    session.AddFormValue("e", "");
    // A value from a page or a user cannot add a field of its own.
    session.AddFormValue("v", "1&admin=1#x+y");
    Handle body = session.GetRequestBody();
    EXPECT_EQ(Text(body), "q=a+b%2Fc&f=\"raw\"&e=&v=1%26admin%3D1%23x%2By");
    PlatformDisposeHandle(body);
    EXPECT_FALSE(session.SetFormValue("absent", "1"));
    EXPECT_TRUE(session.SetFormValue("Q", "z"));
    std::string value;
    EXPECT_TRUE(session.GetFormValue("q", value));
    EXPECT_EQ(value, "z");
    EXPECT_EQ(session.GetFormValues().back().kind, kCPHtmlValueSet);

    ParsedPage p("http://h/login.php",
                 "<form action=check.php><input name=user value=bob><input type=password name=pw value=s3cret>"
                 "<input type=image name=go src=b.png></form>");
    CPHtmlWebSession login(p.page, 1);
    login.SetFormClicPos(12, 7);
    Handle sent = login.GetRequestBody();
    EXPECT_EQ(Text(sent), "user=bob&pw=s3cret&x=12&y=7");
    PlatformDisposeHandle(sent);
    std::string logged;
    login.GetRequestBody(logged);
    EXPECT_EQ(logged, "user=bob&pw=****&x=12&y=7");
    CPHtmlWebSession none;
    EXPECT_EQ(none.GetRequestBody(), nullptr);
}

TEST(HttpSession, AFormTakesItsFieldsAsABrowserWould) {
    ParsedPage p("http://h/f.html",
                 "<table><tr><td><form name=f action=go.php>"
                 "<input type=checkbox name=off value=1><input type=CHECKBOX name=on value=2 checked>"
                 "<input type=radio name=r value=a><input type=radio name=r value=b checked>"
                 "<select name=none><option value=1>One</option></select>"
                 "<select name=cur><option value=USD>Dollar</option><option selected>Euro</option>"
                 "<option value=GBP selected>Livre</option></select>"
                 "<input type=submit name=ok value=OK><input type=hidden name=h value=x>"
                 "</form><input name=after value=y></td></tr></table><form><input name=other></form>");
    CPHtmlWebSession session(p.page, 4);
    std::string pairs;
    for (const CPHtmlInputItem& item : session.GetFormValues())
        pairs += item.name + "=" + item.value + "(" + std::to_string(item.kind) + std::to_string(item.type) + ") ";
    EXPECT_EQ(pairs, "on=2(14) r=b(13) none=(20) cur=Euro(20) h=x(17) after=y(11) ");
    std::string url;
    session.GetRequestUrl(url);
    EXPECT_EQ(url, "http://h/go.php");

    ParsedPage link("http://h/d/l.html", "<a href=\"q.php?a=1&b&c=x%20y\">l</a><img src=i.png>");
    CPHtmlWebSession fromLink(link.page, 1);
    pairs.clear();
    for (const CPHtmlInputItem& item : fromLink.GetFormValues())
        pairs += item.name + "=" + item.value + "(" + std::to_string(item.type) + ") ";
    EXPECT_EQ(pairs, "a=1(7) b=(7) c=x%20y(7) ");
    CPHtmlWebSession fromImage(link.page, 2);
    fromImage.GetRequestUrl(url);
    EXPECT_EQ(url, "http://h/d/");
}

// Cookies go back only to the host and path that set them, a secure one only over
// https, and a page cannot set one for another domain.
TEST(HttpSession, CookiesAreKeptPerHostAndPath) {
    std::vector<CPHtmlCookie> jar;
    CPHtmlWebSession session;
    session.SetCookies(&jar);
    auto set = [&](const std::string& url, const std::string& text) {
        session.ReadCookies(url, text.data(), text.size());
    };
    set("http://127.0.0.1/", "sid=abc; b=2");
    set("http://127.0.0.1/x/page", "id=42; Path=/x; Expires=Wed, 21 Oct 2037 07:28:00 GMT; HttpOnly");
    set("https://127.0.0.1/", "token=\"t t\"; Secure; Path=/");
    set("http://127.0.0.1/", "evil=1; Domain=exemple.fr");
    set("http://www.exemple.fr/", "wide=1; Domain=.exemple.fr");
    ASSERT_EQ(jar.size(), 5u);
    EXPECT_EQ(jar[2].name, "id");
    EXPECT_EQ(jar[2].path, "/x") << "an Expires attribute is no cookie and cuts off no attribute";
    struct Case {
        std::string url;
        std::string header;
    } cases[] = {
        {"http://127.0.0.1/", "Cookie:$Version=\"1\";sid=\"abc\";$Path=/;b=\"2\";$Path=/"},
        {"http://127.0.0.1/x/y", "Cookie:$Version=\"1\";sid=\"abc\";$Path=/;b=\"2\";$Path=/;id=\"42\";$Path=/x"},
        {"http://127.0.0.1/xy", "Cookie:$Version=\"1\";sid=\"abc\";$Path=/;b=\"2\";$Path=/"},
        {"https://127.0.0.1/", "Cookie:$Version=\"1\";sid=\"abc\";$Path=/;b=\"2\";$Path=/;token=\"t t\";$Path=/"},
        {"http://localhost/", ""},
        {"http://shop.exemple.fr/", "Cookie:$Version=\"1\";wide=\"1\";$Path=/;$Domain=.exemple.fr"},
        {"http://exemple.fr.evil.com/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Handle header = session.GetCookiesHeader(c.url);
        EXPECT_EQ(Text(header), c.header);
        PlatformDisposeHandle(header);
    }
    std::string logged;
    session.GetRequestHeader("http://127.0.0.1/", logged);
    EXPECT_EQ(logged, "Cookie:$Version=\"1\";sid=****;$Path=/;b=****;$Path=/");
    // A max-age of 0 deletes, and adds nothing.
    set("http://127.0.0.1/x/", "id=42; Path=/x; Max-Age=0");
    set("http://127.0.0.1/", "gone=1; Max-Age=0");
    EXPECT_EQ(jar.size(), 4u);
    set("http://127.0.0.1/", "sid=new");
    EXPECT_EQ(jar[0].value, "new");
}

LocalHttpServer::Answer Site(const LocalHttpServer::Request& request) {
    const std::string& t = request.target;
    if (t == "/login.html")
        return {200,
                "<html><form action=\"check.php\" method=post><input name=user><input type=password name=pw>"
                "<input type=submit></form>",
                "Set-Cookie: visit=1; Path=/\r\n"};
    if (t == "/check.php") {
        if (request.method != "POST" || request.body != "user=bob&pw=s3cret") return {403, "non", ""};
        return {302, "", "Location: /account/list.html\r\nSet-Cookie: sid=abc123; Path=/account\r\n"};
    }
    if (t == "/account/list.html") {
        if (Header(request, "Cookie").find("sid=\"abc123\"") == std::string::npos) return {403, "non", ""};
        return {200, "<table><tr><td>Loyer</td><td>-500,00</td></tr></table>",
                "Server: test\r\nContent-Type: text/html\r\n"};
    }
    if (t == "/missing") return {404, "<table><tr><td>1,5</td></tr></table>", ""};
    if (t == "/drop") {
        LocalHttpServer::Answer a;
        a.drop = true;
        return a;
    }
    return {500, "", ""};
}

TEST(HttpSession, AFormIsPostedWithCookiesAndTheFinalAddressIsReported) {
    LocalHttpServer server(Site, {});
    std::vector<CPHtmlCookie> jar;
    CPHtmlWebSession first;
    first.SetCookies(&jar);
    CPHtmlWebPage page;
    first.Get(server.Base() + "/login.html", page);
    ASSERT_TRUE(page.Parse());
    ASSERT_TRUE(page.SetMarker(kCPHtmlForm, 1, kCPHtmlForward));
    CPHtmlWebSession form(page, page.GetMarker());
    form.SetCookies(&jar);
    form.SetFormValue("user", "bob");
    form.SetFormValue("pw", "s3cret");
    CPHtmlWebPage answer;
    form.Post(answer);
    std::string url;
    answer.GetUrl(url);
    EXPECT_EQ(url, server.Base() + "/account/list.html") << "the redirect's address";
    EXPECT_EQ(form.GetRequestAddress(), url);
    ASSERT_TRUE(answer.Parse());
    ASSERT_TRUE(answer.SetMarker(kCPHtmlDataCell, kCPHtmlEqual, "loyer", false, kCPHtmlForward));
    std::vector<CPHtmlPageProp> properties;
    answer.GetProperties(properties);
    std::string server_;
    for (const CPHtmlPageProp& p : properties)
        if (p.name == "URLHTTPRespServer") server_ = p.value;
    EXPECT_EQ(server_, " test");
    const std::vector<LocalHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(Header(requests[1], "Cookie"), "$Version=\"1\";visit=\"1\";$Path=/");
    EXPECT_EQ(requests[2].method, "GET") << "after a form, the redirect is followed with a GET";
    EXPECT_TRUE(requests[2].body.empty());
    EXPECT_EQ(Header(requests[2], "Cookie"), "$Version=\"1\";visit=\"1\";$Path=/;sid=\"abc123\";$Path=/account");
    // Another host of this computer gets none of them.
    LocalHttpServer other([](const std::string&) { return LocalHttpServer::Answer{200, "x", ""}; });
    CPHtmlWebSession elsewhere;
    elsewhere.SetCookies(&jar);
    CPHtmlWebPage otherPage;
    elsewhere.Get("http://localhost:" + std::to_string(other.Port()) + "/", otherPage);
    EXPECT_EQ(Header(other.Requests().at(0), "Cookie"), "");
}

TEST(HttpSession, AnErrorAnswerOrADroppedConnectionIsAFailure) {
    LocalHttpServer server(Site, {});
    CPHtmlWebSession session;
    CPHtmlWebPage page(HandleOf("old"));
    for (const char* target : {"/missing", "/drop"}) {
        SCOPED_TRACE(target);
        const std::string address = server.Base() + target;
        EXPECT_EQ(CaughtText([&] { session.Get(address, page); }),
                  "Impossible de t\x8E" "l\x8E" "charger " + address + " !");
        EXPECT_EQ(std::string(page.Bytes(), page.Length()), "old");
        EXPECT_EQ(CaughtText([&] { session.Post(address, page); }),
                  "Impossible de se connecter \x88 " + address + " !");
        Handle buffer = nullptr;
        EXPECT_NE(CaughtText([&] { session.Get(address, &buffer); }), "nothing thrown");
        EXPECT_EQ(buffer, nullptr);
    }
}

// Over TLS with the test's certificate: a secure cookie comes back over https only.
TEST(HttpSession, SecureCookiesGoOnlyOverHttps) {
    auto handler = [](const LocalHttpServer::Request& request) {
        if (request.target == "/set") return LocalHttpServer::Answer{200, "ok", "Set-Cookie: s=1; Secure\r\n"};
        return LocalHttpServer::Answer{200, Header(request, "Cookie"), ""};
    };
    LocalHttpServer secure(handler, {true});
    LocalHttpServer plain(handler, {});
    std::vector<CPHtmlCookie> jar;
    CPHtmlWebSession session;
    session.SetCookies(&jar);
    Handle buffer = nullptr;
    ASSERT_TRUE(session.Get(secure.Base() + "/set", &buffer));
    ASSERT_TRUE(session.Get(secure.Base() + "/echo", &buffer));
    EXPECT_EQ(Text(buffer), "$Version=\"1\";s=\"1\";$Path=/");
    ASSERT_TRUE(session.Get(plain.Base() + "/echo", &buffer));
    EXPECT_EQ(Text(buffer), "");
    PlatformDisposeHandle(buffer);
}

} // namespace

namespace {

TEST(HttpSession, AGetCarriesTheFormValuesInItsQuery) {
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Answer{200, "ok", ""}; });
    CPHtmlWebSession session;
    session.AddFormValue("a", "1 2");
    Handle buffer = nullptr;
    ASSERT_TRUE(session.Get(server.Base() + "/p?", &buffer));
    ASSERT_TRUE(session.Get(server.Base() + "/q", &buffer));
    EXPECT_EQ(Text(buffer), "ok");
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/p?a=1+2", "/q?a=1+2"}));
    EXPECT_EQ(session.GetRequestAddress(), server.Base() + "/q?a=1+2") << "the address that answered";
    PlatformDisposeHandle(buffer);
}

} // namespace
