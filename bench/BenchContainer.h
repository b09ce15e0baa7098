// The program's container for the benches that open groups and accounts as the program
// does: over a scratch folder that also holds its settings, on the headless screen, the
// person's answers scripted; and the program's dialogs, counting the progress bars begun.
#pragma once

#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "bench/BenchFiles.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "ui/CPDialogQuestions.h"
#include "ui/CPWindowOwner.h"

#include <cstdlib>
#include <memory>
#include <string>

class BenchApp : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

struct BenchCountingQuestions : CPDialogQuestions {
    std::unique_ptr<CPProgress> BeginProgress(const unsigned char* message, short value, short delay) override {
        ++bars;
        return CPDialogQuestions::BeginProgress(message, value, delay);
    }
    int bars = 0;
};

// The settings go to the scratch folder at once; Start makes the container, Answer has
// the scripted answers taken from then on (a fixture is made without them).
struct BenchContainer {
    BenchContainer() {
        setenv("XDG_CONFIG_HOME", (scratch.path + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
    }
    ~BenchContainer() {
        PlatformSetUI(nullptr);
        app.reset();
        unsetenv("XDG_CONFIG_HOME");
    }
    void Start() {
        app = std::make_unique<BenchApp>(scratch.path + "/app");
        app->IContainer();
    }
    void Answer() { PlatformSetUI(&ui); }

    PlatformHeadlessBackend backend;
    BenchScratch scratch;
    std::unique_ptr<BenchApp> app;
    PlatformScriptedInteraction ui;
};
