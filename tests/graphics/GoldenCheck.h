// Compares a picture with tests/goldens/graphics/<name>.png (KAMBRIO_UPDATE_GOLDENS=1
// rewrites it); on a mismatch the actual picture and the diff land in the build folder.
#pragma once

#include "platform/testkit/PlatformImageCompare.h"

#include <gtest/gtest.h>

#include <string>

inline ::testing::AssertionResult MatchesGolden(const PlatformImage& image, const std::string& name) {
    std::string message;
    if (PlatformCheckGolden(image, std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/graphics/" + name + ".png",
                            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/graphics/" + name + "-", {}, message))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << message;
}
