#include "displays/group/VUVMainWindowGroupeModesDisplay.h"

#include "cocoa/CocoaListViewController.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserResourceHandler.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVSharedDataStructures.h"
#include "ui/CPControl.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32;
constexpr short kStripHeight = 34, kButtonTop = 3, kButtonWidth = 40, kButtonHeight = 26, kBottomHeight = 16;
enum : uint32_t { kAddCommand = 950, kModifyCommand = 951, kDeleteCommand = 952, kSortCommand = 955,
                  kDefaultColumnsCommand = 600 };
enum : uint32_t { kStripID = 21, kListID = 22, kBottomID = 6 };

struct Text {
    explicit Text(const char* utf8) { stringToPString(utf8, p); }
    operator const unsigned char*() const { return p; }
    unsigned char p[256] = {};
};

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

// The list, read by a screen reader as the group's payment modes.
class ModesListView : public CPDataViewerListView {
public:
    ModesListView(CPDataViewer* viewer, VUVUserPreferences& group, CPWindow* window, CPPane* parent)
        : CPDataViewerListView(viewer, window, parent, kListID, 0, kStripHeight, -1, -1, kFollowSize,
                               viewer->GetListHeader()),
          mGroup(group) {}
    std::string GetAccessibleName() override {
        Str255 name = {};
        mGroup.GetName(name);
        return "Modes de paiement du groupe " +
               PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
    }

private:
    VUVUserPreferences& mGroup;
};

} // namespace

VUVMainWindowGroupeModesDisplay::VUVMainWindowGroupeModesDisplay(VUVMainWindow* window, short documentItem,
                                                                 short display, CPContainerView* area,
                                                                 VUVUserPreferences* group)
    : VUVUserModesListe(window->GetSupervisor(), *group),
      VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>(window, documentItem, display, area, group, this) {
    CPWindow* host = WindowOf(window);
    mStrip.reset(new CPViewToolbarView(host, area, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    mList.reset(new ModesListView(this, *group, host, area));
    if (CPContainerView* bottom = window->GetBottomView())
        mBottom.reset(new CPDataViewerBottomView(this, host, bottom, kBottomID, 0, 0, -1, kBottomHeight, kFollowSize));
    AddToolbarItems(mStrip.get());
    IDataViewer(host);
}

VUVMainWindowGroupeModesDisplay::~VUVMainWindowGroupeModesDisplay() {
    // The panes go before the viewer whose slots they fill.
    mBottom.reset();
    mList.reset();
    mStrip.reset();
}

void VUVMainWindowGroupeModesDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const unsigned char none[1] = {0};
    const auto button = [&](const char* image, const char* tip, uint32_t command, CPCommandHandler* handler,
                            CPBroadcaster* source, VUVViewToolbarItemPosition side, uint32_t id) {
        auto* made = new CPImageButton(Text(image), Text(tip), handler, source, command, host, strip, id, 0, kButtonTop,
                                       kButtonWidth, kButtonHeight, 12, kCPMomentaryButton, none);
        strip->AddControl(made, side);
        made->UpdateState();
        return made;
    };
    CPCommandHandler* viewer = static_cast<VUVUserDataViewer*>(this);
    CPBroadcaster* source = static_cast<CPBroadcaster*>(this);
    mAdd = button("vtb_add.tiff", "Ajouter un nouveau mode de paiement", kAddCommand, viewer, source,
                  kVUVViewToolbarLeft, 1);
    mDelete = button("vtb_delete.tiff", "Supprimer un mode de paiement", kDeleteCommand, viewer, source,
                     kVUVViewToolbarLeft, 1);
    mEdit = button("vtb_edit.tiff", "Modifier un mode de paiement", kModifyCommand, viewer, source,
                   kVUVViewToolbarLeft, 1);
    mSort = button("vtb_sort_alpha.tiff", "Trier par ordre alphabétique", kSortCommand, viewer, source,
                   kVUVViewToolbarLeft, 4);
    button("vtb_list_default_columns.tiff", "Présentation d'origine", kDefaultColumnsCommand, mList.get(), nullptr,
           kVUVViewToolbarRight, 4);
}

void VUVMainWindowGroupeModesDisplay::SetState(VUVDisplayState* state) {
    if (!state || !mList) return;
    mList->ScrollTo(short(state->listPosition & 0xFFFF));
    mList->SetSelection(state->listSelection);
}

VUVDisplayState* VUVMainWindowGroupeModesDisplay::GetState() {
    auto* state = new VUVDisplayState;
    if (mList) {
        state->listPosition = mList->GetScrollPosition();
        mList->GetSelection(state->listSelection);
    }
    return state;
}

void VUVMainWindowGroupeModesDisplay::BecomeTheTarget() {
    CPWindow* host = WindowOf(GetMainWindow());
    if (host && mList && host->GetCocoaWindow())
        host->GetCocoaWindow()->MakeFirstResponder(mList->GetListController()->tableView());
}

VUVMainWindowDisplay* VUVMakeGroupeModesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeModesDisplay(&window, documentItem, id, area, &group);
}
