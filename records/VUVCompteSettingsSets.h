// The account's sets whose records are not tables of entries: its settings records
// ('PREF'), the saved orders of its sortable sets ('HIER'), the transfer events other
// accounts leave for it ('VRMT'), the column layouts of its lists ('LCOL') and the
// text and styles of its notes ('TEXT', 'styl').
#pragma once

#include "core/CPResourceSet_T.h"

class VUVCompteServices;

constexpr uint32_t kVUVComptePreferencesType = CPFourCC("PREF");
constexpr uint32_t kVUVCompteResIndexesType = CPFourCC("HIER");
constexpr uint32_t kVUVCompteEventsType = CPFourCC("VRMT");
constexpr uint32_t kVUVCompteListColumnsType = CPFourCC("LCOL");
constexpr uint32_t kVUVCompteNotesTextType = CPFourCC("TEXT");
constexpr uint32_t kVUVCompteNotesStyleType = CPFourCC("styl");

// String list of the account's sets.
enum : short {
    kVUVCompteSetStrings = 359,
    kVUVModesSetNameIndex = 5,
    kVUVFiltersSetsSetNameIndex = 48,
    kVUVListColumnsSetNameIndex = 42,
    // The group's column layouts and list column layouts.
    kVUVColumnsSetsNameIndex = 40,
    kVUVListColumnsSetsNameIndex = 41,
    // The account's third parties and deals.
    kVUVTiersSetNameIndex = 62,
    kVUVNewTiersNameIndex = 63,
    kVUVAffairesSetNameIndex = 64,
    kVUVNewAffaireNameIndex = 65,
    kVUVListColumnsRenamePromptIndex = 44,
    kVUVDicoNamePromptIndex = 59,
    kVUVPlacementsSetNameIndex = 55,
    kVUVNewPlacementNameIndex = 56,
};

// Ids of the settings records, converted by the set by their id.
enum : short {
    kVUVPrefBanque = 900,
    kVUVPrefDefaultValues = 901,
    kVUVPrefExportComptable = 902,
    kVUVPrefImportComptable = 903,
    kVUVPrefPointage = 904,
    kVUVPrefPalm = 905,
    kVUVPrefListe = 1000,
    kVUVPrefSuivi = 1001,
    kVUVPrefNotes = 1002,
    kVUVPrefTresorerie = 1005,
    kVUVPrefInternet = 1006,
    kVUVPrefFiltres = 1009,
    kVUVPrefPortefeuille = 1011,
    kVUVPrefUserAddress = 1014,
    kVUVPrefReleves = 1019,
    kVUVPrefAffectations = 1038,
    kVUVPrefSuiviCroise = 1039,
    kVUVPrefEcheancier = 1044,
    kVUVPrefSynchroMobile = 1078,
    kVUVPrefSeparateurs = 1083,  // array form: converts its own items
    kVUVPrefListColumns = 10000, // 10000-10004, 10023-10039, 10042: written converted by their owners
};

// Thrown (bare) when a settings record is shorter than the layout of its id.
constexpr short kVUVBadRecordSize = 8;

// The conversion of a settings record by its id, for the 'PREF' sets of accounts
// and groups (their ids do not clash): refuses (bare 8) a record shorter than the
// layout of its id; beeps and leaves alone an id it does not know.
void VUVConvertPreference(short id, void* data, uint32_t size, const CPDataEncoding& encoding, bool encode);
// Refuses (bare 8) a read of a record of a known layout, stored size bytes, into a
// buffer of size bytes, when fewer than the layout's bytes would be read, or when the
// layout is exact (the cross tables' settings) and the record is of any other size.
void VUVCheckPreferenceSize(short id, uint32_t stored, uint32_t size);

// 'PREF': one settings record per id, its layout given by the id. Names need not be
// unique. A record shorter than its layout is refused (bare 8: the safe reads and
// writes answer false); of a longer one only the layout's bytes are converted, but
// a cross table's record (1037, 1039) of any other size is refused as well. An
// id the table does not know is left as it is, with a beep.
class VUVComptePreferencesSet : public CPResourceSet {
public:
    VUVComptePreferencesSet(VUVCompteServices& account, CPResourceStorage& storage);

    bool HasUniqueNames() override { return false; }
    // Refuses a record shorter than its layout before any byte reaches the buffer.
    void GetResource(short id, void* buffer, uint32_t size) override;
    using CPResourceSet::GetResource;
    void EncodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override;
    void DecodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override;

    // The memory size of the record of that id; 0 for the ids the set does not convert.
    static uint32_t GetLayoutSize(short id);

protected:
    VUVCompteServices& mCompte;
};

// 'HIER': the saved orders, each under its set's sort-index id. The order arrays
// convert themselves, so the set converts nothing; names need not be unique.
class VUVCompteResIndexesSet : public CPResourceSet {
public:
    VUVCompteResIndexesSet(VUVCompteServices& account, CPResourceStorage& storage);
    bool HasUniqueNames() override { return false; }

protected:
    VUVCompteServices& mCompte;
};

// 'VRMT': transfer events left by other accounts; also built on another account's
// store by the transfer code. Names need not be unique.
class VUVCompteEventsSet : public CPResourceSet {
public:
    explicit VUVCompteEventsSet(CPResourceStorage& storage);
    bool HasUniqueNames() override { return false; }
};

// 'LCOL': saved column layouts of lists, in name order.
class VUVCompteListColumnsSet : public CPSortedResourceSet {
public:
    VUVCompteListColumnsSet(VUVCompteServices& account, CPResourceStorage& storage);
    unsigned char* GetResourceSetName(unsigned char* name) override;
    // Asks for the name alone; the data are not touched.
    bool EditResource(unsigned char* name, void* data, uint32_t size) override;
    using CPSortedResourceSet::GetIndex;

protected:
    VUVCompteServices& mCompte;
};

class VUVCompteNotesTextSet : public CPResourceSet {
public:
    VUVCompteNotesTextSet(VUVCompteServices& account, CPResourceStorage& storage);

protected:
    VUVCompteServices& mCompte;
};

class VUVCompteNotesStyleSet : public CPResourceSet {
public:
    VUVCompteNotesStyleSet(VUVCompteServices& account, CPResourceStorage& storage);

protected:
    VUVCompteServices& mCompte;
};
