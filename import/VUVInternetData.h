// The lines a bank gives an account (statement lines, lines left by the bank's web
// view, outstanding card lines) and the plain text file beside the account that keeps
// them: TAB-separated fields, CR-ended records "SOLD" (date, balance), "OPER" and
// "ECCB" (date, label, amount, number, memo). A line's identity is the offset of its
// record in the file. Markers inside fields keep the line's flags: a label in
// parentheses is forgotten, a card label in braces added, a card number in square
// brackets removed from the card view.
//
// Reading keeps every record it understands and passes over the others (a damaged
// record included); the rewrite copies what it does not understand byte for byte, so
// that nothing the program cannot read is lost.
#pragma once

#include "core/CPString.h"
#include "platform/PlatformTypes.h"

#include <cstdint>
struct FSSpec;
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr uint32_t kVUVDataOperation = CPFourCC("OPER");
constexpr uint32_t kVUVDataCarte = CPFourCC("ECCB");
constexpr uint32_t kVUVDataSolde = CPFourCC("SOLD");

constexpr short kVUVDataNumeroMax = 20;
constexpr short kVUVDataLibelleMax = 64;
// A card line removed from the card view goes for good once it is this old.
constexpr int64_t kVUVDataCarteKeptSeconds = 60 * 86400;

struct VUVInternetDataItem {
    bool deleted = false;
    bool removedFromCard = false; // card lines
    bool forgotten = false;
    bool added = false;           // card lines
    uint32_t filePos = 0;         // offset of the record: the line's identity
    uint32_t kind = 0;            // kVUVDataOperation or kVUVDataCarte
    uint32_t date = 0;
    double montant = 0;
    unsigned char numero[kVUVDataNumeroMax + 1] = {};
    unsigned char libelle[kVUVDataLibelleMax + 1] = {};
    unsigned char memo[kVUVDataLibelleMax + 1] = {};
};

struct VUVInternetDataSort;

// Lines kept packed: each line's numbers in a small record and its three texts at
// their own length, so that many lines take about the room their records take in the
// file rather than three full strings a line. Lines are given back unpacked, by value;
// their numbers and flags are read and set in place.
class VUVInternetDataLines {
public:
    size_t size() const { return mLines.size(); }
    bool empty() const { return mLines.empty(); }
    void reserve(size_t lines, size_t textBytes = 0);
    void clear();
    void push_back(const VUVInternetDataItem& line);
    // The line at index (from 0) into line, whose texts are overwritten.
    void Get(size_t index, VUVInternetDataItem& line) const;
    VUVInternetDataItem operator[](size_t index) const;
    // Every line unpacked, in order.
    std::vector<VUVInternetDataItem> Unpacked() const;

    uint32_t FilePos(size_t index) const { return mLines[index].filePos; }
    uint32_t Date(size_t index) const { return mLines[index].date; }
    double Montant(size_t index) const { return mLines[index].montant; }
    uint32_t Kind(size_t index) const;
    const unsigned char* Numero(size_t index) const { return Text(index, 0); }
    const unsigned char* Libelle(size_t index) const { return Text(index, 1); }
    bool Flag(size_t index, bool VUVInternetDataItem::*flag) const { return mLines[index].flags & Bit(flag); }
    void SetFlag(size_t index, bool VUVInternetDataItem::*flag, bool value);
    void SetFilePos(size_t index, uint32_t filePos) { mLines[index].filePos = filePos; }
    void SetMontant(size_t index, double montant) { mLines[index].montant = montant; }

    // The lines put in an order: order[k] is the place of the line that goes k-th.
    void PutInOrder(const std::vector<uint32_t>& order);
    // The deleted lines go, in one pass; for each old place its new one (-1: gone).
    std::vector<int32_t> EraseDeleted();
    // The order of the shown lines (VUVCompareData) of two lines, unpacking nothing.
    int Compare(size_t a, size_t b, const VUVInternetDataSort& sort) const;

