#include "account/VUV3CompteLayout.h"

#include "core/CPCrypt.h"

#include <algorithm>
#include <cstring>

VUV3CompteInfos::VUV3CompteInfos() {
    const unsigned char empty[1] = {0};
    CPCryptString(empty, kCPCryptV1, passWord);
}

static void SwapMontants(MontantSet& set) {
    set.prevu = CPByteSwap(set.prevu);
    set.engage = CPByteSwap(set.engage);
    set.pointe = CPByteSwap(set.pointe);
}

void VUV3CompteInfos::ByteSwap() {
    SwapMontants(report);
    SwapMontants(total);
    tvaTotaux.ht = CPByteSwap(tvaTotaux.ht);
    tvaTotaux.tva = CPByteSwap(tvaTotaux.tva);
    autoIncrement = CPByteSwap(autoIncrement);
    nbOfOperations = CPByteSwap(nbOfOperations);
    linkID = CPByteSwap(linkID);
    historiqueDate = CPByteSwap(historiqueDate);
    historiqueOffset = CPByteSwap(historiqueOffset);
    lastReloadDate = CPByteSwap(lastReloadDate);
    reserved = CPByteSwap(reserved);
    lockDate = CPByteSwap(lockDate);
}

static void CompteInfosFields(VUV3CompteInfos& r, const CPRecordCoder& code) {
    code.Part(r.header);
    code.Texts(r.passWord);
    r.historiqueDate = code.Date(r.historiqueDate);
    r.lastReloadDate = code.Date(r.lastReloadDate);
    r.lockDate = code.Date(r.lockDate);
}

KAMBRIO_RECORD_CODING(VUV3CompteInfos, CompteInfosFields)

// A text copied with at most `capacity` characters.
static void CopyClamped(unsigned char* to, const unsigned char* from, size_t capacity) {
    const size_t length = std::min<size_t>(from[0], capacity);
    to[0] = uint8_t(length);
    std::memcpy(to + 1, from + 1, length);
}

void VUV3Operation::FromOperation(const Operation& op) {
    static_cast<Operation&>(*this) = op;
    std::memset(libelle, 0, sizeof libelle);
    std::memset(noCheque, 0, sizeof noCheque);
    std::memset(releve, 0, sizeof releve);
    std::memset(noPiece, 0, sizeof noPiece);
    CopyClamped(libelle, op.libelle, sizeof libelle - 1);
    CopyClamped(noCheque, op.noCheque, sizeof noCheque - 1);
    CopyClamped(releve, op.releve, sizeof releve - 1);
    CopyClamped(noPiece, op.noPiece, sizeof noPiece - 1);
    pad1 = pad2 = pad3 = pad4 = 0;
}

void VUV3Operation::ToOperation(Operation& op) const {
    VUV3Operation copy;
    copy.FromOperation(*this);
    op = copy;
}

void VUV3SousOperation::FromSousOperation(const SousOperation& sousOp) {
    static_cast<SousOperation&>(*this) = sousOp;
    std::memset(libelle, 0, sizeof libelle);
    CopyClamped(libelle, sousOp.libelle, sizeof libelle - 1);
    pad1 = 0;
}

void VUV3SousOperation::ToSousOperation(SousOperation& sousOp) const {
    VUV3SousOperation copy;
    copy.FromSousOperation(*this);
    sousOp = copy;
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
    VUV3Operation stored;
    stored.FromOperation(op);
    stored.Encode(encoding);
    std::memset(block, 0, kVUV3CompteBlockSize);
    std::memcpy(block, &stored, sizeof stored);
}

void VUV3EncodeSousOperationBlock(const SousOperation& sousOp, const CPDataEncoding& encoding,
                                  unsigned char block[kVUV3CompteBlockSize]) {
    VUV3SousOperation stored;
    stored.FromSousOperation(sousOp);
    stored.Encode(encoding);
    std::memset(block, 0, kVUV3CompteBlockSize);
    std::memcpy(block, &stored, sizeof stored);
}

void VUV3DecodeOperation(const unsigned char* block, const CPDataEncoding& encoding, Operation& op) {
    VUV3Operation stored;
    std::memcpy(static_cast<void*>(&stored), block, sizeof stored);
    stored.Decode(encoding);
    stored.ToOperation(op);
}

void VUV3DecodeSousOperation(const unsigned char* block, const CPDataEncoding& encoding, SousOperation& sousOp) {
    VUV3SousOperation stored;
    std::memcpy(static_cast<void*>(&stored), block, sizeof stored);
    stored.Decode(encoding);
    stored.ToSousOperation(sousOp);
}

void VUV3DecodeDataHeader(const unsigned char* block, const CPDataEncoding& encoding,
                          VUV3CompteDataHeader& header) {
    std::memcpy(static_cast<void*>(&header), block, sizeof header);
    header.Decode(encoding);
}
