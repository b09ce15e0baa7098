// The group document: the one object per open group file. It owns the group's
// settings, reaches the group's record sets through its storage operations (filled
// by the file layer), keeps the list of the user's accounts, converts currencies and
// broadcasts every group-level change as class 'USER'. The container creates it,
// makes it the open group (gUserPrefs) and deletes it.
#pragma once

#include "account/VUVSmallNoteHandler.h"
#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "core/CPFileAlias.h"
#include "core/CPFormula.h"
#include "core/CPModelObject.h"
#include "core/CPVariables.h"
#include "core/CPXMDStream.h"
#include "group/VUVUserCompteServices.h"
#include "records/Facture.h"
#include "records/FactureVariables.h"
#include "records/UserCompte.h"
#include "records/VUVCategoriesReportInfos.h"
#include "records/VUVCompteBilanPrefs.h"
#include "records/VUVExportComptableInfos.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVProSynchroChannelInfos.h"
#include "records/VUVProUserPrefs.h"
#include "records/VUVTotauxServices.h"
#include "records/VUVUserBackupPrefs.h"
#include "records/VUVUserBudgetPrefs.h"
#include "records/VUVUserFacturesPrefs.h"
#include "records/VUVUserPreferencesServices.h"
#include "records/VUVUserServices.h"
#include "records/VUVUserSynchroPrefs.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CPPrintFormat;
class CPPrintable;
class CPString;
class CPResourceStorage;
class CPText;
class CPStream;
class CPXMLWriterNode;
class CPDataStructure;
class CPFormattedStream;
class CPImExStructure;
class VUVDialogPosSet;
class VUVUserColorsSet;
class VUVUserComptesSet;
class VUVUserComptesEventsSet;
class VUVUserDevisesSet;
class CPProgress;
class VUVUserTitresSet;
class VUVUserTotaux;
class VUVModule;
class VUVDetailFilter;
struct VUVSelectionMask;
class VUVCompte;
class VUVGlobalPreferences;
class VUVUserSynchronizerBase;

constexpr uint32_t kVUVUserMessage = CPFourCC("USER");
constexpr uint32_t kVUVBudgetNote = CPFourCC("budg");
constexpr uint32_t kVUVFactureNote = CPFourCC("fact");
// 'USER' codes and their data.
enum : uint32_t {
    kVUVUserClosing = 1,            // the group
    kVUVUserToFront = 2,            // the group
    kVUVUserStartLoad = 3,          // none
    kVUVUserEndLoad = 4,            // none
    kVUVUserCompteAdded = 5,        // FSSpec* of the account file
    kVUVUserCompteRemoved = 6,      // short*: the removed record's id
    kVUVUserCompteOpened = 7,       // VUVUserCompteServices*
    kVUVUserCompteClosing = 8,      // VUVUserCompteServices*
    kVUVUserModuleChecked = 9,      // VUVUserModuleCheck*
    kVUVUserDecimalsChanged = 10,   // VUVProUserPrefs*
    kVUVUserThousandsChanged = 11,  // VUVProUserPrefs*
    kVUVUserColumnsSepChanged = 12, // Boolean*
    kVUVUserLinesSepChanged = 13,   // Boolean*
    kVUVUserLinesListingChanged = 14, // Boolean*
    kVUVUserAchatsChanged = 15,     // VUVUserAchatsPrefs*
    kVUVUserFacturesChanged = 16,   // VUVUserFacturesPrefs*
    kVUVUserFactureAdded = 17,
    kVUVUserFactureModified = 18,
    kVUVUserFactureDeleted = 19,
    kVUVUserStartLongWork = 20,     // none
    kVUVUserEndLongWork = 21,       // none
    kVUVUserImmosChanged = 22,      // VUVUserImmosPrefs*
};

// Data of 'USER' 17 (added: facture), 18 (modified: old and facture) and 19 (deleted:
// facture), valid during the broadcast only.
struct VUVFactureMessage {
    int32_t position; // the invoice's key
    const Facture* old;
    const Facture* facture;
};

// Told before an invoice change reaches the file, so that whoever must never miss a
// change can note it durably first. code is 'USER' 17, 18 or 19; key is 0 for an
// addition (its key is known once written); old is the stored invoice for a
// modification or a deletion, facture the one to write (for a deletion, old again).
class VUVUserFactureWatcher {
public:
    virtual ~VUVUserFactureWatcher() = default;
    virtual void FactureWillChange(uint32_t code, int32_t key, const Facture* old,
                                   const Facture& facture) = 0;
};

// Data of 'USER' 9.
struct VUVUserModuleCheck {
    short position;
    uint8_t module;
    uint8_t value;
};

// Kinds of group module, each answered from one flag of an account's list record.
using ModuleGlobal = uint8_t;
enum : ModuleGlobal {
    kModuleAll = 0, kModuleComptes = 1, kModuleSoldes = 3, kModuleTresor = 4, kModuleBilan = 5,
    kModuleFiltres = 6, kModuleTitres = 7, kModuleBudget = 8, kModuleEcheancier = 9, kModuleSave = 11,
    kModulePro = 12, kModuleTVA = 13, kModulePlan = 18, kModuleTdB = 21, kModuleAffectations = 23,
};

// The flag of an account's list record that a module kind changes; null for the
// kinds that take every account or none.
Boolean* VUVUserModuleFlag(UserCompte& record, ModuleGlobal module);

using TypeOfBilan = uint8_t;

// The group modules open at most once each; every one keeps itself in its slot
// while it lives. The balance has four kinds and the third parties six, each kind
// with its own slot.
enum VUVUserModuleSlot : short {
    kVUVUserComptesModule, kVUVUserSoldesModule, kVUVUserBilanModule,
    kVUVUserAffectationsModule = kVUVUserBilanModule + 4, kVUVUserBilanCroiseModule, kVUVUserFiltresModule,
    kVUVUserTresorModule, kVUVUserTitresModule, kVUVUserBudgetModule, kVUVUserTiersModule,
    kVUVUserAffairesModule = kVUVUserTiersModule + 6, kVUVUserPlanModule, kVUVUserTdBModule, kVUVUserFacturesModule,
    kVUVUserVentesParArticlesModule, kVUVUserVentesParClientsModule, kVUVUserImmosModule, kVUVUserTVAModule,
    // The fourteen cross-tracking tables, one slot each.
    kVUVUserSuiviCroiseModules, kVUVUserModuleSlots = kVUVUserSuiviCroiseModules + 14
};

// Ids of the group's settings records ('PREF') and dialog positions ('DPOS').
enum : short {
    kVUVUserPrefIdentite = 1014,
    kVUVUserPrefExportComptable = 902,
    kVUVUserPrefImportComptable = 903,
    kVUVUserPrefPlan = 1024,
    kVUVUserPrefFactures = 1027,
    // The key that seals the synchronisation journals between the group's stations:
    // it travels with copies of the group file, never through the shared folders.
    kVUVUserPrefSynchroKey = 1190,
    kVUVDialogPosOperation = 2010,
    kVUVDialogPosSousOperation = 2011,
    kVUVDialogPosEnumeration = 2012,
    kVUVDialogPosPreferences = 2013,
};

// String lists of the group: the default reference currency (code, name, symbol),
// the currency list view, the names of the accounting settings, the prompts.
enum : short {
    kVUVDeviseRefCodeList = 277,
    kVUVDeviseRefNameList = 278,
    kVUVDeviseRefSymbolList = 279,
    kVUVUserPasswordStrings = 378,
    kVUVUserDevisesStrings = 426,
    kVUVUserConvertDeviseIndex = 12,
    kVUVUserConvertEuroIndex = 11,
    kVUVUserSettingsStrings = 431,
    kVUVUserPromptStrings = 353,
    kVUVChooseCompteIndex = 82,
    kVUVConvertEuroPromptIndex = 75,
    kVUVFindComptePromptIndex = 15,
    // The user's identity among the text variables, and the currency functions'
    // template ("name|arguments|description", ^1 the currency's name).
    kVUVUserVariablesStrings = 369,
    kVUVUserFirstVariable = 34,
    kVUVUserLastVariable = 46,
    kVUVUserFunctionsStrings = 368,
    kVUVUserDeviseFunctionIndex = 1,
};

