#include "displays/group/VUVMainWindowGroupeDisplay.h"

#include "displays/group/VUVMainWindowGroupeItem.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "ui/CPListHeader.h"
#include "ui/CPListView.h"
#include "ui/CPMenuBar.h"

#include <algorithm>
#include <iterator>

namespace {

// How a go-to command answers its state.
enum class GoToState : uint8_t {
    kStandard,      // enabled with a group whose display is built; checked while it shows
    kAccounts,      // as standard, checked for any of the accounts displays
    kGroupWindow,   // run by the group; enabled with a group, checked while `checked` shows
    kAlways,        // run by the group; always enabled, checked while `checked` shows
    kAlwaysNoCheck, // run by the group; always enabled, checked left alone
    kConsumed,      // handled, does nothing; disabled
    kUnanswered,    // the state comes from further along, unless the display is built
    kConsumedQuiet, // handled, does nothing; the state comes from further along
};

struct GoTo {
    uint32_t command;
    short display; // 0: selects nothing
    GoToState state;
    short checked = 0; // the display that checks the kGroupWindow and kAlways commands
};

// Sorted by command.
constexpr GoTo kGoTos[] = {
    {2002, 0, GoToState::kAlways, 1900},
    {2004, 0, GoToState::kAlwaysNoCheck},
    {2009, 1004, GoToState::kUnanswered},
    {2010, 0, GoToState::kUnanswered},
    {2011, 1005, GoToState::kUnanswered},
    {2012, 3102, GoToState::kUnanswered},
    {2013, 1301, GoToState::kUnanswered},
    {2014, 0, GoToState::kGroupWindow, 1500},
    {2015, 1207, GoToState::kUnanswered},
    {2016, 1207, GoToState::kUnanswered},
    {2017, 3092, GoToState::kUnanswered},
    {2018, 3082, GoToState::kUnanswered},
    {2020, 0, GoToState::kGroupWindow, 1501},
    {2021, 1909, GoToState::kUnanswered},
    {2022, 3107, GoToState::kUnanswered},
    {2023, 3012, GoToState::kStandard},
    {2024, 3021, GoToState::kUnanswered},
    {2028, 1001, GoToState::kAccounts},
    {2030, 3022, GoToState::kUnanswered},
    {2100, 3052, GoToState::kStandard},
    {2101, 3032, GoToState::kStandard},
    {2102, 3042, GoToState::kStandard},
    {2103, 3055, GoToState::kStandard},
    {2104, 3059, GoToState::kStandard},
    {2105, 3062, GoToState::kStandard},
    {2106, 3122, GoToState::kUnanswered},
    {2109, 3131, GoToState::kUnanswered}, // the chart, in a window of its own without the display
    {2111, 3140, GoToState::kStandard},
    {2112, 3139, GoToState::kUnanswered}, // the fixed assets, likewise
    {2113, 3132, GoToState::kStandard},
    {2114, 3133, GoToState::kStandard},
    {2115, 3123, GoToState::kStandard},
    {2116, 3056, GoToState::kStandard},
    {2117, 3031, GoToState::kStandard},
    {2118, 3033, GoToState::kStandard},
    {2119, 3034, GoToState::kStandard},
    {2120, 3041, GoToState::kStandard},
    {2121, 3043, GoToState::kStandard},
    {2123, 3051, GoToState::kStandard},
    {2124, 3061, GoToState::kStandard},
    {2125, 3063, GoToState::kUnanswered},
    {2126, 3064, GoToState::kUnanswered},
    {2127, 3065, GoToState::kUnanswered},
    {2128, 3066, GoToState::kStandard},
    {2129, 3071, GoToState::kStandard},
    {2130, 3072, GoToState::kUnanswered},
    {2131, 3073, GoToState::kUnanswered},
    {2132, 3074, GoToState::kUnanswered},
    {2133, 3075, GoToState::kUnanswered},
    {2134, 3076, GoToState::kUnanswered},
    {2135, 3081, GoToState::kStandard},
    {2136, 3083, GoToState::kUnanswered},
    {2137, 3084, GoToState::kUnanswered},
    {2138, 3085, GoToState::kUnanswered},
    {2139, 3086, GoToState::kStandard},
    {2140, 3087, GoToState::kStandard},
    {2141, 3091, GoToState::kStandard},
    {2142, 3093, GoToState::kUnanswered},
    {2143, 3094, GoToState::kUnanswered},
    {2144, 3095, GoToState::kUnanswered},
    {2145, 3096, GoToState::kUnanswered},
    {2146, 3097, GoToState::kStandard},
    {2147, 3101, GoToState::kStandard},
    {2148, 3103, GoToState::kUnanswered},
    {2149, 3104, GoToState::kUnanswered},
    {2150, 3105, GoToState::kStandard},
    {2151, 3106, GoToState::kStandard},
    {2152, 3200, GoToState::kUnanswered},
    {2154, 0, GoToState::kUnanswered}, // the accounting export assistant, run by the group
    {2156, 3134, GoToState::kUnanswered}, // the group's preview without the display
    {2157, 3135, GoToState::kUnanswered}, // the group's preview without the display
    {2158, 3136, GoToState::kStandard},
    {2160, 3137, GoToState::kUnanswered}, // the group's preview without the display
    {2161, 3054, GoToState::kStandard},
    {2162, 3058, GoToState::kStandard},
    {2185, 0, GoToState::kUnanswered}, // the accounting reports, run by the group
    {2186, 0, GoToState::kUnanswered},
    {2187, 0, GoToState::kUnanswered},
    {2188, 0, GoToState::kUnanswered},
    {2189, 0, GoToState::kUnanswered}, // the accountant's file, run by the group
    {2195, 0, GoToState::kUnanswered}, // the cross report, in a window of its own
    {2197, 0, GoToState::kUnanswered}, // the monthly business summary, in a window of its own
    {2400, 0, GoToState::kUnanswered}, // synchronising with the other stations, run by the group
    {3025, 1902, GoToState::kUnanswered},
    {3026, 1907, GoToState::kUnanswered},
    {3027, 1903, GoToState::kUnanswered},
    {3028, 1904, GoToState::kUnanswered},
    {3029, 0, GoToState::kConsumedQuiet},
    {3030, 1905, GoToState::kUnanswered},
    {3031, 0, GoToState::kConsumedQuiet},
};

const GoTo* FindGoTo(uint32_t command) {
    const auto* it = std::lower_bound(std::begin(kGoTos), std::end(kGoTos), command,
                                      [](const GoTo& g, uint32_t c) { return g.command < c; });
    return it != std::end(kGoTos) && it->command == command ? it : nullptr;
}

} // namespace

