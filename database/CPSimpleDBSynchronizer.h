// Carrying logged changes from one database to another.
//
// Two ways between a master and a replica (same base id, other station numbers): the
// synchroniser sends each side's changes since the last exchange to the other, skipping
// those an earlier exchange brought in, and settles a record changed on both sides by the
// conflict rules of CPSimpleDBSynchroHandler (by default the master's version stands).
//
// One way to mirrors: the broadcaster writes the changes since its last update into an
// update stream (a 60-byte header, then one event record per change); a listener applies
// the updates of its database's broadcaster in order, each change once.
#pragma once

#include "database/CPSimpleDBProvider.h"

#include <string>
#include <vector>

class CPStream;

enum : int16_t {
    kCPSimpleDBSynchroOtherBaseErr = 1600,
    kCPSimpleDBSynchroMissingErr = 1606,
    kCPSimpleDBUpdateMarkerErr = 1902,
    kCPSimpleDBUpdateBaseErr = 1903,
    kCPSimpleDBUpdateStationErr = 1904,
    kCPSimpleDBUpdateKeyErr = 1905,
    kCPSimpleDBUpdateIndexErr = 1906,
    // An event record of an unknown action, or whose data run past the stream.
    kCPSimpleDBUpdateDamagedErr = 1907,
};

// Answers of a conflict.
enum : uint8_t {
    kCPSimpleDBMasterWins = 1,
    kCPSimpleDBReplicaWins = 2,
};

class CPSimpleDBSynchroHandler {
public:
    CPSimpleDBSynchroHandler() = default;
    virtual ~CPSimpleDBSynchroHandler() = default;
    CPSimpleDBSynchroHandler(const CPSimpleDBSynchroHandler&) = delete;
    CPSimpleDBSynchroHandler& operator=(const CPSimpleDBSynchroHandler&) = delete;

    // The change logged at logOffset in the source's log, made in the destination.
    virtual void AddData(CPSimpleDBSession& source, uint32_t logOffset, CPSimpleDBSession& destination,
                         CPSimpleDBDataID id);
    virtual void ModifyData(CPSimpleDBSession& source, uint32_t logOffset, CPSimpleDBSession& destination,
                            CPSimpleDBDataID id);
    virtual void DeleteData(CPSimpleDBSession& destination, CPSimpleDBDataID id);
    // A move places a record in one file only: nothing to carry.
    virtual void MoveData(CPSimpleDBSession&) {}
    // Whether the source's event of record id is applied; may mark events processed.
    virtual bool CheckForConflict(bool firstPass, CPSimpleDBSession& source,
                                  std::vector<CPSimpleDBSynchroEvent>& sourceEvents, CPSimpleDBSession& destination,
                                  std::vector<CPSimpleDBSynchroEvent>& destinationEvents, CPSimpleDBDataID id);
    // Both versions fetched from the logs, then the answer of the other form.
    virtual uint8_t HandleConflict(CPSimpleDBDataID id, CPSimpleDBSession& source, CPSimpleDBDataAction sourceAction,
                                   uint32_t sourceOffset, CPSimpleDBSession& destination,
                                   CPSimpleDBDataAction destinationAction, uint32_t destinationOffset);
    // The master's version stands unless a subclass decides otherwise.
    virtual uint8_t HandleConflict(CPSimpleDBDataID, CPSimpleDBSession&, CPSimpleDBDataAction,
                                   CPSimpleDBDataInfo, const void*, uint32_t, CPSimpleDBSession&,
                                   CPSimpleDBDataAction, CPSimpleDBDataInfo, const void*, uint32_t) {
        return kCPSimpleDBMasterWins;
    }
};

class CPSimpleDBSynchronizer : public CPSimpleDBSynchroHandler {
public:
    // The replica was prepared with InitiateSynchronisation (the master's station number).
    CPSimpleDBSynchronizer(CPSimpleDBDataProvider& master, CPSimpleDBDataProvider& replica)
        : mMaster(master), mReplica(replica) {}

    // Exchanges the changes of both sides; the replica then records what was exchanged.
    // An error ends it with what was applied so far kept, and nothing recorded.
    virtual void Synchronize();

private:
    void Apply(const CPSimpleDBSynchroEvent& event, CPSimpleDBSession& source, CPSimpleDBSession& destination,
               const std::vector<CPSimpleDBSynchroEvent>& destinationEvents);

    CPSimpleDBDataProvider& mMaster;
    CPSimpleDBDataProvider& mReplica;
};

#pragma pack(push, 2)

struct CPSimpleDBUpdateHeader {
    static constexpr uint32_t kMarker = 0x397E41A4;
    static constexpr uint32_t kVersion = 0x100;

