// A shell command's standard output, for tests that check a file with an outside tool
// (xmllint and the like); empty when the command could not be started.
#pragma once

#include <cstdio>
#include <string>

inline std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}
