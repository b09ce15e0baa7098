// The bank-reconciliation window: the balances strip against the bank, the lists of
// downloaded lines and of operations following the module, Return reconciling the
// first match, the selection bar, the columns' amount against debit and credit and
// their layouts kept over a restart or corrected, the corner and contextual menus, the
// sort from the header, the files a drop takes, the card panel, and what the window
// looks like.
#include "account/VUVDocumentHooks.h"
#include "import/VUVCompteTel.h"
#include "import/VUVInternetViews.h"
#include "mainwindow/VUVSmallNote.h"

#include "account/VUVCompteWindows.h"
#include "core/CPNumbers.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "records/Identifiers.h"
#include "records/Mode.h"
#include "records/SortComparators.h"
#include "ui/CPPopUpButton.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "ui/CPWindow.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <tuple>

namespace {

uint32_t Date(int year, int month, int day) {
    PlatformDateTime f{int16_t(year), int16_t(month), int16_t(day), 0, 0, 0, 0};
    return PlatformDateToSeconds(f);
}

// An amount as the group writes it.
std::string Num(double montant) {
    Str255 text;
    MacNumToStr(montant, text, 2, false);
    return Text(text);
}


struct InternetViews : HeadlessFixture {
    TempFolder folder;
    MemoryCompte compte{"Courant"};
    VUVCompteTel* module = nullptr;

    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Date(2026, 3, 20) + 36000);
        compte.Open();
    }
    void TearDown() override {
        delete module;
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    // The account's window of the module, over a data file of the test's.
    void Open() {
        gDocumentHooks.compte.showInternet(compte);
        module = dynamic_cast<VUVCompteTel*>(compte.GetCompteInternet());
        ASSERT_NE(module, nullptr);
        ASSERT_NE(module->GetViews().data, nullptr);
        FSSpec data;
        PlatformPathToSpec(folder.path + "/data", &data);
        module->SetDataFile(data);
        module->ReadData();
        module->LoadData();
    }

    int32_t AddOp(double amount, int day, OpStatus status, const char* label) {
        Operation op(&compte, false);
        op.montant = amount;
        op.date = Date(2026, 3, day);
        op.status = status;
        CPStrCopy(Pascal(label), op.libelle);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }

    // A QIF statement of (day of March, amount, payee, memo) lines, loaded.
    void Load(const std::vector<std::tuple<int, const char*, const char*, const char*>>& lines) {
        std::string text = "!Type:Bank\r\n";
        for (const auto& [day, amount, payee, memo] : lines) {
            char date[16];
            std::snprintf(date, sizeof date, "%02d/03/2026", day);
            text += std::string("D") + date + "\r\nT" + amount + "\r\nP" + payee + "\r\n";
            if (*memo) text += std::string("M") + memo + "\r\n";
            text += "^\r\n";
        }
        std::ofstream(folder.path + "/releve.qif", std::ios::binary) << text;
        FSSpec spec;
        PlatformPathToSpec(folder.path + "/releve.qif", &spec);
        ASSERT_TRUE(module->LoadBanqueFile(spec, false, false));
    }

    // A cell of a drawn line (from 1, as the module's rows).
    std::string Cell(VUVInternetListView& list, short row, short column) {
        Str255 text;
        list.GetLineString(row, column, text);
        return Text(text);
    }

    void ExpectGolden(const std::string& name) {
        PlatformWindow* w = module->GetWindow()->GetCocoaWindow();
        ASSERT_NE(w, nullptr);
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/import/" + name + ".png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/import/" + name + "-", {},
                                        message))
            << message;
    }
};

