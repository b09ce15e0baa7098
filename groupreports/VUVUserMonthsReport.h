// What the group's month reports by record share (the allocations by month, the
// result, expenses and income by category): one row per record of a set, then a total
// and a cumul row; one column per month of the period, the total, and on demand the
// monthly average, the record's monthly target and the gap between them. Each cell
// shows one to three lines by display mode, as the account's analyses do. From the
// table the records are edited, renamed, merged, deleted and sorted, a target typed.
#pragma once

#include "accountmodules/VUVCompteBilan.h"
#include "groupreports/VUVUserLinesTable.h"
#include "records/VUVCompteBilanPrefs.h"

#include <memory>
#include <vector>

class VUVTableView;
class VUVUserMonthsReport;

// The record upkeep a report offers on its set, through the group.
struct VUVUserReportRecords {
    short strings;   // rename 1, merge 2, used 3, delete 4, choose 5
    short prefsPane; // of the group's parameters
    bool (VUVUserPreferences::*isUsed)(short, unsigned char*);
    void (VUVUserPreferences::*rename)(short, const unsigned char*);
    void (VUVUserPreferences::*change)(short, short);
};

// Commands of the month reports not in the frame.
enum : uint32_t {
    kVUVReportDeleteCommand = 15,
    kVUVReportEditCommand = 4100,
    kVUVReportRenameCommand = 4101,
    kVUVReportMergeCommand = 4102,
    kVUVReportRecordsCommand = 4110,
    kVUVReportSortCommand = 4111,
    kVUVReportMode1Command = 9100, // to 9104
    kVUVReportTargetsCommand = 9107,
};

// The records of the set, then the total and the cumul.
class VUVUserMonthsReportRows : public CPResourceTableHeader {
public:
    VUVUserMonthsReportRows(CPTable& table, CPResourceSet& set) : CPResourceTableHeader(table, set, true) {}
    bool HasUndefinedHeader() override { return false; }
    bool HasTotalHeader() override { return true; }
    bool HasCumulHeader() override { return true; }
};

// The months, the total, then the average, target and gap when targets are shown.
class VUVUserMonthsReportColumns : public CPTableHeader {
public:
    VUVUserMonthsReportColumns(CPTable& table, VUVUserMonthsReport& report);
    short GetNbOfDataHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

private:
    VUVUserMonthsReport& mReport;
};

class VUVUserMonthsReportTable : public VUVUserLinesTable {
public:
    VUVUserMonthsReportTable(VUVUserPreferences& group, VUVUserMonthsReport& report, CPResourceSet& records);

    // A row's months in order (one per month of the range, zero where nothing was
    // booked) and their sum; the range is the period moved yearsBack years back.
    virtual void LoadRow(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                         std::vector<ExtMontantSet>& months, ExtMontantSet& total) = 0;

    void BeforeEvaluatingData(short row) override;
    using CPTable::BeforeEvaluatingData;
    double EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*, CPHJustif*) override;
    double EvaluateNumTotal(short, short, RGBColor*, unsigned char*, CPHJustif*) override { return 0; }
    // The group's result decimals and thousands separator.
    void GetNumContext(short* decimals, bool* thousands) override;
    using VUVUserModuleTable::GetNumContext;

    // The amounts one line of a cell shows, by status (the account analyses' model).
    static MontantSet SetupLineValue(short mode, short line, const ExtMontantSet& source) {
        return VUVCompteBilanTable::SetupLineValue(mode, line, source);
    }

    // Month, year and record of a cell, the period moved yearsBack years (0, -1, -2);
    // false past the records or past the moved period's last month.
    bool CellToData(short row, short column, short yearsBack, uint16_t* month, uint16_t* year, short* id);
    // The cell of a month and a record; false outside the period or for id 0.
    bool DataToCell(uint16_t month, uint16_t year, short id, short* row, short* column);

    VUVUserMonthsReportRows& GetRows() { return mRows; }
    VUVUserMonthsReportColumns& GetColumns() { return mColumns; }
    CPTableTopLeft& GetTopLeft() { return mTopLeft; }
    short GetNbOfRecords() { return mRows.CPResourceTableHeader::GetNbOfDataHeaders(); }
    short GetNbOfMonths() const;

