// The statements derived from reconciled operations: the cases that shape the rows,
// and the incremental upkeep against a fresh derivation after each change.
#include "accountmodules/VUVRelevesModel.h"

#include <gtest/gtest.h>

#include <random>

namespace {

VUVReleveOpItem Op(uint32_t date, const char* releve, double montant, short mode = 0) {
    return VUVReleveOpItem(date, releve, montant, mode);
}

struct Row {
    std::string releve;
    uint32_t debut, fin;
    double soldeDebut, soldeFin, debits, credits;
    uint32_t count;
};

std::vector<Row> Rows(VUVRelevesModel& model) {
    std::vector<Row> rows;
    for (size_t n = 1; n <= model.GetCount(); ++n) {
        VUVReleveItem s;
        model.GetReleve(n, s);
        rows.push_back({s.releve, s.dateDebut, s.dateFin, s.soldeDebut, s.soldeFin, s.debits, s.credits,
                        s.nbOperations});
    }
    return rows;
}

void ExpectSame(const std::vector<Row>& a, const std::vector<Row>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].releve, b[i].releve);
        EXPECT_EQ(a[i].debut, b[i].debut);
        EXPECT_EQ(a[i].fin, b[i].fin);
        EXPECT_NEAR(a[i].soldeDebut, b[i].soldeDebut, 1e-6);
        EXPECT_NEAR(a[i].soldeFin, b[i].soldeFin, 1e-6);
        EXPECT_NEAR(a[i].debits, b[i].debits, 1e-6);
        EXPECT_NEAR(a[i].credits, b[i].credits, 1e-6);
        EXPECT_EQ(a[i].count, b[i].count);
    }
}

TEST(RelevesModel, RowsOfTheCases) {
    struct Case {
        const char* name;
        std::vector<VUVReleveOpItem> ops;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"no reconciled operation", {}, {{"", 0, 0, 100, 100, 0, 0, 0}}},
        {"one statement",
         {Op(10, "1", -30), Op(12, "1", 50)},
         {{"1", 10, 12, 100, 120, 30, 50, 2}}},
        {"a number met again after another one starts a second row",
         {Op(10, "1", -30), Op(20, "2", 5), Op(30, "1", 10)},
         {{"1", 10, 10, 100, 70, 30, 0, 1}, {"2", 20, 20, 70, 75, 0, 5, 1}, {"1", 30, 30, 75, 85, 0, 10, 1}}},
        {"numbers differing in case are different statements",
         {Op(10, "a", 1), Op(11, "A", 2)},
         {{"a", 10, 10, 100, 101, 0, 1, 1}, {"A", 11, 11, 101, 103, 0, 2, 1}}},
        {"same day: the numbers keep their runs",
         {Op(10, "2", 1), Op(10, "1", 2), Op(10, "2", 3)},
         {{"1", 10, 10, 100, 102, 0, 2, 1}, {"2", 10, 10, 102, 106, 0, 4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUVRelevesModel model;
        model.SetReport(100);
        for (const auto& op : c.ops) model.Add(op);
        ExpectSame(Rows(model), c.rows);
    }
}

TEST(RelevesModel, RemovingTheOnlyOperationBetweenTwoRowsMergesThem) {
    VUVRelevesModel model;
    model.Add(Op(10, "1", -30));
    model.Add(Op(20, "2", 5));
    model.Add(Op(30, "1", 10));
    ASSERT_EQ(model.GetCount(), 3u);
    EXPECT_TRUE(model.Remove(Op(20, "2", 5)));
    ExpectSame(Rows(model), {{"1", 10, 30, 0, -20, 30, 10, 2}});
    // Nothing equal: nothing changes.
    EXPECT_FALSE(model.Remove(Op(10, "1", -31)));
    EXPECT_EQ(model.GetCount(), 1u);
    // The last one gone: the empty row again.
    EXPECT_TRUE(model.Remove(Op(10, "1", -30)));
    EXPECT_TRUE(model.Remove(Op(30, "1", 10)));
    ExpectSame(Rows(model), {{"", 0, 0, 0, 0, 0, 0, 0}});
}

TEST(RelevesModel, SeparateModesAreTotalledPerStatement) {
    VUVRelevesModel model;
    model.SetSeparateModes({4, 7});
    model.Add(Op(10, "1", -30, 4));
    model.Add(Op(11, "1", -20, 4));
    model.Add(Op(12, "1", 15, 2));
    model.Add(Op(20, "2", 8, 7));
    double total = 0;
    ASSERT_TRUE(model.GetSepare(1, 1, total));
    EXPECT_DOUBLE_EQ(total, -50);
    EXPECT_FALSE(model.GetSepare(1, 2, total));
    ASSERT_TRUE(model.GetSepare(2, 2, total));
    EXPECT_DOUBLE_EQ(total, 8);
    EXPECT_FALSE(model.GetSepare(3, 1, total));
    EXPECT_FALSE(model.GetSepare(1, 3, total));
}

// Each change applied to derived statements equals deriving everything afresh.
TEST(RelevesModel, IncrementalUpkeepEqualsAFreshDerivation) {
    std::mt19937 rng(69);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    VUVRelevesModel model;
    model.SetReport(12.5);
    std::vector<VUVReleveOpItem> live;
    static const char* kNumbers[] = {"1", "2", "3", "a"};
    for (int step = 0; step < 600; ++step) {
        if (!live.empty() && pick(3) == 0) {
            const size_t i = size_t(pick(int(live.size())));
            ASSERT_TRUE(model.Remove(live[i]));
            live.erase(live.begin() + ptrdiff_t(i));
        } else {
            live.push_back(Op(uint32_t(pick(40)), kNumbers[pick(4)], pick(200) - 100, short(pick(3))));
            model.Add(live.back());
        }
        VUVRelevesModel fresh;
        fresh.SetReport(12.5);
        for (const auto& op : live) fresh.Add(op);
        SCOPED_TRACE(step);
        ExpectSame(Rows(model), Rows(fresh));
        if (HasFailure()) return;
    }
}

} // namespace
