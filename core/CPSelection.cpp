#include "core/CPSelection.h"

#include "core/CPException.h"
#include "core/CPFormula.h"
#include "core/CPHandle.h"
#include "core/CPNumbers.h"

#include <cstring>
#include <vector>

namespace {

uint16_t Swap16(uint16_t v) {
    return uint16_t((v >> 8) | (v << 8));
}
uint32_t Swap32(uint32_t v) {
    return __builtin_bswap32(v);
}
int16_t Swap16(int16_t v) {
    return int16_t(Swap16(uint16_t(v)));
}

uint32_t HandleSize(Handle h) {
    const size_t size = CPGetHandleSize(h);
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

// Whether the handle holds count bytes at offset.
bool Holds(Handle h, uint32_t offset, uint64_t count) {
    return h && uint64_t(offset) + count <= HandleSize(h);
}

// Reads a structure at the offset, decodes it and advances.
template <class T> bool ReadStruct(Handle h, const CPDataEncoding& encoding, T* out, uint32_t* offset) {
    if (!offset || !Holds(h, *offset, sizeof(T))) return false;
    T value;
    std::memcpy(&value, *h + *offset, sizeof(T));
    value.Decode(encoding);
    if (out) *out = value;
    *offset += sizeof(T);
    return true;
}

// The offset just past a parameter's content, when the handle holds the content.
bool ContentEnd(Handle h, const CPSelectionParam& param, uint32_t offset, uint32_t* end) {
    if (!Holds(h, offset, param.size)) return false;
    *end = offset + param.size;
    return true;
}

Handle NewFrom(const void* a, size_t aSize, const void* b, size_t bSize) {
    Handle h = CPNewHandle(aSize + bSize);
    if (aSize) std::memcpy(*h, a, aSize);
    if (bSize) std::memcpy(*h + aSize, b, bSize);
    return h;
}

// Reads and rewrites the header at the start of a handle, in the encoding.
template <class T> T ReadAt(Handle h, uint32_t offset, const CPDataEncoding& encoding) {
    T value;
    std::memcpy(&value, *h + offset, sizeof(T));
    value.Decode(encoding);
    return value;
}
template <class T> void WriteAt(Handle h, uint32_t offset, T value, const CPDataEncoding& encoding) {
    value.Encode(encoding);
    std::memcpy(*h + offset, &value, sizeof(T));
}

// The parameter's bytes (header and content), checked against its own header.
uint32_t ParamBytes(Handle param, const CPDataEncoding& encoding) {
    const uint32_t size = HandleSize(param);
    if (size < sizeof(CPSelectionParam)) throw CPException(kParamErr);
    const CPSelectionParam header = ReadAt<CPSelectionParam>(param, 0, encoding);
    if (uint64_t(header.size) + sizeof(CPSelectionParam) > size) throw CPException(kParamErr);
    return uint32_t(sizeof(CPSelectionParam) + header.size);
}

// Appends bytes to a parameter's content and grows its size.
void AppendToParam(Handle target, const CPDataEncoding& encoding, Handle source, uint32_t bytes) {
    CPSelectionParam header = ReadAt<CPSelectionParam>(target, 0, encoding);
    if (uint64_t(header.size) + bytes > UINT32_MAX) throw CPException(kParamErr);
    std::vector<char> copy(*source, *source + bytes);
    CPAddToHandle(target, copy.data(), copy.size());
    header.size += bytes;
    WriteAt(target, 0, header, encoding);
}

constexpr int kMaxNesting = 32;

// Checks one parameter (header and content) starting at offset and ending by limit.
bool ValidParam(Handle h, const CPDataEncoding& encoding, uint32_t* offset, uint32_t limit, int depth) {
    if (depth > kMaxNesting) return false;
    CPSelectionParam param;
    if (uint64_t(*offset) + sizeof param > limit || !GetSelectionParam(h, encoding, &param, offset))
        return false;
    if (param.version != 0 || uint64_t(*offset) + param.size > limit) return false;
    const uint32_t end = *offset + param.size;
    if (param.type == kCPSelectionParamList) {
        CPSelectionListHeader list;
        if (uint64_t(*offset) + sizeof list > end || !GetSelectionListHeader(h, encoding, &list, offset))
            return false;
        if (list.version != 0 || list.count < 0) return false;
        for (int16_t i = 0; i < list.count; ++i)
            if (!ValidParam(h, encoding, offset, end, depth + 1)) return false;
    } else if (param.type == kCPSelectionParamRange) {
        CPSelectionRangeHeader range;
        if (uint64_t(*offset) + sizeof range > end || !GetSelectionRangeHeader(h, encoding, &range, offset))
            return false;
        if (range.version != 0) return false;
        if (!ValidParam(h, encoding, offset, end, depth + 1) ||
            !ValidParam(h, encoding, offset, end, depth + 1))
            return false;
    }
    *offset = end;
    return true;
}

// A damaged selection met while walking: the object does not pass.
struct Damaged {};

void Need(bool ok) {
    if (!ok) throw Damaged();
}

// Calls the test for one parameter whose header is at offset; the offset ends past it.
bool TestParam(void* object, void* context, Handle h, const CPDataEncoding& encoding,
               CPSelectionSubject subject, bool negative, CPSelectionComparator comparator, uint32_t* offset,
               uint32_t limit, CPSelectionTest test) {
    CPSelectionParam param;
    Need(uint64_t(*offset) + sizeof param <= limit && GetSelectionParam(h, encoding, &param, offset));
    Need(uint64_t(*offset) + param.size <= limit);
    const uint32_t end = *offset + param.size;
    const bool outcome = test(object, context, h, encoding, subject, negative, comparator, param, offset);
    *offset = end; // whatever the test read, the next parameter starts here
    return outcome;
}

void SkipParam(Handle h, const CPDataEncoding& encoding, uint32_t* offset, uint32_t limit) {
    CPSelectionParam param;
    Need(uint64_t(*offset) + sizeof param <= limit && GetSelectionParam(h, encoding, &param, offset));
    Need(uint64_t(*offset) + param.size <= limit);
    *offset += param.size;
}

bool Outcome(void* object, void* context, Handle h, const CPDataEncoding& encoding,
             const CPSelectionCriteria& criteria, uint32_t* offset, uint32_t end, CPSelectionTest test) {
    switch (criteria.param.type) {
    case kCPSelectionParamList: {
        CPSelectionListHeader list;
        Need(uint64_t(*offset) + sizeof list <= end && GetSelectionListHeader(h, encoding, &list, offset));
        const bool any = list.listOperator == kCPSelectionListAny;
        bool outcome = !any;
        for (int16_t i = 0; i < list.count; ++i) {
            outcome = TestParam(object, context, h, encoding, criteria.subject, criteria.negative != 0,
                                criteria.comparator, offset, end, test);
            if (outcome == any) break;
        }
        return outcome;
    }
    case kCPSelectionParamRange: {
        CPSelectionRangeHeader range;
        Need(uint64_t(*offset) + sizeof range <= end && GetSelectionRangeHeader(h, encoding, &range, offset));
        const bool include = range.includeLimits != 0;
        bool outcome =
            TestParam(object, context, h, encoding, criteria.subject, false,
                      include ? kCPSelectionGreaterOrEqual : kCPSelectionGreater, offset, end, test);
        if (outcome)
            outcome =
                TestParam(object, context, h, encoding, criteria.subject, true,
                          include ? kCPSelectionGreater : kCPSelectionGreaterOrEqual, offset, end, test);
        else
            SkipParam(h, encoding, offset, end);
        return criteria.negative ? !outcome : outcome;
    }
    default:
        return test(object, context, h, encoding, criteria.subject, criteria.negative != 0,
                    criteria.comparator, criteria.param, offset);
    }
}

} // namespace

// ---------------------------------------------------------------- structures

void CPSelection::ByteSwap() {
    count = Swap16(count);
}
void CPSelection::Encode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}
void CPSelection::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void CPSelectionParam::ByteSwap() {
    size = Swap32(size);
}
void CPSelectionParam::Encode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}
void CPSelectionParam::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void CPSelectionCriteria::ByteSwap() {
    subject = Swap16(subject);
    param.ByteSwap();
}
void CPSelectionCriteria::Encode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}
void CPSelectionCriteria::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void CPSelectionListHeader::ByteSwap() {
    count = Swap16(count);
}
void CPSelectionListHeader::Encode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}
void CPSelectionListHeader::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

