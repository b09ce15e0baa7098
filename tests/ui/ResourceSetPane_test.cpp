#include "ui/CPResourceSetPane.h"

#include "core/CPDataStructure.h"
#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char32_t kDownKey = 0xF701;

constexpr uint32_t kType = CPFourCC("MODE");

// Records of 4 bytes: a 32-bit code. New records are named "Nouveau"; "Banque" is in
// use and cannot be deleted.
class ModesSet : public CPResourceSet {
public:
    ModesSet(CPResourceStorage& store, uint32_t type = kType) : CPResourceSet(store, type, 4) {}
    unsigned char* GetNewResourceName(unsigned char* name) override { return CPStrCopy(Pascal("Nouveau"), name); }
    bool EditResource(unsigned char*, void*, uint32_t) override {
        ++edits;
        return true;
    }
    bool CanRemoveResource(short id) override {
        Str255 name = {};
        GetResourceName(id, name);
        return Text(name) != "Banque";
    }
    using CPResourceSet::CanRemoveResource;
    int edits = 0;
};

// The name, then the code under as many titles as asked (all the same field).
class ModesStructure : public CPResourceStructure {
public:
    ModesStructure(CPResourceSet* set, int16_t properties = 2) : CPResourceStructure(properties, set) {}
    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override {
        if (index < 2) return CPResourceStructure::GetPropertyName(index, name);
        return CPStrCopy(Pascal(index == 2 ? std::string("Code") : "Champ " + std::to_string(index)), name);
    }
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                          int32_t& size) const override {
        if (index < 2) return CPResourceStructure::GetPropertyInfos(index, code, type, offset, size);
        code = CPFourCC("code"), type = kCPLongProperty, offset = 0, size = 4;
    }
};

short Add(CPResourceSet& set, const char* name, int32_t code = 0) {
    const short id = set.GetUniqueID();
    set.AddResource(id, Pascal(name), &code, 4, nullptr);
    return id;
}

std::vector<std::string> Names(CPResourceSet& set) {
    std::vector<std::string> out;
    for (short n = 1; n <= set.GetResourcesCount(); ++n) {
        Str255 name = {};
        set.GetResourceName(set.GetNthResource(n, true), name);
        out.push_back(Text(name));
    }
    return out;
}

class ResourceSetPaneTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        scoped = std::make_unique<PlatformScopedUI>(ui);
        for (const char* name : {"Banque", "Carte", "Ch\x8Fque", "Esp\x8F" "ces", "Virement"})
            Add(set, name, int32_t(set.GetResourcesCount() + 1) * 10);
        dialog = std::make_unique<CPPrefsDialog>(kCPPrefsDialogId, nullptr, 1, false);
        pane = std::make_unique<CPResourceSetPane>(dialog.get(), &structure, 1, Pascal("Modes"), 951,
                                                   Pascal("Les modes de paiement"), &set);
        // The pane's items, as the dialog lays them over its own when it shows the pane.
        ASSERT_TRUE(dialog->InstallPane(pane.get()));
        list = std::make_unique<CPResourceSetPaneList>(dialog.get(), pane.get(), &set, 8, false);
    }
    void TearDown() override {
        list.reset();
        pane.reset();
        dialog.reset();
        scoped.reset();
        HeadlessFixture::TearDown();
    }
    void Select(std::initializer_list<short> rows) {
        list->ClearSelection();
        for (short r : rows) list->SelectRow(r, true);
    }
    void Act(short action) {
        short row = -1;
        const bool selected = list->GetFirstSelectedRow(&row);
        short next = row;
        const bool several = selected && list->GetNextSelectedRow(&next);
        pane->DoAction(action, *list, selected, row, several);
    }
    std::vector<std::string> Alerts() const {
        std::vector<std::string> out;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                out.push_back(r.message.text);
        return out;
    }

    PlatformScriptedInteraction ui;
    std::unique_ptr<PlatformScopedUI> scoped;
    MemoryResourceStorage store;
    ModesSet set{store};
    ModesStructure structure{&set};
    std::unique_ptr<CPPrefsDialog> dialog;
    std::unique_ptr<CPResourceSetPane> pane;
    std::unique_ptr<CPResourceSetPaneList> list;
};

