// Forms made to measure for one document and one record: a sub-form item that builds
// and owns a form of a given class over the document, a form that edits a copy of one
// record (with or without the document that owns the record), and the modal dialog of
// one form class over a document.
#pragma once

#include "ui/CPFormView.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPWindow.h"

// A sub-form item whose form (class Form, built over the owner) fills it. The form
// class takes (owner, window, parent pane, id, left, top, width, height, resizing,
// super form). The item takes the form's size and becomes its arranger's previous
// item, its bottom the arranger's current line.
template <class Owner, class Form> class CPFormViewSubForm_T : public CPFormViewSubForm {
public:
    CPFormViewSubForm_T(Owner& owner, CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id,
                        short left, short top, short width, short height, long resizing)
        : CPFormViewSubForm(form, arranger, id, left, top, Fill(arranger, left, width, true),
                            Fill(arranger, top, height, false), resizing) {
        fForm = new Form(owner, form ? form->GetWindow() : nullptr, this, 1, 0, 0, -1, -1, 12, form);
        fForm->AdjustSize(true);
        Rect r{};
        GetPosition(&r);
        r.right = short(r.left + fForm->GetWidth());
        r.bottom = short(r.top + fForm->GetHeight());
        SetPosition(r, false);
        if (arranger) {
            arranger->SetLastItemRect(kCPFormSubForm, r);
            arranger->SetLastTopLine(r.bottom);
        }
    }
    ~CPFormViewSubForm_T() override {
        fForm->DetachFromParent();
        delete fForm;
    }
    CPFormView* GetSubForm() override { return fForm; }
    Form* GetForm() const { return fForm; }

private:
    // -1 fills the arranger's container from the item's place.
    static short Fill(CPFormViewItemsArranger* arranger, short origin, short size, bool horizontal) {
        CPPane* pane = arranger ? arranger->GetPane() : nullptr;
        if (size != -1 || !pane) return size;
        Rect c{};
        pane->GetContainerFrame(&c);
        const short whole = short(horizontal ? c.right - c.left : c.bottom - c.top);
        return short(whole - (origin > 0 ? origin : 0));
    }

    Form* fForm = nullptr;
};

// A form editing a working copy of one record. The concrete form fills the copy in its
// constructor and implements the record load (items from a record) and the record
// save (items into a record, then handed on). "Default" shows a new record and leaves
// the copy as it was.
template <class Record> class CPFormViewWithData_T : public CPFormView {
public:
    CPFormViewWithData_T(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                         long height, long resizing, CPFormView* superForm)
        : CPFormView(window, parent, id, left, top, width, height, resizing, superForm) {}

    void LoadData() override {
        LoadData(fData);
        CPFormView::LoadData();
    }
    void SaveData() override {
        SaveData(&fData);
        CPFormView::SaveData();
    }
    void RevertData() override {
        LoadData(fData);
        CPFormView::LoadData();
    }
    void LoadDefault() override {
        LoadData(Record());
        CPFormView::LoadDefault();
    }
    virtual void LoadData(const Record& record) = 0;
    virtual void SaveData(Record* record) = 0;

    const Record& GetData() const { return fData; }

protected:
    Record fData{};
};

// The same with the document that owns the record.
template <class Owner, class Record> class CPFormViewWithDataOwner_T : public CPFormViewWithData_T<Record> {
public:
    CPFormViewWithDataOwner_T(Owner& owner, CPWindow* window, CPPane* parent, uint32_t id, long left,
                              long top, long width, long height, long resizing, CPFormView* superForm)
        : CPFormViewWithData_T<Record>(window, parent, id, left, top, width, height, resizing, superForm),
          fOwner(owner) {}
    Owner& GetOwner() const { return fOwner; }

protected:
    Owner& fOwner;
};

// The modal dialog of one form class over a document: the form takes the owner first
// (see CPFormViewDialogOf_T) and commands the dialog with its buttons: 800 validates,
// 801 cancels, 804 shows the defaults; the dialog deletes itself when it closes.
template <class Owner, class Form> class CPFormViewDialogWithDataOwner_T : public CPFormViewDialogOf_T<Form> {
    using Base = CPFormViewDialogOf_T<Form>;

public:
    CPFormViewDialogWithDataOwner_T(CPPlateformWindowOwnerSupervisor& supervisor, Owner& owner,
                                    const unsigned char* title, CPWindowPos* position)
        : Base(supervisor, title, position, owner), fOwner(owner) {}

    Owner& GetOwner() const { return fOwner; }

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (!this->IsClosing() && this->GetForm()->GetCommandState(command, enabled, checked)) return true;
        return CPFormViewDialog::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        if (this->IsClosing() && (command == kCPFormOKCommand || command == kCPFormCancelCommand)) return true;
        switch (command) {
        case kCPFormOKCommand: {
            // Return reaches the default button even while it is greyed.
            bool enabled = false;
            if (this->GetForm()->GetCommandState(command, &enabled, nullptr) && !enabled) return true;
            this->DoOK();
            return true;
        }
        case kCPFormCancelCommand:
            this->DoCancel();
            return true;
        case kCPFormDefaultCommand:
            this->DoDefault();
            return true;
        default:
            return CPFormViewDialog::DoCommand(command);
        }
    }
    // Closing the window is cancelling.
    bool CloseAsked() override {
        if (!this->IsClosing()) this->DoCancel();
        return false;
    }

private:
    Owner& fOwner;
};
