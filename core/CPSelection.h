// Saved search criteria in one handle: a flat, versioned byte form carrying its data
// encoding (numbers in its byte order, texts in its character set, dates in its base),
// the functions that build, walk, check and edit it, and ApplySelection, which combines
// the criteria while a caller's test decides each one for an object.
//
// Every reader checks the bytes it needs against the handle before it copies: a
// selection cut short or claiming more than it holds is refused (false, nothing read),
// never read beyond its end.
#pragma once

#include "core/CPDataEncoding.h"
#include "platform/MemoryHandle.h"
#include "platform/PlatformTypes.h"

using CPSelectionSubject = int16_t;    // chosen by the application
using CPSelectionComparator = uint8_t; // interpreted by the caller's test

enum CPSelectionOperator : uint8_t {
    kCPSelectionAnd = 0,
    kCPSelectionOr = 1,
    kCPSelectionAndNot = 2,
};

enum CPSelectionListOperator : uint8_t {
    kCPSelectionListAll = 0,
    kCPSelectionListAny = 1,
};

enum CPSelectionParamType : uint8_t {
    kCPSelectionParamList = 1,
    kCPSelectionParamRange = 2,
    kCPSelectionParamCriteria = 3, // a criterion block
    kCPSelectionParamFlag = 4,     // one byte
    kCPSelectionParamState = 5,    // one byte
    kCPSelectionParamMonth = 6,    // 16 bits
    kCPSelectionParamDate = 7,     // 32 bits, in the encoding's date base
    kCPSelectionParamComp = 8,     // signed 64-bit hundredths
    kCPSelectionParamString = 9,   // length byte and characters
    kCPSelectionParamID = 10,      // 16-bit record id
    kCPSelectionParamDouble = 11,  // 8-byte double
};

// Comparators the walk itself passes for ranges.
enum : CPSelectionComparator {
    kCPSelectionGreater = 2,
    kCPSelectionGreaterOrEqual = 3,
};

#pragma pack(push, 1)

// The handle's header.
struct CPSelection {
    uint8_t version;
    uint8_t reserved;
    int16_t count;

    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    void ByteSwap();
};

// A parameter's header, followed by size bytes of content.
struct CPSelectionParam {
    uint8_t version;
    uint8_t type;
    uint32_t size;

    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    void ByteSwap();
};

// A criterion; its parameter's content follows.
struct CPSelectionCriteria {
    uint8_t version;
    uint8_t op; // CPSelectionOperator
    int16_t subject;
    uint8_t negative;
    uint8_t comparator;
    CPSelectionParam param;

    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    void ByteSwap();
};

// Content of a list parameter: this header, then count parameters.
struct CPSelectionListHeader {
    uint8_t version;
    uint8_t listOperator; // CPSelectionListOperator
    int16_t count;

    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    void ByteSwap();
};

// Content of a range parameter: this header, then the lower and the upper bound.
struct CPSelectionRangeHeader {
    uint8_t version;
    uint8_t includeLimits;

    void Encode(const CPDataEncoding&) {}
    void Decode(const CPDataEncoding&) {}
    void ByteSwap() {}
};

#pragma pack(pop)

static_assert(sizeof(CPSelection) == 4);
static_assert(sizeof(CPSelectionParam) == 6);
static_assert(sizeof(CPSelectionCriteria) == 12);
static_assert(offsetof(CPSelectionCriteria, subject) == 2 && offsetof(CPSelectionCriteria, negative) == 4 &&
              offsetof(CPSelectionCriteria, comparator) == 5 && offsetof(CPSelectionCriteria, param) == 6);
static_assert(sizeof(CPSelectionListHeader) == 4);
static_assert(sizeof(CPSelectionRangeHeader) == 2);

// The 64-bit integer with its eight bytes reversed (amounts in hundredths).
int64_t EndianComp_Swap(int64_t value);

// ---- building (every builder throws the out-of-memory CPException when allocation fails)

