// The drawing libraries (cairo, pango, gdk-pixbuf and the GLib they stand on) are not
// linked: the program calls them through the stubs made from drawing_functions.txt,
// which come here on the first call of any of them. So `--help`, a listing or a run
// that draws nothing maps none of them, and a run that draws pays for them once.

#include "platform/System.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
extern const char* const kmb_drawing_names[];
extern const std::size_t kmb_drawing_count;
__attribute__((visibility("hidden"))) extern void* kmb_drawing_table[];
void kmb_drawing_resolve();
}

namespace {

// Without them nothing can be drawn and the call that came here cannot be made: the run
// stops with the library's name rather than go on with a function it does not have.
[[noreturn]] void Fail(const std::string& what) {
    const std::string text = "kambrio : " + what + " : rien ne peut être dessiné.";
    std::fprintf(stderr, "%s\n", text.c_str());
    PlatformLog(text);
    _exit(127);
}

}  // namespace

void kmb_drawing_resolve() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Loaded for the life of the process (their types stay registered with GObject);
        // the names are the libraries' run-time names, found when the program was built.
        std::vector<void*> libraries;
        std::string list = KAMBRIO_DRAWING_LIBRARIES;
        for (std::size_t start = 0; start <= list.size();) {
            std::size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            const std::string name = list.substr(start, end - start);
            start = end + 1;
            if (name.empty()) continue;
            void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!library) {
                const char* why = dlerror();
                Fail("la bibliothèque " + name + " ne peut pas être chargée" + (why ? std::string(" (") + why + ")" : ""));
            }
            libraries.push_back(library);
        }
        // Each function is taken from the first library (or what it needs) that has it; the
        // table is filled whole before any call goes through it.
        for (std::size_t i = 0; i < kmb_drawing_count; ++i) {
            void* function = nullptr;
            for (void* library : libraries)
                if ((function = dlsym(library, kmb_drawing_names[i]))) break;
            if (!function) Fail(std::string("la fonction ") + kmb_drawing_names[i] + " manque aux bibliothèques de dessin");
            __atomic_store_n(&kmb_drawing_table[i], function, __ATOMIC_RELEASE);
        }
    });
}
