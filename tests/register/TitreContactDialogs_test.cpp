// The security, bank contact and group-entry dialogs: each record created, edited and
// reopened; what the dialogs refuse; the security's split rows growing and shrinking;
// the group's entry finding its account file again through its alias.
#include "core/CPDates.h"
#include "core/CPFileAlias.h"
#include "core/CPString.h"
#include "records/Titre.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVCompteContactDialog.h"
#include "register/VUVTitreDialog.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"
#include "group/VUVUserSets.h"
#include "tests/support/TempFolder.h"
#include "ui/CPDialogTextItem.h"

#include <filesystem>

namespace {

struct TitreContactDialogs : EntryDialogTest {
    static CPDialogTextItem& TextItem(CPDialog& dialog, short item) {
        auto* text = dynamic_cast<CPDialogTextItem*>(dialog.GetDialogItem(item));
        EXPECT_NE(text, nullptr) << item;
        return *text;
    }
    void PressTab() { input.push_back(Key(0, U'\t', 0x30)); }
    size_t Warnings() const { return ui.Of(PlatformRequestKind::Warning).size(); }
};

Titre WithSplits(int count) {
    Titre titre;
    titre.nbOfSplits = int16_t(count);
    for (int i = 0; i < count; ++i) {
        titre.splits[i].date = CPGetDate(uint16_t(1 + i), 3, 2020);
        titre.splits[i].from = 1;
        titre.splits[i].to = 2;
    }
    return titre;
}

// ---------------------------------------------------------------------------
// Security

TEST_F(TitreContactDialogs, ASecurityWithASplitIsCreatedEditedAndReopened) {
    auto* titres = compte.GetTitres();
    ASSERT_NE(titres, nullptr);
    // Created from the account's securities from the keyboard: the name typed over the
    // proposed one, then quantity and price; tabbing into the empty balance proposes
    // their product.
    EntryPString name("Nouveau titre");
    short id = 0;
    Type("Air Liquide");
    for (int i = 0; i < 3; ++i) PressTab();
    Type("10");
    PressTab();
    Type("12,5");
    PressTab();
    PressReturn();
    const uint32_t before = CPGetDate();
    ASSERT_TRUE(titres->AddNewResource(&id, name, nullptr));
    EXPECT_TRUE(input.empty());
    Titre titre;
    titres->GetResource(id, &titre);
    unsigned char stored[256];
    titres->GetResourceName(id, stored);
    EXPECT_EQ(EntryText(stored), "Air Liquide");
    EXPECT_EQ(titre.nbOfSplits, 0);
    EXPECT_DOUBLE_EQ(titre.initialQuantity, 10);
    EXPECT_DOUBLE_EQ(titre.initialSolde, 125);
    EXPECT_GE(titre.dateMAJ, before);

    // Edited: codes, starting position, quotes and a split typed in the empty row.
    {
        VUVTitreDialog dialog(stored, titre, false);
        ASSERT_EQ(dialog.GetRowCount(), 1);
        dialog.Number(kTitreQuantity).SetText(EntryPString("10"));
        dialog.Number(kTitrePAMP).SetText(EntryPString("12,5"));
        dialog.ProposeSolde();
        EXPECT_EQ(ItemText(dialog, kTitreSolde), "125,00");
        dialog.Number(kTitreSolde).SetText(EntryPString("130"));
        dialog.ProposeSolde(); // a balance already there stays
        EXPECT_EQ(ItemText(dialog, kTitreSolde), "130");
        TextItem(dialog, kTitreISIN).SetText(EntryPString("FR0000120073"));
        dialog.Number(kTitreVente).SetText(EntryPString("150,25"));
        dialog.Date(1).SetDate(CPGetDate(9, 6, 2022));
        dialog.From(1).SetLong(1);
        dialog.To(1).SetLong(10);
        dialog.UpdateRows();
        EXPECT_EQ(dialog.GetRowCount(), 2);
        ASSERT_TRUE(dialog.Store(stored, titre));
        titres->SetResource(id, titre);
    }
    titres->GetResource(id, &titre);
    EXPECT_EQ(EntryText(titre.codeISIN), "FR0000120073");
    EXPECT_DOUBLE_EQ(titre.initialQuantity, 10);
    EXPECT_DOUBLE_EQ(titre.initialPAMP, 12.5);
    EXPECT_DOUBLE_EQ(titre.initialSolde, 130);
    EXPECT_DOUBLE_EQ(titre.coursVente, 150.25);
    ASSERT_EQ(titre.nbOfSplits, 1);
    EXPECT_EQ(titre.splits[0].date, CPGetDate(9, 6, 2022));
    EXPECT_EQ(titre.splits[0].from, 1);
    EXPECT_EQ(titre.splits[0].to, 10);

    // Reopened from the set and confirmed as it stands: nothing moves but the date of
    // the change.
    PressReturn();
    Titre again = titre;
    again.dateMAJ = 1;
    ASSERT_TRUE(titres->EditResource(stored, &again));
    EXPECT_GE(again.dateMAJ, before);
    EXPECT_EQ(EntryText(stored), "Air Liquide");
    EXPECT_EQ(again.nbOfSplits, 1);
    EXPECT_EQ(again.splits[0].to, 10);
    EXPECT_DOUBLE_EQ(again.initialSolde, 130);

    // Its picture: the split row and one empty row below it.
    titre.dateMAJ = CPGetDate(14, 12, 2026);
    VUVTitreDialog dialog(stored, titre, true);
    EXPECT_EQ(dialog.GetRowCount(), 2);
    EXPECT_EQ(ItemText(dialog, VUVTitreDialog::RowItem(1, 0)), "09/06/22");
    EXPECT_EQ(dialog.GetFocusItem(), kTitreVente);
    unsigned char title[256];
    dialog.GetTitle(title);
    EXPECT_EQ(EntryText(title), "Titre (mis à jour le 14/12/26)");
    ExpectGolden(dialog, "titre");
}

TEST_F(TitreContactDialogs, SplitRowsEndWithOneEmptyRowWhileThereIsRoom) {
    const struct {
        int splits;
        short rows;
    } cases[] = {{0, 1}, {3, 4}, {7, 8}, {8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splits);
        EntryPString name("Titre");
        VUVTitreDialog dialog(name, WithSplits(c.splits), false);
        EXPECT_EQ(dialog.GetRowCount(), c.rows);
        for (short row = 1; row <= 8; ++row)
            EXPECT_EQ(dialog.IsItemHidden(VUVTitreDialog::RowItem(row, 0)), row > c.rows) << row;
        // A row's separator shows only while a row follows it.
        EXPECT_TRUE(dialog.IsItemHidden(VUVTitreDialog::RowItem(c.rows, 5)));
        if (c.rows > 1) {
            EXPECT_FALSE(dialog.IsItemHidden(VUVTitreDialog::RowItem(short(c.rows - 1), 5)));
        }
    }
    // Typing a date in the eighth row adds no ninth.
    EntryPString name("Titre");
    VUVTitreDialog full(name, WithSplits(7), false);
    short width = 0, height = 0;
    full.GetSize(&width, &height);
    full.Date(8).SetDate(CPGetDate(1, 1, 2024));
    full.UpdateRows();
    EXPECT_EQ(full.GetRowCount(), 8);

    // The dialog grows by one row and shrinks back when the date is cleared again.
    VUVTitreDialog dialog(name, WithSplits(3), false);
    short w4 = 0, h4 = 0, w5 = 0, h5 = 0;
    dialog.GetSize(&w4, &h4);
    dialog.Date(4).SetDate(CPGetDate(1, 1, 2024));
    dialog.UpdateRows();
    ASSERT_EQ(dialog.GetRowCount(), 5);
    dialog.GetSize(&w5, &h5);
    EXPECT_EQ(h5 - h4, 32);
    EXPECT_FALSE(dialog.IsItemHidden(VUVTitreDialog::RowItem(5, 0)));
    dialog.Date(4).SetText(EntryPString(""));
    dialog.UpdateRows();
    EXPECT_EQ(dialog.GetRowCount(), 4);
    dialog.GetSize(&w5, &h5);
    EXPECT_EQ(h5, h4);
}

TEST_F(TitreContactDialogs, AClearedMiddleRowIsDroppedAndTheOthersKeepTheirDateOrder) {
    Titre titre = WithSplits(3);
    // Recorded out of order: stored earliest first.
    std::swap(titre.splits[0], titre.splits[2]);
    titre.splits[1].to = 5;
    EntryPString name("Titre");
    VUVTitreDialog dialog(name, titre, false);
    dialog.Date(2).SetText(EntryPString(""));
    dialog.UpdateRows();
    EXPECT_EQ(dialog.GetRowCount(), 4); // the row above the empty one still has its date
    ASSERT_TRUE(dialog.Store(name, titre));
    ASSERT_EQ(titre.nbOfSplits, 2);
    EXPECT_EQ(titre.splits[0].date, CPGetDate(1, 3, 2020));
    EXPECT_EQ(titre.splits[1].date, CPGetDate(3, 3, 2020));
    for (int i = 2; i < Titre::kMaxSplits; ++i) {
        EXPECT_EQ(titre.splits[i].date, 0u);
        EXPECT_EQ(titre.splits[i].from, 0);
        EXPECT_EQ(titre.splits[i].to, 0);
    }
}

TEST_F(TitreContactDialogs, ASecurityWithBadInputGetsTheAlertAndTheDialogStays) {
    const struct {
        const char* trace;
        short item;
        const char* text;
    } cases[] = {
        {"empty name", kTitreName, ""},
        {"ratio 0", VUVTitreDialog::RowItem(1, 1), "0"},
        {"ratio above 1000", VUVTitreDialog::RowItem(1, 3), "1001"},
        {"negative quote", kTitreAchat, "-3"},
        {"no date", VUVTitreDialog::RowItem(1, 0), "32/13/2020"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        ui.requests.clear();
        EntryPString name("Titre");
        Titre titre = WithSplits(0);
        const Titre kept = titre;
        VUVTitreDialog dialog(name, titre, false);
        TextItem(dialog, c.item).SetText(EntryPString(c.text));
        PressReturn();
        PressEscape();
        EXPECT_FALSE(dialog.Edit(name, titre));
        EXPECT_EQ(Warnings(), 1u);
        EXPECT_EQ(EntryText(name), "Titre");
        EXPECT_EQ(titre.dateMAJ, kept.dateMAJ);
    }
}

// ---------------------------------------------------------------------------
// Bank contact

TEST_F(TitreContactDialogs, ABankContactIsCreatedEditedAndReopened) {
    // A new contact: the function is where typing starts; an empty one is confirmed.
    VUVCompteBanqueContact contact;
    PressReturn();
    ASSERT_TRUE(VUVCompteContactDialog(&contact));
    EXPECT_EQ(contact.Function[0], 0);
    Type("Conseiller");
    PressReturn();
    ASSERT_TRUE(VUVCompteContactDialog(&contact));
    EXPECT_EQ(EntryText(contact.Function), "Conseiller");
    {
        VUVBanqueContactDialog dialog(contact);
        dialog.Text(kContactName).SetText(EntryPString("Mme Bérard"));
        dialog.Text(kContactPhone).SetText(EntryPString("01 23 45 67 89"));
        ASSERT_TRUE(dialog.Store(contact));
    }
    EXPECT_EQ(EntryText(contact.Name), "Mme Bérard");
    EXPECT_EQ(EntryText(contact.Phone), "01 23 45 67 89");
    // Cancelled: nothing changes.
    Type("Directeur");
    PressEscape();
    EXPECT_FALSE(VUVCompteContactDialog(&contact));
    EXPECT_EQ(EntryText(contact.Function), "Conseiller");

    VUVBanqueContactDialog dialog(contact);
    EXPECT_EQ(ItemText(dialog, kContactFunction), "Conseiller");
    EXPECT_EQ(ItemText(dialog, kContactName), "Mme Bérard");
    EXPECT_EQ(dialog.GetFocusItem(), kContactFunction);
    ExpectGolden(dialog, "contact-banque");
}

TEST_F(TitreContactDialogs, ABankContactKeepsWhatItsFieldsHold) {
    // Nothing is required; typing stops at the field's length (40 for the function).
    VUVCompteBanqueContact contact;
    Type(std::string(45, 'F'));
    PressReturn();
    ASSERT_TRUE(VUVCompteContactDialog(&contact));
    EXPECT_EQ(EntryText(contact.Function), std::string(40, 'F'));
    EXPECT_EQ(ui.Of(PlatformRequestKind::Warning).size(), 0u);
}

// ---------------------------------------------------------------------------
// Group entry of an account

struct UserCompteDialog : TitreContactDialogs {
    void SetUp() override {
        TitreContactDialogs::SetUp();
        std::filesystem::create_directories(temp.Path("Famille/Comptes"));
        group = temp.Spec("Famille/Famille.soc");
        PlatformCreate(group, CPFourCC("VuvP"), CPFourCC("SOC3"));
        courant = MakeCompte("Famille/Comptes/Courant");
        livret = MakeCompte("Famille/Comptes/Livret");
    }
    FSSpec MakeCompte(const std::string& path) {
        const FSSpec spec = temp.Spec(path);
        PlatformCreate(spec, CPFourCC("VuvP"), CPFourCC("CPT3"));
        return spec;
    }
    static std::string Path(const FSSpec& spec) { return PlatformSpecPath(spec); }
    TempFolder temp;
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    FSSpec group, courant, livret;
};

TEST_F(UserCompteDialog, AnEntryIsCreatedEditedAndReopened) {
    // A new entry has no alias: the user chooses its file, and confirming makes one.
    UserCompte entry;
    EntryPString name("Nouveau compte");
    ui.chooseFileAnswers = {courant};
    FSSpec file = group;
    // The check boxes write their flags back.
    UserCompte before = entry;
    {
        VUVUserCompteEntryDialog dialog(courant, entry);
        dialog.Flag(kUserCompteBudget).SetValue(false);
        dialog.Flag(kUserCompteSave).SetValue(false);
        dialog.Store(entry);
    }
    EXPECT_FALSE(entry.budget);
    EXPECT_FALSE(entry.save);
    EXPECT_TRUE(entry.solde && entry.tresor && entry.bilan && entry.filters && entry.titres && entry.echeancier);
    entry = before;

    PressReturn();
    ASSERT_TRUE(VUVUserCompteDialog(name, store, &file, &entry));
    EXPECT_EQ(ui.Of(PlatformRequestKind::ChooseFile).size(), 1u);
    EXPECT_EQ(ui.lastFileTypes, std::vector<uint32_t>{CPFourCC("CPT3")});
    EXPECT_NE(entry.alias, 0);
    EXPECT_TRUE(CPAliasResourceIsPresent(store, entry.alias));
    EXPECT_EQ(EntryText(name), "Courant");
    EXPECT_EQ(Path(file), Path(courant));

    // Reopened: found through its alias without asking; the flags shown are the entry's.
    entry.budget = 0;
    const short alias = entry.alias;
    file = group;
    ui.requests.clear();
    PressReturn();
    ASSERT_TRUE(VUVUserCompteDialog(name, store, &file, &entry));
    EXPECT_TRUE(ui.Of(PlatformRequestKind::ChooseFile).empty());
    EXPECT_EQ(entry.alias, alias);
    EXPECT_FALSE(entry.budget);
    EXPECT_EQ(Path(file), Path(courant));

    VUVUserCompteEntryDialog dialog(courant, entry);
    unsigned char title[256];
    dialog.GetTitle(title);
    EXPECT_EQ(EntryText(title), "Courant");
    EXPECT_FALSE(dialog.Flag(kUserCompteBudget).GetValue());
    EXPECT_TRUE(dialog.Flag(kUserCompteSolde).GetValue());
    ExpectGolden(dialog, "compte-groupe");
}

TEST_F(UserCompteDialog, TheGroupsAccountListEditsItsEntriesWithTheDialog) {
    MemoryUserPreferences owner(group, &store);
    VUVUserComptesSet* comptes = owner.GetComptes();
    ASSERT_NE(comptes, nullptr);
    EntryPString name("Nouveau compte");
    short id = 0;
    ui.chooseFileAnswers = {livret};
    PressReturn();
    ASSERT_TRUE(comptes->AddNewResource(&id, name, nullptr));
    unsigned char stored[256];
    comptes->GetResourceName(id, stored);
    EXPECT_EQ(EntryText(stored), "Livret");
    UserCompte entry;
    comptes->GetResource(id, &entry);
    ASSERT_NE(entry.alias, 0);
    FSSpec found;
    ASSERT_TRUE(CPResolveAliasResource(store, entry.alias, false, nullptr, nullptr, 0, &group, &found));
    EXPECT_EQ(Path(found), Path(livret));

    // Edited through the list: cancelled, nothing is written.
    PressEscape();
    EXPECT_FALSE(comptes->EditResource(stored, &entry));
    EXPECT_TRUE(ui.Of(PlatformRequestKind::ChooseFile).size() == 1u);
}

TEST_F(UserCompteDialog, AnotherFileChosenThenCancelledLeavesTheEntryAndItsAlias) {
    UserCompte entry;
    short alias = 0;
    ASSERT_TRUE(CPMakeAliasResource(&group, courant, store, &alias));
    entry.alias = alias;
    const UserCompte kept = entry;
    const std::string aliasBytes = store.Bytes(kCPAliasResourceType, alias);
    {
        VUVUserCompteEntryDialog dialog(courant, entry);
        ui.chooseFileAnswers = {livret};
        dialog.ChooseOtherFile();
        unsigned char title[256];
        dialog.GetTitle(title);
        EXPECT_EQ(EntryText(title), "Livret");
        EXPECT_EQ(Path(dialog.GetFile()), Path(livret));
    }
    // The same through the whole dialog: another file, then Cancel.
    EntryPString name("Courant");
    FSSpec file = group;
    ui.chooseFileAnswers = {livret};
    PressEscape();
    EXPECT_FALSE(VUVUserCompteDialog(name, store, &file, &entry));
    EXPECT_EQ(std::memcmp(&entry, &kept, sizeof entry), 0);
    EXPECT_EQ(store.Bytes(kCPAliasResourceType, alias), aliasBytes);
    EXPECT_EQ(EntryText(name), "Courant");
}

TEST_F(UserCompteDialog, AMovedAccountIsLookedForByTheUserAndACancelledSearchChangesNothing) {
    UserCompte entry;
    short alias = 0;
    ASSERT_TRUE(CPMakeAliasResource(&group, courant, store, &alias));
    entry.alias = alias;
    // Gone, and a copy of it elsewhere: the alias cannot find it.
    std::filesystem::remove(Path(courant));
    std::filesystem::remove(temp.Path("Famille/Comptes/._Courant"));
    std::filesystem::create_directories(temp.Path("Archives"));
    const FSSpec moved = MakeCompte("Archives/Courant 2024");
    EntryPString name("Courant");

    // The search cancelled: nothing changed, no dialog shown.
    FSSpec file = group;
    ui.chooseFileAnswers = {std::nullopt};
    const UserCompte kept = entry;
    EXPECT_FALSE(VUVUserCompteDialog(name, store, &file, &entry));
    ASSERT_EQ(ui.Of(PlatformRequestKind::ChooseFile).size(), 1u);
    EXPECT_EQ(PlatformMacRomanToUTF8(ui.Of(PlatformRequestKind::ChooseFile)[0].message.text),
              "Où se trouve le compte « Courant » ?");
    EXPECT_EQ(std::memcmp(&entry, &kept, sizeof entry), 0);

    // Found by the user and confirmed: the entry's name and alias follow the file.
    ui.chooseFileAnswers = {moved};
    PressReturn();
    ASSERT_TRUE(VUVUserCompteDialog(name, store, &file, &entry));
    EXPECT_EQ(entry.alias, alias);
    EXPECT_EQ(EntryText(name), "Courant 2024");
    FSSpec found;
    ASSERT_TRUE(CPResolveAliasResource(store, alias, false, nullptr, nullptr, 0, &group, &found));
    EXPECT_EQ(Path(found), Path(moved));
}

} // namespace
