// Compares a picture with tests/goldens/graphics/<name>.png; on a mismatch (and with
// KAMBRIO_UPDATE_GOLDENS=1, always) the actual picture lands in the build folder.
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
