#include "accounting/CPComptaExport.h"

#include "core/CPCharset.h"
#include "core/CPFieldStream.h"
#include "core/CPImExStructure.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/Clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kExBlank = ' ';
constexpr unsigned char kExQuote = '"';
constexpr unsigned char kExMacEuroSign = 0xDB;

bool ExIsZero(double amount) {
    return std::fabs(amount) < 0.0001;
}

// ---- Texts

unsigned char* ExSet(unsigned char* out, const char* text) {
    const size_t n = std::min<size_t>(std::strlen(text), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text, n);
    return out;
}

// A cleaned copy of a record's text (fields of any capacity).
unsigned char* ExTake(const unsigned char* field, size_t size, unsigned char* out) {
    CPGetFieldText(field, size, out);
    return CPComptaCleanText(out);
}

unsigned char* ExCut(unsigned char* text, int width) {
    if (text[0] > width) text[0] = uint8_t(width);
    return text;
}

unsigned char* ExAppend(unsigned char* text, const unsigned char* tail) {
    const int n = std::min<int>(tail[0], 255 - text[0]);
    std::memcpy(text + 1 + text[0], tail + 1, size_t(n));
    text[0] = uint8_t(text[0] + n);
    return text;
}

unsigned char* ExAppend(unsigned char* text, unsigned char c) {
    if (text[0] < 255) text[++text[0]] = c;
    return text;
}

unsigned char* ExWindows(unsigned char* text) {
    return CPMacToWin(text);
}

unsigned char* ExDOS(unsigned char* text) {
    return CPMacToDOS(text);
}

// Cut to width, then padded with pad characters after it (or before it, right-aligned).
unsigned char* ExPad(unsigned char* text, int width, bool right, unsigned char pad) {
    ExCut(text, width);
    const int missing = width - text[0];
    if (missing <= 0) return text;
    if (right) std::memmove(text + 1 + missing, text + 1, text[0]);
    std::memset(right ? text + 1 : text + 1 + text[0], pad, size_t(missing));
    text[0] = uint8_t(width);
    return text;
}

unsigned char* ExDecimal(long value, unsigned char* out) {
    const auto written = std::to_chars(reinterpret_cast<char*>(out + 1), reinterpret_cast<char*>(out + 256), value);
    out[0] = uint8_t(written.ptr - reinterpret_cast<char*>(out + 1));
    return out;
}

// ---- Dates

struct ExDate {
    unsigned char year[5];   // four digits
    unsigned char year2[3];  // last two
    unsigned char month[3];
    unsigned char day[3];
};

// The last `count` decimal digits of a value from 0, with leading zeros.
void ExDigits(unsigned char* out, int value, int count) {
    out[0] = uint8_t(count);
    for (int i = count; i >= 1; --i, value /= 10)
        out[i] = uint8_t('0' + value % 10);
}

ExDate ExDateParts(uint32_t date) {
    PlatformDateTime fields{};
    PlatformSecondsToDate(date, fields);
    ExDate parts{};
    // Dates from 1904 on: every part is positive.
    ExDigits(parts.year, fields.year, 4);
    ExDigits(parts.year2, fields.year, 2);
    ExDigits(parts.month, fields.month, 2);
    ExDigits(parts.day, fields.day, 2);
    return parts;
}

// Parts and separators joined ("ddmmyyyy", "dd/mm/yy"...).
unsigned char* ExJoin(unsigned char* out, std::initializer_list<const unsigned char*> parts) {
    out[0] = 0;
    for (const unsigned char* part : parts)
        ExAppend(out, part);
    return out;
}

const unsigned char kExSlash[] = {1, '/'};

// ---- Amounts

unsigned char* ExSystemAmount(double amount, unsigned char* out) {
    return CPComptaAmountText(amount, out);
}

// Digits of the amount in hundredths with a point before the last two.
unsigned char* ExDecimalDigits(double amount, unsigned char* out) {
    CPComptaDigitsAmountText(amount, out);
    while (out[0] < 3)
        CPStrInsert(out, 1, '0');
    CPStrInsert(out, short(out[0] - 1), '.');
    return out;
}

