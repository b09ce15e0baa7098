// The data fork of a version-3 account file: a 512-byte header, then 256-byte blocks
// (operations kind 2, split lines kind 3) and, while the file is closed, the totals
// engine's state behind an 18-byte header of kind 4. Everything is big-endian except
// single bytes and the currency codes, which keep the writing machine's byte order.
#pragma once

#include "records/CompteInfos.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/RecordConventions.h"

enum : CompteFileDataType { kObjectStreamDataType = 4 };

// The sizes and places of the data fork.
enum : int32_t {
    kVUV3CompteHeaderSize = 512,
    kVUV3CompteInfosReadSize = 382,
    kVUV3CompteBlockSize = 256,
    kVUV3CompteDataHeaderSize = 18,
};
enum : uint8_t { kVUV3CompteFileVersion = 0, kVUV3CompteAppVersion = 9 };
// Stored in the header's `historiqueOffset` and in the block ids: a file stays far
// below 2 GiB, ids are signed 32-bit.
constexpr uint32_t kVUV3CompteMaxFileSize = 0x7FFFFF00u;

#pragma pack(push, 2)

using VUV3CompteDataHeader = CompteDataHeader;

// The file header, kept decoded while the account is open: the account information
// record, made with an empty password scrambled in; its coding keeps `reserved` as read.
struct VUV3CompteInfos : CompteInfos {
    VUV3CompteInfos();

    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
};
static_assert(sizeof(VUV3CompteInfos) == kVUV3CompteInfosReadSize);

// The stored operation: the in-memory record's layout, with its texts clamped on the way.
struct VUV3Operation : Operation {
    void FromOperation(const Operation& op);
    void ToOperation(Operation& op) const;
};
static_assert(sizeof(VUV3Operation) == 252);

struct VUV3SousOperation : SousOperation {
    void FromSousOperation(const SousOperation& sousOp);
    void ToSousOperation(SousOperation& sousOp) const;
};
static_assert(sizeof(VUV3SousOperation) == 168);

#pragma pack(pop)

// The 512-byte image of a header, encoded for the file.
void VUV3EncodeCompteInfos(const VUV3CompteInfos& infos, const CPDataEncoding& encoding,
                           unsigned char image[kVUV3CompteHeaderSize]);
// A 256-byte block of an operation or a split line, encoded, zero after the record.
void VUV3EncodeOperationBlock(const Operation& op, const CPDataEncoding& encoding,
                              unsigned char block[kVUV3CompteBlockSize]);
void VUV3EncodeSousOperationBlock(const SousOperation& sousOp, const CPDataEncoding& encoding,
                                  unsigned char block[kVUV3CompteBlockSize]);
// The records of an encoded block (the caller checked its kind and its size).
void VUV3DecodeOperation(const unsigned char* block, const CPDataEncoding& encoding, Operation& op);
void VUV3DecodeSousOperation(const unsigned char* block, const CPDataEncoding& encoding, SousOperation& sousOp);
void VUV3DecodeDataHeader(const unsigned char* block, const CPDataEncoding& encoding, VUV3CompteDataHeader& header);

// What the walks over the blocks look at, read straight from the encoded bytes
// (a decoded header would read the clock for its default dates).
struct VUV3BlockPeek {
    uint32_t marker;
    uint8_t type;
    uint8_t deleted;
    uint32_t dataID;
};
VUV3BlockPeek VUV3PeekBlock(const unsigned char* block);
// Fields of an encoded operation block and of an encoded split block.
double VUV3PeekMontant(const unsigned char* operationBlock);
uint8_t VUV3PeekStatus(const unsigned char* operationBlock);
uint16_t VUV3PeekSousOperationOwner(const unsigned char* sousOperationBlock);
