// The group's reports previewed in the main window, the fixed assets and the chart of
// accounts: each reached from its segment or its go-to command; a report's settings
// asked through its assistant (confirmed: stored in the group and the pages made;
// cancelled: nothing changes); the preview's toolbar and menu routing its commands.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeImmosPlanDisplays.h"
#include "displays/group/VUVMainWindowGroupeReportDisplays.h"
#include "displays/group/VUVMainWindowSegmentBars.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "platform/gfx/PlatformPdf.h"
#include "records/Categorie.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <functional>
#include <optional>
#include <string>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }
uint32_t Date(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)); }

struct Pascal {
    explicit Pascal(const char* utf8) { stringToPString(utf8, p); }
    unsigned char p[256] = {};
};

class GroupReportDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Société"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Banque"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        Categorie c;
        c.type = 1;
        Group().GetCategories()->AddResource(901, Pascal("Fournitures").p, &c, sizeof c, nullptr);
        compte->GetCategories()->AddResource(901, Pascal("Fournitures").p, &c, sizeof c, nullptr);
        ASSERT_GE(Group().AddCompte(dir.Spec("Banque")), 1);
        for (short n = 1; n <= Group().GetNbOfComptes(); ++n) Group().CheckModule(n, kModulePro, true);
        // Enough lines for several pages.
        for (int i = 0; i < 240; ++i) Add(Day(1 + i % 28, 1 + i % 12, 2026), -10 - i, 901);
        VUVCategoriesReportInfos settings;
        settings.debut = Date(1, 1, 2026);
        settings.fin = Date(31, 12, 2026);
        settings.whichComptes = 1;
        Group().SetPrefs(settings);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    void Add(uint32_t date, double amount, short categorie) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(CPString("Achat"), op.libelle);
        op.montant = amount;
        op.status = kOpEngage;
        op.categorie = categorie;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        return *window;
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }
    static void Idle() { PlatformEventPump::Shared().RunMain(); }
    bool Enabled(CPCommandHandler& handler, uint32_t command) {
        bool enabled = false, checked = false;
        return handler.GetCommandState(command, &enabled, &checked) && enabled;
    }
    // The assistant's last panel confirmed (every panel gone through with Next), or
    // its quit button.
    template <class D> void Answer(D* shown, bool confirm) {
        ASSERT_NE(shown->GetAssistant(), nullptr);
        CPAssistantForm* form = shown->GetAssistant();
        if (!confirm) {
            form->GetQuitButtonItem()->HandleClick();
        } else {
            for (int step = 0; step < 4 && shown->GetAssistant(); ++step)
                form->GetCurrentPanel()->DoCommand(kCPAssistantNextButton);
        }
        Idle();
        EXPECT_EQ(shown->GetAssistant(), nullptr);
    }
    static bool InBar(short id) {
        int32_t menu = 0;
        return CPMenuBar().GetMenuByID(id, &menu);
    }

    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

using Categories = VUVMainWindowGroupeTotauxCategoriesDisplay;

// Shown from its segment, the report asks its settings at once and shows no page until
// they are confirmed; confirmed, they are the group's and the pages are made; a second
// assistant cancelled keeps the pages as they were.
TEST_F(GroupReportDisplays, TheSettingsAskedFirstMakeThePagesAndACancelKeepsThem) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVGroupeTotauxCategoriesDisplay, false);
    auto* shown = Shown<Categories>();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetAssistant(), nullptr);
    EXPECT_EQ(shown->TotalPages(), 0);
    // Nothing to print or turn yet; the settings are always at hand.
    EXPECT_FALSE(Enabled(*shown, kCPPrintCommand));
    EXPECT_FALSE(Enabled(*shown, kCPPreviewNextPage));
    EXPECT_TRUE(Enabled(*shown, kVUVReportSettingsCommand));

    VUVCategoriesReportInfos stored;
    stored.debut = Date(1, 6, 2026);
    stored.fin = Date(30, 6, 2026);
    stored.whichComptes = 1;
    Group().SetPrefs(stored);
    // The assistant read the group when it opened: the whole year.
    Answer(shown, true);
    const short pages = shown->TotalPages();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(shown->GetReport().GetSettings().debut, Date(1, 1, 2026));
    VUVCategoriesReportInfos kept;
    Group().GetPrefs(&kept);
    EXPECT_EQ(kept.debut, Date(1, 1, 2026));
    EXPECT_TRUE(Enabled(*shown, kCPPrintCommand));
    // The pages printed or saved are the preview's PDF, the title and the category on the
    // first, the group's name heading the last; the report's grand total is the 240 expenses' (10 to 249).
    std::optional<PlatformPdfDocument> pdf = PlatformPdfDocument::FromData(shown->PdfData());
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(pdf->PageCount(), pages);
    const std::string first = pdf->PageText(1);
    EXPECT_NE(first.find("Recettes et dépenses par catégories du 01/01/26 au 31/12/26"), std::string::npos) << first;
    EXPECT_NE(first.find("Fournitures"), std::string::npos) << first;
    EXPECT_NE(pdf->PageText(pages).find("Société"), std::string::npos);
    EXPECT_NEAR(shown->GetReport().GetGrandTotals()[2], -31080.0, 0.001);

    // 941 asks again; cancelled, nothing changes.
    ASSERT_TRUE(w.DoCommand(kVUVReportSettingsCommand));
    Group().SetPrefs(stored);
    Answer(shown, false);
    EXPECT_EQ(shown->TotalPages(), pages);
    Group().GetPrefs(&kept);
    EXPECT_EQ(kept.debut, Date(1, 6, 2026));
}

