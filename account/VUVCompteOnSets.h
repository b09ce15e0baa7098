// The record-set getters of an account whose sets all live in one VUVCompteResourceSets
// over its store: each getter hands out the set of that list. Base is the account class
// it stands on (VUVCompte or one of its kinds); its constructors are taken over as they
// are. The account opens mSets over its store and closes it before the store goes.
#pragma once

#include "account/VUVCompte.h"
#include "core/CPCrypt.h"
#include "records/VUVCompteResourceSets.h"

// Declare, inside an account that keeps its information record in mInfos and its list
// settings in mListPrefs, the settings read from them and set through its own file.
#define VUV_COMPTE_INFOS_SETTINGS                                                                      \
    VUVTypeOfCompte GetType() override { return mInfos.typeOfCompte == 0 ? 1 : mInfos.typeOfCompte; }  \
    void SetType(VUVTypeOfCompte type) override;                                                       \
    uint32_t GetCompteDevise() override;                                                               \
    void SetCompteDevise(uint32_t devise) override;                                                    \
    bool GetPassword(unsigned char* password) override;                                                \
    void SetPassword(bool has, const unsigned char* password) override;                                \
    void GetRemiseInfos(RemiseInfos& infos) override { infos = mListPrefs.remiseInfos; }               \
    void SetRemiseInfos(const RemiseInfos& infos) override;                                            \
    bool HasTVA() override { return mInfos.compteTVA != 0; }                                           \
    void SetHasTVA(bool has) override;                                                                 \
    bool HasNoPiece() override { return mInfos.compteNoPiece != 0; }                                   \
    void SetHasNoPiece(bool has) override;                                                             \
    bool HasTitres() override { return mInfos.compteTitres != 0; }                                     \
    void SetHasTitres(bool has) override;                                                              \
    bool GetGenerateOpAuto() override { return mInfos.autoGenerate != 0; }                             \
    void SetGenerateOpAuto(bool generate) override;                                                    \
    CPDate GetLockDate() override { return mInfos.lockDate; }                                          \
    void SetLockDate(uint32_t date) override;                                                          \
    CPDate GetHistoriqueDate() override { return mInfos.historiqueDate; }                              \
    using VUVCompte::GetReportValues;                                                                  \
    void GetReportValues(MontantSet* values) override { *values = mInfos.report; }                     \
    using VUVCompte::SetReportValues;                                                                  \
    void SetReportValues(const MontantSet& values) override;                                           \
    void GetSumsValues(MontantSet* values) override { *values = mInfos.total; }                        \
    void SetSumsValues(const MontantSet& values) override

// Defines, for an account class C of VUV_COMPTE_INFOS_SETTINGS, the setters that change its
// information record (or its list settings): each sets its field, has the file keep the
// record (write, a member of C), then tells the account's base.
#define VUV_COMPTE_INFOS_SETTERS(C, write)                                                                                  \
    void C::SetType(VUVTypeOfCompte type) { mInfos.typeOfCompte = uint8_t(type); write(); VUVCompte::SetType(type); }       \
    void C::SetHasTVA(bool has) { mInfos.compteTVA = has; write(); }                                                        \
    void C::SetCompteDevise(uint32_t devise) { mInfos.devise = devise; write(); VUVCompte::SetCompteDevise(devise); }       \
    void C::SetHasNoPiece(bool has) { mInfos.compteNoPiece = has; write(); }                                                \
    void C::SetHasTitres(bool has) { mInfos.compteTitres = has; write(); VUVCompte::SetHasTitres(has); }                    \
    void C::SetGenerateOpAuto(bool generate) { mInfos.autoGenerate = generate; write(); }                                   \
    void C::SetLockDate(uint32_t date) { mInfos.lockDate = date; write(); VUVCompte::SetLockDate(date); }                   \
    void C::SetRemiseInfos(const RemiseInfos& infos) { mListPrefs.remiseInfos = infos; VUVCompte::SetRemiseInfos(infos); }  \
    void C::SetSumsValues(const MontantSet& values) { mInfos.total = values; WriteInformations(); }                         \
    void C::SetPassword(bool has, const unsigned char* password) {                                                          \
        const unsigned char empty[1] = {0};                                                                                 \
        CPCryptString(has ? password : empty, kCPCryptV1, mInfos.passWord);                                                 \
        mInfos.crypt = kCPCryptV1;                                                                                          \
        write();                                                                                                            \
    }

