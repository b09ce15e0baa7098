// The group's currencies: naming, the currency of each listed account and the
// conversions into and out of the reference currency.
#include "account/VUVDocumentHooks.h"
#include "app/VUVContainer.h"
#include "app/VUVContainerAssistants.h"
#include "core/CPDevise.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVDeviseCoeff.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"

#include <cmath>
#include <cstring>

namespace {

// A record's name or a text cut to max characters.
void CopyCut(const unsigned char* from, unsigned char* to, short max) {
    CPStrCopy(from, to, max);
}

// '0' characters at the end of the value's text, separators skipped, up to the
// first digit 1 to 9.
int TrailingZeros(double value, short decimals, bool thousands) {
    Str255 text;
    MacNumToStr(value, text, decimals, thousands);
    int zeros = 0;
    for (int i = text[0]; i >= 1; --i) {
        const unsigned char c = text[i];
        if (c == '0') ++zeros;
        else if (c >= '1' && c <= '9') break;
    }
    return zeros;
}

bool SameAmount(double a, double b) {
    return std::fabs(a - b) < 0.000001;
}

} // namespace

uint32_t VUVUserPreferences::DeviseNameToCode(const unsigned char* name) {
    char c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && i < name[0]; ++i) c[i] = char(name[i + 1]);
    return CPFourCC(c[0], c[1], c[2], c[3]);
}

unsigned char* VUVUserPreferences::DeviseCodeToName(uint32_t code, unsigned char* name) {
    int length = 4;
    for (int i = 0; i < 4; ++i) name[i + 1] = (unsigned char)(code >> (24 - 8 * i));
    while (length > 0 && name[length] == ' ') --length;
    name[0] = (unsigned char)length;
    return name;
}

uint32_t VUVUserPreferences::DeviseIdToCode(short id) {
    VUVUserDevisesSet* set = GetDevises();
    if (id == 0 || !set || !set->ResourceExists(id)) return 0;
    Str255 name;
    set->GetResourceName(id, name);
    return DeviseNameToCode(name);
}

short VUVUserPreferences::DeviseCodeToId(uint32_t code) {
    VUVUserDevisesSet* set = GetDevises();
    if (code == 0 || !set) return 0;
    Str255 name;
    DeviseCodeToName(code, name);
    return set->ResourceExists(name) ? set->GetResourceID(name) : short(0);
}

uint32_t VUVUserPreferences::GetDeviseRef() {
    return DeviseIdToCode(1);
}

uint32_t VUVUserPreferences::GetNthDevise(short n) {
    VUVUserDevisesSet* set = GetDevises();
    if (!set || n < 1 || n > set->GetResourcesCount()) return 0;
    return DeviseIdToCode(set->GetNthResource(n, true));
}

short VUVUserPreferences::GetDeviseIndex(uint32_t code) {
    VUVUserDevisesSet* set = GetDevises();
    const short id = code == 0 ? short(1) : DeviseCodeToId(code);
    if (!set || id == 0 || !set->ResourceExists(id)) return 0;
    return set->GetResourceIndex(id);
}

unsigned char* VUVUserPreferences::GetNthDeviseName(short n, unsigned char* name) {
    name[0] = 0;
    VUVUserDevisesSet* set = GetDevises();
    if (!set || n < 1 || n > set->GetResourcesCount()) return name;
    return GetDeviseName(set->GetNthResource(n, true), name);
}

unsigned char* VUVUserPreferences::GetDeviseName(short id, unsigned char* name) {
    name[0] = 0;
    VUVUserDevisesSet* set = GetDevises();
    if (id == 0) id = 1;
    Devise devise;
    if (set && set->ReadResource(id, &devise)) CopyCut(devise.monnaie, name, sizeof(Monnaie) - 1);
    return name;
}

unsigned char* VUVUserPreferences::GetDeviseName(uint32_t code, unsigned char* name) {
    return GetDeviseName(DeviseCodeToId(code), name);
}

unsigned char* VUVUserPreferences::GetDeviseSymbol(short id, unsigned char* symbol) {
    symbol[0] = 0;
    VUVUserDevisesSet* set = GetDevises();
    Devise devise;
    if (id != 0 && set && set->ReadResource(id, &devise)) CopyCut(devise.symbol, symbol, sizeof(DevSymbol) - 1);
    return symbol;
}

unsigned char* VUVUserPreferences::GetDeviseSymbol(uint32_t code, unsigned char* symbol) {
    symbol[0] = 0;
    const short id = DeviseCodeToId(code);
    return id == 0 ? symbol : GetDeviseSymbol(id, symbol);
}

short VUVUserPreferences::GetCompteDeviseID(short position) {
    UserCompte record;
    return GetCompteInfos(position, &record) ? record.devise : short(0);
}

// The recorded id, as the position form gives it (0 when the account is not listed).
short VUVUserPreferences::GetCompteDeviseID(VUVUserCompteServices& account) {
    short position = 0;
    return GetCompteIndex(account, &position) ? GetCompteDeviseID(position) : short(0);
}

