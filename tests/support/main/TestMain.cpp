// The test programs' main: GoogleTest's, after taking the locale the run asks for and
// making the program's dialogs the engine's questions (a test installs its own where
// it answers them itself), and filling in the dialogs and menu items the engine reaches.
#include "core/CPCalendar.h"
#include "core/CPCoreHooks.h"
#include "platform/AddressBookStore.h"
#include "program/VUVInstallWindows.h"
#include "tests/support/TestLocale.h"
#include "ui/CPDialogQuestions.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!KambrioTakeTestLocale()) return 1;
    CPInstallDialogQuestions();
    VUVInstallWindows();
    // No test reaches the user's address book: those that want one name their folder.
    PlatformSetAddressBookFolder(std::string());
    // Nor the user's calendars: those that want a calendar back end install one.
    gCoreHooks.calendarMaker = nullptr;
    return RUN_ALL_TESTS();
}
