// Forms: a scrolling view filled with typed items that place themselves through the
// container they are created in (an arranger), from pixel values or layout codes
// (below the previous item, next line, up to the right margin...). The form runs one
// editing cycle over its items: load, remember, focus, report every user action as an
// item event, tell whether anything changed or is invalid, and answer the form
// commands 800 to 808. Forms nest through sub-form items (ui/CPFormViewContainers.h).
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPScrollerView.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPWindowOwner.h"

#include <cstdint>
#include <vector>

class CPFormView;
class CPFormViewItem;
class CPFormViewSubForm;
class CPFormViewTextField;
class CPTextFieldBase;
class CPResourceSet;
class CPWindow;
struct CPWindowPos;
class PlatformTimer;

enum CPFormViewItemType : uint8_t {
    kCPFormNoItem = 0,
    kCPFormPushButton = 1,
    kCPFormRadioButton = 2,
    kCPFormCheckBox = 3,
    kCPFormPopUp = 4,
    kCPFormPullDown = 5,
    kCPFormStaticText = 6,
    kCPFormTextField = 7,
    kCPFormList = 8,
    kCPFormImage = 9,
    kCPFormBox = 10,
    kCPFormTab = 11,
    kCPFormSubForm = 12,
};

enum CPFormViewEvent : uint8_t {
    kCPFormInitEvent = 1,
    kCPFormButtonClicked = 2,
    kCPFormValueChanged = 3,
    kCPFormSelectionChanged = 4,
    kCPFormBecameKeyResponder = 5,
    kCPFormBeganEditing = 6,
    kCPFormTextChanged = 7,
    kCPFormEndedEditing = 8,
};

// Layout codes handed to item constructors in place of pixel values.
enum : short {
    kCPFormDefault = -10,      // left margin, first line, default width or height
    kCPFormSameLeft = -11,     // left: as the previous item; top: as the previous item; width: to the right margin
    kCPFormAfter = -12,        // left: after the previous item; top: below it; width: to the items' right edge
    kCPFormFirstLine = -13,    // top; left: after the previous item at the tab distance
    kCPFormNextLine = -14,     // top; left: at the right margin
    kCPFormSameLine = -15,     // top; left: right edges aligned
    kCPFormBefore = -16,       // left: before the previous item
    kCPFormCentred = -17,      // left
};

// Form commands.
enum : uint32_t {
    kCPFormOKCommand = 800,
    kCPFormCancelCommand = 801,
    kCPFormApplyCommand = 802,
    kCPFormRevertCommand = 803,
    kCPFormDefaultCommand = 804,
    kCPFormNextCommand = 805,
    kCPFormPreviousCommand = 806,
    kCPFormFirstCommand = 807,
    kCPFormLastCommand = 808,
};

class CPFormViewItemsArranger {
public:
    explicit CPFormViewItemsArranger(CPFormViewItemsArranger* parent = nullptr) : fParent(parent) {}
    virtual ~CPFormViewItemsArranger();
    CPFormViewItemsArranger(const CPFormViewItemsArranger&) = delete;
    CPFormViewItemsArranger& operator=(const CPFormViewItemsArranger&) = delete;

    virtual CPPane* GetPane() = 0;
    virtual short GetDefaultHMargin() { return 15; }
    virtual short GetDefaultVMargin() { return 15; }
    virtual short GetDefaultFirstLine() { return 5; }
    virtual short GetDefaultLineHeight() { return 32; }
    virtual short GetDefaultHSpaceBetweenItems(CPFormViewItemType previous, CPFormViewItemType next);
    virtual short GetDefaultVSpaceBetweenItems(CPFormViewItemType previous, CPFormViewItemType next);
    virtual short GetDefaultTabBetweenItems(CPFormViewItemType, CPFormViewItemType) { return 30; }
    virtual short GetDefaultItemHeight(CPFormViewItemType type);
    virtual short GetDefaultItemWidth(CPFormViewItemType type);
    virtual short GetDefaultItemVPos(CPFormViewItemType type, short lineTop);
    virtual void AddItem(CPFormViewItem* item);
    // Never deletes.
    virtual void RemoveItem(CPFormViewItem* item);
    // Last first; each leaves the array and its pane leaves its parent.
    virtual void RemoveItems(bool deleteThem);
    virtual short GetItemLeft(CPFormViewItemType type, short left, short width);
    virtual short GetItemTop(CPFormViewItemType type, short top, short height);
    virtual short GetItemWidth(CPFormViewItemType type, short width, short left);
    virtual short GetItemHeight(CPFormViewItemType type, short height, short top);
    // The rectangle around the visible items; empty at the origin when none is.
    virtual void GetAllItemsRect(Rect* r);
    virtual void AdjustWidth(bool withMargin);
    virtual void AdjustHeight(bool withMargin);
    virtual void AdjustSize(bool withMargin);
    virtual void AdjustWindowSize(CPWindow& window);
    virtual CPBoxType GetBoxType();

