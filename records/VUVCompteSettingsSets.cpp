#include "records/VUVCompteSettingsSets.h"

#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "records/UserCompte.h"
#include "records/VUVCategoriesReportInfos.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVCompteServices.h"
#include "records/VUVExportComptableInfos.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVUserBackupPrefs.h"
#include "records/VUVUserBudgetPrefs.h"
#include "records/VUVUserFacturesPrefs.h"
#include "records/VUVUserSynchroPrefs.h"

#include <cstring>
#include <type_traits>

namespace {

using Converter = void (*)(void* data, const CPDataEncoding& encoding, bool encode);

// Through a copy: the stored bytes need not be aligned for the record.
template <class T> void ConvertAs(void* data, const CPDataEncoding& encoding, bool encode) {
    static_assert(std::is_trivially_copyable_v<T>);
    alignas(T) unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, data, sizeof(T));
    T* record = reinterpret_cast<T*>(bytes);
    if (encode)
        record->Encode(encoding);
    else
        record->Decode(encoding);
    std::memcpy(data, bytes, sizeof(T));
}

struct Layout {
    short first, last; // closed range of ids
    uint32_t size;
    Converter convert; // null: known, but converted by its owner
    bool exact = false; // a longer record is no record of ours either
};

template <class T> constexpr Layout One(short id) {
    return {id, id, sizeof(T), &ConvertAs<T>};
}
template <class T> constexpr Layout Range(short first, short last) {
    return {first, last, sizeof(T), &ConvertAs<T>};
}
// A record whose every byte has its meaning: read only at its own size.
template <class T> constexpr Layout Exact(short id) {
    return {id, id, sizeof(T), &ConvertAs<T>, true};
}
constexpr Layout Unconverted(short first, short last) {
    return {first, last, 0, nullptr};
}

const Layout kLayouts[] = {
    One<VUVCompteBanqueInfos>(900),
    One<VUVCompteDefaultValues>(901),
    One<VUVExportComptableInfos>(902),
    One<VUVImportComptableInfos>(903),
    One<VUVComptePointagePrefs>(904),
    One<VUVComptePalmPrefs>(905),
    One<VUVCompteListPrefs>(1000),
    One<VUVCompteBilanPrefs>(1001),
    One<VUVCompteNotesPrefs>(1002),
    One<VUVCompteTresorPrefs>(1005),
    One<VUVCompteInternetPrefs>(1006),
    One<VUVCompteFiltresPrefs>(1009),
    One<VUVCompteTitresPrefs>(1011),
    One<VUVUserAddress>(1014),
    // ids of group files only
    One<VUVUserSoldesPrefs>(1003),
    One<VUVCompteBilanPrefs>(1008),
    One<VUVUserBudgetPrefs>(1010),
    One<VUVCompteFiltresPrefs>(1013),
    One<VUVCompteTresorPrefs>(1016),
    One<VUVCompteTitresPrefs>(1017),
    One<VUVUserCalculTVAPrefs>(1021),
    One<VUVUserTiersPrefs>(1022),
    One<VUVUserAffairesPrefs>(1023),
    One<VUVUserPlanPrefs>(1024),
    One<VUVEuroConverterPrefs>(1025),
    One<VUVUserTdBPrefs>(1026),
    One<VUVUserFacturesPrefs>(1027),
    One<VUVUserVentesParArticlesPrefs>(1028),
    One<VUVDossierComptableInfos>(1029),
    One<VUVHonorairesReportInfos>(1030),
    One<VUVUserImmosPrefs>(1031),
    One<VUVCategoriesReportInfos>(1032),
    One<VUVTiersReportInfos>(1033),
    One<KMBTVAReportInfos>(1034),
    One<VUVUserSendSoldesPrefs>(1035),
    One<VUVCompteAffectationsPrefs>(1036),
    Exact<VUVCompteBilanCroisePrefs>(1037),
    One<VUVUserBackupPrefs>(1040),
    One<VUVGraphViewPrefs>(1041),
    One<VUVUserComptesPrefs>(1042),
    One<VUVUserEcheancierPrefs>(1045),
    One<VUVUserAchatsPrefs>(1059),
    One<VUVUserVentesParClientsPrefs>(1086),
    One<VUVUserSynchroPrefs>(1092),
    One<VUVUserSiteMarchandPrefs>(1093),
    Range<VUVDataViewerPrefs>(1046, 1058),
    One<VUVUserSynchroMobilePrefs>(1077),
    Unconverted(1060, 1060),
    Range<VUVDataViewerPrefs>(1063, 1066),
    Range<VUVDataViewerPrefs>(1082, 1082),
    Range<VUVDataViewerPrefs>(1087, 1088),
    Range<VUVDataViewerPrefs>(1091, 1091),
    Unconverted(10005, 10022),
    Unconverted(10040, 10041),
    One<VUVCompteRelevesPrefs>(1019),
    One<VUVCompteAffectationsPrefs>(1038),
    Exact<VUVCompteBilanCroisePrefs>(1039),
    One<VUVCompteEcheancierPrefs>(1044),
    Range<VUVDataViewerPrefs>(1067, 1076),
    One<VUVCompteSynchroMobilePrefs>(1078),
    Range<VUVDataViewerPrefs>(1079, 1081),
    Unconverted(1083, 1083),
    Range<VUVDataViewerPrefs>(1084, 1085),
    Unconverted(10000, 10004),
    Unconverted(10023, 10039),
    Unconverted(10042, 10042),
    // The group's synchronisation key: random bytes, the same on every platform.
    Unconverted(1190, 1190),
};

