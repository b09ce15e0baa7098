#include "groupreports/VUVCalculTVA.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserCompteServices.h"
#include "group/VUVUserPreferences.h"
#include "records/OperationAuto.h"
#include "records/Operation.h"
#include "records/Schedules.h"
#include "records/TVA.h"
#include "records/VUVCompteMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Field = VUVTVAField;

// The figures the forecast and the outstanding figures carry from period to period.
constexpr Field kCarried[] = {
    VUV_TVA_FIELD(ventes),     VUV_TVA_FIELD(acquiCEE),   VUV_TVA_FIELD(livraisonCEE),
    VUV_TVA_FIELD(exportHorsCEE), VUV_TVA_FIELD(baseN),   VUV_TVA_FIELD(tvaN),
    VUV_TVA_FIELD(baseR),      VUV_TVA_FIELD(tvaR),       VUV_TVA_FIELD(baseN_dom),
    VUV_TVA_FIELD(tvaN_dom),   VUV_TVA_FIELD(baseR_dom),  VUV_TVA_FIELD(tvaR_dom),
    VUV_TVA_FIELD(tvaDedImmo), VUV_TVA_FIELD(tvaDed),
};
// Those of them a forecast rounds to the group's decimals.
constexpr Field kRounded[] = {
    VUV_TVA_FIELD(baseN),     VUV_TVA_FIELD(tvaN),     VUV_TVA_FIELD(baseR),     VUV_TVA_FIELD(tvaR),
    VUV_TVA_FIELD(baseN_dom), VUV_TVA_FIELD(tvaN_dom), VUV_TVA_FIELD(baseR_dom), VUV_TVA_FIELD(tvaR_dom),
    VUV_TVA_FIELD(tvaDedImmo), VUV_TVA_FIELD(tvaDed),
};
// What a return record brings to the declared figures.
constexpr Field kDeclared[] = {
    VUV_TVA_FIELD(ventes),     VUV_TVA_FIELD(acquiCEE),   VUV_TVA_FIELD(livraisonCEE),
    VUV_TVA_FIELD(exportHorsCEE), VUV_TVA_FIELD(baseN),   VUV_TVA_FIELD(tvaN),
    VUV_TVA_FIELD(baseR),      VUV_TVA_FIELD(tvaR),       VUV_TVA_FIELD(baseN_dom),
    VUV_TVA_FIELD(tvaN_dom),   VUV_TVA_FIELD(baseR_dom),  VUV_TVA_FIELD(tvaR_dom),
    VUV_TVA_FIELD(tvaDedImmo), VUV_TVA_FIELD(tvaDed),     VUV_TVA_FIELD(tvaCredit),
    VUV_TVA_FIELD(tvaDemandeRemboursement),
};

DeclarationTVA Empty() {
    DeclarationTVA d;
    d.annee = 0;
    d.periode = 0;
    return d;
}

bool IsDOM(const DeclarationTVA& d) {
    return VUVTVAAmount(d.baseN_dom) != 0 || VUVTVAAmount(d.tvaN_dom) != 0 || VUVTVAAmount(d.baseR_dom) != 0 ||
           VUVTVAAmount(d.tvaR_dom) != 0;
}

bool Before(const VUVCalculTVAItem& a, uint16_t year, uint16_t period) {
    if (a.annee != year) return a.annee < year;
    return int16_t(a.periode) < int16_t(period);
}

// The number of periods in a year of that kind; 0 for an unknown kind.
int16_t PeriodsInYear(TypeDeclarationTVA kind) {
    switch (kind) {
    case kTVAMensuelle: return 12;
    case kTVATrimestrielle: return 4;
    case kTVAAnnuelle: return 1;
    default: return 0;
    }
}

} // namespace

double VUVTVAAmount(double value) { return std::fabs(value) < 0.0001 ? 0.0 : value; }

uint16_t VUVTVAPaymentYear(int16_t month, CPDate date) { return MonthDateToYear(uint16_t(month), date); }

CPDate VUVTVALineDate(const VUVUserCalculTVAPrefs& prefs, const TauxTVA& taux, const Operation& op, CPDate today) {
    if (prefs.tvaSurDebits || taux.typeOfTVA == 1) return op.date;
    if (op.status == kOpPointe) return op.GetDatePointe();
    if (!prefs.previsionnel) return 0;
    const CPDate pointe = op.GetDatePointe();
    return CPCompareDates(today, pointe) > 0 ? today : pointe;
}

// ---------------------------------------------------------------- the period item

