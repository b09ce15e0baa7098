#include "records/VUVSelectionCriteria.h"

#include "core/CPHandle.h"
#include "core/CPNumbers.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "records/VUVUserPreferencesServices.h"
#include "platform/Collation.h"
#include "platform/TextUtils.h"
#include "records/FactureVariables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kPatternSeparator = 0xC2;
constexpr double kEpsilon = 0.0001;

int16_t Enc16(int16_t v, const CPDataEncoding& e) {
    return CPNeedByteSwapping(e) ? CPByteSwap(v) : v;
}
double EncDouble(double v, const CPDataEncoding& e) {
    return CPNeedByteSwapping(e) ? EndianNum_Swap(v) : v;
}

// A type-9 content: the length byte, the characters in the encoding's character set,
// and zero filler up to the capacity (at least the text itself).
std::vector<unsigned char> TextContent(const unsigned char* text, uint32_t capacity, const CPDataEncoding& e) {
    unsigned char s[256];
    CPStrCopy(text, s);
    if (capacity > 0 && s[0] > capacity - 1) s[0] = uint8_t(capacity - 1);
    CPEncodeString(s, e);
    std::vector<unsigned char> content(std::max<uint32_t>(capacity, uint32_t(s[0]) + 1), 0);
    std::memcpy(content.data(), s, size_t(s[0]) + 1);
    return content;
}

Handle Param(uint8_t type, const void* data, uint32_t size, const CPDataEncoding& e) {
    return NewSelectionParam(type, data, size, e);
}

void Append(Handle selection, const CPDataEncoding& e, uint8_t op, CPSelectionSubject subject, bool negative,
            CPSelectionComparator comparator, Handle param) {
    CPStackHandle holder(param);
    CPStackHandle criteria(NewSelectionCriteria(op, subject, negative, comparator, param, e));
    AddCriteriaToSelection(selection, e, criteria);
}

bool AmountSubject(CPSelectionSubject subject) {
    return subject == 1002 || subject == 1008;
}

int32_t Enc32(int32_t v, const CPDataEncoding& e) {
    return CPNeedByteSwapping(e) ? CPByteSwap(v) : v;
}

// A type-8 content: whole cents, laid out as the criteria reader expects them.
int64_t CompContent(double amount, const CPDataEncoding& e) {
    const CPComp comp = NumToComp(FrancsToCents(amount));
    const int64_t cents = int64_t((uint64_t(uint32_t(comp.hi)) << 32) | comp.lo);
    return CPNeedByteSwapping(e) ? EndianComp_Swap(cents) : cents;
}

// Calls read(param, offset) for each value of the criterion's parameter: the one
// value, the two bounds of a range or the elements of a list; the offset ends past
// the parameter whatever was read.
template <class F>
void ForEachValue(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset, F read) {
    const uint32_t end = *offset + criteria.param.size;
    if (criteria.param.type == kCPSelectionParamRange || criteria.param.type == kCPSelectionParamList) {
        int16_t count = 2;
        if (criteria.param.type == kCPSelectionParamRange) {
            CPSelectionRangeHeader range;
            if (!GetSelectionRangeHeader(h, e, &range, offset)) count = 0;
        } else {
            CPSelectionListHeader list;
            count = GetSelectionListHeader(h, e, &list, offset) ? list.count : 0;
        }
        for (int16_t n = 0; n < count && *offset < end; ++n) {
            CPSelectionParam param;
            if (!GetSelectionParam(h, e, &param, offset)) break;
            const uint32_t next = *offset + param.size;
            read(param, offset, n);
            *offset = next;
        }
    } else {
        read(criteria.param, offset, int16_t(0));
    }
    *offset = end;
}

} // namespace

// ---- builders

