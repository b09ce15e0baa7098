// The bank's web site in an account, over the headless engine and a site served by the
// test: statements offered by link and by content type filed in the statements folder
// of the account the user names (whatever name the site gives), a PDF filed under the
// statement number typed, a download from a window the page opened asking the
// reconciliation question of the main view, what happens when a folder or a copy fails,
// the debug logs readable by the user only with the query's values masked, balances
// read from a selection, the home address and login remembered, and what the window
// looks like.
#include "account/VUVDocumentHooks.h"
#include "accountmodules/VUVCompteWeb.h"
#include "import/VUVCompteTel.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/Desktop.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/web/PlatformFakeWebEngine.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteListPrefs.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPTextField.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace {

constexpr const char* kHome = "https://banque.test/";

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every question recorded (list, index, text) and answered from queues; an empty queue
// answers no or cancel.
struct Questions : CPQuestions {
    std::vector<PlatformMessage> asked;
    std::deque<bool> yesNo;
    std::deque<std::optional<std::string>> texts;
    std::deque<std::optional<short>> rows;
    std::vector<std::vector<std::string>> rowLists;

    void Alert(const PlatformMessage& m) override { asked.push_back(m); }
    void Warning(const PlatformMessage& m) override { asked.push_back(m); }
    bool YesNo(const PlatformMessage& m) override { return Answer(m); }
    bool Confirm(const PlatformMessage& m) override { return Answer(m); }
    bool AskText(const PlatformMessage& m, std::string& text) override {
        asked.push_back(m);
        if (texts.empty() || !texts.front()) {
            if (!texts.empty()) texts.pop_front();
            return false;
        }
        text = *texts.front();
        texts.pop_front();
        return true;
    }
    bool ChooseRow(const unsigned char*, const std::vector<std::string>& list, short& row, PlatformPoint*) override {
        rowLists.push_back(list);
        if (rows.empty() || !rows.front()) {
            if (!rows.empty()) rows.pop_front();
            return false;
        }
        row = *rows.front();
        rows.pop_front();
        return true;
    }
    bool Answer(const PlatformMessage& m) {
        asked.push_back(m);
        if (yesNo.empty()) return false;
        const bool answer = yesNo.front();
        yesNo.pop_front();
        return answer;
    }
    // The indexes of list 449 asked, in order.
    std::vector<short> Web() const {
        std::vector<short> out;
        for (const PlatformMessage& m : asked)
            if (m.listId == kVUVCompteWebStrings) out.push_back(m.index);
        return out;
    }
    std::string Last() const { return asked.empty() ? std::string() : asked.back().text; }
};

struct CompteWeb : HeadlessFixture {
    TempFolder folder;
    RecordingLauncher launcher;
    PlatformScopedDesktop desktop{launcher};
    Questions questions;
    CPScopedQuestions scopedQuestions{&questions};
    PlatformScriptedInteraction ui;
    PlatformScopedUI scopedUI{ui};
    MemoryUserPreferences group{folder.Spec("Groupe")};
    MemoryCompte compte{"Courant", folder.path.c_str()};
    PlatformFakeWebSite site;
    // A statement of two lines.
    const std::string kOfx = Slurp(std::string(KAMBRIO_FIXTURES_DIR) + "/import/ofx/releve-xml.ofx");

