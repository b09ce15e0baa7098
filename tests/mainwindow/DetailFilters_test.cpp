// The account and group detail filters: which lines each one admits, the lines it
// adds of its own (carried-forward amounts) and its title.
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "register/VUVCompteModuleDetailFilter.h"
#include "tests/register/RegisterTestSupport.h"

#include "core/CPString.h"

#include <functional>
#include <set>

namespace {

using namespace detail_filters_test;

using DetailFilters = DetailFilterFixture;

Operation Op(double montant, OpStatus status, uint32_t date, int16_t mois) { return MakeOp(montant, status, date, 0, mois); }

TEST_F(DetailFilters, AMonthWindowPlacesTheAccountingMonthInTheYearOfItsDate) {
    struct Case {
        const char* name;
        uint32_t date;
        int16_t mois;
        bool listed;
    };
    const std::vector<Case> cases = {
        {"first day the month counts in 2008", Day(1, 9, 2007), 3, true},
        {"the month itself", Day(15, 3, 2008), 3, true},
        {"last day the month counts in 2008", Day(31, 8, 2008), 3, true},
        {"a day before: March 2007", Day(31, 8, 2007), 3, false},
        {"December 2008: March 2009", Day(15, 12, 2008), 3, false},
        {"another month of the same date", Day(15, 3, 2008), 4, false},
    };
    std::vector<int32_t> ids;
    for (const Case& c : cases) ids.push_back(Add(*euros, Op(-10, kOpEngage, c.date, c.mois)));
    VUVDetail* detail = OpenCompte(new VUVCompteMonthDetailFilter(*euros, false, false, 7, 2, 2, 3, 2008));
    std::vector<Line> lines = Lines(*detail);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.operation == ids[i]; });
        EXPECT_EQ(listed, cases[i].listed);
    }
    EXPECT_NE(Title(*detail).find("Mars 08"), std::string::npos) << Title(*detail);

    // A split line counts by its own month and its operation's date.
    const int32_t split = Add(*euros, Op(-30, kOpEngage, Day(10, 3, 2008), 2));
    delete detail;
    detail = OpenCompte(new VUVCompteMonthDetailFilter(*euros, false, true, 7, 2, 2, 3, 2008));
    const int32_t inMarch = AddLine(*euros, split, MakeLine(-20, 0, 0, 3));
    AddLine(*euros, split, MakeLine(-10, 0, 0, 2));
    lines = Lines(*detail);
    EXPECT_NE(std::find(lines.begin(), lines.end(), Line{kDetailSousOperation, euros.get(), split, inMarch, -20}),
              lines.end());
    EXPECT_EQ(lines.size(), 4u);
    delete detail;
}

TEST_F(DetailFilters, AMonthsRangeRunsAcrossTheYearEnd) {
    struct Case {
        int m, y;
        bool listed;
    };
    const std::vector<Case> cases = {{10, 2007, false}, {11, 2007, true}, {12, 2007, true},
                                     {1, 2008, true},   {2, 2008, true},  {3, 2008, false}};
    std::vector<int32_t> ids;
    for (const Case& c : cases) ids.push_back(Add(*euros, Op(-1, kOpEngage, Day(10, c.m, c.y), int16_t(c.m))));
    VUVDetail* detail =
        OpenCompte(new VUVCompteMonthsDetailFilter(*euros, false, false, 7, 2, 2, 11, 2007, 2, 2008));
    const std::vector<Line> lines = Lines(*detail);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::to_string(cases[i].m) + "/" + std::to_string(cases[i].y));
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.operation == ids[i]; });
        EXPECT_EQ(listed, cases[i].listed);
    }
    EXPECT_NE(Title(*detail).find("Novembre 07..F\x8Evrier 08"), std::string::npos) << Title(*detail);
    delete detail;
}