int64_t EndianComp_Swap(int64_t value) {
    return int64_t(__builtin_bswap64(uint64_t(value)));
}

// ---------------------------------------------------------------- building

Handle NewSelection(const CPDataEncoding& encoding) {
    Handle h = CPNewHandle(sizeof(CPSelection));
    WriteAt(h, 0, CPSelection{0, 0, 0}, encoding);
    return h;
}

Handle NewSelectionParam(uint8_t type, const void* data, uint32_t size, const CPDataEncoding& encoding) {
    CPSelectionParam header{0, type, size};
    header.Encode(encoding);
    return NewFrom(&header, sizeof header, data, data ? size : 0);
}

Handle NewSelectionParam(uint8_t type, Handle data, const CPDataEncoding& encoding) {
    const uint32_t size = HandleSize(data);
    std::vector<char> copy(size);
    if (size) std::memcpy(copy.data(), *data, size);
    return NewSelectionParam(type, copy.data(), size, encoding);
}

Handle NewSelectionList(uint8_t listOperator, const CPDataEncoding& encoding) {
    CPSelectionListHeader list{0, listOperator, 0};
    list.Encode(encoding);
    return NewSelectionParam(kCPSelectionParamList, &list, sizeof list, encoding);
}

void AddSelectionParamToList(Handle list, const CPDataEncoding& encoding, Handle param) {
    constexpr uint32_t kHeader = sizeof(CPSelectionParam);
    if (HandleSize(list) < kHeader + sizeof(CPSelectionListHeader)) throw CPException(kParamErr);
    const uint32_t bytes = ParamBytes(param, encoding);
    CPSelectionListHeader header = ReadAt<CPSelectionListHeader>(list, kHeader, encoding);
    if (header.count == INT16_MAX) throw CPException(kParamErr);
    AppendToParam(list, encoding, param, bytes);
    header.count++;
    WriteAt(list, kHeader, header, encoding);
}