    void SetUp() override {
        HeadlessFixture::SetUp();
        folder.Write("Courant", "c");
        folder.Write("Epargne", "e");
        ASSERT_EQ(group.AddCompte(folder.Spec("Courant")), 1);
        ASSERT_EQ(group.AddCompte(folder.Spec("Epargne")), 2);
        compte.Open();
        std::filesystem::create_directories(folder.Path("Bureau"));
        PlatformSetStandardFolder(PlatformFolderKind::Desktop, folder.Path("Bureau"));
        PlatformSetStandardFolder(PlatformFolderKind::Caches, folder.Path("Cache"));
        gVUVCompteWebDebugMode = false;
        site.Serve(kHome, "<html><head><title>Ma banque</title></head><body><p>Solde : 1.234,56 EUR</p>"
                          "<a href=\"https://banque.test/releves/mars.ofx\">Relevé OFX</a> "
                          "<a href=\"https://banque.test/export?session=abc123&amp;compte=42\">Export</a> "
                          "<a href=\"https://banque.test/pdf/releve-12.pdf\">Relevé PDF</a> "
                          "<a href=\"https://banque.test/fenetre.html\" target=\"_blank\">Autre fenêtre</a> "
                          "<a href=\"https://banque.test/page.html\">Page</a></body></html>");
        site.Serve("https://banque.test/releves/mars.ofx", kOfx, "text/plain");
        site.Serve("https://banque.test/export?session=abc123&compte=42", kOfx, "application/x-ofx");
        site.Serve("https://banque.test/pdf/releve-12.pdf", "%PDF-1.4 relevé", "application/pdf");
        site.Serve("https://banque.test/page.html", "<html><head><title>Page</title></head><body>Texte</body></html>");
        site.Serve("https://banque.test/fenetre.html",
                   "<html><head><title>Fenêtre</title></head><body>"
                   "<a href=\"https://banque.test/releves/mars.ofx\">Relevé OFX</a></body></html>");
        PlatformFakeWebSite::Install(&site);
        VUVComptePointagePrefs prefs;
        compte.GetPrefs(prefs);
        CPStrCopy(Pascal(kHome), prefs.url);
        compte.SetPrefs(prefs);
    }
    void TearDown() override {
        delete compte.GetCompteWeb();
        delete compte.GetCompteInternet();
        PlatformFakeWebSite::Install(nullptr);
        PlatformSetStandardFolder(PlatformFolderKind::Desktop, std::nullopt);
        PlatformSetStandardFolder(PlatformFolderKind::Caches, std::nullopt);
        gVUVCompteWebDebugMode = false;
        HeadlessFixture::TearDown();
    }

    VUVCompteWeb& Open() {
        gDocumentHooks.compte.showWeb(compte);
        auto* web = dynamic_cast<VUVCompteWeb*>(compte.GetCompteWeb());
        EXPECT_NE(web, nullptr);
        return *web;
    }
    static PlatformFakeWebEngine& Engine(CPWebView& view) {
        return dynamic_cast<PlatformFakeWebEngine&>(view.GetPlatformWebView());
    }
    // The statements of an account, as its bank data will read them.
    std::vector<std::string> Statements(const char* account) {
        std::vector<FSSpec> files;
        group.GetRelevesInternetFiles(folder.Spec(account), files);
        std::vector<std::string> out;
        for (const FSSpec& f : files) out.push_back(PlatformSpecPath(f));
        return out;
    }
    std::vector<std::string> CacheFiles() {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path("Cache"), ec))
            if (e.path().filename().string().rfind("._", 0) != 0) out.push_back(e.path().string());
        return out;
    }
    bool Enabled(VUVCompteWeb& web, uint32_t command) {
        bool enabled = false, checked = false;
        EXPECT_TRUE(web.GetCommandState(command, &enabled, &checked)) << command;
        return enabled;
    }
};

