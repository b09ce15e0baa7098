// Text import into a record set over arbitrary tab, CSV or QIF text. The first byte
// picks the stream kind, whether a header line is skipped, whether lines match
// records by name or by position and whether existing records are replaced; the
// second is the CSV separator. Walking the records in turn must land where seeking
// each from the start does, and the import must keep the set sound: by position it
// adds nothing, by name every record keeps a name of its own.
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPImExStructure.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "records/UserCompte.h"
#include "records/VUVEncodedSet_T.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/MemoryResourceStorage.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kType = CPFourCC("DEVI");

void Check(bool ok) {
    if (!ok) std::abort();
}

class DeviseSet : public VUVEncodedResourceSet_T<Devise> {
public:
    DeviseSet(CPResourceStorage& storage, bool byPosition)
        : VUVEncodedResourceSet_T<Devise>(storage, kType), mByPosition(byPosition) {}
    short GetResourceImportMode() override { return mByPosition ? 1 : 0; }

private:
    bool mByPosition;
};

std::unique_ptr<CPFormattedStream> FieldsOver(CPStream& stream, int kind, unsigned char separator) {
    switch (kind) {
    case 0:
        return std::make_unique<CPTabCrStream>(stream);
    case 1:
        return std::make_unique<CPCSVStream>(stream, separator, true);
    case 2:
        return std::make_unique<CPCSVStream>(stream, 0, false);
    default:
        return std::make_unique<CPQIFStream>(stream);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 8192) return 0;
    const int kind = data[0] & 3;
    const bool header = data[0] & 4;
    const bool byPosition = data[0] & 8;
    const bool replace = data[0] & 16;
    const unsigned char separator = data[1];
    std::vector<uint8_t> bytes(data + 2, data + size);
    CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
    std::unique_ptr<CPFormattedStream> fields = FieldsOver(stream, kind, separator);

    // Record by record against a seek from the start, for the first records.
    fields->SetMarker(0, kCPFromStart);
    for (int32_t r = 1; r <= 64; ++r) {
        const int32_t at = fields->GetMarker();
        const bool next = fields->GoToNextRecord();
        const int32_t nextAt = fields->GetMarker();
        Check(fields->GoToRecord(r + 1) == next);
        if (!next) break;
        Check(fields->GetMarker() == nextAt && nextAt > at);
    }

    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    MemoryResourceStorage store;
    DeviseSet set(store, byPosition);
    VUVDeviseDataStructure description(&set);
    Devise devise;
    for (short n = 0; n < 3; ++n) {
        Str255 name = {};
        CPStrCopy(CPString(n == 0 ? "Euro" : n == 1 ? "Dollar" : "Livre"), name);
        set.AddResource(short(128 + n), name, devise, nullptr);
    }
    // Name, rate, base, currency name, symbol, and an empty column.
    const CPImExStructure layout(&description, {1, 2, 3, 4, 5, 0}, header);
    try {
        set.ImportResources(*fields, description, layout, replace, false);
    } catch (short) {
    } catch (const CPException&) {
    }

    const short count = set.GetResourcesCount();
    if (byPosition) Check(count == 3);
    std::set<std::string> names;
    for (short n = 1; n <= count; ++n) {
        const short id = set.GetNthResource(n, true);
        Check(id != 0);
        Str255 name = {};
        set.GetResourceName(id, name);
        if (!byPosition) Check(names.emplace(reinterpret_cast<const char*>(name + 1), name[0]).second);
    }
    return 0;
}
