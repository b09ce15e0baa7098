// The securities part of the totals engine: holdings, purchases, sales, balance
// and gain of every security, over all dates and over the module's period, plus
// the realised gain of a period by weighted average purchase price.
#include "records/VUVTotaux.h"

#include "records/VUVCompteServices.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "records/Operation.h"

#include <algorithm>
#include <cmath>

namespace {

// Packed amounts are read and written by value.
double Get(const MontantSet& m, int status) {
    return status == kOpPrevu ? m.prevu : status == kOpEngage ? m.engage : m.pointe;
}

void Set(MontantSet& m, int status, double value) {
    if (status == kOpPrevu)
        m.prevu = value;
    else if (status == kOpEngage)
        m.engage = value;
    else
        m.pointe = value;
}

MontantSet Gain(const TitreTotalValues& v, double coursVente) {
    return v.quantite * coursVente - v.solde;
}

// Quantities are booked in the units before the splits.
double ToUnitsBeforeSplits(const Titre& titre, uint32_t date, double quantity) {
    uint32_t from = 0, to = 0;
    if (titre.GetSplitValues(date, from, to) && to != 0) quantity = quantity * double(from) / double(to);
    return quantity;
}

bool ReadTitre(CPResourceSet* titres, short id, Titre& titre) {
    return titres && id != 0 && titres->ReadResource(id, &titre, sizeof titre);
}

} // namespace

void TitreTotalValues::ByteSwap() {
    for (MontantSet* m : {&quantiteInitiale, &soldeInitial, &quantiteAchetee, &totalAchats, &quantiteVendue,
                          &totalVentes, &quantite, &solde, &plusValue})
        m->ByteSwap();
}

void TitreTotalItem::Encode(const CPDataEncoding& encoding) {
    if (!CPNeedByteSwapping(encoding)) return;
    titre = CPByteSwap(titre);
    period.ByteSwap();
    total.ByteSwap();
}

void TitreTotalItem::Decode(const CPDataEncoding& encoding) {
    Encode(encoding);
}

int32_t VUVTotaux::sCompareTitreFiscData(const void* key, const TitreFiscData& item, uint32_t, void*) {
    const auto* k = static_cast<const TitreFiscData*>(key);
    const CPDate kd = k->date, id = item.date;
    if (kd != id) return int32_t(kd - id);
    // The larger amount first; amounts less than 1 apart compare equal.
    const double km = k->montant, im = item.montant;
    return int32_t(std::clamp(im - km, -2.0e9, 2.0e9));
}

bool VUVTotaux::FindTitreItem(short id, uint32_t* index) const {
    for (uint32_t i = 1; i <= mTitres.GetNumItems(); ++i) {
        TitreTotalItem item;
        mTitres.GetArrayItem(i, item);
        if (item.titre == id) {
            *index = i;
            return true;
        }
    }
    return false;
}

bool VUVTotaux::GetTitreTotalItem(short id, TitreTotalItem* item) const {
    uint32_t index = 0;
    if (!FindTitreItem(id, &index)) return false;
    mTitres.GetArrayItem(index, *item);
    return true;
}

void VUVTotaux::LoadTitresInitialValues() {
    CPResourceSet* titres = GetTitres();
    if (!titres) return;
    for (short n = 1; n <= titres->GetResourcesCount(); ++n) {
        const short id = titres->GetNthResource(n, true);
        TitreTotalItem item(id);
        Titre titre;
        if (!ReadTitre(titres, id, titre)) continue;
        if (LoadTitreInitialValues(id, titre, &item)) mTitres.AddItem(item);
    }
}

bool VUVTotaux::LoadTitreInitialValues(short, Titre& titre, TitreTotalItem* item) {
    TitreTotalValues& total = item->total;
    total.quantiteInitiale.pointe += titre.initialQuantity;
    total.soldeInitial.pointe += titre.initialSolde;
    const MontantSet gain0 = total.quantiteInitiale * double(titre.coursVente) - total.soldeInitial;
    total.quantite = total.quantiteInitiale;
    total.solde = total.soldeInitial;
    total.plusValue.pointe += gain0.Total();
    item->period = total;
    for (TitreTotalValues* all : {&mTitresTotal.total, &mTitresTotal.period}) {
        all->quantite.pointe += item->total.quantiteInitiale.Total();
        all->solde.pointe += item->total.soldeInitial.Total();
        all->plusValue.pointe += gain0.Total();
    }
    return true;
}

void VUVTotaux::AddToTitreTotaux(VUVCompteServices& compte, short titre, short itemId, uint32_t date,
                                 OpStatus status, bool purchase, double quantity, double amount, bool quiet) {
    Titre record;
    if (!ReadTitre(compte.GetTitres(), titre, record)) return;
    AddToTitreTotaux(compte, itemId, record, date, status, purchase, quantity, amount, quiet);
}

