// The cash cumulations during bulk changes of the account: bookings inside one move
// only their own dates and the running balances are brought up to date once, yet
// whoever reads them in between, and the totals after each change, agree with a
// fresh computation over the account.
#include "account/VUVCompte.h"
#include "core/CPStream.h"
#include "tests/accountmodules/TotauxTestSupport.h"

#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace totals_test;

namespace {

// Balances at every date of the reference, read without asking for raw items.
void ExpectSameBalances(const TresorCumul& cumul, const TresorCumul& reference, const char* what) {
    ASSERT_EQ(cumul.GetNumItems(), reference.GetNumItems()) << what;
    for (uint32_t i = 0; i <= reference.GetNumItems(); ++i) {
        double a = 0, b = 0;
        ASSERT_TRUE(cumul.GetTresorValue(i, &a)) << what << " index " << i;
        reference.GetTresorValue(i, &b);
        EXPECT_NEAR(a, b, 1e-6) << what << " index " << i;
        uint32_t da = 0, db = 0;
        if (i > 0) {
            cumul.GetTresorDate(i, &da);
            reference.GetTresorDate(i, &db);
            EXPECT_EQ(da, db) << what << " index " << i;
            EXPECT_NEAR(cumul.GetBalanceAt(db), reference.GetBalanceAt(db), 1e-6) << what << " date of " << i;
            EXPECT_NEAR(cumul.GetBalanceAt(db - 1), reference.GetBalanceAt(db - 1), 1e-6) << what;
        }
    }
}

// One cumulation booked in the deferred mode against one booked date by date, over
// the same random bookings, including removals of dates that hold nothing.
TEST(TresorCumulDeferred, AnswersAsTheRunningFormAndCatchesUpOnce) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    TresorCumul deferred, running;
    deferred.SetReportValue(100);
    running.SetReportValue(100);
    std::vector<std::pair<uint32_t, double>> booked;
    for (int round = 0; round < 60; ++round) {
        deferred.SetDeferred(true);
        const int steps = 1 + pick(12);
        for (int s = 0; s < steps; ++s) {
            const int what = pick(10);
            if (what < 5 || booked.empty()) {
                const uint32_t date = Day(1 + pick(28), 1 + pick(6));
                const double amount = pick(20001) / 100.0 - 100;
                deferred.AddMontant(date, amount, false);
                running.AddMontant(date, amount, false);
                booked.emplace_back(date, amount);
            } else if (what < 9) {
                const size_t n = size_t(pick(int(booked.size())));
                deferred.RemoveMontant(booked[n].first, booked[n].second);
                running.RemoveMontant(booked[n].first, booked[n].second);
                booked.erase(booked.begin() + long(n));
            } else {
                // Nothing booked on that date: the later balances move, or nothing
                // happens after the last date, in both forms alike.
                const uint32_t date = Day(1 + pick(28), 1 + pick(8)) + 3600;
                deferred.RemoveMontant(date, 5);
                running.RemoveMontant(date, 5);
            }
            ExpectSameBalances(deferred, running, "inside");
            EXPECT_NEAR(deferred.GetTresorMinValue(), running.GetTresorMinValue(), 1e-6);
            EXPECT_NEAR(deferred.GetTresorMaxValue(), running.GetTresorMaxValue(), 1e-6);
            if (::testing::Test::HasFailure()) FAIL() << "round " << round << " step " << s;
        }
        // A copy is up to date and out of the mode; the stored form holds balances.
        if (round % 5 == 0 && !deferred.IsUpToDate()) {
            TresorCumul copy(deferred);
            EXPECT_TRUE(copy.IsUpToDate());
            EXPECT_FALSE(copy.IsDeferred());
            ExpectSameCumul(copy, running, "copy");
            CPHandleStream stream;
            deferred.PutTo(stream, CPMacIntelEncoding());
            stream.SetMarker(0, kCPFromStart);
            TresorCumul read;
            read.GetFrom(stream, CPMacIntelEncoding());
            read.SetReportValue(100);
            ExpectSameCumul(read, running, "stored");
        }
        deferred.SetDeferred(false);
        EXPECT_TRUE(deferred.IsUpToDate());
        ExpectSameCumul(deferred, running, "after");
        if (::testing::Test::HasFailure()) FAIL() << "round " << round;
    }
}

