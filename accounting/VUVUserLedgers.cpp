#include "accounting/VUVUserLedgers.h"

#include "account/VUVCompte.h"
#include "account/VUVDocumentHooks.h"
#include "accounting/VUVExportComptable.h"
#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserLedgerMakers.h"
#include "group/VUVUserPreferences.h"
#include "platform/Collation.h"
#include "platform/TextUtils.h"
#include "records/Categorie.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <type_traits>
#include <tuple>
#include <unordered_map>

namespace {

constexpr double kZero = 0.0001;
constexpr uint32_t kDay = 86400;
constexpr short kMaxNumero = 14;
// Texts of the counterpart account and of the openings, kept with the journals'.
enum : short { kTotalIndex = 31, kANouveauLibelleIndex = 32, kContrepartieNumero = 33, kContrepartieIntitule = 34 };
enum : short { kPeriodIndex = 29, kPageIndex = 30 };
// The report question and the save dialog's texts.
enum : short { kReportQuestion = 26, kReportPrompt = 27, kReportName = 28 };
enum : short { kColumnStrings = 350, kDebitTitle = 10, kCreditTitle = 13, kSoldeTitle = 48 };

bool IsZero(double v) { return std::fabs(v) < kZero; }

std::string Bytes(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetText(unsigned char* dst, size_t capacity, const unsigned char* src, size_t max) {
    const size_t n = std::min<size_t>({src[0], max, capacity - 1});
    dst[0] = uint8_t(n);
    std::memcpy(dst + 1, src + 1, n);
}

// The key under which the ledger finds an account: case and accents do not count.
std::string FoldedKey(const unsigned char* numero) {
    unsigned char folded[256];
    folded[0] = numero[0];
    for (int i = 1; i <= numero[0]; ++i) folded[i] = PlatformFoldChar(numero[i], false, false);
    return PlatformCollationKey(folded);
}

} // namespace

// ---------------------------------------------------------------- opening-balances file

std::vector<VUVANouveauRecord> VUVReadANouveaux(const void* data, size_t size) {
    std::vector<VUVANouveauRecord> records;
    std::map<std::string, bool> seen;
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    bool title = true;
    while (i < size) {
        // One record: up to CR, LF or CR LF.
        size_t end = i;
        while (end < size && p[end] != '\r' && p[end] != '\n') ++end;
        const size_t next = end < size && p[end] == '\r' && end + 1 < size && p[end + 1] == '\n' ? end + 2 : end + 1;
        if (title) {
            title = false;
            i = next;
            continue;
        }
        // An empty line holds no record.
        if (end == i) {
            i = next;
            continue;
        }
        Str255 fields[4] = {};
        int field = 0;
        for (size_t k = i; k < end && field < 4; ++k) {
            if (p[k] == '\t') {
                ++field;
                continue;
            }
            if (fields[field][0] < 255) fields[field][++fields[field][0]] = p[k];
        }
        i = next;
        VUVANouveauRecord r;
        SetText(r.compte.numero, sizeof r.compte.numero, fields[0], kMaxNumero);
        SetText(r.compte.intitule, sizeof r.compte.intitule, fields[1], 255);
        if (!MacStrToNum(fields[2], r.debit) || !std::isfinite(r.debit)) r.debit = 0;
        if (!MacStrToNum(fields[3], r.credit) || !std::isfinite(r.credit)) r.credit = 0;
        // The first record of an account wins.
        if (!seen.emplace(Bytes(r.compte.numero), true).second) continue;
        records.push_back(r);
    }
    return records;
}

bool VUVReadANouveauxFile(VUVUserPreferences& group, uint32_t start, std::vector<VUVANouveauRecord>& records) {
    records.clear();
    FSSpec file;
    if (!group.GetANouveauxFile(start, &file)) return false;
    CPFileStream stream(file);
    if (!stream.Exists()) return false;
    stream.Open(kCPReadAccess);
    std::string bytes(size_t(std::max<int32_t>(0, stream.GetLength())), '\0');
    int32_t n = int32_t(bytes.size());
    if (n > 0) stream.ReadData(bytes.data(), &n);
    stream.Close();
    records = VUVReadANouveaux(bytes.data(), size_t(std::max<int32_t>(0, n)));
    return true;
}

std::string VUVANouveauxTitle() {
    // Mac Roman: "Libellé", "Débit", "Crédit".
    return "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r";
}

// ---------------------------------------------------------------- accounts of a report

short VUVLedgerNbOfComptes(VUVUserPreferences& group, ReportWhichComptes which) {
    switch (which) {
    case 0:
    case 2: return group.GetNbOfComptes();
    case 1: return group.GetNbOfComptes(kModulePro);
    default: return 0;
    }
}

short VUVLedgerNbOfComptes(VUVUserPreferences& group, const VUVExportComptableInfos& settings) {
    return VUVLedgerNbOfComptes(group, settings.whichComptes);
}

std::vector<short> VUVLedgerComptesPositions(VUVUserPreferences& group, ReportWhichComptes which) {
    switch (which) {
    case 0:
    case 2: {
        std::vector<short> all(size_t(std::max<short>(group.GetNbOfComptes(), 0)));
        std::iota(all.begin(), all.end(), short(1));
        return all;
    }
    case 1: return group.GetComptesPositions(kModulePro);
    default: return {};
    }
}

VUVCompte* VUVLedgerOpenCompte(VUVUserPreferences& group, short position) {
    VUVUserCompteServices* services = nullptr;
    if (!group.GetNthCompte(position, &services, false) || !services) return nullptr;
    return dynamic_cast<VUVCompte*>(services);
}

bool VUVLedgerNthCompte(VUVUserPreferences& group, ReportWhichComptes which, short n, VUVCompte** compte,
                        short* position) {
    *compte = nullptr;
    short at = n;
    if (which == 1) {
        if (!group.GetNthCompte(n, kModulePro, &at)) return false;
    } else if (which != 0 && which != 2) {
        return false;
    }
    *compte = VUVLedgerOpenCompte(group, at);
    if (position) *position = at;
    return *compte != nullptr;
}

bool VUVLedgerNthCompte(VUVUserPreferences& group, const VUVExportComptableInfos& settings, short n,
                        VUVCompte** compte) {
    return VUVLedgerNthCompte(group, settings.whichComptes, n, compte);
}

// ---------------------------------------------------------------- pagination

short VUVPaginateBlocks(std::vector<VUVLedgerBlock>& blocks, short body, bool groupOnNewPage) {
    long remaining = 0;
    short pages = 0;
    for (VUVLedgerBlock& b : blocks) {
        long need = b.need;
        b.pageStart = false;
        // Every block ends a sub-group: its footer is followed by a gap, and one more
        // after a group's footer.
        const long gaps = 10 + (b.endsGroup ? 10 : 0);
        if (need < remaining && !(groupOnNewPage && b.startsGroup)) {
            remaining -= need + gaps;
            continue;
        }
        ++pages;
        b.pageStart = true;
        while (need > body && body > 0) {
            need -= body;
            ++pages;
        }
        remaining = body - 10 - need - gaps;
    }
    return pages;
}

// ---------------------------------------------------------------- the frame

VUVUserLedger::VUVUserLedger(VUVUserPreferences& group, const VUVExportComptableInfos* settings, short strings)
    : VUVGroupPrintable(group, strings, settings ? settings->whichComptes : 0),
      mSettings(settings ? *settings : VUVExportComptableInfos(false)) {
    // Amounts always show the thousands separator.
    mAlwaysThousands = true;
}

VUVUserLedger::~VUVUserLedger() = default;


namespace {

// The counterpart of the openings: its number as long as the categories' numbers are
// on average; with no category, the whole text.
CPComptaCompte Contrepartie(VUVUserPreferences& group) {
    CPString numero(kVUVJournauxStrings, kContrepartieNumero);
    size_t length = kMaxNumero;
    if (CPResourceSet* categories = group.GetCategories()) {
        const short count = categories->GetResourcesCount();
        if (count > 0) {
            size_t sum = 0;
            for (short n = 1; n <= count; ++n) {
                Categorie c;
                const short id = categories->GetNthResource(n, false);
                if (categories->ReadResource(id, &c, sizeof c)) sum += std::min<size_t>(c.noCompte[0], kMaxNumero);
            }
            length = std::min<size_t>(sum / size_t(count), kMaxNumero);
        }
    }
    CPComptaCompte contrepartie;
    SetText(contrepartie.numero, sizeof contrepartie.numero, numero, length);
    CPStrCopy(CPString(kVUVJournauxStrings, kContrepartieIntitule), contrepartie.intitule);
    return contrepartie;
}

// The settings one account is converted with: the report's, with the account's own
// bank journal and account, every purchase and sale, and its bank lines unless it is
// a securities account.
VUVExportComptableInfos CompteSettings(const VUVExportComptableInfos& settings, VUVCompte& compte) {
    VUVExportComptableInfos working = settings;
    VUVExportComptableInfos own(false);
    compte.GetPrefs(own);
    std::memcpy(working.journalANBanque, own.journalANBanque, sizeof working.journalANBanque);
    working.compteBanque = own.compteBanque;
    working.exportSelection = 0;
    working.exportAchatVente = 1;
    working.exportBanque = compte.GetType() != 7;
    return working;
}

// Offers to save the report of the conversions' problems, then opens it.
void SaveProblemsReport(VUVUserPreferences& group, short strings, CPHandleStream& memory) {
    if (!CPYesOrNotDialog(strings, kReportQuestion)) return;
    unsigned char name[256] = {}, proposed[256];
    group.GetName(name);
    CPStrCopy(CPString(strings, kReportName), proposed);
    CPStrInsertVar(proposed, 1, name);
    if (proposed[0] > 31) proposed[0] = 31;
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(CPString(strings, kReportPrompt), proposed, nullptr, CPFourCC("TEXT"), &file, &replacing))
        return;
    CPFileStream out(file);
    out.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
    out.Open(kCPReadWriteAccess);
    std::string bytes(size_t(memory.GetLength()), '\0');
    memory.SetMarker(0, kCPFromStart);
    int32_t size = int32_t(bytes.size());
    if (size > 0) memory.ReadData(bytes.data(), &size);
    if (size > 0) out.WriteData(bytes.data(), &size);
    out.Close();
    CPOpenFile(file, false);
}

} // namespace

