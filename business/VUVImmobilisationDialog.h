// The fixed-asset editor: name, purchase date and amount, depreciation method and
// duration, business share, 360-day pro rata, disposal (date and amount, typed only
// while the asset is marked disposed of) and colour. The group's fixed-asset set
// opens it for a new asset and for a change.
#pragma once

#include "platform/GrafPort.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogDateTextItem;
class CPDialogMinMaxLongTextItem;
class CPDialogMinMaxNumTextItem;
class CPDialogNumTextItem;
class CPDialogPopUpItem;
class CPDialogTextItem;
class VUVDialogColorItems;
struct Immobilisation;

enum : short {
    kVUVImmobilisationDialogId = 1212,
    kImmoName = 4,
    kImmoDateAchat = 6,
    kImmoMontantAchat = 8,
    kImmoType = 10,
    kImmoDuree = 12,
    kImmoPourcentagePro = 14,
    kImmoCalcul360 = 15,
    kImmoSortie = 16,
    kImmoDateSortie = 18,
    kImmoMontantCession = 20,
    kImmoColorOn = 21,
    kImmoColorName = 22,
};

class VUVImmobilisationDlg : public CPDialog {
public:
    VUVImmobilisationDlg(const unsigned char* name, const Immobilisation& immo, short decimals, bool thousands);
    ~VUVImmobilisationDlg() override;

    bool Edit(unsigned char* name, Immobilisation& immo);
    void ItemHit(short item);
    // OK: false (alert shown) while a field does not read; the record untouched then.
    bool Store(unsigned char* name, Immobilisation& immo);

private:
    // The disposal's fields follow the box.
    void EnableSortie();

    Point mPosition{-1, -1};
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mName;
    std::unique_ptr<CPDialogDateTextItem> mDateAchat;
    std::unique_ptr<CPDialogNumTextItem> mMontantAchat;
    std::unique_ptr<CPDialogPopUpItem> mType;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mDuree;
    std::unique_ptr<CPDialogMinMaxNumTextItem> mPourcentagePro;
    std::unique_ptr<CPDialogCheckBox> mCalcul360;
    std::unique_ptr<CPDialogCheckBox> mSortie;
    std::unique_ptr<CPDialogDateTextItem> mDateSortie;
    std::unique_ptr<CPDialogNumTextItem> mMontantCession;
    std::unique_ptr<VUVDialogColorItems> mColor;
};

// The editor as the record sets call it: true when confirmed.
bool VUVImmobilisationDialog(unsigned char* name, Immobilisation& record, short decimals, bool thousands);
// Puts the editor in the table of entry editors (after the register filled it).
void VUVInstallImmobilisationEditor();
