// An account's securities portfolio: zero cells empty, a split after the period
// doubling the rate, today's rate bold, percentages without decimals, a rates file
// written, read back and linked (and one that cannot be written, told and not linked),
// the quotes application's commands, a cell opening its security's operations, the
// account's command opening it, its currency pop-up and its printed pages.
#include "accountmodules/VUVCompteTitres.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "account/VUVCompteDetailFilters.h"
#include "records/VUVCompteReferenceSets.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "platform/Files.h"
#include "tests/support/PrintingFixtures.h"
#include "ui/CPControl.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

using namespace detail_filters_test;

namespace {

void SetText(unsigned char* field, const char* text) {
    field[0] = uint8_t(std::strlen(text));
    std::memcpy(field + 1, text, field[0]);
}

struct Portefeuille : DetailFilterFixture {
    std::unique_ptr<VUVCompteTitres> module;
    std::unique_ptr<CPWindow> window;

    ~Portefeuille() override { module.reset(); }

    VUVCompteTitres& Open() {
        module = std::make_unique<VUVCompteTitres>(*euros, true);
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Titres").b, 0, &pos);
        module->ICompteTitres(window.get());
        return *module;
    }
    short AddTitre(const char* name, Titre t) {
        auto* set = euros->GetTitres();
        const short id = set->GetUniqueID();
        set->AddResource(id, Pascal(name).b, t, nullptr);
        return id;
    }
    void Buy(short titre, double quantity, double amount, uint32_t date) {
        Operation op = MakeOp(amount, kOpPointe, date); // a purchase brings the amount in
        op.isATitre = 1;
        op.titre = titre;
        op.quantity = quantity;
        Add(*euros, op);
    }
    std::string Cell(short row, short column) {
        unsigned char text[256] = {0};
        RGBColor colour{};
        unsigned char style = 0;
        CPHJustif justif{};
        module->GetTable().GetStringData(row, column, 1, text, &colour, &style, &justif);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }
    unsigned char Style(short row, short column) {
        RGBColor colour{};
        unsigned char style = 0;
        CPHJustif justif{};
        module->GetTable().GetNumData(row, column, 1, &colour, &style, &justif);
        return style;
    }
    std::vector<std::pair<int16_t, int16_t>> Alerts() const {
        std::vector<std::pair<int16_t, int16_t>> out;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                out.emplace_back(r.message.listId, r.message.index);
        return out;
    }
};

TEST_F(Portefeuille, ZeroCellsAreEmpty) {
    AddTitre("Rien", Titre{});
    Open();
    for (short column = 1; column <= kVUVTitresColumns; ++column) EXPECT_EQ(Cell(1, column), "") << column;
}

TEST_F(Portefeuille, ASplitAfterThePeriodDoublesTheRateAndTodaysRateIsBold) {
    Titre titre;
    titre.coursVente = 50;
    titre.dateMAJ = Day(15, 6); // today
    titre.nbOfSplits = 1;
    titre.splits[0].date = Day(1, 3);
    titre.splits[0].from = 1;
    titre.splits[0].to = 2;
    const short id = AddTitre("Action", titre);
    Buy(id, 10, 400, Day(10, 5, 2025));
    VUVCompteTitresPrefs prefs;
    prefs.period = {Day(1, 1, 2025), Day(31, 12, 2025)};
    euros->SetPrefs(prefs);
    VUVCompteTitres& t = Open();
    EXPECT_EQ(Cell(1, 9), "10");
    EXPECT_EQ(Cell(1, 11), "100,00");
    EXPECT_EQ(Cell(1, 12), "1000,00") << "ten shares of before the split at the doubled rate";
    EXPECT_EQ(Style(1, 11), 1);
    // Within the period's own year the split is counted in the quantities instead.
    t.DoCommand(9109);
    EXPECT_EQ(Cell(1, 11), "50,00");
    // The next day the same rate is plain.
    PlatformSetTestClock(Day(16, 6));
    EXPECT_EQ(Style(1, 11), 0);
}

TEST_F(Portefeuille, PercentagesFollowTheQuantityDecimals) {
    Titre titre;
    titre.coursVente = 60;
    titre.dateMAJ = Day(1, 6);
    const short id = AddTitre("Action", titre);
    Buy(id, 10, 400, Day(10, 2));
    VUVCompteTitres& t = Open();
    EXPECT_EQ(Cell(1, 14), "50%");
    group->SetTitresQtyDecimals(0);
    t.GetTable().Refresh();
    EXPECT_EQ(Cell(1, 14), "50,00") << "no trimming and no sign without quantity decimals";
    EXPECT_EQ(Cell(1, 9), "10");
}

TEST_F(Portefeuille, ARatesFileWrittenReadBackAndLinked) {
    Titre titre;
    titre.coursVente = 12.5;
    SetText(titre.codeSICOVAM, "FR0001");
    const short id = AddTitre("Action", titre);
    VUVCompteTitres& t = Open();
    const FSSpec file = folder.Spec("cours.txt");
    ASSERT_TRUE(t.DoCmdMakeRatesFile(file, true));
    VUVCompteTitresPrefs prefs;
    t.GetPrefs(&prefs);
    EXPECT_EQ(prefs.autoUpdate, 1);
    EXPECT_NE(prefs.autoFileRefID, 0);
    // A changed rate comes back from the linked file.
    titre.coursVente = 99;
    euros->GetTitres()->SetResource(id, titre);
    t.DoCmdUpdateRatesByFile(5);
    Titre read;
    ASSERT_TRUE(euros->GetTitres()->ReadResource(id, &read));
    EXPECT_DOUBLE_EQ(double(read.coursVente), 12.5);
    // Unlinked, then a file that cannot be written: told, and no link made.
    t.DoCmdKillLinkedRatesFile();
    FSSpec nowhere;
    PlatformPathToSpec(folder.path + "/absent/cours.txt", &nowhere);
    EXPECT_FALSE(t.DoCmdMakeRatesFile(nowhere, true));
    t.GetPrefs(&prefs);
    EXPECT_EQ(prefs.autoUpdate, 0);
    EXPECT_EQ(Alerts(), (std::vector<std::pair<int16_t, int16_t>>{{351, 16}}));
}

TEST_F(Portefeuille, TheQuotesApplicationsCommandsSayItIsAbsent) {
    AddTitre("Action", Titre{});
    VUVCompteTitres& t = Open();
    bool enabled = true, checked = false;
    for (uint32_t command : {3252u, 3253u, 3254u, 3255u}) {
        t.GetCommandState(command, &enabled, &checked);
        EXPECT_FALSE(enabled) << command;
    }
    for (uint32_t command : {3253u, 3254u, 3255u, 903u}) EXPECT_TRUE(t.DoCommand(command)) << command;
    EXPECT_EQ(Alerts(), (std::vector<std::pair<int16_t, int16_t>>(4, {413, 1})));
}

TEST_F(Portefeuille, ACellOpensTheOperationsOfItsSecurity) {
    const short id = AddTitre("Action", Titre{});
    Buy(id, 10, 400, Day(10, 2));
    VUVCompteTitres& t = Open();
    // Purchases (3, 4) keep non-negative amounts, sales (5, 6) negative ones, the
    // quantity, value and gains (9, 12, 13, 14) every operation; other columns, the
    // total row and past the last column open nothing.
    const struct {
        short row, column;
        bool opens, purchase, sale;
    } cases[] = {{1, 3, true, true, false},  {1, 4, true, true, false},   {1, 5, true, false, true},
                 {1, 6, true, false, true},  {1, 9, true, true, true},    {1, 12, true, true, true},
                 {1, 13, true, true, true},  {1, 14, true, true, true},   {1, 1, false, false, false},
                 {1, 2, false, false, false}, {1, 7, false, false, false}, {1, 8, false, false, false},
                 {1, 10, false, false, false}, {1, 11, false, false, false}, {1, 15, false, false, false},
                 {2, 9, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "/" << c.column);
        std::unique_ptr<CPCellViewer> viewer(t.GetTable().OpenCell(c.row, c.column, 1, false));
        auto* filter = dynamic_cast<VUVCompteTitresDetailFilter*>(viewer.get());
        ASSERT_EQ(filter != nullptr, c.opens);
        if (!filter) continue;
        EXPECT_EQ(filter->IsGoodType(25), c.purchase);
        EXPECT_EQ(filter->IsGoodType(-25), c.sale);
    }
}

TEST_F(Portefeuille, TheAccountsCommandOpensIt) {
    VUVInstallAccountModules();
    AddTitre("Action", Titre{});
    euros->SetHasTitres(true);
    EXPECT_TRUE(euros->DoCommand(kVUVTitresShowCommand));
    auto* open = dynamic_cast<VUVCompteTitres*>(euros->GetCompteTitres());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetModuleType(), CPFourCC("ePor"));
    EXPECT_NE(open->GetFrontTableView(), nullptr);
    // A click on a security's value opens the detail window of its operations.
    CPTableView* view = open->GetFrontTableView();
    const size_t before = Windows();
    const bool securitiesAcross = view->GetMainHeaderKind() == kCPColumnHeader;
    EXPECT_NE(securitiesAcross ? view->ViewCell(1, 12, 1, false) : view->ViewCell(12, 1, 1, false), 0);
    EXPECT_EQ(Windows(), before + 1);
    delete open;
    EXPECT_EQ(euros->GetCompteTitres(), nullptr);
}

