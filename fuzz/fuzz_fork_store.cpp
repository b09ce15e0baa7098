// Any sidecar fork and journal bytes: opening gives an error or a fork that writes out
// as a compact fork and reads back the same, never a crash.
#include "platform/ForkJournal.h"
#include "platform/ResourceFork.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // First two bytes: where the fork ends and the journal begins.
    if (size < 2) return 0;
    const size_t split = std::min<size_t>(size - 2, size_t(data[0]) << 8 | data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string out;
    int16_t error;
    if (!PlatformReplayForkJournal(bytes.substr(0, split), bytes.substr(split), &out, &error)) return 0;
    PlatformResourceFork fork;
    if (!PlatformResourceFork::Parse(out, fork, error)) std::abort();
    if (fork.Serialize() != out) std::abort();
    return 0;
}
