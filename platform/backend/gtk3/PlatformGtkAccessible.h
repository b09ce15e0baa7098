// Inside the desktop presenter: each window's drawing area and the accessible objects
// of its views (made from each view's own description), kept in step with focus,
// values and states, with the actions a screen reader asks for run by the pump.
#pragma once

#include "platform/wm/PlatformWindow.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _AtkObject AtkObject;

class PlatformGtkAccessibility {
public:
    PlatformGtkAccessibility();
    ~PlatformGtkAccessibility();
    PlatformGtkAccessibility(const PlatformGtkAccessibility&) = delete;
    PlatformGtkAccessibility& operator=(const PlatformGtkAccessibility&) = delete;

    // A drawing area for the window, whose accessible holds the window's views.
    GtkWidget* NewCanvas(PlatformWindow& window);
    // The window goes: its canvas forgets it and its objects become defunct.
    void WindowGone(PlatformWindow& window, GtkWidget* canvas);
    // A view and its subviews leave their window.
    void ViewWillGo(PlatformView& view);
    // Tells the bus what changed since last time: the focus, names, values, states.
    void Sync();
    // Runs the actions asked for since last time; true when there were some.
    bool RunPending();

    // From the accessible objects.
    AtkObject* ForView(PlatformView* view, AtkObject* parent);
    AtkObject* ForItem(PlatformView* view, int item, AtkObject* parent);
    // A cell of a table's row (a negative row: the column's title).
    AtkObject* ForCell(PlatformView* view, int row, int column, AtkObject* parent);
    void Ask(std::function<void()> action) { fPending.push_back(std::move(action)); }
    // An asked action ends the presenter's wait for input.
    bool HasPending() const { return !fPending.empty(); }
    static PlatformGtkAccessibility* Current();

private:
    void Forget(AtkObject* object);
    void TellActiveRow(PlatformView* focus, AtkObject* table);
    std::map<PlatformWindow*, GtkWidget*> fCanvases;
    std::map<PlatformView*, AtkObject*> fViews;
    std::map<std::pair<PlatformView*, int>, AtkObject*> fItems;
    std::map<std::tuple<PlatformView*, int, int>, AtkObject*> fCells;
    std::vector<std::function<void()>> fPending;
    AtkObject* fFocused = nullptr;
    AtkObject* fActiveRow = nullptr;
};
