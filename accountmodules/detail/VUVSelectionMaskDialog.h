// The criteria editor (dialog 1006): a search shown as a list of criteria, one row per
// criterion with a short summary of its condition, and below the list the controls of
// the selected row. Each row owns the value of its criterion while the dialog is open
// and knows how to show, edit, summarise and clear it; the concrete dialogs create the
// rows and move a record in and out of them.
#pragma once

#include "ui/CPDialog.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPResourceSetDialogItems.h"

#include <memory>
#include <string>
#include <vector>

class CPResourceSet;
class CPVariablesProvider;
class CPFunctionsProvider;
class VUVSelectionMaskDialog;
class VUVSelectionMaskItem;

enum : short {
    kSelMaskDialogId = 1006,
    kSelMaskOK = 1,
    kSelMaskCancel = 2,
    kSelMaskSave = 3,
    kSelMaskRename = 4,
    kSelMaskList = 5,
    kSelMaskPopUp = 6,
    kSelMaskFrame = 7,
    kSelMaskClearAll = 40,
};

// The saved-selection pop-up's fixed entries (before the records).
enum : short { kSelMaskEntryEmpty = 1, kSelMaskEntryCustom = 2, kSelMaskEntryDelete = 3 };

// String lists and menus of the editor.
enum : short {
    kSelMaskStrings = 366,
    kSelMaskNameIndex = 15,
    kSelMaskReplaceIndex = 16,
    kSelMaskAllTitleIndex = 17,
    kSelMaskAnyTitleIndex = 18,
    kSelMaskBetweenIndex = 19,
    kSelMaskOneValueIndex = 20,
    kSelMaskTwoValuesIndex = 21,
    kSelMaskSplitIndex = 22,
    kSelMaskAmountStrings = 445,
    kSelMaskMonthTitleIndex = 1,
    kSelMaskAmountBetweenIndex = 4,
    kSelMaskGroupStrings = 626,
    kSelMaskVatAmountIndex = 21,
    kSelMaskStatusStrings = 350,
    kSelMaskSelectionsMenu = 42,
    kSelMaskDirectionMenu = 38,
    kSelMaskAnyAllMenu = 39,
    kSelMaskScopeMenu = 40,
};

// The list of criteria (item 5): each row's heading in the row's style and, beside it,
// its summary; a row without condition has its heading in grey. Delete asks the
// dialog to clear the selected row, a double-click asks the row to react.
class VUVSelectionListItem : public CPDialogTextListItem {
public:
    VUVSelectionListItem(VUVSelectionMaskDialog* dialog, short item);
    void HandleKeyDown(unsigned char key, short modifiers) override;
    bool DoubleClick(short row) override;
    void DrawLine(short row, Rect* r, bool selected) override;
    bool ClearAsked() const { return mClearAsked; }
    void ResetClear() { mClearAsked = false; }

private:
    VUVSelectionMaskDialog* mOwner;
    bool mClearAsked = false;
};

class VUVSelectionMaskDialog : public CPDialog {
public:
    static constexpr short kMaxRows = 32;

    // The saved selections, whether rename (item 4) is shown in place of save (item 3),
    // the remembered position (may be null).
    VUVSelectionMaskDialog(CPResourceSet& selections, bool rename, Point* position);
    ~VUVSelectionMaskDialog() override;

    virtual void SetCustomSelection() = 0;
    virtual void GetCustomSelection() = 0;
    virtual CPVariablesProvider* GetVariables() = 0;
    virtual CPResourceSet* GetDico() = 0;
    virtual bool SaveSelection(unsigned char* name) = 0;
    virtual void ChooseSelection(short id) = 0;

    // Rows register in creation order; the row number is returned (from 0).
    short AddRow(VUVSelectionMaskItem* row);
    void RemoveRow(VUVSelectionMaskItem* row);
    short GetNbOfRows() const { return mRowCount; }
    VUVSelectionMaskItem* GetRow(short row) const;
    // The selected row; -1 when none.
    short GetSelectedRow();
    void SelectRow(short row);

    // Redraws one row (its summary and the text a screen reader reads).
    void RefreshCell(short row);
    void RefreshCells();
    // Clears the editing area so that the next row draws on a clean place.
    void InvalDetailRect(CPGraphicEnv* env);
    void ClearRows();

