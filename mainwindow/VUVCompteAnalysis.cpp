#include "mainwindow/VUVCompteAnalysis.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPResourceSet_T.h"
#include "core/CPFormula.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVModule.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVTableView.h"
#include "platform/Clock.h"
#include "records/Categorie.h"
#include "records/Schedules.h"
#include "records/VUVTotaux.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPTableHeader.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The extra columns' titles (375), the prompts (353).
enum : short {
    kColumnStrings = 375, kColumnMoyenne = 71, kColumnObjectif = 72, kColumnEcart = 73,
    kPromptStrings = 353, kPromptPeriodBegin = 56, kPromptPeriodLength = 57, kPromptObjectif = 58,
};
// The group's colours of the lines.
enum : short {
    kColourText = 0, kColourDepenses = 1, kColourRecettes = 2, kColourPrevu = 3, kColourEngage = 4,
    kColourPointe = 5, kColourYearN = 8, kColourYearN1 = 9, kColourYearN2 = 10,
};
// The lines' names in list 350.
enum : short {
    kLineNet = 1, kLineDepenses = 4, kLineRecettes = 7, kLinePrevu = 22, kLineEngage = 25, kLinePointe = 28,
    kLineYearN = 56, kLineYearN1 = 58, kLineYearN2 = 60,
};
// The upkeep's texts by item of the record's list.
enum : short { kRecordRename = 1, kRecordMerge = 2, kRecordUsed = 3, kRecordDelete = 4, kRecordGroup = 5 };
constexpr int32_t kPeriodLengths[5] = {3, 6, 9, 12, 24};

std::string Chars(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

MontantSet ByStatus(const ExtMontantSet& s) { return MontantSet(s.Prevu(), s.Engage(), s.Pointe()); }

} // namespace

// ---------------------------------------------------------------- the lines of a cell

short VUVBilanLinesOf(short mode) {
    switch (mode) {
    case kVUVBilanSides:
    case kVUVBilanTwoYears: return 2;
    case kVUVBilanStatuses:
    case kVUVBilanThreeYears: return 3;
    default: return 1;
    }
}

short VUVBilanLineNameIndex(short mode, short line) {
    switch (mode) {
    case kVUVBilanSides: return line == 1 ? kLineDepenses : kLineRecettes;
    case kVUVBilanStatuses: return line == 1 ? kLinePrevu : line == 2 ? kLineEngage : kLinePointe;
    case kVUVBilanTwoYears: return line == 1 ? kLineYearN : kLineYearN1;
    case kVUVBilanThreeYears: return line == 1 ? kLineYearN : line == 2 ? kLineYearN1 : kLineYearN2;
    default: return kLineNet;
    }
}

short VUVBilanLineColour(short mode, short line) {
    switch (mode) {
    case kVUVBilanSides: return line == 1 ? kColourDepenses : kColourRecettes;
    case kVUVBilanStatuses: return line == 1 ? kColourPrevu : line == 2 ? kColourEngage : kColourPointe;
    case kVUVBilanTwoYears: return line == 1 ? kColourYearN : kColourYearN1;
    case kVUVBilanThreeYears: return line == 1 ? kColourYearN : line == 2 ? kColourYearN1 : kColourYearN2;
    default: return kColourText;
    }
}

unsigned char VUVBilanLineSymbol(short mode, short line) {
    switch (mode) {
    case kVUVBilanNet: return ' ';
    case kVUVBilanStatuses: return line == 1 ? '?' : line == 2 ? 0xA5 : 0xC3; // bullet, check mark (Mac Roman)
    case kVUVBilanTwoYears:
    case kVUVBilanThreeYears: return line == 1 ? 'N' : line == 2 ? '1' : '2';
    default: return 0;
    }
}

short VUVBilanCellColour(short mode, short line, double value) {
    switch (mode) {
    case kVUVBilanSides:
        return line == 1 || line == 2 ? short(line == 1 ? kColourDepenses : kColourRecettes) : short(-1);
    case kVUVBilanStatuses: return line >= 1 && line <= 3 ? short(kColourPrevu + line - 1) : short(-1);
    case kVUVBilanTwoYears: return line == 1 || line == 2 ? short(kColourYearN + line - 1) : short(-1);
    case kVUVBilanThreeYears: return line >= 1 && line <= 3 ? short(kColourYearN + line - 1) : short(-1);
    default: return value < 0 ? kColourDepenses : kColourRecettes;
    }
}

