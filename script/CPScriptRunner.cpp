#include "script/CPScriptRunner.h"

#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "platform/event/PlatformEvent.h"
#include "script/CPScriptText.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {






// A number of a variable text: digits, blanks and minus signs only, and at least one.
bool IsNumberText(const std::string& text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '-'; });
}

int32_t Number(const std::string& text) {
    Str255 p;
    CPScriptToPascal(text, p);
    return PlatformStringToNum(p);
}

int32_t Number(const unsigned char* text) {
    return PlatformStringToNum(text);
}

// The text of a list item with ^1 (and ^2) replaced.
CPString Message(short index, const std::string& value, const std::string& second = std::string()) {
    CPString text(kCPScriptStrings, index);
    CPStrInsertVar(text, 1, CPScriptPascal(value));
    if (!second.empty()) CPStrInsertVar(text, 2, CPScriptPascal(second));
    return text;
}

// A label's name as labels compare: case and diacritics insignificant.
std::string LabelKey(const unsigned char* name) {
    std::string key;
    for (int i = 1; i <= name[0]; ++i)
        key += char(PlatformFoldChar(name[i], false, false));
    return key;
}

// The line (from 1) at a position of a script text: CR, LF and CR LF each end one.
int32_t LineAt(CPStream* stream, int32_t marker) {
    const int32_t back = stream->GetMarker();
    stream->SetMarker(0, kCPFromStart);
    int32_t line = 1;
    unsigned char previous = 0;
    unsigned char buffer[4096];
    for (int32_t done = 0; done < marker;) {
        int32_t count = std::min<int32_t>(int32_t(sizeof buffer), marker - done);
        stream->ReadData(buffer, &count);
        if (count <= 0) break;
        for (int32_t i = 0; i < count; ++i) {
            if (buffer[i] == 13 || (buffer[i] == 10 && previous != 13)) ++line;
            previous = buffer[i];
        }
        done += count;
    }
    stream->SetMarker(back, kCPFromStart);
    return line;
}

// A folder or script name from a script: one plain name, never a path that could
// lead out of the scripts' folder. Over a web address the name is judged as the
// server reads it, percent escapes decoded, and a folder may end with its one '/'.
bool IsPlainName(const std::string& name, bool overAddress, bool folder) {
    std::string n = overAddress ? CPScriptUnescaped(name) : name;
    if (overAddress && folder && !n.empty() && n.back() == '/') n.pop_back();
    if (n.empty() || n == "." || n == "..") return false;
    for (unsigned char c : n)
        if (c == '/' || c == ':' || c == '\\' || c < ' ' || c == 0x7F ||
            (overAddress && (c == '%' || c == '?' || c == '#')))
            return false;
    return true;
}

struct DepthGuard {
    explicit DepthGuard(int& depth) : mDepth(depth) { ++mDepth; }
    ~DepthGuard() { --mDepth; }
    int& mDepth;
};

// The run's reader while it runs; the caller's back afterwards.
struct ReaderGuard {
    ReaderGuard(CPSimpleScriptReader*& current, CPSimpleScriptReader* reader)
        : mCurrent(current), mPrevious(current) {
        mCurrent = reader;
    }
    ~ReaderGuard() { mCurrent = mPrevious; }
    CPSimpleScriptReader*& mCurrent;
    CPSimpleScriptReader* mPrevious;
};

} // namespace

CPSimpleScriptRunner::CPSimpleScriptRunner(CPCommandHandler* handler, const CPFileContainer& container)
    : mHandler(handler), mContainer(container) {}

CPSimpleScriptRunner::~CPSimpleScriptRunner() = default;

bool CPSimpleScriptRunner::IsMacChar() {
    return true;
}

// ---------------------------------------------------------------- variables

CPSimpleScriptRunner::Entry* CPSimpleScriptRunner::FindEntry(const std::string& name, int32_t index) {
    const auto byName = mVars.find(name);
    if (byName == mVars.end()) return nullptr;
    const auto byIndex = byName->second.find(index);
    return byIndex == byName->second.end() ? nullptr : &byIndex->second;
}

