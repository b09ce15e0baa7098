#include "records/VUVTotaux.h"
#include "records/VUVBudgetValues.h"

#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "records/Operation.h"
#include "records/Schedules.h"
#include "records/UserCompte.h"
#include "records/VUVCompteServices.h"
#include "records/VUVTotalCells.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// (id, year, month): one id's months lie together in time order.
template <class Item> int32_t CompareMonthItems(const Item& a, const Item& b) {
    if (a.id != b.id) return int32_t(a.id) - int32_t(b.id);
    if (a.year != b.year) return int32_t(a.year) - int32_t(b.year);
    return int32_t(a.month) - int32_t(b.month);
}

template <class Item> int32_t CompareMonthKey(const void* key, const Item& item, uint32_t, void*) {
    return CompareMonthItems(*static_cast<const Item*>(key), item);
}

} // namespace

VUVTotauxModules VUVTotauxModules::Only(TotauxModule module) {
    // The flag of each kind, by the kind's number less one.
    static constexpr bool VUVTotauxModules::*kFlags[] = {
        &VUVTotauxModules::tresor,   &VUVTotauxModules::bilan,  &VUVTotauxModules::filtres,
        &VUVTotauxModules::titres,   &VUVTotauxModules::budget, &VUVTotauxModules::tiers,
        &VUVTotauxModules::affaires, &VUVTotauxModules::extra1, &VUVTotauxModules::extra2,
    };
    static_assert(std::size(kFlags) == kTotauxExtra2 && kTotauxTresor == 1);
    VUVTotauxModules m(false, false, false, false, false, false, false, false, false);
    if (module >= kTotauxTresor && module <= kTotauxExtra2) m.*kFlags[module - 1] = true;
    return m;
}

VUVTotaux::~VUVTotaux() {
    CleanUpFilterItems();
}

int32_t VUVTotaux::sCompareCategoriesTotalItem(const void* key, const CatTotalItem& item, uint32_t, void*) {
    return CompareMonthItems(*static_cast<const CatTotalItem*>(key), item);
}
int32_t VUVTotaux::sComparePostesTotalItem(const void* key, const PosteTotalItem& item, uint32_t, void*) {
    return CompareMonthItems(*static_cast<const PosteTotalItem*>(key), item);
}
int32_t VUVTotaux::sCompareTiersTotalItem(const void* key, const TiersTotalItem& item, uint32_t, void*) {
    return CompareMonthItems(*static_cast<const TiersTotalItem*>(key), item);
}
int32_t VUVTotaux::sCompareAffaireTotalItem(const void* key, const AffaireTotalItem& item, uint32_t, void*) {
    return CompareMonthItems(*static_cast<const AffaireTotalItem*>(key), item);
}

int32_t VUVTotaux::sCompareBudgetItems(const void* key, const BudgetItem& item, uint32_t, void*) {
    const auto* k = static_cast<const BudgetItem*>(key);
    const uint16_t ky = uint16_t(k->year), iy = uint16_t(item.year);
    if (ky != iy) return int32_t(ky) - int32_t(iy);
    return int32_t(uint16_t(k->month)) - int32_t(uint16_t(item.month));
}

// ---- module bookkeeping

void VUVTotaux::Reset() {
    ResetModules(VUVTotauxModules());
}

void VUVTotaux::ResetModule(TotauxModule module) {
    ResetModules(VUVTotauxModules::Only(module));
}

void VUVTotaux::Preload() {
    PreloadModules(VUVTotauxModules());
}

void VUVTotaux::PreloadModule(TotauxModule module) {
    PreloadModules(VUVTotauxModules::Only(module));
}

void VUVTotaux::LoadCompte(VUVCompteServices& compte, bool onlyToCompute) {
    LoadCompte(compte, VUVTotauxModules(), true, onlyToCompute);
}

void VUVTotaux::LoadCompte(VUVCompteServices& compte, TotauxModule module, bool onlyToCompute) {
    LoadCompte(compte, VUVTotauxModules::Only(module), true, onlyToCompute);
}

void VUVTotaux::ResetModules(const VUVTotauxModules& m) {
    if (m.bilan) {
        mCategories.Clear();
        mCategoriesTotal.Clear();
    }
    if (m.budget) mPostes.Clear();
    if (m.filtres) CleanUpFilterItems();
    if (m.tresor) {
        mEnBanque.Clear();
        mReel.Clear();
        mFinal.Clear();
    }
    if (m.titres) {
        mTitres.Clear();
        mTitresPeriod = CPPeriod(0, 0);
        mTitresTotal = TitreTotalItem();
    }
    if (m.tiers) {
        mTiers.Clear();
        mTiersTotal.Clear();
    }
    if (m.affaires) {
        mAffaires.Clear();
        mAffairesTotal.Clear();
    }
    BroadcastMessage(kVUVTotauxMessage, kVUVTotauxReset, nullptr);
}

void VUVTotaux::PreloadModules(const VUVTotauxModules& m) {
    BeforePreloadModules(m);
    AfterPreloadModules(m);
}

void VUVTotaux::BeforePreloadModules(const VUVTotauxModules& m) {
    if (m.tresor) UpdateReportValues();
    if (m.filtres) SetUpFilterItems();
    if (m.titres) LoadTitresInitialValues();
}

void VUVTotaux::AfterPreloadModules(const VUVTotauxModules& m) {
    if (m.tresor) {
        mEnBanque.CumuleTresorItems();
        mReel.CumuleTresorItems();
        mFinal.CumuleTresorItems();
    }
    if (m.filtres) SetFilterItemsUpdated();
    if (m.titres) BroadcastMessage(kVUVTotauxMessage, kVUVTotauxTitresChanged, nullptr);
    BroadcastMessage(kVUVTotauxMessage, kVUVTotauxPreloaded, nullptr);
}

