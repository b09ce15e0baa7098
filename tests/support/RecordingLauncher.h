// A desktop that records the programs it would start (xdg-open and its arguments)
// and starts none, while open and reveal requests take the real desktop's way to them.
#pragma once

#include "platform/Desktop.h"

#include <string>
#include <vector>

struct RecordingLauncher : PlatformDesktop {
    std::vector<std::vector<std::string>> runs;
    bool RunProgram(const std::vector<std::string>& argv) override {
        runs.push_back(argv);
        return true;
    }
};
