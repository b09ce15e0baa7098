#include "accounting/VUVUserAccountingReports.h"
#include "accounting/VUVUserLedgers.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "platform/Collation.h"
#include "platform/TextUtils.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/UserCompte.h"
#include "records/VUVUserBudgetPrefs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace {

constexpr double kZero = 0.0001;

bool IsZero(double v) { return std::fabs(v) < kZero; }

std::string Bytes(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A Pascal string of text (cut to 255).
void ToPascal(const std::string& text, unsigned char* out) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

// The texts shared by the tiers and categories reports' allocation names.
enum : short { kTVAGroupStrings = 630 };

// Where the pages of every report lie.
constexpr short kHeaderHeight = 25;
constexpr short kFooterHeight = 20;

} // namespace

// ---------------------------------------------------------------- the frame

VUVAccountingReport::VUVAccountingReport(VUVUserPreferences& group, short strings, const VUVReportPeriod* period)
    : VUVGroupPrintable(group, strings, period ? period->whichComptes : 0) {
    // The defaults: last calendar year.
    const int16_t year = int16_t(CPGetCurrentYear() - 1);
    mPeriod.debut = CPGetDate(1, 1, uint16_t(year));
    mPeriod.fin = CPGetDate(31, 12, uint16_t(year));
    if (period) mPeriod = *period;
}

VUVAccountingReport::~VUVAccountingReport() = default;

short VUVAccountingReport::GetNbOfComptes() {
    return VUVLedgerNbOfComptes(*mGroup, mPeriod.whichComptes);
}

bool VUVAccountingReport::GetNthCompte(short n, VUVCompte** compte) {
    return VUVLedgerNthCompte(*mGroup, mPeriod.whichComptes, n, compte);
}

std::string VUVAccountingReport::Label(const Operation& op, const SousOperation* split) {
    std::string label = Bytes(op.libelle);
    if (split) label += "/" + Bytes(split->libelle);
    return label;
}

VUVAccountingReportItem VUVAccountingReport::PartItem(short compteID, const Operation& op, const SousOperation* split,
                                                      double net, double tva, double ttc) {
    VUVAccountingReportItem item;
    item.compte = compteID;
    item.operation = int32_t(op.header.dataID);
    item.sousOperation = split ? int32_t(split->header.dataID) : 0;
    item.net = net;
    item.tva_ = tva;
    item.ttc = ttc;
    item.libelle = Label(op, split);
    return item;
}

uint32_t VUVAccountingReport::OptionDate(const Operation& op) const {
    return uint32_t(mPeriod.option ? op.GetDatePointe() : op.date);
}

bool VUVAccountingReport::WalkSplits(const Operation& op) const { return InPeriod(OptionDate(op)); }

const std::string& VUVAccountingReport::RateName(VUVCompte& compte, short compteID, short tva) {
    const auto [it, added] = mRateNames.emplace(LookupKey(compteID, tva), std::string());
    if (added && tva != 0 && compte.GetTVAs()->ResourceExists(tva)) {
        unsigned char name[256] = {};
        compte.GetTVAs()->GetResourceName(tva, name);
        it->second = Bytes(name);
    }
    return it->second;
}

void VUVAccountingReport::Gather() {
    mItems.clear();
    mLookups.clear();
    mRateNames.clear();
    for (const short position : VUVLedgerComptesPositions(*mGroup, mPeriod.whichComptes)) {
        VUVCompte* compte = VUVLedgerOpenCompte(*mGroup, position);
        short id = 0;
        if (!compte || !mGroup->GetNthCompte(position, &id)) continue;
        Operation op;
        int32_t opID = 0;
        for (bool more = compte->GetFirstOperation(op, opID); more; more = compte->GetNextOperation(op, opID)) {
            const double ttc = op.montant - op.montantSousOp;
            const double tva = op.montantTva - op.montantTvaSousOp;
            if (!IsZero(ttc) || !IsZero(tva) || !IsZero(ttc - tva))
                Consider(*compte, id, op, nullptr, ttc - tva, tva, ttc);
            if (!WalkSplits(op)) continue;
            SousOperation split;
            int32_t splitID = 0;
            for (bool s = compte->GetFirstSousOperation(op, &split, &splitID); s;
                 s = compte->GetNextSousOperation(op, &split, &splitID)) {
                const double sTtc = split.montant, sTva = split.montantTva;
                if (IsZero(sTtc) && IsZero(sTva) && IsZero(sTtc - sTva)) continue;
                Consider(*compte, id, op, &split, sTtc - sTva, sTva, sTtc);
            }
        }
    }
}

bool VUVAccountingReport::Less(const VUVAccountingReportItem& a, const VUVAccountingReportItem& b) {
    return std::tie(a.k1, a.k2, a.k3, a.s1, a.p1, a.s2, a.p2, a.sortDate, a.datePointe, a.compte, a.operation,
                    a.sousOperation) < std::tie(b.k1, b.k2, b.k3, b.s1, b.p1, b.s2, b.p2, b.sortDate, b.datePointe,
                                                b.compte, b.operation, b.sousOperation);
}

