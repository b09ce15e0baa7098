#include "cocoa/CocoaWebViewController.h"
#include "core/CPCommandHandler.h"
#include "core/CocoaStrings.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformEvent.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/web/PlatformFakeWebEngine.h"
#include "platform/wm/PlatformPasteboard.h"
#include "tests/support/CountedWebEngines.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWebView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

class Commands : public CPCommandHandler {
public:
    std::vector<uint32_t> run;
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t, bool* enabled, bool* checked) override {
        *enabled = true;
        *checked = false;
        return true;
    }
    bool DoCommand(uint32_t command) override {
        run.push_back(command);
        return true;
    }
};

// Records what reaches the pane, in order, then does what the pane does.
class LoggingWebView : public CPWebView {
public:
    using CPWebView::CPWebView;
    std::vector<std::string> log;
    bool allowWindows = true;
    std::optional<std::string> destinationFolder;
    std::string destinationName;
    bool overwrite = false;
    std::vector<CPSubWebViewWindowOwner*> opened;

    void PageLoadingStarted(const unsigned char* u) override { Log("start", u), CPWebView::PageLoadingStarted(u); }
    void PageLoadingFinished() override { log.push_back("finish"), CPWebView::PageLoadingFinished(); }
    void PageTitleChanged(const unsigned char* t) override { Log("title", t), CPWebView::PageTitleChanged(t); }
    void LoadingErrorOccured(const unsigned char* t) override { Log("error", t), CPWebView::LoadingErrorOccured(t); }
    void ResourceLoadingStarted(const unsigned char* n) override {
        Log("resource", n), CPWebView::ResourceLoadingStarted(n);
    }
    void ResourceLoadingFinished(const unsigned char* n) override {
        Log("resource done", n), CPWebView::ResourceLoadingFinished(n);
    }
    void ResourceLoadingFailed(const unsigned char* n) override {
        Log("resource failed", n), CPWebView::ResourceLoadingFailed(n);
    }
    void MouseOverLink(const unsigned char* u) override { Log("over", u), CPWebView::MouseOverLink(u); }
    void ShowWebView() override { log.push_back("show"); }
    void DownloadDidBegin(uint32_t, const unsigned char* u) override { Log("download", u); }
    void DownloadDidFinish(uint32_t, const unsigned char* u) override { Log("downloaded", u); }
    CPWebView* OpenNewWebView(const unsigned char* u) override {
        Log("new window", u);
        if (!allowWindows) return nullptr;
        CPWebView* view = CPWebView::OpenNewWebView(u);
        // The new view's owner is its window's owner.
        opened.push_back(static_cast<CPSubWebViewWindowOwner*>(WindowOwnerOf(view)));
        return view;
    }
    bool GetDownloadDestination(uint32_t, const unsigned char*, FSSpec* folder, unsigned char* name,
                                bool* replace) override {
        if (!destinationFolder) return false;
        PlatformPathToSpec(*destinationFolder, folder);
        if (!destinationName.empty()) stringToPString(destinationName, name);
        *replace = overwrite;
        return true;
    }

    std::string Status() {
        unsigned char s[256];
        GetStatus(s);
        return stringWithPString(s);
    }
    PlatformFakeWebEngine& Engine() { return dynamic_cast<PlatformFakeWebEngine&>(GetPlatformWebView()); }

private:
    void Log(const char* what, const unsigned char* text) { log.push_back(std::string(what) + " " + stringWithPString(text)); }
    static CPWindowOwner* WindowOwnerOf(CPPane* pane) {
        for (CPPaneContainer* c = pane->GetParent(); c; c = c->GetParent())
            if (auto* w = dynamic_cast<CPWindow*>(c)) return w->GetWindowOwner();
        return nullptr;
    }
};

// Scripted answers that also keep what the question offered.
class Answers : public PlatformScriptedInteraction {
public:
    std::vector<std::string> offeredTexts, offeredNames;
    bool AskText(const PlatformMessage& prompt, std::string& text) override {
        offeredTexts.push_back(text);
        return PlatformScriptedInteraction::AskText(prompt, text);
    }
    bool SaveFile(const PlatformMessage& prompt, const std::string& defaultName, const FSSpec* location, FSSpec& chosen,
                  bool& replacing) override {
        offeredNames.push_back(defaultName);
        return PlatformScriptedInteraction::SaveFile(prompt, defaultName, location, chosen, replacing);
    }
};

