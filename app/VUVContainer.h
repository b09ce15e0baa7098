// The application container as the documents see it: the single object that opens
// and closes account files, keeps the list of open accounts, holds the small-note
// windows and broadcasts 'CONT' messages. The application builds the real one; the
// documents reach it only through this interface and the global gContainer.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "platform/Files.h"
#include "platform/MemoryHandle.h"
#include "platform/event/PlatformBackgroundJob.h"
#include "script/CPWebAccess.h"

#include <memory>
#include <vector>

class CPText;
class CPWindow;
class CPWindowOwner;
class VUVSmallNoteHandler;
class VUVUserCompteServices;
struct VUVSmallNoteInfos;

constexpr uint32_t kVUVContainerMessage = CPFourCC("CONT");
// 'CONT' codes; the data is the account (VUVUserCompteServices*).
// 'CONT' codes of the group; the data is the group, null for 3.
enum : uint32_t { kVUVContainerGroupOpened = 1, kVUVContainerGroupClosing = 2, kVUVContainerGroupClosed = 3 };
enum : uint32_t { kVUVContainerCompteOpened = 4, kVUVContainerCompteClosing = 5, kVUVContainerCompteToFront = 6 };

// Kinds of the application's folders of document models.
enum : short { kVUVModelsLettres = 11, kVUVModelsRIB = 13 };

class VUVContainer : public CPBroadcaster, public CPCommandHandler {
public:
    // ---- accounts
    // Opens an account file, or finds it open; false when it cannot.
    virtual bool OpenCompte(const FSSpec& file, VUVUserCompteServices** account, bool flag1, bool flag2) = 0;
    virtual short GetNbOfComptes() = 0;
    // The n-th open account (from 1); null past the last.
    virtual VUVUserCompteServices* GetNthCompte(short n) = 0;
    // true and the account when an account of that file is open.
    virtual bool GetCompte(const FSSpec& file, VUVUserCompteServices** account) = 0;
    // Adds the account to the list when absent, then broadcasts 'CONT' 4.
    virtual void CompteOpened(VUVUserCompteServices& account) = 0;
    // Closes its small notes, removes it from the list and, when it was there,
    // broadcasts 'CONT' 5.
    virtual void CompteBeingClosed(VUVUserCompteServices& account) = 0;
    // Broadcasts 'CONT' 6 with the account.
    virtual void BringCompteToFront(VUVUserCompteServices& account) = 0;
    virtual void CloseAllComptes() = 0;
    // Creates an empty account file; false on failure.
    virtual bool CreateCompte(const FSSpec& file) = 0;
    // Creates a new account file that is filled at once (an import or a copy) and
    // answers the open account, which the caller deletes; false when it cannot,
    // also when the place is taken. A container without files makes none.
    virtual bool CreateCompteFile(const FSSpec&, VUVUserCompteServices** account) {
        *account = nullptr;
        return false;
    }
    // Each answers whether it succeeded; a failure, a missing file included, answers
    // false without a message.
    virtual bool DeleteCompteFile(const FSSpec& file) = 0;
    virtual bool SwapCompteFiles(const FSSpec& a, const FSSpec& b) = 0;
    virtual bool CopyCompteFile(const FSSpec& source, const FSSpec& dest) = 0;

    // ---- groups
    // Closes the current group and opens the given group file.
    virtual void ChangeUserPreferences(const FSSpec& file, bool flag) = 0;

