#include "platform/testkit/PlatformDump.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "platform/wm/PlatformPlacement.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
    const std::string check = PythonCommand() + "-c \"import json,sys; d=json.load(open(sys.argv[1])); "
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

TEST_F(WindowServer, ScriptWaitsAreTicksOrSecondsUpToAnHour) {
    // A negative, non-numeric or endless wait is a script error, not a wrapped tick count.
    for (const char* amount : {"idle", "0", "2", "12", "2s", "1.5s", "216000", "3600s"}) {
        SCOPED_TRACE(amount);
        PlatformScriptRunner runner(*backend, {});
        std::string error;
        EXPECT_TRUE(runner.Load(std::string("wait ") + amount + "\n", error)) << error;
    }
    for (const char* amount : {"-2", "-2s", "x", "s", "2x", "216001", "3601s", "1e9", "nan", ""}) {
        SCOPED_TRACE(amount);
        PlatformScriptRunner runner(*backend, {});
        std::string error;
        EXPECT_FALSE(runner.Load(std::string("wait ") + amount + "\n", error));
        EXPECT_NE(error.find("line 1: wait takes"), std::string::npos) << error;
    }
}

TEST_F(WindowServer, ScriptPointsStayWithinTheirBound) {
    // A point far off (or not a number) is a script error, never a position that
    // overflows the classic event record.
    for (const char* line : {"click 1e30,1e30", "press 20000,5", "drag 5,-16001", "move nan,1", "hover inf,2",
                             "scroll 1e30,0", "drop 1e9,1 \"x\"", "click", "release 5"}) {
        SCOPED_TRACE(line);
        PlatformScriptRunner runner(*backend, {});
        std::string error;
        EXPECT_FALSE(runner.Load(std::string("screen 800x600\n") + line + "\n", error));
        EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
        EXPECT_NE(error.find("takes X,Y, each from -16000 to 16000"), std::string::npos) << error;
    }
    for (const char* line : {"click 16000,-16000", "drag 0.5,12"}) {
        PlatformScriptRunner runner(*backend, {});
        std::string error;
        EXPECT_TRUE(runner.Load(line, error)) << line << ": " << error;
    }
    // Whatever reaches the record is held at its edges.
    PlatformEvent far;
    far.kind = PlatformEventKind::MouseDown;
    far.global = {1e30f, -1e30f};
    const PlatformEventRecord record = PlatformMakeEventRecord(far);
    EXPECT_EQ(record.where.h, INT16_MAX);
    EXPECT_EQ(record.where.v, INT16_MIN);
}

TEST_F(WindowServer, ScriptDumpsAndSnapshotsStayInTheOutFolder) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("out"));
    std::filesystem::create_directories(dir.Path("elsewhere"));
    std::filesystem::create_symlink(dir.Path("elsewhere"), dir.Path("out/away"));
    std::filesystem::create_symlink(dir.Path("elsewhere/planted.json"), dir.Path("out/planted.json"));
    std::filesystem::create_symlink(dir.Path("elsewhere/shot-actual.png"), dir.Path("out/shot-actual.png"));
    PlatformView content;
    PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(10, 10, 60, 40), "Fen\xC3\xAAtre");
    window.SetContentView(&content);
    window.OrderFront();
    const struct {
        std::string line;
        bool refused;
    } cases[] = {
        {"dump ../escape.json", true},
        {"dump " + dir.Path("absolute.json"), true},
        {"dump away/x.json", true},
        {"dump planted.json", true},
        {"dump a/../../escape.json", true},
        {"snapshot ../escape", true},
        {"snapshot away/x", true},
        {"snapshot shot", true},
        {"dump fine.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PlatformScriptOptions options;
        options.outDir = dir.Path("out");
        options.goldenDir = dir.Path("goldens");
        PlatformScriptRunner runner(*backend, options);
        std::string error;
        ASSERT_TRUE(runner.Load(c.line + "\n", error)) << error;
        EXPECT_EQ(runner.Run([] { PlatformEventPump::Shared().RunMain(); }), !c.refused);
        const std::string failures = runner.Failures().empty() ? std::string() : runner.Failures()[0];
        EXPECT_EQ(failures.find("stays inside the out folder") != std::string::npos, c.refused) << failures;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path("out/fine.json")));
    for (const char* written : {"escape.json", "absolute.json", "elsewhere/x.json", "elsewhere/planted.json",
                                "escape-actual.png", "elsewhere/x-actual.png", "elsewhere/shot-actual.png"})
        EXPECT_FALSE(std::filesystem::exists(dir.Path(written))) << written;
    window.SetContentView(nullptr);
}