TEST_F(CompteWeb, StatementsOfferedByLinkOrByTypeLandInTheChosenAccountsFolder) {
    VUVCompteWeb& web = Open();
    PlatformFakeWebEngine& page = Engine(*web.GetWebView());
    EXPECT_EQ(page.Title(), "Ma banque") << "the bank's home page at once";

    // By the link's suffix, into the other account of the group.
    questions.rows = {short(1)};
    ASSERT_TRUE(page.ClickLink("Relevé OFX"));
    ASSERT_EQ(questions.rowLists.size(), 1u);
    EXPECT_EQ(questions.rowLists[0], (std::vector<std::string>{"Courant", "Epargne"}));
    ASSERT_EQ(Statements("Epargne").size(), 1u);
    EXPECT_EQ(Slurp(Statements("Epargne")[0]), kOfx);
    EXPECT_EQ(std::filesystem::path(Statements("Epargne")[0]).extension(), ".ofx");
    EXPECT_TRUE(Statements("Courant").empty());
    EXPECT_EQ(questions.Web(), std::vector<short>{kVUVCompteWebReconcileIndex});
    EXPECT_TRUE(web.GetWebView()->IsLastDownloadConfirmed());
    EXPECT_FALSE(web.GetWebView()->IsDownloading());

    // By the content type, into this account; the same name again gets a name of its own.
    questions.rows = {short(0), short(0)};
    ASSERT_TRUE(page.ClickLink("Export"));
    ASSERT_TRUE(page.ClickLink("Relevé OFX"));
    ASSERT_EQ(Statements("Courant").size(), 2u);
    EXPECT_NE(Statements("Courant")[0], Statements("Courant")[1]);
    for (const std::string& path : Statements("Courant")) EXPECT_EQ(Slurp(path), kOfx);
    EXPECT_EQ(questions.Web().size(), 3u) << "each statement asks to reconcile";

    // Cancelled: nothing is filed, nothing asked, the user says where it goes.
    questions.rows = {std::nullopt};
    ASSERT_TRUE(page.ClickLink("Relevé OFX"));
    EXPECT_EQ(Statements("Courant").size(), 2u);
    EXPECT_EQ(questions.Web().size(), 3u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::SaveFile).size(), 1u);
    EXPECT_FALSE(web.GetWebView()->IsLastDownloadConfirmed());
}

