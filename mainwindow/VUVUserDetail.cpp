#include "mainwindow/VUVUserDetail.h"

#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "records/VUVCompteDisplaySets.h"

#include <memory>

namespace {

// The title of the search dialog of a group detail window (list 407).
constexpr short kFindTitleIndex = 8;

} // namespace

void VUVUserDetail::DoNewDetail() {
    VUVSelectionMask mask;
    if (CriteriaDefined()) mask = GetCriteria();
    short saved = 0;
    if (!mDocument.EditDetailSelection(mask, kFindTitleIndex, &saved)) return;
    auto* selections = dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(mDocument.GetOpSelections());
    // A saved selection deleted meanwhile changes nothing.
    if (saved && (!selections || !selections->ResourceExists(saved) || !selections->ReadResource(saved, &mask)))
        return;
    DoNewDetail(mask);
}

void VUVUserDetail::DoNewDetail(VUVSelectionMask& mask) {
    CPDataEncoding encoding;
    Handle criteria = nullptr;
    if (!ConvertMaskToSelection(mask, criteria, encoding, nullptr)) return;
    const CPString name(kVUVDetailStrings, kVUVDetailSearchNameIndex);
    auto* filter = new VUVUserSelectionDetailFilter(mDocument, kModuleComptes, false, 7, 2, &criteria, encoding, name);
    SetCriteria(mask);
    ReplaceFilter(filter, true);
}

void VUVUserDetail::DoNewWindow() {
    VUVSelectionMask mask;
    if (CriteriaDefined()) mask = GetCriteria();
    mDocument.DoUserDetail(mask);
}

// ---------------------------------------------------------------- factories

namespace {

VUVDetail* MakeUserDetail(VUVUserPreferences& group, CPModelObject* parent, VUVDetailFilter* filter, uint32_t local,
                          uint32_t devise, ListTotauxViewMode mode, VUVWindowPosSet* positions,
                          VUVPageSetupSet* pageSetups, bool ownsFilter) {
    if (!filter) return nullptr;
    auto* detail = new VUVUserDetail(group, VUVModuleSupervisor(), parent, *filter, local, devise, mode, positions,
                                     pageSetups, ownsFilter);
    detail->IDetail(nullptr, nullptr, nullptr);
    return detail;
}

} // namespace

VUVDetail* VUVDetail::sCreateDetail(VUVUserPreferences& group, VUVModule& module, VUVDetailFilter* filter,
                                    uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    return MakeUserDetail(group, &module, filter, local, devise, mode, positions, pageSetups, ownsFilter);
}

VUVDetail* VUVDetail::sCreateDetail(VUVUserPreferences& group, VUVDetailFilter* filter, uint32_t local,
                                    uint32_t devise, ListTotauxViewMode mode, VUVWindowPosSet* positions,
                                    VUVPageSetupSet* pageSetups, bool ownsFilter) {
    return MakeUserDetail(group, &group, filter, local, devise, mode, positions, pageSetups, ownsFilter);
}

VUVDetail* VUVDetail::sCreateDetail(VUVUserPreferences& group, VUVDetailFilter* filter, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    const uint32_t devise = group.GetDeviseRef();
    return sCreateDetail(group, filter, devise, devise, mode, positions, pageSetups, ownsFilter);
}

VUVDetail* VUVDetail::sCreateDetail(VUVUserPreferences& group, VUVModule& module, VUVDetailFilter* filter,
                                    ListTotauxViewMode mode, VUVWindowPosSet* positions,
                                    VUVPageSetupSet* pageSetups, bool ownsFilter) {
    return sCreateDetail(group, module, filter, module.GetMainDeviseCode(), module.GetDeviseCode(), mode, positions,
                         pageSetups, ownsFilter);
}
