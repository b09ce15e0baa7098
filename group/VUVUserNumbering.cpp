// Numbers of quotes, delivery notes and invoices: the local counters of the invoice
// settings, a numbering file shared by several workstations, or the web numbering of
// the maker's site; and the formats that make a number into a document reference.
#include "group/VUVNoFactureVarProvider.h"
#include "group/VUVUserPreferences.h"

#include "app/VUVContainer.h"
#include "app/VUVWebSite.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileAlias.h"
#include "core/CPFileStream.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

constexpr short kVariablesList = 643, kAlertsList = 654;
constexpr EtatFacture kDevis = 1, kBL = 2, kFacture = 3;
constexpr short kPermissionError = -54; // another open writes the file

std::string Decimal(long n, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*ld", width, n);
    return buffer;
}

// The last digits of a number, zero-padded.
std::string LastDigits(long n, long modulus, int width) {
    return Decimal(((n % modulus) + modulus) % modulus, width);
}

// A document number as the shared file or the web numbering gives it: decimal digits
// alone, at most the 32 bits documents keep. A sign, a blank, any other character or
// a larger value is damage, not a number.
bool ParseNumber(std::string_view text, long* number) {
    if (text.empty() || text.size() > 10) return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > INT32_MAX) return false;
    *number = n;
    return true;
}

bool ParseNumber(const unsigned char* text, long* number) {
    return ParseNumber(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]), number);
}

const char* PieceName(EtatFacture kind) {
    return kind == kDevis ? "DEVIS" : kind == kBL ? "BL" : "FACTURE";
}

long& Pick(EtatFacture kind, long& devis, long& bl, long& facture) {
    return kind == kDevis ? devis : kind == kBL ? bl : facture;
}

