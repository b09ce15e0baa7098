// The register's lines: laid out from the account in the order of two sort keys,
// operations opened into their split lines, and lines found past 32,767.
#include "bench/BenchCompte.h"
#include "platform/Clock.h"
#include "records/Categorie.h"
#include "records/SortComparators.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

void SetText(unsigned char* field, size_t size, const char* text) {
    CPSetFieldText(field, size, Pascal(text));
}

struct Spec {
    CPDate date;
    CPDate datePointe;
    CPResID categorie;
    double montant;
    OpStatus status;
    const char* libelle;
    CPMonth mois;
};

// Five operations that differ on most keys: numbers 1, 3, 5, 7, 9 in this order.
// Categories 0 and 99 are both missing: they sort as equals.
const Spec kOps[] = {
    {D(2010, 6, 1), 0, 1, -50, kOpEngage, "Essence", 6},
    {D(2010, 5, 20), D(2010, 6, 10), 2, 1200, kOpPointe, "Salaire", 5},
    {D(2010, 6, 1), 0, 99, -50, kOpPrevu, "cinema", 6},
    {D(2009, 12, 31), 0, 0, -8.5, kOpPointe, "Agios", 1},
    {0, 0, 2, 30, kOpEngage, "Remboursement", 3},
};

struct CompteListLines : ::testing::Test {
    CompteListLines() {
        PlatformSetTestClock(D(2010, 6, 15) + 12 * 3600);
        compte.Open();
        compte.GetCategories()->AddResource(1, Pascal("Loisirs"), Categorie(), nullptr);
        compte.GetCategories()->AddResource(2, Pascal("Alimentation"), Categorie(), nullptr);
        for (const Spec& spec : kOps) {
            Operation op;
            op.date = spec.date;
            op.datePointe = spec.datePointe;
            op.categorie = spec.categorie;
            op.montant = spec.montant;
            op.status = spec.status;
            op.mois = spec.mois;
            SetText(op.libelle, sizeof op.libelle, spec.libelle);
            int32_t id = 0;
            compte.AddOperation(op, &id, false);
            ids.push_back(id);
        }
        list = std::make_unique<TestCompteList>(compte);
        list->ICompteModule();
    }
    ~CompteListLines() override {
        list.reset();
        PlatformSetTestClock(std::nullopt);
    }
    void Split(size_t op, double montant, double tva = 0) {
        SousOperation line;
        line.montant = montant;
        line.montantTva = tva;
        int32_t id = 0;
        compte.AddSousOperation(ids[op], line, &id);
    }
    // One key as the register orders it: amounts by their signed value, other keys as
    // the record comparison does.
    int32_t CompareKey(const Operation& a, const Operation& b, Classement k) {
        // Copied out of the packed records before use.
        auto amount = [k](const Operation& o) -> std::optional<double> {
            const double montant = o.montant, tva = o.montantTva, quantity = o.quantity;
            switch (k) {
            case kClassementMontant:
            case kClassementMontantOperation: return montant;
            case kClassementMontantTva: return tva;
            case kClassementMontantHT: return montant - tva;
            case kClassementQuantite: return o.isATitre ? quantity : 0.0;
            default: return std::nullopt;
            }
        };
        if (const auto x = amount(a), y = amount(b); x && y) return *x < *y ? -1 : *x > *y ? 1 : 0;
        return OperationSort::sCompare<VUVCompte>(&compte, a, &compte, b, k);
    }
    // The operations of the lines in the order a reference sort of the account gives.
    std::string Reference(Classement k1, bool a1, Classement k2, bool a2) {
        std::vector<Operation> ops;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            ops.push_back(op);
        std::stable_sort(ops.begin(), ops.end(), [&](const Operation& a, const Operation& b) {
            int32_t r = CompareKey(a, b, k1);
            if (r) return (a1 ? r : -r) < 0;
            r = CompareKey(a, b, k2);
            if (r) return (a2 ? r : -r) < 0;
            if (a.date != b.date) return a.date < b.date;
            return a.header.dataID < b.header.dataID;
        });
        std::string text;
        for (const Operation& o : ops)
            text += (text.empty() ? "O" : " O") + std::to_string(o.header.dataID);
        return text;
    }

