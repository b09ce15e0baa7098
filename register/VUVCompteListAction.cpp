#include "register/VUVCompteListAction.h"

#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kTolerance = 0.0001;
enum : short { kRegistreList = 438, kPartSuffixIndex = 18, kRemainderSuffixIndex = 19 };

// The label cut to what an operation holds.
void StoreLabel(const unsigned char* text, Libelle& libelle) {
    const uint8_t length = std::min<uint8_t>(text[0], sizeof(Libelle) - 1);
    libelle[0] = length;
    std::memcpy(libelle + 1, text + 1, length);
}

// "label (part/parts)".
void NumberedLabel(const unsigned char* label, short part, short parts, Libelle& libelle) {
    Str255 text;
    CPStrCopy(label, text);
    const std::string suffix = " (" + std::to_string(part) + "/" + std::to_string(parts) + ")";
    const size_t room = 255 - text[0];
    const size_t n = std::min(room, suffix.size());
    std::memcpy(text + 1 + text[0], suffix.data(), n);
    text[0] = uint8_t(text[0] + n);
    StoreLabel(text, libelle);
}

// The label with the suffix appended (unless it already ends with it when once).
void Suffixed(const Libelle& label, const unsigned char* suffix, bool once, Libelle& libelle) {
    Str255 text;
    CPStrCopy(label, text);
    if (!once || !CPStrEndsWith(text, suffix, true)) CPStrConcat(text, suffix);
    StoreLabel(text, libelle);
}

// Whether the running sum of the splits has passed the part.
bool Passes(double sum, double part, bool income) {
    return income ? sum > part + kTolerance : sum < part - kTolerance;
}

// The VAT of the part: the splits up to it, then the share of the split that passes it.
double PartTVA(VUVCompte& compte, const Operation& op, double part, bool income, uint16_t decimals) {
    double partTva = 0;
    double sum = 0, sumTva = 0;
    bool passed = false;
    SousOperation sousOp;
    int32_t sousOpId = 0;
    for (bool more = compte.GetFirstSousOperation(op, &sousOp, &sousOpId); more && !passed;
         more = compte.GetNextSousOperation(op, &sousOp, &sousOpId)) {
        const double before = sum, beforeTva = sumTva;
        sum += sousOp.montant;
        sumTva += sousOp.montantTva;
        if (!Passes(sum, part, income)) continue;
        passed = true;
        if (std::fabs(sousOp.montant) >= kTolerance)
            partTva = beforeTva + CPArrondi((part - before) / sousOp.montant * sousOp.montantTva, decimals);
        else
            partTva = beforeTva + sousOp.montantTva;
    }
    if (!passed) {
        partTva = sumTva;
        if (std::fabs(op.montant) >= kTolerance)
            partTva = sumTva + CPArrondi((op.montantTva - sumTva) * (part - sum) / op.montant, decimals);
    }
    return partTva;
}

// The amount of the part or the rest of a split-off: the original currency's amount and
// the transfer link no longer hold for it.
void SetSplitOffAmount(Operation& op, double montant, double montantTva) {
    op.montant = montant;
    op.montantTva = montantTva;
    op.deviseOrigine = 0;
    op.montantOrigine = 0;
    op.virementId = 0;
    op.virementKey = 0;
    op.virementTargetKey = 0;
}

// The new operation holding the rest of op, named "label (part/parts)" or with the
// remainder suffix.
Operation RestOperation(const Operation& op, double rest, double restTva, CPDate date, const unsigned char* label,
                        short partNo, short parts, const unsigned char* remainderSuffix) {
    Operation restOp = op;
    if (date != 0) restOp.date = date;
    SetSplitOffAmount(restOp, rest, restTva);
    restOp.sousOpsNbr = 0;
    restOp.montantSousOp = 0;
    restOp.montantTvaSousOp = 0;
    // The note and the enclosure stay with the part: two operations naming one note
    // would lose it when either goes.
    restOp.note = 0;
    restOp.pj = 0;
    if (label)
        NumberedLabel(label, partNo, parts, restOp.libelle);
    else
        Suffixed(op.libelle, remainderSuffix, true, restOp.libelle);
    return restOp;
}

} // namespace

VUVCompteListAction::VUVCompteListAction(short undoList, short undoIndex, short redoList, short redoIndex,
                                         VUVCompteList& list, bool inverted)
    : VUVCompteAction(list.GetCompte(), undoList, undoIndex, redoList, redoIndex), mList(list) {
    VUVCompteListView* view = list.GetListView();
    if (!view) return;
    std::vector<uint32_t> selected = view->GetSelectedLines();
    if (inverted) {
        std::vector<uint32_t> others;
        const uint32_t count = list.GetNumLines();
        others.reserve(count >= selected.size() ? count - selected.size() : 0);
        size_t next = 0; // selected is top to bottom
        for (uint32_t line = 1; line <= count; ++line) {
            if (next < selected.size() && selected[next] == line) {
                ++next;
                continue;
            }
            others.push_back(line);
        }
        selected.swap(others);
    }
    mSelectionLines = std::move(selected);
    for (uint32_t line : mSelectionLines) {
        ListDataItem item;
        if (list.GetListItem(line, &item)) mSelection.AddItem(item);
    }
}

