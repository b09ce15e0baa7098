// Property tables of the account's VAT rates, third parties and deals: the names
// and text forms under which they travel in exchange files. Record-set tables:
// the record argument is the record's 16-bit id and property 1 is its name.
#pragma once

#include "records/CPResourceStructure_T.h"
#include "records/UserCompte.h"
#include "records/VUVSharedDataStructures.h"

enum : short {
    kVUVTiersPropertyNames = 618,
    kVUVAffairePropertyNames = 619,
    kVUVTauxTVAPropertyNames = 620,
    kVUVExternLinkPropertyNames = 623,
};

// Seven properties: name, rate, account number, allocation, rate kind, VAT regime,
// fixed-asset flag.
class VUVTauxTVADataStructure : public VUVSharedDataStructure {
public:
    explicit VUVTauxTVADataStructure(CPResourceSet* tvas);
};

// Forty-four properties: the identity, both addresses, contact and bank fields,
// then 43 the objective and 44 the colour.
class VUVTiersDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVTiersDataStructure(CPResourceSet* tiers);
};

// Name, objective, colour.
class VUVAffaireDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVAffaireDataStructure(CPResourceSet* affaires);
};

// The links to outside directories: name, kind, the two option words and the five
// parameters.
class VUVExternLinkDataStructure : public CPResourceStructure_T<VUVExternLink> {
public:
    explicit VUVExternLinkDataStructure(CPResourceSet_T<VUVExternLink>* links);
};