// ---- The text of an entry, cleaned once, each text made the first time a layout asks
// for it: no layout writes them all, and an entry's fields lie far apart in memory.

class ExEntry {
public:
    explicit ExEntry(const CPComptaEcriture& e) : e(e) {}

    const unsigned char* Journal() const { return Taken(kJournal, e.journal, sizeof e.journal, mJournal); }
    const unsigned char* Numero() const { return Taken(kNumero, e.compte.numero, sizeof e.compte.numero, mNumero); }
    const unsigned char* Intitule() const {
        return Taken(kIntitule, e.compte.intitule, sizeof e.compte.intitule, mIntitule);
    }
    const unsigned char* Libelle() const { return Taken(kLibelle, e.libelle, sizeof e.libelle, mLibelle); }
    const unsigned char* Piece() const { return Taken(kPiece, e.noPiece, sizeof e.noPiece, mPiece); }
    const unsigned char* Devise() const { return Taken(kDevise, e.devise, sizeof e.devise, mDevise); }
    const unsigned char* Mouvement() const {
        if (Make(kMouvement)) ExDecimal(e.mouvement, mMouvement);
        return mMouvement;
    }
    const unsigned char* ShortDate() const {
        if (Make(kShortDate)) CPDateToStr(e.date, mShortDate);
        return mShortDate;
    }
    const ExDate& Date() const {
        if (Make(kDate)) mDate = ExDateParts(e.date);
        return mDate;
    }

    // The entry counts as in euros: the euro sign or E alone, or EUR or XEU.
    bool InEuros() const {
        const unsigned char* devise = Devise();
        if (devise[0] == 1) return devise[1] == kExMacEuroSign || devise[1] == 'E';
        return devise[0] == 3 && (std::memcmp(devise + 1, "EUR", 3) == 0 || std::memcmp(devise + 1, "XEU", 3) == 0);
    }
    // The piece, " - " and the label, kept to 31 characters.
    unsigned char* PieceAndLabel(unsigned char* out) const {
        CPStrCopy(Piece(), out);
        ExCut(out, 31);
        if (out[0] != 0) ExAppend(out, reinterpret_cast<const unsigned char*>("\003 - "));
        ExAppend(out, Libelle());
        return ExCut(out, 31);
    }
    // The account number with '0' characters after it up to 8, cut to 8.
    unsigned char* Numero8(unsigned char* out) const {
        CPStrCopy(Numero(), out);
        return ExPad(out, 8, false, '0');
    }

    const CPComptaEcriture& e;

private:
    enum : uint16_t {
        kJournal = 1 << 0,
        kNumero = 1 << 1,
        kIntitule = 1 << 2,
        kLibelle = 1 << 3,
        kPiece = 1 << 4,
        kDevise = 1 << 5,
        kMouvement = 1 << 6,
        kShortDate = 1 << 7,
        kDate = 1 << 8,
    };
    // Whether the text is still to be made (it counts as made from now on).
    bool Make(uint16_t text) const {
        if (mMade & text) return false;
        mMade = uint16_t(mMade | text);
        return true;
    }
    const unsigned char* Taken(uint16_t text, const unsigned char* field, size_t size, unsigned char* out) const {
        if (Make(text)) ExTake(field, size, out);
        return out;
    }

    mutable uint16_t mMade = 0;
    mutable Str255 mJournal, mNumero, mIntitule, mLibelle, mPiece, mDevise, mMouvement, mShortDate;
    mutable ExDate mDate;
};

// ---- The line writer: fields of a delimited stream or raw fixed-width text.

enum class ExKind : uint8_t { kNone, kTab, kDelimited, kRaw };

struct ExLayout {
    ExKind kind = ExKind::kNone;
    unsigned char separator = 0; // delimited layouts
    bool quote = false;          // delimited layouts: every field quoted
    bool crOnly = false;         // tab and raw layouts: CR alone ends a line
};

// The bytes of one call (a header or an entry, over one or more lines), gathered so
// that the stream takes them in one write: a file stream would otherwise see a write
// for each field. Only appended to; kept on the stack, as an entry of any layout
// fits (a call that wrote more would reach the stream in more than one write).
class ExBytes : public CPStream {
public:
    explicit ExBytes(CPStream& target) : mTarget(&target) {}

