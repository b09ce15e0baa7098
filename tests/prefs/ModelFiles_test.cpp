// The model tables the assistants read: each kind against the records it gives, field
// by field, with the lines a reader must skip (missing columns, an unknown currency
// code, an unreadable number), both encodings, every line end, an empty file and a file
// without its name column; and which files of a models folder are offered.
#include "app/VUV3UserPreferences.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "platform/MacRoman.h"
#include "platform/StoreCounters.h"
#include "prefs/VUVModelFiles.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Mac(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}
std::string Utf8(const std::string& mac) { return PlatformMacRomanToUTF8(mac); }

class ModelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        group = std::make_unique<VUV3UserPreferences>(dir.Spec("Groupe"));
        group->IUserPreferences(true, true, false, false);
    }
    // Every property of the record of that name, by property name, as text (UTF-8).
    std::map<std::string, std::string> Fields(CPResourceSet& set, const CPDataStructure& d, const std::string& name) {
        std::map<std::string, std::string> fields;
        if (!set.ResourceExists(Pascal(Mac(name)))) return fields;
        short id = set.GetResourceID(Pascal(Mac(name)));
        for (int16_t p = 1; p <= d.GetNbOfProperties(); ++p) {
            Str255 property = {};
            d.GetPropertyName(p, property);
            CPString text;
            d.GetProperty(&id, p, text);
            fields[Utf8(Text(property))] = Utf8(Text(text));
        }
        return fields;
    }
    TempFolder dir;
    std::unique_ptr<VUV3UserPreferences> group;
};

enum class Kind { Devises, Categories, TauxTVA };

struct Expected {
    std::string name;
    std::map<std::string, std::string> fields; // the properties the case looks at
};

struct Case {
    const char* what;
    Kind kind;
    std::string bytes;
    int added, replaced, skipped;
    std::vector<Expected> records;
    std::vector<std::string> absent;
    bool noNameColumn = false;
};