    VUVSelectionListItem& GetList() { return mList; }
    CPResourceSetPopUpItem& GetPopUp() { return mPopUp; }
    CPResourceSet& GetSelections() { return mSelections; }
    bool DoubleClickAsked() const { return mDoubleClick; }
    void SetDoubleClick(bool asked) { mDoubleClick = asked; }
    // The entry the pop-up shows (fixed entries first, then the records).
    short GetPopUpEntry() { return mPopUp.GetEntry(); }
    void SetPopUpEntry(short entry);
    bool RenameShown() const { return mRename; }

protected:
    CPResourceSet& mSelections;
    VUVSelectionListItem mList;
    CPResourceSetPopUpItem mPopUp;
    VUVSelectionMaskItem* mRows[kMaxRows] = {};
    short mRowCount = 0;
    bool mDoubleClick = false;
    Point* mPosition;
    bool mRename;
};

// The dialog of one record type: moving a record in and out of the rows and editing it.
template <class T> class VUVSelectionMaskDialog_T : public VUVSelectionMaskDialog {
public:
    using VUVSelectionMaskDialog::VUVSelectionMaskDialog;
    // ssopDefault: the split-lines value shown when the record's flag is clear.
    virtual void SetSelectionMask(T& mask, bool ssopDefault) = 0;
    virtual void GetSelectionMask(T* mask) = 0;
    virtual bool EditSelectionMask(unsigned char* name, T& mask, bool scope, bool split, bool ssopDefault) = 0;
};

// One row of the criteria list.
class VUVSelectionMaskItem {
public:
    enum : unsigned char { kBold = 1, kItalic = 2 };
    VUVSelectionMaskItem(VUVSelectionMaskDialog* dialog, short listId, short index);
    virtual ~VUVSelectionMaskItem();
    VUVSelectionMaskItem(const VUVSelectionMaskItem&) = delete;
    VUVSelectionMaskItem& operator=(const VUVSelectionMaskItem&) = delete;

    virtual void GetRubriqueStr(unsigned char* text);
    // The summary of the condition, fitted to width pixels; empty for no condition.
    virtual void GetSelectionStr(unsigned char* text, short width);
    virtual unsigned char GetStyle() { return mStyle; }
    // Edits the row until another row or a dialog button is chosen: the item that ended it.
    virtual short HandleItemsAction();
    // One turn: 0 ends the editing, 1 the row was cleared, 2 a control changed.
    virtual short HandleItemsAction(short* item);
    virtual void UpdateItems() {}
    // A control of this row was used; true ends the editing.
    virtual bool HandleItemAction(short item);
    virtual void Clear() = 0;
    virtual void DoubleClick() = 0;

    short GetRow() const { return mRow; }
    VUVSelectionMaskDialog* GetDialog() const { return mDialog; }

protected:
    // The editing frame of every family: its items shown, controls built from the
    // values, values read back from them, controls gone.
    virtual void ShowItems(bool show) = 0;
    virtual void BuildControls() = 0;
    virtual void LoadControls() = 0;
    virtual void ReadControls() = 0;
    virtual void DestroyControls() = 0;
    // After each turn (limit rows: the kind pop-up follows).
    virtual void AfterTurn(short) {}
    // The static heading of an item, in the dialog's characters.
    void SetItemText(short item, const unsigned char* text);

    VUVSelectionMaskDialog* mDialog;
    unsigned char mRubrique[256];
    unsigned char mStyle = kBold;
    short mRow;
};

// ---- limits: a condition kind (1 none, 2 equal, 3 different, 4 between, 5 outside,
// 6 from, 7 up to) and up to two values.
struct VUVSelMaskLimitItems {
    short heading, kindText, kindPopUp, first, firstLabel, between, second, secondLabel;
};

class VUVSelMaskLimitItem : public VUVSelectionMaskItem {
public:
    VUVSelMaskLimitItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu);
    ~VUVSelMaskLimitItem() override;
    void GetSelectionStr(unsigned char* text, short width) override;
    void UpdateItems() override;
    void Clear() override;
    void DoubleClick() override;
    short GetKind() const { return mKind; }
    // After a turn: 1 puts the kind back on its first entry; 0 and 2 take it from the pop-up.
    virtual void HandleAction(short result);

