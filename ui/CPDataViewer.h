// The controller of a record list: the records of one data provider shown as lines,
// one column per property, in an order of up to two sort columns, narrowed by a quick
// search; the commands that add, modify, duplicate, rename, delete, sort, copy, paste,
// import and export records; printing of the shown lines. Its panes are built by the
// window that shows it and register themselves in its slots.
//
// Three numberings: the data index (position in the provider, from 1), the shown
// position (position among the shown lines, from 1) and the data reference (stable).
// Broadcasts 'DATV' (1 shown set rebuilt, 2 text appearance, 3 sort) and 'CMDN' 1.
#pragma once

#include "core/CPBroadcastArray.h"
#include "core/CPCommandHandler.h"
#include "ui/CPDataViewerDataProvider.h"
#include "ui/CPDataViewerPrint.h"
#include "ui/CPListHeader.h"
#include "ui/CPPrintableWindowOwner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CPDataStructure;
class CPDataViewer;
class CPDataViewerListView;
class CPDataViewerHeaderView;
class CPDataViewerDisplayView;
class CPDataViewerBottomView;
class CPDataViewerTopView;
class CPWindow;

constexpr uint32_t kCPDataViewerMessage = CPFourCC("DATV");
enum : uint32_t {
    kCPDataViewerSelectionBuilt = 1,
    kCPDataViewerTextChanged = 2,
    kCPDataViewerSortChanged = 3,  // data: the new 16-bit sort column
};

// The data viewer's commands (with copy and paste, import 500, export 501).
enum : uint32_t {
    kCPImportCommand = 500,
    kCPExportCommand = 501,
    kCPSelectAllLinesCommand = 601,
    kCPDeselectAllLinesCommand = 602,
    kCPAddLineCommand = 950,
    kCPModifyLinesCommand = 951,
    kCPDeleteLinesCommand = 952,
    kCPDuplicateLinesCommand = 953,
    kCPRenameLinesCommand = 954,
    kCPSortRecordsCommand = 955,
    kCPShowAllRecordsCommand = 958,
};

// Texts: the delete and sort confirmations, the display pane's menu titles, the
// status strip.
enum : short {
    kCPDataViewerSetStrings = 269,
    kCPDataViewerDeleteQuestionIndex = 7,
    kCPDataViewerSortStrings = 272,
    kCPDataViewerSortQuestionIndex = 6,
    kCPDataViewerMenuStrings = 275,
    kCPDataViewerFontsIndex = 4,
    kCPDataViewerSizesIndex = 5,
    kCPDataViewerStatusStrings = 284,
};

// The list pane shows at most this many lines (its line numbers are 16-bit).
constexpr uint32_t kCPDataViewerMaxListLines = 32767;

// A broadcasting array of one item type.
template <class T> class CPBroadcastArray_T : public CPBroadcastArray {
    static_assert(std::is_trivially_copyable_v<T>, "items are moved as bytes");
public:
    CPBroadcastArray_T() : CPBroadcastArray(sizeof(T)) {}
    T Item(uint32_t n) const {
        T item{};
        CPArray::GetArrayItem(n, &item);
        return item;
    }
    void SetItem(uint32_t n, const T& item) { CPBroadcastArray::SetArrayItem(n, &item); }
    void Insert(uint32_t n, const T& item) { CPBroadcastArray::InsertItem(n, &item); }
};

// The column header of a viewer's list: its columns come from the provider's headers,
// and its sort state is the viewer's.
class CPDataViewerHeader : public CPListHeader {
public:
    explicit CPDataViewerHeader(CPDataViewer& viewer) : fViewer(viewer) {}

    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    CPDataViewerListView* GetList();
    void CheckColumns() override;
    bool GetSortColumn(short* primary, bool* primaryAscending, short* secondary, bool* secondaryAscending) override;
    void SetSortColumn(short primary, bool primaryAscending, short secondary, bool secondaryAscending) override;
    using CPListHeader::SetSortColumn;
    bool ShortClick(CPPane* pane, CPGraphicEnv* env, short position, Point where) override;
    bool LongClick(CPPane*, CPGraphicEnv*, short, Point) override { return false; }
    // The columns keep their wanted widths when they do not all fit: the list then
    // scrolls sideways rather than squeezing every column to unreadable widths.
    void CalculateColumns(short totalWidth) override;

private:
    CPDataViewer& fViewer;
};

class CPDataViewer : public CPPrintableWindowOwner, public CPBroadcaster, public CPListener {
public:
    explicit CPDataViewer(CPPlateformWindowOwnerSupervisor& supervisor);
    ~CPDataViewer() override;

