#include "import/VUVCompteTelAction.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVOperationEditors.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPProgramFiles.h"
#include "core/CPQuestions.h"
#include "group/VUVUserPreferences.h"
#include "import/VUVCompteTel.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/Operation.h"

#include <cmath>

namespace {

constexpr short kPrompts = 353;
constexpr short kAlreadyAddedIndex = 113;
constexpr double kExact = 0.0001;

uint16_t Decimals() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return uint16_t(group ? group->GetDecimals() : 2);
}

} // namespace

VUVCompteTelAction::VUVCompteTelAction(VUVCompteTel& module, short undoList, short undoIndex, short redoList,
                                       short redoIndex)
    : VUVCompteAction(module.GetCompte(), undoList, undoIndex, redoList, redoIndex), mModule(module) {
    for (uint32_t row : module.GetDataSelection()) mLines.push_back(module.GetDataItem(row));
    for (uint32_t row : module.GetOpSelection()) mOperations.push_back(module.GetOperations()[row - 1]);
}

void VUVCompteTelAction::DeleteData(const VUVInternetDataItem& line) {
    mJournal.push_back(Item{Item::kDeleted, mModule.DeleteData(line)});
}

void VUVCompteTelAction::AddData(const VUVInternetDataItem& line) {
    mJournal.push_back(Item{Item::kAdded, mModule.AddData(line, true)});
}

bool VUVCompteTelAction::UndoAction() {
    // What was ticked off against the deferred debit is taken back with the action.
    mModule.TickDebitDiffere(-mTicked);
    for (auto it = mJournal.rbegin(); it != mJournal.rend(); ++it) {
        if (it->kind == Item::kDeleted)
            it->position = mModule.UndeleteData(it->position);
        else
            it->position = mModule.AddData(it->position, false);
    }
    const bool undone = VUVCompteAction::UndoAction();
    // The selections as they were.
    std::vector<uint32_t> lines, ops;
    for (const auto& line : mLines)
        if (const uint32_t shown = mModule.FindShown(line.filePos)) lines.push_back(shown);
    const auto& all = mModule.GetOperations();
    for (int32_t id : mOperations)
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == id) ops.push_back(uint32_t(i + 1));
    mModule.SelectData(lines);
    mModule.SelectOperations(ops);
    return undone;
}

bool VUVCompteTelAction::RedoAction() {
    for (auto& item : mJournal) {
        if (item.kind == Item::kDeleted)
            item.position = mModule.DeleteData(item.position);
        else
            mModule.AddData(item.position, true);
    }
    mModule.TickDebitDiffere(mTicked);
    return VUVCompteAction::RedoAction();
}

// ---- reconciling and dating

VUVInternetValidateAction::VUVInternetValidateAction(VUVCompteTel& module, bool pointer)
    : VUVCompteTelAction(module, kVUVCompteTelActionStrings, pointer ? 6 : 8, kVUVCompteTelActionStrings,
                         pointer ? 5 : 7),
      mPointer(pointer) {}

bool VUVInternetValidateAction::DoAction() {
    if (mLines.empty() || mOperations.empty()) return false;
    const uint16_t decimals = Decimals();
    double lines = 0, ops = 0;
    for (const auto& line : mLines) lines += line.montant;
    for (int32_t id : mOperations) {
        Operation op;
        mCompte.GetOperation(id, &op);
        ops += op.montant;
    }
    lines = CPArrondi(lines, decimals);
    ops = CPArrondi(ops, decimals);
    bool takeAmount = false, takeNumber = false;
    if (std::fabs(lines - ops) >= kExact) {
        if (mLines.size() > 1 && mOperations.size() > 1) {
            CPAlertDialog(kPrompts, 17);
            return false;
        }
        if (mOperations.size() > 1) {
            CPAlertDialog(kPrompts, 18);
            return false;
        }
        if (!CPConfirmDialog(kPrompts, mLines.size() > 1 ? 19 : 20)) return false;
        takeAmount = true;
        if (mLines.size() == 1) {
            Operation op;
            mCompte.GetOperation(mOperations.front(), &op);
            Str255 number;
            CPGetFieldText(op.noCheque, sizeof(op.noCheque), number);
            if (!mModule.GetDebitDiffere() && !CPEqualString(number, mLines.front().numero, true))
                takeNumber = CPYesOrNotDialog(kPrompts, 21);
        }
    }
    const VUVInternetDataItem& first = mLines.front();
    bool written = false;
    for (int32_t id : mOperations) {
        Operation op;
        mCompte.GetOperation(id, &op);
        if (mPointer) {
            op.status = kOpPointe;
            // Against a deferred debit: its date, and what it covers so far.
            if (mModule.GetDebitDiffere()) {
                op.datePointe = mModule.GetDebitDiffereDate();
                mModule.TickDebitDiffere(op.montant);
                mTicked += op.montant;
            } else if (!mModule.GetEncours()) {
                op.datePointe = first.date;
            }
        } else if (!mModule.GetDebitDiffere()) {
            op.datePointe = mModule.DatePointeOf(first);
        }
        if (takeAmount) {
            op.montant = lines;
            TauxTVA taux;
            if (op.tva && mCompte.GetTVAs()->ReadResource(op.tva, &taux))
                op.montantTva = op.montant - CPArrondi(100 * op.montant / (100 + taux.GetTaux()), decimals);
        }
        if (takeNumber) {
            // The number's last seven characters: a cheque's own digits come last.
            Str255 number;
            CPStrCopy(first.numero, number);
            if (number[0] > 7) CPStrCopy(first.numero, short(first.numero[0] - 6), number, 7);
            CPSetFieldText(op.noCheque, sizeof(op.noCheque), number);
        }
        CPSetFieldText(op.releve, sizeof(op.releve), reinterpret_cast<const unsigned char*>("\001@"));
        ModifyOperation(id, op, false);
        written = true;
    }
    VUVCompteInternetPrefs prefs;
    mModule.GetPrefs(prefs);
    if (mPointer || prefs.deleteAfterDater) {
        for (const auto& line : mLines) DeleteData(line);
        mModule.DoUserFindFirstValidData(true);
    } else {
        mModule.DoUserFindNextValidData(true);
    }
    return written;
}

