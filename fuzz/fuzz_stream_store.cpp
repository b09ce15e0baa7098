// Any bytes as a stream record store: the store reads its index, lists it, reads every
// record it names and takes a change; an entry pointing outside the stream is an error,
// never a read past the bytes.
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "devtools/CPStreamResourceStorage.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPHandleStream stream(false, true);
    if (size) stream.WriteData(data, int32_t(size));
    try {
        CPStreamResourceStorage store(stream);
        CPHandleStream text;
        CPTabCrStream listing(text, true);
        store.PutTo(listing);
        std::vector<CPStreamResIndex> entries = store.Index();
        for (const CPStreamResIndex& entry : entries) {
            if (entry.type == 0) continue;
            std::vector<unsigned char> buffer(std::min<uint32_t>(uint32_t(entry.size), 1u << 16));
            CPDataEncoding encoding;
            try {
                store.GetResource(entry.type, entry.id, encoding, buffer.data(), uint32_t(buffer.size()));
            } catch (const CPException&) {
            }
        }
        const unsigned char name[] = "\x04" "fuzz";
        store.AddResource(CPFourCC("FUZZ"), 1, CPDataEncoding(), name, "abcd", 4, nullptr);
        if (!entries.empty() && entries.back().type) store.RemoveResource(entries.back().type, entries.back().id);
    } catch (const CPException&) {
    } catch (short) {
    }
    return 0;
}
