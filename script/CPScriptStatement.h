// Statements downloaded by web-access scripts: a script logs into a bank's site with
// named parameters and reports each statement line with a CALLBACK, handed at once to
// the caller's receiver.
#pragma once

#include "core/CPComptaReleveItem.h"
#include "script/CPScriptWebAccess.h"

// A named parameter of a statement script.
struct CPReleveInternetParam {
    Str255 name = {};
    Str255 value = {};
};

// Receives one line; true stops the script.
using CPReleveReceiver = bool (*)(int32_t context, const CPComptaReleveItem& line);

class CPAccountAccess : public CPWebAccess {
public:
    CPAccountAccess(CPCommandHandler* handler, const CPFileContainer& container, CPReleveReceiver receiver,
                    int32_t context, unsigned char* errorText);
    // A line of the keys ACTION (SOLD, OPER, ECCB, ERREUR), DATE, LIBELLE, DEVISE,
    // MONTANT, EURO, NOPIECE, ERREUR and MESSAGE; true stops the script.
    bool CallBack(const std::vector<CPSimpleScriptCallBackParam>& params) override;

private:
    CPReleveReceiver mReceiver;
    int32_t mContext;
    unsigned char* mErrorText; // the caller's, may be null
};

// Runs the script (from a cached copy as the quote scripts do) with its parameters;
// true when it ran to its end or stopped itself, false with the error text when it
// failed or when no page model is installed.
bool CPGetReleveInternet(CPCommandHandler* handler, const CPFileContainer& scripts, const unsigned char* scriptName,
                         const FSSpec* cacheFolder, long delay, int16_t count, const CPReleveInternetParam* params,
                         CPReleveReceiver receiver, int32_t context, unsigned char* errorText, CPStream* log);
