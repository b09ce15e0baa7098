// The test programs' main: GoogleTest's, after taking the locale the run asks for and
// filling in the dialogs and menu items the engine reaches, as the program does.
#include "register/VUVInstallRegister.h"
#include "tests/support/TestLocale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!KambrioTakeTestLocale()) return 1;
    VUVInstallRegister();
    return RUN_ALL_TESTS();
}