// ---------------------------------------------------------------- columns

short VUVAnalysisNbOfColumns(const CPMonthPeriod& period, bool objectifs) {
    const int32_t months = std::max<int32_t>(period.GetNbOfMonths(), 0);
    return short(months + 1 + (objectifs ? 3 : 0));
}

void VUVAnalysisMonthOfColumn(short column, uint16_t m0, uint16_t y0, uint16_t* month, uint16_t* year) {
    const int32_t n = int32_t(m0) - 1 + column - 1;
    *month = uint16_t(n % 12 + 1);
    *year = uint16_t(y0 + n / 12);
}

void VUVAnalysisColumnName(const CPMonthPeriod& period, short position, unsigned char* text, unsigned char* style) {
    const short months = short(period.GetNbOfMonths());
    if (style) *style = 0;
    if (position >= 1 && position <= months) {
        uint16_t m0 = 0, y0 = 0, month = 0, year = 0;
        period.GetBeginMonthYear(m0, y0);
        VUVAnalysisMonthOfColumn(position, m0, y0, &month, &year);
        unsigned char name[256] = {0}, shortYear[16] = {0};
        CPGetMonthName(int16_t(month), name);
        CPGetShortYear(int16_t(year), shortYear);
        SetPascal(text, Chars(name) + " " + Chars(shortYear));
        return;
    }
    const short k = short(position - months);
    switch (k) {
    case kVUVAnalysisTotalColumn: SetPascal(text, Chars(CPString(kCPTableStrings, kCPTableTotalIndex))); break;
    case kVUVAnalysisMoyenneColumn: SetPascal(text, Chars(CPString(kColumnStrings, kColumnMoyenne))); break;
    case kVUVAnalysisObjectifColumn: SetPascal(text, Chars(CPString(kColumnStrings, kColumnObjectif))); break;
    case kVUVAnalysisEcartColumn: SetPascal(text, Chars(CPString(kColumnStrings, kColumnEcart))); break;
    default: text[0] = 0; return;
    }
    if (style && (k == kVUVAnalysisTotalColumn || k == kVUVAnalysisEcartColumn)) *style = 1;
}

// ---------------------------------------------------------------- cells

MontantSet VUVAnalysisLineValue(short mode, short line, const ExtMontantSet& source) {
    switch (mode) {
    case kVUVBilanNet:
    case kVUVBilanTwoYears:
    case kVUVBilanThreeYears: return ByStatus(source);
    case kVUVBilanSides:
        if (line == 1) return source.depense;
        if (line == 2) return source.recette;
        return MontantSet();
    case kVUVBilanStatuses:
        if (line == 1) return MontantSet(source.Prevu(), 0, 0);
        if (line == 2) return MontantSet(0, source.Engage(), 0);
        if (line == 3) return MontantSet(0, 0, source.Pointe());
        return MontantSet();
    default: return MontantSet();
    }
}

MontantSet VUVAnalysisCellAmounts(short mode, short line, short column, short months, const VUVAnalysisRow& row) {
    const bool byYear = VUVBilanByYear(mode);
    // Lines beyond the mode's show nothing.
    if (line > VUVBilanLinesOf(mode)) return MontantSet();
    const short year = byYear ? std::clamp<short>(short(line - 1), 0, 2) : 0;
    auto lineOf = [&](const ExtMontantSet& source) {
        return byYear ? ByStatus(source) : VUVAnalysisLineValue(mode, line, source);
    };
    if (column <= months) {
        const std::vector<ExtMontantSet>& items = row.months[year];
        return column >= 1 && size_t(column) <= items.size() ? lineOf(items[size_t(column - 1)]) : MontantSet();
    }
    const MontantSet total = lineOf(row.totals[year]);
    const MontantSet average = months >= 1 ? total / MontantSet(months, months, months) : MontantSet();
    ExtMontantSet target;
    target.Add(kOpPointe, row.objectif, row.objectif > 0);
    const MontantSet objectif = VUVAnalysisLineValue(byYear ? short(kVUVBilanNet) : mode, line, target);
    switch (column - months) {
    case kVUVAnalysisTotalColumn: return total;
    case kVUVAnalysisMoyenneColumn: return average;
    case kVUVAnalysisObjectifColumn: return objectif;
    case kVUVAnalysisEcartColumn: return average - objectif;
    default: return MontantSet();
    }
}

