#include "platform/testkit/PlatformScript.h"

#include "platform/event/PlatformInputEnd.h"

#include "platform/kit/PlatformDragSession.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/kit/PlatformToolbar.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/NumberText.h"
#include "platform/System.h"
#include "platform/event/PlatformKeys.h"
#include "platform/testkit/PlatformDump.h"
#include "platform/web/PlatformFakeWebEngine.h"
#include "platform/wm/PlatformWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool ParseModifiers(const std::string& text, uint16_t& mods) {
    mods = 0;
    std::stringstream in(text);
    std::string m;
    while (std::getline(in, m, ',')) {
        if (m == "cmd") mods |= kPlatformCmdKey;
        else if (m == "shift") mods |= kPlatformShiftKey;
        else if (m == "caps") mods |= kPlatformAlphaLock;
        else if (m == "option") mods |= kPlatformOptionKey;
        else if (m == "control") mods |= kPlatformControlKey;
        else return false;
    }
    return true;
}

// "X,Y", each a number within the bound (never infinite, never "not a number").
bool ParsePoint(const std::string& text, PlatformFPoint& p) {
    float x = 0, y = 0;
    char comma = 0;
    std::istringstream in(text);
    if (!(in >> x >> comma >> y) || comma != ',') return false;
    const auto within = [](float v) { return v >= -kPlatformScriptMaxCoordinate && v <= kPlatformScriptMaxCoordinate; };
    if (!within(x) || !within(y)) return false;
    p = {x, y};
    return true;
}

// "x,y,w,h[;x,y,w,h…]": rectangles of the window, in points, within the bound and not empty.
bool ParseMasks(const std::string& text, std::vector<PlatformImageMask>& masks) {
    masks.clear();
    std::stringstream list(text);
    std::string one;
    while (std::getline(list, one, ';')) {
        int v[4] = {};
        const char* at = one.data();
        const char* const end = one.data() + one.size();
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                if (at == end || *at != ',') return false;
                ++at;
            }
            const auto r = std::from_chars(at, end, v[i]);
            if (r.ec != std::errc() || v[i] < -kPlatformScriptMaxCoordinate || v[i] > kPlatformScriptMaxCoordinate)
                return false;
            at = r.ptr;
        }
        if (at != end || v[2] <= 0 || v[3] <= 0) return false;
        masks.push_back({v[0], v[1], v[2], v[3]});
    }
    return !masks.empty() && !text.empty() && text.back() != ';';
}

// A name under --out: a plain relative path that stays in the folder, links included.
bool IsNameUnder(const std::string& folder, const std::string& name) {
    if (name.empty()) return false;
    const std::filesystem::path relative(name);
    if (relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
    if (error) return false;
    const std::filesystem::path item = std::filesystem::weakly_canonical(root / relative, error);
    if (error) return false;
    const auto [end, at] = std::mismatch(root.begin(), root.end(), item.begin(), item.end());
    if (end != root.end() || at == item.end()) return false;
    // A link at the name itself is never written through, even one that leads nowhere yet.
    return !std::filesystem::is_symlink(std::filesystem::symlink_status(root / relative, error));
}

std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return {};
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool SplitLine(const std::string& line, std::vector<std::string>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // A comment, unless the word is a colour (#RRGGBB).
        if (line[i] == '#') {
            const size_t end = line.find_first_of(" \t", i);
            const std::string word = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
            if (!PlatformParseColour(word)) break;
            tokens.push_back(word);
            i += word.size();
            continue;
        }
        std::string token;
        bool quoted = false;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            if (line[i] == '"') {
                quoted = true;
                const size_t end = line.find('"', i + 1);
                if (end == std::string::npos) {
                    error = "unclosed quote";
                    return false;
                }
                token += line.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                token += line[i++];
            }
        }
        if (!token.empty() || quoted) tokens.push_back(token);
    }
    return true;
}

// The clicks of "count=N": 0 unless N is a whole number within the limit.
int ClickCount(const std::string& text) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int n = std::atoi(text.c_str());
    return n >= 1 && n <= kPlatformScriptMaxClicks ? n : 0;
}

// The ticks of a wait: a whole or decimal number of ticks, or of seconds with an "s", up to an
// hour; -1 for anything else.
int64_t WaitTicks(const std::string& amount) {
    const bool seconds = !amount.empty() && amount.back() == 's';
    const std::string number = seconds ? amount.substr(0, amount.size() - 1) : amount;
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return -1;
    double value = 0;
    if (!PlatformParseDouble(number, value)) return -1;
    const double ticks = seconds ? value * 60 : value;
    if (!(ticks >= 0 && ticks <= 60.0 * 60 * 60)) return -1;
    return int64_t(ticks + 0.5);
}

