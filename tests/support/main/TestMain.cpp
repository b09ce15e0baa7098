// The test programs' main: GoogleTest's, after taking the locale the run asks for and
// making the program's dialogs the engine's questions (a test installs its own where
// it answers them itself), and filling in the dialogs and menu items the engine reaches.
#include "contacts/VUVInstallContacts.h"
#include "displays/VUVInstallDisplays.h"
#include "register/VUVInstallRegister.h"
#include "groupreports/VUVInstallGroupReports.h"
#include "tests/support/TestLocale.h"
#include "ui/CPDialogQuestions.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!KambrioTakeTestLocale()) return 1;
    CPInstallDialogQuestions();
    VUVInstallRegister();
    VUVInstallDisplays();
    VUVInstallContacts();
    VUVInstallGroupReports();
    return RUN_ALL_TESTS();
}
