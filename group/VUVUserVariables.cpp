#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"

#include <algorithm>
#include <cstring>

namespace {

// A length-prefixed field of the identity, never read past its own size.
template <size_t N> void CopyField(const unsigned char (&field)[N], unsigned char* value) {
    const size_t length = std::min<size_t>(field[0], N - 1);
    value[0] = uint8_t(length);
    std::memcpy(value + 1, field + 1, length);
}

// The currency's code as written in formulas: its four characters without the
// blanks that pad a shorter code ('EUR ' is called EUR).
void AppendCode(uint32_t code, unsigned char* name) {
    unsigned char text[5] = {0};
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = uint8_t(code >> shift);
        text[++text[0]] = c;
    }
    while (text[0] > 0 && text[text[0]] == ' ')
        --text[0];
    CPStrConcat(name, text, 31);
}

} // namespace

bool VUVUserPreferences::EvaluateVariable(const unsigned char* name, unsigned char* value) {
    const int16_t index = FindVariable(name);
    if (index == 0) return CPVariablesProvider::EvaluateVariable(name, value);
    VUVUserAddress a;
    GetUserAddress(&a);
    switch (index) {
    case 34:
        CopyField(a.company, value);
        break;
    case 35:
        CopyField(a.firstName, value);
        break;
    case 36:
        CopyField(a.lastName, value);
        break;
    case 37:
        CopyField(a.address1, value);
        break;
    case 38:
        CopyField(a.address2, value);
        break;
    case 39:
        CopyField(a.cp, value);
        break;
    case 40:
        CopyField(a.town, value);
        break;
    case 41:
        CopyField(a.country, value);
        break;
    case 42:
        CopyField(a.phone, value);
        break;
    case 43:
        CopyField(a.fax, value);
        break;
    case 44:
        CopyField(a.siren, value);
        break;
    case 45:
        CopyField(a.etablissement, value);
        break;
    default:
        CopyField(a.codeAPE, value);
        break;
    }
    return true;
}

// The group's own functions are its currencies, counted afresh at each request.
int16_t VUVUserPreferences::GetNbOfFunctions() {
    VUVUserDevisesSet* devises = GetDevises();
    const int own = devises ? std::max<int>(devises->GetResourcesCount(), 0) : 0;
    return int16_t(own + (CPFunctionsProvider::mNext ? CPFunctionsProvider::mNext->GetNbOfFunctions() : 0));
}

void VUVUserPreferences::GetFunctionsInfos(int16_t n, FunctionInfos& infos) {
    infos = FunctionInfos{};
    VUVUserDevisesSet* devises = GetDevises();
    const int16_t own = devises ? std::max<int16_t>(devises->GetResourcesCount(), 0) : 0;
    if (n > own) {
        if (CPFunctionsProvider::mNext)
            CPFunctionsProvider::mNext->GetFunctionsInfos(int16_t(n - own), infos);
        return;
    }
    if (n < 1) return;
    const short id = devises->GetNthResource(n, true);
    CPStrToFunctionInfo(CPString(kVUVUserFunctionsStrings, kVUVUserDeviseFunctionIndex), infos);
    AppendCode(DeviseIdToCode(id), infos.name);
    Devise devise;
    if (!devises->ReadResource(id, &devise)) devise = Devise{};
    Str255 monnaie = {}, comment = {};
    CopyField(devise.monnaie, monnaie);
    CPStrCopy(infos.description, comment);
    CPStrInsertVar(comment, 1, monnaie);
    CPStrCopy(comment, infos.description, 31);
}

bool VUVUserPreferences::EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result,
                                          bool& ok) {
    VUVUserDevisesSet* devises = GetDevises();
    const int16_t count = devises ? devises->GetResourcesCount() : 0;
    for (int16_t n = 1; n <= count; ++n) {
        FunctionInfos infos;
        GetFunctionsInfos(n, infos);
        Devise devise;
        if (!devises->ReadResource(devises->GetNthResource(n, true), &devise)) continue;
        // The rate applies as stored, per unit of the group's currency.
        if (infos.name[0] != 0 && CPEqualString(infos.name, name, true)) {
            ok = params.count == 1;
            if (ok) result = params.params[0] * devise.taux;
            return true;
        }
        Str255 symbol;
        CopyField(devise.symbol, symbol);
        if (params.count == 1 && symbol[0] != 0 && CPEqualString(symbol, name, true)) {
            result = params.params[0] * devise.taux;
            ok = true;
            return true;
        }
    }
    return CPFunctionsProvider::EvaluateFunction(name, params, result, ok);
}
