#include "mainwindow/VUVCompteDetail.h"

#include "account/VUVCompte.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "records/VUVFilterSets.h"

namespace {

constexpr uint16_t kOptionKey = 0x0800;
enum : short { kActionStrings = 408, kSearchTitleIndex = 12 };

} // namespace

void VUVCompteDetail::DoNewDetail() {
    VUVSelectionMask mask;
    if (CriteriaDefined()) mask = GetCriteria();
    if (CPGetKeyModifiers() & kOptionKey) {
        VUVCompteSelectionsSet* selections = mDocument.GetSelections();
        short id = 0;
        // A saved selection deleted meanwhile changes nothing.
        if (!VUVChooseSelection(selections, id) || !selections->ReadResource(id, &mask)) return;
    } else {
        CPString title(kActionStrings, kSearchTitleIndex);
        if (!VUVCompteSelectionDialog(&mDocument, title, mask, false, false, true, false)) return;
    }
    DoNewDetail(mask);
}

void VUVCompteDetail::DoNewDetail(VUVSelectionMask& mask) {
    CPDataEncoding encoding;
    Handle criteria = nullptr;
    if (!ConvertMaskToSelection(mask, criteria, encoding, &mDocument)) return;
    const CPString name(kVUVDetailStrings, kVUVDetailSearchNameIndex);
    auto* filter = new VUVCompteSelectionDetailFilter(mDocument, false, 7, 2, &criteria, encoding, name);
    SetCriteria(mask);
    ReplaceFilter(filter, true);
}

void VUVCompteDetail::DoNewWindow() {
    if (CriteriaDefined()) {
        VUVSelectionMask mask = GetCriteria();
        mDocument.DoUserShowDetail(mask);
    } else {
        mDocument.DoUserShowDetail();
    }
}

// ---------------------------------------------------------------- factories

namespace {

VUVDetail* MakeCompteDetail(VUVCompte& compte, CPPlateformWindowOwnerSupervisor& supervisor,
                            VUVDetailFilter* filter, uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                            VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter,
                            CPModelObject* parent = nullptr) {
    if (!filter) return nullptr;
    auto* detail = new VUVCompteDetail(compte, supervisor, parent ? parent : &compte, *filter, local, devise, mode,
                                       positions, pageSetups, ownsFilter);
    detail->IDetail(nullptr, nullptr, nullptr);
    return detail;
}

} // namespace

VUVDetail* VUVDetail::sCreateDetail(VUVCompte& compte, CPModelObject* parent, VUVDetailFilter* filter,
                                    uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    return MakeCompteDetail(compte, VUVModuleSupervisor(), filter, local, devise, mode, positions, pageSetups,
                            ownsFilter, parent);
}

VUVDetail* VUVDetail::sCreateDetail(VUVCompte& compte, VUVDetailFilter* filter, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    const uint32_t devise = compte.GetCompteDevise();
    return sCreateDetail(compte, &compte, filter, devise, devise, mode, positions, pageSetups, ownsFilter);
}

VUVDetail* VUVDetail::sCreateDetail(VUVCompte& compte, VUVModule& module, VUVDetailFilter* filter,
                                    ListTotauxViewMode mode, VUVWindowPosSet* positions,
                                    VUVPageSetupSet* pageSetups, bool ownsFilter) {
    // The module's windows are supervised as the module's own are.
    return MakeCompteDetail(compte, module.GetSupervisor(), filter, module.GetMainDeviseCode(),
                            module.GetDeviseCode(), mode, positions, pageSetups, ownsFilter);
}