void VUVAccountingReport::SortItems() {
    // The lines are large: their order is found first, then each is moved once.
    std::vector<uint32_t> order(mItems.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) { return Less(mItems[a], mItems[b]); });
    std::vector<VUVAccountingReportItem> sorted;
    sorted.reserve(mItems.size());
    for (uint32_t i : order) sorted.push_back(std::move(mItems[i]));
    mItems.swap(sorted);
}

namespace {
bool SameOuter(const VUVAccountingReportItem& a, const VUVAccountingReportItem& b) {
    return a.outer == b.outer && !a.outerAlone && !b.outerAlone;
}
} // namespace

void VUVAccountingReport::Paginate(Rect r, short* across, short* down, bool* acrossFirst) {
    mCurrent = 1;
    mKeys = nullptr;
    std::fill(std::begin(mInner), std::end(mInner), 0.0);
    std::fill(std::begin(mOuter), std::end(mOuter), 0.0);
    std::fill(std::begin(mGrand), std::end(mGrand), 0.0);
    mPages = 0;
    Gather();
    SortItems();

    // Blocks of one inner group; each outer group starts a page, a block that does not
    // fit the rest of the page moves whole to the next.
    const long body = long(r.bottom - r.top) - kHeaderHeight - kFooterHeight;
    long remaining = 0;
    for (size_t i = 0; i < mItems.size();) {
        size_t j = i + 1;
        while (j < mItems.size() && SameOuter(mItems[i], mItems[j]) && mItems[i].inner == mItems[j].inner) ++j;
        const bool opens = i == 0 || !SameOuter(mItems[i - 1], mItems[i]);
        const bool last = j == mItems.size();
        const bool closes = last || !SameOuter(mItems[j - 1], mItems[j]);
        long h = (opens ? 21 : 0) + 15 + 11 * long(j - i) + 15 + (closes ? 21 : 0) + (last ? 21 : 0);
        if (opens || h >= remaining) {
            ++mPages;
            mItems[i].pageStart = true;
            while (h > body && body > 0) {
                ++mPages;
                h -= body;
            }
            remaining = body - h - BlockGap();
        } else {
            remaining -= h + 10;
        }
        i = j;
    }
    if (across) *across = 1;
    if (down) *down = mPages;
    if (acrossFirst) *acrossFirst = false;
}

void VUVAccountingReport::PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    if (!env) return;
    short y = PrintHeader(env, r);
    const short limit = PrintFooter(page, env, r);
    short frameTop = y;
    bool firstOnPage = true;
    const auto roll = [this](double (&to)[3], double (&from)[3]) {
        for (int i = 0; i < 3; ++i) {
            to[i] = Add(to[i], from[i]);
            from[i] = 0;
        }
    };
    for (;;) {
        if (mCurrent > mItems.size()) {
            if (!mItems.empty() && mCurrent == mItems.size() + 1) {
                const short end = PrintInnerFooter(env, r, y);
                roll(mOuter, mInner);
                Frame(env, r, frameTop, short(end + 11));
                const short after = PrintOuterFooter(env, r, short(end + 10));
                roll(mGrand, mOuter);
                PrintTotalFooter(env, r, after);
                ++mCurrent; // printed once
            }
            return;
        }
        const VUVAccountingReportItem& item = mItems[mCurrent - 1];
        const bool outerDiff = mKeys && !SameOuter(*mKeys, item);
        const bool innerDiff = mKeys && (outerDiff || mKeys->inner != item.inner);
        if (!firstOnPage && (item.pageStart || innerDiff)) {
            bool open = true;
            if (innerDiff) {
                const short end = PrintInnerFooter(env, r, y);
                roll(mOuter, mInner);
                y = short(end + 10);
                if (outerDiff) {
                    Frame(env, r, frameTop, short(end + 11));
                    y = short(PrintOuterFooter(env, r, y) + 10);
                    roll(mGrand, mOuter);
                    open = false;
                }
            }
            if (item.pageStart) {
                if (open) Frame(env, r, frameTop, limit);
                return;
            }
        }
        if (!mKeys || outerDiff) {
            mKeys = &item;
            frameTop = y;
            y = PrintOuterHeader(env, r, y, item);
            y = PrintInnerHeader(env, r, y, item);
        } else if (innerDiff) {
            mKeys = &item;
            y = PrintInnerHeader(env, r, y, item);
        }
        if (y + 11 > limit) {
            Frame(env, r, frameTop, limit);
            return;
        }
        mInner[0] = Add(mInner[0], item.net);
        mInner[1] = Add(mInner[1], item.tva_);
        mInner[2] = Add(mInner[2], item.ttc);
        y = PrintItem(env, r, y, item);
        mKeys = &item;
        ++mCurrent;
        firstOnPage = false;
    }
}