    void SetMarker(int32_t, CPStreamFrom) override {}
    int32_t GetMarker() override { return int32_t(mUsed); }
    void SetLength(int32_t) override {}
    int32_t GetLength() override { return int32_t(mUsed); }
    void WriteData(const void* buffer, int32_t* count) override {
        const auto* from = static_cast<const char*>(buffer);
        for (size_t left = *count > 0 ? size_t(*count) : 0; left > 0;) {
            if (mUsed == sizeof mBytes) Commit();
            const size_t n = std::min(left, sizeof mBytes - mUsed);
            std::memcpy(mBytes + mUsed, from, n);
            mUsed += n;
            from += n;
            left -= n;
        }
    }
    void ReadData(void*, int32_t* count) override { *count = 0; }
    using CPStream::ReadData;
    using CPStream::WriteData;

    // Everything gathered, written at the target's marker.
    void Commit() {
        if (mUsed > 0) mTarget->WriteData(mBytes, int32_t(mUsed));
        mUsed = 0;
    }

private:
    CPStream* mTarget;
    size_t mUsed = 0;
    char mBytes[8192];
};

class ExLine {
public:
    ExLine(CPStream& stream, const ExLayout& layout)
        : mLayout(layout), mBytes(stream), mTab(mBytes, layout.crOnly),
          mDelimited(mBytes, layout.separator, layout.quote) {}

    // One field: the text cut to width and padded (width 0: as it is). The separator of
    // an unquoted delimited field is written as a blank unless keepSeparator.
    void Add(const unsigned char* text, int width = 0, bool right = false, unsigned char pad = kExBlank,
             bool keepSeparator = false) {
        Str255 field;
        CPStrCopy(text, field);
        if (width > 0) ExPad(field, width, right, pad);
        if (mLayout.kind == ExKind::kRaw) {
            mBytes.WriteData(field + 1, int32_t(field[0]));
            return;
        }
        if (mLayout.kind == ExKind::kDelimited && !mLayout.quote && !keepSeparator)
            std::replace(field + 1, field + 1 + field[0], mLayout.separator, kExBlank);
        Flush(false);
        CPStrCopy(field, mPending);
        mHasPending = true;
    }
    void Add(const char* text, int width = 0, bool right = false, unsigned char pad = kExBlank) {
        Str255 field;
        Add(ExSet(field, text), width, right, pad);
    }
    void Blanks(int count) { Add("", count); }
    void Empty(int count) {
        for (int i = 0; i < count; ++i)
            Add("");
    }
    void End() {
        if (mLayout.kind == ExKind::kRaw) {
            mBytes.WriteChar('\r');
            if (!mLayout.crOnly) mBytes.WriteChar('\n');
            return;
        }
        Flush(true);
    }
    // What the lines so far hold, into the stream.
    void Commit() { mBytes.Commit(); }

private:
    void Flush(bool endOfRecord) {
        if (!mHasPending) return;
        mHasPending = false;
        if (mLayout.kind == ExKind::kTab)
            mTab.WriteField(mPending, endOfRecord);
        else
            mDelimited.WriteField(mPending, endOfRecord);
    }

    const ExLayout& mLayout;
    ExBytes mBytes;
    CPTabCrStream mTab;
    CPCSVStream mDelimited;
    Str255 mPending; // read only while mHasPending
    bool mHasPending = false;
};

// ---- Entry layouts

void ExWrite1(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s;
    line.Add(t.ShortDate());
    line.Add(t.Numero());
    line.Add(ExCut(CPStrCopy(t.Intitule(), s), 32));
    line.Add(ExSystemAmount(t.e.debit, s));
    line.Add(ExSystemAmount(t.e.credit, s));
    line.Add(ExCut(CPStrCopy(t.Libelle(), s), 32));
    line.Add(t.Journal());
    line.Empty(2);
    line.Add(t.Piece());
    line.Empty(3);
    line.End();
}