bool CPSimpleScriptRunner::StoreEntry(int32_t id, const std::string& name, const std::string& value,
                                      int32_t index) {
    const std::string cut = value.size() > 255 ? value.substr(0, 255) : value;
    if (Entry* entry = FindEntry(name, index)) {
        // An update keeps the id the entry was made with.
        entry->value = cut;
        return true;
    }
    if (mVarCount >= size_t(kMaxVariables)) TooMany(kCPScriptTooManyVariables, kMaxVariables);
    auto& byIndex = mVars[name.size() > 255 ? name.substr(0, 255) : name];
    if (byIndex.emplace(index, Entry{id, cut}).second) ++mVarCount;
    return false;
}

bool CPSimpleScriptRunner::ReadEntry(const std::string& name, int32_t index, int32_t* ownerId,
                                     unsigned char* value) {
    value[0] = 0;
    const auto byName = mVars.find(name);
    if (byName == mVars.end()) return false;
    const auto byIndex = byName->second.find(index);
    // An array that exists answers its missing elements as empty.
    if (byIndex == byName->second.end()) return true;
    CPScriptToPascal(byIndex->second.value, value);
    if (ownerId) *ownerId = byIndex->second.scriptId;
    return true;
}

int32_t CPSimpleScriptRunner::ElementOf(const std::string& name, std::string& base, bool writing,
                                        std::string* first) {
    const size_t semi = name.find(';');
    base = name.substr(0, semi);
    const std::string rest = name.substr(semi + 1);
    const size_t second = rest.find(';');
    std::string i = rest.substr(0, second);
    std::string j = second == std::string::npos ? std::string() : rest.substr(second + 1);
    // A part that names a variable stands for its value.
    Str255 found;
    if (!i.empty() && GetVar(CPScriptPascal(i), nullptr, found, 0)) i = CPScriptText(found);
    if (!j.empty() && GetVar(CPScriptPascal(j), nullptr, found, 0)) j = CPScriptText(found);
    if (first) *first = i;
    if (!IsNumberText(i)) return 0;
    // Each part is at most 32 bits, so their sum is taken in 64 bits and cannot overflow;
    // a sum outside 1…2^31−1 names no element.
    int64_t element = Number(i);
    if (IsNumberText(j)) element += int64_t(Number(j)) - (writing ? 1 : 0);
    return element >= 1 && element <= INT32_MAX ? int32_t(element) : 0;
}

bool CPSimpleScriptRunner::SetVar(int32_t id, const unsigned char* name, const unsigned char* value,
                                  int32_t index) {
    const std::string full = CPScriptText(name);
    if (index == 0 && full.find(';') != std::string::npos) {
        std::string base;
        const int32_t element = ElementOf(full, base, true, nullptr);
        if (element >= 1) return StoreEntry(id, base, CPScriptText(value), element);
    }
    return StoreEntry(id, full, CPScriptText(value), index);
}

bool CPSimpleScriptRunner::GetVar(const unsigned char* name, int32_t* ownerId, unsigned char* value,
                                  int32_t index) {
    const std::string full = CPScriptText(name);
    if (index == 0 && full.find(';') != std::string::npos) {
        std::string base, first;
        int32_t element = ElementOf(full, base, false, &first);
        uint32_t last = 0;
        if (CPScriptEqualIgnoringCase(first, "LAST")) {
            GetVarLastIndex(CPScriptPascal(base), &last);
            element = int32_t(last);
            if (element >= 1) return ReadEntry(base, element, ownerId, value);
            return ReadEntry(full, 0, ownerId, value);
        }
        if (CPScriptEqualIgnoringCase(first, "END")) {
            // The end of a long text cut into elements: the last one, completed from the
            // one before it up to 255 characters.
            GetVarLastIndex(CPScriptPascal(base), &last);
            const Entry* n = FindEntry(base, int32_t(last));
            if (!n) {
                value[0] = 0;
                return false;
            }
            const Entry* previous = last >= 2 ? FindEntry(base, int32_t(last) - 1) : nullptr;
            std::string result = n->value;
            if (previous) {
                const int32_t room = 255 - int32_t(n->value.size());
                const int32_t from = room - 1; // position 255 - L, from 1
                if (room > 0 && from < int32_t(previous->value.size()))
                    result = previous->value.substr(size_t(from), size_t(room)) + n->value;
            }
            CPScriptToPascal(result, value);
            if (ownerId) *ownerId = n->scriptId;
            return true;
        }
        if (element >= 1) return ReadEntry(base, element, ownerId, value);
    }
    return ReadEntry(full, index, ownerId, value);
}