// Opens the shared file for reading and writing, waiting while another workstation
// holds it (it does only for the moment of one read and rewrite).
void OpenLocked(CPFileStream& stream) {
    for (int attempt = 0;; ++attempt) {
        try {
            stream.Open(kCPReadWriteAccess);
            return;
        } catch (const CPException& e) {
            if (e.GetError() != kPermissionError || attempt >= 200) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// The three numbers of a shared file's text, each 1 unless the file names it. false
// when a line holds a key alone before the end, or a number past 32 bits.
bool ReadNumbers(CPStream& stream, long* devis, long* bl, long* facture) {
    *devis = *bl = *facture = 1;
    stream.SetMarker(0, kCPFromStart);
    if (stream.GetLength() == 0) return true;
    CPTabCrStream fields(stream);
    for (;;) {
        Str255 key = {}, value = {};
        bool endOfRecord = false;
        if (fields.ReadField(key, &endOfRecord)) return true;
        if (endOfRecord) return false;
        const bool end = fields.ReadField(value, &endOfRecord);
        long* known = CPEqualString(key, CPString("Devis"), false)     ? devis
                      : CPEqualString(key, CPString("BL"), false)      ? bl
                      : CPEqualString(key, CPString("Facture"), false) ? facture
                                                                       : nullptr;
        if (known && !ParseNumber(value, known)) return false;
        if (end) return true;
    }
}

void WriteNumbers(CPStream& stream, long devis, long bl, long facture) {
    stream.SetLength(0);
    stream.SetMarker(0, kCPFromStart);
    const std::string text = "Devis\t" + std::to_string(devis) + "\rBL\t" + std::to_string(bl) +
                             "\rFacture\t" + std::to_string(facture) + "\r";
    int32_t n = int32_t(text.size());
    stream.WriteData(text.data(), &n);
}

// The container's web-site request, or false without a container.
bool WebRequest(const std::string& urlTemplate, const char* name1, unsigned char* value1, const char* name2,
                unsigned char* value2, const unsigned char* extra1, const unsigned char* extra2) {
    if (!gContainer) return false;
    if (urlTemplate.size() > 255) return false;
    const CPString address(urlTemplate.c_str()), first(name1 ? name1 : ""), second(name2 ? name2 : "");
    return gContainer->GetVUVWebSiteInfo(address, name1 ? static_cast<const unsigned char*>(first) : nullptr,
                                         value1, name2 ? static_cast<const unsigned char*>(second) : nullptr,
                                         value2, extra1, extra2);
}

bool IsYes(const unsigned char* ack, bool exact) {
    return CPEqualString(ack, CPString("YES"), exact);
}

} // namespace

// ---- format variables

VUVNoFactureVarProvider::VUVNoFactureVarProvider(VUVUserPreferences*, long number, unsigned long date)
    : CPVariablesProvider(nullptr, kVariablesList, 1, 7), mNumber(number), mDate(date) {}

bool VUVNoFactureVarProvider::EvaluateVariable(const unsigned char* name, unsigned char* value) {
    // The eighth variable (the day) is known though not listed.
    short index = 0;
    for (short i = 1; i <= 8 && index == 0; ++i)
        if (CPVarCompare(name, CPString(kVariablesList, i))) index = i;
    std::string text;
    switch (index) {
    case 1:
        text = std::to_string(mNumber);
        break;
    case 2:
        text = LastDigits(mNumber, 1000, 3);
        break;
    case 3:
        text = LastDigits(mNumber, 10000, 4);
        break;
    case 4:
        text = LastDigits(mNumber, 100000, 5);
        break;
    case 5:
        text = Decimal(CPGetYear(uint32_t(mDate)) % 100, 2);
        break;
    case 6:
        text = std::to_string(CPGetYear(uint32_t(mDate)));
        break;
    case 7:
        text = Decimal(CPGetMonth(uint32_t(mDate)), 2);
        break;
    case 8:
        text = Decimal(CPGetDayOfMonth(uint32_t(mDate)), 2);
        break;
    default:
        return CPVariablesProvider::EvaluateVariable(name, value);
    }
    CPStrCopy(CPString(text.c_str()), value);
    return true;
}

// ---- next number of a kind

unsigned char* VUVUserPreferences::GetNextNoFacture(long* number, unsigned long date,
                                                    unsigned char* reference, bool consume) {
    return GetNextNo(kFacture, number, date, reference, consume);
}
unsigned char* VUVUserPreferences::GetNextNoBL(long* number, unsigned long date, unsigned char* reference,
                                               bool consume) {
    return GetNextNo(kBL, number, date, reference, consume);
}
unsigned char* VUVUserPreferences::GetNextNoDevis(long* number, unsigned long date, unsigned char* reference,
                                                  bool consume) {
    return GetNextNo(kDevis, number, date, reference, consume);
}

unsigned char* VUVUserPreferences::GetNextNo(EtatFacture kind, long* number, unsigned long date,
                                             unsigned char* reference, bool consume) {
    VUVUserFacturesPrefs factures;
    GetPrefs(&factures);
    VUVUserSynchroPrefs synchro;
    GetPrefs(&synchro);
    // The record is packed: its counters are read and written by copy.
    int32_t counter = kind == kDevis ? factures.nextNoDevis
                      : kind == kBL  ? factures.nextNoBL
                                     : factures.nextNoFacture;
    const unsigned char* format = kind == kDevis ? factures.formatNoDevis
                                  : kind == kBL  ? factures.formatNoBL
                                                 : factures.formatNoFacture;

    long value = 0;
    bool obtained = false;
    short alert = 0;
    if (synchro.on && (synchro.nextNoPieceMethod == 1 || synchro.nextNoPieceMethod == 2)) {
        const bool web = synchro.nextNoPieceMethod == 2;
        if (!web)
            obtained = consume ? GetSharedFilePiecesNextNo(synchro.sharedFileNoPieceAliasID, kind, &value)
                               : GetSharedFilePiecesNo(synchro.sharedFileNoPieceAliasID, kind, &value);
        else
            obtained = consume ? GetVUVWebSitePiecesNextNo(synchro.networkKey, kind, &value)
                               : GetVUVWebSitePiecesNo(synchro.networkKey, kind, &value);
        const short base = kind == kDevis ? 9 : kind == kBL ? 5 : 1;
        alert = short(base + (web ? 2 : 0) + (consume ? 1 : 0));
    }
    if (!obtained) {
        if (alert) CPAlertDialog(kAlertsList, alert);
        value = counter;
        if (consume) {
            if (counter == INT32_MAX) throw CPException(kParamErr); // a damaged counter never wraps
            ++counter;
            if (kind == kDevis)
                factures.nextNoDevis = counter;
            else if (kind == kBL)
                factures.nextNoBL = counter;
            else
                factures.nextNoFacture = counter;
            SetPrefs(factures);
        }
    }
    if (number) *number = value;

    Str255 text;
    CPStrCopy(format, text);
    VUVNoFactureVarProvider provider(this, value, date);
    CPEvaluateString(text, true, &provider, 199, 200);
    if (text[0] > 12) text[0] = 12;
    CPStrCopy(text, reference);
    return reference;
}

// ---- the shared numbering file

bool VUVUserPreferences::ResolveSharedFilePiecesNo(short aliasID, FSSpec* file) {
    if (aliasID == 0) return false;
    FSSpec group;
    GetAliasRelativeFileSpec(&group);
    const uint32_t type = CPFourCC("TEXT");
    return CPResolveAliasResource(GetAliasHandler(), aliasID, false, nullptr, &type, 1, &group, file);
}

bool VUVUserPreferences::CreateSharedFilePiecesNo(FSSpec& file, short aliasID, short* newAliasID) {
    try {
        CPFileStream(file).Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
        if (aliasID != 0 && CPAliasResourceIsPresent(GetAliasHandler(), aliasID)) {
            CPDeleteAliasResource(GetAliasHandler(), aliasID);
            if (!CPMakeAliasResourceWithID(nullptr, file, GetAliasHandler(), aliasID)) return false;
            *newAliasID = aliasID;
            return true;
        }
        return CPMakeAliasResource(nullptr, file, GetAliasHandler(), newAliasID);
    } catch (const CPException&) {
        return false;
    }
}

bool VUVUserPreferences::ChooseSharedFilePiecesNo(FSSpec& file, short aliasID, short* newAliasID) {
    try {
        if (aliasID != 0 && CPAliasResourceIsPresent(GetAliasHandler(), aliasID)) {
            if (!CPUpdateAliasResource(GetAliasHandler(), aliasID, nullptr, file)) return false;
            *newAliasID = aliasID;
            return true;
        }
        return CPMakeAliasResource(nullptr, file, GetAliasHandler(), newAliasID);
    } catch (const CPException&) {
        return false;
    }
}

bool VUVUserPreferences::SharedFilePiecesNoExists(short aliasID) {
    return aliasID != 0 && CPAliasResourceIsPresent(GetAliasHandler(), aliasID);
}

bool VUVUserPreferences::DeleteSharedFilePiecesNo(short aliasID, bool) {
    try {
        return CPDeleteAliasResource(GetAliasHandler(), aliasID);
    } catch (const CPException&) {
        return false;
    }
}

bool VUVUserPreferences::GetSharedFilePiecesNo(short aliasID, long* devis, long* bl, long* facture) {
    try {
        FSSpec spec;
        if (!ResolveSharedFilePiecesNo(aliasID, &spec)) return false;
        CPFileStream file(spec);
        OpenLocked(file); // never read between another workstation's emptying and rewriting
        long d, b, f;
        if (!ReadNumbers(file, &d, &b, &f)) return false;
        *devis = d, *bl = b, *facture = f;
        return true;
    } catch (const CPException&) {
        return false;
    }
}

bool VUVUserPreferences::SetSharedFilePiecesNo(short aliasID, long devis, long bl, long facture) {
    try {
        FSSpec spec;
        if (!ResolveSharedFilePiecesNo(aliasID, &spec)) return false;
        CPFileStream file(spec);
        OpenLocked(file);
        WriteNumbers(file, devis, bl, facture);
        file.Close();
        return true;
    } catch (const CPException&) {
        return false;
    }
}

bool VUVUserPreferences::GetSharedFilePiecesNo(short aliasID, EtatFacture kind, long* number) {
    long devis, bl, facture;
    if (kind == 0 || !GetSharedFilePiecesNo(aliasID, &devis, &bl, &facture)) return false;
    *number = Pick(kind, devis, bl, facture);
    return true;
}

// Read and rewritten in one opening that holds the file, so that two workstations
// never take the same number.
bool VUVUserPreferences::GetSharedFilePiecesNextNo(short aliasID, EtatFacture kind, long* number) {
    try {
        FSSpec spec;
        if (!ResolveSharedFilePiecesNo(aliasID, &spec)) return false;
        CPFileStream file(spec);
        OpenLocked(file);
        long devis, bl, facture;
        if (!ReadNumbers(file, &devis, &bl, &facture)) return false;
        if (kind != 0) {
            long& n = Pick(kind, devis, bl, facture);
            *number = n;
            ++n;
        }
        WriteNumbers(file, devis, bl, facture);
        file.Close();
        return true;
    } catch (const CPException&) {
        return false;
    }
}

// ---- web numbering

bool VUVUserPreferences::GetVUVWebSitePiecesNoKEY(unsigned char* key) {
    Str255 value = {};
    if (!WebRequest(VUVWebSiteQuery("synchroPiecesKEY"), "KEY", value, nullptr, nullptr, nullptr, nullptr))
        return false;
    CPStrCopy(value, key);
    return true;
}

bool VUVUserPreferences::GetVUVWebSitePiecesNo(unsigned char* key, long* devis, long* bl, long* facture) {
    Str255 ack = {}, values = {};
    if (!WebRequest(VUVWebSiteQuery("synchroPiecesGET", {"key"}), "ACK", ack, "VALUES", values, key,
                    nullptr) ||
        !IsYes(ack, false))
        return false;
    // "quote;delivery note;invoice": a number whose ";" is missing is not set; one
    // that is no number refuses the whole answer.
    const std::string_view text(reinterpret_cast<const char*>(values + 1), values[0]);
    const size_t first = text.find(';');
    if (first == std::string_view::npos) return true;
    const size_t second = text.find(';', first + 1);
    long d = 0, b = 0, f = 0;
    if (!ParseNumber(text.substr(0, first), &d)) return false;
    if (second != std::string_view::npos && (!ParseNumber(text.substr(first + 1, second - first - 1), &b) ||
                                             !ParseNumber(text.substr(second + 1), &f)))
        return false;
    *devis = d;
    if (second == std::string_view::npos) return true;
    *bl = b;
    *facture = f;
    return true;
}

bool VUVUserPreferences::SetVUVWebSitePiecesNo(unsigned char* key, long devis, long bl, long facture) {
    Str255 values, ack = {};
    CPStrCopy(CPString("^1;^2;^3"), values);
    CPStrInsertVar(values, 1, CPString(std::to_string(devis).c_str()));
    CPStrInsertVar(values, 2, CPString(std::to_string(bl).c_str()));
    CPStrInsertVar(values, 3, CPString(std::to_string(facture).c_str()));
    return WebRequest(VUVWebSiteQuery("synchroPiecesSET", {"key", "values"}), "ACK", ack, nullptr, nullptr,
                      key, values) &&
           IsYes(ack, true);
}

bool VUVUserPreferences::GetVUVWebSitePiecesNo(unsigned char* key, EtatFacture kind, long* number) {
    long devis = 0, bl = 0, facture = 0;
    if (kind == 0 || !GetVUVWebSitePiecesNo(key, &devis, &bl, &facture)) return false;
    *number = Pick(kind, devis, bl, facture);
    return true;
}

bool VUVUserPreferences::GetVUVWebSitePiecesNextNo(unsigned char* key, EtatFacture kind, long* number) {
    if (kind == 0) return false;
    Str255 ack = {}, value = {};
    if (!WebRequest(VUVWebSiteQuery("synchroPiecesNEXT", {"key", "piece"}), "ACK", ack, "VALUE", value, key,
                    CPString(PieceName(kind))) ||
        !IsYes(ack, false))
        return false;
    return ParseNumber(value, number);
}
