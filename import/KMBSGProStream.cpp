#include "import/KMBSGProStream.h"

#include "core/CPFieldStream.h"
#include "import/KMBDialectFields.h"
#include "platform/Files.h"

namespace {

// A field converted to Mac Roman.
bool ReadMac(KMBDialectFields& f, unsigned char* text, bool* eor) {
    if (!f.Read(text, eor)) return false;
    KMBWinToMac(text);
    return true;
}

// The first field of a line, the rest of the line passed over.
bool FirstOfLine(KMBDialectFields& f, unsigned char* text) {
    bool eor = false;
    if (!ReadMac(f, text, &eor)) return false;
    return eor || f.SkipLine();
}

bool InnerMac(KMBDialectFields& f, unsigned char* text) {
    bool eor = false;
    return ReadMac(f, text, &eor) && !eor;
}

} // namespace

KMBSGProStream::KMBSGProStream(CPCSVStream* stream) : mFields(*stream, true, ';') {}

bool KMBSGProStream::IsSGProStream(const FSSpec& file, CPCSVStream& stream) {
    return KMBProbe(stream, [&] {
        bool yes = false;
        if (KMBIsCsvName(file.name)) {
            KMBSGProStream reader(&stream);
            SGProHeader header;
            yes = reader.GetHeader(&header);
        }
        return yes;
    });
}

bool KMBSGProStream::GetHeader(SGProHeader* h) {
    *h = SGProHeader();
    mFields.Rewind();
    Str255 f;
    if (!FirstOfLine(mFields, h->intitule)) return false;
    KMBTrim(h->intitule);
    if (!InnerMac(mFields, h->compte)) return false;
    KMBTrim(h->compte);
    if (!FirstOfLine(mFields, h->libelleCompte)) return false;
    KMBTrim(h->libelleCompte);
    if (!FirstOfLine(mFields, f) || !(KMBIsExactly(f, "CTE ENTR") || KMBIsExactly(f, "CTE PART"))) return false;
    if (!InnerMac(mFields, f) || !KMBIsExactly(f, "Solde au")) return false;
    if (!FirstOfLine(mFields, f)) return false;
    h->dateSolde = KMBDate(f);
    if (!InnerMac(mFields, f) || !KMBIsExactly(f, "Solde")) return false;
    if (!InnerMac(mFields, f)) return false;
    h->solde = KMBAmount(f);
    if (!FirstOfLine(mFields, f)) return false;
    h->devise = KMBFourChars(f);
    if (!FirstOfLine(mFields, f)) return false;
    static const char* const kTitles[] = {"Date",    "Nature de l'op\x8Eration", "D\x8E" "bit", "Cr\x8E" "dit",
                                          "Monnaie", "Date de valeur"};
    for (const char* title : kTitles)
        if (!InnerMac(mFields, f) || !KMBIsExactly(f, title)) return false;
    bool eor = false;
    return ReadMac(mFields, f, &eor) && eor && KMBIsExactly(f, "Libell\x8E interbancaire");
}

bool KMBSGProStream::GetEcriture(SGProEcriture* e) {
    *e = SGProEcriture();
    Str255 f;
    for (;;) {
        bool eor = false;
        if (!ReadMac(mFields, f, &eor) || eor) return false;
        if (f[0]) break;
        // No date but more columns: not an operation.
        if (!mFields.SkipLine()) return false;
    }
    e->date = KMBDate(f);
    if (!InnerMac(mFields, e->libelle)) return false;
    KMBTrim(e->libelle);
    if (!InnerMac(mFields, f)) return false;
    const double debit = KMBAmount(f);
    if (!InnerMac(mFields, f)) return false;
    e->montant = debit + KMBAmount(f);
    if (!InnerMac(mFields, f)) return false;
    e->devise = KMBFourChars(f);
    if (!InnerMac(mFields, f)) return false; // the value date
    bool eor = false;
    if (!mFields.Read(f, &eor)) return false; // the interbank wording
    if (!eor) mFields.SkipLine();
    return true;
}
