#include "cocoa/CocoaWebViewController.h"
#include "core/CPCoreHooks.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "platform/web/PlatformFakeWebEngine.h"
#include "platform/web/PlatformWebEngine.h"
#include "tests/support/CountedWebEngines.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/CPHelpBookViewer.h"
#include "ui/CPWebView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

class HelpBookTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        for (const char* folder : {"livre", "autre"}) std::filesystem::create_directories(dir.Path(folder));
        dir.Write("livre/index-aide.txt",
                  "# L'aide de Kambrio\n"
                  "page 0 index.html\n"
                  "page 12 comptes.html\n"
                  "anchor 3401 comptes.html#ouvrir\n"
                  "keyword releves.html#import Relevé bancaire\n"
                  "keyword ../secret.html secret\n"
                  "keyword disparue.html page disparue\n"
                  "keyword lien.html lien sortant\n"
                  "keyword ailleurs/secret.html dossier sortant\n"
                  "keyword interne.html lien interne\n");
        for (const char* page : {"index.html", "comptes.html", "releves.html"})
            dir.Write(std::string("livre/") + page, std::string("<title>") + page + "</title>");
        dir.Write("secret.html", "<title>secret</title>");
        // Links inside the book: to a page outside, to the folder above, to a page of the book.
        std::filesystem::create_symlink(dir.Path("secret.html"), dir.Path("livre/lien.html"));
        std::filesystem::create_symlink(dir.path, dir.Path("livre/ailleurs"));
        std::filesystem::create_symlink(dir.Path("livre/comptes.html"), dir.Path("livre/interne.html"));
        dir.Write("autre/index-aide.txt", "page 1 un.html\n");
        dir.Write("autre/un.html", "<title>Autre livre</title>");
        viewer = std::make_unique<CPHelpBookViewer>(
            supervisor, [this](const unsigned char* book, const unsigned char* name, FSSpec* file) {
                const std::string bookName = book && book[0] ? std::string(reinterpret_cast<const char*>(book + 1), book[0]) : "livre";
                if (bookName != "livre" && bookName != "autre") return false;
                return PlatformMakeSpec(dir.Path(bookName), name, file) == 0;
            });
        gCoreHooks.helpViewer = viewer.get();
    }
    void TearDown() override {
        gCoreHooks.helpViewer = nullptr;
        viewer.reset();
        PlatformSetBundleValue("CFBundleHelpBookName", std::nullopt);
        HeadlessFixture::TearDown();
    }
    std::string Shown() const {
        CPWebView* view = viewer->GetWebView();
        return view && view->HasEngine() ? view->GetPlatformWebView().URL() : std::string();
    }
    std::string Url(const std::string& page) const { return PlatformFileURL(dir.Path(page), false); }

    TempFolder dir;
    Supervisor supervisor;
    std::unique_ptr<CPHelpBookViewer> viewer;
};

}  // namespace

TEST_F(HelpBookTest, PagesAnchorsAndKeywordsOpenInTheHelpWindow) {
    ASSERT_TRUE(CPDisplayApplicationHelp(nullptr, 12));
    EXPECT_EQ(Shown(), Url("livre/comptes.html"));
    CPWindow* window = viewer->GetWebView()->GetTitleWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    unsigned char title[256];
    window->GetName(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "comptes.html");

    // The same window shows the next page.
    ASSERT_TRUE(CPDisplayApplicationHelpByID(nullptr, 3401));
    EXPECT_EQ(Shown(), Url("livre/comptes.html") + "#ouvrir");
    EXPECT_EQ(viewer->GetWebView()->GetTitleWindow(), window);

    // Keywords ignore case and accents (Mac Roman 0x8E is é).
    ASSERT_TRUE(CPDisplayApplicationHelpByKeyword(nullptr, CPString("RELEV\x8E bancaire")));
    EXPECT_EQ(Shown(), Url("livre/releves.html") + "#import");
    ASSERT_TRUE(CPDisplayApplicationHelpByKeyword(nullptr, CPString("releve BANCAIRE")));
    // A link that stays in the book is followed.
    ASSERT_TRUE(CPDisplayApplicationHelpByKeyword(nullptr, CPString("lien interne")));
    EXPECT_EQ(Shown(), Url("livre/interne.html"));

    // Another book beside the application, by name.
    ASSERT_TRUE(CPDisplayApplicationHelp(CPString("autre"), 1));
    EXPECT_EQ(Shown(), Url("autre/un.html"));

    // The book's first page when the application names its book.
    EXPECT_FALSE(CPDisplayApplicationHelp());
    PlatformSetBundleValue("CFBundleHelpBookName", "Aide Kambrio");
    ASSERT_TRUE(CPDisplayApplicationHelp());
    EXPECT_EQ(Shown(), Url("livre/index.html"));
}

