#include "displays/account/VUVMainWindowCompteListDisplay.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/wm/PlatformWindow.h"
#include "register/VUVCompteListHeader.h"
#include "register/VUVCompteListPanels.h"
#include "register/VUVCompteListPlacard.h"
#include "register/VUVCompteListView.h"
#include "ui/CPControl.h"
#include "ui/CPListView.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"
#include "register/VUVCompteListCommandIds.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Pane resizing: 16 follows the parent's width, 32 its height, 1 keeps to its bottom
// edge, 2 to its right edge.
enum : long { kFollowBottomEdge = 1, kFollowRightEdge = 2, kFollowWidth = 16, kFollowSize = 16 | 32 };
enum : uint32_t { kSoldesID = 1, kStripID = 2, kListID = 3, kDisplayPaneID = 4, kTotauxID = 5, kBottomID = 6 };
// The sub-display's panes.
enum : uint32_t { kSubStripID = 1, kSubListID = 2, kSubDisplayPaneID = 3, kSubBottomID = 1 };
constexpr short kSoldesHeight = 50, kStripHeight = 34, kListTop = 83, kTotauxHeight = 35, kBottomHeight = 16;
constexpr short kCornerWidth = 16;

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

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

VUVMainWindowCompteListDisplay::VUVMainWindowCompteListDisplay(VUVMainWindow* window, short documentItem,
                                                               short display, CPContainerView* area, VUVCompte* compte)
    : VUVCompteListHost(*compte),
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
    LinkKeyViews(mList.get(), mStrip.get(), {mSoldes.get(), mDisplayPane.get(), mTotaux.get(), mBottom.get()});
    mMaking = true;
    ICompteList(host);
    mMaking = false;
    UpdateStripStates();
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

// ---------------------------------------------------------------- the host

CPControl* VUVCompteListHost::GetDeviseMenuControl() { return mDevise; }
CPMenu* VUVCompteListHost::GetDeviseMenu() { return mDevise; }
CPControl* VUVCompteListHost::GetSelectionsMenuControl() { return mSearch; }
CPMenu* VUVCompteListHost::GetSelectionsMenu() { return mSearch; }
CPControl* VUVCompteListHost::GetColorsMenuControl() { return mColors; }
CPMenu* VUVCompteListHost::GetColorsMenu() { return mColors; }
CPControl* VUVCompteListHost::GetNewOpMenuControl() { return mNewOp; }
CPMenu* VUVCompteListHost::GetNewOpMenu() { return mNewOp; }
CPControl* VUVCompteListHost::GetNewSousOpMenuControl() { return mNewSousOp; }
CPMenu* VUVCompteListHost::GetNewSousOpMenu() { return mNewSousOp; }
CPControl* VUVCompteListHost::GetNotesPopUpMenuControl() { return mNotes; }
CPMenu* VUVCompteListHost::GetNotesPopUpMenu() { return mNotes; }
CPControl* VUVCompteListHost::GetEnclosuresPopUpMenuControl() { return mEnclosures; }
CPMenu* VUVCompteListHost::GetEnclosuresPopUpMenu() { return mEnclosures; }
CPControl* VUVCompteListHost::GetActionsMenuControl() { return mActions; }

bool VUVCompteListHost::DoUserShowVirement(VUVCompte& compte, int32_t number) {
    VUVMainWindow* window = GetHostWindow();
    VUVUserPreferences* group = window ? window->GetUserPreferences() : nullptr;
    short compteID = 0, item = 0;
    if (!group || !group->GetCompteID(compte, &compteID) || !window->FindCompteDocumentID(compteID, &item))
        return false;
    window->SetNextDocumentAndDisplay(item, kVUVRegisterDisplayID, false);
    window->SetNextShownOperation(compte, number);
    return true;
}

