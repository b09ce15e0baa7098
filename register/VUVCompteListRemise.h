// Deposit slips: the selected incoming operations gathered under the account's next
// deposit number. Planned operations become committed, the deposit number may be
// copied into their cheque numbers (the cheque number then kept in front of the
// label), and a deposit-slip document may be filled in from a model.
#pragma once

#include "records/ApplyRecord.h"
#include "register/VUVCompteListAction.h"
#include "ui/CPDialog.h"

#include <memory>
#include <unordered_map>

class CPDialogCheckBox;
class CPDialogTextItem;

enum : short {
    kVUVRemiseDialogId = 1030,
    kRemiseNumber = 4,
    kRemiseTotal = 6,
    kRemiseGroup = 7,
    kRemiseLabel = 9,
    kRemiseDate = 11,
    kRemiseMode = 13,
    kRemiseModeButton = 14,
    kRemiseCopyNoRemise = 15,
    kRemiseCopyNoPiece = 16,
    kRemiseEdit = 17,
};

// The deposit number that follows: its trailing run of digits plus one, a carry
// lengthening the run ("A99" gives "A100"); characters before the run kept. A number
// that does not end in a digit is unchanged. false, number untouched, when the next
// number would pass maxLength characters.
bool VUVNextRemiseNumber(unsigned char* number, short maxLength);

// What the deposit dialog shows and gives back.
struct VUVRemiseChoices {
    Str255 number = {0};
    bool group = false;
    Str255 label = {0};
    CPDate date = 0;
    CPResID mode = 0;
    bool copyNoRemise = false;
    bool copyNoPiece = false;
    bool edit = false;
};

class VUVCompteListRemiseDialog : public CPDialog {
public:
    VUVCompteListRemiseDialog(uint32_t lines, double total, const VUVRemiseChoices& choices);
    ~VUVCompteListRemiseDialog() override;

    // Runs until OK with valid items (true, choices written) or Cancel.
    bool Run(VUVRemiseChoices& choices);
    // OK pressed: false while it is disabled or an item is invalid.
    bool Store(VUVRemiseChoices& choices);
    // OK only while the group or document box is ticked; the cheque-number box only
    // while the deposit-number box is.
    void UpdateStates();

    CPDialogTextItem& Number() { return *mNumber; }
    CPDialogCheckBox& CopyNoRemise() { return *mCopyNoRemise; }
    CPDialogCheckBox& CopyNoPiece() { return *mCopyNoPiece; }
    CPDialogCheckBox& Edit() { return *mEdit; }

private:
    VUVRemiseChoices mChoices;
    std::unique_ptr<CPDialogTextItem> mNumber;
    std::unique_ptr<CPDialogCheckBox> mGroup, mCopyNoRemise, mCopyNoPiece, mEdit;
};

class VUVCompteListRemiserAction : public VUVCompteListAction {
public:
    explicit VUVCompteListRemiserAction(VUVCompteList& list);
    // true when something was changed; the new deposit number is then stored.
    bool DoAction() override;

    // What a deposit-slip model's variables read.
    struct DocData {
        VUVCompte* compte;
        VUVCompteList* list;
        const RemiseInfos* infos;
        CPDate date;
        double total;
        const CPArray_T<ListDataItem>* selection;
        int16_t line; // the current line, from 1 once the first next-line variable is read
        const std::unordered_map<OpRefnum, int32_t>* ids;
    };
    // The deposit's variables (string list 401), else the account's document variables.
    static bool sListDocVariables(const unsigned char* name, unsigned char* value, void* data, uint32_t kind);

private:
    using SelectedIds = std::unordered_map<OpRefnum, int32_t>;

    // The selection keeps its operation lines only, as the document's line numbers count.
    void KeepOperationLines();
    // Each selected operation still there, in selection order, with its id.
    template <class Visit>
    void ForEachSelected(const SelectedIds& ids, Visit visit);
    // The total of the selection; false, having said so, when the deposit cannot or
    // should not be made (a reconciled operation, or expenses the user keeps out).
    bool AddUp(const SelectedIds& ids, double* total);
    // Planned operations become committed, valued today when they have no value date.
    bool CommitPlanned(const SelectedIds& ids, CPDate today);
    // The deposit number into the cheque field and the cheque number before the label,
    // as chosen.
    bool CopyNumbers(const SelectedIds& ids, const VUVRemiseChoices& choices);
};
