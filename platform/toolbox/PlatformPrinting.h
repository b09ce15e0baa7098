// The printing service: page formats (paper, orientation, the printable area), print
// settings (pages, copies, where the job goes), print jobs spooled to a PDF drawn by
// cairo and then written to a file or handed to a CUPS printer with `lp`, and the
// printers CUPS knows.
#pragma once

#include "platform/PlatformTypes.h"
#include "platform/gfx/PlatformCGContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The service's status codes: a failure of the service itself, and the user's cancel.
enum : int16_t { kPlatformPrintGeneralError = -30870, kPlatformPrintCancel = 128 };

enum : uint16_t {
    kPlatformPortrait = 1,
    kPlatformLandscape = 2,
    kPlatformReversePortrait = 3,
    kPlatformReverseLandscape = 4,
};

// A rectangle in points, top-left origin, y down.
struct PlatformPaperRect {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const PlatformPaperRect&) const = default;
};

struct PlatformPaper {
    const char* name;
    double width, height; // portrait, points
};
// The papers offered, A4 first.
const std::vector<PlatformPaper>& PlatformPapers();
const PlatformPaper* PlatformFindPaper(std::string_view name);

struct PlatformPageFormat {
    std::string paper = "A4";
    double paperWidth = 595, paperHeight = 842; // portrait, points
    double marginTop = 18, marginLeft = 18, marginBottom = 18, marginRight = 18;
    uint16_t orientation = kPlatformPortrait;
    // Percent: at 50 a page holds twice as much, drawn half as large.
    uint16_t scale = 100;

    bool Landscape() const {
        return orientation == kPlatformLandscape || orientation == kPlatformReverseLandscape;
    }
    // The sheet as printed (turned when landscape, in the page's own units: divided by
    // the scale), relative to the printable area's top-left corner, so its top and left
    // are negative margins.
    PlatformPaperRect AdjustedPaperRect() const;
    // The printable area, from (0, 0).
    PlatformPaperRect AdjustedPageRect() const;
    // The scales the page setup offers, in percent.
    static constexpr uint16_t kMinScale = 10, kMaxScale = 400;
    // The same paper in another orientation; false for an unknown paper name.
    bool SetPaper(std::string_view name);

    // Our own stored form: a tag, a version and the fields, big-endian. Unflatten gives
    // nothing for bytes that are not exactly such a form with sound values.
    std::string Flatten() const;
    static std::optional<PlatformPageFormat> Unflatten(std::string_view bytes);
    bool operator==(const PlatformPageFormat&) const = default;
};

constexpr uint32_t kPlatformPrintAllPages = 0xFFFFFFFF;

struct PlatformPrintSettings {
    uint32_t firstPage = 1;
    uint32_t lastPage = kPlatformPrintAllPages;
    uint16_t copies = 1;
    // Where the job goes: a PDF file (a full path), else the printer of that name.
    std::string pdfPath;
    std::string printer;
    bool operator==(const PlatformPrintSettings&) const = default;
};

// How a printed view is cut into pages along one direction: as it comes, scaled to
// fit, or cut off at the sheet's edge.
enum class PlatformPagination { Auto, Fit, Clip };

// The application's shared print settings: the page format and settings every print
// starts from, with how views are fitted and placed on the sheet. They live for the
// whole run; what a print changes in them stays.
struct PlatformPrintInfo {
    PlatformPageFormat format;
    PlatformPrintSettings settings;
    PlatformPagination horizontalPagination = PlatformPagination::Auto;
    PlatformPagination verticalPagination = PlatformPagination::Auto;
    bool horizontallyCentered = true;
    bool verticallyCentered = true;
};
PlatformPrintInfo& PlatformSharedPrintInfo();
// Back to the first settings (tests).
void PlatformResetSharedPrintInfo();

// The printers CUPS lists (`lpstat -a`) and its default one (`lpstat -d`); empty when
// CUPS has none or cannot be reached.
struct PlatformPrinterList {
    std::vector<std::string> printers;
    std::string defaultPrinter;
};
PlatformPrinterList PlatformListPrinters();
// Reads the two answers of lpstat (exposed for tests).
std::vector<std::string> PlatformParsePrinters(std::string_view lpstatA);
std::string PlatformParseDefaultPrinter(std::string_view lpstatD);

// One print job: pages drawn into an in-memory PDF, delivered when it ends unaborted.
class PlatformPrintJob {
public:
    PlatformPrintJob(PlatformPageFormat format, PlatformPrintSettings settings, std::string title);
    ~PlatformPrintJob();
    PlatformPrintJob(const PlatformPrintJob&) = delete;
    PlatformPrintJob& operator=(const PlatformPrintJob&) = delete;

    // A page the size of the turned sheet; its context is y up from the sheet's
    // bottom-left corner. Null when no page can be begun.
    PlatformCGContext* BeginPage();
    void EndPage();
    int PageCount() const { return fPages; }
    // Finishes the PDF; unaborted with pages, writes it whole to the PDF path (the old
    // file stays until the new one is complete) or gives it to lp. kNoErr or the code
    // of what failed.
    int16_t End(bool aborted);
    // The finished document (after End).
    const std::vector<uint8_t>& Data() const { return fData; }

private:
    int16_t Deliver();
    PlatformPageFormat fFormat;
    PlatformPrintSettings fSettings;
    std::string fTitle;
    std::vector<uint8_t> fData;
    std::unique_ptr<PlatformCGContext> fContext;
    bool fInPage = false;
    int fPages = 0;
};

// A finished PDF delivered as the settings say: written whole to the PDF path, or
// handed to the printer.
int16_t PlatformDeliverPdf(const PlatformPrintSettings& settings, const std::vector<uint8_t>& data,
                           const std::string& title);
// Writes a PDF file whole: beside the old one first, renamed over it once complete.
int16_t PlatformWritePdfFile(const std::string& path, const std::vector<uint8_t>& data);
// Hands a PDF to a CUPS printer through lp; kPlatformPrintGeneralError when lp fails.
int16_t PlatformSendToPrinter(const std::string& printer, const std::vector<uint8_t>& data, uint16_t copies,
                              const std::string& title);
