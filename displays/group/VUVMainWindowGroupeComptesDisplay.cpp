#include "displays/group/VUVMainWindowGroupeComptesDisplay.h"

#include "displays/group/VUVMainWindowGroupeListeDisplay.h"

#include "cocoa/CocoaListViewController.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "groupreports/VUVProUserSyntheseView.h"
#include "groupreports/VUVUserSyntheseModule.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVUserSynchroPrefs.h"
#include "ui/CPControl.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <vector>

namespace {

constexpr long kFollowRightEdge = 2, kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12;
constexpr short kStripHeight = 34, kCornerWidth = 16;
enum : uint32_t { kTopID = 2, kStripID = 21, kListID = 22, kCornerID = 23, kSegmentsID = 210 };
enum : uint32_t { kSubStripID = 3, kSyntheseViewID = 2 };
enum : uint32_t { kAssistantCommand = 2, kUpdateDevisesCommand = 2021 };
// The module's menu, in the bar while the display shows.
enum : short { kComptesMenu = kVUVUserComptesMenuID };

struct Text {
    explicit Text(const char* utf8) { stringToPString(utf8, p); }
    operator const unsigned char*() const { return p; }
    unsigned char p[256] = {};
};

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

void Name(CPPane* control, const char* name) {
    if (PlatformView* view = control ? control->GetCocoaView() : nullptr) view->SetIdentifier(name);
}

} // namespace

// ---------------------------------------------------------------- the list

VUVMainWindowGroupeComptesList::VUVMainWindowGroupeComptesList(VUVMainWindowGroupeComptesDisplay& display,
                                                               VUVUserComptes& module, CPWindow* window,
                                                               CPPane* parent, uint32_t id, long left, long top,
                                                               long width, long height, long resizing)
    : VUVUserComptesListView(module, window, parent, id, left, top, width, height, resizing), mDisplay(display) {}

// ---------------------------------------------------------------- the display

