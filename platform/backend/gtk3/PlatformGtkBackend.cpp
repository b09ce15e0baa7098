#include "platform/backend/gtk3/PlatformGtkBackend.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MemoryHandle.h"
#include "platform/ResourceFile.h"
#include "platform/backend/gtk3/PlatformGtkAccessible.h"
#include "platform/PlatformTypes.h"
#include "platform/gfx/CairoBridge.h"
#include "platform/kit/PlatformDragSession.h"
#include "platform/wm/PlatformPasteboard.h"
#include "platform/wm/PlatformPlacement.h"
#include "platform/wm/PlatformWindow.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

// A window as the desktop shows it.
struct Shown {
    PlatformWindow* window = nullptr;
    GtkWidget* top = nullptr;
    GtkWidget* overlay = nullptr;
    GtkWidget* canvas = nullptr;
    GtkIMContext* im = nullptr;
    uint16_t keyModifiers = 0;  // of the key the input method is composing from
    bool applying = false;      // the program's own change of the frame is being applied
};

constexpr float kClickSlop = 4;

// Text travels under the desktop's text targets; the program's own flavours under
// their private types.
constexpr const char* kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT", "STRING", "text/plain"};

// The general pasteboard over the desktop's clipboard: what the program copies is
// offered to every program; what another program copied is read when the program
// next looks.
class ClipboardBridge : public PlatformClipboardBridge {
public:
    ClipboardBridge() : fClipboard(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)), fOwner(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr))) {
        fHandler = g_signal_connect(fClipboard, "owner-change", G_CALLBACK(OnOwnerChange), this);
        PlatformPasteboard::General().SetClipboardBridge(this);
    }
    ~ClipboardBridge() override {
        PlatformPasteboard::General().SetClipboardBridge(nullptr);
        g_signal_handler_disconnect(fClipboard, fHandler);
        // What was copied stays for other programs as long as the desktop keeps it.
        if (gtk_clipboard_get_owner(fClipboard) == fOwner) gtk_clipboard_store(fClipboard);
        if (gtk_clipboard_get_owner(fClipboard) == fOwner) gtk_clipboard_clear(fClipboard);
        g_object_unref(fOwner);
    }

    void Published(const std::map<std::string, std::string>& content) override {
        fServed = content;
        fOutside = false;
        if (content.empty()) return;
        std::vector<GtkTargetEntry> targets;
        fTypes.clear();
        for (const auto& [type, bytes] : content) {
            if (type == kPlatformTextType) {
                for (const char* t : kTextTargets) {
                    targets.push_back({const_cast<gchar*>(t), 0, guint(fTypes.size())});
                }
            } else {
                targets.push_back({const_cast<gchar*>(type.c_str()), 0, guint(fTypes.size())});
            }
            fTypes.push_back(type);
        }
        gtk_clipboard_set_with_owner(fClipboard, targets.data(), guint(targets.size()), Serve, Cleared, fOwner);
        g_object_set_data(fOwner, "kambrio-bridge", this);
        gtk_clipboard_set_can_store(fClipboard, targets.data(), gint(targets.size()));
    }

    void Refresh(PlatformPasteboard& pasteboard) override {
        if (!fOutside || gtk_clipboard_get_owner(fClipboard) == fOwner) return;
        fOutside = false;
        std::map<std::string, std::string> content;
        GdkAtom* atoms = nullptr;
        gint count = 0;
        if (gtk_clipboard_wait_for_targets(fClipboard, &atoms, &count)) {
            for (gint i = 0; i < count; ++i) {
                gchar* name = gdk_atom_name(atoms[i]);
                const std::string target = name ? name : "";
                g_free(name);
                if (target.rfind("application/x-kambrio-", 0) != 0) continue;
                if (GtkSelectionData* data = gtk_clipboard_wait_for_contents(fClipboard, atoms[i])) {
                    const gint length = gtk_selection_data_get_length(data);
                    if (length >= 0)
                        content[target] = std::string(reinterpret_cast<const char*>(gtk_selection_data_get_data(data)),
                                                      size_t(length));
                    gtk_selection_data_free(data);
                }
            }
            g_free(atoms);
        }
        if (gchar* text = gtk_clipboard_wait_for_text(fClipboard)) {
            content[kPlatformTextType] = text;
            g_free(text);
        }
        pasteboard.TakeDesktopContent(std::move(content));
    }

private:
    static void OnOwnerChange(GtkClipboard* clipboard, GdkEvent*, ClipboardBridge* self) {
        if (gtk_clipboard_get_owner(clipboard) != self->fOwner) self->fOutside = true;
    }
    static void Serve(GtkClipboard*, GtkSelectionData* data, guint info, gpointer owner) {
        auto* self = static_cast<ClipboardBridge*>(g_object_get_data(G_OBJECT(owner), "kambrio-bridge"));
        if (!self || info >= self->fTypes.size()) return;
        const std::string& type = self->fTypes[info];
        const auto it = self->fServed.find(type);
        if (it == self->fServed.end()) return;
        if (type == kPlatformTextType)
            gtk_selection_data_set_text(data, it->second.c_str(), gint(it->second.size()));
        else
            gtk_selection_data_set(data, gdk_atom_intern(type.c_str(), FALSE), 8,
                                   reinterpret_cast<const guchar*>(it->second.data()), gint(it->second.size()));
    }
    static void Cleared(GtkClipboard*, gpointer) {}

    GtkClipboard* fClipboard;
    GObject* fOwner;
    gulong fHandler = 0;
    std::map<std::string, std::string> fServed;
    std::vector<std::string> fTypes;
    bool fOutside = true;  // another program may have copied something before we started
};

}  // namespace