void ExWrite2(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s;
    CPStrCopy(t.Mouvement(), s);
    if (s[0] > 5) CPStrDelete(s, 1, short(s[0] - 5));
    line.Add(s, 5, true);
    line.Add(t.Journal(), 2);
    line.Add(t.Date().year, 4);
    line.Add(t.Date().month, 2);
    line.Add(t.Date().day, 2);
    line.Blanks(8);
    line.Add(t.Piece(), 12);
    line.Add(t.Numero(), 11);
    line.Add(ExDOS(CPStrCopy(t.Libelle(), s)), 25);
    line.Add(ExDecimalDigits(t.e.debit + t.e.credit, s), 13, true);
    line.Add(ExIsZero(t.e.credit) ? "D" : "C");
    line.Blanks(18);
    line.Add(ExDOS(CPStrCopy(t.Intitule(), s)), 34);
    line.Add(t.InEuros() ? "N" : "O");
    line.End();
}

// Between double quotes, inner ones doubled.
unsigned char* ExQuoted(const unsigned char* text, unsigned char* out) {
    out[0] = 0;
    ExAppend(out, kExQuote);
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] == kExQuote) ExAppend(out, kExQuote);
        ExAppend(out, text[i]);
    }
    return ExAppend(out, kExQuote);
}

void ExWrite3(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s, q;
    line.Add(t.Mouvement());
    line.Add(ExJoin(s, {t.Date().day, t.Date().month, t.Date().year}));
    line.Add(t.Journal());
    line.Add(t.Numero());
    line.Add("");
    line.Add(ExQuoted(ExCut(ExWindows(CPStrCopy(t.Libelle(), s)), 38), q), 0, false, kExBlank, true);
    line.Add(ExQuoted(ExCut(CPStrCopy(t.Piece(), s), 8), q), 0, false, kExBlank, true);
    line.Add(CPComptaPointAmountText(t.e.debit + t.e.credit, s));
    line.Add(ExIsZero(t.e.debit) ? "C" : "D");
    line.Empty(3);
    line.End();
}

// Twelve columns of the amount text, right-aligned, when the amount side is set.
void ExSideAmount(ExLine& line, bool side, double amount) {
    Str255 s;
    if (side)
        line.Add(ExCut(ExSystemAmount(amount, s), 12), 12, true);
    else
        line.Blanks(12);
}

void ExWrite4(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s;
    const unsigned char first = t.Numero()[0] ? t.Numero()[1] : 0;
    line.Add(first == '6' ? "d " : first == '7' ? "c " : "dc");
    line.Blanks(1);
    line.Add(t.Journal(), 3);
    line.Blanks(1);
    line.Add(ExJoin(s, {t.Date().day, kExSlash, t.Date().month, kExSlash, t.Date().year2}), 8);
    line.Blanks(1);
    line.Add(t.Numero(), 9);
    line.Blanks(1);
    line.Add(t.Intitule(), 24);
    line.Blanks(1);
    line.Add(ExWindows(t.PieceAndLabel(s)), 25);
    line.Blanks(1);
    line.Add(t.Mouvement(), 5);
    line.Blanks(4);
    ExSideAmount(line, !ExIsZero(t.e.debit), t.e.debit + t.e.credit);
    line.Blanks(1);
    ExSideAmount(line, !ExIsZero(t.e.credit), t.e.debit + t.e.credit);
    line.End();
}

void ExWrite5(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s;
    line.Add(ExJoin(s, {t.Date().day, t.Date().month, t.Date().year}));
    line.Add(t.Journal());
    line.Add(t.Numero());
    line.Add("");
    line.Add(ExIsZero(t.e.credit) ? "D" : "C");
    line.Add(ExSystemAmount(t.e.debit + t.e.credit, s));
    line.Add(ExWindows(CPStrCopy(t.Libelle(), s)));
    line.End();
}

// The amount in system form, or empty for 0.
unsigned char* ExAmountOrEmpty(double amount, unsigned char* out) {
    out[0] = 0;
    return ExIsZero(amount) ? out : ExSystemAmount(amount, out);
}

