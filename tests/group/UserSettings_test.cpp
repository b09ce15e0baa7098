// The group's life cycle and its settings: records loaded and saved, display
// settings with their broadcasts, colours and the positions of the entry dialogs.
#include "core/CPException.h"
#include "core/CPResourceIndex.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/Mode.h"
#include "group/VUVUserRecordSets.h"
#include "group/VUVUserSecrets.h"
#include "group/VUVUserSets.h"
#include "platform/SecretStore.h"
#include "records/VUVUserSynchroPrefs.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPListHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <filesystem>

#include <vector>

namespace {

struct Recorder : CPListener {
    std::vector<std::pair<uint32_t, void*>> messages;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (broadcastClass == kVUVUserMessage) messages.emplace_back(code, data);
    }
};

std::string Name(CPResourceSet& set, short id) {
    unsigned char name[256];
    return Text(set.GetResourceName(id, name));
}

} // namespace

TEST(UserLife, ClosingIsBroadcastOnceAndTheOpenGroupIsCleared) {
    Recorder recorder;
    {
        auto group = std::make_unique<MemoryUserPreferences>();
        EXPECT_EQ(gUserPrefs, group.get());
        EXPECT_EQ(VUVGetUserPreferences(), group.get());
        group->AddListener(&recorder, true);
        group->BringToFront();
        { VUVStackUserPrefsLoad bulk(*group); }
        group->BroadcastIsBeingClosed();
        group->BroadcastIsBeingClosed();
        EXPECT_TRUE(group->IsBeingClosed());
        ASSERT_EQ(recorder.messages.size(), 4u);
        EXPECT_EQ(recorder.messages[0], std::make_pair(uint32_t(2), static_cast<void*>(group.get())));
        EXPECT_EQ(recorder.messages[1].first, 3u);
        EXPECT_EQ(recorder.messages[2].first, 4u);
        EXPECT_EQ(recorder.messages[3], std::make_pair(uint32_t(1), static_cast<void*>(group.get())));
    }
    EXPECT_EQ(recorder.messages.size(), 4u); // not again from the destructor
    EXPECT_EQ(gUserPrefs, nullptr);
}

TEST(UserLife, Passwords) {
    MemoryUserPreferences group;
    EXPECT_TRUE(group.TestPassword(Pascal("n'importe")));
    group.SetPassword(Pascal("Secret"));
    EXPECT_TRUE(group.TestPassword(Pascal("Secret")));
    EXPECT_FALSE(group.TestPassword(Pascal("secret")));
    unsigned char last[256];
    group.GetLastPassword(last);
    EXPECT_EQ(last[0], 0);
    group.SetLastPassword(Pascal("Secret"));
    group.GetLastPassword(last);
    EXPECT_EQ(Text(last), "Secret");
}

TEST(UserSettings, RecordsAreSavedUnderTheirNamesAndReadBack) {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVUserFacturesPrefs defaults;
    {
        MemoryUserPreferences group(FSSpec(), &store);
        group.LoadPreferences(); // an empty file: every record keeps its defaults
        VUVUserFacturesPrefs factures;
        group.GetPrefs(&factures);
        EXPECT_EQ(std::memcmp(&factures, &defaults, sizeof factures), 0);
        VUVUserAchatsPrefs achats;
        achats.next1 = 77;
        group.SetPrefs(achats);
        VUVUserAddress address;
        std::memcpy(address.company, "\005Kappa", 6);
        group.SetUserAddress(address);
        *group.GetOperationPos() = {120, 200};
        group.SavePreferences();
        EXPECT_EQ(Name(*group.GetPreferences(), kVUVUserPrefFactures), "Factures");
        EXPECT_EQ(Name(*group.GetPreferences(), kVUVUserPrefIdentite), "Identit\x8E");
        EXPECT_EQ(Name(*group.GetPreferences(), 1016), "Tr\x8Esorerie globale");
        EXPECT_EQ(Name(*group.GetDialogPos(), kVUVDialogPosSousOperation), "Position Sous)op\x8Erations");
        EXPECT_EQ(group.GetPreferences()->GetResourcesCount(), 32);
        // Stored big-endian: the point's vertical coordinate first, high byte first.
        EXPECT_EQ(store.Bytes(CPFourCC("DPOS"), kVUVDialogPosOperation), std::string("\x00\x78\x00\xC8", 4));
        EXPECT_EQ(store.Bytes(CPFourCC("PREF"), 1059).substr(0, 4), std::string("\x00\x00\x00\x4D", 4));
    }
    EXPECT_EQ(VUVGetUserPreferences(), nullptr);
    MemoryUserPreferences reopened(FSSpec(), &store);
    reopened.LoadPreferences();
    VUVUserAchatsPrefs achats;
    reopened.GetPrefs(&achats);
    EXPECT_EQ(achats.next1, 77);
    VUVUserAddress address;
    reopened.GetUserAddress(&address);
    EXPECT_EQ(Text(address.company), "Kappa");
    EXPECT_EQ(reopened.GetOperationPos()->h, 200);
}

