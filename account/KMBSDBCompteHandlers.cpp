#include "account/KMBSDBCompteHandlers.h"

#include "database/CPSimpleDBErrors.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// One field of the stored form: its place in the record and how it is written.
enum class Kind : uint8_t { Long, Short, Double, Bool, Code, String, Status };
struct Field {
    size_t offset;
    Kind kind;
    size_t room = 0; // strings: the field's bytes, length byte included
};

constexpr size_t kCreation = offsetof(CompteDataHeader, creation);
constexpr size_t kModification = offsetof(CompteDataHeader, modification);
constexpr size_t kDataID = offsetof(CompteDataHeader, dataID);

#define OP(f) offsetof(Operation, f)
const Field kOperationFields[] = {
    {kCreation, Kind::Long},           {kModification, Kind::Long},        {kDataID, Kind::Long},
    {OP(date), Kind::Long},            {OP(libelle), Kind::String, 100},   {OP(fictive), Kind::Bool},
    {OP(montant), Kind::Double},       {OP(tva), Kind::Short},             {OP(montantTva), Kind::Double},
    {OP(sousOpsNbr), Kind::Short},     {OP(montantSousOp), Kind::Double},  {OP(mode), Kind::Short},
    {OP(noCheque), Kind::String, 8},   {OP(categorie), Kind::Short},       {OP(mois), Kind::Short},
    {OP(status), Kind::Status},        {OP(datePointe), Kind::Long},       {OP(releve), Kind::String, 6},
    {OP(isATitre), Kind::Bool},        {OP(titre), Kind::Short},           {OP(quantity), Kind::Double},
    {OP(virementId), Kind::Short},     {OP(virementKey), Kind::Long},      {OP(virementTargetKey), Kind::Long},
    {OP(note), Kind::Short},           {OP(pj), Kind::Short},              {OP(montantTvaSousOp), Kind::Double},
    {OP(tiers), Kind::Short},          {OP(affaire), Kind::Short},         {OP(deviseOrigine), Kind::Code},
    {OP(montantOrigine), Kind::Double}, {OP(facture), Kind::Long},         {OP(affectation), Kind::Short},
    {OP(automatique), Kind::Short},    {OP(noPiece), Kind::String, 13},
};
#undef OP

#define SO(f) offsetof(SousOperation, f)
const Field kSousOperationFields[] = {
    {kCreation, Kind::Long},           {kModification, Kind::Long},       {kDataID, Kind::Long},
    {SO(operation), Kind::Short},      {SO(libelle), Kind::String, 100},  {SO(montant), Kind::Double},
    {SO(tva), Kind::Short},            {SO(montantTva), Kind::Double},    {SO(categorie), Kind::Short},
    {SO(mois), Kind::Short},           {SO(pieceJointe), Kind::Bool},     {SO(tiers), Kind::Short},
    {SO(affaire), Kind::Short},        {SO(deviseOrigine), Kind::Code},   {SO(montantOrigine), Kind::Double},
    {SO(affectation), Kind::Short},    {SO(note), Kind::Short},           {SO(pj), Kind::Short},
};
#undef SO

size_t Width(Kind kind) {
    switch (kind) {
    case Kind::Long: return 4;
    case Kind::Short: return 2;
    case Kind::Double: return 8;
    case Kind::Bool: return 1;
    case Kind::Code: return 4;
    case Kind::Status: return 2;
    case Kind::String: return 0;
    }
    return 0;
}

// The largest stored form of a record: every string at its longest.
template <size_t N> size_t LargestForm(const Field (&fields)[N]) {
    size_t size = 0;
    for (const Field& field : fields) size += field.kind == Kind::String ? field.room : Width(field.kind);
    return size;
}

