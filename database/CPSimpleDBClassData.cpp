#include "database/CPSimpleDBClassData.h"

#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/TextUtils.h"

#include <cstring>
#include <vector>

void CPSimpleDBStructClassData::GetNthProperty(int32_t n, uint32_t* code) {
    uint32_t found = 0, type = 0;
    int32_t offset = 0, size = 0;
    mStructure.GetPropertyInfos(int16_t(n), found, type, offset, size);
    if (code) *code = found;
}

bool CPSimpleDBStructClassData::GetPropertyInfos(uint32_t code, uint32_t* type, int32_t* size) {
    int16_t index = 0;
    if (!mStructure.FindProperty(code, index)) return false;
    uint32_t found = 0, foundType = 0;
    int32_t offset = 0, foundSize = 0;
    mStructure.GetPropertyInfos(index, found, foundType, offset, foundSize);
    if (type) *type = foundType;
    // Sizes are 16-bit in the descriptions.
    if (size) *size = int16_t(foundSize);
    return true;
}

namespace {

void SetText(unsigned char* text, const char* chars) {
    const size_t length = std::min<size_t>(std::strlen(chars), 255);
    text[0] = uint8_t(length);
    std::memcpy(text + 1, chars, length);
}

void SetNumber(unsigned char* text, long value) { SetText(text, std::to_string(value).c_str()); }

// The width a type takes from text; 0 for a type with no text form.
uint32_t WidthOf(uint32_t type) {
    switch (type) {
    case kCPBoolProperty:
        return 1;
    case kCPCharProperty:
    case kCPCodeProperty:
    case kCPDateProperty:
    case kCPLongProperty:
        return 4;
    case kCPNumProperty:
        return 8;
    case kCPRsidProperty:
    case kCPShortProperty:
        return 2;
    case kCPFSSpecProperty:
        return sizeof(FSSpec);
    default:
        return 0;
    }
}

} // namespace

void CPSimpleDBObjectData::GetProperty(uint32_t code, unsigned char* text) {
    text[0] = 0;
    uint32_t type = 0;
    int32_t size = 0;
    if (!mClassData.GetPropertyInfos(code, &type, &size) || size <= 0) return;
    // A property narrower than its type's value has no text: it is not read past.
    if (type != kCPPStrProperty && uint32_t(size) < WidthOf(type)) return;
    std::vector<uint8_t> buffer(size_t(size), 0);
    GetPropertyData(code, buffer.data(), uint32_t(size));
    switch (type) {
    case kCPBoolProperty:
        SetText(text, buffer[0] ? "Y" : "N");
        break;
    case kCPCharProperty:
    case kCPCodeProperty: {
        uint32_t value = 0;
        std::memcpy(&value, buffer.data(), 4);
        CPString(value).GetString(text);
        break;
    }
    case kCPDateProperty:
    case kCPLongProperty: {
        int32_t value = 0;
        std::memcpy(&value, buffer.data(), 4);
        SetNumber(text, value);
        break;
    }
    case kCPFSSpecProperty: {
        FSSpec spec;
        std::memcpy(&spec, buffer.data(), sizeof(spec));
        CPString(spec).GetString(text);
        break;
    }
    case kCPNumProperty: {
        double value = 0;
        std::memcpy(&value, buffer.data(), 8);
        MacNumToStr(value, text, 2, false);
        break;
    }
    case kCPPStrProperty:
        // Never past the property's bytes, whatever its length byte says.
        CPGetFieldText(buffer.data(), buffer.size(), text);
        break;
    case kCPRsidProperty:
    case kCPShortProperty: {
        int16_t value = 0;
        std::memcpy(&value, buffer.data(), 2);
        SetNumber(text, value);
        break;
    }
    default:
        break;
    }
}

void CPSimpleDBObjectData::SetProperty(uint32_t code, const unsigned char* text) {
    uint32_t type = 0;
    int32_t size = 0;
    if (!mClassData.GetPropertyInfos(code, &type, &size) || size <= 0) return;
    uint8_t value[256] = {0};
    uint32_t width = WidthOf(type);
    switch (type) {
    case kCPBoolProperty: {
        const unsigned char c = text[0] ? text[1] : 0;
        value[0] = (c == 'Y' || c == 'y' || c == 'O' || c == 'o' || c == '1') ? 1 : 0;
        break;
    }
    case kCPCharProperty:
    case kCPCodeProperty: {
        const uint32_t code4 = uint32_t(CPString(text));
        std::memcpy(value, &code4, 4);
        break;
    }
    case kCPDateProperty:
    case kCPLongProperty: {
        const int32_t number = PlatformStringToNum(text);
        std::memcpy(value, &number, 4);
        break;
    }
    case kCPNumProperty: {
        double number = 0;
        if (!MacStrToNum(text, number)) return;
        std::memcpy(value, &number, 8);
        break;
    }
    case kCPPStrProperty: {
        // The text as the property holds it, length byte first, cut to fit.
        const uint32_t length = std::min<uint32_t>(text[0], uint32_t(size) - 1);
        value[0] = uint8_t(length);
        std::memcpy(value + 1, text + 1, length);
        width = length + 1;
        break;
    }
    case kCPRsidProperty:
    case kCPShortProperty: {
        const int16_t number = int16_t(PlatformStringToNum(text));
        std::memcpy(value, &number, 2);
        break;
    }
    default:
        return;
    }
    if (type == kCPFSSpecProperty || width == 0 || width > uint32_t(size)) return;
    SetPropertyData(code, value, width);
}