Handle NewSelection(const CPDataEncoding& encoding);
// The header (size in the encoding's order) and the content, already in the encoding.
Handle NewSelectionParam(uint8_t type, const void* data, uint32_t size, const CPDataEncoding& encoding);
Handle NewSelectionParam(uint8_t type, Handle data, const CPDataEncoding& encoding);
Handle NewSelectionList(uint8_t listOperator, const CPDataEncoding& encoding);
// Appends a whole parameter (header and content) to the list's content.
void AddSelectionParamToList(Handle list, const CPDataEncoding& encoding, Handle param);
Handle NewSelectionRange(bool includeLimits, const CPDataEncoding& encoding);
// Lower bound first, then the upper; a third bound throws CPException(kParamErr).
void AddSelectionParamToRange(Handle range, const CPDataEncoding& encoding, Handle param);
// The criterion's first six bytes, then the parameter's bytes; param stays the caller's.
Handle NewSelectionCriteria(uint8_t op, CPSelectionSubject subject, bool negative,
                            CPSelectionComparator comparator, Handle param, const CPDataEncoding& encoding);
void AddCriteriaToSelection(Handle selection, const CPDataEncoding& encoding, Handle criteria);

// ---- reading: offsets are byte positions in the handle, advanced by each reader

// false for a null or short handle; otherwise the decoded header and offset 4.
bool GetSelection(Handle selection, const CPDataEncoding& encoding, CPSelection* header, uint32_t* offset);
// Read 12, 4, 2 or 6 bytes at the offset, decode them and advance; false (nothing
// read) when the handle does not hold them.
bool GetSelectionCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionCriteria* criteria,
                          uint32_t* offset);
bool GetSelectionListHeader(Handle selection, const CPDataEncoding& encoding, CPSelectionListHeader* header,
                            uint32_t* offset);
bool GetSelectionRangeHeader(Handle selection, const CPDataEncoding& encoding, CPSelectionRangeHeader* header,
                             uint32_t* offset);
bool GetSelectionParam(Handle selection, const CPDataEncoding& encoding, CPSelectionParam* param,
                       uint32_t* offset);
// A parameter header and its content skipped; the content of a header already read skipped.
bool JumpSelectionParam(Handle selection, const CPDataEncoding& encoding, uint32_t* offset);
bool JumpSelectionParamContent(Handle selection, const CPDataEncoding& encoding,
                               const CPSelectionParam& param, uint32_t* offset);
// A new handle with the content, the caller's; null when the handle does not hold it.
Handle GetSelectionParamContent(Handle selection, const CPDataEncoding& encoding,
                                const CPSelectionParam& param, uint32_t* offset);
// Copies min(size, maximum) bytes when the parameter has the expected type and a
// buffer is given; advances past the content either way.
bool GetSelectionParamContent(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                              uint8_t expectedType, void* buffer, uint32_t maximum, uint32_t* offset);
// Type 9 decoded from the encoding's character set, cut to maximum characters; any
// other type gives an empty text.
bool GetSelectionParamString(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                             unsigned char* text, short maximum, uint32_t* offset);
// Type 7: the stored date in the 1904 base; type 9: the date its text denotes as a
// date expression; any other type gives 0.
bool GetSelectionParamDate(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                           uint32_t* date, uint32_t* offset);
// Type 8: the hundredths divided by 100 in decimal; type 11: the stored double; any
// other type gives 0.
bool GetSelectionParamMontant(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                              double* amount, uint32_t* offset);
// The first criterion with that subject, the offset left at its content.
bool FindSelectionCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject,
                           CPSelectionCriteria* criteria, uint32_t* offset);
// Every version byte 0 and every header and content inside the handle (and inside the
// list or range that holds it); counts not negative. The flag is not used.
bool IsValidSelection(Handle selection, const CPDataEncoding& encoding, bool flag = false);

// ---- editing

// Removes the criterion whose content starts at contentOffset; false when the handle
// does not hold it (nothing changed).
bool RemoveSelectionCriteria(Handle selection, const CPDataEncoding& encoding,
                             const CPSelectionCriteria& criteria, uint32_t contentOffset);

// ---- evaluating

// Decides one criterion (or one element of a list, or one bound of a range) for the
// object; the offset is at the parameter's content and should be advanced past it.
using CPSelectionTest = bool (*)(void* object, void* context, Handle selection,
                                 const CPDataEncoding& encoding, CPSelectionSubject subject, bool negative,
                                 CPSelectionComparator comparator, const CPSelectionParam& param,
                                 uint32_t* offset);

// Whether the object passes the header.count criteria starting at offset. A criterion
// or parameter the handle does not hold makes the object fail. A first criterion "and
// not" gives the opposite of its outcome.
bool ApplySelection(void* object, void* context, Handle selection, const CPDataEncoding& encoding,
                    const CPSelection& header, uint32_t* offset, CPSelectionTest test);
