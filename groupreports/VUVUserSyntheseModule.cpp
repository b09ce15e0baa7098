#include "groupreports/VUVUserSyntheseModule.h"

#include "core/CPElision.h"
#include "core/CPString.h"
#include "groupreports/VUVProUserSyntheseView.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<VUVUserSyntheseModule*> sInstances;
}

VUVUserSyntheseModule::VUVUserSyntheseModule(VUVUserPreferences& group)
    : VUVUserModule(group, kModulePro, kVUVSyntheseModuleID),
      mSynthese(std::make_unique<VUVProUserSynthese>(group)) {
    sInstances.push_back(this);
}

VUVUserSyntheseModule::~VUVUserSyntheseModule() {
    std::erase(sInstances, this);
    if (mView) {
        CPView* view = mView;
        mView = nullptr;
        view->DetachFromParent();
        delete view;
    }
}

VUVUserSyntheseModule* VUVUserSyntheseModule::sShow(VUVUserPreferences& group) {
    for (VUVUserSyntheseModule* module : sInstances)
        if (&module->GetUserPrefs() == &group && module->GetWindow()) {
            module->GetWindow()->MoveToFront();
            return module;
        }
    auto* module = new VUVUserSyntheseModule(group);
    module->IUserSynthese();
    return module;
}

void VUVUserSyntheseModule::IUserSynthese() {
    IModule(nullptr);
    IUserModule();
    CPWindow* window = GetWindow();
    if (!window) return;
    mView = new VUVProUserSyntheseView(*mSynthese, GetUserPrefs(), window, nullptr, 2, 0, 0, kVUVSyntheseWidth,
                                       kVUVSyntheseHeight, 48);
    unsigned char title[256] = {0}, name[256] = {0};
    CPString(kVUVSyntheseStrings, kVUVSyntheseTitleIndex).GetString(title);
    GetUserPrefs().GetName(name);
    CPStrInsertName(title, 1, name);
    window->SetName(title);
    window->LoadPosition();
    window->Show();
    // A screen reader starts on the page, which reads its figures.
    if (PlatformWindow* shown = window->GetCocoaWindow())
        if (PlatformView* page = mView->GetCocoaView()) shown->MakeFirstResponder(page);
}

bool VUVSyntheseCommandState(VUVProUserSyntheseView* view, uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVSyntheseYearCommand:
        *enabled = view != nullptr;
        if (checked) *checked = view && !view->ShowsCurrentYear();
        return true;
    case kVUVSyntheseEarlierCommand:
    case kVUVSyntheseLaterCommand:
        *enabled = true;
        return true;
    default:
        return false;
    }
}

bool VUVSyntheseDoCommand(VUVProUserSynthese& synthese, VUVProUserSyntheseView* view, uint32_t command) {
    switch (command) {
    case kVUVSyntheseYearCommand:
        if (view) view->SetShowsCurrentYear(!view->ShowsCurrentYear());
        return true;
    case kVUVSyntheseEarlierCommand:
        synthese.DoMoveMonthsLeft();
        return true;
    case kVUVSyntheseLaterCommand:
        synthese.DoMoveMonthsRight();
        return true;
    default:
        return false;
    }
}

bool VUVUserSyntheseModule::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    return VUVSyntheseCommandState(mView, command, enabled, checked) ||
           VUVUserModule::GetCommandState(command, enabled, checked);
}

bool VUVUserSyntheseModule::DoCommand(uint32_t command) {
    return VUVSyntheseDoCommand(*mSynthese, mView, command) || VUVUserModule::DoCommand(command);
}
