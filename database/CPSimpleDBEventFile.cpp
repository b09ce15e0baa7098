#include "database/CPSimpleDBEventFile.h"

#include "core/CPException.h"
#include "database/CPSimpleDBErrors.h"
#include "database/CPSimpleDBFile.h"
#include "platform/Clock.h"
#include "platform/FilesAt.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {


// A modify or delete of a record the rebuilt database lacks: the event is named.
[[noreturn]] void FailMissing(CPSimpleDBEventID eventID, CPSimpleDBDataID dataID) {
    char text[120];
    const int n = std::snprintf(text, sizeof(text), "L'\x8Ev\x8Enement %u du journal change la fiche %u, absente.",
                                unsigned(eventID), unsigned(dataID));
    unsigned char pascal[256];
    pascal[0] = uint8_t(std::min(n, 255));
    std::memcpy(pascal + 1, text, pascal[0]);
    throw CPException(kCPSimpleDBNoRecordErr, pascal);
}

} // namespace

void CPSimpleDBEventFile::MakeHeader(const CPSimpleDBHeader& header) {
    CPSimpleDBLogFileHeader log(header);
    log.creation = log.modification = PlatformNow();
    log.eventID = header.eventID;
    WriteHeader(log);
}

void CPSimpleDBEventFile::ReadHeader(CPSimpleDBLogFileHeader* header) {
    if (GetLength() < int32_t(sizeof(CPSimpleDBLogFileHeader))) CPSimpleDBFail(kCPSimpleDBLogMarkerErr);
    SetMarker(0, kCPFromStart);
    CPFileStream::ReadData(header, int32_t(sizeof(*header)));
    header->Decode();
    if (header->marker != kCPSimpleDBLogHeaderMarker) CPSimpleDBFail(kCPSimpleDBLogMarkerErr);
    if (header->version != 1) CPSimpleDBFail(kCPSimpleDBLogVersionErr);
}

void CPSimpleDBEventFile::WriteHeader(const CPSimpleDBLogFileHeader& header) {
    CPSimpleDBLogFileHeader stored = header;
    stored.Encode(CPMacIntelEncoding());
    CPSimpleDBLogDataEnd end;
    end.Encode(CPMacIntelEncoding());
    std::string bytes(reinterpret_cast<const char*>(&stored), sizeof(stored));
    bytes.append(reinterpret_cast<const char*>(&end), sizeof(end));
    SetMarker(0, kCPFromStart);
    CPFileStream::WriteData(bytes.data(), int32_t(bytes.size()));
}

void CPSimpleDBEventFile::SetNoBase(uint32_t noBase) {
    CPSimpleDBLogFileHeader header;
    ReadHeader(&header);
    header.noBase = noBase;
    WriteHeader(header);
}

void CPSimpleDBEventFile::Append(CPSimpleDBDataAction action, uint32_t noBase, CPSimpleDBEventID eventID,
                                 const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const void* oldData,
                                 uint32_t oldSize, uint32_t newRefnum, const void* newData, uint32_t newSize,
                                 uint32_t* position) {
    const uint32_t at = uint32_t(GetLength());
    CPSimpleDBLogDataBegin begin(action);
    begin.noBase = noBase;
    begin.eventID = eventID;
    begin.autoID = mDatabase.GetAutoID();
    begin.oldRefnum = oldRefnum;
    begin.oldSize = oldSize;
    begin.newRefnum = newRefnum;
    begin.newSize = newSize;
    begin.next = at + kCPSimpleDBLogEntryFrame + oldSize + newSize;
    begin.Encode(CPMacIntelEncoding());
    CPSimpleDBDataInfo stored = info;
    CPDataEncoding encoding;
    info.GetEncoding(encoding);
    stored.Encode(encoding);
    CPSimpleDBLogDataEnd end;
    end.previous = at;
    end.Encode(CPMacIntelEncoding());
    // One write: a process stopped on the way leaves the entry whole or absent.
    std::string bytes(reinterpret_cast<const char*>(&begin), sizeof(begin));
    bytes.append(reinterpret_cast<const char*>(&stored), sizeof(stored));
    if (oldSize) bytes.append(static_cast<const char*>(oldData), oldSize);
    if (newSize) bytes.append(static_cast<const char*>(newData), newSize);
    bytes.append(reinterpret_cast<const char*>(&end), sizeof(end));
    int32_t count = int32_t(bytes.size());
    if (const int16_t err = PlatformFSWriteAt(GetFileRef(), int32_t(at), &count, bytes.data())) CPSimpleDBFail(err);
    if (position) *position = at;
}

