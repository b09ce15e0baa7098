#include "displays/account/VUVMainWindowCompteDisplay.h"

#include "account/VUVCompte.h"
#include "displays/account/VUVMainWindowCompteItem.h"
#include "core/CPException.h"
#include "group/VUVUserPreferences.h"
#include "records/Operation.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"

#include <algorithm>
#include <iterator>

namespace {

enum : uint32_t { kPreferencesCommand = 1113 };
enum : short { kPortefeuilleDisplay = 2400 };

struct GoTo {
    uint32_t command;
    short display;
};

// Sorted by command.
constexpr GoTo kGoTos[] = {
    {1100, 2001}, {1101, 2002}, {1102, 2004}, {1103, 2005}, {1104, 2101}, {1105, 2201},
    {1106, 2300}, {1107, 2400}, {1108, 2500}, {1113, 2900}, {1116, 2103}, {1117, 2102},
    {1118, 2104}, {1119, 2105}, {1120, 2106}, {1121, 2003},
    // The saved selections and the names dictionary have no row: the account menu shows them.
    {1122, 2911}, {1123, 2912},
};

const GoTo* FindGoTo(uint32_t command) {
    const auto* it = std::lower_bound(std::begin(kGoTos), std::end(kGoTos), command,
                                      [](const GoTo& g, uint32_t c) { return g.command < c; });
    if (it == std::end(kGoTos) || it->command != command) return nullptr;
    // Without its display, the command is left to the account, which opens the module
    // in a window of its own.
    if (!VUVMainWindowCompteItem::HasDisplay(it->display)) return nullptr;
    return it;
}

// The go-to the window's account answers: the portfolio is only an account's with
// securities (it has no row otherwise); the account answers for the others.
const GoTo* FindGoTo(uint32_t command, VUVMainWindow* window) {
    const GoTo* g = window ? FindGoTo(command) : nullptr;
    VUVCompte* compte = g ? window->GetCompte() : nullptr;
    if (g && g->display == kPortefeuilleDisplay && compte && !compte->HasTitres()) return nullptr;
    return g;
}

// A menu of the bar inserted before menu 3 from its resource; 0 when there is none.
int32_t Insert(CPMenuBar& bar, short id) {
    int32_t menu = 0;
    if (bar.GetMenuByID(id, &menu)) return 0; // another display's: left to it
    const int32_t made = bar.InsertMenu(id, int32_t(id), 3);
    return made > 0 ? made : 0;
}

} // namespace

VUVMainWindowCompteDisplay::VUVMainWindowCompteDisplay(VUVMainWindow* window, short documentItem, short display,
                                                       CPContainerView* area, VUVCompte* compte)
    : VUVMainWindowDisplay(window, documentItem, display, area), mCompte(compte) {}

VUVMainWindowCompteDisplay::~VUVMainWindowCompteDisplay() = default;

void VUVMainWindowCompteDisplay::GetName(unsigned char* name) {
    name[0] = 0;
    if (mCompte) mCompte->GetName(name);
}

void VUVMainWindowCompteDisplay::InstallMenus() {
    // The bar keeps the application's own menus (its edit menu among them): only what
    // this display inserts is taken out again, when it goes.
    VUVMainWindowDisplay::InstallMenus();
    CPMenuBar bar;
    if (!mFirstMenu) mFirstMenu = Insert(bar, kVUVCompteMenuID);
    if (!mSecondMenu) mSecondMenu = Insert(bar, kVUVCompteSecondMenuID);
}

void VUVMainWindowCompteDisplay::UninstallMenus() {
    CPMenuBar bar;
    if (mSecondMenu > 0) bar.RemoveMenu(mSecondMenu);
    if (mFirstMenu > 0) bar.RemoveMenu(mFirstMenu);
    mFirstMenu = mSecondMenu = 0;
}

void VUVMainWindowCompteDisplay::InstallDisplayMenu(short id) {
    if (mDisplayMenu <= 0) mDisplayMenu = VUVInsertSubViewMenu(id);
}

void VUVMainWindowCompteDisplay::RemoveDisplayMenu() {
    if (mDisplayMenu > 0) CPMenuBar().RemoveMenu(mDisplayMenu);
    mDisplayMenu = 0;
}

intptr_t VUVMainWindowCompteDisplay::GetStateRef() { return reinterpret_cast<intptr_t>(mCompte); }

bool VUVMainWindowCompteDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (sGetCommandState(GetMainWindow(), command, enabled, checked)) return true;
    if (VUVMainWindowGroupeDisplay::sGetCommandState(GetMainWindow(), command, enabled, checked)) return true;
    return VUVMainWindowDisplay::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowCompteDisplay::DoCommand(uint32_t command) {
    // The display may be replaced by the command: nothing of it is read afterwards.
    if (sDoCommand(GetMainWindow(), command)) return true;
    if (VUVMainWindowGroupeDisplay::sDoCommand(GetMainWindow(), command)) return true;
    return VUVMainWindowDisplay::DoCommand(command);
}

void VUVMainWindowCompteDisplay::GoBackToGroupe() {
    VUVMainWindow* window = GetMainWindow();
    if (!window || window->GetSelectedDocumentItem() == kVUVGroupItem) return;
    if (!window->SelectDocumentItem(kVUVGroupItem, true, true)) return;
    if (CPHierarchicView* documents = window->GetDocumentsView()) documents->SelectItemByID(kVUVGroupItem);
}

namespace {

bool SelectCompteDisplay(VUVMainWindow* window, VUVCompte& compte, short display) {
    VUVUserPreferences* group = window ? window->GetUserPreferences() : nullptr;
    short compteID = 0, item = 0;
    if (!group || !group->GetCompteID(compte, &compteID) || !compteID ||
        !window->FindCompteDocumentID(compteID, &item))
        return false;
    window->SetNextDocumentAndDisplay(item, display, false);
    return true;
}

} // namespace

bool VUVMainWindowCompteDisplay::GoToCompteDisplay(short display) {
    return mCompte && SelectCompteDisplay(GetMainWindow(), *mCompte, display);
}

bool VUVMainWindowCompteDisplay::sShowInCompteList(VUVMainWindow* window, VUVCompte& compte, int32_t operation) {
    // The register knows operations by their number, the account by their place.
    Operation op;
    try {
        compte.GetOperation(operation, &op);
    } catch (const CPException&) {
        return false;
    }
    if (!SelectCompteDisplay(window, compte, kVUVRegisterDisplayID)) return false;
    window->SetNextShownOperation(compte, int32_t(op.header.dataID));
    return true;
}

short VUVMainWindowCompteDisplay::sGoToDisplay(uint32_t command) {
    const GoTo* g = FindGoTo(command);
    return g ? g->display : short(0);
}

bool VUVMainWindowCompteDisplay::sGetCommandState(VUVMainWindow* window, uint32_t command, bool* enabled,
                                                  bool* checked) {
    const GoTo* g = FindGoTo(command, window);
    if (!g) return false;
    *enabled = window->GetCompte() != nullptr;
    if (checked) *checked = window->GetSelectedDisplayItem() == g->display;
    return true;
}

bool VUVMainWindowCompteDisplay::sDoCommand(VUVMainWindow* window, uint32_t command) {
    const GoTo* g = FindGoTo(command, window);
    if (!g || command == kPreferencesCommand) return false;
    if (!window->GetCompte()) return false;
    window->SelectDisplay(g->display, false);
    return true;
}
