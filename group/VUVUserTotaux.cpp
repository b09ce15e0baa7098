#include "group/VUVUserTotaux.h"

#include "account/VUVCompte.h"
#include "records/VUVCompteTotaux.h"
#include "app/VUV3UserPreferences.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/Hash.h"
#include "group/VUVFacturesReader.h"
#include "group/VUVUserSets.h"
#include "group/VUVUserTitresSet.h"
#include "records/Categorie.h"
#include "records/Facture.h"
#include "records/Operation.h"
#include "records/Schedules.h"
#include "core/CPQuestions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The group counts its open accounts only: what reaches its engine is an account document.
VUVCompte& Document(VUVCompteServices& compte) {
    return dynamic_cast<VUVCompte&>(compte);
}

enum : uint32_t { kMarkerRows = 0xAF6AB7E8u, kMarkerEnd = 0xD43E190Du };
// A kept row in the stream: the list's row and two bytes of padding.
constexpr uint32_t kStoredRowSize = 8;
constexpr EtatFacture kEtatFacture = 3;

void NextMonth(uint16_t& month, uint16_t& year) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

bool MonthNotAfter(uint16_t month, uint16_t year, uint16_t toMonth, uint16_t toYear) {
    return year < toYear || (year == toYear && month <= toMonth);
}

int32_t CompareVentes(const VentesTotalItem& a, const VentesTotalItem& b) {
    if (a.id != b.id) return int32_t(a.id) - int32_t(b.id);
    if (a.year != b.year) return int32_t(a.year) - int32_t(b.year);
    return int32_t(a.month) - int32_t(b.month);
}

int32_t CompareTdB(const TdBTotalItem& a, const TdBTotalItem& b) {
    if (a.year != b.year) return int32_t(a.year) - int32_t(b.year);
    return int32_t(a.month) - int32_t(b.month);
}

// The month and year an invoice date falls in.
void MonthOf(uint32_t date, uint16_t* month, uint16_t* year) {
    PlatformDateTime fields;
    PlatformSecondsToDate(date, fields);
    *month = uint16_t(fields.month);
    *year = uint16_t(fields.year);
}

void SwapExt(ExtMontantSet& m) {
    m.ByteSwap();
}

void SwapCount(TdBCount& c) {
    c.count = CPByteSwap(c.count);
    c.amount = CPByteSwap(c.amount);
}

ExtMontantSet TdBTotalItem::*const kTdBSets[] = {
    &TdBTotalItem::depenses, &TdBTotalItem::recettes,     &TdBTotalItem::autres,
    &TdBTotalItem::categories, &TdBTotalItem::clients,    &TdBTotalItem::fournisseurs,
    &TdBTotalItem::associes, &TdBTotalItem::autresTiers, &TdBTotalItem::tiers,
};
TdBCount TdBTotalItem::*const kTdBCounts[] = {
    &TdBTotalItem::factures, &TdBTotalItem::devis, &TdBTotalItem::devisConvertis, &TdBTotalItem::facturesOuvertes,
    &TdBTotalItem::facturesEchues,
};

// Sets and clears a flag for the length of a scope.
struct FlagScope {
    bool& flag;
    bool previous;
    FlagScope(bool& f, bool value) : flag(f), previous(f) { flag = value; }
    ~FlagScope() { flag = previous; }
};

// A record type the group's set gives for id, read once; a record the set does not hold
// reads as type 1.
template <class Record>
uint8_t CachedType(std::unordered_map<short, uint8_t>& types, CPResourceSet* set, short id) {
    auto [it, added] = types.try_emplace(id, uint8_t(1));
    if (added && id != 0 && set) {
        Record record;
        if (set->ReadResource(id, &record, sizeof record)) it->second = uint8_t(record.type);
    }
    return it->second;
}

// A security's opening values and prices, converted.
template <class Convert> void ConvertPrices(Titre& titre, Convert convert) {
    titre.initialSolde = convert(titre.initialSolde);
    titre.initialPAMP = convert(titre.initialPAMP);
    titre.coursAchat = convert(titre.coursAchat);
    titre.coursVente = convert(titre.coursVente);
}

} // namespace

// ---- items

void VentesTotalItem::Encode(const CPDataEncoding& encoding) {
    if (!CPNeedByteSwapping(encoding)) return;
    month = CPByteSwap(month);
    year = CPByteSwap(year);
    id = CPByteSwap(id);
    quantity = CPByteSwap(quantity);
    amount = CPByteSwap(amount);
}

void TdBTotalItem::Encode(const CPDataEncoding& encoding) {
    if (!CPNeedByteSwapping(encoding)) return;
    month = CPByteSwap(month);
    year = CPByteSwap(year);
    for (auto set : kTdBSets) SwapExt(this->*set);
    for (auto count : kTdBCounts) SwapCount(this->*count);
}

TdBTotalItem operator+(const TdBTotalItem& a, const TdBTotalItem& b) {
    TdBTotalItem sum;
    for (auto set : kTdBSets) sum.*set = a.*set + b.*set;
    for (auto count : kTdBCounts) {
        (sum.*count).count = (a.*count).count + (b.*count).count;
        (sum.*count).amount = (a.*count).amount + (b.*count).amount;
    }
    return sum;
}

int32_t VUVUserTotaux::sCompareVentesTotalItem(const void* key, const VentesTotalItem& item, uint32_t, void*) {
    return CompareVentes(*static_cast<const VentesTotalItem*>(key), item);
}

int32_t VUVUserTotaux::sCompareTdBTotalItem(const void* key, const TdBTotalItem& item, uint32_t, void*) {
    return CompareTdB(*static_cast<const TdBTotalItem*>(key), item);
}

// ---- life cycle

VUVUserTotaux::VUVUserTotaux(VUVUserPreferences& group) : mGroup(group) {}

VUVUserTotaux::~VUVUserTotaux() = default;

void VUVUserTotaux::IUserTotaux() {
    mComptesSet = mGroup.GetComptes();
    mDevisesSet = mGroup.GetDevises();
    mCategoriesSet = mGroup.GetCategories();
    mAffectationsSet = mGroup.GetAffectations();
    mModesSet = mGroup.GetModes();
    mFiltersSet = mGroup.GetFilters();
    mFiltersSetsSet = mGroup.GetFiltersSets();
    mTitresSet = mGroup.GetTitres();
    mPostesSet = mGroup.GetPostes();
    mTiersSet = mGroup.GetTiers();
    mAffairesSet = mGroup.GetAffaires();
    mArticlesSet = mGroup.GetArticles();
    mTauxTVASet = mGroup.GetTVAs();
    ITotaux();
    UpdateTitresItems();
    mGroup.AddListener(this, true);
    // The accounts list too: positions found once are forgotten when it changes.
    CPBroadcaster* sets[] = {mDevisesSet, mCategoriesSet, mAffectationsSet, mPostesSet, mTitresSet,
                             mFiltersSet, mTiersSet,      mAffairesSet,     mArticlesSet, mComptesSet};
    for (CPBroadcaster* set : sets)
        if (set) set->AddListener(this, true);
}

CPResourceSet* VUVUserTotaux::GetTitres() {
    return mTitresSet;
}

// ---- listening

void VUVUserTotaux::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    bool done = false;
    if (broadcastClass == kVUVUserMessage && sender == static_cast<CPBroadcaster*>(&mGroup))
        done = HeardFromGroup(code, data);
    else if (broadcastClass == kCPResourceSetMessage && sender)
        done = HeardFromSet(sender, code);
    else if (broadcastClass == kVUVCompteMessage)
        done = HeardFromCompte(sender, code, data);
    if (!done) VUVTotaux::ListenTo(sender, broadcastClass, code, data);
}

bool VUVUserTotaux::HeardFromGroup(uint32_t code, void* data) {
    if (code >= kVUVUserCompteAdded && code <= kVUVUserCompteClosing) mPositions.clear();
    switch (code) {
    case kVUVUserCompteOpened:
        if (data) CompteOpened(*static_cast<VUVUserCompteServices*>(data));
        return false;
    case kVUVUserCompteClosing:
        if (data) CompteClosed(*static_cast<VUVUserCompteServices*>(data));
        return false;
    case kVUVUserModuleChecked:
        if (data) {
            const auto* check = static_cast<const VUVUserModuleCheck*>(data);
            CompteChecked(check->position, check->module, check->value != 0);
        }
        return false;
    case kVUVUserFactureAdded:
        if (data && static_cast<VUVFactureMessage*>(data)->facture)
            AddFacture(*static_cast<VUVFactureMessage*>(data)->facture, false);
        return true;
    case kVUVUserFactureModified: {
        auto* m = static_cast<VUVFactureMessage*>(data);
        if (m && m->old && m->facture) ModifyFacture(*m->old, *m->facture);
        return true;
    }
    case kVUVUserFactureDeleted:
        if (data && static_cast<VUVFactureMessage*>(data)->facture)
            DeleteFacture(*static_cast<VUVFactureMessage*>(data)->facture);
        return true;
    default:
        return false;
    }
}