Handle NewSelectionRange(bool includeLimits, const CPDataEncoding& encoding) {
    const CPSelectionRangeHeader range{0, uint8_t(includeLimits ? 1 : 0)};
    return NewSelectionParam(kCPSelectionParamRange, &range, sizeof range, encoding);
}

void AddSelectionParamToRange(Handle range, const CPDataEncoding& encoding, Handle param) {
    constexpr uint32_t kContent = sizeof(CPSelectionParam) + sizeof(CPSelectionRangeHeader);
    if (HandleSize(range) < kContent) throw CPException(kParamErr);
    // Count the bounds already there: a range has exactly two.
    uint32_t offset = kContent;
    int bounds = 0;
    while (offset < HandleSize(range)) {
        if (!JumpSelectionParam(range, encoding, &offset)) throw CPException(kParamErr);
        ++bounds;
    }
    if (bounds >= 2) throw CPException(kParamErr);
    AppendToParam(range, encoding, param, ParamBytes(param, encoding));
}

Handle NewSelectionCriteria(uint8_t op, CPSelectionSubject subject, bool negative,
                            CPSelectionComparator comparator, Handle param, const CPDataEncoding& encoding) {
    const uint32_t bytes = ParamBytes(param, encoding);
    CPSelectionCriteria criteria{0, op, subject, uint8_t(negative ? 1 : 0), comparator, {}};
    criteria.Encode(encoding);
    constexpr size_t kHead = offsetof(CPSelectionCriteria, param);
    std::vector<char> copy(*param, *param + bytes);
    return NewFrom(&criteria, kHead, copy.data(), copy.size());
}

void AddCriteriaToSelection(Handle selection, const CPDataEncoding& encoding, Handle criteria) {
    if (HandleSize(selection) < sizeof(CPSelection)) throw CPException(kParamErr);
    CPSelection header = ReadAt<CPSelection>(selection, 0, encoding);
    if (header.count == INT16_MAX) throw CPException(kParamErr);
    const uint32_t bytes = HandleSize(criteria);
    std::vector<char> copy(bytes);
    if (bytes) std::memcpy(copy.data(), *criteria, bytes);
    CPAddToHandle(selection, copy.data(), copy.size());
    header.count++;
    WriteAt(selection, 0, header, encoding);
}

// ---------------------------------------------------------------- reading

bool GetSelection(Handle selection, const CPDataEncoding& encoding, CPSelection* header, uint32_t* offset) {
    uint32_t start = 0;
    if (!ReadStruct(selection, encoding, header, &start)) return false;
    if (offset) *offset = start;
    return true;
}

