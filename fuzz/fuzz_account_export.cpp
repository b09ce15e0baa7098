// Any bytes as another program's export of several accounts: split into files that all
// lie in the source's folder, one per account name, the source left byte for byte; or
// refused as no such export. Records that do not read are named, never written.
#include "core/CPException.h"
#include "fuzz/FuzzScratch.h"
#include "import/VUVAccountExportConverter.h"
#include "platform/UserInteraction.h"

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string ReadAll(const FSSpec& spec) {
    int16_t refNum = 0;
    if (PlatformOpenDF(spec, kPlatformRdPerm, &refNum) != kNoErr) return std::string();
    int32_t length = 0;
    PlatformGetEOF(refNum, &length);
    std::string bytes(size_t(length), '\0');
    PlatformFSRead(refNum, &length, bytes.data());
    PlatformFSClose(refNum);
    bytes.resize(size_t(length));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PlatformHeadlessInteraction ui;
    PlatformSetUI(&ui);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzScratch scratch;
    FSSpec source;
    Check(PlatformPathToSpec(FuzzScratchFolder() + "/export.txt", &source) == kNoErr);
    Check(PlatformCreate(source, CPFourCC("ttxt"), CPFourCC("TEXT")) == kNoErr);
    FuzzWriteDataFork(source, bytes);
    VUVIsAccountExportFile(source);
    try {
        const VUVAccountExportResult result = VUVConvertAccountExport(source);
        std::set<std::string> names;
        for (const FSSpec& file : result.files) {
            Check(file.folder == source.folder);
            Check(
                names.insert(std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0])).second);
            Check(!ReadAll(file).empty()); // at least the title line
        }
        Check(!result.notAnExport || result.files.empty());
    } catch (const CPException&) {
        // A name the volume refuses: the files already written stay.
    }
    Check(ReadAll(source) == bytes);
    return 0;
}
