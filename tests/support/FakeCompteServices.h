// A stand-in account that answers its default values of new operations from a
// record the test sets, and counts the calls.
#pragma once

#include "account/VUVCompteServices.h"
#include "records/VUVCompteDefaultValues.h"

class FakeCompteServices : public VUVCompteServices {
public:
    void GetDefaultValues(VUVCompteDefaultValues* values) override {
        ++getDefaultValuesCalls;
        *values = defaults;
    }

    VUVCompteDefaultValues defaults;
    int getDefaultValuesCalls = 0;
};
