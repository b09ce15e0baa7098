#include "core/CPSQLForm.h"

#include "core/CPDataStructure.h"
#include "core/CPFieldStream.h"
#include "platform/MacRoman.h"
#include "tests/core/DescriptionSamples.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string Contents(CPHandleStream& s) {
    return std::string(*static_cast<char**>(s), size_t(s.GetLength()));
}

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(KAMBRIO_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string MacRoman(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(PlatformUTF8ToMacRoman(utf8, out)) << utf8;
    return out;
}

std::string CreateTable(const CPDataStructure& ds, const char* table, bool drop, bool id, int32_t start) {
    CPHandleStream out;
    CPTextStream text(out);
    ds.CreateSQLTable(Pascal(table), text, drop, id, start);
    return Contents(out);
}

// The sample with the column information a description may declare.
class KeyedSample : public SampleStructure {
public:
    void GetPropertySQLInfos(int16_t index, unsigned char* column, bool& notNull, unsigned char* defaultValue,
                             CPSQLKey& key) const override {
        SampleStructure::GetPropertySQLInfos(index, column, notNull, defaultValue, key);
        if (index == 7) { // Nombre
            notNull = true;
            CPStrCopy(Pascal("0"), defaultValue);
            key = kCPSQLKey;
        }
        if (index == 10) key = kCPSQLUniqueKey; // Référence
    }
};

} // namespace

TEST(CPSQLForm, ColumnNamesFoldAccentsAndPunctuation) {
    const std::pair<const char*, const char*> cases[] = {
        {"Libellé du compte", "Libelle_du_compte"},
        {"Dépôt & retrait", "Depot___retrait"},
        {"l'été §2", "l_ete__2"},
        {"Total (€)!?\"$%", "Total_"},
        {"ÄÀÂ ÉÊËÈ ÖÔ ÜÛ Î Ï", "AAA_EEEE_OO_UU_I_I"},
        {"àâä éèêë îï ôö° ùü", "aaa_eeee_ii_ooo_uu"},
        {"çûñ Ù", "çûñ_Ù"}, // not folded
    };
    for (const auto& [name, column] : cases) {
        Str255 out;
        CPSQLColumnName(Pascal(MacRoman(name)), out);
        EXPECT_EQ(Text(out), MacRoman(column)) << name;
    }
    Str255 out;
    CPSQLColumnName(Pascal(std::string("a\x01\xDB"
                                       "b",
                                       4)),
                    out);
    EXPECT_EQ(Text(out), "a\x01"
                         "b"); // the currency sign goes, control characters stay
}

TEST(CPSQLForm, SQLTypesByPropertyType) {
    const SampleStructure ds;
    const char* expected[] = {"tinyint(1)",  "varchar(1)", "varchar(4)", "varchar(30)",
                              "datetime",    "int(11)",    "int(11)",    "float",
                              "varchar(32)", "int(11)",    "int(11)",    "varchar(256)"};
    for (int16_t i = 1; i <= kSampleCount; ++i) {
        Str255 type;
        EXPECT_EQ(Text(ds.GetPropertySQLType(i, type)), expected[i - 1]) << i;
    }
    Str255 type;
    EXPECT_EQ(Text(ds.GetPropertySQLType(40, type)), "");
}

TEST(CPSQLForm, SmallTableWithIdColumnAndNoAutoIncrement) {
    const SampleProperty table[] = {
        {"libl", "pstr", 0, 32, "Libell\x8E du compte"},
        {"cate", "xxxx", 32, 2, "Cat\x8Egorie"},
    };
    const SampleStructure ds(table, 2);
    EXPECT_EQ(CreateTable(ds, "comptes", false, true, 0), "CREATE TABLE `comptes` (\r"
                                                          "  `id` int(11) NOT NULL auto_increment,\r"
                                                          "  `Libelle_du_compte` varchar(32),\r"
                                                          "  `Categorie` ,\r"
                                                          "  UNIQUE KEY `id` (`id`)\r"
                                                          ");\r");
    EXPECT_EQ(CreateTable(ds, "comptes", true, false, 5), "DROP TABLE IF EXISTS `comptes`;\r"
                                                          "CREATE TABLE `comptes` (\r"
                                                          "  `Libelle_du_compte` varchar(32),\r"
                                                          "  `Categorie` \r"
                                                          ");\r");
    const CPDataStructure empty(0);
    EXPECT_EQ(CreateTable(empty, "vide", false, false, 0), "CREATE TABLE `vide` (\r);\r");
    // A back quote in a name cannot end the quoted name.
    EXPECT_EQ(CreateTable(empty, "a`b", false, false, 0), "CREATE TABLE `a``b` (\r);\r");
}

TEST(CPSQLForm, CreateTableMatchesGoldenFile) {
    const KeyedSample ds;
    EXPECT_EQ(CreateTable(ds, "operations", true, true, 10), Fixture("sql/create_table.sql"));
}

TEST(CPSQLForm, ValuesAreQuotedLiterals) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "''"},
        {"O'Brien", "'O''Brien'"},
        {"x'); DROP TABLE t; --", "'x''); DROP TABLE t; --'"},
        {"fin\\", "'fin\\\\'"},
        {std::string("a\0b\r\n\x1A", 6), "'a\\0b\\r\\n\\Z'"},
        {"a\"b`c", "'a\"b`c'"},
        {std::string(255, '\''), "'" + std::string(252, '\'') + "'"}, // cut before an escape is split
    };
    for (const auto& [value, literal] : cases) {
        Str255 out;
        EXPECT_EQ(Text(CPSQLQuoteValue(Pascal(value), out)), literal) << value;
    }

    const SampleStructure ds;
    SampleRecord r = MakeSampleRecord();
    CPString text;
    ds.GetPropertySQLData(&r, 7, text);
    EXPECT_EQ(Text(text), "'-123456'");
    ds.GetPropertySQLData(&r, 3, text);
    EXPECT_EQ(Text(text), "''");
}

// Rows written from hostile labels; the Python check runs them in sqlite3.
TEST(CPSQLForm, InsertTextsMatchGoldenFile) {
    const SampleStructure ds;
    const char* labels[] = {"O'Brien", "x'); DROP TABLE canary; --", "a\"b`c", "Caf\x8E", "fin\\", "l1\rl2"};
    std::string sql;
    for (const char* label : labels) {
        SampleRecord r = MakeSampleRecord();
        CPString text(label);
        ds.SetProperty(&r, 9, text);
        sql += "INSERT INTO `operations` (`Libelle`, `Nombre`, `Montant`) VALUES (";
        for (int16_t index : {9, 7, 8}) {
            ds.GetPropertySQLData(&r, index, text);
            sql += Text(text);
            sql += index == 8 ? ");\r" : ", ";
        }
    }
    EXPECT_EQ(sql, Fixture("sql/insert_rows.sql"));
}
