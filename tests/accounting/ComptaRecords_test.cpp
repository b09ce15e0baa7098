// The exchange records and the column list: account classes, the debit/credit swap,
// the property tables' cuts, the column list's three forms, the bank-number checks,
// the euro rates and the calculator.
#include "core/CPBankNumbers.h"
#include "core/CPDevise.h"
#include "core/CPImExStructure.h"
#include "core/CPSystemHelpers.h"
#include "records/CPComptaEcriture.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CPComptaCompte Compte(const std::string& numero) {
    return CPComptaCompte(Pascal(numero), Pascal("Intitul\x8E"));
}

TEST(ComptaRecords, AccountKindsComeFromTheNumbersClass) {
    const struct {
        const char* numero;
        short kind;
    } cases[] = {
        {"6", 0},    {"60", 1},   {"7061", 2}, {"218", 3},  {"4456", 4}, {"4110", 5}, {"411", 0},
        {"4010", 6}, {"4011", 6}, {"4000", 0}, {"512", 0},  {"", 0},     {"445", 0},  {"2", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPComptaGetTypeOfCompte(Compte(c.numero)), c.kind) << c.numero;
}

TEST(ComptaRecords, AnAccountKeepsFourteenCharactersOfItsNumber) {
    const CPComptaCompte c = Compte("12345678901234567890");
    EXPECT_EQ(Text(c.numero), "12345678901234");
    EXPECT_EQ(Text(c.intitule), "Intitul\x8E");
}

TEST(ComptaRecords, SwitchingSidesTwiceGivesTheEntryBack) {
    CPComptaEcriture e;
    e.debit = 10;
    e.montantEuro = 1.52;
    e.SwitchDebCred();
    EXPECT_EQ(e.debit, 0);
    EXPECT_EQ(e.credit, 10);
    EXPECT_EQ(e.montantEuro, -1.52);
    e.SwitchDebCred();
    EXPECT_EQ(e.debit, 10);
    EXPECT_EQ(e.credit, 0);
    EXPECT_EQ(e.montantEuro, 1.52);
    CPComptaEcriture zero;
    zero.SwitchDebCred();
    EXPECT_TRUE(std::signbit(zero.montantEuro));
}

TEST(ComptaRecords, PropertiesSetByTextStayInsideTheirFields) {
    const CPComptaEcritureStructure table;
    EXPECT_EQ(table.GetNbOfProperties(), 13);
    CPComptaEcriture e;
    CPSetFieldText(e.libelle, sizeof e.libelle, Pascal("inchang\x8E"));
    CPString journal("JOURNAL"), numero("1234567890123456789");
    table.SetProperty(&e, 2, journal);
    table.SetProperty(&e, 3, numero);
    EXPECT_EQ(Text(e.journal), "JOUR");
    EXPECT_EQ(Text(e.compte.numero), "12345678901234");
    EXPECT_EQ(Text(e.compte.intitule), "");
    EXPECT_EQ(Text(e.libelle), "inchang\x8E");
    CPString amount("12.5"), date("05/03/04");
    table.SetProperty(&e, 7, amount);
    EXPECT_EQ(e.credit, 12.5);
    CPString mouvement("42");
    table.SetProperty(&e, 11, mouvement);
    EXPECT_EQ(e.mouvement, 42);
    // Each property is named from the list, the chart's too.
    Str255 name;
    EXPECT_EQ(Text(table.GetPropertyName(13, name)), "Compte auxiliaire");
    const CPComptaCompteStructure chart;
    EXPECT_EQ(chart.GetNbOfProperties(), 2);
    EXPECT_EQ(Text(chart.GetPropertyName(1, name)), "Num\x8Ero de compte");
}

TEST(ComptaRecords, TheColumnListFormsAnswerAsTheirTableSays) {
    const CPComptaEcritureStructure table;
    Str255 name;
    int16_t column = 0;
    bool used = false;

    const CPImExStructure all(&table, true);
    EXPECT_EQ(all.GetNbOfRubriques(), 13);
    EXPECT_TRUE(all.ExportColumnNames());
    for (int16_t k = 1; k <= 13; ++k) {
        Str255 expected;
        all.GetRubrique(k, name, used);
        EXPECT_EQ(Text(name), Text(table.GetPropertyName(k, expected)));
        EXPECT_TRUE(used);
    }

    const CPImExStructure first(&table, int16_t(5), false);
    EXPECT_EQ(first.GetNbOfRubriques(), 5);
    EXPECT_TRUE(first.GetRubrique(Pascal("Libell\x8E"), &column, &used));
    EXPECT_EQ(column, 5);
    EXPECT_TRUE(used);
    EXPECT_TRUE(first.GetRubrique(Pascal("Pi\x8F" "ce"), &column, &used));
    EXPECT_EQ(column, 10);
    EXPECT_FALSE(used);
    EXPECT_FALSE(first.GetRubrique(Pascal("libell\x8E"), &column, &used)); // case counts
    EXPECT_FALSE(first.GetRubrique(Pascal("Nulle part"), &column, &used));

    const CPImExStructure none(false);
    EXPECT_EQ(none.GetNbOfRubriques(), 0);
    EXPECT_FALSE(none.GetRubrique(Pascal("Date"), &column, &used));

    // A chosen order: the property's first column, or none.
    const CPImExStructure chosen(&table, std::vector<int16_t>{5, 0, 1}, false);
    EXPECT_TRUE(chosen.GetRubrique(Pascal("Date"), &column, &used));
    EXPECT_EQ(column, 3);
    EXPECT_TRUE(used);
    EXPECT_TRUE(chosen.GetRubrique(Pascal("Journal"), &column, &used));
    EXPECT_FALSE(used);
    chosen.GetRubrique(2, name, used);
    EXPECT_EQ(Text(name), "");
}

TEST(BankNumbers, RIBChecksNameTheirReason) {
    const struct {
        const char *banque, *guichet, *compte, *cle;
        bool valid;
        short index;
    } cases[] = {
        {"12345", "67890", "0000012345A", "60", true, 7},
        {"12345", "67890", "0000012345A", "61", false, 7},
        {"12345", "67890", "0000012345a", "60", true, 7},
        {"12 345", "6789 0", "00000 12345A", " 60", true, 7},
        {"12345", "67890", "0000012345A", "600", false, 6},
        {"12345", "67890", "0000012345A", "1X", false, 4},
        {"12345", "67890", "00000-2345A", "60", false, 4},
    };
    for (const auto& c : cases) {
        short list = 0, index = 0;
        EXPECT_EQ(CPCheckRIBNbr(Pascal(c.banque), Pascal(c.guichet), Pascal(c.compte), Pascal(c.cle), &list, &index),
                  c.valid)
            << c.compte << " " << c.cle;
        EXPECT_EQ(list, 274);
        EXPECT_EQ(index, c.index) << c.compte << " " << c.cle;
    }
    // Short parts are completed with zeros in front: bank 123 is 00123, key 7 is 07.
    short list = 0, index = 0;
    for (int key = 0; key < 97; ++key) {
        const std::string k = std::to_string(key);
        if (CPCheckRIBNbr(Pascal("123"), Pascal("45"), Pascal("6"), Pascal(k), &list, &index)) {
            EXPECT_TRUE(CPCheckRIBNbr(Pascal("00123"), Pascal("00045"), Pascal("00000000006"),
                                      Pascal(key < 10 ? "0" + k : k), &list, &index));
        }
    }
    EXPECT_TRUE(CPCheckRIBNbr(Pascal("12345 67890 0000012345A 60"), &list, &index));
    EXPECT_FALSE(CPCheckRIBNbr(Pascal("1234567890000012345A60"), &list, &index));
    EXPECT_EQ(index, 5);
    EXPECT_FALSE(CPCheckRIBNbr(Pascal("12345678900000012345A61"), &list, &index));
    EXPECT_EQ(index, 7);
}

TEST(BankNumbers, CardNumbersTakeTheLuhnCheck) {
    const struct {
        const char* number;
        bool valid;
        short index;
    } cases[] = {
        {"4111 1111 1111 1111", true, 3},  {"4111111111111111", true, 3},  {"4111111111111112", false, 3},
        {"378282246310005", true, 3},      {"37828224631000", false, 2},   {"41111111111111110", false, 2},
        {"411111111111111X", false, 1},    {"4111-1111-1111-1111", false, 1}, {"0000000000000000", true, 3},
    };
    for (const auto& c : cases) {
        short list = 0, index = 0;
        EXPECT_EQ(CPCheckCreditCardNbr(Pascal(c.number), &list, &index), c.valid) << c.number;
        EXPECT_EQ(list, 274);
        EXPECT_EQ(index, c.index) << c.number;
    }
}

TEST(BankNumbers, AccountNumbersCompareWithoutLeadingZerosCaseOrAccents) {
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"00012345", " 12345", true}, {"12 345", "12345", false}, {"0", "", true},
        {"00ab\x8E", "AB\x83 ", true}, {"12345", "123450", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPComptaNoComptesBanqueAreTheSame(Pascal(c.a), Pascal(c.b)), c.same) << c.a << "|" << c.b;
}