bool VUVUserTotaux::HeardFromSet(CPBroadcaster* sender, uint32_t code) {
    auto is = [sender](CPBroadcaster* set) { return set && set == sender; };
    if (is(mComptesSet)) {
        mPositions.clear();
        return true;
    }
    if (is(mCategoriesSet) || is(mPostesSet)) {
        mPostes.clear();
        mCategoriesTypes.clear();
    }
    if (is(mTiersSet)) mTiersTypes.clear();
    // The group-wide list announces every security it numbers again, one by one: the
    // totals are rebuilt once, by whoever renumbered (an account opened, closed, ticked,
    // or a securities set of a followed account changed).
    if (is(mTitresSet)) return true;
    if (mCompteTitresSets.count(sender) != 0) {
        UpdateTitresItems();
        RebuildTitres();
        return true;
    }
    if (is(mDevisesSet) && (code == kCPResourceChanged || code == kCPResourceRenamed || code == kCPResourceRemoved)) {
        Reset();
        Preload();
    } else if ((is(mArticlesSet) || is(mTiersSet)) && code == kCPResourceRemoved && mVentesLoaded) {
        CheckVentesItems();
    }
    return false;
}

bool VUVUserTotaux::HeardFromCompte(CPBroadcaster* sender, uint32_t code, void* data) {
    if (code == kVUVCompteLoadStart || code == kVUVCompteLoadEnd) {
        // The cash balances follow an account's bulk change once, at its end.
        if (code == kVUVCompteLoadStart) {
            ++mCompteBulks[sender];
            BeginTresorBulkChange();
        } else if (auto it = mCompteBulks.find(sender); it != mCompteBulks.end()) {
            if (--it->second == 0) mCompteBulks.erase(it);
            EndTresorBulkChange();
        }
        return true;
    }
    auto* compte = dynamic_cast<VUVCompte*>(sender);
    short position = 0;
    UserCompte entry;
    if (!compte || !CompteIndex(*compte, &position) || !mGroup.GetCompteInfos(position, &entry)) return false;
    switch (code) {
    case kVUVCompteDeviseChanged:
        Reset();
        Preload();
        break;
    case kVUVCompteReportChanged:
        UpdateReportValues();
        break;
    default:
        break;
    }
    if (!data || code < kVUVCompteOperationAdded || code > kVUVCompteSousOperationDeleted) return false;
    OperationChanged(*compte, entry, code, data);
    return true;
}

void VUVUserTotaux::OperationChanged(VUVCompte& compte, const UserCompte& entry, uint32_t code, void* data) {
    SetCompteDevise(compte);
    const bool bilan = entry.bilan, filtres = entry.filters, tresor = entry.tresor, titres = entry.titres,
               budget = entry.budget, pro = entry.pro;
    switch (code) {
    case kVUVCompteOperationAdded: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        AddOperation(compte, *m->operation, bilan, filtres, tresor, titres, budget, pro, pro, pro, false, false);
        break;
    }
    case kVUVCompteOperationModified: {
        auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
        ModifyOperation(compte, *m->oldOperation, *m->newOperation, bilan, filtres, tresor, titres, budget, pro, pro,
                        pro);
        break;
    }
    case kVUVCompteOperationDeleted: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        RemoveOperation(compte, *m->operation, bilan, filtres, tresor, titres, budget, pro, pro, pro);
        break;
    }
    case kVUVCompteSousOperationAdded: {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        AddSousOperation(compte, *m->operation, *m->sousOperation, bilan, filtres, budget, pro, pro, pro, false,
                         false);
        break;
    }
    case kVUVCompteSousOperationModified: {
        auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
        ModifySousOperation(compte, *m->operation, *m->oldSousOperation, *m->newSousOperation, bilan, filtres, budget,
                            pro, pro, pro);
        break;
    }
    default: {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        RemoveSousOperation(compte, *m->operation, *m->sousOperation, bilan, filtres, budget, pro, pro, pro);
        break;
    }
    }
}

bool VUVUserTotaux::CompteIndex(VUVCompte& compte, short* position) {
    auto it = mPositions.find(&compte);
    if (it == mPositions.end()) {
        short found = 0;
        if (!mGroup.GetCompteIndex(compte, &found)) found = 0;
        it = mPositions.emplace(&compte, found).first;
    }
    *position = it->second;
    return it->second != 0;
}

void VUVUserTotaux::Listen(VUVCompte& compte) {
    compte.AddListener(this, true);
    if (CPResourceSet* titres = compte.GetTitres()) {
        titres->AddListener(this, true);
        mCompteTitresSets.insert(titres);
    }
}

void VUVUserTotaux::StopListening(VUVCompte& compte) {
    compte.RemoveListener(this);
    // Its bulk changes will not be heard ending.
    if (auto it = mCompteBulks.find(&compte); it != mCompteBulks.end()) {
        for (int n = it->second; n > 0; --n) EndTresorBulkChange();
        mCompteBulks.erase(it);
    }
    if (CPResourceSet* titres = compte.GetTitres()) {
        titres->RemoveListener(this);
        mCompteTitresSets.erase(titres);
    }
}

// ---- modules

VUVTotauxModules VUVUserTotaux::EntryModules(const UserCompte& e) const {
    const bool pro = e.pro;
    return VUVTotauxModules(e.bilan, e.filters, e.tresor, e.titres, e.budget, pro, pro, pro, pro);
}

// The kinds counted by the entry flag that the group changes for a module kind.
VUVTotauxModules VUVUserTotaux::ModulesOfFlag(ModuleGlobal module) {
    VUVTotauxModules m(false, false, false, false, false, false, false, false, false);
    UserCompte probe;
    const Boolean* flag = VUVUserModuleFlag(probe, module);
    if (flag == &probe.bilan) m.bilan = true;
    else if (flag == &probe.filters) m.filtres = true;
    else if (flag == &probe.tresor) m.tresor = true;
    else if (flag == &probe.titres) m.titres = true;
    else if (flag == &probe.budget) m.budget = true;
    else if (flag == &probe.pro) m.tiers = m.affaires = m.extra1 = m.extra2 = true;
    return m;
}

bool VUVUserTotaux::AnyAccountModuleLoaded() const {
    return mBilanLoaded || mFiltresLoaded || mTresorLoaded || mTitresLoaded || mBudgetLoaded || mTiersLoaded ||
           mAffairesLoaded || mTdBLoaded;
}

void VUVUserTotaux::Reset() {
    ResetModules(VUVTotauxModules());
}

void VUVUserTotaux::Preload() {
    PreloadModules(VUVTotauxModules());
}

void VUVUserTotaux::ResetModules(const VUVTotauxModules& m) {
    if (m.extra1) {
        mVentesArticles.Clear();
        mVentesClients.Clear();
    }
    if (m.extra2) {
        mTdB.Clear();
        mEchues.clear();
    }
    VUVTotaux::ResetModules(m);
}

