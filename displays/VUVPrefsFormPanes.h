// A document's tabbed settings form shown in the main window: the form in a scroller
// filling the display area, started for editing; its tab kept in the window's state (a
// kept tab the form has no longer shows the first); the keyboard left where it is while
// the display is built or restored, the form's commands ("Enregistrer", "Par défaut")
// answered before the owner's.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVMainWindow.h"
#include "ui/CPWindowOwner.h"

#include <functional>

class CPScrollerView;
class CPWindow;
class VUVPrefsTabsFormView;
struct VUVDisplayState;

class VUVPrefsFormPanes {
public:
    // makeForm: the form, made in the scroller given (pane id 1, full size).
    using FormMaker = std::function<VUVPrefsTabsFormView*(CPWindow* host, CPPane* scroller)>;
    void Build(CPWindow* host, CPContainerView* area, const FormMaker& makeForm);
    // The form then the scroller go.
    void Release();

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoCommand(uint32_t command);
    VUVDisplayState* GetState();
    void SetState(CPWindow* host, VUVDisplayState* state);
    void Focus();

    VUVPrefsTabsFormView* Form() const { return mForm.get(); }
    CPScrollerView* Scroller() const { return mScroller.get(); }

private:
    VUVDisplayPane<CPScrollerView> mScroller;
    VUVDisplayPane<VUVPrefsTabsFormView> mForm;
};

// A document's settings display: the window owner first, then Bound (the document's
// display bound to the owner), the form of class Form made from the document.
template <class Bound, class Form>
class VUVPrefsFormDisplay_T : public VUVViewerAndDisplay_T<CPWindowOwner, Bound> {
public:
    template <class Document>
    VUVPrefsFormDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                          Document* document)
        : VUVViewerAndDisplay_T<CPWindowOwner, Bound>(window, documentItem, display, area, document,
                                                      window->GetSupervisor()) {
        CPWindow* host = window->GetWindow();
        this->SetWindow(host);
        mPanes.Build(host, area, [document](CPWindow* h, CPPane* scroller) {
            return new Form(*document, h, scroller, kFormID, 0, 0, -1, -1, kFormBinding, nullptr);
        });
    }
    ~VUVPrefsFormDisplay_T() override { mPanes.Release(); }

    // The document's go-to commands, then the form's ("Enregistrer", "Par défaut"), then
    // the owner's.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        return Bound::DisplayBase::GetCommandState(command, enabled, checked) ||
               mPanes.GetCommandState(command, enabled, checked) ||
               CPWindowOwner::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        return Bound::DisplayBase::DoCommand(command) || mPanes.DoCommand(command) ||
               CPWindowOwner::DoCommand(command);
    }
    // The pane id of the tab shown; a kept id the form has no tab for shows the first tab.
    VUVDisplayState* GetState() override { return mPanes.GetState(); }
    void SetState(VUVDisplayState* state) override { mPanes.SetState(CPWindowOwner::GetWindow(), state); }
    // The keyboard to the tab shown.
    void BecomeTheTarget() override { mPanes.Focus(); }

    CPScrollerView* GetScroller() const { return mPanes.Scroller(); }

protected:
    VUVPrefsFormPanes mPanes;

private:
    static constexpr long kFormBinding = 14;
    enum : uint32_t { kFormID = 1 };
};