struct PlatformGtkBackend::Impl {
    PlatformGtkCommandKey command = PlatformGtkCommandKey::Control;
    std::map<PlatformWindow*, std::unique_ptr<Shown>> shown;
    PlatformGtkAccessibility access;
    std::unique_ptr<ClipboardBridge> clipboard;
    bool gotInput = false;
    bool timedOut = false;
    std::atomic<bool> woken{false};
    int16_t cursorId = 0;
    std::map<int16_t, GdkCursor*> cursors;  // made from 'CURS' resources, by id
    uint32_t skipped = 0;  // ticks passed over while no window was shown
    // Multiple clicks: the last press.
    uint32_t lastPressTicks = 0;
    PlatformFPoint lastPress{-1000, -1000};
    unsigned lastButton = 0;
    int clicks = 0;

    Shown* Find(PlatformWindow& w) {
        auto it = shown.find(&w);
        return it == shown.end() ? nullptr : it->second.get();
    }
    Shown& Show(PlatformWindow& w);
    void Post(Shown& s, PlatformEvent e) {
        e.window = s.window->Id();
        e.ticks = 0;  // the pump stamps it with its own time
        const PlatformFRect frame = s.window->Frame();
        e.global = {frame.origin.x + e.where.x, frame.origin.y + e.where.y};
        PlatformEventPump::Shared().Post(e);
        gotInput = true;
    }
    // Program code runs when the pump next asks for input, not inside GTK's handlers.
    void Later(std::function<void()> fn) {
        access.Ask(std::move(fn));
        gotInput = true;
    }
    void ApplyCursor(Shown& s);
    // The screen's work area, less the decorations the window manager puts around a
    // window, is where the window server keeps windows' contents.
    bool session = true;
    GdkRectangle decorations{0, 0, 0, 0};  // left, top, right, bottom
    void UpdateWorkArea();
    void LearnDecorations(GdkWindow* gdk, int x, int y, int width, int height);
    GdkCursor* ResourceCursor(GdkDisplay* display, int16_t id);
    void ApplyFrame(Shown& s);
    void PlaceNew(PlatformWindow& w);
};

namespace {

PlatformGtkBackend::Impl* sImpl = nullptr;

unsigned DoubleClickTicks() {
    gint ms = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &ms, nullptr);
    return unsigned(std::max(1, ms * 60 / 1000));
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, Shown* s) {
    // GTK has clipped cr to what was damaged; the backing has the window's device scale.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_surface_t* surface = PlatformCairoSurface(s->window->Backing());
    if (!surface) return TRUE;
    cairo_surface_flush(surface);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    return TRUE;
}

gboolean OnButton(GtkWidget* canvas, GdkEventButton* ev, Shown* s) {
    PlatformGtkBackend::Impl& impl = *sImpl;
    // GDK adds its own double and triple press events: the program counts clicks itself.
    if (ev->type != GDK_BUTTON_PRESS && ev->type != GDK_BUTTON_RELEASE) return TRUE;
    if (ev->button != 1 && ev->button != 3) return TRUE;
    PlatformEvent e;
    e.where = {float(ev->x), float(ev->y)};
    e.modifiers = PlatformGtkModifiers(ev->state, impl.command);
    const bool right = ev->button == 3;
    if (ev->type == GDK_BUTTON_PRESS) {
        gtk_widget_grab_focus(canvas);
        const uint32_t now = PlatformTickCount();
        const bool again = ev->button == impl.lastButton && now - impl.lastPressTicks <= DoubleClickTicks() &&
                           std::fabs(e.where.x - impl.lastPress.x) <= kClickSlop &&
                           std::fabs(e.where.y - impl.lastPress.y) <= kClickSlop;
        impl.clicks = again ? impl.clicks + 1 : 1;
        impl.lastPressTicks = now;
        impl.lastPress = e.where;
        impl.lastButton = ev->button;
        e.kind = right ? PlatformEventKind::RightMouseDown : PlatformEventKind::MouseDown;
    } else {
        e.kind = right ? PlatformEventKind::RightMouseUp : PlatformEventKind::MouseUp;
    }
    e.clicks = int16_t(std::min(impl.clicks, 100));
    impl.Post(*s, e);
    return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* ev, Shown* s) {
    PlatformEvent e;
    e.kind = (ev->state & GDK_BUTTON1_MASK) ? PlatformEventKind::MouseDragged : PlatformEventKind::MouseMoved;
    e.where = {float(ev->x), float(ev->y)};
    e.modifiers = PlatformGtkModifiers(ev->state, sImpl->command);
    sImpl->Post(*s, e);
    return TRUE;
}