short VUVAccountingReport::PrintDatedItem(CPGraphicEnv* env, const Rect& r, short y,
                                          const VUVAccountingReportItem& item) {
    Style(env, 8, false);
    const short ty = short(y + 10);
    unsigned char date[256];
    env->DrawLeftString(short(r.left + 5), ty, CPDateToStr(item.date, date));
    DrawText(env, short(r.left + 70), ty, item.libelle, short(r.right - r.left - 305));
    if (!item.tvaName.empty()) DrawText(env, short(r.right - 235), ty, item.tvaName, 150);
    DrawAmounts(env, r, ty, item.net, item.tva_, item.ttc);
    return short(y + 11);
}

void VUVAccountingReport::DrawAmounts(CPGraphicEnv* env, const Rect& r, short y, double net, double tva, double ttc) {
    DrawAmount(env, net, short(r.right - 145), y);
    DrawAmount(env, tva, short(r.right - 75), y);
    DrawAmount(env, ttc, short(r.right - 5), y);
}

short VUVAccountingReport::PrintTotalBand(CPGraphicEnv* env, const Rect& r, short y, short textDown, short index) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const short ty = short(y + textDown);
    DrawItem(env, index, short(r.left + 5), ty);
    DrawAmounts(env, r, ty, mGrand);
    return short(y + 21);
}

void VUVAccountingReport::DrawRate(CPGraphicEnv* env, double net, double tva, short right, short y) {
    // Only where the divisor is not zero.
    if (IsZero(net)) return;
    unsigned char text[256];
    MacNumToStr(100 * tva / net, text, 2, false);
    env->DrawRightString(right, y, text);
}

void VUVAccountingReport::DrawText(CPGraphicEnv* env, short x, short y, const std::string& text, short width) {
    unsigned char copy[256];
    ToPascal(text, copy);
    VUVGroupPrintable::DrawText(env, x, y, copy, width);
}

short VUVAccountingReport::PrintHeader(CPGraphicEnv* env, const Rect& r) {
    PrintHeaderLine(env, r, HeaderSize(), TitleIndex(), mPeriod.debut, mPeriod.fin, HeaderSize());
    return short(r.top + kHeaderHeight);
}

short VUVAccountingReport::PrintFooter(CPPrintPage& page, CPGraphicEnv* env, const Rect& r) {
    PrintPageNumber(page, env, r, FooterSize(), PageIndex());
    return short(r.bottom - kFooterHeight);
}

// ---------------------------------------------------------------- VAT

VUVReportPeriod VUVReportPeriodOf(const KMBTVAReportInfos& s) {
    return {s.debut, s.fin, s.whichComptes, s.sortByDateTva != 0};
}
VUVReportPeriod VUVReportPeriodOf(const VUVTiersReportInfos& s) {
    return {s.debut, s.fin, s.whichComptes, VUVTiersDatePointage(s)};
}
VUVReportPeriod VUVReportPeriodOf(const VUVCategoriesReportInfos& s) {
    return {s.debut, s.fin, s.whichComptes, s.datePointage != 0};
}
VUVReportPeriod VUVReportPeriodOf(const VUVHonorairesReportInfos& s) { return {s.debut, s.fin, s.whichComptes, false}; }

namespace {

// The VAT texts.
enum : short {
    kTVAMonthTitles = 16, kTVAReconciled = 27, kTVAInvoiced = 26, kTVAMonthFooter = 28, kTVATotal = 29,
    kTVAAffectationFooter = 25,
};
} // namespace

KMBTVAReport::KMBTVAReport(VUVUserPreferences& group, const KMBTVAReportInfos& settings, CPPrintFormat&)
    : VUVSettingsReport_T(group, kVUVTVAReportStrings, settings) {
    VUVUserCalculTVAPrefs prefs;
    group.GetPrefs(&prefs);
    mSurDebits = prefs.tvaSurDebits != 0;
}

