// The fixed assets by fiscal year: the year columns by assets, today and fiscal-year
// end; what the cells and totals show, a disposal's columns, another currency; the
// commands on a selection; the settings kept by the group; the editor reached through
// the set; the table's name for screen readers.
#include "accounting/VUVUserImmos.h"

#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "records/Depreciation.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <cmath>
#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

using namespace detail_filters_test;

namespace {

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

CPDate D(int day, int month, int year) { return CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year)); }

std::string DateText(CPDate date) {
    Str255 text = {};
    MacDateToString(date, text);
    return Text(text);
}

struct Immos : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    VUVUserImmos* immos = nullptr;
    VUVUserImmosTableView* view = nullptr;

    Immos() {
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Immobilisations").b, 0, &pos);
        window->Show();
        Today(15, 6, 2024);
        SetFinExercice(D(31, 12, 2024));
    }
    ~Immos() override { Close(); }

    static void Today(int day, int month, int year) { PlatformSetTestClock(D(day, month, year) + 9 * 3600); }
    void SetFinExercice(CPDate date) {
        VUVUserImmosPrefs prefs;
        group->GetPrefs(&prefs);
        prefs.finExercice = date;
        group->SetPrefs(prefs);
    }

    short Add(const char* name, CPDate achat, double montant, uint8_t type, int32_t duree) {
        Immobilisation immo;
        immo.dateAchat = achat;
        immo.montantAchat = montant;
        immo.type = type;
        immo.duree = duree;
        CPResourceSet* set = group->GetImmobilisations();
        const short id = set->GetUniqueID();
        set->AddResource(id, Pascal(name).b, &immo, sizeof immo, nullptr);
        return id;
    }
    void Change(short id, const std::function<void(Immobilisation&)>& change) {
        CPResourceSet* set = group->GetImmobilisations();
        Immobilisation immo;
        ASSERT_TRUE(set->ReadResource(id, &immo, sizeof immo));
        change(immo);
        set->SetResource(id, &immo, sizeof immo);
    }

    VUVUserImmos& Open() {
        Close();
        immos = new VUVUserImmos(*group, true);
        immos->IUserImmos(window.get());
        view = new VUVUserImmosTableView(*immos, immos->GetTable(), *group->GetTablePrefs(), kVUVImmosModuleID,
                                         *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                         *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()),
                                         immos->GetTopLeft(), immos->GetColumnsHeader(), immos->GetRowsHeader(),
                                         window.get(), nullptr, 2, 0, 0, 1200, 560, 0);
        view->ITableView();
        immos->SetTableView(view);
        return *immos;
    }
    void Close() {
        if (!immos) return;
        immos->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete immos;
        immos = nullptr;
        view = nullptr;
    }

    std::vector<std::string> YearTitles() {
        std::vector<std::string> out;
        for (short c = 6; c < 6 + immos->GetNbOfExercices(); ++c) {
            Str255 text = {};
            immos->GetColumnsHeader().GetHeaderName(c, text, nullptr, nullptr);
            out.push_back(Text(text));
        }
        return out;
    }
    std::string Cell(short row, short column, short line = 1) {
        Str255 text = {};
        RGBColor colour{};
        unsigned char style = 0;
        CPHJustif justif{};
        immos->GetImmosTable().BeforeGettingData(row);
        immos->GetImmosTable().GetStringData(row, column, line, text, &colour, &style, &justif);
        return Text(text);
    }
    double Num(short row, short column, short line = 1) {
        immos->GetImmosTable().BeforeGettingData(row);
        return immos->GetImmosTable().GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    std::string Total(short column, short line = 1) {
        Str255 text = {};
        RGBColor colour{};
        unsigned char style = 0;
        CPHJustif justif{};
        immos->GetImmosTable().GetStringTotal(column, line, text, &colour, &style, &justif);
        return Text(text);
    }
    double NumTotal(short column, short line = 1) {
        immos->GetImmosTable().BeforeGettingTotal();
        return immos->GetImmosTable().GetNumTotal(column, line, nullptr, nullptr, nullptr);
    }
    short N() { return immos->GetNbOfExercices(); }
    void SelectRow(short row) { view->GetSelection()->SelectRow(row, 0); }
};