void VUVTotaux::LoadCompte(VUVCompteServices& compte, const VUVTotauxModules& m, bool quiet,
                           bool onlyToCompute) {
    // Sorted again also when the walk is left by an exception.
    struct Bulk {
        VUVTotaux& totaux;
        bool on;
        Bulk(VUVTotaux& t, bool quiet) : totaux(t), on(quiet && !t.mBulk) {
            if (on) totaux.BeginBulkLoad();
        }
        ~Bulk() { End(); }
        void End() {
            if (on) totaux.EndBulkLoad();
            on = false;
        }
    } bulk(*this, quiet);
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        AddOperation(compte, op, m.bilan, m.filtres, m.tresor, m.titres, m.budget, m.tiers, m.affaires,
                     m.extra2, quiet, onlyToCompute);
        if (op.sousOpsNbr <= 0) continue;
        SousOperation sousOp;
        int32_t sousOpId = 0;
        for (bool s = compte.GetFirstSousOperation(op, &sousOp, &sousOpId); s;
             s = compte.GetNextSousOperation(op, &sousOp, &sousOpId))
            AddSousOperation(compte, op, sousOp, m.bilan, m.filtres, m.budget, m.tiers, m.affaires, m.extra2,
                             quiet, onlyToCompute);
    }
    bulk.End();
    BroadcastMessage(kVUVTotauxMessage, kVUVTotauxCompteLoaded, &compte);
}

void VUVTotaux::LoadModule(TotauxModule module, bool& loaded) {
    loaded = true;
    ResetModule(module);
    PreloadModule(module);
}

void VUVTotaux::ReloadTitres(CPPeriod period) {
    ResetModule(kTotauxTitres);
    mTitresPeriod = period;
    PreloadModule(kTotauxTitres);
}

void VUVTotaux::LoadBilan() { LoadModule(kTotauxBilan, mBilanLoaded); }
void VUVTotaux::LoadBudget() { LoadModule(kTotauxBudget, mBudgetLoaded); }
void VUVTotaux::LoadFiltres() { LoadModule(kTotauxFiltres, mFiltresLoaded); }
void VUVTotaux::LoadTresor() { LoadModule(kTotauxTresor, mTresorLoaded); }
void VUVTotaux::LoadTiers() { LoadModule(kTotauxTiers, mTiersLoaded); }
void VUVTotaux::LoadAffaires() { LoadModule(kTotauxAffaires, mAffairesLoaded); }

void VUVTotaux::LoadTitres(const CPPeriod& period) {
    mTitresLoaded = true;
    ReloadTitres(CPPeriod(period.GetBeginDate(), period.GetEndDate()));
}

void VUVTotaux::SetTiersTTC(bool ttc) {
    if (ttc == mTiersTTC) return;
    mTiersTTC = ttc;
    ResetModule(kTotauxTiers);
    PreloadModule(kTotauxTiers);
}

void VUVTotaux::SetAffairesTTC(bool ttc) {
    if (ttc == mAffairesTTC) return;
    mAffairesTTC = ttc;
    ResetModule(kTotauxAffaires);
    PreloadModule(kTotauxAffaires);
}

// ---- listening

void VUVTotaux::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass != kCPResourceSetMessage || !sender) return;
    auto is = [sender](CPResourceSet* set) { return set && static_cast<CPBroadcaster*>(set) == sender; };
    const short id = data ? *static_cast<short*>(data) : 0;
    if (is(GetFilters())) {
        if (code == kCPResourceAdded) AddFilterItem(id);
        if (code == kCPResourceChanged) ModifyFilterItem(id);
        if (code == kCPResourceRemoved) CheckFilterItems();
    } else if (is(GetCategories())) {
        if (code == kCPResourceRemoved) CheckCategoriesItems();
        // Categories moved between posts.
        if (code == kCPEndMoving && mBudgetLoaded) LoadBudget();
    } else if (is(GetPostes())) {
        if (code == kCPResourceRemoved) CheckPostesItems();
    } else if (is(GetTitres())) {
        if (mTitresLoaded) LoadTitres(CPPeriod(0, 0));
    } else if (is(GetTiers())) {
        if (code == kCPResourceRemoved) CheckTiersItems();
    } else if (is(GetAffaires())) {
        if (code == kCPResourceRemoved) CheckAffairesItems();
    }
}

// ---- operations and split lines

void VUVTotaux::AddOperation(VUVCompteServices& compte, Operation& op, bool bilan, bool filtres, bool tresor,
                             bool titres, bool budget, bool tiers, bool affaires, bool, bool quiet,
                             bool onlyToCompute) {
    const double montant = op.montant, montantTva = op.montantTva;
    const double net = montant - montantTva;
    const bool income = montant >= 0;
    const uint16_t mois = uint16_t(op.mois);
    if (bilan && mBilanLoaded)
        AddToCategoriesTotaux(compte, op.status, op.categorie, op.date, mois, income, net, quiet);
    if (budget && mBudgetLoaded)
        AddToPostesTotaux(compte, op.status, op.categorie, op.date, mois, income, net, quiet);
    if (filtres && mFiltresLoaded) AddOperationToFiltres(compte, op, quiet, onlyToCompute);
    if (tresor && mTresorLoaded) {
        if (op.status == kOpPointe) mEnBanque.AddOperation(op, quiet);
        if (op.status == kOpEngage || op.status == kOpPointe) mReel.AddOperation(op, quiet);
        mFinal.AddOperation(op, quiet);
        if (!quiet) BroadcastMessage(kVUVTotauxMessage, kVUVTotauxTresorChanged, nullptr);
    }
    if (titres && mTitresLoaded && op.isATitre)
        AddToTitreTotaux(compte, op.titre, op.GetDatePointe(), op.status, income, op.quantity, montant,
                         quiet);
    if (tiers && mTiersLoaded)
        AddToTiersTotaux(compte, op.status, op.tiers, op.date, mois, income, mTiersTTC ? montant : net,
                         quiet);
    if (affaires && mAffairesLoaded)
        AddToAffaireTotaux(compte, op.status, op.affaire, op.date, mois, income, mAffairesTTC ? montant : net,
                           quiet);
}