void ExWrite6(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s, debit, credit;
    // Each amount goes out twice: its text is made once.
    ExAmountOrEmpty(t.e.debit, debit);
    ExAmountOrEmpty(t.e.credit, credit);
    line.Add(t.Journal());
    line.Add(t.ShortDate());
    line.Add(t.Numero());
    line.Empty(2);
    line.Add(debit);
    line.Add(credit);
    line.Add(t.InEuros() ? "EUR" : "FRF");
    line.Add(debit);
    line.Add(credit);
    line.Add(t.Piece());
    line.Add(ExWindows(CPStrCopy(t.Libelle(), s)));
    line.Empty(5);
    line.End();
}

void ExWrite7(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s;
    const auto one = [&line](const unsigned char* text) {
        line.Add(text);
        line.End();
    };
    const auto oneC = [&line](const char* text) {
        line.Add(text);
        line.End();
    };
    oneC("#ECG");
    one(t.Journal());
    one(t.ShortDate());
    one(t.Piece());
    one(t.Numero());
    oneC("");
    one(t.Libelle());
    oneC("");
    oneC("0");
    one(ExSystemAmount(t.e.debit + t.e.credit, s));
    oneC(ExIsZero(t.e.credit) ? "0" : "1");
    oneC("");
    oneC("");
    oneC("");
    oneC("0");
    oneC("0");
}

void ExWrite8(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s, label;
    ExPad(ExDOS(CPStrCopy(t.Libelle(), label)), 30, false, kExBlank);
    line.Add("M");
    line.Add(t.Numero8(s));
    if (t.Journal()[0] <= 2)
        line.Add(t.Journal(), 2);
    else
        line.Blanks(2);
    line.Add("000");
    line.Add(ExJoin(s, {t.Date().day, t.Date().month, t.Date().year2}), 6);
    line.Blanks(1);
    line.Add(label, 20);
    line.Add(ExIsZero(t.e.credit) ? "D" : "C");
    line.Add("+");
    line.Add(CPComptaDigitsAmountText(t.e.debit + t.e.credit, s), 12, true, '0');
    line.Blanks(8);
    line.Add("000000");
    line.Blanks(5);
    line.Add(t.Piece(), 5);
    line.Blanks(20);
    line.Add(t.Piece(), 8);
    line.Add(t.Devise(), 3);
    line.Add(t.Journal(), 3);
    line.Blanks(3);
    line.Add(label, 30);
    line.Blanks(2);
    line.Add(t.Piece(), 8);
    line.Blanks(25);
    line.End();
}

void ExWrite9(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s;
    line.Add("E");
    line.Blanks(1);
    line.Add(t.Date().year2, 2);
    line.Add(t.Date().month, 2);
    line.Add(t.Journal(), 3);
    line.Add(t.Date().day, 2);
    line.Blanks(1);
    line.Add(t.Numero8(s));
    line.Blanks(11);
    line.Add(ExDOS(t.PieceAndLabel(s)), 23);
    line.Add(ExIsZero(t.e.credit) ? "D" : "C");
    line.Add(CPComptaDigitsAmountText(t.e.debit + t.e.credit, s), 12, true, '0');
    line.End();
}

void ExWrite10(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s;
    line.Add(t.ShortDate());
    line.Add(t.Journal());
    line.Add(t.Numero());
    line.Add(t.Piece());
    line.Add(ExCut(CPStrCopy(t.Libelle(), s), 40));
    line.Add(ExSystemAmount(t.e.debit, s));
    line.Add(ExSystemAmount(t.e.credit, s));
    const unsigned char currency[2] = {1, t.Devise()[0] ? t.Devise()[1] : uint8_t('E')};
    line.Add(currency);
    line.End();
}

void ExWrite11(const ExEntry& t, ExLine& line, const CPImExStructure*) {
    Str255 s;
    line.Add(t.Journal(), 2);
    line.Add(t.Numero(), 7);
    line.Blanks(6);
    line.Add(ExWindows(t.PieceAndLabel(s)), 16);
    line.Add(ExWindows(CPStrCopy(t.Intitule(), s)), 16);
    line.Add(ExJoin(s, {t.Date().day, kExSlash, t.Date().month, kExSlash, t.Date().year}), 10);
    for (const double amount : {t.e.debit, t.e.credit}) {
        s[0] = 0;
        if (!ExIsZero(amount)) CPComptaPointAmountText(amount, s);
        line.Add(s, 15, true);
    }
    line.End();
}

