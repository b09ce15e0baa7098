// Any answer of the web site: the reading ends, never writes past a value, and a name
// asked twice gets the same value in both places.
#include "app/VUVWebSite.h"
#include "core/CPString.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    const CPString url("URL"), post("POST"), update("UPDATE"), same("url");
    // A guard byte after each value shows a write past its 256 bytes.
    struct Slot {
        unsigned char value[256];
        unsigned char guard;
    } slots[4];
    for (Slot& s : slots) {
        std::memset(s.value, 0, sizeof s.value);
        s.guard = 0xA5;
    }
    VUVWebSiteField fields[] = {
        {url, slots[0].value}, {post, slots[1].value}, {update, slots[2].value}, {same, slots[3].value}};
    VUVReadWebSiteAnswer(answer, fields, std::size(fields));
    for (const Slot& s : slots)
        if (s.guard != 0xA5) std::abort();
    // Names are compared without case: "URL" and "url" read the same lines.
    if (fields[0].found != fields[3].found || std::memcmp(slots[0].value, slots[3].value, 256) != 0)
        std::abort();
    for (const VUVWebSiteField& f : fields)
        if (!f.found && f.value[0] != 0) std::abort();
    return 0;
}
