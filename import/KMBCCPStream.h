// The statement export of a postal bank account, read with TAB or with ';' between
// fields: header lines of a key and a value (account number, kind of statement,
// balance), a title line of four columns, then one operation a line: date, label,
// amount and a column not read. A card statement's amounts are the card's debits.
#pragma once

#include "core/CPString.h"
#include "import/KMBDialectFields.h"

#include <cstdint>

class CPFormattedStream;
class CPTabCrStream;
class CPCSVStream;

struct CCPHeader {
    Str255 numero = {};
    double solde = 0;
    bool carte = false;
};

struct CCPEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    double montant = 0;
};

class KMBCCPStream {
public:
    // csv: the stream separates its fields with ';'.
    KMBCCPStream(CPFormattedStream* stream, bool csv);
    // Never throw; leave the stream at its start.
    static bool IsCCPStream(CPTabCrStream& stream);
    static bool IsCCPStream(CPCSVStream& stream);
    // false when the header does not match; an unreadable balance throws.
    bool GetHeader(CCPHeader* header);
    // false at the end of the statement (the data's end, a line of another shape); an
    // unreadable date or amount throws.
    bool GetEcriture(const CCPHeader& header, CCPEcriture* ecriture);

private:
    // The fields of the next non-empty line (their count, also beyond max); 0 at the end.
    int NextLine(Str255* fields, int max);
    bool KeyValue(Str255* fields);
    KMBDialectFields mFields;
};
