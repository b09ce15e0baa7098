#include "account/VUVCompte.h"
#include "account/VUVCompteActions.h"
#include "account/VUVCompteListServices.h"
#include "account/VUVCompteWindows.h"

#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "records/Identifiers.h"
#include "records/OperationAuto.h"
#include "records/VUVCompteTotaux.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

constexpr double kNullAmount = 0.0001;

bool After(uint32_t date, uint32_t lockDate) {
    return CPCompareDates(date, lockDate) > 0;
}

} // namespace

// The account's providers pass what they do not know to the open group's.
VUVCompte::VUVCompte()
    : CPDefinedModelObject(nullptr, CPFourCC("cpte")),
      CPFunctionsProvider(dynamic_cast<CPFunctionsProvider*>(gUserPrefs), kVUVCompteFunctionsStrings,
                          kVUVCompteFirstFunction, kVUVCompteLastFunction),
      CPVariablesProvider(dynamic_cast<CPVariablesProvider*>(gUserPrefs), kVUVCompteVariablesStrings,
                          kVUVCompteFirstVariable, kVUVCompteLastVariable) {
    mTotaux = new VUVCompteTotaux(*this);
}

VUVCompte::~VUVCompte() {
    BroadcastIsBeingClosed();
    delete mTotaux;
}

// ---- life cycle and identity

void VUVCompte::ICompte(bool, bool, bool) {
    mTotaux->ICompteTotaux();
    if (gContainer) gContainer->CompteOpened(*this);
    FSSpec linked;
    MontantSet values;
    if (GetReportLink(&linked) && ReadReportValues(linked, &values)) SetReportValues(values);
}

void VUVCompte::BroadcastIsBeingClosed() {
    if (mClosing) return;
    // Dependants may still call the account while they go.
    DeleteAllDependants();
    mClosing = true;
    if (gContainer) gContainer->CompteBeingClosed(*this);
}

void VUVCompte::BringToFront() {
    if (gContainer) gContainer->BringCompteToFront(*this);
}

void VUVCompte::AddModule(VUVModule* module) {
    mModules.AddUniqueObject(module);
}

void VUVCompte::RemoveModule(VUVModule* module) {
    mModules.RemoveObject(module);
}

bool VUVCompte::GetModuleIndex(VUVModule* module, short* index) const {
    uint32_t n = 0;
    if (!mModules.FindObject(module, &n)) return false;
    *index = short(n);
    return true;
}

VUVModule* VUVCompte::GetCompteBilan(TypeOfBilan type) const {
    return type <= 3 ? mModuleWindows[kVUVBilan0 + type] : nullptr;
}

// ---- settings records

template <class T> void VUVCompte::ReadSettings(short id, T& record) {
    if (auto* prefs = GetPreferences()) prefs->ReadResource(id, &record, sizeof(T));
}

template <class T> void VUVCompte::WriteSettings(short id, short nameIndex, const T& record) {
    CPString name{kVUVComptePrefsNameStrings, nameIndex};
    GetPreferences()->WriteResource(id, name, &record, sizeof(T));
}

void VUVCompte::GetPrefs(VUVComptePointagePrefs& prefs) {
    ReadSettings(kVUVPrefPointage, prefs);
}
void VUVCompte::SetPrefs(const VUVComptePointagePrefs& prefs) {
    WriteSettings(kVUVPrefPointage, kVUVPointageNameIndex, prefs);
}
void VUVCompte::GetPrefs(VUVComptePalmPrefs& prefs) {
    ReadSettings(kVUVPrefPalm, prefs);
}
void VUVCompte::SetPrefs(const VUVComptePalmPrefs& prefs) {
    WriteSettings(kVUVPrefPalm, kVUVPalmNameIndex, prefs);
}
void VUVCompte::GetPrefs(VUVCompteRelevesPrefs& prefs) {
    ReadSettings(kVUVPrefReleves, prefs);
}
void VUVCompte::SetPrefs(const VUVCompteRelevesPrefs& prefs) {
    WriteSettings(kVUVPrefReleves, kVUVRelevesNameIndex, prefs);
}
void VUVCompte::GetPrefs(VUVExportComptableInfos& prefs) {
    ReadSettings(kVUVPrefExportComptable, prefs);
}
void VUVCompte::SetPrefs(const VUVExportComptableInfos& prefs) {
    WriteSettings(kVUVPrefExportComptable, kVUVExportComptableNameIndex, prefs);
}
void VUVCompte::GetPrefs(VUVImportComptableInfos& prefs) {
    ReadSettings(kVUVPrefImportComptable, prefs);
}
void VUVCompte::SetPrefs(const VUVImportComptableInfos& prefs) {
    WriteSettings(kVUVPrefImportComptable, kVUVImportComptableNameIndex, prefs);
}