// The fields of an encoded record, one after another: numbers as the encoding left
// them, strings as their length byte and characters. Zeros follow up to the largest
// form, which a reader of the fields never reaches: every record of a type then keeps
// one size, and a change never moves it (its refnum is its id).
template <size_t N>
void WriteFields(const unsigned char* record, const Field (&fields)[N], const CPDataEncoding& encoding,
                 CPStream& stream) {
    static const size_t largest = LargestForm(fields);
    const int32_t start = stream.GetMarker();
    for (const Field& field : fields) {
        const unsigned char* at = record + field.offset;
        switch (field.kind) {
        case Kind::String: {
            // A length past the field (a record damaged in memory) is cut to the field.
            const unsigned char length = std::min<unsigned char>(at[0], static_cast<unsigned char>(field.room - 1));
            stream.WriteData(&length, 1);
            if (length) stream.WriteData(at + 1, length);
            break;
        }
        case Kind::Bool: {
            const unsigned char value = at[0] ? 1 : 0;
            stream.WriteData(&value, 1);
            break;
        }
        case Kind::Status: {
            // The one-byte status widened with its sign, in the encoding's byte order.
            uint16_t value = uint16_t(int16_t(int8_t(at[0])));
            if (CPNeedByteSwapping(encoding)) value = CPSimpleDBSwap16(value);
            stream.WriteData(&value, 2);
            break;
        }
        default: stream.WriteData(at, int32_t(Width(field.kind)));
        }
    }
    static const unsigned char zeros[256] = {};
    const int32_t written = stream.GetMarker() - start;
    if (written < int32_t(largest)) stream.WriteData(zeros, int32_t(largest) - written);
}

// Where the stored fields are read from: a stream, or the stored bytes themselves.
struct StreamSource {
    CPStream& stream;
    void Read(void* to, size_t count) { CPSimpleDBReadExactly(stream, to, int32_t(count)); }
};
struct BytesSource {
    const uint8_t* at;
    size_t left;
    void Read(void* to, size_t count) {
        if (count > left) CPSimpleDBFail(kCPSimpleDBRecordSizeErr);
        std::memcpy(to, at, count);
        at += count;
        left -= count;
    }
};

// The fields read back into a record still encoded; a string longer than its field or
// stored bytes that end early refuse the record (1301).
template <size_t N, class Source>
void ReadFields(Source& source, const Field (&fields)[N], const CPDataEncoding& encoding, unsigned char* record) {
    for (const Field& field : fields) {
        unsigned char* at = record + field.offset;
        switch (field.kind) {
        case Kind::String: {
            unsigned char length = 0;
            source.Read(&length, 1);
            if (size_t(length) + 1 > field.room) CPSimpleDBFail(kCPSimpleDBRecordSizeErr);
            at[0] = length;
            if (length) source.Read(at + 1, length);
            break;
        }
        case Kind::Status: {
            uint16_t value = 0;
            source.Read(&value, 2);
            if (CPNeedByteSwapping(encoding)) value = CPSimpleDBSwap16(value);
            at[0] = uint8_t(value & 0xFF);
            break;
        }
        // Fixed widths, so that each copy is a plain move.
        case Kind::Long:
        case Kind::Code: source.Read(at, 4); break;
        case Kind::Short: source.Read(at, 2); break;
        case Kind::Double: source.Read(at, 8); break;
        case Kind::Bool: source.Read(at, 1); break;
        }
    }
}

} // namespace

// ---- account information

KMBSDBCompteInfosHandler::KMBSDBCompteInfosHandler(KMBSDBCompteOwner* owner, CPSimpleDBDataProvider& provider)
    : CPSimpleDBDataHandler_T(provider, kKMBSDBCompteInfosType, kCPSimpleDBBinaryFormat, 0), mOwner(owner) {}

void KMBSDBCompteInfosHandler::RecordModified(const CPSimpleDBDataInfo&, uint32_t, const CompteInfos&, uint32_t,
                                              const CompteInfos& newRecord, bool local) {
    if (!local && mOwner) mOwner->SetInformations(newRecord);
}

// ---- operations and split lines