    // ---- small notes of a document (the handler is the document that stores them)
    // Opens the note window of that object, or brings it to front; false when no
    // window can be made. The reference, when asked, names the window.
    virtual bool NewSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1, uint32_t key2,
                              short noteId, const unsigned char* title, Handle text,
                              const VUVSmallNoteInfos* infos, int32_t* reference) = 0;
    // Closes the object's note window without storing its text.
    virtual void KillSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1, uint32_t key2) = 0;
    // Closes the object's note window, storing its text; false when none was open.
    virtual bool StoreSmallNote(VUVSmallNoteHandler*, uint32_t /*kind*/, uint32_t /*key1*/, uint32_t /*key2*/) {
        return false;
    }
    // Closes every note window of the document, each storing its text.
    virtual void CloseSmallNotes(VUVSmallNoteHandler* handler) = 0;
    // What a note window reports as it goes: its text to store, or that the user
    // deleted the note. Nothing for a reference the register does not hold.
    virtual void SmallNoteClosed(int32_t, CPText&, const VUVSmallNoteInfos&) {}
    virtual void SmallNoteDeleted(int32_t) {}

    // ---- the application's own windows (module, chart and preview windows), in the
    // order they came to the front, the front one last; the window menu follows them.
    virtual void AddWindow(CPWindow* window);
    virtual void RemoveWindow(CPWindow* window);
    virtual void WindowNameChanged(CPWindow*) {}
    virtual void WindowToFront(CPWindow* window);
    virtual void WindowToBack(CPWindow*) {}
    virtual bool HasVisibleWindows();
    const std::vector<CPWindow*>& GetWindows() const { return mWindows; }
    // The main windows (their owners), the first made first.
    void AddMainWindow(CPWindowOwner* window);
    void RemoveMainWindow(CPWindowOwner* window);
    const std::vector<CPWindowOwner*>& GetMainWindows() const { return mMainWindows; }

    // ---- models and scripts
    // The application's folder of document models of that kind; false when missing.
    virtual bool GetModelsFolder(short kind, FSSpec* folder) = 0;
    // Lets the user choose a model of that kind; false when cancelled.
    virtual bool ChooseModelFile(short kind, FSSpec* file) = 0;
    // Whether the folder of models of that kind holds one to choose.
    virtual bool HasModelFiles(short) { return false; }
    // The folder of example files beside the application; false when unknown.
    virtual bool GetExamplesFolder(FSSpec*) { return false; }

    // ---- the maker's web site (see VUVWebSite.h)
    virtual bool GetVUVWebSiteInfo(const unsigned char* urlTemplate, const unsigned char* name1,
                                   unsigned char* value1, const unsigned char* name2, unsigned char* value2,
                                   const unsigned char* extra1, const unsigned char* extra2);
    // The address ("URL") of a query, kept in the cache after the first answer and then
    // given without asking again until the program ends; only an https address on the
    // site's own host is taken. false while none is known.
    virtual bool GetScriptURL(const unsigned char* urlTemplate, unsigned char* cache, unsigned char* url,
                              const unsigned char* key);
    // The same with the data to post ("POST"), both cached from one answer.
    virtual bool GetScriptURL(const unsigned char* urlTemplate, unsigned char* urlCache, unsigned char* url,
                              unsigned char* postCache, unsigned char* post, const unsigned char* key);
    virtual bool GetDevisesUpdateScriptURL(unsigned char* url);
    virtual bool GetTitreUpdateScriptURL(unsigned char* url);
    virtual bool GetTitreInfosScriptURL(unsigned char* url);
    // The phone-balances key ("KEY") and acknowledgement ("ACK"), asked every time.
    virtual bool GetiPhoneSoldesKEY(unsigned char* key);
    virtual bool GetiPhoneSoldesSENT(unsigned char* text);
    virtual bool GetiPhoneSoldesFTP(unsigned char* url, const unsigned char* key);
    virtual bool GetiPhoneSoldesHTTP(unsigned char* url, unsigned char* post, const unsigned char* key);
    // The check for a newer version: at start-up (not asked) only when switched on and
    // its delay has passed since the last check; asked by the user, always. The site is
    // asked off the main thread, so that a slow or silent server never holds the
    // program: its answer is shown later, when the event pump runs. Silent when the
    // site cannot be reached (the reason goes to the log). true when a check was
    // started or is already under way (asked by the user, its answer then counts as
    // asked).
    virtual bool CheckApplicationVersion(bool userAsked);
    bool IsCheckingApplicationVersion() const { return mVersionCheck.Busy(); }
    // The check at start-up runs off the start-up path, when the event pump first turns
    // (loading the network library then, not before the first window), and only where
    // the network is wanted: a headless run switches it off.
    void CheckApplicationVersionSoon();
    void SetCheckAtStart(bool check) { mCheckAtStart = check; }

    // ---- commands handed on
    // The way in for a command a window or a module does not take. While a main window
    // routes a command (a CommandRouting in force for it), the container takes that command
    // once: handed on again in the same routing (the display's module, then the window),
    // it answers false without running it twice.
    bool HandOnCommand(uint32_t command);
    class CommandRouting {
    public:
        CommandRouting(VUVContainer& container, uint32_t command);
        ~CommandRouting();
        CommandRouting(const CommandRouting&) = delete;
        CommandRouting& operator=(const CommandRouting&) = delete;

    private:
        friend class VUVContainer;
        VUVContainer& mContainer;
        CommandRouting* mOuter;
        uint32_t mCommand;
        bool mReached = false;
    };

protected:
    // What the update check does with the site's answer, on the main thread.
    void ApplicationVersionAnswered(bool answered, const CPHttpResult& answer);
    // Stops a check under way; its answer is dropped.
    void CancelApplicationVersionCheck() { mVersionCheck.Cancel(); }

    // Script addresses of this run of the program, empty until first known.
    unsigned char mDevisesUpdateScriptURL[256] = {};
    unsigned char mTitreUpdateScriptURL[256] = {};
    unsigned char mTitreInfosScriptURL[256] = {};
    unsigned char mSoldesFTPURL[256] = {};
    unsigned char mSoldesHTTPURL[256] = {};
    unsigned char mSoldesHTTPPost[256] = {};

private:
    std::vector<CPWindow*> mWindows;           // not owned
    std::vector<CPWindowOwner*> mMainWindows; // not owned
    CommandRouting* mRouting = nullptr;       // the innermost routing under way
    bool mVersionCheckAsked = false;
    bool mCheckAtStart = true;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true); // for the check posted at start-up
    PlatformBackgroundJob mVersionCheck; // last: it goes first, its answer dropped
};

// The container; null until the application has made it.
extern VUVContainer* gContainer;