protected:
    static constexpr VUVSelMaskLimitItems kLimitItems{13, 14, 15, 16, 17, 18, 19, 20};
    virtual const VUVSelMaskLimitItems& Items() const { return kLimitItems; }
    virtual short BetweenList() const { return kSelMaskStrings; }
    virtual short BetweenIndex() const { return kSelMaskBetweenIndex; }
    // The value fields, made for each editing; their texts for summaries.
    virtual CPDialogTextItem* MakeValueItem(short item, short n) = 0;
    virtual void LoadValue(CPDialogTextItem& field, short n) = 0;
    virtual void ReadValue(CPDialogTextItem& field, short n) = 0;
    virtual void ValueText(short n, unsigned char* text) = 0;
    virtual void ClearValues() = 0;
    virtual void ShowHeading();

    void ShowItems(bool show) override;
    void BuildControls() override;
    void LoadControls() override;
    void ReadControls() override;
    void DestroyControls() override;
    void AfterTurn(short result) override { HandleAction(result); }
    // The summary of kind and values with the kind menu's text.
    void Summary(unsigned char* text);

    short mKind = 1;
    short mKindMenu;
    Point mChooser{-1, -1};
    std::unique_ptr<CPDialogComboItem> mKindCombo;
    std::unique_ptr<CPDialogTextItem> mFirst, mSecond;
};

// Two texts of a capacity.
class VUVSelMaskTextLimitItem : public VUVSelMaskLimitItem {
public:
    VUVSelMaskTextLimitItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu,
                            short capacity);
    // Stores the kind, the first text for kinds above 1 and the second for 4 and 5.
    void SetTexts(short kind, const unsigned char* first, const unsigned char* second);
    void GetTexts(short* kind, unsigned char* first, unsigned char* second);

protected:
    CPDialogTextItem* MakeValueItem(short item, short n) override;
    void LoadValue(CPDialogTextItem& field, short n) override;
    void ReadValue(CPDialogTextItem& field, short n) override;
    void ValueText(short n, unsigned char* text) override;
    void ClearValues() override;
    short mCapacity;
    unsigned char mTexts[2][256] = {};
};

class VUVSelMaskDateItem : public VUVSelMaskTextLimitItem {
public:
    VUVSelMaskDateItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu);
    void SetDate(short kind, unsigned char* first, unsigned char* second) { SetTexts(kind, first, second); }
    void GetDate(short* kind, unsigned char* first, unsigned char* second) { GetTexts(kind, first, second); }

protected:
    CPDialogTextItem* MakeValueItem(short item, short n) override;
};

class VUVSelMaskNoPieceItem : public VUVSelMaskTextLimitItem {
public:
    VUVSelMaskNoPieceItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu);
    void SetNumero(short kind, unsigned char* first, unsigned char* second) { SetTexts(kind, first, second); }
    void GetNumero(short* kind, unsigned char* first, unsigned char* second) { GetTexts(kind, first, second); }
};

class VUVSelMaskNoChequeItem : public VUVSelMaskTextLimitItem {
public:
    VUVSelMaskNoChequeItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu);
    void SetNumero(short kind, unsigned char* first, unsigned char* second) { SetTexts(kind, first, second); }
    void GetNumero(short* kind, unsigned char* first, unsigned char* second) { GetTexts(kind, first, second); }
};

class VUVSelMaskReleveItem : public VUVSelMaskTextLimitItem {
public:
    VUVSelMaskReleveItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu);
    void SetReleve(short kind, unsigned char* first, unsigned char* second) { SetTexts(kind, first, second); }
    void GetReleve(short* kind, unsigned char* first, unsigned char* second) { GetTexts(kind, first, second); }
};

class VUVSelMaskLongItem : public VUVSelMaskLimitItem {
public:
    VUVSelMaskLongItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu);
    void SetLong(short kind, long first, long second);
    void GetLong(short* kind, long* first, long* second);
    void GetLong(short* kind, short* first, short* second);

protected:
    CPDialogTextItem* MakeValueItem(short item, short n) override;
    void LoadValue(CPDialogTextItem& field, short n) override;
    void ReadValue(CPDialogTextItem& field, short n) override;
    void ValueText(short n, unsigned char* text) override;
    void ClearValues() override { mValues[0] = mValues[1] = 0; }
    long mValues[2] = {};
};

class VUVSelMaskMontantItem : public VUVSelMaskLimitItem {
public:
    VUVSelMaskMontantItem(VUVSelectionMaskDialog* dialog, short listId, short index, short kindMenu);
    void SetMontant(short kind, double first, double second);
    void GetMontant(short* kind, double* first, double* second);

protected:
    CPDialogTextItem* MakeValueItem(short item, short n) override;
    void LoadValue(CPDialogTextItem& field, short n) override;
    void ReadValue(CPDialogTextItem& field, short n) override;
    void ValueText(short n, unsigned char* text) override;
    void ClearValues() override { mValues[0] = mValues[1] = 0; }
    double mValues[2] = {};
};