// The toolbar's nine buttons and the window's commands take one path: 941 enabled before
// any page, the page setup remaking the pages, paging and zoom, and an unknown command
// left unhandled with its state untouched. The report menu is in the bar while the
// report shows; the toolbar and its buttons go once with the display.
TEST_F(GroupReportDisplays, TheToolbarAndTheMenuRouteTheReportsCommands) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVGroupeTotauxCategoriesDisplay, false);
    auto* shown = Shown<Categories>();
    ASSERT_NE(shown, nullptr);
    const VUVGroupePrintPreviewParts& parts = shown->GetParts();
    ASSERT_NE(parts.GetToolbar(), nullptr);
    ASSERT_EQ(parts.GetToolbar()->GetItems().size(), 9u);
    const uint32_t commands[] = {8, 9, 941, 931, 933, 934, 932, 935, 936};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(parts.GetButton(i), nullptr);
        EXPECT_EQ(parts.GetButton(i)->GetCommand(), commands[i]);
    }
    EXPECT_TRUE(parts.GetButton(2)->GetControlState()) << "941 before any page";
    EXPECT_TRUE(InBar(kVUVReportMenuID));
    Answer(shown, true);
    const short pages = shown->TotalPages();
    ASSERT_GT(pages, 2);

    // Paging from the buttons and from the window; the buttons follow.
    EXPECT_FALSE(parts.GetButton(4)->GetControlState()) << "no page before the first";
    parts.GetButton(5)->DoControlAction();
    EXPECT_EQ(shown->GetCurrentPage(), 2);
    EXPECT_TRUE(parts.GetButton(4)->GetControlState());
    ASSERT_TRUE(w.DoCommand(kCPPreviewLastPage));
    EXPECT_EQ(shown->GetCurrentPage(), pages);
    EXPECT_FALSE(Enabled(*shown, kCPPreviewNextPage));
    ASSERT_TRUE(w.DoCommand(kCPPreviewPreviousPage));
    EXPECT_EQ(shown->GetCurrentPage(), pages - 1);
    ASSERT_TRUE(w.DoCommand(kCPPreviewFirstPage));
    EXPECT_EQ(shown->GetCurrentPage(), 1);
    // From the keyboard: End to the last page, Home back to the first.
    EXPECT_TRUE(w.HandleKeyDown(4, 0));
    EXPECT_EQ(shown->GetCurrentPage(), pages);
    EXPECT_TRUE(w.HandleKeyDown(1, 0));
    EXPECT_EQ(shown->GetCurrentPage(), 1);
    const short zoom = shown->GetZoom();
    parts.GetButton(8)->DoControlAction();
    EXPECT_LT(shown->GetZoom(), zoom);
    ASSERT_TRUE(w.DoCommand(kCPPreviewZoomIn));
    EXPECT_EQ(shown->GetZoom(), zoom);

    // The page setup (its dialog answered as the headless run does) remakes the pages.
    const short made = shown->TotalPages();
    shown->VUVPrintPreview::GoToPage(3);
    ASSERT_TRUE(Enabled(*shown, kCPPageSetupCommand));
    ASSERT_TRUE(shown->DoCommand(kCPPageSetupCommand));
    EXPECT_EQ(shown->TotalPages(), made);
    EXPECT_EQ(shown->GetCurrentPage(), 1) << "pages made anew";

    // Not the report's: not handled, the state left as the caller set it.
    bool enabled = true, checked = true;
    EXPECT_FALSE(shown->GetCommandState(64000, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(shown->DoCommand(64000));
    // Nor is closing: the window is the main window's.
    EXPECT_FALSE(shown->DoCommand(kCPCloseCommand));

    // Leaving takes the menu out and the display with its toolbar (AddressSanitizer
    // checks each goes once).
    w.SelectDisplay(1907, false);
    EXPECT_FALSE(InBar(kVUVReportMenuID));
    EXPECT_EQ(Shown<Categories>(), nullptr);
}

// Each report comes from its segment and its go-to command, under its bar, and shows
// the report's assistant; a display left with its assistant open hands nothing back.
TEST_F(GroupReportDisplays, EachReportComesFromItsSegmentAndItsCommand) {
    VUVMainWindow& w = Open();
    // Each asks its settings at once (the VAT justification from its default state);
    // the assistant is cancelled before the next.
    const auto cancel = [&](auto* shown) {
        ASSERT_NE(shown, nullptr);
        Answer(shown, false);
    };
    const struct {
        short display;
        uint32_t command;
        short family;
        std::function<void()> answer;
    } cases[] = {
        {kVUVGroupeHonorairesDisplay, 2111, 3138, [&] { cancel(Shown<VUVMainWindowGroupeHonorairesDisplay>()); }},
        {kVUVGroupeGrandLivreDisplay, 2156, 3130, [&] { cancel(Shown<VUVMainWindowGroupeGrandLivreDisplay>()); }},
        {kVUVGroupeBalanceDisplay, 2157, 3130, [&] { cancel(Shown<VUVMainWindowGroupeBalanceDisplay>()); }},
        {kVUVGroupeJournauxDisplay, 2160, 3130, [&] { cancel(Shown<VUVMainWindowGroupeJournauxDisplay>()); }},
        {kVUVGroupeTotauxCategoriesDisplay, 2113, 3130, [&] { cancel(Shown<Categories>()); }},
        {kVUVGroupeTotauxTiersDisplay, 2114, 3130, [&] { cancel(Shown<VUVMainWindowGroupeTotauxTiersDisplay>()); }},
        {kVUVGroupeJustificationTVADisplay, 2115, 3121, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        w.SelectDisplay(1907, false);
        EXPECT_TRUE(Enabled(w, c.command));
        ASSERT_TRUE(w.DoCommand(c.command));
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.display);
        auto* shown = dynamic_cast<VUVMainWindowPrintPreviewDisplay*>(w.GetDisplay());
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(w.GetSegmentBar(), nullptr);
        EXPECT_EQ(w.GetSegmentBar()->GetMainDisplayID(), c.family);
        EXPECT_TRUE(w.GetSegmentBar()->IsSegmentEnabled(w.GetSegmentBar()->GetSegmentedControl()->GetSelectedSegment()));
        c.answer();
    }
    // The justification left without settings, then shown again with its state: it
    // asks again, as nothing was confirmed.
    auto* tva = Shown<VUVMainWindowGroupeJustificationTVADisplay>();
    ASSERT_NE(tva, nullptr);
    ASSERT_NE(tva->GetAssistant(), nullptr);
    Answer(tva, true);
    const uint32_t start = tva->GetReport().GetSettings().debut;
    w.SelectDisplay(1907, false);
    Idle();
    w.SelectDisplay(kVUVGroupeJustificationTVADisplay, false);
    tva = Shown<VUVMainWindowGroupeJustificationTVADisplay>();
    ASSERT_NE(tva, nullptr);
    EXPECT_EQ(tva->GetAssistant(), nullptr) << "the period comes back with the state";
    EXPECT_EQ(tva->GetReport().GetSettings().debut, start);
}

// The fixed assets and the chart of accounts fill the display under their toolbar,
// from their family's row or their segment alike.
TEST_F(GroupReportDisplays, FixedAssetsAndTheChartAreTablesUnderTheirToolbar) {
    VUVMainWindow& w = Open();
    for (short id : {kVUVGroupeAutresExtrasFamily, kVUVGroupeImmobilisationsDisplay}) {
        SCOPED_TRACE(id);
        w.SelectDisplay(1907, false);
        w.SelectDisplay(id, false);
        auto* immos = Shown<VUVMainWindowGroupeImmobilisationsDisplay>();
        ASSERT_NE(immos, nullptr);
        EXPECT_EQ(immos->GetSplitView(), nullptr);
        const VUVGroupeTablePanes& panes = immos->GetPanes();
        ASSERT_EQ(panes.GetToolbar()->GetItems().size(), 2u);
        EXPECT_NE(panes.GetDevisePopUp(), nullptr);
    }
    for (short id : {kVUVGroupeClotureFamily, kVUVGroupePlanComptableDisplay}) {
        SCOPED_TRACE(id);
        w.SelectDisplay(1907, false);
        w.SelectDisplay(id, false);
        auto* plan = Shown<VUVMainWindowGroupePlanComptableDisplay>();
        ASSERT_NE(plan, nullptr);
        const VUVGroupeTablePanes& panes = plan->GetPanes();
        ASSERT_EQ(panes.GetToolbar()->GetItems().size(), 2u);
        EXPECT_EQ(panes.GetDevisePopUp(), nullptr);
        auto* number = dynamic_cast<CPButton*>(panes.GetToolbar()->GetItems()[0].control);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->GetCommand(), kVUVPlanNumberCommand);
    }
    // The go-to commands lead to them.
    ASSERT_TRUE(w.DoCommand(2112));
    Idle();
    EXPECT_NE(Shown<VUVMainWindowGroupeImmobilisationsDisplay>(), nullptr);
    ASSERT_TRUE(w.DoCommand(2109));
    Idle();
    EXPECT_NE(Shown<VUVMainWindowGroupePlanComptableDisplay>(), nullptr);
}

} // namespace
