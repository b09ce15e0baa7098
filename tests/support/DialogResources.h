// Dialog resources for tests: 'DLOG', 'DITL' and 'CNTL' bytes in their published
// layouts, and a resource file that holds them for as long as the object lives (it
// is the current resource file, so the dialog calls find them along the chain).
#pragma once

#include "platform/Files.h"
#include "platform/GrafPort.h"
#include "platform/MemoryHandle.h"
#include "platform/ResourceFile.h"
#include "platform/toolbox/PlatformDialogs.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace testdlg {

inline void Put16(std::string& b, int v) {
    b += char((v >> 8) & 0xFF);
    b += char(v & 0xFF);
}
inline void PutRect(std::string& b, PlatformRect r) {
    Put16(b, r.top);
    Put16(b, r.left);
    Put16(b, r.bottom);
    Put16(b, r.right);
}
inline void PutPascal(std::string& b, const std::string& s) {
    b += char(s.size());
    b += s;
}

inline std::string DLOG(PlatformRect bounds, int16_t ditlId, const std::string& title = "", bool visible = false) {
    std::string b;
    PutRect(b, bounds);
    Put16(b, 5);  // movable modal
    b += char(visible ? 1 : 0);
    b += char(0);
    b += char(0);  // no close box
    b += char(0);
    Put16(b, 0);
    Put16(b, 0);  // reference
    Put16(b, ditlId);
    PutPascal(b, title);
    if (b.size() & 1) b += char(0);
    Put16(b, 0);  // no automatic placement
    return b;
}

struct Item {
    uint8_t type;
    PlatformRect rect;
    std::string data;  // Mac Roman text, or CntlId()
};

inline std::string CntlId(int16_t id) {
    std::string b;
    Put16(b, id);
    return b;
}

inline std::string DITL(const std::vector<Item>& items) {
    std::string b;
    Put16(b, int(items.size()) - 1);
    for (const Item& it : items) {
        b.append(4, '\0');
        PutRect(b, it.rect);
        b += char(it.type);
        b += char(it.data.size());
        b += it.data;
        if (it.data.size() & 1) b += char(0);
    }
    return b;
}

inline std::string CNTL(PlatformRect rect, int16_t proc, int16_t value = 0, int16_t min = 0, int16_t max = 0,
                        const std::string& title = "") {
    std::string b;
    PutRect(b, rect);
    Put16(b, value);
    b += char(1);  // visible
    b += char(0);
    Put16(b, max);
    Put16(b, min);
    Put16(b, proc);
    Put16(b, 0);
    Put16(b, 0);
    PutPascal(b, title);
    return b;
}

// The tab names of a tabs control (its value names the list).
inline std::string TabList(const std::vector<std::string>& names) {
    std::string b;
    Put16(b, 0);
    Put16(b, int(names.size()));
    for (const std::string& n : names) {
        Put16(b, 0);
        PutPascal(b, n);
        b.append(6, '\0');
    }
    return b;
}

// A resource file made current for the object's life.
class Resources {
public:
    Resources() {
        // A folder of this run's own, removed whole at the end: never the temporary folder itself.
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-dlg-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the dialog resources");
        fFolder = pattern;
        PlatformPathToSpec(fFolder + "/dialogs", &fSpec);
        PlatformCreateResFile(fSpec);
        fSaved = PlatformCurResFile();
        fRef = PlatformOpenResFile(fSpec, kPlatformRdWrPerm);
    }
    ~Resources() {
        if (fRef > 0) PlatformCloseResFile(fRef);
        PlatformUseResFile(fSaved);
        std::error_code ec;
        std::filesystem::remove_all(fFolder, ec);
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    bool Ok() const { return fRef > 0; }
    void Add(const char (&type)[5], int16_t id, const std::string& bytes) {
        PlatformUseResFile(fRef);
        Handle h = PlatformNewHandle(bytes.size());
        if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
        PlatformAddResource(h, CPFourCC(type), id, nullptr);
    }
    // A dialog and its item list under the same id.
    void AddDialog(int16_t id, PlatformRect bounds, const std::vector<Item>& items, const std::string& title = "") {
        Add("DLOG", id, DLOG(bounds, id, title));
        Add("DITL", id, DITL(items));
    }

private:
    std::string fFolder;
    FSSpec fSpec{};
    int16_t fSaved = 0;
    int16_t fRef = -1;
};

// The prompt of the program: OK, Annuler, the question (^0) and the answer.
inline std::vector<Item> PromptItems() {
    return {
        {kPlatformCtrlItem | kPlatformBtnCtrl, {96, 290, 116, 362}, "OK"},
        {kPlatformCtrlItem | kPlatformBtnCtrl, {96, 200, 116, 272}, "Annuler"},
        {kPlatformStatText | kPlatformItemDisable, {12, 16, 60, 364}, "^0"},
        {kPlatformEditText, {66, 18, 82, 362}, ""},
    };
}

}  // namespace testdlg
