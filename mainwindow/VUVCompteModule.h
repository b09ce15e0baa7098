// The base of every module that belongs to one account: it registers with the
// account, keeps the count and the totals of the operations it was shown, and
// re-broadcasts each change of the account to its own views as 'CMOD', so that
// views never listen to the account directly.
#pragma once

#include "mainwindow/VUVModule.h"
#include "records/MontantSet.h"
#include "records/VUVModelObjects.h"

class VUVCompte;
struct Operation;
struct SousOperation;

constexpr uint32_t kVUVCompteModuleMessage = CPFourCC("CMOD");
// Codes of 'CMOD'; 5 to 10 carry the records of the account's 'CPTE' 5 to 10.
enum : uint32_t {
    kVUVCompteModuleReset = 1,
    kVUVCompteModulePreloaded = 2,
    kVUVCompteModuleCountChanged = 3, // uint32_t*
    kVUVCompteModuleTotauxChanged = 4, // ExtMontantSet*
    kVUVCompteModuleOperationAdded = 5,
    kVUVCompteModuleOperationModified = 6,
    kVUVCompteModuleOperationDeleted = 7,
    kVUVCompteModuleSousOperationAdded = 8,
    kVUVCompteModuleSousOperationModified = 9,
    kVUVCompteModuleSousOperationDeleted = 10,
};


class VUVCompteModule : public VUVModule, public CPLifeDependant {
public:
    // Becomes a dependant of the account and joins its module list.
    VUVCompteModule(VUVCompte& compte, short id);
    ~VUVCompteModule() override;

    // Starts listening to the account (a module that has no window, or sets it itself).
    virtual void ICompteModule();
    // The module with its window (its own when none is given), tied to the account's
    // file, listening to the container, the group and its currencies, then the account.
    virtual void ICompteModule(CPWindow* window);
    VUVCompte& GetCompte() const { return mCompte; }
    // Every live operation and split line of the account through the hooks below,
    // then 'CMOD' 2.
    virtual void Preload();
    // Count and totals cleared, 'CMOD' 1.
    virtual void Reset();
    virtual void SetOperationsNbr(uint32_t count);
    virtual uint32_t GetOperationsNbr() const { return mOperationsNbr; }
    virtual void SetTotaux(const ExtMontantSet& totaux);
    virtual void GetTotaux(ExtMontantSet* totaux) const { *totaux = mTotaux; }
    virtual void DoUserPreferences() {}
    uint32_t GetMainDeviseCode() override;

    // Derived modules keep their own views and call these to keep the count, the
    // totals and the 'CMOD' messages.
    virtual void AddOperation(int32_t id, Operation& op);
    virtual void ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp);
    virtual void DeleteOperation(int32_t id, Operation& op);
    virtual void AddSousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& sousOp);
    virtual void ModifySousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& oldSousOp,
                                     SousOperation& newSousOp);
    virtual void DeleteSousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& sousOp);

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // 'Oper': the operations count.
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    // The module's place in the account's module list, from 1.
    bool GetObjectIndex(uint32_t& index) override;
    // The text (strings, index) with the account's name in its first place, into title.
    unsigned char* GetNamedTitle(short strings, short index, unsigned char* title);
    // A preview that goes with the module, titled as the module's window and placed by
    // the account's window positions; none when the account keeps no positions.
    CPPrintPreview* MakePrintPreview(CPPrintable& printable, CPPrintFormat& format) override;

private:
    VUVCompte& mCompte;
    uint32_t mOperationsNbr = 0;
    ExtMontantSet mTotaux;
};

// Brings an account's open module to the front, or makes one (make()) and opens it in its
// own window (open(module)); a failure while opening deletes it, then goes on.
template <class Make, class Open> void VUVShowCompteModule(VUVModule* shown, Make make, Open open) {
    if (shown) {
        shown->MoveToFront();
        return;
    }
    auto* module = make();
    try {
        open(*module);
    } catch (...) {
        delete module;
        throw;
    }
}