void VUVUserPreferences::SetCompteDeviseID(VUVUserCompteServices& account, short id) {
    short position = 0;
    UserCompte record;
    if (!GetCompteIndex(account, &position) || !GetCompteInfos(position, &record)) return;
    record.devise = id;
    SetCompteInfos(position, record);
}

uint32_t VUVUserPreferences::GetCompteDeviseCode(short position) {
    UserCompte record;
    return GetCompteInfos(position, &record) ? DeviseIdToCode(record.devise) : 0;
}

uint32_t VUVUserPreferences::GetCompteDeviseCode(VUVUserCompteServices& account) {
    return account.GetCompteDevise();
}

void VUVUserPreferences::SetCompteDeviseCode(VUVUserCompteServices& account, uint32_t code) {
    short id = 1;
    if (code != 0) {
        id = DeviseCodeToId(code);
        VUVUserDevisesSet* set = GetDevises();
        if (id == 0 && set) {
            // An unknown currency joins the table at rate 1 rather than failing.
            Str255 name;
            DeviseCodeToName(code, name);
            id = set->GetUniqueID();
            set->AddResource(id, name, Devise(), nullptr);
        }
    }
    SetCompteDeviseID(account, id);
}

void VUVUserPreferences::CheckDevise(VUVUserCompteServices& account) {
    SetCompteDeviseCode(account, account.GetCompteDevise());
}

double VUVUserPreferences::GetDeviseCoeff(uint32_t code) {
    const uint32_t ref = GetDeviseRef();
    if (code == 0 || code == ref) return 1.0;
    double rate = 0;
    if (ref == kCPDeviseEuro && CPIsDeviseZoneEuro(code, &rate)) return 1.0 / rate;
    if (code == kCPDeviseEuro && CPIsDeviseZoneEuro(ref, &rate)) return rate;
    VUVUserDevisesSet* set = GetDevises();
    const short id = DeviseCodeToId(code);
    Devise devise;
    if (id == 0 || !set || !set->ReadResource(id, &devise)) return 1.0;
    return devise.base == 0.0 ? devise.taux : devise.taux / devise.base;
}

double VUVApplyDeviseCoeff(double amount, double coeff, short decimals) {
    if (MontantIsNull(amount)) return 0.0;
    if (coeff == 0.0 || coeff == 1.0) return amount;
    return CPArrondi(amount * coeff, uint16_t(decimals));
}

double VUVUserPreferences::DeviseToMontant(uint32_t code, double amount) {
    if (MontantIsNull(amount)) return 0.0;
    return VUVApplyDeviseCoeff(amount, GetDeviseCoeff(code), GetDecimals());
}

double VUVUserPreferences::MontantToDevise(uint32_t code, double amount) {
    if (MontantIsNull(amount)) return 0.0;
    const double coeff = GetDeviseCoeff(code);
    if (coeff == 0.0 || coeff == 1.0) return amount;
    return CPArrondi(amount / coeff, uint16_t(GetDecimals()));
}

bool VUVUserPreferences::CalculateMontantOrigine(double& amount, uint32_t originCode, uint32_t amountCode,
                                                 double* origin) {
    const short decimals = GetDecimals();
    const bool thousands = GetThousands();
    const double start = MontantToDevise(originCode, DeviseToMontant(amountCode, amount));
    bool found = false;
    int best = TrailingZeros(start, decimals, thousands);
    double answer = start;
    if (best > 0) found = true;
    else best = 0;
    // Many origin amounts may convert to the same amount (a weak currency into a
    // strong one): the walk stops at the first that does not, within a bound.
    constexpr int kMaxSteps = 1000000;
    for (int direction : {-1, 1}) {
        for (int step = 1; step <= kMaxSteps; ++step) {
            const double candidate = CPArrondi(start + direction * step * 0.01, 4);
            if (!SameAmount(MontantToDevise(amountCode, DeviseToMontant(originCode, candidate)), amount)) break;
            const int zeros = TrailingZeros(candidate, decimals, thousands);
            if (zeros > best) {
                best = zeros;
                answer = candidate;
                found = true;
            }
        }
    }
    if (found && origin) *origin = answer;
    return found;
}

bool VUVUserPreferences::GetMontantOrigineStr(double amount, uint32_t code, unsigned char* text, short decimals,
                                              bool thousands) {
    const short id = DeviseCodeToId(code);
    if (id == 0) return false;
    MacNumToStr(amount, text, decimals, thousands);
    Str255 symbol;
    GetDeviseSymbol(id, symbol);
    CPStrConcat(text, symbol);
    return true;
}

