#include "register/VUVAffectationDialogs.h"

#include "core/CPFormula.h"
#include "core/CPString.h"
#include "group/VUVBudgetFunctions.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "register/VUVDialogLoop.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPFormulaChoosers.h"

#include <functional>

namespace {

constexpr short kMaxText = 255;
// The ready-made pieces: a function name (list 350) and its arguments (list 444).
constexpr short kNamesStrings = 350, kMoyenneIndex = 64, kRealiseIndex = 66;
constexpr short kArgumentsStrings = 444, kMoyenneArgsIndex = 13, kRealiseArgsIndex = 14;

// The loop of the two colour editors: the default handling, then the colour items.
template <class Dialog> bool RunColorDialog(Dialog& dialog, Point& ownPlace, std::function<bool()> store) {
    if (!dialog.GetDialog()) return false;
    CPStackDialogPos place(&dialog, VUVEntryDialogPlace(ownPlace));
    return VUVRunDialog(dialog, store, [&](short item) {
        if (VUVDefaultAction(dialog, item)) return true;
        dialog.ItemHit(item);
        return false;
    });
}

} // namespace

// ---- allocation

VUVAffectationDlg::VUVAffectationDlg(const unsigned char* name, const Affectation& affectation, short decimals,
                                     bool thousands, Point position)
    : CPDialog(kVUVAffectationDialogId, CPUpdateFilter), mPosition(position) {
    if (!GetDialog()) return;
    mName = std::make_unique<CPDialogTextItem>(this, kAffectationName, name, true, true, kMaxText);
    mObjectif = std::make_unique<CPDialogNumTextItem>(this, kAffectationObjectif, double(affectation.objectif),
                                                      decimals, thousands, false);
    mColor = std::make_unique<VUVDialogColorItems>(this, kAffectationColorOn, kAffectationColorName,
                                                   affectation.colorID);
    mName->SelectAllText();
}

VUVAffectationDlg::~VUVAffectationDlg() = default;

void VUVAffectationDlg::ItemHit(short item) {
    mColor->ItemHit(item, &mPosition);
    mColor->Refresh();
}

bool VUVAffectationDlg::Store(unsigned char* name, Affectation& affectation) {
    if (!IsValidDialog()) return false;
    mName->GetText(name);
    affectation.objectif = mObjectif->GetNum();
    affectation.colorID = mColor->GetColorID();
    return true;
}

bool VUVAffectationDlg::Edit(unsigned char* name, Affectation& affectation) {
    return RunColorDialog(*this, mOwnPlace, [&] { return Store(name, affectation); });
}

bool VUVAffectationDialog(unsigned char* name, Affectation& record, short decimals, bool thousands,
                          PlatformPoint position) {
    VUVAffectationDlg dialog(name, record, decimals, thousands, position);
    return dialog.Edit(name, record);
}

// ---- budget post

VUVPosteDlg::VUVPosteDlg(const unsigned char* name, const Poste& poste, Point position)
    : CPDialog(kVUVPosteDialogId, CPUpdateFilter), mPosition(position) {
    if (!GetDialog()) return;
    mName = std::make_unique<CPDialogTextItem>(this, kPosteName, name, true, true, kMaxText);
    mColor = std::make_unique<VUVDialogColorItems>(this, kPosteColorOn, kPosteColorName, poste.colorID);
    mName->SelectAllText();
}

VUVPosteDlg::~VUVPosteDlg() = default;

void VUVPosteDlg::ItemHit(short item) {
    mColor->ItemHit(item, &mPosition);
    mColor->Refresh();
}

bool VUVPosteDlg::Store(unsigned char* name, Poste& poste) {
    if (!IsValidDialog()) return false;
    mName->GetText(name);
    poste.colorID = mColor->GetColorID();
    return true;
}

bool VUVPosteDlg::Edit(unsigned char* name, Poste& poste) {
    return RunColorDialog(*this, mOwnPlace, [&] { return Store(name, poste); });
}

bool VUVUserPosteDialog(unsigned char* name, Poste& record, PlatformPoint position) {
    VUVPosteDlg dialog(name, record, position);
    return dialog.Edit(name, record);
}

// ---- budget formula

VUVBudgetApplyDlg::VUVBudgetApplyDlg(const unsigned char* formula)
    : CPDialog(kVUVBudgetApplyDialogId, CPUpdateFilter) {
    if (!GetDialog()) return;
    mFormula = std::make_unique<CPDialogTextItem>(this, kBudgetFormula, formula, true, true, kMaxText);
    mFormula->SelectAllText();
}

VUVBudgetApplyDlg::~VUVBudgetApplyDlg() = default;

void VUVBudgetApplyDlg::ItemHit(short item) {
    switch (item) {
    case kBudgetChooseFunction: {
        unsigned char text[256] = {0};
        if (VUVUserBudgetChooseFunctionDialog(text)) mFormula->InsertText(text);
        break;
    }
    case kBudgetInsertMoyenne:
    case kBudgetInsertRealise: {
        const bool moyenne = item == kBudgetInsertMoyenne;
        const CPString piece(CPString(kNamesStrings, moyenne ? kMoyenneIndex : kRealiseIndex),
                             CPString(kArgumentsStrings, moyenne ? kMoyenneArgsIndex : kRealiseArgsIndex));
        unsigned char text[256];
        piece.GetString(text);
        mFormula->InsertText(text);
        break;
    }
    default: break;
    }
}

bool VUVBudgetApplyDlg::Store(unsigned char* formula) {
    if (!IsValidDialog()) return false;
    mFormula->GetText(formula);
    return true;
}

bool VUVBudgetApplyDlg::Edit(unsigned char* formula) {
    return VUVRunEntryDialog(*this, mOwnPlace, [&] { return Store(formula); },
                             VUVDefaultThen(*this, [&](short item) { ItemHit(item); }));
}

bool VUVUserBudgetApplyDialog(unsigned char* formula) {
    VUVBudgetApplyDlg dialog(formula);
    return dialog.Edit(formula);
}

bool VUVUserBudgetChooseFunctionDialog(unsigned char* text) {
    // The budget's functions over the standard ones; nothing is evaluated here.
    CPStandardFunctions standard;
    VUVBudgetFunctions functions(&standard, nullptr);
    VUVUserServices* group = VUVGetUserServices();
    Point own{-1, -1};
    Point* where = group && group->GetEnumerationPos() ? group->GetEnumerationPos() : &own;
    short function = 0;
    unsigned char result[256] = {0};
    if (!CPChooseFunctionDialog(CPString(kCPChooserPrompts, kCPChooseFunctionPromptIndex), &functions, &function,
                                result, where, 0, 0))
        return false;
    CPStrCopy(result, text);
    return true;
}
