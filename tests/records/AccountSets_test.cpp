#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"
#include "core/CPException.h"
#include "core/CPResourceIndex.h"
#include "core/CPString.h"
#include "records/VUVCompteResourceSets.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace {

// The account as the sets see it: its index set is the list's own.
struct ListAccount : FakeCompteServices {
    VUVCompteResourceSets sets;
    CPResourceSet* GetResourcesIndexes() override { return sets.GetResourcesIndexes(); }
};

// An account file with its fork open for writing; created on first use.
struct AccountFile {
    AccountFile(const TempFolder& dir, bool create) : stream(dir.Spec("Compte")) {
        if (create) stream.Create(CPFourCC("VuvP"), CPFourCC("CPT3"), false);
        stream.OpenResources(kCPReadWriteAccess);
        store.SetResRefnum(stream.GetResourcesFileRef());
    }
    CMacFileStream stream;
    MacResourceStorage store;
};

struct Expected {
    const char* type;
    short sortIndexId; // 0: not sortable
};
// The file's sets in creation order: four-char types as stored, sort-index ids.
const Expected kSets[VUVCompteResourceSets::kSetsCount] = {
    {"HIER", 0},    {"PREF", 0},    {"CATE", 1001}, {"AFFE", 1023}, {"DEST", 1014}, {"TVA ", 1004},
    {"MODE", 1002}, {"CHQS", 1011}, {"AUSO", 0},    {"AUTO", 1007}, {"GNRT", 0},    {"PDSO", 0},
    {"PDEF", 1008}, {"SPDF", 1009}, {"TIER", 1013}, {"TITR", 1006}, {"LIBM", 1010}, {"FLTR", 0},
    {"FLTS", 1015}, {"SEL ", 1012}, {"VRMT", 0},    {"SIMU", 1022}, {"PLEM", 0},    {"LCOL", 0},
    {"MODD", 0},    {"CALC", 0},    {"WPOS", 0},    {"FMTX", 0},    {"CLFO", 1016}, {"AFFA", 1018},
    {"TEXT", 0},    {"styl", 0},    {"NotT", 0},    {"NotS", 0},    {"NotI", 0},
};

short SortIndexID(CPResourceSet* set) {
    auto* index = dynamic_cast<CPSortableResourceIndex*>(set->GetIndex());
    return index ? index->GetSortIndexID() : 0;
}

