#include "database/CPSimpleDBProvider.h"

#include "core/CPException.h"
#include "core/CPStream.h"
#include "database/CPSimpleDBErrors.h"
#include "platform/Clock.h"
#include "platform/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

namespace {

// The first resource of the type under belongsTo that matches; its refnum and
// description go to the pointers given.
template <class Match>
bool FindResource(CPSimpleDBDataProvider& provider, CPSimpleDBSession& session, CPSimpleDBDataID belongsTo,
                  uint32_t type, uint32_t* refnum, CPSimpleDBDataResInfo* resInfo, Match match) {
    CPSimpleDBDataIterator it(session, type);
    CPSimpleDBDataInfo info;
    uint32_t at = 0;
    while (it.Next(&info, &at)) {
        if (info.belongsTo != belongsTo || !(info.flags & kCPSimpleDBResourceBit)) continue;
        CPSimpleDBDataResInfo found;
        provider.GetResourceInfos(session, at, nullptr, &found, nullptr, nullptr);
        if (match(found)) {
            if (refnum) *refnum = at;
            if (resInfo) *resInfo = found;
            return true;
        }
    }
    return false;
}

// What reading a record found: its description and encoding.
struct FoundRecord {
    CPSimpleDBDataInfo info;
    CPDataEncoding encoding;

    // To those of the caller's pointers that are given.
    void Hand(CPSimpleDBDataInfo* toInfo, CPDataEncoding* toEncoding) const {
        if (toInfo) *toInfo = info;
        if (toEncoding) *toEncoding = encoding;
    }
};

// A record's stored bytes whole.
struct WholeRecord : FoundRecord {
    std::vector<uint8_t> bytes;

    WholeRecord(CPSimpleDBDataProvider& provider, CPSimpleDBSession& session, uint32_t refnum)
        : bytes(provider.GetDataSize(session, refnum)) {
        provider.GetData(session, refnum, &info, &encoding, bytes.data(), uint32_t(bytes.size()));
    }
    uint32_t Size() const { return uint32_t(bytes.size()); }
};

// A record's first bytes, as many as a Head holds (all of a shorter record), and its
// stored size.
template <class Head> struct RecordHead : FoundRecord {
    uint32_t stored;
    Head head;

    RecordHead(CPSimpleDBDataProvider& provider, CPSimpleDBSession& session, uint32_t refnum)
        : stored(provider.GetDataSize(session, refnum)) {
        provider.GetData(session, refnum, &info, &encoding, &head, std::min<uint32_t>(stored, sizeof(head)));
    }
};

// The bytes fill writes into a new handle; the handle goes whatever happens.
template <class Fill>
std::vector<uint8_t> BytesThroughHandle(Fill fill) {
    Handle handle = PlatformNewHandle(0);
    try {
        fill(handle);
    } catch (...) {
        PlatformDisposeHandle(handle);
        throw;
    }
    std::vector<uint8_t> bytes(*handle, *handle + PlatformGetHandleSize(handle));
    PlatformDisposeHandle(handle);
    return bytes;
}

} // namespace

CPSimpleDBDataInfo::CPSimpleDBDataInfo(const CPSimpleDBDataHandler& handler)
    : CPSimpleDBDataInfo(handler.GetType(), handler.GetDefaultFormat(), handler.GetDefaultVersion()) {}

// ---- provider: sessions and handlers

void CPSimpleDBDataProvider::OpenSession(CPSimpleDBSession& session) {
    if (std::find(mSessions.begin(), mSessions.end(), &session) == mSessions.end()) mSessions.push_back(&session);
}

void CPSimpleDBDataProvider::CloseSession(CPSimpleDBSession& session) {
    auto it = std::find(mSessions.begin(), mSessions.end(), &session);
    if (it != mSessions.end()) mSessions.erase(it);
}

void CPSimpleDBDataProvider::RegisterHandler(CPSimpleDBDataHandler& handler) {
    if (std::find(mHandlers.begin(), mHandlers.end(), &handler) == mHandlers.end()) mHandlers.push_back(&handler);
}

void CPSimpleDBDataProvider::UnregisterHandler(CPSimpleDBDataHandler& handler) {
    auto it = std::find(mHandlers.begin(), mHandlers.end(), &handler);
    if (it != mHandlers.end()) mHandlers.erase(it);
}

