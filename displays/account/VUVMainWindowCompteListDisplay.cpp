#include "displays/account/VUVMainWindowCompteListDisplay.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "platform/wm/PlatformWindow.h"
#include "register/VUVCompteListHeader.h"
#include "register/VUVCompteListPanels.h"
#include "register/VUVCompteListPlacard.h"
#include "register/VUVCompteListView.h"
#include "ui/CPControl.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Pane resizing: 16 follows the parent's width, 32 its height, 1 keeps to its bottom
// edge, 2 to its right edge.
enum : long { kFollowBottomEdge = 1, kFollowRightEdge = 2, kFollowWidth = 16, kFollowSize = 16 | 32 };
enum : uint32_t { kSoldesID = 1, kStripID = 2, kListID = 3, kDisplayPaneID = 4, kTotauxID = 5, kBottomID = 6 };
constexpr short kSoldesHeight = 50, kStripHeight = 34, kListTop = 83, kTotauxHeight = 35, kBottomHeight = 16;
constexpr short kCornerWidth = 16;

enum : uint32_t {
    kCmdAdjustDatesPointe = 3109,
    kCmdNewOperationPopUp = 3110,
    kCmdNewSousOperationPopUp = 3111,
    kCmdEnclosurePopUp = 3112,
    kCmdNotePopUp = 3117,
    kCmdSelectionsPopUp = 3124,
    kCmdColorsPopUp = 3125,
    kCmdActionsPopUp = 3126,
    kCmdPointage = 3107,
    kCmdDevisePopUp = 9200,
    kCmdDefaultColumns = 600,
};
enum : short {
    kSearchMenu = 49,
    kColorsMenu = 43,
    kNewOpMenu = 136,
    kNewSousOpMenu = 137,
    kNotesMenu = 141,
    kEnclosuresMenu = 142,
    kActionsMenu = 76,
    kDisplayItems = 2150,
    kDefaultItems = 130,
    kRegisterMenu = 2100,
    kTitresRegisterMenu = 2110,
};
// The message this display shows in the window's bar.
enum : short { kDatesPointageMessage = 1 };

struct Text {
    explicit Text(const char* utf8) { stringToPString(utf8, p); }
    operator const unsigned char*() const { return p; }
    unsigned char p[256] = {};
};

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

// The fixed items a pull-down starts with: those of its local menu, when there is one.
void AddMenuItems(CPMenu& menu, short id) {
    try {
        CPMenu local(id, false, false);
        for (short item = 1; item <= local.GetNbOfItems(); ++item) {
            Str255 name = {};
            local.GetItem(item, name);
            if (name[0] == 1 && name[1] == '-')
                menu.AddSeparator(true);
            else
                menu.AddItem(name, true, false, true);
        }
    } catch (...) {
        // Without its menu the pull-down offers what the register adds.
    }
}

} // namespace

VUVMainWindowCompteListDisplay::VUVMainWindowCompteListDisplay(VUVMainWindow* window, short documentItem,
                                                               short display, CPContainerView* area, VUVCompte* compte)
    : VUVCompteList(*compte),
      VUVMainWindowCompteDisplay_T<VUVCompteList>(window, documentItem, display, area, compte, this) {
    // Leaving the display is no closing of the account.
    SetWarnsOfBalances(false);
    // The main window owns the display and deletes it when the account closes, after
    // taking its menus away: the account must not delete it first.
    compte->RemoveLifeDependant(static_cast<CPLifeDependant*>(this));
    CPWindow* host = WindowOf(window);
    mSoldes.reset(new VUVCompteListSoldesView(*compte, *this, host, area, kSoldesID, 0, 0, -1, kSoldesHeight,
                                              kFollowWidth));
    mStrip.reset(new CPViewToolbarView(host, area, kStripID, 0, kSoldesHeight, -1, kStripHeight, kFollowWidth, true));
    auto* list = new VUVCompteListView(*compte, *this, host, area, kListID, 0, kListTop, -1, -1, kFollowSize,
                                       GetHeader());
    mList.reset(list);
    if (CocoaListViewController* c = list->GetListController()) c->tableView()->SetIdentifier("operations");
    const short width = area->GetWidth();
    const short headerHeight = list->GetHeaderHeight();
    mDisplayPane.reset(new VUVCompteListDisplayView(
        *compte, *this, list, host, area, kDisplayPaneID,
        Rect{kListTop, short(width - kCornerWidth), short(kListTop + headerHeight), width}, kFollowRightEdge));
    mTotaux.reset(new VUVCompteListTotauxView(*compte, *this, host, area, kTotauxID, 0, 0, -1, kTotauxHeight,
                                              kFollowWidth | kFollowBottomEdge));
    // The totals under the lines, which give them their room.
    list->ResizeBy(0, short(-kTotauxHeight), false);
    short left = 0, top = 0;
    list->GetPosition(&left, &top);
    mTotaux->MoveTo(left, short(top + list->GetHeight()), false);
    if (CPContainerView* bottom = window->GetBottomView())
        mBottom.reset(new VUVCompteListBottomView(*compte, *this, host, bottom, kBottomID, 0, 0, -1, kBottomHeight,
                                                  kFollowSize, false));
    AddToolbarItems(mStrip.get());
    mMaking = true;
    ICompteList(host);
    mMaking = false;
}

