#include "group/VUVUserPreferences.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "records/VUVCompteDisplaySets.h"

#include <algorithm>
#include <cstring>

// The settings records held in memory, each from its constructor's defaults.
struct VUVUserPreferences::Settings {
    VUVUserComptesPrefs comptes;
    VUVUserSoldesPrefs soldes;
    VUVCompteBilanPrefs bilan;
    VUVCompteAffectationsPrefs affectations;
    VUVCompteBilanCroisePrefs bilanCroise;
    VUVCompteFiltresPrefs filtres;
    VUVCompteTresorPrefs tresor;
    VUVCompteTitresPrefs titres;
    VUVUserBudgetPrefs budget;
    VUVEuroConverterPrefs euroConverter;
    VUVUserSendSoldesPrefs sendSoldes;
    VUVUserBackupPrefs backup;
    VUVUserEcheancierPrefs echeancier;
    VUVGraphViewPrefs graphView;
    VUVUserCalculTVAPrefs calculTVA;
    VUVUserTiersPrefs tiers;
    VUVUserAffairesPrefs affaires;
    VUVUserPlanPrefs plan;
    VUVUserTdBPrefs tdb;
    VUVUserAchatsPrefs achats;
    VUVUserFacturesPrefs factures;
    VUVUserVentesParArticlesPrefs ventesParArticles;
    VUVUserVentesParClientsPrefs ventesParClients;
    VUVDossierComptableInfos dossierComptable;
    VUVCategoriesReportInfos categoriesReport;
    VUVTiersReportInfos tiersReport;
    KMBTVAReportInfos tvaReport;
    VUVHonorairesReportInfos honorairesReport;
    VUVUserImmosPrefs immos;
    VUVUserSynchroPrefs synchro;
    VUVUserSiteMarchandPrefs siteMarchand;
};

VUVUserPreferences::VUVUserPreferences()
    : mUserAddress(new VUVUserAddress()), mSettings(new Settings()) {}

VUVUserPreferences::~VUVUserPreferences() {
    BroadcastIsBeingClosed();
    if (gUserPrefs == this) gUserPrefs = nullptr;
    delete mSettings;
    delete mUserAddress;
}

void VUVUserPreferences::IUserPreferences(bool, bool, bool, bool) {
    throw CPException(kUnimpErr);
}

void VUVUserPreferences::BroadcastIsBeingClosed() {
    if (mClosing) return;
    DeleteAllDependants();
    BroadcastUser(kVUVUserClosing, this);
    mClosing = true;
}

void VUVUserPreferences::BringToFront() {
    BroadcastUser(kVUVUserToFront, this);
}

void VUVUserPreferences::ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) {}

bool VUVUserPreferences::GetCommandState(uint32_t, bool*, bool*) {
    return false;
}
bool VUVUserPreferences::DoCommand(uint32_t) {
    return false;
}

void VUVUserPreferences::AddModule(VUVModule* module) {
    if (std::find(mModules.begin(), mModules.end(), module) == mModules.end()) mModules.push_back(module);
}
void VUVUserPreferences::RemoveModule(VUVModule* module) {
    mModules.erase(std::remove(mModules.begin(), mModules.end(), module), mModules.end());
}
bool VUVUserPreferences::GetModuleIndex(VUVModule* module, unsigned long* index) {
    auto it = std::find(mModules.begin(), mModules.end(), module);
    if (it == mModules.end()) return false;
    if (index) *index = (unsigned long)(it - mModules.begin()) + 1;
    return true;
}

bool VUVUserPreferences::TestPassword(const unsigned char*) {
    throw CPException(kUnimpErr);
}
void VUVUserPreferences::GetLastPassword(unsigned char* password) const {
    CPStrCopy(mLastPassword, password);
}
void VUVUserPreferences::SetLastPassword(const unsigned char* password) {
    CPStrCopy(password, mLastPassword);
}