// The user's columns: the text of the entry's property named by each column, the
// column's name when no property bears it, an empty field for an empty name.
void ExWriteColumns(const ExEntry& t, ExLine& line, const CPImExStructure* columns, bool windows) {
    static const CPComptaEcritureStructure table;
    // Resolved once for the whole export, not for each entry.
    const std::vector<CPImExStructure::Column>& over = columns->GetColumnsOver(table);
    for (const CPImExStructure::Column& column : over) {
        Str255 s;
        if (column.property == 0) {
            s[0] = uint8_t(column.name.size());
            std::memcpy(s + 1, column.name.data(), column.name.size());
        } else if (column.type == kCPPStrProperty) {
            // A text is taken as it is stored, the others in their text form.
            table.GetProperty(&t.e, column.property, static_cast<void*>(s));
        } else {
            CPString field;
            table.GetProperty(&t.e, column.property, field);
            CPStrCopy(field, s);
        }
        CPComptaCleanText(s);
        line.Add(windows ? ExWindows(s) : s);
    }
    if (!over.empty()) line.End();
}

void ExWrite14(const ExEntry& t, ExLine& line, const CPImExStructure* columns) {
    ExWriteColumns(t, line, columns, false);
}

void ExWrite15(const ExEntry& t, ExLine& line, const CPImExStructure* columns) {
    ExWriteColumns(t, line, columns, true);
}

// ---- Receipts-and-expenses layouts

struct ExLigne {
    explicit ExLigne(const CPComptaDepenseRecette& l) : l(l) {
        ExTake(l.libelle, sizeof l.libelle, libelle);
        ExTake(l.mode, sizeof l.mode, mode);
        ExTake(l.noPiece, sizeof l.noPiece, piece);
        ExTake(l.nomTva, sizeof l.nomTva, nomTva);
        ExTake(l.compte.numero, sizeof l.compte.numero, compte);
        ExTake(l.compte.intitule, sizeof l.compte.intitule, compteIntitule);
        ExTake(l.compteTiers.numero, sizeof l.compteTiers.numero, tiers);
        ExTake(l.compteTiers.intitule, sizeof l.compteTiers.intitule, tiersIntitule);
        ExTake(l.compteBanque.numero, sizeof l.compteBanque.numero, banque);
        ExTake(l.compteBanque.intitule, sizeof l.compteBanque.intitule, banqueIntitule);
        CPDateToStr(l.date, shortDate);
        date = ExDateParts(l.date);
    }

    const CPComptaDepenseRecette& l;
    Str255 libelle, mode, piece, nomTva, compte, compteIntitule, tiers, tiersIntitule, banque, banqueIntitule,
        shortDate;
    ExDate date;
};

void ExWriteDepRec12(const ExLigne& t, ExLine& line) {
    Str255 s;
    const double a = t.l.montant, b = t.l.montantTva;
    const int p = t.l.pourcentagePro;
    const char* type = t.compte[0] == 0 ? "3" : a > 0.0001 ? "2" : "1";
    line.Add(type);
    line.Add("0");
    line.Add(t.shortDate);
    line.Add(t.libelle);
    line.Add(t.mode);
    line.Add(t.piece);
    line.Add(t.banque);
    line.Add(t.banqueIntitule);
    line.Add(ExSystemAmount(std::fabs(a), s));
    line.Empty(6);
    line.End();
    // A line under the bank's: its type and code, four empty fields, the account, its
    // label and the amount.
    const auto head = [&](const char* code, const unsigned char* account, const unsigned char* label,
                          double amount) {
        line.Add(type);
        line.Add(code);
        line.Empty(4);
        line.Add(account);
        line.Add(label);
        line.Add(ExSystemAmount(std::fabs(amount), s));
    };
    if (t.compte[0] != 0) {
        if (p > 0) {
            head("1", t.compte, t.compteIntitule, a);
            line.Add(t.nomTva);
            line.Add(ExSystemAmount(std::fabs(b), s));
            line.Add(ExDecimal(p, s));
            line.Add(ExSystemAmount(std::fabs(p * (a - b) / 100), s));
            line.Empty(2);
            line.End();
        }
        if (p < 100) {
            head(p > 0 ? "2" : "1", t.compte, t.compteIntitule, (100 - p) * a / 100);
            line.Empty(2);
            line.Add(ExDecimal(100 - p, s));
            line.Empty(3);
            line.End();
        }
    }
    if (t.tiers[0] != 0) {
        head("101", t.tiers, t.tiersIntitule, a);
        line.Empty(6);
        line.End();
    }
}