namespace {

// The settings kept in memory: id and Mac Roman name ('\216' is e acute).
struct SettingsName {
    short id;
    const char* name;
};
const SettingsName kBanque{kVUVPrefBanque, "Banque"};
const SettingsName kDefaultValues{kVUVPrefDefaultValues, "Default Values"};
const SettingsName kUserAddress{kVUVPrefUserAddress, "User Address"};
const SettingsName kListe{kVUVPrefListe, "Liste"};
const SettingsName kSuivi{kVUVPrefSuivi, "Suivi"};
const SettingsName kAffectations{kVUVPrefAffectations, "Affectations"};
const SettingsName kSuiviCroise{kVUVPrefSuiviCroise, "Suivi crois\216"};
const SettingsName kFiltres{kVUVPrefFiltres, "Filtres"};
const SettingsName kTresorerie{kVUVPrefTresorerie, "Tr\216sorerie"};
const SettingsName kPortefeuille{kVUVPrefPortefeuille, "Portefeuille"};
const SettingsName kInternet{kVUVPrefInternet, "Internet"};
const SettingsName kNotes{kVUVPrefNotes, "Notes"};
const SettingsName kEcheancier{kVUVPrefEcheancier, "Ech\216ancier"};
const SettingsName kSeparateurs{kVUVPrefSeparateurs, "S\216parateurs"};

// The bytes as they stand: the names are Mac Roman already.
CPString Name(const SettingsName& s) {
    return CPString(s.name);
}

} // namespace

void VUVCompte::LoadPreferences() {
    VUVComptePreferencesSet* prefs = GetPreferences();
    auto read = [&](const SettingsName& s, auto& record) {
        prefs->ReadResource(s.id, &record, sizeof(record));
    };
    read(kBanque, mBanqueInfos);
    read(kDefaultValues, mDefaultValues);
    read(kUserAddress, mUserAddress);
    read(kListe, mListPrefs);
    read(kSuivi, mBilanPrefs);
    read(kAffectations, mAffectationsPrefs);
    read(kSuiviCroise, mBilanCroisePrefs);
    read(kFiltres, mFiltresPrefs);
    read(kTresorerie, mTresorPrefs);
    read(kPortefeuille, mTitresPrefs);
    read(kInternet, mInternetPrefs);
    read(kNotes, mNotesPrefs);
    read(kEcheancier, mEcheancierPrefs);
    if (prefs->ResourceExists(kSeparateurs.id)) prefs->LoadArray(kSeparateurs.id, mListGroupPrefs);
    if (mDefaultValues.mois == 0) mDefaultValues.mois = kMonthCurrent;
}

void VUVCompte::SavePreferences() {
    VUVComptePreferencesSet* prefs = GetPreferences();
    auto write = [&](const SettingsName& s, const auto& record) {
        prefs->WriteResource(s.id, Name(s), &record, sizeof(record));
    };
    write(kBanque, mBanqueInfos);
    write(kDefaultValues, mDefaultValues);
    write(kUserAddress, mUserAddress);
    write(kListe, mListPrefs);
    write(kSuivi, mBilanPrefs);
    write(kAffectations, mAffectationsPrefs);
    write(kSuiviCroise, mBilanCroisePrefs);
    write(kFiltres, mFiltresPrefs);
    write(kTresorerie, mTresorPrefs);
    write(kPortefeuille, mTitresPrefs);
    write(kInternet, mInternetPrefs);
    write(kNotes, mNotesPrefs);
    write(kEcheancier, mEcheancierPrefs);
    prefs->SaveArray(kSeparateurs.id, Name(kSeparateurs), mListGroupPrefs);
}

// ---- account attributes

void VUVCompte::SetType(VUVTypeOfCompte type) {
    BroadcastMessage(kVUVCompteMessage, kVUVCompteTypeChanged, &type);
}

void VUVCompte::SetCompteDevise(uint32_t devise) {
    if (VUVUserPreferences* group = VUVGetUserPreferences()) group->SetCompteDeviseCode(*this, devise);
    BroadcastMessage(kVUVCompteMessage, kVUVCompteDeviseChanged, &mDefaultValues);
}

void VUVCompte::SetUserAddress(const VUVUserAddress& address) {
    mUserAddress = address;
    BroadcastMessage(kVUVCompteMessage, kVUVCompteAddressChanged, &mUserAddress);
}

void VUVCompte::SetBanqueInfos(const VUVCompteBanqueInfos& infos) {
    mBanqueInfos = infos;
    BroadcastMessage(kVUVCompteMessage, kVUVCompteBanqueChanged, &mBanqueInfos);
}

void VUVCompte::SetRemiseInfos(const RemiseInfos& infos) {
    RemiseInfos copy = infos;
    BroadcastMessage(kVUVCompteMessage, kVUVCompteRemiseChanged, &copy);
}

void VUVCompte::SetHasTitres(bool has) {
    BroadcastMessage(kVUVCompteMessage, kVUVCompteTitresChanged, &has);
}

void VUVCompte::SetDefaultValues(const VUVCompteDefaultValues& values) {
    mDefaultValues = values;
    BroadcastMessage(kVUVCompteMessage, kVUVCompteDefaultValuesChanged, &mDefaultValues);
}

void VUVCompte::SetPrefs(const VUVCompteEcheancierPrefs& prefs) {
    mEcheancierPrefs = prefs;
    BroadcastMessage(kVUVCompteMessage, kVUVCompteEcheancierChanged, nullptr);
}