gboolean OnCrossing(GtkWidget*, GdkEventCrossing* ev, Shown* s) {
    // Entering shows where the pointer is (cursor, tool tips); leaving takes it off the views.
    PlatformEvent e;
    e.kind = PlatformEventKind::MouseMoved;
    e.where = ev->type == GDK_ENTER_NOTIFY ? PlatformFPoint{float(ev->x), float(ev->y)} : PlatformFPoint{-1, -1};
    e.modifiers = PlatformGtkModifiers(ev->state, sImpl->command);
    if (!(ev->state & GDK_BUTTON1_MASK)) sImpl->Post(*s, e);
    return FALSE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* ev, Shown* s) {
    PlatformEvent e;
    e.kind = PlatformEventKind::ScrollWheel;
    e.where = {float(ev->x), float(ev->y)};
    e.modifiers = PlatformGtkModifiers(ev->state, sImpl->command);
    switch (ev->direction) {
        case GDK_SCROLL_UP: e.wheelDy = 1; break;
        case GDK_SCROLL_DOWN: e.wheelDy = -1; break;
        case GDK_SCROLL_LEFT: e.wheelDx = 1; break;
        case GDK_SCROLL_RIGHT: e.wheelDx = -1; break;
        case GDK_SCROLL_SMOOTH:
            e.wheelDy = float(-ev->delta_y);
            e.wheelDx = float(-ev->delta_x);
            break;
        default: return TRUE;
    }
    if (e.wheelDy != 0 || e.wheelDx != 0) sImpl->Post(*s, e);
    return TRUE;
}

// Whether a widget of its own over the canvas (a page of the desktop web engine) has the
// window's focus.
bool OverPage(const Shown& s) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(s.top));
    return focus && focus != s.canvas;
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* ev, Shown* s) {
    PlatformGtkBackend::Impl& impl = *sImpl;
    const uint16_t mods = PlatformGtkModifiers(ev->state, impl.command);
    s->keyModifiers = mods;
    // Shortcuts go straight to the program; everything else through the input method,
    // so that dead keys and compose sequences give one character.
    const bool shortcut = mods & (kPlatformCmdKey | kPlatformControlKey);
    // A web page clicked into holds the keyboard (the window's focus left the canvas):
    // its typing goes to the page's fields, the shortcuts still to the program.
    if (!shortcut && OverPage(*s)) return FALSE;
    if (!shortcut && gtk_im_context_filter_keypress(s->im, ev)) return TRUE;
    PlatformEvent e;
    if (PlatformGtkKeyEvent(ev->keyval, ev->state, impl.command, e)) impl.Post(*s, e);
    return TRUE;
}

gboolean OnKeyRelease(GtkWidget*, GdkEventKey* ev, Shown* s) {
    if (OverPage(*s) && !(PlatformGtkModifiers(ev->state, sImpl->command) & (kPlatformCmdKey | kPlatformControlKey)))
        return FALSE;
    if (gtk_im_context_filter_keypress(s->im, ev)) return TRUE;  // part of a composed character
    PlatformEvent e;
    if (PlatformGtkKeyEvent(ev->keyval, ev->state, sImpl->command, e)) {
        e.kind = PlatformEventKind::KeyUp;
        // As its key-down came: a typed character carries its case, not Shift.
        const bool typed = !(e.modifiers & (kPlatformCmdKey | kPlatformControlKey)) && e.ch >= 0x20 && e.ch != 0x7F &&
                           e.ch < 0xF700;
        if (typed) e.modifiers &= uint16_t(~kPlatformShiftKey);
        sImpl->Post(*s, e);
    }
    return TRUE;
}

void OnCommit(GtkIMContext*, const gchar* text, Shown* s) {
    for (const gchar* p = text; p && *p; p = g_utf8_next_char(p)) {
        const gunichar ch = g_utf8_get_char_validated(p, -1);
        if (ch == gunichar(-1) || ch == gunichar(-2)) break;
        sImpl->Post(*s, PlatformGtkCharacterEvent(char32_t(ch), s->keyModifiers & ~kPlatformShiftKey));
    }
}

gboolean OnDelete(GtkWidget*, GdkEvent*, Shown* s) {
    // The program decides: it may ask to save first, or refuse.
    const uint32_t id = s->window->Id();
    sImpl->Later([id] {
        if (PlatformWindow* w = PlatformWindowServer::Shared().FindById(id)) w->PerformClose();
    });
    return TRUE;
}

// The desktop moved or resized the window (the person, the window manager): the window
// takes the frame the screen shows. The size is the event's: inside the event the
// drawing area still has its old allocation. The place is the content's, below and
// beside the window manager's decorations.
gboolean OnConfigure(GtkWidget* top, GdkEventConfigure* ev, Shown* s) {
    if (s->applying) return FALSE;
    GdkWindow* gdk = gtk_widget_get_window(top);
    if (!gdk) return FALSE;
    gint x = 0, y = 0;
    gdk_window_get_origin(gdk, &x, &y);
    const PlatformFRect now = s->window->Frame();
    const PlatformFRect wanted = PlatformMakeRect(float(x), float(y), ev->width > 1 ? float(ev->width) : now.size.width,
                                                  ev->height > 1 ? float(ev->height) : now.size.height);
    if (s->window->Kind() != PlatformWindowKind::Popup) sImpl->LearnDecorations(gdk, x, y, ev->width, ev->height);
    if (wanted == now) return FALSE;
    const uint32_t id = s->window->Id();
    sImpl->Later([id, wanted] {
        PlatformWindow* w = PlatformWindowServer::Shared().FindById(id);
        if (!w || !sImpl) return;
        Shown* shown = sImpl->Find(*w);
        if (shown) shown->applying = true;
        w->TakeDesktopFrame(wanted);
        if (shown) shown->applying = false;
    });
    return FALSE;
}

