// The group's VAT table: its rows, its cells, its commands, and its figures following
// every change of the counted accounts as a fresh table would compute them.
#include "account/VUVDocumentHooks.h"
#include "groupreports/VUVUserTVA.h"

#include "group/VUVUserReportMakers.h"
#include "groupreports/VUVUserTVADetailFilters.h"
#include "mainwindow/VUVTableView.h"
#include "tests/groupreports/TVAFixture.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <random>

namespace tva_test {
namespace {

// The module with the return form answered by the test: the proposal is kept and
// accepted as it is, or cancelled.
class ScriptedTVA : public VUVUserTVA {
public:
    using VUVUserTVA::VUVUserTVA;
    bool EditDeclaration(DeclarationTVA& declaration, unsigned char* name) override {
        proposals.push_back(declaration);
        names.push_back(std::string(reinterpret_cast<char*>(name + 1), name[0]));
        return accept;
    }
    std::vector<DeclarationTVA> proposals;
    std::vector<std::string> names;
    bool accept = true;
};

struct UserTVATest : TVAFixture {
    std::unique_ptr<CPWindow> window;
    ScriptedTVA* tva = nullptr;
    VUVTableView* view = nullptr;

    UserTVATest() {
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("TVA").b, 0, &pos);
        window->Show();
    }
    ~UserTVATest() override { Close(); }

    VUVUserTVA& Open() {
        Close();
        tva = new ScriptedTVA(*group);
        tva->IUserTVA(window.get());
        view = new VUVTableView(*tva, tva->GetTable(), *group->GetTablePrefs(), kVUVTVAModuleID,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), tva->GetTopLeft(),
                                tva->GetColumnsHeader(), tva->GetRowsHeader(), window.get(), nullptr, 2, 0, 0, 1200,
                                600, 0);
        view->ITableView();
        tva->SetTableView(view);
        return *tva;
    }
    void Close() {
        if (!tva) return;
        tva->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete tva;
        tva = nullptr;
        view = nullptr;
    }
    // A value of the table: period column, return line, value line.
    double Cell(short period, short line, short valueLine) {
        short row = 0;
        if (!tva->IndexToLine(line, &row)) return -999999;
        VUVUserTVATable& table = tva->GetTVATable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        return table.GetNumData(period, row, valueLine, nullptr, nullptr, nullptr);
    }
    short Period(int year, int period) {
        return short(tva->GetCalcul().FindItem(uint16_t(year), uint16_t(period)) + 1);
    }
    void SelectColumn(short column) {
        CPTableSelectionItems items;
        items.AddItem(CPTableSelectionItem{column, 0});
        view->GetSelection()->LoadSelection(items, CPTableSelectionItem{column, 0});
    }
};

// Every period of the live module against a computation made afresh: computed figures
// everywhere (a period the live one keeps after its lines went has zero figures),
// declared and outstanding ones where the fresh one has the period.
void ExpectSameAsFresh(VUVUserTVA& live, VUVUserPreferences& group, const std::vector<MemoryCompte*>& comptes,
                       const std::string& where) {
    VUVCalculTVA fresh(group);
    fresh.GetPrefs() = live.GetTVAPrefs();
    fresh.Reset();
    for (MemoryCompte* compte : comptes) fresh.PreloadCompte(*compte);
    fresh.Update();
    using Field = VUVTVAField;
    const Field fields[] = {VUV_TVA_FIELD(ventes),      VUV_TVA_FIELD(acquiCEE),    VUV_TVA_FIELD(baseN),
                            VUV_TVA_FIELD(tvaN),        VUV_TVA_FIELD(baseR),       VUV_TVA_FIELD(tvaR),
                            VUV_TVA_FIELD(tvaDed),      VUV_TVA_FIELD(tvaDedImmo),  VUV_TVA_FIELD(tvaAcquiCEE),
                            VUV_TVA_FIELD(tvaReversee), VUV_TVA_FIELD(tvaRemboursee), VUV_TVA_FIELD(tvaDue)};
    const VUVCalculTVA& mine = live.GetCalcul();
    for (const VUVCalculTVAItem& item : mine.Items()) {
        const int at = fresh.FindItem(item.annee, item.periode);
        for (Field f : fields) {
            const double expected = at >= 0 ? Fig(fresh.Items()[size_t(at)].calculee, f) : 0.0;
            if (f == VUV_TVA_FIELD(tvaDue) && at < 0) continue;
            ASSERT_NEAR(Fig(item.calculee, f), expected, 1e-6) << where << " period " << item.periode << "/" << item.annee;
        }
        if (at < 0) continue;
        EXPECT_EQ(item.autoLiquidation, fresh.Items()[size_t(at)].autoLiquidation) << where;
    }
    for (const VUVCalculTVAItem& item : fresh.Items())
        ASSERT_GE(mine.FindItem(item.annee, item.periode), 0) << where << " missing " << item.periode;
}

