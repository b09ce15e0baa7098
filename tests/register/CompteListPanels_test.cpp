// The register's totals and balances strips: the figures of each box as the account
// and the register change, the pages the register turns, the detail windows the boxes
// open, and the balances strip as drawn.
#include "account/VUVDocumentHooks.h"
#include "mainwindow/VUVDetail.h"
#include "account/VUVDetailFilter.h"
#include "account/VUVCompteDetailFilters.h"
#include "platform/Clock.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "register/VUVCompteListPanels.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include "account/VUVCompteWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The strips with the account's detail filters stood in for by plain account filters
// of the asked statuses, amounts and VAT part.
template <class View> struct Strip : View {
    using View::View;
    VUVDetailFilter* MakeDetailFilter(const VUVPanelDetailRequest& request) override {
        asked.push_back(request);
        if (request.kind == 0) return nullptr;
        made = new VUVCompteDetailFilter(compte(), request.tvaSplit, request.sousOps, request.statusMask,
                                         request.montantType, request.tvaFilter);
        return made;
    }
    VUVCompte& compte() { return *account; }
    void Printing(bool on) { this->fPrinting = on; }
    Rect Inset() { return this->GetInsetFrame(); }
    std::vector<VUVPanelDetailRequest> asked;
    VUVDetailFilter* made = nullptr;
    VUVCompte* account = nullptr;
};
using Totaux = Strip<VUVCompteListTotauxView>;
using Soldes = Strip<VUVCompteListSoldesView>;

