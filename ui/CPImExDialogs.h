// The column-mapping dialogs of tab-separated text: the import dialog links the
// columns of a file to the fields of a record, the export and print dialogs choose
// and order the fields written or printed. A choice can be saved as a small text
// file, a format, and loaded again. CPImExDlgStructure hands the choice to the
// readers and writers as a column list.
#pragma once

#include "core/CPImExStructure.h"
#include "platform/MemoryHandle.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogListItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPFormattedStream;
class CPPrintFormat;

enum : short {
    kCPExportColumnsDialog = 960,
    kCPImportColumnsDialog = 961,
    kCPPrintColumnsDialog = 962,
};

// List 260: the format files' prompts and errors, and the link markers (only their
// being non-empty counts; a screen reader reads them).
enum : short {
    kCPColumnFormatStrings = 260,
    kCPFormatLoadErrorIndex = 1,
    kCPFormatSavePromptIndex = 2,
    kCPFormatSaveErrorIndex = 3,
    kCPFormatSaveFailedIndex = 4,
    kCPLinkedByUserIndex = 5,
    kCPLinkedByFormatIndex = 6,
    kCPLinkedByNameIndex = 7,
};

// The format text's own words.
inline constexpr const char* kCPFormatNamesLine = "Column names in first line";
inline constexpr const char* kCPFormatColumnWord = "Column";

class CPImExDialog : public CPDialog {
public:
    // Titled as the dialog resource is.
    explicit CPImExDialog(short dialogId);
    CPImExDialog(short dialogId, const unsigned char* title);

    // Empties the column choice: removes column 1 while there is one.
    virtual void ClearRubriques();
    virtual short GetNbOfRubriques() = 0;
    // Puts the named field at column k, used or not (format loading).
    virtual bool AddRubrique(short column, const unsigned char* name, bool used) = 0;
    virtual void RemoveRubrique(short column) = 0;
    // The name (empty for an empty column) and used flag of column k, from 1.
    virtual void GetRubrique(short column, unsigned char* name, bool* used) = 0;
    virtual bool GetRubrique(const unsigned char* name, short* column, bool* used) = 0;

    // Asks for a format file and applies it; true when cancelled.
    virtual bool LoadFormat();
    // Asks where to save the format and writes it.
    virtual void SaveFormat();
    virtual bool SetFormat(char** format);
    virtual bool SetFormat(const void* data, long length);
    // A new handle holding the format text; the caller disposes of it.
    virtual Handle GetFormat();
    virtual bool ExportColumnNames() const { return mFirstLine; }
    virtual void SetValidButtonTitle(const unsigned char* title);

    // The format text: CR line ends, TAB separators, Mac Roman.
    std::string GetFormatText();
    void GetImExTitle(unsigned char* title) const;

protected:
    // Around a format applied: the lists stop redrawing and lose their selection.
    virtual void BeginListsChange() {}
    virtual void EndListsChange() {}
    // Shows the dialog where the class's dialog last stood, titled with the caller's
    // title unless keepResourceTitle.
    void ShowAt(const Point& remembered, bool keepResourceTitle);
    // Reads back where it stands now, hides it.
    void HideInto(Point& remembered);
    // The first-line check box: set from the flag, read back unless forced, or
    // forced to a state the user cannot change.
    void ShowFirstLineBox();
    void ReadFirstLineBox();
    void ForceFirstLine(bool state);
    // The first-line check box's item, 0 when the dialog has none.
    short mFirstLineItem = 0;
    bool mFirstLine = true;
    bool mFirstLineForced = false;
    unsigned char mTitle[256] = {0};
};

// A text list of the dialogs: single selection, 18-pixel rows; the dialog learns of
// every click and key so that it can keep its lists in step.
class CPImExList : public CPDialogTextListItem {
public:
    CPImExList(CPDialog* dialog, short item);
    void SingleClick(short row) override;
    void HandleKeyDown(unsigned char key, short modifiers) override;
    bool DoubleClick(short row) override;
    void MoveCell(short from, short to) override;
    std::function<void(CPImExList&)> changed;
    std::function<void(short)> doubleClicked;
    // A key the dialog handles itself before the list (true: taken).
    std::function<bool(unsigned char, short)> key;
};

class CPImportLinkList : public CPImExList {
public:
    using CPImExList::CPImExList;
    // A linked row shows a double-headed arrow; the marker's text is never drawn.
    void DrawLine(short row, Rect* r, bool selected) override;
};

class CPImportDialog : public CPImExDialog {
public:
    CPImportDialog();
    explicit CPImportDialog(const unsigned char* title);
    ~CPImportDialog() override;

    CPDialogTextListItem* GetDataList() { return mData.get(); }
    CPDialogTextListItem* GetRubList() { return mRubs.get(); }
    CPDialogTextListItem* GetLinkList() { return mLinks.get(); }

