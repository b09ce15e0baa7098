// kmb-exportstrings [source.cp...]: moves the string literals of each source into
// "<base>.r" and "<base>.r.h" and rewrites the source to use them; the source's text
// stays under "<name> (old)". A source whose literal is cut is left as it was.
#include "devtools/VUVResourceConverters.h"
#include "devtools/programs/ToolMain.h"

#include <cstring>

int main(int argc, char** argv) {
    return ToolRun("kmb-exportstrings", [&] {
        if (argc < 2) {
            VUVExportStrings();
            return 0;
        }
        int result = 0;
        for (int i = 1; i < argc; ++i) {
            FSSpec file;
            if (!ToolSpec("kmb-exportstrings", argv[i], &file)) return 2;
            const size_t length = std::strlen(argv[i]);
            if (length < 3 || std::strcmp(argv[i] + length - 3, ".cp") != 0) {
                std::fprintf(stderr, "kmb-exportstrings: %s : pas un source .cp\n", argv[i]);
                result = 2;
                continue;
            }
            if (!VUVExportStrings(file)) {
                std::fprintf(stderr, "kmb-exportstrings: %s : chaîne non terminée\n", argv[i]);
                result = 1;
            }
        }
        return result;
    });
}
