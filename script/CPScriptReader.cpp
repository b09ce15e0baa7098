#include "script/CPScriptReader.h"
#include "script/CPScriptText.h"

#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "script/CPScriptRunner.h"
#include "script/CPWebAccess.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr unsigned char kTab = 9, kLF = 10, kCR = 13;

bool EndsItem(unsigned char c) {
    return c == kTab || c == kLF || c == kCR;
}

void Append(unsigned char* text, unsigned char c) {
    if (text[0] < 255) text[++text[0]] = c;
}

void Append(unsigned char* text, const unsigned char* more) {
    CPStrConcat(text, more);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The message of list 664 with ^1 replaced by a name.
CPString NameMessage(short index, const std::string& name) {
    CPString text(kCPScriptStrings, index);
    CPStrInsertVar(text, 1, CPScriptPascal(name));
    return text;
}

} // namespace

CPSimpleScriptReader::CPSimpleScriptReader(CPSimpleScriptRunner* runner, CPStream* stream)
    : mRunner(runner), mStream(stream) {}

bool CPSimpleScriptReader::AtEnd() {
    return mStream->GetMarker() >= mStream->GetLength();
}

bool CPSimpleScriptReader::NextEndsLine() {
    if (AtEnd()) return true;
    unsigned char next = 0;
    int32_t count = 1;
    mStream->PeekData(&next, &count);
    return next == kCR || next == kLF;
}

int32_t CPSimpleScriptReader::ReadWindow(unsigned char* buffer) {
    int32_t count = std::min<int32_t>(kWindow, mStream->GetRemaining());
    if (count > 0) mStream->ReadData(buffer, &count);
    return count > 0 ? count : 0;
}

void CPSimpleScriptReader::LogBytes(const char* text) {
    if (mLog) mLog->WriteData(text, int32_t(std::strlen(text)));
}

bool CPSimpleScriptReader::ReadCommand(unsigned char* command, bool* hasOptions) {
    *hasOptions = false;
    command[0] = 0;
    mLastMarker = mStream->GetMarker();
    unsigned char window[kWindow];
    const int32_t size = ReadWindow(window);
    int32_t end = 0;
    while (end < size && !EndsItem(window[end]))
        ++end;
    if (end < size) {
        // Put the stream just after the separator.
        mStream->SetMarker(mLastMarker + end + 1, kCPFromStart);
        *hasOptions = window[end] == kTab;
    }
    mCut = end == size && size == kWindow && !NextEndsLine();
    command[0] = (unsigned char)end;
    std::memcpy(command + 1, window, size_t(end));
    if (mLog && command[0]) {
        LogBytes("\r\rSCRIPT: ");
        Log(command);
    }
    return AtEnd();
}

bool CPSimpleScriptReader::ReadOption(unsigned char* name, unsigned char* rawValue, unsigned char* value,
                                      bool* more) {
    enum State { kName, kValue, kQuoted, kVariable };
    name[0] = rawValue[0] = value[0] = 0;
    *more = false;
    const int32_t start = mStream->GetMarker();
    unsigned char window[kWindow];
    const int32_t size = ReadWindow(window);
    unsigned char work[256] = {};
    State state = kName;
    int32_t at = 0;
    bool ended = false;
    for (; at < size && !ended; ++at) {
        const unsigned char c = window[at];
        if ((state == kName || state == kValue) && (EndsItem(c) || c == ',')) {
            mStream->SetMarker(start + at + 1, kCPFromStart);
            *more = c == kTab || c == ',';
            ended = true;
            continue;
        }
        if (state == kName) {
            if (c == '=')
                state = kValue;
            else if (c != ' ')
                Append(name, c);
            continue;
        }
        Append(rawValue, c);
        switch (state) {
        case kValue:
            if (c == '"') {
                work[0] = 0;
                state = kQuoted;
            } else if (c == '<') {
                work[0] = 0;
                state = kVariable;
            } else {
                Append(value, c);
            }
            break;
        case kQuoted:
            // A backslash keeps the quote after it inside the text, both characters kept.
            if (c == '"' && !(work[0] > 0 && work[work[0]] == '\\')) {
                Append(value, work);
                state = kValue;
            } else {
                Append(work, c);
            }
            break;
        case kVariable:
            if (c == '>') {
                unsigned char found[256] = {};
                if (mRunner && mRunner->GetVar(work, nullptr, found, 0)) Append(value, found);
                state = kValue;
            } else {
                Append(work, c);
            }
            break;
        case kName:
            break;
        }
    }
    mCut = !ended && size == kWindow && !NextEndsLine();
    if (mLog && name[0]) {
        LogBytes(", ");
        Log(name);
        LogBytes("=");
        Log(rawValue);
        LogBytes(" [");
        Log(value);
        LogBytes("]");
    }
    return AtEnd();
}

