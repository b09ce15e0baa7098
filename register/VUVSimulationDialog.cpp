#include "register/VUVSimulationDialog.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteVariables.h"
#include "core/CPString.h"
#include "records/VUVOperationAutoSets.h"
#include "register/VUVEntryDialogItems.h"
#include "register/VUVOpAutomatiqueDialog.h"
#include "ui/CPFormulaChoosers.h"

#include <memory>

namespace {

enum : short {
    kOK = 1, kName = 4, kNext = 6, kPeriode = 8, kUnit = 9, kFirstMonth = 11, kHasDateLimit = 23, kDateLimit = 24,
    kHasNbrLimit = 25, kNumberLimit = 26, kDepRecText = 27, kDepRecPopUp = 28, kAmount = 30, kFunctions = 31,
    kCalculator = 32,
};
constexpr short kDepRecMenu = 17;

class SimulationDialog : public CPDialog {
public:
    SimulationDialog(VUVCompteServices* compte, unsigned char* name, Simulation& record);
    bool Run();

private:
    // false when the account did not keep the calculation: the line is left as it came.
    bool Store();

    VUVCompteServices* mCompte;
    unsigned char* mName;
    Simulation& mRecord;
    Point mWhere{-1, -1};
    // The formulas of the amount: the account's operation functions over a blank operation.
    Operation mBlank;
    Simulation mWorking;
    VUVOperationFunctions mOpFunctions;
    VUVSimulationFunctions mFunctions;
    PlacementEmprunt mPlacement;
    bool mCalculated = false;

    std::unique_ptr<CPDialogTextItem> mNameItem;
    std::unique_ptr<VUVScheduleItems> mSchedule;
    std::unique_ptr<CPDialogComboItem> mDepRec;
    std::unique_ptr<CPFunctionButtonItem> mFunctionsButton;
};

SimulationDialog::SimulationDialog(VUVCompteServices* compte, unsigned char* name, Simulation& record)
    : CPDialog(1003), mCompte(compte), mName(name), mRecord(record), mWorking(record),
      mOpFunctions(dynamic_cast<VUVCompte*>(compte), &mBlank),
      mFunctions(dynamic_cast<VUVCompte*>(compte), &mOpFunctions, &mWorking) {
    if (!GetDialog()) return;
    // The linked calculation, or a new one when the line has none or it was removed.
    if (record.placementEmpruntID != 0 && compte) {
        CPResourceSet& placements = compte->GetPlacementEmprunts();
        if (placements.ResourceExists(record.placementEmpruntID))
            placements.GetResource(record.placementEmpruntID, &mPlacement, sizeof(mPlacement));
    }
    mNameItem = std::make_unique<CPDialogTextItem>(this, kName, name, true, short(255));
    mSchedule = std::make_unique<VUVScheduleItems>(
        this,
        VUVScheduleItemNumbers{kNext, kPeriode, kUnit, kFirstMonth, kHasDateLimit, kDateLimit, kHasNbrLimit,
                               kNumberLimit, kAmount},
        record);
    mDepRec = std::make_unique<VUVDepRecComboItem>(this, kDepRecText, kDepRecPopUp, kDepRecMenu,
                                                  short(record.debCred + 1), &mWhere, false);
    mFunctionsButton = std::make_unique<CPFunctionButtonItem>(this, kFunctions, kAmount, &mFunctions, &mWhere);
}

bool SimulationDialog::Store() {
    Str255 name = {};
    mNameItem->GetText(name);
    Simulation record = mRecord;
    mSchedule->Store(record);
    record.debCred = MontantType(mDepRec->GetValue() - 1);
    if (mCalculated && mCompte) {
        short id = record.placementEmpruntID;
        if (!VUVWritePlacementEmprunt(mCompte->GetPlacementEmprunts(), id, name, mPlacement)) return false;
        record.placementEmpruntID = id;
    }
    mRecord = record;
    CPStrCopy(name, mName);
    return true;
}

bool SimulationDialog::Run() {
    if (!GetDialog()) return false;
    Show();
    for (;;) {
        mSchedule->UpdateDateLimit();
        const short item = WaitForAction();
        switch (item) {
        case kOK:
            // Kept open, with what was typed, while the calculation cannot be written.
            if (!IsValidDialog() || !Store()) break;
            Hide();
            return true;
        case kHasDateLimit:
            HandleDefaultAction(item);
            mSchedule->DateLimitChanged();
            break;
        case kCalculator:
            if (mSchedule->RunCalculator(mPlacement, true, *mDepRec)) mCalculated = true;
            break;
        default:
            if (item == GetCancelItem()) {
                Hide();
                return false;
            }
            HandleDefaultAction(item);
            break;
        }
    }
}

} // namespace

bool VUVCompteSimulationDialog(VUVCompteServices* compte, unsigned char* name, Simulation& record) {
    SimulationDialog dialog(compte, name, record);
    return dialog.Run();
}