void VUVCompteListHost::AddStripControls(CPViewToolbarView* strip, CPPane* lines, bool pointer,
                                         short newSousOpMenu) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetHostWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const long pullTop = recent ? 2 : 6, pullHeight = recent ? 28 : 24;
    const long buttonTop = recent ? 3 : 5;
    CPCommandHandler* module = static_cast<VUVCompteList*>(this);
    CPBroadcaster* lineNotices = dynamic_cast<CPBroadcaster*>(lines);
    CPBroadcaster* self = static_cast<VUVCompteList*>(this);
    // After the controls the strip holds already (a parent display's).
    auto id = uint32_t(strip->GetItems().size() + 1);
    // Each control named for scripts and the desktop's checks.
    const auto place = [&](CPPane* control, const char* name, VUVViewToolbarItemPosition side) {
        if (PlatformView* view = control->GetCocoaView()) view->SetIdentifier(name);
        strip->AddControl(control, side);
    };
    const auto pullDown = [&](const char* name, const char* image, const char* tip, short menu, uint32_t command,
                              CPBroadcaster* source) {
        auto* made = new CPImagePullDownButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), module, source, command, host, strip, id++, 0,
                                               pullTop, 46, pullHeight, 12, 0);
        VUVAddMenuResourceItems(*made, menu);
        place(made, name, kVUVViewToolbarLeft);
        return made;
    };
    mSearch = pullDown("recherche", "vtb_montrer_arrow.tiff", "Rechercher des opérations", kSearchMenu, kCmdSelectionsPopUp,
                       nullptr);
    mColors = pullDown("couleurs", "vtb_colors_arrow.tiff", "Choisir la couleur d'affichage des opérations", kColorsMenu,
                       kCmdColorsPopUp, nullptr);
    mNewOp = pullDown("nouvelle", "vtb_newOp_arrow.tiff", "Ajouter de nouvelles opérations", kNewOpMenu, kCmdNewOperationPopUp,
                      nullptr);
    mNewSousOp = pullDown("sous-operation", "vtb_newSousOp_arrow.tiff", "Ajouter des sous-opérations aux opérations", newSousOpMenu,
                          kCmdNewSousOperationPopUp, lineNotices);
    mNotes = pullDown("notes", "vtb_smallNote_arrow.tiff", "Associer des notes aux opérations", kNotesMenu, kCmdNotePopUp,
                      lineNotices);
    mEnclosures = pullDown("pieces-jointes", "vtb_enclosure_arrow.tiff", "Associer des pièces jointes aux opérations",
                           kEnclosuresMenu, kCmdEnclosurePopUp, lineNotices);
    mActions = pullDown("actions", "vtb_action_arrow.tiff", "Actions applicables aux opérations", kActionsMenu,
                        kCmdActionsPopUp, lineNotices);
    const unsigned char none[1] = {0};
    if (pointer) {
        mPointer = new CPPushOnPushOffImageButton(CPStringFromUTF8("vtb_pointer.tiff"),
                                                  CPStringFromUTF8("Basculer du mode Édition au mode Pointage"), module, self,
                                                  kCmdPointage, host, strip, id++, 0, buttonTop, 40, 26, 12,
                                                  kCPPushOnPushOffButton, none);
        place(mPointer, "pointage", kVUVViewToolbarLeft);
    }
    mDevise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), module, nullptr, kCmdDevisePopUp, host, strip, id++,
                                        0, recent ? 3 : 6, 80, recent ? 26 : 24, 12);
    place(mDevise, "devise", kVUVViewToolbarRight);
    auto* columns =
        new CPImageButton(CPStringFromUTF8("vtb_list_default_columns.tiff"), CPStringFromUTF8("Présentation d'origine"),
                          dynamic_cast<CPCommandHandler*>(lines), nullptr, kCPDefaultColumnsCommand, host,
                          strip, id++, 0, buttonTop, 40, 26, 12, kCPMomentaryButton, none);
    place(columns, "colonnes", kVUVViewToolbarRight);
    UpdateStripStates();
}

void VUVCompteListHost::UpdateStripStates() {
    // The register answers for a pop-up once it knows the pop-up's control: only now
    // that all are made. The pull-downs on the selection follow the lines afterwards.
    for (CPControl* control : std::initializer_list<CPControl*>{mSearch, mColors, mNewOp, mNewSousOp, mNotes,
                                                                mEnclosures, mActions, mPointer, mDevise})
        if (control) control->UpdateState();
}

void VUVCompteListHost::LinkKeyViews(CPPane* lines, CPViewToolbarView* strip, std::initializer_list<CPPane*> panes) {
    auto* list = dynamic_cast<CPListView*>(lines);
    CocoaListViewController* controller = list ? list->GetListController() : nullptr;
    if (!controller || !strip) return;
    std::vector<PlatformView*> loop{controller->tableView()};
    // The strip's controls as they read, left to right (the right group is laid out
    // from the right edge).
    std::vector<PlatformView*> controls;
    for (const CPViewToolbarViewItem& item : strip->GetItems())
        if (PlatformView* view = item.control ? item.control->GetCocoaView() : nullptr) controls.push_back(view);
    std::stable_sort(controls.begin(), controls.end(), [](PlatformView* a, PlatformView* b) {
        return a->FrameInWindow().origin.x < b->FrameInWindow().origin.x;
    });
    loop.insert(loop.end(), controls.begin(), controls.end());
    for (CPPane* pane : panes)
        if (PlatformView* view = pane ? pane->GetCocoaView() : nullptr) loop.push_back(view);
    // A view that cannot take the focus now (a disabled control, a hidden panel) passes
    // its turn on to the next.
    for (size_t i = 0; i < loop.size(); ++i) loop[i]->SetNextKeyView(loop[(i + 1) % loop.size()]);
}

// ---------------------------------------------------------------- the display's strip

void VUVMainWindowCompteListDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    AddStripControls(strip, mList.get(), true, kNewSousOpMenu);
}

// ---------------------------------------------------------------- menus

void VUVCompteListHost::InstallRegisterMenus(short id) {
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(2, &menu)) bar.SetMenuItems(menu, kDisplayItems);
    if (mRegisterMenu > 0 || mOwnMenus) return;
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

void VUVCompteListHost::UninstallRegisterMenus() {
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(2, &menu)) bar.SetMenuItems(menu, kDefaultItems);
    if (mRegisterMenu > 0) bar.RemoveMenu(mRegisterMenu);
    mRegisterMenu = 0;
    if (mOwnMenus) VUVCompteList::CleanUpMenus();
    mOwnMenus = false;
}

void VUVMainWindowCompteListDisplay::InstallMenus() {
    const bool titres = VUVCompteList::GetCompte().HasTitres();
    VUVMainWindowCompteDisplay::InstallMenus();
    InstallRegisterMenus(titres ? kTitresRegisterMenu : kRegisterMenu);
}

void VUVMainWindowCompteListDisplay::UninstallMenus() {
    UninstallRegisterMenus();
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
                        CPStringFromUTF8("Les dates de pointage du compte ne sont pas ajustées, voulez-vous les ajuster ?"),
                        CPStringFromUTF8("Ajuster"), static_cast<VUVCompteList*>(this), kCmdAdjustDatesPointe);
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

// ---------------------------------------------------------------- the sub-display

VUVMainWindowCompteListSubDisplay::VUVMainWindowCompteListSubDisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVCompte* compte, VUVMainWindowDisplay* parent)
    : VUVCompteListHost(*compte),
      VUVMainWindowCompteSubDisplay_T<VUVCompteList>(window, documentItem, display, area, compte, this, parent) {
    // As the display: the window, not the account, deletes it.
    SetWarnsOfBalances(false);
    compte->RemoveLifeDependant(static_cast<CPLifeDependant*>(this));
    CPWindow* host = WindowOf(window);
    mStrip.reset(new CPViewToolbarView(host, area, kSubStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    auto* list = new VUVCompteListView(*compte, *this, host, area, kSubListID, 0, kStripHeight, -1, -1, kFollowSize,
                                       GetHeader());
    mList.reset(list);
    if (CocoaListViewController* c = list->GetListController()) c->tableView()->SetIdentifier("operations");
    const short width = area->GetWidth();
    mDisplayPane.reset(new VUVCompteListDisplayView(
        *compte, *this, list, host, area, kSubDisplayPaneID,
        Rect{kStripHeight, short(width - kCornerWidth), short(kStripHeight + list->GetHeaderHeight()), width},
        kFollowRightEdge));
    if (CPContainerView* bottom = window ? window->GetBottomView() : nullptr)
        mBottom.reset(new VUVCompteListBottomView(*compte, *this, host, bottom, kSubBottomID, 0, 0, -1, -1,
                                                  kFollowSize, false));
    AddToolbarItems(mStrip.get());
    LinkKeyViews(mList.get(), mStrip.get(), {mDisplayPane.get(), mBottom.get()});
    ICompteList(host);
    UpdateStripStates();
}

VUVMainWindowCompteListSubDisplay::~VUVMainWindowCompteListSubDisplay() {
    mBottom.reset();
    mDisplayPane.reset();
    mList.reset();
    mStrip.reset();
}

void VUVMainWindowCompteListSubDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    if (VUVMainWindowDisplay* parent = GetParentDisplay()) parent->AddSubViewToolbarItems(strip);
    AddStripControls(strip, mList.get(), false, kNewOpMenu);
}

void VUVMainWindowCompteListSubDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    InstallRegisterMenus(kRegisterMenu);
}

void VUVMainWindowCompteListSubDisplay::UninstallMenus() {
    UninstallRegisterMenus();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

VUVDisplayState* VUVMainWindowCompteListSubDisplay::GetState() {
    auto* state = new VUVDisplayState;
    if (auto* list = static_cast<VUVCompteListView*>(mList.get())) {
        state->subListPosition = list->GetScrollPosition();
        list->GetSelection(state->subListSelection);
    }
    return state;
}

void VUVMainWindowCompteListSubDisplay::SetState(VUVDisplayState* state) {
    auto* list = static_cast<VUVCompteListView*>(mList.get());
    if (!state || !list) return;
    list->ScrollTo(short(std::clamp<int32_t>(state->subListPosition, 0, INT16_MAX)));
    list->SetSelection(state->subListSelection);
}

VUVMainWindowDisplay* VUVMakeCompteListDisplay(VUVMainWindow& window, short documentItem, short id,
                                               CPContainerView* area, VUVCompte& compte) {
    return new VUVMainWindowCompteListDisplay(&window, documentItem, id, area, &compte);
}
