// The test programs' main: GoogleTest's, after taking the locale the run asks for.
#include "tests/support/TestLocale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!KambrioTakeTestLocale()) return 1;
    return RUN_ALL_TESTS();
}
