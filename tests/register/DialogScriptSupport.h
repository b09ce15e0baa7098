// Runs what opens a modal dialog with an event script as the user's input; the
// script's failures are the test's. Pictures are compared with tests/goldens/register.
#pragma once

#include "platform/backend/PlatformHeadless.h"
#include "platform/testkit/PlatformScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

inline bool RunDialogScript(PlatformHeadlessBackend& backend, const char* script, const char* out,
                            const std::function<void()>& program) {
    PlatformScriptOptions options;
    options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register";
    options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/" + out;
    PlatformScriptRunner runner(backend, options);
    std::string error;
    if (!runner.Load(script, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    const bool ok = runner.Run(program);
    for (const std::string& failure : runner.Failures()) ADD_FAILURE() << failure;
    return ok;
}
