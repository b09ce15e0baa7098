// A quotes site on 127.0.0.1 (over TLS) for the securities' price downloads through the
// real interpreter and HTTP session: the quote script at /titres/cours.ksc, then a page
// for its one code under /cotes/ whose cell after the code is the price. Any other code
// answers 404, which the script reports as "cours introuvable". While it
// lives, the interpreter's script cache goes to a folder of its own. Accounts find the
// script's address through a `QuoteSite::Container`.
#pragma once

#include "core/CPString.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <cstdlib>
#include <string>

class QuoteSite {
public:
    // The container of the accounts: the quote script's address on the site.
    struct Container : FakeContainer {
        explicit Container(const QuoteSite& site) : base(site.Base()) {}
        bool GetTitreUpdateScriptURL(unsigned char* url) override {
            CPStrCopy(Pascal(base + "/titres/cours.ksc").b, url);
            return true;
        }
        std::string base;
    };

    // The one code the site knows and its price as the page shows it ("54,25").
    QuoteSite(std::string code, std::string price)
        : fCode(std::move(code)), fPrice(std::move(price)),
          fServer([this](const LocalHttpServer::Request& r) { return Reply(r.target); }, {true}) {
        const char* saved = std::getenv("XDG_CACHE_HOME");
        fHadCache = saved != nullptr;
        if (saved) fSavedCache = saved;
        setenv("XDG_CACHE_HOME", fCache.path.c_str(), 1);
    }
    ~QuoteSite() {
        if (fHadCache)
            setenv("XDG_CACHE_HOME", fSavedCache.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    QuoteSite(const QuoteSite&) = delete;
    QuoteSite& operator=(const QuoteSite&) = delete;

    std::string Base() const { return fServer.Base(); }
    std::vector<std::string> Targets() { return fServer.Targets(); }

    // Script text written readably: "|" a tab, "/" a line end, "#" a slash.
    static std::string Lines(std::string text) {
        for (char& c : text)
            c = c == '|' ? '\t' : c == '/' ? '\r' : c == '#' ? '/' : c;
        return text;
    }
    // An address as a script line holds it (its slashes as "#").
    static std::string Hashed(std::string address) {
        for (char& c : address)
            if (c == '/') c = '#';
        return address;
    }

    // The quote script of a site at `base`: the page of the code under /cotes/, whose
    // cell after the code is the price; "cours introuvable" when it has none.
    static std::string Script(const std::string& base) {
        return Lines("SET|NAME=u,VALUE=" + Hashed(base) + "#cotes#<CODE>/DOWNLOAD|URL=<u>,PAGE=p,ONERROR=missing/"
                     "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VALUE=<CODE>,ONERROR=missing/"
                     "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=RATE,ONERROR=missing/"
                     "GOTO|LABEL=end/LABEL|NAME=missing/SET|NAME=ERROR,VALUE=cours introuvable/"
                     "LABEL|NAME=end/");
    }

private:
    LocalHttpServer::Answer Reply(const std::string& target) const {
        LocalHttpServer::Answer a;
        if (target == "/titres/cours.ksc") {
            a.body = Script(Base());
            return a;
        }
        if (target != "/cotes/" + fCode) {
            a.status = 404;
            a.body = "absent";
            return a;
        }
        a.body = "<html><body><table><tr><td>" + fCode + "</td><td><b>" + fPrice +
                 "</b> EUR</td></tr></table></body></html>";
        return a;
    }

    std::string fCode, fPrice;
    TempFolder fCache;
    bool fHadCache = false;
    std::string fSavedCache;
    LocalHttpServer fServer; // last: its thread stops before the rest goes
};
