// A container that opens an account file it is asked for as an account in memory,
// as the real container opens one from its file, and records what was opened and
// closed. Accounts it opened and nobody closed are closed when it goes.
#pragma once

#include "platform/Files.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <filesystem>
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
        compte->Open(); // tells the container it is open
        *account = compte;
        return true;
    }
    void CompteBeingClosed(VUVUserCompteServices& account) override {
        unsigned char name[256];
        account.GetName(name);
        closed.push_back(Text(name));
        mOwned.erase(dynamic_cast<MemoryCompte*>(&account));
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

private:
    std::set<MemoryCompte*> mOwned;
};