bool CPSimpleDBDataProvider::ActionAllowed(CPSimpleDBSession&, uint32_t, uint32_t, uint32_t, void*, void*) {
    return true;
}

uint32_t CPSimpleDBDataProvider::LockAccess(uint32_t*) { return 0; }

void CPSimpleDBDataProvider::UnLockAccess(uint32_t, uint32_t) {}

// ---- provider: linear lookups over every record

bool CPSimpleDBDataProvider::IDExists(CPSimpleDBSession& session, CPSimpleDBDataID id) {
    CPSimpleDBDataIterator it(session, 0);
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    while (it.Next(&info, &refnum))
        if (info.dataID == id) return true;
    return false;
}

bool CPSimpleDBDataProvider::GetDataID(CPSimpleDBSession& session, uint32_t wanted, CPSimpleDBDataID* id) {
    CPSimpleDBDataIterator it(session, 0);
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    while (it.Next(&info, &refnum)) {
        if (refnum == wanted) {
            if (id) *id = info.dataID;
            return true;
        }
    }
    return false;
}

bool CPSimpleDBDataProvider::GetDataRefnum(CPSimpleDBSession& session, CPSimpleDBDataID id, uint32_t* refnum) {
    return GetDataRefnum(session, id, nullptr, refnum);
}

bool CPSimpleDBDataProvider::GetDataRefnum(CPSimpleDBSession& session, CPSimpleDBDataID id, CPSimpleDBDataInfo* info,
                                           uint32_t* refnum) {
    CPSimpleDBDataIterator it(session, 0);
    CPSimpleDBDataInfo found;
    uint32_t at = 0;
    while (it.Next(&found, &at)) {
        if (found.dataID == id) {
            if (info) *info = found;
            if (refnum) *refnum = at;
            return true;
        }
    }
    return false;
}

// ---- provider: notifications

void CPSimpleDBDataProvider::DataAdded(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data,
                                       uint32_t size, bool local) {
    // The count is read again at every step: a session may close while it is told.
    for (size_t i = 0; i < GetSessions().size(); ++i) {
        CPSimpleDBSession* session = GetSessions()[i];
        if (session && session->IsConcerned(info)) session->DataAdded(info, refnum, data, size, local);
    }
}

void CPSimpleDBDataProvider::DataModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const void* oldData,
                                          uint32_t oldSize, uint32_t newRefnum, const void* newData,
                                          uint32_t newSize, bool local) {
    for (size_t i = 0; i < GetSessions().size(); ++i) {
        CPSimpleDBSession* session = GetSessions()[i];
        if (session && session->IsConcerned(info))
            session->DataModified(info, oldRefnum, oldData, oldSize, newRefnum, newData, newSize, local);
    }
}

void CPSimpleDBDataProvider::DataDeleted(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data,
                                         uint32_t size, bool local) {
    for (size_t i = 0; i < GetSessions().size(); ++i) {
        CPSimpleDBSession* session = GetSessions()[i];
        if (session && session->IsConcerned(info)) session->DataDeleted(info, refnum, data, size, local);
    }
}

void CPSimpleDBDataProvider::DataMoved(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, uint32_t newRefnum) {
    for (size_t i = 0; i < GetSessions().size(); ++i) {
        CPSimpleDBSession* session = GetSessions()[i];
        if (session && session->IsConcerned(info)) session->DataMoved(info, oldRefnum, newRefnum);
    }
}

// ---- provider: fast scans and fast adds

int32_t CPSimpleDBDataProvider::NewFastScan(CPSimpleDBSession&, uint32_t) { return ++mFastScanCount; }

void CPSimpleDBDataProvider::CloseFastScan(CPSimpleDBSession&, int32_t scan) {
    if (scan != mFastScanCount) CPSimpleDBFail(kCPSimpleDBFastScanErr);
    --mFastScanCount;
}

bool CPSimpleDBDataProvider::GetFirstData(CPSimpleDBSession& session, int32_t, uint32_t type,
                                          CPSimpleDBDataInfo* info, uint32_t* refnum) {
    return GetFirstData(session, type, info, refnum);
}

