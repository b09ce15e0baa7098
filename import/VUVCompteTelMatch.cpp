// The operations beside the downloaded lines, the search of the operation or group of
// operations that matches a line, and the operation made from a line.
#include "import/VUVCompteTel.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/TextUtils.h"
#include "core/CPSystemHelpers.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/SortComparators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace {

constexpr double kExact = 0.0001;
constexpr uint32_t kYearLessOneSecond = 31535999;

bool SameNumber(const unsigned char* noCheque, size_t size, const unsigned char* numero, bool exact) {
    Str255 number;
    CPGetFieldText(noCheque, size, number);
    return CPEqualString(number, numero, exact);
}

uint32_t ShiftMonth(int16_t month, int delta) {
    int m = month + delta;
    if (m < 1) m = 12;
    if (m > 12) m = 1;
    return uint32_t(m);
}

} // namespace

// ---- the operations beside the lines

bool VUVCompteTel::IsConcerned(const Operation& op) {
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    if (op.status == kOpPointe) return false;
    if (op.status == kOpPrevu && !prefs.showPrevu) return false;
    if (op.status != kOpPrevu && op.status != kOpEngage) return false;
    // A card view: the operations paid with the current card alone.
    if (InCardView())
        return prefs.encoursMode && op.mode == prefs.encoursMode && fCartes->ResourceExists(prefs.encoursMode);
    return op.mode == 0 || !fCartesSeparees->ResourceExists(op.mode);
}

bool VUVCompteTel::GetOpItem(uint32_t row, Operation* op, int32_t* id) {
    if (row < 1 || row > fOperations.size()) return false;
    if (id) *id = fOperations[row - 1];
    GetCompte().GetOperation(fOperations[row - 1], op);
    return true;
}

int VUVCompteTel::CompareOperations(const Operation& a, int32_t idA, const Operation& b, int32_t idB) const {
    VUVStdListData itemA, itemB;
    itemA.kind = itemB.kind = kVUVStdListOperation;
    itemA.compte = itemB.compte = &GetCompte();
    itemA.operation = idA;
    itemB.operation = idB;
    if (const int32_t r = VUVStdListOwner::sCompareItems(itemA, a, itemB, b, mOpSort)) return r;
    // One place for each operation, so that its row is found by search.
    return idA < idB ? -1 : idA > idB ? 1 : 0;
}

namespace {

// Whether a sort key compares two dates of the operations.
bool IsDateKey(Classement key) {
    return key == kClassementDate || key == kClassementDatePointe || key == kClassementCreation ||
           key == kClassementModification;
}

// The date a date key orders an operation by; 0 for the other keys.
CPDate DateKey(const Operation& op, Classement key) {
    switch (key) {
    case kClassementDate: return op.date;
    case kClassementDatePointe: return op.GetDatePointe();
    case kClassementCreation: return op.header.creation;
    case kClassementModification: return op.header.modification;
    default: return 0;
    }
}

} // namespace

VUVCompteTel::OpRow VUVCompteTel::MakeOpRow(const Operation& op, int32_t id, uint32_t index) const {
    OpRow row{};
    row.first = DateKey(op, mOpSort.first);
    row.second = DateKey(op, mOpSort.second);
    row.date = op.date;
    row.number = op.header.dataID;
    row.id = id;
    row.index = index;
    row.montant = op.montant;
    return row;
}

bool VUVCompteTel::OpRowsNeedRecords() const {
    return !IsDateKey(mOpSort.first) || !IsDateKey(mOpSort.second);
}

