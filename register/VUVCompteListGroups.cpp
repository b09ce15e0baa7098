// Group headers of the register: cut by the value of the first sort key, each
// titled, with its lines hidden while it is collapsed and its state remembered by
// its value.
#include "register/VUVCompteList.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/TextUtils.h"
#include "records/Schedules.h"
#include "records/SortComparators.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr short kStatusStrings = 350, kPlannedIndex = 22, kCommittedIndex = 25, kReconciledIndex = 28;
constexpr short kRegisterStrings = 399, kReleveIndex = 10;

bool IsDateKey(Classement key) {
    return key == kClassementDate || key == kClassementDatePointe || key == kClassementCreation ||
           key == kClassementModification;
}

// The kind of date a date key orders by.
VUVCompteListRecords::DateKind KeyDateKind(Classement key) {
    using Kind = VUVCompteListRecords::DateKind;
    switch (key) {
    case kClassementDatePointe:
        return Kind::kValueDate;
    case kClassementCreation:
        return Kind::kCreation;
    case kClassementModification:
        return Kind::kModification;
    default:
        return Kind::kDate;
    }
}

CPDate KeyDate(Classement key, const Operation& op) {
    return IsDateKey(key) ? VUVCompteListRecords::DateOf(op, KeyDateKind(key)) : 0;
}

// What the walk compares of one operation, read once.
struct GroupKey {
    VUVCompteListGroupPref pref;
    int16_t year = 0; // of the date, for the groups of whole years
};

GroupKey KeyOf(Classement key, const Operation& op) {
    GroupKey k;
    k.pref = VUVCompteListGroupPref(key, op, true);
    if (IsDateKey(key) &&
        (k.pref.data.dateGroup == kDateGroupOlderYears || k.pref.data.dateGroup == kDateGroupLaterYears))
        k.year = CPGetYear(KeyDate(key, op));
    return k;
}

// The first characters of a cheque number, up to three.
void ChequePrefix(const NoCheque& noCheque, unsigned char* out) {
    Str255 text = {};
    CPGetFieldText(noCheque, sizeof(NoCheque), text);
    out[0] = std::min<unsigned char>(text[0], 3);
    std::memcpy(out + 1, text + 1, out[0]);
}

bool SameKey(Classement key, const GroupKey& a, const GroupKey& b) {
    if (IsDateKey(key)) return a.pref.data.dateGroup == b.pref.data.dateGroup && a.year == b.year;
    switch (key) {
    case kClassementNoCheque: {
        Str255 prefixA = {}, prefixB = {};
        ChequePrefix(a.pref.data.noCheque, prefixA);
        ChequePrefix(b.pref.data.noCheque, prefixB);
        return PlatformEqualString(prefixA, prefixB, false, false);
    }
    case kClassementCompte:
        return true; // one account: one group
    default:
        return VUVGroupEquality::sEqualItems(&a.pref, &b.pref);
    }
}

unsigned char* SetTitle(const char* utf8, unsigned char* title) {
    std::string text;
    PlatformUTF8ToMacRoman(utf8, text);
    title[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(title + 1, text.data(), title[0]);
    return title;
}

unsigned char* AppendText(unsigned char* title, const unsigned char* text) {
    return CPStrConcat(title, text);
}

ListDataItem HeaderLine(OpRefnum first, bool extended) {
    ListDataItem item;
    item.type = kVUVListGroupItem;
    item.data.group.op = first;
    item.data.group.extended = extended ? 1 : 0;
    return item;
}

std::vector<ListDataItem> ItemsOf(const CPArray& array) {
    std::vector<ListDataItem> items(array.GetNumItems());
    if (!items.empty()) array.SaveItems(items.data());
    return items;
}

void AppendItems(CPArray& array, const std::vector<ListDataItem>& items) {
    if (!items.empty()) array.LoadItems(uint32_t(items.size()), items.data());
}

void SetItems(CPArray& array, const std::vector<ListDataItem>& items) {
    array.Clear();
    AppendItems(array, items);
}

// Where the lines of a collapsed group wait: from its header in the hidden lines
// to the next header there. false when the header is not there.
bool HiddenSegment(const std::vector<ListDataItem>& hidden, OpRefnum first, size_t* begin, size_t* end) {
    for (size_t n = 0; n < hidden.size(); ++n) {
        if (hidden[n].type != kVUVListGroupItem || hidden[n].data.group.op != first) continue;
        size_t last = n + 1;
        while (last < hidden.size() && hidden[last].type != kVUVListGroupItem)
            ++last;
        *begin = n;
        *end = last;
        return true;
    }
    return false;
}

} // namespace

