// The account document: one open bank, cash or card account. It keeps the running
// sums of the account, its holder address, bank details, defaults and the display
// settings of its modules, and broadcasts every change of the account ('CPTE').
// How the account is stored is left to a storage class, which fills in the pure
// operations below and overrides the mutators to check the lock date, write, and
// then call the bookkeeping of this class.
#pragma once

#include "account/VUVCompteMonthIndex.h"
#include "account/VUVOpenEvent.h"
#include "account/VUVSmallNoteHandler.h"
#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "core/CPFileAlias.h"
#include "core/CPFormula.h"
#include "core/CPModelObject.h"
#include "core/CPString.h"
#include "core/CPVariables.h"
#include "core/CPXMDStream.h"
#include "group/VUVUserCompteServices.h"
#include "platform/Files.h"
#include "records/ApplyRecord.h"
#include "records/Mode.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/UserCompte.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteListGroupPref.h"
#include "records/VUVCompteListPrefs.h"
#include "records/VUVCompteMessages.h"
#include "records/VUVCompteResourceSets.h"
#include "records/VUVCompteServices.h"
#include "records/VUVExportComptableInfos.h"
#include "records/VUVModuleDisplayPrefs.h"

#include <memory>
#include <optional>

class VUVCompteTotaux;
class VUVModule;
class VUVCompteAction;
class VUVUserPreferences;
class CPStream;
class CPProgress;
struct VUVCopyCompteOptions;
class CPFormattedStream;
class CPImExStructure;
class CPXMLWriterNode;
class CPWebAccessView;
struct CPComptaEcriture;
struct VUVSelectionMask;
struct CPComptaDepenseRecette;
struct KMBTVAMultipleItem;

// Lock-date refusals (list 351, ^1 the operation's label) and the names of the
// settings records read and written at each call (list 431).
enum : short {
    kVUVLockedAddIndex = 35,
    kVUVLockedModifyIndex = 36,
    kVUVLockedDeleteIndex = 37,
    kVUVComptePrefsNameStrings = 431,
    kVUVExportComptableNameIndex = 32,
    kVUVImportComptableNameIndex = 33,
    kVUVPointageNameIndex = 34,
    kVUVPalmNameIndex = 35,
    kVUVRelevesNameIndex = 36,
    // The account's own formula functions and text variables: items of these lists.
    kVUVCompteFunctionsStrings = 368,
    kVUVCompteFirstFunction = 2,
    kVUVCompteLastFunction = 5,
    kVUVCompteVariablesStrings = 369,
    kVUVCompteFirstVariable = 1,
    kVUVCompteLastVariable = 3,
};

// The account's module windows, in the order they are deleted with the account
// (the operations list last).
enum VUVCompteModuleWindow : short {
    kVUVBilan0 = 0,
    kVUVBilan1,
    kVUVBilan2,
    kVUVBilan3,
    kVUVAffectationsModule,
    kVUVBilanCroiseModule,
    kVUVTresorModule,
    kVUVFiltresModule,
    kVUVTitresModule,
    kVUVInternetModule,
    kVUVWebModule,
    kVUVNotesModule,
    kVUVRelevesModule,
    kVUVListeModule,
    kVUVCompteModuleCount
};

using TypeOfBilan = uint8_t;

struct TestCategoriesItem;
struct TestCategoriesTotal;
class CPTabCrStream;

// The note and the enclosure of an operation or a split line as they were when it
// went, and whether the note's window was open, so that putting the line back brings
// them back.
struct VUVCompteAttachments {
    short noteId = 0; // 0: no note kept
    CPText note;
    VUVSmallNoteInfos infos;
    bool windowOpen = false;
    short aliasId = 0; // 0: no enclosure kept
    CPAliasCopy enclosure;
};

