// Comparing pictures with a tolerance: a pixel differs when a channel differs by more
// than the tolerance; pictures match when few pixels differ and no group of touching
// differing pixels spans more than 8 by 8 (anti-aliasing noise passes, a moved line
// does not). Goldens are PNG files; on a mismatch the actual picture and a diff are
// written for people to look at. Masked rectangles (what changes from run to run, such
// as a temporary folder's name) are painted one fixed colour in both pictures first,
// so they never count, and the written picture shows them painted.
#pragma once

#include "platform/gfx/PlatformImage.h"

#include <cstdint>
#include <string>
#include <vector>

// A rectangle of pixels left out of a comparison.
struct PlatformImageMask {
    int x = 0, y = 0, width = 0, height = 0;
};
constexpr uint32_t kPlatformImageMaskColour = 0xFFFF00FF;

struct PlatformImageCompareOptions {
    int tolerance = 3;          // per channel, out of 255
    double percent = 0.2;       // of all pixels
    int maxBlob = 8;            // largest side of a group of differing pixels
    std::vector<PlatformImageMask> masks;
};

// A copy of picture with the masks painted (the picture itself when there are none).
PlatformImage PlatformMaskImage(const PlatformImage& picture, const std::vector<PlatformImageMask>& masks);

struct PlatformImageCompareResult {
    bool sameSize = false;
    int differing = 0;
    int largestBlobWidth = 0;
    int largestBlobHeight = 0;
    bool matches = false;
    PlatformImage diff;  // when they do not match: differing pixels red over a faded copy of the golden
    std::string Describe() const;
};

PlatformImageCompareResult PlatformCompareImages(const PlatformImage& actual, const PlatformImage& golden,
                                                 const PlatformImageCompareOptions& options = {});

// Compares with the golden PNG file, which it never writes. On a mismatch or a missing
// golden writes <outPrefix>actual.png (and <outPrefix>diff.png when there is a golden);
// with KAMBRIO_UPDATE_GOLDENS=1 in the environment a matching picture is written there
// too, so that updated goldens are copied over by hand. message says why.
bool PlatformCheckGolden(const PlatformImage& actual, const std::string& goldenPath, const std::string& outPrefix,
                         const PlatformImageCompareOptions& options, std::string& message);
