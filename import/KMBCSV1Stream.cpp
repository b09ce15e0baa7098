#include "import/KMBCSV1Stream.h"

#include "core/CPFieldStream.h"
#include "import/KMBDialectFields.h"
#include "platform/PlatformTypes.h"

#include <cstring>

namespace {

template <class Reader, class Header> bool Recognise(CPCSVStream& stream, unsigned char separator) {
    return KMBProbe(stream, [&] {
        bool yes = false;
        stream.SetSepChar(separator);
        stream.SetMarker(0, kCPFromStart);
        Reader reader(&stream);
        Header header;
        yes = reader.GetHeader(&header);
        return yes;
    });
}

bool TrimmedIs(unsigned char* f, const char* title) {
    return KMBIsLoosely(KMBTrim(f), title);
}

// The sign removed from an amount, and the currency it names (0: none).
uint32_t Symbols(unsigned char* s) {
    struct Sign {
        unsigned char c;
        uint32_t devise;
    } signs[] = {{0xA3, CPFourCC("GBP ")}, {'$', CPFourCC("USD ")}, {0xDB, CPFourCC("EUR ")},
                 {0x80, CPFourCC("EUR ")}};
    for (const Sign& sign : signs)
        if (std::memchr(s + 1, sign.c, s[0])) {
            KMBReplace(s, sign.c, 0);
            return sign.devise;
        }
    return 0;
}

double CommaAmount(unsigned char* s) {
    KMBReplace(s, '.', ',');
    return KMBAmount(KMBTrim(s));
}

int Digits(const unsigned char* s, int from, int to) {
    int v = 0;
    if (from > to) KMBBadDate();
    for (int i = from; i <= to; ++i) {
        if (s[i] < '0' || s[i] > '9' || v > 100000) KMBBadDate();
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

} // namespace

// ---- CSV1

KMBCSV1Stream::KMBCSV1Stream(CPCSVStream* stream) : mFields(*stream, true, ',') {
    stream->SetSepChar(',');
}

bool KMBCSV1Stream::IsCSV1Stream(CPCSVStream& stream) {
    return Recognise<KMBCSV1Stream, CSV1Header>(stream, ',');
}

bool KMBCSV1Stream::GetHeader(CSV1Header* h) {
    *h = CSV1Header();
    mFields.Rewind();
    Str255 f;
    if (!mFields.Inner(f) || !TrimmedIs(f, "Account name:")) return false;
    if (!mFields.Inner(h->nomCompte) || !mFields.SkipLine()) return false;
    if (!mFields.Inner(f) || !mFields.SkipLine() || !TrimmedIs(f, "Account balance:")) return false;
    if (!mFields.Inner(f) || !mFields.SkipLine() || !TrimmedIs(f, "Available balance:")) return false;
    for (const char* title : {"Date", "Transactions", "Debits", "Credits"})
        if (!mFields.Inner(f) || !KMBIsLoosely(f, title)) return false;
    if (!mFields.Closing(f) || !KMBIsLoosely(f, "Balance")) return false;
    bool eor = false;
    return mFields.Read(f, &eor) && eor;
}

bool KMBCSV1Stream::GetEcriture(const CSV1Header&, CSV1Ecriture* e) {
    *e = CSV1Ecriture();
    Str255 f;
    if (!mFields.Inner(f)) return false;
    // "5 May 2009": a date without its two spaces ends the statement.
    const unsigned char* space1 = static_cast<const unsigned char*>(std::memchr(f + 1, ' ', f[0]));
    if (!space1) return false;
    const int a = int(space1 - f);
    const unsigned char* space2 = static_cast<const unsigned char*>(std::memchr(f + a + 1, ' ', f[0] - a));
    if (!space2) return false;
    const int b = int(space2 - f);
    const int day = Digits(f, 1, a - 1);
    const int year = Digits(f, b + 1, f[0]);
    Str255 name;
    name[0] = static_cast<unsigned char>(b - a - 1);
    std::memcpy(name + 1, f + a + 1, name[0]);
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    int month = 0;
    for (int m = 0; m < 12 && !month; ++m)
        if (KMBIsLoosely(name, kMonths[m])) month = m + 1;
    e->date = KMBDateOf(day, month, year);
    if (!mFields.Inner(e->libelle)) return false;
    if (!mFields.Inner(f)) return false;
    if (f[0]) {
        if (const uint32_t d = Symbols(f)) e->devise = d;
        e->montant = -CommaAmount(f);
    }
    if (!mFields.Inner(f)) return false;
    if (f[0]) {
        if (const uint32_t d = Symbols(f)) e->devise = d;
        e->montant = CommaAmount(f);
    }
    if (!mFields.Closing(f)) return false;
    Symbols(f);
    e->solde = CommaAmount(f);
    return true;
}

// ---- CSV2

KMBCSV2Stream::KMBCSV2Stream(CPCSVStream* stream) : mFields(*stream, true, ';') {
    stream->SetSepChar(';');
}

bool KMBCSV2Stream::IsCSV2Stream(CPCSVStream& stream) {
    return Recognise<KMBCSV2Stream, CSV2Header>(stream, ';');
}

bool KMBCSV2Stream::GetHeader(CSV2Header* h) {
    *h = CSV2Header();
    mFields.Rewind();
    Str255 f;
    if (!mFields.Inner(h->intitule) || !mFields.Inner(f) || !mFields.Inner(f)) return false;
    if (!mFields.Inner(f) || !KMBBeginsWith(f, "Customer number:")) return false;
    if (!mFields.Inner(f) || !mFields.Closing(f)) return false;
    for (int line = 2; line <= 5; ++line)
        if (!mFields.SkipLine()) return false;
    CPStream& stream = mFields.Stream();
    const int32_t first = stream.GetMarker();
    for (;;) {
        if (!mFields.Inner(f)) return false;
        if (KMBBeginsWith(f, "Account balance")) break;
        if (!mFields.SkipLine()) return false;
    }
    for (int column = 2; column <= 4; ++column)
        if (!mFields.Inner(f)) return false;
    if (!mFields.Inner(f)) return false;
    h->solde = CommaAmount(f);
    // The balance line is the file's last.
    if (!mFields.Closing(f) || !mFields.AtEnd()) return false;
    stream.SetMarker(first, kCPFromStart);
    return true;
}

bool KMBCSV2Stream::GetEcriture(const CSV2Header&, CSV2Ecriture* e) {
    *e = CSV2Ecriture();
    Str255 date, f, debit, credit;
    if (!mFields.Inner(date) || KMBBeginsWith(date, "Account balance")) return false;
    if (!mFields.Inner(f)) return false;
    if (!mFields.Inner(f)) return false;
    // The wording between its two quoting characters.
    if (f[0] >= 2) {
        e->libelle[0] = static_cast<unsigned char>(f[0] - 2);
        std::memcpy(e->libelle + 1, f + 2, e->libelle[0]);
    }
    if (!mFields.Inner(debit) || !mFields.Inner(credit) || !mFields.Closing(f)) return false;
    // Digits and separators only, before the swap makes a date of anything.
    KMBTrim(date);
    for (int i = 1; i <= date[0]; ++i)
        if (!((date[i] >= '0' && date[i] <= '9') || date[i] == '/' || date[i] == '-' || date[i] == '.')) KMBBadDate();
    if (date[0]) CPDateSwithFrenchAmericanFormat(date);
    e->date = KMBDate(KMBTrim(date));
    e->montant = CommaAmount(debit[0] ? debit : credit);
    return true;
}
