#include "import/VUVCompteTelAction.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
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
#include <unordered_map>

namespace {

constexpr short kPrompts = 353;
constexpr short kAlreadyAddedIndex = 113;
constexpr double kExact = 0.0001;

} // namespace

VUVCompteTelAction::VUVCompteTelAction(VUVCompteTel& module, short undoList, short undoIndex, short redoList,
                                       short redoIndex)
    : VUVCompteAction(module.GetCompte(), undoList, undoIndex, redoList, redoIndex), mModule(module) {
    for (uint32_t row : module.GetDataSelection()) mLines.push_back(module.GetDataItem(row));
    for (uint32_t row : module.GetOpSelection()) mOperations.push_back(module.GetOperations()[row - 1]);
}

void VUVCompteTelAction::DeleteData(const std::vector<VUVInternetDataItem>& lines) {
    for (uint32_t at : mModule.DeleteData(lines)) mJournal.push_back(Item{Item::kDeleted, at});
}

void VUVCompteTelAction::AddData(const std::vector<VUVInternetDataItem>& lines) {
    std::vector<uint32_t> filePos;
    for (const auto& line : lines) filePos.push_back(line.filePos);
    std::vector<uint32_t> all;
    mModule.FindData(filePos, &all, nullptr);
    for (uint32_t at : mModule.AddData(all, true)) mJournal.push_back(Item{Item::kAdded, at});
}

std::vector<uint32_t> VUVCompteTelAction::PositionsOf(const std::vector<Item>& journal, int16_t kind) {
    std::vector<uint32_t> positions;
    for (const auto& item : journal)
        if (item.kind == kind) positions.push_back(item.position);
    return positions;
}

void VUVCompteTelAction::StorePositions(std::vector<Item>& journal, int16_t kind,
                                        const std::vector<uint32_t>& positions) {
    size_t k = 0;
    for (auto& item : journal)
        if (item.kind == kind) item.position = positions[k++];
}

bool VUVCompteTelAction::UndoAction() {
    // What was ticked off against the deferred debit is taken back with the action.
    mModule.TickDebitDiffere(-mTicked);
    // The lines back, each kind in one batch.
    StorePositions(mJournal, Item::kDeleted, mModule.UndeleteData(PositionsOf(mJournal, Item::kDeleted)));
    StorePositions(mJournal, Item::kAdded, mModule.AddData(PositionsOf(mJournal, Item::kAdded), false));
    const bool undone = VUVCompteAction::UndoAction();
    // The selections as they were.
    std::vector<uint32_t> filePos, rows, lines;
    for (const auto& line : mLines) filePos.push_back(line.filePos);
    mModule.FindData(filePos, nullptr, &rows);
    for (uint32_t row : rows)
        if (row) lines.push_back(row);
    std::unordered_map<int32_t, uint32_t> rowOf;
    for (int32_t id : mOperations) rowOf.emplace(id, 0);
    const auto& all = mModule.GetOperations();
    for (size_t i = 0; i < all.size(); ++i)
        if (const auto it = rowOf.find(all[i]); it != rowOf.end() && !it->second) it->second = uint32_t(i + 1);
    std::vector<uint32_t> ops;
    for (int32_t id : mOperations)
        if (const uint32_t row = rowOf[id]) ops.push_back(row);
    mModule.SelectData(lines);
    mModule.SelectOperations(ops);
    return undone;
}

bool VUVCompteTelAction::RedoAction() {
    // The deleted lines' positions all read on the shown lines as the undo left them.
    std::vector<uint32_t> deleted = PositionsOf(mJournal, Item::kDeleted);
    std::vector<VUVInternetDataItem> lines;
    std::vector<size_t> asked;
    for (size_t k = 0; k < deleted.size(); ++k) {
        if (deleted[k] < 1 || deleted[k] > mModule.GetShownCount()) {
            deleted[k] = 0;
            continue;
        }
        lines.push_back(mModule.GetDataItem(deleted[k]));
        asked.push_back(k);
    }
    const std::vector<uint32_t> all = mModule.DeleteData(lines);
    for (size_t i = 0; i < asked.size(); ++i) deleted[asked[i]] = all[i];
    StorePositions(mJournal, Item::kDeleted, deleted);
    mModule.AddData(PositionsOf(mJournal, Item::kAdded), true);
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
    const uint16_t decimals = VUVGroupDecimals();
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
        DeleteData(mLines);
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
    // The dialog opens at the group's place for it, or at a place of its own without
    // a group.
    PlatformPoint own{-1, -1};
    VUVUserPreferences* group = VUVGetUserPreferences();
    PlatformPoint* place = group ? group->GetEnumerationPos() : nullptr;
    std::unique_ptr<VUVOperationEditor> dialog;
    if (!mDirect) {
        if (auto make = gDocumentHooks.compte.operationEditor) dialog = make(mCompte, place ? place : &own);
        if (!dialog) return false;
    }
    VUVCompteInternetPrefs prefs;
    mModule.GetPrefs(prefs);
    bool handled = false;
    // What becomes of the lines is done once all are handled, each kind in one batch.
    std::vector<VUVInternetDataItem> gone, added;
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
                if (!dialog->EditOperation(mode, 0, 0, op, result, &severalRates, &rates, nullptr, false)) break;
                accepted = CanAddOperation(op, true);
            }
            if (!accepted) break;
        } else if (!CanAddOperation(op, true)) {
            break;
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
            gone.push_back(line);
        } else if (mModule.GetEncours()) {
            // A card with statements of its own keeps the line, marked, until its debit.
            Mode mode;
            if (!hasCarte || (mModule.GetEncoursCarte(&mode) && mode.releveSepare))
                added.push_back(line);
            else
                gone.push_back(line);
        } else if (op.status == kOpPointe || prefs.deleteAfterDater) {
            gone.push_back(line);
        }
        handled = true;
    }
    if (!gone.empty()) DeleteData(gone);
    if (!added.empty()) AddData(added);
    return handled;
}

// ---- deleting lines

VUVInternetDeleteDataAction::VUVInternetDeleteDataAction(VUVCompteTel& module)
    : VUVCompteTelAction(module, kVUVCompteTelActionStrings, 4, kVUVCompteTelActionStrings, 3) {}

bool VUVInternetDeleteDataAction::DoAction() {
    DeleteData(mLines);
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
