// The interpreter joined to the real web: the page model of the web-access scripts is
// the HTML page and HTTP session of this folder, and the rate and quote downloads
// (script/CPRates) run their scripts through the interpreter.
#pragma once

#include "script/CPRates.h"
#include "script/CPScriptWebAccess.h"

class CPHtmlWebPage;

// The runner of quote scripts: a web-access runner with nothing of its own (its
// CALLBACK lines are read and ignored).
class CPStockExchangeAccess : public CPWebAccess {
public:
    using CPWebAccess::CPWebAccess;
};

// Pages, sessions and cookie jars over CPHtmlWebPage and CPHtmlWebSession.
class CPHtmlWebAccessFactory : public CPWebAccessFactory {
public:
    std::unique_ptr<CPWebAccessPage> NewPage() override;
    std::unique_ptr<CPWebAccessSession> NewSession() override;
    std::unique_ptr<CPWebAccessSession> NewSession(CPWebAccessPage& page, int32_t item) override;
    std::unique_ptr<CPWebAccessCookies> NewCookies() override;
    // The HTML page behind a page this factory made (CPException for any other).
    static CPHtmlWebPage& HtmlPage(CPWebAccessPage& page);
};

// The interpreter's runners for the rate downloads: web-access runners over the
// installed page model whose CALLBACK lines go to the download's call-back. Makes
// nothing while no page model is installed.
CPRatesRunnerMaker CPScriptRatesRunnerMaker();

// Installs (or removes) the HTML page model and the interpreter's rate runners.
void CPInstallStockScripts(bool on);