TEST(UserSettings, AShortRecordLeavesTheDefaults) {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    MemoryUserPreferences group(FSSpec(), &store);
    const char shortRecord[3] = {1, 2, 3};
    // Written past the set, which refuses a short record.
    store.AddResource(CPFourCC("PREF"), 1059, CPMacPowerPCEncoding(), Pascal("Achats"), shortRecord, 3, nullptr);
    group.LoadPreferences();
    VUVUserAchatsPrefs achats, defaults;
    group.GetPrefs(&achats);
    EXPECT_EQ(std::memcmp(&achats, &defaults, sizeof achats), 0);
}

TEST(UserSettings, ALongerCrossTablesRecordLeavesTheDefaults) {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    MemoryUserPreferences group(FSSpec(), &store);
    VUVCompteBilanCroisePrefs written;
    written.displayMode = 3;
    written.display_ttc = 1;
    written.Encode(CPMacPowerPCEncoding());
    std::string longer(reinterpret_cast<const char*>(&written), sizeof written);
    longer += "more";
    store.AddResource(CPFourCC("PREF"), 1037, CPMacPowerPCEncoding(), Pascal("BilanCroise global"), longer.data(),
                      uint32_t(longer.size()), nullptr);
    group.LoadPreferences();
    VUVCompteBilanCroisePrefs read, defaults;
    group.GetPrefs(&read);
    EXPECT_EQ(std::memcmp(&read, &defaults, sizeof read), 0);
}

