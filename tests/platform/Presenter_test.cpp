// What the desktop presenter relies on, checked without a display: keys and modifiers
// as GDK hands them over, the damaged part of a window, the window life a presenter
// hears of, backing images at a device scale, and the views' own descriptions.
#include "platform/backend/gtk3/PlatformGtkAccessible.h"
#include "platform/backend/gtk3/PlatformGtkInput.h"
#include "platform/event/PlatformKeys.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/kit/PlatformMenuStrip.h"
#include "platform/kit/PlatformTableView.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "tests/support/HeadlessFixture.h"

#include <atk/atk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// GDK's modifier bits, as the X server sends them.
constexpr unsigned kShift = 1u << 0, kLock = 1u << 1, kControl = 1u << 2, kAlt = 1u << 3, kSuper = 1u << 26;

TEST(PresenterInput, KeysBecomeTheProgramsKeys) {
    struct Case {
        const char* keyval;
        unsigned state;
        bool gives;
        char32_t ch;
        uint8_t code;
        uint16_t modifiers;
        bool pad;
    };
    const Case cases[] = {
        {"Return", 0, true, U'\r', 0x24, 0, false},
        {"KP_Enter", 0, true, 0x03, 0x4C, 0, true},
        {"Tab", 0, true, U'\t', 0x30, 0, false},
        {"ISO_Left_Tab", kShift, true, U'\t', 0x30, kPlatformShiftKey, false},
        {"BackSpace", 0, true, 0x7F, 0x33, 0, false},
        {"Delete", 0, true, 0xF728, 0x75, 0, false},
        {"Left", 0, true, 0xF702, 0x7B, 0, true},
        {"Page_Down", 0, true, 0xF72D, 0x79, 0, false},
        {"Escape", 0, true, 0x1B, 0x35, 0, false},
        {"F10", 0, true, 0xF70D, 0x6D, 0, false},
        {"F10", kShift, true, 0xF70D, 0x6D, kPlatformShiftKey, false},
        {"Menu", 0, true, 0xF735, 0x6E, 0, false},
        {"o", kControl, true, U'o', 0x1F, kPlatformCmdKey, false},
        {"W", kControl | kShift, true, U'W', 0x0D, kPlatformCmdKey | kPlatformShiftKey, false},
        {"eacute", 0, true, U'é', 0xFF, 0, false},
        // The pad's digits have codes of their own, 8 and 9 past the gap at 0x5A.
        {"KP_0", 0, true, U'0', 0x52, 0, true},
        {"KP_5", 0, true, U'5', 0x57, 0, true},
        {"KP_7", 0, true, U'7', 0x59, 0, true},
        {"KP_8", 0, true, U'8', 0x5B, 0, true},
        {"KP_9", 0, true, U'9', 0x5C, 0, true},
        {"KP_Decimal", 0, true, U'.', 0x41, 0, true},
        {"KP_Subtract", 0, true, U'-', 0x4E, 0, true},
        {"5", 0, true, U'5', 0x17, 0, false},
        {"dead_acute", 0, false, 0, 0, 0, false},
        {"Shift_L", kShift, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyval);
        const unsigned keyval = PlatformGtkKeyval(c.keyval);
        ASSERT_NE(keyval, 0u);
        PlatformEvent e;
        ASSERT_EQ(PlatformGtkKeyEvent(keyval, c.state, PlatformGtkCommandKey::Control, e), c.gives);
        if (!c.gives) continue;
        EXPECT_EQ(e.kind, PlatformEventKind::KeyDown);
        EXPECT_EQ(uint32_t(e.ch), uint32_t(c.ch));
        EXPECT_EQ(e.classicKey, c.code);
        EXPECT_EQ(e.modifiers, c.modifiers);
        EXPECT_EQ(e.numericPad, c.pad);
    }
    EXPECT_EQ(PlatformGtkKeyval("no such key"), 0u);
}

