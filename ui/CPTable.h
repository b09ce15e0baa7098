// The report table model: a two-dimensional table read through its two headers, with
// an optional numeric buffer that caches every line of every cell together with the
// totals and cumulations of both dimensions, recomputed when the table is told that
// its data changed, and 'TABL' broadcasts to the views and charts that show it.
// Columns are positions of the first header, rows positions of the second, lines the
// figures stacked inside one cell; all count from 1.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/PlatformTypes.h"

class CPTableHeader;
class CPCellViewer;

constexpr uint32_t kCPTableMessage = CPFourCC("TABL");
enum : uint32_t {
    kCPTableFirstHeaderCountChanged = 1,   // the header
    kCPTableSecondHeaderCountChanged = 2,  // the header
    kCPTableFirstHeaderChanged = 3,        // the header
    kCPTableSecondHeaderChanged = 4,       // the header
    kCPTableCellChanged = 5,               // CPCell*
    kCPTableCellsChanged = 6,              // null
};

// A cell address: column (first-header position), then row (second-header position).
struct CPCell {
    int16_t column = 0;
    int16_t row = 0;
    bool operator==(const CPCell&) const = default;
};
static_assert(sizeof(CPCell) == 4);

// A grid of fixed-size items stored column after column: cell (c, r) is item
// (c - 1) * rows + r. Row and column insertions fill with the default item.
class CPTableArray : public CPArray, public CPBroadcaster {
public:
    explicit CPTableArray(uint32_t itemSize) : CPArray(itemSize) {}

    // The default item (not owned); null fills with zeros.
    void SetDefaultItem(const void* item) { fDefaultItem = item; }
    // false, nothing copied, for a cell outside the grid.
    virtual bool SetTableItem(CPCell cell, const void* item);
    virtual bool GetTableItem(CPCell cell, void* item) const;
    virtual short AddColumn();
    virtual short AddRow();
    virtual void InsertColumn(short position);
    virtual void InsertRow(short position);
    virtual void RemoveColumn(short position);
    virtual void RemoveRow(short position);
    virtual short GetNbOfColumns() const { return fColumns; }
    virtual short GetNbOfRows() const { return fRows; }

protected:
    bool Contains(CPCell cell) const {
        return cell.column >= 1 && cell.column <= fColumns && cell.row >= 1 && cell.row <= fRows;
    }
    uint32_t IndexOf(CPCell cell) const { return uint32_t(cell.column - 1) * uint32_t(fRows) + uint32_t(cell.row); }

    // count positions at once, in one pass over the items.
    void InsertColumns(short position, short count);
    void RemoveColumns(short position, short count);
    void InsertRows(short position, short count);
    void RemoveRows(short position, short count);

private:
    void FillDefault(char* at, uint32_t count) const;
    void Reserve(uint32_t items);

    short fColumns = 0;
    short fRows = 0;
    const void* fDefaultItem = nullptr;
};

// The cache of a table's values. Its grid covers every position of both headers:
// data positions, then the total, then the cumulation.
class CPTableBuffer : public CPTableArray {
public:
    explicit CPTableBuffer(uint32_t itemSize) : CPTableArray(itemSize) {}

    // The base holds no lines: it reads 0 and writes nothing.
    virtual short GetNbOfLines() { return 0; }
    virtual double ItemToValue(const void* item, short line);
    virtual void ValueToItem(void* item, short line, double value);
    virtual void SetItemValue(CPCell cell, short line, double value);
    virtual double GetItemValue(CPCell cell, short line);
    virtual double GetColumnTotal(short column, short line);
    virtual double GetColumnCumul(short column, short line);
    virtual double GetRowTotal(short row, short line);
    virtual double GetRowCumul(short row, short line);

    // Resizes the grid to the headers' counts; a count of 0 or less leaves that dimension.
    void AdjustSize(short columns, bool columnTotal, bool columnCumul, short dataColumns, short rows, bool rowTotal,
                    bool rowCumul, short dataRows);

protected:
    // The scratch item every read and write goes through; the buffer's own by default.
    virtual void* GetWorkItem();

private:
    bool fColumnTotal = false, fColumnCumul = false, fRowTotal = false, fRowCumul = false;
    std::unique_ptr<std::max_align_t[]> fWork;
};

// The application's buffer: three doubles per cell.
class VUVTableBuffer : public CPTableBuffer {
public:
    enum : short { kLines = 3 };
    VUVTableBuffer() : CPTableBuffer(sizeof(Item)) { SetDefaultItem(&fDefault); }
    short GetNbOfLines() override { return kLines; }
    double ItemToValue(const void* item, short line) override;
    void ValueToItem(void* item, short line, double value) override;

    // The whole grid's values, in storage order (benches and checks).
    const double* Values() const { return mItems ? reinterpret_cast<const double*>(*mItems) : nullptr; }

private:
    struct Item {
        double values[kLines];
    };
    Item fDefault{};
};

class CPTable : public CPBroadcaster {
public:
    explicit CPTable(CPTableBuffer* buffer = nullptr) : fBuffer(buffer) {}
    ~CPTable() override = default;
    CPTable(const CPTable&) = delete;
    CPTable& operator=(const CPTable&) = delete;