TEST(UserSettings, ReplacingSettingsBroadcasts) {
    MemoryUserPreferences group;
    Recorder recorder;
    group.AddListener(&recorder, true);
    group.SetPrefs(VUVUserAchatsPrefs());
    group.SetPrefs(VUVUserFacturesPrefs());
    group.SetPrefs(VUVUserImmosPrefs());
    group.SetPrefs(VUVUserTiersPrefs()); // silent
    group.SetDecimals(group.GetDecimals()); // the same value still broadcasts
    group.SetResultsDecimals(3);
    group.SetTitresQtyDecimals(4);
    group.SetThousands(true);
    group.SetColumnsSep(false);
    group.SetLinesSep(true);
    group.SetLinesListing(false);
    const std::vector<uint32_t> expected{15, 16, 22, 10, 10, 10, 11, 12, 13, 14};
    ASSERT_EQ(recorder.messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(recorder.messages[i].first, expected[i]) << i;
    EXPECT_EQ(recorder.messages[3].second, &group.GetProUserPrefs());
    EXPECT_EQ(group.GetResultsDecimals(), 3);
    EXPECT_EQ(group.GetTitresQtyDecimals(), 4);
    EXPECT_TRUE(group.GetThousands());
    EXPECT_FALSE(group.GetColumnsSep());
    EXPECT_TRUE(group.GetLinesSep());
    EXPECT_FALSE(group.GetLinesListing());
    EXPECT_EQ(group.GetArticlesPUDecimals(), 4);
}

TEST(UserSettings, SpecialRecords) {
    MemoryUserPreferences group;
    // The chart-of-accounts record is never handed out nor replaced.
    VUVUserPlanPrefs plan;
    plan.pad1[0] = 9;
    group.SetPrefs(plan);
    group.GetPrefs(&plan);
    EXPECT_EQ(plan.pad1[0], 9);
    // The four balance kinds share one record.
    VUVCompteBilanPrefs bilan, back;
    std::memset(static_cast<void*>(&bilan), 5, sizeof bilan);
    group.SetPrefs(TypeOfBilan(0), bilan);
    group.GetPrefs(TypeOfBilan(3), &back);
    EXPECT_EQ(std::memcmp(&bilan, &back, sizeof bilan), 0);
    // The accounting export settings live in the store: a missing record keeps the buffer.
    VUVExportComptableInfos infos(true), read(false);
    VUVExportComptableInfos untouched = read;
    group.GetPrefs(&read);
    EXPECT_EQ(std::memcmp(&read, &untouched, sizeof read), 0);
    group.SetPrefs(infos);
    group.GetPrefs(&read);
    EXPECT_EQ(std::memcmp(&read, &infos, sizeof read), 0);
    EXPECT_EQ(Name(*group.GetPreferences(), kVUVUserPrefExportComptable),
              Text(CPString{kVUVUserSettingsStrings, 32}));
    // Synchronisation cannot start here: the setting is kept, nothing becomes active.
    VUVUserSynchroPrefs synchro;
    reinterpret_cast<unsigned char*>(&synchro)[0] = 1;
    group.SetPrefs(synchro);
    VUVUserSynchroPrefs kept;
    group.GetPrefs(&kept);
    EXPECT_EQ(kept.on, 1);
    EXPECT_FALSE(group.IsSynchronisationActive());
}

TEST(UserSettings, ColoursComeFromTheMainRecord) {
    MemoryUserPreferences group;
    group.GetProUserPrefs().colors[3].color = {100, 200, 300};
    std::memcpy(group.GetProUserPrefs().colors[3].name, "\004Vert", 5);
    PlatformRGBColor colour;
    unsigned char name[256] = {};
    EXPECT_EQ(group.GetColor(3, &colour, name), &colour);
    EXPECT_EQ(colour, (PlatformRGBColor{100, 200, 300}));
    EXPECT_EQ(Text(name), "Vert");
    group.GetProUserPrefs().colors[0].color = {1, 2, 3};
    group.GetColor(0, colour, nullptr);
    EXPECT_EQ(colour, (PlatformRGBColor{1, 2, 3}));
    for (short outside : {short(32), short(-1)}) {
        const PlatformRGBColor before{7, 7, 7};
        colour = before;
        std::memcpy(name, "\001x", 2);
        group.GetColor(outside, &colour, name);
        EXPECT_EQ(colour, before);
        EXPECT_EQ(Text(name), "x");
    }
    VUVUserColorsSet& set = *group.GetColors();
    EXPECT_EQ(set.GetResourcesCount(), 32);
    EXPECT_EQ(set.GetNthResource(1, true), 0);
    EXPECT_FALSE(set.CanAddResource());
    EXPECT_THROW(set.RemoveResource(short(4)), CPException);
    CPRGBColor written{9, 8, 7};
    set.SetResource(31, written);
    EXPECT_EQ(group.GetProUserPrefs().colors[31].color.red, 9);
}

TEST(UserSettings, ColoursAsARecordSet) {
    MemoryUserPreferences group;
    VUVUserColorsSet& set = *group.GetColors();
    EXPECT_EQ(set.GetType(), CPFourCC("COLO"));
    EXPECT_EQ(set.GetResourceIndex(0), 1);
    EXPECT_EQ(set.GetNthResource(32, true), 31);
    EXPECT_FALSE(set.ResourceExists(short(-1)));
    EXPECT_FALSE(set.CanMoveResource());

    set.SetResourceName(5, Pascal("Un nom de trente caractères !!"));
    EXPECT_EQ(Name(set, 5), "Un nom de trente car");
    set.SetResourceName(7, Pascal("Pr\x8E" "e")); // "Prée" in Mac Roman
    set.SetResourceName(9, Pascal("pree"));
    EXPECT_EQ(set.GetResourceID(Pascal("PREE")), 7); // case and accents aside, lowest id first
    EXPECT_EQ(set.GetResourceID(Pascal("Absente")), -1);
    EXPECT_FALSE(set.ResourceExists(Pascal("Absente")));

    group.GetProUserPrefs().colors[2].color = {0x1234, 0x5678, 0x9ABC};
    PlatformRGBColor colour;
    ASSERT_TRUE(set.GetResourceColor(2, colour));
    EXPECT_EQ(colour, (PlatformRGBColor{0x1234, 0x5678, 0x9ABC}));
    CPRGBColor stored{0x1234, 0, 0};
    set.EncodeResource(2, &stored, CPMacPowerPCEncoding());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&stored);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    set.DecodeResource(2, &stored, CPMacPowerPCEncoding());
    EXPECT_EQ(stored.red, 0x1234);
    set.EncodeResource(2, &stored, CPMacIntelEncoding());
    EXPECT_EQ(stored.red, 0x1234);

    PlatformScriptedInteraction ui;
    PlatformSetUI(&ui);
    ui.yesNoAnswers = {true, false};
    EXPECT_EQ(set.GetResourceImportMode(), 0);
    EXPECT_EQ(set.GetResourceImportMode(), 1);
    PlatformSetUI(nullptr);
}

