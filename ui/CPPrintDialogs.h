// The page-setup and print dialogs: the program's own modal dialogs (940 and 941),
// with items of a caller's own appended below them from an item list and mapped to
// the dialog's numbers; and the printer chosen in the system.
#pragma once

#include "graphics/CPPrintable.h"
#include "platform/UserInteraction.h"
#include "ui/CPDialog.h"

#include <memory>
#include <string>
#include <vector>

enum : short {
    kCPPageSetupDialogId = 940,
    kCPPrintJobDialogId = 941,
    kCPPaperMenuId = 940,        // the papers, in the printing service's order
    kCPDestinationMenuId = 941,  // its one item names the PDF file, after the printers
};

class CPDialogMinMaxLongTextItem;
class CPDialogRadioButton;

class CPPrintDialog : public CPDialog {
public:
    // dialogId: the page-setup or print dialog; resourceId: the item list of the
    // caller's extra items (none when it is missing).
    CPPrintDialog(CPPrintFormat& format, short dialogId, short resourceId, CPModalFilterProc filter = nullptr);
    ~CPPrintDialog() override;

    virtual void InitCustomDialog() {}
    // Shows the dialog on the format; true when the user accepted (the format then
    // holds what was chosen).
    virtual bool Display() { return false; }
    // A custom item was hit: its default action (check boxes switch, radios choose).
    virtual void HandleItemAction(short item) { HandleDefaultAction(item); }
    virtual void HandleCloseAction(bool) {}
    void SetDefaultAppearance() override {}

    // Once per dialog: the list is appended below the dialog's own items.
    void InstallCustomDialog();
    short CustomToDialogItem(short item) const { return short(fFirstCustomItem - 1 + item); }
    short DialogToCustomItem(short item) const { return short(1 - fFirstCustomItem + item); }
    bool Installed() const { return fInstalled; }
    short DialogItemCount() const { return GetNbOfItems(); }
    CPPrintFormat& GetFormat() { return fFormat; }

protected:
    // Shown until OK with every item valid, or Cancel (button, Escape, command-period):
    // the dialog's own items go to HandleOwnItem, custom items to HandleItemAction;
    // HandleCloseAction hears how it ended. true for OK.
    bool RunModal();
    // By default the item's own action (radios choose, check boxes switch).
    virtual void HandleOwnItem(short item) { HandleDefaultAction(item); }
    // OK pressed: whether the dialog may close (the alerts are its own).
    virtual bool AcceptNow() { return IsValidDialog(); }
    // Whether an item belongs to the caller's list.
    bool IsCustomItem(short item) const { return fInstalled && item >= fFirstCustomItem; }

private:
    CPPrintFormat& fFormat;
    short fResourceId;
    bool fInstalled = false;
    short fFirstCustomItem = 0;
};

class CPPageSetupDialog : public CPPrintDialog {
public:
    CPPageSetupDialog(CPPrintFormat& format, short resourceId = 0, CPModalFilterProc filter = nullptr);
    ~CPPageSetupDialog() override;
    void InitCustomDialog() override {}
    // On the format's page setup; accepted, the format takes the paper, orientation and scale.
    bool Display() override;
    // On a choice: it holds the values shown and, accepted, those chosen.
    bool Run(PlatformPageSetupChoice& choice);

private:
    std::unique_ptr<CPDialogMinMaxLongTextItem> fScale;
    std::unique_ptr<CPDialogRadioButton> fPortrait, fLandscape;
};

class CPPrintJobDialog : public CPPrintDialog {
public:
    CPPrintJobDialog(CPPrintFormat& format, short resourceId = 0, CPModalFilterProc filter = nullptr);
    ~CPPrintJobDialog() override;
    void InitCustomDialog() override {}
    // On the format's print settings, with the printers CUPS lists; accepted, the
    // settings take the destination, copies and pages.
    bool Display() override;
    // On a choice: printers are those offered (the PDF file comes after them);
    // totalPages bounds the range (0: unknown).
    bool Run(int totalPages, const std::vector<std::string>& printers, PlatformPrintChoice& choice);

protected:
    void HandleOwnItem(short item) override;
    bool AcceptNow() override;

private:
    bool PdfChosen();
    bool ChooseFile();
    void ShowDestination();

    std::vector<std::string> fPrinters;
    std::string fPdfPath;
    std::unique_ptr<CPDialogMinMaxLongTextItem> fCopies, fFrom, fTo;
    std::unique_ptr<CPDialogRadioButton> fAll, fRange;
};

// The program's answers to the page-setup and print requests as its own dialogs.
bool CPRunPageSetupDialog(PlatformPageSetupChoice& choice);
bool CPRunPrintDialog(int totalPages, const std::vector<std::string>& printers, PlatformPrintChoice& choice);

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