namespace {

// What sets the two kinds of lines apart: their type, their fields and what their owner
// is told of another process's changes.
uint32_t LineType(const Operation*) {
    return kKMBSDBOperationType;
}
uint32_t LineType(const SousOperation*) {
    return kKMBSDBSousOperationType;
}
const auto& LineFields(const Operation*) {
    return kOperationFields;
}
const auto& LineFields(const SousOperation*) {
    return kSousOperationFields;
}
void LineAdded(KMBSDBCompteOwner& owner, int32_t id, Operation& op) {
    owner.OperationAdded(id, op);
}
void LineAdded(KMBSDBCompteOwner& owner, int32_t id, SousOperation& sousOp) {
    owner.SousOperationAdded(id, sousOp);
}
void LineModified(KMBSDBCompteOwner& owner, int32_t oldId, Operation& oldOp, int32_t newId,
                  Operation& newOp) {
    owner.OperationModified(oldId, oldOp, newId, newOp);
}
void LineModified(KMBSDBCompteOwner& owner, int32_t oldId, SousOperation& oldSousOp, int32_t newId,
                  SousOperation& newSousOp) {
    owner.SousOperationModified(oldId, oldSousOp, newId, newSousOp);
}
void LineDeleted(KMBSDBCompteOwner& owner, int32_t id, Operation& op) {
    owner.OperationDeleted(id, op);
}
void LineDeleted(KMBSDBCompteOwner& owner, int32_t id, SousOperation& sousOp) {
    owner.SousOperationDeleted(id, sousOp);
}
void LineMoved(KMBSDBCompteOwner& owner, const Operation*, int32_t from, int32_t to) {
    owner.OperationMoved(from, to);
}
void LineMoved(KMBSDBCompteOwner& owner, const SousOperation*, int32_t from, int32_t to) {
    owner.SousOperationMoved(from, to);
}

// The owner told of a line another process added or deleted; it gets a copy of its own.
template <class Line> void TellAddedOrDeleted(KMBSDBCompteOwner& owner, bool added, int32_t id, const Line& line) {
    Line copy = line;
    if (added)
        LineAdded(owner, id, copy);
    else
        LineDeleted(owner, id, copy);
}

} // namespace

template <class Line>
KMBSDBLineHandler<Line>::KMBSDBLineHandler(KMBSDBCompteOwner* owner, CPSimpleDBDataProvider& provider)
    : CPSimpleDBDataHandler_T<Line>(provider, LineType(static_cast<const Line*>(nullptr)),
                                    kCPSimpleDBStreamFormat, 0),
      mOwner(owner) {}

template <class Line>
void KMBSDBLineHandler<Line>::RecordAdded(const CPSimpleDBDataInfo&, uint32_t refnum, const Line& line,
                                          bool local) {
    if (!local && mOwner) TellAddedOrDeleted(*mOwner, true, int32_t(refnum), line);
}

template <class Line>
void KMBSDBLineHandler<Line>::RecordModified(const CPSimpleDBDataInfo&, uint32_t oldRefnum,
                                             const Line& oldLine, uint32_t newRefnum, const Line& newLine,
                                             bool local) {
    if (local || !mOwner) return;
    Line oldCopy = oldLine, newCopy = newLine;
    LineModified(*mOwner, int32_t(oldRefnum), oldCopy, int32_t(newRefnum), newCopy);
}

template <class Line>
void KMBSDBLineHandler<Line>::RecordDeleted(const CPSimpleDBDataInfo&, uint32_t refnum, const Line& line,
                                            bool local) {
    if (!local && mOwner) TellAddedOrDeleted(*mOwner, false, int32_t(refnum), line);
}

template <class Line>
void KMBSDBLineHandler<Line>::DataMoved(const CPSimpleDBDataInfo&, uint32_t from, uint32_t to) {
    if (mOwner) LineMoved(*mOwner, static_cast<const Line*>(nullptr), int32_t(from), int32_t(to));
}

template <class Line>
void KMBSDBLineHandler<Line>::RecordToStream(const CPSimpleDBDataInfo&, const Line& line,
                                             const CPDataEncoding& encoding, CPStream& stream) {
    CPSimpleDBRawRecord<Line> copy;
    std::memcpy(copy.bytes, &line, sizeof line);
    copy.Get().Encode(encoding);
    WriteFields(copy.bytes, LineFields(&line), encoding, stream);
}

template <class Line>
void KMBSDBLineHandler<Line>::StreamToRecord(const CPSimpleDBDataInfo&, CPStream& stream,
                                             const CPDataEncoding& encoding, Line& line) {
    StreamSource source{stream};
    ReadFields(source, LineFields(&line), encoding, reinterpret_cast<unsigned char*>(&line));
    line.Decode(encoding);
}

template <class Line>
void KMBSDBLineHandler<Line>::BytesToRecord(const CPSimpleDBDataInfo&, const void* data, uint32_t size,
                                            const CPDataEncoding& encoding, Line& line) {
    BytesSource source{static_cast<const uint8_t*>(data), size};
    ReadFields(source, LineFields(&line), encoding, reinterpret_cast<unsigned char*>(&line));
    line.Decode(encoding);
}

template class KMBSDBLineHandler<Operation>;
template class KMBSDBLineHandler<SousOperation>;
