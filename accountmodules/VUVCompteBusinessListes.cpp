#include "accountmodules/VUVCompteBusinessListes.h"

#include "accountmodules/VUVCompteAffectationsFilters.h"

#include "account/VUVCompte.h"
#include "account/VUVDetailWindows.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVModule.h"
#include "records/Operation.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVCompteResourceSets.h"
#include "records/VUVCompteTiersSets.h"
#include "records/VUVSharedDataStructures.h"
#include "ui/CPListHeader.h"
#include "ui/CPWindow.h"


namespace {

constexpr VUVCompteRecordsDef kDefs[] = {
    {VUVCompteRecordsKind::kAffaires, 1067, 1079, 10033, 1, 2, 3, 40, "Affaires"},
    {VUVCompteRecordsKind::kTiers, 1069, 1081, 10034, 1, 43, 44, 42, "Tiers"},
    {VUVCompteRecordsKind::kTauxTVA, 1068, 1080, 10035, 1, 0, 0, 41, "Taux de TVA"},
    {VUVCompteRecordsKind::kAffectations, 1058, 1068, 10024, 1, 2, 3, kDetailKindCompteAffectation, "Affectations"},
};
constexpr short kNameWidth = 250, kObjectifWidth = 120, kColourWidth = 80;
constexpr uint16_t kJustifyLeft = 0;

// The set's lines with the list's starting columns: the name, the target amount and the
// colour; every other column hidden.
class RecordsProvider : public CPDataViewerResourceProvider {
public:
    RecordsProvider(const VUVCompteRecordsDef& def, CPResourceSet& set, CPDataStructure& description)
        : CPDataViewerResourceProvider(set, description), mDef(def) {}

    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override {
        if (!CPDataViewerResourceProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth,
                                                     title, style, insertAfter))
            return false;
        *initiallyVisible = true;
        if (id == mDef.nameColumn) *width = kNameWidth;
        else if (id != 0 && id == mDef.objectifColumn) *width = kObjectifWidth;
        else if (id != 0 && id == mDef.colourColumn) {
            *width = kColourWidth;
            *style = uint16_t((*style & ~kCPColumnJustifyMask) | kJustifyLeft);
        } else *initiallyVisible = false;
        return true;
    }

private:
    const VUVCompteRecordsDef& mDef;
};

} // namespace

const VUVCompteRecordsDef& VUVGetCompteRecordsDef(VUVCompteRecordsKind kind) {
    return kDefs[static_cast<size_t>(kind)];
}

CPResourceSet* VUVGetCompteRecordsSet(VUVCompte& compte, VUVCompteRecordsKind kind) {
    switch (kind) {
    case VUVCompteRecordsKind::kAffaires: return compte.GetAffaires();
    case VUVCompteRecordsKind::kTiers: return compte.GetTiers();
    case VUVCompteRecordsKind::kTauxTVA: return compte.GetTVAs();
    case VUVCompteRecordsKind::kAffectations: return compte.GetAffectations();
    }
    return nullptr;
}

// ---------------------------------------------------------------- add-on and filters

VUVCompteRecordFilterAddOn::VUVCompteRecordFilterAddOn(VUVCompte& compte, VUVCompteRecordsKind kind, short id)
    : mCompte(compte), mKind(kind), mSet(VUVGetCompteRecordsSet(compte, kind)), mID(id) {
    ReadName();
    if (mSet) mSet->AddListener(this, true);
}

VUVCompteRecordFilterAddOn::~VUVCompteRecordFilterAddOn() {
    if (mSet) mSet->RemoveListener(this);
}

void VUVCompteRecordFilterAddOn::ReadName() {
    mName[0] = 0;
    if (mID != 0 && mSet && mSet->ResourceExists(mID)) mSet->GetResourceName(mID, mName);
}

unsigned char* VUVCompteRecordFilterAddOn::AddToFilterName(unsigned char* title) {
    if (mID == 0) return title;
    return VUVAppendFilterText(title, mName);
}

namespace {
CPResID FieldOf(VUVCompteRecordsKind kind, const auto& line) {
    switch (kind) {
    case VUVCompteRecordsKind::kAffaires: return line.affaire;
    case VUVCompteRecordsKind::kTiers: return line.tiers;
    case VUVCompteRecordsKind::kTauxTVA: return line.tva;
    case VUVCompteRecordsKind::kAffectations: return line.affectation;
    }
    return 0;
}
} // namespace

bool VUVCompteRecordFilterAddOn::OperationIsConcerned(VUVCompte&, int32_t, Operation& op) {
    return FieldOf(mKind, op) == mID;
}

