#include "import/KMBCCPStream.h"

#include "core/CPFieldStream.h"
#include "import/KMBDialectFields.h"

namespace {

template <class Stream> bool Recognise(Stream& stream, bool csv) {
    return KMBProbe(stream, [&] {
        bool yes = false;
        stream.SetMarker(0, kCPFromStart);
        KMBCCPStream reader(&stream, csv);
        CCPHeader h;
        yes = reader.GetHeader(&h);
        return yes;
    });
}

bool KeyIs(const unsigned char* field, const char* a, const char* b) {
    Str255 key;
    CPStrCopy(field, key);
    KMBTrim(KMBWinToMac(key));
    return KMBIsLoosely(key, a) || KMBIsLoosely(key, b);
}

// Only digits, '-' and ',' are kept.
double CleanAmount(const unsigned char* text) {
    Str255 s;
    s[0] = 0;
    for (int i = 1; i <= text[0]; ++i)
        if ((text[i] >= '0' && text[i] <= '9') || text[i] == '-' || text[i] == ',') s[++s[0]] = text[i];
    return KMBAmount(s);
}

} // namespace

KMBCCPStream::KMBCCPStream(CPFormattedStream* stream, bool csv) : mFields(*stream, csv, ';') {}

bool KMBCCPStream::IsCCPStream(CPTabCrStream& stream) {
    return Recognise(stream, false);
}

bool KMBCCPStream::IsCCPStream(CPCSVStream& stream) {
    stream.SetSepChar(';');
    return Recognise(stream, true);
}

int KMBCCPStream::NextLine(Str255* fields, int max) {
    for (;;) {
        int count = 0;
        Str255 f;
        bool eor = false;
        do {
            if (!mFields.Read(f, &eor)) return count;
            if (count < max) CPStrCopy(f, fields[count]);
            ++count;
        } while (!eor);
        if (count > 1 || fields[0][0]) return count;
        // An empty line.
    }
}

bool KMBCCPStream::KeyValue(Str255* fields) {
    return NextLine(fields, 2) == 2;
}

bool KMBCCPStream::GetHeader(CCPHeader* h) {
    *h = CCPHeader();
    mFields.Rewind();
    Str255 f[4];
    if (!KeyValue(f) || !KeyIs(f[0], "Num Compte", "Num\x8Ero Compte")) return false;
    CPStrCopy(KMBTrim(f[1]), h->numero);
    if (!KeyValue(f) || !KeyIs(f[0], "Libell\x8E", "Type")) return false;
    KMBWinToMac(f[1]);
    h->carte = KMBBeginsWith(f[1], "Encours carte", false) || KMBBeginsWith(f[1], "Carte", false);
    if (h->carte) {
        if (!KeyValue(f)) return false;
        // Up to the title line, which begins with "Date".
        for (;;) {
            const int n = NextLine(f, 4);
            if (!n) return false;
            KMBTrim(f[0]);
            if (KMBIsLoosely(f[0], "Date")) return true;
        }
    }
    if (!KeyValue(f) || !KeyValue(f)) return false;
    if (!KeyValue(f)) return false;
    h->solde = CleanAmount(f[1]);
    if (!KeyValue(f)) return false;
    return NextLine(f, 4) == 4;
}

bool KMBCCPStream::GetEcriture(const CCPHeader&, CCPEcriture* e) {
    *e = CCPEcriture();
    Str255 f[4];
    if (NextLine(f, 4) != 4) return false;
    e->date = KMBDate(KMBTrim(f[0]));
    KMBReplace(f[1], '\r', ' ');
    KMBReplace(f[1], '\n', ' ');
    CPStrCopy(KMBWinToMac(KMBTrim(f[1])), e->libelle);
    e->montant = CleanAmount(f[2]);
    return true;
}
