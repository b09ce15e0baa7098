// Runs one event script against the headless window server:
//   kambrio_script_runner --goldens DIR --out DIR script.kscript
#include "Scenes.h"

#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

std::map<std::string, SceneFactory>& SceneRegistry() {
    static std::map<std::string, SceneFactory> registry;
    return registry;
}

int main(int argc, char** argv) {
    PlatformScriptOptions options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--goldens" && i + 1 < argc)
            options.goldenDir = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            options.outDir = argv[++i];
        else
            scriptPath = arg;
    }
    std::ifstream in(scriptPath);
    if (scriptPath.empty() || !in) {
        std::cerr << "usage: kambrio_script_runner --goldens DIR --out DIR FILE.kscript\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    options.baseDir = std::filesystem::path(scriptPath).parent_path().string();
    if (options.outDir.empty()) options.outDir = ".";

    std::vector<std::unique_ptr<ScriptScene>> scenes;
    options.open = [&](const std::string& name) {
        auto it = SceneRegistry().find(name);
        if (it == SceneRegistry().end()) return false;
        scenes.push_back(it->second());
        return true;
    };

    bool ok = false;
    {
        PlatformHeadlessBackend backend;
        PlatformScriptRunner runner(backend, options);
        std::string error;
        if (!runner.Load(text.str(), error)) {
            std::cerr << scriptPath << ": " << error << "\n";
            return 2;
        }
        ok = runner.Run([] { PlatformEventPump::Shared().RunMain(); });
        for (const std::string& failure : runner.Failures()) std::cerr << scriptPath << ": " << failure << "\n";
        scenes.clear();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
    }
    return ok ? 0 : 1;
}