void VUVUserLedger::Gather(Sink& sink) {
    mFailed = false;
    mContrepartie = Contrepartie(*mGroup);

    if (mSettings.aNouveaux == 1) {
        std::vector<VUVANouveauRecord> records;
        VUVReadANouveauxFile(*mGroup, mSettings.exportFrom, records);
        for (const VUVANouveauRecord& r : records) sink.Opening(r.compte, r.debit, r.credit, true);
    }

    CPHandleStream memory;
    CPTabCrStream report(memory, true);
    // What lies before the period opens its accounts; income and expense on the
    // counterpart.
    // Each entry is taken as the conversion makes it: a pass never holds an account's
    // entries (over a kilobyte each) all at once.
    const VUVEcritureSink before = [&](const CPComptaEcriture& e) {
        const short type = CPComptaGetTypeOfCompte(e.compte);
        const CPComptaCompte& target = type == 1 || type == 2 ? mContrepartie : e.compte;
        sink.Opening(target, Round(e.debit), Round(e.credit), false);
    };
    const VUVEcritureSink period = [&](const CPComptaEcriture& e) { sink.Entry(e); };
    for (const short position : VUVLedgerComptesPositions(*mGroup, mSettings.whichComptes)) {
        VUVCompte* compte = VUVLedgerOpenCompte(*mGroup, position);
        if (!compte) continue;
        VUVExportComptableInfos working = CompteSettings(mSettings, *compte);
        if (mSettings.aNouveaux == 0) {
            MontantSet reports;
            compte->GetReportValues(&reports);
            const double pointe = reports.pointe;
            if (!IsZero(pointe)) {
                CPComptaCompte banque = working.compteBanque;
                unsigned char name[256] = {};
                compte->GetName(name);
                CPStrCopy(name, banque.intitule);
                const double amount = Round(std::fabs(pointe));
                sink.Opening(banque, pointe > 0 ? amount : 0, pointe > 0 ? 0 : amount, false);
                sink.Opening(mContrepartie, pointe > 0 ? 0 : amount, pointe > 0 ? amount : 0, false);
            }
            // What lies before the period; with no start, nothing does (the day before 0
            // would be the far future and count every operation twice).
            if (mSettings.exportFrom > kDay) {
                VUVExportComptableInfos earlier = working;
                earlier.exportFrom = 0;
                earlier.exportUpto = mSettings.exportFrom - kDay;
                if (!VUVExportComptableEcritures(*compte, nullptr, earlier, before, report)) mFailed = true;
            }
        }
        if (!VUVExportComptableEcritures(*compte, nullptr, working, period, report)) mFailed = true;
    }
    if (mFailed) SaveProblemsReport(*mGroup, mStrings, memory);
}

