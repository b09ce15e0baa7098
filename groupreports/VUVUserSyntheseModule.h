// The monthly business summary in a window of its own, opened from the group's menu:
// the page fills the window; the window's own menu switches the year shown and moves
// the fiscal year's end, as the page's title and arrows do with the mouse.
#pragma once

#include "groupreports/VUVProUserSynthese.h"
#include "mainwindow/VUVUserModule.h"

#include <memory>

enum : uint32_t {
    kVUVSyntheseShowCommand = 2197,
    kVUVSyntheseYearCommand = 4380,
    kVUVSyntheseEarlierCommand = 4381,
    kVUVSyntheseLaterCommand = 4382,
};
enum : short { kVUVSyntheseModuleID = 1097, kVUVSyntheseMenuID = 9097, kVUVSyntheseTitleIndex = 24 };

class VUVProUserSyntheseView;

// The summary page's own commands (the year shown, the fiscal year's end), wherever the
// page is: false for any other command.
bool VUVSyntheseCommandState(VUVProUserSyntheseView* view, uint32_t command, bool* enabled, bool* checked);
bool VUVSyntheseDoCommand(VUVProUserSynthese& synthese, VUVProUserSyntheseView* view, uint32_t command);

class VUVUserSyntheseModule : public VUVUserModule {
public:
    explicit VUVUserSyntheseModule(VUVUserPreferences& group);
    ~VUVUserSyntheseModule() override;

    // The group's summary that has a window, brought to the front; else a new one in a
    // window of its own, titled and shown.
    static VUVUserSyntheseModule* sShow(VUVUserPreferences& group);

    VUVProUserSynthese& GetSynthese() { return *mSynthese; }
    VUVProUserSyntheseView* GetView() const { return mView; }

    uint32_t GetModuleType() override { return CPFourCC("eSyn"); }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    short GetModuleMenuID() override { return kVUVSyntheseMenuID; }

private:
    void IUserSynthese();

    std::unique_ptr<VUVProUserSynthese> mSynthese;
    VUVProUserSyntheseView* mView = nullptr;
};