// A months window opened again after the account changed lists what the change made of
// its months: an operation moved into them, a split line added in them to an operation of
// another month, an operation of theirs deleted.
TEST_F(DetailFilters, AMonthsWindowOpenedAgainListsTheAccountAsItIsNow) {
    const int32_t moved = Add(*euros, Op(-1, kOpEngage, Day(10, 5, 2008), 5));
    const int32_t split = Add(*euros, Op(-40, kOpEngage, Day(10, 6, 2008), 6));
    const int32_t gone = Add(*euros, Op(-3, kOpEngage, Day(10, 1, 2008), 1));
    const int32_t kept = Add(*euros, Op(-4, kOpEngage, Day(10, 2, 2008), 2));
    using Listed = std::set<std::pair<int32_t, int32_t>>;
    const auto listed = [&] {
        VUVDetail* detail =
            OpenCompte(new VUVCompteMonthsDetailFilter(*euros, false, true, 7, 2, 2, 1, 2008, 3, 2008));
        Listed out;
        for (const Line& l : Lines(*detail)) out.insert({l.operation, l.sousOperation});
        delete detail;
        return out;
    };
    EXPECT_EQ(listed(), (Listed{{gone, 0}, {kept, 0}}));
    Operation op;
    euros->GetOperation(moved, &op);
    op.date = Day(10, 3, 2008);
    op.mois = 3;
    euros->ModifyOperation(moved, op);
    EXPECT_EQ(listed(), (Listed{{gone, 0}, {kept, 0}, {moved, 0}}));
    const int32_t line = AddLine(*euros, split, MakeLine(-10, 0, 0, 2));
    EXPECT_EQ(listed(), (Listed{{gone, 0}, {kept, 0}, {moved, 0}, {split, line}}));
    euros->DeleteOperation(gone);
    EXPECT_EQ(listed(), (Listed{{kept, 0}, {moved, 0}, {split, line}}));
}

TEST_F(DetailFilters, AChequeBookAdmitsItsNumbersWhateverTheCaseOfItsPrefix) {
    Chequier prefixed;
    CPSetFieldText(prefixed.prefix, sizeof prefixed.prefix, Pascal("A").b);
    prefixed.first = 100;
    prefixed.number = 25;
    Chequier plain;
    plain.first = 40;
    plain.number = 5;
    struct Case {
        const Chequier& book;
        const char* number;
        bool in;
    };
    const std::vector<Case> cases = {
        {prefixed, "A100", true}, {prefixed, "A124", true},  {prefixed, "a107", true},  {prefixed, "A125", false},
        {prefixed, "100", false}, {prefixed, "B105", false}, {prefixed, "", false},     {plain, "0042", true},
        {plain, "39", false},     {plain, "45", false},      {plain, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        NoCheque number = {};
        CPSetFieldText(number, sizeof number, Pascal(c.number).b);
        EXPECT_EQ(VUVCompteChequierDetailFilter::InChequier(c.book, number), c.in);
    }

    // The window keeps the book as it was when it opened, and is titled with its name.
    euros->GetChequiers()->AddResource(3, Pascal("Carnet A").b, prefixed, nullptr);
    Operation cheque = Op(-50, kOpPrevu, Day(2, 2), 2);
    CPSetFieldText(cheque.noCheque, sizeof cheque.noCheque, Pascal("A110").b);
    const int32_t id = Add(*euros, cheque);
    VUVDetail* detail = OpenCompte(new VUVCompteChequierDetailFilter(*euros, 3));
    Chequier moved = prefixed;
    moved.first = 500;
    euros->GetChequiers()->SetResource(3, moved);
    Add(*euros, cheque);
    EXPECT_EQ(Lines(*detail).size(), 2u);
    EXPECT_EQ(Lines(*detail).front().operation, id);
    EXPECT_NE(Title(*detail).find("Carnet A"), std::string::npos) << Title(*detail);
    delete detail;
}

TEST_F(DetailFilters, AStatementListsItsReconciledRealOperationsByExactLabel) {
    euros->GetModes()->AddResource(2, Pascal("Carte").b, Mode{}, nullptr);
    auto op = [&](const char* releve, OpStatus status, bool fictive, short mode, uint32_t datePointe) {
        Operation o = Op(-10, status, Day(1, 2), 2);
        CPSetFieldText(o.releve, sizeof o.releve, Pascal(releve).b);
        o.fictive = fictive;
        o.mode = mode;
        o.datePointe = datePointe;
        return Add(*euros, o);
    };
    const int32_t good = op("R1", kOpPointe, false, 2, Day(3, 2));
    const int32_t otherMode = op("R1", kOpPointe, false, 1, Day(3, 2));
    const int32_t late = op("R1", kOpPointe, false, 2, Day(3, 4));
    op("r1", kOpPointe, false, 2, Day(3, 2));
    op("R1", kOpEngage, false, 2, Day(3, 2));
    op("R1", kOpPointe, true, 2, Day(3, 2));
    op("R12", kOpPointe, false, 2, Day(3, 2));

    struct Case {
        const char* name;
        VUVDetailFilter* filter;
        std::vector<int32_t> ids;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"label", new VUVCompteReleveDetailFilter(*euros, 2, Pascal("R1").b), {good, otherMode, late}, "R1"},
        {"label, dates and mode",
         new VUVCompteReleveDateDetailFilter(*euros, 2, Pascal("R1").b, Day(1, 2), Day(28, 2), 2), {good}, "R1 Carte"},
        {"label and dates, any mode",
         new VUVCompteReleveDateDetailFilter(*euros, 2, Pascal("R1").b, Day(1, 2), Day(28, 2), 0),
         {good, otherMode}, "R1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FilterName(*c.filter), c.title);
        VUVDetail* detail = OpenCompte(c.filter);
        std::vector<int32_t> ids;
        for (const Line& l : Lines(*detail)) ids.push_back(l.operation);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
        delete detail;
    }
}

TEST_F(DetailFilters, APaymentModeWindowListsEveryOperationOfTheModeOnOneLine) {
    euros->GetModes()->AddResource(4, Pascal("Virement").b, Mode{}, nullptr);
    auto op = [&](double montant, OpStatus status, short mode) {
        Operation o = Op(montant, status, Day(1, 5), 5);
        o.mode = mode;
        return Add(*euros, o);
    };
    const int32_t planned = op(-10, kOpPrevu, 4);
    const int32_t income = op(25, kOpPointe, 4);
    const int32_t split = op(-40, kOpEngage, 4);
    AddLine(*euros, split, MakeLine(-40, 0, 1, 5));
    op(0, kOpEngage, 4);
    op(-10, kOpEngage, 3);
    VUVDetail* detail = OpenCompte(new VUVCompteModeDetailFilter(*euros, 4));
    std::vector<Line> lines = Lines(*detail);
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.operation < b.operation; });
    EXPECT_EQ(lines, (std::vector<Line>{{kDetailOperation, euros.get(), planned, 0, -10},
                                        {kDetailOperation, euros.get(), income, 0, 25},
                                        {kDetailOperation, euros.get(), split, 0, -40}}));
    EXPECT_EQ(FilterName(*detail->GetFilter()), "Virement");
    delete detail;
}

