// The bank's site display of an account with the desktop web engine, against a bank
// site served over TLS on 127.0.0.1 by the test with a certificate of its own: refused
// until the test trusts that one certificate for that one host, then an address typed
// and loaded, the login typed into the login form only on the bank's secure pages, the
// balance read from the accounts' page, and the internet reconciliation showing it.
// The same site holds the quote pages: a security's price read from its page by the
// quote script and written to the security, the portfolio's value following, and the
// page shown in the portfolio's lower pane.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "accountmodules/VUVCompteTitres.h"
#include "app/VUVWebSite.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "displays/account/VUVMainWindowCompteInternetDisplay.h"
#include "displays/account/VUVMainWindowComptePortefeuilleDisplay.h"
#include "displays/account/VUVMainWindowCompteWebDisplay.h"
#include "import/VUVInternetViews.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "platform/MacRoman.h"
#include "platform/web/webkit/PlatformWebKitEngine.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/Titre.h"
#include "script/CPScriptStock.h"
#include "script/CPWebAccess.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/QuoteSite.h"
#include "tests/support/TestCertificate.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTextField.h"
#include "ui/CPWindow.h"
#include "ui/CPWebView.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns both main loops (WebKit's and the kit's) until the condition holds, at most a bounded time.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < end) {
        g_main_context_iteration(nullptr, FALSE);
        PlatformEventPump& pump = PlatformEventPump::Shared();
        pump.AdvanceTo(pump.Now() + 1, PlatformRunLoopMode::Default);
    }
    return condition();
}

// The page's scripts answer slowly on a loaded machine (the sanitizers, other displays).
constexpr unsigned kScriptMs = 30000;

// The one security the quote pages know (its page shows a price of 54,25).
constexpr const char* kQuotedIsin = "FR0000120271";

// The bank's site at `base`: its login and accounts' pages, the product site's answers
// giving the quote scripts' addresses, the scripts, and a quote page for one code.
LocalHttpServer::Answer BankPage(const std::string& base, const std::string& request) {
    const std::string target = request.substr(0, request.find('?'));  // the form's fields are not read
    LocalHttpServer::Answer a;
    a.headers = "Content-Type: text/html; charset=utf-8\r\n";
    if (target == "/") {
        // The bank's login page puts the keyboard in its login field, as such pages do.
        a.body = "<html><head><title>Banque locale</title></head><body><form action=\"/comptes.html\">"
                 "<label>Identifiant <input id=\"identifiant\" name=\"identifiant\" autofocus></label></form>"
                 "<a href=\"/comptes.html\">Mes comptes</a>"
                 "<script>document.getElementById(\"identifiant\").focus();</script></body></html>";
    } else if (target == "/comptes.html") {
        a.body = "<html><head><title>Mes comptes</title></head><body><p>Compte courant</p>"
                 "<p>Solde : <span id=\"solde\">1234,56</span> EUR</p></body></html>";
    } else if (target == "/index.php") {
        // The product site: where the quote scripts are.
        a.headers = "Content-Type: text/plain\r\n";
        if (request.find("query=titreUpdateScript&") != std::string::npos)
            a.body = "URL\t" + base + "/titres/cours.ksc\r";
        else if (request.find("query=titreInfosScript&") != std::string::npos)
            a.body = "URL\t" + base + "/titres/infos.ksc\r";
    } else if (target == "/titres/cours.ksc") {
        // The price is the cell after the code on the security's quote page, as on the quotes site.
        a.headers = "Content-Type: text/plain\r\n";
        a.body = QuoteSite::Script(base);
    } else if (target == "/titres/infos.ksc") {
        // The security's quote page, shown.
        a.headers = "Content-Type: text/plain\r\n";
        a.body = QuoteSite::Lines("BROWSER|URL=" + QuoteSite::Hashed(base) + "#cotes#<CODE>/");
    } else if (target == std::string("/cotes/") + kQuotedIsin) {
        a.body = std::string("<html><head><title>Cours ") + kQuotedIsin + "</title></head><body><table><tr><td>" +
                 kQuotedIsin + "</td><td><b id=\"cours\">54,25</b> EUR</td></tr></table></body></html>";
    } else {
        a.status = 404;
        a.body = "<html><head><title>Absente</title></head><body>absente</body></html>";
    }
    return a;
}

