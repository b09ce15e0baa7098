// The group settings' online-shop tab: the payment accounts' defaults, the hint line that
// follows the mode, the key tested against a local site with the values as typed, full
// fields stored whole, names for screen readers, and what it looks like.
#include "app/VUV3UserPreferences.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "sync/settings/VUVUserPrefsSiteMarchandFormView.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr short kShopPage = 9;

template <class T> T V(T v) {
    return v;
}
std::string Utf8(const std::string& mac) {
    return PlatformMacRomanToUTF8(mac);
}
std::string Shown(CPFormViewStaticText& text) {
    Str255 title = {};
    text.GetTitle(title);
    return Utf8(Text(title));
}

class ShopSettings : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(3900000000u);
        PlatformSetUI(&ui);
        group = std::make_unique<VUV3UserPreferences>(dir.Spec("Boutique"));
        group->IUserPreferences(true, true, false, false);
    }
    void TearDown() override {
        Close();
        group.reset();
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    short AddCompte(const char* name) {
        dir.Write(name, "x");
        group->AddCompte(dir.Spec(name));
        short id = 0;
        group->GetNthCompte(group->GetNbOfComptes(), &id);
        return id;
    }
    VUVUserPrefsPimbrelFormView& Open() {
        dialog = new VUVUserPrefsTabFormDialog(*group, &pane, nullptr);
        dialog->GetForm()->GetTab()->SelectTabItem(kShopPage);
        auto* page = static_cast<CPFormViewSubForm_T<VUVUserPreferences, VUVUserPrefsSiteMarchandFormView>*>(
            dialog->GetForm()->GetPanel(kShopPage));
        return *page->GetForm()->GetPimbrel();
    }
    void Command(uint32_t command) {
        dialog->DoCommand(command);
        if (dialog->IsClosing()) {
            dialog = nullptr;
            PlatformEventPump::Shared().RunMain();
        }
    }
    void Close() {
        if (dialog && !dialog->IsClosing()) dialog->DoCommand(kCPFormCancelCommand);
        dialog = nullptr;
        PlatformEventPump::Shared().RunMain();
    }
    VUVUserSiteMarchandPrefs Stored() {
        VUVUserSiteMarchandPrefs prefs;
        group->GetPrefs(&prefs);
        return prefs;
    }
    std::vector<std::string> Alerts() const {
        std::vector<std::string> out;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                out.push_back(Utf8(r.message.text));
        return out;
    }

    TempFolder dir;
    PlatformScriptedInteraction ui;
    std::unique_ptr<VUV3UserPreferences> group;
    VUVUserPrefsTabFormDialog* dialog = nullptr;
    short pane = 0;
};

const char* const kInvoicesHint =
    "Pour récupérer les ventes, allez dans les factures et cliquez sur l'icône Pimbrel au dessus des factures.";
const char* const kOperationsHint = "Pour récupérer les ventes, allez dans la liste des comptes et cliquez sur "
                                    "l'icône Pimbrel au dessus des comptes.";

TEST_F(ShopSettings, PaymentAccountsDefaultToTheGroupsFirstAndAreStoredAtOK) {
    const short first = AddCompte("Banque");
    AddCompte("Caisse");
    VUVUserPrefsPimbrelFormView& form = Open();
    EXPECT_EQ(form.GetPaypal()->GetValue(), first);
    EXPECT_EQ(form.GetOgone()->GetValue(), first);
    form.GetIndex()->SetLong(12);
    Command(kCPFormOKCommand);
    ASSERT_EQ(dialog, nullptr);
    EXPECT_EQ(V(Stored().pimbrelComptePaypal), first);
    EXPECT_EQ(V(Stored().pimbrelCompteOgone), first);
    EXPECT_EQ(V(Stored().pimbrelIndex), 12);
}