short VUVUserLedger::PrintHeader(CPGraphicEnv* env, const Rect& r) {
    PrintHeaderLine(env, r, 9, kPeriodIndex, mSettings.exportFrom, mSettings.exportUpto, 9);
    return short(r.top + 25);
}

short VUVUserLedger::PrintFooter(CPPrintPage& page, CPGraphicEnv* env, const Rect& r) {
    PrintPageNumber(page, env, r, 9, kPageIndex);
    return short(r.bottom - 20);
}

// ---------------------------------------------------------------- trial balance

std::string VUVBalanceItem::GetSousClasse() const {
    return std::string(reinterpret_cast<const char*>(compte.numero + 1), std::min<size_t>(compte.numero[0], 2));
}

VUVUserBalance::VUVUserBalance(VUVUserPreferences& group, const VUVExportComptableInfos& settings, CPPrintFormat&)
    : VUVUserLedger(group, &settings, kVUVBalanceStrings) {}

VUVUserBalance::VUVUserBalance(VUVUserPreferences& group, CPPrintFormat&)
    : VUVUserLedger(group, nullptr, kVUVBalanceStrings) {}

void VUVUserBalance::Paginate(Rect r, short* across, short* down, bool* acrossFirst) {
    mItems.clear();
    mCurrent = 1;
    mSousClasse.clear();
    mClasse = 0;
    std::fill(std::begin(mSousClasseTotals), std::end(mSousClasseTotals), 0.0);
    std::fill(std::begin(mClasseTotals), std::end(mClasseTotals), 0.0);
    std::fill(std::begin(mGrandTotals), std::end(mGrandTotals), 0.0);

    // Items by account number as typed; sorted in the localized order at the end.
    struct Collect : Sink {
        VUVUserBalance& b;
        std::map<std::string, size_t> index;
        explicit Collect(VUVUserBalance& b) : b(b) {}
        VUVBalanceItem& Item(const CPComptaCompte& compte) {
            const auto [it, added] = index.emplace(Bytes(compte.numero), b.mItems.size());
            if (added) {
                VUVBalanceItem item;
                item.compte = compte;
                b.mItems.push_back(item);
            }
            return b.mItems[it->second];
        }
        void Opening(const CPComptaCompte& compte, double debit, double credit, bool fromFile) override {
            if (fromFile) {
                if (index.count(Bytes(compte.numero))) return;
                VUVBalanceItem& item = Item(compte);
                item.anDebit = debit;
                item.anCredit = credit;
                return;
            }
            VUVBalanceItem& item = Item(compte);
            item.anDebit = b.Add(item.anDebit, debit);
            item.anCredit = b.Add(item.anCredit, credit);
        }
        void Entry(const CPComptaEcriture& e) override {
            VUVBalanceItem& item = Item(e.compte);
            item.periodDebit = b.Add(item.periodDebit, b.Round(e.debit));
            item.periodCredit = b.Add(item.periodCredit, b.Round(e.credit));
        }
    } collect(*this);
    Gather(collect);

    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(mItems.size());
    for (size_t i = 0; i < mItems.size(); ++i) keys.emplace_back(PlatformCollationKey(mItems[i].compte.numero), i);
    std::sort(keys.begin(), keys.end());
    std::vector<VUVBalanceItem> sorted;
    sorted.reserve(mItems.size());
    for (const auto& k : keys) {
        VUVBalanceItem item = mItems[k.second];
        // Netting: one side of the opening; an account without opening or movement goes.
        const double d = item.anDebit - item.anCredit;
        if (!IsZero(d)) {
            if (item.anCredit + kZero < item.anDebit) {
                item.anDebit = d;
                item.anCredit = 0;
            } else {
                item.anCredit = item.anCredit - item.anDebit;
                item.anDebit = 0;
            }
        } else if (IsZero(item.periodDebit) && IsZero(item.periodCredit)) {
            continue;
        } else {
            item.anDebit = item.anCredit = 0;
        }
        sorted.push_back(item);
    }
    mItems.swap(sorted);

    // Blocks: runs of one sub-class within one class.
    std::vector<VUVLedgerBlock> blocks;
    for (size_t i = 0; i < mItems.size();) {
        size_t j = i + 1;
        while (j < mItems.size() && mItems[j].GetClasse() == mItems[i].GetClasse() &&
               mItems[j].GetSousClasse() == mItems[i].GetSousClasse())
            ++j;
        VUVLedgerBlock b;
        b.first = i;
        b.startsGroup = i == 0 || mItems[i - 1].GetClasse() != mItems[i].GetClasse();
        b.endsGroup = j == mItems.size() || mItems[j].GetClasse() != mItems[i].GetClasse();
        b.need = short((b.startsGroup ? 21 : 0) + 11 * long(j - i) + 15 + (b.endsGroup ? 21 : 0) +
                       (j == mItems.size() ? 36 : 0));
        blocks.push_back(b);
        i = j;
    }
    mPages = VUVPaginateBlocks(blocks, short(r.bottom - r.top - 45), false);
    for (const VUVLedgerBlock& b : blocks) mItems[b.first].pageStart = b.pageStart;
    if (across) *across = 1;
    if (down) *down = mPages;
    if (acrossFirst) *acrossFirst = false;
}

