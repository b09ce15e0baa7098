// A window owner that prints: its own page format and print handler, and the page
// setup (8), print (9) and print preview (930) commands.
#pragma once

#include "graphics/CPPrintable.h"
#include "ui/CPWindowOwner.h"

class CPPrintPreview;

class CPPrintableWindowOwner : public CPPrintable,
                               public CPPrintFormat,
                               public CPPrintHandler,
                               public CPWindowOwner {
public:
    explicit CPPrintableWindowOwner(CPPlateformWindowOwnerSupervisor& supervisor);
    virtual bool IsPrintable() { return true; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    virtual void DoUserPageSetup() { PageSetup(); }
    virtual void DoUserPrint() { PrintDocument(true); }
    virtual void DoUserPrintPreview() { PreviewDocument(); }
    // The preview a window offers: made by MakePrintPreview (none by default), then opened;
    // the window that makes it owns it.
    virtual void PreviewDocument();
    virtual CPPrintPreview* MakePrintPreview(CPPrintable&, CPPrintFormat&) { return nullptr; }
};