bool CPSimpleDBDataProvider::GetNextData(CPSimpleDBSession& session, int32_t, uint32_t type, CPSimpleDBDataInfo* info,
                                         uint32_t* refnum) {
    return GetNextData(session, type, info, refnum);
}

int32_t CPSimpleDBDataProvider::NewFastAdd(CPSimpleDBSession&, uint32_t) { return ++mFastAddCount; }

void CPSimpleDBDataProvider::CloseFastAdd(CPSimpleDBSession&, int32_t fastAddID) {
    if (fastAddID != mFastAddCount) CPSimpleDBFail(kCPSimpleDBFastAddErr);
    --mFastAddCount;
}

void CPSimpleDBDataProvider::MakeStream() {
    CPSimpleDBSession session(*this, 0, true);
    BeforeStreaming();
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    for (bool more = GetFirstData(session, 0, &info, &refnum); more; more = GetNextData(session, 0, &info, &refnum))
        StreamData(info, refnum);
    AfterStreaming();
}

// ---- provider: resource records

std::vector<uint8_t> CPSimpleDBDataProvider::ResourceBuffer(const CPSimpleDBDataResInfo& resInfo,
                                                            const CPDataEncoding& encoding, const void* data,
                                                            uint32_t size) {
    CPSimpleDBDataResInfo stored = resInfo;
    stored.Encode(encoding);
    const uint32_t head = resInfo.GetSize();
    std::vector<uint8_t> buffer(size_t(head) + size);
    std::memcpy(buffer.data(), &stored, head);
    if (size) std::memcpy(buffer.data() + head, data, size);
    return buffer;
}

void CPSimpleDBDataProvider::AddResource(CPSimpleDBSession& session, CPSimpleDBDataInfo* info,
                                         CPSimpleDBDataResInfo* resInfo, const CPDataEncoding& encoding,
                                         const void* data, uint32_t size, uint32_t* refnum) {
    CPSimpleDBAccessLocker lock(*this);
    const std::vector<uint8_t> buffer = ResourceBuffer(*resInfo, encoding, data, size);
    info->flags |= kCPSimpleDBResourceBit;
    AddData(session, info, encoding, buffer.data(), uint32_t(buffer.size()), refnum, 0, 0);
}

void CPSimpleDBDataProvider::ModifyResource(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                                            CPSimpleDBDataResInfo* resInfo, const CPDataEncoding& encoding,
                                            const void* data, uint32_t size, uint32_t* newRefnum) {
    CPSimpleDBAccessLocker lock(*this);
    const std::vector<uint8_t> buffer = ResourceBuffer(*resInfo, encoding, data, size);
    info->flags |= kCPSimpleDBResourceBit;
    ModifyData(session, refnum, info, encoding, buffer.data(), uint32_t(buffer.size()), newRefnum);
}

void CPSimpleDBDataProvider::DeleteResource(CPSimpleDBSession& session, uint32_t refnum, const CPSimpleDBDataInfo& info,
                                            const CPSimpleDBDataResInfo&) {
    DeleteData(session, refnum, info);
}

CPSimpleDBDataResInfo CPSimpleDBReadResInfo(const CPSimpleDBDataInfo& info, const CPDataEncoding& encoding,
                                            const void* data, uint32_t stored) {
    if (!(info.flags & kCPSimpleDBResourceBit)) CPSimpleDBFail(kCPSimpleDBNotResourceErr);
    CPSimpleDBDataResInfo found;
    std::memcpy(static_cast<void*>(&found), data, std::min<uint32_t>(stored, sizeof(found)));
    // A damaged record may claim a name longer than its bytes.
    if (stored < 9 || found.GetSize() > stored) CPSimpleDBFail(kCPSimpleDBNotResourceErr);
    found.Decode(encoding);
    return found;
}

void CPSimpleDBDataProvider::GetResourceInfos(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                                              CPSimpleDBDataResInfo* resInfo, CPDataEncoding* encoding,
                                              uint32_t* size) {
    const RecordHead<CPSimpleDBDataResInfo> record(*this, session, refnum);
    const CPSimpleDBDataResInfo found =
        CPSimpleDBReadResInfo(record.info, record.encoding, &record.head, record.stored);
    if (resInfo) *resInfo = found;
    record.Hand(info, encoding);
    if (size) *size = record.stored - found.GetSize();
}