void VUVCompteTel::SortOpRows(std::vector<OpRow>& rows, const std::vector<Operation>& records) const {
    // The order CompareOperations gives. Only the small rows move; a key without a
    // number in the row compares the records, read once, by their places.
    VUVCompte* compte = &GetCompte();
    const bool firstKept = IsDateKey(mOpSort.first), secondKept = IsDateKey(mOpSort.second);
    auto key = [&](const OpRow& x, const OpRow& y, bool kept, CPDate OpRow::*value, Classement which) {
        if (kept) return VUVSortCompareDates(x.*value, y.*value);
        return OperationSort::sCompare(compte, records[x.index], compte, records[y.index], which);
    };
    std::sort(rows.begin(), rows.end(), [&](const OpRow& x, const OpRow& y) {
        if (const int32_t r = key(x, y, firstKept, &OpRow::first, mOpSort.first))
            return (mOpSort.firstAscending ? r : -r) < 0;
        if (const int32_t r = key(x, y, secondKept, &OpRow::second, mOpSort.second))
            return (mOpSort.secondAscending ? r : -r) < 0;
        if (x.date != y.date) return x.date < y.date;
        if (x.number != y.number) return x.number < y.number;
        return x.id < y.id;
    });
}

void VUVCompteTel::SortOperations(const VUVStdListSortKeys& keys) {
    mOpSort = keys;
    std::vector<int32_t> chosen;
    for (uint32_t row : fOpSelection) chosen.push_back(fOperations[row - 1]);
    // Each operation read once.
    const bool needRecords = OpRowsNeedRecords();
    std::vector<Operation> records;
    if (needRecords) records.reserve(fOperations.size());
    std::vector<OpRow> rows;
    rows.reserve(fOperations.size());
    Operation op;
    for (size_t i = 0; i < fOperations.size(); ++i) {
        GetCompte().GetOperation(fOperations[i], &op);
        rows.push_back(MakeOpRow(op, fOperations[i], uint32_t(i)));
        if (needRecords) records.push_back(op);
    }
    SortOpRows(rows, records);
    mGroups.built = false;
    std::unordered_map<int32_t, uint32_t> placeOf;
    for (size_t i = 0; i < rows.size(); ++i) {
        fOperations[i] = rows[i].id;
        placeOf[rows[i].id] = uint32_t(i) + 1;
    }
    fOpSelection.clear();
    for (int32_t id : chosen) fOpSelection.push_back(placeOf[id]);
    std::sort(fOpSelection.begin(), fOpSelection.end());
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelOperationsChanged, nullptr);
}

namespace {

int64_t Cents(double montant) {
    return std::llround(montant * 100);
}

} // namespace

void VUVCompteTel::IndexOperation(int32_t id, double montant, bool add) {
    mGroups.built = false;
    const int64_t key = Cents(montant);
    if (add) {
        mByCents.emplace(key, id);
        return;
    }
    for (auto [it, end] = mByCents.equal_range(key); it != end; ++it) {
        if (it->second == id) {
            mByCents.erase(it);
            return;
        }
    }
}

uint32_t VUVCompteTel::RowOf(int32_t id, const Operation& op) {
    auto at = std::lower_bound(fOperations.begin(), fOperations.end(), id, [&](int32_t other, int32_t key) {
        Operation o;
        GetCompte().GetOperation(other, &o);
        return CompareOperations(o, other, op, key) < 0;
    });
    return at != fOperations.end() && *at == id ? uint32_t(at - fOperations.begin()) + 1 : 0;
}

void VUVCompteTel::InsertOperation(int32_t id, const Operation& op) {
    IndexOperation(id, op.montant, true);
    auto at = std::upper_bound(fOperations.begin(), fOperations.end(), id, [&](int32_t key, int32_t other) {
        Operation o;
        GetCompte().GetOperation(other, &o);
        return CompareOperations(op, key, o, other) < 0;
    });
    const uint32_t row = uint32_t(at - fOperations.begin()) + 1;
    fOperations.insert(at, id);
    for (auto& r : fOpSelection)
        if (r >= row) ++r;
}