int32_t CPSimpleScriptReader::GetLastMarker() {
    return mLastMarker;
}

bool CPSimpleScriptReader::GotoMarker(int32_t marker) {
    if (marker < 0 || marker > mStream->GetLength()) return false;
    mStream->SetMarker(marker, kCPFromStart);
    return mStream->GetMarker() == marker;
}

void CPSimpleScriptReader::Log(const unsigned char* text) {
    if (mLog && text && text[0]) mLog->WriteData(text + 1, int32_t(text[0]));
}

// ---------------------------------------------------------------- sources

std::string CPScriptUnescaped(const std::string& text) {
    std::string in = text;
    // Each round shortens the text, so this ends.
    for (;;) {
        std::string out;
        bool decoded = false;
        for (size_t i = 0; i < in.size(); ++i) {
            const int high = in[i] == '%' && i + 2 < in.size() ? HexDigit(in[i + 1]) : -1;
            const int low = high >= 0 ? HexDigit(in[i + 2]) : -1;
            if (low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                decoded = true;
            } else {
                out += in[i];
            }
        }
        if (!decoded) return out;
        in = std::move(out);
    }
}

bool CPScriptPathInside(const std::string& path, const std::string& folder) {
    std::error_code error;
    const std::filesystem::path item = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error) return false;
    // Component by component: "/a/bc" is not inside "/a/b".
    auto at = item.begin();
    for (auto part = root.begin(); part != root.end(); ++part, ++at) {
        if (part->empty() && std::next(part) == root.end()) break; // a trailing separator
        if (at == item.end() || *at != *part) return false;
    }
    return true;
}

CPSimpleScriptRef::CPSimpleScriptRef(const FSSpec& folder, const unsigned char* name) {
    FSSpec file;
    CPGetSubFile(folder, name, &file);
    if (file.name[0] == 0) throw CPException(kBdNamErr);
    if (!CPScriptPathInside(PlatformSpecPath(file), PlatformSpecPath(folder)))
        throw CPException(kBdNamErr, NameMessage(kCPScriptLeavesFolder, CPScriptText(name)));
    OpenFile(file);
}

CPSimpleScriptRef::CPSimpleScriptRef(const FSSpec& file) {
    OpenFile(file);
}

CPSimpleScriptRef::CPSimpleScriptRef(const CPFileContainer& container, const unsigned char* name) {
    const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
    switch (container.GetKind()) {
    case CPFileContainer::kFolder: {
        FSSpec file;
        CPGetSubFile(container.GetFolder(), name, &file);
        if (file.name[0] == 0) throw CPException(kBdNamErr);
        // A symbolic link of the folder may lead to a script of the folder, never out of it.
        if (!CPScriptPathInside(PlatformSpecPath(file), PlatformSpecPath(container.GetFolder())))
            throw CPException(kBdNamErr, NameMessage(kCPScriptLeavesFolder, text));
        OpenFile(file);
        break;
    }
    case CPFileContainer::kPathPrefix: {
        // The server decodes the name: "%2e%2e%2f" would climb out of the prefix.
        const std::string decoded = CPScriptUnescaped(text);
        if (decoded.empty() || decoded == "." || decoded == ".." ||
            decoded.find_first_of("/\\?#%") != std::string::npos)
            throw CPException(kBdNamErr, NameMessage(kCPScriptBadFolder, text));
        Download(container.GetPath() + text);
        break;
    }
    case CPFileContainer::kPackFolder: {
        short entry = 0;
        mKind = kPackEntry;
        mPack = container.GetPack();
        if (mPack && container.GetItem() >= 0 && mPack->GetSubFile(container.GetItem(), name, &entry, nullptr))
            TakeEntry(mPack, entry);
        else
            mText = std::make_unique<CPHandleStream>(false, true);
        break;
    }
    case CPFileContainer::kNone:
        break;
    }
}

