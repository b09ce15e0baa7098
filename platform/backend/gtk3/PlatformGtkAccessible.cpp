#include "platform/backend/gtk3/PlatformGtkAccessible.h"

#include "platform/kit/PlatformTableView.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace {

PlatformGtkAccessibility* sCurrent = nullptr;

// What a view object last told the bus, and the texts handed out (they must outlive
// the call that returns them).
struct Told {
    PlatformAccessibleInfo info;
    bool valid = false;
    std::string name;
    std::string text;
};

}  // namespace

// The drawing area of a window.
struct KambrioCanvas {
    GtkDrawingArea parent;
    PlatformWindow* window;
};
struct KambrioCanvasClass {
    GtkDrawingAreaClass parent_class;
};
struct KambrioCanvasAccessible {
    GtkWidgetAccessible parent;
    gchar* name;  // the window's title, as last told
};
struct KambrioCanvasAccessibleClass {
    GtkWidgetAccessibleClass parent_class;
};
// One view, or one item of a view (item >= 0), or one cell of a table's row (column
// >= 0; item is the row, or kTitleRow for the column's title).
struct KambrioViewAccessible {
    AtkObject parent;
    PlatformView* view;
    int item;
    int column;
    Told* told;
};
struct KambrioViewAccessibleClass {
    AtkObjectClass parent_class;
};
// A table: its rows are its children, and it answers cell by cell.
struct KambrioTableAccessible {
    KambrioViewAccessible parent;
};
struct KambrioTableAccessibleClass {
    KambrioViewAccessibleClass parent_class;
};
// An entry: a reader writes its text as well as reading it.
struct KambrioEntryAccessible {
    KambrioViewAccessible parent;
};
struct KambrioEntryAccessibleClass {
    KambrioViewAccessibleClass parent_class;
};
// A cell of a table's row, or a column's title.
struct KambrioCellAccessible {
    KambrioViewAccessible parent;
};
struct KambrioCellAccessibleClass {
    KambrioViewAccessibleClass parent_class;
};

G_DEFINE_TYPE(KambrioCanvasAccessible, kambrio_canvas_accessible, GTK_TYPE_WIDGET_ACCESSIBLE)
G_DEFINE_TYPE(KambrioCanvas, kambrio_canvas, GTK_TYPE_DRAWING_AREA)

static void kambrio_view_component_init(AtkComponentIface* iface);
static void kambrio_view_action_init(AtkActionIface* iface);
static void kambrio_view_text_init(AtkTextIface* iface);
G_DEFINE_TYPE_WITH_CODE(KambrioViewAccessible, kambrio_view_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, kambrio_view_component_init)
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, kambrio_view_action_init)
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, kambrio_view_text_init))
static void kambrio_table_table_init(AtkTableIface* iface);
static void kambrio_cell_table_cell_init(AtkTableCellIface* iface);
static void kambrio_entry_editable_text_init(AtkEditableTextIface* iface);
G_DEFINE_TYPE_WITH_CODE(KambrioEntryAccessible, kambrio_entry_accessible, kambrio_view_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, kambrio_entry_editable_text_init))
G_DEFINE_TYPE_WITH_CODE(KambrioTableAccessible, kambrio_table_accessible, kambrio_view_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, kambrio_table_table_init))
G_DEFINE_TYPE_WITH_CODE(KambrioCellAccessible, kambrio_cell_accessible, kambrio_view_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE_CELL, kambrio_cell_table_cell_init))