void VUVUserTotaux::PreloadModules(const VUVTotauxModules& asked) {
    // The kinds the kept form gives back need no walk.
    const VUVTotauxModules kept = TakeKeptTotaux();
    const VUVTotauxModules m(asked.bilan && !kept.bilan, asked.filtres && !kept.filtres,
                             asked.tresor && !kept.tresor, asked.titres, asked.budget && !kept.budget,
                             asked.tiers && !kept.tiers, asked.affaires && !kept.affaires,
                             asked.extra1 && !kept.extra1, asked.extra2 && !kept.extra2);
    BeforePreloadModules(m);
    const bool accounts = (m.bilan && mBilanLoaded) || (m.filtres && mFiltresLoaded) ||
                          (m.tresor && mTresorLoaded) || (m.titres && mTitresLoaded) ||
                          (m.budget && mBudgetLoaded) || (m.tiers && mTiersLoaded) ||
                          (m.affaires && mAffairesLoaded) || (m.extra2 && mTdBLoaded);
    if (accounts) {
        CPString title{kCPResourceSetPromptStrings, kVUVTotauxFiltresProgressIndex};
        CPProgressDial dial(title, 0, 3);
        const short count = mGroup.GetNbOfComptes();
        for (short i = 1; i <= count; ++i) {
            VUVUserCompteServices* open = nullptr;
            UserCompte entry;
            if (mGroup.GetNthCompte(i, &open, false) && mGroup.GetCompteInfos(i, &entry) && !open->IsBeingClosed()) {
                if (auto* compte = dynamic_cast<VUVCompte*>(open)) {
                    const VUVTotauxModules e = EntryModules(entry);
                    const VUVTotauxModules load(m.bilan && e.bilan, m.filtres && e.filtres, m.tresor && e.tresor,
                                                m.titres && e.titres, m.budget && e.budget, m.tiers && e.tiers,
                                                m.affaires && e.affaires, m.extra1 && e.extra1,
                                                m.extra2 && e.extra2);
                    LoadCompte(*compte, load, true, false);
                    Listen(*compte);
                }
            }
            dial.SetValue(short(i * 100 / count));
        }
    }
    const bool ventes = m.extra1 && mVentesLoaded, tdb = m.extra2 && mTdBLoaded;
    if (ventes || tdb)
        VUVForEachFacture(mGroup, [&](int32_t, const Facture& facture) {
            AddFactureToModules(facture, true, ventes, tdb, true);
        });
    AfterPreloadModules(m);
}

void VUVUserTotaux::LoadCompte(VUVCompteServices& services, const VUVTotauxModules& modules, bool quiet,
                               bool onlyToCompute) {
    VUVCompte& compte = Document(services);
    if (modules.tresor && mTresorLoaded) UpdateReportValues();
    SetCompteDevise(compte);
    // Translations by name stay valid for the walk: no record is renamed during it.
    FlagScope cache(mCacheIDs, true);
    struct Clear {
        std::unordered_map<uint64_t, short>& ids;
        ~Clear() { ids.clear(); }
    } clear{mIDs};
    VUVTotaux::LoadCompte(compte, modules, quiet, onlyToCompute);
}

void VUVUserTotaux::LoadCompte(VUVCompteServices& services, ModuleGlobal module, bool onlyToCompute) {
    VUVCompte& compte = Document(services);
    VUVTotauxModules m(false, false, false, false, false, false, false, false, false);
    switch (module) {
    case 4: m.tresor = true; break;
    case 5: m.bilan = true; break;
    case 6: m.filtres = true; break;
    case 7: m.titres = true; break;
    case 8: m.budget = true; break;
    case 16: m.tiers = true; break;
    case 17: m.affaires = true; break;
    case 20: m.extra1 = true; break;
    case 21: m.extra2 = true; break;
    default: return;
    }
    // Cash amounts join a cumulation already run: they are cumulated one by one.
    LoadCompte(compte, m, !m.tresor, onlyToCompute);
}

void VUVUserTotaux::RebuildTitres() {
    if (mTitresLoaded) ReloadTitres(CPPeriod(mTitresPeriod.GetBeginDate(), mTitresPeriod.GetEndDate()));
}

void VUVUserTotaux::LoadVentes() { LoadModule(kTotauxExtra1, mVentesLoaded); }
void VUVUserTotaux::LoadTdB() { LoadModule(kTotauxExtra2, mTdBLoaded); }

// ---- the accounts list

void VUVUserTotaux::CompteOpened(VUVUserCompteServices& account) {
    UpdateTitresItems();
    auto* compte = dynamic_cast<VUVCompte*>(&account);
    short position = 0;
    UserCompte entry;
    if (!compte || !mGroup.GetCompteIndex(account, &position) || !mGroup.GetCompteInfos(position, &entry)) return;
    if (!AnyAccountModuleLoaded()) return;
    VUVTotauxModules m = EntryModules(entry);
    // The securities are numbered again across the accounts: rebuilt whole.
    const bool titres = m.titres;
    m.titres = false;
    {
        TresorBulkScope bulk(*this);
        LoadCompte(*compte, m, false, false);
    }
    if (titres) RebuildTitres();
    Listen(*compte);
}

void VUVUserTotaux::CompteClosed(VUVUserCompteServices& account) {
    UpdateTitresItems();
    auto* compte = dynamic_cast<VUVCompte*>(&account);
    short position = 0;
    UserCompte entry;
    if (!mGroup.GetCompteIndex(account, &position) || !mGroup.GetCompteInfos(position, &entry)) return;
    const VUVTotauxModules e = EntryModules(entry);
    const VUVTotauxModules m(e.bilan && mBilanLoaded, e.filtres && mFiltresLoaded, e.tresor && mTresorLoaded,
                             e.titres && mTitresLoaded, e.budget && mBudgetLoaded, e.tiers && mTiersLoaded,
                             e.affaires && mAffairesLoaded, mVentesLoaded, e.extra2 && mTdBLoaded);
    if (compte) StopListening(*compte);
    const CPPeriod period(mTitresPeriod.GetBeginDate(), mTitresPeriod.GetEndDate());
    ResetModules(m);
    if (m.titres) mTitresPeriod = period;
    PreloadModules(m);
}

void VUVUserTotaux::CompteChecked(short position, ModuleGlobal module, bool ticked) {
    UpdateTitresItems();
    VUVUserCompteServices* open = nullptr;
    if (!mGroup.GetNthCompte(position, &open, false)) return;
    auto* compte = dynamic_cast<VUVCompte*>(open);
    if (!compte) return;
    VUVTotauxModules m = ModulesOfFlag(module);
    const bool titres = m.titres;
    m.titres = false;
    if (ticked) {
        m.extra1 = false; // sales come from invoices, not from accounts
        // Not quietly: a quiet load leaves the cash cumulations to a cumulating pass
        // that only an empty cumulation can take; the balances catch up once at the end.
        {
            TresorBulkScope bulk(*this);
            LoadCompte(*compte, m, false, false);
        }
        if (titres) RebuildTitres();
        Listen(*compte);
        return;
    }
    const VUVTotauxModules rebuild(m.bilan && mBilanLoaded, m.filtres && mFiltresLoaded, m.tresor && mTresorLoaded,
                                   false, m.budget && mBudgetLoaded, m.tiers && mTiersLoaded,
                                   m.affaires && mAffairesLoaded, false, m.extra2 && mTdBLoaded);
    // The account stays followed while another kind still counts it.
    UserCompte entry;
    if (!mGroup.GetCompteInfos(position, &entry) ||
        !(entry.bilan || entry.filters || entry.tresor || entry.titres || entry.budget || entry.pro))
        StopListening(*compte);
    ResetModules(rebuild);
    PreloadModules(rebuild);
    if (titres) RebuildTitres();
}

// ---- currencies

void VUVUserTotaux::SetCompteDevise(VUVUserCompteServices& compte) {
    mCompteDevise = compte.GetCompteDevise();
    mCompteDeviseID = mCompteDevise ? mGroup.DeviseCodeToId(mCompteDevise) : short(0);
}

double VUVUserTotaux::Convert(double amount) {
    // Zero stays zero: the rounding behind a conversion is not cheap.
    if (mCompteDevise == 0 || mCompteDeviseID == 1 || amount == 0.0) return amount;
    return mGroup.DeviseToMontant(mCompteDevise, amount);
}

void VUVUserTotaux::ConvertOperation(Operation& op) {
    if (mOpConverted || mCompteDevise == 0 || mCompteDeviseID == 1) return;
    op.montant = Convert(op.montant);
    op.montantTva = Convert(op.montantTva);
    op.montantSousOp = Convert(op.montantSousOp);
    op.montantTvaSousOp = Convert(op.montantTvaSousOp);
}

void VUVUserTotaux::ConvertSousOperation(SousOperation& s) {
    if (mSousOpConverted || mCompteDevise == 0 || mCompteDeviseID == 1) return;
    s.montant = Convert(s.montant);
    s.montantTva = Convert(s.montantTva);
}

void VUVUserTotaux::UpdateReportValues() {
    MontantSet sum;
    for (short i = 1, count = mGroup.GetNbOfComptes(); i <= count; ++i) {
        VUVUserCompteServices* open = nullptr;
        UserCompte entry;
        if (!mGroup.GetNthCompte(i, &open, false) || !mGroup.GetCompteInfos(i, &entry) || !entry.tresor ||
            open->IsBeingClosed())
            continue;
        MontantSet values;
        open->GetReportValues(values);
        SetCompteDevise(*open);
        sum.prevu = sum.prevu + Convert(values.prevu);
        sum.engage = sum.engage + Convert(values.engage);
        sum.pointe = sum.pointe + Convert(values.pointe);
    }
    SetReportValues(sum);
}

