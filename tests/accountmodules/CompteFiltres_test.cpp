// The account's saved filters by month: each mode's cells against figures worked by
// hand, the operations behind every number summing to it, the sets and filters made,
// renamed, reordered, copied, moved and deleted, whole sets made from a category, and
// the analysis opened by the account's command in a window of its own.
#include "account/VUVDocumentHooks.h"
#include "accountmodules/VUVCompteFiltres.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "records/VUVRecordHooks.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/HeadlessFixture.h"

#include "account/VUVCompteModuleCreator.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDetailFilter.h"
#include "accountmodules/VUVCompteBilan.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "records/VUVFilterSets.h"
#include "records/VUVSelectionCriteria.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

using namespace totals_test;

namespace {

// What a detail window would list: the sum of the lines a filter hands over.
struct Feed : VUVDetailFeed {
    double sum = 0;
    CPBroadcaster broadcaster;
    void AddItemToDetail(DetailItemType, VUVCompte&, int32_t, int32_t, uint32_t, double amount, OpStatus, bool,
                         bool) override {
        sum += amount;
    }
    void RemoveItemFromDetail(DetailItemType, VUVCompte&, int32_t, int32_t, uint32_t, double amount, OpStatus,
                              bool) override {
        sum -= amount;
    }
    void Reset() override { sum = 0; }
    void Preload() override {}
    void FilterMustDie() override {}
    void BeginLoad() override {}
    void EndLoad() override {}
    VUVDetail* GetDetailWindow() override { return nullptr; }
    CPBroadcaster& GetDetailBroadcaster() override { return broadcaster; }
};

// The person at the keyboard: texts typed in turn (none left: cancel), yes or no, the
// record chosen; what was said is kept as (list, item).
struct Answers : CPQuestions {
    std::deque<std::string> texts;
    bool yes = true;
    short chosen = 0;
    std::vector<std::pair<short, short>> said;
    std::vector<std::string> asked;
    bool AskText(const PlatformMessage& prompt, std::string& text) override {
        asked.push_back(prompt.text);
        if (texts.empty()) return false;
        text = texts.front();
        texts.pop_front();
        return true;
    }
    bool YesNo(const PlatformMessage& message) override {
        asked.push_back(message.text);
        return yes;
    }
    void Alert(const PlatformMessage& message) override { said.emplace_back(message.listId, message.index); }
    bool ChooseRecord(const unsigned char*, CPResourceSet&, short& id, bool, bool, PlatformPoint&) override {
        id = chosen;
        return chosen != 0;
    }
};

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::vector<unsigned char> PStrOf(const std::string& text) {
    std::vector<unsigned char> out(text.size() + 1);
    out[0] = uint8_t(text.size());
    std::memcpy(out.data() + 1, text.data(), text.size());
    return out;
}

// A headless window server for the life of a scope, for the tests that need the
// module's own window.
struct Headless : HeadlessFixture {
    Headless() { SetUp(); }
    ~Headless() override { TearDown(); }
    void TestBody() override {}
};

enum : short { kCourses = 1, kSalaire = 2, kMaison = 1, kTravail = 2, kVacances = 3 };

struct Filtres : TotauxFixture {
    short set = 0, all = 0, courses = 0, home = 0;
    std::unique_ptr<VUVCompteFiltres> module;