TEST(AccountSets, TheFullListOpensOverARealFileAndKeepsRecordsAndOrdersAcrossReopening) {
    TempFolder dir;
    short loyer = 0, salaire = 0, courses = 0;
    {
        AccountFile file(dir, true);
        ListAccount account;
        account.sets.Open(account, file.store);
        for (short n = 1; n <= VUVCompteResourceSets::kSetsCount; ++n) {
            SCOPED_TRACE(kSets[n - 1].type);
            CPResourceSet* set = account.sets.GetNthSet(n);
            ASSERT_NE(set, nullptr);
            EXPECT_EQ(set->GetType(), CPFourCC(*reinterpret_cast<const char(*)[5]>(kSets[n - 1].type)));
            EXPECT_EQ(SortIndexID(set), kSets[n - 1].sortIndexId);
            EXPECT_EQ(set->GetResourcesCount(), 0);
        }
        EXPECT_EQ(account.sets.GetNthSet(36), nullptr);
        EXPECT_EQ(account.sets.GetFiltersSets()->GetSubResources(), account.sets.GetFilters());

        // Categories added, one edited, then put in the user's order.
        auto* categories = account.sets.GetCategories();
        Categorie c;
        c.colorID = 0x0203;
        unsigned char n1[256] = "\005Loyer", n2[256] = "\007Salaire", n3[256] = "\007Courses";
        loyer = categories->GetUniqueID();
        categories->AddResource(loyer, n1, c, nullptr);
        salaire = categories->GetUniqueID();
        categories->AddResource(salaire, n2, c, nullptr);
        courses = categories->GetUniqueID();
        categories->AddResource(courses, n3, c, nullptr);
        c.colorID = 0x0405;
        categories->SetResource(salaire, c);
        categories->MoveResourceTo(3, 1); // Courses, Loyer, Salaire

        // Names-only records of the dictionary, a settings record, a third party.
        for (const char* word : {"\003EDF", "\004SNCF", "\004Poste"}) {
            unsigned char name[256];
            std::memcpy(name, word, size_t(word[0]) + 1);
            const char zero = 0;
            account.sets.GetDico()->AddResource(account.sets.GetDico()->GetUniqueID(), name, &zero, 1,
                                                nullptr);
        }
        VUVCompteDefaultValues defaults;
        defaults.categorie = courses;
        ASSERT_TRUE(account.sets.GetPreferences()->WriteResource(
            901, (const unsigned char*)"\016Default Values", &defaults, sizeof defaults));
        UserAffaire deal;
        unsigned char dealName[256] = "\006Projet";
        account.sets.GetAffaires()->AddResource(7, dealName, deal, nullptr);
        account.sets.Close();
        EXPECT_EQ(account.sets.GetResourcesIndexes(), nullptr);
    }
    {
        AccountFile file(dir, false);
        ListAccount account;
        account.sets.Open(account, file.store);
        auto* categories = account.sets.GetCategories();
        ASSERT_EQ(categories->GetResourcesCount(), 3);
        EXPECT_EQ(categories->GetNthResource(1, true), courses);
        EXPECT_EQ(categories->GetNthResource(2, true), loyer);
        EXPECT_EQ(categories->GetNthResource(3, true), salaire);
        Categorie c;
        categories->GetResource(salaire, &c);
        EXPECT_EQ(+c.colorID, 0x0405);
        categories->GetResource(loyer, &c);
        EXPECT_EQ(+c.colorID, 0x0203);

        // Every sortable set saved its order in 'HIER' under its sort-index id, named
        // after the set's display name.
        auto* indexes = account.sets.GetResourcesIndexes();
        for (short n = 1; n <= VUVCompteResourceSets::kSetsCount; ++n) {
            const Expected& e = kSets[n - 1];
            if (!e.sortIndexId) continue;
            ASSERT_TRUE(indexes->ResourceExists(e.sortIndexId)) << e.type;
            Str255 stored = {}, shown = {};
            indexes->GetResourceName(e.sortIndexId, stored);
            account.sets.GetNthSet(n)->GetResourceSetName(shown);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(stored) + 1, stored[0]),
                      std::string(reinterpret_cast<char*>(shown) + 1, shown[0]))
                << e.type;
        }
        // The names come from the account's string lists.
        const std::pair<short, CPString> names[] = {
            {1001, CPString{359, 2}},  {1023, CPString{359, 60}}, {1004, CPString{633, 9}},
            {1007, CPString{359, 9}},  {1013, CPString{359, 57}}, {1015, CPString{359, 48}},
            {1012, CPString{359, 36}}, {1022, CPString{359, 53}},
        };
        for (const auto& [id, text] : names) {
            Str255 stored = {};
            indexes->GetResourceName(id, stored);
            const unsigned char* expected = text;
            ASSERT_GT(expected[0], 0) << id;
            EXPECT_EQ(std::memcmp(stored, expected, size_t(expected[0]) + 1), 0) << id;
        }

        EXPECT_EQ(account.sets.GetDico()->GetResourcesCount(), 3);
        VUVCompteDefaultValues defaults;
        ASSERT_TRUE(account.sets.GetPreferences()->ReadResource(901, &defaults, sizeof defaults));
        EXPECT_EQ(+defaults.categorie, courses);
        EXPECT_TRUE(account.sets.GetAffaires()->ResourceExists(7));
        EXPECT_EQ(account.sets.GetAffaires()->GetNthResource(1, true), 7);
    }
}

TEST(AccountSets, ListLayoutsHaveTheirNameAndRenamePromptInTheList) {
    TempFolder dir;
    AccountFile file(dir, true);
    ListAccount account;
    account.sets.Open(account, file.store);
    Str255 name = {};
    account.sets.GetListColumns()->GetResourceSetName(name);
    const CPString setName{359, 42}, prompt{359, 44};
    const unsigned char* expected = setName;
    ASSERT_GT(expected[0], 0);
    EXPECT_EQ(std::memcmp(name, expected, size_t(expected[0]) + 1), 0);
    EXPECT_GT(static_cast<const unsigned char*>(prompt)[0], 0);
}