void CPSimpleDBDataProvider::GetResource(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                                         CPSimpleDBDataResInfo* resInfo, CPDataEncoding* encoding, void* data,
                                         uint32_t maxSize) {
    const WholeRecord record(*this, session, refnum);
    const uint32_t stored = record.Size();
    if (!(record.info.flags & kCPSimpleDBResourceBit)) CPSimpleDBFail(kCPSimpleDBNotResourceErr);
    CPSimpleDBDataResInfo found;
    if (stored < 9 || uint32_t(record.bytes[8]) + 9 > stored) CPSimpleDBFail(kCPSimpleDBNotResourceErr);
    std::memcpy(&found, record.bytes.data(), uint32_t(record.bytes[8]) + 9);
    found.Decode(record.encoding);
    const uint32_t head = found.GetSize();
    if (data) std::memcpy(data, record.bytes.data() + head, std::min(stored - head, maxSize));
    if (resInfo) *resInfo = found;
    record.Hand(info, encoding);
}

void CPSimpleDBDataProvider::SetResourceInfos(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo& info,
                                              CPSimpleDBDataResInfo& resInfo, uint32_t* newRefnum) {
    CPSimpleDBAccessLocker lock(*this);
    info.flags |= kCPSimpleDBResourceBit;
    CPSimpleDBDataInfo storedInfo;
    CPSimpleDBDataResInfo storedRes;
    CPDataEncoding encoding;
    uint32_t size = 0;
    GetResourceInfos(session, refnum, &storedInfo, &storedRes, &encoding, &size);
    std::vector<uint8_t> data(size);
    GetResource(session, refnum, nullptr, nullptr, nullptr, data.data(), size);
    uint32_t moved = refnum;
    ModifyResource(session, refnum, &info, &resInfo, encoding, data.data(), size, &moved);
    if (newRefnum) *newRefnum = moved;
}

bool CPSimpleDBDataProvider::ResourceIDExists(CPSimpleDBSession& session, CPSimpleDBDataID belongsTo, uint32_t type,
                                              int16_t resID, uint32_t* refnum, CPSimpleDBDataResInfo* resInfo) {
    return FindResource(*this, session, belongsTo, type, refnum, resInfo,
                        [&](const CPSimpleDBDataResInfo& found) { return found.resID == resID; });
}

bool CPSimpleDBDataProvider::ResourceIDExists(CPSimpleDBSession& session, CPSimpleDBDataID belongsTo, uint32_t type,
                                              const unsigned char* name, uint32_t* refnum,
                                              CPSimpleDBDataResInfo* resInfo) {
    return FindResource(*this, session, belongsTo, type, refnum, resInfo, [&](const CPSimpleDBDataResInfo& found) {
        return PlatformEqualString(found.name, name, false, false);
    });
}

int16_t CPSimpleDBDataProvider::GetNewResourceID(CPSimpleDBSession& session, CPSimpleDBDataID belongsTo,
                                                 uint32_t type) {
    CPSimpleDBAccessLocker lock(*this);
    int16_t candidate = int16_t(uint16_t(PlatformTickCount() % 65535));
    // At most every 16-bit value once: when all are taken the search stops.
    for (uint32_t tries = 0; tries < 65536; ++tries) {
        if (candidate != 0 && !ResourceIDExists(session, belongsTo, type, candidate, nullptr, nullptr))
            return candidate;
        // Signed steps: 32767 is followed by -32768, and -1 by 0 (skipped).
        candidate = int16_t(uint16_t((int32_t(candidate) + 1) % 65535));
    }
    CPSimpleDBFail(kCPSimpleDBNoResourceIDErr);
}

// ---- provider: saved index records

std::vector<uint8_t> CPSimpleDBDataProvider::IndexBuffer(const CPSimpleDBDataIndexInfo& indexInfo,
                                                         const CPDataEncoding& encoding, const void* data,
                                                         uint32_t size) {
    CPSimpleDBDataIndexInfo stored = indexInfo;
    stored.Encode(encoding);
    std::vector<uint8_t> buffer(sizeof(stored) + size_t(size));
    std::memcpy(buffer.data(), &stored, sizeof(stored));
    if (size) std::memcpy(buffer.data() + sizeof(stored), data, size);
    return buffer;
}