bool VUVCompteList::KeyHasGroups() const {
    switch (mPrefs.classement1) {
    case kClassementLibelle:
    case kClassementMontant:
    case kClassementMontantTva:
    case kClassementMontantHT:
    case kClassementQuantite:
    case kClassementNote:
    case kClassementPieceJointe:
    case kClassementNoPiece:
    case kClassementPourcentageTVA:
        return false;
    default:
        return true;
    }
}

bool VUVCompteList::SameGroup(const Operation& a, const Operation& b) const {
    return SameKey(mPrefs.classement1, KeyOf(mPrefs.classement1, a), KeyOf(mPrefs.classement1, b));
}

bool VUVCompteList::GroupExtended(const Operation& op) const {
    const VUVCompteListGroupPref wanted(mPrefs.classement1, op, true);
    for (uint32_t n = 1; n <= mGroupPrefs.GetNumItems(); ++n) {
        VUVCompteListGroupPref pref;
        mGroupPrefs.GetArrayItem(n, pref);
        if (VUVGroupEquality::sEqualItems(&wanted, &pref)) return pref.extended != 0;
    }
    return true;
}

void VUVCompteList::RememberGroup(const Operation& op, bool extended) {
    const VUVCompteListGroupPref state(mPrefs.classement1, op, extended);
    for (uint32_t n = 1; n <= mGroupPrefs.GetNumItems(); ++n) {
        VUVCompteListGroupPref pref;
        mGroupPrefs.GetArrayItem(n, pref);
        if (VUVGroupEquality::sEqualItems(&state, &pref)) {
            mGroupPrefs.SetArrayItem(n, state);
            return;
        }
    }
    mGroupPrefs.AddItem(state);
}

VUVCompteList::Items VUVCompteList::GroupLines(const Items& plain) {
    if (!KeyHasGroups()) return plain;
    const Classement key = mPrefs.classement1;
    Items shown, hidden;
    shown.reserve(plain.size() + plain.size() / 16 + 1);
    bool collapsed = false, started = false;
    GroupKey previous, current;
    // A date's key is worked out once for the run of lines of that date, as date order
    // brings them together. The dates come from the records' summaries: a whole record
    // is read only where a run starts.
    const bool byDate = IsDateKey(key);
    const VUVCompteListRecords::DateKind dateKind = KeyDateKind(key);
    CPDate currentDate = 0;
    bool known = false;
    for (const ListDataItem& item : plain) {
        if (item.type == kVUVListGroupItem) continue;
        const OpRefnum number = item.data.op.op;
        CPDate date = 0;
        // A record the register holds no copy of yet is read from the account.
        const bool held = item.type == kVUVListOperationItem &&
                          (mRecords.FindDate(number, dateKind, &date) ||
                           (FindRecord(number) && mRecords.FindDate(number, dateKind, &date)));
        if (held) {
            if (!byDate) date = 0;
            const Operation* op = nullptr;
            if (!byDate || !known || date != currentDate) {
                op = mRecords.Find(number);
                current = KeyOf(key, *op);
            }
            currentDate = date;
            known = true;
            if (!started || !SameKey(key, previous, current)) {
                if (!op) op = mRecords.Find(number);
                const bool extended = GroupExtended(*op);
                const ListDataItem header = HeaderLine(item.data.op.op, extended);
                shown.push_back(header);
                collapsed = !extended;
                if (collapsed) hidden.push_back(header);
                started = true;
            }
            previous = current;
        }
        (collapsed ? hidden : shown).push_back(item);
    }
    AppendItems(mHiddenLines, hidden);
    return shown;
}

bool VUVCompteList::ShowGroups(bool show) {
    const bool previous = GroupsShown();
    if (show && !previous) {
        mPrefs.displayGroups = 1;
        InsertGroups();
    } else if (!show && previous) {
        RemoveGroups();
        mPrefs.displayGroups = 0;
    }
    return previous;
}

void VUVCompteList::InsertGroups() {
    CPStackArrayLoad hold(mLines);
    mHiddenLines.Clear();
    Items plain;
    plain.reserve(mLines.GetNumItems());
    for (const ListDataItem& item : Snapshot())
        if (item.type != kVUVListGroupItem) plain.push_back(item);
    ReplaceLines(GroupLines(plain));
}

