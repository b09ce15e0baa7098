#include "account/VUV3CompteLayout.h"

#include "core/CPCrypt.h"

#include <algorithm>
#include <cstring>

VUV3CompteInfos::VUV3CompteInfos() {
    const unsigned char empty[1] = {0};
    CPCryptString(empty, kCPCryptV1, passWord);
}

static void HeaderFields(CompteInfos& r, const CPRecordCoder& code) {
    CompteInfosFields(r, code, false);
}

KAMBRIO_RECORD_CODING(VUV3CompteInfos, HeaderFields)

// A text cut to what its field holds, the bytes after it cleared.
template <size_t Size> static void ClampText(unsigned char (&field)[Size]) {
    const size_t length = std::min<size_t>(field[0], Size - 1);
    field[0] = uint8_t(length);
    std::memset(field + 1 + length, 0, Size - 1 - length);
}

// The texts clamped, the padding cleared.
static void ClampTexts(Operation& op) {
    ClampText(op.libelle);
    ClampText(op.noCheque);
    ClampText(op.releve);
    ClampText(op.noPiece);
    op.pad1 = op.pad2 = op.pad3 = op.pad4 = 0;
}

static void ClampTexts(SousOperation& sousOp) {
    ClampText(sousOp.libelle);
    sousOp.pad1 = 0;
}

// The record copied into or out of its file form, clamped on the way.
template <class Record> static void CopyClamped(const Record& from, Record& to) {
    to = from;
    ClampTexts(to);
}

void VUV3Operation::FromOperation(const Operation& op) { CopyClamped(op, static_cast<Operation&>(*this)); }
void VUV3Operation::ToOperation(Operation& op) const { CopyClamped<Operation>(*this, op); }
void VUV3SousOperation::FromSousOperation(const SousOperation& sousOp) {
    CopyClamped(sousOp, static_cast<SousOperation&>(*this));
}
void VUV3SousOperation::ToSousOperation(SousOperation& sousOp) const {
    CopyClamped<SousOperation>(*this, sousOp);
}

void VUV3EncodeCompteInfos(const VUV3CompteInfos& infos, const CPDataEncoding& encoding,
                           unsigned char image[kVUV3CompteHeaderSize]) {
    VUV3CompteInfos copy = infos;
    copy.pad1 = copy.pad2 = 0;
    copy.Encode(encoding);
    std::memset(image, 0, kVUV3CompteHeaderSize);
    // Bytes from 381 on are zero.
    std::memcpy(image, &copy, kVUV3CompteInfosReadSize - 1);
}

// A record's block: its file form, clamped and encoded, then zeros.
template <class Stored, class Record>
static void EncodeBlock(const Record& record, const CPDataEncoding& encoding,
                        unsigned char block[kVUV3CompteBlockSize]) {
    Stored stored{record};
    ClampTexts(stored);
    stored.Encode(encoding);
    std::memset(block, 0, kVUV3CompteBlockSize);
    std::memcpy(block, &stored, sizeof stored);
}

void VUV3EncodeOperationBlock(const Operation& op, const CPDataEncoding& encoding,
                              unsigned char block[kVUV3CompteBlockSize]) {
    EncodeBlock<VUV3Operation>(op, encoding, block);
}

void VUV3EncodeSousOperationBlock(const SousOperation& sousOp, const CPDataEncoding& encoding,
                                  unsigned char block[kVUV3CompteBlockSize]) {
    EncodeBlock<VUV3SousOperation>(sousOp, encoding, block);
}

void VUV3DecodeOperation(const unsigned char* block, const CPDataEncoding& encoding, Operation& op) {
    std::memcpy(static_cast<void*>(&op), block, sizeof op);
    op.Decode(encoding);
    ClampTexts(op);
}

void VUV3DecodeSousOperation(const unsigned char* block, const CPDataEncoding& encoding, SousOperation& sousOp) {
    std::memcpy(static_cast<void*>(&sousOp), block, sizeof sousOp);
    sousOp.Decode(encoding);
    ClampTexts(sousOp);
}

void VUV3DecodeDataHeader(const unsigned char* block, const CPDataEncoding& encoding,
                          VUV3CompteDataHeader& header) {
    std::memcpy(static_cast<void*>(&header), block, sizeof header);
    header.Decode(encoding);
}

static uint32_t Big32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

VUV3BlockPeek VUV3PeekBlock(const unsigned char* block) {
    return VUV3BlockPeek{Big32(block), block[4], block[5], Big32(block + 14)};
}

double VUV3PeekMontant(const unsigned char* operationBlock) {
    const uint64_t bits = uint64_t(Big32(operationBlock + offsetof(Operation, montant))) << 32 |
                          Big32(operationBlock + offsetof(Operation, montant) + 4);
    double montant;
    std::memcpy(&montant, &bits, sizeof montant);
    return montant;
}

uint8_t VUV3PeekStatus(const unsigned char* operationBlock) {
    return operationBlock[offsetof(Operation, status)];
}

uint16_t VUV3PeekSousOperationOwner(const unsigned char* sousOperationBlock) {
    const unsigned char* p = sousOperationBlock + offsetof(SousOperation, operation);
    return uint16_t(p[0] << 8 | p[1]);
}