void VUVUserBalance::DrawAmounts(CPGraphicEnv* env, const Rect& r, short y, const double (&t)[4]) {
    const short columns[] = {285, 215, 145, 75};
    for (int i = 0; i < 4; ++i) DrawAmount(env, t[i], short(r.right - columns[i]), y);
    DrawAmount(env, Round(t[0] - t[1] + t[2] - t[3]), short(r.right - 10), y);
}

short VUVUserBalance::PrintClasseHeader(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const unsigned char classe[2] = {1, uint8_t(mClasse)};
    DrawItem(env, mStrings, 32, short(r.left + 5), short(y + 11), classe);
    const short titles[][2] = {{33, 285}, {34, 215}, {36, 145}, {37, 75}, {35, 10}};
    for (const auto& t : titles) env->DrawRightString(short(r.right - t[1]), short(y + 11), CPString(mStrings, t[0]));
    return short(y + 21);
}

short VUVUserBalance::PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVBalanceItem& item) {
    Style(env, 8, false);
    DrawText(env, short(r.left + 5), short(y + 10), item.compte.numero);
    DrawText(env, short(r.left + 55), short(y + 10), item.compte.intitule, short(r.right - r.left - 330));
    const double t[4] = {item.anDebit, item.anCredit, item.periodDebit, item.periodCredit};
    DrawAmounts(env, r, short(y + 11), t);
    return short(y + 11);
}

short VUVUserBalance::PrintSousClasseFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Style(env, 8, true);
    unsigned char sous[3] = {uint8_t(mSousClasse.size())};
    std::memcpy(sous + 1, mSousClasse.data(), mSousClasse.size());
    DrawItem(env, mStrings, 40, short(r.left + 5), short(y + 11), sous);
    DrawAmounts(env, r, short(y + 11), mSousClasseTotals);
    return short(y + 15);
}

short VUVUserBalance::PrintClasseFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const unsigned char classe[2] = {1, uint8_t(mClasse)};
    DrawItem(env, mStrings, 38, short(r.left + 5), short(y + 11), classe);
    DrawAmounts(env, r, short(y + 11), mClasseTotals);
    return short(y + 21);
}

short VUVUserBalance::PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 31));
    Style(env, 9, true);
    DrawItem(env, mStrings, kTotalIndex, short(r.left + 5), short(y + 11));
    DrawAmounts(env, r, short(y + 11), mGrandTotals);
    const double debits = Round(mGrandTotals[0] + mGrandTotals[2]);
    const double credits = Round(mGrandTotals[1] + mGrandTotals[3]);
    DrawAmount(env, debits, short(r.right - 145), short(y + 26));
    DrawAmount(env, credits, short(r.right - 75), short(y + 26));
    DrawAmount(env, Round(debits - credits), short(r.right - 10), short(y + 26));
    return short(y + 36);
}

void VUVUserBalance::PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    if (!env) return;
    short y = PrintHeader(env, r);
    const short bottom = PrintFooter(page, env, r);
    short boxTop = y, boxBottom = bottom;
    bool first = true;
    const auto addTo = [this](double (&to)[4], double (&from)[4]) {
        for (int i = 0; i < 4; ++i) {
            to[i] = Add(to[i], from[i]);
            from[i] = 0;
        }
    };
    for (;;) {
        if (mCurrent > mItems.size()) {
            if (!mItems.empty() && mCurrent == mItems.size() + 1) {
                const short end = PrintSousClasseFooter(env, r, y);
                addTo(mClasseTotals, mSousClasseTotals);
                Frame(env, r, boxTop, short(end + 11));
                const short after = PrintClasseFooter(env, r, short(end + 10));
                addTo(mGrandTotals, mClasseTotals);
                PrintTotalFooter(env, r, after);
                ++mCurrent; // printed once
            }
            return;
        }
        const VUVBalanceItem& item = mItems[mCurrent - 1];
        if (!first) {
            if (item.GetSousClasse() != mSousClasse || item.GetClasse() != mClasse) {
                y = short(PrintSousClasseFooter(env, r, y) + 10);
                boxBottom = short(y + 1);
                addTo(mClasseTotals, mSousClasseTotals);
            }
            if (item.GetClasse() != mClasse) {
                boxBottom = short(y + 1);
                Frame(env, r, boxTop, boxBottom);
                y = short(PrintClasseFooter(env, r, y) + 10);
                addTo(mGrandTotals, mClasseTotals);
                boxTop = y;
                boxBottom = bottom;
            }
            if (item.pageStart) {
                Frame(env, r, boxTop, boxBottom);
                return;
            }
        }
        if (mCurrent == 1 || item.GetClasse() != mClasse) {
            boxTop = y;
            boxBottom = bottom;
            mClasse = item.GetClasse();
            y = PrintClasseHeader(env, r, y);
        }
        mClasse = item.GetClasse();
        mSousClasse = item.GetSousClasse();
        if (y + 11 > bottom) {
            Frame(env, r, boxTop, boxBottom);
            return;
        }
        mSousClasseTotals[0] = Add(mSousClasseTotals[0], item.anDebit);
        mSousClasseTotals[1] = Add(mSousClasseTotals[1], item.anCredit);
        mSousClasseTotals[2] = Add(mSousClasseTotals[2], item.periodDebit);
        mSousClasseTotals[3] = Add(mSousClasseTotals[3], item.periodCredit);
        y = PrintItem(env, r, y, item);
        ++mCurrent;
        first = false;
    }
}

// ---------------------------------------------------------------- ledger and journals

namespace {

// Ranks of texts by a key worked out once per distinct text (a book has a few hundred
// accounts and journals for its many entries): texts of equal keys rank equal, and
// ranks compare as their keys.
class KeyRanks {
public:
    explicit KeyRanks(std::string (*key)(const unsigned char*)) : mKey(key) {}