class VUVUserPreferences : public CPLifeControler,
                           public CPCommandHandler,
                           public CPListener,
                           public CPBroadcaster,
                           public CPDefinedModelObject,
                           public CPFunctionsProvider,
                           public CPVariablesProvider,
                           public VUVUserPreferencesServices,
                           public VUVUserServices,
                           public VUVFactureGroup {
public:
    // The accounts' function and variable providers chain to the group's.
    VUVUserPreferences();
    ~VUVUserPreferences() override;

    // ---- life cycle
    // Second phase, once the file layer has made the record sets; newGroup
    // initialises the currency table.
    virtual void IUserPreferences(bool flag1, bool newGroup, bool flag3, bool flag4);
    // Deletes the dependants and sends 'USER' 1 once.
    virtual void BroadcastIsBeingClosed();
    bool IsBeingClosed() const { return mClosing; }
    virtual void BringToFront();
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // Small notes of the group: 'budg' (key1 the budget post, key2 year * 128 + month)
    // and 'fact' (key1 the invoice key, whose header holds the note's id). Budget
    // notes are kept under the note id of the post's extra for that month; any other
    // kind does nothing.
    virtual bool GetNote(uint32_t kind, uint32_t key1, uint32_t key2, CPText& text, VUVSmallNoteInfos& infos);
    virtual void SetNote(uint32_t kind, uint32_t key1, uint32_t key2, CPText& text, VUVSmallNoteInfos& infos);
    virtual void ClearNote(uint32_t kind, uint32_t key1, uint32_t key2);
    // The group as the container's small-note register sees it: the three above.
    VUVSmallNoteHandler* GetSmallNoteHandler() { return &mNoteHandler; }

    // The module of each slot; null when it is not open.
    VUVModule* GetUserComptes() const { return mModuleSlots[kVUVUserComptesModule]; }
    VUVModule* GetUserSoldes() const { return mModuleSlots[kVUVUserSoldesModule]; }
    // null for a kind above 3.
    VUVModule* GetUserBilan(TypeOfBilan kind) const;
    VUVModule* GetUserAffectations() const { return mModuleSlots[kVUVUserAffectationsModule]; }
    VUVModule* GetUserBilanCroise() const { return mModuleSlots[kVUVUserBilanCroiseModule]; }
    VUVModule* GetUserFiltres() const { return mModuleSlots[kVUVUserFiltresModule]; }
    VUVModule* GetUserTresor() const { return mModuleSlots[kVUVUserTresorModule]; }
    VUVModule* GetUserTitres() const { return mModuleSlots[kVUVUserTitresModule]; }
    VUVModule* GetUserBudget() const { return mModuleSlots[kVUVUserBudgetModule]; }
    // null for a kind above 5.
    VUVModule* GetUserTiers(TypeOfTiers kind) const;
    VUVModule* GetUserAffaires() const { return mModuleSlots[kVUVUserAffairesModule]; }
    VUVModule* GetUserPlan() const { return mModuleSlots[kVUVUserPlanModule]; }
    VUVModule* GetUserTdB() const { return mModuleSlots[kVUVUserTdBModule]; }
    VUVModule* GetUserFactures() const { return mModuleSlots[kVUVUserFacturesModule]; }
    VUVModule* GetUserVentesParArticles() const { return mModuleSlots[kVUVUserVentesParArticlesModule]; }
    VUVModule* GetUserVentesParClients() const { return mModuleSlots[kVUVUserVentesParClientsModule]; }
    VUVModule* GetUserImmos() const { return mModuleSlots[kVUVUserImmosModule]; }
    VUVModule* GetUserTVA() const { return mModuleSlots[kVUVUserTVAModule]; }
    // A module keeps itself in its slot when made (the kind added to the balance and
    // third-party slots) and clears it when it goes.
    VUVModule*& UserModuleSlot(short slot) { return mModuleSlots.at(size_t(slot)); }

    // The group's totals engine, made by the initialisation unless one was given
    // before (the group owns it); null until then.
    VUVTotauxServices* GetTotaux() const { return mTotaux.get(); }
    // The same as the group engine itself; null for an engine of another kind.
    VUVUserTotaux* GetUserTotaux() const;
    void SetTotaux(std::unique_ptr<VUVTotauxServices> totaux) { mTotaux = std::move(totaux); }

    // Modules attached to the group (never owned).
    void AddModule(VUVModule* module);
    void RemoveModule(VUVModule* module);
    bool GetModuleIndex(VUVModule* module, unsigned long* index);

    // ---- scripting model (VUVUserModelObjects.cpp): the group's elements are its
    // accounts, currencies, categories, budget posts, modes, filter sets and modules.
    CPNullObject* GetPlatformModelObject() override { return &mPlatformObject; }
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    // Records are new objects the caller deletes; a module is the module itself.
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override;
    bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) override;
    bool MakeNewObject(uint32_t classCode, CPModelObject*& node) override;

    // ---- variables and functions (VUVUserVariables.cpp): the user's identity, and
    // one conversion function per currency ahead of the chain's functions. Both
    // chains go on to the global preferences' standard ones, when they existed as
    // the group opened.
    void ForgetStandardProviders(VUVGlobalPreferences* prefs);
    bool EvaluateVariable(const unsigned char* name, unsigned char* value) override;
    int16_t GetNbOfFunctions() override;
    void GetFunctionsInfos(int16_t n, FunctionInfos& infos) override;
    bool EvaluateFunction(const unsigned char* name, const ParamStack& params, double& result, bool& ok) override;

    // ---- storage (the file layer)
    virtual unsigned char* GetName(unsigned char* name) = 0;
    virtual void GetFileSpec(FSSpec* file) = 0;
    virtual CPResourceStorage& GetResourceStorage() = 0;
    virtual CPResourceSet* GetResourcesIndexes() = 0;
    virtual CPResourceSet* GetPreferences() = 0;
    virtual VUVUserColorsSet* GetColors() = 0;
    virtual VUVUserComptesSet* GetComptes() = 0;
    virtual VUVUserComptesEventsSet* GetComptesEvents() = 0;
    virtual VUVUserDevisesSet* GetDevises() = 0;
    CPResourceSet* GetCategories() override = 0;
    CPResourceSet* GetAffectations() override = 0;
    CPResourceSet* GetModes() override = 0;
    CPResourceSet* GetPostes() override = 0;
    virtual CPResourceSet* GetPostesExtra() = 0;
    virtual CPResourceSet* GetFilters() = 0;
    virtual CPResourceSet* GetFiltersSets() = 0;
    virtual CPResourceSet* GetDico() = 0;
    virtual CPResourceSet* GetOpSelections() = 0;
    virtual CPResourceSet* GetUserColumns() = 0;
    virtual CPResourceSet* GetListColumns() = 0;
    virtual CPResourceSet* GetModuleDisplayPrefs() = 0;
    virtual CPResourceSet* GetTablePrefs() = 0;
    virtual CPResourceSet* GetWindowPos() = 0;
    virtual VUVDialogPosSet* GetDialogPos() = 0;
    virtual CPResourceSet* GetPageSetup() = 0;
    virtual CPResourceSet* GetSmallNotesText() = 0;
    virtual CPResourceSet* GetSmallNotesStyle() = 0;
    virtual CPResourceSet* GetSmallNotesInfos() = 0;
    CPResourceSet* GetTVAs() override = 0;
    virtual CPResourceSet* GetDeclarationsTVA() = 0;
    CPResourceSet* GetTiers() override = 0;
    CPResourceSet* GetAffaires() override = 0;
    virtual CPResourceSet* GetArticles() = 0;
    virtual CPResourceSet* GetImmobilisations() = 0;
    CPResourceSet* GetCatFamilies() override = 0;
    virtual CPResourceSet* GetFacSelections() = 0;
    virtual CPResourceSet* GetFacturesColumns() = 0;
    virtual CPResourceSet* GetExternLinks() = 0;
    virtual CPResourceSet* GetExternIDs() = 0;
    // The securities of the open accounts; empty until first updated.
    VUVUserTitresSet* GetTitres() const { return mTitres.get(); }
    // The store of the group's file aliases and the file they are relative to.
    virtual CPResourceStorage& GetAliasHandler() = 0;
    virtual void GetAliasRelativeFileSpec(FSSpec* file) = 0;
    // The clear group password, from the main settings record; false when there is none.
    virtual bool GetPassword(unsigned char* password);
    virtual void SetPassword(const unsigned char* password) = 0;
    // The main settings record, kept in the file header by the file layer.
    virtual VUVProUserPrefs& GetProUserPrefs() { return mProUserPrefs; }
    // The group's history date; 0 in the base.
    virtual CPDate GetHistoriqueDate() { return 0; }

    // true when the group has no password or this is it.
    virtual bool TestPassword(const unsigned char* password);
    // Whether the group may be opened: no password, the one typed last, or the user
    // types it (case and accents aside) at one of two prompts; false when cancelled
    // or wrong twice.
    virtual bool TestPassword();
    void GetLastPassword(unsigned char* password) const;
    void SetLastPassword(const unsigned char* password);

    // ---- the group's preferences window: the pane it opens on, and opening it (the
    // preference forms install the window; a program without them throws kUnimpErr)
    virtual void SetDefaultPrefsPane(short pane);
    short GetDefaultPrefsPane() const { return mDefaultPrefsPane; }
    virtual void EditParametres(void* parent);

    // ---- dialog positions (globals kept in the dialog-positions set)
    PlatformPoint* GetEnumerationPos() override;
    virtual PlatformPoint* GetPreferencesPos();
    virtual PlatformPoint* GetOperationPos();
    virtual PlatformPoint* GetSousOperationPos();

    // ---- purchase pieces, documents and statement files (VUVUserPieces.cpp)
    // The number of the first purchase scheme whose format starts with the prefix, from
    // its counter and the date, cut to 12 characters; the counter is left as it is.
    virtual bool GetNextNoPiece(const unsigned char* prefix, unsigned long date, unsigned char* number);
    // true when the number is the next one of the first scheme whose format starts with
    // the number's first character; that scheme's counter then moves on.
    virtual bool ValidateNextNoPiece(const unsigned char* number, unsigned long date);
    // A visible document of the folder with that name, or that name followed by
    // ".doc", ".xls" or ".pdf", or else whose name starts with that name; backslashes
    // in the name go down sub-folders, but never out of the folder. file may be null.
    virtual bool FindDocument(const FSSpec& folder, const unsigned char* name, FSSpec* file);
    // The account (and for a card row, its card) that a downloaded or PDF statement
    // belongs to, chosen in a list of the group's accounts; false when cancelled.
    virtual bool ChooseReleveInternetCompte(const FSSpec& current, bool withCards, FSSpec* compte, bool* isCard,
                                            unsigned char* cardName);
    virtual bool ChooseRelevePDFCompte(const FSSpec& current, FSSpec* compte);
    // The downloaded statements of an account, or of one of its cards, oldest day
    // first; empty when the account has no statements folder (none is made).
    virtual void GetRelevesInternetFiles(const FSSpec& compte, std::vector<FSSpec>& files);
    virtual void GetReleveCarteFiles(const FSSpec& compte, const unsigned char* card, std::vector<FSSpec>& files);

    // ---- document folders beside the group file (VUVUserFolders.cpp), made when
    // missing; false when one cannot be found or made. The documents' own folders are
    // looked up once and remembered.
    virtual bool GetDocumentsFolder(FSSpec* folder);
    virtual bool GetModelsFolder(FSSpec* folder);
    virtual bool GetDevisFolder(FSSpec* folder);
    virtual bool GetBLFolder(FSSpec* folder);
    virtual bool GetFacturesFolder(FSSpec* folder);
    virtual bool GetRelancesFolder(FSSpec* folder);
    virtual bool GetANouveauxFolder(FSSpec* folder);
    // "AN yyyy-mm-dd.txt" in the carried-forward folder; the file need not exist.
    virtual bool GetANouveauxFile(uint32_t date, FSSpec* file);
    // Renames a document, keeping what followed the old name (its extension); false
    // when it is missing or the new name is taken. File errors are thrown.
    virtual bool RenameDocument(const FSSpec& folder, const unsigned char* oldName, const unsigned char* newName,
                                FSSpec* file);
    // A package is deleted as a whole; false when the document is missing.
    virtual bool DeleteDocument(const FSSpec& folder, const unsigned char* name);
    // The models folder of a kind inside the models folder; when it is made, the
    // application's own models of that kind are copied into it. The flag is unused.
    virtual bool GetModelsFolder(short kind, FSSpec* folder, bool create);
    // A model of the kind chosen in a list (the only one without asking when pickSingle
    // and there is one); false when cancelled or there is none.
    virtual bool ChooseModelFile(short kind, FSSpec* file, bool create, bool pickSingle);

    // ---- files of an account's bank downloads, in a folder beside the account file
    virtual bool GetRelevesInternetFolder(const FSSpec& compte, FSSpec* folder, bool create);
    virtual bool GetRelevePDFFolder(const FSSpec& compte, FSSpec* folder, bool create);
    // name followed by ".pdf" in the statement-PDF folder (made when missing).
    virtual bool GetRelevePDFFileSpec(const FSSpec& compte, const unsigned char* name, FSSpec* file);
    // A free numbered name keeping the proposed name's extension, in name and file.
    virtual bool GetReleveInternetFileSpec(const FSSpec& compte, unsigned char* name, FSSpec* file);
    virtual bool GetReleveCarteFileSpec(const FSSpec& compte, const unsigned char* card, unsigned char* name,
                                        FSSpec* file);
    // The last downloaded balance: a text file of the date and the amount.
    virtual void SetReleveInternetSolde(const FSSpec& compte, uint32_t date, double balance);
    virtual bool GetReleveInternetSolde(const FSSpec& compte, uint32_t* date, double* balance, bool remove);
    virtual void DeleteRelevesInternetFiles(std::vector<FSSpec>& files);

    // ---- accounts list
    virtual short GetNbOfComptes();
    virtual short GetNbOfComptes(ModuleGlobal module);
    virtual bool GetNthCompte(short n, short* id);
    virtual bool GetNthCompte(short n, ModuleGlobal module, short* position);
    // The positions of the accounts ticked for the module, in list order, found in one
    // walk: asking for the n-th ticked account walks the list from its start each time.
    std::vector<short> GetComptesPositions(ModuleGlobal module);
    virtual bool GetNthCompte(short position, FSSpec* file, bool interactive);
    virtual bool GetNthCompte(short position, VUVUserCompteServices** account, bool interactive);
    // The scripting form: the open account of a list position.
    bool GetNthCompte(short index, CPModelObject*& compte, bool flag) override;
    bool GetNthCompte(short index, FSSpec& file, bool flag) override;
    virtual bool GetCompteIndex(short id, short* position);
    virtual bool GetCompteIndex(const FSSpec& file, short* position);
    virtual bool GetCompteIndex(VUVUserCompteServices& account, short* position);
    virtual bool GetCompteID(VUVUserCompteServices& account, short* id);
    // The first open account of the list that is this file.
    virtual bool GetCompte(const FSSpec& file, VUVUserCompteServices** account, bool flag);
    // The open account of the list with that record id.
    virtual bool GetCompte(short id, VUVUserCompteServices** account, bool flag);
    // The files of the accounts whose alias resolves (asking the user only when
    // interactive), in list order; the list is cleared first. Answers the count.
    virtual short GetComptes(std::vector<FSSpec>& files, bool interactive);
    // The open accounts of the list, in list order; the list is cleared first.
    virtual short GetOpenComptes(std::vector<VUVUserCompteServices*>& accounts);
    // Lets the user pick an account of the list; false when cancelled.
    virtual bool ChooseCompte(const unsigned char* title, short* id);
    virtual VUVUserCompteServices* OpenCompte(const FSSpec& file, bool flag1, bool flag2);
    virtual VUVUserCompteServices* OpenCompte(short position, bool flag1, bool flag2);
    virtual bool AllComptesOpen(ModuleGlobal module);
    virtual void OpenAllComptes(ModuleGlobal module);
    virtual bool GetCompteInfos(short position, UserCompte* record);
    virtual bool SetCompteInfos(short position, const UserCompte& record);
    // The new position; 0 when no alias of the file could be made.
    virtual short AddCompte(const FSSpec& file);
    virtual void SetNthCompte(short position, const FSSpec& file);
    // With detachInvoices, the invoices paid into the account first lose their account
    // and operation (each rewritten through ModifyFacture).
    virtual void RemoveCompte(short position, bool detachInvoices);
    // false while an invoice names the account of that record id.
    virtual bool CanDeleteCompte(short id);
    // The keys of the invoices that name the account of that record id, in file order.
    std::vector<int32_t> GetComptesFactures(short id);
    virtual bool ChooseNewCompte(FSSpec* file);
    virtual bool ModuleIsChecked(short position, ModuleGlobal module);
    virtual bool ModuleIsChecked(VUVUserCompteServices& account, ModuleGlobal module);
    virtual bool CheckModule(short position, ModuleGlobal module, bool value);
    virtual bool CheckModule(VUVUserCompteServices& account, ModuleGlobal module, bool value);
    virtual void CompteOpened(VUVUserCompteServices& account);
    virtual void CompteBeingClosed(VUVUserCompteServices& account);
    virtual void CheckComptes();
    virtual void CheckCompte(VUVUserCompteServices& account);
    virtual void SaveCompteInfos(VUVUserCompteServices& account, short position);
    // Names of one of the group's shared tables that checks of accounts leave out
    // until released (last held, first released): see VUVStackHeldBackEntries.
    void HoldBackEntries(CPResourceSet* set, const std::vector<CPString>& names);
    void ReleaseEntries();

    // ---- currencies
    static uint32_t DeviseNameToCode(const unsigned char* name);
    static unsigned char* DeviseCodeToName(uint32_t code, unsigned char* name);
    virtual uint32_t DeviseIdToCode(short id);
    virtual short DeviseCodeToId(uint32_t code);
    virtual uint32_t GetDeviseRef();
    virtual uint32_t GetNthDevise(short n);
    virtual short GetDeviseIndex(uint32_t code);
    virtual unsigned char* GetNthDeviseName(short n, unsigned char* name);
    virtual unsigned char* GetDeviseName(short id, unsigned char* name);
    virtual unsigned char* GetDeviseName(uint32_t code, unsigned char* name);
    virtual unsigned char* GetDeviseSymbol(short id, unsigned char* symbol);
    virtual unsigned char* GetDeviseSymbol(uint32_t code, unsigned char* symbol);
    virtual short GetCompteDeviseID(short position);
    virtual short GetCompteDeviseID(VUVUserCompteServices& account);
    virtual void SetCompteDeviseID(VUVUserCompteServices& account, short id);
    virtual uint32_t GetCompteDeviseCode(short position);
    virtual uint32_t GetCompteDeviseCode(VUVUserCompteServices& account);
    virtual void SetCompteDeviseCode(VUVUserCompteServices& account, uint32_t code);
    virtual void CheckDevise(VUVUserCompteServices& account);
    virtual double GetDeviseCoeff(uint32_t code);
    virtual double DeviseToMontant(uint32_t code, double amount);
    virtual double MontantToDevise(uint32_t code, double amount);
    virtual bool CalculateMontantOrigine(double& amount, uint32_t originCode, uint32_t amountCode, double* origin);
    virtual bool GetMontantOrigineStr(double amount, uint32_t code, unsigned char* text, short decimals,
                                      bool thousands);
    // The first currency, in the set's order, whose symbol is exactly that one: its
    // code, or its record id; false when none has it.
    virtual bool GetDeviseBySymbol(const unsigned char* symbol, uint32_t* code);
    virtual bool GetDeviseBySymbol(const unsigned char* symbol, short* id);
    // An amount typed with a currency symbol behind it ("12,50 $"): the amount and the
    // currency's code; false without an amount, without a symbol or for an unknown one.
    virtual bool FindMontantOrigine(const unsigned char* text, double* amount, uint32_t* code);
    // The name of the converted copy of the group ("name [EUR]").
    virtual void MakeConvertedName(uint32_t code, bool euro, unsigned char* name);
    // Runs work between 'USER' 20 and 21; 21 also when it throws, so that listeners
    // never stay in long-work mode.
    void RunLongWork(const std::function<void()>& work);
    // The assistant that chooses the currency does not exist yet: cancelled (false).
    virtual bool DoUserConvertToDevise();
    // A copy of the group converted into that currency, beside the group file under
    // its converted name; with open, the container then opens it in place of this
    // group. Errors of the copy are thrown.
    virtual void DoUserConvertToDevise(uint32_t code, bool open);
    // The same into the euro at a place the user chooses (false when cancelled); the
    // copy is always opened afterwards.
    virtual bool DoUserConvertToEuro();

    // ---- settings records
    virtual void LoadPreferences();
    virtual void SavePreferences();
    short GetDecimals() override;
    bool GetThousands() override;
    int16_t GetDecimals() const override;
    bool GetThousands() const override;
    virtual short GetTitresQtyDecimals();
    virtual short GetResultsDecimals();
    virtual bool GetColumnsSep();
    virtual bool GetLinesSep();
    virtual bool GetLinesListing();
    int16_t GetArticlesPUDecimals() const override { return 4; }
    virtual void SetArticlesPUDecimals(short) {}
    virtual void SetDecimals(short decimals);
    virtual void SetResultsDecimals(short decimals);
    virtual void SetTitresQtyDecimals(short decimals);
    virtual void SetThousands(bool thousands);
    virtual void SetColumnsSep(bool value);
    virtual void SetLinesSep(bool value);
    virtual void SetLinesListing(bool value);
    void GetColor(short index, PlatformRGBColor& colour, unsigned char* name) override;
    virtual PlatformRGBColor* GetColor(short index, PlatformRGBColor* colour, unsigned char* name);
    void GetUserAddress(VUVUserAddress* address) const override;
    virtual void SetUserAddress(const VUVUserAddress& address);

    void GetPrefs(VUVUserComptesPrefs* prefs) const;
    void SetPrefs(const VUVUserComptesPrefs& prefs);
    void GetPrefs(VUVUserSoldesPrefs* prefs) const;
    void SetPrefs(const VUVUserSoldesPrefs& prefs);
    void GetPrefs(TypeOfBilan kind, VUVCompteBilanPrefs* prefs) const;
    void SetPrefs(TypeOfBilan kind, const VUVCompteBilanPrefs& prefs);
    void GetPrefs(VUVCompteAffectationsPrefs* prefs) const;
    void SetPrefs(const VUVCompteAffectationsPrefs& prefs);
    void GetPrefs(VUVCompteBilanCroisePrefs* prefs) const;
    void SetPrefs(const VUVCompteBilanCroisePrefs& prefs);
    void GetPrefs(VUVCompteFiltresPrefs* prefs) const;
    void SetPrefs(const VUVCompteFiltresPrefs& prefs);
    void GetPrefs(VUVCompteTresorPrefs* prefs) const;
    void SetPrefs(const VUVCompteTresorPrefs& prefs);
    void GetPrefs(VUVCompteTitresPrefs* prefs) const;
    void SetPrefs(const VUVCompteTitresPrefs& prefs);
    void GetPrefs(VUVUserBudgetPrefs* prefs) const;
    void SetPrefs(const VUVUserBudgetPrefs& prefs);
    void GetPrefs(VUVEuroConverterPrefs* prefs) const;
    void SetPrefs(const VUVEuroConverterPrefs& prefs);
    void GetPrefs(VUVUserSendSoldesPrefs* prefs) const;
    void SetPrefs(const VUVUserSendSoldesPrefs& prefs);
    void GetPrefs(VUVUserBackupPrefs* prefs) const;
    void SetPrefs(const VUVUserBackupPrefs& prefs);
    void GetPrefs(VUVUserEcheancierPrefs* prefs) const;
    void SetPrefs(const VUVUserEcheancierPrefs& prefs);
    void GetPrefs(VUVGraphViewPrefs* prefs) const;
    void SetPrefs(const VUVGraphViewPrefs& prefs);
    void GetPrefs(VUVUserCalculTVAPrefs* prefs) const;
    void SetPrefs(const VUVUserCalculTVAPrefs& prefs);
    void GetPrefs(VUVUserTiersPrefs* prefs) const;
    void SetPrefs(const VUVUserTiersPrefs& prefs);
    void GetPrefs(VUVUserAffairesPrefs* prefs) const;
    void SetPrefs(const VUVUserAffairesPrefs& prefs);
    void GetPrefs(VUVUserPlanPrefs* prefs) const;
    void SetPrefs(const VUVUserPlanPrefs& prefs);
    void GetPrefs(VUVUserTdBPrefs* prefs) const;
    void SetPrefs(const VUVUserTdBPrefs& prefs);
    void GetPrefs(VUVUserAchatsPrefs* prefs) const;
    void SetPrefs(const VUVUserAchatsPrefs& prefs);
    void GetPrefs(VUVUserFacturesPrefs* prefs) const;
    void SetPrefs(const VUVUserFacturesPrefs& prefs);
    void GetPrefs(VUVUserVentesParArticlesPrefs* prefs) const;
    void SetPrefs(const VUVUserVentesParArticlesPrefs& prefs);
    void GetPrefs(VUVUserVentesParClientsPrefs* prefs) const;
    void SetPrefs(const VUVUserVentesParClientsPrefs& prefs);
    void GetPrefs(VUVDossierComptableInfos* prefs) const;
    void SetPrefs(const VUVDossierComptableInfos& prefs);
    void GetPrefs(VUVCategoriesReportInfos* prefs) const;
    void SetPrefs(const VUVCategoriesReportInfos& prefs);
    void GetPrefs(VUVTiersReportInfos* prefs) const;
    void SetPrefs(const VUVTiersReportInfos& prefs);
    void GetPrefs(KMBTVAReportInfos* prefs) const;
    void SetPrefs(const KMBTVAReportInfos& prefs);
    void GetPrefs(VUVHonorairesReportInfos* prefs) const;
    void SetPrefs(const VUVHonorairesReportInfos& prefs);
    void GetPrefs(VUVUserImmosPrefs* prefs) const;
    void SetPrefs(const VUVUserImmosPrefs& prefs);
    void GetPrefs(VUVUserSynchroPrefs* prefs) const;
    void SetPrefs(const VUVUserSynchroPrefs& prefs);
    void GetPrefs(VUVUserSiteMarchandPrefs* prefs) const;
    void SetPrefs(const VUVUserSiteMarchandPrefs& prefs);
    // Read and written in the store at each request.
    void GetPrefs(VUVExportComptableInfos* prefs);
    void SetPrefs(const VUVExportComptableInfos& prefs);
    void GetPrefs(VUVImportComptableInfos* prefs);
    void SetPrefs(const VUVImportComptableInfos& prefs);
    // The trial balance, general ledger and journals for these settings
    // (VUVUserLedgerMakers.cpp); the caller owns what is made, null when the printables
    // are not installed.
    CPPrintable* MakeBalance(const VUVExportComptableInfos& settings, CPPrintFormat& format);
    CPPrintable* MakeGrandLivre(const VUVExportComptableInfos& settings, CPPrintFormat& format);
    CPPrintable* MakeJournaux(const VUVExportComptableInfos& settings, CPPrintFormat& format);
    // The accounting reports and the accountant's file for these settings
    // (VUVUserReportMakers.cpp); the caller owns what is made, null when they are not
    // installed.
    CPPrintable* MakeTVAReport(const KMBTVAReportInfos& settings, CPPrintFormat& format);
    CPPrintable* MakeTiersReport(const VUVTiersReportInfos& settings, CPPrintFormat& format);
    CPPrintable* MakeCategoriesReport(const VUVCategoriesReportInfos& settings, CPPrintFormat& format);
    CPPrintable* MakeHonorairesReport(const VUVHonorairesReportInfos& settings, CPPrintFormat& format);
    CPPrintable* MakeDossierComptable(const VUVDossierComptableInfos& settings, CPPrintFormat& format);
    // The page setup of the groups' shared VAT-report format, then, when accepted, the VAT
    // report's print preview for these settings; false when cancelled or not installed.
    bool DoUserTVAReport(const KMBTVAReportInfos& settings);

    // ---- synchronisation between stations (VUVUserSync.cpp). The synchroniser is
    // made by the synchronisation module's maker (VUVUserSynchroHooks.h): starting
    // makes it when there is none, stopping runs its last sending pass and deletes it,
    // and synchronisation is active while it exists.
    virtual bool StartSynchronisation();
    virtual bool StopSynchronisation();
    virtual bool IsSynchronisationActive();
    virtual void Synchronize();
    VUVUserSynchronizerBase* GetSynchronizer() const { return mSynchronizer.get(); }
    // The "Synchronisation" folder beside the group file, made when create is set.
    virtual bool GetSynchronisationFolder(bool create, FSSpec* folder);
    // "Synchronisation.xml" in that folder, made empty when create is set.
    virtual bool GetSynchronisationSetupFile(bool create, FSSpec* file);
    // The setup: this station's number, the next update file's index and the
    // channels. On failure errText says why (untouched when the file is missing
    // and create is clear).
    virtual bool ReadSynchronisationSetup(bool create, int32_t* numero, int32_t* index,
                                          CPArray_T<VUVProSynchroChannelInfos>* channels, unsigned char* errText);
    virtual bool SaveSynchronisationSetup(bool create, int32_t numero, int32_t index,
                                          CPArray_T<VUVProSynchroChannelInfos>& channels, unsigned char* errText);
    virtual bool SaveSynchronisationSetup(const FSSpec& file, int32_t numero, int32_t index,
                                          CPArray_T<VUVProSynchroChannelInfos>& channels, unsigned char* errText);
    // The group's synchronise command.
    void DoUserSynchronize();
    // ---- numbering of quotes, delivery notes and invoices (VUVUserNumbering.cpp):
    // the next number of the kind from the local counters, the shared numbering file or
    // the web numbering, as the synchronisation settings choose, and its reference
    // (the kind's format with its variables replaced, 12 characters at most), returned
    // and written to reference. With consume the number is taken.
    unsigned char* GetNextNoFacture(long* number, unsigned long date, unsigned char* reference, bool consume);
    unsigned char* GetNextNoBL(long* number, unsigned long date, unsigned char* reference, bool consume);
    unsigned char* GetNextNoDevis(long* number, unsigned long date, unsigned char* reference, bool consume);
    // The shared numbering file, a text file of three lines "Devis", "BL" and "Facture"
    // with their next numbers, designated by an alias of the group.
    bool CreateSharedFilePiecesNo(FSSpec& file, short aliasID, short* newAliasID);
    bool ChooseSharedFilePiecesNo(FSSpec& file, short aliasID, short* newAliasID);
    bool SharedFilePiecesNoExists(short aliasID);
    bool DeleteSharedFilePiecesNo(short aliasID, bool);
    bool GetSharedFilePiecesNo(short aliasID, long* devis, long* bl, long* facture);
    bool SetSharedFilePiecesNo(short aliasID, long devis, long bl, long facture);
    bool GetSharedFilePiecesNo(short aliasID, EtatFacture kind, long* number);
    bool GetSharedFilePiecesNextNo(short aliasID, EtatFacture kind, long* number);
    // The web numbering, through the container's web-site request.
    bool GetVUVWebSitePiecesNoKEY(unsigned char* key);
    bool GetVUVWebSitePiecesNo(unsigned char* key, long* devis, long* bl, long* facture);
    bool SetVUVWebSitePiecesNo(unsigned char* key, long devis, long bl, long facture);
    bool GetVUVWebSitePiecesNo(unsigned char* key, EtatFacture kind, long* number);
    bool GetVUVWebSitePiecesNextNo(unsigned char* key, EtatFacture kind, long* number);

    // ---- bank-exchange files as new accounts (VUVUserImport.cpp): each QIF file,
    // with its cash companion (" (caisse)", " (liquidités)") when the list holds it,
    // or each text file becomes a new account beside the group file, filled by its
    // register (opened for it). Every file is checked to be QIF before any account is
    // made; an account whose file could not come in is taken back whole (closed, off
    // the list, its file deleted). A failure is told: the file, the reason and the
    // accounts imported before it, which stay. false at the first failure.
    virtual bool ImportQIFFiles(const std::vector<FSSpec>& files);
    virtual bool ImportQIFFile(const FSSpec& main, const FSSpec* companion);
    virtual bool ImportTEXTFile(const FSSpec& file);

    // ---- exchange files (VUVUserExchange.cpp). The file forms ask for the file,
    // write or check the header and hand the stream to the group's bodies; false when
    // the user cancels or the file is not a group file of this version.
    virtual bool ExportXML();
    virtual bool ExportXMD(bool flag1, bool flag2);
    // told, when given, says whether the refusal was already shown to the user.
    virtual bool ImportXMD(const FSSpec& file, bool* told = nullptr);
    // The bodies: every account, table and setting of the group. The XML body is in
    // VUVUserXML.cpp; the file form leaves no file behind when it fails. The XMD bodies are in VUVUserXMD.cpp: the export writes
    // the "GROUPE" section (with the accounts when withComptes is set, without the
    // tags older readers do not know when olderReader is set); the import reads one
    // into this group and answers false on a structural error.
    virtual void ExportXML(CPXMLWriterNode& node);
    virtual void ExportXMD(CPStream& stream, int16_t level, CPPlatform platform, bool withComptes,
                           bool olderReader);
    virtual bool ImportXMD(CPStream& stream, CPPlatform platform);
    // The "FACTURE" section of one invoice, quote or delivery note: its DATA, its
    // lines and its note in pieces. The header form reads the whole invoice first.
    virtual void ExportXMD(CPStream& stream, int16_t level, CPPlatform platform, int32_t key,
                           const FactureHeader& header);
    virtual void ExportXMD(CPStream& stream, int16_t level, CPPlatform platform, int32_t key,
                           const Facture& facture);
    // Reads one "FACTURE" section into the invoice (made by the caller), sets hasNote
    // when it carries note pieces and appends the note to the text; false unless the
    // section was read through its closing line.
    virtual bool ImportXMD(CPStream& stream, CPPlatform platform, Facture* facture, bool* hasNote, CPText& note);
    // The property tables of invoice headers and lines, over the group's tables.
    virtual std::unique_ptr<CPDataStructure> NewFactureDataStructure();
    virtual std::unique_ptr<CPDataStructure> NewLigneFactureDataStructure();
    // One text record of an invoice or of one of its lines in a column layout: a
    // field per column, empty where the column names no property. WriteFacture
    // answers whether a column holds the number of lines (the lines follow).
    virtual bool WriteFacture(const Facture& facture, const CPImExStructure& columns, CPFormattedStream& stream);
    virtual void WriteLigneFacture(const LigneFacture& ligne, const CPImExStructure& columns,
                                   CPFormattedStream& stream);

    // ---- copies (VUVUserCopy.cpp)
    // Copies this group into a new, open group (devise 0: same reference currency);
    // the fourth value is the file layer's (a cut date).
    virtual void CopyToUserPrefs(VUVUserPreferences& target, CPProgress* dialog, uint32_t devise, uint32_t cutDate);
    // A copy in a new group file at that place; only a group kept in a file can make
    // one (here: kParamErr).
    virtual void CopyToFile(const FSSpec& file, CPProgress* dialog, uint32_t devise, uint32_t cutDate);
    // A dated folder holding a copy of the group and of the accounts marked for
    // saving; false when the user cancels.
    virtual bool DoUserSaveAs();

    // ---- automatic backup (VUVUserBackup.cpp)
    // When due, a dated folder under the home folder receives a copy of the group and of
    // the accounts marked for backup; then the next date moves on by the delay.
    void AutoBackup();
    // The copies into root; false when the next date must stay (nothing or not all done).
    bool BackupInto(const FSSpec& root);

    // ---- balances sending (VUVUserSendSoldes.cpp)
    // Sends the balances of every account of the list to the target the settings name
    // (1 e-mail, 2 address-book card, 3 calendar to-do, 4 the phone through the maker's
    // web site); false when the target is absent or refused them. A card's or a to-do's
    // new identifier is written into the settings; the caller stores them.
    virtual bool SendSoldes(VUVUserSendSoldesPrefs& prefs);
    // The unattended form: sends when the target's own automatic flag is set, and
    // stores what changed (the e-mail's next date moved on by its delay).
    virtual void AutoSendSoldes();
    // The SMTP port of the balances e-mail (25); tests point it at a server of their own.
    static uint16_t sSendSoldesMailPort;

    // ---- invoices, quotes and delivery notes (VUVUserFactures.cpp), addressed by the
    // key the file layer hands out when one is added. The file layer writes first and
    // then tells the listeners ('USER' 17, 18, 19 with a VUVFactureMessage); in a group
    // that keeps no invoices, adding, changing and reading throw.
    virtual uint32_t GetNbOfFactures() { return 0; }
    // The invoices' watcher, one at most; null removes it.
    void SetFactureWatcher(VUVUserFactureWatcher* watcher) { mFactureWatcher = watcher; }
    // A hash of every stored invoice, so that totals kept from them are used again
    // only over the same invoices; false when the group cannot say.
    virtual bool GetFacturesStamp(uint64_t* stamp) {
        (void)stamp;
        return false;
    }
    // keepId keeps the header id the invoice carries; otherwise it gets the next one.
    virtual void AddFacture(Facture& facture, int32_t* key, bool keepId);
    // Reads the stored version and passes it on as the old one.
    virtual void ModifyFacture(int32_t key, Facture& facture);
    virtual void ModifyFacture(int32_t key, const Facture& old, Facture& facture);
    virtual void DeleteFacture(int32_t key);
    // The key of the first invoice whose header id is id; false, key untouched, when none.
    virtual bool FindFacture(DataID id, int32_t* key);
    virtual void GetFacture(int32_t key, FactureHeader* header);
    virtual void GetFacture(int32_t key, Facture* facture);
    virtual bool GetFirstFacture(FactureHeader* header, int32_t* key);
    virtual bool GetNextFacture(FactureHeader* header, int32_t* key);
    virtual bool GetPreviousFacture(FactureHeader* header, int32_t* key);
    virtual bool GetNthFacture(uint32_t n, FactureHeader* header, int32_t* key);
    // The invoice's small note: its id is in the header; killing it removes its text,
    // style and settings records (the header is not rewritten).
    bool HasFactureNote(int32_t key);
    static bool HasFactureNote(const Facture& facture) { return facture.header.note != 0; }
    virtual void KillFactureNote(int32_t key);
    // Opens the note's window; beeps when the container refuses.
    virtual void EditFactureNote(int32_t key);
    // The enclosed file, kept as an alias relative to the group file. Setting it on an
    // invoice that has one points that alias at the new file (the invoice is not
    // rewritten); clearing always rewrites the invoice.
    bool HasFactureEnclosure(int32_t key);
    static bool HasFactureEnclosure(const Facture& facture) { return facture.header.pj != 0; }
    virtual void SetFactureEnclosure(int32_t key, const FSSpec& file);
    virtual bool GetFactureEnclosure(int32_t key, FSSpec* file);
    virtual void ClearFactureEnclosure(int32_t key);
    // The document made for an invoice, a delivery note or a quote, by name in its
    // folder; false when the folder cannot be had, the name is empty or it is missing.
    virtual bool HasFacture(const unsigned char* name, FSSpec* file);
    virtual bool HasBonDeLivraison(const unsigned char* name, FSSpec* file);
    virtual bool HasDevis(const unsigned char* name, FSSpec* file);
    // Opens that document; with create, makes it first from a model the user chooses
    // (the invoice fills its variables). With a page format, a text model is a layout
    // script made into a PDF page of that format after the user's page set-up. false
    // when it is missing and cannot be made.
    virtual bool OpenFacture(const unsigned char* name, bool toFront, bool create, CPPrintFormat* format,
                             const Facture* facture);
    virtual bool OpenBonDeLivraison(const unsigned char* name, bool toFront, bool create, CPPrintFormat* format,
                                    const Facture* facture);
    virtual bool OpenDevis(const unsigned char* name, bool toFront, bool create, CPPrintFormat* format,
                           const Facture* facture);
    // Whether a model to make a document of that kind from is there to choose.
    bool HasFactureModels(EtatFacture kind);

    // ---- invoices become operations and address-book events (VUVUserFactureOps.cpp)
    // Adds the operation an invoice or a payment of it gives to the account; its id in
    // operationId. A failure of the account's storage is thrown, and an operation
    // whose splits could not all be written is removed first.
    virtual bool FactureToOperation(const Facture& facture, VUVCompte& compte, int32_t* operationId,
                                    OpStatus status, bool takeMode, bool payment, double amount);
    // Writes the document event and the payment event on the client's card in the
    // address book its link names, after asking the user; false when nothing could be
    // written (no client, no link, refused, the book failed).
    virtual bool FactureToAddressBook(const Facture& facture, bool documentEvent, bool paymentReceived,
                                      bool settled, double amount);

    // ---- the group's own references to its shared tables (VUVUserTables.cpp)
    // Replace old by new in the invoices, their lines and the articles.
    virtual void ChangeTiers(short oldId, short newId);
    virtual void ChangeAffaire(short oldId, short newId);
    virtual void ChangeMode(short oldId, short newId);
    virtual void ChangeAffectation(short oldId, short newId);
    virtual void ChangeTauxTVA(short oldId, short newId);
    virtual void ChangeCategorie(short oldId, short newId);
    virtual void ChangeArticle(short oldId, short newId);
    // Renaming onto another article's name merges the two.
    virtual void RenameArticle(short id, const unsigned char* name);
    virtual bool ArticleIsUsed(short id, const unsigned char* name);
    virtual void ArticleToBeDeleted(short id);
    virtual bool ExternLinkIsUsed(short id, const unsigned char* name);
    virtual void ExternLinkToBeDeleted(short id);
    // The monthly extras of a budget post.
    virtual bool GetBudgetExtra(short posteId, CPMonth month, CPYear year, PosteExtraItem* item);
    virtual void SetBudgetExtra(short posteId, CPMonth month, CPYear year, const PosteExtraItem& item);
    // Called for each record an account gives the group while they are compared.
    virtual void CheckResource(uint32_t type, void* record, uint32_t size);
    // Removes the records without a name.
    virtual void CheckResources(uint32_t type, CPResourceSet* set);
    // Adds to the group's set every named record of the other set it lacks by name;
    // removes the other set's records without a name.
    virtual void CheckResources(uint32_t type, CPResourceSet* groupSet, CPResourceSet* otherSet, void* buffer,
                                uint32_t size);

    // ---- shared records of the group used by the accounts (names and ids)
    // true when the group's own data use the entry (text: the group's name), else
    // when an open account of the list uses its entry of the same name (text: the
    // account's name); false for a missing or unnamed entry.
    virtual bool CategorieIsUsed(short id, unsigned char* text);
    virtual bool AffectationIsUsed(short id, unsigned char* text);
    virtual bool ModeIsUsed(short id, unsigned char* text);
    virtual bool TauxTVAIsUsed(short id, unsigned char* text);
    // Before the group removes its entry: each open account of the list drops its
    // entry of the same name when nothing of the account uses it.
    virtual void CategorieToBeDeleted(short id);
    virtual void AffectationToBeDeleted(short id);
    virtual void ModeToBeDeleted(short id);
    virtual void TauxTVAToBeDeleted(short id);
    // Third parties and deals: used by the group's invoices (text left as given),
    // else by an open account.
    virtual bool TiersIsUsed(short id, unsigned char* text);
    virtual bool AffaireIsUsed(short id, unsigned char* text);
    virtual void TiersToBeDeleted(short id);
    virtual void AffaireToBeDeleted(short id);
    // Renames the group's entry and the open accounts' entries of the old name; onto
    // the name of another entry, merges into it (the group's uses move to it) and
    // removes the renamed one.
    virtual void RenameCategorie(short id, const unsigned char* name);
    virtual void RenameAffectation(short id, const unsigned char* name);
    virtual void RenameMode(short id, const unsigned char* name);
    virtual void RenameTauxTVA(short id, const unsigned char* name);
    virtual void RenameTiers(short id, const unsigned char* name);
    virtual void RenameAffaire(short id, const unsigned char* name);

    // ---- the records' view of the group
    bool GetCategoriePoste(const unsigned char* categorieName, short& posteID) override;
    void SetCategoriePoste(const unsigned char* categorieName, const unsigned char* posteName, bool flag) override;
    bool GetCategorieFamily(const unsigned char* categorieName, short& familyID) override;
    void SetCategorieFamily(const unsigned char* categorieName, const unsigned char* familyName,
                            bool flag) override;
    bool GetArticle(CPResID id, Article& article) const override;
    bool GetTauxTVA(CPResID id, TauxTVA& taux) const override;
    bool GetTiers(CPResID id, UserTiers& tiers, unsigned char* name) const override;
    bool GetModeName(CPResID id, unsigned char* name) const override;
    bool GetAffaireName(CPResID id, unsigned char* name) const override;
    bool GetAffectationName(CPResID id, unsigned char* name) const override;