TEST(UserSets, RemovalRulesAndColoursOfTheSharedEntries) {
    MemoryUserPreferences group;
    group.GetProUserPrefs().colors[3].color = {10, 20, 30};
    CPResourceSet& categories = *group.GetCategories();
    Categorie coloured, plain, far;
    coloured.colorID = 3;
    far.colorID = 40;
    categories.AddResource(7, Pascal("Ventes"), &coloured, sizeof coloured, nullptr);
    categories.AddResource(8, Pascal("Achats"), &plain, sizeof plain, nullptr);
    categories.AddResource(9, Pascal("Loin"), &far, sizeof far, nullptr);
    Article article;
    article.categorie = 7;
    group.GetArticles()->AddResource(1, Pascal("Vis"), &article, sizeof article, nullptr);

    EXPECT_FALSE(categories.CanRemoveResource(7)); // an article uses it
    EXPECT_TRUE(categories.CanRemoveResource(8));
    categories.RemoveResource(8);
    EXPECT_FALSE(categories.ResourceExists(8));

    PlatformRGBColor colour{1, 1, 1};
    ASSERT_TRUE(categories.GetResourceColor(7, colour));
    EXPECT_EQ(colour, (PlatformRGBColor{10, 20, 30}));
    colour = {1, 1, 1};
    EXPECT_TRUE(categories.GetResourceColor(9, colour)); // coloured, though past the table
    EXPECT_EQ(colour, (PlatformRGBColor{1, 1, 1}));
    EXPECT_FALSE(categories.GetResourceColor(8, colour)); // missing
    Mode mode;
    group.GetModes()->AddResource(2, Pascal("Carte"), &mode, sizeof mode, nullptr);
    EXPECT_FALSE(group.GetModes()->GetResourceColor(2, colour)); // colour id 0

    Devise devise;
    group.GetDevises()->AddResource(1, Pascal("EUR"), devise, nullptr);
    group.GetDevises()->AddResource(2, Pascal("USD"), devise, nullptr);
    EXPECT_FALSE(group.GetDevises()->CanRemoveResource(1));
    EXPECT_TRUE(group.GetDevises()->CanRemoveResource(2));
    ASSERT_TRUE(group.GetDevises()->GetResourceColor(1, colour));
    EXPECT_EQ(colour, (PlatformRGBColor{0xDD6B, 0x08C2, 0x06A2}));
    EXPECT_FALSE(group.GetDevises()->GetResourceColor(2, colour));
}