class StatusCounter : public CPListener {
public:
    int changes = 0;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kCPWebViewBroadcastClass && code == kCPWebViewStatusChanged) ++changes;
    }
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class WebViewTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        ui = std::make_unique<PlatformScopedUI>(answers);
        std::filesystem::create_directories(pages.Path("pages"));
        pages.Write("pages/index.html",
                    "<html><head><title>Relev&eacute;s</title><link rel=stylesheet href=\"style.css\"></head><body>"
                    "<img src='logo.png'><img src=\"absent.png\">"
                    "<a href=\"suite.html\">Suite</a> <a href=\"releve.CSV\">Relevé CSV</a>"
                    "<a href=\"callback?cmd=1234\">Commande</a> <a href=\"CallBack?CMD=12\">Douze</a>"
                    "<a href=\"callback?x=1\">Autre</a> <a href=\"aide.html\" target=\"_blank\">Aide</a>"
                    "<a href=\"donnees\">Données</a> <a href=\"callback?cmd=7abc\">Sept</a>"
                    "<a href=\"callback?cmd=12&amp;x=1\">Douze et plus</a> <a href=\"callback?cmd=\">Vide</a>"
                    "<a href=\"callback?cmd=99999999999\">Trop</a></body></html>");
        pages.Write("pages/style.css", "body {}");
        pages.Write("pages/logo.png", "png");
        pages.Write("pages/suite.html", "<title>Suite</title>");
        pages.Write("pages/aide.html", "<title>Aide</title><p>Aide</p>");
        pages.Write("pages/releve.CSV", "date;montant\n");
        pages.Write("pages/notes.txt", "des notes");
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        view = std::make_unique<LoggingWebView>(supervisor, window.get(), nullptr, 1, 0, 0, 400, 300, 0, &commands);
        CPWebView::SetCommandPageFolders({pages.Path("pages")});
        PlatformFakeWebSite::Install(&site);
    }
    void TearDown() override {
        PlatformFakeWebSite::Install(nullptr);
        CPWebView::SetCommandPageFolders({});
        for (CPSubWebViewWindowOwner* owner : view->opened) delete owner;
        view.reset();
        window.reset();
        ui.reset();
        HeadlessFixture::TearDown();
    }
    std::string Page(const std::string& name) { return PlatformFileURL(pages.Path("pages/" + name), false); }
    void Load(const std::string& name) {
        view->SetURL(Pascal(Page(name)));
        view->log.clear();
    }

    Answers answers;
    std::unique_ptr<PlatformScopedUI> ui;
    TempFolder pages;
    Supervisor supervisor;
    Commands commands;
    PlatformFakeWebSite site;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<LoggingWebView> view;
};

}  // namespace

TEST_F(WebViewTest, ALocalPageReportsStartResourcesTitleAndFinish) {
    StatusCounter counter;
    view->AddListener(&counter, true);
    view->SetTitleWindow(window.get());
    const std::string url = Page("index.html");
    view->SetURL(Pascal(url));
    const std::vector<std::string> expected = {
        "start " + url,
        "resource " + url,
        "resource done " + url,
        "title Relevés",
        "resource " + Page("style.css"),
        "resource done " + Page("style.css"),
        "resource " + Page("logo.png"),
        "resource done " + Page("logo.png"),
        "resource " + Page("absent.png"),
        "resource failed Fichier introuvable : " + pages.Path("pages/absent.png"),
        "finish",
    };
    EXPECT_EQ(view->log, expected);
    EXPECT_EQ(view->Status(), "Chargement terminé");
    EXPECT_FALSE(view->IsLoading());
    unsigned char title[256];
    window->GetName(title);
    EXPECT_EQ(stringWithPString(title), "Relevés");
    // Every status change and the title were broadcast.
    EXPECT_EQ(counter.changes, 11);
    CocoaWebViewController& controller = *view->Controller();
    EXPECT_EQ(controller.url(), url);
    EXPECT_EQ(controller.resourceCount(), 4);
    EXPECT_EQ(controller.resourceCompletedCount(), 3);
    EXPECT_EQ(controller.resourceFailedCount(), 1);
    view->RemoveListener(&counter);
}

TEST_F(WebViewTest, APageThatFailsReachesTheFailureWithTheEngineError) {
    StatusCounter counter;
    view->AddListener(&counter, true);
    const std::string url = Page("absente.html");
    view->SetURL(Pascal(url));
    ASSERT_FALSE(view->log.empty());
    EXPECT_EQ(view->log.back(), "error Fichier introuvable : " + pages.Path("pages/absente.html"));
    EXPECT_EQ(view->log.front(), "start " + url);
    EXPECT_GE(counter.changes, 1);

    // An unknown host fails the same way.
    view->log.clear();
    view->SetURL(Pascal("http://nulle-part.invalid/"));
    EXPECT_EQ(view->log.back(), "error Serveur introuvable : http://nulle-part.invalid/");
    view->RemoveListener(&counter);
}

