#include "core/CPException.h"
#include "platform/UserInteraction.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPPrintableWindowOwner.h"
#include "ui/CPWindow.h"
#include "cocoa/CocoaWindowController.h"
#include "platform/Preferences.h"
#include "platform/kit/PlatformToolbar.h"
#include "platform/gfx/PlatformPdf.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Supervisor : CPPlateformWindowOwnerSupervisor {};

const unsigned char kTitle[] = "\x07"
                               "Aper\x8D"
                               "u ";

std::vector<std::string> FolderNames(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The preview's pages are the printed pages: made into a PDF in memory, then shown,
// printed and saved from there.
TEST(PrintPreview, MakesThePrintedPagesAsAPdf) {
    TempFolder t;
    Supervisor supervisor;
    SamplePrintable source(1, 2);
    CPPrintFormat format;
    CPPrintPreview preview(supervisor, source, format, kTitle);
    EXPECT_EQ(preview.GetNbOfPages(), 0);
    preview.IPrintPreview(nullptr, nullptr, true);
    ASSERT_EQ(preview.GetNbOfPages(), 2);
    EXPECT_EQ(preview.GetCurrentPage(), 1);
    EXPECT_EQ(preview.DrawingRect(), (Rect{18, 18, 824, 577}));
    EXPECT_EQ(preview.PaperRect(), (Rect{0, 0, 842, 595}));

    t.Write("apercu.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    const std::string pdf = t.Path("apercu.pdf");
    EXPECT_EQ(PdfPageCount(pdf), 2);
    EXPECT_NE(PdfInfo(pdf).find("595 x 842 pts (A4)"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 1).find("Relevé page 1"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 2).find("Relevé page 2"), std::string::npos);

    // The shown pages are the source's printed pages.
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        auto shown = PdfPage(pdf, page, 24, t.Path("shown"));
        ASSERT_TRUE(shown);
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(
            *shown,
            std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/graphics/printed-page-" + std::to_string(page) +
                ".png",
            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/ui/preview-page-" + std::to_string(page) + "-",
            {}, message))
            << message;
    }

    // Printing the preview prints its sheets, each fitted into the printable area.
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    PlatformPrintChoice toPdf;
    toPdf.pdfPath = t.Path("imprime.pdf");
    ui.printAnswers = {toPdf};
    bool enabled = false, checked = false;
    ASSERT_TRUE(preview.GetCommandState(kCPPrintCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(preview.DoCommand(kCPPrintCommand));
    const std::string printed = t.Path("imprime.pdf");
    EXPECT_EQ(PdfPageCount(printed), 2) << PdfInfo(printed);
    EXPECT_NE(PdfText(printed, 2).find("Relevé page 2"), std::string::npos);
    auto sheet = PdfPage(printed, 1, 24, t.Path("sheet"));
    ASSERT_TRUE(sheet);
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(
        *sheet, std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/ui/preview-printed-1.png",
        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/ui/preview-printed-1-", {}, message))
        << message;
}

TEST(PrintPreview, LongRowsAndColumnsBecomeNearSquareGrids) {
    const struct {
        short across, down;
        bool acrossFirst;
        short shownAcross, shownDown;
    } cases[] = {
        {1, 12, false, 3, 4}, {1, 10, false, 1, 10}, {7, 1, true, 7, 1},
        {11, 1, true, 4, 3},  {2, 3, true, 2, 3},
    };
    Supervisor supervisor;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.across) + "x" + std::to_string(c.down));
        SamplePrintable source(c.across, c.down, c.acrossFirst);
        CPPrintPreview preview(supervisor, source, CPPrintFormat(), kTitle);
        preview.MakePreview();
        EXPECT_EQ(preview.PagesAcross(), c.shownAcross);
        EXPECT_EQ(preview.PagesDown(), c.shownDown);
        EXPECT_EQ(preview.GetNbOfPages(), c.across * c.down);
        // Pages are made in document order, placed in the shown grid.
        ASSERT_EQ(source.pages.size(), size_t(c.across * c.down));
        const auto& last = source.pages.back();
        const short n = short(last.page - 1);
        EXPECT_EQ(last.column, c.acrossFirst ? n % c.shownAcross + 1 : n / c.shownDown + 1);
        EXPECT_EQ(last.row, c.acrossFirst ? n / c.shownAcross + 1 : n % c.shownDown + 1);
    }
}

