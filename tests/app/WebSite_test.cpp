// The general request to the maker's web site, against a server of the test's own.
#include "app/VUVWebSite.h"

#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "script/CPWebAccess.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

namespace {

struct WebSite : ::testing::Test {
    WebSite() {
        CPSetInternetProbeHost("127.0.0.1");
        VUVSetWebSiteHost(server.Base());
    }
    ~WebSite() override { CPSetInternetProbeHost(""); }

    std::string answer;
    LocalHttpServer server{[this](const std::string&) { return LocalHttpServer::Answer{200, answer, ""}; }};
};

TEST_F(WebSite, TheTemplateIsFilledWithEncodedValues) {
    answer = "KEY\tk1\r";
    Str255 value = {};
    const std::string query = VUVWebSiteQuery("synchroPiecesSET", {"key", "values"});
    ASSERT_TRUE(VUVRequestWebSiteInfo(CPString(query.c_str()), CPString("KEY"), value, nullptr, nullptr,
                                      CPString("a&query=x"), CPString("1;2;3")));
    Str255 version;
    CPGetApplicationVersion(version);
    ASSERT_EQ(server.Targets().size(), 1u);
    EXPECT_EQ(server.Targets()[0], "/index.php?query=synchroPiecesSET&product=KMB&version=" + Text(version) +
                                       "&platform=MAC&loc=FR&key=a%26query%3Dx&values=1%3B2%3B3");
}

TEST_F(WebSite, AnswerLinesAreReadUntilOneIsNotANameAndAValue) {
    Str255 key = {}, ack = {};
    const std::string query = VUVWebSiteQuery("q");
    struct Case {
        std::string answer;
        bool found;
        std::string key, ack;
    } cases[] = {
        {"key\tk1\rAck\tno\rACK\tyes\r", true, "k1", "yes"}, // any case; the later value wins
        {"OTHER\t1\rKEY\tk2", true, "k2", ""},               // unasked names skipped, last line unended
        {"KEY\tk3\rlonely\rACK\tyes\r", true, "k3", ""},     // a name alone ends the reading
        {"KEY\tk4\tmore\rACK\tyes\r", false, "", ""},        // so do three fields
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        answer = c.answer;
        key[0] = ack[0] = 0;
        EXPECT_EQ(VUVRequestWebSiteInfo(CPString(query.c_str()), CPString("KEY"), key, CPString("ACK"), ack,
                                        nullptr, nullptr),
                  c.found)
            << c.answer;
        EXPECT_EQ(Text(key), c.key) << c.answer;
        EXPECT_EQ(Text(ack), c.ack) << c.answer;
    }
}

TEST_F(WebSite, NothingIsAskedWithoutAConnection) {
    CPSetInternetProbeHost("");
    answer = "KEY\tk\r";
    Str255 key = {};
    EXPECT_FALSE(VUVRequestWebSiteInfo(CPString(VUVWebSiteQuery("q").c_str()), CPString("KEY"), key, nullptr,
                                       nullptr, nullptr, nullptr));
    EXPECT_TRUE(server.Targets().empty());
}

} // namespace