CPSimpleScriptRef::CPSimpleScriptRef(const unsigned char* baseURL, const unsigned char* name) {
    Download(std::string(reinterpret_cast<const char*>(baseURL + 1), baseURL[0]) +
             std::string(reinterpret_cast<const char*>(name + 1), name[0]));
}

CPSimpleScriptRef::CPSimpleScriptRef(const unsigned char* url) {
    Download(std::string(reinterpret_cast<const char*>(url + 1), url[0]));
}

CPSimpleScriptRef::CPSimpleScriptRef(CPFilesPack* pack, short folderEntry, const unsigned char* name) {
    mKind = kPackEntry;
    mPack = pack;
    short entry = 0;
    if (pack && pack->GetSubFile(folderEntry, name, &entry, nullptr))
        TakeEntry(pack, entry);
    else
        mText = std::make_unique<CPHandleStream>(false, true);
}

CPSimpleScriptRef::CPSimpleScriptRef(CPFilesPack* pack, short entry) {
    mKind = kPackEntry;
    mPack = pack;
    if (pack)
        TakeEntry(pack, entry);
    else
        mText = std::make_unique<CPHandleStream>(false, true);
}

CPSimpleScriptRef::~CPSimpleScriptRef() {
    // The stream lets go of the archive's memory before the archive takes it back.
    mText.reset();
    if (mPack && mPackHandle) mPack->FreeHandle(mPackEntry, mPackHandle);
    if (mFile) mFile->Close();
}

void CPSimpleScriptRef::OpenFile(const FSSpec& file) {
    mKind = kFile;
    mFile = std::make_unique<CPFileStream>(file);
    mFile->Open(kCPReadAccess);
}

void CPSimpleScriptRef::TakeEntry(CPFilesPack* pack, short entry) {
    mPackEntry = entry;
    mPackHandle = pack->GetHandle(entry);
    mText = std::make_unique<CPHandleStream>(mPackHandle, false);
}

void CPSimpleScriptRef::Download(const std::string& url) {
    mKind = kDownloaded;
    mURL = url.size() > 255 ? url.substr(0, 255) : url;
    mText = std::make_unique<CPHandleStream>(false, true);
    // Scripts decide what the program fetches and posts: they come over https only,
    // from a server whose certificate is checked, or from this computer.
    const std::string utf8 = PlatformMacRomanToUTF8(mURL);
    std::string scheme = utf8.substr(0, utf8.find(':'));
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool local = scheme == "http" && CPIsLocalHost(CPURLHost(utf8));
    if (scheme != "https" && !local) {
        CPString text(kCPScriptStrings, kCPScriptInsecureURL);
        CPStrInsertVar(text, 1, CPScriptPascal(mURL));
        throw CPException(kBdNamErr, text);
    }
    const CPString address = CPScriptPascal(mURL);
    Handle body = nullptr;
    if (CPDownloadURL(address, &body)) mText->SetHandle(body, true);
}

CPStream* CPSimpleScriptRef::GetStream() {
    switch (mKind) {
    case kFile: return mFile.get();
    case kDownloaded:
    case kPackEntry: return mText.get();
    case kNone: break;
    }
    return nullptr;
}
