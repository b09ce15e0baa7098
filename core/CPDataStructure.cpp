#include "core/CPDataStructure.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "core/CPStream.h"

#include "core/CPCharset.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

struct PropertyInfo {
    uint32_t code = kCPUnknownProperty;
    uint32_t type = kCPUnknownProperty;
    int32_t offset = 0;
    int32_t size = 0;
};

PropertyInfo InfoOf(const CPDataStructure& ds, int16_t index) {
    PropertyInfo info;
    ds.GetPropertyInfos(index, info.code, info.type, info.offset, info.size);
    return info;
}

// Where a property lives in the record, or null when it is not stored there.
bool IsStored(const PropertyInfo& info) {
    return info.offset >= 0 && info.offset != kCPComputedPropertyOffset && info.size > 0;
}

// A scratch value large enough for any raw property of the description: the raw
// operations of a subclass may write a 256-byte text whatever the size says.
// Held on the stack unless the property is larger than a text. Only its head starts
// cleared: a value nothing was written to reads as an empty text or a zero number
// (at most 8 bytes), and a text written is written whole. Clearing it all cost more
// than the rest of a column's text in the column exports.
class ValueBuffer {
public:
    explicit ValueBuffer(const PropertyInfo& info) {
        const size_t size = size_t(std::max<int32_t>(info.size, 256)) + 8;
        if (size > sizeof mSmall) mLarge.assign(size, 0);
        std::memset(mSmall, 0, kCleared);
    }
    unsigned char* data() { return mLarge.empty() ? mSmall : mLarge.data(); }

private:
    static constexpr size_t kCleared = 16;
    unsigned char mSmall[256 + 8];
    std::vector<unsigned char> mLarge;
};

