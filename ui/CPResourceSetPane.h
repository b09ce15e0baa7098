// The preference pane that edits one record set: a list of its records (sub-records
// indented under theirs) with buttons to add, modify, duplicate, delete, import, export,
// print and sort them. How a record is edited belongs to the set (its EditResource
// hook); the pane drives the set's own flows, follows its broadcasts and enables its
// buttons by the set's rules. Files are tab-separated text, one record a line, the
// first line naming the columns.
#pragma once

#include "core/CPBroadcaster.h"
#include "graphics/CPPrintable.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPPrefsDialog.h"

#include <vector>

class CPResourceSet;
class CPDataStructure;
class CPImExStructure;
class CPResourceSetPane;

// The pane's item list; its items follow those of the preference dialog.
constexpr short kCPResourceSetPaneId = 951;
// Item offsets from the dialog's own item count, and the actions of the buttons.
enum : short {
    kCPRSPaneList = 1,
    kCPRSPaneAdd = 2,
    kCPRSPaneModify = 3,
    kCPRSPaneDuplicate = 4,
    kCPRSPaneDelete = 5,
    kCPRSPaneSeparator = 6,
    kCPRSPaneImport = 7,
    kCPRSPaneExport = 8,
    kCPRSPanePrint = 9,
    kCPRSPaneSort = 10,
};

// What the dialog's Display hands the first pane shown: add a record (kind 0, with
// the name and data offered) or open one (kind 1, by id).
struct CPResourceSetPaneRequest {
    short kind = 0;
    short id = 0;
    Str255 name = {};
    const void* data = nullptr;
};

class CPResourceSetPaneList : public CPDialogTextListItem, public CPListener {
public:
    CPResourceSetPaneList(CPDialog* dialog, CPResourceSetPane* pane, CPResourceSet* set, short item, bool movable);
    ~CPResourceSetPaneList() override;

    bool DoubleClick(short row) override;
    void StartMovingCells() override;
    void EndMovingCells() override;
    void MoveCellsTo(short target) override;
    void MoveCell(short from, short to) override;
    void DrawLine(short row, Rect* r, bool selected) override;
    void GetStringRow(short row, unsigned char* text) override;
    void SetStyle(short row) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // The record of a row and whether it is a sub-record (0: no such row).
    short RowRecord(short row, bool* sub = nullptr);
    // The record of the first selected row from row on (row included) that holds a
    // record, not a sub-record; row becomes that row. 0 when there is none.
    short NextSelectedRecord(short& row);
    // As many rows as the set has lines.
    void Reload();

private:
    CPResourceSetPane* mPane;
    CPResourceSet* mSet;
};

class CPResourceSetPane : public CPPrefsPane, public CPPrintable {
public:
    CPResourceSetPane(CPPrefsDialog* dialog, CPDataStructure* structure, short nameList, short nameIndex,
                      short iconId, short commentList, short commentIndex, CPResourceSet* set);
    CPResourceSetPane(CPPrefsDialog* dialog, CPDataStructure* structure, short prefId, const unsigned char* name,
                      short iconId, const unsigned char* comment, CPResourceSet* set);

    short Process(short firstItem, void* request) override;

    virtual void UpdateButtons(CPResourceSetPaneList& list, bool hasSelection, short row, bool several);
    virtual void DoAction(short action, CPResourceSetPaneList& list, bool hasSelection, short row, bool several);
    virtual void ListDoubleClick(CPResourceSetPaneList& list, short row);
    // The set's own editor of one record.
    virtual bool EditResource(unsigned char* name, void* data, uint32_t size);
    virtual void AddResource();
    virtual void AddResource(const unsigned char* name, const void* data);
    virtual void ModifyResource(short row);
    virtual void DuplicateResource(short row);
    // false when the row is a sub-record or the set keeps the record (said in an alert).
    virtual bool DeleteResource(short row);
    virtual void SortResources();
    virtual void ImportResources();
    virtual void ExportResources(CPResourceSetPaneList& list, short row);
    virtual void PrintResources(CPResourceSetPaneList& list, short row);
    virtual void SetDefaultSettings() {}

    // One page across; down, the pages the selected records fill.
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

    CPResourceSet* GetResourceSet() const { return mSet; }
    CPDataStructure* GetStructure() const { return mStructure; }
    // The state UpdateButtons gave the button of an action.
    bool GetButtonState(short action) const;

protected:
    // The block a record takes on a printed page.
    short RecordHeight(short id);
    // Writes the ids, one record a line, into a file that replaces any other only once
    // it is complete.
    void WriteExport(const FSSpec& file, const std::vector<short>& ids, const CPImExStructure& layout);

    CPResourceSet* mSet;
    CPDataStructure* mStructure;
    bool mButtonStates[8] = {};
    // While printing: the columns printed, the list and the next selected row.
    std::vector<int16_t> mPrintColumns;
    CPResourceSetPaneList* mPrintList = nullptr;
    short mPrintRow = -1;
};
