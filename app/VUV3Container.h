// The document container of the program: the open accounts, the one open group, the
// application's folders and the small-note register; it opens version-3 files by their
// type ('CPT3' accounts, 'SOC3' and older 'USR3' groups), answers the application-level
// commands and broadcasts every document event as 'CONT'.
#pragma once

#include "app/VUVContainer.h"
#include "app/VUVGlobalPreferences.h"
#include "core/CPModelObject.h"
#include "core/CPString.h"
#include "records/OperationAuto.h"
#include "records/VUVModuleDisplayPrefs.h"

#include <memory>
#include <string>
#include <vector>

class CPPlateformWindowOwnerSupervisor;
class VUVCompte;
struct VUV3CompteOptions;
class VUV3KeptAreas;
class VUVUserPreferences;
class VUVUserPreferencesServices;

constexpr uint32_t kVUVCompteFileType = CPFourCC("CPT3");
constexpr uint32_t kVUVCompte5FileType = CPFourCC("CPT5");

// The first accounts of a new group, one entry per model account.
struct VUVUserNewCompteDef {
    struct Entry {
        bool create = false;
        Str255 name = {};
        double solde = 0;
    };
    Entry entries[4];
};

// One open small-note window: the document object it annotates and the window's
// reference; at most one per handler, kind and ids.
struct SmallNoteItem {
    VUVSmallNoteHandler* handler = nullptr;
    uint32_t kind = 0;
    int32_t id = 0;
    int32_t subId = 0; // 0: the note of the object itself
    short value = 0;   // kept for the caller, not read
    int32_t reference = 0;
};

// Class codes of the scripting model's elements of the application.
constexpr uint32_t kVUVApplicationClass = CPFourCC("capp");
constexpr uint32_t kVUVGroupeClass = CPFourCC("Grpe");
constexpr uint32_t kVUVCompteClass = CPFourCC("Cpte");
constexpr uint32_t kVUVDocumentClass = CPFourCC("docu");
constexpr uint32_t kVUVDocVariableClass = CPFourCC("DocV");
constexpr uint32_t kVUVGroupeProperty = CPFourCC("Cpts");

class VUV3Container : public VUVContainer, public CPDefinedModelObject {
public:
    // applicationFolder: where the models, documentation and examples folders lie
    // (empty: the folder of the running program).
    explicit VUV3Container(const std::string& applicationFolder = {});
    // Closes every account, then the group, then drops the global preferences.
    ~VUV3Container() override;
    VUV3Container(const VUV3Container&) = delete;
    VUV3Container& operator=(const VUV3Container&) = delete;

    // ---- life
    void IContainer();
    bool IsInited() const { return mInited; }
    virtual void Startup() {}
    void Quitting();
    bool IsQuitting() const { return mQuitting; }
    // Makes the scripted page at start-up when the application folder holds a page
    // folder "Accueil" with its start script; otherwise the page stays null and its
    // commands (9500 to 9502) disabled.
    virtual void DoUserDisplayShowView();

    // ---- commands
    // The about screen (mainwindow/VUVAboutBox.h), until the user dismisses it; false
    // when its dialog is missing or no screen is installed.
    virtual bool DoAbout();
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // ---- documents by type
    // The platform's open-file request; false when nothing was opened.
    bool OpenDocument(const FSSpec& file);
    // Documents opened from now on are opened for a look: read-only, nothing written
    // (an older group is converted in memory only, no file is created).
    void SetReadOnly(bool readOnly) { mReadOnly = readOnly; }
    bool IsReadOnly() const { return mReadOnly; }
    // The open-account dialog.
    bool OpenDocument();

    // ---- groups
    void ChangeUserPreferences(const FSSpec& file, bool remember) override;
    // true when that group is open at the end.
    bool SwitchUserPreferences(const FSSpec& file, bool remember);
    // 'CONT' 2, deletion, null, 'CONT' 3.
    void CloseUserPreferences(VUVUserPreferencesServices** group);
    // The group document of a file, constructed only; null when none is made.
    virtual VUVUserPreferences* OpenUserPreferences(const FSSpec& file, bool* created);
    bool LoadLastUserPrefs();
    bool LoadUserUserPrefs();
    bool LoadSampleUserPrefs();
    bool DoOpenUserPreferences();
    bool DoNewUserPreferences();
    // A new group beside its first accounts, from the model files of the models folder.
    bool DoMakeNewComptes(const FSSpec& groupFile, const VUVUserNewCompteDef& def, bool liberal);
    bool CopyUserPrefsFile(const FSSpec& source, const FSSpec& folder, const unsigned char* name);
    bool DeleteUserPrefsFile(const FSSpec& file);
    // A new group beside nothing else, filled from a group exchange (XMD) file. A file
    // that cannot be read whole leaves nothing: the new folder goes, the group open
    // before comes back, and the failure is told.
    bool DoImportXMDFile(const FSSpec& xmdFile, const FSSpec& groupFile);
    // A new group whose accounts are made from the QIF files of a folder; false when
    // the group did not open or the files were not all imported (VUV3ContainerImport.cpp).
    // A folder without QIF files, or with one that is not QIF, is told and makes nothing.
    bool DoImportNewComptes(const FSSpec& folder, const FSSpec& groupFile);