void KMBTVAReport::Consider(VUVCompte& compte, short compteID, const Operation& op, const SousOperation* split,
                            double net, double tva, double ttc) {
    const short rate = split ? split->tva : op.tva;
    if (rate == 0) return;
    // The account's rate, read once per pass: k1 tells it exists, k2 its typeOfTVA.
    const auto [it, added] = mLookups.emplace(LookupKey(compteID, rate), VUVAccountingReportItem());
    VUVAccountingReportItem& found = it->second;
    if (added) {
        TauxTVA read;
        if (compte.GetTVAs()->ReadResource(rate, &read, sizeof read)) {
            found.k1 = 1;
            found.k2 = read.typeOfTVA;
            found.affectation = read.affectation;
            found.typeOfTaux = read.typeOfTaux;
            found.immobilisation = read.immobilisation != 0;
        }
    }
    if (!found.k1) return;
    TauxTVA taux;
    taux.affectation = found.affectation;
    taux.typeOfTaux = found.typeOfTaux;
    taux.typeOfTVA = uint8_t(found.k2);
    taux.immobilisation = found.immobilisation;
    // A VAT payment is no VAT of an operation.
    if (taux.affectation == 7) return;
    // VAT due on payment: only what is reconciled, at its reconciliation date.
    const bool onPayment = !mSurDebits && taux.typeOfTVA != 1;
    if (onPayment && op.status != kOpPointe) return;
    const uint32_t date = uint32_t(onPayment ? op.GetDatePointe() : op.date);
    if (!InPeriod(date)) return;
    VUVAccountingReportItem item = PartItem(compteID, op, split, net, tva, ttc);
    item.date = date;
    item.datePointe = onPayment;
    item.operationDate = uint32_t(op.date);
    item.sortDate = mSettings.sortByDateTva ? item.date : item.operationDate;
    item.tva = rate;
    item.affectation = taux.affectation;
    item.typeOfTaux = taux.typeOfTaux;
    item.immobilisation = taux.immobilisation != 0;
    item.tvaName = RateName(compte, compteID, rate);
    item.k1 = item.affectation;
    item.k2 = item.typeOfTaux;
    item.k3 = item.immobilisation;
    switch (item.affectation) {
    case 2:
    case 3:
    case 6: item.outer = uint32_t(item.affectation) << 16; break;
    case 1: item.outer = (1u << 16) | item.typeOfTaux; break;
    case 4:
    case 5: item.outer = (uint32_t(item.affectation) << 16) | (item.immobilisation ? 1u : 0u); break;
    default: item.outerAlone = true; break;
    }
    item.inner = uint32_t(CPGetYear(item.sortDate)) * 12 + uint32_t(CPGetMonth(item.sortDate));
    mItems.push_back(std::move(item));
}

void KMBTVAReport::GetTVAAffectationName(uint8_t affectation, uint8_t typeOfTaux, bool immobilisation,
                                         unsigned char* name) {
    name[0] = 0;
    auto append = [name](const unsigned char* text) {
        const size_t n = std::min<size_t>(text[0], 255 - name[0]);
        std::memcpy(name + 1 + name[0], text + 1, n);
        name[0] = uint8_t(name[0] + n);
    };
    const auto piece = [&](short index) { append(CPString(kTVAGroupStrings, index)); };
    switch (affectation) {
    case 1:
        piece(1);
        append(CPString(" - "));
        piece(typeOfTaux == 1 || typeOfTaux == 3 ? 6 : 9);
        append(CPString(" "));
        piece(typeOfTaux == 1 || typeOfTaux == 2 ? 29 : 30);
        break;
    case 2: piece(4); break;
    case 3: piece(3); break;
    case 4: piece(immobilisation ? 19 : 18); break;
    case 5: piece(2); break;
    case 6: piece(28); break;
    default: break;
    }
}

short KMBTVAReport::PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    unsigned char name[256];
    GetTVAAffectationName(item.affectation, item.typeOfTaux, item.immobilisation, name);
    env->DrawLeftString(short(r.left + 5), short(y + 12), name);
    return short(y + 21);
}

short KMBTVAReport::PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem&) {
    Style(env, 8, true);
    const short ty = short(y + 12);
    env->DrawLeftString(short(r.left + 5), ty, CPString(mStrings, 16));
    env->DrawLeftString(short(r.left + 55), ty, CPString(mStrings, 17));
    env->DrawCenterString(short(r.left + 95), short(r.left + 115), ty, CPString(mStrings, 18));
    env->DrawLeftString(short(r.left + 125), ty, CPString(mStrings, 19));
    env->DrawLeftString(short(r.right - 215), ty, CPString(mStrings, 22));
    env->DrawRightString(short(r.right - 145), ty, CPString(mStrings, 21));
    env->DrawRightString(short(r.right - 65), ty, CPString(mStrings, 20));
    env->DrawRightString(short(r.right - 5), ty, CPString(mStrings, 23));
    return short(y + 15);
}

short KMBTVAReport::PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) {
    Style(env, 8, false);
    const short ty = short(y + 10);
    unsigned char date[256];
    env->DrawLeftString(short(r.left + 5), ty, CPDateToStr(item.operationDate, date));
    env->DrawLeftString(short(r.left + 55), ty, CPDateToStr(item.date, date));
    env->DrawCenterString(short(r.left + 95), short(r.left + 115), ty,
                          CPString(mStrings, item.datePointe ? kTVAReconciled : kTVAInvoiced));
    DrawText(env, short(r.left + 125), ty, item.libelle, short(r.right - r.left - 350));
    DrawText(env, short(r.right - 215), ty, item.tvaName, 150);
    DrawRate(env, item.net, item.tva_, short(r.right - 145), ty);
    DrawAmount(env, item.net, short(r.right - 65), ty);
    DrawAmount(env, item.tva_, short(r.right - 5), ty);
    return short(y + 11);
}