protected:
    // The password (null: none) scrambled into the main settings record.
    void ScramblePassword(const unsigned char* password);
    // Sends a 'USER' message.
    void BroadcastUser(uint32_t code, void* data) { BroadcastMessage(kVUVUserMessage, code, data); }
    // Fills the currency table of a new group.
    void InitDevises();
    // The group's copy converted into that currency, with its progress, as long work.
    void WriteConvertedCopy(const FSSpec& file, uint32_t code);
    // Removes the records without a name from the six tables shared with accounts.
    void CheckResources();
    // Rewrites each invoice whose header field holds oldId, or whose lines' field does.
    void ReplaceInFactures(CPResID FactureHeader::*field, short oldId, short newId);
    void ReplaceInLignes(CPResID LigneFacture::*field, short oldId, short newId);
    // The 'fact' kind of the small notes; key is the invoice's key.
    bool GetFactureNote(int32_t key, CPText& text, VUVSmallNoteInfos& infos);
    void SetFactureNote(int32_t key, CPText& text, VUVSmallNoteInfos& infos);
    void ClearFactureNote(int32_t key);
    // The 'budg' kind; key is year * 128 + month. An empty text removes the note.
    bool GetBudgetNote(short post, uint32_t key, CPText& text, VUVSmallNoteInfos& infos);
    void SetBudgetNote(short post, uint32_t key, CPText& text, VUVSmallNoteInfos& infos);
    using FolderGetter = bool (VUVUserPreferences::*)(FSSpec*);
    bool HasFactureDocument(FolderGetter folder, const unsigned char* name, FSSpec* file);
    bool OpenFactureDocument(FolderGetter folder, short modelKind, short questionIndex, const unsigned char* name,
                             bool toFront, bool create, CPPrintFormat* format, const Facture* facture);
    // Tells the watcher of a change the file layer is about to make.
    void FactureWillChange(uint32_t code, int32_t key, const Facture* old, const Facture& facture) {
        if (mFactureWatcher) mFactureWatcher->FactureWillChange(code, key, old, facture);
    }
    // Tells the listeners of a change the file layer has made.
    void FactureAdded(int32_t key, const Facture& facture);
    void FactureModified(int32_t key, const Facture& old, const Facture& facture);
    void FactureDeleted(int32_t key, const Facture& facture);
    using AccountSetGetter = CPResourceSet* (VUVCompteServices::*)();
    using AccountIsUsed = std::function<bool(VUVCompteServices&, short, unsigned char*)>;
    using AccountToBeDeleted = std::function<void(VUVCompteServices&, short)>;
    using AccountRename = std::function<void(VUVCompteServices&, short, const unsigned char*)>;
    // Where the group itself uses a kind of entry.
    enum class GroupUse { none, articlesCategorie, facturesMode, tauxTVA, facturesClient, facturesAffaire };
    bool EntryIsUsed(CPResourceSet* own, short id, unsigned char* text, GroupUse use, AccountSetGetter getSet,
                     AccountIsUsed isUsed);
    bool GroupUses(GroupUse use, short id);
    // Whether the invoice's header names the entry (mode, client or deal).
    static bool InvoicesUse(GroupUse use, const FactureHeader& header, short id);
    void EntryToBeDeleted(CPResourceSet* own, short id, GroupUse use, AccountSetGetter getSet,
                          AccountIsUsed isUsed, AccountToBeDeleted remove);
    // Replaces the entry by another (0: none) wherever the group's own data use it.
    void ChangeEntry(GroupUse use, short oldId, short newId);
    void RenameEntry(CPResourceSet* own, short id, const unsigned char* name, GroupUse use,
                     AccountSetGetter getSet, AccountRename rename);
    bool GetCategorieParent(CPResourceSet* parents, const unsigned char* categorieName, short& id);
    // create: a parent of that name that the set lacks is added as the record given.
    template <class Record>
    void SetCategorieParent(CPResourceSet* parents, const unsigned char* categorieName,
                            const unsigned char* parentName, bool create, const Record& record);
    // Reads a record of a set through its non-const getter.
    VUVUserPreferences& Self() const { return const_cast<VUVUserPreferences&>(*this); }
    bool ReadAliasFile(const UserCompte& record, short id, FSSpec* file, bool interactive);
    // Whether the entry's alias could lead to one of the accounts, judged from the alias's
    // records alone: false spares resolving it, which looks at the disk several times.
    bool AliasMayBeOneOf(const UserCompte& record, const std::vector<VUVUserCompteServices*>& accounts);
    // The places of the entries' aliases, kept while their records stay as they are.
    CPAliasPlacesCache mAliasPlaces;
    // The accounts already told to be taken beside the moved group (entry and the place
    // passed over): a look, which writes nothing, resolves the same alias many times.
    std::set<std::pair<short, std::string>> mToldMovedComptes;
    // The open account of the entry (id and record).
    bool OpenCompteOf(short id, const UserCompte& record, VUVUserCompteServices** account, bool interactive);
    unsigned char* GetNextNo(EtatFacture kind, long* number, unsigned long date, unsigned char* reference,
                             bool consume);
    bool ResolveSharedFilePiecesNo(short aliasID, FSSpec* file);
    // Copies the account's shared tables into the group's, by name, but for names held
    // back for that table.
    void CopyNewEntries(CPResourceSet* from, CPResourceSet* to);
    bool IsHeldBack(CPResourceSet* set, const unsigned char* name) const;
    std::vector<std::pair<CPResourceSet*, std::set<std::string>>> mHeldBack;

    VUVProUserPrefs mProUserPrefs;
    Str255 mLastPassword = {};
    bool mClosing = false;
    short mDefaultPrefsPane = 0;
    // Made for a new file by this initialisation (an import may then drop the
    // companion currency the new file was given).
    bool mNewGroup = false;
    VUVUserAddress* mUserAddress; // owned, kept apart to keep this header light
    struct Settings;
    static Settings* NewSettings();
    static void DeleteSettings(Settings* settings);
    Settings* mSettings; // owned
    std::vector<VUVModule*> mModules;
    std::array<VUVModule*, kVUVUserModuleSlots> mModuleSlots{};
    std::unique_ptr<VUVTotauxServices> mTotaux;
    std::unique_ptr<VUVUserTitresSet> mTitres;
    CPNullObject mPlatformObject;
    bool GetCachedFolder(int index, FSSpec* folder);
    std::array<std::unique_ptr<FSSpec>, 5> mDocumentFolders; // quotes to carried-forward files
    std::unique_ptr<VUVUserSynchronizerBase> mSynchronizer; // while synchronisation is on
    class NoteHandler : public VUVSmallNoteHandler {
    public:
        explicit NoteHandler(VUVUserPreferences& group) : mGroup(group) {}
        void SetNote(uint32_t kind, int32_t id1, int32_t id2, CPText& text, VUVSmallNoteInfos& infos) override {
            mGroup.SetNote(kind, uint32_t(id1), uint32_t(id2), text, infos);
        }
        bool GetNote(uint32_t kind, int32_t id1, int32_t id2, CPText& text, VUVSmallNoteInfos& infos) override {
            return mGroup.GetNote(kind, uint32_t(id1), uint32_t(id2), text, infos);
        }
        void ClearNote(uint32_t kind, int32_t id1, int32_t id2) override {
            mGroup.ClearNote(kind, uint32_t(id1), uint32_t(id2));
        }

    private:
        VUVUserPreferences& mGroup;
    };
    NoteHandler mNoteHandler{*this};