    // The text's place among those met so far.
    uint32_t Slot(const unsigned char* text) {
        const auto [it, added] = mSlots.emplace(Bytes(text), uint32_t(mKeys.size()));
        if (added) mKeys.push_back(mKey(text));
        return it->second;
    }
    // Once every text is met: the rank of each place.
    void Rank() {
        std::vector<uint32_t> order(mKeys.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) { return mKeys[a] < mKeys[b]; });
        mRanks.assign(mKeys.size(), 0);
        for (size_t i = 1; i < order.size(); ++i)
            mRanks[order[i]] = mRanks[order[i - 1]] + (mKeys[order[i - 1]] < mKeys[order[i]] ? 1 : 0);
    }
    uint32_t operator[](uint32_t slot) const { return mRanks[slot]; }

private:
    std::string (*mKey)(const unsigned char*);
    std::unordered_map<std::string, uint32_t> mSlots;
    std::vector<std::string> mKeys;
    std::vector<uint32_t> mRanks;
};

// The openings and the period's entries of the ledger and the journals: one opening
// entry per account (found by its number, case and accents aside), then the entries
// as they come.
class EntriesCollect : public VUVUserLedger::Sink {
public:
    // Into lines, which the pagination has emptied.
    EntriesCollect(VUVLedgerLines& lines, const VUVExportComptableInfos& settings, uint16_t decimals,
                   const unsigned char* libelle, bool fileTitleAsLibelle)
        : mLines(lines), mSettings(settings), mDecimals(decimals), mLibelle(libelle), mFileTitle(fileTitleAsLibelle) {}

    void Opening(const CPComptaCompte& compte, double debit, double credit, bool fromFile) override {
        // The number as typed finds its opening without folding it again.
        const auto [typed, firstTyped] = mOpeningsTyped.emplace(Bytes(compte.numero), 0);
        bool added = false;
        if (firstTyped) {
            const auto folded = mOpenings.emplace(FoldedKey(compte.numero), mLines.GatheredCount());
            typed->second = folded.first->second;
            added = folded.second;
        }
        if (added) {
            VUVGrandLivreItem& item = mLines.Add(compte, fromFile && mFileTitle ? compte.intitule : mLibelle);
            item.aNouveau = true;
            item.date = mSettings.exportFrom;
            SetText(item.journal, sizeof item.journal, mSettings.journalANBanque, 4);
        }
        VUVGrandLivreItem& e = mLines.Gathered(typed->second);
        if (fromFile) {
            // A second record of an account is left out.
            if (!added) return;
            e.debit = debit;
            e.credit = credit;
            return;
        }
        e.debit = CPArrondi(e.debit + debit, mDecimals);
        e.credit = CPArrondi(e.credit + credit, mDecimals);
    }
    void Entry(const CPComptaEcriture& e) override { mLines.Add(e); }

    // The openings netted to one side, those that net to nothing left out, then every
    // line in the order of its key (key(i) for the i-th line gathered; equal keys keep
    // their order).
    template <class Key> void Sort(Key key) {
        using K = decltype(key(size_t(0)));
        std::vector<std::pair<K, uint32_t>> keys;
        keys.reserve(mLines.GatheredCount());
        for (size_t i = 0; i < mLines.GatheredCount(); ++i) {
            VUVGrandLivreItem& item = mLines.Gathered(i);
            if (item.aNouveau && !Net(item)) continue;
            keys.emplace_back(key(i), uint32_t(i));
        }
        std::sort(keys.begin(), keys.end());
        std::vector<uint32_t> order;
        order.reserve(keys.size());
        for (const auto& k : keys) order.push_back(k.second);
        mLines.SetOrder(std::move(order));
    }

private:
    // False when the opening nets to nothing.
    static bool Net(VUVGrandLivreItem& e) {
        const double d = e.debit - e.credit;
        if (IsZero(d)) return false;
        if (e.debit <= e.credit + kZero) {
            e.credit = e.credit - e.debit;
            e.debit = 0;
        } else {
            e.debit = d;
            e.credit = 0;
        }
        return true;
    }

    VUVLedgerLines& mLines;
    const VUVExportComptableInfos& mSettings;
    uint16_t mDecimals;
    CPString mLibelle;
    bool mFileTitle;
    std::map<std::string, size_t> mOpenings;
    std::unordered_map<std::string, size_t> mOpeningsTyped;
};

bool SameJournal(const unsigned char* a, const unsigned char* b) { return PlatformEqualString(a, b, false, false); }

} // namespace

// ---- the lines of the ledger and the journals

namespace {
// The bytes of an account's number with its length.
size_t NumeroSize(const CPComptaCompte& compte) {
    return std::min<size_t>(compte.numero[0], sizeof compte.numero - 1) + 1;
}
} // namespace

VUVLedgerLines::~VUVLedgerLines() {
    for (VUVGrandLivreItem* block : mBlocks) std::allocator<VUVGrandLivreItem>().deallocate(block, kBlock);
}

void VUVLedgerLines::Clear() {
    mCount = 0;
    mOrder.clear();
    mComptes.clear();
    mComptesIndex.clear();
    mLastCompte = nullptr;
    mTextBlock = 0;
    mTextUsed = 0;
}

const CPComptaCompte* VUVLedgerLines::Intern(const CPComptaCompte& compte) {
    // An account's entries often come one after the other.
    const auto same = [&compte](const CPComptaCompte& kept) {
        return std::memcmp(kept.numero, compte.numero, NumeroSize(compte)) == 0 &&
               std::memcmp(kept.intitule, compte.intitule, compte.intitule[0] + 1u) == 0;
    };
    if (mLastCompte && same(*mLastCompte)) return mLastCompte;
    mKey.assign(reinterpret_cast<const char*>(compte.numero), NumeroSize(compte));
    mKey.append(reinterpret_cast<const char*>(compte.intitule), compte.intitule[0] + 1u);
    const auto [it, added] = mComptesIndex.emplace(mKey, nullptr);
    if (added) it->second = &mComptes.emplace_back(compte);
    mLastCompte = it->second;
    return mLastCompte;
}

const unsigned char* VUVLedgerLines::Keep(const unsigned char* text) {
    const size_t n = text[0] + 1u;
    if (mTextBlock == mTexts.size() || mTextUsed + n > kTextBlock) {
        if (mTextBlock < mTexts.size()) ++mTextBlock;
        mTextUsed = 0;
        if (mTextBlock == mTexts.size()) mTexts.emplace_back(new unsigned char[kTextBlock]);
    }
    unsigned char* at = mTexts[mTextBlock].get() + mTextUsed;
    std::memcpy(at, text, n);
    mTextUsed += n;
    return at;
}