// The range of a period counts the balance in force at its start, whichever scan
// computed it last: the whole-range scan used to take only the dates inside it, and a
// period query after it answered with those.
TEST(TresorCumulPeriod, ExtremesOfAPeriodDoNotDependOnTheScanThatRanLast) {
    TresorCumul cumul;
    cumul.AddMontant(Day(1, 1), -500, false);
    cumul.AddMontant(Day(10, 1), 520, false);
    cumul.AddMontant(Day(20, 1), 30, false);
    const CPPeriod period(Day(5, 1), Day(25, 1));
    const double min = cumul.GetTresorMinValue(period), max = cumul.GetTresorMaxValue(period);
    EXPECT_DOUBLE_EQ(min, -500);
    EXPECT_DOUBLE_EQ(max, 50);
    // A change, then the whole range first.
    cumul.AddMontant(Day(15, 1), 0, false);
    EXPECT_DOUBLE_EQ(cumul.GetTresorMinValue(), -500);
    EXPECT_DOUBLE_EQ(cumul.GetTresorMinValue(period), min);
    EXPECT_DOUBLE_EQ(cumul.GetTresorMaxValue(period), max);
}

// An amount booked after the period's range was computed moves that range when it is
// dated inside the period, its last day included, and never when it is dated after it.
TEST(TresorCumulPeriod, ANewLastDateMovesThePeriodThroughItsLastDay) {
    const struct {
        int day;
        double min, max;
    } cases[] = {{24, -500, 1020}, {25, -500, 1020}, {26, -500, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        TresorCumul cumul;
        cumul.AddMontant(Day(1, 1), -500, false);
        cumul.AddMontant(Day(10, 1), 520, false);
        const CPPeriod period(Day(5, 1), Day(25, 1));
        EXPECT_DOUBLE_EQ(cumul.GetTresorMaxValue(period), 20);
        cumul.AddMontant(Day(c.day, 1), 1000, false);
        EXPECT_DOUBLE_EQ(cumul.GetTresorMinValue(period), c.min);
        EXPECT_DOUBLE_EQ(cumul.GetTresorMaxValue(period), c.max);
    }
}

// The balances and extremes read before a removal are not what is read after it: the
// date's last operation removed takes its date away and moves every later balance.
TEST(TresorCumulPeriod, ARemovalMovesTheKeptBalancesAndExtremes) {
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred" : "running");
        TresorCumul cumul;
        cumul.AddMontant(Day(1, 1), 100, false);
        cumul.AddMontant(Day(10, 1), 400, false);
        cumul.AddMontant(Day(20, 1), -200, false);
        const CPPeriod period(Day(5, 1), Day(25, 1));
        EXPECT_DOUBLE_EQ(cumul.GetTresorMaxValue(), 500);
        EXPECT_DOUBLE_EQ(cumul.GetTresorMaxValue(period), 500);
        EXPECT_DOUBLE_EQ(cumul.GetBalanceAt(Day(25, 1)), 300);
        cumul.SetDeferred(deferred);
        cumul.RemoveMontant(Day(10, 1), 400);
        EXPECT_EQ(cumul.GetNumItems(), 2u);
        EXPECT_DOUBLE_EQ(cumul.GetBalanceAt(Day(12, 1)), 100);
        EXPECT_DOUBLE_EQ(cumul.GetBalanceAt(Day(25, 1)), -100);
        EXPECT_DOUBLE_EQ(cumul.GetTresorMaxValue(), 100);
        EXPECT_DOUBLE_EQ(cumul.GetTresorMinValue(), -100);
        EXPECT_DOUBLE_EQ(cumul.GetTresorMaxValue(period), 100);
        EXPECT_DOUBLE_EQ(cumul.GetTresorMinValue(period), -100);
        // The last date goes too: the balance after it is the first date's again.
        cumul.RemoveMontant(Day(20, 1), -200);
        cumul.SetDeferred(false);
        EXPECT_EQ(cumul.GetNumItems(), 1u);
        double value = 0;
        ASSERT_TRUE(cumul.GetTresorValue(1, &value));
        EXPECT_DOUBLE_EQ(value, 100);
        EXPECT_DOUBLE_EQ(cumul.GetTresorMaxValue(), 100);
    }
}

struct BulkChanges : TotauxFixture {
    std::mt19937 rng{20261215};
    std::vector<int32_t> ops;
    std::vector<std::pair<int32_t, int32_t>> lines;
    std::vector<std::unique_ptr<VUVStackCompteLoad>> bulks;
    int changesInBulk = 0;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double Amount() { return std::uniform_int_distribution<int>(-50000, 50000)(rng) / 100.0; }
    uint32_t Date() { return Day(1 + Pick(28), 1 + Pick(12), 2025 + Pick(2)); }
    void Randomise(Operation& op) {
        op.montant = Amount();
        op.status = OpStatus(Pick(3));
        op.date = Date();
        op.datePointe = Pick(3) == 0 ? op.date + 86400u * uint32_t(Pick(40)) : 0;
        op.mois = int16_t(1 + Pick(12));
        op.categorie = short(Pick(4));
    }

