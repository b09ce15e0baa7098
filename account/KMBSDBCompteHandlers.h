// The record handlers of a version-5 account file: the account information ('CPTI',
// stored as the encoded structure), the operations ('CPTO') and the split lines ('CPTS'),
// both stored as a stream of their fields. Each tells its owner (the open account, or
// nobody for a reader) about the changes another process made to a shared file, that
// is the changes replayed from the file's event log (local false); the owner's own
// changes are not told back to it.
#pragma once

#include "database/CPSimpleDBDataHandler_T.h"
#include "records/CompteInfos.h"
#include "records/Operation.h"

constexpr uint32_t kKMBSDBCompteInfosType = CPFourCC("CPTI");
constexpr uint32_t kKMBSDBOperationType = CPFourCC("CPTO");
constexpr uint32_t kKMBSDBSousOperationType = CPFourCC("CPTS");

// What a version-5 account is told of another process's changes. The ids are the
// records' refnums.
class KMBSDBCompteOwner {
public:
    virtual ~KMBSDBCompteOwner() = default;
    virtual void OperationAdded(int32_t id, Operation& op) = 0;
    virtual void OperationModified(int32_t oldId, Operation& oldOp, int32_t newId, Operation& newOp) = 0;
    virtual void OperationDeleted(int32_t id, Operation& op) = 0;
    virtual void OperationMoved(int32_t from, int32_t to) = 0;
    virtual void SousOperationAdded(int32_t id, SousOperation& sousOp) = 0;
    virtual void SousOperationModified(int32_t oldId, SousOperation& oldSousOp, int32_t newId,
                                       SousOperation& newSousOp) = 0;
    virtual void SousOperationDeleted(int32_t id, SousOperation& sousOp) = 0;
    virtual void SousOperationMoved(int32_t from, int32_t to) = 0;
    virtual void SetInformations(const CompteInfos& infos) = 0;
};

class KMBSDBCompteInfosHandler : public CPSimpleDBDataHandler_T<CompteInfos> {
public:
    KMBSDBCompteInfosHandler(KMBSDBCompteOwner* owner, CPSimpleDBDataProvider& provider);
    explicit KMBSDBCompteInfosHandler(CPSimpleDBDataProvider& provider) : KMBSDBCompteInfosHandler(nullptr, provider) {}

    bool WantsChange(bool local) const override { return !local && mOwner; }
    void RecordModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const CompteInfos& oldRecord,
                        uint32_t newRefnum, const CompteInfos& newRecord, bool local) override;

private:
    KMBSDBCompteOwner* mOwner;
};

// The handler of the operations (Line is Operation, 'CPTO') or of the split lines
// (SousOperation, 'CPTS').
template <class Line> class KMBSDBLineHandler : public CPSimpleDBDataHandler_T<Line> {
public:
    KMBSDBLineHandler(KMBSDBCompteOwner* owner, CPSimpleDBDataProvider& provider);
    explicit KMBSDBLineHandler(CPSimpleDBDataProvider& provider) : KMBSDBLineHandler(nullptr, provider) {}

    bool WantsChange(bool local) const override { return !local && mOwner; }
    void RecordAdded(const CPSimpleDBDataInfo& info, uint32_t refnum, const Line& line, bool local) override;
    void RecordModified(const CPSimpleDBDataInfo& info, uint32_t oldRefnum, const Line& oldLine,
                        uint32_t newRefnum, const Line& newLine, bool local) override;
    void RecordDeleted(const CPSimpleDBDataInfo& info, uint32_t refnum, const Line& line,
                       bool local) override;
    void DataMoved(const CPSimpleDBDataInfo& info, uint32_t from, uint32_t to) override;
    void RecordToStream(const CPSimpleDBDataInfo& info, const Line& line, const CPDataEncoding& encoding,
                        CPStream& stream) override;
    void StreamToRecord(const CPSimpleDBDataInfo& info, CPStream& stream, const CPDataEncoding& encoding,
                        Line& line) override;
    void BytesToRecord(const CPSimpleDBDataInfo& info, const void* data, uint32_t size,
                       const CPDataEncoding& encoding, Line& line) override;

private:
    KMBSDBCompteOwner* mOwner;
};
extern template class KMBSDBLineHandler<Operation>;
extern template class KMBSDBLineHandler<SousOperation>;
using KMBSDBOperationHandler = KMBSDBLineHandler<Operation>;
using KMBSDBSousOperationHandler = KMBSDBLineHandler<SousOperation>;
