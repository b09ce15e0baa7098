// A record set: the typed view of all records of one four-char type in one record
// store. It holds no record data: every read and write goes to the store at once.
// It converts records between the store's encoding and memory form, keeps names
// unique, gives the records an order through an optional index, broadcasts every
// change as class 'RSRC' and runs the editing flows of the record chooser.
// Ids, counts and positions are 16-bit; positions count from 1; id 0 is no record.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "core/CPResourceStorage.h"
#include "platform/GrafPort.h"
#include "platform/MemoryHandle.h"

#include <memory>

class CPResourcePositions;
class CPResourceSetIndex;
class CPStream;
class CPFormattedStream;
class CPDataStructure;
class CPImExStructure;

constexpr uint32_t kCPResourceSetMessage = CPFourCC("RSRC");
// Codes of the 'RSRC' broadcasts; listeners accept 1 to 11 only.
enum : uint32_t {
    kCPResourcesReplaced = 1, // null
    kCPStartLoading = 2,      // null
    kCPEndLoading = 3,        // null
    kCPResourceAdded = 4,     // short*: the id
    kCPResourceChanged = 5,   // short*: the id
    kCPResourceRenamed = 6,   // short*: the id
    kCPResourceRemoved = 7,   // short*: the position it had
    kCPStartMoving = 8,       // null
    kCPEndMoving = 9,         // null
    kCPResourceMoved = 10,    // short[2]: from, to
    kCPResourcesSorted = 11,  // null
    kCPLastResourceMessage = 11,
};

constexpr uint32_t kCPVariableResourceSize = 0xFFFFFFFFu;

class CPResourceSet;

// Told before a change of one record reaches the store, so that whoever must never
// miss a change can note it durably first; code is kCPResourceAdded, kCPResourceChanged,
// kCPResourceRenamed or kCPResourceRemoved.
class CPResourceSetWatcher {
public:
    virtual ~CPResourceSetWatcher() = default;
    virtual void ResourceWillChange(CPResourceSet& set, uint32_t code, short id) = 0;
};

// String lists of the sets: names (271) and prompts (269).
enum : short {
    kCPResourceSetStrings = 271,
    kCPNewResourceNameIndex = 1,
    kCPUndefinedNameIndex = 2,
    kCPResourceSetNameIndex = 3,
    kCPResourceSetPromptStrings = 269,
    kCPExportProgressIndex = 1,
    kCPImportProgressIndex = 2,
    kCPReplaceExistingIndex = 4,
    kCPRenamePromptIndex = 6,
};

// Alerts of the text import (list 258): a field that does not convert, a missing
// name column.
enum : short { kCPBadImportFieldIndex = 7, kCPMissingKeyColumnIndex = 8 };

// Version of the set's stream form; a reader throws this bare code for a later one.
constexpr uint32_t kCPResourceSetStreamVersion = 1;
constexpr short kCPBadResourceSetVersion = 6;

class CPResourceSet : public CPPersistent, public CPBroadcaster {
public:
    CPResourceSet(CPResourceStorage& storage, uint32_t type, uint32_t resourceSize);
    ~CPResourceSet() override;
    CPResourceSet(const CPResourceSet&) = delete;
    CPResourceSet& operator=(const CPResourceSet&) = delete;

    // The whole set as a stream: version, count, default size, then each record as
    // size, id, name and data, numbers in the encoding's byte order. Reading a later
    // version throws the bare 6; a failure while reading or writing is thrown, the
    // records read before it staying in the set.
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    // A hash of every record (id, name and data, in the set's order), to tell later
    // whether what was computed from the set still holds.
    uint64_t GetContentHash(uint64_t seed);
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;
    // One record of that form: read its size bytes of data after the size, id and
    // name, and add or replace the record; write the whole entry of a record.
    virtual void GetFrom(CPStream& stream, short id, const unsigned char* name, uint32_t size,
                         const CPDataEncoding& encoding);
    virtual void PutTo(CPStream& stream, short id, const CPDataEncoding& encoding);