bool GetSelectionCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionCriteria* criteria,
                          uint32_t* offset) {
    return ReadStruct(selection, encoding, criteria, offset);
}

bool GetSelectionListHeader(Handle selection, const CPDataEncoding& encoding, CPSelectionListHeader* header,
                            uint32_t* offset) {
    return ReadStruct(selection, encoding, header, offset);
}

bool GetSelectionRangeHeader(Handle selection, const CPDataEncoding& encoding, CPSelectionRangeHeader* header,
                             uint32_t* offset) {
    return ReadStruct(selection, encoding, header, offset);
}

bool GetSelectionParam(Handle selection, const CPDataEncoding& encoding, CPSelectionParam* param,
                       uint32_t* offset) {
    return ReadStruct(selection, encoding, param, offset);
}

bool JumpSelectionParam(Handle selection, const CPDataEncoding& encoding, uint32_t* offset) {
    if (!offset) return false;
    uint32_t at = *offset;
    CPSelectionParam param;
    if (!GetSelectionParam(selection, encoding, &param, &at)) return false;
    if (!JumpSelectionParamContent(selection, encoding, param, &at)) return false;
    *offset = at;
    return true;
}

bool JumpSelectionParamContent(Handle selection, const CPDataEncoding&, const CPSelectionParam& param,
                               uint32_t* offset) {
    return offset && ContentEnd(selection, param, *offset, offset);
}

Handle GetSelectionParamContent(Handle selection, const CPDataEncoding&, const CPSelectionParam& param,
                                uint32_t* offset) {
    uint32_t end = 0;
    if (!offset || !ContentEnd(selection, param, *offset, &end)) return nullptr;
    std::vector<char> copy(*selection + *offset, *selection + end);
    Handle h = CPNewHandle(copy.data(), copy.size());
    *offset = end;
    return h;
}

bool GetSelectionParamContent(Handle selection, const CPDataEncoding&, const CPSelectionParam& param,
                              uint8_t expectedType, void* buffer, uint32_t maximum, uint32_t* offset) {
    uint32_t end = 0;
    if (!offset || !ContentEnd(selection, param, *offset, &end)) return false;
    if (buffer && param.type == expectedType)
        std::memcpy(buffer, *selection + *offset, param.size < maximum ? param.size : maximum);
    *offset = end;
    return true;
}

bool GetSelectionParamString(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                             unsigned char* text, short maximum, uint32_t* offset) {
    uint32_t end = 0;
    if (!offset || !ContentEnd(selection, param, *offset, &end)) return false;
    unsigned char s[256] = {0};
    if (param.type == kCPSelectionParamString && param.size > 0) {
        const unsigned char* content = reinterpret_cast<const unsigned char*>(*selection + *offset);
        uint32_t length = content[0];
        if (length > param.size - 1)
            length = param.size - 1; // the length byte never reaches past the content
        s[0] = uint8_t(length);
        std::memcpy(s + 1, content + 1, length);
        CPDecodeString(s, encoding);
    }
    if (text) {
        const int room = maximum < 0 ? 0 : (maximum > 255 ? 255 : maximum);
        const int n = s[0] < room ? s[0] : room;
        text[0] = uint8_t(n);
        std::memcpy(text + 1, s + 1, size_t(n));
    }
    *offset = end;
    return true;
}

bool GetSelectionParamDate(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                           uint32_t* date, uint32_t* offset) {
    uint32_t end = 0;
    if (!offset || !ContentEnd(selection, param, *offset, &end)) return false;
    uint32_t value = 0;
    if (param.type == kCPSelectionParamDate && param.size >= sizeof value) {
        std::memcpy(&value, *selection + *offset, sizeof value);
        if (CPNeedByteSwapping(encoding)) value = Swap32(value);
        value = CPDecodeDate(value, encoding);
    } else if (param.type == kCPSelectionParamString) {
        unsigned char text[256];
        uint32_t at = *offset;
        GetSelectionParamString(selection, encoding, param, text, 255, &at);
        value = CPEvaluateSelectionDate(text);
    }
    if (date) *date = value;
    *offset = end;
    return true;
}

