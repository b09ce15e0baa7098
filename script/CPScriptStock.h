// Security quotes and information pages fetched by web-access scripts: the quote
// script leaves the price in RATE (or a message in ERROR); the information script
// shows pages in the securities module's web view. A copy of each script can be kept
// in a cache folder and refreshed from its container when older than a delay.
#pragma once

#include "script/CPScriptWebAccess.h"
#include "script/CPWebScripts.h"

// The runner of quote scripts: a web-access runner with nothing of its own (its
// CALLBACK lines are read and ignored).
class CPStockExchangeAccess : public CPWebAccess {
public:
    using CPWebAccess::CPWebAccess;
};

// The script runner the securities module calls (see CPSetStockScriptRunner). Until a
// page model is installed (CPSetWebAccessFactory) it fetches nothing and says so.
class CPScriptStockRunner : public CPStockScriptRunner {
public:
    bool GetRate(const CPStockScriptRequest& request, double* rate, unsigned char* errorText) override;
    bool ShowInfos(const CPStockScriptRequest& request, CPWebView* view, unsigned char* errorText) override;
};

// Installs (or removes) the program's quote-script runner.
void CPInstallStockScripts(bool on);

// The container to run a script from: a fresh or refreshed copy in the cache folder
// (made when missing or older than delay seconds), or the caller's own when the copy
// cannot be made.
CPFileContainer CPScriptFromCache(const CPFileContainer& scripts, const unsigned char* name, const FSSpec* cacheFolder,
                                  long delay);