namespace {

constexpr int kTitleRow = -2;

KambrioViewAccessible* AsView(gpointer p) {
    return G_TYPE_CHECK_INSTANCE_TYPE(p, kambrio_view_accessible_get_type()) ? reinterpret_cast<KambrioViewAccessible*>(p)
                                                                            : nullptr;
}

PlatformWindow* CanvasWindow(GtkWidget* canvas) {
    return canvas ? reinterpret_cast<KambrioCanvas*>(canvas)->window : nullptr;
}

// The views a window shows at its top level: the toolbar strip and the content.
std::vector<PlatformView*> RootViews(PlatformWindow* w) {
    std::vector<PlatformView*> roots;
    if (!w) return roots;
    w->LayoutIfNeeded();
    if (w->ToolbarView() && !w->ToolbarView()->IsHidden()) roots.push_back(w->ToolbarView());
    if (w->ContentView() && !w->ContentView()->IsHidden()) roots.push_back(w->ContentView());
    return roots;
}

// A decoration is left out, with what it holds.
std::vector<PlatformView*> ShownSubviews(PlatformView* v) {
    std::vector<PlatformView*> shown;
    for (PlatformView* sub : v->Subviews())
        if (!sub->IsHidden() && sub->AccessibleInfo().role != PlatformAccessibleRole::Decoration) shown.push_back(sub);
    return shown;
}

// The table whose rows a view's items are, or null.
const PlatformTableView* TableOf(const PlatformView* view) { return dynamic_cast<const PlatformTableView*>(view); }

PlatformAccessibleInfo InfoOf(const KambrioViewAccessible* a) {
    if (!a->view) return {};
    if (a->column >= 0) {
        // A cell says its text with its row's states; a column's title, its title.
        const PlatformTableView* table = TableOf(a->view);
        if (!table) return {};
        PlatformAccessibleInfo info;
        if (a->item == kTitleRow) {
            info.name = table->AccessibleColumnTitle(a->column);
            return info;
        }
        info = a->view->AccessibleItem(a->item);
        info.name = table->AccessibleCellText(a->item, a->column);
        info.actions.clear();
        return info;
    }
    return a->item >= 0 ? a->view->AccessibleItem(a->item) : a->view->AccessibleInfo();
}

AtkRole RoleOf(PlatformAccessibleRole r) {
    switch (r) {
        case PlatformAccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
        case PlatformAccessibleRole::CheckBox: return ATK_ROLE_CHECK_BOX;
        case PlatformAccessibleRole::RadioButton: return ATK_ROLE_RADIO_BUTTON;
        case PlatformAccessibleRole::Label: return ATK_ROLE_LABEL;
        case PlatformAccessibleRole::TextField: return ATK_ROLE_ENTRY;
        case PlatformAccessibleRole::PasswordField: return ATK_ROLE_PASSWORD_TEXT;
        case PlatformAccessibleRole::TextArea: return ATK_ROLE_TEXT;
        case PlatformAccessibleRole::ComboBox: return ATK_ROLE_COMBO_BOX;
        case PlatformAccessibleRole::Table: return ATK_ROLE_TABLE;
        case PlatformAccessibleRole::TableRow: return ATK_ROLE_TABLE_ROW;
        case PlatformAccessibleRole::MenuBar: return ATK_ROLE_MENU_BAR;
        case PlatformAccessibleRole::Menu: return ATK_ROLE_MENU;
        case PlatformAccessibleRole::MenuItem: return ATK_ROLE_MENU_ITEM;
        case PlatformAccessibleRole::TabList: return ATK_ROLE_PAGE_TAB_LIST;
        case PlatformAccessibleRole::Tab: return ATK_ROLE_PAGE_TAB;
        case PlatformAccessibleRole::Alert: return ATK_ROLE_ALERT;
        case PlatformAccessibleRole::Image: return ATK_ROLE_IMAGE;
        case PlatformAccessibleRole::Decoration: return ATK_ROLE_REDUNDANT_OBJECT;
        case PlatformAccessibleRole::Group: break;
    }
    return ATK_ROLE_PANEL;
}

// An open pop-up list (a menu) holds the keyboard: its highlighted item is the focus.
std::pair<PlatformView*, int> PopUpHighlight() {
    for (PlatformWindow* w : PlatformWindowServer::Shared().Windows()) {
        if (!w->IsVisible() || w->Kind() != PlatformWindowKind::Popup || !w->ContentView()) continue;
        PlatformView* list = w->ContentView();
        if (list->AccessibleInfo().role != PlatformAccessibleRole::Menu) continue;
        for (int i = 0; i < list->AccessibleItemCount(); ++i)
            if (list->AccessibleItem(i).selected) return {list, i};
        return {list, -1};
    }
    return {nullptr, -1};
}

bool HasKeyFocus(const PlatformView* view) {
    PlatformWindow* w = view ? view->Window() : nullptr;
    return w && w->FirstResponder() == view && w == PlatformWindowServer::Shared().KeyWindow();
}

// The row of a focused table the arrows move: the reader's active descendant.
int ActiveRow(const PlatformView* view) {
    const PlatformTableView* table = TableOf(view);
    return table && HasKeyFocus(view) ? table->SelectedRow() : -1;
}

bool IsFocused(const KambrioViewAccessible* a) {
    if (a->column >= 0) return false;  // a cell: its table has the focus
    if (a->view && a->item >= 0)
        return PopUpHighlight() == std::make_pair(a->view, a->item) || (a->item == ActiveRow(a->view));
    return HasKeyFocus(a->view);
}

bool IsEntry(PlatformAccessibleRole role) {
    return role == PlatformAccessibleRole::TextField || role == PlatformAccessibleRole::PasswordField ||
           role == PlatformAccessibleRole::TextArea;
}

// The text a reader reads out of the object: an entry's own text (empty when it is),
// else the value, else the name.
std::string TextOf(const PlatformAccessibleInfo& info) {
    return info.value.empty() && !IsEntry(info.role) ? info.name : info.value;
}

}  // namespace

// The canvas

static void kambrio_canvas_init(KambrioCanvas* canvas) { canvas->window = nullptr; }

static void kambrio_canvas_class_init(KambrioCanvasClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), kambrio_canvas_accessible_get_type());
    gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(klass), ATK_ROLE_PANEL);
}

static gint kambrio_canvas_accessible_get_n_children(AtkObject* object) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    return gint(RootViews(CanvasWindow(widget)).size());
}

static AtkObject* kambrio_canvas_accessible_ref_child(AtkObject* object, gint i) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    const auto roots = RootViews(CanvasWindow(widget));
    PlatformGtkAccessibility* registry = PlatformGtkAccessibility::Current();
    if (i < 0 || size_t(i) >= roots.size() || !registry) return nullptr;
    AtkObject* child = registry->ForView(roots[size_t(i)], object);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// The drawing area holds the keyboard focus for the window's views: when a reader hears
