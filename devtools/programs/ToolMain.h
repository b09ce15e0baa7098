// What the tools' programs share: file arguments as references, and errors as messages.
#pragma once

#include "core/CPException.h"
#include "platform/Files.h"

#include <cstdio>
#include <exception>

// The reference of a path given on the command line; false (with a message) when refused.
inline bool ToolSpec(const char* tool, const char* path, FSSpec* spec) {
    if (PlatformPathToSpec(path, spec) == 0) return true;
    std::fprintf(stderr, "%s: %s : nom de fichier refusé\n", tool, path);
    return false;
}

// Runs the tool; an error ends it with the error's code.
template <class F> int ToolRun(const char* tool, F&& run) {
    try {
        return run();
    } catch (const CPException& e) {
        std::fprintf(stderr, "%s: erreur %d\n", tool, e.GetError());
    } catch (short code) {
        std::fprintf(stderr, "%s: erreur %d\n", tool, code);
    }
    return 1;
}

// A converter's run: with a resource file and an output file as arguments, convert(input,
// output); without them, ask() asks for the files.
template <class Ask, class Convert>
int ToolConvert(const char* tool, int argc, char** argv, Ask ask, Convert convert) {
    return ToolRun(tool, [&] {
        if (argc < 3) {
            ask();
            return 0;
        }
        FSSpec input, output;
        if (!ToolSpec(tool, argv[1], &input) || !ToolSpec(tool, argv[2], &output)) return 2;
        convert(input, output);
        return 0;
    });
}
