#include "records/Titre.h"

void Titre::ByteSwap() {
    initialQuantity = CPByteSwap(initialQuantity);
    initialSolde = CPByteSwap(initialSolde);
    initialPAMP = CPByteSwap(initialPAMP);
    coursAchat = CPByteSwap(coursAchat);
    coursVente = CPByteSwap(coursVente);
    dateMAJ = CPByteSwap(dateMAJ);
    nbOfSplits = CPByteSwap(nbOfSplits);
    // All eight entries, whatever nbOfSplits says.
    for (int i = 0; i < kMaxSplits; ++i) {
        splits[i].date = CPByteSwap(splits[i].date);
        splits[i].from = CPByteSwap(splits[i].from);
        splits[i].to = CPByteSwap(splits[i].to);
    }
}

void Titre::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(codeSICOVAM, sizeof(codeSICOVAM), encoding);
    CPRecordEncodeText(codeISIN, sizeof(codeISIN), encoding);
    dateMAJ = CPEncodeDate(dateMAJ, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void Titre::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(codeSICOVAM, sizeof(codeSICOVAM), encoding);
    CPRecordDecodeText(codeISIN, sizeof(codeISIN), encoding);
    dateMAJ = CPDecodeDate(dateMAJ, encoding);
}
