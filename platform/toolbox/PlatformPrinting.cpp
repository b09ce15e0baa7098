#include "platform/toolbox/PlatformPrinting.h"

#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Process.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

const std::vector<PlatformPaper>& PlatformPapers() {
    static const std::vector<PlatformPaper> papers = {
        {"A4", 595, 842}, {"A5", 420, 595}, {"A3", 842, 1191}, {"Letter", 612, 792}, {"Legal", 612, 1008}};
    return papers;
}

const PlatformPaper* PlatformFindPaper(std::string_view name) {
    for (const PlatformPaper& p : PlatformPapers())
        if (name == p.name) return &p;
    return nullptr;
}

bool PlatformPageFormat::SetPaper(std::string_view name) {
    const PlatformPaper* p = PlatformFindPaper(name);
    if (!p) return false;
    paper = p->name;
    paperWidth = p->width;
    paperHeight = p->height;
    return true;
}

PlatformPaperRect PlatformPageFormat::AdjustedPaperRect() const {
    // Turned a quarter, the sheet's left and right margins become top and bottom.
    const bool turned = Landscape();
    const double w = turned ? paperHeight : paperWidth, h = turned ? paperWidth : paperHeight;
    const double top = turned ? marginLeft : marginTop, left = turned ? marginTop : marginLeft;
    const double k = 100.0 / scale;
    return {-top * k, -left * k, (h - top) * k, (w - left) * k};
}

PlatformPaperRect PlatformPageFormat::AdjustedPageRect() const {
    const bool turned = Landscape();
    const double w = turned ? paperHeight : paperWidth, h = turned ? paperWidth : paperHeight;
    const double vMargins = turned ? marginLeft + marginRight : marginTop + marginBottom;
    const double hMargins = turned ? marginTop + marginBottom : marginLeft + marginRight;
    const double k = 100.0 / scale;
    return {0, 0, (h - vMargins) * k, (w - hMargins) * k};
}

namespace {

constexpr uint32_t kFormatTag = CPFourCC("KPgF");
// Version 1 has no scale (100 %); version 2 adds it after the paper's name.
constexpr uint16_t kFormatVersion = 1, kScaledFormatVersion = 2;
constexpr size_t kFixedSize = 4 + 2 + 2 + 6 * 4 + 1;
constexpr size_t kMaxPaperName = 31;

void Put16(std::string& out, uint16_t v) {
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, uint16_t(v >> 16));
    Put16(out, uint16_t(v));
}
uint16_t Get16(std::string_view in, size_t at) {
    return uint16_t(uint8_t(in[at]) << 8 | uint8_t(in[at + 1]));
}
uint32_t Get32(std::string_view in, size_t at) {
    return uint32_t(Get16(in, at)) << 16 | Get16(in, at + 2);
}

// Lengths are kept in hundredths of a point.
uint32_t Hundredths(double points) {
    return uint32_t(std::lround(std::max(0.0, points) * 100));
}

} // namespace

std::string PlatformPageFormat::Flatten() const {
    std::string out;
    Put32(out, kFormatTag);
    // Full size keeps the first form, which every stored setup already has.
    Put16(out, scale == 100 ? kFormatVersion : kScaledFormatVersion);
    Put16(out, orientation);
    for (double v : {paperWidth, paperHeight, marginTop, marginLeft, marginBottom, marginRight})
        Put32(out, Hundredths(v));
    const std::string name = paper.substr(0, kMaxPaperName);
    out.push_back(char(name.size()));
    out += name;
    if (scale != 100) Put16(out, scale);
    return out;
}

std::optional<PlatformPageFormat> PlatformPageFormat::Unflatten(std::string_view in) {
    if (in.size() < kFixedSize || Get32(in, 0) != kFormatTag) return std::nullopt;
    const uint16_t version = Get16(in, 4);
    if (version != kFormatVersion && version != kScaledFormatVersion) return std::nullopt;
    const size_t nameLength = uint8_t(in[kFixedSize - 1]);
    const size_t scaleBytes = version == kScaledFormatVersion ? 2 : 0;
    if (nameLength > kMaxPaperName || in.size() != kFixedSize + nameLength + scaleBytes) return std::nullopt;
    PlatformPageFormat f;
    if (scaleBytes) {
        f.scale = Get16(in, kFixedSize + nameLength);
        if (f.scale < kMinScale || f.scale > kMaxScale) return std::nullopt;
    }
    f.orientation = Get16(in, 6);
    if (f.orientation < kPlatformPortrait || f.orientation > kPlatformReverseLandscape) return std::nullopt;
    double v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = Get32(in, 8 + 4 * i) / 100.0;
    f.paperWidth = v[0];
    f.paperHeight = v[1];
    f.marginTop = v[2];
    f.marginLeft = v[3];
    f.marginBottom = v[4];
    f.marginRight = v[5];
    // From one inch to two hundred, with room left to print on.
    for (double side : {f.paperWidth, f.paperHeight})
        if (side < 72 || side > 14400) return std::nullopt;
    if (f.marginTop + f.marginBottom >= f.paperHeight - 36 ||
        f.marginLeft + f.marginRight >= f.paperWidth - 36)
        return std::nullopt;
    f.paper.assign(in.substr(kFixedSize, nameLength));
    for (char c : f.paper)
        if (c < 0x20 || c > 0x7E) return std::nullopt;
    return f;
}