void VUVCompte::GetPrefs(CPEncodableArray_T<VUVCompteListGroupPref>& prefs) const {
    prefs.Clear();
    for (uint32_t i = 1; i <= mListGroupPrefs.GetNumItems(); ++i) {
        VUVCompteListGroupPref item;
        mListGroupPrefs.GetArrayItem(i, item);
        prefs.AddItem(item);
    }
}

void VUVCompte::SetPrefs(const CPEncodableArray_T<VUVCompteListGroupPref>& prefs) {
    mListGroupPrefs.Clear();
    for (uint32_t i = 1; i <= prefs.GetNumItems(); ++i) {
        VUVCompteListGroupPref item;
        prefs.GetArrayItem(i, item);
        mListGroupPrefs.AddItem(item);
    }
}

// ---- sums

void VUVCompte::SetReportValues(const MontantSet& values) {
    MontantSet old;
    GetReportValues(&old);
    SetReportValues(old, values);
}

void VUVCompte::SetReportValues(const MontantSet& oldValues, const MontantSet& newValues) {
    mTotaux->SetReportValues(newValues);
    MontantSet copy = newValues;
    VUVCompteMontantSetMessage message{oldValues, &copy};
    BroadcastMessage(kVUVCompteMessage, kVUVCompteReportChanged, &message);
}

void VUVCompte::SetPlusValues(const MontantSet& values) {
    MontantSet copy = values;
    VUVCompteMontantSetMessage message{mPlusValues, &copy};
    mPlusValues = values;
    BroadcastMessage(kVUVCompteMessage, kVUVComptePlusValuesChanged, &message);
}

void VUVCompte::GetTotauxValues(MontantSet* values) {
    MontantSet report, sums, plus;
    GetReportValues(&report);
    GetSumsValues(&sums);
    GetPlusValues(&plus);
    *values = report + sums + plus;
}

void VUVCompte::GetSoldesValues(MontantSet* values) {
    MontantSet t;
    GetTotauxValues(&t);
    *values = t;
    values->engage = t.engage + t.pointe;
    values->prevu = t.prevu + values->engage;
}

bool VUVCompte::ReadReportValues(const FSSpec& file, MontantSet* values) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVUserCompteServices* other = nullptr;
    if (!group || !group->GetCompte(file, &other, false) || !other) return false;
    MontantSet report, sums;
    other->GetReportValues(report);
    other->GetSumsValues(&sums);
    *values = report + sums;
    return true;
}

bool VUVCompte::GetOpAutoSousOpsArray(short id, CPArray& list) {
    list.Clear();
    return id != 0 && GetOpAutoSousOps()->LoadArray(id, list);
}

void VUVCompte::SetOpAutoSousOpsArray(short id, const unsigned char* name, const CPArray& list) {
    GetOpAutoSousOps()->SaveArray(id, name, list);
}

bool VUVCompte::GetOpPredSousOpsArray(short id, CPArray& list) {
    list.Clear();
    return id != 0 && GetOpPredSousOps()->LoadArray(id, list);
}

void VUVCompte::SetOpPredSousOpsArray(short id, const unsigned char* name, const CPArray& list) {
    GetOpPredSousOps()->SaveArray(id, name, list);
}

// ---- lock date

void VUVCompte::SetLockDate(uint32_t date) {
    BroadcastMessage(kVUVCompteMessage, kVUVCompteLockDateChanged, &date);
}

// The rules compare value dates: an operation without one counts at its own date.
bool VUVCompte::CanAddOperation(const Operation& op) {
    const uint32_t lock = GetLockDate();
    return lock == 0 || (After(op.date, lock) && After(op.GetDatePointe(), lock));
}

bool VUVCompte::CanDeleteOperation(const Operation& op) {
    return CanAddOperation(op);
}

bool VUVCompte::CanModifyOperation(const Operation& oldOp, const Operation& newOp) {
    const uint32_t lock = GetLockDate();
    if (lock == 0) return true;
    if (CPCompareDates(oldOp.date, newOp.date) != 0 && (!After(oldOp.date, lock) || !After(newOp.date, lock)))
        return false;
    const uint32_t oldPointe = oldOp.GetDatePointe(), newPointe = newOp.GetDatePointe();
    if (CPCompareDates(oldPointe, newPointe) != 0 && (!After(oldPointe, lock) || !After(newPointe, lock)))
        return false;
    if (After(oldOp.date, lock) && After(oldPointe, lock)) return true;
    // In the locked period: anything but the amounts and the VAT rate may change.
    return oldOp.montant == newOp.montant && oldOp.montantTva == newOp.montantTva &&
           oldOp.montantSousOp == newOp.montantSousOp && oldOp.montantTvaSousOp == newOp.montantTvaSousOp &&
           oldOp.tva == newOp.tva;
}

void VUVCompte::ThrowLocked(short index, const Operation& op) {
    CPString text{kVUVCompteAlertStrings, index};
    CPStrInsertVar(text, 1, op.libelle);
    throw CPException(static_cast<const unsigned char*>(text));
}

// ---- bookkeeping

