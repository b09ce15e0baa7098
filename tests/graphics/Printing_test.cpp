#include "GoldenCheck.h"
#include "core/CPException.h"
#include "graphics/CPPrintable.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/PrintingFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

PlatformPrintChoice ToPdf(const std::string& path, uint32_t first = 1,
                          uint32_t last = kPlatformPrintAllPages) {
    PlatformPrintChoice c;
    c.pdfPath = path;
    c.firstPage = first;
    c.lastPage = last;
    return c;
}

PlatformPrintChoice ToPrinter(const std::string& name, uint16_t copies = 1) {
    PlatformPrintChoice c;
    c.printer = name;
    c.copies = copies;
    return c;
}

// A scripted print dialog that also keeps what it was opened on.
struct OfferedPrintDialog : PlatformScriptedInteraction {
    std::vector<PlatformPrintChoice> offered;
    bool PrintDialog(int total, const std::vector<std::string>& printers, PlatformPrintChoice& choice) override {
        offered.push_back(choice);
        return PlatformScriptedInteraction::PrintDialog(total, printers, choice);
    }
};

// Prints a printable with the print dialog answered as given; the handler's format.
struct Job {
    explicit Job(CPPrintable& printable) : handler(printable, format) {}
    CPPrintFormat format;
    CPPrintHandler handler;
};

} // namespace

TEST(Printing, A4PortraitByDefaultWithItsRectangles) {
    CPPrintFormat format;
    ASSERT_TRUE(format.FormatAvailable());
    EXPECT_FALSE(format.Paysage());
    EXPECT_EQ(format.GetPaperRect(), (Rect{0, 0, 842, 595}));
    EXPECT_EQ(format.GetDrawingRect(), (Rect{18, 18, 824, 577}));
    const PlatformPageFormat* page = format.GetPageFormat();
    EXPECT_EQ(page->AdjustedPaperRect(), (PlatformPaperRect{-18, -18, 824, 577}));
    EXPECT_EQ(page->AdjustedPageRect(), (PlatformPaperRect{0, 0, 806, 559}));
}

// Stored page setups come back as they were; bytes that are not one give A4 portrait.
TEST(Printing, StoredFormatsRoundTripAndDamagedOnesGiveA4) {
    PlatformPageFormat letter;
    ASSERT_TRUE(letter.SetPaper("Letter"));
    letter.orientation = kPlatformLandscape;
    const std::string good = letter.Flatten();
    ASSERT_EQ(PlatformPageFormat::Unflatten(good), letter);

    auto with = [&](size_t at, char byte) {
        std::string s = good;
        s[at] = byte;
        return s;
    };
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"foreign bytes", "PMPageFormat\x00\x01\x02"},
        {"another tag", with(0, 'X')},
        {"a later version", with(5, 2)},
        {"orientation 0", with(7, 0)},
        {"orientation 9", with(7, 9)},
        {"a width of nothing", with(8, 0).replace(9, 3, std::string(3, '\0'))},
        {"margins past the paper", with(16, char(0x7F))},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a byte too many", good + "x"},
        {"a name longer than said", with(32, 40)},
        {"a control character in the name", with(33, '\n')},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        EXPECT_FALSE(PlatformPageFormat::Unflatten(d.bytes));
        CPPrintFormat format;
        Handle h = PlatformNewHandle(d.bytes.size());
        if (!d.bytes.empty()) std::memcpy(*h, d.bytes.data(), d.bytes.size());
        EXPECT_EQ(format.SetFormatHandle(h), h);
        EXPECT_EQ(format.GetPaperRect(), (Rect{0, 0, 842, 595}));
        EXPECT_FALSE(format.Paysage());
        PlatformDisposeHandle(h);
    }

    // Through the handles a document keeps.
    CPPrintFormat stored;
    Handle h = PlatformNewHandle(good.size());
    std::memcpy(*h, good.data(), good.size());
    stored.SetFormatHandle(h);
    PlatformDisposeHandle(h);
    EXPECT_TRUE(stored.Paysage());
    EXPECT_EQ(stored.GetPaperRect(), (Rect{0, 0, 612, 792}));
    Handle back = stored.GetFormatHandle();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(*back, PlatformGetHandleSize(back)), good);
    PlatformDisposeHandle(back);
}

