// The form of one VAT return: its name, year and period, and its figures; the VAT due,
// the credit carried on and the VAT to pay are worked out again as the figures change.
#pragma once

#include "records/UserCompte.h"
#include "ui/CPDialog.h"

#include <memory>
#include <vector>

class CPDialogTextItem;
class CPDialogNumTextItem;
class CPDialogMinMaxLongTextItem;
class VUVUserPreferences;

enum : short {
    kVUVDeclarationTVADialogId = 1062,
    kDeclarationTVAName = 4,
    kDeclarationTVAAnnee = 6,
    kDeclarationTVAPeriode = 8,
    kDeclarationTVAFirstAmount = 10, // then every second item, 18 figures
    kDeclarationTVADue = 46,
    kDeclarationTVACreditAReporter = 48,
    kDeclarationTVAAReverser = 50,
};

class VUVDeclarationTVADlg : public CPDialog {
public:
    VUVDeclarationTVADlg(VUVUserPreferences& group, const DeclarationTVA& declaration, const unsigned char* name);
    ~VUVDeclarationTVADlg() override;

    // The return as the form holds it, its closing lines worked out.
    DeclarationTVA Current();
    // Shows the closing lines of the figures typed so far.
    void Recalculate();
    // OK: false while an item is not valid.
    bool Store(DeclarationTVA& declaration, unsigned char* name);
    bool Edit(DeclarationTVA& declaration, unsigned char* name);

    CPDialogNumTextItem& Amount(short n) { return *mAmounts[size_t(n)]; }

private:
    VUVUserPreferences& mGroup;
    DeclarationTVA mDeclaration;
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mName;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mAnnee, mPeriode;
    std::vector<std::unique_ptr<CPDialogNumTextItem>> mAmounts;
};

// Edits a return and its name; false when cancelled.
bool VUVDeclarationTVADialog(VUVUserPreferences& group, DeclarationTVA& declaration, unsigned char* name);
