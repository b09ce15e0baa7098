#include "ui/CPPrintDialogs.h"

#include "platform/MacRoman.h"
#include "platform/ResourceFork.h"

#include <algorithm>
#include <cstring>

CPPrintDialog::CPPrintDialog(CPPrintFormat& format, short resourceId, short dialogItemCount)
    : fFormat(format), fResourceId(resourceId), fItemCount(dialogItemCount) {}

void CPPrintDialog::InstallCustomDialog() {
    if (fInstalled) return;
    const PlatformResource* list = PlatformAppResources().Find(CPFourCC("DITL"), fResourceId);
    // A list too short to hold its count is no list.
    if (!list || list->data.size() < 2) return;
    const short added = short((uint8_t(list->data[0]) << 8 | uint8_t(list->data[1])) + 1);
    fFirstCustomItem = short(fItemCount + 1);
    fItemCount = short(fItemCount + added);
    fInstalled = true;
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
