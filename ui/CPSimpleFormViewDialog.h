// A modal form dialog that keeps its own copy of one record: the derived dialog builds
// its items on GetForm(), fills them from a record (LoadData) and reads them back
// (SaveData); OK and Cancel run their handling and the dialog deletes itself. Item
// events of the form reach the dialog's HandleItemEvent.
#pragma once

#include "ui/CPFormView.h"
#include "ui/CPWindow.h"

template <class Record>
class CPSimpleFormViewDialog_T : public CPFormViewDialog {
public:
    CPSimpleFormViewDialog_T(CPPlateformWindowOwnerSupervisor& supervisor, const Record& record,
                             const unsigned char* title, CPWindowPos* position)
        : CPFormViewDialog(supervisor, title, position), fData(record) {
        fForm = new Form(*this, GetWindow());
        fFormView = fForm;
    }
    ~CPSimpleFormViewDialog_T() override { StopModal(); }

    CPFormView* GetForm() const { return fForm; }
    const Record& GetData() const { return fData; }

    virtual void LoadData(const Record& record) = 0;
    virtual void SaveData(Record* record) = 0;
    virtual void LoadData() { LoadData(fData); }
    virtual void SaveData() { SaveData(&fData); }
    virtual void RevertData() { LoadData(fData); }
    virtual void LoadDefault() { LoadData(Record()); }
    // Fits the window to the items, then edits and shows it as a modal panel.
    virtual void BeginEdition() {
        fForm->AdjustSize(true);
        fForm->AdjustWindowSize(*GetWindow());
        fForm->BeginEdition();
        StartModal();
    }
    virtual void DoOK() {
        SaveData();
        Close();
    }
    virtual void DoCancel() { Close(); }
    virtual void DoDefault() { LoadDefault(); }
    virtual void HandleItemEvent(CPFormView*, CPFormViewItem*, CPFormViewEvent) {}
    // Whether OK may be pressed now; every item valid unless the dialog says more.
    virtual bool CanOK() { return fForm->IsValid(); }

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        switch (command) {
        case kCPFormOKCommand:
            if (enabled) *enabled = !IsClosing() && CanOK();
            if (checked) *checked = false;
            return true;
        case kCPFormCancelCommand:
        case kCPFormDefaultCommand:
            if (enabled) *enabled = !IsClosing();
            if (checked) *checked = false;
            return true;
        default: return CPFormViewDialog::GetCommandState(command, enabled, checked);
        }
    }
    bool DoCommand(uint32_t command) override {
        if (IsClosing() && (command == kCPFormOKCommand || command == kCPFormCancelCommand)) return true;
        switch (command) {
        case kCPFormOKCommand:
            // Return reaches the default button even while it is greyed.
            if (CanOK()) DoOK();
            return true;
        case kCPFormCancelCommand: DoCancel(); return true;
        case kCPFormDefaultCommand: DoDefault(); return true;
        default: return CPFormViewDialog::DoCommand(command);
        }
    }
    // Closing the window is cancelling.
    bool CloseAsked() override {
        if (!IsClosing()) DoCancel();
        return false;
    }

protected:
    Record fData;

private:
    // The form over the whole window, handing its data and its events to the dialog.
    class Form : public CPFormView {
    public:
        Form(CPSimpleFormViewDialog_T& dialog, CPWindow* window)
            : CPFormView(window, nullptr, 1, 0, 0, -1, -1, 12, nullptr), fDialog(dialog) {}
        void LoadData() override {
            fDialog.LoadData();
            CPFormView::LoadData();
        }
        void SaveData() override {
            fDialog.SaveData();
            CPFormView::SaveData();
        }
        void LoadDefault() override { fDialog.LoadDefault(); }
        void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
            fDialog.HandleItemEvent(form, item, event);
            CPFormView::HandleItemEvent(form, item, event);
        }

    private:
        CPSimpleFormViewDialog_T& fDialog;
    };

    Form* fForm = nullptr;
};
