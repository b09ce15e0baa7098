// The bank's site display of an account with the desktop web engine, against a bank
// site served over TLS on 127.0.0.1 by the test with a certificate of its own: refused
// until the test trusts that one certificate for that one host, then an address typed
// and loaded, the login typed into the login form only on the bank's secure pages, the
// balance read from the accounts' page, and the internet reconciliation showing it.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "core/CPResourceSet.h"
#include "displays/account/VUVMainWindowCompteInternetDisplay.h"
#include "displays/account/VUVMainWindowCompteWebDisplay.h"
#include "import/VUVInternetViews.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "platform/web/webkit/PlatformWebKitEngine.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestCertificate.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "ui/CPTextField.h"
#include "ui/CPWindow.h"
#include "ui/CPWebView.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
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

LocalHttpServer::Answer BankPage(std::string target) {
    target = target.substr(0, target.find('?'));  // the form's fields are not read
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
    LocalHttpServer bank([](const LocalHttpServer::Request& r) { return BankPage(r.target); }, {true});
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