TEST(PresenterInput, TheCommandModifierIsASetting) {
    struct Case {
        unsigned state;
        PlatformGtkCommandKey command;
        uint16_t modifiers;
    };
    const Case cases[] = {
        {kControl, PlatformGtkCommandKey::Control, kPlatformCmdKey},
        {kSuper, PlatformGtkCommandKey::Control, kPlatformControlKey},
        {kControl, PlatformGtkCommandKey::Super, kPlatformControlKey},
        {kSuper, PlatformGtkCommandKey::Super, kPlatformCmdKey},
        {kAlt | kShift | kLock, PlatformGtkCommandKey::Control, kPlatformOptionKey | kPlatformShiftKey | kPlatformAlphaLock},
        {0, PlatformGtkCommandKey::Super, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(PlatformGtkModifiers(c.state, c.command), c.modifiers);
    }
}

TEST(PresenterInput, CommittedCharactersKeepTheirKeyCodes) {
    // What an input method commits: a composed letter has no key of its own.
    const PlatformEvent composed = PlatformGtkCharacterEvent(U'é', 0);
    EXPECT_EQ(composed.kind, PlatformEventKind::KeyDown);
    EXPECT_EQ(uint32_t(composed.ch), uint32_t(U'é'));
    EXPECT_EQ(composed.classicKey, 0xFF);
    EXPECT_EQ(PlatformGtkCharacterEvent(U' ', 0).classicKey, 0x31);
    EXPECT_EQ(PlatformGtkCharacterEvent(U'e', kPlatformOptionKey).classicKey, 0x0E);
    EXPECT_EQ(PlatformGtkCharacterEvent(U'e', kPlatformOptionKey).modifiers, kPlatformOptionKey);
}

TEST(PresenterInput, DamageIsClippedToTheWindow) {
    struct Case {
        const char* name;
        PlatformLongRect damage;
        PlatformLongRect area;
    };
    const Case cases[] = {
        {"inside", {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"over the edges", {-5, -8, 300, 500}, {0, 0, 200, 100}},
        {"outside", {250, 10, 260, 20}, {}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlatformGtkDamageArea(c.damage, PlatformFSize{100, 200}), c.area);
    }
}

// A back end that keeps what a presenter would hear.
class RecordingBackend : public PlatformHeadlessBackend {
public:
    void WindowChanged(PlatformWindow&, PlatformWindowChange change) override { changes.push_back(change); }
    void Present(PlatformWindow&, const PlatformLongRect& damage) override { presented.push_back(damage); }
    std::vector<PlatformWindowChange> changes;
    std::vector<PlatformLongRect> presented;
};

class Painted : public PlatformView {
public:
    using PlatformView::PlatformView;
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor({0, 0, 0, 1});
        c.FillRect(PlatformMakeRect(10, 0, 1, Bounds().size.height));
    }
};

TEST(Presenter, WindowsTellTheirLifeAndOnlyWhatChanged) {
    PlatformWindowServer::Shared().Reset();
    RecordingBackend backend;
    PlatformView content(PlatformMakeRect(0, 0, 200, 100));
    Painted part(PlatformMakeRect(20, 30, 40, 10));
    content.AddSubview(&part);
    {
        PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(50, 60, 200, 100), "Un");
        window.SetContentView(&content);
        window.OrderFront();
        PlatformWindowServer::Shared().PresentWindows();
        ASSERT_EQ(backend.presented.size(), 1u);
        EXPECT_EQ(backend.presented[0], (PlatformLongRect{0, 0, 100, 200}));

        // Nothing changed: nothing to copy.
        PlatformWindowServer::Shared().PresentWindows();
        EXPECT_EQ(backend.presented.size(), 1u);

        // One view changed: its rectangle alone.
        part.SetNeedsDisplay();
        PlatformWindowServer::Shared().PresentWindows();
        ASSERT_EQ(backend.presented.size(), 2u);
        EXPECT_EQ(backend.presented[1], (PlatformLongRect{30, 20, 40, 60}));

        // A part of a view, and drawing outside Draw(), on fractional edges: whole points outward.
        part.SetNeedsDisplayInRect(PlatformMakeRect(0.5f, 0, 2, 3));
        PlatformWindowServer::Shared().PresentWindows();
        ASSERT_EQ(backend.presented.size(), 3u);
        EXPECT_EQ(backend.presented[2], (PlatformLongRect{30, 20, 33, 23}));
        if (auto context = part.LockFocus()) context->FillRect(PlatformMakeRect(0, 0, 1, 1));
        PlatformWindowServer::Shared().PresentWindows();
        ASSERT_EQ(backend.presented.size(), 4u);
        EXPECT_EQ(backend.presented[3], (PlatformLongRect{30, 20, 40, 60}));

        window.SetTitle("Deux");
        window.SetFrame(PlatformMakeRect(50, 60, 220, 100));
        PlatformWindowServer::Shared().PresentWindows();
        EXPECT_EQ(backend.presented.back(), (PlatformLongRect{0, 0, 100, 220}));
        window.OrderOut();
        part.SetNeedsDisplay();
        const size_t before = backend.presented.size();
        PlatformWindowServer::Shared().PresentWindows();
        EXPECT_EQ(backend.presented.size(), before);  // a hidden window shows nothing
        window.Close();
        window.SetContentView(nullptr);
    }
    using C = PlatformWindowChange;
    EXPECT_EQ(backend.changes, (std::vector<C>{C::Created, C::Shown, C::Title, C::Frame, C::Hidden, C::Closed, C::Gone}));
    PlatformWindowServer::Shared().Reset();
}