TEST(PrintPreview, ZoomAndPageCommandsKeepWithinTheirEnds) {
    Supervisor supervisor;
    SamplePrintable source(1, 3);
    CPPrintPreview preview(supervisor, source, CPPrintFormat(), kTitle);
    preview.MakePreview();
    auto state = [&](uint32_t command) {
        bool enabled = false, checked = false;
        EXPECT_TRUE(preview.GetCommandState(command, &enabled, &checked));
        return std::pair(enabled, checked);
    };
    EXPECT_EQ(preview.GetZoom(), 1);
    EXPECT_EQ(state(kCPPreviewZoomFull), std::pair(true, true));
    preview.ZoomBy(true);
    preview.ZoomBy(true);
    EXPECT_EQ(preview.GetZoom(), 2);
    EXPECT_FALSE(state(kCPPreviewZoomIn).first);
    preview.ZoomTo(-5);
    EXPECT_EQ(preview.GetZoom(), -1);
    EXPECT_FALSE(state(kCPPreviewZoomOut).first);
    EXPECT_EQ(state(kCPPreviewZoomThird), std::pair(true, true));
    preview.ZoomBy(false);
    EXPECT_EQ(preview.GetZoom(), -1);
    EXPECT_FLOAT_EQ(CPPrintPreview::ZoomScale(-1), 1.0f / 3);
    EXPECT_FLOAT_EQ(CPPrintPreview::ZoomScale(0), 0.5f);
    EXPECT_FLOAT_EQ(CPPrintPreview::ZoomScale(2), 2.0f);

    // Home, End, the arrows and the page keys move through the pages; others are not taken.
    const struct {
        unsigned char key;
        short page;
    } keys[] = {{4, 3}, {31, 3}, {11, 2}, {28, 1}, {30, 1}, {12, 2}, {29, 3}, {1, 1}};
    for (const auto& k : keys) {
        SCOPED_TRACE(int(k.key));
        EXPECT_TRUE(preview.HandleKeyDown(k.key, 0));
        EXPECT_EQ(preview.GetCurrentPage(), k.page);
    }
    EXPECT_FALSE(preview.HandleKeyDown('a', 0));
    EXPECT_FALSE(state(kCPPreviewFirstPage).first);
    EXPECT_TRUE(state(kCPPreviewLastPage).first);
    EXPECT_FALSE(state(kCPPageSetupCommand).first);
    preview.GoToPage(40);
    EXPECT_EQ(preview.GetCurrentPage(), 3);
}

// A making that fails keeps the pages of the last one.
TEST(PrintPreview, AFailedMakingKeepsThePreviousPages) {
    Supervisor supervisor;
    SamplePrintable source(1, 2);
    CPPrintPreview preview(supervisor, source, CPPrintFormat(), kTitle);
    preview.MakePreview();
    const std::vector<uint8_t> before = preview.PdfData();
    source.failOnPage = 2;
    source.failCode = -108;
    EXPECT_NO_THROW(preview.MakePreview());
    EXPECT_EQ(preview.GetNbOfPages(), 2);
    EXPECT_EQ(preview.PdfData(), before);
}

