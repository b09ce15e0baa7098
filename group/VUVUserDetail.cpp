#include "group/VUVUserDetail.h"

#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "records/VUVCompteDisplaySets.h"

#include <memory>

namespace {

// Names of the outstanding windows (^1 the group): expenses, income, savings.
enum : short { kEncoursStrings = 627, kEncoursDepensesIndex = 5, kEncoursRecettesIndex = 3, kEncoursEpargneIndex = 7 };
// The detail list's columns a filter may ask for.
enum : short { kMontantSortColumn = 2, kEncoursShownColumn = 8 };
// The title of the search dialog of a group detail window (list 407).
constexpr short kFindTitleIndex = 8;

} // namespace

VUVUserDetail::VUVUserDetail(VUVUserPreferences& group, CPPlateformWindowOwnerSupervisor& supervisor,
                             CPModelObject* parent, VUVDetailFilter& filter, uint32_t local, uint32_t devise,
                             ListTotauxViewMode mode, VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups,
                             bool ownsFilter)
    : VUVDetail(supervisor, parent, filter, local, devise, mode, positions, pageSetups, ownsFilter),
      CPLifeDependant(group),
      mGroup(group) {
    mGroup.AddModule(this);
}

VUVUserDetail::~VUVUserDetail() { mGroup.RemoveModule(this); }

void VUVUserDetail::DoNewDetail() {
    VUVSelectionMask mask;
    if (CriteriaDefined()) mask = GetCriteria();
    short saved = 0;
    if (!mGroup.EditDetailSelection(mask, kFindTitleIndex, &saved)) return;
    auto* selections = dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(mGroup.GetOpSelections());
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
    auto* filter = new VUVUserSelectionDetailFilter(mGroup, kModuleComptes, false, 7, 2, &criteria, encoding, name);
    SetCriteria(mask);
    ReplaceFilter(filter, true);
}

void VUVUserDetail::DoNewWindow() {
    VUVSelectionMask mask;
    if (CriteriaDefined()) mask = GetCriteria();
    mGroup.DoUserDetail(mask);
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

// ---------------------------------------------------------------- group filters

VUVUserCategorieDetailFilter::VUVUserCategorieDetailFilter(VUVUserPreferences& group, short categorie)
    : VUVUserCategorieFilterAddOn(group, categorie), VUVUserModuleDetailFilter(group, kModulePro, false, true, 7, 2, 2) {
    mKind = kDetailFilterUserCategorie;
    SetFilterAddOn(*this);
    SetSortColumn(kMontantSortColumn);
}

void VUVUserCategorieDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                            void* data) {
    VUVUserCategorieFilterAddOn::ListenTo(sender, broadcastClass, code, data);
    VUVUserModuleDetailFilter::ListenTo(sender, broadcastClass, code, data);
}

VUVUserEncoursDetailFilter::VUVUserEncoursDetailFilter(VUVUserPreferences& group, ModuleGlobal module,
                                                       TypeOfCategorie type)
    : VUVUserTypeOfCategorieFilterAddOn(group, type), VUVUserModuleDetailFilter(group, module, false, true, 1, 2, 2),
      mType(type) {
    mKind = kDetailFilterEncours;
    SetFilterAddOn(*this);
    SetShowColumn(kEncoursShownColumn);
    SetSortColumn(kMontantSortColumn);
}

unsigned char* VUVUserEncoursDetailFilter::GetName(unsigned char* name) {
    const short index = mType == 1 ? kEncoursDepensesIndex : mType == 2 ? kEncoursRecettesIndex : kEncoursEpargneIndex;
    Str255 owner;
    CPString(kEncoursStrings, index).GetString(name);
    CPStrInsertVar(name, 1, GetOwnerName(owner));
    return name;
}

// ---------------------------------------------------------------- a shared table's line

bool VUVOpenUserRecordDetail(VUVUserPreferences& group, CPResourceSet& set, short id) {
    if (id == 0 || !set.ResourceExists(id)) return false;
    std::unique_ptr<VUVDetailFilter> filter;
    if (&set == group.GetPostes())
        filter = std::make_unique<VUVUserPosteDetailFilter>(group, false, 7, 2, 2, id);
    else if (&set == group.GetCategories())
        filter = std::make_unique<VUVUserCategorieDetailFilter>(group, id);
    if (!filter) return false;
    filter->SetShowSolde(true);
    return VUVDetail::sCreateDetail(group, filter.release(), 1, dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos()),
                                    dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup()), true) != nullptr;
}
