// Piece numbers moved into their own field: from the start of the label and from the
// cheque field when an invoice of the group carries that number; over a whole account,
// each changed operation written once and the user told when it is done.
#include "account/VUVUpdateNoPiece.h"

#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

namespace {

Operation Op(const std::string& libelle, const std::string& cheque = "", double montant = -10, DataID facture = 0) {
    Operation op;
    CPSetFieldText(op.libelle, sizeof op.libelle, Pascal(libelle));
    CPSetFieldText(op.noCheque, sizeof op.noCheque, Pascal(cheque));
    op.montant = montant;
    op.facture = facture;
    return op;
}

TEST(UpdateNoPiece, APieceNumberLeadingTheLabelIsMoved) {
    const struct {
        const char* libelle;
        const char* cheque;
        bool changed;
        const char* piece;
        const char* after;
        const char* chequeAfter;
    } cases[] = {
        {"F2007123 - Rent", "", true, "F2007123", "Rent", ""},
        {"AB12-Loyer", "", false, "", "AB12-Loyer", ""},
        {"Tel-Loyer", "", false, "", "Tel-Loyer", ""},
        // The first hyphen decides, and it must lie within the first twelve characters.
        {"2007-001-rent", "", true, "2007", "001-rent", ""},
        {"FACTURE2007-x", "", true, "FACTURE2007", "x", ""},
        {"FACTURE20071-x", "", false, "", "FACTURE20071-x", ""},
        {"  A001  -  Loyer  ", "", true, "A001", "Loyer", ""},
        // A cheque number repeating the piece number's end goes; any other stays.
        {"F2007123 - Rent", "123", true, "F2007123", "Rent", ""},
        {"F2007123 - Rent", "2007123", true, "F2007123", "Rent", ""},
        {"F2007123 - Rent", "124", true, "F2007123", "Rent", "124"},
        {"A001 - Rent", "0000001", true, "A001", "Rent", "0000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.libelle) + " / " + c.cheque);
        Operation op = Op(c.libelle, c.cheque);
        EXPECT_EQ(VUVUpdateOperationNoPiece(op, nullptr), c.changed);
        EXPECT_EQ(Text(op.noPiece), c.piece);
        EXPECT_EQ(Text(op.libelle), c.after);
        EXPECT_EQ(Text(op.noCheque), c.chequeAfter);
    }
}

struct UpdateNoPieceAccount : ::testing::Test {
    void SetUp() override {
        compte.Open();
        Facture facture;
        CPSetFieldText(facture.header.numero, sizeof facture.header.numero, Pascal("FA0042"));
        group.Add(facture);
    }
    int32_t Add(Operation op) {
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    Operation Read(int32_t id) {
        Operation op;
        compte.GetOperation(id, &op);
        return op;
    }
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope{ui};
    InvoiceGroup group;
    MemoryCompte compte;
};

TEST_F(UpdateNoPieceAccount, InvoiceNumbersInTheChequeFieldAndLeadingPiecesAreMovedOverTheAccount) {
    const int32_t income = Add(Op("Règlement Dupont", "FA0042", 120));
    const int32_t expense = Add(Op("Achat", "FA0042", -50));
    const int32_t invoiced = Add(Op("Avoir", "FA0042", -20, 7));
    const int32_t otherCheque = Add(Op("Dépôt", "0001234", 80));
    const int32_t both = Add(Op("F2007123 - Loyer", "FA0042", 600));
    const int32_t plain = Add(Op("Courses", "1234567", -35));
    CompteRecorder heard(compte);

    VUVUpdateNoPiece(group, compte);

    const struct {
        const char* trace;
        int32_t id;
        const char* piece;
        const char* cheque;
        const char* libelle;
    } expected[] = {
        {"income", income, "FA0042", "", "Règlement Dupont"},
        {"expense without invoice", expense, "", "FA0042", "Achat"},
        {"expense with its invoice", invoiced, "FA0042", "", "Avoir"},
        {"no such invoice", otherCheque, "", "0001234", "Dépôt"},
        {"both moves", both, "FA0042", "", "Loyer"},
        {"nothing to move", plain, "", "1234567", "Courses"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.trace);
        const Operation op = Read(e.id);
        EXPECT_EQ(Text(op.noPiece), e.piece);
        EXPECT_EQ(Text(op.noCheque), e.cheque);
        EXPECT_EQ(Text(op.libelle), e.libelle);
    }
    // Each changed operation written once, the two moves of one together.
    std::vector<int32_t> modified;
    for (const auto& h : heard.heard)
        if (h.broadcastClass == kVUVCompteMessage && h.code == kVUVCompteOperationModified) modified.push_back(h.id);
    EXPECT_EQ(modified, (std::vector<int32_t>{income, invoiced, both}));
    // And the user is told.
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(PlatformMacRomanToUTF8(alerts[0].message.text), "Mise à jour des no de pièce terminée !");
}

} // namespace
