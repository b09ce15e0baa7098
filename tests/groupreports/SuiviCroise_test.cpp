// The group's cross-tracking tables on a two-account group (euros, and dollars at 0.8):
// every make-up's rows, columns and undefined lines; every cell of a generated book
// against a count of its lines by the names of their records, in each display mode;
// the drill-down of cells and totals against their windows' lines; the detail filters
// following renames and deletions; the shared settings record; the group's commands.
#include "accountmodules/VUVCompteBilan.h"
#include "cocoa/CocoaTableViewController.h"
#include "groupreports/VUVInstallGroupReports.h"
#include "groupreports/VUVUserAffairesSuiviCroise.h"
#include "groupreports/VUVUserBilanCroise.h"
#include "groupreports/VUVUserSuiviCroise.h"
#include "mainwindow/VUVTableView.h"
#include "records/Categorie.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <functional>
#include <map>
#include <random>

using namespace detail_filters_test;

namespace {

// One amount of the book as the tables count it: an operation's remainder or a split line.
struct Entry {
    bool dollars;
    OpStatus status;
    double amount; // in the account's currency
    uint16_t month, year;
    short categorie, affectation, tiers, affaire; // the account's own ids
};

struct CrossFixture : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    VUVUserSuiviCroise* table = nullptr;
    VUVTableView* view = nullptr;
    std::vector<Entry> book;

    CrossFixture() {
        GroupRecord(group->GetAffectations(), 51, "Projet A", Affectation{});
        GroupRecord(group->GetAffectations(), 52, "Projet B", Affectation{});
        euros->GetAffectations()->AddResource(1, Pascal("Projet A").b, Affectation{}, nullptr);
        euros->GetAffectations()->AddResource(2, Pascal("Projet B").b, Affectation{}, nullptr);
        euros->GetAffectations()->AddResource(3, Pascal("Projet Z").b, Affectation{}, nullptr); // not the group's
        dollars->GetAffectations()->AddResource(7, Pascal("Projet A").b, Affectation{}, nullptr);
        // The accounts' records come into the group: those the group must not know go.
        for (auto [set, name] : {std::pair{group->GetAffectations(), "Projet Z"}, {group->GetAffaires(), "Etude"}})
            if (set->ResourceExists(Pascal(name).b)) set->RemoveResource(set->GetResourceID(Pascal(name).b));
        VUVCompteBilanCroisePrefs prefs;
        prefs.period.begin = Day(1, 1, 2026);
        prefs.period.end = Day(31, 12, 2026);
        group->SetPrefs(prefs);
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Suivi").b, 0, &pos);
        window->Show();
    }
    ~CrossFixture() override { Close(); }

