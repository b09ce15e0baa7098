#include "app/VUVDocumentCheck.h"

#include "app/VUV3Container.h"
#include "app/VUV3UserPreferences.h"
#include "core/CPString.h"
#include "platform/AppleDouble.h"
#include "platform/MacRoman.h"
#include "platform/PathQueries.h"
#include "platform/ResourceFork.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

namespace {

std::string Text(short index, const std::string& value = {}) {
    CPString text(kVUVOpenStrings, index);
    if (!value.empty()) {
        Str255 v = {};
        v[0] = uint8_t(std::min<size_t>(value.size(), 255));
        std::copy_n(value.begin(), v[0], v + 1);
        CPStrInsertVar(text, 1, v);
    }
    const unsigned char* t = text;
    return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
}

bool Denied(int error) {
    return error == EACCES || error == EPERM;
}

} // namespace

std::string VUVDocumentFileProblem(const FSSpec& file, bool expected) {
    const std::string path = PlatformSpecPath(file);
    const PlatformPathKind kind = PlatformKindOfPath(path);
    if (kind == PlatformPathKind::Missing)
        return Text(Denied(errno) ? kVUVOpenDeniedIndex : kVUVOpenNotFoundIndex);
    if (kind == PlatformPathKind::Folder) return Text(kVUVOpenFolderIndex);
    if (int error = PlatformReadableError(path)) return Text(Denied(error) ? kVUVOpenDeniedIndex : kVUVOpenFailedIndex);

    // The sidecar keeps the type and the resources: named by its file name alone.
    const std::string sidecar = PlatformSidecarPath(file);
    const std::string sidecarName = PlatformNameToDisk(file.name).insert(0, "._");
    std::string macName;
    if (!PlatformUTF8ToMacRoman(sidecarName, macName)) macName = "._";
    if (PlatformKindOfPath(sidecar) == PlatformPathKind::Missing) {
        if (Denied(errno)) return Text(kVUVOpenSidecarDeniedIndex, macName);
        return Text(expected ? kVUVOpenSidecarLostIndex : kVUVOpenNoSidecarIndex, macName);
    }
    // Read here rather than through the file layer, which would first settle a journal
    // left beside the document: a look writes nothing.
    std::ifstream in(sidecar, std::ios::binary);
    if (!in) return Text(Denied(errno) ? kVUVOpenSidecarDeniedIndex : kVUVOpenSidecarDamagedIndex, macName);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PlatformAppleDouble parsed;
    int16_t error = kNoErr;
    if (in.bad() || !PlatformAppleDouble::Parse(bytes, parsed, error))
        return Text(error == kEofErr ? kVUVOpenSidecarCutIndex : kVUVOpenSidecarDamagedIndex, macName);
    uint8_t info[32];
    parsed.GetFinderInfo(info);
    const uint32_t type = PlatformFinderInfoType(info);

    switch (type) {
    case kVUVGroupFileType:
    case kVUVOldGroupFileType:
    case kVUVCompteFileType:
        break;
    case 0:
        return Text(kVUVOpenNoTypeIndex);
    default: {
        const char code[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
        return Text(kVUVOpenOtherTypeIndex, std::string(code, 4));
    }
    }
    PlatformResourceFork fork;
    if (parsed.ResourceFork().empty()) return Text(kVUVOpenNoForkIndex);
    if (!PlatformResourceFork::Parse(parsed.ResourceFork(), fork, error)) return Text(kVUVOpenMapDamagedIndex);
    return {};
}