    virtual void SetFirstHeader(CPTableHeader* header) { fFirstHeader = header; }
    virtual CPTableHeader* GetFirstHeader() { return fFirstHeader; }
    virtual void SetSecondHeader(CPTableHeader* header) { fSecondHeader = header; }
    virtual CPTableHeader* GetSecondHeader() { return fSecondHeader; }
    virtual void UseBuffer(CPTableBuffer* buffer);
    virtual bool GetBuffer(CPTableBuffer** buffer);
    virtual void Clear() {}
    virtual bool StartLoading() { return true; }
    virtual bool EndLoading() { return false; }
    virtual short GetNbOfColumns();
    virtual void ColumnChanged(short) {}
    virtual short GetNbOfRows();
    virtual void RowChanged(short) {}
    virtual void GetNumContext(short* decimals, bool* thousands);
    // Column 0 is asked for totals and cumulations.
    virtual void GetNumContext(short column, short row, short* decimals, bool* thousands);

    virtual void BeforeGettingData(short column);
    virtual void AfterGettingData(short column);
    virtual void GetStringData(short column, short row, short line, unsigned char* text, RGBColor* colour,
                               unsigned char* style, CPHJustif* justif);
    virtual double GetNumData(short column, short row, short line, RGBColor* colour, unsigned char* style,
                              CPHJustif* justif);
    virtual void BeforeGettingTotal();
    virtual void AfterGettingTotal();
    virtual void GetStringTotal(short row, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                                CPHJustif* justif);
    virtual double GetNumTotal(short row, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif);
    virtual void BeforeGettingCumul();
    virtual void AfterGettingCumul();
    virtual void GetStringCumul(short row, short line, unsigned char* text, RGBColor* colour, unsigned char* style,
                                CPHJustif* justif);
    virtual double GetNumCumul(short row, short line, RGBColor* colour, unsigned char* style, CPHJustif* justif);
    virtual unsigned char* GetLineName(short line, unsigned char* text, RGBColor* colour);
    virtual unsigned char GetLineSymbol(short line, RGBColor* colour);
    virtual bool HasSmallNote(short, short) { return false; }

    // Evaluation hooks of derived tables.
    virtual void BeforeEvaluatingData() {}
    virtual void AfterEvaluatingData() {}
    virtual void BeforeEvaluatingData(short) {}
    virtual void AfterEvaluatingData(short) {}
    virtual double EvaluateNumData(short, short, short, RGBColor*, unsigned char*, CPHJustif*) { return 0; }
    virtual void BeforeEvaluatingTotal() {}
    virtual void AfterEvaluatingTotal() {}
    virtual void EvaluateStringTotal(short row, short line, unsigned char* text, RGBColor* colour,
                                     unsigned char* style, CPHJustif* justif);
    virtual double EvaluateNumTotal(short, short, RGBColor*, unsigned char*, CPHJustif*) { return 0; }
    virtual void BeforeEvaluatingCumul() {}
    virtual void AfterEvaluatingCumul() {}
    virtual void EvaluateStringCumul(short row, short line, unsigned char* text, RGBColor* colour,
                                     unsigned char* style, CPHJustif* justif);
    virtual double EvaluateNumCumul(short, short, RGBColor*, unsigned char*, CPHJustif*) { return 0; }
    virtual short OpenFirstHeader(short position) { return position; }
    virtual short OpenSecondHeader(short position) { return position; }
    virtual CPCellViewer* OpenCell(short, short, short, bool) { return nullptr; }

    // Change notices: the buffer first, then 'TABL'.
    virtual void NbOfHeadersChanged(CPTableHeader* header);
    virtual void HeaderChanged(CPTableHeader* header);
    virtual void CellChanged(CPCell cell);
    virtual void CellsChanged();
    virtual void CellsCleared();

    // Buffer maintenance.
    virtual bool AdjustBufferSize(short* columns, bool* columnTotal, bool* columnCumul, short* dataColumns,
                                  short* rows, bool* rowTotal, bool* rowCumul, short* dataRows);
    virtual void UpdateBufferTotaux(short dataColumns, bool columnTotal, bool columnCumul, short dataRows,
                                    bool rowTotal, bool rowCumul);
    virtual void UpdateBuffer();
    virtual void UpdateBufferColumn(short column);
    virtual void UpdateBufferRow(short row);
    virtual void UpdateBufferCell(CPCell cell);

    bool BufferIsValid() const { return fBufferValid; }

private:
    struct Shape {
        short columns, dataColumns, rows, dataRows;
        bool columnTotal, columnCumul, rowTotal, rowCumul;
    };
    // Steps shared by the full and partial recomputations: the resize (false when
    // there is nothing to compute) and the evaluation of a set of cells.
    bool StartUpdate(Shape& shape);
    void EvaluateCell(short column, short row, short lines);
    void FinishUpdate(const Shape& shape);
    void FormatValue(double value, short column, short row, unsigned char* text, CPHJustif* justif, bool setJustif);
    void ValueToString(double value, short column, short row, unsigned char* text, CPHJustif* justif);

    CPTableHeader* fFirstHeader = nullptr;
    CPTableHeader* fSecondHeader = nullptr;
    CPTableBuffer* fBuffer = nullptr;
    bool fBufferValid = false;
};