short KMBTVAReport::PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Style(env, 8, true);
    const short ty = short(y + 11);
    unsigned char month[256] = {}, year[32] = {};
    if (mKeys) {
        CPGetMonthName(CPGetMonth(mKeys->sortDate), month);
        MacNumToStr(CPGetYear(mKeys->sortDate), year, 0, false);
    }
    DrawItem(env, kTVAMonthFooter, short(r.left + 5), ty, month, year);
    DrawAmount(env, mInner[0], short(r.right - 65), ty);
    DrawAmount(env, mInner[1], short(r.right - 5), ty);
    DrawRate(env, mInner[0], mInner[1], short(r.right - 145), ty);
    return short(y + 15);
}

short KMBTVAReport::PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const short ty = short(y + 12);
    unsigned char name[256] = {};
    if (mKeys) GetTVAAffectationName(mKeys->affectation, mKeys->typeOfTaux, mKeys->immobilisation, name);
    DrawItem(env, kTVAAffectationFooter, short(r.left + 5), ty, name);
    DrawAmount(env, mOuter[1], short(r.right - 5), ty);
    DrawAmount(env, mOuter[0], short(r.right - 65), ty);
    DrawRate(env, mOuter[0], mOuter[1], short(r.right - 145), ty);
    return short(y + 21);
}

short KMBTVAReport::PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const short ty = short(y + 11);
    DrawItem(env, kTVATotal, short(r.left + 5), ty);
    DrawAmount(env, mGrand[0], short(r.right - 65), ty);
    DrawAmount(env, mGrand[1], short(r.right - 5), ty);
    DrawRate(env, mGrand[0], mGrand[1], short(r.right - 145), ty);
    return short(y + 15);
}

// ---------------------------------------------------------------- tiers and categories

namespace {

// Texts shared by both lists (652 and 653).
enum : short {
    kColNet = 17, kColTVA = 18, kColTaux = 19, kColTTC = 20, kNoFamily = 21, kFamilyFooter = 22,
    kNoFamilyFooter = 23, kInnerFooter = 24, kTotal = 25, kTiersFooter = 22, kNoTiers = 23,
    kNoTiersFooter = 24, kKindClients = 30, kKindFournisseurs = 31, kKindEmployes = 32, kKindAssocies = 33,
};

// An account number and a name: "number - name", or the name alone.
std::string NumberedName(const unsigned char* numero, const unsigned char* name) {
    std::string text = Bytes(numero);
    if (!text.empty()) text += " - ";
    return text + Bytes(name);
}

} // namespace

void VUVTiersReport::Consider(VUVCompte& compte, short compteID, const Operation& op, const SousOperation* split,
                              double net, double tva, double ttc) {
    if (!WalkSplits(op)) return;
    VUVAccountingReportItem item = PartItem(compteID, op, split, net, tva, ttc);
    item.date = item.sortDate = OptionDate(op);
    item.tva = split ? split->tva : op.tva;
    const short tiers = split ? split->tiers : op.tiers;
    if (tiers != 0) {
        const auto [it, added] = mLookups.emplace(LookupKey(compteID, tiers), VUVAccountingReportItem());
        VUVAccountingReportItem& found = it->second;
        UserTiers own;
        unsigned char name[256] = {};
        if (added && compte.GetTiers()->ReadResource(tiers, &own, sizeof own)) {
            compte.GetTiers()->GetResourceName(tiers, name);
            if (CPResourceSet* set = mGroup->GetTiers()) {
                const short id = set->ResourceExists(name) ? set->GetResourceID(name) : 0;
                if (id != 0 && set->ResourceExists(id)) {
                    UserTiers t;
                    set->ReadResource(id, &t, sizeof t);
                    found.groupID = id;
                    found.tiersType = own.type;
                    found.s1 = PlatformCollationKey(t.noCompte);
                    found.p1 = set->GetResourceIndex(id);
                    found.title = NumberedName(t.noCompte, name);
                }
            }
        }
        item.groupID = found.groupID;
        item.tiersType = found.tiersType;
        item.s1 = found.s1;
        item.p1 = found.p1;
        item.title = found.title;
    }
    item.tvaName = RateName(compte, compteID, item.tva);
    // Lines without third party last.
    item.k1 = item.groupID == 0 ? 1 : 0;
    item.k2 = item.groupID == 0 ? 0 : item.tiersType;
    if (item.groupID == 0) {
        item.s1.clear();
        item.p1 = 0;
    }
    item.outer = (item.k1 << 16) | item.k2;
    item.inner = uint32_t(uint16_t(item.groupID));
    mItems.push_back(std::move(item));
}

void VUVTiersReport::KindLabel(uint8_t kind, unsigned char* text) const {
    short index = kNoTiers;
    switch (kind) {
    case 1: index = kKindClients; break;
    case 2: index = kKindFournisseurs; break;
    case 4: index = kKindEmployes; break;
    case 5: index = kKindAssocies; break;
    default: break;
    }
    CPStrCopy(CPString(mStrings, index), text);
}

