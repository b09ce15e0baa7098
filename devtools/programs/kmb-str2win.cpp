// kmb-str2win [resources output.RC]: the string lists of a resource file as string
// tables of the Windows resource compiler; without arguments the file is asked for.
#include "devtools/VUVResourceConverters.h"
#include "devtools/programs/ToolMain.h"

int main(int argc, char** argv) {
    return ToolRun("kmb-str2win", [&] {
        if (argc < 3) {
            VUVConvertSTRtoWin();
            return 0;
        }
        FSSpec input, output;
        if (!ToolSpec("kmb-str2win", argv[1], &input) || !ToolSpec("kmb-str2win", argv[2], &output)) return 2;
        VUVConvertSTRtoWin(input, output);
        return 0;
    });
}