    void ClearRubriques() override;
    // Unlinks every row, then pads the fields and links to at least count rows.
    void ClearRubriques(short count);
    // link: the field is linked to the file column of the same name, if any; else it
    // is only offered in the first empty row.
    void SetRubrique(const unsigned char* name, bool link);
    void ClearData();
    short GetNbOfData();
    void AddData(const unsigned char* text);
    void RemoveData(short row);
    void GetData(short row, unsigned char* text);
    // The three lists to the same number of rows, trailing rows empty in both dropped.
    void Calibrate();
    void ForceFirstLineState(bool state);
    // Shows line 1 ... lines through proc; true when the user confirmed.
    bool Process(short lines, void* data, void (*proc)(short, void*));
    bool Process(short lines, CPFormattedStream& stream);
    // The fields of record line of the stream into the file-columns list.
    void DefaultImportProc(short line, CPFormattedStream& stream);
    static void sDefaultImportProc(short line, void* stream);

    short GetNbOfRubriques() override;
    bool AddRubrique(short column, const unsigned char* name, bool used) override;
    void RemoveRubrique(short column) override;
    void GetRubrique(short column, unsigned char* name, bool* used) override;
    bool GetRubrique(const unsigned char* name, short* column, bool* used) override;

    // Links row k (from 1) as a double click does; beeps when either side is empty.
    void ToggleLink(short row);
    // The line shown.
    short GetCurrentLine() const { return mLine; }

    static Point sDialogPosition;

protected:
    void BeginListsChange() override;
    void EndListsChange() override;

private:
    void Build();
    // The other lists select the row the source list has and scroll as it does.
    void Align(CPImExList& source);
    bool MoveField(short modifiers, unsigned char key);

    std::unique_ptr<CPImExList> mData, mRubs;
    std::unique_ptr<CPImportLinkList> mLinks;
    short mLine = 1;
};

// The export and print dialogs: the unused fields beside the used ones, the buttons
// between them.
class CPImExChoiceDialog : public CPImExDialog {
public:
    CPImExChoiceDialog(short dialogId, const unsigned char* title, bool placeholder);
    ~CPImExChoiceDialog() override;

    CPDialogTextListItem* GetUnusedList() { return mUnused.get(); }
    CPDialogTextListItem* GetUsedList() { return mUsed.get(); }
    // Appends unused row k (from 1) to the used list; the placeholder stays.
    void AddRubrique(short row);
    void AddAll();
    void RemoveAll();

    short GetNbOfRubriques() override;
    bool AddRubrique(short column, const unsigned char* name, bool used) override;
    void RemoveRubrique(short column) override;
    void GetRubrique(short column, unsigned char* name, bool* used) override;
    bool GetRubrique(const unsigned char* name, short* column, bool* used) override;

protected:
    void BeginListsChange() override;
    void EndListsChange() override;
    // The loop of both dialogs; extra handles their own item 13.
    bool RunChoice(Point& remembered, bool keepResourceTitle, const std::function<void(short)>& extra);
    bool IsPlaceholder(const unsigned char* text) const;

    std::unique_ptr<CPImExList> mUnused, mUsed;
    bool mPlaceholder;
};

class CPExportDialog : public CPImExChoiceDialog {
public:
    explicit CPExportDialog(const unsigned char* title);
    void ForceFirstLineState(bool state);
    bool Process();
    static Point sDialogPosition;
};

class CPImExPrintDialog : public CPImExChoiceDialog {
public:
    explicit CPImExPrintDialog(CPPrintFormat& format);
    bool Process();
    static Point sDialogPosition;

private:
    CPPrintFormat& mFormat;
};

// The columns a dialog holds once it has run, as readers and writers see a column
// list. The columns are read from the dialog when this is made: an import asks for
// them on every line. The dialog must outlive it (a column is looked up by name
// through the dialog).
class CPImExDlgStructure : public CPImExStructure {
public:
    explicit CPImExDlgStructure(CPImExDialog* dialog);
    int16_t GetNbOfRubriques() const override;
    bool ExportColumnNames() const override;
    unsigned char* GetRubrique(int16_t column, unsigned char* name, bool& used) const override;
    int16_t GetRubrique(const unsigned char* name) const override;
    using CPImExStructure::GetRubrique;

private:
    struct Chosen {
        std::string name;
        bool used = false;
    };
    CPImExDialog* mDialog;
    std::vector<Chosen> mChosen;
    bool mExportColumnNames = false;
};

class CPDataStructure;

// The standard preparation of an import over a record type: line 1 of the stream
// shown, one field per property, the properties named by the file's columns linked.
void CPPrepareImportDialog(CPImportDialog& dialog, CPFormattedStream& stream, const CPDataStructure& description);
// Every property of the record type in the used list, in property order.
void CPOfferEveryProperty(CPImExChoiceDialog& dialog, const CPDataStructure& description);

// Whether the dialogs can ask the user: without a window server taking input they
// answer as cancelled.
bool CPImExDialogsCanAsk();
