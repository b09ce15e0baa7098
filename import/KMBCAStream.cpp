#include "import/KMBCAStream.h"

#include "core/CPFieldStream.h"
#include "import/KMBDialectFields.h"

#include <cstring>

namespace {

bool ReadLine(KMBDialectFields& fields, unsigned char* line) {
    bool eor = false;
    if (!fields.Read(line, &eor)) return false;
    if (!eor) fields.SkipLine();
    return true;
}

void Part(const unsigned char* s, int from, int to, unsigned char* out) {
    out[0] = 0;
    for (int i = from; i <= to && i <= s[0]; ++i) out[++out[0]] = s[i];
}

} // namespace

KMBCAStream::KMBCAStream(CPTabCrStream* stream) : mFields(*stream, false, 0) {}

bool KMBCAStream::IsCAStream(CPTabCrStream& stream) {
    return KMBProbe(stream, [&] {
        bool yes = false;
        KMBCAStream reader(&stream);
        CAHeader h;
        yes = reader.GetHeader(&h);
        return yes;
    });
}

bool KMBCAStream::GetHeader(CAHeader* h) {
    *h = CAHeader();
    mFields.Rewind();
    Str255 line, balance;
    for (int n = 1; n <= 10; ++n) {
        if (!ReadLine(mFields, line)) return false;
        switch (n) {
        case 2:
        case 4:
            if (line[0]) return false;
            break;
        case 3:
            if (const void* space = std::memchr(line + 1, ' ', line[0]))
                Part(line, 1, int(static_cast<const unsigned char*>(space) - line) - 1, h->numero);
            break;
        case 5: {
            const void* colon = std::memchr(line + 1, ':', line[0]);
            if (!colon) return false;
            Str255 head;
            Part(line, 1, int(static_cast<const unsigned char*>(colon) - line), head);
            if (!KMBIsExactly(head, "Ancien Solde :")) return false;
            break;
        }
        case 7:
            if (!KMBBeginsWith(line, "Solde au")) return false;
            Part(line, 20, 28, balance);
            break;
        case 9:
            if (!KMBIsExactly(line, "Date operation;Date de Valeur;Libelle;Montant;Devise")) return false;
            break;
        default: break;
        }
    }
    h->solde = KMBAmount(balance);
    return true;
}

bool KMBCAStream::GetEcriture(CAEcriture* e) {
    *e = CAEcriture();
    Str255 line;
    if (!ReadLine(mFields, line)) return false;
    int at[4], found = 0;
    for (int i = 1; i <= line[0] && found < 4; ++i)
        if (line[i] == ';') at[found++] = i;
    if (found < 4) return false;
    Str255 part;
    Part(line, 1, at[0] - 1, part);
    e->date = KMBDate(part);
    Part(line, at[1] + 1, at[2] - 1, part);
    KMBCopyCut(KMBTrim(part), e->libelle, 127);
    Part(line, at[2] + 1, at[3] - 1, part);
    e->montant = KMBAmount(part);
    Part(line, at[3] + 1, at[3] + 4, part);
    e->devise = part[0] ? KMBFourChars(part) : 0;
    return true;
}
