#include "prefs/VUVUserPrefsTabFormView.h"

#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVModule.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVUserPrefsPanes.h"
#include "sync/settings/VUVUserPrefsDocumentsFormView.h"
#include "sync/settings/VUVUserPrefsSiteMarchandFormView.h"
#include "sync/settings/VUVUserPrefsSynchroFormView.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr long kResizing = 12;

// Builds one pane over the group as a sub-form item.
using PageMaker = CPFormViewSubForm* (*)(VUVUserPreferences& group, CPFormView* form,
                                         CPFormViewItemsArranger* arranger, uint32_t id, short left,
                                         short top, short width, short height, long resizing);

template <class Form>
CPFormViewSubForm* MakePage(VUVUserPreferences& group, CPFormView* form, CPFormViewItemsArranger* arranger,
                            uint32_t id, short left, short top, short width, short height, long resizing) {
    return new CPFormViewSubForm_T<VUVUserPreferences, Form>(group, form, arranger, id, left, top, width,
                                                             height, resizing);
}

struct Pane {
    short paneId;
    short titleList, titleIndex;
    PageMaker make;
};

// The tabs' pages in order.
const Pane kPages[kVUVUserPrefsPages] = {
    {kVUVUserPrefsGroupePane, kVUVGroupPrefsTitleStrings, 2, &MakePage<VUVUserPrefsGroupeFormView>},
    {kVUVUserPrefsIdentityPane, kVUVGroupPrefsTitleStrings, 1, &MakePage<VUVUserPrefsIdentityFormView>},
    {20, kVUVGroupPrefsTitleStrings, 20, &MakePage<VUVUserPrefsFacturesFormView>},
    {19, kVUVGroupPrefsTitleStrings, 19, &MakePage<VUVUserPrefsAchatFormView>},
    {kVUVUserPrefsListsPane, kVUVPrefsPaneTitleStrings, 12, &MakePage<VUVUserPrefsListsFormView>},
    {13, kVUVGroupPrefsTitleStrings, 13, &MakePage<VUVUserPrefsTVAFormView>},
    {kVUVUserPrefsBackupPane, kVUVPrefsPaneTitleStrings, 11, &MakePage<VUVUserPrefsBackupFormView>},
    {25, kVUVGroupPrefsTitleStrings, 25, &MakePage<VUVUserPrefsSynchroFormView>},
    {26, kVUVGroupPrefsTitleStrings, 26, &MakePage<VUVUserPrefsSiteMarchandFormView>},
};

// The stacked presentation: the identity first, then the "Groupe" pane.
const Pane kBoxes[kVUVUserPrefsPages] = {
    {kVUVUserPrefsIdentityPane, kVUVPrefsPaneTitleStrings, 1, &MakePage<VUVUserPrefsIdentityFormView>},
    {kVUVUserPrefsGroupePane, kVUVPrefsPaneTitleStrings, 2, &MakePage<VUVUserPrefsGroupeFormView>},
    {20, kVUVGroupPrefsTitleStrings, 20, &MakePage<VUVUserPrefsFacturesFormView>},
    {19, kVUVGroupPrefsTitleStrings, 19, &MakePage<VUVUserPrefsAchatFormView>},
    {kVUVUserPrefsListsPane, kVUVPrefsPaneTitleStrings, 12, &MakePage<VUVUserPrefsListsFormView>},
    {13, kVUVGroupPrefsTitleStrings, 13, &MakePage<VUVUserPrefsTVAFormView>},
    {kVUVUserPrefsBackupPane, kVUVPrefsPaneTitleStrings, 11, &MakePage<VUVUserPrefsBackupFormView>},
    {25, kVUVGroupPrefsTitleStrings, 25, &MakePage<VUVUserPrefsSynchroFormView>},
    {26, kVUVGroupPrefsTitleStrings, 26, &MakePage<VUVUserPrefsSiteMarchandFormView>},
};

// "Préférences de <the group's name>".
CPString DialogTitle(VUVUserPreferences& group) {
    Str255 name = {};
    group.GetName(name);
    return VUVPrefsDialogTitle(name);
}

} // namespace