struct CompteListPanels : HeadlessFixture {
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(D(2010, 6, 15) + 12 * 3600);
        compte = std::make_unique<MemoryCompte>();
        compte->Open();
        Add(-50, kOpEngage, 0);
        Add(1200, kOpPointe, 0);
        Add(-30, kOpPrevu, -5);
        list = std::make_unique<TestCompteList>(*compte);
        list->ICompteModule();
        list->Preload();
        window = new CPWindow(nullptr, kCPDocumentWindow, Pascal("Registre").b, 0, nullptr);
        window->SetPosition(Rect{100, 100, 220, 720});
        totaux = new Totaux(*compte, *list, window, nullptr, 1, 0, 0, 620, 60, 0);
        soldes = new Soldes(*compte, *list, window, nullptr, 2, 0, 60, 620, 60, 0);
        totaux->account = soldes->account = compte.get();
    }
    void TearDown() override {
        for (VUVSlidingPanels* view : {static_cast<VUVSlidingPanels*>(totaux), static_cast<VUVSlidingPanels*>(soldes)}) {
            view->DetachFromParent();
            delete view;
        }
        window->Kill();
        list.reset();
        compte.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    int32_t Add(double montant, OpStatus status, double tva) {
        Operation op;
        op.date = D(2010, 6, 1);
        op.montant = montant;
        op.montantTva = tva;
        op.status = status;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    long Scroll(VUVSlidingPanels& view) {
        long h = 0;
        view.GetScrollPosition(&h, nullptr);
        return h;
    }

    std::unique_ptr<MemoryCompte> compte;
    std::unique_ptr<TestCompteList> list;
    CPWindow* window = nullptr;
    Totaux* totaux = nullptr;
    Soldes* soldes = nullptr;
};

struct Box {
    short panel, box;
    double montant;
    short label, colour;
};

void ExpectBoxes(VUVCompteListTotauxView& view, const std::vector<Box>& boxes) {
    for (const Box& b : boxes) {
        SCOPED_TRACE(testing::Message() << "panel " << b.panel << " box " << b.box);
        const VUVPanelValue v = view.GetPanelValues(b.panel, b.box);
        EXPECT_DOUBLE_EQ(v.montant, b.montant);
        EXPECT_EQ(v.label, b.label);
        EXPECT_EQ(v.colour, b.colour);
    }
}

TEST_F(CompteListPanels, TotalsBoxesFollowTheRegistersOperations) {
    EXPECT_EQ(list->GetTotauxView(), totaux);
    ExpectBoxes(*totaux, {
                             {1, 1, 1200, 31, 5}, {1, 2, -50, 30, 4},  {1, 3, -30, 29, 3}, {1, 4, 1120, 32, 2},
                             {2, 1, -80, 8, 1},   {2, 2, 1200, 9, 2},  {2, 3, 1120, 32, 2},
                             {3, 1, 1125, 48, 2}, {3, 2, -5, 49, 1},   {3, 3, 1120, 50, 2},
                         });
    // Changes of the account reach the boxes through the register.
    Add(-2000, kOpEngage, -100);
    ExpectBoxes(*totaux, {{1, 2, -2050, 30, 4}, {1, 4, -880, 32, 1}, {2, 1, -2080, 8, 1}, {3, 2, -105, 49, 1}});
    // A quick search narrows the totals with the lines.
    list->SetQuickSearch(Pascal("1200"));
    ExpectBoxes(*totaux, {{1, 4, 1200, 32, 2}, {3, 1, 1200, 48, 2}});
    // While a page prints, its own sub-totals.
    ExtMontantSet page;
    page.Add(kOpPrevu, -7, false);
    const TvaMontant pageTva(-6, -1);
    totaux->SetSubTotaux(&page, &pageTva);
    ExpectBoxes(*totaux, {{1, 4, 1200, 32, 2}});
    totaux->Printing(true);
    ExpectBoxes(*totaux, {{1, 3, -7, 29, 3}, {1, 4, -7, 32, 1}, {3, 2, -1, 49, 1}});
    totaux->Printing(false);
}

TEST_F(CompteListPanels, BalanceBoxesShowTheAccountsFiguresByStatus) {
    EXPECT_EQ(list->GetSoldesView(), soldes);
    for (short panel = 1; panel <= 5; ++panel) {
        const MontantSet values = soldes->GetAccountValues(panel);
        const double expected[] = {values.pointe, values.engage, values.prevu};
        for (short box = 1; box <= 3; ++box) {
            SCOPED_TRACE(testing::Message() << "panel " << panel << " box " << box);
            const VUVPanelValue v = soldes->GetPanelValues(panel, box);
            EXPECT_DOUBLE_EQ(v.montant, expected[box - 1]);
            EXPECT_EQ(v.label, 14 + 3 * (panel - 1) + 3 - box);
            EXPECT_EQ(v.colour, 6 - box);
        }
    }
    MontantSet soldesValues;
    compte->GetSoldesValues(&soldesValues);
    EXPECT_DOUBLE_EQ(soldes->GetPanelValues(5, 1).montant, soldesValues.pointe);
    const double before = soldes->GetPanelValues(5, 3).montant;
    Add(-100, kOpPrevu, 0);
    EXPECT_DOUBLE_EQ(soldes->GetPanelValues(5, 3).montant, before - 100) << "the planned balance takes every status";
}

TEST_F(CompteListPanels, PagesTurnWithTheRegistersSettingsAndTheMenus) {
    const long step = 620 - soldes->GetGap();
    EXPECT_EQ(soldes->GetCurrentPanel(), 5) << "a new register shows the balances";
    EXPECT_EQ(Scroll(*soldes), 4 * step);
    soldes->SetCurrentPanel(2);
    EXPECT_EQ(list->GetPrefs()->soldesMode, 2);
    EXPECT_EQ(Scroll(*soldes), step);

    EXPECT_EQ(totaux->GetCurrentPanel(), 1);
    totaux->SetCurrentPanel(3);
    EXPECT_EQ(list->GetPrefs()->showMode, 2);
    EXPECT_EQ(list->GetPrefs()->showTotaux, 1);
    EXPECT_EQ(Scroll(*totaux), 2 * (620 - totaux->GetGap()));

    struct Case {
        short item, panel;
        bool shown;
    } balances[] = {{1, 1, true}, {3, 3, true}, {5, 4, true}, {6, 5, true}, {7, 5, true}, {4, 5, true}, {8, 5, false}};
    for (const Case& c : balances) {
        SCOPED_TRACE(c.item);
        soldes->DoPanelMenu(c.item);
        EXPECT_EQ(soldes->GetCurrentPanel(), c.panel) << "no sixth page";
        EXPECT_EQ(list->GetPrefs()->showSoldes != 0, c.shown);
    }
    EXPECT_EQ(VUVCompteListSoldesView::PanelToMenuItem(5), 6);
    totaux->DoPanelMenu(2);
    EXPECT_EQ(totaux->GetCurrentPanel(), 2);
    totaux->DoPanelMenu(5);
    EXPECT_EQ(list->GetPrefs()->showTotaux, 0) << "a later item hides the strip";
    EXPECT_EQ(totaux->GetCurrentPanel(), 2);
}

TEST_F(CompteListPanels, ABoxOpensTheDetailOfItsOperations) {
    struct Case {
        short panel, box;
        VUVPanelDetailRequest request;
    } totals[] = {
        {1, 1, {9, false, false, 4, 2, 2}}, {1, 2, {9, false, false, 2, 2, 2}}, {1, 3, {9, false, false, 1, 2, 2}},
        {1, 4, {9, false, false, 7, 2, 2}}, {2, 1, {9, false, false, 7, 0, 2}}, {2, 3, {9, false, false, 7, 2, 2}},
        {3, 1, {9, true, true, 7, 2, 0}},   {3, 2, {9, true, true, 7, 2, 1}},   {3, 3, {9, true, true, 7, 2, 2}},
    };
    for (const Case& c : totals) {
        SCOPED_TRACE(testing::Message() << "totals " << c.panel << "." << c.box);
        EXPECT_EQ(VUVCompteListTotauxView::DetailRequest(c.panel, c.box), c.request);
    }
    const Case balances[] = {
        {2, 1, {2, false, false, 4, 2, 2}}, {2, 3, {2, false, false, 1, 2, 2}}, {4, 2, {3, false, false, 2, 2, 2}},
        {5, 1, {4, false, false, 4, 2, 2}}, {5, 2, {4, false, false, 6, 2, 2}}, {5, 3, {4, false, false, 7, 2, 2}},
    };
    for (const Case& c : balances) {
        SCOPED_TRACE(testing::Message() << "balances " << c.panel << "." << c.box);
        EXPECT_EQ(VUVCompteListSoldesView::DetailRequest(c.panel, c.box), c.request);
    }

    // The planned balance: a window of every operation, in the register's totals mode.
    list->SetTotauxDisplay(true, 1);
    ASSERT_TRUE(soldes->OpenDetail(short(3)));
    ASSERT_NE(soldes->made, nullptr);
    VUVDetail* detail = soldes->made->GetDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(soldes->made->GetStatusMask(), 7);
    EXPECT_EQ(detail->GetDisplayMode(), 1);
    delete detail;

    // A totals box opens in the mode of its page.
    totaux->SetCurrentPanel(1);
    ASSERT_TRUE(totaux->OpenDetail(short(1)));
    detail = totaux->made->GetDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(totaux->made->GetStatusMask(), 4);
    EXPECT_EQ(detail->GetDisplayMode(), 0);
    delete detail;
    EXPECT_FALSE(totaux->OpenDetail(short(5))) << "no fifth box";

    // A double click on the second box of the first page: the committed operations.
    Rect frame = totaux->Inset(), cell;
    VUVSlidingPanels::GetNthRect(frame, 2, 4, &cell);
    Point where{short(cell.top + 10), short(cell.left + 10)};
    totaux->ClickInPanel(where, 1, frame, where, 1, 2, 0);
    ASSERT_NE(totaux->made->GetDetail(), nullptr);
    EXPECT_EQ(totaux->made->GetStatusMask(), 2);
    delete totaux->made->GetDetail();

    // The carried-forward values open the account's settings, never a detail window.
    const VUVCompteWindows installed = gDocumentHooks.compte;
    VUVCompteWindows recording = installed;
    static int sSettingsAsked;
    sSettingsAsked = 0;
    recording.editPrefs = [](VUVCompte&, short*) { return ++sSettingsAsked, true; };
    gDocumentHooks.compte = recording;
    soldes->made = nullptr;
    soldes->SetCurrentPanel(1);
    soldes->asked.clear();
    soldes->OpenDetail(short(1));
    gDocumentHooks.compte = installed;
    EXPECT_TRUE(soldes->asked.empty());
    EXPECT_EQ(soldes->made, nullptr);
    EXPECT_EQ(sSettingsAsked, 1);
}

TEST_F(CompteListPanels, TheBalancesBoxesOpenTheAccountsSumTotalAndBalanceFilters) {
    struct Case {
        short panel, box, kind, statusMask;
    };
    for (const Case& c : {Case{2, 1, kPanelDetailSum, 4}, Case{2, 3, kPanelDetailSum, 1},
                          Case{4, 2, kPanelDetailTotal, 2}, Case{5, 1, kPanelDetailSolde, 4},
                          Case{5, 2, kPanelDetailSolde, 6}, Case{5, 3, kPanelDetailSolde, 7}}) {
        SCOPED_TRACE(testing::Message() << c.panel << "/" << c.box);
        const VUVPanelDetailRequest request = VUVCompteListSoldesView::DetailRequest(c.panel, c.box);
        EXPECT_EQ(request.kind, c.kind);
        std::unique_ptr<VUVDetailFilter> filter(VUVMakeCompteListPanelFilter(*compte, *list, request));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetStatusMask(), c.statusMask);
    }
    // The register's own lines: the filter over what the register shows.
    std::unique_ptr<VUVDetailFilter> own(
        VUVMakeCompteListPanelFilter(*compte, *list, VUVCompteListTotauxView::DetailRequest(1, 1)));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetKind(), kDetailKindCompteList);
    EXPECT_EQ(own->GetStatusMask(), 4);
    EXPECT_FALSE(soldes->VUVCompteListSoldesView::OpenDetail(nullptr, 0));
}