VUVGrandLivreItem& VUVLedgerLines::NewLine(const CPComptaCompte& compte, const unsigned char* libelle) {
    static_assert(std::is_trivially_destructible_v<VUVGrandLivreItem>, "a line's room is reused as it stands");
    if (mCount == mBlocks.size() * kBlock) mBlocks.push_back(std::allocator<VUVGrandLivreItem>().allocate(kBlock));
    VUVGrandLivreItem* at = mBlocks[mCount / kBlock] + mCount % kBlock;
    ++mCount;
    VUVGrandLivreItem* line = new (at) VUVGrandLivreItem;
    line->mCompte = Intern(compte);
    line->mLibelle = Keep(libelle);
    return *line;
}

VUVGrandLivreItem& VUVLedgerLines::Add(const CPComptaCompte& compte, const unsigned char* libelle) {
    return NewLine(compte, libelle);
}

VUVGrandLivreItem& VUVLedgerLines::Add(const CPComptaEcriture& entry) {
    VUVGrandLivreItem& line = NewLine(entry.compte, entry.libelle);
    line.debit = entry.debit;
    line.credit = entry.credit;
    line.date = entry.date;
    line.mouvement = entry.mouvement;
    std::memcpy(line.journal, entry.journal, sizeof line.journal);
    std::memcpy(line.noPiece, entry.noPiece, sizeof line.noPiece);
    std::memcpy(line.devise, entry.devise, sizeof line.devise);
    return line;
}

// ---- the ledger and the journals

void VUVUserEntriesLedger::Restart() {
    mItems.Clear();
    mCurrent = 1;
    for (double* totals : {+mInnerTotals, +mOuterTotals, +mGrandTotals}) totals[0] = totals[1] = 0;
}

void VUVUserEntriesLedger::CutPages(const Rect& r, SameGroup sameOuter, SameGroup sameInner, short* across, short* down,
                                    bool* acrossFirst) {
    std::vector<VUVLedgerBlock> blocks;
    for (size_t i = 0; i < mItems.size();) {
        size_t j = i + 1;
        while (j < mItems.size() && sameOuter(mItems[j], mItems[i]) && sameInner(mItems[j], mItems[i])) ++j;
        VUVLedgerBlock b;
        b.first = i;
        b.startsGroup = i == 0 || !sameOuter(mItems[i - 1], mItems[i]);
        b.endsGroup = j == mItems.size() || !sameOuter(mItems[j], mItems[i]);
        b.need = short((b.startsGroup ? 21 : 0) + 15 + 11 * long(j - i) + 15 + (b.endsGroup ? 21 : 0) +
                       (j == mItems.size() ? 21 : 0));
        blocks.push_back(b);
        i = j;
    }
    mPages = VUVPaginateBlocks(blocks, short(r.bottom - r.top - 45), true);
    for (const VUVLedgerBlock& b : blocks) mItems[b.first].pageStart = b.pageStart;
    if (across) *across = 1;
    if (down) *down = mPages;
    if (acrossFirst) *acrossFirst = false;
}

namespace {
// Moves the two totals of an inner group into the outer one.
template <class Round> void Carry(double (&to)[2], double (&from)[2], Round round) {
    for (int i = 0; i < 2; ++i) {
        to[i] = round(to[i] + from[i]);
        from[i] = 0;
    }
}
} // namespace

void VUVUserEntriesLedger::PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    if (!env) return;
    short y = PrintHeader(env, r);
    const short bottom = PrintFooter(page, env, r);
    short boxTop = y, boxBottom = bottom;
    const auto round = [this](double v) { return Round(v); };
    bool first = true;
    for (;;) {
        if (mCurrent > mItems.size()) {
            if (!mItems.empty() && mCurrent == mItems.size() + 1) {
                const short end = PrintInnerFooter(env, r, y);
                Carry(mOuterTotals, mInnerTotals, round);
                Frame(env, r, boxTop, short(end + 11));
                const short after = PrintOuterFooter(env, r, short(end + 10));
                Carry(mGrandTotals, mOuterTotals, round);
                PrintTotalFooter(env, r, after);
                ++mCurrent;
            }
            return;
        }
        const VUVGrandLivreItem& item = mItems[mCurrent - 1];
        const bool otherOuter = OtherOuter(item);
        const bool otherInner = OtherInner(item);
        if (!first && (otherInner || otherOuter)) {
            y = short(PrintInnerFooter(env, r, y) + 10);
            Carry(mOuterTotals, mInnerTotals, round);
            if (otherOuter) {
                boxBottom = short(y + 1);
                Frame(env, r, boxTop, boxBottom);
                y = short(PrintOuterFooter(env, r, y) + 10);
                Carry(mGrandTotals, mOuterTotals, round);
                boxTop = y;
                boxBottom = bottom;
            }
        }
        if (!first && item.pageStart) {
            Frame(env, r, boxTop, boxBottom);
            return;
        }
        const bool opensOuter = mCurrent == 1 || otherOuter;
        if (opensOuter || otherInner) {
            KeepGroups(item);
            if (opensOuter) {
                boxTop = y;
                boxBottom = bottom;
                y = PrintOuterHeader(env, r, y);
            }
            y = PrintInnerHeader(env, r, y);
        }
        if (y + 11 > bottom) {
            Frame(env, r, boxTop, boxBottom);
            return;
        }
        mInnerTotals[0] = Round(mInnerTotals[0] + item.debit);
        mInnerTotals[1] = Round(mInnerTotals[1] + item.credit);
        y = PrintItem(env, r, y, item);
        ++mCurrent;
        first = false;
    }
}

// ---- the general ledger

VUVUserGrandLivre::VUVUserGrandLivre(VUVUserPreferences& group, const VUVExportComptableInfos& settings, CPPrintFormat&)
    : VUVUserEntriesLedger(group, &settings, kVUVGrandLivreStrings) {}

