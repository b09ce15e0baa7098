// Every benchmark program answers the engine's questions as the program does: through
// its dialogs, which the benchmarks' scripted interactions answer.
#include "ui/CPDialogQuestions.h"

namespace {

[[maybe_unused]] const bool kInstalled = (CPInstallDialogQuestions(), true);

} // namespace