void VUVTotaux::BookTiersOrAffaire(bool isTiers, VUVCompteServices& compte, OpStatus status, short id,
                                   uint32_t date, uint16_t month, bool income, double net, double tva,
                                   bool quiet) {
    const bool ttc = isTiers ? mTiersTTC : mAffairesTTC;
    auto book = [&](double amount) {
        if (isTiers)
            AddToTiersTotaux(compte, status, id, date, month, income, amount, quiet);
        else
            AddToAffaireTotaux(compte, status, id, date, month, income, amount, quiet);
    };
    book(net);
    if (ttc) book(tva);
}

void VUVTotaux::RemoveOperation(VUVCompteServices& compte, Operation& op, bool bilan, bool filtres,
                                bool tresor, bool titres, bool budget, bool tiers, bool affaires, bool) {
    const double montant = op.montant, montantTva = op.montantTva;
    const double net = montant - montantTva;
    const bool income = montant >= 0;
    const uint16_t mois = uint16_t(op.mois);
    if (bilan && mBilanLoaded)
        AddToCategoriesTotaux(compte, op.status, op.categorie, op.date, mois, income, -net, false);
    if (budget && mBudgetLoaded)
        AddToPostesTotaux(compte, op.status, op.categorie, op.date, mois, income, -net, false);
    if (filtres && mFiltresLoaded) RemoveOperationFromFiltres(compte, op);
    if (tresor && mTresorLoaded) {
        if (op.status == kOpPointe) mEnBanque.RemoveOperation(op);
        if (op.status == kOpEngage || op.status == kOpPointe) mReel.RemoveOperation(op);
        mFinal.RemoveOperation(op);
        BroadcastMessage(kVUVTotauxMessage, kVUVTotauxTresorChanged, nullptr);
    }
    if (titres && mTitresLoaded && op.isATitre)
        AddToTitreTotaux(compte, op.titre, op.GetDatePointe(), op.status, income, -op.quantity, -montant,
                         false);
    if (tiers && mTiersLoaded)
        BookTiersOrAffaire(true, compte, op.status, op.tiers, op.date, mois, income, -net, -montantTva,
                           false);
    if (affaires && mAffairesLoaded)
        BookTiersOrAffaire(false, compte, op.status, op.affaire, op.date, mois, income, -net, -montantTva,
                           false);
}

