// Every stored record of an account or a group file, decoded from arbitrary bytes
// as an Intel or a Windows machine left them (and as the Mac form): the first byte
// picks the record, the second the encoding and the way in (the record alone, or
// through a typed set of a file's store), the rest are the record's bytes. The
// record sits alone on the heap, so a conversion that strays past it is caught;
// once through, encoding and decoding again gives the same record.
#include "records/Categorie.h"
#include "records/CompteInfos.h"
#include "records/Facture.h"
#include "records/Mode.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/RecordConventions.h"
#include "records/Titre.h"
#include "records/UserCompte.h"
#include "records/VUVCategoriesReportInfos.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteListGroupPref.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVExportComptableInfos.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVProUserPrefs.h"
#include "records/VUVUserBackupPrefs.h"
#include "records/VUVUserBudgetPrefs.h"
#include "records/VUVUserFacturesPrefs.h"
#include "records/VUVUserSynchroPrefs.h"

#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "records/VUVEncodedSet_T.h"
#include "tests/support/MemoryResourceStorage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

template <class R> std::unique_ptr<R> NewRecord() {
    if constexpr (std::is_default_constructible_v<R>)
        return std::make_unique<R>();
    else
        return std::make_unique<R>(false); // the export settings take their journal kind
}

template <class R> std::vector<uint8_t> Bytes(const R& record) {
    std::vector<uint8_t> bytes(sizeof(R));
    std::memcpy(bytes.data(), static_cast<const void*>(&record), sizeof(R));
    return bytes;
}

template <class R> void RoundTrip(const uint8_t* data, size_t size, const CPDataEncoding& encoding) {
    auto record = NewRecord<R>();
    std::memcpy(static_cast<void*>(record.get()), data, std::min(size, sizeof(R)));
    record->Decode(encoding);
    // Windows texts lose what Windows lacks (curly quotes become straight ones) on the
    // first way out; after that a record goes out and comes back unchanged.
    record->Encode(encoding);
    record->Decode(encoding);
    const std::vector<uint8_t> once = Bytes(*record);
    record->Encode(encoding);
    record->Decode(encoding);
    if (Bytes(*record) != once) std::abort();
}

// The same bytes as a record of a file's set, whatever their length: the typed set
// reads them (decoding them) and writes the record back.
template <class R> void ThroughSet(const uint8_t* data, size_t size, const CPDataEncoding& encoding) {
    if constexpr (std::is_default_constructible_v<R>) {
        MemoryResourceStorage store{encoding};
        const uint32_t type = CPFourCC("FUZZ");
        CPResourceSet raw(store, type, kCPVariableResourceSize);
        raw.WriteResource(1, CPString("r"), data, uint32_t(size));
        VUVEncodedResourceSet_T<R> set(store, type);
        R record;
        if (!set.ReadResource(1, &record)) return;
        const std::vector<uint8_t> read = Bytes(record);
        if (!set.WriteResource(1, CPString("r"), record)) std::abort();
        R again;
        if (!set.ReadResource(1, &again)) std::abort();
        // Written in the file's encoding, the record reads back as it was read, but
        // for what Windows texts lose on the way.
        if (encoding.stringEncoding == kCPMacRomanEncoding && Bytes(again) != read) std::abort();
    }
}

using RoundTripFunction = void (*)(const uint8_t*, size_t, const CPDataEncoding&);

struct RecordForms {
    RoundTripFunction roundTrip;
    RoundTripFunction throughSet;
};