// The buttons follow the selection: two rows leave Modify and Duplicate off but Delete,
// Export and Print on.
TEST_F(ResourceSetPaneTest, ButtonsFollowTheSelection) {
    struct Case {
        const char* name;
        std::vector<short> rows;
        std::vector<bool> states;  // Add, Modify, Duplicate, Delete, Import, Export, Print, Sort
    };
    const Case cases[] = {
        {"aucune", {}, {true, false, false, false, true, false, false, false}},
        {"une", {1}, {true, true, true, true, true, true, true, false}},
        {"deux", {1, 3}, {true, false, false, true, true, true, true, false}},
    };
    const short actions[] = {kCPRSPaneAdd,    kCPRSPaneModify, kCPRSPaneDuplicate, kCPRSPaneDelete,
                             kCPRSPaneImport, kCPRSPaneExport, kCPRSPanePrint,     kCPRSPaneSort};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->ClearSelection();
        for (short r : c.rows) list->SelectRow(r, true);
        pane->UpdateButtons(*list, !c.rows.empty(), c.rows.empty() ? short(-1) : c.rows.front(), c.rows.size() > 1);
        std::vector<bool> states;
        for (short a : actions) states.push_back(pane->GetButtonState(a));
        EXPECT_EQ(states, c.states);
    }
}

// Three rows selected: one question, three records gone, the list in step.
TEST_F(ResourceSetPaneTest, DeletingThreeRowsAsksOnce) {
    Select({1, 2, 4});
    ui.yesNoAnswers = {true};
    Act(kCPRSPaneDelete);
    const auto asked = ui.Of(PlatformRequestKind::YesNo);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message.listId, 269);
    EXPECT_EQ(asked[0].message.index, 16);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"Banque", "Esp\x8F" "ces"}));
    EXPECT_EQ(list->GetNbOfRows(), 2);

    // No: nothing goes.
    Select({0, 1});
    ui.yesNoAnswers = {false};
    Act(kCPRSPaneDelete);
    EXPECT_EQ(set.GetResourcesCount(), 2);
}

// A record the set keeps stays, named in an alert; the others selected still go.
TEST_F(ResourceSetPaneTest, RecordInUseStaysAndTheOthersGo) {
    Select({0, 1, 3});
    ui.yesNoAnswers = {true};
    Act(kCPRSPaneDelete);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"Banque", "Ch\x8Fque", "Virement"}));
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Banque"), std::string::npos) << alerts[0];
    EXPECT_EQ(list->GetNbOfRows(), 3);
}

// Add, duplicate and modify go through the set's own editor.
TEST_F(ResourceSetPaneTest, EditsGoThroughTheSetsOwnFlows) {
    Act(kCPRSPaneAdd);
    EXPECT_EQ(set.GetResourcesCount(), 6);
    EXPECT_EQ(list->GetNbOfRows(), 6);
    // The new record's row is selected.
    short row = -1;
    ASSERT_TRUE(list->GetFirstSelectedRow(&row));
    unsigned char text[256];
    list->GetStringRow(row, text);
    EXPECT_EQ(Text(text), "Nouveau");
    Select({0});
    Act(kCPRSPaneDuplicate);
    EXPECT_EQ(set.GetResourcesCount(), 7);
    Select({0});
    const int before = set.edits;
    Act(kCPRSPaneModify);
    EXPECT_EQ(set.edits, before + 1);
}

// The request of the first pane shown: a record added with the name offered, or one
// opened for modification.
TEST_F(ResourceSetPaneTest, RequestAddsOrOpensARecord) {
    list.reset();
    dialog->RemovePane(pane.get());
    CPResourceSetPaneRequest add;
    add.kind = 0;
    CPStrCopy(Pascal("Carte"), add.name);
    const int32_t code = 77;
    add.data = &code;
    short id = 1;
    input.push_back(Key(0, '\r', 0));
    dialog->Display(id, &add);
    // The name was made unique; the data offered kept.
    const std::vector<std::string> names = Names(set);
    ASSERT_EQ(names.size(), 6u);
    int32_t stored = 0;
    short found = 0;
    for (short n = 1; n <= set.GetResourcesCount(); ++n) {
        Str255 name = {};
        const short rid = set.GetNthResource(n, true);
        set.GetResourceName(rid, name);
        if (Text(name) != "Carte" && Text(name).rfind("Carte", 0) == 0) found = rid;
    }
    ASSERT_NE(found, 0) << ::testing::PrintToString(names);
    set.GetResource(found, &stored, 4);
    EXPECT_EQ(stored, 77);

    CPResourceSetPaneRequest open;
    open.kind = 1;
    open.id = set.GetResourceID(Pascal("Virement"));
    const int before = set.edits;
    input.push_back(Key(0, '\r', 0));
    dialog->Display(id, &open);
    EXPECT_EQ(set.edits, before + 1);
}

