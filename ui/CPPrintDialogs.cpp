#include "ui/CPPrintDialogs.h"

#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/toolbox/PlatformMenus.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPFileDialogs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

CPPrintDialog::CPPrintDialog(CPPrintFormat& format, short dialogId, short resourceId, CPModalFilterProc filter)
    : CPDialog(dialogId, filter), fFormat(format), fResourceId(resourceId) {}

CPPrintDialog::~CPPrintDialog() = default;

void CPPrintDialog::InstallCustomDialog() {
    if (fInstalled || !fResourceId || !GetDialog()) return;
    const short first = short(GetNbOfItems() + 1);
    // Without its list the dialog keeps its own items only.
    if (!AppendDITL(fResourceId, 2)) return;
    fFirstCustomItem = first;
    fInstalled = true;
}

bool CPPrintDialog::RunModal() {
    if (!GetDialog()) return false;
    InitCustomDialog();
    Show();
    bool accepted = false;
    for (;;) {
        const short item = WaitForAction();
        if (item == GetDefaultItem()) {
            if (!AcceptNow()) continue;
            accepted = true;
            break;
        }
        if (item == GetCancelItem()) break;
        if (IsCustomItem(item))
            HandleItemAction(item);
        else if (item > 0)
            HandleOwnItem(item);
    }
    Hide();
    HandleCloseAction(accepted);
    return accepted;
}

namespace {

enum : short {
    // Page setup
    kPaperItem = 4,
    kPortraitItem = 6,
    kLandscapeItem = 7,
    kScaleItem = 9,
    // Print
    kDestinationItem = 4,
    kFileNameItem = 6,
    kChooseFileItem = 7,
    kCopiesItem = 9,
    kAllPagesItem = 11,
    kRangeItem = 12,
    kFromItem = 13,
    kToItem = 15,
};

constexpr long kMaxCopies = 999, kMaxPages = 32767;

// A pop-up item's menu made of the titles (UTF-8), the one at index chosen.
void FillPopUp(CPDialog& d, short item, const std::vector<std::string>& titles, int chosen) {
    PlatformControlRef c = PlatformGetDialogItemAsControl(d.GetDialog(), item);
    PlatformMenu* menu = PlatformGetControlMenu(c);
    if (!menu) return;
    menu->RemoveAllItems();
    for (const std::string& t : titles) menu->AddItem(std::make_unique<PlatformMenuItem>(t));
    PlatformSetControlValue(c, int16_t(chosen + 1));
}

// The index chosen in a pop-up item, -1 for none.
int PopUpIndex(const CPDialog& d, short item) {
    return PlatformGetControlValue(PlatformGetDialogItemAsControl(d.GetDialog(), item)) - 1;
}

// The titles of a menu resource's items, UTF-8.
std::vector<std::string> MenuTitles(short id) {
    std::vector<std::string> out;
    if (const std::optional<PlatformMenuResource> menu = PlatformReadMenuResource(id))
        for (const PlatformClassicMenuItem& item : menu->items) out.push_back(PlatformMacRomanToUTF8(item.text));
    return out;
}

} // namespace

// ---------------------------------------------------------------- page setup

CPPageSetupDialog::CPPageSetupDialog(CPPrintFormat& format, short resourceId, CPModalFilterProc filter)
    : CPPrintDialog(format, kCPPageSetupDialogId, resourceId, filter) {
    SetThis();
    InstallCustomDialog();
}

CPPageSetupDialog::~CPPageSetupDialog() = default;

bool CPPageSetupDialog::Display() {
    return GetFormat().PageSetup([this](PlatformPageSetupChoice& choice) { return Run(choice); });
}

