// The scripting object through which a script opens one of the account's modules:
// the script names the module by its code ('eLis', 'eBil'…), then asks for the
// object, which runs the account's show command and answers the module shown.
// A module that is not shown (unknown code, or a module the program lacks) answers
// none.
#pragma once

#include "core/CPModelObject.h"

#include <cstdint>

class VUVCompte;

class VUVCompteModuleCreatorObject : public CPCustomModelObject {
public:
    explicit VUVCompteModuleCreatorObject(VUVCompte& compte);
    CPNullObject* GetPlatformModelObject() override;
    bool SetObjectProperty(uint32_t property, const CPModelValue& value) override;
    uint32_t GetModuleCode() const { return mCode; }

private:
    VUVCompte& mCompte;
    uint32_t mCode = 0;
};