void VUVCompteTel::Preload() {
    fOperations.clear();
    fOpSelection.clear();
    const bool needRecords = OpRowsNeedRecords();
    std::vector<Operation> records;
    std::vector<OpRow> rows;
    Operation op;
    int32_t id = 0;
    for (bool more = GetCompte().GetFirstOperation(op, id); more; more = GetCompte().GetNextOperation(op, id)) {
        if (!IsConcerned(op)) continue;
        rows.push_back(MakeOpRow(op, id, uint32_t(rows.size())));
        if (needRecords) records.push_back(op);
    }
    SortOpRows(rows, records);
    fOperations.reserve(rows.size());
    mByCents.clear();
    mGroups.built = false;
    for (const OpRow& row : rows) {
        fOperations.push_back(row.id);
        IndexOperation(row.id, row.montant, true);
    }
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModulePreloaded, nullptr);
}

void VUVCompteTel::Reset() {
    fOperations.clear();
    mByCents.clear();
    mGroups.built = false;
    fOpSelection.clear();
    VUVCompteModule::Reset();
}

void VUVCompteTel::AddOperation(int32_t id, Operation& op) {
    VUVCompteModule::AddOperation(id, op);
    if (IsConcerned(op)) {
        InsertOperation(id, op);
        BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelOperationsChanged, nullptr);
    }
}

void VUVCompteTel::ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) {
    VUVCompteModule::ModifyOperation(id, oldOp, newOp);
    auto at = std::find(fOperations.begin(), fOperations.end(), id);
    const bool selected = at != fOperations.end() &&
                          std::count(fOpSelection.begin(), fOpSelection.end(), uint32_t(at - fOperations.begin()) + 1);
    if (at != fOperations.end()) {
        const uint32_t row = uint32_t(at - fOperations.begin()) + 1;
        IndexOperation(id, oldOp.montant, false);
        fOperations.erase(at);
        std::erase(fOpSelection, row);
        for (auto& r : fOpSelection)
            if (r > row) --r;
    }
    if (IsConcerned(newOp)) {
        InsertOperation(id, newOp);
        if (selected) {
            const auto now = std::find(fOperations.begin(), fOperations.end(), id);
            fOpSelection.push_back(uint32_t(now - fOperations.begin()) + 1);
        }
    }
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelOperationsChanged, nullptr);
}

void VUVCompteTel::DeleteOperation(int32_t id, Operation& op) {
    VUVCompteModule::DeleteOperation(id, op);
    auto at = std::find(fOperations.begin(), fOperations.end(), id);
    if (at == fOperations.end()) return;
    const uint32_t row = uint32_t(at - fOperations.begin()) + 1;
    IndexOperation(id, op.montant, false);
    fOperations.erase(at);
    std::erase(fOpSelection, row);
    for (auto& r : fOpSelection)
        if (r > row) --r;
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelOperationsChanged, nullptr);
}

// ---- matching

bool VUVCompteTel::FindOperation(const VUVInternetDataItem& line, bool strict, uint32_t* position) {
    const uint32_t from = std::max<uint32_t>(*position, 1);
    std::vector<std::pair<uint32_t, Operation>> candidates;
    const int64_t cents = Cents(line.montant);
    for (double tolerance : {kExact, 0.1, 1.0}) {
        if (tolerance == 1.0 && strict) return false;
        // The amounts within the tolerance, a cent more each way for rounding.
        const int64_t span = std::llround(tolerance * 100) + 1;
        for (auto it = mByCents.lower_bound(cents - span); it != mByCents.end() && it->first <= cents + span; ++it) {
            Operation op;
            GetCompte().GetOperation(it->second, &op);
            if (std::fabs(op.montant - line.montant) >= tolerance) continue;
            const uint32_t row = RowOf(it->second, op);
            if (row >= from) candidates.emplace_back(row, op);
        }
        if (!candidates.empty()) break;
    }
    // In list order, as the list is read.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (candidates.empty()) return false;
    if (candidates.size() > 1) {
        const bool anyPrevu = std::any_of(candidates.begin(), candidates.end(),
                                          [](const auto& c) { return c.second.status == kOpPrevu; });
        const bool anyEngage = std::any_of(candidates.begin(), candidates.end(),
                                           [](const auto& c) { return c.second.status == kOpEngage; });
        if (anyPrevu && anyEngage)
            std::erase_if(candidates, [](const auto& c) { return c.second.status != kOpEngage; });
    }
    if (candidates.size() == 1) {
        *position = candidates[0].first;
        return true;
    }
    for (const auto& [row, op] : candidates) {
        if (SameNumber(op.noCheque, sizeof(op.noCheque), line.numero, true)) {
            *position = row;
            return true;
        }
    }
    // The nearest date; among equally near ones the last.
    uint32_t best = 0;
    int64_t bestGap = INT64_MAX;
    for (const auto& [row, op] : candidates) {
        const int64_t gap = std::llabs(int64_t(op.date) - int64_t(line.date));
        if (gap <= bestGap) {
            bestGap = gap;
            best = row;
        }
    }
    *position = best;
    return true;
}

