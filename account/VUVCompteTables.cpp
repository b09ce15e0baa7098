// The shared tables of an account: replacing an entry wherever the account refers to
// it, renaming (a rename onto an existing name merges the two entries) and copying
// entries between documents. Entries of different documents match by name, never by id.
#include "account/VUVCompte.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVCompteResourceSets.h"

#include <vector>

namespace {

// Rewrites, in set order, each record of the set whose field holds oldId.
template <class T> void ReplaceInSet(CPResourceSet_T<T>* set, CPResID T::*field, short oldId, short newId) {
    if (!set) return;
    for (short n = 1; n <= set->GetResourcesCount(); ++n) {
        const short id = set->GetNthResource(n, false);
        T record;
        set->GetResource(id, &record);
        if (record.*field != oldId) continue;
        record.*field = newId;
        set->SetResource(id, record);
    }
}

bool Holds(CPResourceSet* set, short id) {
    return set && id != 0 && set->ResourceExists(id);
}

// Renaming onto the name of another entry merges into it: change moves every
// reference, then the renamed entry goes (its removal finds nothing left to clear).
template <class F> void RenameEntry(CPResourceSet* set, short id, const unsigned char* name, F change) {
    if (!Holds(set, id)) return;
    if (!set->ResourceExists(name)) {
        set->SetResourceName(id, name);
        return;
    }
    const short existing = set->GetResourceID(name);
    if (existing == id) return;
    change(id, existing);
    set->RemoveResource(id);
}

// Copies an entry by name: the destination's entry of that name when there is one
// (overwritten with update), else a new entry when create is set, else 0. prepare
// clears what only makes sense in the source document, before a record is added.
template <class T>
short CopyEntry(CPResourceSet* from, short id, CPResourceSet* to, bool create, bool update,
                void (*prepare)(T&) = nullptr) {
    if (!Holds(from, id) || !to) return 0;
    T record;
    from->GetResource(id, &record, sizeof(T));
    Str255 name;
    from->GetResourceName(id, name);
    if (to->ResourceExists(name)) {
        const short existing = to->GetResourceID(name);
        if (update) to->SetResource(existing, &record, sizeof(T));
        return existing;
    }
    if (!create) return 0;
    if (prepare) prepare(record);
    const short newId = to->GetUniqueID();
    to->AddResource(newId, name, &record, sizeof(T), nullptr);
    return newId;
}

// A mode's cheque book, transfer target and card belong to its own account.
void PrepareModeCopy(Mode& mode) {
    mode.chequierID = 0;
    mode.virementID = 0;
    mode.noCarte[0] = 0;
    mode.titulaireCarte[0] = 0;
    mode.expirationCarte = 0;
}

} // namespace

// ---- replace

void VUVCompte::ChangeCategorie(short oldId, short newId) {
    if (!Holds(GetCategories(), oldId)) return;
    ReplaceInOperations(&Operation::categorie, &SousOperation::categorie, oldId, newId);
    if (mDefaultValues.categorie == oldId) {
        VUVCompteDefaultValues values = mDefaultValues;
        values.categorie = newId;
        SetDefaultValues(values);
    }
    ReplaceInSet(GetOpPredefinies(), &OpPredefinie::categorie, oldId, newId);
    ReplaceInSet(GetSousOpPredefinies(), &SousOpPredefinie::categorie, oldId, newId);
    ReplaceInSet(GetOpAutomatiques(), &OperationAuto::categorie, oldId, newId);
    ReplaceInSet(GetLibelles(), &LibelleTelematique::categorie, oldId, newId);
}

void VUVCompte::ChangeAffectation(short oldId, short newId) {
    if (!Holds(GetAffectations(), oldId)) return;
    ReplaceInOperations(&Operation::affectation, &SousOperation::affectation, oldId, newId);
    if (mDefaultValues.affectation == oldId) {
        VUVCompteDefaultValues values = mDefaultValues;
        values.affectation = newId;
        SetDefaultValues(values);
    }
    ReplaceInSet(GetOpPredefinies(), &OpPredefinie::affectation, oldId, newId);
    ReplaceInSet(GetSousOpPredefinies(), &SousOpPredefinie::affectation, oldId, newId);
    ReplaceInSet(GetOpAutomatiques(), &OperationAuto::affectation, oldId, newId);
    ReplaceInSet(GetLibelles(), &LibelleTelematique::affectation, oldId, newId);
}