TEST(Presenter, BackingAtScaleTwoIsSharp) {
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    Painted content(PlatformMakeRect(0, 0, 40, 20));
    PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 40, 20), "Net");
    window.SetContentView(&content);
    window.SetBackingScale(2);
    window.Display();
    const PlatformImage& image = window.Backing();
    ASSERT_EQ(image.Width(), 80);
    ASSERT_EQ(image.Height(), 40);
    // The one-point line at x = 10 covers device pixels 20 and 21, fully, and no more.
    EXPECT_EQ(image.Pixel(20, 5), 0xFF000000u);
    EXPECT_EQ(image.Pixel(21, 5), 0xFF000000u);
    EXPECT_EQ(image.Pixel(19, 5), kPlatformWindowBackground);
    EXPECT_EQ(image.Pixel(22, 5), kPlatformWindowBackground);
    window.SetContentView(nullptr);
    PlatformWindowServer::Shared().Reset();
}

class Rows : public PlatformTableDelegate, public PlatformTableDataSource {
public:
    int count = 3;
    int NumberOfRows(PlatformTableView&) override { return count; }
    std::string AccessibleCellText(PlatformTableView&, int column, int row) override {
        const char* labels[] = {"Loyer", "Courses", "Salaire"};
        return column == 0 ? std::string(labels[row]) : std::to_string((row + 1) * 10) + ",00";
    }
};

TEST(Presenter, ViewsDescribeThemselves) {
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    PlatformButton ok(PlatformMakeRect(0, 0, 80, 24), "OK");
    int clicked = 0;
    ok.SetAction([&](PlatformControl&) { ++clicked; });
    PlatformAccessibleInfo info = ok.AccessibleInfo();
    EXPECT_EQ(info.role, PlatformAccessibleRole::PushButton);
    EXPECT_EQ(info.name, "OK");
    EXPECT_EQ(info.actions, (std::vector<std::string>{"press", "click"}));
    EXPECT_TRUE(ok.AccessibleAction("press"));
    EXPECT_EQ(clicked, 1);
    ok.SetEnabled(false);
    EXPECT_FALSE(ok.AccessibleInfo().enabled);
    EXPECT_FALSE(ok.AccessibleAction("press"));
    EXPECT_EQ(clicked, 1);

    PlatformButton box(PlatformMakeRect(0, 0, 80, 24), "Pointé");
    box.SetButtonType(PlatformButtonType::Switch);
    box.SetState(1);
    EXPECT_EQ(box.AccessibleInfo().role, PlatformAccessibleRole::CheckBox);
    EXPECT_TRUE(box.AccessibleInfo().checked);

    PlatformSecureTextField secret(PlatformMakeRect(0, 0, 80, 24));
    secret.SetStringValue("motdepasse");
    EXPECT_EQ(secret.AccessibleInfo().role, PlatformAccessibleRole::PasswordField);
    EXPECT_EQ(secret.AccessibleInfo().value.find("motdepasse"), std::string::npos);
    PlatformTextField field(PlatformMakeRect(0, 0, 80, 24));
    field.SetStringValue("Loyer");
    EXPECT_EQ(field.AccessibleInfo().value, "Loyer");

    Rows rows;
    PlatformTableView table;
    for (const char* id : {"libelle", "montant"}) {
        PlatformTableColumn c;
        c.identifier = id;
        table.AddTableColumn(c);
    }
    table.SetDataSource(&rows);
    table.SetDelegate(&rows);
    table.ReloadData();
    ASSERT_EQ(table.AccessibleItemCount(), 3);
    EXPECT_EQ(table.AccessibleItem(1).name, "Courses 20,00");
    EXPECT_EQ(table.AccessibleItem(1).role, PlatformAccessibleRole::TableRow);
    EXPECT_TRUE(table.AccessibleItemAction(2, "select"));
    EXPECT_TRUE(table.AccessibleItem(2).selected);
    EXPECT_FALSE(table.AccessibleItem(1).selected);
    EXPECT_EQ(table.AccessibleItem(7).name, "");
    PlatformWindowServer::Shared().Reset();
}

