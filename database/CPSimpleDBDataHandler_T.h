// A data handler that keeps one fixed-size record structure T as one record type of a
// database. T converts itself in place with Encode and Decode (CPDataEncoding). A record
// is stored either as the encoded structure ('bina') or as a field stream that a derived
// handler writes and reads ('stre').
//
// A record whose size is not the structure's (a damaged file, a caller's mistake) is
// refused with 1301 rather than read or written past the structure.
#pragma once

#include "core/CPException.h"
#include "core/CPStream.h"
#include "database/CPSimpleDBProvider.h"
#include "platform/MemoryHandle.h"

#include <cstring>
#include <new>
#include <cstdint>
#include <type_traits>
#include <vector>

// Cleared room for one record, without running its constructor (which may read the
// clock for every record of a walk).
template <class T> struct CPSimpleDBRawRecord {
    alignas(T) unsigned char bytes[sizeof(T)] = {};
    T& Get() { return *std::launder(reinterpret_cast<T*>(bytes)); }
};

// Reads exactly count bytes, or refuses the record as damaged (1301).
inline void CPSimpleDBReadExactly(CPStream& stream, void* buffer, int32_t count) {
    int32_t read = count;
    stream.ReadData(buffer, &read);
    if (read != count) throw CPException(kCPSimpleDBRecordSizeErr);
}

