#include "graphics/CPPrintable.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class GreyPage : public CPPrintPage {
public:
    using CPPrintPage::CPPrintPage;
    bool IsColorPage() override { return false; }
};

class PrintedPane : public CPView {
public:
    explicit PrintedPane(CPWindow* w) : CPView(w, nullptr, 1, 0, 0, 200, 100, 0) {}
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override {
        seen.push_back(std::string(IsPrinting() ? "printing" : "screen") + (IsColorPane(env) ? " colour" : " grey") +
                       " " + std::to_string(update.bottom) + "/" + std::to_string(clip.right));
        if (fail) throw std::runtime_error("no ink");
    }
    std::vector<std::string> seen;
    bool fail = false;
};

}  // namespace

using PanePrinting = HeadlessFixture;

TEST_F(PanePrinting, PanesPrintOnePageWithThePagesColours) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    PrintedPane pane(&window);
    short first = 0, count = 0;
    bool flag = false;
    pane.Paginate(Rect{0, 0, 500, 400}, &first, &count, &flag);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(flag);
    // The bare printable says otherwise for the flag.
    CPPrintable plain;
    plain.Paginate(Rect{}, &first, &count, &flag);
    EXPECT_FALSE(flag);

    PlatformImage image(200, 100);
    auto context = PlatformCGContext::ForImage(image, false);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 100, 200}, false);
    CPPrintDoc doc(1, 1, 1, 1);
    GreyPage grey(doc, 1, 1, 1, Rect{0, 0, 100, 200}, &env);
    CPPrintPage colour(doc, 1, 1, 1, Rect{0, 0, 100, 200}, &env);
    pane.Print(doc, grey, &env, Rect{0, 0, 80, 150});
    EXPECT_FALSE(pane.IsPrinting());
    EXPECT_EQ(pane.GetPrintPage(), nullptr);
    pane.fail = true;  // dropped: the job goes on
    EXPECT_NO_THROW(pane.Print(doc, colour, &env, Rect{0, 0, 90, 160}));
    EXPECT_FALSE(pane.IsPrinting());
    pane.fail = false;
    pane.DrawContents(&env, Rect{0, 0, 1, 2}, Rect{0, 0, 1, 2});
    EXPECT_EQ(pane.seen, (std::vector<std::string>{"printing grey 80/150", "printing colour 90/160", "screen colour 1/2"}));
}