// The application at the end of the chain: takes the file menu's commands.
// A screen reader reads a table's row cell by cell, each cell with its column's title;
// the table answers by row and column, and cells of rows gone become defunct.
TEST(Presenter, TablesReadCellByCellWithTheirColumnTitles) {
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    Rows rows;
    PlatformTableView table;
    for (const char* title : {"Libellé", "Montant"}) {
        PlatformTableColumn c;
        c.identifier = c.title = title;
        table.AddTableColumn(c);
    }
    table.SetDataSource(&rows);
    table.SetDelegate(&rows);
    table.ReloadData();
    table.SelectRowIndexes(PlatformIndexSet::Range(1, 1), false);
    PlatformButton ok(PlatformMakeRect(0, 0, 80, 24), "OK");
    {
        PlatformGtkAccessibility registry;
        EXPECT_FALSE(ATK_IS_TABLE(registry.ForView(&ok, nullptr)));
        AtkObject* object = registry.ForView(&table, nullptr);
        ASSERT_TRUE(ATK_IS_TABLE(object));
        AtkTable* t = ATK_TABLE(object);
        EXPECT_EQ(atk_table_get_n_rows(t), 3);
        EXPECT_EQ(atk_table_get_n_columns(t), 2);
        EXPECT_STREQ(atk_table_get_column_description(t, 1), "Montant");
        EXPECT_EQ(atk_table_get_column_description(t, 2), nullptr);
        EXPECT_TRUE(atk_table_is_row_selected(t, 1));
        EXPECT_FALSE(atk_table_is_row_selected(t, 0));

        // The row holds its cells, which say their texts and their columns' titles.
        AtkObject* row = atk_object_ref_accessible_child(object, 1);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(atk_object_get_role(row), ATK_ROLE_TABLE_ROW);
        EXPECT_STREQ(atk_object_get_name(row), "Courses 20,00");
        ASSERT_EQ(atk_object_get_n_accessible_children(row), 2);
        std::vector<std::pair<std::string, std::string>> read;
        for (int c = 0; c < 2; ++c) {
            AtkObject* cell = atk_object_ref_accessible_child(row, c);
            ASSERT_TRUE(ATK_IS_TABLE_CELL(cell));
            EXPECT_EQ(atk_object_get_role(cell), ATK_ROLE_TABLE_CELL);
            EXPECT_EQ(atk_object_get_parent(cell), row);
            gint r = -1, column = -1;
            EXPECT_TRUE(atk_table_cell_get_position(ATK_TABLE_CELL(cell), &r, &column));
            EXPECT_EQ(std::make_pair(r, column), std::make_pair(1, c));
            GPtrArray* headers = atk_table_cell_get_column_header_cells(ATK_TABLE_CELL(cell));
            ASSERT_EQ(headers->len, 1u);
            read.push_back({atk_object_get_name(ATK_OBJECT(g_ptr_array_index(headers, 0))), atk_object_get_name(cell)});
            g_ptr_array_unref(headers);
            AtkObject* at = atk_table_ref_at(t, 1, c);
            EXPECT_EQ(at, cell);
            g_object_unref(at);
            g_object_unref(cell);
        }
        EXPECT_EQ(read, (std::vector<std::pair<std::string, std::string>>{{"Libellé", "Courses"}, {"Montant", "20,00"}}));
        EXPECT_EQ(atk_table_ref_at(t, 3, 0), nullptr);
        EXPECT_EQ(atk_table_ref_at(t, 0, 2), nullptr);

        // The last row's cell goes with its row.
        AtkObject* last = atk_table_ref_at(t, 2, 0);
        ASSERT_NE(last, nullptr);
        rows.count = 2;
        table.ReloadData();
        registry.Sync();
        AtkStateSet* states = atk_object_ref_state_set(last);
        EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT));
        g_object_unref(states);
        g_object_unref(last);
        g_object_unref(row);
    }
    PlatformWindowServer::Shared().Reset();
}

// An entry reads its own text, "" when empty (never its name), and a reader writes it
// as typing would: the field's notices hear it. A label offers no writing.
TEST(Presenter, EntriesReadTheirOwnTextAndAreWrittenAsTyped) {
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    PlatformView content(PlatformMakeRect(0, 0, 200, 100));
    PlatformTextField field(PlatformMakeRect(10, 10, 150, 22));
    field.SetAccessibleName("Libellé");
    std::vector<std::string> told;
    field.SetDidChange([&](PlatformTextField&, PlatformFieldEditor& editor) { told.push_back(editor.Text()); });
    PlatformStaticText label(PlatformMakeRect(10, 40, 150, 22), "Montant");
    content.AddSubview(&field);
    content.AddSubview(&label);
    PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 200, 100), "Saisie");
    window.SetContentView(&content);
    window.OrderFront();
    {
        PlatformGtkAccessibility registry;
        AtkObject* entry = registry.ForView(&field, nullptr);
        EXPECT_STREQ(atk_object_get_name(entry), "Libellé");
        gchar* text = atk_text_get_text(ATK_TEXT(entry), 0, -1);
        EXPECT_STREQ(text, "");
        g_free(text);
        EXPECT_FALSE(ATK_IS_EDITABLE_TEXT(registry.ForView(&label, nullptr)));
        ASSERT_TRUE(ATK_IS_EDITABLE_TEXT(entry));
        atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(entry), "Boulangerie");
        EXPECT_TRUE(registry.RunPending());
        gint at = 0;
        atk_editable_text_insert_text(ATK_EDITABLE_TEXT(entry), "é", -1, &at);
        EXPECT_EQ(at, 1);
        atk_editable_text_delete_text(ATK_EDITABLE_TEXT(entry), 1, 2);
        EXPECT_TRUE(registry.RunPending());
        EXPECT_EQ(field.StringValue(), "éoulangerie");
        EXPECT_EQ(told, (std::vector<std::string>{"Boulangerie", "éBoulangerie", "éoulangerie"}));
        text = atk_text_get_text(ATK_TEXT(entry), 0, -1);
        EXPECT_STREQ(text, "éoulangerie");
        g_free(text);
        // Not editable, nothing is written.
        field.SetEditable(false);
        atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(entry), "Rien");
        registry.RunPending();
        EXPECT_EQ(field.StringValue(), "éoulangerie");
    }
    window.SetContentView(nullptr);
    PlatformWindowServer::Shared().Reset();
}

