// The script interpreter: runs a script in two passes (labels first, then commands),
// keeps named and indexed text variables, jumps to labels, asks the user through the
// standard dialogs, runs other scripts as inclusions (same id) or sub-scripts (new id),
// waits, and hands named values to its owner's call-back. Subclasses add commands
// through ExecuteCommand (web access, document layouts, scripted pages).
#pragma once

#include "core/CPFilesPack.h"
#include "core/CPString.h"
#include "core/CPStream.h"
#include "platform/Files.h"
#include "platform/MemoryHandle.h"
#include "script/CPScriptReader.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CPCommandHandler;

struct CPSimpleScriptLabel {
    int32_t scriptId = 0;
    std::string name; // at most 255 bytes
    int32_t marker = 0;
};

struct CPSimpleScriptCallBackParam {
    Str255 name = {};
    Str255 value = {};
};

class CPSimpleScriptRunner {
public:
    // Nested runs (INCLUDE and DO) stop at this depth: a script that includes itself
    // gets an error, not a broken stack.
    enum : int { kMaxDepth = 32 };
    // Bounds far beyond any script written for the program, so that a hostile or broken
    // one (a downloaded text, a loop that never ends) stops with an error naming its
    // line instead of taking the memory or the time of the program.
    enum : int32_t {
        kMaxOptionsPerLine = 1000, // options of one line
        kMaxVariables = 50000,     // entries in all, elements of arrays included
        kMaxLabels = 10000,        // labels in all
        kMaxSteps = 1000000,       // commands of one run, its inclusions and sub-scripts included
        kMaxWaitSeconds = 120,     // WAIT time of one run in all (no event is handled meanwhile)
    };

    CPSimpleScriptRunner(CPCommandHandler* handler, const CPFileContainer& container);
    virtual ~CPSimpleScriptRunner();

    // The time one run may take (its inclusions and sub-scripts with it), time spent
    // waiting or asking the user left out; 0, the default, sets none. A run over it
    // stops with an error naming its line, as at the other bounds.
    void SetTimeLimit(int32_t milliseconds) { mTimeLimit = milliseconds; }
    int32_t GetTimeLimit() const { return mTimeLimit; }
    CPSimpleScriptRunner(const CPSimpleScriptRunner&) = delete;
    CPSimpleScriptRunner& operator=(const CPSimpleScriptRunner&) = delete;

    // Whether script texts are Mac Roman: they are.
    virtual bool IsMacChar();

    // ---- variables: texts of at most 255 characters by name and index (0 plain,
    // 1 and up the elements of an array). A name "R;I" or "R;I;J" with index 0
    // addresses an element (I and J numbers or names of variables holding one).
    // true when the entry existed and was updated, false when it was made.
    virtual bool SetVar(int32_t id, const unsigned char* name, const unsigned char* value, int32_t index = 0);
    // A long text stored as elements 1, 2, ... of chunkSize characters (at most 255).
    virtual bool SetVarAsArray(int32_t id, const unsigned char* name, Handle text, int32_t chunkSize);
    // The highest index stored under the name (0 when none); always true.
    virtual bool GetVarLastIndex(const unsigned char* name, uint32_t* last);
    // The indexes stored under the name, ascending; true when there is one.
    virtual bool GetVarIndexes(const unsigned char* name, std::vector<int32_t>& indexes);
    // true with the value when found; an element missing from an array that exists
    // reads as empty. ownerId (may be null) gets the script id of an exact match.
    virtual bool GetVar(const unsigned char* name, int32_t* ownerId, unsigned char* value, int32_t index = 0);
    // Quoted parts without their quotes and <name> references replaced (an unknown one
    // stays as written); a backslash ends a part early and drops the character after it.
    virtual unsigned char* EvaluateVar(const unsigned char* text, unsigned char* result);
    // In place: names between the delimiters replaced by their values.
    unsigned char* EvaluateStringVars(unsigned char* text, unsigned char open, unsigned char close);

    // ---- runs
    void ExecuteScript(CPSimpleScriptRef& source);              // under a new id
    void ExecuteScript(CPSimpleScriptRef& source, int32_t id);
    void ExecuteScript(const unsigned char* name);              // of the file container, new id
    void ExecuteScript(const FSSpec& file);                     // new id
    virtual void ExecuteScript(CPStream* stream, int32_t id);
    // The subclass hook, asked first for every command: true when handled, with *atEnd
    // telling whether the script ends.
    virtual bool ExecuteCommand(int32_t id, CPSimpleScriptReader& reader, const unsigned char* command,
                                bool hasOptions, bool* atEnd);

