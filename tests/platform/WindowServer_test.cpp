#include "platform/testkit/PlatformDump.h"
#include "platform/testkit/PlatformScript.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class Field : public PlatformView {
public:
    using PlatformView::PlatformView;
    std::string ClassName() const override { return "Field"; }
    bool AcceptsFirstResponder() const override { return true; }
    std::string DumpValue() const override { return "Loyer \"mars\""; }
};

}  // namespace

using WindowServer = HeadlessFixture;

TEST_F(WindowServer, DumpDescribesWindowsViewsAndRequests) {
    PlatformView content;
    Field field(PlatformMakeRect(10, 20, 120, 22));
    field.SetIdentifier("montant");
    PlatformView hidden(PlatformMakeRect(0, 0, 5, 5));
    hidden.SetHidden(true);
    content.AddSubview(&field);
    content.AddSubview(&hidden);
    PlatformWindow window(PlatformWindowKind::Dialog, PlatformMakeRect(100, 80, 300, 200), "Opération");
    window.SetContentView(&content);
    window.OrderFront();
    ASSERT_TRUE(window.MakeFirstResponder(&field));
    PlatformWindowServer::Shared().SetCursor(4);
    PlatformScriptedInteraction requests;
    requests.Alert(PlatformMessage{258, 3, "Le fichier est verrouill\x8E"});

    const std::string json = PlatformDumpJson(&requests);
    for (const char* wanted :
         {"\"title\": \"Opération\"", "\"kind\": \"dialog\"", "\"frame\": [100, 80, 300, 200]", "\"key\": true",
          "\"class\": \"Field\"", "\"id\": \"montant\"", "\"value\": \"Loyer \\\"mars\\\"\"", "\"firstResponder\": true",
          "\"hidden\": true", "\"cursor\": 4", "\"list\": 258", "\"text\": \"Le fichier est verrouillé\""})
        EXPECT_NE(json.find(wanted), std::string::npos) << wanted << "\n" << json;

    // An outside reader takes it as JSON.
    TempFolder folder;
    const std::string path = folder.path + "/dump.json";
    std::ofstream(path) << json;
    const std::string check = "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
                              "print(d['windows'][0]['content']['views'][0]['id'])\" '" + path + "'";
    std::string out;
    if (FILE* p = popen(check.c_str(), "r")) {
        char buf[128];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    EXPECT_EQ(out, "montant\n");

    EXPECT_EQ(PlatformFindView(&content, "montant"), &field);
    EXPECT_EQ(PlatformFindView(&content, "absent"), nullptr);
}

TEST_F(WindowServer, ViewsConvertBetweenTheirSpaceAndTheWindow) {
    PlatformView content;
    PlatformView up(PlatformMakeRect(20, 10, 100, 50));  // unflipped, in a flipped content
    up.SetFlipped(false);
    PlatformView inner(PlatformMakeRect(5, 5, 10, 10));  // flipped, in the unflipped view
    content.AddSubview(&up);
    up.AddSubview(&inner);
    PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 200, 100), "w");
    window.SetContentView(&content);
    // The unflipped view's origin is its bottom left: window (20, 60).
    EXPECT_EQ(up.ConvertToWindow({0, 0}), (PlatformFPoint{20, 60}));
    EXPECT_EQ(up.ConvertFromWindow({30, 50}), (PlatformFPoint{10, 10}));
    // The inner view sits 5 up from the bottom of its unflipped superview.
    EXPECT_EQ(inner.FrameInWindow(), PlatformMakeRect(25, 45, 10, 10));
    EXPECT_EQ(content.HitTest({26, 46}), &inner);
    up.SetBoundsOrigin({5, 0});
    EXPECT_EQ(inner.FrameInWindow(), PlatformMakeRect(20, 45, 10, 10));
}

TEST_F(WindowServer, ScriptClickCountsAreBounded) {
    // A count past the limit (or not a number) is a script error, not millions of
    // queued events; the counts a multiple click needs load.
    struct Case {
        const char* count;
        bool loads;
    };
    for (const Case& c : {Case{"1", true}, Case{"3", true}, Case{"100", true}, Case{"101", false},
                          Case{"100000000", false}, Case{"0", false}, Case{"-2", false}, Case{"x", false}}) {
        SCOPED_TRACE(c.count);
        PlatformScriptRunner runner(*backend, {});
        std::string error;
        EXPECT_EQ(runner.Load(std::string("screen 800x600\nclick 10,10 count=") + c.count + "\n", error), c.loads);
        if (!c.loads) {
            EXPECT_EQ(error, std::string("line 2: click count must be a whole number from 1 to 100, not '") + c.count +
                                 "'");
        }
    }
}
