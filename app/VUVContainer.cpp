#include "app/VUVContainer.h"

#include "account/VUVCompte.h"

#include <algorithm>

VUVContainer* gContainer = nullptr;

void VUVContainer::CompteOpened(VUVCompte& compte) {
    if (std::find(mComptes.begin(), mComptes.end(), &compte) == mComptes.end()) mComptes.push_back(&compte);
    BroadcastMessage(kVUVContainerMessage, kVUVCompteOpened, &compte);
}

void VUVContainer::CompteBeingClosed(VUVCompte& compte) {
    CloseSmallNotes(compte);
    auto it = std::find(mComptes.begin(), mComptes.end(), &compte);
    if (it == mComptes.end()) return;
    mComptes.erase(it);
    BroadcastMessage(kVUVContainerMessage, kVUVCompteClosing, &compte);
}

void VUVContainer::BringCompteToFront(VUVCompte& compte) {
    BroadcastMessage(kVUVContainerMessage, kVUVCompteToFront, &compte);
}

bool VUVContainer::GetCompte(const FSSpec& file, VUVCompte** compte) {
    for (VUVCompte* c : mComptes)
        if (c->IsTheSameCompte(file)) {
            *compte = c;
            return true;
        }
    return false;
}

VUVCompte* VUVContainer::GetNthCompte(short n) const {
    return n >= 1 && size_t(n) <= mComptes.size() ? mComptes[size_t(n - 1)] : nullptr;
}
