#include "platform/ResourceFork.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPrintDialogs.h"

#include <gtest/gtest.h>

// Extra items follow the dialog's own; without their list there are none to map.
TEST(PrintDialogs, ExtraItemsFollowTheDialogsOwn) {
    TempFolder t;
    PlatformResourceFork fork = PlatformAppResources();
    // Three items: the count less one, then the items (not read here).
    fork.Put({CPFourCC("DITL"), 30001, 0, false, "", std::string("\x00\x02", 2) + std::string(40, '\0')});
    int16_t error = 0;
    ASSERT_TRUE(fork.WriteFile(t.Path("app.rsrc"), error));
    ASSERT_TRUE(PlatformLoadAppResources(t.Path("app.rsrc")));
    CPPrintFormat format;
    {
        CPPageSetupDialog dialog(format, 30001, 5);
        EXPECT_TRUE(dialog.Installed());
        EXPECT_EQ(dialog.CustomToDialogItem(1), 6);
        EXPECT_EQ(dialog.CustomToDialogItem(3), 8);
        EXPECT_EQ(dialog.DialogToCustomItem(7), 2);
        EXPECT_EQ(dialog.DialogItemCount(), 8);
        dialog.InstallCustomDialog(); // once only
        EXPECT_EQ(dialog.DialogItemCount(), 8);
        // It shows nothing and is never accepted: callers keep their settings.
        EXPECT_FALSE(dialog.Display());
    }
    {
        CPPrintJobDialog dialog(format, 30002, 5);
        EXPECT_FALSE(dialog.Installed());
        EXPECT_EQ(dialog.CustomToDialogItem(1), 0);
        EXPECT_FALSE(dialog.Display());
    }
    ASSERT_TRUE(PlatformLoadAppResources(""));
}

TEST(PrintDialogs, PrinterIsCupssDefaultAndIsNeverInstalled) {
    {
        FakeCups cups({"Bureau", "Etage"}, "Etage");
        CPPrinter printer;
        EXPECT_EQ(Text(printer.GetName()), "Etage");
        EXPECT_TRUE(printer.Exists());
        printer.SetName(Pascal("Cave"), false);
        EXPECT_FALSE(printer.Exists());
        EXPECT_FALSE(printer.InstallPrinter());
        unsigned char name[256];
        EXPECT_TRUE(CPPrinter::DriverToPrinter(Pascal("Bureau"), name));
        EXPECT_EQ(Text(name), "Bureau");
    }
    {
        FakeCups cups({"Bureau"}, "");
        CPPrinter printer;
        EXPECT_EQ(Text(printer.GetName()), "");
        EXPECT_FALSE(printer.Exists());
    }
}
