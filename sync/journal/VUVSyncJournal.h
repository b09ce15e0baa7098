// The journal of synchronisation events: its file names and the lines that open,
// close and copy one event. A journal is an XMD text: a header, a "FROM" section
// naming the station that wrote it, then one section per event, each opening with
// the station where the change was made ("ORIGIN_BASE_ID"), the station that wrote
// this copy ("SENDER_BASE_ID") and the origin's running event number ("EVENT_NO",
// absent from older journals, read then as 0).
#pragma once

#include "core/CPXMDStream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CPStream;

namespace vuvsync {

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
bool ReadEventHeader(CPStream& stream, CPPlatform platform, int32_t* origin, int32_t* sender, int32_t* eventNo,
                     const char* label, const Logger& log);
// Reads through the closing line of the event; false when the data ends first.
bool SkipEvent(CPStream& stream, CPPlatform platform, const unsigned char* tag);
// Copies the rest of an event, through its closing line, converting the platform.
bool CopyEventTo(CPStream& in, CPPlatform inPlatform, CPStream& out, CPPlatform outPlatform, int16_t level,
                 const unsigned char* tag, const char* label, const Logger& log);

// A decimal value as the journal writes it; 0 when it holds no number.
int32_t ReadNumber(const unsigned char* value);
// Tags of events and sections compare without regard to case and accents.
bool SameTag(const unsigned char* a, const char* b);
bool SameTag(const unsigned char* a, const unsigned char* b);

} // namespace vuvsync
