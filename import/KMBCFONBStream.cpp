#include "import/KMBCFONBStream.h"

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "import/KMBDialectFields.h"
#include "platform/Files.h"

#include <cstring>

namespace {

constexpr short kErrorStrings = 258;
enum : short { kBadDateIndex = 9, kBadNumberIndex = 11, kBadZonesIndex = 16 };
enum : int { kZones = 20, kCode = 0, kDevise = 4, kCompte = 7, kDate = 9, kLibelle = 12, kNumero = 14, kMontant = 17 };

unsigned char Lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c == 0x83) return 0x8E; // É, é in Mac Roman
    return c;
}

bool SameText(const unsigned char* mac, const char* text) {
    const size_t n = std::strlen(text);
    if (mac[0] != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(mac[i + 1]) != Lower(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

void Converted(const unsigned char* win, unsigned char* mac) {
    CPStrCopy(win, mac);
    CPWinToMac(mac);
}

uint32_t FourChars(const unsigned char* win) {
    Str255 s;
    Converted(win, s);
    uint32_t code = 0;
    for (int i = 1; i <= 4; ++i) code = code << 8 | (i <= s[0] ? s[i] : ' ');
    return code;
}

int Code(const unsigned char* zone) {
    Str255 s;
    CPStrCopy(zone, s);
    CPStrRemoveSpaces(s);
    int v = 0;
    if (!s[0]) return -1;
    for (int i = 1; i <= s[0]; ++i) {
        if (s[i] < '0' || s[i] > '9' || v > 1000) return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

uint32_t ReadDate(const unsigned char* zone) {
    Str255 s;
    Converted(zone, s);
    CPStrRemoveSpaces(s);
    // Digits and separators only: the system's reading would make a date of anything.
    bool digits = s[0] > 0 && s[1] >= '0' && s[1] <= '9';
    for (int i = 1; digits && i <= s[0]; ++i)
        digits = (s[i] >= '0' && s[i] <= '9') || s[i] == '/' || s[i] == '-' || s[i] == '.';
    uint32_t date = 0;
    if (!digits || !CPStrToDate(s, date, false)) throw CPException(kErrorStrings, kBadDateIndex);
    return date;
}

double ReadMontant(const unsigned char* zone) {
    Str255 s;
    Converted(zone, s);
    CPStrRemoveSpaces(s);
    double v = 0;
    if (!s[0] || !MacStrToNum(s, v)) throw CPException(kErrorStrings, kBadNumberIndex);
    return v;
}

constexpr const char* kFin = "Fin du Relev\x8E";

} // namespace

KMBCFONBStream::KMBCFONBStream(CPCSVStream& stream) : mStream(stream) {
    mStream.SetSepChar(';');
}

bool KMBCFONBStream::IsCFONBStream(const FSSpec& file, CPCSVStream& stream) {
    return KMBProbe(stream, [&] {
        bool yes = false;
        stream.SetSepChar(';');
        const unsigned char* name = file.name;
        const bool csv = name[0] >= 4 && Lower(name[name[0] - 3]) == '.' && Lower(name[name[0] - 2]) == 'c' &&
                         Lower(name[name[0] - 1]) == 's' && Lower(name[name[0]]) == 'v';
        if (csv) {
            stream.SetMarker(0, kCPFromStart);
            Str255 first;
            bool endOfLine = true;
            stream.ReadField(first, &endOfLine);
            CPWinToMac(first);
            const char* title = "Code Enregistrement";
            yes = !endOfLine && first[0] == std::strlen(title) && std::memcmp(first + 1, title, first[0]) == 0;
        }
        return yes;
    });
}

KMBCFONBStream::Line KMBCFONBStream::ReadLine(bool* endOfData) {
    *endOfData = false;
    if (mStream.GetMarker() >= mStream.GetLength()) return Line::kEnd;
    ++mLine;
    for (int i = 0; i < kZones; ++i) {
        bool endOfLine = false;
        *endOfData = mStream.ReadField(mZones[i], &endOfLine);
        if (i == 0 && endOfLine && mZones[0][0] == 0) return Line::kEmpty;
        if (i == 0) {
            Str255 mac;
            Converted(mZones[0], mac);
            if (SameText(mac, kFin)) {
                // The line's other zones, whatever their count.
                while (!endOfLine && !*endOfData) *endOfData = mStream.ReadField(mac, &endOfLine);
                return Line::kEnd;
            }
        }
        if (endOfLine != (i == kZones - 1)) throw CPException(kErrorStrings, kBadZonesIndex);
    }
    return Line::kRecord;
}

bool KMBCFONBStream::GetHeader(CFONBHeader* header) {
    *header = CFONBHeader();
    mStream.SetMarker(0, kCPFromStart);
    mLine = 0;
    bool kept = false, end = false;
    int32_t second = 0;
    while (!end) {
        const Line line = ReadLine(&end);
        if (line != Line::kRecord) break;
        if (mLine == 1) {
            second = mStream.GetMarker();
            continue;
        }
        if (Code(mZones[kCode]) != 7) continue;
        const uint32_t date = ReadDate(mZones[kDate]);
        const double solde = ReadMontant(mZones[kMontant]);
        if (kept && date <= header->soldeDate) continue;
        kept = true;
        Converted(mZones[kCompte], header->numeroCompte);
        CPStrRemoveSpaces(header->numeroCompte);
        header->solde = solde;
        header->soldeDate = date;
        header->devise = FourChars(mZones[kDevise]);
    }
    mStream.SetMarker(second, kCPFromStart);
    mLine = 1;
    mEnded = false;
    return kept;
}

bool KMBCFONBStream::GetEcriture(CFONBEcriture* e) {
    *e = CFONBEcriture();
    bool read = false, end = false;
    while (!end && !mEnded) {
        const int32_t start = mStream.GetMarker();
        const Line line = ReadLine(&end);
        // An empty line ends the statement; the operation before it is whole.
        if (line != Line::kRecord) {
            mEnded = true;
            return read;
        }
        const int code = Code(mZones[kCode]);
        if (code == 4) {
            if (read) {
                mStream.SetMarker(start, kCPFromStart);
                --mLine;
                return true;
            }
            e->date = ReadDate(mZones[kDate]);
            e->montant = ReadMontant(mZones[kMontant]);
            Converted(mZones[kLibelle], e->libelle);
            CPStrRemoveSpaces(e->libelle);
            Str255 numero;
            CPStrCopy(mZones[kNumero], numero);
            CPStrRemoveSpaces(numero);
            const uint8_t n = numero[0] > 7 ? 7 : numero[0];
            std::memcpy(e->numero + 1, numero + 1, n);
            e->numero[0] = n;
            e->devise = FourChars(mZones[kDevise]);
            read = true;
        } else if (code == 5 && read) {
            Str255 more;
            Converted(mZones[kLibelle], more);
            CPStrRemoveSpaces(more);
            if (e->libelle[0]) CPStrConcat(e->libelle, reinterpret_cast<const unsigned char*>("\x02, "));
            CPStrConcat(e->libelle, more);
        }
    }
    return read;
}