// Declare, inside an account whose file stores its operations and split lines, its own
// operations on them.
#define VUV_COMPTE_STORED_OPERATIONS                                                                     \
    int32_t GetNbOfOperations() override { return mInfos.nbOfOperations; }                               \
    using VUVCompte::AddOperation;                                                                       \
    void AddOperation(Operation& op, int32_t* id, bool keepNumber) override;                             \
    virtual void ProtectedAddOperation(Operation& op, int32_t* id, bool keepNumber);                     \
    using VUVCompte::ModifyOperation;                                                                    \
    void ModifyOperation(int32_t id, const Operation& op) override;                                      \
    using VUVCompte::DeleteOperation;                                                                    \
    void DeleteOperation(int32_t id) override;                                                           \
    using VUVCompte::AddSousOperation;                                                                   \
    void AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* sousOpId) override;       \
    using VUVCompte::ModifySousOperation;                                                                \
    void ModifySousOperation(int32_t operationId, SousOperation& newSousOp, int32_t sousOpId) override;  \
    using VUVCompte::DeleteSousOperation;                                                                \
    void DeleteSousOperation(int32_t operationId, int32_t sousOpId) override;                            \
    using VUVCompte::GetOperation;                                                                       \
    void GetOperation(int32_t id, Operation* op) override;                                               \
    bool GetFirstOperation(Operation& op, int32_t& id) override;                                         \
    bool GetNextOperation(Operation& op, int32_t& id) override;                                          \
    bool GetNthOperation(int32_t n, Operation* op, int32_t* id) override;                                \
    using VUVCompte::GetSousOperation;                                                                   \
    void GetSousOperation(int32_t id, SousOperation* sousOp) override;                                   \
    using VUVCompte::GetFirstSousOperation;                                                              \
    using VUVCompte::GetNextSousOperation;                                                               \
    bool GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override;     \
    bool GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override

template <class Base> class VUVCompteOnSets : public Base {
public:
    using Base::Base;

    // ---- record sets
    CPResourceSet* GetResourcesIndexes() override { return mSets.GetResourcesIndexes(); }
    VUVComptePreferencesSet* GetPreferences() override { return mSets.GetPreferences(); }
    VUVCompteCategoriesSet* GetCategories() override { return mSets.GetCategories(); }
    VUVCompteAffectationsSet* GetAffectations() override { return mSets.GetAffectations(); }
    VUVCompteChequiersSet* GetChequiers() override { return mSets.GetChequiers(); }
    VUVCompteTargetsSet* GetTargets() override { return mSets.GetTargets(); }
    VUVCompteModesSet* GetModes() override { return mSets.GetModes(); }
    VUVCompteOpAutosSet* GetOpAutomatiques() override { return mSets.GetOpAutomatiques(); }
    VUVCompteOpGeneratesSet* GetOpAutoGenerates() override { return mSets.GetOpAutoGenerates(); }
    VUVCompteAutosSsOpsSet* GetOpAutoSousOps() override { return mSets.GetOpAutoSousOps(); }
    VUVCompteOpPredsSet* GetOpPredefinies() override { return mSets.GetOpPredefinies(); }
    VUVComptePredSsOpsSet* GetOpPredSousOps() override { return mSets.GetOpPredSousOps(); }
    VUVCompteSsOpPredsSet* GetSousOpPredefinies() override { return mSets.GetSousOpPredefinies(); }
    VUVCompteDicoSet* GetDico() override { return mSets.GetDico(); }
    VUVCompteTitresSet* GetTitres() override { return mSets.GetTitres(); }
    VUVCompteLibellesSet* GetLibelles() override { return mSets.GetLibelles(); }
    VUVCompteFiltersSet* GetFilters() override { return mSets.GetFilters(); }
    VUVCompteFiltersSetsSet* GetFiltersSets() override { return mSets.GetFiltersSets(); }
    VUVCompteSelectionsSet* GetSelections() override { return mSets.GetSelections(); }
    VUVCompteEventsSet* GetVirementEvts() override { return mSets.GetVirementEvts(); }
    VUVCompteSimulationsSet* GetSimulations() override { return mSets.GetSimulations(); }
    CPResourceSet& GetPlacementEmprunts() override { return *mSets.GetPlacementEmprunts(); }
    VUVCompteListColumnsSet* GetListColumns() override { return mSets.GetListColumns(); }
    VUVModuleDisplayPrefsSet* GetModuleDisplayPrefs() override { return mSets.GetModuleDisplayPrefs(); }
    VUVCompteTauxTVASet* GetTVAs() override { return mSets.GetTVAs(); }
    VUVCompteTiersSet* GetTiers() override { return mSets.GetTiers(); }
    VUVCompteAffairesSet* GetAffaires() override { return mSets.GetAffaires(); }
    VUVTablePrefsSet* GetTablePrefs() override { return mSets.GetTablePrefs(); }
    VUVPageSetupSet* GetPageSetup() override { return mSets.GetPageSetup(); }
    VUVWindowPosSet* GetWindowPos() override { return mSets.GetWindowPos(); }
    VUVCompteNotesTextSet* GetCompteNotesText() override { return mSets.GetCompteNotesText(); }
    VUVSmallNotesTextSet* GetSmallNotesText() override { return mSets.GetSmallNotesText(); }
    VUVSmallNotesStyleSet* GetSmallNotesStyle() override { return mSets.GetSmallNotesStyle(); }
    VUVSmallNotesInfosSet* GetSmallNotesInfos() override { return mSets.GetSmallNotesInfos(); }

protected:
    VUVCompteResourceSets mSets;
};