TEST(BankNumbers, EuroRatesAreTheFixedOnes) {
    double rate = 0;
    EXPECT_TRUE(CPIsDeviseZoneEuro(CPFourCC("LUF "), &rate));
    EXPECT_EQ(rate, 40.3399);
    EXPECT_TRUE(CPIsDeviseZoneEuro(CPFourCC("FRF "), &rate));
    EXPECT_EQ(rate, 6.55957);
    rate = 7;
    EXPECT_FALSE(CPIsDeviseZoneEuro(CPFourCC("EUR "), &rate));
    EXPECT_EQ(rate, 7);
}

TEST(Calculator, StartsTheFirstCalculatorTheDesktopHasOrSaysThereIsNone) {
    RecordingLauncher desktop;
    {
        PlatformScopedDesktop scoped(desktop);
        EXPECT_TRUE(CPLaunchCalculator());
    }
    ASSERT_EQ(desktop.runs.size(), 1u);
    EXPECT_EQ(desktop.runs[0], (std::vector<std::string>{"gnome-calculator"}));

    PlatformRecordingDesktop none;
    none.programsStart = false;
    PlatformScopedDesktop scoped(none);
    EXPECT_FALSE(CPLaunchCalculator());
    EXPECT_GE(none.programs.size(), 2u); // every known calculator was tried
}

} // namespace
