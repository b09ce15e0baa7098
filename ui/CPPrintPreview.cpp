#include "ui/CPPrintPreview.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPFileDialogs.h"
#include "ui/CPPaneCoords.h"
#include "ui/CPPrintableWindowOwner.h"
#include "ui/CPWindow.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>

namespace {

// Key characters of the navigation keys.
enum : unsigned char {
    kHomeKey = 1,
    kEndKey = 4,
    kPageUpKey = 11,
    kPageDownKey = 12,
    kLeftArrowKey = 28,
    kRightArrowKey = 29,
    kUpArrowKey = 30,
    kDownArrowKey = 31,
};

constexpr short kBusyCursor = 980;

// The smallest n with n * n >= total.
short CeilSqrt(short total) {
    short n = short(std::sqrt(double(total)));
    if (n * n < total) ++n;
    return n;
}

} // namespace

// A printing window offers a preview through the window that makes one; it lives in
// its own window (or pane) and its owner deletes it.
void CPPrintableWindowOwner::PreviewDocument() {
    if (!GetFormat().FormatAvailable()) return;
    if (CPPrintPreview* preview = MakePrintPreview(GetPrintable(), GetFormat()))
        preview->IPrintPreview(nullptr, nullptr, true);
}

CPPrintPreview::CPPrintPreview(CPPlateformWindowOwnerSupervisor& supervisor, CPPrintable& source,
                               const CPPrintFormat& format, const unsigned char* title)
    : CPWindowOwner(supervisor), CPPrintHandler(static_cast<CPPrintable&>(*this), fFormat), fSource(source),
      fFormat(format),
      fTitle(title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : std::string()) {}

CPPrintPreview::~CPPrintPreview() { StopLazyMaking(); }

namespace {

// The preview window's toolbar, left to right.
struct PreviewTool {
    const char* icon;
    const char* label;    // Mac Roman
    const char* toolTip;  // Mac Roman
    uint32_t command;
};
constexpr PreviewTool kPreviewTools[] = {
    {"print.tiff", "Imprimer", "Imprimer", kCPPrintCommand},
    {"tb_page_first.tiff", "Premi\x8Fre", "Premi\x8Fre page", kCPPreviewFirstPage},
    {"tb_page_previous.tiff", "Pr\x8E" "c\x8E" "dente", "Page pr\x8E" "c\x8E" "dente", kCPPreviewPreviousPage},
    {"tb_page_next.tiff", "Suivante", "Page suivante", kCPPreviewNextPage},
    {"tb_page_last.tiff", "Derni\x8Fre", "Derni\x8Fre page", kCPPreviewLastPage},
    {"tb_zoom_in.tiff", "Zoom avant", "Zoom avant", kCPPreviewZoomIn},
    {"tb_zoom_out.tiff", "Zoom arri\x8Fre", "Zoom arri\x8Fre", kCPPreviewZoomOut},
};

} // namespace

void CPPrintPreview::IPrintPreview(CPWindow* window, CPPane*, bool makePages) {
    if (!window) {
        if (CPWindow* own = GetWindow()) {
            fOwnWindow = true;
            unsigned char name[256];
            name[0] = uint8_t(std::min<size_t>(fTitle.size(), 255));
            std::copy_n(fTitle.begin(), name[0], name + 1);
            own->SetName(name);
            own->EnableToolbar(CPString("PrintPreview"));
            for (size_t i = 0; i < std::size(kPreviewTools); ++i) {
                const PreviewTool& t = kPreviewTools[i];
                own->AddToolbarButton(short(i + 1), CPString(t.label), CPString(t.toolTip), CPString(t.icon), t.command,
                                      true);
            }
            own->SetToolbar();
            own->LoadPosition();
            own->Zoom(true);
            own->Show();
        }
    }
    if (makePages) MakePreview();
}