void VUVTotaux::ModifyOperation(VUVCompteServices& compte, Operation& oldOp, Operation& newOp, bool bilan,
                                bool filtres, bool tresor, bool titres, bool budget, bool tiers,
                                bool affaires, bool extra2) {
    // Split lines are booked under their operation's status and date, and a filter's
    // share of them under the operation's admission: they are taken back with the old
    // operation and booked again with the new one, so the operation moves whole.
    std::vector<SousOperation> sousOps;
    if (oldOp.sousOpsNbr > 0) {
        SousOperation s;
        int32_t sid = 0;
        for (bool more = compte.GetFirstSousOperation(newOp, &s, &sid); more;
             more = compte.GetNextSousOperation(newOp, &s, &sid))
            sousOps.push_back(s);
    }
    for (SousOperation& s : sousOps)
        RemoveSousOperation(compte, oldOp, s, bilan, filtres, budget, tiers, affaires, extra2);
    const bool whole = !sousOps.empty();
    // What the operation's own cells hold: its amount less what its split lines took.
    auto remainder = [whole](const Operation& op) {
        const double montant = op.montant, sousOp = op.montantSousOp, tva = op.montantTva,
                     tvaSousOp = op.montantTvaSousOp;
        return whole ? montant - tva : (montant - sousOp) - (tva - tvaSousOp);
    };
    // The VAT left on the operation's own cells: its split lines moved theirs away.
    auto ownTva = [whole](const Operation& op) {
        const double tva = op.montantTva, tvaSousOp = op.montantTvaSousOp;
        return whole ? tva : tva - tvaSousOp;
    };
    const double oldRest = remainder(oldOp), newRest = remainder(newOp);
    const bool oldIncome = oldOp.montant >= 0, newIncome = newOp.montant >= 0;
    const uint16_t oldMois = uint16_t(oldOp.mois), newMois = uint16_t(newOp.mois);
    if (bilan && mBilanLoaded) {
        AddToCategoriesTotaux(compte, oldOp.status, oldOp.categorie, oldOp.date, oldMois, oldIncome, -oldRest,
                              false);
        AddToCategoriesTotaux(compte, newOp.status, newOp.categorie, newOp.date, newMois, newIncome, newRest,
                              false);
    }
    if (budget && mBudgetLoaded) {
        AddToPostesTotaux(compte, oldOp.status, oldOp.categorie, oldOp.date, oldMois, oldIncome, -oldRest,
                          false);
        AddToPostesTotaux(compte, newOp.status, newOp.categorie, newOp.date, newMois, newIncome, newRest,
                          false);
    }
    if (filtres && mFiltresLoaded) {
        RemoveOperationFromFiltres(compte, oldOp);
        AddOperationToFiltres(compte, newOp, false, false);
    }
    if (tresor && mTresorLoaded) {
        if (oldOp.status == kOpPointe) mEnBanque.RemoveOperation(oldOp);
        if (oldOp.status == kOpEngage || oldOp.status == kOpPointe) mReel.RemoveOperation(oldOp);
        mFinal.RemoveOperation(oldOp);
        if (newOp.status == kOpPointe) mEnBanque.AddOperation(newOp, false);
        if (newOp.status == kOpEngage || newOp.status == kOpPointe) mReel.AddOperation(newOp, false);
        mFinal.AddOperation(newOp, false);
        BroadcastMessage(kVUVTotauxMessage, kVUVTotauxTresorChanged, nullptr);
    }
    if (titres && mTitresLoaded) {
        if (oldOp.isATitre)
            AddToTitreTotaux(compte, oldOp.titre, oldOp.GetDatePointe(), oldOp.status, oldIncome,
                             -oldOp.quantity, -oldOp.montant, false);
        if (newOp.isATitre)
            AddToTitreTotaux(compte, newOp.titre, newOp.GetDatePointe(), newOp.status, newIncome,
                             newOp.quantity, newOp.montant, false);
    }
    if (tiers && mTiersLoaded) {
        BookTiersOrAffaire(true, compte, oldOp.status, oldOp.tiers, oldOp.date, oldMois, oldIncome, -oldRest,
                           -ownTva(oldOp), false);
        BookTiersOrAffaire(true, compte, newOp.status, newOp.tiers, newOp.date, newMois, newIncome, newRest,
                           ownTva(newOp), false);
    }
    if (affaires && mAffairesLoaded) {
        BookTiersOrAffaire(false, compte, oldOp.status, oldOp.affaire, oldOp.date, oldMois, oldIncome,
                           -oldRest, -ownTva(oldOp), false);
        BookTiersOrAffaire(false, compte, newOp.status, newOp.affaire, newOp.date, newMois, newIncome,
                           newRest, ownTva(newOp), false);
    }
    for (SousOperation& s : sousOps)
        AddSousOperation(compte, newOp, s, bilan, filtres, budget, tiers, affaires, extra2, false, false);
}

namespace {

// The bookings of one split line for one kind, with sign +1 (the line takes its
// share off its operation) or -1 (the operation gets it back).
struct SousOpShare {
    double net;
    double tva;
    bool opIncome;
    bool sousOpIncome;
};

SousOpShare ShareOf(const Operation& op, const SousOperation& sousOp) {
    const double montant = sousOp.montant, tva = sousOp.montantTva;
    return {montant - tva, tva, op.montant >= 0, montant >= 0};
}

} // namespace

void VUVTotaux::AddSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& s, bool bilan,
                                 bool filtres, bool budget, bool tiers, bool affaires, bool, bool quiet,
                                 bool onlyToCompute) {
    BookSousOperation(true, compte, op, s, bilan, filtres, budget, tiers, affaires, quiet, onlyToCompute);
}

void VUVTotaux::RemoveSousOperation(VUVCompteServices& compte, Operation& op, SousOperation& s, bool bilan,
                                    bool filtres, bool budget, bool tiers, bool affaires, bool) {
    BookSousOperation(false, compte, op, s, bilan, filtres, budget, tiers, affaires, false, false);
}

void VUVTotaux::BookSousOperation(bool take, VUVCompteServices& compte, Operation& op, SousOperation& s,
                                  bool bilan, bool filtres, bool budget, bool tiers, bool affaires,
                                  bool quiet, bool onlyToCompute) {
    const SousOpShare share = ShareOf(op, s);
    // Signed for the split line's side; the operation's side takes the opposite.
    const double sign = take ? 1 : -1, net = sign * share.net, tva = sign * share.tva;
    const uint16_t opMois = uint16_t(op.mois), sMois = uint16_t(s.mois);
    if (bilan && mBilanLoaded) {
        AddToCategoriesTotaux(compte, op.status, op.categorie, op.date, opMois, share.opIncome, -net, quiet);
        AddToCategoriesTotaux(compte, op.status, s.categorie, op.date, sMois, share.sousOpIncome, net, quiet);
    }
    if (budget && mBudgetLoaded) {
        AddToPostesTotaux(compte, op.status, op.categorie, op.date, opMois, share.opIncome, -net, quiet);
        AddToPostesTotaux(compte, op.status, s.categorie, op.date, sMois, share.sousOpIncome, net, quiet);
    }
    if (filtres && mFiltresLoaded) {
        if (take)
            AddSousOperationToFiltres(compte, op, s, quiet, onlyToCompute);
        else
            RemoveSousOperationFromFiltres(compte, op, s);
    }
    if (tiers && mTiersLoaded) {
        BookTiersOrAffaire(true, compte, op.status, op.tiers, op.date, opMois, share.opIncome, -net, -tva,
                           quiet);
        BookTiersOrAffaire(true, compte, op.status, s.tiers, op.date, sMois, share.sousOpIncome, net, tva,
                           quiet);
    }
    if (affaires && mAffairesLoaded) {
        BookTiersOrAffaire(false, compte, op.status, op.affaire, op.date, opMois, share.opIncome, -net, -tva,
                           quiet);
        BookTiersOrAffaire(false, compte, op.status, s.affaire, op.date, sMois, share.sousOpIncome, net, tva,
                           quiet);
    }
}