VUVUserGrandLivre::VUVUserGrandLivre(VUVUserPreferences& group, CPPrintFormat&)
    : VUVUserEntriesLedger(group, nullptr, kVUVGrandLivreStrings) {}

void VUVUserGrandLivre::Paginate(Rect r, short* across, short* down, bool* acrossFirst) {
    Restart();
    mCompte[0] = 0;
    mClasse = 0;

    EntriesCollect collect(mItems, mSettings, uint16_t(mGroup->GetDecimals()),
                           CPString(mStrings, kANouveauLibelleIndex), false);
    Gather(collect);
    // Ledger order: account, its opening first, then date and movement.
    const VUVLedgerLines& lines = mItems;
    KeyRanks comptes(FoldedKey);
    std::vector<uint32_t> compte(lines.GatheredCount());
    for (size_t i = 0; i < lines.GatheredCount(); ++i)
        compte[i] = comptes.Slot(lines.Gathered(i).Compte().numero);
    comptes.Rank();
    collect.Sort([&](size_t i) {
        const VUVGrandLivreItem& item = lines.Gathered(i);
        return std::make_tuple(comptes[compte[i]], item.aNouveau ? 0 : 1, item.date, item.mouvement);
    });

    // Blocks: runs of one account within one class.
    CutPages(
        r, [](const VUVGrandLivreItem& a, const VUVGrandLivreItem& b) { return a.GetClasse() == b.GetClasse(); },
        [](const VUVGrandLivreItem& a, const VUVGrandLivreItem& b) {
            return PlatformEqualString(a.Compte().numero, b.Compte().numero, false, false);
        },
        across, down, acrossFirst);
}

bool VUVUserGrandLivre::OtherOuter(const VUVGrandLivreItem& item) const { return item.GetClasse() != mClasse; }

bool VUVUserGrandLivre::OtherInner(const VUVGrandLivreItem& item) const {
    return !PlatformEqualString(item.Compte().numero, mCompte, false, false);
}

void VUVUserGrandLivre::KeepGroups(const VUVGrandLivreItem& item) {
    SetText(mCompte, sizeof mCompte, item.Compte().numero, kMaxNumero);
    mClasse = item.GetClasse();
}

short VUVUserGrandLivre::PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const unsigned char classe[2] = {1, uint8_t(mClasse)};
    DrawItem(env, mStrings, 35, short(r.left + 5), short(y + 11), classe);
    return short(y + 21);
}

short VUVUserGrandLivre::PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y) {
    const CPComptaCompte& compte = mItems[mCurrent - 1].Compte();
    Style(env, 8, true);
    DrawItem(env, mStrings, 37, short(r.left + 5), short(y + 12), compte.numero, compte.intitule);
    env->DrawRightString(short(r.right - 145), short(y + 12), CPString(kColumnStrings, kDebitTitle));
    env->DrawRightString(short(r.right - 75), short(y + 12), CPString(kColumnStrings, kCreditTitle));
    env->DrawRightString(short(r.right - 10), short(y + 12), CPString(kColumnStrings, kSoldeTitle));
    return short(y + 15);
}

short VUVUserGrandLivre::PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVGrandLivreItem& item) {
    Style(env, 8, false);
    unsigned char date[256];
    DrawText(env, short(r.left + 10), short(y + 10), CPDateToStr(item.date, date));
    DrawText(env, short(r.left + 60), short(y + 10), item.journal);
    DrawText(env, short(r.left + 115), short(y + 10), item.noPiece);
    DrawText(env, short(r.left + 165), short(y + 10), item.Libelle(), short(r.right - r.left - 300));
    if (!IsZero(item.debit)) DrawAmount(env, item.debit, short(r.right - 145), short(y + 10));
    if (!IsZero(item.credit)) DrawAmount(env, item.credit, short(r.right - 75), short(y + 10));
    DrawAmount(env, Round(mInnerTotals[0] - mInnerTotals[1]), short(r.right - 10), short(y + 10));
    return short(y + 11);
}

short VUVUserGrandLivre::PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Style(env, 8, true);
    DrawItem(env, mStrings, 38, short(r.left + 5), short(y + 11), mCompte);
    if (!IsZero(mInnerTotals[0])) DrawAmount(env, mInnerTotals[0], short(r.right - 145), short(y + 11));
    if (!IsZero(mInnerTotals[1])) DrawAmount(env, mInnerTotals[1], short(r.right - 75), short(y + 11));
    DrawAmount(env, Round(mInnerTotals[0] - mInnerTotals[1]), short(r.right - 10), short(y + 11));
    return short(y + 15);
}

short VUVUserGrandLivre::PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    const unsigned char classe[2] = {1, uint8_t(mClasse)};
    DrawItem(env, mStrings, 36, short(r.left + 5), short(y + 11), classe);
    DrawAmount(env, mOuterTotals[0], short(r.right - 145), short(y + 11));
    DrawAmount(env, mOuterTotals[1], short(r.right - 75), short(y + 11));
    DrawAmount(env, Round(mOuterTotals[0] - mOuterTotals[1]), short(r.right - 10), short(y + 11));
    return short(y + 21);
}

short VUVUserGrandLivre::PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    DrawItem(env, mStrings, kTotalIndex, short(r.left + 5), short(y + 11));
    DrawAmount(env, mGrandTotals[0], short(r.right - 145), short(y + 11));
    DrawAmount(env, mGrandTotals[1], short(r.right - 75), short(y + 11));
    DrawAmount(env, Round(mGrandTotals[0] - mGrandTotals[1]), short(r.right - 10), short(y + 11));
    return short(y + 21);
}

// ---- the journals

VUVUserJournaux::VUVUserJournaux(VUVUserPreferences& group, const VUVExportComptableInfos& settings, CPPrintFormat&)
    : VUVUserEntriesLedger(group, &settings, kVUVJournauxStrings) {}

VUVUserJournaux::VUVUserJournaux(VUVUserPreferences& group, CPPrintFormat&)
    : VUVUserEntriesLedger(group, nullptr, kVUVJournauxStrings) {}

namespace {
int32_t MonthOf(uint32_t date) { return int32_t(CPGetYear(date)) * 12 + CPGetMonth(date); }
} // namespace