// A command's positional word, empty past the last.
std::string Word(const PlatformScriptCommand& c, size_t i) {
    return i < c.words.size() ? c.words[i] : std::string();
}

std::string Option(const PlatformScriptCommand& c, const char* key, const std::string& fallback = {}) {
    const auto it = c.options.find(key);
    return it == c.options.end() ? fallback : it->second;
}

}  // namespace

PlatformScriptRunner::PlatformScriptRunner(PlatformHeadlessBackend& backend, PlatformScriptOptions options)
    : fBackend(backend), fOptions(std::move(options)) {
    fScopedUI = new PlatformScopedUI(fInteraction);
    fPreviousColours = PlatformSetColourPicker(&fColours);
}

PlatformScriptRunner::~PlatformScriptRunner() {
    fBackend.SetInputSource({});
    PlatformSetColourPicker(fPreviousColours);
    delete fScopedUI;
}

bool PlatformScriptRunner::Load(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> tokens;
        std::string why;
        if (!SplitLine(line, tokens, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (tokens.empty()) continue;
        PlatformScriptCommand c;
        c.line = number;
        c.verb = tokens[0];
        if (!sHandlerOf(c.verb)) {
            error = "line " + std::to_string(number) + ": unknown command '" + c.verb + "'";
            return false;
        }
        for (size_t i = 1; i < tokens.size(); ++i) {
            const size_t eq = tokens[i].find('=');
            // key=value options; a quoted word holding '=' stays a word.
            if (eq != std::string::npos && eq > 0 && line.find('"' + tokens[i]) == std::string::npos)
                c.options[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
            else
                c.words.push_back(tokens[i]);
        }
        if (c.verb == "click" && c.options.count("count") && ClickCount(c.options["count"]) == 0) {
            error = "line " + std::to_string(number) + ": click count must be a whole number from 1 to " +
                    std::to_string(kPlatformScriptMaxClicks) + ", not '" + c.options["count"] + "'";
            return false;
        }
        const bool atPoint = c.verb == "click" || c.verb == "press" || c.verb == "drag" || c.verb == "release" ||
                             c.verb == "move" || c.verb == "hover" || c.verb == "scroll" || c.verb == "drop";
        PlatformFPoint point;
        if (atPoint && !ParsePoint(c.words.empty() ? std::string() : c.words[0], point)) {
            const std::string bound = std::to_string(int(kPlatformScriptMaxCoordinate));
            error = "line " + std::to_string(number) + ": " + c.verb + " takes X,Y, each from -" + bound + " to " +
                    bound + ", not '" + (c.words.empty() ? std::string() : c.words[0]) + "'";
            return false;
        }
        std::vector<PlatformImageMask> masks;
        if (c.verb == "snapshot" && c.options.count("mask") && !ParseMasks(c.options["mask"], masks)) {
            error = "line " + std::to_string(number) + ": a snapshot's mask is X,Y,W,H, rectangles parted by ';', not '" +
                    c.options["mask"] + "'";
            return false;
        }
        if (c.verb == "wait" && (c.words.empty() || (c.words[0] != "idle" && WaitTicks(c.words[0]) < 0))) {
            error = "line " + std::to_string(number) + ": wait takes 'idle', ticks or seconds ('2s') up to an hour, not '" +
                    (c.words.empty() ? std::string() : c.words[0]) + "'";
            return false;
        }
        fCommands.push_back(std::move(c));
    }
    return true;
}

void PlatformScriptRunner::Fail(const PlatformScriptCommand& c, const std::string& why) {
    fFailures.push_back("line " + std::to_string(c.line) + " (" + c.verb + "): " + why);
    fStopped = true;
}

bool PlatformScriptRunner::PostsInput(const std::string& verb) const {
    return verb == "click" || verb == "press" || verb == "drag" || verb == "release" || verb == "move" ||
           verb == "hover" || verb == "scroll" || verb == "key" || verb == "type" || verb == "open" || verb == "menu" ||
           verb == "toolbar";
}

PlatformWindow* PlatformScriptRunner::Target(const PlatformScriptCommand& c) {
    PlatformWindow* w = FindTarget(c);
    // A command reads the window's views as they are placed.
    if (w) w->LayoutIfNeeded();
    return w;
}

PlatformWindow* PlatformScriptRunner::FindTarget(const PlatformScriptCommand& c) {
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    auto it = c.options.find("window");
    if (it != c.options.end()) return server.FindByTitle(it->second);
    if (fTargetWindow) {
        PlatformWindow* w = server.FindById(fTargetWindow);
        if (w && w->IsVisible()) return w;
    }
    return server.KeyWindow();
}

bool PlatformScriptRunner::Step(uint32_t untilTicks) {
    if (fStopped) return false;
    for (;;) {
        const uint32_t now = fBackend.Ticks();
        if (fWaitIdle) {
            // Until no one-shot timer is due within a second (repeating ones never stop).
            const uint32_t due = PlatformEventPump::Shared().NextTimerDue(PlatformRunLoopMode::Default, false);
            if (due != kPlatformNoTimeLimit && due <= now + 60) {
                fBackend.SleepUntil(std::min(due, untilTicks));
                return true;
            }
            fWaitIdle = false;
        }
        if (fWaitUntil > now) {
            fBackend.SleepUntil(std::min(fWaitUntil, untilTicks));
            return true;
        }
        if (fOptions.busy && fOptions.busy()) {
            fBackend.SleepUntil(std::min(now + 1, untilTicks));
            return true;
        }
        if (fNext >= fCommands.size()) return false;
        const PlatformScriptCommand& c = fCommands[fNext++];
        if (!Execute(c)) return false;
        if (PostsInput(c.verb) || c.verb == "wait") return true;
    }
}

// A file named in an answer, taken from the script's folder when relative.
std::optional<FSSpec> PlatformScriptRunner::ScriptFileSpec(const std::string& text, std::string& why) const {
    std::filesystem::path path(text);
    if (path.is_relative() && !fOptions.baseDir.empty()) path = std::filesystem::path(fOptions.baseDir) / path;
    std::string name;
    if (!PlatformUTF8ToMacRoman(path.filename().string(), name)) {
        why = "file name has no Mac Roman form";
        return std::nullopt;
    }
    if (name.size() > 255) {
        why = "file name too long";
        return std::nullopt;
    }
    FSSpec spec;
    spec.folder = path.parent_path().string();
    spec.name[0] = uint8_t(name.size());
    std::copy(name.begin(), name.end(), spec.name + 1);
    return spec;
}

PlatformScriptRunner::Handler PlatformScriptRunner::sHandlerOf(const std::string& verb) {
    using R = PlatformScriptRunner;
    static const std::map<std::string, Handler, std::less<>> handlers = {
        {"screen", &R::Screen},       {"clock", &R::Clock},
        {"open", &R::Open},           {"web", &R::Web},
        {"drop", &R::Drop},           {"window", &R::ChooseWindow},
        {"click", &R::Pointer},       {"press", &R::Pointer},
        {"drag", &R::Pointer},        {"release", &R::Pointer},
        {"move", &R::Pointer},        {"hover", &R::Pointer},
        {"scroll", &R::Pointer},      {"key", &R::Keys},
        {"type", &R::Keys},           {"menu", &R::Menu},
        {"quit", &R::ProgramCommand}, {"do", &R::ProgramCommand},
        {"toolbar", &R::Toolbar},     {"answer", &R::Answer},
        {"expect", &R::Expect},       {"wait", &R::Wait},
        {"snapshot", &R::Snapshot},   {"dump", &R::Dump},
        {"assert", &R::Assert}};
    const auto it = handlers.find(verb);
    return it == handlers.end() ? nullptr : it->second;
}

bool PlatformScriptRunner::Execute(const PlatformScriptCommand& c) {
    uint16_t mods = 0;
    if (!ParseModifiers(Option(c, "mods"), mods)) {
        Fail(c, "unknown modifier in '" + Option(c, "mods") + "'");
        return false;
    }
    if (const Handler handler = sHandlerOf(c.verb)) return (this->*handler)(c, mods);
    Fail(c, "unknown command");
    return false;
}

bool PlatformScriptRunner::Screen(const PlatformScriptCommand& c, uint16_t) {
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    int w = 0, h = 0;
    if (std::sscanf(Word(c, 0).c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        Fail(c, "expected WIDTHxHEIGHT");
        return false;
    }
    server.SetScreenFrame(PlatformMakeRect(0, 0, float(w), float(h)));
    return true;
}

bool PlatformScriptRunner::Clock(const PlatformScriptCommand& c, uint16_t) {
    PlatformDateTime d{};
    if (std::sscanf((Word(c, 0) + " " + Word(c, 1)).c_str(), "%hd-%hd-%hd %hd:%hd", &d.year, &d.month, &d.day,
                    &d.hour, &d.minute) < 3) {
        Fail(c, "expected YYYY-MM-DD [HH:MM]");
        return false;
    }
    PlatformSetTestClock(PlatformDateToSeconds(d));
    return true;
}

bool PlatformScriptRunner::Open(const PlatformScriptCommand& c, uint16_t) {
    if (!fOptions.open || !fOptions.open(Word(c, 0))) {
        Fail(c, "cannot open '" + Word(c, 0) + "'");
        return false;
    }
    return true;
}

bool PlatformScriptRunner::Web(const PlatformScriptCommand& c, uint16_t) {
    // A link of the page in the target window, by address or text: clicked or hovered.
    PlatformWindow* w = Target(c);
    PlatformFakeWebEngine* page = w ? PlatformFakeWebEngine::InWindow(*w) : nullptr;
    if (!page) {
        Fail(c, "no web page in the window");
        return false;
    }
    // The text a person selected on the page; the text typed into it so far, checked.
    if (Word(c, 0) == "select") {
        page->SelectText(Word(c, 1));
        return true;
    }
    if (Word(c, 0) == "typed") {
        if (page->TypedText() == Word(c, 1)) return true;
        Fail(c, "typed into the page: '" + page->TypedText() + "'");
        return false;
    }
    if (Word(c, 0) != "click" && Word(c, 0) != "hover") {
        Fail(c, "expected web click|hover \"link\", web select \"text\" or web typed \"text\"");
        return false;
    }
    if (!(Word(c, 0) == "click" ? page->ClickLink(Word(c, 1)) : page->HoverLink(Word(c, 1)))) {
        Fail(c, "no link '" + Word(c, 1) + "' on the page");
        return false;
    }
    return true;
}

bool PlatformScriptRunner::Drop(const PlatformScriptCommand& c, uint16_t) {
    // Files from outside dropped at a point of the target window: drop X,Y "path"...
    PlatformWindow* w = Target(c);
    PlatformFPoint p;
    if (!w || !ParsePoint(Word(c, 0), p) || c.words.size() < 2) {
        Fail(c, "expected drop X,Y \"file\"... on a window");
        return false;
    }
    std::vector<std::string> paths;
    for (size_t i = 1; i < c.words.size(); ++i) {
        std::filesystem::path path(c.words[i]);
        if (path.is_relative() && !fOptions.baseDir.empty())
            path = std::filesystem::path(fOptions.baseDir) / path;
        paths.push_back(path.lexically_normal().string());
    }
    const bool taken = PlatformDropFiles(w->Id(), p, paths);
    if (c.options.count("taken") && (Option(c, "taken") == "1") != taken)
        Fail(c, taken ? "the drop was taken" : "no view took the drop");
    return !fStopped;
}

bool PlatformScriptRunner::ChooseWindow(const PlatformScriptCommand& c, uint16_t) {
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    const std::string name = Word(c, 0);
    PlatformWindow* w = nullptr;
    if (name == "key")
        w = server.KeyWindow();
    else if (!name.empty() && name[0] == '#')
        w = server.FindById(uint32_t(std::atoi(name.c_str() + 1)));
    else
        w = server.FindByTitle(name);
    if (!w) {
        Fail(c, "no window '" + name + "'");
        return false;
    }
    fTargetWindow = w->Id();
    return true;
}

bool PlatformScriptRunner::Pointer(const PlatformScriptCommand& c, uint16_t mods) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    PlatformWindow* w = Target(c);
    PlatformFPoint p;
    if (!w) {
        Fail(c, "no target window");
        return false;
    }
    if (!ParsePoint(Word(c, 0), p)) {
        Fail(c, "expected X,Y, each from -" + std::to_string(int(kPlatformScriptMaxCoordinate)) + " to " +
                    std::to_string(int(kPlatformScriptMaxCoordinate)));
        return false;
    }
    PlatformEvent e;
    e.window = w->Id();
    e.where = p;
    e.global = {w->Frame().origin.x + p.x, w->Frame().origin.y + p.y};
    e.modifiers = mods;
    const bool right = Option(c, "button") == "right";
    if (c.verb == "click") {
        const int count = ClickCount(Option(c, "count", "1"));
        for (int i = 1; i <= count; ++i) {
            e.clicks = int16_t(i);
            e.kind = right ? PlatformEventKind::RightMouseDown : PlatformEventKind::MouseDown;
            pump.Post(e);
            e.kind = right ? PlatformEventKind::RightMouseUp : PlatformEventKind::MouseUp;
            pump.Post(e);
        }
    } else if (c.verb == "press") {
        e.clicks = 1;
        e.kind = right ? PlatformEventKind::RightMouseDown : PlatformEventKind::MouseDown;
        pump.Post(e);
    } else if (c.verb == "drag") {
        e.kind = PlatformEventKind::MouseDragged;
        pump.Post(e);
    } else if (c.verb == "release") {
        e.kind = right ? PlatformEventKind::RightMouseUp : PlatformEventKind::MouseUp;
        pump.Post(e);
    } else if (c.verb == "scroll") {
        e.kind = PlatformEventKind::ScrollWheel;
        double dy = 0, dx = 0;
        PlatformReadDouble(Option(c, "dy", "0"), dy);
        PlatformReadDouble(Option(c, "dx", "0"), dx);
        e.wheelDy = float(dy);
        e.wheelDx = float(dx);
        pump.Post(e);
    } else {
        e.kind = PlatformEventKind::MouseMoved;
        pump.Post(e);
        // hover: rest long enough for a tool tip.
        if (c.verb == "hover") fWaitUntil = fBackend.Ticks() + 61;
    }
    return true;
}

bool PlatformScriptRunner::Keys(const PlatformScriptCommand& c, uint16_t mods) {
    PlatformEventPump& pump = PlatformEventPump::Shared();
    PlatformWindow* w = Target(c);
    if (!w) {
        Fail(c, "no target window");
        return false;
    }
    PlatformEvent e;
    e.kind = PlatformEventKind::KeyDown;
    e.window = w->Id();
    e.modifiers = mods;
    if (c.verb == "key") {
        const std::string name = Word(c, 0);
        if (const PlatformKeyName* k = PlatformFindKeyName(name)) {
            e.classicKey = k->code;
            e.ch = k->ch;
            e.numericPad = k->numericPad || Option(c, "pad") == "1";
        } else {
            const auto chars = DecodeUtf8(name);
            if (chars.size() != 1) {
                Fail(c, "unknown key '" + name + "'");
                return false;
            }
            e.ch = chars[0];
            e.numericPad = Option(c, "pad") == "1";
            const uint8_t pad = e.numericPad ? PlatformKeypadCodeOfChar(chars[0]) : uint8_t(0xFF);
            e.classicKey = pad != 0xFF ? pad : PlatformKeyCodeOfChar(chars[0]);
        }
        pump.Post(e);
        return true;
    }
    const auto chars = DecodeUtf8(Word(c, 0));
    if (chars.empty() && !Word(c, 0).empty()) {
        Fail(c, "text is not UTF-8");
        return false;
    }
    for (char32_t ch : chars) {
        e.ch = ch;
        e.classicKey = PlatformKeyCodeOfChar(ch);
        pump.Post(e);
    }
    return true;
}

// The program takes its own commands (a menu command by number, quit, a document
// operation); without it, menus and toolbars are the kit's.
bool PlatformScriptRunner::ProgramCommand(const PlatformScriptCommand& c, uint16_t) {
    if (!fOptions.command) {
        Fail(c, "this build has no program to take '" + c.verb + "'");
        return false;
    }
    std::string why;
    if (!fOptions.command(c, why)) {
        Fail(c, why.empty() ? "the program refused the command" : why);
        return false;
    }
    return true;
}

bool PlatformScriptRunner::Menu(const PlatformScriptCommand& c, uint16_t mods) {
    if (fOptions.command) return ProgramCommand(c, mods);
    // Validated now, as when the user opens the menu; chosen from the pump, so that a
    // loop the command starts takes the next commands as its input.
    PlatformMenuBar& bar = PlatformMenuBar::Shared();
    bar.Update();
    const bool byTag = c.options.count("cmd") != 0;
    PlatformMenuItem* item = byTag ? bar.MainMenu().FindItemWithTag(std::atoi(Option(c, "cmd").c_str()))
                                   : bar.MainMenu().ItemAtPath(Word(c, 0));
    const std::string name = byTag ? "cmd=" + Option(c, "cmd") : "'" + Word(c, 0) + "'";
    if (!item || item->Submenu() || item->IsSeparator()) {
        Fail(c, "no menu item " + name);
        return false;
    }
    if (!item->IsEnabled()) {
        Fail(c, "menu item " + name + " is disabled");
        return false;
    }
    const uint64_t generation = bar.Generation();
    const int32_t tag = item->Tag();
    const std::string path = Word(c, 0);
    // mods: the keys held while the item is chosen, as a command reads them.
    PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel},
                            [&bar, generation, byTag, tag, path, mods] {
                                if (bar.Generation() != generation) return;
                                const uint16_t held = PlatformGetModifierKeys();
                                PlatformSetModifierKeys(mods);
                                byTag ? bar.PerformTag(tag) : bar.PerformPath(path);
                                PlatformSetModifierKeys(held);
                            });
    // The next command waits until the choice has run.
    fWaitUntil = fBackend.Ticks() + 2;
    return true;
}

