// Pop-up, combo, completion, grouping and record-set items of the modal dialogs, and
// what the modal loop does besides items: the close box, dragging a movable dialog,
// the caret's blink and places kept between runs.
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/toolbox/PlatformMenus.h"
#include "tests/support/DialogResources.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MenuResources.h"
#include "tests/support/ScopedPreferences.h"
#include "ui/CPDialogGroupItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPResourceSetDialogItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string PText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

struct PStr {
    explicit PStr(const std::string& s) { CPDialogSetPString(s, b); }
    operator const unsigned char*() const { return b; }
    unsigned char b[256];
};

constexpr uint8_t kButton = kPlatformCtrlItem | kPlatformBtnCtrl;
constexpr uint8_t kResControl = kPlatformCtrlItem | kPlatformResCtrl;
constexpr char32_t kUp = 0xF700, kDown = 0xF701, kDelete = 0x7F;
constexpr short kDialog = 9040, kModeMenu = 9050, kSizeMenu = 9051, kControlMenu = 9052, kPopUpControl = 9041;

class ItemsTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(res.Ok());
        AddMenu(kModeMenu, "Mode", {"Carte", "Ch\x8Fque", "Esp\x8E" "ces", "Pr\x8El\x8Fvement", "Virement"});
        AddMenu(kSizeMenu, "Taille", {"9", "10", "12", "14"});
        AddMenu(kControlMenu, "P\x8Eriode", {"Jour", "Semaine", "Mois"});
        res.Add("CNTL", kPopUpControl, testdlg::CNTL({100, 10, 120, 160}, kPlatformPopupButtonProc, 0, kControlMenu));
        res.AddDialog(kDialog, {60, 60, 300, 460},
                      {{kButton, {200, 300, 220, 380}, "OK"},
                       {kButton, {200, 200, 220, 280}, "Annuler"},
                       {kPlatformUserItem, {10, 10, 30, 160}, ""},
                       {kPlatformEditText, {40, 10, 60, 140}, ""},
                       {kPlatformUserItem, {40, 140, 60, 160}, ""},
                       {kPlatformEditText, {70, 10, 90, 160}, ""},
                       {kResControl, {100, 10, 120, 160}, testdlg::CntlId(kPopUpControl)},
                       {kPlatformEditText, {130, 10, 150, 160}, ""}});
    }
    void AddMenu(short id, const std::string& title, const std::vector<std::string>& entries) {
        std::vector<TestMenuItem> items;
        for (const std::string& e : entries) items.push_back({e});
        const std::vector<uint8_t> bytes = MenuResourceBytes(id, title, items);
        res.Add("MENU", id, std::string(bytes.begin(), bytes.end()));
    }
    void Press(uint32_t window, char32_t ch, uint16_t mods = 0) { input.push_back(Key(window, ch, 0, mods)); }
    void Type(uint32_t window, const std::string& ascii) {
        for (char c : ascii) Press(window, char32_t(uint8_t(c)));
    }
    // Runs the loop until the queued input is used, giving every hit its default action.
    static void Drain(CPDialog& d, std::deque<PlatformEvent>& queue) {
        while (!queue.empty()) {
            const short item = d.WaitForAction();
            if (item > 2) d.HandleDefaultAction(item);
        }
    }
    static std::string ItemText(CPDialog& d, short item) {
        std::string s;
        PlatformGetDialogItemText(d.GetDialog(), item, s);
        return s;
    }

    ScopedPreferences prefs;
    testdlg::Resources res;
};

TEST_F(ItemsTest, PopUpMenusAreEditedByEntryAndTheirTextsStandAsGiven) {
    CPDialog d(kDialog);
    {
        CPDialogPopUpItem popUp(&d, 3, kModeMenu, 2);
        EXPECT_FALSE(popUp.UsesControl());
        EXPECT_EQ(popUp.GetNbOfItems(), 5);
        EXPECT_EQ(popUp.GetValue(), 2);
        EXPECT_FALSE(popUp.IsDirty());
        short index = 0;
        popUp.AddItem(PStr("Autre; (voir note)"), &index);
        popUp.AddItem(nullptr);
        EXPECT_EQ(index, 6);
        unsigned char text[256];
        popUp.GetItem(6, text);
        EXPECT_EQ(PText(text), "Autre; (voir note)");
        popUp.InsertItem(1, PStr("Aucun"));
        popUp.GetValue(text);
        EXPECT_EQ(PText(text), "Carte");  // the value is an entry number: it stays
        EXPECT_EQ(popUp.GetNbOfItems(), 8);
        // The entries added since construction go; the menu's own stay.
        popUp.ClearPopUpItem();
        EXPECT_EQ(popUp.GetNbOfItems(), 5);
        popUp.GetItem(1, text);
        EXPECT_EQ(PText(text), "Aucun");
    }
    // A menu that does not exist is the resource's error, and leaves no item behind.
    try {
        CPDialogPopUpItem missing(&d, 3, 4242, 1);
        ADD_FAILURE() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kResNotFound);
    }
    EXPECT_EQ(d.GetDialogItem(3), nullptr);
}

