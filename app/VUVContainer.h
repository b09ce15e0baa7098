// The application container as the documents see it: the single object that opens
// and closes account files, keeps the list of open accounts, holds the small-note
// windows and broadcasts 'CONT' messages. The application builds the real one; the
// documents reach it only through this interface and the global gContainer.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "platform/Files.h"
#include "platform/MemoryHandle.h"

class CPText;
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
    virtual void DeleteCompteFile(const FSSpec& file) = 0;
    virtual void SwapCompteFiles(const FSSpec& a, const FSSpec& b) = 0;
    virtual void CopyCompteFile(const FSSpec& source, const FSSpec& dest) = 0;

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
    // Closes every note window of the document, each storing its text.
    virtual void CloseSmallNotes(VUVSmallNoteHandler* handler) = 0;
    // What a note window reports as it goes: its text to store, or that the user
    // deleted the note. Nothing for a reference the register does not hold.
    virtual void SmallNoteClosed(int32_t, CPText&, const VUVSmallNoteInfos&) {}
    virtual void SmallNoteDeleted(int32_t) {}

    // ---- models and scripts
    // The application's folder of document models of that kind; false when missing.
    virtual bool GetModelsFolder(short kind, FSSpec* folder) = 0;
    // Lets the user choose a model of that kind; false when cancelled.
    virtual bool ChooseModelFile(short kind, FSSpec* file) = 0;
    virtual bool GetTitreUpdateScriptURL(unsigned char* url) = 0;
    virtual bool GetTitreInfosScriptURL(unsigned char* url) = 0;
    // The folder of example files beside the application; false when unknown.
    virtual bool GetExamplesFolder(FSSpec*) { return false; }

    // ---- the maker's web site (see VUVWebSite.h)
    virtual bool GetVUVWebSiteInfo(const unsigned char* urlTemplate, const unsigned char* name1,
                                   unsigned char* value1, const unsigned char* name2, unsigned char* value2,
                                   const unsigned char* extra1, const unsigned char* extra2);
};

// The container; null until the application has made it.
extern VUVContainer* gContainer;