// Export writes the selected records as tab-separated text under a names line, into a
// file of type TEXT that replaces the old one whole; import reads it into another set.
TEST_F(ResourceSetPaneTest, ExportThenImportGivesTheSameRecords) {
    TempFolder t;
    t.Write("modes.txt", std::string(5000, 'x'));
    ui.saveFileAnswers = {t.Spec("modes.txt")};
    Select({0, 2, 4});
    // Return takes every column the export dialog offers.
    input.push_back(Key(0, '\r', 0));
    Act(kCPRSPaneExport);
    EXPECT_EQ(t.Read("modes.txt"), "Nom\tCode\rBanque\t10\rCh\x8Fque\t30\rVirement\t50\r");
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(t.Spec("modes.txt"), &info), 0);
    EXPECT_EQ(info.fdType, CPFourCC("TEXT"));
    EXPECT_EQ(info.fdCreator, CPFourCC("ttxt"));

    MemoryResourceStorage other;
    ModesSet copy(other);
    ModesStructure copyStructure(&copy);
    CPPrefsDialog d2(kCPPrefsDialogId, nullptr, 1, false);
    CPResourceSetPane p2(&d2, &copyStructure, 1, Pascal("Modes"), 951, Pascal(""), &copy);
    ui.chooseFileAnswers = {t.Spec("modes.txt")};
    input.push_back(Key(0, '\r', 0));
    p2.ImportResources();
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"Banque", "Ch\x8Fque", "Virement"}));
    int32_t code = 0;
    copy.GetResource(copy.GetResourceID(Pascal("Virement")), &code, 4);
    EXPECT_EQ(code, 50);
    EXPECT_EQ(ui.lastFileTypes, std::vector<uint32_t>{CPFourCC("TEXT")});
}

// A file whose lines do not all have as many fields, or with no line at all, is refused
// before any record is added.
TEST_F(ResourceSetPaneTest, ImportRefusesUnevenOrEmptyFiles) {
    TempFolder t;
    struct Case {
        const char* name;
        std::string bytes;
        short index;
    };
    const Case cases[] = {
        {"champs inégaux", "Nom\tCode\rAlpha\t1\rBeta\r", 16},
        {"ligne vide en tête", "\rAlpha\t1\r", 16},
        {"vide", "", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.Write("import.txt", c.bytes);
        ui.requests.clear();
        ui.chooseFileAnswers = {t.Spec("import.txt")};
        Act(kCPRSPaneImport);
        const auto alerts = ui.Of(PlatformRequestKind::Alert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].message.listId, 258);
        EXPECT_EQ(alerts[0].message.index, c.index);
        EXPECT_EQ(set.GetResourcesCount(), 5);
    }
    // Without a names line nothing is linked: the user links both columns (Space in
    // the links list) and unticks the names line; CR LF ends lines too.
    t.Write("import.txt", "Alpha\t1\r\nBeta\t2\r\n");
    ui.chooseFileAnswers = {t.Spec("import.txt")};
    for (char32_t k : {U'\t', U'\t', U'\t', U'\t', U' ', U'\t', U' ', kDownKey, U' ', U'\r'})
        input.push_back(Key(0, k, 0));
    Act(kCPRSPaneImport);
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(set.GetResourcesCount(), 7);
    int32_t code = 0;
    set.GetResource(set.GetResourceID(Pascal("Beta")), &code, 4);
    EXPECT_EQ(code, 2);
}

// Five selected records of a long form print once each, in row order, on the pages
// counted beforehand; the last page carries its number.
TEST_F(ResourceSetPaneTest, PrintingFiveRecordsPrintsEachOnceInOrder) {
    ModesStructure tall(&set, 20);
    CPPrefsDialog d2(kCPPrefsDialogId, nullptr, 1, false);
    CPResourceSetPane printing(&d2, &tall, 1, Pascal("Modes"), 951, Pascal(""), &set);
    Select({0, 1, 2, 3, 4});
    TempFolder t;
    PlatformPrintChoice choice;
    choice.pdfPath = t.Path("modes.pdf");
    ui.printAnswers = {choice};
    input.push_back(Key(0, '\r', 0));
    printing.PrintResources(*list, 0);
    const std::string pdf = t.Path("modes.pdf");
    // Blocks of 20 x 18 + 12 points: two a page.
    ASSERT_EQ(PdfPageCount(pdf), 3) << PdfInfo(pdf);
    std::string all;
    for (int p = 1; p <= 3; ++p) all += PdfText(pdf, p);
    size_t at = 0;
    for (const char* name : {"Banque", "Carte", "Ch\xC3\xA8que", "Esp\xC3\xA8" "ces", "Virement"}) {
        SCOPED_TRACE(name);
        const size_t found = all.find(std::string(name) + "\n", at);
        ASSERT_NE(found, std::string::npos) << all;
        EXPECT_EQ(all.find(std::string(name) + "\n", found + 1), std::string::npos);
        at = found;
    }
    EXPECT_NE(PdfText(pdf, 3).find("3"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 1).find("Champ 20 : 10"), std::string::npos) << PdfText(pdf, 1);
}