void VUVDetachingPaneDelete::operator()(CPPane* pane) const {
    // The header outlives its list: refreshed later, it must not reach the list's controller.
    if (auto* list = dynamic_cast<CPListWithHeaderView*>(pane))
        if (CPListHeader* header = list->GetHeader(); header && header->GetCocoaController() == list->GetListController())
            header->SetCocoaController(nullptr);
    pane->DetachFromParent();
    delete pane;
}

VUVMainWindowGroupeDisplay::VUVMainWindowGroupeDisplay(VUVMainWindow* window, short documentItem, short display,
                                                       CPContainerView* area, VUVUserPreferences* group,
                                                       CPCommandHandler* viewerHandler)
    : VUVMainWindowDisplay(window, documentItem, display, area), mGroup(group), mViewerHandler(viewerHandler) {}

VUVMainWindowGroupeDisplay::~VUVMainWindowGroupeDisplay() = default;

void VUVMainWindowGroupeDisplay::GetName(unsigned char* name) {
    name[0] = 0;
    if (mGroup) mGroup->GetName(name);
}

void VUVMainWindowGroupeDisplay::InstallMenus() {
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(1, &menu)) bar.SetMenuItems(menu, 129);
    // The bar keeps the application's own menus (its edit menu among them): only what a
    // display inserted is taken out again, when it goes.
    if (mGroupeMenu > 0 || bar.GetMenuByID(kVUVGroupeMenuID, &menu)) return;
    const int32_t made = bar.InsertMenu(short(kVUVGroupeMenuID), int32_t(kVUVGroupeMenuID), 3);
    mGroupeMenu = made > 0 ? made : 0;
}