TEST_F(DetailFilters, TotalsShowTheCarriedForwardLinesOfTheStatusesShownAndFollowThem) {
    euros->SetReportValues(MontantSet(5, 0, 0));
    Add(*euros, Op(-10, kOpPrevu, Day(1, 5), 5));
    const int32_t committed = Add(*euros, Op(-20, kOpEngage, Day(1, 5), 5));
    struct Case {
        const char* name;
        VUVDetailFilter* filter;
        std::vector<DetailItemType> kinds;
    };
    const std::vector<Case> cases = {
        {"total, mask 6", new VUVCompteTotalDetailFilter(*euros, false, false, 6, 2),
         {kDetailReportPointe, kDetailReportEngage, kDetailPlusValuesPointe, kDetailPlusValuesEngage}},
        {"balance, mask 6", new VUVCompteSoldeDetailFilter(*euros, false, false, 6, 2),
         {kDetailReportPointe, kDetailReportEngage, kDetailPlusValuesPointe, kDetailPlusValuesEngage}},
        {"sum, mask 6", new VUVCompteSumDetailFilter(*euros, false, false, 6, 2), {}},
        {"one day of cash flow", new VUVCompteTresorDetailFilter(*euros, false, false, 7, 2, Day(1, 5), true), {}},
        {"cash flow up to a day", new VUVCompteTresorDetailFilter(*euros, false, false, 7, 2, Day(1, 5), false),
         {kDetailReportPointe, kDetailReportEngage, kDetailReportPrevu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUVDetail* detail = OpenCompte(c.filter);
        std::vector<DetailItemType> kinds;
        for (const Line& l : Lines(*detail))
            if (l.operation == 0) kinds.push_back(l.type);
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, c.kinds);
        // The carried-forward amounts change: the lines and totals follow.
        ExtMontantSet before, after;
        detail->GetTotaux(&before);
        euros->SetReportValues(MontantSet(5, 100, 0));
        detail->GetTotaux(&after);
        const bool follows = std::count(c.kinds.begin(), c.kinds.end(), kDetailReportEngage) > 0;
        EXPECT_NEAR(after.Engage() - before.Engage(), follows ? 100 : 0, 1e-9);
        euros->SetReportValues(MontantSet(5, 0, 0));
        const std::vector<Line> lines = Lines(*detail);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.operation == committed; }));
        delete detail;
    }
    VUVCompteSoldeDetailFilter solde(*euros, false, false, 4, 2);
    EXPECT_EQ(FilterName(solde), "Solde point\x8E"); // Mac Roman
    VUVCompteSoldeDetailFilter other(*euros, false, false, 3, 2);
    EXPECT_EQ(FilterName(other), "");
}

