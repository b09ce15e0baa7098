// Reconciling the selected operations against a bank statement: each operation line
// not yet reconciled gets status reconciled, a reconciliation date and the statement
// number that the reconciliation dialog confirms; a single operation may take the
// amount printed on the statement. The dialog's choices are remembered in the
// register's settings.
#pragma once

#include "register/VUVCompteListAction.h"
#include "ui/CPDialog.h"

#include <memory>
#include <unordered_map>

class CPDialogCheckBox;
class CPDialogDateTextItem;
class CPDialogNumTextItem;
class CPDialogTextItem;

enum : short {
    kVUVPointageDialogId = 1014,
    kPointageDate = 4,
    kPointageReleve = 6,
    kPointageDebitLabel = 7,
    kPointageCreditLabel = 8,
    kPointageMontant = 9,
    kPointageTotal = 10,
    kPointageKeepDate = 11,
    kPointageRemoveOp = 12,
};

// The account's record numbers of the operations of the lines' operation lines, by
// operation number: one walk of the account, however many lines.
std::unordered_map<OpRefnum, int32_t> VUVIndexSelectedOperations(VUVCompte& compte,
                                                                 const CPArray_T<ListDataItem>& lines);

// The records of the lines' operations, read through that index.
class VUVSelectedOperations {
public:
    VUVSelectedOperations(VUVCompte& compte, const CPArray_T<ListDataItem>& lines)
        : mCompte(compte), mIds(VUVIndexSelectedOperations(compte, lines)) {}
    // An operation line's record and record number; false for another line or an
    // operation no longer in the account.
    bool Read(const ListDataItem& item, Operation* op, int32_t* id) const;
    // Calls f(n, item, operation, record number) for each operation line n of lines, in
    // order, whose operation is still in the account, until f answers false; answers
    // whether f never did.
    template <class F> bool ForEach(const CPArray_T<ListDataItem>& lines, F f) const {
        for (uint32_t n = 1; n <= lines.GetNumItems(); ++n) {
            ListDataItem item;
            lines.GetArrayItem(n, &item);
            Operation op;
            int32_t id = 0;
            if (Read(item, &op, &id) && !f(n, item, op, id)) return false;
        }
        return true;
    }
    // Calls f(item, operation, record number) for each of those operations not
    // reconciled, until f answers false.
    template <class F> void ForEachUnreconciled(const CPArray_T<ListDataItem>& lines, F f) const {
        ForEach(lines, [&](uint32_t, const ListDataItem& item, const Operation& op, int32_t id) {
            return op.status == kOpPointe || f(item, op, id);
        });
    }
    // The sum of those operations' amounts, their number in count; each is handed to
    // f(operation) first, while count still says how many came before it.
    template <class F> double SumUnreconciled(const CPArray_T<ListDataItem>& lines, uint32_t* count, F f) const {
        double total = 0;
        *count = 0;
        ForEachUnreconciled(lines, [&](const ListDataItem&, const Operation& op, int32_t) {
            f(op);
            total += op.montant;
            ++*count;
            return true;
        });
        return total;
    }

private:
    VUVCompte& mCompte;
    std::unordered_map<OpRefnum, int32_t> mIds;
};

// The dialog's title followed by " (total : -1 234,50)": the selection's total with its sign.
void VUVTitleWithTotal(CPDialog& dialog, double total);
// While it lives, the dialog stands where the group keeps the operation dialogs' place
// (where it opens, without a group).
class VUVOperationDialogPlace {
public:
    explicit VUVOperationDialogPlace(CPDialog& dialog);

private:
    Point mOwn{-1, -1};
    CPStackDialogPos mPosition;
};

// The operation takes a new amount, its VAT recomputed from its rate (when it has one)
// at the group's decimals.
void VUVSetMontantWithTVA(VUVCompte& compte, Operation& op, double montant, uint16_t decimals);

// Confirms the statement number and date of a reconciliation; with one operation,
// its amount as the statement prints it.
class VUVCompteListPointageDialog : public CPDialog {
public:
    // date: the proposed reconciliation date; total and count: what is reconciled.
    VUVCompteListPointageDialog(VUVCompteList& list, CPDate date, double total, uint32_t count);
    ~VUVCompteListPointageDialog() override;

    // Runs until OK with valid items or Cancel. On OK the choices are stored in the
    // register's settings and *montant gets the amount with the total's sign.
    bool Run(double* montant);
    // OK pressed: false while an item is invalid (the alert shown).
    bool Store(double* montant);

    CPDialogTextItem& Releve() { return *mReleve; }
    CPDialogDateTextItem& Date() { return *mDate; }
    CPDialogNumTextItem& Montant() { return *mMontant; }
    CPDialogCheckBox& KeepDate() { return *mKeepDate; }
    CPDialogCheckBox& RemoveOp() { return *mRemoveOp; }

private:
    VUVCompteList& mList;
    double mTotal;
    std::unique_ptr<CPDialogDateTextItem> mDate;
    std::unique_ptr<CPDialogTextItem> mReleve;
    std::unique_ptr<CPDialogNumTextItem> mMontant;
    std::unique_ptr<CPDialogCheckBox> mKeepDate, mRemoveOp;
};

class VUVCompteListPointerAction : public VUVCompteListAction {
public:
    explicit VUVCompteListPointerAction(VUVCompteList& list);
    // true when at least one operation was reconciled.
    bool DoAction() override;
};
