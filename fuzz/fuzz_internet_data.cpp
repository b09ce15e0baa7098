// A downloaded-data file of any bytes: read, rewritten in place, read again. Nothing
// crashes, every record the reader passed over is still there after the rewrite, and
// no line the reader kept is lost.
#include "fuzz/FuzzScratch.h"
#include "import/VUVInternetData.h"

#include "core/CPException.h"

#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

size_t LiveLines(const VUVInternetDataContent& content) {
    size_t n = 0;
    for (const auto& line : content.lines) n += !line.deleted;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScratch scratch;
    FSSpec file;
    if (PlatformPathToSpec(FuzzScratchFolder() + "/Donnees", &file) != kNoErr) std::abort();
    const uint32_t now = 3900000000u;
    try {
        std::string bytes = VUVReadInternetDataBytes(file, true);
        Check(bytes.empty());
        FuzzWriteDataFork(file, std::string_view(reinterpret_cast<const char*>(data), size));
        bytes = VUVReadInternetDataBytes(file, false);
        VUVInternetDataContent content;
        VUVReadInternetData(bytes, now, content);
        // Every other line forgotten, every amount turned round.
        bool flip = false;
        std::vector<VUVInternetDataItem> lines = content.lines.Unpacked();
        for (auto& line : lines) {
            line.forgotten = flip = !flip;
            line.montant = -line.montant;
        }
        const std::string rewritten = VUVRewriteInternetData(
            bytes,
            [&](uint32_t pos) -> const VUVInternetDataItem* {
                for (const auto& line : lines)
                    if (line.filePos == pos) return &line;
                return nullptr;
            },
            VUVInternetDataFormat(), nullptr);
        VUVWriteInternetDataBytes(file, rewritten);
        VUVInternetDataContent again;
        VUVReadInternetData(VUVReadInternetDataBytes(file, false), now, again);
        Check(again.skipped >= content.skipped);
        Check(again.lines.size() + again.skipped >= LiveLines(content) + content.skipped);
    } catch (const CPException&) {
        std::abort(); // the memory volume never fails
    }
    return 0;
}