const VUVCompteTel::GroupIndex& VUVCompteTel::Groups() {
    if (mGroups.built) return mGroups;
    GroupIndex& g = mGroups;
    const size_t count = fOperations.size();
    g.tiers.assign(count, 0);
    g.montants.assign(count, 0);
    g.groups.clear();
    g.groupOf.assign(count, {0, 0});
    g.bySum.clear();
    g.runStarts.clear();
    std::unordered_map<std::string, uint32_t> byKey;
    for (size_t i = 0; i < count; ++i) {
        Operation op;
        GetCompte().GetOperation(fOperations[i], &op);
        g.tiers[i] = op.tiers;
        g.montants[i] = op.montant;
        Str255 number;
        CPGetFieldText(op.noCheque, sizeof(op.noCheque), number);
        if (number[0] == 0) continue;
        // Numbers equal with case and accents aside share a key.
        std::string key(reinterpret_cast<const char*>(&op.tiers), sizeof(op.tiers));
        key += PlatformLooseKey(number);
        const auto [at, fresh] = byKey.emplace(std::move(key), uint32_t(g.groups.size()));
        if (fresh) g.groups.emplace_back();
        g.groupOf[i] = {at->second + 1, uint32_t(g.groups[at->second].size())};
        g.groups[at->second].push_back(uint32_t(i) + 1);
    }
    for (const auto& rows : g.groups) {
        double sum = 0;
        for (size_t k = rows.size(); k-- > 0;) {
            sum += g.montants[rows[k] - 1];
            g.bySum.emplace(Cents(sum), rows[k]);
        }
    }
    for (size_t i = 1; i < count; ++i)
        if (g.tiers[i] == g.tiers[i - 1]) g.runStarts.push_back(uint32_t(i));
    g.built = true;
    return g;
}