double VUVAnalysisShownValue(VUVModule& module, const MontantSet& amounts, uint32_t compteDevise) {
    double value = (module.ShowPrevu() ? double(amounts.prevu) : 0) +
                   (module.ShowEngage() ? double(amounts.engage) : 0) +
                   (module.ShowPointe() ? double(amounts.pointe) : 0);
    VUVUserPreferences* group = VUVGetUserPreferences();
    value = CPArrondi(value, uint16_t(group ? group->GetResultsDecimals() : 2));
    return module.LocalDeviseToDevise(compteDevise, value, 0, 0);
}

void VUVTypeUntypedCategories(VUVTotaux& totaux, CPResourceSet_T<Categorie>& categories, const std::vector<short>& ids) {
    PlatformDateTime now;
    PlatformSecondsToDate(CPGetDate(), now);
    CPMonthPeriod span(uint16_t(now.month), uint16_t(now.year - 2), uint16_t(now.month), uint16_t(now.year));
    span.SetNbOfMonths(24);
    uint16_t m0 = 0, y0 = 0, m1 = 0, y1 = 0;
    span.GetBeginMonthYear(m0, y0);
    span.GetEndMonthYear(m1, y1);
    // Read first: a category written may reorder what the ids came from.
    std::vector<short> untyped;
    for (short id : ids) {
        Categorie record;
        categories.GetResource(id, &record);
        if (record.type == 0) untyped.push_back(id);
    }
    for (short id : untyped) {
        CPArray_T<CatTotalItem> items;
        ExtMontantSet total;
        totaux.CategoriesTotauxToArray(id, m0, y0, m1, y1, items, &total);
        Categorie record;
        categories.GetResource(id, &record);
        record.type = double(total) > 0 ? 2 : 1;
        categories.SetResource(id, record);
    }
}

unsigned char* VUVAppendPeriodMonths(unsigned char* text, const CPMonthPeriod& period) {
    uint16_t m1 = 1, y1 = 1904, m2 = 1, y2 = 1904;
    period.GetBeginMonthYear(m1, y1);
    period.GetEndMonthYear(m2, y2);
    unsigned char month[256] = {0};
    const CPString space(" ");
    auto year = [](uint16_t y) { return CPString(std::to_string(y).c_str()); };
    CPStrConcat(text, CPGetMonthName(int16_t(m1), month));
    if (y1 != y2) {
        CPStrConcat(text, space);
        CPStrConcat(text, year(y1));
    }
    CPStrConcat(text, CPString("/"));
    CPStrConcat(text, CPGetMonthName(int16_t(m2), month));
    CPStrConcat(text, space);
    CPStrConcat(text, year(y2));
    return text;
}

std::vector<short> VUVSelectedRecordIDs(CPTableView* view, bool first, CPResourceTableHeader& header, short count) {
    std::vector<short> ids;
    if (!view || !view->GetSelection()) return ids;
    CPTableSelection& selection = *view->GetSelection();
    const bool rowsMain = view->GetMainHeaderKind() == kCPRowHeader;
    const bool alongRows = first == rowsMain;
    if (selection.GetSelectionKind() != (alongRows ? kCPRowsSelection : kCPColumnsSelection)) return ids;
    for (short n = 1; n <= selection.GetNbOfItems(); ++n) {
        CPTableSelectionItem item;
        if (!selection.GetNthItem(n, item)) continue;
        const short position = item.GetRange(alongRows ? kCPRowHeader : kCPColumnHeader);
        if (position >= 1 && position <= count) ids.push_back(header.GetHeaderID(position));
    }
    return ids;
}

uint32_t VUVAnalysisCompteDevise(VUVCompte& compte) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetCompteDeviseCode(compte) : compte.GetCompteDevise();
}

