// The desktop web engine in a real GTK window (run under a virtual display): a local
// page loads, its title and the end of loading arrive, its script's variables and
// functions answer, and a missing page reaches the failure.
#include "platform/web/webkit/PlatformWebKitEngine.h"
#include "platform/wm/PlatformPasteboard.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

class Recorder : public PlatformWebEngineClient {
public:
    std::vector<std::string> events;
    bool done = false;
    void MainFrameStarted(PlatformWebEngine&, const std::string& url) override { events.push_back("start " + url); }
    void MainFrameTitle(PlatformWebEngine&, const std::string& title) override {
        if (!title.empty()) events.push_back("title " + title);
    }
    void MainFrameFinished(PlatformWebEngine&) override {
        events.push_back("finish");
        done = true;
    }
    void MainFrameFailed(PlatformWebEngine&, const std::string& error) override {
        events.push_back("error " + error);
        done = true;
    }
    bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

// Turns the main loop until the condition holds, at most a bounded time.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
    return condition();
}
bool WaitUntilDone(Recorder& client) {
    return WaitUntil([&] { return client.done; });
}

class WebKitEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window), 480, 320);
        overlay = gtk_overlay_new();
        gtk_container_add(GTK_CONTAINER(window), overlay);
        gtk_widget_show_all(window);
    }
    void TearDown() override {
        if (window) gtk_widget_destroy(window);
    }
    GtkWidget* window = nullptr;
    GtkWidget* overlay = nullptr;
    TempFolder dir;
};

}  // namespace

TEST_F(WebKitEngineTest, ALocalPageLoadsWithItsTitleAndItsScript) {
    dir.Write("page.html",
              "<html><head><title>Page d'essai</title></head><body><p>Bonjour</p><script>\n"
              "var compte = \"Banque\";\n"
              "function joindre(a, b) { return a + \"|\" + b; }\n"
              "</script></body></html>");
    PlatformView host(PlatformMakeRect(10, 20, 300, 200));
    PlatformWebKitEngine engine(host, [this](PlatformView&) { return GTK_OVERLAY(overlay); });
    Recorder client;
    engine.SetClient(&client);
    EXPECT_EQ(gtk_widget_get_parent(engine.Widget()), overlay);
    EXPECT_EQ(gtk_widget_get_margin_start(engine.Widget()), 10);
    EXPECT_EQ(gtk_widget_get_margin_top(engine.Widget()), 20);

    const std::string url = PlatformFileURL(dir.Path("page.html"), false);
    engine.LoadURL(url);
    // The title may come after the end of loading: the page's process tells it apart.
    ASSERT_TRUE(WaitUntil([&] { return client.done && client.Has("title Page d'essai"); }));
    EXPECT_EQ(client.events.front(), "start " + url);
    EXPECT_TRUE(client.Has("finish"));
    EXPECT_TRUE(std::none_of(client.events.begin(), client.events.end(),
                             [](const std::string& e) { return e.rfind("error ", 0) == 0; }));
    EXPECT_EQ(engine.Title(), "Page d'essai");
    EXPECT_EQ(engine.URL(), url);

    EXPECT_EQ(engine.GetGlobal("compte").text, "Banque");
    EXPECT_TRUE(engine.GetGlobal("absente").IsUndefined());
    EXPECT_TRUE(engine.SetGlobal("compte", "quote \" and \\ and\nline"));
    EXPECT_EQ(engine.GetGlobal("compte").text, "quote \" and \\ and\nline");
    EXPECT_EQ(engine.CallFunction("joindre", {"a", "b"}).text, "a|b");
    EXPECT_TRUE(engine.CallFunction("absente", {}).IsUndefined());

    // Select all, then copy to the program's pasteboard.
    EXPECT_FALSE(engine.CanExecute(PlatformWebEditingCommand::Paste));  // nothing editable
    ASSERT_TRUE(engine.Execute(PlatformWebEditingCommand::SelectAll));
    EXPECT_NE(engine.SelectedText().find("Bonjour"), std::string::npos);
    ASSERT_TRUE(engine.Execute(PlatformWebEditingCommand::Copy));
    EXPECT_EQ(PlatformPasteboard::General().String(), engine.SelectedText());
    engine.SetClient(nullptr);
}