// The arrows move the selection of a focused table: the reader hears the row as the
// table's active descendant and as focused, the row left as no longer focused.
TEST(Presenter, RowsTheArrowsReachAreTheFocusedDescendant) {
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    Rows rows;
    PlatformTableView table;
    table.SetFrame(PlatformMakeRect(0, 0, 200, 100));
    PlatformTableColumn column;
    column.identifier = "libelle";
    table.AddTableColumn(column);
    table.SetDataSource(&rows);
    table.SetDelegate(&rows);
    table.ReloadData();
    PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 200, 100), "Registre");
    window.SetContentView(&table);
    window.OrderFront();
    ASSERT_TRUE(window.MakeFirstResponder(&table));
    {
        PlatformGtkAccessibility registry;
        AtkObject* object = registry.ForView(&table, nullptr);
        std::vector<std::string> heard;
        g_signal_connect(object, "active-descendant-changed", G_CALLBACK(+[](AtkObject*, gpointer row, gpointer log) {
                             static_cast<std::vector<std::string>*>(log)->push_back(atk_object_get_name(ATK_OBJECT(row)));
                         }),
                         &heard);
        auto focused = [&](int row) {
            AtkObject* child = atk_object_ref_accessible_child(object, row);
            AtkStateSet* states = atk_object_ref_state_set(child);
            const bool in = atk_state_set_contains_state(states, ATK_STATE_FOCUSED);
            g_object_unref(states);
            g_object_unref(child);
            return in;
        };
        registry.Sync();
        for (int row : {0, 1, 2}) {
            SCOPED_TRACE(row);
            table.SelectRowIndexes(PlatformIndexSet::Range(row, 1), false);
            registry.Sync();
            EXPECT_TRUE(focused(row));
            if (row > 0) EXPECT_FALSE(focused(row - 1));
        }
        registry.Sync();  // nothing moved: nothing heard again
        EXPECT_EQ(heard, (std::vector<std::string>{"Loyer", "Courses", "Salaire"}));
    }
    window.SetContentView(nullptr);
    PlatformWindowServer::Shared().Reset();
}

class Application : public PlatformResponder {
public:
    std::optional<bool> Validate(PlatformMenuItem& item) override { return item.Tag() != 12; }
    bool MenuAction(PlatformMenuItem& item) override {
        performed.push_back(item.Tag());
        return true;
    }
    std::vector<int32_t> performed;
};

