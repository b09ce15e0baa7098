// Three register actions that reshape operations: grouping the selected operations
// into one whose split lines reproduce them, an advance paid on one operation (it
// keeps the advance, a new operation the rest), and one operation cut into equal
// instalments at regular dates. The last two split the operation with Acompte.
#pragma once

#include "register/VUVCompteListAction.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogDateTextItem;
class CPDialogMinMaxLongTextItem;
class CPDialogPopUpItem;
class CPDialogTextItem;
class CPResourceSetComboItem;

enum : short {
    kVUVGrouperDialogId = 1026,
    kGrouperLabel = 4,
    kGrouperDate = 6,
    kGrouperModeText = 8,
    kGrouperModePopUp = 9,
};

enum : short {
    kVUVEchelonnementDialogId = 1007,
    kEchelonnementDate = 4,
    kEchelonnementCount = 6,
    kEchelonnementUnit = 7,
    kEchelonnementNumber = 9,
};

// The label, date and payment mode of the operation a grouping makes. The window's
// title is the proposed label.
class VUVCompteListGrouperDialog : public CPDialog {
public:
    VUVCompteListGrouperDialog(VUVCompte& compte, uint32_t count, double total, const unsigned char* label,
                               CPDate date, short mode);
    ~VUVCompteListGrouperDialog() override;

    // Runs until OK with valid items (the values stored) or Cancel (false).
    bool Run(unsigned char* label, CPDate* date, short* mode);
    // OK pressed: false while an item is invalid (the alert shown).
    bool Store(unsigned char* label, CPDate* date, short* mode);

    CPDialogTextItem& Label() { return *mLabel; }
    CPDialogDateTextItem& Date() { return *mDate; }
    CPResourceSetComboItem& Mode() { return *mMode; }

private:
    std::unique_ptr<CPDialogTextItem> mLabel;
    std::unique_ptr<CPDialogDateTextItem> mDate;
    std::unique_ptr<CPResourceSetComboItem> mMode;
    Point mChooserPlace{-1, -1}; // where the modes' list opens without a group
};

// Runs the grouping dialog; true on OK with the values changed.
bool VUVCompteListGrouperDialogRun(VUVCompte& compte, uint32_t count, double total, unsigned char* label,
                                   CPDate* date, short* mode);

// The choices of an instalment plan.
struct VUVEchelonnementChoices {
    CPDate first = 0;  // the first instalment after the operation itself
    short count = 1;   // periods between instalments
    TimeUnit unit = 5; // months (3 days to 7 years)
    short number = 12; // instalments, the operation itself included
};

// The first date, the period and the number of instalments. OK is enabled while the
// date is set, the period is at least 1 and there are at least 2 instalments.
class VUVCompteEchelonnementDialog : public CPDialog {
public:
    explicit VUVCompteEchelonnementDialog(const VUVEchelonnementChoices& choices);
    ~VUVCompteEchelonnementDialog() override;

    bool Run(VUVEchelonnementChoices& choices);
    bool Store(VUVEchelonnementChoices& choices);
    // OK's state from what the items hold.
    void UpdateStates();

    CPDialogDateTextItem& Date() { return *mDate; }
    CPDialogMinMaxLongTextItem& Count() { return *mCount; }
    CPDialogPopUpItem& Unit() { return *mUnit; }
    CPDialogMinMaxLongTextItem& Number() { return *mNumber; }

private:
    std::unique_ptr<CPDialogDateTextItem> mDate;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mCount;
    std::unique_ptr<CPDialogPopUpItem> mUnit;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mNumber;
};

class VUVCompteListGrouperAction : public VUVCompteListAction {
public:
    explicit VUVCompteListGrouperAction(VUVCompteList& list);
    // true when the operations were grouped.
    bool DoAction() override;

private:
    // The operations being grouped and what the group takes of them.
    struct Grouping;

    // The selection's operations, kept as the selection undo gives back.
    void ReadSelection(Grouping& grouping);
    // Their totals; false, having said so, when reconciled and unreconciled are mixed.
    bool AddUp(Grouping& grouping);
    // The group's operation, new or the one that already had splits: its id.
    int32_t StoreGroup(const Grouping& grouping);
    // Every grouped operation (what its splits leave, then each split) becomes splits of
    // the group, and goes.
    void MoveIntoGroup(const Grouping& grouping, int32_t groupId);
    void AddSplit(const Grouping& grouping, int32_t groupId, const SousOperation& from, const unsigned char* text,
                  int32_t opId, int32_t sousOpId);
    // The group's line, selected alone where the register shows it.
    void SelectGroupLine(int32_t groupId);
};

class VUVCompteListAcompteAction : public VUVCompteListAction {
public:
    explicit VUVCompteListAcompteAction(VUVCompteList& list);
    // true when the advance was split off.
    bool DoAction() override;
};

class VUVCompteListEchelonnementAction : public VUVCompteListAction {
public:
    explicit VUVCompteListEchelonnementAction(VUVCompteList& list);
    bool DoAction() override;

    const VUVEchelonnementChoices& GetChoices() const { return mChoices; }

private:
    OpRefnum mNumber = 0; // the operation cut
    Operation mOperation; // as it was read
    VUVEchelonnementChoices mChoices;
};

// Whether an operation can be split into a part and a rest: not reconciled, not
// without funds movement, not a securities operation, and not of a zero amount.
bool VUVCanSplitOperation(const Operation& op);