TEST_F(InternetViews, ReturnReconcilesTheFirstMatchAndTheBarTotalsTheSelection) {
    const int32_t loyer = AddOp(-120, 4, kOpEngage, "Loyer");
    AddOp(-45.5, 6, kOpEngage, "Essence");
    Open();
    Load({{5, "-120.00", "PRLV LOYER", ""}, {9, "1500.00", "VIR SALAIRE", "MARS"}});
    const VUVInternetViews& views = module->GetViews();
    ASSERT_EQ(views.data->GetNbOfLines(), 2);
    EXPECT_EQ(views.operations->GetNbOfLines(), 2);

    // Lines: the label and its memo, debit and credit apart, the signed amount hidden.
    EXPECT_EQ(Cell(*views.data, 2, kVUVDataColumnLibelle), "VIR SALAIRE \xD1 MARS"); // Mac Roman dash
    EXPECT_EQ(Cell(*views.data, 1, kVUVDataColumnDebit), Num(120));
    EXPECT_EQ(Cell(*views.data, 1, kVUVDataColumnCredit), "");
    EXPECT_EQ(Cell(*views.data, 2, kVUVDataColumnCredit), Num(1500));
    EXPECT_EQ(views.data->GetAccessibleName(), "Lignes téléchargées");
    EXPECT_EQ(views.operations->GetAccessibleName(), "Opérations du compte");

    // The first line and its operation are selected; the bar totals both and the gap.
    module->DoUserFindFirstValidData(false);
    ASSERT_EQ(module->GetDataSelection(), std::vector<uint32_t>{1});
    std::vector<short> shown;
    views.data->GetSelection(shown);
    EXPECT_EQ(shown, std::vector<short>{0});
    EXPECT_NE(views.bottom->GetText().find(Num(-120)), std::string::npos);
    ExpectGolden("rapprochement");

    // Return in the list reconciles the operation and the line goes.
    EXPECT_TRUE(views.data->HandleKeyDown('\r', 0));
    Operation op;
    compte.GetOperation(loyer, &op);
    EXPECT_EQ(op.status, kOpPointe);
    EXPECT_EQ(views.data->GetNbOfLines(), 1);
    ExpectGolden("rapprochement-apres");
    EXPECT_EQ(Cell(*views.data, 1, kVUVDataColumnLibelle).substr(0, 11), "VIR SALAIRE");
}

TEST_F(InternetViews, ADoubleClickOnALineChoosesTheOperationItMatches) {
    AddOp(-45.5, 6, kOpEngage, "Essence");
    const int32_t loyer = AddOp(-120, 4, kOpEngage, "Loyer");
    Open();
    Load({{5, "-120.00", "PRLV LOYER", ""}, {9, "1500.00", "VIR SALAIRE", ""}});
    module->SelectData({2});
    module->SelectOperations({});
    const uint32_t beeps = PlatformBeepCount();
    VUVInternetDataListView& list = *module->GetViews().data;
    list.ClickInLineItem(0, kVUVDataColumnLibelle, Point{}, true, 0); // the table's first row
    EXPECT_EQ(module->GetDataSelection(), std::vector<uint32_t>{1});
    ASSERT_EQ(module->GetOpSelection().size(), 1u);
    EXPECT_EQ(module->GetOperations()[module->GetOpSelection().front() - 1], loyer);
    std::vector<short> shown;
    module->GetViews().operations->GetSelection(shown);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(PlatformBeepCount(), beeps);
}

TEST_F(InternetViews, TheBarTotalsWhatIsSelected) {
    AddOp(-45.5, 6, kOpEngage, "Essence");
    AddOp(-10, 7, kOpEngage, "Parking");
    Open();
    Load({{5, "-120.00", "PRLV LOYER", ""}, {9, "30.00", "REMBOURSEMENT", ""}});
    VUVInternetBottomView& bar = *module->GetViews().bottom;
    const struct {
        std::vector<uint32_t> lines, operations;
        double a, b;
    } cases[] = {
        {{}, {1, 2}, 0, -55.5}, // operations alone: no line amount
        {{1, 2}, {}, -90, 0},
        {{2}, {1}, 30, -45.5},
    };
    module->SelectData({});
    module->SelectOperations({});
    EXPECT_EQ(bar.GetText(), ""); // nothing selected: blank
    for (const auto& c : cases) {
        module->SelectData(c.lines);
        module->SelectOperations(c.operations);
        const VUVInternetSelectionTotals t = VUVGetInternetSelectionTotals(*module);
        EXPECT_DOUBLE_EQ(t.lines, c.a);
        EXPECT_DOUBLE_EQ(t.operations, c.b);
        EXPECT_FALSE(bar.GetText().empty());
    }
}

