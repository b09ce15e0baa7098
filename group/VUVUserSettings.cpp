// The group's settings records, its number-display settings, colours and the saved
// positions of the entry dialogs.
#include "core/CPException.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSecrets.h"
#include "group/VUVUserSets.h"
#include "platform/MacRoman.h"
#include "records/VUVCompteDisplaySets.h"

#include <cstring>
#include <string>

// Positions shared by every group: (-1, -1) while none is saved.
PlatformPoint gVUVEnumerationPos{-1, -1};
PlatformPoint gVUVPreferencesPos{-1, -1};
PlatformPoint gVUVOperationPos{-1, -1};
PlatformPoint gVUVSousOperationPos{-1, -1};

namespace {

// A record name written here in UTF-8, as the stored Mac Roman name.
void StoredName(const char* utf8, unsigned char* name) {
    std::string macRoman;
    PlatformUTF8ToMacRoman(utf8, macRoman);
    name[0] = (unsigned char)std::min<size_t>(macRoman.size(), 255);
    std::memcpy(name + 1, macRoman.data(), name[0]);
}

struct DialogPos {
    short id;
    const char* name;
    PlatformPoint* point;
};

const DialogPos kDialogPositions[] = {
    {kVUVDialogPosEnumeration, "Position Enumérations", &gVUVEnumerationPos},
    {kVUVDialogPosPreferences, "Position Préférences", &gVUVPreferencesPos},
    {kVUVDialogPosOperation, "Position Opérations", &gVUVOperationPos},
    {kVUVDialogPosSousOperation, "Position Sous)opérations", &gVUVSousOperationPos},
};

} // namespace

// The settings held in memory, in the order they are read and written.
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
    bool secretsTold = false; // that no store keeps the group's secrets, once

    struct Entry {
        short id;
        const char* name;
        void* member;
        uint32_t size;
    };
    template <class T> static Entry Of(short id, const char* name, T& member) {
        return {id, name, &member, uint32_t(sizeof(T))};
    }
    std::vector<Entry> Table(VUVUserAddress& address) {
        return {
            Of(kVUVUserPrefIdentite, "Identité", address),
            Of(1042, "Comptes", comptes),
            Of(1003, "Soldes globaux", soldes),
            Of(1008, "Bilan global", bilan),
            Of(1036, "Affectations globales", affectations),
            Of(1037, "BilanCroise global", bilanCroise),
            Of(1013, "Filtres globaux", filtres),
            Of(1016, "Trésorerie globale", tresor),
            Of(1017, "Portefeuille global", titres),
            Of(1010, "Budget", budget),
            Of(1025, "Convertisseur Euro", euroConverter),
            Of(1035, "Envoi des soldes", sendSoldes),
            Of(1040, "Backup", backup),
            Of(1045, "Echéancier", echeancier),
            Of(1041, "GrophView", graphView),
            Of(1021, "Calcul de TVA", calculTVA),
            Of(1022, "Tiers", tiers),
            Of(1023, "Affaires", affaires),
            Of(kVUVUserPrefPlan, "Plan comptable", plan),
            Of(1026, "Tableau de bord", tdb),
            Of(1059, "Achats", achats),
            Of(kVUVUserPrefFactures, "Factures", factures),
            Of(1028, "Ventes par articles", ventesParArticles),
            Of(1086, "Ventes par clients", ventesParClients),
            Of(1029, "Dossier comptable", dossierComptable),
            Of(1032, "Totaux par Catégories", categoriesReport),
            Of(1033, "Totaux par Tiers", tiersReport),
            Of(1034, "Totaux par TVA", tvaReport),
            Of(1030, "Honoraires", honorairesReport),
            Of(1031, "Immobilisations", immos),
            Of(1092, "Synchronisation", synchro),
            Of(1093, "Site marchand", siteMarchand),
        };
    }
};

VUVUserPreferences::Settings* VUVUserPreferences::NewSettings() {
    return new Settings();
}
void VUVUserPreferences::DeleteSettings(Settings* settings) {
    delete settings;
}

void VUVUserPreferences::LoadPreferences() {
    if (CPResourceSet* set = GetPreferences()) {
        for (const Settings::Entry& entry : mSettings->Table(*mUserAddress)) {
            // A missing or damaged record leaves the defaults: read into a copy.
            std::vector<unsigned char> copy(static_cast<unsigned char*>(entry.member),
                                            static_cast<unsigned char*>(entry.member) + entry.size);
            if (set->ReadResource(entry.id, copy.data(), entry.size))
                std::memcpy(entry.member, copy.data(), entry.size);
        }
    }
    if (VUVDialogPosSet* positions = GetDialogPos()) {
        for (const DialogPos& pos : kDialogPositions) {
            PlatformPoint point = *pos.point;
            if (positions->ReadResource(pos.id, &point)) *pos.point = point;
        }
    }
}

