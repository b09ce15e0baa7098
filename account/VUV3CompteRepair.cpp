#include "account/VUV3CompteRepair.h"

#include "account/VUV3Compte.h"
#include "core/CPDevise.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "records/Categorie.h"
#include "records/OperationAuto.h"
#include "records/VUVChangeRecords.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPString.h"
#include "platform/NumberText.h"
#include "platform/ResourceFile.h"
#include "platform/ResourceFork.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void SetMessage(unsigned char* message, short index) {
    CPString text{kVUV3RepairStrings, index};
    std::memcpy(message, static_cast<const unsigned char*>(text), text.GetLength() + 1u);
}

// One step of a copy: false, with the step's own message, when it fails. Out of memory
// is never answered by a default: it goes on.
template <class Step> bool RunStep(unsigned char* message, short index, Step step) {
    try {
        step();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The step failed: the copy stops with the step's own message, told to the user.
        SetMessage(message, index);
        return false;
    }
    return true;
}

// The whole data fork, or false with the message of the failing step.
bool ReadDataFork(const FSSpec& spec, std::vector<unsigned char>& bytes, short openIndex, short sizeIndex,
                  short readIndex, unsigned char* message) {
    CPFileStream stream(spec);
    if (!RunStep(message, openIndex, [&] { stream.Open(kCPReadAccess); })) return false;
    try {
        bytes.assign(size_t(stream.GetLength()), 0);
    } catch (...) {
        // The room for the whole fork: running out is told by this step's message.
        SetMessage(message, sizeIndex);
        return false;
    }
    return RunStep(message, readIndex, [&] {
        if (!bytes.empty()) stream.ReadData(bytes.data(), int32_t(bytes.size()));
        stream.Close();
    });
}

// The data fork of target made of bytes, or false with the message of the failing step.
bool WriteDataFork(const FSSpec& target, const std::vector<unsigned char>& bytes, short openIndex,
                   short writeIndex, unsigned char* message) {
    CPFileStream stream(target);
    return RunStep(message, openIndex, [&] { stream.Open(kCPReadWriteAccess); }) &&
           RunStep(message, writeIndex, [&] {
               stream.SetLength(0);
               if (!bytes.empty()) stream.WriteData(bytes.data(), int32_t(bytes.size()));
               stream.Close(); // flushes to disk
           });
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
    return WriteDataFork(target, out, 63, 70, message);
}

