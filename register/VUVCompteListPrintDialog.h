// The register's print set-up: the page setup with three choices of the register's
// own below it (a balances page, and a new page when the first or the second sort key
// changes), handed to the register's print settings when the user confirms.
#pragma once

#include "records/VUVCompteListPrefs.h"
#include "ui/CPPrintDialogs.h"

#include <memory>

class CPDialogCheckBox;
class VUVCompteList;

enum : short {
    kVUVCompteListPageSetupItems = 1027,
    kVUVCompteListPrintTotauxItem = 1,
    kVUVCompteListRupture1Item = 2,
    kVUVCompteListRupture2Item = 3,
    // The register's texts: item key + 1 names sort key `key`.
    kVUVCompteListStrings = 399,
};

class VUVCompteListPageSetupDialog : public CPPageSetupDialog {
public:
    // The settings record is the caller's; the check boxes write into it.
    VUVCompteListPageSetupDialog(CPPrintFormat& format, VUVCompteListPrefs* prefs);
    ~VUVCompteListPageSetupDialog() override;
    // The check boxes from the record: a break is offered only for a key that groups.
    void InitCustomDialog() override;
    void HandleItemAction(short item) override;

    // Whether a key can start a new printed page from this dialog.
    static bool OffersBreak(Classement key);
    CPDialogCheckBox* GetCheckBox(short custom) const;

private:
    VUVCompteListPrefs* mPrefs;
    std::unique_ptr<CPDialogCheckBox> mTotaux, mRupture1, mRupture2;
};

// The page setup on the format with a copy of the register's settings; confirmed, the
// register's print settings take the copy's. false (nothing changed) when cancelled.
bool VUVCompteListPrintDialog(VUVCompteList& list, CPPrintFormat& format);