void CPPrintPreview::MakePreview() {
    CPSetCursor(kBusyCursor);
    const Rect drawing = fFormat.GetDrawingRect();
    short across = 1, down = 1;
    bool acrossFirst = true;
    fSource.Paginate(drawing, &across, &down, &acrossFirst);
    fAcross = across;
    fDown = down;
    fAcrossFirst = acrossFirst;
    fTotal = short(across * down);
    fDrawingRect = drawing;
    fPaperRect = fFormat.GetPaperRect();
    // A long single row or column is shown as a near-square grid.
    if ((fDown == 1 && fAcross >= 11) || (fAcross == 1 && fDown >= 11)) {
        if (fAcrossFirst) {
            fAcross = CeilSqrt(fTotal);
            fDown = short((fTotal + fAcross - 1) / fAcross);
        } else {
            fDown = CeilSqrt(fTotal);
            fAcross = short((fTotal + fDown - 1) / fDown);
        }
    }
    if (fTotal > kMadeAtOnce) {
        // Paginated, the count is known: the pages are made as they are shown.
        StopLazyMaking();
        fContext.reset();
        fMaking.clear();
        fPdfData.clear();
        fDocument.reset();
        fLazySession = std::make_unique<CPPrintSession>(*this, fFormat);
        fLazyDoc = std::make_unique<CPPrintDoc>(*fLazySession, fFormat, across, down, short(1), fTotal);
        fLazy = true;
        fLazyCount = fTotal;
        fSourceAcross = across;
        fSourceDown = down;
        fSourceAcrossFirst = acrossFirst;
        fFirstShown = 1;
        fWindowed = true;
        LayOutShownPages();
    } else if (fTotal >= 1) {
        fWindowed = false;
        MakeWhole(across, down);
        // Failed, pages made one by one before stay shown as they were.
        fWindowed = fLazy;
        if (!fLazy) fFirstShown = 1;
    }
    if (fView) fView->UpdatePageSize();
    GoToPage(1);
    if (fView) fView->FollowMaking();
    CPSetCursor(0);
}

void CPPrintPreview::LayOutShownPages() {
    const short count = std::min<short>(kShownPages, short(GetNbOfPages() - fFirstShown + 1));
    if (count < 1) return;
    if (fAcrossFirst) {
        fAcross = CeilSqrt(count);
        fDown = short((count + fAcross - 1) / fAcross);
    } else {
        fDown = CeilSqrt(count);
        fAcross = short((count + fDown - 1) / fDown);
    }
}

void CPPrintPreview::ShowPagesAround(short page) {
    if (!fWindowed || page < 1) return;
    const short first = short((page - 1) / kShownPages * kShownPages + 1);
    if (first == fFirstShown) return;
    fFirstShown = first;
    LayOutShownPages();
    if (fView) fView->UpdatePageSize();
}

void CPPrintPreview::PagePlace(short page, short* column, short* row) const {
    const short n = short(page - 1);
    if (fWindowed) {
        // Shown some at a time: the place in the source's own grid.
        const short across = std::max<short>(fSourceAcross, 1), down = std::max<short>(fSourceDown, 1);
        *column = fSourceAcrossFirst ? short(n % across + 1) : short(n / down + 1);
        *row = fSourceAcrossFirst ? short(n / across + 1) : short(n % down + 1);
        return;
    }
    const short across = std::max<short>(fAcross, 1), down = std::max<short>(fDown, 1);
    *column = fAcrossFirst ? short(n % across + 1) : short(n / down + 1);
    *row = fAcrossFirst ? short(n / across + 1) : short(n % down + 1);
}

void CPPrintPreview::MakeWhole(short sourceAcross, short sourceDown) {
    CPPrintSession session(*this, fFormat);
    try {
        CPPrintDoc doc(session, fFormat, sourceAcross, sourceDown, 1, fTotal);
        CPPrintDocSession docSession(*this, session, doc, fFormat);
        StartPreview(doc);
        for (short p = 1; p <= fTotal && p > 0; ++p) {
            short column = 1, row = 1;
            PagePlace(p, &column, &row);
            CPPrintPage page(session, doc, fFormat, p, column, row);
            CPPrintPageSession pageSession(*this, session, doc, page, fFormat);
            PreviewPage(session, doc, page);
            if (p == 32767) break;
        }
        EndPreview(doc);
        // The whole document takes the place of the pages made one by one.
        StopLazyMaking();
        return;
    } catch (const CPException&) {
    } catch (short) {
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
    }
    // The preview keeps what its previous making gave; pages being made one by one stop
    // where they are, the source having been paginated again.
    fContext.reset();
    fMaking.clear();
    if (fLazy) {
        fLazyCount = short(fPages.size());
        fLazyDoc.reset();
        fLazySession.reset();
    }
}