std::string Year(int year, int day = 31, int month = 12) { return "Au " + DateText(D(day, month, year)); }

// ---------------------------------------------------------------- year columns

TEST_F(Immos, YearColumnsFollowTheAssetsTodayAndTheFiscalYearEnd) {
    struct Case {
        const char* name;
        CPDate today;
        CPDate fin;
        std::vector<std::tuple<CPDate, uint8_t, int32_t>> assets; // purchase, method, months
        std::vector<std::string> years;
    };
    const Case cases[] = {
        {"no asset: the year ending after today", D(15, 6, 2024), D(31, 12, 2024), {}, {Year(2024)}},
        {"no asset on the year-end itself: none", D(31, 12, 2024), D(31, 12, 2024), {}, {}},
        {"60 months linear from 15 March two years ago",
         D(15, 6, 2024),
         D(31, 12, 2024),
         {{D(15, 3, 2022), 1, 60}},
         {Year(2022), Year(2023), Year(2024), Year(2025), Year(2026), Year(2027)}},
        {"the same with the year ending on 30 June",
         D(15, 6, 2024),
         D(30, 6, 2024),
         {{D(15, 3, 2022), 1, 60}},
         {Year(2022, 30, 6), Year(2023, 30, 6), Year(2024, 30, 6), Year(2025, 30, 6), Year(2026, 30, 6),
          Year(2027, 30, 6)}},
        {"declining balance starts with its fiscal year",
         D(15, 6, 2024),
         D(31, 12, 2024),
         {{D(15, 3, 2023), 2, 36}},
         {Year(2023), Year(2024), Year(2025)}},
        {"an asset depreciated long ago reaches back, today stays in",
         D(15, 6, 2024),
         D(31, 12, 2024),
         {{D(1, 1, 2019), 1, 24}},
         {Year(2019), Year(2020), Year(2021), Year(2022), Year(2023), Year(2024)}},
        {"no duration, no purchase date, another method: no widening",
         D(15, 6, 2024),
         D(31, 12, 2024),
         {{D(1, 1, 2015), 1, 0}, {0, 1, 60}, {D(1, 1, 2015), 3, 60}},
         {Year(2024)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        CPResourceSet* set = group->GetImmobilisations();
        while (set->GetResourcesCount() > 0) set->RemoveResource(set->GetNthResource(1, true));
        PlatformSetTestClock(c.today + 9 * 3600);
        SetFinExercice(c.fin);
        int n = 0;
        for (const auto& [achat, type, duree] : c.assets)
            Add(("Bien " + std::to_string(++n)).c_str(), achat, 1000, type, duree);
        Open();
        EXPECT_EQ(YearTitles(), c.years);
        EXPECT_EQ(immos->GetColumnsHeader().GetNbOfDataHeaders(), 9 + short(c.years.size()));
        EXPECT_EQ(immos->GetNbOfImmos(), short(c.assets.size()));
        // The assets without figures of their own show empty cells.
        for (short row = 1; row <= immos->GetNbOfImmos(); ++row) {
            VUVImmoItem item;
            immos->GetNthImmo(row, &item);
            if (item.immo.duree > 0 && item.immo.dateAchat != 0 && item.immo.type <= 2) continue;
            for (short column = 5; column <= 5 + N(); ++column) EXPECT_EQ(Cell(row, column), "") << column;
        }
    }
}

// ---------------------------------------------------------------- cells

TEST_F(Immos, CellsShowTheScheduleAndTotalsOnlyWhereTheyMeanSomething) {
    const short machine = Add("Machine", D(15, 3, 2022), 10000, 1, 60);
    Add("Bureau", D(1, 1, 2024), 3000, 2, 60);
    Change(machine, [](Immobilisation& i) { i.colorID = 2; });
    Open();
    // 2022 to 2028: the office's declining balance runs to the end of 2028.
    ASSERT_EQ(N(), 7);
    const short m = 1, b = 2; // the set's order: as added
    EXPECT_EQ(Cell(m, 1), DateText(D(15, 3, 2022)));
    EXPECT_EQ(Cell(m, 3), "Linéaire");
    EXPECT_EQ(Cell(b, 3), "Dégressif");
    EXPECT_DOUBLE_EQ(Num(m, 2), 10000);
    EXPECT_DOUBLE_EQ(Num(m, 4), 20);
    // The lines of the year columns: what is left, the year's part, what went before;
    // the year's parts add up to the amount and nothing is left after the last year.
    double sum = 0;
    for (short k = 1; k <= 6; ++k) {
        const short c = short(5 + k);
        EXPECT_NEAR(Num(m, c, 1), 10000 - Num(m, c, 2) - Num(m, c, 3), 0.005) << k;
        EXPECT_NEAR(Num(m, c, 3), sum, 0.005) << k;
        sum += Num(m, c, 2);
    }
    EXPECT_NEAR(sum, 10000, 0.005);
    // After the last year, the machine's cells are empty.
    for (short line = 1; line <= 3; ++line) EXPECT_EQ(Cell(m, short(5 + N()), line), "") << line;
    // The current year's column: the same year as 31 December 2024 (the third year
    // column), its depreciation counted up to today.
    EXPECT_DOUBLE_EQ(Num(m, 5, 3), Num(m, 8, 3));
    EXPECT_GT(Num(m, 5, 2), 0);
    EXPECT_LT(Num(m, 5, 2), Num(m, 8, 2));
    EXPECT_NEAR(Num(m, 5, 1) + Num(m, 5, 2) + Num(m, 5, 3), 10000, 0.005);
    // Before the office's first year, nothing.
    EXPECT_EQ(Cell(b, 6, 1), "");
    EXPECT_EQ(Cell(b, 6, 2), "");
    // Nothing disposed of: the last four columns stay empty.
    for (short column = short(6 + N()); column <= 9 + N(); ++column) EXPECT_EQ(Cell(m, column), "") << column;
    // Totals: purchase amount, current year, years, disposal columns; not the date,
    // method and rate.
    EXPECT_DOUBLE_EQ(NumTotal(2), 13000);
    EXPECT_NE(Total(2), "");
    for (short column : {short(1), short(3), short(4), short(6 + N())}) EXPECT_EQ(Total(column), "") << column;
    for (short line = 1; line <= 3; ++line)
        EXPECT_NEAR(NumTotal(9, line), Num(m, 9, line) + Num(b, 9, line), 0.005) << line;
    EXPECT_NE(Total(9), "");
    // The coloured asset's text in the group's colour.
    RGBColor colour{};
    Str255 text = {};
    immos->GetImmosTable().GetStringData(m, 2, 1, text, &colour, nullptr, nullptr);
    EXPECT_FALSE(colour.red == 0 && colour.green == 0 && colour.blue == 0);
    immos->GetImmosTable().GetStringData(b, 2, 1, text, &colour, nullptr, nullptr);
    EXPECT_TRUE(colour.red == 0 && colour.green == 0 && colour.blue == 0);
    // A change of an asset shows at once, its figures too.
    const double before = Num(m, 8, 2); // the machine's row is the one read last
    Change(machine, [](Immobilisation& i) { i.montantAchat = 20000; });
    EXPECT_DOUBLE_EQ(Num(m, 2), 20000);
    EXPECT_NEAR(Num(m, 8, 2), 2 * before, 0.01);
    // Three named lines with their symbols.
    EXPECT_EQ(immos->GetImmosTable().GetLineSymbol(1, nullptr), 'V');
    EXPECT_EQ(immos->GetImmosTable().GetLineSymbol(3, nullptr), 'A');
}

TEST_F(Immos, ADisposalShowsItsYearItsPriceAndTheGainOrLoss) {
    const short machine = Add("Machine", D(15, 3, 2022), 10000, 1, 60);
    Change(machine, [](Immobilisation& i) {
        i.sortie = 1;
        i.dateSortie = D(30, 6, 2024);
        i.montantCession = 7000;
        i.pourcentagePro = 50;
    });
    Open();
    const short n = N();
    EXPECT_EQ(Cell(1, short(6 + n)), DateText(D(30, 6, 2024)));
    // The disposal's year is the one ending on 31 December 2024 (the third year column),
    // the figures at the disposal date.
    double a = 0, c = 0, v = 0;
    Immobilisation immo;
    group->GetImmobilisations()->ReadResource(machine, &immo, sizeof immo);
    ASSERT_TRUE(VUVDepreciation::GetAmortissement(VUVDepreciation::AssetOf(immo), D(30, 6, 2024), D(31, 12, 2024),
                                                  2, a, c, v));
    EXPECT_DOUBLE_EQ(Num(1, short(7 + n), 1), v);
    EXPECT_DOUBLE_EQ(Num(1, short(7 + n), 2), a);
    EXPECT_DOUBLE_EQ(Num(1, short(7 + n), 3), c);
    EXPECT_GT(v, 0);
    EXPECT_LT(v, 5000);
    // Half of the price is the business's; the gain is that less what was left.
    EXPECT_DOUBLE_EQ(Num(1, short(8 + n)), 3500);
    EXPECT_NEAR(Num(1, short(9 + n)), 3500 - v, 0.005);
    EXPECT_NEAR(NumTotal(short(9 + n)), 3500 - v, 0.005);
    EXPECT_DOUBLE_EQ(Num(1, 2), 5000);
    // A new price shows at once (the only row, read last).
    Change(machine, [](Immobilisation& i) { i.montantCession = 9000; });
    EXPECT_DOUBLE_EQ(Num(1, short(8 + n)), 4500);
}

TEST_F(Immos, AnotherCurrencyConvertsEveryAmountButNotTheRateAndIsKept) {
    Add("Machine", D(15, 3, 2022), 10000, 1, 60);
    Open();
    const short n = N();
    std::vector<double> before;
    for (short column : {short(2), short(5), short(7), short(6 + n - 1)}) before.push_back(Num(1, column, 1));
    const double rate = Num(1, 4), total = NumTotal(2);
    immos->SetDeviseCode(usd);
    std::vector<double> after;
    for (short column : {short(2), short(5), short(7), short(6 + n - 1)}) after.push_back(Num(1, column, 1));
    const double factor = after[0] / before[0];
    EXPECT_GT(std::abs(factor - 1), 0.01);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i] * factor, 0.01) << i;
    EXPECT_DOUBLE_EQ(Num(1, 4), rate);
    EXPECT_NEAR(NumTotal(2), total * factor, 0.01);

    // The registered module writes its currency and fiscal-year end back when it goes.
    immos->SetFinExercice(D(30, 6, 2024));
    Close();
    VUVUserImmosPrefs prefs;
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.devise, usd);
    EXPECT_EQ(CPGetMonth(prefs.finExercice), 6);
    EXPECT_EQ(CPGetDayOfMonth(prefs.finExercice), 30);
}