    void Step() {
        const int what = Pick(100);
        if (what < 8 && bulks.size() < 3) {
            bulks.push_back(std::make_unique<VUVStackCompteLoad>(compte));
            return;
        }
        if (what < 16 && !bulks.empty()) {
            bulks.pop_back();
            return;
        }
        if (!bulks.empty()) ++changesInBulk;
        if (what < 45 || ops.empty()) {
            Operation op;
            Randomise(op);
            ops.push_back(Add(op));
        } else if (what < 80) {
            const int32_t id = ops[size_t(Pick(int(ops.size())))];
            Operation op = Get(id);
            // One field at a time: status, date, reconciliation date, amount, or all.
            switch (Pick(5)) {
            case 0: op.status = OpStatus((op.status + 1 + Pick(2)) % 3); break;
            case 1: op.date = Date(); break;
            case 2: op.datePointe = op.datePointe ? 0 : op.date + 86400u * uint32_t(Pick(40)); break;
            case 3: op.montant = Amount(); break;
            default: Randomise(op); break;
            }
            compte.ModifyOperation(id, op);
        } else if (what < 92) {
            const size_t n = size_t(Pick(int(ops.size())));
            const int32_t id = ops[n];
            compte.DeleteOperation(id);
            ops.erase(ops.begin() + long(n));
            std::erase_if(lines, [id](const auto& l) { return l.first == id; });
        } else if (what < 97 || lines.empty()) {
            const int32_t id = ops[size_t(Pick(int(ops.size())))];
            lines.emplace_back(id, AddLine(id, MakeLine(Amount(), 0, short(Pick(4)), int16_t(1 + Pick(12)))));
        } else {
            const size_t n = size_t(Pick(int(lines.size())));
            compte.DeleteSousOperation(lines[n].first, lines[n].second);
            lines.erase(lines.begin() + long(n));
        }
    }

    // One second engine, deaf to the account's changes and its bulk changes, emptied
    // and filled again by a walk for each comparison: a fresh computation without the
    // cost of making an engine each time.
    std::unique_ptr<VUVCompteTotaux> reference;
    VUVCompteTotaux* Rebuilt() {
        if (!reference) {
            reference = std::make_unique<VUVCompteTotaux>(compte);
            reference->ICompteTotaux();
            compte.GetCompteBroadcaster().RemoveListener(reference.get());
        }
        reference->Reset();
        reference->Preload();
        return reference.get();
    }

    // What the readers that leave the cumulations as they are see: the balance on
    // every date that carries operations, on the day before it, and past the last.
    void ExpectSameDateMontants(VUVCompteTotaux& fresh) {
        std::set<uint32_t> dates;
        const TresorCumul& all = fresh.GetFinalTresorCumul();
        for (uint32_t i = 1; i <= all.GetNumItems(); ++i) {
            uint32_t date = 0;
            all.GetTresorDate(i, &date);
            dates.insert(date);
            dates.insert(date - 86400);
        }
        dates.insert(Day(1, 1, 2030));
        for (uint32_t date : dates) {
            MontantSet a, b;
            Totaux().GetTresorDateMontants(date, &a);
            fresh.GetTresorDateMontants(date, &b);
            EXPECT_NEAR(a.pointe, b.pointe, 1e-6) << "pointe at " << date;
            EXPECT_NEAR(a.engage, b.engage, 1e-6) << "engage at " << date;
            EXPECT_NEAR(a.prevu, b.prevu, 1e-6) << "prevu at " << date;
        }
    }

    // Everything the engine keeps, its cumulations read item by item (which brings
    // them up to date), and the statistics and graph range drawn from them.
    void ExpectSameEverything(VUVCompteTotaux& fresh) {
        ExpectSameTotals(Totaux(), fresh);
        const CPPeriod period(Day(1, 3, 2025), Day(30, 9, 2026));
        for (auto get : {&VUVTotaux::GetEnBanqueTresorCumul, &VUVTotaux::GetReelTresorCumul,
                         &VUVTotaux::GetFinalTresorCumul}) {
            TresorCumul& a = (Totaux().*get)();
            TresorCumul& b = (fresh.*get)();
            EXPECT_NEAR(a.GetTresorMinValue(), b.GetTresorMinValue(), 1e-6);
            EXPECT_NEAR(a.GetTresorMaxValue(), b.GetTresorMaxValue(), 1e-6);
            EXPECT_NEAR(a.GetTresorMinValue(period), b.GetTresorMinValue(period), 1e-6);
            EXPECT_NEAR(a.GetTresorMaxValue(period), b.GetTresorMaxValue(period), 1e-6);
        }
        double a[4], b[4];
        Totaux().TresorCalculate(Day(1, 6, 2025), Day(15, 6, 2025), &a[0], &a[1], &a[2], &a[3]);
        fresh.TresorCalculate(Day(1, 6, 2025), Day(15, 6, 2025), &b[0], &b[1], &b[2], &b[3]);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << "statistic " << i;
    }

