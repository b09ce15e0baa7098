// The register narrowed and followed: the quick search, selections shown and cleared,
// Find Next over the lines, and the click modes' totals of the lines the user selects.
#include "core/CPClipboard.h"
#include "platform/Clock.h"
#include "records/Categorie.h"
#include "records/SortComparators.h"
#include "records/VUVFilterSets.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"
#include "ui/CPMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct SearchCompteList : TestCompteList {
    using TestCompteList::TestCompteList;
    CPMenu* GetSelectionsMenu() override { return menu.get(); }
    std::unique_ptr<CPMenu> menu;
};

Handle Ids(std::initializer_list<short> ids) {
    std::vector<short> v(ids);
    return NewIdList(v.data(), int16_t(v.size()));
}

struct CompteListSearch : ::testing::Test {
    enum : short { kAlimentation = 1, kSalaire = 2, kLoyer = 3, kCheque = 1, kDupont = 1 };

    CompteListSearch() {
        PlatformSetTestClock(D(2010, 6, 15) + 12 * 3600);
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        compte.Open();
        AddNamed(*compte.GetCategories(), kAlimentation, "Alimentation");
        AddNamed(*compte.GetCategories(), kSalaire, "Salaire");
        AddNamed(*compte.GetCategories(), kLoyer, "Loyer");
        AddNamed(*compte.GetModes(), kCheque, "Ch\x8Fque");
        AddNamed(*compte.GetTiers(), kDupont, "Dupont");
        // Numbers 1, 3, 5, 7, 9 in date order.
        Add(D(2010, 2, 5), -12.5, kAlimentation, "Courses Auchan", [](Operation& op) {
            op.mode = kCheque;
            CPSetFieldText(op.noCheque, sizeof op.noCheque, Pascal("1234567"));
        });
        Add(D(2010, 3, 1), 12.5, kSalaire, "Salaire mars", [](Operation& op) { op.datePointe = D(2010, 3, 10); });
        Add(D(2010, 3, 10), -700, kLoyer, "Loyer", [](Operation& op) {
            op.montantTva = -20;
            CPSetFieldText(op.noPiece, sizeof op.noPiece, Pascal("F-2010-07"));
        });
        const int32_t divers = Add(D(2010, 4, 2), -100, 0, "Divers", nullptr);
        Split(divers, -60, kAlimentation, "pain");
        Split(divers, -40, kLoyer, "charges");
        Add(D(2010, 4, 20), 45, 0, "Remboursement", [](Operation& op) { op.tiers = kDupont; });

        list = std::make_unique<SearchCompteList>(compte);
        list->ICompteModule();
        list->GetPrefs()->displayGroups = 0;
        list->SetClassement(kClassementDate, true, kClassementDate, true);
        list->Preload();
        list->SetLineSelection(&selection);
    }
    ~CompteListSearch() override {
        list.reset();
        gRecordHooks.selectionModule = nullptr;
        PlatformSetTestClock(std::nullopt);
    }
    static void AddNamed(CPResourceSet& set, short id, const char* name) {
        std::vector<char> data(set.GetDefaultBufferSize(), 0);
        set.GetDefaultResource(id, data.data());
        set.AddResource(id, Pascal(name), data.data(), uint32_t(data.size()), nullptr);
    }
    int32_t Add(CPDate date, double montant, CPResID categorie, const char* libelle, void (*more)(Operation&)) {
        Operation op;
        op.date = date;
        op.montant = montant;
        op.categorie = categorie;
        op.mois = CPMonth(CPGetMonth(date));
        CPSetFieldText(op.libelle, sizeof op.libelle, Pascal(libelle));
        if (more) more(op);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    void Split(int32_t op, double montant, CPResID categorie, const char* libelle) {
        SousOperation line;
        line.montant = montant;
        line.categorie = categorie;
        CPSetFieldText(line.libelle, sizeof line.libelle, Pascal(libelle));
        int32_t id = 0;
        compte.AddSousOperation(op, line, &id);
    }
    uint32_t LineOf(const std::string& word) {
        for (uint32_t n = 1; n <= list->GetNumLines(); ++n) {
            ListDataItem item;
            list->GetListItem(n, &item);
            if (Word(item) == word) return n;
        }
        ADD_FAILURE() << "no line " << word;
        return 0;
    }
    std::string Clipboard() {
        std::string text;
        CPGetClipboard().Get(CPFourCC("TEXT"), text);
        return text;
    }

    MemoryCompte compte;
    TestLineSelection selection;
    std::unique_ptr<SearchCompteList> list;
};

TEST_F(CompteListSearch, QuickSearchShowsTheOperationsTheTextNames) {
    struct Case {
        const char* text;
        const char* lines;
    } cases[] = {
        {"12,50", "O1 O3"},              // an amount without a sign: expenses and income
        {"-12,50", "O1"},                // with its sign: the expense only
        {"Alimentation", "O1 O7"},       // a category, on the operation or on a split
        {"10/03/2010", "O3 O5"},         // a date: reconciled or dated that day
        {"2010", "O5"},                  // a digit but no slash is no date: the piece number
        {"-680", "O5"},                  // the amount before VAT
        {"-20", "O5"},                   // the VAT
        {"auchan", "O1"},                // in the label, whatever the case
        {"3456", "O1"},                  // in the cheque number
        {"CHARGES", "O7"},               // in a split's label
        {"Avril", "O7 O9"},              // the month's name
        {"fevrier", "O1"},               // without its accent
        {"Dupont", "O9"},                // a third party
        {"Ch\x8Fque", "O1"},             // a payment mode, by its name
        {"60", "O7"},                    // a split's amount, with or without its sign
        {"-40", "O7"},
        {"999", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        list->SetQuickSearch(Pascal(c.text));
        EXPECT_EQ(Words(list->GetLines()), c.lines);
        EXPECT_TRUE(list->QuickSearchShown());
        EXPECT_FALSE(list->IsShowAll());
    }
    list->SetQuickSearch(Pascal(""));
    EXPECT_EQ(Words(list->GetLines()), "O1 O3 O5 O7 O9");
    EXPECT_TRUE(list->IsShowAll());
    EXPECT_FALSE(list->QuickSearchShown());
}

TEST_F(CompteListSearch, AQuickSearchStaysOverReloadsAndSortsAndKeepsItsFirst32Characters) {
    list->SetQuickSearch(Pascal("12,50"));
    list->SetClassement(kClassementMontant, false, kClassementDate, true);
    EXPECT_EQ(Words(list->GetLines()), "O3 O1") << "a sort keeps the found lines";
    list->Preload();
    EXPECT_EQ(Words(list->GetLines()), "O3 O1") << "a reload searches again";
    ExtMontantSet totaux;
    list->GetTotaux(&totaux);
    EXPECT_DOUBLE_EQ(double(totaux), 0) << "the totals are those of the lines found";
    EXPECT_EQ(list->GetOperationsNbr(), 2u);

    const std::string longText(40, 'x');
    list->SetQuickSearch(Pascal(longText));
    EXPECT_EQ(list->GetQuickSearchText()[0], 32);
    list->DoUserShowAll();
    EXPECT_EQ(list->GetNumLines(), 5u);
    EXPECT_FALSE(list->QuickSearchShown());
}

TEST_F(CompteListSearch, ASelectionNarrowsTheLinesUntilAllAreShownAgain) {
    VUVSelectionMask mask;
    mask.SetList(&VUVSelectionMask::cate, Ids({kLoyer}));
    mask.ssop = 0;
    list->ShowSelection(mask);
    EXPECT_EQ(Words(list->GetLines()), "O5");
    VUVSelectionMask shown;
    EXPECT_TRUE(list->GetSelection(&shown));
    EXPECT_EQ(GetIdListCount(shown.GetList(shown.cate)), 1);

    list->Preload();
    EXPECT_EQ(Words(list->GetLines()), "O5") << "a reload keeps the selection";
    list->DoUserShowAll();
    EXPECT_EQ(Words(list->GetLines()), "O1 O3 O5 O7 O9");
    EXPECT_FALSE(list->GetSelection(&shown));

    // A saved selection, by id, and by the pop-up's value.
    VUVCompteSelectionsSet* saved = compte.GetSelections();
    saved->AddResource(5, Pascal("Loyers"), mask, nullptr);
    EXPECT_FALSE(list->ShowSelection(short(6)));
    EXPECT_EQ(list->GetNumLines(), 5u) << "no such selection: nothing changes";
    EXPECT_TRUE(list->ShowSelection(short(5)));
    EXPECT_EQ(Words(list->GetLines()), "O5");
    list->DoUserSelectionsPopUp(1);
    EXPECT_EQ(list->GetNumLines(), 5u);
    list->DoUserSelectionsPopUp(5);
    EXPECT_EQ(Words(list->GetLines()), "O5");
    list->DoUserSelectionsPopUp(4); // the separator
    EXPECT_EQ(Words(list->GetLines()), "O5");
}

TEST_F(CompteListSearch, TheSelectionsPopUpListsTheSavedSelectionsAndEmptiesWithTheLast) {
    list->menu = std::make_unique<CPMenu>(false);
    list->SelectionsChanged();
    EXPECT_EQ(list->menu->GetNbOfItems(), 0);
    VUVSelectionMask mask;
    compte.GetSelections()->AddResource(5, Pascal("Loyers"), mask, nullptr);
    compte.GetSelections()->AddResource(6, Pascal("Courses"), mask, nullptr);
    list->SelectionsChanged();
    ASSERT_EQ(list->menu->GetNbOfItems(), 5) << "separator, two selections, separator, remove";
    Str255 name;
    list->menu->GetItem(2, name);
    EXPECT_EQ(Text(name), "Loyers");
    compte.GetSelections()->RemoveResource(5);
    compte.GetSelections()->RemoveResource(6);
    list->SelectionsChanged();
    EXPECT_EQ(list->menu->GetNbOfItems(), 0) << "no separator and no remove item left";
}

TEST_F(CompteListSearch, FindNextMovesToTheNextMatchAndBeepsAfterTheLast) {
    list->ExtendOperations(true);
    ASSERT_EQ(Words(list->GetLines()), "O1+ O3+ O5+ O7+ S7.1 S7.2 O9+");
    VUVSelectionMask mask;
    mask.SetList(&VUVSelectionMask::cate, Ids({kAlimentation}));
    EXPECT_FALSE(list->FindDefined());
    list->Find(mask);
    EXPECT_TRUE(list->FindDefined());
    EXPECT_EQ(selection.lines, std::vector<uint32_t>{LineOf("O1+")});
    list->DoUserFindNext();
    EXPECT_EQ(selection.lines, std::vector<uint32_t>{LineOf("O7+")}) << "split lines are skipped";
    list->DoUserFindNext();
    EXPECT_EQ(selection.lines, std::vector<uint32_t>{LineOf("O7+")}) << "no wrap: the selection stays";
    EXPECT_FALSE(list->FindNext(LineOf("O7+")));
    selection.lines.clear();
    list->DoUserFindNext();
    EXPECT_TRUE(selection.lines.empty()) << "nothing selected: nothing found";
}

TEST_F(CompteListSearch, ClickTotalsSumWhatTheSelectedLinesShow) {
    list->ExtendOperation(LineOf("O7"), true);
    ASSERT_EQ(Words(list->GetLines()), "O1 O3 O5 O7+ S7.1 S7.2 O9");
    selection.lines = {LineOf("O5"), LineOf("S7.1"), LineOf("O9")};
    struct Case {
        ListClickMode mode;
        double total;
        const char* copied;
    } cases[] = {
        {kListClickSelection, -715, "-715,00"}, // VAT included; a split counts with its own amount
        {kListClickCount, 0, "2"},              // operation lines only
        {kListClickReglement, 0, "0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        list->SetListClickMode(c.mode);
        EXPECT_EQ(list->GetListClickMode(), c.mode);
        EXPECT_DOUBLE_EQ(double(list->GetListClickTotal()), c.total);
        list->CopyListClickTotal();
        EXPECT_EQ(Clipboard(), c.copied);
    }
    EXPECT_EQ(selection.cursorChanges, 3);
    const ExtMontant total = list->GetUserSelectionTotal();
    EXPECT_DOUBLE_EQ(total.recette, 45);
    EXPECT_DOUBLE_EQ(total.depense, 760);

    double settled = -30;
    list->AddReglement(settled);
    EXPECT_DOUBLE_EQ(double(list->GetListClickTotal()), -30);
    list->ClearListClickTotal();
    EXPECT_DOUBLE_EQ(double(list->GetListClickTotal()), 0);
    list->SetListClickMode(kListClickCount);
    list->ClearListClickTotal();
    EXPECT_TRUE(selection.lines.empty()) << "clearing a count deselects";
}

TEST_F(CompteListSearch, AGroupHeaderCountsWithItsGroupOnlyWhenCollapsed) {
    list->GetPrefs()->displayGroups = 1;
    list->SetClassement(kClassementCategorie, true, kClassementDate, true);
    list->Preload();
    ASSERT_EQ(Words(list->GetLines()), "H7 O7 O9 H1 O1 H5 O5 H3 O3");
    selection.lines = {LineOf("H1"), LineOf("O1"), LineOf("O5")};
    list->SetListClickMode(kListClickSelection);
    EXPECT_DOUBLE_EQ(double(list->GetListClickTotal()), -712.5) << "an open header counts nothing";
    list->CollapseGroup(LineOf("H1"), true);
    selection.lines = {LineOf("H1-"), LineOf("O5")};
    EXPECT_DOUBLE_EQ(double(list->GetListClickTotal()), -712.5) << "a closed one its group's amount";
}

TEST_F(CompteListSearch, PointageAndReglementToggleBackToTheModeBefore) {
    list->SetListClickMode(kListClickCount);
    list->DoUserPointage();
    EXPECT_EQ(list->GetListClickMode(), kListClickPointage);
    list->DoUserReglement();
    EXPECT_EQ(list->GetListClickMode(), kListClickReglement);
    list->DoUserReglement();
    EXPECT_EQ(list->GetListClickMode(), kListClickCount);
}

} // namespace
