// The securities of all accounts: one row per security of each account, the period's
// figures, prices brought to the period's units by later splits, every amount of a
// dollar account's row in one currency, the texts of quantities and percentages, the
// statuses, the details, and the group command's own window.
#include "groupreports/VUVUserTitres.h"

#include "group/VUVUserTitresSet.h"
#include "mainwindow/VUVTableView.h"
#include "platform/MacRoman.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "script/CPScriptStock.h"
#include "tests/support/QuoteSite.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <memory>
#include <numeric>
#include <string>

using namespace detail_filters_test;

namespace {

struct UserTitres : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    VUVUserTitres* titres = nullptr;
    VUVTableView* view = nullptr;
    short alpha = 0, gift = 0, dollarAlpha = 0, beta = 0;

    UserTitres() {
        CPWindowPos pos{Rect{40, 40, 640, 1680}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Titres").b, 0, &pos);
        window->Show();
        // Euros: Alpha, 10 held at 5 bought before the year, 5 more for 40 in March, price 8.
        alpha = AddTitre(*euros, "Alpha", 10, 50, 5, 8);
        Buy(*euros, alpha, 5, 40, kOpPointe, Day(10, 3));
        // A gift: 4 shares for nothing, so no cost behind the latent gain.
        gift = AddTitre(*euros, "Cadeau", 4, 0, 0, 3);
        // Dollars: the same Alpha, 2 bought for 20 dollars, price 12 dollars; Beta, of
        // which 3 are planned.
        dollarAlpha = AddTitre(*dollars, "Alpha", 0, 0, 0, 12);
        Buy(*dollars, dollarAlpha, 2, 20, kOpPointe, Day(10, 4));
        beta = AddTitre(*dollars, "Beta", 0, 0, 0, 7);
        Buy(*dollars, beta, 1, 6, kOpPointe, Day(10, 4));
        Buy(*dollars, beta, 3, 18, kOpPrevu, Day(12, 4));
    }
    ~UserTitres() override { Close(); }

    short AddTitre(MemoryCompte& compte, const char* name, double quantity, double solde, double pamp, double price) {
        Titre titre;
        titre.initialQuantity = quantity;
        titre.initialSolde = solde;
        titre.initialPAMP = pamp;
        titre.coursVente = price;
        titre.dateMAJ = Day(1, 6);
        const short id = compte.GetTitres()->GetUniqueID();
        compte.GetTitres()->AddResource(id, Pascal(name).b, titre, nullptr);
        compte.SetHasTitres(true);
        return id;
    }
    static void Buy(MemoryCompte& compte, short titre, double quantity, double amount, OpStatus status,
                    uint32_t date) {
        Operation op = MakeOp(amount, status, date);
        op.isATitre = true;
        op.titre = titre;
        op.quantity = quantity;
        Add(compte, op);
    }

    VUVUserTitres& Open() {
        Close();
        titres = new VUVUserTitres(*group, true);
        titres->IUserTitres(window.get());
        view = new VUVTableView(*titres, titres->GetTable(), *group->GetTablePrefs(), kVUVTitresModuleID,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), titres->GetTopLeft(),
                                titres->GetColumnsHeader(), titres->GetRowsHeader(), window.get(), nullptr, 2, 0, 0,
                                1640, 560, 0);
        view->ITableView();
        titres->SetTableView(view);
        return *titres;
    }
    void Close() {
        if (!titres) return;
        titres->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete titres;
        titres = nullptr;
        view = nullptr;
    }
    short Rows() { return titres->GetRowsHeader().GetNbOfDataHeaders(); }
    // The table's row of an account's security.
    short Row(MemoryCompte& compte, short titre) {
        short id = 0;
        EXPECT_TRUE(group->GetTitres()->GetTitreID(compte, titre, &id));
        return titres->GetRowsHeader().GetHeaderIndex(id);
    }
    double Cell(short row, short column) {
        VUVUserTitresTable& table = titres->GetTitresTable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        if (row == Rows() + 1) return table.GetNumTotal(column, 1, nullptr, nullptr, nullptr);
        return table.GetNumData(row, column, 1, nullptr, nullptr, nullptr);
    }
    std::string Text(short row, short column) {
        VUVUserTitresTable& table = titres->GetTitresTable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        Str255 text = {0};
        table.GetStringData(row, column, 1, text, nullptr, nullptr, nullptr);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }
    double Ref(double dollarsAmount) { return group->DeviseToMontant(usd, dollarsAmount); }
};

