#include "group/VUVUserDataViewer.h"

#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserPreferences.h"
#include "register/VUVChooseComptesDialog.h"
#include "ui/CPDialogs.h"

#include <memory>

VUVUserDataViewer::VUVUserDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                                     CPResourceSet& set, bool shared)
    : VUVDataViewer(supervisor, set, shared), CPLifeDependant(group), mGroup(group) {}

void VUVUserDataViewer::ForEachCompte(const std::vector<FSSpec>& files,
                                      const std::function<void(VUVCompte&)>& work) {
    for (const FSSpec& file : files) {
        VUVUserCompteServices* account = nullptr;
        std::unique_ptr<VUVUserCompteServices> openedHere;
        if (!mGroup.GetCompte(file, &account, false)) {
            account = mGroup.OpenCompte(file, false, false);
            openedHere.reset(account); // closed at the end of the turn, thrown or not
        }
        if (auto* compte = dynamic_cast<VUVCompte*>(account)) work(*compte);
    }
}

std::vector<FSSpec> VUVUserDataViewer::GetCompteFiles() {
    std::vector<FSSpec> files;
    VUVUserPreferences& group = mGroup;
    group.GetComptes(files, true);
    return files;
}

std::vector<CPString> VUVUserDataViewer::GetLineNames(const CPArray_T<short>& refs) {
    std::vector<CPString> names;
    for (uint32_t n = 1, count = refs.GetNumItems(); n <= count; ++n) {
        short id = 0;
        refs.GetArrayItem(n, id);
        CPString name("");
        GetResourceSet().GetResourceName(id, name);
        names.push_back(name);
    }
    return names;
}

bool VUVUserDataViewer::DoCopyToComptes(const CPArray_T<short>& refs, const std::vector<CPString>& names,
                                        bool flag1, bool flag2) {
    std::vector<FSSpec> chosen;
    if (!VUVChooseComptesDialog(GetCompteFiles(), chosen)) return false;
    DoCopyToComptes(refs, names, chosen, flag1, flag2);
    return true;
}

void VUVUserDataViewer::DoCopyToComptes(const CPArray_T<short>& refs, const std::vector<CPString>& names,
                                        const std::vector<FSSpec>& files, bool flag1, bool flag2) {
    ForEachCompte(files, [&](VUVCompte& compte) {
        for (size_t n = 0; n < names.size(); ++n) {
            short ref = 0;
            if (n < refs.GetNumItems()) refs.GetArrayItem(uint32_t(n + 1), ref);
            CopyToCompte(DataRefToDataIndex(ref), names[n], compte, flag1, flag2);
        }
    });
}

void VUVUserDataViewer::DoCopyToComptes(short ref, const unsigned char* name,
                                        const std::vector<FSSpec>& files, bool flag1, bool flag2) {
    ForEachCompte(
        files, [&](VUVCompte& compte) { CopyToCompte(DataRefToDataIndex(ref), name, compte, flag1, flag2); });
}

void VUVUserDataViewer::DoRenameInComptes(short ref, const unsigned char* oldName,
                                          const unsigned char* newName, const std::vector<FSSpec>& files) {
    ForEachCompte(files, [&](VUVCompte& compte) { RenameInCompte(ref, oldName, newName, compte); });
}

void VUVUserDataViewer::DoDeleteFromComptes(const std::vector<CPString>& names) {
    ForEachCompte(GetCompteFiles(), [&](VUVCompte& compte) {
        for (const CPString& name : names)
            DeleteFromCompte(name, compte);
    });
}

// Each kind of list brings its own work inside an account; a list without it does
// nothing and says so.
void VUVUserDataViewer::CopyToCompte(short, const unsigned char*, VUVCompte&, bool, bool) {
    throw CPException(kUnimpErr);
}

void VUVUserDataViewer::RenameInCompte(short, const unsigned char*, const unsigned char*, VUVCompte&) {
    throw CPException(kUnimpErr);
}

void VUVUserDataViewer::DeleteFromCompte(const unsigned char*, VUVCompte&) {
    throw CPException(kUnimpErr);
}

bool VUVUserDataViewer::DeleteLines(const CPArray_T<short>& refs) {
    if (IsShared()) {
        const std::vector<CPString> names = GetLineNames(refs);
        // Every account must be open for the deletion to reach them all.
        if (!mGroup.AllComptesOpen(kModuleComptes)) {
            mGroup.OpenAllComptes(kModuleComptes);
            MoveToFront();
        }
        if (mGroup.GetNbOfComptes() > 0) DoDeleteFromComptes(names);
    }
    return VUVDataViewer::DeleteLines(refs);
}

bool VUVUserDataViewer::ModifyLines(const CPArray_T<short>& refs) {
    const std::vector<CPString> oldNames = GetLineNames(refs);
    if (!VUVDataViewer::ModifyLines(refs)) return false;
    if (IsShared() && mGroup.GetNbOfComptes() > 0 &&
        CPYesOrNotDialog(kVUVUserDevisesStrings, kVUVCopyToComptesQuestionIndex))
        DoCopyToComptes(refs, oldNames, GetCompteFiles(), false, true);
    return true;
}

unsigned long VUVUserDataViewer::AddLine() {
    const short index = short(VUVDataViewer::AddLine());
    if (index > 0 && IsShared() && mGroup.GetNbOfComptes() > 0 &&
        CPYesOrNotDialog(kVUVUserDevisesStrings, kVUVCopyToComptesQuestionIndex)) {
        const short ref = DataIndexToDataRef(index);
        CPArray_T<short> refs;
        refs.AddItem(ref);
        DoCopyToComptes(refs, GetLineNames(refs), true, true);
    }
    return (unsigned long)index;
}
