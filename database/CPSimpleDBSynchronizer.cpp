#include "database/CPSimpleDBSynchronizer.h"

#include "core/CPException.h"
#include "core/CPStream.h"
#include "database/CPSimpleDBErrors.h"
#include "database/CPSimpleDBEventFile.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace {


// The descriptor and data logged at an offset of a provider's log.
struct Logged {
    CPSimpleDBDataInfo info;
    std::vector<uint8_t> data;
};

Logged FetchLogged(CPSimpleDBDataProvider& provider, uint32_t logOffset) {
    Logged logged;
    const uint32_t size = provider.GetEventDataInfos(logOffset, &logged.info);
    logged.data.resize(size);
    provider.GetEventData(logOffset, logged.data.data(), size);
    return logged;
}

CPDataEncoding EncodingOf(const CPSimpleDBDataInfo& info) {
    CPDataEncoding encoding;
    info.GetEncoding(encoding);
    return encoding;
}

// The newest event of a record not yet processed, from the end of a list; null when none.
CPSimpleDBSynchroEvent* NewestOf(std::vector<CPSimpleDBSynchroEvent>& events, CPSimpleDBDataID id) {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->dataID == id && !it->processed) return &*it;
    return nullptr;
}

void MarkProcessed(std::vector<CPSimpleDBSynchroEvent>& events, CPSimpleDBDataID id, CPSimpleDBDataAction only) {
    for (CPSimpleDBSynchroEvent& event : events)
        if (event.dataID == id && (only == kCPSimpleDBNoAction || event.action == only)) event.processed = true;
}

} // namespace

// ---- applying a change

void CPSimpleDBSynchroHandler::AddData(CPSimpleDBSession& source, uint32_t logOffset, CPSimpleDBSession& destination,
                                       CPSimpleDBDataID id) {
    Logged logged = FetchLogged(source.GetProvider(), logOffset);
    uint32_t refnum = 0;
    // The data are as the log holds them: in the encoding the descriptor names.
    destination.AddData(&logged.info, EncodingOf(logged.info), logged.data.data(), uint32_t(logged.data.size()),
                        &refnum, id, 0);
}

void CPSimpleDBSynchroHandler::ModifyData(CPSimpleDBSession& source, uint32_t logOffset,
                                          CPSimpleDBSession& destination, CPSimpleDBDataID id) {
    Logged logged = FetchLogged(source.GetProvider(), logOffset);
    uint32_t refnum = 0;
    if (!destination.GetDataRefnum(id, &refnum)) CPSimpleDBFail(kCPSimpleDBSynchroMissingErr);
    logged.info.dataID = id;
    destination.ModifyData(refnum, &logged.info, EncodingOf(logged.info), logged.data.data(),
                           uint32_t(logged.data.size()), &refnum);
}

void CPSimpleDBSynchroHandler::DeleteData(CPSimpleDBSession& destination, CPSimpleDBDataID id) {
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    if (!destination.GetDataRefnum(id, &info, &refnum)) CPSimpleDBFail(kCPSimpleDBSynchroMissingErr);
    destination.DeleteData(refnum, info);
}

// ---- conflicts