class MenuStrip : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformMenuBar::Shared().Reset();
        PlatformWindowServer::Shared().SetApplicationResponder(&app);
        for (const char* title : {"Kambrio", "Fichier"}) {
            auto holder = std::make_unique<PlatformMenuItem>(title);
            holder->SetSubmenu(std::make_unique<PlatformMenu>(title));
            PlatformMenuBar::Shared().MainMenu().AddItem(std::move(holder));
        }
        PlatformMenu& file = *PlatformMenuBar::Shared().MainMenu().ItemAt(1)->Submenu();
        file.AddItem(std::make_unique<PlatformMenuItem>("Nouveau", 10));
        file.AddItem(PlatformMenuItem::Separator());
        file.AddItem(std::make_unique<PlatformMenuItem>("Ouvrir…", 11));
        file.AddItem(std::make_unique<PlatformMenuItem>("Grisé", 12));
        PlatformMenu& application = *PlatformMenuBar::Shared().MainMenu().ItemAt(0)->Submenu();
        application.AddItem(std::make_unique<PlatformMenuItem>("À propos", 1));
        strip = std::make_unique<PlatformMenuStrip>();
        strip->SetFrame(PlatformMakeRect(0, 0, 300, kPlatformMenuStripHeight));
        window = std::make_unique<PlatformWindow>(PlatformWindowKind::Document,
                                                  PlatformMakeRect(40, 40, 300, kPlatformMenuStripHeight), "Kambrio");
        window->SetContentView(strip.get());
        window->OrderFront();
    }
    void TearDown() override {
        window->SetContentView(nullptr);
        window.reset();
        strip.reset();
        PlatformMenuBar::Shared().Reset();
        HeadlessFixture::TearDown();
    }
    // A third menu: a sub-menu with an enabled item and a disabled one, a sub-menu
    // with a disabled item only, then a plain item.
    void AddToolsMenu() {
        auto holder = std::make_unique<PlatformMenuItem>("Outils");
        holder->SetSubmenu(std::make_unique<PlatformMenu>("Outils"));
        PlatformMenu& tools = *PlatformMenuBar::Shared().MainMenu().AddItem(std::move(holder))->Submenu();
        auto calculs = std::make_unique<PlatformMenuItem>("Calculs");
        calculs->SetSubmenu(std::make_unique<PlatformMenu>("Calculs"));
        calculs->Submenu()->AddItem(std::make_unique<PlatformMenuItem>("Emprunt", 20));
        calculs->Submenu()->AddItem(std::make_unique<PlatformMenuItem>("Grisé", 12));
        tools.AddItem(std::move(calculs));
        auto empty = std::make_unique<PlatformMenuItem>("Vide");
        empty->SetSubmenu(std::make_unique<PlatformMenu>("Vide"));
        empty->Submenu()->AddItem(std::make_unique<PlatformMenuItem>("Grisé", 12));
        tools.AddItem(std::move(empty));
        tools.AddItem(std::make_unique<PlatformMenuItem>("Outil", 21));
        strip->Reload();
    }
    void Keys(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const PlatformKeyName* key = PlatformFindKeyName(name);
            ASSERT_NE(key, nullptr) << name;
            input.push_back(Key(window->Id(), key->ch, key->code));
        }
    }
    Application app;
    std::unique_ptr<PlatformMenuStrip> strip;
    std::unique_ptr<PlatformWindow> window;
};

TEST_F(MenuStrip, TheChosenItemIsPerformedAlongTheChain) {
    ASSERT_EQ(strip->MenuCount(), 2);
    // Down passes over the separator; a disabled item is never chosen.
    for (char32_t ch : {char32_t(0xF701), char32_t(0xF701), char32_t(0xF701), U'\r'})
        input.push_back(Key(window->Id(), ch, 0));
    EXPECT_TRUE(strip->OpenMenu(1));
    EXPECT_EQ(app.performed, (std::vector<int32_t>{11}));
    // Escape dismisses: nothing performed.
    input.push_back(Key(window->Id(), 0x1B, 0x35));
    EXPECT_FALSE(strip->OpenMenu(1));
    EXPECT_FALSE(strip->OpenMenu(5));
    EXPECT_EQ(app.performed, (std::vector<int32_t>{11}));
}

TEST_F(MenuStrip, F10OpensTheFirstMenuAndTheStripFollowsTheBar) {
    const PlatformKeyName* f10 = PlatformFindKeyName("F10");
    ASSERT_NE(f10, nullptr);
    input.push_back(Key(window->Id(), f10->ch, f10->code));
    input.push_back(Key(window->Id(), 0xF701, 0x7D));
    input.push_back(Key(window->Id(), U'\r', 0x24));
    EXPECT_NO_THROW(PlatformEventPump::Shared().RunMain());
    EXPECT_EQ(app.performed, (std::vector<int32_t>{1}));

    auto holder = std::make_unique<PlatformMenuItem>("Édition");
    holder->SetSubmenu(std::make_unique<PlatformMenu>("Édition"));
    PlatformMenuBar::Shared().MainMenu().AddItem(std::move(holder));
    strip->Reload();
    ASSERT_EQ(strip->MenuCount(), 3);
    EXPECT_EQ(strip->AccessibleInfo().role, PlatformAccessibleRole::MenuBar);
    ASSERT_EQ(strip->Subviews().size(), 3u);
    EXPECT_EQ(strip->Subviews()[2]->AccessibleInfo().name, "Édition");
    EXPECT_EQ(strip->Subviews()[2]->AccessibleInfo().actions, (std::vector<std::string>{"click"}));
}

