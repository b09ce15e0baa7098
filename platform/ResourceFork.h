// The classic resource-file format, read and written by our own code:
//   header (16 bytes, then up to 256): data offset, map offset, data length, map length
//   data area: each record a 4-byte big-endian length then its bytes
//   map: copy of the header, reserved handle and file reference, attributes,
//        type-list and name-list offsets, type list, reference lists, name list
// Readers check every offset, count and length against the fork before using it.
#pragma once

#include "platform/PlatformTypes.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct PlatformResource {
    uint32_t type = 0;
    int16_t id = 0;
    uint8_t attributes = 0;
    bool hasName = false;
    std::string name; // Mac Roman, at most 255 bytes
    std::string data;

    bool operator==(const PlatformResource&) const = default;
};

// A resource's fields read in place, for writing a fork from records held elsewhere.
struct PlatformResourceView {
    uint32_t type = 0;
    int16_t id = 0;
    uint8_t attributes = 0;
    bool hasName = false;
    std::string_view name;
    std::string_view data;
};

class PlatformResourceFork {
public:
    // Resources in the order of the fork: types in order of first appearance, then
    // the resources of each type in their reference-list order.
    std::vector<PlatformResource> resources;
    uint16_t mapAttributes = 0;

    // Parses a fork; false with kMapReadErr (or another platform code) in error when the
    // bytes are not a sound fork. An empty input is an empty fork.
    static bool Parse(std::string_view bytes, PlatformResourceFork& out, int16_t& error);
    // A compact fork: data length + map length + 256 = size, written in the order above
    // (types by first appearance in `resources`): Parse(Serialize()) gives the same fork
    // when each type's resources are together, as Parse and Put keep them.
    // Empty when the resources exceed what the format can hold (see the overload).
    std::string Serialize() const;
    // The same; false with kAddResFailed when a name is over 255 bytes or the fork exceeds the
    // format's limits (24-bit data offsets, 16-bit map offsets, 65536 resources of a type).
    bool Serialize(std::string& out, int16_t& error) const;
    // The same from views, in their order: the bytes are copied once, into the output.
    static bool Serialize(const std::vector<PlatformResourceView>& resources, uint16_t mapAttributes,
                          std::string& out, int16_t& error);

    // Plain files. Writing is atomic and durable (temporary file, fsync, rename, fsync of the folder).
    static bool ReadFile(const std::string& path, PlatformResourceFork& out, int16_t& error);
    bool WriteFile(const std::string& path, int16_t& error) const;

    // By type and id: through an index once the fork holds many resources. The index
    // follows `resources` as long as it changes through Put and Remove, or grows or shrinks.
    const PlatformResource* Find(uint32_t type, int16_t id) const;
    PlatformResource* Find(uint32_t type, int16_t id);
    // Builds the index now, so that later lookups only read (a fork shared between threads).
    void Index() const;
    const PlatformResource* FindNamed(uint32_t type, std::string_view name) const;
    // Adds or replaces the resource of the same type and id; a new one goes after the
    // last resource of its type.
    void Put(const PlatformResource& resource);
    bool Remove(uint32_t type, int16_t id);

    bool operator==(const PlatformResourceFork& other) const {
        return resources == other.resources && mapAttributes == other.mapAttributes;
    }

private:
    // Position in `resources` of each type and id, for the vector it was built from.
    mutable std::unordered_map<uint64_t, size_t> mIndex;
    mutable const PlatformResource* mIndexedData = nullptr;
    mutable size_t mIndexedSize = 0;
};

// The application's own resources (string lists and the like), compiled at build time.
// The file is taken from $KAMBRIO_RESOURCES when set, else from the build's default path.
const PlatformResourceFork& PlatformAppResources();
// Loads another file as the application's resources (tests); an empty path reloads the default.
bool PlatformLoadAppResources(const std::string& path);
// Changes each time the application's resources are (re)loaded, so what was made from
// the previous file (decoded pictures) is dropped.
uint64_t PlatformAppResourcesGeneration();

// Item index (from 1) of the 'STR#' list listId of the application's resources;
// false, and out empty, when the list or the item is missing.
bool PlatformGetIndString(int16_t listId, int16_t index, std::string& out);
