// kmb-devtests ROUTINE [options]: runs one developer test routine.
//   dates                      the date builder's self-test (beeps when it is wrong)
//   script                     the currency-rate script of the script folder
//   quotes1 | quotes2          the scrapers (they ask for the currency file)
//   ofx                        the OFX probe
// Hosts: --scripts URL, --quotes1 URL, --quotes2 URL, --ofx URL (scheme and host).
#include "devtools/VUVTestRoutines.h"
#include "devtools/programs/ToolMain.h"

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kmb-devtests dates|script|quotes1|quotes2|ofx [--scripts URL] [--quotes1 URL] "
                             "[--quotes2 URL] [--ofx URL]\n");
        return 2;
    }
    VUVDevTestHosts hosts;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--scripts") hosts.scripts = argv[i + 1];
        else if (option == "--quotes1") hosts.quotesFirst = argv[i + 1];
        else if (option == "--quotes2") hosts.quotesSecond = argv[i + 1];
        else if (option == "--ofx") hosts.ofx = argv[i + 1];
        else {
            std::fprintf(stderr, "kmb-devtests: option inconnue %s\n", argv[i]);
            return 2;
        }
    }
    const std::string routine = argv[1];
    return ToolRun("kmb-devtests", [&] {
        if (routine == "dates") CheckDates();
        else if (routine == "script") TestDevisesScript(hosts);
        else if (routine == "quotes1") TestDevisesOuanda(hosts);
        else if (routine == "quotes2") TestDevisesXE(hosts);
        else if (routine == "ofx") return TestOFXAccess(hosts);
        else {
            std::fprintf(stderr, "kmb-devtests: routine inconnue %s\n", routine.c_str());
            return 2;
        }
        return 0;
    });
}