TEST(AccountSets, CategoriesAreStoredBigEndian) {
    TempFolder dir;
    AccountFile file(dir, true);
    ListAccount account;
    account.sets.Open(account, file.store);
    Categorie c;
    c.colorID = 0x0102;
    unsigned char name[256] = "\005Loyer";
    account.sets.GetCategories()->AddResource(5, name, c, nullptr);
    Categorie raw;
    CPDataEncoding encoding;
    file.store.GetResource(CPFourCC("CATE"), 5, encoding, &raw, sizeof raw);
    unsigned char bytes[2];
    std::memcpy(bytes, reinterpret_cast<char*>(&raw) + offsetof(Categorie, colorID), 2);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
}

TEST(AccountSets, WithoutAnIndexSetTheOpeningFailsAndFreesWhatItMade) {
    TempFolder dir;
    AccountFile file(dir, true);
    FakeCompteServices account; // answers no index set
    VUVCompteResourceSets sets;
    try {
        sets.Open(account, file.store);
        ADD_FAILURE() << "opened";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kParamErr);
    }
    EXPECT_EQ(sets.GetNthSet(1), nullptr);
    EXPECT_EQ(sets.GetPreferences(), nullptr);
}

TEST(AccountSets, ThirdPartiesAndDealsHaveTheirReaderFormsWithoutIndex) {
    TempFolder dir;
    AccountFile file(dir, true);
    ListAccount account;
    account.sets.Open(account, file.store);
    UserAffaire deal;
    unsigned char name[256] = "\006Projet";
    account.sets.GetAffaires()->AddResource(9, name, deal, nullptr);

    VUVCompteReaderAffairesSet reader(file.store);
    VUVCompteReaderTiersSet tiers(file.store);
    VUVExternIDResourceSet ids(file.store);
    EXPECT_EQ(reader.GetIndex(), nullptr);
    EXPECT_EQ(tiers.GetType(), CPFourCC("CLFO"));
    EXPECT_EQ(ids.GetType(), CPFourCC("EXID"));
    UserAffaire back;
    reader.GetResource(9, &back);
    EXPECT_EQ(std::memcmp(&back, &deal, sizeof deal), 0);
}

// The account document hands out the list's sets by kind, each the set of its type.
TEST(AccountSetsOverTheAccount, EachGetterOfTheAccountAnswersTheSetOfItsKind) {
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    CPResourceSet* bySetter[VUVCompteResourceSets::kSetsCount] = {
        compte.GetResourcesIndexes(), compte.GetPreferences(),    compte.GetCategories(),
        compte.GetAffectations(),     compte.GetTargets(),        compte.GetTVAs(),
        compte.GetModes(),            compte.GetChequiers(),      compte.GetOpAutoSousOps(),
        compte.GetOpAutomatiques(),   compte.GetOpAutoGenerates(), compte.GetOpPredSousOps(),
        compte.GetOpPredefinies(),    compte.GetSousOpPredefinies(), compte.GetDico(),
        compte.GetTitres(),           compte.GetLibelles(),       compte.GetFilters(),
        compte.GetFiltersSets(),      compte.GetSelections(),     compte.GetVirementEvts(),
        compte.GetSimulations(),      &compte.GetPlacementEmprunts(), compte.GetListColumns(),
        compte.GetModuleDisplayPrefs(), compte.GetTablePrefs(),   compte.GetWindowPos(),
        compte.GetPageSetup(),        compte.GetTiers(),          compte.GetAffaires(),
        compte.GetCompteNotesText(),  nullptr,                    compte.GetSmallNotesText(),
        compte.GetSmallNotesStyle(),  compte.GetSmallNotesInfos(),
    };
    for (short n = 1; n <= VUVCompteResourceSets::kSetsCount; ++n) {
        SCOPED_TRACE(kSets[n - 1].type);
        CPResourceSet* set = bySetter[n - 1];
        if (!set) continue; // the notes styles have no getter on the account
        EXPECT_EQ(set->GetType(), CPFourCC(*reinterpret_cast<const char(*)[5]>(kSets[n - 1].type)));
        EXPECT_EQ(SortIndexID(set), kSets[n - 1].sortIndexId);
    }
    EXPECT_EQ(compte.GetFiltersSets()->GetSubResources(), compte.GetFilters());
}

} // namespace
