#include "graphics/CPPrintable.h"

#include "core/CPException.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/UserInteraction.h"

#include <cmath>
#include <cstring>

namespace {

short Truncated(double v) {
    return short(std::trunc(v));
}

} // namespace

// ---------------------------------------------------------------- format

CPPrintFormat::CPPrintFormat() : fPageFormat(PlatformPageFormat()), fSettings(PlatformPrintSettings()) {}

Rect CPPrintFormat::GetPaperRect() const {
    if (!fPageFormat) return Rect{0, 0, 400, 600};
    const PlatformPaperRect p = fPageFormat->AdjustedPaperRect();
    return Rect{0, 0, Truncated(p.bottom - p.top), Truncated(p.right - p.left)};
}

// The printable area on the sheet, in the sheet's own coordinates: the page's
// environment has the sheet as its frame, in print and in preview alike.
Rect CPPrintFormat::GetDrawingRect() const {
    if (!fPageFormat) return Rect{20, 20, 380, 580};
    const PlatformPaperRect p = fPageFormat->AdjustedPaperRect(), g = fPageFormat->AdjustedPageRect();
    const short top = Truncated(g.top - p.top), left = Truncated(g.left - p.left);
    return Rect{top, left, short(top + Truncated(g.bottom - g.top)),
                short(left + Truncated(g.right - g.left))};
}

bool CPPrintFormat::PageSetup() {
    return PageSetup([](PlatformPageSetupChoice& choice) { return PlatformUI().PageSetupDialog(choice); });
}

bool CPPrintFormat::PageSetup(const std::function<bool(PlatformPageSetupChoice&)>& ask) {
    return fPageFormat && CPAskPageSetup(*fPageFormat, ask);
}

bool CPAskPageSetup(PlatformPageFormat& format, const std::function<bool(PlatformPageSetupChoice&)>& ask) {
    PlatformPageSetupChoice choice{format.paper, format.orientation, format.scale};
    if (!ask(choice)) return false;
    PlatformPageFormat edited = format;
    // An answer the dialog cannot give (an unknown paper, orientation or scale) changes nothing.
    if (!edited.SetPaper(choice.paper) || choice.orientation < kPlatformPortrait ||
        choice.orientation > kPlatformReverseLandscape || choice.scale < PlatformPageFormat::kMinScale ||
        choice.scale > PlatformPageFormat::kMaxScale)
        return false;
    edited.orientation = choice.orientation;
    edited.scale = choice.scale;
    format = edited;
    return true;
}

Handle CPPrintFormat::SetFormatHandle(Handle h) {
    std::optional<PlatformPageFormat> read;
    if (h && *h) read = PlatformPageFormat::Unflatten(std::string_view(*h, PlatformGetHandleSize(h)));
    fPageFormat = read ? *read : PlatformPageFormat();
    return h;
}