// The page shown in its place says so in French (not the engine's English page), and
// its own loading is not told as the page's.
TEST_F(WebKitEngineTest, AMissingPageReachesTheFailureAndShowsAFrenchPage) {
    PlatformView host(PlatformMakeRect(0, 0, 200, 100));
    PlatformWebKitEngine engine(host, [this](PlatformView&) { return GTK_OVERLAY(overlay); });
    Recorder client;
    engine.SetClient(&client);
    engine.LoadURL(PlatformFileURL(dir.Path("absente.html"), false));
    ASSERT_TRUE(WaitUntilDone(client));
    ASSERT_FALSE(client.events.empty());
    EXPECT_EQ(client.events.back().rfind("error ", 0), 0u) << client.events.back();
    ASSERT_TRUE(WaitUntil([&] { return engine.Title() == "Page inaccessible" && !engine.IsLoading(); },
                          std::chrono::seconds(30)))
        << engine.Title();
    ASSERT_TRUE(engine.Execute(PlatformWebEditingCommand::SelectAll));
    const std::string text = engine.SelectedText();
    EXPECT_NE(text.find("Cette page ne peut pas être affichée"), std::string::npos) << text;
    EXPECT_NE(text.find("absente.html"), std::string::npos) << text;
    // After the failure, only the page's title is told (the window shows it).
    EXPECT_FALSE(client.Has("finish"));
    const auto failure = std::find_if(client.events.begin(), client.events.end(),
                                      [](const std::string& e) { return e.rfind("error ", 0) == 0; });
    ASSERT_NE(failure, client.events.end());
    for (auto it = failure + 1; it != client.events.end(); ++it) EXPECT_EQ(it->rfind("title ", 0), 0u) << *it;
    engine.SetClient(nullptr);
}

// Printed through WebKit's print operation, without its dialog: a PDF of A5 sheets
// without margins holding the page's text, written whole where the settings say. The
// page names its encoding, or its accented title would be read as Latin-1.
TEST_F(WebKitEngineTest, APagePrintsToAPdfWithoutADialog) {
    dir.Write("releve.html",
              "<html><head><meta charset=\"utf-8\"><title>Relevé de mars</title></head><body><h1>Relevé de mars</h1>"
              "<p>Loyer 650,00</p><p>Épicerie 84,20</p></body></html>");
    PlatformView host(PlatformMakeRect(0, 0, 300, 200));
    PlatformWebKitEngine engine(host, [this](PlatformView&) { return GTK_OVERLAY(overlay); });
    Recorder client;
    engine.SetClient(&client);
    engine.LoadURL(PlatformFileURL(dir.Path("releve.html"), false));
    ASSERT_TRUE(WaitUntil([&] { return client.done && client.Has("title Relevé de mars"); }));

    PlatformPrintInfo info;
    ASSERT_TRUE(info.format.SetPaper("A5"));
    info.format.marginTop = info.format.marginLeft = info.format.marginBottom = info.format.marginRight = 0;
    info.settings.pdfPath = dir.Path("releve.pdf");
    ASSERT_TRUE(engine.Print(info, engine.Title()));
    std::string out = RunCommand("pdfinfo '" + info.settings.pdfPath + "'");
    EXPECT_NE(out.find("420 x 595 pts (A5)"), std::string::npos) << out;
    out = RunCommand("pdftotext '" + info.settings.pdfPath + "' -");
    EXPECT_NE(out.find("Loyer 650,00"), std::string::npos) << out;
    EXPECT_NE(out.find("Épicerie 84,20"), std::string::npos) << out;
    engine.SetClient(nullptr);
}