bool VUVCompteTel::FindOperations(const VUVInternetDataItem& line, bool strict, uint32_t* position,
                                  std::vector<uint32_t>* rows) {
    const uint32_t start = PlatformTickCount();
    auto late = [&] { return PlatformTickCount() - start > kVUVFindOperationsTicks; };
    const GroupIndex& g = Groups();
    const uint32_t count = uint32_t(fOperations.size());
    const uint32_t from = std::max<uint32_t>(*position, 1);
    // Groups sharing a cheque (deposit) number and a third party: an operation A and
    // the later ones of its group. The first A in list order whose group adds up to the
    // line; the index gives the A whose group's sum is near, added up again here in
    // list order as the list is read.
    const int64_t cents = Cents(line.montant);
    uint32_t first = 0;
    for (auto it = g.bySum.lower_bound(cents - 2); it != g.bySum.end() && it->first <= cents + 2; ++it) {
        const uint32_t a = it->second;
        if (a < from || (first && a >= first)) continue;
        if (strict && line.numero[0]) {
            Operation opA;
            GetCompte().GetOperation(fOperations[a - 1], &opA);
            if (!SameNumber(opA.noCheque, sizeof(opA.noCheque), line.numero, false)) continue;
        }
        const auto [group, place] = g.groupOf[a - 1];
        const std::vector<uint32_t>& members = g.groups[group - 1];
        double sum = g.montants[a - 1];
        for (size_t k = place + 1; k < members.size(); ++k) sum += g.montants[members[k] - 1];
        if (std::fabs(sum - line.montant) < kExact) first = a;
    }
    if (first) {
        const auto [group, place] = g.groupOf[first - 1];
        const std::vector<uint32_t>& members = g.groups[group - 1];
        *position = first;
        rows->assign(members.begin() + place, members.end());
        return true;
    }
    if (strict) return false;
    // Sums of two to five operations of one third party in an unbroken run: only an
    // operation followed by one of its third party starts one.
    for (auto s = std::lower_bound(g.runStarts.begin(), g.runStarts.end(), from); s != g.runStarts.end(); ++s) {
        const uint32_t a = *s;
        if (late()) return false;
        std::vector<std::pair<uint32_t, double>> run;
        for (uint32_t b = a + 1; b <= count && g.tiers[b - 1] == g.tiers[a - 1]; ++b)
            run.emplace_back(b, g.montants[b - 1]);
        std::vector<uint32_t> members{a};
        // Depth-first over later members in list order: A+B, then A+B+C..., as nested loops.
        std::function<bool(size_t, double)> extend = [&](size_t next, double sum) -> bool {
            if (members.size() == 5) return false;
            for (size_t i = next; i < run.size(); ++i) {
                if (late()) return false;
                members.push_back(run[i].first);
                const double total = sum + run[i].second;
                if (std::fabs(total - line.montant) < kExact) return true;
                if (extend(i + 1, total)) return true;
                members.pop_back();
            }
            return false;
        };
        if (extend(0, g.montants[a - 1])) {
            *position = a;
            *rows = members;
            return true;
        }
        if (late()) return false;
    }
    return false;
}

bool VUVCompteTel::FindFirstValidOperation(uint32_t shown, bool strict, uint32_t* position,
                                           std::vector<uint32_t>* rows) {
    rows->clear();
    if (shown < 1 || shown > fShown.size()) return false;
    const VUVInternetDataItem line = GetDataItem(shown);
    *position = 1;
    if (FindOperation(line, strict, position)) {
        rows->push_back(*position);
        return true;
    }
    *position = 1;
    return FindOperations(line, strict, position, rows);
}

bool VUVCompteTel::FindNextValidOperation(uint32_t shown, bool strict, uint32_t* position,
                                          std::vector<uint32_t>* rows) {
    rows->clear();
    if (shown < 1 || shown > fShown.size()) return false;
    const VUVInternetDataItem line = GetDataItem(shown);
    const uint32_t after = *position + 1;
    *position = after;
    if (FindOperation(line, strict, position)) {
        rows->push_back(*position);
        return true;
    }
    *position = after;
    return FindOperations(line, strict, position, rows);
}

bool VUVCompteTel::FindNextValidData(uint32_t* shown, bool strict, uint32_t* position, std::vector<uint32_t>* rows) {
    for (uint32_t s = *shown + 1; s <= fShown.size(); ++s) {
        if (FindFirstValidOperation(s, strict, position, rows)) {
            *shown = s;
            return true;
        }
    }
    return false;
}

bool VUVCompteTel::Handled(uint32_t row) const {
    const uint32_t at = fShown[row - 1];
    return fAllData.Flag(at, &VUVInternetDataItem::forgotten) || fAllData.Flag(at, &VUVInternetDataItem::added);
}

bool VUVCompteTel::SelectFirst(bool strict, uint32_t from) {
    for (uint32_t s = from; s <= fShown.size(); ++s) {
        if (Handled(s)) continue;
        uint32_t position = 0;
        std::vector<uint32_t> rows;
        if (FindFirstValidOperation(s, strict, &position, &rows)) {
            SelectData({s});
            SelectOperations(rows);
            return true;
        }
    }
    return false;
}

bool VUVCompteTel::DoUserFindFirstValidData(bool beep) {
    if (SelectFirst(true) || SelectFirst(false)) return true;
    if (beep) CPBeep();
    return false;
}