// Saving writes the preview's PDF; a file that was there stays whole until the new one
// is complete, and stays as it was when the new one cannot be written.
TEST(PrintPreview, SaveAsPdfReplacesOnlyWithACompleteFile) {
    TempFolder t;
    Supervisor supervisor;
    SamplePrintable source(1, 2);
    CPPrintPreview preview(supervisor, source, CPPrintFormat(), kTitle);
    preview.MakePreview();
    t.Write("Relevé.pdf", "l'ancien relevé");
    t.Write("Autre.pdf", "l'autre");
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.saveFileAnswers = {std::nullopt, t.Spec("Relevé.pdf")};
    EXPECT_FALSE(preview.DoCmdSaveAs()); // cancelled
    EXPECT_EQ(t.Read("Relevé.pdf"), "l'ancien relevé");
    ASSERT_TRUE(preview.DoCmdSaveAs());
    EXPECT_EQ(t.Read("Relevé.pdf"), std::string(preview.PdfData().begin(), preview.PdfData().end()));
    EXPECT_EQ(PdfPageCount(t.Path("Relevé.pdf")), 2);
    EXPECT_EQ(FolderNames(t.path), (std::vector<std::string>{"Autre.pdf", "Relevé.pdf"}));

    // A folder that takes no new file: the save fails and the old file is untouched.
    ui.saveFileAnswers = {t.Spec("Autre.pdf")};
    chmod(t.path.c_str(), 0555);
    const int16_t err = RunUnprivileged([&]() -> int16_t {
        try {
            return preview.DoCmdSaveAs() ? int16_t(0) : int16_t(1);
        } catch (const CPException& e) {
            return e.GetError();
        }
    });
    chmod(t.path.c_str(), 0755);
    EXPECT_LT(err, 0);
    EXPECT_EQ(t.Read("Autre.pdf"), "l'autre");
    EXPECT_EQ(FolderNames(t.path), (std::vector<std::string>{"Autre.pdf", "Relevé.pdf"}));
}

namespace {

// A window owner printing two pages, whose preview the test keeps.
class Statement : public CPPrintableWindowOwner {
public:
    explicit Statement(Supervisor& s) : CPPrintableWindowOwner(s), fSupervisor(s) {}
    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override {
        source.Paginate(r, across, down, acrossFirst);
    }
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override {
        source.PrintContents(doc, page, env, r);
    }
    CPPrintPreview* MakePrintPreview(CPPrintable& printable, CPPrintFormat& format) override {
        preview = std::make_unique<CPPrintPreview>(fSupervisor, printable, format, kTitle);
        return preview.get();
    }
    SamplePrintable source{1, 2};
    std::unique_ptr<CPPrintPreview> preview;

private:
    Supervisor& fSupervisor;
};

} // namespace

TEST(PrintPreview, PrintableWindowOwnersTakeThePrintingCommands) {
    TempFolder t;
    Supervisor supervisor;
    Statement owner(supervisor);
    for (uint32_t command : {kCPPageSetupCommand, kCPPrintCommand, kCPPrintPreviewCommand}) {
        bool enabled = false, checked = false;
        ASSERT_TRUE(owner.GetCommandState(command, &enabled, &checked));
        EXPECT_TRUE(enabled);
        EXPECT_FALSE(checked);
    }
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.pageSetupAnswers = {PlatformPageSetupChoice{"A4", kPlatformLandscape}};
    PlatformPrintChoice toPdf;
    toPdf.pdfPath = t.Path("releve.pdf");
    ui.printAnswers = {toPdf};
    ASSERT_TRUE(owner.DoCommand(kCPPageSetupCommand));
    EXPECT_TRUE(owner.Paysage());
    ASSERT_TRUE(owner.DoCommand(kCPPrintCommand));
    EXPECT_EQ(PdfPageCount(t.Path("releve.pdf")), 2);
    EXPECT_NE(PdfInfo(t.Path("releve.pdf")).find("842 x 595 pts"), std::string::npos);
    ASSERT_TRUE(owner.DoCommand(kCPPrintPreviewCommand));
    ASSERT_TRUE(owner.preview);
    EXPECT_EQ(owner.preview->GetNbOfPages(), 2);
    EXPECT_EQ(owner.preview->PaperRect(), (Rect{0, 0, 595, 842}));
}

using PrintPreviewView = HeadlessFixture;

