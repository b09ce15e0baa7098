#include "records/KMBQIFStream.h"

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"

#include <cstring>

namespace {

constexpr short kErrorStrings = 258;
enum : short { kBadDateIndex = 9, kBadNumberIndex = 11 };

const unsigned char* P(const char* text, unsigned char* out) {
    const size_t n = std::min<size_t>(std::strlen(text), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text, n);
    return out;
}

bool Is(const unsigned char* s, const char* text, bool exact) {
    Str255 other;
    return CPEqualString(s, P(text, other), exact);
}

// The line without its code.
void DropCode(unsigned char* s) {
    if (s[0] == 0) return;
    std::memmove(s + 1, s + 2, s[0] - 1);
    --s[0];
}

void CopyCut(const unsigned char* text, unsigned char* field, uint8_t max) {
    const uint8_t n = std::min<uint8_t>(text[0], max);
    field[0] = n;
    std::memcpy(field + 1, text + 1, n);
}

// A space first when the field is not empty, then the text, cut to 127 characters.
void Append(unsigned char* field, const unsigned char* text) {
    Str255 whole;
    CPStrCopy(field, whole);
    if (whole[0] && whole[0] < 255) whole[++whole[0]] = ' ';
    CPStrConcat(whole, text);
    CopyCut(whole, field, kQIFTextMax);
}

bool IsPaymentWord(const unsigned char* s) {
    // Mac Roman: "è" is 0x8F; the comparison ignores case and accents.
    return Is(s, "Carte", false) || Is(s, "Ch\x8Fque", false) || Is(s, "Pr\x8Elvmt", false);
}

uint8_t ActionOf(const unsigned char* s) {
    static const char* const kWords[] = {"Buy",    "Sell",    "Div",     "StkSplit", "RtrnCap",
                                         "ShrsIn", "ShrsOut", "MiscInc", "MiscExp"};
    for (uint8_t i = 0; i < 9; ++i) {
        Str255 word, x;
        P(kWords[i], word);
        CPStrCopy(word, x);
        x[++x[0]] = 'X';
        if (CPEqualString(s, word, true) || CPEqualString(s, x, true)) return uint8_t(i + 1);
    }
    return kQIFNoAction;
}

// A "D" line's text as a date text: spaces out, the first "'" made a "/".
void DateText(unsigned char* s) {
    CPStrDeleteAll(s, ' ');
    for (uint8_t i = 1; i <= s[0]; ++i) {
        if (s[i] == '\'') {
            s[i] = '/';
            break;
        }
    }
}

} // namespace

KMBQIFStream::KMBQIFStream(CPTabCrStream& stream, QIF_FormatType format, QIF_Encoding encoding,
                           bool monthFirst)
    : mStream(stream), mFormat(format), mEncoding(encoding), mMonthFirst(monthFirst) {}

bool KMBQIFStream::ReadRawLine(unsigned char* line) {
    line[0] = 0;
    const int32_t start = mStream.GetMarker();
    if (start >= mStream.GetLength()) return false;
    bool endOfRecord = false;
    bool endOfData = mStream.ReadField(line, &endOfRecord);
    // The rest of the line's fields are not looked at.
    Str255 rest;
    while (!endOfRecord && !endOfData) {
        const int32_t at = mStream.GetMarker();
        endOfData = mStream.ReadField(rest, &endOfRecord);
        if (mStream.GetMarker() == at) break;
    }
    if (mStream.GetMarker() == start) mStream.SetMarker(0, kCPFromEnd); // no progress: the end
    return true;
}

bool KMBQIFStream::ReadLine(unsigned char* line, int32_t* start, bool convert) {
    for (;;) {
        *start = mStream.GetMarker();
        if (!ReadRawLine(line)) return false;
        if (line[0] == 0) continue;
        if (convert) {
            if (mEncoding == kQIFUTF8Encoding)
                CPUTF8ToMac(line);
            else
                CPWinToMac(line);
        }
        return true;
    }
}

void KMBQIFStream::GiveBack(int32_t start) {
    mStream.SetMarker(start, kCPFromStart);
}