TEST_F(WebViewTest, StatusFollowsResourcesOnlyWhileLoading) {
    view->PageLoadingStarted(Pascal("http://a/"));
    EXPECT_EQ(view->Status(), "Chargement de http://a/");
    view->ResourceLoadingStarted(Pascal("img.png"));
    EXPECT_EQ(view->Status(), "Attente de img.png");
    view->ResourceLoadingFailed(Pascal("img.png"));
    EXPECT_EQ(view->Status(), "Erreur lors du chargement de img.png");
    view->PageLoadingFinished();
    view->ResourceLoadingFailed(Pascal("tard.png"));
    EXPECT_EQ(view->Status(), "Chargement terminé");
}

TEST_F(WebViewTest, HoveringALinkShowsItsAddress) {
    Load("index.html");
    ASSERT_TRUE(view->Engine().HoverLink("Suite"));
    EXPECT_EQ(view->Status(), Page("suite.html"));
    view->Engine().HoverNothing();
    EXPECT_EQ(view->Status(), "");
    EXPECT_FALSE(view->Engine().HoverLink("pas de tel lien"));
}

TEST_F(WebViewTest, AnAddressWithoutSchemeGoesOverHttps) {
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {{"www.banque.fr", "https://www.banque.fr"},
                 {"", ""},
                 {"http://www.banque.fr/", "http://www.banque.fr/"},
                 {"file:///tmp/x.html", "file:///tmp/x.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        view->SetURL(Pascal(c.given));
        unsigned char url[256];
        view->GetURL(url);
        EXPECT_EQ(Text(url), c.kept);
    }
}

TEST_F(WebViewTest, ClickedLinksAreFollowedDownloadedRunOrIgnored) {
    const FSSpec saved = pages.Spec("enregistre.csv");
    answers.saveFileAnswers.push_back(saved);
    const struct {
        const char* link;
        const char* shownAfter;  // the page shown after the click
        std::vector<uint32_t> commands;
        bool downloaded;
    } cases[] = {
        {"Suite", "suite.html", {}, false},
        {"Relevé CSV", "index.html", {}, true},
        {"Commande", "index.html", {1234}, false},
        {"Douze", "index.html", {12}, false},
        // A call-back is "cmd=" and a number, nothing else: none of these runs a command.
        {"Sept", "index.html", {}, false},
        {"Douze et plus", "index.html", {}, false},
        {"Vide", "index.html", {}, false},
        {"Trop", "index.html", {}, false},
        {"Autre", "index.html", {}, false},  // followed, but there is no such page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Load("index.html");
        commands.run.clear();
        ASSERT_TRUE(view->Engine().ClickLink(c.link));
        EXPECT_EQ(view->Engine().URL(), Page(c.shownAfter));
        EXPECT_EQ(commands.run, c.commands);
        const bool downloaded = std::find(view->log.begin(), view->log.end(), "downloaded " + Page("releve.CSV")) !=
                                view->log.end();
        EXPECT_EQ(downloaded, c.downloaded);
    }
    // The ordinary link not followed to nowhere: it was tried.
    EXPECT_EQ(view->log.front(), "start " + Page("callback") + "?x=1");
    EXPECT_EQ(Read(pages.Path("enregistre.csv")), "date;montant\n");
    ASSERT_EQ(answers.offeredNames.size(), 1u);
    EXPECT_EQ(answers.offeredNames[0], "releve.CSV");
}

TEST_F(WebViewTest, CallbackLinksRunOnlyFromTheProgramsOwnPages) {
    // A web page's call-back link neither runs nor goes anywhere.
    site.Serve("http://banque.example/", "<a href='/callback?cmd=1234'>Commande</a>");
    view->SetURL(Pascal("http://banque.example/"));
    ASSERT_TRUE(view->Engine().ClickLink("Commande"));
    EXPECT_TRUE(commands.run.empty());
    EXPECT_EQ(view->Engine().URL(), "http://banque.example/");

    // A local page outside the program's folders is no better.
    CPWebView::SetCommandPageFolders({pages.Path("ailleurs")});
    Load("index.html");
    ASSERT_TRUE(view->Engine().ClickLink("Commande"));
    EXPECT_TRUE(commands.run.empty());
    EXPECT_EQ(view->Engine().URL(), Page("index.html"));

    // Without a command handler the link is an ordinary one.
    LoggingWebView plain(supervisor, window.get(), nullptr, 2, 0, 0, 100, 100, 0, nullptr);
    CPWebView::SetCommandPageFolders({pages.Path("pages")});
    plain.SetURL(Pascal(Page("index.html")));
    ASSERT_TRUE(plain.Engine().ClickLink("Commande"));
    EXPECT_EQ(plain.log.back(), "error Fichier introuvable : " + pages.Path("pages/callback"));
}

TEST_F(WebViewTest, TextResponsesAreDownloadedByContentType) {
    site.Serve("http://banque.example/export", "a;b\n", "text/csv");
    site.Serve("http://banque.example/page", "<title>Page</title>", "TEXT/HTML");
    answers.saveFileAnswers.push_back(pages.Spec("export.csv"));
    answers.saveFileAnswers.push_back(pages.Spec("pages/notes.txt"));  // exists: not replaced
    view->SetURL(Pascal("http://banque.example/export"));
    EXPECT_EQ(Read(pages.Path("export.csv")), "a;b\n");
    Load("notes.txt");
    EXPECT_EQ(Read(pages.Path("pages/notes.txt")), "des notes");
    EXPECT_EQ(answers.Of(PlatformRequestKind::Warning).size(), 1u);

    const struct {
        const char* type;
        bool download;
    } types[] = {{"text/plain", true}, {"TEXT/CSV", true}, {"text/xml", true}, {"application/x-csv", true},
                 {"text/tab-separated-value", true}, {"text/html", false}, {"application/pdf", false}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        EXPECT_EQ(view->DownloadFile(Pascal(t.type)), t.download);
    }
}

TEST_F(WebViewTest, DownloadsGoWhereThePaneSaysWithAPlainNameAndNeverReplaceUnasked) {
    view->destinationFolder = pages.Path("recus");
    std::filesystem::create_directories(pages.Path("recus"));
    view->destinationName = "../../echappe.csv";
    Load("index.html");
    ASSERT_TRUE(view->Engine().ClickLink("Relevé CSV"));
    EXPECT_EQ(Read(pages.Path("recus/echappe.csv")), "date;montant\n");
    EXPECT_FALSE(std::filesystem::exists(pages.Path("echappe.csv")));

    // Again: the file is there, the pane did not allow replacing it.
    pages.Write("recus/echappe.csv", "ancien");
    ASSERT_TRUE(view->Engine().ClickLink("Relevé CSV"));
    EXPECT_EQ(Read(pages.Path("recus/echappe.csv")), "ancien");
    EXPECT_EQ(answers.Of(PlatformRequestKind::Warning).size(), 1u);
    view->overwrite = true;
    ASSERT_TRUE(view->Engine().ClickLink("Relevé CSV"));
    EXPECT_EQ(Read(pages.Path("recus/echappe.csv")), "date;montant\n");

    // A symbolic link at the destination is neither written through (dangling, it would
    // make a file out of the folder) nor replaced, even where replacing was allowed.
    std::filesystem::create_symlink(pages.Path("dehors.csv"), pages.Path("recus/lien.csv"));
    pages.Write("cible.csv", "garde");
    std::filesystem::create_symlink(pages.Path("cible.csv"), pages.Path("recus/vers-cible.csv"));
    for (const bool replace : {false, true}) {
        view->overwrite = replace;
        for (const char* name : {"lien.csv", "vers-cible.csv"}) {
            SCOPED_TRACE(name);
            view->destinationName = name;
            ASSERT_TRUE(view->Engine().ClickLink("Relevé CSV"));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(pages.Path("dehors.csv")));
    EXPECT_EQ(Read(pages.Path("cible.csv")), "garde");
    EXPECT_TRUE(std::filesystem::is_symlink(pages.Path("recus/vers-cible.csv")));
    const auto warnings = answers.Of(PlatformRequestKind::Warning);
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_NE(PlatformMacRomanToUTF8(warnings.back().message.text).find("« vers-cible.csv » est un lien symbolique"),
              std::string::npos);
    view->destinationName = "../../echappe.csv";
    view->overwrite = false;

    // A folder that does not exist: the user is asked; cancelling saves nothing.
    view->destinationFolder = pages.Path("absent");
    answers.saveFileAnswers.push_back(std::nullopt);
    ASSERT_TRUE(view->Engine().ClickLink("Relevé CSV"));
    EXPECT_EQ(answers.Of(PlatformRequestKind::SaveFile).size(), 1u);
    EXPECT_EQ(answers.Of(PlatformRequestKind::Warning).size(), 5u);

    const struct {
        const char* suggested;
        const char* name;
    } names[] = {{"releve.ofx", "releve.ofx"},      {"a/b/c.qif", "c.qif"},   {"..\\..\\x.txt", "x.txt"},
                 {".bashrc", "bashrc"},             {"...", "telechargement"}, {"", "telechargement"},
                 {"re\nle\tve.csv", "releve.csv"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.suggested);
        EXPECT_EQ(CocoaDownloadFileName(n.suggested), n.name);
    }
}

TEST_F(WebViewTest, ALinkOpeningAWindowGetsANewWebViewOrNone) {
    Load("index.html");
    ASSERT_TRUE(view->Engine().ClickLink("Aide"));
    ASSERT_EQ(view->opened.size(), 1u);
    CPSubWebViewWindowOwner* owner = view->opened[0];
    EXPECT_EQ(owner->GetOpener(), view.get());
    ASSERT_NE(owner->GetWebView(), nullptr);
    EXPECT_EQ(owner->GetWebView()->GetPlatformWebView().Title(), "Aide");
    EXPECT_EQ(owner->GetWebView()->GetCommandHandler(), &commands);
    EXPECT_TRUE(owner->GetWindow()->IsVisible());
    short width = 0, height = 0;
    owner->GetWebView()->GetSize(&width, &height);
    Rect frame;
    owner->GetWindow()->GetContainerFrame(&frame);
    EXPECT_EQ(width, frame.right - frame.left);
    EXPECT_EQ(height, frame.bottom - frame.top);
    EXPECT_EQ(view->log.back(), "new window " + Page("aide.html"));

    view->allowWindows = false;
    ASSERT_TRUE(view->Engine().ClickLink("Aide"));
    EXPECT_EQ(view->opened.size(), 1u);
    EXPECT_EQ(view->Engine().URL(), Page("index.html"));
}

TEST_F(WebViewTest, JavaScriptAlertConfirmAndPromptAreAnsweredByTheUser) {
    answers.yesNoAnswers.push_back(true);
    answers.textAnswers.push_back(std::string("Marie"));
    answers.textAnswers.push_back(std::nullopt);
    pages.Write("pages/script.html",
                "<title>Script</title><script>\n"
                "var ok = confirm('Continuer ?');\n"
                "var nom = prompt(\"Votre nom ?\", \"abc\");\n"
                "var rien = prompt('Encore ?');\n"
                "alert('Bonjour ' + nom);\n"
                "function joindre(a, b, c) { return a + '|' + b + '|' + c; }\n"
                "function muet(a) { var x = a; }\n"
                "function boucle(a) { return boucle(a); }\n"
                "</script><script>var avant = 'lu'; var x = ; var apres = 'lu';</script>");
    view->SetURL(Pascal(Page("script.html")));

    ASSERT_EQ(answers.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_EQ(answers.Of(PlatformRequestKind::YesNo)[0].message.text, "Continuer ?");
    ASSERT_EQ(answers.Of(PlatformRequestKind::AskText).size(), 2u);
    EXPECT_EQ(answers.offeredTexts, (std::vector<std::string>{"abc", ""}));
    ASSERT_EQ(answers.Of(PlatformRequestKind::Warning).size(), 1u);
    EXPECT_EQ(answers.Of(PlatformRequestKind::Warning)[0].message.text, "Bonjour Marie");

    unsigned char value[256];
    ASSERT_TRUE(view->GetJavaScriptVarValue(Pascal("ok"), value));
    EXPECT_EQ(Text(value), "true");
    ASSERT_TRUE(view->GetJavaScriptVarValue(Pascal("nom"), value));
    EXPECT_EQ(Text(value), "Marie");
    EXPECT_FALSE(view->GetJavaScriptVarValue(Pascal("rien"), value));  // the cancelled prompt: null
    EXPECT_FALSE(view->GetJavaScriptVarValue(Pascal("inconnue"), value));
    view->SetJavaScriptVarValue(Pascal("compte"), Pascal("Banque"));
    ASSERT_TRUE(view->GetJavaScriptVarValue(Pascal("compte"), value));
    EXPECT_EQ(Text(value), "Banque");

    // Arguments that are null are left out: two arguments, the third undefined.
    EXPECT_TRUE(view->CallJavaScriptFunction(Pascal("joindre"), Pascal("x"), nullptr, Pascal("z")));
    EXPECT_EQ(view->Engine().CallFunction("joindre", {"x", "z"}).text, "x|z|undefined");
    EXPECT_FALSE(view->CallJavaScriptFunction(Pascal("muet"), Pascal("x")));
    EXPECT_FALSE(view->CallJavaScriptFunction(Pascal("absente")));
    // A function that calls itself forever ends; a script stops at what it cannot read.
    EXPECT_FALSE(view->CallJavaScriptFunction(Pascal("boucle"), Pascal("x")));
    EXPECT_TRUE(view->GetJavaScriptVarValue(Pascal("avant"), value));
    EXPECT_FALSE(view->GetJavaScriptVarValue(Pascal("apres"), value));
}

TEST_F(WebViewTest, HistoryTextSizeSelectionAndTyping) {
    Load("index.html");
    EXPECT_FALSE(view->CanGoBack());
    view->Engine().ClickLink("Suite");
    ASSERT_TRUE(view->CanGoBack());
    view->DoGoBack();
    EXPECT_EQ(view->Engine().URL(), Page("index.html"));
    ASSERT_TRUE(view->CanGoForward());
    view->DoGoForward();
    EXPECT_EQ(view->Engine().URL(), Page("suite.html"));
    view->log.clear();
    view->DoReload();
    EXPECT_EQ(view->log.front(), "start " + Page("suite.html"));

    while (view->CanIncreaseTextSize()) view->DoIncreaseTextSize();
    EXPECT_LE(view->GetPlatformWebView().TextSizeMultiplier(), 3.0);
    EXPECT_GT(view->GetPlatformWebView().TextSizeMultiplier(), 2.0);
    while (view->CanDecreaseTextSize()) view->DoDecreaseTextSize();
    EXPECT_GE(view->GetPlatformWebView().TextSizeMultiplier(), 1.0 / 3 - 1e-6);

    view->SetUserAgent(Pascal("Kambrio/3"));
    unsigned char text[256];
    view->GetUserAgent(text);
    EXPECT_EQ(Text(text), "Kambrio/3");

    PlatformPasteboard::General().SetString("ancien");
    view->GetSelectedText(text);
    EXPECT_EQ(Text(text), "");  // nothing selected: the clipboard was emptied, nothing read
    view->Engine().SelectText("montant");
    view->GetSelectedText(text);
    EXPECT_EQ(Text(text), "montant");
    EXPECT_EQ(PlatformPasteboard::General().String(), "montant");
    view->EnterString(Pascal("12,50"));
    EXPECT_EQ(view->Engine().TypedText(), "12,50");
}

TEST_F(WebViewTest, TheEditCommandsActOnThePage) {
    Load("index.html");
    PlatformView& page = *view->GetCocoaView();
    PlatformMenuItem copy("Copier", 13), cut("Couper", 12), paste("Coller", 14), selectAll("Tout sélectionner", 16),
        print("Imprimer", 9), other("Autre", 500);
    PlatformPasteboard::General().ClearContents();
    EXPECT_EQ(page.Validate(copy), false);  // nothing selected yet
    EXPECT_EQ(page.Validate(cut), false);   // a page is not edited
    EXPECT_EQ(page.Validate(paste), false);
    EXPECT_EQ(page.Validate(print), true);
    EXPECT_EQ(page.Validate(other), std::nullopt);  // not the page's: up the chain
    EXPECT_FALSE(page.MenuAction(other));

    ASSERT_EQ(page.Validate(selectAll), true);
    EXPECT_TRUE(page.MenuAction(selectAll));
    EXPECT_EQ(view->Engine().SelectedText().rfind("Suite Relevé CSV", 0), 0u) << view->Engine().SelectedText();
    ASSERT_EQ(page.Validate(copy), true);
    EXPECT_TRUE(page.MenuAction(copy));
    EXPECT_EQ(PlatformPasteboard::General().String(), view->Engine().SelectedText());
    ASSERT_EQ(page.Validate(paste), true);
    EXPECT_TRUE(page.MenuAction(paste));
    EXPECT_EQ(view->Engine().TypedText(), view->Engine().SelectedText());
}

// The engine comes with the pane's first page: shown, drawn, read by a screen reader and
// asked for its commands without a page, a pane makes none; its pages then share one.
TEST_F(WebViewTest, APaneMakesItsEngineWithItsFirstPage) {
    CountedWebEngines engines(false);
    int& made = engines.made;
    PlatformView& page = *view->GetCocoaView();
    window->Show();
    page.SetNeedsDisplay();
    window->GetCocoaWindow()->Display();
    PlatformMenuItem copy("Copier", 13), selectAll("Tout sélectionner", 16);
    EXPECT_EQ(page.Validate(copy), false);
    EXPECT_EQ(page.Validate(selectAll), false);
    EXPECT_TRUE(page.MenuAction(selectAll)); // the page's command, with nothing to select
    EXPECT_EQ(page.DumpValue(), "");
    EXPECT_FALSE(page.AccessibleInfo().name.empty());
    EXPECT_FALSE(view->CanGoBack() || view->CanGoForward() || view->CanIncreaseTextSize() ||
                 view->CanDecreaseTextSize());
    view->DoCopy();
    page.SetFrame(PlatformMakeRect(0, 0, 300, 200));
    EXPECT_EQ(made, 0);

    Load("index.html");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(page.Validate(selectAll), true);
    Load("suite.html");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(page.DumpValue(), "Suite <" + Page("suite.html") + ">");
}

// An engine slow to make (the desktop's) waits for its window: the first page asked
// before the window shows is made a moment after it shows, and only the last address
// asked is loaded; a window shown already loads at once.
TEST_F(WebViewTest, ASlowEngineIsMadeOnceItsWindowShows) {
    CountedWebEngines engines(true);
    int& made = engines.made;
    PlatformEventPump& pump = PlatformEventPump::Shared();
    const auto later = [&pump](uint32_t ticks) { pump.AdvanceTo(pump.Now() + ticks, PlatformRunLoopMode::Default); };
    view->SetURL(Pascal(Page("suite.html")));
    view->SetURL(Pascal(Page("index.html")));
    later(120);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(view->Controller()->pendingURL(), Page("index.html"));
    EXPECT_TRUE(view->log.empty());

    window->Show();
    later(30);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(view->Controller()->pendingURL(), "");
    ASSERT_FALSE(view->log.empty());
    EXPECT_EQ(view->log.front(), "start " + Page("index.html"));
    EXPECT_EQ(view->GetCocoaView()->DumpValue(), "Relevés <" + Page("index.html") + ">");

    // A second pane in the shown window: its page at once.
    LoggingWebView other(supervisor, window.get(), nullptr, 2, 0, 0, 200, 100, 0, &commands);
    other.SetURL(Pascal(Page("suite.html")));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(other.Controller()->pendingURL(), "");
}

// A pane gone before its window showed leaves nothing waiting behind it.
TEST_F(WebViewTest, APaneGoneBeforeItsWindowShowedMakesNoEngine) {
    CountedWebEngines engines(true);
    int& made = engines.made;
    {
        LoggingWebView gone(supervisor, window.get(), nullptr, 2, 0, 0, 200, 100, 0, &commands);
        gone.SetURL(Pascal(Page("index.html")));
    }
    window->Show();
    PlatformEventPump::Shared().AdvanceTo(PlatformEventPump::Shared().Now() + 60, PlatformRunLoopMode::Default);
    EXPECT_EQ(made, 0);
}

TEST(WebViewPrinting, PagesHoldTheWholeDocumentAndAnExactMultipleNeedsNoBlankPage) {
    const float h = CocoaWebViewPrintHeight(842, 0, 0, 1);
    EXPECT_FLOAT_EQ(h, 842);
    EXPECT_FLOAT_EQ(CocoaWebViewPrintHeight(842, 36, 36, 0.5f), 1540);
    const struct {
        float height;
        int32_t pages;
    } cases[] = {{2 * h, 2}, {2.5f * h, 3}, {0.5f * h, 1}, {h, 1}, {0, 1}, {h + 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(CocoaWebViewPageCount(c.height, h), c.pages);
    }
    const PlatformFRect document = PlatformMakeRect(0, 0, 600, 2 * h);
    const PlatformFRect first = CocoaWebViewRectForPage(document, h, 1);
    EXPECT_FLOAT_EQ(first.origin.y, h);
    EXPECT_FLOAT_EQ(CocoaWebViewRectForPage(document, h, 2).origin.y, 0);
    EXPECT_FLOAT_EQ(first.size.width, 600);
    EXPECT_FLOAT_EQ(first.size.height, h);
}

// Printing a page: the print dialog first, then the page's text and pictures on sheets
// without margins, fitted and centred, under the page's title; the shared settings keep
// the zero margins; the page setup of the shared settings gives the sheets' paper.
TEST_F(WebViewTest, APagePrintsItsTextAndPicturesToPdf) {
    PlatformResetSharedPrintInfo();
    PlatformImage logo(40, 20);
    logo.Fill(0xFF2F6FC9);
    ASSERT_TRUE(logo.WritePng(pages.Path("pages/bleu.png")));
    std::string body = "<html><head><title>Relevé de mars</title></head><body><h1>Relevé de mars</h1>"
                       "<img src=\"bleu.png\"><p>Loyer 650,00</p><p>Épicerie 84,20</p>";
    for (int i = 1; i <= 80; ++i) body += "<p>Ligne " + std::to_string(i) + "</p>";
    pages.Write("pages/releve.html", body + "</body></html>");
    Load("releve.html");

    // Cancelled: nothing printed.
    answers.printAnswers = {std::nullopt};
    EXPECT_EQ(view->GetCocoaView()->MenuAction(*std::make_unique<PlatformMenuItem>("Imprimer", 9)), true);
    EXPECT_EQ(answers.Of(PlatformRequestKind::Print).size(), 1u);

    PlatformPageSetupChoice a5{"A5", kPlatformPortrait, 100};
    answers.pageSetupAnswers = {a5};
    view->DoPageSetup();
    EXPECT_EQ(PlatformSharedPrintInfo().format.paper, "A5");
    PlatformPrintChoice toPdf;
    toPdf.pdfPath = pages.Path("releve.pdf");
    answers.printAnswers = {toPdf};
    view->DoPrint();
    const std::string pdf = pages.Path("releve.pdf");
    const std::string info = PdfInfo(pdf);
    EXPECT_NE(info.find("420 x 595 pts (A5)"), std::string::npos) << info;
    EXPECT_NE(info.find("Relevé de mars"), std::string::npos) << info;  // the job title
    EXPECT_GE(PdfPageCount(pdf), 2);
    const std::string first = PdfText(pdf, 1);
    for (const char* wanted : {"Relevé de mars", "Loyer 650,00", "Épicerie 84,20", "Ligne 1\n"})
        EXPECT_NE(first.find(wanted), std::string::npos) << wanted << "\n" << first;
    EXPECT_NE(PdfText(pdf, PdfPageCount(pdf)).find("Ligne 80"), std::string::npos);
    EXPECT_NE(RunCommand("pdfimages -list '" + pdf + "'").find("40    20"), std::string::npos);
    // Fitted: the page, wider than A5, is scaled down to the sheet's width (its inset of
    // 36 points becomes 24.7).
    auto left = [](const std::string& file) {
        return RunCommand("pdftotext -f 1 -l 1 -bbox '" + file + "' - | grep -m1 'Loyer'");
    };
    EXPECT_NE(left(pdf).find("xMin=\"24.7"), std::string::npos) << left(pdf);
    // Landscape A4 is wider than the page: centred, it starts 115 points in.
    answers.pageSetupAnswers = {PlatformPageSetupChoice{"A4", kPlatformLandscape, 100}};
    view->DoPageSetup();
    toPdf.pdfPath = pages.Path("paysage.pdf");
    answers.printAnswers = {toPdf};
    view->DoPrint();
    EXPECT_NE(left(toPdf.pdfPath).find("xMin=\"151.00"), std::string::npos) << left(toPdf.pdfPath);

    const PlatformPrintInfo& shared = PlatformSharedPrintInfo();
    EXPECT_EQ(shared.format.marginTop + shared.format.marginLeft + shared.format.marginBottom + shared.format.marginRight,
              0);
    EXPECT_EQ(shared.horizontalPagination, PlatformPagination::Fit);
    EXPECT_EQ(shared.verticalPagination, PlatformPagination::Fit);
    EXPECT_TRUE(shared.horizontallyCentered);
    PlatformResetSharedPrintInfo();
}

// A page's script whose parentheses nest thousands deep is refused as an error, not
// run down the stack.
TEST(FakeWebEngine, DeeplyNestedExpressionsStopWithAnError) {
    PlatformFakeWebEngine engine;
    const std::string deep = std::string(50000, '(') + "1" + std::string(50000, ')');
    EXPECT_NE(engine.RunScript(deep).text, "1");
    // The engine is still fine afterwards.
    EXPECT_EQ(engine.RunScript("((1 + 2))").text, "3");
}

// The page shown for a load that failed: French, naming the site or the file, the
// address never able to open a tag or leave its attribute, and a retry link only for
// web and file addresses.
TEST(WebFailurePage, SaysInFrenchWhatCouldNotBeReached) {
    const struct {
        const char* url;
        const char* says;
        bool retry;
    } cases[] = {
        {"https://www.banque.example/comptes", "Le site « www.banque.example » ne répond pas.", true},
        {"file:///home/moi/absente.html", "Le fichier « /home/moi/absente.html » est introuvable", true},
        {"https://x.example/\"><script>alert(1)</script>", "Le site « x.example » ne répond pas.", true},
        {"javascript:alert(1)", "Le site « javascript:alert(1) » ne répond pas.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string page = PlatformWebFailurePage(c.url);
        EXPECT_NE(page.find("<html lang=\"fr\">"), std::string::npos);
        EXPECT_NE(page.find("Cette page ne peut pas être affichée"), std::string::npos);
        EXPECT_NE(page.find(c.says), std::string::npos) << page;
        EXPECT_EQ(page.find("<script"), std::string::npos) << page;
        EXPECT_EQ(page.find("Réessayer") != std::string::npos, c.retry) << page;
    }
}
