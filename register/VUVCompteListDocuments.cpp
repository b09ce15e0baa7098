#include "register/VUVCompteListDocuments.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "graphics/CPDocVariablesProvider.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "records/Schedules.h"
#include "records/VUVOperationAutoSets.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"
#include "ui/CPDialogs.h"
#include "ui/CPFileDialogs.h"

#include <cmath>
#include <vector>

namespace {

enum : short {
    kSelectionActions = 409,
    kPrompts = 353,
    kNamePredefinieIndex = 44,
    kAskMontantIndex = 45,
    kNameAutomatiqueIndex = 46,
    kNameSousOpPredefinieIndex = 47,
    kAskSousOpMontantIndex = 48,
    kDocumentOverCompteIndex = 101,
    kVariablesStrings = 400,
    kFirstVariable = 27,
    kLastVariable = 40,
    kRegistreStrings = 438,
    kRemainderIndex = 4,
};
// Folders of the group's document models.
enum : short { kRemiseModels = 7, kLineModels = 12 };
// The length of a proposed file name.
constexpr short kFileNameLength = 30;

struct Numbers {
    int32_t decimals = 2;
    bool thousands = true;
};

Numbers GroupNumbers() {
    Numbers n;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        n.decimals = group->GetDecimals();
        n.thousands = group->GetThousands();
    }
    return n;
}

void Amount(double value, unsigned char* out) {
    const Numbers n = GroupNumbers();
    MacNumToStr(value, out, n.decimals, n.thousands);
}

// The magnitude as the templates' amount text, the sign as their debit or credit.
template <class R> void SetMontant(R& record, double montant) {
    record.debCred = montant >= 0 ? 1 : 0;
    Str255 text = {};
    Amount(std::fabs(montant), text);
    CPStrCopy(text, record.montant);
}

// The first selected line of the register's view; false without one.
bool FirstSelected(VUVCompteList& list, ListDataItem* item) {
    VUVCompteListView* view = list.GetListView();
    if (!view) return false;
    const std::vector<uint32_t> lines = view->GetSelectedLines();
    return !lines.empty() && list.GetListItem(lines.front(), item);
}

// The record named and edited in its table: added under a new id, then edited; kept
// only when the editor is confirmed.
template <class Set, class R> bool AddAndEdit(Set& set, unsigned char* name, R& record, short* id) {
    *id = set.GetUniqueID();
    // The templates' split lists go by the record's own id.
    if constexpr (requires { record.sousOpsID; }) record.sousOpsID = *id;
    set.AddResource(*id, name, record, nullptr);
    Str255 edited;
    CPStrCopy(name, edited);
    if (!set.EditResource(edited, &record)) {
        set.RemoveResource(*id, set.GetResourceIndex(*id));
        *id = 0;
        return false;
    }
    set.SetResource(*id, record);
    if (!CPEqualString(edited, name, true)) {
        set.SetResourceName(*id, edited);
        CPStrCopy(edited, name);
    }
    return true;
}

template <class Set> bool RemoveAdded(Set* set, short* id) {
    if (!set || *id == 0 || !set->ResourceExists(*id)) return false;
    set->RemoveResource(*id, set->GetResourceIndex(*id));
    *id = 0;
    return true;
}

template <class Set, class R> bool AddAgain(Set* set, unsigned char* name, R& record, short* id) {
    if (!set) return false;
    *id = set->GetUniqueID();
    record.sousOpsID = *id;
    set->AddResource(*id, name, record, nullptr);
    return true;
}

} // namespace

// ---------------------------------------------------------------- automatic operation

VUVCompteListAutomatiserAction::VUVCompteListAutomatiserAction(VUVCompteList& list)
    : VUVCompteAction(list.GetCompte(), kSelectionActions, 37, kSelectionActions, 36), mList(list) {}

bool VUVCompteListAutomatiserAction::DoAction() {
    ListDataItem item;
    Operation op;
    int32_t opId = 0;
    VUVCompteOpAutosSet* set = mCompte.GetOpAutomatiques();
    if (!set || !FirstSelected(mList, &item) || item.type != kVUVListOperationItem ||
        !mCompte.FindOperation(item.data.op.op, &op, &opId))
        return false;
    CPStrCopy(op.libelle, mName);
    if (!CPAskDialog(kPrompts, kNameAutomatiqueIndex, mName) || mName[0] == 0) return false;

    mOpAuto = OperationAuto();
    mOpAuto.next = DateOffset(op.date, 1, kTimeMonths);
    mOpAuto.periode = 1;
    mOpAuto.periodeUnit = kTimeMonths;
    // Made two weeks ahead of its date.
    mOpAuto.createBefore = 1;
    mOpAuto.before = 2;
    mOpAuto.beforeUnit = kTimeWeeks;
    CPStrCopy(op.libelle, mOpAuto.libelle);
    SetMontant(mOpAuto, op.montant);
    mOpAuto.tva = op.tva;
    mOpAuto.mode = op.mode;
    mOpAuto.categorie = op.categorie;
    mOpAuto.tiers = op.tiers;
    mOpAuto.affaire = op.affaire;
    mOpAuto.affectation = op.affectation;
    mOpAuto.mois = kMonthCurrent;
    return AddAndEdit(*set, mName, mOpAuto, &mId);
}

