// A document's tabbed settings form shown in the main window: the form in a scroller
// filling the display area, started for editing; its tab kept in the window's state (a
// kept tab the form has no longer shows the first); the keyboard left where it is while
// the display is built or restored, the form's commands ("Enregistrer", "Par défaut")
// answered before the owner's.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"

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