    // A book over three years: operations of every kind of record, known, unknown to
    // the group and none, some split in lines of their own records.
    void Generate(unsigned seed, int count) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        for (int n = 0; n < count; ++n) {
            const bool inDollars = pick(4) == 0;
            MemoryCompte& compte = inDollars ? *dollars : *euros;
            const uint16_t year = uint16_t(2024 + pick(3)), month = uint16_t(1 + pick(12));
            const double sign = pick(3) == 0 ? 1 : -1;
            Entry e{inDollars, OpStatus(pick(3)), sign * (10 + pick(90)), month, year,
                    short(pick(5)), short(inDollars ? (pick(2) ? 7 : 0) : pick(4)), short(pick(5)), short(pick(3))};
            Operation op = MakeOp(e.amount, e.status, Day(10, month, year), e.categorie, int16_t(month));
            op.affectation = e.affectation;
            op.tiers = e.tiers;
            op.affaire = e.affaire;
            const int32_t id = Add(compte, op);
            const int lines = pick(4) == 0 ? 1 + pick(2) : 0;
            for (int l = 0; l < lines; ++l) {
                Entry s = e;
                s.amount = sign * (1 + pick(4));
                s.categorie = short(pick(5));
                s.affectation = short(inDollars ? (pick(2) ? 7 : 0) : pick(4));
                s.tiers = short(pick(5));
                s.affaire = short(pick(3));
                SousOperation line = MakeLine(s.amount, 0, s.categorie, int16_t(month));
                line.affectation = s.affectation;
                line.tiers = s.tiers;
                line.affaire = s.affaire;
                AddLine(compte, id, line);
                e.amount -= s.amount;
                book.push_back(s);
            }
            book.push_back(e);
        }
    }

    // The group id an oracle gives a record of the book: by its account's name, among
    // the group's records of the kind (and of the view's type).
    static short GroupIDOf(VUVCroiseKind kind, const Entry& e) {
        static const std::map<short, std::pair<short, int>> categories = {{1, {11, 1}}, {2, {12, 2}}, {3, {13, 3}}};
        static const std::map<short, std::pair<short, int>> tiers = {
            {1, {21, 1}}, {2, {22, 2}}, {3, {23, 5}}, {4, {24, 3}}};
        switch (kind) {
        case VUVCroiseKind::kCategories:
        case VUVCroiseKind::kDepenses:
        case VUVCroiseKind::kRecettes: {
            auto it = categories.find(e.categorie);
            if (it == categories.end()) return 0;
            const int want = kind == VUVCroiseKind::kDepenses ? 1 : kind == VUVCroiseKind::kRecettes ? 2 : 0;
            return want == 0 || it->second.second == want ? it->second.first : short(0);
        }
        case VUVCroiseKind::kTiers:
        case VUVCroiseKind::kClients:
        case VUVCroiseKind::kFournisseurs: {
            auto it = tiers.find(e.tiers);
            if (it == tiers.end()) return 0;
            const int want = kind == VUVCroiseKind::kClients ? 1 : kind == VUVCroiseKind::kFournisseurs ? 2 : 0;
            return want == 0 || it->second.second == want ? it->second.first : short(0);
        }
        case VUVCroiseKind::kAffaires: return e.affaire == 1 ? 31 : 0;
        case VUVCroiseKind::kAffectations:
            if (e.dollars) return e.affectation == 7 ? 51 : 0;
            return e.affectation == 1 ? 51 : e.affectation == 2 ? 52 : 0;
        }
        return 0;
    }

    // A cell line counted from the book: ids, or all shown ones (-1).
    double Expected(const VUVSuiviCroiseConfig& c, short rowID, short columnID, short mode, short line,
                    const std::vector<short>& rows, const std::vector<short>& columns) const {
        double sum = 0;
        const short back = short(mode >= 4 ? line - 1 : 0);
        for (const Entry& e : book) {
            if (e.year != 2026 - back) continue;
            const short r = GroupIDOf(c.rows, e), k = GroupIDOf(c.columns, e);
            const bool rowIn = rowID >= 0 ? r == rowID : std::find(rows.begin(), rows.end(), r) != rows.end();
            const bool colIn =
                columnID >= 0 ? k == columnID : std::find(columns.begin(), columns.end(), k) != columns.end();
            if (!rowIn || !colIn) continue;
            const double amount = e.dollars ? e.amount * 0.8 : e.amount;
            if (mode == 2 && (line == 1) != (amount < 0)) continue;
            if (mode == 3 && e.status != OpStatus(line - 1)) continue;
            sum += amount;
        }
        return sum;
    }

    template <class Table> Table& Open(bool registered = true) {
        Close();
        auto* made = new Table(*group, registered);
        Attach(*made);
        return *made;
    }
    void Attach(VUVUserSuiviCroise& made) {
        table = &made;
        view = new VUVTableView(made, made.GetTable(), *group->GetTablePrefs(), 1034,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), made.GetTopLeft(),
                                made.GetColumnsHeader(), made.GetRowsHeader(), window.get(), nullptr, 2, 0, 0, 1200,
                                560, 0);
        view->ITableView();
        made.SetTableView(view);
        made.IUserSuiviCroise(window.get());
    }
    void Close() {
        if (!table) return;
        table->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete table;
        table = nullptr;
        view = nullptr;
    }
    double Cell(short row, short column, short line = 1) {
        VUVUserSuiviCroiseTable& t = table->GetCroiseTable();
        if (!t.BufferIsValid()) t.UpdateBuffer();
        const short rows = short(t.GetNbOfRowRecords() + (table->HasUndefinedRow() ? 1 : 0));
        if (row == rows + 1) return t.GetNumTotal(column, line, nullptr, nullptr, nullptr);
        return t.GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    std::vector<short> Ids(CPResourceTableHeader& header, short records, bool undefined) {
        std::vector<short> ids;
        for (short p = 1; p <= records; ++p) ids.push_back(header.GetHeaderID(p));
        if (undefined) ids.push_back(0);
        return ids;
    }
    static std::string Name(CPTableHeader& header, short position) {
        unsigned char text[256] = {0};
        header.GetHeaderName(position, text, nullptr, nullptr);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }
    void SelectRows(std::initializer_list<short> rows) {
        CPTableSelectionItems items;
        for (short row : rows) items.AddItem(CPTableSelectionItem{0, row});
        view->GetSelection()->LoadSelection(items, CPTableSelectionItem{0, *rows.begin()});
    }
    double DetailSum(CPCellViewer* viewer) {
        auto* filter = dynamic_cast<VUVDetailFilter*>(viewer);
        if (!filter) return -1e9;
        VUVDetail* detail = OpenGroup(filter);
        double sum = 0;
        for (const Line& l : Lines(*detail)) sum += l.amount;
        detail->DoCommand(4);
        return sum;
    }
};