bool VUVCompteListAutomatiserAction::UndoAction() { return RemoveAdded(mCompte.GetOpAutomatiques(), &mId); }

bool VUVCompteListAutomatiserAction::RedoAction() {
    return AddAgain(mCompte.GetOpAutomatiques(), mName, mOpAuto, &mId);
}

// ---------------------------------------------------------------- predefined operation or split

VUVCompteListPredefinirAction::VUVCompteListPredefinirAction(VUVCompteList& list)
    : VUVCompteAction(list.GetCompte(), kSelectionActions, 35, kSelectionActions, 34), mList(list) {}

bool VUVCompteListPredefinirAction::DoAction() {
    ListDataItem item;
    if (!FirstSelected(mList, &item)) return false;
    Operation op;
    int32_t opId = 0;
    if (item.type == kVUVListOperationItem) {
        VUVCompteOpPredsSet* set = mCompte.GetOpPredefinies();
        if (!set || !mCompte.FindOperation(item.data.op.op, &op, &opId)) return false;
        CPStrCopy(op.libelle, mName);
        if (!CPAskDialog(kPrompts, kNamePredefinieIndex, mName) || mName[0] == 0) return false;
        mKind = kVUVListOperationItem;
        mOpPredefinie = OpPredefinie();
        CPStrCopy(op.libelle, mOpPredefinie.libelle);
        SetMontant(mOpPredefinie, op.montant);
        mOpPredefinie.askForMontant = CPYesOrNotDialog(kPrompts, kAskMontantIndex) ? 1 : 0;
        mOpPredefinie.fictive = 0;
        mOpPredefinie.tva = op.tva;
        mOpPredefinie.mode = op.mode;
        mOpPredefinie.categorie = op.categorie;
        mOpPredefinie.tiers = op.tiers;
        mOpPredefinie.affaire = op.affaire;
        mOpPredefinie.affectation = op.affectation;
        mOpPredefinie.askForDate = 1;
        mOpPredefinie.date = op.date;
        // A template is never born reconciled.
        mOpPredefinie.status = op.status == kOpPointe ? OpStatus(kOpEngage) : op.status;
        mOpPredefinie.mois = kMonthCurrent;
        return AddAndEdit(*set, mName, mOpPredefinie, &mId);
    }
    if (item.type == kVUVListSousOperationItem) {
        VUVCompteSsOpPredsSet* set = mCompte.GetSousOpPredefinies();
        SousOperation sousOp;
        int32_t sousOpId = 0;
        if (!set || !mList.GetLineSousOperation(item, &sousOp, &sousOpId)) return false;
        CPStrCopy(sousOp.libelle, mName);
        if (!CPAskDialog(kPrompts, kNameSousOpPredefinieIndex, mName) || mName[0] == 0) return false;
        mKind = kVUVListSousOperationItem;
        mSousOpPredefinie = SousOpPredefinie();
        CPStrCopy(sousOp.libelle, mSousOpPredefinie.libelle);
        SetMontant(mSousOpPredefinie, sousOp.montant);
        mSousOpPredefinie.askForMontant = CPYesOrNotDialog(kPrompts, kAskSousOpMontantIndex) ? 1 : 0;
        mSousOpPredefinie.tva = sousOp.tva;
        mSousOpPredefinie.opCategorie = 0;
        mSousOpPredefinie.opAffectation = 0;
        mSousOpPredefinie.categorie = sousOp.categorie;
        mSousOpPredefinie.mois = sousOp.mois;
        mSousOpPredefinie.tiers = sousOp.tiers;
        mSousOpPredefinie.affaire = sousOp.affaire;
        mSousOpPredefinie.affectation = sousOp.affectation;
        return AddAndEdit(*set, mName, mSousOpPredefinie, &mId);
    }
    return false;
}

bool VUVCompteListPredefinirAction::UndoAction() {
    if (mKind == kVUVListSousOperationItem) return RemoveAdded(mCompte.GetSousOpPredefinies(), &mId);
    return RemoveAdded(mCompte.GetOpPredefinies(), &mId);
}

bool VUVCompteListPredefinirAction::RedoAction() {
    if (mKind == kVUVListSousOperationItem) {
        VUVCompteSsOpPredsSet* set = mCompte.GetSousOpPredefinies();
        if (!set) return false;
        mId = set->GetUniqueID();
        set->AddResource(mId, mName, mSousOpPredefinie, nullptr);
        return true;
    }
    return AddAgain(mCompte.GetOpPredefinies(), mName, mOpPredefinie, &mId);
}

// ---------------------------------------------------------------- documents from lines

