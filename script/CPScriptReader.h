// The lexical layer of the line-oriented script language, and the places a script's
// text comes from. A line is a command word, then optionally a TAB and options
// separated by TAB or comma (name=value); double quotes keep separators literally and
// <name> in a value is replaced by the runner's variable. Scripts are Mac Roman bytes
// read byte for byte, so scripts written for the program run unchanged.
#pragma once

#include "core/CPFileStream.h"
#include "core/CPFilesPack.h"
#include "core/CPStream.h"
#include "platform/Files.h"

#include <cstdint>
#include <memory>
#include <string>

class CPSimpleScriptRunner;

class CPSimpleScriptReader {
public:
    // Each command word and each option is read through a window of this many bytes.
    enum : int32_t { kWindow = 255 };

    CPSimpleScriptReader(CPSimpleScriptRunner* runner, CPStream* stream);
    virtual ~CPSimpleScriptReader() = default;
    CPSimpleScriptReader(const CPSimpleScriptReader&) = delete;
    CPSimpleScriptReader& operator=(const CPSimpleScriptReader&) = delete;

    // The next command word (at most 255 characters) and whether options follow on its
    // line; true when the stream is at its end afterwards.
    virtual bool ReadCommand(unsigned char* command, bool* hasOptions);
    // The next option of the line: its name (blanks dropped), the source text after '='
    // and that text evaluated; more tells whether another option of the line follows.
    // true when the stream is at its end afterwards. Call only while options follow.
    virtual bool ReadOption(unsigned char* name, unsigned char* rawValue, unsigned char* value, bool* more);
    // Where the last command read began, and a move back (or on) to such a place.
    virtual int32_t GetLastMarker();
    virtual bool GotoMarker(int32_t marker);
    // The text's characters to the log stream, when there is one.
    virtual void Log(const unsigned char* text);

    void SetLogStream(CPStream* log) { mLog = log; }
    CPStream* GetLogStream() const { return mLog; }

    // Whether the last read filled its whole window without reaching a separator while
    // more than its line's end followed: a command word or an option of more than 255
    // bytes, whose rest the next read would take as further commands.
    bool WasCut() const { return mCut; }
    CPStream* GetStream() const { return mStream; }

private:
    // Reads the next window (at most kWindow bytes) into buffer; its size.
    int32_t ReadWindow(unsigned char* buffer);
    void LogBytes(const char* text);
    bool AtEnd();
    // At the end of the text or of its line.
    bool NextEndsLine();

    CPSimpleScriptRunner* mRunner; // not owned; may be null (no variables)
    CPStream* mStream;             // not owned
    int32_t mLastMarker = 0;
    CPStream* mLog = nullptr;      // not owned
    bool mCut = false;
};

// Where a script's text comes from: a file, a text downloaded from an address, or an
// entry of a packed-files archive. The source owns its streams; an archive entry's
// memory goes back to its archive when the source goes.
class CPSimpleScriptRef {
public:
    enum Kind : uint8_t { kNone = 0, kFile = 1, kDownloaded = 2, kPackEntry = 3 };

    CPSimpleScriptRef() = default;
    // The file of that name in the folder, opened for reading: the file stream's
    // CPException when it cannot be opened.
    CPSimpleScriptRef(const FSSpec& folder, const unsigned char* name);
    explicit CPSimpleScriptRef(const FSSpec& file);
    // The file of that name in the container, by the container's kind.
    CPSimpleScriptRef(const CPFileContainer& container, const unsigned char* name);
    // The base address followed directly by the name, downloaded now.
    CPSimpleScriptRef(const unsigned char* baseURL, const unsigned char* name);
    // The address downloaded now. Only https reaches the network (plain http only on
    // this computer's loopback): any other address throws CPException(kCPScriptStrings,
    // kCPScriptInsecureURL). A failed download gives an empty text.
    explicit CPSimpleScriptRef(const unsigned char* url);
    // The entry of that name in a folder entry (0: the top) of the archive, or the entry
    // itself; a name the archive lacks gives an empty text.
    CPSimpleScriptRef(CPFilesPack* pack, short folderEntry, const unsigned char* name);
    CPSimpleScriptRef(CPFilesPack* pack, short entry);
    ~CPSimpleScriptRef();
    CPSimpleScriptRef(const CPSimpleScriptRef&) = delete;
    CPSimpleScriptRef& operator=(const CPSimpleScriptRef&) = delete;

    Kind GetKind() const { return mKind; }
    // Null for a source of kind 0.
    CPStream* GetStream();

private:
    void OpenFile(const FSSpec& file);
    void Download(const std::string& url);
    void TakeEntry(CPFilesPack* pack, short entry);

    Kind mKind = kNone;
    std::unique_ptr<CPFileStream> mFile;
    CPFilesPack* mPack = nullptr; // not owned
    short mPackEntry = 0;
    Handle mPackHandle = nullptr; // the archive's memory, handed back at the end
    std::string mURL;
    std::unique_ptr<CPHandleStream> mText;
};

// Percent escapes of an address decoded, again while any is left (a server may decode
// twice); a '%' that starts no escape stays.
std::string CPScriptUnescaped(const std::string& text);
// Whether the item at path lies inside the folder once every symbolic link of both is
// resolved (an item that does not exist is judged by the path it would have).
bool CPScriptPathInside(const std::string& path, const std::string& folder);

// The script interpreter's texts (errors of runs).
enum {
    kCPScriptStrings = 664,
    kCPScriptLineTooLong = 1,  // ^1 the line number
    kCPScriptTooDeep = 2,      // ^1 the script's name
    kCPScriptBadFolder = 3,    // ^1 the name refused
    kCPScriptInsecureURL = 4,  // ^1 the address
    // ^1 the line number, ^2 the bound
    kCPScriptTooManyOptions = 5,
    kCPScriptTooManyVariables = 6,
    kCPScriptTooManyLabels = 7,
    kCPScriptTooManySteps = 8,
    kCPScriptWaitsTooLong = 9,
    kCPScriptLeavesFolder = 10, // ^1 the name refused
    kCPScriptTooLong = 11,      // ^1 the line number, ^2 the bound in seconds
};
