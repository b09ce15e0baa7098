// Criteria builders, readers and comparators shared by the records that are saved as
// selection criteria: a condition kind of a record (1 none, 2 equal, 3 different,
// 4 between, 5 outside, 6 at least / begins with, 7 at most / ends with) becomes a
// comparator with a negation, or an inclusive range, in the criteria list, and back.
// Values are written in the list's encoding (byte order, character set, date base).
#pragma once

#include "core/CPSelection.h"

class CPResourceSet;

// Condition kinds of the records.
enum : int16_t {
    kSelKindNone = 1, kSelKindEqual, kSelKindDifferent, kSelKindBetween, kSelKindOutside, kSelKindFrom,
    kSelKindUpTo,
};

// Comparators written here.
enum : CPSelectionComparator {
    kSelCompNone = 0, kSelCompEqual = 1, kSelCompGreater = 2, kSelCompGreaterOrEqual = 3, kSelCompContains = 4,
    kSelCompBeginsWith = 5, kSelCompEndsWith = 6,
};

// ---- builders: each appends at most one criterion; out of memory throws

// The generic step: values are the parameters' contents, already in the encoding.
void AddRangeCriteria(Handle selection, const CPDataEncoding& encoding, uint8_t op, CPSelectionSubject subject,
                      int16_t kind, uint8_t type, const void* low, const void* high, uint32_t size);
// Texts cut to capacity - 1 characters, stored at the field's capacity.
void AddStringRangeCriteria(Handle selection, const CPDataEncoding& encoding, uint8_t op,
                            CPSelectionSubject subject, int16_t kind, const unsigned char* first,
                            const unsigned char* second, uint32_t capacity);
void AddShortRangeCriteria(Handle selection, const CPDataEncoding& encoding, uint8_t op,
                           CPSelectionSubject subject, int16_t kind, int16_t first, int16_t second);
void AddMontantRangeCriteria(Handle selection, const CPDataEncoding& encoding, uint8_t op,
                             CPSelectionSubject subject, int16_t kind, double first, double second);
// Type-7 dates in the list's byte order and date base.
void AddDateRangeCriteria(Handle selection, const CPDataEncoding& encoding, uint8_t op, CPSelectionSubject subject,
                          int16_t kind, uint32_t first, uint32_t second);
// Dates when both texts are plain dates, otherwise the texts themselves (capacity 32),
// evaluated as date expressions when tested.
void AddDateRangeCriteria(Handle selection, const CPDataEncoding& encoding, uint8_t op, CPSelectionSubject subject,
                          int16_t kind, const unsigned char* first, const unsigned char* second);
void AddLongRangeCriteria(Handle selection, const CPDataEncoding& encoding, uint8_t op,
                          CPSelectionSubject subject, int16_t kind, int32_t first, int32_t second);
// Amount directions of the records.
enum : int16_t { kSelEitherSign = 1, kSelExpenses = 2, kSelIncome = 3 };
// Type-8 cents on the magnitude subject or the signed one, by direction and kind.
void AddMontantAsCompCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject absSubject,
                              CPSelectionSubject signedSubject, int16_t kind, int16_t direction, double first,
                              double second);
// "Contains" on one text, or on a list of texts when the pattern holds 0xC2 separators.
void AddStringCriteria(Handle selection, const CPDataEncoding& encoding, uint8_t op, CPSelectionSubject subject,
                       const unsigned char* pattern, uint8_t listOperator);
// The record names of the ids of an id list (16-bit count, then 16-bit ids).
void AddResNameListCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject,
                            CPResourceSet* set, Handle ids);
// The ids themselves (type 10).
void AddResListCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject, Handle ids);
// Statuses 0 planned, 1 committed, 2 reconciled: nothing for none or all three.
void AddStatusOpCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject,
                         bool planned, bool committed, bool reconciled);
// The split-line criterion: an "or" whose parameter is the list built so far.
enum : CPSelectionSubject { kSelSousOpSubject = 1900 };
void AddSousOpCriteria(Handle selection, const CPDataEncoding& encoding, bool sousOps);
void AddMonthCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject,
                      const bool months[12]);
