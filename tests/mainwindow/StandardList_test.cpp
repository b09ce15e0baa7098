// The standard list of operations over an account: its order under each sort key,
// its columns and their stored layout, the text of its cells, its selection across a
// new order, the keyboard, copy, print and what a screen reader reads.
#include "mainwindow/VUVStandardList.h"

#include "app/VUVContainer.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPClipboard.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/gfx/PlatformText.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/testkit/PlatformScript.h"
#include "records/Categorie.h"
#include "records/SortComparators.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/StandardListOwner.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDataViewer.h"
#include "ui/CPMenu.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

enum : short { kAlimentation = 1, kSalaire = 2, kLoyer = 3 };
enum : short { kCB = 1, kVirement = 2 };

class StandardList : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        group = std::make_unique<MemoryUserPreferences>();
        compte = std::make_unique<MemoryCompte>("Courant");
        compte->Open();
        for (auto [id, name] : {std::pair{kAlimentation, "Alimentation"}, {kSalaire, "Salaire"}, {kLoyer, "Loyer"}})
            compte->GetCategories()->AddResource(id, Pascal(name), Categorie(), nullptr);
        for (auto [id, name] : {std::pair{kCB, "CB"}, {kVirement, "Virement"}})
            compte->GetModes()->AddResource(id, Pascal(name), Mode(), nullptr);
        A = Add("Boulangerie", Day(3, 3, 2026), -4.20, kAlimentation, kCB, kOpEngage);
        B = Add("Salaire mars", Day(1, 3, 2026), 2500, kSalaire, kVirement, kOpPointe, Day(2, 3, 2026));
        C = Add("Loyer", Day(5, 3, 2026), -850, kLoyer, kVirement, kOpPrevu, 0, true);
        D = Add("March\x8E", Day(3, 3, 2026), -35.50, kAlimentation, kCB, kOpEngage);
        E = Add("March\x8E", Day(3, 3, 2026), -35.50, kAlimentation, kCB, kOpEngage);
        F = Add("Courses", Day(10, 3, 2026), -120, kAlimentation, kCB, kOpEngage);
        F1 = Split(F, "\x83picerie", -80);
        F2 = Split(F, "Droguerie", -30);
        labels = {{A, "A"}, {B, "B"}, {C, "C"}, {D, "D"}, {E, "E"}, {F, "F"}};
        owner.keys = VUVStdListSortKeys{kClassementDate, true, kClassementCreation, true};
        for (int32_t n : {A, B, C, D, E, F}) owner.Add(Item(n));
    }
    void TearDown() override {
        Close();
        compte.reset();
        group.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    int32_t Add(const char* label, uint32_t date, double amount, short categorie, short mode, OpStatus status,
                uint32_t datePointe = 0, bool note = false) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        std::memcpy(op.libelle, Pascal(label).b, size_t(Pascal(label).b[0]) + 1);
        op.montant = amount;
        op.categorie = categorie;
        op.mode = mode;
        op.status = status;
        op.datePointe = datePointe;
        op.note = note ? 1 : 0;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    int32_t Split(int32_t operation, const char* label, double amount) {
        Operation op;
        compte->GetOperation(operation, &op);
        SousOperation line(op);
        std::memcpy(line.libelle, Pascal(label).b, size_t(Pascal(label).b[0]) + 1);
        line.montant = amount;
        int32_t id = 0;
        compte->AddSousOperation(operation, line, &id);
        return id;
    }
    VUVStdListData Item(int32_t operation, uint8_t kind = kVUVStdListOperation, int32_t split = 0) {
        VUVStdListData item;
        item.kind = kind;
        item.compte = compte.get();
        item.operation = operation;
        item.sousOperation = split;
        return item;
    }
    // The owner's items by their letters (split lines as F1, F2, the remainder F*).
    std::string Order() {
        std::string s;
        for (uint32_t i = 1; i <= owner.items.GetNumItems(); ++i) {
            const VUVStdListData item = owner.ItemAt(i);
            if (!s.empty()) s += ',';
            if (item.kind == kVUVStdListSousOperation)
                s += item.sousOperation == F1 ? "F1" : "F2";
            else
                s += labels[item.operation] + (item.kind == kVUVStdListRemainder ? "*" : "");
        }
        return s;
    }
    void Open(short width = 760, short height = 220) {
        CPWindowPos pos{Rect{60, 40, short(60 + height), short(40 + width)}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, PStr("Op\x8Erations").data, kCPWindowClosable,
                                            &pos);
        header = std::make_unique<VUVStdListHeader>(owner);
        header->CheckColumns();
        list = std::make_unique<StandardListView>(owner, window.get(), -1, -1, header.get());
        list->GetListController()->tableView()->SetIdentifier("operations");
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(list->GetListController()->tableView());
    }
    void Close() {
        list.reset();
        header.reset();
        window.reset();
    }
    std::string Cell(short line, short column) {
        list->BeforeDrawingLine(line);
        unsigned char text[256] = {};
        list->GetLineString(line, column, text);
        return Text(text);
    }
    std::string Selected() {
        CPArray_T<VUVStdListData> items;
        list->GetUserSelection(items);
        std::string s;
        for (uint32_t i = 1; i <= items.GetNumItems(); ++i) {
            VUVStdListData item;
            items.GetArrayItem(i, item);
            s += (s.empty() ? "" : ",") + labels[item.operation];
        }
        return s;
    }
    bool Visible(short id) { return header->ColumnIsVisible(header->IdToColumn(id)); }

    std::unique_ptr<MemoryUserPreferences> group;
    std::unique_ptr<MemoryCompte> compte;
    int32_t A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, F1 = 0, F2 = 0;
    std::map<int32_t, std::string> labels;
    StandardListOwner owner;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<VUVStdListHeader> header;
    std::unique_ptr<StandardListView> list;
};

