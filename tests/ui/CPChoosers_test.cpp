#include "ui/CPChoosers.h"

#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"
#include "ui/CPResourceChooser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char32_t kDown = 0xF701;

// A set whose records take the name they are given, as an editing dialog accepting it would.
class AcceptingSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    bool EditResource(unsigned char*, void*, uint32_t) override { return true; }
};

class ChoosersTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        scoped = std::make_unique<PlatformScopedUI>(ui);
    }
    void TearDown() override {
        scoped.reset();
        HeadlessFixture::TearDown();
    }
    short AddRecord(CPResourceSet& set, short id, const char* name) {
        const char data[2] = {};
        set.AddResource(id, Pascal(name), data, 2, nullptr);
        return id;
    }
    void Click(CPChooseItemDialog& d, short row, int16_t clicks) {
        CPDialogListItem* list = d.GetListItem();
        const Rect v = list->GetListRect();
        const float y = float(v.top + (row - list->GetScroll()) * list->GetCellHeight() + list->GetCellHeight() / 2);
        const float x = float((v.left + v.right) / 2);
        const uint32_t w = d.GetWindow()->Id();
        input.push_back(Mouse(PlatformEventKind::MouseDown, w, x, y, clicks));
        input.push_back(Mouse(PlatformEventKind::MouseUp, w, x, y, clicks));
    }
    // An item pressed through the dialog's own button.
    void Press(CPChooseItemDialog& d, short item) {
        Rect r;
        d.GetItemRect(item, &r);
        const uint32_t w = d.GetWindow()->Id();
        const float x = float((r.left + r.right) / 2), y = float((r.top + r.bottom) / 2);
        input.push_back(Mouse(PlatformEventKind::MouseDown, w, x, y));
        input.push_back(Mouse(PlatformEventKind::MouseUp, w, x, y));
    }

    PlatformScriptedInteraction ui;
    std::unique_ptr<PlatformScopedUI> scoped;
};

TEST_F(ChoosersTest, EqualTextsAreChosenApartByTheirRow) {
    CPChooseItemListDialog dialog(CPString("Choisir le compte"), nullptr, false);
    for (const char* name : {"Banque", "Banque", "Caisse"}) dialog.AddStringRow(Pascal(name));
    short row = -1;
    PlatformPoint where{120, 300};
    // No row at first: Return is refused (OK disabled); typing finds the first "Banque",
    // the down arrow the second, and Return chooses it.
    input.push_back(Key(0, '\r', 0));
    input.push_back(Key(0, 'b', 0));
    input.push_back(Key(0, kDown, 0));
    input.push_back(Key(0, '\r', 0));
    ASSERT_TRUE(dialog.ChooseOneItem(&row, &where));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(dialog.GetWindow()->Title(), "Choisir le compte");
    EXPECT_EQ(where.v, 120);
    EXPECT_EQ(where.h, 300);
    EXPECT_FALSE(dialog.LeftByTab());
}

