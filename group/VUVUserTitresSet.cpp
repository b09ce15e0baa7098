#include "group/VUVUserTitresSet.h"

#include "group/VUVUserPreferences.h"

#include <algorithm>

VUVUserTitresSet::VUVUserTitresSet(VUVUserPreferences& group)
    : CPResourceSet_T<Titre>(*this, kVUVUserTitresType), mGroup(group) {}

void VUVUserTitresSet::Update() {
    const short count = mGroup.GetNbOfComptes();
    mItems.clear();
    BroadcastMessage(kCPResourceSetMessage, 1, nullptr);
    for (short position = 1; position <= count; ++position) {
        VUVUserCompteServices* compte = nullptr;
        if (!mGroup.GetNthCompte(position, &compte, false) || !compte) continue;
        UserCompte infos;
        if (!mGroup.GetCompteInfos(position, &infos) || !infos.titres) continue;
        if (compte->IsBeingClosed()) continue;
        CPResourceSet* titres = compte->GetTitres();
        if (!titres) continue;
        titres->AddListener(this, true);
        for (short n = 1, total = titres->GetResourcesCount(); n <= total; ++n) {
            short id = titres->GetNthResource(n, true);
            mItems.push_back(Member{compte, id});
            BroadcastMessage(kCPResourceSetMessage, 4, &id);
        }
    }
}

void VUVUserTitresSet::CompteBeingClosed(VUVUserCompteServices& compte) {
    if (std::any_of(mItems.begin(), mItems.end(), [&](const Member& t) { return t.compte == &compte; }))
        Update();
}

void VUVUserTitresSet::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t, void*) {
    if (broadcastClass == kCPResourceSetMessage) Update();
}

const VUVUserTitresSet::Member* VUVUserTitresSet::Item(short id) const {
    if (id < 1 || size_t(id) > mItems.size()) return nullptr;
    return &mItems[size_t(id) - 1];
}

CPResourceSet* VUVUserTitresSet::TitresOf(const Member& item) const {
    return item.compte->GetTitres();
}

bool VUVUserTitresSet::GetTitreID(VUVUserCompteServices& compte, short titreID, short* id) const {
    for (size_t n = 0; n < mItems.size(); ++n) {
        if (mItems[n].compte != &compte || mItems[n].titreID != titreID) continue;
        *id = short(n + 1);
        return true;
    }
    return false;
}

bool VUVUserTitresSet::GetTitreInfos(short id, VUVUserCompteServices** compte, short* titreID) const {
    const Member* item = Item(id);
    if (!item) return false;
    *compte = item->compte;
    *titreID = item->titreID;
    return true;
}

bool VUVUserTitresSet::GetCompteID(short id, short* titreID) const {
    const Member* item = Item(id);
    if (!item) return false;
    *titreID = item->titreID;
    return true;
}

bool VUVUserTitresSet::GetCompte(short id, VUVUserCompteServices** compte) const {
    const Member* item = Item(id);
    if (!item) return false;
    *compte = item->compte;
    return true;
}

bool VUVUserTitresSet::ResourceExists(short id) {
    const Member* item = Item(id);
    CPResourceSet* titres = item ? TitresOf(*item) : nullptr;
    return titres && titres->ResourceExists(item->titreID);
}

bool VUVUserTitresSet::ResourceExists(const unsigned char* name) {
    for (const Member& item : mItems) {
        CPResourceSet* titres = TitresOf(item);
        if (titres && titres->ResourceExists(name)) return true;
    }
    return false;
}

void VUVUserTitresSet::GetResource(short id, Titre* record) {
    const Member* item = Item(id);
    CPResourceSet* titres = item ? TitresOf(*item) : nullptr;
    if (titres) titres->GetResource(item->titreID, record, sizeof(Titre));
}

unsigned char* VUVUserTitresSet::GetResourceName(short id, unsigned char* name) {
    const Member* item = Item(id);
    CPResourceSet* titres = item ? TitresOf(*item) : nullptr;
    if (titres) titres->GetResourceName(item->titreID, name);
    return name;
}
