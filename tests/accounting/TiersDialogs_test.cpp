// The third-party and VAT-rate editors: a rate made through an account's own table with
// keys typed into the dialog, every field of both read back as shown, what they cut or
// refuse, and each field called by its label for a screen reader.
#include "business/VUVTiersDialogs.h"

#include "group/VUVUserSets.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/support/MemoryUserPreferences.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

namespace {

struct TiersDialogs : EntryDialogTest {
    void SetUp() override {
        EntryDialogTest::SetUp();
        group = std::make_unique<MemoryUserPreferences>();
        saved = gRecordHooks.entryEditors;
        VUVInstallBusinessDialogs();
    }
    void TearDown() override {
        gRecordHooks.entryEditors = saved;
        group.reset();
        EntryDialogTest::TearDown();
    }
    size_t ValidationAlerts() {
        size_t n = 0;
        for (const auto& r : ui.Of(PlatformRequestKind::Warning)) n += !r.message.text.empty();
        return n;
    }
    void Tab() { input.push_back(Key(0, U'\t', 0)); }
    // The names a screen reader gives the dialog's text fields and pop-ups, in order;
    // what takes the focus without a name goes to unnamed.
    static std::vector<std::string> Names(CPDialog& dialog, std::vector<std::string>& unnamed) {
        std::vector<std::string> names;
        for (PlatformView* view : dialog.GetWindow()->ContentView()->Subviews()) {
            if (view->IsHidden()) continue;
            const PlatformAccessibleInfo info = view->AccessibleInfo();
            if (info.role == PlatformAccessibleRole::TextField || info.role == PlatformAccessibleRole::ComboBox)
                names.push_back(info.name);
            if (info.focusable && info.name.empty()) unnamed.push_back(view->Identifier());
        }
        return names;
    }