// A record taller than a page is said once and printed alone on its page, cut at its
// foot; the records after it start the next page.
TEST_F(ResourceSetPaneTest, TallRecordIsPrintedAloneAfterAWarning) {
    ModesStructure tall(&set, 60);
    CPPrefsDialog d2(kCPPrefsDialogId, nullptr, 1, false);
    CPResourceSetPane printing(&d2, &tall, 1, Pascal("Modes"), 951, Pascal(""), &set);
    Select({0, 1});
    TempFolder t;
    PlatformPrintChoice choice;
    choice.pdfPath = t.Path("modes.pdf");
    ui.printAnswers = {choice};
    input.push_back(Key(0, '\r', 0));
    printing.PrintResources(*list, 0);
    const std::string pdf = t.Path("modes.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 2) << PdfInfo(pdf);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Banque"), std::string::npos) << alerts[0];
    EXPECT_NE(PdfText(pdf, 1).find("Banque\n"), std::string::npos);
    EXPECT_EQ(PdfText(pdf, 1).find("Carte\n"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 2).find("Carte\n"), std::string::npos);
}

// The list follows changes made to the set elsewhere, and Sort orders a set whose
// index can sort (the rows then read in the new order).
TEST(ResourceSetPaneSortable, ListFollowsTheSetAndSortOrdersIt) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    MemoryResourceStorage store;
    CPResourceSet indexSet(store, CPFourCC("INDX"), kCPVariableResourceSize);
    CPSortableResourceSet set(store, CPFourCC("TIER"), indexSet, 300, 4);
    for (const char* name : {"Mutuelle", "Boulangerie", "Garage"}) Add(set, name);
    ModesStructure structure(&set);
    CPPrefsDialog dialog(kCPPrefsDialogId, nullptr, 1, false);
    CPResourceSetPane pane(&dialog, &structure, 1, Pascal("Tiers"), 951, Pascal(""), &set);
    ASSERT_TRUE(dialog.InstallPane(&pane));
    CPResourceSetPaneList list(&dialog, &pane, &set, 8, false);
    auto rows = [&] {
        std::vector<std::string> out;
        for (short r = 0; r < list.GetNbOfRows(); ++r) {
            unsigned char text[256];
            list.GetStringRow(r, text);
            out.push_back(Text(text));
        }
        return out;
    };
    const short edf = Add(set, "EDF");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Mutuelle", "Boulangerie", "Garage", "EDF"}));
    short row = -1;
    ASSERT_TRUE(list.GetFirstSelectedRow(&row));
    EXPECT_EQ(row, 3);
    set.RemoveResource(edf);
    EXPECT_EQ(list.GetNbOfRows(), 3);
    pane.UpdateButtons(list, false, -1, false);
    ASSERT_TRUE(pane.GetButtonState(kCPRSPaneSort));
    pane.DoAction(kCPRSPaneSort, list, false, -1, false);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Boulangerie", "Garage", "Mutuelle"}));
}

// In a two-level set a sub-record row can be modified but not duplicated, deleted,
// exported or printed; its row shows the sub-record's name.
TEST(ResourceSetPaneTwoLevels, SubRecordRowsAreOnlyModified) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    MemoryResourceStorage store;
    CPResourceSet indexSet(store, CPFourCC("INDX"), kCPVariableResourceSize);
    ModesSet children(store, CPFourCC("SCAT"));
    CPHierarchicResourceSet parents(store, CPFourCC("CATG"), indexSet, 400, 4);
    const int32_t zero = 0;
    const short food = parents.GetUniqueID();
    parents.AddResource(food, Pascal("Alimentation"), &zero, 4, nullptr);
    parents.SetSubResources(&children);
    const short bread = Add(children, "Pain");
    ASSERT_TRUE(parents.SetSupResourceID(bread, food));
    ModesStructure structure(&parents);
    CPPrefsDialog dialog(kCPPrefsDialogId, nullptr, 1, false);
    CPResourceSetPane pane(&dialog, &structure, 1, Pascal("Cat\x8Egories"), 951, Pascal(""), &parents);
    ASSERT_TRUE(dialog.InstallPane(&pane));
    CPResourceSetPaneList list(&dialog, &pane, &parents, 8, false);
    unsigned char text[256];
    list.GetStringRow(1, text);
    ASSERT_EQ(Text(text), "Pain");
    list.SelectOneRow(1);
    pane.UpdateButtons(list, true, 1, false);
    EXPECT_TRUE(pane.GetButtonState(kCPRSPaneModify));
    for (short a : {kCPRSPaneDuplicate, kCPRSPaneDelete, kCPRSPaneExport, kCPRSPanePrint}) {
        SCOPED_TRACE(a);
        EXPECT_FALSE(pane.GetButtonState(a));
    }
    EXPECT_FALSE(pane.DeleteResource(1));
    pane.ModifyResource(1);
    EXPECT_EQ(children.edits, 1);
    EXPECT_TRUE(children.ResourceExists(bread));
}

}  // namespace