void VUVCompte::ChangeMode(short oldId, short newId) {
    if (!Holds(GetModes(), oldId)) return;
    ReplaceInOperations(&Operation::mode, nullptr, oldId, newId);
    if (mDefaultValues.mode == oldId) {
        VUVCompteDefaultValues values = mDefaultValues;
        values.mode = newId;
        SetDefaultValues(values);
    }
    ReplaceInSet(GetOpPredefinies(), &OpPredefinie::mode, oldId, newId);
    ReplaceInSet(GetOpAutomatiques(), &OperationAuto::mode, oldId, newId);
    ReplaceInSet(GetLibelles(), &LibelleTelematique::mode, oldId, newId);
}

void VUVCompte::ChangeTitre(short oldId, short newId) {
    if (!Holds(GetTitres(), oldId)) return;
    std::vector<int32_t> ops;
    Operation op;
    int32_t opId = 0;
    for (bool more = GetFirstOperation(op, opId); more; more = GetNextOperation(op, opId))
        if (op.isATitre && op.titre == oldId) ops.push_back(opId);
    for (int32_t id : ops) {
        GetOperation(id, &op);
        op.titre = newId;
        ModifyOperation(id, op);
    }
}

void VUVCompte::ChangeChequier(short oldId, short newId) {
    if (!Holds(GetChequiers(), oldId)) return;
    // Whatever the mode's ask flag: a mode that asks still shows its book first.
    ReplaceInSet(GetModes(), &Mode::chequierID, oldId, newId);
}

void VUVCompte::ChangeTarget(short oldId, short newId) {
    if (!Holds(GetTargets(), oldId)) return;
    ReplaceInOperations(&Operation::virementId, nullptr, oldId, newId);
    VUVCompteModesSet* modes = GetModes();
    for (short n = 1; modes && n <= modes->GetResourcesCount(); ++n) {
        const short modeId = modes->GetNthResource(n, false);
        Mode mode;
        modes->GetResource(modeId, &mode);
        if (mode.askForVirement || mode.virementID != oldId) continue;
        mode.virementID = newId;
        modes->SetResource(modeId, mode);
    }
    ReplaceInSet(GetOpAutomatiques(), &OperationAuto::virement, oldId, newId);
    ReplaceInSet(GetOpPredefinies(), &OpPredefinie::virement, oldId, newId);
}

void VUVCompte::ChangeTauxTVA(short oldId, short newId) {
    if (!Holds(GetTVAs(), oldId)) return;
    ReplaceInOperations(&Operation::tva, &SousOperation::tva, oldId, newId);
    for (auto field : {&VUVCompteDefaultValues::tvaDep, &VUVCompteDefaultValues::tvaRec})
        if (mDefaultValues.*field == oldId) {
            VUVCompteDefaultValues values = mDefaultValues;
            values.*field = newId;
            SetDefaultValues(values);
        }
    ReplaceInSet(GetOpPredefinies(), &OpPredefinie::tva, oldId, newId);
    ReplaceInSet(GetSousOpPredefinies(), &SousOpPredefinie::tva, oldId, newId);
    ReplaceInSet(GetOpAutomatiques(), &OperationAuto::tva, oldId, newId);
    ReplaceInSet(GetLibelles(), &LibelleTelematique::tva, oldId, newId);
}

void VUVCompte::ChangeTiers(short oldId, short newId) {
    if (!Holds(GetTiers(), oldId)) return;
    ReplaceInOperations(&Operation::tiers, &SousOperation::tiers, oldId, newId);
    ReplaceInSet(GetOpPredefinies(), &OpPredefinie::tiers, oldId, newId);
    ReplaceInSet(GetSousOpPredefinies(), &SousOpPredefinie::tiers, oldId, newId);
    ReplaceInSet(GetOpAutomatiques(), &OperationAuto::tiers, oldId, newId);
    ReplaceInSet(GetLibelles(), &LibelleTelematique::tiers, oldId, newId);
}

void VUVCompte::ChangeAffaire(short oldId, short newId) {
    if (!Holds(GetAffaires(), oldId)) return;
    ReplaceInOperations(&Operation::affaire, &SousOperation::affaire, oldId, newId);
    ReplaceInSet(GetOpPredefinies(), &OpPredefinie::affaire, oldId, newId);
    ReplaceInSet(GetSousOpPredefinies(), &SousOpPredefinie::affaire, oldId, newId);
    ReplaceInSet(GetOpAutomatiques(), &OperationAuto::affaire, oldId, newId);
    ReplaceInSet(GetLibelles(), &LibelleTelematique::affaire, oldId, newId);
}

void VUVCompte::TiersToBeDeleted(short id) {
    ChangeTiers(id, 0);
}
void VUVCompte::AffaireToBeDeleted(short id) {
    ChangeAffaire(id, 0);
}

// ---- rename