TEST_F(InternetViews, TheBalancesAgainstTheBank) {
    AddOp(-100, 2, kOpPointe, "Pointée");
    Open();
    VUVInternetSoldesView& soldes = *module->GetViews().soldes;
    const struct {
        double bank;
        double difference;
        short colour;
    } cases[] = {{-100, 0, 2}, {-150, 50, 2}, {-40, -60, 1}};
    for (const auto& c : cases) {
        module->SetSolde(Date(2026, 3, 19), c.bank);
        EXPECT_DOUBLE_EQ(soldes.GetPanelValues(1, 1).value, -100);
        EXPECT_DOUBLE_EQ(soldes.GetPanelValues(1, 2).value, c.bank);
        const VUVInternetPanelValue d = soldes.GetPanelValues(1, 3);
        EXPECT_DOUBLE_EQ(d.value, c.difference);
        EXPECT_EQ(d.colour, c.colour);
    }
    // The card panel shows its total alone.
    EXPECT_TRUE(soldes.GetPanelValues(2, 1).shown);
    EXPECT_FALSE(soldes.GetPanelValues(2, 2).shown);
    EXPECT_FALSE(soldes.GetPanelValues(2, 3).shown);
    // A double click acts on the first panel only; the difference just beeps.
    EXPECT_EQ(VUVInternetSoldesView::DoubleClickAction(1, 3), 3);
    EXPECT_EQ(VUVInternetSoldesView::DoubleClickAction(2, 1), 0);
    PlatformAccessibleInfo info;
    soldes.DescribeAccessibility(info);
    EXPECT_EQ(info.name, "Soldes du compte et de la banque");
    EXPECT_NE(info.value.find("Solde de la banque"), std::string::npos);
}

TEST_F(InternetViews, AmountAgainstDebitAndCreditKeptOverARestart) {
    Open();
    VUVInternetHeader& data = module->GetViews().data->Header();
    VUVInternetOpHeader& ops = module->GetOpHeader();
    const auto visible = [](VUVInternetHeader& h, short id) { return h.ColumnIsVisible(h.IdToColumn(id)); };
    // Fresh: the lines show debit and credit, the operations the signed amount.
    EXPECT_FALSE(visible(data, kVUVDataColumnMontant));
    EXPECT_TRUE(visible(data, kVUVDataColumnDebit) && visible(data, kVUVDataColumnCredit));
    EXPECT_TRUE(ops.ColumnIdIsVisible(kVUVStdColMontant));
    EXPECT_FALSE(ops.ColumnIdIsVisible(kVUVStdColDebit) || ops.ColumnIdIsVisible(kVUVStdColCredit));

    data.ShowColumnAs(kVUVDataColumnMontant, true);
    EXPECT_FALSE(visible(data, kVUVDataColumnDebit) || visible(data, kVUVDataColumnCredit));
    ops.ShowColumnAs(kVUVStdColCredit, true);
    EXPECT_FALSE(ops.ColumnIdIsVisible(kVUVStdColMontant));
    EXPECT_TRUE(ops.ColumnIdIsVisible(kVUVStdColDebit));

    // Closed and opened again: the layouts as left.
    delete module;
    module = nullptr;
    Open();
    VUVInternetHeader& data2 = module->GetViews().data->Header();
    VUVInternetOpHeader& ops2 = module->GetOpHeader();
    EXPECT_TRUE(visible(data2, kVUVDataColumnMontant));
    EXPECT_FALSE(visible(data2, kVUVDataColumnDebit));
    EXPECT_FALSE(ops2.ColumnIdIsVisible(kVUVStdColMontant));
    EXPECT_TRUE(ops2.ColumnIdIsVisible(kVUVStdColCredit));
}