// ---------------------------------------------------------------- tabs

namespace {

std::vector<short> PaneIds() {
    std::vector<short> ids;
    for (const Pane& p : kPages)
        ids.push_back(p.paneId);
    return ids;
}

} // namespace

VUVUserPrefsTabFormView::VUVUserPrefsTabFormView(VUVUserPreferences& group, bool adjustToPanel,
                                                 CPWindow* window, CPPane* parent, uint32_t id, long left,
                                                 long top, long width, long height, long resizing,
                                                 CPFormView* superForm)
    : VUVPrefsTabsFormView(PaneIds(), kVUVUserPrefsIdentityPane, adjustToPanel, window, parent, id, left, top,
                           width, height, resizing, superForm),
      fGroup(group) {
    for (short page = 1; page <= kVUVUserPrefsPages; ++page) {
        const Pane& pane = kPages[page - 1];
        AddPanel(pane.make(group, this, fTab, uint32_t(page), 0, 0, -1, 100, kResizing),
                 CPString(pane.titleList, pane.titleIndex));
    }
    FitTabToPanels(false);
}

// ---------------------------------------------------------------- in the main window

VUVUserPrefsTabForWindowFormView::VUVUserPrefsTabForWindowFormView(VUVUserPreferences& group,
                                                                   CPWindow* window, CPPane* parent,
                                                                   uint32_t id, long left, long top,
                                                                   long width, long height, long resizing,
                                                                   CPFormView* superForm)
    : VUVUserPrefsTabFormView(group, true, window, parent, id, left, top, width, height, resizing,
                              superForm) {
    AddWindowButtons();
}

// ---------------------------------------------------------------- in a dialog

VUVUserPrefsTabForDialogFormView::VUVUserPrefsTabForDialogFormView(
    VUVUserPreferences& group, CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id,
    long left, long top, long width, long height, long resizing, CPFormView* superForm)
    : VUVUserPrefsTabFormView(group, false, window, parent, id, left, top, width, height, resizing,
                              superForm) {
    AddDialogButtons(handler);
}

VUVUserPrefsTabFormDialog::VUVUserPrefsTabFormDialog(VUVUserPreferences& group, short* defaultPane,
                                                     void* unused)
    : CPFormViewDialogWithDataOwner_T(VUVModuleSupervisor(), group, DialogTitle(group), nullptr),
      fDefaultPane(defaultPane) {
    if (fDefaultPane) GetForm()->SetPaneID(*fDefaultPane, unused);
    BeginEdition();
}

void VUVUserPrefsTabFormDialog::DoOK() {
    if (fDefaultPane) *fDefaultPane = GetForm()->GetPaneID();
    CPFormViewDialogWithDataOwner_T::DoOK();
}

// ---------------------------------------------------------------- stacked

VUVUserPrefsFlatFormView::VUVUserPrefsFlatFormView(VUVUserPreferences& group, CPWindow* window,
                                                   CPPane* parent, uint32_t id, long left, long top,
                                                   long width, long height, long resizing,
                                                   CPFormView* superForm)
    : CPFormView(window, parent, id, left, top, width, height, resizing, superForm) {
    for (short n = 1; n <= kVUVUserPrefsPages; ++n) {
        const Pane& pane = kBoxes[n - 1];
        auto* box = new CPFormViewBox(this, this, CPString(pane.titleList, pane.titleIndex), uint32_t(n),
                                      n == 1 ? kCPFormCentred : kCPFormSameLeft,
                                      n == 1 ? kCPFormDefault : kCPFormAfter, 750, 100, 14);
        pane.make(group, this, box, uint32_t(n), 0, 0, -1, 100, kResizing);
        box->AdjustHeight(false);
        fBoxes[n - 1] = box;
    }
    AdjustSize(true);
}

// ---------------------------------------------------------------- installing

namespace {

void EditGroupPrefs(VUVUserPreferences& group, short* defaultPane) {
    new VUVUserPrefsTabFormDialog(group, defaultPane, nullptr);
}

} // namespace

void VUVInstallPrefs() {
    VUVSetUserPrefsEditor(&EditGroupPrefs);
}
