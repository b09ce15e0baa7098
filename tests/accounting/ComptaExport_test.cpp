// The entry export layouts: each layout's bytes for a small set of entries against its
// golden file, the widths of the fixed-width records, the blanking of characters that
// would shift fields, and the layouts that write nothing.
#include "accounting/CPComptaExport.h"
#include "core/CPImExStructure.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "platform/International.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint32_t Date(int year, int month, int day) {
    PlatformDateTime d{};
    d.year = int16_t(year);
    d.month = int16_t(month);
    d.day = int16_t(day);
    d.hour = 12;
    return PlatformDateToSeconds(d);
}

void Put(unsigned char* field, size_t size, const std::string& text) {
    CPSetFieldText(field, size, Pascal(text));
}
#define PUT(field, text) Put(field, sizeof(field), text)

// A purchase in euros, and a client's payment in francs whose label holds a quote,
// both separators, a TAB and a CR, and an accented letter (Mac Roman).
std::vector<CPComptaEcriture> Entries() {
    CPComptaEcriture achat;
    achat.mouvement = 123456;
    achat.date = Date(2004, 3, 5);
    PUT(achat.journal, "ACH");
    PUT(achat.noPiece, "F12");
    PUT(achat.compte.numero, "6011");
    PUT(achat.compte.intitule, "Achats");
    PUT(achat.libelle, "Achat");
    achat.debit = 12.3;
    PUT(achat.devise, "EUR");
    achat.montantEuro = 12.3;
    achat.compteCentralisateur = achat.compte;

    CPComptaEcriture reglement;
    reglement.mouvement = 7;
    reglement.date = Date(2004, 12, 28);
    PUT(reglement.journal, "BQ");
    PUT(reglement.compte.numero, "411");
    PUT(reglement.compte.intitule, "Clients divers \x8E");
    PUT(reglement.libelle, "R\x8Eglement \"Durand\"; 5,5\tnet\rfin");
    reglement.credit = 0.5;
    PUT(reglement.devise, "FRF");
    reglement.montantEuro = -0.08;
    PUT(reglement.compteCentralisateur.numero, "411000");
    PUT(reglement.compteAuxiliaire.numero, "411DUR");
    return {achat, reglement};
}

// An expense with 60 % professional share, VAT and a supplier; a receipt with no
// category account.
std::vector<CPComptaDepenseRecette> Lignes() {
    CPComptaDepenseRecette achat;
    achat.mouvement = 42;
    achat.date = Date(2004, 3, 5);
    PUT(achat.journal, "BQ");
    PUT(achat.libelle, "Papeterie \"Bureau\"");
    PUT(achat.compte.numero, "606");
    PUT(achat.compte.intitule, "Fournitures");
    achat.montant = -119.6;
    achat.montantTva = -19.6;
    achat.tauxTva = 19.6;
    PUT(achat.nomTva, "Normal");
    achat.pourcentagePro = 60;
    PUT(achat.mode, "Ch\x8Fque");
    PUT(achat.noPiece, "1234567");
    PUT(achat.compteTiers.numero, "401DUP");
    PUT(achat.compteTiers.intitule, "Dupont");
    PUT(achat.compteBanque.numero, "512");
    PUT(achat.compteBanque.intitule, "Banque");
    achat.pointe = true;

    CPComptaDepenseRecette recette;
    recette.mouvement = 43;
    recette.date = Date(2004, 3, 6);
    PUT(recette.libelle, "Apport");
    recette.montant = 50;
    PUT(recette.compteBanque.numero, "512");
    PUT(recette.compteBanque.intitule, "Banque");
    return {achat, recette};
}

std::string Bytes(CPHandleStream& stream) {
    const int32_t length = stream.GetLength();
    std::string bytes(size_t(length), '\0');
    stream.SetMarker(0, kCPFromStart);
    if (length > 0) stream.ReadData(bytes.data(), length);
    return bytes;
}

