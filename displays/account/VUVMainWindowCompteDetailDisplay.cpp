#include "displays/account/VUVMainWindowCompteDetailDisplay.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVDetailViews.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12;
constexpr short kStripHeight = 34;
enum : uint32_t { kStripID = 1, kListID = 2 };
enum : uint32_t { kDefaultColumnsCommand = 600 };
enum : short { kNotesMenu = 141, kEnclosuresMenu = 142, kHelpItems = 130 };
// The help menu, whose items the detail's replace while it shows.
constexpr int32_t kHelpMenuID = 2;
// What the main window hands the detail: every operation, planned, committed or
// reconciled, in both directions, nothing until criteria are given.
constexpr ListTotauxViewMode kListTotals = 1;

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

void SetHelpItems(short items) {
    CPMenuBar bar;
    int32_t help = 0;
    if (bar.GetMenuByID(kHelpMenuID, &help)) bar.SetMenuItems(help, items);
}

} // namespace

VUVMainWindowCompteDetailDisplay::VUVMainWindowCompteDetailDisplay(VUVMainWindow* window, short documentItem,
                                                                   short display, CPContainerView* area,
                                                                   VUVCompte* compte, VUVDetailFilter& filter,
                                                                   unsigned long, unsigned long,
                                                                   ListTotauxViewMode mode, bool ownsFilter)
    : VUVCompteDetail(*compte, window->GetSupervisor(), compte, filter, compte->GetCompteDevise(),
                      compte->GetCompteDevise(), mode, compte->GetWindowPos(), compte->GetPageSetup(), ownsFilter),
      VUVMainWindowCompteDisplay_T<VUVCompteDetail>(window, documentItem, display, area, compte, this) {
    CPWindow* host = WindowOf(window);
    mStrip.reset(new CPViewToolbarView(host, area, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    mList.reset(new CPContainerView(host, area, kListID, 0, kStripHeight, -1, -1, kFollowSize));
    // The detail's list first: the notes and enclosures follow its selection.
    IDetail(host, mList.get(), window->GetBottomView());
    AddToolbarItems(mStrip.get());
}

VUVMainWindowCompteDetailDisplay::~VUVMainWindowCompteDetailDisplay() {
    // The detail's views read the lines: they go before the strip and their container.
    DisposeViews();
    mCriteria = mNewWindow = nullptr;
    mNotes = mEnclosures = nullptr;
    mDevise = nullptr;
    mStrip.reset();
    mList.reset();
}

void VUVMainWindowCompteDetailDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const long buttonTop = recent ? 3 : 5, pullTop = recent ? 2 : 6, pullHeight = recent ? 28 : 24;
    const unsigned char none[1] = {0};
    CPCommandHandler* module = static_cast<VUVCompteDetail*>(this);
    CPBroadcaster* self = static_cast<VUVCompteDetail*>(this);
    CPListView* lines = GetListView();
    const auto place = [&](CPPane* control, const char* name, VUVViewToolbarItemPosition side) {
        if (PlatformView* view = control->GetCocoaView()) view->SetIdentifier(name);
        strip->AddControl(control, side);
    };
    const auto button = [&](const char* name, const char* image, const char* tip, CPCommandHandler* to,
                            CPBroadcaster* from, uint32_t command, uint32_t id, VUVViewToolbarItemPosition side) {
        auto* made = new CPImageButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), to, from, command, host, strip, id, 0, buttonTop, 40,
                                       26, kFixed, kCPMomentaryButton, none);
        place(made, name, side);
        made->UpdateState();
        return made;
    };
    const auto pullDown = [&](const char* name, const char* image, const char* tip, short menu, uint32_t command,
                              uint32_t id) {
        auto* made = new CPImagePullDownButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), module, lines, command, host, strip, id, 0,
                                               pullTop, 46, pullHeight, kFixed, 0);
        VUVAddMenuResourceItems(*made, menu);
        place(made, name, kVUVViewToolbarLeft);
        return made;
    };
    mCriteria = button("criteres", "vtb_detail_selection.tiff", "Modifier les critères de recherche", module, self,
                       kVUVDetailCriteriaCommand, 1, kVUVViewToolbarLeft);
    mNewWindow = button("nouvelle-fenetre", "vtb_detail_newWindow.png", "Ouvrir une nouvelle fenêtre de Détail",
                        module, self, kVUVDetailNewWindowCommand, 2, kVUVViewToolbarLeft);
    mNotes = pullDown("notes", "vtb_smallNote_arrow.tiff", "Associer des notes aux opérations", kNotesMenu,
                      kVUVDetailNotePopUpCommand, 3);
    mEnclosures = pullDown("pieces-jointes", "vtb_enclosure_arrow.tiff", "Associer des pièces jointes aux opérations",
                           kEnclosuresMenu, kVUVDetailEnclosurePopUpCommand, 4);
    mDevise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), module, nullptr, kVUVDetailDeviseMenuCommand, host, strip,
                                        5, 0, recent ? 3 : 6, 80, recent ? 26 : 24, kFixed);
    place(mDevise, "devise", kVUVViewToolbarRight);
    button("colonnes", "vtb_list_default_columns.tiff", "Présentation d'origine", lines, nullptr,
           kDefaultColumnsCommand, 6, kVUVViewToolbarRight);
}

