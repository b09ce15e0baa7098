#include "core/CPBroadcaster.h"
#include "core/CPFileAlias.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteReferenceSets.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace {

struct Recorder : CPListener {
    struct Message {
        uint32_t broadcastClass, code;
        void* data;
    };
    std::vector<Message> got;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
        got.push_back({broadcastClass, code, data});
    }
};

// An open group: a colour table where colour n is {n, 2n, 3n}.
struct FakeGroup : VUVUserPreferencesServices, VUVUserServices {
    bool GetCategoriePoste(const unsigned char*, short&) override { return false; }
    void SetCategoriePoste(const unsigned char*, const unsigned char*, bool) override {}
    bool GetCategorieFamily(const unsigned char*, short&) override { return false; }
    void SetCategorieFamily(const unsigned char*, const unsigned char*, bool) override {}
    CPResourceSet* GetPostes() override { return nullptr; }
    CPResourceSet* GetCatFamilies() override { return nullptr; }
    bool GetNthCompte(short, CPModelObject*&, bool) override { return false; }
    bool GetNthCompte(short, FSSpec&, bool) override { return false; }
    void GetColor(short index, PlatformRGBColor& colour, unsigned char*) override {
        colour = {uint16_t(index), uint16_t(2 * index), uint16_t(3 * index)};
    }
    short GetDecimals() override { return 2; }
    bool GetThousands() override { return true; }
    PlatformPoint* GetEnumerationPos() override { return &position; }
    PlatformPoint position{40, 60};
};

// A big-endian store (the records are converted on every write), its index set and
// an account that listens to nobody but the test.
struct Tables : ::testing::Test {
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    CPResourceSet indexes{store, CPFourCC("HIER"), kCPVariableResourceSize};
    FakeCompteServices compte;
    Recorder recorder;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scopedUI{ui};
    Tables() {
        compte.indexes = &indexes;
        compte.broadcaster.AddListener(&recorder, true);
    }
    // A record of the set's defaults, added untyped as the editing flows do.
    static void AddDefault(CPResourceSet& set, short id, const std::string& name) {
        std::vector<char> record(set.GetDefaultSize());
        set.GetDefaultResource(id, record.data());
        Pascal text(name);
        set.AddResource(id, text, record.data(), uint32_t(record.size()), nullptr);
    }
    std::vector<std::string> Names(CPResourceSet& set) {
        std::vector<std::string> names;
        for (short n = 1; n <= set.GetResourcesCount(); ++n) {
            Str255 name = {};
            set.GetNthResource(n, name);
            names.push_back(Text(name));
        }
        return names;
    }
};

struct TableCase {
    const char* what;
    std::function<std::unique_ptr<CPResourceSet>(VUVCompteServices&, CPResourceStorage&)> make;
    int table;          // of the account double
    uint32_t addedCode; // 0: no broadcast
};

template <class Set> auto Make() {
    return [](VUVCompteServices& compte, CPResourceStorage& store) -> std::unique_ptr<CPResourceSet> {
        return std::make_unique<Set>(compte, store);
    };
}

const TableCase kTables[] = {
    {"categories", Make<VUVCompteCategoriesSet>(), FakeCompteServices::kCategorie, 14},
    {"allocations", Make<VUVCompteAffectationsSet>(), FakeCompteServices::kAffectation, 15},
    {"modes", Make<VUVCompteModesSet>(), FakeCompteServices::kMode, 16},
    {"VAT rates", Make<VUVCompteTauxTVASet>(), FakeCompteServices::kTauxTVA, 21},
    {"cheque books", Make<VUVCompteChequiersSet>(), FakeCompteServices::kChequier, 0},
    {"securities", Make<VUVCompteTitresSet>(), FakeCompteServices::kTitre, 0},
    {"targets", Make<VUVCompteTargetsSet>(), FakeCompteServices::kTarget, 0},
};