bool CPSimpleDBSynchroHandler::CheckForConflict(bool firstPass, CPSimpleDBSession& source,
                                                std::vector<CPSimpleDBSynchroEvent>& sourceEvents,
                                                CPSimpleDBSession& destination,
                                                std::vector<CPSimpleDBSynchroEvent>& destinationEvents,
                                                CPSimpleDBDataID id) {
    const CPSimpleDBSynchroEvent* ours = NewestOf(sourceEvents, id);
    const CPSimpleDBSynchroEvent* theirs = NewestOf(destinationEvents, id);
    if (!theirs) return true;
    const CPSimpleDBDataAction ourAction = ours ? ours->action : kCPSimpleDBNoAction;
    if (ourAction == kCPSimpleDBNoAction || theirs->action == kCPSimpleDBNoAction || ourAction == kCPSimpleDBAdded)
        return true;
    if (ourAction == kCPSimpleDBDeleted && theirs->action == kCPSimpleDBDeleted) {
        // Gone on both sides: nothing of it is carried either way (a delete of a record
        // the other side no longer has would end the exchange).
        MarkProcessed(sourceEvents, id, kCPSimpleDBNoAction);
        MarkProcessed(destinationEvents, id, kCPSimpleDBNoAction);
        return false;
    }
    const uint8_t answer =
        HandleConflict(id, source, ourAction, ours->logOffset, destination, theirs->action, theirs->logOffset);
    if (answer == kCPSimpleDBMasterWins) {
        MarkProcessed(destinationEvents, id, kCPSimpleDBNoAction);
        return firstPass;
    }
    if (answer == kCPSimpleDBReplicaWins) {
        MarkProcessed(sourceEvents, id, kCPSimpleDBNoAction);
        return !firstPass;
    }
    return true;
}

uint8_t CPSimpleDBSynchroHandler::HandleConflict(CPSimpleDBDataID id, CPSimpleDBSession& source,
                                                 CPSimpleDBDataAction sourceAction, uint32_t sourceOffset,
                                                 CPSimpleDBSession& destination,
                                                 CPSimpleDBDataAction destinationAction, uint32_t destinationOffset) {
    const Logged ours = FetchLogged(source.GetProvider(), sourceOffset);
    const Logged theirs = FetchLogged(destination.GetProvider(), destinationOffset);
    return HandleConflict(id, source, sourceAction, ours.info, ours.data.data(), uint32_t(ours.data.size()),
                          destination, destinationAction, theirs.info, theirs.data.data(),
                          uint32_t(theirs.data.size()));
}

// ---- synchroniser

void CPSimpleDBSynchronizer::Apply(const CPSimpleDBSynchroEvent& event, CPSimpleDBSession& source,
                                   CPSimpleDBSession& destination,
                                   const std::vector<CPSimpleDBSynchroEvent>& destinationEvents) {
    switch (event.action) {
    case kCPSimpleDBAdded:
        AddData(source, event.logOffset, destination, event.dataID);
        break;
    case kCPSimpleDBModified: {
        uint32_t refnum = 0;
        const bool deletedThere =
            std::any_of(destinationEvents.begin(), destinationEvents.end(), [&](const CPSimpleDBSynchroEvent& e) {
                return e.dataID == event.dataID && e.action == kCPSimpleDBDeleted;
            });
        // A record the other side deleted, whose change here won the conflict: it comes
        // back with this side's version.
        if (deletedThere && !destination.GetDataRefnum(event.dataID, &refnum))
            AddData(source, event.logOffset, destination, event.dataID);
        else
            ModifyData(source, event.logOffset, destination, event.dataID);
        break;
    }
    case kCPSimpleDBDeleted:
        DeleteData(destination, event.dataID);
        break;
    default:
        MoveData(destination);
        break;
    }
}