// The window manager told the size of its frame around the window (it may come after
// the window was mapped, with no move or resize to tell of it).
gboolean OnProperty(GtkWidget* top, GdkEventProperty* ev, Shown* s) {
    static const GdkAtom kFrameExtents = gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
    GdkWindow* gdk = gtk_widget_get_window(top);
    if (ev->atom != kFrameExtents || !gdk || s->window->Kind() == PlatformWindowKind::Popup) return FALSE;
    gint x = 0, y = 0;
    gdk_window_get_origin(gdk, &x, &y);
    sImpl->LearnDecorations(gdk, x, y, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
    return FALSE;
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, Shown* s) {
    gtk_im_context_focus_in(s->im);
    // The desktop made the window active (a click, the window list): it becomes key,
    // unless a modal window holds the program.
    const uint32_t id = s->window->Id();
    sImpl->Later([id] {
        PlatformWindowServer& server = PlatformWindowServer::Shared();
        PlatformWindow* w = server.FindById(id);
        // A reduced window brought back from the desktop's window list.
        if (w && w->IsMiniaturized()) w->Deminiaturize();
        if (!w || !w->IsVisible() || w == server.KeyWindow() || w->Kind() == PlatformWindowKind::Popup) return;
        if (server.ModalWindow() && server.ModalWindow() != w) return;
        if (w->AttachedSheet()) return;
        server.BringToFront(w);
    });
    return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, Shown* s) {
    gtk_im_context_focus_out(s->im);
    return FALSE;
}

void OnScale(GObject*, GParamSpec*, Shown* s) {
    s->window->SetBackingScale(gtk_widget_get_scale_factor(s->top));
    gtk_widget_queue_draw(s->canvas);
}

// Files dropped from the desktop: an 'hfs ' item per file for the view under the drop,
// as a drag inside the program would bring them.
void OnDropped(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint, guint time,
               Shown* s) {
    std::vector<std::string> paths;
    if (gchar** uris = gtk_selection_data_get_uris(data)) {
        for (gchar** uri = uris; *uri; ++uri)
            if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
                paths.emplace_back(path);
                g_free(path);
            }
        g_strfreev(uris);
    }
    gtk_drag_finish(context, !paths.empty(), FALSE, time);
    if (paths.empty()) return;
    const uint32_t id = s->window->Id();
    const PlatformFPoint where{float(x), float(y)};
    sImpl->Later([id, where, paths] { PlatformDropFiles(id, where, paths); });
}

gboolean OnTimeout(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

bool AnyWindowShown() {
    for (PlatformWindow* w : PlatformWindowServer::Shared().Windows())
        if (w->IsVisible()) return true;
    return false;
}

const char* CursorName(int16_t id) {
    switch (id) {
        case 1: return "text";
        case 2: return "crosshair";
        case 3: return "cell";
        case 4: return "wait";
        case kPlatformColumnResizeCursor: return "col-resize";
        case kPlatformRowResizeCursor: return "row-resize";
        default: return "default";
    }
}

}  // namespace

