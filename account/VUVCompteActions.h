// The account's undo journal: every user change to operations and split lines goes
// through a VUVCompteAction, which makes the change, records enough to reverse it and
// replays its items backwards (undo) and forwards (redo). The editing actions of the
// account are built on it.
#pragma once

#include "account/VUVCompte.h"
#include "core/CPArray.h"
#include "core/CPCommandHandler.h"
#include "records/ApplyRecord.h"
#include "records/CPComptaEcriture.h"
#include "records/OperationAuto.h"

#include <map>
#include <memory>

class CPImExStructure;
class VUVOperationEditor;
struct VUVOperationDialogResult;

// What a data action's reference points to.
using CompteDataType = uint8_t;
enum : CompteDataType { kCompteDataOperation = 1, kCompteDataSousOperation = 2 };

// A custom undoable change of the account, kept by the journal that holds it.
class VUVCompteActionExtra {
public:
    explicit VUVCompteActionExtra(VUVCompte& compte) : mCompte(compte) {}
    virtual ~VUVCompteActionExtra() = default;
    VUVCompteActionExtra(const VUVCompteActionExtra&) = delete;
    VUVCompteActionExtra& operator=(const VUVCompteActionExtra&) = delete;
    virtual void UndoAction() = 0;
    virtual void RedoAction() = 0;

protected:
    VUVCompte& mCompte;
};

// The cheque-deposit settings: the current ones are remembered, the new ones applied.
class VUVCompteRemiseChange : public VUVCompteActionExtra {
public:
    VUVCompteRemiseChange(VUVCompte& compte, const RemiseInfos& infos);
    void UndoAction() override { mCompte.SetRemiseInfos(mOld); }
    void RedoAction() override { mCompte.SetRemiseInfos(mNew); }

private:
    RemiseInfos mNew, mOld;
};

// The account's opening values (carried-forward balances): the current ones are
// remembered, the new ones applied.
class VUVCompteReportChange : public VUVCompteActionExtra {
public:
    VUVCompteReportChange(VUVCompte& compte, const MontantSet& values);
    void UndoAction() override { mCompte.SetReportValues(mOld); }
    void RedoAction() override { mCompte.SetReportValues(mNew); }

private:
    MontantSet mNew, mOld;
};

// A scheduled operation written back with a new amount: the old record is remembered,
// the new one written.
class VUVCompteOpAutoChange : public VUVCompteActionExtra {
public:
    VUVCompteOpAutoChange(VUVCompte& compte, short id, const OperationAuto& newAuto);
    void UndoAction() override { Write(mOld); }
    void RedoAction() override { Write(mNew); }

private:
    void Write(const OperationAuto& record);
    short mId;
    OperationAuto mNew, mOld;
};

enum : int32_t {
    kVUVActionAddOperation = 1,
    kVUVActionModifyOperation = 2,
    kVUVActionDeleteOperation = 3,
    kVUVActionAddSousOperation = 4,
    kVUVActionModifySousOperation = 5,
    kVUVActionDeleteSousOperation = 6,
    kVUVActionExtra = 1000
};

struct VUVCompteActionItem {
    // Operation and split built from the account's defaults, or the records' own
    // defaults without an account.
    explicit VUVCompteActionItem(VUVCompte* compte = nullptr);

    int32_t kind = 0;
    int32_t operationId = 0;
    Operation operation;
    bool withOperation = false; // split kinds: belongs to the operation added or deleted nearby
    int32_t sousOpId = 0;
    SousOperation sousOp;
    VUVCompteActionExtra* extra = nullptr; // owned by the journal
};

class VUVCompteAction : public CPAction {
public:
    VUVCompteAction(VUVCompte& compte, short undoList, short undoIndex, short redoList, short redoIndex);
    ~VUVCompteAction() override;
    VUVCompteAction(const VUVCompteAction&) = delete;
    VUVCompteAction& operator=(const VUVCompteAction&) = delete;

    bool DoAction() override { return false; }
    bool UndoAction() override;
    bool RedoAction() override;

    // The lock-date rule; with alert, a refusal is shown (list 351, 35 to 37).
    virtual bool CanAddOperation(const Operation& op, bool alert);
    virtual bool CanModifyOperation(const Operation& oldOp, const Operation& newOp, bool alert);
    virtual bool CanDeleteOperation(const Operation& op, bool alert);

    // Each makes the change on the account and then appends its item; a lock-date
    // refusal throws before anything is appended.
    virtual void AddOperation(Operation& op, int32_t* id);
    virtual void ModifyOperation(int32_t id, Operation& op, bool askScheduled);
    virtual void DeleteOperation(int32_t id);
    virtual void AddSousOperation(int32_t opId, SousOperation& sousOp, int32_t* sousOpId, bool withOperation);
    virtual void ModifySousOperation(int32_t opId, SousOperation& sousOp, int32_t sousOpId,
                                     bool withOperation);
    virtual void DeleteSousOperation(int32_t opId, int32_t sousOpId, bool withOperation);
    // Takes ownership.
    virtual void AddExtraAction(VUVCompteActionExtra* extra);
    virtual void SetRemiseInfos(RemiseInfos& infos);
    // One split per item, rate by rate; extra splits are zeroed, not deleted.
    virtual void SetTVAMultiples(int32_t opId, CPArray_T<KMBTVAMultipleItem>& items);