void AddRangeCriteria(Handle selection, const CPDataEncoding& e, uint8_t op, CPSelectionSubject subject,
                      int16_t kind, uint8_t type, const void* low, const void* high, uint32_t size) {
    switch (kind) {
    case kSelKindEqual:
    case kSelKindDifferent:
        Append(selection, e, op, subject, kind == kSelKindDifferent, kSelCompEqual, Param(type, low, size, e));
        break;
    case kSelKindBetween:
    case kSelKindOutside: {
        CPStackHandle range(NewSelectionRange(true, e));
        CPStackHandle first(Param(type, low, size, e));
        CPStackHandle second(Param(type, high, size, e));
        AddSelectionParamToRange(range, e, first);
        AddSelectionParamToRange(range, e, second);
        Append(selection, e, op, subject, kind == kSelKindOutside, kSelCompNone, range.Release());
        break;
    }
    case kSelKindFrom:
        Append(selection, e, op, subject, false, AmountSubject(subject) ? kSelCompGreaterOrEqual : kSelCompBeginsWith,
               Param(type, low, size, e));
        break;
    case kSelKindUpTo:
        if (AmountSubject(subject))
            Append(selection, e, op, subject, true, kSelCompGreater, Param(type, low, size, e));
        else
            Append(selection, e, op, subject, false, kSelCompEndsWith, Param(type, low, size, e));
        break;
    default:
        break;
    }
}

void AddStringRangeCriteria(Handle selection, const CPDataEncoding& e, uint8_t op, CPSelectionSubject subject,
                            int16_t kind, const unsigned char* first, const unsigned char* second,
                            uint32_t capacity) {
    const auto a = TextContent(first, capacity, e);
    const auto b = TextContent(second, capacity, e);
    // Both bounds share one size: the larger content.
    std::vector<unsigned char> low(std::max(a.size(), b.size()), 0), high(low.size(), 0);
    std::memcpy(low.data(), a.data(), a.size());
    std::memcpy(high.data(), b.data(), b.size());
    AddRangeCriteria(selection, e, op, subject, kind, kCPSelectionParamString, low.data(), high.data(),
                     uint32_t(low.size()));
}

void AddDateRangeCriteria(Handle selection, const CPDataEncoding& e, uint8_t op, CPSelectionSubject subject,
                          int16_t kind, uint32_t first, uint32_t second) {
    const int32_t a = Enc32(int32_t(CPEncodeDate(first, e)), e), b = Enc32(int32_t(CPEncodeDate(second, e)), e);
    AddRangeCriteria(selection, e, op, subject, kind, kCPSelectionParamDate, &a, &b, sizeof a);
}

void AddDateRangeCriteria(Handle selection, const CPDataEncoding& e, uint8_t op, CPSelectionSubject subject,
                          int16_t kind, const unsigned char* first, const unsigned char* second) {
    // An empty second bound only matters for ranges, where it is a missing date.
    uint32_t a = 0, b = 0;
    const auto isDate = [](const unsigned char* text, uint32_t& date) {
        return text[0] > 0 && CPIsValidDateStr(text) && MacStringToDate(text, date, false) && date != 0;
    };
    const bool range = kind == kSelKindBetween || kind == kSelKindOutside;
    if (isDate(first, a) && (!range || isDate(second, b)))
        AddDateRangeCriteria(selection, e, op, subject, kind, a, b);
    else
        AddStringRangeCriteria(selection, e, op, subject, kind, first, second, 32);
}

void AddLongRangeCriteria(Handle selection, const CPDataEncoding& e, uint8_t op, CPSelectionSubject subject,
                          int16_t kind, int32_t first, int32_t second) {
    const int32_t a = Enc32(first, e), b = Enc32(second, e);
    AddRangeCriteria(selection, e, op, subject, kind, kCPSelectionParamDate, &a, &b, sizeof a);
}

void AddMontantAsCompCriteria(Handle selection, const CPDataEncoding& e, CPSelectionSubject absSubject,
                              CPSelectionSubject signedSubject, int16_t kind, int16_t direction, double first,
                              double second) {
    const bool range = kind == kSelKindBetween || kind == kSelKindOutside;
    // A range is written low bound first, as it reads back.
    if (range && first > second) std::swap(first, second);
    const int64_t a = CompContent(first, e), b = CompContent(second, e), zero = CompContent(0, e);
    const auto add = [&](CPSelectionSubject subject, int16_t k, const int64_t& low, const int64_t& high) {
        AddRangeCriteria(selection, e, kCPSelectionAnd, subject, k, kCPSelectionParamComp, &low, &high,
                         sizeof low);
    };
    if (direction == kSelEitherSign) {
        const bool positive = range ? first >= 0 && second >= 0 : first >= 0;
        add(positive ? absSubject : signedSubject, kind, a, b);
    } else if (direction == kSelExpenses && kind == kSelKindNone) {
        add(signedSubject, kSelKindUpTo, zero, zero);
    } else if (direction == kSelExpenses && kind == kSelKindFrom) {
        add(signedSubject, kSelKindUpTo, a, a);
    } else if (direction == kSelExpenses && kind == kSelKindUpTo) {
        add(signedSubject, kSelKindBetween, a, zero);
    } else if (direction == kSelIncome && kind == kSelKindNone) {
        add(signedSubject, kSelKindFrom, zero, zero);
    } else if (direction == kSelIncome && kind == kSelKindUpTo) {
        add(signedSubject, kSelKindBetween, zero, a);
    } else {
        add(signedSubject, kind, a, b);
    }
}