void VUVUserTotaux::UpdateFilterItems() {
    {
        CPString title{kCPResourceSetPromptStrings, kVUVTotauxFiltresProgressIndex};
        CPProgressDial dial(title, 0, 3);
        for (short i = 1, count = mGroup.GetNbOfComptes(); i <= count; ++i) {
            VUVUserCompteServices* open = nullptr;
            UserCompte entry;
            if (!mGroup.GetNthCompte(i, &open, false) || !mGroup.GetCompteInfos(i, &entry) || !entry.filters ||
                open->IsBeingClosed())
                continue;
            dial.SetValue(short(i * 100 / count));
            if (auto* compte = dynamic_cast<VUVCompte*>(open)) LoadCompte(*compte, ModuleGlobal(6), true);
        }
        dial.SetValue(100);
    }
    VUVTotaux::UpdateFilterItems();
}

// ---- operations and split lines

void VUVUserTotaux::AddOperation(VUVCompteServices& services, Operation& original, bool bilan, bool filtres, bool tresor,
                                 bool titres, bool budget, bool tiers, bool affaires, bool tdb, bool quiet,
                                 bool onlyToCompute) {
    VUVCompte& compte = Document(services);
    Operation op = original;
    ConvertOperation(op);
    VUVTotaux::AddOperation(compte, op, bilan, filtres, tresor, titres, budget, tiers, affaires, tdb, quiet,
                            onlyToCompute);
    if (tdb && mTdBLoaded)
        AddToTdBTotaux(compte, op.status, op.categorie, op.tiers, op.date, uint16_t(op.mois), op.montant >= 0,
                       op.montant - op.montantTva, quiet);
}

void VUVUserTotaux::RemoveOperation(VUVCompteServices& services, Operation& original, bool bilan, bool filtres,
                                    bool tresor, bool titres, bool budget, bool tiers, bool affaires, bool tdb) {
    VUVCompte& compte = Document(services);
    Operation op = original;
    ConvertOperation(op);
    VUVTotaux::RemoveOperation(compte, op, bilan, filtres, tresor, titres, budget, tiers, affaires, tdb);
    if (tdb && mTdBLoaded)
        AddToTdBTotaux(compte, op.status, op.categorie, op.tiers, op.date, uint16_t(op.mois), op.montant >= 0,
                       -(op.montant - op.montantTva), false);
}

void VUVUserTotaux::ModifyOperation(VUVCompteServices& services, Operation& oldOriginal, Operation& newOriginal, bool bilan,
                                    bool filtres, bool tresor, bool titres, bool budget, bool tiers, bool affaires,
                                    bool tdb) {
    VUVCompte& compte = Document(services);
    Operation oldOp = oldOriginal, newOp = newOriginal;
    ConvertOperation(oldOp);
    ConvertOperation(newOp);
    // The base takes the split lines back under the old operation and books them
    // again under the new one: they come from the account, the operations do not.
    mMovedSousOps = 0;
    {
        FlagScope converted(mOpConverted, true);
        VUVTotaux::ModifyOperation(compte, oldOp, newOp, bilan, filtres, tresor, titres, budget, tiers, affaires,
                                   tdb);
    }
    if (!(tdb && mTdBLoaded)) return;
    // What the operation's own keys hold: all of it once its lines were taken back,
    // else its amount less what its lines took.
    const bool whole = mMovedSousOps != 0;
    auto rest = [whole](const Operation& op) {
        const double montant = op.montant, tva = op.montantTva, sousOp = op.montantSousOp,
                     tvaSousOp = op.montantTvaSousOp;
        return whole ? montant - tva : (montant - sousOp) - (tva - tvaSousOp);
    };
    AddToTdBTotaux(compte, oldOp.status, oldOp.categorie, oldOp.tiers, oldOp.date, uint16_t(oldOp.mois),
                   oldOp.montant >= 0, -rest(oldOp), false);
    AddToTdBTotaux(compte, newOp.status, newOp.categorie, newOp.tiers, newOp.date, uint16_t(newOp.mois),
                   newOp.montant >= 0, rest(newOp), false);
}

void VUVUserTotaux::AddSousOperation(VUVCompteServices& services, Operation& opOriginal, SousOperation& sOriginal, bool bilan,
                                     bool filtres, bool budget, bool tiers, bool affaires, bool tdb, bool quiet,
                                     bool onlyToCompute) {
    VUVCompte& compte = Document(services);
    Operation op = opOriginal;
    SousOperation s = sOriginal;
    ConvertOperation(op);
    ConvertSousOperation(s);
    if (mOpConverted && !mSousOpConverted) ++mMovedSousOps;
    VUVTotaux::AddSousOperation(compte, op, s, bilan, filtres, budget, tiers, affaires, tdb, quiet, onlyToCompute);
    if (!(tdb && mTdBLoaded)) return;
    const double net = s.montant - s.montantTva;
    AddToTdBTotaux(compte, op.status, op.categorie, op.tiers, op.date, uint16_t(op.mois), op.montant >= 0, -net,
                   quiet);
    AddToTdBTotaux(compte, op.status, s.categorie, s.tiers, op.date, uint16_t(s.mois), s.montant >= 0, net, quiet);
}

void VUVUserTotaux::RemoveSousOperation(VUVCompteServices& services, Operation& opOriginal, SousOperation& sOriginal,
                                        bool bilan, bool filtres, bool budget, bool tiers, bool affaires, bool tdb) {
    VUVCompte& compte = Document(services);
    Operation op = opOriginal;
    SousOperation s = sOriginal;
    ConvertOperation(op);
    ConvertSousOperation(s);
    if (mOpConverted && !mSousOpConverted) ++mMovedSousOps;
    VUVTotaux::RemoveSousOperation(compte, op, s, bilan, filtres, budget, tiers, affaires, tdb);
    if (!(tdb && mTdBLoaded)) return;
    const double net = s.montant - s.montantTva;
    AddToTdBTotaux(compte, op.status, op.categorie, op.tiers, op.date, uint16_t(op.mois), op.montant >= 0, net,
                   false);
    AddToTdBTotaux(compte, op.status, s.categorie, s.tiers, op.date, uint16_t(s.mois), s.montant >= 0, -net, false);
}

void VUVUserTotaux::ModifySousOperation(VUVCompteServices& services, Operation& opOriginal, SousOperation& oldOriginal,
                                        SousOperation& newOriginal, bool bilan, bool filtres, bool budget,
                                        bool tiers, bool affaires, bool tdb) {
    VUVCompte& compte = Document(services);
    Operation op = opOriginal;
    SousOperation oldS = oldOriginal, newS = newOriginal;
    ConvertOperation(op);
    ConvertSousOperation(oldS);
    ConvertSousOperation(newS);
    {
        // The base undoes and redoes the line through the two calls above: the
        // amounts it hands them are converted already.
        FlagScope opConverted(mOpConverted, true);
        FlagScope sousOpConverted(mSousOpConverted, true);
        VUVTotaux::ModifySousOperation(compte, op, oldS, newS, bilan, filtres, budget, tiers, affaires, tdb);
    }
    if (!(tdb && mTdBLoaded)) return;
    const double oldNet = oldS.montant - oldS.montantTva, newNet = newS.montant - newS.montantTva;
    const bool opIncome = op.montant >= 0;
    const uint16_t opMois = uint16_t(op.mois);
    AddToTdBTotaux(compte, op.status, op.categorie, op.tiers, op.date, opMois, opIncome, oldNet, false);
    AddToTdBTotaux(compte, op.status, oldS.categorie, oldS.tiers, op.date, uint16_t(oldS.mois), oldS.montant >= 0,
                   -oldNet, false);
    AddToTdBTotaux(compte, op.status, op.categorie, op.tiers, op.date, opMois, opIncome, -newNet, false);
    AddToTdBTotaux(compte, op.status, newS.categorie, newS.tiers, op.date, uint16_t(newS.mois), newS.montant >= 0,
                   newNet, false);
}

// ---- account ids into group ids