    std::unique_ptr<MemoryUserPreferences> group;
    VUVEntryEditors saved;
};

TEST_F(TiersDialogs, AVATRateIsMadeThroughTheAccountsTableAndEveryFieldReadBack) {
    CPResourceSet& tvas = *compte.GetTVAs();
    short id = 0;
    unsigned char name[256];
    CPStrCopy(EntryPString("Nouveau taux"), name);
    Type("Taux reduit");
    Tab();
    Type("5,5");
    PressReturn();
    ASSERT_TRUE(tvas.AddNewResource(&id, name, nullptr));
    TauxTVA stored;
    tvas.GetResource(id, &stored, sizeof stored);
    tvas.GetResourceName(id, name);
    EXPECT_EQ(EntryText(name), "Taux reduit");
    EXPECT_DOUBLE_EQ(double(stored.taux), 5.5);
    // What was not touched keeps the defaults.
    EXPECT_EQ(stored.affectation, 1);
    EXPECT_EQ(stored.typeOfTaux, 1);
    EXPECT_EQ(stored.typeOfTVA, 1);

    // Each pop-up's first entry is its lowest value: none (0) for the kinds, sales (1)
    // for the treatment; the number is cut to 14 characters.
    struct Case {
        uint8_t affectation, typeOfTaux, typeOfTVA;
    };
    for (const Case c : {Case{5, 0, 0}, Case{7, 4, 2}, Case{1, 2, 1}}) {
        TauxTVA taux;
        taux.affectation = c.affectation;
        taux.typeOfTaux = c.typeOfTaux;
        taux.typeOfTVA = c.typeOfTVA;
        taux.immobilisation = 1;
        VUVTauxTVADlg dialog(EntryPString("Acquisitions"), taux, true);
        TauxTVA back;
        back.immobilisation = 0;
        ASSERT_TRUE(dialog.Store(name, back));
        EXPECT_EQ(back.affectation, c.affectation);
        EXPECT_EQ(back.typeOfTaux, c.typeOfTaux);
        EXPECT_EQ(back.typeOfTVA, c.typeOfTVA);
        EXPECT_EQ(back.immobilisation, 1);
    }
    VUVTauxTVADlg dialog(EntryPString("Taux reduit"), stored, true);
    EXPECT_EQ(ItemText(dialog, kTauxTVATaux), "5,50");
    ExpectGolden(dialog, "taux-tva");
    dialog.NoCompte().SetText(EntryPString("4456600000000099"));
    dialog.Affectation().SetValue(5);
    ASSERT_TRUE(dialog.Store(name, stored));
    EXPECT_EQ(EntryText(stored.noCompte), "44566000000000");
    EXPECT_EQ(stored.affectation, 5);

    // An empty name is refused and the dialog stays.
    dialog.Name().SetText(EntryPString(""));
    EXPECT_FALSE(dialog.Store(name, stored));
    EXPECT_EQ(ValidationAlerts(), 1u);
}

TEST_F(TiersDialogs, AThirdPartysKindNumberAndAddressAreEditedInPlace) {
    UserTiers tiers;
    tiers.type = 2;
    CPStrCopy(EntryPString("401DUP"), tiers.noCompte);
    CPStrCopy(EntryPString("Dupont SA"), tiers.facturation.societe);
    CPStrCopy(EntryPString("Lyon"), tiers.facturation.ville);
    CPStrCopy(EntryPString("552100554"), tiers.siren);
    tiers.objectif = 12000;
    VUVTiersDlg dialog(EntryPString("Dupont"), tiers, 2, true);
    EXPECT_EQ(ItemText(dialog, kTiersName), "Dupont");
    EXPECT_EQ(dialog.Kind().GetValue(), 2);
    EXPECT_EQ(ItemText(dialog, kTiersNoCompte), "401DUP");
    EXPECT_EQ(ItemText(dialog, kTiersSociete), "Dupont SA");
    EXPECT_EQ(ItemText(dialog, kTiersVille), "Lyon");
    EXPECT_EQ(ItemText(dialog, kTiersSiren), "552100554");
    EXPECT_EQ(ItemText(dialog, kTiersObjectif), "12\u00A0000,00");
    ExpectGolden(dialog, "tiers");

    dialog.Kind().SetValue(3);
    dialog.NoCompte().SetText(EntryPString("421DUPONT-ABCDEFGH"));
    PlatformSetDialogItemText(dialog.GetDialog(), kTiersCodePostal, "690010000");
    unsigned char name[256];
    UserTiers back = tiers;
    ASSERT_TRUE(dialog.Store(name, back));
    EXPECT_EQ(back.type, 3);
    EXPECT_EQ(EntryText(back.noCompte), "421DUPONT-ABCD");
    EXPECT_EQ(EntryText(back.facturation.cp), "69001000");  // the field holds eight
    EXPECT_EQ(EntryText(back.facturation.societe), "Dupont SA");
    EXPECT_DOUBLE_EQ(double(back.objectif), 12000);
    EXPECT_EQ(EntryText(name), "Dupont");

    dialog.Name().SetText(EntryPString(""));
    EXPECT_FALSE(dialog.Store(name, back));
    EXPECT_EQ(ValidationAlerts(), 1u);
}

TEST_F(TiersDialogs, EveryFieldIsCalledByItsLabel) {
    std::vector<std::string> unnamed;
    UserTiers tiers;
    VUVTiersDlg t(EntryPString("Dupont"), tiers, 2, false);
    EXPECT_EQ(Names(t, unnamed),
              (std::vector<std::string>{"Nom du tiers", "Type", "N° de compte", "SIREN", "Établissement", "Objectif",
                                        "Société", "Nom", "Prénom", "Adresse", "Adresse (suite)", "Code postal",
                                        "Ville", "Pays"}));
    TauxTVA taux;
    VUVTauxTVADlg v(EntryPString("Normal"), taux, false);
    EXPECT_EQ(Names(v, unnamed), (std::vector<std::string>{"Nom", "Taux (%)", "Affectation", "Type de taux",
                                                          "Type de TVA", "N° de compte"}));
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
}

} // namespace
