// The entry dialogs of an account's operations and of their split lines, as the
// account's actions run them: one editor is made for an action and edits one record
// after another. The register's dialogs implement them (register/VUVOperationDialog.h,
// register/VUVSousOperationDialog.h) and the register makes them for the account
// (account/VUVCompteWindows.h).
#pragma once

#include "core/CPArray.h"
#include "records/CPComptaEcriture.h"
#include "records/Operation.h"

#include <cstdint>

// How EditOperation is called: a new operation (add), a copy (add and duplicate), or
// one taken over from downloaded bank data (add and keep imported: its amount, side,
// status, cheque number and value date stay as they came).
struct VUVOperationDialogMode {
    bool add = false;
    bool duplicate = false;
    bool keepImported = false;
};

// What EditOperation gives back besides the record.
struct VUVOperationDialogResult {
    bool splitsWanted = false;   // in: the caller can go on with splits
    bool splitButton = false;    // the dialog ended with "Ventiler…"
    short predefinedOut = 0;     // the predefined operation whose splits the caller applies
    short navigation = 0;        // -1 previous, +1 next (with navigation asked)
};

class VUVOperationEditor {
public:
    virtual ~VUVOperationEditor() = default;
    // true when the user validated. predefinedId: a predefined operation applied at once
    // (0 none); recordNumber: the operation modified (0 for a new one). severalRates and
    // rateLines may be null; amountText (may be null) replaces the record's amount on
    // entry. withNavigation enables the previous and next buttons.
    virtual bool EditOperation(const VUVOperationDialogMode& mode, short predefinedId, int32_t recordNumber,
                               Operation& op, VUVOperationDialogResult& result, bool* severalRates,
                               CPArray_T<KMBTVAMultipleItem>* rateLines, unsigned char* amountText,
                               bool withNavigation) = 0;
};

class VUVSousOperationEditor {
public:
    virtual ~VUVSousOperationEditor() = default;
    // true when confirmed, sousOp then holds the edited split (untouched on cancel).
    // predId: a predefined split applied at once (0: none).
    virtual bool EditSousOperation(bool add, bool duplicate, const Operation& op, short predId,
                                   SousOperation& sousOp) = 0;
};