class WebKitBankSite : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
        HeadlessContainerFixture::SetUp();
        gtkWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(gtkWindow), 1024, 700);
        overlay = gtk_overlay_new();
        gtk_container_add(GTK_CONTAINER(gtkWindow), overlay);
        gtk_widget_show_all(gtkWindow);
        // The real engine for the web views made from now on, in this window's overlay.
        PlatformSetWebEngineFactory(PlatformWebKitEngineFactory([this](PlatformView&) { return GTK_OVERLAY(overlay); }));

        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        ASSERT_EQ(VUVGetUserPreferences()->AddCompte(dir.Spec("Courant")), 1);
    }
    void TearDown() override {
        window.reset();
        PlatformSetWebEngineFactory(nullptr);
        if (gtkWindow) gtk_widget_destroy(gtkWindow);
        if (!IsSkipped()) HeadlessContainerFixture::TearDown();
    }
    void SetBank(const std::string& home, const std::string& login) {
        VUVComptePointagePrefs prefs;
        compte->GetPrefs(prefs);
        CPStrCopy(CPString(home.c_str()), prefs.url);
        CPStrCopy(CPString(login.c_str()), prefs.login);
        compte->SetPrefs(prefs);
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        EXPECT_TRUE(window->SelectDocumentItem(1001, false, true));
        return *window;
    }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }
    // The address typed into the display's field and Return pressed, as a person does.
    void TypeAddress(VUVMainWindowCompteWebDisplay& display, const std::string& address) {
        PlatformWindow& platform = *window->GetWindow()->GetCocoaWindow();
        CPTextField& field = *display.GetAddressField();
        field.SetText(CPString(""), -1, false);
        ASSERT_TRUE(platform.MakeFirstResponder(field.GetPlatformTextField()));
        for (char c : address) Key(&platform, char32_t(c));
        Key(&platform, U'\r');
    }
    // The page shown once loaded, by its title.
    static bool Loaded(PlatformWebKitEngine& page, const std::string& title) {
        return WaitUntil([&] { return page.Title() == title && !page.IsLoading(); });
    }
    std::vector<short> Told() {
        std::vector<short> told;
        for (const auto& r : ui.requests)
            if (r.message.listId == kVUVCompteWebStrings) told.push_back(r.message.index);
        ui.requests.clear();
        return told;
    }

    GtkWidget* gtkWindow = nullptr;
    GtkWidget* overlay = nullptr;
    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

}  // namespace