short VUVTiersReport::PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    unsigned char text[256];
    KindLabel(item.groupID ? item.tiersType : 0, text);
    env->DrawLeftString(short(r.left + 5), short(y + 12), text);
    return short(y + 21);
}

namespace {
void DrawColumnTitles(CPGraphicEnv* env, short list, const Rect& r, short ty) {
    env->DrawLeftString(short(r.right - 235), ty, CPString(list, kColTVA));
    env->DrawRightString(short(r.right - 145), ty, CPString(list, kColNet));
    env->DrawRightString(short(r.right - 75), ty, CPString(list, kColTaux));
    env->DrawRightString(short(r.right - 5), ty, CPString(list, kColTTC));
}
} // namespace

short VUVTiersReport::PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) {
    Style(env, 8, true);
    const short ty = short(y + 12);
    if (item.groupID)
        DrawText(env, short(r.left + 5), ty, item.title);
    else
        env->DrawLeftString(short(r.left + 5), ty, CPString(mStrings, kNoTiers));
    DrawColumnTitles(env, mStrings, r, ty);
    return short(y + 15);
}

short VUVTiersReport::PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) {
    return PrintDatedItem(env, r, y, item);
}

short VUVTiersReport::PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Style(env, 8, true);
    const short ty = short(y + 11);
    if (mKeys && mKeys->groupID) {
        unsigned char name[256] = {};
        mGroup->GetTiers()->GetResourceName(mKeys->groupID, name);
        DrawItem(env, kTiersFooter, short(r.left + 5), ty, name);
    } else {
        DrawItem(env, kNoTiersFooter, short(r.left + 5), ty);
    }
    DrawAmounts(env, r, ty, mInner);
    return short(y + 15);
}

short VUVTiersReport::PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const short ty = short(y + 12);
    unsigned char text[256];
    KindLabel(mKeys && mKeys->groupID ? mKeys->tiersType : 0, text);
    env->DrawLeftString(short(r.left + 5), ty, text);
    DrawAmounts(env, r, ty, mOuter);
    return short(y + 21);
}

short VUVTiersReport::PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) {
    return PrintTotalBand(env, r, y, 11, kTotal);
}

void VUVCategoriesReport::Consider(VUVCompte& compte, short compteID, const Operation& op,
                                   const SousOperation* split, double net, double tva, double ttc) {
    if (!WalkSplits(op)) return;
    const short categorie = split ? split->categorie : op.categorie;
    Categorie own;
    if (categorie == 0 || !compte.GetCategories()->ReadResource(categorie, &own, sizeof own)) return;
    if (own.type != 1 && own.type != 2) return;
    VUVAccountingReportItem item = PartItem(compteID, op, split, net, tva, ttc);
    item.date = item.sortDate = OptionDate(op);
    item.tva = split ? split->tva : op.tva;
    const auto [it, added] = mLookups.emplace(LookupKey(compteID, categorie), VUVAccountingReportItem());
    VUVAccountingReportItem& found = it->second;
    if (added) {
        unsigned char name[256] = {};
        compte.GetCategories()->GetResourceName(categorie, name);
        if (CPResourceSet* set = mGroup->GetCategories()) {
            const short id = set->ResourceExists(name) ? set->GetResourceID(name) : 0;
            if (id != 0 && set->ResourceExists(id)) {
                Categorie c;
                set->ReadResource(id, &c, sizeof c);
                found.groupID = id;
                found.s2 = PlatformCollationKey(c.noCompte);
                short family = 0;
                if (mGroup->GetCategorieFamily(name, family) && family != 0) {
                    found.family = family;
                    if (CPResourceSet* families = mGroup->GetCatFamilies()) {
                        UserCatFamily f;
                        if (families->ReadResource(family, &f, sizeof f)) found.s1 = PlatformCollationKey(f.noCompte);
                        found.p1 = families->GetResourceIndex(family);
                        short n = 0;
                        if (families->GetSubResourceIndex(family, id, n)) found.p2 = n;
                    }
                }
            }
        }
    }
    item.groupID = found.groupID;
    item.family = found.family;
    item.s1 = found.s1;
    item.s2 = found.s2;
    item.p1 = found.p1;
    item.p2 = found.p2;
    item.tvaName = RateName(compte, compteID, item.tva);
    // Lines without family last.
    item.k1 = item.family == 0 ? 1 : 0;
    item.outer = uint32_t(uint16_t(item.family));
    item.inner = uint32_t(uint16_t(item.groupID));
    mItems.push_back(std::move(item));
}

