// Any sidecar fork and journal bytes: opening gives an error or a fork that writes out
// as a compact fork and reads back the same, never a crash. In the signing mode every
// entry of the journal is given its right sequence number and checksum first, so that
// mutated entries reach the replay instead of stopping at their checksum.
#include "platform/ForkJournal.h"
#include "platform/ResourceFork.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // First two bytes: the high bit chooses the signing mode, the other 15 bits say where
    // the fork ends and the journal begins.
    if (size < 2) return 0;
    const bool sign = (data[0] & 0x80) != 0;
    const size_t split = std::min<size_t>(size - 2, size_t(data[0] & 0x7F) << 8 | data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string_view fork = bytes.substr(0, split);
    const std::string journal =
        sign ? PlatformSignForkJournal(fork, bytes.substr(split)) : std::string(bytes.substr(split));
    std::string out;
    int16_t error;
    bool damaged = false;
    if (!PlatformReplayForkJournal(fork, journal, &out, &error, &damaged)) return 0;
    PlatformResourceFork parsed;
    if (!PlatformResourceFork::Parse(out, parsed, error)) std::abort();
    if (parsed.Serialize() != out) std::abort();
    return 0;
}