TEST(TVALines, RowsAndLinesUnderTheFourSwitches) {
    const struct {
        bool dom, taux;
        short count;
        std::vector<short> lines; // line of each row
    } cases[] = {
        {false, false, 19, {1, 2, 3, 4, 5, 6, 8, 9, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
        {false, true, 21, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
        {true, false, 23, {1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
        {true, true, 27, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                          25, 26, 27}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count));
        const VUVTVALines lines{c.dom, c.taux};
        ASSERT_EQ(lines.Count(), c.count);
        for (short row = 1; row <= c.count; ++row) {
            const short line = c.lines[size_t(row - 1)];
            EXPECT_EQ(lines.LineToIndex(row), line) << "row " << row;
            short back = 0;
            EXPECT_TRUE(lines.IndexToLine(line, &back));
            EXPECT_EQ(back, row);
        }
        EXPECT_EQ(lines.LineToIndex(short(c.count + 1)), 0);
        short unused = 0;
        if (!c.taux) {
            EXPECT_FALSE(lines.IndexToLine(7, &unused));
        }
        if (!c.dom) {
            EXPECT_FALSE(lines.IndexToLine(12, &unused));
        }
    }
    // Bold and separated lines.
    std::vector<short> bold, separated;
    for (short line = 1; line <= 27; ++line) {
        if (VUVTVALines::IsBold(line)) bold.push_back(line);
        if (VUVTVALines::HasSeparator(line)) separated.push_back(line);
    }
    EXPECT_EQ(bold, (std::vector<short>{17, 21, 23, 24, 25}));
    EXPECT_EQ(separated, (std::vector<short>{5, 11, 18, 23, 24, 26}));
    // The total-taxes row is the ninth by default.
    EXPECT_EQ((VUVTVALines{false, false}).LineToIndex(9), 17);
}

TEST_F(UserTVATest, CellsTotalsAndApparentRates) {
    Add(*euros, TVAOp(1794, 294, kNormale, kOpPointe, Day(2, 6))); // base 1500, VAT 294
    Add(*euros, TVAOp(1055, 55, kReduite, kOpPointe, Day(3, 6)));  // base 1000, VAT 55
    Add(*euros, TVAOp(-1196, -196, kDed, kOpPointe, Day(4, 6)));
    Add(*euros, TVAOp(-598, -98, kDedImmo, kOpPointe, Day(5, 6)));
    Open();
    const short june = Period(2026, 6);
    ASSERT_GT(june, 0);
    EXPECT_EQ(tva->GetNbOfLines(), 19);
    EXPECT_NEAR(Cell(june, 17, 1), 349, 1e-6);
    EXPECT_NEAR(Cell(june, 21, 1), 294, 1e-6);
    EXPECT_NEAR(Cell(june, 23, 1), 55, 1e-6);
    EXPECT_NEAR(Cell(june, 24, 1), 55, 1e-6);
    // Nothing declared: the outstanding line carries everything.
    EXPECT_NEAR(Cell(june, 6, 3), 294, 1e-6);
    tva->DoCommand(kVUVTVAShowTauxCommand);
    EXPECT_EQ(tva->GetNbOfLines(), 21);
    EXPECT_NEAR(Cell(june, 7, 1), 19.6, 1e-6);
    EXPECT_NEAR(Cell(june, 7, 3), 0, 1e-6);
    // An overseas sale brings the overseas lines in.
    Add(*euros, TVAOp(1085, 85, kDOM, kOpPointe, Day(6, 6)));
    EXPECT_EQ(tva->GetNbOfLines(), 27);
}

TEST_F(UserTVATest, ValueLineSwitches) {
    Open();
    EXPECT_EQ(tva->GetNbOfValueLines(), 3);
    tva->DoCommand(kVUVTVAShowDeclarationsCommand);
    EXPECT_EQ(tva->GetNbOfValueLines(), 1);
    tva->DoCommand(kVUVTVAShowEncoursCommand);
    EXPECT_EQ(tva->GetNbOfValueLines(), 3);
    tva->DoCommand(kVUVTVAPrevisionnelCommand);
    tva->DoCommand(kVUVTVAShowTauxCommand);
    Close();
    // The switches are kept, except the apparent rates.
    Open();
    EXPECT_TRUE(tva->GetTVAPrefs().previsionnel);
    EXPECT_FALSE(tva->GetTVAPrefs().showTaux);
    EXPECT_EQ(tva->GetNbOfValueLines(), 3);
}

TEST_F(UserTVATest, FollowsEveryChangeAsAFreshComputation) {
    Open();
    std::mt19937 random(79);
    std::vector<MemoryCompte*> comptes{euros.get(), dollars.get()};
    std::vector<std::pair<MemoryCompte*, int32_t>> ops;
    const short rates[] = {kNormale, kReduite, kDebits, kDed, kDedImmo, kAcqui, kVersement, kHorsChamp, 0, 99};
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto someOp = [&]() {
        const OpStatus status = OpStatus(pick(3));
        const uint32_t date = Day(1 + pick(28), 1 + pick(12));
        const short rate = rates[pick(int(std::size(rates)))];
        const double amount = double(pick(4000) - 2000);
        return TVAOp(amount, std::round(amount * 0.16), rate, status, date, pick(2) ? Day(1 + pick(28), 1 + pick(12)) : 0,
                     int16_t(1 + pick(12)));
    };
    for (int step = 0; step < 400; ++step) {
        MemoryCompte& compte = *comptes[size_t(pick(2))];
        const int what = pick(10);
        if (what <= 2 || ops.empty()) {
            ops.push_back({&compte, Add(compte, someOp())});
        } else if (what == 3) {
            auto [c, id] = ops[size_t(pick(int(ops.size())))];
            Operation old;
            c->GetOperation(id, &old);
            Operation changed = someOp();
            changed.header = old.header;
            changed.sousOpsNbr = old.sousOpsNbr;
            changed.montantSousOp = old.montantSousOp;
            changed.montantTvaSousOp = old.montantTvaSousOp;
            c->ModifyOperation(id, changed);
        } else if (what == 4) {
            const size_t at = size_t(pick(int(ops.size())));
            ops[at].first->DeleteOperation(ops[at].second);
            ops.erase(ops.begin() + long(at));
        } else if (what == 5) {
            auto [c, id] = ops[size_t(pick(int(ops.size())))];
            const short rate = rates[pick(int(std::size(rates)))];
            const double amount = double(pick(1000) - 500);
            AddLine(*c, id, TVALine(amount, std::round(amount * 0.16), rate, int16_t(1 + pick(12))));
        } else if (what == 6) {
            auto [c, id] = ops[size_t(pick(int(ops.size())))];
            Operation op;
            c->GetOperation(id, &op);
            SousOperation line;
            int32_t lineId = 0;
            if (c->GetFirstSousOperation(op, &line, &lineId)) {
                if (pick(2)) {
                    line.montant = double(pick(800) - 400);
                    line.tva = rates[pick(int(std::size(rates)))];
                    c->ModifySousOperation(id, line, lineId);
                } else {
                    c->DeleteSousOperation(id, lineId);
                }
            }
        } else if (what == 7) {
            // A rate changes kind in one account.
            CPResourceSet* set = compte.GetTVAs();
            const short id = rates[pick(7)];
            TauxTVA taux;
            set->ReadResource(id, &taux, sizeof taux);
            taux.typeOfTaux = uint8_t(1 + pick(2));
            taux.typeOfTVA = uint8_t(1 + pick(2));
            set->SetResource(id, &taux, sizeof taux);
        } else if (what == 8) {
            // The clock moves, across midnight at times.
            PlatformSetTestClock(Day(15, 6) + uint32_t(pick(3)) * 86400u + uint32_t(pick(86400)));
        } else {
            tva->DoCommand(kVUVTVAPrevisionnelCommand);
        }
        // A new day is seen at the next change of an account.
        if (tva->GetCalcul().DayChanged()) Add(*euros, TVAOp(0, 0, 0, kOpPointe, Day(1, 1)));
        ExpectSameAsFresh(*tva, *group, comptes, "step " + std::to_string(step) + " change " + std::to_string(what));
        if (HasFatalFailure()) return;
    }
}

TEST_F(UserTVATest, ClosingAnAccountLeavesItsFiguresOut) {
    Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
    Add(*dollars, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
    Open();
    EXPECT_NEAR(Cell(Period(2026, 6), 6, 1), 196 + 156.8, 1e-6);
    group->BroadcastMessage(kVUVUserMessage, kVUVUserCompteClosing, static_cast<VUVUserCompteServices*>(dollars.get()));
    EXPECT_NEAR(Cell(Period(2026, 6), 6, 1), 196, 1e-6);
}

// The planned operations of an account with a payment rate, in its order.
std::vector<Operation> Payments(MemoryCompte& compte) {
    std::vector<Operation> out;
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        if (op.tva == kVersement && op.status == kOpPrevu) out.push_back(op);
    return out;
}

std::string Label(const Operation& op) { return std::string(reinterpret_cast<const char*>(op.libelle + 1), op.libelle[0]); }

TEST_F(UserTVATest, ANewReturnIsProposedStoredAndItsPaymentPlanned) {
    Add(*euros, TVAOp(2392, 392, kNormale, kOpPointe, Day(10, 5)));
    Add(*euros, TVAOp(-598, -98, kDed, kOpPointe, Day(12, 5)));
    Open();
    // No return yet: last month's period.
    DeclarationTVA proposal;
    EXPECT_EQ(tva->ProposeDeclaration(proposal), Period(2026, 5));
    EXPECT_EQ(proposal.periode, 5);
    EXPECT_NEAR(proposal.tvaN, 392, 1e-6);

    ui.yesNoAnswers.assign(10, true);
    ui.chooseAnswers.push_back(std::vector<int16_t>{0});
    tva->DoCommand(kVUVTVANewDeclarationCommand);
    ASSERT_EQ(tva->proposals.size(), 1u);
    EXPECT_EQ(tva->names.back(), "Mai 2026");
    CPResourceSet* returns = group->GetDeclarationsTVA();
    ASSERT_EQ(returns->GetResourcesCount(), 1);
    DeclarationTVA stored;
    returns->GetResource(returns->GetNthResource(1, true), &stored, sizeof stored);
    EXPECT_EQ(stored.periode, 5);
    EXPECT_NEAR(stored.tvaAReverser, 294, 1e-6);
    // The payment: planned, due mid-June, booked to May.
    const std::vector<Operation> payments = Payments(*euros);
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_NEAR(payments[0].montant, -294, 1e-6);
    EXPECT_EQ(uint32_t(payments[0].date), Day(16, 6));
    EXPECT_EQ(uint32_t(payments[0].datePointe), Day(11, 6));
    EXPECT_EQ(int(payments[0].mois), 5);
    EXPECT_EQ(Label(payments[0]), "Paiement de la TVA 5/2026");
    // The table follows the new return: May is declared, nothing left of it.
    const short may = Period(2026, 5);
    EXPECT_NEAR(Cell(may, 24, 2), 294, 1e-6);
    EXPECT_NEAR(Cell(may, 6, 3), 0, 1e-6);

    // A return recorded for May: June comes next when it exists.
    Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
    EXPECT_EQ(tva->ProposeDeclaration(proposal), Period(2026, 6));
    // Cancelled: nothing recorded.
    tva->accept = false;
    tva->DoCommand(kVUVTVANewDeclarationCommand);
    EXPECT_EQ(returns->GetResourcesCount(), 1);
}

TEST_F(UserTVATest, EditingThePeriodsReturn) {
    Add(*euros, TVAOp(2392, 392, kNormale, kOpPointe, Day(10, 5)));
    Open();
    bool enabled = true, checked = false;
    tva->GetCommandState(kVUVTVAEditDeclarationCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    SelectColumn(Period(2026, 5));
    tva->GetCommandState(kVUVTVAEditDeclarationCommand, &enabled, &checked);
    EXPECT_TRUE(enabled);
    tva->DoCommand(kVUVTVAEditDeclarationCommand);
    ASSERT_EQ(tva->proposals.size(), 1u);
    EXPECT_EQ(tva->proposals[0].periode, 5);
    EXPECT_EQ(group->GetDeclarationsTVA()->GetResourcesCount(), 1);
    // Again: the stored return is edited, not a second one.
    SelectColumn(Period(2026, 5));
    tva->DoCommand(kVUVTVAEditDeclarationCommand);
    EXPECT_EQ(group->GetDeclarationsTVA()->GetResourcesCount(), 1);
}

// The justification of one selected period: the group's VAT report for its first and
// last day, over the business accounts, by VAT date; off without exactly one period.
TEST_F(UserTVATest, TheJustificationPreviewsTheSelectedPeriodsReport) {
    static std::vector<KMBTVAReportInfos> previewed;
    previewed.clear();
    const VUVUserReportMakers before = gDocumentHooks.userReports;
    VUVUserReportMakers makers;
    makers.previewTVA = [](VUVUserPreferences&, const KMBTVAReportInfos& settings, CPPrintFormat&) {
        previewed.push_back(settings);
        return true;
    };
    gDocumentHooks.userReports = makers;
    Add(*euros, TVAOp(2392, 392, kNormale, kOpPointe, Day(10, 5)));
    Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(10, 6)));
    Open();
    bool enabled = true, checked = false;
    tva->GetCommandState(kVUVTVAJustificationCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    CPTableSelectionItems two;
    two.AddItem(CPTableSelectionItem{Period(2026, 5), 0});
    two.AddItem(CPTableSelectionItem{Period(2026, 6), 0});
    view->GetSelection()->LoadSelection(two, CPTableSelectionItem{Period(2026, 5), 0});
    tva->GetCommandState(kVUVTVAJustificationCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    SelectColumn(Period(2026, 5));
    tva->GetCommandState(kVUVTVAJustificationCommand, &enabled, &checked);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(tva->DoCommand(kVUVTVAJustificationCommand));
    gDocumentHooks.userReports = before;
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed[0].debut, Day(1, 5));
    EXPECT_EQ(previewed[0].fin, Day(31, 5));
    EXPECT_EQ(previewed[0].whichComptes, 1);
    EXPECT_EQ(previewed[0].sortByDateTva, 1);
}

TEST_F(UserTVATest, ForecastPaymentsForTwoPeriods) {
    Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
    Add(*euros, TVAOp(2392, 392, kNormale, kOpPointe, Day(2, 7)));
    const int32_t planned = Add(*euros, TVAOp(-100, 0, kVersement, kOpPrevu, Day(15, 7), 0, 6));
    Open();
    tva->DoCommand(kVUVTVAPrevisionnelCommand);
    ui.yesNoAnswers.assign(3, true);
    ui.chooseAnswers.push_back(std::vector<int16_t>{0});
    tva->DoCommand(kVUVTVAGeneratePrevisionnelCommand);
    Operation updated;
    euros->GetOperation(planned, &updated);
    EXPECT_NEAR(updated.montant, -196, 1e-6);
    const std::vector<Operation> payments = Payments(*euros);
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_NEAR(payments[1].montant, -392, 1e-6);
    EXPECT_EQ(uint32_t(payments[1].date), Day(19, 8));
    EXPECT_EQ(uint32_t(payments[1].datePointe), Day(1, 9));
    EXPECT_EQ(int(payments[1].mois), 7);
}

} // namespace
} // namespace tva_test
