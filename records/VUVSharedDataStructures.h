// Property tables of the shared tables that operations point to (categories,
// analytic allocations, payment modes, cheque books, securities, currencies,
// budget posts, colours, the dictionary of names, transfer targets) and of the
// account entries of a group. All are record-set tables: the record argument is a
// pointer to the record's 16-bit id, and property 1 is the record's name.
#pragma once

#include "records/VUVDataStructures.h"

// String list of the payment-mode tables: the texts that stand for "ask at entry".
enum : short {
    kVUVModeStrings = 375,
    kVUVAskChequierIndex = 5,
    kVUVAskVirementIndex = 42,
};

// The shared tables' guard for the generic byte-order swap and text conversions:
// they work on the record's own fields only, at the width of each field, once per
// record. Computed rows are never converted as texts (their text is not in the
// record), and a computed number is swapped as the field that holds it (the cheque
// book's 'next' is a 16-bit index under a 32-bit row).
class VUVSharedDataStructure : public VUVResourceDataStructure {
public:
    using VUVResourceDataStructure::VUVResourceDataStructure;

    void EndianSwap(void* record) const override;
    void MacToWin(void* record) const override;
    void WinToMac(void* record) const override;

private:
    void ConvertTexts(void* record, unsigned char (*convert)(unsigned char)) const;
};

class VUVCategorieDataStructure : public VUVSharedDataStructure {
public:
    // The budget post and the family of a category come from the open group.
    explicit VUVCategorieDataStructure(CPResourceSet* categories);

protected:
    void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                    void* value) const override;
    bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                    const void* value) const override;
};

class VUVAffectationDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVAffectationDataStructure(CPResourceSet* affectations);
};

// Payment modes of an account; 'chq ' names a cheque book of the account.
class VUVModeDataStructure : public VUVSharedDataStructure {
public:
    VUVModeDataStructure(CPResourceSet* modes, CPResourceSet* chequiers);

protected:
    // For the group's modes: other rows, no cheque book.
    VUVModeDataStructure(const VUVPropertyRow* rows, CPResourceSet* modes, CPResourceSet* chequiers,
                         bool isGroup);

    void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                    void* value) const override;
    bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                    const void* value) const override;

private:
    CPResourceSet* mChequiers;
    bool mIsGroup;
};

// Payment modes of a group: no card rows, no cheque book and no transfer target.
class VUVUserModeDataStructure : public VUVModeDataStructure {
public:
    explicit VUVUserModeDataStructure(CPResourceSet* modes);
};

class VUVChequierDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVChequierDataStructure(CPResourceSet* chequiers);

protected:
    void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                    void* value) const override;
    bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                    const void* value) const override;
};

class VUVTitreDataStructure : public VUVSharedDataStructure {
public:
    // With noSplits the table has 9 properties and no 'spli'.
    VUVTitreDataStructure(CPResourceSet* titres, bool noSplits = false);

protected:
    void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                    void* value) const override;
    bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                    const void* value) const override;
};

class VUVDeviseDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVDeviseDataStructure(CPResourceSet* devises);

    using VUVSharedDataStructure::GetProperty;
    // Rates and bases read with 5 decimals.
    void GetProperty(const void* record, int16_t index, CPString& text) const override;
};

class VUVPosteDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVPosteDataStructure(CPResourceSet* postes);
};

// The group's accounting families of categories: name, account number, colour.
class VUVCatFamilyDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVCatFamilyDataStructure(CPResourceSet* families);
};

// Colours: records of three 16-bit components.
class VUVColorDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVColorDataStructure(CPResourceSet* colors);
};

// The group's list of accounts: the module flags of each entry.
class VUVUserCompteDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVUserCompteDataStructure(CPResourceSet* comptes);
};

// The dictionary of names: records without data.
class VUVDicoDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVDicoDataStructure(CPResourceSet* dico);
};

class VUVDestinationDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVDestinationDataStructure(CPResourceSet* targets);
};