TEST_F(ModelFiles, EachKindGivesItsRecordsFieldByField) {
    // Already in the group: a VAT rate a model replaces.
    {
        VUVTauxTVADataStructure d(group->GetTVAs());
        VUVReadModelTable("Nom\tTaux\nTVA 20 %\t19.6\n", *group->GetTVAs(), d);
    }
    const std::string latin1 = "Nom\tType\t" + std::string("Num\xE9ro de compte") + "\r" +
                               "\xC9lectricit\xE9\t1\t6061\r" + "Salaires\t2\t\r";
    const Case cases[] = {
        {"currencies, LF, UTF-8",
         Kind::Devises,
         "Nom\tTaux\tBase\tMonnaie\tSymbole\nUSD\t1.08\t1\tDollar américain\t$\n",
         1,
         0,
         0,
         {{"USD", {{"Taux", "1,08000"}, {"Base", "1,00000"}, {"Monnaie", "Dollar américain"}, {"Symbole", "$"}}}},
         {}},
        {"currencies, CR LF, bad lines skipped one by one",
         Kind::Devises,
         "Nom\tTaux\tBase\tMonnaie\tSymbole\r\n"
         "GBP\t0.85\r\n"                      // missing columns
         "usd\t1\t1\tMinuscules\tx\r\n"       // not a code
         "EURO\t1\t1\tTrop long\tx\r\n"       // not a code
         "CHF\tbeaucoup\t1\tFranc\tF\r\n"     // unreadable rate
         "\t1\t1\tSans nom\tx\r\n"            // empty name
         "CAD\t1.47\t1\tDollar canadien\t$CA\r\n",
         1,
         0,
         5,
         {{"CAD", {{"Taux", "1,47000"}, {"Monnaie", "Dollar canadien"}}}},
         {"GBP", "usd", "EURO", "CHF"}},
        {"categories, CR, Latin-1, columns in another order",
         Kind::Categories,
         latin1,
         2,
         0,
         0,
         {{"Électricité", {{"Type", "1"}, {"Numéro de compte", "6061"}}}, {"Salaires", {{"Type", "2"}}}},
         {}},
        {"VAT rates, UTF-8 with its mark, a name already there is overwritten, blank lines pass",
         Kind::TauxTVA,
         "\xEF\xBB\xBFNom\tTaux\tN° de compte\n\nTVA 20 %\t20\t44571\n  \nTVA 5,5 %\t5.5\t44571\nExonéré\t0\t\n",
         2,
         1,
         0,
         {{"TVA 20 %", {{"Taux", "20,00"}, {"N° de compte", "44571"}}}, {"Exonéré", {{"Taux", "0,00"}}}},
         {}},
        {"an empty file", Kind::Categories, "", 0, 0, 0, {}, {}},
        {"no name column: nothing read", Kind::Categories, "Type\tObjectif\n1\t100\n2\t50\n", 0, 0, 2, {}, {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CPDataStructure> d;
        CPResourceSet* set = nullptr;
        VUVModelNameCheck check = nullptr;
        switch (c.kind) {
        case Kind::Devises:
            set = group->GetDevises();
            d = std::make_unique<VUVDeviseDataStructure>(set);
            check = &VUVIsCurrencyCode;
            break;
        case Kind::Categories:
            set = group->GetCategories();
            d = std::make_unique<VUVCategorieDataStructure>(set);
            break;
        case Kind::TauxTVA:
            set = group->GetTVAs();
            d = std::make_unique<VUVTauxTVADataStructure>(set);
            break;
        }
        const short before = set->GetResourcesCount();
        const VUVModelReadReport report = VUVReadModelTable(c.bytes, *set, *d, check);
        EXPECT_EQ(report.added, c.added);
        EXPECT_EQ(report.replaced, c.replaced);
        EXPECT_EQ(report.skipped, c.skipped);
        EXPECT_EQ(report.noNameColumn, c.noNameColumn);
        EXPECT_EQ(set->GetResourcesCount(), before + c.added);
        for (const Expected& e : c.records) {
            SCOPED_TRACE(e.name);
            const auto fields = Fields(*set, *d, e.name);
            ASSERT_FALSE(fields.empty());
            for (const auto& [property, value] : e.fields)
                EXPECT_EQ(fields.at(property), value) << property;
        }
        for (const std::string& name : c.absent)
            EXPECT_FALSE(set->ResourceExists(Pascal(Mac(name)))) << name;
    }
}

// A line is taken whole or not at all: a failing line leaves the record it named as it was.
TEST_F(ModelFiles, AFailingLineLeavesTheRecordItNamedAsItWas) {
    CPResourceSet* set = group->GetDevises();
    VUVDeviseDataStructure d(set);
    VUVReadModelTable("Nom\tMonnaie\tTaux\nUSD\tDollar\t1.1\n", *set, d, &VUVIsCurrencyCode);
    const VUVModelReadReport report =
        VUVReadModelTable("Nom\tMonnaie\tTaux\nUSD\tDollar US\tillisible\n", *set, d, &VUVIsCurrencyCode);
    EXPECT_EQ(report.skipped, 1);
    const auto fields = Fields(*set, d, "USD");
    EXPECT_EQ(fields.at("Monnaie"), "Dollar");
    EXPECT_EQ(fields.at("Taux"), "1,10000");
    // Read again from a file, the same currency is still one record with the file's values.
    dir.Write("USD Dollar.txt", "Nom\tTaux\tMonnaie\nUSD\t1.2\tDollar américain\n");
    const short count = set->GetResourcesCount();
    for (int run = 0; run < 2; ++run)
        VUVReadModelFile(dir.Spec("USD Dollar.txt"), *set, d, &VUVIsCurrencyCode);
    EXPECT_EQ(set->GetResourcesCount(), count);
    EXPECT_EQ(Fields(*set, d, "USD").at("Monnaie"), "Dollar américain");
}

// A table reaches the group's file in one durable write, not one per line or field, and
// is all there when the file is opened again.
TEST_F(ModelFiles, ATableReachesTheFileInOneDurableWrite) {
    std::string table = "Nom\tType\tObjectif\n";
    for (int i = 1; i <= 40; ++i)
        table += "Catégorie " + std::to_string(i) + "\t" + std::to_string(1 + i % 2) + "\t" + std::to_string(i) + "\n";
    CPResourceSet* set = group->GetCategories();
    VUVCategorieDataStructure d(set);
    const short before = set->GetResourcesCount();
    PlatformResetStoreCounters();
    EXPECT_EQ(VUVReadModelTable(table, *set, d).added, 40);
    const PlatformStoreCounters c = PlatformGetStoreCounters();
    EXPECT_LE(c.syncs + c.skippedSyncs, 2u);

    group.reset();
    VUV3UserPreferences opened(dir.Spec("Groupe"));
    opened.IUserPreferences(false, true, false, false);
    CPResourceSet* again = opened.GetCategories();
    EXPECT_EQ(again->GetResourcesCount(), before + 40);
    VUVCategorieDataStructure da(again);
    const auto last = Fields(*again, da, "Catégorie 40");
    ASSERT_FALSE(last.empty());
    EXPECT_NE(last.at("Objectif").find("40"), std::string::npos);
}

TEST_F(ModelFiles, OnlyVisibleTextFilesAreOfferedUnderTheirNameWithoutExtension) {
    std::filesystem::create_directories(dir.Path("m/sous-dossier.txt"));
    dir.Write("m/a.TXT", "x");
    dir.Write("m/b.csv", "x");
    dir.Write("m/.cachee.txt", "x");
    dir.Write("m/Devises Europe.txt", "x");
    // A file typed 'TEXT' without extension keeps its whole name.
    dir.Write("m/Sans extension", "x");
    PlatformFInfo info;
    info.fdType = CPFourCC("TEXT");
    ASSERT_EQ(PlatformSetFInfo(dir.Spec("m/Sans extension"), info), 0);
    std::vector<std::string> names;
    for (const VUVModelFile& f : VUVListModelFiles(dir.Spec("m")))
        names.push_back(Utf8(Text(f.displayName)));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Devises Europe", "Sans extension", "a"}));
}

} // namespace