std::string Export(CPExportComptaFormat format, const CPImExStructure* columns) {
    CPHandleStream stream;
    CPComptaExportEcrituresWriteHeader(format, stream, columns);
    for (const CPComptaEcriture& e : Entries())
        CPComptaExportEcrituresWriteEcriture(e, format, stream, columns);
    for (const CPComptaDepenseRecette& l : Lignes())
        CPComptaExportEcrituresWriteEcriture(l, format, stream, columns);
    CPComptaExportEcrituresWriteEnd(format, stream, columns);
    return Bytes(stream);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The records of a text, split after each line end (CR LF or CR).
std::vector<std::string> Records(const std::string& text, bool crlf) {
    std::vector<std::string> records;
    const std::string end = crlf ? "\r\n" : "\r";
    size_t start = 0;
    for (size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        records.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return records;
}

struct Layout {
    CPExportComptaFormat format;
    int width;  // fixed-width records: characters before the line end; 0 otherwise
    bool crlf;  // the line end
    int records;
};

const Layout kLayouts[] = {
    {1, 0, false, 2},   {2, 138, true, 2},  {3, 0, true, 2},     {4, 111, false, 2}, {5, 0, true, 2},
    {6, 0, true, 2},    {7, 0, false, 33},  {8, 181, false, 2},  {9, 67, true, 2},   {10, 0, true, 3},
    {11, 0, true, 2},   {12, 0, false, 6},  {13, 0, false, 2},   {14, 0, false, 3},  {15, 0, true, 3},
};

TEST(ComptaExport, EachLayoutWritesItsGoldenText) {
    static const CPComptaEcritureStructure table;
    // Date, account, an empty column, debit, label and collective account; names on the first line.
    const CPImExStructure columns(&table, {1, 3, 0, 6, 5, 12}, true);
    const std::string out = std::string(KAMBRIO_BINARY_DIR) + "/golden-output/accounting";
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(int(layout.format));
        const std::string written = Export(layout.format, &columns);
        const std::string name = "ecritures-" + std::to_string(layout.format) + ".txt";
        const std::string golden = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/accounting/" + name;
        const bool same = written == ReadFile(golden);
        if (!same || std::getenv("KAMBRIO_UPDATE_GOLDENS")) {
            std::filesystem::create_directories(out);
            std::ofstream(out + "/" + name, std::ios::binary) << written;
        }
        EXPECT_TRUE(same) << "see " << out << "/" << name;
        // Every record ends with the layout's line end, never elsewhere, at its width.
        const std::vector<std::string> records = Records(written, layout.crlf);
        EXPECT_EQ(int(records.size()), layout.records);
        const bool delimited = layout.format == 3 || layout.format == 5 || layout.format == 6 || layout.format == 11;
        for (const std::string& record : records) {
            EXPECT_EQ(record.find_first_of("\r\n"), std::string::npos) << record;
            if (layout.width || delimited) {
                EXPECT_EQ(record.find('\t'), std::string::npos) << record;
            }
            if (layout.width) {
                EXPECT_EQ(int(record.size()), layout.width) << record;
            }
        }
    }
}

TEST(ComptaExport, FixedWidthColumnsSitWhereTheReadersLookForThem) {
    const std::string two = Records(Export(2, nullptr), true)[0];
    EXPECT_EQ(two.substr(0, 15), "23456AC20040305");
    EXPECT_EQ(two.substr(15, 8), std::string(8, ' '));
    EXPECT_EQ(two.substr(23, 12), "F12         ");
    EXPECT_EQ(two.substr(71, 14), "        12.30D");
    EXPECT_EQ(two.substr(137), "N");
    const std::string twoCredit = Records(Export(2, nullptr), true)[1];
    EXPECT_EQ(twoCredit.substr(71, 14), "         0.50C");
    EXPECT_EQ(twoCredit.substr(137), "O");

    const std::vector<std::string> eight = Records(Export(8, nullptr), false);
    EXPECT_EQ(eight[0].substr(9, 2), "  ");  // ACH is too long for the short journal column
    EXPECT_EQ(eight[0].substr(110, 3), "ACH");
    EXPECT_EQ(eight[1].substr(1, 10), "41100000BQ");
    EXPECT_EQ(eight[1].substr(110, 3), "BQ ");
    EXPECT_EQ(eight[0].substr(43, 12), "000000001230");

    Str255 amount;
    const std::string debit = Text(CPComptaAmountText(12.3, amount)), credit = Text(CPComptaAmountText(0.5, amount));
    const std::vector<std::string> four = Records(Export(4, nullptr), false);
    EXPECT_EQ(four[0].substr(0, 15), "d  ACH 05/03/04");
    EXPECT_EQ(four[0].substr(86, 12), "       " + debit);
    EXPECT_EQ(four[0].substr(99, 12), std::string(12, ' '));
    EXPECT_EQ(four[1].substr(0, 2), "dc");
    EXPECT_EQ(four[1].substr(86, 12), std::string(12, ' '));
    EXPECT_EQ(four[1].substr(99, 12), "        " + credit);

    const std::vector<std::string> nine = Records(Export(9, nullptr), true);
    EXPECT_EQ(nine[0], "E 0403ACH05 60110000           F12 - Achat            D000000001230");
}

// The fields of each record of one entry or line written alone.
template <class Entry> std::vector<std::vector<std::string>> Fields(const Entry& entry, CPExportComptaFormat format,
                                                                    bool crlf, char separator) {
    CPHandleStream stream;
    CPComptaExportEcrituresWriteEcriture(entry, format, stream, nullptr);
    std::vector<std::vector<std::string>> records;
    for (const std::string& record : Records(Bytes(stream), crlf)) {
        std::vector<std::string> fields;
        std::istringstream in(record);
        for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
        records.push_back(fields);
    }
    return records;
}

// Only the euro's own names make an entry count as in euros: the euro flag of layout 2
// (last column) and the currency of layout 6 follow them.
TEST(ComptaExport, EuroEntriesAreKnownByTheirCurrencysNames) {
    const struct {
        const char* devise;
        bool euros;
    } cases[] = {{"E", true}, {"\xDB", true}, {"EUR", true}, {"XEU", true},
                 {"FRF", false}, {"e", false}, {"EU", false}, {"XEF", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devise);
        CPComptaEcriture e = Entries()[0];
        PUT(e.devise, c.devise);
        CPHandleStream two;
        CPComptaExportEcrituresWriteEcriture(e, 2, two, nullptr);
        EXPECT_EQ(Records(Bytes(two), true).at(0).substr(137), c.euros ? "N" : "O");
        const auto six = Fields(e, 6, true, ';');
        ASSERT_EQ(six.size(), 1u);
        EXPECT_EQ(six[0].at(7), c.euros ? "\"EUR\"" : "\"FRF\"");
    }
}

// Layout 12 splits the category line by the professional share: a share of 100 writes
// the professional line alone, a share of 0 the private line alone.
TEST(ComptaExport, LayoutTwelveWritesThePrivateLineOnlyForAPrivatePart) {
    const struct {
        int16_t share;
        std::vector<std::string> lines; // each record's line code
        std::vector<std::string> vat;   // the VAT name of each category line
        std::vector<std::string> parts; // the share each category line carries
    } cases[] = {
        {0, {"0", "1", "101"}, {""}, {"100"}},
        {60, {"0", "1", "2", "101"}, {"Normal", ""}, {"60", "40"}},
        {100, {"0", "1", "101"}, {"Normal"}, {"100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        CPComptaDepenseRecette l = Lignes()[0];
        l.pourcentagePro = c.share;
        std::vector<std::string> lines, vat, parts;
        for (const std::vector<std::string>& record : Fields(l, 12, false, '\t')) {
            ASSERT_GE(record.size(), 12u);
            lines.push_back(record[1]);
            if (record[6] != "606") continue;
            vat.push_back(record[9]);
            parts.push_back(record[11]);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(vat, c.vat);
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(ComptaExport, TextsThatWouldShiftFieldsAreBlanked) {
    // The quoted label of layout 3 doubles its quotes; its unquoted fields and those of
    // layout 11 lose their separators; no layout keeps a TAB or a line end in a field.
    const std::string three = Records(Export(3, nullptr), true)[1];
    EXPECT_NE(three.find("\"R\xE9glement \"\"Durand\"\"; 5,5 net fin\""), std::string::npos) << three;
    const std::string eleven = Records(Export(11, nullptr), true)[1];
    EXPECT_EQ(std::count(eleven.begin(), eleven.end(), ';'), 7) << eleven;
    const std::string six = Records(Export(6, nullptr), true)[1];
    EXPECT_NE(six.find("\"R\xE9glement \"\"Durand\"\"; 5,5 net fin\""), std::string::npos) << six;
}

TEST(ComptaExport, PointAmountsKeepTheirPointWhateverTheSystemUses) {
    for (const char decimal : {',', '.'}) {
        PlatformIntlSettings intl = PlatformIntlSettings::French();
        intl.decimalChar = decimal;
        PlatformSetIntl(intl);
        Str255 amount;
        EXPECT_EQ(Text(CPComptaPointAmountText(1234.56, amount)), "1234.56") << decimal;
        EXPECT_EQ(Text(CPComptaPointAmountText(-0.5, amount)), "-0.50") << decimal;
        EXPECT_NE(Records(Export(3, nullptr), true)[0].find(",12.30,D,"), std::string::npos) << decimal;
    }
    PlatformResetIntl();
}

TEST(ComptaExport, LayoutsGivenWhatTheyDoNotTakeWriteNothing) {
    CPHandleStream stream;
    const CPComptaEcriture e = Entries()[0];
    const CPComptaDepenseRecette l = Lignes()[0];
    for (CPExportComptaFormat format : {0, 16, 255, 14, 15})
        CPComptaExportEcrituresWriteHeader(format, stream, nullptr);
    for (CPExportComptaFormat format : {0, 16, 255, 12, 13, 14, 15})
        CPComptaExportEcrituresWriteEcriture(e, format, stream, nullptr);
    for (CPExportComptaFormat format : {0, 1, 5, 11, 14, 16})
        CPComptaExportEcrituresWriteEcriture(l, format, stream, nullptr);
    // Columns that ask for no names give records but no title line.
    EXPECT_EQ(stream.GetLength(), 0);
    static const CPComptaEcritureStructure table;
    const CPImExStructure columns(&table, std::vector<int16_t>{2}, false);
    CPComptaExportEcrituresWriteHeader(14, stream, &columns);
    CPComptaExportEcrituresWriteEcriture(e, 14, stream, &columns);
    EXPECT_EQ(Bytes(stream), "ACH\r");
}

// Texts of every kind a user types: accents, quotes, both separators, TAB, CR and LF.
std::string RandomText(std::mt19937& random, size_t most) {
    static const std::string kAlphabet = "abcdefghij KLMNOPQ 0123456789 \x8E\x8F\x88\x8D\x99\x9D\x83 \",;\t\r\n'-";
    std::string text(std::uniform_int_distribution<size_t>(0, most)(random), ' ');
    for (char& c : text)
        c = kAlphabet[std::uniform_int_distribution<size_t>(0, kAlphabet.size() - 1)(random)];
    return text;
}

std::string Hex(const unsigned char* text) {
    std::string hex;
    char buffer[3];
    for (int i = 1; i <= text[0]; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", text[i]);
        hex += buffer;
    }
    return hex;
}

TEST(ComptaExport, DelimitedLayoutsReadBackThroughAnOutsideCsvReader) {
    std::mt19937 random(84);
    std::vector<CPComptaEcriture> entries(1000);
    std::string texts;
    for (size_t i = 0; i < entries.size(); ++i) {
        CPComptaEcriture& e = entries[i];
        e.mouvement = int32_t(i);
        e.date = Date(2004, 1 + int(i % 12), 1 + int(i % 28));
        PUT(e.journal, "VT");
        PUT(e.compte.numero, std::to_string(401000 + i));
        PUT(e.compte.intitule, RandomText(random, 40));
        PUT(e.libelle, RandomText(random, 60));
        PUT(e.noPiece, RandomText(random, 14));
        (i % 2 ? e.debit : e.credit) = double(i) / 7;
        PUT(e.devise, "EUR");
        texts += Hex(e.libelle) + "\t" + Hex(e.noPiece) + "\n";
    }
    static const CPComptaEcritureStructure table;
    const CPImExStructure columns(&table, std::vector<int16_t>{5, 10}, true);
    TempFolder folder;
    std::ofstream(folder.Path("texts.txt"), std::ios::binary) << texts;
    for (CPExportComptaFormat format : {1, 3, 5, 6, 10, 11, 14, 15}) {
        CPHandleStream stream;
        CPComptaExportEcrituresWriteHeader(format, stream, &columns);
        for (const CPComptaEcriture& e : entries)
            CPComptaExportEcrituresWriteEcriture(e, format, stream, &columns);
        std::ofstream(folder.Path("layout-" + std::to_string(format) + ".txt"), std::ios::binary) << Bytes(stream);
    }
    // The receipts-and-expenses layouts, one line each with the same label and piece (no
    // category or third-party account: layout 12 writes the bank line alone).
    for (CPExportComptaFormat format : {12, 13}) {
        CPHandleStream stream;
        CPComptaExportEcrituresWriteHeader(format, stream, nullptr);
        for (const CPComptaEcriture& e : entries) {
            CPComptaDepenseRecette l;
            l.mouvement = e.mouvement;
            l.date = e.date;
            std::memcpy(l.libelle, e.libelle, sizeof l.libelle);
            std::memcpy(l.noPiece, e.noPiece, sizeof l.noPiece);
            l.montant = e.debit - e.credit;
            PUT(l.mode, "Ch\x8F" "que");
            PUT(l.compteBanque.numero, "512");
            CPComptaExportEcrituresWriteEcriture(l, format, stream, nullptr);
        }
        std::ofstream(folder.Path("layout-" + std::to_string(format) + ".txt"), std::ios::binary) << Bytes(stream);
    }
    const std::string reader = std::string(KAMBRIO_SOURCE_DIR) + "/tests/accounting/readers/delimited_reader.py";
    EXPECT_EQ(RunCommand("python3 '" + reader + "' '" + folder.path + "' 2>&1"), "ok\n");
}

// hledger's account balances of a layout 10 file: account, then its balance in cents.
std::map<std::string, long> HledgerBalances(const std::string& file) {
    const std::string rules = std::string(KAMBRIO_SOURCE_DIR) + "/tests/accounting/readers/layout10.rules";
    const std::string csv = RunCommand("iconv -f MACINTOSH -t UTF-8 '" + file + "' > '" + file + ".csv' && LANG=C.UTF-8 "
                                       "hledger -f '" + file + ".csv' --rules-file '" + rules +
                                       "' balance --flat -N -E -O csv 2>&1");
    std::map<std::string, long> balances;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // titles
    while (std::getline(lines, line)) {
        const size_t comma = line.find("\",\"");
        if (line.size() < 5 || comma == std::string::npos) {
            ADD_FAILURE() << csv;
            break;
        }
        std::string amount = line.substr(comma + 3, line.size() - comma - 4);
        std::erase(amount, '.');
        std::replace(amount.begin(), amount.end(), ',', '.');
        balances[line.substr(1, comma - 1)] = std::lround(std::stod(amount) * 100);
    }
    return balances;
}

TEST(ComptaExport, HledgerBalancesLayoutTenAsTheEntriesGive) {
    if (RunCommand("command -v hledger").empty()) GTEST_SKIP() << "hledger is not installed (scripts/deps.sh)";
    std::mt19937 random(10);
    const char* const accounts[] = {"401000", "411000", "512000", "606100", "706000"};
    std::map<std::string, long> expected;
    CPHandleStream stream;
    CPComptaExportEcrituresWriteHeader(10, stream, nullptr);
    for (int i = 0; i < 300; ++i) {
        // One movement: a debit on one account, the same credit on another.
        const long cents = std::uniform_int_distribution<long>(1, 500000)(random);
        const size_t from = random() % 5, to = (from + 1 + random() % 4) % 5;
        for (const bool debit : {true, false}) {
            CPComptaEcriture e;
            e.mouvement = i;
            e.date = Date(2004, 1 + i % 12, 1 + i % 28);
            PUT(e.journal, "OD");
            PUT(e.compte.numero, accounts[debit ? from : to]);
            // hledger reads the file as CSV: a double quote would open a quoted field,
            // which this tab layout never writes.
            std::string label = RandomText(random, 50);
            std::replace(label.begin(), label.end(), '"', '\'');
            PUT(e.libelle, label);
            PUT(e.noPiece, std::to_string(i));
            PUT(e.devise, "EUR");
            (debit ? e.debit : e.credit) = double(cents) / 100;
            expected[accounts[debit ? from : to]] += debit ? cents : -cents;
            CPComptaExportEcrituresWriteEcriture(e, 10, stream, nullptr);
        }
    }
    expected["suspens"] = 0;
    std::erase_if(expected, [](const auto& kv) { return kv.second == 0 && kv.first != "suspens"; });
    TempFolder folder;
    std::ofstream(folder.Path("layout-10.txt"), std::ios::binary) << Bytes(stream);
    EXPECT_EQ(HledgerBalances(folder.Path("layout-10.txt")), expected);
}

} // namespace
