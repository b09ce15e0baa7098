// The operations list of a version-3 account that fills itself from the lines the
// account's totals engine kept from the last list (saved with the totals when the
// account closed) instead of laying out every operation again, and hands its lines
// back to the engine when it goes.
#pragma once

#include "register/VUVCompteList.h"

class VUV3Compte;

class VUV3CompteList : public VUVCompteList {
public:
    explicit VUV3CompteList(VUV3Compte& compte);
    ~VUV3CompteList() override;

    // The kept lines laid out again on the account as it is now, with their totals,
    // VAT totals and count, then 'CMOD' 2; the generic load when none (or an empty
    // list) are kept.
    void Preload() override;
    uint32_t GetModuleType() override { return CPFourCC("eLis"); }
};

// The account's register brought to front, made and opened when the account has none;
// panel > 0 turns its balances panel to that page. What the account's show command
// runs (account/VUVCompteWindows.h).
void VUVShowVUV3CompteList(VUV3Compte& compte, short panel);