void CPSimpleDBDataProvider::AddIndex(CPSimpleDBSession& session, CPSimpleDBDataInfo* info,
                                      const CPSimpleDBDataIndexInfo& indexInfo, const CPDataEncoding& encoding,
                                      const void* data, uint32_t size, uint32_t* refnum) {
    CPSimpleDBAccessLocker lock(*this);
    info->flags |= kCPSimpleDBNotLoggedBit | kCPSimpleDBIndexBit;
    const std::vector<uint8_t> buffer = IndexBuffer(indexInfo, encoding, data, size);
    AddData(session, info, encoding, buffer.data(), uint32_t(buffer.size()), refnum, 0, 0);
}

void CPSimpleDBDataProvider::ModifyIndex(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                                         const CPSimpleDBDataIndexInfo& indexInfo, const CPDataEncoding& encoding,
                                         const void* data, uint32_t size, uint32_t* newRefnum) {
    CPSimpleDBAccessLocker lock(*this);
    info->flags |= kCPSimpleDBNotLoggedBit | kCPSimpleDBIndexBit;
    const std::vector<uint8_t> buffer = IndexBuffer(indexInfo, encoding, data, size);
    ModifyData(session, refnum, info, encoding, buffer.data(), uint32_t(buffer.size()), newRefnum);
}

void CPSimpleDBDataProvider::DeleteIndex(CPSimpleDBSession& session, uint32_t refnum, const CPSimpleDBDataInfo& info,
                                         const CPSimpleDBDataIndexInfo&) {
    DeleteData(session, refnum, info);
}

void CPSimpleDBDataProvider::GetIndexInfos(CPSimpleDBSession& session, uint32_t refnum,
                                           CPSimpleDBDataIndexInfo* indexInfo, uint32_t* size,
                                           CPSimpleDBDataInfo* info) {
    RecordHead<CPSimpleDBDataIndexInfo> record(*this, session, refnum);
    if (record.info.type != kCPSimpleDBIndexType || record.stored < sizeof(record.head))
        CPSimpleDBFail(kCPSimpleDBNotIndexErr);
    if (size) *size = record.stored - uint32_t(sizeof(record.head));
    record.head.Decode(record.encoding);
    if (indexInfo) *indexInfo = record.head;
    record.Hand(info, nullptr);
}

void CPSimpleDBDataProvider::GetIndex(CPSimpleDBSession& session, uint32_t refnum, CPSimpleDBDataInfo* info,
                                      CPSimpleDBDataIndexInfo* indexInfo, CPDataEncoding* encoding, void* data,
                                      uint32_t maxSize) {
    const WholeRecord record(*this, session, refnum);
    const uint32_t stored = record.Size();
    if (record.info.type != kCPSimpleDBIndexType || stored < sizeof(CPSimpleDBDataIndexInfo))
        CPSimpleDBFail(kCPSimpleDBNotIndexErr);
    const uint32_t available = stored - uint32_t(sizeof(CPSimpleDBDataIndexInfo));
    if (available < maxSize) CPSimpleDBFail(kCPSimpleDBTooMuchAskedErr);
    CPSimpleDBDataIndexInfo found;
    std::memcpy(&found, record.bytes.data(), sizeof(found));
    if (data && maxSize) std::memcpy(data, record.bytes.data() + sizeof(found), maxSize);
    found.Decode(record.encoding);
    if (indexInfo) *indexInfo = found;
    record.Hand(info, encoding);
}

void CPSimpleDBDataProvider::SetIndexInfos(CPSimpleDBSession& session, uint32_t refnum,
                                           const CPSimpleDBDataIndexInfo& indexInfo, CPSimpleDBDataInfo* info) {
    CPSimpleDBAccessLocker lock(*this);
    uint32_t size = 0;
    GetIndexInfos(session, refnum, nullptr, &size, nullptr);
    std::vector<uint8_t> data(size);
    CPSimpleDBDataInfo storedInfo;
    CPDataEncoding encoding;
    GetIndex(session, refnum, &storedInfo, nullptr, &encoding, data.data(), size);
    storedInfo.flags |= kCPSimpleDBNotLoggedBit | kCPSimpleDBIndexBit;
    uint32_t moved = refnum;
    ModifyIndex(session, refnum, &storedInfo, indexInfo, encoding, data.data(), size, &moved);
    if (info) *info = storedInfo;
}