TEST_F(DetailFilters, ACategoryBalanceCellListsTheSplitLinesOfItsCategoryAndMonth) {
    const int32_t loyer = Add(*euros, Op(-700, kOpPointe, Day(5, 3, 2008), 3));
    Add(*euros, Op(-50, kOpPointe, Day(5, 4, 2008), 4));
    Add(*euros, Op(1500, kOpEngage, Day(10, 3, 2008), 3));
    const int32_t split = Add(*euros, Op(-100, kOpPrevu, Day(2, 3, 2008), 3));
    const int32_t line = AddLine(*euros, split, MakeLine(-60, 0, 1, 3));
    AddLine(*euros, split, MakeLine(-40, 0, 2, 3));
    Operation op;
    euros->GetOperation(loyer, &op);
    op.categorie = 1;
    euros->ModifyOperation(loyer, op);
    VUVDetail* detail =
        OpenCompte(new VUVCompteBilanCatMonthDetailFilter(*euros, false, 7, 2, 1, 3, 2008, 0));
    std::vector<Line> lines = Lines(*detail);
    // By date: the split operation of 2 March first.
    EXPECT_EQ(lines, (std::vector<Line>{{kDetailSousOperation, euros.get(), split, line, -60},
                                        {kDetailOperation, euros.get(), loyer, 0, -700}}));
    EXPECT_NE(Title(*detail).find("Loyer"), std::string::npos) << Title(*detail);
    delete detail;
}

TEST_F(DetailFilters, ASecuritiesWindowListsTheOperationsOfItsSecurity) {
    auto titre = [&](double montant, short id, double quantity) {
        Operation o = Op(montant, kOpEngage, Day(1, 2), 2);
        o.isATitre = 1;
        o.titre = id;
        o.quantity = quantity;
        return Add(*euros, o);
    };
    const int32_t bought = titre(-100, 3, 5);
    const int32_t sold = titre(40, 3, -2);
    const int32_t other = titre(-10, 4, 1);
    // Shares received for nothing: listed, on the income side.
    const int32_t free = titre(0, 3, 2);
    Add(*euros, Op(25, kOpEngage, Day(1, 2), 2));
    struct Case {
        const char* name;
        short titre;
        MontantType type;
        std::vector<int32_t> ids;
    };
    const std::vector<Case> cases = {
        {"one security, all amounts", 3, 2, {bought, sold, free}},
        {"one security, income", 3, 1, {sold, free}},
        {"one security, expenses", 3, 0, {bought}},
        {"every security", 0, 2, {bought, sold, other, free}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* filter = new VUVCompteTitresDetailFilter(*euros, false, false, 7, c.type, c.titre);
        EXPECT_TRUE(filter->GetSousOpsMode());
        VUVDetail* detail = OpenCompte(filter);
        std::vector<int32_t> ids;
        for (const Line& l : Lines(*detail)) ids.push_back(l.operation);
        std::sort(ids.begin(), ids.end());
        std::vector<int32_t> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ids, expected);
        delete detail;
    }
}