namespace {

// Committed with a mode and an amount: the operations a card's outstanding total may count.
bool MayBeEncoursCartes(const Operation& op) {
    return op.status == kOpEngage && op.mode != 0 && std::fabs(op.montant) >= kNullAmount;
}

// A mode of kind 2 or 3 whose debit rule is an enabled deferred debit.
bool IsDeferredCardMode(VUVCompteModesSet* modes, CPResID id) {
    Mode mode;
    if (!modes || !modes->ReadResource(id, &mode)) return false;
    return (mode.type == 2 || mode.type == 3) && mode.debitModeType.Enabled && mode.debitModeType.ModeType == 2;
}

// The modes met in one walk of the operations, each read once from the account.
class CardModes {
public:
    explicit CardModes(VUVCompteModesSet* modes) : mModes(modes) {}
    bool Counts(const Operation& op) {
        if (!MayBeEncoursCartes(op)) return false;
        const auto [known, added] = mDeferred.try_emplace(op.mode, false);
        if (added) known->second = IsDeferredCardMode(mModes, op.mode);
        return known->second;
    }

private:
    VUVCompteModesSet* mModes;
    std::unordered_map<CPResID, bool> mDeferred;
};

} // namespace

bool VUVCompte::IsEncoursCartes(const Operation& op) {
    return MayBeEncoursCartes(op) && IsDeferredCardMode(GetModes(), op.mode);
}

double VUVCompte::GetEncoursCartes() {
    if (!mEncoursCartesKnown) {
        double total = 0;
        CardModes cards(GetModes());
        ForEachOperation([&](Operation& op, int32_t) {
            if (cards.Counts(op)) total += op.montant;
            return true;
        });
        mEncoursCartes = total;
        mEncoursCartesKnown = true;
    }
    return mEncoursCartes < 0 ? -mEncoursCartes : 0;
}

void VUVCompte::BookTotals(const Operation& op, bool add) {
    if (add) {
        mEditionTotal += op.montant;
        if (op.status == kOpPointe) mPointageTotal += op.montant;
    } else {
        mEditionTotal -= op.montant;
        if (op.status == kOpPointe) mPointageTotal -= op.montant;
    }
    if (mEncoursCartesKnown && IsEncoursCartes(op)) mEncoursCartes += add ? op.montant : -op.montant;
}

void VUVCompte::AddOperation(Operation& op, int32_t* id, bool) {
    const MonthIndexDropped dropped(*this);
    const ValueDatesFollow follow(*this, nullptr, &op);
    VUVCompteOperationMessage message{*id, &op};
    MontantSet sums;
    GetSumsValues(&sums);
    sums.Add(op.status, op.montant);
    SetSumsValues(sums);
    BookTotals(op, true);
    BroadcastMessage(kVUVCompteMessage, kVUVCompteOperationAdded, &message);
}

void VUVCompte::ModifyOperation(int32_t id, const Operation& op) {
    Operation oldOp, newOp = op;
    GetOperation(id, &oldOp);
    ModifyOperation(id, oldOp, newOp);
}

void VUVCompte::ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) {
    const MonthIndexDropped dropped(*this);
    const ValueDatesFollow follow(*this, &oldOp, &newOp);
    VUVCompteModifyOperationMessage message{id, &oldOp, &newOp};
    MontantSet sums;
    GetSumsValues(&sums);
    if (!oldOp.header.deleted) sums.Add(oldOp.status, -oldOp.montant);
    if (!newOp.header.deleted) sums.Add(newOp.status, newOp.montant);
    SetSumsValues(sums);
    BookTotals(newOp, true);
    BookTotals(oldOp, false);
    BroadcastMessage(kVUVCompteMessage, kVUVCompteOperationModified, &message);
}

void VUVCompte::DeleteOperation(int32_t id) {
    Operation op;
    GetOperation(id, &op);
    DeleteOperation(id, op);
}

void VUVCompte::DeleteOperation(int32_t id, Operation& op) {
    const MonthIndexDropped dropped(*this);
    const ValueDatesFollow follow(*this, &op, nullptr);
    VUVCompteOperationMessage message{id, &op};
    MontantSet sums;
    GetSumsValues(&sums);
    sums.Add(op.status, -op.montant);
    SetSumsValues(sums);
    BookTotals(op, false);
    BroadcastMessage(kVUVCompteMessage, kVUVCompteOperationDeleted, &message);
}

void VUVCompte::AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* sousOpId) {
    const MonthIndexDropped dropped(*this);
    Operation op;
    GetOperation(operationId, &op);
    VUVCompteSousOperationMessage message{operationId, &op, *sousOpId, &sousOp};
    BroadcastMessage(kVUVCompteMessage, kVUVCompteSousOperationAdded, &message);
}

void VUVCompte::ModifySousOperation(int32_t operationId, SousOperation& newSousOp, int32_t sousOpId) {
    const MonthIndexDropped dropped(*this);
    Operation op;
    GetOperation(operationId, &op);
    SousOperation oldSousOp;
    GetSousOperation(sousOpId, &oldSousOp);
    VUVCompteModifySousOperationMessage message{operationId, &op, sousOpId, &oldSousOp, &newSousOp};
    BroadcastMessage(kVUVCompteMessage, kVUVCompteSousOperationModified, &message);
}