// The own window's currency pop-up: choosing a currency (command 9200) shows the money
// columns in it; setting the currency from elsewhere moves the pop-up along.
TEST_F(Portefeuille, TheCurrencyPopUpChoosesTheDisplayCurrency) {
    VUVInstallAccountModules();
    const short id = AddTitre("Action", Titre{});
    Buy(id, 10, 1000, Day(5, 3));
    euros->SetHasTitres(true);
    ASSERT_TRUE(euros->DoCommand(kVUVTitresShowCommand));
    auto* open = dynamic_cast<VUVCompteTitres*>(euros->GetCompteTitres());
    ASSERT_NE(open, nullptr);
    CPControl* popup = open->GetDeviseMenuControl();
    ASSERT_NE(popup, nullptr);
    const std::string inEuros = [&] {
        unsigned char text[256] = {0};
        RGBColor colour{};
        unsigned char style = 0;
        CPHJustif justif{};
        open->GetTable().GetStringData(1, 4, 1, text, &colour, &style, &justif);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }();
    open->SetDeviseCode(usd);
    const long dollarItem = popup->GetValue();
    EXPECT_GT(dollarItem, 0);
    open->SetDeviseCode(0);
    EXPECT_NE(popup->GetValue(), dollarItem);
    popup->SetValue(dollarItem);
    bool enabled = false, checked = false;
    ASSERT_TRUE(open->GetCommandState(kVUVTitresDeviseCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(open->DoCommand(kVUVTitresDeviseCommand));
    EXPECT_EQ(open->GetDeviseCode(), usd);
    unsigned char text[256] = {0};
    RGBColor colour{};
    unsigned char style = 0;
    CPHJustif justif{};
    open->GetTable().GetStringData(1, 4, 1, text, &colour, &style, &justif);
    EXPECT_NE(std::string(reinterpret_cast<char*>(text + 1), text[0]), inEuros);
    delete open;
}

// Printed, the table comes under the account's name, and a table wider than a page
// goes on over more pages.
TEST_F(Portefeuille, ThePrintedTableCarriesTheAccountsName) {
    VUVInstallAccountModules();
    const short id = AddTitre("Action Alpha", Titre{});
    Buy(id, 10, 1000, Day(5, 3));
    euros->SetHasTitres(true);
    ASSERT_TRUE(euros->DoCommand(kVUVTitresShowCommand));
    auto* open = dynamic_cast<VUVCompteTitres*>(euros->GetCompteTitres());
    ASSERT_NE(open, nullptr);
    short across = 0, down = 0;
    bool first = false;
    CPPrintFormat format;
    open->Paginate(format.GetDrawingRect(), &across, &down, &first);
    EXPECT_GE(across, 1);
    EXPECT_GE(down, 1);
    CPPlateformWindowOwnerSupervisor supervisor;
    TempFolder folder;
    {
        CPPrintPreview preview(supervisor, *open, format, Pascal("Aper\x8Du").b);
        preview.MakePreview();
        folder.Write("titres.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    }
    const std::string pdf = folder.Path("titres.pdf");
    EXPECT_EQ(PdfPageCount(pdf), across * down);
    const std::string page = PdfText(pdf, 1);
    unsigned char name[256] = {0};
    euros->GetName(name);
    EXPECT_NE(page.find(std::string(reinterpret_cast<char*>(name + 1), name[0])), std::string::npos) << page;
    EXPECT_NE(page.find("Action Alpha"), std::string::npos) << page;
    delete open;
}

} // namespace