TEST_F(HelpBookTest, NothingMatchingAnswersFalseAndShowsNothing) {
    const struct {
        const char* what;
        bool shown;
    } cases[] = {
        {"keyword inconnu", CPDisplayApplicationHelpByKeyword(nullptr, CPString("inconnu"))},
        {"empty keyword", CPDisplayApplicationHelpByKeyword(nullptr, CPString(""))},
        {"page not in the index", CPDisplayApplicationHelp(nullptr, 99)},
        {"anchor not in the index", CPDisplayApplicationHelpByID(nullptr, 1)},
        {"target outside the book", CPDisplayApplicationHelpByKeyword(nullptr, CPString("secret"))},
        {"target missing", CPDisplayApplicationHelpByKeyword(nullptr, CPString("page disparue"))},
        {"link to a page outside the book", CPDisplayApplicationHelpByKeyword(nullptr, CPString("lien sortant"))},
        {"link to a folder outside the book", CPDisplayApplicationHelpByKeyword(nullptr, CPString("dossier sortant"))},
        {"unknown book", CPDisplayApplicationHelp(CPString("absent"), 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.shown);
    }
    EXPECT_EQ(viewer->GetWebView(), nullptr);

    // Without a viewer there is no help at all.
    gCoreHooks.helpViewer = nullptr;
    EXPECT_FALSE(CPDisplayApplicationHelp(nullptr, 12));
}

TEST_F(HelpBookTest, ClosingTheHelpWindowLetsTheNextCallOpenAnother) {
    ASSERT_TRUE(CPDisplayApplicationHelp(nullptr, 12));
    CPWindow* window = viewer->GetWebView()->GetTitleWindow();
    ASSERT_NE(window, nullptr);
    window->GetWindowOwner()->CloseAsked();  // the owner goes, and its window with it
    EXPECT_EQ(viewer->GetWebView(), nullptr);
    ASSERT_TRUE(CPDisplayApplicationHelp(nullptr, 0));
    EXPECT_EQ(Shown(), Url("livre/index.html"));
}

// The help window follows the web panes' rule: with a desktop's engine (slow to make) none
// is made before the window is on the screen. A viewer that showed nothing makes none; a
// page asked waits for its window, then loads; a window closed before it showed leaves
// nothing behind.
TEST_F(HelpBookTest, TheEngineIsMadeOnceTheHelpWindowShows) {
    CountedWebEngines engines(true);
    int& made = engines.made;
    PlatformEventPump& pump = PlatformEventPump::Shared();
    const auto later = [&pump](uint32_t ticks) {
        pump.AdvanceTo(pump.Now() + ticks, PlatformRunLoopMode::Default);
    };

    later(60);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(viewer->GetWebView(), nullptr);

    // Closed before it was on the screen: no engine, then or later.
    ASSERT_TRUE(CPDisplayApplicationHelp(nullptr, 12));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(viewer->GetWebView()->Controller()->pendingURL(), Url("livre/comptes.html"));
    viewer->GetWebView()->GetTitleWindow()->GetWindowOwner()->CloseAsked();
    ASSERT_EQ(viewer->GetWebView(), nullptr);
    later(60);
    EXPECT_EQ(made, 0);

    // Shown: the page waits for the window, then loads; the next page goes to the same engine.
    ASSERT_TRUE(CPDisplayApplicationHelpByID(nullptr, 3401));
    CPWindow* window = viewer->GetWebView()->GetTitleWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Shown(), "");
    later(30);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Shown(), Url("livre/comptes.html") + "#ouvrir");
    unsigned char title[256];
    window->GetName(title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "comptes.html");
    ASSERT_TRUE(CPDisplayApplicationHelp(nullptr, 0));
    EXPECT_EQ(Shown(), Url("livre/index.html"));
    EXPECT_EQ(made, 1);
}