VUVAnalysisDetail VUVAnalysisDetailOf(const VUVModule& module, short mode, short line, const CPMonthPeriod& period) {
    VUVAnalysisDetail detail;
    const bool byYear = VUVBilanByYear(mode);
    detail.yearShift = short(line >= 1 && byYear ? 1 - line : 0);
    // In mode 3 a line stands for its status alone.
    const bool statusLine = mode == kVUVBilanStatuses && line >= 1;
    if (module.ShowPrevu() && !(statusLine && line != 1)) detail.mask |= 1;
    if (module.ShowEngage() && !(statusLine && line != 2)) detail.mask |= 2;
    if (module.ShowPointe() && !(statusLine && line != 3)) detail.mask |= 4;
    detail.type = mode == kVUVBilanSides && line == 1   ? MontantType(kMontantDebit)
                  : mode == kVUVBilanSides && line == 2 ? MontantType(kMontantCredit)
                                                        : MontantType(2);
    period.GetBeginMonthYear(detail.m0, detail.y0);
    period.GetEndMonthYear(detail.m1, detail.y1);
    detail.y0 = uint16_t(detail.y0 + detail.yearShift);
    detail.y1 = uint16_t(detail.y1 + detail.yearShift);
    return detail;
}

VUVObjectifAnswer VUVAskObjectif(const unsigned char* name, short decimals, bool thousands, double& objectif,
                                 short* error) {
    unsigned char value[256] = {0}, prompt[256] = {0};
    MacNumToStr(objectif, value, decimals, thousands);
    std::string text = Chars(CPString(kPromptStrings, kPromptObjectif));
    if (const size_t at = text.find("^1"); at != std::string::npos) text.replace(at, 2, Chars(name));
    SetPascal(prompt, text);
    if (!CPAskDialog(prompt, value)) return VUVObjectifAnswer::kCancelled;
    double result = 0;
    int16_t code = 0, position = 0, length = 0;
    if (!CPEvaluateFormule(value, nullptr, result, code, position, length)) {
        if (error) *error = code;
        return VUVObjectifAnswer::kUnreadable;
    }
    objectif = result;
    return VUVObjectifAnswer::kChanged;
}

// ---------------------------------------------------------------- period

bool VUVAnalysisSetPeriodLength(CPMonthPeriod& period, int32_t months) {
    if (months < 1 || months > kVUVAnalysisMaxMonths) return false;
    period.SetNbOfMonths(months);
    return true;
}

void VUVAnalysisNextPeriod(CPMonthPeriod& period) {
    VUVMoveToNextPeriod(period);
    if (period.GetNbOfMonths() > kVUVAnalysisMaxMonths) period.SetNbOfMonths(kVUVAnalysisMaxMonths);
}

void VUVAnalysisPrevPeriod(CPMonthPeriod& period) {
    VUVMoveToPreviousPeriod(period);
}

bool VUVAnalysisPeriodCommand(CPMonthPeriod& period, uint32_t command, bool* changed) {
    *changed = false;
    switch (command) {
    case kVUVCmdPeriodBegin: {
        unsigned char text[256] = {0};
        MacDateToString(period.GetBeginDate(), text);
        uint32_t date = 0;
        if (CPAskDialog(kPromptStrings, kPromptPeriodBegin, text) && MacStringToDate(text, date, false)) {
            const int32_t months = period.GetNbOfMonths();
            period.SetBeginDate(date);
            period.SetNbOfMonths(months);
            *changed = true;
        }
        return true;
    }
    case kVUVCmdPeriodLength: {
        int32_t months = period.GetNbOfMonths();
        if (CPAskMinMaxLongDialog(kPromptStrings, kPromptPeriodLength, months, 1, kVUVAnalysisMaxMonths))
            *changed = VUVAnalysisSetPeriodLength(period, months);
        return true;
    }
    case kVUVCmdPrevPeriod: VUVAnalysisPrevPeriod(period); *changed = true; return true;
    case kVUVCmdNextPeriod: VUVAnalysisNextPeriod(period); *changed = true; return true;
    default: break;
    }
    if (command >= kVUVCmdPeriod3 && command < kVUVCmdPeriod3 + 5) {
        *changed = VUVAnalysisSetPeriodLength(period, kPeriodLengths[command - kVUVCmdPeriod3]);
        return true;
    }
    return false;
}

