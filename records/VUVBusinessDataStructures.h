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
    kVUVDeclarationTVAPropertyNames = 621,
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
// parameters. The fourth parameter may hold a directory's password: it stays a
// property, so that every exchange keeps its columns, but it always reads empty and
// what is written to it is dropped. A copy, an export, a tagged stream or an XMD thus
// never carries it out, and nothing read back wipes the one the link keeps.
class VUVExternLinkDataStructure : public CPResourceStructure_T<VUVExternLink> {
public:
    static constexpr int16_t kSecretProperty = 8;

    explicit VUVExternLinkDataStructure(CPResourceSet_T<VUVExternLink>* links);

    using CPResourceStructure_T<VUVExternLink>::GetProperty;
    using CPResourceStructure_T<VUVExternLink>::SetProperty;
    void GetProperty(const VUVExternLink* record, int16_t index, void* value) const override;
    void SetProperty(VUVExternLink* record, int16_t index, const void* value) const override;
};

class Facture;

enum : short {
    kVUVFacturePropertyNames = 636,
};

// The invoice's 59 properties, shared by the header and line tables so that one
// column layout serves both: 1 to 30 the header, 31 to 38 the billing address,
// 39 to 46 the delivery address, 47 the VAT number, 48 to 51 the comments, 52 to
// 58 the line's fields and 59 the number of lines.
constexpr int16_t kVUVFactureNbLignesProperty = 59;

// The record is a Facture. Setting the number of lines replaces the lines by that
// many default ones. Sets (not owned, may be null): third parties, deals, modes,
// VAT rates.
class VUVFactureDataStructure : public VUVDataStructure {
public:
    VUVFactureDataStructure(CPResourceSet* tiers, CPResourceSet* affaires, CPResourceSet* modes,
                            CPResourceSet* tvas);

    using VUVDataStructure::GetProperty;
    using VUVDataStructure::SetProperty;
    void GetProperty(const void* record, int16_t index, void* value) const override;
    void SetProperty(void* record, int16_t index, const void* value) const override;

protected:
    CPResourceSet* GetTargetSet(int16_t target) const override;

private:
    CPResourceSet* mTargets[4];
};

// The record is a LigneFacture: only the line's properties hold values.
class VUVLigneFactureDataStructure : public VUVDataStructure {
public:
    explicit VUVLigneFactureDataStructure(CPResourceSet* tvas);

protected:
    CPResourceSet* GetTargetSet(int16_t target) const override;

private:
    CPResourceSet* mTVAs;
};

// Fifteen properties of a VAT return: name, year, period, the bases and taxes, the
// deductions, the credit carried in and the VAT paid.
class VUVDeclarationTVADataStructure : public VUVSharedDataStructure {
public:
    explicit VUVDeclarationTVADataStructure(CPResourceSet* declarations);
};
