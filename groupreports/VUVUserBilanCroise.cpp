#include "groupreports/VUVUserBilanCroise.h"

#include "core/CPQuestions.h"
#include "core/CPString.h"

// ---------------------------------------------------------------- filters

VUVUserBilanCroiseFilterAddOn::VUVUserBilanCroiseFilterAddOn(VUVUserPreferences& group, short categorie,
                                                             short affectation)
    : mCategorie(VUVMakeCroiseSide(group, VUVCroiseKind::kCategories), categorie),
      mAffectation(VUVMakeCroiseSide(group, VUVCroiseKind::kAffectations), affectation) {}

unsigned char* VUVUserBilanCroiseFilterAddOn::AddToFilterName(unsigned char* title) {
    if (mCategorie.GetID() != 0) VUVAppendFilterText(title, mCategorie.GetName());
    if (mAffectation.GetID() != 0) VUVAppendFilterText(title, mAffectation.GetName());
    return title;
}

bool VUVUserBilanCroiseFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return mCategorie.Concerned(compte, op) && mAffectation.Concerned(compte, op);
}

bool VUVUserBilanCroiseFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation& op, int32_t,
                                                             SousOperation& line) {
    return mCategorie.Concerned(compte, op, line) && mAffectation.Concerned(compte, op, line);
}

namespace {

VUVCroiseDetail BilanCroiseDetail(bool net, short statusMask, MontantType kind, TvaFilter tva, uint16_t firstMonth,
                                  uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear) {
    VUVCroiseDetail d;
    d.net = net;
    d.mask = statusMask;
    d.kind = kind;
    d.tva = tva;
    d.fromMonth = firstMonth;
    d.fromYear = firstYear;
    d.toMonth = lastMonth;
    d.toYear = lastYear;
    return d;
}

} // namespace

VUVUserBilanCroiseTotalDetailFilter::VUVUserBilanCroiseTotalDetailFilter(VUVUserPreferences& group, bool net,
                                                                         short statusMask, MontantType kind,
                                                                         TvaFilter tva, uint16_t firstMonth,
                                                                         uint16_t firstYear, uint16_t lastMonth,
                                                                         uint16_t lastYear)
    : VUVUserSuiviCroiseDetailFilter_T(
          group, BilanCroiseDetail(net, statusMask, kind, tva, firstMonth, firstYear, lastMonth, lastYear), group) {}

VUVUserBilanCroiseCategorieDetailFilter::VUVUserBilanCroiseCategorieDetailFilter(
    VUVUserPreferences& group, short categorie, bool net, short statusMask, MontantType kind, TvaFilter tva,
    uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVUserSuiviCroiseDetailFilter_T(
          group, BilanCroiseDetail(net, statusMask, kind, tva, firstMonth, firstYear, lastMonth, lastYear), group,
          categorie) {}

VUVUserBilanCroiseAffectationDetailFilter::VUVUserBilanCroiseAffectationDetailFilter(
    VUVUserPreferences& group, short affectation, bool net, short statusMask, MontantType kind, TvaFilter tva,
    uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVUserSuiviCroiseDetailFilter_T(
          group, BilanCroiseDetail(net, statusMask, kind, tva, firstMonth, firstYear, lastMonth, lastYear), group,
          affectation) {}

VUVUserBilanCroiseDetailFilter::VUVUserBilanCroiseDetailFilter(VUVUserPreferences& group, short categorie,
                                                               short affectation, bool net, short statusMask,
                                                               MontantType kind, TvaFilter tva, uint16_t firstMonth,
                                                               uint16_t firstYear, uint16_t lastMonth,
                                                               uint16_t lastYear)
    : VUVUserSuiviCroiseDetailFilter_T(
          group, BilanCroiseDetail(net, statusMask, kind, tva, firstMonth, firstYear, lastMonth, lastYear), group,
          categorie, affectation) {}

// ---------------------------------------------------------------- module

VUVUserBilanCroise::VUVUserBilanCroise(VUVUserPreferences& group, bool registered)
    : VUVUserSuiviCroise(group, VUVMakeCroiseSide(group, VUVCroiseKind::kCategories), true,
                         VUVMakeCroiseSide(group, VUVCroiseKind::kAffectations), true, kVUVBilanCroiseTitleIndex,
                         kVUVBilanCroiseModuleID, kVUVUserBilanCroiseModule, registered) {}

void VUVUserBilanCroise::UpdateWindowTitle() {
    unsigned char title[256] = {0};
    GetWindowTitle(title);
    if (CPWindow* window = GetWindow()) window->SetName(title);
}

void VUVUserBilanCroise::DoCmdRename() {
    short id = 0;
    const bool categorie = GetSelectedCategorie(&id);
    if (!categorie && !GetSelectedAffectation(&id)) return;
    VUVUserResourceHandler& handler = categorie ? mHandler1 : mHandler2;
    const short strings = categorie ? kVUVUserCategoriesStrings : kVUVUserAffectationsStrings;
    CPResourceSet& set = *handler.GetUserResourceSet();
    unsigned char name[256] = {0};
    set.GetResourceName(id, name);
    if (!CPAskDialog(strings, kVUVHandlerRenameIndex, name) || name[0] == 0) return;
    // Another record's name merges the two: confirmed first.
    if (set.ResourceExists(name) && set.GetResourceID(name) != id &&
        !CPAsk().Confirm(CPListMessage(strings, kVUVBilanCroiseTakenNameIndex)))
        return;
    handler.RenameResource(id, name);
}

CPCellViewer* VUVUserBilanCroise::MakeCellFilter(short categorie, short affectation, const VUVCroiseDetail& d) {
    return new VUVUserBilanCroiseDetailFilter(GetUserPrefs(), categorie, affectation, d.net, d.mask, d.kind, d.tva,
                                              d.fromMonth, d.fromYear, d.toMonth, d.toYear);
}

CPCellViewer* VUVUserBilanCroise::MakeRowTotalFilter(short categorie, const VUVCroiseDetail& d) {
    return new VUVUserBilanCroiseCategorieDetailFilter(GetUserPrefs(), categorie, d.net, d.mask, d.kind, d.tva,
                                                       d.fromMonth, d.fromYear, d.toMonth, d.toYear);
}

CPCellViewer* VUVUserBilanCroise::MakeColumnTotalFilter(short affectation, const VUVCroiseDetail& d) {
    return new VUVUserBilanCroiseAffectationDetailFilter(GetUserPrefs(), affectation, d.net, d.mask, d.kind, d.tva,
                                                         d.fromMonth, d.fromYear, d.toMonth, d.toYear);
}

CPCellViewer* VUVUserBilanCroise::MakeTotalFilter(const VUVCroiseDetail& d) {
    return new VUVUserBilanCroiseTotalDetailFilter(GetUserPrefs(), d.net, d.mask, d.kind, d.tva, d.fromMonth,
                                                   d.fromYear, d.toMonth, d.toYear);
}

VUVModule* VUVShowUserBilanCroise(VUVUserPreferences& group) {
    return VUVShowUserModule(
        group.GetUserBilanCroise(), [&] { return new VUVUserBilanCroise(group, true); }, [](VUVUserBilanCroise& module) { module.IUserBilanCroise(nullptr); });
}