void ExWriteDepRec13(const ExLigne& t, ExLine& line) {
    Str255 s;
    const double a = t.l.montant, b = t.l.montantTva;
    const bool vat = std::fabs(b) >= 0.0001;
    line.Add(ExDecimal(t.l.mouvement, s));
    line.Add(a < 0 ? "D" : "R");
    line.Add(ExJoin(s, {t.date.year, t.date.month, t.date.day}));
    line.Add(t.compte);
    line.Add(ExCut(ExWindows(CPStrCopy(t.libelle, s)), 32));
    if (vat) {
        line.Add(ExCut(ExWindows(CPStrCopy(t.nomTva, s)), 8));
        line.Add(CPComptaPointAmountText(t.l.tauxTva, s));
    } else {
        line.Empty(2);
    }
    line.Add(CPComptaPointAmountText(std::fabs(a - b), s));
    line.Add(CPComptaPointAmountText(std::fabs(b), s));
    line.Add(CPComptaPointAmountText(std::fabs(a), s));
    line.Add(CPComptaPointAmountText(t.l.pourcentagePro, s));
    line.Add("");
    line.Add(t.banque);
    line.Add(ExCut(ExWindows(CPStrCopy(t.mode, s)), 8));
    line.Add(ExCut(CPStrCopy(t.piece, s), 12));
    line.Add(t.tiers);
    line.Add("");
    line.Add(t.l.pointe ? "T" : "F");
    line.Add("");
    line.End();
}

// ---- Headers

void ExTitles(ExLine& line, std::initializer_list<const char*> titles) {
    for (const char* title : titles)
        line.Add(title);
    line.End();
}

void ExHeader7(ExLine& line, const CPImExStructure*) {
    ExTitles(line, {"#VER 2"});
}

// Titles in Mac Roman: \216 is e acute.
void ExHeader10(ExLine& line, const CPImExStructure*) {
    ExTitles(line, {"Date", "Journal", "Compte", "Pi\217ce", "Libell\216", "D\216bit", "Cr\216dit", "Devise"});
}

void ExHeader12(ExLine& line, const CPImExStructure*) {
    ExTitles(line, {"Type d'\216criture", "Code ligne", "Date de l'\216criture", "Libell\216 de l'\216criture",
                    "Mode de paiement", "R\216f\216rence", "Code du poste", "Intitul\216 du poste", "Montant",
                    "Code TVA", "Montant de la TVA", "Pourcentage prof.", "Montant HT pro", "Code analytique",
                    "Nombre de titres"});
}

// The column names (as every property of the entry is named by its own name).
void ExHeaderColumns(ExLine& line, const CPImExStructure* columns, bool windows) {
    if (!columns || !columns->ExportColumnNames()) return;
    const int16_t count = columns->GetNbOfRubriques();
    for (int16_t c = 1; c <= count; ++c) {
        Str255 name = {};
        bool used = false;
        columns->GetRubrique(c, name, used);
        CPComptaCleanText(name);
        line.Add(windows ? ExWindows(name) : name);
    }
    if (count > 0) line.End();
}

void ExHeader14(ExLine& line, const CPImExStructure* columns) {
    ExHeaderColumns(line, columns, false);
}

void ExHeader15(ExLine& line, const CPImExStructure* columns) {
    ExHeaderColumns(line, columns, true);
}

// ---- The table of layouts

using ExEntryWriter = void (*)(const ExEntry&, ExLine&, const CPImExStructure*);
using ExLigneWriter = void (*)(const ExLigne&, ExLine&);
using ExHeaderWriter = void (*)(ExLine&, const CPImExStructure*);

struct ExFormat {
    ExLayout layout;
    ExEntryWriter entry = nullptr;
    ExLigneWriter ligne = nullptr;
    ExHeaderWriter header = nullptr;
    bool needsColumns = false;
};