// of it (the window comes to the front), it hears the window's title, not a bare panel.
static const gchar* kambrio_canvas_accessible_get_name(AtkObject* object) {
    auto* a = reinterpret_cast<KambrioCanvasAccessible*>(object);
    PlatformWindow* window = CanvasWindow(gtk_accessible_get_widget(GTK_ACCESSIBLE(object)));
    g_free(a->name);
    a->name = g_strdup(window ? window->Title().c_str() : "");
    return a->name;
}

static void kambrio_canvas_accessible_init(KambrioCanvasAccessible* a) { a->name = nullptr; }

static void kambrio_canvas_accessible_finalize(GObject* object) {
    g_free(reinterpret_cast<KambrioCanvasAccessible*>(object)->name);
    G_OBJECT_CLASS(kambrio_canvas_accessible_parent_class)->finalize(object);
}

static void kambrio_canvas_accessible_class_init(KambrioCanvasAccessibleClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = kambrio_canvas_accessible_finalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = kambrio_canvas_accessible_get_name;
    atk->get_n_children = kambrio_canvas_accessible_get_n_children;
    atk->ref_child = kambrio_canvas_accessible_ref_child;
}

// A view's object

static void kambrio_view_accessible_init(KambrioViewAccessible* a) {
    a->view = nullptr;
    a->item = -1;
    a->column = -1;
    a->told = new Told;
}

static void kambrio_view_accessible_finalize(GObject* object) {
    delete reinterpret_cast<KambrioViewAccessible*>(object)->told;
    G_OBJECT_CLASS(kambrio_view_accessible_parent_class)->finalize(object);
}

static const gchar* kambrio_view_get_name(AtkObject* object) {
    KambrioViewAccessible* a = AsView(object);
    if (!a) return nullptr;
    a->told->name = InfoOf(a).name;
    return a->told->name.c_str();
}

static AtkRole kambrio_view_get_role(AtkObject* object) {
    KambrioViewAccessible* a = AsView(object);
    if (a && a->column >= 0) return a->item == kTitleRow ? ATK_ROLE_COLUMN_HEADER : ATK_ROLE_TABLE_CELL;
    return a ? RoleOf(InfoOf(a).role) : ATK_ROLE_PANEL;
}

static gint kambrio_view_get_n_children(AtkObject* object) {
    KambrioViewAccessible* a = AsView(object);
    if (!a || !a->view || a->column >= 0) return 0;
    // A table's row holds its cells.
    if (a->item >= 0) {
        const PlatformTableView* table = TableOf(a->view);
        return table && a->item < table->AccessibleItemCount() ? table->AccessibleColumnCount() : 0;
    }
    return a->view->AccessibleItemCount() + gint(ShownSubviews(a->view).size());
}