// Each key either way; D and E are equal on every key and keep their record order.
TEST_F(StandardList, SortsByEachKeyWithEqualItemsInRecordOrder) {
    struct Case {
        const char* name;
        VUVStdListSortKeys keys;
        const char* order;
    };
    const Case cases[] = {
        {"date", {kClassementDate, true, kClassementCreation, true}, "B,A,D,E,C,F"},
        {"date descending", {kClassementDate, false, kClassementCreation, true}, "F,C,A,D,E,B"},
        {"label", {kClassementLibelle, true, kClassementCreation, true}, "A,F,C,D,E,B"},
        {"amount", {kClassementMontant, true, kClassementCreation, true}, "A,D,E,F,C,B"},
        {"amount descending", {kClassementMontant, false, kClassementCreation, true}, "B,C,F,D,E,A"},
        {"category", {kClassementCategorie, true, kClassementCreation, true}, "A,D,E,F,C,B"},
        {"mode then amount descending", {kClassementMode, true, kClassementMontant, false}, "F,D,E,A,B,C"},
        {"status", {kClassementStatus, true, kClassementCreation, true}, "B,A,D,E,F,C"},
        {"category descending then amount", {kClassementCategorie, false, kClassementMontant, true}, "B,C,A,D,E,F"},
        {"value date", {kClassementDatePointe, true, kClassementCreation, true}, "B,A,D,E,C,F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.SetClassement(c.keys.first, c.keys.firstAscending, c.keys.second, c.keys.secondAscending);
        EXPECT_EQ(Order(), c.order);
        // The comparison the sort uses agrees item by item.
        for (uint32_t i = 1; i < owner.items.GetNumItems(); ++i)
            EXPECT_LT(VUVStdListOwner::sCompareItems(owner.ItemAt(i), owner.ItemAt(i + 1), owner.keys), 0) << i;
    }
}

// Split lines and the remainder go with their operation, after it, whatever the order;
// an item of an unknown kind sorts after the known ones.
TEST_F(StandardList, SplitLinesFollowTheirOperation) {
    owner.Add(Item(F, kVUVStdListRemainder));
    owner.Add(Item(F, kVUVStdListSousOperation, F2));
    owner.Add(Item(F, kVUVStdListSousOperation, F1));
    VUVStdListData odd = Item(A);
    odd.kind = 9;
    owner.Add(odd);
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        owner.SetClassement(kClassementMontant, ascending, kClassementCreation, true);
        EXPECT_EQ(Order(), ascending ? "A,D,E,F,F1,F2,F*,C,B,A" : "B,C,F,F1,F2,F*,D,E,A,A");
    }
    EXPECT_TRUE(VUVStdListOwner::sEqualItems(Item(F, kVUVStdListRemainder), Item(F, kVUVStdListRemainder)));
    EXPECT_FALSE(VUVStdListOwner::sEqualItems(Item(F), Item(F, kVUVStdListRemainder)));
    EXPECT_FALSE(VUVStdListOwner::sEqualItems(odd, odd));
}

