#include "register/VUVCompteListPrintDialog.h"

#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "records/SortComparators.h"
#include "register/VUVCompteList.h"
#include "ui/CPDialog.h"

#include <cstring>

namespace {

// The check box's resource title followed by the key's name.
void AppendKeyName(CPDialogCheckBox& box, Classement key) {
    Str255 title = {};
    box.GetTitle(title);
    CPStrConcat(title, CPString(kVUVCompteListStrings, short(key + 1)));
    box.SetTitle(title);
}

} // namespace

VUVCompteListPageSetupDialog::VUVCompteListPageSetupDialog(CPPrintFormat& format, VUVCompteListPrefs* prefs)
    : CPPageSetupDialog(format, kVUVCompteListPageSetupItems), mPrefs(prefs) {}

VUVCompteListPageSetupDialog::~VUVCompteListPageSetupDialog() = default;

bool VUVCompteListPageSetupDialog::OffersBreak(Classement key) {
    switch (key) {
    case kClassementCategorie:
    case kClassementMode:
    case kClassementMois:
    case kClassementTiers:
    case kClassementAffaire:
    case kClassementAffectation:
    case kClassementTitre: return true;
    default: return false;
    }
}

CPDialogCheckBox* VUVCompteListPageSetupDialog::GetCheckBox(short custom) const {
    switch (custom) {
    case kVUVCompteListPrintTotauxItem: return mTotaux.get();
    case kVUVCompteListRupture1Item: return mRupture1.get();
    case kVUVCompteListRupture2Item: return mRupture2.get();
    default: return nullptr;
    }
}

void VUVCompteListPageSetupDialog::InitCustomDialog() {
    CPSetCursor(0); // the arrow
    if (!Installed() || !mPrefs || mTotaux) return;
    mTotaux = std::make_unique<CPDialogCheckBox>(this, CustomToDialogItem(kVUVCompteListPrintTotauxItem),
                                                 mPrefs->printTotaux != 0);
    mRupture1 = std::make_unique<CPDialogCheckBox>(this, CustomToDialogItem(kVUVCompteListRupture1Item),
                                                   mPrefs->rupture1 != 0);
    mRupture2 = std::make_unique<CPDialogCheckBox>(this, CustomToDialogItem(kVUVCompteListRupture2Item),
                                                   mPrefs->rupture2 != 0);
    // A key that cannot break keeps its stored choice, shown but not offered.
    mRupture1->Enable(OffersBreak(mPrefs->classement1));
    mRupture2->Enable(OffersBreak(mPrefs->classement2));
    AppendKeyName(*mRupture1, mPrefs->classement1);
    AppendKeyName(*mRupture2, mPrefs->classement2);
}

void VUVCompteListPageSetupDialog::HandleItemAction(short item) {
    CPPageSetupDialog::HandleItemAction(item);
    if (!mPrefs || !mTotaux) return;
    mPrefs->printTotaux = mTotaux->GetValue() ? 1 : 0;
    mPrefs->rupture1 = mRupture1->GetValue() ? 1 : 0;
    mPrefs->rupture2 = mRupture2->GetValue() ? 1 : 0;
}

bool VUVCompteListPrintDialog(VUVCompteList& list, CPPrintFormat& format) {
    VUVCompteListPrefs prefs = *list.GetPrefs();
    VUVCompteListPageSetupDialog dialog(format, &prefs);
    if (!dialog.Display()) return false;
    list.SetPrintParams(prefs.rupture1 != 0, prefs.rupture2 != 0, prefs.printFont, prefs.printSize,
                        prefs.printTotaux != 0);
    return true;
}