void VUVUserPreferences::MakeConvertedName(uint32_t code, bool euro, unsigned char* name) {
    Str255 base;
    GetName(base);
    // A previous currency suffix "[XXX]" (four characters from '[' to ']') goes.
    for (int i = 1; i + 4 <= base[0]; ++i) {
        if (base[i] == '[' && base[i + 4] == ']') {
            base[0] = (unsigned char)(i - 1);
            break;
        }
    }
    CPString trimmed(base);
    CPStrRemoveSpaces(trimmed); // leading and trailing blanks
    CPString suffix{short(kVUVUserDevisesStrings), short(euro ? kVUVUserConvertEuroIndex : kVUVUserConvertDeviseIndex)};
    Str255 codeText;
    DeviseCodeToName(code, codeText);
    CPString codeTrimmed(codeText);
    CPStrRemoveSpaces(codeTrimmed);
    CPStrCopy(trimmed, name);
    CPStrConcat(name, suffix);
    CPStrConcat(name, codeTrimmed);
    CPStrConcat(name, (const unsigned char*)"\001]");
}

namespace {
enum : short { kVUVUserConvertProgressList = 269, kVUVUserConvertProgressIndex = 20 };
enum : short { kVUVUserConvertPromptList = 353, kVUVUserConvertEuroPromptIndex = 75 };
} // namespace

bool VUVUserPreferences::DoUserConvertToDevise() {
    // The assistant chooses the currency, then calls the conversion below.
    const auto assistant = gDocumentHooks.assistants.userConvertDevise;
    return assistant && assistant(*this);
}

void VUVUserPreferences::WriteConvertedCopy(const FSSpec& file, uint32_t code) {
    RunLongWork([&] {
        CPProgressDial dialog(CPString(kVUVUserConvertProgressList, kVUVUserConvertProgressIndex), 0, 0);
        CopyToFile(file, &dialog, code, 0);
    });
}

void VUVUserPreferences::DoUserConvertToDevise(uint32_t code, bool open) {
    FSSpec file;
    GetFileSpec(&file);
    MakeConvertedName(code, false, file.name);
    WriteConvertedCopy(file, code);
    // The container closes this group: nothing of it may be touched afterwards.
    if (open && gContainer) gContainer->ChangeUserPreferences(file, true);
}

bool VUVUserPreferences::DoUserConvertToEuro() {
    FSSpec mine;
    GetFileSpec(&mine);
    Str255 proposed = {};
    MakeConvertedName(kCPDeviseEuro, true, proposed);
    FSSpec chosen;
    bool replacing = false;
    if (!CPStandardSaveFile(CPString(kVUVUserConvertPromptList, kVUVUserConvertEuroPromptIndex), proposed, &mine,
                            0, &chosen, &replacing))
        return false;
    WriteConvertedCopy(chosen, kCPDeviseEuro);
    if (gContainer) gContainer->ChangeUserPreferences(chosen, true);
    return true;
}

bool VUVUserPreferences::GetDeviseBySymbol(const unsigned char* symbol, short* id) {
    VUVUserDevisesSet* set = GetDevises();
    for (short n = 1, count = set ? set->GetResourcesCount() : 0; n <= count; ++n) {
        const short candidate = set->GetNthResource(n, true);
        Devise devise;
        if (!set->ReadResource(candidate, &devise)) continue;
        Str255 own;
        CPStrCopy(devise.symbol, own, sizeof devise.symbol - 1);
        if (!CPEqualString(own, symbol, true)) continue;
        *id = candidate;
        return true;
    }
    return false;
}

bool VUVUserPreferences::GetDeviseBySymbol(const unsigned char* symbol, uint32_t* code) {
    short id = 0;
    if (!GetDeviseBySymbol(symbol, &id)) return false;
    Str255 name;
    GetDevises()->GetResourceName(id, name);
    *code = DeviseNameToCode(name);
    return true;
}

bool VUVUserPreferences::FindMontantOrigine(const unsigned char* text, double* amount, uint32_t* code) {
    Str255 all;
    CPStrCopy(text, all);
    CPStrRemoveSpaces(all);
    const unsigned char decimal = CPGetDecimalChar(), thousands = CPGetThousandSep();
    int split = 1;
    for (; split <= all[0]; ++split) {
        const unsigned char c = all[split];
        const bool part = (c >= '0' && c <= '9') || c == '.' || c == ',' || c == decimal ||
                          (thousands != 0 && c == thousands);
        if (!part) break;
    }
    Str255 number, symbol;
    number[0] = uint8_t(split - 1);
    std::memcpy(number + 1, all + 1, number[0]);
    symbol[0] = uint8_t(all[0] - number[0]);
    std::memcpy(symbol + 1, all + split, symbol[0]);
    CPStrRemoveSpaces(number);
    CPStrRemoveSpaces(symbol);
    double value = 0;
    short id = 0;
    if (number[0] == 0 || symbol[0] == 0 || !MacStrToNum(number, value) || !GetDeviseBySymbol(symbol, &id))
        return false;
    *amount = value;
    *code = DeviseIdToCode(id);
    return true;
}
