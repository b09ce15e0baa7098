// A business bank's ';' statement export: six header lines (title, account, account
// type, balance date, balance and currency, a free line), a title line of seven
// columns, then one operation a line with its debit and credit apart. Windows text.
#pragma once

#include "core/CPString.h"
#include "import/KMBDialectFields.h"

#include <cstdint>

class CPCSVStream;
struct FSSpec;

struct SGProHeader {
    Str255 intitule = {};
    Str255 compte = {};
    Str255 libelleCompte = {};
    double solde = 0;
    uint32_t dateSolde = 0;
    uint32_t devise = 0;
};

struct SGProEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    double montant = 0;
    uint32_t devise = 0;
};

class KMBSGProStream {
public:
    explicit KMBSGProStream(CPCSVStream* stream);

    // A ".csv" file with the header; never throws, leaves the stream at its start.
    static bool IsSGProStream(const FSSpec& file, CPCSVStream& stream);
    // false when the file lacks the header; an unreadable balance or date throws.
    bool GetHeader(SGProHeader* header);
    // false at the end of the statement (the data's end, an empty line, a line of one
    // field or of another shape).
    bool GetEcriture(SGProEcriture* ecriture);

private:
    KMBDialectFields mFields;
};