void VUVUserJournaux::Paginate(Rect r, short* across, short* down, bool* acrossFirst) {
    Restart();
    mJournal[0] = 0;
    mDate = 0;

    EntriesCollect collect(mItems, mSettings, uint16_t(mGroup->GetDecimals()),
                           CPString(mStrings, kANouveauLibelleIndex), true);
    Gather(collect);
    // Journal order: month, the openings first by account, then journal, date, movement
    // and account.
    const VUVLedgerLines& lines = mItems;
    KeyRanks journaux(FoldedKey), comptes(PlatformCollationKey);
    std::vector<uint32_t> journal(lines.GatheredCount()), compte(lines.GatheredCount());
    for (size_t i = 0; i < lines.GatheredCount(); ++i) {
        const VUVGrandLivreItem& item = lines.Gathered(i);
        // The openings' journal does not count.
        journal[i] = item.aNouveau ? 0 : journaux.Slot(item.journal);
        compte[i] = comptes.Slot(item.Compte().numero);
    }
    journaux.Rank();
    comptes.Rank();
    collect.Sort([&](size_t i) {
        const VUVGrandLivreItem& item = lines.Gathered(i);
        return std::make_tuple(MonthOf(item.date), item.aNouveau ? 0 : 1, item.aNouveau ? 0 : journaux[journal[i]],
                               item.aNouveau ? 0u : item.date, item.aNouveau ? 0 : item.mouvement, comptes[compte[i]]);
    });

    CutPages(
        r,
        [](const VUVGrandLivreItem& a, const VUVGrandLivreItem& b) {
            return MonthOf(a.date) == MonthOf(b.date);
        },
        [](const VUVGrandLivreItem& a, const VUVGrandLivreItem& b) {
            return SameJournal(a.journal, b.journal);
        },
        across, down, acrossFirst);
}

bool VUVUserJournaux::OtherOuter(const VUVGrandLivreItem& item) const {
    return mDate == 0 || MonthOf(item.date) != MonthOf(mDate);
}

bool VUVUserJournaux::OtherInner(const VUVGrandLivreItem& item) const {
    return !SameJournal(item.journal, mJournal);
}

void VUVUserJournaux::KeepGroups(const VUVGrandLivreItem& item) {
    mDate = item.date;
    SetText(mJournal, sizeof mJournal, item.journal, 4);
}

short VUVUserJournaux::PrintOuterHeader(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    unsigned char month[256], year[32];
    CPGetMonthName(CPGetMonth(mDate), month);
    MacNumToStr(CPGetYear(mDate), year, 0, false);
    DrawItem(env, mStrings, 35, short(r.left + 5), short(y + 11), month, year);
    return short(y + 21);
}

short VUVUserJournaux::PrintInnerHeader(CPGraphicEnv* env, const Rect& r, short y) {
    Style(env, 8, true);
    DrawItem(env, mStrings, 37, short(r.left + 5), short(y + 12), mJournal);
    env->DrawRightString(short(r.right - 75), short(y + 12), CPString(kColumnStrings, kDebitTitle));
    env->DrawRightString(short(r.right - 10), short(y + 12), CPString(kColumnStrings, kCreditTitle));
    return short(y + 15);
}

short VUVUserJournaux::PrintItem(CPGraphicEnv* env, const Rect& r, short y, const VUVJournauxItem& item) {
    Style(env, 8, false);
    unsigned char date[256];
    DrawText(env, short(r.left + 10), short(y + 10), CPDateToStr(item.date, date));
    DrawText(env, short(r.left + 60), short(y + 10), item.Compte().numero);
    DrawText(env, short(r.left + 115), short(y + 10), item.noPiece);
    DrawText(env, short(r.left + 165), short(y + 10), item.Libelle(), short(r.right - r.left - 230));
    if (!IsZero(item.debit)) DrawAmount(env, item.debit, short(r.right - 75), short(y + 10));
    if (!IsZero(item.credit)) DrawAmount(env, item.credit, short(r.right - 10), short(y + 10));
    return short(y + 11);
}

short VUVUserJournaux::PrintInnerFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Style(env, 8, true);
    DrawItem(env, mStrings, 38, short(r.left + 5), short(y + 11), mJournal);
    DrawAmount(env, mInnerTotals[0], short(r.right - 75), short(y + 11));
    DrawAmount(env, mInnerTotals[1], short(r.right - 10), short(y + 11));
    return short(y + 15);
}

short VUVUserJournaux::PrintOuterFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    unsigned char month[256], year[32];
    CPGetMonthName(CPGetMonth(mDate), month);
    MacNumToStr(CPGetYear(mDate), year, 0, false);
    DrawItem(env, mStrings, 36, short(r.left + 5), short(y + 11), month, year);
    DrawAmount(env, mOuterTotals[0], short(r.right - 75), short(y + 11));
    DrawAmount(env, mOuterTotals[1], short(r.right - 10), short(y + 11));
    return short(y + 21);
}

short VUVUserJournaux::PrintTotalFooter(CPGraphicEnv* env, const Rect& r, short y) {
    Frame(env, r, y, short(y + 16));
    Style(env, 9, true);
    DrawItem(env, mStrings, kTotalIndex, short(r.left + 5), short(y + 11));
    DrawAmount(env, mGrandTotals[0], short(r.right - 75), short(y + 11));
    DrawAmount(env, mGrandTotals[1], short(r.right - 10), short(y + 11));
    return short(y + 21);
}

// ---------------------------------------------------------------- the group's makers

namespace {
template <class T> CPPrintable* Make(VUVUserPreferences& group, const VUVExportComptableInfos& settings,
                                     CPPrintFormat& format) {
    return new T(group, settings, format);
}
} // namespace

void VUVInstallLedgers() {
    gDocumentHooks.userLedgers[size_t(VUVUserLedgerKind::kBalance)] = &Make<VUVUserBalance>;
    gDocumentHooks.userLedgers[size_t(VUVUserLedgerKind::kGrandLivre)] = &Make<VUVUserGrandLivre>;
    gDocumentHooks.userLedgers[size_t(VUVUserLedgerKind::kJournaux)] = &Make<VUVUserJournaux>;
}
