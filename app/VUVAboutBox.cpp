#include "app/VUVAboutBox.h"

#include "app/VUV3Container.h"

#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <memory>

namespace {

enum : short {
    kAboutList = 731,
    kTitleIndex = 1,
    kNameIndex = 2,
    kVersionIndex = 3,
    kPurposeIndex = 4,
    kUnknownVersionIndex = 5,
    kButtonList = 257,
    kOKIndex = 3,
};
constexpr long kWidth = 360, kHeight = 170;

class AboutBox;
AboutBox* sOpen = nullptr;

// The window's owner: its OK button closes the window, and with it the owner.
class AboutBox : public CPWindowOwner {
public:
    explicit AboutBox(CPPlateformWindowOwnerSupervisor& supervisor) : CPWindowOwner(supervisor) {
        auto* window =
            new CPWindow(this, kCPPanelWindow, CPString(kAboutList, kTitleIndex), kCPWindowClosable, nullptr);
        SetWindow(window);
        KillWindowOnDelete(true);
        window->SetPosition(Rect{0, 0, int16_t(kHeight), int16_t(kWidth)});
        window->Center();
        Str255 version = {};
        CPGetApplicationVersion(version);
        Str255 versionLine = {};
        if (version[0]) {
            CPStrCopy(CPString(kAboutList, kVersionIndex), versionLine);
            CPStrInsertVar(versionLine, 1, version);
        } else {
            CPStrCopy(CPString(kAboutList, kUnknownVersionIndex), versionLine);
        }
        mName = std::make_unique<CPStaticText>(this, nullptr, 0, window, nullptr, 1, 20, 16, kWidth - 40, 24,
                                               0, CPString(kAboutList, kNameIndex));
        mName->SetStyle(1, 18, false);
        mVersion = std::make_unique<CPStaticText>(this, nullptr, 0, window, nullptr, 2, 20, 46, kWidth - 40,
                                                  18, 0, versionLine);
        mPurpose = std::make_unique<CPStaticText>(this, nullptr, 0, window, nullptr, 3, 20, 70, kWidth - 40,
                                                  40, 0, CPString(kAboutList, kPurposeIndex));
        mPurpose->SetWraps(true);
        mOK = std::make_unique<CPButton>(this, nullptr, kCPCloseCommand, window, nullptr, 4, kWidth - 100,
                                         kHeight - 40, 80, 24, 0, kCPMomentaryButton,
                                         CPString(kButtonList, kOKIndex));
        mOK->SetDefaultButton(true);
        sOpen = this;
        window->Show();
    }
    ~AboutBox() override {
        if (sOpen == this) sOpen = nullptr;
        // The panes leave the window before it goes.
        mOK.reset();
        mPurpose.reset();
        mVersion.reset();
        mName.reset();
    }

    // The OK button closes the window once its click is over: the button goes with it.
    bool DoCommand(uint32_t command) override {
        if (command != kCPCloseCommand) return CPWindowOwner::DoCommand(command);
        PlatformTimer::Schedule(
            0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel}, [] {
                PlatformWindow* window =
                    sOpen && sOpen->GetWindow() ? sOpen->GetWindow()->GetCocoaWindow() : nullptr;
                if (window) window->PerformClose();
            });
        return true;
    }

private:
    std::unique_ptr<CPStaticText> mName, mVersion, mPurpose;
    std::unique_ptr<CPButton> mOK;
};

} // namespace

bool VUVShowAboutBox(CPPlateformWindowOwnerSupervisor& supervisor) {
    if (sOpen && sOpen->GetWindow()) {
        sOpen->GetWindow()->Show();
        return true;
    }
    try {
        new AboutBox(supervisor); // lives until its window closes
        return true;
    } catch (...) {
        return false;
    }
}

CPWindow* VUVGetAboutBox() {
    return sOpen ? sOpen->GetWindow() : nullptr;
}

void VUVCloseAboutBox() {
    delete sOpen;
}

bool VUV3Container::DoAbout() {
    CPPlateformWindowOwnerSupervisor* supervisor = GetWindowOwnerSupervisor();
    return supervisor && VUVShowAboutBox(*supervisor);
}
