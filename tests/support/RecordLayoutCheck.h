// Checks a stored record against its layout table: size, field offsets, and what
// ByteSwap, Encode and Decode do to each field (texts converted, dates moved,
// numbers reversed, the rest left alone), and that Decode gives the record back.
// A test lists its records with Describe (or Layout) and FLD, then runs the
// Check... functions over the list.
#pragma once

#include "records/Facture.h"
#include "records/RecordConventions.h"
#include "records/VUVExportComptableInfos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace RecordLayoutCheck {

enum Kind {
    kByte,    // one-byte field: never converted
    kNum,     // 2-, 4- or 8-byte number: reversed as a whole
    kNums16,  // nested 16-bit coordinates or components: each reversed
    kAmounts, // nested amount type: each double reversed
    kDate,    // 4-byte date: moved to the encoding's base, reversed
    kPeriod,  // two dates
    kKeep,    // multi-byte field that is never converted (currency codes, ...)
    kText,    // length-prefixed text
    kAddress, // nested FactureAddress: eight texts
    kCompte,  // nested CPComptaCompte: two texts
    kHeader,  // nested data header
};

struct Field {
    std::string name;
    size_t offset;
    size_t width;
    size_t tabled;
    Kind kind;
};

// clang-format off
#define FLD(T, f, off, kind) RecordLayoutCheck::Field{#f, offsetof(T, f), sizeof(T::f), off, RecordLayoutCheck::kind}
// clang-format on

using Bytes = std::vector<unsigned char>;
using SwapFn = void (*)(Bytes&);
using CodeFn = void (*)(Bytes&, const CPDataEncoding&);
using PrepareFn = void (*)(Bytes&);

struct RecordDesc {
    const char* name;
    size_t size;
    size_t tabledSize;
    std::vector<Field> fields;
    SwapFn swap = nullptr;
    CodeFn encode = nullptr;
    CodeFn decode = nullptr;
    PrepareFn prepare = nullptr; // makes the scribbled record one the layout table describes
};

template <class T> T Blank() {
    if constexpr (std::is_default_constructible_v<T>)
        return T();
    else
        return T(true);
}

template <class T> T FromBytes(const Bytes& b) {
    T r = Blank<T>();
    std::memcpy(static_cast<void*>(&r), b.data(), sizeof r);
    return r;
}

template <class T> void ToBytes(const T& r, Bytes& b) {
    std::memcpy(b.data(), static_cast<const void*>(&r), sizeof r);
}

// Layout only: for records without conversions, or whose conversions depend on a
// kind field (tested on their own).
template <class T> RecordDesc Layout(const char* name, size_t tabledSize, std::vector<Field> fields) {
    return RecordDesc{name, sizeof(T), tabledSize, std::move(fields)};
}

// Layout and whichever of ByteSwap, Encode and Decode the record has.
template <class T>
RecordDesc Describe(const char* name, size_t tabledSize, std::vector<Field> fields,
                    PrepareFn prepare = nullptr) {
    RecordDesc s = Layout<T>(name, tabledSize, std::move(fields));
    s.prepare = prepare;
    if constexpr (requires(T t) { t.ByteSwap(); })
        s.swap = [](Bytes& b) {
            T r = FromBytes<T>(b);
            r.ByteSwap();
            ToBytes(r, b);
        };
    if constexpr (requires(T t, const CPDataEncoding& e) { t.Encode(e); }) {
        s.encode = [](Bytes& b, const CPDataEncoding& e) {
            T r = FromBytes<T>(b);
            r.Encode(e);
            ToBytes(r, b);
        };
        s.decode = [](Bytes& b, const CPDataEncoding& e) {
            T r = FromBytes<T>(b);
            r.Decode(e);
            ToBytes(r, b);
        };
    }
    return s;
}

// The eight texts of a FactureAddress: offset and size within it.
inline constexpr struct {
    size_t offset, size;
} kAddressTexts[] = {{0, 32}, {32, 32}, {64, 32}, {96, 71}, {168, 71}, {240, 9}, {250, 31}, {282, 31}};

// Calls `text(offset, size)` for every text of the field.
template <class F> void ForEachText(const Field& f, F text) {
    if (f.kind == kText) {
        text(f.offset, f.width);
    } else if (f.kind == kAddress) {
        for (auto t : kAddressTexts)
            text(f.offset + t.offset, t.size);
    } else if (f.kind == kCompte) {
        text(f.offset + offsetof(CPComptaCompte, numero), sizeof(CPComptaNoCompte));
        text(f.offset + offsetof(CPComptaCompte, intitule), sizeof(Str255));
    }
}

// Offsets of the dates of a field.
inline std::vector<size_t> DatesOf(const Field& f, bool withHeader) {
    switch (f.kind) {
    case kDate:
        return {f.offset};
    case kPeriod:
        return {f.offset, f.offset + 4};
    case kHeader:
        if (withHeader) return {f.offset + 6, f.offset + 10};
        return {};
    default:
        return {};
    }
}