    // The built-in commands; each answers whether the script ends.
    virtual bool DoScriptInfos(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoInclude(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoScript(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoSetVar(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoWait(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoAlert(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoConfirm(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoYesOrNot(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoAsk(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoLabel(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoGoto(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    virtual bool DoCallApplication(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    // The options of a CALLBACK line; true ends the script.
    virtual bool CallBack(const std::vector<CPSimpleScriptCallBackParam>& params);
    // Forgets the labels and variables of one script id, or all of them; true.
    virtual bool DoReturn(int32_t id);
    virtual bool DoReturn();
    // APPFOLDER, CACHE, DESKTOP, USER, DOCUMENT(S); false for any other name.
    virtual bool GetSpecialFolder(const unsigned char* name, FSSpec* folder);
    virtual void Log(const unsigned char* text);

    void SetLogStream(CPStream* log) { mLog = log; }
    CPStream* GetLogStream() const { return mLog; }
    bool GetLabel(const unsigned char* name, int32_t id, int32_t* marker);
    bool SetLabel(int32_t id, const unsigned char* name, int32_t marker);
    int32_t GetScriptCounter() const { return mCounter; }
    const CPFileContainer& GetFileContainer() const { return mContainer; }
    CPCommandHandler* GetCommandHandler() const { return mHandler; }

protected:
    // One option as read: name, raw value and evaluated value.
    struct Option {
        Str255 name = {}, raw = {}, value = {};
    };
    // Reads every option of the current line; the end flag of the last read (false
    // when there were none).
    bool ReadOptions(CPSimpleScriptReader& reader, bool hasOptions, std::vector<Option>& options);
    // The last option of that name (case-sensitive, or ignoring case); null when none.
    static const Option* Find(const std::vector<Option>& options, const char* name, bool ignoreCase = false);
    // Moves the reader to the label of the id; false (and a line in the log) when it
    // is not known.
    bool Jump(int32_t id, CPSimpleScriptReader& reader, const unsigned char* label);
    // Throws the error of a bound (kCPScriptTooMany...) at the line being run.
    [[noreturn]] void TooMany(short message, int32_t bound);
    // While one lives, the time passing (the user answering, a wait, the application
    // at work) does not count against the run's time limit.
    class Untimed {
    public:
        explicit Untimed(CPSimpleScriptRunner& runner) : mRunner(runner), mFrom(std::chrono::steady_clock::now()) {}
        ~Untimed() { mRunner.mStarted += std::chrono::steady_clock::now() - mFrom; }
        Untimed(const Untimed&) = delete;
        Untimed& operator=(const Untimed&) = delete;

    private:
        CPSimpleScriptRunner& mRunner;
        std::chrono::steady_clock::time_point mFrom;
    };

private:
    struct Entry {
        int32_t scriptId = 0;
        std::string value;
    };
    // The entry of name and index, or null.
    Entry* FindEntry(const std::string& name, int32_t index);
    bool StoreEntry(int32_t id, const std::string& name, const std::string& value, int32_t index);
    bool ReadEntry(const std::string& name, int32_t index, int32_t* ownerId, unsigned char* value);
    // The element number an "R;I;J" name gives (0 for none), its base name in base.
    int32_t ElementOf(const std::string& name, std::string& base, bool writing, std::string* first);
    // CONFIRM and YESORNOT: the question, then the jump to the OK or CANCEL label.
    bool AskAndJump(int32_t id, CPSimpleScriptReader& reader, bool hasOptions, bool (*question)(const unsigned char*));
    bool RunSubScript(int32_t id, CPSimpleScriptReader& reader, bool hasOptions, const char* nameOption, bool newId);
    void CheckLine(CPSimpleScriptReader& reader, CPStream* stream);
    // The line (from 1) of the command being read, 0 outside a run.
    int32_t CurrentLine() const;
    // Stops the run past its time limit.
    void CheckTime();

    CPCommandHandler* mHandler; // not owned
    CPFileContainer mContainer;
    int32_t mCounter = 0;
    CPStream* mLog = nullptr; // not owned
    // By script id and name folded as labels compare (case and diacritics insignificant).
    std::map<std::pair<int32_t, std::string>, CPSimpleScriptLabel> mLabels;
    std::map<std::string, std::map<int32_t, Entry>> mVars; // by name, then index
    size_t mVarCount = 0;
    int mDepth = 0;
    // The run under way: its reader (for the line of an error), how deeply runs nest in
    // it, and what it spent of its bounds.
    CPSimpleScriptReader* mReader = nullptr;
    int mRunning = 0;
    int32_t mSteps = 0;
    int64_t mWaited = 0;
    int32_t mTimeLimit = 0; // milliseconds, 0 for none
    std::chrono::steady_clock::time_point mStarted;
};