Shown& PlatformGtkBackend::Impl::Show(PlatformWindow& w) {
    std::unique_ptr<Shown>& slot = shown[&w];
    if (slot) return *slot;
    slot = std::make_unique<Shown>();
    Shown& s = *slot;
    s.window = &w;
    s.top = gtk_window_new(w.Kind() == PlatformWindowKind::Popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(s.top);
    gtk_window_set_title(GTK_WINDOW(s.top), w.Title().c_str());
    gtk_window_set_resizable(GTK_WINDOW(s.top), w.Kind() == PlatformWindowKind::Document);
    // The window's place is its content's, as the window server keeps it: the window
    // manager's title bar and borders go around it, so a window put back where it was
    // read lands there again.
    gtk_window_set_gravity(GTK_WINDOW(s.top), GDK_GRAVITY_STATIC);
    if (w.Kind() == PlatformWindowKind::Popup) gtk_window_set_type_hint(GTK_WINDOW(s.top), GDK_WINDOW_TYPE_HINT_POPUP_MENU);
    s.overlay = gtk_overlay_new();
    s.canvas = access.NewCanvas(w);
    gtk_widget_set_can_focus(s.canvas, TRUE);
    gtk_widget_add_events(s.canvas, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                        GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                        GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_FOCUS_CHANGE_MASK);
    gtk_container_add(GTK_CONTAINER(s.overlay), s.canvas);
    gtk_container_add(GTK_CONTAINER(s.top), s.overlay);
    g_signal_connect(s.canvas, "draw", G_CALLBACK(OnDraw), &s);
    g_signal_connect(s.canvas, "button-press-event", G_CALLBACK(OnButton), &s);
    g_signal_connect(s.canvas, "button-release-event", G_CALLBACK(OnButton), &s);
    g_signal_connect(s.canvas, "motion-notify-event", G_CALLBACK(OnMotion), &s);
    g_signal_connect(s.canvas, "enter-notify-event", G_CALLBACK(OnCrossing), &s);
    g_signal_connect(s.canvas, "leave-notify-event", G_CALLBACK(OnCrossing), &s);
    g_signal_connect(s.canvas, "scroll-event", G_CALLBACK(OnScroll), &s);
    static const GtkTargetEntry kUriList[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_dest_set(s.canvas, GTK_DEST_DEFAULT_ALL, kUriList, 1, GDK_ACTION_COPY);
    g_signal_connect(s.canvas, "drag-data-received", G_CALLBACK(OnDropped), &s);
    g_signal_connect(s.top, "key-press-event", G_CALLBACK(OnKeyPress), &s);
    g_signal_connect(s.top, "key-release-event", G_CALLBACK(OnKeyRelease), &s);
    g_signal_connect(s.top, "delete-event", G_CALLBACK(OnDelete), &s);
    g_signal_connect(s.top, "configure-event", G_CALLBACK(OnConfigure), &s);
    gtk_widget_add_events(s.top, GDK_PROPERTY_CHANGE_MASK);
    g_signal_connect(s.top, "property-notify-event", G_CALLBACK(OnProperty), &s);
    g_signal_connect(s.top, "focus-in-event", G_CALLBACK(OnFocusIn), &s);
    g_signal_connect(s.top, "focus-out-event", G_CALLBACK(OnFocusOut), &s);
    g_signal_connect(s.top, "notify::scale-factor", G_CALLBACK(OnScale), &s);
    s.im = gtk_im_multicontext_new();
    g_signal_connect(s.im, "commit", G_CALLBACK(OnCommit), &s);
    ApplyFrame(s);
    gtk_widget_realize(s.top);
    gtk_im_context_set_client_window(s.im, gtk_widget_get_window(s.canvas));
    w.SetBackingScale(gtk_widget_get_scale_factor(s.top));
    gtk_widget_grab_focus(s.canvas);
    return s;
}

// A window shown for the first time in the desktop's session goes within the work area;
// a document window or panel opening on another's corner is cascaded from it.
void PlatformGtkBackend::Impl::PlaceNew(PlatformWindow& w) {
    auto cascades = [](PlatformWindowKind kind) {
        return kind == PlatformWindowKind::Document || kind == PlatformWindowKind::Panel ||
               kind == PlatformWindowKind::UtilityPanel;
    };
    if (!session || w.Kind() == PlatformWindowKind::Popup || w.Kind() == PlatformWindowKind::Sheet) return;
    std::vector<PlatformFPoint> others;
    for (const auto& [window, s] : shown)
        if (window != &w && window->IsVisible() && cascades(window->Kind())) others.push_back(window->Frame().origin);
    const PlatformFRect frame = PlatformPlaceOnDesktop(w.Frame(), PlatformWindowServer::Shared().VisibleScreenFrame(),
                                                       others, cascades(w.Kind()));
    if (frame != w.Frame()) w.SetFrame(frame);
}

void PlatformGtkBackend::Impl::ApplyFrame(Shown& s) {
    const PlatformFRect f = s.window->Frame();
    const int width = std::max(1, int(f.size.width)), height = std::max(1, int(f.size.height));
    s.applying = true;
    if (gtk_window_get_resizable(GTK_WINDOW(s.top))) {
        const PlatformFSize min = s.window->MinSize();
        gtk_widget_set_size_request(s.canvas, std::max(1, int(min.width)), std::max(1, int(min.height)));
        gtk_window_resize(GTK_WINDOW(s.top), width, height);
    } else {
        gtk_widget_set_size_request(s.canvas, width, height);
    }
    gtk_window_move(GTK_WINDOW(s.top), int(f.origin.x), int(f.origin.y));
    s.applying = false;
}

// The program's own cursors come from its 'CURS' resources, made once; ids 1 to 4 are
// the desktop's named ones, and an id without a resource shows the arrow.
GdkCursor* PlatformGtkBackend::Impl::ResourceCursor(GdkDisplay* display, int16_t id) {
    if (auto it = cursors.find(id); it != cursors.end()) return it->second;
    GdkCursor* cursor = nullptr;
    if (Handle h = PlatformGetResource(CPFourCC("CURS"), id)) {
        const std::optional<PlatformGtkCursorImage> image =
            PlatformGtkDecodeCursor(std::string_view(*h, PlatformGetHandleSize(h)));
        if (image) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
            unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int row = 0; row < 16; ++row)
                std::memcpy(data + row * stride, image->pixels.data() + row * 16, 16 * sizeof(uint32_t));
            cairo_surface_mark_dirty(surface);
            cursor = gdk_cursor_new_from_surface(display, surface, image->hotX, image->hotY);
            cairo_surface_destroy(surface);
        }
    }
    cursors[id] = cursor;
    return cursor;
}

void PlatformGtkBackend::Impl::ApplyCursor(Shown& s) {
    GdkWindow* gdk = gtk_widget_get_window(s.canvas);
    if (!gdk) return;
    GdkDisplay* display = gdk_window_get_display(gdk);
    GdkCursor* own = cursorId > 4 || cursorId < 0 ? ResourceCursor(display, cursorId) : nullptr;
    GdkCursor* cursor = own ? own : gdk_cursor_new_from_name(display, CursorName(cursorId));
    gdk_window_set_cursor(gdk, cursor);
    if (cursor && !own) g_object_unref(cursor);
}

void PlatformGtkBackend::Impl::UpdateWorkArea() {
    if (!session) return;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle screen, area;
    gdk_monitor_get_geometry(monitor, &screen);
    gdk_monitor_get_workarea(monitor, &area);
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    server.SetScreenFrame(PlatformMakeRect(float(screen.x), float(screen.y), float(screen.width), float(screen.height)));
    const int left = decorations.x, top = decorations.y, right = decorations.width, bottom = decorations.height;
    server.SetWorkArea(PlatformMakeRect(float(area.x + left), float(area.y + top),
                                        float(std::max(1, area.width - left - right)),
                                        float(std::max(1, area.height - top - bottom))));
}

