// Arbitrary text pasted into a record list: the data viewer's provider reads it into a
// record set of currencies (a name, two numbers, two texts). The first byte answers
// the question of replacing existing records. Whatever the text, each line is taken or
// refused whole: every record of the set keeps a name of its own, none of them empty,
// and the records that were there before stay.
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "records/UserCompte.h"
#include "records/VUVEncodedSet_T.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/MemoryResourceStorage.h"
#include "ui/CPDataViewerProviders.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 16384) return 0;
    PlatformScriptedInteraction ui;
    ui.yesNoAnswers.push_back(data[0] & 1);
    PlatformScopedUI scope(ui);
    MemoryResourceStorage store;
    VUVEncodedResourceSet_T<Devise> set(store, CPFourCC("DEVI"));
    VUVDeviseDataStructure description(&set);
    Devise devise;
    for (const char* name : {"Euro", "Dollar"}) {
        Str255 text = {};
        CPStrCopy(CPString(name), text);
        set.AddResource(set.GetUniqueID(), text, devise, nullptr);
    }
    CPDataViewerResourceProvider provider(set, description);
    std::vector<uint8_t> bytes(data + 1, data + size);
    CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
    try {
        provider.ImportFromStream(stream, CPFourCC("TEXT"));
    } catch (short) {
    } catch (const CPException&) {
    }

    const short count = set.GetResourcesCount();
    Check(count >= 2);
    Check(provider.GetNbOfLines() == (unsigned long)count);
    std::set<std::string> names;
    for (short n = 1; n <= count; ++n) {
        const short id = set.GetNthResource(n, true);
        Check(id != 0);
        Str255 name = {};
        set.GetResourceName(id, name);
        Check(name[0] != 0);
        Check(names.emplace(reinterpret_cast<const char*>(name + 1), name[0]).second);
        Check(provider.DataRefToDataIndex(id) == (unsigned long)n);
    }
    Check(names.count("Euro") == 1 && names.count("Dollar") == 1);
    return 0;
}
