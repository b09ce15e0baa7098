// The copy of a whole group into another, new and open group: display settings,
// identity, password, settings records, every shared table with its orders, and
// every invoice (in date order, keeping their ids). The copy can be re-expressed in
// another reference currency. The file layer derives from it to read its own blocks.
#pragma once

#include "account/VUVCopyMaker.h"
#include "group/VUVUserPreferences.h"
#include "records/Facture.h"

#include <vector>

// Texts: the temporary name of a currency record while two trade places (426/39).
enum : short { kVUVUserSwapDeviseNameIndex = 39 };

struct UserCopyDataItem {
    uint32_t date = 0;
    int32_t key = 0;
};
// By date, then by key.
bool CompareItems(const UserCopyDataItem& a, const UserCopyDataItem& b);

class VUVUserPrefsCopyMaker : public VUVCopyMaker {
public:
    VUVUserPrefsCopyMaker(VUVUserPreferences& source, CPProgress* dialog);

    // The whole copy (devise 0: the same reference currency). A failure is shown
    // once, then thrown as CPException 0.
    virtual void Copy(VUVUserPreferences& target, uint32_t devise, uint32_t third);
    double ConvertToDevise(double amount) override;

protected:
    void CopyInfos() override;
    void CopyPrefs() override;
    void CopyResources() override;
    void MakeDataArray() override;
    virtual bool GetFirstFacture(FactureHeader* header, int32_t* key);
    virtual bool GetNextFacture(FactureHeader* header, int32_t* key);
    virtual void AddDataFacture(uint32_t date, int32_t key);
    void CopyDataArray() override;
    virtual void GetFacture(int32_t key, Facture* facture);
    // Stores the invoice in the target under its own header id.
    virtual void AddFacture(Facture& facture, int32_t* key);

    void CopyDisplaySettings();
    // Rebases the target's currencies on the target currency and converts its amounts.
    void ChangeDevise();

    VUVUserPreferences& mSource;
    VUVUserPreferences* mTarget = nullptr;
    std::vector<UserCopyDataItem> mItems;
};
