#include "records/VUVOperationTotalizer.h"

#include "core/CPResourceSet.h"
#include "records/Operation.h"
#include "records/Schedules.h"
#include "records/VUVCompteMessages.h"
#include "records/VUVCompteServices.h"

#include <algorithm>
#include <vector>

namespace {

// The split lines of an operation as storage has them now.
std::vector<SousOperation> LinesOf(VUVCompteServices& compte, const Operation& op) {
    std::vector<SousOperation> lines;
    if (op.sousOpsNbr <= 0) return lines;
    SousOperation s;
    int32_t id = 0;
    for (bool more = compte.GetFirstSousOperation(op, &s, &id); more;
         more = compte.GetNextSousOperation(op, &s, &id))
        lines.push_back(s);
    return lines;
}

} // namespace

// ---- VUVOperationTotalizer

void VUVOperationTotalizer::Reset() {
    BroadcastMessage(kVUVTotauxMessage, kVUVTotauxReset, nullptr);
}

void VUVOperationTotalizer::Preload() {
    BroadcastMessage(kVUVTotauxMessage, kVUVTotauxPreloaded, nullptr);
}

void VUVOperationTotalizer::SetTotalTTC(bool ttc) {
    if (ttc == mTotalTTC) return;
    mTotalTTC = ttc;
    Reload();
}

void VUVOperationTotalizer::AddOperation(VUVCompteServices& compte, Operation& op, bool quiet) {
    if (IsConcerned(compte, op)) BookOperation(compte, op, OwnAmount(op), quiet);
}

void VUVOperationTotalizer::RemoveOperation(VUVCompteServices& compte, Operation& op, bool quiet) {
    if (IsConcerned(compte, op)) BookOperation(compte, op, -OwnAmount(op), quiet);
}

void VUVOperationTotalizer::ModifyOperation(VUVCompteServices& compte, Operation& oldOp, Operation& newOp) {
    // Split lines are booked under their operation's status and date: they go back
    // with the old operation and are booked again with the new one.
    std::vector<SousOperation> lines = LinesOf(compte, oldOp);
    for (SousOperation& s : lines)
        RemoveSousOperation(compte, oldOp, s, false);
    const bool whole = !lines.empty();
    if (IsConcerned(compte, oldOp))
        BookOperation(compte, oldOp, -(whole ? OwnAmount(oldOp) : Remainder(oldOp)), false);
    if (IsConcerned(compte, newOp))
        BookOperation(compte, newOp, whole ? OwnAmount(newOp) : Remainder(newOp), false);
    for (SousOperation& s : lines)
        AddSousOperation(compte, newOp, s, false);
}

void VUVOperationTotalizer::AddSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& s,
                                             bool quiet) {
    const double amount = SousOpAmount(s);
    if (IsConcerned(compte, op)) BookOperation(compte, op, -amount, quiet);
    if (IsConcerned(compte, op, s)) BookSousOperation(compte, op, s, amount, quiet);
}

void VUVOperationTotalizer::RemoveSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& s,
                                                bool quiet) {
    const double amount = SousOpAmount(s);
    if (IsConcerned(compte, op)) BookOperation(compte, op, amount, quiet);
    if (IsConcerned(compte, op, s)) BookSousOperation(compte, op, s, -amount, quiet);
}

void VUVOperationTotalizer::ModifySousOperation(VUVCompteServices& compte, Operation& op, SousOperation& oldS,
                                                SousOperation& newS) {
    RemoveSousOperation(compte, op, oldS, false);
    AddSousOperation(compte, op, newS, false);
}

void VUVOperationTotalizer::Reload() {
    Reset();
    Preload();
}