TEST_F(DetailFilters, ARegisterWindowListsWhatTheRegisterShowsByTheSignOfWholeOperations) {
    const int32_t loyer = Add(*euros, Op(-700, kOpPointe, Day(1, 3, 2008), 3));
    const int32_t ventes = Add(*euros, Op(500, kOpEngage, Day(2, 3, 2008), 3));
    const int32_t hidden = Add(*euros, Op(-20, kOpEngage, Day(3, 3, 2008), 3));
    // A refund inside an expense goes with the expense.
    const int32_t split = Add(*euros, Op(-30, kOpPrevu, Day(4, 3, 2008), 3));
    const int32_t cost = AddLine(*euros, split, MakeLine(-40, 0, 1, 3));
    const int32_t refund = AddLine(*euros, split, MakeLine(10, 0, 1, 3));
    auto list = std::make_unique<TestCompteList>(*euros);
    list->ICompteModule();
    list->GetPrefs()->displayGroups = 0;
    list->Preload();
    Operation hiddenOp;
    euros->GetOperation(hidden, &hiddenOp);
    list->Hide(hiddenOp.header.dataID);
    const auto sorted = [](std::vector<Line> lines) {
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return std::pair(a.operation, a.sousOperation) < std::pair(b.operation, b.sousOperation);
        });
        return lines;
    };
    constexpr DetailItemType O = kDetailOperation, S = kDetailSousOperation;
    const VUVCompte* e = euros.get();
    struct Case {
        const char* name;
        MontantType type;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases = {
        {"every sign", 2, {{O, e, loyer, 0, -700}, {O, e, ventes, 0, 500}, {S, e, split, cost, -40},
                           {S, e, split, refund, 10}}},
        {"expenses", 0, {{O, e, loyer, 0, -700}, {S, e, split, cost, -40}}},
        {"income", 1, {{O, e, ventes, 0, 500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* filter = new VUVCompteListDetailFilter(*list, false, false, 7, c.type, 2);
        EXPECT_EQ(filter->GetKind(), kDetailKindCompteList);
        VUVDetail* detail = OpenCompte(filter);
        EXPECT_EQ(sorted(Lines(*detail)), sorted(c.lines));
        delete detail;
    }
    // The register going first leaves the window with what it has; loading again lists nothing.
    auto* filter = new VUVCompteListDetailFilter(*list, false, false, 7, 2, 2);
    VUVDetail* detail = OpenCompte(filter);
    EXPECT_EQ(detail->GetNbOfItems(), 4);
    list.reset();
    detail->Reset();
    detail->Preload();
    EXPECT_EQ(detail->GetNbOfItems(), 0);
    delete detail;
}

TEST_F(DetailFilters, TheKindOfEachFilterNamesItsWindow) {
    struct Case {
        VUVDetailFilter* filter;
        short kind;
    };
    euros->GetChequiers()->AddResource(1, Pascal("Carnet").b, Chequier{}, nullptr);
    const std::vector<Case> cases = {
        {new VUVCompteSumDetailFilter(*euros, false, false, 7, 2), 2},
        {new VUVCompteTotalDetailFilter(*euros, false, false, 7, 2), 3},
        {new VUVCompteSoldeDetailFilter(*euros, false, false, 7, 2), 4},
        {new VUVCompteMonthDetailFilter(*euros, false, false, 7, 2, 2, 1, 2026), 5},
        {new VUVCompteMonthsDetailFilter(*euros, false, false, 7, 2, 2, 1, 2026, 2, 2026), 6},
        {new VUVCompteTresorDetailFilter(*euros, false, false, 7, 2, uint32_t(0), uint32_t(1)), 7},
        {new VUVCompteTitresDetailFilter(*euros, false, false, 7, 2, 0), 8},
        {new VUVCompteBilanCatsMonthsDetailFilter(*euros, false, 7, 2, 1, 2026, 2, 2026, 1, 0), 10},
        {new VUVCompteFiltresFiltreDetailFilter(*euros, false, 7, 2, 1, 2), 11},
        {new VUVCompteModeDetailFilter(*euros, 1), 1},
        {new VUVCompteAutomatiqueDetailFilter(*euros, 1), 1},
        {new VUVCompteDestinationDetailFilter(*euros, 1), 1},
        {new VUVCompteChequierDetailFilter(*euros, 1), 1},
        {new VUVCompteReleveDetailFilter(*euros, 2, Pascal("R").b), 1},
        {new VUVUserSumDetailFilter(*group, false, 7, 2), 18},
        {new VUVUserTotalDetailFilter(*group, false, 7, 2), 19},
        {new VUVUserSoldeDetailFilter(*group, false, 7, 2), 20},
        {new VUVUserTresorDetailFilter(*group, false, false, 7, 2, uint32_t(0), uint32_t(1)), 7},
        {new VUVUserMonthDetailFilter(*group, 10, false, false, 7, 2, 1, 2026, 2), 26},
        {new VUVUserMonthsDetailFilter(*group, 10, false, false, 7, 2, 1, 2026, 2, 2026, 2), 22},
        {new VUVUserBilanMonthsDetailFilter(*group, false, 7, 2, 1, 2026, 2, 2026, 2), 26},
        {new VUVUserBilanCatsMonthDetailFilter(*group, false, 7, 2, 1, 1, 2026, 2), 26},
        {new VUVUserBudgetPostesMonthDetailFilter(*group, false, 7, 2, 1, 2026, 2), 28},
        {new VUVUserFiltresMonthDetailFilter(*group, false, false, 7, 2, 1, 2026, 2), 27},
        {new VUVUserPosteDetailFilter(*group, false, 7, 2, 2, 0), 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.filter->GetKind(), c.kind);
        Str255 sub;
        c.filter->GetSubName(sub);
        EXPECT_GT(sub[0], 0);
        delete c.filter;
    }
}

TEST_F(DetailFilters, AGroupMonthWindowPlacesMonthsAsTheAccountWindowsDo) {
    Tick(*euros, kModuleBilan, true);
    Tick(*dollars, kModuleBilan, false);
    const int32_t december = Add(*euros, Op(-10, kOpEngage, Day(15, 12, 2008), 3));
    Add(*euros, Op(-10, kOpEngage, Day(15, 3, 2008), 3));
    Add(*dollars, Op(-10, kOpEngage, Day(15, 3, 2009), 3));
    VUVDetail* detail = OpenGroup(new VUVUserBilanMonthDetailFilter(*group, false, 7, 2, 3, 2009, 2));
    EXPECT_EQ(Lines(*detail), (std::vector<Line>{{kDetailOperation, euros.get(), december, 0, -10}}));
    EXPECT_NE(Title(*detail).find("Mars 09"), std::string::npos) << Title(*detail);

    // The dollars account joins when it is ticked and opened again, in the group's currency.
    Tick(*dollars, kModuleBilan, true);
    dollars->BroadcastIsBeingClosed();
    group->BroadcastMessage(kVUVUserMessage, kVUVUserCompteOpened, static_cast<VUVUserCompteServices*>(dollars.get()));
    ASSERT_EQ(Lines(*detail).size(), 2u);
    EXPECT_NEAR(Lines(*detail).front().amount + Lines(*detail).back().amount, -18, 1e-9);
    delete detail;
}

TEST_F(DetailFilters, AGroupTotalConvertsEachAccountsCarriedForwardAmounts) {
    Tick(*euros, kModuleSoldes, true);
    Tick(*dollars, kModuleSoldes, true);
    euros->SetReportValues(MontantSet(0, 10, 0));
    dollars->SetReportValues(MontantSet(0, 100, 0));
    VUVDetail* detail = OpenGroup(new VUVUserTotalDetailFilter(*group, false, 2, 2));
    ExtMontantSet totals;
    detail->GetTotaux(&totals);
    EXPECT_NEAR(totals.Engage(), 10 + 80, 1e-9);
    dollars->SetReportValues(MontantSet(0, 200, 0));
    detail->GetTotaux(&totals);
    EXPECT_NEAR(totals.Engage(), 10 + 160, 1e-9);
    // A bounded cash-flow range has no carried-forward lines, and gains none.
    VUVDetail* bounded = OpenGroup(new VUVUserTresorDetailFilter(*group, false, false, 7, 2, Day(1, 1), Day(2, 1)));
    dollars->SetReportValues(MontantSet(0, 300, 0));
    EXPECT_EQ(bounded->GetNbOfItems(), 0);
    delete bounded;
    delete detail;
}

// The carried-forward and capital-gains lines are written once for both sides: after a
// change of either account's amounts each window lists what a fresh one does, the
// account's windows their account's lines only, the group's each ticked account's in
// the group's currency; a bounded cash-flow range has none.
TEST_F(DetailFilters, CarriedForwardLinesFollowOnBothSidesAsAFreshWindowListsThem) {
    Tick(*euros, kModuleSoldes, true);
    Tick(*dollars, kModuleSoldes, true);
    Add(*euros, Op(-10, kOpEngage, Day(2, 1, 2026), 1));
    Add(*dollars, Op(-20, kOpPointe, Day(3, 1, 2026), 1));
    const uint32_t from = Day(1, 1, 2026), to = Day(31, 12, 2030);
    struct Case {
        const char* name;
        std::function<VUVDetailFilter*()> make;
        bool group;
        bool reports, gains;
    };
    const std::vector<Case> cases = {
        {"account total", [&] { return new VUVCompteTotalDetailFilter(*euros, false, false, 7, 2); }, false, true, true},
        {"account balance", [&] { return new VUVCompteSoldeDetailFilter(*euros, false, false, 6, 2); }, false, true,
         true},
        {"account cash flow from the start",
         [&] { return new VUVCompteTresorDetailFilter(*euros, false, false, 7, 2, uint32_t(0), to); }, false, true,
         false},
        {"account cash flow bounded",
         [&] { return new VUVCompteTresorDetailFilter(*euros, false, false, 7, 2, from, to); }, false, false, false},
        {"group total", [&] { return new VUVUserTotalDetailFilter(*group, false, 7, 2); }, true, true, true},
        {"group balance", [&] { return new VUVUserSoldeDetailFilter(*group, false, 6, 2); }, true, true, true},
        {"group cash flow from the start",
         [&] { return new VUVUserTresorDetailFilter(*group, false, false, 7, 2, uint32_t(0), to); }, true, true,
         false},
        {"group cash flow bounded",
         [&] { return new VUVUserTresorDetailFilter(*group, false, false, 7, 2, from, to); }, true, false, false},
    };
    const std::vector<std::function<void()>> changes = {
        [&] { euros->SetReportValues(MontantSet(1, 2, 3)); },
        [&] { euros->SetPlusValues(MontantSet(4, 5, 6)); },
        [&] { dollars->SetReportValues(MontantSet(0, 100, 0)); },
        [&] { dollars->SetPlusValues(MontantSet(0, 0, 50)); },
        [&] { euros->SetReportValues(MontantSet(0, 7, 0)); },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        euros->SetReportValues(MontantSet(0, 0, 0));
        euros->SetPlusValues(MontantSet(0, 0, 0));
        dollars->SetReportValues(MontantSet(0, 0, 0));
        dollars->SetPlusValues(MontantSet(0, 0, 0));
        auto open = [&] { return c.group ? OpenGroup(c.make()) : OpenCompte(c.make()); };
        VUVDetail* window = open();
        for (size_t step = 0; step < changes.size(); ++step) {
            SCOPED_TRACE(step);
            changes[step]();
            VUVDetail* fresh = open();
            EXPECT_EQ(Lines(*window), Lines(*fresh));
            // A line's amount is read again from the records; the totals hold what the
            // lines brought, so they show a line fed another account's amounts.
            ExtMontantSet followed, again;
            window->GetTotaux(&followed);
            fresh->GetTotaux(&again);
            for (auto part : {&MontantSet::prevu, &MontantSet::engage, &MontantSet::pointe}) {
                EXPECT_NEAR(followed.depense.*part, again.depense.*part, 1e-6);
                EXPECT_NEAR(followed.recette.*part, again.recette.*part, 1e-6);
            }
            delete fresh;
        }
        std::set<const VUVCompte*> reports, gains;
        for (const Line& line : Lines(*window)) {
            if (line.type <= kDetailReportPrevu) reports.insert(line.compte);
            if (line.type >= kDetailPlusValuesPointe) gains.insert(line.compte);
        }
        const size_t accounts = c.group ? 2 : 1;
        EXPECT_EQ(reports.size(), c.reports ? accounts : 0);
        EXPECT_EQ(gains.size(), c.gains ? accounts : 0);
        delete window;
    }
}

} // namespace
