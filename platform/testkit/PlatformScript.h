// Event scripts: one command per line (screen, clock, open, window, click, press,
// drag, release, move, hover, scroll, key, type, menu, answer, expect, wait, snapshot,
// dump, assert, drop), run as the input of the headless back end: the program's loops pull
// commands whenever they wait for input, so checks see the program settled.
#pragma once

#include "platform/ColourPicker.h"
#include "platform/UserInteraction.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/testkit/PlatformImageCompare.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class PlatformWindow;
struct PlatformScriptCommand;

struct PlatformScriptOptions {
    std::string goldenDir;  // snapshots compare with <goldenDir>/<name>.png
    std::string outDir;     // dumps, and actual and diff pictures of failed snapshots
    std::string baseDir;    // relative paths of open and answers
    // The platform's request to open a file (or a scene of a test program); false fails the script.
    std::function<bool(const std::string& path)> open;
    // The program's own commands: "menu cmd=N", "quit" and "do VERB ..." (a program's
    // actions that have no window yet); false with the reason fails the script.
    std::function<bool(const PlatformScriptCommand& command, std::string& why)> command;
    // While it answers true (a program's command waits for something to end), the next
    // command waits and time passes.
    std::function<bool()> busy;
    // Also called for each snapshot once the window is drawn (a presenter compares
    // what it shows, leaving out the snapshot's masks, in pixels); an answer other than
    // empty fails the snapshot with that reason.
    std::function<std::string(PlatformWindow& window, const std::string& name,
                              const std::vector<PlatformImageMask>& masks)>
        snapshotShown;
};

// The most clicks one "click … count=N" may make: a multiple click is a handful, and a
// count without bound would queue events until memory runs out.
constexpr int kPlatformScriptMaxClicks = 100;
// The farthest a point of a script may lie from its window's corner, each way: screens
// are far smaller, and the classic event record keeps positions in 16 bits.
constexpr float kPlatformScriptMaxCoordinate = 16000;

struct PlatformScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> words;              // positional arguments, quotes removed
    std::map<std::string, std::string> options;  // key=value
};

class PlatformScriptRunner {
public:
    PlatformScriptRunner(PlatformHeadlessBackend& backend, PlatformScriptOptions options);
    ~PlatformScriptRunner();
    PlatformScriptRunner(const PlatformScriptRunner&) = delete;
    PlatformScriptRunner& operator=(const PlatformScriptRunner&) = delete;

    // false with the reason for a line that does not parse.
    bool Load(const std::string& text, std::string& error);
    // Runs the program (normally the pump's main loop) with the script as its input;
    // true when every command ran and every check passed.
    bool Run(const std::function<void()>& program);
    const std::vector<std::string>& Failures() const { return fFailures; }
    PlatformScriptedInteraction& Interaction() { return fInteraction; }
    PlatformScriptedColourPicker& Colours() { return fColours; }

    // One step of input (the back end's source); public for tests.
    bool Step(uint32_t untilTicks);

private:
    bool Execute(const PlatformScriptCommand& c); // false: the command failed
    // One function a command, each given the modifier keys the command holds; null for
    // a verb that is no command.
    using Handler = bool (PlatformScriptRunner::*)(const PlatformScriptCommand& c, uint16_t mods);
    static Handler sHandlerOf(const std::string& verb);
    bool Screen(const PlatformScriptCommand& c, uint16_t mods);
    bool Clock(const PlatformScriptCommand& c, uint16_t mods);
    bool Open(const PlatformScriptCommand& c, uint16_t mods);
    bool Web(const PlatformScriptCommand& c, uint16_t mods);
    bool Drop(const PlatformScriptCommand& c, uint16_t mods);
    bool ChooseWindow(const PlatformScriptCommand& c, uint16_t mods);
    bool Pointer(const PlatformScriptCommand& c,
                 uint16_t mods); // click, press, drag, release, move, hover, scroll
    bool Keys(const PlatformScriptCommand& c, uint16_t mods);           // key, type
    bool ProgramCommand(const PlatformScriptCommand& c, uint16_t mods); // quit, do, a menu the program takes
    bool Menu(const PlatformScriptCommand& c, uint16_t mods);
    bool Toolbar(const PlatformScriptCommand& c, uint16_t mods);
    bool Answer(const PlatformScriptCommand& c, uint16_t mods);
    bool AnswerPrint(const PlatformScriptCommand& c);
    bool AnswerChoose(const PlatformScriptCommand& c);
    bool AnswerPageSetup(const PlatformScriptCommand& c);
    bool Expect(const PlatformScriptCommand& c, uint16_t mods);
    bool Wait(const PlatformScriptCommand& c, uint16_t mods);
    bool Snapshot(const PlatformScriptCommand& c, uint16_t mods);
    bool Dump(const PlatformScriptCommand& c, uint16_t mods);
    bool Assert(const PlatformScriptCommand& c, uint16_t mods);
    std::optional<FSSpec> ScriptFileSpec(const std::string& text, std::string& why) const;
    bool PostsInput(const std::string& verb) const;
    PlatformWindow* Target(const PlatformScriptCommand& c);
    PlatformWindow* FindTarget(const PlatformScriptCommand& c);
    void Fail(const PlatformScriptCommand& c, const std::string& why);

    PlatformHeadlessBackend& fBackend;
    PlatformScriptOptions fOptions;
    PlatformScriptedInteraction fInteraction;
    PlatformScopedUI* fScopedUI = nullptr;
    PlatformScriptedColourPicker fColours;
    PlatformColourPicker* fPreviousColours = nullptr;
    std::vector<PlatformScriptCommand> fCommands;
    size_t fNext = 0;
    uint32_t fWaitUntil = 0;
    bool fWaitIdle = false;
    uint32_t fTargetWindow = 0;  // 0: the key window
    std::vector<std::string> fFailures;
    bool fStopped = false;
};
