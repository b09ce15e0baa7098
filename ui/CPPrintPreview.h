// The print preview: the source printable's pages drawn into a PDF held in memory,
// shown side by side as sheets at one of four zoom levels, with page navigation,
// printing of those pages, page setup and saving them as a PDF file.
// A short document is made whole at once. A long one is paginated (the page count is
// known from there), then its pages are made in order as they are shown, each into a
// PDF of its own, the rest at idle time; printing, saving or asking for the whole PDF
// makes it whole.
#pragma once

#include "core/CPBroadcaster.h"
#include "graphics/CPPrintable.h"
#include "platform/gfx/PlatformPdf.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindowOwner.h"

#include <functional>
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
    // Draws nothing: readies a page already made for being drawn there soon after.
    void PreparePage(CPGraphicEnv* env, short page, long left, long top, short width, short height);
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

    // The grid shown (of the pages shown from FirstShown) and the rectangles of the last
    // making.
    short PagesAcross() const { return fAcross; }
    short PagesDown() const { return fDown; }
    bool AcrossFirst() const { return fAcrossFirst; }
    short TotalPages() const { return fTotal; }
    Rect DrawingRect() const { return fDrawingRect; }
    Rect PaperRect() const { return fPaperRect; }
    // The scale of a zoom level: a third, a half, full size, double.
    static float ZoomScale(short level) { return level < 1 ? 1.0f / float(2 - level) : float(level); }
    // The preview's whole PDF, made now if its pages are being made one by one; empty
    // without one.
    const std::vector<uint8_t>& PdfData();
    // Pages made so far while a long document is made page by page (its page count
    // otherwise).
    short MadePages() const { return fLazy ? short(fPages.size()) : GetMadeCount(); }
    // False for a page not made yet while pages are made one by one.
    bool PageMade(short page) const;
    // True while pages remain to be made one by one.
    bool MakingPages() const { return fLazy && short(fPages.size()) < fLazyCount; }
    // Makes the next pages for about the given milliseconds; true when some were made.
    bool MakeMorePages(int milliseconds);
    // Documents of at most this many pages are made whole at once.
    static constexpr short kMadeAtOnce = 24;
    // A document made page by page shows its pages this many at a time (the sheets of
    // thousands of pages would pass the largest image a view can scroll), from this
    // page; going to a page shows the pages around it.
    static constexpr short kShownPages = 64;
    short FirstShown() const { return fFirstShown; }
    CPPrintFormat& Format() { return fFormat; }
    // The title the preview was made with (Mac Roman).
    const std::string& Title() const { return fTitle; }
    // The view showing the pages registers itself here, and goes with null.
    void SetView(CPPrintPreviewView* view) { fView = view; }
    CPPrintPreviewView* GetView() const { return fView; }
    // Likewise the scroller around it.
    void SetScrollerView(CPPrintPreviewScrollerView* scroller) { fScroller = scroller; }
    CPPrintPreviewScrollerView* GetScrollerView() const { return fScroller; }

private:
    void FinishMaking();
    short GetMadeCount() const;
    // The whole document from the source as its last pagination left it.
    void MakeWhole(short sourceAcross, short sourceDown);
    // Pages made one by one up to page; false when it is not (the making failed).
    bool MakePagesUpTo(short page);
    void MakeNextPage();
    // The page drawn by the source into a context making a PDF.
    void DrawSourcePage(PlatformCGContext& context, CPPrintDoc& doc, CPPrintPage& page);
    void StopLazyMaking();
    void LayOutShownPages();
    void ShowPagesAround(short page);
    // The grid place of a page, from 1.
    void PagePlace(short page, short* column, short* row) const;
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
    // Page by page: the job's session and document, the pages made (page n is the only
    // page of fPages[n - 1]) and how many there will be.
    bool fLazy = false;
    short fSourceAcross = 1, fSourceDown = 1;
    bool fSourceAcrossFirst = false;
    short fFirstShown = 1;
    bool fWindowed = false;
    short fLazyCount = 0;
    std::unique_ptr<CPPrintSession> fLazySession;
    std::unique_ptr<CPPrintDoc> fLazyDoc;
    std::vector<PlatformPdfDocument> fPages;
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
    // While the preview makes its pages one by one, the pages after the one shown are
    // made at idle time; a sheet in sight whose page is not made yet is drawn blank
    // until then. After a page is shown, the sheets the next page brings into sight are
    // readied at idle time, so that paging on only lays them on.
    void FollowMaking();
    void SpendIdleTime() override;
    // True once the sheets in sight on the next page are readied for the page shown.
    bool NextPageReady();
    // Read as the preview's title with the page shown and the count: "page 3 sur 12".
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

private:
    // The part of the image in sight (and a margin) scrolled to (h, v).
    void SeenArea(long h, long v, long* left, long* top, long* right, long* bottom);
    // Each sheet meeting that part, with its frame and its printable area.
    void ForSheetsIn(long seenLeft, long seenTop, long seenRight, long seenBottom,
                     const std::function<void(short page, Rect sheet, Rect inside)>& each);
    // Readies the sheets in sight on the next page; false while some are not made yet.
    bool PrepareNextPage();
    CPPrintPreview& fPreview;
    bool fIdling = false;
    bool fBlankShown = false;
    // What the sheets were last readied for: the page shown, the zoom, the first shown.
    short fReadyPage = 0, fReadyZoom = 0, fReadyFirst = 0;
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