const std::vector<uint8_t>& CPPrintPreview::PdfData() {
    if (!fLazy) return fPdfData;
    CPSetCursor(kBusyCursor);
    // Pages made one by one have moved the source on: it is paginated again.
    short across = 1, down = 1;
    bool acrossFirst = fAcrossFirst;
    if (fPages.empty() && fLazyDoc) {
        across = fLazyDoc->GetNbOfHPages();
        down = fLazyDoc->GetNbOfVPages();
    } else {
        fSource.Paginate(fDrawingRect, &across, &down, &acrossFirst);
        fSourceAcross = across;
        fSourceDown = down;
        fSourceAcrossFirst = acrossFirst;
        // The same data paginates the same way; changed data keeps the grid shown and
        // makes the pages it now has.
        fTotal = short(across * down);
    }
    if (fTotal >= 1) MakeWhole(across, down);
    CPSetCursor(0);
    return fPdfData;
}

void CPPrintPreview::StopLazyMaking() {
    fLazy = false;
    fLazyCount = 0;
    fPages.clear();
    fLazyDoc.reset();
    fLazySession.reset();
}

bool CPPrintPreview::MakePagesUpTo(short page) {
    if (!fLazy) return page >= 1 && page <= GetMadeCount();
    if (page < 1 || page > fLazyCount) return false;
    if (short(fPages.size()) >= page) return true;
    if (!fLazyDoc) return false;
    try {
        while (short(fPages.size()) < page) MakeNextPage();
        return true;
    } catch (const CPException&) {
    } catch (short) {
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
    }
    // The document ends at the last page made: its count says so from now.
    fLazyCount = short(fPages.size());
    fLazyDoc.reset();
    fLazySession.reset();
    BroadcastMessage(kCPPreviewBroadcast, kCPPreviewPageChanged, nullptr);
    return false;
}

void CPPrintPreview::MakeNextPage() {
    const short p = short(fPages.size() + 1);
    short column = 1, row = 1;
    PagePlace(p, &column, &row);
    std::vector<uint8_t> bytes;
    {
        std::unique_ptr<PlatformCGContext> context = PlatformCGContext::ForPdfData(
            bytes, PlatformMakeRect(0, 0, float(fPaperRect.right - fPaperRect.left),
                                    float(fPaperRect.bottom - fPaperRect.top)));
        if (!context) throw CPException(short(kPlatformPrintGeneralError));
        CPPrintPage page(*fLazySession, *fLazyDoc, fFormat, p, column, row);
        CPPrintPageSession pageSession(*this, *fLazySession, *fLazyDoc, page, fFormat);
        DrawSourcePage(*context, *fLazyDoc, page);
        context->Finish();
    }
    std::optional<PlatformPdfDocument> doc = PlatformPdfDocument::FromData(std::move(bytes));
    if (!doc) throw CPException(short(kPlatformPrintGeneralError));
    fPages.push_back(std::move(*doc));
}

bool CPPrintPreview::MakeMorePages(int milliseconds) {
    if (!MakingPages()) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    const size_t before = fPages.size();
    do {
        if (!MakePagesUpTo(short(fPages.size() + 1))) break;
    } while (MakingPages() && std::chrono::steady_clock::now() < until);
    return fPages.size() > before;
}

bool CPPrintPreview::PageMade(short page) const {
    return fLazy ? page >= 1 && page <= short(fPages.size()) : true;
}

void CPPrintPreview::StartPreview(CPPrintDoc&) {
    // A making cut short left its context open: what it drew becomes the document.
    if (fContext) FinishMaking();
    fMaking.clear();
    fContext = PlatformCGContext::ForPdfData(fMaking,
                                             PlatformMakeRect(0, 0, float(fPaperRect.right - fPaperRect.left),
                                                              float(fPaperRect.bottom - fPaperRect.top)));
    if (!fContext) throw CPException(short(kPlatformPrintGeneralError));
}

void CPPrintPreview::EndPreview(CPPrintDoc&) {
    FinishMaking();
}

void CPPrintPreview::FinishMaking() {
    if (!fContext) return;
    fContext->Finish();
    fContext.reset();
    std::optional<PlatformPdfDocument> doc = PlatformPdfDocument::FromData(fMaking);
    if (!doc) throw CPException(short(kPlatformPrintGeneralError));
    fPdfData = std::move(fMaking);
    fMaking.clear();
    fDocument = std::move(doc);
}

void CPPrintPreview::PreviewPage(CPPrintSession&, CPPrintDoc& doc, CPPrintPage& page) {
    if (fContext) DrawSourcePage(*fContext, doc, page);
}