    short GetLastTopLine() const { return fLine; }
    void SetLastTopLine(short line) { fLine = line; }
    void JumpNextLine(double factor);
    void AddVerticalSpace(short space) { fLine = short(fLine + space); }
    void SetLastItemRect(CPFormViewItemType type, const Rect& r);
    void SetLastItemRect(CPFormViewItemType type, CPPane* pane);
    CPFormViewItemType GetLastItemType() const { return fLastType; }
    void GetLastItemRect(Rect* r) const { *r = fLastRect; }
    CPFormViewItemsArranger* GetParentArranger() const { return fParent; }
    long CountItems() const { return long(fFormItems.size()); }
    // From 1; null out of range.
    CPFormViewItem* GetNthItem(long n) const;
    // The rectangle of an item of that layout type, codes resolved in the order height,
    // width, top, left.
    Rect PlaceItem(CPFormViewItemType layoutType, short left, short top, short width, short height);

protected:
    // Moves the pane to its items and continues the parent's line below it.
    void FitPane(bool width, bool height, bool withMargin);
    void FollowInParent(CPPane* pane);

    CPFormViewItemsArranger* fParent;
    std::vector<CPFormViewItem*> fFormItems;  // owned
    short fLine = 0;
    CPFormViewItemType fLastType = kCPFormNoItem;
    Rect fLastRect{};
};

class CPFormView : public CPScrollingView,
                   public CPFormViewItemsArranger,
                   public CPCommandHandler,
                   public CPBroadcaster {
public:
    CPFormView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
               long resizing, CPFormView* superForm);
    ~CPFormView() override;

    CPPane* GetPane() override { return this; }
    virtual void BeginEdition();
    virtual bool IsEditing() { return fEditing; }
    virtual void SetFocus();
    virtual void SetFirstTextField(CPFormViewTextField* field);
    virtual CPFormViewTextField* GetFirstTextField() { return fFirstTextField; }
    virtual void LoadData();
    virtual void SaveData();
    virtual void RevertData() { LoadData(); }
    virtual void LoadDefault();
    virtual void SetInitialState();
    virtual void SetChanged();
    virtual bool IsChanged();
    virtual bool ItemsChanged();
    virtual bool IsValid();
    virtual void SendInitEvent();
    // form: where the event happened.
    virtual void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event);
    virtual void DoOK() { SaveData(); }
    virtual void DoCancel() {}
    virtual void DoApply();
    virtual void DoRevert();
    virtual void DoDefault();
    virtual void DoNext() {}
    virtual void DoPrevious() {}
    virtual void DoFirst() {}
    virtual void DoLast() {}
    virtual void AddSubForm(CPFormViewSubForm* subForm);
    virtual void RemoveSubForm(CPFormViewSubForm* subForm);
    virtual void SetGroupItemsToOff(short group, CPFormViewItem* except);
    virtual short GetNbOfPanels() { return 1; }
    virtual short GetCurrentPanel() { return 1; }
    void AdjustWidth(bool withMargin) override;
    void AdjustHeight(bool withMargin) override;
    void AdjustSize(bool withMargin) override;

    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override {
        return CPScrollingView::HandleKeyDown(character, modifiers);
    }
    void DrawContents(CPGraphicEnv*, Rect, Rect) override {}
    // The items take the focus, never the form around them.
    bool AcceptFocus() override { return false; }

    CPWindow* GetWindow() const { return fWindow; }
    CPFormView* GetSuperForm() const { return fSuperForm; }
    const std::vector<CPFormViewSubForm*>& GetSubForms() const { return fSubForms; }

