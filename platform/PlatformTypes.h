// Basic types shared by the platform stand-in and everything above it.
#pragma once

#include <cstddef>
#include <cstdint>

// A four-char code read most significant byte first: CPFourCC("RSRC").
constexpr uint32_t CPFourCC(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}
constexpr uint32_t CPFourCC(char a, char b, char c, char d) {
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}

// Platform error codes, with the values that stored data and callers know them by.
enum : int16_t {
    kNoErr = 0,
    kDirFulErr = -33,
    kDskFulErr = -34,
    kNsvErr = -35,
    kIoErr = -36,
    kBdNamErr = -37,
    kFnOpnErr = -38,
    kEofErr = -39,
    kPosErr = -40,
    kTmfoErr = -42,
    kFnfErr = -43,
    kWPrErr = -44,
    kFLckdErr = -45,
    kVLckdErr = -46,
    kFBsyErr = -47,
    kDupFNErr = -48,
    kOpWrErr = -49,
    kParamErr = -50,
    kUnimpErr = -4, // the operation is not available here
    kPermErr = -54,
    kWrPermErr = -61,
    kDirNFErr = -120,
    kMemFullErr = -108,
    kNilHandleErr = -109,
    kMemWZErr = -111,
    kResNotFound = -192,
    kResFNotFound = -193,
    kAddResFailed = -194,
    kRmvResFailed = -196,
    kMapReadErr = -199,
    kUserCanceledErr = -128,
};