bool VUVOperationTotalizer::ApplyCompteChange(VUVCompteServices& compte, uint32_t code, void* data) {
    if (!data) return false;
    switch (code) {
    case kVUVCompteOperationAdded: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        AddOperation(compte, *m->operation, false);
        return true;
    }
    case kVUVCompteOperationModified: {
        auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
        ModifyOperation(compte, *m->oldOperation, *m->newOperation);
        return true;
    }
    case kVUVCompteOperationDeleted: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        RemoveOperation(compte, *m->operation, false);
        return true;
    }
    case kVUVCompteSousOperationAdded: {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        AddSousOperation(compte, *m->operation, *m->sousOperation, false);
        return true;
    }
    case kVUVCompteSousOperationModified: {
        auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
        ModifySousOperation(compte, *m->operation, *m->oldSousOperation, *m->newSousOperation);
        return true;
    }
    case kVUVCompteSousOperationDeleted: {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        RemoveSousOperation(compte, *m->operation, *m->sousOperation, false);
        return true;
    }
    default:
        return false;
    }
}

void VUVOperationTotalizer::AddCompte(VUVCompteServices& compte, bool quiet) {
    {
        CompteWalk walk(*this);
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            AddOperation(compte, op, true);
            for (SousOperation& s : LinesOf(compte, op))
                AddSousOperation(compte, op, s, true);
        }
    }
    if (!quiet) BroadcastMessage(kVUVTotauxMessage, kVUVTotalizerCompteChanged, nullptr);
}

void VUVOperationTotalizer::RemoveCompte(VUVCompteServices& compte, bool quiet) {
    {
        CompteWalk walk(*this);
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            for (SousOperation& s : LinesOf(compte, op))
                RemoveSousOperation(compte, op, s, true);
            RemoveOperation(compte, op, true);
        }
    }
    if (!quiet) BroadcastMessage(kVUVTotauxMessage, kVUVTotalizerCompteChanged, nullptr);
}

double VUVOperationTotalizer::OwnAmount(const Operation& op) const {
    const double montant = op.montant, tva = op.montantTva;
    return mTotalTTC ? montant : montant - tva;
}

double VUVOperationTotalizer::SousOpAmount(const SousOperation& s) const {
    const double montant = s.montant, tva = s.montantTva;
    return mTotalTTC ? montant : montant - tva;
}

double VUVOperationTotalizer::Remainder(const Operation& op) const {
    const double montant = op.montant, sousOp = op.montantSousOp, tva = op.montantTva,
                 tvaSousOp = op.montantTvaSousOp;
    return mTotalTTC ? montant - sousOp : (montant - sousOp) - (tva - tvaSousOp);
}

// ---- VUVOperationResTimeTotalizer

int32_t VUVOperationResTimeTotalizer::sCompareTotalItem(const void* key, const VUVResTimeTotalItem& item,
                                                        uint32_t, void*) {
    const auto* k = static_cast<const VUVResTimeTotalItem*>(key);
    if (k->resource != item.resource) return int32_t(k->resource) - int32_t(item.resource);
    if (k->year != item.year) return int32_t(k->year) - int32_t(item.year);
    return int32_t(k->month) - int32_t(item.month);
}

bool VUVOperationResTimeTotalizer::sSearchTotalItem(const void* key, const VUVResTimeTotalItem& item,
                                                    uint32_t, void*) {
    return sCompareTotalItem(key, item, 0, nullptr) == 0;
}

VUVOperationResTimeTotalizer::~VUVOperationResTimeTotalizer() {
    if (mResources) mResources->RemoveListener(this);
}

void VUVOperationResTimeTotalizer::SetResourceSet(CPResourceSet* set) {
    if (mResources) mResources->RemoveListener(this);
    mResources = set;
    if (mResources) mResources->AddListener(this, true);
    Reload();
}

void VUVOperationResTimeTotalizer::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                            void*) {
    if (broadcastClass == kCPResourceSetMessage && code == kCPResourceRemoved && mResources &&
        sender == static_cast<CPBroadcaster*>(mResources))
        CheckArrayItems();
}

