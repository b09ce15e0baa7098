// Group headers of the register: each period around today and each kind of first
// key with its titles, collapse and expand remembered, kept over changes and over
// closing and opening the register.
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "records/Categorie.h"
#include "records/SortComparators.h"
#include "records/VUVCompteTotaux.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

struct CompteListGroups : ::testing::Test {
    CompteListGroups() {
        PlatformSetTestClock(D(2010, 6, 15) + 12 * 3600);
        compte.Open();
        compte.GetCategories()->AddResource(1, Pascal("Loisirs"), Categorie(), nullptr);
        compte.GetCategories()->AddResource(2, Pascal("Alimentation"), Categorie(), nullptr);
        list = std::make_unique<TestCompteList>(compte);
        list->ICompteModule();
    }
    ~CompteListGroups() override {
        list.reset();
        PlatformSetTestClock(std::nullopt);
    }
    OpRefnum Add(CPDate date, double montant = -10, CPResID categorie = 0, const char* cheque = "",
                 OpStatus status = kOpEngage) {
        Operation op;
        op.date = date;
        op.montant = montant;
        op.categorie = categorie;
        op.status = status;
        op.mois = CPMonth(date ? CPGetMonth(date) : 1);
        CPSetFieldText(op.noCheque, sizeof op.noCheque, Pascal(cheque));
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        const OpRefnum number = op.header.dataID;
        ids[number] = id;
        return number;
    }
    void Modify(OpRefnum number, void (*change)(Operation&)) {
        Operation op;
        compte.GetOperation(ids[number], &op);
        change(op);
        compte.ModifyOperation(ids[number], op);
    }
    // The titles of the headers shown, in UTF-8.
    std::string Titles() {
        std::string text;
        bool first = true;
        for (uint32_t n = 1; n <= list->GetNumLines(); ++n) {
            ListDataItem item;
            list->GetListItem(n, &item);
            if (item.type != kVUVListGroupItem) continue;
            Str255 title = {};
            list->GetGroupTitle(item, title);
            text += (first ? "" : "|") + PlatformMacRomanToUTF8(Text(title));
            first = false;
        }
        return text;
    }
    uint32_t HeaderLine(OpRefnum first) {
        uint32_t line = 0;
        EXPECT_TRUE(list->FindGroup(first, &line)) << first;
        return line;
    }

    MemoryCompte compte;
    std::map<OpRefnum, int32_t> ids;
    std::unique_ptr<TestCompteList> list;
};

TEST_F(CompteListGroups, EachPeriodAroundTodayHasItsHeaderAndTitle) {
    // Seen on Tuesday 15 June 2010, in date order: numbers 1, 3, 5...
    const CPDate dates[] = {0,
                            D(2007, 3, 1),
                            D(2008, 12, 31),
                            D(2009, 1, 1),
                            D(2009, 12, 31),
                            D(2010, 3, 2),
                            D(2010, 4, 30),
                            D(2010, 5, 1),
                            D(2010, 6, 1),
                            D(2010, 6, 14),
                            D(2010, 6, 15),
                            D(2010, 6, 16),
                            D(2010, 6, 30),
                            D(2010, 7, 31),
                            D(2010, 12, 1),
                            D(2011, 1, 1),
                            D(2013, 5, 5)};
    for (CPDate date : dates)
        Add(date);
    list->SetClassement(kClassementDate, true, kClassementDate, true);
    list->Preload();
    EXPECT_EQ(Words(list->GetLines()), "H1 O1 H3 O3 H5 O5 H7 O7 O9 H11 O11 O13 H15 O15 H17 O17 H19 O19 H21 O21 "
                                       "H23 O23 H25 O25 H27 O27 H29 O29 H31 O31 H33 O33");
    EXPECT_EQ(Titles(), "Sans date|Année 2007|Année 2008|Année précédente|Ces derniers mois|Le dernier mois|"
                        "Ces derniers jours|Hier|Aujourd'hui|Demain|Les prochains jours|Le prochain mois|"
                        "Les prochains mois|L'an prochain|Année 2013");
    // Newest first: the same groups the other way round.
    list->SetClassement(kClassementDate, false, kClassementDate, true);
    EXPECT_EQ(Words(list->GetLines()), "H33 O33 H31 O31 H29 O29 H27 O27 H25 O25 H23 O23 H21 O21 H19 O19 H17 O17 "
                                       "H15 O15 H13 O13 O11 H9 O9 O7 H5 O5 H3 O3 H1 O1");
    // Switching the headers off and on again.
    EXPECT_TRUE(list->ShowGroups(false));
    EXPECT_EQ(Words(list->GetLines()).find('H'), std::string::npos);
    EXPECT_FALSE(list->ShowGroups(true));
    EXPECT_EQ(Titles().rfind("Année 2013|L'an prochain|", 0), 0u);
}