bool VUVAnalysisPeriodCommandState(const CPMonthPeriod& period, uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVCmdPeriodBegin:
    case kVUVCmdPeriodLength:
    case kVUVCmdPrevPeriod:
    case kVUVCmdNextPeriod:
        if (enabled) *enabled = true;
        return true;
    default: break;
    }
    if (command < kVUVCmdPeriod3 || command >= kVUVCmdPeriod3 + 5) return false;
    if (enabled) *enabled = true;
    if (checked) *checked = period.GetNbOfMonths() == kPeriodLengths[command - kVUVCmdPeriod3];
    return true;
}

// ---------------------------------------------------------------- records

std::vector<short> VUVAnalysisSelectedRecords(CPTableView* view, CPResourceTableHeader& rows, short count,
                                              bool first) {
    std::vector<short> ids;
    if (!view || !view->GetSelection()) return ids;
    CPTableSelection& selection = *view->GetSelection();
    // The records are the first header, shown along the main header's side.
    const CPTableSelectionKind wanted =
        view->GetMainHeaderKind() == kCPRowHeader ? kCPRowsSelection : kCPColumnsSelection;
    if (selection.GetSelectionKind() != wanted && selection.GetSelectionKind() != kCPCellsSelection) return ids;
    const CPTableHeaderKind side = CPTableHeaderKind(view->GetMainHeaderKind());
    for (short n = 1; n <= selection.GetNbOfItems(); ++n) {
        CPTableSelectionItem item;
        if (!selection.GetNthItem(n, item)) continue;
        const short position = item.GetRange(side);
        if (position >= 1 && position <= count) ids.push_back(rows.GetHeaderID(position));
        if (first) break;
    }
    return ids;
}

bool VUVAnalysisRecordCommandState(uint32_t command, CPTableView* view, CPResourceTableHeader& rows, short count,
                                   bool* enabled) {
    switch (command) {
    case kVUVCmdDeleteCategorie:
    case kVUVCmdEditCategorie:
    case kVUVCmdRenameCategorie:
    case kVUVCmdGroupCategories:
        if (enabled) *enabled = !VUVAnalysisSelectedRecords(view, rows, count, true).empty();
        return true;
    case kVUVCmdCategories:
    case kVUVCmdSortCategories:
        if (enabled) *enabled = true;
        return true;
    default: return false;
    }
}

bool VUVAnalysisRecordCommand(VUVCompte& compte, CPResourceSet& shown, CPResourceSet& all,
                              const VUVAnalysisRecords& upkeep, uint32_t command, CPTableView* view,
                              CPResourceTableHeader& rows, short count) {
    switch (command) {
    case kVUVCmdDeleteCategorie:
    case kVUVCmdEditCategorie:
    case kVUVCmdRenameCategorie: break;
    case kVUVCmdGroupCategories: {
        const std::vector<short> ids = VUVAnalysisSelectedRecords(view, rows, count, false);
        if (ids.empty()) return true;
        short target = ids.front();
        PlatformPoint where{};
        if (!CPAsk().ChooseRecord(CPString(upkeep.strings, kRecordGroup), all, target, false, false, where) ||
            target == 0)
            return true;
        // Everything of each other record goes to the target, then the record.
        for (short id : ids) {
            if (id == target) continue;
            (compte.*upkeep.change)(id, target);
            all.RemoveResource(id);
        }
        return true;
    }
    case kVUVCmdCategories:
        compte.SetDefaultPrefsPane(upkeep.prefsPane);
        compte.EditParametres();
        return true;
    case kVUVCmdSortCategories: shown.SortResources(); return true;
    default: return false;
    }
    const std::vector<short> selected = VUVAnalysisSelectedRecords(view, rows, count, true);
    if (selected.empty()) return true;
    const short id = selected.front();
    unsigned char name[256] = {0}, text[256] = {0};
    shown.GetResourceName(id, name);
    switch (command) {
    case kVUVCmdDeleteCategorie:
        // A record in use stays: merging is the way to move its operations first.
        if ((compte.*upkeep.isUsed)(id, text))
            CPAsk().Alert(CPListMessage(upkeep.strings, kRecordUsed, text));
        else if (CPAsk().Confirm(CPListMessage(upkeep.strings, kRecordDelete, name)))
            shown.RemoveResource(id);
        break;
    case kVUVCmdEditCategorie: shown.ModifyResource(id, name, nullptr); break;
    case kVUVCmdRenameCategorie:
        if (CPAskDialog(upkeep.strings, kRecordRename, name) && name[0] > 0) {
            // Onto another record's name the two become one: asked first.
            const short existing = all.ResourceExists(name) ? all.GetResourceID(name) : short(0);
            const bool taken = existing != 0 && existing != id;
            if (!taken || CPAsk().Confirm(CPListMessage(upkeep.strings, kRecordMerge)))
                (compte.*upkeep.rename)(id, name);
        }
        break;
    default: break;
    }
    return true;
}