// An operation added to a sorted list takes its place; one equal to others goes last
// among them.
TEST_F(StandardList, AddedOperationTakesItsPlace) {
    owner.SetClassement(kClassementMontant, true, kClassementCreation, true);
    const int32_t G = Add("Pain", Day(3, 3, 2026), -35.50, kAlimentation, kCB, kOpEngage);
    labels[G] = "G";
    const int32_t H = Add("Prime", Day(20, 3, 2026), 300, kSalaire, kVirement, kOpEngage);
    labels[H] = "H";
    owner.Add(Item(H));
    owner.Add(Item(G));
    EXPECT_EQ(Order(), "A,D,E,G,F,C,H,B");
}

// The fresh layout, on a narrow and on a wide screen.
TEST_F(StandardList, FreshLayoutFollowsTheScreen) {
    for (short width : {short(1024), short(1440)}) {
        SCOPED_TRACE(width);
        PlatformSetScreenBounds(PlatformRect{0, 0, 768, width});
        VUVStdListHeader fresh(owner);
        fresh.CheckColumns();
        for (short id : {kVUVStdColAffectation, kVUVStdColAffaire, kVUVStdColTauxTva, kVUVStdColMontantTva,
                         kVUVStdColMontantHT})
            EXPECT_EQ(fresh.ColumnIsVisible(fresh.IdToColumn(id)), width > 1024) << id;
        for (short id : {kVUVStdColDate, kVUVStdColLibelle, kVUVStdColMontant, kVUVStdColStatus})
            EXPECT_TRUE(fresh.ColumnIsVisible(fresh.IdToColumn(id))) << id;
        EXPECT_FALSE(fresh.ColumnIsVisible(fresh.IdToColumn(kVUVStdColDebit)));
        EXPECT_FALSE(fresh.ColumnIsVisible(fresh.IdToColumn(kVUVStdColCredit)));
        unsigned char title[256] = {};
        fresh.GetColumn(fresh.IdToColumn(kVUVStdColMontantDevise), title);
        EXPECT_EQ(Text(title), "Montant en USD");
        // The first columns, in their order.
        std::vector<short> ids;
        for (const CPListHeaderItem& c : fresh.GetColumns()) ids.push_back(c.columnId);
        ASSERT_GE(ids.size(), 7u);
        EXPECT_EQ(std::vector<short>(ids.begin(), ids.begin() + 7), (std::vector<short>{1, 3, 2, 4, 5, 31, 7}));
        unsigned char help[256] = {};
        EXPECT_TRUE(fresh.GetColumnHelp(1, kVUVStdColLibelle, help));
        EXPECT_NE(Text(help).find("Libell"), std::string::npos);
    }
}

