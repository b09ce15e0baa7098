// A stand-in group: which post and which family hold a category (by category
// name), the sets of posts and families the test hands in, the calls that move a
// category, and the open accounts of the list of accounts by index.
#pragma once

#include "core/CPModelObject.h"
#include "platform/Files.h"
#include "records/VUVUserPreferencesServices.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

class FakeUserPreferences : public VUVUserPreferencesServices {
public:
    // Makes itself the open group for its lifetime.
    FakeUserPreferences() : mPrevious(gUserPrefs) { gUserPrefs = this; }
    ~FakeUserPreferences() override { gUserPrefs = mPrevious; }

    bool GetCategoriePoste(const unsigned char* name, short& id) override { return Find(postes, name, id); }
    void SetCategoriePoste(const unsigned char* name, const unsigned char* poste, bool flag) override {
        moves.emplace_back("post", Key(name), Key(poste), flag);
    }
    bool GetCategorieFamily(const unsigned char* name, short& id) override {
        return Find(families, name, id);
    }
    void SetCategorieFamily(const unsigned char* name, const unsigned char* family, bool flag) override {
        moves.emplace_back("fami", Key(name), Key(family), flag);
    }
    CPResourceSet* GetPostes() override { return posteSet; }
    CPResourceSet* GetCatFamilies() override { return familySet; }
    bool GetNthCompte(short index, CPModelObject*& compte, bool) override {
        auto it = openComptes.find(index);
        if (it == openComptes.end()) return false;
        compte = it->second;
        return true;
    }
    bool GetNthCompte(short index, FSSpec& file, bool) override {
        auto it = files.find(index);
        if (it == files.end()) return false;
        file = it->second;
        return true;
    }

    std::map<std::string, short> postes;   // category name -> post id
    std::map<std::string, short> families; // category name -> family id
    CPResourceSet* posteSet = nullptr;
    CPResourceSet* familySet = nullptr;
    std::vector<std::tuple<std::string, std::string, std::string, bool>> moves; // what, category, to, flag
    std::map<short, CPModelObject*> openComptes;
    std::map<short, FSSpec> files;

private:
    static std::string Key(const unsigned char* s) {
        return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
    }
    static bool Find(const std::map<std::string, short>& map, const unsigned char* name, short& id) {
        auto it = map.find(Key(name));
        if (it == map.end()) return false;
        id = it->second;
        return true;
    }

    VUVUserPreferencesServices* mPrevious;
};
