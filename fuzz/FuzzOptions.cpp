// Allocator settings for every fuzz target (the environment's ASAN_OPTIONS still win),
// and the engine's questions answered by the program's dialogs, whose user interaction
// each target sets.
#include "ui/CPDialogQuestions.h"

// The fuzzer calls it once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CPInstallDialogQuestions();
    return 0;
}

// The file targets make and free thousands of small objects per input: a smaller
// quarantine keeps freed memory warm instead of faulting in fresh pages, filling new
// blocks with a marker byte only costs time (no sanitizer here reads it), and shorter
// allocation stacks are still enough to place a report.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=8";
}