TEST_F(ItemsTest, APopUpChosenFromTheKeyboardSkipsDisabledEntries) {
    CPDialog d(kDialog);
    CPDialogPopUpItem popUp(&d, 3, kModeMenu, 1);
    popUp.SetItemEnable(2, false);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    ASSERT_TRUE(d.SetFocusItem(3));
    // A screen reader reads it as a combo box holding its entry.
    const PlatformAccessibleInfo info = PlatformGetDialogItemView(d.GetDialog(), 3)->AccessibleInfo();
    EXPECT_EQ(info.role, PlatformAccessibleRole::ComboBox);
    EXPECT_EQ(info.value, "Carte");
    EXPECT_TRUE(info.focusable);
    // Down skips the disabled second entry; space opens the menu, Down and Return choose.
    Press(w, kDown);
    Drain(d, input);
    EXPECT_EQ(popUp.GetValue(), 3);
    EXPECT_TRUE(popUp.IsDirty());
    popUp.SetDirty(false);
    Press(w, ' ');
    Press(w, kDown);
    Press(w, '\r');
    EXPECT_EQ(d.WaitForAction(), 3);
    EXPECT_TRUE(d.HandleDefaultAction(3));  // an entry chosen: the dialog may end
    EXPECT_EQ(popUp.GetValue(), 4);
    EXPECT_TRUE(popUp.IsDirty());
    // Escape in the menu chooses nothing.
    Press(w, ' ');
    Press(w, 27);
    EXPECT_EQ(d.WaitForAction(), 3);
    EXPECT_FALSE(d.HandleDefaultAction(3));
    EXPECT_EQ(popUp.GetValue(), 4);
}

TEST_F(ItemsTest, APopUpControlShowsItsMenuAndIsDirtyWhenTheUserPicks) {
    CPDialog d(kDialog);
    auto* button = dynamic_cast<PlatformPopUpButton*>(PlatformGetDialogItemView(d.GetDialog(), 7));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->NumberOfItems(), 3);
    EXPECT_EQ(button->ItemAt(2)->Title(), "Mois");
    CPDialogPopUpItem popUp(&d, 7, 0, 1);
    EXPECT_TRUE(popUp.UsesControl());
    EXPECT_EQ(popUp.GetValue(), 1);
    EXPECT_FALSE(popUp.IsDirty());
    button->SelectItem(2);  // as the platform's tracking leaves it
    EXPECT_EQ(popUp.GetValue(), 3);
    EXPECT_TRUE(popUp.IsDirty());
    popUp.SetDirty(false);
    EXPECT_FALSE(popUp.IsDirty());
    popUp.AddItem(PStr("Ann\x8E" "e"));
    EXPECT_EQ(button->NumberOfItems(), 4);
    EXPECT_EQ(button->ItemAt(3)->Title(), "Année");
    EXPECT_EQ(PlatformGetControlMaximum(popUp.GetControl()), 4);
}

TEST_F(ItemsTest, ADialogWhosePopUpHasNoMenuIsNotMade) {
    res.Add("CNTL", 9043, testdlg::CNTL({0, 0, 20, 100}, kPlatformPopupButtonProc, 0, 4343));
    res.AddDialog(9044, {0, 0, 100, 200}, {{kButton, {70, 100, 90, 180}, "OK"}, {kResControl, {10, 10, 30, 110}, testdlg::CntlId(9043)}});
    try {
        CPDialog d(9044);
        ADD_FAILURE() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kResNotFound);
    }
    EXPECT_TRUE(PlatformWindowServer::Shared().Windows().empty());
}