VUVMainWindowCompteListDisplay::~VUVMainWindowCompteListDisplay() {
    // The message's button would reach this display once it is gone.
    if (VUVMainWindow* window = GetMainWindow();
        window && window->MessageVisible() && window->GetMessageID() == kDatesPointageMessage)
        window->HideMessage();
    // The panes go before the register whose slots they fill, the strip with its controls.
    mBottom.reset();
    mTotaux.reset();
    mDisplayPane.reset();
    mList.reset();
    mSoldes.reset();
    mStrip.reset();
}

// ---------------------------------------------------------------- pop-ups

CPControl* VUVMainWindowCompteListDisplay::GetDeviseMenuControl() { return mDevise; }
CPMenu* VUVMainWindowCompteListDisplay::GetDeviseMenu() { return mDevise; }
CPControl* VUVMainWindowCompteListDisplay::GetSelectionsMenuControl() { return mSearch; }
CPMenu* VUVMainWindowCompteListDisplay::GetSelectionsMenu() { return mSearch; }
CPControl* VUVMainWindowCompteListDisplay::GetColorsMenuControl() { return mColors; }
CPMenu* VUVMainWindowCompteListDisplay::GetColorsMenu() { return mColors; }
CPControl* VUVMainWindowCompteListDisplay::GetNewOpMenuControl() { return mNewOp; }
CPMenu* VUVMainWindowCompteListDisplay::GetNewOpMenu() { return mNewOp; }
CPControl* VUVMainWindowCompteListDisplay::GetNewSousOpMenuControl() { return mNewSousOp; }
CPMenu* VUVMainWindowCompteListDisplay::GetNewSousOpMenu() { return mNewSousOp; }
CPControl* VUVMainWindowCompteListDisplay::GetNotesPopUpMenuControl() { return mNotes; }
CPMenu* VUVMainWindowCompteListDisplay::GetNotesPopUpMenu() { return mNotes; }
CPControl* VUVMainWindowCompteListDisplay::GetEnclosuresPopUpMenuControl() { return mEnclosures; }
CPMenu* VUVMainWindowCompteListDisplay::GetEnclosuresPopUpMenu() { return mEnclosures; }
CPControl* VUVMainWindowCompteListDisplay::GetActionsMenuControl() { return mActions; }

void VUVMainWindowCompteListDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const long pullTop = recent ? 2 : 6, pullHeight = recent ? 28 : 24;
    const long buttonTop = recent ? 3 : 5;
    CPCommandHandler* module = static_cast<VUVCompteList*>(this);
    CPBroadcaster* lines = dynamic_cast<CPBroadcaster*>(mList.get());
    CPBroadcaster* self = static_cast<VUVCompteList*>(this);
    uint32_t id = 1;
    const auto pullDown = [&](const char* image, const char* tip, short menu, uint32_t command,
                              CPBroadcaster* source) {
        auto* made = new CPImagePullDownButton(Text(image), Text(tip), module, source, command, host, strip, id++, 0,
                                               pullTop, 46, pullHeight, 12, 0);
        AddMenuItems(*made, menu);
        strip->AddControl(made, kVUVViewToolbarLeft);
        made->UpdateState();
        return made;
    };
    mSearch = pullDown("vtb_montrer_arrow.tiff", "Rechercher des opérations", kSearchMenu, kCmdSelectionsPopUp,
                       nullptr);
    mColors = pullDown("vtb_colors_arrow.tiff", "Choisir la couleur d'affichage des opérations", kColorsMenu,
                       kCmdColorsPopUp, nullptr);
    mNewOp = pullDown("vtb_newOp_arrow.tiff", "Ajouter de nouvelles opérations", kNewOpMenu, kCmdNewOperationPopUp,
                      nullptr);
    mNewSousOp = pullDown("vtb_newSousOp_arrow.tiff", "Ajouter des sous-opérations aux opérations", kNewSousOpMenu,
                          kCmdNewSousOperationPopUp, lines);
    mNotes = pullDown("vtb_smallNote_arrow.tiff", "Associer des notes aux opérations", kNotesMenu, kCmdNotePopUp,
                      lines);
    mEnclosures = pullDown("vtb_enclosure_arrow.tiff", "Associer des pièces jointes aux opérations",
                           kEnclosuresMenu, kCmdEnclosurePopUp, lines);
    mActions = pullDown("vtb_action_arrow.tiff", "Actions applicables aux opérations", kActionsMenu,
                        kCmdActionsPopUp, lines);
    const unsigned char none[1] = {0};
    mPointer = new CPPushOnPushOffImageButton(Text("vtb_pointer.tiff"),
                                              Text("Basculer du mode Édition au mode Pointage"), module, self,
                                              kCmdPointage, host, strip, id++, 0, buttonTop, 40, 26, 12,
                                              kCPPushOnPushOffButton, none);
    strip->AddControl(mPointer, kVUVViewToolbarLeft);
    mPointer->UpdateState();
    mDevise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), module, nullptr, kCmdDevisePopUp, host, strip, id++,
                                        0, recent ? 3 : 6, 80, recent ? 26 : 24, 12);
    strip->AddControl(mDevise, kVUVViewToolbarRight);
    auto* columns = new CPImageButton(Text("vtb_list_default_columns.tiff"), Text("Présentation d'origine"),
                                      dynamic_cast<CPCommandHandler*>(mList.get()), nullptr, kCmdDefaultColumns, host,
                                      strip, id++, 0, buttonTop, 40, 26, 12, kCPMomentaryButton, none);
    strip->AddControl(columns, kVUVViewToolbarRight);
}

