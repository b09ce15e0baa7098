#include "displays/VUVPrefsFormPanes.h"

#include "mainwindow/VUVMainWindowDisplay.h"
#include "platform/wm/PlatformWindow.h"
#include "prefs/VUVPrefsTabsFormView.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowSize = 16 | 32;
enum : uint32_t { kScrollerID = 2 };

// The form takes the keyboard as it starts and as a tab is chosen: while the display is
// built or restored the keyboard stays where it is (the rows, when the arrows chose the
// display) until the display is handed it.
template <class F> void KeepingKeyboard(CPWindow* host, F&& f) {
    PlatformWindow* shown = host ? host->GetCocoaWindow() : nullptr;
    PlatformView* keyboard = shown ? shown->FirstResponder() : nullptr;
    f();
    if (shown) shown->MakeFirstResponder(keyboard);
}

} // namespace

void VUVPrefsFormPanes::Build(CPWindow* host, CPContainerView* area, const FormMaker& makeForm) {
    mScroller.reset(new CPScrollerView(host, area, kScrollerID, 0, 0, -1, -1, kFollowSize));
    mForm.reset(makeForm(host, mScroller.get()));
    mForm->AdjustSize(true);
    mScroller->SetScrollingView(mForm.get());
    KeepingKeyboard(host, [this] { mForm->BeginEdition(); });
}

void VUVPrefsFormPanes::Release() {
    mForm.reset();
    mScroller.reset();
}

bool VUVPrefsFormPanes::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    return mForm && mForm->GetCommandState(command, enabled, checked);
}

bool VUVPrefsFormPanes::DoCommand(uint32_t command) { return mForm && mForm->DoCommand(command); }

VUVDisplayState* VUVPrefsFormPanes::GetState() {
    auto* state = new VUVDisplayState;
    if (mForm) state->formPane = mForm->GetPaneID();
    return state;
}

void VUVPrefsFormPanes::SetState(CPWindow* host, VUVDisplayState* state) {
    if (!state || !mForm) return;
    const short pane = short(state->formPane);
    KeepingKeyboard(host, [&] {
        if (state->formPane == pane && mForm->PanelOfPane(pane) != 0)
            mForm->SetPaneID(pane);
        else if (CPFormViewTab* tab = mForm->GetTab())
            tab->SelectTabItem(1);
    });
}

void VUVPrefsFormPanes::Focus() {
    if (mForm) mForm->SetFocus();
}