bool CPSimpleScriptRunner::SetVarAsArray(int32_t id, const unsigned char* name, Handle text, int32_t chunkSize) {
    if (!text) return false;
    const size_t chunk = size_t(std::clamp<int32_t>(chunkSize, 1, 255));
    const size_t size = PlatformGetHandleSize(text);
    const std::string all(*text, size);
    if (all.empty()) {
        StoreEntry(id, CPScriptText(name), std::string(), 1);
        return true;
    }
    int32_t element = 1;
    for (size_t at = 0; at < all.size(); at += chunk)
        StoreEntry(id, CPScriptText(name), all.substr(at, chunk), element++);
    return true;
}

bool CPSimpleScriptRunner::GetVarLastIndex(const unsigned char* name, uint32_t* last) {
    *last = 0;
    const auto byName = mVars.find(CPScriptText(name));
    if (byName != mVars.end() && !byName->second.empty())
        *last = uint32_t(std::max<int32_t>(0, byName->second.rbegin()->first));
    return true;
}

bool CPSimpleScriptRunner::GetVarIndexes(const unsigned char* name, std::vector<int32_t>& indexes) {
    indexes.clear();
    const auto byName = mVars.find(CPScriptText(name));
    if (byName != mVars.end())
        for (const auto& [index, entry] : byName->second)
            indexes.push_back(index);
    return !indexes.empty();
}

unsigned char* CPSimpleScriptRunner::EvaluateVar(const unsigned char* text, unsigned char* result) {
    const std::string in = CPScriptText(text);
    std::string out;
    size_t at = 0;
    while (at < in.size()) {
        const char c = in[at++];
        if (c != '"' && c != '<') {
            out += c;
            continue;
        }
        const char close = c == '"' ? '"' : '>';
        std::string part;
        while (at < in.size() && in[at] != close) {
            if (in[at] == '\\') {
                // The backslash ends the part; the character after it is dropped.
                part += '\\';
                at += 2;
                goto ended;
            }
            part += in[at++];
        }
        ++at; // the closing character
    ended:
        if (c == '"') {
            out += part;
        } else {
            Str255 value;
            if (GetVar(CPScriptPascal(part), nullptr, value, 0))
                out += CPScriptText(value);
            else
                out += "<" + part + ">";
        }
    }
    CPScriptToPascal(out, result);
    return result;
}

unsigned char* CPSimpleScriptRunner::EvaluateStringVars(unsigned char* text, unsigned char open,
                                                        unsigned char close) {
    const std::string in = CPScriptText(text);
    std::string out;
    size_t at = 0;
    while (at < in.size()) {
        const size_t start = in.find(char(open), at);
        if (start == std::string::npos) {
            out.append(in, at, std::string::npos);
            break;
        }
        out.append(in, at, start - at);
        const size_t end = in.find(char(close), start + 1);
        const size_t nextOpen = in.find(char(open), start + 1);
        if (end == std::string::npos || (nextOpen != std::string::npos && nextOpen < end)) {
            out += char(open);
            at = start + 1;
            continue;
        }
        Str255 value;
        if (GetVar(CPScriptPascal(in.substr(start + 1, end - start - 1)), nullptr, value, 0))
            out += CPScriptText(value);
        else
            out.append(in, start, end - start + 1);
        at = end + 1;
    }
    CPScriptToPascal(out, text);
    return text;
}

// ---------------------------------------------------------------- labels

bool CPSimpleScriptRunner::GetLabel(const unsigned char* name, int32_t id, int32_t* marker) {
    const auto found = mLabels.find({id, LabelKey(name)});
    if (found == mLabels.end()) return false;
    *marker = found->second.marker;
    return true;
}

