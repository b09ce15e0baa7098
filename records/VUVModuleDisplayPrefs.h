// Small view settings that several modules and windows store: the currency
// converter, record-list sorting, charts, module display, the global record and
// the small notes' windows.
#pragma once

#include "records/RecordConventions.h"

using CPDataViewerHeaderID = int16_t;
using CPGraphicType = uint8_t;
using CPGraphicColor = uint8_t;

// A currency code as kept in records: its four characters in memory order.
DeviseCode VUVMakeDeviseCode(const char (&code)[5]);

#pragma pack(push, 2)

// The currency converter.
struct VUVEuroConverterPrefs : CPSwapOnlyRecord<VUVEuroConverterPrefs> {
    VUVEuroConverterPrefs();

    void ByteSwap();

    DeviseCode firstDevise = 0; // never swapped
    Montant firstAmount = 0;
    DeviseCode secondDevise = 0; // never swapped
    Montant secondAmount = 0;
    Boolean firstToSecond = 1;
    uint8_t pad1 = 0;
};
static_assert(sizeof(VUVEuroConverterPrefs) == 26);
static_assert(offsetof(VUVEuroConverterPrefs, firstDevise) == 0);
static_assert(offsetof(VUVEuroConverterPrefs, firstAmount) == 4);
static_assert(offsetof(VUVEuroConverterPrefs, secondDevise) == 12);
static_assert(offsetof(VUVEuroConverterPrefs, secondAmount) == 16);
static_assert(offsetof(VUVEuroConverterPrefs, firstToSecond) == 24);

// Sort of a record-list viewer.
struct VUVDataViewerPrefs : CPSwapOnlyRecord<VUVDataViewerPrefs> {
    VUVDataViewerPrefs() = default;

    void ByteSwap() { sortColumn = CPByteSwap(sortColumn); }

    CPDataViewerHeaderID sortColumn = 0;
    Boolean sortAscendant = 1;
    uint8_t pad1 = 0;
};
static_assert(sizeof(VUVDataViewerPrefs) == 4);
static_assert(offsetof(VUVDataViewerPrefs, sortColumn) == 0);
static_assert(offsetof(VUVDataViewerPrefs, sortAscendant) == 2);

// A chart: one-byte fields only, nothing to convert.
struct VUVGraphViewPrefs {
    VUVGraphViewPrefs() = default;

    void ByteSwap() {}
    void Encode(const CPDataEncoding&) {}
    void Decode(const CPDataEncoding&) {}

    CPGraphicType type = 4;
    CPGraphicColor color = 1;
    Boolean showGrid = 1;
    Boolean showLegend = 1;
    Boolean showValues = 1;
    Boolean showValue = 1;
    Boolean showPerCent = 0;
    uint8_t pad1 = 0;
};
static_assert(sizeof(VUVGraphViewPrefs) == 8);
static_assert(offsetof(VUVGraphViewPrefs, type) == 0);
static_assert(offsetof(VUVGraphViewPrefs, color) == 1);
static_assert(offsetof(VUVGraphViewPrefs, showGrid) == 2);
static_assert(offsetof(VUVGraphViewPrefs, showLegend) == 3);
static_assert(offsetof(VUVGraphViewPrefs, showValues) == 4);
static_assert(offsetof(VUVGraphViewPrefs, showValue) == 5);
static_assert(offsetof(VUVGraphViewPrefs, showPerCent) == 6);

// Display settings of a module window; the two values mean what the module that
// stores them says.
struct VUVModuleDisplayPrefs : CPSwapOnlyRecord<VUVModuleDisplayPrefs> {
    VUVModuleDisplayPrefs() = default;

    void ByteSwap() { options = CPByteSwap(options); }

    uint8_t mode = 1;
    uint8_t pad1 = 0;
    uint32_t options = 0xFFFFFFFFu;
};
static_assert(sizeof(VUVModuleDisplayPrefs) == 6);
static_assert(offsetof(VUVModuleDisplayPrefs, mode) == 0);
static_assert(offsetof(VUVModuleDisplayPrefs, options) == 2);

struct VUVGlobalPrefs : CPSwapOnlyRecord<VUVGlobalPrefs> {
    VUVGlobalPrefs() = default;

    void ByteSwap() { userFileRefId = CPByteSwap(userFileRefId); }

    CPResID userFileRefId = 0;
};
static_assert(sizeof(VUVGlobalPrefs) == 2);
static_assert(offsetof(VUVGlobalPrefs, userFileRefId) == 0);

// A small note's window.
struct VUVSmallNoteInfos : CPSwapOnlyRecord<VUVSmallNoteInfos> {
    VUVSmallNoteInfos() = default;

    void ByteSwap() {
        position.ByteSwap();
        color = CPByteSwap(color);
    }

    CPRect position{0, 0, 200, 250};
    int32_t color = 128;
};
static_assert(sizeof(VUVSmallNoteInfos) == 12);
static_assert(offsetof(VUVSmallNoteInfos, position) == 0);
static_assert(offsetof(VUVSmallNoteInfos, color) == 8);

#pragma pack(pop)
