// The statement export of a bank's online service: after a three-line header naming
// the service, account blocks each followed by their entries, in lines coded by their
// first letter. A block: [kind, L label, C account number, E card number, I balance,
// $ currency; an entry: D date, L label, M amount in the block's currency, N amount
// in the entry's own currency, $ that currency. A line "|" ends a block or entry with
// an entry of the same account after it, a line "]" ends the account. Windows text.
#pragma once

#include "core/CPString.h"
#include "import/KMBDialectFields.h"

#include <cstdint>

class CPTabCrStream;

struct CIMHeader {
    Str255 lines[3] = {};
};

struct CIMAccount {
    enum : uint8_t { kNone = 0, kCourant = 1, kEncours = 2, kDepot = 3 };
    uint8_t kind = kNone;
    Str255 libelle = {};
    Str255 numero = {};
    uint32_t devise = 0;
    double solde = 0;
    unsigned char carte[21] = {};
};

struct CIMEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    double montant = 0;     // in the block's currency
    uint32_t devise = 0;    // the entry's own currency
    double montantDevise = 0; // in that currency
};

class KMBCIMStream {
public:
    explicit KMBCIMStream(CPTabCrStream* stream);

    // The first line names the service; never throws, leaves the stream at its start.
    static bool IsCIMStream(CPTabCrStream& stream);
    bool GetHeader(CIMHeader* header);
    // A block, cleared first; false at the end of the data. end: the account has no
    // entry. An unreadable balance throws.
    bool GetAccount(CIMAccount* account, bool* end);
    // An entry, cleared first; the same results. An unreadable date or amount throws.
    bool GetEcriture(CIMEcriture* ecriture, bool* end);
    // Past the next line that ends an account; false at the end of the data.
    bool GoToNextAccount();

private:
    // The next non-empty line in Mac Roman; false at the end of the data.
    bool NextLine(unsigned char* line, bool convert = true);
    // Reads one record's lines up to its end mark ('|': another record follows, ']':
    // the last of its block), each other line handed to field with its code and value.
    template <class Field> bool ReadRecord(bool* end, Field field);
    KMBDialectFields mFields;
};