VUVMainWindowGroupeComptesDisplay::VUVMainWindowGroupeComptesDisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVUserPreferences* group)
    // The group's own accounts module, unless a window of its own holds it already.
    : VUVUserComptes(*group, group->UserModuleSlot(kVUVUserComptesModule) == nullptr),
      VUVMainWindowGroupeDisplay_T<VUVUserComptes>(window, documentItem, display, area, group, this),
      mCurrent(display) {
    CPWindow* host = WindowOf(window);
    // The summary goes below at once; the list takes the upper third.
    CPContainerView* upper = MakeSplit(area);
    mTop.reset(new CPContainerView(host, upper, kTopID, 0, 0, -1, -1, kFollowSize));
    mStrip.reset(new CPViewToolbarView(host, mTop.get(), kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    mList.reset(new VUVMainWindowGroupeComptesList(*this, *this, host, mTop.get(), kListID, 0, kStripHeight, -1, -1,
                                                   kFollowSize));
    if (CocoaListViewController* c = mList->GetListController()) c->tableView()->SetIdentifier("comptes");
    const short width = mTop->GetWidth();
    mCorner.reset(new VUVUserComptesDisplayView(
        *this, host, mTop.get(), kCornerID,
        Rect{kStripHeight, short(width - kCornerWidth), short(kStripHeight + mList->GetHeaderHeight()), width},
        kFollowRightEdge));
    VUVGroupeListeSubView::PlaceDivider(*this, area);
    AddToolbarItems(mStrip.get());
    IUserComptes(host);
}

VUVMainWindowGroupeComptesDisplay::~VUVMainWindowGroupeComptesDisplay() {
    // The summary's strip holds this display's segments: it goes first.
    DeleteSubDisplay();
    mCorner.reset();
    mList.reset();
    mStrip.reset();
    mTop.reset();
}

void VUVMainWindowGroupeComptesDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    VUVMainWindow* window = GetMainWindow();
    CPWindow* host = WindowOf(window);
    VUVUserPreferences& group = GetUserPrefs();
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const long buttonTop = recent ? 3 : 5, pullTop = recent ? 2 : 6, pullHeight = recent ? 28 : 24;
    CPCommandHandler* module = static_cast<VUVUserComptes*>(this);
    CPBroadcaster* notices = static_cast<CPBroadcaster*>(static_cast<VUVUserComptes*>(this));
    const unsigned char none[1] = {0};
    const auto button = [&](const char* name, const char* image, const char* tip, uint32_t command, uint32_t id,
                            CPCommandHandler* handler, CPBroadcaster* source, VUVViewToolbarItemPosition side) {
        auto* made = new CPImageButton(Text(image), Text(tip), handler, source, command, host, strip, id, 0, buttonTop,
                                       40, 26, kFixed, kCPMomentaryButton, none);
        Name(made, name);
        strip->AddControl(made, side);
        made->UpdateState();
        return made;
    };
    const auto pullDown = [&](const char* name, const char* image, const char* tip, short menu, uint32_t command,
                              uint32_t id) {
        auto* made = new CPImagePullDownButton(Text(image), Text(tip), module, nullptr, command, host, strip, id, 0,
                                               pullTop, 46, pullHeight, kFixed, 0);
        VUVAddMenuResourceItems(*made, menu);
        Name(made, name);
        strip->AddControl(made, kVUVViewToolbarLeft);
        return made;
    };
    mAssistant = button("assistant", "vtb_add.tiff", "Assistant de création de compte", kAssistantCommand, 1, module,
                        notices, kVUVViewToolbarLeft);
    mAddCompte = button("ajouter", "vtb_comptes_add.tiff", "Ajouter un compte existant à la liste",
                        kVUVUserComptesAddExistingCommand, 1, module, notices, kVUVViewToolbarLeft);
    mClassement = pullDown("classement", "vtb_sort_arrow.tiff", "Choisir le critère de classement des comptes",
                           kVUVUserComptesClassementMenu, kVUVUserComptesClassementCommand, 2);
    mActions = pullDown("actions", "vtb_action_arrow.tiff", "Actions applicables aux comptes",
                        kVUVUserComptesActionsMenu, kVUVUserComptesActionsCommand, 3);
    mUpdateDevises = button("cours", "vtb_update_devises.tiff", "Mettre à jour le cours des devises",
                            kUpdateDevisesCommand, 1, module, notices, kVUVViewToolbarLeft);
    // The shop's invoices by hand only while they are not taken by themselves.
    VUVUserSiteMarchandPrefs shop;
    group.GetPrefs(&shop);
    if (shop.pimbrel != 0 && shop.pimbrelFactures == 0)
        button("pimbrel", "vtb_pimbrel.tiff", "Récupérer les factures Pimbrel", kVUVUserComptesPimbrelCommand, 10,
               module, notices, kVUVViewToolbarLeft);
    mDevise = new VUVDevisesPopUpButton(&group, module, nullptr, kVUVUserComptesDeviseCommand, host, strip, 4, 0,
                                        recent ? 3 : 6, 80, recent ? 26 : 24, kFixed);
    Name(mDevise, "devise");
    strip->AddControl(mDevise, kVUVViewToolbarRight);
    button("colonnes", "vtb_list_default_columns.tiff", "Présentation d'origine", kCPDefaultColumnsCommand, 4,
           mList.get(), nullptr, kVUVViewToolbarRight);
}

CPControl* VUVMainWindowGroupeComptesDisplay::GetDeviseMenuControl() { return mDevise; }
CPControl* VUVMainWindowGroupeComptesDisplay::GetClassementMenuControl() { return mClassement; }
CPControl* VUVMainWindowGroupeComptesDisplay::GetActionsMenuControl() { return mActions; }

void VUVMainWindowGroupeComptesDisplay::DevisesChanged() {
    if (mDevise) mDevise->LoadDevises();
    VUVUserComptes::DevisesChanged();
}

void VUVMainWindowGroupeComptesDisplay::SetSortOrder(short order) {
    VUVUserComptes::SetSortOrder(order);
    UpdateClassementPopUp(order);
}

void VUVMainWindowGroupeComptesDisplay::DoUserOpenComptes(bool repair) {
    if (repair) return VUVUserComptes::DoUserOpenComptes(true);
    VUVMainWindow* window = GetMainWindow();
    std::vector<short> rows;
    if (mList) mList->GetSelection(rows);
    if (!window || rows.empty()) return;
    VUVUserComptesItem item;
    const uint32_t line = uint32_t(rows.front() + 1);
    if (line > GetItems().GetNumItems()) return;
    GetItems().GetArrayItem(line, &item);
    short row = 0;
    if (item.compteID == 0 || !window->FindCompteDocumentID(item.compteID, &row)) return;
    // This display goes with the switch: nothing of it is read afterwards.
    if (!window->SelectDocumentItem(row, false, true)) return;
    if (CPHierarchicView* documents = window->GetDocumentsView()) documents->SelectItemByID(row);
}

// ---------------------------------------------------------------- commands and menus

bool VUVMainWindowGroupeComptesDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVGroupeComptesListeSegment:
    case kVUVGroupeComptesWebSegment:
    case kVUVGroupeComptesTresorerieSegment:
        *enabled = true;
        if (checked) *checked = kVUVGroupeComptesDisplay + short(command - kVUVGroupeComptesListeSegment) == mCurrent;
        return true;
    default:
        return VUVMainWindowGroupeDisplay_T<VUVUserComptes>::GetCommandState(command, enabled, checked);
    }
}