short VUVCategoriesReport::PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y,
                                            const VUVAccountingReportItem& item) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const short ty = short(y + 12);
    CPResourceSet* families = mGroup->GetCatFamilies();
    if (item.family && families) {
        UserCatFamily f;
        unsigned char name[256] = {};
        families->ReadResource(item.family, &f, sizeof f);
        families->GetResourceName(item.family, name);
        DrawText(env, short(r.left + 5), ty, NumberedName(f.noCompte, name));
    } else {
        env->DrawLeftString(short(r.left + 5), ty, CPString(mStrings, kNoFamily));
    }
    return short(y + 21);
}

short VUVCategoriesReport::PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y,
                                            const VUVAccountingReportItem& item) {
    Style(env, 8, true);
    const short ty = short(y + 12);
    if (item.groupID) {
        Categorie c;
        unsigned char name[256] = {};
        mGroup->GetCategories()->ReadResource(item.groupID, &c, sizeof c);
        mGroup->GetCategories()->GetResourceName(item.groupID, name);
        DrawText(env, short(r.left + 5), ty, NumberedName(c.noCompte, name));
    }
    DrawColumnTitles(env, mStrings, r, ty);
    return short(y + 15);
}

short VUVCategoriesReport::PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) {
    return PrintDatedItem(env, r, y, item);
}

short VUVCategoriesReport::PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Style(env, 8, true);
    const short ty = short(y + 11);
    unsigned char name[256] = {};
    if (mKeys && mKeys->groupID) mGroup->GetCategories()->GetResourceName(mKeys->groupID, name);
    DrawItem(env, kInnerFooter, short(r.left + 5), ty, name);
    DrawAmounts(env, r, ty, mInner);
    return short(y + 15);
}

short VUVCategoriesReport::PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const short ty = short(y + 12);
    if (mKeys && mKeys->family && mGroup->GetCatFamilies()) {
        unsigned char name[256] = {};
        mGroup->GetCatFamilies()->GetResourceName(mKeys->family, name);
        DrawItem(env, kFamilyFooter, short(r.left + 5), ty, name);
    } else {
        DrawItem(env, kNoFamilyFooter, short(r.left + 5), ty);
    }
    DrawAmounts(env, r, ty, mOuter);
    return short(y + 21);
}

short VUVCategoriesReport::PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) {
    return PrintTotalBand(env, r, y, 12, kTotal);
}

// ---------------------------------------------------------------- fees

namespace {
enum : short { kHonorairesSirenEtab = 13, kHonorairesSiren = 14, kHonorairesTotal = 15 };
constexpr short kSupplierHeader = 33;
constexpr short kFeeLine = 15;
constexpr short kSupplierFooter = 15;
constexpr short kBlockGap = 15;
} // namespace

bool VUVHonorairesReport::WalkSplits(const Operation& op) const {
    return op.status == kOpPointe && InPeriod(uint32_t(op.GetDatePointe()));
}

void VUVHonorairesReport::Consider(VUVCompte& compte, short compteID, const Operation& op,
                                   const SousOperation* split, double, double, double ttc) {
    if (!WalkSplits(op) || !(ttc < 0)) return;
    const short tiers = split ? split->tiers : op.tiers;
    if (tiers == 0 || !compte.GetTiers()->ResourceExists(tiers)) return;
    unsigned char name[256] = {};
    compte.GetTiers()->GetResourceName(tiers, name);
    CPResourceSet* set = mGroup->GetTiers();
    if (!set) return;
    const short id = set->ResourceExists(name) ? set->GetResourceID(name) : 0;
    UserTiers t;
    if (id == 0 || !set->ReadResource(id, &t, sizeof t)) return;
    if (t.type != 2 || !t.honoraires) return;
    VUVAccountingReportItem item = PartItem(compteID, op, split, 0, 0, ttc);
    item.groupID = id;
    item.date = item.sortDate = uint32_t(op.GetDatePointe());
    item.s1 = PlatformCollationKey(name);
    item.outer = item.inner = uint32_t(uint16_t(id));
    mItems.push_back(std::move(item));
}

void VUVHonorairesReport::Paginate(Rect r, short* across, short* down, bool* acrossFirst) {
    mCurrent = 1;
    mSupplier = 0;
    mTotal = 0;
    mContinue = false;
    mPages = 0;
    Gather();
    SortItems();
    const long body = long(r.bottom - r.top) - kHeaderHeight - kFooterHeight;
    // Lines of a block on one page, under its header and above its footer.
    const long perPage = std::max<long>(1, (body - kSupplierHeader - kSupplierFooter) / kFeeLine);
    long remaining = 0;
    for (size_t i = 0; i < mItems.size();) {
        size_t j = i + 1;
        while (j < mItems.size() && mItems[j].groupID == mItems[i].groupID) ++j;
        const long lines = long(j - i);
        const long after = j == mItems.size() ? 20 : 0;
        const long h = kSupplierHeader + kFeeLine * lines + kSupplierFooter + after;
        if (h < remaining) {
            remaining -= h + kBlockGap;
        } else {
            ++mPages;
            mItems[i].pageStart = true;
            // A block taller than a page goes on under its header on the next ones.
            const long pages = (lines + perPage - 1) / perPage;
            mPages = short(mPages + pages - 1);
            const long last = lines - (pages - 1) * perPage;
            remaining = body - (kSupplierHeader + kFeeLine * last + kSupplierFooter + after) - kBlockGap;
        }
        i = j;
    }
    if (across) *across = 1;
    if (down) *down = mPages;
    if (acrossFirst) *acrossFirst = false;
}

