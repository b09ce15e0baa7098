// Helpers of the record-store tests: a document file with an open fork, and what a
// fresh opening would find on disk (sidecar fork plus journal), read without the store.
#pragma once

#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"
#include "platform/AppleDouble.h"
#include "platform/ForkJournal.h"
#include "platform/ResourceFork.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <memory>

inline constexpr uint32_t kCATE = CPFourCC("CATE");
inline constexpr uint32_t kMODE = CPFourCC("MODE");

inline std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string SidecarForkBytes(const TempFolder& dir, const std::string& name) {
    PlatformAppleDouble sidecar;
    int16_t err;
    if (!PlatformAppleDouble::Parse(ReadRaw(dir.Path("._" + name)), sidecar, err)) return {};
    return std::string(sidecar.ResourceFork());
}

// The fork a new opening would see: the sidecar's fork with the journal replayed.
inline PlatformResourceFork DurableFork(const TempFolder& dir, const std::string& name) {
    std::string out;
    int16_t err;
    PlatformResourceFork fork;
    if (PlatformReplayForkJournal(SidecarForkBytes(dir, name),
                                  ReadRaw(PlatformForkJournalPath(dir.Spec(name))), &out, &err))
        PlatformResourceFork::Parse(out, fork, err);
    return fork;
}

inline std::string Name(const unsigned char* pascal) {
    return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

struct OpenDocument {
    OpenDocument(const TempFolder& dir, const std::string& name) : spec(dir.Spec(name)), stream(spec) {
        stream.Create(CPFourCC("VuvP"), CPFourCC("CPT3"), false);
        stream.OpenResources(kCPReadWriteAccess);
        store.SetResRefnum(stream.GetResourcesFileRef());
    }
    FSSpec spec;
    CMacFileStream stream;
    MacResourceStorage store;
};