TEST(Printing, PageSetupDialogEditsTheFormatOnlyWhenAccepted) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.pageSetupAnswers = {PlatformPageSetupChoice{"A5", kPlatformLandscape}, std::nullopt,
                           PlatformPageSetupChoice{"Papyrus", kPlatformPortrait}};
    CPPrintFormat format;
    ASSERT_TRUE(format.PageSetup());
    EXPECT_TRUE(format.Paysage());
    EXPECT_EQ(format.GetPaperRect(), (Rect{0, 0, 420, 595}));
    EXPECT_FALSE(format.PageSetup()); // cancelled
    EXPECT_FALSE(format.PageSetup()); // a paper the dialog does not offer
    EXPECT_EQ(format.GetPaperRect(), (Rect{0, 0, 420, 595}));
    // Headless, nothing asks: cancelled.
    PlatformHeadlessInteraction headless;
    PlatformScopedUI none(headless);
    EXPECT_FALSE(format.PageSetup());
}

// Two pages down to a PDF file: their size, their texts, their look, and the arc of the
// first page where the screen draws it (a quarter from twelve to three o'clock).
TEST(Printing, TwoPageJobToPdf) {
    TempFolder t;
    SamplePrintable printable(1, 2);
    Job job(printable);
    OfferedPrintDialog ui;
    PlatformScopedUI scope(ui);
    ui.printAnswers = {ToPdf(t.Path("relevé.pdf")), ToPdf(t.Path("page2.pdf"), 2, 2)};
    job.handler.PrintDocument(true);
    EXPECT_EQ(printable.paginatedFor, (Rect{18, 18, 824, 577}));
    ASSERT_EQ(ui.Of(PlatformRequestKind::Print).size(), 1u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::Print)[0].value, 2); // the dialog knows the page count
    // It opens on all pages, the next time too after a range was chosen.
    job.handler.PrintDocument(true);
    ASSERT_EQ(ui.offered.size(), 2u);
    for (const PlatformPrintChoice& offered : ui.offered) {
        EXPECT_EQ(offered.firstPage, 1u);
        EXPECT_EQ(offered.lastPage, kPlatformPrintAllPages);
    }
    EXPECT_EQ(PdfPageCount(t.Path("page2.pdf")), 1);

    const std::string pdf = t.Path("relevé.pdf");
    const std::string info = PdfInfo(pdf);
    EXPECT_EQ(PdfPageCount(pdf), 2) << info;
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(PdfText(pdf, 1).find("Relevé page 1"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 2).find("Relevé page 2"), std::string::npos);
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        auto image = PdfPage(pdf, page, 24, t.Path("page-" + std::to_string(page)));
        ASSERT_TRUE(image);
        EXPECT_TRUE(MatchesGolden(*image, "printed-page-" + std::to_string(page)));
    }
    // At 72 dpi a point is a pixel: the quarter lies up and right of the arc's centre.
    auto first = PdfPage(pdf, 1, 72, t.Path("full"));
    ASSERT_TRUE(first);
    const auto painted = [&](int x, int y) { return first->Pixel(x, y) != 0xFFFFFFFFu; };
    EXPECT_TRUE(painted(340, 240));  // up and right
    EXPECT_FALSE(painted(260, 240)); // up and left
    EXPECT_FALSE(painted(340, 360)); // down and right
    EXPECT_FALSE(painted(260, 360)); // down and left
}