void VUVCompte::RenameCategorie(short id, const unsigned char* name) {
    RenameEntry(GetCategories(), id, name, [this](short a, short b) { ChangeCategorie(a, b); });
}
void VUVCompte::RenameAffectation(short id, const unsigned char* name) {
    RenameEntry(GetAffectations(), id, name, [this](short a, short b) { ChangeAffectation(a, b); });
}
void VUVCompte::RenameMode(short id, const unsigned char* name) {
    RenameEntry(GetModes(), id, name, [this](short a, short b) { ChangeMode(a, b); });
}
void VUVCompte::RenameTitre(short id, const unsigned char* name) {
    RenameEntry(GetTitres(), id, name, [this](short a, short b) { ChangeTitre(a, b); });
}
void VUVCompte::RenameChequier(short id, const unsigned char* name) {
    RenameEntry(GetChequiers(), id, name, [this](short a, short b) { ChangeChequier(a, b); });
}
void VUVCompte::RenameTarget(short id, const unsigned char* name) {
    RenameEntry(GetTargets(), id, name, [this](short a, short b) { ChangeTarget(a, b); });
}
void VUVCompte::RenameTauxTVA(short id, const unsigned char* name) {
    RenameEntry(GetTVAs(), id, name, [this](short a, short b) { ChangeTauxTVA(a, b); });
}
void VUVCompte::RenameTiers(short id, const unsigned char* name) {
    RenameEntry(GetTiers(), id, name, [this](short a, short b) { ChangeTiers(a, b); });
}
void VUVCompte::RenameAffaire(short id, const unsigned char* name) {
    RenameEntry(GetAffaires(), id, name, [this](short a, short b) { ChangeAffaire(a, b); });
}

// ---- copies between documents

short VUVCompte::UserToCompteCategorie(VUVUserPreferences& user, short id, bool create, bool update) {
    return CopyEntry<Categorie>(user.GetCategories(), id, GetCategories(), create, update);
}
// Without create, an entry the group lacks gives 0: the account's id means nothing
// in the group.
short VUVCompte::CompteToUserCategorie(VUVUserPreferences& user, short id, bool create, bool update) {
    return CopyEntry<Categorie>(GetCategories(), id, user.GetCategories(), create, update);
}
short VUVCompte::CompteToCompteCategorie(short id, VUVCompte& other, bool create) {
    return CopyEntry<Categorie>(GetCategories(), id, other.GetCategories(), create, false);
}

short VUVCompte::UserToCompteAffectation(VUVUserPreferences& user, short id, bool create, bool update) {
    return CopyEntry<Affectation>(user.GetAffectations(), id, GetAffectations(), create, update);
}
short VUVCompte::CompteToUserAffectation(VUVUserPreferences& user, short id, bool create, bool update) {
    return CopyEntry<Affectation>(GetAffectations(), id, user.GetAffectations(), create, update);
}
short VUVCompte::CompteToCompteAffectation(short id, VUVCompte& other, bool create) {
    return CopyEntry<Affectation>(GetAffectations(), id, other.GetAffectations(), create, false);
}

short VUVCompte::UserToCompteMode(VUVUserPreferences& user, short id, bool create) {
    return CopyEntry<Mode>(user.GetModes(), id, GetModes(), create, false, PrepareModeCopy);
}
short VUVCompte::CompteToUserMode(VUVUserPreferences& user, short id, bool create) {
    return CopyEntry<Mode>(GetModes(), id, user.GetModes(), create, false, PrepareModeCopy);
}
short VUVCompte::CompteToCompteMode(short id, VUVCompte& other, bool create) {
    return CopyEntry<Mode>(GetModes(), id, other.GetModes(), create, false, PrepareModeCopy);
}

short VUVCompte::UserToCompteTauxTVA(VUVUserPreferences& user, short id, bool create, bool update) {
    return CopyEntry<TauxTVA>(user.GetTVAs(), id, GetTVAs(), create, update);
}
short VUVCompte::CompteToCompteTauxTVA(short id, VUVCompte& other, bool create) {
    return CopyEntry<TauxTVA>(GetTVAs(), id, other.GetTVAs(), create, false);
}

short VUVCompte::UserToCompteTiers(VUVUserPreferences& user, short id, bool create, bool update) {
    return CopyEntry<UserTiers>(user.GetTiers(), id, GetTiers(), create, update);
}
short VUVCompte::CompteToCompteTiers(short id, VUVCompte& other, bool create) {
    return CopyEntry<UserTiers>(GetTiers(), id, other.GetTiers(), create, false);
}

short VUVCompte::UserToCompteAffaire(VUVUserPreferences& user, short id, bool create, bool update) {
    return CopyEntry<UserAffaire>(user.GetAffaires(), id, GetAffaires(), create, update);
}
short VUVCompte::CompteToCompteAffaire(short id, VUVCompte& other, bool create) {
    return CopyEntry<UserAffaire>(GetAffaires(), id, other.GetAffaires(), create, false);
}
