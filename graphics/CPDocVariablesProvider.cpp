#include "graphics/CPDocVariablesProvider.h"

#include "platform/Files.h"

CPDocVariablesProvider* CPDocVariablesProvider::sLastDocVariablesProvider = nullptr;

CPDocVariablesProvider::~CPDocVariablesProvider() {
    if (sLastDocVariablesProvider == this) sLastDocVariablesProvider = nullptr;
}

bool CPDocVariablesProvider::MakeDoc(const FSSpec&, FSSpec*) {
    return false;
}

bool CPDocVariablesProvider::sCheckDocVariableNameProc(const unsigned char* name, unsigned char* value,
                                                       void* context, uint32_t kind) {
    if (!context) return false;
    return static_cast<const CPDocVariablesProvider*>(context)->EvaluateVariable(name, value, kind);
}
