// What every document record has in common: the field types of the stored
// layouts, the byte-swap helpers, the text and date conversions applied field by
// field, and the 18-byte data header of the records kept in a data area.
//
// A record is a packed struct (2-byte packing) of fixed-width fields. Its three
// conversions follow one pattern:
//   ByteSwap(): every 16-, 32- and 64-bit number reversed in place (never texts,
//     one-byte fields, four-char currency codes or the data header);
//   Encode(e): header.Encode(e); texts CPRecordEncodeText; dates CPEncodeDate;
//     then ByteSwap() when CPNeedByteSwapping(e);
//   Decode(e): ByteSwap() when CPNeedByteSwapping(e); header.Decode(e); texts
//     CPRecordDecodeText; dates CPDecodeDate.
// Packed fields are read and written by value (x = CPByteSwap(x)); never bind a
// reference or a pointer to a packed numeric field.
#pragma once

#include "core/CPDataEncoding.h"
#include "platform/PlatformTypes.h"

#include <bit>
#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Field types of the stored layouts

using Boolean = uint8_t; // 0 false, 1 true

// One-byte enumerations: small unsigned codes.
using OpStatus = uint8_t;
enum : OpStatus { kOpPrevu = 0, kOpEngage = 1, kOpPointe = 2 };
using MontantType = uint8_t; // 0 expense (debit), non-zero income (credit)
enum : MontantType { kMontantDebit = 0, kMontantCredit = 1 };
using TimeUnit = uint8_t;
using TypeOfCategorie = uint8_t;
using TypeOfMode = uint8_t;
using Classement = uint8_t;
using ColorMode = uint8_t;
using ReportWhichComptes = uint8_t;
using FileVersion = uint8_t;
using ApplicationVersion = uint8_t;
using CPCryptVersion = uint8_t; // version of a scrambled password field (kCPCryptNone, kCPCryptV1)
using VUVTypeOfCompte = uint8_t;
using TypeOfTiers = uint8_t;
using VUVExternLinkType = uint8_t;
using VUVUserEcheancierType = uint8_t;
using ImmobilisationType = uint8_t;
using EtatFacture = uint8_t;
using EtatDevis = uint8_t;
using ModaliteReglement = uint8_t;

// 16-bit fields.
using CPResID = int16_t; // id of a record of a set of the same document; 0 none
using CPMonth = int16_t; // 1 to 12
using CPYear = int16_t;  // four digits
// Month codes: a month 1 to 12, or relative to today.
using DefaultMonth = int16_t;
using OpAutoMonth = int16_t;
using OpPredMonth = int16_t;
using SsOpPredMonth = int16_t;
using LibMinitelMonth = int16_t;
enum : int16_t { kMonthNext = -1, kMonthCurrent = -2, kMonthPrevious = -3 };
using CPTextFont = int16_t;
using CPTextSize = int16_t;
using ClassementFactures = int16_t;

// 32-bit fields (the data dictionary's "long" is 32 bits).
using CPDate = uint32_t; // seconds since 1904, local time; 0 no date
using DataID = uint32_t; // number of a record in a data area; 0 none
using CPDataSize = uint32_t;
using VirementKey = uint32_t;
using OpRefnum = uint32_t;
using AutoMonthFilter = uint32_t;
// Four-char currency code, kept in memory byte order and never swapped: stored
// files carry it as an Intel machine laid it out.
using DeviseCode = uint32_t;
using CPDeviseCode = uint32_t;

// 64-bit fields.
using Montant = double;
using numeric = double;

// Texts: a length byte, then at most size - 1 Mac Roman characters.
using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str32 = unsigned char[33];
using Str31 = unsigned char[32];
using Libelle = unsigned char[100];
using LibelleLigneFacture = unsigned char[100];
using NoCheque = unsigned char[8];
using Releve = unsigned char[6];
using NumeroPiece = unsigned char[13];
using NumeroFacture = unsigned char[13];
using ReferenceFacture = unsigned char[13];
using NumeroDevis = unsigned char[13];
using NumeroBonLivraison = unsigned char[13];
using ReferenceArticle = unsigned char[13];
using CodeBarreArticle = unsigned char[32];
using CommentaireFacture = unsigned char[64];
using BudgetFormula = unsigned char[64];
using Monnaie = unsigned char[32];
using DevSymbol = unsigned char[5];
using CPComptaNoCompte = unsigned char[15];
using CPCodeTiers = unsigned char[11];
using CodeNII = unsigned char[32];
using Societe = unsigned char[32];
using Genre = unsigned char[16];
using Nom = unsigned char[32];
using Prenom = unsigned char[32];
using Adresse = unsigned char[71];
using CodePostal = unsigned char[9];
using Ville = unsigned char[31];
using Pays = unsigned char[31];
using Telephone = unsigned char[31];
using Email = unsigned char[101];
using WebURL = unsigned char[101];
using CPSocieteNumeroSIREN = unsigned char[10];
using CPSocieteEtablissement = unsigned char[6];
using CPSocieteCodeAPE = unsigned char[6];
using CPBanqueName = unsigned char[51];
using CPBanqueBIC = unsigned char[12];
using CPBanquePrefixIBAN = unsigned char[5];
using CPBanqueEtablissement = unsigned char[6];
using CPBanqueGuichet = unsigned char[6];
using CPBanqueNumeroCompte = unsigned char[12];
using CPBanqueCleRIB = unsigned char[3];