// ---- not filled in yet
#define VUV_TODO throw CPException(kUnimpErr)
PlatformPoint* VUVUserPreferences::GetEnumerationPos() { VUV_TODO; }
PlatformPoint* VUVUserPreferences::GetPreferencesPos() { VUV_TODO; }
PlatformPoint* VUVUserPreferences::GetOperationPos() { VUV_TODO; }
PlatformPoint* VUVUserPreferences::GetSousOperationPos() { VUV_TODO; }
void VUVUserPreferences::LoadPreferences() { VUV_TODO; }
void VUVUserPreferences::SavePreferences() { VUV_TODO; }
short VUVUserPreferences::GetDecimals() { return mProUserPrefs.decimales; }
bool VUVUserPreferences::GetThousands() { return mProUserPrefs.milliers != 0; }
int16_t VUVUserPreferences::GetDecimals() const { return mProUserPrefs.decimales; }
bool VUVUserPreferences::GetThousands() const { return mProUserPrefs.milliers != 0; }
short VUVUserPreferences::GetTitresQtyDecimals() { VUV_TODO; }
short VUVUserPreferences::GetResultsDecimals() { VUV_TODO; }
bool VUVUserPreferences::GetColumnsSep() { VUV_TODO; }
bool VUVUserPreferences::GetLinesSep() { VUV_TODO; }
bool VUVUserPreferences::GetLinesListing() { VUV_TODO; }
void VUVUserPreferences::SetDecimals(short) { VUV_TODO; }
void VUVUserPreferences::SetResultsDecimals(short) { VUV_TODO; }
void VUVUserPreferences::SetTitresQtyDecimals(short) { VUV_TODO; }
void VUVUserPreferences::SetThousands(bool) { VUV_TODO; }
void VUVUserPreferences::SetColumnsSep(bool) { VUV_TODO; }
void VUVUserPreferences::SetLinesSep(bool) { VUV_TODO; }
void VUVUserPreferences::SetLinesListing(bool) { VUV_TODO; }
void VUVUserPreferences::GetColor(short, PlatformRGBColor&, unsigned char*) { VUV_TODO; }
PlatformRGBColor* VUVUserPreferences::GetColor(short, PlatformRGBColor*, unsigned char*) { VUV_TODO; }
void VUVUserPreferences::GetUserAddress(VUVUserAddress* address) const { *address = *mUserAddress; }
void VUVUserPreferences::SetUserAddress(const VUVUserAddress& address) { *mUserAddress = address; }
void VUVUserPreferences::StartSynchronisation() { VUV_TODO; }
bool VUVUserPreferences::CategorieIsUsed(short, unsigned char*) { VUV_TODO; }
bool VUVUserPreferences::AffectationIsUsed(short, unsigned char*) { VUV_TODO; }
bool VUVUserPreferences::ModeIsUsed(short, unsigned char*) { VUV_TODO; }
bool VUVUserPreferences::TauxTVAIsUsed(short, unsigned char*) { VUV_TODO; }
void VUVUserPreferences::CategorieToBeDeleted(short) { VUV_TODO; }
void VUVUserPreferences::AffectationToBeDeleted(short) { VUV_TODO; }
void VUVUserPreferences::ModeToBeDeleted(short) { VUV_TODO; }
void VUVUserPreferences::TauxTVAToBeDeleted(short) { VUV_TODO; }
bool VUVUserPreferences::GetCategoriePoste(const unsigned char*, short&) { VUV_TODO; }
void VUVUserPreferences::SetCategoriePoste(const unsigned char*, const unsigned char*, bool) { VUV_TODO; }
bool VUVUserPreferences::GetCategorieFamily(const unsigned char*, short&) { VUV_TODO; }
void VUVUserPreferences::SetCategorieFamily(const unsigned char*, const unsigned char*, bool) { VUV_TODO; }
bool VUVUserPreferences::GetArticle(CPResID, Article&) const { VUV_TODO; }
bool VUVUserPreferences::GetTauxTVA(CPResID, TauxTVA&) const { VUV_TODO; }
bool VUVUserPreferences::GetTiers(CPResID, UserTiers&, unsigned char*) const { VUV_TODO; }
bool VUVUserPreferences::GetModeName(CPResID, unsigned char*) const { VUV_TODO; }
bool VUVUserPreferences::GetAffaireName(CPResID, unsigned char*) const { VUV_TODO; }
bool VUVUserPreferences::GetAffectationName(CPResID, unsigned char*) const { VUV_TODO; }
void VUVUserPreferences::WriteComptesEvents(VUVUserComptesEventsSet&, short, const unsigned char*,
                                            const VUVUserEcheancierHeader&, const CPArray_T<VUVUserEcheancierItem>&) {
    VUV_TODO;
}
void VUVUserPreferences::InitDevises() { VUV_TODO; }

#define VUV_PREFS(Type, member)                                                                          \
    void VUVUserPreferences::GetPrefs(Type* prefs) const { *prefs = mSettings->member; }                \
    void VUVUserPreferences::SetPrefs(const Type& prefs) { mSettings->member = prefs; }
