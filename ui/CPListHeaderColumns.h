// Saved column layouts: the pop-up menu that lists the layouts of up to two 'LCOL'
// record sets (the account's and the group's) under the item that opens the list's
// column editor, what a choice in it does (load a layout, or replace it by the current
// columns with the option key), and the editor of one set's layouts.
#pragma once

#include "ui/CPChoosers.h"
#include "ui/CPListHeader.h"

class CPMenu;
class CPResourceSet;

enum : short { kCPColumnMenuTexts = 283, kCPColumnEditorItem = 1 };
enum : short { kCPSetPromptTexts = 269, kCPLayoutNameIndex = 6, kCPDeleteLayoutIndex = 8, kCPReplaceLayoutIndex = 9 };

// Item 2 opens the column editor; then each set given: a separator, its title item in
// italics (opening its editor) and its layouts.
void SetupHeaderMenuManager(CPMenu& menu, CPResourceSet* set1, CPResourceSet* set2);
// false when the item is none of the menu's (the header unchanged). A layout chosen is
// loaded into the header (the columns it names that the header does not know are
// left out), or with the option key, once confirmed, replaced by the current columns.
bool HandleHeaderMenuChoice(CPListHeader& header, CPResourceSet* set1, CPResourceSet* set2, short item,
                            const unsigned char* defaultName, bool* editColumns, PlatformPoint* position);
// The editor of one set; true with index (from 1) of the layout chosen.
bool EditListHeaderColumns(CPListHeader& header, CPResourceSet& set, const unsigned char* defaultName, short* index,
                           PlatformPoint* position);
// Stores the header's columns as the layout of that id, under its name.
void SaveListHeaderLayout(CPListHeader& header, CPResourceSet& set, short id);
// Loads a saved layout into the header; false when the layout cannot be read.
bool LoadListHeaderLayout(CPListHeader& header, CPResourceSet& set, short id);

class CPEditListHeaderColumnsDialog : public CPChooseResourceSetDialog {
public:
    CPEditListHeaderColumnsDialog(CPListHeader& header, CPResourceSet& set, const unsigned char* defaultName);

    // The editor's buttons, on the row the user chose.
    void AddItem() override { AddLayout(); }
    void ModifyItem(short row) override { ModifyLayout(RowToItem(row)); }
    void DuplicateItem(short row) override { DuplicateLayout(RowToItem(row)); }
    void DeleteItem(short row) override { DeleteLayout(RowToItem(row)); }

    // The same given the layout's id; true when the set changed.
    // Asks a name: a new layout of the current columns, or that layout replaced.
    bool AddLayout();
    // Once confirmed, the layout takes the current columns.
    bool ModifyLayout(short id);
    // A copy of the layout under a new name, holding the current columns.
    bool DuplicateLayout(short id);
    // Once confirmed, the layout goes.
    bool DeleteLayout(short id);

private:
    CPListHeader& fHeader;
    CPResourceSet& fSet;
    const unsigned char* fDefaultName;
};