bool VUVCompteListAction::UndoAction() {
    const bool undone = VUVCompteAction::UndoAction();
    if (VUVCompteListView* view = mList.GetListView()) view->SetUserSelection(mSelection);
    return undone;
}

void VUVCompteListAction::DivideSplits(const Operation& op, int32_t opId, int32_t restId, double part, double partTva,
                                       bool income) {
    struct Split {
        int32_t id;
        SousOperation sousOp;
    };
    std::vector<Split> splits;
    {
        SousOperation sousOp;
        int32_t sousOpId = 0;
        for (bool more = mCompte.GetFirstSousOperation(op, &sousOp, &sousOpId); more;
             more = mCompte.GetNextSousOperation(op, &sousOp, &sousOpId))
            splits.push_back({sousOpId, sousOp});
    }
    auto restore = [&](int32_t id) {
        Operation current;
        mCompte.GetOperation(id, &current);
        ModifyOperation(id, current, true);
    };
    // A split copied to the new operation, numbered among its lines; a whole split
    // moved takes its note and enclosure along (the original's go with it), a divided
    // one leaves them with the share that stays.
    auto copyToRest = [&](const Split& split, const SousOperation& content, bool whole) {
        restore(restId);
        Operation restNow;
        mCompte.GetOperation(restId, &restNow);
        SousOperation copy = content;
        const SousOperation numbered(restNow);
        copy.header = numbered.header;
        copy.operation = numbered.operation;
        copy.note = 0;
        copy.pj = 0;
        if (whole) {
            VUVCompteAttachments kept;
            mCompte.KeepAttachments(opId, split.id, kept);
            mCompte.PutBackAttachments(kept, copy.libelle, copy.note, copy.pj);
        }
        int32_t copyId = 0;
        AddSousOperation(restId, copy, &copyId, true);
    };
    std::vector<int32_t> moved;
    double sum = 0, sumTva = 0;
    bool passed = false;
    for (Split& split : splits) {
        if (passed) {
            copyToRest(split, split.sousOp, true);
            moved.push_back(split.id);
            continue;
        }
        const double before = sum, beforeTva = sumTva;
        sum += split.sousOp.montant;
        sumTva += split.sousOp.montantTva;
        if (!Passes(sum, part, income)) continue;
        passed = true;
        SousOperation share = split.sousOp;
        share.montant = sum - part;
        share.montantTva = sumTva - partTva;
        copyToRest(split, share, false);
        restore(opId);
        split.sousOp.montant = part - before;
        split.sousOp.montantTva = partTva - beforeTva;
        ModifySousOperation(opId, split.sousOp, split.id, false);
    }
    // One after another, so that an undo puts them back in their order.
    if (!moved.empty()) restore(opId);
    for (int32_t id : moved)
        DeleteSousOperation(opId, id, false);
}

bool VUVCompteListAction::Acompte(int32_t opId, double montant, CPDate date, const unsigned char* label, short partNo,
                                  short parts, int32_t* newId) {
    const uint16_t decimals = VUVGroupDecimals();
    Operation op;
    mCompte.GetOperation(opId, &op);
    const double total = CPArrondi(op.montant, decimals);
    const double totalTva = CPArrondi(op.montantTva, decimals);
    if (op.fictive || total == 0 || op.isATitre) return false;

    const bool income = op.montant > 0;
    const double part = CPArrondi(income ? std::fabs(montant) : -std::fabs(montant), decimals);
    const double rest = total - part;
    const double partTva = PartTVA(mCompte, op, part, income, decimals);

    const CPString partSuffix(kRegistreList, kPartSuffixIndex);
    const CPString remainderSuffix(kRegistreList, kRemainderSuffixIndex);

    // The new operation holds the rest.
    Operation restOp = RestOperation(op, rest, totalTva - partTva, date, label, partNo, parts, remainderSuffix);
    int32_t restId = 0;
    AddOperation(restOp, &restId);
    if (newId) *newId = restId;

    // The operation keeps its record and becomes the part.
    mCompte.GetOperation(opId, &op);
    if (!label) {
        Libelle base;
        std::memcpy(base, op.libelle, sizeof(Libelle));
        if (CPStrEndsWith(base, remainderSuffix, true) && remainderSuffix[0] > 0)
            base[0] = uint8_t(base[0] - remainderSuffix[0]);
        Suffixed(base, partSuffix, false, op.libelle);
    } else if (partNo == 2) {
        NumberedLabel(label, 1, parts, op.libelle);
    }
    SetSplitOffAmount(op, part, partTva);
    ModifyOperation(opId, op, true);

    DivideSplits(op, opId, restId, part, partTva, income);
    mCompte.GetOperation(opId, &op);
    return true;
}
