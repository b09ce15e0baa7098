// Accounting files read back: what our export layouts write comes back through the
// matching import, a chart through each of its readers, and a file with one bad
// record is refused whole with the line where reading stopped.
#include "accounting/CPComptaExport.h"
#include "accounting/CPComptaImport.h"
#include "core/CPImExStructure.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

uint32_t Date(int year, int month, int day) {
    PlatformDateTime d{};
    d.year = int16_t(year);
    d.month = int16_t(month);
    d.day = int16_t(day);
    return PlatformDateToSeconds(d);
}

// The day a date falls on, whatever its hour.
uint32_t Day(uint32_t date) {
    PlatformDateTime d{};
    PlatformSecondsToDate(date, d);
    return Date(d.year, d.month, d.day);
}

void Put(unsigned char* field, size_t size, const std::string& text) {
    CPSetFieldText(field, size, Pascal(text));
}
#define PUT(field, text) Put(field, sizeof(field), text)

CPComptaEcriture Entry(const std::string& journal, const std::string& numero, const std::string& libelle,
                       double debit, double credit) {
    CPComptaEcriture e;
    e.mouvement = 17;
    e.date = Date(2004, 3, 5);
    PUT(e.journal, journal);
    PUT(e.compte.numero, numero);
    PUT(e.compte.intitule, "Fournisseurs \x8E");
    PUT(e.libelle, libelle);
    PUT(e.noPiece, "F12");
    PUT(e.devise, "EUR");
    e.debit = debit;
    e.credit = credit;
    return e;
}

struct Memory : CPHandleStream {
    explicit Memory(const std::string& bytes = "") {
        if (!bytes.empty()) WriteData(bytes.data(), int32_t(bytes.size()));
        SetMarker(0, kCPFromStart);
    }
};