// ---------------------------------------------------------------- own window

namespace {
// The table's display settings, kept in the account under the module's number.
constexpr uint32_t kDisplayInfosType = CPFourCC("TDIS");
constexpr long kFollowSize = 16 | 32, kFollowWidth = 16, kStayRight = 2;
constexpr long kStripHeight = 30, kDeviseMenuWidth = 160;
// Pane ids in the window: the strip, its pop-up, the table view.
enum : uint32_t { kStripID = 2, kDeviseMenuID = 3, kTableViewID = 1 };
} // namespace

VUVAnalysisWindowContent::VUVAnalysisWindowContent() = default;

VUVAnalysisWindowContent::~VUVAnalysisWindowContent() {
    Clear();
}

bool VUVAnalysisWindowContent::Build(VUVCompteModule& module, CPTable& table, CPTableTopLeft& corner,
                                     CPTableHeader& columns, CPTableHeader& rows, short number) {
    VUVCompte& compte = module.GetCompte();
    CPResourceStorage* storage = compte.GetResourceStorage();
    if (!module.GetWindow() || !storage || !compte.GetWindowPos() || !compte.GetPageSetup()) return false;
    auto infos = std::make_unique<VUVTableView::DisplayInfosSet>(*storage, kDisplayInfosType);
    if (!Build(module, *infos, *compte.GetWindowPos(), *compte.GetPageSetup(), table, corner, columns, rows, number))
        return false;
    mDisplayInfos = std::move(infos);
    return true;
}

bool VUVAnalysisWindowContent::Build(VUVModule& module, CPResourceSet& displayInfos, VUVWindowPosSet& positions,
                                     VUVPageSetupSet& pageSetups, CPTable& table, CPTableTopLeft& corner,
                                     CPTableHeader& columns, CPTableHeader& rows, short number) {
    CPWindow* w = module.GetWindow();
    if (!w) return false;
    Rect frame{};
    w->GetContainerFrame(&frame);
    const long width = frame.right - frame.left, height = frame.bottom - frame.top;
    auto* strip = new CPWindowHeaderView(w, nullptr, kStripID, 0, 0, width, kStripHeight, kFollowWidth);
    mPanes.push_back(strip);
    auto* devise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), &module, nullptr, kVUVCmdMenuDevise, w, strip,
                                             kDeviseMenuID, width - kDeviseMenuWidth - 8, 3, kDeviseMenuWidth,
                                             kStripHeight - 6, kStayRight);
    mPanes.push_back(devise);
    mDeviseMenu = devise;
    mView = std::make_unique<VUVTableView>(module, table, displayInfos, number, positions, pageSetups, corner,
                                           columns, rows, w, nullptr, kTableViewID, 0, kStripHeight, width,
                                           height - kStripHeight, kFollowSize);
    mView->ITableView();
    return true;
}

void VUVAnalysisWindowContent::Clear() {
    if (mView) {
        mView->DetachFromParent();
        mView.reset();
    }
    mDeviseMenu = nullptr;
    for (auto it = mPanes.rbegin(); it != mPanes.rend(); ++it) {
        (*it)->DetachFromParent();
        delete *it;
    }
    mPanes.clear();
}

// ---------------------------------------------------------------- printing

void VUVAnalysisPaginate(CPTableView* view, Rect page, short* across, short* down, bool* acrossFirst) {
    VUVPaginateBetweenBands(view, page, across, down, acrossFirst);
}

void VUVAnalysisPrint(VUVModule& module, CPTableView* view, CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env,
                      Rect r) {
    Str255 title = {};
    if (CPWindow* window = module.GetWindow()) window->GetName(title);
    VUVPrintBetweenBands(view, doc, page, env, r, title, nullptr);
}