void VUVCompte::DeleteSousOperation(int32_t operationId, int32_t sousOpId) {
    const MonthIndexDropped dropped(*this);
    Operation op;
    GetOperation(operationId, &op);
    SousOperation sousOp;
    GetSousOperation(sousOpId, &sousOp);
    VUVCompteSousOperationMessage message{operationId, &op, sousOpId, &sousOp};
    BroadcastMessage(kVUVCompteMessage, kVUVCompteSousOperationDeleted, &message);
}

// Each change of an operation or a split line above drops the index on entry and on
// exit, so that a list of months made after it reads the account as it is now.
const VUVCompteMonthIndex& VUVCompte::GetMonthIndex() {
    const int32_t count = GetNbOfOperations();
    if (!mMonthIndex || mMonthIndexCount != count) {
        mMonthIndex = std::make_unique<VUVCompteMonthIndex>(*this);
        mMonthIndexCount = count;
    }
    return *mMonthIndex;
}

void VUVCompte::GetEcheancierEvents(CPArray_T<VUVUserEcheancierItem>& events) {
    CollectEcheancierEvents(events, false);
}

Montant VUVCompte::GetEcheancierEventsAndEncours(CPArray_T<VUVUserEcheancierItem>& events) {
    CollectEcheancierEvents(events, true);
    return GetEncoursCartes();
}

// One walk of the operations gives the operations beyond the thresholds, the last
// reconciliation the balance crossings start from, and (when asked and not known yet)
// the card outstanding total.
void VUVCompte::CollectEcheancierEvents(CPArray_T<VUVUserEcheancierItem>& events, bool withEncours) {
    events.Clear();
    const VUVCompteEcheancierPrefs& prefs = mEcheancierPrefs;
    const bool thresholds = prefs.hasSeuilOpPositif || prefs.hasSeuilOpNegatif;
    const bool crossings = prefs.hasSeuilSoldePositif || prefs.hasSeuilSoldeNegatif;
    const bool encours = withEncours && !mEncoursCartesKnown;
    bool anyPointe = false;
    uint32_t lastPointe = 0;
    double encoursTotal = 0;
    CardModes cards(encours ? GetModes() : nullptr);
    if (thresholds || crossings || encours) ForEachOperation([&](Operation& op, int32_t) {
        if (encours && cards.Counts(op)) encoursTotal += op.montant;
        if (crossings && op.status == kOpPointe) {
            const uint32_t d = op.GetDatePointe();
            if (!anyPointe || CPCompareDates(d, lastPointe) > 0) lastPointe = d;
            anyPointe = true;
        }
        if (!thresholds) return true;
        const double montant = op.montant;
        if (op.status == kOpPointe || std::fabs(montant) < kNullAmount) return true;
        const bool above = prefs.hasSeuilOpPositif && montant > prefs.seuilOpPositif;
        const bool below = prefs.hasSeuilOpNegatif && montant < -prefs.seuilOpNegatif;
        if (!above && !below) return true;
        VUVUserEcheancierItem item;
        item.type = 1;
        item.dataID = op.header.dataID;
        item.date = op.status != kOpPrevu ? op.GetDatePointe() : op.date;
        item.montant = montant;
        item.status = op.status;
        CPStrCopy(op.libelle, item.libelle, 31);
        events.AddItem(item);
        return true;
    });
    if (encours) {
        mEncoursCartes = encoursTotal;
        mEncoursCartesKnown = true;
    }
    if (crossings) AddEcheancierSeuilEvents(events, anyPointe ? lastPointe : 0);
}

// ---- lookups

template <class F> void VUVCompte::ForEachOperation(F visit) {
    Operation op;
    int32_t id = 0;
    for (bool more = GetFirstOperation(op, id); more; more = GetNextOperation(op, id))
        if (!visit(op, id)) return;
}

template <class F> void VUVCompte::ForEachSousOperation(const Operation& op, F visit) {
    SousOperation sousOp;
    int32_t id = 0;
    for (bool more = GetFirstSousOperation(op, &sousOp, &id); more;
         more = GetNextSousOperation(op, &sousOp, &id))
        if (!visit(sousOp, id)) return;
}

bool VUVCompte::FindOperation(DataID number, Operation* op, int32_t* id) {
    bool found = false;
    ForEachOperation([&](Operation& o, int32_t i) {
        if (o.header.dataID != number) return true;
        *op = o;
        *id = i;
        found = true;
        return false;
    });
    return found;
}

bool VUVCompte::FindSousOperation(int32_t operationId, DataID number, SousOperation* sousOp,
                                  int32_t* sousOpId) {
    Operation op;
    GetOperation(operationId, &op);
    bool found = false;
    ForEachSousOperation(op, [&](SousOperation& s, int32_t i) {
        if (s.header.dataID != number) return true;
        *sousOp = s;
        *sousOpId = i;
        found = true;
        return false;
    });
    return found;
}

namespace {

// One split per predefined split id, each made for the operation as it stands after the
// previous one; add writes it. true when at least one was added.
template <class Add>
bool AddPredefinedSplits(VUVCompte& compte, int32_t operationId, const CPArray_T<short>& ids, Add add) {
    bool added = false;
    for (uint32_t i = 1; i <= ids.GetNumItems(); ++i) {
        Operation op;
        compte.GetOperation(operationId, &op);
        short predId = 0;
        ids.GetArrayItem(i, predId);
        SousOperation sousOp(op);
        if (!compte.SousOpPredToSousOp(predId, op, &sousOp)) continue;
        add(sousOp);
        added = true;
    }
    return added;
}

} // namespace