// The sheets on their background, scrolled page by page at each zoom.
TEST_F(PrintPreviewView, ShowsTheSheetsAndFindsTheCurrentPage) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.pageSetupAnswers = {PlatformPageSetupChoice{"Letter", kPlatformPortrait}};
    CPPrintFormat letter;
    ASSERT_TRUE(letter.PageSetup());
    Supervisor supervisor;
    SamplePrintable source(2, 3, false);
    CPPrintPreview preview(supervisor, source, letter, kTitle);

    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    window.Show();
    CPScrollerView scroller(&window, nullptr, 1, 0, 0, 400, 300, 0);
    CPPrintPreviewView view(nullptr, &scroller, 2, 0, 0, 400, 300, 0, preview);
    scroller.SetScrollingView(&view);
    preview.MakePreview();
    ASSERT_EQ(preview.GetNbOfPages(), 6);
    EXPECT_EQ(view.GetImageWidth(), 1264);
    EXPECT_EQ(view.GetImageHeight(), 2436);
    EXPECT_EQ(preview.GetCurrentPage(), 1);

    // Down each column first: page 4 heads the second column.
    preview.GoToPage(4);
    long h = 0, v = 0;
    view.GetScrollPosition(&h, &v);
    EXPECT_EQ(h, 632);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(preview.GetCurrentPage(), 4);
    view.ScrollBy(100000, 100000, false);
    EXPECT_EQ(preview.GetCurrentPage(), 6);

    // Half size: the image halves and the same spot stays in view.
    preview.GoToPage(2);
    preview.ZoomTo(0);
    EXPECT_EQ(view.GetImageWidth(), 632);
    EXPECT_EQ(view.GetImageHeight(), 1218);
    view.GetScrollPosition(&h, &v);
    EXPECT_EQ(v, 406);
    EXPECT_EQ(preview.GetCurrentPage(), 2);

    preview.ZoomTo(-1);
    preview.GoToPage(1);
    PlatformWindow* w = window.GetCocoaWindow();
    w->SetFrame(PlatformMakeRect(100, 100, 400, 300));
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(
        w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/ui/preview-sheets.png",
        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/ui/preview-sheets-", {}, message))
        << message;
    view.DetachFromParent();
}

