#include "accounting/VUVExportComptableFile.h"

#include "account/VUVCompte.h"
#include "accounting/CPComptaExport.h"
#include "accounting/VUVExportComptable.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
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

template <class Record>
void WriteAll(CPStream& stream, const CPArray_T<Record>& records, CPExportComptaFormat format,
              const CPImExStructure* columns) {
    CPComptaExportEcrituresWriteHeader(format, stream, columns);
    for (uint32_t i = 1; i <= records.GetNumItems(); ++i) {
        Record r;
        records.GetArrayItem(i, r);
        CPComptaExportEcrituresWriteEcriture(r, format, stream, columns);
    }
    CPComptaExportEcrituresWriteEnd(format, stream, columns);
}

} // namespace

bool VUVExportComptableToFile(const std::vector<VUVCompte*>& comptes, VUVCompteList* list,
                              VUVExportComptableInfos& infos, const CPImExStructure* columns, const FSSpec& file,
                              CPTabCrStream& report) {
    const CPExportComptaFormat format = infos.formatEcritures;
    const bool book = CPComptaExportTakesDepenseRecette(format);
    CPArray_T<CPComptaEcriture> ecritures;
    CPArray_T<CPComptaDepenseRecette> lignes;
    bool ok = true;
    for (VUVCompte* compte : comptes) {
        if (!compte) continue;
        const bool done = book ? VUVExportComptableDepensesRecettes(*compte, list, infos, lignes, report)
                               : VUVExportComptableEcritures(*compte, list, infos, ecritures, report);
        ok = done && ok;
    }
    if (!ok) return false;

    const FSSpec passing = PassingSpec(file);
    CPFileStream stream(passing);
    stream.Create(kCreator, kType, true);
    try {
        stream.Open(kCPReadWriteAccess);
        if (book)
            WriteAll(stream, lignes, format, columns);
        else
            WriteAll(stream, ecritures, format, columns);
        stream.Close();
    } catch (...) {
        stream.Close();
        PlatformDelete(passing);
        throw;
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