struct Member {
    const char* name;
    const VUVSuiviCroiseConfig* config;
    std::function<VUVUserSuiviCroise*(VUVUserPreferences&)> make;
};

template <class T> Member Of(const char* name) {
    return {name, &T::kConfig, [](VUVUserPreferences& g) { return new T(g, true); }};
}

// The cross report is the table of every category by every allocation, both undefined lines shown.
const VUVSuiviCroiseConfig kBilanCroise{VUVCroiseKind::kCategories, true, VUVCroiseKind::kAffectations, true,
                                        kVUVBilanCroiseTitleIndex, kVUVBilanCroiseModuleID, kVUVUserBilanCroiseModule};

const std::vector<Member>& Members() {
    static const std::vector<Member> members = {
        {"BilanCroise", &kBilanCroise, [](VUVUserPreferences& g) { return new VUVUserBilanCroise(g, true); }},
        Of<VUVUserAffectationsTiersSuiviCroise>("AffectationsTiers"),
        Of<VUVUserAffectationsAffairesSuiviCroise>("AffectationsAffaires"),
        Of<VUVUserAffectationsCategoriesSuiviCroise>("AffectationsCategories"),
        Of<VUVUserCategoriesAffairesSuiviCroise>("CategoriesAffaires"),
        Of<VUVUserCategoriesAffectationsSuiviCroise>("CategoriesAffectations"),
        Of<VUVUserDepensesAffairesSuiviCroise>("DepensesAffaires"),
        Of<VUVUserDepensesAffectationsSuiviCroise>("DepensesAffectations"),
        Of<VUVUserDepensesFournisseursSuiviCroise>("DepensesFournisseurs"),
        Of<VUVUserRecettesAffairesSuiviCroise>("RecettesAffaires"),
        Of<VUVUserRecettesAffectationsSuiviCroise>("RecettesAffectations"),
        Of<VUVUserRecettesClientsSuiviCroise>("RecettesClients"),
        Of<VUVUserAffairesTiersSuiviCroise>("AffairesTiers"),
        Of<VUVUserAffairesAffectationsSuiviCroise>("AffairesAffectations"),
        Of<VUVUserAffairesCategoriesSuiviCroise>("AffairesCategories"),
    };
    return members;
}