TEST_F(ChoosersTest, TheDialogWidensUntilItsTitleBarHoldsThePrompt) {
    const struct {
        const char* prompt;
        bool editable;
        bool wider;
    } cases[] = {{"Choisir le compte", false, false},
                 {"Choisissez le compte destinataire des virements :", false, true},
                 {"Choisissez le compte de chacune des lignes du fichier que vous importez :", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        CPChooseItemListDialog dialog(CPString(c.prompt), nullptr, c.editable);
        const short base = c.editable ? 480 : 360;
        short width = 0, height = 0;
        dialog.GetSize(&width, &height);
        EXPECT_EQ(width > base, c.wider) << width;
        // The buttons keep their distance to the right edge; the list takes the room.
        Rect ok, list;
        dialog.GetItemRect(kCPChooseOK, &ok);
        dialog.GetItemRect(kCPChooseList, &list);
        EXPECT_EQ(width - ok.right, 16);
        EXPECT_EQ(list.right, width - (c.editable ? 128 : 16));
        if (c.editable) {
            Rect add;
            dialog.GetItemRect(kCPChooseAdd, &add);
            EXPECT_EQ(add.right, ok.right);
        }
    }
}

TEST_F(ChoosersTest, DoubleClickTabAndEscapeEndTheChoice) {
    {
        CPChooseItemListDialog dialog(CPString("Choisir"), nullptr, false);
        for (const char* name : {"Un", "Deux", "Trois"}) dialog.AddStringRow(Pascal(name));
        short row = 0;
        Click(dialog, 2, 1);
        Click(dialog, 2, 2);
        PlatformPoint where;
        ASSERT_TRUE(dialog.ChooseOneItem(&row, &where));
        EXPECT_EQ(row, 2);
    }
    {
        // Shift-Tab with a row selected: chosen, and the caller learns it was a Shift-Tab.
        CPChooseItemListDialog dialog(CPString("Choisir"), nullptr, false);
        for (const char* name : {"Un", "Deux"}) dialog.AddStringRow(Pascal(name));
        short row = 1;
        unsigned char key = 0;
        short modifiers = 0;
        PlatformPoint where;
        input.push_back(Key(0, '\t', 0, kPlatformShiftKey));
        ASSERT_TRUE(dialog.ChooseOneItem(&row, &key, &modifiers, &where));
        EXPECT_EQ(row, 1);
        EXPECT_EQ(key, 9);
        EXPECT_EQ(modifiers, kPlatformShiftKey);
    }
    {
        CPChooseItemListDialog dialog(CPString("Choisir"), CPString("Aucun"), false);
        dialog.AddStringRow(Pascal("Un"));
        {
            unsigned char title[256];
            CPDialogControlItem second(&dialog, 2);
            second.GetTitle(title);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Aucun");
        }
        short row = 0;
        PlatformPoint where;
        input.push_back(Key(0, 27, 0));
        EXPECT_FALSE(dialog.ChooseOneItem(&row, &where));
        EXPECT_EQ(row, 0);
    }
}

TEST_F(ChoosersTest, RecordsWithTheNoneRowTranslateIdsAndRows) {
    MemoryResourceStorage store;
    CPResourceSet set(store, CPFourCC("MODE"), 2);
    const short carte = AddRecord(set, 4, "Carte"), cheque = AddRecord(set, 7, "Ch\x8Fque");
    CPChooseResourceSetDialog none(CPString("Mode"), nullptr, &set, true, Pascal("Aucun"), false);
    CPChooseResourceSetDialog plain(CPString("Mode"), nullptr, &set, false, nullptr, false);
    const struct {
        CPChooseResourceSetDialog* dialog;
        short id, row;
    } toRow[] = {{&none, 0, 0}, {&none, carte, 1}, {&none, cheque, 2}, {&none, 99, 0},
                 {&plain, carte, 0}, {&plain, cheque, 1}, {&plain, 99, 0}};
    for (const auto& c : toRow) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.dialog->ItemToRow(c.id), c.row);
    }
    EXPECT_EQ(none.RowToItem(0), 0);
    EXPECT_EQ(none.RowToItem(2), cheque);
    EXPECT_EQ(plain.RowToItem(0), carte);
    EXPECT_EQ(plain.RowToItem(2), 0);  // past the set

    // A record no longer held opens on the none row; choosing it gives id 0.
    short id = 99;
    PlatformPoint where;
    input.push_back(Key(0, '\r', 0));
    ASSERT_TRUE(none.ChooseOneItem(&id, &where));
    EXPECT_EQ(id, 0);
}

TEST_F(ChoosersTest, EditButtonsFollowTheSelectionAndActOnTheSet) {
    MemoryResourceStorage store;
    AcceptingSet set(store, CPFourCC("MODE"), 2);
    AddRecord(set, 4, "Carte");
    const short cheque = AddRecord(set, 7, "Ch\x8Fque");
    CPChooseResourceSetDialog dialog(CPString("Modes"), nullptr, &set, false, nullptr, true);
    ASSERT_TRUE(dialog.IsEditable());
    short id = cheque;
    PlatformPoint where;
    // Delete the selected record: nothing is selected then, so Delete and OK are off and
    // a second press deletes nothing; Add makes a record, which is chosen.
    Press(dialog, kCPChooseDelete);
    Press(dialog, kCPChooseDelete);
    input.push_back(Key(0, '\r', 0));
    Press(dialog, kCPChooseAdd);
    input.push_back(Key(0, '\r', 0));
    ASSERT_TRUE(dialog.ChooseOneItem(&id, &where));
    EXPECT_FALSE(set.ResourceExists(cheque));
    EXPECT_EQ(set.GetResourcesCount(), 2);
    EXPECT_NE(id, 4);
    EXPECT_TRUE(set.ResourceExists(id));
}

