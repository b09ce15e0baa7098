// A container that opens an account file it is asked for as an account in memory,
// as the real container opens one from its file, and records what was opened and
// closed. Accounts it opened and nobody closed are closed when it goes. Told to keep
// them, it gives an account opened again the records it held when it closed, as its
// file would.
#pragma once

#include "platform/Files.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

class OpeningContainer : public FakeContainer {
public:
    ~OpeningContainer() override {
        while (!mOwned.empty())
            delete *mOwned.begin();
    }

    bool OpenCompte(const FSSpec& file, VUVUserCompteServices** account, bool, bool) override {
        opened.push_back(file);
        *account = nullptr;
        if (GetCompte(file, account)) return false;
        if (!std::filesystem::is_regular_file(PlatformSpecPath(file))) return false;
        const std::string name = Text(file.name);
        auto* compte = new MemoryCompte(name.c_str(), file.folder.c_str());
        mOwned.insert(compte);
        if (auto kept = mKept.find(name); keepsClosedComptes && kept != mKept.end()) compte->Store() = kept->second;
        compte->Open(); // tells the container it is open
        *account = compte;
        return true;
    }
    void CompteBeingClosed(VUVUserCompteServices& account) override {
        unsigned char name[256];
        account.GetName(name);
        closed.push_back(Text(name));
        // Found by address: an account tells the container from its destructor.
        MemoryCompte* compte = nullptr;
        for (MemoryCompte* owned : mOwned)
            if (static_cast<VUVUserCompteServices*>(owned) == &account) compte = owned;
        // Its records: in memory as they stand when it starts closing (its settings are
        // written after, and are not kept), an account file's as its closing leaves them.
        if (keepsClosedComptes && compte) mKept[Text(name)] = compte->Store();
        mOwned.erase(compte);
        FakeContainer::CompteBeingClosed(account);
    }
    // The names of the accounts open now, in opening order.
    std::vector<std::string> OpenNames() {
        std::vector<std::string> names;
        for (VUVUserCompteServices* account : comptes) {
            unsigned char name[256];
            names.push_back(Text(account->GetName(name)));
        }
        return names;
    }

    std::vector<std::string> closed;
    bool keepsClosedComptes = false;

private:
    std::set<MemoryCompte*> mOwned;
    std::map<std::string, MemoryCompte::KeptStore> mKept;
};
