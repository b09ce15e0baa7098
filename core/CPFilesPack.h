// Packed-files archives: a folder of support files (pictures, texts, web pages,
// links) packed into one file of our own format, read back item by item with a
// memory-bounded cache; and file containers, the one way the rest of the program
// finds files inside a folder, under a path prefix or inside an archive folder.
//
// Archive layout: version (4 bytes, 1), directory position (4), the items' data one
// after the other, then the directory in the stream form of an array (count, item size
// 284, the items). Integers are in the writer's byte order; the reader tells it from
// the version word. An archive is outside input: the directory is checked against the
// file before anything is used, and names from it never lead out of the folder.
#pragma once

#include "core/CPArray.h"
#include "core/CPDataEncoding.h"
#include "core/CPFileStream.h"
#include "platform/Files.h"
#include "platform/MemoryHandle.h"

#include <string>
#include <vector>

enum CPFilesPackItemKind : uint8_t {
    kCPFilesPackFolder = 1,
    kCPFilesPackDataFile = 2,
    kCPFilesPackPicture = 3,
};

#pragma pack(push, 2)
// A directory entry.
struct CPFilesPackItem {
    unsigned char name[256];
    uint8_t kind; // CPFilesPackItemKind
    uint8_t pad;
    int16_t level;   // 1 for the items of the packed folder itself
    uint8_t type[4]; // the file type's four characters in reading order, never swapped
    uint32_t offset; // of the data, from the start of the archive
    uint32_t length;
    uint32_t handle; // 0 in the file; the loaded data is kept beside the directory
    uint32_t lastUse;
    int32_t lockCount;

    // Name to the encoding's character set, lastUse to its date base, then the numbers
    // swapped for a big-endian encoding; Decode is the reverse.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    uint32_t GetType() const { return CPFourCC(char(type[0]), char(type[1]), char(type[2]), char(type[3])); }
    void SetType(uint32_t code);
    // The name, ignoring case and diacritics; with withType a file also answers to its
    // name followed by the four type characters (its extension, such as .htm).
    bool NameIs(const unsigned char* other, bool withType) const;
};
#pragma pack(pop)
static_assert(sizeof(CPFilesPackItem) == 284);
static_assert(offsetof(CPFilesPackItem, kind) == 256 && offsetof(CPFilesPackItem, level) == 258 &&
              offsetof(CPFilesPackItem, type) == 260 && offsetof(CPFilesPackItem, offset) == 264 &&
              offsetof(CPFilesPackItem, length) == 268 && offsetof(CPFilesPackItem, handle) == 272 &&
              offsetof(CPFilesPackItem, lastUse) == 276 && offsetof(CPFilesPackItem, lockCount) == 280);

// A candidate for freeing memory.
struct CPFilesPackFree {
    int32_t index;
    uint32_t lastUse;
};

class CPFilesPack {
public:
    // Open the archive read-only and read its directory. A file that cannot be opened
    // or read throws the file stream's CPException; a version other than 1 gives an
    // empty pack; a directory that does not fit the file throws CPException(kIoErr).
    CPFilesPack(const FSSpec& file, int32_t maxKilobytes);
    CPFilesPack(const FSSpec& folder, const unsigned char* name, int32_t maxKilobytes);
    virtual ~CPFilesPack();
    CPFilesPack(const CPFilesPack&) = delete;
    CPFilesPack& operator=(const CPFilesPack&) = delete;

    short GetCount() const { return mCount; }
    const CPDataEncoding& GetEncoding() const { return mEncoding; }
    // Items are numbered from 1 in directory order; out-of-range numbers find nothing.
    bool GetItem(short i, CPFilesPackItem& item) const;
    uint32_t GetType(short i) const; // 0 for no such item
    // The folder that holds item i (0 for a top-level item).
    bool GetFolder(short i, short* parent) const;
    // The n-th direct child (from 1) of folder parent (0 = the archive's top).
    bool GetSubFile(short parent, short n, short* index, bool* isFolder) const;
    bool GetSubFile(short parent, const unsigned char* name, short* index, bool* isFolder) const;
    bool GetSubFile(short parent, short n, unsigned char* name, bool* isFolder) const;
    bool SubItemExists(short parent, const unsigned char* name) const;