TEST_F(MenuStrip, TheArrowsWalkTheStripAndOpenSubMenusThatHaveAnEnabledItem) {
    AddToolsMenu();
    ASSERT_EQ(strip->MenuCount(), 3);
    const struct {
        const char* what;
        std::initializer_list<const char*> keys;  // after the first menu opened
        int32_t performed;
    } cases[] = {
        {"Right: the next menu", {"Right", "Down", "Return"}, 10},
        {"Left from the first: the last menu, whose sub-menu Return opens", {"Left", "Down", "Return", "Return"}, 20},
        {"Right opens the highlighted sub-menu", {"Left", "Down", "Right", "Return"}, 20},
        {"Left closes the sub-menu; a sub-menu of disabled items is passed over",
         {"Left", "Down", "Right", "Left", "Down", "Return"}, 21},
        {"Right in a sub-menu: the next menu, round to the first", {"Left", "Down", "Right", "Right", "Down", "Return"}, 1},
        {"round the whole strip", {"Right", "Right", "Right", "Down", "Return"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.performed.clear();
        Keys(c.keys);
        EXPECT_TRUE(strip->OpenMenu(0));
        EXPECT_EQ(app.performed, (std::vector<int32_t>{c.performed}));
        EXPECT_TRUE(input.empty());
        input.clear();
    }
    // Escape in a sub-menu goes back to its menu; there, Escape closes it: nothing done.
    app.performed.clear();
    Keys({"Down", "Right", "Escape", "Escape"});
    EXPECT_FALSE(strip->OpenMenu(2));
    EXPECT_TRUE(app.performed.empty());
}

TEST_F(MenuStrip, ItemsShowTheirShortcutsAndSubMenusTheirArrow) {
    AddToolsMenu();
    PlatformMenu& file = *PlatformMenuBar::Shared().MainMenu().ItemAt(1)->Submenu();
    file.ItemAt(0)->SetKeyEquivalent("n");
    file.ItemAt(0)->SetKeyModifiers(kPlatformCmdKey);
    file.ItemAt(2)->SetKeyEquivalent("o");
    file.ItemAt(2)->SetKeyModifiers(kPlatformCmdKey | kPlatformShiftKey);
    auto calculs = std::make_unique<PlatformMenuItem>("Calculs");
    calculs->SetSubmenu(std::make_unique<PlatformMenu>("Calculs"));
    calculs->Submenu()->AddItem(std::make_unique<PlatformMenuItem>("Emprunt", 20));
    file.AddItem(std::move(calculs));
    // The open list is pictured, then dismissed.
    PlatformImage shown;
    backend->SetInputSource([&](uint32_t) {
        if (!shown.IsNull()) return false;
        PlatformWindowServer& server = PlatformWindowServer::Shared();
        server.PresentWindows();
        const auto found = std::find_if(server.Windows().begin(), server.Windows().end(), [](PlatformWindow* w) {
            return w->Kind() == PlatformWindowKind::Popup && w->IsVisible();
        });
        if (found == server.Windows().end()) return false;
        PlatformWindow* list = *found;
        shown = list->Backing().Clone();
        PlatformEventPump::Shared().Post(Key(list->Id(), 0x1B, 0x35));
        return true;
    });
    EXPECT_FALSE(strip->OpenMenu(1));
    ASSERT_FALSE(shown.IsNull());
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(shown, std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/menu-strip-shortcuts.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/menu-strip-shortcuts-", {},
                                    message))
        << message;
}

TEST_F(MenuStrip, TheWindowsMenuListsTheWindowsReducesOneAndBringsItBack) {
    auto holder = std::make_unique<PlatformMenuItem>("Fenêtre");
    holder->SetSubmenu(std::make_unique<PlatformMenu>("Fenêtre"));
    PlatformMenu& windows = *PlatformMenuBar::Shared().MainMenu().AddItem(std::move(holder))->Submenu();
    PlatformMenuBar::Shared().SetWindowsMenu(&windows);
    PlatformMenuBar::Shared().Install();
    PlatformWindow banque(PlatformWindowKind::Document, PlatformMakeRect(60, 60, 200, 100), "Banque");
    PlatformWindow panel(PlatformWindowKind::Panel, PlatformMakeRect(80, 80, 100, 100), "Palette");
    banque.OrderFront();
    panel.OrderFront();
    banque.OrderFront();
    auto titles = [&] {
        windows.Update();
        std::vector<std::string> out;
        for (int i = 0; i < windows.Count(); ++i) {
            const PlatformMenuItem& item = *windows.ItemAt(i);
            out.push_back(item.IsSeparator() ? "-" : item.Title() + (item.State() == 1 ? " ✓" : "") +
                                                          (item.IsEnabled() ? "" : " (off)"));
        }
        return out;
    };
    // Document windows only, front first, the main one checked.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Fermer la fenêtre", "Réduire", "Tout ramener au premier plan", "-",
                                                  "Banque ✓", "Kambrio"}));
    EXPECT_EQ(windows.ItemAt(0)->ShortcutLabel(), "Ctrl+W");
    EXPECT_EQ(windows.ItemAt(1)->ShortcutLabel(), "Ctrl+M");

    // Ctrl+M reduces the main window; it stays listed and its item brings it back.
    PlatformEvent reduce = Key(banque.Id(), U'm', 0x2E, kPlatformCmdKey);
    PlatformEventPump::Shared().Dispatch(reduce);
    EXPECT_TRUE(banque.IsMiniaturized());
    EXPECT_FALSE(banque.IsVisible());
    EXPECT_EQ(titles(), (std::vector<std::string>{"Fermer la fenêtre (off)", "Réduire", "Tout ramener au premier plan",
                                                  "-", "Kambrio", "Banque"}));
    ASSERT_TRUE(PlatformMenuBar::Shared().PerformTag(kPlatformWindowItemTagBase + int32_t(banque.Id())));
    EXPECT_FALSE(banque.IsMiniaturized());
    EXPECT_TRUE(banque.IsVisible());
    EXPECT_EQ(PlatformWindowServer::Shared().MainWindow(), &banque);

    // Bring all to front keeps their order; the strip's window chosen comes first.
    ASSERT_TRUE(PlatformMenuBar::Shared().PerformTag(kPlatformWindowItemTagBase + int32_t(window->Id())));
    ASSERT_TRUE(PlatformMenuBar::Shared().PerformTag(kPlatformArrangeInFrontTag));
    EXPECT_EQ(PlatformWindowServer::Shared().MainWindow(), window.get());

    // Ctrl+W closes the main window, as its close box would.
    banque.OrderFront();
    PlatformEvent close = Key(banque.Id(), U'w', 0x0D, kPlatformCmdKey);
    PlatformEventPump::Shared().Dispatch(close);
    EXPECT_FALSE(banque.IsVisible());
    EXPECT_EQ(titles(), (std::vector<std::string>{"Fermer la fenêtre", "Réduire", "Tout ramener au premier plan", "-",
                                                  "Kambrio ✓"}));
    PlatformMenuBar::Shared().SetWindowsMenu(nullptr);
}

