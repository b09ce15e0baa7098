// Running a helper program and waiting for it: an argument vector handed to the
// program as it stands (posix_spawnp, never a shell), standard input empty or the
// given text, what it writes on its standard output and error collected.
#pragma once

#include <string>
#include <vector>

struct PlatformProcessResult {
    bool started = false; // false: the program could not be run (missing, not executable)
    int status = -1;      // exit status; -1 when it was killed by a signal
    std::string output;   // standard output, at most 1 MB kept
    std::string errors;   // standard error, at most 64 KB kept
};

PlatformProcessResult PlatformRunAndWait(const std::vector<std::string>& argv);
// The same with input written to the program's standard input, then closed; a program
// that stops reading early does not stop this one.
PlatformProcessResult PlatformRunAndWait(const std::vector<std::string>& argv, const std::string& input);

// This process's id.
int PlatformProcessId();
