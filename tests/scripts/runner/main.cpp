// Runs event scripts against the headless window server:
//   kambrio_script_runner --goldens DIR [--present] --out DIR [--files DIR] script.kscript...
// Each script takes the --out and --files given before it (a folder of its own each);
// several play one after another in the same process, each from the state one alone
// starts from, and each is followed on standard error by
//   kambrio_script_runner: played SCRIPT, status N
// The status is 0 when every script passed.
// Relative file names of a script are taken in its --files folder (made when missing),
// else beside the script.
// With --present each snapshot's window is also shown on the desktop and a picture of
// the screen is compared, loosely, with the same golden.
//   kambrio_script_runner --show SCENE...
// shows scenes on the desktop until their windows are closed; standard input takes
// "dump FILE" (writes the JSON dump, then prints "dumped FILE") and "quit".
// Without a display, both desktop forms end with status 77.
#include "Scenes.h"

#include "platform/Clock.h"
#include "platform/backend/PlatformDesktopModule.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformDump.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformPasteboard.h"
#include "platform/wm/PlatformWindow.h"
#include "program/VUVInstallWindows.h"
#include "tests/support/TestLocale.h"
#include "ui/CPDialogQuestions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

std::map<std::string, SceneFactory>& SceneRegistry() {
    static std::map<std::string, SceneFactory> registry;
    return registry;
}

namespace {

constexpr int kNoDisplay = 77;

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

// One script to play: its file and its own folders.
struct Played {
    std::string script, outDir, filesDir;
};

// Plays one script (shown on the desktop too when desktop is given): 0 when it passed,
// 1 when it failed, 2 when it cannot be read; its failures on standard error.
int Play(const Played& played, const std::string& goldenDir, PlatformDesktopModule* desktop) {
    std::ifstream in(played.script);
    if (!in) {
        std::cerr << "kambrio_script_runner: " << played.script << " cannot be read\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    PlatformScriptOptions options;
    options.goldenDir = goldenDir;
    options.outDir = played.outDir.empty() ? "." : played.outDir;
    options.baseDir = std::filesystem::path(played.script).parent_path().string();
    if (!played.filesDir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(played.filesDir, made);
        if (made) {
            std::cerr << "kambrio_script_runner: " << played.filesDir << " cannot be made: " << made.message() << "\n";
            return 2;
        }
        options.baseDir = played.filesDir;
    }

    std::vector<std::unique_ptr<ScriptScene>> scenes;
    options.open = [&](const std::string& name) {
        auto it = SceneRegistry().find(name);
        if (it == SceneRegistry().end()) return false;
        scenes.push_back(it->second());
        return true;
    };

    // The desktop presenter is made first: the headless back end then takes over
    // time and input, and the presenter only shows what snapshots take.
    std::unique_ptr<PlatformDesktopPresenter> presenter;
    if (desktop) presenter = desktop->NewPresenter(false);
    PlatformHeadlessBackend backend;
    if (presenter)
        options.snapshotShown = [&](PlatformWindow& w, const std::string& name,
                                    const std::vector<PlatformImageMask>& masks) -> std::string {
            presenter->WindowChanged(w, PlatformWindowChange::Shown);
            presenter->Present(w, {0, 0, int32_t(w.Frame().size.height), int32_t(w.Frame().size.width)});
            presenter->Flush();
            const auto picture = presenter->ScreenPicture(w);
            presenter->WindowChanged(w, PlatformWindowChange::Gone);
            if (!picture) return "no picture of the window could be taken";
            std::filesystem::create_directories(options.outDir);
            if (!picture->WritePng(options.outDir + "/" + name + "-screen.png"))
                return "no picture of the window could be taken";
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
    int status = 2;
    if (!runner.Load(text.str(), error)) {
        std::cerr << played.script << ": " << error << "\n";
    } else {
        status = runner.Run([] { PlatformEventPump::Shared().RunMain(); }) ? 0 : 1;
        for (const std::string& failure : runner.Failures()) std::cerr << played.script << ": " << failure << "\n";
    }
    scenes.clear();
    PlatformWindowServer::Shared().Reset();
    PlatformEventPump::Shared().Reset();
    // The next script starts as one alone does: on the real clock, the pasteboard empty.
    PlatformSetTestClock(std::nullopt);
    PlatformPasteboard::General().ClearContents();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (!KambrioTakeTestLocale()) return 1;
    CPInstallDialogQuestions();
    VUVInstallWindows();
    std::string goldenDir;
    std::vector<Played> played;
    Played next;
    std::vector<std::string> shown;
    bool present = false, show = false;
    PlatformDesktopModule* desktop = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--goldens" && i + 1 < argc)
            goldenDir = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            next.outDir = argv[++i];
        else if (arg == "--files" && i + 1 < argc)
            next.filesDir = argv[++i];
        else if (arg == "--present")
            present = true;
        else if (arg == "--show")
            show = true;
        else if (show)
            shown.push_back(arg);
        else {
            next.script = arg;
            played.push_back(std::move(next));
            next = {};
        }
    }
    if (show || present) {
        desktop = PlatformLoadDesktopModule();
        if (!desktop || !desktop->OpenDisplay(&argc, &argv)) {
            std::cerr << "kambrio_script_runner: no display to show the windows on\n";
            return kNoDisplay;
        }
        if (show) return Show(*desktop, shown);
    }
    if (played.empty()) {
        std::cerr << "usage: kambrio_script_runner --goldens DIR [--present] --out DIR [--files DIR] FILE.kscript...\n"
                     "       kambrio_script_runner --show SCENE...\n";
        return 2;
    }
    if (played.size() == 1) return Play(played.front(), goldenDir, desktop);
    int worst = 0;
    for (const Played& one : played) {
        const int status = Play(one, goldenDir, desktop);
        std::cerr << "kambrio_script_runner: played " << one.script << ", status " << status << std::endl;
        worst = std::max(worst, status);
    }
    return worst;
}