static AtkObject* kambrio_view_ref_child(AtkObject* object, gint i) {
    KambrioViewAccessible* a = AsView(object);
    PlatformGtkAccessibility* registry = PlatformGtkAccessibility::Current();
    if (!a || !a->view || a->column >= 0 || i < 0 || !registry) return nullptr;
    if (a->item >= 0) {
        const PlatformTableView* table = TableOf(a->view);
        if (!table || i >= table->AccessibleColumnCount()) return nullptr;
        return ATK_OBJECT(g_object_ref(registry->ForCell(a->view, a->item, i, object)));
    }
    const int items = a->view->AccessibleItemCount();
    AtkObject* child = nullptr;
    if (i < items) {
        child = registry->ForItem(a->view, i, object);
    } else {
        const auto subs = ShownSubviews(a->view);
        if (size_t(i - items) < subs.size()) child = registry->ForView(subs[size_t(i - items)], object);
    }
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

static gint kambrio_view_get_index_in_parent(AtkObject* object) {
    KambrioViewAccessible* a = AsView(object);
    if (!a || !a->view) return -1;
    if (a->column >= 0) return a->item == kTitleRow ? -1 : a->column;
    if (a->item >= 0) return a->item;
    if (PlatformView* super = a->view->Superview()) {
        const auto subs = ShownSubviews(super);
        const auto it = std::find(subs.begin(), subs.end(), a->view);
        return it == subs.end() ? -1 : super->AccessibleItemCount() + gint(it - subs.begin());
    }
    const auto roots = RootViews(a->view->Window());
    const auto it = std::find(roots.begin(), roots.end(), a->view);
    return it == roots.end() ? -1 : gint(it - roots.begin());
}

static AtkStateSet* kambrio_view_ref_state_set(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    KambrioViewAccessible* a = AsView(object);
    if (!a || !a->view) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    const PlatformAccessibleInfo info = InfoOf(a);
    if (info.enabled) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (a->view->IsVisibleInWindow() && a->view->Window()->IsVisible()) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (info.focusable) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (IsFocused(a)) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (info.checkable) atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
    if (info.checked) atk_state_set_add_state(set, ATK_STATE_CHECKED);
    if (a->item >= 0 && a->column < 0) atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
    if (info.selected) atk_state_set_add_state(set, ATK_STATE_SELECTED);
    if (info.editable) atk_state_set_add_state(set, ATK_STATE_EDITABLE);
    if (info.role == PlatformAccessibleRole::TextField || info.role == PlatformAccessibleRole::PasswordField)
        atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
    if (info.role == PlatformAccessibleRole::TextArea) atk_state_set_add_state(set, ATK_STATE_MULTI_LINE);
    return set;
}

static void kambrio_view_accessible_class_init(KambrioViewAccessibleClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = kambrio_view_accessible_finalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = kambrio_view_get_name;
    atk->get_role = kambrio_view_get_role;
    atk->get_n_children = kambrio_view_get_n_children;
    atk->ref_child = kambrio_view_ref_child;
    atk->get_index_in_parent = kambrio_view_get_index_in_parent;
    atk->ref_state_set = kambrio_view_ref_state_set;
}

// Where the view is on the screen.
static void kambrio_view_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                                     AtkCoordType coords) {
    *x = *y = *width = *height = 0;
    KambrioViewAccessible* a = AsView(component);
    if (!a || !a->view || !a->view->Window()) return;
    PlatformFRect r = a->view->FrameInWindow();
    // A row or a cell of a table: its own rectangle, within what the table shows.
    if (const PlatformTableView* table = TableOf(a->view); table && a->item >= 0) {
        if (const PlatformView* clip = table->Superview()) r = clip->FrameInWindow();
        const PlatformFRect local = a->column >= 0 ? table->FrameOfCell(a->column, a->item) : table->RectOfRow(a->item);
        const PlatformFPoint origin = table->ConvertToWindow(local.origin);
        const PlatformFRect inWindow{origin, local.size};
        const float left = std::max(inWindow.origin.x, r.origin.x), top = std::max(inWindow.origin.y, r.origin.y);
        const float right = std::min(inWindow.origin.x + inWindow.size.width, r.origin.x + r.size.width);
        const float bottom = std::min(inWindow.origin.y + inWindow.size.height, r.origin.y + r.size.height);
        r = PlatformFRect{{left, top}, {std::max(0.f, right - left), std::max(0.f, bottom - top)}};
    }
    *x = gint(r.origin.x);
    *y = gint(r.origin.y);
    *width = gint(r.size.width);
    *height = gint(r.size.height);
    if (coords == ATK_XY_WINDOW) return;
    const PlatformFRect frame = a->view->Window()->Frame();
    *x += gint(frame.origin.x);
    *y += gint(frame.origin.y);
}

static gboolean kambrio_view_grab_focus(AtkComponent* component) {
    KambrioViewAccessible* a = AsView(component);
    PlatformGtkAccessibility* registry = PlatformGtkAccessibility::Current();
    if (!a || !a->view || a->item >= 0 || a->column >= 0 || !registry) return FALSE;
    g_object_ref(a);
    registry->Ask([a] {
        if (a->view && a->view->Window()) a->view->Window()->MakeFirstResponder(a->view);
        g_object_unref(a);
    });
    return TRUE;
}

static void kambrio_view_component_init(AtkComponentIface* iface) {
    iface->get_extents = kambrio_view_get_extents;
    iface->grab_focus = kambrio_view_grab_focus;
}

static gint kambrio_view_get_n_actions(AtkAction* action) {
    KambrioViewAccessible* a = AsView(action);
    return a ? gint(InfoOf(a).actions.size()) : 0;
}

static const gchar* kambrio_view_get_action_name(AtkAction* action, gint i) {
    KambrioViewAccessible* a = AsView(action);
    if (!a) return nullptr;
    const auto actions = InfoOf(a).actions;
    if (i < 0 || size_t(i) >= actions.size()) return nullptr;
    // Interned: the string lives as long as the program.
    return g_intern_string(actions[size_t(i)].c_str());
}

// The action runs when the program next waits for input, not inside the bus's call:
// a click may open a modal window, and the reader must get its answer first.
static gboolean kambrio_view_do_action(AtkAction* action, gint i) {
    KambrioViewAccessible* a = AsView(action);
    PlatformGtkAccessibility* registry = PlatformGtkAccessibility::Current();
    if (!a || !registry) return FALSE;
    const auto actions = InfoOf(a).actions;
    if (i < 0 || size_t(i) >= actions.size()) return FALSE;
    const std::string name = actions[size_t(i)];
    g_object_ref(a);
    registry->Ask([a, name] {
        if (a->view) {
            if (a->item >= 0)
                a->view->AccessibleItemAction(a->item, name);
            else
                a->view->AccessibleAction(name);
        }
        g_object_unref(a);
    });
    return TRUE;
}

static void kambrio_view_action_init(AtkActionIface* iface) {
    iface->get_n_actions = kambrio_view_get_n_actions;
    iface->get_name = kambrio_view_get_action_name;
    iface->do_action = kambrio_view_do_action;
}

static gchar* kambrio_view_get_text(AtkText* text, gint start, gint end) {
    KambrioViewAccessible* a = AsView(text);
    const std::string all = a ? TextOf(InfoOf(a)) : std::string();
    const glong length = g_utf8_strlen(all.c_str(), -1);
    if (end < 0 || end > length) end = gint(length);
    start = std::clamp<gint>(start, 0, end);
    return g_utf8_substring(all.c_str(), start, end);
}

