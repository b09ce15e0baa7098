// The editors of the group's shared records over a group in memory: categories,
// allocations, budget posts, budget formulas and currencies, created, edited and
// reopened through the group's own record sets with keys typed into the dialogs;
// their colour through the chooser of the group's colours; what each refuses.
#include "core/CPDevise.h"
#include "group/VUVUserSets.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVAffectationDialogs.h"
#include "register/VUVCategorieDialog.h"
#include "register/VUVColorChooser.h"
#include "register/VUVDeviseDialog.h"
#include "register/VUVModeChequierDialogs.h"
#include "records/Mode.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/support/MemoryUserPreferences.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPResourceSetDialogItems.h"

#include <cmath>

namespace {

struct RecordDialogs : EntryDialogTest {
    void SetUp() override {
        EntryDialogTest::SetUp();
        group = std::make_unique<MemoryUserPreferences>();
    }
    void TearDown() override {
        group.reset();
        EntryDialogTest::TearDown();
    }
    std::string ColorName(short id) {
        PlatformRGBColor colour{};
        unsigned char name[256] = {0};
        group->GetColor(id, &colour, name);
        return EntryText(name);
    }
    std::string Name(CPResourceSet& set, short id) {
        unsigned char name[256] = {0};
        set.GetResourceName(id, name);
        return EntryText(name);
    }
    // The validation alerts shown so far: each tells what is wrong.
    size_t ValidationAlerts() {
        size_t n = 0;
        for (const auto& r : ui.Of(PlatformRequestKind::Warning)) n += !r.message.text.empty();
        return n;
    }
    void ChooseRow(int16_t row) { ui.chooseAnswers.push_back(std::vector<int16_t>{row}); }
    void CancelChoice() { ui.chooseAnswers.push_back(std::nullopt); }
    void Tab() { input.push_back(Key(0, U'\t', 0)); }
    void Backspace() { input.push_back(Key(0, 0x7F, 0x33)); }