bool CPPageSetupDialog::Run(PlatformPageSetupChoice& choice) {
    if (!GetDialog()) return false;
    // The papers in the service's order, named as the menu resource names them.
    const std::vector<std::string> labels = MenuTitles(kCPPaperMenuId);
    std::vector<std::string> titles;
    int chosen = 0;
    for (size_t i = 0; i < PlatformPapers().size(); ++i) {
        const PlatformPaper& paper = PlatformPapers()[i];
        titles.push_back(i < labels.size() ? labels[i] : paper.name);
        if (choice.paper == paper.name) chosen = int(i);
    }
    FillPopUp(*this, kPaperItem, titles, chosen);
    const bool landscape = choice.orientation == kPlatformLandscape || choice.orientation == kPlatformReverseLandscape;
    fPortrait = std::make_unique<CPDialogRadioButton>(this, kPortraitItem, kPortraitItem, kLandscapeItem, !landscape);
    fLandscape = std::make_unique<CPDialogRadioButton>(this, kLandscapeItem, kPortraitItem, kLandscapeItem, landscape);
    fScale = std::make_unique<CPDialogMinMaxLongTextItem>(this, kScaleItem, choice.scale, PlatformPageFormat::kMinScale,
                                                          PlatformPageFormat::kMaxScale, true);
    SetFocusItem(kScaleItem);
    if (!RunModal()) return false;
    const int paper = PopUpIndex(*this, kPaperItem);
    if (paper >= 0 && size_t(paper) < PlatformPapers().size()) choice.paper = PlatformPapers()[size_t(paper)].name;
    // A reversed orientation stays reversed while its side is kept.
    if (fLandscape->GetValue() != landscape) choice.orientation = fLandscape->GetValue() ? kPlatformLandscape : kPlatformPortrait;
    choice.scale = uint16_t(fScale->GetLong());
    return true;
}

// ---------------------------------------------------------------- print

CPPrintJobDialog::CPPrintJobDialog(CPPrintFormat& format, short resourceId, CPModalFilterProc filter)
    : CPPrintDialog(format, kCPPrintJobDialogId, resourceId, filter) {
    SetThis();
    InstallCustomDialog();
}

CPPrintJobDialog::~CPPrintJobDialog() = default;

bool CPPrintJobDialog::Display() {
    PlatformPrintSettings* settings = GetFormat().GetPrintSettings();
    if (!settings) return false;
    return CPAskPrintSettings(*settings, [this](int total, const std::vector<std::string>& printers,
                                                PlatformPrintChoice& choice) { return Run(total, printers, choice); });
}

bool CPPrintJobDialog::Run(int totalPages, const std::vector<std::string>& printers, PlatformPrintChoice& choice) {
    if (!GetDialog()) return false;
    fPrinters = printers;
    fPdfPath = choice.pdfPath;
    std::vector<std::string> titles = printers;
    const std::vector<std::string> last = MenuTitles(kCPDestinationMenuId);
    titles.push_back(last.empty() ? std::string("PDF") : last.front());
    // The printer asked for, else the first one; the PDF file when asked or when CUPS has none.
    int chosen = int(printers.size());
    if (choice.pdfPath.empty() && !printers.empty()) {
        chosen = 0;
        for (size_t i = 0; i < printers.size(); ++i)
            if (printers[i] == choice.printer) chosen = int(i);
    }
    FillPopUp(*this, kDestinationItem, titles, chosen);
    ShowDestination();

    const long pages = totalPages > 0 ? totalPages : kMaxPages;
    const bool all = choice.firstPage <= 1 && choice.lastPage == kPlatformPrintAllPages;
    fCopies = std::make_unique<CPDialogMinMaxLongTextItem>(this, kCopiesItem, std::clamp<long>(choice.copies, 1, kMaxCopies),
                                                           1, kMaxCopies, true);
    fAll = std::make_unique<CPDialogRadioButton>(this, kAllPagesItem, kAllPagesItem, kRangeItem, all);
    fRange = std::make_unique<CPDialogRadioButton>(this, kRangeItem, kAllPagesItem, kRangeItem, !all);
    const long first = std::clamp<long>(choice.firstPage, 1, pages);
    const long lastPage = choice.lastPage == kPlatformPrintAllPages ? pages : std::clamp<long>(choice.lastPage, first, pages);
    fFrom = std::make_unique<CPDialogMinMaxLongTextItem>(this, kFromItem, first, 1, pages, false);
    fTo = std::make_unique<CPDialogMinMaxLongTextItem>(this, kToItem, totalPages > 0 || !all ? lastPage : first, 1,
                                                       pages, false);
    SetFocusItem(kCopiesItem);
    if (!RunModal()) return false;

    const bool pdf = PdfChosen();
    choice.pdfPath = pdf ? fPdfPath : std::string();
    choice.printer = pdf ? std::string() : fPrinters[size_t(PopUpIndex(*this, kDestinationItem))];
    choice.copies = uint16_t(fCopies->GetLong());
    if (fRange->GetValue()) {
        // Pages given backwards are the same pages.
        const long a = fFrom->GetLong(), b = fTo->GetLong();
        choice.firstPage = uint32_t(std::min(a, b));
        choice.lastPage = uint32_t(std::max(a, b));
    } else {
        choice.firstPage = 1;
        choice.lastPage = kPlatformPrintAllPages;
    }
    return true;
}