void VUVHonorairesReport::PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    if (!env) return;
    short y = PrintHeader(env, r);
    const short limit = PrintFooter(page, env, r);
    bool firstOnPage = true;
    if (mContinue && mCurrent <= mItems.size()) {
        y = PrintOuterHeader(env, r, y, mItems[mCurrent - 1]);
        mFrameTop = y;
        mContinue = false;
        firstOnPage = false;
    }
    for (;;) {
        if (mCurrent > mItems.size()) {
            if (!mItems.empty() && mCurrent == mItems.size() + 1) {
                Frame(env, r, short(mFrameTop - 1), short(y + 1));
                PrintInnerFooter(env, r, y);
                ++mCurrent; // printed once
            }
            return;
        }
        const VUVAccountingReportItem& item = mItems[mCurrent - 1];
        const bool other = mCurrent > 1 && item.groupID != mSupplier;
        if (!firstOnPage && (item.pageStart || other)) {
            Frame(env, r, short(mFrameTop - 1), short(y + 1));
            y = PrintInnerFooter(env, r, y);
            mTotal = 0;
            if (item.pageStart) return;
            y = short(y + kBlockGap);
        }
        if (mCurrent == 1 || other) {
            mSupplier = item.groupID;
            mTotal = 0;
            y = PrintOuterHeader(env, r, y, item);
            mFrameTop = y;
        }
        // Room for the line and the block's footer; else the block goes on next page.
        if (y + kFeeLine + kSupplierFooter > limit) {
            Frame(env, r, short(mFrameTop - 1), short(y + 1));
            mContinue = true;
            return;
        }
        mTotal = Add(mTotal, item.ttc);
        y = PrintItem(env, r, y, item);
        ++mCurrent;
        firstOnPage = false;
    }
}

short VUVHonorairesReport::PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y,
                                            const VUVAccountingReportItem& item) {
    Frame(env, r, y, short(y + kSupplierHeader));
    UserTiers t;
    unsigned char name[256] = {};
    CPResourceSet* set = mGroup->GetTiers();
    if (set) {
        set->ReadResource(item.groupID, &t, sizeof t);
        set->GetResourceName(item.groupID, name);
    }
    std::string title = Bytes(t.facturation.societe);
    if (title.empty()) {
        title = Bytes(t.facturation.prenom);
        if (!title.empty()) title += " ";
        title += Bytes(t.facturation.nom);
        // Only a space: no name.
        if (title == " ") title.clear();
    }
    if (title.empty()) title = Bytes(name);
    Style(env, 9, true);
    DrawText(env, short(r.left + 5), short(y + 14), title);
    if (t.noCompte[0]) {
        unsigned char shown[256];
        ToPascal(title, shown);
        const short x = short(r.left + 5 + env->GetStringWidth(shown));
        Style(env, 9, false);
        DrawText(env, x, short(y + 14), " (" + Bytes(t.noCompte) + ")");
    }
    Style(env, 8, false);
    if (t.siren[0]) {
        unsigned char label[256];
        CPStrCopy(CPString(mStrings, t.etablissement[0] ? kHonorairesSirenEtab : kHonorairesSiren), label);
        DrawText(env, short(r.left + 5), short(y + 27),
                 Bytes(label) + Bytes(t.siren) + " " + Bytes(t.etablissement));
    }
    const FactureAddress& a = t.facturation;
    DrawText(env, short(r.left + 250), short(y + 14), Bytes(a.adresse1) + " " + Bytes(a.adresse2));
    DrawText(env, short(r.left + 250), short(y + 27), Bytes(a.cp) + " " + Bytes(a.ville) + " " + Bytes(a.pays));
    return short(y + kSupplierHeader);
}

short VUVHonorairesReport::PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVAccountingReportItem& item) {
    Style(env, 8, false);
    unsigned char date[256];
    env->DrawLeftString(short(r.left + 5), short(y + 10), CPDateToStr(item.date, date));
    DrawText(env, short(r.left + 70), short(y + 10), item.libelle);
    DrawAmount(env, item.ttc, short(r.right - 5), short(y + 10));
    return short(y + kFeeLine);
}

short VUVHonorairesReport::PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + kSupplierFooter));
    Style(env, 8, true);
    DrawItem(env, kHonorairesTotal, short(r.left + 5), short(y + 11));
    DrawAmount(env, mTotal, short(r.right - 5), short(y + 11));
    return short(y + kSupplierFooter);
}
