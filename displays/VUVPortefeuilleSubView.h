// What a portfolio table shows under it, the account's and the group's alike: for one
// cell, its operations, the security's quote page or the prompt, by the cell's column;
// for a row or a column, the selected security's quote page, never a chart.
#pragma once

#include <functional>

class CPContainerView;
class CPPlateformWindowOwnerSupervisor;
class VUVMainWindowDisplay;
class VUVMainWindowTableView;
class VUVMainWindowWebDisplay;

// The sub-views: the cell's operations, a column's and a row's header.
enum : short { kVUVPortefeuilleCellSubView = 1, kVUVPortefeuilleColumnSubView = 2, kVUVPortefeuilleRowSubView = 3 };

namespace VUVPortefeuilleSubView {

// What one selected cell shows, by its column of figures.
enum class CellShows { kPrompt, kQuotePage, kOperations };
CellShows ShownForColumn(short column);

// The column of figures of the selection when it is one cell; 0 otherwise.
short SelectedColumn(VUVMainWindowTableView* table);

// The selected security's quote page built in a container; null when no security is
// selected.
using QuotePage = std::function<VUVMainWindowDisplay*(CPContainerView* container)>;

// Sub-view id in container: a header or a cell through the table's commands (the
// display's cell viewer leaves what they built in pending), the quote page, else the prompt.
VUVMainWindowDisplay* Make(VUVMainWindowDisplay& display, VUVMainWindowDisplay*& pending,
                           VUVMainWindowTableView* table, short id, CPContainerView* container,
                           const QuotePage& quotePage);
// A header shown: the quote page, else the prompt, left in pending.
void ViewHeader(VUVMainWindowDisplay& display, VUVMainWindowDisplay*& pending, CPContainerView* container,
                const QuotePage& quotePage);

// An empty quote page whose account loads the security's page into it.
VUVMainWindowWebDisplay* MakeWebPage(VUVMainWindowDisplay& display, CPContainerView* container,
                                     CPPlateformWindowOwnerSupervisor& supervisor);
VUVMainWindowDisplay* MakePrompt(VUVMainWindowDisplay& display, CPContainerView* container);
void GetPrompt(unsigned char* text);

} // namespace VUVPortefeuilleSubView
