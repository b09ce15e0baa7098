// The scripting object through which a script asks the group for one of its modules:
// the script names it by its code ('eSol', 'eBil'…); the object runs the group's show
// command and answers the module shown, none when no such module is shown.
#pragma once

#include "core/CPModelObject.h"

#include <cstdint>

class VUVUserPreferences;

class VUVUserModuleCreatorObject : public CPCustomModelObject {
public:
    VUVUserModuleCreatorObject(VUVUserPreferences& group, CPModelObject* parent);
    CPNullObject* GetPlatformModelObject() override;
    bool SetObjectProperty(uint32_t property, const CPModelValue& value) override;
    uint32_t GetModuleCode() const { return mCode; }

private:
    VUVUserPreferences& mGroup;
    uint32_t mCode = 0;
};
