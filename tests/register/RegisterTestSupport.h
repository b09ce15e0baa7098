// What the register's tests share: a register over any account, dates, and the
// lines written as short words (H7 a header over operation 7, H7- collapsed; O7 an
// operation, O7+ opened; S7.2 its second split; R7 its remainder).
#pragma once

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "register/VUVCompteList.h"

#include <string>
#include <vector>

// A register as the account's displays make one, importing nothing.
class TestCompteList : public VUVCompteList {
public:
    using VUVCompteList::VUVCompteList;
    uint32_t GetModuleType() override { return CPFourCC("eLis"); }
    bool DoUserImport(const FSSpec&, bool) override { return false; }
};

// The line view's selection, as a list of lines.
struct TestLineSelection : VUVCompteList::LineSelection {
    std::vector<uint32_t> lines;
    int cursorChanges = 0;
    std::vector<uint32_t> GetSelectedLines() override { return lines; }
    void SelectOneLine(uint32_t line) override { lines = {line}; }
    void SelectNone() override { lines.clear(); }
    void CursorChanged() override { ++cursorChanges; }
};

inline CPDate D(int y, int m, int d) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

inline std::string Word(const ListDataItem& item) {
    const uint32_t first = item.data.refs[0], second = item.data.refs[1];
    switch (item.type) {
    case kVUVListOperationItem:
        return "O" + std::to_string(first) + (second ? "+" : "");
    case kVUVListSousOperationItem:
        return "S" + std::to_string(second) + "." + std::to_string(first);
    case kVUVListRemainderItem:
        return "R" + std::to_string(second);
    case kVUVListGroupItem:
        return "H" + std::to_string(first) + (second ? "" : "-");
    default:
        return "?" + std::to_string(item.type);
    }
}

inline std::string Words(const CPArray& lines) {
    std::string text;
    for (uint32_t n = 1; n <= lines.GetNumItems(); ++n) {
        ListDataItem item;
        lines.GetArrayItem(n, &item);
        text += (text.empty() ? "" : " ") + Word(item);
    }
    return text;
}

// Every line with the lines of each collapsed group below its header, where
// expanding it would put them.
inline std::string FullWords(VUVCompteList& list) {
    const CPArray& hidden = list.GetHiddenLines();
    std::string text;
    auto add = [&](const ListDataItem& item) { text += (text.empty() ? "" : " ") + Word(item); };
    for (uint32_t n = 1; n <= list.GetNumLines(); ++n) {
        ListDataItem item;
        list.GetListItem(n, &item);
        add(item);
        if (item.type != kVUVListGroupItem || item.data.group.extended) continue;
        const OpRefnum first = item.data.group.op;
        for (uint32_t h = 1; h <= hidden.GetNumItems(); ++h) {
            ListDataItem header;
            hidden.GetArrayItem(h, &header);
            if (header.type != kVUVListGroupItem || header.data.group.op != first) continue;
            for (uint32_t k = h + 1; k <= hidden.GetNumItems(); ++k) {
                ListDataItem below;
                hidden.GetArrayItem(k, &below);
                if (below.type == kVUVListGroupItem) break;
                add(below);
            }
            break;
        }
    }
    return text;
}