bool PlatformScriptRunner::Toolbar(const PlatformScriptCommand& c, uint16_t) {
    PlatformWindow* w = Target(c);
    auto* toolbar = w ? dynamic_cast<PlatformToolbar*>(w->ToolbarView()) : nullptr;
    const int32_t tag = std::atoi(Word(c, 0).c_str());
    PlatformToolbarItem* item = toolbar && toolbar->IsVisible() ? toolbar->ItemWithTag(tag) : nullptr;
    if (!item || item->view) {
        Fail(c, "no toolbar button " + Word(c, 0));
        return false;
    }
    toolbar->ValidateVisibleItems();
    if (!item->enabled) {
        Fail(c, "toolbar button " + Word(c, 0) + " is disabled");
        return false;
    }
    // Used from the pump, like a click, once the window is still there.
    const uint32_t id = w->Id();
    PlatformTimer::Schedule(
        0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel}, [id, tag] {
            PlatformWindow* win = PlatformWindowServer::Shared().FindById(id);
            auto* bar = win ? dynamic_cast<PlatformToolbar*>(win->ToolbarView()) : nullptr;
            if (PlatformToolbarItem* it = bar ? bar->ItemWithTag(tag) : nullptr) bar->PerformItem(*it);
        });
    fWaitUntil = fBackend.Ticks() + 2;
    return true;
}

