// Every benchmark program's entry point: the engine's questions are answered as the
// program answers them, through its dialogs, which the benchmarks' scripted interactions
// answer; then the benchmarks the command line names run.
#include "ui/CPDialogQuestions.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    CPInstallDialogQuestions();
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