void CPPrintPreview::DrawSourcePage(PlatformCGContext& context, CPPrintDoc& doc, CPPrintPage& page) {
    const PlatformFRect box = PlatformMakeRect(0, 0, float(fPaperRect.right - fPaperRect.left),
                                               float(fPaperRect.bottom - fPaperRect.top));
    CPQuartzGraphicEnv env(&context, fPaperRect, false);
    page.SetGraphicContext(&env);
    context.BeginPage(box);
    try {
        fSource.Print(doc, page, &env, fDrawingRect);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        page.SetGraphicContext(nullptr);
        throw;
    }
    context.EndPage();
    page.SetGraphicContext(nullptr);
}

void CPPrintPreview::PreparePage(CPGraphicEnv* env, short page, long left, long top, short width, short height) {
    if (!env || !PageMade(page)) return;
    Rect r{short(top), short(left), short(top + height), short(left + width)};
    if (fLazy)
        env->PrepareDocument(&fPages[size_t(page - 1)], r, 1);
    else if (fDocument)
        env->PrepareDocument(&*fDocument, r, page);
}

void CPPrintPreview::DrawPage(CPGraphicEnv* env, short page, long left, long top, short width, short height) {
    if (!env) return;
    Rect r{short(top), short(left), short(top + height), short(left + width)};
    if (fLazy) {
        if (MakePagesUpTo(page)) env->DrawDocument(&fPages[size_t(page - 1)], r, 1);
        return;
    }
    if (fDocument) env->DrawDocument(&*fDocument, r, page);
}

short CPPrintPreview::GetMadeCount() const {
    return fDocument ? short(fDocument->PageCount()) : short(0);
}

short CPPrintPreview::GetNbOfPages() {
    return fLazy ? fLazyCount : GetMadeCount();
}

void CPPrintPreview::GoToPage(short page) {
    const short count = GetNbOfPages();
    if (page >= count) page = count;
    if (page < 1) page = 1;
    fCurrentPage = page;
    ShowPagesAround(page);
    if (fView) fView->GoToPage(page);
    BroadcastMessage(kCPPreviewBroadcast, kCPPreviewPageChanged, nullptr);
    FollowState();
}

void CPPrintPreview::FollowState() {
    // "Imprimer" is enabled once pages exist, the page buttons by the page shown: the
    // strip asks again now rather than waiting for a menu to open.
    if (fOwnWindow)
        if (CPWindow* own = GetWindow()) own->ValidateToolbar();
}

short CPPrintPreview::GetCurrentPage() {
    return fView ? fView->GetCurrentPage() : fCurrentPage;
}

bool CPPrintPreview::CanZoomBy(bool in) {
    return in ? fZoom < 2 : fZoom >= 0;
}

void CPPrintPreview::ZoomBy(bool in) {
    ZoomTo(in ? (fZoom < 2 ? short(fZoom + 1) : short(2)) : (fZoom > 0 ? short(fZoom - 1) : short(-1)));
}

void CPPrintPreview::ZoomTo(short level) {
    level = std::clamp<short>(level, -1, 2);
    const float ratio = ZoomScale(level) / ZoomScale(fZoom);
    long h = 0, v = 0;
    if (fView) fView->GetScrollPosition(&h, &v);
    fZoom = level;
    BroadcastMessage(kCPPreviewBroadcast, kCPPreviewZoomChanged, nullptr);
    // The same spot of the pages stays in view, once the image has its new size.
    if (fView) fView->ScrollTo(long(float(h) * ratio), long(float(v) * ratio), true);
    FollowState();
}

void CPPrintPreview::DoPageSetup() {
    fFormat.PageSetup();
    BroadcastMessage(kCPPreviewBroadcast, kCPPreviewSetupChanged, nullptr);
}

bool CPPrintPreview::DoCmdSaveAs() {
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(nullptr, nullptr, nullptr, CPFourCC("PDF "), &file, &replacing)) return false;
    // Nothing made, nothing written: the file chosen is left as it is.
    const std::vector<uint8_t>& whole = PdfData();
    if (whole.empty()) return false;
    // The new file takes the old one's place only once it is whole.
    if (const int16_t err = PlatformWritePdfFile(PlatformSpecPath(file), whole)) throw CPException(err);
    return true;
}

void CPPrintPreview::Paginate(Rect, short* across, short* down, bool* acrossFirst) {
    // Printed from the whole document.
    if (fLazy) PdfData();
    if (across) *across = 1;
    if (down) *down = GetNbOfPages();
    if (acrossFirst) *acrossFirst = fAcrossFirst;
}

void CPPrintPreview::PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    DrawPage(env, page.GetPageNbr(), r.left, r.top, short(r.right - r.left), short(r.bottom - r.top));
}