bool PlatformScriptRunner::Answer(const PlatformScriptCommand& c, uint16_t) {
    const std::string what = Word(c, 0);
    std::string why;
    if (what == "alert") {
        fInteraction.yesNoAnswers.push_back(Option(c, "button", "1") == "1");
    } else if (what == "text") {
        fInteraction.textAnswers.push_back(Word(c, 1));
    } else if (what == "cancel") {
        fInteraction.textAnswers.push_back(std::nullopt);
        fInteraction.yesNoAnswers.push_back(false);
    } else if (what == "colour") {
        // answer colour #RRGGBB | answer colour cancel
        std::optional<PlatformRGBColor> colour = PlatformParseColour(Word(c, 1));
        if (!colour && Word(c, 1) != "cancel") {
            Fail(c, "a colour answer is #RRGGBB or cancel");
            return false;
        }
        fColours.answers.push_back(colour);
    } else if (what == "open" || what == "save" || what == "folder") {
        std::optional<FSSpec> spec;
        if (Word(c, 1) != "cancel" || c.words.size() > 2) {
            spec = ScriptFileSpec(Word(c, 1), why);
            if (!spec) {
                Fail(c, why);
                return false;
            }
        }
        (what == "open"   ? fInteraction.chooseFileAnswers
         : what == "save" ? fInteraction.saveFileAnswers
                          : fInteraction.chooseFolderAnswers)
            .push_back(spec);
    } else if (what == "print") {
        return AnswerPrint(c);
    } else if (what == "choose") {
        return AnswerChoose(c);
    } else if (what == "pagesetup") {
        return AnswerPageSetup(c);
    } else {
        Fail(c, "unknown answer '" + what + "'");
        return false;
    }
    return true;
}

