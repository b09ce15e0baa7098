// The journal of synchronisation events: its file names and the lines that open,
// close and copy one event. A journal is an XMD text: a header, a "FROM" section
// naming the station that wrote it, then one section per event, each opening with
// the station where the change was made ("ORIGIN_BASE_ID"), the station that wrote
// this copy ("SENDER_BASE_ID") and the origin's running event number ("EVENT_NO",
// absent from older journals, read then as 0).
#pragma once

#include "core/CPStream.h"
#include "core/CPXMDStream.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vuvsync {

// A stream over a growing string: journals and their copies are built in memory and
// written to disk whole (a handle would grow by every line's few bytes).
class StringStream : public CPStream {
public:
    void SetMarker(int32_t offset, CPStreamFrom from) override;
    int32_t GetMarker() override { return mMarker; }
    void SetLength(int32_t length) override { mBytes.resize(size_t(std::max<int32_t>(length, 0))); }
    int32_t GetLength() override { return int32_t(mBytes.size()); }
    void WriteData(const void* buffer, int32_t* count) override;
    void ReadData(void* buffer, int32_t* count) override;
    using CPStream::ReadData;
    using CPStream::WriteData;

    const std::string& Bytes() const { return mBytes; }
    // Room for what is to be written, made at once.
    void Reserve(size_t bytes) { mBytes.reserve(bytes); }

private:
    std::string mBytes;
    int32_t mMarker = 0;
};

// "VUVSync_" origin "_" destination "_" index "_" yymmdd ".xmd", the numbers
// zero-padded to 2, 2 and 5 digits at least; date is seconds since 1904.
std::string SynchronizeOutGetFileName(int32_t origin, int32_t destination, int32_t index, uint32_t date);
// Whether a disk name is such a name (30 characters, ".xmd", "_" at 8, 11, 14 and
// 20); then the three numbers, a field that is no number reading 0.
bool SynchronizeInGetFileInfo(std::string_view name, int32_t* origin, int32_t* destination, int32_t* index);

// The opening line of an event and its station lines at level (event number 0
// writes no "EVENT_NO" line); the closing line.
void WriteEventHeader(CPStream& stream, CPPlatform platform, int16_t level, const unsigned char* tag,
                      int32_t origin, int32_t sender, int32_t eventNo);
void WriteEventFooter(CPStream& stream, CPPlatform platform, int16_t level, const unsigned char* tag);

// Where the readers below report a problem: a message template and its texts.
using Logger = std::function<void(const char* message, const std::string& t1, const std::string& t2,
                                  const std::string& t3)>;

// The station lines after an event's opening line; eventNo is 0 when the journal
// carries none. false, logged, when they are not there.
bool ReadEventHeader(CPStream& stream, CPPlatform platform, int32_t* origin, int32_t* sender,
                     int32_t* eventNo, const char* label, const Logger& log);
// Reads through the closing line of the event; false when the data ends first.
bool SkipEvent(CPStream& stream, CPPlatform platform, const unsigned char* tag);
// Copies the rest of an event, through its closing line, converting the platform.
// whole, when given, holds every byte of in (in's marker is an offset into it): the
// lines that need no conversion are then copied from it without going through the
// stream, with the same result.
bool CopyEventTo(CPStream& in, CPPlatform inPlatform, CPStream& out, CPPlatform outPlatform, int16_t level,
                 const unsigned char* tag, const char* label, const Logger& log, std::string_view whole = {});

// A decimal value as the journal writes it; 0 when it holds no number.
int32_t ReadNumber(const unsigned char* value);
// Tags of events and sections compare without regard to case and accents.
bool SameTag(const unsigned char* a, const char* b);
bool SameTag(const unsigned char* a, const unsigned char* b);

// A journal sent to another station ends with a line that holds the HMAC-SHA256 of all
// the bytes before it, keyed by the group's synchronisation key: a folder anyone can
// write to cannot slip in a journal or change one without that key.
std::string SignJournal(std::string_view key, std::string_view journal);
// The seal line alone, to put behind the journal.
std::string SealLine(std::string_view key, std::string_view journal);
enum class JournalSeal { kGood, kMissing, kWrong };
// The journal's bytes without their seal line and the seal's digest in hex.
JournalSeal CheckJournalSeal(std::string_view key, std::string_view signedJournal, std::string_view* journal,
                             std::string* digest);

} // namespace vuvsync