    MemoryCompte compte;
    std::vector<int32_t> ids;
    std::unique_ptr<TestCompteList> list;
};

// Lines out of the sort order are still found where they are; a number without a
// line is not, however the lines lie.
TEST_F(CompteListLines, LinesOutOfOrderAreFoundAndMissingOnesAreNot) {
    list->GetPrefs()->displayGroups = 0;
    list->Preload();
    ASSERT_EQ(Words(list->GetLines()), "O9 O7 O1 O5 O3");
    list->GetLines().SwapItems(1, 5);
    ASSERT_EQ(Words(list->GetLines()), "O3 O7 O1 O5 O9");
    for (const auto& [number, line] : {std::pair{3u, 1u}, {7u, 2u}, {9u, 5u}}) {
        SCOPED_TRACE(number);
        uint32_t found = 0;
        EXPECT_TRUE(list->FindOperation(OpRefnum(number), &found));
        EXPECT_EQ(found, line);
    }
    EXPECT_FALSE(list->FindOperation(OpRefnum(4)));
    EXPECT_FALSE(list->FindOperation(OpRefnum(11)));
    list->GetLines().DeleteItem(1);
    EXPECT_FALSE(list->FindOperation(OpRefnum(3)));
}

TEST_F(CompteListLines, SortsByTwoKeysThenDateThenNumber) {
    struct Case {
        const char* name;
        Classement k1;
        bool a1;
        Classement k2;
        bool a2;
        const char* lines;
    } cases[] = {
        {"date, equal dates by number", 0, true, 0, true, "O9 O7 O3 O1 O5"},
        {"date newest first, equal dates still by number", 0, false, 0, true, "O1 O5 O3 O7 O9"},
        {"value date", 1, true, 0, true, "O9 O7 O1 O5 O3"},
        {"label without regard to case", 3, true, 0, true, "O7 O5 O1 O9 O3"},
        {"category name, missing first and equal, then date", 4, true, 0, true, "O7 O5 O9 O3 O1"},
        {"month of its year", 6, true, 0, true, "O9 O7 O3 O1 O5"},
        {"amount by its signed value, -50 before -8.5", 7, true, 0, true, "O1 O5 O7 O9 O3"},
        {"amount descending, equal amounts still by date then number", 7, false, 0, true, "O3 O9 O7 O1 O5"},
        {"status reconciled first, then date", 8, true, 0, true, "O7 O3 O9 O1 O5"},
        {"status, then label descending", 8, true, 3, false, "O3 O7 O9 O1 O5"},
        {"category descending, then amount", 4, false, 7, true, "O1 O9 O3 O5 O7"},
    };
    list->GetPrefs()->displayGroups = 0;
    list->Preload();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->SetClassement(c.k1, c.a1, c.k2, c.a2);
        EXPECT_EQ(Words(list->GetLines()), c.lines);
        list->Preload();
        EXPECT_EQ(Words(list->GetLines()), c.lines) << "a load gives the order a sort gives";
    }
}

TEST_F(CompteListLines, EveryPairOfKeysInBothDirectionsGivesTheComparisonsOrder) {
    list->GetPrefs()->displayGroups = 0;
    list->Preload();
    for (Classement k1 = 0; k1 <= 26; ++k1)
        for (Classement k2 = 0; k2 <= 26; ++k2)
            for (bool a1 : {true, false}) {
                SCOPED_TRACE(testing::Message() << "keys " << int(k1) << (a1 ? "+" : "-") << " " << int(k2));
                list->SetClassement(k1, a1, k2, !a1);
                ASSERT_EQ(Words(list->GetLines()), Reference(k1, a1, k2, !a1));
            }
}