    std::unique_ptr<MemoryUserPreferences> group;
};

// ---- the colour chooser

TEST_F(RecordDialogs, TheColourChooserGivesTheGroupsColourByItsId) {
    short id = 0;
    PlatformRGBColor colour{};
    unsigned char name[256] = {0};
    ChooseRow(7);
    ASSERT_TRUE(VUVUserChooseColorDialog(&id, &colour, name, nullptr, nullptr, nullptr));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(EntryText(name), ColorName(7));
    PlatformRGBColor expected{};
    group->GetColor(7, &expected, nullptr);
    EXPECT_EQ(colour, expected);
    ASSERT_FALSE(ui.choiceRequests.empty());
    EXPECT_EQ(PlatformMacRomanToUTF8(ui.choiceRequests.back().prompt.text), "Choisissez une couleur :");

    // Cancelled: nothing changes.
    CancelChoice();
    EXPECT_FALSE(VUVUserChooseColorDialog(&id, &colour, name, nullptr, nullptr, nullptr));
    EXPECT_EQ(id, 7);
    // The payment-mode editor chooses its colour there too.
    Mode mode;
    VUVModeDialog modeDialog(&compte, EntryPString("Carte"), mode);
    ChooseRow(6);
    modeDialog.ItemHit(kModeColorName);
    ASSERT_TRUE(modeDialog.Store(name, mode));
    EXPECT_EQ(mode.colorID, 6);
    // No group open, no colours to choose from.
    group.reset();
    ChooseRow(3);
    EXPECT_FALSE(VUVUserChooseColorDialog(&id, &colour, name, nullptr, nullptr, nullptr));
    EXPECT_EQ(id, 7);
}

// ---- categories

TEST_F(RecordDialogs, ACategoryIsCreatedEditedAndReopenedThroughTheGroupsTable) {
    CPResourceSet& categories = *group->GetCategories();
    short id = 0;
    unsigned char name[256];
    // The proposed name is selected: typing replaces it; Tab goes to the kind, then
    // to the objective.
    Type("Loyer");
    Tab();
    Tab();
    Type("850");
    PressReturn();
    CPStrCopy(EntryPString("Nouvelle catégorie"), name);
    ASSERT_TRUE(categories.AddNewResource(&id, name, nullptr));
    EXPECT_TRUE(input.empty());
    Categorie stored;
    categories.GetResource(id, &stored, sizeof stored);
    EXPECT_EQ(Name(categories, id), "Loyer");
    EXPECT_EQ(stored.type, 1);
    EXPECT_DOUBLE_EQ(double(stored.objectif), 850);
    EXPECT_EQ(stored.colorID, 0);

    // Reopened: what was stored shows; Escape changes nothing.
    PressEscape();
    CPStrCopy(EntryPString("Loyer"), name);
    EXPECT_FALSE(categories.ModifyResource(id, name, nullptr));
    Type("Loyer et charges");
    PressReturn();
    ASSERT_TRUE(categories.ModifyResource(id, name, nullptr));
    categories.GetResource(id, &stored, sizeof stored);
    EXPECT_EQ(Name(categories, id), "Loyer et charges");
    EXPECT_DOUBLE_EQ(double(stored.objectif), 850);

    // An empty name is refused with the validation alert, the dialog staying open.
    Backspace();
    PressReturn();
    PressEscape();
    EXPECT_FALSE(categories.ModifyResource(id, name, nullptr));
    EXPECT_EQ(ValidationAlerts(), 1u);
    EXPECT_EQ(Name(categories, id), "Loyer et charges");
}

// The group's table gives an existing category its post and family from the two
// trees and writes back what the dialog chose; a new category has neither.
TEST_F(RecordDialogs, TheGroupsCategoryKeepsItsPostAndFamily) {
    CPResourceSet& categories = *group->GetCategories();
    CPResourceSet& postes = *group->GetPostes();
    const short loyer = AddRecord<Categorie>(categories, "Loyer", [](Categorie&) {});
    const short logement = postes.GetUniqueID();
    Poste poste;
    postes.AddResource(logement, EntryPString("Logement"), &poste, sizeof poste, nullptr);
    ASSERT_TRUE(postes.SetSupResourceID(loyer, logement));

    unsigned char name[256];
    CPStrCopy(EntryPString("Loyer"), name);
    PressReturn();
    ASSERT_TRUE(categories.ModifyResource(loyer, name, nullptr));
    short parent = -1;
    ASSERT_TRUE(postes.GetSupResourceID(loyer, parent));
    EXPECT_EQ(parent, logement);

    // What the dialog shows and writes, by the caller's wish.
    Categorie categorie;
    categorie.colorID = 8;
    for (bool asked : {true, false}) {
        SCOPED_TRACE(asked);
        VUVCategorieDialogOptions options;
        options.withPoste = options.withFamily = asked;
        options.posteId = logement;
        VUVCategorieDlg dialog(EntryPString("Loyer"), categorie, options);
        ASSERT_NE(dialog.Poste(), nullptr);
        EXPECT_EQ(dialog.Poste()->GetValue(), logement);
        EXPECT_EQ(dialog.GetItemEnable(kCategoriePoste), asked);
        EXPECT_EQ(dialog.GetItemEnable(kCategorieFamily), asked);
        dialog.Poste()->SetValue(0);
        short posteId = logement, familyId = 5;
        ASSERT_TRUE(dialog.Store(name, categorie, &posteId, &familyId));
        EXPECT_EQ(posteId, asked ? 0 : logement);
        EXPECT_EQ(familyId, asked ? 0 : 5);
        if (asked) ExpectGolden(dialog, "categorie");
    }

    // The account's own table asks for neither: the dialog opens with both disabled.
    auto* own = compte.GetCategories();
    const short local = AddRecord<Categorie>(*own, "Courses", [](Categorie& c) { c.type = 2; });
    CPStrCopy(EntryPString("Courses"), name);
    own->GetResource(local, &categorie, sizeof categorie);
    PressReturn();
    ASSERT_TRUE(own->EditResource(name, &categorie, sizeof categorie));
    EXPECT_EQ(categorie.type, 2);
}

TEST_F(RecordDialogs, TheCategoryDialogsKindExportsAndColour) {
    // The kind pop-up and the type it gives back.
    const struct {
        uint8_t type;
        short item, stored;
    } kinds[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {7, 3, 3}};
    unsigned char name[256];
    for (const auto& k : kinds) {
        SCOPED_TRACE(int(k.type));
        Categorie categorie;
        categorie.type = k.type;
        VUVCategorieDlg dialog(EntryPString("Divers"), categorie, {});
        EXPECT_EQ(dialog.Kind().GetValue(), k.item);
        ASSERT_TRUE(dialog.Store(name, categorie, nullptr, nullptr));
        EXPECT_EQ(categorie.type, k.stored);
    }

    // Only one of the two export choices at a time.
    Categorie categorie;
    categorie.dontExportAchatVente = 1;
    VUVCategorieDlg dialog(EntryPString("Divers"), categorie, {});
    dialog.NoExportTiers().SetValue(true);
    dialog.ItemHit(kCategorieNoExportTiers);
    EXPECT_FALSE(dialog.NoExportAchatVente().GetValue());
    dialog.NoExportAchatVente().SetValue(true);
    dialog.ItemHit(kCategorieNoExportAchatVente);
    EXPECT_FALSE(dialog.NoExportTiers().GetValue());

    // The colour: the box of a coloured category removes it, clicked again it opens
    // the chooser; a cancelled chooser keeps what there was; the name opens it too.
    Categorie coloured;
    coloured.colorID = 8;
    VUVCategorieDlg colourDialog(EntryPString("Divers"), coloured, {});
    colourDialog.ItemHit(kCategorieColorOn);
    EXPECT_EQ(colourDialog.Color().GetColorID(), 0);
    ChooseRow(9);
    colourDialog.ItemHit(kCategorieColorOn);
    EXPECT_EQ(colourDialog.Color().GetColorID(), 9);
    CancelChoice();
    colourDialog.ItemHit(kCategorieColorName);
    EXPECT_EQ(colourDialog.Color().GetColorID(), 9);
    ChooseRow(4);
    colourDialog.ItemHit(kCategorieColorName);
    ASSERT_TRUE(colourDialog.Store(name, coloured, nullptr, nullptr));
    EXPECT_EQ(coloured.colorID, 4);
    EXPECT_TRUE(ui.chooseAnswers.empty());
}

// The chart of accounts: the number is required, the name may be empty.
TEST_F(RecordDialogs, InAccountNumberModeTheNumberIsRequired) {
    VUVCategorieDialogOptions options;
    options.accountNumberMode = true;
    Categorie categorie;
    VUVCategorieDlg dialog(EntryPString(""), categorie, options);
    unsigned char name[256];
    EXPECT_FALSE(dialog.Store(name, categorie, nullptr, nullptr));
    EXPECT_EQ(ValidationAlerts(), 1u);
    dialog.NoCompte().SetText(EntryPString("606400000000000"));
    ASSERT_TRUE(dialog.Store(name, categorie, nullptr, nullptr));
    EXPECT_EQ(EntryText(categorie.noCompte), "60640000000000");  // at most 14 characters
    EXPECT_EQ(name[0], 0);
}

// ---- allocations

TEST_F(RecordDialogs, AnAllocationIsCreatedAndReopenedWithItsObjective) {
    CPResourceSet& affectations = *group->GetAffectations();
    short id = 0;
    unsigned char name[256];
    CPStrCopy(EntryPString("Nouvelle affectation"), name);
    Type("Chantier");
    Tab();
    Type("1234,5");
    PressReturn();
    ASSERT_TRUE(affectations.AddNewResource(&id, name, nullptr));
    Affectation stored;
    affectations.GetResource(id, &stored, sizeof stored);
    EXPECT_EQ(Name(affectations, id), "Chantier");
    EXPECT_DOUBLE_EQ(double(stored.objectif), 1234.5);

    // Shown with two decimals and grouped thousands, read back the same.
    VUVAffectationDlg dialog(EntryPString("Chantier"), stored, 2, true, Point{-1, -1});
    EXPECT_EQ(ItemText(dialog, kAffectationObjectif), "1\u00A0234,50");
    Affectation again;
    ASSERT_TRUE(dialog.Store(name, again));
    EXPECT_DOUBLE_EQ(double(again.objectif), 1234.5);
    ChooseRow(10);
    dialog.ItemHit(kAffectationColorName);
    ExpectGolden(dialog, "affectation");
    ASSERT_TRUE(dialog.Store(name, again));
    EXPECT_EQ(again.colorID, 10);

    // Reopened through the table, an empty name is refused and the dialog stays.
    CPStrCopy(EntryPString("Chantier"), name);
    Backspace();
    PressReturn();
    Type("Chantier B");
    PressReturn();
    ASSERT_TRUE(affectations.ModifyResource(id, name, nullptr));
    EXPECT_EQ(ValidationAlerts(), 1u);
    EXPECT_EQ(Name(affectations, id), "Chantier B");
    affectations.GetResource(id, &stored, sizeof stored);
    EXPECT_DOUBLE_EQ(double(stored.objectif), 1234.5);
}

// ---- budget posts

TEST_F(RecordDialogs, ABudgetPostKeepsItsAmountsWhenEdited) {
    auto* postes = dynamic_cast<VUVUserPostesSet*>(group->GetPostes());
    ASSERT_NE(postes, nullptr);
    short id = 0;
    unsigned char name[256];
    CPStrCopy(EntryPString("Nouveau poste"), name);
    Type("Vacances");
    PressReturn();
    ASSERT_TRUE(postes->AddNewResource(&id, name, nullptr));
    EXPECT_EQ(Name(*postes, id), "Vacances");

    // Amounts and reserved words written by the budget stay through an edit.
    Poste header;
    CPArray_T<BudgetItem> amounts;
    postes->GetResource(id, &header, amounts);
    header.reserved2 = 77;
    BudgetItem july;
    july.month = 7, july.year = 2026, july.montant = 1500;
    amounts.AddItem(july);
    postes->SetResource(id, header, amounts);

    VUVPosteDlg dialog(EntryPString("Vacances"), header, Point{-1, -1});
    ChooseRow(12);
    dialog.ItemHit(kPosteColorOn);
    EXPECT_EQ(dialog.Color().GetColorID(), 12);
    ExpectGolden(dialog, "poste");

    // Reopened through the table, its colour box clicked (the chooser answers) and
    // confirmed: the colour is stored, the amounts and reserved words stay.
    CPStrCopy(EntryPString("Vacances"), name);
    input.push_back(Mouse(PlatformEventKind::MouseDown, 0, 30, 60));
    input.push_back(Mouse(PlatformEventKind::MouseUp, 0, 30, 60));
    ChooseRow(5);
    PressReturn();
    Poste edited;
    ASSERT_TRUE(postes->ModifyResource(id, name, nullptr));
    EXPECT_TRUE(ui.chooseAnswers.empty());
    postes->GetResource(id, &edited, amounts);
    EXPECT_EQ(edited.colorID, 5);
    EXPECT_EQ(int32_t(edited.reserved2), 77);
    ASSERT_EQ(amounts.GetNumItems(), 1u);
    BudgetItem kept;
    amounts.GetArrayItem(1, kept);
    EXPECT_DOUBLE_EQ(double(kept.montant), 1500);

    // An empty name is refused.
    Poste other;
    VUVPosteDlg empty(EntryPString(""), other, Point{-1, -1});
    EXPECT_FALSE(empty.Store(name, other));
    EXPECT_EQ(ValidationAlerts(), 1u);
}

// ---- budget formulas

TEST_F(RecordDialogs, TheBudgetFormulaTakesFunctionsAndPiecesAtItsInsertionPoint) {
    VUVBudgetApplyDlg dialog(EntryPString("2*"));
    dialog.Formula().SelectText(2, 2);
    // The budget's two functions head the list, the standard ones follow.
    ChooseRow(2);  // ABS
    dialog.ItemHit(kBudgetChooseFunction);
    CancelChoice();
    dialog.ItemHit(kBudgetChooseFunction);
    ChooseRow(1);  // BUDGET
    dialog.ItemHit(kBudgetChooseFunction);
    unsigned char formula[256];
    ASSERT_TRUE(dialog.Store(formula));
    const std::string text = EntryText(formula);
    EXPECT_EQ(text.rfind("2*ABS(", 0), 0u) << text;
    // The budget's call takes no argument.
    ASSERT_GT(text.size(), 8u);
    EXPECT_EQ(text.substr(text.size() - 8), "BUDGET()") << text;
    EXPECT_LT(text.find("ABS("), text.find("BUDGET(")) << text;

    VUVBudgetApplyDlg pieces(EntryPString(""));
    pieces.ItemHit(kBudgetInsertMoyenne);
    pieces.ItemHit(kBudgetInsertRealise);
    ASSERT_TRUE(pieces.Store(formula));
    EXPECT_EQ(EntryText(formula), "MOYENNE(12)REALISE(-12)");
    ExpectGolden(pieces, "formule-budget");

    // Typed and confirmed from the keyboard; an empty formula is refused.
    CPStrCopy(EntryPString("PREVU"), formula);
    Type("1,5*MOYENNE(12)");
    PressReturn();
    ASSERT_TRUE(VUVUserBudgetApplyDialog(formula));
    EXPECT_EQ(EntryText(formula), "1,5*MOYENNE(12)");
    Backspace();
    PressReturn();
    PressEscape();
    EXPECT_FALSE(VUVUserBudgetApplyDialog(formula));
    EXPECT_EQ(ValidationAlerts(), 1u);
    EXPECT_EQ(EntryText(formula), "1,5*MOYENNE(12)");
}

// ---- currencies

struct Currencies : RecordDialogs {
    // The reference currency is record 1.
    void AddReference(const char* code, const char* symbol = "") {
        Devise d;
        CPStrCopy(EntryPString(symbol), d.symbol, 4);
        group->GetDevises()->AddResource(1, EntryPString(code), d, nullptr);
    }
    short AddDevise(const char* code, double taux, double base) {
        return AddRecord<Devise>(*group->GetDevises(), code, [&](Devise& d) { d.taux = taux, d.base = base; });
    }
};

TEST_F(Currencies, ACurrencyIsCreatedWithItsRateAndReopened) {
    AddReference("EUR", "€");
    VUVUserDevisesSet& devises = *group->GetDevises();
    short id = 0;
    unsigned char name[256];
    CPStrCopy(EntryPString("Nouvelle devise"), name);
    // A new currency opens with no code.
    Type("USD");
    Tab();
    Type("$");
    Tab();
    Type("Dollar");
    Tab();
    Type("0,92");
    Tab();
    Type("1");
    PressReturn();
    ASSERT_TRUE(devises.AddNewResource(&id, name, nullptr));
    EXPECT_TRUE(input.empty());
    Devise stored;
    devises.GetResource(id, &stored);
    EXPECT_EQ(Name(devises, id), "USD");
    EXPECT_EQ(EntryText(stored.symbol), "$");
    EXPECT_EQ(EntryText(stored.monnaie), "Dollar");
    EXPECT_DOUBLE_EQ(double(stored.taux), 0.92);
    EXPECT_DOUBLE_EQ(double(stored.base), 1);

    // Reopened: the rate and base show, the reference's symbol beside the rate.
    VUVDeviseDlg dialog(EntryPString("USD"), stored, false);
    EXPECT_EQ(ItemText(dialog, kDeviseCode), "USD");
    EXPECT_EQ(ItemText(dialog, kDeviseTaux), "0,92000");
    EXPECT_EQ(ItemText(dialog, kDeviseBase), "1");
    EXPECT_FALSE(dialog.IsReference());
    ExpectGolden(dialog, "devise");

    // A new currency opens with no code, and cannot be confirmed without one; nor
    // can a rate that is not above zero.
    Devise blank;
    VUVDeviseDlg unnamed(EntryPString("Nouvelle devise"), blank, false);
    EXPECT_EQ(ItemText(unnamed, kDeviseCode), "");
    EXPECT_FALSE(unnamed.Store(name, blank));
    unnamed.Code().SetText(EntryPString("GBP"));
    unnamed.Taux().SetNum(0);
    EXPECT_FALSE(unnamed.Store(name, blank));
    EXPECT_EQ(ValidationAlerts(), 2u);
    ui.requests.clear();

    // A base of 0 is refused with the validation alert; the dialog stays.
    CPStrCopy(EntryPString("USD"), name);
    Tab();
    Tab();
    Tab();
    Tab();
    Type("0");
    PressReturn();
    PressEscape();
    EXPECT_FALSE(devises.ModifyResource(id, name, nullptr));
    EXPECT_EQ(ValidationAlerts(), 1u);
    devises.GetResource(id, &stored);
    EXPECT_DOUBLE_EQ(double(stored.base), 1);

    // A rate of zero or below is refused with the validation alert; letters never reach the
    // field. Either way the rate stays as it was.
    const struct {
        const char* typed;
        bool refused;
    } rates[] = {{"0", true}, {"-1,5", true}, {"abc", false}};
    for (const auto& r : rates) {
        SCOPED_TRACE(r.typed);
        ui.requests.clear();
        CPStrCopy(EntryPString("USD"), name);
        Tab();
        Tab();
        Tab();
        Type(r.typed);
        PressReturn();
        if (r.refused) PressEscape();
        EXPECT_EQ(devises.ModifyResource(id, name, nullptr), !r.refused);
        EXPECT_TRUE(input.empty());
        EXPECT_EQ(ValidationAlerts(), r.refused ? 1u : 0u);
        devises.GetResource(id, &stored);
        EXPECT_DOUBLE_EQ(double(stored.taux), 0.92);
    }
}

TEST_F(Currencies, FixedAndReferenceRatesAreNotTyped) {
    double frf = 0;
    ASSERT_TRUE(CPIsDeviseZoneEuro(CPFourCC("FRF "), &frf));
    const struct Case {
        const char* trace;
        const char* reference;
        const char* edited;
        const char* typed;  // the code typed over the edited name, when not null
        double taux, base;
    } cases[] = {
        {"a replaced currency, the euro as reference", "EUR", "FRF", nullptr, 1 / frf, 1},
        {"the euro, a replaced currency as reference", "FRF", "EUR", nullptr, frf, 1},
        {"the reference itself", "EUR", "EUR", nullptr, 1, 1},
        {"any other currency", "EUR", "CHF", nullptr, 2.5, 10},
        // The rules follow the code the currency is stored under.
        {"a new currency typed as a replaced one", "EUR", "Nouvelle devise", "FRF", 1 / frf, 1},
        {"a replaced currency renamed", "EUR", "FRF", "CHF", 2.5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        group.reset();  // the open group is the last one made
        group = std::make_unique<MemoryUserPreferences>();
        AddReference(c.reference);
        const short id = std::string(c.reference) == c.edited ? short(1) : AddDevise(c.edited, 3, 3);
        Devise devise;
        group->GetDevises()->GetResource(id, &devise);
        VUVDeviseDlg dialog(EntryPString(c.edited), devise, false);
        if (c.typed) dialog.Code().SetText(EntryPString(c.typed));
        dialog.Taux().SetNum(2.5);
        dialog.Base().SetLong(10);
        unsigned char name[256];
        ASSERT_TRUE(dialog.Store(name, devise));
        EXPECT_EQ(EntryText(name), c.typed ? c.typed : c.edited);
        EXPECT_NEAR(double(devise.taux), c.taux, 1e-12);
        EXPECT_DOUBLE_EQ(double(devise.base), c.base);
    }
}

TEST_F(Currencies, TheReferencesRateAndBaseGoBackToOneWithABeep) {
    AddReference("EUR", "€");
    Devise devise;
    group->GetDevises()->GetResource(1, &devise);
    VUVDeviseDlg dialog(EntryPString("EUR"), devise, false);
    ASSERT_TRUE(dialog.IsReference());
    const uint32_t beeps = PlatformBeepCount();
    dialog.Taux().SetNum(1.00005);  // within the tolerance: no beep
    dialog.ItemLeft(kDeviseTaux);
    EXPECT_EQ(PlatformBeepCount(), beeps);
    dialog.Taux().SetNum(2);
    dialog.ItemLeft(kDeviseTaux);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_DOUBLE_EQ(dialog.Taux().GetNum(), 1);
    dialog.Base().SetLong(100);
    dialog.ItemLeft(kDeviseBase);
    EXPECT_EQ(PlatformBeepCount(), beeps + 2);
    EXPECT_EQ(dialog.Base().GetLong(), 1);
    // The symbol beside the base follows item 7.
    dialog.Symbol().SetText(EntryPString("EU"));
    dialog.Refresh();
    unsigned char copy[256] = {0};
    dynamic_cast<CPDialogStaticTextItem*>(dialog.GetDialogItem(kDeviseSymbolCopy))->GetText(copy);
    EXPECT_EQ(EntryText(copy), "EU");
    // A name that differs from the reference's only by case is another currency.
    VUVDeviseDlg other(EntryPString("eur"), devise, false);
    EXPECT_FALSE(other.IsReference());
}

} // namespace

namespace {

// The user at the screen: the colour chooser opened from the category dialog, a
// colour chosen with the arrow keys and Return, the category confirmed with Return.
struct ColourByHand : HeadlessFixture {
    ScopedPreferences prefs;
};

TEST_F(ColourByHand, AColourIsChosenFromTheKeyboard) {
    MemoryUserPreferences group;
    CPResourceSet& categories = *group.GetCategories();
    const short id = categories.GetUniqueID();
    Categorie categorie;
    categories.AddResource(id, EntryPString("Loyer"), &categorie, sizeof categorie, nullptr);
    unsigned char name[256];
    CPStrCopy(EntryPString("Loyer"), name);
    bool edited = false;
    ASSERT_TRUE(RunDialogScript(*backend, R"S(
window "Catégorie"
click 40,156
window key
snapshot "couleurs"
key Down
key Down
key Down
key Return
window "Catégorie"
key Return
)S",
                                "couleurs", [&] { edited = categories.ModifyResource(id, name, nullptr); }));
    ASSERT_TRUE(edited);
    categories.GetResource(id, &categorie, sizeof categorie);
    EXPECT_EQ(categorie.colorID, 3);
}

} // namespace