// answer print pdf="out/p.pdf" | printer="name" [pages=1-2] [copies=2] | answer print cancel
bool PlatformScriptRunner::AnswerPrint(const PlatformScriptCommand& c) {
    if (Word(c, 1) == "cancel") {
        fInteraction.printAnswers.push_back(std::nullopt);
        return true;
    }
    PlatformPrintChoice choice;
    if (c.options.count("pdf")) {
        std::string why;
        std::optional<FSSpec> spec = ScriptFileSpec(Option(c, "pdf"), why);
        if (!spec) {
            Fail(c, why);
            return false;
        }
        choice.pdfPath = PlatformSpecPath(*spec);
    }
    choice.printer = Option(c, "printer");
    if (choice.pdfPath.empty() == choice.printer.empty()) {
        Fail(c, "a print answer names either pdf= or printer=");
        return false;
    }
    const std::string pages = Option(c, "pages", "all");
    if (pages != "all") {
        const size_t dash = pages.find('-');
        const std::optional<int32_t> first = PlatformParseNumber(pages.substr(0, dash), 1, 32767);
        const std::optional<int32_t> last =
            dash == std::string::npos ? first : PlatformParseNumber(pages.substr(dash + 1), 1, 32767);
        if (!first || !last) {
            Fail(c, "pages are 'all', N or N-M");
            return false;
        }
        choice.firstPage = uint32_t(*first);
        choice.lastPage = uint32_t(*last);
    }
    const std::optional<int32_t> copies = PlatformParseNumber(Option(c, "copies", "1"), 1, 999);
    if (!copies) {
        Fail(c, "copies are 1 to 999");
        return false;
    }
    choice.copies = uint16_t(*copies);
    fInteraction.printAnswers.push_back(choice);
    return true;
}