VUVCalculTVAItem::VUVCalculTVAItem() : VUVCalculTVAItem(0, uint16_t(CPGetCurrentYear()), CPGetCurrentMonth()) {}

VUVCalculTVAItem::VUVCalculTVAItem(TypeDeclarationTVA kind, uint16_t year, int16_t month)
    : type(kind), annee(year), calculee(Empty()), declaree(Empty()), restant(Empty()) {
    periode = uint16_t(CalculatePeriod(month));
}

int16_t VUVCalculTVAItem::CalculatePeriod(int16_t month) const {
    switch (type) {
    case kTVAMensuelle: return month;
    case kTVATrimestrielle: return int16_t((month - 1) / 3 + 1);
    case kTVAAnnuelle: return 1;
    default: return 0;
    }
}

bool VUVCalculTVAItem::IsConcerned(int16_t month, int16_t year) const {
    return uint16_t(year) == annee && uint16_t(CalculatePeriod(month)) == periode;
}

bool VUVCalculTVAItem::IsConcerned(CPDate date) const { return IsConcerned(CPGetMonth(date), CPGetYear(date)); }

CPDate VUVCalculTVAItem::GetFirstDay() const {
    switch (type) {
    case kTVAMensuelle: return CPGetDate(1, periode, annee);
    case kTVATrimestrielle: return CPGetDate(1, uint16_t(3 * periode - 2), annee);
    case kTVAAnnuelle: return CPGetDate(1, 1, annee);
    default: return 0;
    }
}

CPDate VUVCalculTVAItem::GetFirstNextDay() const {
    switch (type) {
    case kTVAMensuelle: return DateOffset(GetFirstDay(), 1, kTimeMonths);
    case kTVATrimestrielle: return DateOffset(GetFirstDay(), 3, kTimeMonths);
    case kTVAAnnuelle: return CPGetDate(1, 1, uint16_t(annee + 1));
    default: return 0;
    }
}

CPDate VUVCalculTVAItem::GetLastDay() const {
    const CPDate next = GetFirstNextDay();
    return next ? DateOffset(next, -1, kTimeDays) : 0;
}

unsigned char* VUVCalculTVAItem::GetName(unsigned char* text) const {
    unsigned char year[32] = {0};
    year[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(year + 1), sizeof year - 1, "%u", unsigned(annee)));
    switch (type) {
    case kTVAMensuelle: {
        CPString(kVUVTVAStrings, kVUVTVAMonthTitleIndex).GetString(text);
        unsigned char month[64] = {0};
        CPGetMonthName(int16_t(periode), month);
        CPStrInsertVar(text, 1, month);
        CPStrInsertVar(text, 2, year);
        break;
    }
    case kTVATrimestrielle:
        CPString(kVUVTVAStrings, short(kVUVTVAMonthTitleIndex + periode)).GetString(text);
        CPStrInsertVar(text, 1, year);
        break;
    case kTVAAnnuelle:
        CPString(kVUVTVAStrings, kVUVTVAYearTitleIndex).GetString(text);
        CPStrInsertVar(text, 1, year);
        break;
    default: break;
    }
    return text;
}

// ---------------------------------------------------------------- the computation

VUVCalculTVA::VUVCalculTVA(VUVUserPreferences& group) : mGroup(group) {
    mGroup.GetPrefs(&mPrefs);
    mFeedDay = CPGetDate();
}

void VUVCalculTVA::Reset() {
    mItems.clear();
    mLines.clear();
    mAutoLiquidations.clear();
    mDOM = false;
    mNewPeriods = true;
    mFeedDay = CPGetDate();
}

bool VUVCalculTVA::DayChanged() const { return mPrefs.previsionnel && !CPAreSameDates(mFeedDay, CPGetDate()); }

void VUVCalculTVA::SetCompte(VUVUserCompteServices& compte) { mDevise = compte.GetCompteDevise(); }

void VUVCalculTVA::PreloadCompte(VUVUserCompteServices& compte) {
    SetCompte(compte);
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        AddOperation(compte, id, op);
        if (op.sousOpsNbr <= 0) continue;
        SousOperation sousOp;
        int32_t sousOpId = 0;
        for (bool s = compte.GetFirstSousOperation(op, &sousOp, &sousOpId); s;
             s = compte.GetNextSousOperation(op, &sousOp, &sousOpId))
            AddSousOperation(compte, id, op, sousOpId, sousOp);
    }
}