TEST_F(CompteListLines, SplitLinesStayUnderTheirOperationAndARemainderShowsWhatTheyLeave) {
    list->GetPrefs()->displayGroups = 0;
    Split(0, -30);
    Split(0, -15); // 5 left uncovered
    Split(2, -20, -1);
    Split(2, -30, 1); // covers -50 and no VAT
    Split(1, 1000);
    Split(1, 200, 0.01); // VAT off by 0.01 only
    list->Preload();
    EXPECT_EQ(Words(list->GetLines()), "O9 O7 O1 O5 O3");
    list->ExtendOperations(true);
    EXPECT_EQ(Words(list->GetLines()), "O9+ O7+ O1+ S1.1 S1.2 R1 O5+ S5.1 S5.2 O3+ S3.1 S3.2 R3");
    // Sorting moves each operation with its lines.
    list->SetClassement(kClassementMontant, false, 0, true);
    EXPECT_EQ(Words(list->GetLines()), "O3+ S3.1 S3.2 R3 O9+ O7+ O1+ S1.1 S1.2 R1 O5+ S5.1 S5.2");
    // From a split line, the operation above it is closed, and opened again.
    uint32_t line = 0;
    ASSERT_TRUE(list->FindOperation(5, &line));
    EXPECT_TRUE(list->ExtendOperation(line + 2, false));
    EXPECT_EQ(Words(list->GetLines()), "O3+ S3.1 S3.2 R3 O9+ O7+ O1+ S1.1 S1.2 R1 O5");
    EXPECT_TRUE(list->ExtendOperation(line, true));
    EXPECT_EQ(Words(list->GetLines()), "O3+ S3.1 S3.2 R3 O9+ O7+ O1+ S1.1 S1.2 R1 O5+ S5.1 S5.2");
    list->ExtendOperations(false);
    EXPECT_EQ(Words(list->GetLines()), "O3 O9 O7 O1 O5");
    EXPECT_FALSE(list->ExtendOperation(0, true)) << "no operation at or above line 0";
}

TEST_F(CompteListLines, LoadTotalsAndTheClassementMessage) {
    list->Preload();
    ExtMontantSet totaux;
    list->GetTotaux(&totaux);
    EXPECT_DOUBLE_EQ(totaux.Pointe(), 1200 - 8.5);
    EXPECT_DOUBLE_EQ(totaux.Engage(), -50 + 30);
    EXPECT_DOUBLE_EQ(totaux.Prevu(), -50);
    EXPECT_EQ(list->GetOperationsNbr(), 5u);
    EXPECT_TRUE(list->IsShowAll());
    list->Hide(3);
    EXPECT_FALSE(list->IsShowAll());
    EXPECT_FALSE(list->FindOperation(OpRefnum(3)));
    list->Show(3, true);
    uint32_t line = 0;
    ASSERT_TRUE(list->FindOperation(OpRefnum(3), &line));
    ListDataItem item;
    ASSERT_TRUE(list->GetListItem(line, &item));
    EXPECT_EQ(Word(item), "O3+");
    EXPECT_FALSE(list->GetListItem(0, &item));
    EXPECT_FALSE(list->GetListItem(list->GetNumLines() + 1, &item));
    EXPECT_EQ(list->GetListItemType(list->GetNumLines() + 1), 0);
}

