// The texts of an operation list's cells that the account's list, the standard lists
// and the detail window write alike: a record's name, a security quantity, a VAT
// percentage, the columns read the same way from an operation or its split line.
#pragma once

#include "core/CPResourceSet.h"
#include "records/RecordConventions.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CPListHeader;
class VUVCompte;
struct Operation;
struct SousOperation;

// text as a Pascal string, cut at 255 bytes.
void VUVPascalText(unsigned char* out, const std::string& text);
// A Pascal string stored in a field of capacity bytes: never read past the field.
void VUVCopyPascal(unsigned char* out, const unsigned char* in, size_t capacity);

// The record's name in its set; empty for id 0 or a record the set does not have.
void VUVRecordNameText(CPResourceSet* set, CPResID id, unsigned char* text);

// A quantity with its decimals, less the zeros that end them (and a lone separator).
void VUVQuantityText(double value, short decimals, unsigned char* text);

// VAT x 100 / (amount - VAT) with 2 decimals; empty when the VAT or the net is about 0.
void VUVVatPercentageText(double amount, double vat, unsigned char* text);

// What a screen reader hears for a cell drawn as a mark: the status's name, or the title of
// the note's or enclosure's column in header; text as it is for another column.
void VUVAccessibleMarkText(CPListHeader* header, short column, uint8_t status, unsigned char* text);

// The open group's number format, as a list draws its amounts and security quantities;
// left as they are without a group.
void VUVReadLineNumbers(short* decimals, bool* thousands, short* titresDecimals);

// Which part of an operation a list's line shows.
enum class VUVLinePart : uint8_t { kOperation, kSplit, kRemainder };

// One line of a list of operations: the operation, and the split line when it shows one.
struct VUVOperationLine {
    VUVCompte& compte;
    const Operation& op;
    const SousOperation& sousOp; // read on a split line's only
    VUVLinePart part;
    short titresDecimals;
};

// The cell of column (the standard list's column ids, which the register's and the
// detail's share) that every list of operations writes alike: the operation's own fields
// (mode, cheque number, statement, transfer, creation and change dates, quantity, voucher
// number, the status's mark) on an operation's line; the records it names (category, third party, deal,
// allocation) and its month from the split line on a split line's, from the operation
// otherwise; the label and the VAT percentage of an operation or a split line. False for
// any other column, text left as it is.
bool VUVOperationColumnText(const VUVOperationLine& line, short column, unsigned char* text);