void VUVCompteList::RemoveGroups() {
    CPStackArrayLoad hold(mLines);
    const Items hidden = ItemsOf(mHiddenLines);
    Items plain;
    plain.reserve(mLines.GetNumItems() + hidden.size());
    for (const ListDataItem& item : Snapshot()) {
        if (item.type != kVUVListGroupItem) {
            plain.push_back(item);
            continue;
        }
        // A collapsed group's lines come back below where its header was.
        size_t begin = 0, end = 0;
        if (!item.data.group.extended && HiddenSegment(hidden, item.data.group.op, &begin, &end))
            plain.insert(plain.end(), hidden.begin() + ptrdiff_t(begin + 1), hidden.begin() + ptrdiff_t(end));
    }
    mHiddenLines.Clear();
    ReplaceLines(plain);
}

void VUVCompteList::RestoreGroups() {
    CPStackArrayLoad hold(mLines);
    for (uint32_t n = 1; n <= mLines.GetNumItems(); ++n) {
        ListDataItem header, below;
        mLines.GetArrayItem(n, &header);
        if (header.type != kVUVListGroupItem) continue;
        Operation op;
        if (GetListItem(n + 1, &below) && below.type == kVUVListOperationItem &&
            GetLineOperation(below.data.op.op, &op))
            RememberGroup(op, header.data.group.extended != 0);
        if (!header.data.group.extended) CollapseGroup(n, false);
    }
}

void VUVCompteList::CollapseGroup(uint32_t line, bool remember) {
    ListDataItem header;
    if (!GetListItem(line, &header) || header.type != kVUVListGroupItem) return;
    if (remember && !header.data.group.extended) return;
    CPStackArrayLoad hold(mLines);
    if (remember) {
        header.data.group.extended = 0;
        mLines.SetArrayItem(line, &header);
        ListDataItem below;
        Operation op;
        if (GetListItem(line + 1, &below) && below.type == kVUVListOperationItem &&
            GetLineOperation(below.data.op.op, &op))
            RememberGroup(op, false);
    }
    Items moved{header};
    uint32_t end = line;
    while (end + 1 <= mLines.GetNumItems() && GetListItemType(end + 1) != kVUVListGroupItem) {
        ListDataItem item;
        mLines.GetArrayItem(++end, &item);
        moved.push_back(item);
    }
    AppendItems(mHiddenLines, moved);
    SpliceLines(line + 1, end - line, {});
}

void VUVCompteList::ExpandGroup(uint32_t line, bool remember) {
    ListDataItem header;
    if (!GetListItem(line, &header) || header.type != kVUVListGroupItem || header.data.group.extended) return;
    CPStackArrayLoad hold(mLines);
    if (remember) {
        header.data.group.extended = 1;
        mLines.SetArrayItem(line, &header);
    }
    Items hidden = ItemsOf(mHiddenLines);
    size_t begin = 0, end = 0;
    if (HiddenSegment(hidden, header.data.group.op, &begin, &end)) {
        const Items back(hidden.begin() + ptrdiff_t(begin + 1), hidden.begin() + ptrdiff_t(end));
        hidden.erase(hidden.begin() + ptrdiff_t(begin), hidden.begin() + ptrdiff_t(end));
        SetItems(mHiddenLines, hidden);
        SpliceLines(line + 1, 0, back);
    }
    ListDataItem below;
    Operation op;
    if (remember && GetListItem(line + 1, &below) && below.type == kVUVListOperationItem &&
        GetLineOperation(below.data.op.op, &op))
        RememberGroup(op, true);
}

void VUVCompteList::ExpandGroupsBeforeSave() {
    CPStackArrayLoad hold(mLines);
    for (uint32_t n = mLines.GetNumItems(); n >= 1; --n)
        if (GetListItemType(n) == kVUVListGroupItem) ExpandGroup(n, false);
}

