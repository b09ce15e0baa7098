// The sets of the read-only reader of an account file: over its own store, no index,
// each record converting itself.
#pragma once

#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/Titre.h"
#include "records/VUVEncodedSet_T.h"

class VUVCompteReaderCategoriesSet : public VUVEncodedResourceSet_T<Categorie> {
public:
    explicit VUVCompteReaderCategoriesSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<Categorie>(storage, CPFourCC("CATE")) {}
};

class VUVCompteReaderAffectationsSet : public VUVEncodedResourceSet_T<Affectation> {
public:
    explicit VUVCompteReaderAffectationsSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<Affectation>(storage, CPFourCC("AFFE")) {}
};

class VUVCompteReaderModesSet : public VUVEncodedResourceSet_T<Mode> {
public:
    explicit VUVCompteReaderModesSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<Mode>(storage, CPFourCC("MODE")) {}
};

class VUVCompteReaderTitresSet : public VUVEncodedResourceSet_T<Titre> {
public:
    explicit VUVCompteReaderTitresSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<Titre>(storage, CPFourCC("TITR")) {}
};
