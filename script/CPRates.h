// Exchange rates and security quotes downloaded by web-access scripts: the scripts
// (named files of a script container, kept in a local cache folder for a delay) fetch
// pages, find the numbers and hand them back, rates through CALLBACK lines, a quote in
// the variable RATE. The script interpreter is reached through CPRatesScriptRunner,
// which it installs; until it does, every download fails with an error text.
#pragma once

#include "core/CPFilesPack.h"
#include "core/CPStream.h"
#include "platform/Files.h"
#include "platform/MemoryHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPCommandHandler;
class CPWebAccessView;

// One option of a CALLBACK line: its name and its evaluated value (Mac Roman).
struct CPRatesCallBackParam {
    std::string name;
    std::string value;
};
using CPRatesCallBackParams = std::vector<CPRatesCallBackParam>;
// The answer to a CALLBACK line: true ends the script at once.
using CPRatesCallBack = std::function<bool(const CPRatesCallBackParams& params)>;

// What a download needs of a web-access script runner (one per download).
class CPRatesScriptRunner {
public:
    virtual ~CPRatesScriptRunner() = default;
    virtual void SetLogStream(CPStream* log) = 0;
    virtual void SetWebView(CPWebAccessView* view) = 0;
    // "_DATE", "_JOUR", "_MOIS", "_ANNEE" of today.
    virtual void SetStandardVar() = 0;
    virtual void SetVar(const std::string& name, const std::string& value) = 0;
    virtual bool GetVar(const std::string& name, std::string& value) = 0;
    // The text of the script of that name in the runner's container; thrown errors.
    virtual Handle ReadScript(const unsigned char* name) = 0;
    // Runs it; its CALLBACK lines go to the call-back the runner was made with.
    virtual void ExecuteScript(const unsigned char* name) = 0;
};

// Makes a runner over a script container whose CALLBACK lines go to callBack.
using CPRatesRunnerMaker =
    std::function<std::unique_ptr<CPRatesScriptRunner>(const CPFileContainer& scripts, CPRatesCallBack callBack)>;
// Installs the interpreter's maker (empty removes it); the quote downloads of the
// securities go through it from then on.
void CPSetRatesRunnerMaker(CPRatesRunnerMaker maker);

// The script cache: the container to run the named script from, the cache folder's
// once its copy there is made or refreshed from scripts (when missing or older than
// cacheSeconds), the caller's own when there is no cache or the copy cannot be made
// (nor read while no interpreter is installed).
CPFileContainer CPScriptFromCache(const CPFileContainer& scripts, const unsigned char* name, const FSSpec* cacheFolder,
                                  long cacheSeconds);

// Receives one valid rate: (context, code, label, date in seconds since 1904, rate).
using CPDevisesReceiver = bool (*)(int32_t context, const unsigned char* code, const unsigned char* label,
                                   uint32_t date, double rate);

// Runs the rate script with "DEVISE_REF" the reference currency; each valid rate goes
// to the receiver. true when the script ran to its end or stopped itself; false, with
// the error in errorText (when given), when it failed.
bool CPUpdateDevises(CPCommandHandler* handler, const CPFileContainer& scripts, const unsigned char* scriptName,
                     const FSSpec* cacheFolder, long cacheSeconds, const unsigned char* referenceCurrency,
                     CPDevisesReceiver receiver, int32_t context, unsigned char* errorText, CPWebAccessView* view,
                     CPStream* log);

// The answer to one CALLBACK line of a rate script: a rate (ACTION=DEVISE with a
// three-letter CODE, a COURS and a DATE in the system's formats) goes to the receiver
// and the script goes on; an error (ACTION=ERREUR) fills errorText, or is shown when
// there is none, and ends the script; anything else ends it.
bool CPDevisesCallBack(const CPRatesCallBackParams& params, CPDevisesReceiver receiver, int32_t context,
                       unsigned char* errorText);