    unsigned char name[9] = {0};
    uint8_t filler[3] = {0};
    uint32_t kind = 0;
    uint32_t marker = kMarker;
    uint32_t version = kVersion;
    uint32_t encoding = 0;
    uint32_t creation = 0;
    uint32_t baseID = 0;
    uint32_t noBase = 0;
    uint32_t broadcastKey = 0;
    uint32_t index = 0;
    uint32_t count = 0;
    CPSimpleDBEventID lastEventID = 0;
    CPSimpleDBEventID newestEventID = 0;

    CPSimpleDBUpdateHeader() = default;
    CPSimpleDBUpdateHeader(const unsigned char* name, uint32_t kind, uint32_t baseID, uint32_t noBase,
                           uint32_t broadcastKey);
    // The encoding the encoding word declares.
    CPDataEncoding GetEncoding() const;
    void SetEncoding(const CPDataEncoding& encoding);
    // The words after the kind and the date are in the declared byte order; these turn
    // them to and from host order.
    void Decode();
    void Encode();

private:
    void SwapWords();
};
static_assert(sizeof(CPSimpleDBUpdateHeader) == 60);
static_assert(offsetof(CPSimpleDBUpdateHeader, kind) == 12 && offsetof(CPSimpleDBUpdateHeader, marker) == 16 &&
              offsetof(CPSimpleDBUpdateHeader, creation) == 28 && offsetof(CPSimpleDBUpdateHeader, index) == 44 &&
              offsetof(CPSimpleDBUpdateHeader, newestEventID) == 56);

struct CPSimpleDBUpdateEvent {
    CPSimpleDBEventID eventID = 0;
    uint8_t action = 0;
    uint8_t filler[3] = {0};
    CPSimpleDBDataID dataID = 0;
    uint32_t size = 0;

    CPSimpleDBUpdateEvent() = default;
    CPSimpleDBUpdateEvent(const CPSimpleDBSynchroEvent& event, uint32_t size)
        : eventID(event.eventID), action(event.action), dataID(event.dataID), size(size) {}
    void Swap() {
        eventID = CPSimpleDBSwap32(eventID);
        dataID = CPSimpleDBSwap32(dataID);
        size = CPSimpleDBSwap32(size);
    }
};
static_assert(sizeof(CPSimpleDBUpdateEvent) == 16);

#pragma pack(pop)

class CPSimpleDBUpdateBroadcaster {
public:
    // name: at most 8 characters are kept.
    CPSimpleDBUpdateBroadcaster(CPSimpleDBDataProvider& provider, CPStream& stream, const unsigned char* name,
                                uint32_t kind);
    virtual ~CPSimpleDBUpdateBroadcaster() = default;
    CPSimpleDBUpdateBroadcaster(const CPSimpleDBUpdateBroadcaster&) = delete;
    CPSimpleDBUpdateBroadcaster& operator=(const CPSimpleDBUpdateBroadcaster&) = delete;

    virtual void AddData(CPSimpleDBSession& session, const CPSimpleDBSynchroEvent& event);
    virtual void ModifyData(CPSimpleDBSession& session, const CPSimpleDBSynchroEvent& event);
    virtual void DeleteData(CPSimpleDBSession& session, const CPSimpleDBSynchroEvent& event);

    // Appends one update, the changes since the last, at the stream's marker.
    void BroadcastLastUpdates();

private:
    void WriteEvent(const CPSimpleDBSynchroEvent& event, bool withData);

    CPSimpleDBDataProvider& mProvider;
    CPStream& mStream;
    unsigned char mName[9] = {0};
    uint32_t mKind;
};

class CPSimpleDBUpdateListener {
public:
    CPSimpleDBUpdateListener(CPStream& stream, CPSimpleDBDataProvider& provider)
        : mStream(stream), mProvider(provider) {}
    virtual ~CPSimpleDBUpdateListener() = default;
    CPSimpleDBUpdateListener(const CPSimpleDBUpdateListener&) = delete;
    CPSimpleDBUpdateListener& operator=(const CPSimpleDBUpdateListener&) = delete;

    virtual void AddData(CPSimpleDBSession& session, const CPSimpleDBUpdateEvent& event, bool apply);
    virtual void ModifyData(CPSimpleDBSession& session, const CPSimpleDBUpdateEvent& event, bool apply);
    virtual void DeleteData(CPSimpleDBSession& session, const CPSimpleDBUpdateEvent& event, bool apply);

    // Reads one update at the stream's marker and applies the changes not applied yet.
    void ListenLastUpdates();

private:
    CPSimpleDBDataInfo ReadInfo();
    std::vector<uint8_t> ReadBytes(uint32_t size);

    CPStream& mStream;
    CPSimpleDBDataProvider& mProvider;
    bool mSwap = false;
};