Handle CPPrintFormat::GetFormatHandle() const {
    if (!fPageFormat) return nullptr;
    const std::string bytes = fPageFormat->Flatten();
    Handle h = PlatformNewHandle(bytes.size());
    if (!h) return nullptr;
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// ---------------------------------------------------------------- session

CPPrintSession::CPPrintSession(CPPrintHandler& handler, CPPrintFormat& format)
    : fHandler(handler), fFormat(format) {
    fOpen = StartPrintingSession();
}

CPPrintSession::~CPPrintSession() {
    if (fOpen) EndPrintingSession();
}

bool CPPrintSession::StartPrintingSession() {
    fOpen = true;
    return true;
}

void CPPrintSession::EndPrintingSession() {
    // A job still open here was left by an error: it prints nothing.
    if (fJob) fJob->End(true);
    fJob.reset();
    fHandler.EndPrinting(*this);
    fOpen = false;
}

void CPPrintSession::SetPrintRange(unsigned short first, unsigned short last) {
    if (PlatformPrintSettings* s = fFormat.GetPrintSettings()) {
        s->firstPage = first;
        s->lastPage = last;
    }
}

void CPPrintSession::SetNbOfCopies(unsigned short copies) {
    if (PlatformPrintSettings* s = fFormat.GetPrintSettings()) s->copies = copies;
}

bool CPPrintSession::PrintSetup() {
    PlatformPrintSettings* settings = fFormat.GetPrintSettings();
    if (!fOpen || !settings || !fFormat.FormatAvailable()) return false;
    return CPAskPrintSettings(*settings, [](int total, const std::vector<std::string>& printers,
                                            PlatformPrintChoice& choice) {
        return PlatformUI().PrintDialog(total, printers, choice);
    });
}

bool CPAskPrintSettings(PlatformPrintSettings& settings, const CPPrintChoiceAsker& ask) {
    const PlatformPrinterList printers = PlatformListPrinters();
    PlatformPrintChoice choice;
    choice.printer = settings.printer.empty() ? printers.defaultPrinter : settings.printer;
    choice.pdfPath = settings.pdfPath;
    // The range set before asking bounds the pages a person may choose (the document's
    // pages); the dialog itself opens on all of them, as print dialogs do.
    choice.firstPage = 1;
    choice.lastPage = kPlatformPrintAllPages;
    choice.copies = settings.copies;
    const int total = settings.lastPage == kPlatformPrintAllPages ? 0 : int(settings.lastPage);
    if (!ask(total, printers.printers, choice)) return false;
    return CPApplyPrintChoice(choice, printers, total, settings);
}

short CPPrintSession::GetFirstPageToPrint() {
    const PlatformPrintSettings* s = fFormat.GetPrintSettings();
    return s ? short(s->firstPage) : short(1);
}

short CPPrintSession::GetLastPageToPrint() {
    const PlatformPrintSettings* s = fFormat.GetPrintSettings();
    return s ? short(uint16_t(s->lastPage)) : short(-1);
}

void CPPrintSession::BeginJob() {
    const PlatformPageFormat* page = fFormat.GetPageFormat();
    const PlatformPrintSettings* settings = fFormat.GetPrintSettings();
    if (!page || !settings) throw CPException(short(kPlatformPrintGeneralError));
    PlatformPrintSettings job = *settings;
    // Printed without a dialog and with nowhere chosen yet: CUPS's default printer.
    if (job.pdfPath.empty() && job.printer.empty()) job.printer = PlatformListPrinters().defaultPrinter;
    if (job.pdfPath.empty() && job.printer.empty()) throw CPException(short(kPlatformPrintGeneralError));
    fJob = std::make_unique<PlatformPrintJob>(*page, job, fHandler.JobTitle());
}

int16_t CPPrintSession::EndJob(bool aborted) {
    if (!fJob) return kNoErr;
    const int16_t err = fJob->End(aborted);
    fJob.reset();
    return err;
}

bool CPApplyPrintChoice(const PlatformPrintChoice& choice, const PlatformPrinterList& printers,
                        int totalPages, PlatformPrintSettings& settings) {
    PlatformPrintSettings out = settings;
    out.pdfPath = choice.pdfPath;
    out.printer.clear();
    if (choice.pdfPath.empty()) {
        // Only a printer CUPS lists is handed a job.
        bool known = false;
        for (const std::string& p : printers.printers)
            known = known || p == choice.printer;
        if (!known) return false;
        out.printer = choice.printer;
    }
    out.copies = std::clamp<uint16_t>(choice.copies, 1, 999);
    out.firstPage = std::max<uint32_t>(choice.firstPage, 1);
    out.lastPage = choice.lastPage;
    if (totalPages > 0 && out.lastPage != kPlatformPrintAllPages && out.lastPage > uint32_t(totalPages))
        out.lastPage = uint32_t(totalPages);
    settings = out;
    return true;
}

// ---------------------------------------------------------------- document and page

CPPrintDoc::CPPrintDoc(CPPrintSession& session, CPPrintFormat& format, short pagesAcross, short pagesDown,
                       short firstPage, short lastPage)
    : fSession(&session), fFormat(&format), fAcross(pagesAcross), fDown(pagesDown), fFirst(firstPage),
      fLast(lastPage) {}

bool CPPrintDoc::StartPrinting() {
    if (!fSession) return false;
    fSession->BeginJob();
    return true;
}

void CPPrintDoc::EndPrinting(bool aborted) {
    if (!fSession) return;
    if (const int16_t err = fSession->EndJob(aborted)) throw CPException(short(err));
}

CPPrintPage::CPPrintPage(CPPrintSession& session, CPPrintDoc& doc, CPPrintFormat& format, short page,
                         short column, short row)
    : fSession(&session), fDoc(doc), fFormat(&format),
      fArea((doc.GetFormat() ? doc.GetFormat() : &format)->GetDrawingRect()), fPage(page), fColumn(column),
      fRow(row), fEnv(nullptr) {}

CPPrintPage::~CPPrintPage() = default;

bool CPPrintPage::StartPrinting() {
    PlatformPrintJob* job = fSession ? fSession->GetPrintSession() : nullptr;
    if (!job) throw CPException(short(kPlatformPrintGeneralError));
    PlatformCGContext* context = job->BeginPage();
    if (!context) throw CPException(short(kPlatformPrintGeneralError));
    // The sheet from its top-left corner, y up as printed pages are.
    fOwnEnv = std::make_unique<CPQuartzGraphicEnv>(context, fFormat->GetPaperRect(), false);
    fEnv = fOwnEnv.get();
    return true;
}

void CPPrintPage::EndPrinting() {
    fEnv = nullptr;
    fOwnEnv.reset();
    if (PlatformPrintJob* job = fSession ? fSession->GetPrintSession() : nullptr) job->EndPage();
}

// ---------------------------------------------------------------- scoped levels

bool CPPrintDocSession::StartPrintingDoc() {
    fStarted = fHandler.StartPrintingDoc(*this);
    return fStarted;
}

void CPPrintDocSession::EndPrintingDoc() {
    if (!fStarted) return;
    fStarted = false;
    fHandler.EndPrintingDoc(*this, fAborted);
}

CPPrintDocSession::~CPPrintDocSession() {
    // Reached while an error leaves the job: the document ends aborted, quietly.
    if (!fStarted) return;
    fAborted = true;
    try {
        EndPrintingDoc();
    } catch (const CPException&) {
    }
}

bool CPPrintPageSession::StartPrintingPage() {
    fStarted = fHandler.StartPrintingPage(*this);
    return fStarted;
}

void CPPrintPageSession::EndPrintingPage() {
    if (!fStarted) return;
    fStarted = false;
    fHandler.EndPrintingPage(*this);
}

CPPrintPageSession::~CPPrintPageSession() {
    try {
        EndPrintingPage();
    } catch (const CPException&) {
    }
}

// ---------------------------------------------------------------- handler

bool CPPrintHandler::PrintSetup(short, short) {
    CPPrintFormat fresh;
    return fresh.PageSetup();
}

bool CPPrintHandler::StartPrintingDoc(CPPrintDocSession& docSession) {
    CPSetCursor(0);
    return docSession.GetDoc().StartPrinting();
}

void CPPrintHandler::EndPrintingDoc(CPPrintDocSession& docSession, bool aborted) {
    docSession.GetDoc().EndPrinting(aborted);
}

bool CPPrintHandler::StartPrintingPage(CPPrintPageSession& pageSession) {
    return pageSession.GetPage().StartPrinting();
}

void CPPrintHandler::EndPrintingPage(CPPrintPageSession& pageSession) {
    pageSession.GetPage().EndPrinting();
}

void CPPrintHandler::PrintPage(CPPrintDoc& doc, CPPrintPage& page, Rect r) {
    fPrintable.Print(doc, page, page.GetGraphicContext(), r);
}

void CPPrintHandler::PrintDocument(bool withDialog) {
    short across = 1, down = 1;
    bool acrossFirst = true;
    Rect drawing;
    {
        CPPrintSession first(*this, fFormat);
        drawing = first.GetDrawingRect();
        fPrintable.Paginate(drawing, &across, &down, &acrossFirst);
    }
    const short total = short(across * down);
    CPPrintSession session(*this, fFormat);
    session.SetPrintRange(1, uint16_t(total));
    if (withDialog && !session.PrintSetup()) return;
    if (total <= 0) return;
    short firstPage = session.GetFirstPageToPrint(), lastPage = session.GetLastPageToPrint();
    if (firstPage <= 0) firstPage = 1;
    if (lastPage == -1) lastPage = total;
    if (lastPage < firstPage) lastPage = firstPage;
    if (lastPage > total) lastPage = total;
    session.SetPrintRange(uint16_t(firstPage), uint16_t(lastPage));

    CPPrintDoc doc(session, fFormat, across, down, firstPage, lastPage);
    CPPrintDocSession docSession(*this, session, doc, fFormat);
    if (docSession.StartPrintingDoc()) {
        for (short p = firstPage; p <= lastPage && p > 0; ++p) {
            if (docSession.PrintingAborted()) continue;
            const short n = short(p - 1);
            const short column = acrossFirst ? short(n % across + 1) : short(n / down + 1);
            const short row = acrossFirst ? short(n / across + 1) : short(n % down + 1);
            CPPrintPage page(session, doc, fFormat, p, column, row);
            CPPrintPageSession pageSession(*this, session, doc, page, fFormat);
            try {
                if (pageSession.StartPrintingPage()) PrintPage(doc, page, drawing);
                pageSession.EndPrintingPage();
            } catch (const CPException& e) {
                docSession.SetPrintingAborted(true);
                if (e.GetError() != kPlatformPrintCancel) throw;
            } catch (short code) {
                docSession.SetPrintingAborted(true);
                if (code != kPlatformPrintCancel) throw;
            } catch (...) {
                // Any failure: what was begun is undone, then the failure goes on.
                docSession.SetPrintingAborted(true);
                throw;
            }
            if (p == 32767) break;
        }
    }
    docSession.EndPrintingDoc();
}
