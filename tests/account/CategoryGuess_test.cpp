// Guessing an everyday payment's category from the operations of the last year, and
// the harness that measures the weights of the guess.
#include "account/VUVCategoryGuess.h"
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600;
}

std::string Bytes(CPHandleStream& stream) {
    const int32_t n = stream.GetLength();
    char** h = stream;
    return n > 0 ? std::string(*h, size_t(n)) : std::string();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') continue;
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

enum : short { kAlimentaire = 1, kRestaurant = 2, kSalaire = 3, kLoyer = 4 };
enum : short { kCB = 1, kVirement = 2 };

struct CategoryGuess : ::testing::Test {
    CategoryGuess() {
        // Today is Saturday 13 June 2026.
        PlatformSetTestClock(Day(13, 6, 2026));
        compte.Open();
        AddCategorie(kAlimentaire, "alimentaire", 1); // names match whatever their case
        AddCategorie(kRestaurant, "Restaurant", 1);
        AddCategorie(kSalaire, "Personnel", 2); // an income category of the list
        AddCategorie(kLoyer, "Loyer", 1);       // not in the list
        Mode cb, virement;
        compte.GetModes()->AddResource(kCB, Pascal("CB"), cb, nullptr);
        compte.GetModes()->AddResource(kVirement, Pascal("Virement"), virement, nullptr);
    }
    ~CategoryGuess() override { PlatformSetTestClock(std::nullopt); }

    void AddCategorie(short id, const std::string& name, TypeOfCategorie type) {
        Categorie c;
        c.type = type;
        compte.GetCategories()->AddResource(id, Pascal(name), c, nullptr);
    }
    void Add(uint32_t date, short categorie, double montant = -20, short mode = kCB,
             const std::string& label = "Courses") {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        op.categorie = categorie;
        op.montant = montant;
        op.mode = mode;
        CPStrCopy(Pascal(label), op.libelle);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
    // The totals for a target, each weight given.
    std::vector<TestCategoriesTotal> Score(uint32_t target, double w1, double w2, double w3, double w4,
                                           double w5, bool depense = true) {
        CPArray_T<TestCategoriesTotal> totals;
        compte.TestCategories(depense, target, w1, w2, w3, w4, w5, totals, nullptr);
        std::vector<TestCategoriesTotal> out;
        for (uint32_t i = 1; i <= totals.GetNumItems(); ++i) {
            TestCategoriesTotal t;
            totals.GetArrayItem(i, t);
            out.push_back(t);
        }
        return out;
    }

    FakeContainer container;
    MemoryCompte compte;
};

TEST_F(CategoryGuess, OnlySmallEverydayPaymentsOfTheListAreCandidates) {
    const uint32_t target = Day(10, 3, 2026);
    Add(Day(10, 2, 2026), kAlimentaire, 151.0);         // too large
    Add(Day(10, 2, 2026), kAlimentaire, -150.0);        // at the limit: counts
    Add(Day(10, 2, 2026), kAlimentaire, 150.0);         // at the limit: counts
    Add(Day(10, 2, 2026), kAlimentaire, -150.01);       // too large
    Add(Day(10, 2, 2026), kRestaurant, -20, kVirement); // mode not in the list
    Add(Day(10, 2, 2026), kRestaurant, -20, 0);         // no mode
    Add(Day(10, 2, 2026), kLoyer);                      // category not in the list
    Add(Day(10, 2, 2026), kSalaire, 100);               // income
    Add(Day(10, 2, 2025), kRestaurant);                 // more than a year ago
    Add(Day(10, 2, 2026), 0);                           // no category

    const auto totals = Score(target, 1, 0, 0, 0, 0);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].categorie, kAlimentaire);
    EXPECT_EQ(totals[0].sameDayOfMonth, 2); // the two at the limit

    const auto income = Score(target, 1, 0, 0, 0, 0, false);
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(income[0].categorie, kSalaire);
}

TEST_F(CategoryGuess, TheWindowIsTheWholeYearBeforeToday) {
    // Today is 13 June 2026: the window opens on 13 June 2025, its first day included.
    Add(Day(12, 6, 2025), kRestaurant);
    Add(Day(13, 6, 2025), kRestaurant);
    Add(Day(30, 6, 2025), kRestaurant);
    const auto totals = Score(Day(20, 6, 2026), 0, 0, 0, 1, 1);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].sameMonth, 2);
}

