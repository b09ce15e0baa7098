// Moving piece numbers into their own field: older entries kept the voucher's number at
// the start of the label ("F2007123 - Loyer") or an invoice number in the cheque field.
#pragma once

#include "records/Operation.h"

#include <string>
#include <unordered_set>

class VUVCompte;
class VUVUserPreferences;

enum : short {
    kVUVNoPieceStrings = 446,
    kVUVNoPieceDoneIndex = 87,
};

// The group's invoice numbers, read once on the first question.
class VUVFactureNumbers {
public:
    explicit VUVFactureNumbers(VUVUserPreferences* group) : mGroup(group) {}
    // Whether some invoice of the group carries exactly this number.
    bool Contains(const unsigned char* numero);

private:
    VUVUserPreferences* mGroup;
    bool mLoaded = false;
    std::unordered_set<std::string> mNumbers;
};

// Both moves on one operation: a piece number leading the label, then an invoice
// number in the cheque field (asked of numbers, which may be null: no invoices). true
// when the operation changed.
bool VUVUpdateOperationNoPiece(Operation& op, VUVFactureNumbers* numbers);

// Runs the moves over every operation of the account, writes the changed ones back and
// tells the user it is done. Operations of the locked period are left as they are.
void VUVUpdateNoPiece(VUVUserPreferences& group, VUVCompte& account);