bool CPPrintPreview::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const short page = GetCurrentPage(), count = GetNbOfPages();
    bool on = false, mark = false;
    switch (command) {
    case kCPSavePreviewCommand:
        on = true;
        break;
    case kCPPageSetupCommand:
        on = false;
        break;
    case kCPPrintCommand:
        on = count >= 1;
        break;
    case kCPPrintPreviewCommand:
        on = false;
        break;
    case kCPPreviewFirstPage:
    case kCPPreviewPreviousPage:
        on = page > 1;
        break;
    case kCPPreviewLastPage:
    case kCPPreviewNextPage:
        on = page < count;
        break;
    case kCPPreviewZoomIn:
        on = CanZoomBy(true);
        break;
    case kCPPreviewZoomOut:
        on = CanZoomBy(false);
        break;
    case kCPPreviewZoomDouble:
        on = true;
        mark = fZoom == 2;
        break;
    case kCPPreviewZoomFull:
        on = true;
        mark = fZoom == 1;
        break;
    case kCPPreviewZoomHalf:
        on = true;
        mark = fZoom == 0;
        break;
    case kCPPreviewZoomThird:
        on = true;
        mark = fZoom == -1;
        break;
    default:
        return CPWindowOwner::GetCommandState(command, enabled, checked);
    }
    if (enabled) *enabled = on;
    if (checked) *checked = mark;
    return true;
}

bool CPPrintPreview::DoCommand(uint32_t command) {
    switch (command) {
    case kCPSavePreviewCommand:
        DoCmdSaveAs();
        return true;
    case kCPPageSetupCommand:
        DoPageSetup();
        return true;
    case kCPPrintCommand:
        PrintDocument(true);
        return true;
    case kCPPrintPreviewCommand:
        return false;
    case kCPPreviewFirstPage:
        GoToPage(1);
        return true;
    case kCPPreviewLastPage:
        GoToPage(GetNbOfPages());
        return true;
    case kCPPreviewPreviousPage:
        GoToPage(short(GetCurrentPage() - 1));
        return true;
    case kCPPreviewNextPage:
        GoToPage(short(GetCurrentPage() + 1));
        return true;
    case kCPPreviewZoomIn:
        ZoomBy(true);
        return true;
    case kCPPreviewZoomOut:
        ZoomBy(false);
        return true;
    case kCPPreviewZoomDouble:
        ZoomTo(2);
        return true;
    case kCPPreviewZoomFull:
        ZoomTo(1);
        return true;
    case kCPPreviewZoomHalf:
        ZoomTo(0);
        return true;
    case kCPPreviewZoomThird:
        ZoomTo(-1);
        return true;
    default:
        return CPWindowOwner::DoCommand(command);
    }
}

bool CPPrintPreview::HandleKeyDown(unsigned char character, short modifiers) {
    uint32_t command = 0;
    switch (character) {
    case kHomeKey:
        command = kCPPreviewFirstPage;
        break;
    case kEndKey:
        command = kCPPreviewLastPage;
        break;
    case kPageUpKey:
    case kLeftArrowKey:
    case kUpArrowKey:
        command = kCPPreviewPreviousPage;
        break;
    case kPageDownKey:
    case kRightArrowKey:
    case kDownArrowKey:
        command = kCPPreviewNextPage;
        break;
    default:
        return CPWindowOwner::HandleKeyDown(character, modifiers);
    }
    ExecuteCommand(command);
    return true;
}

// ---------------------------------------------------------------- the view

namespace {
constexpr short kPreviewCursor = 993;
// Idle ticks, and how long each makes pages, in milliseconds.
constexpr long kIdleInterval = 100;
constexpr int kIdleMaking = 40;
// Room round each sheet, in points before the zoom.
constexpr long kSheetGap = 20;

void CPOffsetRect(Rect* r, short dh, short dv) {
    r->left = short(r->left + dh);
    r->right = short(r->right + dh);
    r->top = short(r->top + dv);
    r->bottom = short(r->bottom + dv);
}
} // namespace

CPPrintPreviewView::CPPrintPreviewView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                                       long width, long height, long resizing, CPPrintPreview& preview)
    : CPScrollingView(window, parent, id, left, top, width, height, resizing), fPreview(preview) {
    fPreview.SetView(this);
    fPreview.AddListener(this, true);
}

CPPrintPreviewView::~CPPrintPreviewView() {
    if (fPreview.GetView() == this) fPreview.SetView(nullptr);
}

CPScrollerView* CPPrintPreviewView::GetScrollerView() {
    if (CPScrollerView* own = fPreview.GetScrollerView()) return own;
    return dynamic_cast<CPScrollerView*>(GetParent());
}