// A state from 1 to 3: nothing when all three are accepted, "different" for two.
void AddEtatFactureCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject,
                            bool first, bool second, bool third);
void AddEtatDevisFactureCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject,
                                 bool first, bool second, bool third);
// Nothing when both values are accepted.
void AddBoolCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject,
                     bool acceptTrue, bool acceptFalse);

// ---- readers: on the criterion just read, the offset at its parameter's content,
// advanced past it. Parameters of another type leave the fields as they were.

// The kind a criterion tells.
int16_t CriteriaToKind(const CPSelectionCriteria& criteria, int16_t kind);
void GetStringRangeCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                            uint32_t* offset, int16_t* kind, unsigned char* first, unsigned char* second,
                            short capacity);
// Stored dates are written as date texts; stored texts are copied.
void GetDateRangeCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                          uint32_t* offset, int16_t* kind, unsigned char* first, unsigned char* second);
void GetShortRangeCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                           uint32_t* offset, int16_t* kind, int16_t* first, int16_t* second);
// Kind and two values of the parameter type, each of size bytes as the list stores
// them (in its encoding); a single criterion fills the first.
void GetRangeCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                      uint32_t* offset, int16_t* kind, uint8_t type, void* first, void* second, uint32_t size);
// The same, a bound that is a text copied into its text (at most 255) with its flag set.
void GetRangeCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                      uint32_t* offset, int16_t* kind, uint8_t type, void* first, void* second, uint32_t size,
                      unsigned char* firstText, unsigned char* secondText, bool* firstIsText, bool* secondIsText);
// Kind, direction and signed amounts as a record holds them (see the writer above).
void GetMontantCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                        uint32_t* offset, int16_t* kind, int16_t* direction, double* first, double* second);
// Kind and the two amounts as stored.
void GetAbsMontantCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                           uint32_t* offset, int16_t* kind, double* first, double* second);
// Alternatives joined by 0xC2, at most 255 bytes.
void GetStringCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                       uint32_t* offset, unsigned char* pattern, uint8_t* listOperator);
// A new id list (the caller's), null when no name is known in the set.
Handle GetResNameListCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                              uint32_t* offset, CPResourceSet* set);
// From type-10 ids only; null when none.
Handle GetResListCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                          uint32_t* offset);
void GetMonthCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                      uint32_t* offset, bool months[12]);
bool GetBoolCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                     uint32_t* offset);
// The one-byte value of a state criterion (0 when it has none).
uint8_t GetByteCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criteria,
                        uint32_t* offset);

// ---- comparators

bool SelectionTest(int32_t difference, CPSelectionComparator comparator);
bool SelectionTest(int32_t a, int32_t b, CPSelectionComparator comparator);
// The reference is rounded to the open group's decimals first (2 without one), or to
// the decimals given.
bool SelectionTest(double value, double reference, CPSelectionComparator comparator);
bool SelectionTest(double value, double reference, CPSelectionComparator comparator, int16_t decimals);
// The open group's decimals asked once for a run of tests (a window loading its lines):
// while a hold lives, the amount tests without decimals given round to the figure it
// took. Holds nest.
class VUVSelectionDecimalsHold {
public:
    VUVSelectionDecimalsHold();
    ~VUVSelectionDecimalsHold();
    VUVSelectionDecimalsHold(const VUVSelectionDecimalsHold&) = delete;
    VUVSelectionDecimalsHold& operator=(const VUVSelectionDecimalsHold&) = delete;

private:
    int16_t mOuter;
};
bool SelectionTest(const unsigned char* text, const unsigned char* reference, CPSelectionComparator comparator);

// Id lists: a 16-bit count, then the 16-bit ids, in memory order.
Handle NewIdList(const short* ids, int16_t count);
int16_t GetIdListCount(Handle list);
short GetIdListItem(Handle list, int16_t n); // from 1
