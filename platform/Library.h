// Large libraries a run may never need (the desktop presenter with GTK, the web engine,
// the off-screen GL, the network) are loaded at their first use rather than before
// main: a headless run, a listing or --help maps none of them.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

// Opens a library by its run-time name or path; null when
// it cannot be loaded, after saying once on standard error (and in the log), in French,
// which library is missing and what the program goes on without.
void* PlatformOpenLibrary(const std::string& name, const std::string& without);

// A library whose callers say themselves what its absence costs: opened bound at once,
// without a word; null when it cannot be loaded, *why then holding the system's reason
// (empty when it gives none).
void* PlatformLoadLibrary(const std::string& path, std::string* why = nullptr);
// The function of that name in a library, null when it lacks it; without a word.
void* PlatformFindSymbol(void* library, const char* symbol);

// One of the program's own modules (kambrio-desktop.so, …), looked for in
// $KAMBRIO_MODULE_DIR when set (there only), else beside the program, in ../lib/kambrio
// from it, and where the build put it. Null, said as above, when it is found nowhere or
// a library it needs is missing.
void* PlatformOpenModule(const std::string& file, const std::string& without);

// The folders PlatformOpenModule looks in, in order.
std::vector<std::string> PlatformModuleFolders();

// The function of that name in a library opened above, as the pointer's type; false when
// the library lacks it (said as above, naming the library and the function).
bool PlatformBindSymbol(void* library, const std::string& name, const char* symbol, void** function,
                        const std::string& without);
template <class F>
bool PlatformBind(void* library, const std::string& name, const char* symbol, F& function,
                  const std::string& without) {
    static_assert(std::is_pointer_v<F>);
    void* found = nullptr;
    if (!PlatformBindSymbol(library, name, symbol, &found, without)) return false;
    function = reinterpret_cast<F>(found);
    return true;
}