public:
    // ---- group commands and detail windows (VUVUserCommands.cpp)
    // Before a group module shows: when not all accounts ticked for it are open, asks
    // the question (list, index) and on yes opens them.
    virtual void PrepareModule(ModuleGlobal module, short list, short index);
    virtual void DoUserShowBilanGlobal(TypeOfBilan type);
    // Answers whether every account of module 13 is open afterwards.
    virtual bool DoUserShowTVA();
    // Detail windows of a chosen category (all, expense, income): false when cancelled.
    virtual bool DoUserShowDetailCategorie();
    virtual bool DoUserShowDetailDepense();
    virtual bool DoUserShowDetailRecettes();
    // The detail window of a chosen allocation over the accounts ticked for the
    // balances: false when cancelled.
    bool DoUserShowDetailAffectation();
    // Detail windows of the outstanding amounts, checking and offering the accounts of
    // the module their filter reads.
    virtual bool DoUserShowEncoursDepenses();
    virtual bool DoUserShowEncoursRecettes();
    virtual bool DoUserShowEncoursEpargne();
    // The clients' and suppliers' outstanding amounts, the partners' accounts, deals and
    // allocations need the third-party filters, not built yet: nothing opens (false).
    virtual bool DoUserShowEncoursClients() { return false; }
    virtual bool DoUserShowEncoursFournisseurs() { return false; }
    // A detail (Option: a saved selection) or a search over every account.
    virtual bool DoUserDetail(VUVSelectionMask& mask);
    virtual bool DoUserFind();
    virtual bool OpenDetail(short selection, bool detail);
    virtual bool OpenDetail(VUVSelectionMask& mask, const unsigned char* name, bool detail);
    // The selection dialog titled with list 407 (the index) on the mask, or with
    // Option a saved selection chosen (its id in saved); false when cancelled.
    bool EditDetailSelection(VUVSelectionMask& mask, short titleIndex, short* saved);