VUV_PREFS(VUVUserComptesPrefs, comptes)
VUV_PREFS(VUVUserSoldesPrefs, soldes)
VUV_PREFS(VUVCompteAffectationsPrefs, affectations)
VUV_PREFS(VUVCompteBilanCroisePrefs, bilanCroise)
VUV_PREFS(VUVCompteFiltresPrefs, filtres)
VUV_PREFS(VUVCompteTresorPrefs, tresor)
VUV_PREFS(VUVCompteTitresPrefs, titres)
VUV_PREFS(VUVUserBudgetPrefs, budget)
VUV_PREFS(VUVEuroConverterPrefs, euroConverter)
VUV_PREFS(VUVUserSendSoldesPrefs, sendSoldes)
VUV_PREFS(VUVUserBackupPrefs, backup)
VUV_PREFS(VUVUserEcheancierPrefs, echeancier)
VUV_PREFS(VUVGraphViewPrefs, graphView)
VUV_PREFS(VUVUserCalculTVAPrefs, calculTVA)
VUV_PREFS(VUVUserTiersPrefs, tiers)
VUV_PREFS(VUVUserAffairesPrefs, affaires)
VUV_PREFS(VUVUserTdBPrefs, tdb)
VUV_PREFS(VUVUserVentesParArticlesPrefs, ventesParArticles)
VUV_PREFS(VUVUserVentesParClientsPrefs, ventesParClients)
VUV_PREFS(VUVDossierComptableInfos, dossierComptable)
VUV_PREFS(VUVCategoriesReportInfos, categoriesReport)
VUV_PREFS(VUVTiersReportInfos, tiersReport)
VUV_PREFS(KMBTVAReportInfos, tvaReport)
VUV_PREFS(VUVHonorairesReportInfos, honorairesReport)
VUV_PREFS(VUVUserSiteMarchandPrefs, siteMarchand)
#undef VUV_PREFS

void VUVUserPreferences::GetPrefs(TypeOfBilan, VUVCompteBilanPrefs* prefs) const { *prefs = mSettings->bilan; }
void VUVUserPreferences::SetPrefs(TypeOfBilan, const VUVCompteBilanPrefs& prefs) { mSettings->bilan = prefs; }
void VUVUserPreferences::GetPrefs(VUVUserPlanPrefs*) const {}
void VUVUserPreferences::SetPrefs(const VUVUserPlanPrefs&) {}
void VUVUserPreferences::GetPrefs(VUVUserAchatsPrefs* prefs) const { *prefs = mSettings->achats; }
void VUVUserPreferences::SetPrefs(const VUVUserAchatsPrefs& prefs) {
    mSettings->achats = prefs;
    BroadcastUser(kVUVUserAchatsChanged, &mSettings->achats);
}
void VUVUserPreferences::GetPrefs(VUVUserFacturesPrefs* prefs) const { *prefs = mSettings->factures; }
void VUVUserPreferences::SetPrefs(const VUVUserFacturesPrefs& prefs) {
    mSettings->factures = prefs;
    BroadcastUser(kVUVUserFacturesChanged, &mSettings->factures);
}
void VUVUserPreferences::GetPrefs(VUVUserImmosPrefs* prefs) const { *prefs = mSettings->immos; }
void VUVUserPreferences::SetPrefs(const VUVUserImmosPrefs& prefs) {
    mSettings->immos = prefs;
    BroadcastUser(kVUVUserImmosChanged, &mSettings->immos);
}
void VUVUserPreferences::GetPrefs(VUVUserSynchroPrefs* prefs) const { *prefs = mSettings->synchro; }
void VUVUserPreferences::SetPrefs(const VUVUserSynchroPrefs& prefs) { mSettings->synchro = prefs; }
void VUVUserPreferences::GetPrefs(VUVExportComptableInfos*) { VUV_TODO; }
void VUVUserPreferences::SetPrefs(const VUVExportComptableInfos&) { VUV_TODO; }
void VUVUserPreferences::GetPrefs(VUVImportComptableInfos*) { VUV_TODO; }
void VUVUserPreferences::SetPrefs(const VUVImportComptableInfos&) { VUV_TODO; }

VUVStackUserPrefsLoad::VUVStackUserPrefsLoad(VUVUserPreferences& group) : mGroup(group) {
    mGroup.BroadcastMessage(kVUVUserMessage, kVUVUserStartLoad, nullptr);
}
VUVStackUserPrefsLoad::~VUVStackUserPrefsLoad() {
    mGroup.BroadcastMessage(kVUVUserMessage, kVUVUserEndLoad, nullptr);
}