protected:
    void BroadcastCommandState();
    // The image frame follows the view's frame: a fitted form has nothing to scroll.
    void FitImage();

private:
    CPWindow* fWindow;
    CPFormView* fSuperForm;
    std::vector<CPFormViewSubForm*> fSubForms;
    bool fChanged = false;
    CPFormViewTextField* fFirstTextField = nullptr;
    bool fEditing = false;
};

class CPFormViewItem : public CPFormViewItemsArranger {
public:
    CPFormViewItem(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, CPFormViewItemType type);
    ~CPFormViewItem() override;

    virtual CPFormViewItemType GetType() { return fType; }
    virtual uint32_t GetID() { return fID; }
    virtual CPControl* GetControl() { return fControl; }
    virtual short GetLeft();
    virtual short GetTop();
    virtual short GetGroup() { return fGroup; }
    virtual void SetInitialState();
    virtual bool IsChanged();
    virtual bool IsValid(unsigned char* message);
    virtual void SetGroupItemsToOff(short group, CPFormViewItem* except);
    CPPane* GetPane() override { return fPane; }

    CPFormView* GetForm() const { return fForm; }
    CPFormViewItemsArranger* GetArranger() const { return fArranger; }

protected:
    // The concrete item is in place: its pane, its control, its rectangle resolved
    // from the codes; it becomes its arranger's last item.
    void Settle(CPPane* pane, CPControl* control, CPFormViewItemType layoutType, short left, short top, short width,
                short height);
    // Item event to the form.
    void Report(CPFormViewEvent event);
    // A field's end of editing: event 8 when the item is valid; else the reason in an
    // alert and the text selected for retyping.
    void EndEditing(CPTextFieldBase& field);

    CPFormView* fForm;
    CPFormViewItemsArranger* fArranger;
    uint32_t fID;
    CPFormViewItemType fType;
    CPPane* fPane = nullptr;
    CPControl* fControl = nullptr;
    short fGroup = 0;

private:
    // An arranger deleting its items has taken each out of its array already.
    friend class CPFormViewItemsArranger;
    PlatformTimer* fRefocus = nullptr;
};

class CPFormViewControlItem : public CPFormViewItem {
public:
    using CPFormViewItem::CPFormViewItem;
    void SetInitialState() override;
    bool IsChanged() override;

protected:
    int32_t fInitialValue = 0;
};

class CPFormViewButton : public CPButton, public CPFormViewControlItem {
public:
    CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPCommandHandler* handler, uint32_t command,
                     CPButtonType type, const unsigned char* title, uint32_t id, short left, short top, short width,
                     short height, long resizing);
    CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPButtonType type,
                     const unsigned char* title, uint32_t id, short left, short top, short width, short height,
                     long resizing);
    void HandleClick() override;
    void SetInitialState() override {}
    bool IsChanged() override { return false; }
};

class CPFormViewDefaultButton : public CPFormViewButton {
public:
    CPFormViewDefaultButton(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* title,
                            uint32_t id, short left, short top, short width, short height, long resizing);
};

class CPFormViewCheckBox : public CPCheckBox, public CPFormViewControlItem {
public:
    CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* title, bool value,
                       uint32_t id, short left, short top, short width, short height, long resizing);
    void HandleValueChanged() override { Report(kCPFormValueChanged); }
};

class CPFormViewRadioButton : public CPRadioButton, public CPFormViewControlItem {
public:
    CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* arranger, short group,
                          const unsigned char* title, bool value, uint32_t id, short left, short top, short width,
                          short height, long resizing);
    void HandleValueChanged() override;
    // Switching on turns the rest of the group off first.
    void SetValue(long value) override;
};

class CPFormViewPopUpButton : public CPPopUpButton, public CPFormViewControlItem {
public:
    // The value is only remembered; the form's loading chooses the item.
    CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, short menuId, long value, uint32_t id,
                          short left, short top, short width, short height, long resizing);
    void HandleMenuChanged() override;
    // Menu items, not form items.
    using CPMenu::AddItem;
    using CPMenu::RemoveItem;
    using CPMenu::RemoveItems;
};

