// Detail windows over an account and over the group: the lines and totals a filter
// admits, kept up to date while the account changes, the window closing with its
// account, the commands of a search, and the group's category and outstanding windows.
#include "account/VUVDocumentHooks.h"
#include "mainwindow/VUVCompteDetail.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVDetailViews.h"
#include "mainwindow/VUVUserDetail.h"

#include "account/VUVDetailWindows.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformTableView.h"
#include "platform/testkit/PlatformDump.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace totals_test;
using namespace user_totals_test;

struct Line {
    int32_t operation;
    int32_t sousOperation;
    double amount;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "{" << l.operation << "," << l.sousOperation << "," << l.amount << "}";
}

struct Detail : GroupFixture {
    std::unique_ptr<PlatformHeadlessBackend> backend;
    PlatformScriptedInteraction ui;
    int32_t loyer = 0, ventes = 0, split = 0, line1 = 0, line2 = 0, dollarsLoyer = 0;

    Detail() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        PlatformSetUI(&ui);
        loyer = Add(*euros, MakeOp(-700, kOpPointe, Day(5, 3), 1));
        ventes = Add(*euros, MakeOp(1500, kOpEngage, Day(10, 4), 2));
        split = Add(*euros, MakeOp(-100, kOpPrevu, Day(2, 4), 0));
        line1 = AddLine(*euros, split, MakeLine(-60, 0, 1, 4));
        line2 = AddLine(*euros, split, MakeLine(-40, 0, 3, 4));
        dollarsLoyer = Add(*dollars, MakeOp(-100, kOpEngage, Day(1, 3), 1));
    }
    ~Detail() override {
        // The group's module windows go while the event pump still holds their timers.
        dollars.reset();
        euros.reset();
        group.reset();
        PlatformSetUI(nullptr);
        backend.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
    }

    static std::vector<Line> Lines(VUVDetail& detail) {
        std::vector<Line> out;
        for (int32_t i = 1; i <= detail.GetNbOfItems(); ++i) {
            DetailItem item;
            detail.GetDetailItem(i, &item);
            out.push_back({item.operation, item.sousOperation, detail.GetDisplayMontant(item)});
        }
        return out;
    }
    static std::string Title(VUVDetail& detail) {
        Str255 title;
        detail.GetName(title);
        return std::string(reinterpret_cast<char*>(title + 1), title[0]);
    }
    static size_t Windows() { return PlatformWindowServer::Shared().Windows().size(); }

    VUVDetail* OpenCompte(VUVCompteDetailFilter* filter) {
        return VUVDetail::sCreateDetail(*euros, filter, 0, euros->GetWindowPos(), euros->GetPageSetup(), true);
    }
    // Ticks or unticks an account for a kind of group module.
    void Tick(MemoryCompte& compte, ModuleGlobal module, bool on) {
        group->CheckModule(Position(compte), module, on);
        ASSERT_EQ(group->ModuleIsChecked(Position(compte), module), on);
    }
    bool ModuleOpen(VUVDetail* detail) {
        short index = 0;
        return euros->GetModuleIndex(detail, &index);
    }
};