void VUVUserPreferences::SavePreferences() {
    if (CPResourceSet* set = GetPreferences()) {
        for (const Settings::Entry& entry : mSettings->Table(*mUserAddress)) {
            Str255 name;
            StoredName(entry.name, name);
            if (entry.member == &mSettings->siteMarchand) {
                // The shop's key goes to the desktop's store, the file keeps its reference.
                VUVUserSiteMarchandPrefs stored = mSettings->siteMarchand;
                if (VUVSecretForFile(stored.pimbrelKey, CPString(kVUVSecretsList, kVUVShopKeyLabelIndex),
                                     &mSettings->secretsTold))
                    std::memcpy(mSettings->siteMarchand.pimbrelKey, stored.pimbrelKey, sizeof stored.pimbrelKey);
                set->WriteResource(entry.id, name, &stored, entry.size);
                continue;
            }
            set->WriteResource(entry.id, name, entry.member, entry.size);
        }
    }
    if (VUVDialogPosSet* positions = GetDialogPos()) {
        for (const DialogPos& pos : kDialogPositions) {
            Str255 name;
            StoredName(pos.name, name);
            positions->WriteResource(pos.id, name, *pos.point);
        }
    }
}

PlatformPoint* VUVUserPreferences::GetEnumerationPos() {
    return CPCheckWindowPos(&gVUVEnumerationPos);
}
PlatformPoint* VUVUserPreferences::GetPreferencesPos() {
    return CPCheckWindowPos(&gVUVPreferencesPos);
}
PlatformPoint* VUVUserPreferences::GetOperationPos() {
    return CPCheckWindowPos(&gVUVOperationPos);
}
PlatformPoint* VUVUserPreferences::GetSousOperationPos() {
    return CPCheckWindowPos(&gVUVSousOperationPos);
}

// ---- number display, from the main settings record

short VUVUserPreferences::GetDecimals() {
    return GetProUserPrefs().decimales;
}
bool VUVUserPreferences::GetThousands() {
    return GetProUserPrefs().milliers != 0;
}
int16_t VUVUserPreferences::GetDecimals() const {
    return Self().GetDecimals();
}
bool VUVUserPreferences::GetThousands() const {
    return Self().GetThousands();
}
short VUVUserPreferences::GetTitresQtyDecimals() {
    return GetProUserPrefs().titresQtyDecimals;
}
short VUVUserPreferences::GetResultsDecimals() {
    return GetProUserPrefs().resultDecimals;
}
bool VUVUserPreferences::GetColumnsSep() {
    return GetProUserPrefs().columnsSep != 0;
}
bool VUVUserPreferences::GetLinesSep() {
    return GetProUserPrefs().linesSep != 0;
}
bool VUVUserPreferences::GetLinesListing() {
    return GetProUserPrefs().linesListing != 0;
}

void VUVUserPreferences::SetDecimals(short decimals) {
    GetProUserPrefs().decimales = decimals;
    BroadcastUser(kVUVUserDecimalsChanged, &GetProUserPrefs());
}
void VUVUserPreferences::SetResultsDecimals(short decimals) {
    GetProUserPrefs().resultDecimals = decimals;
    BroadcastUser(kVUVUserDecimalsChanged, &GetProUserPrefs());
}
void VUVUserPreferences::SetTitresQtyDecimals(short decimals) {
    GetProUserPrefs().titresQtyDecimals = decimals;
    BroadcastUser(kVUVUserDecimalsChanged, &GetProUserPrefs());
}
void VUVUserPreferences::SetThousands(bool thousands) {
    GetProUserPrefs().milliers = thousands;
    BroadcastUser(kVUVUserThousandsChanged, &GetProUserPrefs());
}
void VUVUserPreferences::SetColumnsSep(bool value) {
    Boolean stored = value;
    GetProUserPrefs().columnsSep = stored;
    BroadcastUser(kVUVUserColumnsSepChanged, &stored);
}
void VUVUserPreferences::SetLinesSep(bool value) {
    Boolean stored = value;
    GetProUserPrefs().linesSep = stored;
    BroadcastUser(kVUVUserLinesSepChanged, &stored);
}
void VUVUserPreferences::SetLinesListing(bool value) {
    Boolean stored = value;
    GetProUserPrefs().linesListing = stored;
    BroadcastUser(kVUVUserLinesListingChanged, &stored);
}

