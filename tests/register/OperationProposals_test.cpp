// What the operation dialog proposes, against figures worked out by hand: the next
// cheque number of a book, value dates by payment mode, the month by date, and the
// amount of a securities operation.
#include "core/CPString.h"
#include "records/Mode.h"
#include "records/Titre.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVOperationProposals.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OperationProposals : ::testing::Test {
    enum : short { kBook = 1, kCheque = 1, kVirement = 2, kCarte = 3, kBigBook = 2, kTitre = 1 };

    OperationProposals() {
        compte.Open();
        Chequier book;
        book.first = 1000000;
        book.number = 50;
        compte.GetChequiers()->AddResource(kBook, Pascal("Carnet 1"), &book, sizeof book, nullptr);
        Mode cheque;
        cheque.chequierID = kBook;
        cheque.debitModeType.Enabled = 1;
        cheque.debitModeType.ModeType = 1;  // a fixed delay
        cheque.debitModeType.Types.Delta.DeltaDay = 2;
        compte.GetModes()->AddResource(kCheque, Pascal("Ch\x8Fque"), &cheque, sizeof cheque, nullptr);
        Mode virement;
        compte.GetModes()->AddResource(kVirement, Pascal("Virement"), &virement, sizeof virement, nullptr);
        Mode carte;
        carte.debitModeType.Enabled = 1;
        carte.debitModeType.ModeType = 2;  // deferred: debited on the 5th, closing on the 25th
        carte.debitModeType.Types.Differed = {5, 25};
        compte.GetModes()->AddResource(kCarte, Pascal("Carte"), &carte, sizeof carte, nullptr);
    }
    int32_t AddWithCheque(const std::string& number) {
        Operation op;
        op.montant = -10;
        CPSetFieldText(op.noCheque, sizeof op.noCheque, Pascal(number));
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    std::string Propose(OpStatus status, MontantType side, short mode, short* book, int32_t skip = 0) {
        unsigned char number[256] = {0};
        if (!VUVProposeNoCheque(compte, status, side, mode, book, number, skip, 0)) return "-";
        return Text(number);
    }
    Chequier Book(short id) {
        Chequier book;
        compte.GetChequiers()->ReadResource(id, &book);
        return book;
    }

    MemoryCompte compte;
};

TEST_F(OperationProposals, NextChequeNumberPerBook) {
    const int32_t first = AddWithCheque("1000000");
    AddWithCheque("1000001");
    struct Case {
        const char* name;
        OpStatus status;
        MontantType side;
        short mode, book;
        int32_t skip;
        const char* number;
        short bookAfter;
    } cases[] = {
        // The mode's book gives its next number as it stands.
        {"from the mode", kOpEngage, kMontantDebit, kCheque, 0, 0, "1000000", kBook},
        {"reconciled too", kOpPointe, kMontantDebit, kCheque, 0, 0, "1000000", kBook},
        {"planned", kOpPrevu, kMontantDebit, kCheque, 0, 0, "-", 0},
        {"credit", kOpEngage, kMontantCredit, kCheque, 0, 0, "-", 0},
        {"mode without a book", kOpEngage, kMontantDebit, kVirement, 0, 0, "-", 0},
        {"no mode", kOpEngage, kMontantDebit, 0, 0, 0, "-", 0},
        // The operation edited does not take its own number away.
        {"book in use, its own number", kOpEngage, kMontantDebit, kCheque, kBook, first, "1000000", kBook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        short book = c.book;
        EXPECT_EQ(Propose(c.status, c.side, c.mode, &book, c.skip), c.number);
        EXPECT_EQ(book, c.bookAfter);
    }
    // The book in use passes over the numbers other operations carry, marking them used.
    short book = kBook;
    EXPECT_EQ(Propose(kOpEngage, kMontantDebit, kCheque, &book), "1000002");
    EXPECT_EQ(Book(kBook).next, 3);
}

TEST_F(OperationProposals, TheWalkOverUsedNumbersStopsAfter501) {
    Chequier big;
    big.first = 2000000;
    big.number = 700;
    compte.GetChequiers()->AddResource(kBigBook, Pascal("Carnet 2"), &big, sizeof big, nullptr);
    {
        MemoryCompte::Bulk bulk(compte);
        for (int n = 0; n < 520; ++n) AddWithCheque(std::to_string(2000000 + n));
    }
    short book = kBigBook;
    EXPECT_EQ(Propose(kOpEngage, kMontantDebit, kCheque, &book), "2000501");
    EXPECT_EQ(Book(kBigBook).next, 502);
}

TEST_F(OperationProposals, ValueDatesByMode) {
    const struct {
        const char* name;
        CPDate date;
        short mode;
        MontantType side;
        CPDate value;
    } cases[] = {
        {"two days later", D(2010, 3, 30), kCheque, kMontantDebit, D(2010, 4, 1)},
        {"no rule on that side", D(2010, 3, 30), kCheque, kMontantCredit, D(2010, 3, 30)},
        {"before the closing day", D(2010, 3, 10), kCarte, kMontantDebit, D(2010, 4, 5)},
        {"after the closing day", D(2010, 3, 26), kCarte, kMontantDebit, D(2010, 5, 5)},
        {"across the year", D(2010, 12, 26), kCarte, kMontantDebit, D(2011, 2, 5)},
        {"mode without a rule", D(2010, 3, 10), kVirement, kMontantDebit, D(2010, 3, 10)},
        {"no mode", D(2010, 3, 10), 0, kMontantDebit, D(2010, 3, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VUVProposeDatePointe(compte, c.date, c.mode, c.side), c.value);
    }
}

TEST_F(OperationProposals, MonthByDate) {
    const struct {
        int16_t code;
        CPDate date;
        bool proposed;
        CPMonth month;
    } cases[] = {
        {kMonthCurrent, D(2010, 5, 31), true, 5},
        {kMonthNext, D(2010, 12, 20), true, 1},
        {kMonthNext, D(2010, 6, 1), true, 7},
        {kMonthPrevious, D(2010, 1, 15), true, 12},
        {kMonthPrevious, D(2010, 8, 1), true, 7},
        {4, D(2010, 8, 1), false, 9},  // a fixed month: the month stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        VUVCompteDefaultValues defaults;
        compte.GetDefaultValues(&defaults);
        defaults.mois = c.code;
        compte.SetDefaultValues(defaults);
        CPMonth month = 9;
        EXPECT_EQ(VUVProposeMonth(compte, c.date, &month), c.proposed);
        EXPECT_EQ(month, c.month);
    }
}

TEST_F(OperationProposals, SecuritiesAmountFromQuantityAndPrice) {
    Titre titre;
    titre.coursAchat = 12.5;
    titre.coursVente = 12.4;
    compte.GetTitres()->AddResource(kTitre, Pascal("Action"), &titre, sizeof titre, nullptr);
    const struct {
        double quantity;
        bool credit;
        double amount;
        const char* text;
    } cases[] = {
        {3, true, 37.5, "37,5"},
        {3, false, 37.2, "37,2"},
        {10, true, 125, "125"},
        {0.5, false, 6.2, "6,2"},
        {1000, true, 12500, "12\xCA" "500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double amount = 0;
        ASSERT_TRUE(VUVProposeTitreMontant(compte, kTitre, c.quantity, c.credit, &amount));
        EXPECT_DOUBLE_EQ(amount, c.amount);
        EXPECT_EQ(VUVShortAmountText(amount, 2, true), c.text);
    }
    double amount = -1;
    EXPECT_FALSE(VUVProposeTitreMontant(compte, 9, 3, true, &amount));
    EXPECT_EQ(amount, -1);
}

}  // namespace
