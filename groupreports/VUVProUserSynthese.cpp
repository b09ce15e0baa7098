#include "groupreports/VUVProUserSynthese.h"

#include "account/VUVCompte.h"
#include "core/CPCrypt.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "records/Categorie.h"
#include "records/Schedules.h"
#include "records/UserCompte.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVUserBudgetPrefs.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kZero = 0.0001;
constexpr VUVTypeOfCompte kCourant = 1, kEpargne = 2, kPlacement = 3, kEspeces = 5, kSansEncours = 7;

int32_t MonthIndex(uint16_t month, uint16_t year) { return int32_t(year) * 12 + month - 1; }

// Where one account's figures go before they join the group's.
struct CompteFigures {
    VUVProUserSyntheseMonthItem months[12], monthsN1[12];
    MontantSet soldes;
    double internet = 0, prevuClients = 0, prevuFournisseurs = 0, encaissements = 0, decaissements = 0,
           cartes = 0;
};

// The kind of the account's third party and its accounting number; 0 and empty when
// the account holds none of that id.
TypeOfTiers TiersOf(VUVCompte& compte, short tiers, unsigned char* noCompte) {
    if (noCompte) noCompte[0] = 0;
    CPResourceSet* set = compte.GetTiers();
    UserTiers record;
    if (tiers == 0 || !set || !set->ResourceExists(tiers) || !set->ReadResource(tiers, &record, sizeof record))
        return 0;
    if (noCompte) CPStrCopy(record.noCompte, noCompte);
    return record.type;
}

TypeOfCategorie CategorieOf(VUVCompte& compte, short categorie) {
    CPResourceSet* set = compte.GetCategories();
    Categorie record;
    if (categorie == 0 || !set || !set->ResourceExists(categorie) ||
        !set->ReadResource(categorie, &record, sizeof record))
        return 0;
    return record.type;
}

class Calcul {
public:
    Calcul(VUVUserPreferences& group, VUVProUserSyntheseInfos& infos) : mGroup(group), mInfos(infos) {
        mFirstN = MonthIndex(infos.startMonth, infos.startYear);
    }

    // One share (the operation's own part or a split line) of an operation.
    void AddShare(VUVCompte& compte, OpStatus status, CPMonth mois, CPDate date, double net, double gross,
                  short tiers, short categorie, CompteFigures& f) {
        if (status == kOpPrevu && tiers != 0 && std::fabs(net) >= kZero) {
            const TypeOfTiers kind = TiersOf(compte, tiers, nullptr);
            if (kind == 1) f.prevuClients += gross;
            else if (kind == 2) f.prevuFournisseurs += gross;
        }
        // A month outside 1 to 12 belongs to no month of any year.
        if (mois < 1 || mois > 12) return;
        const int32_t at = MonthIndex(uint16_t(mois), MonthDateToYear(uint16_t(mois), date));
        VUVProUserSyntheseMonthItem* items = at >= mFirstN && at < mFirstN + 12         ? f.months
                                             : at >= mFirstN - 12 && at < mFirstN ? f.monthsN1
                                                                                  : nullptr;
        if (!items || std::fabs(net) < kZero || categorie == 0) return;
        VUVProUserSyntheseMonthItem& item = items[mois - 1];
        const TypeOfCategorie type = CategorieOf(compte, categorie);
        if (type == 2) item.recettes += net;
        else if (type == 1) item.depenses += net;
    }