// In a window of its own the preview carries its toolbar: seven buttons running the
// preview's commands, those that cannot run now disabled; the wheel in its scroller
// moves ten times as far.
TEST_F(PrintPreviewView, OwnWindowHasItsToolbarAndScroller) {
    TempFolder prefs;
    PlatformSetStandardFolder(PlatformFolderKind::Preferences, prefs.path);
    PlatformPreferences::ResetShared();
    {
        Supervisor supervisor;
        SamplePrintable source(1, 3);
        CPPrintFormat format;
        CPPrintPreview preview(supervisor, source, format, kTitle);
        CPWindow window(&preview, kCPDocumentWindow, nullptr, 0, nullptr);
        preview.SetWindow(&window);
        CPPrintPreviewScrollerView scroller(&window, nullptr, 1, 0, 0, 400, 300, 0, preview);
        CPPrintPreviewView view(nullptr, &scroller, 2, 0, 0, 400, 300, 0, preview);
        scroller.SetScrollingView(&view);
        EXPECT_EQ(preview.GetScrollerView(), &scroller);
        EXPECT_EQ(scroller.GetScrollingView(), &view);
        EXPECT_EQ(view.GetScrollerView(), &scroller);
        preview.IPrintPreview(nullptr, nullptr, true);

        PlatformWindow* w = window.GetCocoaWindow();
        ASSERT_TRUE(w->IsVisible());
        EXPECT_EQ(w->Title(), "Aperçu ");
        PlatformToolbar* toolbar = window.GetCocoaController()->toolbar();
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(toolbar->ToolbarIdentifier(), "PrintPreview");
        // On page 1 of 3: no first or previous page. The strip follows the pages made, the
        // page shown and the zoom by itself (a menu opening is not needed).
        EXPECT_EQ(toolbar->DumpValue(), "mode=1 items=1,2(off),3(off),4,5,6,7");
        const auto palette = toolbar->PaletteItems();
        ASSERT_EQ(palette.size(), 7u);
        EXPECT_EQ(palette[1]->label, "Première");
        EXPECT_EQ(palette[6]->label, "Zoom arrière");
        EXPECT_TRUE(toolbar->PerformItem(*toolbar->ItemWithTag(kCPPreviewNextPage)));
        EXPECT_EQ(preview.GetCurrentPage(), 2);
        EXPECT_TRUE(toolbar->PerformItem(*toolbar->ItemWithTag(kCPPreviewZoomIn)));
        EXPECT_EQ(preview.GetZoom(), 2);
        EXPECT_EQ(toolbar->DumpValue(), "mode=1 items=1,2,3,4,5,6(off),7");
        preview.ZoomTo(-1);
        preview.GoToPage(1);

        // The wheel: three lines down are thirty.
        long h = 0, v = 0, v0 = 0;
        view.ScrollTo(0, 0, false);
        scroller.MouseWheel(nullptr, Point{0, 0}, true, -3, 0);
        view.GetScrollPosition(&h, &v);
        EXPECT_EQ(v - v0, 30);

        w->SetFrame(PlatformMakeRect(100, 100, 480, 360));
        view.ScrollTo(0, 0, false);
        toolbar->ValidateVisibleItems();
        w->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(
            w->Backing(), std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/ui/preview-window.png",
            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/ui/preview-window-", {}, message))
            << message;
        view.DetachFromParent();
        scroller.DetachFromParent();
        window.SetWindowOwner(nullptr);
        preview.SetWindow(nullptr);
    }
    PlatformPreferences::ResetShared();
    PlatformSetStandardFolder(PlatformFolderKind::Preferences, std::nullopt);
}

// A long document is paginated, then made page by page as its pages are shown: its count
// is known at once, the pages up to the one shown are made in order, the whole PDF is
// made when asked for, and a failure ends the document at the last page made.
TEST_F(PrintPreviewView, LongDocumentsAreMadeAsTheirPagesAreShown) {
    constexpr short kPages = 150;
    Supervisor supervisor;
    SamplePrintable source(1, kPages);
    CPPrintPreview preview(supervisor, source, CPPrintFormat(), kTitle);
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    window.Show();
    CPPrintPreviewScrollerView scroller(&window, nullptr, 1, 0, 0, 400, 300, 0, preview);
    CPPrintPreviewView view(nullptr, &scroller, 2, 0, 0, 400, 300, 0, preview);
    scroller.SetScrollingView(&view);
    preview.MakePreview();
    ASSERT_EQ(preview.GetNbOfPages(), kPages);
    EXPECT_TRUE(preview.MakingPages());
    EXPECT_EQ(preview.MadePages(), 0);
    bool enabled = false, checked = false;
    preview.GetCommandState(kCPPreviewLastPage, &enabled, &checked);
    EXPECT_TRUE(enabled);

    // Drawn on page 1: only that page is made; the next one in sight waits for idle time.
    PlatformWindow* w = window.GetCocoaWindow();
    w->Display();
    EXPECT_EQ(preview.MadePages(), 1);
    PlatformAccessibleInfo info;
    view.DescribeAccessibility(info);
    EXPECT_EQ(info.name, "Aperçu ");
    EXPECT_EQ(info.value, "page 1 sur 150");
    EXPECT_TRUE(preview.MakeMorePages(1000 * 60));
    EXPECT_FALSE(preview.MakingPages());
    EXPECT_EQ(preview.MadePages(), kPages);
    for (short p = 1; p <= kPages; ++p) ASSERT_EQ(source.pages[size_t(p - 1)], (SamplePrintable::Printed{p, 1, p}));

    // The pages are shown some at a time: going to a page shows those around it, and
    // the view's image stays within what a view can scroll.
    preview.ZoomTo(2);
    preview.GoToPage(100);
    EXPECT_EQ(preview.FirstShown(), 65);
    EXPECT_EQ(preview.GetCurrentPage(), 100);
    EXPECT_GT(view.GetImageHeight(), 0);
    EXPECT_GT(view.GetImageWidth(), 0);
    view.DescribeAccessibility(info);
    EXPECT_EQ(info.value, "page 100 sur 150");
    preview.DoCommand(kCPPreviewNextPage);
    EXPECT_EQ(preview.GetCurrentPage(), 101);
    preview.DoCommand(kCPPreviewLastPage);
    EXPECT_EQ(preview.FirstShown(), 129);
    EXPECT_EQ(preview.GetCurrentPage(), kPages);
    preview.DoCommand(kCPPreviewFirstPage);
    EXPECT_EQ(preview.FirstShown(), 1);
    EXPECT_EQ(preview.GetCurrentPage(), 1);

    // The whole PDF, the source paginated again.
    source.pages.clear();
    TempFolder t;
    t.Write("long.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    EXPECT_EQ(PdfPageCount(t.Path("long.pdf")), kPages);
    EXPECT_NE(PdfText(t.Path("long.pdf"), kPages).find("Relevé page 150"), std::string::npos);
    EXPECT_EQ(source.pages.size(), size_t(kPages));
    EXPECT_EQ(preview.GetNbOfPages(), kPages);

    // Made again, a failure on page 30 ends the document at page 29.
    source.failOnPage = 30;
    source.failCode = -108;
    preview.MakePreview();
    EXPECT_EQ(preview.GetNbOfPages(), kPages);
    preview.GoToPage(40);
    w->Display();
    EXPECT_EQ(preview.MadePages(), 29);
    EXPECT_EQ(preview.GetNbOfPages(), 29);
    EXPECT_FALSE(preview.MakingPages());
    EXPECT_EQ(preview.GetCurrentPage(), 29);
    view.DetachFromParent();
    scroller.DetachFromParent();
}

// While a page is read, idle time draws ahead the sheets the next page brings into sight
// (their pages made first): paging on then only lays kept pictures on, at any zoom.
TEST_F(PrintPreviewView, TheNextPageIsDrawnAheadWhileAPageIsRead) {
    Supervisor supervisor;
    SamplePrintable source(1, 150);
    CPPrintPreview preview(supervisor, source, CPPrintFormat(), kTitle);
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    window.Show();
    CPPrintPreviewScrollerView scroller(&window, nullptr, 1, 0, 0, 400, 300, 0, preview);
    CPPrintPreviewView view(nullptr, &scroller, 2, 0, 0, 400, 300, 0, preview);
    scroller.SetScrollingView(&view);
    preview.MakePreview();
    PlatformWindow* w = window.GetCocoaWindow();
    for (short zoom : {short(1), short(-1)}) {
        preview.ZoomTo(zoom);
        w->Display();
        EXPECT_FALSE(view.NextPageReady());
        for (int tick = 0; tick < 20 && !view.NextPageReady(); ++tick) view.SpendIdleTime();
        ASSERT_TRUE(view.NextPageReady());
        const int made = PlatformPdfPicturesMade();
        const short page = preview.GetCurrentPage();
        preview.DoCommand(kCPPreviewNextPage);
        w->Display();
        EXPECT_EQ(preview.GetCurrentPage(), page + 1);
        EXPECT_EQ(PlatformPdfPicturesMade(), made) << "zoom " << zoom;
        // Another page shown: the one after it is readied anew.
        EXPECT_FALSE(view.NextPageReady());
    }
    view.DetachFromParent();
    scroller.DetachFromParent();
}

// Asked for the whole PDF before any page is shown, the pagination made is used as it is;
// printed, every page is printed.
TEST(PrintPreview, LongDocumentsGiveTheirWholePdfAndPrintWhole) {
    Supervisor supervisor;
    SamplePrintable source(1, 30);
    CPPrintPreview preview(supervisor, source, CPPrintFormat(), kTitle);
    preview.MakePreview();
    EXPECT_TRUE(preview.MakingPages());
    source.paginatedFor = Rect{};
    TempFolder t;
    t.Write("long.pdf", std::string(preview.PdfData().begin(), preview.PdfData().end()));
    EXPECT_EQ(source.paginatedFor, Rect{});
    EXPECT_EQ(PdfPageCount(t.Path("long.pdf")), 30);
    EXPECT_FALSE(preview.MakingPages());
    EXPECT_EQ(preview.GetNbOfPages(), 30);

    // Printed while its pages are made one by one: every page is printed.
    preview.MakePreview();
    ASSERT_TRUE(preview.MakingPages());
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    PlatformPrintChoice toPdf;
    toPdf.pdfPath = t.Path("imprime.pdf");
    ui.printAnswers = {toPdf};
    ASSERT_TRUE(preview.DoCommand(kCPPrintCommand));
    EXPECT_EQ(PdfPageCount(t.Path("imprime.pdf")), 30);
    EXPECT_NE(PdfText(t.Path("imprime.pdf"), 30).find("Relevé page 30"), std::string::npos);
}