// ---------------------------------------------------------------- menus

void VUVMainWindowCompteListDisplay::InstallMenus() {
    const bool titres = VUVCompteList::GetCompte().HasTitres();
    VUVMainWindowCompteDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(2, &menu)) bar.SetMenuItems(menu, kDisplayItems);
    if (mRegisterMenu > 0 || mOwnMenus) return;
    const short id = titres ? kTitresRegisterMenu : kRegisterMenu;
    if (!bar.GetMenuByID(id, &menu)) {
        const int32_t made = bar.InsertMenu(id, int32_t(id), 3);
        mRegisterMenu = made > 0 ? made : 0;
    }
    // Without the display's menu, the register's own Operations menu carries its commands.
    if (mRegisterMenu == 0) {
        VUVCompteList::InstallMenus();
        mOwnMenus = true;
    }
}

void VUVMainWindowCompteListDisplay::UninstallMenus() {
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(2, &menu)) bar.SetMenuItems(menu, kDefaultItems);
    if (mRegisterMenu > 0) bar.RemoveMenu(mRegisterMenu);
    mRegisterMenu = 0;
    if (mOwnMenus) VUVCompteList::CleanUpMenus();
    mOwnMenus = false;
    VUVMainWindowCompteDisplay::UninstallMenus();
}

// ---------------------------------------------------------------- state

void VUVMainWindowCompteListDisplay::Preload() {
    // Only the first load takes what the list kept; a search or a selection loads anew.
    if (mMaking) {
        mRestored = RestoreListContent();
        if (mRestored) return;
    }
    VUVCompteList::Preload();
}

VUVDisplayState* VUVMainWindowCompteListDisplay::GetState() {
    auto* state = new VUVCompteListDisplayState;
    SaveListContent();
    if (auto* list = static_cast<VUVCompteListView*>(mList.get())) {
        state->firstLine = list->GetFirstVisibleLine32();
        state->listPosition = int32_t(state->firstLine);
        list->GetUserSelection(state->selection);
    }
    return state;
}

void VUVMainWindowCompteListDisplay::ReplayChanges(VUVDisplayState& state) {
    // The kept content was laid out again on the account as it is now: changed
    // operations are in their places and deleted ones gone. Only operations the account
    // gained meanwhile are missing.
    std::unordered_set<uint32_t> wanted;
    if (state.added)
        for (const VUVMainWindowOpChange& change : *state.added)
            if (!FindOperation(OpRefnum(change.number))) wanted.insert(change.number);
    for (VUVDisplayState::Changes* changes : {&state.added, &state.modified, &state.deleted})
        if (*changes) (*changes)->clear();
    if (wanted.empty()) return;
    VUVCompte& compte = VUVCompteList::GetCompte();
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more && !wanted.empty(); more = compte.GetNextOperation(op, id))
        if (wanted.erase(uint32_t(op.header.dataID))) AddOperation(id, op);
}

void VUVMainWindowCompteListDisplay::SetState(VUVDisplayState* state) {
    auto* list = static_cast<VUVCompteListView*>(mList.get());
    auto* kept = dynamic_cast<VUVCompteListDisplayState*>(state);
    if (state && list) {
        const uint32_t first = kept ? kept->firstLine : uint32_t(std::max(state->listPosition, 0));
        if (mRestored) {
            ReplayChanges(*state);
            if (CocoaListViewController* c = list->GetListController(); c && first > 0) c->scrollTo(int(first - 1));
            if (kept) list->SetUserSelection(kept->selection);
        } else if (CocoaListViewController* c = list->GetListController(); c && first > 0) {
            c->scrollTo(int(first - 1));
        }
    }
    CheckDatesPointage();
    ShowTodayEvents();
}