bool CPSimpleDBDataProvider::FindIndex(CPSimpleDBSession& session, CPSimpleDBDataIndexInfo* indexInfo,
                                       CPSimpleDBDataID* id, uint32_t* refnum) {
    CPSimpleDBDataIterator it(session, kCPSimpleDBIndexType);
    CPSimpleDBDataInfo info;
    uint32_t at = 0;
    while (it.Next(&info, &at)) {
        CPSimpleDBDataIndexInfo found;
        GetIndexInfos(session, at, &found, nullptr, nullptr);
        if (found.type == indexInfo->type && found.key == indexInfo->key) {
            *indexInfo = found;
            if (id) *id = info.dataID;
            if (refnum) *refnum = at;
            return true;
        }
    }
    return false;
}

// ---- session

CPSimpleDBSession::CPSimpleDBSession(CPSimpleDBDataProvider& provider, uint32_t noBase, bool open)
    : mProvider(provider), mNoBase(noBase ? noBase : provider.GetNoBase()) {
    if (open) mProvider.OpenSession(*this);
}

CPSimpleDBSession::~CPSimpleDBSession() { mProvider.CloseSession(*this); }

void CPSimpleDBSession::CheckAllowed(const CPSimpleDBDataInfo* info, uint32_t action) {
    const uint32_t access = info ? info->access : 0;
    if (!ActionAllowed(access, action, const_cast<CPSimpleDBDataInfo*>(info), nullptr))
        CPSimpleDBFail(kCPSimpleDBRefusedErr);
}

void CPSimpleDBSession::GetData(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding, void* data,
                                uint32_t size) {
    CheckAllowed(info, kCPSimpleDBActionGet);
    mProvider.GetData(*this, refnum, info, encoding, data, size);
}

void CPSimpleDBSession::AddData(CPSimpleDBDataInfo* info, const CPDataEncoding& encoding, const void* data,
                                uint32_t size, uint32_t* refnum, CPSimpleDBDataID id, uint32_t fastAddID) {
    CheckAllowed(info, kCPSimpleDBActionAdd);
    mProvider.AddData(*this, info, encoding, data, size, refnum, id, fastAddID);
}

void CPSimpleDBSession::ModifyData(uint32_t refnum, CPSimpleDBDataInfo* info, const CPDataEncoding& encoding,
                                   const void* data, uint32_t size, uint32_t* newRefnum) {
    CheckAllowed(info, kCPSimpleDBActionModify);
    mProvider.ModifyData(*this, refnum, info, encoding, data, size, newRefnum);
}

void CPSimpleDBSession::DeleteData(uint32_t refnum, const CPSimpleDBDataInfo& info) {
    CheckAllowed(&info, kCPSimpleDBActionDelete);
    mProvider.DeleteData(*this, refnum, info);
}

// ---- data handler

CPSimpleDBDataHandler::CPSimpleDBDataHandler(CPSimpleDBDataProvider& provider, uint32_t type, uint32_t defaultFormat,
                                             uint32_t defaultVersion)
    : CPSimpleDBSession(provider, 0, true), mType(type), mDefaultFormat(defaultFormat),
      mDefaultVersion(defaultVersion) {
    provider.RegisterHandler(*this);
}

CPSimpleDBDataHandler::~CPSimpleDBDataHandler() { GetProvider().UnregisterHandler(*this); }

void CPSimpleDBDataHandler::DataToStream(const CPSimpleDBDataInfo& info, const void* data, uint32_t size,
                                         const CPDataEncoding& encoding, CPStream& stream) {
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    EncodeData(info, copy.data(), size, encoding);
    stream.WriteData(copy.data(), int32_t(size));
}

void CPSimpleDBDataHandler::StreamToData(const CPSimpleDBDataInfo& info, CPStream& stream,
                                         const CPDataEncoding& encoding, Handle handle) {
    const int32_t length = std::max(0, stream.GetLength() - stream.GetMarker());
    std::vector<uint8_t> buffer{};
    buffer.resize(size_t(length));
    if (length) stream.ReadData(buffer.data(), length);
    DecodeData(info, buffer.data(), uint32_t(length), encoding);
    const size_t before = PlatformGetHandleSize(handle);
    if (!PlatformSetHandleSize(handle, before + size_t(length))) throw std::bad_alloc();
    if (length) std::memcpy(*handle + before, buffer.data(), size_t(length));
}

