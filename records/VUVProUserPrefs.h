// The group's main settings: the information record that opens the group's data
// area (VUVProUserPrefs) and the number and display settings it ends with, also
// stored alone by older group files (VUVStdUserPrefs).
#pragma once

#include "records/RecordConventions.h"

using ColorName = unsigned char[21]; // up to 20 characters

#pragma pack(push, 2)

// One of the group's 32 named colours.
struct UserColorItem {
    ColorName name = {};
    uint8_t pad1 = 0;
    CPRGBColor color;
};
static_assert(sizeof(UserColorItem) == 28);
static_assert(offsetof(UserColorItem, name) == 0);
static_assert(offsetof(UserColorItem, color) == 22);

constexpr int kUserColorsCount = 32;
using UserColors = UserColorItem[kUserColorsCount];

// Number and display settings. The colour names come from string list 377.
struct VUVStdUserPrefs {
    VUVStdUserPrefs();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    int16_t decimales = 2; // decimals of amounts
    Boolean milliers = 0;  // separate thousands
    Boolean showToolBar = 1;
    CPPoint toolBarPos{30, 10};
    UserColors colors;
    Boolean columnsSep = 1;
    Boolean linesSep = 1;
    int16_t titresQtyDecimals = 5;
    int16_t resultDecimals = 0;
    Boolean linesListing = 1; // alternate line shading in listings
    uint8_t pad1 = 0;
};
static_assert(sizeof(VUVStdUserPrefs) == 912);
static_assert(offsetof(VUVStdUserPrefs, decimales) == 0);
static_assert(offsetof(VUVStdUserPrefs, milliers) == 2);
static_assert(offsetof(VUVStdUserPrefs, showToolBar) == 3);
static_assert(offsetof(VUVStdUserPrefs, toolBarPos) == 4);
static_assert(offsetof(VUVStdUserPrefs, colors) == 8);
static_assert(offsetof(VUVStdUserPrefs, columnsSep) == 904);
static_assert(offsetof(VUVStdUserPrefs, linesSep) == 905);
static_assert(offsetof(VUVStdUserPrefs, titresQtyDecimals) == 906);
static_assert(offsetof(VUVStdUserPrefs, resultDecimals) == 908);
static_assert(offsetof(VUVStdUserPrefs, linesListing) == 910);

// The group's information record (data kind 1): file and invoice counters, the
// scrambled group password, then the fields of VUVStdUserPrefs at their offsets
// plus 306, so that the group reads them as its own.
struct VUVProUserPrefs {
    static constexpr size_t kDisplayOffset = 306;

    VUVProUserPrefs();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    UserDataHeader header{kUserPrefsDataType};
    FileVersion fileVersion = 0;
    ApplicationVersion creatorAppVersion = 9;
    ApplicationVersion modificationAppVersion = 9;
    uint8_t pad1 = 0;
    DataID autoIncrement = 0; // last invoice number given
    uint32_t nbOfFactures = 0;
    CPDate historiqueDate = 0;
    CPDataSize historiqueOffset = 0; // byte position of the history in the file
    Boolean reload = 0;
    uint8_t pad2 = 0;
    CPDate lastReloadDate = 0;
    uint32_t reserved = 0; // always 0; converted like a date, so it stays 0
    CPCryptVersion crypt = 1;
    uint8_t pad3 = 0;
    Str255 passWord = {}; // scrambled

    // The display settings, as in VUVStdUserPrefs.
    int16_t decimales = 2;
    Boolean milliers = 0;
    Boolean showToolBar = 1;
    CPPoint toolBarPos{30, 10};
    UserColors colors;
    Boolean columnsSep = 1;
    Boolean linesSep = 1;
    int16_t titresQtyDecimals = 5;
    int16_t resultDecimals = 0;
    Boolean linesListing = 1;
    uint8_t pad4 = 0;
};
static_assert(sizeof(VUVProUserPrefs) == 1218);
static_assert(offsetof(VUVProUserPrefs, header) == 0);
static_assert(offsetof(VUVProUserPrefs, fileVersion) == 18);
static_assert(offsetof(VUVProUserPrefs, creatorAppVersion) == 19);
static_assert(offsetof(VUVProUserPrefs, modificationAppVersion) == 20);
static_assert(offsetof(VUVProUserPrefs, autoIncrement) == 22);
static_assert(offsetof(VUVProUserPrefs, nbOfFactures) == 26);
static_assert(offsetof(VUVProUserPrefs, historiqueDate) == 30);
static_assert(offsetof(VUVProUserPrefs, historiqueOffset) == 34);
static_assert(offsetof(VUVProUserPrefs, reload) == 38);
static_assert(offsetof(VUVProUserPrefs, lastReloadDate) == 40);
static_assert(offsetof(VUVProUserPrefs, reserved) == 44);
static_assert(offsetof(VUVProUserPrefs, crypt) == 48);
static_assert(offsetof(VUVProUserPrefs, passWord) == 50);
static_assert(offsetof(VUVProUserPrefs, decimales) == VUVProUserPrefs::kDisplayOffset);
static_assert(offsetof(VUVProUserPrefs, milliers) == VUVProUserPrefs::kDisplayOffset + 2);
static_assert(offsetof(VUVProUserPrefs, showToolBar) == VUVProUserPrefs::kDisplayOffset + 3);
static_assert(offsetof(VUVProUserPrefs, toolBarPos) == VUVProUserPrefs::kDisplayOffset + 4);
static_assert(offsetof(VUVProUserPrefs, colors) == VUVProUserPrefs::kDisplayOffset + 8);
static_assert(offsetof(VUVProUserPrefs, columnsSep) == VUVProUserPrefs::kDisplayOffset + 904);
static_assert(offsetof(VUVProUserPrefs, linesSep) == VUVProUserPrefs::kDisplayOffset + 905);
static_assert(offsetof(VUVProUserPrefs, titresQtyDecimals) == VUVProUserPrefs::kDisplayOffset + 906);
static_assert(offsetof(VUVProUserPrefs, resultDecimals) == VUVProUserPrefs::kDisplayOffset + 908);
static_assert(offsetof(VUVProUserPrefs, linesListing) == VUVProUserPrefs::kDisplayOffset + 910);
static_assert(sizeof(VUVProUserPrefs) == VUVProUserPrefs::kDisplayOffset + sizeof(VUVStdUserPrefs));

#pragma pack(pop)
