// The account's cross table of categories by allocations: each mode's cells against
// figures worked by hand, the operations behind any number summing to it (the
// undefined lines included), the cells after changes equal to a fresh table, the
// title, the settings, and the table opened by the account's command in a window of
// its own with its category and allocation upkeep.
#include "accountmodules/VUVCompteBilanCroise.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "records/VUVRecordHooks.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"

#include "account/VUVDetailFilter.h"
#include "accountmodules/VUVCompteBilan.h"
#include "core/CPQuestions.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteReferenceSets.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <optional>
#include <random>
#include <string>

using namespace totals_test;

namespace {

// What a detail window would list: the sum of the lines a filter hands over.
struct Feed : VUVDetailFeed {
    double sum = 0;
    int lines = 0;
    CPBroadcaster broadcaster;
    void AddItemToDetail(DetailItemType, VUVCompte&, int32_t, int32_t, uint32_t, double amount, OpStatus, bool,
                         bool) override {
        sum += amount;
        ++lines;
    }
    void RemoveItemFromDetail(DetailItemType, VUVCompte&, int32_t, int32_t, uint32_t, double amount, OpStatus,
                              bool) override {
        sum -= amount;
        --lines;
    }
    void Reset() override { sum = 0, lines = 0; }
    void Preload() override {}
    void FilterMustDie() override {}
    void BeginLoad() override {}
    void EndLoad() override {}
    VUVDetail* GetDetailWindow() override { return nullptr; }
    CPBroadcaster& GetDetailBroadcaster() override { return broadcaster; }
};

enum : short { kCourses = 1, kSalaire = 2 };
enum : short { kMaison = 1, kTravail = 2 };

Operation OpOf(double montant, OpStatus status, uint32_t date, short categorie, short affectation, int16_t mois) {
    Operation op = MakeOp(montant, status, date, categorie, mois);
    op.affectation = affectation;
    return op;
}

struct Croise : TotauxFixture {
    Croise() {
        AddCategorie(kCourses, "Courses", 1);
        AddCategorie(kSalaire, "Salaire", 2);
        AddAffectation(kMaison, "Maison");
        AddAffectation(kTravail, "Travail");
        Add(OpOf(-50, kOpEngage, Day(10, 11, 2025), kCourses, kMaison, 11));
        Operation vat = OpOf(-120, kOpPointe, Day(5, 1, 2026), kCourses, kTravail, 1);
        vat.montantTva = -20;
        Add(vat);
        // The salary puts 300 on the house, counted in February.
        const int32_t salaire = Add(OpOf(2000, kOpPointe, Day(28, 1, 2026), kSalaire, kTravail, 1));
        SousOperation line = MakeLine(300, 0, kSalaire, 2);
        line.affectation = kMaison;
        AddLine(salaire, line);
        // A year back: groceries with VAT.
        Operation before = OpOf(-36, kOpPrevu, Day(15, 12, 2024), kCourses, kMaison, 12);
        before.montantTva = -6;
        Add(before);
        // No category, on the house; nothing at all, summing to zero.
        Add(OpOf(40, kOpPointe, Day(3, 12, 2025), 0, kMaison, 12));
        Add(OpOf(-25, kOpPointe, Day(8, 12, 2025), 0, 0, 12));
        Add(OpOf(25, kOpPointe, Day(9, 12, 2025), 0, 0, 12));
        // Dated in February, counted in March: outside the period.
        Add(OpOf(-10, kOpPointe, Day(27, 2, 2026), kCourses, kMaison, 3));
    }
    void AddCategorie(short id, const char* name, TypeOfCategorie type) {
        Categorie record;
        record.type = type;
        compte.GetCategories()->AddResource(id, Pascal(name), record, nullptr);
    }
    void AddAffectation(short id, const char* name) {
        compte.GetAffectations()->AddResource(id, Pascal(name), Affectation(), nullptr);
    }
    // November 2025 to February 2026.
    std::unique_ptr<VUVCompteBilanCroise> Open() {
        auto croise = std::make_unique<VUVCompteBilanCroise>(compte, false);
        croise->SetPeriod(CPMonthPeriod(11, 2025, 2, 2026));
        return croise;
    }
    // The table's cell of a category and an allocation (0: undefined, -1: total).
    static double Cell(VUVCompteBilanCroise& c, short categorie, short affectation, short line = 1) {
        const Position p = At(c, categorie, affectation);
        VUVCompteBilanCroiseTable& t = c.GetTable();
        if (p.row > t.GetRows().GetNbOfDataHeaders()) {
            t.BeforeGettingTotal();
            return t.GetNumTotal(p.column, line, nullptr, nullptr, nullptr);
        }
        t.BeforeGettingData(p.row);
        return t.GetNumData(p.row, p.column, line, nullptr, nullptr, nullptr);
    }
    struct Position {
        short row, column;
    };
    static Position At(VUVCompteBilanCroise& c, short categorie, short affectation) {
        VUVCompteBilanCroiseTable& t = c.GetTable();
        const short row = categorie < 0 ? short(t.GetRows().GetNbOfHeaders()) : t.GetRows().GetHeaderIndex(categorie);
        const short column =
            affectation < 0 ? short(t.GetColumns().GetNbOfHeaders()) : t.GetColumns().GetHeaderIndex(affectation);
        return {row, column};
    }
    // The lines of the detail behind a cell; nullopt when the cell opens none.
    static std::optional<double> Behind(VUVCompteBilanCroise& c, short row, short column, short line) {
        std::unique_ptr<CPCellViewer> viewer(c.GetTable().OpenCell(row, column, line, false));
        auto* filter = dynamic_cast<VUVDetailFilter*>(viewer.get());
        if (!filter) return std::nullopt;
        Feed feed;
        filter->SetDetail(feed);
        filter->Preload();
        filter->DetailGone(feed);
        return feed.sum;
    }
};

TEST_F(Croise, EachModeShowsTheFiguresWorkedByHand) {
    auto croise = Open();
    VUVCompteBilanCroise& c = *croise;
    struct Case {
        const char* name;
        short mode;
        bool ttc;
        short categorie, affectation, line;
        double value;
    };
    // -1 stands for the total line.
    const std::vector<Case> cases = {
        {"November's groceries at home", 1, false, kCourses, kMaison, 1, -50},
        {"without VAT", 1, false, kCourses, kTravail, 1, -100},
        {"with VAT", 1, true, kCourses, kTravail, 1, -120},
        {"the salary less its split", 1, false, kSalaire, kTravail, 1, 1700},
        {"the split on its own allocation", 1, false, kSalaire, kMaison, 1, 300},
        {"no category, one allocation", 1, false, 0, kMaison, 1, 40},
        {"nothing at all sums to zero", 1, false, 0, 0, 1, 0},
        {"its expenses", 2, false, 0, 0, 1, -25},
        {"its income", 2, false, 0, 0, 2, 25},
        {"a category's total", 1, false, kCourses, -1, 1, -150},
        {"an allocation's total", 1, false, -1, kMaison, 1, 290},
        {"the grand total", 1, false, -1, -1, 1, 1890},
        {"committed line", 3, false, kCourses, kMaison, 2, -50},
        {"planned line of a committed amount", 3, false, kCourses, kMaison, 1, 0},
        {"reconciled line", 3, false, kSalaire, kTravail, 3, 1700},
        {"this year", 4, false, kCourses, kMaison, 1, -50},
        {"a year back, without VAT", 4, false, kCourses, kMaison, 2, -30},
        {"a year back, with VAT", 4, true, kCourses, kMaison, 2, -36},
        {"two years back", 5, false, kCourses, kMaison, 3, 0},
        {"a line the mode does not have", 1, false, kCourses, kMaison, 2, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.SetDisplayMode(k.mode);
        c.SetDisplayTTC(k.ttc);
        EXPECT_NEAR(Cell(c, k.categorie, k.affectation, k.line), k.value, 1e-9);
    }
    // Reconciled amounts hidden: only the committed groceries stay.
    c.SetDisplayMode(1);
    c.SetDisplayTTC(false);
    c.SetShowStatus(true, true, false);
    EXPECT_NEAR(Cell(c, kCourses, kMaison), -50, 1e-9);
    EXPECT_NEAR(Cell(c, kSalaire, kTravail), 0, 1e-9);
    EXPECT_NEAR(Cell(c, -1, -1), -50, 1e-9);
    // A range without March: the groceries attributed to March count nowhere, until
    // the period takes March in.
    c.SetShowStatus(true, true, true);
    c.DoCmdDefinePeriodLength(5);
    EXPECT_NEAR(Cell(c, kCourses, kMaison), -60, 1e-9);
}

TEST_F(Croise, TheOperationsBehindANumberSumToIt) {
    std::mt19937 rng(112);
    for (int i = 0; i < 150; ++i) {
        const int month = 1 + int(rng() % 12), year = 2024 + int(rng() % 3);
        const double amount = (int(rng() % 40000) - 20000) / 100.0;
        Operation op = OpOf(amount, OpStatus(rng() % 3), Day(1 + int(rng() % 28), month, year), short(rng() % 3),
                            short(rng() % 3), int16_t(month));
        if (rng() % 4 == 0) op.montantTva = std::round(amount * 100 / 6) / 100;
        const int32_t id = Add(op);
        // A split takes part of its operation, of the same sign, to another category,
        // allocation and month. (A split larger than its operation's net amount leaves
        // a remainder of the other sign, which the totals keep on the operation's side
        // but a detail of expenses or income lists by its own sign.)
        if (rng() % 4 == 0) {
            SousOperation line = MakeLine(std::round(amount * double(rng() % 70)) / 100.0, 0, short(rng() % 3),
                                          int16_t(1 + rng() % 12));
            line.affectation = short(rng() % 3);
            if (rng() % 3 == 0) line.montantTva = std::round(line.montant * 100 / 6) / 100;
            AddLine(id, line);
        }
    }
    auto croise = Open();
    VUVCompteBilanCroise& c = *croise;
    c.SetPeriod(CPMonthPeriod(4, 2025, 3, 2026));
    const short rows = c.GetTable().GetRows().GetNbOfHeaders();
    const short columns = c.GetTable().GetColumns().GetNbOfHeaders();
    for (bool ttc : {false, true}) {
        c.SetDisplayTTC(ttc);
        for (short mode = 1; mode <= 5; ++mode) {
            c.SetDisplayMode(mode);
            for (int n = 0; n < 30; ++n) {
                const short row = short(1 + rng() % rows), column = short(1 + rng() % columns);
                const short line = short(1 + rng() % VUVBilanLinesOf(mode));
                SCOPED_TRACE("ttc " + std::to_string(ttc) + " mode " + std::to_string(mode) + " row " +
                             std::to_string(row) + " column " + std::to_string(column) + " line " +
                             std::to_string(line));
                double shown = 0;
                if (row == rows) {
                    c.GetTable().BeforeGettingTotal();
                    shown = c.GetTable().GetNumTotal(column, line, nullptr, nullptr, nullptr);
                } else {
                    c.GetTable().BeforeGettingData(row);
                    shown = c.GetTable().GetNumData(row, column, line, nullptr, nullptr, nullptr);
                }
                const std::optional<double> behind = Behind(c, row, column, line);
                ASSERT_TRUE(behind.has_value());
                EXPECT_NEAR(*behind, shown, 0.005);
            }
        }
    }
    // Each undefined cell and the corner on their own: exactly what has no record.
    c.SetDisplayMode(1);
    for (short row : {short(rows - 1), rows})
        for (short column : {short(columns - 1), columns}) {
            SCOPED_TRACE(std::to_string(row) + "/" + std::to_string(column));
            double shown = 0;
            if (row == rows) {
                c.GetTable().BeforeGettingTotal();
                shown = c.GetTable().GetNumTotal(column, 1, nullptr, nullptr, nullptr);
            } else {
                c.GetTable().BeforeGettingData(row);
                shown = c.GetTable().GetNumData(row, column, 1, nullptr, nullptr, nullptr);
            }
            EXPECT_NEAR(*Behind(c, row, column, 1), shown, 0.005);
        }
    EXPECT_FALSE(Behind(c, short(rows + 1), 1, 1).has_value());
}

TEST_F(Croise, EachChangeKeepsTheCellsOfAFreshTable) {
    auto croise = Open();
    croise->SetDisplayMode(4);
    croise->GetTable().UpdateBuffer();
    std::mt19937 rng(1120);
    std::vector<int32_t> ids;
    for (int step = 0; step < 80; ++step) {
        const int month = 1 + int(rng() % 12), year = 2024 + int(rng() % 3);
        Operation op = OpOf((int(rng() % 20000) - 10000) / 100.0, OpStatus(rng() % 3),
                            Day(1 + int(rng() % 28), month, year), short(rng() % 3), short(rng() % 3),
                            int16_t(month));
        if (ids.empty() || rng() % 3) {
            ids.push_back(Add(op));
        } else if (rng() % 2) {
            // An edit keeps the operation's split lines.
            const int32_t id = ids[rng() % ids.size()];
            Operation edited = Get(id);
            edited.montant = op.montant;
            edited.date = op.date;
            edited.mois = op.mois;
            edited.status = op.status;
            edited.categorie = op.categorie;
            edited.affectation = op.affectation;
            compte.ModifyOperation(id, edited);
        } else {
            SousOperation line = MakeLine(op.montant / 3, 0, short(rng() % 3), int16_t(month));
            line.affectation = short(rng() % 3);
            AddLine(ids[rng() % ids.size()], line);
        }
    }
    auto fresh = Open();
    fresh->SetDisplayMode(4);
    const short rows = croise->GetTable().GetRows().GetNbOfHeaders();
    const short columns = croise->GetTable().GetColumns().GetNbOfHeaders();
    for (short row = 1; row <= rows; ++row)
        for (short column = 1; column <= columns; ++column)
            for (short line = 1; line <= 2; ++line) {
                SCOPED_TRACE(std::to_string(row) + "/" + std::to_string(column) + "/" + std::to_string(line));
                auto cell = [&](VUVCompteBilanCroise& c) {
                    if (row == rows) {
                        c.GetTable().BeforeGettingTotal();
                        return c.GetTable().GetNumTotal(column, line, nullptr, nullptr, nullptr);
                    }
                    c.GetTable().BeforeGettingData(row);
                    return c.GetTable().GetNumData(row, column, line, nullptr, nullptr, nullptr);
                };
                EXPECT_NEAR(cell(*croise), cell(*fresh), 1e-9);
            }
}

TEST_F(Croise, TheTitleNamesBothYearsOnlyWhenThePeriodSpansTwo) {
    auto croise = Open();
    unsigned char title[256] = {0};
    EXPECT_EQ(Text(croise->GetWindowTitle(title)), "Suivi crois\x8E de Compte courant - Novembre 2025/F\x8E" "vrier 2026");
    croise->SetPeriod(CPMonthPeriod(1, 2026, 3, 2026));
    EXPECT_EQ(Text(croise->GetWindowTitle(title)), "Suivi crois\x8E de Compte courant - Janvier/Mars 2026");
    EXPECT_EQ(croise->GetModuleType(), CPFourCC("eBiA"));
}

TEST_F(Croise, SettingsGoBackToTheAccountAndBadOnesGiveTheDefaults) {
    {
        VUVCompteBilanCroise croise(compte, true);
        EXPECT_EQ(compte.GetCompteBilanCroise(), &croise);
        croise.SetPeriod(CPMonthPeriod(4, 2025, 9, 2025));
        croise.SetDisplayMode(5);
        croise.DoCommand(kVUVCroiseCmdTTC);
        // Periods of 1 to 1,200 months only.
        EXPECT_FALSE(croise.DoCmdDefinePeriodLength(0));
        EXPECT_FALSE(croise.DoCmdDefinePeriodLength(1201));
        EXPECT_EQ(croise.GetPeriod().GetNbOfMonths(), 6);
        bool enabled = false, checked = false;
        croise.GetCommandState(kVUVCmdPeriod3 + 1, &enabled, &checked);
        EXPECT_TRUE(enabled && checked);
        croise.GetCommandState(kVUVCroiseCmdTTC, &enabled, &checked);
        EXPECT_TRUE(checked);
        // No target columns in this table.
        EXPECT_FALSE(croise.DoCommand(kVUVCmdShowObjectifs));
    }
    EXPECT_EQ(compte.GetCompteBilanCroise(), nullptr);
    VUVCompteBilanCroisePrefs prefs;
    compte.GetPrefs(prefs);
    {
        VUVCompteBilanCroise again(compte, false);
        uint16_t month = 0, year = 0;
        again.GetPeriod().GetBeginMonthYear(month, year);
        EXPECT_EQ(month, 4);
        EXPECT_EQ(again.GetPeriod().GetNbOfMonths(), 6);
        EXPECT_EQ(again.GetDisplayMode(), 5);
        EXPECT_TRUE(again.GetDisplayTTC());
        EXPECT_TRUE(again.GetTotaux(2).GetTotalTTC());
    }
    prefs.displayMode = 0;
    prefs.period.end = prefs.period.begin - 86400;
    prefs.display_ttc = 7;
    compte.SetPrefs(prefs);
    VUVCompteBilanCroise fresh(compte, false);
    EXPECT_EQ(fresh.GetDisplayMode(), 1);
    EXPECT_EQ(fresh.GetPeriod().GetNbOfMonths(), 12);
    EXPECT_TRUE(fresh.GetDisplayTTC());
}

TEST_F(Croise, ATotalizerWalksTheAccountOnlyOnceItHasARange) {
    // Without a range nothing is concerned: a reload asks about no operation.
    struct Counting : VUVCompteBilanCroiseTotaux {
        using VUVCompteBilanCroiseTotaux::VUVCompteBilanCroiseTotaux;
        using VUVCompteBilanCroiseTotaux::IsConcerned;
        int asked = 0;
        bool IsConcerned(VUVCompteServices& c, Operation& op) override {
            ++asked;
            return VUVCompteBilanCroiseTotaux::IsConcerned(c, op);
        }
    } totaux(compte);
    totaux.SetTotalTTC(false);
    EXPECT_EQ(totaux.asked, 0);
    EXPECT_EQ(totaux.GetItems().GetNumItems(), 0u);
    totaux.SetPeriod(11, 2025, 2, 2026);
    EXPECT_EQ(totaux.asked, 9); // 8 operations, and the one with a split line once more
    EXPECT_GT(totaux.GetItems().GetNumItems(), 0u);
}

// The account's command opens the table in a window of its own, once; its upkeep
// works on the selected category or allocation.
class CroiseWindow : public HeadlessFixture {
protected:
    RuleSelectionModule selection;
    MemoryCompte compte;
    void SetUp() override {
        HeadlessFixture::SetUp();
        gRecordHooks.selectionModule = &selection;
        VUVInstallAccountModules();
        compte.Open();
    }
    void TearDown() override {
        gRecordHooks.selectionModule = nullptr;
        HeadlessFixture::TearDown();
    }
};

TEST_F(CroiseWindow, TheAccountsCommandOpensTheTableOnce) {
    bool enabled = false;
    ASSERT_TRUE(compte.GetCommandState(kVUVCroiseCmdShow, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(compte.DoCommand(kVUVCroiseCmdShow));
    auto* croise = dynamic_cast<VUVCompteBilanCroise*>(compte.GetCompteBilanCroise());
    ASSERT_NE(croise, nullptr);
    ASSERT_NE(croise->GetWindow(), nullptr);
    EXPECT_TRUE(croise->GetWindow()->IsVisible());
    ASSERT_NE(croise->GetFrontTableView(), nullptr);
    unsigned char title[256] = {0};
    croise->GetWindow()->GetName(title);
    EXPECT_EQ(Text(title).rfind("Suivi crois\x8E de Compte courant - ", 0), 0u) << Text(title);
    compte.DoCommand(kVUVCroiseCmdShow);
    EXPECT_EQ(compte.GetCompteBilanCroise(), croise);
    // Closing its window closes the table.
    croise->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_EQ(compte.GetCompteBilanCroise(), nullptr);
}

TEST_F(CroiseWindow, RenamingOntoAnotherNameMergesAndAUsedRecordStays) {
    struct Answers : CPQuestions {
        std::string name;
        bool confirm = true;
        int confirms = 0, alerts = 0;
        short chosen = 0;
        bool AskText(const PlatformMessage&, std::string& text) override {
            text = name;
            return true;
        }
        bool Confirm(const PlatformMessage&) override {
            ++confirms;
            return confirm;
        }
        void Alert(const PlatformMessage&) override { ++alerts; }
        bool ChooseRecord(const unsigned char*, CPResourceSet&, short& id, bool, bool, PlatformPoint&) override {
            id = chosen;
            return true;
        }
    } answers;
    CPScopedQuestions scoped(&answers);
    for (short id = 1; id <= 3; ++id) {
        compte.GetCategories()->AddResource(id, Pascal(("Cat" + std::to_string(id)).c_str()), Categorie(), nullptr);
        compte.GetAffectations()->AddResource(id, Pascal(("Aff" + std::to_string(id)).c_str()), Affectation(),
                                              nullptr);
    }
    Operation op = OpOf(-10, kOpPointe, Day(3, 3, 2026), 1, 1, 3);
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    compte.DoUserShowBilanCroise();
    auto* croise = dynamic_cast<VUVCompteBilanCroise*>(compte.GetCompteBilanCroise());
    ASSERT_NE(croise, nullptr);
    CPTableView& view = *croise->GetFrontTableView();
    CPTableSelection& selection = *view.GetSelection();
    const bool rowsMain = view.GetMainHeaderKind() == kCPRowHeader;
    auto selectCategorie = [&](short cat, short modifiers = 0) {
        const short at = croise->GetTable().GetRows().GetHeaderIndex(cat);
        rowsMain ? selection.SelectRow(at, modifiers) : selection.SelectColumn(at, modifiers);
    };
    auto selectAffectation = [&](short aff, short modifiers = 0) {
        const short at = croise->GetTable().GetColumns().GetHeaderIndex(aff);
        rowsMain ? selection.SelectColumn(at, modifiers) : selection.SelectRow(at, modifiers);
    };
    bool enabled = true;
    croise->GetCommandState(kVUVCroiseCmdRename, &enabled, nullptr);
    EXPECT_FALSE(enabled) << "nothing selected";

    // The used allocation is not deleted; renamed onto Aff2 once confirmed, it merges.
    selectAffectation(1);
    EXPECT_FALSE(croise->CategorieSelected());
    croise->DoCommand(kVUVCroiseCmdDelete);
    EXPECT_EQ(answers.alerts, 1);
    EXPECT_TRUE(compte.GetAffectations()->ResourceExists(1));
    answers.name = "Aff2";
    answers.confirm = false;
    croise->DoCommand(kVUVCroiseCmdRename);
    EXPECT_TRUE(compte.GetAffectations()->ResourceExists(1));
    answers.confirm = true;
    croise->DoCommand(kVUVCroiseCmdRename);
    EXPECT_FALSE(compte.GetAffectations()->ResourceExists(1));
    Operation moved;
    compte.GetOperation(id, &moved);
    EXPECT_EQ(moved.affectation, 2);

    // Cat1 and Cat3 grouped into Cat3; an unused category is deleted after the question.
    selectCategorie(1);
    selectCategorie(3, 0x100);
    answers.chosen = 3;
    croise->DoCommand(kVUVCroiseCmdGroup);
    EXPECT_FALSE(compte.GetCategories()->ResourceExists(1));
    compte.GetOperation(id, &moved);
    EXPECT_EQ(moved.categorie, 3);
    selectCategorie(2);
    croise->DoCommand(kVUVCroiseCmdDelete);
    EXPECT_FALSE(compte.GetCategories()->ResourceExists(2));
    delete croise;
}

} // namespace