// answer choose rows=0,2 | answer choose cancel
bool PlatformScriptRunner::AnswerChoose(const PlatformScriptCommand& c) {
    if (Word(c, 1) == "cancel") {
        fInteraction.chooseAnswers.push_back(std::nullopt);
        return true;
    }
    std::vector<int16_t> rows;
    std::stringstream list(Option(c, "rows"));
    for (std::string row; std::getline(list, row, ',');) {
        const std::optional<int32_t> n = PlatformParseNumber(row, 0, 32766);
        if (!n) {
            Fail(c, "rows are whole numbers from 0, separated by commas");
            return false;
        }
        rows.push_back(int16_t(*n));
    }
    if (rows.empty()) {
        Fail(c, "a choice answer names rows= or cancel");
        return false;
    }
    fInteraction.chooseAnswers.push_back(std::move(rows));
    return true;
}

// answer pagesetup paper=A4 orientation=portrait|landscape [scale=N] | answer pagesetup cancel
bool PlatformScriptRunner::AnswerPageSetup(const PlatformScriptCommand& c) {
    if (Word(c, 1) == "cancel") {
        fInteraction.pageSetupAnswers.push_back(std::nullopt);
        return true;
    }
    PlatformPageSetupChoice choice;
    choice.paper = Option(c, "paper", "A4");
    const std::string turn = Option(c, "orientation", "portrait");
    if (turn != "portrait" && turn != "landscape") {
        Fail(c, "orientation is portrait or landscape");
        return false;
    }
    choice.orientation = turn == "portrait" ? 1 : 2;
    const std::optional<int32_t> scale = PlatformParseNumber(Option(c, "scale", "100"), 1, 1000);
    if (!scale) {
        Fail(c, "a scale is a percentage");
        return false;
    }
    choice.scale = uint16_t(*scale);
    fInteraction.pageSetupAnswers.push_back(choice);
    return true;
}

