#include "records/VUVImmobilisationDataStructure.h"

#include "records/UserCompte.h"

#include <cstddef>

namespace {

const VUVPropertyRow kImmobilisationRows[] = {
    VUVNameRow(),
    VUVStoredRow(CPFourCC("dach"), kCPDateProperty, offsetof(Immobilisation, dateAchat), 4),
    VUVStoredRow(CPFourCC("mach"), kCPNumProperty, offsetof(Immobilisation, montantAchat), 8),
    VUVStoredRow(CPFourCC("type"), kCPEnumProperty, offsetof(Immobilisation, type), 1),
    VUVStoredRow(CPFourCC("dure"), kCPLongProperty, offsetof(Immobilisation, duree), 4),
    VUVStoredRow(CPFourCC("ppro"), kCPNumProperty, offsetof(Immobilisation, pourcentagePro), 8),
    VUVStoredRow(CPFourCC("sort"), kCPBoolProperty, offsetof(Immobilisation, sortie), 1),
    VUVStoredRow(CPFourCC("dsor"), kCPDateProperty, offsetof(Immobilisation, dateSortie), 4),
    VUVStoredRow(CPFourCC("mces"), kCPNumProperty, offsetof(Immobilisation, montantCession), 8),
    VUVStoredRow(CPFourCC("colr"), kCPShortProperty, offsetof(Immobilisation, colorID), 2),
    VUVStoredRow(CPFourCC("c360"), kCPBoolProperty, offsetof(Immobilisation, calcul360), 1),
};
static_assert(sizeof(kImmobilisationRows) / sizeof(kImmobilisationRows[0]) == 11);

} // namespace

VUVImmobilisationDataStructure::VUVImmobilisationDataStructure(CPResourceSet* immobilisations)
    : VUVSharedDataStructure(kImmobilisationRows,
                             int16_t(sizeof(kImmobilisationRows) / sizeof(kImmobilisationRows[0])),
                             kVUVImmobilisationPropertyNames, sizeof(Immobilisation), immobilisations, {}) {}