void VUVMainWindowGroupeDisplay::UninstallMenus() {
    if (mGroupeMenu > 0) CPMenuBar().RemoveMenu(mGroupeMenu);
    mGroupeMenu = 0;
}

intptr_t VUVMainWindowGroupeDisplay::GetStateRef() { return reinterpret_cast<intptr_t>(mGroup); }

bool VUVMainWindowGroupeDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (sGetCommandState(GetMainWindow(), command, enabled, checked)) return true;
    return VUVMainWindowDisplay::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowGroupeDisplay::DoCommand(uint32_t command) {
    // The display may be replaced by the command: nothing of it is read afterwards.
    if (sDoCommand(GetMainWindow(), command)) return true;
    return VUVMainWindowDisplay::DoCommand(command);
}

short VUVMainWindowGroupeDisplay::sGoToDisplay(uint32_t command) {
    const GoTo* g = FindGoTo(command);
    return g ? g->display : short(0);
}

bool VUVMainWindowGroupeDisplay::sDoCommand(VUVMainWindow* window, uint32_t command) {
    const GoTo* g = FindGoTo(command);
    if (!g || !window) return false;
    if (g->state == GoToState::kConsumed || g->state == GoToState::kConsumedQuiet) return true;
    // Until its display is built, the group runs it (a window of its own).
    if ((g->state == GoToState::kUnanswered || g->state == GoToState::kAccounts) && window->GetUserPreferences() &&
        !(g->display && VUVMainWindowGroupeItem::HasDisplay(g->display)))
        return window->GetUserPreferences()->DoCommand(command);
    // The group's settings dialog: the group opens it, whatever is shown.
    if (g->state == GoToState::kAlways && !g->display && window->GetUserPreferences())
        return window->GetUserPreferences()->DoCommand(command);
    // The group runs the others itself; a display not built yet is not claimed.
    if (!g->display || !window->GetUserPreferences() || !VUVMainWindowGroupeItem::HasDisplay(g->display))
        return false;
    // From an account's display the group's row is selected first.
    if (window->GetSelectedDocumentItem() != kVUVGroupItem) {
        if (!window->SelectDocumentItem(kVUVGroupItem, false, true)) return false;
        if (CPHierarchicView* documents = window->GetDocumentsView()) documents->SelectItemByID(kVUVGroupItem);
    }
    window->SelectDisplay(g->display, false);
    return true;
}

bool VUVMainWindowGroupeDisplay::sGetCommandState(VUVMainWindow* window, uint32_t command, bool* enabled,
                                                  bool* checked) {
    const GoTo* g = FindGoTo(command);
    if (!g || !window) return false;
    const bool open = window->GetUserPreferences() != nullptr;
    const short shown = window->GetSelectedDisplayItem();
    const bool built = g->display && VUVMainWindowGroupeItem::HasDisplay(g->display);
    const auto check = [&](bool on) {
        if (checked) *checked = on;
    };
    switch (g->state) {
    case GoToState::kStandard:
        *enabled = open && built;
        check(shown == g->display);
        return true;
    case GoToState::kAccounts:
        // Until the accounts display is built, the group's accounts window answers.
        if (!built) return open && window->GetUserPreferences()->GetCommandState(command, enabled, checked);
        *enabled = open && built;
        check(shown == 1001 || shown == 1002 || shown == 1003);
        return true;
    case GoToState::kGroupWindow:
        *enabled = open;
        check(shown == g->checked);
        return true;
    case GoToState::kAlways:
        *enabled = true;
        check(shown == g->checked);
        return true;
    case GoToState::kAlwaysNoCheck:
        *enabled = true;
        return true;
    case GoToState::kConsumed:
        *enabled = false;
        return true;
    case GoToState::kUnanswered:
        // Until the display is built, the group says.
        if (!built) return open && window->GetUserPreferences()->GetCommandState(command, enabled, checked);
        // Once the display is built, the command that reaches it says so.
        if (!open) return false;
        *enabled = true;
        check(shown == g->display);
        return true;
    case GoToState::kConsumedQuiet:
        return false;
    }
    return false;
}
