#include "platform/Library.h"

#include "platform/Files.h"
#include "platform/System.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

// Each missing library is told once: a feature asked for again stays quiet.
void TellMissing(const std::string& library, const std::string& why, const std::string& without) {
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        std::lock_guard lock(mutex);
        if (!told.insert(library).second) return;
    }
    std::string text = "kambrio : la bibliothèque " + library + " ne peut pas être chargée";
    if (!why.empty()) text += " (" + why + ")";
    text += " : " + without + ".";
    std::fprintf(stderr, "%s\n", text.c_str());
    PlatformLog(text);
}

std::string LoadError() {
    const char* why = dlerror();
    return why ? why : std::string();
}

bool IsFile(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

// Bound lazily, as a linked library is: binding every call of a library as large as the
// web engine, and of all it needs, before its first use would cost more than loading it.
// The functions a loader takes are looked up at once (dlsym), and the program's modules
// bind their own calls when loaded (they are linked so): a missing one is told here.
void* PlatformOpenLibrary(const std::string& name, const std::string& without) {
    void* library = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library) TellMissing(name, LoadError(), without);
    return library;
}

void* PlatformLoadLibrary(const std::string& path, std::string* why) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library && why) *why = LoadError();
    return library;
}

void* PlatformFindSymbol(void* library, const char* symbol) {
    return dlsym(library, symbol);
}

std::vector<std::string> PlatformModuleFolders() {
    if (const char* set = std::getenv("KAMBRIO_MODULE_DIR"); set && *set) return {set};
    std::vector<std::string> folders;
    FSSpec program;
    if (PlatformGetExecutable(&program) == 0) {
        folders.push_back(program.folder);
        folders.push_back(program.folder + "/../lib/kambrio");
    }
#ifdef KAMBRIO_MODULE_BUILD_DIR
    // Test programs elsewhere in the build tree find the modules the build made.
    folders.push_back(KAMBRIO_MODULE_BUILD_DIR);
#endif
    return folders;
}

void* PlatformOpenModule(const std::string& file, const std::string& without) {
    const std::vector<std::string> folders = PlatformModuleFolders();
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + file;
        if (!IsFile(path)) continue;
        // Found: what it needs missing is told with the name of what is missing.
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) TellMissing(file, LoadError(), without);
        return module;
    }
    std::string searched;
    for (const std::string& folder : folders) searched += (searched.empty() ? "" : ", ") + folder;
    TellMissing(file, "introuvable dans " + (searched.empty() ? std::string("aucun dossier") : searched), without);
    return nullptr;
}

bool PlatformBindSymbol(void* library, const std::string& name, const char* symbol, void** function,
                        const std::string& without) {
    dlerror();
    *function = library ? dlsym(library, symbol) : nullptr;
    if (*function) return true;
    TellMissing(name, std::string("la fonction ") + symbol + " y manque", without);
    return false;
}