TEST(Printing, PagesAreNumberedAlongRowsOrDownColumns) {
    using P = SamplePrintable::Printed;
    const struct {
        const char* name;
        bool acrossFirst;
        std::vector<P> order;
    } cases[] = {
        {"across first", true, {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 1, 2}, {5, 2, 2}, {6, 3, 2}}},
        {"down first", false, {{1, 1, 1}, {2, 1, 2}, {3, 2, 1}, {4, 2, 2}, {5, 3, 1}, {6, 3, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        SamplePrintable printable(3, 2, c.acrossFirst);
        Job job(printable);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        ui.printAnswers = {ToPdf(t.Path("grille.pdf"))};
        job.handler.PrintDocument(true);
        EXPECT_EQ(printable.pages, c.order);
        EXPECT_EQ(PdfPageCount(t.Path("grille.pdf")), 6);
    }
}

TEST(Printing, RangesCancelsAndEmptyJobs) {
    TempFolder t;
    const std::string pdf = t.Path("sortie.pdf");
    {
        SCOPED_TRACE("page 2 of 3");
        SamplePrintable printable(1, 3);
        Job job(printable);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        ui.printAnswers = {ToPdf(pdf, 2, 2)};
        job.handler.PrintDocument(true);
        EXPECT_EQ(printable.pages, (std::vector<SamplePrintable::Printed>{{2, 1, 2}}));
        EXPECT_EQ(PdfPageCount(pdf), 1);
        EXPECT_NE(PdfText(pdf, 1).find("Relevé page 2"), std::string::npos);
        std::remove(pdf.c_str());
    }
    for (const char* name : {"pages 5 to 10 of 3", "dialog cancelled", "no page at all"}) {
        SCOPED_TRACE(name);
        const bool none = std::string(name) == "no page at all";
        SamplePrintable printable(1, none ? 0 : 3);
        Job job(printable);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        if (std::string(name) == "dialog cancelled")
            ui.printAnswers = {std::nullopt};
        else
            ui.printAnswers = {ToPdf(pdf, 5, 10)};
        EXPECT_NO_THROW(job.handler.PrintDocument(true));
        EXPECT_EQ(ui.Of(PlatformRequestKind::Print).size(), 1u); // the dialog is shown first
        EXPECT_TRUE(printable.pages.empty());
        EXPECT_FALSE(t.Has("sortie.pdf"));
    }
}

// Cancelling while a page prints ends the job quietly; another error goes on to the
// caller. Either way nothing is delivered.
TEST(Printing, ErrorsDuringAPage) {
    TempFolder t;
    for (short code : {short(kPlatformPrintCancel), short(-108)}) {
        SCOPED_TRACE(code);
        SamplePrintable printable(1, 3);
        printable.failOnPage = 2;
        printable.failCode = code;
        Job job(printable);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        ui.printAnswers = {ToPdf(t.Path("x.pdf"))};
        if (code == kPlatformPrintCancel) {
            EXPECT_NO_THROW(job.handler.PrintDocument(true));
        } else {
            try {
                job.handler.PrintDocument(true);
                ADD_FAILURE() << "no error";
            } catch (const CPException& e) {
                EXPECT_EQ(e.GetError(), -108);
            }
        }
        // Page 3 is skipped once the job is aborted.
        EXPECT_EQ(printable.pages.size(), 2u);
        EXPECT_FALSE(t.Has("x.pdf"));
    }
}

// On the desktop a printer CUPS lists gets the PDF through lp, called with an argument
// vector: nothing in a name reaches a shell.
TEST(Printing, PrinterGetsThePdfThroughLp) {
    FakeCups cups({"Bureau", "Etage"}, "Bureau");
    SamplePrintable printable(1, 2);
    Job job(printable);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.printAnswers = {ToPrinter("Etage", 2)};
    job.handler.PrintDocument(true);
    const std::vector<std::string> args = cups.LpArguments();
    ASSERT_EQ(args.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.end() - 1),
              (std::vector<std::string>{"-d", "Etage", "-n", "2", "-t", "Kambrio"}));
    // The spooled file is gone once lp has it.
    struct stat st;
    EXPECT_NE(stat(args.back().c_str(), &st), 0);
    const std::string copy = cups.folder.Path("lp-copy.pdf");
    EXPECT_EQ(PdfPageCount(copy), 2);
    EXPECT_NE(PdfText(copy, 2).find("Relevé page 2"), std::string::npos);
}

TEST(Printing, PrintersOutsideCupsListAndFailingLp) {
    SamplePrintable printable(1, 1);
    {
        SCOPED_TRACE("a printer CUPS does not list");
        FakeCups cups({"Bureau"}, "Bureau");
        Job job(printable);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        ui.printAnswers = {ToPrinter("Bureau; touch pwned")};
        job.handler.PrintDocument(true);
        EXPECT_TRUE(cups.LpArguments().empty());
        EXPECT_TRUE(printable.pages.empty());
    }
    {
        SCOPED_TRACE("lp fails");
        FakeCups cups({"Bureau"}, "Bureau", 1);
        Job job(printable);
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        ui.printAnswers = {ToPrinter("Bureau")};
        try {
            job.handler.PrintDocument(true);
            ADD_FAILURE() << "a failed lp was not reported";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), kPlatformPrintGeneralError);
        }
    }
    {
        SCOPED_TRACE("without a dialog: CUPS's default printer");
        FakeCups cups({"Bureau"}, "Bureau");
        Job job(printable);
        job.handler.PrintDocument(false);
        ASSERT_FALSE(cups.LpArguments().empty());
        EXPECT_EQ(cups.LpArguments()[1], "Bureau");
    }
    {
        SCOPED_TRACE("without a dialog nor a default printer");
        FakeCups cups({}, "");
        Job job(printable);
        EXPECT_THROW(job.handler.PrintDocument(false), CPException);
    }
}