TEST_F(ItemsTest, FontAndSizePopUpsFallBackWhenAbsent) {
    CPDialog d(kDialog);
    CPDialogSizesPopUpItem sizes(&d, 3, kSizeMenu, 13);
    EXPECT_EQ(sizes.GetValue(), 1);  // 13 is not there: 9
    EXPECT_EQ(sizes.GetSize(), 9);
    EXPECT_TRUE(sizes.SetSize(12));
    EXPECT_EQ(sizes.GetSize(), 12);
    EXPECT_FALSE(sizes.SetSize(11));
    EXPECT_EQ(sizes.GetSize(), 12);
}

// A combo whose chooser is a dialog of its own, run from the combo's key filter inside
// the outer dialog's modal loop; it answers the row typed and ends as Tab ends it.
class NestedChooserCombo : public CPDialogComboItem {
public:
    using CPDialogComboItem::CPDialogComboItem;
    bool ChooseItem(short* value, short* modifiers, unsigned char* key) override {
        ++calls;
        firstKey = *key;
        CPDialog chooser(9010);
        CPDialogTextItem answer(&chooser, 4, PStr(std::string(1, char(*key))), false);
        chooser.Show();
        const short item = [&] {
            for (;;) {
                const short hit = chooser.WaitForAction();
                if (hit == 1 || hit == 2) return hit;
            }
        }();
        if (item != 1) return false;
        unsigned char text[256];
        answer.GetText(text);
        *value = short(std::atoi(PText(text).c_str()));
        *key = kPlatformTabChar;
        *modifiers = 0;
        return true;
    }
    int calls = 0;
    unsigned char firstKey = 0;
};

