#include "records/Titre.h"

#include "records/Schedules.h"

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

static void TitreFields(Titre& r, const CPRecordCoder& code) {
    code.Texts(r.codeSICOVAM, r.codeISIN);
    r.dateMAJ = code.Date(r.dateMAJ);
}

KAMBRIO_RECORD_CODING(Titre, TitreFields)

bool Titre::GetSplitValues(CPDate date, uint32_t& fromSum, uint32_t& toSum) const {
    fromSum = toSum = 0;
    return VUVSchedule::GetSplitValues(*this, date, fromSum, toSum);
}
