// The lines of a detail window and what its filter base lists: sorted by each key with
// every line in one place, found again by identity among more than 32,767 lines, totals
// that are the sums of the lines, the base rules of admission, a window that after any
// change of the account lists what a fresh one does, sub-windows and module windows.
#include "account/VUVCompteDetailFilters.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "group/VUVUserDetailFilters.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVSubDetailFilter.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/SortComparators.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteModuleDetailFilter.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace totals_test;
using namespace user_totals_test;

struct Line {
    DetailItemType type;
    int32_t operation;
    int32_t sousOperation;
    double amount;
    bool operator==(const Line& o) const {
        return type == o.type && operation == o.operation && sousOperation == o.sousOperation &&
               std::fabs(amount - o.amount) < 1e-9;
    }
    bool operator<(const Line& o) const {
        return std::tie(operation, sousOperation, type) < std::tie(o.operation, o.sousOperation, o.type);
    }
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "{" << int(l.type) << "," << l.operation << "," << l.sousOperation << "," << l.amount << "}";
}

// 'DETL' messages a window sends.
struct DetailMessages : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVDetailMessage) codes.push_back(code);
    }
};

struct Filter {
    bool tvaSplit, sousOps;
    short mask;
    MontantType type;
    TvaFilter tva;
};

struct DetailLines : GroupFixture {
    std::unique_ptr<PlatformHeadlessBackend> backend;
    PlatformScriptedInteraction ui;

    DetailLines() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        PlatformSetUI(&ui);
    }
    ~DetailLines() override {
        PlatformSetUI(nullptr);
        backend.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
    }

    VUVDetail* Open(MemoryCompte& compte, VUVDetailFilter* filter) {
        return VUVDetail::sCreateDetail(compte, filter, 0, compte.GetWindowPos(), compte.GetPageSetup(), true);
    }
    VUVDetail* Open(MemoryCompte& compte, const Filter& f) {
        return Open(compte, new VUVCompteDetailFilter(compte, f.tvaSplit, f.sousOps, f.mask, f.type, f.tva));
    }
    static size_t Windows() { return PlatformWindowServer::Shared().Windows().size(); }

    // The lines in order, with the amounts they brought to the totals.
    static std::vector<Line> Lines(VUVDetail& detail) {
        std::vector<Line> out;
        for (int32_t i = 1; i <= detail.GetNbOfItems(); ++i) {
            DetailItem item;
            double amount = 0;
            EXPECT_TRUE(detail.GetDetailItem(i, &item));
            EXPECT_TRUE(detail.GetDetailItemMontant(i, &amount, nullptr));
            out.push_back({item.type, item.operation, item.sousOperation, amount});
        }
        return out;
    }
    static std::vector<Line> Sorted(std::vector<Line> lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    static void ExpectSameTotals(VUVDetail& a, VUVDetail& b) {
        ExtMontantSet ta, tb;
        TvaMontant va, vb;
        a.GetTotaux(&ta);
        b.GetTotaux(&tb);
        a.GetTvaTotaux(&va);
        b.GetTvaTotaux(&vb);
        const double x[] = {ta.depense.prevu, ta.depense.engage, ta.depense.pointe, ta.recette.prevu,
                            ta.recette.engage, ta.recette.pointe, va.ht, va.tva};
        const double y[] = {tb.depense.prevu, tb.depense.engage, tb.depense.pointe, tb.recette.prevu,
                            tb.recette.engage, tb.recette.pointe, vb.ht, vb.tva};
        for (size_t i = 0; i < std::size(x); ++i) EXPECT_NEAR(x[i], y[i], 1e-9) << "total " << i;
    }
    static std::string Text(const unsigned char* s) {
        return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(s + 1), s[0]));
    }
    static std::string Title(VUVDetail& detail) {
        Str255 title;
        return Text(detail.GetName(title));
    }
    static Operation WithTva(Operation op, double tva) {
        op.montantTva = tva;
        return op;
    }
    Operation Get(MemoryCompte& compte, int32_t id) {
        Operation op;
        compte.GetOperation(id, &op);
        return op;
    }
};

// ---------------------------------------------------------------- admission