template <typename T> T Load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T> void Store(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

void Reverse(unsigned char* p, size_t n) {
    std::reverse(p, p + n);
}

void DecimalText(int32_t v, CPString& text) {
    char buffer[16];
    *std::to_chars(buffer, buffer + sizeof buffer - 1, v).ptr = '\0';
    text = CPString(buffer);
}

// Reads what it can: an optional sign and the digits that follow; anything else
// stops the reading. Only the low 32 bits are kept.
int32_t DecimalValue(const unsigned char* text) {
    int i = 1;
    const int n = text[0];
    bool negative = false;
    if (i <= n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    uint32_t v = 0;
    for (; i <= n && text[i] >= '0' && text[i] <= '9'; ++i)
        v = v * 10u + uint32_t(text[i] - '0');
    return int32_t(negative ? 0u - v : v);
}

// Replaces the first occurrence of c by the replacement; false when there is none.
bool ReplaceFirst(CPString& text, unsigned char c, const char* replacement) {
    const short pos = CPStrPos(text, c);
    if (pos <= 0) return false;
    CPStrDelete(text, pos, 1);
    CPStrInsert(text, pos, CPString(replacement));
    return true;
}

// A date text with placeholders for today's month (M), year (A or Y), day (J or D)
// and the month's last day (F or E), read as a date.
uint32_t DateFromText(const CPString& given) {
    CPString text = given;
    char number[16];
    std::snprintf(number, sizeof number, "%d", int(CPGetCurrentMonth()));
    ReplaceFirst(text, 'M', number);
    std::snprintf(number, sizeof number, "%04d", int(CPGetCurrentYear()));
    if (!ReplaceFirst(text, 'A', number)) ReplaceFirst(text, 'Y', number);

    uint32_t date = 0;
    short endPos = CPStrPos(text, 'F');
    if (endPos <= 0) endPos = CPStrPos(text, 'E');
    if (endPos > 0) {
        CPString withDay;
        for (int day = 31;; --day) {
            withDay = text;
            std::snprintf(number, sizeof number, "%d", day);
            CPStrDelete(withDay, endPos, 1);
            CPStrInsert(withDay, endPos, CPString(number));
            if (CPStrToDate(withDay, date, false) || day <= 1) break;
        }
        text = withDay;
    } else {
        std::snprintf(number, sizeof number, "%d", int(CPGetCurrentDayOfMonth()));
        if (!ReplaceFirst(text, 'J', number)) ReplaceFirst(text, 'D', number);
    }
    if (!CPStrToDate(text, date, false)) throw short(kCPBadPropertyText);
    return date;
}

// Reads exactly n bytes or throws end of file: memory streams read short silently.
void ReadExactly(CPStream& stream, void* buffer, int32_t n) {
    if (n < 0 || stream.GetRemaining() < n) throw CPException(kEofErr);
    stream.ReadData(buffer, n);
}

// Bytes an entry of the tagged stream needs at least: code and type.
constexpr int32_t kEntryHeaderSize = 8;

} // namespace

unsigned char* CPDataStructure::GetPropertyName(int16_t, unsigned char* name) const {
    name[0] = 0;
    return name;
}

void CPDataStructure::GetPropertyInfos(int16_t, uint32_t& code, uint32_t& type, int32_t& offset,
                                       int32_t& size) const {
    code = kCPUnknownProperty;
    type = kCPUnknownProperty;
    offset = 0;
    size = 0;
}

void CPDataStructure::GetProperty(const void* record, int16_t index, void* value) const {
    const PropertyInfo info = InfoOf(*this, index);
    if (!IsStored(info)) return;
    const auto* from = static_cast<const unsigned char*>(record) + info.offset;
    auto* to = static_cast<unsigned char*>(value);
    if (info.type == kCPPStrProperty) {
        // A damaged length byte never makes a text longer than its field.
        const int32_t n = std::min<int32_t>(info.size, 256);
        std::memcpy(to, from, size_t(n));
        to[0] = uint8_t(std::min<int32_t>(to[0], n - 1));
        return;
    }
    std::memcpy(to, from, size_t(info.size));
}

void CPDataStructure::SetProperty(void* record, int16_t index, const void* value) const {
    const PropertyInfo info = InfoOf(*this, index);
    if (!IsStored(info)) return;
    auto* to = static_cast<unsigned char*>(record) + info.offset;
    const auto* from = static_cast<const unsigned char*>(value);
    if (info.type == kCPPStrProperty) {
        const int32_t length = std::min<int32_t>(from[0], std::min<int32_t>(info.size, 256) - 1);
        to[0] = uint8_t(length);
        std::memcpy(to + 1, from + 1, size_t(length));
        return;
    }
    std::memcpy(to, from, size_t(info.size));
}

void CPDataStructure::GetProperty(const void* record, int16_t index, CPString& text) const {
    const PropertyInfo info = InfoOf(*this, index);
    text = CPString();
    ValueBuffer buffer(info);
    unsigned char* v = buffer.data();
    switch (info.type) {
    case kCPBoolProperty:
        GetProperty(record, index, v);
        text = CPString{kCPBooleanStrings, short(v[0] ? kCPTrueIndex : kCPFalseIndex)};
        break;
    case kCPCharProperty:
        GetProperty(record, index, v);
        text = CPString(v[0]);
        break;
    case kCPDateProperty: {
        GetProperty(record, index, v);
        Str255 s;
        CPDateToStr(Load<uint32_t>(v), s);
        text = s;
        break;
    }
    case kCPEnumProperty:
        GetProperty(record, index, v);
        DecimalText(v[0], text);
        break;
    case kCPLongProperty:
        GetProperty(record, index, v);
        DecimalText(Load<int32_t>(v), text);
        break;
    case kCPNumProperty: {
        GetProperty(record, index, v);
        Str255 s;
        MacNumToStr(Load<double>(v), s, 2, false);
        text = s;
        break;
    }
    case kCPPStrProperty:
        GetProperty(record, index, v);
        text = v;
        break;
    case kCPRsidProperty:
    case kCPShortProperty:
        GetProperty(record, index, v);
        DecimalText(Load<int16_t>(v), text);
        break;
    default: // 'code', 'colr', 'fspc' and unknown types have no text
        break;
    }
}

void CPDataStructure::SetProperty(void* record, int16_t index, CPString& text) const {
    const PropertyInfo info = InfoOf(*this, index);
    ValueBuffer buffer(info);
    unsigned char* v = buffer.data();
    switch (info.type) {
    case kCPBoolProperty: {
        const CPString no{kCPBooleanStrings, kCPFalseIndex};
        v[0] = !(text.GetLength() == 0 || CPEqualString(text, no, true));
        break;
    }
    case kCPCharProperty:
        v[0] = text.GetLength() ? text[1] : 0;
        break;
    case kCPDateProperty:
        Store<uint32_t>(v, DateFromText(text));
        break;
    case kCPEnumProperty:
        v[0] = uint8_t(DecimalValue(text));
        break;
    case kCPLongProperty:
        Store<int32_t>(v, DecimalValue(text));
        break;
    case kCPNumProperty: {
        double d = 0;
        if (!MacStrToNum(text, d)) throw short(kCPBadPropertyText);
        Store<double>(v, d);
        break;
    }
    case kCPPStrProperty:
        if (info.size >= 1 && text.GetLength() > info.size - 1) text.SetLength(short(info.size - 1));
        CPStrCopy(text, v);
        break;
    case kCPRsidProperty:
    case kCPShortProperty:
        Store<int16_t>(v, int16_t(DecimalValue(text)));
        break;
    default:
        text = CPString();
        return;
    }
    SetProperty(record, index, static_cast<const void*>(v));
}

bool CPDataStructure::FindPropertyIndex(const unsigned char* name, int16_t& index) const {
    const int16_t n = GetNbOfProperties();
    for (int16_t i = 1; i <= n; ++i) {
        Str255 s;
        GetPropertyName(i, s);
        if (s[0] == name[0] && std::memcmp(s + 1, name + 1, name[0]) == 0) {
            index = i;
            return true;
        }
    }
    return false;
}

bool CPDataStructure::FindProperty(uint32_t code, int16_t& index) const {
    const int16_t n = GetNbOfProperties();
    for (int16_t i = 1; i <= n; ++i) {
        if (InfoOf(*this, i).code == code) {
            index = i;
            return true;
        }
    }
    return false;
}

void CPDataStructure::DataToStream(const void* record, CPStream& stream,
                                   const CPDataEncoding& encoding) const {
    const bool swap = CPNeedByteSwapping(encoding);
    const int16_t n = GetNbOfProperties();
    uint32_t count = uint32_t(n);
    if (swap) Reverse(reinterpret_cast<unsigned char*>(&count), 4);
    stream.WriteData(&count, 4);
    for (int16_t i = 1; i <= n; ++i) {
        const PropertyInfo info = InfoOf(*this, i);
        stream.WriteData(&info.code, 4); // host order whatever the encoding
        stream.WriteData(&info.type, 4);
        ValueBuffer buffer(info);
        unsigned char* v = buffer.data();
        unsigned char out[8];
        switch (info.type) {
        case kCPBoolProperty:
            GetProperty(record, i, v);
            stream.WriteData(v, 1);
            break;
        case kCPCharProperty:
            GetProperty(record, i, v);
            out[0] = CPEncodeChar(v[0], encoding);
            stream.WriteData(out, 1);
            break;
        case kCPDateProperty:
            GetProperty(record, i, v);
            Store<uint32_t>(out, CPEncodeDate(Load<uint32_t>(v), encoding));
            if (swap) Reverse(out, 4);
            stream.WriteData(out, 4);
            break;
        case kCPEnumProperty:
            GetProperty(record, i, v);
            Store<uint16_t>(out, v[0]);
            if (swap) Reverse(out, 2);
            stream.WriteData(out, 2);
            break;
        case kCPLongProperty:
            GetProperty(record, i, v);
            std::memcpy(out, v, 4);
            if (swap) Reverse(out, 4);
            stream.WriteData(out, 4);
            break;
        case kCPNumProperty:
            GetProperty(record, i, v);
            std::memcpy(out, v, 8);
            if (swap) Reverse(out, 8);
            stream.WriteData(out, 8);
            break;
        case kCPPStrProperty: {
            GetProperty(record, i, v);
            Str255 s;
            CPStrCopy(v, s);
            CPEncodeString(s, encoding);
            stream.WriteData(s, 1 + s[0]);
            break;
        }
        case kCPRsidProperty:
        case kCPShortProperty:
            GetProperty(record, i, v);
            std::memcpy(out, v, 2);
            if (swap) Reverse(out, 2);
            stream.WriteData(out, 2);
            break;
        default:
            break;
        }
    }
}

// The entries are read by the stored count, checked against the data, so that a
// stream written by a description with fewer or more properties is consumed whole
// and never read past its end.
void CPDataStructure::StreamToData(CPStream& stream, void* record, const CPDataEncoding& encoding) const {
    const bool swap = CPNeedByteSwapping(encoding);
    unsigned char raw[8];
    ReadExactly(stream, raw, 4);
    if (swap) Reverse(raw, 4);
    const uint32_t count = Load<uint32_t>(raw);
    if (count > uint32_t(stream.GetRemaining()) / kEntryHeaderSize) throw CPException(kEofErr);

    for (uint32_t e = 0; e < count; ++e) {
        uint32_t code = 0;
        uint32_t type = 0;
        ReadExactly(stream, &code, 4);
        ReadExactly(stream, &type, 4);

        int16_t index = 0;
        const bool known = FindProperty(code, index) && InfoOf(*this, index).type == type;
        unsigned char value[256 + 8] = {};
        bool has = true;
        switch (type) {
        case kCPBoolProperty:
            ReadExactly(stream, raw, 1);
            value[0] = raw[0] != 0;
            break;
        case kCPCharProperty:
            ReadExactly(stream, raw, 1);
            value[0] = CPDecodeChar(raw[0], encoding);
            break;
        case kCPDateProperty:
            ReadExactly(stream, raw, 4);
            if (swap) Reverse(raw, 4);
            Store<uint32_t>(value, CPDecodeDate(Load<uint32_t>(raw), encoding));
            break;
        case kCPEnumProperty:
            ReadExactly(stream, raw, 2);
            if (swap) Reverse(raw, 2);
            value[0] = uint8_t(Load<uint16_t>(raw));
            break;
        case kCPLongProperty:
            ReadExactly(stream, raw, 4);
            if (swap) Reverse(raw, 4);
            std::memcpy(value, raw, 4);
            break;
        case kCPNumProperty:
            ReadExactly(stream, raw, 8);
            if (swap) Reverse(raw, 8);
            std::memcpy(value, raw, 8);
            break;
        case kCPPStrProperty:
            ReadExactly(stream, value, 1);
            ReadExactly(stream, value + 1, value[0]);
            CPDecodeString(value, encoding);
            break;
        case kCPRsidProperty:
        case kCPShortProperty:
            ReadExactly(stream, raw, 2);
            if (swap) Reverse(raw, 2);
            std::memcpy(value, raw, 2);
            break;
        default:
            has = false;
            break;
        }
        if (known && has) SetProperty(record, index, static_cast<const void*>(value));
    }
}

// Doubles are reversed too: converting a record to the other byte order (MacToWin,
// WinToMac) must carry its amounts whole.
void CPDataStructure::EndianSwap(void* record) const {
    const int16_t n = GetNbOfProperties();
    for (int16_t i = 1; i <= n; ++i) {
        const PropertyInfo info = InfoOf(*this, i);
        int32_t width = 0;
        switch (info.type) {
        case kCPShortProperty:
        case kCPRsidProperty:
            width = 2;
            break;
        case kCPLongProperty:
        case kCPDateProperty:
            width = 4;
            break;
        case kCPNumProperty:
            width = 8;
            break;
        case kCPColorProperty:
            width = 6;
            break;
        default:
            continue;
        }
        if (info.size < width) continue;
        ValueBuffer buffer(info);
        unsigned char* v = buffer.data();
        GetProperty(record, i, v);
        if (info.type == kCPColorProperty) {
            for (int c = 0; c < 3; ++c)
                Reverse(v + 2 * c, 2);
        } else {
            Reverse(v, size_t(width));
        }
        SetProperty(record, i, static_cast<const void*>(v));
    }
}

namespace {

void ConvertTexts(const CPDataStructure& ds, void* record, unsigned char (*convert)(unsigned char)) {
    const int16_t n = ds.GetNbOfProperties();
    for (int16_t i = 1; i <= n; ++i) {
        const PropertyInfo info = InfoOf(ds, i);
        if (info.type != kCPPStrProperty) continue;
        ValueBuffer buffer(info);
        unsigned char* v = buffer.data();
        ds.GetProperty(record, i, v);
        for (int c = 1; c <= v[0]; ++c)
            v[c] = convert(v[c]);
        ds.SetProperty(record, i, static_cast<const void*>(v));
    }
}

} // namespace

void CPDataStructure::MacToWin(void* record) const {
    MacWinSwap(record);
    ConvertTexts(*this, record, CPMacToWin);
}

void CPDataStructure::WinToMac(void* record) const {
    MacWinSwap(record);
    ConvertTexts(*this, record, CPWinToMac);
}

uint32_t CPDataPropertyAccessor::GetType() const {
    return InfoOf(mStructure, mIndex).type;
}

int32_t CPDataPropertyAccessor::GetSize() const {
    return InfoOf(mStructure, mIndex).size;
}
