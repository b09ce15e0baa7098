#include "accounting/VUVExportComptableFile.h"

#include "account/VUVCompte.h"
#include "accounting/CPComptaExport.h"
#include "accounting/VUVExportComptable.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "records/CPComptaEcriture.h"
#include "records/VUVExportComptableInfos.h"

#include <cstring>

namespace {

constexpr uint32_t kCreator = CPFourCC("ttxt");
constexpr uint32_t kType = CPFourCC("TEXT");

// The passing file beside the chosen one: its name behind a '~', within 31 characters.
FSSpec PassingSpec(const FSSpec& file) {
    FSSpec spec = file;
    const size_t n = std::min<size_t>(file.name[0], 30);
    spec.name[0] = uint8_t(n + 1);
    spec.name[1] = '~';
    std::memcpy(spec.name + 2, file.name + 1, n);
    return spec;
}

// The layouts write a record at a time; the file takes them a block at a time.
class Blocks {
public:
    explicit Blocks(CPStream& file) : mFile(file) {}
    CPStream& Stream() { return mMemory; }
    // What is gathered into the file, once a block is full or when all is asked.
    void Flush(bool all) {
        const int32_t n = mMemory.GetLength();
        if (n == 0 || (!all && n < kBlock)) return;
        char** bytes = mMemory;
        mFile.WriteData(*bytes, n);
        mMemory.SetLength(0);
        mMemory.SetMarker(0, kCPFromStart);
    }

private:
    static constexpr int32_t kBlock = 64 * 1024;
    CPStream& mFile;
    CPHandleStream mMemory;
};

} // namespace

bool VUVExportComptableToFile(const std::vector<VUVCompte*>& comptes, VUVCompteList* list,
                              VUVExportComptableInfos& infos, const CPImExStructure* columns, const FSSpec& file,
                              CPTabCrStream& report) {
    const CPExportComptaFormat format = infos.formatEcritures;
    const bool book = CPComptaExportTakesDepenseRecette(format);
    const FSSpec passing = PassingSpec(file);
    CPFileStream stream(passing);
    stream.Create(kCreator, kType, true);
    // Each record is written as the conversion makes it, so the export never holds
    // them all; once an account has reported a problem the passing file is dropped,
    // and nothing more is written to it.
    bool ok = true;
    try {
        stream.Open(kCPReadWriteAccess);
        Blocks out(stream);
        CPComptaExportEcrituresWriteHeader(format, out.Stream(), columns);
        const auto write = [&](const auto& record) {
            if (!ok) return;
            CPComptaExportEcrituresWriteEcriture(record, format, out.Stream(), columns);
            out.Flush(false);
        };
        for (VUVCompte* compte : comptes) {
            if (!compte) continue;
            const bool done =
                book ? VUVExportComptableDepensesRecettes(*compte, list, infos, VUVDepenseRecetteSink(write), report)
                     : VUVExportComptableEcritures(*compte, list, infos, VUVEcritureSink(write), report);
            ok = done && ok;
        }
        if (ok) {
            CPComptaExportEcrituresWriteEnd(format, out.Stream(), columns);
            out.Flush(true);
        }
        stream.Close();
    } catch (...) {
        stream.Close();
        PlatformDelete(passing);
        throw;
    }
    if (!ok) {
        PlatformDelete(passing);
        return false;
    }
    CPFileStream target(file);
    if (target.Exists()) {
        if (const int16_t err = PlatformExchangeFiles(passing, file)) throw CPException(err);
        PlatformDelete(passing);
    } else if (const int16_t err = PlatformRename(passing, file.name)) {
        throw CPException(err);
    }
    return true;
}

void VUVExportComptableLock(const std::vector<VUVCompte*>& comptes, uint32_t upto) {
    for (VUVCompte* compte : comptes)
        if (compte) compte->SetLockDate(upto);
}