namespace {

// A square of one colour that counts its drawings and the parts it was asked for.
class Swatch : public PlatformView {
public:
    Swatch(PlatformFRect frame, PlatformRGBA colour) : PlatformView(frame), fColour(colour) {}
    void SetColour(PlatformRGBA colour) {
        fColour = colour;
        SetNeedsDisplay();
    }
    void Draw(PlatformCGContext& c, PlatformFRect dirty) override {
        ++draws;
        asked = dirty;
        c.SetRGBFillColor(fColour);
        c.FillRect(Bounds());
    }
    int draws = 0;
    PlatformFRect asked;

private:
    PlatformRGBA fColour;
};

}  // namespace

TEST_F(WindowServer, OnlyTheDamagedRegionIsDrawnAgain) {
    PlatformView content;
    Swatch left(PlatformMakeRect(10, 10, 40, 30), {1, 0, 0, 1});
    Swatch right(PlatformMakeRect(100, 10, 40, 30), {0, 0, 1, 1});
    content.AddSubview(&left);
    content.AddSubview(&right);
    PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 200, 100), "Dégâts");
    window.SetContentView(&content);
    window.OrderFront();
    window.Display();
    window.TakeDamage();
    ASSERT_EQ(left.draws, 1);
    ASSERT_EQ(right.draws, 1);
    // One view changes: it alone draws, the presenter gets its rectangle.
    right.SetNeedsDisplayInRect(PlatformMakeRect(5, 5, 10, 10));
    window.Display();
    EXPECT_EQ(left.draws, 1);
    EXPECT_EQ(right.draws, 2);
    EXPECT_EQ(right.asked, PlatformMakeRect(5, 5, 10, 10));
    const PlatformLongRect damage = window.TakeDamage();
    EXPECT_EQ((std::vector<int>{damage.top, damage.left, damage.bottom, damage.right}), (std::vector<int>{15, 105, 25, 115}));
    // Nothing changed: nothing drawn, nothing to present.
    window.Display();
    EXPECT_EQ(right.draws, 2);
    const PlatformLongRect none = window.TakeDamage();
    EXPECT_EQ(none.right - none.left, 0);
    // A view moved: where it was shows the window's background again.
    right.SetFrame(PlatformMakeRect(150, 60, 40, 30));
    window.Display();
    EXPECT_EQ(left.draws, 1);
    EXPECT_EQ(window.Backing().Pixel(110, 20), kPlatformWindowBackground);
    EXPECT_EQ(window.Backing().Pixel(160, 70), 0xFF0000FFu);
    EXPECT_EQ(window.Backing().Pixel(20, 20), 0xFFFF0000u);
    window.SetContentView(nullptr);
}