static gint kambrio_view_get_character_count(AtkText* text) {
    KambrioViewAccessible* a = AsView(text);
    return a ? gint(g_utf8_strlen(TextOf(InfoOf(a)).c_str(), -1)) : 0;
}

static gint kambrio_view_get_caret_offset(AtkText*) { return 0; }

static void kambrio_view_text_init(AtkTextIface* iface) {
    iface->get_text = kambrio_view_get_text;
    iface->get_character_count = kambrio_view_get_character_count;
    iface->get_caret_offset = kambrio_view_get_caret_offset;
}

// An entry's text written by a reader: the whole new text goes to the view when the
// program next waits for input, as typing would. A hidden text reads as bullets: only
// a whole new text is written into it.
static void AskSetText(AtkEditableText* text, std::function<std::string(const std::string&)> edit, bool whole) {
    KambrioViewAccessible* a = AsView(text);
    PlatformGtkAccessibility* registry = PlatformGtkAccessibility::Current();
    if (!a || !a->view || a->item >= 0 || !registry) return;
    g_object_ref(a);
    registry->Ask([a, edit = std::move(edit), whole] {
        if (a->view) {
            const PlatformAccessibleInfo info = a->view->AccessibleInfo();
            if (info.editable && (whole || info.role != PlatformAccessibleRole::PasswordField))
                a->view->AccessibleSetText(edit(info.value));
        }
        g_object_unref(a);
    });
}

// Character offsets to byte offsets of UTF-8 text, clamped to it.
static size_t ByteOffset(const std::string& text, gint chars) {
    const glong length = g_utf8_strlen(text.c_str(), -1);
    const glong at = std::clamp<glong>(chars, 0, length);
    return size_t(g_utf8_offset_to_pointer(text.c_str(), at) - text.c_str());
}

static void kambrio_entry_set_text_contents(AtkEditableText* text, const gchar* contents) {
    const std::string wanted = contents ? contents : "";
    AskSetText(text, [wanted](const std::string&) { return wanted; }, true);
}

static void kambrio_entry_insert_text(AtkEditableText* text, const gchar* string, gint length, gint* position) {
    if (!string || !position) return;
    const std::string inserted = length < 0 ? std::string(string) : std::string(string, size_t(length));
    const gint at = *position;
    AskSetText(text, [inserted, at](const std::string& now) {
        return std::string(now).insert(ByteOffset(now, at), inserted);
    }, false);
    *position += gint(g_utf8_strlen(inserted.c_str(), -1));
}

static void kambrio_entry_delete_text(AtkEditableText* text, gint start, gint end) {
    AskSetText(text, [start, end](const std::string& now) {
        const size_t from = ByteOffset(now, start), to = end < 0 ? now.size() : ByteOffset(now, end);
        return to > from ? std::string(now).erase(from, to - from) : now;
    }, false);
}

static void kambrio_entry_editable_text_init(AtkEditableTextIface* iface) {
    iface->set_text_contents = kambrio_entry_set_text_contents;
    iface->insert_text = kambrio_entry_insert_text;
    iface->delete_text = kambrio_entry_delete_text;
}

static void kambrio_entry_accessible_init(KambrioEntryAccessible*) {}
static void kambrio_entry_accessible_class_init(KambrioEntryAccessibleClass*) {}

// A table, cell by cell

namespace {

const PlatformTableView* TableOf(AtkTable* table) {
    KambrioViewAccessible* a = AsView(table);
    return a && a->item < 0 ? TableOf(a->view) : nullptr;
}

bool IsCell(const PlatformTableView* table, gint row, gint column) {
    return table && row >= 0 && row < table->AccessibleItemCount() && column >= 0 &&
           column < table->AccessibleColumnCount();
}

}  // namespace

static AtkObject* kambrio_table_ref_at(AtkTable* object, gint row, gint column) {
    const PlatformTableView* table = TableOf(object);
    PlatformGtkAccessibility* registry = PlatformGtkAccessibility::Current();
    if (!IsCell(table, row, column) || !registry) return nullptr;
    auto* view = const_cast<PlatformTableView*>(table);
    AtkObject* rowObject = registry->ForItem(view, row, ATK_OBJECT(object));
    return ATK_OBJECT(g_object_ref(registry->ForCell(view, row, column, rowObject)));
}

static gint kambrio_table_get_n_rows(AtkTable* object) {
    const PlatformTableView* table = TableOf(object);
    return table ? table->AccessibleItemCount() : 0;
}

static gint kambrio_table_get_n_columns(AtkTable* object) {
    const PlatformTableView* table = TableOf(object);
    return table ? table->AccessibleColumnCount() : 0;
}

// Cells are numbered row by row.
static gint kambrio_table_get_index_at(AtkTable* object, gint row, gint column) {
    const PlatformTableView* table = TableOf(object);
    return IsCell(table, row, column) ? row * table->AccessibleColumnCount() + column : -1;
}