void CPSimpleDBEventFile::AddData(uint32_t noBase, CPSimpleDBEventID eventID, const CPSimpleDBDataInfo& info,
                                  uint32_t refnum, const void* data, uint32_t size, uint32_t* position) {
    Append(kCPSimpleDBAdded, noBase, eventID, info, 0, nullptr, 0, refnum, data, size, position);
}

void CPSimpleDBEventFile::ModifyData(uint32_t noBase, CPSimpleDBEventID eventID, const CPSimpleDBDataInfo& info,
                                     uint32_t oldRefnum, const void* oldData, uint32_t oldSize, uint32_t newRefnum,
                                     const void* newData, uint32_t newSize, uint32_t* position) {
    Append(kCPSimpleDBModified, noBase, eventID, info, oldRefnum, oldData, oldSize, newRefnum, newData, newSize,
           position);
}

void CPSimpleDBEventFile::DeleteData(uint32_t noBase, CPSimpleDBEventID eventID, const CPSimpleDBDataInfo& info,
                                     uint32_t refnum, const void* data, uint32_t size, uint32_t* position) {
    Append(kCPSimpleDBDeleted, noBase, eventID, info, refnum, data, size, 0, nullptr, 0, position);
}

void CPSimpleDBEventFile::MoveData(uint32_t noBase, CPSimpleDBEventID eventID, const CPSimpleDBDataInfo& info,
                                   uint32_t from, uint32_t to, uint32_t* position) {
    Append(kCPSimpleDBMoved, noBase, eventID, info, from, nullptr, 0, to, nullptr, 0, position);
}

// ---- reading

CPSimpleDBLogDataEnd CPSimpleDBEventFile::ReadEnd(uint32_t at) {
    CPSimpleDBLogDataEnd end;
    SetMarker(int32_t(at), kCPFromStart);
    CPFileStream::ReadData(&end, int32_t(sizeof(end)));
    end.Decode();
    if (end.marker != kCPSimpleDBLogEndMarker) CPSimpleDBFail(kCPSimpleDBLogMarkerErr);
    return end;
}

CPSimpleDBEventFile::Entry CPSimpleDBEventFile::ReadEntry(uint32_t position, bool withData) {
    const uint64_t length = uint64_t(std::max(0, GetLength()));
    if (position < kCPSimpleDBLogStart || position + uint64_t(kCPSimpleDBLogEntryFrame) > length)
        CPSimpleDBFail(kCPSimpleDBLogMarkerErr);
    Entry entry;
    entry.position = position;
    SetMarker(int32_t(position), kCPFromStart);
    CPFileStream::ReadData(&entry.begin, int32_t(sizeof(entry.begin)));
    entry.begin.Decode();
    const CPSimpleDBLogDataBegin& b = entry.begin;
    const uint64_t end = uint64_t(position) + kCPSimpleDBLogEntryFrame + uint64_t(b.oldSize) + b.newSize;
    // The entry must lie whole in the log and say so itself.
    if (b.marker != kCPSimpleDBLogBeginMarker || end > length || b.next != end) CPSimpleDBFail(kCPSimpleDBLogMarkerErr);
    CPFileStream::ReadData(&entry.info, int32_t(sizeof(entry.info)));
    entry.encoding = entry.info.Decode();
    if (withData) {
        entry.oldData.resize(b.oldSize);
        entry.newData.resize(b.newSize);
        if (b.oldSize) CPFileStream::ReadData(entry.oldData.data(), int32_t(b.oldSize));
        if (b.newSize) CPFileStream::ReadData(entry.newData.data(), int32_t(b.newSize));
    }
    const CPSimpleDBLogDataEnd close = ReadEnd(uint32_t(end - sizeof(CPSimpleDBLogDataEnd)));
    if (close.previous != position) CPSimpleDBFail(kCPSimpleDBLogMarkerErr);
    return entry;
}