TEST_F(CompteListLines, TheWalkOfShownOperationsStepsOverSplitsHeadersAndHiddenLines) {
    const auto walk = [&] {
        std::string text;
        Operation op;
        int32_t number = 0;
        uint32_t line = 99; // the first walk starts at the top whatever it is given
        for (bool more = list->GetFirstOperation(&op, &number, &line); more;
             more = list->GetNextOperation(&op, &number, &line)) {
            ListDataItem item;
            EXPECT_TRUE(list->GetListItem(line, &item));
            const uint32_t shown = item.data.op.op, read = op.header.dataID;
            EXPECT_EQ(item.type, kVUVListOperationItem) << "line " << line;
            EXPECT_EQ(read, shown) << "line " << line;
            // The account's record number, which reads the same operation back.
            Operation again;
            compte.GetOperation(number, &again);
            const uint32_t back = again.header.dataID;
            EXPECT_EQ(back, shown);
            text += (text.empty() ? "O" : " O") + std::to_string(shown);
        }
        EXPECT_EQ(line, list->GetNumLines()) << "an ended walk stays at the end";
        return text;
    };
    Split(0, -30);
    Split(0, -15);
    list->GetPrefs()->displayGroups = 0;
    list->Preload();
    list->ExtendOperations(true);
    ASSERT_EQ(Words(list->GetLines()), "O9+ O7+ O1+ S1.1 S1.2 R1 O5+ O3+");
    EXPECT_EQ(walk(), "O9 O7 O1 O5 O3");
    // A hidden operation is not shown, so not walked.
    list->Hide(5);
    EXPECT_EQ(walk(), "O9 O7 O1 O3");
    // Group headers are stepped over; a collapsed group's operations are not shown.
    list->SetClassement(kClassementDate, true, 0, true);
    list->ShowGroups(true);
    uint32_t header = 0;
    ASSERT_TRUE(list->FindGroup(OpRefnum(9), &header)) << Words(list->GetLines());
    list->CollapseGroup(header, false);
    const std::string collapsed = walk();
    EXPECT_EQ(collapsed.find("O9"), std::string::npos) << collapsed;
    EXPECT_NE(collapsed.find("O1"), std::string::npos) << collapsed;
    // An empty register: nothing at all.
    list->Reset();
    Operation op;
    int32_t number = 0;
    uint32_t line = 0;
    EXPECT_FALSE(list->GetFirstOperation(&op, &number, &line));
}

// A register of 40,000 lines and more: every line is read and found where it is.
TEST(CompteListLongRegister, LinesPast32767AreFoundAndReadWhereTheyAre) {
    PlatformSetTestClock(D(2010, 6, 15));
    BenchCompte compte;
    compte.Open();
    constexpr int kOps = 20000;
    for (int n = 0; n < kOps; ++n) {
        Operation op;
        op.date = D(2010, 1, 1) + uint32_t(n) * 600;
        op.montant = -1.0 - n % 7;
        SousOperation half;
        half.montant = op.montant / 2;
        compte.Append(op, {half});
    }
    {
        TestCompteList list(compte);
        list.Preload();
        list.ExtendOperations(true);
        // Operations, their split lines and remainders, and the headers of the months.
        ASSERT_GT(list.GetNumLines(), 3u * kOps);
        for (OpRefnum number : {OpRefnum(1), OpRefnum(kOps / 2), OpRefnum(kOps)}) {
            SCOPED_TRACE(number);
            uint32_t line = 0;
            ASSERT_TRUE(list.FindOperation(number, &line));
            ListDataItem item;
            ASSERT_TRUE(list.GetListItem(line, &item));
            EXPECT_EQ(Word(item), "O" + std::to_string(number) + "+");
            // From its remainder line, upwards, the operation is found again.
            uint32_t found = 0;
            ASSERT_TRUE(list.FindOperation(line + 2, &item, &found));
            EXPECT_EQ(found, line);
        }
        uint32_t last = 0;
        ASSERT_TRUE(list.FindOperation(OpRefnum(kOps), &last));
        EXPECT_EQ(last, list.GetNumLines() - 2);
        EXPECT_GT(last, 32767u);
        EXPECT_TRUE(list.ExtendOperation(list.GetNumLines(), false));
        EXPECT_EQ(list.GetNumLines(), last);
    }
    PlatformSetTestClock(std::nullopt);
}

} // namespace
