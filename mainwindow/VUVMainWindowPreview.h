// A report's print preview shown in the main window's display area instead of a window
// of its own; coming back to it shows the page and zoom it was left at.
#pragma once

#include "mainwindow/VUVMainWindowDisplay.h"
#include "mainwindow/VUVPrint.h"

class VUVMainWindowPrintPreviewDisplay : public VUVPrintPreview, public VUVMainWindowDisplay_T<VUVPrintPreview> {
public:
    // The arguments after the area are those of the preview. With initialise set, the
    // preview is made here inside the area; otherwise the report display built over
    // this one does it.
    VUVMainWindowPrintPreviewDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                     CPPlateformWindowOwnerSupervisor& supervisor, CPLifeControler& controller,
                                     CPPrintable* printable, const CPPrintFormat& format, const CPString& title,
                                     VUVWindowPosSet& positions, bool initialise);

    // A preview shown the first time keeps the page and zoom it starts with.
    void DefaultState() override {}
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void InstallMenus() override { VUVMainWindowDisplay::InstallMenus(); }
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The display's key entry; the preview's (unsigned char) stays hidden, as beside it
    // HandleKeyDown(13, 0) would be ambiguous.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    bool HandleKeyDown(char character, short modifiers) override;
#pragma GCC diagnostic pop

protected:
    // Makes the pane the pages are shown in, inside the area, and the pages.
    void InitPreviewIn(CPContainerView* area);
};
