#include "script/CPRates.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "script/CPWebScripts.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr short kWebStrings = 659, kNoScripts = 4;

void SetText(unsigned char* out, const std::string& text) {
    if (!out) return;
    const size_t n = text.size() < 255 ? text.size() : 255;
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
}

std::string FromPascal(const unsigned char* text) {
    return text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

// Only the characters a rate line's value may hold: letters a to z, digits, "/", ",",
// "." and spaces (the spaces at both ends going too); with keepSign, "-" as well.
std::string Cleaned(const std::string& value, bool keepSign = false) {
    std::string out;
    for (char c : value)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == ',' ||
            c == '.' || c == ' ' || (keepSign && c == '-'))
            out += c;
    out = CPTrimmed(out);
    return out;
}

// The interpreter's maker of runners, installed by it.
CPRatesRunnerMaker gMaker;

CPRatesRunnerMaker& Maker() {
    return gMaker;
}

// A name of the cache folder's own: no path that could lead out of it.
bool PlainName(const unsigned char* name) {
    if (!name || name[0] == 0) return false;
    const std::string text = FromPascal(name);
    return text != "." && text != ".." && text.find_first_of("/:\\") == std::string::npos;
}

} // namespace

CPFileContainer CPScriptFromCache(const CPFileContainer& scripts, const unsigned char* name, const FSSpec* cacheFolder,
                              long cacheSeconds) {
    if (!cacheFolder || !PlainName(name)) return scripts;
    try {
        FSSpec copy;
        CPGetSubFile(*cacheFolder, name, &copy);
        PlatformItemInfo info;
        const bool fresh = PlatformGetItemInfo(copy, &info) == kNoErr && !info.isFolder &&
                           int64_t(info.creationDate) + cacheSeconds >= int64_t(CPGetDate());
        if (!fresh) {
            std::unique_ptr<CPRatesScriptRunner> reader = Maker()(scripts, {});
            if (!reader) return scripts;
            Handle text = reader->ReadScript(name);
            const size_t size = PlatformGetHandleSize(text);
            try {
                CPFileStream stream(copy);
                stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
                stream.Open(kCPWriteAccess);
                if (size) stream.WriteData(*text, int32_t(size));
                stream.Close();
            } catch (...) {
                // Any failure: what was begun is undone, then the failure goes on.
                PlatformDisposeHandle(text);
                throw;
            }
            PlatformDisposeHandle(text);
        }
        return CPFileContainer(*cacheFolder);
    } catch (const CPException&) {
    } catch (short) {
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
    }
    return scripts;
}

namespace {

// One run of a script: the runner made over the chosen container, the log and the
// standard variables set; the error of a failed run into the error text.
template <class Prepare, class After>
bool Run(const CPFileContainer& scripts, const unsigned char* name, const FSSpec* cacheFolder, long cacheSeconds,
         CPRatesCallBack callBack, CPStream* log, unsigned char* errorText, Prepare prepare, After after) {
    if (!Maker()) {
        if (errorText) CPStrCopy(CPString(kWebStrings, kNoScripts), errorText);
        return false;
    }
    try {
        const CPFileContainer chosen = CPScriptFromCache(scripts, name, cacheFolder, cacheSeconds);
        std::unique_ptr<CPRatesScriptRunner> runner = Maker()(chosen, std::move(callBack));
        if (!runner) throw CPException(CPString(kWebStrings, kNoScripts));
        if (log) runner->SetLogStream(log);
        runner->SetStandardVar();
        prepare(*runner);
        runner->ExecuteScript(name);
        return after(*runner);
    } catch (const CPException& e) {
        if (errorText) CPStrCopy(e.GetErrorStr(), errorText);
        return false;
    } catch (short) {
        return false;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
        return false;
    }
}

// The code without its leading zeros.
std::string WithoutLeadingZeros(const std::string& code) {
    const size_t first = code.find_first_not_of('0');
    return first == std::string::npos ? std::string() : code.substr(first);
}

void SetSecurityVariables(CPRatesScriptRunner& runner, const CPStockScriptRequest& request) {
    const std::string code = FromPascal(request.codeSICOVAM), isin = FromPascal(request.codeISIN);
    runner.SetVar("SICOVAM", code);
    runner.SetVar("SICOVAM-NLZ", WithoutLeadingZeros(code));
    runner.SetVar("ISIN", isin);
    runner.SetVar("CODE", isin.empty() ? code : isin);
    runner.SetVar("CODE-NLZ", isin.empty() ? WithoutLeadingZeros(code) : isin);
}

// A security's script ends with ERROR set when it failed.
bool NoError(CPRatesScriptRunner& runner, unsigned char* errorText) {
    std::string error;
    if (!runner.GetVar("ERROR", error)) return true;
    SetText(errorText, error);
    return false;
}

// The quote and information downloads of the securities, over the installed runner.
class RatesStockRunner : public CPStockScriptRunner {
public:
    bool GetRate(const CPStockScriptRequest& request, double* rate, unsigned char* errorText) override {
        if (errorText) errorText[0] = 0;
        if (!request.scripts) return false;
        // CALLBACK lines of a quote script are read and let it go on.
        return Run(
            *request.scripts, request.scriptName, request.cacheFolder, request.cacheSeconds,
            [](const CPRatesCallBackParams&) { return false; }, request.log, errorText,
            [&](CPRatesScriptRunner& runner) {
                runner.SetVar("START", request.firstRequest ? "FIRST" : "ALL");
                SetSecurityVariables(runner, request);
            },
            [&](CPRatesScriptRunner& runner) {
                std::string value;
                if (!runner.GetVar("RATE", value)) return NoError(runner, errorText);
                std::string number;
                for (char c : value)
                    if ((c >= '0' && c <= '9') || c == ',' || c == '.') number += c;
                Str255 text;
                SetText(text, number);
                double read = 0;
                if (rate && MacStrToNum(text, read)) *rate = read;
                return true;
            });
    }

