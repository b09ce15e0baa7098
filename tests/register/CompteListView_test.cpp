// The register as a window: its module opened and closed with its account, its
// stored column layout read back from bad records, header clicks that sort, debit
// and credit resized together, the lines' cell texts and running balance across
// edits, a register of more lines than 16 bits count walked to its end, and the
// register's picture grouped by month.
#include "account/VUV3Compte.h"
#include "bench/BenchCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserSets.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/SortComparators.h"
#include "records/VUVSelectionCriteria.h"
#include "register/VUV3CompteList.h"
#include "register/VUVCompteListHeader.h"
#include "register/VUVCompteListPanels.h"
#include "register/VUVCompteListView.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenu.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

enum : short { kAlimentation = 1, kSalaire = 2, kLoyer = 3 };

class RegisterView : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        group = std::make_unique<MemoryUserPreferences>();
        compte = new MemoryCompte("Courant");
        compte->Open();
        for (auto [id, name] : {std::pair{kAlimentation, "Alimentation"}, {kSalaire, "Salaire"}, {kLoyer, "Loyer"}})
            compte->GetCategories()->AddResource(id, Pascal(name), Categorie(), nullptr);
    }
    void TearDown() override {
        delete compte; // its register with it
        group.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    int32_t Add(const char* label, uint32_t date, double amount, OpStatus status = kOpEngage,
                short categorie = kAlimentation) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        std::memcpy(op.libelle, Pascal(label).b, size_t(Pascal(label).b[0]) + 1);
        op.montant = amount;
        op.categorie = categorie;
        op.status = status;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    // Numbered 1, 3, 5, 7 and 9 in the register's words; ids gets the account's ids.
    void Sample() {
        ids = {Add("Salaire f\x8Evrier", Day(27, 2, 2026), 2500, kOpPointe, kSalaire),
               Add("Loyer", Day(5, 3, 2026), -850, kOpPrevu, kLoyer), Add("Boulangerie", Day(3, 3, 2026), -4.20),
               Add("March\x8E", Day(10, 3, 2026), -35.50),
               Add("Loyer f\x8Evrier", Day(5, 2, 2026), -850, kOpPointe, kLoyer)};
    }
    // The register in a window of its own, as the account shows it.
    TestCompteList* Open() {
        auto* list = new TestCompteList(*compte);
        list->ICompteList(nullptr);
        return list;
    }
    static std::string Cell(VUVCompteListView& view, uint32_t line, short column) {
        unsigned char text[256] = {};
        view.LineString(line, column, text);
        return Text(text);
    }
    static std::vector<short> Ids(VUVCompteListHeader& header) {
        std::vector<short> ids;
        for (const CPListHeaderItem& c : header.GetColumns())
            if (c.columnId > 0) ids.push_back(c.columnId);
        return ids;
    }
    static bool Visible(VUVCompteListHeader& header, short id) {
        return header.ColumnIsVisible(header.IdToColumn(id));
    }
    static short Width(VUVCompteListHeader& header, short id) {
        return header.GetColumns()[size_t(header.IdToColumn(id) - 1)].width;
    }

    std::unique_ptr<MemoryUserPreferences> group;
    MemoryCompte* compte = nullptr;
    std::vector<int32_t> ids;
};

// ---------------------------------------------------------------- the module