constexpr RecordForms kRecords[] = {
    {RoundTrip<Categorie>, ThroughSet<Categorie>},
    {RoundTrip<Affectation>, ThroughSet<Affectation>},
    {RoundTrip<TauxTVA>, ThroughSet<TauxTVA>},
    {RoundTrip<CompteInfos>, ThroughSet<CompteInfos>},
    {RoundTrip<FactureHeader>, ThroughSet<FactureHeader>},
    {RoundTrip<LigneFacture>, ThroughSet<LigneFacture>},
    {RoundTrip<FactureAddress>, ThroughSet<FactureAddress>},
    {RoundTrip<FactureExtra>, ThroughSet<FactureExtra>},
    {RoundTrip<Mode>, ThroughSet<Mode>},
    {RoundTrip<Chequier>, ThroughSet<Chequier>},
    {RoundTrip<CompteTarget>, ThroughSet<CompteTarget>},
    {RoundTrip<Operation>, ThroughSet<Operation>},
    {RoundTrip<SousOperation>, ThroughSet<SousOperation>},
    {RoundTrip<OperationAuto>, ThroughSet<OperationAuto>},
    {RoundTrip<GenerateAuto>, ThroughSet<GenerateAuto>},
    {RoundTrip<OpPredefinie>, ThroughSet<OpPredefinie>},
    {RoundTrip<SousOpPredefinie>, ThroughSet<SousOpPredefinie>},
    {RoundTrip<Simulation>, ThroughSet<Simulation>},
    {RoundTrip<PlacementEmprunt>, ThroughSet<PlacementEmprunt>},
    {RoundTrip<CPRecordDataHeader>, ThroughSet<CPRecordDataHeader>},
    {RoundTrip<Titre>, ThroughSet<Titre>},
    {RoundTrip<UserCompte>, ThroughSet<UserCompte>},
    {RoundTrip<Devise>, ThroughSet<Devise>},
    {RoundTrip<UserTiers>, ThroughSet<UserTiers>},
    {RoundTrip<UserAffaire>, ThroughSet<UserAffaire>},
    {RoundTrip<Article>, ThroughSet<Article>},
    {RoundTrip<Poste>, ThroughSet<Poste>},
    {RoundTrip<BudgetItem>, ThroughSet<BudgetItem>},
    {RoundTrip<PosteExtra>, ThroughSet<PosteExtra>},
    {RoundTrip<PosteExtraItem>, ThroughSet<PosteExtraItem>},
    {RoundTrip<UserCatFamily>, ThroughSet<UserCatFamily>},
    {RoundTrip<VUVExternLink>, ThroughSet<VUVExternLink>},
    {RoundTrip<VUVExternID>, ThroughSet<VUVExternID>},
    {RoundTrip<VUVUserEcheancierHeader>, ThroughSet<VUVUserEcheancierHeader>},
    {RoundTrip<VUVUserEcheancierItem>, ThroughSet<VUVUserEcheancierItem>},
    {RoundTrip<VUVUserAddress>, ThroughSet<VUVUserAddress>},
    {RoundTrip<DeclarationTVA>, ThroughSet<DeclarationTVA>},
    {RoundTrip<Immobilisation>, ThroughSet<Immobilisation>},
    {RoundTrip<VUVCategoriesReportInfos>, ThroughSet<VUVCategoriesReportInfos>},
    {RoundTrip<KMBTVAReportInfos>, ThroughSet<KMBTVAReportInfos>},
    {RoundTrip<VUVPeriodReportInfos>, ThroughSet<VUVPeriodReportInfos>},
    {RoundTrip<VUVLivreComptesInfos>, ThroughSet<VUVLivreComptesInfos>},
    {RoundTrip<VUVCompteBanqueInfos>, ThroughSet<VUVCompteBanqueInfos>},
    {RoundTrip<LibelleTelematique>, ThroughSet<LibelleTelematique>},
    {RoundTrip<VUVCompteFiltresPrefs>, ThroughSet<VUVCompteFiltresPrefs>},
    {RoundTrip<VUVCompteTitresPrefs>, ThroughSet<VUVCompteTitresPrefs>},
    {RoundTrip<VUVCompteTresorPrefs>, ThroughSet<VUVCompteTresorPrefs>},
    {RoundTrip<VUVCompteDefaultValues>, ThroughSet<VUVCompteDefaultValues>},
    {RoundTrip<VUVCompteListGroupPref>, ThroughSet<VUVCompteListGroupPref>},
    {RoundTrip<VUVFacturesGroupPref>, ThroughSet<VUVFacturesGroupPref>},
    {RoundTrip<ListDataItem>, ThroughSet<ListDataItem>},
    {RoundTrip<FacturesDataItem>, ThroughSet<FacturesDataItem>},
    {RoundTrip<VUVCompteListPrefs>, ThroughSet<VUVCompteListPrefs>},
    {RoundTrip<VUVCompteNotesPrefs>, ThroughSet<VUVCompteNotesPrefs>},
    {RoundTrip<VUVCompteRelevesPrefs>, ThroughSet<VUVCompteRelevesPrefs>},
    {RoundTrip<VUVCompteInternetPrefs>, ThroughSet<VUVCompteInternetPrefs>},
    {RoundTrip<VUVCompteEcheancierPrefs>, ThroughSet<VUVCompteEcheancierPrefs>},
    {RoundTrip<VUVCompteSynchroMobilePrefs>, ThroughSet<VUVCompteSynchroMobilePrefs>},
    {RoundTrip<VUVComptePalmPrefs>, ThroughSet<VUVComptePalmPrefs>},
    {RoundTrip<VUVComptePointagePrefs>, ThroughSet<VUVComptePointagePrefs>},
    {RoundTrip<CPComptaCompte>, ThroughSet<CPComptaCompte>},
    {RoundTrip<VUVExportComptableInfos>, ThroughSet<VUVExportComptableInfos>},
    {RoundTrip<VUVImportComptableInfos>, ThroughSet<VUVImportComptableInfos>},
    {RoundTrip<VUVDossierComptableInfos>, ThroughSet<VUVDossierComptableInfos>},
    {RoundTrip<VUVEuroConverterPrefs>, ThroughSet<VUVEuroConverterPrefs>},
    {RoundTrip<VUVDataViewerPrefs>, ThroughSet<VUVDataViewerPrefs>},
    {RoundTrip<VUVGraphViewPrefs>, ThroughSet<VUVGraphViewPrefs>},
    {RoundTrip<VUVModuleDisplayPrefs>, ThroughSet<VUVModuleDisplayPrefs>},
    {RoundTrip<VUVGlobalPrefs>, ThroughSet<VUVGlobalPrefs>},
    {RoundTrip<VUVSmallNoteInfos>, ThroughSet<VUVSmallNoteInfos>},
    {RoundTrip<VUVStdUserPrefs>, ThroughSet<VUVStdUserPrefs>},
    {RoundTrip<VUVProUserPrefs>, ThroughSet<VUVProUserPrefs>},
    {RoundTrip<VUVUserBackupPrefs>, ThroughSet<VUVUserBackupPrefs>},
    {RoundTrip<VUVUserSendSoldesPrefs>, ThroughSet<VUVUserSendSoldesPrefs>},
    {RoundTrip<VUVUserEcheancierPrefs>, ThroughSet<VUVUserEcheancierPrefs>},
    {RoundTrip<VUVUserPlanPrefs>, ThroughSet<VUVUserPlanPrefs>},
    {RoundTrip<VUVPeriodModulePrefs>, ThroughSet<VUVPeriodModulePrefs>},
    {RoundTrip<VUVPeriodModuleTTCPrefs>, ThroughSet<VUVPeriodModuleTTCPrefs>},
    {RoundTrip<VUVUserTdBPrefs>, ThroughSet<VUVUserTdBPrefs>},
    {RoundTrip<VUVVentesPrefs>, ThroughSet<VUVVentesPrefs>},
    {RoundTrip<VUVUserComptesPrefs>, ThroughSet<VUVUserComptesPrefs>},
    {RoundTrip<VUVUserSoldesPrefs>, ThroughSet<VUVUserSoldesPrefs>},
    {RoundTrip<VUVUserImmosPrefs>, ThroughSet<VUVUserImmosPrefs>},
    {RoundTrip<VUVUserCalculTVAPrefs>, ThroughSet<VUVUserCalculTVAPrefs>},
    {RoundTrip<VUVUserFacturesPrefs>, ThroughSet<VUVUserFacturesPrefs>},
    {RoundTrip<VUVUserAchatsPrefs>, ThroughSet<VUVUserAchatsPrefs>},
    {RoundTrip<VUVUserSynchroPrefs>, ThroughSet<VUVUserSynchroPrefs>},
    {RoundTrip<VUVUserSynchroMobilePrefs>, ThroughSet<VUVUserSynchroMobilePrefs>},
    {RoundTrip<VUVUserSiteMarchandPrefs>, ThroughSet<VUVUserSiteMarchandPrefs>},
    {RoundTrip<KMBM6boutiquePrefs>, ThroughSet<KMBM6boutiquePrefs>},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const RecordForms& forms = kRecords[data[0] % (sizeof kRecords / sizeof kRecords[0])];
    CPDataEncoding encoding = CPMacPowerPCEncoding();
    if (data[1] % 3 == 1) encoding = CPMacIntelEncoding();
    if (data[1] % 3 == 2) encoding = CPWindowsEncoding();
    if (data[1] / 3 % 2 == 0)
        forms.roundTrip(data + 2, size - 2, encoding);
    else
        forms.throughSet(data + 2, size - 2, encoding);
    return 0;
}