TEST_F(Tables, EntryInUseCannotBeRemovedAndTheAccountIsToldBeforeOneGoes) {
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.what);
        compte.deleted.clear();
        std::unique_ptr<CPResourceSet> set = c.make(compte, store);
        AddDefault(*set, 200, "Courses");
        AddDefault(*set, 201, "Loyer");

        compte.used[c.table] = {200};
        EXPECT_FALSE(set->CanRemoveResource(200));
        EXPECT_TRUE(set->CanRemoveResource(201));

        // Removing does not ask again: the account replaces the references by 0 first.
        set->RemoveResource(200);
        ASSERT_EQ(compte.deleted.size(), 1u);
        EXPECT_EQ(compte.deleted[0], std::make_pair(c.table, short(200)));
        EXPECT_FALSE(set->ResourceExists(200));
        EXPECT_TRUE(compte.used[c.table].empty());
        EXPECT_EQ(Names(*set), std::vector<std::string>{"Loyer"});
    }
}

TEST_F(Tables, AddingAnEntryMakesTheAccountBroadcastItsCode) {
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CPResourceSet> set = c.make(compte, store);
        recorder.got.clear();
        AddDefault(*set, 300, "Nouveau");
        if (c.addedCode == 0) {
            EXPECT_TRUE(recorder.got.empty());
        } else {
            ASSERT_EQ(recorder.got.size(), 1u);
            EXPECT_EQ(recorder.got[0].broadcastClass, CPFourCC("CPTE"));
            EXPECT_EQ(recorder.got[0].code, c.addedCode);
            EXPECT_EQ(recorder.got[0].data, static_cast<VUVCompteServices*>(&compte));
        }
        // The add that takes an encoding stores bytes as they are and says nothing.
        recorder.got.clear();
        std::vector<char> raw(set->GetDefaultSize());
        Pascal name("Brut");
        set->AddResource(301, CPMacPowerPCEncoding(), name, raw.data(), uint32_t(raw.size()), nullptr);
        EXPECT_TRUE(recorder.got.empty());
        EXPECT_TRUE(set->ResourceExists(301));
    }
}

TEST_F(Tables, CategoriesSortIncomeExpenseSavingsThenTypeZeroUnknownFirst) {
    VUVCompteCategoriesSet categories(compte, store);
    auto add = [&](const char* name, TypeOfCategorie type) {
        Categorie record;
        record.type = type;
        Pascal text(name);
        categories.AddResource(categories.GetUniqueID(), text, record, nullptr);
    };
    add("Bank", 3);
    add("Abbey", 1);
    add("Zebra", 2);
    add("Aucun", 0);
    add("Bizarre", 9);
    add("abri", 1);
    add("\x83t\x8E", 1); // Mac Roman
    categories.SortResources();
    EXPECT_EQ(Names(categories),
              (std::vector<std::string>{"Bizarre", "Zebra", "Abbey", "abri", "\x83t\x8E", "Bank", "Aucun"}));

    // The filtered views follow the types.
    VUVCompteDepensesCategoriesSet expenses(categories);
    VUVCompteRecettesCategoriesSet income(categories);
    EXPECT_EQ(expenses.GetResourcesCount(), 3);
    EXPECT_EQ(income.GetResourcesCount(), 1);
}

TEST_F(Tables, ColourComesFromTheGroupOnlyForAColourIndex) {
    VUVCompteModesSet modes(compte, store);
    Mode coloured, plain;
    coloured.colorID = 7;
    modes.AddResource(1, Pascal("CB"), coloured, nullptr);
    modes.AddResource(2, Pascal("Espèces"), plain, nullptr);

    const PlatformRGBColor untouched{1, 1, 1};
    PlatformRGBColor colour = untouched;
    EXPECT_FALSE(modes.GetResourceColor(1, colour)); // no group open
    FakeGroup group;
    gUserPrefs = &group;
    EXPECT_TRUE(modes.GetResourceColor(1, colour));
    EXPECT_EQ(colour, (PlatformRGBColor{7, 14, 21}));
    colour = untouched;
    EXPECT_FALSE(modes.GetResourceColor(2, colour));
    EXPECT_FALSE(modes.GetResourceColor(99, colour)); // missing: the default record, index 0
    EXPECT_EQ(colour, untouched);
    gUserPrefs = nullptr;

    // The same over the group document: its colour 7 of the main record.
    MemoryUserPreferences real;
    real.GetProUserPrefs().colors[7].color = {70, 140, 210};
    EXPECT_TRUE(modes.GetResourceColor(1, colour));
    EXPECT_EQ(colour, (PlatformRGBColor{70, 140, 210}));
    colour = untouched;
    EXPECT_FALSE(modes.GetResourceColor(2, colour));
    EXPECT_EQ(colour, untouched);
}

