// What the documents ask of the application container: the single container keeps
// the list of open accounts and tells its listeners ('CONT') when one opens, closes
// or comes to the front. The container itself comes with the application; until
// then this is its interface and gContainer stays null unless a test sets one.
#pragma once

#include "core/CPBroadcaster.h"
#include "platform/Files.h"

class VUVCompte;

constexpr uint32_t kVUVContainerMessage = CPFourCC("CONT");
// Codes of 'CONT' (data: the account).
enum : uint32_t { kVUVCompteOpened = 4, kVUVCompteClosing = 5, kVUVCompteToFront = 6 };

class VUVContainer : public CPBroadcaster {
public:
    ~VUVContainer() override = default;

    // Adds the account to the list when absent, then broadcasts 'CONT' 4.
    virtual void CompteOpened(VUVCompte& compte);
    // Closes the account's small notes, removes it from the list and, when it was
    // there, broadcasts 'CONT' 5.
    virtual void CompteBeingClosed(VUVCompte& compte);
    // Broadcasts 'CONT' 6.
    virtual void BringCompteToFront(VUVCompte& compte);
    // The open account of that file; false when it is not open.
    virtual bool GetCompte(const FSSpec& file, VUVCompte** compte);
    virtual short GetNbOfComptes() const { return short(mComptes.size()); }
    // n from 1; null past the last.
    virtual VUVCompte* GetNthCompte(short n) const;

    // Opening account files needs the file layer of the application.
    virtual bool OpenCompte(const FSSpec& file, VUVCompte** compte, bool show, bool third) = 0;
    // Closes the small-note windows of a document (none exist yet).
    virtual void CloseSmallNotes(VUVCompte& compte) { (void)compte; }

protected:
    std::vector<VUVCompte*> mComptes; // open accounts, not owned
};

// The container; null when there is none.
extern VUVContainer* gContainer;