// ---------------------------------------------------------------------------
// Byte swapping. Each form returns the value with its bytes reversed; swapping
// twice gives the value back.

constexpr uint16_t CPSwap16(uint16_t v) {
    return uint16_t((v >> 8) | (v << 8));
}
constexpr uint32_t CPSwap32(uint32_t v) {
    return __builtin_bswap32(v);
}
constexpr uint64_t CPSwap64(uint64_t v) {
    return __builtin_bswap64(v);
}
inline double CPSwapDouble(double v) {
    return std::bit_cast<double>(CPSwap64(std::bit_cast<uint64_t>(v)));
}

// Overloads by field type, for `r.field = CPByteSwap(r.field);`.
constexpr int16_t CPByteSwap(int16_t v) {
    return int16_t(CPSwap16(uint16_t(v)));
}
constexpr uint16_t CPByteSwap(uint16_t v) {
    return CPSwap16(v);
}
constexpr int32_t CPByteSwap(int32_t v) {
    return int32_t(CPSwap32(uint32_t(v)));
}
constexpr uint32_t CPByteSwap(uint32_t v) {
    return CPSwap32(v);
}
constexpr int64_t CPByteSwap(int64_t v) {
    return int64_t(CPSwap64(uint64_t(v)));
}
constexpr uint64_t CPByteSwap(uint64_t v) {
    return CPSwap64(v);
}
inline double CPByteSwap(double v) {
    return CPSwapDouble(v);
}
// One-byte fields never swap; deleting these keeps a slip from compiling.
void CPByteSwap(uint8_t) = delete;
void CPByteSwap(int8_t) = delete;

// ---------------------------------------------------------------------------
// Texts and dates of a record.

// Converts a text field in place between Mac Roman and the encoding's text
// encoding, character by character, so the field never changes size. Only the
// characters that fit the field are touched, whatever its length byte says.
void CPRecordEncodeText(unsigned char* field, size_t size, const CPDataEncoding& encoding);
// The reverse. A length byte larger than the field (a damaged record) is cut to
// the field's capacity, so later readers of the text stay inside the field.
void CPRecordDecodeText(unsigned char* field, size_t size, const CPDataEncoding& encoding);

// Dates use CPEncodeDate and CPDecodeDate (core/CPDataEncoding.h): 0 stays 0.

// Copies a C string into a text field, cut to the field's capacity.
void CPRecordSetText(unsigned char* field, size_t size, const char* text);

// One direction of a record's text and date conversions. A record lists its texts,
// dates and nested parts once, in a function `convert(record, coder)`, and
// CPRecordEncode / CPRecordDecode run that list on the right side of ByteSwap, so
// the two directions cannot drift apart.
class CPRecordCoder {
public:
    CPRecordCoder(const CPDataEncoding& encoding, bool encode) : encoding_(encoding), encode_(encode) {}

    void Text(unsigned char* field, size_t size) const {
        if (encode_)
            CPRecordEncodeText(field, size, encoding_);
        else
            CPRecordDecodeText(field, size, encoding_);
    }
    template <size_t... N> void Texts(unsigned char (&... fields)[N]) const { (Text(fields, N), ...); }
    // Packed dates go by value: `r.date = coder.Date(r.date);`.
    CPDate Date(CPDate date) const {
        return encode_ ? CPEncodeDate(date, encoding_) : CPDecodeDate(date, encoding_);
    }
    // A nested part with its own Encode and Decode (a data header, an address).
    template <class P> void Part(P& part) const {
        if (encode_)
            part.Encode(encoding_);
        else
            part.Decode(encoding_);
    }
    // A part whose only conversions are its dates (a period).
    template <class P> void Dates(P& part) const {
        if (encode_)
            part.EncodeDates(encoding_);
        else
            part.DecodeDates(encoding_);
    }

private:
    const CPDataEncoding& encoding_;
    bool encode_;
};

// Encode: the texts, dates and parts converted, then ByteSwap() when the encoding
// needs it. Decode: the reverse, in the reverse order.
template <class R, class F> void CPRecordEncode(R& record, const CPDataEncoding& encoding, F convert) {
    convert(record, CPRecordCoder(encoding, true));
    if (CPNeedByteSwapping(encoding)) record.ByteSwap();
}
template <class R, class F> void CPRecordDecode(R& record, const CPDataEncoding& encoding, F convert) {
    if (CPNeedByteSwapping(encoding)) record.ByteSwap();
    convert(record, CPRecordCoder(encoding, false));
}

