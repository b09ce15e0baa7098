// The group's dashboard: eighteen indicator rows by month over a period. Rows 1 to 13
// sum the operations of the counted accounts by kind of category and of third party;
// rows 14 to 18 count and sum the invoicing documents. Four display modes: the values,
// the values with the number of documents, or the period beside one or two earlier
// years. Opening a cell lists its operations, or asks for the invoice list.
#pragma once

#include "group/VUVFacturesRequest.h"
#include "group/VUVUserTotaux.h"
#include "groupreports/VUVUserLinesTable.h"
#include "mainwindow/VUVUserTableModule.h"
#include "records/VUVUserBudgetPrefs.h"
#include "ui/CPTableHeader.h"
#include "ui/CPTableView.h"

class VUVTableView;
class VUVUserTdB;

enum : uint32_t {
    kVUVTdBMode1Command = 9100,
    kVUVTdBMode2Command = 9115,
    kVUVTdBMode3Command = 9103,
    kVUVTdBMode4Command = 9104,
    kVUVTdBAverageCommand = 9107,
    kVUVTdBShowCommand = 2022,
};

enum : short {
    kVUVTdBModuleID = 1028,
    kVUVTdBMenuID = 9022,
    kVUVTdBTitleIndex = 64,
    kVUVTdBRowsStrings = 631,
    kVUVTdBLinesStrings = 350,
    kVUVTdBRows = 18,
};

// The eighteen fixed rows, named from their list, with separators above the third
// parties, the amounts outstanding, the documents and the open invoices.
class VUVUserTdBRows : public CPTableHeader {
public:
    explicit VUVUserTdBRows(CPTable& table) : CPTableHeader(table, true) {}
    short GetNbOfDataHeaders() override { return kVUVTdBRows; }
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasSeparator(short position) override;
    static bool IsBoldRow(short row);
};

// The months of the period, the total, then the average when it is shown.
class VUVUserTdBColumns : public VUVUserMonthsColumns {
public:
    VUVUserTdBColumns(VUVUserTdB& module, CPTable& table);
    short GetNbOfHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

private:
    VUVUserTdB& mTdB;
};

class VUVUserTdBTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class VUVUserTdBTable : public VUVUserLinesTable {
public:
    VUVUserTdBTable(VUVUserPreferences& group, VUVUserTdB& module);

    // The month and year of a month column moved back by yearsBack years; false past the
    // period's months.
    bool CellToData(short column, short yearsBack, uint16_t* month, uint16_t* year);

    void BeforeEvaluatingData() override;
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    using VUVUserModuleTable::GetNumContext;
    CPCellViewer* OpenCell(short row, short column, short line, bool flag) override;
    // The invoice-list request of a document cell; false for any other cell.
    bool CellRequest(short row, short column, short line, bool flag, VUVFacturesRequest* request);

    bool AdjustBufferSize(short* columns, bool* columnTotal, bool* columnCumul, short* dataColumns, short* rows,
                          bool* rowTotal, bool* rowCumul, short* dataRows) override;
    // The total column from the period's sums (not the months' sum: row 5 has none and
    // row 16 is a ratio), and the average after it.
    void UpdateBufferTotaux(short dataColumns, bool columnTotal, bool columnCumul, short dataRows, bool rowTotal,
                            bool rowCumul) override;

    // The value of a row over one item (a month or the period's sum), before conversion.
    double RowValue(short row, const TdBTotalItem& item, bool counts) const;

protected:
    bool TotauxConcernMe(uint32_t code) override;
    VUVLineLook LineLook(short line) override;
    short NumberColour(short line, double value) override;
    bool BoldCell(short row, short column) override;
    short MonthColumns() override;

private:
    // The year set of a sub-line; -1 when the mode has no such sub-line.
    short YearsOf(short line) const;
    double Value(short row, short column, short line);

    VUVUserTdB& mTdB;
    short mMonths = 0;
    std::vector<TdBTotalItem> mYears[3]; // the period, one year back, two years back
    TdBTotalItem mSums[3];
    CPArray_T<TdBTotalItem> mItems;
};

class VUVUserTdB : public VUVUserTableModule_T<VUVUserTdBPrefs> {
public:
    VUVUserTdB(VUVUserPreferences& group, bool registered);
    ~VUVUserTdB() override;

    // The frame's initialisation, then the record's display mode. A module given no
    // window makes its own with the table filling it.
    void IUserTdB(CPWindow* window);
    virtual void DisplayModeChanged() {}

    CPTable& GetTable() override { return mTable; }
    CPTableHeader& GetRowsHeader() override { return mRows; }
    CPTableHeader& GetColumnsHeader() override { return mColumns; }
    VUVUserTdBTable& GetTdBTable() { return mTable; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }

    short GetDisplayMode() const { return mPrefs.displayMode; }
    void SetDisplayMode(short mode);
    bool GetShowMoyenne() const { return mPrefs.showMoyenne != 0; }
    void SetShowMoyenne(bool on);
    static short LinesOfMode(short mode);

    // The invoice list restricted by the request (the group's invoice list when it has
    // one).
    virtual void ShowFactures(const VUVFacturesRequest& request);

    short GetCellLines() override { return LinesOfMode(mPrefs.displayMode); }
    uint32_t GetModuleType() override { return CPFourCC("eTdB"); }
    short GetModuleMenuID() override { return kVUVTdBMenuID; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

private:
    VUVUserTdBTable mTable;
    VUVUserTdBTopLeft mTopLeft;
    VUVUserTdBColumns mColumns;
    VUVUserTdBRows mRows;
};

// The detail filter a cell opens, as the table hands it to its view.
template <class Filter> class VUVTdBCellFilter : public Filter, public CPCellViewer {
public:
    using Filter::Filter;
};
