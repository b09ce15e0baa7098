#include "account/VUV3CompteList.h"

#include "account/VUV3Compte.h"

VUV3CompteList::VUV3CompteList(VUV3Compte& compte) : VUVCompteList(compte) {}

VUV3CompteList::~VUV3CompteList() {
    SaveListContent();
}

void VUV3CompteList::Preload() {
    if (!RestoreListContent()) VUVCompteList::Preload();
}