TEST_F(ItemsTest, ComboKeysMoveThroughEntriesOrOpenAChooserInsideTheLoop) {
    res.AddDialog(9010, {100, 100, 230, 480}, testdlg::PromptItems());
    CPDialog d(kDialog);
    Point position{-1, -1};
    NestedChooserCombo combo(&d, 4, 5, kModeMenu, 1, &position, true);
    CPDialogTextItem next(&d, 6);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    ASSERT_TRUE(d.SetFocusItem(4));
    EXPECT_EQ(ItemText(d, 4), "Carte");
    // Up at the first entry does nothing; Down shows the second; backspace the first.
    const struct {
        char32_t key;
        short value;
        bool dirty;
    } steps[] = {{kUp, 1, false}, {kDown, 2, true}, {kDelete, 1, true}, {kDown, 2, true}, {kDown, 3, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(int(s.key));
        Press(w, s.key);
        Drain(d, input);
        EXPECT_EQ(combo.GetValue(), s.value);
        EXPECT_EQ(combo.IsDirty(), s.dirty);
    }
    EXPECT_EQ(ItemText(d, 4), "Esp\x8E" "ces");
    // "5": the chooser opens with that key in its own modal loop; Return there chooses
    // entry 5, and its Tab sends the focus past the combo's text at the next wait.
    Press(w, '5');
    Press(0, '\r');
    EXPECT_EQ(d.WaitForAction(), 4);
    EXPECT_EQ(combo.calls, 1);
    EXPECT_EQ(combo.firstKey, '5');
    EXPECT_EQ(combo.GetValue(), 5);
    EXPECT_EQ(ItemText(d, 4), "Virement");
    EXPECT_EQ(d.WaitForAction(), 6);  // no event needed
    EXPECT_EQ(d.GetFocusItem(), 6);
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(PlatformWindowServer::Shared().ModalWindow(), d.GetWindow());
}

TEST_F(ItemsTest, ComboParts) {
    CPDialog d(kDialog);
    Rect text0, popUp0;
    d.GetItemRect(4, &text0);
    d.GetItemRect(5, &popUp0);
    {
        Point position{-1, -1};
        CPMonthsComboItem months(&d, 4, 5, kModeMenu, 0, &position, false);
        // The parts join: the text loses 5 pixels, the pop-up grows 4 to the left.
        Rect t, p;
        d.GetItemRect(4, &t);
        d.GetItemRect(5, &p);
        EXPECT_EQ(t.right, text0.right - 5);
        EXPECT_EQ(p.left, popUp0.left - 4);
        EXPECT_EQ(p.bottom, popUp0.bottom - 1);
        EXPECT_TRUE(months.IsUndefined());
        months.SetUndefined(true);  // showing entry 0 does nothing
        EXPECT_TRUE(months.IsUndefined());
        months.SetUndefined(false);
        EXPECT_EQ(months.GetValue(), 1);
        unsigned char key = '3';
        EXPECT_FALSE(months.CharFilter(0, &key));
        EXPECT_EQ(months.GetValue(), 3);
        // Entries 2 and 3 disabled: the chooser lists 1, 4 and 5.
        months.SetItemEnable(2, false);
        months.SetItemEnable(3, false);
        EXPECT_EQ(months.ChoosableEntries(), (std::vector<short>{1, 4, 5}));
    }
    Rect t, p;
    d.GetItemRect(4, &t);
    d.GetItemRect(5, &p);
    EXPECT_EQ(t.right, text0.right);  // given back when the combo goes
    EXPECT_EQ(p.left, popUp0.left);
}

// Candidates from a fixed list, as the feature subsystems give theirs.
class WordsItem : public CPDialogAutoTextItem {
public:
    WordsItem(CPDialog* d, short item, std::vector<std::string> words) : CPDialogAutoTextItem(d, item), fWords(std::move(words)) {}
    bool SetFilter(const unsigned char* prefix) override {
        fFound.clear();
        const std::string p = PText(prefix);
        for (const std::string& w : fWords)
            if (w.compare(0, p.size(), p) == 0) fFound.push_back(w);
        return !fFound.empty();
    }
    short GetNbOfItems() override { return short(fFound.size()); }
    void GetNthItem(short n, unsigned char* text) override { CPDialogSetPString(fFound[size_t(n - 1)], text); }

private:
    std::vector<std::string> fWords, fFound;
};

TEST_F(ItemsTest, CompletionShowsTheCandidatesRestSelected) {
    CPDialog d(kDialog);
    WordsItem words(&d, 8, {"Loyer", "Loisirs", "Assurance"});
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    ASSERT_TRUE(d.SetFocusItem(8));
    auto state = [&] {
        PlatformTextEditState te;
        PlatformGetDialogTextEdit(d.GetDialog(), te);
        return te.text + "|" + std::to_string(te.selStart) + "-" + std::to_string(te.selEnd);
    };
    const struct {
        char32_t key;
        const char* shown;
    } steps[] = {
        {'L', "Loyer|1-5"},   {'o', "Loyer|2-5"},  {kDown, "Loisirs|2-7"}, {kDown, "Loyer|2-5"},
        {kUp, "Loisirs|2-7"}, {kDelete, "L|1-1"},  {'x', "Lx|2-2"},        {kDelete, "L|1-1"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.shown);
        Press(w, s.key);
        Drain(d, input);
        EXPECT_EQ(state(), s.shown);
    }
    EXPECT_TRUE(words.IsDirty());
    // The caret moved away from the typed prefix: completion stops.
    PlatformTESetSelect(d.GetDialog(), 0, 0);
    Type(w, "A");
    Drain(d, input);
    EXPECT_FALSE(words.GetModeAuto());
    EXPECT_EQ(state(), "AL|1-1");
    words.SetModeAuto(true, true);
    Type(w, "As");
    Drain(d, input);
    EXPECT_EQ(state(), "Assurance|2-9");
}

TEST_F(ItemsTest, GroupsShowHideAndMoveTheirItems) {
    res.Add("CNTL", 9045, testdlg::CNTL({10, 10, 110, 210}, kPlatformGroupBoxTextTitleProc, 0, 0, 0, "Options"));
    res.Add("CNTL", 9046, testdlg::CNTL({10, 220, 110, 390}, kPlatformGroupBoxTextTitleProc, 0, 0, 0, ""));
    res.AddDialog(9047, {40, 40, 600, 440},
                  {{kButton, {160, 300, 180, 380}, "OK"},
                   {kButton, {160, 200, 180, 280}, "Annuler"},
                   {kResControl, {10, 10, 110, 210}, testdlg::CntlId(9045)},
                   {kPlatformCtrlItem | kPlatformChkCtrl, {30, 20, 50, 200}, "Arrondir"},
                   {kPlatformStatText, {60, 20, 80, 200}, "Texte"},
                   {kResControl, {10, 220, 110, 390}, testdlg::CntlId(9046)},
                   {kPlatformCtrlItem | kPlatformChkCtrl, {430, 240, 450, 380}, "Panneau"},
                   {kPlatformUserItem, {200, 20, 220, 220}, ""},
                   {kPlatformUserItem, {230, 20, 260, 24}, ""},
                   {kPlatformEditText, {300, 20, 320, 200}, "abc"},
                   {kPlatformUserItem, {410, 220, 510, 390}, ""},
                   {kPlatformUserItem, {0, 0, 10, 10}, ""}});
    CPDialog d(9047);
    struct Told : CPDialogItem {
        using CPDialogItem::CPDialogItem;
        void Shown() override { ++shown; }
        void Hidden() override { ++hidden; }
        int shown = 0, hidden = 0;
    } check(&d, 4);
    CPDialogGroupBoxTitleItem box(&d, 3, 4, 5, PStr("R\x8Eglages"));
    check.shown = 0;
    EXPECT_EQ(PlatformGetControlTitle(box.GetControl()), "R\x8Eglages");
    EXPECT_TRUE(box.IsInside(4));   // a control: embedded
    // A point on an item inside the box is the item's, not the box's.
    EXPECT_EQ(PlatformFindDialogItem(d.GetDialog(), {40, 100}), 3);
    EXPECT_EQ(PlatformFindDialogItem(d.GetDialog(), {100, 100}), 2);
    box.Hide();
    EXPECT_TRUE(d.IsItemHidden(4));
    EXPECT_TRUE(d.IsItemHidden(5));
    EXPECT_EQ(check.hidden, 1);
    box.Show();
    EXPECT_FALSE(d.IsItemHidden(4));
    EXPECT_FALSE(d.IsItemHidden(5));
    EXPECT_EQ(check.shown, 1);
    Rect r;
    box.Hide();
    box.GetItemsRect(&r);  // laid out, not far to the right
    EXPECT_EQ(r.left, 10);
    box.Show();
    box.Embed(30, 32);  // items past the list are no one's
    box.Hide();
    box.Show();
    EXPECT_FALSE(d.IsItemHidden(4));

    // A panel designed 400 pixels below its target is shown over it and hides with it.
    CPDialogGroupBoxItem target(&d, 6);
    CPDialogPanelItem panel(&d, 11, 7, 7, target, true);
    d.GetItemRect(7, &r);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.left, 240);
    target.Hide();
    EXPECT_TRUE(d.IsItemHidden(7));
    target.Show();
    EXPECT_FALSE(d.IsItemHidden(7));

    // Lines are three pixels across; a disabled text's frame stands in for it.
    CPDialogLineItem line(&d, 8, false), upright(&d, 9, true);
    d.GetItemRect(8, &r);
    EXPECT_EQ(r.bottom - r.top, 3);
    EXPECT_EQ(r.right - r.left, 200);
    d.GetItemRect(9, &r);
    EXPECT_EQ(r.right - r.left, 3);
    {
        CPDialogDisabledTextItem frame(&d, 12, 10);
        EXPECT_FALSE(d.IsItemHidden(10));
        EXPECT_TRUE(d.IsItemHidden(12));
        frame.EnableText(false);
        EXPECT_TRUE(d.IsItemHidden(10));
        EXPECT_FALSE(d.IsItemHidden(12));
        d.GetItemRect(12, &r);
        EXPECT_EQ(r.top, 296);
        EXPECT_EQ(r.right, 204);
    }
    EXPECT_FALSE(d.IsItemHidden(10));
}