class CPFormViewPullDownButton : public CPPullDownButton, public CPFormViewControlItem {
public:
    CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* arranger, short menuId, long value,
                             uint32_t id, short left, short top, short width, short height, long resizing);
    void HandleMenuChanged() override { Report(kCPFormValueChanged); }
    using CPMenu::AddItem;
    using CPMenu::RemoveItem;
    using CPMenu::RemoveItems;
};

class CPFormViewResSetPopUpButton : public CPResourceSetPopUpButton, public CPFormViewControlItem {
public:
    CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPResourceSet* set,
                                short menuId, short selected, long options, uint32_t id, short left, short top,
                                short width, short height, long resizing);
    void HandleMenuChanged() override { Report(kCPFormValueChanged); }
    using CPResourceSetPopUpButton::AddItem;
    using CPResourceSetPopUpButton::RemoveItem;
    using CPResourceSetPopUpButton::RemoveItems;
};

class CPFormViewStaticText : public CPStaticText, public CPFormViewControlItem {
public:
    CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* title, uint32_t id,
                         short left, short top, short width, short height, long resizing);
};

class CPFormViewImage : public CPImageView, public CPFormViewItem {
public:
    CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* imageName, uint32_t id,
                    short left, short top, short width, short height, long resizing);
};

// A window owner showing one form in a modal panel of its own; the derived class
// builds the form.
class CPFormViewDialog : public CPWindowOwner {
public:
    CPFormViewDialog(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* name, CPWindowPos* position);
    ~CPFormViewDialog() override;
    CPFormView* GetFormView() const { return fFormView; }
    bool IsClosing() const { return fClosing; }

protected:
    void StartModal();
    void StopModal();
    // The window goes at once; the dialog deletes itself once the event that closed it
    // (a button of its form) is done.
    void Close();

    CPFormView* fFormView = nullptr;  // owned

private:
    PlatformTimer* fCleanUp = nullptr;
    bool fClosing = false;
};

// What the modal dialogs of one form class share: the form fills the dialog's whole
// window with the dialog as its buttons' command handler; the form's edition opens the
// window's modal mode, and validating or cancelling the form closes the window. The
// form class takes the given leading arguments, then (command handler, window, parent
// pane, id, left, top, width, height, resizing, super form).
template <class Form>
class CPFormViewDialogOf_T : public CPFormViewDialog {
public:
    ~CPFormViewDialogOf_T() override { StopModal(); }
    Form* GetForm() const { return fForm; }
    // The form's edition, then the window's modal mode.
    virtual void BeginEdition() {
        fForm->BeginEdition();
        StartModal();
    }
    virtual void DoOK() {
        fForm->DoOK();
        Close();
    }
    virtual void DoCancel() {
        fForm->DoCancel();
        Close();
    }
    virtual void DoDefault() { fForm->DoDefault(); }

protected:
    template <class... Leading>
    CPFormViewDialogOf_T(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* name,
                         CPWindowPos* position, Leading&... leading)
        : CPFormViewDialog(supervisor, name, position) {
        fForm = new Form(leading..., this, GetWindow(), nullptr, 1, 0, 0, -1, -1, 12, nullptr);
        fFormView = fForm;
        fForm->AdjustSize(true);
        fForm->AdjustWindowSize(*GetWindow());
    }

private:
    Form* fForm = nullptr;
};

// The modal dialog of one form class: 800 validates, 801 cancels, 804 restores the
// defaults; the dialog deletes itself when it closes.
template <class Form>
class CPFormViewDialog_T : public CPFormViewDialogOf_T<Form> {
    using Base = CPFormViewDialogOf_T<Form>;

public:
    CPFormViewDialog_T(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* name,
                       CPWindowPos* position)
        : Base(supervisor, name, position) {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (this->GetForm()->GetCommandState(command, enabled, checked)) return true;
        return CPFormViewDialog::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        switch (command) {
        case kCPFormOKCommand: this->DoOK(); return true;
        case kCPFormCancelCommand: this->DoCancel(); return true;
        case kCPFormDefaultCommand: this->DoDefault(); return true;
        default: return CPFormViewDialog::DoCommand(command);
        }
    }
    // Closing the window is cancelling.
    bool CloseAsked() override {
        this->DoCancel();
        return false;
    }
};
