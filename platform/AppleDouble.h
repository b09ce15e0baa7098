// The AppleDouble (version 2) sidecar that keeps a file's resource fork and Finder
// information beside it: a 26-byte header (magic, version, 16 filler bytes, entry
// count), a table of 12-byte entries (id, offset, length) and the entries' bytes,
// all big-endian. Every entry is checked against the file's size before it is read.
#pragma once

#include "platform/PlatformTypes.h"

struct FSSpec;

#include <string>
#include <string_view>
#include <vector>

class PlatformAppleDouble {
public:
    static constexpr uint32_t kMagic = 0x00051607;
    static constexpr uint32_t kVersion = 0x00020000;
    static constexpr uint32_t kResourceForkID = 2;
    static constexpr uint32_t kFinderInfoID = 9;
    static constexpr size_t kFinderInfoSize = 32;
    static constexpr size_t kHeaderSize = 26;
    static constexpr size_t kEntrySize = 12;

    struct Entry {
        uint32_t id = 0;
        std::string data;
    };
    // Entries in the order they are written; other entries than ours are kept as they came.
    std::vector<Entry> entries;

    // false when the bytes are not a sound sidecar: kEofErr when it was cut (a short
    // header, an entry table or an entry beyond the end), kIoErr for a bad magic or
    // version, the same entry twice, or a Finder information entry shorter than 32 bytes.
    static bool Parse(std::string_view bytes, PlatformAppleDouble& out, int16_t& error);
    // Finder information first, other entries next, resource fork last.
    std::string Serialize() const;
    // The same with these bytes as the resource fork, as after SetResourceFork(fork).
    std::string Serialize(std::string_view fork) const;
    // All of it but the fork, which follows last: the fork, often megabytes, is then
    // written from where it lies.
    std::string SerializeBeforeFork(std::string_view fork) const;

    const Entry* Find(uint32_t id) const;
    // The 32 bytes of Finder information (zeros when missing).
    void GetFinderInfo(uint8_t out[32]) const;
    void SetFinderInfo(const uint8_t info[32]);
    std::string_view ResourceFork() const;
    void SetResourceFork(std::string_view bytes);
    // true when nothing worth keeping is left (no fork, Finder information all zero).
    bool IsEmpty() const;

private:
    // With fork null, the entries as they are; without the fork's bytes when asked.
    std::string Serialize(const std::string_view* fork, bool forkBytes = true) const;
};

// Helpers on the 32 bytes of Finder information (big-endian fields).
uint32_t PlatformFinderInfoType(const uint8_t info[32]);
uint32_t PlatformFinderInfoCreator(const uint8_t info[32]);
uint16_t PlatformFinderInfoFlags(const uint8_t info[32]);
void PlatformSetFinderInfoType(uint8_t info[32], uint32_t type);
void PlatformSetFinderInfoCreator(uint8_t info[32], uint32_t creator);
void PlatformSetFinderInfoFlags(uint8_t info[32], uint16_t flags);

// The path of the sidecar that keeps an item's type and resource fork; empty for the root.
std::string PlatformSidecarPath(const FSSpec& spec);