    // ---- recent groups (the sample group is never listed)
    void AddRecentUserPrefs(const FSSpec& file);
    void AddRecentUserPrefs(VUVUserPreferencesServices& group);
    // The recent documents that still exist and are group files, most recent first.
    void GetRecentUserPrefs(std::vector<FSSpec>& files);
    void ClearRecentUserPrefs();

    // ---- accounts
    bool OpenCompte(const FSSpec& file, VUVUserCompteServices** account, bool toFront, bool repair) override;
    bool OpenCompte(const FSSpec& file, bool toFront);
    // Opens an account file applying repairs while it loads, then brings it to front;
    // check has no effect on the opening. The renumbering of pieces comes with the
    // register's piece-number repair: until then the user is told it was not done.
    bool RepairCompte(const FSSpec& file, VUVUserCompteServices** account, bool fullScan, bool check, bool fixTVA,
                      bool recordOrigine, bool convertGroup, uint32_t deviseOrigine, bool clearOrigine,
                      bool updateNoPiece);
    short GetNbOfComptes() override { return short(mComptes.size()); }
    VUVUserCompteServices* GetNthCompte(short n) override;
    bool GetCompte(const FSSpec& file, VUVUserCompteServices** account) override;
    void CompteOpened(VUVUserCompteServices& account) override;
    void CompteBeingClosed(VUVUserCompteServices& account) override;
    void BringCompteToFront(VUVUserCompteServices& account) override;
    void CloseAllComptes() override;
    // Creates an account file at that place and leaves it open (out account).
    bool CreateCompte(const FSSpec& file, VUVUserCompteServices** account);
    bool CreateCompte(const FSSpec& file) override;
    // No group is needed; failures are reported, a code 1 by its text alone.
    bool CreateCompteFile(const FSSpec& file, VUVUserCompteServices** account) override;
    // The save dialog for a new account file, then CreateCompte.
    bool CreateCompte(VUVUserCompteServices** account);
    // A new account for the open group: asks its place, creates it and lists it in the group.
    bool DoNewCompte();
    bool DeleteCompteFile(const FSSpec& file) override;
    bool SwapCompteFiles(const FSSpec& a, const FSSpec& b) override;
    bool CopyCompteFile(const FSSpec& source, const FSSpec& dest) override;