void AddShortRangeCriteria(Handle selection, const CPDataEncoding& e, uint8_t op, CPSelectionSubject subject,
                           int16_t kind, int16_t first, int16_t second) {
    const int16_t a = Enc16(first, e), b = Enc16(second, e);
    AddRangeCriteria(selection, e, op, subject, kind, kCPSelectionParamMonth, &a, &b, sizeof a);
}

void AddMontantRangeCriteria(Handle selection, const CPDataEncoding& e, uint8_t op, CPSelectionSubject subject,
                             int16_t kind, double first, double second) {
    const double a = EncDouble(first, e), b = EncDouble(second, e);
    AddRangeCriteria(selection, e, op, subject, kind, kCPSelectionParamDouble, &a, &b, sizeof a);
}

void AddStringCriteria(Handle selection, const CPDataEncoding& e, uint8_t op, CPSelectionSubject subject,
                       const unsigned char* pattern, uint8_t listOperator) {
    if (!pattern || pattern[0] == 0) return;
    const unsigned char* chars = pattern + 1;
    if (!std::memchr(chars, kPatternSeparator, pattern[0])) {
        const auto content = TextContent(pattern, 0, e);
        Append(selection, e, op, subject, false, kSelCompContains,
               Param(kCPSelectionParamString, content.data(), uint32_t(content.size()), e));
        return;
    }
    // Alternatives left empty (separators in a row, returns) are dropped; one left is
    // written as a single text, so that reading the criterion back writes it again.
    std::vector<std::vector<unsigned char>> pieces;
    unsigned char piece[256] = {0};
    const auto emit = [&] {
        if (piece[0] == 0) return;
        pieces.push_back(TextContent(piece, 0, e));
        piece[0] = 0;
    };
    for (int i = 0; i < pattern[0]; ++i) {
        const unsigned char c = chars[i];
        if (c == kPatternSeparator) {
            emit();
        } else if (c != '\r' && c != 3 && piece[0] < 255) {
            piece[++piece[0]] = c;
        }
    }
    emit();
    if (pieces.empty()) return;
    if (pieces.size() == 1) {
        Append(selection, e, op, subject, false, kSelCompContains,
               Param(kCPSelectionParamString, pieces[0].data(), uint32_t(pieces[0].size()), e));
        return;
    }
    CPStackHandle list(NewSelectionList(listOperator, e));
    for (const auto& content : pieces) {
        CPStackHandle param(Param(kCPSelectionParamString, content.data(), uint32_t(content.size()), e));
        AddSelectionParamToList(list, e, param);
    }
    Append(selection, e, op, subject, false, kSelCompContains, list.Release());
}

void AddResNameListCriteria(Handle selection, const CPDataEncoding& e, CPSelectionSubject subject,
                            CPResourceSet* set, Handle ids) {
    const int16_t count = GetIdListCount(ids);
    if (count <= 0) return;
    // The name of one id: empty for 0, none for an id the set lacks.
    const auto name = [&](short id, unsigned char* out) {
        out[0] = 0;
        if (id == 0) return true;
        if (!set || !set->ResourceExists(id)) return false;
        set->GetResourceName(id, out);
        return true;
    };
    // Ids the set lacks are dropped before the form is chosen, so that the list read
    // back, which holds only the rest, writes the same criterion.
    std::vector<std::vector<unsigned char>> contents;
    unsigned char text[256];
    for (int16_t n = 1; n <= count; ++n)
        if (name(GetIdListItem(ids, n), text)) contents.push_back(TextContent(text, 0, e));
    if (contents.empty()) return;
    if (contents.size() == 1) {
        Append(selection, e, kCPSelectionAnd, subject, false, kSelCompEqual,
               Param(kCPSelectionParamString, contents[0].data(), uint32_t(contents[0].size()), e));
        return;
    }
    CPStackHandle list(NewSelectionList(kCPSelectionListAny, e));
    for (const auto& content : contents) {
        CPStackHandle param(Param(kCPSelectionParamString, content.data(), uint32_t(content.size()), e));
        AddSelectionParamToList(list, e, param);
    }
    Append(selection, e, kCPSelectionAnd, subject, false, kSelCompEqual, list.Release());
}