PlatformRGBColor* VUVUserPreferences::GetColor(short index, PlatformRGBColor* colour, unsigned char* name) {
    VUVUserColorsSet* colours = GetColors();
    if (!colours || !colours->ResourceExists(index)) return colour;
    CPRGBColor stored;
    colours->GetResource(index, &stored);
    *colour = {stored.red, stored.green, stored.blue};
    if (name) colours->GetResourceName(index, name);
    return colour;
}
void VUVUserPreferences::GetColor(short index, PlatformRGBColor& colour, unsigned char* name) {
    GetColor(index, &colour, name);
}

void VUVUserPreferences::GetUserAddress(VUVUserAddress* address) const {
    *address = *mUserAddress;
}
void VUVUserPreferences::SetUserAddress(const VUVUserAddress& address) {
    *mUserAddress = address;
}

// ---- the settings records

#define VUV_PREFS(Type, member)                                                                                  \
    void VUVUserPreferences::GetPrefs(Type* prefs) const { *prefs = mSettings->member; }                        \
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

// The four balance kinds share one record.
void VUVUserPreferences::GetPrefs(TypeOfBilan, VUVCompteBilanPrefs* prefs) const {
    *prefs = mSettings->bilan;
}
void VUVUserPreferences::SetPrefs(TypeOfBilan, const VUVCompteBilanPrefs& prefs) {
    mSettings->bilan = prefs;
}
// The chart-of-accounts record is kept and saved but not handed out.
void VUVUserPreferences::GetPrefs(VUVUserPlanPrefs*) const {}
void VUVUserPreferences::SetPrefs(const VUVUserPlanPrefs&) {}

void VUVUserPreferences::GetPrefs(VUVUserAchatsPrefs* prefs) const {
    *prefs = mSettings->achats;
}
void VUVUserPreferences::SetPrefs(const VUVUserAchatsPrefs& prefs) {
    mSettings->achats = prefs;
    BroadcastUser(kVUVUserAchatsChanged, &mSettings->achats);
}
void VUVUserPreferences::GetPrefs(VUVUserFacturesPrefs* prefs) const {
    *prefs = mSettings->factures;
}
void VUVUserPreferences::SetPrefs(const VUVUserFacturesPrefs& prefs) {
    mSettings->factures = prefs;
    BroadcastUser(kVUVUserFacturesChanged, &mSettings->factures);
}
void VUVUserPreferences::GetPrefs(VUVUserImmosPrefs* prefs) const {
    *prefs = mSettings->immos;
}
void VUVUserPreferences::SetPrefs(const VUVUserImmosPrefs& prefs) {
    mSettings->immos = prefs;
    BroadcastUser(kVUVUserImmosChanged, &mSettings->immos);
}
void VUVUserPreferences::GetPrefs(VUVUserSynchroPrefs* prefs) const {
    *prefs = mSettings->synchro;
}
void VUVUserPreferences::SetPrefs(const VUVUserSynchroPrefs& prefs) {
    mSettings->synchro = prefs;
    const bool on = reinterpret_cast<const unsigned char*>(&prefs)[0] != 0;
    if (on && !IsSynchronisationActive()) StartSynchronisation();
    else if (!on && IsSynchronisationActive()) StopSynchronisation();
}

// 902 and 903 stay in the store; a missing record leaves the caller's buffer.
void VUVUserPreferences::GetPrefs(VUVExportComptableInfos* prefs) {
    if (CPResourceSet* set = GetPreferences()) set->ReadResource(kVUVUserPrefExportComptable, prefs, sizeof *prefs);
}
void VUVUserPreferences::SetPrefs(const VUVExportComptableInfos& prefs) {
    CPString name{short(kVUVUserSettingsStrings), short(32)};
    if (CPResourceSet* set = GetPreferences()) set->WriteResource(kVUVUserPrefExportComptable, name, &prefs, sizeof prefs);
}
void VUVUserPreferences::GetPrefs(VUVImportComptableInfos* prefs) {
    if (CPResourceSet* set = GetPreferences()) set->ReadResource(kVUVUserPrefImportComptable, prefs, sizeof *prefs);
}
void VUVUserPreferences::SetPrefs(const VUVImportComptableInfos& prefs) {
    CPString name{short(kVUVUserSettingsStrings), short(33)};
    if (CPResourceSet* set = GetPreferences()) set->WriteResource(kVUVUserPrefImportComptable, name, &prefs, sizeof prefs);
}