CPPrintPreviewScrollerView::CPPrintPreviewScrollerView(CPWindow* window, CPPane* parent, uint32_t id, long left,
                                                       long top, long width, long height, long resizing,
                                                       CPPrintPreview& preview)
    : CPScrollerView(window, parent, id, left, top, width, height, resizing), fPreview(preview) {
    fPreview.SetScrollerView(this);
}

CPPrintPreviewScrollerView::~CPPrintPreviewScrollerView() {
    if (fPreview.GetScrollerView() == this) fPreview.SetScrollerView(nullptr);
}

CPScrollingView* CPPrintPreviewScrollerView::GetScrollingView() {
    if (CPPrintPreviewView* view = fPreview.GetView()) return view;
    return CPScrollerView::GetScrollingView();
}

void CPPrintPreviewScrollerView::MouseWheel(CPGraphicEnv* env, Point where, bool vertical, long delta,
                                            short modifiers) {
    CPScrollerView::MouseWheel(env, where, vertical, delta * 10, modifiers);
}

void CPPrintPreviewView::UpdatePageSize() {
    const float s = CPPrintPreview::ZoomScale(fPreview.GetZoom());
    const Rect paper = fPreview.PaperRect();
    const long w = paper.right - paper.left, h = paper.bottom - paper.top;
    ResizeImageTo(long(float((w + kSheetGap) * fPreview.PagesAcross()) * s),
                  long(float((h + kSheetGap) * fPreview.PagesDown()) * s), true);
    SetScrollUnits(1, 1);
}

void CPPrintPreviewView::GoToPage(short page) {
    if (fPreview.GetNbOfPages() <= 0 || page < 1) return;
    const short across = std::max<short>(fPreview.PagesAcross(), 1),
                down = std::max<short>(fPreview.PagesDown(), 1);
    const short n = short(page - fPreview.FirstShown());
    if (n < 0) return;
    const short row = fPreview.AcrossFirst() ? short(n / across) : short(n % down);
    const short column = fPreview.AcrossFirst() ? short(n % across) : short(n / down);
    const float s = CPPrintPreview::ZoomScale(fPreview.GetZoom());
    const Rect paper = fPreview.PaperRect();
    const long x = long(float(paper.right - paper.left + kSheetGap) * s * float(column));
    const long y = long(s * float(paper.bottom - paper.top + kSheetGap) * float(row));
    long hu = 1, vu = 1;
    GetScrollUnits(&hu, &vu);
    ScrollTo(x / std::max(hu, 1L), y / std::max(vu, 1L), true);
}

short CPPrintPreviewView::GetCurrentPage() {
    const short across = std::max<short>(fPreview.PagesAcross(), 1),
                down = std::max<short>(fPreview.PagesDown(), 1);
    const float s = CPPrintPreview::ZoomScale(fPreview.GetZoom());
    const Rect paper = fPreview.PaperRect();
    long h = 0, v = 0, imageW = 0, imageH = 0, visibleW = 0, visibleH = 0;
    short hu = 1, vu = 1;
    GetScrollPosition(&h, &v);
    GetHScrollInfos(&imageW, &visibleW, &hu);
    GetVScrollInfos(&imageH, &visibleH, &vu);
    // In a scroller what is visible is the scroller's inside, not this pane's frame.
    if (CPScrollerView* scroller = GetScrollerView()) {
        Rect inside;
        scroller->GetInsideFrame(&inside);
        visibleW = inside.right - inside.left;
        visibleH = inside.bottom - inside.top;
    }
    // The last column or row once the view reaches the image's end.
    auto place = [&](long position, long visible, long image, short unit, long sheet, short count) -> short {
        if (position * unit + visible >= image) return short(count - 1);
        return short(float((position + 10) * unit) / (float(sheet + kSheetGap) * s));
    };
    const short column = std::clamp<short>(place(h, visibleW, imageW, hu, paper.right - paper.left, across),
                                           0, short(across - 1));
    const short row =
        std::clamp<short>(place(v, visibleH, imageH, vu, paper.bottom - paper.top, down), 0, short(down - 1));
    const short page = short((fPreview.AcrossFirst() ? across * row + column : down * column + row) +
                             fPreview.FirstShown());
    return std::min<short>(page, std::max<short>(fPreview.GetNbOfPages(), 1));
}