TEST_F(ShopSettings, AGroupWithoutAccountsKeepsNone) {
    VUVUserPrefsPimbrelFormView& form = Open();
    form.GetEnabled()->SetValue(1);
    Command(kCPFormOKCommand);
    EXPECT_TRUE(V(Stored().pimbrel));
    EXPECT_EQ(V(Stored().pimbrelComptePaypal), 0);
    EXPECT_EQ(V(Stored().pimbrelCompteOgone), 0);
}

TEST_F(ShopSettings, TheHintFollowsTheMode) {
    VUVUserSiteMarchandPrefs prefs;
    prefs.pimbrelFactures = 0;
    group->SetPrefs(prefs);
    VUVUserPrefsPimbrelFormView& form = Open();
    EXPECT_EQ(Shown(*form.GetHint()), kOperationsHint);
    form.GetFactures()->SetValue(1);
    form.GetFactures()->HandleValueChanged();
    EXPECT_EQ(Shown(*form.GetHint()), kInvoicesHint);
    EXPECT_EQ(form.GetOperations()->GetValue(), 0);
    Command(kCPFormOKCommand);
    EXPECT_TRUE(V(Stored().pimbrelFactures));
}

TEST_F(ShopSettings, TheKeyIsTestedWithTheValuesAsTyped) {
    LocalHttpServer site{[](const std::string&) {
        return LocalHttpServer::Answer{200, "<result><status>success</status></result>", ""};
    }};
    VUVUserPrefsPimbrelFormView& form = Open();
    // Off: nothing asked, nothing said.
    form.GetTestKey()->HandleClick();
    EXPECT_TRUE(site.Targets().empty());
    EXPECT_TRUE(Alerts().empty());
    form.GetEnabled()->SetValue(1);
    form.GetSite()->SetText(Pascal(site.Base()), -1, false);
    form.GetKey()->SetText(Pascal("abc"), -1, false);
    form.GetTestKey()->HandleClick();
    ASSERT_EQ(site.Targets().size(), 1u);
    EXPECT_EQ(site.Targets()[0], "/x/orders/list.xml?auth=abc");
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Clé valide."});
    // Tested, not stored.
    EXPECT_FALSE(V(Stored().pimbrel));
}

TEST_F(ShopSettings, FullFieldsAreStoredWhole) {
    VUVUserPrefsPimbrelFormView& form = Open();
    const std::string site = "https://" + std::string(247, 's'), key(255, 'k');
    form.GetSite()->SetText(Pascal(site), -1, false);
    form.GetKey()->SetText(Pascal(key), -1, false);
    Command(kCPFormOKCommand);
    EXPECT_EQ(Text(Stored().pimbrelWebSite), site);
    EXPECT_EQ(Text(Stored().pimbrelKey), key);
}

TEST_F(ShopSettings, FieldsAreNamedAndTheTabLooksRight) {
    AddCompte("Banque");
    VUVUserSiteMarchandPrefs prefs;
    prefs.pimbrel = 1;
    CPStrCopy(Pascal("https://boutique.example.fr"), prefs.pimbrelWebSite);
    CPStrCopy(Pascal("cle-0042"), prefs.pimbrelKey);
    prefs.pimbrelIndex = 42;
    group->SetPrefs(prefs);
    VUVUserPrefsPimbrelFormView& form = Open();
    EXPECT_EQ(form.GetSite()->GetPlatformTextField()->AccessibleInfo().name, "Adresse de votre site");
    EXPECT_EQ(form.GetKey()->GetPlatformTextField()->AccessibleInfo().name, "Clé fournie par le site");
    EXPECT_EQ(form.GetIndex()->GetPlatformTextField()->AccessibleInfo().name, "No prochaine facture");
    EXPECT_EQ(form.GetPaypal()->GetPlatformPopUpButton()->AccessibleInfo().name, "Compte des règlements PayPal");
    PlatformWindow* w = dialog->GetWindow()->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/sync/site-marchand.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/sync/site-marchand-", {},
                                    message))
        << message;
}

} // namespace