TEST(MenuShortcuts, AreNamedAsTheDesktopNamesThemAndPunctuationTakesShiftAsTyped) {
    PlatformMenuBar::Shared().Reset();
    const struct {
        const char* key;
        uint16_t modifiers;
        PlatformCommandKey command;
        const char* label;
    } cases[] = {
        {"n", kPlatformCmdKey, PlatformCommandKey::Ctrl, "Ctrl+N"},
        {"n", kPlatformCmdKey | kPlatformShiftKey, PlatformCommandKey::Ctrl, "Maj+Ctrl+N"},
        {"N", kPlatformCmdKey, PlatformCommandKey::Ctrl, "Maj+Ctrl+N"},
        {"w", kPlatformCmdKey | kPlatformOptionKey, PlatformCommandKey::Ctrl, "Ctrl+Alt+W"},
        {"?", kPlatformCmdKey, PlatformCommandKey::Ctrl, "Ctrl+?"},
        {"n", kPlatformCmdKey, PlatformCommandKey::Super, "Super+N"},
        {"n", kPlatformControlKey, PlatformCommandKey::Super, "Ctrl+N"},
        {"n", kPlatformCmdKey | kPlatformControlKey, PlatformCommandKey::Ctrl, "Ctrl+Super+N"},
        {"", kPlatformCmdKey, PlatformCommandKey::Ctrl, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.label);
        PlatformMenuBar::Shared().SetCommandKey(c.command);
        EXPECT_EQ(PlatformMenuItem("Article", 1, c.key, c.modifiers).ShortcutLabel(), c.label);
    }
    PlatformMenuBar::Shared().Reset();

    // "?" is typed with shift on most keyboards: the equivalent takes it either way,
    // while a letter's shift still tells two equivalents apart.
    Application app;
    PlatformMenu menu("Aide");
    menu.AddItem(std::make_unique<PlatformMenuItem>("Aide", 9603, "?", kPlatformCmdKey))->SetTarget(&app);
    menu.AddItem(std::make_unique<PlatformMenuItem>("Nouveau", 10, "n", kPlatformCmdKey))->SetTarget(&app);
    PlatformEvent e;
    e.kind = PlatformEventKind::KeyDown;
    e.ch = U'?';
    e.modifiers = kPlatformCmdKey | kPlatformShiftKey;
    EXPECT_TRUE(menu.PerformKeyEquivalent(e));
    e.modifiers = kPlatformCmdKey;
    EXPECT_TRUE(menu.PerformKeyEquivalent(e));
    e.ch = U'N';
    e.modifiers = kPlatformCmdKey | kPlatformShiftKey;
    EXPECT_FALSE(menu.PerformKeyEquivalent(e));
    EXPECT_EQ(app.performed, (std::vector<int32_t>{9603, 9603}));
}

}  // namespace