unsigned char* VUVCompteList::GetDateGroupTitle(int16_t group, CPDate date, unsigned char* title) {
    static constexpr const char* kTitles[] = {
        "Sans date",        "Année ^1",          "Année précédente",   "Cette année",
        "Ces derniers mois", "Le dernier mois",  "Ces derniers jours", "Hier",
        "Aujourd'hui",      "Demain",            "Les prochains jours", "Le prochain mois",
        "Les prochains mois", "L'an prochain",   "Année ^1",
    };
    title[0] = 0;
    if (group < 0 || group > kDateGroupLaterYears) return title;
    SetTitle(kTitles[group], title);
    if (group == kDateGroupOlderYears || group == kDateGroupLaterYears) {
        const std::string year = std::to_string(CPGetYear(date));
        Str255 value = {};
        value[0] = uint8_t(year.size());
        std::memcpy(value + 1, year.data(), year.size());
        CPStrInsertVar(title, 1, value);
    }
    return title;
}

unsigned char* VUVCompteList::GetGroupTitle(const ListDataItem& item, unsigned char* title) {
    title[0] = 0;
    Operation op;
    if (item.type != kVUVListGroupItem || !GetLineOperation(item.data.group.op, &op)) return title;
    const Classement key = mPrefs.classement1;
    VUVCompte& compte = GetCompte();
    auto recordName = [&](auto* set, CPResID id) {
        if (!set) return title;
        if (id != 0 && set->ResourceExists(id)) return set->GetResourceName(id, title);
        return set->GetUndefinedName(title);
    };
    switch (key) {
    case kClassementDate:
    case kClassementDatePointe:
    case kClassementCreation:
    case kClassementModification: {
        const CPDate date = KeyDate(key, op);
        return GetDateGroupTitle(GetDateGroup(date), date, title);
    }
    case kClassementNoCheque:
        CPGetFieldText(op.noCheque, sizeof(NoCheque), title);
        return title;
    case kClassementCategorie:
        return recordName(compte.GetCategories(), op.categorie);
    case kClassementMode:
        return recordName(compte.GetModes(), op.mode);
    case kClassementTauxTVA:
        return recordName(compte.GetTVAs(), op.tva);
    case kClassementVirement:
        return recordName(compte.GetTargets(), op.virementId);
    case kClassementTiers:
        return recordName(compte.GetTiers(), op.tiers);
    case kClassementAffaire:
        return recordName(compte.GetAffaires(), op.affaire);
    case kClassementAffectation:
        return recordName(compte.GetAffectations(), op.affectation);
    case kClassementTitre:
        return recordName(compte.GetTitres(), op.titre);
    case kClassementMois: {
        CPGetMonthName(op.mois, title);
        AppendText(title, CPString(" "));
        return AppendText(title, CPString(std::to_string(MonthDateToYear(uint16_t(op.mois), op.date)).c_str()));
    }
    case kClassementStatus: {
        const short index = op.status == kOpPrevu    ? kPlannedIndex
                            : op.status == kOpEngage ? kCommittedIndex
                                                     : kReconciledIndex;
        CPString(kStatusStrings, index).GetString(title);
        return title;
    }
    case kClassementReleve: {
        CPString(kRegisterStrings, kReleveIndex).GetString(title);
        Str255 releve = {};
        CPGetFieldText(op.releve, sizeof(Releve), releve);
        AppendText(title, CPString(" "));
        return AppendText(title, releve);
    }
    case kClassementMontantOperation:
        CPString(uint32_t(CPByteSwap(op.deviseOrigine))).GetString(title);
        return title;
    default:
        return title;
    }
}

void VUVCompteList::GetGroupTotaux(uint32_t line, double* depenses, double* recettes) {
    *depenses = 0;
    *recettes = 0;
    ListDataItem header;
    if (!GetListItem(line, &header) || header.type != kVUVListGroupItem) return;
    auto add = [&](const ListDataItem& item) {
        Operation op;
        if (item.type != kVUVListOperationItem || !GetLineOperation(item.data.op.op, &op)) return;
        if (op.montant > 0)
            *recettes += op.montant;
        else
            *depenses += std::fabs(op.montant);
    };
    if (header.data.group.extended) {
        for (uint32_t n = line + 1; n <= mLines.GetNumItems() && GetListItemType(n) != kVUVListGroupItem; ++n) {
            ListDataItem item;
            mLines.GetArrayItem(n, &item);
            add(item);
        }
        return;
    }
    const Items hidden = ItemsOf(mHiddenLines);
    size_t begin = 0, end = 0;
    if (HiddenSegment(hidden, header.data.group.op, &begin, &end))
        for (size_t n = begin + 1; n < end; ++n)
            add(hidden[n]);
}