class VUVCompte : public CPLifeControler,
                  public CPCommandHandler,
                  public CPBroadcaster,
                  public CPDefinedModelObject,
                  public CPFunctionsProvider,
                  public CPVariablesProvider,
                  public VUVUserCompteServices,
                  public VUVSmallNoteHandler {
    // A bulk change drops the month index as the changes of one operation do.
    friend class VUVStackCompteLoad;

public:
    VUVCompte();
    ~VUVCompte() override;

    // ---- life cycle and identity
    // Called by the storage class once its sets and file are ready.
    virtual void ICompte(bool create, bool useStream, bool third);
    bool IsLoaded() override { return mLoaded; }
    bool IsBeingClosed() override { return mClosing; }
    // Runs once: deletes the dependants, sets the closing flag, tells the container.
    virtual void BroadcastIsBeingClosed();
    unsigned char* GetName(unsigned char* name) override = 0;
    void GetCompteIdentifier(FSSpec& file) override = 0;
    bool IsTheSameCompte(const FSSpec& file) override = 0;
    virtual void BringToFront();
    virtual CPResourceStorage* GetResourceStorage() = 0;

    void AddModule(VUVModule* module);
    void RemoveModule(VUVModule* module);
    bool GetModuleIndex(VUVModule* module, short* index) const;
    // The module windows: each module stores itself here while it is open.
    VUVModule* GetModuleWindow(VUVCompteModuleWindow which) const { return mModuleWindows[which]; }
    void SetModuleWindow(VUVCompteModuleWindow which, VUVModule* module) { mModuleWindows[which] = module; }
    VUVModule* GetCompteList() const { return mModuleWindows[kVUVListeModule]; }
    VUVModule* GetCompteBilan(TypeOfBilan type) const;
    VUVModule* GetCompteAffectations() const { return mModuleWindows[kVUVAffectationsModule]; }
    VUVModule* GetCompteBilanCroise() const { return mModuleWindows[kVUVBilanCroiseModule]; }
    VUVModule* GetCompteTresor() const { return mModuleWindows[kVUVTresorModule]; }
    VUVModule* GetCompteFiltres() const { return mModuleWindows[kVUVFiltresModule]; }
    VUVModule* GetCompteTitres() const { return mModuleWindows[kVUVTitresModule]; }
    VUVModule* GetCompteInternet() const { return mModuleWindows[kVUVInternetModule]; }
    VUVModule* GetCompteNotes() const { return mModuleWindows[kVUVNotesModule]; }
    VUVModule* GetCompteWeb() const { return mModuleWindows[kVUVWebModule]; }
    VUVModule* GetCompteReleves() const { return mModuleWindows[kVUVRelevesModule]; }

    // ---- record sets (owned by the storage class, valid from initialisation on)
    CPResourceSet* GetResourcesIndexes() override = 0;
    virtual VUVComptePreferencesSet* GetPreferences() = 0;
    VUVCompteCategoriesSet* GetCategories() override = 0;
    VUVCompteAffectationsSet* GetAffectations() override = 0;
    virtual VUVCompteChequiersSet* GetChequiers() = 0;
    virtual VUVCompteTargetsSet* GetTargets() = 0;
    VUVCompteModesSet* GetModes() override = 0;
    virtual VUVCompteOpAutosSet* GetOpAutomatiques() = 0;
    virtual VUVCompteOpGeneratesSet* GetOpAutoGenerates() = 0;
    virtual VUVCompteAutosSsOpsSet* GetOpAutoSousOps() = 0;
    virtual VUVCompteOpPredsSet* GetOpPredefinies() = 0;
    virtual VUVComptePredSsOpsSet* GetOpPredSousOps() = 0;
    virtual VUVCompteSsOpPredsSet* GetSousOpPredefinies() = 0;
    virtual VUVCompteDicoSet* GetDico() = 0;
    VUVCompteTitresSet* GetTitres() override = 0;
    virtual VUVCompteLibellesSet* GetLibelles() = 0;
    VUVCompteFiltersSet* GetFilters() override = 0;
    VUVCompteFiltersSetsSet* GetFiltersSets() override = 0;
    virtual VUVCompteSelectionsSet* GetSelections() = 0;
    virtual VUVCompteEventsSet* GetVirementEvts() = 0;
    virtual VUVCompteSimulationsSet* GetSimulations() = 0;
    CPResourceSet& GetPlacementEmprunts() override = 0;
    virtual VUVCompteListColumnsSet* GetListColumns() = 0;
    virtual VUVModuleDisplayPrefsSet* GetModuleDisplayPrefs() = 0;
    VUVCompteTauxTVASet* GetTVAs() override = 0;
    VUVCompteTiersSet* GetTiers() override = 0;
    VUVCompteAffairesSet* GetAffaires() override = 0;
    virtual VUVTablePrefsSet* GetTablePrefs() = 0;
    virtual VUVPageSetupSet* GetPageSetup() = 0;
    virtual VUVWindowPosSet* GetWindowPos() = 0;
    virtual VUVCompteNotesTextSet* GetCompteNotesText() = 0;
    virtual VUVSmallNotesTextSet* GetSmallNotesText() = 0;
    virtual VUVSmallNotesStyleSet* GetSmallNotesStyle() = 0;
    virtual VUVSmallNotesInfosSet* GetSmallNotesInfos() = 0;
    virtual CPAliasResourceSet* GetAliasHandler() = 0;
    virtual void GetAliasRelativeFileSpec(FSSpec* file) = 0;
    CPBroadcaster& GetCompteBroadcaster() override { return *this; }

    // ---- parameters and settings records read and written at each call
    virtual bool CanEditParametres() { return true; }
    // The account's settings dialog, opened modally at the default pane; true when it
    // was shown. Without the window floors installed nothing is edited and the answer
    // is false.
    virtual bool EditParametres();
    virtual void SetDefaultPrefsPane(short pane) { mDefaultPrefsPane = pane; }
    short GetDefaultPrefsPane() const { return mDefaultPrefsPane; }
    // A record missing from the settings set leaves the caller's record as it was.
    virtual void GetPrefs(VUVComptePointagePrefs& prefs);
    virtual void SetPrefs(const VUVComptePointagePrefs& prefs);
    virtual void GetPrefs(VUVComptePalmPrefs& prefs);
    virtual void SetPrefs(const VUVComptePalmPrefs& prefs);
    virtual void GetPrefs(VUVExportComptableInfos& prefs);
    virtual void SetPrefs(const VUVExportComptableInfos& prefs);
    virtual void GetPrefs(VUVImportComptableInfos& prefs);
    virtual void SetPrefs(const VUVImportComptableInfos& prefs);

    // ---- account attributes
    VUVTypeOfCompte GetType() override { return 1; }
    virtual void SetType(VUVTypeOfCompte type);
    uint32_t GetCompteDevise() override { return 0; }
    virtual void SetCompteDevise(uint32_t devise);
    // A hash of all the group's totals take from this account (its operations and
    // split lines, the names of its tables, its currency, its file), so that totals the
    // group kept are used again only over the same account; false when it cannot say.
    virtual bool GetTotauxStamp(uint64_t* stamp) {
        (void)stamp;
        return false;
    }
    void GetUserAddress(VUVUserAddress* address) override { *address = mUserAddress; }
    virtual void SetUserAddress(const VUVUserAddress& address);
    // The password in clear into the caller's string; true when there is one.
    bool GetPassword(unsigned char* password) override = 0;
    virtual void SetPassword(bool has, const unsigned char* password) = 0;
    void GetBanqueInfos(VUVCompteBanqueInfos* infos) override { *infos = mBanqueInfos; }
    virtual void SetBanqueInfos(const VUVCompteBanqueInfos& infos);
    short GetCurrentContact() const { return mCurrentContact; }
    virtual void GetRemiseInfos(RemiseInfos& infos) { (void)infos; }
    virtual void SetRemiseInfos(const RemiseInfos& infos);
    virtual bool HasTVA() = 0;
    virtual void SetHasTVA(bool has) = 0;
    virtual bool HasNoPiece() = 0;
    virtual void SetHasNoPiece(bool has) = 0;
    virtual bool HasTitres() = 0;
    virtual void SetHasTitres(bool has);
    void GetDefaultValues(VUVCompteDefaultValues* values) override { *values = mDefaultValues; }
    virtual void SetDefaultValues(const VUVCompteDefaultValues& values);

    // ---- sums
    virtual void GetReportValues(MontantSet* values) = 0;
    void GetReportValues(MontantSet& values) override { GetReportValues(&values); }
    // Reads the current values as the old ones; the storage class stores the new ones first.
    void SetReportValues(const MontantSet& values) override;
    virtual void SetReportValues(const MontantSet& oldValues, const MontantSet& newValues);
    void GetSumsValues(MontantSet* values) override = 0;
    virtual void SetSumsValues(const MontantSet& values) = 0;
    void GetPlusValues(MontantSet* values) override { *values = mPlusValues; }
    virtual void SetPlusValues(const MontantSet& values);
    // Carried-forward values + stored sums + capital gains, status by status.
    virtual void GetTotauxValues(MontantSet* values);
    // The same made cumulative: reconciled, committed or better, all.
    virtual void GetSoldesValues(MontantSet* values);
    virtual bool GetReportLink(FSSpec* file) {
        (void)file;
        return false;
    }
    virtual void SetReportLink(bool linked, const FSSpec& file) { (void)linked, (void)file; }
    // The carried-forward values plus the stored sums of the open account of that file.
    virtual bool ReadReportValues(const FSSpec& file, MontantSet* values);

    virtual bool GetGenerateOpAuto() = 0;
    virtual void SetGenerateOpAuto(bool generate) = 0;
    bool GetOpAutoSousOpsArray(short id, CPArray& list) override;
    void SetOpAutoSousOpsArray(short id, const unsigned char* name, const CPArray& list) override;
    bool GetOpPredSousOpsArray(short id, CPArray& list) override;
    void SetOpPredSousOpsArray(short id, const unsigned char* name, const CPArray& list) override;

    // ---- dates and operations
    CPDate GetHistoriqueDate() override { return 0; }
    virtual void SetLockDate(uint32_t date);
    CPDate GetLockDate() override { return 0; }
    virtual bool CanAddOperation(const Operation& op);
    virtual bool CanModifyOperation(const Operation& oldOp, const Operation& newOp);
    virtual bool CanDeleteOperation(const Operation& op);
    virtual int32_t GetNbOfOperations() = 0;

    // Bookkeeping and mutators. In this class AddOperation and the split operations
    // only book a change the storage class has made; the storage class overrides
    // them to check, write and then call these.
    virtual void AddOperation(Operation& op, int32_t* id, bool keepNumber);
    // Reads the stored operation as the old one and books the change.
    void ModifyOperation(int32_t id, const Operation& op) override;
    virtual void DeleteOperation(int32_t id);
    virtual void ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp);
    virtual void DeleteOperation(int32_t id, Operation& op);
    virtual void AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* sousOpId);
    virtual void ModifySousOperation(int32_t operationId, SousOperation& newSousOp, int32_t sousOpId);
    virtual void DeleteSousOperation(int32_t operationId, int32_t sousOpId);

    // Storage reads: an operation or split by id (deleted or not), and the live ones in
    // storage order with the caller's id cursor.
    virtual void GetOperation(int32_t id, Operation* op) = 0;
    bool GetFirstOperation(Operation& op, int32_t& id) override = 0;
    bool GetNextOperation(Operation& op, int32_t& id) override = 0;
    virtual bool GetNthOperation(int32_t n, Operation* op, int32_t* id) = 0;
    virtual void GetSousOperation(int32_t id, SousOperation* sousOp) = 0;
    virtual bool GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) = 0;
    virtual bool GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) = 0;
    bool GetFirstSousOperation(const Operation& op, SousOperation* sousOp, int32_t* id) override {
        return GetFirstSousOperation(op.header.dataID, sousOp, id);
    }
    bool GetNextSousOperation(const Operation& op, SousOperation* sousOp, int32_t* id) override {
        return GetNextSousOperation(op.header.dataID, sousOp, id);
    }

    virtual bool FindOperation(DataID number, Operation* op, int32_t* id);
    virtual bool FindSousOperation(int32_t operationId, DataID number, SousOperation* sousOp,
                                   int32_t* sousOpId);
    // Adds to the operation one split per predefined split id of the list, in order;
    // true when at least one was added.
    virtual bool CreateListOfSousOps(int32_t operationId, const CPArray_T<short>& ids);
    // The same through the action's journal, each split marked withOperation.
    bool CreateListOfSousOps(VUVCompteAction& action, int32_t operationId, const CPArray_T<short>& ids,
                             bool withOperation);
    // The split a predefined split makes for the operation (VUVCompteEcheances.cpp);
    // false when it is missing, its amount is not given or its formula fails.
    virtual bool SousOpPredToSousOp(short predId, Operation& op, SousOperation* sousOp);
    virtual bool ShowOperation(int32_t id, bool select);
    virtual void ShowSousOperation(int32_t operationId, int32_t sousOpId, bool select) {
        (void)operationId, (void)sousOpId, (void)select;
    }
    VUVCompteTotaux* GetTotaux() const { return mTotaux; }
    // The operations by accounting month, made when first asked after a change of the
    // operations or split lines (the count of operations is checked as well).
    const VUVCompteMonthIndex& GetMonthIndex();

    // ---- reconciliation (value) dates
    virtual bool GetLastDatePointe(uint32_t* date);
    virtual bool PointageFaitEnDateDu(uint32_t date);
    // Worked out from every operation once, then kept as the operations change.
    virtual bool DatesPointageAjustees();
    virtual uint32_t DateToDatePointe(uint32_t date, const ModeTypeInfo& info);
    virtual bool DateToDatePointe(uint32_t date, short modeId, MontantType type, uint32_t* out);

    // ---- edition and reconciliation totals, card outstanding
    virtual void GetEditionTotal(ExtMontant* total) const { *total = mEditionTotal; }
    virtual void ClearEditionTotal() { mEditionTotal = ExtMontant(); }
    virtual void GetPointageTotal(ExtMontant* total) const { *total = mPointageTotal; }
    virtual void ClearPointageTotal() { mPointageTotal = ExtMontant(); }
    // Committed, with a mode of kind 2 or 3 whose debit rule is an enabled deferred debit.
    virtual bool IsEncoursCartes(const Operation& op);
    // The magnitude of the card outstanding total when it is negative, else 0.
    virtual double GetEncoursCartes();
    Montant GetEncours() override { return GetEncoursCartes(); }
    // The last balance the bank gave (a statement, the bank's web view or the user).
    Montant GetSoldeInternet() override { return mInternetPrefs.solde; }
    // The file beside the account file that keeps the lines the bank gave it
    // (VUVCompteInternet.cpp); a file under the former name takes the new one. false
    // when the account has no file.
    virtual bool GetInternetDataFileSpec(FSSpec* file);
    // The folder of the account's statement documents, beside its file, made when asked
    // (VUVCompteInternet.cpp); false when it is missing, cannot be made, or no group is
    // open.
    virtual bool GetRelevesPDFFolder(FSSpec* folder, bool create);
    // The document of a statement: its number followed by ".pdf" in that folder (made
    // when missing); false for an empty number or one that cannot name a file there.
    virtual bool GetRelevePDFFileSpec(const unsigned char* number, FSSpec* file);
    // The scheduled events of the group's calendar: operations beyond the thresholds of
    // the schedule settings, then the balance-threshold crossings of the cash cumulations.
    void GetEcheancierEvents(CPArray_T<VUVUserEcheancierItem>& events) override;
    Montant GetEcheancierEventsAndEncours(CPArray_T<VUVUserEcheancierItem>& events) override;

    // ---- the account's own formula functions and text variables (VUVCompteVariables.cpp)
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) override;
    bool EvaluateVariable(const unsigned char* name, unsigned char* value) override;
    // The variables of the account's document templates (list 400), data the account.
    static bool sCompteDocVariables(const unsigned char* name, unsigned char* value, void* data, uint32_t);

    // ---- due scheduled operations (VUVCompteEcheances.cpp)
    // The today's-events-shown flag as it was; set when set is true.
    bool TodayEventsDisplayed(bool set);
    // Lists what falls due up to date: scheduled occurrences, generated operations
    // whose date has come. Nothing of the schedules is stored.
    virtual void BuildOpenEventsArray(bool flag, uint32_t date, CPArray_T<VUVOpenEvent>& events);
    // The events dialog comes with the account's windows: until then nothing is confirmed.
    virtual bool EditOpenEventsArray(CPArray_T<VUVOpenEvent>& events);
    // One transfer event another account left: applied unless dropped, then removed
    // (kept when postponed).
    virtual void ApplyVirementEvent(const VUVOpenEvent& event);
    virtual void ApplyOpenEventsArray(CPArray_T<VUVOpenEvent>& events);
    virtual void HandleOpenEvents(bool checkSetting, uint32_t date);
    // The operation an occurrence makes; false (the error shown) when its amount
    // formula fails.
    virtual bool AutoToOperation(OperationAuto& autoOp, short id, Operation* op, OpStatus status,
                                 bool interactive);
    // The VAT of an amount at that rate, the amount including it unless net.
    virtual double CalculateTVA(double montant, short tva, bool net);
    // Date, then kind, then label in the localized order.
    static int32_t sCompareOpenEventsArrayItems(const void* key, const VUVOpenEvent& item, uint32_t, void*);
    // Array predicates, key a VUVUserEcheancierItem: same type, account, data, day and
    // exact label; the first also the same status.
    static bool sSearchEcheancierItem(const void* key, const VUVUserEcheancierItem& item, uint32_t, void*);
    static bool sSearchEcheancierSeuilItem(const void* key, const VUVUserEcheancierItem& item, uint32_t,
                                           void*);

    // ---- module preferences (in memory)
    virtual void GetPrefs(VUVCompteListPrefs& prefs) const { prefs = mListPrefs; }
    virtual void SetPrefs(const VUVCompteListPrefs& prefs) { mListPrefs = prefs; }
    virtual void GetPrefs(CPEncodableArray_T<VUVCompteListGroupPref>& prefs) const;
    virtual void SetPrefs(const CPEncodableArray_T<VUVCompteListGroupPref>& prefs);
    virtual void GetPrefs(TypeOfBilan, VUVCompteBilanPrefs& prefs) const { prefs = mBilanPrefs; }
    virtual void SetPrefs(TypeOfBilan, const VUVCompteBilanPrefs& prefs) { mBilanPrefs = prefs; }
    virtual void GetPrefs(VUVCompteAffectationsPrefs& prefs) const { prefs = mAffectationsPrefs; }
    virtual void SetPrefs(const VUVCompteAffectationsPrefs& prefs) { mAffectationsPrefs = prefs; }
    virtual void GetPrefs(VUVCompteBilanCroisePrefs& prefs) const { prefs = mBilanCroisePrefs; }
    virtual void SetPrefs(const VUVCompteBilanCroisePrefs& prefs) { mBilanCroisePrefs = prefs; }
    virtual void GetPrefs(VUVCompteFiltresPrefs& prefs) const { prefs = mFiltresPrefs; }
    virtual void SetPrefs(const VUVCompteFiltresPrefs& prefs) { mFiltresPrefs = prefs; }
    virtual void GetPrefs(VUVCompteTresorPrefs& prefs) const { prefs = mTresorPrefs; }
    virtual void SetPrefs(const VUVCompteTresorPrefs& prefs) { mTresorPrefs = prefs; }
    virtual void GetPrefs(VUVCompteTitresPrefs& prefs) const { prefs = mTitresPrefs; }
    virtual void SetPrefs(const VUVCompteTitresPrefs& prefs) { mTitresPrefs = prefs; }
    virtual void GetPrefs(VUVCompteInternetPrefs& prefs) const { prefs = mInternetPrefs; }
    virtual void SetPrefs(const VUVCompteInternetPrefs& prefs) { mInternetPrefs = prefs; }
    virtual void GetPrefs(VUVCompteNotesPrefs& prefs) const { prefs = mNotesPrefs; }
    virtual void SetPrefs(const VUVCompteNotesPrefs& prefs) { mNotesPrefs = prefs; }
    // The account's notes pages, by page id. This class keeps none: GetNote gives an
    // empty name and text, SetNote stores nothing and answers false; the file-bound
    // account keeps them in its fork.
    virtual void GetNote(short id, unsigned char* name, CPText& text);
    virtual bool SetNote(short id, const unsigned char* name, const CPText& text);
    virtual void DeleteNote(short) {}
    // The statements' settings: read and written in the store at each call.
    virtual void GetPrefs(VUVCompteRelevesPrefs& prefs);
    virtual void SetPrefs(const VUVCompteRelevesPrefs& prefs);
    virtual void GetPrefs(VUVCompteEcheancierPrefs& prefs) const { prefs = mEcheancierPrefs; }
    virtual void SetPrefs(const VUVCompteEcheancierPrefs& prefs);

    // ---- commands (VUVCompteCommands.cpp)
    void BecomeTheTarget() override {}
    // Knows the account's menu commands; sets the enabled flag, never the checked one.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // On opening: true without a password or when it is the group's last one;
    // otherwise asked at most twice, case and diacritics ignored.
    virtual bool TestPassword();
    // The bank contact a letter is for; false when cancelled.
    virtual bool ChooseCurrentContact();
    // The bank details as text: the RIB's four parts separated by spaces, the IBAN in
    // groups of four.
    void GetCompteRIB(unsigned char* text);
    void GetCompteIBAN(unsigned char* text);
    // A letter to the bank (model kind 11) or the bank details (kind 13) filled in from
    // a model into a file the user chooses, then opened; false when nothing was made.
    virtual bool DoUserCourrier();
    virtual bool DoUserRIB();
    virtual void DoUserAddToConfig();
    // The history assistant comes with the assistant forms: until then it declines.
    virtual bool DoUserSetHistoriqueDate();
    // Rewrites the account's file keeping its operations from date on, then reopens
    // it. This object is deleted on the way: the caller must not touch it afterwards,
    // unless it throws (the file is then as it was and the account still open).
    virtual void DoUserSetHistoriqueDate(uint32_t date);
    // The setup assistant (app/VUVContainerAssistants.h); false when none is installed.
    virtual bool DoUserAssistant();
    virtual bool DoUserPreferences() { return EditParametres(); }
    // The register's panels come with the register: nothing to show yet.
    virtual void DoUserShowListe(short) {}
    // The storage class brings the history up to date.
    virtual void DoUserUpdateHistorique() {}
    // A detail window of the operations a search admits: DoUserShowDetail(mask) with
    // an empty search; false when nothing was opened.
    virtual bool DoUserShowDetail();
    // Displays of the main window, which answers these commands before the account.
    virtual void DoUserHistorique() {}
    // The cash-flow forecast; nothing without the account modules' windows.
    virtual void DoUserShowTresorerie();
    // The bank's web site; nothing without the account modules' windows.
    virtual void DoUserShowWeb();
    // The bank data; nothing without their window.
    virtual void DoUserShowInternet();
    // The balance of that kind; nothing without the analyses' windows.
    virtual void DoUserShowBilan(TypeOfBilan kind);
    // The allocations by month; nothing without the analyses' windows.
    virtual void DoUserShowAffectations();
    // The cross table, the categories list; nothing without the analyses' windows.
    virtual void DoUserShowBilanCroise();
    virtual void DoUserShowCategories();
    // The analysis by saved filters; nothing without the analyses' windows.
    virtual void DoUserShowFiltres();
    virtual void DoUserShowReleves();
    virtual void DoUserPalmOSAssistant() {}

    // ---- scripting model
    CPNullObject* GetPlatformModelObject() override { return &mPlatformObject; }
    void GetObjectName(unsigned char* name) override { GetName(name); }
    // Elements and amount objects (VUVCompteModelObjects.cpp); nodes handed out are
    // new objects the caller deletes, except the modules, which the account keeps.
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override;
    bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) override;
    bool MakeNewObject(uint32_t classCode, CPModelObject*& node) override;
    using CPDefinedModelObject::GetObjectProperty;
    bool GetObjectProperty(uint32_t property, CPModelObject*& node) override;

    // ---- what the records ask of the account (VUVCompteServices)
    bool CategorieIsUsed(short id, unsigned char* text) override;
    bool AffectationIsUsed(short id, unsigned char* text) override;
    bool ModeIsUsed(short id, unsigned char* text) override;
    bool TauxTVAIsUsed(short id, unsigned char* text) override;
    bool TitreIsUsed(short id, unsigned char* text) override;
    bool ChequierIsUsed(short id, unsigned char* text) override;
    bool TargetIsUsed(short id, unsigned char* text) override;
    bool TiersIsUsed(short id, unsigned char* text);
    bool AffaireIsUsed(short id, unsigned char* text);
    void CategorieToBeDeleted(short id) override;
    void AffectationToBeDeleted(short id) override;
    void ModeToBeDeleted(short id) override;
    void TauxTVAToBeDeleted(short id) override;
    void TitreToBeDeleted(short id) override;
    void ChequierToBeDeleted(short id) override;
    void TargetToBeDeleted(short id) override;
    // ---- shared tables (VUVCompteTables.cpp): replace an entry wherever the account
    // refers to it, rename (onto an existing name: merge), copy between documents by
    // name. A copy gives the id in the destination, 0 when there is none.
    virtual void ChangeCategorie(short oldId, short newId);
    virtual void RenameCategorie(short id, const unsigned char* name);
    virtual short UserToCompteCategorie(VUVUserPreferences& user, short id, bool create, bool update);
    virtual short CompteToUserCategorie(VUVUserPreferences& user, short id, bool create, bool update);
    virtual short CompteToCompteCategorie(short id, VUVCompte& other, bool create);
    virtual void ChangeAffectation(short oldId, short newId);
    virtual void RenameAffectation(short id, const unsigned char* name);
    virtual short UserToCompteAffectation(VUVUserPreferences& user, short id, bool create, bool update);
    virtual short CompteToUserAffectation(VUVUserPreferences& user, short id, bool create, bool update);
    virtual short CompteToCompteAffectation(short id, VUVCompte& other, bool create);
    virtual void ChangeMode(short oldId, short newId);
    virtual void RenameMode(short id, const unsigned char* name);
    virtual short UserToCompteMode(VUVUserPreferences& user, short id, bool create);
    virtual short CompteToUserMode(VUVUserPreferences& user, short id, bool create);
    virtual short CompteToCompteMode(short id, VUVCompte& other, bool create);
    virtual void ChangeTitre(short oldId, short newId);
    virtual void RenameTitre(short id, const unsigned char* name);
    virtual void ChangeChequier(short oldId, short newId);
    virtual void RenameChequier(short id, const unsigned char* name);
    virtual void ChangeTarget(short oldId, short newId);
    virtual void RenameTarget(short id, const unsigned char* name);
    virtual void ChangeTauxTVA(short oldId, short newId);
    virtual void RenameTauxTVA(short id, const unsigned char* name);
    virtual short UserToCompteTauxTVA(VUVUserPreferences& user, short id, bool create, bool update);
    virtual short CompteToCompteTauxTVA(short id, VUVCompte& other, bool create);
    virtual void ChangeTiers(short oldId, short newId);
    virtual void RenameTiers(short id, const unsigned char* name);
    virtual void TiersToBeDeleted(short id);
    virtual short UserToCompteTiers(VUVUserPreferences& user, short id, bool create, bool update);
    virtual short CompteToCompteTiers(short id, VUVCompte& other, bool create);
    virtual void ChangeAffaire(short oldId, short newId);
    virtual void RenameAffaire(short id, const unsigned char* name);
    virtual void AffaireToBeDeleted(short id);
    virtual short UserToCompteAffaire(VUVUserPreferences& user, short id, bool create, bool update);
    virtual short CompteToCompteAffaire(short id, VUVCompte& other, bool create);
    // ---- end of shared tables

    // ---- cheque numbers and transfers (VUVCompteVirements.cpp)
    virtual bool GetNextNoCheque(short modeId, short* chequierId, unsigned char* noCheque, short position);
    virtual bool GetNextNoCheque(short chequierId, unsigned char* noCheque);
    virtual bool MarkNoCheque(short chequierId, const unsigned char* noCheque);
    virtual void UnmarkNoCheque(short chequierId, const unsigned char* noCheque);
    virtual bool GetNoChequeIndex(short chequierId, const unsigned char* noCheque, short* index);
    virtual bool UpdateChequier(short chequierId, const unsigned char* noCheque);
    virtual bool NoChequeIsUsed(const unsigned char* noCheque, int32_t* opId, int32_t skipId);
    // Keeps the counterpart of a transfer in step; true when op changed (its key) and
    // must be stored again.
    virtual bool HandleOperationVirement(int32_t opId, Operation& op, bool reverse, bool commit, bool ask,
                                         bool mayLocate);
    virtual void KillOperationVirement(Operation& op, bool ask);
    virtual bool GetVirementTarget(short modeId, short* targetId, short position, bool ask);
    virtual bool GetVirementTarget(short* targetId, short position, bool ask);
    virtual bool AddCompteTarget(const FSSpec& file, const unsigned char* name, short* newId,
                                 CompteTarget& target);
    virtual bool CompteTargetToCompteId(const CompteTarget& target, const unsigned char* name, FSSpec* file,
                                        bool mayAsk);
    virtual uint32_t GetNewVirementKey();
    // The storage class leaves these events in the closed account's file.
    virtual void PostVirementCreateEventToCompte(const FSSpec&, int32_t, const Operation&, bool) {}
    virtual void PostVirementUpdateEventToCompte(const FSSpec&, int32_t, const Operation&, bool) {}
    virtual void PostVirementConvertEventToCompte(const FSSpec&, const Operation&, bool) {}
    virtual void PostVirementKillEventToCompte(const FSSpec&, const Operation&) {}
    virtual bool ConvertVirementToEvent(int32_t opId, Operation& op, bool reverse, CPStream& stream);
    // Called on the target account, with the source account.
    virtual bool CreateTargetOperation(VUVCompte& source, const Operation& sourceOp, Operation& op,
                                       bool reverse);
    virtual bool UpdateTargetOperation(VUVCompte& source, const Operation& sourceOp, Operation& op,
                                       bool reverse);
    virtual bool CreateTargetSousOperation(VUVCompte& source, const SousOperation& sourceSousOp,
                                           SousOperation& sousOp, bool reverse);
    virtual bool ConvertEventToVirement(CPStream& stream, Operation& op);
    virtual void ConvertVirementToOperation(const Operation& source, Operation& op, uint32_t sourceDevise);
    virtual void ConvertVirementToSousOperation(const Operation& source, SousOperation& sousOp,
                                                uint32_t sourceDevise);
    virtual void ConvertVirementToSousOperation(const SousOperation& source, SousOperation& sousOp,
                                                uint32_t sourceDevise);
    virtual bool FindTargetOperation(uint32_t key, int32_t* id, Operation* op);
    // The split lines of an event (its records after the first) added to the operation.
    virtual void AddEventSousOperations(CPStream& stream, int32_t opId, const Operation& op);
    // ---- end of cheque numbers and transfers

    // ---- copies (VUVCompteCopy.cpp) and currency (VUVCompteDevise.cpp)
    // A copy of this account into a new file, or into a new open account; devise 0
    // keeps the currency. This class has no file: both refuse (kParamErr).
    void CopyToFile(const FSSpec& file, CPProgress* dialog, uint32_t devise, uint32_t historyDate) override;
    virtual void CopyToCompte(VUVCompte& target, CPProgress* dialog, uint32_t devise, uint32_t historyDate);
    // Takes the chosen tables and settings of another account file (opened for the
    // time of the copy when it is not open); nothing when it cannot be opened.
    virtual void CopyFromCompte(const VUVCopyCompteOptions& options);
    virtual void CopyFromCompte(VUVCompte& source, const VUVCopyCompteOptions& options);
    virtual bool IsCompteEuro();
    virtual double MontantToEuro(double amount);
    virtual double EuroToMontant(double amount);
    // The currency assistant does not exist yet: answers as cancelled.
    virtual bool DoUserConvertToDevise();
    // Writes a converted copy beside the account, then puts it in the group's list in
    // place of this one (replaceInGroup) and opens it (open).
    virtual void DoUserConvertToDevise(uint32_t devise, bool replaceInGroup, bool open);
    // The same into euros, at a place the user chooses; false when cancelled.
    virtual bool DoUserConvertToEuro();
    // Saves a copy of the account under a name and place the user chooses, proposing
    // "<name> (copie du <date>)" within 31 characters; false when cancelled.
    virtual bool DoUserSaveCopyAs();
    // The copy's name: a bracketed three-letter code ending the name is replaced.
    static unsigned char* MakeDeviseFileName(const unsigned char* name, uint32_t devise, unsigned char* result);

    // ---- category guess (account/VUVCategoryGuess.cpp)
    // Scores the expense (or income) categories of an operation on date into totals,
    // left best first.
    virtual void TestCategories(bool depense, unsigned long date, double sameDayOfMonth, double sameDayOfWeek,
                                double sameDayKindOfWeek, double sameMonth, double sameSpecialMonth,
                                CPArray_T<TestCategoriesTotal>& totals, CPTabCrStream* report);
    // Orders and merges one list of candidates.
    virtual void TestCategories(CPArray_T<TestCategoriesItem>& items, CPTabCrStream* report);
    // The measuring harness: asks for a file and writes the measures of every weight set.
    virtual void TestCategories();

    // ---- text lines of operations (VUVCompteExports.cpp): one field per column of
    // the list, a property's text form or, for a name the table lacks, the name itself
    // (operations) or an empty field (split and complement lines). WriteOperation
    // answers whether the list holds the split count, after which the caller writes
    // the split lines.
    virtual bool WriteOperation(const Operation& op, const CPImExStructure& columns,
                                CPFormattedStream& stream);
    virtual void WriteSousOperation(const SousOperation& sousOp, const CPImExStructure& columns,
                                    CPFormattedStream& stream);
    virtual void WriteOpComplement(const Operation& op, const CPImExStructure& columns,
                                   CPFormattedStream& stream);
    // Every operation, each followed by its split lines when the list holds the split count.
    virtual void ExportAsText(const CPImExStructure& columns, CPFormattedStream& stream);
    // The account and its operations as a "COMPTE" element under the node.
    virtual void ExportXML(CPXMLWriterNode& node);
    // Every operation with all the operation columns, tab-separated, into a new text
    // file (an existing one is replaced).
    virtual void ExportAsText(const FSSpec& file);
    // The definitions of one SQL table per record set of the account, no rows. The
    // file form asks where to write; false when the user cancels. The flag has no effect.
    virtual bool ExportSQL(bool withOptions);
    virtual bool ExportSQL(CPStream& stream, bool withOptions);
    // ---- end of text lines

    // ---- accounting entries of operations (VUVCompteEcritures.cpp): each fills one
    // entry from an operation or one of its splits and answers whether there is one
    // (a null amount gives none). With subtract splits the splits' share is removed.
    virtual bool ConvertToEcritureChargeProduit(const Operation& op, const SousOperation& sousOp,
                                                CPComptaEcriture& ecriture, const unsigned char* journal,
                                                const CPComptaCompte& defaut);
    virtual bool ConvertToEcritureChargeProduit(const Operation& op, CPComptaEcriture& ecriture,
                                                const unsigned char* journal, const CPComptaCompte& defaut,
                                                bool subtractSousOps);
    virtual bool ConvertToDepenseRecette(const Operation& op, const SousOperation& sousOp,
                                         CPComptaDepenseRecette& ligne, const unsigned char* journal,
                                         const CPComptaCompte& categorie, const CPComptaCompte& tiers,
                                         const CPComptaCompte& banque);
    virtual bool ConvertToDepenseRecette(const Operation& op, CPComptaDepenseRecette& ligne,
                                         const unsigned char* journal, const CPComptaCompte& categorie,
                                         const CPComptaCompte& tiers, const CPComptaCompte& banque,
                                         bool subtractSousOps);
    virtual bool ConvertToEcritureBanque(const Operation& op, CPComptaEcriture& ecriture,
                                         const unsigned char* journal, const CPComptaCompte& banque);
    virtual bool ConvertToEcritureTiers(const Operation& op, const SousOperation& sousOp, bool banqueSide,
                                        CPComptaEcriture& ecriture, const unsigned char* journal,
                                        const CPComptaCompte& defaut);
    virtual bool ConvertToEcritureTiers(const Operation& op, bool banqueSide, CPComptaEcriture& ecriture,
                                        const unsigned char* journal, const CPComptaCompte& defaut,
                                        bool subtractSousOps);
    virtual bool ConvertToEcritureTvaAcquiCEE(const Operation& op, const SousOperation& sousOp,
                                              CPComptaEcriture& ecriture, const unsigned char* journal);
    virtual bool ConvertToEcritureTvaAcquiCEE(const Operation& op, CPComptaEcriture& ecriture,
                                              const unsigned char* journal, bool subtractSousOps);
    virtual bool ConvertToEcritureTva(const Operation& op, const SousOperation& sousOp,
                                      CPComptaEcriture& ecriture, const unsigned char* journal,
                                      const CPComptaCompte& defaut);
    virtual bool ConvertToEcritureTva(const Operation& op, CPComptaEcriture& ecriture,
                                      const unsigned char* journal, const CPComptaCompte& defaut,
                                      bool subtractSousOps);
    // One line per split of an operation whose VAT lies in its splits; false (items
    // unchanged) when the operation has its own rate, no VAT or no split with a rate.
    virtual bool GetTVAMultiples(int32_t opId, CPArray_T<KMBTVAMultipleItem>& items);
    // ---- end of accounting entries

    // ---- XMD (VUVCompteXMD.cpp): the account's "COMPTE" section, written at indent
    // (its content one level deeper) and read back into this account; the file forms
    // ask for the file, write or check the header and call the stream forms.
    virtual bool ExportXMD(bool older);
    virtual void ExportXMD(CPStream& stream, int16_t indent, CPPlatform platform, bool older);
    virtual bool ImportXMD(const FSSpec& file);
    // True when the closing "COMPTE" line was reached. What was stored before a
    // failure stays; the settings records apply only at the closing line.
    virtual bool ImportXMD(CPStream& stream, CPPlatform platform, bool older);
    // ---- securities prices (VUVCompteTitres.cpp)
    // Whether some operation is not a securities operation.
    virtual bool HasLiquidites();
    virtual void ShowPlusValues() { DoUserShowPortefeuille(); }
    // The portfolio; nothing without the account modules' windows.
    virtual void DoUserShowPortefeuille();
    // The rates file: one line per security (name, code, buying and selling prices).
    virtual bool MakeTitresRatesFile(const FSSpec& file);
    virtual bool UpdateTitresRates(const FSSpec& file);
    // Reads the rates file the preferences link to; false only when it was found and
    // could not be read.
    virtual bool AutoUpdateTitres(const VUVCompteTitresPrefs& prefs);
    // One security's price, or its information page, through the web-access scripts.
    virtual bool UpdateRateOnInternet(short titreId, unsigned char* errorText);
    virtual void UpdateRatesOnInternet();
    virtual bool DisplayTitreInfosOnInternet(short titreId, CPWebAccessView* view, unsigned char* errorText);
    // Prices from the outside quotes application, when it is present.
    virtual void UpdateTitresRates();
    // The first security carrying that code takes the prices and the date.
    virtual bool UpdateTitreRate(const unsigned char* code, unsigned long date, double& achat, double& vente);
    // ---- end of securities prices

    // ---- notes and enclosures of operations and split lines (VUVCompteNotes.cpp)
    bool HasNote(const Operation& op) const { return op.note != 0; }
    bool HasNote(const SousOperation& sousOp) const { return sousOp.note != 0; }
    bool HasEnclosure(const Operation& op) const { return op.pj != 0; }
    bool HasEnclosure(const SousOperation& sousOp) const { return sousOp.pj != 0; }
    bool HasNote(int32_t opId);
    bool HasNote(int32_t opId, int32_t sousOpId);
    bool HasEnclosure(int32_t opId);
    bool HasEnclosure(int32_t opId, int32_t sousOpId);
    // The split line's note when sousOpId is not 0, else the operation's.
    bool GetNote(uint32_t kind, int32_t opId, int32_t sousOpId, CPText& text,
                 VUVSmallNoteInfos& infos) override;
    void SetNote(uint32_t kind, int32_t opId, int32_t sousOpId, CPText& text,
                 VUVSmallNoteInfos& infos) override;
    void ClearNote(uint32_t kind, int32_t opId, int32_t sousOpId) override;
    // Removes a note's records and closes its window; the storage class calls it when
    // it deletes an operation or a split line.
    virtual void KillNote(short noteId, uint32_t kind, int32_t opId, int32_t sousOpId);
    virtual void EditNote(int32_t opId);
    virtual void EditNote(int32_t opId, int32_t sousOpId);
    virtual void SetEnclosure(int32_t opId, const FSSpec& file);
    virtual void SetEnclosure(int32_t opId, int32_t sousOpId, const FSSpec& file);
    // Resolves the enclosure's file relative to the account's; the last four are the
    // alias resolution's (ask, prompt, accepted types and their count).
    virtual bool GetEnclosure(int32_t opId, FSSpec* file, bool ask, const unsigned char* prompt,
                              const uint32_t* types, short typeCount);
    virtual bool GetEnclosure(int32_t opId, int32_t sousOpId, FSSpec* file, bool ask,
                              const unsigned char* prompt, const uint32_t* types, short typeCount);
    virtual void ClearEnclosure(int32_t opId);
    virtual void ClearEnclosure(int32_t opId, int32_t sousOpId);
    virtual void KillEnclosure(short aliasId, int32_t opId);
    // Before a line (sousOpId 0: the operation) goes: stores what its open note window
    // holds, then keeps its note and enclosure.
    void KeepAttachments(int32_t opId, int32_t sousOpId, VUVCompteAttachments& kept);
    // Writes kept attachments back (under new ids where theirs were taken since) for a
    // record about to be stored again, whose note and enclosure ids they set.
    void PutBackAttachments(const VUVCompteAttachments& kept, const unsigned char* label, CPResID& note,
                            CPResID& pj);
    virtual void DoUserShowNotes();
    // ---- end of notes and enclosures

    // Operations and split lines by number, for the scripting objects.
    bool GetOperation(uint32_t number, Operation& op) override;
    Located LocateOperation(uint32_t number, Operation& op, int32_t& position, uint32_t* index) override;
    // The place from 1 in the account's order of the operation of that id; false when
    // there is none.
    virtual bool GetOperationIndex(int32_t id, uint32_t* index);
    bool DeleteOperation(uint32_t number) override;
    bool GetSousOperation(uint32_t operation, uint32_t number, SousOperation& line) override;
    bool ModifySousOperation(uint32_t operation, const SousOperation& line, uint32_t number) override;
    bool DeleteSousOperation(uint32_t operation, uint32_t number) override;
    bool AddSousOperation(uint32_t operation, const SousOperation& line, uint32_t& number) override;
    bool GetFirstSousOperation(const Operation& op, SousOperation& line, uint32_t& number) override;
    bool GetNextSousOperation(const Operation& op, SousOperation& line, uint32_t& number) override;

    // Used by the storage class when a lock-date rule refuses a change: the text of
    // list 351 at index, ^1 the operation's label, as CPException.
    [[noreturn]] static void ThrowLocked(short index, const Operation& op);