std::vector<uint8_t> CPSimpleDBDataHandler::StoredForm(const CPSimpleDBDataInfo& info, const CPDataEncoding& encoding,
                                                       const void* data, uint32_t size) {
    if (IsStreamed(info)) {
        CPHandleStream stream;
        DataToStream(info, data, size, encoding, stream);
        Handle h = stream;
        const int32_t length = stream.GetLength();
        return std::vector<uint8_t>(*h, *h + length);
    }
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    EncodeData(info, copy.data(), size, encoding);
    return copy;
}

std::vector<uint8_t> CPSimpleDBDataHandler::ReadHostForm(uint32_t refnum, CPSimpleDBDataInfo* info,
                                                         CPDataEncoding* encoding) {
    CPSimpleDBDataInfo found;
    CPDataEncoding recordEncoding;
    GetDataInfos(refnum, &found, &recordEncoding);
    const uint32_t stored = GetProvider().GetDataSize(*this, refnum);
    std::vector<uint8_t> bytes(stored);
    CPSimpleDBSession::GetData(refnum, &found, &recordEncoding, bytes.data(), stored);
    if (info) *info = found;
    if (encoding) *encoding = recordEncoding;
    if (!IsStreamed(found)) {
        DecodeData(found, bytes.data(), stored, recordEncoding);
        return bytes;
    }
    CPPtrStream stream(bytes.data(), stored);
    return BytesThroughHandle([&](Handle handle) { StreamToData(found, stream, recordEncoding, handle); });
}

uint32_t CPSimpleDBDataHandler::GetDataSize(uint32_t refnum) {
    CPSimpleDBDataInfo info;
    GetDataInfos(refnum, &info, nullptr);
    if (!IsStreamed(info)) return GetProvider().GetDataSize(*this, refnum);
    return uint32_t(ReadHostForm(refnum, nullptr, nullptr).size());
}

void CPSimpleDBDataHandler::GetData(uint32_t refnum, CPSimpleDBDataInfo* info, CPDataEncoding* encoding, void* data,
                                    uint32_t size) {
    CPSimpleDBDataInfo found;
    CPDataEncoding recordEncoding;
    GetDataInfos(refnum, &found, &recordEncoding);
    if (IsStreamed(found)) {
        const std::vector<uint8_t> host = ReadHostForm(refnum, &found, &recordEncoding);
        if (data) std::memcpy(data, host.data(), std::min<size_t>(host.size(), size));
    } else {
        CPSimpleDBSession::GetData(refnum, &found, &recordEncoding, data, size);
        if (data) DecodeData(found, data, size, recordEncoding);
    }
    if (info) *info = found;
    if (encoding) *encoding = recordEncoding;
}

void CPSimpleDBDataHandler::AddData(CPSimpleDBDataInfo* info, const CPDataEncoding& encoding, const void* data,
                                    uint32_t size, uint32_t* refnum, CPSimpleDBDataID id, uint32_t fastAddID) {
    const std::vector<uint8_t> stored = StoredForm(*info, encoding, data, size);
    CPSimpleDBSession::AddData(info, encoding, stored.data(), uint32_t(stored.size()), refnum, id, fastAddID);
}

void CPSimpleDBDataHandler::ModifyData(uint32_t refnum, CPSimpleDBDataInfo* info, const CPDataEncoding& encoding,
                                       const void* data, uint32_t size, uint32_t* newRefnum) {
    const std::vector<uint8_t> stored = StoredForm(*info, encoding, data, size);
    CPSimpleDBSession::ModifyData(refnum, info, encoding, stored.data(), uint32_t(stored.size()), newRefnum);
}

std::vector<uint8_t> CPSimpleDBDataHandler::HostForm(const CPSimpleDBDataInfo& info, const void* data, uint32_t size,
                                                     bool local) {
    CPDataEncoding encoding;
    info.GetEncoding(encoding);
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    if (!local && IsStreamed(info)) {
        CPPtrStream stream(bytes.data(), size);
        return BytesThroughHandle([&](Handle handle) { StreamToData(info, stream, encoding, handle); });
    }
    DecodeData(info, bytes.data(), size, encoding);
    return bytes;
}