    void AddDocument(VUVCompte& compte, VUVTypeOfCompte type, CompteFigures& f) {
        compte.GetSoldesValues(&f.soldes);
        f.internet = compte.GetSoldeInternet();
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            if (compte.IsEncoursCartes(op)) f.cartes += op.montant;
            if (type != kSansEncours && op.status == kOpEngage && op.mode != 0) {
                unsigned char noCompte[256] = {0};
                if (op.categorie == 0) TiersOf(compte, op.tiers, noCompte);
                // Transfers between the business's own accounts are no receipts.
                const bool interne = noCompte[0] >= 6 && std::memcmp(noCompte + 1, "580000", 6) == 0;
                if (!interne && op.montant > kZero) f.encaissements += op.montant;
                if (!interne && op.montant < -kZero) f.decaissements += op.montant;
            }
            double net = op.montant - op.montantTva, gross = op.montant;
            if (op.sousOpsNbr > 0) {
                net -= op.montantSousOp - op.montantTvaSousOp;
                gross -= op.montantSousOp;
            }
            AddShare(compte, op.status, op.mois, op.date, net, gross, op.tiers, op.categorie, f);
            if (op.sousOpsNbr <= 0) continue;
            SousOperation line;
            int32_t lineId = 0;
            for (bool next = compte.GetFirstSousOperation(op, &line, &lineId); next;
                 next = compte.GetNextSousOperation(op, &line, &lineId))
                AddShare(compte, op.status, line.mois, op.date, line.montant - line.montantTva, line.montant,
                         line.tiers, line.categorie, f);
        }
    }

    // Everything of one account into the group's figures, in the reference currency.
    void Merge(const CompteFigures& f, uint32_t devise, VUVTypeOfCompte type) {
        const short decimals = mGroup.GetResultsDecimals();
        auto ref = [&](double amount) { return devise ? mGroup.DeviseToMontant(devise, amount) : amount; };
        auto rounded = [&](double amount) { return CPArrondi(ref(amount), uint16_t(decimals)); };
        const MontantSet soldes(rounded(f.soldes.prevu), rounded(f.soldes.engage), rounded(f.soldes.pointe));
        // Figures of another currency are brought to the reference currency like the
        // balances, or a dollar would add as a euro.
        const double internet = ref(f.internet);
        switch (type) {
        case kEspeces: mInfos.especes = mInfos.especes + soldes; break;
        case kCourant:
            mInfos.liquidites = mInfos.liquidites + soldes;
            mInfos.liquiditesInternet += internet;
            break;
        case kEpargne:
            mInfos.epargne = mInfos.epargne + soldes;
            mInfos.epargneInternet += internet;
            break;
        case kPlacement:
            mInfos.placements = mInfos.placements + soldes;
            mInfos.placementsInternet += internet;
            break;
        default: break;
        }
        mInfos.encaissements += rounded(f.encaissements);
        mInfos.decaissements += rounded(f.decaissements);
        mInfos.cartes += rounded(f.cartes);
        mInfos.prevuClients += ref(f.prevuClients);
        mInfos.prevuFournisseurs += ref(f.prevuFournisseurs);
        for (int m = 0; m < 12; ++m) {
            mInfos.months[m].recettes += ref(f.months[m].recettes);
            mInfos.months[m].depenses += ref(f.months[m].depenses);
            mInfos.monthsN1[m].recettes += ref(f.monthsN1[m].recettes);
            mInfos.monthsN1[m].depenses += ref(f.monthsN1[m].depenses);
        }
    }

private:
    VUVUserPreferences& mGroup;
    VUVProUserSyntheseInfos& mInfos;
    int32_t mFirstN = 0;
};

void Close(VUVProUserSyntheseInfos& infos, short decimals) {
    auto round = [decimals](double v) { return CPArrondi(v, uint16_t(decimals)); };
    double cumul = 0, cumulN1 = 0;
    for (int k = 0; k < 12; ++k) {
        const int m = (infos.startMonth - 1 + k) % 12;
        VUVProUserSyntheseMonthItem& n = infos.months[m];
        n.recettes = round(n.recettes);
        n.depenses = round(n.depenses);
        n.resultat = round(n.recettes + n.depenses);
        VUVProUserSyntheseMonthItem& n1 = infos.monthsN1[m];
        n1.resultat = round(n1.recettes + n1.depenses);
        cumul = k == 0 ? n.resultat : round(cumul + n.resultat);
        cumulN1 = k == 0 ? n1.resultat : round(cumulN1 + n1.resultat);
        n.cumul = cumul;
        n1.cumul = cumulN1;
        infos.total.recettes += n.recettes;
        infos.total.depenses += n.depenses;
        infos.totalN1.recettes += n1.recettes;
        infos.totalN1.depenses += n1.depenses;
    }
    infos.total.resultat = round(infos.total.recettes + infos.total.depenses);
    infos.totalN1.resultat = round(infos.totalN1.recettes + infos.totalN1.depenses);
    infos.total.cumul = cumul;
    infos.totalN1.cumul = cumulN1;
}

} // namespace

void VUVSyntheseFiscalYear(uint16_t finMonth, CPDate today, uint16_t* startMonth, uint16_t* startYear,
                           uint16_t* endMonth, uint16_t* endYear) {
    const uint16_t month = uint16_t(CPGetMonth(today)), year = uint16_t(CPGetYear(today));
    const uint16_t m = finMonth < 1 || finMonth > 12 ? 12 : finMonth;
    *endMonth = m;
    *endYear = uint16_t(year + (m < month ? 1 : 0));
    *startMonth = m == 12 ? 1 : uint16_t(m + 1);
    *startYear = m == 12 ? *endYear : uint16_t(*endYear - 1);
}

VUVProUserSynthese::VUVProUserSynthese(VUVUserPreferences& group) : mGroup(group) {
    mGroup.AddListener(this, true);
}

VUVProUserSynthese::~VUVProUserSynthese() = default;

