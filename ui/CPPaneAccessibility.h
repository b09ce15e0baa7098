// Texts that panes drawing themselves give screen readers: their names (string list
// 745) and values read from the Mac Roman texts they draw, in UTF-8.
#pragma once

#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"

#include <string>
#include <string_view>

enum : short {
    kCPAccessibleStrings = 745,
    kCPAccessibleSoldes = 1, kCPAccessibleTotaux = 2, kCPAccessiblePlacard = 3, kCPAccessibleRegisterHeader = 4,
    kCPAccessibleDetailHeader = 5, kCPAccessibleColumnTitles = 6, kCPAccessibleDetailBar = 7,
    kCPAccessibleDetailTotaux = 8, kCPAccessibleSeparator = 9, kCPAccessibleCalendar = 10, kCPAccessibleChart = 11,
    kCPAccessibleListDisplay = 12, kCPAccessibleMessageBar = 13, kCPAccessibleListStatus = 14,
    kCPAccessibleList = 15, kCPAccessibleRegisterLines = 16, kCPAccessibleDetailLines = 17,
    kCPAccessibleListHeader = 18, kCPAccessibleViewerHeader = 19, kCPAccessibleWebStatus = 20,
    kCPAccessibleTableCorner = 21, kCPAccessibleViewToolbar = 22, kCPAccessibleEntrySide = 23,
    kCPAccessibleEntryMode = 24, kCPAccessibleEntryPredefined = 25, kCPAccessibleWebPage = 26,
    kCPAccessibleGrid = 27, kCPAccessibleDevise = 28,
};

// A length-prefixed Mac Roman text in UTF-8.
inline std::string CPAccessibleText(const unsigned char* pascal) {
    if (!pascal) return {};
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
}

inline std::string CPAccessibleName(short index) { return CPAccessibleText(CPString(kCPAccessibleStrings, index)); }

// A name with ^0 replaced by a text (an account's name, a list's name).
inline std::string CPAccessibleName(short index, const std::string& param) {
    std::string s = CPAccessibleName(index);
    if (const size_t at = s.find("^0"); at != std::string::npos) s.replace(at, 2, param);
    return s;
}

// Adds one read item ("Solde pointé 1 000,00") to a value, after the separator.
inline void CPAppendAccessibleItem(std::string& value, const std::string& item) {
    if (item.empty()) return;
    if (!value.empty()) value += CPAccessibleName(kCPAccessibleSeparator);
    value += item;
}

// A pane that shows figures or texts without taking part in the conversation: a group
// with a name, read by its value.
inline void CPDescribeAccessibleGroup(PlatformAccessibleInfo& info, short nameIndex, std::string value,
                                      PlatformAccessibleRole role = PlatformAccessibleRole::Group) {
    info.role = role;
    info.name = CPAccessibleName(nameIndex);
    info.value = std::move(value);
}
