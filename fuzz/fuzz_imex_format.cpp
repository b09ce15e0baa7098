// Arbitrary bytes applied as a column format to the export and the import dialogs
// (unknown names, fields past 255 characters, no line end, stray TABs and CRs). The
// first byte picks the dialog. Whatever the text, reading stays inside the buffer, the
// columns hold only the dialog's own field names, and the format the dialog then
// writes, applied again, gives back the same columns and the same text.
#include "core/CPString.h"
#include "platform/MemoryHandle.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPImExDialogs.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const char* const kFields[] = {"Nom", "Couleur", "Taux", "Column", ""};

std::string Name(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

std::string Text(Handle h) {
    if (!h) return {};
    std::string out(*h, PlatformGetHandleSize(h));
    PlatformDisposeHandle(h);
    return out;
}

std::vector<std::string> Columns(CPImExDialog& d) {
    CPImExDlgStructure columns(&d);
    std::vector<std::string> out;
    for (int16_t c = 1; c <= columns.GetNbOfRubriques(); ++c) {
        Str255 name = {};
        bool used = false;
        columns.GetRubrique(c, name, used);
        out.push_back(Name(name) + (used ? "+" : "-"));
    }
    return out;
}

void Run(CPImExDialog& d, const uint8_t* data, size_t size) {
    d.SetFormat(data, long(size));
    const std::vector<std::string> first = Columns(d);
    const std::set<std::string> known = {"Nom", "Couleur", "Taux", "Column", ""};
    for (const std::string& c : first) Check(known.count(c.substr(0, c.size() - 1)) == 1);
    const std::string text = Text(d.GetFormat());
    Check(d.SetFormat(text.data(), long(text.size())));
    Check(Columns(d) == first);
    Check(Text(d.GetFormat()) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 16384) return 0;
    PlatformEventPump::Shared().Reset();
    PlatformWindowServer::Shared().Reset();
    auto backend = std::make_unique<PlatformHeadlessBackend>();
    // The bytes after the first in a buffer of their own, so that reading past them shows.
    std::vector<uint8_t> format(data + 1, data + size);
    if (data[0] & 1) {
        CPImportDialog d(reinterpret_cast<const unsigned char*>("\x08Importer"));
        d.AddData(reinterpret_cast<const unsigned char*>("\x03Nom"));
        d.AddData(reinterpret_cast<const unsigned char*>("\x04Taux"));
        d.ClearRubriques(short(4));
        for (const char* f : kFields) {
            if (!*f) continue;
            Str255 name;
            CPStrCopy(reinterpret_cast<const unsigned char*>((std::string(1, char(std::strlen(f))) + f).c_str()),
                      name);
            d.SetRubrique(name, false);
        }
        d.Calibrate();
        Run(d, format.data(), format.size());
    } else {
        CPExportDialog d(reinterpret_cast<const unsigned char*>("\x08" "Exporter"));
        // The record's fields, offered as the callers offer them.
        for (int16_t i = 0; i < 4; ++i) {
            Str255 name;
            CPStrCopy(reinterpret_cast<const unsigned char*>(
                          (std::string(1, char(std::strlen(kFields[i]))) + kFields[i]).c_str()),
                      name);
            d.GetUsedList()->AddStringRow(name, false);
        }
        Run(d, format.data(), format.size());
    }
    backend.reset();
    PlatformWindowServer::Shared().Reset();
    PlatformEventPump::Shared().Reset();
    return 0;
}