bool CPSimpleScriptRunner::SetLabel(int32_t id, const unsigned char* name, int32_t marker) {
    if (!name || name[0] == 0) return false;
    std::pair<int32_t, std::string> key{id, LabelKey(name)};
    if (const auto found = mLabels.find(key); found != mLabels.end()) {
        found->second.marker = marker;
        return true;
    }
    if (mLabels.size() >= size_t(kMaxLabels)) TooMany(kCPScriptTooManyLabels, kMaxLabels);
    mLabels.emplace(std::move(key), CPSimpleScriptLabel{id, CPScriptText(name), marker});
    return true;
}

bool CPSimpleScriptRunner::Jump(int32_t id, CPSimpleScriptReader& reader, const unsigned char* label) {
    if (!label || label[0] == 0) return false;
    int32_t marker = 0;
    if (GetLabel(label, id, &marker) && reader.GotoMarker(marker)) return true;
    // The script runs on; its log says which label it missed.
    if (mLog) {
        const char* prefix = "\rLABEL NOT FOUND: ";
        mLog->WriteData(prefix, int32_t(std::strlen(prefix)));
        Log(label);
    }
    return false;
}

bool CPSimpleScriptRunner::DoReturn(int32_t id) {
    std::erase_if(mLabels, [id](const auto& label) { return label.first.first == id; });
    for (auto byName = mVars.begin(); byName != mVars.end();) {
        mVarCount -= std::erase_if(byName->second, [id](const auto& entry) { return entry.second.scriptId == id; });
        byName = byName->second.empty() ? mVars.erase(byName) : std::next(byName);
    }
    return true;
}

bool CPSimpleScriptRunner::DoReturn() {
    mLabels.clear();
    mVars.clear();
    mVarCount = 0;
    return true;
}

// ---------------------------------------------------------------- runs

void CPSimpleScriptRunner::ExecuteScript(CPSimpleScriptRef& source) {
    ExecuteScript(source, ++mCounter);
}

void CPSimpleScriptRunner::ExecuteScript(CPSimpleScriptRef& source, int32_t id) {
    ExecuteScript(source.GetStream(), id);
}

void CPSimpleScriptRunner::ExecuteScript(const unsigned char* name) {
    CPSimpleScriptRef source(mContainer, name);
    ExecuteScript(source.GetStream(), ++mCounter);
}

void CPSimpleScriptRunner::ExecuteScript(const FSSpec& file) {
    CPSimpleScriptRef source(file);
    ExecuteScript(source.GetStream(), ++mCounter);
}

void CPSimpleScriptRunner::CheckLine(CPSimpleScriptReader& reader, CPStream* stream) {
    if (!reader.WasCut()) return;
    // The line of the command that holds the over-long text.
    const int32_t line = LineAt(stream, reader.GetLastMarker());
    throw CPException(kParamErr, Message(kCPScriptLineTooLong, std::to_string(line)));
}

int32_t CPSimpleScriptRunner::CurrentLine() const {
    return mReader && mReader->GetStream() ? LineAt(mReader->GetStream(), mReader->GetLastMarker()) : 0;
}

void CPSimpleScriptRunner::CheckTime() {
    if (mTimeLimit <= 0 || std::chrono::steady_clock::now() - mStarted <= std::chrono::milliseconds(mTimeLimit)) return;
    // The bound in seconds, French style: "5", "0,25".
    std::string seconds = std::to_string(mTimeLimit / 1000);
    if (const int32_t rest = mTimeLimit % 1000) {
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        seconds += "," + fraction;
    }
    throw CPException(kParamErr, Message(kCPScriptTooLong, std::to_string(CurrentLine()), seconds));
}

void CPSimpleScriptRunner::TooMany(short message, int32_t bound) {
    throw CPException(kParamErr, Message(message, std::to_string(CurrentLine()), std::to_string(bound)));
}