bool KMBQIFStream::GetNextDataType(QIF_DataType* type) {
    *type = kQIFNoData;
    const int32_t saved = mStream.GetMarker();
    Str255 line;
    int32_t start = 0;
    const bool any = ReadLine(line, &start, false);
    GiveBack(any ? start : saved);
    if (!any) return false;
    Str255 option;
    if (line[1] == '!')
        *type = CPStrBeginsWith(line, P("!Option:", option), true) ? kQIFOptionLine : kQIFHeaderLine;
    else
        *type = kQIFRecordLine;
    return true;
}

short KMBQIFStream::GetHeader(unsigned char* value) {
    value[0] = 0;
    Str255 line;
    if (!ReadRawLine(line) || line[0] == 0 || line[1] != '!') return kQIFNotHeader;
    if (line[0] == 1) return kQIFBareHeader;
    Str255 prefix;
    short skip = 0;
    if (line[0] >= 6) {
        CPStrCopy(line, 1, prefix, 6);
        if (Is(prefix, "!Type:", false)) skip = 6;
    }
    if (!skip && line[0] >= 7) {
        CPStrCopy(line, 1, prefix, 7);
        if (prefix[6] == 0xA0 && prefix[7] == ':') {
            prefix[0] = 5;
            if (Is(prefix, "!Type", false)) skip = 7;
        }
    }
    if (!skip && line[0] >= 8) {
        CPStrCopy(line, 1, prefix, 8);
        if (Is(prefix, "!Option:", false)) skip = 8;
    }
    if (skip) {
        CPStrCopy(line, short(skip + 1), value, short(line[0] - skip));
        return kQIFTypeHeader;
    }
    if (Is(line, "!Account", false) || Is(line, "!Compte", false)) return kQIFAccountHeader;
    return kQIFOtherHeader;
}

QIF_AccountType KMBQIFStream::GetAccountType(const unsigned char* value) {
    Str255 s;
    CPStrCopy(value, s);
    CPStrRemoveSpaces(s);
    if (Is(s, "Bank", false) || Is(s, "Banque", false)) return kQIFBank;
    if (Is(s, "Cash", false)) return kQIFCash;
    if (Is(s, "CCard", false)) return kQIFCCard;
    if (Is(s, "Invst", false)) return kQIFInvst;
    if (Is(s, "Oth A", false)) return kQIFOthA;
    if (Is(s, "Oth L", false)) return kQIFOthL;
    if (Is(s, "Cat", false)) return kQIFCat;
    if (Is(s, "Class", false)) return kQIFClass;
    if (Is(s, "Memorized", false)) return kQIFMemorized;
    return kQIFUnknownType;
}

bool KMBQIFStream::GetOption(unsigned char* value) {
    value[0] = 0;
    Str255 line;
    return ReadRawLine(line);
}

bool KMBQIFStream::SkipRecord() {
    Str255 line;
    int32_t start = 0;
    while (ReadLine(line, &start, false))
        if (line[1] == '^') return true;
    return false;
}

bool KMBQIFStream::GetMontant(const unsigned char* text, double* value) {
    Str255 s;
    CPStrCopy(text, s);
    const uint8_t n = s[0];
    if (n >= 2) {
        uint8_t separator = 0;
        for (uint8_t back = 2; back <= 5 && back <= n; ++back) {
            const unsigned char c = s[n - back + 1];
            if (c == '.' || c == ',' || c == ';') {
                separator = uint8_t(n - back + 1);
                break;
            }
        }
        if (separator) {
            s[separator] = ',';
            Str255 kept;
            kept[0] = 0;
            for (uint8_t i = 1; i < separator; ++i)
                if ((s[i] >= '0' && s[i] <= '9') || s[i] == '-') kept[++kept[0]] = s[i];
            for (uint8_t i = separator; i <= n; ++i)
                kept[++kept[0]] = s[i];
            CPStrCopy(kept, s);
        }
    }
    CPStrDeleteAll(s, 0xC2);
    CPStrDeleteAll(s, 0xE5);
    double v = 0;
    if (!MacStrToNum(s, v)) {
        CPBeep();
        return false;
    }
    *value = v;
    return true;
}