short VUVUserTotaux::GroupID(CPResourceSet* accountSet, CPResourceSet* groupSet, short id) {
    if (!accountSet || !groupSet || id == 0) return 0;
    const uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(accountSet)) << 16) ^ uint16_t(id);
    if (mCacheIDs) {
        auto it = mIDs.find(key);
        if (it != mIDs.end()) return it->second;
    }
    short groupID = 0;
    Str255 name = {};
    if (accountSet->ResourceExists(id)) {
        accountSet->GetResourceName(id, name);
        if (name[0] && groupSet->ResourceExists(name)) groupID = groupSet->GetResourceID(name);
    }
    if (mCacheIDs) mIDs.emplace(key, groupID);
    return groupID;
}

short VUVUserTotaux::PosteOf(short categorie) {
    auto [it, added] = mPostes.try_emplace(categorie, short(0));
    if (added) it->second = VUVTotaux::PosteOf(categorie);
    return it->second;
}

// A record the group does not hold is read as a default one: an expense category,
// a client.
uint8_t VUVUserTotaux::CategorieType(short id) {
    return CachedType<Categorie>(mCategoriesTypes, mCategoriesSet, id);
}

uint8_t VUVUserTotaux::TiersType(short id) {
    return CachedType<UserTiers>(mTiersTypes, mTiersSet, id);
}

bool VUVUserTotaux::CountedID(VUVCompteServices& services, CountedSet set, short& id, double amount) {
    VUVCompte& compte = Document(services);
    if (amount == 0.0 || (id == 0 && set != CountedSet::kCategories)) return false;
    if (set == CountedSet::kTiers)
        id = GroupID(compte.GetTiers(), mTiersSet, id);
    else if (set == CountedSet::kAffaires)
        id = GroupID(compte.GetAffaires(), mAffairesSet, id);
    else
        id = GroupID(compte.GetCategories(), mCategoriesSet, id);
    return true;
}

// ---- securities

void VUVUserTotaux::UpdateTitresItems() {
    if (mTitresSet) mTitresSet->Update();
}

bool VUVUserTotaux::LoadTitreInitialValues(short id, Titre& titre, TitreTotalItem* item) {
    VUVUserCompteServices* holder = nullptr;
    if (!mTitresSet || !mTitresSet->GetCompte(id, &holder) || !holder) return false;
    Titre copy = titre;
    SetCompteDevise(*holder);
    if (mCompteDevise != 0 && mCompteDeviseID != 1) ConvertPrices(copy, [this](double v) { return Convert(v); });
    return VUVTotaux::LoadTitreInitialValues(id, copy, item);
}

void VUVUserTotaux::AddToTitreTotaux(VUVCompteServices& services, short titre, uint32_t date, OpStatus status, bool purchase,
                                     double quantity, double amount, bool quiet) {
    VUVCompte& compte = Document(services);
    short id = 0;
    if (!mTitresSet || !mTitresSet->GetTitreID(compte, titre, &id)) return;
    VUVTotaux::AddToTitreTotaux(compte, titre, id, date, status, purchase, quantity, amount, quiet);
}

void VUVUserTotaux::AddToTitreTotaux(VUVCompteServices& services, short itemId, Titre& titre, uint32_t date, OpStatus status,
                                     bool purchase, double quantity, double amount, bool quiet) {
    VUVCompte& compte = Document(services);
    Titre copy = titre;
    const uint32_t devise = compte.GetCompteDevise();
    if (devise != 0 && mGroup.DeviseCodeToId(devise) != 1)
        ConvertPrices(copy, [&](double v) { return mGroup.DeviseToMontant(devise, v); });
    VUVTotaux::AddToTitreTotaux(compte, itemId, copy, date, status, purchase, quantity, amount, quiet);
}

uint32_t VUVUserTotaux::GetTitreDeviseCode(short id) {
    VUVUserCompteServices* holder = nullptr;
    if (!mTitresSet || !mTitresSet->GetCompte(id, &holder) || !holder) return 0;
    return holder->GetCompteDevise();
}

void VUVUserTotaux::GetTitrePeriodTotal(const CPPeriod& period, short id, TitreTotalValues* out) {
    VUVUserCompteServices* holder = nullptr;
    short titre = 0;
    if (!mTitresSet || !mTitresSet->GetTitreInfos(id, &holder, &titre)) return;
    if (auto* compte = dynamic_cast<VUVCompte*>(holder))
        VUVTotaux::GetTitrePeriodTotal(*compte, period, titre, id, out);
}

void VUVUserTotaux::GetTitrePeriodFisc(const CPPeriod& period, short id, double* gain, float* percentage,
                                       double* startPrice, double* endPrice, bool prevu, bool engage, bool pointe) {
    VUVUserCompteServices* holder = nullptr;
    short titre = 0;
    if (!mTitresSet || !mTitresSet->GetTitreInfos(id, &holder, &titre)) return;
    auto* compte = dynamic_cast<VUVCompte*>(holder);
    if (!compte) return;
    VUVTotaux::GetTitrePeriodFisc(*compte, period, titre, id, gain, percentage, startPrice, endPrice, prevu, engage,
                                  pointe);
    const uint32_t devise = compte->GetCompteDevise();
    if (devise != 0 && mGroup.DeviseCodeToId(devise) != 1) {
        *gain = mGroup.DeviseToMontant(devise, *gain);
        *startPrice = mGroup.DeviseToMontant(devise, *startPrice);
        *endPrice = mGroup.DeviseToMontant(devise, *endPrice);
    }
}

// ---- invoices

void VUVUserTotaux::AddFactureToModules(const Facture& f, bool add, bool ventes, bool tdb, bool quiet) {
    // A deleted document is counted nowhere.
    if (f.header.header.deleted) return;
    if (ventes && f.header.etat == kEtatFacture) {
        for (uint32_t n = 1, count = f.lignes.GetNumItems(); n <= count; ++n) {
            LigneFacture ligne;
            f.lignes.GetArrayItem(n, ligne);
            const double remise = ligne.remise, pu = ligne.pu, q = ligne.quantity;
            const double net = (100 - remise) * pu / 100;
            const double quantity = add ? q : -q;
            AddToVenteParArticlesTotaux(ligne.article, f.header.date, uint16_t(f.header.mois), quantity, net, quiet);
            AddToVenteParClientsTotaux(f.header.client, f.header.date, uint16_t(f.header.mois), quantity, net,
                                       quiet);
        }
    }
    if (tdb) AddToTdBTotaux(f, add, quiet);
}

void VUVUserTotaux::AddFacture(const Facture& facture, bool) {
    AddFactureToModules(facture, true, mVentesLoaded, mTdBLoaded, false);
}

void VUVUserTotaux::DeleteFacture(const Facture& facture) {
    AddFactureToModules(facture, false, mVentesLoaded, mTdBLoaded, false);
}

void VUVUserTotaux::ModifyFacture(const Facture& oldFacture, const Facture& newFacture) {
    AddFactureToModules(oldFacture, false, mVentesLoaded, mTdBLoaded, false);
    AddFactureToModules(newFacture, true, mVentesLoaded, mTdBLoaded, false);
}

// ---- sales

void VUVUserTotaux::AddVente(CPArray_T<VentesTotalItem>& array, short id, uint32_t date, uint16_t month,
                             double quantity, double pu, bool quiet) {
    const uint16_t year = MonthDateToYear(month, date);
    const double amount = quantity * pu;
    if (quantity == 0.0 && amount == 0.0) return;
    VentesTotalItem key(month, year, id);
    uint32_t index = 0;
    bool exact = false;
    if (array.GetNumItems() && array.FindSortedItem(&key, nullptr, &sCompareVentesTotalItem, &index, &exact) &&
        exact) {
        VentesTotalItem item;
        array.GetArrayItem(index, item);
        item.quantity = item.quantity + quantity;
        item.amount = item.amount + amount;
        array.SetArrayItem(index, item);
    } else {
        key.quantity = quantity;
        key.amount = amount;
        array.InsertSortedItem(key, nullptr, &sCompareVentesTotalItem);
    }
    if (!quiet) {
        VentesItemChange change{month, year, id};
        BroadcastMessage(kVUVTotauxMessage, kVUVTotauxVentesChanged, &change);
    }
}

void VUVUserTotaux::AddToVenteParArticlesTotaux(short id, uint32_t date, uint16_t month, double quantity,
                                                double pu, bool quiet) {
    AddVente(mVentesArticles, id, date, month, quantity, pu, quiet);
}

void VUVUserTotaux::AddToVenteParClientsTotaux(short id, uint32_t date, uint16_t month, double quantity, double pu,
                                               bool quiet) {
    AddVente(mVentesClients, id, date, month, quantity, pu, quiet);
}