constexpr ExLayout ExTab(bool crOnly) {
    return {ExKind::kTab, 0, false, crOnly};
}
constexpr ExLayout ExDelimited(unsigned char separator, bool quote) {
    return {ExKind::kDelimited, separator, quote, false};
}
constexpr ExLayout ExRaw(bool crOnly) {
    return {ExKind::kRaw, 0, false, crOnly};
}

const ExFormat kExFormats[kCPExportComptaLastFormat + 1] = {
    {},
    {ExTab(true), ExWrite1},
    {ExRaw(false), ExWrite2},
    {ExDelimited(',', false), ExWrite3},
    {ExRaw(true), ExWrite4},
    {ExDelimited(';', true), ExWrite5},
    {ExDelimited(';', true), ExWrite6},
    {ExTab(true), ExWrite7, nullptr, ExHeader7},
    {ExRaw(true), ExWrite8},
    {ExRaw(false), ExWrite9},
    {ExTab(false), ExWrite10, nullptr, ExHeader10},
    {ExDelimited(';', false), ExWrite11},
    {ExTab(true), nullptr, ExWriteDepRec12, ExHeader12},
    {ExTab(true), nullptr, ExWriteDepRec13},
    {ExTab(true), ExWrite14, nullptr, ExHeader14, true},
    {ExTab(false), ExWrite15, nullptr, ExHeader15, true},
};

const ExFormat* ExFind(CPExportComptaFormat format) {
    if (format < 1 || format > kCPExportComptaLastFormat) return nullptr;
    return &kExFormats[format];
}

} // namespace

unsigned char* CPComptaCleanText(unsigned char* text) {
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] == '\t' || text[i] == '\r' || text[i] == '\n') text[i] = kExBlank;
    return text;
}

unsigned char* CPComptaAmountText(double amount, unsigned char* out) {
    if (!(std::fabs(amount) >= 1e-7)) amount = 0; // NaN too
    return MacNumToStr(amount, out, 2, false);
}

unsigned char* CPComptaPointAmountText(double amount, unsigned char* out) {
    CPComptaAmountText(amount, out);
    const unsigned char decimal = CPGetDecimalChar();
    std::replace(out + 1, out + 1 + out[0], decimal, uint8_t('.'));
    return out;
}

unsigned char* CPComptaDigitsAmountText(double amount, unsigned char* out) {
    CPComptaAmountText(amount, out);
    int n = 0;
    for (int i = 1; i <= out[0]; ++i)
        if (out[i] >= '0' && out[i] <= '9') out[++n] = out[i];
    out[0] = uint8_t(n);
    return out;
}

bool CPComptaExportTakesDepenseRecette(CPExportComptaFormat format) {
    const ExFormat* f = ExFind(format);
    return f && f->ligne;
}

void CPComptaExportEcrituresWriteHeader(CPExportComptaFormat format, CPStream& stream,
                                        const CPImExStructure* columns) {
    const ExFormat* f = ExFind(format);
    if (!f || !f->header || (f->needsColumns && !columns)) return;
    ExLine line(stream, f->layout);
    f->header(line, columns);
    line.Commit();
}

void CPComptaExportEcrituresWriteEcriture(const CPComptaEcriture& ecriture, CPExportComptaFormat format,
                                          CPStream& stream, const CPImExStructure* columns) {
    const ExFormat* f = ExFind(format);
    if (!f || !f->entry || (f->needsColumns && !columns)) return;
    const ExEntry texts(ecriture);
    ExLine line(stream, f->layout);
    f->entry(texts, line, columns);
    line.Commit();
}

void CPComptaExportEcrituresWriteEcriture(const CPComptaDepenseRecette& ligne, CPExportComptaFormat format,
                                          CPStream& stream, const CPImExStructure*) {
    const ExFormat* f = ExFind(format);
    if (!f || !f->ligne) return;
    const ExLigne texts(ligne);
    ExLine line(stream, f->layout);
    f->ligne(texts, line);
    line.Commit();
}

void CPComptaExportEcrituresWriteEnd(CPExportComptaFormat, CPStream&, const CPImExStructure*) {}