TEST_F(RegisterView, OpensItsWindowAndClosesWithItsAccount) {
    Sample();
    TestCompteList* list = Open();
    ASSERT_EQ(compte->GetCompteList(), list);
    CPWindow* window = list->GetWindow();
    ASSERT_NE(window, nullptr);
    Str255 title = {};
    window->GetName(title);
    EXPECT_EQ(Text(title), "Op\x8Erations de Courant");
    ASSERT_NE(list->GetListView(), nullptr);
    EXPECT_NE(list->GetDisplayView(), nullptr);
    EXPECT_EQ(list->GetTopView(), nullptr) << "no panel is made by the register itself";
    // A new account: every operation, by date, grouped by month, with the header's
    // thirty columns.
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O1 H5 O5 O3 O7");
    EXPECT_EQ(list->GetListView()->GetLineCount(), list->GetNumLines());
    EXPECT_EQ(Ids(*list->GetHeader()).size(), 30u);
    // A new size gives lines five points higher.
    list->SetTextSize(10);
    EXPECT_EQ(list->GetListView()->GetLineHeight(), 15);
    // An account opened later gets the stored layout back.
    list->GetHeader()->ToggleColumn(kVUVStdColMontant);
    list->GetHeader()->SaveColumns();
    {
        VUVCompteListHeader again(*compte, *list);
        again.CheckColumns();
        EXPECT_FALSE(Visible(again, kVUVStdColMontant));
        EXPECT_TRUE(Visible(again, kVUVStdColDebit));
        EXPECT_EQ(again.GetTextSize(0), 10);
    }
    // The window asks to close: the account goes, and the register with it.
    EXPECT_FALSE(list->CloseAsked());
    compte = nullptr;
}

TEST_F(RegisterView, TheAccountShowsItsRegisterAndAnOperationInIt) {
    TempFolder folder;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    auto v3 = std::make_unique<VUV3Compte>(folder.Spec("Livret"));
    v3->ICompte(true, false, true);
    int32_t last = 0;
    for (int n = 0; n < 40; ++n) {
        Operation op;
        op.date = Day(1 + n % 28, 1 + n / 28, 2026);
        op.montant = -1 - n;
        v3->AddOperation(op, &last, false);
    }
    EXPECT_EQ(v3->GetCompteList(), nullptr);
    EXPECT_TRUE(v3->ShowOperation(last, true)) << "the register opens to show it";
    auto* list = dynamic_cast<VUV3CompteList*>(v3->GetCompteList());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetWindow(), nullptr);
    const std::vector<uint32_t> selected = list->GetListView()->GetSelectedLines();
    ASSERT_EQ(selected.size(), 1u);
    ListDataItem item;
    list->GetListItem(selected[0], &item);
    EXPECT_EQ(item.type, kVUVListOperationItem);
    Operation op;
    v3->GetOperation(last, &op);
    const OpRefnum shown = item.data.op.op, wanted = op.header.dataID;
    EXPECT_EQ(shown, wanted);
    // Shown again, the same register comes forward.
    v3->DoUserShowListe(0);
    EXPECT_EQ(v3->GetCompteList(), list);
    EXPECT_FALSE(v3->ShowOperation(99999, true)) << "no such operation";
    v3.reset();
}

// ---------------------------------------------------------------- the columns

