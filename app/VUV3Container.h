// The document container of the program: the open accounts, the one open group, the
// application's folders and the small-note register; it opens version-3 files by their
// type ('CPT3' accounts, 'SOC3' and older 'USR3' groups), answers the application-level
// commands and broadcasts every document event as 'CONT'.
#pragma once

#include "app/VUVContainer.h"
#include "app/VUVGlobalPreferences.h"
#include "core/CPString.h"

#include <memory>
#include <string>
#include <vector>

class VUVCompte;
struct VUV3CompteOptions;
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

class VUV3Container : public VUVContainer {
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
    // Where the scripted page would be made at start-up; none is, so the page stays
    // null and its commands (9500 to 9502) disabled.
    virtual void DoUserDisplayShowView() {}

    // ---- commands
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // ---- documents by type
    // The platform's open-file request; false when nothing was opened.
    bool OpenDocument(const FSSpec& file);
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
    // A new group beside nothing else, filled from a group exchange (XMD) file.
    bool DoImportXMDFile(const FSSpec& xmdFile, const FSSpec& groupFile);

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
    void DeleteCompteFile(const FSSpec& file) override;
    void SwapCompteFiles(const FSSpec& a, const FSSpec& b) override;
    void CopyCompteFile(const FSSpec& source, const FSSpec& dest) override;

    // ---- small notes (no note window exists yet: opening one answers false)
    bool NewSmallNote(void* owner, uint32_t kind, uint32_t key1, uint32_t key2, short noteId,
                      const unsigned char* title, Handle text, const void* placement, void** window) override;
    void KillSmallNote(void* owner, uint32_t kind, uint32_t key1, uint32_t key2) override;
    void CloseSmallNotes(void* owner) override;

    // ---- folders and models
    bool GetModelsFolder(FSSpec* folder);
    bool GetModelsFolder(short kind, FSSpec* folder) override;
    bool ChooseModelFile(short kind, FSSpec* file) override;
    bool GetExamplesFolder(FSSpec* folder) override;
    bool GetDocumentationFolder(FSSpec* folder);
    // No help viewer exists: false.
    bool HelpAvailable(short) { return false; }
    bool DisplayHelp(short) { return false; }

    const std::string& ApplicationFolder() const { return mApplicationFolder; }

private:
    bool InitGroup(VUVUserPreferences& group, bool created, bool remember);
    void ReopenGroup(const FSSpec& file);
    VUVUserPreferences* MakeGroup(const FSSpec& file, bool* created, bool report);
    bool StartGroup(VUVUserPreferences* group, bool created, bool remember, bool report);
    // Makes the folder that holds a new group file at the chosen place, asking before
    // replacing anything there; false when the user declined or the folder was not made.
    bool MakeNewGroupFolder(const FSSpec& groupFile, FSSpec* newGroup);
    bool FolderItem(const std::string& folder, short listId, short index, FSSpec* item);
    VUVCompte* FindOpenCompte(const FSSpec& file);
    // The steps before opening an account file: false when it is open already (then
    // brought to front and given back), without a group, in use or not an account file.
    bool MayOpenCompte(const FSSpec& file, VUVUserCompteServices** account);
    // Constructs and initialises the account; a failure is reported and answers false.
    bool LoadCompte(const FSSpec& file, const VUV3CompteOptions& options, bool useStream, bool third,
                    bool toFront, VUVUserCompteServices** account);

    std::string mApplicationFolder;
    bool mInited = false;
    bool mQuitting = false;
    std::vector<VUVUserCompteServices*> mComptes;
    std::unique_ptr<VUVGlobalPreferences> mGlobalPrefs;
};

// Reports a failure of opening or switching groups: nothing for code 0 or anything
// unknown, an alert for code 1, the error dialog with the code otherwise.
void VUVReportGroupFailure(std::exception_ptr error);
