// What every fuzz target shares in the one fuzz program: the target chosen by the name the
// program is started as, allocator settings (the environment's ASAN_OPTIONS still win),
// and the engine's questions answered by the program's dialogs, whose user interaction
// each target sets.
#include "ui/CPDialogQuestions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Each target's entry, compiled under the name KambrioFuzz_<name> (fuzz/CMakeLists.txt).
#define KAMBRIO_FUZZ_TARGET(name) extern "C" int KambrioFuzz_##name(const uint8_t*, size_t);
#include "FuzzTargets.inc"
#undef KAMBRIO_FUZZ_TARGET

namespace {

using FuzzEntry = int (*)(const uint8_t*, size_t);

struct FuzzTarget {
    const char* name;
    FuzzEntry run;
};

#define KAMBRIO_FUZZ_TARGET(name) {#name, KambrioFuzz_##name},
constexpr FuzzTarget kTargets[] = {
#include "FuzzTargets.inc"
};
#undef KAMBRIO_FUZZ_TARGET

FuzzEntry gTarget = nullptr;

// The target a program started as fuzz_<name> runs (a path before it is left out).
FuzzEntry TargetNamed(const char* program) {
    const char* slash = std::strrchr(program, '/');
    const char* file = slash ? slash + 1 : program;
    if (std::strncmp(file, "fuzz_", 5) != 0) return nullptr;
    for (const FuzzTarget& target : kTargets)
        if (std::strcmp(file + 5, target.name) == 0) return target.run;
    return nullptr;
}

} // namespace

// The fuzzer calls it once, before reading its options and before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    gTarget = *argc > 0 ? TargetNamed((*argv)[0]) : nullptr;
    if (!gTarget) {
        std::fprintf(stderr, "%s: no fuzz target of that name; start it as fuzz_<name>, one of:\n",
                     *argc > 0 ? (*argv)[0] : "kambrio_fuzz");
        for (const FuzzTarget& target : kTargets) std::fprintf(stderr, "fuzz_%s\n", target.name);
        std::exit(2);
    }
    CPInstallDialogQuestions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return gTarget(data, size); }

// The file targets make and free thousands of small objects per input: a smaller
// quarantine keeps freed memory warm instead of faulting in fresh pages, filling new
// blocks with a marker byte only costs time (no sanitizer here reads it), and shorter
// allocation stacks are still enough to place a report.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=8";
}