TEST_F(WebKitBankSite, TheLoginGoesOnlyToTheBanksSecurePagesAndTheBalanceReachesTheReconciliation) {
    LocalHttpServer bank([&bank](const LocalHttpServer::Request& r) { return BankPage(bank.Base(), r.target); },
                         {true});
    LocalHttpServer clear([](const std::string&) {
        LocalHttpServer::Answer a;
        a.body = "<html><head><title>En clair</title></head><body><input id=\"identifiant\" autofocus>"
                 "<script>document.getElementById(\"identifiant\").focus();</script></body></html>";
        return a;
    });
    const std::string home = bank.Base() + "/";
    SetBank(home, "jdupont");
    VUVMainWindow& w = Open();
    w.SelectDisplay(2003, false);
    auto* display = Shown<VUVMainWindowCompteWebDisplay>();
    ASSERT_NE(display, nullptr);
    auto* page = dynamic_cast<PlatformWebKitEngine*>(&display->GetWebView()->GetPlatformWebView());
    ASSERT_NE(page, nullptr) << "the display has the desktop engine";

    // The bank's certificate is nobody's: its home page is refused, and the login typed
    // nowhere (our failure page has no field).
    ASSERT_TRUE(Loaded(*page, "Page inaccessible")) << page->Title();
    // The login field's text; "?" when the page has none.
    const auto typedLogin = [&] {
        const PlatformJSValue v = page->Evaluate("document.getElementById(\"identifiant\").value", kScriptMs);
        return v.kind == PlatformJSValue::Kind::String ? v.text : std::string("?");
    };
    EXPECT_EQ(typedLogin(), "?");

    // The test trusts its certificate for 127.0.0.1 alone.
    ASSERT_TRUE(PlatformWebKitAllowCertificate(TestCertificateFile(), "127.0.0.1"));
    TypeAddress(*display, home);
    ASSERT_TRUE(Loaded(*page, "Banque locale")) << page->Title();
    EXPECT_EQ(page->URL(), home);

    // The same certificate for another name of the same machine is still refused.
    const std::string otherHost = "https://localhost:" + std::to_string(bank.Port()) + "/";
    TypeAddress(*display, otherHost);
    ASSERT_TRUE(Loaded(*page, "Page inaccessible")) << page->Title();
    ui.requests.clear();
    EXPECT_TRUE(w.DoCommand(kVUVCompteWebWriteLogin));
    EXPECT_EQ(Told(), std::vector<short>{kVUVCompteWebLoginOtherSiteIndex});

    // A page in clear with a login field gets nothing, and says why.
    TypeAddress(*display, clear.Base() + "/");
    ASSERT_TRUE(Loaded(*page, "En clair")) << page->Title();
    EXPECT_TRUE(w.DoCommand(kVUVCompteWebWriteLogin));
    EXPECT_EQ(Told(), std::vector<short>{kVUVCompteWebLoginNotSecureIndex});
    EXPECT_EQ(typedLogin(), "");

    // The bank's secure login page: the login is typed into its field.
    TypeAddress(*display, home);
    ASSERT_TRUE(Loaded(*page, "Banque locale")) << page->Title();
    EXPECT_TRUE(w.DoCommand(kVUVCompteWebWriteLogin));
    EXPECT_TRUE(Told().empty());
    EXPECT_TRUE(WaitUntil([&] { return typedLogin() == "jdupont"; }, std::chrono::seconds(10))) << typedLogin();

    // The form sent: the accounts' page, whose address the field shows.
    page->Evaluate("document.forms[0].submit(); true", kScriptMs);
    ASSERT_TRUE(Loaded(*page, "Mes comptes")) << page->Title();
    EXPECT_EQ(page->URL(), home + "comptes.html?identifiant=jdupont");
    unsigned char shown[256] = {0};
    display->GetURLEditField(shown);
    EXPECT_EQ(PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(shown + 1), shown[0])), page->URL());

    // The accounts' page: the balance selected (a person drags over it) and read.
    TypeAddress(*display, home + "comptes.html");
    ASSERT_TRUE(Loaded(*page, "Mes comptes")) << page->Title();
    EXPECT_EQ(page->Evaluate("(function () { var r = document.createRange();"
                             " r.selectNodeContents(document.getElementById(\"solde\"));"
                             " var s = window.getSelection(); s.removeAllRanges(); s.addRange(r); return true; })()",
                             kScriptMs)
                  .text,
              "true");
    ui.chooseAnswers = {std::vector<int16_t>{0}};
    EXPECT_TRUE(w.DoCommand(kVUVCompteWebReadSolde));
    EXPECT_EQ(Told(), std::vector<short>{kVUVCompteWebSoldeStoredIndex});

    // The reconciliation shows the bank's balance.
    display->GoToRapprochementInternet();
    ASSERT_TRUE(WaitUntil([&] { return w.GetSelectedDisplayItem() == 2004; }, std::chrono::seconds(10)));
    auto* internet = Shown<VUVMainWindowCompteInternetDisplay>();
    ASSERT_NE(internet, nullptr);
    VUVCompteInternetPrefs kept;
    compte->GetPrefs(kept);
    EXPECT_DOUBLE_EQ(kept.solde, 1234.56);
    ASSERT_NE(internet->GetViews().soldes, nullptr);
    PlatformAccessibleInfo info;
    internet->GetViews().soldes->DescribeAccessibility(info);
    EXPECT_NE(info.value.find("1234,56"), std::string::npos) << info.value;
}

