// What a printable document answers when a template is filled in: the text of each
// variable the template names, and the filling in of template files and texts whose
// placeholders stand between two marks.
#pragma once

#include "platform/MemoryHandle.h"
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
    // Fills in the template into the document (whose name may get an extension).
    // With a companion script beside the template, the document is a plain copy that
    // is opened; no companion script is run here.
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

// Value callback: the variable's name in, its value (length-prefixed Mac Roman) out;
// false when the name is unknown.
using CPDocVariableProc = bool (*)(const unsigned char* name, unsigned char* value, void* context, uint32_t kind);

// Fills in a template (a ".pages" package, a Word or Excel XML file, a binary Word or
// Excel file, any other file) into document, whose name may get ".pages", ".xls" or
// ".doc". False when nothing was made; errors are shown to the user.
bool CPFindAndReplaceDocVariables(const FSSpec& model, FSSpec* document, CPDocVariableProc proc, void* context);
// The same into the chosen place, replacing what is there only by a complete
// document: it is first written whole under a name of its own in the chosen folder,
// then takes the chosen name (with the ending the filling gave it), so a failure
// leaves any file that was there as it was. chosen receives the document made;
// false when nothing was made; throws the platform's code when the exchange fails.
bool CPMakeDocReplacing(const FSSpec& model, FSSpec* chosen, CPDocVariableProc proc, void* context);
// Replaces the placeholders of a text in place, keeping its length byte for byte:
// 8-bit text or two-byte characters low byte first. toWindows converts values from
// Mac Roman to Windows-1252.
void CPFindAndReplaceDocVariables(Handle text, bool toWindows, CPDocVariableProc proc, void* context,
                                  unsigned char openMark, unsigned char closeMark);