bool CPSimpleScriptRunner::ReadOptions(CPSimpleScriptReader& reader, bool hasOptions, std::vector<Option>& options) {
    bool end = false;
    const size_t first = options.size();
    for (bool more = hasOptions; more;) {
        if (options.size() - first >= size_t(kMaxOptionsPerLine)) {
            const int32_t line = LineAt(reader.GetStream(), reader.GetLastMarker());
            throw CPException(kParamErr, Message(kCPScriptTooManyOptions, std::to_string(line),
                                                 std::to_string(kMaxOptionsPerLine)));
        }
        Option option;
        end = reader.ReadOption(option.name, option.raw, option.value, &more);
        CheckLine(reader, reader.GetStream());
        options.push_back(option);
    }
    return end;
}

const CPSimpleScriptRunner::Option* CPSimpleScriptRunner::Find(const std::vector<Option>& options, const char* name,
                                                               bool ignoreCase) {
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (ignoreCase ? CPScriptEqualIgnoringCase(CPScriptText(it->name), name) : CPScriptIs(it->name, name)) return &*it;
    return nullptr;
}

void CPSimpleScriptRunner::ExecuteScript(CPStream* stream, int32_t id) {
    // A source without text runs nothing.
    if (!stream) return;
    CPSimpleScriptReader reader(this, stream);
    ReaderGuard current(mReader, &reader);
    // The bounds of steps and waits hold for the outermost run with all it runs.
    if (mRunning == 0) {
        mSteps = 0;
        mWaited = 0;
        mStarted = std::chrono::steady_clock::now();
    }
    DepthGuard running(mRunning);
    Str255 command;
    bool hasOptions = false;

    // First pass: the labels, and a check of the whole text before anything runs.
    while (stream->GetMarker() < stream->GetLength()) {
        reader.ReadCommand(command, &hasOptions);
        CheckLine(reader, stream);
        CheckTime();
        if (command[0] == 0 && !hasOptions) continue;
        if (CPScriptIs(command, "LABEL")) {
            DoLabel(id, reader, hasOptions);
        } else {
            std::vector<Option> ignored;
            ReadOptions(reader, hasOptions, ignored);
        }
    }

    // Second pass: the commands.
    stream->SetMarker(0, kCPFromStart);
    reader.SetLogStream(mLog);
    for (;;) {
        const bool end = reader.ReadCommand(command, &hasOptions);
        if (command[0] == 0 && !hasOptions) {
            if (end) break;
            continue;
        }
        if (++mSteps > kMaxSteps) TooMany(kCPScriptTooManySteps, kMaxSteps);
        CheckTime();
        bool atEnd = false;
        if (ExecuteCommand(id, reader, command, hasOptions, &atEnd)) {
            if (atEnd) break;
            continue;
        }
        if (CPScriptIs(command, "SCRIPT"))
            atEnd = DoScriptInfos(id, reader, hasOptions);
        else if (CPScriptIs(command, "BEEP"))
            PlatformBeep(); // its options, if any, are read as the next command
        else if (CPScriptIs(command, "BREAK"))
            ; // no debugger is asked for: a run outside one would stop the program
        else if (CPScriptIs(command, "INCLUDE"))
            atEnd = DoInclude(id, reader, hasOptions);
        else if (CPScriptIs(command, "DO"))
            atEnd = DoScript(id, reader, hasOptions);
        else if (CPScriptIs(command, "SET"))
            atEnd = DoSetVar(id, reader, hasOptions);
        else if (CPScriptIs(command, "WAIT"))
            atEnd = DoWait(id, reader, hasOptions);
        else if (CPScriptIs(command, "ALERT"))
            atEnd = DoAlert(id, reader, hasOptions);
        else if (CPScriptIs(command, "CONFIRM"))
            atEnd = DoConfirm(id, reader, hasOptions);
        else if (CPScriptIs(command, "YESORNOT"))
            atEnd = DoYesOrNot(id, reader, hasOptions);
        else if (CPScriptIs(command, "ASK"))
            atEnd = DoAsk(id, reader, hasOptions);
        else if (CPScriptIs(command, "GOTO"))
            atEnd = DoGoto(id, reader, hasOptions);
        else if (CPScriptIs(command, "CALLBACK"))
            atEnd = DoCallApplication(id, reader, hasOptions);
        else {
            // REM, LABEL and any command this runner does not know.
            std::vector<Option> ignored;
            atEnd = ReadOptions(reader, hasOptions, ignored);
        }
        if (atEnd) break;
    }
}

