#include "script/CPWebScripts.h"

#include "core/CPString.h"

namespace {

CPStockScriptRunner* gRunner = nullptr;

bool NoRunner(unsigned char* errorText) {
    if (errorText) CPStrCopy(CPString(short(659), short(4)), errorText);
    return false;
}

} // namespace

void CPSetStockScriptRunner(CPStockScriptRunner* runner) {
    gRunner = runner;
}

bool CPGetStockExchangeRate(CPCommandHandler* handler, CPFileContainer* scripts, unsigned char* scriptName,
                            FSSpec* cacheFolder, long cacheSeconds, bool firstRequest,
                            unsigned char* codeSICOVAM, unsigned char* codeISIN, double* rate,
                            unsigned char* errorText, CPStream* log) {
    if (!gRunner) return NoRunner(errorText);
    const CPStockScriptRequest request{handler,      scripts,     scriptName, cacheFolder, cacheSeconds,
                                       firstRequest, codeSICOVAM, codeISIN,   log};
    return gRunner->GetRate(request, rate, errorText);
}

bool CPGetStockExchangeInfos(CPCommandHandler* handler, CPFileContainer* scripts, unsigned char* scriptName,
                             FSSpec* cacheFolder, long cacheSeconds, unsigned char* codeSICOVAM,
                             unsigned char* codeISIN, unsigned char* errorText, CPWebAccessView* view,
                             CPStream* log) {
    if (!gRunner) return NoRunner(errorText);
    const CPStockScriptRequest request{handler, scripts,     scriptName, cacheFolder, cacheSeconds,
                                       false,   codeSICOVAM, codeISIN,   log};
    return gRunner->ShowInfos(request, view, errorText);
}