TEST_F(CrossFixture, EveryMakeUpShowsItsRecordsAndItsUndefinedLines) {
    struct Shape {
        std::vector<std::string> rows, columns;
    };
    const std::string undefinedRow = "?", total = "Total";
    // Rows and columns by name; the undefined line is checked by count and id.
    const std::map<std::string, Shape> shapes = {
        {"AffectationsTiers", {{"Projet A", "Projet B"}, {"Client A", "Fournisseur B", "Associe C", "Salarie D"}}},
        {"AffectationsAffaires", {{"Projet A", "Projet B"}, {"Chantier"}}},
        {"AffectationsCategories", {{"Projet A", "Projet B"}, {"Loyer", "Ventes", "Epargne"}}},
        {"CategoriesAffaires", {{"Loyer", "Ventes", "Epargne"}, {"Chantier"}}},
        {"CategoriesAffectations", {{"Loyer", "Ventes", "Epargne"}, {"Projet A", "Projet B"}}},
        {"DepensesAffaires", {{"Loyer"}, {"Chantier"}}},
        {"DepensesAffectations", {{"Loyer"}, {"Projet A", "Projet B"}}},
        {"DepensesFournisseurs", {{"Loyer"}, {"Fournisseur B"}}},
        {"RecettesAffaires", {{"Ventes"}, {"Chantier"}}},
        {"RecettesAffectations", {{"Ventes"}, {"Projet A", "Projet B"}}},
        {"RecettesClients", {{"Ventes"}, {"Client A"}}},
        {"AffairesTiers", {{"Chantier"}, {"Client A", "Fournisseur B", "Associe C", "Salarie D"}}},
        {"AffairesAffectations", {{"Chantier"}, {"Projet A", "Projet B"}}},
        {"AffairesCategories", {{"Chantier"}, {"Loyer", "Ventes", "Epargne"}}},
        {"BilanCroise", {{"Loyer", "Ventes", "Epargne"}, {"Projet A", "Projet B"}}},
    };
    for (const Member& m : Members()) {
        SCOPED_TRACE(m.name);
        Attach(*m.make(*group));
        const Shape& shape = shapes.at(m.name);
        VUVUserSuiviCroiseTable& t = table->GetCroiseTable();
        std::string names;
        for (short p = 1; p <= t.GetNbOfRowRecords(); ++p) names += Name(t.GetRows(), p) + "|";
        names += " / ";
        for (short p = 1; p <= t.GetNbOfColumnRecords(); ++p) names += Name(t.GetColumns(), p) + "|";
        ASSERT_EQ(t.GetNbOfRowRecords(), short(shape.rows.size())) << names;
        ASSERT_EQ(t.GetNbOfColumnRecords(), short(shape.columns.size())) << names;
        for (size_t i = 0; i < shape.rows.size(); ++i) EXPECT_EQ(Name(t.GetRows(), short(i + 1)), shape.rows[i]);
        for (size_t i = 0; i < shape.columns.size(); ++i)
            EXPECT_EQ(Name(t.GetColumns(), short(i + 1)), shape.columns[i]);
        EXPECT_EQ(t.GetRows().GetNbOfHeaders(), short(shape.rows.size() + (m.config->undefinedRow ? 2 : 1)));
        EXPECT_EQ(t.GetColumns().GetNbOfHeaders(),
                  short(shape.columns.size() + (m.config->undefinedColumn ? 2 : 1)));
        EXPECT_EQ(t.GetRows().GetHeaderIndex(0), m.config->undefinedRow ? short(shape.rows.size() + 1) : short(0));
        // Bold total column, undefined row and column ids 0.
        short rowID = -1, columnID = -1;
        t.CellToData(short(shape.rows.size() + 1), short(shape.columns.size() + 1), &rowID, &columnID);
        EXPECT_EQ(rowID, 0);
        EXPECT_EQ(columnID, 0);
        EXPECT_EQ(table->GetModuleType(), CPFourCC("eBiA"));
        Close();
    }
}

TEST_F(CrossFixture, CellsCountTheBookByTheNamesOfTheirRecordsInEveryMode) {
    Generate(8301, 120);
    for (const Member& m : Members()) {
        SCOPED_TRACE(m.name);
        Attach(*m.make(*group));
        VUVUserSuiviCroiseTable& t = table->GetCroiseTable();
        const short R = t.GetNbOfRowRecords(), M = t.GetNbOfColumnRecords();
        const std::vector<short> rows = Ids(t.GetRows(), R, m.config->undefinedRow);
        const std::vector<short> columns = Ids(t.GetColumns(), M, m.config->undefinedColumn);
        for (short mode = 1; mode <= 5; ++mode) {
            table->SetDisplayMode(mode);
            for (short line = 1; line <= VUVBilanLinesOf(mode); ++line) {
                for (size_t r = 0; r <= rows.size(); ++r) {
                    for (size_t c = 0; c <= columns.size(); ++c) {
                        const short rowID = r < rows.size() ? rows[r] : short(-1);
                        const short columnID = c < columns.size() ? columns[c] : short(-1);
                        EXPECT_NEAR(Cell(short(r + 1), short(c + 1), line),
                                    Expected(*m.config, rowID, columnID, mode, line, rows, columns), 1e-6)
                            << "mode " << mode << " line " << line << " row " << r + 1 << " column " << c + 1;
                    }
                }
            }
        }
        Close();
    }
}

TEST_F(CrossFixture, EveryCellAndTotalOpensTheLinesThatMakeIt) {
    Generate(4711, 60);
    std::mt19937 rng(99);
    int opened = 0;
    for (const Member& m : Members()) {
        SCOPED_TRACE(m.name);
        Attach(*m.make(*group));
        VUVUserSuiviCroiseTable& t = table->GetCroiseTable();
        const short rows = short(t.GetNbOfRowRecords() + (m.config->undefinedRow ? 1 : 0) + 1);
        const short columns = short(t.GetNbOfColumnRecords() + (m.config->undefinedColumn ? 1 : 0) + 1);
        for (short mode : {1, 2, 3, 5}) {
            table->SetDisplayMode(mode);
            for (int n = 0; n < 6; ++n) {
                const short row = short(1 + rng() % unsigned(rows)), column = short(1 + rng() % unsigned(columns));
                const short line = short(1 + rng() % unsigned(VUVBilanLinesOf(mode)));
                const double value = Cell(row, column, line);
                EXPECT_NEAR(DetailSum(t.OpenCell(row, column, line, false)), value, 1e-6)
                    << "mode " << mode << " row " << row << " column " << column << " line " << line;
                ++opened;
            }
        }
        Close();
    }
    EXPECT_GT(opened, 300);
}

