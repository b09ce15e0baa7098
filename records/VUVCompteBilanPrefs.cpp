#include "records/VUVCompteBilanPrefs.h"

// Each record's ByteSwap covers its own numbers; CPRecordEncode and CPRecordDecode
// convert the dates on the right side of it.

void VUVCompteFiltresPrefs::ByteSwap() {
    displayMode = CPByteSwap(displayMode);
    period.ByteSwap();
    setID = CPByteSwap(setID);
}
KAMBRIO_RECORD_CODING(VUVCompteFiltresPrefs, VUVPeriodDates<VUVCompteFiltresPrefs>)

void VUVCompteTitresPrefs::ByteSwap() {
    autoFileRefID = CPByteSwap(autoFileRefID);
    period.ByteSwap();
}
KAMBRIO_RECORD_CODING(VUVCompteTitresPrefs, VUVPeriodDates<VUVCompteTitresPrefs>)

void VUVCompteTresorPrefs::ByteSwap() {
    horizZoom = CPByteSwap(horizZoom);
    vertZoom = CPByteSwap(vertZoom);
    period.ByteSwap();
    simuOffset = CPByteSwap(simuOffset);
    simuDate = CPByteSwap(simuDate);
}

static void TresorDates(VUVCompteTresorPrefs& r, const CPRecordCoder& code) {
    r.simuDate = code.Date(r.simuDate);
    code.Dates(r.period);
}

KAMBRIO_RECORD_CODING(VUVCompteTresorPrefs, TresorDates)