VUVCalculTVAItem& VUVCalculTVA::ItemFor(uint16_t year, uint16_t period, int16_t month) {
    auto at = std::lower_bound(mItems.begin(), mItems.end(), std::pair{year, period},
                               [](const VUVCalculTVAItem& item, std::pair<uint16_t, uint16_t> key) {
                                   return Before(item, key.first, key.second);
                               });
    if (at != mItems.end() && at->annee == year && at->periode == period) return *at;
    VUVCalculTVAItem item(mPrefs.frequence, year, month);
    item.periode = period;
    mNewPeriods = true;
    return *mItems.insert(at, item);
}

int VUVCalculTVA::FindItem(uint16_t year, uint16_t period) const {
    auto at = std::lower_bound(mItems.begin(), mItems.end(), std::pair{year, period},
                               [](const VUVCalculTVAItem& item, std::pair<uint16_t, uint16_t> key) {
                                   return Before(item, key.first, key.second);
                               });
    if (at != mItems.end() && at->annee == year && at->periode == period) return int(at - mItems.begin());
    return -1;
}

bool VUVCalculTVA::GetTVAItem(short index, VUVCalculTVAItem& item) const {
    if (index < 1 || size_t(index) > mItems.size()) return false;
    item = mItems[size_t(index - 1)];
    return true;
}

void VUVCalculTVA::Contribute(const TauxTVA& taux, CPDate date, double amount, double tva, Added& added) {
    added.a = mGroup.DeviseToMontant(mDevise, amount);
    added.t = mGroup.DeviseToMontant(mDevise, tva);
    const VUVCalculTVAItem probe(mPrefs.frequence, uint16_t(CPGetYear(date)), CPGetMonth(date));
    added.annee = probe.annee;
    added.periode = probe.periode;
    added.affectation = taux.affectation;
    added.typeOfTaux = taux.typeOfTaux;
    added.immobilisation = taux.immobilisation != 0;
    added.taux = taux.taux;
    added.autoLiquidation = taux.affectation == kTVAAcquisitionsCEE;
}

void VUVCalculTVA::ContributePayment(CPDate date, int16_t month, double amount, bool outflow, Added& added) {
    added.a = mGroup.DeviseToMontant(mDevise, amount);
    const VUVCalculTVAItem probe(mPrefs.frequence, VUVTVAPaymentYear(month, date), month);
    added.annee = probe.annee;
    added.periode = probe.periode;
    added.payment = true;
    added.outflow = outflow;
}

void VUVCalculTVA::Apply(const Added& added, double sign) {
    // A month outside 1 to 12 makes no period.
    if (added.periode == 0 || added.annee == 0) return;
    VUVCalculTVAItem& item = ItemFor(added.annee, added.periode, int16_t(added.periode));
    DeclarationTVA& d = item.calculee;
    const double a = sign * added.a, t = sign * added.t, b = a - t;
    if (added.payment) {
        if (added.outflow) d.tvaReversee -= a;
        else d.tvaRemboursee += a;
        return;
    }
    switch (added.affectation) {
    case kTVAVentes:
        d.ventes += b;
        switch (added.typeOfTaux) {
        case 1: d.baseN += b, d.tvaN += t; break;
        case 2: d.baseR += b, d.tvaR += t; break;
        case 3: d.baseN_dom += b, d.tvaN_dom += t; break;
        case 4: d.baseR_dom += b, d.tvaR_dom += t; break;
        default: break;
        }
        break;
    case kTVALivraisonsCEE: d.livraisonCEE += b; break;
    case kTVAExportsHorsCEE: d.exportHorsCEE += b; break;
    case kTVADeductible:
        if (added.immobilisation) d.tvaDedImmo -= t;
        else d.tvaDed -= t;
        break;
    case kTVAAcquisitionsCEE: {
        // Self-assessed: the same VAT taxed and deducted.
        d.acquiCEE -= b;
        const double tax = (-b * added.taux) / 100.0;
        d.tvaAcquiCEE += tax;
        if (added.typeOfTaux == 2) d.baseR -= b, d.tvaR += tax;
        else d.baseN -= b, d.tvaN += tax;
        if (added.immobilisation) d.tvaDedImmo += tax;
        else d.tvaDed += tax;
        int& count = mAutoLiquidations[{added.annee, added.periode}];
        count += sign > 0 ? 1 : -1;
        item.autoLiquidation = count > 0;
        break;
    }
    default: break;
    }
}

void VUVCalculTVA::AddTVAItem(const TauxTVA& taux, CPDate date, double amount, double tva) {
    Added added;
    Contribute(taux, date, amount, tva, added);
    Apply(added, 1);
}

