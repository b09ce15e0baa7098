#include "script/CPScriptStock.h"
#include "script/CPScriptText.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"

#include <cstring>
#include <string>

namespace {

// Stateless: one for the program.
CPScriptStockRunner gStockRunner;

enum { kWebStrings = 659, kNoWebScripts = 4 };

void SetText(unsigned char* out, const std::string& text) {
    if (out) CPScriptToPascal(text, out);
}

void Set(CPWebAccess& runner, const char* name, const std::string& value) {
    Str255 v;
    SetText(v, value);
    runner.SetVar(0, CPString(name), v, 0);
}

// The security's codes as the scripts know them.
void SetCodes(CPWebAccess& runner, const CPStockScriptRequest& request) {
    const std::string code = CPScriptText(request.codeSICOVAM), isin = CPScriptText(request.codeISIN);
    const std::string noZeros = code.substr(std::min(code.find_first_not_of('0'), code.size()));
    Set(runner, "SICOVAM", code);
    Set(runner, "SICOVAM-NLZ", noZeros);
    Set(runner, "ISIN", isin);
    Set(runner, "CODE", isin.empty() ? code : isin);
    Set(runner, "CODE-NLZ", isin.empty() ? noZeros : isin);
}

// Whether scripts can fetch pages at all; when not, the error text says so.
bool Ready(unsigned char* errorText) {
    SetText(errorText, {});
    if (CPGetWebAccessFactory()) return true;
    if (errorText) CPStrCopy(CPString(short(kWebStrings), short(kNoWebScripts)), errorText);
    return false;
}

// Where the request's script runs from: its cached copy when there is one.
CPFileContainer ScriptsOf(const CPStockScriptRequest& request) {
    const CPFileContainer from = request.scripts ? *request.scripts : CPFileContainer();
    return CPScriptFromCache(from, request.scriptName, request.cacheFolder, request.cacheSeconds);
}

// Runs the script with the standard variables, those of before and the security's
// codes; a thrown error's text becomes the error text: false.
template <class Before>
bool Run(const CPStockScriptRequest& request, CPStockExchangeAccess& runner, unsigned char* errorText,
         Before before) {
    try {
        runner.SetLogStream(request.log);
        runner.SetStandardVar();
        before();
        SetCodes(runner, request);
        runner.ExecuteScript(request.scriptName);
        return true;
    } catch (const CPException& e) {
        SetText(errorText, CPScriptText(e.GetErrorStr()));
        return false;
    }
}

} // namespace

CPFileContainer CPScriptFromCache(const CPFileContainer& scripts, const unsigned char* name, const FSSpec* cacheFolder,
                                  long delay) {
    if (!cacheFolder || !name) return scripts;
    try {
        CPFileStream copy(*cacheFolder, name);
        if (copy.Exists() && uint64_t(copy.GetCreationDate()) + uint64_t(std::max<long>(delay, 0)) >= CPGetDate())
            return CPFileContainer(*cacheFolder);
        CPSimpleScriptRef source(scripts, name);
        CPStream* in = source.GetStream();
        if (!in) return scripts;
        in->SetMarker(0, kCPFromStart);
        Handle text = in->ReadData();
        const int32_t size = int32_t(PlatformGetHandleSize(text));
        copy.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
        copy.Open(kCPWriteAccess);
        if (size) copy.WriteData(*text, size);
        PlatformDisposeHandle(text);
        copy.Close();
        return CPFileContainer(*cacheFolder);
    } catch (const CPException&) {
        return scripts;
    }
}

bool CPScriptStockRunner::GetRate(const CPStockScriptRequest& request, double* rate, unsigned char* errorText) {
    if (!Ready(errorText)) return false;
    CPStockExchangeAccess runner(nullptr, ScriptsOf(request));
    if (!Run(request, runner, errorText, [&] { Set(runner, "START", request.firstRequest ? "FIRST" : "ALL"); }))
        return false;
    Str255 value;
    if (runner.GetVar(CPString("RATE"), nullptr, value, 0)) {
        // The number, whatever surrounds it ("12,50 EUR").
        std::string number;
        for (unsigned char c : CPScriptText(value))
            if ((c >= '0' && c <= '9') || c == ',' || c == '.') number += char(c);
        Str255 text;
        SetText(text, number);
        double read = 0;
        if (MacStrToNum(text, read) && rate) *rate = read;
        return true;
    }
    if (runner.GetVar(CPString("ERROR"), nullptr, value, 0)) SetText(errorText, CPScriptText(value));
    return false;
}

bool CPScriptStockRunner::ShowInfos(const CPStockScriptRequest& request, CPWebView* view, unsigned char* errorText) {
    if (!Ready(errorText)) return false;
    CPStockExchangeAccess runner(nullptr, ScriptsOf(request));
    runner.SetWebView(view);
    if (!Run(request, runner, errorText, [] {})) return false;
    Str255 value;
    if (runner.GetVar(CPString("ERROR"), nullptr, value, 0)) {
        SetText(errorText, CPScriptText(value));
        return false;
    }
    return true;
}

void CPInstallStockScripts(bool on) {
    CPSetStockScriptRunner(on ? &gStockRunner : nullptr);
}