bool VUVCompte::CreateListOfSousOps(int32_t operationId, const CPArray_T<short>& ids) {
    return AddPredefinedSplits(*this, operationId, ids, [&](SousOperation& sousOp) {
        int32_t sousOpId = 0;
        AddSousOperation(operationId, sousOp, &sousOpId);
    });
}

bool VUVCompte::CreateListOfSousOps(VUVCompteAction& action, int32_t operationId, const CPArray_T<short>& ids,
                                    bool withOperation) {
    return AddPredefinedSplits(*this, operationId, ids, [&](SousOperation& sousOp) {
        int32_t sousOpId = 0;
        action.AddSousOperation(operationId, sousOp, &sousOpId, withOperation);
    });
}

bool VUVCompte::ShowOperation(int32_t id, bool select) {
    // The register knows operations by their number, the account by their place.
    Operation op;
    try {
        GetOperation(id, &op);
    } catch (const CPException&) {
        return false;
    } catch (short) {
        return false;
    }
    DoUserShowListe(0);
    VUVCompteListServices* list = VUVGetCompteListServices(*this);
    return list && list->ShowOperation(OpRefnum(op.header.dataID), select);
}

// ---- reconciliation dates

bool VUVCompte::GetLastDatePointe(uint32_t* date) {
    bool any = false;
    uint32_t last = 0;
    ForEachOperation([&](Operation& op, int32_t) {
        if (op.status == kOpPointe) {
            const uint32_t d = op.GetDatePointe();
            if (!any || CPCompareDates(d, last) > 0) last = d;
            any = true;
        }
        return true;
    });
    if (any) *date = last;
    return any;
}

bool VUVCompte::PointageFaitEnDateDu(uint32_t date) {
    uint32_t last = 0;
    GetLastDatePointe(&last);
    if (last != 0 && CPCompareDates(last, date) >= 0) return true;
    bool done = true;
    ForEachOperation([&](Operation& op, int32_t) {
        if (op.status != kOpPointe && CPCompareDates(op.GetDatePointe(), date) <= 0) done = false;
        return done;
    });
    return done;
}

// Adjusted: no operation left unreconciled on or before the latest value date reconciled.
bool VUVCompte::DatesPointageAjustees() {
    const int32_t count = GetNbOfOperations();
    if (!mValueDates || mValueDates->count != count) {
        ValueDates dates;
        ForEachOperation([&](Operation& op, int32_t) {
            dates.Include(op);
            return true;
        });
        dates.count = count;
        mValueDates = dates;
    }
    const ValueDates& dates = *mValueDates;
    return !dates.reconciled || !dates.open || CPCompareDates(dates.firstOpen, dates.lastReconciled) > 0;
}

// As a walk of the operations, deleted and unnumbered records left out.
void VUVCompte::ValueDates::Include(const Operation& op) {
    if (op.header.deleted || op.header.dataID == 0) return;
    const uint32_t date = op.GetDatePointe();
    if (op.status == kOpPointe) {
        if (!reconciled || CPCompareDates(date, lastReconciled) > 0) lastReconciled = date;
        reconciled = true;
    } else {
        if (!open || CPCompareDates(date, firstOpen) < 0) firstOpen = date;
        open = true;
    }
}

bool VUVCompte::ValueDates::Exclude(const Operation& op) {
    if (op.header.deleted || op.header.dataID == 0) return true;
    const uint32_t date = op.GetDatePointe();
    return op.status == kOpPointe ? CPCompareDates(date, lastReconciled) != 0 : CPCompareDates(date, firstOpen) != 0;
}

VUVCompte::ValueDatesFollow::ValueDatesFollow(VUVCompte& owner, const Operation* removed, const Operation* added)
    : compte(owner), kept(std::move(owner.mValueDates)) {
    compte.mValueDates.reset();
    if (kept && removed && !kept->Exclude(*removed)) kept.reset();
    if (kept && added) kept->Include(*added);
}

VUVCompte::ValueDatesFollow::~ValueDatesFollow() {
    compte.mValueDates = kept;
    // The count the account gives once the change is made; one not yet counted then
    // makes the next question walk the operations again.
    if (compte.mValueDates) compte.mValueDates->count = compte.GetNbOfOperations();
}

uint32_t VUVCompte::DateToDatePointe(uint32_t date, const ModeTypeInfo& info) {
    constexpr uint8_t kOffset = 1, kDeferred = 2;
    if (info.ModeType == kOffset) return date + uint32_t(int32_t(info.Types.Delta.DeltaDay) * 86400);
    if (info.ModeType != kDeferred) return date;
    const int16_t debitDay = info.Types.Differed.MonthDay, stopDay = info.Types.Differed.StopDay;
    PlatformDateTime fields;
    PlatformSecondsToDate(date, fields);
    int month = fields.month + (stopDay >= debitDay ? 1 : 0) + (fields.day > stopDay ? 1 : 0);
    int year = fields.year;
    while (month > 12) {
        month -= 12;
        ++year;
    }
    fields.year = int16_t(year);
    fields.month = int16_t(month);
    // The last existing day when the month is shorter.
    for (int16_t day = debitDay;; --day) {
        fields.day = day;
        const uint32_t result = PlatformDateToSeconds(fields);
        PlatformDateTime check;
        PlatformSecondsToDate(result, check);
        if (check.month == month || day <= 1) return result;
    }
}

