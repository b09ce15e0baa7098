// Open detail windows follow every change of their accounts: after each random step
// (operations and split lines added, changed and removed, statuses, carried-forward
// amounts and the dollar's rate changed, accounts ticked, closed and opened again)
// each window lists the lines and totals a window loaded afresh lists.
#include "tests/mainwindow/DetailFilterTestSupport.h"

#include "core/CPHandle.h"
#include "mainwindow/VUVSubDetailFilter.h"
#include "records/UserCompte.h"

#include <functional>
#include <map>
#include <random>
#include <tuple>

namespace {

using namespace detail_filters_test;

struct Window {
    std::string name;
    std::function<VUVDetailFilter*()> make;
    bool group;
    VUVDetail* detail = nullptr;
};

struct DetailProperty : DetailFilterFixture {
    std::mt19937 random{20261214};
    std::vector<std::pair<MemoryCompte*, int32_t>> operations;
    bool dollarsOpen = true;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    double Amount() {
        // Zero and the amounts too small to list come up often: every path tests them alike.
        switch (Pick(6)) {
        case 0: return 0;
        case 1: return Pick(2) ? 0.00005 : -0.00005;
        default: return (Pick(800) - 400) * 1.25;
        }
    }
    MemoryCompte& Account() { return Pick(2) ? *euros : *dollars; }

    Operation RandomOp() {
        Operation op = MakeOp(Amount(), OpStatus(Pick(3)), Day(1 + Pick(28), 1 + Pick(12)), short(Pick(4)),
                              int16_t(1 + Pick(12)));
        if (Pick(2)) op.montantTva = op.montant * 0.2;
        return op;
    }
    SousOperation RandomLine() {
        SousOperation line = MakeLine(Amount(), 0, short(Pick(4)), int16_t(1 + Pick(12)));
        if (Pick(2)) line.montantTva = line.montant * 0.2;
        return line;
    }
    // An operation of an account, with its record; false when the account has none.
    bool SomeOperation(MemoryCompte*& compte, int32_t& id, Operation& op) {
        if (operations.empty()) return false;
        const auto& picked = operations[size_t(Pick(int(operations.size())))];
        compte = picked.first;
        id = picked.second;
        compte->GetOperation(id, &op);
        return true;
    }
    std::vector<int32_t> Lines(MemoryCompte& compte, const Operation& op) {
        std::vector<int32_t> ids;
        SousOperation line;
        int32_t lineId = 0;
        for (bool more = compte.GetFirstSousOperation(op, &line, &lineId); more;
             more = compte.GetNextSousOperation(op, &line, &lineId))
            ids.push_back(lineId);
        return ids;
    }

    // One random change; its name for the trace.
    std::string Step() {
        MemoryCompte* compte = nullptr;
        int32_t id = 0;
        Operation op;
        switch (Pick(11)) {
        case 0:
        case 1: {
            MemoryCompte& to = Account();
            operations.push_back({&to, Add(to, RandomOp())});
            return "add an operation";
        }
        case 2: {
            if (!SomeOperation(compte, id, op)) return "nothing";
            Operation changed = RandomOp();
            changed.header = op.header;
            changed.sousOpsNbr = op.sousOpsNbr;
            changed.montantSousOp = op.montantSousOp;
            changed.montantTvaSousOp = op.montantTvaSousOp;
            compte->ModifyOperation(id, changed);
            return "change an operation";
        }
        case 3: {
            if (!SomeOperation(compte, id, op)) return "nothing";
            op.status = OpStatus((op.status + 1 + Pick(2)) % 3);
            compte->ModifyOperation(id, op);
            return "change a status";
        }
        case 4: {
            if (!SomeOperation(compte, id, op)) return "nothing";
            compte->DeleteOperation(id);
            operations.erase(std::find(operations.begin(), operations.end(), std::make_pair(compte, id)));
            return "delete an operation";
        }
        case 5:
        case 6: {
            if (!SomeOperation(compte, id, op)) return "nothing";
            AddLine(*compte, id, RandomLine());
            return "add a split line";
        }
        case 7: {
            if (!SomeOperation(compte, id, op)) return "nothing";
            const std::vector<int32_t> lines = Lines(*compte, op);
            if (lines.empty()) return "nothing";
            const int32_t lineId = lines[size_t(Pick(int(lines.size())))];
            SousOperation line;
            compte->GetSousOperation(lineId, &line);
            SousOperation changed = RandomLine();
            changed.header = line.header;
            changed.operation = line.operation;
            if (Pick(2)) compte->ModifySousOperation(id, changed, lineId);
            else compte->DeleteSousOperation(id, lineId);
            return "change or delete a split line";
        }
        case 8: {
            MontantSet values(Amount(), Amount(), Amount());
            Account().SetReportValues(values);
            if (Pick(2)) Account().SetPlusValues(values);
            return "carried-forward amounts";
        }
        case 9: {
            CPResourceSet* devises = group->GetDevises();
            const short usdId = devises->GetResourceID(Pascal("USD").b);
            Devise dollar;
            devises->GetResource(usdId, &dollar, sizeof dollar);
            dollar.taux = 0.5 + Pick(10) * 0.1;
            devises->SetResource(usdId, &dollar, sizeof dollar);
            return "the dollar's rate";
        }
        default: {
            // The dollars account leaves the group's windows, ticked or not, and comes back.
            if (dollarsOpen) {
                container.CompteBeingClosed(*dollars);
                Tick(*dollars, kModuleSoldes, Pick(2));
                Tick(*dollars, kModuleBilan, Pick(2));
            } else {
                container.CompteOpened(*dollars);
            }
            dollarsOpen = !dollarsOpen;
            return dollarsOpen ? "open the dollars" : "close the dollars";
        }
        }
    }