static gint kambrio_table_get_row_at_index(AtkTable* object, gint index) {
    const PlatformTableView* table = TableOf(object);
    const gint columns = table ? table->AccessibleColumnCount() : 0;
    return columns > 0 && index >= 0 && index < columns * table->AccessibleItemCount() ? index / columns : -1;
}

static gint kambrio_table_get_column_at_index(AtkTable* object, gint index) {
    const PlatformTableView* table = TableOf(object);
    const gint columns = table ? table->AccessibleColumnCount() : 0;
    return columns > 0 && index >= 0 && index < columns * table->AccessibleItemCount() ? index % columns : -1;
}

static const gchar* kambrio_table_get_column_description(AtkTable* object, gint column) {
    const PlatformTableView* table = TableOf(object);
    if (!table || column < 0 || column >= table->AccessibleColumnCount()) return nullptr;
    // Interned: titles are few, and the string must outlive the call.
    return g_intern_string(table->AccessibleColumnTitle(column).c_str());
}

static AtkObject* kambrio_table_get_column_header(AtkTable* object, gint column) {
    const PlatformTableView* table = TableOf(object);
    PlatformGtkAccessibility* registry = PlatformGtkAccessibility::Current();
    if (!table || !registry || column < 0 || column >= table->AccessibleColumnCount()) return nullptr;
    // Not a new reference.
    return registry->ForCell(const_cast<PlatformTableView*>(table), kTitleRow, column, ATK_OBJECT(object));
}

static gboolean kambrio_table_is_row_selected(AtkTable* object, gint row) {
    const PlatformTableView* table = TableOf(object);
    return table && row >= 0 && row < table->AccessibleItemCount() && table->IsRowSelected(row);
}

static gboolean kambrio_table_is_selected(AtkTable* object, gint row, gint column) {
    const PlatformTableView* table = TableOf(object);
    return IsCell(table, row, column) && table->IsRowSelected(row);
}

static gint kambrio_table_get_selected_rows(AtkTable* object, gint** selected) {
    const PlatformTableView* table = TableOf(object);
    const std::vector<int> rows = table ? table->SelectedRowIndexes().ToVector() : std::vector<int>();
    if (selected) {
        *selected = rows.empty() ? nullptr : g_new(gint, rows.size());
        if (!rows.empty()) std::copy(rows.begin(), rows.end(), *selected);
    }
    return gint(rows.size());
}

static void kambrio_table_table_init(AtkTableIface* iface) {
    iface->ref_at = kambrio_table_ref_at;
    iface->get_n_rows = kambrio_table_get_n_rows;
    iface->get_n_columns = kambrio_table_get_n_columns;
    iface->get_index_at = kambrio_table_get_index_at;
    iface->get_row_at_index = kambrio_table_get_row_at_index;
    iface->get_column_at_index = kambrio_table_get_column_at_index;
    iface->get_column_description = kambrio_table_get_column_description;
    iface->get_column_header = kambrio_table_get_column_header;
    iface->is_row_selected = kambrio_table_is_row_selected;
    iface->is_selected = kambrio_table_is_selected;
    iface->get_selected_rows = kambrio_table_get_selected_rows;
}

static void kambrio_table_accessible_init(KambrioTableAccessible*) {}
static void kambrio_table_accessible_class_init(KambrioTableAccessibleClass*) {}

static gint kambrio_cell_get_span(AtkTableCell*) { return 1; }

static gboolean kambrio_cell_get_position(AtkTableCell* cell, gint* row, gint* column) {
    KambrioViewAccessible* a = AsView(cell);
    if (!a || !a->view || a->item < 0) return FALSE;
    *row = a->item;
    *column = a->column;
    return TRUE;
}

static gboolean kambrio_cell_get_row_column_span(AtkTableCell* cell, gint* row, gint* column, gint* rowSpan,
                                                 gint* columnSpan) {
    *rowSpan = *columnSpan = 1;
    return kambrio_cell_get_position(cell, row, column);
}

static AtkObject* kambrio_cell_get_table(AtkTableCell* cell) {
    KambrioViewAccessible* a = AsView(cell);
    PlatformGtkAccessibility* registry = PlatformGtkAccessibility::Current();
    if (!a || !a->view || !registry) return nullptr;
    // A new reference; the table's object is made with its window's.
    return ATK_OBJECT(g_object_ref(registry->ForView(a->view, nullptr)));
}

static GPtrArray* kambrio_cell_get_column_header_cells(AtkTableCell* cell) {
    KambrioViewAccessible* a = AsView(cell);
    PlatformGtkAccessibility* registry = PlatformGtkAccessibility::Current();
    GPtrArray* headers = g_ptr_array_new_with_free_func(g_object_unref);
    if (!a || !a->view || a->item < 0 || !registry) return headers;
    AtkObject* table = registry->ForView(a->view, nullptr);
    g_ptr_array_add(headers, g_object_ref(registry->ForCell(a->view, kTitleRow, a->column, table)));
    return headers;
}

static GPtrArray* kambrio_cell_get_row_header_cells(AtkTableCell*) {
    return g_ptr_array_new_with_free_func(g_object_unref);
}

