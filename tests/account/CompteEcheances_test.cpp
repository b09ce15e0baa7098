#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y = 2026) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

template <class T> T Val(T v) {
    return v;
}

struct EcheancesTest : ::testing::Test {
    EcheancesTest() { compte.Open(); }

    int32_t Add(double montant, OpStatus status, uint32_t date, const char* label = "Op") {
        Operation op;
        op.libelle[0] = uint8_t(std::strlen(label));
        std::memcpy(op.libelle + 1, label, op.libelle[0]);
        op.montant = montant;
        op.status = status;
        op.date = date;
        if (status == kOpPointe) op.datePointe = date;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    VUVCompteEcheancierPrefs SoldePrefs(bool positif, double seuilPositif, bool negatif, double seuilNegatif) {
        VUVCompteEcheancierPrefs prefs;
        prefs.hasSeuilOpPositif = prefs.hasSeuilOpNegatif = 0;
        prefs.hasSeuilSoldePositif = positif;
        prefs.seuilSoldePositif = seuilPositif;
        prefs.hasSeuilSoldeNegatif = negatif;
        prefs.seuilSoldeNegatif = seuilNegatif;
        return prefs;
    }
    // (date, amount, status, extra) of each item, in array order.
    std::vector<std::tuple<uint32_t, double, int, int>> Crossings() {
        CPArray_T<VUVUserEcheancierItem> items;
        compte.GetEcheancierEvents(items);
        std::vector<std::tuple<uint32_t, double, int, int>> out;
        for (uint32_t i = 1; i <= items.GetNumItems(); ++i) {
            VUVUserEcheancierItem item;
            items.GetArrayItem(i, item);
            EXPECT_EQ(Val(item.type), 2);
            EXPECT_EQ(Val(item.dataID), 0u);
            Str255 name;
            compte.GetName(name);
            EXPECT_EQ(Text(item.libelle), Text(name).substr(0, 31));
            out.emplace_back(Val(item.date), Val(item.montant), int(Val(item.status)), int(Val(item.extra)));
        }
        return out;
    }

    FakeContainer container;
    MemoryCompte compte;
};

// Start at the reconciled 500, committed balances 900, 1100, 1200, 800, 1300: the
// upward crossings of 1000 are 1100 and 1300; the planned operations after them add
// their own crossings once, those already found through the committed balances are
// not repeated.
TEST_F(EcheancesTest, BalanceCrossingsOfTheCommittedThenOfTheFinalCumulation) {
    Add(500, kOpPointe, Day(1, 3));
    Add(400, kOpEngage, Day(2, 3));
    Add(200, kOpEngage, Day(3, 3));
    Add(100, kOpEngage, Day(4, 3));
    Add(-400, kOpEngage, Day(5, 3));
    Add(500, kOpEngage, Day(6, 3));
    Add(-600, kOpPrevu, Day(7, 3));
    Add(400, kOpPrevu, Day(8, 3));
    compte.SetPrefs(SoldePrefs(true, 1000, false, 0));
    using C = std::tuple<uint32_t, double, int, int>;
    EXPECT_EQ(Crossings(), (std::vector<C>{
                               {Day(3, 3), 1100, kOpEngage, 1},
                               {Day(6, 3), 1300, kOpEngage, 1},
                               {Day(8, 3), 1100, kOpPrevu, 1},
                           }));

    // The negative threshold is compared as stored; a fall to 700 crosses 750.
    compte.SetPrefs(SoldePrefs(true, 1000, true, 750));
    EXPECT_EQ(Crossings(), (std::vector<C>{
                               {Day(3, 3), 1100, kOpEngage, 1},
                               {Day(6, 3), 1300, kOpEngage, 1},
                               {Day(7, 3), 700, kOpPrevu, -1},
                               {Day(8, 3), 1100, kOpPrevu, 1},
                           }));

    // A later change is booked by the engine and read at the next listing.
    Add(-1000, kOpEngage, Day(9, 3));
    compte.SetPrefs(SoldePrefs(false, 0, true, 500));
    EXPECT_EQ(Crossings(), (std::vector<C>{{Day(9, 3), 300, kOpEngage, -1}}));
}

// Before any reconciliation the comparison starts from 0: a first balance above the
// threshold is a crossing.
TEST_F(EcheancesTest, WithoutReconciliationTheScanStartsFromZero) {
    Add(2000, kOpEngage, Day(2, 3));
    compte.SetPrefs(SoldePrefs(true, 1500, false, 0));
    using C = std::tuple<uint32_t, double, int, int>;
    EXPECT_EQ(Crossings(), (std::vector<C>{{Day(2, 3), 2000, kOpEngage, 1}}));
}

// The account as the group saves it when it closes: operations beyond their
// thresholds, balance crossings from the last reconciliation, and the card
// outstanding amount, all from one walk of the operations, each mode read once.
struct ReadCountingModes : VUVCompteModesSet {
    using VUVCompteModesSet::VUVCompteModesSet;
    using VUVCompteModesSet::ReadResource;
    bool ReadResource(short id, Mode* record) override {
        ++reads;
        return VUVCompteModesSet::ReadResource(id, record);
    }
    int reads = 0;
};

struct WalkCountingCompte : MemoryCompte {
    bool GetFirstOperation(Operation& op, int32_t& id) override {
        ++walks;
        return MemoryCompte::GetFirstOperation(op, id);
    }
    // From the opening on, the modes are read through a counting set.
    void Open() {
        MemoryCompte::Open();
        modes.emplace(*this, *GetResourceStorage());
    }
    VUVCompteModesSet* GetModes() override { return modes ? &*modes : MemoryCompte::GetModes(); }
    int walks = 0;
    std::optional<ReadCountingModes> modes;
};

TEST(EcheancesClosing, EventsAndOutstandingAmountInOneWalk) {
    FakeContainer container;
    WalkCountingCompte compte;
    compte.Open();
    Mode card;
    card.type = 2;
    card.debitModeType.Enabled = 1;
    card.debitModeType.ModeType = 2;
    card.debitModeType.Types.Differed.MonthDay = 5;
    card.debitModeType.Types.Differed.StopDay = 25;
    const short cardId = compte.GetModes()->GetUniqueID();
    compte.GetModes()->AddResource(cardId, Pascal("Carte").b, card, nullptr);
    const struct {
        double montant;
        OpStatus status;
        uint32_t date, datePointe;
        short mode;
    } ops[] = {
        {500, kOpPointe, Day(1, 3), Day(1, 3), 0},      // reconciled: the crossings start at 500
        {300, kOpPointe, Day(2, 3), Day(4, 3), 0},      // the last reconciliation, at 800
        {-40, kOpEngage, Day(5, 3), 0, cardId},         // card outstanding
        {400, kOpEngage, Day(6, 3), 0, 0},              // above 250: an event; balance 1160
        {-300, kOpEngage, Day(7, 3), 0, cardId},        // below -250 and on the card; 860
        {-10, kOpPrevu, Day(8, 3), 0, 0},               // within the thresholds
        {200, kOpPrevu, Day(9, 3), 0, 0},               // planned, final balance crossing 1000
    };
    for (const auto& o : ops) {
        Operation op;
        op.libelle[0] = 2;
        op.libelle[1] = 'O';
        op.libelle[2] = 'p';
        op.montant = o.montant;
        op.status = o.status;
        op.date = o.date;
        op.datePointe = o.datePointe;
        op.mode = o.mode;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
    VUVCompteEcheancierPrefs prefs;
    prefs.hasSeuilOpPositif = prefs.hasSeuilOpNegatif = 1;
    prefs.seuilOpPositif = prefs.seuilOpNegatif = 250;
    prefs.hasSeuilSoldePositif = 1;
    prefs.seuilSoldePositif = 1000;
    prefs.hasSeuilSoldeNegatif = 0;
    compte.SetPrefs(prefs);

    compte.walks = 0;
    compte.modes->reads = 0;
    CPArray_T<VUVUserEcheancierItem> items;
    const Montant encours = compte.GetEcheancierEventsAndEncours(items);
    EXPECT_EQ(compte.walks, 1);
    EXPECT_EQ(compte.modes->reads, 1); // two operations on the card
    EXPECT_DOUBLE_EQ(encours, 340);
    // (type, number, date, amount, status, extra, label) of each item, in array order.
    using I = std::tuple<int, uint32_t, uint32_t, double, int, int, std::string>;
    auto rows = [](const CPArray_T<VUVUserEcheancierItem>& list) {
        std::vector<I> out;
        for (uint32_t i = 1; i <= list.GetNumItems(); ++i) {
            VUVUserEcheancierItem item;
            list.GetArrayItem(i, item);
            out.emplace_back(int(Val(item.type)), Val(item.dataID), Val(item.date), Val(item.montant),
                             int(Val(item.status)), int(Val(item.extra)), Text(item.libelle));
        }
        return out;
    };
    const std::string name = "Compte courant";
    EXPECT_EQ(rows(items), (std::vector<I>{
                               {1, 7u, Day(6, 3), 400, kOpEngage, 0, "Op"},
                               {1, 9u, Day(7, 3), -300, kOpEngage, 0, "Op"},
                               {2, 0u, Day(6, 3), 1160, kOpEngage, 1, name},
                               {2, 0u, Day(9, 3), 1050, kOpPrevu, 1, name},
                           }));

    // The account's own listing and its outstanding amount agree with the closing's.
    CPArray_T<VUVUserEcheancierItem> listed;
    compte.GetEcheancierEvents(listed);
    EXPECT_EQ(rows(listed), rows(items));
    EXPECT_DOUBLE_EQ(compte.GetEncours(), encours);
}

TEST(EcheancesSearch, SeuilItemsMatchOnTheDayAndTheExactLabel) {
    VUVUserEcheancierItem a;
    a.type = 2;
    a.date = Day(3, 3) + 3600;
    a.status = 1;
    CPStrCopy(reinterpret_cast<const unsigned char*>("\004Caf\216"), a.libelle, 31);
    VUVUserEcheancierItem b = a;
    b.date = Day(3, 3) + 7200;
    b.status = 0;
    EXPECT_TRUE(VUVCompte::sSearchEcheancierSeuilItem(&a, b, 1, nullptr));
    EXPECT_FALSE(VUVCompte::sSearchEcheancierItem(&a, b, 1, nullptr));
    b.status = 1;
    EXPECT_TRUE(VUVCompte::sSearchEcheancierItem(&a, b, 1, nullptr));
    CPStrCopy(reinterpret_cast<const unsigned char*>("\004caf\216"), b.libelle, 31);
    EXPECT_FALSE(VUVCompte::sSearchEcheancierSeuilItem(&a, b, 1, nullptr));
    b = a;
    b.date = Day(4, 3);
    EXPECT_FALSE(VUVCompte::sSearchEcheancierSeuilItem(&a, b, 1, nullptr));
}

} // namespace
