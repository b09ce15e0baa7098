#include "register/VUVCompteList.h"

#include "account/VUVCompte.h"
#include "records/Operation.h"

VUVCompteList::VUVCompteList(VUVCompte& compte) : VUVCompteModule(compte, kVUVCompteListModuleID) {
    if (!compte.GetCompteList()) compte.SetModuleWindow(kVUVListeModule, this);
}

VUVCompteList::~VUVCompteList() {
    if (GetCompte().GetCompteList() == this) GetCompte().SetModuleWindow(kVUVListeModule, nullptr);
}

OpRefnum VUVCompteList::LineOperation(const ListDataItem& item) {
    return item.type == kVUVListSousOperationItem || item.type == kVUVListRemainderItem ? item.data.sousOp.op
                                                                                        : item.data.op.op;
}

void VUVCompteList::Preload() {
    ExtMontantSet totaux;
    TvaMontant tva;
    uint32_t count = 0;
    {
        CPStackArrayLoad hold(mLines);
        mLines.Clear();
        Operation op;
        int32_t id = 0;
        for (bool more = GetCompte().GetFirstOperation(op, id); more;
             more = GetCompte().GetNextOperation(op, id)) {
            ListDataItem item;
            item.type = kVUVListOperationItem;
            item.data.op.op = op.header.dataID;
            mLines.AddItem(&item);
            totaux.Add(op.status, op.montant, op.montant > 0);
            tva.Add(op.montant - op.montantTva, op.montantTva);
            ++count;
        }
    }
    SetTotaux(totaux);
    SetTvaTotaux(tva);
    SetOperationsNbr(count);
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModulePreloaded, nullptr);
}

void VUVCompteList::Reset() {
    mLines.Clear();
    mTvaTotaux = TvaMontant();
    VUVCompteModule::Reset();
}

void VUVCompteList::SetTvaTotaux(const TvaMontant& totaux) {
    mTvaTotaux = totaux;
    TvaMontant copy = totaux;
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListTvaTotauxChanged, &copy);
}

void VUVCompteList::AddOperation(int32_t id, Operation& op) {
    ListDataItem item;
    item.type = kVUVListOperationItem;
    item.data.op.op = op.header.dataID;
    mLines.AddItem(&item);
    mTvaTotaux.Add(op.montant - op.montantTva, op.montantTva);
    VUVCompteModule::AddOperation(id, op);
}

void VUVCompteList::ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) {
    mTvaTotaux.Add(-(oldOp.montant - oldOp.montantTva), -oldOp.montantTva);
    mTvaTotaux.Add(newOp.montant - newOp.montantTva, newOp.montantTva);
    VUVCompteModule::ModifyOperation(id, oldOp, newOp);
}

void VUVCompteList::DeleteOperation(int32_t id, Operation& op) {
    for (uint32_t n = mLines.GetNumItems(); n >= 1; --n) {
        ListDataItem item;
        mLines.GetArrayItem(n, &item);
        if (LineOperation(item) == op.header.dataID && item.type != kVUVListGroupItem) mLines.DeleteItem(n);
    }
    mTvaTotaux.Add(-(op.montant - op.montantTva), -op.montantTva);
    VUVCompteModule::DeleteOperation(id, op);
}