bool CPPrintJobDialog::PdfChosen() {
    const int i = PopUpIndex(*this, kDestinationItem);
    return i < 0 || size_t(i) >= fPrinters.size();
}

// The file's name is shown, and the button to choose it offered, only for a PDF file.
void CPPrintJobDialog::ShowDestination() {
    const bool pdf = PdfChosen();
    const std::string name = std::filesystem::path(fPdfPath).filename().string();
    std::string mac;
    if (!PlatformUTF8ToMacRoman(name, mac)) mac = "?";
    PlatformSetDialogItemText(GetDialog(), kFileNameItem, pdf ? mac : std::string());
    SetItemEnable(kChooseFileItem, pdf);
    PlatformControlRef button = PlatformGetDialogItemAsControl(GetDialog(), kChooseFileItem);
    if (pdf)
        PlatformActivateControl(button);
    else
        PlatformDeactivateControl(button);
}

bool CPPrintJobDialog::ChooseFile() {
    FSSpec file;
    bool replacing = false;
    std::string mac;
    const std::string name = fPdfPath.empty() ? std::string() : std::filesystem::path(fPdfPath).filename().string();
    if (!PlatformUTF8ToMacRoman(name, mac)) mac.clear();
    unsigned char defaultName[256];
    CPDialogSetPString(mac, defaultName);
    if (!CPStandardSaveFile(nullptr, defaultName, nullptr, CPFourCC("PDF "), &file, &replacing)) return false;
    fPdfPath = PlatformSpecPath(file);
    ShowDestination();
    return true;
}

void CPPrintJobDialog::HandleOwnItem(short item) {
    switch (item) {
    case kDestinationItem: ShowDestination(); break;
    case kChooseFileItem:
        if (PdfChosen()) ChooseFile();
        break;
    case kAllPagesItem:
    case kRangeItem: HandleDefaultAction(item); break;
    // Typing a page chooses the range.
    case kFromItem:
    case kToItem: fRange->SetValue(true); break;
    default: break;
    }
}

bool CPPrintJobDialog::AcceptNow() {
    if (!IsValidDialog(kCopiesItem, kCopiesItem)) return false;
    if (fRange->GetValue() && !IsValidDialog(kFromItem, kToItem)) return false;
    // A PDF file without its name asks for it; cancelled, the dialog stays.
    return !PdfChosen() || !fPdfPath.empty() || ChooseFile();
}

bool CPRunPageSetupDialog(PlatformPageSetupChoice& choice) {
    CPPrintFormat scratch;
    CPPageSetupDialog dialog(scratch);
    return dialog.Run(choice);
}

bool CPRunPrintDialog(int totalPages, const std::vector<std::string>& printers, PlatformPrintChoice& choice) {
    CPPrintFormat scratch;
    CPPrintJobDialog dialog(scratch);
    return dialog.Run(totalPages, printers, choice);
}

namespace {

void CopyName(const unsigned char* from, unsigned char* to) {
    if (!from) {
        to[0] = 0;
        return;
    }
    std::memcpy(to, from, size_t(from[0]) + 1);
}

void SetFromUTF8(const std::string& utf8, unsigned char* to) {
    std::string roman;
    if (!PlatformUTF8ToMacRoman(utf8, roman)) roman.clear();
    to[0] = uint8_t(std::min<size_t>(roman.size(), 255));
    std::memcpy(to + 1, roman.data(), to[0]);
}

std::string ToUTF8(const unsigned char* name) {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
}

} // namespace

CPPrinter::CPPrinter() {
    GetCurrentPrinter();
}

CPPrinter::CPPrinter(const unsigned char* name, bool) {
    CopyName(name, fName);
}

void CPPrinter::SetName(const unsigned char* name, bool) {
    CopyName(name, fName);
}

bool CPPrinter::Exists() {
    if (fName[0] == 0) return false;
    const std::string name = ToUTF8(fName);
    const PlatformPrinterList list = PlatformListPrinters();
    return std::find(list.printers.begin(), list.printers.end(), name) != list.printers.end();
}

void CPPrinter::GetCurrentPrinter() {
    SetFromUTF8(PlatformListPrinters().defaultPrinter, fName);
}

bool CPPrinter::DriverToPrinter(const unsigned char* driver, unsigned char* printer) {
    CopyName(driver, printer);
    return true;
}
