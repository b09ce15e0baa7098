// The bands every printed page of a module, list or chart carries (a header with the
// title, the date and time of printing and an optional subtitle; a footer with the
// page number and the number of pages), and the application's print-preview window.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPString.h"
#include "graphics/CPPrintable.h"
#include "ui/CPPrintPreview.h"

class CPGraphicEnv;
class CPPane;
class VUVPageSetupSet;
class VUVWindowPosSet;

enum : short { kVUVHeaderHeight = 21, kVUVFooterHeight = 20, kVUVPrintPreviewWindowID = 1015 };

// The header: the page's top 21 points; the footer: its bottom 20.
void VUVGetDefaultHeaderRect(const Rect& page, Rect* header);
void VUVGetDefaultFooterRect(const Rect& page, Rect* footer);
// Draws the header's text centred in the band, the date and time read when drawn; the
// subtitle may be null.
void VUVPrintDefaultHeader(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, const Rect& header,
                           const unsigned char* title, const unsigned char* subtitle);
// Draws "page n of m" centred in the band.
void VUVPrintDefaultFooter(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, const Rect& footer);
// What is left of the page between the two bands.
Rect VUVGetDefaultContentRect(const Rect& page);
// A pane printed between the two bands, as the modules' tables are: its grid of pages
// in what the bands leave (no page without a pane), and one of its pages under the
// header (title, optional subtitle) and over the footer.
void VUVPaginateBetweenBands(CPPrintable* body, const Rect& page, short* across, short* down, bool* acrossFirst);
void VUVPrintBetweenBands(CPPrintable* body, CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, const Rect& r,
                          const unsigned char* title, const unsigned char* subtitle);
// The page setup a module or list keeps under an id of the document's set: read into
// the format (a missing record leaves it), written from it (a format without a page
// setup writes nothing). Nothing happens without a set.
void VUVLoadPageSetup(CPPrintFormat& format, VUVPageSetupSet* pageSetups, short id);
void VUVSavePageSetup(CPPrintFormat& format, VUVPageSetupSet* pageSetups, short id);

// The preview of a printable in a window of its own (or in a pane it is given), which
// goes with the object that made it: the lifetime controller.
class VUVPrintPreview : public CPPrintPreview, public CPLifeDependant {
public:
    VUVPrintPreview(CPPlateformWindowOwnerSupervisor& supervisor, CPLifeControler& controller,
                    CPPrintable* printable, const CPPrintFormat& format, const CPString& title,
                    VUVWindowPosSet& positions);
    ~VUVPrintPreview() override;

    // Without a window, makes one (id 1015, at least 1000 by 500) that goes with the
    // preview; the pages are shown in the host pane when one is given, which the
    // preview then owns.
    void IPrintPreview(CPWindow* window, CPPane* hostPane, bool makePages) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    CPPane* GetHostPane() const { return mHostPane; }

private:
    VUVWindowPosSet& mPositions;
    CPPane* mHostPane = nullptr;
};