TEST_F(CompteListGroups, GroupsByTheFirstKeyAndNoneForKeysWithoutGroups) {
    const OpRefnum a = Add(D(2010, 3, 1), -20, 1, "1234567");
    const OpRefnum b = Add(D(2010, 3, 9), 40, 2, "1239999", kOpPointe);
    const OpRefnum c = Add(D(2010, 4, 2), -30, 0, "1244444", kOpPrevu);
    const OpRefnum d = Add(D(2010, 4, 5), -5, 1, "123", kOpPointe);
    (void)a, (void)b, (void)c, (void)d;
    struct Case {
        const char* name;
        Classement key;
        const char* lines;
        const char* titles;
    } cases[] = {
        {"category, missing first (under the set's name for none)", kClassementCategorie, "H5 O5 H3 O3 H1 O1 O7",
         "Non défini|Alimentation|Loisirs"},
        {"cheque numbers by their first three characters", kClassementNoCheque, "H7 O7 O1 O3 H5 O5",
         "123|1244444"},
        {"month of its year", kClassementMois, "H1 O1 O3 H5 O5 O7", ""},
        {"status, reconciled first", kClassementStatus, "H3 O3 O7 H1 O1 H5 O5", ""},
        {"amount has no groups, by its signed value", kClassementMontant, "O5 O1 O7 O3", ""},
        {"label has no groups", kClassementLibelle, "O1 O3 O5 O7", ""},
    };
    list->Preload();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->SetClassement(c.key, true, kClassementDate, true);
        EXPECT_EQ(Words(list->GetLines()), c.lines);
        if (*c.titles) {
            EXPECT_EQ(Titles(), c.titles);
        }
        list->Preload();
        EXPECT_EQ(Words(list->GetLines()), c.lines) << "a load groups as a sort does";
    }
    // Titles that come from the resources and the calendar: some text each.
    for (Classement key : {kClassementMois, kClassementStatus}) {
        list->SetClassement(key, true, kClassementDate, true);
        Str255 title = {};
        ListDataItem header;
        ASSERT_TRUE(list->GetListItem(1, &header));
        EXPECT_GT(list->GetGroupTitle(header, title)[0], 0) << int(key);
    }
}