bool VUVCompte::DateToDatePointe(uint32_t date, short modeId, MontantType type, uint32_t* out) {
    *out = date;
    VUVCompteModesSet* modes = GetModes();
    Mode mode;
    if (modeId == 0 || !modes || !modes->ReadResource(modeId, &mode)) return false;
    const ModeTypeInfo& rule = type == kMontantDebit ? mode.debitModeType : mode.creditModeType;
    if (rule.Enabled) *out = DateToDatePointe(date, rule);
    return true;
}

// ---- shared tables: what the account's data refer to

bool VUVCompte::IsUsedInOperations(short Operation::*opField, short SousOperation::*sousOpField, short id,
                                   unsigned char* text) {
    GetName(text);
    bool used = false;
    ForEachOperation([&](Operation& op, int32_t) {
        if (op.*opField == id) {
            used = true;
        } else if (sousOpField && op.sousOpsNbr > 0) {
            ForEachSousOperation(op, [&](SousOperation& s, int32_t) {
                used = s.*sousOpField == id;
                return !used;
            });
        }
        return !used;
    });
    return used;
}

void VUVCompte::ReplaceInOperations(short Operation::*opField, short SousOperation::*sousOpField, short oldId,
                                    short newId) {
    // Collected first: rewriting while walking would move the cursor.
    std::vector<int32_t> ops;
    std::vector<std::pair<int32_t, int32_t>> sousOps;
    ForEachOperation([&](Operation& op, int32_t id) {
        if (op.*opField == oldId) ops.push_back(id);
        if (sousOpField && op.sousOpsNbr > 0)
            ForEachSousOperation(op, [&](SousOperation& s, int32_t sid) {
                if (s.*sousOpField == oldId) sousOps.emplace_back(id, sid);
                return true;
            });
        return true;
    });
    for (int32_t id : ops) {
        Operation op;
        GetOperation(id, &op);
        op.*opField = newId;
        ModifyOperation(id, op);
    }
    for (auto [id, sid] : sousOps) {
        SousOperation s;
        GetSousOperation(sid, &s);
        s.*sousOpField = newId;
        ModifySousOperation(id, s, sid);
    }
}

namespace {

template <class T> bool IsInSet(CPResourceSet_T<T>* set, CPResID T::*field, short id) {
    for (short n = 1; set && n <= set->GetResourcesCount(); ++n) {
        T record;
        set->GetResource(set->GetNthResource(n, false), &record);
        if (record.*field == id) return true;
    }
    return false;
}

} // namespace

bool VUVCompte::CategorieIsUsed(short id, unsigned char* text) {
    return IsUsedInOperations(&Operation::categorie, &SousOperation::categorie, id, text);
}
bool VUVCompte::AffectationIsUsed(short id, unsigned char* text) {
    return IsUsedInOperations(&Operation::affectation, &SousOperation::affectation, id, text);
}
bool VUVCompte::TauxTVAIsUsed(short id, unsigned char* text) {
    return IsUsedInOperations(&Operation::tva, &SousOperation::tva, id, text);
}
bool VUVCompte::TiersIsUsed(short id, unsigned char* text) {
    return IsUsedInOperations(&Operation::tiers, &SousOperation::tiers, id, text);
}
bool VUVCompte::AffaireIsUsed(short id, unsigned char* text) {
    return IsUsedInOperations(&Operation::affaire, &SousOperation::affaire, id, text);
}
bool VUVCompte::ModeIsUsed(short id, unsigned char* text) {
    return IsUsedInOperations(&Operation::mode, nullptr, id, text);
}

bool VUVCompte::TitreIsUsed(short id, unsigned char* text) {
    GetName(text);
    bool used = false;
    ForEachOperation([&](Operation& op, int32_t) {
        used = op.isATitre && op.titre == id;
        return !used;
    });
    return used;
}

bool VUVCompte::ChequierIsUsed(short id, unsigned char* text) {
    GetName(text);
    VUVCompteModesSet* modes = GetModes();
    for (short n = 1; modes && n <= modes->GetResourcesCount(); ++n) {
        Mode mode;
        modes->GetResource(modes->GetNthResource(n, false), &mode);
        if (!mode.askForChequier && mode.chequierID == id) return true;
    }
    return false;
}

bool VUVCompte::TargetIsUsed(short id, unsigned char* text) {
    GetName(text);
    VUVCompteModesSet* modes = GetModes();
    for (short n = 1; modes && n <= modes->GetResourcesCount(); ++n) {
        Mode mode;
        modes->GetResource(modes->GetNthResource(n, false), &mode);
        if (!mode.askForVirement && mode.virementID == id) return true;
    }
    if (IsInSet(GetOpAutomatiques(), &OperationAuto::virement, id) ||
        IsInSet(GetOpPredefinies(), &OpPredefinie::virement, id))
        return true;
    bool used = false;
    ForEachOperation([&](Operation& op, int32_t) {
        used = op.virementId == id;
        return !used;
    });
    return used;
}