void PlatformGtkBackend::Impl::LearnDecorations(GdkWindow* gdk, int x, int y, int width, int height) {
    if (!session) return;
    GdkRectangle outer;
    gdk_window_get_frame_extents(gdk, &outer);
    const GdkRectangle seen{x - outer.x, y - outer.y, outer.x + outer.width - (x + width),
                            outer.y + outer.height - (y + height)};
    // A window not yet framed, or a frame not yet known, says nothing.
    if (seen.x < 0 || seen.y < 0 || seen.width < 0 || seen.height < 0 || seen.x > 200 || seen.y > 200) return;
    if (seen.x == decorations.x && seen.y == decorations.y && seen.width == decorations.width &&
        seen.height == decorations.height)
        return;
    // The largest seen: every window fits, whatever its kind of frame.
    if (seen.x <= decorations.x && seen.y <= decorations.y && seen.width <= decorations.width &&
        seen.height <= decorations.height)
        return;
    decorations = {std::max(seen.x, decorations.x), std::max(seen.y, decorations.y),
                   std::max(seen.width, decorations.width), std::max(seen.height, decorations.height)};
    // Program code runs outside GTK's handlers.
    Later([] {
        if (sImpl) sImpl->UpdateWorkArea();
    });
}

bool PlatformGtkBackend::OpenDisplay(int* argc, char*** argv) {
    const bool opened = gtk_init_check(argc, argv);
    // GTK's start-up takes the whole locale from the environment; numbers stay in "C" so
    // that no printf or strtod of a library reads or writes "2,5" for 2.5.
    std::setlocale(LC_NUMERIC, "C");
    return opened;
}

PlatformGtkBackend::PlatformGtkBackend(bool desktopSession)
    : f(std::make_unique<Impl>()), fPrevious(PlatformGetBackend()) {
    sImpl = f.get();
    f->session = desktopSession;
    if (desktopSession) f->clipboard = std::make_unique<ClipboardBridge>();
    f->UpdateWorkArea();
    PlatformSetBackend(this);
}

PlatformGtkBackend::~PlatformGtkBackend() {
    for (auto& [window, s] : f->shown) {
        f->access.WindowGone(*window, s->canvas);
        gtk_im_context_set_client_window(s->im, nullptr);
        g_object_unref(s->im);
        gtk_widget_destroy(s->top);
        g_object_unref(s->top);
    }
    f->shown.clear();
    for (auto& [id, cursor] : f->cursors)
        if (cursor) g_object_unref(cursor);
    f->cursors.clear();
    f->clipboard.reset();
    PlatformSetBackend(fPrevious);
    sImpl = nullptr;
}

uint32_t PlatformGtkBackend::Ticks() { return PlatformTickCount() + f->skipped; }

void PlatformGtkBackend::SetCommandKey(PlatformGtkCommandKey key) { f->command = key; }
PlatformGtkCommandKey PlatformGtkBackend::CommandKey() const { return f->command; }

bool PlatformGtkBackend::WaitForInput(uint32_t untilTicks) {
    PlatformWindowServer::Shared().PresentWindows();
    f->access.Sync();
    if (f->access.RunPending()) return true;
    if (!AnyWindowShown()) return false;
    f->gotInput = false;
    bool timedOut = false;
    guint timer = 0;
    if (untilTicks != kPlatformNoTimeLimit) {
        const uint32_t now = Ticks();
        timer = g_timeout_add(untilTicks > now ? guint((uint64_t(untilTicks - now) * 1000 + 59) / 60) : 0, OnTimeout,
                              &timedOut);
    }
    // A reader's action arrives in a bus call: it ends the wait like input does.
    while (!f->gotInput && !timedOut && !f->woken && !f->access.HasPending()) g_main_context_iteration(nullptr, TRUE);
    if (timer && !timedOut) g_source_remove(timer);
    f->woken = false;
    f->access.RunPending();
    return true;
}

void PlatformGtkBackend::SleepUntil(uint32_t ticks) {
    // With no window shown nobody can act any more: the timers' last minute passes at
    // once, so the run ends without keeping the person waiting.
    if (!AnyWindowShown()) {
        if (ticks > Ticks()) f->skipped += ticks - Ticks();
        return;
    }
    PlatformWindowServer::Shared().PresentWindows();
    while (Ticks() < ticks) {
        bool timedOut = false;
        const guint timer = g_timeout_add(guint((uint64_t(ticks - Ticks()) * 1000 + 59) / 60), OnTimeout, &timedOut);
        while (!timedOut) g_main_context_iteration(nullptr, TRUE);
        (void)timer;
    }
}

void PlatformGtkBackend::SetCursor(int16_t cursorId) {
    if (cursorId == f->cursorId) return;
    f->cursorId = cursorId;
    for (auto& [window, s] : f->shown) f->ApplyCursor(*s);
}

void PlatformGtkBackend::Beep() {
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}

