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

// The texts cut to what their fields hold, the bytes after them cleared.
static void ClampTexts(Operation& op) {
    const auto clamp = [](unsigned char* field, size_t size) {
        const size_t length = std::min<size_t>(field[0], size - 1);
        field[0] = uint8_t(length);
        std::memset(field + 1 + length, 0, size - 1 - length);
    };
    clamp(op.libelle, sizeof op.libelle);
    clamp(op.noCheque, sizeof op.noCheque);
    clamp(op.releve, sizeof op.releve);
    clamp(op.noPiece, sizeof op.noPiece);
    op.pad1 = op.pad2 = op.pad3 = op.pad4 = 0;
}

static void ClampTexts(SousOperation& sousOp) {
    const size_t length = std::min<size_t>(sousOp.libelle[0], sizeof sousOp.libelle - 1);
    sousOp.libelle[0] = uint8_t(length);
    std::memset(sousOp.libelle + 1 + length, 0, sizeof sousOp.libelle - 1 - length);
    sousOp.pad1 = 0;
}

void VUV3Operation::FromOperation(const Operation& op) {
    static_cast<Operation&>(*this) = op;
    ClampTexts(*this);
}

void VUV3Operation::ToOperation(Operation& op) const {
    op = *this;
    ClampTexts(op);
}

void VUV3SousOperation::FromSousOperation(const SousOperation& sousOp) {
    static_cast<SousOperation&>(*this) = sousOp;
    ClampTexts(*this);
}

void VUV3SousOperation::ToSousOperation(SousOperation& sousOp) const {
    sousOp = *this;
    ClampTexts(sousOp);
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

void VUV3EncodeOperationBlock(const Operation& op, const CPDataEncoding& encoding,
                              unsigned char block[kVUV3CompteBlockSize]) {
    VUV3Operation stored{op};
    ClampTexts(stored);
    stored.Encode(encoding);
    std::memset(block, 0, kVUV3CompteBlockSize);
    std::memcpy(block, &stored, sizeof stored);
}

void VUV3EncodeSousOperationBlock(const SousOperation& sousOp, const CPDataEncoding& encoding,
                                  unsigned char block[kVUV3CompteBlockSize]) {
    VUV3SousOperation stored{sousOp};
    ClampTexts(stored);
    stored.Encode(encoding);
    std::memset(block, 0, kVUV3CompteBlockSize);
    std::memcpy(block, &stored, sizeof stored);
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
