// The imports of other programs' exports, on real files: a 2035 export of 20,000
// entries over five bank accounts (expenses with VAT, income, splits, transfers,
// bordereaux and their lines, private shares) read and imported into a new group with
// its six account files (goal 5 s); and a multi-account export of 100,000 records over
// 20 accounts split into its files (goal 3 s).
//
// Debug build with the sanitizers, on a shared machine under a load of about 20 (wall /
// CPU): the 2035 import 6.6 s / 4.5 s, most of it the account files' block area growing
// as operations are appended and reading the file into its lists; the conversion, once
// it read its source into memory before walking its fields, 6.3 s / 4.9 s (19 s before),
// most of it allocation under the sanitizer. Release build, same machine: the import
// 2.3 s / 0.8 s, the conversion 1.2 s / 0.7 s.
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "bench/BenchFiles.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "group/VUVUserPreferences.h"
#include "import/VUVABC2035File.h"
#include "import/VUVABC2035Import.h"
#include "import/VUVAccountExportConverter.h"
#include "ui/CPWindowOwner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 20000;
constexpr int kBanks = 5;
constexpr int kRecords = 100000;
constexpr int kComptes = 20;

class App : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

std::string Date(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/2035", 1 + n % 28, 1 + (n / 28) % 12);
    return text;
}

std::string Fields(std::vector<std::string> fields, size_t count) {
    fields.resize(count);
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    return line + "\r\n";
}

std::string Bank(int b) {
    return "Banque " + std::to_string(b);
}

std::string Export2035() {
    std::string text = "#Nom\tCabinet\r\n";
    for (int b = 0; b < kBanks; ++b)
        text += Fields({"C", "", "Financiers", Bank(b), "", "5121" + std::to_string(b), "1000,00"}, 21);
    text += Fields({"C", "", "T.V.A.", "TVA 19,6", "", "445660", "", "", "", "19,6"}, 21);
    text += Fields({"C", "", "T.V.A.", "TVA 5,5", "", "445710", "", "", "", "5,5"}, 21);
    for (int c = 0; c < 20; ++c)
        text += Fields({"C", "", c % 2 ? "Recettes" : "Charges", "Catégorie " + std::to_string(c), "",
                        (c % 2 ? "706" : "606") + std::to_string(100 + c), "", "", "", "", "",
                        "Famille " + std::to_string(c % 4)},
                       21);
    for (int t = 0; t < 10; ++t)
        text +=
            Fields({"C", "", "Tiers", "Tiers " + std::to_string(t), "", "401" + std::to_string(100 + t)}, 21);
    text += Fields({"C", "", "Tiers", "Priv\x8E", "", "455000"}, 21);
    for (int a = 0; a < kBanks * 4; ++a)
        text +=
            Fields({a % 2 ? "AT" : "AD", Date(a), "", "Automatique " + std::to_string(a), Bank(a % kBanks),
                    "10,00", "Catégorie " + std::to_string(a % 20), "", "", "", "", "", "", "", "1", "2", ""},
                   17);
    for (int n = 0; n < kEntries; ++n) {
        const std::string bank = Bank(n % kBanks), cat = "Catégorie " + std::to_string(n % 20);
        const std::string flag = n % 3 ? "" : "1";
        switch (n % 8) {
        case 0:
            text += Fields({"D", Date(n), "F" + std::to_string(n), "Achat", bank, "119,60", cat, "100,00",
                            "TVA 19,6", "19,60", "", "", "", "", flag},
                           16);
            break;
        case 1:
            text += Fields({"R", Date(n), "", "Recette", bank, "250,00", cat, "250,00", "", "", "", "", "",
                            "", "", flag},
                           16);
            break;
        case 2:
            text += Fields({"D", Date(n), "", "Partagé", bank, "90,00", cat, "60,00", "Tiers 3", "0,00",
                            "Priv\x8E", "30,00", "", "", flag},
                           16);
            break;
        case 3:
            text += Fields({"T", Date(n), "V" + std::to_string(n), "Virement", bank, "75,00",
                            Bank((n + 1) % kBanks), "75,00", "", "", "", "", "", "", flag},
                           16);
            break;
        case 4:
            text += Fields({"B", Date(n), "BR" + std::to_string(n), "Remise", bank, "300,00", "", "", "", "",
                            "", "", "", "", "", flag},
                           16);
            break;
        case 5:
        case 6:
            text += Fields({"L", Date(n), "CH" + std::to_string(n), "Chèque", Bank((n - n % 8 + 4) % kBanks),
                            "150,00", cat, "150,00", "", "", "", "", "", "", "", ""},
                           16);
            break;
        default:
            text += Fields({"D", Date(n), "", "Personnel", bank, "20,00", "Priv\x8E", "20,00", "", "", "", "",
                            "", "", flag},
                           16);
        }
    }
    return text;
}

void BM_Import2035(benchmark::State& state) {
    BenchScratch scratch;
    setenv("XDG_CONFIG_HOME", (scratch.path + "/config").c_str(), 1);
    CPPreferences::ReloadStore();
    const std::string bytes = Export2035();
    {
        auto app = std::make_unique<App>(scratch.path + "/app");
        app->IContainer();
        int run = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const std::string folder = "run" + std::to_string(run++);
            std::filesystem::create_directories(scratch.path + "/" + folder);
            app->SwitchUserPreferences(scratch.Spec(folder + "/Cabinet"), false);
            state.ResumeTiming();
            CPHandleStream stream;
            int32_t n = int32_t(bytes.size());
            stream.WriteData(bytes.data(), &n);
            CPTabCrStream fields(stream, true);
            VUVABC2035Lists lists;
            VUVReadABC2035(fields, lists);
            std::vector<std::string> made;
            VUVImportABC2035Lists(*VUVGetUserPreferences(), lists, (run % 2) != 0, made);
            if (made.size() != size_t(kBanks + 1)) state.SkipWithError("an account file was not made");
        }
    }
    unsetenv("XDG_CONFIG_HOME");
}
BENCHMARK(BM_Import2035)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ConvertAccountExport(benchmark::State& state) {
    BenchScratch scratch;
    {
        std::ofstream out(scratch.path + "/export.txt", std::ios::binary);
        for (int n = 0; n < kRecords; ++n)
            out << Date(n) << '\t' << (n % 3 ? "" : "x") << "\tOpération " << n << "\tCompte "
                << (n * 7) % kComptes << '\t' << (n % 5 ? "-" : "") << n % 1000 << ",25\tCB\tTiers " << n % 50
                << "\tCatégorie " << n % 30 << "\r\n";
    }
    for (auto _ : state) {
        const VUVAccountExportResult result = VUVConvertAccountExport(scratch.Spec("export.txt"));
        if (result.files.size() != size_t(kComptes) || !result.unreadable.empty())
            state.SkipWithError("the export was not split as it should be");
    }
}
BENCHMARK(BM_ConvertAccountExport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
