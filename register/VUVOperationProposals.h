// What the operation dialog proposes as the user types: the next cheque number of
// the payment mode's cheque book, the value date of the payment mode, the budget
// month from the account's month rule, and the amount of a securities operation from
// its quantity and the security's price.
#pragma once

#include "records/RecordConventions.h"

#include <string>

class VUVCompte;

// The cheque number for an operation of that status and side, from the book in use
// (*chequier, 0 none: the mode's book, which then becomes the one in use). Numbers
// other operations carry (except skipId) are marked used in the book and passed over,
// at most 501 of them. false when none is proposed: a planned operation, a credit,
// no book, or a book that gives no number.
bool VUVProposeNoCheque(VUVCompte& compte, OpStatus status, MontantType side, short modeId, short* chequier,
                        unsigned char* noCheque, int32_t skipId, short position);

// The value date of the payment mode for that side; the date itself without a rule.
CPDate VUVProposeDatePointe(VUVCompte& compte, CPDate date, short modeId, MontantType side);

// The month the account's default month code gives for the date; false for a code that
// is not relative to the date (the month then stays as it is).
bool VUVProposeMonth(VUVCompte& compte, CPDate date, CPMonth* month);

// quantity × the security's buy price (credit) or sell price (debit); false when the
// security does not exist.
bool VUVProposeTitreMontant(VUVCompte& compte, short titreId, double quantity, bool credit, double* amount);

// An amount as the dialog shows a proposed one: the group's decimals and separator,
// trailing zeros and a trailing decimal separator removed.
std::string VUVShortAmountText(double amount, short decimals, bool thousands);
