// Print dialogs with items of the program's own below the page-setup or print
// dialog, and the printer chosen in the system.
//
// The page-setup and print dialogs of a job are the program's own (asked through the
// user interaction's PageSetupDialog and PrintDialog); these classes only keep the
// mapping of their extra items. Their Display shows nothing and answers "not
// accepted", so callers that read their items on acceptance leave their settings as
// they were.
#pragma once

#include "graphics/CPPrintable.h"

#include <string>

class CPPrintDialog {
public:
    // The extra items come from the 'DITL' of resourceId, appended below the
    // dialogItemCount items of the dialog.
    CPPrintDialog(CPPrintFormat& format, short resourceId, short dialogItemCount);
    virtual ~CPPrintDialog() = default;
    CPPrintDialog(const CPPrintDialog&) = delete;
    CPPrintDialog& operator=(const CPPrintDialog&) = delete;

    virtual void InitCustomDialog() {}
    virtual bool Display() { return false; }
    virtual void HandleItemAction(short) {}
    virtual void HandleCloseAction(bool) {}

    // Once per dialog: the first extra item follows the dialog's own when the list exists.
    void InstallCustomDialog();
    short CustomToDialogItem(short item) const { return short(fFirstCustomItem - 1 + item); }
    short DialogToCustomItem(short item) const { return short(1 - fFirstCustomItem + item); }
    bool Installed() const { return fInstalled; }
    short DialogItemCount() const { return fItemCount; }
    CPPrintFormat& GetFormat() { return fFormat; }

private:
    CPPrintFormat& fFormat;
    short fResourceId;
    short fItemCount;
    bool fInstalled = false;
    short fFirstCustomItem = 0;
};

class CPPageSetupDialog : public CPPrintDialog {
public:
    CPPageSetupDialog(CPPrintFormat& format, short resourceId, short dialogItemCount)
        : CPPrintDialog(format, resourceId, dialogItemCount) {
        InstallCustomDialog();
    }
    void InitCustomDialog() override {}
    bool Display() override { return false; }
};

class CPPrintJobDialog : public CPPrintDialog {
public:
    CPPrintJobDialog(CPPrintFormat& format, short resourceId, short dialogItemCount)
        : CPPrintDialog(format, resourceId, dialogItemCount) {
        InstallCustomDialog();
    }
    void InitCustomDialog() override {}
    bool Display() override { return false; }
};

// A printer of the system: CUPS's printers stand for the drivers.
class CPPrinter {
public:
    // CUPS's default printer.
    CPPrinter();
    CPPrinter(const unsigned char* name, bool);
    virtual ~CPPrinter() = default;
    virtual void SetName(const unsigned char* name, bool);
    // Whether CUPS lists a printer of that name.
    virtual bool Exists();
    // The name becomes CUPS's default printer's; empty when there is none.
    virtual void GetCurrentPrinter();
    // Choosing the system's printer is the system's business: nothing is changed here.
    virtual bool InstallPrinter() { return false; }
    static bool DriverToPrinter(const unsigned char* driver, unsigned char* printer);
    const unsigned char* GetName() const { return fName; }

private:
    unsigned char fName[256] = {};
};