    Filtres() {
        // The program's criteria, as the application installs them.
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        Named(compte.GetCategories(), kCourses, "Courses");
        Named(compte.GetCategories(), kSalaire, "Salaire");
        Named(compte.GetAffectations(), kMaison, "Maison");
        Named(compte.GetAffectations(), kTravail, "Travail");
        Named(compte.GetAffectations(), kVacances, "Vacances");
        // March 2026: shopping 100 committed and 40 planned, salary 500 reconciled;
        // March 2025: shopping 80 reconciled; July 2026: shopping 30 committed.
        Add(Alloc(MakeOp(-100, kOpEngage, Day(10, 3), kCourses), kMaison));
        Add(MakeOp(-40, kOpPrevu, Day(12, 3), kCourses));
        Add(Alloc(MakeOp(500, kOpPointe, Day(28, 3), kSalaire), kTravail));
        Add(Alloc(MakeOp(-80, kOpPointe, Day(10, 3, 2025), kCourses), kMaison));
        Add(Alloc(MakeOp(-30, kOpEngage, Day(5, 7), kCourses), kMaison));
        all = AddMask("Tout", 0, 0);
        courses = AddMask("[12]Courses", kCourses, 0);
        home = AddMask("Maison", 0, kMaison);
        set = AddSet("Budget", {all, courses, home});
    }
    // A filter of one category, one allocation, or of everything (0, 0).
    short AddMask(const std::string& name, short categorie, short affectation) {
        VUVSelectionMask mask;
        if (categorie != 0) mask.SetList(&VUVSelectionMask::cate, NewIdList(&categorie, 1));
        if (affectation != 0) mask.SetList(&VUVSelectionMask::affe, NewIdList(&affectation, 1));
        const short id = compte.GetFilters()->GetUniqueID();
        compte.GetFilters()->AddResource(id, PStrOf(name).data(), mask, nullptr);
        return id;
    }
    static Operation Alloc(Operation op, short affectation) {
        op.affectation = affectation;
        return op;
    }
    template <class Record> static void Named(CPResourceSet_T<Record>* records, short id, const std::string& name) {
        records->AddResource(id, PStrOf(name).data(), Record(), nullptr);
    }
    short AddSet(const std::string& name, std::vector<short> filters) {
        CPResourceSet* sets = compte.GetFiltersSets();
        const short id = sets->GetUniqueID();
        const int32_t none = 0;
        sets->AddResource(id, PStrOf(name).data(), &none, sizeof none, nullptr);
        for (short f : filters) EXPECT_TRUE(sets->SetSupResourceID(f, id));
        return id;
    }
    // The analysis over 2026, showing the set.
    VUVCompteFiltres& Open(short shown) {
        module = std::make_unique<VUVCompteFiltres>(compte, false);
        module->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
        module->SelectFiltersSet(shown);
        return *module;
    }
    short Rows() { return module->GetTable().GetRows().GetNbOfDataHeaders(); }
    short Row(short filter) { return module->GetTable().GetRows().GetHeaderIndex(filter); }
    std::vector<short> Members(short s) {
        std::vector<short> ids;
        CPResourceSet* sets = compte.GetFiltersSets();
        for (short n = 1; n <= sets->GetSubResourcesCount(s); ++n) ids.push_back(sets->GetNthSubResource(s, n));
        return ids;
    }
    std::string RowName(short row) {
        Str255 name = {0};
        module->GetTable().GetRows().GetHeaderName(row, name, nullptr, nullptr);
        return Text(name);
    }
    double Cell(short row, short column, short line = 1) {
        VUVCompteFiltresTable& table = module->GetTable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        if (row == Rows() + 1) return table.GetNumTotal(column, line, nullptr, nullptr, nullptr);
        return table.GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    // The lines of the detail behind a cell; nullopt when the cell opens none.
    std::optional<double> Behind(short row, short column, short line) {
        std::unique_ptr<CPCellViewer> viewer(module->GetTable().OpenCell(row, column, line, false));
        auto* filter = dynamic_cast<VUVDetailFilter*>(viewer.get());
        if (!filter) return std::nullopt;
        Feed feed;
        filter->SetDetail(feed);
        filter->Preload();
        filter->DetailGone(feed);
        return feed.sum;
    }
};

TEST_F(Filtres, EachModeShowsTheFiguresWorkedByHand) {
    Open(set);
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(RowName(Row(courses)), "Courses") << "the bracketed number is not shown";
    const short c = Row(courses), a = Row(all), h = Row(home), total = 13;
    struct Case {
        short mode, row, column, line;
        double value;
    };
    const Case cases[] = {
        {1, c, 3, 1, -140},  {1, a, 3, 1, 360},   {1, h, 3, 1, -100}, {1, c, total, 1, -170},
        {1, c, 7, 1, -30},   {1, c, 4, 1, 0},                                   // one line per cell
        {2, a, 3, 1, -140},  {2, a, 3, 2, 500},                                 // expenses, income
        {3, c, 3, 1, -40},   {3, c, 3, 2, -100},  {3, a, 3, 3, 500},            // by status
        {4, c, 3, 1, -140},  {4, c, 3, 2, -80},   {4, c, total, 2, -80},        // a year earlier
        {5, c, 3, 3, 0},     {5, a, 3, 2, -80},   {5, h, total, 2, -80}, {5, h, total, 1, -130},
    };
    for (const Case& k : cases) {
        module->SetDisplayMode(k.mode);
        EXPECT_NEAR(Cell(k.row, k.column, k.line), k.value, 1e-9)
            << "mode " << k.mode << " row " << k.row << " column " << k.column << " line " << k.line;
    }
    // The total row adds the filters; only the shown statuses count.
    module->SetDisplayMode(1);
    EXPECT_NEAR(Cell(short(Rows() + 1), 3), 360 - 140 - 100, 1e-9);
    module->SetShowStatus(false, true, true);
    EXPECT_NEAR(Cell(c, 3), -100, 1e-9);
    // The average is over every month of the period, rounded as results are.
    module->SetShowStatus(true, true, true);
    module->SetShowAverage(true);
    EXPECT_EQ(module->GetTable().GetColumns().GetNbOfDataHeaders(), 14);
    EXPECT_NEAR(Cell(c, 14), CPArrondi(-170.0 / 12, 2), 1e-9);
    EXPECT_TRUE(module->DoCommand(kVUVCmdFiltresAverage));
    EXPECT_EQ(module->GetTable().GetColumns().GetNbOfDataHeaders(), 13);
}

TEST_F(Filtres, EveryNumberOpensTheOperationsBehindIt) {
    Open(set);
    for (short mode = 1; mode <= 5; ++mode) {
        module->SetDisplayMode(mode);
        for (short row = 1; row <= Rows(); ++row)
            for (short column = 1; column <= 13; ++column)
                for (short line = 1; line <= VUVBilanLinesOf(mode); ++line) {
                    const std::optional<double> sum = Behind(row, column, line);
                    ASSERT_TRUE(sum) << "mode " << mode << " row " << row << " column " << column;
                    EXPECT_NEAR(*sum, Cell(row, column, line), 1e-9)
                        << "mode " << mode << " row " << row << " column " << column << " line " << line;
                }
    }
    // The total and running-total rows have no detail.
    EXPECT_FALSE(Behind(short(Rows() + 1), 3, 1));
    EXPECT_FALSE(Behind(short(Rows() + 2), 3, 1));
    // A change of an operation moves the cell and its detail alike.
    Add(Alloc(MakeOp(-5, kOpPointe, Day(20, 3), kCourses), kMaison));
    module->SetDisplayMode(1);
    EXPECT_NEAR(Cell(Row(courses), 3), -145, 1e-9);
    EXPECT_NEAR(*Behind(Row(courses), 3, 1), -145, 1e-9);
}

TEST_F(Filtres, SetsAreMadeRenamedAndDeletedWithTheirFilters) {
    Answers answers;
    CPScopedQuestions scoped(&answers);
    Open(0);
    EXPECT_EQ(Rows(), 0) << "every filter belongs to a set";
    // Empty and taken names are refused and asked again; a cancel makes nothing.
    answers.texts = {"", "Budget", "Loisirs"};
    module->DoCommand(kVUVCmdNewFiltresSet);
    ASSERT_EQ(answers.said.size(), 2u);
    EXPECT_EQ(answers.said[0], std::make_pair(short(358), short(2)));
    EXPECT_EQ(answers.said[1], std::make_pair(short(358), short(3)));
    const short loisirs = module->GetSetID();
    ASSERT_NE(loisirs, 0);
    EXPECT_EQ(Text(module->GetSetName()), "Loisirs");
    const short count = compte.GetFiltersSets()->GetResourcesCount();
    module->DoCommand(kVUVCmdNewFiltresSet);
    EXPECT_EQ(compte.GetFiltersSets()->GetResourcesCount(), count);
    // Renamed: its own name is no conflict.
    answers.texts = {"Sorties"};
    module->DoCommand(kVUVCmdRenameFiltresSet);
    EXPECT_EQ(Text(module->GetSetName()), "Sorties");

    // Deleting the shown set takes its filters and leaves no set shown.
    module->SelectFiltersSet(set);
    answers.yes = false;
    module->DoCommand(kVUVCmdDeleteFiltresSet);
    EXPECT_TRUE(compte.GetFiltersSets()->ResourceExists(set));
    answers.yes = true;
    module->DoCommand(kVUVCmdDeleteFiltresSet);
    EXPECT_FALSE(compte.GetFiltersSets()->ResourceExists(set));
    for (short f : {all, courses, home}) EXPECT_FALSE(compte.GetFilters()->ResourceExists(f));
    EXPECT_EQ(module->GetSetID(), 0);
    // With no set shown the command says so.
    answers.said.clear();
    module->DoCommand(kVUVCmdDeleteFiltresSet);
    ASSERT_EQ(answers.said.size(), 1u);
    EXPECT_EQ(answers.said[0], std::make_pair(short(358), short(5)));
    // A set deleted behind the module's back shows none.
    module->SelectFiltersSet(loisirs);
    compte.GetFiltersSets()->RemoveResource(loisirs);
    EXPECT_EQ(module->GetSetID(), 0);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(Filtres, FiltersMoveWithinAndBetweenSetsAndGoWithTheirShortName) {
    Headless headless;
    Answers answers;
    CPScopedQuestions scoped(&answers);
    Open(set).ICompteFiltres(nullptr);
    ASSERT_NE(module->GetFrontTableView(), nullptr);
    CPTableSelection& selection = *module->GetFrontTableView()->GetSelection();
    auto select = [&](short filter) {
        selection.ClearSelection();
        selection.SelectRow(Row(filter), 0);
    };
    bool enabled = true;
    EXPECT_TRUE(module->GetCommandState(kVUVCmdDeleteFiltre, &enabled, nullptr));
    EXPECT_FALSE(enabled) << "no filter selected";
    // A cell names its row's filter; the total row names none.
    selection.SelectCell(2, Row(courses), 0);
    EXPECT_EQ(module->GetSelectedFilter(), courses);
    selection.SelectCell(2, short(Rows() + 1), 0);
    EXPECT_EQ(module->GetSelectedFilter(), 0);

    // Up at the top beeps and changes nothing; down swaps with the next.
    select(all);
    module->DoCommand(kVUVCmdFiltreUp);
    EXPECT_EQ(Members(set), (std::vector<short>{all, courses, home}));
    module->DoCommand(kVUVCmdFiltreDown);
    EXPECT_EQ(Members(set), (std::vector<short>{courses, all, home}));
    EXPECT_EQ(module->GetSelectedFilter(), all) << "the selection follows the filter";
    // The duplicate comes right after its original.
    select(courses);
    module->DoCommand(kVUVCmdDuplicateFiltre);
    ASSERT_EQ(Members(set).size(), 4u);
    const short copy = Members(set)[1];
    EXPECT_NE(copy, courses);
    // Copied and moved filters go first in the set chosen.
    const short other = AddSet("Autre", {});
    answers.chosen = other;
    select(home);
    module->DoCommand(kVUVCmdCopyFiltre);
    ASSERT_EQ(Members(other).size(), 1u);
    EXPECT_NE(Members(other)[0], home);
    select(all);
    module->DoCommand(kVUVCmdMoveFiltre);
    EXPECT_EQ(Members(other).front(), all);
    EXPECT_EQ(Members(set), (std::vector<short>{courses, copy, home}));
    // The confirmation names the filter without what its bracket holds.
    select(courses);
    answers.asked.clear();
    module->DoCommand(kVUVCmdDeleteFiltre);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_NE(answers.asked[0].find(" Courses "), std::string::npos) << answers.asked[0];
    EXPECT_EQ(answers.asked[0].find("[12]"), std::string::npos) << answers.asked[0];
    EXPECT_FALSE(compte.GetFilters()->ResourceExists(courses));
    EXPECT_EQ(Rows(), 2);

    module.reset();
}

// The criteria editor as the person fills it: the shopping category.
struct ShoppingEditor : VUVOpSelectionModule {
    int opened = 0;
    bool SelectionDialog(VUVCompteServices*, unsigned char*, VUVSelectionMask& mask, bool, bool, bool,
                         bool) override {
        ++opened;
        const short categorie = kCourses;
        mask.SetList(&VUVSelectionMask::cate, NewIdList(&categorie, 1));
        return true;
    }
};

TEST_F(Filtres, ANewFilterIsEditedAndGoesFirstInTheShownSet) {
    ShoppingEditor editor;
    gRecordHooks.selectionModule = &editor;
    // The program's criteria again before the editor goes, whatever happens.
    struct Restore {
        ~Restore() { gRecordHooks.selectionModule = &VUVGetOpSelectionModule(); }
    } restore;
    Answers answers;
    CPScopedQuestions scoped(&answers);
    Open(set);
    answers.texts = {"Alimentation"};
    module->DoCommand(kVUVCmdNewFiltre);
    EXPECT_EQ(editor.opened, 1);
    ASSERT_EQ(Members(set).size(), 4u);
    const short made = Members(set).front();
    EXPECT_EQ(RowName(1), "Alimentation");
    EXPECT_NEAR(Cell(Row(made), 3), -140, 1e-9) << "the totals follow the new filter";
    // Cancelled at the name: nothing is made.
    module->DoCommand(kVUVCmdNewFiltre);
    EXPECT_EQ(Members(set).size(), 4u);
    EXPECT_EQ(editor.opened, 1);
}

TEST_F(Filtres, ASetMadeFromACategoryHasAFilterPerAllocation) {
    Answers answers;
    CPScopedQuestions scoped(&answers);
    // A salary split line of shopping under the operation's own allocation adds
    // nothing; one under another allocation adds it.
    const int32_t salaire = Add(Alloc(MakeOp(900, kOpPointe, Day(28, 4), kSalaire), kTravail));
    SousOperation same = MakeLine(-50, 0, kCourses, 4);
    same.affectation = kTravail;
    AddLine(salaire, same);
    SousOperation other = MakeLine(-60, 0, kCourses, 4);
    other.affectation = kVacances;
    AddLine(salaire, other);
    Open(0);
    answers.chosen = kCourses;
    answers.texts = {"Courses par affectation"};
    module->DoCommand(kVUVCmdCategorieFiltresSet);
    const short made = module->GetSetID();
    ASSERT_NE(made, 0);
    EXPECT_EQ(Text(module->GetSetName()), "Courses par affectation");
    const std::vector<short> filters = Members(made);
    ASSERT_EQ(filters.size(), 3u) << "Maison, none, Vacances";
    const short expected[3] = {kMaison, 0, kVacances};
    const char* names[3] = {"Maison", nullptr, "Vacances"};
    for (size_t n = 0; n < 3; ++n) {
        Str255 name = {0};
        compte.GetFilters()->GetResourceName(filters[n], name);
        EXPECT_EQ(Text(name).rfind("[" + std::to_string(filters[n]) + "]", 0), 0u) << Text(name);
        if (names[n]) EXPECT_EQ(RowName(short(n + 1)), names[n]);
        else EXPECT_FALSE(RowName(short(n + 1)).empty()) << "no allocation has a name too";
        VUVSelectionMask mask;
        compte.GetFilters()->GetResource(filters[n], &mask);
        ASSERT_EQ(GetIdListCount(mask.GetList(mask.cate)), 1);
        EXPECT_EQ(GetIdListItem(mask.GetList(mask.cate), 1), kCourses);
        ASSERT_EQ(GetIdListCount(mask.GetList(mask.affe)), 1);
        EXPECT_EQ(GetIdListItem(mask.GetList(mask.affe), 1), expected[n]);
    }
    // A category no operation uses makes nothing and says so.
    const short unused = 7;
    Named(compte.GetCategories(), unused, "Jardin");
    answers.chosen = unused;
    answers.texts = {"Jardin"};
    const short sets = compte.GetFiltersSets()->GetResourcesCount();
    module->DoCommand(kVUVCmdCategorieFiltresSet);
    EXPECT_EQ(compte.GetFiltersSets()->GetResourcesCount(), sets);
    ASSERT_FALSE(answers.said.empty());
    EXPECT_EQ(answers.said.back(), std::make_pair(short(358), short(29)));
}

TEST_F(Filtres, ASetMadeFromAnAllocationHasAFilterPerCategory) {
    Answers answers;
    CPScopedQuestions scoped(&answers);
    // Salary split lines under the home: one of no category adds that filter, one of
    // the operation's own category adds nothing.
    const int32_t salaire = Add(Alloc(MakeOp(900, kOpPointe, Day(28, 4), kSalaire), kTravail));
    SousOperation none = MakeLine(-50, 0, 0, 4);
    none.affectation = kMaison;
    AddLine(salaire, none);
    SousOperation own = MakeLine(-60, 0, kSalaire, 4);
    own.affectation = kMaison;
    AddLine(salaire, own);
    Open(0);
    answers.chosen = kMaison;
    answers.texts = {"Maison par cat\x8Egorie"};
    module->DoCommand(kVUVCmdAffectationFiltresSet);
    const short made = module->GetSetID();
    ASSERT_NE(made, 0);
    const std::vector<short> filters = Members(made);
    ASSERT_EQ(filters.size(), 2u) << "Courses, then no category";
    const short expected[2] = {kCourses, 0};
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        VUVSelectionMask mask;
        compte.GetFilters()->GetResource(filters[n], &mask);
        ASSERT_EQ(GetIdListCount(mask.GetList(mask.affe)), 1);
        EXPECT_EQ(GetIdListItem(mask.GetList(mask.affe), 1), kMaison);
        ASSERT_EQ(GetIdListCount(mask.GetList(mask.cate)), 1);
        EXPECT_EQ(GetIdListItem(mask.GetList(mask.cate), 1), expected[n]);
    }
    EXPECT_EQ(RowName(1), "Courses");
    // Its cells are what their details list: March's shopping, April's line of no category.
    for (short row = 1; row <= 2; ++row)
        for (short column = 1; column <= 12; ++column) {
            const std::optional<double> sum = Behind(row, column, 1);
            ASSERT_TRUE(sum);
            EXPECT_NEAR(*sum, Cell(row, column), 1e-9) << "row " << row << " column " << column;
        }
    EXPECT_NEAR(Cell(2, 4), -50, 1e-9);
    // An allocation nothing uses makes nothing and says so; a cancelled choice asks nothing.
    answers.chosen = kVacances;
    answers.texts = {"Vacances"};
    const short sets = compte.GetFiltersSets()->GetResourcesCount();
    module->DoCommand(kVUVCmdAffectationFiltresSet);
    EXPECT_EQ(compte.GetFiltersSets()->GetResourcesCount(), sets);
    ASSERT_FALSE(answers.said.empty());
    EXPECT_EQ(answers.said.back(), std::make_pair(short(358), short(27)));
    answers.chosen = 0;
    answers.texts = {"Rien"};
    module->DoCommand(kVUVCmdAffectationFiltresSet);
    EXPECT_EQ(compte.GetFiltersSets()->GetResourcesCount(), sets);
    EXPECT_EQ(answers.texts.size(), 1u);
}

TEST_F(Filtres, PeriodsMoveAndTheSettingsAreKept) {
    {
        VUVCompteFiltres kept(compte, true);
        EXPECT_EQ(compte.GetCompteFiltres(), &kept);
        kept.SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
        kept.DoCommand(kVUVCmdPeriod3 + 1); // 6 months
        EXPECT_EQ(kept.GetPeriod().GetNbOfMonths(), 6);
        kept.DoCommand(kVUVCmdNextPeriod);
        uint16_t month = 0, year = 0;
        kept.GetPeriod().GetBeginMonthYear(month, year);
        EXPECT_EQ(month, 7);
        EXPECT_EQ(kept.GetTable().GetColumns().GetNbOfDataHeaders(), 7);
        kept.DoCommand(kVUVCmdDisplayMode1 + 2);
        kept.SelectFiltersSet(set);
    }
    EXPECT_EQ(compte.GetCompteFiltres(), nullptr);
    VUVCompteFiltresPrefs prefs;
    compte.GetPrefs(prefs);
    EXPECT_EQ(prefs.displayMode, 3);
    EXPECT_EQ(prefs.setID, set);
    EXPECT_EQ(CPMonthPeriod(prefs.period.begin, prefs.period.end).GetNbOfMonths(), 6);
    // A mode no module writes gives the default.
    prefs.displayMode = 9;
    compte.SetPrefs(prefs);
    VUVCompteFiltres fresh(compte, false);
    EXPECT_EQ(fresh.GetDisplayMode(), 1);
}

// The account's command opens the analysis in a window of its own, once.
class FiltresWindow : public HeadlessFixture {
protected:
    RuleSelectionModule selection;
    MemoryCompte compte;
    void SetUp() override {
        HeadlessFixture::SetUp();
        gRecordHooks.selectionModule = &selection;
        compte.Open();
    }
    void TearDown() override {
        gRecordHooks.selectionModule = nullptr;
        HeadlessFixture::TearDown();
    }
};

TEST_F(FiltresWindow, TheAccountsCommandAndItsScriptingObjectOpenTheAnalysis) {
    VUVInstallAccountModules();
    VUVCompteWindows without = gDocumentHooks.compte;
    without.showFiltres = nullptr;
    gDocumentHooks.compte = without;
    bool enabled = true;
    EXPECT_TRUE(compte.GetCommandState(kVUVCompteFiltresShowCommand, &enabled, nullptr));
    EXPECT_FALSE(enabled) << "nothing to show without the modules' windows";
    EXPECT_FALSE(compte.DoCommand(kVUVCompteFiltresShowCommand));
    VUVInstallAccountModules();
    EXPECT_TRUE(compte.GetCommandState(kVUVCompteFiltresShowCommand, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(compte.DoCommand(kVUVCompteFiltresShowCommand));
    auto* filtres = dynamic_cast<VUVCompteFiltres*>(compte.GetCompteFiltres());
    ASSERT_NE(filtres, nullptr);
    ASSERT_NE(filtres->GetWindow(), nullptr);
    EXPECT_TRUE(filtres->GetWindow()->IsVisible());
    ASSERT_NE(filtres->GetFrontTableView(), nullptr);
    unsigned char title[256] = {0};
    filtres->GetWindow()->GetName(title);
    EXPECT_EQ(Text(title).rfind("Filtres de ", 0), 0u) << Text(title);
    compte.DoCommand(kVUVCompteFiltresShowCommand);
    EXPECT_EQ(compte.GetCompteFiltres(), filtres);
    // Closing its window closes the analysis; the scripting object opens it again.
    filtres->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_EQ(compte.GetCompteFiltres(), nullptr);
    VUVCompteModuleCreatorObject creator(compte);
    creator.SetObjectProperty(kVUVModuleCodeProperty, CPModelValue::Unsigned(CPFourCC("eFil")));
    creator.GetPlatformModelObject();
    EXPECT_NE(compte.GetCompteFiltres(), nullptr);
    delete compte.GetCompteFiltres();
}

} // namespace
