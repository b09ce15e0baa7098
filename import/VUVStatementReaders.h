// The frame every statement-file reader plugs into. A format is a recognition test
// and a reader: the tests are tried in their order, the first that says yes reads the
// whole file into plain lines, and only then does the account's data file take them,
// so that a file that cannot be read leaves nothing behind. A file no test recognises
// is read as QIF with the usual settings.
#pragma once

#include "core/CPString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPStream;
class CPTabCrStream;
class CPCSVStream;
struct FSSpec;

// One line of a statement file, in the account's terms once read.
struct VUVStatementLine {
    enum : uint8_t { kOperation = 2, kCarte = 3 };
    uint8_t kind = kOperation;
    uint32_t date = 0;
    double montant = 0;
    uint32_t devise = 0; // the line's currency; 0: the account's
    Str255 libelle = {};
    Str255 numero = {};
    Str255 memo = {};
    // The statement of the file the line belongs to, from 1 (content.accounts); 0: none.
    uint32_t account = 0;
    // The bank balance after this line, recorded with the line's date when it is loaded.
    bool hasSolde = false;
    double solde = 0;
};

// The lines of a file, kept packed: each line's numbers and its three texts at their
// own length, so that a large statement takes about the room its lines are written in
// rather than three full strings a line. Lines are given back unpacked, by value.
class VUVStatementLines {
public:
    void push_back(const VUVStatementLine& line);
    size_t size() const { return mStarts.size(); }
    bool empty() const { return mStarts.empty(); }
    void reserve(size_t lines) { mStarts.reserve(lines); }
    // The line at index (from 0) into line, whose texts are overwritten.
    void Get(size_t index, VUVStatementLine& line) const;
    VUVStatementLine operator[](size_t index) const;
    // The lines for which drop answers true go, in one pass.
    void EraseIf(const std::function<bool(const VUVStatementLine&)>& drop);

    class const_iterator {
    public:
        const_iterator(const VUVStatementLines& lines, size_t index) : mLines(&lines), mIndex(index) {}
        VUVStatementLine operator*() const { return (*mLines)[mIndex]; }
        const_iterator& operator++() {
            ++mIndex;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return mIndex == other.mIndex; }

    private:
        const VUVStatementLines* mLines;
        size_t mIndex;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

private:
    std::string mBytes;
    std::vector<size_t> mStarts; // each line's first byte in mBytes
};

// One statement of a file that holds several, each naming its bank account or card.
struct VUVStatementAccount {
    Str255 numero = {};
    bool carte = false;
    bool hasSolde = false;
    uint32_t soldeDate = 0; // 0: the time of the load
    double solde = 0;
};

// What a file that gave no line was found to hold, for the message that says so.
enum class VUVStatementHolds : uint8_t {
    kNothingKnown,  // nothing more than that no line was found
    kSignOnOnly,    // only the opening of a session with the bank
    kInvestment,    // only securities statements
    kEmptyBank,     // a bank statement without a line or a balance
    kEmptyCard,     // a card statement without a line
    kNoStatement,   // other messages, no statement
};

// What a reader found in a file.
struct VUVStatementContent {
    // The name of the format that read the file.
    const char* format = "";
    VUVStatementHolds holds = VUVStatementHolds::kNothingKnown;
    VUVStatementLines lines;
    bool hasSolde = false;
    uint32_t soldeDate = 0;
    double solde = 0;
    // The bank account the file names; empty when it names none.
    Str255 numeroCompte = {};
    // The statements of a file that gives one per account; a bank statement of another
    // account than the one loaded is passed over, with its lines and balance.
    std::vector<VUVStatementAccount> accounts;
    // The balance is dated with the newest line loaded (the last import date when none).
    bool soldeAtNewest = false;
};

// The file as the tests and readers see it: the bytes, a TAB/CR field stream (CR
// only) and a CSV field stream with ";" over them, each at position 0 when handed on.
struct VUVStatementStreams {
    const FSSpec& file;
    CPStream& bytes;
    CPTabCrStream& tabCr;
    CPCSVStream& csv;
    bool monthFirst = false; // the caller's order of dates for a QIF file read by default
    uint32_t compteDevise = 0; // the loaded account's currency; 0: the group's
    const unsigned char* numeroCompte = nullptr; // the loaded account's bank number, when known
};

// What a test learnt of a file for its reader (the QIF test's dialect, for one).
struct VUVStatementProbe {
    uint8_t accountType = 1;
    uint8_t format = 1;
    uint8_t encoding = 1;
    bool monthFirst = false;
};

struct VUVStatementFormat {
    short order = 0;          // the place among the tests, from 1
    const char* name = "";
    // Never throws; leaves the streams at position 0.
    bool (*recognise)(VUVStatementStreams& streams, VUVStatementProbe& probe) = nullptr;
    // Reads every line. Errors are thrown as CPException (code 1, a text of list 258:
    // 9 a date, 11 an amount); line (may be null) then tells the line of the file.
    void (*read)(VUVStatementStreams& streams, const VUVStatementProbe& probe, VUVStatementContent& content,
                 uint32_t* line) = nullptr;
};

// Adds a format at its place among the others (a format of the same order is replaced).
void VUVRegisterStatementFormat(const VUVStatementFormat& format);
// The formats by order; QIF is always there.
const std::vector<VUVStatementFormat>& VUVStatementFormats();

// What went wrong in a load: the code (1 for a text of ours), its text and the line of
// the statement file when known (0 otherwise).
struct VUVStatementLoadError {
    int16_t code = 0;
    Str255 text = {};
    uint32_t line = 0;
    bool unknownFormat = false; // the file is in no format the program reads
    bool otherAccount = false;  // the file names another bank account
    bool noLine = false;        // the file was read whole and gave no line nor balance
};

// Reads a statement file: recognition in order, then the reader; a file no test
// recognises is read as QIF (bank account, standard layout, Windows text). true with
// recognised set when a test said yes. Throws what the reader throws.
bool VUVReadStatementFile(const FSSpec& file, bool monthFirst, VUVStatementContent& content, bool* recognised,
                          uint32_t* line, uint32_t compteDevise = 0, const unsigned char* numeroCompte = nullptr);
// The name of the first format whose test recognises the file ("OFX", "QIF"…), null
// when none does (the load would read it as QIF by default). Never throws.
const char* VUVRecogniseStatementFile(const FSSpec& file);
// An amount in the currency devise (0: the account's) in the account's currency,
// through the group's table; unchanged when the group does not know the currency.
double VUVStatementToCompte(uint32_t devise, double montant, uint32_t compteDevise);

// Keeps the lines and balance of the statements of the bank account numbered mine (an
// empty number keeps all; card statements are always kept); the balance becomes the
// last kept bank statement's. false when the file has bank statements and none is of
// that account. A file without statements is left alone.
bool VUVKeepStatementsOf(VUVStatementContent& content, const unsigned char* mine);
// A bank account number's letters (upper case) and digits, leading zeros left out.
std::string VUVSignificantNumero(const unsigned char* numero);
// Bank account numbers compared without spaces, punctuation, case or leading zeros.
bool VUVSameNumeroCompte(const unsigned char* a, const unsigned char* b);
// The line (from 1) of the stream's last byte before marker, line ends not counted
// as bytes of a line; for messages only (it reads the stream from its start).
uint32_t VUVStatementLineBefore(CPStream& stream, int32_t marker);