uint32_t CPSimpleDBEventFile::LastEntryPosition() {
    const uint32_t length = uint32_t(std::max(0, GetLength()));
    if (length < kCPSimpleDBLogStart) return 0;
    return ReadEnd(length - uint32_t(sizeof(CPSimpleDBLogDataEnd))).previous;
}

void CPSimpleDBEventFile::CutAfter(CPSimpleDBEventID eventID) {
    uint32_t at = 0;
    try {
        at = LastEntryPosition();
        if (at) ReadEntry(at, false);
    } catch (const CPException&) {
        // The last entry is torn: the sound ones are found from the start.
        const uint32_t length = uint32_t(std::max(0, GetLength()));
        uint32_t end = kCPSimpleDBLogStart;
        try {
            while (end < length) {
                const Entry entry = ReadEntry(end, false);
                if (entry.begin.eventID > eventID) break;
                end = entry.begin.next;
            }
        } catch (const CPException&) {
        }
        if (end < length) SetLength(int32_t(end));
        return;
    }
    // Sound: the newest entries go one by one, back to the last one counted.
    while (at) {
        if (ReadEntry(at, false).begin.eventID <= eventID) break;
        const uint32_t previous = ReadEnd(at - uint32_t(sizeof(CPSimpleDBLogDataEnd))).previous;
        if (previous && previous >= at) CPSimpleDBFail(kCPSimpleDBLogMarkerErr);
        SetLength(int32_t(at));
        at = previous;
    }
}

CPSimpleDBEventID CPSimpleDBEventFile::GetLastEventID() {
    CPSimpleDBLogFileHeader header;
    ReadHeader(&header);
    const uint32_t last = LastEntryPosition();
    const CPSimpleDBEventID newest = last ? ReadEntry(last, false).begin.eventID : 0;
    return newest ? newest : header.eventID;
}

void CPSimpleDBEventFile::GetLastEvents(CPSimpleDBEventID stopEventID, std::vector<CPSimpleDBSynchroEvent>& events,
                                        CPSimpleDBEventID* newestEventID) {
    events.clear();
    if (newestEventID) *newestEventID = 0;
    std::vector<CPSimpleDBSynchroEvent> newestFirst;
    uint32_t at = LastEntryPosition();
    while (at) {
        const Entry entry = ReadEntry(at, false);
        if (entry.begin.eventID == stopEventID) break;
        CPSimpleDBSynchroEvent event;
        event.noBase = entry.begin.noBase;
        event.eventID = entry.begin.eventID;
        event.action = entry.begin.GetAction();
        event.dataID = entry.info.dataID;
        event.logOffset = at;
        if (newestFirst.empty() && newestEventID) *newestEventID = event.eventID;
        newestFirst.push_back(event);
        // The entry before lies wholly before this one: the walk always moves back.
        const uint32_t previous = ReadEnd(at - uint32_t(sizeof(CPSimpleDBLogDataEnd))).previous;
        if (previous && previous >= at) CPSimpleDBFail(kCPSimpleDBLogMarkerErr);
        at = previous;
    }
    events.assign(newestFirst.rbegin(), newestFirst.rend());
}

uint32_t CPSimpleDBEventFile::GetEventDataInfos(uint32_t position, CPSimpleDBDataInfo* info) {
    const Entry entry = ReadEntry(position, false);
    if (info) *info = entry.info;
    return entry.begin.newSize;
}

