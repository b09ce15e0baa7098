// Runs one event script against the headless window server:
//   kambrio_script_runner --goldens DIR --out DIR [--files DIR] [--present] script.kscript
// Relative file names of the script are taken in the --files folder (made when missing),
// else beside the script.
// With --present each snapshot's window is also shown on the desktop and a picture of
// the screen is compared, loosely, with the same golden.
//   kambrio_script_runner --show SCENE...
// shows scenes on the desktop until their windows are closed; standard input takes
// "dump FILE" (writes the JSON dump, then prints "dumped FILE") and "quit".
// Without a display, both desktop forms end with status 77.
#include "Scenes.h"

#include "platform/backend/PlatformDesktopModule.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformDump.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"
#include "program/VUVInstallWindows.h"
#include "tests/support/TestLocale.h"
#include "ui/CPDialogQuestions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

std::map<std::string, SceneFactory>& SceneRegistry() {
    static std::map<std::string, SceneFactory> registry;
    return registry;
}

namespace {

constexpr int kNoDisplay = 77;

// A picture of an X window, by the screen-capture tool; nullopt when it failed.
std::optional<PlatformImage> Screenshot(unsigned long xid, const std::string& path) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", xid);
    const std::string target = "png:" + path;
    const char* argv[] = {"import", "-window", id, "-depth", "8", target.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "import", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return PlatformImage::ReadFile(path);
}

int Show(PlatformDesktopModule& desktop, const std::vector<std::string>& names) {
    const std::unique_ptr<PlatformDesktopPresenter> backend = desktop.NewPresenter(true);
    // Colours are asked in the desktop's chooser, as the program asks them.
    PlatformDesktopColourPicker colours(desktop);
    std::vector<std::unique_ptr<ScriptScene>> scenes;
    for (const std::string& name : names) {
        auto it = SceneRegistry().find(name);
        if (it == SceneRegistry().end()) {
            std::cerr << "no scene '" << name << "'\n";
            return 2;
        }
        scenes.push_back(it->second());
    }
    // Commands from the test, read aside and run by the pump on the main thread.
    std::thread reader([] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.rfind("dump ", 0) == 0) {
                const std::string path = line.substr(5);
                PlatformEventPump::Shared().PostFromThread([path] {
                    std::ofstream(path) << PlatformDumpJson(nullptr);
                    std::cout << "dumped " << path << std::endl;
                });
            } else if (line == "quit") {
                break;
            }
        }
        // Quitting, or the test gone: every window leaves the screen, which ends the run.
        PlatformEventPump::Shared().PostFromThread([] {
            for (PlatformWindow* w : std::vector<PlatformWindow*>(PlatformWindowServer::Shared().Windows())) w->OrderOut();
        });
    });
    reader.detach();
    std::cout << "shown" << std::endl;
    int status = 0;
    try {
        PlatformEventPump::Shared().RunMain();
    } catch (const std::exception& e) {
        std::cerr << "the run failed: " << e.what() << "\n";
        status = 1;
    }
    scenes.clear();
    PlatformWindowServer::Shared().Reset();
    PlatformEventPump::Shared().Reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (!KambrioTakeTestLocale()) return 1;
    CPInstallDialogQuestions();
    VUVInstallWindows();
    PlatformScriptOptions options;
    std::string scriptPath, filesDir;
    std::vector<std::string> shown;
    bool present = false, show = false;
    PlatformDesktopModule* desktop = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--goldens" && i + 1 < argc)
            options.goldenDir = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            options.outDir = argv[++i];
        else if (arg == "--files" && i + 1 < argc)
            filesDir = argv[++i];
        else if (arg == "--present")
            present = true;
        else if (arg == "--show")
            show = true;
        else if (show)
            shown.push_back(arg);
        else
            scriptPath = arg;
    }
    if (show || present) {
        desktop = PlatformLoadDesktopModule();
        if (!desktop || !desktop->OpenDisplay(&argc, &argv)) {
            std::cerr << "kambrio_script_runner: no display to show the windows on\n";
            return kNoDisplay;
        }
        if (show) return Show(*desktop, shown);
    }
    std::ifstream in(scriptPath);
    if (scriptPath.empty() || !in) {
        std::cerr << "usage: kambrio_script_runner --goldens DIR --out DIR [--files DIR] [--present] FILE.kscript\n"
                     "       kambrio_script_runner --show SCENE...\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    options.baseDir = std::filesystem::path(scriptPath).parent_path().string();
    if (!filesDir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(filesDir, made);
        if (made) {
            std::cerr << "kambrio_script_runner: " << filesDir << " cannot be made: " << made.message() << "\n";
            return 2;
        }
        options.baseDir = filesDir;
    }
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
        // The desktop presenter is made first: the headless back end then takes over
        // time and input, and the presenter only shows what snapshots take.
        std::unique_ptr<PlatformDesktopPresenter> presenter;
        if (present) presenter = desktop->NewPresenter(false);
        PlatformHeadlessBackend backend;
        if (presenter)
            options.snapshotShown = [&](PlatformWindow& w, const std::string& name,
                                        const std::vector<PlatformImageMask>& masks) -> std::string {
                presenter->WindowChanged(w, PlatformWindowChange::Shown);
                presenter->Present(w, {0, 0, int32_t(w.Frame().size.height), int32_t(w.Frame().size.width)});
                presenter->Flush();
                std::filesystem::create_directories(options.outDir);
                const std::string path = options.outDir + "/" + name + "-screen.png";
                const auto picture = Screenshot(presenter->NativeWindowId(w), path);
                presenter->WindowChanged(w, PlatformWindowChange::Gone);
                if (!picture) return "no picture of the window could be taken";
                // Loose: the screen may round colours its own way.
                PlatformImageCompareOptions loose;
                loose.tolerance = 12;
                loose.percent = 1.0;
                loose.masks = masks;
                std::string message;
                if (!PlatformCheckGolden(*picture, options.goldenDir + "/" + name + ".png",
                                         options.outDir + "/" + name + "-screen-", loose, message))
                    return "on the screen: " + message;
                return {};
            };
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