bool VUVMainWindowGroupeComptesDisplay::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVGroupeComptesListeSegment:
    case kVUVGroupeComptesWebSegment:
    case kVUVGroupeComptesTresorerieSegment:
        SubDisplayChanged(short(kVUVGroupeComptesDisplay + (command - kVUVGroupeComptesListeSegment)));
        return true;
    default:
        return VUVMainWindowGroupeDisplay_T<VUVUserComptes>::DoCommand(command);
    }
}

void VUVMainWindowGroupeComptesDisplay::SubDisplayChanged(short) {
    // The lower pane holds the summary whichever segment is chosen: the segments keep
    // showing the display's own id, as the display was asked for.
    SelectCurrentSegment();
}

void VUVMainWindowGroupeComptesDisplay::SelectCurrentSegment() {
    if (!mSegments) return;
    const short segment = short(mCurrent - kVUVGroupeComptesDisplay + 1);
    if (segment >= 1 && segment <= 3) mSegments->SelectSegment(segment);
}

void VUVMainWindowGroupeComptesDisplay::InstallMenus() {
    VUVMainWindowGroupeDisplay::InstallMenus();
    CPMenuBar bar;
    if (mComptesMenu > 0) return;
    const int32_t made = bar.InsertMenu(kComptesMenu, int32_t(kComptesMenu), 3);
    mComptesMenu = made > 0 ? made : 0;
}

void VUVMainWindowGroupeComptesDisplay::UninstallMenus() {
    if (mComptesMenu > 0) CPMenuBar().RemoveMenu(mComptesMenu);
    mComptesMenu = 0;
    VUVMainWindowGroupeDisplay::UninstallMenus();
}

void VUVMainWindowGroupeComptesDisplay::BecomeTheTarget() {
    CPWindow* host = WindowOf(GetMainWindow());
    if (host && mList && host->GetCocoaWindow() && mList->GetListController())
        host->GetCocoaWindow()->MakeFirstResponder(mList->GetListController()->tableView());
}

// ---------------------------------------------------------------- what is kept

void VUVMainWindowGroupeComptesDisplay::DefaultState() {
    RestoreSplitLayout(GetUserPrefs().GetModuleDisplayPrefs(), GetModuleID());
}