    // Printing (one column of pages, one page per linesPerPage shown lines).
    void Paginate(Rect pageRect, short* firstPage, short* lastPage, bool* flag) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // With a null host the viewer's own window must have been set; it is shown.
    virtual void IDataViewer(CPWindow* host);
    virtual void SetDataProvider(CPDataViewerDataProvider* provider, bool owned);
    virtual void SetDataStructure(CPDataStructure* description, bool owned);
    virtual void LoadPreferences() {}
    virtual void SavePreferences() {}
    virtual bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                           short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter);
    // The shown data indexes, in order.
    virtual void GetSelection(CPArray_T<unsigned long>& indexes);
    virtual void SetSelection(const CPArray_T<unsigned long>& indexes);
    // Shows the records one of whose cells begins with the text (case and accents
    // ignored); an empty text shows them all.
    virtual void SetQuickSearch(const unsigned char* text);
    // The second column breaks the ties of the first; equal records keep their
    // provider order.
    virtual void SetSortColumn(unsigned short column, bool ascending, unsigned short secondColumn,
                               bool secondAscending);
    virtual void GetSortColumn(unsigned short* column, bool* ascending, unsigned short* secondColumn,
                               bool* secondAscending);
    // The data indexes of the selected lines, in line order.
    virtual void GetUserSelection(CPArray_T<unsigned long>& indexes);
    virtual void SetUserSelection(const CPArray_T<unsigned long>& indexes);
    virtual void UserSelectionChanged();
    // The provider reads its lines again: the records selected before (by their
    // references, not their lines) are selected again after, those gone left out.
    virtual void StartLoading();
    virtual void EndLoading();

    // Edits. The multi-record forms stop at the first refusal and answer whether one
    // edit went through; a refused rename or delete beeps and leaves the line.
    virtual unsigned long AddLine();
    virtual bool ModifyLines();
    virtual bool ModifyLines(CPArray_T<long>& refs);
    virtual bool ModifyLine(long ref);
    virtual bool DuplicateLines();
    virtual bool DuplicateLines(CPArray_T<long>& refs);
    virtual bool DuplicateLine(long ref);
    virtual bool RenameLines();
    virtual bool RenameLines(CPArray_T<long>& refs);
    virtual bool RenameLine(long ref);
    virtual bool DeleteLines();
    virtual bool DeleteLines(CPArray_T<long>& refs);
    virtual bool DeleteLine(long ref);

    // Provider changes.
    virtual void LineAdded(unsigned long index);
    virtual void LineRemoved(unsigned long index);
    virtual void LineChanged(unsigned long index);
    virtual void LinesChanged();

    // Lines and cells by shown position.
    virtual void BeforeGettingLine(unsigned long position);
    virtual void GetLineString(unsigned long position, short headerId, unsigned char* text);
    virtual void SetLineStyle(CPGraphicEnv& env, unsigned long position);
    virtual bool ClickInLine(unsigned long position, Point where, bool doubleClick, short modifiers);
    virtual bool ClickInLineItem(unsigned long position, short headerId, Point where, bool doubleClick, short modifiers);
    virtual bool LongClickInLine(unsigned long position, Point where);
    virtual bool LongClickInLineItem(unsigned long position, short headerId, Point where);

    // Negative when data index a goes before b.
    virtual int32_t CompareLines(unsigned long a, unsigned long b, void* context);

    // Printing bands; subclasses set the page header and footer rectangles first.
    virtual void UpdatePrintInfos(Rect pageRect, CPDataViewerPrintInfos& infos);
    virtual void PrintHeader(CPPrintDoc&, CPPrintPage&, CPGraphicEnv*, Rect) {}
    virtual void PrintFooter(CPPrintDoc&, CPPrintPage&, CPGraphicEnv*, Rect) {}
    virtual void PrintListPage(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect pageRect, short pageNumber,
                               CPDataViewerPrintInfos& infos);
    short GetNbOfPrintPages() const { return short(printPages.size()); }
    const CPDataViewerPageInfos& GetPrintPage(short page) const { return printPages[size_t(page - 1)]; }

    // Every record shown, in order.
    void BuildSelection();

    // Conversions; 0 without a provider.
    unsigned long ListToDataIndex(unsigned long position);
    bool DataToListIndex(unsigned long index, unsigned long* position);
    long DataIndexToDataRef(unsigned long index);
    unsigned long DataRefToDataIndex(long ref);
    void DataIndexToDataRef(const CPArray_T<unsigned long>& indexes, CPArray_T<long>& refs);
    void DataRefToDataIndex(const CPArray_T<long>& refs, CPArray_T<unsigned long>& indexes);

    // Text appearance; the list's line height is the size + 5.
    virtual void SetTextFont(short font);
    virtual void SetTextFont(const unsigned char* name);
    virtual void SetTextSize(short size);
    short GetTextFont(bool = false) const { return textFont; }
    short GetTextSize(bool = false) const { return textSize; }

    CPDataViewerDataProvider* GetDataProvider() { return provider; }
    CPDataStructure* GetDataStructure() { return dataStructure; }
    CPDataViewerHeader* GetListHeader() { return header; }
    CPDataViewerListView* GetListView() { return listView; }
    CPDataViewerHeaderView* GetHeaderView() { return headerView; }
    CPDataViewerDisplayView* GetDisplayView() { return displayView; }
    CPDataViewerBottomView* GetBottomView() { return bottomView; }
    CPDataViewerTopView* GetTopView() { return topView; }
    CPBroadcastArray_T<unsigned long>& GetShownIndexes() { return shownIndexes; }
    unsigned long GetNbOfShownLines() const { return shownIndexes.GetNumItems(); }
    uint32_t GetCurrentCommand() const { return currentCommand; }

    // The panes' slots: each pane sets its own when built and clears it when destroyed.
    void SetListView(CPDataViewerListView* pane) { listView = pane; }
    void SetHeaderView(CPDataViewerHeaderView* pane) { headerView = pane; }
    void SetDisplayView(CPDataViewerDisplayView* pane) { displayView = pane; }
    void SetBottomView(CPDataViewerBottomView* pane) { bottomView = pane; }
    void SetTopView(CPDataViewerTopView* pane) { topView = pane; }

