// The choosing dialogs: a list of text rows, the records of a record set, and the
// open-file dialog. Until the windowing layer exists they ask, through the platform's
// user interaction, for the text of the row or the name of the record (the title as
// prompt, the current choice as initial text).
#pragma once

#include "platform/Files.h"
#include "platform/GrafPort.h"
#include "platform/MemoryHandle.h"

#include <string>
#include <vector>

class CPResourceSet;

class CPChooseItemListDialog {
public:
    CPChooseItemListDialog(const unsigned char* title, const unsigned char* buttonTitle, bool editable);

    void AddStringRow(const unsigned char* text);
    short GetRowsCount() const { return short(mRows.size()); }
    // Rows count from 0; *row preselects one (negative: none) and receives the chosen
    // one. false when cancelled or when the answer is no row's text.
    bool ChooseOneItem(short* row, PlatformPoint* position);

private:
    std::string mTitle;
    std::vector<std::string> mRows;
};

class CPChooseResourceSetDialog {
public:
    // With undefinedRow, a first row for no record (id 0) named undefinedName.
    CPChooseResourceSetDialog(const unsigned char* title, const unsigned char* buttonTitle, CPResourceSet* set,
                              bool undefinedRow, const unsigned char* undefinedName, bool editable);

    // *id preselects a record and receives the chosen one.
    bool ChooseOneItem(short* id, PlatformPoint* position);
    // Several records, their names separated by ';'. ids receives the chosen 16-bit
    // ids (resized); initial (may be null) holds the ids shown as chosen at first.
    // false when cancelled or when a name is no record's.
    bool ChooseItems(Handle ids, Handle initial, PlatformPoint* position);

private:
    std::string mTitle;
    CPResourceSet* mSet;
    bool mUndefinedRow;
    std::string mUndefinedName;
};