bool PlatformScriptRunner::Expect(const PlatformScriptCommand& c, uint16_t) {
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    if (Word(c, 0) == "window") {
        if (!server.FindByTitle(Word(c, 1))) Fail(c, "no window '" + Word(c, 1) + "'");
    } else if (Word(c, 0) == "no" && Word(c, 1) == "window") {
        if (server.FindByTitle(Word(c, 2))) Fail(c, "window '" + Word(c, 2) + "' is still shown");
    } else if (Word(c, 0) == "alert") {
        const std::string wanted =
            Option(c, "contains", Word(c, 1) == "contains" ? Word(c, 2) : std::string());
        bool found = false;
        for (const auto& r : fInteraction.requests) {
            const std::string text = PlatformMacRomanToUTF8(r.message.text);
            if (text.find(wanted) == std::string::npos) continue;
            if (c.options.count("list") && std::to_string(r.message.listId) != Option(c, "list")) continue;
            if (c.options.count("index") && std::to_string(r.message.index) != Option(c, "index")) continue;
            found = true;
        }
        if (!found) Fail(c, "no request containing '" + wanted + "'");
    } else if (Word(c, 0) == "request") {
        // expect request save|print|pagesetup|open|folder [answer=TEXT]: one was made,
        // its answer holding the text.
        const std::string wanted = Option(c, "answer");
        bool found = false;
        for (const auto& r : fInteraction.requests)
            found = found || (Word(c, 1) == PlatformRequestKindName(r.kind) &&
                              r.answer.find(wanted) != std::string::npos);
        if (!found) Fail(c, "no " + Word(c, 1) + " request answered '" + wanted + "'");
    } else if (Word(c, 0) == "cursor") {
        if (std::to_string(server.Cursor()) != Word(c, 1))
            Fail(c, "cursor is " + std::to_string(server.Cursor()));
    } else if (Word(c, 0) == "tooltip") {
        if (server.VisibleToolTip() != Word(c, 1)) Fail(c, "tool tip is '" + server.VisibleToolTip() + "'");
    } else {
        Fail(c, "unknown expectation '" + Word(c, 0) + "'");
    }
    return !fStopped;
}

bool PlatformScriptRunner::Wait(const PlatformScriptCommand& c, uint16_t) {
    const std::string amount = Word(c, 0);
    if (amount == "idle") {
        fWaitIdle = true;
    } else {
        fWaitUntil = fBackend.Ticks() + uint32_t(WaitTicks(amount));
    }
    return true;
}

