// The filter add-ons: what a detail window's lines must further be about, and the
// text each one adds to the window's title.
#include "account/VUVDetailFilterAddOn.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace totals_test;
using namespace user_totals_test;

std::string Title(VUVDetailFilterAddOn& addOn, const char* start = "") {
    unsigned char title[256] = {uint8_t(std::strlen(start))};
    std::memcpy(title + 1, start, title[0]);
    addOn.AddToFilterName(title);
    return std::string(reinterpret_cast<char*>(title + 1), title[0]);
}

std::string Text350(short index) {
    const CPString text{short(350), index};
    const unsigned char* p = text;
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

struct AddOns : GroupFixture {
    int32_t loyer = 0, ventes = 0, none = 0, split = 0;

    AddOns() {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        Operation rent = MakeOp(-700, kOpPointe, Day(5, 3), 1);
        rent.datePointe = Day(20, 3);
        loyer = Add(*euros, rent);
        ventes = Add(*euros, MakeOp(1500, kOpEngage, Day(10, 4), 2));
        none = Add(*euros, MakeOp(-20, kOpEngage, Day(12, 4), 0));
        split = Add(*euros, MakeOp(-100, kOpEngage, Day(2, 4), 0));
        AddLine(*euros, split, MakeLine(-60, 0, 1, 4));
        AddLine(*euros, split, MakeLine(-40, 0, 3, 4));
    }
    ~AddOns() override { gRecordHooks.selectionModule = &selection; }

    Operation Get(int32_t id) {
        Operation op;
        euros->GetOperation(id, &op);
        return op;
    }
    // The operations an add-on admits, in the fixture's order.
    std::vector<int32_t> Admitted(VUVDetailFilterAddOn& addOn) {
        std::vector<int32_t> out;
        for (int32_t id : {loyer, ventes, none, split}) {
            Operation op = Get(id);
            const bool admitted = addOn.OperationIsConcerned(*euros, id, op);
            EXPECT_EQ(addOn.OperationTvaIsConcerned(*euros, id, op), admitted);
            if (admitted) out.push_back(id);
        }
        return out;
    }
    // Which split lines of the split operation it admits.
    std::vector<bool> Lines(VUVDetailFilterAddOn& addOn) {
        Operation op = Get(split);
        std::vector<bool> out;
        SousOperation line;
        int32_t id = 0;
        for (bool more = euros->GetFirstSousOperation(op, &line, &id); more;
             more = euros->GetNextSousOperation(op, &line, &id))
            out.push_back(addOn.SousOperationIsConcerned(*euros, split, op, id, line));
        return out;
    }
};

TEST_F(AddOns, EachAddOnAdmitsItsLinesAndNamesItself) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<VUVDetailFilterAddOn>()> make;
        std::vector<int32_t> operations;
        std::vector<bool> lines;
        std::string title; // appended to "Titre"
    };
    const std::vector<Case> cases = {
        {"dates", [&] { return std::make_unique<VUVDatesFilterAddOn>(Day(1, 4), Day(10, 4)); }, {ventes, split},
         {true, true}, "Titre, 01/04/2026->10/04/2026"},
        // From 0: everything up to the last date; the title shows that date only. The
        // rent counts by its reconciliation date (20 March).
        {"dates from 0", [&] { return std::make_unique<VUVDatesFilterAddOn>(0, Day(19, 3)); }, {}, {false, false},
         "Titre, 19/03/2026"},
        {"account category", [&] { return std::make_unique<VUVCompteCategorieFilterAddOn>(*euros, 1); }, {loyer},
         {true, false}, "Titre, Loyer"},
        {"account type income",
         [&] { return std::make_unique<VUVCompteTypeOfCategorieFilterAddOn>(*euros, TypeOfCategorie(2)); }, {ventes},
         {false, false}, "Titre"},
        {"account type any",
         [&] { return std::make_unique<VUVCompteTypeOfCategorieFilterAddOn>(*euros, TypeOfCategorie(0)); },
         {loyer, ventes}, {true, true}, "Titre"},
        {"group category", [&] { return std::make_unique<VUVUserCategorieFilterAddOn>(*group, 11); }, {loyer},
         {true, false}, "Titre, Loyer"},
        {"group no category", [&] { return std::make_unique<VUVUserCategorieFilterAddOn>(*group, 0); },
         {none, split}, {false, false}, "Titre"},
        {"group type savings",
         [&] { return std::make_unique<VUVUserTypeOfCategorieFilterAddOn>(*group, TypeOfCategorie(3)); }, {},
         {false, true}, Text350(70).empty() ? "Titre" : Text350(70) + ", Titre"},
        {"post", [&] { return std::make_unique<VUVUserPosteAddOn>(*group, group->GetPostes()->GetResourceID(
                                                                               Pascal("Logement").b)); },
         {loyer}, {true, false}, "Titre, Logement"},
        // Post 0: any category under a post, no uncategorised line.
        {"post 0", [&] { return std::make_unique<VUVUserPosteAddOn>(*group, 0); }, {loyer, ventes}, {true, false},
         "Titre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto addOn = c.make();
        EXPECT_EQ(Admitted(*addOn), c.operations);
        EXPECT_EQ(Lines(*addOn), c.lines);
        EXPECT_EQ(Title(*addOn, "Titre"), c.title);
    }
    VUVDatesFilterAddOn dates(Day(1, 4), Day(2, 4));
    EXPECT_EQ(Title(dates), "01/04/2026->02/04/2026"); // no comma on an empty title
}

