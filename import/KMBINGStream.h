// Four more banks' statement exports, fields taken in the file's bytes.
// ING: ';' separated, a title line of five columns, the reader working on a copy of
// the file whose runs of spaces are single spaces. CBSL: TAB separated, a title line
// of eight columns, operations of six fields. Argenta: ';', the account number on the
// first line, ten titles, the wording made of four columns. CBC: ';', ten titles, each
// operation with the balance after it.
#pragma once

#include "core/CPStream.h"
#include "core/CPString.h"
#include "import/KMBDialectFields.h"

#include <cstdint>
#include <memory>

class CPCSVStream;
class CPTabCrStream;

struct INGHeader {};
struct INGEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    double montant = 0;
};

struct CBSLHeader {};
struct CBSLEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    unsigned char numeroCheque[8] = {};
    double montant = 0;
};

struct ArgentaHeader {
    Str255 compte = {};
    Str255 infoCompte = {};
};
struct ArgentaEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    uint32_t devise = 0;
    double montant = 0;
};

struct KMBCBCHeader {
    Str255 compte = {};
};
struct KMBCBCEcriture {
    uint32_t date = 0;
    Str255 libelle = {};
    uint32_t devise = 0;
    double montant = 0;
    double solde = 0;
};

// Readers: GetHeader false when the file is not in the layout; GetEcriture false at the
// end of the statement (the data's end, a line of another shape); an unreadable date
// or amount throws. The recognition tests never throw and leave the stream at its start.
class KMBINGStream {
public:
    // Copies the file from its start.
    explicit KMBINGStream(CPCSVStream* stream);
    ~KMBINGStream();
    static bool IsINGStream(CPCSVStream& stream);
    bool GetHeader(INGHeader* header);
    bool GetEcriture(INGEcriture* ecriture);
    CPStream& Copy() { return *mCopy; }

private:
    std::unique_ptr<CPHandleStream> mCopy;
    std::unique_ptr<KMBDialectFields> mFields;
};

class KMBCBSLStream {
public:
    explicit KMBCBSLStream(CPTabCrStream* stream);
    static bool IsCBSLStream(CPTabCrStream& stream);
    bool GetHeader(CBSLHeader* header);
    bool GetEcriture(CBSLEcriture* ecriture);

private:
    KMBDialectFields mFields;
};

class VUVArgentaStream {
public:
    explicit VUVArgentaStream(CPCSVStream* stream);
    static bool IsArgentaStream(CPCSVStream& stream);
    bool GetHeader(ArgentaHeader* header);
    bool GetEcriture(const ArgentaHeader& header, ArgentaEcriture* ecriture);

private:
    KMBDialectFields mFields;
};

class KMBCBCStream {
public:
    explicit KMBCBCStream(CPCSVStream* stream);
    static bool IsCBCStream(CPCSVStream& stream);
    bool GetHeader(KMBCBCHeader* header);
    bool GetEcriture(const KMBCBCHeader& header, KMBCBCEcriture* ecriture);

private:
    KMBDialectFields mFields;
};