inline uint32_t GetU32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
inline void PutU32(Bytes& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}
inline void Reverse(Bytes& b, size_t at, size_t n) {
    std::reverse(b.begin() + at, b.begin() + at + n);
}

// Distinct bytes everywhere, then a short text with accented characters in every
// text field (Mac Roman: é, A, ç), the longest that fits.
inline Bytes Scribble(const RecordDesc& desc) {
    Bytes b(desc.size);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i * 13 + 7);
    const unsigned char sample[] = {0x8E, 'A', 0x8D};
    for (const Field& f : desc.fields)
        ForEachText(f, [&](size_t at, size_t size) {
            const size_t n = std::min<size_t>(size - 1, 3);
            b[at] = uint8_t(n);
            std::memcpy(&b[at + 1], sample, n);
        });
    if (desc.prepare) desc.prepare(b);
    return b;
}

// What the layout table says a conversion gives: texts and dates converted when
// `convert`, numbers reversed when `swap` (the data header only with `withHeader`).
inline Bytes Expected(const RecordDesc& desc, Bytes b, const CPDataEncoding& e, bool convert, bool swap,
                      bool withHeader) {
    for (const Field& f : desc.fields) {
        if (convert) {
            ForEachText(f, [&](size_t at, size_t) {
                for (size_t i = 1; i <= b[at]; ++i)
                    b[at + i] = CPEncodeChar(b[at + i], e);
            });
            for (size_t at : DatesOf(f, withHeader))
                PutU32(b, at, CPEncodeDate(GetU32(b, at), e));
        }
        if (!swap) continue;
        switch (f.kind) {
        case kNum:
        case kDate:
            Reverse(b, f.offset, f.width);
            break;
        case kNums16:
            for (size_t at = f.offset; at < f.offset + f.width; at += 2)
                Reverse(b, at, 2);
            break;
        case kAmounts:
            for (size_t at = f.offset; at < f.offset + f.width; at += 8)
                Reverse(b, at, 8);
            break;
        case kPeriod:
            Reverse(b, f.offset, 4);
            Reverse(b, f.offset + 4, 4);
            break;
        case kHeader:
            if (withHeader)
                for (size_t at : {0, 6, 10, 14})
                    Reverse(b, f.offset + at, 4);
            break;
        default:
            break;
        }
    }
    return b;
}

inline std::string FirstDifference(const Bytes& got, const Bytes& want) {
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i]) return "first difference at offset " + std::to_string(i);
    return "";
}

// Size and offsets against the table, no field overlapping the one before it.
// `sortByOffset` for tables that list nested parts out of offset order; otherwise
// the table itself must be in offset order.
inline void CheckSizesAndOffsets(const std::vector<RecordDesc>& descs, bool sortByOffset) {
    for (const RecordDesc& desc : descs) {
        SCOPED_TRACE(desc.name);
        EXPECT_EQ(desc.size, desc.tabledSize);
        std::vector<Field> fields = desc.fields;
        if (sortByOffset)
            std::sort(fields.begin(), fields.end(),
                      [](const Field& a, const Field& b) { return a.offset < b.offset; });
        size_t end = 0;
        for (const Field& f : fields) {
            EXPECT_EQ(f.offset, f.tabled) << f.name;
            EXPECT_GE(f.offset, end) << f.name << " overlaps the field before it";
            end = f.offset + f.width;
        }
        EXPECT_LE(end, desc.size);
        EXPECT_EQ(desc.size % 2, 0u);
    }
}

// ByteSwap reverses the numbers only, and a second ByteSwap undoes the first.
inline void CheckByteSwaps(const std::vector<RecordDesc>& descs) {
    for (const RecordDesc& desc : descs) {
        if (!desc.swap) continue;
        SCOPED_TRACE(desc.name);
        const Bytes original = Scribble(desc);
        Bytes b = original;
        desc.swap(b);
        const Bytes want = Expected(desc, original, CPMacPowerPCEncoding(), false, true, false);
        EXPECT_EQ(b, want) << FirstDifference(b, want);
        desc.swap(b);
        EXPECT_EQ(b, original);
    }
}

struct NamedEncoding {
    const char* name;
    CPDataEncoding encoding;
};

// Encode converts the tabled fields (and swaps the numbers where the encoding
// needs it and the record can), and Decode gives the record back.
inline void CheckEncodings(const std::vector<RecordDesc>& descs,
                           std::initializer_list<NamedEncoding> encodings) {
    for (const auto& [encodingName, e] : encodings) {
        for (const RecordDesc& desc : descs) {
            if (!desc.encode) continue;
            SCOPED_TRACE(std::string(desc.name) + " / " + encodingName);
            const Bytes original = Scribble(desc);
            Bytes b = original;
            desc.encode(b, e);
            const Bytes want = Expected(desc, original, e, true, desc.swap && CPNeedByteSwapping(e), true);
            EXPECT_EQ(b, want) << FirstDifference(b, want);
            desc.decode(b, e);
            EXPECT_EQ(b, original) << FirstDifference(b, original);
        }
    }
}

} // namespace RecordLayoutCheck