template <class T> class CPSimpleDBDataHandler_T : public CPSimpleDBDataHandler {
    static_assert(std::is_standard_layout_v<T>, "records are plain structures");

public:
    CPSimpleDBDataHandler_T(CPSimpleDBDataProvider& provider, uint32_t type, uint32_t defaultFormat,
                            uint32_t defaultVersion)
        : CPSimpleDBDataHandler(provider, type, defaultFormat, defaultVersion) {}

    // One record in host form; 1301 when the stored record is not of the structure's size.
    virtual void GetRecord(uint32_t refnum, CPSimpleDBDataInfo* info, T* record) {
        CPSimpleDBDataInfo found;
        CPDataEncoding encoding;
        GetDataInfos(refnum, &found, &encoding);
        const uint32_t stored = GetProvider().GetDataSize(*this, refnum);
        if (!IsStreamed(found)) {
            if (stored != sizeof(T)) throw CPException(kCPSimpleDBRecordSizeErr);
            CPSimpleDBDataHandler::GetData(refnum, info, nullptr, record, sizeof(T));
            return;
        }
        // The stored fields read straight into the caller's record.
        mScratch.resize(stored);
        CPSimpleDBSession::GetData(refnum, &found, &encoding, mScratch.data(), stored);
        std::memset(static_cast<void*>(record), 0, sizeof(T));
        BytesToRecord(found, mScratch.data(), stored, encoding, *record);
        if (info) *info = found;
    }
    // A record in host form from its stored bytes (in the encoding given), as GetRecord
    // makes it: 1301 when they do not make one.
    void RecordFromBytes(const CPSimpleDBDataInfo& info, const CPDataEncoding& encoding, const void* data,
                         uint32_t size, T& record) {
        std::memset(static_cast<void*>(&record), 0, sizeof(T));
        if (IsStreamed(info)) {
            BytesToRecord(info, data, size, encoding, record);
            return;
        }
        if (size != sizeof(T)) throw CPException(kCPSimpleDBRecordSizeErr);
        std::memcpy(static_cast<void*>(&record), data, sizeof(T));
        DecodeRecord(info, record, encoding);
    }
    virtual void AddRecord(CPSimpleDBDataInfo* info, const CPDataEncoding& encoding, const T& record,
                           uint32_t* refnum, CPSimpleDBDataID id = 0, uint32_t fastAddID = 0) {
        CPSimpleDBDataHandler::AddData(info, encoding, &record, sizeof(T), refnum, id, fastAddID);
    }
    virtual void ModifyRecord(uint32_t refnum, CPSimpleDBDataInfo* info, const CPDataEncoding& encoding,
                              const T& record, uint32_t* newRefnum) {
        CPSimpleDBDataHandler::ModifyData(refnum, info, encoding, &record, sizeof(T), newRefnum);
    }

    // Typed notifications: a change of one record, in host form; nothing here.
    virtual void RecordAdded(const CPSimpleDBDataInfo&, uint32_t, const T&, bool) {}
    virtual void RecordModified(const CPSimpleDBDataInfo&, uint32_t, const T&, uint32_t, const T&, bool) {}
    virtual void RecordDeleted(const CPSimpleDBDataInfo&, uint32_t, const T&, bool) {}
    // Whether a change is worth turning into records for the typed notifications.
    virtual bool WantsChange(bool local) const {
        (void)local;
        return true;
    }

    // The stored form of one record: the raw encoded structure, unless a derived handler
    // writes fields. The record given is in host form.
    virtual void RecordToStream(const CPSimpleDBDataInfo& info, const T& record, const CPDataEncoding& encoding,
                                CPStream& stream) {
        CPSimpleDBRawRecord<T> copy;
        std::memcpy(copy.bytes, &record, sizeof(T));
        EncodeRecord(info, copy.Get(), encoding);
        stream.WriteData(copy.bytes, int32_t(sizeof(T)));
    }
    virtual void StreamToRecord(const CPSimpleDBDataInfo& info, CPStream& stream, const CPDataEncoding& encoding,
                                T& record) {
        CPSimpleDBReadExactly(stream, &record, int32_t(sizeof(T)));
        DecodeRecord(info, record, encoding);
    }
    // The same from the stored bytes of a streamed record; a handler may read them
    // without a stream.
    virtual void BytesToRecord(const CPSimpleDBDataInfo& info, const void* data, uint32_t size,
                               const CPDataEncoding& encoding, T& record) {
        CPPtrStream stream(const_cast<void*>(data), int32_t(size));
        StreamToRecord(info, stream, encoding, record);
    }
    virtual void EncodeRecord(const CPSimpleDBDataInfo&, T& record, const CPDataEncoding& encoding) {
        record.Encode(encoding);
    }
    virtual void DecodeRecord(const CPSimpleDBDataInfo&, T& record, const CPDataEncoding& encoding) {
        record.Decode(encoding);
    }

    // ---- the untyped operations of the data handler
    void EncodeData(const CPSimpleDBDataInfo& info, void* data, uint32_t size, const CPDataEncoding& encoding) override {
        if (size != sizeof(T)) throw CPException(kCPSimpleDBRecordSizeErr);
        EncodeRecord(info, *static_cast<T*>(data), encoding);
    }
    void DecodeData(const CPSimpleDBDataInfo& info, void* data, uint32_t size, const CPDataEncoding& encoding) override {
        if (size != sizeof(T)) throw CPException(kCPSimpleDBRecordSizeErr);
        DecodeRecord(info, *static_cast<T*>(data), encoding);
    }
    void DataToStream(const CPSimpleDBDataInfo& info, const void* data, uint32_t size, const CPDataEncoding& encoding,
                      CPStream& stream) override {
        if (size != sizeof(T)) throw CPException(kCPSimpleDBRecordSizeErr);
        RecordToStream(info, *static_cast<const T*>(data), encoding, stream);
    }
    void StreamToData(const CPSimpleDBDataInfo& info, CPStream& stream, const CPDataEncoding& encoding,
                      Handle handle) override {
        if (!PlatformSetHandleSize(handle, sizeof(T))) throw std::bad_alloc();
        std::memset(*handle, 0, sizeof(T));
        CPSimpleDBRawRecord<T> record;
        StreamToRecord(info, stream, encoding, record.Get());
        std::memcpy(*handle, record.bytes, sizeof(T));
    }

    void DataAdded(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,
                   bool local) override {
        if (!WantsChange(local)) return;
        CPSimpleDBRawRecord<T> record;
        HostRecord(info, data, size, record.Get());
        RecordAdded(info, refnum, record.Get(), local);
    }
    void DataModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const void* oldData, uint32_t oldSize,
                      uint32_t newRefnum, const void* newData, uint32_t newSize, bool local) override {
        if (!WantsChange(local)) return;
        CPSimpleDBRawRecord<T> oldRecord, newRecord;
        HostRecord(info, oldData, oldSize, oldRecord.Get());
        HostRecord(info, newData, newSize, newRecord.Get());
        RecordModified(info, oldRefnum, oldRecord.Get(), newRefnum, newRecord.Get(), local);
    }
    void DataDeleted(const CPSimpleDBDataInfo& info, uint32_t refnum, const void* data, uint32_t size,
                     bool local) override {
        if (!WantsChange(local)) return;
        CPSimpleDBRawRecord<T> record;
        HostRecord(info, data, size, record.Get());
        RecordDeleted(info, refnum, record.Get(), local);
    }

private:
    std::vector<uint8_t> mScratch;

protected:
    // A record as stored (in the encoding its descriptor names) made a host-form record.
    void HostRecord(const CPSimpleDBDataInfo& info, const void* data, uint32_t size, T& record) {
        CPDataEncoding encoding;
        info.GetEncoding(encoding);
        RecordFromBytes(info, encoding, data, size, record);
    }
};