void VUVTotaux::ModifySousOperation(VUVCompteServices& compte, Operation& op, SousOperation& oldS,
                                    SousOperation& newS, bool bilan, bool filtres, bool budget, bool tiers,
                                    bool affaires, bool) {
    // Kind by kind: the old line's bookings undone, then the new line's made.
    const VUVTotauxModules none(false, false, false, false, false, false, false, false, false);
    auto kind = [&](bool flag, auto setFlag) {
        if (!flag) return;
        VUVTotauxModules m = none;
        setFlag(m);
        RemoveSousOperation(compte, op, oldS, m.bilan, false, m.budget, m.tiers, m.affaires, false);
        AddSousOperation(compte, op, newS, m.bilan, false, m.budget, m.tiers, m.affaires, false, false,
                         false);
    };
    kind(bilan, [](VUVTotauxModules& m) { m.bilan = true; });
    kind(budget, [](VUVTotauxModules& m) { m.budget = true; });
    if (filtres && mFiltresLoaded) {
        RemoveSousOperationFromFiltres(compte, op, oldS);
        AddSousOperationToFiltres(compte, op, newS, false, false);
    }
    kind(tiers, [](VUVTotauxModules& m) { m.tiers = true; });
    kind(affaires, [](VUVTotauxModules& m) { m.affaires = true; });
}

// ---- month cells

void VUVTotaux::BroadcastCell(uint32_t code, uint16_t month, uint16_t year, short id) {
    VUVMonthItemChange change{month, year, id};
    BroadcastMessage(kVUVTotauxMessage, code, &change);
}

namespace {

// The bookings of one operation share its date and month: the year is worked out
// once for them.
uint16_t YearOf(uint16_t month, uint32_t date) {
    return MonthDateToYear(month, date);
}

uint64_t CellKey(short id, uint16_t year, uint16_t month) {
    return (uint64_t(uint16_t(id)) << 32) | (uint64_t(year) << 16) | month;
}

template <class Item>
void IndexCells(const CPArray_T<Item>& array, std::unordered_map<uint64_t, uint32_t>& index) {
    index.clear();
    index.reserve(array.GetNumItems() * 2 + 64);
    for (uint32_t i = 1; i <= array.GetNumItems(); ++i) {
        Item item;
        array.GetArrayItem(i, item);
        index.emplace(CellKey(item.id, item.year, item.month), i);
    }
}

} // namespace

void VUVTotaux::BeginBulkLoad() {
    if (mBulk) return;
    mBulk = true;
    for (TresorCumul* cumul : {&mEnBanque, &mReel, &mFinal})
        cumul->BeginBulkLoad();
    IndexCells(mCategories, mCategoriesIndex);
    IndexCells(mPostes, mPostesIndex);
    IndexCells(mTiers, mTiersIndex);
    IndexCells(mAffaires, mAffairesIndex);
}

void VUVTotaux::EndBulkLoad() {
    if (!mBulk) return;
    mBulk = false;
    for (TresorCumul* cumul : {&mEnBanque, &mReel, &mFinal})
        cumul->EndBulkLoad();
    mCategories.SortArray(nullptr, &CompareMonthKey<CatTotalItem>);
    mPostes.SortArray(nullptr, &CompareMonthKey<PosteTotalItem>);
    mTiers.SortArray(nullptr, &CompareMonthKey<TiersTotalItem>);
    mAffaires.SortArray(nullptr, &CompareMonthKey<AffaireTotalItem>);
    for (auto* index : {&mCategoriesIndex, &mPostesIndex, &mTiersIndex, &mAffairesIndex}) {
        index->clear();
        index->rehash(0);
    }
}

template <class Item>
bool VUVTotaux::BookMonthItem(CPEncodableArray_T<Item>& array, std::unordered_map<uint64_t, uint32_t>& cells,
                              short id, uint32_t date, uint16_t month, OpStatus status, bool income,
                              double amount, uint16_t* year) {
    // The month is attributed, not read from the date.
    *year = YearOf(month, date);
    // Exactly zero only: the amounts' tolerance does not apply to bookings.
    if (amount == 0.0) return false;
    Item key(month, *year, id);
    if (mBulk) {
        auto [it, added] = cells.try_emplace(CellKey(id, *year, month), array.GetNumItems() + 1);
        if (added) {
            key.montant.Add(status, amount, income);
            array.AddItem(key);
        } else {
            array.GetArrayItem(it->second, key);
            key.montant.Add(status, amount, income);
            array.SetArrayItem(it->second, key);
        }
        return true;
    }
    VUVChangeCell<Item>(array, key, &CompareMonthKey<Item>,
                        [&](Item& cell) { cell.montant.Add(status, amount, income); });
    return true;
}

void VUVTotaux::AddToCategoriesTotaux(VUVCompteServices& compte, OpStatus status, short categorie,
                                      uint32_t date, uint16_t month, bool income, double amount, bool quiet) {
    if (!CountedID(compte, CountedSet::kCategories, categorie, amount)) return;
    uint16_t year = 0;
    if (!BookMonthItem(mCategories, mCategoriesIndex, categorie, date, month, status, income, amount, &year))
        return;
    mCategoriesTotal.Add(status, amount, income);
    if (!quiet) BroadcastCell(kVUVTotauxCategorieChanged, month, year, categorie);
}