    VUVCompte& GetCompte() const { return mCompte; }
    uint32_t GetNbOfItems() const { return mItems.GetNumItems(); }
    // Item n, from 1.
    VUVCompteActionItem GetItem(uint32_t n) const;

protected:
    void Append(const VUVCompteActionItem& item) { mItems.AddItem(item); }
    // The live operation of that number, for split items.
    bool FindLiveOperation(const SousOperation& sousOp, int32_t* id);
    // Undoes (walking back) or redoes (walking forward) every item.
    bool Replay(bool undo);
    void AskScheduled(int32_t id, Operation& op, const Operation& oldOp);
    // After splits were entered: an operation without a VAT rate whose splits cover its
    // amount but not its VAT may take the splits' VAT, when the user agrees. The change
    // goes straight to the account, outside the journal.
    void AskSousOpsTVA(int32_t opId);
    // Splits entered one after another in the split dialog, each proposed with what the
    // operation's splits leave, until cancelled; true when one was added.
    bool EnterSousOperations(int32_t opId, bool withOperation);
    // What the operation dialog asked to go on with: the splits typed in the split dialog
    // (then the VAT question), or those of the chosen predefined operation.
    void ContinueWithSplits(int32_t opId, bool splitButton, short predefinedId, bool withOperation,
                            bool predefinedMarked);

    // What follows an operation entered in the operation dialog: the splits it asked for
    // (typed, or the chosen predefined operation's), the operation shown again in edit
    // mode as long as it asks for more, its VAT by rate and its transfer. false when the
    // dialog shown again was cancelled.
    bool FinishEntry(VUVOperationEditor& dialog, int32_t id, Operation& op, VUVOperationDialogResult& result,
                     bool& severalRates, CPArray_T<KMBTVAMultipleItem>& rates);

    // The note and enclosure of item n's line, kept as the line goes and put back with it.
    void KeepAttachments(uint32_t n, int32_t opId, int32_t sousOpId);
    VUVCompteAttachments* KeptAttachments(uint32_t n);

    VUVCompte& mCompte;
    CPArray_T<VUVCompteActionItem> mItems;
    std::map<uint32_t, std::unique_ptr<VUVCompteAttachments>> mAttachments;
};

// The actions that go through the operation and split dialogs. Operations are entered
// one after another until the dialog is cancelled.
class VUVCompteAddOperationsAction : public VUVCompteAction {
public:
    VUVCompteAddOperationsAction(VUVCompte& compte, bool isATitre);
    bool DoAction() override;

private:
    bool mIsATitre;
};

// Splits entered one after another in the split dialog, each proposed with what the
// operation's splits leave; a cancel ends. true when at least one was added.
class VUVCompteAddSsOperationAction : public VUVCompteAction {
public:
    VUVCompteAddSsOperationAction(VUVCompte& compte, int32_t opId);
    bool DoAction() override;

private:
    int32_t mOpId;
};

// One operation edited in the operation dialog. With a result, the dialog offers to go
// on with the previous or the next operation, and *result says which was asked: -1,
// +1, or 0 for neither.
class VUVCompteEditOperationAction : public VUVCompteAction {
public:
    VUVCompteEditOperationAction(VUVCompte& compte, int32_t opId, const void* firstItem, short* result = nullptr);
    bool DoAction() override;

private:
    int32_t mOpId;
    [[maybe_unused]] const void* mFirstItem; // the dialog item to select first, not owned
    short* mResult;                          // not owned
};

// One split edited in the split dialog; true when confirmed.
class VUVCompteEditSsOperationAction : public VUVCompteAction {
public:
    VUVCompteEditSsOperationAction(VUVCompte& compte, int32_t opId, int32_t sousOpId);
    bool DoAction() override;

private:
    int32_t mOpId, mSousOpId;
};

// Pushes overdue planned operations to tomorrow.
class VUVCompteAdjustOpPrevuesAction : public VUVCompteAction {
public:
    explicit VUVCompteAdjustOpPrevuesAction(VUVCompte& compte);
    bool DoAction() override;
};

// Moves value dates out of the reconciled past.
class VUVCompteAdjustDatesPointageAction : public VUVCompteAction {
public:
    explicit VUVCompteAdjustDatesPointageAction(VUVCompte& compte);
    bool DoAction() override;
};

// References to operations or split lines of one account.
struct VUVCompteActionData {
    CompteDataType type = kCompteDataOperation;
    uint8_t pad = 0;
    int32_t operationId = 0;
    int32_t sousOpId = 0;
};

class VUVCompteDataAction : public VUVCompteAction {
public:
    using VUVCompteAction::VUVCompteAction;
    virtual void AddData(const VUVCompteActionData& data) { mData.AddItem(data); }
    virtual short GetDataNbr() const { return short(mData.GetNumItems()); }
    // Item n (from 1) and its type.
    virtual CompteDataType GetNthData(short n, VUVCompteActionData& data) const;

private:
    CPArray_T<VUVCompteActionData> mData;
};

// References to operations of several accounts.
struct VUVComptesActionData {
    VUVCompte* compte = nullptr;
    CompteDataType type = kCompteDataOperation;
    uint8_t pad = 0;
    int32_t operationId = 0;
    int32_t sousOpId = 0;
};

class VUVComptesDataAction : public CPAction {
public:
    VUVComptesDataAction(short undoList, short undoIndex, short redoList, short redoIndex)
        : CPAction(undoList, undoIndex, redoList, redoIndex) {}
    virtual void AddData(const VUVComptesActionData& data) { mData.AddItem(data); }
    virtual short GetDataNbr() const { return short(mData.GetNumItems()); }
    virtual CompteDataType GetNthData(short n, VUVComptesActionData& data) const;

protected:
    CPArray_T<VUVComptesActionData> mData;
};

// Copies the referenced operations, with their split lines, to the clipboard as text.
// Never posted as undoable: DoAction answers false.
class VUVComptesCopyAction : public VUVComptesDataAction {
public:
    explicit VUVComptesCopyAction(const CPImExStructure& columns)
        : VUVComptesDataAction(0, 0, 0, 0), mColumns(columns) {}
    bool DoAction() override;

private:
    const CPImExStructure& mColumns; // not owned
};
