// The group's record-list window over one of its record sets. For the tables the
// accounts also hold as copies (shared), it carries additions, changes and deletions
// of its lines into the accounts: chosen ones, all of them, or those the caller
// gives. A closed account is opened silently for its turn and closed again after it,
// whatever happens during the turn. The work done inside one account is each kind of
// list's own (CopyToCompte, RenameInCompte, DeleteFromCompte).
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPString.h"
#include "mainwindow/VUVDataViewer.h"
#include "platform/Files.h"

#include <functional>
#include <vector>

class VUVCompte;
class VUVUserPreferences;

// The question asked before a change is carried into the accounts.
enum : short { kVUVCopyToComptesQuestionIndex = 82 };

class VUVUserDataViewer : public VUVDataViewer, public CPLifeDependant, public CPLifeControler {
public:
    // The window goes with the group.
    VUVUserDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                      CPResourceSet& set, bool shared);

    VUVUserPreferences& GetUserPrefs() { return mGroup; }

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
    bool ModifyLines(const CPArray_T<short>& refs) override;
    // The new line's index, 0 when cancelled.
    unsigned long AddLine() override;

protected:
    // Runs work on the account of each file: the open one, or one opened silently for
    // the turn and closed at its end, also when the work throws.
    void ForEachCompte(const std::vector<FSSpec>& files, const std::function<void(VUVCompte&)>& work);
    // The group's account files, asking the user to locate missing ones.
    std::vector<FSSpec> GetCompteFiles();
    std::vector<CPString> GetLineNames(const CPArray_T<short>& refs);

private:
    VUVUserPreferences& mGroup;
};