    // ---- small notes (VUV3ContainerNotes.cpp)
    bool NewSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1, uint32_t key2, short noteId,
                      const unsigned char* title, Handle text, const VUVSmallNoteInfos* infos,
                      int32_t* reference) override;
    // The reference of the open note of the item's object; false when none is open.
    bool FindSmallNote(const SmallNoteItem& item, int32_t* reference) const;
    void SmallNoteClosed(int32_t reference, CPText& text, const VUVSmallNoteInfos& infos) override;
    void SmallNoteDeleted(int32_t reference) override;
    bool StoreSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1, uint32_t key2) override;
    // Both take the note out of the register first: its text is not stored.
    void CloseSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1, uint32_t key2);
    void KillSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1, uint32_t key2) override;
    // Each note's text is stored as its window closes.
    void CloseSmallNotes(VUVSmallNoteHandler* handler) override;
    void CloseSmallNotes(VUVSmallNoteHandler* handler, uint32_t kind);
    const std::vector<SmallNoteItem>& SmallNotes() const { return mSmallNotes; }
    // What supervises the program's windows; without one no note window can be made.
    virtual CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() { return nullptr; }

    // ---- the root of the scripting model (VUV3ContainerScripting.cpp)
    CPNullObject* GetPlatformModelObject() override { return nullptr; }
    uint32_t GetObjectType() override { return kVUVApplicationClass; }
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override;
    bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) override;
    // The folders as paths (Mac Roman text); the group and its accounts are the
    // documents' own objects, not to be deleted.
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;
    bool GetObjectProperty(uint32_t property, CPModelObject*& node) override;

    // ---- folders and models
    bool GetModelsFolder(FSSpec* folder);
    bool GetModelsFolder(short kind, FSSpec* folder) override;
    bool ChooseModelFile(short kind, FSSpec* file) override;
    bool HasModelFiles(short kind) override;
    bool GetExamplesFolder(FSSpec* folder) override;
    bool GetDocumentationFolder(FSSpec* folder);
    // Help records ('KMBH', by help number) and balloon tips ('BHLP', by item) of the
    // application's resources. DisplayHelp acts by the record's kind and answers
    // whether something was shown.
    bool HelpAvailable(short number);
    bool DisplayHelp(short number);
    bool GetBalloonHelp(short item, unsigned char* text);
    // The getting-started guide, the guide to document models and the guide to special
    // entries: PDF files of the documentation folder, opened with the desktop's
    // application; a missing file is said in an alert.
    void DoUserOpenManuelPDF();
    void DoUserOpenModelsDocPDF();
    void DoUserOpenOpSpecialsDocPDF();
    // The application's help book at its first page; without one, an alert says so.
    void DoUserOpenManuelHTML();
    // The desktop's calculator; without one, an alert says so.
    void DoUserLaunchCalculator();
    // A file of the help book: "<folder>/Contents/Resources/French.lproj/<name>" when
    // the program names a help-book folder beside it ("CFBundleHelpBookFolder") and it
    // exists, else "<name>" in the documentation's html folder. false without either.
    bool GetHTMLFile(const unsigned char* name, FSSpec* file);
    // A help-book path of components separated by '/' as a file URL: the first found
    // by GetHTMLFile, each further one inside the one before.
    bool GetHTMLURL(const unsigned char* path, std::string* url);

    const std::string& ApplicationFolder() const { return mApplicationFolder; }
    // The large block areas the accounts this container opens give back, kept for the
    // next ones it opens.
    const std::shared_ptr<VUV3KeptAreas>& GetKeptAreas() const { return mKeptAreas; }

private:
    bool InitGroup(VUVUserPreferences& group, bool created, bool remember);
    void ReopenGroup(const FSSpec& file);
    VUVUserPreferences* MakeGroup(const FSSpec& file, bool* created, bool report);
    bool StartGroup(VUVUserPreferences* group, bool created, bool remember, bool report);
    // Makes the folder that holds a new group file at the chosen place, asking before
    // replacing anything there; false when the user declined or the folder was not made.
    bool MakeNewGroupFolder(const FSSpec& groupFile, FSSpec* newGroup);
    // That folder made, then the new group in it opened as the current one; null when the
    // folder was not made or the group did not open (the folder is then removed).
    VUVUserPreferences* OpenNewGroup(const FSSpec& groupFile);
    bool FolderItem(const std::string& folder, short listId, short index, FSSpec* item);
    // The file of item index of the folders list in the documentation folder, when it exists.
    void OpenDocumentationPDF(short index);
    VUVCompte* FindOpenCompte(const FSSpec& file);
    // The steps before opening an account file: false when it is open already (then
    // brought to front and given back), without a group, in use or not an account file.
    bool MayOpenCompte(const FSSpec& file, VUVUserCompteServices** account);
    // Constructs and initialises the account; a failure is reported and answers false.
    bool LoadCompte(const FSSpec& file, const VUV3CompteOptions& options, bool useStream, bool third,
                    bool toFront, VUVUserCompteServices** account);
    // At the end: windows whose documents never closed them go without storing.
    void KillAllSmallNotes();

    std::string mApplicationFolder;
    bool mInited = false;
    bool mReadOnly = false;
    bool mQuitting = false;
    std::vector<VUVUserCompteServices*> mComptes;
    std::shared_ptr<VUV3KeptAreas> mKeptAreas;
    std::unique_ptr<VUVGlobalPreferences> mGlobalPrefs;
    std::vector<SmallNoteItem> mSmallNotes;
    // The loan calculator's last values, kept while the application runs.
    PlacementEmprunt mCalculette;
};

// The files of a folder whose names end in ".qif" (any case, any accents), in the
// folder's order; sub-folders are left out.
std::vector<FSSpec> VUVCollectQIFFiles(const FSSpec& folder);

// Reports a failure of opening or switching groups: nothing for code 0 or anything
// unknown, an alert for code 1, the error dialog with the code otherwise.
void VUVReportGroupFailure(std::exception_ptr error);