    bool ShowInfos(const CPStockScriptRequest& request, CPWebAccessView* view, unsigned char* errorText) override {
        if (errorText) errorText[0] = 0;
        if (!request.scripts) return false;
        return Run(
            *request.scripts, request.scriptName, request.cacheFolder, request.cacheSeconds,
            [](const CPRatesCallBackParams&) { return false; }, request.log, errorText,
            [&](CPRatesScriptRunner& runner) {
                runner.SetWebView(view);
                SetSecurityVariables(runner, request);
            },
            [&](CPRatesScriptRunner& runner) { return NoError(runner, errorText); });
    }
};

RatesStockRunner gStockRunner;

} // namespace

void CPSetRatesRunnerMaker(CPRatesRunnerMaker maker) {
    Maker() = std::move(maker);
    CPSetStockScriptRunner(Maker() ? &gStockRunner : nullptr);
}

bool CPDevisesCallBack(const CPRatesCallBackParams& params, CPDevisesReceiver receiver, int32_t context,
                       unsigned char* errorText) {
    std::string action, code, label, rateText, dateText, message;
    long errorNumber = 0;
    for (const CPRatesCallBackParam& param : params) {
        const std::string value = Cleaned(param.value);
        const char* name = param.name.c_str();
        if (strcasecmp(name, "ACTION") == 0)
            action = value;
        else if (strcasecmp(name, "CODE") == 0)
            code = value;
        else if (strcasecmp(name, "DEVISE") == 0)
            label = value;
        else if (strcasecmp(name, "COURS") == 0)
            rateText = Cleaned(param.value, true); // a negative rate stays negative, to be refused
        else if (strcasecmp(name, "DATE") == 0)
            dateText = value;
        else if (strcasecmp(name, "ERREUR") == 0)
            errorNumber = std::strtol(value.c_str(), nullptr, 10);
        else if (strcasecmp(name, "MESSAGE") == 0)
            message = value;
    }
    if (action == "ERREUR") {
        Str255 text;
        SetText(text, message);
        if (errorText)
            CPStrCopy(text, errorText);
        else
            CPErrorDialog(short(errorNumber), text);
        return true;
    }
    if (action != "DEVISE") return true;
    Str255 codeText, labelText, rate, date;
    SetText(codeText, code);
    SetText(labelText, label);
    SetText(rate, rateText);
    SetText(date, dateText);
    // A line without a date is today's rate.
    uint32_t when = CPGetDate();
    double value = 0;
    if (code.size() == 3 && !rateText.empty() && (dateText.empty() || CPStrToDate(date, when, false)) &&
        MacStrToNum(rate, value) && receiver)
        receiver(context, codeText, labelText, when, value);
    return false;
}

bool CPUpdateDevises(CPCommandHandler*, const CPFileContainer& scripts, const unsigned char* scriptName,
                     const FSSpec* cacheFolder, long cacheSeconds, const unsigned char* referenceCurrency,
                     CPDevisesReceiver receiver, int32_t context, unsigned char* errorText, CPWebAccessView* view,
                     CPStream* log) {
    return Run(
        scripts, scriptName, cacheFolder, cacheSeconds,
        [receiver, context, errorText](const CPRatesCallBackParams& params) {
            return CPDevisesCallBack(params, receiver, context, errorText);
        },
        log, errorText,
        [&](CPRatesScriptRunner& runner) {
            if (view) runner.SetWebView(view);
            runner.SetVar("DEVISE_REF", FromPascal(referenceCurrency));
        },
        [](CPRatesScriptRunner&) { return true; });
}