    VUVDetail* Open(const Window& w) { return w.group ? OpenGroup(w.make()) : OpenCompte(w.make()); }

    using Key = std::tuple<const VUVCompte*, int32_t, int32_t, int>;
    static std::vector<std::pair<Key, double>> Sorted(VUVDetail& detail) {
        std::vector<std::pair<Key, double>> out;
        for (const Line& l : DetailFilterFixture::Lines(detail))
            out.push_back({Key{l.compte, l.operation, l.sousOperation, l.type}, l.amount});
        std::sort(out.begin(), out.end());
        return out;
    }
    static void ExpectSameWindow(VUVDetail& followed, VUVDetail& fresh) {
        const auto a = Sorted(followed), b = Sorted(fresh);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].first, b[i].first) << "line " << i;
            EXPECT_NEAR(a[i].second, b[i].second, 1e-6) << "line " << i;
        }
        ExtMontantSet t1, t2;
        followed.GetTotaux(&t1);
        fresh.GetTotaux(&t2);
        for (auto part : {&MontantSet::prevu, &MontantSet::engage, &MontantSet::pointe}) {
            EXPECT_NEAR(t1.depense.*part, t2.depense.*part, 1e-6);
            EXPECT_NEAR(t1.recette.*part, t2.recette.*part, 1e-6);
        }
        TvaMontant v1, v2;
        followed.GetTvaTotaux(&v1);
        fresh.GetTvaTotaux(&v2);
        EXPECT_NEAR(v1.ht, v2.ht, 1e-6);
        EXPECT_NEAR(v1.tva, v2.tva, 1e-6);
    }
};

TEST_F(DetailProperty, EveryOpenWindowEqualsAFreshOneAfterEachChange) {
    Tick(*euros, kModuleSoldes, true);
    Tick(*dollars, kModuleSoldes, true);
    Tick(*euros, kModuleBilan, true);
    Tick(*dollars, kModuleBilan, false);
    for (int i = 0; i < 20; ++i) {
        MemoryCompte& to = Account();
        operations.push_back({&to, Add(to, RandomOp())});
    }
    std::vector<Window> windows = {
        {"account month, VAT split and split lines",
         [&] { return new VUVCompteMonthDetailFilter(*euros, true, true, 7, 2, 2, 3, 2026); }, false},
        {"account months, expenses, committed and reconciled",
         [&] { return new VUVCompteMonthsDetailFilter(*euros, false, true, 6, 0, 2, 11, 2025, 4, 2026); }, false},
        {"account total", [&] { return new VUVCompteTotalDetailFilter(*euros, true, true, 7, 2); }, false},
        {"account selection of Loyer, split lines",
         [&] {
             Handle criteria = CPNewHandle(RuleSelectionModule::kSize);
             (*criteria)[0] = 1;
             (*criteria)[1] = 1;
             (*criteria)[2] = 1;
             return new VUVCompteSelectionDetailFilter(*euros, false, 7, 2, &criteria, CPMacIntelEncoding(),
                                                       Pascal("Loyer").b);
         },
         false},
        {"group category type over the year",
         [&] { return new VUVUserBilanCatsMonthsDetailFilter(*group, false, 7, 2, 1, 2026, 12, 2026, 1, 2); }, true},
        {"group total of the balances module", [&] { return new VUVUserTotalDetailFilter(*group, true, 7, 2); }, true},
        {"group month of every account, planned and committed",
         [&] { return new VUVUserMonthDetailFilter(*group, 10, false, true, 3, 2, 6, 2026, 2); }, true},
    };
    for (Window& w : windows) w.detail = Open(w);
    // A sub-window of the account total's reconciled lines follows its parent.
    VUVDetail* const total = windows[2].detail;
    windows.push_back({"sub-window of the account total, reconciled",
                       [total] { return new VUVSubDetailFilter(*total, 4, 2, 2); }, false});
    windows.back().detail = Open(windows.back());

    std::map<std::string, int> steps;
    std::vector<int32_t> mostLines(windows.size(), 0);
    for (int step = 0; step < 200; ++step) {
        const std::string what = Step();
        ++steps[what];
        for (size_t i = 0; i < windows.size(); ++i)
            mostLines[i] = std::max(mostLines[i], windows[i].detail->GetNbOfItems());
        for (Window& w : windows) {
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what + "; window: " + w.name);
            VUVDetail* fresh = Open(w);
            ExpectSameWindow(*w.detail, *fresh);
            delete fresh;
        }
        if (HasFailure()) break;
    }
    // The run reached every kind of step, and every window had lines to follow.
    EXPECT_EQ(steps.size() - steps.count("nothing"), 10u);
    for (size_t i = 0; i < windows.size(); ++i) EXPECT_GT(mostLines[i], 1) << windows[i].name;
    // The sub-window first: it reads its parent.
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) delete w->detail;
}

} // namespace