void VUVTotaux::AddToPostesTotaux(VUVCompteServices& compte, OpStatus status, short categorie, uint32_t date,
                                  uint16_t month, bool income, double amount, bool quiet) {
    if (!CountedID(compte, CountedSet::kPostes, categorie, amount)) return;
    if (!GetPostes() || amount == 0.0) return;
    const short poste = PosteOf(categorie);
    if (poste == 0) return;
    uint16_t year = 0;
    if (!BookMonthItem(mPostes, mPostesIndex, poste, date, month, status, income, amount, &year)) return;
    if (!quiet) BroadcastCell(kVUVTotauxPosteChanged, month, year, poste);
}

short VUVTotaux::PosteOf(short categorie) {
    CPResourceSet* postes = GetPostes();
    short poste = 0;
    if (!postes || !postes->GetSupResourceID(categorie, poste)) return 0;
    return poste;
}

void VUVTotaux::AddToTiersTotaux(VUVCompteServices& compte, OpStatus status, short tiers, uint32_t date,
                                 uint16_t month, bool income, double amount, bool quiet) {
    if (!CountedID(compte, CountedSet::kTiers, tiers, amount)) return;
    uint16_t year = 0;
    if (!BookMonthItem(mTiers, mTiersIndex, tiers, date, month, status, income, amount, &year)) return;
    mTiersTotal.Add(status, amount, income);
    if (!quiet) BroadcastCell(kVUVTotauxTiersChanged, month, year, tiers);
}

void VUVTotaux::AddToAffaireTotaux(VUVCompteServices& compte, OpStatus status, short affaire, uint32_t date,
                                   uint16_t month, bool income, double amount, bool quiet) {
    if (!CountedID(compte, CountedSet::kAffaires, affaire, amount)) return;
    uint16_t year = 0;
    if (!BookMonthItem(mAffaires, mAffairesIndex, affaire, date, month, status, income, amount, &year))
        return;
    mAffairesTotal.Add(status, amount, income);
    if (!quiet) BroadcastCell(kVUVTotauxAffaireChanged, month, year, affaire);
}

template <class Item>
void VUVTotaux::GetMonthCell(const CPEncodableArray_T<Item>& array, short id, uint16_t month, uint16_t year,
                             ExtMontantSet* out) {
    out->Clear();
    Item cell;
    if (VUVFindCell<Item>(array, Item(month, year, id), &CompareMonthKey<Item>, cell)) *out = cell.montant;
}

void VUVTotaux::GetCategorieTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out) {
    if (!mBilanLoaded) LoadBilan();
    GetMonthCell(mCategories, id, month, year, out);
}

void VUVTotaux::GetPosteTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out) {
    if (!mBudgetLoaded) LoadBudget();
    GetMonthCell(mPostes, id, month, year, out);
}

void VUVTotaux::GetTiersTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out) {
    if (!mTiersLoaded) LoadTiers();
    GetMonthCell(mTiers, id, month, year, out);
}

void VUVTotaux::GetAffaireTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out) {
    if (!mAffairesLoaded) LoadAffaires();
    GetMonthCell(mAffaires, id, month, year, out);
}

template <class Item>
void VUVTotaux::MonthRow(const CPEncodableArray_T<Item>& array, short id, uint16_t fromMonth,
                         uint16_t fromYear, uint16_t toMonth, uint16_t toYear, CPArray_T<Item>& out,
                         ExtMontantSet* total) {
    VUVMonthRow<Item>(
        array, &CompareMonthKey<Item>, [id](uint16_t month, uint16_t year) { return Item(month, year, id); },
        fromMonth, fromYear, toMonth, toYear, out, total);
}

void VUVTotaux::CategoriesTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                        uint16_t toYear, CPArray_T<CatTotalItem>& array,
                                        ExtMontantSet* total) {
    if (!mBilanLoaded) LoadBilan();
    MonthRow(mCategories, id, fromMonth, fromYear, toMonth, toYear, array, total);
}

void VUVTotaux::PostesTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                    uint16_t toYear, CPArray_T<PosteTotalItem>& array, ExtMontantSet* total) {
    if (!mBudgetLoaded) LoadBudget();
    MonthRow(mPostes, id, fromMonth, fromYear, toMonth, toYear, array, total);
}

void VUVTotaux::TiersTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                   uint16_t toYear, CPArray_T<TiersTotalItem>& array, ExtMontantSet* total) {
    if (!mTiersLoaded) LoadTiers();
    MonthRow(mTiers, id, fromMonth, fromYear, toMonth, toYear, array, total);
}

void VUVTotaux::AffaireTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                     uint16_t toYear, CPArray_T<AffaireTotalItem>& array,
                                     ExtMontantSet* total) {
    if (!mAffairesLoaded) LoadAffaires();
    MonthRow(mAffaires, id, fromMonth, fromYear, toMonth, toYear, array, total);
}

template <class Item> void VUVTotaux::CheckMonthItems(CPEncodableArray_T<Item>& array, CPResourceSet* set) {
    for (uint32_t i = array.GetNumItems(); i >= 1; --i) {
        Item item;
        array.GetArrayItem(i, item);
        if (item.montant.IsNull() || (item.id != 0 && (!set || !set->ResourceExists(item.id))))
            array.DeleteItem(i);
    }
}

void VUVTotaux::CheckCategoriesItems() {
    if (!mBilanLoaded) LoadBilan();
    CheckMonthItems(mCategories, GetCategories());
}

void VUVTotaux::CheckPostesItems() {
    if (!mBudgetLoaded) LoadBudget();
    CheckMonthItems(mPostes, GetPostes());
}

