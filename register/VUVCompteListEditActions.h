// The register's editing actions: new operations entered one after another with
// their splits, new splits of the selected operation, copies of the selected lines,
// deletion, an operation's total set to its splits, split lines moved to another
// operation, the amount of operations in a foreign currency, and a cancelled cheque.
// Every change goes through the account's journal, so one undo takes it back.
#pragma once

#include "register/VUVCompteListAction.h"

class VUVCompteListAddOperationsAction : public VUVCompteListAction {
public:
    // isATitre: securities operations; predefinedId (0: none) serves the first only.
    VUVCompteListAddOperationsAction(VUVCompteList& list, bool isATitre, short predefinedId);
    // true when at least one operation was entered.
    bool DoAction() override;

private:
    // A securities operation's cash counterpart, or else its security's prices.
    void FinishTitre(Operation& op);

    bool mIsATitre;
    short mPredefinedId;
};

// After a securities operation: offers to take its unit price as its security's
// purchase or sale price; says so when the account does not keep the new prices.
void VUVOfferTitrePrices(VUVCompte& compte, const Operation& op);

class VUVCompteListAddSsOperationAction : public VUVCompteListAction {
public:
    // predefinedId (0: none) serves the first split only.
    VUVCompteListAddSsOperationAction(VUVCompteList& list, short predefinedId);
    bool DoAction() override;

private:
    short mPredefinedId;
};

class VUVCompteListDuplicateAction : public VUVCompteListAction {
public:
    explicit VUVCompteListDuplicateAction(VUVCompteList& list);
    bool DoAction() override;

private:
    // false when the dialog was cancelled.
    bool DuplicateOperation(const Operation& source, int32_t sourceId, bool* added);
    bool DuplicateSousOperation(const Operation& op, int32_t opId, const ListDataItem& item, bool* added);
};

class VUVCompteListDeleteAction : public VUVCompteListAction {
public:
    explicit VUVCompteListDeleteAction(VUVCompteList& list);
    bool DoAction() override;
};

class VUVCompteListAjustTotalAction : public VUVCompteListAction {
public:
    explicit VUVCompteListAjustTotalAction(VUVCompteList& list);
    bool DoAction() override;
};

// Split lines dropped onto another operation of the register.
class VUVCompteListMoveSousOpsAction : public VUVCompteListAction {
public:
    VUVCompteListMoveSousOpsAction(VUVCompteList& list, const CPArray_T<ListDataItem>& moved, OpRefnum target);
    bool DoAction() override;

private:
    CPArray_T<ListDataItem> mMoved;
    OpRefnum mTarget;
};

// Records, for the selected lines, their amount in a currency the user chooses. Its
// changes stay in the account and are not offered for undo.
class VUVCompteListFindOriginalMontantAction : public VUVCompteListAction {
public:
    explicit VUVCompteListFindOriginalMontantAction(VUVCompteList& list);
    bool DoAction() override;
};

// A zero, reconciled, fictive operation that uses up the next cheque of a book.
class VUVCompteListChequeAnnuleAction : public VUVCompteAction {
public:
    explicit VUVCompteListChequeAnnuleAction(VUVCompteList& list);
    bool DoAction() override;

private:
    VUVCompteList& mList;
};
