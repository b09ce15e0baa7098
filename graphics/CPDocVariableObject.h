// A document variable seen by a script: asked for by name, it answers the value that
// the provider of the document last opened with its companion script gives.
#pragma once

#include "core/CPModelObject.h"

class CPDocVariableObject : public CPTempModelObject {
public:
    CPDocVariableObject(CPModelObject* parent, uint32_t classCode, const unsigned char* name);

    uint32_t GetObjectType() override { return mClassCode; }
    void GetObjectName(unsigned char* name) override;
    // Any property reads the variable's value as text; false when no provider is
    // there or it does not know the name.
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;
    using CPTempModelObject::GetObjectProperty;

private:
    uint32_t mClassCode;
    unsigned char mName[256] = {0};
};