void CPSimpleDBSynchronizer::Synchronize() {
    const uint32_t masterNoBase = mMaster.GetNoBase();
    const uint32_t replicaNoBase = mReplica.GetNoBase();
    if (mMaster.GetBaseID() != mReplica.GetBaseID()) CPSimpleDBFail(kCPSimpleDBSynchroOtherBaseErr);
    if (masterNoBase == replicaNoBase) CPSimpleDBFail(kCPSimpleDBSynchroOwnBaseErr);
    CPSimpleDBEventID masterLast = 0, replicaLast = 0;
    mReplica.GetLastSynchroEventID(masterNoBase, &masterLast, &replicaLast);
    std::vector<CPSimpleDBSynchroEvent> masterEvents, replicaEvents;
    CPSimpleDBEventID masterNewest = 0, replicaNewest = 0;
    mMaster.GetLastSynchroEvents(masterLast, masterEvents, &masterNewest);
    mReplica.GetLastSynchroEvents(replicaLast, replicaEvents, &replicaNewest);
    // What an earlier exchange brought in is not sent back.
    for (CPSimpleDBSynchroEvent& event : masterEvents)
        if (event.noBase == replicaNoBase) event.processed = true;
    for (CPSimpleDBSynchroEvent& event : replicaEvents)
        if (event.noBase == masterNoBase) event.processed = true;
    {
        CPSimpleDBSession master(mMaster, masterNoBase);
        CPSimpleDBSession replica(mReplica, masterNoBase);
        for (const CPSimpleDBSynchroEvent& event : masterEvents) {
            if (event.processed) continue;
            if (CheckForConflict(true, master, masterEvents, replica, replicaEvents, event.dataID))
                Apply(event, master, replica, replicaEvents);
        }
    }
    {
        CPSimpleDBSession master(mMaster, replicaNoBase);
        CPSimpleDBSession replica(mReplica, replicaNoBase);
        for (const CPSimpleDBSynchroEvent& event : replicaEvents) {
            if (event.processed || event.action == kCPSimpleDBMoved) continue;
            if (CheckForConflict(false, replica, replicaEvents, master, masterEvents, event.dataID))
                Apply(event, replica, master, masterEvents);
        }
    }
    mReplica.SetLastSynchroEventID(masterNoBase, masterNewest ? masterNewest : masterLast,
                                   replicaNewest ? replicaNewest : replicaLast);
}

// ---- update header

CPSimpleDBUpdateHeader::CPSimpleDBUpdateHeader(const unsigned char* text, uint32_t kind, uint32_t baseID,
                                               uint32_t noBase, uint32_t broadcastKey)
    : kind(kind), creation(PlatformNow()), baseID(baseID), noBase(noBase), broadcastKey(broadcastKey) {
    const uint8_t length = std::min<uint8_t>(text ? text[0] : 0, 8);
    name[0] = length;
    if (length) std::memcpy(name + 1, text + 1, length);
}

CPDataEncoding CPSimpleDBUpdateHeader::GetEncoding() const {
    uint32_t word = encoding;
    CPDataEncoding found;
    if (word & kCPSimpleDBBigEndianBits) {
        found.integerEncoding = kCPBigEndianEncoding;
        word = CPSimpleDBSwap32(word);
    }
    if (word & kCPSimpleDBTextBits) {
        found.stringEncoding = kCPWindowsLatin1Encoding;
        found.dateEncoding = kCP1970DateEncoding;
    }
    return found;
}

void CPSimpleDBUpdateHeader::SetEncoding(const CPDataEncoding& value) {
    encoding = CPSimpleDBFlagsWithEncoding(0, value);
}

void CPSimpleDBUpdateHeader::SwapWords() {
    for (uint32_t* word : {&marker, &version, &encoding, &baseID, &noBase, &broadcastKey, &index, &count,
                           &lastEventID, &newestEventID})
        *word = CPSimpleDBSwap32(*word);
}

void CPSimpleDBUpdateHeader::Decode() {
    if (GetEncoding().integerEncoding == kCPBigEndianEncoding) SwapWords();
}

void CPSimpleDBUpdateHeader::Encode() {
    if (GetEncoding().integerEncoding == kCPBigEndianEncoding) SwapWords();
}

// ---- broadcaster

CPSimpleDBUpdateBroadcaster::CPSimpleDBUpdateBroadcaster(CPSimpleDBDataProvider& provider, CPStream& stream,
                                                         const unsigned char* name, uint32_t kind)
    : mProvider(provider), mStream(stream), mKind(kind) {
    const uint8_t length = std::min<uint8_t>(name ? name[0] : 0, 8);
    mName[0] = length;
    if (length) std::memcpy(mName + 1, name + 1, length);
}

