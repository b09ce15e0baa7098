#include "import/KMBUBSStream.h"

#include "core/CPFieldStream.h"
#include "import/KMBDialectFields.h"
#include "platform/Files.h"

namespace {

int Number(const unsigned char* s, int from, int to) {
    int v = 0, digits = 0;
    for (int i = from; i <= to && i <= s[0]; ++i) {
        if (s[i] < '0' || s[i] > '9') KMBBadDate();
        v = v * 10 + (s[i] - '0');
        ++digits;
    }
    if (!digits) KMBBadDate();
    return v;
}

bool InnerMac(KMBDialectFields& f, unsigned char* text) {
    if (!f.Inner(text)) return false;
    KMBWinToMac(text);
    return true;
}

// Never throws; the stream back at its start.
template <class Test> bool Recognise(const FSSpec& file, CPCSVStream& stream, Test test) {
    return KMBProbe(stream, [&] {
        bool yes = false;
        stream.SetSepChar(';');
        if (KMBIsCsvName(file.name)) {
            stream.SetMarker(0, kCPFromStart);
            KMBDialectFields fields(stream, true, ';');
            yes = test(fields);
        }
        return yes;
    });
}

// Appends a field to a wording, a space between two non-empty texts.
void Append(unsigned char* libelle, const unsigned char* field) {
    if (libelle[0] && field[0] && libelle[0] < 255) libelle[++libelle[0]] = ' ';
    for (int i = 1; i <= field[0] && libelle[0] < 255; ++i) libelle[++libelle[0]] = field[i];
}

} // namespace

uint32_t KMBUBSDate(const unsigned char* text) {
    Str255 s;
    CPStrCopy(text, s);
    KMBTrim(s);
    if (s[0] < 7) KMBBadDate();
    return KMBDateOf(Number(s, 1, 2), Number(s, 4, 5), Number(s, 7, 10));
}

double KMBUBSAmount(const unsigned char* text) {
    Str255 s;
    CPStrCopy(text, s);
    KMBReplace(s, '\'', ' ');
    KMBReplace(s, '.', ',');
    return KMBAmount(s);
}

// ---- UBS

KMBUBSStream::KMBUBSStream(CPCSVStream* stream) : mFields(*stream, true, ';') {
    stream->SetSepChar(';');
}

bool KMBUBSStream::IsUBSStream(const FSSpec& file, CPCSVStream& stream) {
    return Recognise(file, stream, [](KMBDialectFields& fields) {
        Str255 f;
        if (!InnerMac(fields, f) || !KMBIsExactly(f, "Date")) return false;
        return InnerMac(fields, f) && (KMBIsExactly(f, "Texte comptable") || KMBIsExactly(f, "Informations"));
    });
}

bool KMBUBSStream::GetHeader(UBSHeader*) {
    mFields.Rewind();
    Str255 f;
    for (int i = 1; i <= 5; ++i)
        if (!mFields.Inner(f)) return false;
    return mFields.Closing(f);
}

bool KMBUBSStream::GetEcriture(UBSEcriture* e) {
    *e = UBSEcriture();
    if (mFields.AtEnd()) return false;
    Str255 f;
    if (!mFields.Inner(f)) return false;
    e->date = KMBUBSDate(f);
    if (!mFields.Inner(e->libelle)) return false;
    if (!mFields.Inner(f)) return false;
    e->devise = KMBFourChars(f);
    if (!mFields.Inner(f)) return false;
    e->montant = KMBUBSAmount(f);
    if (!mFields.Inner(f)) return false;
    if (!mFields.Closing(f)) return false;
    e->solde = KMBUBSAmount(f);
    return true;
}

// ---- UBS2

KMBUBS2Stream::KMBUBS2Stream(CPCSVStream* stream) : mFields(*stream, true, ';') {
    stream->SetSepChar(';');
}

bool KMBUBS2Stream::IsUBS2Stream(const FSSpec& file, CPCSVStream& stream) {
    return Recognise(file, stream, [](KMBDialectFields& fields) {
        Str255 f;
        bool eor = false;
        if (!fields.Read(f, &eor)) return false;
        KMBWinToMac(f);
        if (f[0]) {
            if (eor || !KMBIsLoosely(f, "Date d'evaluation")) return false;
            return InnerMac(fields, f) && (KMBIsLoosely(f, "Relation bancaire") || KMBIsLoosely(f, "Portefeuille"));
        }
        if (!eor) return false;
        if (!InnerMac(fields, f) || !KMBIsLoosely(f, "Compte/numero de carte")) return false;
        return InnerMac(fields, f) && (KMBIsLoosely(f, "date d'achat") || KMBIsLoosely(f, "texte comptable"));
    });
}

bool KMBUBS2Stream::GetHeader(UBS2Header* h) {
    *h = UBS2Header();
    mFields.Rewind();
    Str255 f;
    bool eor = false;
    if (!mFields.Read(f, &eor)) return false;
    const int columns = f[0] ? 20 : 10;
    if (!f[0]) {
        if (!eor) return false;
        h->carte = 1;
        if (!mFields.Inner(f)) return false;
    } else if (eor) {
        return false;
    }
    for (int i = 2; i < columns; ++i)
        if (!mFields.Inner(f)) return false;
    return mFields.Closing(f);
}

bool KMBUBS2Stream::GetEcriture(const UBS2Header& header, UBS2Ecriture* e) {
    *e = UBS2Ecriture();
    if (mFields.AtEnd()) return false;
    return header.carte ? GetCarteEcriture(e) : GetCompteEcriture(e);
}

bool KMBUBS2Stream::GetCompteEcriture(UBS2Ecriture* e) {
    Str255 f;
    if (!mFields.Inner(f)) return false;
    Str255 mac;
    CPStrCopy(f, mac);
    KMBWinToMac(mac);
    if (KMBIsLoosely(mac, "Cat\x8Egorie de placement comptes liste des mouvements du")) return false;
    for (int column = 2; column <= 19; ++column) {
        if (!mFields.Inner(f)) return false;
        switch (column) {
        case 6: e->devise = KMBFourChars(f); break;
        case 10: e->date = KMBUBSDate(f); break;
        case 15: CPStrCopy(f, e->libelle); break;
        case 16:
        case 17: Append(e->libelle, f); break;
        case 18:
            if (f[0]) e->montant = -KMBUBSAmount(f);
            break;
        case 19:
            if (f[0]) e->montant = KMBUBSAmount(f);
            break;
        default: break;
        }
    }
    if (!mFields.Closing(f)) return false;
    e->solde = KMBUBSAmount(f);
    return true;
}

bool KMBUBS2Stream::GetCarteEcriture(UBS2Ecriture* e) {
    Str255 f;
    for (;;) {
        bool eor = false;
        if (!mFields.Read(f, &eor)) return false;
        if (!eor) break;
        if (f[0]) return false;
        // An empty line.
    }
    CPStrCopy(f, e->numeroCarte);
    for (int column = 2; column <= 9; ++column) {
        if (!mFields.Inner(f)) return false;
        switch (column) {
        case 2: e->dateAchat = KMBDate(f); break;
        case 3: CPStrCopy(f, e->libelle); break;
        case 6: e->devise = KMBFourChars(f); break;
        case 8:
            if (f[0]) e->montant = -KMBUBSAmount(f);
            break;
        case 9:
            if (f[0]) e->montant = KMBUBSAmount(f);
            break;
        default: break;
        }
    }
    if (!mFields.Closing(f)) return false;
    e->date = KMBDate(f);
    return true;
}