TEST_F(InternetViews, AStoredLayoutShowingTheSplitMarkOrBothAmountFormsIsCorrected) {
    Open();
    // Layouts as an older or damaged file may hold them.
    for (CPListHeader* h : {static_cast<CPListHeader*>(&module->GetViews().data->Header()),
                            static_cast<CPListHeader*>(&module->GetOpHeader())})
        for (short c = 1; c <= h->GetNbOfColumns(); ++c) h->CPListHeader::ShowColumn(c, true);
    delete module;
    module = nullptr;
    Open();
    VUVInternetHeader& data = module->GetViews().data->Header();
    VUVInternetOpHeader& ops = module->GetOpHeader();
    ASSERT_GE(ops.IdToColumn(kVUVStdColDisclosure), 1);
    EXPECT_FALSE(ops.ColumnIdIsVisible(kVUVStdColDisclosure));
    EXPECT_TRUE(ops.ColumnIdIsVisible(kVUVStdColMontant));
    EXPECT_FALSE(ops.ColumnIdIsVisible(kVUVStdColDebit) || ops.ColumnIdIsVisible(kVUVStdColCredit));
    EXPECT_TRUE(data.ColumnIsVisible(data.IdToColumn(kVUVDataColumnMontant)));
    EXPECT_FALSE(data.ColumnIsVisible(data.IdToColumn(kVUVDataColumnDebit)));
}

TEST_F(InternetViews, TheOperationsShowTheStandardColumnsOfAFreshLayout) {
    Categorie food;
    compte.GetCategories()->AddResource(12, Pascal("Alimentation"), food, nullptr);
    Operation op(&compte, false);
    op.montant = -45.5;
    op.date = Date(2026, 3, 6);
    op.status = kOpEngage;
    op.categorie = 12;
    CPStrCopy(Pascal("Courses"), op.libelle);
    CPStrCopy(Pascal("F-17"), op.noPiece);
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    Open();
    VUVInternetOpHeader& ops = module->GetOpHeader();
    std::vector<short> shown;
    for (short c = 1; c <= ops.GetNbOfColumns(); ++c) {
        short column = 0;
        bool visible = false;
        Str255 title;
        ops.GetColumn(c, &column, &visible, title);
        if (visible) shown.push_back(column);
    }
    EXPECT_EQ(shown, (std::vector<short>{2, 4, 7, 8, 30, 24, 25, 9, 10, 11, 12, 13, 20, 23}));
    // The cells are the standard list's, hidden columns too.
    VUVInternetOpListView& list = *module->GetViews().operations;
    list.BeforeDrawingLine(1);
    const auto cell = [&](short column) {
        Str255 text;
        list.GetLineString(1, column, text);
        return Text(text);
    };
    EXPECT_EQ(cell(kVUVStdColLibelle), "Courses");
    EXPECT_EQ(cell(kVUVStdColCategorie), "Alimentation");
    EXPECT_EQ(cell(kVUVStdColNoPiece), "F-17");
    EXPECT_EQ(cell(kVUVStdColMontant), Num(-45.5));
    // Help: the list's own, and each column's.
    Str255 help;
    ASSERT_TRUE(ops.GetColumnHelp(1, kVUVStdColDate, help));
    EXPECT_EQ(PlatformMacRomanToUTF8(Text(help)), "Date de l'opération.");
}

