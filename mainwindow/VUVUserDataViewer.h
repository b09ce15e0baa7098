// The group's record-list window over one of its tables. For the tables the accounts
// also hold as copies (shared), it carries additions, changes and deletions of its
// lines into the accounts: chosen ones, all of them, or those the caller gives (command
// 9051 copies the selected lines into accounts the user chooses). A closed account is
// opened silently for its turn and closed again after it, whatever happens during the
// turn. The work done inside one account is each kind of list's own (CopyToCompte,
// RenameInCompte, DeleteFromCompte). The budget-post list also lets the user choose a
// post's categories (command 9052). Commands the viewer does not know go to the group.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPDataStructure.h"
#include "core/CPString.h"
#include "mainwindow/VUVDataViewer.h"
#include "platform/Files.h"
#include "ui/CPDataViewerProviders.h"

#include <functional>
#include <memory>
#include <vector>

class VUVCompte;
class VUVUserPreferences;
class VUVUserResourceHandler;

// The question asked before a change is carried into the accounts.
enum : short { kVUVCopyToComptesQuestionIndex = 82 };

class VUVUserDataViewer : public VUVDataViewer, public CPLifeDependant, public CPLifeControler {
public:
    // The window goes with the group; its sort and columns are kept under the two ids
    // in the group's settings, its page setup under the window id. The kind of list
    // sets the provider.
    VUVUserDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group, bool copyToComptes,
                      short windowID, short prefsID, short columnsID);
    // Over one of the group's record sets, settings kept nowhere.
    VUVUserDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                      CPResourceSet& set, bool shared);

    VUVUserPreferences& GetUserPrefs() { return mGroup; }

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The record of the line: the kinds of list that have a detail window open it.
    void DoOpenDetail(unsigned long index) override;
    using VUVDataViewer::DoOpenDetail;

    // The selected lines into accounts the user chooses (command 9051).
    virtual void DoCopyToComptes();
    // The categories of the selected budget post, chosen by the user (command 9052).
    virtual void DoSelectCategories();
    // The name of the line's record; the record set's name by default.
    virtual void GetDataRefAsString(short ref, unsigned char* name);
    // One name per reference, in order (empty when the list gives none).
    void GetDataRefArrayAsStringArray(const CPArray_T<short>& refs, std::vector<CPString>& names);

    // Into accounts the user chooses among the group's; false when cancelled.
    virtual bool DoCopyToComptes(const CPArray_T<short>& refs, const std::vector<CPString>& names, bool flag1,
                                 bool flag2);
    // Into the given account files, every name in order for each.
    virtual void DoCopyToComptes(const CPArray_T<short>& refs, const std::vector<CPString>& names,
                                 const std::vector<FSSpec>& files, bool flag1, bool flag2);
    virtual void DoCopyToComptes(short ref, const unsigned char* name, const std::vector<FSSpec>& files,
                                 bool flag1, bool flag2);
    // One record (by its line's index) into one account; each kind of list does it.
    virtual void CopyToCompte(short index, const unsigned char* name, VUVCompte& compte, bool flag1,
                              bool flag2);
    virtual void DoRenameInComptes(short ref, const unsigned char* oldName, const unsigned char* newName,
                                   const std::vector<FSSpec>& files);
    virtual void RenameInCompte(short ref, const unsigned char* oldName, const unsigned char* newName,
                                VUVCompte& compte);
    // From every account of the group.
    virtual void DoDeleteFromComptes(const std::vector<CPString>& names);
    virtual void DeleteFromCompte(const unsigned char* name, VUVCompte& compte);

    using VUVDataViewer::DeleteLines;
    using VUVDataViewer::ModifyLines;
    bool DeleteLines(const CPArray_T<short>& refs) override;
    // A shared record leaves the accounts once the group has deleted it (after its
    // question, unless in use); the group's record comes back when the accounts fail.
    bool DeleteLine(long ref) override;
    bool ModifyLines(const CPArray_T<short>& refs) override;
    // The new line's index, 0 when cancelled.
    unsigned long AddLine() override;

protected:
    // Runs work on the account of each file: the open one, or one opened silently for
    // the turn and closed at its end, also when the work throws. The names the work
    // replaces in the accounts are held back from the group's table meanwhile.
    void ForEachCompte(const std::vector<FSSpec>& files, const std::vector<CPString>& replaced,
                       const std::function<void(VUVCompte&)>& work);
    // The group's table the lines show; null when the list shows none.
    virtual CPResourceSet* GetGroupSet();
    // The group's account files, asking the user to locate missing ones.
    std::vector<FSSpec> GetCompteFiles();
    std::vector<CPString> GetLineNames(const CPArray_T<short>& refs);

private:
    VUVUserPreferences& mGroup;
};

// The list of one of the group's shared tables, fed by its handler: a record goes into
// an account's table of the same kind, matched by name (added when missing and asked
// to, its data and name replaced when present and asked to); renames and deletions
// follow the name. The budget-post list also offers its categories command.
class VUVUserTableDataViewer : public VUVUserDataViewer {
public:
    VUVUserTableDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                           std::unique_ptr<VUVUserResourceHandler> handler,
                           std::unique_ptr<CPDataStructure> description, bool shared, short windowID, short prefsID,
                           short columnsID);
    ~VUVUserTableDataViewer() override;

    void CopyToCompte(short index, const unsigned char* name, VUVCompte& compte, bool add, bool replace) override;
    void RenameInCompte(short ref, const unsigned char* oldName, const unsigned char* newName,
                        VUVCompte& compte) override;
    void DeleteFromCompte(const unsigned char* name, VUVCompte& compte) override;
    void GetDataRefAsString(short ref, unsigned char* name) override;

protected:
    CPResourceSet* GetGroupSet() override;
    VUVUserResourceHandler& GetHandler() { return *mHandler; }
    CPDataStructure& GetDescription() { return *mDescription; }

private:
    std::unique_ptr<VUVUserResourceHandler> mHandler;
    std::unique_ptr<CPDataStructure> mDescription;
};

// The group's budget posts, whose categories the user chooses (command 9052).
class VUVUserPostesDataViewer : public VUVUserDataViewer {
public:
    VUVUserPostesDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group);
};

// The lines of one of the group's tables, its edits done by the table's handler (which
// also carries them into the accounts).
class VUVUserDataViewerResourceHandlerProvider : public CPDataViewerResourceProvider {
public:
    // The handler must outlive the provider.
    VUVUserDataViewerResourceHandlerProvider(VUVUserResourceHandler& handler, CPDataStructure& description);

    bool ModifyData(unsigned long index) override;
    bool RenameData(unsigned long index, const unsigned char* newName) override;
    bool DeleteData(unsigned long index) override;
    bool GroupData(CPArray_T<unsigned long>& indexes) override;

private:
    short IdAt(unsigned long index);

    VUVUserResourceHandler& mHandler;
};