private:
    bool OpenCategorieDetail(CPResourceSet* categories, short list, short index);
    bool OpenEncoursDetail(VUVDetailFilter* filter);

    VUVUserFactureWatcher* mFactureWatcher = nullptr;
};

// Two file specifications by their names in the localized order.
int32_t sSortFileSpecArray(const void* key, const FSSpec& item, uint32_t, void*);
// Two files by their creation dates.
int32_t CompareRelevesFilesProc(const void* key, const FSSpec& item, uint32_t, void*);

// The open group as the group document; null when none is open.
inline VUVUserPreferences* VUVGetUserPreferences() {
    return dynamic_cast<VUVUserPreferences*>(gUserPrefs);
}

// The group's decimals (2 without a group).
inline uint16_t VUVGroupDecimals() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? uint16_t(group->GetDecimals()) : 2;
}

// Where the operation (and split) dialogs open: the group's place for them, else the
// dialog's own (own starts at -1, -1: the place the user left it in an earlier run).
inline PlatformPoint* VUVOperationPlace(PlatformPoint& own) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    PlatformPoint* place = group ? group->GetOperationPos() : nullptr;
    return place ? place : &own;
}
inline PlatformPoint* VUVSousOperationPlace(PlatformPoint& own) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    PlatformPoint* place = group ? group->GetSousOperationPos() : nullptr;
    return place ? place : &own;
}

