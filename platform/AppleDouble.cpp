#include "platform/AppleDouble.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Get32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t Get16(const unsigned char* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
void Put32(std::string& s, uint32_t v) {
    s.push_back(char(v >> 24));
    s.push_back(char(v >> 16));
    s.push_back(char(v >> 8));
    s.push_back(char(v));
}
void Put32At(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

} // namespace

bool PlatformAppleDouble::Parse(std::string_view bytes, PlatformAppleDouble& out, int16_t& error) {
    out.entries.clear();
    // A sidecar that ends before what it announces was cut (kEofErr); anything else
    // unsound is damaged (kIoErr).
    const auto cut = [&] {
        error = kEofErr;
        return false;
    };
    error = kIoErr;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size == 0) return cut();
    if (size < kHeaderSize) {
        // Cut inside the header only when what is left begins as a sidecar does.
        unsigned char start[8];
        for (int i = 0; i < 4; ++i) {
            start[i] = uint8_t(kMagic >> (24 - 8 * i));
            start[4 + i] = uint8_t(kVersion >> (24 - 8 * i));
        }
        return std::memcmp(p, start, std::min<size_t>(size, 8)) == 0 ? cut() : false;
    }
    if (Get32(p) != kMagic || Get32(p + 4) != kVersion) return false;
    const size_t count = Get16(p + 24);
    if (count > (size - kHeaderSize) / kEntrySize) return cut();
    PlatformAppleDouble result;
    result.entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* e = p + kHeaderSize + i * kEntrySize;
        const uint32_t id = Get32(e), offset = Get32(e + 4), length = Get32(e + 8);
        if (uint64_t(offset) + length > size) return cut();
        if (id == kFinderInfoID && length < kFinderInfoSize) return false;
        if (result.Find(id)) return false;
        result.entries.push_back(Entry{id, std::string(bytes.substr(offset, length))});
    }
    out = std::move(result);
    error = kNoErr;
    return true;
}

namespace {
struct EntryView {
    uint32_t id;
    std::string_view data;
};
} // namespace

std::string PlatformAppleDouble::Serialize() const {
    return Serialize(nullptr);
}

std::string PlatformAppleDouble::Serialize(std::string_view fork) const {
    return Serialize(&fork);
}

std::string PlatformAppleDouble::SerializeBeforeFork(std::string_view fork) const {
    return Serialize(&fork, false);
}

std::string PlatformAppleDouble::Serialize(const std::string_view* fork, bool forkBytes) const {
    // Finder information first and the growing resource fork last, as usual.
    std::vector<EntryView> order;
    for (const Entry& e : entries)
        if (e.id == kFinderInfoID) order.push_back({e.id, e.data});
    for (const Entry& e : entries)
        if (e.id != kFinderInfoID && e.id != kResourceForkID) order.push_back({e.id, e.data});
    bool forkWritten = false;
    for (const Entry& e : entries) {
        if (e.id != kResourceForkID) continue;
        order.push_back({e.id, fork ? *fork : std::string_view(e.data)});
        forkWritten = true;
    }
    if (fork && !forkWritten) order.push_back({kResourceForkID, *fork});

    size_t total = kHeaderSize + order.size() * kEntrySize;
    for (const EntryView& e : order) total += e.data.size();
    if (!forkBytes) total -= order.back().data.size();
    // One allocation: the fork can be megabytes, and growing by doubling copies it again.
    std::string s;
    s.reserve(total);
    Put32(s, kMagic);
    Put32(s, kVersion);
    s.append(16, '\0');
    s.push_back(char(order.size() >> 8));
    s.push_back(char(order.size()));
    uint32_t offset = uint32_t(kHeaderSize + order.size() * kEntrySize);
    for (const EntryView& e : order) {
        Put32(s, e.id);
        Put32(s, offset);
        Put32(s, uint32_t(e.data.size()));
        offset += uint32_t(e.data.size());
    }
    for (size_t k = 0; k < order.size(); ++k)
        if (forkBytes || k + 1 < order.size()) s += order[k].data;
    return s;
}

const PlatformAppleDouble::Entry* PlatformAppleDouble::Find(uint32_t id) const {
    for (const Entry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

void PlatformAppleDouble::GetFinderInfo(uint8_t out[32]) const {
    std::memset(out, 0, kFinderInfoSize);
    if (const Entry* e = Find(kFinderInfoID))
        std::memcpy(out, e->data.data(), std::min(e->data.size(), kFinderInfoSize));
}

void PlatformAppleDouble::SetFinderInfo(const uint8_t info[32]) {
    for (Entry& e : entries) {
        if (e.id == kFinderInfoID) {
            // Bytes after the first 32 (extended attributes of other systems) stay.
            if (e.data.size() < kFinderInfoSize) e.data.resize(kFinderInfoSize);
            std::memcpy(e.data.data(), info, kFinderInfoSize);
            return;
        }
    }
    entries.push_back(
        Entry{kFinderInfoID, std::string(reinterpret_cast<const char*>(info), kFinderInfoSize)});
}

std::string_view PlatformAppleDouble::ResourceFork() const {
    const Entry* e = Find(kResourceForkID);
    return e ? std::string_view(e->data) : std::string_view();
}

void PlatformAppleDouble::SetResourceFork(std::string_view bytes) {
    for (Entry& e : entries) {
        if (e.id == kResourceForkID) {
            e.data.assign(bytes);
            return;
        }
    }
    entries.push_back(Entry{kResourceForkID, std::string(bytes)});
}

bool PlatformAppleDouble::IsEmpty() const {
    for (const Entry& e : entries) {
        if (e.id == kResourceForkID && !e.data.empty()) return false;
        if (e.id == kFinderInfoID && e.data.find_first_not_of('\0') != std::string::npos) return false;
        if (e.id != kResourceForkID && e.id != kFinderInfoID) return false;
    }
    return true;
}

uint32_t PlatformFinderInfoType(const uint8_t info[32]) {
    return Get32(info);
}
uint32_t PlatformFinderInfoCreator(const uint8_t info[32]) {
    return Get32(info + 4);
}
uint16_t PlatformFinderInfoFlags(const uint8_t info[32]) {
    return Get16(info + 8);
}
void PlatformSetFinderInfoType(uint8_t info[32], uint32_t type) {
    Put32At(info, type);
}
void PlatformSetFinderInfoCreator(uint8_t info[32], uint32_t creator) {
    Put32At(info + 4, creator);
}
void PlatformSetFinderInfoFlags(uint8_t info[32], uint16_t flags) {
    info[8] = uint8_t(flags >> 8);
    info[9] = uint8_t(flags);
}
