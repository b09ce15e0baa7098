// Credit-transfer order files: the selected expenses of an account written as the
// French interbank fixed-record file of 160 characters a record (a header "03", one
// detail "06" per transfer and a total "08", each ended by CR LF), the checks that
// the selection must pass first, and the register action that asks for the
// remittance data, writes the file and settles the operations.
#pragma once

#include "records/UserCompte.h"
#include "register/VUVCompteListAction.h"

#include <string>

class VUVCompte;

// Strings of the transfer-order file (list, items): the messages of the checks and
// prompts of the action.
enum : short {
    kVUVOrdreVirementStrings = 742,
    kOrdreNotExpenseIndex = 1,
    kOrdreReconciledIndex = 2,
    kOrdreNoTiersIndex = 3,
    kOrdreMissingTiersIndex = 4,
    kOrdreNoRIBIndex = 5,
    kOrdreShortEmitterIndex = 6,
    kOrdreReferencePromptIndex = 7,
    kOrdreDatePromptIndex = 8,
    kOrdreBadDateIndex = 9,
    kOrdreSavePromptIndex = 10,
    kOrdreFileNameIndex = 11,
    kOrdreSettleIndex = 12,
    kOrdreTiersFieldIndex = 13,  // a third party's bank field that no record can hold
    kOrdreCompteFieldIndex = 14, // the account's own
    kOrdreBankCodeIndex = 15,    // names of the three bank fields
    kOrdreBranchIndex = 16,
    kOrdreAccountNumberIndex = 17,
    kOrdreGoneIndex = 18, // a selected operation no longer exists
    kOrdreWriteFailedIndex = 19,
};

// The width of each bank field in the records.
enum : uint8_t { kOrdreBankCodeWidth = 5, kOrdreBranchWidth = 5, kOrdreAccountNumberWidth = 11 };

// The third party an operation's transfer goes to: the account's record of that id,
// or, when it holds no bank details, the group's record of the same name. name is
// its name in the account's table. false when the account has no such record.
bool VUVFindOrdreTiers(VUVCompte& compte, CPResID id, UserTiers* tiers, unsigned char* name);

// The first of the stored bank fields (length byte first, as the records hold them)
// that no transfer record can hold: longer than its positions (a damaged length byte
// included) or holding other than digits and letters. The index of its name in the
// strings above, with its width; 0 when all fit.
short VUVOrdreBadBankField(const unsigned char* etablissement, const unsigned char* guichet,
                           const unsigned char* numeroCompte, uint8_t* width);

// The reference as the file writes it: padded on the left with blanks to 7
// characters, or its last 7 when longer; in place.
void VUVNormaliseOrdreReference(unsigned char* reference);

// The file's whole contents for the operation lines of the selection (other lines are
// skipped), in order. Throws CPException, before anything is written, when a line's
// operation or third party is gone or a bank field cannot be held.
std::string VUVMakeOrdreVirementsFile(VUVCompte& compte, const CPArray_T<ListDataItem>& lines,
                                      const unsigned char* reference, CPDate date);

// Replaces the file with the bytes, or makes it, only once they are all on disk: an
// existing file stays as it was when writing fails. The file gets type 'TEXT' and
// creator 'ttxt'. Throws CPException on failure.
void VUVWriteWholeTextFile(const FSSpec& file, const std::string& bytes);

// The save dialog for a transfer-order file, proposing "Virements <today>.TXT";
// false when cancelled.
bool VUVAskOrdreVirementsFile(FSSpec* file);

// Asks for the remittance reference, the presentation date and the file, writes the
// selected expenses as transfer orders and, when the user agrees, settles them
// (committed, the reference as their cheque number). Never kept for undo.
class VUVListOrdreVirementsAction : public VUVCompteListAction {
public:
    explicit VUVListOrdreVirementsAction(VUVCompteList& list);
    bool DoAction() override;
};