void VUVProUserSynthese::sCalculate(VUVUserPreferences& group, CPListener* listener, VUVProUserSyntheseInfos* infos) {
    VUVUserImmosPrefs prefs;
    group.GetPrefs(&prefs);
    *infos = VUVProUserSyntheseInfos{};
    infos->finExercice = prefs.finExercice;
    VUVSyntheseFiscalYear(uint16_t(CPGetMonth(prefs.finExercice)), CPGetDate(), &infos->startMonth,
                          &infos->startYear, &infos->endMonth, &infos->endYear);
    if (listener) {
        group.AddListener(listener, true);
        if (CPResourceSet* comptes = group.GetComptes()) comptes->AddListener(listener, true);
    }
    Calcul calcul(group, *infos);
    Str255 typed = {0};
    group.GetLastPassword(typed);
    // The open documents by their place in the group, found once.
    std::unordered_map<short, VUVCompte*> opened;
    {
        std::vector<VUVUserCompteServices*> open;
        group.GetOpenComptes(open);
        for (VUVUserCompteServices* services : open) {
            short at = 0;
            if (group.GetCompteIndex(*services, &at)) opened[at] = dynamic_cast<VUVCompte*>(services);
        }
    }
    // A closed account is opened and left open, behind: working the figures out must
    // not switch what the main window shows (it may be drawing this page).
    const auto document = [&](short position) {
        const auto found = opened.find(position);
        if (found != opened.end() && found->second) return found->second;
        return dynamic_cast<VUVCompte*>(group.OpenCompte(position, false, false));
    };
    for (const short position : group.GetComptesPositions(kModuleBilan)) {
        short id = 0;
        UserCompte entry;
        if (!group.GetNthCompte(position, &id) ||
            !group.GetComptes()->ReadResource(id, &entry))
            continue;
        CompteFigures f;
        uint32_t devise = group.DeviseIdToCode(entry.devise);
        VUVCompte* compte = nullptr;
        if (entry.hasPassword) {
            Str255 password = {0};
            CPUncryptString(entry.password, entry.crypt, password);
            const bool same = password[0] != 0 && CPEqualString(password, typed, false);
            std::memset(password, 0, sizeof password);
            if (!same) infos->locked = true;
            else compte = document(position);
        } else {
            compte = document(position);
        }
        if (compte) {
            if (listener) {
                compte->AddListener(listener, true);
                if (CPResourceSet* set = compte->GetCategories()) set->AddListener(listener, true);
                if (CPResourceSet* set = compte->GetTiers()) set->AddListener(listener, true);
            }
            devise = compte->GetCompteDevise();
            calcul.AddDocument(*compte, entry.type, f);
        } else {
            // From the group's list alone: its cumulative balances, cards and web balance.
            const MontantSet totals = entry.reports + entry.sums + entry.plusValues;
            const double reel = totals.engage + totals.pointe;
            f.soldes = MontantSet(totals.prevu + reel, reel, totals.pointe);
            f.cartes = entry.encours;
            f.internet = entry.soldeInternet;
        }
        calcul.Merge(f, devise, entry.type);
    }
    Close(*infos, group.GetResultsDecimals());
}

void VUVProUserSynthese::GetInfos(VUVProUserSyntheseInfos* infos) {
    VUVUserImmosPrefs prefs;
    mGroup.GetPrefs(&prefs);
    if (prefs.finExercice != mInfos.finExercice) mComputed = false;
    if (!mComputed) {
        sCalculate(mGroup, this, &mInfos);
        mComputed = true;
    }
    *infos = mInfos;
}

void VUVProUserSynthese::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    const bool stale = (broadcastClass == kVUVUserMessage && code == kVUVUserImmosChanged) ||
                       (broadcastClass == kVUVCompteMessage && code >= 5 && code <= 10) ||
                       (broadcastClass == kCPResourceSetMessage && code == kCPResourceChanged);
    if (!stale) return;
    mComputed = false;
    if (mChanged) mChanged(mContext);
}

void VUVProUserSynthese::DoMoveMonthsRight() {
    VUVUserImmosPrefs prefs;
    mGroup.GetPrefs(&prefs);
    int m = CPGetMonth(prefs.finExercice), y = CPGetYear(prefs.finExercice);
    int n = m + 2;
    if (n > 12) {
        n -= 12;
        ++y;
    }
    if (CPGetDate() < CPGetDate(1, uint16_t(n), uint16_t(y - 1))) --y;
    prefs.finExercice = CPGetDate(1, uint16_t(n), uint16_t(y)) - 86400u;
    mGroup.SetPrefs(prefs);
}

void VUVProUserSynthese::DoMoveMonthsLeft() {
    VUVUserImmosPrefs prefs;
    mGroup.GetPrefs(&prefs);
    const int m = CPGetMonth(prefs.finExercice);
    int y = CPGetYear(prefs.finExercice);
    const CPDate end = CPGetDate(1, uint16_t(m), uint16_t(y)) - 86400u;
    if (CPGetDate() > end) ++y;
    prefs.finExercice = CPGetDate(1, uint16_t(m), uint16_t(y)) - 86400u;
    mGroup.SetPrefs(prefs);
}