bool CPSimpleScriptRunner::ExecuteCommand(int32_t, CPSimpleScriptReader&, const unsigned char*, bool, bool*) {
    return false;
}

// ---------------------------------------------------------------- commands

bool CPSimpleScriptRunner::DoScriptInfos(int32_t, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    const Option* version = Find(options, "VERS");
    if (version && !CPScriptIs(version->value, "1.0")) return true;
    return end;
}

bool CPSimpleScriptRunner::RunSubScript(int32_t id, CPSimpleScriptReader& reader, bool hasOptions,
                                        const char* nameOption, bool newId) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    CPFileContainer container = mContainer;
    // Each FOLDER goes one step down, from a special folder named by its raw text, and
    // never out of the folder it started from, through a link or otherwise.
    std::string root = container.GetKind() == CPFileContainer::kFolder ? PlatformSpecPath(container.GetFolder())
                                                                       : std::string();
    for (const Option& option : options) {
        if (!CPScriptIs(option.name, "FOLDER")) continue;
        FSSpec special;
        if (GetSpecialFolder(option.raw, &special)) {
            container = CPFileContainer(special);
            root = PlatformSpecPath(special);
            continue;
        }
        const std::string folder = CPScriptText(option.value);
        if (!IsPlainName(folder, container.GetKind() == CPFileContainer::kPathPrefix, true))
            throw CPException(kBdNamErr, Message(kCPScriptBadFolder, folder));
        const CPFileContainer parent = container;
        container = CPFileContainer(&parent, option.value);
        if (container.GetKind() == CPFileContainer::kFolder && !root.empty() &&
            !CPScriptPathInside(PlatformSpecPath(container.GetFolder()), root))
            throw CPException(kBdNamErr, Message(kCPScriptLeavesFolder, folder));
    }
    const Option* name = Find(options, nameOption);
    if (!name || name->value[0] == 0) return end;
    if (!IsPlainName(CPScriptText(name->value), container.GetKind() == CPFileContainer::kPathPrefix, false))
        throw CPException(kBdNamErr, Message(kCPScriptBadFolder, CPScriptText(name->value)));
    if (mDepth >= kMaxDepth) throw CPException(kTmfoErr, Message(kCPScriptTooDeep, CPScriptText(name->value)));
    CPSimpleScriptRef source(container, name->value);
    DepthGuard depth(mDepth);
    ExecuteScript(source.GetStream(), newId ? ++mCounter : id);
    return end;
}

bool CPSimpleScriptRunner::DoInclude(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    return RunSubScript(id, reader, hasOptions, "FILE", false);
}

bool CPSimpleScriptRunner::DoScript(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    return RunSubScript(id, reader, hasOptions, "SCRIPT", true);
}