void VUVMainWindowGroupeComptesDisplay::SetState(VUVDisplayState* state) {
    DefaultState();
    if (!state || !mList) return;
    mList->ScrollTo(short(std::clamp<int32_t>(state->listPosition, 0, INT16_MAX)));
    mList->SetSelection(state->listSelection);
}

VUVDisplayState* VUVMainWindowGroupeComptesDisplay::GetState() {
    auto* state = new VUVDisplayState;
    SaveSplitLayout(GetUserPrefs().GetModuleDisplayPrefs(), GetModuleID());
    if (mList) {
        state->listPosition = mList->GetScrollPosition();
        mList->GetSelection(state->listSelection);
    }
    return state;
}

// ---------------------------------------------------------------- the summary below

VUVMainWindowDisplay* VUVMainWindowGroupeComptesDisplay::MakeSubView(short, CPContainerView* container) {
    return new VUVMainWindowSyntheseDisplay(GetMainWindow(), GetDocumentID(), 0, container, &GetUserPrefs(), this);
}

void VUVMainWindowGroupeComptesDisplay::AddSubViewToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    mSegments = new CPSegmentedControl(static_cast<VUVUserComptes*>(this), nullptr, WindowOf(GetMainWindow()), strip,
                                       kSegmentsID, 10, 5, 200, 26, kFixed, kCPSegmentSelectOne, kCPSegmentedPlain);
    Name(mSegments, "sous-vue");
    strip->AddControl(mSegments, kVUVViewToolbarLeft);
    mSegments->AddTextSegment(Text("Liste"), kVUVGroupeComptesListeSegment, true);
    mSegments->AddTextSegment(Text("Web"), kVUVGroupeComptesWebSegment, true);
    mSegments->AddTextSegment(Text("Trésorerie"), kVUVGroupeComptesTresorerieSegment, true);
    SelectCurrentSegment();
}

void VUVMainWindowGroupeComptesDisplay::RemoveSubViewToolbarItems(CPViewToolbarView* strip) {
    if (!strip || !mSegments) return;
    strip->RemoveControl(mSegments, true);
    mSegments = nullptr;
}

VUVMainWindowSyntheseDisplay::VUVMainWindowSyntheseDisplay(VUVMainWindow* window, short documentItem, short display,
                                                           CPContainerView* area, VUVUserPreferences* group,
                                                           VUVMainWindowDisplay* parent)
    : VUVProUserSynthese(*group), VUVMainWindowGroupeDisplay(window, documentItem, display, area, group, nullptr),
      mParent(parent) {
    CPWindow* host = WindowOf(window);
    long top = 0;
    if (mParent) {
        mStrip.reset(new CPViewToolbarView(host, area, kSubStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
        Name(mStrip.get(), "bandeau-synthese");
        top = kStripHeight;
    }
    mView.reset(new VUVProUserSyntheseView(*this, *group, host, area, kSyntheseViewID, 0, top, -1, -1, kFollowSize));
    if (top) {
        mView->ResizeBy(0, short(-top), false);
        mParent->AddSubViewToolbarItems(mStrip.get());
    }
}

VUVMainWindowSyntheseDisplay::~VUVMainWindowSyntheseDisplay() {
    if (mParent && mStrip) mParent->RemoveSubViewToolbarItems(mStrip.get());
    mView.reset();
    mStrip.reset();
}

bool VUVMainWindowSyntheseDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    return VUVMainWindowGroupeDisplay::GetCommandState(command, enabled, checked) ||
           VUVSyntheseCommandState(mView.get(), command, enabled, checked);
}

bool VUVMainWindowSyntheseDisplay::DoCommand(uint32_t command) {
    return VUVMainWindowGroupeDisplay::DoCommand(command) || VUVSyntheseDoCommand(*this, mView.get(), command);
}

VUVMainWindowDisplay* VUVMakeGroupeComptesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeComptesDisplay(&window, documentItem, id, area, &group);
}