TEST_F(RegisterView, StoredLayoutsKeepWhatTheyCanAndDropTheRest) {
    struct Case {
        const char* name;
        std::vector<std::pair<short, short>> stored; // id, width
        std::vector<short> expectedFirst;            // the first column ids after the check
        short widthOf, expectedWidth;
    };
    const Case cases[] = {
        // Unknown ids (no column 28, nothing past 31, none below 1) and a repeated
        // date go; the known ones keep their order.
        {"unknown and repeated", {{2, 80}, {99, 50}, {7, 60}, {2, 90}, {28, 70}, {0, 10}, {-7, 10}, {20, 95}},
         {2, 4, 5, 31, 7}, 2, 80},
        // A layout lacking columns: the piece number, the note and the enclosure go in
        // before the label, the rest at the end; widths clamp into the new limits.
        {"short", {{7, 150}, {3, 5000}}, {4, 5, 31, 7, 3}, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPEncodableArray_T<CPListHeaderItem> items;
        for (auto [id, width] : c.stored) {
            CPListHeaderItem item;
            item.columnId = id;
            item.visible = 1;
            item.width = item.wantedWidth = width;
            item.maxWidth = 2000;
            items.AddItem(item);
        }
        ASSERT_TRUE(compte->GetPreferences()->SaveArray(kVUVCompteListColumnsID, Pascal("x").b, items));
        TestCompteList list(*compte);
        VUVCompteListHeader& header = *list.GetHeader();
        header.CheckColumns();
        const std::vector<short> ids = Ids(header);
        EXPECT_EQ(ids.size(), 30u);
        EXPECT_EQ(std::vector<short>(ids.begin(), ids.begin() + long(c.expectedFirst.size())), c.expectedFirst);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 2), 1);
        EXPECT_EQ(Width(header, c.widthOf), c.expectedWidth);
        EXPECT_FALSE(Visible(header, kVUVStdColNoPiece));
    }
    // A register whose columns were never checked (one made for an import) leaves
    // the stored layout as it was, instead of an empty one.
    {
        CPEncodableArray_T<CPListHeaderItem> before, after;
        ASSERT_TRUE(compte->GetPreferences()->LoadArray(kVUVCompteListColumnsID, before));
        { TestCompteList unchecked(*compte); }
        ASSERT_TRUE(compte->GetPreferences()->LoadArray(kVUVCompteListColumnsID, after));
        EXPECT_EQ(after.GetNumItems(), before.GetNumItems());
        EXPECT_GT(after.GetNumItems(), 0u);
    }
    // A record cut short reads as no layout: the default one, nothing thrown.
    const unsigned char cut[] = {0, 9, 0, 2, 1};
    ASSERT_TRUE(compte->GetPreferences()->WriteResource(kVUVCompteListColumnsID, Pascal("x").b, cut, sizeof cut));
    TestCompteList list(*compte);
    list.GetHeader()->CheckColumns();
    const std::vector<short> ids = Ids(*list.GetHeader());
    ASSERT_EQ(ids.size(), 30u);
    EXPECT_EQ(ids.front(), kVUVStdColDisclosure);
    EXPECT_EQ(ids.back(), kVUVStdColStatus);
}

TEST_F(RegisterView, HeaderClicksSortAndDebitAndCreditGoTogether) {
    Sample();
    TestCompteList* list = Open();
    VUVCompteListHeader& header = *list->GetHeader();
    VUVCompteListView& view = *list->GetListView();
    list->ShowGroups(false);
    EXPECT_EQ(Words(list->GetLines()), "O9 O1 O5 O3 O7");
    // The amount shown as debit and credit: a click on either sorts by the amount.
    header.ToggleColumn(kVUVStdColMontant);
    ASSERT_TRUE(Visible(header, kVUVStdColDebit) && Visible(header, kVUVStdColCredit));
    view.SelectOneLine32(3); // O5, the bakery
    ASSERT_TRUE(header.ShortClick(&view, nullptr, header.IdToColumn(kVUVStdColCredit), Point{}));
    Classement k1 = 0, k2 = 0;
    bool a1 = false, a2 = false;
    list->GetClassement(&k1, &a1, &k2, &a2);
    EXPECT_EQ(k1, kClassementMontant);
    EXPECT_EQ(k2, kClassementDatePointe) << "the former first key comes second";
    // By the signed amount: -850,00 twice (by the former first key), -35,50, -4,20, 2500,00.
    EXPECT_EQ(Words(list->GetLines()), "O9 O3 O7 O5 O1");
    short first = 0, second = 0;
    header.GetSortColumn(&first, &a1, &second, &a2);
    EXPECT_EQ(first, kVUVStdColMontant);
    // The selection follows its operation to its new line.
    ASSERT_EQ(view.GetSelectedLines(), std::vector<uint32_t>{4});
    // Clicked again, the direction turns.
    header.ShortClick(&view, nullptr, header.IdToColumn(kVUVStdColDebit), Point{});
    EXPECT_EQ(Words(list->GetLines()), "O1 O5 O7 O9 O3");
    // Columns without a sort key take no click and have no menu.
    EXPECT_FALSE(header.ShortClick(&view, nullptr, header.IdToColumn(kVUVCompteColSolde), Point{}));
    EXPECT_FALSE(header.LongClick(&view, nullptr, header.IdToColumn(kVUVStdColDisclosure), Point{}));
    // The menu: item 3 makes the column the second key; 6 on the debit shows the
    // single amount again.
    EXPECT_TRUE(header.HandleColumnMenuChoice(kVUVStdColCategorie, 3));
    list->GetClassement(&k1, &a1, &k2, &a2);
    EXPECT_EQ(k2, kClassementCategorie);
    EXPECT_TRUE(header.HandleColumnMenuChoice(kVUVStdColDebit, 6));
    EXPECT_TRUE(Visible(header, kVUVStdColMontant));
    EXPECT_FALSE(Visible(header, kVUVStdColDebit) || Visible(header, kVUVStdColCredit));
    EXPECT_FALSE(header.HandleColumnMenuChoice(kVUVStdColStatus, 6)) << "the status column stays";
    // The chooser: a column item shows or hides that column.
    CPMenu menu(false);
    std::vector<short> columns;
    list->GetDisplayView()->BuildMenu(menu, columns);
    const auto at = std::find(columns.begin(), columns.end(), kVUVStdColCategorie);
    ASSERT_NE(at, columns.end());
    list->GetDisplayView()->HandleChoice(short(at - columns.begin() + 1), 0, 0, columns);
    EXPECT_FALSE(Visible(header, kVUVStdColCategorie));
}

