// Every stored record of an account or a group file, decoded from arbitrary bytes
// as an Intel or a Windows machine left them (and as the Mac form): the first byte
// picks the record, the second the encoding, the rest are the record's bytes. The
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

using RoundTripFunction = void (*)(const uint8_t*, size_t, const CPDataEncoding&);

constexpr RoundTripFunction kRecords[] = {
    RoundTrip<Categorie>,
    RoundTrip<Affectation>,
    RoundTrip<TauxTVA>,
    RoundTrip<CompteInfos>,
    RoundTrip<FactureHeader>,
    RoundTrip<LigneFacture>,
    RoundTrip<FactureAddress>,
    RoundTrip<FactureExtra>,
    RoundTrip<Mode>,
    RoundTrip<Chequier>,
    RoundTrip<CompteTarget>,
    RoundTrip<Operation>,
    RoundTrip<SousOperation>,
    RoundTrip<OperationAuto>,
    RoundTrip<GenerateAuto>,
    RoundTrip<OpPredefinie>,
    RoundTrip<SousOpPredefinie>,
    RoundTrip<Simulation>,
    RoundTrip<PlacementEmprunt>,
    RoundTrip<CPRecordDataHeader>,
    RoundTrip<Titre>,
    RoundTrip<UserCompte>,
    RoundTrip<Devise>,
    RoundTrip<UserTiers>,
    RoundTrip<UserAffaire>,
    RoundTrip<Article>,
    RoundTrip<Poste>,
    RoundTrip<BudgetItem>,
    RoundTrip<PosteExtra>,
    RoundTrip<PosteExtraItem>,
    RoundTrip<UserCatFamily>,
    RoundTrip<VUVExternLink>,
    RoundTrip<VUVExternID>,
    RoundTrip<VUVUserEcheancierHeader>,
    RoundTrip<VUVUserEcheancierItem>,
    RoundTrip<VUVUserAddress>,
    RoundTrip<DeclarationTVA>,
    RoundTrip<Immobilisation>,
    RoundTrip<VUVCategoriesReportInfos>,
    RoundTrip<KMBTVAReportInfos>,
    RoundTrip<VUVPeriodReportInfos>,
    RoundTrip<VUVLivreComptesInfos>,
    RoundTrip<VUVCompteBanqueInfos>,
    RoundTrip<LibelleTelematique>,
    RoundTrip<VUVCompteFiltresPrefs>,
    RoundTrip<VUVCompteTitresPrefs>,
    RoundTrip<VUVCompteTresorPrefs>,
    RoundTrip<VUVCompteDefaultValues>,
    RoundTrip<VUVCompteListGroupPref>,
    RoundTrip<VUVFacturesGroupPref>,
    RoundTrip<ListDataItem>,
    RoundTrip<FacturesDataItem>,
    RoundTrip<VUVCompteListPrefs>,
    RoundTrip<VUVCompteNotesPrefs>,
    RoundTrip<VUVCompteRelevesPrefs>,
    RoundTrip<VUVCompteInternetPrefs>,
    RoundTrip<VUVCompteEcheancierPrefs>,
    RoundTrip<VUVCompteSynchroMobilePrefs>,
    RoundTrip<VUVComptePalmPrefs>,
    RoundTrip<VUVComptePointagePrefs>,
    RoundTrip<CPComptaCompte>,
    RoundTrip<VUVExportComptableInfos>,
    RoundTrip<VUVImportComptableInfos>,
    RoundTrip<VUVDossierComptableInfos>,
    RoundTrip<VUVEuroConverterPrefs>,
    RoundTrip<VUVDataViewerPrefs>,
    RoundTrip<VUVGraphViewPrefs>,
    RoundTrip<VUVModuleDisplayPrefs>,
    RoundTrip<VUVGlobalPrefs>,
    RoundTrip<VUVSmallNoteInfos>,
    RoundTrip<VUVStdUserPrefs>,
    RoundTrip<VUVProUserPrefs>,
    RoundTrip<VUVUserBackupPrefs>,
    RoundTrip<VUVUserSendSoldesPrefs>,
    RoundTrip<VUVUserEcheancierPrefs>,
    RoundTrip<VUVUserPlanPrefs>,
    RoundTrip<VUVPeriodModulePrefs>,
    RoundTrip<VUVPeriodModuleTTCPrefs>,
    RoundTrip<VUVUserTdBPrefs>,
    RoundTrip<VUVVentesPrefs>,
    RoundTrip<VUVUserComptesPrefs>,
    RoundTrip<VUVUserSoldesPrefs>,
    RoundTrip<VUVUserImmosPrefs>,
    RoundTrip<VUVUserCalculTVAPrefs>,
    RoundTrip<VUVUserFacturesPrefs>,
    RoundTrip<VUVUserAchatsPrefs>,
    RoundTrip<VUVUserSynchroPrefs>,
    RoundTrip<VUVUserSynchroMobilePrefs>,
    RoundTrip<VUVUserSiteMarchandPrefs>,
    RoundTrip<KMBM6boutiquePrefs>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const RoundTripFunction roundTrip = kRecords[data[0] % (sizeof kRecords / sizeof kRecords[0])];
    CPDataEncoding encoding = CPMacPowerPCEncoding();
    if (data[1] % 3 == 1) encoding = CPMacIntelEncoding();
    if (data[1] % 3 == 2) encoding = CPWindowsEncoding();
    roundTrip(data + 2, size - 2, encoding);
    return 0;
}