void AddResListCriteria(Handle selection, const CPDataEncoding& e, CPSelectionSubject subject, Handle ids) {
    const int16_t count = GetIdListCount(ids);
    if (count <= 0) return;
    const auto param = [&](int16_t n) {
        const int16_t id = Enc16(GetIdListItem(ids, n), e);
        return Param(kCPSelectionParamID, &id, sizeof id, e);
    };
    if (count == 1) {
        Append(selection, e, kCPSelectionAnd, subject, false, kSelCompEqual, param(1));
        return;
    }
    CPStackHandle list(NewSelectionList(kCPSelectionListAny, e));
    for (int16_t n = 1; n <= count; ++n) {
        CPStackHandle element(param(n));
        AddSelectionParamToList(list, e, element);
    }
    Append(selection, e, kCPSelectionAnd, subject, false, kSelCompEqual, list.Release());
}

void AddStatusOpCriteria(Handle selection, const CPDataEncoding& e, CPSelectionSubject subject, bool planned,
                         bool committed, bool reconciled) {
    const bool flags[3] = {planned, committed, reconciled};
    const int n = int(planned) + int(committed) + int(reconciled);
    if (n == 0 || n == 3) return;
    uint8_t status = 0;
    for (uint8_t k = 0; k < 3; ++k)
        if (flags[k] == (n == 1)) status = k;
    Append(selection, e, kCPSelectionAnd, subject, n == 2, kSelCompEqual,
           Param(kCPSelectionParamState, &status, 1, e));
}

void AddSousOpCriteria(Handle selection, const CPDataEncoding& e, bool sousOps) {
    if (!sousOps) return;
    CPStackHandle copy(CPNewHandle(selection));
    Append(selection, e, kCPSelectionOr, kSelSousOpSubject, false, kSelCompNone,
           NewSelectionParam(kCPSelectionParamCriteria, copy.Get(), e));
}

void AddMonthCriteria(Handle selection, const CPDataEncoding& e, CPSelectionSubject subject, const bool months[12]) {
    bool all = true;
    for (int m = 0; m < 12; ++m) all = all && months[m];
    if (all) return;
    CPStackHandle list(NewSelectionList(kCPSelectionListAny, e));
    for (int16_t m = 1; m <= 12; ++m) {
        if (!months[m - 1]) continue;
        const int16_t value = Enc16(m, e);
        CPStackHandle param(Param(kCPSelectionParamMonth, &value, sizeof value, e));
        AddSelectionParamToList(list, e, param);
    }
    Append(selection, e, kCPSelectionAnd, subject, false, kSelCompEqual, list.Release());
}

void AddEtatFactureCriteria(Handle selection, const CPDataEncoding& e, CPSelectionSubject subject, bool first,
                            bool second, bool third) {
    const bool flags[3] = {first, second, third};
    const int n = int(first) + int(second) + int(third);
    if (n == 3) return;
    uint8_t state = 1;
    bool negative = false;
    for (uint8_t k = 1; k <= 3; ++k) {
        if (n == 1 && flags[k - 1]) state = k;
        if (n == 2 && !flags[k - 1]) {
            state = k;
            negative = true;
        }
    }
    Append(selection, e, kCPSelectionAnd, subject, negative, kSelCompEqual,
           Param(kCPSelectionParamState, &state, 1, e));
}

void AddEtatDevisFactureCriteria(Handle selection, const CPDataEncoding& e, CPSelectionSubject subject, bool first,
                                 bool second, bool third) {
    AddEtatFactureCriteria(selection, e, subject, first, second, third);
}

void AddBoolCriteria(Handle selection, const CPDataEncoding& e, CPSelectionSubject subject, bool acceptTrue,
                     bool acceptFalse) {
    if (acceptTrue && acceptFalse) return;
    const uint8_t value = acceptTrue ? 1 : 0;
    Append(selection, e, kCPSelectionAnd, subject, false, kSelCompEqual, Param(kCPSelectionParamFlag, &value, 1, e));
}

