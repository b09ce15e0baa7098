// The small editors of the group's shared tables: an analytic allocation (name,
// objective, colour), a budget post (name, colour), and the formula the budget
// applies to its chosen cells with the chooser of the formula's functions.
#pragma once

#include "register/VUVColorChooser.h"
#include "register/VUVEntryDialogs.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogNumTextItem;
class CPDialogTextItem;
struct Poste;

enum : short {
    kVUVAffectationDialogId = 1045,
    kAffectationName = 4,
    kAffectationObjectif = 6,
    kAffectationColorOn = 7,
    kAffectationColorName = 8,
};
enum : short {
    kVUVPosteDialogId = 1028,
    kPosteName = 4,
    kPosteColorOn = 5,
    kPosteColorName = 6,
};
enum : short {
    kVUVBudgetApplyDialogId = 1031,
    kBudgetFormula = 4,
    kBudgetChooseFunction = 5,
    kBudgetInsertMoyenne = 6,
    kBudgetInsertRealise = 7,
};

class VUVAffectationDlg : public CPDialog {
public:
    VUVAffectationDlg(const unsigned char* name, const Affectation& affectation, short decimals, bool thousands,
                      Point position);
    ~VUVAffectationDlg() override;

    bool Edit(unsigned char* name, Affectation& affectation);
    void ItemHit(short item);
    // OK: false (alert shown) while an item is invalid.
    bool Store(unsigned char* name, Affectation& affectation);

    CPDialogTextItem& Name() { return *mName; }
    CPDialogNumTextItem& Objectif() { return *mObjectif; }
    VUVDialogColorItems& Color() { return *mColor; }

private:
    Point mPosition;
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mName;
    std::unique_ptr<CPDialogNumTextItem> mObjectif;
    std::unique_ptr<VUVDialogColorItems> mColor;
};

class VUVPosteDlg : public CPDialog {
public:
    VUVPosteDlg(const unsigned char* name, const Poste& poste, Point position);
    ~VUVPosteDlg() override;

    bool Edit(unsigned char* name, Poste& poste);
    void ItemHit(short item);
    // OK: false (alert shown) while the name is empty; the reserved words stay.
    bool Store(unsigned char* name, Poste& poste);

    CPDialogTextItem& Name() { return *mName; }
    VUVDialogColorItems& Color() { return *mColor; }

private:
    Point mPosition;
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mName;
    std::unique_ptr<VUVDialogColorItems> mColor;
};

class VUVBudgetApplyDlg : public CPDialog {
public:
    explicit VUVBudgetApplyDlg(const unsigned char* formula);
    ~VUVBudgetApplyDlg() override;

    bool Edit(unsigned char* formula);
    // The function chooser (5) and the two ready-made pieces (6, 7) insert their text
    // at the formula's insertion point.
    void ItemHit(short item);
    // OK: false (alert shown) while the formula is empty.
    bool Store(unsigned char* formula);

    CPDialogTextItem& Formula() { return *mFormula; }

private:
    Point mOwnPlace{-1, -1};
    std::unique_ptr<CPDialogTextItem> mFormula;
};

bool VUVUserPosteDialog(unsigned char* name, Poste& record, PlatformPoint position);
// The formula the budget applies to its chosen cells, in and out; true when confirmed.
bool VUVUserBudgetApplyDialog(unsigned char* formula);
// One of the budget's functions or of the standard ones, its call put in text; false
// when cancelled.
bool VUVUserBudgetChooseFunctionDialog(unsigned char* text);
