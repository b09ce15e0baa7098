#include "script/CPScriptStatement.h"
#include "script/CPScriptText.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/TextUtils.h"
#include "script/CPScriptStock.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

enum { kWebStrings = 659, kNoWebScripts = 4 };



// The characters of a value that the form keeps, trimmed of blanks at both ends.
std::string Keep(const std::string& value, const char* others, bool letters) {
    std::string out;
    for (unsigned char c : value)
        if ((c >= '0' && c <= '9') || std::strchr(others, c) ||
            (letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))))
            out += char(c);
    return CPTrimmed(out);
}

bool Key(const unsigned char* name, const char* key) {
    const std::string n = CPScriptText(name);
    if (n.size() != std::strlen(key)) return false;
    for (size_t i = 0; i < n.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(n[i])) != key[i]) return false;
    return true;
}

} // namespace

CPAccountAccess::CPAccountAccess(CPCommandHandler* handler, const CPFileContainer& container,
                                 CPReleveReceiver receiver, int32_t context, unsigned char* errorText)
    : CPWebAccess(handler, container), mReceiver(receiver), mContext(context), mErrorText(errorText) {}

bool CPAccountAccess::CallBack(const std::vector<CPSimpleScriptCallBackParam>& params) {
    CPComptaReleveItem line;
    std::string action, message;
    int32_t error = 0;
    for (const CPSimpleScriptCallBackParam& p : params) {
        const std::string value = CPScriptText(p.value);
        const std::string text = Keep(value, "/,. ", true), number = Keep(value, ",-.", false),
                          date = Keep(value, "/", false);
        Str255 buffer;
        if (Key(p.name, "ACTION")) {
            action = text;
        } else if (Key(p.name, "DATE")) {
            CPScriptToPascal(date, buffer);
            uint32_t when = 0;
            if (MacStringToDate(buffer, when, false)) {
                // A day and month without their year may land in the future: last year's.
                if (when > CPGetDate()) when = CPSetYear(when, int16_t(CPGetYear(when) - 1));
                line.date = when;
            }
        } else if (Key(p.name, "LIBELLE")) {
            CPScriptToPascal(text, line.libelle);
        } else if (Key(p.name, "DEVISE")) {
            CPScriptToPascal(text, line.devise, 3);
        } else if (Key(p.name, "MONTANT") || Key(p.name, "EURO")) {
            CPScriptToPascal(number, buffer);
            double amount = 0;
            if (MacStrToNum(buffer, amount)) (Key(p.name, "EURO") ? line.montantEuro : line.montant) = amount;
        } else if (Key(p.name, "NOPIECE")) {
            CPScriptToPascal(text, line.noPiece, 14);
        } else if (Key(p.name, "ERREUR")) {
            error = PlatformStringToNum(p.value);
        } else if (Key(p.name, "MESSAGE")) {
            message = value;
        }
    }
    line.nature = action == "SOLD" ? 1 : action == "OPER" ? 2 : action == "ECCB" ? 3 : 0;
    if (action == "ERREUR") {
        Str255 text;
        CPScriptToPascal(message, text);
        if (mErrorText)
            CPStrCopy(text, mErrorText);
        else
            CPErrorDialog(short(error), text);
        return true;
    }
    if (line.nature != 1 && line.libelle[0] == 0) return true;
    return mReceiver ? mReceiver(mContext, line) : true;
}

bool CPGetReleveInternet(CPCommandHandler*, const CPFileContainer& scripts, const unsigned char* scriptName,
                         const FSSpec* cacheFolder, long delay, int16_t count, const CPReleveInternetParam* params,
                         CPReleveReceiver receiver, int32_t context, unsigned char* errorText, CPStream* log) {
    if (!CPGetWebAccessFactory()) {
        if (errorText) CPStrCopy(CPString(short(kWebStrings), short(kNoWebScripts)), errorText);
        return false;
    }
    try {
        CPAccountAccess runner(nullptr, CPScriptFromCache(scripts, scriptName, cacheFolder, delay), receiver, context,
                               errorText);
        runner.SetLogStream(log);
        runner.SetStandardVar();
        for (int16_t i = 0; params && i < count; ++i)
            runner.SetVar(0, params[i].name, params[i].value, 0);
        runner.ExecuteScript(scriptName);
        return true;
    } catch (const CPException& e) {
        if (errorText) CPStrCopy(e.GetErrorStr(), errorText);
        return false;
    }
}
