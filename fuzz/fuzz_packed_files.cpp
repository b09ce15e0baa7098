// Packed-files archives from arbitrary bytes: opening either succeeds with a
// directory that fits the file or throws; every lookup, load and path stays inside
// the data and inside the archive's folder.
#include "core/CPException.h"
#include "core/CPFilesPack.h"
#include "core/CPHandle.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// One folder per run, removed at exit (kept in a plain buffer that outlives the handler).
char sFolder[] = "/tmp/kambrio-fuzz-pack-XXXXXX";

std::string Folder() {
    static const bool made = [] {
        if (!mkdtemp(sFolder)) std::abort();
        std::atexit([] {
            std::remove((std::string(sFolder) + "/archive").c_str());
            rmdir(sFolder);
        });
        return true;
    }();
    (void)made;
    return sFolder;
}

void Walk(CPFilesPack& pack, const std::string& folder) {
    const short count = pack.GetCount();
    for (short i = 1; i <= count; ++i) {
        CPFilesPackItem item;
        Check(pack.GetItem(i, item));
        short parent = 0;
        if (pack.GetFolder(i, &parent)) Check(parent >= 0 && parent < i);
        Handle h = pack.GetHandle(i);
        if (h) {
            Check(CPGetHandleSize(h) == item.length);
            pack.FreeHandle(i, h);
        }
        short index = 0;
        bool isFolder = false;
        for (short n = 1; pack.GetSubFile(i, n, &index, &isFolder); ++n)
            Check(index > i && index <= count);
        pack.SubItemExists(i, item.name);
        FSSpec spec;
        if (pack.GetFileSpec(i, &spec)) Check(PlatformSpecPath(spec).rfind(folder + "/", 0) == 0);
    }
    Check(pack.GetHandle(0) == nullptr && pack.GetHandle(short(count + 1)) == nullptr);
    pack.FreeMemory(UINT32_MAX);
    CPFileContainer top(&pack, 0);
    unsigned char name[256];
    bool isFolder = false;
    for (short n = 1; top.GetSubFileName(n, name, &isFolder); ++n) {
        CPFileContainer child(&top, name);
        child.SubItemExists(name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = Folder();
    const std::string path = folder + "/archive";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    FSSpec spec;
    if (PlatformPathToSpec(path, &spec) != kNoErr) return 0;
    try {
        CPFilesPack pack(spec, 4);
        Walk(pack, folder);
    } catch (const CPException&) {
    } catch (short) {
    }
    return 0;
}