// A set whose order can be sorted, counting the sorts.
class SortableSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    bool CanSortResources() override { return true; }
    void SortResources() override { ++sorts; }
    int sorts = 0;
};

class RecordItemsTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        AddMenu(9053, "Tiers", {});
        AddMenu(9054, "Tiers", {"Aucun"});
        for (short id : {4, 7, 9}) AddRecord(id, id == 4 ? "Banque" : id == 7 ? "Caisse" : "Dupont");
    }
    void AddRecord(short id, const std::string& name) {
        const char data[2] = {};
        unsigned char n[256];
        CPDialogSetPString(name, n);
        set.AddResource(id, n, data, 2, nullptr);
    }
    MemoryResourceStorage store;
    SortableSet set{store, CPFourCC("TIER"), 2};
};

TEST_F(RecordItemsTest, AListFollowsItsSetAndGivesIds) {
    CPDialog d(908, nullptr, PStr("Tiers"));
    {
        CPResourceSetListItem list(&d, &set, true, PStr("Aucun"), 3, true);
        ASSERT_EQ(list.GetNbOfRows(), 4);
        unsigned char text[256];
        list.GetStringRow(0, text);
        EXPECT_EQ(PText(text), "Aucun");
        list.GetStringRow(2, text);
        EXPECT_EQ(PText(text), "Caisse");
        list.SelectRow(0, true);
        list.SelectRow(2, true);
        CPArray_T<short> ids;
        list.GetSelection(ids);
        ASSERT_EQ(ids.GetNumItems(), 2u);
        short id = -1;
        ids.GetArrayItem(1, id);
        EXPECT_EQ(id, 0);
        ids.GetArrayItem(2, id);
        EXPECT_EQ(id, 7);
        // A record added takes its row and the selection alone; one removed leaves.
        AddRecord(12, "Epicerie");
        EXPECT_EQ(list.GetNbOfRows(), 5);
        short row = -1;
        ASSERT_TRUE(list.GetFirstSelectedRow(&row));
        EXPECT_EQ(row, 4);
        set.RemoveResource(7);
        EXPECT_EQ(list.GetNbOfRows(), 4);
        list.GetStringRow(2, text);
        EXPECT_EQ(PText(text), "Dupont");
        // Type-ahead reads the rows' texts from the set.
        list.HandleKeyDown('d', 0);
        ASSERT_TRUE(list.GetFirstSelectedRow(&row));
        EXPECT_EQ(row, 2);
        // Marks: a byte in the row; the selection then gives the marked ones.
        list.EnableMarks(true);
        ids.Clear();
        ids.AddItem(short(9));
        ids.AddItem(short(0));
        list.SetSelection(ids);
        EXPECT_TRUE(list.RowIsMarked(2));
        EXPECT_TRUE(list.RowIsMarked(0));
        list.GetSelection(ids);
        ASSERT_EQ(ids.GetNumItems(), 2u);
    }
    CPResourceSetListItem plain(&d, &set, false, nullptr, 3, true);
    unsigned char text[256];
    plain.GetStringRow(0, text);
    EXPECT_EQ(PText(text), "Banque");
    CPArray_T<short> ids;
    ids.AddItem(short(0));
    ids.AddItem(short(999));
    plain.SetSelection(ids);
    plain.GetSelection(ids);
    EXPECT_EQ(ids.GetNumItems(), 0u);
}

