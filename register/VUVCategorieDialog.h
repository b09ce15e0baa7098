// The editor of one category: name, kind, objective, colour, accounting account
// number and export choices, and, for the group's categories, the budget post and
// the family the category sits under.
#pragma once

#include "register/VUVColorChooser.h"
#include "register/VUVEntryDialogs.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogNumTextItem;
class CPDialogPopUpItem;
class CPDialogTextItem;
class CPResourceSetPopUpItem;

enum : short {
    kVUVCategorieDialogId = 1004,
    kCategorieName = 4,
    kCategorieKind = 6,
    kCategorieObjectif = 8,
    kCategoriePoste = 10,
    kCategorieColorOn = 11,
    kCategorieColorName = 12,
    kCategorieFamily = 14,
    kCategorieNoCompte = 16,
    kCategorieNoExportTiers = 17,
    kCategorieNoExportAchatVente = 18,
};

// What the caller asks of the dialog besides the record.
struct VUVCategorieDialogOptions {
    bool withPoste = false;       // the post pop-up is enabled and written back
    short posteId = 0;
    bool withFamily = false;      // the family pop-up is enabled and written back
    short familyId = 0;
    bool accountNumberMode = false;  // the chart of accounts: the number is required, not the name
    short decimals = 2;
    bool thousands = false;
    Point position{-1, -1};  // where the colour chooser opens
};

class VUVCategorieDlg : public CPDialog {
public:
    VUVCategorieDlg(const unsigned char* name, const Categorie& categorie, const VUVCategorieDialogOptions& options);
    ~VUVCategorieDlg() override;

    // True when confirmed, with the name, the record and the asked-for ids written.
    bool Edit(unsigned char* name, Categorie& categorie, short* posteId, short* familyId);
    // What a hit does once its default handling has run.
    void ItemHit(short item);
    // OK: false (alert shown) while an item is invalid; else everything is written.
    bool Store(unsigned char* name, Categorie& categorie, short* posteId, short* familyId);

    CPDialogTextItem& Name() { return *mName; }
    CPDialogPopUpItem& Kind() { return *mKind; }
    CPDialogNumTextItem& Objectif() { return *mObjectif; }
    CPDialogTextItem& NoCompte() { return *mNoCompte; }
    CPDialogCheckBox& NoExportTiers() { return *mNoExportTiers; }
    CPDialogCheckBox& NoExportAchatVente() { return *mNoExportAchatVente; }
    CPResourceSetPopUpItem* Poste() { return mPoste.get(); }
    CPResourceSetPopUpItem* Family() { return mFamily.get(); }
    VUVDialogColorItems& Color() { return *mColor; }

private:
    VUVCategorieDialogOptions mOptions;
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mName, mNoCompte;
    std::unique_ptr<CPDialogPopUpItem> mKind;
    std::unique_ptr<CPDialogNumTextItem> mObjectif;
    std::unique_ptr<CPResourceSetPopUpItem> mPoste, mFamily;
    std::unique_ptr<VUVDialogColorItems> mColor;
    std::unique_ptr<CPDialogCheckBox> mNoExportTiers, mNoExportAchatVente;
};