TEST_F(CrossFixture, VATInAndOutReloadsTheTotalizersAndRetitles) {
    Operation op = MakeOp(-120, kOpPointe, Day(5, 3), 1, 3);
    op.montantTva = -20;
    op.affectation = 1;
    Add(*euros, op);
    auto& t = Open<VUVUserDepensesAffectationsSuiviCroise>();
    EXPECT_NEAR(Cell(1, 1), -100, 1e-9);
    // An operation added while the table shows is in its cell when next drawn.
    Operation more = MakeOp(-30, kOpPrevu, Day(6, 3), 1, 3);
    more.affectation = 1;
    const int32_t moreID = Add(*euros, more);
    EXPECT_NEAR(Cell(1, 1), -130, 1e-9);
    euros->DeleteOperation(moreID);
    EXPECT_NEAR(Cell(1, 1), -100, 1e-9);
    // The title, which a window of the table's own would show (the window given here
    // keeps its own).
    unsigned char title[256] = {0};
    t.GetDescription(title);
    std::string text(reinterpret_cast<char*>(title + 1), title[0]);
    EXPECT_NE(text.find("hors TVA"), std::string::npos) << text;
    EXPECT_NE(text.find(" - Janvier/D"), std::string::npos) << text;
    EXPECT_NE(text.find("cembre 2026 - "), std::string::npos) << text;
    t.DoCommand(kVUVCroiseTTCCommand);
    EXPECT_NEAR(Cell(1, 1), -120, 1e-9);
    EXPECT_TRUE(t.GetTotaux(2).GetTotalTTC());
    t.GetDescription(title);
    text.assign(reinterpret_cast<char*>(title + 1), title[0]);
    EXPECT_NE(text.find("TVA comprise"), std::string::npos) << text;
    // And the detail lists amounts with VAT.
    EXPECT_NEAR(DetailSum(t.GetCroiseTable().OpenCell(1, 1, 1, false)), -120, 1e-9);
}

TEST_F(CrossFixture, DetailsFollowRenamesAndDeletionsAndIdZeroIsTheUndefinedLine) {
    Operation loyer = MakeOp(-50, kOpEngage, Day(5, 2), 1, 2);
    loyer.affectation = 1;
    const int32_t loyerID = Add(*euros, loyer);
    auto admits = [&](VUVDetailFilterAddOn& addOn) {
        Operation op;
        euros->GetOperation(loyerID, &op);
        return addOn.OperationIsConcerned(*euros, loyerID, op);
    };
    Add(*euros, MakeOp(-7, kOpEngage, Day(6, 2), 0, 2));  // no category, no allocation
    Add(*euros, MakeOp(-9, kOpEngage, Day(6, 2), 4, 2));  // a category the group does not hold
    Operation ventes = MakeOp(30, kOpEngage, Day(7, 2), 2, 2);
    ventes.affectation = 3; // an allocation the group does not hold
    Add(*euros, ventes);
    VUVUserPreferences& g = *group;
    const VUVCroiseSide categories = VUVMakeCroiseSide(g, VUVCroiseKind::kCategories);
    const VUVCroiseSide affectations = VUVMakeCroiseSide(g, VUVCroiseKind::kAffectations);
    VUVCroiseDetail d;
    d.fromMonth = 1;
    d.fromYear = 2026;
    d.toMonth = 12;
    d.toYear = 2026;
    d.mask = 7;
    auto cell = [&](short categorie, short affectation) {
        return new VUVUserSuiviCroiseCellDetailFilter(g, d, categories, categorie, affectations, affectation);
    };
    // Id 0 admits the lines the undefined line counts: none, or unknown to the group.
    EXPECT_NEAR(DetailSum(cell(0, 0)), -7 - 9, 1e-9);
    EXPECT_NEAR(DetailSum(cell(12, 0)), 30, 1e-9);

    auto* open = cell(11, 51);
    VUVDetail* detail = OpenGroup(open);
    ASSERT_EQ(Lines(*detail).size(), 1u);
    EXPECT_NE(FilterName(*open).find("Loyer, Projet A"), std::string::npos) << FilterName(*open);
    ui.yesNoAnswers.push_back(true);
    group->RenameCategorie(11, Pascal("Logement").b);
    EXPECT_TRUE(admits(*open));
    EXPECT_NE(FilterName(*open).find("Logement"), std::string::npos);
    // Another category renamed changes nothing.
    group->GetCategories()->SetResourceName(12, Pascal("Chiffre").b);
    EXPECT_TRUE(admits(*open));
    // Gone from the group: the window keeps nothing.
    group->GetCategories()->RemoveResource(11);
    ASSERT_FALSE(group->GetCategories()->ResourceExists(11));
    EXPECT_EQ(FilterName(*open).find("Logement"), std::string::npos) << FilterName(*open);
    EXPECT_FALSE(admits(*open));
    detail->DoCommand(4);
}