// Sorting from the header: a debit or credit title sorts by the amount; the column's
// menu sets either key or hides the column, the amount and its pair going opposite ways.
TEST_F(StandardList, HeaderClicksAndColumnMenu) {
    Open();
    header->ToggleColumn(kVUVStdColMontant);
    ASSERT_TRUE(Visible(kVUVStdColDebit) && Visible(kVUVStdColCredit) && !Visible(kVUVStdColMontant));
    EXPECT_TRUE(header->ShortClick(nullptr, nullptr, header->IdToColumn(kVUVStdColDebit), Point{}));
    EXPECT_EQ(owner.keys.first, kClassementMontant);
    EXPECT_EQ(owner.keys.second, kClassementDate);  // the former first key
    EXPECT_EQ(Order(), "A,D,E,F,C,B");
    header->ShortClick(nullptr, nullptr, header->IdToColumn(kVUVStdColCredit), Point{});
    EXPECT_FALSE(owner.keys.firstAscending);

    struct RecordingMenu : CPMenu {
        RecordingMenu() : CPMenu(false, false) {}
        void CheckItem(short item) override { checked.insert(item); }
        void EnableItem(short item, bool enabled) override {
            if (!enabled) disabled.insert(item);
        }
        std::set<short> checked, disabled;
    };
    RecordingMenu amount;
    header->SetupColumnMenu(amount, kVUVStdColDebit);
    // Clicked twice, the amount is both keys: descending first, ascending second.
    EXPECT_EQ(amount.checked, (std::set<short>{2, 3}));
    EXPECT_EQ(amount.disabled, (std::set<short>{2, 3}));
    RecordingMenu status;
    header->SetupColumnMenu(status, kVUVStdColStatus);
    EXPECT_EQ(status.disabled, (std::set<short>{6}));

    EXPECT_TRUE(header->HandleColumnMenuChoice(kVUVStdColCategorie, 4));
    EXPECT_EQ(owner.keys.first, kClassementMontant);
    EXPECT_EQ(owner.keys.second, kClassementCategorie);
    EXPECT_FALSE(owner.keys.secondAscending);
    EXPECT_TRUE(header->HandleColumnMenuChoice(kVUVStdColLibelle, 1));
    EXPECT_EQ(owner.keys.first, kClassementLibelle);
    EXPECT_EQ(owner.keys.second, kClassementMontant);
    EXPECT_TRUE(header->HandleColumnMenuChoice(kVUVStdColCredit, 6));
    EXPECT_TRUE(Visible(kVUVStdColMontant) && !Visible(kVUVStdColDebit) && !Visible(kVUVStdColCredit));
    EXPECT_TRUE(header->HandleColumnMenuChoice(kVUVStdColMode, 6));
    EXPECT_FALSE(Visible(kVUVStdColMode));
    EXPECT_FALSE(header->HandleColumnMenuChoice(kVUVStdColStatus, 6));
    EXPECT_TRUE(Visible(kVUVStdColStatus));
    // A column without a key sorts nothing; debit and credit keep one width.
    const VUVStdListSortKeys before = owner.keys;
    header->SetSortColumn(kVUVStdColDisclosure, true, kVUVStdColDate, true);
    EXPECT_EQ(owner.keys.first, before.first);
    header->ResizeColumn(header->IdToColumn(kVUVStdColDebit), 120);
    CPListHeaderItem credit;
    header->GetColumn(header->IdToColumn(kVUVStdColCredit), &credit);
    EXPECT_EQ(credit.wantedWidth, 120);
}