// ---------------------------------------------------------------- commands

TEST_F(Immos, CommandsOnTheSelectedAsset) {
    Add("Machine", D(15, 3, 2022), 10000, 1, 60);
    Add("Bureau", D(1, 1, 2024), 3000, 2, 60);
    Open();
    bool enabled = true, checked = false;
    for (uint32_t command : {kVUVImmoEditCommand, kVUVImmoRenameCommand, kVUVImmoDeleteCommand}) {
        ASSERT_TRUE(immos->GetCommandState(command, &enabled, &checked));
        EXPECT_FALSE(enabled) << command;
    }
    for (uint32_t command : {kVUVImmoNewCommand, kVUVImmoFinExerciceCommand}) {
        ASSERT_TRUE(immos->GetCommandState(command, &enabled, &checked));
        EXPECT_TRUE(enabled) << command;
    }
    SelectRow(2);
    short index = 0;
    ASSERT_TRUE(immos->GetSelectedImmoIndex(&index));
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(immos->GetCommandState(kVUVImmoDeleteCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    // A cell selected by the arrows counts as its asset.
    view->GetSelection()->SelectCell(3, 1, 0);
    ASSERT_TRUE(immos->GetSelectedImmoIndex(&index));
    EXPECT_EQ(index, 1);

    // Deleting asks first; no keeps it, yes removes it and the table follows.
    SelectRow(2);
    ui.yesNoAnswers = {false};
    immos->DoCommand(kVUVImmoDeleteCommand);
    EXPECT_EQ(immos->GetNbOfImmos(), 2);
    ASSERT_FALSE(ui.requests.empty());
    EXPECT_NE(ui.requests.back().message.text.find("Bureau"), std::string::npos) << ui.requests.back().message.text;
    ui.yesNoAnswers = {true};
    immos->DoCommand(kVUVImmoDeleteCommand);
    EXPECT_EQ(immos->GetNbOfImmos(), 1);
    EXPECT_EQ(immos->GetRowsHeader().GetNbOfDataHeaders(), 1);
    // Only the machine's years are left: 2022 to 2027.
    EXPECT_EQ(N(), 6);

    // Renaming through the set's prompt.
    SelectRow(1);
    ui.textAnswers = {std::string("Tour")};
    immos->DoCommand(kVUVImmoRenameCommand);
    Str255 name = {};
    immos->GetRowsHeader().GetHeaderName(1, name, nullptr, nullptr);
    EXPECT_EQ(Text(name), "Tour");

    // The fiscal-year end: a date moves every column, a text that is no date nothing.
    ui.textAnswers = {std::string("pas une date")};
    immos->DoCommand(kVUVImmoFinExerciceCommand);
    EXPECT_EQ(YearTitles().front(), Year(2022));
    ui.textAnswers = {DateText(D(30, 6, 2024))};
    immos->DoCommand(kVUVImmoFinExerciceCommand);
    for (const std::string& title : YearTitles()) EXPECT_NE(title.find(DateText(D(30, 6, 2024)).substr(0, 5)), std::string::npos) << title;
    EXPECT_EQ(YearTitles().front(), Year(2022, 30, 6));
}

// The editor the set opens, standing in for the dialog: it fills the record.
struct Seen {
    static inline std::string name;
    static inline int calls = 0;
    static bool Edit(unsigned char* n, Immobilisation& record, short decimals, bool) {
        ++calls;
        name = Text(n);
        record.type = 1;
        record.duree = 12;
        record.montantAchat = 1200;
        record.dateAchat = CPGetDate(1, 1, 2024);
        EXPECT_EQ(decimals, 2);
        return true;
    }
};

TEST_F(Immos, NewAndEditGoThroughTheSetsEditor) {
    const VUVEntryEditors saved = gRecordHooks.entryEditors;
    VUVEntryEditors editors = saved;
    editors.immobilisation = &Seen::Edit;
    gRecordHooks.entryEditors = editors;
    Open();
    immos->DoCommand(kVUVImmoNewCommand);
    EXPECT_EQ(Seen::name, "Nouvelle immobilisation");
    ASSERT_EQ(immos->GetNbOfImmos(), 1);
    EXPECT_DOUBLE_EQ(Num(1, 2), 1200);
    immos->DoCommand(kVUVImmoNewCommand);
    EXPECT_EQ(Seen::name, "Nouvelle immobilisation 1");
    // A double click on a cell of an asset's row opens the editor on it.
    immos->GetImmosTable().OpenCell(1, 7, 1, false);
    EXPECT_EQ(Seen::calls, 3);
    EXPECT_EQ(Seen::name, "Nouvelle immobilisation");
    // Without an editor nothing is added.
    gRecordHooks.entryEditors = VUVEntryEditors{};
    immos->DoCommand(kVUVImmoNewCommand);
    EXPECT_EQ(immos->GetNbOfImmos(), 2);
    gRecordHooks.entryEditors = saved;
}

TEST_F(Immos, ScreenReadersHearTheTableAndTheSelectedAsset) {
    Add("Machine", D(15, 3, 2022), 10000, 1, 60);
    Open();
    PlatformAccessibleInfo info;
    ASSERT_NE(view->GetCellsView(), nullptr);
    view->GetCellsView()->DescribeAccessibility(info);
    EXPECT_EQ(info.role, PlatformAccessibleRole::Table);
    EXPECT_EQ(info.name, "Tableau des immobilisations");
    EXPECT_EQ(info.value, "");
    SelectRow(1);
    view->GetCellsView()->DescribeAccessibility(info);
    EXPECT_EQ(info.value.rfind("Machine", 0), 0u) << info.value;
    EXPECT_NE(info.value.find("Mode Linéaire"), std::string::npos) << info.value;
}

} // namespace
