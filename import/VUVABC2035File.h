// The "2035" export of another accounting program: a TAB-separated text file, Mac Roman
// byte for byte, one record a line, the kind in the first field. It lists the practice's
// chart (bank accounts, income and expense accounts, VAT accounts, third parties), its
// fixed assets, its recurring entries and the entries of the year, bordereaux with their
// lines among them. The whole file is read into seven lists before the group is touched:
// a line that cannot be read refuses the file, naming the line and the field.
#pragma once

#include "core/CPException.h"
#include "core/CPString.h"

#include <cstdint>
#include <vector>

class CPTabCrStream;
struct FSSpec;

using ABCStr63 = unsigned char[64];
using ABCStr31 = unsigned char[32];

// A bank account of the chart ("C" … "Financiers").
struct ABCCompte {
    Str255 nom = {};
    Str255 numeroComptable = {};
    ABCStr31 nomBanque = {};
    ABCStr31 codeBanque = {};
    ABCStr31 codeGuichet = {};
    ABCStr31 numeroCompteBancaire = {};
    ABCStr31 cleRib = {};
    double soldeOuverture = 0;
};

// An income or expense account.
struct ABCCategorie {
    Str255 nom = {};
    Str255 numeroComptable = {};
    Str255 famille = {};
    bool estDepense = false;
};

// The account of a third party.
struct ABCTiers {
    Str255 nom = {};
    Str255 numeroComptable = {};
};

// A VAT account.
struct ABCTVA {
    Str255 nom = {};
    Str255 numeroComptable = {};
    double valeurTaux = 0;
};

// A fixed asset.
struct ABCImmo {
    uint32_t dateAcquisition = 0;
    Str255 nom = {};
    double valeurAcquisition = 0;
    double tauxAnnuel = 0; // yearly depreciation, percent
    double partProfessionnelle = 100;
    bool estLineaire = true;
};

// A recurring entry ("AD" an expense, "AT" an income).
struct ABCAutomatique {
    int16_t indexCompte = 0; // position in the bank accounts, from 1; 0 for none
    uint32_t prochaineDate = 0;
    ABCStr63 libelle = {};
    Str255 texteMontant = {};
    bool estDepense = false;
    ABCStr63 affectation = {};
    bool enMois = true;
    uint16_t periode = 0;
    uint32_t dateFin = 0; // 0 for none
};

struct ABCVentilation {
    ABCStr63 affectation = {}; // a category, a third party, a VAT account or (transfers) empty
    double montantAffecte = 0;
};

// An entry of the year ("D", "R", "T", "B", "L").
struct ABCOperation {
    int16_t indexCompte = 0;
    bool estVirement = false;
    int16_t indexCompteVirement = 0;
    bool estBordereau = false;
    bool estLigneBordereau = false;
    uint32_t date = 0;
    ABCStr63 piece = {};
    Str255 libelle = {};
    double montantTotal = 0;
    ABCVentilation ventilations[4];
    bool estDepense = false;
    bool estPointe = false;
};

// Everything a file holds, in file order; the private account is the last bank account.
struct VUVABC2035Lists {
    std::vector<ABCCompte> comptes;
    std::vector<ABCCategorie> categories;
    std::vector<ABCTiers> tiers;
    std::vector<ABCTVA> tvas;
    std::vector<ABCImmo> immos;
    std::vector<ABCAutomatique> automatiques;
    std::vector<ABCOperation> operations;
    int16_t prive = 0; // position of the private account
};

// A line of the file that cannot be read: its number (from 1) and the field (from 1).
class VUVABC2035Error : public CPException {
public:
    VUVABC2035Error(uint32_t line, int field, const unsigned char* text)
        : CPException(text), mLine(line), mField(field) {}
    uint32_t GetLine() const { return mLine; }
    int GetField() const { return mField; }

private:
    uint32_t mLine;
    int mField;
};

// The name of the private account, "Privé" in Mac Roman.
extern const unsigned char kABCPrive[];

// true when the file's first field is exactly "#Nom". The file is opened for reading
// only; a file that cannot be opened throws.
bool VUVProIsABC2035ImportFile(const FSSpec& file);
// The same on a stream, left at its start; never throws.
bool VUVIsABC2035Stream(CPTabCrStream& fields);

// Reads the stream from its start to its end into lists, then appends the private
// account. A line with fewer fields than its kind needs, a date or a number that does
// not read, or more bank accounts than positions can name throws VUVABC2035Error (its
// text says the line, the field and why).
void VUVReadABC2035(CPTabCrStream& fields, VUVABC2035Lists& lists);