bool KMBQIFStream::GetAccount(QIFAccount* account) {
    Str255 line;
    int32_t start = 0;
    while (ReadLine(line, &start, true)) {
        const unsigned char code = line[1];
        DropCode(line);
        switch (code) {
        case 'N':
            CopyCut(line, account->name, kQIFTextMax);
            break;
        case 'T':
            CopyCut(line, account->type, kQIFTextMax);
            break;
        case 'D':
            CopyCut(line, account->description, kQIFTextMax);
            break;
        case '/': {
            uint32_t date = 0;
            DateText(line);
            if (!CPStrToDate(line, date, false)) throw CPException(kErrorStrings, kBadDateIndex);
            account->balanceDate = date;
            break;
        }
        case '$':
            if (!GetMontant(line, &account->balance)) throw CPException(kErrorStrings, kBadNumberIndex);
            account->hasBalance = true;
            break;
        case '^':
            return true;
        default:
            break;
        }
    }
    return false;
}

bool KMBQIFStream::GetTransaction(QIF_AccountType type, QIFTransaction* t, bool* splitsFollow,
                                  bool* openingBalance) {
    *splitsFollow = false;
    *openingBalance = false;
    t->investment = type == kQIFInvst;
    bool clearedX = false;
    Str255 line;
    int32_t start = 0;
    while (ReadLine(line, &start, true)) {
        const unsigned char code = line[1];
        DropCode(line);
        CPStrRemoveSpaces(line);
        switch (code) {
        case 'D': {
            DateText(line);
            if (mMonthFirst) CPDateSwithFrenchAmericanFormat(line);
            uint32_t date = 0;
            if (!CPStrToDate(line, date, false)) throw CPException(kErrorStrings, kBadDateIndex);
            t->date = date;
            break;
        }
        case 'T':
            if (!GetMontant(line, &t->amount)) throw CPException(kErrorStrings, kBadNumberIndex);
            break;
        case 'P':
            if (mFormat == kQIFModeInNumberFormat)
                Append(t->memo, line);
            else
                Append(t->payee, line);
            if (clearedX && (Is(line, "Solde initial", true) || Is(line, "Opening Balance", true)))
                *openingBalance = true;
            break;
        case 'M':
            if (mFormat == kQIFStandardFormat) Append(t->memo, line);
            break;
        case 'N':
            if (mFormat == kQIFModeInMemoFormat)
                Append(t->memo, line);
            else if (mFormat == kQIFStandardFormat)
                CopyCut(line, t->cheque, 7);
            if (const uint8_t action = ActionOf(line)) t->action = action;
            break;
        case 'A':
            Append(t->address, line);
            break;
        case 'L':
            CopyCut(line, t->category, kQIFTextMax);
            break;
        case 'C':
            clearedX = Is(line, "X", true);
            break;
        case 'Y':
            t->investment = true;
            CopyCut(line, t->security, kQIFTextMax);
            break;
        case 'I':
        case 'O':
        case 'Q': {
            double v = 0;
            if (!GetMontant(line, &v)) throw CPException(kErrorStrings, kBadNumberIndex);
            t->investment = true;
            (code == 'I' ? t->price : code == 'O' ? t->commission : t->quantity) = v;
            break;
        }
        case '$':
        case 'E':
        case 'S':
            if (type == kQIFInvst || t->investment) break;
            GiveBack(start);
            *splitsFollow = true;
            return true;
        case '^':
            return true;
        default:
            break;
        }
    }
    return false;
}

bool KMBQIFStream::GetSplit(QIFSplit* split, bool* more) {
    *more = false;
    bool memo = false, category = false, amount = false;
    Str255 line;
    int32_t start = 0;
    while (ReadLine(line, &start, true)) {
        const unsigned char code = line[1];
        if ((code == 'E' && memo) || (code == 'S' && category) || (code == '$' && amount)) {
            GiveBack(start);
            *more = true;
            return true;
        }
        DropCode(line);
        switch (code) {
        case 'E':
            memo = true;
            CopyCut(line, split->memo, kQIFTextMax);
            break;
        case 'S':
            category = true;
            CopyCut(line, split->category, kQIFTextMax);
            break;
        case '$':
            amount = true;
            if (!GetMontant(line, &split->amount)) throw CPException(kErrorStrings, kBadNumberIndex);
            break;
        case '^':
            return true;
        default:
            break;
        }
    }
    return memo || category || amount;
}