TEST_F(RecordItemsTest, APopUpPutsItsCommandsAboveTheRecords) {
    CPDialog d(kDialog);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    CPResourceSetPopUpItem popUp(&d, 3, &set, 9053, 7, true, false, false, true, true);
    ASSERT_EQ(popUp.GetNbOfItems(), 6);
    unsigned char text[256];
    popUp.GetItem(3, text);
    EXPECT_EQ(PText(text), "-");
    popUp.GetItem(4, text);
    EXPECT_EQ(PText(text), "Banque");
    EXPECT_EQ(popUp.GetUndefinedEntry(), 3);
    EXPECT_EQ(popUp.GetFirstRecordEntry(), 4);
    EXPECT_EQ(popUp.GetValue(), 7);
    EXPECT_EQ(popUp.GetFirstItem(), 3);
    EXPECT_EQ(popUp.GetLastItem(), 6);
    popUp.SetValue(0);
    EXPECT_EQ(popUp.CPDialogPopUpItem::GetValue(), 3);
    // Choosing the sort entry and answering no leaves the set and the record shown.
    popUp.SetValue(9);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    ASSERT_TRUE(d.SetFocusItem(3));
    ui.yesNoAnswers = {false};
    Press(w, ' ');
    for (int i = 0; i < 3; ++i) Press(w, kUp);  // Dupont, Caisse, Banque, past the separator to Trier
    Press(w, '\r');
    EXPECT_EQ(d.WaitForAction(), 3);
    EXPECT_FALSE(d.HandleDefaultAction(3));  // never ends the dialog
    EXPECT_EQ(set.sorts, 0);
    EXPECT_EQ(popUp.GetValue(), 9);
    EXPECT_TRUE(ui.yesNoAnswers.empty());  // the question was asked
    // The set grows: the menu follows.
    AddRecord(2, "Alpha");
    EXPECT_EQ(popUp.GetNbOfItems(), 7);
}

