// The register as the benchmarks open it: a plain register module over an account.
#pragma once

#include "platform/PlatformTypes.h"
#include "register/VUVCompteList.h"

class BenchCompteList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("eLis"); }
    bool DoUserImport(const FSSpec&, bool) override { return false; }
};