TEST_F(CategoryGuess, CountsAreCappedAndSpecialMonthsUseTheirOwnWeight) {
    // Six operations in July 2025 and six in March 2026, each on a different day.
    for (int d = 1; d <= 6; ++d) {
        Add(Day(d + 10, 7, 2025), kRestaurant, -20, kCB, "Resto " + std::to_string(d));
        Add(Day(d, 3, 2026), kRestaurant, -20, kCB, "Resto " + std::to_string(d));
    }
    // Twenty on the 20th of different months, labels all different.
    for (int i = 0; i < 20; ++i)
        Add(Day(20, 1 + i % 5, 2026), kAlimentaire, -10, kCB, "Marché " + std::to_string(i));

    struct Case {
        uint32_t target;
        short categorie;
        double expected;
    };
    const Case cases[] = {
        {Day(25, 7, 2026), kRestaurant, 6.0 / 10 * 5}, // July: the special-month weight
        {Day(25, 3, 2026), kRestaurant, 6.0 / 15 * 4}, // March: the same-month weight
    };
    for (const Case& c : cases) {
        const auto totals = Score(c.target, 0, 0, 0, 4, 5);
        bool seen = false;
        for (const auto& t : totals)
            if (t.categorie == c.categorie) {
                seen = true;
                EXPECT_EQ(t.sameMonth, 6);
                EXPECT_DOUBLE_EQ(t.result, c.expected);
            }
        EXPECT_TRUE(seen);
    }

    const auto byDay = Score(Day(20, 6, 2026), 3, 0, 0, 0, 0);
    ASSERT_FALSE(byDay.empty());
    EXPECT_EQ(byDay[0].categorie, kAlimentaire);
    EXPECT_EQ(byDay[0].sameDayOfMonth, 20);
    EXPECT_DOUBLE_EQ(byDay[0].result, 3.0); // twenty count as twelve
}

TEST_F(CategoryGuess, TotalsComeBestFirstAndAddToTotalsAlreadyThere) {
    // Saturday 6 June and Sunday 7 June: weekend, like Saturday 20 June.
    Add(Day(6, 6, 2026), kRestaurant, -30, kCB, "Pizzeria");
    Add(Day(7, 6, 2026), kRestaurant, -30, kCB, "Brasserie");
    Add(Day(3, 6, 2026), kAlimentaire, -30, kCB, "Courses"); // Wednesday
    CPArray_T<TestCategoriesTotal> totals;
    compte.TestCategories(true, Day(20, 6, 2026), 0, 1, 1, 0, 0, totals, nullptr);
    ASSERT_EQ(totals.GetNumItems(), 2u);
    TestCategoriesTotal first, second;
    totals.GetArrayItem(1, first);
    totals.GetArrayItem(2, second);
    EXPECT_EQ(first.categorie, kRestaurant);
    EXPECT_EQ(first.sameDayOfWeek, 1);
    EXPECT_EQ(first.sameDayKindOfWeek, 2);
    EXPECT_EQ(second.categorie, kAlimentaire);
    EXPECT_EQ(second.sameDayKindOfWeek, 0);

    // Scoring again into the same (result-ordered) totals finds each category's total.
    compte.TestCategories(true, Day(20, 6, 2026), 0, 1, 1, 0, 0, totals, nullptr);
    ASSERT_EQ(totals.GetNumItems(), 2u);
    totals.GetArrayItem(1, first);
    EXPECT_EQ(first.categorie, kRestaurant);
    EXPECT_EQ(first.sameDayKindOfWeek, 4);
}

TEST_F(CategoryGuess, CandidateListNamesMonthsAndMergesLabelsIgnoringCase) {
    auto item = [](short categorie, int16_t mois, const std::string& label) {
        TestCategoriesItem it;
        it.operation.categorie = categorie;
        it.operation.mois = mois;
        CPStrCopy(Pascal(label), it.operation.libelle);
        it.count = 1;
        return it;
    };
    CPArray_T<TestCategoriesItem> items;
    items.AddItem(item(kRestaurant, 1,
                       "Repas Janvier D\x8e"
                       "cembre F\x8e"
                       "vrier"));
    items.AddItem(item(kAlimentaire, 3, "Marche MARS")); // other capitals: kept
    items.AddItem(item(kAlimentaire, 3, "COURSES Mars"));
    items.AddItem(item(kAlimentaire, 4, "courses Avril"));
    CPHandleStream stream;
    CPTabCrStream report(stream);
    compte.TestCategories(items, &report);

    ASSERT_EQ(items.GetNumItems(), 3u);
    std::vector<std::pair<int32_t, std::string>> got;
    for (uint32_t i = 1; i <= items.GetNumItems(); ++i) {
        TestCategoriesItem it;
        items.GetArrayItem(i, it);
        got.emplace_back(it.count, Text(it.operation.libelle));
    }
    EXPECT_EQ(got[0], std::make_pair(2, std::string("courses MOIS")));
    EXPECT_EQ(got[1], std::make_pair(1, std::string("Marche MARS")));
    EXPECT_EQ(got[2].second, "Repas MOIS MOIS- MOIS+"); // December wraps before January

    const auto lines = Lines(Bytes(stream));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "\talimentaire");
    EXPECT_EQ(lines[1], "\t\t2\tcourses MOIS");
    EXPECT_EQ(lines[2], "\t\t1\tMarche MARS");
    EXPECT_EQ(lines[3], "\tRestaurant");
}