    virtual uint32_t GetType();
    virtual CPResourceStorage& GetStorage();
    virtual uint32_t GetSessionRef();
    virtual void SetResourceSize(uint32_t size);
    virtual uint32_t GetResourceSize();
    virtual void SetDirty(bool dirty);
    virtual bool IsDirty();
    virtual unsigned char* GetResourceSetName(unsigned char* name);
    virtual short GetResourcesCount();
    virtual unsigned char* GetUndefinedName(unsigned char* name);
    virtual short GetUniqueID();
    virtual bool HasUniqueNames();
    virtual void MakeUniqueName(unsigned char* name);
    virtual uint32_t GetDefaultSize();
    // The room GetDefaultResource(id, buffer) fills: a typed set writes its whole record
    // there even when its records have no fixed size (GetDefaultSize then says 0).
    virtual uint32_t GetDefaultBufferSize() { return GetDefaultSize(); }
    virtual void GetDefaultResource(short id, void* buffer);
    virtual void GetDefaultEncoding(CPDataEncoding& encoding);
    virtual bool ResourceExists(short id);
    virtual bool ResourceExists(const unsigned char* name);
    virtual bool CanAddResource();
    virtual unsigned char* GetNewResourceName(unsigned char* name);
    // name is made unique in place; position (may be null) receives the record's place.
    virtual void AddResource(short id, unsigned char* name, const void* data, uint32_t size, short* position);
    virtual void AddResource(short id, const CPDataEncoding& encoding, unsigned char* name, const void* data,
                             uint32_t size, short* position);
    virtual void DuplicateResource(short sourceId, short newId, unsigned char* name, const void* data,
                                   uint32_t size, short* position);
    virtual bool CanRemoveResource();
    virtual bool CanRemoveResource(short id);
    virtual void RemoveResource(short id, short position);
    virtual void RemoveResource(short id);
    virtual uint32_t GetResourceSize(short id);
    virtual void GetResource(short id, void* buffer, uint32_t size);
    virtual void GetResource(short id, CPDataEncoding& encoding, void* buffer, uint32_t size);
    virtual unsigned char* GetResourceName(short id, unsigned char* name);
    virtual short GetResourceID(const unsigned char* name);
    virtual bool GetResourceColor(short id, PlatformRGBColor& colour);
    virtual bool CanChangeResource();
    virtual void SetResource(short id, const void* data, uint32_t size);
    virtual void SetResource(short id, const CPDataEncoding& encoding, const void* data, uint32_t size);
    virtual void SetResourceName(short id, const unsigned char* name);
    virtual void EncodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding);
    virtual void DecodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding);
    virtual void StartLoading();
    virtual void EndLoading();
    // false when the record is missing or the target could not write it.
    virtual bool CopyResource(short id, CPResourceSet& target);
    // The whole set through its stream form: same ids, the target's records of those
    // ids replaced, its others kept.
    virtual void CopyResources(CPResourceSet& target);
    // Record by record under new ids of the target, matched by name: a name the
    // target lacks is added; one it has is added again under a unique name with
    // duplicate, else overwritten with replace, else skipped. Failures propagate.
    virtual void CopyResourcesByName(CPResourceSet& target, bool duplicate, bool replace);

    // The safe reads and writes: false for a missing record or any failure.
    virtual bool ReadResource(short id, void* buffer, uint32_t size);
    virtual bool ReadResource(const unsigned char* name, short* id, void* buffer, uint32_t size);
    virtual bool ReadResource(short id, Handle& handle);
    virtual bool WriteResource(short id, const unsigned char* name, const void* data, uint32_t size);
    virtual bool WriteResource(short id, const unsigned char* name, Handle handle);
    virtual bool LoadArray(short id, CPArray& array);
    virtual bool SaveArray(short id, const unsigned char* name, const CPArray& array);

    virtual short GetNthResource(short n, bool useIndex);
    virtual unsigned char* GetNthResource(short n, unsigned char* name);
    virtual short GetResourceIndex(short id);
    virtual bool CanMoveResource();
    virtual void StartMovingResources();
    virtual void EndMovingResources();
    virtual void MoveResourceTo(short from, short to);
    virtual bool CanSortResources();
    virtual void SortResources();
    virtual bool IsSorted();
    virtual int32_t CompareResources(const unsigned char* name1, const void* data1, uint32_t size1,
                                     const unsigned char* name2, const void* data2, uint32_t size2);

    virtual void EditResources(const unsigned char* title);
    virtual bool ChooseResource(const unsigned char* title, short& id, bool flag);
    virtual bool ChooseAndEditResource(const unsigned char* title, short& id, bool flag);
    virtual bool EditResource(unsigned char* name, void* data, uint32_t size);
    virtual bool AddNewResource(short* id, unsigned char* name, short* position);
    virtual bool ModifyResource(short id, unsigned char* name, short* position);
    virtual bool DuplicateResource(short id, unsigned char* name, bool editFirst, short* newId,
                                   short* position);
    virtual bool RenameResource(short id, unsigned char* name);
    // Text exchange, one record a line and one property a column. Import mode 0
    // matches lines to records by name, any other by position.
    virtual short GetResourceImportMode();
    // Reads the fields of the current line into the record of id, skipping the key
    // column (0: none).
    virtual void ImportResource(short id, CPFormattedStream& stream, const CPDataStructure& description,
                                const CPImExStructure& layout, int32_t fieldCount, int32_t keyColumn);
    virtual void ImportResources(CPFormattedStream& stream, const CPDataStructure& description,
                                 const CPImExStructure& layout, bool replace, bool ask);
    virtual void ExportResources(CPFormattedStream& stream, const CPArray_T<short>& ids,
                                 const CPDataStructure& description, const CPImExStructure& layout);
    virtual void ExportResources(CPFormattedStream& stream, const CPDataStructure& description,
                                 const CPImExStructure& layout);

    virtual void SetIndex(CPResourceSetIndex* index);
    virtual CPResourceSetIndex* GetIndex();
    virtual void LoadIndex();
    virtual void SaveIndex();
    virtual void CheckIndex();
    virtual void SetSubResources(CPResourceSet* set);
    virtual bool HasSubResources();
    virtual CPResourceSet* GetSubResources();
    virtual short GetSubResourcesCount(short id);
    virtual short GetNthSubResource(short id, short n);
    virtual bool GetSubResourceIndex(short id, short childId, short& n);
    virtual bool SetSupResourceID(short childId, short parentId);
    virtual bool GetSupResourceID(short childId, short& parentId);
    virtual bool GetSupResourceIndex(short childId, short& n);
    virtual short GetResourcesCount(bool withChildren);
    virtual short GetNthResource(short line, bool withChildren, bool* isChild);
    virtual short GetResourceIndex(short id, bool withChildren);
    virtual bool GetSubResourceIndex(short childId, short& line);

    // One watcher at most; null removes it.
    void SetWatcher(CPResourceSetWatcher* watcher) { mWatcher = watcher; }
    CPResourceSetWatcher* GetWatcher() const { return mWatcher; }

protected:
    void Broadcast(uint32_t code, void* data) { BroadcastMessage(kCPResourceSetMessage, code, data); }
    void WillChange(uint32_t code, short id) {
        if (mWatcher) mWatcher->ResourceWillChange(*this, code, id);
    }
    // Reads a record in memory form into a new block (size from the store, cut to the
    // record size); the caller disposes of it.
    Handle ReadWhole(short id, uint32_t* size);

    CPResourceStorage& mStorage;
    CPResourceSetIndex* mIndex = nullptr;
    // Without an index: the records' places in the store's order, read once and then
    // kept through the set's own additions and removals (null until first asked).
    std::unique_ptr<CPResourcePositions> mPositions;
    CPResourceSet* mSubResources = nullptr;
    uint32_t mSessionRef;
    uint32_t mType;
    uint32_t mResourceSize;
    bool mDirty = false;
    CPResourceSetWatcher* mWatcher = nullptr;
};