// The portfolio's securities update (its command, as the menu gives it) asks the product
// site where the quote script is, and the script reads the price from the security's
// quote page on the bank's local site: the price is the security's, the portfolio's row
// shows it and the holding's value, and the security's row chosen shows its quote page
// in the lower pane with the desktop engine. The script's download goes through the
// program's HTTP transfers (not the web engine), with the same certificate trusted.
TEST_F(WebKitBankSite, APriceReadFromTheQuotePageReachesTheSecurityAndThePortfolio) {
    LocalHttpServer bank([&bank](const LocalHttpServer::Request& r) { return BankPage(bank.Base(), r.target); },
                         {true});
    // The product site is the bank's here; the scripts' copies are kept in the test's folder.
    const std::string savedHost = VUVGetWebSiteHost();
    VUVSetWebSiteHost(bank.Base());
    CPSetInternetProbeHost("127.0.0.1");  // the network this machine reaches
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const std::string cacheBefore = savedCache ? savedCache : "";
    setenv("XDG_CACHE_HOME", dir.Path("cache").c_str(), 1);
    CPInstallStockScripts(true);
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] {
        CPInstallStockScripts(false);
        if (savedCache) setenv("XDG_CACHE_HOME", cacheBefore.c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
        VUVSetWebSiteHost(savedHost);
        CPSetInternetProbeHost("");
    }};
    // The engine's trust is never taken back: this test comes after the one that shows
    // the certificate refused first.
    ASSERT_TRUE(PlatformWebKitAllowCertificate(TestCertificateFile(), "127.0.0.1"));

    // Ten shares of the security, bought at 50.
    compte->SetHasTitres(true);
    VUVCompteTitresSet& set = *compte->GetTitres();
    const short total = set.GetUniqueID();
    Titre titre;
    CPStrCopy(CPString(kQuotedIsin), titre.codeISIN);
    titre.coursAchat = titre.coursVente = 50;
    set.AddResource(total, CPString("Total"), titre, nullptr);
    Operation op;
    op.date = CPGetDate();
    op.mois = CPGetMonth(op.date);
    op.montant = -500;
    op.status = kOpEngage;
    op.titre = total;
    op.isATitre = true;
    op.quantity = 10;
    int32_t opId = 0;
    compte->AddOperation(op, &opId, false);

    VUVMainWindow& w = Open();
    w.SelectDisplay(2400, false);
    auto* portfolio = Shown<VUVMainWindowComptePortefeuilleDisplay>();
    ASSERT_NE(portfolio, nullptr);
    ui.requests.clear();
    EXPECT_TRUE(w.DoCommand(kVUVTitresUpdateAllOnInternetCommand));
    std::string alerts;
    for (const auto& r : ui.requests)
        if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
            alerts += r.message.text + "\n";
    EXPECT_EQ(PlatformMacRomanToUTF8(alerts), "") << "asked: " << testing::PrintToString(bank.Targets());
    ASSERT_TRUE(set.ReadResource(total, &titre));
    EXPECT_DOUBLE_EQ(titre.coursVente, 54.25);
    EXPECT_EQ(titre.dateMAJ, CPGetDate()) << "today's price";
    const std::string row = portfolio->GetTableView()->AccessibleRow(1);
    EXPECT_NE(row.find("54,25"), std::string::npos) << row;
    EXPECT_NE(row.find("542,50"), std::string::npos) << "ten shares at the new price: " << row;

    // The security's row chosen: its quote page, from the same site, in the lower pane.
    portfolio->GetTableView()->GetSelection()->SelectRow(1, 0);
    auto* sub = dynamic_cast<VUVMainWindowWebDisplay*>(portfolio->GetSubDisplay());
    ASSERT_NE(sub, nullptr);
    auto* page = dynamic_cast<PlatformWebKitEngine*>(&sub->GetWebView()->GetPlatformWebView());
    ASSERT_NE(page, nullptr) << "the lower pane has the desktop engine";
    ASSERT_TRUE(Loaded(*page, std::string("Cours ") + kQuotedIsin)) << page->Title();
    EXPECT_EQ(page->URL(), bank.Base() + "/cotes/" + kQuotedIsin);
    EXPECT_EQ(page->Evaluate("document.getElementById(\"cours\").textContent", kScriptMs).text, "54,25");
}