// For the time of a change carried from one of the group's shared tables into the
// accounts: an account opened for the change still holds its records under the names
// the change replaces (an old name, a name being deleted). Those records are being
// renamed or removed there, not new to the group, so the account's check must not
// bring them back into the group's table. They stay in the account: a record the
// change leaves there reaches the group at the account's next check.
class VUVStackHeldBackEntries {
public:
    VUVStackHeldBackEntries(VUVUserPreferences& group, CPResourceSet* set, const std::vector<CPString>& names);
    ~VUVStackHeldBackEntries();
    VUVStackHeldBackEntries(const VUVStackHeldBackEntries&) = delete;
    VUVStackHeldBackEntries& operator=(const VUVStackHeldBackEntries&) = delete;

private:
    VUVUserPreferences& mGroup;
};

// Brackets a bulk change of the group with 'USER' 3 and 4.
class VUVStackUserPrefsLoad {
public:
    explicit VUVStackUserPrefsLoad(VUVUserPreferences& group);
    ~VUVStackUserPrefsLoad();
    VUVStackUserPrefsLoad(const VUVStackUserPrefsLoad&) = delete;
    VUVStackUserPrefsLoad& operator=(const VUVStackUserPrefsLoad&) = delete;

private:
    VUVUserPreferences& mGroup;
};

// Whether every file can be read and is a QIF file (its first line starts with "!");
// the first that is not is told by name with the reason (VUVUserImport.cpp).
bool VUVCheckQIFFiles(const std::vector<FSSpec>& files);
