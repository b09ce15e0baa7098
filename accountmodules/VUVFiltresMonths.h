// What the account's and the group's filter analyses share: the filters of a set as
// rows, the months of the period with their total and average as columns, and the month
// totals of one filter read from a totals engine, with the amounts a line of a cell
// shows from them.
#pragma once

#include "mainwindow/VUVCompteAnalysis.h"
#include "core/CPPeriod.h"
#include "records/MontantSet.h"
#include "ui/CPTableHeader.h"

#include <vector>

class VUVTotaux;
struct VUVSelectionMask;
template <class T> class CPResourceSet_T;

// The filters of the shown set in its order, then a total and a running total. A name
// "[12]Loyer", as automatic sets give, shows as "Loyer".
class VUVFiltresRows : public CPSubResourceTableHeader {
public:
    VUVFiltresRows(CPTable& table, CPResourceSet& sets, CPResourceSet& filters)
        : CPSubResourceTableHeader(table, sets, filters, true) {}
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;
    bool HasTotalHeader() override { return true; }
    bool HasCumulHeader() override { return true; }
};

// Drops everything up to and including the first ']' ("[12]Loyer" becomes "Loyer"); a
// name with none stays as it is.
void VUVFiltreDropNumber(unsigned char* name);

// The keeping of the sets of filters, an account's as the group's, with the questions of
// list 358 (prompt: the question's item there).
// Asks a set's name from the one given until it is neither empty nor the name of another
// set than except; false when cancelled.
bool VUVAskFiltresSetName(CPResourceSet& sets, short prompt, short except, unsigned char* name);
// A new empty set of that name; its id.
short VUVAddFiltresSet(CPResourceSet& sets, unsigned char* name);
// A new set under the name asked; its id, 0 when cancelled.
short VUVNewFiltresSet(CPResourceSet& sets);
// The set's name asked again and given; false when cancelled.
bool VUVRenameFiltresSet(CPResourceSet& sets, short id);
// Whether the shown set goes: an alert without one, then the question.
bool VUVConfirmDeleteFiltresSet(short id);
// The set's filters removed from the filters themselves (not only from the set); a member
// that cannot go ends the loop rather than turning in it.
void VUVRemoveFiltresOfSet(CPResourceSet& sets, CPResourceSet& filters, short id);
// Whether the filter goes: the question names it without its number.
bool VUVConfirmDeleteFiltre(CPResourceSet& filters, short id);
// The set id when sets holds it, else 0; its name (empty for 0) into name when given.
short VUVExistingFiltresSet(CPResourceSet* sets, short id, unsigned char* name = nullptr);
// A copy of the filter under a name no other filter has; its id.
short VUVCopyFiltre(CPResourceSet_T<VUVSelectionMask>& filters, short id);

// The positions after the months: those of the analyses' columns.
enum : short { kVUVFiltresTotalColumn = kVUVAnalysisTotalColumn, kVUVFiltresAverageColumn = kVUVAnalysisMoyenneColumn };

// What an opened cell of a filter analysis stands for: one filter's month (m0, y0), or
// for the total and average columns its months of the period, moved yearShift years.
struct VUVFiltresCellMonths {
    short filter = 0;
    bool oneMonth = false;
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
};
// The same read through the table's CellToData; false for no filter or another column.
template <class Table>
bool VUVFiltresCellOf(Table& table, const CPMonthPeriod& period, short months, short row, short column,
                      short yearShift, VUVFiltresCellMonths* cell) {
    if (column >= 1 && column <= months) {
        cell->oneMonth = true;
        return table.CellToData(row, column, yearShift, &cell->m0, &cell->y0, &cell->filter) && cell->filter != 0;
    }
    if (column != months + kVUVFiltresTotalColumn && column != months + kVUVFiltresAverageColumn) return false;
    uint16_t month = 0, year = 0;
    if (!table.CellToData(row, 1, yearShift, &month, &year, &cell->filter) || cell->filter == 0) return false;
    period.GetBeginMonthYear(cell->m0, cell->y0);
    period.GetEndMonthYear(cell->m1, cell->y1);
    cell->y0 = uint16_t(cell->y0 + yearShift);
    cell->y1 = uint16_t(cell->y1 + yearShift);
    return true;
}

// The number of columns over a period: the months, the total, then the average while shown.
short VUVFiltresColumnCount(const CPMonthPeriod& period, bool average);

// The columns of a filter analysis, named as the analyses' (the months, the bold total,
// the average): its module gives the period and whether the average is shown.
template <class Module>
class VUVFiltresColumns_T : public CPTableHeader {
public:
    VUVFiltresColumns_T(CPTable& table, Module& module) : CPTableHeader(table, false), mModule(module) {}
    short GetNbOfDataHeaders() override { return VUVFiltresColumnCount(mModule.GetPeriod(), mModule.GetShowAverage()); }
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) override {
        VUVAnalysisColumnName(mModule.GetPeriod(), position, text, style);
    }
    using CPTableHeader::GetHeaderName;

private:
    Module& mModule;
};

// The month totals of one filter over a period and, in the display modes beside earlier
// years, the same months one and two years back.
class VUVFiltreMonths {
public:
    // Reads them for a filter in a display mode; none for filter 0, no engine or no month.
    void Load(VUVTotaux* totaux, short filter, const CPMonthPeriod& period, short mode);
    // The amounts a line of a cell shows: a month's, the total's, or the average over every
    // month of the period, whether it had operations or not. false for a line or a column
    // that shows nothing.
    bool LineAmounts(short mode, short line, short column, short months, MontantSet* amounts) const;

private:
    std::vector<ExtMontantSet> mMonths[3];
    ExtMontantSet mTotals[3];
};
