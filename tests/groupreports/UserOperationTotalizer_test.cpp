// The group's allocation totalizer: every counted open account in the group's currency,
// under the group's allocations matched by name; it follows operations, split lines,
// ticks of the accounts list, accounts opening and closing and currency changes, and
// always equals what a fresh totalizer loads.
#include "groupreports/VUVUserOperationTotalizer.h"
#include "records/Categorie.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"

#include <random>

using namespace user_totals_test;

namespace {

// The cross report's kind of module: it ticks the same flag of the list as the balances.
constexpr ModuleGlobal kCrossReport = 24;

std::map<CellKey, ExtMontantSet> CellsOf(const VUVOperationResTimeTotalizer& t) {
    std::map<CellKey, ExtMontantSet> cells;
    for (uint32_t i = 1; i <= t.GetItems().GetNumItems(); ++i) {
        VUVResTimeTotalItem item;
        t.GetItems().GetArrayItem(i, item);
        cells[{item.resource, item.year, item.month}] = item.montant;
    }
    return cells;
}

struct Messages : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVTotauxMessage && code != kVUVTotalizerCellChanged) codes.push_back(code);
    }
};

struct AllocationTotals : GroupFixture {
    short projetA = 51, projetB = 52;

    AllocationTotals() {
        GroupRecord(group->GetAffectations(), projetA, "Projet A", Affectation{});
        GroupRecord(group->GetAffectations(), projetB, "Projet B", Affectation{});
        // The accounts' own ids differ from the group's and from each other's; "Local"
        // is the euro account's alone.
        euros->GetAffectations()->AddResource(1, Pascal("Projet A").b, Affectation{}, nullptr);
        euros->GetAffectations()->AddResource(2, Pascal("Projet B").b, Affectation{}, nullptr);
        euros->GetAffectations()->AddResource(3, Pascal("Local").b, Affectation{}, nullptr);
        dollars->GetAffectations()->AddResource(1, Pascal("Projet B").b, Affectation{}, nullptr);
        dollars->GetAffectations()->AddResource(2, Pascal("Projet A").b, Affectation{}, nullptr);
    }
    Operation Op(double montant, short affectation, int16_t mois = 3) {
        Operation op = MakeOp(montant, kOpEngage, Day(10, 3), 0, mois);
        op.affectation = affectation;
        return op;
    }
    static ExtMontantSet Cell(VUVUserAffectationsTotaux& t, short id, uint16_t month, uint16_t year = 2026) {
        ExtMontantSet out;
        t.GetTotaux(id, month, year, &out);
        return out;
    }
    void Tick(MemoryCompte& compte, ModuleGlobal module, bool on) { group->CheckModule(Position(compte), module, on); }
};

TEST_F(AllocationTotals, AccountsCountUnderTheGroupsAllocationOfTheSameNameInTheGroupsCurrency) {
    Operation op = Op(-100, 1);
    op.montantTva = -20;
    Add(*euros, op);
    const int32_t split = Add(*dollars, Op(-100, 2));
    SousOperation line = MakeLine(-30, 0, 0, 3);
    line.affectation = 1;
    AddLine(*dollars, split, line);
    Add(*euros, Op(-7, 9)); // an allocation the account does not have: row 0
    VUVUserAffectationsTotaux totals(*group);

    const double usd70 = group->DeviseToMontant(usd, -70), usd30 = group->DeviseToMontant(usd, -30);
    EXPECT_NEAR(usd70, -56, 1e-9);
    EXPECT_DOUBLE_EQ(Cell(totals, projetA, 3).depense.engage, -100 + usd70);
    EXPECT_DOUBLE_EQ(Cell(totals, projetB, 3).depense.engage, usd30);
    EXPECT_DOUBLE_EQ(Cell(totals, 0, 3).depense.engage, -7);
    // Without VAT: the euro operation's VAT leaves, reloaded once.
    Messages messages;
    totals.AddListener(&messages, true);
    totals.SetTotalTTC(false);
    EXPECT_DOUBLE_EQ(Cell(totals, projetA, 3).depense.engage, -80 + usd70);
    EXPECT_EQ(messages.codes, (std::vector<uint32_t>{kVUVTotauxReset, kVUVTotauxPreloaded}));
}

TEST_F(AllocationTotals, TicksForAnyKindOfTheSameFlagAndAccountsClosingComeAndGoAtOnce) {
    Add(*dollars, Op(-100, 1));
    VUVUserAffectationsTotaux totals(*group);
    Messages messages;
    totals.AddListener(&messages, true);
    const double usd100 = group->DeviseToMontant(usd, -100);
    EXPECT_DOUBLE_EQ(Cell(totals, projetB, 3).depense.engage, usd100);

    // Another kind of the same flag of the list (the cross report's) takes it out too.
    Tick(*dollars, kCrossReport, false);
    EXPECT_TRUE(Cell(totals, projetB, 3).IsNull());
    Add(*dollars, Op(-50, 1)); // not followed while unticked
    Tick(*dollars, kModuleBilan, true);
    EXPECT_DOUBLE_EQ(Cell(totals, projetB, 3).depense.engage, usd100 + group->DeviseToMontant(usd, -50));
    // A kind of another flag changes nothing.
    Tick(*dollars, kModuleBudget, false);
    EXPECT_DOUBLE_EQ(Cell(totals, projetB, 3).depense.engage, usd100 + group->DeviseToMontant(usd, -50));
    EXPECT_EQ(messages.codes, (std::vector<uint32_t>{kVUVTotalizerCompteChanged, kVUVTotalizerCompteChanged}));

    // Closing and opening again: one 'TOTO' 20 each.
    messages.codes.clear();
    container.CompteBeingClosed(*dollars);
    EXPECT_TRUE(CellsOf(totals).empty() || Cell(totals, projetB, 3).IsNull());
    container.CompteOpened(*dollars);
    EXPECT_DOUBLE_EQ(Cell(totals, projetB, 3).depense.engage, usd100 + group->DeviseToMontant(usd, -50));
    EXPECT_EQ(messages.codes, (std::vector<uint32_t>{kVUVTotalizerCompteChanged, kVUVTotalizerCompteChanged}));
}