void CPPrintPreviewView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != &fPreview || broadcastClass != kCPPreviewBroadcast) return;
    if (code == kCPPreviewPageChanged) {
        Refresh();
    } else if (code >= kCPPreviewZoomChanged && code <= kCPPreviewSetupChanged) {
        UpdatePageSize();
        Refresh();
    }
    // Another page or zoom: the next page is readied at idle time.
    FollowMaking();
}

void CPPrintPreviewView::FollowMaking() {
    const bool busy = fPreview.MakingPages() || !NextPageReady();
    if (busy && !fIdling) {
        fIdling = true;
        StartIdleTime(kIdleInterval);
    } else if (!busy && fIdling) {
        fIdling = false;
        StopIdleTime();
    }
}

bool CPPrintPreviewView::NextPageReady() {
    return fReadyPage == fPreview.GetCurrentPage() && fReadyZoom == fPreview.GetZoom() &&
           fReadyFirst == fPreview.FirstShown();
}

void CPPrintPreviewView::SpendIdleTime() {
    // A little at each tick: the person can page, scroll and type in between. The sheets
    // the next page shows are readied first (once made), so that paging on only lays
    // them on; then the pages after are made.
    const auto start = std::chrono::steady_clock::now();
    if (!NextPageReady() && PrepareNextPage()) {
        fReadyPage = fPreview.GetCurrentPage();
        fReadyZoom = fPreview.GetZoom();
        fReadyFirst = fPreview.FirstShown();
    }
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (fPreview.MakeMorePages(std::max(int(kIdleMaking - spent), 1)) && fBlankShown) {
        fBlankShown = false;
        Refresh();
    }
    FollowMaking();
}

void CPPrintPreviewView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Image;
    info.name = PlatformMacRomanToUTF8(fPreview.Title());
    const short count = fPreview.GetNbOfPages();
    info.value = count > 0 ? "page " + std::to_string(fPreview.GetCurrentPage()) + " sur " + std::to_string(count)
                           : std::string("aucune page");
    info.focusable = true;
}

bool CPPrintPreviewView::UpdateCursor(Point, Rect*) {
    CPSetCursor(kPreviewCursor);
    return true;
}

void CPPrintPreviewView::SeenArea(long h, long v, long* left, long* top, long* right, long* bottom) {
    *left = *top = LONG_MIN;
    *right = *bottom = LONG_MAX;
    CPScrollerView* scroller = GetScrollerView();
    if (!scroller) return;
    long image = 0, visible = 0;
    short hu = 1, vu = 1;
    GetHScrollInfos(&image, &visible, &hu);
    GetVScrollInfos(&image, &visible, &vu);
    Rect inside{};
    scroller->GetInsideFrame(&inside);
    // The scroller's whole frame and a gap more on every side: what the edges of the
    // pane show, under the scroll bars too, is drawn.
    const long margin = long(float(kSheetGap) * CPPrintPreview::ZoomScale(fPreview.GetZoom())) + 2;
    const long wide = std::max<long>(inside.right - inside.left, scroller->GetWidth());
    const long high = std::max<long>(inside.bottom - inside.top, scroller->GetHeight());
    *left = h * hu - margin;
    *top = v * vu - margin;
    *right = h * hu + wide + margin;
    *bottom = v * vu + high + margin;
}

void CPPrintPreviewView::ForSheetsIn(long seenLeft, long seenTop, long seenRight, long seenBottom,
                                     const std::function<void(short page, Rect sheet, Rect inside)>& each) {
    const float s = CPPrintPreview::ZoomScale(fPreview.GetZoom());
    const Rect paper = fPreview.PaperRect(), drawing = fPreview.DrawingRect();
    // The sheet and its printable area at the zoom, the sheet's corner at (10, 10).
    Rect sheet{paper.top, paper.left, short(float(paper.top) + float(paper.bottom - paper.top) * s),
               short(float(paper.left) + float(paper.right - paper.left) * s)};
    CPOffsetRect(&sheet, short(10 - sheet.left), short(10 - sheet.top));
    Rect inside{drawing.top, drawing.left,
                short(float(drawing.top) + float(drawing.bottom - drawing.top) * s),
                short(float(drawing.left) + float(drawing.right - drawing.left) * s)};
    CPOffsetRect(
        &inside,
        short((sheet.left - drawing.left) + (sheet.right + sheet.left - drawing.left - inside.right) / 2),
        short((sheet.top - drawing.top) + (sheet.bottom + sheet.top - drawing.top - inside.bottom) / 2));
    const short hStep = short(float(sheet.right - sheet.left) + float(kSheetGap) * s);
    const short vStep = short(float(sheet.bottom - sheet.top) + float(kSheetGap) * s);
    const short across = fPreview.PagesAcross(), down = fPreview.PagesDown();
    const short total = fPreview.GetNbOfPages(), first = fPreview.FirstShown();
    for (short c = 0; c < across; ++c) {
        for (short r = 0; r < down; ++r) {
            const short page = short((fPreview.AcrossFirst() ? across * r + c : down * c + r) + first);
            if (page > total) continue; // the end of a rearranged grid has no sheet
            Rect s1 = sheet;
            CPOffsetRect(&s1, short(c * hStep), short(r * vStep));
            if (s1.right < seenLeft || s1.left > seenRight || s1.bottom < seenTop || s1.top > seenBottom) continue;
            Rect r1 = inside;
            CPOffsetRect(&r1, short(c * hStep), short(r * vStep));
            each(page, s1, r1);
        }
    }
}

