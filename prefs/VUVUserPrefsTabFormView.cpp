#include "prefs/VUVUserPrefsTabFormView.h"

#include "account/VUVDocumentHooks.h"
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
#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace {

using Pane = VUVPrefsPanel_T<VUVUserPreferences>;

// The tabs' pages in order.
constexpr Pane kTabs[kVUVUserPrefsPages] = {
    {kVUVUserPrefsGroupePane, {kVUVGroupPrefsTitleStrings, 2}, &Pane::Make<VUVUserPrefsGroupeFormView>},
    {kVUVUserPrefsIdentityPane, {kVUVGroupPrefsTitleStrings, 1}, &Pane::Make<VUVUserPrefsIdentityFormView>},
    {20, {kVUVGroupPrefsTitleStrings, 20}, &Pane::Make<VUVUserPrefsFacturesFormView>},
    {19, {kVUVGroupPrefsTitleStrings, 19}, &Pane::Make<VUVUserPrefsAchatFormView>},
    {kVUVUserPrefsListsPane, {kVUVPrefsPaneTitleStrings, 12}, &Pane::Make<VUVUserPrefsListsFormView>},
    {13, {kVUVGroupPrefsTitleStrings, 13}, &Pane::Make<VUVUserPrefsTVAFormView>},
    {kVUVUserPrefsBackupPane, {kVUVPrefsPaneTitleStrings, 11}, &Pane::Make<VUVUserPrefsBackupFormView>},
    {25, {kVUVGroupPrefsTitleStrings, 25}, &Pane::Make<VUVUserPrefsSynchroFormView>},
    {26, {kVUVGroupPrefsTitleStrings, 26}, &Pane::Make<VUVUserPrefsSiteMarchandFormView>},
};

// The stacked presentation: the identity first, then the "Groupe" pane, both titled
// as panes; the other pages as in the tabs.
constexpr std::array<Pane, kVUVUserPrefsPages> StackedPages() {
    std::array<Pane, kVUVUserPrefsPages> boxes{};
    for (size_t n = 0; n < boxes.size(); ++n)
        boxes[n] = kTabs[n];
    std::swap(boxes[0], boxes[1]);
    boxes[0].title.list = boxes[1].title.list = kVUVPrefsPaneTitleStrings;
    return boxes;
}

constexpr std::array<Pane, kVUVUserPrefsPages> kBoxes = StackedPages();

} // namespace

// The group's tab item keeps the width it was given, which holds every page.
const VUVPrefsLayout_T<VUVUserPreferences> kVUVUserPrefsLayout = {kTabs, kBoxes, kVUVUserPrefsIdentityPane, false,
                                                                  false};

// ---------------------------------------------------------------- installing

namespace {

void EditGroupPrefs(VUVUserPreferences& group, short* defaultPane) {
    new VUVUserPrefsTabFormDialog(group, defaultPane, nullptr);
}

} // namespace

void VUVInstallPrefs() {
    gDocumentHooks.userPrefs = &EditGroupPrefs;
}
