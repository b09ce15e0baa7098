// The account's category balance: each mode's cells against figures worked by hand,
// the operations behind a number summing to it, the period and settings, and the
// balance opened by the account's command in a window of its own.
#include "accountmodules/VUVCompteBilan.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/HeadlessFixture.h"

#include "account/VUVDetailFilter.h"
#include "account/VUVCompteModuleCreator.h"
#include "core/CPQuestions.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPWindow.h"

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

enum : short { kCourses = 1, kSalaire = 2, kLivret = 3 };

std::vector<unsigned char> PStrOf(const std::string& text) {
    std::vector<unsigned char> out(text.size() + 1);
    out[0] = uint8_t(text.size());
    std::memcpy(out.data() + 1, text.data(), text.size());
    return out;
}

struct Bilan : TotauxFixture {
    Bilan() {
        AddCategorie(kCourses, "Courses", 1, -120);
        AddCategorie(kSalaire, "Salaire", 2, 0);
        AddCategorie(kLivret, "Livret", 3, 0);
        Add(MakeOp(-50, kOpEngage, Day(10, 11, 2025), kCourses, 11));
        Operation vat = MakeOp(-120, kOpPointe, Day(5, 1, 2026), kCourses, 1);
        vat.montantTva = -20;
        Add(vat);
        // The salary puts 300 aside on the savings book, counted in February.
        const int32_t salaire = Add(MakeOp(2000, kOpPointe, Day(28, 1, 2026), kSalaire, 1));
        AddLine(salaire, MakeLine(300, 0, kLivret, 2));
        Add(MakeOp(-30, kOpPrevu, Day(15, 3, 2025), kCourses, 3));
        Add(MakeOp(-80, kOpPointe, Day(20, 3, 2026), kCourses, 3));
        Add(MakeOp(-10, kOpPointe, Day(1, 12, 2026), kCourses, 12));
    }
    void AddCategorie(short id, const char* name, TypeOfCategorie type, double objectif) {
        Categorie record;
        record.type = type;
        record.objectif = objectif;
        Str255 text = {};
        text[0] = uint8_t(std::strlen(name));
        std::memcpy(text + 1, name, text[0]);
        compte.GetCategories()->AddResource(id, text, record, nullptr);
    }
    // A balance over November 2025 to October 2026.
    std::unique_ptr<VUVCompteBilan> Open(TypeOfBilan kind = 0) {
        std::unique_ptr<VUVCompteBilan> bilan;
        if (kind == 0)
            bilan = std::make_unique<VUVCompteBilan>(compte, 0, *compte.GetCategories(), false);
        else
            bilan = std::make_unique<VUVCompteSubBilan>(compte, kind, false);
        bilan->SetPeriod(CPMonthPeriod(11, 2025, 10, 2026));
        return bilan;
    }
    static short Row(VUVCompteBilan& b, short id) { return b.GetTable().GetRows().GetHeaderIndex(id); }
    static double Cell(VUVCompteBilan& b, short row, short column, short line = 1) {
        b.GetTable().BeforeGettingData(row);
        return b.GetTable().GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    static double Total(VUVCompteBilan& b, short column, short line = 1) {
        b.GetTable().BeforeGettingTotal();
        return b.GetTable().GetNumTotal(column, line, nullptr, nullptr, nullptr);
    }
    static double Cumul(VUVCompteBilan& b, short column, short line = 1) {
        b.GetTable().BeforeGettingCumul();
        return b.GetTable().GetNumCumul(column, line, nullptr, nullptr, nullptr);
    }
    // The lines of the detail behind a cell; nullopt when the cell opens none.
    static std::optional<double> Behind(VUVCompteBilan& b, short row, short column, short line) {
        std::unique_ptr<CPCellViewer> viewer(b.GetTable().OpenCell(row, column, line, false));
        auto* filter = dynamic_cast<VUVDetailFilter*>(viewer.get());
        if (!filter) return std::nullopt;
        Feed feed;
        filter->SetDetail(feed);
        filter->Preload();
        filter->DetailGone(feed);
        return feed.sum;
    }
};

TEST_F(Bilan, EachModeShowsTheFiguresWorkedByHand) {
    auto bilan = Open();
    VUVCompteBilan& b = *bilan;
    const short courses = Row(b, kCourses), salaire = Row(b, kSalaire), livret = Row(b, kLivret);
    struct Case {
        const char* name;
        short mode;
        short row, column, line;
        double value;
    };
    // Columns: 1 November 25, 3 January 26, 4 February, 5 March, 13 the total.
    const std::vector<Case> cases = {
        {"net, VAT off", 1, courses, 3, 1, -100},
        {"net, November of the year before", 1, courses, 1, 1, -50},
        {"net, the salary less its split", 1, salaire, 3, 1, 1700},
        {"net, the split in its own month", 1, livret, 4, 1, 300},
        {"net, December 2026 is outside", 1, courses, 12, 1, 0},
        {"net total", 1, courses, 13, 1, -230},
        {"expenses", 2, courses, 3, 1, -100},
        {"no income in an expense", 2, courses, 3, 2, 0},
        {"income", 2, salaire, 3, 2, 1700},
        {"planned line of a committed amount", 3, courses, 1, 1, 0},
        {"committed", 3, courses, 1, 2, -50},
        {"reconciled", 3, courses, 5, 3, -80},
        {"this year's March", 4, courses, 5, 1, -80},
        {"March a year back", 4, courses, 5, 2, -30},
        {"March two years back", 5, courses, 5, 3, 0},
        {"a line the mode does not have", 1, courses, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.SetDisplayMode(c.mode);
        EXPECT_NEAR(Cell(b, c.row, c.column, c.line), c.value, 1e-9);
    }
    b.SetDisplayMode(1);
    // Total and cumulative rows over every category.
    EXPECT_NEAR(Total(b, 3), 1600, 1e-9);
    EXPECT_NEAR(Cumul(b, 4), -50 + 1600 + 300, 1e-9);
    EXPECT_NEAR(Cumul(b, 13), 0, 1e-9);

    // Average, target and gap, rounded to two decimals.
    b.SetShowObjectifs(true);
    EXPECT_EQ(b.GetTable().GetColumns().GetNbOfDataHeaders(), 16);
    EXPECT_NEAR(Cell(b, courses, 14), -19.17, 1e-9);
    EXPECT_NEAR(Cell(b, courses, 15), -120, 1e-9);
    EXPECT_NEAR(Cell(b, courses, 16), 100.83, 1e-9);
    // Reconciled hidden: the target too; the gap is the average alone.
    b.SetShowStatus(true, true, false);
    EXPECT_NEAR(Cell(b, courses, 15), 0, 1e-9);
    EXPECT_NEAR(Cell(b, courses, 16), -4.17, 1e-9);
    EXPECT_NEAR(Cell(b, courses, 3), 0, 1e-9);
    // Only committed amounts in mode 3: the planned and reconciled lines show 0.
    b.SetShowStatus(false, true, false);
    b.SetDisplayMode(3);
    EXPECT_NEAR(Cell(b, courses, 1, 1), 0, 1e-9);
    EXPECT_NEAR(Cell(b, courses, 1, 2), -50, 1e-9);
    EXPECT_NEAR(Cell(b, courses, 1, 3), 0, 1e-9);
}

TEST_F(Bilan, HeadersFollowThePeriodAndTheKind) {
    auto bilan = Open();
    unsigned char name[256] = {0}, style = 0;
    bilan->GetTable().GetColumns().GetHeaderName(3, name, &style, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Janvier 26");
    bilan->GetTable().GetColumns().GetHeaderName(13, name, &style, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Total");
    EXPECT_EQ(style, 1);
    EXPECT_EQ(bilan->GetModuleType(), CPFourCC("eBil"));

    // The expense balance keeps its kind's rows as categories change kind.
    auto depenses = Open(1);
    EXPECT_EQ(depenses->GetTable().GetRows().GetNbOfDataHeaders(), 1);
    EXPECT_EQ(depenses->GetModuleType(), CPFourCC("eBiD"));
    Categorie record;
    compte.GetCategories()->GetResource(kCourses, &record);
    record.type = 2;
    compte.GetCategories()->SetResource(kCourses, record);
    EXPECT_EQ(depenses->GetTable().GetRows().GetNbOfDataHeaders(), 0);
    EXPECT_EQ(bilan->GetTable().GetRows().GetNbOfDataHeaders(), 3);
}

TEST_F(Bilan, TheOperationsBehindANumberSumToIt) {
    std::mt19937 rng(68);
    // More operations over two years, some split, some with VAT.
    for (int i = 0; i < 120; ++i) {
        const int month = 1 + int(rng() % 12), year = 2024 + int(rng() % 3);
        const double amount = (int(rng() % 40000) - 20000) / 100.0;
        Operation op = MakeOp(amount, OpStatus(rng() % 3), Day(1 + int(rng() % 28), month, year),
                              short(1 + rng() % 3), int16_t(month));
        if (rng() % 4 == 0) op.montantTva = std::round(amount * 100 / 6) / 100;
        const int32_t id = Add(op);
        // A split takes part of its operation, of the same sign, to another category
        // and month. (A split larger than its operation leaves a remainder of the
        // other sign, which the totals keep on the operation's side but a detail of
        // expenses or income lists by its own sign.)
        if (rng() % 5 == 0)
            AddLine(id, MakeLine(std::round(amount * double(rng() % 90)) / 100.0, 0, short(1 + rng() % 3),
                                 int16_t(1 + rng() % 12)));
    }
    auto bilan = Open();
    VUVCompteBilan& b = *bilan;
    const short rows = b.GetTable().GetRows().CPResourceTableHeader::GetNbOfDataHeaders();
    for (short mode = 1; mode <= 5; ++mode) {
        b.SetDisplayMode(mode);
        for (int n = 0; n < 40; ++n) {
            const short row = short(1 + rng() % (rows + 2)), column = short(1 + rng() % 13);
            const short line = short(1 + rng() % VUVBilanLinesOf(mode));
            // The cumulative row's total column opens nothing.
            if (row == rows + 2 && column == 13) continue;
            SCOPED_TRACE("mode " + std::to_string(mode) + " row " + std::to_string(row) + " column " +
                         std::to_string(column) + " line " + std::to_string(line));
            const double shown = row <= rows ? Cell(b, row, column, line)
                                 : row == rows + 1 ? Total(b, column, line)
                                                   : Cumul(b, column, line);
            const std::optional<double> behind = Behind(b, row, column, line);
            ASSERT_TRUE(behind.has_value());
            EXPECT_NEAR(*behind, shown, 0.005);
        }
    }
    // Outside the period, and the target of the total row, nothing opens.
    b.SetShowObjectifs(true);
    EXPECT_FALSE(Behind(b, short(rows + 1), 15, 1).has_value());
    EXPECT_FALSE(Behind(b, 1, 16, 1).has_value());
}

TEST_F(Bilan, EachChangeKeepsTheCellsOfAFreshBalance) {
    auto bilan = Open();
    bilan->SetDisplayMode(2);
    bilan->GetTable().UpdateBuffer();
    std::mt19937 rng(1968);
    std::vector<int32_t> ids;
    for (int step = 0; step < 60; ++step) {
        const int month = 1 + int(rng() % 12);
        Operation op = MakeOp((int(rng() % 20000) - 10000) / 100.0, OpStatus(rng() % 3),
                              Day(1 + int(rng() % 28), month, 2026), short(1 + rng() % 3), int16_t(month));
        if (ids.empty() || rng() % 2) {
            ids.push_back(Add(op));
        } else {
            const int32_t id = ids[rng() % ids.size()];
            compte.ModifyOperation(id, op);
        }
    }
    auto fresh = Open();
    fresh->SetDisplayMode(2);
    const short rows = bilan->GetTable().GetRows().GetNbOfHeaders();
    for (short row = 1; row <= rows; ++row)
        for (short column = 1; column <= 13; ++column)
            for (short line = 1; line <= 2; ++line) {
                SCOPED_TRACE(std::to_string(row) + "/" + std::to_string(column) + "/" + std::to_string(line));
                const double a = row <= 3 ? Cell(*bilan, row, column, line)
                                 : row == 4 ? Total(*bilan, column, line)
                                            : Cumul(*bilan, column, line);
                const double b = row <= 3 ? Cell(*fresh, row, column, line)
                                 : row == 4 ? Total(*fresh, column, line)
                                            : Cumul(*fresh, column, line);
                EXPECT_NEAR(a, b, 1e-9);
            }
}

TEST_F(Bilan, ATargetTypedAsAFormulaIsStored) {
    struct Answers : CPQuestions {
        std::string answer;
        bool AskText(const PlatformMessage&, std::string& text) override {
            text = answer;
            return true;
        }
        void Alert(const PlatformMessage&) override { ++alerts; }
        int alerts = 0;
    } answers;
    CPScopedQuestions scoped(&answers);
    auto bilan = Open();
    bilan->SetShowObjectifs(true);
    const short courses = Row(*bilan, kCourses);
    answers.answer = "1200/12";
    EXPECT_EQ(bilan->GetTable().OpenCell(courses, 15, 1, true), nullptr);
    Categorie record;
    compte.GetCategories()->GetResource(kCourses, &record);
    EXPECT_DOUBLE_EQ(double(record.objectif), 100);
    EXPECT_NEAR(Cell(*bilan, courses, 15), 100, 1e-9);
    // A formula that does not read is reported and changes nothing.
    answers.answer = "12*(3";
    bilan->GetTable().OpenCell(courses, 15, 1, true);
    compte.GetCategories()->GetResource(kCourses, &record);
    EXPECT_DOUBLE_EQ(double(record.objectif), 100);
    EXPECT_EQ(answers.alerts, 1);
}

TEST_F(Bilan, SettingsAreSharedByTheKindsAndBadOnesGiveTheDefaults) {
    {
        VUVCompteSubBilan recettes(compte, 2, true);
        EXPECT_EQ(compte.GetCompteBilan(2), &recettes);
        recettes.SetPeriod(CPMonthPeriod(4, 2025, 9, 2025));
        recettes.SetDisplayMode(4);
    }
    EXPECT_EQ(compte.GetCompteBilan(2), nullptr);
    {
        VUVCompteSubBilan depenses(compte, 1, true);
        uint16_t month = 0, year = 0;
        depenses.GetPeriod().GetBeginMonthYear(month, year);
        EXPECT_EQ(month, 4);
        EXPECT_EQ(depenses.GetPeriod().GetNbOfMonths(), 6);
        EXPECT_EQ(depenses.GetDisplayMode(), 4);
        // Periods of 1 to 1,200 months only.
        EXPECT_FALSE(depenses.DoCmdDefinePeriodLength(0));
        EXPECT_FALSE(depenses.DoCmdDefinePeriodLength(1201));
        EXPECT_TRUE(depenses.DoCmdDefinePeriodLength(1200));
        EXPECT_EQ(depenses.GetPeriod().GetNbOfMonths(), 1200);
        bool enabled = false, checked = true;
        depenses.GetCommandState(kVUVCmdPeriod3 + 3, &enabled, &checked);
        EXPECT_FALSE(checked);
        depenses.DoCommand(kVUVCmdPeriod3 + 3);
        depenses.GetCommandState(kVUVCmdPeriod3 + 3, &enabled, &checked);
        EXPECT_TRUE(checked);
    }
    VUVCompteBilanPrefs prefs;
    compte.GetPrefs(0, prefs);
    prefs.displayMode = 9;
    prefs.period.end = prefs.period.begin - 86400;
    compte.SetPrefs(0, prefs);
    auto bilan = Open();
    EXPECT_EQ(bilan->GetDisplayMode(), 1);
    VUVCompteBilan fresh(compte, 0, *compte.GetCategories(), false);
    EXPECT_EQ(fresh.GetPeriod().GetNbOfMonths(), 12);
}

TEST_F(Bilan, PeriodsMoveByTheirLengthAndTheStatusCommandsStoreTheFlags) {
    auto bilan = Open();
    bilan->DoCommand(kVUVCmdNextPeriod);
    uint16_t month = 0, year = 0;
    bilan->GetPeriod().GetBeginMonthYear(month, year);
    EXPECT_EQ(month, 11);
    EXPECT_EQ(year, 2026);
    bilan->DoCommand(kVUVCmdPrevPeriod);
    bilan->GetPeriod().GetBeginMonthYear(month, year);
    EXPECT_EQ(year, 2025);
    bool enabled = true, checked = false;
    bilan->GetCommandState(kVUVShowAllCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    bilan->DoCommand(kVUVShowPointeCommand);
    EXPECT_FALSE(bilan->ShowPointe());
    VUVCompteBilanPrefs prefs;
    bilan->GetPrefs(&prefs);
    EXPECT_EQ(prefs.showPointe, 0);
    bilan->GetCommandState(kVUVShowAllCommand, &enabled, &checked);
    EXPECT_TRUE(enabled);
}

TEST_F(Bilan, CategoriesOfNoKindTakeOneFromTheirLastTwoYears) {
    PlatformDateTime now;
    PlatformSecondsToDate(CPGetDate(), now);
    const int month = now.month == 1 ? 12 : now.month - 1, year = now.month == 1 ? now.year - 1 : now.year;
    AddCategorie(4, "Divers", 0, 0);
    AddCategorie(5, "Remboursements", 0, 0);
    Add(MakeOp(40, kOpPointe, Day(10, month, year), 4, int16_t(month)));
    Add(MakeOp(-40, kOpPointe, Day(12, month, year), 4, int16_t(month)));
    Add(MakeOp(10, kOpPointe, Day(12, month, year), 5, int16_t(month)));
    auto bilan = Open();
    bilan->CheckCategories();
    Categorie record;
    compte.GetCategories()->GetResource(4, &record);
    EXPECT_EQ(record.type, 1);
    compte.GetCategories()->GetResource(5, &record);
    EXPECT_EQ(record.type, 2);
}

// The account's command opens the balance in a window of its own, once.
class BilanWindow : public HeadlessFixture {
protected:
    RuleSelectionModule selection;
    MemoryCompte compte;
    void SetUp() override {
        HeadlessFixture::SetUp();
        VUVInstallAccountModules();
        compte.Open();
    }
};

TEST_F(BilanWindow, TheAccountsCommandAndItsScriptingObjectOpenTheBalance) {
    EXPECT_TRUE(compte.DoCommand(1104));
    auto* bilan = dynamic_cast<VUVCompteBilan*>(compte.GetCompteBilan(0));
    ASSERT_NE(bilan, nullptr);
    ASSERT_NE(bilan->GetWindow(), nullptr);
    EXPECT_TRUE(bilan->GetWindow()->IsVisible());
    ASSERT_NE(bilan->GetFrontTableView(), nullptr);
    unsigned char title[256] = {0};
    bilan->GetWindow()->GetName(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]).rfind("Bilan des cat", 0), 0u);
    compte.DoCommand(1104);
    EXPECT_EQ(compte.GetCompteBilan(0), bilan);
    // The income balance through the account's scripting.
    VUVCompteModuleCreatorObject creator(compte);
    creator.SetObjectProperty(kVUVModuleCodeProperty, CPModelValue::Unsigned(CPFourCC("eBiR")));
    creator.GetPlatformModelObject();
    EXPECT_NE(compte.GetCompteBilan(2), nullptr);
    delete compte.GetCompteBilan(2);
    // Closing its window closes the balance.
    bilan->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_EQ(compte.GetCompteBilan(0), nullptr);
}

// Category upkeep from the balance's selected row: a rename onto an existing name
// merges after the confirmation, a category in use is not deleted, a group keeps the
// chosen category only.
TEST_F(BilanWindow, RenamingOntoAnotherNameMergesAndAUsedCategoryStays) {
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
    for (short id = 1; id <= 4; ++id) {
        Categorie record;
        const std::string name = "Cat" + std::to_string(id);
        compte.GetCategories()->AddResource(id, PStrOf(name).data(), record, nullptr);
    }
    Operation op;
    op.montant = -10;
    op.categorie = 1;
    op.date = CPGetDate(3, 3, 2026);
    op.mois = 3;
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    compte.DoUserShowBilan(0);
    auto* bilan = dynamic_cast<VUVCompteBilan*>(compte.GetCompteBilan(0));
    ASSERT_NE(bilan, nullptr);
    CPTableSelection& selection = *bilan->GetFrontTableView()->GetSelection();
    auto select = [&](short id) { selection.SelectRow(bilan->GetTable().GetRows().GetHeaderIndex(id), 0); };

    // Deleting the used category is refused with an alert.
    select(1);
    bilan->DoCommand(kVUVCmdDeleteCategorie);
    EXPECT_EQ(answers.alerts, 1);
    EXPECT_TRUE(compte.GetCategories()->ResourceExists(1));
    // Refused merge: nothing changes; accepted: the operation goes to Cat2, Cat1 goes.
    answers.name = "Cat2";
    answers.confirm = false;
    bilan->DoCommand(kVUVCmdRenameCategorie);
    EXPECT_TRUE(compte.GetCategories()->ResourceExists(1));
    answers.confirm = true;
    bilan->DoCommand(kVUVCmdRenameCategorie);
    EXPECT_EQ(answers.confirms, 2);
    EXPECT_FALSE(compte.GetCategories()->ResourceExists(1));
    Operation moved;
    compte.GetOperation(id, &moved);
    EXPECT_EQ(moved.categorie, 2);
    // Cat3 and Cat4 grouped into Cat4.
    select(3);
    selection.SelectRow(bilan->GetTable().GetRows().GetHeaderIndex(4), 0x100);
    answers.chosen = 4;
    bilan->DoCommand(kVUVCmdGroupCategories);
    EXPECT_FALSE(compte.GetCategories()->ResourceExists(3));
    EXPECT_TRUE(compte.GetCategories()->ResourceExists(4));
    delete bilan;
}

} // namespace
