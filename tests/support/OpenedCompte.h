// An account a test owns and opens as the program opens one: in memory, or from its
// file in the file-backed runs. Opening tells the open container, which counts the
// account among its own and deletes it when it closes its accounts (when it goes, or on
// the user's "close all"): the holder lets the account go then, and otherwise closes it
// itself when it goes or is told to.
#pragma once

#include "app/VUVContainer.h"
#include "core/CPBroadcaster.h"
#include "tests/support/MemoryCompte.h"

#include <utility>

class OpenedCompte : private CPListener {
public:
    // Made, not yet open: its name is known, and it opens with Open().
    explicit OpenedCompte(const char* name = "Compte courant", const char* folder = "/comptes")
        : mCompte(new MemoryCompte(name, folder)) {}
    ~OpenedCompte() override { Close(); }
    OpenedCompte(const OpenedCompte&) = delete;
    OpenedCompte& operator=(const OpenedCompte&) = delete;

    void Open() {
        if (gContainer) gContainer->AddListener(this, true);
        mCompte->Open();
    }
    // Closes the account, as its window's closing does; the holder is empty afterwards.
    void Close() { delete std::exchange(mCompte, nullptr); }

    // The account; null once it is closed.
    MemoryCompte* get() const { return mCompte; }
    MemoryCompte& operator*() const { return *mCompte; }
    MemoryCompte* operator->() const { return mCompte; }

private:
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (broadcastClass == kVUVContainerMessage && code == kVUVContainerCompteClosing && mCompte &&
            data == static_cast<VUVUserCompteServices*>(mCompte))
            mCompte = nullptr;
    }

    MemoryCompte* mCompte;
};
