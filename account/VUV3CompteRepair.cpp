#include "account/VUV3CompteRepair.h"

#include "account/VUV3Compte.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPString.h"
#include "platform/ResourceFile.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

void SetMessage(unsigned char* message, short index) {
    CPString text{kVUV3RepairStrings, index};
    std::memcpy(message, static_cast<const unsigned char*>(text), text.GetLength() + 1u);
}

// The whole data fork, or false with the message of the failing step.
bool ReadDataFork(const FSSpec& spec, std::vector<unsigned char>& bytes, short openIndex, short sizeIndex,
                  short readIndex, unsigned char* message) {
    CPFileStream stream(spec);
    try {
        stream.Open(kCPReadAccess);
    } catch (...) {
        SetMessage(message, openIndex);
        return false;
    }
    try {
        bytes.assign(size_t(stream.GetLength()), 0);
    } catch (...) {
        SetMessage(message, sizeIndex);
        return false;
    }
    try {
        if (!bytes.empty()) stream.ReadData(bytes.data(), int32_t(bytes.size()));
        stream.Close();
    } catch (...) {
        SetMessage(message, readIndex);
        return false;
    }
    return true;
}

} // namespace

bool VUV3RepairCompteData(const FSSpec& source, bool repair, const FSSpec& target, bool& damaged,
                          unsigned char* message) {
    message[0] = 0;
    damaged = false;
    std::vector<unsigned char> bytes;
    if (!ReadDataFork(source, bytes, 62, 64, 65, message)) return false;
    if (bytes.size() < size_t(kVUV3CompteHeaderSize)) {
        SetMessage(message, 66);
        return false;
    }
    const CPMacPowerPCEncoding encoding;
    VUV3CompteInfos infos;
    std::memcpy(static_cast<void*>(&infos), bytes.data(), sizeof infos);
    infos.Decode(encoding);
    unsigned char header[kVUV3CompteHeaderSize] = {};
    bool zeroHeader = false;
    if (infos.fileVersion != kVUV3CompteFileVersion) {
        if (!repair) {
            SetMessage(message, 67);
            return false;
        }
        // An empty header: no password, no sums, the group's currency.
        damaged = true;
        zeroHeader = true;
    } else {
        VUV3EncodeCompteInfos(infos, encoding, header);
    }
    const uint32_t history = zeroHeader ? 0 : infos.historiqueOffset;

    std::vector<unsigned char> out;
    if (repair) out.assign(header, header + kVUV3CompteHeaderSize);
    uint32_t droppedInHistory = 0;
    for (size_t position = kVUV3CompteHeaderSize; position + kVUV3CompteBlockSize <= bytes.size();
         position += kVUV3CompteBlockSize) {
        VUV3CompteDataHeader block;
        VUV3DecodeDataHeader(&bytes[position], encoding, block);
        const bool known = block.type == kOperationDataType || block.type == kSousOperationDataType;
        if (block.marker == kDataMarker && block.type == kObjectStreamDataType) break;
        if (block.marker != kDataMarker || !known) {
            if (!repair) {
                SetMessage(message, block.marker != kDataMarker ? 69 : 72);
                return false;
            }
            damaged = true;
            if (position < size_t(kVUV3CompteHeaderSize) + history) droppedInHistory += kVUV3CompteBlockSize;
            continue;
        }
        if (repair) out.insert(out.end(), &bytes[position], &bytes[position] + kVUV3CompteBlockSize);
    }
    if (!repair) return true;
    // The history blocks that went no longer stand before the live ones.
    if (droppedInHistory > 0) {
        infos.historiqueOffset = history - droppedInHistory;
        VUV3EncodeCompteInfos(infos, encoding, out.data());
    }
    CPFileStream stream(target);
    try {
        stream.Open(kCPReadWriteAccess);
    } catch (...) {
        SetMessage(message, 63);
        return false;
    }
    try {
        stream.SetLength(0);
        stream.WriteData(out.data(), int32_t(out.size()));
        stream.Close(); // flushes to disk
    } catch (...) {
        SetMessage(message, 70);
        return false;
    }
    return true;
}

bool VUV3CopyCompteData(const FSSpec& source, const FSSpec& target, unsigned char* message) {
    message[0] = 0;
    std::vector<unsigned char> bytes;
    if (!ReadDataFork(source, bytes, 55, 56, 57, message)) return false;
    CPFileStream stream(target);
    try {
        stream.Open(kCPReadWriteAccess);
    } catch (...) {
        SetMessage(message, 58);
        return false;
    }
    try {
        stream.SetLength(0);
        if (!bytes.empty()) stream.WriteData(bytes.data(), int32_t(bytes.size()));
        stream.Close();
    } catch (...) {
        SetMessage(message, 59);
        return false;
    }
    return true;
}

bool VUV3CopyCompteResources(const FSSpec& source, const FSSpec& target, unsigned char* message) {
    message[0] = 0;
    std::string bytes;
    if (PlatformReadResourceForkBytes(source, &bytes) != kNoErr) {
        SetMessage(message, 24);
        return false;
    }
    if (PlatformWriteResourceForkBytes(target, bytes) != kNoErr) {
        SetMessage(message, 28);
        return false;
    }
    return true;
}

bool VUV3MakeRepairFile(const FSSpec& damaged, FSSpec& made) {
    const CPString suffix{kVUV3RepairStrings, kVUV3RepairSuffixIndex};
    const std::string base(reinterpret_cast<const char*>(damaged.name + 1), std::min<size_t>(damaged.name[0], 24));
    const std::string end(reinterpret_cast<const char*>(static_cast<const unsigned char*>(suffix) + 1),
                          size_t(suffix.GetLength()));
    for (int n = 1; n < 1000; ++n) {
        std::string name = base;
        name += end;
        if (n > 1) {
            name += ' ';
            name += std::to_string(n);
        }
        if (name.size() > 255) return false;
        FSSpec spec = damaged;
        spec.name[0] = uint8_t(name.size());
        std::memcpy(spec.name + 1, name.data(), name.size());
        const int16_t err = PlatformCreate(spec, kVUV3CompteCreator, kVUV3CompteType);
        if (err == kNoErr) {
            // An empty resource map, so that the fork opens even before a copy fills it.
            PlatformCreateResFile(spec);
            if (PlatformResError() != kNoErr) {
                PlatformDelete(spec);
                return false;
            }
            made = spec;
            return true;
        }
        if (err != kDupFNErr) return false;
    }
    return false;
}