TEST(Printing, LpstatAnswersRead) {
    EXPECT_EQ(PlatformParsePrinters("Bureau accepting requests since Sun 13 Dec 2026\n"
                                    "Etage not accepting requests since Mon\n\nbroken\n"),
              (std::vector<std::string>{"Bureau", "Etage"}));
    EXPECT_EQ(PlatformParseDefaultPrinter("system default destination: Bureau\n"), "Bureau");
    EXPECT_EQ(PlatformParseDefaultPrinter("no system default destination\n"), "");
    EXPECT_EQ(PlatformParseDefaultPrinter(""), "");
}

// An event script answers the page-setup and print dialogs of a command.
TEST(Printing, DialogsAnsweredByAnEventScript) {
    TempFolder t;
    PlatformEventPump::Shared().Reset();
    PlatformWindowServer::Shared().Reset();
    PlatformHeadlessBackend backend;
    PlatformScriptOptions options;
    options.baseDir = t.path;
    SamplePrintable printable(1, 3);
    Job job(printable);
    std::vector<bool> setups;
    options.open = [&](const std::string&) {
        setups.push_back(job.format.PageSetup());
        setups.push_back(job.format.PageSetup());
        job.handler.PrintDocument(true);
        job.handler.PrintDocument(true);
        return true;
    };
    PlatformScriptRunner runner(backend, options);
    std::string error;
    ASSERT_TRUE(runner.Load(R"(
answer pagesetup paper=A5 orientation=landscape
answer pagesetup cancel
answer print pdf="out.pdf" pages=1-2
answer print cancel
open "imprimer"
)",
                            error))
        << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }));
    EXPECT_EQ(setups, (std::vector<bool>{true, false}));
    const std::string info = PdfInfo(t.Path("out.pdf"));
    EXPECT_EQ(PdfPageCount(t.Path("out.pdf")), 2) << info;
    EXPECT_NE(info.find("595 x 420 pts"), std::string::npos) << info;
    EXPECT_EQ(printable.pages.size(), 2u); // the cancelled job printed nothing
    for (const char* bad : {"answer print pages=1-2", "answer print pdf=\"a.pdf\" printer=\"b\"",
                            "answer print pdf=\"a.pdf\" pages=2-x", "answer print pdf=\"a.pdf\" copies=0",
                            "answer pagesetup orientation=upside"}) {
        SCOPED_TRACE(bad);
        PlatformScriptRunner again(backend, options);
        ASSERT_TRUE(again.Load(std::string(bad) + "\n", error)) << error;
        EXPECT_FALSE(again.Run([] { PlatformEventPump::Shared().RunMain(); }));
    }
    PlatformWindowServer::Shared().Reset();
    PlatformEventPump::Shared().Reset();
}
