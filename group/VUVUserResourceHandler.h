// The group-level side of a table the group shares with its accounts (categories,
// analytic allocations, payment modes): an account's record is the group's record of
// the same name. A handler maps an account's record ids to the group's, runs the
// commands of a group list (edit, rename, delete, merge, sort, preferences) with
// their checks and messages, and copies a group record into an account. It owns
// neither the group nor the set it works on.
#pragma once

#include "core/CPArray.h"
#include "core/CPResourceSet_T.h"
#include "records/Categorie.h"
#include "records/Mode.h"

class CPResourceSet;
class VUVCompte;
class VUVUserPreferences;
struct Operation;
struct SousOperation;

// Message lists of the handlers: the rename prompt, the record in use (^1: where),
// the deletion confirmation (^1: the record's name), the merge target prompt.
enum : short {
    kVUVUserCategoriesStrings = 354,
    kVUVUserAffectationsStrings = 355,
    kVUVUserModesStrings = 356,
    kVUVHandlerRenameIndex = 1,
    kVUVHandlerInUseIndex = 3,
    kVUVHandlerDeleteIndex = 4,
    kVUVHandlerGroupIndex = 5,
};

// Panes of the group preferences that show each table.
enum : short { kVUVUserModesPane = 5, kVUVUserCategoriesPane = 6, kVUVUserAffectationsPane = 7 };

class VUVUserResourceHandler {
public:
    explicit VUVUserResourceHandler(VUVUserPreferences& group) : mUserPrefs(group) {}
    virtual ~VUVUserResourceHandler() = default;
    VUVUserResourceHandler(const VUVUserResourceHandler&) = delete;
    VUVUserResourceHandler& operator=(const VUVUserResourceHandler&) = delete;

    virtual CPResourceSet* GetUserResourceSet() = 0;
    virtual CPResourceSet* GetCompteResourceSet(VUVCompte& compte) = 0;
    // The record id of this kind on the operation or on its split line.
    virtual short GetCompteID(VUVCompte& compte, Operation& op) = 0;
    virtual short GetCompteID(VUVCompte& compte, Operation& op, SousOperation& line) = 0;
    // The id of the group record named like the account's; 0 for none.
    virtual short GetUserID(VUVCompte& compte, Operation& op);
    virtual short GetUserID(VUVCompte& compte, Operation& op, SousOperation& line);
    virtual unsigned char* GetResourcesName(unsigned char* name);
    virtual unsigned char* GetPreferencesCommandName(unsigned char* name);
    // "Trier les " and the set's name.
    virtual unsigned char* GetSortCommandName(unsigned char* name);
    // Opens the group preferences on the table's pane.
    virtual void EditResources() = 0;
    virtual void SortResources();
    // The set's editor on one record; false when cancelled.
    virtual bool EditResource(short id);
    // With no name the user is asked for one. The base renames nothing.
    virtual bool RenameResource(short id, unsigned char* name);
    // The records of the array into one the user chooses. The base merges nothing.
    virtual bool GroupResources(CPArray_T<short>& ids);
    virtual bool DeleteResource(short id);
    virtual bool CompteIDExistsInUserSet(VUVCompte& compte, short id);
    // true when the record was added to the account; false when the account's record
    // of that name was overwritten.
    virtual bool CopyFromUserToCompte(short id, VUVCompte& compte);

    // The group's operations on a table's records.
    using IsUsed = bool (VUVUserPreferences::*)(short, unsigned char*);
    using Rename = void (VUVUserPreferences::*)(short, const unsigned char*);
    using Change = void (VUVUserPreferences::*)(short, short);

protected:
    short UserIDOf(VUVCompte& compte, short compteId);
    // The derived handlers' commands, each with its table's group operations.
    void OpenPreferences(short pane);
    bool RenameShared(short id, unsigned char* name, short listId, Rename rename);
    bool DeleteShared(short id, short listId, IsUsed isUsed);
    bool GroupShared(CPArray_T<short>& ids, short listId, Change change);

    VUVUserPreferences& mUserPrefs;
};

// A table the group shares with its accounts, as its handler needs it: the group's set
// and the account's, where an operation and its split line name their record, the
// handler's message list, where the group's list of the table opens (a pane of the
// group preferences, or a command when the pane is 0), and the group's operations on
// the table's records.
struct VUVUserSharedTable {
    CPResourceSet& (*groupSet)(VUVUserPreferences& group); // throws when the group has none
    CPResourceSet* (*compteSet)(VUVCompte& compte);
    CPResID Operation::*opID;
    CPResID SousOperation::*lineID; // null: split lines carry none
    short listId;
    short pane;
    uint32_t listCommand;
    VUVUserResourceHandler::Rename rename;
    VUVUserResourceHandler::Change change;
    VUVUserResourceHandler::IsUsed isUsed;
};

// The handler of one shared table, over the group's whole set or over a view of it (a
// kind of categories, the clients or the suppliers among the third parties): a record
// outside the view is then no record of the handler's.
class VUVUserSharedHandler : public VUVUserResourceHandler {
public:
    VUVUserSharedHandler(VUVUserPreferences& group, const VUVUserSharedTable& table)
        : VUVUserSharedHandler(group, table.groupSet(group), table) {}
    VUVUserSharedHandler(VUVUserPreferences& group, CPResourceSet& set, const VUVUserSharedTable& table)
        : VUVUserResourceHandler(group), mUserSet(set), mTable(table) {}

    CPResourceSet* GetUserResourceSet() override { return &mUserSet; }
    CPResourceSet* GetCompteResourceSet(VUVCompte& compte) override { return mTable.compteSet(compte); }
    short GetCompteID(VUVCompte& compte, Operation& op) override;
    short GetCompteID(VUVCompte& compte, Operation& op, SousOperation& line) override;
    void EditResources() override;
    bool RenameResource(short id, unsigned char* name) override;
    bool GroupResources(CPArray_T<short>& ids) override;
    bool DeleteResource(short id) override;

private:
    CPResourceSet& mUserSet;
    const VUVUserSharedTable& mTable;
};

// The handler of one table, a type of its own: the lists ask which table they show.
template <const VUVUserSharedTable& Table> class VUVUserSharedHandlerOf : public VUVUserSharedHandler {
public:
    explicit VUVUserSharedHandlerOf(VUVUserPreferences& group) : VUVUserSharedHandler(group, Table) {}
    VUVUserSharedHandlerOf(VUVUserPreferences& group, CPResourceSet& set) : VUVUserSharedHandler(group, set, Table) {}
};

extern const VUVUserSharedTable kVUVUserCategoriesTable;
extern const VUVUserSharedTable kVUVUserAffectationsTable;
extern const VUVUserSharedTable kVUVUserModesTable;
using VUVUserCategorieHandler = VUVUserSharedHandlerOf<kVUVUserCategoriesTable>;
using VUVUserAffectationHandler = VUVUserSharedHandlerOf<kVUVUserAffectationsTable>;
using VUVUserModeHandler = VUVUserSharedHandlerOf<kVUVUserModesTable>;