bool PlatformScriptRunner::Snapshot(const PlatformScriptCommand& c, uint16_t) {
    PlatformWindow* w = Target(c);
    if (!w) {
        Fail(c, "no target window");
        return false;
    }
    PlatformImageCompareOptions compare;
    const std::string tol = Option(c, "tolerance");
    // tolerance=N or N/P: the largest difference of a channel, then the percentage of pixels
    // that may differ.
    if (!tol.empty()) {
        const auto r = std::from_chars(tol.data(), tol.data() + tol.size(), compare.tolerance);
        double percent = 0;
        if (r.ec == std::errc() && r.ptr < tol.data() + tol.size() && *r.ptr == '/' &&
            PlatformReadDouble(std::string_view(r.ptr + 1), percent) > 0)
            compare.percent = percent;
    }
    // Masks are in the window's points; the picture may have more pixels to a point.
    std::vector<PlatformImageMask> masks;
    if (c.options.count("mask")) ParseMasks(c.options.at("mask"), masks);
    const double scale = w->BackingScale();
    for (PlatformImageMask& m : masks) {
        const int left = int(std::floor(m.x * scale)), top = int(std::floor(m.y * scale));
        m = {left, top, int(std::ceil((m.x + m.width) * scale)) - left,
             int(std::ceil((m.y + m.height) * scale)) - top};
    }
    compare.masks = masks;
    w->Display();
    std::string message;
    const std::string name = Word(c, 0);
    if (!IsNameUnder(fOptions.outDir, name + "-actual.png") ||
        !IsNameUnder(fOptions.outDir, name + "-diff.png")) {
        Fail(c, "a snapshot's name stays inside the out folder: '" + name + "'");
        return false;
    }
    if (!PlatformCheckGolden(w->Backing(), fOptions.goldenDir + "/" + name + ".png",
                             fOptions.outDir + "/" + name + "-", compare, message))
        Fail(c, message);
    if (fOptions.snapshotShown)
        if (const std::string why = fOptions.snapshotShown(*w, name, masks); !why.empty()) Fail(c, why);
    return !fStopped;
}

bool PlatformScriptRunner::Dump(const PlatformScriptCommand& c, uint16_t) {
    std::error_code ignored;
    std::filesystem::create_directories(fOptions.outDir, ignored);
    if (!IsNameUnder(fOptions.outDir, Word(c, 0))) {
        Fail(c, "a dump's name stays inside the out folder: '" + Word(c, 0) + "'");
        return false;
    }
    std::ofstream out(fOptions.outDir + "/" + Word(c, 0));
    out << PlatformDumpJson(&fInteraction);
    if (!out) Fail(c, "cannot write the dump");
    return !fStopped;
}

bool PlatformScriptRunner::Assert(const PlatformScriptCommand& c, uint16_t) {
    PlatformWindow* w = Target(c);
    PlatformView* v = (w && Word(c, 0) == "view") ? PlatformFindView(w->ContentView(), Word(c, 1)) : nullptr;
    if (!v && w && Word(c, 0) == "view" && w->ToolbarView())
        v = PlatformFindView(w->ToolbarView(), Word(c, 1));
    if (!v) {
        Fail(c, "no view '" + Word(c, 1) + "'");
        return false;
    }
    for (const auto& [key, wanted] : c.options) {
        std::string actual;
        if (key == "value") actual = v->DumpValue();
        // The value's end only: for what begins with a folder of the run's own.
        else if (key == "suffix") {
            const std::string value = v->DumpValue();
            actual = value.size() >= wanted.size() ? value.substr(value.size() - wanted.size()) : value;
        } else if (key == "hidden")
            actual = v->IsHidden() ? "1" : "0";
        else if (key == "focused")
            actual = w->FirstResponder() == v ? "1" : "0";
        else if (key == "window")
            continue;
        else {
            Fail(c, "unknown property '" + key + "'");
            return false;
        }
        if (actual != wanted) Fail(c, key + " is '" + actual + "', expected '" + wanted + "'");
    }
    return !fStopped;
}

bool PlatformScriptRunner::Run(const std::function<void()>& program) {
    fBackend.SetInputSource([this](uint32_t until) { return Step(until); });
    PlatformTakeInputEndedWithin();
    try {
        program();
    } catch (const PlatformInputExhausted& e) {
        if (!fStopped) fFailures.push_back(e.what());
    } catch (const std::exception& e) {
        fFailures.push_back(std::string("the program threw: ") + e.what());
    }
    // The end met inside a dialog whose action caught it: the run failed there all the same.
    if (const std::string within = PlatformTakeInputEndedWithin(); !within.empty() && !fStopped &&
        std::find(fFailures.begin(), fFailures.end(), within) == fFailures.end())
        fFailures.push_back(within);
    fBackend.SetInputSource({});
    if (!fStopped && fNext < fCommands.size())
        fFailures.push_back("the program ended before line " + std::to_string(fCommands[fNext].line));
    return fFailures.empty();
}