// ---- readers

int16_t CriteriaToKind(const CPSelectionCriteria& criteria, int16_t kind) {
    if (criteria.param.type == kCPSelectionParamRange) return criteria.negative ? kSelKindOutside : kSelKindBetween;
    switch (criteria.comparator) {
    case kSelCompEqual:
        return criteria.negative ? kSelKindDifferent : kSelKindEqual;
    case kSelCompGreater:
    case kSelCompEndsWith:
        return kSelKindUpTo;
    case kSelCompGreaterOrEqual:
    case kSelCompBeginsWith:
        return kSelKindFrom;
    default:
        return kind;
    }
}

void GetStringRangeCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset,
                            int16_t* kind, unsigned char* first, unsigned char* second, short capacity) {
    *kind = CriteriaToKind(criteria, *kind);
    second[0] = 0;
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t n) {
        if (n < 2) GetSelectionParamString(h, e, p, n == 0 ? first : second, capacity, at);
    });
}

void GetDateRangeCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset,
                          int16_t* kind, unsigned char* first, unsigned char* second) {
    *kind = CriteriaToKind(criteria, *kind);
    second[0] = 0;
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t n) {
        if (n >= 2) return;
        unsigned char* out = n == 0 ? first : second;
        if (p.type == kCPSelectionParamDate) {
            uint32_t date = 0;
            GetSelectionParamDate(h, e, p, &date, at);
            MacDateToString(date, out);
        } else {
            GetSelectionParamString(h, e, p, out, 31, at);
        }
    });
}

void GetShortRangeCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset,
                           int16_t* kind, int16_t* first, int16_t* second) {
    *kind = CriteriaToKind(criteria, *kind);
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t n) {
        int16_t value = 0;
        if (n >= 2 || p.type != kCPSelectionParamMonth) return;
        GetSelectionParamContent(h, e, p, kCPSelectionParamMonth, &value, sizeof value, at);
        *(n == 0 ? first : second) = Enc16(value, e);
    });
}

void GetRangeCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset,
                      int16_t* kind, uint8_t type, void* first, void* second, uint32_t size) {
    GetRangeCriteria(h, e, criteria, offset, kind, type, first, second, size, nullptr, nullptr, nullptr, nullptr);
}

void GetRangeCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset,
                      int16_t* kind, uint8_t type, void* first, void* second, uint32_t size,
                      unsigned char* firstText, unsigned char* secondText, bool* firstIsText, bool* secondIsText) {
    *kind = CriteriaToKind(criteria, *kind);
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t n) {
        if (n >= 2) return;
        unsigned char* text = n == 0 ? firstText : secondText;
        bool* isText = n == 0 ? firstIsText : secondIsText;
        if (p.type == kCPSelectionParamString && text) {
            GetSelectionParamString(h, e, p, text, 255, at);
            if (isText) *isText = true;
        } else if (p.type == type) {
            GetSelectionParamContent(h, e, p, type, n == 0 ? first : second, size, at);
            if (isText) *isText = false;
        }
    });
}

void GetMontantCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset,
                        int16_t* kind, int16_t* direction, double* first, double* second) {
    GetAbsMontantCriteria(h, e, criteria, offset, kind, first, second);
    const auto zero = [](double v) { return std::fabs(v) < kEpsilon; };
    switch (*kind) {
    case kSelKindBetween:
    case kSelKindOutside:
        if (*first > *second) std::swap(*first, *second);
        // Outside a range never becomes a single bound: that would lose its negation.
        if (*kind == kSelKindBetween && zero(*first) && zero(*second)) {
            *kind = kSelKindEqual;
            *direction = kSelEitherSign;
        } else if (*kind == kSelKindBetween && *first <= 0 && zero(*second)) {
            *kind = kSelKindUpTo;
            *direction = kSelExpenses;
        } else if (*kind == kSelKindBetween && zero(*first) && *second >= 0) {
            *kind = kSelKindUpTo;
            *direction = kSelIncome;
            *first = *second;
        } else if (*second < 0) {
            *direction = kSelExpenses;
        } else if (*first < 0) {
            *direction = kSelEitherSign;
        } else {
            *direction = kSelIncome;
        }
        break;
    case kSelKindFrom:
        if (zero(*first)) *kind = kSelKindNone;
        *direction = kSelIncome;
        break;
    case kSelKindUpTo:
        // "Not above y": no condition on expenses for 0, else expenses of at least -y,
        // which writes the same criterion back.
        if (zero(*first)) *kind = kSelKindNone;
        else *kind = kSelKindFrom;
        *direction = kSelExpenses;
        break;
    case kSelKindEqual:
    case kSelKindDifferent:
        // A signed criterion written back on the signed subject: expenses below 0,
        // income otherwise (the magnitude subject would take a positive value).
        *direction = *first < 0 ? kSelExpenses : kSelIncome;
        break;
    default:
        break;
    }
}

void GetAbsMontantCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset,
                           int16_t* kind, double* first, double* second) {
    *kind = CriteriaToKind(criteria, *kind);
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t n) {
        if (n >= 2) return;
        double* bound = n == 0 ? first : second;
        GetSelectionParamMontant(h, e, p, bound, at);
        // A damaged double bound that is not a number reads as the 0 it would be written
        // as: left NaN, it would defeat the low-bound-first ordering of the range.
        if (std::isnan(*bound)) *bound = 0;
    });
}

void GetStringCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset,
                       unsigned char* pattern, uint8_t* listOperator) {
    pattern[0] = 0;
    if (criteria.param.type == kCPSelectionParamList && listOperator) {
        CPSelectionListHeader list;
        uint32_t at = *offset;
        if (GetSelectionListHeader(h, e, &list, &at)) *listOperator = list.listOperator;
    }
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t n) {
        unsigned char piece[256];
        if (!GetSelectionParamString(h, e, p, piece, 255, at)) return;
        if (n > 0 && pattern[0] < 255) pattern[++pattern[0]] = kPatternSeparator;
        CPStrConcat(pattern, piece, 255);
    });
}

Handle GetResNameListCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria,
                              uint32_t* offset, CPResourceSet* set) {
    std::vector<short> ids;
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t) {
        if (p.type == kCPSelectionParamString) {
            unsigned char name[256];
            GetSelectionParamString(h, e, p, name, 255, at);
            if (name[0] == 0) ids.push_back(0);
            else if (set && set->ResourceExists(name)) ids.push_back(set->GetResourceID(name));
        } else if (p.type == kCPSelectionParamID) {
            int16_t id = 0;
            GetSelectionParamContent(h, e, p, kCPSelectionParamID, &id, sizeof id, at);
            ids.push_back(Enc16(id, e));
        }
    });
    if (ids.empty()) return nullptr;
    return NewIdList(ids.data(), int16_t(ids.size()));
}

Handle GetResListCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria,
                          uint32_t* offset) {
    std::vector<short> ids;
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t) {
        if (p.type != kCPSelectionParamID) return;
        int16_t id = 0;
        GetSelectionParamContent(h, e, p, kCPSelectionParamID, &id, sizeof id, at);
        ids.push_back(Enc16(id, e));
    });
    if (ids.empty()) return nullptr;
    return NewIdList(ids.data(), int16_t(ids.size()));
}

void GetMonthCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset,
                      bool months[12]) {
    for (int m = 0; m < 12; ++m) months[m] = false;
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t) {
        int16_t value = 0;
        if (p.type != kCPSelectionParamMonth) return;
        GetSelectionParamContent(h, e, p, kCPSelectionParamMonth, &value, sizeof value, at);
        value = Enc16(value, e);
        if (value >= 1 && value <= 12) months[value - 1] = true;
    });
}

uint8_t GetByteCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset) {
    uint8_t value = 0;
    ForEachValue(h, e, criteria, offset, [&](const CPSelectionParam& p, uint32_t* at, int16_t n) {
        if (n == 0 && p.size >= 1) GetSelectionParamContent(h, e, p, p.type, &value, 1, at);
    });
    return value;
}

bool GetBoolCriteria(Handle h, const CPDataEncoding& e, const CPSelectionCriteria& criteria, uint32_t* offset) {
    return GetByteCriteria(h, e, criteria, offset) != 0;
}

// ---- comparators