TEST_F(Tables, SecurityOpeningBalanceFollowsTheReconciledReportValue) {
    VUVCompteTitresSet titres(compte, store);
    compte.reportValues = MontantSet(5, 6, 1000);
    Titre titre;
    titre.initialSolde = 100;
    titres.AddResource(10, Pascal("Action"), titre, nullptr);
    EXPECT_DOUBLE_EQ(+compte.reportValues.pointe, 1100);

    titre.initialSolde = 40;
    titres.SetResource(10, titre);
    EXPECT_DOUBLE_EQ(+compte.reportValues.pointe, 1040);
    EXPECT_DOUBLE_EQ(+compte.reportValues.prevu, 5);

    const int writes = compte.reportWrites;
    titre.initialQuantity = 3; // balance unchanged: no write
    titres.SetResource(10, titre);
    EXPECT_EQ(compte.reportWrites, writes);

    titres.RemoveResource(10);
    EXPECT_DOUBLE_EQ(+compte.reportValues.pointe, 1000);
    EXPECT_EQ(compte.deleted.back(), std::make_pair(int(FakeCompteServices::kTitre), short(10)));

    // A security without opening balance never touches them.
    titres.AddResource(11, Pascal("Obligation"), Titre(), nullptr);
    titres.RemoveResource(11);
    EXPECT_EQ(compte.reportWrites, writes + 1);
}

TEST_F(Tables, TargetRefusesTheAccountsOwnFileAndItsAliasGoesWithIt) {
    TempFolder dir;
    dir.Write("Courant", "x");
    dir.Write("Epargne", "y");
    compte.ownFile = dir.Spec("Courant");
    VUVCompteTargetsSet targets(compte, store);

    // Own file first: the alert, then the question again from the alias just made.
    ui.chooseFileAnswers = {dir.Spec("Courant"), dir.Spec("Epargne")};
    Pascal name("Cible");
    CompteTarget target;
    ASSERT_TRUE(targets.EditResource(name, &target));
    EXPECT_EQ(name.str(), "Epargne");
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.listId, 351);
    EXPECT_EQ(alerts[0].message.index, 23);
    EXPECT_EQ(ui.Of(PlatformRequestKind::ChooseFile).size(), 2u);
    ASSERT_NE(target.aliasID, 0);
    EXPECT_TRUE(CPAliasResourceIsPresent(store, target.aliasID));

    // Cancelling answers false.
    CompteTarget other;
    EXPECT_FALSE(targets.EditResource(name, &other));

    targets.AddResource(5, name, target, nullptr);
    targets.RemoveResource(5);
    EXPECT_FALSE(CPAliasResourceIsPresent(store, target.aliasID));
    EXPECT_EQ(compte.deleted.back(), std::make_pair(int(FakeCompteServices::kTarget), short(5)));
}

// A new entry of the names dictionary is asked for by its name alone.
TEST_F(Tables, ANewDictionaryEntryIsAskedByName) {
    VUVCompteDicoSet dico(compte, store);
    ui.textAnswers = {std::string("Dupont")};
    short id = 0, position = 0;
    Str255 stored = {};
    Pascal tiers("Tiers");
    ASSERT_TRUE(dico.AddNewResource(&id, tiers, &position));
    EXPECT_EQ(Text(dico.GetResourceName(id, stored)), "Dupont");
    const auto asked = ui.Of(PlatformRequestKind::AskText);
    EXPECT_EQ(asked.back().message.listId, 359);
    EXPECT_EQ(asked.back().message.index, 59);
    EXPECT_EQ(store.Bytes(CPFourCC("TIER"), id), std::string(1, '\0'));
}

