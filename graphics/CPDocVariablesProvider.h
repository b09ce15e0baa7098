// What a printable document answers when a template is filled in: the text of each
// variable the template names. Filling in template files is not built yet, so
// MakeDoc makes no document and says so.
#pragma once

#include "platform/PlatformTypes.h"

struct FSSpec;

#include <cstdint>

// Kinds of target a variable is asked for.
enum : uint32_t {
    kCPDocVariableBinary = 0, // a binary document or a scripting request
    kCPDocVariableScript = 1, // a layout script
    kCPDocVariableXML = 2,    // a word-processor or spreadsheet XML file
    kCPDocVariablePages = 3,  // a package document
};

class CPDocVariablesProvider {
public:
    CPDocVariablesProvider() = default;
    CPDocVariablesProvider(const CPDocVariablesProvider&) = default;
    CPDocVariablesProvider& operator=(const CPDocVariablesProvider&) = default;
    virtual ~CPDocVariablesProvider();

    // The value (length-prefixed Mac Roman, at most 255 characters) of the variable of
    // that name; false when the provider does not know it.
    virtual bool EvaluateVariable(const unsigned char* name, unsigned char* value, uint32_t kind) const = 0;
    // Fills in the template into the document. The template filler does not exist
    // yet: false, nothing written.
    virtual bool MakeDoc(const FSSpec& model, FSSpec* document);

    // The provider whose document was last opened with its companion script; null
    // when none is.
    static CPDocVariablesProvider* GetLastDocVariablesProvider() { return sLastDocVariablesProvider; }

    // The value callback form of a provider given as context: false without one.
    static bool sCheckDocVariableNameProc(const unsigned char* name, unsigned char* value, void* context,
                                          uint32_t kind);

protected:
    static CPDocVariablesProvider* sLastDocVariablesProvider;
};