protected:
    void SetLoaded(bool loaded) { mLoaded = loaded; }
    // Moves the edition, reconciliation and card totals by the operation's amount.
    void BookTotals(const Operation& op, bool add);
    // The live operations, for the walks below; stops when visit answers false.
    template <class F> void ForEachOperation(F visit);
    template <class F> void ForEachSousOperation(const Operation& op, F visit);
    // Replaces a reference in the operations and split lines.
    void ReplaceInOperations(short Operation::*opField, short SousOperation::*sousOpField, short oldId,
                             short newId);
    bool IsUsedInOperations(short Operation::*opField, short SousOperation::*sousOpField, short id,
                            unsigned char* text);

    // The in-memory settings from and to the settings set, under their ids and names;
    // the storage class calls them when the account opens and when it closes. A
    // missing record keeps the constructor's value; a default month of 0 becomes -2.
    void LoadPreferences();
    void SavePreferences();
    // Both lists of events in one walk of the operations, the card outstanding total
    // too with withEncours.
    void CollectEcheancierEvents(CPArray_T<VUVUserEcheancierItem>& events, bool withEncours);
    // Balance-threshold crossings of the committed and of the final cumulation, from the
    // reconciled balance at lastPointe (0: none yet).
    void AddEcheancierSeuilEvents(CPArray_T<VUVUserEcheancierItem>& events, uint32_t lastPointe);
    bool mTodayEventsDisplayed = false;
    bool mFirstQuoteRequest = true; // until the first price download since opening

    // In-memory settings the storage class loads and saves with the settings set.
    VUVCompteBanqueInfos mBanqueInfos;
    VUVCompteDefaultValues mDefaultValues;
    VUVUserAddress mUserAddress;
    VUVCompteListPrefs mListPrefs;
    CPEncodableArray_T<VUVCompteListGroupPref> mListGroupPrefs;
    VUVCompteBilanPrefs mBilanPrefs;
    VUVCompteAffectationsPrefs mAffectationsPrefs;
    VUVCompteBilanCroisePrefs mBilanCroisePrefs;
    VUVCompteFiltresPrefs mFiltresPrefs;
    VUVCompteTresorPrefs mTresorPrefs;
    VUVCompteTitresPrefs mTitresPrefs;
    VUVCompteInternetPrefs mInternetPrefs;
    VUVCompteNotesPrefs mNotesPrefs;
    VUVCompteEcheancierPrefs mEcheancierPrefs;

