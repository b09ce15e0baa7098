#include "records/VUVProUserPrefs.h"

#include "core/CPString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr short kColorNamesList = 377;
constexpr int kNamedColors = 11; // the others share the numbered caption, item 12

// Components of the eleven named colours (red, green, blue).
constexpr uint16_t kDefaultComponents[kNamedColors][3] = {
    {0, 0, 0},      {0x9999, 0, 0}, {0, 0, 0x7777},      {0x9999, 0, 0x9999}, {0, 0x5555, 0}, {0, 0, 0x7777},
    {0, 0, 0x7777}, {0x9999, 0, 0}, {0x9999, 0, 0x9999}, {0, 0x5555, 0},      {0, 0, 0x7777},
};

void SetColorName(UserColorItem& item, const unsigned char* text) {
    const size_t n = std::min<size_t>(text[0], sizeof(item.name) - 1);
    item.name[0] = static_cast<unsigned char>(n);
    std::memcpy(item.name + 1, text + 1, n);
}

void InitColors(UserColorItem* colors) {
    for (int i = 0; i < kUserColorsCount; ++i) {
        UserColorItem& item = colors[i];
        if (i < kNamedColors) {
            SetColorName(item, CPString(kColorNamesList, short(i + 1)));
            item.color.red = kDefaultComponents[i][0];
            item.color.green = kDefaultComponents[i][1];
            item.color.blue = kDefaultComponents[i][2];
        } else {
            CPString caption(kColorNamesList, short(kNamedColors + 1));
            char digits[8];
            std::snprintf(digits, sizeof(digits), "%d", i + 1);
            CPStrInsertVar(caption, 1, CPString(digits));
            SetColorName(item, caption);
            item.color = CPRGBColor{};
        }
    }
}

// The display settings sit in both records under the same names.
template <class T> void SwapDisplay(T& r) {
    r.decimales = CPByteSwap(r.decimales);
    r.toolBarPos.ByteSwap();
    for (int i = 0; i < kUserColorsCount; ++i)
        r.colors[i].color.ByteSwap();
    r.titresQtyDecimals = CPByteSwap(r.titresQtyDecimals);
    r.resultDecimals = CPByteSwap(r.resultDecimals);
}

template <class T> void ColorNames(T& r, const CPRecordCoder& code) {
    for (int i = 0; i < kUserColorsCount; ++i)
        code.Text(r.colors[i].name, sizeof(r.colors[i].name));
}

void ProFields(VUVProUserPrefs& r, const CPRecordCoder& code) {
    code.Part(r.header);
    code.Texts(r.passWord);
    ColorNames(r, code);
    r.historiqueDate = code.Date(r.historiqueDate);
    r.lastReloadDate = code.Date(r.lastReloadDate);
    r.reserved = code.Date(r.reserved);
}

} // namespace

// ---------------------------------------------------------------------------
// VUVStdUserPrefs

VUVStdUserPrefs::VUVStdUserPrefs() {
    InitColors(colors);
}

void VUVStdUserPrefs::ByteSwap() {
    SwapDisplay(*this);
}

KAMBRIO_RECORD_CODING(VUVStdUserPrefs, ColorNames<VUVStdUserPrefs>)

// ---------------------------------------------------------------------------
// VUVProUserPrefs

VUVProUserPrefs::VUVProUserPrefs() {
    InitColors(colors);
}

void VUVProUserPrefs::ByteSwap() {
    autoIncrement = CPByteSwap(autoIncrement);
    nbOfFactures = CPByteSwap(nbOfFactures);
    historiqueDate = CPByteSwap(historiqueDate);
    historiqueOffset = CPByteSwap(historiqueOffset);
    lastReloadDate = CPByteSwap(lastReloadDate);
    reserved = CPByteSwap(reserved);
    SwapDisplay(*this);
}

KAMBRIO_RECORD_CODING(VUVProUserPrefs, ProFields)