bool VUVCompteRecordFilterAddOn::SousOperationIsConcerned(VUVCompte&, int32_t, Operation&, int32_t,
                                                          SousOperation& sousOp) {
    return FieldOf(mKind, sousOp) == mID;
}

void VUVCompteRecordFilterAddOn::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t, void*) {
    if (mID != 0 && mSet && sender == static_cast<CPBroadcaster*>(mSet) && broadcastClass == kCPResourceSetMessage)
        ReadName();
}

VUVCompteAffaireDetailFilter::VUVCompteAffaireDetailFilter(VUVCompte& compte, short id)
    : VUVCompteRecordDetailFilter_T(compte, id) {
    SetKind(40);
}

VUVCompteTiersDetailFilter::VUVCompteTiersDetailFilter(VUVCompte& compte, short id)
    : VUVCompteRecordDetailFilter_T(compte, id) {
    SetKind(42);
}

VUVCompteTauxTVADetailFilter::VUVCompteTauxTVADetailFilter(VUVCompte& compte, short id)
    : VUVCompteRecordDetailFilter_T(compte, id) {
    SetKind(41);
}

// ---------------------------------------------------------------- the lists

namespace {
std::unique_ptr<CPDataStructure> MakeDescription(VUVCompteRecordsKind kind, CPResourceSet* set) {
    switch (kind) {
    case VUVCompteRecordsKind::kAffaires: return std::make_unique<VUVAffaireDataStructure>(set);
    case VUVCompteRecordsKind::kTiers: return std::make_unique<VUVTiersDataStructure>(set);
    case VUVCompteRecordsKind::kTauxTVA: return std::make_unique<VUVTauxTVADataStructure>(set);
    case VUVCompteRecordsKind::kAffectations: return std::make_unique<VUVAffectationDataStructure>(set);
    }
    return nullptr;
}
} // namespace

VUVCompteRecordsParts::VUVCompteRecordsParts(VUVCompte& compte, VUVCompteRecordsKind kind)
    : mDef(VUVGetCompteRecordsDef(kind)), mDescription(MakeDescription(kind, VUVGetCompteRecordsSet(compte, kind))),
      mProvider(new RecordsProvider(mDef, *VUVGetCompteRecordsSet(compte, kind), *mDescription)) {}

VUVCompteRecordsListe::VUVCompteRecordsListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte,
                                             VUVCompteRecordsKind kind)
    : VUVCompteRecordsParts(compte, kind),
      VUVCompteDataViewer(supervisor, compte, *VUVGetCompteRecordsSet(compte, kind), *mDescription, mProvider,
                          mDef.printID, mDef.prefsID, mDef.columnsID) {}

void VUVCompteRecordsListe::IDataViewer(CPWindow* host) {
    VUVCompteDataViewer::IDataViewer(host);
    if (GetListView()) GetListView()->SetCanMoveSelection(true);
}

VUVDetailFilter* VUVCompteRecordsListe::NewDetailFilter(short id) {
    VUVCompte& compte = GetCompte();
    VUVDetailFilter* filter = nullptr;
    switch (mDef.kind) {
    case VUVCompteRecordsKind::kAffaires: filter = new VUVCompteAffaireDetailFilter(compte, id); break;
    case VUVCompteRecordsKind::kTiers: filter = new VUVCompteTiersDetailFilter(compte, id); break;
    case VUVCompteRecordsKind::kTauxTVA: filter = new VUVCompteTauxTVADetailFilter(compte, id); break;
    case VUVCompteRecordsKind::kAffectations: filter = new VUVCompteAffectationDetailFilter(compte, id); break;
    }
    filter->SetShowSolde(true);
    return filter;
}

VUVCompteRecordsListe* VUVOpenCompteRecordsListe(VUVCompte& compte, VUVCompteRecordsKind kind) {
    VUVCompteRecordsListe* liste = nullptr;
    switch (kind) {
    case VUVCompteRecordsKind::kAffaires: liste = new VUVCompteAffairesListe(VUVModuleSupervisor(), compte); break;
    case VUVCompteRecordsKind::kTiers: liste = new VUVCompteTiersListe(VUVModuleSupervisor(), compte); break;
    case VUVCompteRecordsKind::kTauxTVA: liste = new VUVCompteTauxTVAListe(VUVModuleSupervisor(), compte); break;
    case VUVCompteRecordsKind::kAffectations:
        liste = new VUVCompteAffectationsListe(VUVModuleSupervisor(), compte);
        break;
    }
    liste->MakeWindow(CPStringFromUTF8(liste->GetTitle()));
    return liste;
}