private:
    template <class T> void ReadSettings(short id, T& record);
    template <class T> void WriteSettings(short id, short nameIndex, const T& record);

    VUVCompteTotaux* mTotaux = nullptr;
    std::unique_ptr<VUVCompteMonthIndex> mMonthIndex;
    // A change of an operation or a split line drops the index on entry and again on exit:
    // an index made while the change is broadcast (storage may be written after) is not
    // kept past it.
    struct MonthIndexDropped {
        explicit MonthIndexDropped(VUVCompte& owner) : compte(owner) { compte.mMonthIndex.reset(); }
        ~MonthIndexDropped() { compte.mMonthIndex.reset(); }
        MonthIndexDropped(const MonthIndexDropped&) = delete;
        MonthIndexDropped& operator=(const MonthIndexDropped&) = delete;
        VUVCompte& compte;
    };
    int32_t mMonthIndexCount = 0; // the account's count of operations when it was made
    // What tells whether the value dates are adjusted, kept from every operation: the
    // latest value date reconciled and the earliest not, and the count of operations
    // it was kept for. Worked out by one walk when first asked, then moved by each
    // change of an operation unless the change takes away one at either end.
    struct ValueDates {
        bool reconciled = false, open = false;
        uint32_t lastReconciled = 0, firstOpen = 0;
        int32_t count = 0;
        void Include(const Operation& op);
        // false when the operation may have been the only one at an end.
        bool Exclude(const Operation& op);
    };
    std::optional<ValueDates> mValueDates;
    // A change of one operation (removed, added or both): the value dates kept follow it
    // and are put back once it is broadcast, whatever was worked out meanwhile from a
    // storage perhaps not yet written.
    struct ValueDatesFollow {
        ValueDatesFollow(VUVCompte& owner, const Operation* removed, const Operation* added);
        ~ValueDatesFollow();
        ValueDatesFollow(const ValueDatesFollow&) = delete;
        ValueDatesFollow& operator=(const ValueDatesFollow&) = delete;
        VUVCompte& compte;
        std::optional<ValueDates> kept;
    };
    ExtMontant mEditionTotal;
    ExtMontant mPointageTotal;
    MontantSet mPlusValues;
    bool mLoaded = false;
    bool mClosing = false;
    short mDefaultPrefsPane = 0;
    short mCurrentContact = 0;
    bool mEncoursCartesKnown = false;
    double mEncoursCartes = 0;
    VUVModule* mModuleWindows[kVUVCompteModuleCount] = {};
    CPObjectArray_T<VUVModule> mModules;
    CPNullObject mPlatformObject;
    // Where the walk of split lines by number stands: a number may repeat within an
    // operation (a line added after a deletion takes the live count + 1).
    struct SousOpCursor {
        DataID operation = 0, number = 0;
        int32_t id = 0;
    } mSousOpCursor;

public:
    // The search edited in the selection dialog (Option: a saved selection chosen),
    // then opened in a detail window; false when cancelled or nothing was opened.
    virtual bool DoUserShowDetail(VUVSelectionMask& mask);
    virtual bool OpenDetail(VUVSelectionMask& mask, const unsigned char* title);
    virtual bool OpenDetail(short selection);
};

// A model of the account's tables: a new folder holding its categories, cheque books,
// payment modes and VAT rates as text files with titles, each named after its set.
void DoCompteExportModel(VUVCompte& compte, const FSSpec& folder);
// One set's records, in its index order, in every column of the table, into the file
// named after the set inside the folder.
void ExportCompteResource(const FSSpec& folder, CPResourceSet* set, const CPDataStructure& table);

// Brackets a bulk change of an account with 'CPTE' 19 and 20, the closing code also
// when the scope is left by an exception.
class VUVStackCompteLoad {
public:
    explicit VUVStackCompteLoad(VUVCompte& compte);
    ~VUVStackCompteLoad();
    VUVStackCompteLoad(const VUVStackCompteLoad&) = delete;
    VUVStackCompteLoad& operator=(const VUVStackCompteLoad&) = delete;

private:
    VUVCompte& mCompte;
};