bool GetSelectionParamMontant(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                              double* amount, uint32_t* offset) {
    uint32_t end = 0;
    if (!offset || !ContentEnd(selection, param, *offset, &end)) return false;
    double value = 0;
    if (param.type == kCPSelectionParamComp && param.size >= sizeof(int64_t)) {
        int64_t cents = 0;
        std::memcpy(&cents, *selection + *offset, sizeof cents);
        if (CPNeedByteSwapping(encoding)) cents = EndianComp_Swap(cents);
        const CPComp comp{int32_t(uint64_t(cents) >> 32), uint32_t(uint64_t(cents))};
        value = CentsToFrancs(CompToNum(comp));
    } else if (param.type == kCPSelectionParamDouble && param.size >= sizeof(double)) {
        std::memcpy(&value, *selection + *offset, sizeof value);
        if (CPNeedByteSwapping(encoding)) value = EndianNum_Swap(value);
    }
    if (amount) *amount = value;
    *offset = end;
    return true;
}

bool FindSelectionCriteria(Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject,
                           CPSelectionCriteria* criteria, uint32_t* offset) {
    CPSelection header;
    uint32_t at = 0;
    if (!GetSelection(selection, encoding, &header, &at)) return false;
    for (int16_t i = 0; i < header.count; ++i) {
        CPSelectionCriteria c;
        if (!GetSelectionCriteria(selection, encoding, &c, &at)) return false;
        if (c.subject == subject) {
            if (!Holds(selection, at, c.param.size)) return false;
            if (criteria) *criteria = c;
            if (offset) *offset = at;
            return true;
        }
        if (!JumpSelectionParamContent(selection, encoding, c.param, &at)) return false;
    }
    return false;
}

bool IsValidSelection(Handle selection, const CPDataEncoding& encoding, bool) {
    CPSelection header;
    uint32_t offset = 0;
    if (!GetSelection(selection, encoding, &header, &offset)) return false;
    if (header.version != 0 || header.count < 0) return false;
    const uint32_t size = HandleSize(selection);
    for (int16_t i = 0; i < header.count; ++i) {
        CPSelectionCriteria criteria;
        if (!GetSelectionCriteria(selection, encoding, &criteria, &offset)) return false;
        if (criteria.version != 0) return false;
        // The criterion's own parameter header sits inside it: check it from there.
        offset -= sizeof(CPSelectionParam);
        if (!ValidParam(selection, encoding, &offset, size, 0)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- editing

bool RemoveSelectionCriteria(Handle selection, const CPDataEncoding& encoding,
                             const CPSelectionCriteria& criteria, uint32_t contentOffset) {
    constexpr uint32_t kCriteria = sizeof(CPSelectionCriteria);
    CPSelection header;
    if (!GetSelection(selection, encoding, &header, nullptr) || header.count <= 0) return false;
    if (contentOffset < sizeof(CPSelection) + kCriteria ||
        !Holds(selection, contentOffset, criteria.param.size))
        return false;
    const uint32_t start = contentOffset - kCriteria;
    const uint32_t end = contentOffset + criteria.param.size;
    const uint32_t size = HandleSize(selection);
    std::memmove(*selection + start, *selection + end, size - end);
    CPSetHandleSize(selection, size - (end - start));
    header.count--;
    WriteAt(selection, 0, header, encoding);
    return true;
}

// ---------------------------------------------------------------- evaluating

bool ApplySelection(void* object, void* context, Handle selection, const CPDataEncoding& encoding,
                    const CPSelection& header, uint32_t* offset, CPSelectionTest test) {
    if (!offset || !test) return false;
    try {
        bool result = true;
        for (int16_t i = 0; i < header.count; ++i) {
            CPSelectionCriteria criteria;
            Need(GetSelectionCriteria(selection, encoding, &criteria, offset));
            uint32_t end = 0;
            Need(ContentEnd(selection, criteria.param, *offset, &end));
            const bool isOr = criteria.op == kCPSelectionOr;
            const bool isAndNot = criteria.op == kCPSelectionAndNot;
            bool outcome;
            if (i > 0 && (isOr ? result : !result)) {
                outcome = isOr; // decided already: not tested
            } else {
                outcome = Outcome(object, context, selection, encoding, criteria, offset, end, test);
            }
            *offset = end;
            if (i == 0)
                result = isAndNot ? !outcome : outcome;
            else if (isOr)
                result = result || outcome;
            else if (isAndNot)
                result = result && !outcome;
            else
                result = result && outcome;
        }
        return result;
    } catch (const Damaged&) {
        return false;
    }
}
