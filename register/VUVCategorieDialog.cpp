#include "register/VUVCategorieDialog.h"

#include "core/CPString.h"
#include "records/Categorie.h"
#include "records/VUVUserPreferencesServices.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPResourceSetDialogItems.h"

namespace {

constexpr short kMaxName = 255, kMaxNoCompte = 14;
constexpr short kKindMenu = 57, kPostesMenu = 50, kFamiliesMenu = 73;

// Expense, income, savings: items 1 to 3; an untyped category shows as an expense.
short KindItem(TypeOfCategorie type) {
    if (type <= 1) return 1;
    return type == 2 ? 2 : 3;
}

} // namespace

VUVCategorieDlg::VUVCategorieDlg(const unsigned char* name, const Categorie& categorie,
                                 const VUVCategorieDialogOptions& options)
    : CPDialog(kVUVCategorieDialogId, CPUpdateFilter), mOptions(options) {
    if (!GetDialog()) return;
    mName = std::make_unique<CPDialogTextItem>(this, kCategorieName, name, true, !options.accountNumberMode,
                                               kMaxName);
    mKind = std::make_unique<CPDialogPopUpItem>(this, kCategorieKind, kKindMenu, KindItem(categorie.type));
    mObjectif = std::make_unique<CPDialogNumTextItem>(this, kCategorieObjectif, double(categorie.objectif),
                                                      options.decimals, options.thousands, false);
    CPResourceSet* postes = gUserPrefs ? gUserPrefs->GetPostes() : nullptr;
    if (postes) {
        mPoste = std::make_unique<CPResourceSetPopUpItem>(this, kCategoriePoste, postes, kPostesMenu,
                                                          options.posteId, true, true, true, true, true);
    }
    SetItemEnable(kCategoriePoste, options.withPoste && mPoste);
    mColor = std::make_unique<VUVDialogColorItems>(this, kCategorieColorOn, kCategorieColorName, categorie.colorID);
    CPResourceSet* families = gUserPrefs ? gUserPrefs->GetCatFamilies() : nullptr;
    if (families) {
        mFamily = std::make_unique<CPResourceSetPopUpItem>(this, kCategorieFamily, families, kFamiliesMenu,
                                                           options.familyId, true, true, true, true, true);
    }
    SetItemEnable(kCategorieFamily, options.withFamily && mFamily);
    unsigned char noCompte[256];
    CPStrCopy(categorie.noCompte, noCompte, kMaxNoCompte);
    mNoCompte = std::make_unique<CPDialogTextItem>(this, kCategorieNoCompte, noCompte, false,
                                                   options.accountNumberMode, kMaxNoCompte);
    mNoExportTiers = std::make_unique<CPDialogCheckBox>(this, kCategorieNoExportTiers, categorie.dontExportTiers != 0);
    mNoExportAchatVente =
        std::make_unique<CPDialogCheckBox>(this, kCategorieNoExportAchatVente, categorie.dontExportAchatVente != 0);
    mName->SelectAllText();
}

VUVCategorieDlg::~VUVCategorieDlg() = default;

void VUVCategorieDlg::ItemHit(short item) {
    switch (item) {
    case kCategorieColorOn:
    case kCategorieColorName: mColor->ItemHit(item, &mOptions.position); break;
    // Only one of the two export choices at a time.
    case kCategorieNoExportTiers:
        if (mNoExportTiers->GetValue() && mNoExportAchatVente->GetValue()) mNoExportAchatVente->SetValue(false);
        break;
    case kCategorieNoExportAchatVente:
        if (mNoExportTiers->GetValue() && mNoExportAchatVente->GetValue()) mNoExportTiers->SetValue(false);
        break;
    default: break;
    }
    mColor->Refresh();
}

bool VUVCategorieDlg::Store(unsigned char* name, Categorie& categorie, short* posteId, short* familyId) {
    if (!IsValidDialog()) return false;
    mName->GetText(name);
    categorie.objectif = mObjectif->GetNum();
    categorie.colorID = mColor->GetColorID();
    categorie.type = TypeOfCategorie(mKind->GetValue());
    unsigned char text[256];
    mNoCompte->GetText(text);
    CPStrCopy(CPString(text, kMaxNoCompte), categorie.noCompte);
    categorie.dontExportTiers = mNoExportTiers->GetValue();
    categorie.dontExportAchatVente = mNoExportAchatVente->GetValue();
    if (mOptions.withPoste && mPoste && posteId) *posteId = mPoste->GetValue();
    if (mOptions.withFamily && mFamily && familyId) *familyId = mFamily->GetValue();
    return true;
}

bool VUVCategorieDlg::Edit(unsigned char* name, Categorie& categorie, short* posteId, short* familyId) {
    return VUVRunEntryDialog(*this, mOwnPlace, [&] { return Store(name, categorie, posteId, familyId); },
                             VUVDefaultThen(*this, [&](short item) { ItemHit(item); }));
}

bool VUVCategorieDialog(unsigned char* name, Categorie& record, bool withPoste, CPResourceSet*, short* posteId,
                        bool withFamily, CPResourceSet*, short* familyId, bool accountNumberMode, short decimals,
                        bool thousands, PlatformPoint position) {
    VUVCategorieDialogOptions options;
    options.withPoste = withPoste && posteId;
    options.posteId = posteId ? *posteId : 0;
    options.withFamily = withFamily && familyId;
    options.familyId = familyId ? *familyId : 0;
    options.accountNumberMode = accountNumberMode;
    options.decimals = decimals;
    options.thousands = thousands;
    options.position = position;
    VUVCategorieDlg dialog(name, record, options);
    return dialog.Edit(name, record, posteId, familyId);
}