bool KMBQIFStream::ProbeTransaction(QIF_AccountType type, QIF_FormatType* format, bool* utf8,
                                    bool* investment, bool* splitsFollow, bool* monthFirst) {
    *utf8 = *investment = *splitsFollow = *monthFirst = false;
    bool hasM = false, hasN = false, hasP = false;
    Str255 m = {}, n = {}, p = {};
    Str255 line;
    int32_t start = 0;
    bool ended = true;
    while (ReadLine(line, &start, false)) {
        if (IsUTF8String(line)) *utf8 = true;
        const unsigned char code = line[1];
        if (code == '^') {
            ended = false;
            break;
        }
        if ((code == '$' || code == 'E' || code == 'S') && type != kQIFInvst && !*investment) {
            GiveBack(start);
            *splitsFollow = true;
            ended = false;
            break;
        }
        if (*utf8)
            CPUTF8ToMac(line);
        else
            CPWinToMac(line);
        DropCode(line);
        CPStrRemoveSpaces(line);
        switch (code) {
        case 'D':
            DateText(line);
            if (CPDateMayBeAmericanFormat(line) && !CPDateMayBeFrenchFormat(line)) *monthFirst = true;
            break;
        case 'I':
        case 'O':
        case 'Q':
        case 'Y':
            *investment = true;
            break;
        case 'M':
            hasM = true;
            CPStrCopy(line, m);
            break;
        case 'N':
            hasN = true;
            CPStrCopy(line, n);
            break;
        case 'P':
            hasP = true;
            CPStrCopy(line, p);
            break;
        default:
            break;
        }
    }
    if (hasM && !hasP && n[0] && IsPaymentWord(m))
        *format = kQIFModeInMemoFormat;
    else if (hasM && m[0] == 0 && p[0] && hasN && IsPaymentWord(n))
        *format = kQIFModeInNumberFormat;
    return !ended;
}

bool KMBQIFStream::IsQIFStream(CPTabCrStream& stream, QIF_AccountType* accountType, QIF_FormatType* format,
                               QIF_Encoding* encoding, bool* monthFirst, bool* investment) {
    try {
        stream.SetMarker(0, kCPFromStart);
        KMBQIFStream reader(stream, kQIFStandardFormat, kQIFWindowsEncoding, false);
        Str255 first;
        const bool qif = reader.ReadRawLine(first) && first[0] >= 1 && first[1] == '!';
        if (!qif || !format) {
            stream.SetMarker(0, kCPFromStart);
            return qif;
        }
        stream.SetMarker(0, kCPFromStart);
        QIF_FormatType found = kQIFStandardFormat;
        QIF_AccountType current = kQIFUnknownType;
        QIF_DataType type = kQIFNoData;
        while (found == kQIFStandardFormat && reader.GetNextDataType(&type)) {
            if (type == kQIFHeaderLine) {
                const int32_t at = stream.GetMarker();
                Str255 value;
                if (reader.GetHeader(value) == kQIFTypeHeader) current = GetAccountType(value);
                stream.SetMarker(at, kCPFromStart);
                if (reader.GetHeader(value) == kQIFAccountHeader) {
                    QIFAccount account;
                    reader.GetAccount(&account);
                }
            } else if (type == kQIFOptionLine) {
                Str255 value;
                reader.GetOption(value);
            } else if (current != kQIFUnknownType) {
                bool utf8 = false, inv = false, splits = false, mdy = false;
                const bool done = reader.ProbeTransaction(current, &found, &utf8, &inv, &splits, &mdy);
                if (splits) {
                    reader.mEncoding = utf8 ? kQIFUTF8Encoding : kQIFWindowsEncoding;
                    QIFSplit split;
                    bool more = true;
                    while (more && reader.GetSplit(&split, &more))
                        split = QIFSplit();
                }
                if (accountType) *accountType = current;
                if (monthFirst && mdy) *monthFirst = true;
                if (investment && inv) *investment = true;
                if (encoding && utf8) *encoding = kQIFUTF8Encoding;
                if (!done) break;
            } else {
                Str255 line;
                reader.ReadRawLine(line);
            }
        }
        stream.SetMarker(0, kCPFromStart);
        *format = found;
        return true;
    } catch (const CPException&) {
    } catch (short) {
    }
    stream.SetMarker(0, kCPFromStart);
    return false;
}