TEST_F(CrossFixture, TheSharedRecordTheLastClosedDecidesAndBadOnesGiveDefaults) {
    {
        VUVUserDepensesAffectationsSuiviCroise first(*group, true);
        VUVUserRecettesClientsSuiviCroise second(*group, true);
        first.SetDisplayMode(3);
        second.SetDisplayMode(5);
        second.SetDisplayTTC(true);
        // second goes first, first decides.
    }
    VUVCompteBilanCroisePrefs prefs;
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.displayMode, 3);
    EXPECT_EQ(prefs.display_ttc, 0);
    EXPECT_EQ(prefs.period.begin, Day(1, 1, 2026));
    {
        // Not the group's: writes nothing.
        VUVUserAffairesTiersSuiviCroise other(*group, false);
        EXPECT_EQ(other.GetDisplayMode(), 3);
        other.SetDisplayMode(2);
        other.DoCommand(kVUVPeriod6Command);
    }
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.displayMode, 3);
    prefs.displayMode = 7;
    prefs.display_ttc = 1;
    group->SetPrefs(prefs);
    VUVUserCategoriesAffairesSuiviCroise bad(*group, false);
    EXPECT_EQ(bad.GetDisplayMode(), 1);
    EXPECT_FALSE(bad.GetDisplayTTC());
}

TEST_F(CrossFixture, RecordCommandsGoThroughTheHandlerOfTheSelectedSide) {
    auto& t = Open<VUVUserCategoriesAffectationsSuiviCroise>();
    bool enabled = true;
    t.GetCommandState(kVUVCroiseRenameCommand, &enabled, nullptr);
    EXPECT_FALSE(enabled);
    // The undefined row selects nothing.
    SelectRows({4});
    t.GetCommandState(kVUVCroiseRenameCommand, &enabled, nullptr);
    EXPECT_FALSE(enabled);
    SelectRows({3});
    t.GetCommandState(kVUVCroiseRenameCommand, &enabled, nullptr);
    EXPECT_TRUE(enabled);
    ui.textAnswers.push_back("Placements");
    t.DoCommand(kVUVCroiseRenameCommand);
    unsigned char name[256] = {0};
    group->GetCategories()->GetResourceName(13, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Placements");
    // Merge the three categories into Loyer.
    SelectRows({1, 2, 3});
    ui.chooseAnswers.push_back(std::vector<int16_t>{0});
    t.DoCommand(kVUVCroiseMergeCommand);
    EXPECT_TRUE(group->GetCategories()->ResourceExists(11));
    EXPECT_FALSE(group->GetCategories()->ResourceExists(12));
    EXPECT_FALSE(group->GetCategories()->ResourceExists(13));
    EXPECT_EQ(t.GetCroiseTable().GetNbOfRowRecords(), 1);
}

TEST_F(CrossFixture, TheGroupsCommandsOpenTheirTables) {
    VUVInstallGroupReports();
    const struct {
        uint32_t command;
        short slot;
    } commands[] = {
        {2125, VUVUserAffairesCategoriesSuiviCroise::kConfig.slot},
        {2127, VUVUserAffairesTiersSuiviCroise::kConfig.slot},
        {2133, VUVUserAffectationsTiersSuiviCroise::kConfig.slot},
        {2138, VUVUserRecettesClientsSuiviCroise::kConfig.slot},
        {2144, VUVUserDepensesFournisseursSuiviCroise::kConfig.slot},
        {2148, VUVUserCategoriesAffectationsSuiviCroise::kConfig.slot},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        const size_t before = Windows();
        ASSERT_TRUE(group->DoCommand(c.command));
        VUVModule* shown = group->UserModuleSlot(c.slot);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(Windows(), before + 1);
        // Screen readers call the grid by the table's title.
        auto* module = dynamic_cast<VUVUserTableModule*>(shown);
        ASSERT_TRUE(module && module->GetFrontTableView());
        unsigned char title[256] = {0};
        shown->GetObjectName(title);
        ASSERT_GT(title[0], 0);
        const PlatformAccessibleInfo grid =
            module->GetFrontTableView()->GetTableController()->backgroundView()->AccessibleInfo();
        EXPECT_EQ(grid.name, CPAccessibleText(title));
        // Its own window's currency pop-up chooses the display currency (9200).
        CPControl* popup = module->GetDeviseMenuControl();
        ASSERT_NE(popup, nullptr);
        const uint32_t other = group->GetNthDevise(group->GetDevises()->GetResourcesCount());
        ASSERT_NE(other, 0u);
        module->SetDeviseCode(other);
        const long item = popup->GetValue();
        module->SetDeviseCode(0);
        EXPECT_NE(popup->GetValue(), item);
        popup->SetValue(item);
        bool enabled = false;
        ASSERT_TRUE(module->GetCommandState(kVUVDeviseMenuCommand, &enabled, nullptr));
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(module->DoCommand(kVUVDeviseMenuCommand));
        EXPECT_EQ(module->GetSettingsDevise(), other);
        // Again: brought forward, not made twice.
        ASSERT_TRUE(group->DoCommand(c.command));
        EXPECT_EQ(group->UserModuleSlot(c.slot), shown);
        delete shown;
        EXPECT_EQ(group->UserModuleSlot(c.slot), nullptr);
    }
}

} // namespace