static void kambrio_cell_table_cell_init(AtkTableCellIface* iface) {
    iface->get_column_span = kambrio_cell_get_span;
    iface->get_row_span = kambrio_cell_get_span;
    iface->get_position = kambrio_cell_get_position;
    iface->get_row_column_span = kambrio_cell_get_row_column_span;
    iface->get_table = kambrio_cell_get_table;
    iface->get_column_header_cells = kambrio_cell_get_column_header_cells;
    iface->get_row_header_cells = kambrio_cell_get_row_header_cells;
}

static void kambrio_cell_accessible_init(KambrioCellAccessible*) {}
static void kambrio_cell_accessible_class_init(KambrioCellAccessibleClass*) {}

// The registry

PlatformGtkAccessibility::PlatformGtkAccessibility() { sCurrent = this; }

PlatformGtkAccessibility::~PlatformGtkAccessibility() {
    for (auto& [view, object] : std::map<PlatformView*, AtkObject*>(fViews)) Forget(object);
    for (auto& [key, object] : std::map<std::pair<PlatformView*, int>, AtkObject*>(fItems)) Forget(object);
    for (auto& [key, object] : std::map<std::tuple<PlatformView*, int, int>, AtkObject*>(fCells)) Forget(object);
    if (fFocused) g_object_unref(fFocused);
    if (fActiveRow) g_object_unref(fActiveRow);
    // Asked actions are dropped with the references they hold.
    fPending.clear();
    if (sCurrent == this) sCurrent = nullptr;
}

PlatformGtkAccessibility* PlatformGtkAccessibility::Current() { return sCurrent; }

GtkWidget* PlatformGtkAccessibility::NewCanvas(PlatformWindow& window) {
    auto* canvas = reinterpret_cast<KambrioCanvas*>(g_object_new(kambrio_canvas_get_type(), nullptr));
    canvas->window = &window;
    fCanvases[&window] = GTK_WIDGET(canvas);
    return GTK_WIDGET(canvas);
}

void PlatformGtkAccessibility::Forget(AtkObject* object) {
    KambrioViewAccessible* a = AsView(object);
    if (!a) return;
    if (a->column >= 0)
        fCells.erase({a->view, a->item, a->column});
    else if (a->item >= 0)
        fItems.erase({a->view, a->item});
    else
        fViews.erase(a->view);
    a->view = nullptr;
    if (object == fFocused) {
        g_object_unref(fFocused);
        fFocused = nullptr;
    }
    if (object == fActiveRow) {
        g_object_unref(fActiveRow);
        fActiveRow = nullptr;
    }
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
}

void PlatformGtkAccessibility::WindowGone(PlatformWindow& window, GtkWidget* canvas) {
    if (canvas) reinterpret_cast<KambrioCanvas*>(canvas)->window = nullptr;
    fCanvases.erase(&window);
    std::vector<AtkObject*> gone;
    for (auto& [view, object] : fViews)
        if (view->Window() == &window) gone.push_back(object);
    for (auto& [key, object] : fItems)
        if (key.first->Window() == &window) gone.push_back(object);
    for (auto& [key, object] : fCells)
        if (std::get<0>(key)->Window() == &window) gone.push_back(object);
    for (AtkObject* object : gone) Forget(object);
}

void PlatformGtkAccessibility::ViewWillGo(PlatformView& going) {
    auto inside = [&](PlatformView* v) {
        for (; v; v = v->Superview())
            if (v == &going) return true;
        return false;
    };
    std::vector<AtkObject*> gone;
    for (auto& [view, object] : fViews)
        if (inside(view)) gone.push_back(object);
    for (auto& [key, object] : fItems)
        if (inside(key.first)) gone.push_back(object);
    for (auto& [key, object] : fCells)
        if (inside(std::get<0>(key))) gone.push_back(object);
    for (AtkObject* object : gone) Forget(object);
}

namespace {

AtkObject* NewObject(GType type, PlatformView* view, int item, int column, AtkObject* parent) {
    auto* a = reinterpret_cast<KambrioViewAccessible*>(g_object_new(type, nullptr));
    a->view = view;
    a->item = item;
    a->column = column;
    AtkObject* object = ATK_OBJECT(a);
    atk_object_initialize(object, nullptr);
    if (parent) atk_object_set_parent(object, parent);
    a->told->info = InfoOf(a);
    a->told->valid = true;
    return object;
}

}  // namespace

AtkObject* PlatformGtkAccessibility::ForView(PlatformView* view, AtkObject* parent) {
    if (!view) return nullptr;
    AtkObject*& object = fViews[view];
    if (!object) {
        const GType type = TableOf(view)                         ? kambrio_table_accessible_get_type()
                           : IsEntry(view->AccessibleInfo().role) ? kambrio_entry_accessible_get_type()
                                                                  : kambrio_view_accessible_get_type();
        object = NewObject(type, view, -1, -1, parent);
    }
    return object;
}

AtkObject* PlatformGtkAccessibility::ForItem(PlatformView* view, int item, AtkObject* parent) {
    AtkObject*& object = fItems[{view, item}];
    if (!object) object = NewObject(kambrio_view_accessible_get_type(), view, item, -1, parent);
    return object;
}

