// kmb-dlog2win [resources output.RC]: the dialogs of a resource file as dialog templates
// of the Windows resource compiler, with "<output>.h" naming their ids; without arguments
// the files are asked for.
#include "devtools/VUVResourceConverters.h"
#include "devtools/programs/ToolMain.h"

int main(int argc, char** argv) {
    return ToolRun("kmb-dlog2win", [&] {
        if (argc < 3) {
            VUVConvertDLOGtoWin();
            return 0;
        }
        FSSpec input, output;
        if (!ToolSpec("kmb-dlog2win", argv[1], &input) || !ToolSpec("kmb-dlog2win", argv[2], &output)) return 2;
        VUVConvertDLOGtoWin(input, output);
        return 0;
    });
}