TEST_F(DetailLines, StatusSignVatAndSplitModesChooseTheLinesAndTheirAmounts) {
    const int32_t a = Add(*euros, WithTva(MakeOp(-100, kOpPointe, Day(1, 3)), -20));
    const int32_t b = Add(*euros, MakeOp(50, kOpEngage, Day(2, 3)));
    const int32_t c = Add(*euros, MakeOp(-30, kOpPrevu, Day(3, 3)));
    const int32_t c1 = AddLine(*euros, c, MakeLine(-10, -2, 1, 3));
    const int32_t c2 = AddLine(*euros, c, MakeLine(-20, 0, 1, 3));
    {
        Operation op = Get(*euros, c);
        op.montantTva = -2;
        euros->ModifyOperation(c, op);
    }
    Add(*euros, MakeOp(0.00005, kOpEngage, Day(4, 3))); // below the zero test: never an operation line
    const int32_t s = Add(*euros, MakeOp(-5, kOpEngage, Day(5, 3)));
    const int32_t s1 = AddLine(*euros, s, MakeLine(0.00005, 0, 1, 3)); // split lines: exactly 0 only
    constexpr DetailItemType O = kDetailOperation, OT = kDetailOperationTva, S = kDetailSousOperation,
                             ST = kDetailSousOperationTva;
    struct Case {
        const char* name;
        Filter filter;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases = {
        {"whole operations", {false, false, 7, 2, 2}, {{O, a, 0, -100}, {O, b, 0, 50}, {O, c, 0, -30}, {O, s, 0, -5}}},
        {"split lines, a covered operation has no line",
         {false, true, 7, 2, 2},
         {{O, a, 0, -100}, {O, b, 0, 50}, {S, c, c1, -10}, {S, c, c2, -20}, {O, s, 0, -5.00005}, {S, s, s1, 0.00005}}},
        {"net and VAT lines with split lines",
         {true, true, 7, 2, 2},
         {{O, a, 0, -80},
          {OT, a, 0, -20},
          {O, b, 0, 50},
          {S, c, c1, -8},
          {ST, c, c1, -2},
          {S, c, c2, -20},
          {O, s, 0, -5.00005},
          {S, s, s1, 0.00005}}},
        {"VAT lines only", {true, false, 7, 2, 1}, {{OT, a, 0, -20}, {OT, c, 0, -2}}},
        {"VAT lines without the VAT split", {false, false, 7, 2, 1}, {}},
        {"net lines only", {true, false, 7, 2, 0}, {{O, a, 0, -80}, {O, b, 0, 50}, {O, c, 0, -28}, {O, s, 0, -5}}},
        {"income", {false, false, 7, 1, 2}, {{O, b, 0, 50}}},
        {"reconciled expenses", {false, false, 4, 0, 2}, {{O, a, 0, -100}}},
        {"planned split lines", {false, true, 1, 2, 2}, {{S, c, c1, -10}, {S, c, c2, -20}}},
        {"no status", {false, true, 0, 2, 2}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        VUVDetail* detail = Open(*euros, k.filter);
        EXPECT_EQ(Sorted(Lines(*detail)), Sorted(k.lines));
        EXPECT_TRUE(detail->Valid());
        // The totals are the lines' sums: income above 0, net and VAT by kind.
        ExtMontantSet totals;
        TvaMontant tva;
        detail->GetTotaux(&totals);
        detail->GetTvaTotaux(&tva);
        double sum = 0, vat = 0;
        for (const Line& l : k.lines) {
            sum += l.amount;
            if (l.type == OT || l.type == ST) vat += l.amount;
        }
        EXPECT_NEAR(double(totals), sum, 1e-9);
        EXPECT_NEAR(tva.tva, vat, 1e-9);
        EXPECT_NEAR(tva.TTC(), sum, 1e-9);
        delete detail;
    }
}

// ---------------------------------------------------------------- following

TEST_F(DetailLines, AfterEveryChangeAWindowListsWhatAFreshOneDoes) {
    const std::vector<std::pair<const char*, Filter>> filters = {
        {"whole operations", {false, false, 7, 2, 2}},
        {"split lines", {false, true, 7, 2, 2}},
        {"net and VAT with split lines", {true, true, 7, 2, 2}},
        {"reconciled expenses with split lines", {false, true, 4, 0, 2}},
        {"VAT lines", {true, true, 7, 2, 1}},
    };
    std::vector<VUVDetail*> live;
    for (const auto& f : filters) live.push_back(Open(*euros, f.second));
    int32_t op = 0, line1 = 0, line2 = 0, tiny = 0, other = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"an operation added", [&] { op = Add(*euros, WithTva(MakeOp(-100, kOpPrevu, Day(8, 3)), -10)); }},
        {"a split line added", [&] { line1 = AddLine(*euros, op, MakeLine(-60, -6, 1, 3)); }},
        {"a split line that covers the rest", [&] { line2 = AddLine(*euros, op, MakeLine(-40, -4, 1, 3)); }},
        {"a split line changed",
         [&] {
             SousOperation s;
             euros->GetSousOperation(line2, &s);
             s.montant = -30;
             euros->ModifySousOperation(op, s, line2);
         }},
        {"the operation reconciled and moved",
         [&] {
             Operation o = Get(*euros, op);
             o.status = kOpPointe;
             o.date = Day(1, 1);
             euros->ModifyOperation(op, o);
         }},
        {"a split line deleted", [&] { euros->DeleteSousOperation(op, line1); }},
        {"an amount below the zero test added", [&] { tiny = Add(*euros, MakeOp(0.00005, kOpEngage, Day(9, 3))); }},
        {"that amount changed in nothing else",
         [&] {
             Operation o = Get(*euros, tiny);
             o.date = Day(10, 3);
             euros->ModifyOperation(tiny, o);
         }},
        {"a split line of 0.00005", [&] { AddLine(*euros, tiny, MakeLine(0.00005, 0, 1, 3)); }},
        {"an income", [&] { other = Add(*euros, MakeOp(70, kOpPointe, Day(8, 3))); }},
        {"the income turned into an expense",
         [&] {
             Operation o = Get(*euros, other);
             o.montant = -70;
             euros->ModifyOperation(other, o);
         }},
        {"the split operation deleted", [&] { euros->DeleteOperation(op); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        for (size_t i = 0; i < filters.size(); ++i) {
            SCOPED_TRACE(filters[i].first);
            VUVDetail* fresh = Open(*euros, filters[i].second);
            EXPECT_EQ(Lines(*live[i]), Lines(*fresh));
            ExpectSameTotals(*live[i], *fresh);
            EXPECT_TRUE(live[i]->Valid());
            delete fresh;
        }
    }
    for (VUVDetail* detail : live) delete detail;
}

TEST_F(DetailLines, AGroupWindowFollowsSplitLinesInTheGroupCurrency) {
    for (MemoryCompte* compte : {euros.get(), dollars.get()}) group->CheckModule(Position(*compte), kModulePro, true);
    auto open = [&] {
        return VUVDetail::sCreateDetail(*group, new VUVUserModuleDetailFilter(*group, kModulePro, true, true, 7, 2, 2),
                                        1, nullptr, nullptr, true);
    };
    VUVDetail* live = open();
    int32_t op = 0, line = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"an operation in dollars", [&] { op = Add(*dollars, WithTva(MakeOp(-100, kOpEngage, Day(8, 3)), -10)); }},
        {"a split line", [&] { line = AddLine(*dollars, op, MakeLine(-60, -6, 1, 3)); }},
        {"another covering the rest", [&] { AddLine(*dollars, op, MakeLine(-40, -4, 1, 3)); }},
        {"a split line changed",
         [&] {
             SousOperation s;
             dollars->GetSousOperation(line, &s);
             s.montant = -50;
             dollars->ModifySousOperation(op, s, line);
         }},
        {"the operation planned",
         [&] {
             Operation o = Get(*dollars, op);
             o.status = kOpPrevu;
             dollars->ModifyOperation(op, o);
         }},
        {"a split line deleted", [&] { dollars->DeleteSousOperation(op, line); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        VUVDetail* fresh = open();
        EXPECT_EQ(Lines(*live), Lines(*fresh));
        ExpectSameTotals(*live, *fresh);
        EXPECT_TRUE(live->Valid());
        delete fresh;
    }
    // 0.8 to the dollar: the operation's own VAT line, -10 less the -4 of the split line left.
    uint32_t index = 0;
    ASSERT_TRUE(live->FindItemInDetail(kDetailOperationTva, *dollars, op, 0, &index));
    double amount = 0;
    live->GetDetailItemMontant(int32_t(index), &amount, nullptr);
    EXPECT_NEAR(amount, -4.8, 1e-9);
    delete live;
}

TEST_F(DetailLines, AWindowFollowsItsAccountOnlyAndClosesWithIt) {
    VUVDetail* detail = Open(*euros, Filter{false, true, 7, 2, 2});
    DetailMessages messages;
    detail->AddListener(&messages, true);
    Add(*dollars, MakeOp(-10, kOpEngage, Day(1, 3)));
    EXPECT_EQ(detail->GetNbOfItems(), 0);
    EXPECT_TRUE(messages.codes.empty());
    const int32_t id = Add(*euros, MakeOp(-10, kOpEngage, Day(1, 3)));
    euros->DeleteOperation(id);
    EXPECT_EQ(messages.codes, (std::vector<uint32_t>{kVUVDetailItemAdded, kVUVDetailItemRemoved}));
    EXPECT_EQ(Windows(), 1u);
    euros->BroadcastIsBeingClosed();
    EXPECT_EQ(Windows(), 0u);
}

// ---------------------------------------------------------------- lines and totals

TEST_F(DetailLines, MoreThan32767LinesAreReadAddedAndRemovedByTheirPosition) {
    // A plain filter lists nothing: the lines are handed in as a filter would.
    VUVDetail* detail = Open(*euros, new VUVDetailFilter(false, true, 7, 2, 2));
    constexpr int32_t kLines = 40000;
    {
        VUVDetail::LoadBracket load(*detail);
        // Handed in backwards: the load sorts them by date once.
        for (int32_t i = kLines; i >= 1; --i)
            detail->AddItemToDetail(kDetailOperation, *euros, i, 0, uint32_t(1000 + i), -1, kOpEngage, false, true);
    }
    ASSERT_EQ(detail->GetNbOfItems(), kLines);
    for (int32_t i : {1, 32767, 32768, 32769, 39999, kLines}) {
        DetailItem item;
        ASSERT_TRUE(detail->GetDetailItem(i, &item));
        EXPECT_EQ(item.operation, i);
    }
    EXPECT_FALSE(detail->GetDetailItem(kLines + 1, nullptr));
    EXPECT_FALSE(detail->GetDetailItem(0, nullptr));
    uint32_t index = 0;
    ASSERT_TRUE(detail->FindItemInDetail(kDetailOperation, *euros, 35000, 0, &index));
    EXPECT_EQ(index, 35000u);
    // One line out and one in past 32,767: the lines between move by one; the new
    // line's date is that of operation 34000, which it follows.
    detail->RemoveItemFromDetail(kDetailOperation, *euros, 33000, 0, 0, -1, kOpEngage, false);
    detail->AddItemToDetail(kDetailOperation, *euros, kLines + 1, 0, 1000 + 34000, -1, kOpEngage, false, false);
    const std::vector<std::pair<int32_t, int32_t>> at = {
        {32999, 32999}, {33000, 33001}, {33999, 34000}, {34000, kLines + 1}, {34001, 34001}, {kLines, kLines}};
    for (const auto& [position, operation] : at) {
        DetailItem item;
        detail->GetDetailItem(position, &item);
        EXPECT_EQ(item.operation, operation) << "at " << position;
    }
    EXPECT_EQ(detail->GetNbOfItems(), kLines);
    EXPECT_TRUE(detail->Valid());
    ExtMontantSet totals;
    detail->GetTotaux(&totals);
    EXPECT_DOUBLE_EQ(totals.Engage(), -kLines);
    delete detail;
}

TEST_F(DetailLines, AddingAndRemovingLinesMovesTheTotalsAndTellsTheViews) {
    VUVDetail* detail = Open(*euros, new VUVDetailFilter(false, true, 7, 2, 2));
    DetailMessages messages;
    detail->AddListener(&messages, true);
    ExtMontantSet totals;
    TvaMontant tva;
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<uint32_t> codes;
        double expenses, income, vat;
        int32_t lines;
    };
    const std::vector<Step> steps = {
        {"a quiet line tells nobody",
         [&] { detail->AddItemToDetail(kDetailOperation, *euros, 1, 0, 10, -5, kOpPrevu, false, true); },
         {}, -5, 0, 0, 1},
        {"a line of 0 counts with the expenses",
         [&] { detail->AddItemToDetail(kDetailOperation, *euros, 2, 0, 20, 0, kOpEngage, false, false); },
         {kVUVDetailItemAdded}, -5, 0, 0, 2},
        {"a VAT line",
         [&] { detail->AddItemToDetail(kDetailOperationTva, *euros, 1, 0, 10, 8, kOpPrevu, true, false); },
         {kVUVDetailItemAdded}, -5, 8, 8, 3},
        {"the same line again takes the place of the first",
         [&] { detail->AddItemToDetail(kDetailOperationTva, *euros, 1, 0, 10, 6, kOpPrevu, true, false); },
         {kVUVDetailItemRemoved, kVUVDetailItemAdded}, -5, 6, 6, 3},
        {"a removal takes back what the line brought, whatever amount it is given",
         [&] { detail->RemoveItemFromDetail(kDetailOperationTva, *euros, 1, 0, 10, 99, kOpPointe, false); },
         {kVUVDetailItemRemoved}, -5, 0, 0, 2},
        {"a line that is not listed changes nothing",
         [&] { detail->RemoveItemFromDetail(kDetailOperation, *euros, 7, 0, 10, -5, kOpPrevu, false); },
         {}, -5, 0, 0, 2},
        {"the line of 0 goes from the expenses",
         [&] { detail->RemoveItemFromDetail(kDetailOperation, *euros, 2, 0, 20, 0, kOpEngage, false); },
         {kVUVDetailItemRemoved}, -5, 0, 0, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        messages.codes.clear();
        s.run();
        EXPECT_EQ(messages.codes, s.codes);
        detail->GetTotaux(&totals);
        detail->GetTvaTotaux(&tva);
        EXPECT_DOUBLE_EQ(totals.depense.Total(), s.expenses);
        EXPECT_DOUBLE_EQ(totals.recette.Total(), s.income);
        EXPECT_DOUBLE_EQ(tva.tva, s.vat);
        EXPECT_EQ(detail->GetNbOfItems(), s.lines);
        EXPECT_TRUE(detail->Valid());
    }
    // Summed again from the lines, the totals stay.
    detail->UpdateTotaux();
    detail->GetTotaux(&totals);
    EXPECT_DOUBLE_EQ(totals.depense.prevu, -5);
    delete detail;
}

// ---------------------------------------------------------------- order

TEST_F(DetailLines, EachSortKeyGivesEveryLineOnePlaceAndDescendingIsItsReverse) {
    // Equal dates, statuses and amounts, split and VAT lines among them.
    const auto label = [](Operation op, const char* text) {
        op.libelle[0] = uint8_t(std::strlen(text));
        std::memcpy(op.libelle + 1, text, op.libelle[0]);
        return op;
    };
    Add(*euros, label(MakeOp(-10, kOpEngage, Day(2, 3)), "b"));
    Add(*euros, label(MakeOp(-10, kOpEngage, Day(2, 3)), "a"));
    Add(*euros, label(WithTva(MakeOp(25, kOpPointe, Day(1, 3)), 5), "a"));
    const int32_t split = Add(*euros, label(MakeOp(-30, kOpPrevu, Day(2, 3)), "c"));
    AddLine(*euros, split, MakeLine(-10, 0, 1, 3));
    AddLine(*euros, split, MakeLine(-10, 0, 1, 3));
    Add(*euros, label(MakeOp(-10, kOpPrevu, Day(3, 3)), "b"));
    VUVDetail* detail = Open(*euros, Filter{true, true, 7, 2, 2});
    ASSERT_EQ(detail->GetNbOfItems(), 8);
    DetailMessages messages;
    detail->AddListener(&messages, true);

    auto items = [&] {
        std::vector<DetailItem> out;
        for (int32_t i = 1; i <= detail->GetNbOfItems(); ++i) {
            DetailItem item;
            detail->GetDetailItem(i, &item);
            out.push_back(item);
        }
        return out;
    };
    // A split line sorts by its own label (empty here), an operation line by its operation's.
    auto first = [&](const DetailItem& item) {
        if (item.type == kDetailSousOperation || item.type == kDetailSousOperationTva) {
            SousOperation line;
            euros->GetSousOperation(item.sousOperation, &line);
            return line.libelle[0] ? double(line.libelle[1]) : -1.0;
        }
        Operation op;
        euros->GetOperation(item.operation, &op);
        return op.libelle[0] ? double(op.libelle[1]) : -1.0;
    };
    // The expected order, written apart from the window's: the key, then the kind,
    // the operation and the split line.
    struct Case {
        const char* name;
        Classement key;
        std::function<double(const DetailItem&)> value;
    };
    const std::vector<Case> cases = {
        {"date", kClassementDate, [](const DetailItem& i) { return double(i.date); }},
        {"status", kClassementStatus, [](const DetailItem& i) { return double(i.status); }},
        {"amount", kClassementMontant, [&](const DetailItem& i) { return detail->GetDisplayMontant(i); }},
        {"label", kClassementLibelle, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.codes.clear();
        detail->SetClassement(c.key, true);
        EXPECT_EQ(messages.codes, std::vector<uint32_t>{kVUVDetailSorted});
        const std::vector<DetailItem> up = items();
        for (size_t i = 1; i < up.size(); ++i) {
            const DetailItem &a = up[i - 1], &b = up[i];
            EXPECT_LT(std::make_tuple(c.value(a), a.type, a.operation, a.sousOperation),
                      std::make_tuple(c.value(b), b.type, b.operation, b.sousOperation))
                << "at line " << i;
        }
        EXPECT_TRUE(detail->Valid());
        detail->SetClassement(c.key, false);
        std::vector<DetailItem> down = items();
        std::reverse(down.begin(), down.end());
        EXPECT_EQ(down, up);
        // A line added later goes where a new sort puts it.
        const int32_t added = Add(*euros, label(MakeOp(-10, kOpEngage, Day(2, 3)), "b"));
        const std::vector<DetailItem> live = items();
        detail->SetClassement(c.key, false);
        EXPECT_EQ(items(), live);
        euros->DeleteOperation(added);
    }
    delete detail;
}

TEST_F(DetailLines, LoadingFromARegisterListsTheOperationsItShows) {
    struct Register : VUVCompteList {
        using VUVCompteList::VUVCompteList;
        uint32_t GetModuleType() override { return CPFourCC("test"); }
        bool DoUserImport(const FSSpec&, bool) override { return false; }
    };
    const int32_t a = Add(*euros, MakeOp(-100, kOpPointe, Day(1, 3)));
    const int32_t b = Add(*euros, MakeOp(50, kOpEngage, Day(2, 3)));
    const int32_t c = Add(*euros, MakeOp(-30, kOpPrevu, Day(3, 3)));
    const int32_t c1 = AddLine(*euros, c, MakeLine(-10, 0, 1, 3));
    const int32_t c2 = AddLine(*euros, c, MakeLine(-20, 0, 1, 3));
    auto* list = new Register(*euros);
    list->ICompteModule();
    list->GetPrefs()->displayGroups = 0;
    list->Preload();
    list->ExtendOperations(true); // split lines of the register are not operations of its walk
    list->Hide(Get(*euros, b).header.dataID); // lines hold operation numbers, not record numbers
    VUVDetail* detail = Open(*euros, new VUVDetailFilter(false, true, 7, 2, 2));
    VUVPreloadCompteList(*detail->GetFilter(), *list);
    EXPECT_FALSE(detail->GetDetailArray().IsLoading());
    constexpr DetailItemType O = kDetailOperation, S = kDetailSousOperation;
    EXPECT_EQ(Sorted(Lines(*detail)), Sorted({{O, a, 0, -100}, {S, c, c1, -10}, {S, c, c2, -20}}));
    EXPECT_TRUE(detail->Valid());
    delete detail;
    delete list;
}

// ---------------------------------------------------------------- names

TEST_F(DetailLines, MonthTextsFollowTheTitle) {
    struct Case {
        const char* name;
        std::string before;
        std::function<void(unsigned char*)> add;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"one month", "", [](unsigned char* t) { VUVDetailFilter::AddMonthToFilterName(t, 3, 2008); }, "Mars 08"},
        {"after criteria", "Net",
         [](unsigned char* t) { VUVDetailFilter::AddMonthToFilterName(t, 3, 2008); }, "Net, Mars 08"},
        {"across a year end", "",
         [](unsigned char* t) { VUVDetailFilter::AddMonthsToFilterName(t, 11, 2008, 2, 2009); }, "Novembre 08..Février 09"},
        {"a range of one month", "",
         [](unsigned char* t) { VUVDetailFilter::AddMonthsToFilterName(t, 3, 2009, 3, 2009); }, "Mars 09"},
        {"a month alone", "x", [](unsigned char* t) { VUVDetailFilter::AddMonthToFilterName(t, 12); }, "x, Décembre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Str255 title;
        CPString(c.before.c_str()).GetString(title);
        c.add(title);
        EXPECT_EQ(DetailLines::Text(title), c.after);
    }
}

// ---------------------------------------------------------------- sub-windows

TEST_F(DetailLines, ASubWindowListsTheParentLinesThatPassAsTheyChangeAndClosesWithTheirAccount) {
    Add(*euros, MakeOp(-100, kOpPointe, Day(1, 3)));
    const int32_t income = Add(*euros, MakeOp(40, kOpPointe, Day(2, 3)));
    Add(*euros, MakeOp(-7, kOpEngage, Day(3, 3)));
    Add(*euros, MakeOp(-9, kOpPrevu, Day(4, 3)));
    VUVDetail* parent = Open(*euros, Filter{false, false, 3, 2, 2});
    ASSERT_EQ(parent->GetNbOfItems(), 2);
    // Reconciled lines from a window of planned and committed ones: none.
    auto* none = new VUVSubDetailFilter(*parent, 4, 2, 2);
    EXPECT_EQ(none->GetStatusMask(), 0);
    VUVDetail* empty = VUVDetail::sCreateDetail(*euros, none, 0, nullptr, nullptr, true);
    EXPECT_EQ(empty->GetNbOfItems(), 0);
    delete empty;

    VUVDetail* all = Open(*euros, Filter{false, false, 7, 2, 2});
    VUVDetail* sub = VUVDetail::sCreateDetail(*euros, new VUVSubDetailFilter(*all, 7, 1, 2), 0,
                                              euros->GetWindowPos(), euros->GetPageSetup(), true);
    EXPECT_EQ(Lines(*sub), (std::vector<Line>{{kDetailOperation, income, 0, 40}}));
    // Only the criteria that differ from the parent's are named.
    Str255 name;
    EXPECT_EQ(Text(sub->GetFilterName(name)), Text(CPString(375, 9)));
    EXPECT_EQ(Title(*sub).rfind(Title(*all), 0), 0u);
    EXPECT_GT(Title(*sub).size(), Title(*all).size());
    // It follows its parent: a line that passes comes, one that goes goes; its title
    // outlives the parent.
    const int32_t more = Add(*euros, MakeOp(60, kOpPointe, Day(5, 3)));
    Add(*euros, MakeOp(-60, kOpPointe, Day(5, 3)));
    EXPECT_EQ(Lines(*sub), (std::vector<Line>{{kDetailOperation, income, 0, 40}, {kDetailOperation, more, 0, 60}}));
    euros->DeleteOperation(income);
    EXPECT_EQ(Lines(*sub), (std::vector<Line>{{kDetailOperation, more, 0, 60}}));
    const std::string title = Title(*sub);
    delete all;
    EXPECT_EQ(Title(*sub), title);
    // Its lines go with their account, and the window with them.
    EXPECT_EQ(Windows(), 2u);
    euros->BroadcastIsBeingClosed();
    EXPECT_EQ(Windows(), 0u);
}

TEST_F(DetailLines, AModuleWindowListsWhatTheModuleWasShown) {
    // A module that is not shown large incomes.
    struct Module : VUVCompteModule {
        using VUVCompteModule::VUVCompteModule;
        uint32_t GetModuleType() override { return CPFourCC("test"); }
        void AddOperation(int32_t id, Operation& op) override {
            if (op.montant < 1000) VUVCompteModule::AddOperation(id, op);
        }
    };
    auto* module = new Module(*euros, 3);
    module->ICompteModule();
    Add(*euros, MakeOp(-5, kOpEngage, Day(1, 3)));
    VUVDetail* detail = Open(*euros, new VUVCompteModuleDetailFilter(*module, false, false, 7, 2, 2));
    EXPECT_EQ(detail->GetNbOfItems(), 1);
    Add(*euros, MakeOp(5000, kOpEngage, Day(2, 3)));
    Add(*euros, MakeOp(-6, kOpEngage, Day(3, 3)));
    EXPECT_EQ(detail->GetNbOfItems(), 2);
    // The module emptied and loaded again: the window follows.
    module->Reset();
    EXPECT_EQ(detail->GetNbOfItems(), 0);
    // Loading again reads the account; what the module passed on meanwhile is not listed twice.
    DetailMessages messages;
    detail->AddListener(&messages, true);
    module->Preload();
    EXPECT_EQ(detail->GetNbOfItems(), 3);
    ASSERT_FALSE(messages.codes.empty());
    EXPECT_EQ(messages.codes.back(), kVUVDetailLoaded);
    EXPECT_TRUE(detail->Valid());
    euros->BroadcastIsBeingClosed();
    EXPECT_EQ(Windows(), 0u);
}

} // namespace
