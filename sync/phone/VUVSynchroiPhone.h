// The whole group as one XML property list for the phone application: the group's name,
// its currencies, colours, categories and allocations, and every open account with its
// balances, payment modes, operations and split lines. The tree is built in memory and
// written at once as "data.plist" in the user's desktop folder.
#pragma once

#include "core/CPDataStructure.h"
#include "platform/Files.h"
#include "records/MontantSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CPResourceSet;
class VUVCompte;
class VUVUserPreferences;
struct Operation;
struct SousOperation;

// A node of the tree: a dictionary, an array or a value (its text as written).
struct VUVPlistNode {
    enum class Kind { kDictionary, kArray, kString, kInteger, kReal, kDate };
    explicit VUVPlistNode(Kind k) : kind(k) {}
    Kind kind;
    std::string text; // strings in UTF-8
    std::vector<std::pair<std::string, std::unique_ptr<VUVPlistNode>>> entries; // a dictionary's, in order
    std::vector<std::unique_ptr<VUVPlistNode>> items;                           // an array's
};

using VUVPlistDict = VUVPlistNode;
using VUVPlistArray = VUVPlistNode;

class VUVSynchroiPhoneSynchroniser {
public:
    explicit VUVSynchroiPhoneSynchroniser(VUVUserPreferences& group) : mGroup(group) {}
    virtual ~VUVSynchroiPhoneSynchroniser();

    virtual VUVPlistDict* OpenData();
    // Writes the root whole beside the file, then puts it in its place; false when the
    // desktop folder is missing or anything of the write failed (the old file stays).
    virtual bool CloseData(VUVPlistDict* root);
    virtual VUVPlistDict* AddDictionary(VUVPlistDict* dict, const std::string& key, uint32_t capacity);
    virtual VUVPlistArray* AddArray(VUVPlistDict* dict, const std::string& key, uint32_t capacity);
    virtual void AddValue(VUVPlistDict* dict, const std::string& key, const unsigned char* text);
    virtual void AddValue(VUVPlistDict* dict, const std::string& key, int16_t value);
    virtual void AddValue(VUVPlistDict* dict, const std::string& key, int32_t value);
    virtual void AddValue(VUVPlistDict* dict, const std::string& key, double value);
    virtual void AddValue(VUVPlistDict* dict, const std::string& key, bool value);
    virtual void AddDateValue(VUVPlistDict* dict, const std::string& key, uint32_t date);
    virtual VUVPlistDict* AddDictionary(VUVPlistArray* array, uint32_t capacity);
    virtual VUVPlistArray* AddArray(VUVPlistArray* array, uint32_t capacity);

    // A record field by its property type; a property's text form by its type.
    void AddData(VUVPlistDict* dict, const void* record, int32_t offset, uint32_t code, uint32_t type);
    void AddData(VUVPlistDict* dict, const unsigned char* text, uint32_t code, uint32_t type);
    // Every record of the set, in index order, with "id" and all its properties.
    void AddResourceSet(VUVPlistArray* array, CPResourceSet& set, const CPDataStructure& table);
    void AddResourceSet(VUVPlistDict* dict, const std::string& key, CPResourceSet& set, const CPDataStructure& table);
    void AddCompte(VUVPlistArray* comptes, short id, VUVCompte& compte);
    void AddOperation(VUVPlistDict* dict, VUVCompte& compte, const Operation& op);
    void AddSousOperation(VUVPlistDict* dict, VUVCompte& compte, const SousOperation& sousOp);
    void AddModes(VUVPlistDict* dict, VUVCompte& compte);
    void AddColors(VUVPlistDict* dict);
    void AddDevises(VUVPlistDict* dict);
    void AddCategories(VUVPlistDict* dict);
    void AddAffectations(VUVPlistDict* dict);

    // The tree as an XML property list.
    static std::string ToXML(const VUVPlistNode& root);
    // Where the file goes: "data.plist" in the desktop folder; false when there is none.
    static bool GetFile(std::string* path);

protected:
    // The group's category and allocation of an account's id, looked up once per account.
    short UserCategorie(VUVCompte& compte, short id);
    short UserAffectation(VUVCompte& compte, short id);
    // known: one of the two maps; convert(id) asks the account.
    template <class Convert>
    short UserRecord(VUVCompte& compte, std::unordered_map<short, short>& known, short id, Convert convert);
    // Every record of the set, in index order, with "id", "name" and what fields(d,
    // record) adds to its dictionary d of `entries` entries.
    template <class Record, class Fields>
    void AddNamedRecords(VUVPlistDict* dict, const std::string& key, CPResourceSet* set, uint32_t entries,
                         Fields fields);

    VUVUserPreferences& mGroup;
    std::unique_ptr<VUVPlistNode> mRoot;
    VUVCompte* mCompte = nullptr; // the account the two maps below are of
    std::unordered_map<short, short> mCategories, mAffectations;
    std::unordered_map<uint32_t, std::string> mDates;
};

// Writes the group; true only when the whole file was written.
bool VUVSynchroiPhoneSendGroupe(VUVUserPreferences& group);
