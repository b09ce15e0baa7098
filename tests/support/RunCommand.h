// A shell command's standard output, for tests that check a file with an outside tool
// (xmllint and the like); empty when the command could not be started.
#pragma once

#include <cstdio>
#include <string>
#include <unistd.h>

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

// The interpreter for the checks written in Python, followed by a space: the system's, whose
// modules come with the system's packages (scripts/deps.sh) and which starts at once where a
// version manager's shim in front of it takes seconds.
inline std::string PythonCommand() {
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3 " : "python3 ";
}