void VUVUserTotaux::VentesRow(const CPArray_T<VentesTotalItem>& array, short id, uint16_t fromMonth,
                              uint16_t fromYear, uint16_t toMonth, uint16_t toYear, CPArray_T<VentesTotalItem>& out,
                              double* amount, double* quantity) {
    out.Clear();
    *amount = *quantity = 0;
    if (fromMonth < 1 || fromMonth > 12) return;
    const VentesTotalItem first(fromMonth, fromYear, id);
    uint32_t index = 0;
    bool exact = false;
    if (!array.GetNumItems() || !array.FindSortedItem(&first, nullptr, &sCompareVentesTotalItem, &index, &exact))
        index = array.GetNumItems() + 1;
    for (uint16_t month = fromMonth, year = fromYear; MonthNotAfter(month, year, toMonth, toYear);
         NextMonth(month, year)) {
        VentesTotalItem item(month, year, id);
        if (index <= array.GetNumItems()) {
            VentesTotalItem stored;
            array.GetArrayItem(index, stored);
            if (stored.id == id && stored.year == year && stored.month == month) {
                item = stored;
                *amount += stored.amount;
                *quantity += stored.quantity;
                ++index;
            }
        }
        out.AddItem(item);
    }
}

void VUVUserTotaux::VentesParArticlesTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear,
                                                   uint16_t toMonth, uint16_t toYear,
                                                   CPArray_T<VentesTotalItem>& array, double* amount,
                                                   double* quantity) {
    if (!mVentesLoaded) LoadVentes();
    VentesRow(mVentesArticles, id, fromMonth, fromYear, toMonth, toYear, array, amount, quantity);
}

void VUVUserTotaux::VentesParClientsTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear,
                                                  uint16_t toMonth, uint16_t toYear,
                                                  CPArray_T<VentesTotalItem>& array, double* amount,
                                                  double* quantity) {
    if (!mVentesLoaded) LoadVentes();
    VentesRow(mVentesClients, id, fromMonth, fromYear, toMonth, toYear, array, amount, quantity);
}

void VUVUserTotaux::GetVente(const CPArray_T<VentesTotalItem>& array, short id, uint16_t month, uint16_t year,
                             double* amount, double* quantity) {
    *amount = *quantity = 0;
    const VentesTotalItem key(month, year, id);
    uint32_t index = 0;
    bool exact = false;
    if (array.GetNumItems() && array.FindSortedItem(&key, nullptr, &sCompareVentesTotalItem, &index, &exact) &&
        exact) {
        VentesTotalItem item;
        array.GetArrayItem(index, item);
        *amount = item.amount;
        *quantity = item.quantity;
    }
}

void VUVUserTotaux::GetVentesParArticlesTotaux(short id, uint16_t month, uint16_t year, double* amount,
                                               double* quantity) {
    if (!mVentesLoaded) LoadVentes();
    GetVente(mVentesArticles, id, month, year, amount, quantity);
}

void VUVUserTotaux::GetVentesParClientsTotaux(short id, uint16_t month, uint16_t year, double* amount,
                                              double* quantity) {
    if (!mVentesLoaded) LoadVentes();
    GetVente(mVentesClients, id, month, year, amount, quantity);
}

void VUVUserTotaux::CheckVentesItems() {
    if (!mVentesLoaded) LoadVentes();
    auto zero = [](const VentesTotalItem& item) {
        const double amount = item.amount;
        return amount > -0.0001 && amount < 0.0001;
    };
    for (uint32_t i = mVentesArticles.GetNumItems(); i >= 1; --i) {
        VentesTotalItem item;
        mVentesArticles.GetArrayItem(i, item);
        if (zero(item) || (item.id != 0 && (!mArticlesSet || !mArticlesSet->ResourceExists(short(item.id)))))
            mVentesArticles.DeleteItem(i);
    }
    for (uint32_t i = mVentesClients.GetNumItems(); i >= 1; --i) {
        VentesTotalItem item;
        mVentesClients.GetArrayItem(i, item);
        bool client = item.id == 0;
        UserTiers tiers;
        if (!client && mTiersSet && mTiersSet->ReadResource(short(item.id), &tiers, sizeof tiers))
            client = tiers.type == 1;
        if (zero(item) || !client) mVentesClients.DeleteItem(i);
    }
}

// ---- dashboard

uint32_t VUVUserTotaux::TdBItemIndex(uint16_t month, uint16_t year) {
    TdBTotalItem key(month, year);
    uint32_t index = 0;
    bool exact = false;
    if (mTdB.GetNumItems() && mTdB.FindSortedItem(&key, nullptr, &sCompareTdBTotalItem, &index, &exact) && exact)
        return index;
    mTdB.InsertSortedItem(key, nullptr, &sCompareTdBTotalItem, &index);
    return index;
}

void VUVUserTotaux::AddToTdBTotaux(VUVCompte& compte, OpStatus status, short categorie, short tiers, uint32_t date,
                                   uint16_t month, bool income, double amount, bool quiet) {
    if (amount == 0.0 || (categorie == 0 && tiers == 0)) return;
    // The shares of one operation share its date and month.
    if (date != mYearDate || month != mYearMonth || mYearMonth == 0) {
        mYear = MonthDateToYear(month, date);
        mYearDate = date;
        mYearMonth = month;
    }
    const uint16_t year = mYear;
    // In place: the item is large and one share touches a few of its sets.
    TdBTotalItem& item = *mTdB.ItemAt(TdBItemIndex(month, year));
    if (categorie != 0) {
        item.categories.Add(status, amount, income);
        const int type = CategorieType(GroupID(compte.GetCategories(), mCategoriesSet, categorie));
        if (type == 1) item.depenses.Add(status, amount, income);
        else if (type == 2) item.recettes.Add(status, amount, income);
        else if (type >= 3) item.autres.Add(status, amount, income);
    }
    if (tiers != 0) {
        item.tiers.Add(status, amount, income);
        switch (TiersType(GroupID(compte.GetTiers(), mTiersSet, tiers))) {
        case 1: item.clients.Add(status, amount, income); break;
        case 2: item.fournisseurs.Add(status, amount, income); break;
        case 4: item.autresTiers.Add(status, amount, income); break;
        case 5: item.associes.Add(status, amount, income); break;
        default: break;
        }
    }
    if (!quiet) {
        TdBItemChange change{month, year};
        BroadcastMessage(kVUVTotauxMessage, kVUVTotauxTdBChanged, &change);
    }
}

void VUVUserTotaux::BookTdBCount(uint32_t date, TdBCount TdBTotalItem::*field, double amount, bool add) {
    uint16_t month = 0, year = 0;
    MonthOf(date, &month, &year);
    TdBCount& count = mTdB.ItemAt(TdBItemIndex(month, year))->*field;
    count.count += add ? 1 : -1;
    count.amount = count.amount + (add ? amount : -amount);
}

void VUVUserTotaux::AddToTdBTotaux(const Facture& f, bool add, bool quiet) {
    const FactureHeader& h = f.header;
    auto told = [&](uint32_t date) {
        if (quiet) return;
        TdBItemChange change{0, 0};
        MonthOf(date, &change.month, &change.year);
        BroadcastMessage(kVUVTotauxMessage, kVUVTotauxTdBChanged, &change);
    };
    const double totalHT = h.total_ht, solde = h.solde;
    if (h.etat == kEtatFacture) {
        BookTdBCount(h.date, &TdBTotalItem::factures, totalHT, add);
        told(h.date);
        if (!h.soldee) {
            BookTdBCount(h.date, &TdBTotalItem::facturesOuvertes, solde, add);
            // Uncounting takes off the overdue share only when counting added one,
            // whatever the date is now.
            const int32_t key = int32_t(h.header.dataID);
            bool echue = false;
            if (add) {
                echue = CPGetDate() > h.echeance;
                if (echue) mEchues.insert(key);
            } else {
                echue = mEchues.erase(key) != 0;
            }
            if (echue) BookTdBCount(h.date, &TdBTotalItem::facturesEchues, solde, add);
            told(h.date);
        }
    }
    if (h.no_devis[0] != 0 && h.date_devis != 0) {
        BookTdBCount(h.date_devis, &TdBTotalItem::devis, totalHT, add);
        if (h.etat == kEtatFacture) BookTdBCount(h.date_devis, &TdBTotalItem::devisConvertis, totalHT, add);
        told(h.date_devis);
    }
}