TEST_F(CompteWeb, ContentTypesThatAreDownloaded) {
    VUVCompteWeb& web = Open();
    VUVCompteWebView& view = *web.GetWebView();
    const struct {
        const char* type;
        bool downloaded;
    } cases[] = {
        {"text/x-bank-data", true}, {"TEXT/OFX", true}, {"application/x-ecriture-qif", true},
        {"application/pdf", true}, {"application/octet-stream", true}, {"text/csv", true},
        {"text/html", false}, {"image/png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(view.DownloadFile(Pascal(c.type)), c.downloaded);
    }
}

TEST_F(CompteWeb, SiteNamesNeverLeaveTheStatementsFolder) {
    VUVCompteWeb& web = Open();
    for (const char* name : {"../../Bureau/pirate.ofx", "..\\..\\x.qif", "/etc/cron.d/x.csv", "\x01..ofx"}) {
        SCOPED_TRACE(name);
        questions.rows = {short(0)};
        FSSpec where;
        Str255 proposed;
        CPStrCopy(Pascal(name), proposed);
        bool replace = true;
        ASSERT_TRUE(web.GetWebView()->GetDownloadDestination(1, Pascal(kHome), &where, proposed, &replace));
        const std::filesystem::path target = std::filesystem::path(PlatformSpecPath(where)) / Text(proposed);
        EXPECT_EQ(target.parent_path(), std::filesystem::path(PlatformSpecPath(where)));
        EXPECT_EQ(Text(proposed).find_first_of("/\\"), std::string::npos) << Text(proposed);
        EXPECT_FALSE(replace) << "an account's statement never replaces another";
    }
}

TEST_F(CompteWeb, APDFIsFiledUnderTheNumberTypedAndItsTemporaryGoes) {
    VUVCompteWeb& web = Open();
    PlatformFakeWebEngine& page = Engine(*web.GetWebView());
    // An empty number is refused; then 12.
    questions.rows = {short(0)};
    questions.texts = {std::string(), std::string("12")};
    const uint32_t beeps = PlatformBeepCount();
    ASSERT_TRUE(page.ClickLink("Relevé PDF"));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    FSSpec filed;
    ASSERT_TRUE(group.GetRelevePDFFileSpec(folder.Spec("Courant"), Pascal("12"), &filed));
    EXPECT_EQ(Slurp(PlatformSpecPath(filed)), "%PDF-1.4 relevé");
    EXPECT_TRUE(CacheFiles().empty()) << "the temporary file goes once filed";
    const std::vector<short> asked = questions.Web();
    EXPECT_EQ(asked, (std::vector<short>{kVUVCompteWebPDFNumberIndex, kVUVCompteWebPDFNumberIndex}))
        << "no reconciliation question for a PDF";

    // Two downloads never share their temporary file.
    FSSpec a, b;
    Str255 name;
    bool replace = false;
    CPStrCopy(Pascal("releve.pdf"), name);
    ASSERT_TRUE(web.GetWebView()->GetDownloadDestination(2, Pascal(kHome), &a, name, &replace));
    const std::string first = Text(name);
    CPStrCopy(Pascal("releve.pdf"), name);
    ASSERT_TRUE(web.GetWebView()->GetDownloadDestination(3, Pascal(kHome), &b, name, &replace));
    EXPECT_NE(Text(name), first);
    EXPECT_TRUE(replace);
    struct stat info {};
    ASSERT_EQ(::stat(PlatformSpecPath(web.GetWebView()->GetPDFTemporaryFile()).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CompteWeb, AFailedCopyOrAMissingFolderIsToldAndTheDownloadKept) {
    VUVCompteWeb& web = Open();
    PlatformFakeWebEngine& page = Engine(*web.GetWebView());
    // Statement 12 is filed already: the new one cannot take its place.
    FSSpec filed;
    ASSERT_TRUE(group.GetRelevePDFFileSpec(folder.Spec("Courant"), Pascal("12"), &filed));
    std::ofstream(PlatformSpecPath(filed)) << "ancien";
    questions.rows = {short(0)};
    questions.texts = {std::string("12")};
    ASSERT_TRUE(page.ClickLink("Relevé PDF"));
    EXPECT_EQ(Slurp(PlatformSpecPath(filed)), "ancien");
    ASSERT_EQ(CacheFiles().size(), 1u);
    EXPECT_EQ(Slurp(CacheFiles()[0]), "%PDF-1.4 relevé");
    EXPECT_EQ(questions.Web().back(), kVUVCompteWebPDFNotFiledIndex);
    EXPECT_NE(questions.Last().find(CacheFiles()[0]), std::string::npos) << questions.Last();

    // Epargne's statements folder cannot be made (a file holds its name).
    const std::string statementsName = PlatformMacRomanToUTF8(Text(CPString(426, 85)));
    folder.Write("Epargne" + statementsName, "pas un dossier");
    questions.rows = {short(1)};
    ASSERT_TRUE(page.ClickLink("Relevé OFX"));
    EXPECT_EQ(questions.Web().back(), kVUVCompteWebNoFolderIndex);
    EXPECT_NE(questions.Last().find("Epargne"), std::string::npos);
    EXPECT_EQ(ui.Of(PlatformRequestKind::SaveFile).size(), 1u) << "the user says where it goes instead";
}

TEST_F(CompteWeb, ADownloadFromASubWindowAsksTheMainViewsQuestion) {
    VUVCompteWeb& web = Open();
    VUVCompteWebView& main = *web.GetWebView();
    ASSERT_TRUE(Engine(main).ClickLink("Autre fenêtre"));
    ASSERT_EQ(main.GetSubWebViewOwners().size(), 1u);
    auto* owner = dynamic_cast<CPSubWebViewWindowOwner*>(main.GetSubWebViewOwners()[0]);
    ASSERT_NE(owner, nullptr);
    auto* sub = dynamic_cast<VUVCompteWebView*>(owner->GetWebView());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetParentView(), &main);
    EXPECT_EQ(Engine(*sub).Title(), "Fenêtre");

    // Yes: the account's bank data opens with the statement read.
    questions.rows = {short(0)};
    questions.yesNo = {true};
    ASSERT_TRUE(Engine(*sub).ClickLink("Relevé OFX"));
    EXPECT_TRUE(main.IsLastDownloadConfirmed());
    EXPECT_EQ(PlatformSpecPath(main.GetLastDownload()), PlatformSpecPath(sub->GetLastDownload()));
    EXPECT_EQ(questions.Web(), std::vector<short>{kVUVCompteWebReconcileIndex});
    auto* tel = dynamic_cast<VUVCompteTel*>(compte.GetCompteInternet());
    ASSERT_NE(tel, nullptr);
    EXPECT_EQ(tel->GetAllData().size(), 2u);
    EXPECT_TRUE(Statements("Courant").empty()) << "read by the bank data, which keeps its lines";

    // The sub-window goes with the main view.
    delete &web;
    EXPECT_EQ(compte.GetCompteWeb(), nullptr);
}

TEST_F(CompteWeb, DebugLogsAreTheUsersOnlyAndMaskTheQuerysValues) {
    EXPECT_EQ(VUVMaskQueryValues("session=abc123&compte=42;x&y="), "session=***&compte=***;***&y=***");
    // Opened without the Option key nothing is asked; with it, OK turns the mode on for good.
    delete &Open();
    EXPECT_TRUE(questions.Web().empty());
    EXPECT_FALSE(gVUVCompteWebDebugMode);
    PlatformSetModifierKeys(kPlatformOptionKey);
    questions.yesNo = {true};
    delete &Open();
    PlatformSetModifierKeys(0);
    EXPECT_EQ(questions.Web(), std::vector<short>{kVUVCompteWebDebugIndex});
    EXPECT_TRUE(gVUVCompteWebDebugMode);
    VUVCompteWeb& web = Open();
    questions.rows = {short(0)};
    ASSERT_TRUE(Engine(*web.GetWebView()).ClickLink("Export"));
    const std::string links = Slurp(folder.Path("Bureau/VUV_WEB_LINK"));
    EXPECT_EQ(links.find("abc123"), std::string::npos) << links;
    EXPECT_NE(links.find("/export\tsession=***&compte=***\r"), std::string::npos) << links;
    EXPECT_NE(Slurp(folder.Path("Bureau/VUV_WEB_MIME")).find("application/x-ofx\r"), std::string::npos);
    const std::string log = Slurp(folder.Path("Bureau/VUV_WEB_LOG"));
    EXPECT_NE(log.find("DownloadFile\rDownloadDidBegin\rGetDownloadDestination\r\t-> Not PDF\rDownloadDidFinish\r"),
              std::string::npos)
        << log;
    for (const char* name : {"VUV_WEB_LOG", "VUV_WEB_LINK", "VUV_WEB_MIME"}) {
        SCOPED_TRACE(name);
        struct stat info {};
        ASSERT_EQ(::stat(folder.Path(std::string("Bureau/") + name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // The mode outlives the module.
    delete &web;
    EXPECT_TRUE(gVUVCompteWebDebugMode);
}

TEST_F(CompteWeb, BalancesReadFromTheSelection) {
    const struct {
        const char* selected;
        bool read;
        double value;
    } cases[] = {
        {"1.234,56", true, 1234.56},  {"1,234.56", true, 1234.56}, {"-12,30", true, -12.30},
        {"Solde : 1 234,56 EUR", true, 1234.56}, {"abc", false, 0}, {"- , .", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        double value = 0;
        EXPECT_EQ(VUVReadSoldeText(Pascal(c.selected), &value), c.read);
        if (c.read) {
            EXPECT_NEAR(value, c.value, 1e-9);
        }
    }

    // On the page: stored as the chosen account's bank balance, and said.
    VUVCompteWeb& web = Open();
    Engine(*web.GetWebView()).SelectText("1.234,56");
    EXPECT_TRUE(Enabled(web, kVUVCompteWebReadSolde));
    questions.rows = {short(1)};
    ASSERT_TRUE(web.DoCommand(kVUVCompteWebReadSolde));
    uint32_t date = 0;
    double solde = 0;
    ASSERT_TRUE(group.GetReleveInternetSolde(folder.Spec("Epargne"), &date, &solde, false));
    EXPECT_DOUBLE_EQ(solde, 1234.56);
    EXPECT_EQ(questions.Web(), std::vector<short>{kVUVCompteWebSoldeStoredIndex});
    EXPECT_NE(questions.Last().find("Epargne"), std::string::npos) << questions.Last();

    Engine(*web.GetWebView()).SelectText("abc");
    web.DoCommand(kVUVCompteWebReadSolde);
    EXPECT_EQ(questions.Web().back(), kVUVCompteWebBadSoldeIndex);
    EXPECT_EQ(questions.rowLists.size(), 1u) << "no account asked for an unreadable balance";
}

TEST_F(CompteWeb, HomeAddressAndLoginAreRememberedOnlyWhenAsked) {
    VUVComptePointagePrefs prefs;
    compte.GetPrefs(prefs);
    prefs.url[0] = 0;
    CPStrCopy(Pascal("https://"), prefs.url);  // the default names no site
    compte.SetPrefs(prefs);
    VUVCompteWeb& web = Open();
    PlatformFakeWebEngine& page = Engine(*web.GetWebView());
    EXPECT_TRUE(page.URL().empty()) << "no home page to load";

    // Typed addresses: another scheme is refused; the first site offers to be the home.
    web.GetAddressField()->SetText(Pascal("file:///etc/passwd"), -1, false);
    web.DoCommand(kVUVCompteWebLoadURL);
    EXPECT_TRUE(page.URL().empty());
    EXPECT_EQ(questions.Web(), std::vector<short>{kVUVCompteWebBadAddressIndex});
    web.GetAddressField()->SetText(Pascal("https://banque.test/page.html"), -1, false);
    questions.yesNo = {false, true};
    web.DoCommand(kVUVCompteWebLoadURL);
    EXPECT_EQ(page.Title(), "Page");
    compte.GetPrefs(prefs);
    EXPECT_EQ(Text(prefs.url), "https://") << "answered no";
    web.DoCommand(kVUVCompteWebLoadURL);
    compte.GetPrefs(prefs);
    EXPECT_EQ(Text(prefs.url), "https://banque.test/page.html");
    web.GetAddressField()->SetText(Pascal(kHome), -1, false);
    web.DoCommand(kVUVCompteWebLoadURL);
    EXPECT_EQ(questions.Web().size(), 3u) << "a home address is stored: no more question";

    // The login: none stored and nothing selected does nothing; a selection is offered.
    web.DoCommand(kVUVCompteWebWriteLogin);
    EXPECT_EQ(questions.Web().size(), 3u);
    page.SelectText("jdupont");
    questions.yesNo = {true};
    web.DoCommand(kVUVCompteWebWriteLogin);
    EXPECT_EQ(questions.Web().back(), kVUVCompteWebSaveLoginIndex);
    compte.GetPrefs(prefs);
    EXPECT_EQ(Text(prefs.login), "jdupont");
    web.DoCommand(kVUVCompteWebWriteLogin);
    EXPECT_EQ(page.TypedText(), "jdupont");

    // The user's own browser gets the address field's address.
    web.DoCommand(kVUVCompteWebViewInBrowser);
    ASSERT_FALSE(launcher.runs.empty());
    EXPECT_EQ(launcher.runs.back(), (std::vector<std::string>{"xdg-open", kHome}));
}

// The stored login is typed only into an https page of the home address's host; any
// other page gets nothing and the user is told why. The browser button opens only web
// addresses, saying so for another.
TEST_F(CompteWeb, TheLoginGoesOnlyToTheBanksSecurePagesAndTheBrowserOnlyToWebAddresses) {
    site.Serve("http://banque.test/clair.html", "<html><head><title>Clair</title></head><body>x</body></html>");
    site.Serve("https://ailleurs.test/", "<html><head><title>Ailleurs</title></head><body>x</body></html>");
    site.Serve("https://banque.test.ailleurs.test/", "<html><head><title>Leurre</title></head><body>x</body></html>");
    VUVComptePointagePrefs prefs;
    compte.GetPrefs(prefs);
    CPStrCopy(Pascal("jdupont"), prefs.login);
    compte.SetPrefs(prefs);
    VUVCompteWeb& web = Open();
    PlatformFakeWebEngine& page = Engine(*web.GetWebView());
    const struct {
        const char* page;
        short refusal; // 0: typed
    } cases[] = {
        {"https://banque.test/page.html", 0},
        {"http://banque.test/clair.html", kVUVCompteWebLoginNotSecureIndex},
        {"https://ailleurs.test/", kVUVCompteWebLoginOtherSiteIndex},
        {"https://banque.test.ailleurs.test/", kVUVCompteWebLoginOtherSiteIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        page.LoadURL(c.page);
        const std::string before = page.TypedText();
        questions.asked.clear();
        web.DoCommand(kVUVCompteWebWriteLogin);
        if (c.refusal == 0) {
            EXPECT_EQ(page.TypedText(), before + "jdupont");
            EXPECT_TRUE(questions.asked.empty());
        } else {
            EXPECT_EQ(page.TypedText(), before);
            EXPECT_EQ(questions.Web(), std::vector<short>{c.refusal});
        }
    }
    // Without a home address there is no bank site to type into.
    EXPECT_EQ(VUVLoginRefusal("https://banque.test/", "https://"), kVUVCompteWebLoginNoHomeIndex);
    EXPECT_EQ(VUVLoginRefusal("https://banque.test/", "banque.test"), 0);

    const size_t runs = launcher.runs.size();
    questions.asked.clear();
    web.GetAddressField()->SetText(Pascal("file:///etc/passwd"), -1, false);
    web.DoCommand(kVUVCompteWebViewInBrowser);
    EXPECT_EQ(launcher.runs.size(), runs);
    EXPECT_EQ(questions.Web(), std::vector<short>{kVUVCompteWebBadAddressIndex});
}

TEST_F(CompteWeb, CommandsFollowThePageAndTheLastImport) {
    VUVCompteWeb& web = Open();
    EXPECT_FALSE(Enabled(web, kVUVCompteWebBack));
    ASSERT_TRUE(Engine(*web.GetWebView()).ClickLink("Page"));
    EXPECT_TRUE(Enabled(web, kVUVCompteWebBack));
    web.DoCommand(kVUVCompteWebBack);
    EXPECT_EQ(Engine(*web.GetWebView()).Title(), "Ma banque");
    EXPECT_TRUE(Enabled(web, kVUVCompteWebForward));

    // No import yet: the date commands are off and the item shows no date.
    web.SetCommandName(kVUVCompteWebInitLastDate, Pascal("Oublier la date du dernier chargement (01/01/2020)"));
    EXPECT_FALSE(Enabled(web, kVUVCompteWebInitLastDate));
    EXPECT_FALSE(Enabled(web, kVUVCompteWebLastDateBack));
    Str255 name;
    web.GetCommandName(kVUVCompteWebInitLastDate, name);
    EXPECT_EQ(Text(name), "Oublier la date du dernier chargement");
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    PlatformDateTime march{2026, 3, 1, 0, 0, 0, 0};
    prefs.importDate = PlatformDateToSeconds(march);
    compte.SetPrefs(prefs);
    EXPECT_TRUE(Enabled(web, kVUVCompteWebInitLastDate));
    web.GetCommandName(kVUVCompteWebInitLastDate, name);
    EXPECT_EQ(Text(name), "Oublier la date du dernier chargement (01/03/2026)");
    web.DoCommand(kVUVCompteWebLastDateBack);
    compte.GetPrefs(prefs);
    PlatformDateTime february{2026, 2, 28, 0, 0, 0, 0};
    EXPECT_EQ(uint32_t(prefs.importDate), PlatformDateToSeconds(february)); // a packed field
    web.DoCommand(kVUVCompteWebInitLastDate);
    compte.GetPrefs(prefs);
    EXPECT_EQ(uint32_t(prefs.importDate), 0u); // a packed field: compared as a copy
}

TEST_F(CompteWeb, TheWindowReachedFromTheAccountsCommand) {
    bool enabled = false;
    ASSERT_TRUE(compte.GetCommandState(1121, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(compte.DoCommand(1121));
    auto* web = dynamic_cast<VUVCompteWeb*>(compte.GetCompteWeb());
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(compte.DoCommand(1121)) << "brought to front, not made twice";
    EXPECT_EQ(compte.GetCompteWeb(), web);
    PlatformWindow* w = web->GetWindow()->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), "Site web banque");
    // Keyboard: the address first, and every stop named for screen readers.
    EXPECT_EQ(w->FirstResponder(), web->GetAddressField()->GetPlatformControl());
    EXPECT_EQ(Text(Pascal(web->GetAddressField()->GetPlatformControl()->AccessibleInfo().name)), "Adresse de la page");
    for (PlatformView* view : w->KeyViewOrder())
        EXPECT_FALSE(view->AccessibleInfo().name.empty()) << view->ClassName();
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/accountmodules/site-web.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/accountmodules/site-web-", {},
                                    message))
        << message;
}

} // namespace