void CPPrintPreviewView::DrawContents(CPGraphicEnv* env, Rect area, Rect) {
    if (!env) return;
    env->ClearDrawingMode();
    if (IsPrinting()) return;
    env->SetForeColor(k3DDarkSideColor);
    env->PaintRect(Rect{short(area.top - 1), area.left, 32000, 32000});

    // Pages made one by one: those up to the page shown are made now, the others in
    // sight at idle time.
    const short shown = fPreview.MakingPages() ? fPreview.GetCurrentPage() : fPreview.GetNbOfPages();
    // Only the sheets in sight are drawn: a long report has thousands.
    long h = 0, v = 0, seenLeft, seenTop, seenRight, seenBottom;
    GetScrollPosition(&h, &v);
    SeenArea(h, v, &seenLeft, &seenTop, &seenRight, &seenBottom);
    ForSheetsIn(seenLeft, seenTop, seenRight, seenBottom, [&](short page, Rect s1, Rect r1) {
        env->ClearDrawingMode();
        env->SetClipRect(s1);
        env->EraseRect(s1);
        env->FrameRect(s1);
        if (page > shown && !fPreview.PageMade(page)) {
            fBlankShown = true;
            return;
        }
        env->SetClipRect(r1);
        fPreview.DrawPage(env, page, r1.left, r1.top, short(r1.right - r1.left), short(r1.bottom - r1.top));
    });
}

bool CPPrintPreviewView::PrepareNextPage() {
    const short page = fPreview.GetCurrentPage();
    if (page >= fPreview.GetNbOfPages()) return true;
    const short next = short(page + 1);
    // Past the pages shown, the next page shows other sheets: nothing to ready here.
    if (next >= fPreview.FirstShown() + CPPrintPreview::kShownPages) return true;
    // Where going to the next page scrolls (as GoToPage does, within the image).
    const short across = std::max<short>(fPreview.PagesAcross(), 1),
                down = std::max<short>(fPreview.PagesDown(), 1);
    const short n = short(next - fPreview.FirstShown());
    const short row = fPreview.AcrossFirst() ? short(n / across) : short(n % down);
    const short column = fPreview.AcrossFirst() ? short(n % across) : short(n / down);
    const float s = CPPrintPreview::ZoomScale(fPreview.GetZoom());
    const Rect paper = fPreview.PaperRect();
    long x = long(float(paper.right - paper.left + kSheetGap) * s * float(column));
    long y = long(s * float(paper.bottom - paper.top + kSheetGap) * float(row));
    long hu = 1, vu = 1;
    GetScrollUnits(&hu, &vu);
    long left, top, right, bottom;
    SeenArea(x / std::max(hu, 1L), y / std::max(vu, 1L), &left, &top, &right, &bottom);
    // The sheets in sight once there, readied by drawing nothing into the view.
    PlatformView* view = GetCocoaView();
    if (!view) return true;
    const PlatformFSize frame = view->Frame().size;
    CPGraphicContextBuilder builder(view, Rect{0, 0, CPPaneCoord(frame.height), CPPaneCoord(frame.width)});
    if (!builder.CanDraw()) return true;
    CPGraphicEnv* env = builder.GetGraphicContext();
    bool whole = true;
    ForSheetsIn(left, top, right, bottom, [&](short sheet, Rect, Rect r1) {
        if (!fPreview.PageMade(sheet)) {
            whole = false;
            return;
        }
        fPreview.PreparePage(env, sheet, r1.left, r1.top, short(r1.right - r1.left), short(r1.bottom - r1.top));
    });
    return whole;
}
