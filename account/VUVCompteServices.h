// What the records ask of an account. The account document implements it; the
// records see the account only through this interface.
#pragma once

struct VUVCompteDefaultValues;

class VUVCompteServices {
public:
    virtual ~VUVCompteServices() = default;

    // Copies the account's stored defaults of new operations into `values`.
    virtual void GetDefaultValues(VUVCompteDefaultValues* values) = 0;
};