namespace {

// A detail window keeps what it filters on when its table goes first.
TEST_F(CrossFixture, ADetailOutlivesItsTable) {
    Generate(5, 30);
    auto& t = Open<VUVUserRecettesClientsSuiviCroise>();
    const double value = Cell(1, 1);
    auto* filter = dynamic_cast<VUVDetailFilter*>(t.GetCroiseTable().OpenCell(1, 1, 1, false));
    ASSERT_NE(filter, nullptr);
    VUVDetail* detail = OpenGroup(filter);
    // Named after the group, the cell's records and its months.
    EXPECT_EQ(Title(*detail).rfind("Groupe : Mois du groupe (hors TVA, Ventes, Client A, Janvier 26..D", 0), 0u)
        << Title(*detail);
    Close();
    // A sale to the client: the window's filter still tells it is one of its lines.
    Operation sale = MakeOp(40, kOpEngage, Day(3, 3), 2, 3);
    sale.tiers = 1;
    Add(*euros, sale);
    double sum = 0;
    for (const Line& l : Lines(*detail)) sum += l.amount;
    EXPECT_NEAR(sum, value + 40, 1e-6);
    detail->DoCommand(4);
}

} // namespace

namespace {

// The cross report's cell windows: kind 26, both names kept current, id 0 the lines the
// undefined line counts.
TEST_F(CrossFixture, TheReportsDetailsKeepBothNames) {
    Operation loyer = MakeOp(-50, kOpEngage, Day(5, 2), 1, 2);
    loyer.affectation = 2;
    const int32_t loyerID = Add(*euros, loyer);
    Add(*euros, MakeOp(-7, kOpEngage, Day(6, 2), 0, 2));
    auto admits = [&](VUVDetailFilterAddOn& addOn) {
        Operation op;
        euros->GetOperation(loyerID, &op);
        return addOn.OperationIsConcerned(*euros, loyerID, op);
    };
    auto* cell = new VUVUserBilanCroiseDetailFilter(*group, 11, 52, true, 7, 2, 0, 1, 2026, 12, 2026);
    EXPECT_EQ(cell->GetKind(), kVUVCroiseDetailFilterKind);
    EXPECT_NE(FilterName(*cell).find("Loyer, Projet B"), std::string::npos) << FilterName(*cell);
    ui.yesNoAnswers.push_back(true);
    group->RenameAffectation(52, Pascal("Projet Maison").b);
    EXPECT_TRUE(admits(*cell));
    EXPECT_NE(FilterName(*cell).find("Projet Maison"), std::string::npos) << FilterName(*cell);
    VUVUserBilanCroiseFilterAddOn none(*group);
    EXPECT_FALSE(admits(none));
    EXPECT_NEAR(DetailSum(new VUVUserBilanCroiseDetailFilter(*group, 0, 0, true, 7, 2, 0, 1, 2026, 12, 2026)), -7,
                1e-9);
    EXPECT_NEAR(DetailSum(new VUVUserBilanCroiseCategorieDetailFilter(*group, 11, true, 7, 2, 0, 1, 2026, 12, 2026)),
                -50, 1e-9);
    EXPECT_NEAR(DetailSum(new VUVUserBilanCroiseAffectationDetailFilter(*group, 0, true, 7, 2, 0, 1, 2026, 12, 2026)),
                -7, 1e-9);
    EXPECT_NEAR(DetailSum(new VUVUserBilanCroiseTotalDetailFilter(*group, true, 7, 2, 0, 1, 2026, 12, 2026)), -57,
                1e-9);
    group->GetAffectations()->RemoveResource(52);
    EXPECT_FALSE(admits(*cell));
    VUVDetail* detail = OpenGroup(cell);
    EXPECT_TRUE(Lines(*detail).empty());
    detail->DoCommand(4);
}

TEST_F(CrossFixture, TheReportSelectsAlongItsOrientationAndRenamesWithConfirmation) {
    auto& t = Open<VUVUserBilanCroise>();
    short id = 0;
    SelectRows({2});
    EXPECT_TRUE(t.GetSelectedCategorie(&id));
    EXPECT_EQ(id, 12);
    EXPECT_FALSE(t.AffectationSelected());
    // The total row and the undefined row select nothing.
    SelectRows({4});
    EXPECT_FALSE(t.CategorieSelected());
    // Turned: whole rows are allocations now.
    view->DoSwapRowsAndColumns();
    SelectRows({2});
    EXPECT_FALSE(t.CategorieSelected());
    EXPECT_TRUE(t.GetSelectedAffectation(&id));
    EXPECT_EQ(id, 52);

    // A name another allocation holds asks first; declined, nothing changes.
    ui.textAnswers.push_back("Projet A");
    ui.yesNoAnswers.push_back(false);
    t.DoCommand(kVUVCroiseRenameCommand);
    unsigned char name[256] = {0};
    group->GetAffectations()->GetResourceName(52, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Projet B");
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    ui.textAnswers.push_back("Projet C");
    ui.yesNoAnswers.push_back(true); // carried into the accounts
    t.DoCommand(kVUVCroiseRenameCommand);
    group->GetAffectations()->GetResourceName(52, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Projet C");
}

TEST_F(CrossFixture, ThePeriodsFirstMonthAndLengthKeepEachOther) {
    auto& t = Open<VUVUserBilanCroise>();
    t.DoCommand(kVUVPeriod6Command);
    EXPECT_EQ(t.GetPeriod().GetNbOfMonths(), 6);
    ui.textAnswers.push_back("01/04/2025");
    t.DoCommand(kVUVPeriodBeginCommand);
    uint16_t month = 0, year = 0;
    t.GetPeriod().GetBeginMonthYear(month, year);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(year, 2025);
    EXPECT_EQ(t.GetPeriod().GetNbOfMonths(), 6);
    EXPECT_EQ(t.GetTotaux(1).GetTotalTTC(), false);
    ui.numberAnswers.push_back("9");
    t.DoCommand(kVUVPeriodLengthCommand);
    t.GetPeriod().GetBeginMonthYear(month, year);
    EXPECT_EQ(month, 4);
    EXPECT_EQ(t.GetPeriod().GetNbOfMonths(), 9);
    // A text that is no date changes nothing.
    ui.textAnswers.push_back("demain");
    t.DoCommand(kVUVPeriodBeginCommand);
    t.GetPeriod().GetBeginMonthYear(month, year);
    EXPECT_EQ(month, 4);
    unsigned char title[256] = {0};
    window->GetName(title);
    const std::string text(reinterpret_cast<char*>(title + 1), title[0]);
    EXPECT_NE(text.find(" - Avril/D"), std::string::npos) << text;
    EXPECT_NE(text.find("cembre 2025"), std::string::npos) << text;
    EXPECT_EQ(text.find("TVA"), std::string::npos) << text;
}

} // namespace

namespace {

// Printed, the report carries its title (the group and the months) above its table.
TEST_F(CrossFixture, TheReportPrintsToPDF) {
    Operation loyer = MakeOp(-640, kOpPointe, Day(5, 2), 1, 2);
    loyer.affectation = 1;
    Add(*euros, loyer);
    auto& t = Open<VUVUserBilanCroise>();
    TempFolder out;
    PlatformPrintChoice choice;
    choice.pdfPath = out.Path("croise.pdf");
    ui.printAnswers = {choice};
    EXPECT_TRUE(t.DoCommand(kCPPrintCommand));
    const std::string pdf = out.Path("croise.pdf");
    ASSERT_GE(PdfPageCount(pdf), 1) << PdfInfo(pdf);
    const std::string text = PdfText(pdf, 1);
    for (const char* part : {"Catégories par affectations de", "Janvier/Décembre 2026", "Loyer", "Projet A", "-640"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

} // namespace