// Defines R::Encode and R::Decode as CPRecordEncode and CPRecordDecode of the one
// field list `convert`.
#define KAMBRIO_RECORD_CODING(R, convert)                                                                    \
    void R::Encode(const CPDataEncoding& encoding) {                                                         \
        CPRecordEncode(*this, encoding, convert);                                                            \
    }                                                                                                        \
    void R::Decode(const CPDataEncoding& encoding) {                                                         \
        CPRecordDecode(*this, encoding, convert);                                                            \
    }

// The base of a record with no texts, dates or parts to convert (R names the record):
// Encode and Decode both run R::ByteSwap when the encoding needs it. It adds no
// bytes to the record.
template <class R> struct CPSwapOnlyRecord {
    void Encode(const CPDataEncoding& encoding) { SwapFor(encoding); }
    void Decode(const CPDataEncoding& encoding) { SwapFor(encoding); }

private:
    void SwapFor(const CPDataEncoding& encoding) {
        if (CPNeedByteSwapping(encoding)) static_cast<R*>(this)->ByteSwap();
    }
};

// ---------------------------------------------------------------------------
// Small compound field types.

#pragma pack(push, 2)

struct CPPoint {
    int16_t v = 0;
    int16_t h = 0;
    void ByteSwap() {
        v = CPByteSwap(v);
        h = CPByteSwap(h);
    }
};
static_assert(sizeof(CPPoint) == 4);

struct CPRect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
    void ByteSwap() {
        top = CPByteSwap(top);
        left = CPByteSwap(left);
        bottom = CPByteSwap(bottom);
        right = CPByteSwap(right);
    }
};
static_assert(sizeof(CPRect) == 8);

struct CPRGBColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    void ByteSwap() {
        red = CPByteSwap(red);
        green = CPByteSwap(green);
        blue = CPByteSwap(blue);
    }
};
static_assert(sizeof(CPRGBColor) == 6);

// Two dates: the containing record converts them (EncodeDates / DecodeDates).
struct PeriodRec {
    CPDate begin = 0;
    CPDate end = 0;
    void ByteSwap() {
        begin = CPByteSwap(begin);
        end = CPByteSwap(end);
    }
    void EncodeDates(const CPDataEncoding& e) {
        begin = CPEncodeDate(begin, e);
        end = CPEncodeDate(end, e);
    }
    void DecodeDates(const CPDataEncoding& e) {
        begin = CPDecodeDate(begin, e);
        end = CPDecodeDate(end, e);
    }
};
static_assert(sizeof(PeriodRec) == 8);

// ---------------------------------------------------------------------------
// Data headers of the records of a data area.

using DataMarker = uint32_t;
constexpr DataMarker kDataMarker = 0xA5B1C91Du;

using CompteFileDataType = uint8_t;
enum : CompteFileDataType {
    kCompteInfosDataType = 1,
    kOperationDataType = 2,
    kSousOperationDataType = 3,
};

using UserFileDataType = uint8_t;
enum : UserFileDataType {
    kUserPrefsDataType = 1,
    kFactureHeaderDataType = 2,
    kFactureFacturationDataType = 3,
    kFactureLivraisonDataType = 4,
    kFactureExtraDataType = 5,
    kLigneFactureDataType = 6,
};

// The common 18-byte layout of CompteDataHeader and UserDataHeader.
struct CPRecordDataHeader {
    // Marker, kind 0, not deleted, both dates now (one reading of the clock), no number.
    CPRecordDataHeader();
    explicit CPRecordDataHeader(uint8_t kind);

    void ByteSwap(); // marker, dates and number; kind and deleted stay
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    DataMarker marker;
    uint8_t type;
    Boolean deleted;
    CPDate creation;
    CPDate modification;
    DataID dataID;
};
static_assert(sizeof(CPRecordDataHeader) == 18);
static_assert(offsetof(CPRecordDataHeader, marker) == 0);
static_assert(offsetof(CPRecordDataHeader, type) == 4);
static_assert(offsetof(CPRecordDataHeader, deleted) == 5);
static_assert(offsetof(CPRecordDataHeader, creation) == 6);
static_assert(offsetof(CPRecordDataHeader, modification) == 10);
static_assert(offsetof(CPRecordDataHeader, dataID) == 14);

// Header of the records of an account's data area (kinds CompteFileDataType).
struct CompteDataHeader : CPRecordDataHeader {
    CompteDataHeader() = default;
    explicit CompteDataHeader(CompteFileDataType kind) : CPRecordDataHeader(kind) {}
};
static_assert(sizeof(CompteDataHeader) == 18);

// Header of the records of a group's data area (kinds UserFileDataType).
struct UserDataHeader : CPRecordDataHeader {
    UserDataHeader() = default;
    explicit UserDataHeader(UserFileDataType kind) : CPRecordDataHeader(kind) {}
};
static_assert(sizeof(UserDataHeader) == 18);

#pragma pack(pop)