namespace {

void RecordName(CPResourceSet* set, CPResID id, unsigned char* out) {
    out[0] = 0;
    if (set && id != 0 && set->ResourceExists(id)) set->GetResourceName(id, out);
}

} // namespace

bool VUVCompteList::sCompteDocVariables(const unsigned char* name, unsigned char* value, void* data, uint32_t kind) {
    auto* context = static_cast<VUVCompteListDocContext*>(data);
    if (!context || !context->compte) return false;
    VUVCompte& compte = *context->compte;
    short index = 0;
    for (short i = kFirstVariable; i <= kLastVariable && index == 0; ++i)
        if (CPEqualString(CPString(kVariablesStrings, i), name, false)) index = i;
    // The account's own variables answer the rest.
    if (index == 0) return VUVCompte::sCompteDocVariables(name, value, &compte, kind);

    const ListDataItem& item = context->item;
    Operation op;
    SousOperation sousOp;
    int32_t id = 0;
    const bool isSplit = item.type == kVUVListSousOperationItem;
    if (item.type == kVUVListOperationItem) {
        compte.FindOperation(item.data.op.op, &op, &id);
    } else if (isSplit || item.type == kVUVListRemainderItem) {
        compte.FindOperation(item.data.sousOp.op, &op, &id);
        if (isSplit && context->list) context->list->GetLineSousOperation(item, &sousOp, &id);
    }
    value[0] = 0;
    switch (index) {
    case 27: CPDateToStr(op.date, value); break;
    case 28:
        if (isSplit)
            CPStrCopy(sousOp.libelle, value);
        else if (item.type == kVUVListRemainderItem)
            CPStrCopy(CPString(kRegistreStrings, kRemainderIndex), value);
        else
            CPStrCopy(op.libelle, value);
        break;
    case 29:
        Amount(isSplit                                   ? sousOp.montant
               : item.type == kVUVListRemainderItem ? op.montant - op.montantSousOp
                                                         : op.montant,
               value);
        break;
    case 30: RecordName(compte.GetModes(), op.mode, value); break;
    case 31: CPGetFieldText(op.noCheque, sizeof op.noCheque, value); break;
    case 32: RecordName(compte.GetCategories(), op.categorie, value); break;
    case 33: RecordName(compte.GetAffectations(), op.affectation, value); break;
    case 34: CPGetMonthName(isSplit ? sousOp.mois : op.mois, value); break;
    case 35: CPDateToStr(op.GetDatePointe(), value); break;
    case 36: CPGetFieldText(op.releve, sizeof op.releve, value); break;
    case 37: RecordName(compte.GetAffaires(), op.affaire, value); break;
    case 38: RecordName(compte.GetTiers(), op.tiers, value); break;
    case 39: CPGetFieldText(op.noPiece, sizeof op.noPiece, value); break;
    case 40: Amount(op.montantTva, value); break;
    default: break;
    }
    return true;
}

void VUVCompteList::DoUserDocument() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVCompteListView* view = GetListView();
    FSSpec model;
    if (!group || !view || !group->ChooseModelFile(kLineModels, &model, true, true)) return;
    PlatformFInfo info;
    const uint32_t creator = PlatformGetFInfo(model, &info) == 0 ? info.fdCreator : 0;
    FSSpec mine;
    GetCompte().GetCompteIdentifier(mine);

    std::vector<FSSpec> made;
    Str255 proposed = {};
    for (uint32_t line : view->GetSelectedLines()) {
        VUVCompteListDocContext context;
        context.compte = &GetCompte();
        context.list = this;
        if (!GetListItem(line, &context.item)) continue;
        if (context.item.type == kVUVListOperationItem) {
            Operation op;
            if (GetLineOperation(context.item.data.op.op, &op)) CPStrCopy(op.libelle, proposed);
        } else if (context.item.type == kVUVListSousOperationItem) {
            SousOperation sousOp;
            if (GetLineSousOperation(context.item, &sousOp, nullptr)) CPStrCopy(sousOp.libelle, proposed);
        }
        Str255 fileName;
        CPStrCopy(proposed, fileName, kFileNameLength);
        FSSpec chosen;
        bool replacing = false;
        if (!CPStandardSaveFile(proposed, fileName, nullptr, creator, &chosen, &replacing)) break;
        // The account's own file is never a document's place.
        if (PlatformEqualSpecs(chosen, mine)) {
            CPErrorDialog(kParamErr, kPrompts, kDocumentOverCompteIndex);
            break;
        }
        // Whatever is there is replaced only by a complete document.
        if (CPMakeDocReplacing(model, &chosen, &VUVCompteList::sCompteDocVariables, &context))
            made.push_back(chosen);
    }
    for (const FSSpec& file : made)
        CPOpenFile(file, false);
}

bool VUVCompteList::GetRemiseFileSpec(FSSpec* file) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group && group->ChooseModelFile(kRemiseModels, file, true, true);
}