AtkObject* PlatformGtkAccessibility::ForCell(PlatformView* view, int row, int column, AtkObject* parent) {
    AtkObject*& object = fCells[{view, row, column}];
    if (!object) object = NewObject(kambrio_cell_accessible_get_type(), view, row, column, parent);
    return object;
}

bool PlatformGtkAccessibility::RunPending() {
    if (fPending.empty()) return false;
    std::vector<std::function<void()>> pending;
    pending.swap(fPending);
    for (auto& action : pending) PlatformGuardCallback("accessible action", action);
    return true;
}

void PlatformGtkAccessibility::Sync() {
    // Items past the end of their view (rows deleted) go.
    std::vector<AtkObject*> gone;
    for (auto& [key, object] : fItems)
        if (key.second >= key.first->AccessibleItemCount()) gone.push_back(object);
    // So do cells past the end of their table, in rows or in columns.
    for (auto& [key, object] : fCells) {
        const auto& [view, row, column] = key;
        const PlatformTableView* table = TableOf(view);
        if (!table || row >= table->AccessibleItemCount() || column >= table->AccessibleColumnCount())
            gone.push_back(object);
    }
    for (AtkObject* object : gone) Forget(object);

    auto tell = [](AtkObject* object) {
        KambrioViewAccessible* a = AsView(object);
        const PlatformAccessibleInfo now = InfoOf(a);
        Told& told = *a->told;
        if (told.valid && now == told.info) return;
        if (now.name != told.info.name) g_object_notify(G_OBJECT(object), "accessible-name");
        if (TextOf(now) != TextOf(told.info)) {
            g_signal_emit_by_name(object, "text-changed::delete", 0, gint(g_utf8_strlen(TextOf(told.info).c_str(), -1)));
            g_signal_emit_by_name(object, "text-changed::insert", 0, gint(g_utf8_strlen(TextOf(now).c_str(), -1)));
        }
        if (now.enabled != told.info.enabled) {
            atk_object_notify_state_change(object, ATK_STATE_ENABLED, now.enabled);
            atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, now.enabled);
        }
        if (now.checked != told.info.checked) atk_object_notify_state_change(object, ATK_STATE_CHECKED, now.checked);
        if (now.selected != told.info.selected) atk_object_notify_state_change(object, ATK_STATE_SELECTED, now.selected);
        told.info = now;
        told.valid = true;
    };
    for (auto& [view, object] : fViews) tell(object);
    for (auto& [key, object] : fItems) tell(object);
    for (auto& [key, object] : fCells) tell(object);

    // The focus: the highlighted item of an open menu, else the key window's first responder.
    PlatformWindow* key = PlatformWindowServer::Shared().KeyWindow();
    PlatformView* focus = key ? key->FirstResponder() : nullptr;
    AtkObject* now = nullptr;
    if (const auto [list, item] = PopUpHighlight(); list) {
        focus = nullptr;
        if (item >= 0) {
            const auto canvas = fCanvases.find(list->Window());
            AtkObject* window = canvas == fCanvases.end() ? nullptr : gtk_widget_get_accessible(canvas->second);
            now = ForItem(list, item, ForView(list, window));
        }
    }
    if (focus) {
        // Its object and those of its superviews, from the window down.
        std::vector<PlatformView*> chain;
        for (PlatformView* v = focus; v; v = v->Superview()) chain.push_back(v);
        const auto canvas = fCanvases.find(key);
        AtkObject* parent = canvas == fCanvases.end() ? nullptr : gtk_widget_get_accessible(canvas->second);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) parent = ForView(*it, parent);
        now = parent;
    }
    if (now != fFocused) {
        if (fFocused) {
            atk_object_notify_state_change(fFocused, ATK_STATE_FOCUSED, FALSE);
            g_object_unref(fFocused);
        }
        fFocused = now ? ATK_OBJECT(g_object_ref(now)) : nullptr;
        if (fFocused) {
            atk_object_notify_state_change(fFocused, ATK_STATE_FOCUSED, TRUE);
            g_signal_emit_by_name(fFocused, "focus-event", TRUE);
        }
    }
    TellActiveRow(focus, now);
}

// A focused table keeps the focus while the arrows move its selection: the reader hears
// of the row as the table's active descendant, and the row as focused.
void PlatformGtkAccessibility::TellActiveRow(PlatformView* focus, AtkObject* table) {
    const int row = ActiveRow(focus);
    AtkObject* now = row >= 0 && table ? ForItem(focus, row, table) : nullptr;
    if (now == fActiveRow) return;
    if (fActiveRow) {
        atk_object_notify_state_change(fActiveRow, ATK_STATE_FOCUSED, FALSE);
        g_object_unref(fActiveRow);
    }
    fActiveRow = now ? ATK_OBJECT(g_object_ref(now)) : nullptr;
    if (!fActiveRow) return;
    g_signal_emit_by_name(table, "active-descendant-changed", fActiveRow);
    atk_object_notify_state_change(fActiveRow, ATK_STATE_FOCUSED, TRUE);
}