TEST_F(RegisterView, HeaderPositionsTwentyOneAndTwentyTwoAndDebitAndCreditResizeTogether) {
    TestCompteList list(*compte);
    VUVCompteListHeader& header = *list.GetHeader();
    header.CheckColumns();
    // In a fresh layout those positions hold the creation and modification dates.
    ASSERT_EQ(header.ColumnToId(kVUVCompteListPairedPosition1), kVUVStdColCreation);
    ASSERT_EQ(header.ColumnToId(kVUVCompteListPairedPosition2), kVUVStdColModification);
    header.ResizeColumn(kVUVCompteListPairedPosition2, 88);
    EXPECT_EQ(Width(header, kVUVStdColCreation), 88);
    EXPECT_EQ(Width(header, kVUVStdColModification), 88);
    header.ResizeColumn(header.IdToColumn(kVUVStdColLibelle), 300);
    EXPECT_EQ(Width(header, kVUVStdColLibelle), 300);
    EXPECT_EQ(Width(header, kVUVStdColCategorie), 100) << "any other position alone";
    // Debit and credit, wherever they stand, keep one width.
    header.ResizeColumn(header.IdToColumn(kVUVStdColCredit), 70);
    EXPECT_EQ(Width(header, kVUVStdColDebit), 70);
    EXPECT_EQ(Width(header, kVUVStdColCredit), 70);
}

// A register narrower than its columns (a small screen, a doubled scale): dates and
// amounts keep their width, the other columns give way, and past their least widths
// the lines grow wider than the register (it scrolls sideways) rather than lose one.
TEST_F(RegisterView, ANarrowRegisterCutsNeitherDatesNorAmounts) {
    TestCompteList list(*compte);
    VUVCompteListHeader& header = *list.GetHeader();
    header.CheckColumns();
    for (short id : {kVUVStdColAffectation, kVUVStdColAffaire, kVUVStdColTauxTva, kVUVStdColMontantTva,
                     kVUVStdColMontantHT})
        if (!Visible(header, id)) header.ToggleColumn(id);
    const std::vector<short> kept = {kVUVStdColDatePointe, kVUVStdColDate, kVUVStdColMontant, kVUVStdColMontantTva,
                                     kVUVStdColMontantHT};
    for (short width : {short(1400), short(900), short(625), short(300)}) {
        SCOPED_TRACE(width);
        header.CalculateColumns(width);
        int total = 0;
        for (const CPListHeaderItem& c : header.GetColumns())
            if (c.visible) {
                total += c.width;
                EXPECT_GE(c.width, c.minWidth) << c.columnId;
            }
        for (short id : kept) {
            ASSERT_TRUE(Visible(header, id)) << id;
            const CPListHeaderItem& c = header.GetColumns()[size_t(header.IdToColumn(id) - 1)];
            EXPECT_GE(c.width, c.wantedWidth) << id;
        }
        EXPECT_GE(Width(header, kVUVStdColLibelle), 150);
        EXPECT_TRUE(Visible(header, kVUVStdColStatus));
        // Wide enough, the lines fill the register exactly; narrower, they pass it.
        if (width >= 900)
            EXPECT_EQ(total, width - 1);
        else
            EXPECT_GT(total, width - 1);
        if (width == 625) EXPECT_LT(Width(header, kVUVStdColCategorie), 100) << "the others give way";
    }
}