void VUVUserTotaux::TdBTotauxToArray(uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                                     CPArray_T<TdBTotalItem>& array, TdBTotalItem* total) {
    if (!mTdBLoaded) LoadTdB();
    array.Clear();
    *total = TdBTotalItem();
    if (fromMonth < 1 || fromMonth > 12) return;
    const TdBTotalItem first(fromMonth, fromYear);
    uint32_t index = 0;
    bool exact = false;
    if (!mTdB.GetNumItems() || !mTdB.FindSortedItem(&first, nullptr, &sCompareTdBTotalItem, &index, &exact))
        index = mTdB.GetNumItems() + 1;
    for (uint16_t month = fromMonth, year = fromYear; MonthNotAfter(month, year, toMonth, toYear);
         NextMonth(month, year)) {
        TdBTotalItem item(month, year);
        if (index <= mTdB.GetNumItems()) {
            TdBTotalItem stored;
            mTdB.GetArrayItem(index, stored);
            if (stored.year == year && stored.month == month) {
                item = stored;
                *total = *total + stored;
                ++index;
            }
        }
        array.AddItem(item);
    }
}

void VUVUserTotaux::GetTdBTotaux(uint16_t month, uint16_t year, TdBTotalItem* out) {
    if (!mTdBLoaded) LoadTdB();
    *out = TdBTotalItem(month, year);
    const TdBTotalItem key(month, year);
    uint32_t index = 0;
    bool exact = false;
    if (mTdB.GetNumItems() && mTdB.FindSortedItem(&key, nullptr, &sCompareTdBTotalItem, &index, &exact) && exact)
        mTdB.GetArrayItem(index, *out);
}

// ---- kept invoice-list rows and the stream form

void VUVUserTotaux::SetPreloadFacturesArray(const CPArray_T<FacturesDataItem>& rows) {
    mPreloadFactures.Clear();
    for (uint32_t i = 1; i <= rows.GetNumItems(); ++i) {
        FacturesDataItem row;
        rows.GetArrayItem(i, row);
        mPreloadFactures.AddItem(row);
    }
}

bool VUVUserTotaux::GetPreloadFacturesArray(CPArray_T<FacturesDataItem>** rows) {
    if (!mPreloadFacturesValid) return false;
    *rows = &mPreloadFactures;
    mPreloadFacturesValid = false;
    return true;
}

void VUVUserTotaux::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    stream.WriteVersion(kStreamVersion, encoding);
    VUVTotauxWriteLong(stream, kMarkerRows, encoding);
    const uint32_t count = mPreloadFactures.GetNumItems();
    VUVTotauxWriteLong(stream, count, encoding);
    VUVTotauxWriteLong(stream, kStoredRowSize, encoding);
    for (uint32_t i = 1; i <= count; ++i) {
        FacturesDataItem row;
        mPreloadFactures.GetArrayItem(i, row);
        row.Encode(encoding);
        unsigned char bytes[kStoredRowSize] = {};
        std::memcpy(bytes, &row, sizeof row);
        stream.WriteData(bytes, int32_t(kStoredRowSize));
    }
    VUVTotauxWriteLong(stream, kMarkerEnd, encoding);
}

void VUVUserTotaux::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    uint32_t version = 0;
    stream.ReadVersion(version, encoding);
    if (version != kStreamVersion) throw short(kVUVTotauxBadVersion);
    VUVTotauxCheckMarker(stream, kMarkerRows, encoding);
    const uint32_t count = VUVTotauxReadLong(stream, encoding), size = VUVTotauxReadLong(stream, encoding);
    if (size != kStoredRowSize) throw CPException(kVUVCompteAlertStrings, kVUVTotauxDamagedIndex);
    // The count comes from outside: nothing is allocated beyond what the stream holds.
    if (uint64_t(count) * kStoredRowSize > uint64_t(std::max<int32_t>(stream.GetRemaining(), 0)))
        throw CPException(kEofErr);
    CPEncodableArray_T<FacturesDataItem> rows;
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char bytes[kStoredRowSize];
        VUVTotauxReadExactly(stream, bytes, int32_t(kStoredRowSize));
        FacturesDataItem row;
        std::memcpy(&row, bytes, sizeof row);
        row.Decode(encoding);
        rows.AddItem(row);
    }
    mPreloadFactures.Clear();
    for (uint32_t i = 1; i <= rows.GetNumItems(); ++i) {
        FacturesDataItem row;
        rows.GetArrayItem(i, row);
        mPreloadFactures.AddItem(row);
    }
    mPreloadFacturesValid = true;
    VUVTotauxCheckMarker(stream, kMarkerEnd, encoding);
}

bool VUVUserTotaux::ReadStream(CPStream& stream, const CPDataEncoding& encoding) {
    try {
        GetFrom(stream, encoding);
        return true;
    } catch (const CPException&) {
    } catch (short) {
    }
    mPreloadFactures.Clear();
    mPreloadFacturesValid = false;
    Reset();
    Preload();
    return false;
}

// ---- totals kept in the group file

namespace {

constexpr uint32_t kKeptVersion = 1;
enum : uint32_t {
    kMarkerKeptBilan = 0x4B424C4Eu,
    kMarkerKeptFiltres = 0x4B464C54u,
    kMarkerKeptTresor = 0x4B545253u,
    kMarkerKeptBudget = 0x4B424447u,
    kMarkerKeptTiers = 0x4B544953u,
    kMarkerKeptAffaires = 0x4B414646u,
    kMarkerKeptVentes = 0x4B56454Eu,
    kMarkerKeptTdB = 0x4B544442u,
    kMarkerKeptEnd = 0x4B454E44u,
};
enum : uint8_t {
    kKeptBilan = 1 << 0,
    kKeptFiltres = 1 << 1,
    kKeptTresor = 1 << 2,
    kKeptBudget = 1 << 3,
    kKeptTiers = 1 << 4,
    kKeptAffaires = 1 << 5,
    kKeptVentes = 1 << 6,
    kKeptTdB = 1 << 7,
};

VUVTotauxModules KindsOf(uint8_t bits) {
    return VUVTotauxModules(bits & kKeptBilan, bits & kKeptFiltres, bits & kKeptTresor, false, bits & kKeptBudget,
                            bits & kKeptTiers, bits & kKeptAffaires, bits & kKeptVentes, bits & kKeptTdB);
}

void WriteStamp(CPStream& stream, uint64_t stamp, const CPDataEncoding& encoding) {
    VUVTotauxWriteLong(stream, uint32_t(stamp >> 32), encoding);
    VUVTotauxWriteLong(stream, uint32_t(stamp), encoding);
}

uint64_t ReadStamp(CPStream& stream, const CPDataEncoding& encoding) {
    const uint64_t high = VUVTotauxReadLong(stream, encoding);
    return high << 32 | VUVTotauxReadLong(stream, encoding);
}

// The kept form's pieces, written.
struct KeptWriter {
    CPStream& stream;
    const CPDataEncoding& encoding;

    void Marker(uint32_t marker) { VUVTotauxWriteLong(stream, marker, encoding); }
    void Set(const ExtMontantSet& set) { VUVTotauxWriteSet(stream, set, encoding); }
    template <class T> void Table(const T& table) { table.PutTo(stream, encoding); }
    // In order: the same state always gives the same bytes.
    void Numbers(const std::unordered_set<int32_t>& numbers) {
        std::vector<int32_t> sorted(numbers.begin(), numbers.end());
        std::sort(sorted.begin(), sorted.end());
        VUVTotauxWriteLong(stream, uint32_t(sorted.size()), encoding);
        for (int32_t number : sorted)
            VUVTotauxWriteLong(stream, uint32_t(number), encoding);
    }
};

// The kept form's pieces, read and checked.
struct KeptReader {
    CPStream& stream;
    const CPDataEncoding& encoding;

    void Marker(uint32_t marker) { VUVTotauxCheckMarker(stream, marker, encoding); }
    void Set(ExtMontantSet& set) { set = VUVTotauxReadSet(stream, encoding); }
    template <class T> void Table(T& table) { table.GetFrom(stream, encoding); }
    void Numbers(std::unordered_set<int32_t>& numbers) {
        const uint32_t count = VUVTotauxReadLong(stream, encoding);
        if (uint64_t(count) * 4 > uint64_t(std::max<int32_t>(stream.GetRemaining(), 0))) throw CPException(kEofErr);
        numbers.clear();
        for (uint32_t i = 0; i < count; ++i)
            numbers.insert(int32_t(VUVTotauxReadLong(stream, encoding)));
    }
};

} // namespace