void VUVOperationResTimeTotalizer::AddToTotaux(VUVCompteServices&, OpStatus status, short resource,
                                               uint32_t date, uint16_t month, bool income, double amount,
                                               bool quiet) {
    const uint16_t year = MonthDateToYear(month, date);
    if (MontantIsNull(amount)) return;
    mWalk.ChangeCell(mTotals, VUVResTimeTotalItem(month, year, resource), &sCompareTotalItem,
                     [&](VUVResTimeTotalItem& cell) { cell.montant.Add(status, amount, income); });
    if (!quiet) {
        VUVResTimeTotalChange change{month, year, resource};
        BroadcastMessage(kVUVTotauxMessage, kVUVTotalizerCellChanged, &change);
    }
}

void VUVOperationResTimeTotalizer::BookOperation(VUVCompteServices& compte, Operation& op, double amount,
                                                 bool quiet) {
    AddToTotaux(compte, op.status, GetResourceID(compte, op), op.date, uint16_t(op.mois), op.montant >= 0,
                amount, quiet);
}

void VUVOperationResTimeTotalizer::BookSousOperation(VUVCompteServices& compte, Operation& op,
                                                     SousOperation& s, double amount, bool quiet) {
    AddToTotaux(compte, op.status, GetResourceID(compte, op, s), op.date, uint16_t(s.mois), s.montant >= 0,
                amount, quiet);
}

void VUVOperationResTimeTotalizer::CheckArrayItems() {
    // One pass: deleting in place would move the array's tail for each cell dropped.
    std::vector<VUVResTimeTotalItem> kept;
    kept.reserve(mTotals.GetNumItems());
    for (uint32_t i = 1; i <= mTotals.GetNumItems(); ++i) {
        VUVResTimeTotalItem item;
        mTotals.GetArrayItem(i, item);
        const bool empty = MontantIsNull(double(item.montant));
        const bool gone = item.resource != 0 && (!mResources || !mResources->ResourceExists(item.resource));
        if (!empty && !gone) kept.push_back(item);
    }
    if (kept.size() == mTotals.GetNumItems()) return;
    mTotals.Clear();
    if (!kept.empty()) mTotals.LoadItems(uint32_t(kept.size()), kept.data());
}

void VUVOperationResTimeTotalizer::GetTotaux(short resource, uint16_t month, uint16_t year,
                                             ExtMontantSet* out) const {
    out->Clear();
    const VUVResTimeTotalItem key(month, year, resource);
    VUVResTimeTotalItem cell;
    if (VUVFindCell(mTotals, key, &sCompareTotalItem, cell)) *out = cell.montant;
}

void VUVOperationResTimeTotalizer::TotauxToArray(short resource, uint16_t fromMonth, uint16_t fromYear,
                                                 uint16_t toMonth, uint16_t toYear,
                                                 CPArray_T<VUVResTimeTotalItem>& out,
                                                 ExtMontantSet* total) const {
    VUVMonthRow(
        mTotals, &sCompareTotalItem,
        [resource](uint16_t month, uint16_t year) { return VUVResTimeTotalItem(month, year, resource); },
        fromMonth, fromYear, toMonth, toYear, out, total);
}

// ---- VUVOperation2ResTotalizer

int32_t VUVOperation2ResTotalizer::sCompareTotalItem(const void* key, const VUV2ResTotalItem& item, uint32_t,
                                                     void*) {
    const auto* k = static_cast<const VUV2ResTotalItem*>(key);
    if (k->resource1 != item.resource1) return int32_t(k->resource1) - int32_t(item.resource1);
    return int32_t(k->resource2) - int32_t(item.resource2);
}

bool VUVOperation2ResTotalizer::sSearchTotalItem(const void* key, const VUV2ResTotalItem& item, uint32_t,
                                                 void*) {
    return sCompareTotalItem(key, item, 0, nullptr) == 0;
}