// ---------------------------------------------------------------- the lines

TEST_F(RegisterView, CellsAndRunningBalanceFollowTheEdits) {
    Sample();
    MontantSet report(0, 0, 100);
    compte->SetReportValues(report);
    TestCompteList* list = Open();
    VUVCompteListView& view = *list->GetListView();
    list->ShowGroups(false);
    ASSERT_EQ(Words(list->GetLines()), "O9 O1 O5 O3 O7");
    struct Expect {
        uint32_t line;
        const char* label;
        const char* amount;
        const char* balance;
    };
    const auto check = [&](std::initializer_list<Expect> rows) {
        for (const Expect& e : rows) {
            SCOPED_TRACE(e.line);
            EXPECT_EQ(Cell(view, e.line, kVUVStdColLibelle), e.label);
            EXPECT_EQ(Cell(view, e.line, kVUVStdColMontant), e.amount);
            EXPECT_EQ(Cell(view, e.line, kVUVCompteColSolde), e.balance);
        }
    };
    // From the carried-forward 100, in date order.
    check({{1, "Loyer f\x8Evrier", "-850,00", "-750,00"},
           {2, "Salaire f\x8Evrier", "2500,00", "1750,00"},
           {5, "March\x8E", "-35,50", "860,30"}});
    EXPECT_EQ(Cell(view, 1, kVUVStdColStatus), "\xC3");
    EXPECT_EQ(Cell(view, 4, kVUVStdColStatus), "?");
    EXPECT_EQ(Cell(view, 2, kVUVStdColCategorie), "Salaire");
    // An amount changed: the balances below move, the lines stay.
    Operation op;
    compte->GetOperation(ids[0], &op);
    op.montant = 2000;
    compte->ModifyOperation(ids[0], op);
    check({{2, "Salaire f\x8Evrier", "2000,00", "1250,00"}, {5, "March\x8E", "-35,50", "360,30"}});
    // Deleted, the lines close up.
    compte->DeleteOperation(ids[2]);
    check({{4, "March\x8E", "-35,50", "364,50"}});
    // Newest first: the walk starts from the bottom.
    list->SetClassement(kClassementDate, false, kClassementCreation, true);
    check({{1, "March\x8E", "-35,50", "364,50"}, {4, "Loyer f\x8Evrier", "-850,00", "-750,00"}});
    // Grouped by month and the first month collapsed: the group counts as a whole.
    list->SetClassement(kClassementDate, true, kClassementCreation, true);
    list->ShowGroups(true);
    ASSERT_EQ(Words(list->GetLines()), "H9 O9 O1 H3 O3 O7");
    list->CollapseGroup(1, true);
    ASSERT_EQ(Words(list->GetLines()), "H9- H3 O3 O7");
    EXPECT_EQ(Cell(view, 1, kVUVStdColDisclosure), "+");
    EXPECT_EQ(Cell(view, 1, kVUVStdColMontant), "1150,00");
    check({{4, "March\x8E", "-35,50", "364,50"}});
    EXPECT_EQ(Cell(view, 1, kVUVCompteColSolde), "") << "only operation lines have a balance";
    // A register showing part of the account starts from 0.
    list->Hide(3);
    EXPECT_EQ(Cell(view, 3, kVUVCompteColSolde), "1114,50");
}