void CPSimpleDBUpdateBroadcaster::WriteEvent(const CPSimpleDBSynchroEvent& event, bool withData) {
    CPSimpleDBDataInfo info;
    const uint32_t size = mProvider.GetEventDataInfos(event.logOffset, &info);
    std::vector<uint8_t> data(withData ? size : 0);
    if (withData) mProvider.GetEventData(event.logOffset, data.data(), size);
    const CPSimpleDBUpdateEvent record(event, withData ? size : 0);
    // One write for the whole record.
    std::vector<uint8_t> bytes(sizeof(record) + sizeof(info) + data.size());
    std::memcpy(bytes.data(), &record, sizeof(record));
    std::memcpy(bytes.data() + sizeof(record), &info, sizeof(info));
    if (!data.empty()) std::memcpy(bytes.data() + sizeof(record) + sizeof(info), data.data(), data.size());
    mStream.WriteData(bytes.data(), int32_t(bytes.size()));
}

void CPSimpleDBUpdateBroadcaster::AddData(CPSimpleDBSession&, const CPSimpleDBSynchroEvent& event) {
    WriteEvent(event, true);
}

void CPSimpleDBUpdateBroadcaster::ModifyData(CPSimpleDBSession&, const CPSimpleDBSynchroEvent& event) {
    WriteEvent(event, true);
}

void CPSimpleDBUpdateBroadcaster::DeleteData(CPSimpleDBSession&, const CPSimpleDBSynchroEvent& event) {
    WriteEvent(event, false);
}

void CPSimpleDBUpdateBroadcaster::BroadcastLastUpdates() {
    const uint32_t baseID = mProvider.GetBaseID();
    const uint32_t noBase = mProvider.GetNoBase();
    const uint32_t key = mProvider.GetBroadcastKey();
    uint32_t index = 0;
    CPSimpleDBEventID last = 0;
    mProvider.GetLastBroadcastInfos(&index, &last);
    std::vector<CPSimpleDBSynchroEvent> events;
    CPSimpleDBEventID newest = 0;
    mProvider.GetLastSynchroEvents(last, events, &newest);
    // Moves place a record in one file only: they are not carried.
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](const CPSimpleDBSynchroEvent& e) {
                                    return e.action != kCPSimpleDBAdded && e.action != kCPSimpleDBModified &&
                                           e.action != kCPSimpleDBDeleted;
                                }),
                 events.end());
    CPSimpleDBSession session(mProvider, noBase);
    CPSimpleDBUpdateHeader header(mName, mKind, baseID, noBase, key);
    header.index = index;
    header.count = uint32_t(events.size());
    header.lastEventID = last;
    header.newestEventID = newest;
    header.Encode();
    mStream.WriteData(&header, int32_t(sizeof(header)));
    for (const CPSimpleDBSynchroEvent& event : events) {
        if (event.action == kCPSimpleDBDeleted)
            DeleteData(session, event);
        else if (event.action == kCPSimpleDBModified)
            ModifyData(session, event);
        else
            AddData(session, event);
    }
    mProvider.SetLastBroadcastInfos(index + 1, newest ? newest : last);
}

// ---- listener

std::vector<uint8_t> CPSimpleDBUpdateListener::ReadBytes(uint32_t size) {
    // A size the stream cannot hold is a damaged update: refused before anything is sized.
    const int64_t left = int64_t(mStream.GetLength()) - mStream.GetMarker();
    if (int64_t(size) > left) CPSimpleDBFail(kCPSimpleDBUpdateDamagedErr);
    std::vector<uint8_t> bytes(size);
    if (size) mStream.ReadData(bytes.data(), int32_t(size));
    return bytes;
}

CPSimpleDBDataInfo CPSimpleDBUpdateListener::ReadInfo() {
    const std::vector<uint8_t> bytes = ReadBytes(sizeof(CPSimpleDBDataInfo));
    CPSimpleDBDataInfo info;
    std::memcpy(&info, bytes.data(), sizeof(info));
    if (mSwap) info.ByteSwap();
    return info;
}