// The chooser beside the list: columns toggled (the amount with its pair), the text size.
TEST_F(StandardList, ColumnChooser) {
    Open();
    VUVStdListDisplayView chooser(owner, window.get(), nullptr, 3, Rect{0, 0, 16, 16});
    CPMenu menu(false, false);
    std::vector<short> columns;
    chooser.BuildMenu(menu, columns);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(std::count(columns.begin(), columns.end(), kVUVStdColDisclosure), 0);  // no title
    const auto k = [&](short id) { return short(std::find(columns.begin(), columns.end(), id) - columns.begin() + 1); };
    chooser.HandleChoice(k(kVUVStdColMontant), 0, 0, columns);
    EXPECT_TRUE(!Visible(kVUVStdColMontant) && Visible(kVUVStdColDebit) && Visible(kVUVStdColCredit));
    chooser.HandleChoice(k(kVUVStdColCredit), 0, 0, columns);
    EXPECT_TRUE(Visible(kVUVStdColMontant) && !Visible(kVUVStdColDebit) && !Visible(kVUVStdColCredit));
    chooser.HandleChoice(k(kVUVStdColReleve), 0, 0, columns);
    EXPECT_TRUE(Visible(kVUVStdColReleve));
    owner.SetTextSize(14);
    EXPECT_EQ(list->GetLineHeight(), 19);
    EXPECT_EQ(header->GetTextSize(11), 14);
    unsigned char help[256] = {};
    EXPECT_TRUE(chooser.GetHelp(Point{2, 2}, help, nullptr));
    EXPECT_NE(Text(help), "");
}