// An amount with its direction (1 either, 2 expenses, 3 income), expenses shown as
// magnitudes.
class VUVSelMaskDepRecItem : public VUVSelMaskMontantItem {
public:
    VUVSelMaskDepRecItem(VUVSelectionMaskDialog* dialog, short kindMenu);
    ~VUVSelMaskDepRecItem() override;
    void GetRubriqueStr(unsigned char* text) override;
    void GetSelectionStr(unsigned char* text, short width) override;
    void Clear() override;
    void DoubleClick() override;
    // Record values: expenses negative.
    void SetMontant(short direction, short kind, double min, double max);
    void GetMontant(short* direction, short* kind, double* min, double* max);
    short GetDirection() const { return mDirection; }

protected:
    static constexpr VUVSelMaskLimitItems kAmountItems{0, 26, 27, 28, 29, 30, 31, 32};
    const VUVSelMaskLimitItems& Items() const override { return kAmountItems; }
    short BetweenList() const override { return kSelMaskAmountStrings; }
    short BetweenIndex() const override { return kSelMaskAmountBetweenIndex; }
    void ShowHeading() override {}
    void ShowItems(bool show) override;
    void BuildControls() override;
    void LoadControls() override;
    void ReadControls() override;
    void DestroyControls() override;
    short mDirection = 1;
    std::unique_ptr<CPDialogComboItem> mDirectionCombo;
};

class VUVSelMaskDepRecTvaItem : public VUVSelMaskDepRecItem {
public:
    using VUVSelMaskDepRecItem::VUVSelMaskDepRecItem;
    void GetRubriqueStr(unsigned char* text) override;
};

// ---- lists: a read-only summary and a choose button.
class VUVSelMaskListItem;

// The summary field of list rows: Delete clears the row, the arrows do nothing, any
// other character opens the row's chooser; a click selects the whole text.
class VUVSelMaskListText : public CPDialogTextItem {
public:
    VUVSelMaskListText(VUVSelMaskListItem* row, CPDialog* dialog, short item);
    bool CharFilter(short modifiers, unsigned char* key) override;
    bool HandleMouseDown() override;

private:
    VUVSelMaskListItem* mRow;
};

class VUVSelMaskListItem : public VUVSelectionMaskItem {
public:
    using VUVSelectionMaskItem::VUVSelectionMaskItem;
    ~VUVSelMaskListItem() override;
    void DoubleClick() override;
    bool HandleItemAction(short item) override;
    // Opens the row's chooser (key 0: none typed); true when the choice changed.
    virtual bool ChooseItems(unsigned char key, short modifiers) = 0;
    // The names of the condition, for the summary.
    virtual std::vector<std::string> Names() = 0;
    void GetSelectionStr(unsigned char* text, short width) override;
    // Refills and selects the summary field after a choice.
    void ChoiceMade();

protected:
    void ShowItems(bool show) override;
    void BuildControls() override;
    void LoadControls() override;
    void ReadControls() override {}
    void DestroyControls() override { mText.reset(); }
    std::unique_ptr<VUVSelMaskListText> mText;
};

class VUVSelMaskResItem : public VUVSelMaskListItem {
public:
    VUVSelMaskResItem(VUVSelectionMaskDialog* dialog, short listId, short index, CPResourceSet* set);
    void Clear() override { mIds.clear(); }
    // From a handle of a 16-bit count and the ids (null: no condition).
    void SetSelection(char** ids);
    // Into the caller's handle, in the same form (a null handle is made).
    void GetSelection(char*** ids);
    bool ChooseItems(unsigned char key, short modifiers) override;
    std::vector<std::string> Names() override;
    const std::vector<short>& GetIds() const { return mIds; }

private:
    CPResourceSet* mSet;
    std::vector<short> mIds;
};

class VUVSelMaskMonthItem : public VUVSelMaskListItem {
public:
    VUVSelMaskMonthItem(VUVSelectionMaskDialog* dialog, short listId, short index);
    void Clear() override;
    void SetMonths(unsigned char* months);
    void SetMonths(bool* months);
    void GetMonths(unsigned char* months);
    void GetMonths(bool* months);
    bool ChooseItems(unsigned char key, short modifiers) override;
    std::vector<std::string> Names() override;

private:
    bool mMonths[12];
};

