// The command entries a record-set menu carries above its records, in the order add,
// modify, edit, sort, then one separator (string list 272 gives their texts): where
// they stand as entries are inserted, and what choosing one of them does to the set.
// The record-set pop-up button and the record-set dialog items share them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

class CPResourceSet;

struct CPResourceSetMenuEntry {
    bool wanted = false;
    bool present = false;
    short position = 0;
};

class CPResourceSetMenuEntries {
public:
    enum Kind { kNone, kAdd, kModify, kEdit, kSort };

    void SetWanted(bool add, bool modify, bool edit, bool sort);
    // by entries inserted at position: every present entry and each extra position at
    // or after it (and at least 1) moves down by as many.
    void Shift(short position, short by, std::initializer_list<short*> extra);
    // Inserts, each at entry 1 through insert, the wanted entries the set allows and a
    // separator below them (insert takes null for the separator); false when none.
    bool Load(CPResourceSet& set, const std::function<void(const unsigned char*)>& insert);
    // How many entries Load put in, separator included.
    short Count() const;
    // Forgets the entries (after the owner removed Count() entries from the top).
    void Forget();
    Kind Which(short entry) const;
    const CPResourceSetMenuEntry& Modify() const { return fModify; }
    // The modify entry's text: with the current record's name, or without one.
    std::string ModifyText(CPResourceSet& set, short currentId);

    // Runs the chosen command on the set and answers the record to show: the new one,
    // the edited one, or the old one. An add that throws beeps and shows the old one;
    // exceptions of the other commands reach the caller. sortAsk says yes or no to the
    // sort question.
    short Perform(CPResourceSet& set, Kind kind, short oldId, bool allowNone, const std::function<bool()>& sortAsk);

    // A text of string list 272 with its "^1".
    static std::string Text(short index, const unsigned char* param);

private:
    CPResourceSetMenuEntry fAdd, fModify, fEdit, fSort;
};