// The layout read back, and stored layouts that are cut or name columns this list does
// not have: what can be read is kept, the rest is the default.
TEST_F(StandardList, StoredLayouts) {
    Open();
    header->ToggleColumn(kVUVStdColReleve);
    header->ToggleColumn(kVUVStdColMode);
    owner.SetTextSize(14);
    CPHandleStream stored;
    header->PutTo(stored, CPDataEncoding());

    struct Case {
        const char* name;
        std::function<void(CPHandleStream&)> damage;
        bool throws;
        bool keepsChanges;
    };
    const auto bytes = [&] {
        char** h = stored;
        return std::string(*h, size_t(stored.GetLength()));
    };
    const Case cases[] = {
        {"whole", [](CPHandleStream&) {}, false, true},
        {"cut in the columns", [&](CPHandleStream& s) { s.SetLength(int32_t(bytes().size() / 2)); }, true, false},
        {"cut in the version", [](CPHandleStream& s) { s.SetLength(2); }, false, false},
        {"empty", [](CPHandleStream& s) { s.SetLength(0); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPHandleStream copy;
        const std::string b = bytes();
        int32_t n = int32_t(b.size());
        copy.WriteData(b.data(), &n);
        c.damage(copy);
        copy.SetMarker(0, kCPFromStart);
        StandardListOwner other;
        VUVStdListHeader read(other);
        bool threw = false;
        try {
            read.GetFrom(copy, CPDataEncoding());
        } catch (...) {
            threw = true;
        }
        EXPECT_EQ(threw, c.throws);
        for (short id : {kVUVStdColDisclosure, kVUVStdColDate, kVUVStdColLibelle, kVUVStdColMontant,
                         kVUVStdColStatus})
            EXPECT_NE(read.IdToColumn(id), 0) << id;
        EXPECT_EQ(read.ColumnIsVisible(read.IdToColumn(kVUVStdColReleve)), c.keepsChanges);
        EXPECT_EQ(read.ColumnIsVisible(read.IdToColumn(kVUVStdColMode)), !c.keepsChanges);
        EXPECT_EQ(other.GetTextSize(), c.keepsChanges ? 14 : 11);
    }

    // Columns of unknown ids and twice the same id.
    StandardListOwner oddOwner;
    VUVStdListHeader odd(oddOwner);
    for (short id : {99, 7, 7, 0, -5, 20})
        odd.AddColumn(id, true, 50, 20, 300, PStr("X").data, 0);
    CPListHeaderItem seven;
    odd.CheckColumns();
    std::map<short, int> seen;
    for (const CPListHeaderItem& c : odd.GetColumns()) ++seen[c.columnId];
    EXPECT_EQ(seen.count(99) + seen.count(0) + seen.count(-5), 0u);
    EXPECT_EQ(seen[kVUVStdColLibelle], 1);
    odd.GetColumn(odd.IdToColumn(kVUVStdColLibelle), &seven);
    EXPECT_EQ(seven.visible, 1);
    EXPECT_EQ(seen[kVUVStdColStatus], 1);  // the missing ones are declared again
}

// The text of each kind of line.
TEST_F(StandardList, CellTexts) {
    const int32_t V = Add("Facture", Day(12, 3, 2026), -120, kAlimentation, kCB, kOpEngage);
    Operation op;
    compte->GetOperation(V, &op);
    op.montantTva = -20;
    op.isATitre = 1;
    op.quantity = 1.5;
    compte->ModifyOperation(V, op);
    const int32_t W = Add("Menu", Day(12, 3, 2026), -12, kAlimentation, kCB, kOpPrevu);
    compte->GetOperation(W, &op);
    op.montantTva = 0.00005;
    compte->ModifyOperation(W, op);
    owner.Add(Item(V));
    owner.Add(Item(W));
    owner.Add(Item(F, kVUVStdListSousOperation, F1));
    owner.Add(Item(F, kVUVStdListRemainder));
    Open();
    const auto line = [&](const VUVStdListData& item) { return owner.LineOf(item); };
    struct Case {
        VUVStdListData item;
        short column;
        const char* text;
    };
    const Case cases[] = {
        {Item(A), kVUVStdColDate, "03/03/26"},
        {Item(A), kVUVStdColLibelle, "Boulangerie"},
        {Item(A), kVUVStdColMontant, "-4,20"},
        {Item(A), kVUVStdColDebit, "4,20"},
        {Item(A), kVUVStdColCredit, ""},
        {Item(B), kVUVStdColCredit, "2500,00"},
        {Item(B), kVUVStdColDatePointe, "02/03/26"},
        {Item(A), kVUVStdColDatePointe, "03/03/26"},
        {Item(A), kVUVStdColCategorie, "Alimentation"},
        {Item(A), kVUVStdColMode, "CB"},
        {Item(A), kVUVStdColMois, "Mars"},
        {Item(A), kVUVStdColStatus, "\xA5"},
        {Item(B), kVUVStdColStatus, "\xC3"},
        {Item(C), kVUVStdColStatus, "?"},
        {Item(C), kVUVStdColNote, "N"},
        {Item(A), kVUVStdColNote, ""},
        {Item(A), kVUVStdColDisclosure, ""},
        {Item(F), kVUVStdColDisclosure, "+"},
        {Item(V), kVUVStdColPourcentageTva, "20,00"},
        {Item(V), kVUVStdColMontantHT, "-100,00"},
        {Item(V), kVUVStdColQuantite, "1,5"},
        {Item(A), kVUVStdColQuantite, "0"},
        {Item(W), kVUVStdColPourcentageTva, ""},
        {Item(F, kVUVStdListSousOperation, F1), kVUVStdColLibelle, "\x83picerie"},
        {Item(F, kVUVStdListSousOperation, F1), kVUVStdColMontant, "-80,00"},
        {Item(F, kVUVStdListSousOperation, F1), kVUVStdColStatus, ""},
        {Item(F, kVUVStdListRemainder), kVUVStdColLibelle, "Reste \x88 ventiler"},
        {Item(F, kVUVStdListRemainder), kVUVStdColMontant, "-10,00"},
        {Item(F, kVUVStdListRemainder), kVUVStdColCategorie, "Alimentation"},
        {Item(A), kVUVStdColMontantDevise, ""},
        {Item(A), kVUVStdColTitre, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item.operation) + "/" + std::to_string(c.column));
        ASSERT_NE(line(c.item), 0);
        EXPECT_EQ(Cell(line(c.item), c.column), c.text);
    }
    // A line past the end, or whose operation is gone, reads empty.
    EXPECT_EQ(Cell(short(owner.items.GetNumItems() + 1), kVUVStdColLibelle), "");
}

// The selection follows its items into a new order; lines no longer shown drop out.
TEST_F(StandardList, SelectionKeptAcrossSorts) {
    Open();
    list->SetSelection({0, 4});  // B and C in date order
    ASSERT_EQ(Selected(), "B,C");
    header->SetSortColumn(kVUVStdColMontant, true, kVUVStdColDate, true);
    EXPECT_EQ(Order(), "A,D,E,F,C,B");
    EXPECT_EQ(Selected(), "C,B");
    std::vector<short> rows;
    list->GetSelection(rows);
    EXPECT_EQ(rows, (std::vector<short>{4, 5}));
    CPArray_T<VUVStdListData> gone;
    gone.AddItem(Item(999));
    gone.AddItem(Item(A));
    list->SetUserSelection(gone);
    EXPECT_EQ(Selected(), "A");
}

// Copy gives the selected lines' shown columns; a screen reader reads each row's cells.
TEST_F(StandardList, CopyAndScreenReader) {
    Open();
    list->SetSelection({1, 2});  // A and D
    bool enabled = false, checked = false;
    ASSERT_TRUE(list->GetCommandState(kCPCopyCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(list->DoCommand(kCPCopyCommand));
    std::string copied;
    ASSERT_TRUE(CPGetClipboard().Get(CPFourCC("TEXT"), copied));
    EXPECT_NE(copied.find("Boulangerie\tAlimentation"), std::string::npos) << copied;
    EXPECT_NE(copied.find("-35,50"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("Loyer"), std::string::npos) << copied;

    CocoaNSTableView* table = list->GetListController()->tableView();
    EXPECT_EQ(table->AccessibleInfo().role, PlatformAccessibleRole::Table);
    ASSERT_EQ(table->AccessibleItemCount(), 6);
    const PlatformAccessibleInfo row = table->AccessibleItem(4);  // C
    EXPECT_NE(row.name.find("05/03/26"), std::string::npos) << row.name;
    EXPECT_NE(row.name.find("Loyer"), std::string::npos) << row.name;
    EXPECT_NE(row.name.find("-850,00"), std::string::npos) << row.name;
    // Its marks read as words.
    EXPECT_NE(row.name.find("Note Loyer"), std::string::npos) << row.name;
    EXPECT_NE(row.name.find("Pr\xC3\xA9vue"), std::string::npos) << row.name;
    EXPECT_EQ(row.name.find('?'), std::string::npos) << row.name;
}

// The month column of a fresh layout shows each month's name whole (a cell keeps four
// points each side): no "Décem" for December, nor a cut September.
TEST_F(StandardList, TheMonthColumnHoldsEveryMonthWhole) {
    Open(1200);
    short id = 0, width = 0, least = 0, most = 0;
    bool visible = false;
    uint16_t style = 0;
    unsigned char title[256] = {};
    ASSERT_TRUE(header->GetColumn(header->IdToColumn(kVUVStdColMois), &id, &visible, &width, &least, &most, title, &style));
    const PlatformTextStyle face = PlatformFonts::StyleFor(owner.GetTextFont(), owner.GetTextSize(), 0);
    for (int16_t month = 1; month <= 12; ++month) {
        unsigned char name[256] = {};
        CPGetMonthName(month, name);
        const std::string text = PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(name + 1), name[0]));
        EXPECT_LE(PlatformMeasureText(face, text).width, width - 8) << text;
    }
}

// Printed: each line of the account on the page, with the titles.
TEST_F(StandardList, Printed) {
    // A narrow screen's layout, less two columns, fits the page.
    PlatformSetScreenBounds(PlatformRect{0, 0, 768, 1024});
    Open();
    header->ToggleColumn(kVUVStdColTiers);
    header->ToggleColumn(kVUVStdColMois);
    TempFolder t;
    Supervisor supervisor;
    CPPrintFormat format;
    CPPrintPreview preview(supervisor, *list, format, PStr("Op\x8Erations").data);
    preview.IPrintPreview(nullptr, nullptr, true);
    ASSERT_EQ(preview.GetNbOfPages(), 1);
    t.Write("liste.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    const std::string text = PdfText(t.Path("liste.pdf"), 1);
    for (const char* s : {"Libellé", "Boulangerie", "Salaire mars", "Alimentation", "05/03/26", "-850,00"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
}

// The group's list options reach the list; a closed group stops its drawing until one opens.
TEST_F(StandardList, FollowsTheGroup) {
    FakeContainer container;
    Open();
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        group->SetColumnsSep(on);
        EXPECT_EQ(list->GetColumnsSep(), on);
        group->SetLinesSep(on);
        EXPECT_EQ(list->GetLinesSep(), on);
        group->SetLinesListing(on);
        EXPECT_EQ(list->GetLinesListing(), on);
    }
    container.BroadcastMessage(kVUVContainerMessage, kVUVContainerGroupClosed, nullptr);
    EXPECT_FALSE(list->GetListController()->drawingEnabled());
    container.BroadcastMessage(kVUVContainerMessage, kVUVContainerGroupOpened, group.get());
    EXPECT_TRUE(list->GetListController()->drawingEnabled());
}

// The separate title band: icons over the note and enclosure columns, the amount's
// sort mark on debit and credit, the second key underlined.
TEST_F(StandardList, TitleBand) {
    Open(1200, 180);
    header->ToggleColumn(kVUVStdColMontant);
    header->ToggleColumn(kVUVStdColPieceJointe);
    header->SetSortColumn(kVUVStdColDebit, false, kVUVStdColCategorie, true);
    CPWindowPos pos{Rect{300, 40, 330, 1240}};
    CPWindow band(nullptr, kCPDocumentWindow, PStr("Titres").data, 0, &pos);
    VUVStdListHeaderView titles(owner, &band, nullptr, 1, 0, 0, 1200, 20, 0);
    EXPECT_EQ(owner.GetHeaderView(), &titles);
    EXPECT_EQ(titles.GetListView(), list.get());
    band.Show();
    PlatformWindow* w = band.GetCocoaWindow();
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/mainwindow/standard-list-titles.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/mainwindow/standard-list-titles-",
                                    {}, message))
        << message;
}

// From the keyboard: arrows move and extend the selection, the list drawn as it shows.
TEST_F(StandardList, KeyboardAndPicture) {
    Open(1200, 180);
    list->SetSelection({0});  // B, the first in date order
    PlatformScriptOptions options;
    options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/mainwindow";
    options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/standard-list";
    options.command = [&](const PlatformScriptCommand& c, std::string& why) {
        const auto word = [&](size_t i) { return i < c.words.size() ? c.words[i] : std::string(); };
        if (c.verb == "quit") return true;
        if (word(0) == "expect-selection") {
            if (Selected() == word(1)) return true;
            why = "selected " + Selected() + ", expected " + word(1);
            return false;
        }
        if (word(0) == "sort") {
            header->SetSortColumn(short(std::stoi(word(1))), word(2) == "+", short(std::stoi(word(3))),
                                  word(4) == "+");
            return true;
        }
        why = "unknown action " + word(0);
        return false;
    };
    PlatformScriptRunner runner(*backend, options);
    std::string error;
    ASSERT_TRUE(runner.Load(R"(
screen 1440x900
window "Opérations"
key Down
do expect-selection "A"
key Down mods=shift
do expect-selection "A,D"
key Up
do expect-selection "B"
key Down
key Down
key Down
key Down
key Down
do expect-selection "F"
# A new order keeps the selection on its operation.
do sort 20 + 2 +
do expect-selection "F"
key Up
do expect-selection "E"
snapshot "standard-list"
quit
)",
                            error))
        << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }))
        << (runner.Failures().empty() ? "" : runner.Failures().front());
}

}  // namespace