bool SelectionTest(int32_t d, CPSelectionComparator comparator) {
    switch (comparator) {
    case kSelCompEqual: return d == 0;
    case kSelCompGreater: return d > 0;
    case kSelCompGreaterOrEqual:
    case kSelCompBeginsWith: return d >= 0;
    case kSelCompEndsWith: return d <= 0;
    default: return false;
    }
}

bool SelectionTest(int32_t a, int32_t b, CPSelectionComparator comparator) {
    switch (comparator) {
    case kSelCompEqual: return a == b;
    case kSelCompGreater: return a > b;
    case kSelCompGreaterOrEqual:
    case kSelCompBeginsWith: return a >= b;
    case kSelCompEndsWith: return a <= b;
    default: return false;
    }
}

namespace {

// The decimals a hold took; -1 while none lives.
int16_t gHeldDecimals = -1;

int16_t GroupDecimals() {
    const auto* group = dynamic_cast<const VUVFactureGroup*>(gUserPrefs);
    return group ? group->GetDecimals() : int16_t(2);
}

} // namespace

VUVSelectionDecimalsHold::VUVSelectionDecimalsHold() : mOuter(gHeldDecimals) {
    gHeldDecimals = std::max<int16_t>(GroupDecimals(), 0);
}

VUVSelectionDecimalsHold::~VUVSelectionDecimalsHold() { gHeldDecimals = mOuter; }

bool SelectionTest(double value, double reference, CPSelectionComparator comparator) {
    return SelectionTest(value, reference, comparator, gHeldDecimals >= 0 ? gHeldDecimals : GroupDecimals());
}

bool SelectionTest(double value, double reference, CPSelectionComparator comparator, int16_t decimals) {
    const double d = value - CPArrondi(reference, uint16_t(std::max<int16_t>(decimals, 0)));
    const bool equal = -kEpsilon < d && d < kEpsilon;
    switch (comparator) {
    case kSelCompEqual: return equal;
    case kSelCompGreater: return d > kEpsilon;
    case kSelCompGreaterOrEqual:
    case kSelCompBeginsWith: return equal || d > kEpsilon;
    case kSelCompEndsWith: return d < kEpsilon;
    default: return false;
    }
}

bool SelectionTest(const unsigned char* text, const unsigned char* reference, CPSelectionComparator comparator) {
    switch (comparator) {
    case kSelCompEqual: return PlatformEqualString(text, reference, false, false);
    case kSelCompGreater: return PlatformCompareText(text, reference) > 0;
    case kSelCompGreaterOrEqual: return PlatformCompareText(text, reference) >= 0;
    case kSelCompContains: {
        int begin = 1, end = reference[0];
        while (begin <= end && reference[begin] == ' ') ++begin;
        while (end >= begin && reference[end] == ' ') --end;
        const int length = end - begin + 1;
        if (length <= 0) return false;
        for (int at = 1; at + length - 1 <= text[0]; ++at) {
            if (PlatformEqualText(text + at, size_t(length), reference + begin, size_t(length), false, false))
                return true;
        }
        return false;
    }
    case kSelCompBeginsWith:
        return reference[0] <= text[0] &&
               PlatformEqualText(text + 1, reference[0], reference + 1, reference[0], false, false);
    case kSelCompEndsWith:
        return reference[0] <= text[0] && PlatformEqualText(text + 1 + text[0] - reference[0], reference[0],
                                                            reference + 1, reference[0], false, false);
    default: return false;
    }
}

// ---- id lists

Handle NewIdList(const short* ids, int16_t count) {
    Handle list = CPNewHandle(sizeof(int16_t) * (size_t(count) + 1));
    std::memcpy(*list, &count, sizeof count);
    if (count > 0) std::memcpy(*list + sizeof count, ids, sizeof(short) * size_t(count));
    return list;
}

int16_t GetIdListCount(Handle list) {
    if (!list || CPGetHandleSize(list) < sizeof(int16_t)) return 0;
    int16_t count = 0;
    std::memcpy(&count, *list, sizeof count);
    const size_t room = (CPGetHandleSize(list) - sizeof count) / sizeof(short);
    return count < 0 ? 0 : int16_t(std::min<size_t>(size_t(count), room));
}

short GetIdListItem(Handle list, int16_t n) {
    if (n < 1 || n > GetIdListCount(list)) return 0;
    short id = 0;
    std::memcpy(&id, *list + sizeof(int16_t) + sizeof(short) * size_t(n - 1), sizeof id);
    return id;
}
