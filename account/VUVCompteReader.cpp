#include "account/VUVCompteReader.h"

#include "core/CPResourceSet.h"

namespace {
// The record's name when the set has that id, else empty.
void NameOf(CPResourceSet* set, short id, unsigned char* name) {
    name[0] = 0;
    if (set && id != 0 && set->ResourceExists(id)) set->GetResourceName(id, name);
}
} // namespace

void VUVCompteReader::OperationNames(const Operation& op, unsigned char* categorie, unsigned char* affectation,
                                     unsigned char* affaire, unsigned char* tiers, unsigned char* mode,
                                     unsigned char* titre) {
    NameOf(GetCategories(), op.categorie, categorie);
    NameOf(GetAffectations(), op.affectation, affectation);
    NameOf(GetModes(), op.mode, mode);
    NameOf(GetTitres(), op.titre, titre);
    NameOf(GetAffaires(), op.affaire, affaire);
    NameOf(GetTiers(), op.tiers, tiers);
}

void VUVCompteReader::SousOperationNames(const SousOperation& sousOp, unsigned char* categorie,
                                         unsigned char* affectation, unsigned char* affaire) {
    NameOf(GetCategories(), sousOp.categorie, categorie);
    NameOf(GetAffectations(), sousOp.affectation, affectation);
    NameOf(GetAffaires(), sousOp.affaire, affaire);
}

// The first or the next operation, or split line, with the names of its records.
bool VUVCompteReader::ReadOperation(bool first, Operation* op, unsigned char* categorie,
                                    unsigned char* affectation, unsigned char* affaire, unsigned char* tiers,
                                    unsigned char* mode, unsigned char* titre, int32_t* id) {
    categorie[0] = affectation[0] = affaire[0] = tiers[0] = mode[0] = titre[0] = 0;
    *op = Operation();
    if (!(first ? GetFirstOperation(op, id) : GetNextOperation(op, id))) return false;
    OperationNames(*op, categorie, affectation, affaire, tiers, mode, titre);
    return true;
}

bool VUVCompteReader::ReadSousOperation(bool first, DataID operationNumber, SousOperation* sousOp,
                                        unsigned char* categorie, unsigned char* affectation,
                                        unsigned char* affaire, int32_t* id) {
    categorie[0] = affectation[0] = affaire[0] = 0;
    *sousOp = SousOperation();
    const bool found = first ? GetFirstSousOperation(operationNumber, sousOp, id)
                             : GetNextSousOperation(operationNumber, sousOp, id);
    if (!found) return false;
    SousOperationNames(*sousOp, categorie, affectation, affaire);
    return true;
}

bool VUVCompteReader::GetFirstOperation(Operation* op, unsigned char* categorie, unsigned char* affectation,
                                        unsigned char* affaire, unsigned char* tiers, unsigned char* mode,
                                        unsigned char* titre, int32_t* id) {
    return ReadOperation(true, op, categorie, affectation, affaire, tiers, mode, titre, id);
}

bool VUVCompteReader::GetNextOperation(Operation* op, unsigned char* categorie, unsigned char* affectation,
                                       unsigned char* affaire, unsigned char* tiers, unsigned char* mode,
                                       unsigned char* titre, int32_t* id) {
    return ReadOperation(false, op, categorie, affectation, affaire, tiers, mode, titre, id);
}

bool VUVCompteReader::GetFirstSousOperation(Operation& op, SousOperation* sousOp, unsigned char* categorie,
                                            unsigned char* affectation, unsigned char* affaire, int32_t* id) {
    return ReadSousOperation(true, op.header.dataID, sousOp, categorie, affectation, affaire, id);
}

bool VUVCompteReader::GetNextSousOperation(Operation& op, SousOperation* sousOp, unsigned char* categorie,
                                           unsigned char* affectation, unsigned char* affaire, int32_t* id) {
    return ReadSousOperation(false, op.header.dataID, sousOp, categorie, affectation, affaire, id);
}

bool VUVCompteReader::GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, unsigned char* categorie,
                                            unsigned char* affectation, unsigned char* affaire, int32_t* id) {
    return ReadSousOperation(true, operationNumber, sousOp, categorie, affectation, affaire, id);
}

bool VUVCompteReader::GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, unsigned char* categorie,
                                           unsigned char* affectation, unsigned char* affaire, int32_t* id) {
    return ReadSousOperation(false, operationNumber, sousOp, categorie, affectation, affaire, id);
}

void VUVCompteReaderSets::Open(CPResourceStorage& store) {
    categories = std::make_unique<VUVCompteReaderCategoriesSet>(store);
    affectations = std::make_unique<VUVCompteReaderAffectationsSet>(store);
    modes = std::make_unique<VUVCompteReaderModesSet>(store);
    titres = std::make_unique<VUVCompteReaderTitresSet>(store);
    affaires = std::make_unique<VUVCompteReaderAffairesSet>(store);
    tiers = std::make_unique<VUVCompteReaderTiersSet>(store);
}

void VUVCompteReaderSets::Close() {
    tiers.reset();
    affaires.reset();
    titres.reset();
    modes.reset();
    affectations.reset();
    categories.reset();
}