void VUVMainWindowCompteListDisplay::DefaultState() {
    if (auto* list = static_cast<VUVCompteListView*>(mList.get()))
        if (CocoaListViewController* c = list->GetListController()) c->scrollToBottom();
    ShowTodayEvents();
}

void VUVMainWindowCompteListDisplay::ShowTodayEvents() {
    if (!VUVCompteList::GetCompte().TodayEventsDisplayed(true)) DoUserHandleTodayEvents(true);
}

void VUVMainWindowCompteListDisplay::BecomeTheTarget() {
    CPWindow* host = WindowOf(GetMainWindow());
    auto* list = static_cast<VUVCompteListView*>(mList.get());
    if (host && list && host->GetCocoaWindow() && list->GetListController())
        host->GetCocoaWindow()->MakeFirstResponder(list->GetListController()->tableView());
}

// ---------------------------------------------------------------- reconciliation dates

void VUVMainWindowCompteListDisplay::CheckDatesPointage() {
    VUVMainWindow* window = GetMainWindow();
    if (!window) return;
    if (VUVCompteList::GetCompte().DatesPointageAjustees()) {
        if (window->MessageVisible() && window->GetMessageID() == kDatesPointageMessage) window->HideMessage();
        mAdjustArmed = true;
        return;
    }
    if (window->MessageVisible() || !mAdjustArmed) return;
    window->ShowMessage(kDatesPointageMessage,
                        Text("Les dates de pointage du compte ne sont pas ajustées, voulez-vous les ajuster ?"),
                        Text("Ajuster"), static_cast<VUVCompteList*>(this), kCmdAdjustDatesPointe);
    mAdjustArmed = false;
}

bool VUVMainWindowCompteListDisplay::DoUserEdit() {
    const bool done = VUVCompteList::DoUserEdit();
    CheckDatesPointage();
    return done;
}

bool VUVMainWindowCompteListDisplay::DoUserPasteOperations() {
    const bool done = VUVCompteList::DoUserPasteOperations();
    CheckDatesPointage();
    return done;
}

bool VUVMainWindowCompteListDisplay::DoUserDropFile(const FSSpec& file) {
    const bool done = VUVCompteList::DoUserDropFile(file);
    CheckDatesPointage();
    return done;
}

bool VUVMainWindowCompteListDisplay::DoUserDuplicate() {
    const bool done = VUVCompteList::DoUserDuplicate();
    CheckDatesPointage();
    return done;
}

bool VUVMainWindowCompteListDisplay::DoUserAddOperations(short predefinedId) {
    const bool done = VUVCompteList::DoUserAddOperations(predefinedId);
    CheckDatesPointage();
    return done;
}

bool VUVMainWindowCompteListDisplay::DoUserAddTitresOperations() {
    const bool done = VUVCompteList::DoUserAddTitresOperations();
    CheckDatesPointage();
    return done;
}

bool VUVMainWindowCompteListDisplay::DoUserImport(const FSSpec& file, bool titresCours) {
    const bool done = VUVCompteList::DoUserImport(file, titresCours);
    CheckDatesPointage();
    return done;
}

void VUVMainWindowCompteListDisplay::DoUserShowAll() {
    VUVCompteList::DoUserShowAll();
    if (CPWindow* host = WindowOf(GetMainWindow())) host->ClearToolbarSearchString();
}

bool VUVMainWindowCompteListDisplay::DoUserAdjustDatesPointe() {
    const bool done = VUVCompteList::DoUserAdjustDatesPointe();
    mAdjustArmed = true;
    VUVMainWindow* window = GetMainWindow();
    if (window && window->MessageVisible() && window->GetMessageID() == kDatesPointageMessage) window->HideMessage();
    return done;
}

void VUVMainWindowCompteListDisplay::DoUserSwitchSoldes() {
    CPPane* soldes = mSoldes.get();
    if (!soldes) return;
    const bool show = !soldes->IsVisible();
    const short h = short(soldes->GetHeight() - 1);
    const short dv = show ? h : short(-h);
    soldes->Show(show);
    for (CPPane* pane : {static_cast<CPPane*>(mStrip.get()), mDisplayPane.get(), mList.get()})
        if (pane) pane->MoveBy(0, dv, true);
    if (mList) mList->ResizeBy(0, short(-dv), true);
    GetPrefs()->showSoldes = show ? 1 : 0;
}

VUVMainWindowDisplay* VUVMakeCompteListDisplay(VUVMainWindow& window, short documentItem, short id,
                                               CPContainerView* area, VUVCompte& compte) {
    return new VUVMainWindowCompteListDisplay(&window, documentItem, id, area, &compte);
}