bool VUVCompteTel::SelectNextOperation() {
    if (fDataSelection.empty()) return false;
    const uint32_t shown = fDataSelection.front();
    for (bool strict : {true, false}) {
        uint32_t position = fOpSelection.empty() ? 0 : fOpSelection.front();
        std::vector<uint32_t> rows;
        if (FindNextValidOperation(shown, strict, &position, &rows)) {
            SelectOperations(rows);
            return true;
        }
    }
    return false;
}

bool VUVCompteTel::DoUserFindNextOperation() {
    if (SelectNextOperation()) return true;
    CPBeep();
    return false;
}

bool VUVCompteTel::DoUserFindFirstOperation() {
    if (fDataSelection.empty()) return false;
    const uint32_t shown = fDataSelection.front();
    for (bool strict : {true, false}) {
        uint32_t position = 0;
        std::vector<uint32_t> rows;
        if (FindFirstValidOperation(shown, strict, &position, &rows)) {
            SelectOperations(rows);
            return true;
        }
    }
    // No operation for the line yet: one is made from it.
    DoUserAddOperation(false);
    return false;
}

bool VUVCompteTel::DoUserFindNextValidData(bool beep) {
    if (fDataSelection.empty()) return DoUserFindFirstValidData(beep);
    const uint32_t shown = fDataSelection.front();
    if (!Handled(shown) && !fOpSelection.empty() && SelectNextOperation()) return true;
    if (SelectFirst(true, shown + 1) || SelectFirst(false, shown + 1)) return true;
    return DoUserFindFirstValidData(beep);
}

// ---- a line made an operation

uint32_t VUVCompteTel::DatePointeOf(const VUVInternetDataItem& line) {
    if (GetDebitDiffere()) return mDebitDate;
    short carte = 0;
    uint32_t date = 0;
    // The card's debit date for the line, as the account reckons it.
    if (GetEncours() && GetEncoursCarte(nullptr, &carte) &&
        GetCompte().DateToDatePointe(line.date, carte, kMontantDebit, &date) && date)
        return date;
    return line.date;
}

bool VUVCompteTel::FindDate(const unsigned char* text, uint32_t* date) {
    return VUVFindDate(text, PlatformNow(), date);
}

void VUVCompteTel::DataToOperation(const VUVInternetDataItem& line, Operation& op) {
    VUVCompteInternetPrefs prefs;
    GetPrefs(prefs);
    Str255 label;
    CPStrCopy(line.libelle, label);
    if (line.memo[0]) {
        CPStrConcat(label, reinterpret_cast<const unsigned char*>("\003 - "));
        CPStrConcat(label, line.memo);
    }
    CPSetFieldText(op.libelle, sizeof(op.libelle), label);
    Str255 number;
    CPStrCopy(line.numero, number);
    if (number[0] > 7) {
        // A card's number ends with its own digits; a cheque's begins the field.
        if (InCardView()) CPStrCopy(line.numero, short(line.numero[0] - 6), number, 7);
        else number[0] = 7;
    }
    CPSetFieldText(op.noCheque, sizeof(op.noCheque), number);
    op.montant = line.montant;
    op.status = GetEncours() ? kOpEngage : GetDebitDiffere() || prefs.defaultActionPointer ? kOpPointe : kOpEngage;
    uint32_t date = 0;
    if (!FindDate(line.libelle, &date) && !FindDate(line.memo, &date)) date = line.date;
    op.date = date;
    op.mois = CPMonth(CPGetMonth(date));

    // The payment mode whose cheque book holds the number.
    op.mode = 0;
    if (number[0]) {
        const int32_t cheque = int32_t(CPString(number));
        VUVCompteModesSet& modes = *GetCompte().GetModes();
        VUVCompteChequiersSet& chequiers = *GetCompte().GetChequiers();
        auto holds = [&](short chequierId, bool advance) {
            Chequier book;
            if (!chequierId || !chequiers.ReadResource(chequierId, &book)) return false;
            if (cheque < book.first || cheque >= book.first + book.number) return false;
            if (advance && cheque == book.first - 1 + book.next) {
                ++book.next;
                chequiers.SetResource(chequierId, book);
            }
            return true;
        };
        const short modeCount = modes.GetResourcesCount();
        for (short n = 1; n <= modeCount && !op.mode; ++n) {
            const short id = modes.GetNthResource(n, false);
            Mode mode;
            modes.GetResource(id, &mode);
            if (mode.chequierID && holds(mode.chequierID, true)) op.mode = id;
        }
        if (!op.mode && chequiers.GetResourcesCount() > 0) {
            const short first = chequiers.GetNthResource(1, false);
            bool advanced = false;
            for (short n = 1; n <= modeCount; ++n) {
                const short id = modes.GetNthResource(n, false);
                Mode mode;
                modes.GetResource(id, &mode);
                if (mode.askForChequier && holds(first, !advanced)) {
                    op.mode = id;
                    advanced = true;
                }
            }
        }
    }
    short carte = 0;
    if (InCardView() && GetEncoursCarte(nullptr, &carte)) op.mode = carte;
    if (op.tva) op.montantTva = GetCompte().CalculateTVA(op.montant, op.tva, false);
    if (op.status == kOpPointe) CPSetFieldText(op.releve, sizeof(op.releve), reinterpret_cast<const unsigned char*>("\001@"));
    op.datePointe = DatePointeOf(line);
    ApplyRule(line, op);
}