TEST_F(CompteListPanels, APressThatMovesDragsTheBoxsAmount) {
    soldes->SetCurrentPanel(5);
    Rect frame = soldes->Inset();
    Rect cell;
    VUVSlidingPanels::GetNthRect(frame, 2, 3, &cell);
    const uint32_t w = window->GetCocoaWindow()->Id();
    // Window points: the strip stands 60 points below the window's top.
    const float x = float((cell.left + cell.right) / 2), y = float(60 + (cell.top + cell.bottom) / 2);
    for (bool moves : {false, true}) {
        SCOPED_TRACE(moves);
        soldes->SetDragText(Pascal(""));
        PlatformEventPump::Shared().Post(Mouse(PlatformEventKind::MouseDown, w, x, y));
        PlatformEventPump::Shared().Next(PlatformEventBit(PlatformEventKind::MouseDown), 0,
                                         PlatformRunLoopMode::Default);
        if (moves) input.push_back(Mouse(PlatformEventKind::MouseDragged, w, x + 12, y));
        input.push_back(Mouse(PlatformEventKind::MouseUp, w, x + 12, y));
        Point click{};
        soldes->GetMousePos(&click);
        // The click in the strip's image; the point in the panel, as the strip hands it over.
        Point where = click;
        where.h = short(where.h - 4 * (620 - soldes->GetGap()));
        soldes->ClickInPanel(click, 5, frame, where, 1, 1, 0);
        EXPECT_EQ(Text(soldes->GetDragText()), moves ? "1150,00" : "");
    }
}

TEST_F(CompteListPanels, TheBalancesStripAsDrawn) {
    soldes->SetCurrentPanel(5);
    soldes->AdjustPanel();
    PlatformWindow* w = window->GetCocoaWindow();
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register/balances-strip.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/register/balances-strip-", {},
                                    message))
        << message;
}

TEST_F(CompteListPanels, ANarrowBoxInAnotherCurrencyShowsTheConvertedAmountAlone) {
    // In another currency than the account's, boxes too narrow for both amounts and
    // the label show the converted amount alone, centred.
    auto* narrow = new CPWindow(nullptr, kCPDocumentWindow, Pascal("Totaux").b, 0, nullptr);
    narrow->SetPosition(Rect{100, 100, 136, 330});
    auto* strip = new Totaux(*compte, *list, narrow, nullptr, 1, 0, 0, 230, 36, 0);
    list->SetDeviseCode(CPFourCC("USD "));
    strip->SetCurrentPanel(2);
    PlatformWindow* w = narrow->GetCocoaWindow();
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register/narrow-totals.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/register/narrow-totals-", {},
                                    message))
        << message;
    strip->DetachFromParent();
    delete strip;
    narrow->Kill();
}

} // namespace
