// The event log of a database: a side file (".evt") to which every logged change of a
// record is appended as one entry: an opening record, the record's descriptor, the old
// data (modify, delete), the new data (add, modify) and a closing record pointing back to
// the entry. Processes sharing a database replay from it what the others changed; a
// database can be rebuilt from it; the newest changes are read back through the closing
// records. Every reader checks an entry whole against the log's length before it reads
// its data: a damaged or cut entry stops the reader with 1502 and nothing past it is read.
#pragma once

#include "core/CPFileStream.h"
#include "database/CPSimpleDBFormat.h"

#include <vector>

class CPSimpleDBFile;

// The header and the empty closing record after it.
constexpr uint32_t kCPSimpleDBLogStart = sizeof(CPSimpleDBLogFileHeader) + sizeof(CPSimpleDBLogDataEnd);
// An entry's opening record, descriptor and closing record.
constexpr uint32_t kCPSimpleDBLogEntryFrame =
    sizeof(CPSimpleDBLogDataBegin) + sizeof(CPSimpleDBDataInfo) + sizeof(CPSimpleDBLogDataEnd);

enum : int16_t {
    kCPSimpleDBLogMissingErr = 1500,
    kCPSimpleDBLogMarkerErr = 1502,
    kCPSimpleDBLogVersionErr = 1503,
    kCPSimpleDBLogOtherBaseErr = 1504,
    kCPSimpleDBLogAheadErr = 1505,
    kCPSimpleDBLogBehindErr = 1506,
    kCPSimpleDBLogSizeErr = 1507,
    kCPSimpleDBLogGrownErr = 1508,
    kCPSimpleDBLogReplayErr = 1509,
    kCPSimpleDBSynchroOwnBaseErr = 1601,
    kCPSimpleDBSynchroOtherMasterErr = 1602,
    kCPSimpleDBSynchroNoLogErr = 1603,
    kCPSimpleDBNoBroadcastKeyErr = 1900,
    kCPSimpleDBNoListeningKeyErr = 1901,
    kCPSimpleDBListeningKeySetErr = 1908,
};

class CPSimpleDBEventFile : public CPFileStream {
public:
    // One entry as read from the log.
    struct Entry {
        uint32_t position = 0;
        CPSimpleDBLogDataBegin begin;
        CPSimpleDBDataInfo info;
        CPDataEncoding encoding;
        std::vector<uint8_t> oldData;
        std::vector<uint8_t> newData;
    };

    CPSimpleDBEventFile(CPSimpleDBFile& database, const FSSpec& spec) : CPFileStream(spec), mDatabase(database) {}

    // A new log of the database: its header (carrying the database's event id, the point
    // the log starts from) and the empty closing record.
    virtual void MakeHeader(const CPSimpleDBHeader& header);
    virtual void ReadHeader(CPSimpleDBLogFileHeader* header);
    virtual void WriteHeader(const CPSimpleDBLogFileHeader& header);
    virtual void SetNoBase(uint32_t noBase);

    // Each appends one entry (in one write) and gives its position when asked.
    virtual void AddData(uint32_t noBase, CPSimpleDBEventID eventID, const CPSimpleDBDataInfo& info, uint32_t refnum,
                         const void* data, uint32_t size, uint32_t* position);
    virtual void ModifyData(uint32_t noBase, CPSimpleDBEventID eventID, const CPSimpleDBDataInfo& info,
                            uint32_t oldRefnum, const void* oldData, uint32_t oldSize, uint32_t newRefnum,
                            const void* newData, uint32_t newSize, uint32_t* position);
    virtual void DeleteData(uint32_t noBase, CPSimpleDBEventID eventID, const CPSimpleDBDataInfo& info,
                            uint32_t refnum, const void* data, uint32_t size, uint32_t* position);
    virtual void MoveData(uint32_t noBase, CPSimpleDBEventID eventID, const CPSimpleDBDataInfo& info, uint32_t from,
                          uint32_t to, uint32_t* position);

    // The newest entry's event id; a log holding no change after its snapshot answers the
    // event id its header was started at.
    virtual CPSimpleDBEventID GetLastEventID();
    // The entries after the one whose id is stopEventID, oldest first (all of them when no
    // entry has it; with 0, the changes after the snapshot).
    virtual void GetLastEvents(CPSimpleDBEventID stopEventID, std::vector<CPSimpleDBSynchroEvent>& events,
                               CPSimpleDBEventID* newestEventID);
    // The descriptor of the entry at position; returns its new-data size.
    virtual uint32_t GetEventDataInfos(uint32_t position, CPSimpleDBDataInfo* info);
    // The new data of the entry at position; size must be its new-data size (1507).
    virtual void GetEventData(uint32_t position, void* data, uint32_t size);
    // Replays into database the entries from firstEventID on (the snapshot too when 0).
    virtual void RebuildDataBase(CPSimpleDBFile& database, CPSimpleDBEventID firstEventID);
    virtual void Play(CPSimpleDBFile&, uint32_t) {}
    virtual void PlayBack(CPSimpleDBFile&, uint32_t) {}
    virtual uint32_t GetNextEventRefnum() { return uint32_t(GetLength()); }
    // Tells the database of every entry from fromPosition to the end (local false); the end
    // comes back in newPosition. Entries with an id above upTo are a change that never
    // reached the data file (its writer stopped between the two): the log is cut there.
    virtual void UpdateSharedData(uint32_t fromPosition, uint32_t* newPosition, CPSimpleDBEventID upTo);

    // The entry at position, whole (1502 when it is not); data read when asked.
    Entry ReadEntry(uint32_t position, bool withData);
    // The position of the newest entry, 0 when none.
    uint32_t LastEntryPosition();
    // The entries with an id above eventID go, and a torn entry after the sound ones.
    void CutAfter(CPSimpleDBEventID eventID);

private:
    void Append(CPSimpleDBDataAction action, uint32_t noBase, CPSimpleDBEventID eventID,
                const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const void* oldData, uint32_t oldSize,
                uint32_t newRefnum, const void* newData, uint32_t newSize, uint32_t* position);
    CPSimpleDBLogDataEnd ReadEnd(uint32_t at);

    CPSimpleDBFile& mDatabase;
};