void PlatformGtkBackend::WindowChanged(PlatformWindow& w, PlatformWindowChange change) {
    Shown* s = f->Find(w);
    switch (change) {
        case PlatformWindowChange::Created:
            return;
        case PlatformWindowChange::Shown: {
            if (!s) f->PlaceNew(w);
            Shown& shown = f->Show(w);
            // A dialog stays above the window it was opened from (the window manager
            // keeps a transient window over its parent): a click on that window does
            // not hide the dialog the program waits on behind it.
            const PlatformWindowKind kind = w.Kind();
            if (kind == PlatformWindowKind::ModalPanel || kind == PlatformWindowKind::Dialog) {
                // The window nearest behind it (the server keeps them front to back).
                Shown* parent = nullptr;
                for (PlatformWindow* other : PlatformWindowServer::Shared().Windows())
                    if (other != &w && other->IsVisible() && other->Kind() != PlatformWindowKind::Popup) {
                        parent = f->Find(*other);
                        break;
                    }
                if (!gtk_widget_get_mapped(shown.top)) gtk_window_set_type_hint(GTK_WINDOW(shown.top), GDK_WINDOW_TYPE_HINT_DIALOG);
                gtk_window_set_transient_for(GTK_WINDOW(shown.top), parent ? GTK_WINDOW(parent->top) : nullptr);
            }
            gtk_widget_show_all(shown.top);
            if (w.Kind() != PlatformWindowKind::Popup) gtk_window_present(GTK_WINDOW(shown.top));
            f->ApplyCursor(shown);
            return;
        }
        case PlatformWindowChange::Hidden:
        case PlatformWindowChange::Closed:
            // A reduced window stays in the desktop's window list, to be brought back from there.
            if (s && change == PlatformWindowChange::Hidden && w.IsMiniaturized())
                gtk_window_iconify(GTK_WINDOW(s->top));
            else if (s)
                gtk_widget_hide(s->top);
            return;
        case PlatformWindowChange::Frame:
            if (s && !s->applying) f->ApplyFrame(*s);
            return;
        case PlatformWindowChange::Title:
            if (s) gtk_window_set_title(GTK_WINDOW(s->top), w.Title().c_str());
            return;
        case PlatformWindowChange::Gone:
            if (!s) return;
            f->access.WindowGone(w, s->canvas);
            gtk_im_context_set_client_window(s->im, nullptr);
            g_object_unref(s->im);
            gtk_widget_destroy(s->top);
            g_object_unref(s->top);
            f->shown.erase(&w);
            return;
    }
}

void PlatformGtkBackend::Present(PlatformWindow& w, const PlatformLongRect& damage) {
    Shown* s = f->Find(w);
    if (!s) return;
    const PlatformLongRect area = PlatformGtkDamageArea(damage, w.Frame().size);
    if (area.right > area.left)
        gtk_widget_queue_draw_area(s->canvas, area.left, area.top, area.right - area.left, area.bottom - area.top);
}

void PlatformGtkBackend::ViewWillGo(PlatformView& view) { f->access.ViewWillGo(view); }

void PlatformGtkBackend::WakeFromThread() {
    f->woken = true;
    g_main_context_wakeup(nullptr);
}

void PlatformGtkBackend::Flush() {
    PlatformWindowServer::Shared().PresentWindows();
    // Until every shown window is on the screen and drawn.
    for (int round = 0; round < 200; ++round) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        gdk_display_sync(gdk_display_get_default());
        bool mapped = true;
        for (auto& [window, s] : f->shown)
            if (window->IsVisible() && !gtk_widget_get_mapped(s->top)) mapped = false;
        if (mapped && round >= 5) break;
        g_usleep(10000);
    }
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

std::optional<PlatformImage> PlatformGtkBackend::ScreenPicture(PlatformWindow& w) {
    Shown* s = f->Find(w);
    GdkWindow* gdk = s ? gtk_widget_get_window(s->top) : nullptr;
    if (!gdk || !gdk_window_is_viewable(gdk)) return std::nullopt;
    // The window's own area (not the window manager's frame) as the display has it,
    // over and under whatever else is on the screen there.
    PlatformImage picture(gdk_window_get_width(gdk), gdk_window_get_height(gdk), gdk_window_get_scale_factor(gdk));
    cairo_t* cr = cairo_create(PlatformCairoSurface(picture));
    gdk_cairo_set_source_window(cr, gdk, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    const bool read = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!read) return std::nullopt;
    cairo_surface_flush(PlatformCairoSurface(picture));
    return picture;
}

GtkWidget* PlatformGtkOverlayFor(PlatformWindow& window) {
    Shown* s = sImpl ? sImpl->Find(window) : nullptr;
    return s ? s->overlay : nullptr;
}

double PlatformGtkDeviceScale(PlatformWindow& window) {
    Shown* s = sImpl ? sImpl->Find(window) : nullptr;
    return s ? gtk_widget_get_scale_factor(s->top) : 1.0;
}

// The file chooser

