// The print preview: the source printable's pages drawn into a PDF held in memory,
// shown side by side as sheets at one of four zoom levels, with page navigation,
// printing of those pages, page setup and saving them as a PDF file.
#pragma once

#include "core/CPBroadcaster.h"
#include "graphics/CPPrintable.h"
#include "platform/gfx/PlatformPdf.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindowOwner.h"

#include <optional>
#include <string>
#include <vector>

class CPPane;
class CPPrintPreviewView;
class CPPrintPreviewScrollerView;

constexpr uint32_t kCPPreviewBroadcast = CPFourCC("PREV");
enum : uint32_t { kCPPreviewPageChanged = 1, kCPPreviewZoomChanged = 2, kCPPreviewSetupChanged = 4 };

enum : uint32_t {
    kCPSavePreviewCommand = 6,
    kCPPageSetupCommand = 8,
    kCPPrintCommand = 9,
    kCPPrintPreviewCommand = 930,
    kCPPreviewFirstPage = 931,
    kCPPreviewLastPage = 932,
    kCPPreviewPreviousPage = 933,
    kCPPreviewNextPage = 934,
    kCPPreviewZoomIn = 935,
    kCPPreviewZoomOut = 936,
    kCPPreviewZoomDouble = 937,
    kCPPreviewZoomFull = 938,
    kCPPreviewZoomHalf = 939,
    kCPPreviewZoomThird = 940,
};

class CPPrintPreview : public CPWindowOwner, public CPPrintable, public CPPrintHandler, public CPBroadcaster {
public:
    CPPrintPreview(CPPlateformWindowOwnerSupervisor& supervisor, CPPrintable& source,
                   const CPPrintFormat& format, const unsigned char* title);
    ~CPPrintPreview() override;

    virtual void IPrintPreview(CPWindow* window, CPPane* pane, bool makePages);
    virtual void MakePreview();
    virtual void StartPreview(CPPrintDoc& doc);
    virtual void EndPreview(CPPrintDoc& doc);
    virtual void PreviewPage(CPPrintSession& session, CPPrintDoc& doc, CPPrintPage& page);
    virtual void DrawPage(CPGraphicEnv* env, short page, long left, long top, short width, short height);
    virtual short GetNbOfPages();
    virtual void GoToPage(short page);
    virtual short GetCurrentPage();
    virtual bool CanZoomBy(bool in);
    virtual void ZoomBy(bool in);
    virtual void ZoomTo(short level);
    virtual short GetZoom() { return fZoom; }
    virtual void DoPageSetup();
    // Saves the pages as a PDF file; true when written. Throws CPException when the
    // file cannot be written, the file that was there being left whole.
    virtual bool DoCmdSaveAs();
    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;

    // The grid shown and the rectangles of the last making.
    short PagesAcross() const { return fAcross; }
    short PagesDown() const { return fDown; }
    bool AcrossFirst() const { return fAcrossFirst; }
    short TotalPages() const { return fTotal; }
    Rect DrawingRect() const { return fDrawingRect; }
    Rect PaperRect() const { return fPaperRect; }
    // The scale of a zoom level: a third, a half, full size, double.
    static float ZoomScale(short level) { return level < 1 ? 1.0f / float(2 - level) : float(level); }
    // The preview's PDF; empty without one.
    const std::vector<uint8_t>& PdfData() const { return fPdfData; }
    CPPrintFormat& Format() { return fFormat; }
    // The view showing the pages registers itself here, and goes with null.
    void SetView(CPPrintPreviewView* view) { fView = view; }
    CPPrintPreviewView* GetView() const { return fView; }
    // Likewise the scroller around it.
    void SetScrollerView(CPPrintPreviewScrollerView* scroller) { fScroller = scroller; }
    CPPrintPreviewScrollerView* GetScrollerView() const { return fScroller; }

private:
    void FinishMaking();
    // Its own window's toolbar follows the pages, the page shown and the zoom.
    void FollowState();
    bool fOwnWindow = false;
    CPPrintPreviewView* fView = nullptr;
    CPPrintPreviewScrollerView* fScroller = nullptr;
    CPPrintable& fSource;
    CPPrintFormat fFormat;
    std::string fTitle;
    short fAcross = 0, fDown = 0;
    bool fAcrossFirst = false;
    short fTotal = 0;
    Rect fDrawingRect{}, fPaperRect{};
    short fZoom = 1;
    short fCurrentPage = 1;
    // The document being made, and the last one made.
    std::vector<uint8_t> fMaking;
    std::unique_ptr<PlatformCGContext> fContext;
    std::vector<uint8_t> fPdfData;
    std::optional<PlatformPdfDocument> fDocument;
};

// The scrolling view of the preview: the sheets of the pages on a dark background, at
// the preview's zoom, scrolled page by page.
class CPPrintPreviewView : public CPScrollingView, public CPListener {
public:
    CPPrintPreviewView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                       long height, long resizing, CPPrintPreview& preview);
    ~CPPrintPreviewView() override;
    virtual void GoToPage(short page);
    virtual short GetCurrentPage();
    virtual void UpdatePageSize();
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // A click leaves the pages where they are.
    bool ClickInside(CPGraphicEnv*, Point, short, short, short) override { return true; }
    bool UpdateCursor(Point where, Rect* valid) override;
    void DrawContents(CPGraphicEnv* env, Rect area, Rect update) override;
    CPScrollerView* GetScrollerView() override;

private:
    CPPrintPreview& fPreview;
};

// The scroller around the preview's view: its scrolling view is the preview's, and the
// wheel moves ten times as far as elsewhere, the sheets being large.
class CPPrintPreviewScrollerView : public CPScrollerView {
public:
    CPPrintPreviewScrollerView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                               long height, long resizing, CPPrintPreview& preview);
    ~CPPrintPreviewScrollerView() override;
    CPScrollingView* GetScrollingView() override;
    void MouseWheel(CPGraphicEnv* env, Point where, bool vertical, long delta, short modifiers) override;

private:
    CPPrintPreview& fPreview;
};