void VUVCalculTVA::AddPaymentItem(const TauxTVA&, CPDate date, int16_t month, double amount, bool outflow) {
    Added added;
    ContributePayment(date, month, amount, outflow, added);
    Apply(added, 1);
}

bool VUVCalculTVA::LineContribution(VUVCompteServices& compte, const Operation& op, CPResID tvaId, double payment,
                                    double amount, double tva, int16_t month, Added& added) {
    if (tvaId == 0) return false;
    CPResourceSet* rates = compte.GetTVAs();
    TauxTVA taux;
    if (!rates || !rates->ReadResource(tvaId, &taux, sizeof taux)) return false;
    if (taux.affectation == kTVAVersements) {
        ContributePayment(op.date, month, payment, payment <= 0, added);
        return true;
    }
    const CPDate date = VUVTVALineDate(mPrefs, taux, op, mFeedDay);
    if (date == 0) return false;
    Contribute(taux, date, amount, tva, added);
    return true;
}

void VUVCalculTVA::Remember(const Key& key, const Added& added) {
    Forget(key);
    Apply(added, 1);
    mLines.emplace(key, added);
}

void VUVCalculTVA::Forget(const Key& key) {
    auto found = mLines.find(key);
    if (found == mLines.end()) return;
    Apply(found->second, -1);
    mLines.erase(found);
}

void VUVCalculTVA::AddOperation(VUVCompteServices& compte, int32_t id, const Operation& op) {
    Added added;
    // The operation's own line, payment or not, is what its split lines do not cover.
    if (LineContribution(compte, op, op.tva, op.montant - op.montantSousOp, op.montant - op.montantSousOp,
                         op.montantTva - op.montantTvaSousOp, op.mois, added))
        Remember({&compte, id, -1}, added);
}

void VUVCalculTVA::DeleteOperation(VUVCompteServices& compte, int32_t id) {
    // Its split lines go with it.
    Forget({&compte, id, -1});
    ForgetSousOperations(compte, id);
}

void VUVCalculTVA::RefeedOwnLine(VUVCompteServices& compte, int32_t id, const Operation* op) {
    // The operation's own line is what its split lines leave: it changes with them.
    if (!op) return;
    Forget({&compte, id, -1});
    AddOperation(compte, id, *op);
}

void VUVCalculTVA::ForgetSousOperations(const VUVCompteServices& compte, int32_t id) {
    for (auto it = mLines.lower_bound({&compte, id, 0});
         it != mLines.end() && it->first.compte == &compte && it->first.operation == id;) {
        Apply(it->second, -1);
        it = mLines.erase(it);
    }
}

void VUVCalculTVA::AddSousOperation(VUVCompteServices& compte, int32_t opId, const Operation& op, int32_t sousOpId,
                                    const SousOperation& sousOp) {
    Added added;
    if (LineContribution(compte, op, sousOp.tva, sousOp.montant, sousOp.montant, sousOp.montantTva, sousOp.mois, added))
        Remember({&compte, opId, sousOpId}, added);
}

void VUVCalculTVA::DeleteSousOperation(VUVCompteServices& compte, int32_t opId, int32_t sousOpId) {
    Forget({&compte, opId, sousOpId});
}

void VUVCalculTVA::ForgetCompte(const VUVCompteServices& compte) {
    for (auto it = mLines.lower_bound({&compte, INT32_MIN, INT32_MIN}); it != mLines.end() && it->first.compte == &compte;) {
        Apply(it->second, -1);
        it = mLines.erase(it);
    }
}