TEST_F(RegisterView, ClicksAndKeysOpenAndCloseGroupsAndOperations) {
    Sample();
    Operation op;
    compte->GetOperation(ids[3], &op);
    SousOperation line(op);
    line.montant = -20;
    int32_t id = 0;
    compte->AddSousOperation(ids[3], line, &id);
    TestCompteList* list = Open();
    VUVCompteListView& view = *list->GetListView();
    ASSERT_EQ(Words(list->GetLines()), "H9 O9 O1 H5 O5 O3 O7");
    // A click on a group's title selects its lines with it.
    view.SelectOneLine32(4);
    view.ClickInLineItem32(4, kVUVStdColLibelle, false, 0);
    EXPECT_EQ(view.GetSelectedLines(), (std::vector<uint32_t>{4, 5, 6, 7}));
    // Its first column closes it; the right arrow opens it again.
    view.ClickInLineItem32(4, kVUVStdColDisclosure, false, 0);
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O1 H5-");
    EXPECT_TRUE(view.HandleKeyDown(29, 0));
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O1 H5 O5 O3 O7");
    // An operation's splits: right arrow shows them, left arrow hides them.
    view.SelectOneLine32(7);
    view.HandleKeyDown(29, 0);
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O1 H5 O5 O3 O7+ S7.1 R7");
    EXPECT_EQ(Cell(view, 7, kVUVStdColDisclosure), "-");
    EXPECT_EQ(Cell(view, 9, kVUVStdColMontant), "-15,50");
    view.HandleKeyDown(28, 0);
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O1 H5 O5 O3 O7");
    // A double click with no editing yet changes nothing.
    EXPECT_TRUE(view.ClickInLineItem32(5, kVUVStdColLibelle, true, 0));
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O1 H5 O5 O3 O7");
}

// More lines than 16 bits count: the kit hands the table's rows over as they are.
TEST_F(RegisterView, SplitLinesReadTheirOwnSplitAndClickTotalsSeeTheViewsSelection) {
    Sample();
    for (auto [label, amount] : {std::pair{"Pain", -1.20}, {"Croissants", -3.00}}) {
        SousOperation line;
        std::memcpy(line.libelle, Pascal(label).b, size_t(Pascal(label).b[0]) + 1);
        line.montant = amount;
        int32_t id = 0;
        compte->AddSousOperation(ids[2], line, &id);
    }
    TestCompteList* list = Open();
    VUVCompteListView& view = *list->GetListView();
    list->ShowGroups(false);
    list->ExtendOperations(true);
    ASSERT_EQ(Words(list->GetLines()), "O9+ O1+ O5+ S5.1 S5.2 O3+ O7+");
    // A split line shows the split it holds the number of, not another record.
    EXPECT_EQ(Cell(view, 5, kVUVStdColLibelle), "Croissants");
    EXPECT_EQ(Cell(view, 5, kVUVStdColMontant), "-3,00");
    EXPECT_EQ(Cell(view, 4, kVUVStdColLibelle), "Pain");
    double amount = 0;
    ASSERT_TRUE(view.GetLineMontant(5, &amount));
    EXPECT_DOUBLE_EQ(amount, -3.00);
    // The register reads the view's selection: click totals and the count of operations.
    list->SetListClickMode(kListClickSelection);
    for (int row : {1, 4, 5}) view.GetListController()->selectLine(row, true);
    EXPECT_EQ(list->GetUserSelectionNbr(), 2u) << "the split line is no operation";
    EXPECT_NEAR(double(list->GetListClickTotal()), 2500 - 3.00 - 850, 1e-9);
    list->ClearListClickTotal();
    EXPECT_TRUE(view.GetSelectedLines().empty());
    // The register moves the view's selection.
    static_cast<VUVCompteList::LineSelection&>(view).SelectOneLine(6);
    EXPECT_EQ(view.GetSelectedLines(), std::vector<uint32_t>{6});
}

