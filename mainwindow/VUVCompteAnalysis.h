// What the account's month analyses share (the category balance, the allocations):
// the columns of a period, the amounts one line of a cell shows from a row's months,
// what a drill-down of a cell line is about, a target typed as a formula, the period
// commands, and the upkeep of the records the rows stand for.
#pragma once

#include "core/CPArray.h"
#include "core/CPPeriod.h"
#include "graphics/CPPrintable.h"
#include "records/Mode.h"
#include "records/MontantSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPControl;
class CPPane;
class CPResourceSet;
class CPTable;
class CPTableHeader;
class CPTableTopLeft;
class CPTableView;
class CPResourceTableHeader;
class VUVCompte;
class VUVCompteModule;
class VUVModule;
class VUVPageSetupSet;
class VUVWindowPosSet;
class VUVTableView;
class VUVTotaux;
struct Categorie;
template <class T> class CPResourceSet_T;

// Display modes of the analyses: lines of a cell.
enum : short {
    kVUVBilanNet = 1,       // income plus expenses
    kVUVBilanSides = 2,     // expenses, income
    kVUVBilanStatuses = 3,  // planned, committed, reconciled
    kVUVBilanTwoYears = 4,  // the period, one year earlier
    kVUVBilanThreeYears = 5 // the period, one and two years earlier
};
// Lines shown in a cell for a display mode (1 for an unknown mode).
short VUVBilanLinesOf(short mode);
// The display modes beside earlier years: a line a year.
inline bool VUVBilanByYear(short mode) { return mode == kVUVBilanTwoYears || mode == kVUVBilanThreeYears; }
// The cell model every month analysis shares, the account's and the group's: a line's
// legend (an index of list 350) and its colour (a group colour), its symbol (0: the
// table's own), and the colour a value takes in a cell (-1: left as it is).
short VUVBilanLineNameIndex(short mode, short line);
short VUVBilanLineColour(short mode, short line);
unsigned char VUVBilanLineSymbol(short mode, short line);
short VUVBilanCellColour(short mode, short line, double value);

// Commands of the analyses.
enum : uint32_t {
    kVUVCmdDeleteCategorie = 15,
    kVUVCmdEditCategorie = 4100,
    kVUVCmdRenameCategorie = 4101,
    kVUVCmdGroupCategories = 4102,
    kVUVCmdCategories = 4110,
    kVUVCmdSortCategories = 4111,
    kVUVCmdDisplayMode1 = 9100, // to 9104
    kVUVCmdPeriodBegin = 9105,
    kVUVCmdPeriodLength = 9106,
    kVUVCmdShowObjectifs = 9107,
    kVUVCmdPrevPeriod = 9108,
    kVUVCmdNextPeriod = 9109,
    kVUVCmdPeriod3 = 9110, // 6, 9, 12, 24 months up to 9114
    kVUVCmdMenuDevise = 9200,
};
// The longest period a module takes, in months.
constexpr int32_t kVUVAnalysisMaxMonths = 1200;
constexpr int32_t kVUVBilanMaxMonths = kVUVAnalysisMaxMonths;

// Positions after the months: total, average, target, gap.
enum : short {
    kVUVAnalysisTotalColumn = 1,
    kVUVAnalysisMoyenneColumn = 2,
    kVUVAnalysisObjectifColumn = 3,
    kVUVAnalysisEcartColumn = 4,
};

// The months of the period, the total, then the average, target and gap when targets
// are shown.
short VUVAnalysisNbOfColumns(const CPMonthPeriod& period, bool objectifs);
// The column's title; style 1 (bold) for the total and the gap.
void VUVAnalysisColumnName(const CPMonthPeriod& period, short position, unsigned char* text, unsigned char* style);
// Month and year of column c (from 1) of a period beginning in (m0, y0).
void VUVAnalysisMonthOfColumn(short column, uint16_t m0, uint16_t y0, uint16_t* month, uint16_t* year);

// The amounts one line of a cell shows, by status, from a cell's totals.
MontantSet VUVAnalysisLineValue(short mode, short line, const ExtMontantSet& source);

// A row's figures, read once before its cells: per year back (0 to 2) the totals of each
// month of the period and the period's sum; the row's target.
struct VUVAnalysisRow {
    std::vector<ExtMontantSet> months[3];
    ExtMontantSet totals[3];
    double objectif = 0;
};
// A totals engine's month items taken as months' amounts, in order.
template <class Item> void VUVItemsToMonths(const CPArray_T<Item>& items, std::vector<ExtMontantSet>& months) {
    months.resize(items.GetNumItems());
    Item item;
    for (uint32_t n = 1; n <= items.GetNumItems(); ++n) {
        items.GetArrayItem(n, item);
        months[n - 1] = item.montant;
    }
}
// The same taken as the row's months of one year back.
template <class Item> void VUVAnalysisSetMonths(VUVAnalysisRow& row, short yearsBack, const CPArray_T<Item>& items) {
    VUVItemsToMonths(items, row.months[yearsBack]);
}
// The amounts of one cell line: a month column from that month of the line's year
// (modes 4 and 5) or of the period; the extra columns from the period's sums, the
// target standing as a reconciled amount on its sign's side.
MontantSet VUVAnalysisCellAmounts(short mode, short line, short column, short months, const VUVAnalysisRow& row);
// The statuses the module shows summed, rounded to the group's result decimals and put
// from the account's currency into the module's.
double VUVAnalysisShownValue(VUVModule& module, const MontantSet& amounts, uint32_t compteDevise);
// Among the categories ids, those of no kind take one from their 24 months before the
// current one in totaux: income when they add up above 0, else expense.
void VUVTypeUntypedCategories(VUVTotaux& totaux, CPResourceSet_T<Categorie>& categories, const std::vector<short>& ids);
// The period's months appended to text, "first month[ year]/last month year": the first
// year only when the period spans two.
unsigned char* VUVAppendPeriodMonths(unsigned char* text, const CPMonthPeriod& period);
// The ids of the records selected in view: along its main side for the first header,
// across it for the other, when whole rows or columns are selected that way; positions
// past count are no record.
std::vector<short> VUVSelectedRecordIDs(CPTableView* view, bool first, CPResourceTableHeader& header, short count);
// The code of the account's currency: the open group's code for it, else the account's own.
uint32_t VUVAnalysisCompteDevise(VUVCompte& compte);