bool CPSimpleScriptRunner::DoSetVar(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    auto given = [&](const char* option) -> std::string {
        const Option* o = Find(options, option, true);
        return o ? CPScriptText(o->value) : std::string();
    };
    std::string value = given("VALUE");
    // 1, 2: from and up to a text, both kept.
    if (const std::string from = given("FROM"); !from.empty()) {
        const size_t at = value.find(from);
        if (at != std::string::npos) value.erase(0, at);
    }
    if (const std::string to = given("TO"); !to.empty()) {
        const size_t at = value.find(to);
        if (at != std::string::npos) value.resize(at + to.size());
    }
    // 3: a range by positions from the left and the right. OFFSET and OFFSETL are one option.
    const Option* left = nullptr;
    for (auto it = options.rbegin(); it != options.rend() && !left; ++it)
        if (CPScriptEqualIgnoringCase(CPScriptText(it->name), "OFFSET") || CPScriptEqualIgnoringCase(CPScriptText(it->name), "OFFSETL")) left = &*it;
    const int32_t l = left && left->value[0] ? Number(left->value) : 0;
    const std::string rightText = given("OFFSETR");
    const int32_t r = rightText.empty() ? 0 : Number(rightText);
    if (l >= 1 || r >= 1) {
        const int64_t first = std::max<int64_t>(l, 1);
        const int64_t last = r <= 1 ? int64_t(value.size()) : int64_t(value.size()) + 1 - r;
        value = first <= last && first <= int64_t(value.size())
                    ? value.substr(size_t(first - 1), size_t(last - first + 1))
                    : std::string();
    }
    // 4, 5: the first n characters; the last n dropped.
    if (const std::string length = given("LENGTH"); !length.empty()) {
        const int32_t n = Number(length);
        value = n <= 0 ? std::string() : value.substr(0, size_t(n));
    }
    if (const std::string shorten = given("SHORTEN"); !shorten.empty()) {
        const int32_t n = Number(shorten);
        if (n >= int32_t(value.size()))
            value.clear();
        else if (n > 0)
            value.erase(value.size() - size_t(n));
    }
    // 6: a number or a date kept from a text around it.
    if (const std::string as = given("AS"); !as.empty()) {
        const bool number = CPScriptEqualIgnoringCase(as, "NUMBER"), date = CPScriptEqualIgnoringCase(as, "DATE");
        if (number || date)
            std::erase_if(value, [&](char c) {
                const bool digit = c >= '0' && c <= '9';
                return number ? !(digit || c == '-' || c == ',' || c == '.') : !(digit || c == '/');
            });
    }
    // 7: whole-number arithmetic.
    if (const std::string increment = given("INCREMENT"); !increment.empty())
        value = std::to_string(int64_t(Number(value)) + Number(increment));
    const Option* name = Find(options, "NAME");
    if (name && name->value[0]) {
        const std::string index = given("INDEX");
        SetVar(id, name->value, CPScriptPascal(value), index.empty() ? 0 : Number(index));
    }
    return end;
}

bool CPSimpleScriptRunner::DoWait(int32_t, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    const Option* time = Find(options, "TIME");
    const int32_t seconds = time ? Number(time->value) : 0;
    if (seconds <= 0) return end;
    if (seconds > kMaxWaitSeconds - mWaited) TooMany(kCPScriptWaitsTooLong, kMaxWaitSeconds);
    mWaited += seconds;
    // Time passes in slices of 10 ticks with no event taken, so nothing the user does
    // reaches the program meanwhile; tests run it on virtual time.
    Untimed waiting(*this);
    PlatformEventPump& pump = PlatformEventPump::Shared();
    const uint64_t until = uint64_t(pump.Now()) + uint64_t(seconds) * 60;
    const uint32_t target = uint32_t(std::min<uint64_t>(until, UINT32_MAX - 1));
    while (pump.Now() < target)
        pump.Yield(std::min<uint32_t>(10, target - pump.Now()), 0);
    return end;
}

bool CPSimpleScriptRunner::DoAlert(int32_t, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    Untimed answering(*this);
    if (const Option* message = Find(options, "MESSAGE")) CPAlertDialog(message->value);
    return end;
}

bool CPSimpleScriptRunner::DoConfirm(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    return AskAndJump(id, reader, hasOptions, [](const unsigned char* text) { return CPConfirmDialog(text); });
}

bool CPSimpleScriptRunner::DoYesOrNot(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    return AskAndJump(id, reader, hasOptions, [](const unsigned char* text) { return CPYesOrNotDialog(text); });
}

bool CPSimpleScriptRunner::AskAndJump(int32_t id, CPSimpleScriptReader& reader, bool hasOptions,
                                      bool (*question)(const unsigned char*)) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    const Option* message = Find(options, "MESSAGE");
    if (!message || message->value[0] == 0) return end;
    bool yes = false;
    {
        Untimed answering(*this);
        yes = question(message->value);
    }
    const Option* label = Find(options, yes ? "OK" : "CANCEL");
    if (label && Jump(id, reader, label->value)) return false;
    return end;
}

