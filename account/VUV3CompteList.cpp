#include "account/VUV3CompteList.h"

#include "account/VUV3Compte.h"
#include "accountmodules/VUVCompteTotaux.h"

#include <unordered_map>

namespace {

// What a line's totals need of its operation.
struct LineAmounts {
    double montant;
    double montantTva;
    OpStatus status;
};

} // namespace

VUV3CompteList::VUV3CompteList(VUV3Compte& compte) : VUVCompteList(compte) {}

VUV3CompteList::~VUV3CompteList() {
    if (VUVCompteTotaux* totaux = GetCompte().GetTotaux()) totaux->SetPreloadListArray(mLines);
}

void VUV3CompteList::Preload() {
    VUVCompteTotaux* engine = GetCompte().GetTotaux();
    CPArray_T<ListDataItem>* kept = nullptr;
    // The saved totals carry a list even when none was ever shown: an empty one is
    // no list, or an account with operations would show none.
    if (!engine || !engine->GetPreloadListArray(&kept) || kept->GetNumItems() == 0) {
        VUVCompteList::Preload();
        return;
    }
    // One walk of the account gives every live operation by number; the kept lines
    // are then read without searching the account once per line.
    std::unordered_map<OpRefnum, LineAmounts> live;
    live.reserve(GetCompte().GetNbOfOperations());
    Operation op;
    int32_t id = 0;
    for (bool more = GetCompte().GetFirstOperation(op, id); more; more = GetCompte().GetNextOperation(op, id))
        live.emplace(OpRefnum(op.header.dataID), LineAmounts{op.montant, op.montantTva, op.status});
    // Lines kept before the account changed without its list (transfer events
    // applied at opening) may name operations that are gone: lay the list out anew.
    for (uint32_t n = 1; n <= kept->GetNumItems(); ++n) {
        ListDataItem item;
        kept->GetArrayItem(n, item);
        if (!live.count(LineOperation(item))) {
            kept->Clear();
            VUVCompteList::Preload();
            return;
        }
    }
    ExtMontantSet totaux;
    TvaMontant tva;
    uint32_t count = 0;
    {
        CPStackArrayLoad hold(mLines);
        mLines.Clear();
        for (uint32_t n = 1; n <= kept->GetNumItems(); ++n) {
            ListDataItem item;
            kept->GetArrayItem(n, item);
            if (item.type == kVUVListOperationItem) {
                const LineAmounts& line = live.at(LineOperation(item));
                totaux.Add(line.status, line.montant, line.montant > 0);
                tva.Add(line.montant - line.montantTva, line.montantTva);
                ++count;
            }
            mLines.AddItem(&item);
        }
    }
    SetTotaux(totaux);
    SetTvaTotaux(tva);
    SetOperationsNbr(count);
    kept->Clear();
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModulePreloaded, nullptr);
}