std::string Written(CPExportComptaFormat format, const std::vector<CPComptaEcriture>& entries) {
    Memory stream;
    CPComptaExportEcrituresWriteHeader(format, stream, nullptr);
    for (const CPComptaEcriture& e : entries)
        CPComptaExportEcrituresWriteEcriture(e, format, stream, nullptr);
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SetMarker(0, kCPFromStart);
    stream.ReadData(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

TEST(ComptaImport, OurExportsReadBackThroughTheMatchingLayouts) {
    const std::vector<CPComptaEcriture> entries = {
        Entry("ACH", "40100000", "Achat caf\x8E", 1234.5, 0),
        Entry("BQ", "51200000", "R\x8Eglement", 0, 0.5),
    };
    const struct {
        CPExportComptaFormat written;
        CPImportComptaFormat read;
        int journalKept;   // characters of the journal the layout carries
        bool accountLabel; // the layout carries the account's label
        bool piece;
    } trips[] = {{2, 2, 2, true, true}, {7, 3, 4, false, true}, {9, 4, 3, false, false}};
    for (const auto& trip : trips) {
        SCOPED_TRACE(int(trip.written));
        Memory stream(Written(trip.written, entries));
        std::vector<CPComptaEcriture> read;
        CPString message;
        ASSERT_TRUE(CPComptaImportEcritures(trip.read, stream, nullptr, read, message)) << message.Chars();
        ASSERT_EQ(read.size(), entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const CPComptaEcriture &in = entries[i], &out = read[i];
            EXPECT_EQ(Text(out.journal), Text(in.journal).substr(0, size_t(trip.journalKept)));
            EXPECT_EQ(Day(out.date), Day(in.date));
            EXPECT_EQ(Text(out.compte.numero), Text(in.compte.numero));
            EXPECT_EQ(Text(out.libelle).substr(trip.piece ? 0 : 6), Text(in.libelle));
            EXPECT_DOUBLE_EQ(out.debit, in.debit);
            EXPECT_DOUBLE_EQ(out.credit, in.credit);
            if (trip.accountLabel) {
                EXPECT_EQ(Text(out.compte.intitule), Text(in.compte.intitule));
            }
            if (trip.piece) {
                EXPECT_EQ(Text(out.noPiece), "F12");
            }
        }
    }
}

TEST(ComptaImport, TabLayoutCountsItsFields) {
    const struct {
        std::string line;
        bool header;
    } cases[] = {
        {std::string(12, '\t') + "\r", false},
        {"05/03/04\t401\tFournisseurs\t10\t0\tAchat\tACH\t\t\tF12\t\t\tABCD\t\r", true},
    };
    for (const auto& c : cases) {
        Memory stream(c.line);
        EXPECT_EQ(CPComptaImportEcrituresReadHeader(1, stream, nullptr), c.header);
        EXPECT_EQ(stream.GetMarker(), 0);
    }
    Memory stream("05/03/04\t401\tFournisseurs\t10\t0\tAchat\tACH\t\t\tF12\t\t\tABCD\t\t\t\tE\r"
                  "05/03/04\t401\tFournisseurs\t10\t0\tAchat\tACH\t\t\tF12\t\t\tABCD\t\t\t\tX\r");
    CPComptaEcriture e;
    PUT(e.devise, "USD");
    ASSERT_TRUE(CPComptaImportEcrituresReadEcriture(1, stream, &e, nullptr));
    EXPECT_EQ(Text(e.devise), "EUR");
    EXPECT_EQ(Text(e.codeComplementaire), "ABC");
    EXPECT_EQ(Text(e.noPiece), "F12");
    EXPECT_EQ(e.debit, 10);
    PUT(e.devise, "USD");
    ASSERT_TRUE(CPComptaImportEcrituresReadEcriture(1, stream, &e, nullptr));
    EXPECT_EQ(Text(e.devise), "USD");
    EXPECT_FALSE(CPComptaImportEcrituresReadEcriture(1, stream, &e, nullptr));
    for (CPImportComptaFormat format : {0, 6}) {
        EXPECT_FALSE(CPComptaImportEcrituresReadHeader(format, stream, nullptr));
        EXPECT_FALSE(CPComptaImportEcrituresReadEcriture(format, stream, &e, nullptr));
    }
}

TEST(ComptaImport, FixedLayoutEReadsTheDateJournalAndAccount) {
    Memory stream("E 0403ACH05 00411000           Achat                  C000000012345\r\n");
    CPComptaEcriture e;
    ASSERT_TRUE(CPComptaImportEcrituresReadEcriture(4, stream, &e, nullptr));
    EXPECT_EQ(Day(e.date), Date(2004, 3, 5));
    EXPECT_EQ(Text(e.journal), "ACH");
    EXPECT_EQ(Text(e.compte.numero), "411000");
    EXPECT_EQ(Text(e.libelle), "Achat");
    EXPECT_DOUBLE_EQ(e.credit, 123.45);
}

TEST(ComptaImport, ABadRecordRefusesTheWholeFileWithItsLine) {
    const std::string good = Written(9, {Entry("ACH", "401", "Un", 1, 0)});
    const struct {
        CPImportComptaFormat format;
        std::string bytes;
        const char* line;
    } cases[] = {
        {4, good + good.substr(0, 30), "Ligne 2 "},                  // cut short
        {4, good + "E 04X3ACH05" + good.substr(11), "Ligne 2 "},     // a letter in the date
        {4, good + good.substr(0, 55) + "00000000A230\r\n", "Ligne 2 "}, // a letter in the amount
        {2, Written(2, {Entry("A", "1", "x", 1, 0)}).substr(0, 137), "Ligne 1 "}, // no line end
        {1, "05/03/04\t401\tF\t10\t0\tA\tACH\t\t\tF12\t\t\tX\t\r31/02/xx\t401\tF\t10\t0\tA\tACH\t\t\tF\t\t\tX\t\r",
         "Ligne 2 "},
        // The record that begins on line 1 (after the version line) has no amount.
        {1, "05/03/04\t401\t" + std::string(256, 'x') + "\t10\t0\tA\tACH\t\t\tF12\t\t\tX\t\r", "Ligne 1 "}, // over 255
        {3, "#VER 2\r#ECG\rACH\r05/03/04\rF12\r401\r\rLabel\r\r0\rdix\r0\r\r\r\r0\r0\r", "Ligne 1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Memory stream(c.bytes);
        std::vector<CPComptaEcriture> read(1);
        CPString message;
        EXPECT_FALSE(CPComptaImportEcritures(c.format, stream, nullptr, read, message));
        EXPECT_EQ(read.size(), 1u); // nothing added
        EXPECT_EQ(std::string(message.Chars(), size_t(message.GetLength())).rfind(c.line, 0), 0u) << message.Chars();
    }
}

TEST(ComptaImport, ColumnsTellOfValuesTheyCannotTakeAndGoOn) {
    static const CPComptaEcritureStructure table;
    // Date, an empty column, debit, label, journal: the journal column not in use.
    const CPImExStructure columns(&table, std::vector<int16_t>{1, 0, 6, 5}, false);
    Memory stream("05/03/04\tignor\x8E\tdix\t  Achat  \tACH\r");
    CPComptaEcriture e;
    std::vector<std::string> told;
    const CPComptaImportReport report = [&told](short code, const unsigned char* message) {
        told.push_back(std::to_string(code) + " " + Text(message));
    };
    ASSERT_TRUE(CPComptaImportEcrituresReadEcriture(5, stream, &e, &columns, report));
    EXPECT_EQ(Day(e.date), Date(2004, 3, 5));
    EXPECT_EQ(Text(e.libelle), "Achat");
    EXPECT_EQ(Text(e.journal), "");
    EXPECT_EQ(e.debit, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("dix"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("D\x8E" "bit"), std::string::npos) << told[0];
    EXPECT_FALSE(CPComptaImportEcrituresReadEcriture(5, stream, &e, nullptr, report));

    Memory again("05/03/04\tx\tdix\tAchat\r");
    std::vector<CPComptaEcriture> read;
    CPString message;
    EXPECT_FALSE(CPComptaImportEcritures(5, again, &columns, read, message));
    EXPECT_TRUE(read.empty());
    EXPECT_NE(std::string(message.Chars()).find("dix"), std::string::npos);
}

TEST(ComptaImport, DamagedFilesNeverReadPastTheirData) {
    // Our own exports cut, with bytes changed, dropped and doubled: every reader ends
    // within the data and a refused file leaves the array alone.
    const std::vector<CPComptaEcriture> entries = {Entry("ACH", "40100000", "Achat", 12.3, 0),
                                                   Entry("BQ", "51200000", "R\x8Eglement", 0, 0.5)};
    static const CPComptaEcritureStructure table;
    const CPImExStructure columns(&table, std::vector<int16_t>{1, 3, 6, 7, 5, 2}, false);
    const struct {
        CPExportComptaFormat written;
        CPImportComptaFormat read;
    } pairs[] = {{2, 2}, {7, 3}, {9, 4}, {1, 1}, {10, 5}};
    std::mt19937 random(84);
    for (const auto& pair : pairs) {
        const std::string good = Written(pair.written, entries);
        for (int round = 0; round < 300; ++round) {
            std::string bytes = good;
            const int changes = 1 + round % 4;
            for (int k = 0; k < changes && !bytes.empty(); ++k) {
                const size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random);
                switch (random() % 4) {
                case 0: bytes[at] = char(random() % 256); break;
                case 1: bytes.erase(at, 1); break;
                case 2: bytes.insert(at, 1, bytes[at]); break;
                default: bytes.resize(at); break;
                }
            }
            Memory stream(bytes);
            const int32_t length = stream.GetLength();
            std::vector<CPComptaEcriture> read(1);
            CPString message;
            if (!CPComptaImportEcritures(pair.read, stream, &columns, read, message)) {
                EXPECT_EQ(read.size(), 1u);
                EXPECT_GT(message.GetLength(), 0);
            }
            EXPECT_LE(stream.GetMarker(), length);
        }
    }
}

// ---- Chart of accounts

std::string WrittenChart(CPPlanComptableFormat format, const std::vector<CPComptaCompte>& comptes,
                         const CPImExStructure* columns) {
    Memory stream;
    CPComptaExportPlanWriteHeader(format, stream, columns);
    for (const CPComptaCompte& c : comptes)
        CPComptaExportPlanWriteCompte(c, format, stream, columns);
    CPComptaExportPlanWriteEnd(format, stream, columns);
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SetMarker(0, kCPFromStart);
    stream.ReadData(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

TEST(ComptaPlan, EachLayoutWritesWhatItsReaderReads) {
    static const CPComptaCompteStructure table;
    const CPImExStructure columns(&table, std::vector<int16_t>{2, 0, 1}, true);
    const std::vector<CPComptaCompte> comptes = {CPComptaCompte(Pascal("41100000"), Pascal("Clients")),
                                                 CPComptaCompte(Pascal("512"), Pascal("Banque, compte courant")),
                                                 CPComptaCompte(Pascal("60610000"), Pascal("Fournitures"))};
    const struct {
        CPPlanComptableFormat format;
        const char* label2; // what comes back of the second label
        const char* number2;
    } cases[] = {{1, "Banque, compte courant", "512"},
                 {3, "Banque  compte courant", "512"},
                 {4, "Banque, compte courant", "51200000"},
                 {6, "Banque, compte courant", "512"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        Memory stream(WrittenChart(c.format, comptes, &columns));
        std::vector<CPComptaCompte> read;
        CPString message;
        ASSERT_TRUE(CPComptaImportPlan(c.format, stream, &columns, read, message)) << message.Chars();
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(Text(read[0].numero), "41100000");
        EXPECT_EQ(Text(read[0].intitule), "Clients");
        EXPECT_EQ(Text(read[1].numero), c.number2);
        EXPECT_EQ(Text(read[1].intitule), c.label2);
    }
    EXPECT_EQ(WrittenChart(4, {CPComptaCompte(Pascal("411"), Pascal("Clients"))}, nullptr),
              "P 41100000 Clients                 \r\n");
    EXPECT_EQ(WrittenChart(1, {CPComptaCompte(Pascal("411"), Pascal("Clients"))}, nullptr), "\t411\tClients\r");
    EXPECT_EQ(WrittenChart(5, {CPComptaCompte(Pascal("411"), Pascal(std::string(50, 'x')))}, nullptr),
              "411\t" + std::string(40, 'x') + "\r\n");
    EXPECT_EQ(WrittenChart(3, {CPComptaCompte(Pascal("411"), Pascal("Cr\x8E" "ances"))}, nullptr),
              "411,Cr\xE9" "ances,,,,,,,,\r\n");
    EXPECT_EQ(WrittenChart(2, comptes, nullptr), "");
    const CPImExStructure noNames(&table, std::vector<int16_t>{1}, false);
    EXPECT_EQ(WrittenChart(6, {comptes[0]}, &noNames), "41100000\r");
    EXPECT_EQ(WrittenChart(6, {comptes[0]}, nullptr), "");
}

// Chart layout 4 against its golden file, which tests/accounting/fixed_width_check.py
// reads column by column: the number filled with zeros to 8, the label in the DOS
// character set cut to 24.
TEST(ComptaPlan, LayoutFourWritesItsGoldenText) {
    const std::string written =
        WrittenChart(4,
                     {CPComptaCompte(Pascal("411"), Pascal("Clients")),
                      CPComptaCompte(Pascal("4010000001"), Pascal("Cr\x8E" "anciers et fournisseurs divers"))},
                     nullptr);
    const std::string golden = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/accounting/plan-4.txt";
    std::ifstream in(golden, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (written != expected || std::getenv("KAMBRIO_UPDATE_GOLDENS")) {
        const std::string out = std::string(KAMBRIO_BINARY_DIR) + "/golden-output/accounting";
        std::filesystem::create_directories(out);
        std::ofstream(out + "/plan-4.txt", std::ios::binary) << written;
    }
    EXPECT_EQ(written, expected);
}

TEST(ComptaPlan, ReadersRefuseWhatDoesNotFit) {
    CPComptaCompte c;
    Memory four("\tA\tB\tC\r");
    EXPECT_TRUE(CPComptaImportPlanReadHeader(4, four, nullptr));
    EXPECT_FALSE(CPComptaImportPlanReadHeader(1, four, nullptr));
    EXPECT_FALSE(CPComptaImportPlanReadCompte(1, four, &c, nullptr));
    Memory two("411\tClients\r");
    EXPECT_FALSE(CPComptaImportPlanReadHeader(1, two, nullptr));
    for (CPPlanComptableFormat format : {0, 2, 5, 7})
        EXPECT_FALSE(CPComptaImportPlanReadHeader(format, two, nullptr));
    Memory comma("512,Banque,,,,\r\n");
    ASSERT_TRUE(CPComptaImportPlanReadCompte(3, comma, &c, nullptr));
    EXPECT_EQ(Text(c.numero), "512");
    EXPECT_EQ(Text(c.intitule), "Banque");
    Memory records("P 41100000 Clients                 \r\nP 40100000 Fournisseurs            \r\n");
    ASSERT_TRUE(CPComptaImportPlanReadCompte(4, records, &c, nullptr));
    ASSERT_TRUE(CPComptaImportPlanReadCompte(4, records, &c, nullptr));
    EXPECT_EQ(Text(c.intitule), "Fournisseurs");
    EXPECT_FALSE(CPComptaImportPlanReadCompte(4, records, &c, nullptr));

    Memory longest("\t411\t" + std::string(255, 'x') + "\r\n\t412\t" + std::string(256, 'x') + "\r\n");
    ASSERT_TRUE(CPComptaImportPlanReadCompte(1, longest, &c, nullptr));
    EXPECT_EQ(Text(c.intitule), std::string(255, 'x'));
    EXPECT_FALSE(CPComptaImportPlanReadCompte(1, longest, &c, nullptr));

    Memory bad("\t411\tClients\r\t512\tBanque\tde trop\r");
    std::vector<CPComptaCompte> read;
    CPString message;
    EXPECT_FALSE(CPComptaImportPlan(1, bad, nullptr, read, message));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(std::string(message.Chars()).rfind("Ligne 2 ", 0), 0u) << message.Chars();
}

} // namespace