TEST_F(RegisterView, CommandsSearchShowAndSwitchTheStrips) {
    Sample();
    TestCompteList* list = Open();
    list->ShowGroups(false);
    CPWindow* window = list->GetWindow();
    const auto state = [&](uint32_t command) {
        bool enabled = false, checked = false;
        EXPECT_TRUE(list->GetCommandState(command, &enabled, &checked)) << command;
        return std::pair{enabled, checked};
    };
    EXPECT_EQ(state(3011), std::pair(true, false));
    EXPECT_EQ(state(3012), std::pair(false, false)) << "no find done yet";
    EXPECT_EQ(state(3103), std::pair(false, false)) << "every operation is shown";
    EXPECT_EQ(state(3104), std::pair(true, false));
    EXPECT_EQ(state(3124), std::pair(false, false)) << "no selections pop-up in the register's own window";
    EXPECT_FALSE(list->DoCommand(3124));
    EXPECT_EQ(state(9201), std::pair(true, false));
    // The toolbar's search text narrows the lines; show all brings them back.
    window->SetToolbarSearchString(Pascal("loyer").b);
    EXPECT_TRUE(list->DoCommand(9201));
    EXPECT_EQ(Words(list->GetLines()), "O9 O3");
    EXPECT_EQ(state(3103), std::pair(true, false));
    EXPECT_TRUE(list->DoCommand(3103));
    EXPECT_EQ(Words(list->GetLines()), "O9 O1 O5 O3 O7");
    // Find next once a find is done.
    VUVSelectionMask mask;
    std::vector<short> loyer{kLoyer};
    mask.SetList(&VUVSelectionMask::cate, NewIdList(loyer.data(), 1));
    list->Find(mask);
    EXPECT_EQ(state(3012).first, true);
    EXPECT_TRUE(list->DoCommand(3012));
    // The totals strip: hidden at first (a new account's setting), shown above the
    // placard by 3106 taking its room from the lines, and hidden again.
    VUVCompteListView& view = *list->GetListView();
    ASSERT_NE(list->GetTotauxView(), nullptr);
    ASSERT_NE(list->GetSoldesView(), nullptr);
    auto* totaux = static_cast<CPPane*>(list->GetTotauxView());
    auto* soldes = static_cast<CPPane*>(list->GetSoldesView());
    EXPECT_FALSE(totaux->IsVisible());
    EXPECT_EQ(state(3106), std::pair(true, false));
    const short lines = view.GetHeight();
    EXPECT_TRUE(list->DoCommand(3106));
    EXPECT_TRUE(totaux->IsVisible());
    EXPECT_EQ(state(3106), std::pair(true, true));
    EXPECT_EQ(list->GetPrefs()->showTotaux, 1);
    EXPECT_EQ(view.GetHeight(), lines - totaux->GetHeight());
    short h = 0, v = 0, lh = 0, lv = 0;
    totaux->GetPosition(&h, &v);
    view.GetPosition(&lh, &lv);
    EXPECT_EQ(v, lv + view.GetHeight()) << "the strip sits right under the lines";
    EXPECT_TRUE(list->DoCommand(3106));
    EXPECT_FALSE(totaux->IsVisible());
    EXPECT_EQ(view.GetHeight(), lines);
    // The balances strip goes the same way, the lines moving up into its room.
    EXPECT_EQ(state(3105), std::pair(true, true));
    EXPECT_TRUE(list->DoCommand(3105));
    EXPECT_FALSE(soldes->IsVisible());
    EXPECT_EQ(list->GetPrefs()->showSoldes, 0);
    EXPECT_EQ(view.GetHeight(), lines + soldes->GetHeight());
    EXPECT_TRUE(list->DoCommand(3105));
    EXPECT_EQ(view.GetHeight(), lines);
}