    // The stored form written in the middle of a bulk change holds running balances.
    void ExpectStoredFormSame(VUVCompteTotaux& fresh) {
        CPHandleStream stream;
        Totaux().PutTo(stream, CPMacIntelEncoding());
        stream.SetMarker(0, kCPFromStart);
        VUVCompteTotaux read(compte);
        read.GetFrom(stream, CPMacIntelEncoding());
        ExpectSameCumul(read.GetEnBanqueTresorCumul(), fresh.GetEnBanqueTresorCumul(), "stored pointe");
        ExpectSameCumul(read.GetReelTresorCumul(), fresh.GetReelTresorCumul(), "stored reel");
        ExpectSameCumul(read.GetFinalTresorCumul(), fresh.GetFinalTresorCumul(), "stored final");
    }
};

TEST_F(BulkChanges, TotalsEqualAFreshComputationAfterEveryStepInsideAndOutside) {
    compte.SetReportValues(MontantSet(10, 20, 30));
    int bulkEnds = 0, checkedInside = 0;
    for (int step = 0; step < 1500; ++step) {
        const size_t depth = bulks.size();
        Step();
        EXPECT_EQ(Totaux().InTresorBulkChange(), !bulks.empty());
        VUVCompteTotaux* fresh = Rebuilt();
        // Most steps read through the balances only, so changes pile up inside a bulk
        // change; some read everything, which brings the balances up to date there.
        ExpectSameDateMontants(*fresh);
        if (bulks.size() < depth) ++bulkEnds;
        if (step % 9 == 0 || bulks.size() < depth) {
            if (!bulks.empty()) ++checkedInside;
            if (!bulks.empty() && step % 2 == 0) ExpectStoredFormSame(*fresh);
            ExpectSameEverything(*fresh);
        }
        if (HasFailure()) FAIL() << "after step " << step << " at depth " << bulks.size();
    }
    bulks.clear();
    ExpectSameEverything(*Rebuilt());
    EXPECT_GT(changesInBulk, 300);
    EXPECT_GT(bulkEnds, 20);
    EXPECT_GT(checkedInside, 20);
}

// A listener that reads the totals when the bulk change ends, before the engine has
// heard of the end, still reads what the account holds.
TEST_F(BulkChanges, AListenerReadingAtTheEndBeforeTheEngineReadsRightBalances) {
    struct Reader : CPListener {
        VUVCompteTotaux* totaux = nullptr;
        MontantSet read;
        bool heard = false;
        void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
            if (broadcastClass != kVUVCompteMessage || code != kVUVCompteLoadEnd) return;
            heard = true;
            totaux->GetTresorDateMontants(Day(31, 12, 2026), &read);
            // Read whole too: the items it reads are running balances.
            TresorCumulItem last;
            const TresorCumul& all = totaux->GetFinalTresorCumul();
            all.GetArrayItem(all.GetNumItems(), last);
            read.prevu = all.GetReportValue() + last.balance;
        }
    } reader;
    reader.totaux = &Totaux();
    // Linked before the engine: it hears the end first.
    compte.RemoveListener(&Totaux());
    compte.AddListener(&reader, true);
    compte.AddListener(&Totaux(), true);
    Add(MakeOp(100, kOpPointe, Day(5, 1)));
    {
        VUVStackCompteLoad bulk(compte);
        Add(MakeOp(-30, kOpEngage, Day(3, 1)));
        Add(MakeOp(7, kOpPrevu, Day(1, 1)));
    }
    ASSERT_TRUE(reader.heard);
    EXPECT_NEAR(reader.read.pointe, 100, 1e-9);
    EXPECT_NEAR(reader.read.engage, 70, 1e-9);
    EXPECT_NEAR(reader.read.prevu, 77, 1e-9);
    compte.RemoveListener(&reader);
}

} // namespace
