#include "graphics/CPDocVariableObject.h"

#include "graphics/CPDocVariablesProvider.h"

#include <cstring>

CPDocVariableObject::CPDocVariableObject(CPModelObject* parent, uint32_t classCode, const unsigned char* name)
    : CPTempModelObject(parent, classCode), mClassCode(classCode) {
    if (name) std::memcpy(mName, name, size_t(name[0]) + 1);
}

void CPDocVariableObject::GetObjectName(unsigned char* name) {
    std::memcpy(name, mName, size_t(mName[0]) + 1);
}

bool CPDocVariableObject::GetObjectProperty(uint32_t property, CPModelValue& value) {
    if (property == kCPObjectNameProperty) return CPTempModelObject::GetObjectProperty(property, value);
    const CPDocVariablesProvider* provider = CPDocVariablesProvider::GetLastDocVariablesProvider();
    unsigned char text[256] = {0};
    if (!provider || !provider->EvaluateVariable(mName, text, kCPDocVariableBinary)) return false;
    value = CPModelValue::Text(text);
    return true;
}