TEST_F(Detail, AnAccountWindowListsItsLinesSortedAndFollowsTheAccount) {
    VUVDetail* detail = OpenCompte(new VUVCompteDetailFilter(*euros, false, true, 7, 2, 2));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Windows(), 1u);
    // By date; the split operation's own line is gone (its lines cover it).
    EXPECT_EQ(Lines(*detail), (std::vector<Line>{{loyer, 0, -700}, {split, line1, -60}, {split, line2, -40},
                                                 {ventes, 0, 1500}}));
    ExtMontantSet totals;
    detail->GetTotaux(&totals);
    EXPECT_DOUBLE_EQ(totals.Pointe(), -700);
    EXPECT_DOUBLE_EQ(totals.Prevu(), -100);
    EXPECT_DOUBLE_EQ(double(totals), 700);
    EXPECT_NE(Title(*detail).find("Euros"), std::string::npos);
    // A line asked past the end is none: it has no account and reads as no amount.
    DetailItem past;
    EXPECT_FALSE(detail->GetDetailItem(detail->GetNbOfItems() + 1, &past));
    double pastAmount = 1;
    bool income = false, pastTva = true;
    detail->GetDetailItemInfos(past, &pastAmount, &income, &pastTva);
    EXPECT_EQ(pastAmount, 0);
    EXPECT_FALSE(pastTva);
    EXPECT_EQ(detail->GetDisplayMontant(past), 0);
    // A screen reader reads each line's cells.
    auto* table = dynamic_cast<PlatformTableView*>(
        PlatformFindView(PlatformWindowServer::Shared().Windows().front()->ContentView(), "detail"));
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->AccessibleItem(0).name.find("-700,00"), std::string::npos) << table->AccessibleItem(0).name;

    // Added, changed and removed in the account: the window follows, sorted.
    const int32_t added = Add(*euros, MakeOp(-5, kOpEngage, Day(1, 1), 0));
    EXPECT_EQ(Lines(*detail).front(), (Line{added, 0, -5}));
    Operation op;
    euros->GetOperation(added, &op);
    op.montant = -8;
    op.date = Day(30, 12);
    euros->ModifyOperation(added, op);
    EXPECT_EQ(Lines(*detail).back(), (Line{added, 0, -8}));
    euros->DeleteOperation(added);
    EXPECT_EQ(Lines(*detail).size(), 4u);
    detail->GetTotaux(&totals);
    EXPECT_DOUBLE_EQ(double(totals), 700);

    // Sorted by amount, descending.
    detail->SetClassement(kClassementMontant, false);
    EXPECT_EQ(Lines(*detail).front(), (Line{ventes, 0, 1500}));

    // A window opened on a total has no search.
    bool enabled = true, checked = false;
    EXPECT_TRUE(detail->GetCommandState(kVUVNewDetailCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(detail->GetCommandState(kVUVNewDetailWindowCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);

    // The window goes with its account.
    EXPECT_TRUE(ModuleOpen(detail));
    euros->BroadcastIsBeingClosed();
    EXPECT_EQ(Windows(), 0u);
}

// Each column of the list reads what its line's operation, or split line, holds: the
// records by name from the line's account, the dates, the month, the security quantity
// and the VAT percentage; a split line leaves the operation's own columns empty.
TEST_F(Detail, EachColumnReadsItsLinesOperationOrSplitLine) {
    euros->GetAffectations()->AddResource(7, Pascal("Maison").b, Affectation{}, nullptr);
    euros->GetAffectations()->AddResource(8, Pascal("Travail").b, Affectation{}, nullptr);
    TauxTVA rate{};
    euros->GetTVAs()->AddResource(3, Pascal("Normal").b, &rate, sizeof rate, nullptr);
    Operation op;
    euros->GetOperation(loyer, &op);
    op.affectation = 7;
    op.affaire = 1;
    op.tiers = 2;
    op.tva = 3;
    op.montantTva = -100;
    op.datePointe = Day(8, 3);
    std::memcpy(op.noPiece, "\x04" "F-12", 5);
    euros->ModifyOperation(loyer, op);
    SousOperation line;
    euros->GetSousOperation(line2, &line);
    line.affectation = 8;
    line.affaire = 2;
    euros->ModifySousOperation(split, line, line2);

    VUVDetail* detail = OpenCompte(new VUVCompteDetailFilter(*euros, false, true, 7, 2, 2));
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(Lines(*detail), (std::vector<Line>{{loyer, 0, -700}, {split, line1, -60}, {split, line2, -40},
                                                 {ventes, 0, 1500}}));
    VUVDetailListView& list = *detail->GetListView();
    auto cell = [&](short row, short column) {
        Str255 text = {};
        list.GetLineString(row, column, text);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    };
    struct Case {
        short row, column;
        std::string text;
    } cases[] = {
        {1, kVUVDetColAffectation, "Maison"}, {1, kVUVDetColAffaire, "Chantier"},
        {1, kVUVDetColTiers, "Fournisseur B"}, {1, kVUVDetColTauxTva, "Normal"},
        {1, kVUVDetColPourcentageTva, "16,67"}, {1, kVUVDetColNoPiece, "F-12"},
        {1, kVUVDetColDatePointe, "08/03/26"}, {1, kVUVDetColMois, "Mars"},
        {1, kVUVDetColQuantite, "0"}, {1, kVUVDetColTitre, ""},
        {3, kVUVDetColAffectation, "Travail"}, {3, kVUVDetColAffaire, "Etude"},
        {3, kVUVDetColMois, "Avril"}, {3, kVUVDetColNoPiece, ""}, {3, kVUVDetColQuantite, ""},
        {2, kVUVDetColAffectation, ""}, {4, kVUVDetColAffaire, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cell(c.row, c.column), c.text) << "row " << c.row << " column " << c.column;
    euros->BroadcastIsBeingClosed();
}

TEST_F(Detail, StatusSignAndVatChooseTheLines) {
    struct Case {
        const char* name;
        short mask;
        MontantType type;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases = {
        {"reconciled only", 4, 2, {{loyer, 0, -700}}},
        {"income only", 7, 1, {{ventes, 0, 1500}}},
        {"planned expenses", 1, 0, {{split, 0, -100}}},
        {"no status", 0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUVDetail* detail = OpenCompte(new VUVCompteDetailFilter(*euros, false, false, c.mask, c.type, 2));
        EXPECT_EQ(Lines(*detail), c.lines);
        delete detail;
    }
    EXPECT_EQ(Windows(), 0u);
}

TEST_F(Detail, ClosingTheWindowLeavesAFilterItDoesNotOwn) {
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    VUVCompteDetailFilter filter(*euros, false, false, 7, 2, 2);
    VUVDetail* detail =
        VUVDetail::sCreateDetail(*euros, &filter, 0, euros->GetWindowPos(), euros->GetPageSetup(), false);
    EXPECT_EQ(detail->GetNbOfItems(), 3);
    // Narrowed by a search, the window owns the search's filter, not the first one.
    VUVSelectionMask mask;
    detail->DoNewDetail(mask);
    EXPECT_TRUE(detail->OwnsFilter());
    EXPECT_EQ(filter.GetDetail(), nullptr);
    detail->GetWindow()->GetWindowOwner()->CloseAsked();
    EXPECT_EQ(Windows(), 0u);
    EXPECT_FALSE(ModuleOpen(detail));
    // The filter is whole: its account's changes reach no window.
    Add(*euros, MakeOp(-1, kOpEngage, Day(1, 5), 0));
}

TEST_F(Detail, AGroupCategoryWindowReadsTheProAccountsInTheGroupCurrency) {
    Tick(*euros, kModulePro, true);
    Tick(*dollars, kModulePro, true);
    auto* filter = new VUVUserCategorieDetailFilter(*group, 11);
    filter->SetShowSolde(true);
    VUVDetail* detail = VUVDetail::sCreateDetail(*group, filter, 1, dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                                 dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), true);
    ASSERT_NE(detail, nullptr);
    // 100 dollars at 0.8 make 80 in the group's currency.
    EXPECT_EQ(Lines(*detail), (std::vector<Line>{{dollarsLoyer, 0, -80}, {loyer, 0, -700}, {split, line1, -60}}));
    ExtMontantSet totals;
    detail->GetTotaux(&totals);
    EXPECT_NEAR(double(totals), -840, 1e-9);
    EXPECT_NE(Title(*detail).find("Loyer"), std::string::npos);

    // An account closing takes its lines with it; the window stays.
    dollars->BroadcastIsBeingClosed();
    EXPECT_EQ(Lines(*detail), (std::vector<Line>{{loyer, 0, -700}, {split, line1, -60}}));
    EXPECT_EQ(Windows(), 1u);
    group->BroadcastIsBeingClosed();
    EXPECT_EQ(Windows(), 0u);
}

TEST_F(Detail, ARemovedCategoryOpensAnEmptyTitledWindow) {
    Tick(*euros, kModulePro, true);
    group->GetCategories()->RemoveResource(11);
    auto* filter = new VUVUserCategorieDetailFilter(*group, 11);
    VUVDetail* detail = VUVDetail::sCreateDetail(*group, filter, 1, dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                                 dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), true);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetNbOfItems(), 0);
    ASSERT_EQ(Windows(), 1u);
    EXPECT_FALSE(PlatformWindowServer::Shared().Windows().front()->Title().empty());
    EXPECT_FALSE(Title(*detail).empty());
}

TEST_F(Detail, OutstandingWindowsOfferTheAccountsTheirFilterReads) {
    // The dollars account takes part in the professional reports only; it is closed.
    Tick(*euros, kModulePro, true);
    Tick(*dollars, kModulePro, true);
    Tick(*euros, 16, true);
    Tick(*dollars, 16, false);
    dollars->BroadcastIsBeingClosed();
    ui.yesNoAnswers = {false};
    EXPECT_TRUE(group->DoUserShowEncoursDepenses());
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_TRUE(container.opened.empty());
    // Refused: the window lists the planned expenses of the open accounts.
    ASSERT_EQ(Windows(), 1u);
    ui.yesNoAnswers = {true};
    EXPECT_TRUE(group->DoUserShowEncoursEpargne());
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 2u);
    EXPECT_EQ(container.opened.size(), 1u);
}

TEST_F(Detail, GroupModulesAskForTheirClosedAccounts) {
    Tick(*dollars, kModuleBudget, true);
    Tick(*dollars, kModuleTresor, false);
    dollars->BroadcastIsBeingClosed();
    ui.yesNoAnswers = {true};
    bool enabled = false, checked = false;
    EXPECT_TRUE(group->GetCommandState(2016, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(group->DoCommand(2016));
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_EQ(container.opened.size(), 1u);
    // A module whose accounts are open asks nothing.
    EXPECT_TRUE(group->DoCommand(2011));
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    // The cash position, with a closed account of its own, asks to open it (not where to
    // save a document).
    Tick(*dollars, kModuleTresor, true);
    dollars->BroadcastIsBeingClosed();
    ui.yesNoAnswers = {false};
    EXPECT_TRUE(group->DoCommand(2011));
    const auto questions = ui.Of(PlatformRequestKind::YesNo);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(PlatformMacRomanToUTF8(questions.back().message.text),
              "Certains comptes utilisés par la trésorerie ne sont pas ouverts. Les ouvrir ?");

    // 1033 converts to the euro: this group counts in euros already. 2160, the journals,
    // is the group's until their display is built: it opens their assistant. 2119, the
    // client's statement, is the main window's: the group leaves it.
    struct Case {
        uint32_t command;
        bool handled, enabled;
    };
    for (const Case& c : std::vector<Case>{{5, true, false}, {2110, true, true}, {2160, true, true},
                                           {1033, true, false}, {2119, false, false}, {9999, false, false}}) {
        SCOPED_TRACE(c.command);
        enabled = !c.enabled;
        EXPECT_EQ(group->GetCommandState(c.command, &enabled, &checked), c.handled);
        if (c.handled) {
            EXPECT_EQ(enabled, c.enabled);
        }
    }
}

TEST_F(Detail, ASearchNarrowsTheWindowInPlaceAndEnablesItsCommands) {
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    VUVDetail* detail = OpenCompte(new VUVCompteDetailFilter(*euros, false, false, 7, 2, 2));
    // The account's "Loyer" (id 1), split lines included.
    VUVSelectionMask mask;
    const short ids[] = {1};
    mask.SetList(&VUVSelectionMask::cate, NewIdList(ids, 1));
    mask.ssop = 1;
    detail->DoNewDetail(mask);
    EXPECT_EQ(Lines(*detail), (std::vector<Line>{{loyer, 0, -700}, {split, line1, -60}}));
    EXPECT_EQ(Windows(), 1u);
    EXPECT_TRUE(detail->CriteriaDefined());
    bool enabled = false, checked = false;
    EXPECT_TRUE(detail->GetCommandState(kVUVNewDetailCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_NE(Title(*detail).find(CPString(kVUVDetailStrings, kVUVDetailSearchNameIndex).Chars(), 0,
                                  CPString(kVUVDetailStrings, kVUVDetailSearchNameIndex).GetLength()),
              std::string::npos);
    // The search's window follows the account too.
    const int32_t more = Add(*euros, MakeOp(-10, kOpEngage, Day(6, 3), 1));
    EXPECT_EQ(Lines(*detail).size(), 3u);
    euros->DeleteOperation(more);
    EXPECT_EQ(Lines(*detail).size(), 2u);
    delete detail;
}

TEST_F(Detail, TheGroupOpensADetailOfASearchOverEveryAccount) {
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    // The group's "Loyer" (id 11), matched by name in each account.
    VUVSelectionMask mask;
    const short ids[] = {11};
    mask.SetList(&VUVSelectionMask::cate, NewIdList(ids, 1));
    const unsigned char name[] = "\x05Loyer";
    ASSERT_TRUE(group->OpenDetail(mask, name, false));
    ASSERT_EQ(Windows(), 1u);
    EXPECT_NE(PlatformWindowServer::Shared().Windows().front()->Title().find("Loyer"), std::string::npos);

    // What such a window lists: a search, whole operations only (the split operation
    // has no category); a detail, the split lines too. Amounts in the group's currency.
    CPDataEncoding encoding;
    for (bool detailed : {false, true}) {
        SCOPED_TRACE(detailed ? "detail" : "search");
        Handle criteria = nullptr;
        ASSERT_TRUE(ConvertMaskToSelection(mask, criteria, encoding, nullptr));
        VUVDetailFilter* filter = nullptr;
        if (detailed) filter = new VUVUserDetailDetailFilter(*group, 10, &criteria, encoding, name);
        else filter = new VUVUserFindDetailFilter(*group, 10, &criteria, encoding, name);
        VUVDetail* detail = VUVDetail::sCreateDetail(*group, filter, 1, nullptr, nullptr, true);
        std::vector<Line> expected{{dollarsLoyer, 0, -80}, {loyer, 0, -700}};
        if (detailed) expected.push_back({split, line1, -60});
        EXPECT_EQ(Lines(*detail), expected);
        delete detail;
    }
    // A saved selection that is gone opens nothing.
    EXPECT_FALSE(group->OpenDetail(short(999), true));
    EXPECT_EQ(Windows(), 1u);
}

// The documents reach their windows through the table the window floor fills in at
// start-up: without it they open none, say so and keep no filter.
TEST_F(Detail, WithoutTheWindowFloorTheDocumentsOpenNoDetailWindow) {
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    VUVSelectionMask loyers, everything;
    const short ids[] = {11};
    loyers.SetList(&VUVSelectionMask::cate, NewIdList(ids, 1));
    const unsigned char name[] = "\x05Loyer";
    const VUVDetailWindows installed = gDocumentHooks.detail;
    gDocumentHooks.detail = {};
    EXPECT_FALSE(group->OpenDetail(loyers, name, false));
    EXPECT_FALSE(euros->OpenDetail(everything, name));
    EXPECT_FALSE(VUVOpenUserRecordDetail(*group, *group->GetCategories(), 11));
    EXPECT_EQ(Windows(), 0u);
    gDocumentHooks.detail = installed;
    EXPECT_TRUE(euros->OpenDetail(everything, name));
    EXPECT_TRUE(VUVOpenUserRecordDetail(*group, *group->GetCategories(), 11));
    EXPECT_EQ(Windows(), 2u);
}

} // namespace
