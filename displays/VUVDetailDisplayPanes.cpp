#include "displays/VUVDetailDisplayPanes.h"

#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVDetail.h"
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
enum : short { kNotesMenu = 141, kEnclosuresMenu = 142, kHelpItems = 130 };
// The help menu, whose items the detail's replace while it shows.
constexpr int32_t kHelpMenuID = 2;

} // namespace

void VUVDetailDisplayPanes::Build(VUVMainWindow* window, CPContainerView* area, VUVDetail& detail,
                                  const char* newWindowTip) {
    CPWindow* host = window ? window->GetWindow() : nullptr;
    mStrip.reset(new CPViewToolbarView(host, area, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    mList.reset(new CPContainerView(host, area, kListID, 0, kStripHeight, -1, -1, kFollowSize));
    // The detail's list first: the notes and enclosures follow its selection.
    detail.IDetail(host, mList.get(), window ? window->GetBottomView() : nullptr);

    CPViewToolbarView* strip = mStrip.get();
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const long buttonTop = recent ? 3 : 5, pullTop = recent ? 2 : 6, pullHeight = recent ? 28 : 24;
    const unsigned char none[1] = {0};
    CPCommandHandler* module = &detail;
    CPBroadcaster* self = &detail;
    CPListView* lines = detail.GetListView();
    const auto place = [&](CPPane* control, const char* name, VUVViewToolbarItemPosition side) {
        if (PlatformView* view = control->GetCocoaView()) view->SetIdentifier(name);
        strip->AddControl(control, side);
    };
    const auto button = [&](const char* name, const char* image, const char* tip, CPCommandHandler* to,
                            CPBroadcaster* from, uint32_t command, uint32_t id, VUVViewToolbarItemPosition side) {
        auto* made = new CPImageButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), to, from, command, host, strip,
                                       id, 0, buttonTop, 40, 26, kFixed, kCPMomentaryButton, none);
        place(made, name, side);
        made->UpdateState();
    };
    const auto pullDown = [&](const char* name, const char* image, const char* tip, short menu, uint32_t command,
                              uint32_t id) {
        auto* made = new CPImagePullDownButton(CPStringFromUTF8(image), CPStringFromUTF8(tip), module, lines, command,
                                               host, strip, id, 0, pullTop, 46, pullHeight, kFixed, 0);
        VUVAddMenuResourceItems(*made, menu);
        place(made, name, kVUVViewToolbarLeft);
        return made;
    };
    if (newWindowTip) {
        button("criteres", "vtb_detail_selection.tiff", "Modifier les critères de recherche", module, self,
               kVUVDetailCriteriaCommand, 1, kVUVViewToolbarLeft);
        button("nouvelle-fenetre", "vtb_detail_newWindow.png", newWindowTip, module, self,
               kVUVDetailNewWindowCommand, 2, kVUVViewToolbarLeft);
    }
    mNotes = pullDown("notes", "vtb_smallNote_arrow.tiff", "Associer des notes aux opérations", kNotesMenu,
                      kVUVDetailNotePopUpCommand, 3);
    mEnclosures = pullDown("pieces-jointes", "vtb_enclosure_arrow.tiff", "Associer des pièces jointes aux opérations",
                           kEnclosuresMenu, kVUVDetailEnclosurePopUpCommand, 4);
    mDevise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), module, nullptr, kVUVDetailDeviseMenuCommand, host,
                                        strip, 5, 0, recent ? 3 : 6, 80, recent ? 26 : 24, kFixed);
    place(mDevise, "devise", kVUVViewToolbarRight);
    button("colonnes", "vtb_list_default_columns.tiff", "Présentation d'origine", lines, nullptr,
           kCPDefaultColumnsCommand, 6, kVUVViewToolbarRight);
}

VUVDetailDisplayPanes::~VUVDetailDisplayPanes() { Release(); }

void VUVDetailDisplayPanes::Release() {
    mNotes = mEnclosures = nullptr;
    mDevise = nullptr;
    mStrip.reset();
    mList.reset();
}

CPControl* VUVDetailDisplayPanes::GetDevisePopUp() const { return mDevise; }
CPControl* VUVDetailDisplayPanes::GetNotesPullDown() const { return mNotes; }
CPControl* VUVDetailDisplayPanes::GetEnclosuresPullDown() const { return mEnclosures; }

bool VUVDetailDisplayPanes::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kVUVDetailCriteriaCommand && command != kVUVDetailNewWindowCommand) return false;
    if (enabled) *enabled = true;
    if (checked) *checked = false;
    return true;
}

bool VUVDetailDisplayPanes::DoCommand(VUVDetail& detail, uint32_t command) {
    switch (command) {
    case kVUVDetailCriteriaCommand: detail.DoNewDetail(); return true;
    case kVUVDetailNewWindowCommand: detail.DoNewWindow(); return true;
    default: return false;
    }
}

void VUVDetailDisplayPanes::ShowHelpItems(bool detail) {
    CPMenuBar bar;
    int32_t help = 0;
    if (bar.GetMenuByID(kHelpMenuID, &help)) bar.SetMenuItems(help, detail ? short(kVUVDetailSubViewHelpMenu) : short(kHelpItems));
}

void VUVDetailDisplayPanes::InstallMenu(int32_t& menu) {
    ShowHelpItems(true);
    if (menu <= 0) menu = VUVInsertSubViewMenu(kVUVDetailSubViewMenuID);
}

void VUVDetailDisplayPanes::RemoveMenu(int32_t& menu) {
    ShowHelpItems(false);
    if (menu > 0) CPMenuBar().RemoveMenu(menu);
    menu = 0;
}

void VUVDetailDisplayPanes::SetState(VUVDetail& detail, VUVDisplayState* state) {
    auto* kept = dynamic_cast<VUVDetailDisplayState*>(state);
    if (!kept) return;
    if (kept->criteriaDefined) detail.DoNewDetail(kept->criteria);
    if (VUVDetailListHeader* header = detail.GetListHeader(); header && !kept->columns.empty()) {
        header->ClearColumns();
        header->SetColumns(kept->columns);
        header->CheckColumns();
    }
    if (VUVDetailListView* list = detail.GetListView()) {
        list->ScrollTo(short(kept->listPosition & 0xFFFF));
        list->SetSelection(kept->listSelection);
    }
}

VUVDisplayState* VUVDetailDisplayPanes::GetState(VUVDetail& detail) {
    auto* state = new VUVDetailDisplayState;
    if (VUVDetailListHeader* header = detail.GetListHeader()) state->columns = header->GetColumns();
    if (VUVDetailListView* list = detail.GetListView()) {
        state->listPosition = list->GetScrollPosition();
        list->GetSelection(state->listSelection);
    }
    state->criteriaDefined = detail.CriteriaDefined();
    if (state->criteriaDefined) state->criteria = detail.GetCriteria();
    return state;
}
