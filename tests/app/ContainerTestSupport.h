// A container over a temporary folder: its own preference store and home folder, the
// scripted user interaction, a recorder of 'CONT' broadcasts and failures to order
// when a group document is made or initialised.
#pragma once

#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "app/VUV3UserPreferences.h"
#include "core/CPBroadcaster.h"
#include "core/CPException.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "script/CPWebAccess.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/TempFolder.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct ContRecorder : CPListener {
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) override {
        if (broadcastClass == kVUVContainerMessage) codes.push_back(code);
    }
};

// A group whose initialisation fails with a bare error code.
class FailingGroup : public VUV3UserPreferences {
public:
    using VUV3UserPreferences::VUV3UserPreferences;
    void IUserPreferences(bool, bool, bool, bool) override { throw short(-39); }
};

// It supervises its note windows, as the application object does.
class TestContainer : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
    std::set<std::string> failMake, failInit; // file names
    // A command of the tests' own that runs, counted, and answers "not handled", as some
    // of the container's commands do.
    static constexpr uint32_t kCountedCommand = 47900;
    int countedRuns = 0;
    bool DoCommand(uint32_t command) override {
        if (command != kCountedCommand) return VUV3Container::DoCommand(command);
        ++countedRuns;
        return false;
    }
    VUVUserPreferences* OpenUserPreferences(const FSSpec& file, bool* created) override {
        const std::string name(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
        if (failMake.count(name)) throw CPException(short(-36));
        if (failInit.count(name)) {
            *created = false;
            return new FailingGroup(file);
        }
        return VUV3Container::OpenUserPreferences(file, created);
    }
};

class ContainerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", dir.Path("config").c_str(), 1);
        std::filesystem::create_directories(dir.Path("home"));
        oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", dir.Path("home").c_str(), 1);
        CPPreferences::ReloadStore();
        PlatformSetTestClock(kClock);
        PlatformSetUI(&ui);
        CPSetInternetProbeHost(""); // the update check at start-up finds no network
        app = std::make_unique<TestContainer>(dir.Path("app"));
        app->IContainer();
        app->AddListener(&recorder, true);
    }
    void TearDown() override {
        app.reset();
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
        CPPreferences::ReloadStore();
        setenv("HOME", oldHome.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    std::string OpenGroupName() {
        auto* g = VUVGetUserPreferences();
        if (!g) return {};
        Str255 name = {};
        g->GetName(name);
        return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    static constexpr uint32_t kClock = 3900000000u; // 2027-08-02
    TempFolder dir;
    std::string oldHome;
    PlatformScriptedInteraction ui;
    ContRecorder recorder;
    std::unique_ptr<TestContainer> app;
};

// The same with a fresh headless window server, for the container's windows.
class HeadlessContainerFixture : public ContainerFixture {
protected:
    void SetUp() override {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        ContainerFixture::SetUp();
    }
    void TearDown() override {
        ContainerFixture::TearDown();
        backend.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
    }
    static void Key(PlatformWindow* w, char32_t ch, uint16_t mods = 0) {
        PlatformEvent e;
        e.kind = PlatformEventKind::KeyDown;
        e.window = w->Id();
        e.ch = ch;
        e.modifiers = mods;
        PlatformWindowServer::Shared().Route(e);
    }
    std::unique_ptr<PlatformHeadlessBackend> backend;
};