TEST_F(InternetViews, ADoubleClickOpensTheNoteTheEnclosureOrTheOperation) {
    const struct {
        short column, modifiers;
        uint32_t command;
    } cases[] = {
        {kVUVStdColNote, 0, kCmdTelShowNote},
        {kVUVStdColPieceJointe, 0, kCmdTelOpenEnclosure},
        {kVUVStdColPieceJointe, kPlatformOptionKey, kCmdTelShowEnclosure},
        {kVUVStdColLibelle, kPlatformOptionKey, kCmdTelEditOperation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(VUVInternetOpListView::DoubleClickCommand(c.column, c.modifiers), c.command);
    }
}

TEST_F(InternetViews, TheEnclosuresOfTheChosenOperationsAreOpenedOrShown) {
    const int32_t loyer = AddOp(-120, 4, kOpEngage, "Loyer");
    AddOp(-45.5, 6, kOpEngage, "Essence");
    std::ofstream(folder.path + "/quittance.pdf") << "%PDF-1.4\n";
    compte.SetEnclosure(loyer, folder.Spec("quittance.pdf"));
    PlatformRecordingDesktop desktop;
    PlatformScopedDesktop scoped(desktop);
    Open();
    bool enabled = true, checked = false;
    module->SelectOperations({});
    ASSERT_TRUE(module->GetCommandState(kCmdTelOpenEnclosure, &enabled, &checked));
    EXPECT_FALSE(enabled);
    // Both chosen: the one with an enclosure opens it, the other asks nothing.
    module->SelectOperations({1, 2});
    const struct {
        uint32_t command, event;
    } cases[] = {{kCmdTelOpenEnclosure, CPFourCC("odoc")}, {kCmdTelShowEnclosure, CPFourCC("mvis")}};
    for (const auto& c : cases) {
        desktop.sent.clear();
        EXPECT_TRUE(module->ExecuteCommand(c.command));
        ASSERT_EQ(desktop.sent.size(), 1u);
        EXPECT_EQ(desktop.sent[0].event.eventID, c.event);
    }
}

TEST_F(InternetViews, TheNoteMarkTellsTheNoteAndTheRestTheListsHelp) {
    const int32_t loyer = AddOp(-120, 4, kOpEngage, "Loyer");
    AddOp(-45.5, 6, kOpEngage, "Essence");
    CPText note{CPString("Quittance de mars")};
    VUVSmallNoteInfos infos;
    compte.SetNote(kVUVOperationNote, loyer, 0, note, infos);
    Open();
    VUVInternetOpListView& list = *module->GetViews().operations;
    CPListHeader& header = *list.GetHeader();
    // A point over each line's note mark, and one over its date.
    const auto over = [&](short row, short column) {
        Rect line{};
        EXPECT_TRUE(list.LineToRect(row, &line));
        short x = 0;
        while (x < list.GetWidth() && header.ColumnToId(header.OffsetColumn(x)) != column) ++x;
        return Point{short(line.top + 2), short(x + 2)};
    };
    const std::string help = PlatformMacRomanToUTF8(Text(CPString(442, 28)));
    const struct {
        short row, column;
        std::string text;
    } cases[] = {
        {0, kVUVStdColNote, "Quittance de mars"}, // the rent's note
        {1, kVUVStdColNote, help},                // no note: the list's help
        {0, kVUVStdColDate, help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.column);
        Str255 text;
        Rect area{};
        ASSERT_TRUE(list.GetHelp(over(c.row, c.column), text, &area));
        EXPECT_EQ(PlatformMacRomanToUTF8(Text(text)), c.text);
    }
}

TEST_F(InternetViews, TheColoursPullDownKeepsTheModeInTheSettings) {
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    prefs.defaultActionPointer = false;
    prefs.deleteAfterDater = true;
    compte.SetPrefs(prefs);
    Open();
    CPPullDownButton& couleurs = *module->GetViews().couleurs;
    // Each item gives the mode it names.
    const struct {
        const char* text;
        ColorMode mode;
    } items[] = {{"Unie", 0},
                 {"Selon dépense/recette", 1},
                 {"Selon prévu/engagé/pointé", 2},
                 {"Selon la catégorie", 3},
                 {"Selon l'affaire", 7},
                 {"Selon l'affectation", 8},
                 {"Selon le mode", 4}};
    ASSERT_EQ(couleurs.GetNbOfItems(), short(std::size(items)));
    for (short item = 1; item <= short(std::size(items)); ++item) {
        SCOPED_TRACE(item);
        Str255 text;
        couleurs.GetItem(item, text);
        EXPECT_EQ(PlatformMacRomanToUTF8(Text(text)), items[item - 1].text);
        couleurs.SetValue(item);
        ASSERT_TRUE(module->DoCommand(kCmdTelColorsPopUp));
        EXPECT_EQ(module->GetOpOwner().GetColorMode(), items[item - 1].mode);
    }
    couleurs.SetValue(4); // by category
    ASSERT_TRUE(module->DoCommand(kCmdTelColorsPopUp));
    compte.GetPrefs(prefs);
    EXPECT_EQ(prefs.colorMode, 3);
    // Setting the mode stores the module's own two settings with it.
    EXPECT_TRUE(prefs.defaultActionPointer);
    EXPECT_FALSE(prefs.deleteAfterDater);
}

TEST_F(InternetViews, TheOperationsSortFromTheirHeaderAndTheOrderIsKept) {
    AddOp(-45.5, 6, kOpEngage, "Essence");
    const int32_t loyer = AddOp(-120, 4, kOpEngage, "Loyer");
    AddOp(-10, 7, kOpEngage, "Abonnement");
    Open();
    module->SelectOperations({1}); // the rent, first by date
    module->GetOpHeader().SetSortColumn(kVUVStdColLibelle, true, 0, true);
    ASSERT_EQ(module->GetOperations().size(), 3u);
    EXPECT_EQ(module->GetOperations()[2], loyer);
    EXPECT_EQ(module->GetOpSelection(), std::vector<uint32_t>{3});
    delete module;
    module = nullptr;
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    EXPECT_EQ(prefs.classement1, kClassementLibelle);
    Open();
    EXPECT_EQ(module->GetOperations()[2], loyer);
}

TEST_F(InternetViews, TheCornerMenuShowsTheColumnsAndTheAmountAgainstItsHalves) {
    Open();
    VUVInternetDisplayView& corner = *module->GetViews().dataCorner;
    VUVInternetHeader& data = module->GetViews().data->Header();
    CPMenu menu(false);
    std::vector<short> columns;
    corner.BuildMenu(menu, columns);
    // The columns with a title, in order; the strip has none.
    EXPECT_EQ(columns, (std::vector<short>{1, 2, 3, 4, 5, 6}));
    const auto visible = [&](short id) { return data.ColumnIsVisible(data.IdToColumn(id)); };
    const auto choose = [&](short id) {
        const auto at = std::find(columns.begin(), columns.end(), id) - columns.begin();
        corner.HandleChoice(short(at + 1), 0, 0, columns);
    };
    choose(kVUVDataColumnMontant); // the amount shown: its halves go
    EXPECT_TRUE(visible(kVUVDataColumnMontant));
    EXPECT_FALSE(visible(kVUVDataColumnDebit) || visible(kVUVDataColumnCredit));
    choose(kVUVDataColumnCredit); // a half asked for: both come back
    EXPECT_FALSE(visible(kVUVDataColumnMontant));
    EXPECT_TRUE(visible(kVUVDataColumnDebit) && visible(kVUVDataColumnCredit));
    choose(kVUVDataColumnNumero);
    EXPECT_FALSE(visible(kVUVDataColumnNumero));
    // A size chosen reaches the module and the lines' height.
    module->SetDataTextSize(14);
    EXPECT_EQ(module->GetViews().data->GetLineHeight(), 19);
}

TEST_F(InternetViews, AColumnClickedSortsTheLinesAndKeepsTheChosenOne) {
    Open();
    Load({{5, "-120.00", "PRLV LOYER", ""}, {9, "1500.00", "VIR SALAIRE", ""}, {7, "-8.00", "ABONNEMENT", ""}});
    module->SelectData({1}); // the rent, first by date
    VUVInternetHeader& header = module->GetViews().data->Header();
    header.SetSortColumn(kVUVDataColumnLibelle, true, kVUVDataColumnDate, true);
    EXPECT_EQ(Text(module->GetDataItem(1).libelle), "ABONNEMENT");
    ASSERT_EQ(module->GetDataSelection(), std::vector<uint32_t>{2});
    EXPECT_EQ(Text(module->GetDataItem(2).libelle), "PRLV LOYER");
    short key = 0, second = 0;
    bool ascending = false, secondAscending = false;
    ASSERT_TRUE(header.GetSortColumn(&key, &ascending, &second, &secondAscending));
    EXPECT_EQ(key, kVUVDataColumnLibelle);
    // The debit column sorts by amount, highest debit last when ascending.
    header.SetSortColumn(kVUVDataColumnDebit, true, 0, true);
    EXPECT_EQ(Text(module->GetDataItem(1).libelle), "PRLV LOYER");
}

TEST_F(InternetViews, TheContextMenusOfferTheModulesCommands) {
    AddOp(-120, 4, kOpEngage, "Loyer");
    Open();
    Load({{5, "-120.00", "PRLV LOYER", ""}});
    EXPECT_EQ(module->GetViews().data->ContextMenuCommands(),
              (std::vector<uint32_t>{kCmdTelAddOperation, kCmdTelRemember, 0, kCmdTelFirstValid, kCmdTelNextValid, 0,
                                     kCmdTelPointer, kCmdTelSwitchDebitDiffere}));
    EXPECT_EQ(module->GetViews().operations->ContextMenuCommands(),
              (std::vector<uint32_t>{kCmdTelPointer, kCmdTelEditOperation, 0, kCmdTelShowInList}));
    // Greyed as the module says: without a card, no deferred debit.
    bool enabled = true, checked = false;
    ASSERT_TRUE(module->GetCommandState(kCmdTelSwitchDebitDiffere, &enabled, &checked));
    EXPECT_FALSE(enabled);
}

TEST_F(InternetViews, AFileDroppedIsTakenWhenItIsAStatement) {
    const auto file = [&](const char* name, uint32_t type) {
        FSSpec spec;
        PlatformPathToSpec(folder.path + "/" + name, &spec);
        if (type) PlatformCreate(spec, CPFourCC("ttxt"), type);
        std::ofstream(folder.path + "/" + name, std::ios::binary | std::ios::app) << "!Type:Bank\r\n";
        return spec;
    };
    const struct {
        const char* name;
        uint32_t type;
        bool front, taken;
    } cases[] = {
        {"texte.qif", CPFourCC("TEXT"), true, true},
        {"inconnu.ofx", CPFourCC("????"), true, true},
        {"sans-type.ofx", 0, true, true},
        {"compte.cpt", CPFourCC("CPT3"), true, false},
        {"arriere.qif", CPFourCC("TEXT"), false, false}, // the program behind another
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformSetApplicationFront(c.front);
        EXPECT_EQ(VUVInternetDataListView::AcceptsDroppedFile(file(c.name, c.type)), c.taken);
    }
    PlatformSetApplicationFront(true);
}

TEST_F(InternetViews, TheCardPanelFollowsTheDeferredDebit) {
    Mode carte;
    carte.type = 2;
    carte.releveSepare = true;
    CPStrCopy(Pascal("4970 1234 5678 9012"), carte.noCarte);
    compte.GetModes()->AddResource(401, Pascal("Carte Visa"), carte, nullptr);
    Open();
    Load({{15, "-300.00", "DEBIT DIFFERE CARTE", ""}});
    VUVInternetSoldesView& soldes = *module->GetViews().soldes;
    EXPECT_EQ(soldes.GetCurrentPanel(), 1);
    ASSERT_TRUE(module->ShowDebitDiffere(1));
    EXPECT_EQ(soldes.GetCurrentPanel(), 2);
    module->TickDebitDiffere(-120);
    const struct {
        short line;
        double value;
        short colour;
    } cases[] = {{1, 300, 5}, {2, 120, 5}, {3, 180, 2}};
    for (const auto& c : cases) {
        const VUVInternetPanelValue v = soldes.GetPanelValues(2, c.line);
        EXPECT_TRUE(v.shown);
        EXPECT_DOUBLE_EQ(v.value, c.value);
        EXPECT_EQ(v.colour, c.colour);
        EXPECT_EQ(v.caption, 68);
    }
    // The card pop-up names the account's cards.
    ASSERT_NE(module->GetViews().cartes, nullptr);
    EXPECT_EQ(module->GetViews().cartes->GetNbOfItems(), 1);
}

} // namespace