void VUVTotaux::CheckTiersItems() {
    if (!mTiersLoaded) LoadTiers();
    CheckMonthItems(mTiers, GetTiers());
}

void VUVTotaux::CheckAffairesItems() {
    if (!mAffairesLoaded) LoadAffaires();
    CheckMonthItems(mAffaires, GetAffaires());
}

// ---- budgets: kept by the post records themselves

namespace {

// A post's record is its header followed by its budget items: both are read and the
// header written back unchanged. A set of plain arrays (no header) reads as it stands.
using PostesArraySet = CPResourceSetArray_T<Poste, BudgetItem>;

bool LoadBudgetItems(CPResourceSet& postes, short poste, CPArray_T<BudgetItem>& items, Poste* header) {
    if (auto* typed = dynamic_cast<PostesArraySet*>(&postes)) {
        Poste ignored;
        return typed->ReadResource(poste, header ? header : &ignored, items);
    }
    return postes.LoadArray(poste, items);
}

// The item of a month, wherever it stands in the list: a list written out of order
// reads what it holds. 0 when there is none.
uint32_t FindBudgetItem(const CPArray_T<BudgetItem>& items, uint16_t month, uint16_t year) {
    for (uint32_t i = 1, n = items.GetNumItems(); i <= n; ++i) {
        BudgetItem item;
        items.GetArrayItem(i, item);
        if (uint16_t(item.month) == month && uint16_t(item.year) == year) return i;
    }
    return 0;
}

} // namespace

double VUVTotaux::GetBudgetValue(short poste, uint16_t month, uint16_t year) {
    CPResourceSet* postes = GetPostes();
    CPArray_T<BudgetItem> items;
    if (!postes || poste == 0 || !LoadBudgetItems(*postes, poste, items, nullptr)) return 0;
    const uint32_t index = FindBudgetItem(items, month, year);
    if (index == 0) return 0;
    BudgetItem item;
    items.GetArrayItem(index, item);
    return item.montant;
}

void VUVTotaux::SetBudgetValue(short poste, uint16_t month, uint16_t year, double value) {
    BudgetItem item{CPMonth(month), CPYear(year)};
    item.montant = value;
    VUVSetBudgetValues(*this, poste, {item});
}

void VUVSetBudgetValues(VUVTotaux& totaux, short poste, const std::vector<BudgetItem>& values) {
    CPResourceSet* postes = totaux.GetPostes();
    CPArray_T<BudgetItem> items;
    Poste header;
    if (values.empty() || !postes || poste == 0 || !LoadBudgetItems(*postes, poste, items, &header)) return;
    for (const BudgetItem& value : values) {
        BudgetItem item{value.month, value.year};
        if (const uint32_t index = FindBudgetItem(items, uint16_t(value.month), uint16_t(value.year))) {
            items.GetArrayItem(index, item);
            item.montant = value.montant;
            items.SetArrayItem(index, item);
        } else {
            item.montant = value.montant;
            items.InsertSortedItem(item, nullptr, &VUVTotaux::sCompareBudgetItems);
        }
    }
    // The post's own record is kept; the set announces the change.
    if (auto* typed = dynamic_cast<PostesArraySet*>(postes)) {
        typed->SetResource(poste, header, items);
        return;
    }
    Str255 name = {};
    postes->GetResourceName(poste, name);
    postes->SaveArray(poste, name, items);
}

void VUVTotaux::BudgetToArray(short poste, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                              uint16_t toYear, CPArray_T<BudgetItem>& array, double* total) {
    array.Clear();
    *total = 0;
    try {
        CPResourceSet* postes = GetPostes();
        CPArray_T<BudgetItem> items;
        if (!postes || poste == 0 || !LoadBudgetItems(*postes, poste, items, nullptr)) return;
        if (fromMonth < 1 || fromMonth > 12) return;
        // One pass over the post's items, each put at its month of the range.
        std::vector<BudgetItem> range;
        for (uint16_t month = fromMonth, year = fromYear; VUVMonthNotAfter(month, year, toMonth, toYear);
             VUVNextMonth(month, year))
            range.push_back(BudgetItem{CPMonth(month), CPYear(year)});
        for (uint32_t i = 1, n = items.GetNumItems(); i <= n; ++i) {
            BudgetItem item;
            items.GetArrayItem(i, item);
            const int32_t at = (int32_t(item.year) - fromYear) * 12 + int32_t(item.month) - fromMonth;
            if (item.month < 1 || item.month > 12 || at < 0 || at >= int32_t(range.size())) continue;
            range[size_t(at)].montant = item.montant;
        }
        for (const BudgetItem& item : range) {
            *total += item.montant;
            array.AddItem(item);
        }
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // What was filled so far stands.
    }
}

// ---- cash

void VUVTotaux::SetReportValues(const MontantSet& values) {
    mEnBanque.SetReportValue(values.pointe);
    mReel.SetReportValue(values.pointe + values.engage);
    mFinal.SetReportValue(values.pointe + values.engage + values.prevu);
    BroadcastMessage(kVUVTotauxMessage, kVUVTotauxTresorChanged, nullptr);
}

void VUVTotaux::GetReportValues(MontantSet* values) const {
    values->pointe = mEnBanque.GetReportValue();
    values->engage = mReel.GetReportValue() - mEnBanque.GetReportValue();
    values->prevu = mFinal.GetReportValue() - mReel.GetReportValue();
}

void VUVTotaux::BeginTresorBulkChange() {
    if (mTresorBulkDepth++ > 0) return;
    for (TresorCumul* cumul : {&mEnBanque, &mReel, &mFinal})
        cumul->SetDeferred(true);
}