const Layout* FindLayout(short id) {
    for (const Layout& layout : kLayouts)
        if (id >= layout.first && id <= layout.last) return &layout;
    return nullptr;
}

} // namespace

void VUVConvertPreference(short id, void* data, uint32_t size, const CPDataEncoding& encoding, bool encode) {
    const Layout* layout = FindLayout(id);
    if (!layout) {
        CPBeep();
        return;
    }
    if (!layout->convert) return;
    // A damaged or foreign record must not make the conversion run past its bytes.
    if (!data || size < layout->size) throw short(kVUVBadRecordSize);
    layout->convert(data, encoding, encode);
}

void VUVCheckPreferenceSize(short id, uint32_t stored, uint32_t size) {
    const Layout* layout = FindLayout(id);
    if (!layout || !layout->convert) return;
    if (layout->exact && stored != layout->size) throw short(kVUVBadRecordSize);
    if (size != kCPVariableResourceSize && stored > size) stored = size;
    if (stored < layout->size) throw short(kVUVBadRecordSize);
}

// ---- 'PREF'

VUVComptePreferencesSet::VUVComptePreferencesSet(VUVCompteServices& account, CPResourceStorage& storage)
    : CPResourceSet(storage, kVUVComptePreferencesType, kCPVariableResourceSize), mCompte(account) {}

void VUVComptePreferencesSet::GetResource(short id, void* buffer, uint32_t size) {
    VUVCheckPreferenceSize(id, GetResourceSize(id), size);
    CPResourceSet::GetResource(id, buffer, size);
}

void VUVComptePreferencesSet::EncodeResource(short id, void* data, uint32_t size,
                                             const CPDataEncoding& encoding) {
    VUVConvertPreference(id, data, size, encoding, true);
}

void VUVComptePreferencesSet::DecodeResource(short id, void* data, uint32_t size,
                                             const CPDataEncoding& encoding) {
    VUVConvertPreference(id, data, size, encoding, false);
}

uint32_t VUVComptePreferencesSet::GetLayoutSize(short id) {
    const Layout* layout = FindLayout(id);
    return layout ? layout->size : 0;
}

// ---- 'HIER', 'VRMT'

VUVCompteResIndexesSet::VUVCompteResIndexesSet(VUVCompteServices& account, CPResourceStorage& storage)
    : CPResourceSet(storage, kVUVCompteResIndexesType, kCPVariableResourceSize), mCompte(account) {}

VUVCompteEventsSet::VUVCompteEventsSet(CPResourceStorage& storage)
    : CPResourceSet(storage, kVUVCompteEventsType, kCPVariableResourceSize) {}

// ---- 'LCOL'

VUVCompteListColumnsSet::VUVCompteListColumnsSet(VUVCompteServices& account, CPResourceStorage& storage)
    : CPSortedResourceSet(storage, kVUVCompteListColumnsType, kCPVariableResourceSize), mCompte(account) {}

unsigned char* VUVCompteListColumnsSet::GetResourceSetName(unsigned char* name) {
    CPString{kVUVCompteSetStrings, kVUVListColumnsSetNameIndex}.GetString(name);
    return name;
}

bool VUVCompteListColumnsSet::EditResource(unsigned char* name, void*, uint32_t) {
    return CPAskDialog(kVUVCompteSetStrings, kVUVListColumnsRenamePromptIndex, name);
}

// ---- 'TEXT', 'styl'

VUVCompteNotesTextSet::VUVCompteNotesTextSet(VUVCompteServices& account, CPResourceStorage& storage)
    : CPResourceSet(storage, kVUVCompteNotesTextType, kCPVariableResourceSize), mCompte(account) {}

VUVCompteNotesStyleSet::VUVCompteNotesStyleSet(VUVCompteServices& account, CPResourceStorage& storage)
    : CPResourceSet(storage, kVUVCompteNotesStyleType, kCPVariableResourceSize), mCompte(account) {}

