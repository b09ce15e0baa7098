#include "groupreports/VUVUserTVAListes.h"

#include "account/VUVCompte.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "groupreports/VUVCalculTVA.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVModule.h"
#include "records/VUVBusinessDataStructures.h"
#include "ui/CPPaneAccessibility.h"

namespace {

// A list's title, for screen readers.
std::string ListName(short index) { return CPAccessibleText(CPString(kVUVTVAStrings, index)); }

} // namespace

// ---------------------------------------------------------------- columns

VUVUserTVAListeProvider::VUVUserTVAListeProvider(CPResourceSet& set, CPDataStructure& description, short shown)
    : CPDataViewerResourceProvider(set, description), mShown(shown) {}

bool VUVUserTVAListeProvider::GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width,
                                        short* minWidth, short* maxWidth, unsigned char* title, uint16_t* style,
                                        short* insertAfter) {
    if (!CPDataViewerResourceProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth,
                                                 title, style, insertAfter))
        return false;
    if (id == 1) *width = 250;
    *initiallyVisible = id <= mShown;
    // A shown number column holds at least a year's four digits.
    constexpr short kYearWidth = 50;
    if (*initiallyVisible && *width < kYearWidth) *width = kYearWidth;
    return true;
}

// ---------------------------------------------------------------- rates

VUVUserTauxTVAListView::VUVUserTauxTVAListView(CPDataViewer& viewer, VUVUserPreferences& group, CPWindow* window,
                                               short height, std::string name, CPPane* parent, long resizing)
    : VUVUserListView(viewer, group, window, height, std::move(name), parent, resizing), mColors(group.GetColors()) {}

VUVUserTauxTVAListe::VUVUserTauxTVAListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group)
    : VUVUserDataViewer(supervisor, group, true, kVUVTauxTVAListeWindowID, kVUVTauxTVAListePrefsID,
                        kVUVTauxTVAListeColumnsID),
      mDescription(std::make_unique<VUVTauxTVADataStructure>(group.GetTVAs())) {
    SetDataProvider(new VUVUserTVAListeProvider(*group.GetTVAs(), *mDescription, 2), true);
    SetDataStructure(mDescription.get(), false);
}

VUVUserTauxTVAListe::~VUVUserTauxTVAListe() { SetDataProvider(nullptr, false); }

void VUVUserTauxTVAListe::IDataViewer(CPWindow* host) {
    VUVUserDataViewer::IDataViewer(host);
    if (GetListView()) GetListView()->SetCanMoveSelection(true);
}

std::unique_ptr<CPDataViewerListView> VUVUserTauxTVAListe::MakeListView(CPWindow* window, short height) {
    return MakeListView(window, nullptr, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVUserTauxTVAListe::MakeListView(CPWindow* window, CPPane* parent,
                                                                        short height, long resizing) {
    return std::make_unique<VUVUserTauxTVAListView>(*this, GetUserPrefs(), window, height,
                                                    ListName(kVUVTauxTVAListeTitleIndex), parent, resizing);
}

void VUVUserTauxTVAListe::GetDataRefAsString(short ref, unsigned char* name) {
    name[0] = 0;
    CPResourceSet* rates = GetUserPrefs().GetTVAs();
    if (ref && rates && rates->ResourceExists(ref)) rates->GetResourceName(ref, name);
}

void VUVUserTauxTVAListe::CopyToCompte(short index, const unsigned char*, VUVCompte& compte, bool add,
                                       bool replace) {
    CPResourceSet* rates = GetUserPrefs().GetTVAs();
    const short id = rates && index >= 1 ? rates->GetNthResource(index, true) : short(0);
    if (id) compte.UserToCompteTauxTVA(GetUserPrefs(), id, add, replace);
}

void VUVUserTauxTVAListe::RenameInCompte(short, const unsigned char* oldName, const unsigned char* newName,
                                         VUVCompte& compte) {
    CPResourceSet* own = compte.GetTVAs();
    if (!own || !own->ResourceExists(oldName)) return;
    if (CPEqualString(oldName, newName, true)) return;
    const short oldId = own->GetResourceID(oldName);
    if (own->ResourceExists(newName)) {
        compte.ChangeTauxTVA(oldId, own->GetResourceID(newName));
        return;
    }
    own->SetResourceName(oldId, newName);
}

void VUVUserTauxTVAListe::DeleteFromCompte(const unsigned char* name, VUVCompte& compte) {
    CPResourceSet* own = compte.GetTVAs();
    if (!own || !own->ResourceExists(name)) return;
    const short id = own->GetResourceID(name);
    if (own->CanRemoveResource(id)) own->RemoveResource(id);
}

// ---------------------------------------------------------------- returns

namespace {

// A return is made by the VAT calculation's new return, from the period's figures: the
// list has no way of its own to add one.
class ReturnsProvider : public VUVUserTVAListeProvider {
public:
    using VUVUserTVAListeProvider::VUVUserTVAListeProvider;
    bool CanAddData() override { return false; }
    unsigned long AddData() override { return 0; }
};

} // namespace

VUVUserDeclarationsTVAListe::VUVUserDeclarationsTVAListe(CPPlateformWindowOwnerSupervisor& supervisor,
                                                         VUVUserPreferences& group)
    : VUVUserDataViewer(supervisor, group, false, kVUVDeclarationsTVAListeWindowID, kVUVDeclarationsTVAListePrefsID,
                        kVUVDeclarationsTVAListeColumnsID),
      mDescription(std::make_unique<VUVDeclarationTVADataStructure>(group.GetDeclarationsTVA())) {
    SetDataProvider(new ReturnsProvider(*group.GetDeclarationsTVA(), *mDescription, 3), true);
    SetDataStructure(mDescription.get(), false);
}

VUVUserDeclarationsTVAListe::~VUVUserDeclarationsTVAListe() { SetDataProvider(nullptr, false); }

void VUVUserDeclarationsTVAListe::IDataViewer(CPWindow* host) {
    VUVUserDataViewer::IDataViewer(host);
    if (GetListView()) GetListView()->SetCanMoveSelection(true);
}

std::unique_ptr<CPDataViewerListView> VUVUserDeclarationsTVAListe::MakeListView(CPWindow* window, short height) {
    return std::make_unique<VUVUserDeclarationsTVAListeView>(*this, GetUserPrefs(), window, height,
                                                             ListName(kVUVDeclarationsTVAListeTitleIndex));
}

std::unique_ptr<CPDataViewerListView> VUVUserDeclarationsTVAListe::MakeListView(CPWindow* window, CPPane* parent,
                                                                                short height, long resizing) {
    return std::make_unique<VUVUserTauxTVAListView>(*this, GetUserPrefs(), window, height,
                                                    ListName(kVUVDeclarationsTVAListeTitleIndex), parent, resizing);
}

// ---------------------------------------------------------------- own windows

VUVUserTauxTVAListe* VUVOpenUserTauxTVAListe(VUVUserPreferences& group) {
    auto* liste = new VUVUserTauxTVAListe(VUVModuleSupervisor(), group);
    liste->MakeWindow(CPString(kVUVTVAStrings, kVUVTauxTVAListeTitleIndex));
    return liste;
}

VUVUserDeclarationsTVAListe* VUVOpenUserDeclarationsTVAListe(VUVUserPreferences& group) {
    auto* liste = new VUVUserDeclarationsTVAListe(VUVModuleSupervisor(), group);
    liste->MakeWindow(CPString(kVUVTVAStrings, kVUVDeclarationsTVAListeTitleIndex));
    return liste;
}
