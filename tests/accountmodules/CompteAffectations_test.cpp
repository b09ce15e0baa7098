// The account's allocations by month: each mode's cells against figures worked by
// hand, the operations behind a number summing to it, the table kept current by the
// totalizer, the allocation upkeep from the table, and the module opened by the
// account's command in a window of its own.
#include "accountmodules/VUVCompteAffectations.h"
#include "accountmodules/VUVCompteAffectationsFilters.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "records/VUVRecordHooks.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/HeadlessFixture.h"

#include "account/VUVCompteModuleCreator.h"
#include "account/VUVDetailFilter.h"
#include "core/CPQuestions.h"
#include "core/CPSystemHelpers.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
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

std::vector<unsigned char> PStrOf(const std::string& text) {
    std::vector<unsigned char> out(text.size() + 1);
    out[0] = uint8_t(text.size());
    std::memcpy(out.data() + 1, text.data(), text.size());
    return out;
}

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Scripted answers to the module's questions.
struct Answers : CPQuestions {
    std::string text;
    bool confirm = true;
    int asked = 0, confirms = 0, alerts = 0;
    short chosen = 0;
    bool AskText(const PlatformMessage&, std::string& answer) override {
        ++asked;
        answer = text;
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
};

enum : short { kChantier = 1, kFormation = 2, kDivers = 3 };

struct Affectations : TotauxFixture {
    Affectations() {
        AddAffectation(kChantier, "Chantier", 1200);
        AddAffectation(kFormation, "Formation", -600);
        AddAffectation(kDivers, "Divers", 0);
        Add(MakeOp(-50, kOpEngage, Day(10, 11, 2025)), kChantier);
        Operation vat = MakeOp(-120, kOpPointe, Day(5, 1, 2026));
        vat.montantTva = -20;
        Add(vat, kChantier);
        // The invoice puts 300 on another allocation, counted in February.
        const int32_t facture = Add(MakeOp(2000, kOpPointe, Day(28, 1, 2026)), kFormation);
        SousOperation line = MakeLine(300, 0, 0, 2);
        line.affectation = kDivers;
        AddLine(facture, line);
        Add(MakeOp(-30, kOpPrevu, Day(15, 3, 2025)), kChantier);
        Add(MakeOp(-80, kOpPointe, Day(20, 3, 2026)), kChantier);
        Add(MakeOp(-10, kOpPointe, Day(1, 12, 2026)), kChantier);
        // Without allocation: 40 spent in February; in April two lines that cancel.
        Add(MakeOp(-40, kOpPointe, Day(3, 2, 2026)), 0);
        Add(MakeOp(25, kOpPointe, Day(4, 4, 2026)), 0);
        Add(MakeOp(-25, kOpPointe, Day(9, 4, 2026)), 0);
    }
    using TotauxFixture::Add;
    int32_t Add(Operation op, short affectation) {
        op.affectation = affectation;
        return TotauxFixture::Add(op);
    }
    void AddAffectation(short id, const char* name, double objectif) {
        Affectation record;
        record.objectif = objectif;
        compte.GetAffectations()->AddResource(id, PStrOf(name).data(), record, nullptr);
    }
    // November 2025 to October 2026, amounts without VAT.
    std::unique_ptr<VUVCompteAffectations> Open() {
        auto module = std::make_unique<VUVCompteAffectations>(compte, false);
        module->SetDisplayTTC(false);
        module->SetPeriod(CPMonthPeriod(11, 2025, 10, 2026));
        return module;
    }
    static short Row(VUVCompteAffectations& a, short id) { return a.GetTable().GetRows().GetHeaderIndex(id); }
    static double Cell(VUVCompteAffectations& a, short row, short column, short line = 1) {
        a.GetTable().BeforeGettingData(row);
        return a.GetTable().GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    static double Total(VUVCompteAffectations& a, short column, short line = 1) {
        a.GetTable().BeforeGettingTotal();
        return a.GetTable().GetNumTotal(column, line, nullptr, nullptr, nullptr);
    }
    static double Cumul(VUVCompteAffectations& a, short column, short line = 1) {
        a.GetTable().BeforeGettingCumul();
        return a.GetTable().GetNumCumul(column, line, nullptr, nullptr, nullptr);
    }
    // Any row: the allocations, the undefined one, the total, the cumulation.
    static double Shown(VUVCompteAffectations& a, short row, short column, short line) {
        const short count = a.GetTable().GetNbOfAffectations();
        return row <= count + 1 ? Cell(a, row, column, line)
               : row == count + 2 ? Total(a, column, line)
                                  : Cumul(a, column, line);
    }
    // The lines of the detail behind a cell; nullopt when the cell opens none.
    static std::optional<double> Behind(VUVCompteAffectations& a, short row, short column, short line,
                                        int* lines = nullptr, short* mask = nullptr) {
        std::unique_ptr<CPCellViewer> viewer(a.GetTable().OpenCell(row, column, line, false));
        auto* filter = dynamic_cast<VUVDetailFilter*>(viewer.get());
        if (!filter) return std::nullopt;
        if (mask) *mask = filter->GetStatusMask();
        Feed feed;
        filter->SetDetail(feed);
        filter->Preload();
        filter->DetailGone(feed);
        if (lines) *lines = feed.lines;
        return feed.sum;
    }
};

TEST_F(Affectations, EachModeShowsTheFiguresWorkedByHand) {
    auto module = Open();
    VUVCompteAffectations& a = *module;
    const short chantier = Row(a, kChantier), formation = Row(a, kFormation), divers = Row(a, kDivers);
    const short undefined = short(a.GetTable().GetNbOfAffectations() + 1);
    ASSERT_EQ(undefined, 4);
    struct Case {
        const char* name;
        short mode;
        short row, column, line;
        double value;
    };
    // Columns: 1 November 25, 3 January 26, 4 February, 5 March, 6 April, 13 the total.
    const std::vector<Case> cases = {
        {"net, VAT off", 1, chantier, 3, 1, -100},
        {"net, November of the year before", 1, chantier, 1, 1, -50},
        {"net, the invoice less its split", 1, formation, 3, 1, 1700},
        {"net, the split on its own allocation and month", 1, divers, 4, 1, 300},
        {"no allocation", 1, undefined, 4, 1, -40},
        {"no allocation, lines that cancel", 1, undefined, 6, 1, 0},
        {"December 2026 is outside", 1, chantier, 12, 1, 0},
        {"net total", 1, chantier, 13, 1, -230},
        {"expenses", 2, chantier, 3, 1, -100},
        {"no income in an expense", 2, chantier, 3, 2, 0},
        {"income", 2, formation, 3, 2, 1700},
        {"planned line of a committed amount", 3, chantier, 1, 1, 0},
        {"committed", 3, chantier, 1, 2, -50},
        {"reconciled", 3, chantier, 5, 3, -80},
        {"this year's March", 4, chantier, 5, 1, -80},
        {"March a year back", 4, chantier, 5, 2, -30},
        {"the total a year back", 4, chantier, 13, 2, -30},
        {"March two years back", 5, chantier, 5, 3, 0},
        {"a line the mode does not have", 1, chantier, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.SetDisplayMode(c.mode);
        EXPECT_NEAR(Cell(a, c.row, c.column, c.line), c.value, 1e-9);
    }
    a.SetDisplayMode(1);
    // The total row sums every row, the undefined one too; the cumulation runs on.
    EXPECT_NEAR(Total(a, 3), 1600, 1e-9);
    EXPECT_NEAR(Total(a, 4), 260, 1e-9);
    EXPECT_NEAR(Cumul(a, 4), -50 + 1600 + 260, 1e-9);
    EXPECT_NEAR(Cumul(a, 13), 0, 1e-9);

    // Average, target and gap, rounded to two decimals.
    a.SetShowObjectifs(true);
    EXPECT_EQ(a.GetTable().GetColumns().GetNbOfDataHeaders(), 16);
    EXPECT_NEAR(Cell(a, chantier, 14), -19.17, 1e-9);
    EXPECT_NEAR(Cell(a, chantier, 15), 1200, 1e-9);
    EXPECT_NEAR(Cell(a, chantier, 16), -1219.17, 1e-9);
    EXPECT_NEAR(Cell(a, undefined, 15), 0, 1e-9);
    // In mode 2 a target shows on its sign's line.
    a.SetDisplayMode(2);
    EXPECT_NEAR(Cell(a, chantier, 15, 1), 0, 1e-9);
    EXPECT_NEAR(Cell(a, chantier, 15, 2), 1200, 1e-9);
    EXPECT_NEAR(Cell(a, formation, 15, 1), -600, 1e-9);
    EXPECT_NEAR(Cell(a, formation, 15, 2), 0, 1e-9);
    a.SetDisplayMode(1);
    // Reconciled hidden: the target too; the gap is the average of the rest.
    a.SetShowStatus(true, true, false);
    EXPECT_NEAR(Cell(a, chantier, 15), 0, 1e-9);
    EXPECT_NEAR(Cell(a, chantier, 16), -4.17, 1e-9);
    EXPECT_NEAR(Cell(a, chantier, 3), 0, 1e-9);
    // In mode 3 with planned hidden, the planned line shows 0 and opens an empty mask.
    a.SetShowStatus(false, true, true);
    a.SetDisplayMode(3);
    short mask = -1;
    EXPECT_NEAR(Cell(a, chantier, 5, 1), 0, 1e-9);
    ASSERT_TRUE(Behind(a, chantier, 5, 1, nullptr, &mask).has_value());
    EXPECT_EQ(mask, 0);
    a.SetShowStatus(true, true, true);
    a.SetDisplayMode(1);

    // With VAT the January expense is whole; back without, where it was.
    a.SetDisplayTTC(true);
    EXPECT_NEAR(Cell(a, chantier, 3), -120, 1e-9);
    a.SetDisplayTTC(false);
    EXPECT_NEAR(Cell(a, chantier, 3), -100, 1e-9);
}

TEST_F(Affectations, TheDrillDownListsExactlyTheLinesBehindTheCell) {
    auto module = Open();
    VUVCompteAffectations& a = *module;
    const short chantier = Row(a, kChantier), undefined = 4;
    // The undefined row's February: the one line without allocation; April's two.
    int lines = 0;
    EXPECT_NEAR(*Behind(a, undefined, 4, 1, &lines), -40, 1e-9);
    EXPECT_EQ(lines, 1);
    EXPECT_NEAR(*Behind(a, undefined, 6, 1, &lines), 0, 1e-9);
    EXPECT_EQ(lines, 2);
    // The split line opens on its own allocation and month, not its operation's.
    EXPECT_NEAR(*Behind(a, Row(a, kDivers), 4, 1, &lines), 300, 1e-9);
    EXPECT_EQ(lines, 1);
    EXPECT_NEAR(*Behind(a, Row(a, kFormation), 3, 1), 1700, 1e-9);
    // Mode 4: line 2 of March is the March of the year before; of the total, the
    // period moved back a year.
    a.SetDisplayMode(4);
    EXPECT_NEAR(*Behind(a, chantier, 5, 2, &lines), -30, 1e-9);
    EXPECT_EQ(lines, 1);
    EXPECT_NEAR(*Behind(a, chantier, 13, 2), -30, 1e-9);
    a.SetDisplayMode(1);
    // A target, a gap or a month past the period opens nothing.
    a.SetShowObjectifs(true);
    Answers answers;
    CPScopedQuestions scoped(&answers);
    answers.text = "0";
    EXPECT_FALSE(Behind(a, chantier, 15, 1).has_value());
    EXPECT_FALSE(Behind(a, chantier, 16, 1).has_value());
    EXPECT_FALSE(Behind(a, undefined, 15, 1).has_value());
    EXPECT_FALSE(Behind(a, 6, 14, 1).has_value());
}

TEST_F(Affectations, RandomCellsEqualTheirDetailWindowsLines) {
    std::mt19937 rng(111);
    for (int i = 0; i < 150; ++i) {
        const int month = 1 + int(rng() % 12), year = 2024 + int(rng() % 3);
        const double amount = (int(rng() % 40000) - 20000) / 100.0;
        Operation op = MakeOp(amount, OpStatus(rng() % 3), Day(1 + int(rng() % 28), month, year), 0,
                              int16_t(month));
        if (rng() % 4 == 0) op.montantTva = std::round(amount * 100 / 6) / 100;
        const int32_t id = Add(op, short(rng() % 4));
        // A split takes part of its operation, of the same sign, to another allocation
        // and month.
        if (rng() % 4 == 0) {
            SousOperation line = MakeLine(std::round(amount * double(rng() % 90)) / 100.0, 0, 0,
                                          int16_t(1 + rng() % 12));
            line.affectation = short(rng() % 4);
            AddLine(id, line);
        }
    }
    auto module = Open();
    VUVCompteAffectations& a = *module;
    const short rows = short(a.GetTable().GetNbOfAffectations() + 3);
    for (const bool ttc : {false, true}) {
        a.SetDisplayTTC(ttc);
        for (short mode = 1; mode <= 5; ++mode) {
            a.SetDisplayMode(mode);
            for (int n = 0; n < 30; ++n) {
                const short row = short(1 + rng() % rows), column = short(1 + rng() % 13);
                const short line = short(1 + rng() % VUVBilanLinesOf(mode));
                // The cumulative row's total column shows 0 and opens nothing.
                if (row == rows && column == 13) continue;
                SCOPED_TRACE(std::string(ttc ? "TTC" : "HT") + " mode " + std::to_string(mode) + " row " +
                             std::to_string(row) + " column " + std::to_string(column) + " line " +
                             std::to_string(line));
                const std::optional<double> behind = Behind(a, row, column, line);
                ASSERT_TRUE(behind.has_value());
                EXPECT_NEAR(*behind, Shown(a, row, column, line), 0.005);
            }
        }
    }
}

TEST_F(Affectations, EachChangeKeepsTheCellsOfAFreshTable) {
    auto module = Open();
    module->SetDisplayMode(2);
    module->GetTable().UpdateBuffer();
    std::mt19937 rng(1968);
    std::vector<int32_t> ids;
    for (int step = 0; step < 80; ++step) {
        const int month = 1 + int(rng() % 12);
        Operation op = MakeOp((int(rng() % 20000) - 10000) / 100.0, OpStatus(rng() % 3),
                              Day(1 + int(rng() % 28), month, 2026), 0, int16_t(month));
        op.affectation = short(rng() % 4);
        if (ids.empty() || rng() % 2) {
            ids.push_back(Add(op));
        } else {
            // Moved to another allocation, month or amount: two rows change.
            const int32_t id = ids[rng() % ids.size()];
            Operation changed = Get(id);
            changed.montant = op.montant;
            changed.status = op.status;
            changed.date = op.date;
            changed.mois = op.mois;
            changed.affectation = op.affectation;
            compte.ModifyOperation(id, changed);
        }
    }
    auto fresh = Open();
    fresh->SetDisplayMode(2);
    const short rows = module->GetTable().GetRows().GetNbOfHeaders();
    ASSERT_EQ(rows, 6);
    for (short row = 1; row <= rows; ++row)
        for (short column = 1; column <= 13; ++column)
            for (short line = 1; line <= 2; ++line) {
                SCOPED_TRACE(std::to_string(row) + "/" + std::to_string(column) + "/" + std::to_string(line));
                EXPECT_NEAR(Shown(*module, row, column, line), Shown(*fresh, row, column, line), 1e-9);
            }
}

TEST_F(Affectations, PeriodsMoveWithTheKeysAndSettingsComeBack) {
    {
        VUVCompteAffectations main(compte, true);
        EXPECT_EQ(compte.GetCompteAffectations(), &main);
        main.SetPeriod(CPMonthPeriod(11, 2025, 10, 2026));
        // Shift lengthens by a month and adds a column; option moves by a month.
        PlatformSetModifierKeys(kPlatformShiftKey);
        main.DoCommand(kVUVCmdNextPeriod);
        EXPECT_EQ(main.GetPeriod().GetNbOfMonths(), 13);
        EXPECT_EQ(main.GetTable().GetColumns().GetNbOfDataHeaders(), 14);
        PlatformSetModifierKeys(kPlatformOptionKey);
        main.DoCommand(kVUVCmdNextPeriod);
        PlatformSetModifierKeys(0);
        uint16_t month = 0, year = 0;
        main.GetPeriod().GetBeginMonthYear(month, year);
        EXPECT_EQ(month, 12);
        EXPECT_EQ(year, 2025);
        EXPECT_EQ(main.GetPeriod().GetNbOfMonths(), 13);
        main.DoCommand(kVUVCmdPrevPeriod);
        main.GetPeriod().GetBeginMonthYear(month, year);
        EXPECT_EQ(month, 11);
        EXPECT_EQ(year, 2024);
        // Periods of 1 to 1,200 months only.
        EXPECT_FALSE(main.DoCmdDefinePeriodLength(0));
        EXPECT_FALSE(main.DoCmdDefinePeriodLength(1201));
        main.DoCommand(kVUVCmdPeriod3 + 3);
        bool enabled = false, checked = false;
        main.GetCommandState(kVUVCmdPeriod3 + 3, &enabled, &checked);
        EXPECT_TRUE(checked);
        main.DoCommand(kVUVCmdDisplayMode1 + 3);
        main.DoCommand(kVUVCmdAffectationsTTC);
        main.GetCommandState(kVUVCmdAffectationsHT, &enabled, &checked);
        EXPECT_FALSE(checked);
        // No pop-up in its own window: the currency command is off and not reported done.
        main.GetCommandState(kVUVCmdMenuDevise, &enabled, &checked);
        EXPECT_FALSE(enabled);
        EXPECT_FALSE(main.DoCommand(kVUVCmdMenuDevise));
    }
    EXPECT_EQ(compte.GetCompteAffectations(), nullptr);
    VUVCompteAffectationsPrefs prefs;
    compte.GetPrefs(prefs);
    EXPECT_EQ(prefs.displayMode, 4);
    EXPECT_EQ(prefs.display_ttc, 1);
    {
        VUVCompteAffectations again(compte, false);
        EXPECT_EQ(again.GetPeriod().GetNbOfMonths(), 12);
        uint16_t month = 0, year = 0;
        again.GetPeriod().GetBeginMonthYear(month, year);
        EXPECT_EQ(month, 11);
        EXPECT_EQ(year, 2024);
    }
    // A mode or a period no module writes gives the defaults.
    prefs.displayMode = 0;
    prefs.period.end = prefs.period.begin - 86400;
    compte.SetPrefs(prefs);
    VUVCompteAffectations fresh(compte, false);
    EXPECT_EQ(fresh.GetDisplayMode(), 1);
    EXPECT_EQ(fresh.GetPeriod().GetNbOfMonths(), 12);
}

TEST_F(Affectations, ATargetIsTypedAsAFormulaAndABadOneBeeps) {
    Answers answers;
    CPScopedQuestions scoped(&answers);
    auto module = Open();
    module->SetShowObjectifs(true);
    const short chantier = Row(*module, kChantier);
    answers.text = "1200/12";
    EXPECT_EQ(module->GetTable().OpenCell(chantier, 15, 1, false), nullptr);
    Affectation record;
    compte.GetAffectations()->GetResource(kChantier, &record);
    EXPECT_DOUBLE_EQ(double(record.objectif), 100);
    EXPECT_NEAR(Cell(*module, chantier, 15), 100, 1e-9);
    const uint32_t beeps = PlatformBeepCount();
    answers.text = "12*(3";
    module->GetTable().OpenCell(chantier, 15, 1, false);
    compte.GetAffectations()->GetResource(kChantier, &record);
    EXPECT_DOUBLE_EQ(double(record.objectif), 100);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
}

TEST_F(Affectations, TheAddOnFollowsItsAllocationsName) {
    VUVCompteAffectationsAffectationMonthDetailFilter filter(compte, true, 7, 2, 0, kChantier, 1, 2026);
    unsigned char name[256] = {0};
    filter.GetFilterName(name);
    EXPECT_NE(Text(name).find("Chantier"), std::string::npos) << Text(name);
    compte.GetAffectations()->SetResourceName(kChantier, PStrOf("Chantier nord").data());
    filter.GetFilterName(name);
    EXPECT_NE(Text(name).find("Chantier nord"), std::string::npos) << Text(name);
    // Gone: nothing is added, the filter stays.
    compte.GetAffectations()->RemoveResource(kChantier);
    filter.GetFilterName(name);
    EXPECT_EQ(Text(name).find("Chantier"), std::string::npos) << Text(name);
    // Without allocation nothing is added either.
    VUVCompteAffectationsMonthDetailFilter none(compte, true, 7, 2, 0, 2, 2026);
    unsigned char plain[256] = {0};
    none.GetFilterName(plain);
    EXPECT_EQ(Text(plain).find(", ,"), std::string::npos) << Text(plain);
}

TEST(AffectationsEmpty, WithoutAllocationsTheUndefinedTotalAndCumulRowsRemain) {
    RuleSelectionModule selection;
    gRecordHooks.selectionModule = &selection;
    {
        MemoryCompte compte;
        compte.Open();
        Operation op = MakeOp(-12, kOpPointe, Day(2, 3, 2026));
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        VUVCompteAffectations a(compte, false);
        a.SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
        EXPECT_EQ(a.GetTable().GetRows().GetNbOfHeaders(), 3);
        a.GetTable().BeforeGettingData(1);
        EXPECT_NEAR(a.GetTable().GetNumData(1, 3, 1, nullptr, nullptr, nullptr), -12, 1e-9);
    }
    gRecordHooks.selectionModule = nullptr;
}

// The account's command opens the table in a window of its own, once; the upkeep works
// on its selected rows.
class AffectationsWindow : public HeadlessFixture {
protected:
    RuleSelectionModule selection;
    MemoryCompte compte;
    void SetUp() override {
        HeadlessFixture::SetUp();
        VUVInstallAccountModules();
        compte.Open();
    }
};

TEST_F(AffectationsWindow, TheAccountsCommandAndItsScriptingObjectOpenTheTable) {
    bool enabled = false;
    ASSERT_TRUE(compte.GetCommandState(kVUVCmdShowAffectations, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(compte.DoCommand(kVUVCmdShowAffectations));
    auto* module = dynamic_cast<VUVCompteAffectations*>(compte.GetCompteAffectations());
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->GetWindow(), nullptr);
    EXPECT_TRUE(module->GetWindow()->IsVisible());
    ASSERT_NE(module->GetFrontTableView(), nullptr);
    unsigned char title[256] = {0};
    module->GetWindow()->GetName(title);
    EXPECT_EQ(Text(title).rfind("Affectations par mois de ", 0), 0u) << Text(title);
    EXPECT_NE(Text(title).find(" - hors TVA"), std::string::npos) << Text(title);
    module->DoCommand(kVUVCmdAffectationsTTC);
    module->GetWindow()->GetName(title);
    EXPECT_NE(Text(title).find(" - TVA comprise"), std::string::npos) << Text(title);
    compte.DoCommand(kVUVCmdShowAffectations);
    EXPECT_EQ(compte.GetCompteAffectations(), module);
    // Closing its window closes it; the scripting object opens it again.
    module->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_EQ(compte.GetCompteAffectations(), nullptr);
    VUVCompteModuleCreatorObject creator(compte);
    creator.SetObjectProperty(kVUVModuleCodeProperty, CPModelValue::Unsigned(CPFourCC("eBiA")));
    creator.GetPlatformModelObject();
    ASSERT_NE(compte.GetCompteAffectations(), nullptr);
    EXPECT_EQ(compte.GetCompteAffectations()->GetModuleType(), CPFourCC("eBiA"));
    delete compte.GetCompteAffectations();
}

TEST_F(AffectationsWindow, RenamingOntoAnotherNameMergesAndGroupingKeepsTheTarget) {
    Answers answers;
    CPScopedQuestions scoped(&answers);
    for (short id = 1; id <= 5; ++id) {
        Affectation record;
        compte.GetAffectations()->AddResource(id, PStrOf("Aff" + std::to_string(id)).data(), record, nullptr);
    }
    Affectation libre;
    compte.GetAffectations()->AddResource(9, PStrOf("Libre").data(), libre, nullptr);
    std::vector<int32_t> ops;
    for (short id = 1; id <= 5; ++id) {
        Operation op = MakeOp(-10 * id, kOpPointe, Day(3, 3, 2026));
        op.affectation = id;
        int32_t opId = 0;
        compte.AddOperation(op, &opId, false);
        ops.push_back(opId);
    }
    compte.DoCommand(kVUVCmdShowAffectations);
    auto* module = dynamic_cast<VUVCompteAffectations*>(compte.GetCompteAffectations());
    ASSERT_NE(module, nullptr);
    CPTableSelection& selection = *module->GetFrontTableView()->GetSelection();
    auto select = [&](short id, uint16_t modifiers) {
        if (modifiers == 0) selection.ClearSelection();
        selection.SelectRow(module->GetTable().GetRows().GetHeaderIndex(id), modifiers);
    };
    auto affectationOf = [&](int32_t opId) {
        Operation op;
        compte.GetOperation(opId, &op);
        return op.affectation;
    };
    // The undefined row is no allocation: nothing to rename.
    selection.SelectRow(short(module->GetTable().GetNbOfAffectations() + 1), 0);
    EXPECT_FALSE(module->AffectationSelected());

    // Deleting a used allocation is refused with an alert.
    select(1, 0);
    module->DoCommand(kVUVCmdDeleteCategorie);
    EXPECT_EQ(answers.alerts, 1);
    EXPECT_TRUE(compte.GetAffectations()->ResourceExists(1));
    // Onto another's name: refused, nothing changes; accepted, the two become one.
    answers.text = "Aff2";
    answers.confirm = false;
    module->DoCommand(kVUVCmdRenameCategorie);
    EXPECT_TRUE(compte.GetAffectations()->ResourceExists(1));
    EXPECT_EQ(affectationOf(ops[0]), 1);
    answers.confirm = true;
    module->DoCommand(kVUVCmdRenameCategorie);
    EXPECT_EQ(answers.confirms, 2);
    EXPECT_FALSE(compte.GetAffectations()->ResourceExists(1));
    EXPECT_EQ(affectationOf(ops[0]), 2);
    // Aff3, Aff4 and Aff5 grouped into Aff4: their operations move, Aff4 stays.
    select(3, 0);
    select(4, 0x100);
    select(5, 0x100);
    answers.chosen = 4;
    module->DoCommand(kVUVCmdGroupCategories);
    EXPECT_FALSE(compte.GetAffectations()->ResourceExists(3));
    EXPECT_FALSE(compte.GetAffectations()->ResourceExists(5));
    EXPECT_TRUE(compte.GetAffectations()->ResourceExists(4));
    EXPECT_EQ(affectationOf(ops[2]), 4);
    EXPECT_EQ(affectationOf(ops[4]), 4);
    // An unused allocation goes after the confirmation.
    select(9, 0);
    module->DoCommand(kVUVCmdDeleteCategorie);
    EXPECT_FALSE(compte.GetAffectations()->ResourceExists(9));
    delete module;
}

} // namespace