bool CPSimpleScriptRunner::DoAsk(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    const Option* message = Find(options, "MESSAGE");
    if (!message || message->value[0] == 0) return end;
    Str255 text = {};
    if (const Option* initial = Find(options, "DEFAULT")) CPStrCopy(initial->value, text);
    bool ok = false;
    {
        Untimed answering(*this);
        ok = CPAskDialog(message->value, text);
    }
    if (ok) {
        const Option* var = Find(options, "VAR");
        if (var && var->value[0]) SetVar(id, var->value, text, 0);
    }
    const Option* label = Find(options, ok ? "OK" : "CANCEL");
    if (label && Jump(id, reader, label->value)) return false;
    return end;
}

bool CPSimpleScriptRunner::DoLabel(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    const int32_t marker = reader.GetLastMarker();
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    if (const Option* name = Find(options, "NAME")) SetLabel(id, name->value, marker);
    return end;
}

bool CPSimpleScriptRunner::DoGoto(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    Str255 target = {};
    for (const Option& option : options)
        if (CPScriptIs(option.name, "LABEL") || CPScriptIs(option.name, "TRUE")) CPStrCopy(option.value, target);
    const Option* test = Find(options, "TEST");
    if (test && test->value[0]) {
        const Option* first = Find(options, "VALUE1");
        const Option* second = Find(options, "VALUE2");
        const unsigned char* a = first ? first->value : (const unsigned char*)"\0";
        const unsigned char* b = second ? second->value : (const unsigned char*)"\0";
        const bool contains = b[0] != 0 && CPStrFindSubString(a, b, false) > 0;
        bool passed;
        if (CPScriptIs(test->value, "NOTEQUAL"))
            passed = !PlatformEqualString(a, b, false, false);
        else if (CPScriptIs(test->value, "BEGINSWITH"))
            passed = CPStrBeginsWith(a, b, false);
        else if (CPScriptIs(test->value, "DOESNTBEGINWITH"))
            passed = !CPStrBeginsWith(a, b, false);
        else if (CPScriptIs(test->value, "ENDSWITH"))
            passed = CPStrEndsWith(a, b, false);
        else if (CPScriptIs(test->value, "DOESNTENDWITH"))
            passed = !CPStrEndsWith(a, b, false);
        else if (CPScriptIs(test->value, "CONTAINS"))
            passed = contains;
        else if (CPScriptIs(test->value, "DOESNTCONTAIN"))
            passed = !contains;
        else
            passed = PlatformEqualString(a, b, false, false);
        if (!passed) {
            const Option* otherwise = Find(options, "FALSE");
            if (!otherwise) return end;
            CPStrCopy(otherwise->value, target);
        }
    }
    if (Jump(id, reader, target)) return false;
    return end;
}

bool CPSimpleScriptRunner::DoCallApplication(int32_t, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    ReadOptions(reader, hasOptions, options);
    std::vector<CPSimpleScriptCallBackParam> params;
    for (const Option& option : options) {
        if (option.name[0] == 0) continue;
        CPSimpleScriptCallBackParam param;
        CPStrCopy(option.name, param.name);
        CPStrCopy(option.value, param.value);
        params.push_back(param);
    }
    Untimed application(*this);
    return CallBack(params);
}

bool CPSimpleScriptRunner::CallBack(const std::vector<CPSimpleScriptCallBackParam>&) {
    return true;
}

bool CPSimpleScriptRunner::GetSpecialFolder(const unsigned char* name, FSSpec* folder) {
    if (CPScriptIs(name, "APPFOLDER")) {
        // The folder that holds the program.
        FSSpec program;
        return PlatformGetExecutable(&program) == kNoErr && PlatformGetParent(program, folder) == kNoErr;
    }
    if (CPScriptIs(name, "CACHE")) return CPGetCacheFolder(folder);
    if (CPScriptIs(name, "DESKTOP")) return CPGetDesktopFolder(folder);
    if (CPScriptIs(name, "USER")) return CPGetUserFolder(folder);
    if (CPScriptIs(name, "DOCUMENT") || CPScriptIs(name, "DOCUMENTS")) return CPGetDocumentsFolder(folder);
    return false;
}

void CPSimpleScriptRunner::Log(const unsigned char* text) {
    if (mLog && text && text[0]) mLog->WriteData(text + 1, int32_t(text[0]));
}