TEST_F(RecordItemsTest, APopUpControlsMenuIsLeftAsItWasLoaded) {
    CPDialog d(kDialog);
    {
        CPResourceSetPopUpItem popUp(&d, 7, &set, 0, 9, true, true, true, false, false);
        EXPECT_EQ(popUp.GetValue(), 9);
        EXPECT_GT(PlatformCountMenuItems(PlatformGetControlMenuHandle(popUp.GetControl())), 3);
    }
    MenuHandle menu = PlatformGetControlMenuHandle(PlatformGetDialogItemAsControl(d.GetDialog(), 7));
    ASSERT_EQ(PlatformCountMenuItems(menu), 3);
    unsigned char text[256];
    PlatformGetMenuItemText(menu, 1, text);
    EXPECT_EQ(PText(text), "Jour");
}

TEST_F(RecordItemsTest, ACombosUndefinedEntryIsTheMenusOwn) {
    CPDialog d(kDialog);
    Point position{-1, -1};
    {
        CPResourceSetComboItem combo(&d, 4, 5, 9054, &set, 0, false, false, false, false, &position, false);
        EXPECT_EQ(combo.GetUndefinedEntry(), 1);
        EXPECT_EQ(combo.GetFirstRecordEntry(), 2);
        EXPECT_TRUE(combo.IsUndefined());
        EXPECT_EQ(ItemText(d, 4), "Aucun");
        combo.SetValue(7);
        EXPECT_FALSE(combo.IsUndefined());
        EXPECT_EQ(ItemText(d, 4), "Caisse");
        combo.SetValue(0);
        EXPECT_TRUE(combo.IsUndefined());
        EXPECT_EQ(combo.GetLastItem(), 4);
    }
    CPResourceSetComboItem bare(&d, 4, 5, 9053, &set, 9, false, false, false, false, &position, false);
    EXPECT_EQ(bare.GetUndefinedEntry(), 0);
    EXPECT_EQ(bare.GetValue(), 9);
    bare.SetValue(0);  // no undefined entry: the entry shown stays
    EXPECT_EQ(bare.GetValue(), 9);
}