TEST_F(UserTitres, OneRowPerSecurityOfEachAccountWithThePeriodsFigures) {
    Open();
    ASSERT_EQ(Rows(), 4);
    Str255 name = {0};
    titres->GetRowsHeader().GetHeaderName(Row(*dollars, dollarAlpha), name, nullptr, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Alpha");
    EXPECT_NE(Row(*euros, alpha), Row(*dollars, dollarAlpha)) << "one security in two accounts: two rows";

    const short a = Row(*euros, alpha);
    // Start 10 at 5; 5 bought for 40; end 15 at (50 + 40) / 15 = 6; price 8.
    const struct {
        short column;
        double value;
    } cases[] = {{1, 10}, {2, 5}, {3, 5}, {4, 40}, {5, 0}, {6, 0}, {7, 0}, {9, 15}, {10, 6},
                 {11, 8}, {12, 120}, {13, 30}, {14, 100.0 * 30 / 90}};
    for (const auto& c : cases) EXPECT_NEAR(Cell(a, c.column), c.value, 1e-4) << "column " << c.column;
    // No cost behind a gift: no percentage.
    const short g = Row(*euros, gift);
    EXPECT_NEAR(Cell(g, 12), 12, 1e-9);
    EXPECT_NEAR(Cell(g, 13), 12, 1e-9);
    EXPECT_EQ(Cell(g, 14), 0.0);
    // The total row adds what adds up and leaves prices and percentages empty.
    const short total = short(Rows() + 1);
    EXPECT_NEAR(Cell(total, 12), Cell(1, 12) + Cell(2, 12) + Cell(3, 12) + Cell(4, 12), 1e-6);
    for (short c : {2, 8, 10, 11, 14}) EXPECT_EQ(Cell(total, c), 0.0) << c;
}

TEST_F(UserTitres, ADollarAccountsRowIsInOneCurrency) {
    Open();
    const short d = Row(*dollars, dollarAlpha);
    EXPECT_NEAR(Cell(d, 4), Ref(20), 1e-6);
    EXPECT_NEAR(Cell(d, 10), Ref(10), 1e-6) << "20 dollars for 2";
    // The price, read from the account in dollars, comes converted like the rest.
    EXPECT_NEAR(Cell(d, 11), Ref(12), 1e-6);
    EXPECT_NEAR(Cell(d, 12), 2 * Cell(d, 11), 1e-6);
    EXPECT_NEAR(Cell(d, 13), Cell(d, 12) - 2 * Cell(d, 10), 1e-6);
    EXPECT_NEAR(Cell(d, 14), 20.0, 1e-3) << "12 against 10, whatever the currency";
}

TEST_F(UserTitres, ASplitAfterThePeriodBringsThePriceToItsUnits) {
    // 1 for 2 in January of next year, before the price was taken.
    Titre titre;
    euros->GetTitres()->ReadResource(alpha, &titre);
    titre.nbOfSplits = 1;
    titre.splits[0].date = Day(15, 1, 2027);
    titre.splits[0].from = 1;
    titre.splits[0].to = 2;
    titre.coursVente = 4;
    titre.dateMAJ = Day(1, 2, 2027);
    euros->GetTitres()->SetResource(alpha, titre);
    Open();
    const short a = Row(*euros, alpha);
    EXPECT_NEAR(Cell(a, 11), 8, 1e-9);
    EXPECT_NEAR(Cell(a, 12), 120, 1e-9);
    // A price taken before the split is already in the period's units.
    titre.dateMAJ = Day(10, 1, 2027);
    euros->GetTitres()->SetResource(alpha, titre);
    EXPECT_NEAR(Cell(Row(*euros, alpha), 11), 4, 1e-9);
}

TEST_F(UserTitres, PlannedOffChangesTheQuantitiesButNotTheValue) {
    Open();
    const short b = Row(*dollars, beta);
    EXPECT_NEAR(Cell(b, 9), 4, 1e-9);
    const double value = Cell(b, 12);
    EXPECT_NEAR(value, 4 * Ref(7), 1e-6);
    titres->SetShowStatus(false, true, true);
    EXPECT_NEAR(Cell(b, 9), 1, 1e-9);
    EXPECT_NEAR(Cell(b, 3), 1, 1e-9);
    EXPECT_NEAR(Cell(b, 12), value, 1e-9);
}

// The whole table reads each account's operations once for every row's realised gain:
// what it shows equals each row worked out alone, and follows a sale made while open.
TEST_F(UserTitres, RealisedGainsFollowTheOperationsWhileTheTableIsOpen) {
    Open();
    const short a = Row(*euros, alpha);
    EXPECT_EQ(Cell(a, 7), 0.0);
    // 5 sold for 60 in May against an average of (50 + 40) / 15 = 6: 30 gained, 100 %.
    Buy(*euros, alpha, 5, -60, kOpPointe, Day(10, 5));
    EXPECT_NEAR(Cell(a, 7), 30, 1e-9);
    EXPECT_NEAR(Cell(a, 8), 100, 1e-4);
    Buy(*dollars, beta, 1, -9, kOpPointe, Day(12, 5));
    VUVUserTitresTable& table = titres->GetTitresTable();
    for (short row = 1; row <= Rows(); ++row) {
        const VUVTitresRowValues alone = table.RowValues(titres->GetRowsHeader().GetHeaderID(row));
        for (short column = 1; column <= 14; ++column)
            EXPECT_EQ(Cell(row, column), table.CellValue(alone, column, 1)) << "row " << row << ", column " << column;
    }
}

TEST_F(UserTitres, QuantitiesAndPercentagesLoseTheirTrailingZeros) {
    group->SetTitresQtyDecimals(2);
    Open();
    VUVUserTitresTable& table = titres->GetTitresTable();
    const struct {
        short column;
        const char* in;
        const char* out;
    } cases[] = {
        {1, "10,50", "10,5"}, {9, "10,00", "10"}, {3, "1.250", "1.25"}, {9, "120", "120"},
        {8, "12,00", "12%"},  {14, "12,50", "12,5%"}, {8, "120", "120%"}, {8, "", ""},
        {12, "10,00", "10,00"}, // an amount stays as formatted
    };
    for (const auto& c : cases) {
        Str255 text = {0};
        CPStrCopy(Pascal(c.in).b, text);
        table.TrimText(c.column, text);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.out) << c.column << " " << c.in;
    }
    // As the table shows them: 15 held, 33,33 %.
    EXPECT_EQ(Text(Row(*euros, alpha), 9), "15");
    const std::string percentage = Text(Row(*euros, alpha), 14);
    EXPECT_EQ(percentage.back(), '%');
    // Without quantity decimals, texts are left alone.
    group->SetTitresQtyDecimals(0);
    Str255 text = {0};
    CPStrCopy(Pascal("12,50").b, text);
    table.TrimText(8, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "12,50");
}