TEST_F(CategoryGuess, ReportShowsTheListsAndTheTotals) {
    Add(Day(20, 5, 2026), kRestaurant, -30, kCB, "Pizzeria");
    CPHandleStream stream;
    CPTabCrStream report(stream);
    CPArray_T<TestCategoriesTotal> totals;
    compte.TestCategories(true, Day(20, 6, 2026), 1, 1, 1, 1, 1, totals, &report);
    const std::string text = Bytes(stream);
    EXPECT_NE(text.find("jour du mois"), std::string::npos) << "resource file missing?";
    EXPECT_NE(text.find("Totaux par cat"), std::string::npos);
    const auto lines = Lines(text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[lines.size() - 6], "\tRestaurant");
    EXPECT_EQ(lines.back(), "\t\tR\x8esultat\t0,08"); // Mac Roman é; 1/12 of 1
}

TEST_F(CategoryGuess, HarnessMeasuresEveryWeightSet) {
    // Two restaurant meals on Saturdays and one shopping on a Wednesday; the salary
    // (income) is never found among expense categories and is not counted.
    Add(Day(6, 6, 2026), kRestaurant, -30, kCB, "Pizzeria");
    Add(Day(30, 5, 2026), kRestaurant, -30, kCB, "Brasserie");
    Add(Day(3, 6, 2026), kAlimentaire, -30, kCB, "Courses");
    Add(Day(1, 6, 2026), kSalaire, 100, kVirement, "Salaire");
    CPHandleStream stream;
    CPTabCrStream out(stream);
    VUVWriteCategoriesAnalysis(compte, out);
    const auto lines = Lines(Bytes(stream));
    ASSERT_EQ(lines.size(), 3126u);
    EXPECT_EQ(lines[0], "sameDayOfMonth\tsameDayOfWeek\tsameDayKindOfWeek\tsameMonth\tsameSpecialMonth\t"
                        "ecart type\tpos moyenne\tpos maximum\tgood answers\tgood 3 answers\tanswers");
    EXPECT_EQ(lines[1].substr(0, 25), "0,10\t0,10\t0,10\t0,10\t0,10\t");
    EXPECT_EQ(lines[2].substr(0, 25), "0,10\t0,10\t0,10\t0,10\t0,50\t");
    EXPECT_EQ(lines[3125].substr(0, 25), "1,70\t1,70\t1,70\t1,70\t1,70\t");
    for (const std::string& line : {lines[1], lines[3125]}) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        for (std::string f; std::getline(ss, f, '\t');)
            fields.push_back(f);
        ASSERT_EQ(fields.size(), 11u) << line;
        EXPECT_EQ(fields[10], "3"); // the three expenses; the salary is not counted
        // Each is ranked first: no spread, average position 1, no maximum kept.
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 5, fields.end() - 1),
                  (std::vector<std::string>{"0,00", "1,00", "0,00", "3,00", "3,00"}));
    }
}

TEST_F(CategoryGuess, HarnessMeasuresHowFarTheChosenCategoryIsRanked) {
    Add(Day(6, 6, 2026), kRestaurant, -30, kCB, "Pizzeria");
    Add(Day(30, 5, 2026), kRestaurant, -30, kCB, "Brasserie");
    Add(Day(3, 6, 2026), kAlimentaire, -30, kCB, "Courses");
    // A Saturday shopping: the two Saturday meals rank Restaurant first, by
    // 0.05 times the weights, so the shopping comes second.
    Add(Day(13, 6, 2026), kAlimentaire, -30, kCB, "Epicerie");
    CPHandleStream stream;
    CPTabCrStream out(stream);
    VUVWriteCategoriesAnalysis(compte, out);
    const auto lines = Lines(Bytes(stream));
    ASSERT_EQ(lines.size(), 3126u);
    // All weights 1.7: spread sqrt((1.7 x 0.05)^2 / 4) = 0.0425.
    EXPECT_EQ(lines[3125], "1,70\t1,70\t1,70\t1,70\t1,70\t0,04\t1,25\t2,00\t3,00\t4,00\t4");
}

TEST_F(CategoryGuess, HarnessWritesTheChosenTextFileOrNothingWhenCancelled) {
    Add(Day(6, 6, 2026), kRestaurant, -30, kCB, "Pizzeria");
    TempFolder folder;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    ui.saveFileAnswers.push_back(std::nullopt);
    compte.TestCategories();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));

    ui.saveFileAnswers.push_back(folder.Spec("mesures.txt"));
    compte.TestCategories();
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(folder.Spec("mesures.txt"), &info), 0);
    EXPECT_EQ(info.fdType, CPFourCC("TEXT"));
    EXPECT_EQ(info.fdCreator, CPFourCC("ttxt"));
    EXPECT_EQ(std::filesystem::file_size(folder.Path("mesures.txt")) > 3125 * 40, true);
    ASSERT_FALSE(ui.requests.empty());
    EXPECT_EQ(ui.requests[0].message.text, "Analyse des cat\x8egories");
}

} // namespace
