// An account's securities portfolio: zero cells empty, a split after the period
// doubling the rate, today's rate bold, percentages without decimals, a rates file
// written, read back and linked (and one that cannot be written, told and not linked),
// the quotes application's commands, a cell opening its security's operations, the
// account's command opening it, its currency pop-up and its printed pages; the
// rates-file assistant (both pages, their choices, small rates files read through it,
// quitting, the portfolio closing under it).
#include "accountmodules/VUVCompteTitres.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "accountmodules/VUVTitresUpdateAssistant.h"
#include "account/VUVCompteDetailFilters.h"
#include "records/VUVCompteReferenceSets.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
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

// ---------------------------------------------------------------- the rates-file assistant

struct TitresAssistant : Portefeuille {
    short alpha = 0, beta = 0;
    PlatformRecordingDesktop desktop;
    PlatformScopedDesktop scopedDesktop{desktop};

    TitresAssistant() {
        Titre a, b;
        SetText(a.codeISIN, "FR0000120271");
        a.coursAchat = 50;
        a.coursVente = 51;
        a.dateMAJ = 1000;
        b.coursAchat = 100;
        b.coursVente = 100;
        b.dateMAJ = 1000;
        alpha = AddTitre("Actions Alpha", a);
        beta = AddTitre("Obligations Beta", b);
    }
    ~TitresAssistant() override {
        module.reset();
        PlatformEventPump::Shared().RunMain(); // an assistant that ended goes
    }
    VUVTitresUpdateAssistantForm& Start() {
        if (!module) Open();
        EXPECT_TRUE(module->DoCommand(kVUVTitresUpdateByFileCommand));
        VUVTitresUpdateAssistantForm* form = module->GetUpdateAssistant();
        if (!form) throw std::runtime_error("no assistant");
        return *form;
    }
    template <typename T> T* Item(VUVTitresUpdateAssistantForm& form, uint32_t id) {
        return dynamic_cast<T*>(form.GetCurrentPanel()->GetItemByID(id));
    }
    void Finish(VUVTitresUpdateAssistantForm& form) {
        form.GetNextButtonItem()->HandleClick();
        PlatformEventPump::Shared().RunMain();
    }
    static std::string Fixture(const char* name) {
        return std::string(KAMBRIO_FIXTURES_DIR) + "/cours-titres/" + name;
    }
    static FSSpec FixtureSpec(const char* name) {
        FSSpec spec;
        PlatformPathToSpec(Fixture(name), &spec);
        return spec;
    }
    std::pair<double, double> Rates(short id) {
        Titre t;
        euros->GetTitres()->ReadResource(id, &t);
        return {double(t.coursAchat), double(t.coursVente)};
    }
    VUVCompteTitresPrefs Prefs() {
        VUVCompteTitresPrefs prefs;
        module->GetPrefs(&prefs);
        return prefs;
    }
    void CheckPicture(const std::string& name) {
        PlatformWindow* w = module->GetUpdateAssistant()->GetWindow()->GetCocoaWindow();
        ASSERT_NE(w, nullptr);
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(
            w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/accountmodules/" + name + ".png",
            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/accountmodules/" + name + "-", {}, message))
            << message;
    }
};

// Without a linked file: write or read, reading checked, linking not; the four choices
// give their actions, and "Suite" untouched reads a file without linking it.
TEST_F(TitresAssistant, WithoutALinkItOffersToWriteOrRead) {
    VUVTitresUpdateAssistantForm& form = Start();
    Str255 title = {};
    form.GetWindow()->GetName(title);
    EXPECT_EQ(PlatformMacRomanToUTF8(Text(title)), "Mise à jour des cours");
    EXPECT_FALSE(form.HasPrevious());
    auto* write = Item<CPAssistantFormRadioBtn>(form, 50);
    auto* read = Item<CPAssistantFormRadioBtn>(form, 51);
    auto* link = Item<CPAssistantFormCheckBox>(form, 65);
    ASSERT_TRUE(write && read && link);
    EXPECT_EQ(Item<CPAssistantFormRadioBtn>(form, 52), nullptr);
    EXPECT_FALSE(write->IsOn());
    EXPECT_TRUE(read->IsOn());
    EXPECT_FALSE(link->IsChecked());
    CheckPicture("titres-assistant-sans-lien");
    auto* panel = static_cast<VUVTitresUpdateAssistantPanel*>(form.GetCurrentPanel());
    const struct {
        bool write, link;
        short action;
    } cases[] = {{true, false, 1}, {true, true, 2}, {false, false, 3}, {false, true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.write << c.link);
        (c.write ? write : read)->SetOn(true);
        (c.write ? read : write)->SetOn(false);
        link->SetChecked(c.link);
        EXPECT_EQ(panel->ChosenAction(), c.action);
    }
    write->SetOn(false);
    read->SetOn(true);
    link->SetChecked(false);
    ui.chooseFileAnswers.push_back(FixtureSpec("bons.txt"));
    Finish(form);
    EXPECT_EQ(module->GetUpdateAssistant(), nullptr);
    EXPECT_EQ(ui.lastFileTypes, std::vector<uint32_t>{CPFourCC("TEXT")});
    EXPECT_EQ(Rates(alpha), std::make_pair(60.5, 61.25));
    EXPECT_EQ(Rates(beta), std::make_pair(101.0, 102.5));
    EXPECT_EQ(Prefs().autoUpdate, 0);
    EXPECT_TRUE(Alerts().empty());
}

// Small rates files read through the assistant: a good one, one damaged on its second
// line (the first line stays read, the rest not, and the user is told), one whose
// securities are not the account's (read, nothing changes), an empty one (told).
TEST_F(TitresAssistant, RatesFilesReadThroughIt) {
    Open();
    const struct {
        const char* file;
        bool told;
        std::pair<double, double> alpha, beta;
    } cases[] = {
        {"bons.txt", false, {60.5, 61.25}, {101, 102.5}},
        {"endommage.txt", true, {60.5, 61.25}, {100, 100}},
        {"inconnus.txt", false, {50, 51}, {100, 100}},
        {"vide.txt", true, {50, 51}, {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Titre a, b;
        euros->GetTitres()->ReadResource(alpha, &a);
        euros->GetTitres()->ReadResource(beta, &b);
        a.coursAchat = 50, a.coursVente = 51, b.coursAchat = b.coursVente = 100;
        euros->GetTitres()->SetResource(alpha, a);
        euros->GetTitres()->SetResource(beta, b);
        ui.requests.clear();
        ui.chooseFileAnswers.push_back(FixtureSpec(c.file));
        Finish(Start());
        EXPECT_EQ(Rates(alpha), c.alpha);
        EXPECT_EQ(Rates(beta), c.beta);
        using Told = std::vector<std::pair<int16_t, int16_t>>;
        EXPECT_EQ(Alerts(), c.told ? Told(1, {351, 15}) : Told());
        EXPECT_EQ(Prefs().autoUpdate, 0);
    }
}

// Read and linked, then with the link: re-read (the default), open, read another, unlink.
TEST_F(TitresAssistant, WithALinkItRereadsOpensReplacesOrUnlinks) {
    folder.Write("cours.txt", "Actions Alpha\tFR0000120271\t60,50\t61,25\r");
    VUVTitresUpdateAssistantForm& first = Start();
    Item<CPAssistantFormCheckBox>(first, 65)->SetChecked(true);
    ui.chooseFileAnswers.push_back(folder.Spec("cours.txt"));
    Finish(first);
    ASSERT_EQ(Prefs().autoUpdate, 1);
    EXPECT_NE(Prefs().autoFileRefID, 0);

    VUVTitresUpdateAssistantForm& form = Start();
    const uint32_t ids[] = {50, 51, 52, 53};
    CPAssistantFormRadioBtn* radios[4] = {};
    for (int n = 0; n < 4; ++n) radios[n] = Item<CPAssistantFormRadioBtn>(form, ids[n]);
    ASSERT_TRUE(radios[0] && radios[1] && radios[2] && radios[3]);
    EXPECT_EQ(Item<CPAssistantFormCheckBox>(form, 65), nullptr);
    EXPECT_TRUE(radios[0]->IsOn());
    CheckPicture("titres-assistant-lien");
    auto* panel = static_cast<VUVTitresUpdateAssistantPanel*>(form.GetCurrentPanel());
    const short actions[] = {5, 7, 4, 6};
    for (int n = 0; n < 4; ++n) {
        for (int m = 0; m < 4; ++m) radios[m]->SetOn(m == n);
        EXPECT_EQ(panel->ChosenAction(), actions[n]) << n;
    }
    radios[0]->SetOn(true);
    for (int m = 1; m < 4; ++m) radios[m]->SetOn(false);
    // The linked file changed: "Suite" reads it again, without any file dialog.
    folder.Write("cours.txt", "Actions Alpha\tFR0000120271\t70\t71\r");
    ui.requests.clear();
    Finish(form);
    EXPECT_EQ(Rates(alpha), std::make_pair(70.0, 71.0));
    EXPECT_TRUE(ui.Of(PlatformRequestKind::ChooseFile).empty());

    // Opened in its own application.
    VUVTitresUpdateAssistantForm& open = Start();
    Item<CPAssistantFormRadioBtn>(open, 50)->SetOn(false);
    Item<CPAssistantFormRadioBtn>(open, 51)->SetOn(true);
    Finish(open);
    EXPECT_EQ(Prefs().autoUpdate, 1);
    ASSERT_EQ(desktop.sent.size(), 1u);
    EXPECT_EQ(desktop.sent[0].event.eventID, CPFourCC("odoc"));

    // Unlinked: the next assistant offers to write or read again.
    VUVTitresUpdateAssistantForm& unlink = Start();
    Item<CPAssistantFormRadioBtn>(unlink, 50)->SetOn(false);
    Item<CPAssistantFormRadioBtn>(unlink, 53)->SetOn(true);
    Finish(unlink);
    EXPECT_EQ(Prefs().autoUpdate, 0);
    EXPECT_EQ(Prefs().autoFileRefID, 0);
    VUVTitresUpdateAssistantForm& again = Start();
    EXPECT_NE(Item<CPAssistantFormCheckBox>(again, 65), nullptr);
    again.GetQuitButtonItem()->HandleClick();
}

// "Quitter" changes nothing; the command brings an open assistant forward instead of a
// second one; a portfolio closing under its assistant ends it without acting.
TEST_F(TitresAssistant, QuittingOrClosingThePortfolioDoesNothing) {
    VUVTitresUpdateAssistantForm& form = Start();
    Item<CPAssistantFormRadioBtn>(form, 50)->SetOn(true);
    Item<CPAssistantFormRadioBtn>(form, 51)->SetOn(false);
    EXPECT_EQ(&Start(), &form);
    form.GetQuitButtonItem()->HandleClick();
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(module->GetUpdateAssistant(), nullptr);
    EXPECT_TRUE(ui.requests.empty()) << "no file dialog";
    EXPECT_EQ(Rates(alpha), std::make_pair(50.0, 51.0));

    Start();
    const size_t windows = Windows();
    module.reset();
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(Windows(), windows - 1) << "the assistant's window went";
    EXPECT_TRUE(ui.requests.empty());
}

} // namespace