// What a drill-down of one cell line is about: the years back (0, -1, -2), the period
// moved by as many years, the status mask and the amount kind.
struct VUVAnalysisDetail {
    short yearShift = 0;
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    short mask = 0;
    MontantType type = 2;
};
VUVAnalysisDetail VUVAnalysisDetailOf(const VUVModule& module, short mode, short line, const CPMonthPeriod& period);

// Asks a record's target (its name in the prompt, the value in the group's number
// format) and reads the answer as a formula.
enum class VUVObjectifAnswer { kCancelled, kChanged, kUnreadable };
VUVObjectifAnswer VUVAskObjectif(const unsigned char* name, short decimals, bool thousands, double& objectif,
                                 short* error);

// n months from the begin month; false, nothing changed, outside 1 to 1,200.
bool VUVAnalysisSetPeriodLength(CPMonthPeriod& period, int32_t months);
// By the period's length; by one month with option; one month longer or shorter with shift.
void VUVAnalysisNextPeriod(CPMonthPeriod& period);
void VUVAnalysisPrevPeriod(CPMonthPeriod& period);
// The period commands (first month 9105, length 9106, previous 9108, next 9109, lengths
// 9110 to 9114): false for another command; *changed when the period changed.
bool VUVAnalysisPeriodCommand(CPMonthPeriod& period, uint32_t command, bool* changed);
bool VUVAnalysisPeriodCommandState(const CPMonthPeriod& period, uint32_t command, bool* enabled, bool* checked);

// The upkeep of the records of a table's rows, through the account.
struct VUVAnalysisRecords {
    short strings;   // rename 1, merge 2, used 3, delete 4, choose 5
    short prefsPane; // of the account's parameters
    bool (VUVCompte::*isUsed)(short, unsigned char*);
    void (VUVCompte::*rename)(short, const unsigned char*);
    void (VUVCompte::*change)(short, short);
};
// The records of the selected rows (columns when the view turned the table) among the
// first count positions of the header; the first only when first is set.
std::vector<short> VUVAnalysisSelectedRecords(CPTableView* view, CPResourceTableHeader& rows, short count, bool first);
// Delete 15, edit 4100, rename 4101, merge 4102, the parameters 4110, sort 4111 on the
// selected records: shown is the rows' set, all the account's whole set. False for
// another command.
bool VUVAnalysisRecordCommand(VUVCompte& compte, CPResourceSet& shown, CPResourceSet& all,
                              const VUVAnalysisRecords& upkeep, uint32_t command, CPTableView* view,
                              CPResourceTableHeader& rows, short count);
// Enabled with a selected record for 15 and 4100 to 4102, always for 4110 and 4111.
bool VUVAnalysisRecordCommandState(uint32_t command, CPTableView* view, CPResourceTableHeader& rows, short count,
                                   bool* enabled);

// The content of an analysis' window of its own: a strip with the display currency's
// pop-up (command 9200 to the module) over the table view.
class VUVAnalysisWindowContent {
public:
    VUVAnalysisWindowContent();
    ~VUVAnalysisWindowContent();
    // Built in the module's window, the table's settings kept under its number; false,
    // nothing built, when the account keeps no settings or window positions.
    bool Build(VUVCompteModule& module, CPTable& table, CPTableTopLeft& corner, CPTableHeader& columns,
               CPTableHeader& rows, short number);
    // The same for any module, the table's settings kept in the given set, its window's
    // place and page set-up in the given ones (a group's); false without a window.
    bool Build(VUVModule& module, CPResourceSet& displayInfos, VUVWindowPosSet& positions,
               VUVPageSetupSet& pageSetups, CPTable& table, CPTableTopLeft& corner, CPTableHeader& columns,
               CPTableHeader& rows, short number);
    // The panes go, the view first (it reads the table).
    void Clear();
    VUVTableView* GetTableView() const { return mView.get(); }
    CPControl* GetDeviseMenu() const { return mDeviseMenu; }

private:
    std::unique_ptr<CPResourceSet> mDisplayInfos;
    std::unique_ptr<VUVTableView> mView;
    std::vector<CPPane*> mPanes;
    CPControl* mDeviseMenu = nullptr;
};

// An analysis printed: its table view between the standard bands, under the title of
// the module's window; no page without a view.
void VUVAnalysisPaginate(CPTableView* view, Rect page, short* across, short* down, bool* acrossFirst);
void VUVAnalysisPrint(VUVModule& module, CPTableView* view, CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env,
                      Rect r);