// Before a deletion every reference to the entry becomes none.
void VUVCompte::CategorieToBeDeleted(short id) { ChangeCategorie(id, 0); }
void VUVCompte::AffectationToBeDeleted(short id) { ChangeAffectation(id, 0); }
void VUVCompte::ModeToBeDeleted(short id) { ChangeMode(id, 0); }
void VUVCompte::TauxTVAToBeDeleted(short id) { ChangeTauxTVA(id, 0); }
void VUVCompte::TitreToBeDeleted(short id) { ChangeTitre(id, 0); }
void VUVCompte::ChequierToBeDeleted(short id) { ChangeChequier(id, 0); }
void VUVCompte::TargetToBeDeleted(short id) { ChangeTarget(id, 0); }

// ---- operations and split lines by number

bool VUVCompte::GetOperation(uint32_t number, Operation& op) {
    int32_t id = 0;
    return FindOperation(number, &op, &id);
}

VUVCompteServices::Located VUVCompte::LocateOperation(uint32_t number, Operation& op, int32_t& position,
                                                      uint32_t* index) {
    if (!FindOperation(number, &op, &position)) return Located::kMissing;
    if (index && !GetOperationIndex(position, index)) return Located::kMissing;
    return Located::kFound;
}

bool VUVCompte::GetOperationIndex(int32_t id, uint32_t* index) {
    uint32_t n = 0;
    bool found = false;
    ForEachOperation([&](Operation&, int32_t i) {
        ++n;
        found = i == id;
        return !found;
    });
    if (found) *index = n;
    return found;
}

bool VUVCompte::DeleteOperation(uint32_t number) {
    Operation op;
    int32_t id = 0;
    if (!FindOperation(number, &op, &id)) return false;
    DeleteOperation(id);
    return true;
}

bool VUVCompte::GetSousOperation(uint32_t operation, uint32_t number, SousOperation& line) {
    Operation op;
    int32_t id = 0, sousOpId = 0;
    return FindOperation(operation, &op, &id) && FindSousOperation(id, number, &line, &sousOpId);
}

bool VUVCompte::ModifySousOperation(uint32_t operation, const SousOperation& line, uint32_t number) {
    Operation op;
    SousOperation old;
    int32_t id = 0, sousOpId = 0;
    if (!FindOperation(operation, &op, &id) || !FindSousOperation(id, number, &old, &sousOpId)) return false;
    SousOperation copy = line;
    ModifySousOperation(id, copy, sousOpId);
    return true;
}

bool VUVCompte::DeleteSousOperation(uint32_t operation, uint32_t number) {
    Operation op;
    SousOperation old;
    int32_t id = 0, sousOpId = 0;
    if (!FindOperation(operation, &op, &id) || !FindSousOperation(id, number, &old, &sousOpId)) return false;
    DeleteSousOperation(id, sousOpId);
    return true;
}

bool VUVCompte::AddSousOperation(uint32_t operation, const SousOperation& line, uint32_t& number) {
    Operation op;
    int32_t id = 0, sousOpId = 0;
    if (!FindOperation(operation, &op, &id)) return false;
    SousOperation copy = line;
    AddSousOperation(id, copy, &sousOpId);
    SousOperation stored;
    GetSousOperation(sousOpId, &stored);
    number = stored.header.dataID;
    return true;
}

bool VUVCompte::GetFirstSousOperation(const Operation& op, SousOperation& line, uint32_t& number) {
    int32_t id = 0;
    if (!GetFirstSousOperation(op, &line, &id)) return false;
    number = line.header.dataID;
    mSousOpCursor = {op.header.dataID, number, id};
    return true;
}

bool VUVCompte::GetNextSousOperation(const Operation& op, SousOperation& line, uint32_t& number) {
    int32_t id = 0;
    if (mSousOpCursor.operation == op.header.dataID && mSousOpCursor.number == number &&
        mSousOpCursor.id != 0) {
        id = mSousOpCursor.id;
    } else {
        // A cursor of the caller's own: the first line of that number.
        SousOperation s;
        bool found = false;
        for (bool more = GetFirstSousOperation(op, &s, &id); more; more = GetNextSousOperation(op, &s, &id))
            if ((found = s.header.dataID == number)) break;
        if (!found) return false;
    }
    if (!GetNextSousOperation(op, &line, &id)) {
        mSousOpCursor = {};
        return false;
    }
    number = line.header.dataID;
    mSousOpCursor = {op.header.dataID, number, id};
    return true;
}

// ---- bulk changes

VUVStackCompteLoad::VUVStackCompteLoad(VUVCompte& compte) : mCompte(compte) {
    mCompte.mMonthIndex.reset();
    mCompte.mValueDates.reset();
    mCompte.BroadcastMessage(kVUVCompteMessage, kVUVCompteLoadStart, nullptr);
}

VUVStackCompteLoad::~VUVStackCompteLoad() {
    mCompte.mMonthIndex.reset();
    mCompte.mValueDates.reset();
    mCompte.BroadcastMessage(kVUVCompteMessage, kVUVCompteLoadEnd, nullptr);
}