bool VUV3CopyCompteData(const FSSpec& source, const FSSpec& target, unsigned char* message) {
    message[0] = 0;
    std::vector<unsigned char> bytes;
    return ReadDataFork(source, bytes, 55, 56, 57, message) && WriteDataFork(target, bytes, 58, 59, message);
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

namespace {

uint32_t Big(std::string_view bytes, size_t at, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
}

std::string ItemText(short index) {
    CPString text{kVUV3RepairStrings, index};
    return std::string(reinterpret_cast<const char*>(static_cast<const unsigned char*>(text) + 1),
                       size_t(text.GetLength()));
}

// The walk over a resource fork, recording the first fault; repairing, the resources
// that can be read are kept in salvaged. A fault stops a check; a repair goes on past
// what it can mend.
struct ForkWalk {
    std::string_view bytes;
    bool repair;
    bool failed = false;
    unsigned char* message;
    PlatformResourceFork* salvaged = nullptr;
    uint32_t dataOffset = 0, dataLength = 0, mapOffset = 0, nameList = 0;

    // A fault: true when the walk must stop (a check stops at the first one).
    bool Fault(short index) {
        if (!failed) SetMessage(message, index);
        failed = true;
        return !repair;
    }
    bool Has(size_t at, size_t count) const { return at <= bytes.size() && count <= bytes.size() - at; }

    // The fork's header and map, then its resources.
    void Walk() {
        if (!Has(0, 16)) {
            Fault(35);
            return;
        }
        dataOffset = Big(bytes, 0, 4);
        mapOffset = Big(bytes, 4, 4);
        dataLength = Big(bytes, 8, 4);
        const uint32_t mapLength = Big(bytes, 12, 4);
        if (dataOffset != 256) {
            if (Fault(36)) return;
            dataOffset = 256;
        }
        if (mapOffset != uint64_t(dataOffset) + dataLength) {
            if (Fault(37)) return;
            if (DataConsistent()) mapOffset = dataOffset + dataLength;
        }
        if (!repair && uint64_t(dataLength) + mapLength + 256 != bytes.size()) {
            Fault(38);
            return;
        }
        if (!Has(mapOffset, 28)) {
            Fault(40);
            return;
        }
        uint32_t typeList = Big(bytes, mapOffset + 24, 2);
        nameList = Big(bytes, mapOffset + 26, 2);
        if (typeList != 28) {
            if (Fault(41)) return;
            typeList = 28;
        }
        const size_t types = size_t(mapOffset) + typeList;
        if (!Has(types, 2)) {
            Fault(43);
            return;
        }
        WalkTypes(types);
    }

    // The data area is sound when its length prefixes land exactly on its end.
    bool DataConsistent() const {
        if (!Has(dataOffset, dataLength)) return false;
        for (uint64_t at = 0; at < dataLength;) {
            if (!Has(dataOffset + size_t(at), 4)) return false;
            at += 4 + uint64_t(Big(bytes, dataOffset + size_t(at), 4));
            if (at > dataLength) return false;
        }
        return true;
    }

    // The resources of each type of the type list at types.
    void WalkTypes(size_t types) {
        const uint32_t typeCount = (Big(bytes, types, 2) + 1) & 0xFFFF;
        for (uint32_t t = 0; t < typeCount; ++t) {
            const size_t entry = types + 2 + size_t(t) * 8;
            if (!Has(entry, 8)) break;
            const uint32_t type = Big(bytes, entry, 4);
            const uint32_t count = Big(bytes, entry + 4, 2) + 1;
            const size_t references = types + Big(bytes, entry + 6, 2);
            for (uint32_t r = 0; r < count; ++r) {
                const Next next = ReadReference(type, references + size_t(r) * 12);
                if (next == Next::Stop) return;
                if (next == Next::Type) break;
            }
        }
    }

    enum class Next { Resource, Type, Stop };
    // The resource of one reference, kept when repairing; after a fault, the next type
    // (or the end of the walk).
    Next ReadReference(uint32_t type, size_t reference) {
        const Next fault = Next::Type;
        if (!Has(reference, 12)) return Fault(44) ? Next::Stop : fault;
        const uint32_t dataAt = Big(bytes, reference + 5, 3);
        if (dataAt > dataLength) return Fault(45) ? Next::Stop : fault;
        const size_t lengthAt = size_t(dataOffset) + dataAt;
        if (!Has(lengthAt, 4) || uint64_t(dataAt) + 4 + Big(bytes, lengthAt, 4) > dataLength ||
            !Has(lengthAt + 4, Big(bytes, lengthAt, 4)))
            return Fault(46) ? Next::Stop : fault;
        PlatformResource resource;
        resource.type = type;
        resource.id = int16_t(Big(bytes, reference, 2));
        resource.attributes = uint8_t(bytes[reference + 4]) & 0x7C;
        resource.data.assign(bytes, lengthAt + 4, Big(bytes, lengthAt, 4));
        const uint32_t nameAt = Big(bytes, reference + 2, 2);
        if (nameAt != 0xFFFF && ReadName(size_t(mapOffset) + nameList + nameAt, resource)) return Next::Stop;
        if (repair) salvaged->Put(resource);
        return Next::Resource;
    }

    // The resource's name at name; true when the walk must stop.
    bool ReadName(size_t name, PlatformResource& resource) {
        resource.hasName = true;
        if (!Has(name, 0)) {
            if (Fault(49)) return true;
            resource.name = ItemText(48);
        } else if (!Has(name, 1)) {
            if (Fault(50)) return true;
        } else {
            size_t length = uint8_t(bytes[name]);
            if (length > 128) {
                if (Fault(51)) return true;
                length = 32;
            }
            if (!Has(name + 1, length)) {
                if (Fault(53)) return true;
                resource.name = ItemText(52);
            } else {
                resource.name.assign(bytes, name + 1, length);
            }
        }
        return false;
    }
};

} // namespace

bool VUV3RepairCompteResources(const FSSpec& source, bool repair, const FSSpec& target, bool& damaged,
                               unsigned char* message) {
    message[0] = 0;
    damaged = false;
    std::string bytes;
    if (PlatformReadResourceForkBytes(source, &bytes) != kNoErr) {
        SetMessage(message, 31);
        return false;
    }
    PlatformResourceFork salvaged;
    ForkWalk walk{bytes, repair, false, message, &salvaged};
    walk.Walk();
    damaged = walk.failed;
    if (!repair) return !walk.failed;
    std::string out;
    int16_t error = 0;
    if (!salvaged.Serialize(out, error) || PlatformWriteResourceForkBytes(target, out) != kNoErr) {
        SetMessage(message, 32);
        damaged = true;
        return false;
    }
    return !walk.failed;
}

// ---- euro conversions of the amounts kept outside the operations

namespace {

double ToEuro(VUVUserPreferences& group, uint32_t devise, double amount) {
    return group.MontantToDevise(kCPDeviseEuro, group.DeviseToMontant(devise, amount));
}

void ConvertCategories(CPResourceSet* categories, VUVUserPreferences& group, uint32_t devise) {
    VUVChangeEachRecord<Categorie>(categories, [&](Categorie& c) {
        c.objectif = ToEuro(group, devise, c.objectif);
        return true;
    });
}

} // namespace

void VUV3RepairConversionEuro(VUVCompte& compte, VUVUserPreferences& group, uint32_t devise) {
    ConvertCategories(compte.GetCategories(), group, devise);
    // The factor that takes an amount of devise to euros, with the same coefficients
    // as the amounts above.
    const double coeff = group.GetDeviseCoeff(devise);
    const double euro = group.GetDeviseCoeff(kCPDeviseEuro);
    const double rate = coeff == 0 || euro == 0 ? 1.0 : coeff / euro;
    CPString times{kVUV3GroupSettingsStrings, kVUV3RateOperatorIndex};
    const unsigned char* op = times;
    const std::string digits = PlatformFixedText(rate, 5);
    VUVChangeEachRecord<Simulation>(compte.GetSimulations(), [&](Simulation& s) {
        std::string formula = "(";
        formula.append(reinterpret_cast<const char*>(s.montant + 1), s.montant[0]);
        formula.append(reinterpret_cast<const char*>(op + 1), op[0]);
        formula += digits;
        // A formula that no longer fits is left as it was rather than cut.
        if (formula.size() > 255) return false;
        s.montant[0] = uint8_t(formula.size());
        std::memcpy(s.montant + 1, formula.data(), formula.size());
        return true;
    });
}

void VUV3RepairConversionEuro(VUVUserPreferences& group, uint32_t devise) {
    ConvertCategories(group.GetCategories(), group, devise);
    if (auto* postes = dynamic_cast<VUVUserPostesSet*>(group.GetPostes()))
        postes->ChangeEachAmount([&](double amount) { return ToEuro(group, devise, amount); });
}