VUVOperation2ResTotalizer::~VUVOperation2ResTotalizer() {
    if (mResources1) mResources1->RemoveListener(this);
    if (mResources2) mResources2->RemoveListener(this);
}

void VUVOperation2ResTotalizer::SetResourceSet(CPResourceSet* set1, CPResourceSet* set2) {
    if (set1 == mResources1 && set2 == mResources2) return;
    if (mResources1) mResources1->RemoveListener(this);
    if (mResources2) mResources2->RemoveListener(this);
    mResources1 = set1;
    mResources2 = set2;
    if (mResources1) mResources1->AddListener(this, true);
    if (mResources2) mResources2->AddListener(this, true);
    Reload();
}

void VUVOperation2ResTotalizer::SetPeriod(uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                          uint16_t toYear) {
    if (fromMonth == mFromMonth && fromYear == mFromYear && toMonth == mToMonth && toYear == mToYear) return;
    mFromMonth = fromMonth;
    mFromYear = fromYear;
    mToMonth = toMonth;
    mToYear = toYear;
    Reload();
}

bool VUVOperation2ResTotalizer::InPeriod(uint16_t month, uint32_t date) const {
    const uint16_t year = MonthDateToYear(month, date);
    const bool beforeStart = year < mFromYear || (year == mFromYear && month < mFromMonth);
    const bool afterEnd = year > mToYear || (year == mToYear && month > mToMonth);
    return !beforeStart && !afterEnd;
}

bool VUVOperation2ResTotalizer::IsConcerned(VUVCompteServices&, Operation& op) {
    return InPeriod(uint16_t(op.mois), op.date);
}

bool VUVOperation2ResTotalizer::IsConcerned(VUVCompteServices&, Operation& op, SousOperation& s) {
    return InPeriod(uint16_t(s.mois), op.date);
}

void VUVOperation2ResTotalizer::AddToTotaux(VUVCompteServices&, OpStatus status, short resource1,
                                            short resource2, bool income, double amount, bool quiet) {
    if (MontantIsNull(amount)) return;
    mWalk.ChangeCell(mTotals, VUV2ResTotalItem(resource1, resource2), &sCompareTotalItem,
                     [&](VUV2ResTotalItem& cell) { cell.montant.Add(status, amount, income); });
    if (!quiet) {
        VUV2ResTotalChange change{resource1, resource2};
        BroadcastMessage(kVUVTotauxMessage, kVUVTotalizerCellChanged, &change);
    }
}

void VUVOperation2ResTotalizer::BookOperation(VUVCompteServices& compte, Operation& op, double amount,
                                              bool quiet) {
    AddToTotaux(compte, op.status, GetResourceID1(compte, op), GetResourceID2(compte, op), op.montant >= 0,
                amount, quiet);
}

void VUVOperation2ResTotalizer::BookSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& s,
                                                  double amount, bool quiet) {
    AddToTotaux(compte, op.status, GetResourceID1(compte, op, s), GetResourceID2(compte, op, s),
                s.montant >= 0, amount, quiet);
}

void VUVOperation2ResTotalizer::GetTotaux(short resource1, short resource2, ExtMontantSet* out) const {
    out->Clear();
    const VUV2ResTotalItem key(resource1, resource2);
    VUV2ResTotalItem cell;
    if (VUVFindCell(mTotals, key, &sCompareTotalItem, cell)) *out = cell.montant;
}

void VUVOperation2ResTotalizer::TotauxToArray(short resource1, const CPArray_T<short>& resources2,
                                              CPArray_T<VUV2ResTotalItem>& out, ExtMontantSet* total) const {
    out.Clear();
    total->Clear();
    for (uint32_t i = 1; i <= resources2.GetNumItems(); ++i) {
        short resource2 = 0;
        resources2.GetArrayItem(i, resource2);
        VUV2ResTotalItem item(resource1, resource2);
        GetTotaux(resource1, resource2, &item.montant);
        *total = *total + item.montant;
        out.AddItem(item);
    }
}
