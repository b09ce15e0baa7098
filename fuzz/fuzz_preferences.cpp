// The preferences file on arbitrary bytes: it opens (empty when damaged), and every
// value read back has the kind asked for.
#include "platform/Preferences.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/kambrio-fuzz-prefs-" + std::to_string(getpid()) + ".plist";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    {
        PlatformPreferences prefs(path);
        for (const char* key : {"Toolbar Registre Items", "Toolbar Registre Display Mode", "Toolbar Registre Visible"}) {
            (void)prefs.String(key);
            (void)prefs.Integer(key);
            if (auto items = prefs.StringArray(key))
                for (const std::string& item : *items) (void)item.size();
        }
    }
    unlink(path.c_str());
    unlink((path + "-damaged").c_str());
    return 0;
}
