// kmb-datadict [file]: writes the data dictionary of every stored record to the file
// given, or to the one chosen in the save dialog (nothing is written when it is cancelled).
#include "core/CPException.h"
#include "devtools/VUVDataDescription.h"

#include <cstdio>

int main(int argc, char** argv) {
    try {
        if (argc < 2) {
            GenerateDataDescription();
            return 0;
        }
        FSSpec file;
        if (PlatformPathToSpec(argv[1], &file) != 0) {
            std::fprintf(stderr, "kmb-datadict: %s: nom de fichier refusé\n", argv[1]);
            return 2;
        }
        WriteDataDescriptionFile(file);
    } catch (const CPException& e) {
        std::fprintf(stderr, "kmb-datadict: erreur %d\n", e.GetError());
        return 1;
    }
    return 0;
}
