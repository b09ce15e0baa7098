// The SQL definitions of an account's tables, loaded into a real MariaDB server; the
// whole-file text export and the model folder.
#include "account/VUVCompte.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVOpAutoDataStructure.h"
#include "records/VUVOpDataStructure.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MariaDBServer.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

struct CompteSQL : ::testing::Test {
    CompteSQL() {
        compte.Open();
        Operation op;
        CPStrCopy(Pascal("Loyer"), op.libelle);
        op.montant = -650.5;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
    std::string Script() {
        CPHandleStream stream;
        EXPECT_TRUE(compte.ExportSQL(stream, false));
        return Bytes(stream);
    }
    static std::string Bytes(CPStream& stream) {
        std::string bytes(size_t(stream.GetLength()), '\0');
        stream.SetMarker(0, kCPFromStart);
        int32_t n = int32_t(bytes.size());
        stream.ReadData(bytes.data(), &n);
        return bytes;
    }

    FakeContainer container;
    MemoryUserPreferences group;
    MemoryCompte compte;
};

const std::vector<std::string> kTables = {"dictionnaire",
                                          "categories",
                                          "affectations",
                                          "destinations",
                                          "chequiers",
                                          "modes",
                                          "ventilations_predefinies",
                                          "op_automatiques",
                                          "op_predefinies",
                                          "titres",
                                          "libelles",
                                          "feuilles_de_filtres",
                                          "filtres",
                                          "selections",
                                          "simulations",
                                          "taux_tva",
                                          "tiers",
                                          "affaires"};

TEST_F(CompteSQL, EveryTableIsDefinedInOrderWithoutRows) {
    const std::string script = Script();
    EXPECT_EQ(script.find('\n'), std::string::npos) << "lines end with a CR alone";
    EXPECT_EQ(script.find("INSERT"), std::string::npos);
    // Empty sets still get their two statements, in the order of the account's tables.
    std::vector<std::string> dropped, created;
    const std::regex drop("DROP TABLE IF EXISTS `([a-z_]+)`;\r"), create("CREATE TABLE `([a-z_]+)` \\(\r");
    for (std::sregex_iterator i(script.begin(), script.end(), drop), end; i != end; ++i)
        dropped.push_back((*i)[1]);
    for (std::sregex_iterator i(script.begin(), script.end(), create), end; i != end; ++i)
        created.push_back((*i)[1]);
    EXPECT_EQ(dropped, kTables);
    EXPECT_EQ(created, kTables);
    // Each definition starts with the numbering column and closes without a trailing comma.
    EXPECT_NE(script.find("CREATE TABLE `dictionnaire` (\r  `id` int(11) NOT NULL auto_increment,\r"),
              std::string::npos);
    EXPECT_NE(script.find("  UNIQUE KEY `id` (`id`)\r);\r"), std::string::npos);
    EXPECT_EQ(script.find(",\r)"), std::string::npos);
}

// The columns each table should have: the numbering column, then one per property that
// has an SQL form, named and typed as the property table says.
std::map<std::string, std::vector<std::string>> ExpectedColumns(VUVCompte& c) {
    std::map<std::string, std::vector<std::string>> expected;
    auto add = [&](const std::string& table, const CPDataStructure& d) {
        std::vector<std::string>& columns = expected[table];
        columns.push_back(table + "\tid\tint(11)");
        for (int16_t i = 1; i <= d.GetNbOfProperties(); ++i) {
            if (!d.IsSQLColumn(i)) continue;
            Str255 name, defaultValue, type;
            bool notNull = false;
            CPSQLKey key = kCPSQLNoKey;
            d.GetPropertySQLInfos(i, name, notNull, defaultValue, key);
            d.GetPropertySQLType(i, type);
            columns.push_back(table + "\t" + Text(name) + "\t" + Text(type));
        }
    };
    add("dictionnaire", VUVDicoDataStructure(c.GetDico()));
    add("categories", VUVCategorieDataStructure(c.GetCategories()));
    add("modes", VUVModeDataStructure(c.GetModes(), c.GetChequiers()));
    add("op_automatiques",
        VUVOpAutoDataStructure(c.GetOpAutomatiques(), c.GetOpAutoSousOps(), c.GetSousOpPredefinies(),
                               c.GetCategories(), c.GetAffectations(), c.GetModes(), c.GetTargets(),
                               c.GetTVAs(), c.GetTiers(), c.GetAffaires()));
    add("filtres",
        VUVFilterDataStructure(c.GetFilters(), c.GetCategories(), c.GetAffectations(), c.GetModes(),
                               c.GetTVAs(), c.GetTiers(), c.GetAffaires(), c.GetFiltersSets()));
    add("tiers", VUVTiersDataStructure(c.GetTiers()));
    return expected;
}

TEST_F(CompteSQL, MariaDBAcceptsTheScriptTwiceAndReadsTheColumnsBack) {
    std::string why;
    MariaDBServer* server = MariaDBServer::Shared(&why);
    ASSERT_NE(server, nullptr) << why;
    TempFolder folder;
    {
        CPFileStream file(folder.Spec("compte.sql"));
        file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
        file.Open(kCPReadWriteAccess);
        ASSERT_TRUE(compte.ExportSQL(file, false));
        file.Close();
    }
    // The second load drops the tables the first made.
    for (int run = 0; run < 2; ++run) {
        std::string out;
        ASSERT_EQ(server->RunScript("kambrio_compte", folder.Path("compte.sql"), &out), 0) << out;
    }
    std::map<std::string, std::vector<std::string>> found;
    for (const std::string& line : server->Columns("kambrio_compte"))
        found[line.substr(0, line.find('\t'))].push_back(line);
    EXPECT_EQ(found.size(), kTables.size());
    for (const std::string& table : kTables)
        EXPECT_TRUE(found.count(table)) << table;
    for (const auto& [table, columns] : ExpectedColumns(compte))
        EXPECT_EQ(found[table], columns) << table;
}

TEST_F(CompteSQL, TheFileExportWritesEveryColumnWithTitlesAndReplacesAnOldFile) {
    TempFolder folder;
    folder.Write("ops.txt", std::string(5000, 'x'));
    compte.ExportAsText(folder.Spec("ops.txt"));
    CPFileStream file(folder.Spec("ops.txt"));
    EXPECT_EQ(file.GetFileType(), CPFourCC("TEXT"));
    EXPECT_EQ(file.GetFileCreator(), CPFourCC("ttxt"));
    file.Open(kCPReadAccess);
    CPTabCrStream fields(file, true);
    ASSERT_EQ(fields.GetNbOfRecords(false), 2);
    fields.GoToRecord(1);
    bool end = false;
    Str255 title = {};
    fields.ReadField(title, &end);
    Str255 expected;
    VUVOpDataStructure(&compte).GetPropertyName(1, expected);
    EXPECT_EQ(Text(title), Text(expected));
    fields.GoToRecord(1);
    EXPECT_EQ(fields.GetNbOfFields(true, &end), VUVOpDataStructure(&compte).GetNbOfProperties());
    EXPECT_EQ(file.GetLength() < 5000, true) << "nothing of the old file is left";
}

TEST_F(CompteSQL, TheModelFolderHoldsFourTextFilesNamedAfterTheirSets) {
    TempFolder folder;
    DoCompteExportModel(compte, folder.Spec("Modele"));
    for (CPResourceSet* set :
         {static_cast<CPResourceSet*>(compte.GetCategories()),
          static_cast<CPResourceSet*>(compte.GetChequiers()), static_cast<CPResourceSet*>(compte.GetModes()),
          static_cast<CPResourceSet*>(compte.GetTVAs())}) {
        Str255 setName;
        set->GetResourceSetName(setName);
        FSSpec file;
        ASSERT_TRUE(CPGetSubFile(folder.Spec("Modele"), setName, &file)) << Text(setName);
        CPFileStream stream(file);
        EXPECT_EQ(stream.GetFileType(), CPFourCC("TEXT"));
        stream.Open(kCPReadAccess);
        CPTabCrStream fields(stream, true);
        EXPECT_EQ(fields.GetNbOfRecords(false), set->GetResourcesCount() + 1) << Text(setName);
    }
    // A folder that already exists is an error of the file system, thrown.
    EXPECT_THROW(DoCompteExportModel(compte, folder.Spec("Modele")), CPException);
}

} // namespace