// The sets whose records are edited by their name alone: a new record takes the
// typed name (a dictionary entry its one byte), Cancel adds nothing, and renaming
// keeps the record's bytes.
TEST(UserSets, NamePromptEditors) {
    MemoryUserPreferences group;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    Mode coloured;
    coloured.colorID = 3;
    struct Case {
        const char* what;
        CPResourceSet* set;
        short promptIndex;
        uint32_t newSize;
        std::string data; // written before the renaming
    };
    const Case cases[] = {
        {"payment modes", group.GetModes(), 5, uint32_t(sizeof(Mode)),
         std::string(reinterpret_cast<const char*>(&coloured), sizeof coloured)},
        {"filter sets", group.GetFiltersSets(), 48, 0, "abcd"},
        {"dictionary", group.GetDico(), 59, 1, std::string(1, '\0')},
        {"column layouts", group.GetUserColumns(), 44, 0, "abcd"},
        {"list column layouts", group.GetListColumns(), 44, 0, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.requests.clear();
        ui.textAnswers = {std::string("Premier"), std::nullopt, std::string("Second")};
        short id = 0;
        Pascal proposed("Nouveau");
        ASSERT_TRUE(c.set->AddNewResource(&id, proposed, nullptr));
        Str255 name = {};
        EXPECT_EQ(Text(c.set->GetResourceName(id, name)), "Premier");
        EXPECT_EQ(c.set->GetResourceSize(id), c.newSize);
        short other = 0;
        Pascal again("Nouveau");
        EXPECT_FALSE(c.set->AddNewResource(&other, again, nullptr));
        EXPECT_EQ(c.set->GetResourcesCount(), 1);

        const std::string bytes = c.data;
        c.set->SetResource(id, bytes.data(), uint32_t(bytes.size()));
        Pascal renamed("Premier");
        ASSERT_TRUE(c.set->ModifyResource(id, renamed, nullptr));
        EXPECT_EQ(Text(c.set->GetResourceName(id, name)), "Second");
        std::string after(c.set->GetResourceSize(id), '\0');
        c.set->GetResource(id, after.data(), uint32_t(after.size()));
        EXPECT_EQ(after, bytes);

        ASSERT_EQ(ui.requests.size(), 3u);
        for (const auto& request : ui.requests) {
            EXPECT_EQ(request.kind, PlatformRequestKind::AskText);
            EXPECT_EQ(request.message.listId, 359);
            EXPECT_EQ(request.message.index, c.promptIndex);
            EXPECT_FALSE(request.message.text.empty());
        }
    }
}

TEST(UserSets, ViewsOfTheCategoriesByKindAndOfTheCurrencies) {
    MemoryUserPreferences group;
    auto& categories = static_cast<VUVUserCategoriesSet&>(*group.GetCategories());
    Categorie depense, recette, aucune;
    recette.type = 2;
    aucune.type = 0;
    categories.AddResource(1, Pascal("Loyer"), depense, nullptr);
    categories.AddResource(2, Pascal("Salaire"), recette, nullptr);
    categories.AddResource(3, Pascal("Divers"), aucune, nullptr);
    VUVUserDepensesCategoriesSet depenses(categories);
    VUVUserRecettesCategoriesSet recettes(categories);
    ASSERT_EQ(depenses.GetResourcesCount(), 1);
    EXPECT_EQ(depenses.GetNthResource(1, true), 1);
    EXPECT_EQ(recettes.GetResourcesCount(), 1);
    unsigned char name[256];
    EXPECT_EQ(Text(depenses.GetResourceSetName(name)), "Cat\x8Egories de d\x8Epenses"); // Mac Roman
    EXPECT_EQ(Text(categories.GetResourceSetName(name)), "Cat\x8Egories");
    EXPECT_EQ(Text(group.GetFiltersSets()->GetResourceName(0, name)), "Sans groupe");
    EXPECT_FALSE(group.GetFiltersSets()->CanRemoveResource(0));
    EXPECT_EQ(Text(group.GetPostes()->GetResourceName(0, name)), "Sans poste");
    EXPECT_EQ(Text(group.GetComptes()->GetResourceSetName(name)), "Comptes");

    depense.type = 2; // changes kind: the views follow by themselves
    categories.SetResource(1, depense);
    EXPECT_EQ(depenses.GetResourcesCount(), 0);
    EXPECT_EQ(recettes.GetResourcesCount(), 2);

    Devise euro;
    CPStrCopy(Pascal("Euro"), euro.monnaie);
    group.GetDevises()->AddResource(1, Pascal("EUR"), euro, nullptr);
    VUVUserMonnaiesSet monnaies(group.GetDevises());
    ASSERT_EQ(monnaies.GetResourcesCount(), 1);
    EXPECT_EQ(Text(monnaies.GetResourceName(1, name)), "Euro");
}

TEST(UserSets, SalesViewsOfTheVATRatesAndTheArticles) {
    MemoryUserPreferences group;
    auto& tvas = static_cast<CPResourceSet_T<TauxTVA>&>(*group.GetTVAs());
    TauxTVA vente, achat;
    achat.affectation = 4;
    tvas.AddResource(1, Pascal("Normal"), vente, nullptr);
    tvas.AddResource(2, Pascal("Achats"), achat, nullptr);
    VUVVenteTauxTVASubResourceSet ventes(tvas);
    ASSERT_EQ(ventes.GetResourcesCount(), 1);
    achat.affectation = 2; // enters the view
    tvas.SetResource(2, achat);
    EXPECT_EQ(ventes.GetResourcesCount(), 2);

    auto& articles = static_cast<CPResourceSet_T<Article>&>(*group.GetArticles());
    Article bolt, hors, code;
    CPStrCopy(Pascal("A12"), bolt.reference);
    hors.catalogue = 0;
    CPStrCopy(Pascal("Z9"), code.reference);
    CPStrCopy(Pascal("3760"), code.codeBarre);
    articles.AddResource(1, Pascal("\x83l\x8E" "ment"), bolt, nullptr); // "Élément"
    articles.AddResource(2, Pascal("Hors catalogue"), hors, nullptr);
    articles.AddResource(3, Pascal("Vis"), code, nullptr);

    VUVArticlesSubResourceSet byName(articles, true, false, true);
    EXPECT_EQ(byName.GetResourcesCount(), 2); // empty filter: the catalogue
    byName.SetFilter(Pascal("ELEM"));
    ASSERT_EQ(byName.GetResourcesCount(), 1);
    unsigned char name[256];
    EXPECT_EQ(Text(byName.GetResourceName(1, name)), "\x83l\x8E" "ment [A12]");
    byName.SetFilter(Pascal("El\x8E" "ments et plus")); // longer than the name
    EXPECT_EQ(byName.GetResourcesCount(), 0);

    VUVArticlesSubResourceSet byReference(articles, true, true, true, Pascal("37"));
    ASSERT_EQ(byReference.GetResourcesCount(), 1); // by its bar code
    EXPECT_EQ(byReference.GetNthResource(1, true), 3);
    EXPECT_EQ(Text(byReference.GetResourceName(1, name)), "A12 [\x83l\x8E" "ment]");
    VUVArticlesSubResourceSet referenceOnly(articles, false, true, false);
    EXPECT_EQ(referenceOnly.GetResourcesCount(), 3);
    EXPECT_EQ(Text(referenceOnly.GetResourceName(1, name)), "A12");
}

TEST(UserLife, ModuleSlotsAndTheModulesList) {
    MemoryUserPreferences group;
    auto* balance = reinterpret_cast<VUVModule*>(0x10);
    auto* tiers = reinterpret_cast<VUVModule*>(0x20);
    group.UserModuleSlot(kVUVUserBilanModule + 3) = balance;
    group.UserModuleSlot(kVUVUserTiersModule + 5) = tiers;
    EXPECT_EQ(group.GetUserBilan(3), balance);
    EXPECT_EQ(group.GetUserBilan(0), nullptr);
    EXPECT_EQ(group.GetUserBilan(4), nullptr);
    EXPECT_EQ(group.GetUserTiers(5), tiers);
    EXPECT_EQ(group.GetUserTiers(6), nullptr);
    EXPECT_EQ(group.GetUserAffectations(), nullptr);
    EXPECT_EQ(group.GetTotaux(), nullptr);

    group.AddModule(balance);
    group.AddModule(tiers);
    group.AddModule(balance);
    unsigned long index = 0;
    ASSERT_TRUE(group.GetModuleIndex(tiers, &index));
    EXPECT_EQ(index, 2u);
    group.RemoveModule(balance);
    ASSERT_TRUE(group.GetModuleIndex(tiers, &index));
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(group.GetModuleIndex(balance, &index));
}

TEST(UserDocuments, FindsADocumentByItsNameWithOrWithoutExtension) {
    TempFolder folder;
    folder.Write("Devis 12.pdf", "%PDF");
    folder.Write("Lettre.odt", "x");
    MemoryUserPreferences group;
    FSSpec found;
    ASSERT_TRUE(group.FindDocument(folder.spec, Pascal("Devis 12"), &found));
    EXPECT_EQ(Text(found.name), "Devis 12.pdf");
    ASSERT_TRUE(group.FindDocument(folder.spec, Pascal("Lettre"), &found));
    EXPECT_EQ(Text(found.name), "Lettre.odt");
    EXPECT_FALSE(group.FindDocument(folder.spec, Pascal("Facture"), &found));
    // A name that only starts another document's finds it, but never deletes it.
    ASSERT_TRUE(group.FindDocument(folder.spec, Pascal("Devis"), &found));
    EXPECT_EQ(Text(found.name), "Devis 12.pdf");
    EXPECT_FALSE(group.DeleteDocument(folder.spec, Pascal("Devis 1")));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Devis 12.pdf")));
}

TEST(UserLife, OpeningDropsSharedEntriesWithoutAName) {
    MemoryUserPreferences group;
    Categorie c;
    group.GetCategories()->AddResource(3, Pascal(""), &c, sizeof c, nullptr);
    group.GetCategories()->AddResource(4, Pascal("Loyer"), &c, sizeof c, nullptr);
    group.IUserPreferences(false, false, false, false);
    EXPECT_FALSE(group.GetCategories()->ResourceExists(short(3)));
    EXPECT_TRUE(group.GetCategories()->ResourceExists(short(4)));
    EXPECT_EQ(group.GetDevises()->GetResourcesCount(), 0); // not a new group
}

// Saved list columns are written in the file's byte order and read back the same,
// whatever layout the settings set gives their id (1047 is one of the viewers').
TEST(UserSettings, SavedColumnsReadBack) {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    MemoryUserPreferences group(FSSpec(), &store);
    CPResourceSet& prefs = *group.GetPreferences();
    for (short id : {short(1047), short(1046), short(12000)}) {
        SCOPED_TRACE(id);
        CPEncodableArray_T<CPListHeaderItem> columns;
        for (short column : {short(2), short(-1)}) {
            CPListHeaderItem item;
            item.columnId = column;
            item.visible = 1;
            item.width = 140;
            std::memcpy(item.title, "\x04Nom\x8E", 5);
            columns.AddItem(item);
        }
        ASSERT_TRUE(prefs.SaveArray(id, Pascal("Cat\x8Egories"), columns));
        EXPECT_EQ(store.Bytes(kVUVUserPreferencesType, id).substr(0, 4),
                  std::string("\x00\x02\x00\x02", 4)); // count, then the first id
        CPEncodableArray_T<CPListHeaderItem> back;
        ASSERT_TRUE(prefs.LoadArray(id, back));
        ASSERT_EQ(back.GetNumItems(), 2u);
        CPListHeaderItem second;
        back.GetArrayItem(2, second);
        EXPECT_EQ(second.columnId, -1);
        EXPECT_EQ(second.width, 140);
        EXPECT_EQ(Text(second.title), "Nom\x8E");
        // Saved again over the record: the same bytes.
        const std::string first = store.Bytes(kVUVUserPreferencesType, id);
        ASSERT_TRUE(prefs.SaveArray(id, Pascal("Cat\x8Egories"), back));
        EXPECT_EQ(store.Bytes(kVUVUserPreferencesType, id), first);
    }
}

// Every sortable set of the group keeps its order in an index record of its own: two
// sets on one record write over each other's order at each closing.
TEST(UserRecordSets, EachSortableSetKeepsItsOrderInARecordOfItsOwn) {
    MemoryUserPreferences group;
    VUVUserRecordSets& sets = group.Sets();
    const std::vector<std::pair<const char*, CPResourceSet*>> sortable = {
        {"comptes", sets.comptes},       {"devises", sets.devises},
        {"modes", sets.modes},           {"categories", sets.categories},
        {"affectations", sets.affectations}, {"postes", sets.postes},
        {"filtersSets", sets.filtersSets}, {"dico", sets.dico},
        {"opSelections", sets.opSelections}, {"facSelections", sets.facSelections},
        {"tvas", sets.tvas},             {"declarationsTVA", sets.declarationsTVA},
        {"tiers", sets.tiers},           {"affaires", sets.affaires},
        {"articles", sets.articles},     {"immobilisations", sets.immobilisations},
        {"catFamilies", sets.catFamilies},
    };
    std::map<short, std::string> owners;
    for (const auto& [name, set] : sortable) {
        auto* index = dynamic_cast<CPSortableResourceIndex*>(set);
        ASSERT_NE(index, nullptr) << name;
        const auto [at, added] = owners.emplace(index->GetSortIndexID(), name);
        EXPECT_TRUE(added) << name << " and " << at->second << " share record " << index->GetSortIndexID();
    }
}

namespace {

// The desktop's store, in memory; it may be made not to answer.
struct FakeSecrets : PlatformSecretStore {
    bool available = true;
    std::map<std::string, std::string> kept;
    bool Available() override { return available; }
    bool Store(const std::string& reference, const std::string&, const std::string& secret) override {
        if (!available) return false;
        kept[reference] = secret;
        return true;
    }
    std::optional<std::string> Lookup(const std::string& reference) override {
        if (!available || !kept.count(reference)) return std::nullopt;
        return kept[reference];
    }
    bool Remove(const std::string& reference) override { return kept.erase(reference) != 0; }
};

struct SecretsInPlace {
    FakeSecrets secrets;
    PlatformScriptedInteraction ui;
    SecretsInPlace() {
        PlatformSetSecrets(&secrets);
        PlatformSetUI(&ui);
    }
    ~SecretsInPlace() {
        PlatformSetSecrets(nullptr);
        PlatformSetUI(nullptr);
    }
};

std::string StoredKey(MemoryResourceStorage& store) {
    return store.Bytes(CPFourCC("PREF"), 1093).substr(257, 256);
}

} // namespace

TEST(UserSecrets, TheShopKeyGoesToTheDesktopStoreAndTheFileKeepsAReference) {
    SecretsInPlace in;
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    const std::string key = "cl\x8E-9f2";  // Mac Roman, as typed
    MemoryUserPreferences group(FSSpec(), &store);
    {
        // A file of an older run, with the key in the clear.
        VUVUserSiteMarchandPrefs site;
        CPStrCopy(Pascal(key), site.pimbrelKey);
        group.GetPreferences()->WriteResource(1093, Pascal("Site marchand"), &site, sizeof site);
        ASSERT_NE(StoredKey(store).find(key), std::string::npos);
    }
    group.LoadPreferences();
    group.SavePreferences(); // the next save moves it
    ASSERT_EQ(in.secrets.kept.size(), 1u);
    EXPECT_EQ(in.secrets.kept.begin()->second, "clé-9f2");
    const std::string field = StoredKey(store);
    EXPECT_EQ(field.find(key), std::string::npos);
    EXPECT_EQ(field.substr(1, field[0]), "@trousseau:" + in.secrets.kept.begin()->first);
    VUVUserSiteMarchandPrefs site;
    group.GetPrefs(&site);
    EXPECT_TRUE(VUVIsSecretReference(site.pimbrelKey));
    std::string used;
    ASSERT_TRUE(VUVSecretInUse(site.pimbrelKey, Pascal("Cl\x8e :"), &used));
    EXPECT_EQ(used, key);
    EXPECT_TRUE(in.ui.requests.empty());
    // Saved again: the same reference, nothing more in the store.
    group.SavePreferences();
    EXPECT_EQ(StoredKey(store), field);
    EXPECT_EQ(in.secrets.kept.size(), 1u);
}

TEST(UserSecrets, WithoutAStoreTheKeyStaysOutOfTheFileAndIsAskedFor) {
    SecretsInPlace in;
    in.secrets.available = false;
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    MemoryUserPreferences group(FSSpec(), &store);
    VUVUserSiteMarchandPrefs site;
    CPStrCopy(Pascal("k3y"), site.pimbrelKey);
    group.SetPrefs(site);
    group.SavePreferences();
    group.SavePreferences();
    // Said once; the file holds no key, the run keeps the typed one.
    ASSERT_EQ(in.ui.requests.size(), 1u);
    EXPECT_NE(in.ui.requests[0].message.text.find("trousseau"), std::string::npos);
    EXPECT_NE(in.ui.requests[0].message.text.find("site Pimbrel n"), std::string::npos); // the key named
    EXPECT_EQ(StoredKey(store)[0], 0);
    group.GetPrefs(&site);
    EXPECT_EQ(Text(site.pimbrelKey), "k3y");
    // A run that reads the file asks for the key when it needs it.
    VUVUserSiteMarchandPrefs fromFile;
    std::string used;
    in.ui.passwordAnswers = {std::string("tap\xE9")};
    ASSERT_TRUE(VUVSecretInUse(fromFile.pimbrelKey, CPString(kVUVSecretsList, kVUVShopKeyPromptIndex), &used));
    EXPECT_EQ(used, "tap\xE9");
    EXPECT_EQ(in.ui.requests.back().kind, PlatformRequestKind::Password);
    // A reference whose secret the store no longer has is asked for too; cancelled, none.
    CPStrCopy(Pascal("@trousseau:perdu"), fromFile.pimbrelKey);
    in.ui.passwordAnswers.clear();
    EXPECT_FALSE(VUVSecretInUse(fromFile.pimbrelKey, CPString(kVUVSecretsList, kVUVShopKeyPromptIndex), &used));
    EXPECT_EQ(in.ui.requests.back().kind, PlatformRequestKind::Password);
}