// The same tables over the account document: an entry is in use when the account's
// operations, split lines or modes refer to it, and its removal clears those
// references through the account (a 'CPTE' 6 or 9 per rewritten record) first.
TEST(TablesOverTheAccount, EntryInUseCannotBeRemovedAndItsReferencesAreClearedFirst) {
    FakeContainer container;
    MemoryCompte compte("Courant", "/comptes", CPMacPowerPCEncoding());
    compte.Open();
    struct Case {
        const char* what;
        CPResourceSet* set;
        std::function<void(Operation&, SousOperation&, Mode&, short)> use;
        std::function<short(const Operation&, const SousOperation&, const Mode&)> reference;
    } cases[] = {
        {"categories", compte.GetCategories(), [](Operation&, SousOperation& l, Mode&, short id) { l.categorie = id; },
         [](const Operation&, const SousOperation& l, const Mode&) { return short(l.categorie); }},
        {"allocations", compte.GetAffectations(), [](Operation& o, SousOperation&, Mode&, short id) { o.affectation = id; },
         [](const Operation& o, const SousOperation&, const Mode&) { return short(o.affectation); }},
        {"modes", compte.GetModes(), [](Operation& o, SousOperation&, Mode&, short id) { o.mode = id; },
         [](const Operation& o, const SousOperation&, const Mode&) { return short(o.mode); }},
        {"VAT rates", compte.GetTVAs(), [](Operation&, SousOperation& l, Mode&, short id) { l.tva = id; },
         [](const Operation&, const SousOperation& l, const Mode&) { return short(l.tva); }},
        {"securities", compte.GetTitres(),
         [](Operation& o, SousOperation&, Mode&, short id) {
             o.isATitre = 1;
             o.titre = id;
         },
         [](const Operation& o, const SousOperation&, const Mode&) { return short(o.titre); }},
        {"cheque books", compte.GetChequiers(), [](Operation&, SousOperation&, Mode& m, short id) { m.chequierID = id; },
         [](const Operation&, const SousOperation&, const Mode& m) { return short(m.chequierID); }},
        {"targets", compte.GetTargets(), [](Operation& o, SousOperation&, Mode&, short id) { o.virementId = id; },
         [](const Operation& o, const SousOperation&, const Mode&) { return short(o.virementId); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPResourceSet& set = *c.set;
        const short used = set.GetUniqueID();
        std::vector<char> record(set.GetDefaultSize());
        set.GetDefaultResource(used, record.data());
        set.AddResource(used, Pascal(std::string("Pris ") + c.what), record.data(), uint32_t(record.size()), nullptr);
        const short spare = set.GetUniqueID();
        set.AddResource(spare, Pascal(std::string("Libre ") + c.what), record.data(), uint32_t(record.size()),
                        nullptr);

        // One operation with one split line, and one mode, may refer to the entry.
        Operation op;
        SousOperation line;
        Mode mode;
        c.use(op, line, mode, used);
        int32_t opId = 0, lineId = 0;
        compte.AddOperation(op, &opId, false);
        compte.GetOperation(opId, &op);
        SousOperation split(op);
        split.categorie = line.categorie;
        split.tva = line.tva;
        compte.AddSousOperation(opId, split, &lineId);
        const short modeId = compte.GetModes()->GetUniqueID();
        compte.GetModes()->AddResource(modeId, Pascal(std::string("Mode ") + c.what), mode, nullptr);

        EXPECT_FALSE(set.CanRemoveResource(used));
        EXPECT_TRUE(set.CanRemoveResource(spare));
        CompteRecorder heard(compte);
        set.RemoveResource(used);
        EXPECT_FALSE(set.ResourceExists(used));
        compte.GetOperation(opId, &op);
        compte.GetSousOperation(lineId, &line);
        compte.GetModes()->GetResource(modeId, &mode);
        EXPECT_EQ(c.reference(op, line, mode), 0);
        for (const auto& h : heard.heard)
            EXPECT_TRUE(h.code == kVUVCompteOperationModified || h.code == kVUVCompteSousOperationModified) << h.code;
        compte.DeleteOperation(opId);
    }
}

} // namespace