void VUVTotaux::AddToTitreTotaux(VUVCompteServices&, short itemId, Titre& titre, uint32_t date,
                                 OpStatus status, bool purchase, double q, double a, bool quiet) {
    // A batch never outlives a change of the operations it read.
    mTitresFiscOps.clear();
    if (status > kOpPointe) return;
    q = ToUnitsBeforeSplits(titre, date, q);
    uint32_t index = 0;
    if (!FindTitreItem(itemId, &index)) return;
    TitreTotalItem item;
    mTitres.GetArrayItem(index, item);
    const double cours = titre.coursVente;
    const MontantSet oldTotalGain = Gain(item.total, cours), oldPeriodGain = Gain(item.period, cours);
    const bool before = CPCompareDates(date, mTitresPeriod.GetBeginDate()) < 0;
    const bool after = !before && CPCompareDates(date, mTitresPeriod.GetEndDate()) > 0;
    TitreTotalValues& all = mTitresTotal.total;
    TitreTotalValues& allPeriod = mTitresTotal.period;
    // Both the item's part and the all-securities part move alike.
    auto both = [&](MontantSet TitreTotalValues::*field, TitreTotalValues& mine, TitreTotalValues& sum, double v) {
        (mine.*field).Add(status, v);
        (sum.*field).Add(status, v);
    };
    if (purchase) {
        both(&TitreTotalValues::quantiteAchetee, item.total, all, q);
        both(&TitreTotalValues::totalAchats, item.total, all, a);
        both(&TitreTotalValues::quantite, item.total, all, q);
        both(&TitreTotalValues::solde, item.total, all, a);
        if (before) {
            both(&TitreTotalValues::quantiteInitiale, item.period, allPeriod, q);
            both(&TitreTotalValues::soldeInitial, item.period, allPeriod, a);
        } else if (!after) {
            both(&TitreTotalValues::quantiteAchetee, item.period, allPeriod, q);
            both(&TitreTotalValues::totalAchats, item.period, allPeriod, a);
        }
        if (!after) {
            both(&TitreTotalValues::quantite, item.period, allPeriod, q);
            both(&TitreTotalValues::solde, item.period, allPeriod, a);
        }
    } else {
        both(&TitreTotalValues::quantiteVendue, item.total, all, q);
        both(&TitreTotalValues::totalVentes, item.total, all, -a);
        both(&TitreTotalValues::quantite, item.total, all, -q);
        both(&TitreTotalValues::solde, item.total, all, a);
        if (before) {
            both(&TitreTotalValues::quantiteInitiale, item.period, allPeriod, -q);
            both(&TitreTotalValues::soldeInitial, item.period, allPeriod, a);
            for (int s = kOpPrevu; s <= kOpPointe; ++s) {
                const double si = Get(item.period.soldeInitial, s);
                if (MontantIsNull(Get(item.period.quantiteInitiale, s)) && si != 0) {
                    allPeriod.soldeInitial.Add(OpStatus(s), -si);
                    Set(item.period.soldeInitial, s, 0);
                }
            }
        } else if (!after) {
            both(&TitreTotalValues::quantiteVendue, item.period, allPeriod, q);
            both(&TitreTotalValues::totalVentes, item.period, allPeriod, -a);
        }
        if (!after) {
            both(&TitreTotalValues::quantite, item.period, allPeriod, -q);
            both(&TitreTotalValues::solde, item.period, allPeriod, a);
            // A position closed leaves no balance in the period part.
            for (int s = kOpPrevu; s <= kOpPointe; ++s) {
                const double ss = Get(item.period.solde, s);
                if (MontantIsNull(Get(item.period.quantite, s)) && ss != 0) {
                    allPeriod.solde.Add(OpStatus(s), -ss);
                    Set(item.period.solde, s, 0);
                }
            }
        }
    }
    item.total.plusValue = Gain(item.total, cours);
    all.plusValue = all.plusValue - oldTotalGain + item.total.plusValue;
    item.period.plusValue = Gain(item.period, cours);
    allPeriod.plusValue = allPeriod.plusValue - oldPeriodGain + item.period.plusValue;
    mTitres.SetArrayItem(index, item);
    if (!quiet) BroadcastMessage(kVUVTotauxMessage, kVUVTotauxTitresChanged, nullptr);
}

void VUVTotaux::GetTitresPlusValue(MontantSet* out) {
    if (!mTitresLoaded) LoadTitres(mTitresPeriod);
    *out = mTitresTotal.total.plusValue;
}