bool VUVCompteTel::ApplyRule(const VUVInternetDataItem& line, Operation& op) {
    VUVCompteLibellesSet& rules = *GetCompte().GetLibelles();
    const short count = rules.GetResourcesCount();
    for (short n = 1; n <= count; ++n) {
        const short id = rules.GetNthResource(n, false);
        Str255 name;
        rules.GetResourceName(id, name);
        Str255 first, second = {};
        const short slash = CPStrPos(name, '\\');
        if (slash > 0) {
            CPStrCopy(name, 1, first, short(slash - 1));
            CPStrCopy(name, short(slash + 1), second, short(name[0] - slash));
        } else {
            CPStrCopy(name, first);
        }
        if (first[0] > line.libelle[0]) continue;
        Str255 head;
        CPStrCopy(line.libelle, 1, head, first[0]);
        if (!CPEqualString(head, first, false)) continue;
        if (second[0] && !CPStrFindSubString(line.libelle, second, false) &&
            !CPStrFindSubString(line.memo, second, false))
            continue;

        LibelleTelematique rule;
        rules.GetResource(id, &rule);
        if (rule.libelle[0]) CPSetFieldText(op.libelle, sizeof(op.libelle), rule.libelle);
        op.montant = line.montant;
        op.mode = rule.mode;
        op.categorie = rule.categorie;
        op.affectation = rule.affectation;
        op.tiers = rule.tiers;
        op.affaire = rule.affaire;
        op.tva = rule.tva;
        op.montantTva = 0;
        TauxTVA taux;
        if (rule.tva && GetCompte().GetTVAs()->ReadResource(rule.tva, &taux)) {
            const double rate = taux.GetTaux();
            op.montantTva = op.montant - CPArrondi(100 * op.montant / (100 + rate), VUVGroupDecimals());
        } else {
            op.tva = 0;
        }
        // A date in the texts within the year before the line's date, else the line's.
        uint32_t date = 0;
        if (!(FindDate(line.libelle, &date) || FindDate(line.memo, &date)) || date > line.date ||
            line.date - date > kYearLessOneSecond)
            date = line.date;
        op.date = date;
        const int16_t month = CPGetMonth(date);
        switch (rule.mois) {
        case kMonthNext: op.mois = CPMonth(ShiftMonth(month, 1)); break;
        case kMonthPrevious: op.mois = CPMonth(ShiftMonth(month, -1)); break;
        default:
            op.mois = CPMonth(rule.mois >= 1 && rule.mois <= 12 ? rule.mois : month);
            break;
        }
        return true;
    }
    return false;
}