TEST_F(RegisterView, FortyThousandLinesScrolledToTheEndTheLastSelectedAndOpened) {
    delete compte;
    auto* big = new BenchCompte("Gros compte");
    compte = big;
    big->Open();
    constexpr int kOps = 40000;
    for (int n = 0; n < kOps; ++n) {
        Operation op;
        op.date = Day(1, 1, 2000) + uint32_t(n) * 3600;
        op.montant = -1;
        const std::string label = "Op " + std::to_string(n + 1);
        std::memcpy(op.libelle, Pascal(label).b, label.size() + 1);
        SousOperation half;
        half.montant = -0.5;
        big->Append(op, n + 1 == kOps ? std::vector<SousOperation>{half} : std::vector<SousOperation>{});
    }
    auto* list = new TestCompteList(*big);
    list->GetPrefs()->displayGroups = 0;
    list->ICompteList(nullptr);
    VUVCompteListView& view = *list->GetListView();
    ASSERT_EQ(list->GetNumLines(), uint32_t(kOps));
    ASSERT_EQ(view.GetLineCount(), uint32_t(kOps));
    CocoaListViewController* table = view.GetListController();
    table->scrollToBottom();
    EXPECT_EQ(view.GetLastVisibleLine32(), uint32_t(kOps));
    view.SelectOneLine32(kOps);
    EXPECT_EQ(view.GetSelectedLines(), std::vector<uint32_t>{uint32_t(kOps)});
    // What the table shows of its last row, as a screen reader reads it.
    const auto& columns = table->tableView()->TableColumns();
    int labelColumn = -1;
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].identifier == std::to_string(kVUVStdColLibelle)) labelColumn = int(c);
    ASSERT_GE(labelColumn, 0);
    EXPECT_EQ(table->AccessibleCellText(*table->tableView(), labelColumn, kOps - 1), "Op 40000");
    // Opened: its split line and remainder join below it.
    EXPECT_TRUE(view.HandleKeyDown(29, 0));
    EXPECT_EQ(list->GetNumLines(), uint32_t(kOps + 2));
    EXPECT_EQ(view.GetLineCount(), uint32_t(kOps + 2));
    EXPECT_EQ(Cell(view, kOps, kVUVStdColDisclosure), "-");
    EXPECT_EQ(view.GetSelectedLines(), std::vector<uint32_t>{uint32_t(kOps)});
    double balance = 0;
    ASSERT_TRUE(view.GetLineSolde(kOps, &balance));
    EXPECT_EQ(balance, -double(kOps));
}

// ---------------------------------------------------------------- the picture

// A group colour changed (the colours list's picker) redraws the register, whose
// amounts and statuses are drawn in the group's colours; a renamed one does not.
TEST_F(RegisterView, AChangedGroupColourRedrawsTheRegister) {
    Sample();
    TestCompteList* list = Open();
    list->GetWindow()->GetCocoaWindow()->Display();
    PlatformView* lines = list->GetListView()->GetCocoaView();
    ASSERT_FALSE(lines->NeedsDisplay());
    group->GetColors()->SetResourceName(3, Pascal("Autre"));
    EXPECT_FALSE(lines->NeedsDisplay());
    group->GetColors()->SetResource(3, CPRGBColor{0x1212, 0x3434, 0x5656});
    EXPECT_TRUE(lines->NeedsDisplay());
}

TEST_F(RegisterView, GroupedByMonthPicture) {
    // A main screen of 1024: the columns a narrow screen shows.
    PlatformSetScreenBounds(PlatformRect{0, 0, 768, 1024});
    Sample();
    Operation op;
    compte->GetOperation(ids[3], &op);
    op.note = 1;
    compte->ModifyOperation(ids[3], op);
    TestCompteList* list = Open();
    list->GetHeader()->ToggleColumn(kVUVCompteColSolde);
    list->GetHeader()->ColumnsChanged();
    list->GetListView()->SelectOneLine32(6);
    CPWindow* window = list->GetWindow();
    window->SetPosition(Rect{60, 40, 300, 1040});
    PlatformWindow* w = window->GetCocoaWindow();
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register/register-by-month.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/register/register-by-month-",
                                    {}, message))
        << message;
}

} // namespace
