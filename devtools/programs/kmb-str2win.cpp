// kmb-str2win [resources output.RC]: the string lists of a resource file as string
// tables of the Windows resource compiler; without arguments the file is asked for.
#include "devtools/VUVResourceConverters.h"
#include "devtools/programs/ToolMain.h"

int main(int argc, char** argv) {
    return ToolConvert(
        "kmb-str2win", argc, argv, [] { VUVConvertSTRtoWin(); },
        [](const FSSpec& input, const FSSpec& output) { VUVConvertSTRtoWin(input, output); });
}
