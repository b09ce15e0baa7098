// A copy of the sample group in a temporary folder, with preferences of its own, opened
// in a container as the program opens it; the scene's changes never reach the build's
// sample. Closing removes the copy and its preferences.
#pragma once

#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "platform/Files.h"
#include "script/CPWebAccess.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
class SampleGroupContainer : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

struct SampleGroupCopy {
    // name: the temporary folder's, $TMPDIR/kambrio-<name>-XXXXXX.
    explicit SampleGroupCopy(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("kambrio-" + name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        folder = pattern;
        std::filesystem::copy(KAMBRIO_SAMPLE_DIR, folder + "/Exemples", std::filesystem::copy_options::recursive);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
        CPSetInternetProbeHost("");
        container = std::make_unique<SampleGroupContainer>(folder + "/app");
        container->IContainer();
        FSSpec group;
        PlatformPathToSpec(folder + "/Exemples/Exemple", &group);
        if (!container->SwitchUserPreferences(group, false)) throw std::runtime_error("the sample group did not open");
    }
    ~SampleGroupCopy() { Close(); }
    SampleGroupCopy(const SampleGroupCopy&) = delete;
    SampleGroupCopy& operator=(const SampleGroupCopy&) = delete;

    void Close() {
        if (folder.empty()) return;
        container.reset();
        CPPreferences::ReloadStore();
        unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        folder.clear();
    }

    std::string folder;
    std::unique_ptr<SampleGroupContainer> container;
};

// The application's delegate: what no window takes is the container's.
class SampleContainerCommands : public PlatformResponder {
public:
    explicit SampleContainerCommands(VUV3Container& container) : fContainer(container) {}
    std::optional<bool> Validate(PlatformMenuItem& item) override {
        bool enabled = false, checked = false;
        if (!fContainer.GetCommandState(uint32_t(item.Tag()), &enabled, &checked)) return std::nullopt;
        return enabled;
    }
    bool MenuAction(PlatformMenuItem& item) override { return fContainer.DoCommand(uint32_t(item.Tag())); }

private:
    VUV3Container& fContainer;
};

// The main window over the sample's container with the group's menu in the bar, as a
// display of the group puts it there, and the container taking what no window takes.
struct SampleGroupMainWindow {
    explicit SampleGroupMainWindow(SampleGroupContainer& container) {
        window = std::make_unique<VUVMainWindow>(container, container);
        window->GetWindow()->SetPosition(Rect{60, 40, 740, 1140});
        window->SetContext();
        CPMenuBar bar;
        int32_t shown = 0;
        if (!bar.GetMenuByID(1000, &shown)) bar.InsertMenu(1000, 1000, 3);
        PlatformMenuBar::Shared().Install();
        commands = std::make_unique<SampleContainerCommands>(container);
        PlatformWindowServer::Shared().SetApplicationResponder(commands.get());
    }
    ~SampleGroupMainWindow() {
        PlatformWindowServer::Shared().SetApplicationResponder(nullptr);
        window.reset();
    }
    SampleGroupMainWindow(const SampleGroupMainWindow&) = delete;
    SampleGroupMainWindow& operator=(const SampleGroupMainWindow&) = delete;

    std::unique_ptr<VUVMainWindow> window;
    std::unique_ptr<SampleContainerCommands> commands;
};
#endif