protected:
    VUVLineLook LineLook(short line) override;
    short NumberColour(short line, double value) override;
    bool BoldCell(short row, short column) override;
    short MonthColumns() override { return GetNbOfMonths(); }

    // What a drill-down of a cell line is about: years back, the moved period, the
    // status mask and the amount kind.
    struct CellDetail {
        short yearsBack = 0;
        uint16_t fromMonth = 1, fromYear = 1904, toMonth = 1, toYear = 1904;
        short mask = 0;
        MontantType kind = 2;
    };
    CellDetail DetailOf(short line) const;
    // Where an opened cell stands: a record's row (its id) or the total or cumulative
    // row; a month column (its month, of the line's years for a record's row), the
    // period's total or average, or the target.
    struct CellPlace {
        short id = 0;
        bool record = false, total = false, cumul = false;
        bool month = false, period = false, target = false;
        uint16_t monthOf = 0, yearOf = 0;
    };
    // False for a record's month past the moved period.
    bool PlaceOf(short row, short column, const CellDetail& detail, CellPlace* place);
    // The target column of a record's row: the target typed as a formula.
    void EditTarget(short id);
    virtual double GetTarget(short id) = 0;
    virtual void SetTarget(short id, double target) = 0;

    VUVUserMonthsReport& mReport;
    CPResourceSet& mRecords;

private:
    VUVUserMonthsReportColumns mColumns;
    VUVUserMonthsReportRows mRows;
    CPTableTopLeft mTopLeft{*this};
    short mRecord = 0;
    double mTarget = 0;
    std::vector<ExtMontantSet> mMonths[3];
    ExtMontantSet mTotals[3];
};

// The module: the frame's period, currency and statuses, plus the display mode, the
// target columns and the record commands.
class VUVUserMonthsReport : public VUVUserSettingsModule_T<VUVPeriodModuleTTCPrefs> {
public:
    VUVUserMonthsReport(VUVUserPreferences& group, ModuleGlobal kind, short id, short slot, bool registered,
                        CPResourceSet& records, const VUVUserReportRecords& upkeep);
    ~VUVUserMonthsReport() override;

    virtual VUVUserMonthsReportTable& GetReportTable() = 0;
    CPTable& GetTable() override { return GetReportTable(); }
    CPTableHeader& GetRowsHeader() override { return GetReportTable().GetRows(); }
    CPTableHeader& GetColumnsHeader() override { return GetReportTable().GetColumns(); }
    CPTableTopLeft& GetTopLeft() { return GetReportTable().GetTopLeft(); }

    // The module's own window gets a table view over all of it; a display gives its own.
    void IUserMonthsReport(CPWindow* window, short titleIndex);
    short GetCellLines() override { return VUVBilanLinesOf(mPrefs.displayMode); }
    virtual void DisplayModeChanged() {}

    short GetDisplayMode() const { return mPrefs.displayMode; }
    // 1 to 5 (anything else: 1); the view's lines follow.
    void SetDisplayMode(short mode);
    bool GetShowObjectifs() const { return mPrefs.showObjectifs != 0; }
    void SetShowObjectifs(bool show);
    CPResourceSet& GetRecords() const { return mRecords; }
    uint32_t GetDeviseCode() override { return mPrefs.devise; }

    // The record of the selected whole row (or column, when the view turned the table).
    bool GetSelectedRecord(short* id);
    std::vector<short> GetSelectedRecords();

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The group's parameters on the records' pane.
    virtual void DoCmdRecords();
    short GetModuleMenuID() override;

protected:
    void DoCmdDelete(short id);
    void DoCmdRename(short id);
    void DoCmdMerge();

    // The own window's view goes before the table it reads: the concrete module's
    // destructor calls it.
    void DropOwnView();
    // The settings read at construction: an unknown mode is the first.
    void TakeSettings(const VUVPeriodModuleTTCPrefs& prefs);
    // The live settings with the period's dates.
    VUVPeriodModuleTTCPrefs SettingsToWrite();

    CPResourceSet& mRecords;
    VUVUserReportRecords mUpkeep;
};
