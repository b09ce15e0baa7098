// Bank statements in the French banks' interchange layout, delivered as a ';' text
// file: a line of column titles, then one record a line and one zone a column (20
// columns). Of the records, new balances (07), operations (04) and their complements
// (05) are read; the others are passed over. The text is Windows-1252.
#pragma once

#include "core/CPString.h"
#include "platform/PlatformTypes.h"

#include <cstdint>

class CPCSVStream;
struct FSSpec;

struct CFONBHeader {
    Str255 numeroCompte = {};
    double solde = 0;
    uint32_t soldeDate = 0;
    uint32_t devise = 0;
};

struct CFONBEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    double montant = 0;
    uint32_t devise = 0;
    unsigned char numero[8] = {};
};

class KMBCFONBStream {
public:
    explicit KMBCFONBStream(CPCSVStream& stream);

    // A ".csv" file whose first zone is the title "Code Enregistrement". Leaves the
    // stream at position 0; never throws.
    static bool IsCFONBStream(const FSSpec& file, CPCSVStream& stream);

    // The latest new balance of the file (the first of a day); false when there is
    // none. Leaves the stream at the start of the second line.
    bool GetHeader(CFONBHeader* header);
    // The next operation with its complements; false at the end of the statement (the
    // end of the file, a line "Fin du Relevé" or an empty line).
    bool GetEcriture(CFONBEcriture* ecriture);

    // The line (from 1) read last, for messages.
    uint32_t GetLine() const { return mLine; }

private:
    enum class Line { kEnd, kEmpty, kRecord };
    // One line of 20 zones; a line of another count throws (list 258 item 16).
    Line ReadLine(bool* endOfData);

    CPCSVStream& mStream;
    Str255 mZones[20];
    uint32_t mLine = 0;
    bool mEnded = false; // the statement's end was read
};