TEST_F(UserTitres, EachDetailListsTheCellsOperations) {
    Open();
    const short b = Row(*dollars, beta);
    for (short column : {3, 4, 9}) {
        SCOPED_TRACE(column);
        auto* filter = dynamic_cast<VUVDetailFilter*>(titres->GetTitresTable().OpenCell(b, column, 1, true));
        ASSERT_NE(filter, nullptr);
        VUVDetail* detail = OpenCompte(filter, *dollars);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(Lines(*detail).size(), 2u);
        if (column == 4) {
            const std::vector<Line> lines = Lines(*detail);
            const double sum = std::accumulate(lines.begin(), lines.end(), 0.0,
                                               [](double s, const Line& l) { return s + l.amount; });
            EXPECT_NEAR(sum, 24, 1e-6) << "the purchases, in the account's dollars";
        }
        delete detail;
    }
    EXPECT_EQ(titres->GetTitresTable().OpenCell(b, 11, 1, true), nullptr) << "a price lists nothing";
    EXPECT_EQ(titres->GetTitresTable().OpenCell(short(Rows() + 1), 4, 1, true), nullptr);
}

TEST_F(UserTitres, CommandsOnTheSelectedSecurity) {
    Open();
    bool enabled = true, checked = false;
    ASSERT_TRUE(titres->GetCommandState(kVUVTitresEditCommand, &enabled, &checked));
    EXPECT_FALSE(enabled) << "nothing selected";
    EXPECT_TRUE(titres->GetCommandState(kVUVTitresUpdateAllCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    ASSERT_NE(view->GetSelection(), nullptr);
    view->GetSelection()->SelectCell(3, Row(*dollars, beta), 0);
    short entry = 0, id = 0;
    VUVUserCompteServices* compte = nullptr;
    ASSERT_TRUE(titres->GetSelectedTitre(&entry, &compte, &id));
    EXPECT_EQ(compte, static_cast<VUVUserCompteServices*>(dollars.get()));
    EXPECT_EQ(id, beta);
    EXPECT_TRUE(titres->GetCommandState(kVUVTitresEditCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(titres->GetCommandState(kVUVTitresNoneCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);
}

TEST_F(UserTitres, PricesOfEveryAccountAreDownloadedAndFailuresReported) {
    auto setIsin = [](MemoryCompte& compte, short id, const char* isin) {
        Titre titre;
        compte.GetTitres()->ReadResource(id, &titre);
        CPStrCopy(Pascal(isin).b, titre.codeISIN);
        compte.GetTitres()->SetResource(id, titre);
    };
    setIsin(*euros, alpha, "FR0000120271");
    setIsin(*dollars, dollarAlpha, "FR0000120271");
    setIsin(*dollars, beta, "XX0000000000");
    // Through the interpreter and the HTTP session, against a site that knows one code.
    QuoteSite site("FR0000120271", "9,5");
    QuoteSite::Container quotes(site);
    quotes.comptes = container.comptes;
    CPInstallStockScripts(true);
    Open();
    const bool ran = titres->DoCommand(kVUVTitresUpdateAllCommand);
    CPInstallStockScripts(false);
    ASSERT_TRUE(ran);
    EXPECT_NEAR(Cell(Row(*euros, alpha), 11), 9.5, 1e-9) << "the table follows the new price";
    EXPECT_NEAR(Cell(Row(*dollars, dollarAlpha), 11), Ref(9.5), 1e-6);
    std::vector<std::string> pages;
    for (const std::string& target : site.Targets())
        if (target.rfind("/cotes/", 0) == 0) pages.push_back(target);
    EXPECT_EQ(pages, (std::vector<std::string>{"/cotes/FR0000120271", "/cotes/FR0000120271", "/cotes/XX0000000000"}))
        << "one page per security with a code, in the accounts' order";
    // Beta failed; the gift has no code and does not count.
    std::vector<std::string> alerts;
    for (const auto& r : ui.requests)
        if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
            alerts.push_back(PlatformMacRomanToUTF8(r.message.text));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Le cours d'un titre n'a pas pu être mis à jour : cours introuvable");
}

TEST_F(UserTitres, TheGroupCommandShowsItsOwnWindow) {
    ASSERT_TRUE(group->DoCommand(kVUVTitresShowCommand));
    auto* shown = dynamic_cast<VUVUserTitres*>(group->GetUserTitres());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetWindow(), nullptr);
    Str255 title = {0};
    shown->GetWindow()->GetName(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]).rfind("Portefeuille global de ", 0), 0u);
    group->DoCommand(kVUVTitresShowCommand);
    EXPECT_EQ(group->GetUserTitres(), shown);
    shown->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_EQ(group->GetUserTitres(), nullptr);
}

TEST_F(UserTitres, TheTableLooksRight) {
    group->SetTitresQtyDecimals(2);
    Open();
    // Narrower cells, so that the fourteen columns fit the screen.
    CPTableDisplayInfos infos;
    view->GetDisplayInfos(&infos);
    infos.cellWidth = 90;
    infos.rowHeaderWidth = 80;
    view->SetDisplayInfos(infos);
    PlatformWindow* w = window->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/titres.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/titres-", {},
                                    message))
        << message;
}

} // namespace