// ---- states: one to three boxes.
class VUVSelMaskStateItem : public VUVSelectionMaskItem {
public:
    // labels: (list, index) of each box; the boxes' reset values are all ticked.
    VUVSelMaskStateItem(VUVSelectionMaskDialog* dialog, short listId, short index, short boxes,
                        const short labels[][2]);
    ~VUVSelMaskStateItem() override;
    void GetSelectionStr(unsigned char* text, short width) override;
    void Clear() override;
    void DoubleClick() override {}
    // The boxes the row does not have stay set.
    void SetState(bool a, bool b, bool c);
    // Whether one of the row's boxes is clear.
    bool GetState(bool* a, bool* b, bool* c);
    bool GetState(unsigned char* a, unsigned char* b, unsigned char* c);

protected:
    void ShowItems(bool show) override;
    void BuildControls() override;
    void LoadControls() override;
    void ReadControls() override;
    void DestroyControls() override;
    short mBoxes;
    unsigned char mLabels[3][256] = {};
    bool mStates[3] = {true, true, true};
    std::unique_ptr<CPDialogCheckBox> mChecks[3];
};

class VUVSelMaskStatusOpItem : public VUVSelMaskStateItem {
public:
    VUVSelMaskStatusOpItem(VUVSelectionMaskDialog* dialog, short listId, short index);
};

class VUVSelMaskEtatFactureItem : public VUVSelMaskStateItem {
public:
    VUVSelMaskEtatFactureItem(VUVSelectionMaskDialog* dialog, short listId, short index);
};

class VUVSelMaskBoolItem : public VUVSelMaskStateItem {
public:
    VUVSelMaskBoolItem(VUVSelectionMaskDialog* dialog, short listId, short index);
};

// ---- texts
class VUVSelMaskReferenceItem : public VUVSelectionMaskItem {
public:
    VUVSelMaskReferenceItem(VUVSelectionMaskDialog* dialog, short listId, short index);
    ~VUVSelMaskReferenceItem() override;
    void GetSelectionStr(unsigned char* text, short width) override;
    void Clear() override { mText[0] = 0; }
    void DoubleClick() override;
    void SetReference(unsigned char* text);
    void GetReference(unsigned char* text);

protected:
    void ShowItems(bool show) override;
    void BuildControls() override;
    void LoadControls() override;
    void ReadControls() override;
    void DestroyControls() override { mField.reset(); }
    unsigned char mText[256] = {};
    std::unique_ptr<CPDialogTextItem> mField;
};

// A label pattern whose alternatives are separated by | (any) or & (all) on screen and
// by 0xC2 in the record; variables stand between 0xC7 and 0xC8.
class VUVSelMaskLibelleItem : public VUVSelMaskReferenceItem {
public:
    VUVSelMaskLibelleItem(VUVSelectionMaskDialog* dialog, short listId, short index);
    ~VUVSelMaskLibelleItem() override;
    bool HandleItemAction(short item) override;
    void Clear() override;
    void SetLibelle(short kind, uint8_t listOperator, unsigned char* text);
    // The variables replaced by their values and the separator back to 0xC2; the kind
    // is left as it is.
    void GetLibelle(short* kind, uint8_t* listOperator, unsigned char* text, CPVariablesProvider& variables);
    uint8_t GetOperator() const { return mOperator; }

protected:
    void ShowItems(bool show) override;
    void BuildControls() override;
    void LoadControls() override;
    void ReadControls() override;
    void DestroyControls() override;
    // Every separator of the other mode turned into this mode's.
    void SwitchSeparators();
    unsigned char Separator() const;
    uint8_t mOperator = 1; // any
    std::unique_ptr<CPDialogPopUpItem> mMode;
    std::unique_ptr<CPDialogItem> mVariables;
};

// Where the search looks (1-4) and whether split lines are examined.
class VUVSelMaskSearchItem : public VUVSelectionMaskItem {
public:
    VUVSelMaskSearchItem(VUVSelectionMaskDialog* dialog, short listId, short index);
    ~VUVSelMaskSearchItem() override;
    void GetSelectionStr(unsigned char* text, short width) override;
    void Clear() override;
    void DoubleClick() override;
    void SetAllowed(bool scope, bool split) { mScopeAllowed = scope, mSplitAllowed = split; }
    void SetSearch(short scope, bool split) { mScope = scope, mSplit = split; }
    void GetSearch(short* scope, bool* split) const { *scope = mScope, *split = mSplit; }

protected:
    void ShowItems(bool show) override;
    void BuildControls() override;
    void LoadControls() override;
    void ReadControls() override;
    void DestroyControls() override;
    short mScope = 1;
    bool mSplit = true;
    bool mScopeAllowed = false, mSplitAllowed = false;
    Point mChooser{-1, -1};
    std::unique_ptr<CPDialogComboItem> mScopeCombo;
    std::unique_ptr<CPDialogCheckBox> mSplitBox;
};
