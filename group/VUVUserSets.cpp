#include "group/VUVUserSets.h"

#include "core/CPException.h"

void VUVUserComptesEventsSet::WriteResource(short, const unsigned char*, const VUVUserEcheancierHeader&,
                                            const CPArray_T<VUVUserEcheancierItem>&) {
    throw CPException(kUnimpErr);
}
bool VUVUserComptesEventsSet::ReadResource(short, VUVUserEcheancierHeader&, CPArray_T<VUVUserEcheancierItem>&) {
    throw CPException(kUnimpErr);
}
