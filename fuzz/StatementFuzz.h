// What the statement-reader fuzzers share: the bytes recognised alone (never an error,
// the stream left at its start), then loaded as a statement file into the bank-data
// module of an in-memory account whose data file already holds a line. A load that
// fails leaves the data file byte for byte as it was; one that goes through loses no
// line that was there.
#pragma once

#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "fuzz/FuzzScratch.h"
#include "import/VUVCompteTel.h"
#include "platform/UserInteraction.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct QuietInteraction : PlatformHeadlessInteraction {
    void Alert(const PlatformMessage&) override {}
    void Warning(const PlatformMessage&) override {}
};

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

FSSpec MakeFile(const std::string& name, std::string_view bytes) {
    FSSpec spec;
    if (PlatformPathToSpec(FuzzScratchFolder() + "/" + name, &spec) != kNoErr) std::abort();
    if (PlatformCreate(spec, CPFourCC("ttxt"), CPFourCC("TEXT")) != kNoErr) std::abort();
    FuzzWriteDataFork(spec, bytes);
    return spec;
}

// recognise(handle stream) runs the format's test alone; name is the statement file's.
template <class Recognise>
int FuzzStatementLoad(const uint8_t* data, size_t size, const char* name, Recognise recognise) {
    static QuietInteraction ui;
    PlatformSetUI(&ui);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        CPHandleStream stream;
        int32_t n = int32_t(size);
        if (n) stream.WriteData(data, &n);
        stream.SetMarker(0, kCPFromStart);
        recognise(stream);
        Check(stream.GetMarker() == 0);
    }
    FuzzScratch scratch;
    MemoryCompte compte;
    compte.Open();
    const FSSpec dataFile = MakeFile("Donnees", "OPER\t01/01/09\tAVANT\t-1,00\t\t\r");
    const FSSpec statement = MakeFile(name, bytes);
    auto* module = new VUVCompteTel(compte);
    module->ICompteModule();
    module->SetDataFile(dataFile);
    module->Preload();
    module->ReadData();
    module->LoadData();
    const uint32_t before = module->GetShownCount();
    const std::string file = ReadAll(dataFile);
    VUVStatementLoadError error;
    if (module->LoadBanqueFile(statement, false, false, &error))
        Check(module->GetShownCount() >= before);
    else
        Check(ReadAll(dataFile) == file);
    delete module;
    return 0;
}

} // namespace