void CPSimpleDBDataHandler::DataAdded(const CPSimpleDBDataInfo& info, uint32_t, const void* data, uint32_t size,
                                      bool local) {
    HostForm(info, data, size, local);
}

void CPSimpleDBDataHandler::DataModified(const CPSimpleDBDataInfo& info, uint32_t, const void* oldData,
                                         uint32_t oldSize, uint32_t, const void* newData, uint32_t newSize,
                                         bool local) {
    HostForm(info, oldData, oldSize, local);
    HostForm(info, newData, newSize, local);
}

void CPSimpleDBDataHandler::DataDeleted(const CPSimpleDBDataInfo& info, uint32_t, const void* data, uint32_t size,
                                        bool local) {
    HostForm(info, data, size, local);
}

// ---- access locker and fast add

CPSimpleDBAccessLocker::CPSimpleDBAccessLocker(CPSimpleDBDataProvider& provider) : mProvider(provider) {
    const uint32_t deadline = PlatformTickCount() + 300;
    for (;;) {
        mLockID = mProvider.LockAccess(&mKey);
        if (mLockID) return;
        if (PlatformTickCount() >= deadline) break;
        // Another process holds the lock: wait a little instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    CPSimpleDBFail(kCPSimpleDBLockTimeoutErr);
}

CPSimpleDBAccessLocker::~CPSimpleDBAccessLocker() {
    if (mLockID) mProvider.UnLockAccess(mLockID, mKey);
}

CPSimpleDBFastAdd::CPSimpleDBFastAdd(CPSimpleDBSession& session, uint32_t flags)
    : mLocker(session.GetProvider()), mSession(session), mFastAddID(session.NewFastAdd(flags)) {}

CPSimpleDBFastAdd::~CPSimpleDBFastAdd() {
    if (mClosed) return;
    try {
        mSession.CloseFastAdd(mFastAddID);
    } catch (const CPException&) {
        // Closed out of order, or its writes failed: a destructor passes nothing on.
    }
}

void CPSimpleDBFastAdd::Close() {
    if (mClosed) return;
    mClosed = true;
    mSession.CloseFastAdd(mFastAddID);
}

void CPSimpleDBFastAdd::AddData(CPSimpleDBDataInfo* info, const CPDataEncoding& encoding, const void* data,
                                uint32_t size, uint32_t* refnum, CPSimpleDBDataID id) {
    mSession.AddData(info, encoding, data, size, refnum, id, uint32_t(mFastAddID));
}

// ---- iterator

CPSimpleDBDataIterator::CPSimpleDBDataIterator(CPSimpleDBDataHandler& handler, uint32_t flags)
    : CPSimpleDBDataIterator(handler, handler.GetType(), flags) {}

CPSimpleDBDataIterator::CPSimpleDBDataIterator(CPSimpleDBSession& session, uint32_t type, uint32_t flags)
    : mProvider(session.GetProvider()), mSession(session), mScan(mProvider.NewFastScan(session, flags)), mType(type) {}

CPSimpleDBDataIterator::~CPSimpleDBDataIterator() {
    try {
        mProvider.CloseFastScan(mSession, mScan);
    } catch (const CPException&) {
        // Iterators closed out of order: the count stays as it was.
    }
}

bool CPSimpleDBDataIterator::Next(CPSimpleDBDataInfo* info, uint32_t* refnum) {
    const bool found = mFirst ? mProvider.GetFirstData(mSession, mScan, mType, info, &mRefnum)
                              : mProvider.GetNextData(mSession, mScan, mType, info, &mRefnum);
    mFirst = false;
    if (found && refnum) *refnum = mRefnum;
    return found;
}

uint32_t CPSimpleDBDataIterator::GetMaxSize() {
    uint32_t largest = 0;
    uint32_t refnum = 0;
    CPSimpleDBDataInfo info;
    for (bool more = mProvider.GetFirstData(mSession, mType, &info, &refnum); more;
         more = mProvider.GetNextData(mSession, mType, &info, &refnum))
        largest = std::max(largest, mProvider.GetDataSize(mSession, refnum));
    return largest;
}
