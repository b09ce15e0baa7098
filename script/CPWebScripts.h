// The web-access scripts that fetch a security's rate or show its information page.
// The rate downloads (script/CPRates) install the runner once the script interpreter
// has given them its own; until then both calls fail with an error text and fetch
// nothing. Scripts are kept in a container (a local folder, an archive folder, or a
// remote folder given by its address, ending with "/").
#pragma once

#include "core/CPFilesPack.h"
#include "core/CPStream.h"
#include "platform/Files.h"

class CPCommandHandler;
class CPWebAccessView;

// What a script runner is given and answers; error texts are at most 255 characters.
struct CPStockScriptRequest {
    CPCommandHandler* handler = nullptr;
    CPFileContainer* scripts = nullptr;
    const unsigned char* scriptName = nullptr;
    const FSSpec* cacheFolder = nullptr; // none: no cache
    long cacheSeconds = 0;
    bool firstRequest = false;
    const unsigned char* codeSICOVAM = nullptr;
    const unsigned char* codeISIN = nullptr;
    CPStream* log = nullptr;
};

class CPStockScriptRunner {
public:
    virtual ~CPStockScriptRunner() = default;
    virtual bool GetRate(const CPStockScriptRequest& request, double* rate, unsigned char* errorText) = 0;
    virtual bool ShowInfos(const CPStockScriptRequest& request, CPWebAccessView* view,
                           unsigned char* errorText) = 0;
};

// Installs the runner (not owned); null removes it.
void CPSetStockScriptRunner(CPStockScriptRunner* runner);

bool CPGetStockExchangeRate(CPCommandHandler* handler, CPFileContainer* scripts, unsigned char* scriptName,
                            FSSpec* cacheFolder, long cacheSeconds, bool firstRequest,
                            unsigned char* codeSICOVAM, unsigned char* codeISIN, double* rate,
                            unsigned char* errorText, CPStream* log);
bool CPGetStockExchangeInfos(CPCommandHandler* handler, CPFileContainer* scripts, unsigned char* scriptName,
                             FSSpec* cacheFolder, long cacheSeconds, unsigned char* codeSICOVAM,
                             unsigned char* codeISIN, unsigned char* errorText, CPWebAccessView* view,
                             CPStream* log);