// The arrows and backspace move by entries, whatever ids the records bear: from the
// undefined entry Down shows the first record (id 4, not the record whose id is 1).
TEST_F(RecordItemsTest, ACombosArrowsStepThroughItsRecordsWhateverTheirIds) {
    CPDialog d(kDialog);
    Point position{-1, -1};
    CPResourceSetComboItem combo(&d, 4, 5, 9054, &set, 0, false, false, false, false, &position, false);
    const struct {
        unsigned char key;
        short id;
        const char* text;
    } steps[] = {{kPlatformDownArrowChar, 4, "Banque"}, {kPlatformDownArrowChar, 7, "Caisse"},
                 {kPlatformDownArrowChar, 9, "Dupont"}, {kPlatformDownArrowChar, 9, "Dupont"},
                 {kPlatformUpArrowChar, 7, "Caisse"},   {kPlatformBackspaceChar, 0, "Aucun"},
                 {kPlatformUpArrowChar, 0, "Aucun"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        unsigned char key = s.key;
        EXPECT_TRUE(combo.CharFilter(0, &key));
        EXPECT_EQ(combo.GetValue(), s.id);
        EXPECT_EQ(ItemText(d, 4), s.text);
    }
}

// A key typed in a record combo opens the set's chooser with that key as the list's
// first keystroke: the row of the record it begins is the one Return takes.
TEST_F(RecordItemsTest, AKeyTypedInARecordComboStartsItsChooserOnTheRecordItBegins) {
    PlatformScriptedInteraction ui; // the chooser runs as a dialog
    PlatformScopedUI scoped(ui);
    CPDialog d(kDialog);
    Point position{-1, -1};
    CPResourceSetComboItem combo(&d, 4, 5, 9054, &set, 0, false, false, false, false, &position, false);
    CPDialogTextItem next(&d, 6);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    ASSERT_TRUE(d.SetFocusItem(4));
    Press(w, 'c');
    Press(0, '\r');
    EXPECT_EQ(d.WaitForAction(), 4);
    EXPECT_EQ(combo.GetValue(), 7);
    EXPECT_EQ(ItemText(d, 4), "Caisse");
    EXPECT_TRUE(input.empty());
}

class LoopTest : public ItemsTest {};

TEST_F(LoopTest, TheCloseBoxIsTheCancelButton) {
    CPDialog d(kDialog);
    d.Show();
    PlatformWindow* w = d.GetWindow();
    // The desktop's close button asks; the window stays for the program to close.
    EXPECT_FALSE(w->PerformClose());
    EXPECT_EQ(d.WaitForAction(), 2);
    EXPECT_TRUE(w->IsVisible());
    d.SetButtonState(2, false);
    const uint32_t beeps = PlatformBeepCount();
    EXPECT_FALSE(w->PerformClose());
    EXPECT_EQ(d.WaitForAction(), -1);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
}

TEST_F(LoopTest, AMovableDialogIsDraggedByItsBackground) {
    CPDialog d(kDialog);
    d.Show();
    const uint32_t w = d.GetWindow()->Id();
    const Point before = d.GetPosition();
    PlatformEvent down = Mouse(PlatformEventKind::MouseDown, w, 300, 100);
    down.global = {before.h + 300.0f, before.v + 100.0f};
    PlatformEvent drag = Mouse(PlatformEventKind::MouseDragged, w, 300, 100);
    drag.global = {before.h + 340.0f, before.v + 150.0f};
    PlatformEvent up = Mouse(PlatformEventKind::MouseUp, w, 340, 150);
    up.global = drag.global;
    input = {down, drag, up};
    EXPECT_EQ(d.WaitForAction(), -1);
    EXPECT_EQ(d.GetPosition().h, before.h + 40);
    EXPECT_EQ(d.GetPosition().v, before.v + 50);
    EXPECT_TRUE(input.empty());
}

TEST_F(LoopTest, TheCaretBlinksWhileTheLoopWaits) {
    CPDialog d(kDialog);
    CPDialogTextItem text(&d, 6);
    d.Show();
    ASSERT_TRUE(d.SetFocusItem(6));
    auto* field = dynamic_cast<PlatformTextField*>(PlatformGetDialogItemView(d.GetDialog(), 6));
    ASSERT_NE(field, nullptr);
    std::vector<bool> seen;
    // Input comes after 40 ticks: the caret went out once on the way, and is back with the key.
    PlatformTimer::Schedule(40.0 / 60, false, {PlatformRunLoopMode::ModalPanel}, [&] {
        seen.push_back(field->CaretShown());
        PlatformEventPump::Shared().Post(Key(d.GetWindow()->Id(), 'a', 0));
    });
    backend->SetInputSource([](uint32_t) { return false; });
    EXPECT_EQ(d.WaitForAction(), 6);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0]);
    EXPECT_TRUE(field->CaretShown());
}

TEST_F(LoopTest, APlaceIsKeptForTheNextRunOnTheVisibleScreen) {
    {
        static Point sRun1{-1, -1};
        CPDialog d(kDialog);
        CPStackDialogPos pos(&d, &sRun1);
        EXPECT_EQ(d.GetPosition().h, 60);
        d.SetPosition({200, 500});
    }
    PlatformPreferences::ResetShared();  // a new run reads the file again
    {
        static Point sRun2{-1, -1};
        CPDialog d(kDialog);
        CPStackDialogPos pos(&d, &sRun2);
        EXPECT_EQ(d.GetPosition().h, 500);
        EXPECT_EQ(d.GetPosition().v, 200);
    }
    // A place the screen no longer holds is brought back onto it.
    PlatformPreferences::Shared().SetString(CPStackDialogPos::PreferenceKey(kDialog), "5000,3000");
    PlatformPreferences::Shared().SetString(CPStackDialogPos::PreferenceKey(908), "12,zz");
    {
        static Point sRun3{-1, -1};
        CPDialog d(kDialog);
        CPStackDialogPos pos(&d, &sRun3);
        const PlatformFRect screen = PlatformWindowServer::Shared().VisibleScreenFrame();
        EXPECT_EQ(d.GetPosition().h, short(screen.MaxX() - 400));
        EXPECT_EQ(d.GetPosition().v, short(screen.MaxY() - 240));
        static Point sOther{-1, -1};
        CPDialog list(908);
        const Point resourcePlace = list.GetPosition();
        CPStackDialogPos listPos(&list, &sOther);  // a damaged value is not a place
        EXPECT_EQ(list.GetPosition().h, resourcePlace.h);
    }
}

}  // namespace
