#include "register/VUV3CompteList.h"

#include "account/VUV3Compte.h"

VUV3CompteList::VUV3CompteList(VUV3Compte& compte) : VUVCompteList(compte) {}

VUV3CompteList::~VUV3CompteList() {
    SaveListContent();
}

void VUV3CompteList::Preload() {
    if (!RestoreListContent()) VUVCompteList::Preload();
}

void VUVShowVUV3CompteList(VUV3Compte& compte, short panel) {
    auto* list = dynamic_cast<VUVCompteList*>(compte.GetCompteList());
    if (!list) {
        list = new VUV3CompteList(compte);
        try {
            list->ICompteList(nullptr);
        } catch (...) {
            // Any failure: what was begun is undone, then the failure goes on.
            delete list;
            throw;
        }
    } else {
        list->MoveToFront();
    }
    if (panel > 0) list->ShowPanel(panel);
}