    // The item's data, loaded on first use and cached; the pack keeps ownership. None
    // for a folder or no such item. Each call counts one user until FreeHandle.
    Handle GetHandle(short i);
    Handle GetHandle(short parent, const unsigned char* name, short* index);
    void FreeHandle(short i, Handle h);
    // Drops cached data no one uses, oldest first; true when at least bytes were freed.
    bool FreeMemory(uint32_t bytes);
    uint32_t GetUsedMemory() const { return mUsedMemory; }

    // Where item i would be if the archive were unpacked beside the archive file;
    // false when a step does not exist or a name is not a single plain name.
    bool GetFileSpec(short i, FSSpec* spec) const;

private:
    void Open(const FSSpec& file);
    void CheckDirectory(uint32_t fileLength, uint32_t directory);
    bool WithType() const;
    // The level of the folder parent (0 for the archive's top); false for no such folder.
    bool FolderLevel(short parent, int16_t* level) const;

    CPFileStream mFile;
    CPDataEncoding mEncoding;
    CPEncodableArray_T<CPFilesPackItem> mItems;
    std::vector<Handle> mHandles; // loaded data, by item (index 0 unused)
    short mCount = 0;
    uint32_t mMaxMemory;
    uint32_t mUsedMemory = 0;
};

// A place that holds named files. Copyable; the pack of an archive container is not owned.
class CPFileContainer {
public:
    enum Kind : uint8_t { kNone = 0, kFolder = 1, kPathPrefix = 2, kPackFolder = 3 };

    CPFileContainer() = default;
    explicit CPFileContainer(const FSSpec& folder);
    explicit CPFileContainer(const unsigned char* path);
    CPFileContainer(CPFilesPack* pack, short item);
    // The parent's child of that name, of the parent's kind; a child that does not
    // exist gives a container in which nothing is found.
    CPFileContainer(const CPFileContainer* parent, const unsigned char* name);

    Kind GetKind() const { return mKind; }
    // What the container stands on: the folder (kFolder), the address prefix
    // (kPathPrefix), the archive and its folder entry (kPackFolder, -1 for none).
    const FSSpec& GetFolder() const { return mSpec; }
    const std::string& GetPath() const { return mPath; }
    CPFilesPack* GetPack() const { return mPack; }
    short GetItem() const { return mItem; }
    bool SubItemExists(const unsigned char* name) const;
    bool GetSubFileSpec(const unsigned char* name, FSSpec* spec) const;
    bool GetSubFileSpec(short n, FSSpec* spec, bool* isFolder) const;
    bool GetSubFileName(short n, unsigned char* name, bool* isFolder) const;
    bool SubItemIsVisible(const unsigned char* name) const;

private:
    Kind mKind = kNone;
    FSSpec mSpec;
    CPFilesPack* mPack = nullptr;
    short mItem = 0; // -1: an archive folder that does not exist
    std::string mPath;
};

// Asks for a file of the folder to pack and for the archive's name and place, then
// writes the archive. true when written; false when the user cancelled. A file that
// cannot be packed stops the whole archive (alert, nothing left behind, bare 0 thrown);
// other failures throw and leave no archive behind.
bool CPMakeFilesPack(uint32_t type, uint32_t creator, const unsigned char* defaultName);
// Packs one folder at the stream's marker, appending directory entries.
void CPMakeFilesPack(const FSSpec& folder, CPEncodableArray_T<CPFilesPackItem>& items, short level,
                     CPFileStream& stream);

enum { kCPFilesPackStrings = 282 };