void VUVTotaux::EndTresorBulkChange() {
    // An end heard without its start (listening began inside the change) is ignored.
    if (mTresorBulkDepth == 0 || --mTresorBulkDepth > 0) return;
    for (TresorCumul* cumul : {&mEnBanque, &mReel, &mFinal})
        cumul->SetDeferred(false);
}

// Callers read the items themselves: they get running balances.
TresorCumul& VUVTotaux::GetEnBanqueTresorCumul() {
    if (!mTresorLoaded) LoadTresor();
    mEnBanque.Update();
    return mEnBanque;
}

TresorCumul& VUVTotaux::GetReelTresorCumul() {
    if (!mTresorLoaded) LoadTresor();
    mReel.Update();
    return mReel;
}

TresorCumul& VUVTotaux::GetFinalTresorCumul() {
    if (!mTresorLoaded) LoadTresor();
    mFinal.Update();
    return mFinal;
}

void VUVTotaux::GetTresorDateMontants(uint32_t date, MontantSet* out) {
    if (!mTresorLoaded) LoadTresor();
    out->pointe = mEnBanque.GetBalanceAt(date);
    out->engage = mReel.GetBalanceAt(date);
    out->prevu = mFinal.GetBalanceAt(date);
}

void VUVTotaux::TresorCalculate(uint32_t from, uint32_t to, double* minimum, double* maximum, double* average,
                                double* spread) {
    if (!mTresorLoaded) LoadTresor();
    mEnBanque.Update();
    if (to < from) {
        *minimum = *maximum = mEnBanque.GetReportValue();
        *average = *spread = 0;
        return;
    }
    *minimum = *maximum = mEnBanque.GetBalanceAt(from);
    double sum = 0;
    uint32_t n = 0;
    for (uint64_t d = from; d <= to; d += 86400) {
        const double balance = mEnBanque.GetBalanceAt(uint32_t(d));
        *minimum = std::min(*minimum, balance);
        *maximum = std::max(*maximum, balance);
        sum += balance;
        ++n;
    }
    *average = sum / n;
    double squares = 0;
    for (uint64_t d = from; d <= to; d += 86400) {
        const double deviation = mEnBanque.GetBalanceAt(uint32_t(d)) - *average;
        squares += deviation * deviation;
    }
    // The square root of the sum, over n.
    *spread = std::sqrt(squares) / n;
}

void VUVTotaux::GetTresorDrawingData(TresorCalibrateData* c, TresorDrawingData* d) {
    if (!mTresorLoaded) LoadTresor();
    const CPPeriod period = c->period ? *c->period : CPPeriod(0, 0);
    d->verticalScale = c->verticalScale;
    d->horizontalScale = uint16_t(c->horizontalScale);
    d->lowestValue = -100;
    d->highestValue = 1000;
    d->firstDate = period.GetBeginDate();
    d->lastDate = period.GetEndDate();
    auto widen = [&](TresorCumul& cumul, bool shown) {
        const double low = cumul.GetTresorMinValue(period), high = cumul.GetTresorMaxValue(period);
        if (!shown) return;
        d->lowestValue = std::min(d->lowestValue, low);
        d->highestValue = std::max(d->highestValue, high);
    };
    widen(mEnBanque, c->showPointe);
    widen(mReel, c->showEngage);
    widen(mFinal, c->showFinal);
    if (c->simulation) widen(*c->simulation, true);
    if (d->highestValue >= std::fabs(d->lowestValue)) {
        d->graphTop = GetGraphMax(1.01 * d->highestValue);
        d->gridStep = std::fabs(d->graphTop) / GetCoefficient(d->graphTop);
        d->graphBottom = d->gridStep * std::floor(1.01 * d->lowestValue / d->gridStep);
    } else {
        d->graphBottom = -GetGraphMax(-1.01 * d->lowestValue);
        d->gridStep = std::fabs(d->graphBottom) / GetCoefficient(std::fabs(d->graphBottom));
        d->graphTop = d->gridStep * std::ceil(1.01 * d->highestValue / d->gridStep);
    }
    // A scale too small for the visible area is raised so that the curves fill it
    // exactly: vertically, and across with the width shared out among the days (at
    // most 40 pixels a day).
    const double range = d->graphTop - d->graphBottom;
    d->fittedHeight = c->fitHeight > 0 && range > 0 && range * d->verticalScale < c->fitHeight;
    if (d->fittedHeight) d->verticalScale = c->fitHeight / range;
    const uint32_t days = d->lastDate - d->firstDate;
    const uint32_t wholeDays = days / 86400u;
    d->dayWidth = d->horizontalScale;
    d->fittedWidth = c->fitWidth > 0 && wholeDays > 0 && d->horizontalScale < 40 &&
                     uint32_t(days * uint32_t(d->horizontalScale)) / 86400u < c->fitWidth;
    if (d->fittedWidth) {
        d->dayWidth = std::min(40.0, double(c->fitWidth) / wholeDays);
        d->horizontalScale = uint16_t(std::max(1.0, std::floor(d->dayWidth)));
    }
    const uint16_t height = d->fittedHeight ? c->fitHeight : uint16_t(range * d->verticalScale);
    d->height = c->height = height;
    d->zeroLine = uint16_t(d->verticalScale * d->graphTop);
    const uint16_t width =
        d->fittedWidth ? uint16_t(std::min(double(c->fitWidth), std::floor(wholeDays * d->dayWidth + 1e-9)))
                       : uint16_t(uint32_t(days * uint32_t(d->horizontalScale)) / 86400u);
    d->width = c->width = width;
}
