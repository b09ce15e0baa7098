// The accounting imports over arbitrary bytes: entries in each of the five layouts and
// charts in each of their readers, record by record and whole file. Every reader ends,
// stays within the data, and a refused whole file leaves the caller's array alone.
#include "accounting/CPComptaImport.h"
#include "core/CPImExStructure.h"
#include "core/CPStream.h"

#include <cstdlib>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    std::vector<uint8_t> bytes(data + 1, data + size);
    CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
    const int32_t length = stream.GetLength();
    const CPComptaImportReport quiet = [](short, const unsigned char*) {};

    static const CPComptaEcritureStructure entries;
    static const CPComptaCompteStructure chart;
    const CPImExStructure entryColumns(&entries, std::vector<int16_t>{1, 3, 0, 6, 7, 5, 2}, selector & 0x80);
    const CPImExStructure chartColumns(&chart, std::vector<int16_t>{1, 0, 2}, selector & 0x80);

    if (selector & 0x40) {
        const CPPlanComptableFormat format = CPPlanComptableFormat(1 + (selector & 0x3F) % 6);
        CPComptaImportPlanReadHeader(format, stream, &chartColumns);
        for (int n = 0; n <= length + 1; ++n) {
            const int32_t before = stream.GetMarker();
            CPComptaCompte compte;
            const bool read = CPComptaImportPlanReadCompte(format, stream, &compte, &chartColumns, quiet);
            Check(stream.GetMarker() <= length);
            Check(compte.numero[0] <= 14);
            if (!read || stream.GetMarker() == before) break;
        }
        stream.SetMarker(0, kCPFromStart);
        std::vector<CPComptaCompte> all(1);
        CPString message;
        if (!CPComptaImportPlan(format, stream, &chartColumns, all, message)) Check(all.size() == 1 && message[0] > 0);
        return 0;
    }
    const CPImportComptaFormat format = CPImportComptaFormat(1 + (selector & 0x3F) % 5);
    CPComptaImportEcrituresReadHeader(format, stream, &entryColumns);
    for (int n = 0; n <= length + 1; ++n) {
        const int32_t before = stream.GetMarker();
        CPComptaEcriture e;
        const bool read = CPComptaImportEcrituresReadEcriture(format, stream, &e, &entryColumns, quiet);
        Check(stream.GetMarker() <= length);
        Check(e.journal[0] <= 4 && e.compte.numero[0] <= 14 && e.noPiece[0] <= 14 && e.codeComplementaire[0] <= 3);
        if (!read || stream.GetMarker() == before) break;
    }
    stream.SetMarker(0, kCPFromStart);
    std::vector<CPComptaEcriture> all(1);
    CPString message;
    if (!CPComptaImportEcritures(format, stream, &entryColumns, all, message)) Check(all.size() == 1 && message[0] > 0);
    return 0;
}