TEST_F(CompteListGroups, CollapsedGroupsStayCollapsedOverChangesAndReopening) {
    const OpRefnum march = Add(D(2010, 3, 1), -20);
    const OpRefnum april = Add(D(2010, 4, 2), -30);
    const OpRefnum may = Add(D(2010, 5, 3), 50);
    const OpRefnum june = Add(D(2010, 6, 3), -7);
    list->Preload();
    // Key 1: March and April make one group, May and June one each.
    EXPECT_EQ(Words(list->GetLines()), "H1 O1 O3 H5 O5 H7 O7");
    double depenses = 0, recettes = 0;
    list->GetGroupTotaux(HeaderLine(march), &depenses, &recettes);
    EXPECT_EQ(depenses, 50);
    EXPECT_EQ(recettes, 0);

    list->CollapseGroup(HeaderLine(march), true);
    EXPECT_EQ(Words(list->GetLines()), "H1- H5 O5 H7 O7");
    double collapsedDepenses = 0;
    list->GetGroupTotaux(HeaderLine(march), &collapsedDepenses, &recettes);
    EXPECT_EQ(collapsedDepenses, depenses) << "a collapsed group totals its hidden lines";

    // Moved into the collapsed group: hidden with it; a new operation there too.
    Modify(june, [](Operation& op) { op.date = D(2010, 2, 10); });
    EXPECT_EQ(Words(list->GetLines()), "H7- H5 O5");
    EXPECT_EQ(FullWords(*list), "H7- O7 O1 O3 H5 O5");
    const OpRefnum more = Add(D(2010, 1, 5), -1);
    EXPECT_EQ(FullWords(*list), "H9- O9 O7 O1 O3 H5 O5");
    // Moved out again, to a group of its own, expanded.
    Modify(march, [](Operation& op) { op.date = D(2010, 6, 1); });
    EXPECT_EQ(FullWords(*list), "H9- O9 O7 O3 H5 O5 H1 O1");
    list->ExpandGroup(HeaderLine(more), true);
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O7 O3 H5 O5 H1 O1");
    list->CollapseGroup(HeaderLine(may), true);

    // Closed and opened again: the group of May is still collapsed, a new group is not.
    list.reset();
    Add(D(2011, 1, 1), 3);
    list = std::make_unique<TestCompteList>(compte);
    list->ICompteModule();
    list->Preload();
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O7 O3 H5- H1 O1 H11 O11");
    (void)april;

    // The kept lines: saved expanded, restored collapsed.
    list->SaveListContent();
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O7 O3 H5- O5 H1 O1 H11 O11");
    list.reset();
    list = std::make_unique<TestCompteList>(compte);
    list->ICompteModule();
    ASSERT_TRUE(list->RestoreListContent());
    EXPECT_EQ(Words(list->GetLines()), "H9 O9 O7 O3 H5- H1 O1 H11 O11");
    EXPECT_EQ(list->GetOperationsNbr(), 6u);
}

} // namespace

namespace {

// Kept lines read back from the account's saved totals: whatever they hold, the
// register keeps the operations they name that still exist, in their sorted place,
// and drops the rest.
TEST_F(CompteListGroups, KeptLinesKeepWhatTheyCanAndDropTheRest) {
    const OpRefnum a = Add(D(2010, 3, 1), -20), b = Add(D(2010, 3, 5), -30), c = Add(D(2010, 3, 9), 5);
    Operation withSplit;
    int32_t opId = ids[b], splitId = 0;
    compte.GetOperation(opId, &withSplit);
    SousOperation half(withSplit);
    half.montant = -15;
    compte.AddSousOperation(opId, half, &splitId);
    auto line = [](ListDataType type, OpRefnum first, uint32_t second = 0) {
        ListDataItem item;
        item.type = type;
        item.data.refs[0] = first;
        item.data.refs[1] = second;
        return item;
    };
    struct Case {
        const char* name;
        std::vector<ListDataItem> kept;
        const char* lines;
        uint32_t count;
    } cases[] = {
        {"a list shorter than the account", {line(1, c)}, "H5 O5", 1},
        {"out of order and doubled", {line(1, c), line(1, a), line(1, c)}, "H1 O1 O5", 2},
        {"gone operations and unknown kinds dropped", {line(1, 77), line(9, a), line(1, a), line(4, 99, 1)},
         "H1 O1", 1},
        {"split lines without their operation dropped", {line(2, 1, b), line(3, 0, b), line(1, c)}, "H5 O5", 1},
        {"an opened operation opened again from the account", {line(1, b, 1), line(2, 1, b), line(1, a)},
         "H1 O1 O3+ S3.1 R3", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CPArray_T<ListDataItem> kept;
        for (const ListDataItem& item : k.kept)
            kept.AddItem(item);
        compte.GetTotaux()->SetPreloadListArray(kept);
        ASSERT_TRUE(list->RestoreListContent());
        EXPECT_EQ(Words(list->GetLines()), k.lines);
        EXPECT_EQ(list->GetOperationsNbr(), k.count);
        EXPECT_FALSE(list->IsShowAll());
    }
    CPArray_T<ListDataItem> none;
    compte.GetTotaux()->SetPreloadListArray(none);
    EXPECT_FALSE(list->RestoreListContent()) << "an empty list is no list";
}

} // namespace