bool VUVUserTotaux::GetStateStamp(uint64_t* stamp) {
    uint64_t h = PlatformHashMix(kKeptVersion, uint64_t(mTiersTTC) << 1 | uint64_t(mAffairesTTC));
    for (short i = 1, count = mGroup.GetNbOfComptes(); i <= count; ++i) {
        VUVUserCompteServices* open = nullptr;
        UserCompte entry;
        if (!mGroup.GetNthCompte(i, &open, false) || !mGroup.GetCompteInfos(i, &entry) || open->IsBeingClosed())
            continue;
        auto* compte = dynamic_cast<VUVCompte*>(open);
        uint64_t own = 0;
        if (!compte || !compte->GetTotauxStamp(&own)) return false;
        const uint64_t ticks = uint64_t(entry.bilan != 0) | uint64_t(entry.filters != 0) << 1 |
                               uint64_t(entry.tresor != 0) << 2 | uint64_t(entry.titres != 0) << 3 |
                               uint64_t(entry.budget != 0) << 4 | uint64_t(entry.pro != 0) << 5;
        h = PlatformHashMix(PlatformHashMix(PlatformHashMix(h, uint64_t(i)), ticks), own);
    }
    CPResourceSet* sets[] = {mDevisesSet, mCategoriesSet, mAffectationsSet, mModesSet, mPostesSet, mFiltersSet,
                             mFiltersSetsSet, mTiersSet, mAffairesSet, mArticlesSet, mTauxTVASet};
    for (CPResourceSet* set : sets)
        h = set ? set->GetContentHash(h) : PlatformHashMix(h, 0);
    uint64_t factures = 0;
    if (!mGroup.GetFacturesStamp(&factures)) return false;
    *stamp = PlatformHashMix(h, factures);
    return true;
}

bool VUVUserTotaux::HasTotauxToKeep() const {
    return mKeptPending || mPreloadFactures.GetNumItems() > 0 || mBilanLoaded || mFiltresLoaded || mTresorLoaded ||
           mBudgetLoaded || mTiersLoaded || mAffairesLoaded || mVentesLoaded || mTdBLoaded;
}

bool VUVUserTotaux::PutKeptTotaux(CPStream& stream, const CPDataEncoding& encoding) {
    uint64_t stamp = 0;
    if (!GetStateStamp(&stamp)) return false;
    // Not taken yet and still true: the form read is the state, word for word.
    if (mKeptPending && stamp == mKeptStamp && encoding == mKeptEncoding) {
        stream.WriteData(mKeptBytes.data(), int32_t(mKeptBytes.size()));
        return true;
    }
    stream.WriteVersion(kKeptVersion, encoding);
    WriteStamp(stream, stamp, encoding);
    WriteKeptTotaux(stream, encoding);
    return true;
}

void VUVUserTotaux::WriteKeptTotaux(CPStream& stream, const CPDataEncoding& encoding) const {
    const uint8_t bits = uint8_t((mBilanLoaded ? kKeptBilan : 0) | (mFiltresLoaded ? kKeptFiltres : 0) |
                                 (mTresorLoaded ? kKeptTresor : 0) | (mBudgetLoaded ? kKeptBudget : 0) |
                                 (mTiersLoaded ? kKeptTiers : 0) | (mAffairesLoaded ? kKeptAffaires : 0) |
                                 (mVentesLoaded ? kKeptVentes : 0) | (mTdBLoaded ? kKeptTdB : 0));
    stream.WriteData(&bits, 1);
    KeptWriter writer{stream, encoding};
    ExchangeKept(*this, writer, KindsOf(bits));
}

void VUVUserTotaux::SetKeptTotaux(std::vector<unsigned char> bytes, const CPDataEncoding& encoding) {
    mKeptPending = false;
    std::vector<unsigned char>().swap(mKeptBytes);
    try {
        CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
        uint32_t version = 0;
        stream.ReadVersion(version, encoding);
        if (version != kKeptVersion) return;
        mKeptStamp = ReadStamp(stream, encoding);
    } catch (const CPException&) {
        return;
    }
    mKeptBytes = std::move(bytes);
    mKeptEncoding = encoding;
    mKeptPending = true;
}

VUVTotauxModules VUVUserTotaux::TakeKeptTotaux() {
    VUVTotauxModules none(false, false, false, false, false, false, false, false, false);
    if (!mKeptPending) return none;
    mKeptPending = false;
    std::vector<unsigned char> bytes = std::move(mKeptBytes);
    mKeptBytes.clear();
    uint64_t stamp = 0;
    if (!GetStateStamp(&stamp) || stamp != mKeptStamp) return none;

    const bool was[] = {mBilanLoaded, mFiltresLoaded, mTresorLoaded, mBudgetLoaded,
                        mTiersLoaded, mAffairesLoaded, mVentesLoaded, mTdBLoaded};
    VUVTotauxModules kinds = none;
    bool failed = false;
    try {
        CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
        uint32_t version = 0;
        stream.ReadVersion(version, mKeptEncoding);
        ReadStamp(stream, mKeptEncoding);
        uint8_t bits = 0;
        VUVTotauxReadExactly(stream, &bits, 1);
        kinds = KindsOf(bits);
        ReadKeptTotaux(stream, mKeptEncoding, kinds);
    } catch (const CPException&) {
        failed = true;
    } catch (short) {
        failed = true;
    }
    if (failed) {
        // Written by another build or cut short: what was read goes, the walk rebuilds.
        ResetModules(kinds);
        mBilanLoaded = was[0], mFiltresLoaded = was[1], mTresorLoaded = was[2], mBudgetLoaded = was[3];
        mTiersLoaded = was[4], mAffairesLoaded = was[5], mVentesLoaded = was[6], mTdBLoaded = was[7];
        return none;
    }
    mKeptTaken = true;
    mBilanLoaded |= kinds.bilan;
    mFiltresLoaded |= kinds.filtres;
    mTresorLoaded |= kinds.tresor;
    mBudgetLoaded |= kinds.budget;
    mTiersLoaded |= kinds.tiers;
    mAffairesLoaded |= kinds.affaires;
    mVentesLoaded |= kinds.extra1;
    mTdBLoaded |= kinds.extra2;
    // The counted accounts are followed as a walk would have left them.
    for (short i = 1, count = mGroup.GetNbOfComptes(); i <= count; ++i) {
        VUVUserCompteServices* open = nullptr;
        UserCompte entry;
        if (mGroup.GetNthCompte(i, &open, false) && mGroup.GetCompteInfos(i, &entry) && !open->IsBeingClosed())
            if (auto* compte = dynamic_cast<VUVCompte*>(open)) Listen(*compte);
    }
    // The cash curves start from the accounts' carried-forward values of today.
    if (kinds.tresor) UpdateReportValues();
    return kinds;
}

void VUVUserTotaux::ReadKeptTotaux(CPStream& stream, const CPDataEncoding& encoding, const VUVTotauxModules& kinds) {
    KeptReader reader{stream, encoding};
    ExchangeKept(*this, reader, kinds);
}

template <class Self, class IO> void VUVUserTotaux::ExchangeKept(Self& self, IO& io, const VUVTotauxModules& kinds) {
    if (kinds.bilan) {
        io.Marker(kMarkerKeptBilan);
        io.Set(self.mCategoriesTotal);
        io.Table(self.mCategories);
    }
    if (kinds.filtres) {
        io.Marker(kMarkerKeptFiltres);
        io.Table(self.mFiltres);
    }
    if (kinds.tresor) {
        io.Marker(kMarkerKeptTresor);
        io.Table(self.mEnBanque);
        io.Table(self.mReel);
        io.Table(self.mFinal);
    }
    if (kinds.budget) {
        io.Marker(kMarkerKeptBudget);
        io.Table(self.VUVTotaux::mPostes);
    }
    if (kinds.tiers) {
        io.Marker(kMarkerKeptTiers);
        io.Set(self.mTiersTotal);
        io.Table(self.mTiers);
    }
    if (kinds.affaires) {
        io.Marker(kMarkerKeptAffaires);
        io.Set(self.mAffairesTotal);
        io.Table(self.mAffaires);
    }
    if (kinds.extra1) {
        io.Marker(kMarkerKeptVentes);
        io.Table(self.mVentesArticles);
        io.Table(self.mVentesClients);
    }
    if (kinds.extra2) {
        io.Marker(kMarkerKeptTdB);
        io.Table(self.mTdB);
        io.Numbers(self.mEchues);
    }
    io.Marker(kMarkerKeptEnd);
}
