#include "business/VUVUserAffairesListe.h"

#include "business/VUVUserTiersHandler.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVModule.h"
#include "records/VUVBusinessDataStructures.h"

namespace {

// Page setup, settings and columns ids of the list in the group file.
enum : short { kPrefsID = 1050, kColumnsID = 10010 };

} // namespace

VUVUserAffairesListe::VUVUserAffairesListe(VUVUserPreferences& group)
    : VUVUserTableDataViewer(VUVModuleSupervisor(), group, std::make_unique<VUVUserAffairesHandler>(group),
                             std::make_unique<VUVAffaireDataStructure>(group.GetAffaires()), true, kViewerType,
                             kPrefsID, kColumnsID) {
    SetDataProvider(new VUVUserDataViewerResourceHandlerProvider(GetHandler(), GetDescription()), true);
    LoadPreferences();
}

VUVUserAffairesListe::~VUVUserAffairesListe() {
    // The provider reads the handler and the description: it goes first.
    SetDataProvider(nullptr, false);
}

std::unique_ptr<CPDataViewerListView> VUVUserAffairesListe::MakeListView(CPWindow* window, short height) {
    return MakeListView(window, nullptr, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVUserAffairesListe::MakeListView(CPWindow* window, CPPane* parent,
                                                                         short height, long resizing) {
    return std::make_unique<VUVUserAffairesListView>(GetUserPrefs(), *this, window, height, parent, resizing);
}

VUVUserAffairesListView::VUVUserAffairesListView(VUVUserPreferences& group, CPDataViewer& viewer, CPWindow* window,
                                                 short height, CPPane* parent, long resizing)
    : VUVUserListView(viewer, group, window, height, "Affaires", parent, resizing) {}