namespace {
PlatformPrintInfo sSharedPrintInfo;
} // namespace

PlatformPrintInfo& PlatformSharedPrintInfo() {
    return sSharedPrintInfo;
}

void PlatformResetSharedPrintInfo() {
    sSharedPrintInfo = PlatformPrintInfo();
}

// ---------------------------------------------------------------- CUPS

std::vector<std::string> PlatformParsePrinters(std::string_view text) {
    // "name accepting requests since …", one printer a line.
    std::vector<std::string> out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t space = line.find(' ');
        if (space == 0 || space == std::string_view::npos) continue;
        if (line.substr(space + 1).rfind("accepting", 0) != 0 &&
            line.substr(space + 1).rfind("not accepting", 0) != 0)
            continue;
        out.emplace_back(line.substr(0, space));
    }
    return out;
}

std::string PlatformParseDefaultPrinter(std::string_view text) {
    // "system default destination: name"; "no system default destination" otherwise.
    constexpr std::string_view kLead = "system default destination: ";
    const size_t at = text.find(kLead);
    if (at == std::string_view::npos || (at > 0 && text[at - 1] != '\n')) return {};
    std::string_view name = text.substr(at + kLead.size());
    name = name.substr(0, name.find_first_of("\r\n "));
    return std::string(name);
}

PlatformPrinterList PlatformListPrinters() {
    PlatformPrinterList list;
    const PlatformProcessResult all = PlatformRunAndWait({"lpstat", "-a"});
    if (all.started && all.status == 0) list.printers = PlatformParsePrinters(all.output);
    const PlatformProcessResult def = PlatformRunAndWait({"lpstat", "-d"});
    if (def.started && def.status == 0) list.defaultPrinter = PlatformParseDefaultPrinter(def.output);
    return list;
}

// ---------------------------------------------------------------- jobs

PlatformPrintJob::PlatformPrintJob(PlatformPageFormat format, PlatformPrintSettings settings,
                                   std::string title)
    : fFormat(std::move(format)), fSettings(std::move(settings)), fTitle(std::move(title)) {}

PlatformPrintJob::~PlatformPrintJob() = default;

PlatformCGContext* PlatformPrintJob::BeginPage() {
    const PlatformPaperRect paper = fFormat.AdjustedPaperRect();
    const float k = fFormat.scale / 100.0f;
    const PlatformFRect box =
        PlatformMakeRect(0, 0, float(paper.right - paper.left) * k, float(paper.bottom - paper.top) * k);
    if (!fContext) {
        fContext = PlatformCGContext::ForPdfData(fData, box);
        if (fContext) fContext->SetPdfTitle(fTitle);
    }
    if (!fContext) return nullptr;
    fContext->BeginPage(box);
    // The page's units are the sheet's divided by the scale.
    if (fFormat.scale != 100) fContext->ScaleCTM(fFormat.scale / 100.0f, fFormat.scale / 100.0f);
    fInPage = true;
    return fContext.get();
}

void PlatformPrintJob::EndPage() {
    if (!fContext || !fInPage) return;
    fContext->EndPage();
    fInPage = false;
    ++fPages;
}

int16_t PlatformPrintJob::End(bool aborted) {
    if (fContext) {
        EndPage();
        fContext->Finish();
        fContext.reset();
    }
    // A cancelled or failed job, or one without a page, prints nothing.
    if (aborted || fPages == 0) return kNoErr;
    return Deliver();
}

int16_t PlatformPrintJob::Deliver() {
    return PlatformDeliverPdf(fSettings, fData, fTitle);
}

int16_t PlatformDeliverPdf(const PlatformPrintSettings& settings, const std::vector<uint8_t>& data,
                           const std::string& title) {
    if (!settings.pdfPath.empty()) return PlatformWritePdfFile(settings.pdfPath, data);
    if (settings.printer.empty()) return kPlatformPrintGeneralError;
    return PlatformSendToPrinter(settings.printer, data, settings.copies, title);
}

int16_t PlatformWritePdfFile(const std::string& path, const std::vector<uint8_t>& data) {
    return PlatformReplaceFile(
        path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), 0644);
}

int16_t PlatformSendToPrinter(const std::string& printer, const std::vector<uint8_t>& data, uint16_t copies,
                              const std::string& title) {
    if (printer.empty() || data.empty()) return kPlatformPrintGeneralError;
    // lp reads the file before it returns; only its owner can read it meanwhile.
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/kambrio-print-XXXXXX.pdf";
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return PlatformErrnoToError(errno);
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += size_t(n);
    }
    const bool complete = written == data.size() && close(fd) == 0;
    if (written != data.size()) close(fd);
    if (!complete) {
        unlink(path.c_str());
        return kPlatformPrintGeneralError;
    }
    const PlatformProcessResult r = PlatformRunAndWait(
        {"lp", "-d", printer, "-n", std::to_string(std::max<uint16_t>(copies, 1)), "-t", title, path});
    unlink(path.c_str());
    return r.started && r.status == 0 ? int16_t(kNoErr) : int16_t(kPlatformPrintGeneralError);
}