TEST_F(AddOns, TheGroupCategoryFollowsRenamesAndDeletion) {
    VUVUserCategorieFilterAddOn addOn(*group, 11);
    group->GetCategories()->SetResourceName(11, Pascal("Logement et charges").b);
    EXPECT_EQ(Title(addOn), "Logement et charges");
    EXPECT_EQ(Admitted(addOn), std::vector<int32_t>{}); // the account still says "Loyer"
    euros->GetCategories()->SetResourceName(1, Pascal("LOGEMENT ET CHARGES").b);
    EXPECT_EQ(Admitted(addOn), std::vector<int32_t>{loyer});
    group->GetCategories()->RemoveResource(11);
    EXPECT_EQ(Title(addOn), "");
    EXPECT_EQ(Admitted(addOn), std::vector<int32_t>{});
}

// While an account's lines load, the group's add-ons answer each of its categories
// once, as they would outside a load; what they kept goes with the load's end.
TEST_F(AddOns, ALoadKeepsTheAnswersOfItsAccountOnly) {
    const short logement = group->GetPostes()->GetResourceID(Pascal("Logement").b);
    VUVUserCategorieFilterAddOn category(*group, 11);
    VUVUserTypeOfCategorieFilterAddOn savings(*group, TypeOfCategorie(3));
    VUVUserPosteAddOn post(*group, logement);
    for (VUVCategorieAnswerAddOn* addOn : std::initializer_list<VUVCategorieAnswerAddOn*>{&category, &savings, &post}) {
        const std::vector<int32_t> operations = Admitted(*addOn);
        const std::vector<bool> lines = Lines(*addOn);
        addOn->AccountLoadBegins(*euros);
        EXPECT_EQ(Admitted(*addOn), operations);
        EXPECT_EQ(Lines(*addOn), lines);
        addOn->AccountLoadEnds();
    }
    category.AccountLoadBegins(*euros);
    EXPECT_EQ(Admitted(category), std::vector<int32_t>{loyer});
    category.AccountLoadEnds();
    euros->GetCategories()->SetResourceName(1, Pascal("Bail").b);
    EXPECT_EQ(Admitted(category), std::vector<int32_t>{});
}

TEST_F(AddOns, SavedFiltersAndSelections) {
    // A saved filter of the account asking for split lines: the criterion itself
    // takes no part in the tests, and the flag tells the filter to list lines.
    VUVSelectionMask mask;
    short loyerId = 1;
    mask.SetList(&VUVSelectionMask::cate, NewIdList(&loyerId, 1));
    mask.ssop = 1;
    euros->GetFilters()->AddResource(5, Pascal("Logement").b, mask, nullptr);
    VUVCompteFiltreFilterAddOn filter(*euros, 5);
    EXPECT_TRUE(filter.HasSousOperations());
    EXPECT_EQ(Admitted(filter), std::vector<int32_t>{loyer});
    EXPECT_EQ(Lines(filter), (std::vector<bool>{true, false}));
    EXPECT_EQ(Title(filter, "Compte"), "Compte, Logement");

    // The group's saved filter, against the group's tables, tested in the account.
    VUVSelectionMask sales;
    short ventesId = 12;
    sales.SetList(&VUVSelectionMask::cate, NewIdList(&ventesId, 1));
    sales.ssop = 0;
    group->GetFilters()->AddResource(6, Pascal("Ventes").b, &sales, sizeof sales, nullptr);
    VUVUserFiltresFilterAddOn userFilter(*group, 6);
    EXPECT_FALSE(userFilter.HasSousOperations());
    EXPECT_EQ(Admitted(userFilter), std::vector<int32_t>{ventes});

    // No such filter, or criteria that give no selection: nothing passes.
    VUVCompteFiltreFilterAddOn missing(*euros, 99);
    EXPECT_EQ(Admitted(missing), std::vector<int32_t>{});
    EXPECT_EQ(Lines(missing), (std::vector<bool>{false, false}));
    EXPECT_EQ(Title(missing, "x"), "x");
    VUVSelectionFilterAddOn nothing(Pascal("Rien").b, nullptr, CPMacIntelEncoding());
    EXPECT_EQ(Admitted(nothing), std::vector<int32_t>{});

    // A selection handed over: an expense of at least 50.
    VUVSelectionMask big;
    big.mntT = kSelExpenses, big.mntM = kSelKindFrom, big.mntMin = -50;
    Handle h = nullptr;
    ASSERT_TRUE(big.ConvertMaskToSelection(&h, CPMacPowerPCEncoding(), *euros));
    VUVSelectionFilterAddOn selection(Pascal("Grosses d\x8Epenses").b, h, CPMacPowerPCEncoding());
    EXPECT_TRUE(selection.HasSousOperations());
    EXPECT_EQ(Admitted(selection), (std::vector<int32_t>{loyer, split}));
    EXPECT_EQ(Lines(selection), (std::vector<bool>{true, false}));
    EXPECT_EQ(Title(selection), "Grosses d\x8Epenses");
}

} // namespace