void CPSimpleDBEventFile::GetEventData(uint32_t position, void* data, uint32_t size) {
    const Entry entry = ReadEntry(position, false);
    if (size != entry.begin.newSize) CPSimpleDBFail(kCPSimpleDBLogSizeErr);
    if (!size) return;
    SetMarker(int32_t(position + sizeof(CPSimpleDBLogDataBegin) + sizeof(CPSimpleDBDataInfo) + entry.begin.oldSize),
              kCPFromStart);
    CPFileStream::ReadData(data, int32_t(size));
}

// ---- replaying

void CPSimpleDBEventFile::RebuildDataBase(CPSimpleDBFile& database, CPSimpleDBEventID firstEventID) {
    CPSimpleDBSession session(database);
    // One bulk change: the file is synced once, at the end, not after each event.
    CPSimpleDBFastAdd bulk(session);
    CPSimpleDBLogFileHeader header;
    ReadHeader(&header);
    ReadEnd(sizeof(CPSimpleDBLogFileHeader));
    const uint32_t length = uint32_t(std::max(0, GetLength()));
    uint32_t at = kCPSimpleDBLogStart;
    while (at < length) {
        Entry entry = ReadEntry(at, true);
        const CPSimpleDBLogDataBegin& b = entry.begin;
        const uint32_t next = b.next;
        if (b.eventID < firstEventID) {
            at = next;
            continue;
        }
        database.SetAutoID(b.autoID);
        CPSimpleDBDataInfo info = entry.info;
        uint32_t refnum = 0;
        switch (b.GetAction()) {
        case kCPSimpleDBAdded:
            database.SetEventID(b.eventID - 1);
            session.AddData(&info, entry.encoding, entry.newData.data(), b.newSize, &refnum, info.dataID, 0);
            break;
        case kCPSimpleDBModified:
            if (!session.GetDataRefnum(info.dataID, &refnum)) FailMissing(b.eventID, info.dataID);
            database.SetEventID(b.eventID - 1);
            session.ModifyData(refnum, &info, entry.encoding, entry.newData.data(), b.newSize, &refnum);
            break;
        case kCPSimpleDBDeleted:
            if (!session.GetDataRefnum(info.dataID, &refnum)) FailMissing(b.eventID, info.dataID);
            database.SetEventID(b.eventID - 1);
            session.DeleteData(refnum, info);
            break;
        default:
            break;
        }
        at = next;
    }
    // A log holding only its snapshot started at the event id its header carries.
    if (database.GetEventID() < header.eventID) {
        database.SetEventID(header.eventID);
        database.WriteHeader(true);
    }
}

void CPSimpleDBEventFile::UpdateSharedData(uint32_t fromPosition, uint32_t* newPosition, CPSimpleDBEventID upTo) {
    uint32_t at = fromPosition;
    for (;;) {
        const uint32_t length = uint32_t(std::max(0, GetLength()));
        if (at >= length) break;
        Entry entry = ReadEntry(at, true);
        const CPSimpleDBLogDataBegin& b = entry.begin;
        if (b.eventID > upTo) {
            // Logged, then never written to the data file: its writer stopped in between.
            SetLength(int32_t(at));
            break;
        }
        mDatabase.SetAutoID(b.autoID);
        switch (b.GetAction()) {
        case kCPSimpleDBAdded:
            mDatabase.DataAdded(entry.info, b.newRefnum, entry.newData.data(), b.newSize, false);
            break;
        case kCPSimpleDBModified:
            mDatabase.DataModified(entry.info, b.oldRefnum, entry.oldData.data(), b.oldSize, b.newRefnum,
                                   entry.newData.data(), b.newSize, false);
            break;
        case kCPSimpleDBDeleted:
            mDatabase.DataDeleted(entry.info, b.oldRefnum, entry.oldData.data(), b.oldSize, false);
            break;
        case kCPSimpleDBMoved:
            mDatabase.DataMoved(entry.info, b.oldRefnum, b.newRefnum);
            break;
        default:
            break;
        }
        at = b.next;
    }
    if (newPosition) *newPosition = at;
}