TEST_F(ChoosersTest, DeletingAfterTheNoneRowRemovesTheSelectedRecordAndItsRow) {
    MemoryResourceStorage store;
    AcceptingSet set(store, CPFourCC("MODE"), 2);
    const short carte = AddRecord(set, 4, "Carte"), cheque = AddRecord(set, 7, "Ch\x8Fque");
    CPChooseResourceSetDialog dialog(CPString("Modes"), nullptr, &set, true, Pascal("Aucun"), true);
    // Row 2 is the second record: the first one must stay.
    short id = cheque;
    PlatformPoint where;
    Press(dialog, kCPChooseDelete);
    input.push_back(Key(0, 27, 0));
    EXPECT_FALSE(dialog.ChooseOneItem(&id, &where));
    EXPECT_TRUE(set.ResourceExists(carte));
    EXPECT_FALSE(set.ResourceExists(cheque));
    ASSERT_EQ(dialog.GetTextList().GetNbOfRows(), 2);
    unsigned char text[256];
    dialog.GetTextList().GetStringRow(1, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Carte");
}

TEST_F(ChoosersTest, SeveralItemsMonthsAndTheirHandleForm) {
    CPChooseMonthDialog months(CPString("Mois"), nullptr);
    bool all[12];
    std::fill(std::begin(all), std::end(all), true);
    // A full year opens with nothing chosen; February and March are then picked.
    ui.chooseAnswers = {std::vector<int16_t>{1, 2}};
    PlatformPoint where;
    unsigned char key = 0;
    short mods = 0;
    ASSERT_TRUE(months.ChooseMonths(all, 0, false, &key, &mods, &where));
    ASSERT_EQ(ui.choiceRequests.size(), 1u);
    EXPECT_EQ(ui.choiceRequests[0].rows.size(), 12u);
    EXPECT_TRUE(ui.choiceRequests[0].multiple);
    for (int m = 0; m < 12; ++m) EXPECT_EQ(all[m], m == 1 || m == 2) << m;

    CPChooseItemListDialog list(CPString("Choisir"), nullptr, false);
    for (const char* name : {"A", "B", "C", "D"}) list.AddStringRow(Pascal(name));
    Handle items = nullptr;
    ui.chooseAnswers = {std::vector<int16_t>{3, 0}};
    ASSERT_TRUE(list.ChooseItems(&items, 0, false, &where));
    ASSERT_NE(items, nullptr);
    short held[3] = {};
    std::memcpy(held, *items, sizeof held);
    EXPECT_EQ(held[0], 2);  // the count, then the items in row order
    EXPECT_EQ(held[1], 0);
    EXPECT_EQ(held[2], 3);
    PlatformDisposeHandle(items);

    // A row past the list chooses nothing; a cancelled choice leaves the ids alone.
    MemoryResourceStorage store;
    CPResourceSet set(store, CPFourCC("MODE"), 2);
    AddRecord(set, 4, "Carte");
    AddRecord(set, 7, "Esp\x88" "ces");
    std::vector<short> ids{7};
    ui.chooseAnswers = {std::vector<int16_t>{5}, std::nullopt, std::vector<int16_t>{0, 1}};
    EXPECT_FALSE(CPChooseResources(CPString("Modes"), &set, ids, false, where));
    EXPECT_FALSE(CPChooseResources(CPString("Modes"), &set, ids, false, where));
    EXPECT_EQ(ids, std::vector<short>{7});
    ASSERT_TRUE(CPChooseResources(CPString("Modes"), &set, ids, false, where));
    EXPECT_EQ(ids, (std::vector<short>{4, 7}));
}

}  // namespace