    class const_iterator {
    public:
        const_iterator(const VUVInternetDataLines& lines, size_t index) : mLines(&lines), mIndex(index) {}
        VUVInternetDataItem operator*() const { return (*mLines)[mIndex]; }
        const_iterator& operator++() {
            ++mIndex;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return mIndex == other.mIndex; }

    private:
        const VUVInternetDataLines* mLines;
        size_t mIndex;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

private:
    // A line's numbers, its kind and flags as bits, and where its texts start in mTexts
    // (number, label, memo, each with its length byte first).
    struct Packed {
        double montant;
        uint32_t filePos;
        uint32_t date;
        uint32_t text;
        uint8_t flags;
    };
    static uint8_t Bit(bool VUVInternetDataItem::*flag);
    const unsigned char* Text(size_t index, int which) const;

    std::vector<Packed> mLines;
    std::string mTexts;
};

// How amounts are written: the group's decimals and thousands setting (2 and none
// without a group).
struct VUVInternetDataFormat {
    short decimals = 2;
    bool thousands = false;
};

// What a reading found.
struct VUVInternetDataContent {
    // Statement and card lines, by date then offset.
    VUVInternetDataLines lines;
    // The last balance record, when there is one.
    bool hasSolde = false;
    uint32_t soldeDate = 0;
    double solde = 0;
    // Records passed over: unknown tags and damaged records.
    uint32_t skipped = 0;
};

// Reads the bytes of a data file. now decides when a card line removed from the card
// view is old enough to go (a line dated after now is kept).
void VUVReadInternetData(std::string_view bytes, uint32_t now, VUVInternetDataContent& content);

// The new content of a data file: balance records dropped (the balance lives in the
// settings), each statement or card record carrying its line's flags and amount, or
// left out when its line is deleted; records without a line in memory, damaged ones
// and unknown ones copied unchanged. moved receives, for each record kept, its offset
// in the new content by its offset in the old.
std::string VUVRewriteInternetData(std::string_view bytes,
                                   const std::function<const VUVInternetDataItem*(uint32_t)>& lineAt,
                                   const VUVInternetDataFormat& format,
                                   std::unordered_map<uint32_t, uint32_t>* moved);

// The bytes of a data file; a missing file is made empty when create is set, else
// reads as empty. Errors are thrown.
std::string VUVReadInternetDataBytes(const FSSpec& file, bool create);
// Replaces the file by these bytes in full: a failure (thrown) leaves the old file
// whole.
void VUVWriteInternetDataBytes(const FSSpec& file, std::string_view bytes);

// Appends one record; TAB and CR inside a text become spaces, a field keeps at most
// 255 characters.
void VUVAppendInternetRecord(std::string& out, uint32_t kind, uint32_t date, const unsigned char* libelle,
                             double montant, const unsigned char* numero, const unsigned char* memo,
                             const VUVInternetDataFormat& format);
void VUVAppendInternetSolde(std::string& out, uint32_t date, double solde, const VUVInternetDataFormat& format);

// The cheque number in a text: the last seven digits of its first run of seven digits
// or more; a first run of fewer than seven digits ends the search.
bool VUVFindNoPiece(const unsigned char* text, unsigned char* numero);

// A date written inside a text (a run of digits, dots, slashes and spaces the
// platform reads as a date) of this year or the last, not after now; runs of exactly
// seven digits are cheque numbers and are passed over.
bool VUVFindDate(const unsigned char* text, uint32_t now, uint32_t* date);

// Sort keys of the shown lines: 1 date, 2 number, 3 label, 4 to 6 amount; any other
// key compares equal.
struct VUVInternetDataSort {
    short key1 = 1;
    bool ascending1 = true;
    short key2 = 0;
    bool ascending2 = true;
};
// The order of all lines: date, then offset.
int VUVCompareData(const VUVInternetDataItem& a, const VUVInternetDataItem& b);
// The order of the shown lines: the two keys, then offset.
int VUVCompareData(const VUVInternetDataItem& a, const VUVInternetDataItem& b, const VUVInternetDataSort& sort);