void CPSimpleDBUpdateListener::AddData(CPSimpleDBSession& session, const CPSimpleDBUpdateEvent& event, bool apply) {
    CPSimpleDBDataInfo info = ReadInfo();
    const std::vector<uint8_t> data = ReadBytes(event.size);
    if (!apply) return;
    uint32_t refnum = 0;
    CPDataEncoding encoding;
    info.GetEncoding(encoding);
    session.AddData(&info, encoding, data.data(), event.size, &refnum, event.dataID, 0);
}

void CPSimpleDBUpdateListener::ModifyData(CPSimpleDBSession& session, const CPSimpleDBUpdateEvent& event,
                                          bool apply) {
    uint32_t refnum = 0;
    if (!session.GetDataRefnum(event.dataID, &refnum)) CPSimpleDBFail(kCPSimpleDBSynchroMissingErr);
    CPSimpleDBDataInfo info = ReadInfo();
    const std::vector<uint8_t> data = ReadBytes(event.size);
    if (!apply) return;
    info.dataID = event.dataID;
    CPDataEncoding encoding;
    info.GetEncoding(encoding);
    session.ModifyData(refnum, &info, encoding, data.data(), event.size, &refnum);
}

void CPSimpleDBUpdateListener::DeleteData(CPSimpleDBSession& session, const CPSimpleDBUpdateEvent& event,
                                          bool apply) {
    CPSimpleDBDataInfo found;
    uint32_t refnum = 0;
    if (!session.GetDataRefnum(event.dataID, &found, &refnum)) CPSimpleDBFail(kCPSimpleDBSynchroMissingErr);
    CPSimpleDBDataInfo info = ReadInfo();
    ReadBytes(event.size);
    if (!apply) return;
    info.dataID = event.dataID;
    session.DeleteData(refnum, info);
}

void CPSimpleDBUpdateListener::ListenLastUpdates() {
    uint32_t expected = 0;
    CPSimpleDBEventID threshold = 0;
    mProvider.GetLastListeningInfos(&expected, &threshold);
    CPSimpleDBSession session(mProvider, mProvider.GetNoBase());
    CPSimpleDBUpdateHeader header;
    {
        const std::vector<uint8_t> bytes = ReadBytes(sizeof(header));
        std::memcpy(&header, bytes.data(), sizeof(header));
    }
    header.Decode();
    mSwap = header.GetEncoding().integerEncoding == kCPBigEndianEncoding;
    if (header.marker != CPSimpleDBUpdateHeader::kMarker) CPSimpleDBFail(kCPSimpleDBUpdateMarkerErr);
    if (header.baseID != mProvider.GetBaseID()) CPSimpleDBFail(kCPSimpleDBUpdateBaseErr);
    if (header.noBase != mProvider.GetNoBase()) CPSimpleDBFail(kCPSimpleDBUpdateStationErr);
    if (header.broadcastKey != mProvider.GetListeningKey()) CPSimpleDBFail(kCPSimpleDBUpdateKeyErr);
    if (header.index != expected) CPSimpleDBFail(kCPSimpleDBUpdateIndexErr);
    for (uint32_t n = 0; n < header.count; ++n) {
        CPSimpleDBUpdateEvent event;
        {
            const std::vector<uint8_t> bytes = ReadBytes(sizeof(event));
            std::memcpy(&event, bytes.data(), sizeof(event));
        }
        if (mSwap) event.Swap();
        const bool apply = event.eventID >= threshold;
        switch (event.action) {
        case kCPSimpleDBAdded:
            AddData(session, event, apply);
            break;
        case kCPSimpleDBModified:
            ModifyData(session, event, apply);
            break;
        case kCPSimpleDBDeleted:
            DeleteData(session, event, apply);
            break;
        default:
            CPSimpleDBFail(kCPSimpleDBUpdateDamagedErr);
        }
        if (apply) {
            // The next id not applied yet: an update read again after a stop here applies
            // only what follows.
            threshold = event.eventID + 1;
            mProvider.SetLastListeningInfos(expected, threshold);
        }
    }
    mProvider.SetLastListeningInfos(expected + 1, threshold);
}
