// What the records ask of the open group. The group document implements it; the
// record tables and scripting objects see the group only through this interface.
#pragma once

#include <cstdint>

class CPModelObject;
class CPResourceSet;
struct FSSpec;

class VUVUserPreferencesServices {
public:
    virtual ~VUVUserPreferencesServices() = default;

    // The post that holds a category of that name; false when none does.
    virtual bool GetCategoriePoste(const unsigned char* categorieName, short& posteID) = 0;
    // Moves the category of that name under the post of that name.
    virtual void SetCategoriePoste(const unsigned char* categorieName, const unsigned char* posteName,
                                   bool flag) = 0;
    // The same for the families of categories.
    virtual bool GetCategorieFamily(const unsigned char* categorieName, short& familyID) = 0;
    virtual void SetCategorieFamily(const unsigned char* categorieName, const unsigned char* familyName,
                                    bool flag) = 0;
    // The group's budget posts and category families (owned by the group).
    virtual CPResourceSet* GetPostes() = 0;
    virtual CPResourceSet* GetCatFamilies() = 0;
    // The group's shared tables that stored selection criteria name (null where none).
    virtual CPResourceSet* GetCategories() { return nullptr; }
    virtual CPResourceSet* GetAffectations() { return nullptr; }
    virtual CPResourceSet* GetModes() { return nullptr; }
    virtual CPResourceSet* GetTiers() { return nullptr; }
    virtual CPResourceSet* GetAffaires() { return nullptr; }
    virtual CPResourceSet* GetTVAs() { return nullptr; }

    // The open account of the index-th entry of the group's list of accounts, as its
    // scripting object (the account document itself: the caller never deletes it);
    // false, with compte untouched, when that account is not open.
    virtual bool GetNthCompte(short index, CPModelObject*& compte, bool flag) = 0;
    // The file of the index-th entry; false when it cannot be found.
    virtual bool GetNthCompte(short index, FSSpec& file, bool flag) = 0;
};

// The open group, read at each use; null when no group is open.
extern VUVUserPreferencesServices* gUserPrefs;