void VUVCalculTVA::CompteMessage(VUVUserCompteServices& compte, uint32_t code, void* data) {
    SetCompte(compte);
    if (!data) return;
    switch (code) {
    case kVUVCompteOperationAdded: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        if (m->operation) AddOperation(compte, m->id, *m->operation);
        break;
    }
    case kVUVCompteOperationModified: {
        auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
        Forget({&compte, m->id, -1});
        if (!m->newOperation) break;
        AddOperation(compte, m->id, *m->newOperation);
        // Split lines are dated by their operation: they count again under its new date.
        ForgetSousOperations(compte, m->id);
        if (m->newOperation->sousOpsNbr > 0) {
            SousOperation sousOp;
            int32_t sousOpId = 0;
            for (bool more = compte.GetFirstSousOperation(*m->newOperation, &sousOp, &sousOpId); more;
                 more = compte.GetNextSousOperation(*m->newOperation, &sousOp, &sousOpId))
                AddSousOperation(compte, m->id, *m->newOperation, sousOpId, sousOp);
        }
        break;
    }
    case kVUVCompteOperationDeleted: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        DeleteOperation(compte, m->id);
        break;
    }
    case kVUVCompteSousOperationAdded:
    case kVUVCompteSousOperationDeleted: {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        DeleteSousOperation(compte, m->operationId, m->sousOperationId);
        if (code == kVUVCompteSousOperationAdded && m->operation && m->sousOperation)
            AddSousOperation(compte, m->operationId, *m->operation, m->sousOperationId, *m->sousOperation);
        RefeedOwnLine(compte, m->operationId, m->operation);
        break;
    }
    case kVUVCompteSousOperationModified: {
        auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
        DeleteSousOperation(compte, m->operationId, m->sousOperationId);
        if (!m->operation || !m->newSousOperation) break;
        AddSousOperation(compte, m->operationId, *m->operation, m->sousOperationId, *m->newSousOperation);
        // The account tells before it moves the operation's split sums.
        Operation op = *m->operation;
        if (m->oldSousOperation) {
            op.montantSousOp += m->newSousOperation->montant - m->oldSousOperation->montant;
            op.montantTvaSousOp += m->newSousOperation->montantTva - m->oldSousOperation->montantTva;
        }
        RefeedOwnLine(compte, m->operationId, &op);
        break;
    }
    default: break;
    }
}

void VUVCalculTVA::Update() {
    const double decimals = double(mGroup.GetDecimals());
    const int16_t year = CPGetCurrentYear();
    const int16_t month = CPGetCurrentMonth();

    // Computed credit chained from period to period; forecast flags; overseas figures.
    mDOM = false;
    double credit = mPrefs.encours;
    for (VUVCalculTVAItem& item : mItems) {
        item.calculee.tvaCredit = credit;
        Calculate(item.calculee, false);
        credit = item.calculee.tvaCreditAReporter;
        item.declaree = Empty();
        item.restant = Empty();
        item.declarationID = 0;
        const VUVCalculTVAItem now(item.type, uint16_t(year), month);
        item.prevision = mPrefs.previsionnel &&
                         (item.annee > uint16_t(year) || (item.annee == uint16_t(year) && item.periode >= now.periode));
        if (IsDOM(item.calculee)) mDOM = true;
    }

    // The return records, added up by period.
    if (CPResourceSet* set = mGroup.GetDeclarationsTVA()) {
        const short count = set->GetResourcesCount();
        const int16_t periods = PeriodsInYear(mPrefs.frequence);
        for (short n = 1; n <= count; ++n) {
            const short id = set->GetNthResource(n, true);
            DeclarationTVA record;
            if (id == 0 || !set->ReadResource(id, &record, sizeof record)) continue;
            // A period that cannot be under the settings' kind makes no column.
            if (record.annee <= 0 || record.periode < 1 || record.periode > periods) continue;
            VUVCalculTVAItem& item = ItemFor(uint16_t(record.annee), uint16_t(record.periode), record.periode);
            for (Field f : kDeclared) Fig(item.declaree, f) += Fig(record, f);
            item.declaree.tvaAcquiCEE = 0;
            item.declaree.annee = record.annee;
            item.declaree.periode = record.periode;
            Calculate(item.declaree, true);
            item.declarationID = id;
        }
    }

    // Forecasts, then what remains to be declared.
    credit = mPrefs.encours;
    DeclarationTVA carry = Empty();
    for (VUVCalculTVAItem& item : mItems) {
        if (mPrefs.previsionnel && item.prevision) {
            DeclarationTVA& f = item.declaree;
            f.annee = CPYear(item.annee);
            f.periode = int16_t(item.periode);
            for (Field field : kCarried) Fig(f, field) = Fig(item.calculee, field) + Fig(carry, field);
            for (Field field : kRounded) Fig(f, field) = CPArrondi(Fig(f, field), uint16_t(decimals));
            for (Field field : kCarried)
                if (Fig(f, field) < 0) Fig(f, field) = 0;
            f.tvaAcquiCEE = 0;
            f.tvaCredit = credit;
            Calculate(f, true);
        }
        for (Field field : kCarried) Fig(carry, field) += Fig(item.calculee, field) - Fig(item.declaree, field);
        carry.tvaCredit = credit - item.declaree.tvaCredit + carry.tvaCredit;
        item.restant = Empty();
        for (Field field : kCarried) Fig(item.restant, field) = Fig(carry, field);
        item.restant.tvaCredit = carry.tvaCredit;
        credit = item.declaree.tvaCreditAReporter;
    }
}
