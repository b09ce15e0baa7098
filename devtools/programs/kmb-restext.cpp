// kmb-restext [file...]: writes the listing of each stream record store given (or chosen
// in the open dialog, until it is cancelled) to "<file> (desc)" beside it.
#include "devtools/VUVResourceConverters.h"
#include "devtools/programs/ToolMain.h"

int main(int argc, char** argv) {
    return ToolRun("kmb-restext", [&] {
        if (argc < 2) {
            VUVResourcesToText();
            return 0;
        }
        for (int i = 1; i < argc; ++i) {
            FSSpec file;
            if (!ToolSpec("kmb-restext", argv[i], &file)) return 2;
            VUVResourcesToText(file);
        }
        return 0;
    });
}
