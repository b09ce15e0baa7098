// Two English statement exports. CSV1, ',' separated: the account's name, balance
// and available balance, a title line (Date, Transactions, Debits, Credits, Balance),
// one more line, then one operation a line dated "5 May 2009", its amounts possibly
// with a currency sign. CSV2, ';' separated: a line with the customer number, four
// lines not read, the operations with month-first dates, and a last line giving the
// balance ("Account balance"). Fields are taken in the file's bytes.
#pragma once

#include "core/CPString.h"
#include "import/KMBDialectFields.h"

#include <cstdint>

class CPCSVStream;

struct CSV1Header {
    Str255 nomCompte = {};
};

struct CSV1Ecriture {
    uint32_t date = 0;
    Str255 libelle = {};
    uint32_t devise = 0;
    double montant = 0;
    double solde = 0;
};

struct CSV2Header {
    Str255 intitule = {};
    double solde = 0;
};

struct CSV2Ecriture {
    uint32_t date = 0;
    Str255 libelle = {};
    uint32_t devise = 0;
    double montant = 0;
};

class KMBCSV1Stream {
public:
    explicit KMBCSV1Stream(CPCSVStream* stream);
    // Never throws; leaves the stream at its start, its separator ','.
    static bool IsCSV1Stream(CPCSVStream& stream);
    bool GetHeader(CSV1Header* header);
    // false at the end of the statement (also a date without its two spaces); an
    // unreadable amount throws.
    bool GetEcriture(const CSV1Header& header, CSV1Ecriture* ecriture);

private:
    KMBDialectFields mFields;
};

class KMBCSV2Stream {
public:
    explicit KMBCSV2Stream(CPCSVStream* stream);
    // Never throws; leaves the stream at its start, its separator ';'.
    static bool IsCSV2Stream(CPCSVStream& stream);
    // false unless the file ends with its balance line; an unreadable balance throws.
    bool GetHeader(CSV2Header* header);
    bool GetEcriture(const CSV2Header& header, CSV2Ecriture* ecriture);

private:
    KMBDialectFields mFields;
};
