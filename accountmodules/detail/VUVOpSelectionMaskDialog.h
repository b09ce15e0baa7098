// The criteria editor of operations: its seventeen rows over an account's or the
// group's tables, the editing loop with the saved selections of the document (load,
// come back to the search being composed, clear, delete, rename, save), and the entry
// functions that edit a selection record against an account or the group.
#pragma once

#include "accountmodules/detail/VUVSelectionHandlers.h"
#include "accountmodules/detail/VUVSelectionMaskDialog.h"
#include "records/VUVSelectionMask.h"

#include <memory>

class VUVOpSelectionMaskDialog : public VUVSelectionMaskDialog_T<VUVSelectionMask> {
public:
    // The handler must answer with a saved-selection set.
    VUVOpSelectionMaskDialog(VUVSelectionHandler& handler, CPResourceSet& selections, bool rename, Point* position);
    ~VUVOpSelectionMaskDialog() override;

    void SetCustomSelection() override;
    void GetCustomSelection() override;
    CPVariablesProvider* GetVariables() override { return mHandler.GetVariables(); }
    CPResourceSet* GetDico() override { return mHandler.GetDico(); }
    bool SaveSelection(unsigned char* name) override;
    void ChooseSelection(short id) override;
    void SetSelectionMask(VUVSelectionMask& mask, bool ssopDefault) override;
    void GetSelectionMask(VUVSelectionMask* mask) override;
    bool EditSelectionMask(unsigned char* name, VUVSelectionMask& mask, bool scope, bool split,
                           bool ssopDefault) override;

    // The name of the saved selection last loaded or saved.
    const unsigned char* GetName() const { return mName; }
    bool HasCustomSelection() const { return mCustom != nullptr; }

protected:
    // The rows in list order: the account puts the cheque row before the modes, the
    // group after them.
    void CreateRows(bool chequeFirst);
    void SetTitleName(const unsigned char* name);
    // The pop-up's choice, by the entry it shows now.
    void PopUpChanged();
    void DeleteSelections();

    VUVSelectionHandler& mHandler;
    std::unique_ptr<VUVSelectionMask> mCustom;
    unsigned char mName[256] = {0};
    Point mOwnPlace{-1, -1};

    VUVSelMaskLibelleItem* mLibelle = nullptr;
    VUVSelMaskNoPieceItem* mPiece = nullptr;
    VUVSelMaskDepRecItem* mMontant = nullptr;
    VUVSelMaskDateItem* mDate = nullptr;
    VUVSelMaskNoChequeItem* mCheque = nullptr;
    VUVSelMaskResItem* mModes = nullptr;
    VUVSelMaskResItem* mCategories = nullptr;
    VUVSelMaskResItem* mAffectations = nullptr;
    VUVSelMaskResItem* mTiers = nullptr;
    VUVSelMaskResItem* mAffaires = nullptr;
    VUVSelMaskMonthItem* mMonths = nullptr;
    VUVSelMaskStatusOpItem* mStatus = nullptr;
    VUVSelMaskDateItem* mDatePointe = nullptr;
    VUVSelMaskReleveItem* mReleve = nullptr;
    VUVSelMaskResItem* mTauxTva = nullptr;
    VUVSelMaskDepRecTvaItem* mMontantTva = nullptr;
    VUVSelMaskSearchItem* mSearch = nullptr;
};

class VUVCompteSelectionMaskDialog : public VUVOpSelectionMaskDialog {
public:
    VUVCompteSelectionMaskDialog(VUVSelectionHandler& handler, CPResourceSet& selections, bool rename,
                                 Point* position);
};

class VUVUserSelectionMaskDialog : public VUVOpSelectionMaskDialog {
public:
    VUVUserSelectionMaskDialog(VUVSelectionHandler& handler, CPResourceSet& selections, bool rename,
                               Point* position);
};

// Edit the record against the account's or the group's tables: the selection's name
// (may be null; may be changed), the record (in and out), whether rename is shown in
// place of save, whether the search row offers scope entries 2 to 4 and its split-lines
// box, and the split-lines value shown when the record's flag is clear. true when the
// user confirmed; the record then holds the edited search.
bool VUVCompteSelectionDialog(VUVCompte* compte, unsigned char* name, VUVSelectionMask* mask, bool rename,
                              bool scope, bool split, bool ssopDefault);
bool VUVUserSelectionDialog(VUVUserPreferences& group, unsigned char* name, VUVSelectionMask* mask, bool rename,
                            bool scope, bool split, bool ssopDefault);

// The editor the selection module opens: the account's form, the group's without one.
bool VUVEditSelection(VUVCompteServices* compte, unsigned char* name, VUVSelectionMask& mask, bool rename,
                      bool scope, bool split, bool ssopDefault);
