// kmb-dlog2win [resources output.RC]: the dialogs of a resource file as dialog templates
// of the Windows resource compiler, with "<output>.h" naming their ids; without arguments
// the files are asked for.
#include "devtools/VUVResourceConverters.h"
#include "devtools/programs/ToolMain.h"

int main(int argc, char** argv) {
    return ToolConvert(
        "kmb-dlog2win", argc, argv, [] { VUVConvertDLOGtoWin(); },
        [](const FSSpec& input, const FSSpec& output) { VUVConvertDLOGtoWin(input, output); });
}