void VUVTotaux::GetTitrePeriodTotal(VUVCompteServices& compte, const CPPeriod& period, short titre,
                                    short itemId, TitreTotalValues* out) {
    if (!mTitresLoaded || mTitresPeriod.GetBeginDate() != period.GetBeginDate() ||
        mTitresPeriod.GetEndDate() != period.GetEndDate())
        LoadTitres(period);
    out->Clear();
    Titre record;
    TitreTotalItem item;
    if (!ReadTitre(compte.GetTitres(), titre, record) || !GetTitreTotalItem(itemId, &item)) return;
    uint32_t from = 0, to = 0;
    if (record.GetSplitValues(period.GetEndDate(), from, to) && from != 0) {
        const double ratio = double(to) / double(from);
        for (MontantSet* q : {&item.period.quantiteInitiale, &item.period.quantiteAchetee,
                              &item.period.quantiteVendue, &item.period.quantite})
            *q = *q * ratio;
    }
    *out = item.period;
}

VUVTotaux::TitresFiscBatch::TitresFiscBatch(VUVTotaux& totaux) : mTotaux(totaux), mOwner(!totaux.mTitresFiscBatch) {
    mTotaux.mTitresFiscBatch = true;
}

VUVTotaux::TitresFiscBatch::~TitresFiscBatch() {
    if (!mOwner) return;
    mTotaux.mTitresFiscBatch = false;
    mTotaux.mTitresFiscOps.clear();
}

const std::vector<VUVTotaux::TitreFiscOp>& VUVTotaux::TitreFiscOps(VUVCompteServices& compte, short titre,
                                                                   std::vector<TitreFiscOp>& alone) {
    auto keep = [](const Operation& op) {
        return TitreFiscOp{OpStatus(op.status), op.GetDatePointe(), op.quantity, op.montant};
    };
    Operation op;
    int32_t id = 0;
    if (!mTitresFiscBatch) {
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            if (op.isATitre && op.titre == titre) alone.push_back(keep(op));
        return alone;
    }
    auto [at, added] = mTitresFiscOps.try_emplace(&compte);
    if (added)
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            if (op.isATitre) at->second[op.titre].push_back(keep(op));
    const auto found = at->second.find(titre);
    return found != at->second.end() ? found->second : alone;
}

void VUVTotaux::GetTitrePeriodFisc(VUVCompteServices& compte, const CPPeriod& period, short titre, short,
                                   double* gain, float* percentage, double* startPrice, double* endPrice,
                                   bool prevu, bool engage, bool pointe) {
    *gain = 0;
    *percentage = 0;
    *startPrice = *endPrice = 0;
    if (!mTitresLoaded || mTitresPeriod.GetBeginDate() != period.GetBeginDate() ||
        mTitresPeriod.GetEndDate() != period.GetEndDate())
        LoadTitres(period);
    Titre record;
    if (!ReadTitre(compte.GetTitres(), titre, record)) return;
    CPArray_T<TitreFiscData> data;
    std::vector<TitreFiscOp> alone;
    for (const TitreFiscOp& op : TitreFiscOps(compte, titre, alone)) {
        const bool wanted = op.status == kOpPrevu ? prevu : op.status == kOpEngage ? engage : pointe;
        if (!wanted) continue;
        TitreFiscData item;
        item.date = op.date;
        item.quantite = ToUnitsBeforeSplits(record, item.date, op.quantity);
        item.montant = op.montant;
        data.InsertSortedItem(item, nullptr, &sCompareTitreFiscData);
    }
    *startPrice = *endPrice = record.initialPAMP;
    if (data.GetNumItems() == 0) return;
    double held = record.initialQuantity;
    double cost = double(record.initialPAMP) * held;
    double start = record.initialPAMP;
    uint32_t i = 1;
    for (; i <= data.GetNumItems(); ++i) {
        TitreFiscData d;
        data.GetArrayItem(i, d);
        if (CPCompareDates(d.date, period.GetBeginDate()) >= 0) break;
        const double q = d.quantite, a = d.montant;
        if (a >= 0) {
            cost += a;
            held += q;
            if (held != 0) start = cost / held;
        } else {
            held -= q;
            cost = held * start;
            if (held == 0) start = 0;
        }
    }
    double end = start, costOfSales = 0, realised = 0;
    for (; i <= data.GetNumItems(); ++i) {
        TitreFiscData d;
        data.GetArrayItem(i, d);
        if (CPCompareDates(d.date, period.GetEndDate()) > 0) break;
        const double q = d.quantite, a = d.montant;
        if (a >= 0) {
            cost += a;
            held += q;
            if (held != 0) end = cost / held;
        } else {
            costOfSales += end * q;
            realised += -a - end * q;
            held -= q;
            cost = held * end;
            if (held == 0) end = 0;
        }
    }
    *gain = realised;
    if (!MontantIsNull(realised) && !MontantIsNull(costOfSales)) *percentage = float(realised * 100 / costOfSales);
    uint32_t from = 0, to = 0;
    if (record.GetSplitValues(period.GetEndDate(), from, to) && to != 0) {
        start = start * double(from) / double(to);
        end = end * double(from) / double(to);
    }
    *startPrice = start;
    *endPrice = end;
}