// ---- creating operations

VUVInternetAddDataAction::VUVInternetAddDataAction(VUVCompteTel& module, bool direct)
    : VUVCompteTelAction(module, kVUVCompteTelActionStrings, 2, kVUVCompteTelActionStrings, 1), mDirect(direct) {}

bool VUVInternetAddDataAction::DoAction() {
    std::unique_ptr<VUVOperationEditor> dialog;
    if (!mDirect) {
        if (auto make = VUVGetCompteWindows().operationEditor) dialog = make(mCompte, nullptr);
        if (!dialog) return false;
    }
    VUVCompteInternetPrefs prefs;
    mModule.GetPrefs(prefs);
    bool handled = false;
    for (const auto& line : mLines) {
        Operation op(&mCompte, false);
        mModule.DataToOperation(line, op);
        short carte = 0;
        const bool hasCarte = mModule.GetEncoursCarte(nullptr, &carte);
        if (mModule.GetDebitDiffere()) {
            op.status = kOpPointe;
        } else if (mModule.GetEncours()) {
            if (line.added) {
                Str255 text;
                CPStrCopy(CPString(kPrompts, kAlreadyAddedIndex), text);
                CPStrInsertVar(text, 1, line.libelle);
                CPAlertDialog(text);
            }
        } else if (prefs.defaultActionPointer) {
            op.status = kOpPointe;
        }
        op.datePointe = mModule.DatePointeOf(line);
        if (mModule.InCardView() && hasCarte) op.mode = carte;
        VUVOperationDialogResult result;
        bool severalRates = false;
        CPArray_T<KMBTVAMultipleItem> rates;
        if (dialog) {
            VUVOperationDialogMode mode;
            mode.add = true;
            mode.keepImported = true;
            result.splitsWanted = true;
            bool accepted = false;
            while (!accepted) {
                if (!dialog->EditOperation(mode, 0, 0, op, result, &severalRates, &rates, nullptr, false))
                    return handled;
                accepted = CanAddOperation(op, true);
            }
        } else if (!CanAddOperation(op, true)) {
            return handled;
        }
        // The card views decide the status, whatever the dialog left.
        if (mModule.GetDebitDiffere()) op.status = kOpPointe;
        else if (mModule.GetEncours()) op.status = kOpEngage;
        int32_t id = 0;
        AddOperation(op, &id);
        if (dialog) {
            FinishEntry(*dialog, id, op, result, severalRates, rates);
        } else if (mCompte.HandleOperationVirement(id, op, true, false, true, true)) {
            ModifyOperation(id, op, false);
        }
        mCompte.GetOperation(id, &op);
        if (mModule.GetDebitDiffere()) {
            mModule.TickDebitDiffere(op.montant);
            mTicked += op.montant;
            DeleteData(line);
        } else if (mModule.GetEncours()) {
            // A card with statements of its own keeps the line, marked, until its debit.
            Mode mode;
            if (!hasCarte || (mModule.GetEncoursCarte(&mode) && mode.releveSepare))
                AddData(line);
            else
                DeleteData(line);
        } else if (op.status == kOpPointe || prefs.deleteAfterDater) {
            DeleteData(line);
        }
        handled = true;
    }
    return handled;
}

// ---- deleting lines

VUVInternetDeleteDataAction::VUVInternetDeleteDataAction(VUVCompteTel& module)
    : VUVCompteTelAction(module, kVUVCompteTelActionStrings, 4, kVUVCompteTelActionStrings, 3) {}

bool VUVInternetDeleteDataAction::DoAction() {
    for (const auto& line : mLines) DeleteData(line);
    mModule.DoUserFindFirstValidData(true);
    return !mJournal.empty();
}

// ---- notes and enclosures

bool VUVInternetShowNoteAction::DoAction() {
    for (int32_t id : mOperations) GetCompte().EditNote(id);
    return false;
}

namespace {

// The enclosure's file, found without asking.
bool EnclosureOf(VUVCompte& compte, int32_t id, FSSpec* file) {
    Operation op;
    compte.GetOperation(id, &op);
    return compte.HasEnclosure(op) && compte.GetEnclosure(id, file, false, nullptr, nullptr, 0);
}

} // namespace

bool VUVInternetShowEnclosureAction::DoAction() {
    for (int32_t id : mOperations) {
        FSSpec file;
        if (EnclosureOf(GetCompte(), id, &file)) CPShowFile(file);
    }
    return false;
}

bool VUVInternetOpenEnclosureAction::DoAction() {
    for (int32_t id : mOperations) {
        FSSpec file;
        if (EnclosureOf(GetCompte(), id, &file)) CPOpenDocumentFile(file);
    }
    return false;
}