TEST_F(WindowServer, SnapshotMasksLeaveOutWhatChangesFromRunToRun) {
    // A page whose top band (a run's folder, say) changes from run to run, and a small
    // square elsewhere; the mask is in the window's points, at either scale.
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        TempFolder dir;
        PlatformView content;
        Swatch band(PlatformMakeRect(10, 5, 30, 10), {0.5, 0.5, 0.5, 1});
        Swatch square(PlatformMakeRect(50, 30, 6, 6), {0, 0, 1, 1});
        content.AddSubview(&band);
        content.AddSubview(&square);
        PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(10, 10, 100, 60), "Masque");
        window.SetBackingScale(scale);
        window.SetContentView(&content);
        window.OrderFront();
        auto snapshot = [&](const std::string& line) {
            PlatformScriptOptions options;
            options.outDir = dir.Path("out");
            options.goldenDir = dir.Path("goldens");
            PlatformScriptRunner runner(*backend, options);
            std::string error;
            EXPECT_TRUE(runner.Load(line + "\n", error)) << error;
            return runner.Run([] { PlatformEventPump::Shared().RunMain(); });
        };
        const std::string masked = "snapshot shot mask=10,5,30,10";
        // The first picture is written with the band painted over: it becomes the golden.
        EXPECT_FALSE(snapshot(masked));
        const auto taken = PlatformImage::ReadFile(dir.Path("out/shot-actual.png"));
        ASSERT_TRUE(taken);
        const int at = int(scale);
        EXPECT_EQ(taken->Pixel(20 * at, 10 * at), kPlatformImageMaskColour);
        EXPECT_EQ(taken->Pixel(52 * at, 32 * at), 0xFF0000FFu);
        std::filesystem::create_directories(dir.Path("goldens"));
        std::filesystem::copy_file(dir.Path("out/shot-actual.png"), dir.Path("goldens/shot.png"));
        EXPECT_TRUE(snapshot(masked));
        // The band shows something else: the masked picture still matches, the whole does not.
        band.SetColour({1, 0, 0, 1});
        EXPECT_TRUE(snapshot(masked));
        EXPECT_FALSE(snapshot("snapshot shot"));
        EXPECT_FALSE(snapshot("snapshot shot mask=10,5,30,8"));
        // A change outside the mask still fails.
        square.SetColour({0, 1, 0, 1});
        EXPECT_FALSE(snapshot(masked));
        EXPECT_TRUE(snapshot("snapshot shot mask=10,5,30,10;50,30,6,6"));
        window.SetContentView(nullptr);
    }
    // Masks are rectangles within the bound, parted by ';'.
    for (const char* mask : {"", "1,2,3", "1,2,3,4,5", "1,2,0,4", "1,2,3,-4", "a,b,c,d", "1,2,3,4;", ";1,2,3,4",
                             "1,2,3,4;;5,6,7,8", "1,2,3,4;5,6,7", "99999,0,1,1", "1.5,2,3,4"}) {
        SCOPED_TRACE(mask);
        PlatformScriptRunner runner(*backend, {});
        std::string error;
        EXPECT_FALSE(runner.Load(std::string("screen 800x600\nsnapshot shot mask=") + mask + "\n", error));
        EXPECT_EQ(error, std::string("line 2: a snapshot's mask is X,Y,W,H, rectangles parted by ';', not '") + mask +
                             "'");
    }
    PlatformScriptRunner runner(*backend, {});
    std::string error;
    EXPECT_TRUE(runner.Load("snapshot shot mask=-5,0,16000,3;1,2,3,4 tolerance=4\n", error)) << error;
}