TEST_F(AllocationTotals, AGroupWithoutOpenAccountsLoadsEmptyAndSaysSo) {
    container.CompteBeingClosed(*euros);
    container.CompteBeingClosed(*dollars);
    VUVUserAffectationsTotaux totals(*group);
    Messages messages;
    totals.AddListener(&messages, true);
    totals.Reload();
    EXPECT_TRUE(CellsOf(totals).empty());
    EXPECT_EQ(messages.codes, (std::vector<uint32_t>{kVUVTotauxReset, kVUVTotauxPreloaded}));
}

// ---- random changes against a fresh load

struct RandomAllocationTotals : AllocationTotals {
    std::mt19937 rng{741215};
    struct Book {
        MemoryCompte* compte;
        std::vector<int32_t> ops;
        std::vector<std::pair<int32_t, int32_t>> lines;
    };
    std::vector<Book> books;
    bool dollarsOpen = true;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double Amount() {
        if (Pick(20) == 0) return 0;
        return std::uniform_int_distribution<int>(-50000, 50000)(rng) / 100.0;
    }
    void Randomise(Operation& op) {
        op.montant = Amount();
        op.montantTva = Pick(3) == 0 ? std::round(op.montant * 20) / 100 : 0;
        op.status = OpStatus(Pick(3));
        op.date = Day(1 + Pick(28), 1 + Pick(12), 2025 + Pick(2));
        op.mois = int16_t(1 + Pick(12));
        op.affectation = short(Pick(4));
    }
    void Randomise(SousOperation& line) {
        line.montant = Amount();
        line.montantTva = Pick(2) == 0 ? std::round(line.montant * 20) / 100 : 0;
        line.mois = int16_t(1 + Pick(12));
        line.affectation = short(Pick(4));
    }
    void Step() {
        const int what = Pick(100);
        Book& book = books[size_t(Pick(dollarsOpen ? 2 : 1))];
        MemoryCompte& compte = *book.compte;
        if (what < 25 || book.ops.empty()) {
            Operation op;
            Randomise(op);
            book.ops.push_back(Add(compte, op));
        } else if (what < 42) {
            const int32_t id = book.ops[size_t(Pick(int(book.ops.size())))];
            Operation op;
            compte.GetOperation(id, &op);
            Randomise(op);
            compte.ModifyOperation(id, op);
        } else if (what < 50) {
            const size_t n = size_t(Pick(int(book.ops.size())));
            const int32_t id = book.ops[n];
            compte.DeleteOperation(id);
            book.ops.erase(book.ops.begin() + long(n));
            std::erase_if(book.lines, [id](const auto& l) { return l.first == id; });
        } else if (what < 66 || book.lines.empty()) {
            const int32_t id = book.ops[size_t(Pick(int(book.ops.size())))];
            SousOperation line;
            Randomise(line);
            book.lines.emplace_back(id, AddLine(compte, id, line));
        } else if (what < 76) {
            const auto [id, sid] = book.lines[size_t(Pick(int(book.lines.size())))];
            SousOperation line;
            compte.GetSousOperation(sid, &line);
            Randomise(line);
            compte.ModifySousOperation(id, line, sid);
        } else if (what < 82) {
            const size_t n = size_t(Pick(int(book.lines.size())));
            compte.DeleteSousOperation(book.lines[n].first, book.lines[n].second);
            book.lines.erase(book.lines.begin() + long(n));
        } else if (what < 90) {
            // Ticks by the kinds that share the balances' flag, and one that does not.
            const ModuleGlobal kinds[] = {kModuleBilan, kModuleAffectations, kCrossReport, kModuleBudget};
            const ModuleGlobal kind = kinds[Pick(4)];
            const short position = Position(compte);
            group->CheckModule(position, kind, !group->ModuleIsChecked(position, kind));
        } else if (what < 95) {
            // The dollar account closes or opens again.
            if (dollarsOpen) container.CompteBeingClosed(*dollars);
            else container.CompteOpened(*dollars);
            dollarsOpen = !dollarsOpen;
        } else if (what < 98) {
            // The dollar's rate moves.
            const short id = group->DeviseCodeToId(usd);
            Devise dollar;
            group->GetDevises()->GetResource(id, &dollar);
            dollar.taux = 0.5 + Pick(10) / 10.0;
            group->GetDevises()->SetResource(id, dollar);
        } else {
            // The euro account says its currency changed (to the same one).
            euros->SetCompteDevise(0);
        }
    }
};

TEST_F(RandomAllocationTotals, EveryChangeKeepsEveryCellEqualToAFreshLoad) {
    books.push_back(Book{euros.get(), {}, {}});
    books.push_back(Book{dollars.get(), {}, {}});
    VUVUserAffectationsTotaux totals(*group);
    for (int step = 1; step <= 2500; ++step) {
        Step();
        // A drift stays once made: a fresh load every few changes finds it.
        if (step % 20 != 0) continue;
        VUVUserAffectationsTotaux fresh(*group);
        ExpectSameCells(CellsOf(totals), CellsOf(fresh), "affectation");
        if (HasFailure()) FAIL() << "after step " << step;
    }
    EXPECT_GT(books[1].lines.size(), 5u);
    EXPECT_FALSE(CellsOf(totals).empty());
}

} // namespace
