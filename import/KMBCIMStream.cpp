#include "import/KMBCIMStream.h"

#include "core/CPFieldStream.h"
#include "import/KMBDialectFields.h"

#include <cstring>

namespace {

const char* const kServices[] = {"FilBanque->CMI", "CyberMUT->CMI", "CyberMUT->CyberGestion"};

// The line's value: what follows its code.
void Value(const unsigned char* line, unsigned char* value) {
    value[0] = line[0] ? static_cast<unsigned char>(line[0] - 1) : 0;
    std::memcpy(value + 1, line + 2, value[0]);
}

// One line as one field: up to its first TAB, the rest passed over.
bool ReadLine(KMBDialectFields& fields, unsigned char* line) {
    bool eor = false;
    if (!fields.Read(line, &eor)) return false;
    if (!eor) fields.SkipLine();
    return true;
}

} // namespace

KMBCIMStream::KMBCIMStream(CPTabCrStream* stream) : mFields(*stream, false, 0) {}

bool KMBCIMStream::IsCIMStream(CPTabCrStream& stream) {
    return KMBProbe(stream, [&] {
        bool yes = false;
        stream.SetMarker(0, kCPFromStart);
        KMBDialectFields fields(stream, false, 0);
        Str255 line;
        if (ReadLine(fields, line))
            for (const char* service : kServices) yes = yes || KMBIsExactly(line, service);
        return yes;
    });
}

bool KMBCIMStream::GetHeader(CIMHeader* h) {
    *h = CIMHeader();
    mFields.Rewind();
    for (Str255& line : h->lines) {
        if (!ReadLine(mFields, line)) return false;
        KMBWinToMac(line);
        if (line[0] > 127) line[0] = 127;
    }
    return true;
}

bool KMBCIMStream::NextLine(unsigned char* line, bool convert) {
    do {
        if (!ReadLine(mFields, line)) return false;
    } while (!line[0]);
    if (convert) KMBWinToMac(line);
    return true;
}

template <class Field> bool KMBCIMStream::ReadRecord(bool* end, Field field) {
    Str255 line, value;
    while (NextLine(line)) {
        Value(line, value);
        if (line[1] == '|' || line[1] == ']') {
            *end = line[1] == ']';
            return true;
        }
        field(line[1], value);
    }
    return false;
}

bool KMBCIMStream::GetAccount(CIMAccount* a, bool* end) {
    *a = CIMAccount();
    return ReadRecord(end, [a](unsigned char code, unsigned char* value) {
        switch (code) {
        case '[':
            if (KMBIsExactly(value, "CCourant"))
                a->kind = CIMAccount::kCourant;
            else if (KMBIsExactly(value, "Encours"))
                a->kind = CIMAccount::kEncours;
            else if (KMBIsExactly(value, "Depot"))
                a->kind = CIMAccount::kDepot;
            break;
        case 'L': KMBCopyCut(value, a->libelle, 127); break;
        case 'C': KMBCopyCut(KMBTrim(value), a->numero, 127); break;
        case 'E': KMBCopyCut(KMBTrim(value), a->carte, 20); break;
        case 'I': a->solde = KMBAmount(value); break;
        case '$': a->devise = KMBFourChars(value); break;
        default: break;
        }
    });
}

bool KMBCIMStream::GetEcriture(CIMEcriture* e, bool* end) {
    *e = CIMEcriture();
    return ReadRecord(end, [e](unsigned char code, unsigned char* value) {
        switch (code) {
        case 'D': e->date = KMBDate(value); break;
        case 'L': KMBCopyCut(value, e->libelle, 127); break;
        case 'M': e->montant = KMBAmount(value); break;
        case 'N': e->montantDevise = KMBAmount(value); break;
        case '$': e->devise = KMBFourChars(value); break;
        default: break;
        }
    });
}

bool KMBCIMStream::GoToNextAccount() {
    Str255 line;
    while (NextLine(line, false))
        if (line[1] == ']') return true;
    return false;
}