TEST_F(WindowServer, WindowsAreNeverLargerThanTheWorkArea) {
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    // A 1600 x 1000 pixel screen at twice the scale, less a panel and the decorations.
    server.SetWorkArea(PlatformMakeRect(0, 30, 796, 440));
    PlatformWindow big(PlatformWindowKind::Document, PlatformMakeRect(0, 40, 1100, 700), "Kambrio");
    EXPECT_EQ(big.Frame().size, (PlatformFSize{796, 440}));
    big.SetMinSize({1024, 600});
    EXPECT_EQ(big.MinSize(), (PlatformFSize{796, 440}));
    big.SetFrame(PlatformMakeRect(0, 40, 300, 200));
    EXPECT_EQ(big.Frame().size, (PlatformFSize{796, 440}));
    big.SetFrame(PlatformMakeRect(0, 40, 2048, 1400));
    EXPECT_EQ(big.Frame().size, (PlatformFSize{796, 440}));
    big.Zoom();
    EXPECT_EQ(big.Frame(), PlatformMakeRect(0, 30, 796, 440));

    // A pop-up is as long as what it lists; what the desktop shows is taken as it is.
    PlatformWindow list(PlatformWindowKind::Popup, PlatformMakeRect(0, 0, 200, 900), "");
    EXPECT_EQ(list.Frame().size.height, 900);
    big.TakeDesktopFrame(PlatformMakeRect(4, 50, 500, 300));
    EXPECT_EQ(big.Frame(), PlatformMakeRect(4, 50, 500, 300));
    EXPECT_EQ(big.Backing().Width(), 500);

    // A smaller work area brings a larger shown window down to it; none gives the screen back.
    big.SetMinSize({});
    big.SetFrame(PlatformMakeRect(0, 40, 790, 400));
    big.OrderFront();
    server.SetWorkArea(PlatformMakeRect(0, 30, 600, 380));
    EXPECT_EQ(big.Frame(), PlatformMakeRect(0, 30, 600, 380));
    server.SetWorkArea({});
    EXPECT_EQ(server.VisibleScreenFrame(), PlatformMakeRect(0, 22, 1440, 878));
}

TEST(DesktopPlacement, WindowsOpenWithinTheWorkAreaAndClearOfTheOthersCorners) {
    // Each window in turn, placed among those placed before it.
    const PlatformFRect area = PlatformMakeRect(2, 40, 800, 360);
    const struct {
        const char* what;
        PlatformFRect asked;
        bool cascade;
        PlatformFPoint placed;
    } cases[] = {
        {"the first one, into the work area", PlatformMakeRect(0, 0, 300, 200), true, {2, 40}},
        {"the next at the same place: a step down and right", PlatformMakeRect(0, 0, 300, 200), true, {26, 64}},
        {"a few points off another's corner: past both", PlatformMakeRect(4, 42, 300, 200), true, {52, 90}},
        {"elsewhere: left alone", PlatformMakeRect(400, 100, 300, 200), true, {400, 100}},
        {"not cascaded (a dialog): within the area only", PlatformMakeRect(0, 300, 300, 200), false, {2, 200}},
        {"a step would pass the bottom: again from the top, further right", PlatformMakeRect(0, 0, 300, 340), true,
         {26, 40}},
    };
    std::vector<PlatformFPoint> corners;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlatformFRect placed = PlatformPlaceOnDesktop(c.asked, area, corners, c.cascade);
        EXPECT_EQ(placed, PlatformMakeRect(c.placed.x, c.placed.y, c.asked.size.width, c.asked.size.height));
        if (c.cascade) corners.push_back(placed.origin);
    }
    // A window as large as the area or larger: at its corner when that is free; on another's
    // corner, a step smaller and a step down and right, clear of the window it would hide.
    EXPECT_EQ(PlatformPlaceOnDesktop(PlatformMakeRect(50, 50, 900, 500), area, {}, true),
              PlatformMakeRect(2, 40, 900, 500));
    EXPECT_EQ(PlatformPlaceOnDesktop(PlatformMakeRect(0, 0, 800, 360), area, {{2, 40}}, true),
              PlatformMakeRect(26, 64, 776, 336));
    EXPECT_EQ(PlatformPlaceOnDesktop(PlatformMakeRect(50, 50, 900, 500), area, {{2, 40}}, true),
              PlatformMakeRect(26, 50, 776, 336));
    // A dialog keeps its size.
    EXPECT_EQ(PlatformPlaceOnDesktop(PlatformMakeRect(0, 0, 800, 360), area, {{2, 40}}, false),
              PlatformMakeRect(2, 40, 800, 360));
}