protected:
    // The list pane's line count follows the shown set, within what it can show.
    void SyncListLines();
    // Sorts the given data indexes by the current sort columns.
    void SortIndexes(std::vector<unsigned long>& indexes);
    // Replaces the shown set by the indexes, in one loading phase, then 'DATV' 1.
    void LoadShown(const std::vector<unsigned long>& indexes);
    void ReplaceShown(const std::vector<unsigned long>& indexes);
    std::vector<unsigned long> ShownVector() const;
    bool HasSelectedLine();
    // Data indexes from `from` on move by `by` (a record came or went before them).
    static void Renumber(CPArray_T<unsigned long>& indexes, unsigned long from, int by);

    std::vector<CPDataViewerPageInfos> printPages;
    bool ownsWindow = true;
    CPDataViewerHeader* header;
    CPDataViewerTopView* topView = nullptr;
    CPDataViewerHeaderView* headerView = nullptr;
    CPDataViewerDisplayView* displayView = nullptr;
    CPDataViewerListView* listView = nullptr;
    CPDataViewerBottomView* bottomView = nullptr;
    CPDataViewerDataProvider* provider = nullptr;
    bool ownsProvider = false;
    CPDataStructure* dataStructure = nullptr;
    bool ownsDataStructure = false;
    short textFont = 0;
    short textSize = 12;
    CPBroadcastArray_T<unsigned long> shownIndexes;
    uint32_t currentCommand = 0;
    // The references of the records selected when a reload started; none outside one.
    std::optional<std::vector<long>> reloadSelection;
    unsigned short sortColumn = 0;
    bool sortAscending = true;
    unsigned short secondSortColumn = 0;
    bool secondSortAscending = true;

private:
    // What one record brings to a comparison on one column: its cell text and, for
    // the typed columns, the value read from it.
    struct SortKey {
        std::string text;  // length-prefixed, as the provider gives it
        bool typed = false;
        double value = 0;
        bool collated = false;  // collation holds the text's collation key
        std::string collation;
    };
    uint32_t ColumnType(unsigned short column);
    SortKey MakeKey(unsigned long index, unsigned short column, uint32_t type, bool collated = false);
    int32_t CompareKeys(const SortKey& a, const SortKey& b, uint32_t type, bool ascending);
    int32_t CompareTexts(const SortKey& a, const SortKey& b, bool ascending);
    // Runs one edit inside a loading phase of the shown set (unless one runs already).
    bool InLoading(bool (CPDataViewer::*edit)(long), long ref);
    bool EachRef(CPArray_T<long>& refs, bool (CPDataViewer::*edit)(long), bool loading);
};