namespace {

// A file whose sidecar gives one of the Finder types.
gboolean OfTypes(const GtkFileFilterInfo* info, gpointer data) {
    const auto& types = *static_cast<const std::vector<uint32_t>*>(data);
    FSSpec spec;
    PlatformFInfo finder;
    if (!info->filename || PlatformPathToSpec(info->filename, &spec) != 0) return FALSE;
    if (PlatformGetFInfo(spec, &finder) != 0) return FALSE;
    return std::find(types.begin(), types.end(), finder.fdType) != types.end();
}

constexpr gint kTypedPathResponse = 1;

// Return in the chooser's location entry, once a path is typed there: the entry's
// completion would take the key, and the chooser would stay. A path naming a file
// (from the home folder with "~", else from the folder shown) is taken as "Ouvrir"
// takes it; anything else is left to the chooser.
gboolean TakeTypedPath(GtkWidget* dialog, GdkEventKey* event, gpointer typed) {
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter)
        return FALSE;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    if (!focus || !GTK_IS_ENTRY(focus)) return FALSE;
    std::string path = gtk_entry_get_text(GTK_ENTRY(focus));
    // What the completion added after the typed text stands selected: the path typed is
    // the text before it.
    gint from = 0, to = 0;
    if (gtk_editable_get_selection_bounds(GTK_EDITABLE(focus), &from, &to) && to == gtk_entry_get_text_length(GTK_ENTRY(focus)))
        path = std::string(path, 0, size_t(g_utf8_offset_to_pointer(path.c_str(), from) - path.c_str()));
    if (path.empty()) return FALSE;
    if (path[0] == '~' && (path.size() == 1 || path[1] == '/')) {
        path = g_get_home_dir() + path.substr(1);
    } else if (path[0] != '/') {
        gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
        if (!folder) return FALSE;
        path = std::string(folder) + "/" + path;
        g_free(folder);
    }
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) return FALSE;
    *static_cast<std::string*>(typed) = path;
    // An answer of its own: the chooser holds back an accepting answer while its
    // location entry has not settled on a file.
    gtk_dialog_response(GTK_DIALOG(dialog), kTypedPathResponse);
    return TRUE;
}

// The completion's pop-up list would take the keys, Return among them, from the
// entry that gets the focus: completion stays in the entry itself.
void NoCompletionPopUp(GtkWindow*, GtkWidget* focus, gpointer) {
    if (!focus || !GTK_IS_ENTRY(focus)) return;
    if (GtkEntryCompletion* completion = gtk_entry_get_completion(GTK_ENTRY(focus)))
        gtk_entry_completion_set_popup_completion(completion, FALSE);
}

// Keys typed right after Control-L come to the location field the chooser has just
// shown, before GTK realized it, and GTK refuses them: the field is realized first.
gboolean RealizeFocusFirst(GtkWidget* dialog, GdkEventKey*, gpointer) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    if (focus && gtk_widget_get_visible(focus) && !gtk_widget_get_realized(focus)) gtk_widget_realize(focus);
    return FALSE;
}

// A chooser the program waits on stays above the window it was asked from (the one
// with the keyboard), as the window manager keeps a transient window over its parent.
void OverActiveWindow(GtkWidget* dialog) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (w->data != dialog && gtk_widget_get_visible(GTK_WIDGET(w->data)) && gtk_window_is_active(GTK_WINDOW(w->data))) {
            gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(w->data));
            break;
        }
    g_list_free(windows);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
}

bool RunChooser(GtkWidget* dialog, std::string& path) {
    OverActiveWindow(dialog);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(RealizeFocusFirst), nullptr);
    g_signal_connect(dialog, "key-release-event", G_CALLBACK(RealizeFocusFirst), nullptr);
    std::string typed;
    if (gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)) == GTK_FILE_CHOOSER_ACTION_OPEN) {
        g_signal_connect(dialog, "set-focus", G_CALLBACK(NoCompletionPopUp), nullptr);
        g_signal_connect(dialog, "key-press-event", G_CALLBACK(TakeTypedPath), &typed);
    }
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    const bool accepted = response == GTK_RESPONSE_ACCEPT || (response == kTypedPathResponse && !typed.empty());
    if (accepted && !typed.empty()) {
        path = typed;
    } else if (accepted) {
        gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        if (name) path = name;
        g_free(name);
    }
    gtk_widget_destroy(dialog);
    return accepted && !path.empty();
}

}  // namespace

bool PlatformGtkChooseFile(const std::string& title, const std::string& startFolder,
                           const std::vector<uint32_t>& types, std::string& path) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.empty() ? "Ouvrir" : title.c_str(), nullptr,
                                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Annuler", GTK_RESPONSE_CANCEL,
                                                    "_Ouvrir", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    if (!startFolder.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), startFolder.c_str());
    if (!types.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, "Documents de Kambrio");
        gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, OfTypes, new std::vector<uint32_t>(types),
                                   [](gpointer data) { delete static_cast<std::vector<uint32_t>*>(data); });
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
    }
    return RunChooser(dialog, path);
}

bool PlatformGtkChooseColour(const std::string& title, PlatformRGBColor& colour) {
    GtkWidget* dialog = gtk_color_chooser_dialog_new(title.empty() ? "Couleur" : title.c_str(), nullptr);
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
    const GdkRGBA start{colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0, 1.0};
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &start);
    OverActiveWindow(dialog);
    const bool accepted = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
    if (accepted) {
        GdkRGBA chosen{};
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &chosen);
        const auto part = [](double v) { return uint16_t(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5); };
        colour = PlatformRGBColor{part(chosen.red), part(chosen.green), part(chosen.blue)};
    }
    gtk_widget_destroy(dialog);
    return accepted;
}

bool PlatformGtkSaveFile(const std::string& title, const std::string& startFolder, const std::string& name,
                         std::string& path) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.empty() ? "Enregistrer" : title.c_str(), nullptr,
                                                    GTK_FILE_CHOOSER_ACTION_SAVE, "_Annuler", GTK_RESPONSE_CANCEL,
                                                    "_Enregistrer", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    if (!startFolder.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), startFolder.c_str());
    if (!name.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name.c_str());
    return RunChooser(dialog, path);
}