CPControl* VUVMainWindowCompteDetailDisplay::GetDeviseMenuControl() { return mDevise; }
CPControl* VUVMainWindowCompteDetailDisplay::GetNotesPopUpMenuControl() { return mNotes; }
CPControl* VUVMainWindowCompteDetailDisplay::GetEnclosuresPopUpMenuControl() { return mEnclosures; }

bool VUVMainWindowCompteDetailDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kVUVDetailCriteriaCommand || command == kVUVDetailNewWindowCommand) {
        if (enabled) *enabled = true;
        if (checked) *checked = false;
        return true;
    }
    return VUVMainWindowCompteDisplay_T<VUVCompteDetail>::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowCompteDetailDisplay::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVDetailCriteriaCommand: DoNewDetail(); return true;
    case kVUVDetailNewWindowCommand: DoNewWindow(); return true;
    default: return VUVMainWindowCompteDisplay_T<VUVCompteDetail>::DoCommand(command);
    }
}

void VUVMainWindowCompteDetailDisplay::DoUserShowLine(VUVCompte& compte, int32_t operation) {
    // After the click: the list clicked goes with this display.
    ShowInCompteList(compte, operation);
}

void VUVMainWindowCompteDetailDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    SetHelpItems(kVUVDetailSubViewHelpMenu);
    InstallDisplayMenu(kVUVDetailSubViewMenuID);
}

void VUVMainWindowCompteDetailDisplay::UninstallMenus() {
    SetHelpItems(kHelpItems);
    RemoveDisplayMenu();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

// ---------------------------------------------------------------- what is kept

void VUVMainWindowCompteDetailDisplay::DefaultState() { DoNewDetail(); }

void VUVMainWindowCompteDetailDisplay::SetState(VUVDisplayState* state) {
    auto* kept = dynamic_cast<VUVDetailDisplayState*>(state);
    if (!kept) return;
    if (kept->criteriaDefined) DoNewDetail(kept->criteria);
    if (VUVDetailListHeader* header = GetListHeader(); header && !kept->columns.empty()) {
        header->ClearColumns();
        header->SetColumns(kept->columns);
        header->CheckColumns();
    }
    if (VUVDetailListView* list = GetListView()) {
        list->ScrollTo(short(kept->listPosition & 0xFFFF));
        list->SetSelection(kept->listSelection);
    }
}

VUVDisplayState* VUVMainWindowCompteDetailDisplay::GetState() {
    auto* state = new VUVDetailDisplayState;
    if (VUVDetailListHeader* header = GetListHeader()) state->columns = header->GetColumns();
    if (VUVDetailListView* list = GetListView()) {
        state->listPosition = list->GetScrollPosition();
        list->GetSelection(state->listSelection);
    }
    state->criteriaDefined = CriteriaDefined();
    if (state->criteriaDefined) state->criteria = GetCriteria();
    return state;
}

VUVMainWindowDisplay* VUVMakeCompteDetailDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVCompte& compte) {
    // Until criteria are given the detail lists nothing; the display owns the filter.
    auto* filter = new VUVDetailFilter(false, true, 7, 2, 2);
    const uint32_t devise = compte.GetCompteDevise();
    try {
        return new VUVMainWindowCompteDetailDisplay(&window, documentItem, id, area, &compte, *filter, devise, devise,
                                                    kListTotals, true);
    } catch (...) {
        delete filter;
        throw;
    }
}
