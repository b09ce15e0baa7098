#include "groupreports/VUVUserSoldes.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteDetailFilters.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserCompteServices.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVTableView.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVCompteMessages.h"
#include "records/VUVCompteReferenceSets.h"
#include "ui/CPWindow.h"

namespace {

constexpr uint32_t kSoldesTableID = 2;
constexpr MontantType kAllAmounts = 2;
constexpr short kStatusStrings = 350;

// Column titles (list 350) and the colours of the balance columns' titles (0: none).
constexpr short kColumnTitles[kVUVSoldesColumns] = {40, 42, 44, 46, 50, 52, 54};
constexpr short kColumnColours[kVUVSoldesColumns] = {0, 0, 0, 0, 5, 4, 3};

// The sub-lines by status: reconciled, committed, planned.
struct LineStyle {
    short name;
    unsigned char symbol;
    short colour;
};
constexpr LineStyle kByStatus[3] = {{28, 0xC3, 5}, {25, 0xA5, 4}, {22, '?', 3}};
constexpr LineStyle kOneLine = {1, ' ', 0};

MontantSet Cumulated(MontantSet set) {
    set.engage += set.pointe;
    set.prevu += set.engage;
    return set;
}

MontantSet Added(const MontantSet& a, const MontantSet& b, const MontantSet& c) {
    MontantSet sum;
    sum.prevu = a.prevu + b.prevu + c.prevu;
    sum.engage = a.engage + b.engage + c.engage;
    sum.pointe = a.pointe + b.pointe + c.pointe;
    return sum;
}

// The detail a cell opens, as the table hands it to its view.
template <class Filter> class SoldesCellFilter : public Filter, public CPCellViewer {
public:
    using Filter::Filter;
};

} // namespace

// ---------------------------------------------------------------- headers

VUVUserSoldesRows::VUVUserSoldesRows(CPTable& table, VUVUserPreferences& group)
    : CPResourceTableHeader(table, *group.GetComptes(), true), mGroup(group) {}

void VUVUserSoldesRows::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) {
    CPResourceTableHeader::GetHeaderName(position, text, style, colour);
    if (position < 1 || position > GetNbOfDataHeaders()) return;
    VUVUserCompteServices* compte = nullptr;
    if (style) *style = mGroup.GetNthCompte(position, &compte, false) && compte ? 1 : 0;
}

void VUVUserSoldesColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                         RGBColor* colour) {
    if (position < 1 || position > kVUVSoldesColumns) {
        CPTableHeader::GetHeaderName(position, text, style, colour);
        return;
    }
    CPString(kStatusStrings, kColumnTitles[position - 1]).GetString(text);
    const short index = kColumnColours[position - 1];
    if (colour && index != 0) {
        PlatformRGBColor c{};
        if (VUVUserPreferences* group = VUVGetUserPreferences()) group->GetColor(index, &c, nullptr);
        *colour = RGBColor{c.red, c.green, c.blue};
    }
}

// ---------------------------------------------------------------- table

VUVUserSoldesTable::VUVUserSoldesTable(VUVUserPreferences& group, VUVUserSoldes& module)
    : VUVUserModuleTable(group, module), mSoldes(module) {}

VUVSoldesRowValues VUVUserSoldesTable::RowValues(short row) {
    VUVSoldesRowValues values;
    UserCompte entry;
    if (!mGroup.GetCompteInfos(row, &entry) || !entry.solde) return values;
    VUVUserCompteServices* compte = nullptr;
    if (mGroup.GetNthCompte(row, &compte, false) && compte && !compte->IsBeingClosed()) {
        compte->GetReportValues(values.reports);
        compte->GetSumsValues(&values.sums);
        compte->GetPlusValues(&values.plusValues);
        values.devise = compte->GetCompteDevise();
        values.compte = compte;
    } else {
        // A protected account keeps its figures to itself.
        if (entry.hasPassword) return values;
        values.reports = entry.reports;
        values.sums = entry.sums;
        values.plusValues = entry.plusValues;
        values.devise = mGroup.GetCompteDeviseCode(row);
    }
    values.totaux = Added(values.reports, values.sums, values.plusValues);
    values.soldes = Cumulated(values.totaux);
    return values;
}

double VUVUserSoldesTable::CellValue(const VUVSoldesRowValues& values, short column, short line) {
    const MontantSet* sets[kVUVSoldesColumns] = {&values.reports, &values.sums, &values.plusValues, &values.totaux,
                                                 &values.soldes, &values.soldes, &values.soldes};
    if (column < 1 || column > kVUVSoldesColumns) return 0;
    const MontantSet& raw = *sets[column - 1];
    auto shown = [&](double v) { return mModule.LocalDeviseToDevise(values.devise, v, 0, 0); };
    const bool byStatus = mSoldes.GetShowStatus();
    if (column <= 4) {
        if (!byStatus) return shown(raw.prevu) + shown(raw.engage) + shown(raw.pointe);
        return line == 1 ? shown(raw.pointe) : line == 2 ? shown(raw.engage) : line == 3 ? shown(raw.prevu) : 0;
    }
    // Each balance on its own status's sub-line.
    const short own = short(column - 4);
    if (byStatus && line != own) return 0;
    return own == 1 ? shown(raw.pointe) : own == 2 ? shown(raw.engage) : shown(raw.prevu);
}

double VUVUserSoldesTable::EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*,
                                           CPHJustif*) {
    if (row != mCachedRow) {
        mCached = RowValues(row);
        mCachedRow = row;
    }
    return CellValue(mCached, column, line);
}

void VUVUserSoldesTable::CellColour(short column, short line, double value, RGBColor* colour) {
    if (!colour) return;
    if (column >= 5 && column <= 7) {
        *colour = Colour(short(10 - column)); // 5, 4, 3
        return;
    }
    if (mSoldes.GetShowStatus() && line >= 1 && line <= 3) {
        *colour = Colour(kByStatus[line - 1].colour);
        return;
    }
    *colour = Colour(value >= 0 ? 2 : 1);
}

double VUVUserSoldesTable::GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                                      CPHJustif* justif) {
    const double value = CPTable::GetNumData(row, column, line, colour, style, justif);
    CellColour(column, line, value, colour);
    return value;
}

double VUVUserSoldesTable::GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style,
                                       CPHJustif* justif) {
    const double value = CPTable::GetNumTotal(column, line, colour, style, justif);
    CellColour(column, line, value, colour);
    if (style) *style = 1;
    return value;
}

unsigned char* VUVUserSoldesTable::GetLineName(short line, unsigned char* text, RGBColor* colour) {
    const LineStyle& style = mSoldes.GetShowStatus() && line >= 1 && line <= 3 ? kByStatus[line - 1] : kOneLine;
    CPString(kStatusStrings, style.name).GetString(text);
    if (colour) *colour = Colour(style.colour);
    return text;
}

unsigned char VUVUserSoldesTable::GetLineSymbol(short line, RGBColor* colour) {
    const LineStyle& style = mSoldes.GetShowStatus() && line >= 1 && line <= 3 ? kByStatus[line - 1] : kOneLine;
    if (colour) *colour = Colour(style.colour);
    return style.symbol;
}

CPCellViewer* VUVUserSoldesTable::OpenCell(short row, short column, short line, bool) {
    const bool byStatus = mSoldes.GetShowStatus();
    short mask = kVUVMaskPrevu | kVUVMaskEngage | kVUVMaskPointe;
    if (byStatus && line == 1) mask = kVUVMaskPointe;
    if (byStatus && line == 2) mask = kVUVMaskEngage;
    if (byStatus && line == 3) mask = kVUVMaskPrevu;
    constexpr short kBalanceMasks[3] = {kVUVMaskPointe, kVUVMaskPointe | kVUVMaskEngage,
                                        kVUVMaskPointe | kVUVMaskEngage | kVUVMaskPrevu};
    const short rows = mSoldes.GetRowsHeader().GetNbOfDataHeaders();
    if (row == rows + 1) {
        switch (column) {
        case 2: return new SoldesCellFilter<VUVUserSumDetailFilter>(mGroup, true, mask, kAllAmounts);
        case 4: return new SoldesCellFilter<VUVUserTotalDetailFilter>(mGroup, true, mask, kAllAmounts);
        case 5: case 6: case 7:
            return new SoldesCellFilter<VUVUserSoldeDetailFilter>(mGroup, true, kBalanceMasks[column - 5],
                                                                  kAllAmounts);
        default: return nullptr;
        }
    }
    if (row < 1 || row > rows || column < 1 || column > kVUVSoldesColumns) return nullptr;
    VUVUserCompteServices* services = nullptr;
    auto* compte = mGroup.GetNthCompte(row, &services, false) && services && !services->IsBeingClosed()
                       ? dynamic_cast<VUVCompte*>(services)
                       : nullptr;
    if (!compte) {
        CPBeep();
        return nullptr;
    }
    switch (column) {
    case 1: compte->DoUserShowListe(1); return nullptr;
    case 3: compte->DoUserShowListe(3); return nullptr;
    case 2: return new SoldesCellFilter<VUVCompteSumDetailFilter>(*compte, true, false, mask, kAllAmounts);
    case 4: return new SoldesCellFilter<VUVCompteTotalDetailFilter>(*compte, true, false, mask, kAllAmounts);
    default:
        return new SoldesCellFilter<VUVCompteSoldeDetailFilter>(*compte, true, false, kBalanceMasks[column - 5],
                                                                kAllAmounts);
    }
}

void VUVUserSoldesTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVUserMessage && sender == static_cast<CPBroadcaster*>(&mGroup) &&
        (code == kVUVUserCompteOpened || code == kVUVUserCompteClosing)) {
        CellsChanged();
        return;
    }
    VUVUserModuleTable::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- module

VUVUserSoldes::VUVUserSoldes(VUVUserPreferences& group, bool registered)
    : VUVUserGridModule_T(group, kModuleSoldes, kVUVSoldesModuleID, kVUVUserSoldesModule, registered, *this) {
    if (mPrefs.display != 2) mPrefs.display = 1;
    VUVModule::SetDeviseCode(mPrefs.devise);
}

VUVUserSoldes::~VUVUserSoldes() {
    SaveSettingsIfRegistered();
    for (CPBroadcaster* followed : mFollowed) followed->RemoveListener(this);
    mFollowed.clear();
    SetTableView(nullptr);
    ReleaseOwnViews();
}

void VUVUserSoldes::ISoldeGlobal(CPWindow* window) {
    IUserTableModule(window, kVUVSoldesTitleIndex);
    // The accounts already open count as much as those that open later.
    VUVUserPreferences& group = GetUserPrefs();
    std::vector<VUVUserCompteServices*> open;
    group.GetOpenComptes(open);
    for (VUVUserCompteServices* compte : open)
        if (compte && !compte->IsBeingClosed() && group.ModuleIsChecked(*compte, kModuleSoldes)) Follow(*compte);
    MakeOwnTableView(mTopLeft, kSoldesTableID);
    SetShowStatus(GetShowStatus());
}

void VUVUserSoldes::SetShowStatus(bool byStatus) {
    mPrefs.display = byStatus ? 2 : 1;
    if (GetFrontTableView()) GetFrontTableView()->SetNbOfLines(byStatus ? 3 : 1);
    mTable.CellsChanged();
}

void VUVUserSoldes::SetTableView(CPTableView* view) {
    VUVUserTableModule::SetTableView(view);
    if (view) view->SetNbOfLines(GetShowStatus() ? 3 : 1);
}

void VUVUserSoldes::Follow(VUVUserCompteServices& compte) {
    CPBroadcaster* broadcaster = &compte.GetCompteBroadcaster();
    if (mFollowed.insert(broadcaster).second) broadcaster->AddListener(this, true);
}

void VUVUserSoldes::Unfollow(VUVUserCompteServices& compte) {
    CPBroadcaster* broadcaster = &compte.GetCompteBroadcaster();
    if (mFollowed.erase(broadcaster) != 0) broadcaster->RemoveListener(this);
}

void VUVUserSoldes::CompteOpened(VUVUserCompteServices& compte) {
    Follow(compte);
    mTable.CellsChanged();
}

void VUVUserSoldes::CompteClosed(VUVUserCompteServices& compte) {
    Unfollow(compte);
    mTable.CellsChanged();
}

void VUVUserSoldes::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVCompteMessage && mFollowed.count(sender) != 0) {
        switch (code) {
        case kVUVCompteOperationAdded:
        case kVUVCompteOperationModified:
        case kVUVCompteOperationDeleted:
        case kVUVCompteReportChanged:
        case kVUVComptePlusValuesChanged: mTable.CellsChanged(); break;
        default: break;
        }
    }
    VUVUserTableModule::ListenTo(sender, broadcastClass, code, data);
}

namespace {
// The balances have no period: the frame's period commands are not theirs.
bool IsPeriodCommand(uint32_t command) {
    return command >= kVUVPeriodBeginCommand && command <= kVUVPeriod24Command;
}
} // namespace

bool VUVUserSoldes::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVSoldesByStatusCommand:
        *enabled = true;
        if (checked) *checked = GetShowStatus();
        return true;
    case kVUVSoldesShowCommand:
        *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    default: break;
    }
    if (IsPeriodCommand(command)) return false;
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserSoldes::DoCommand(uint32_t command) {
    if (command == kVUVSoldesByStatusCommand) {
        SetShowStatus(!GetShowStatus());
        return true;
    }
    if (IsPeriodCommand(command)) return false;
    return VUVUserTableModule::DoCommand(command);
}

VUVModule* VUVShowUserSoldes(VUVUserPreferences& group) {
    return VUVShowUserModule(
        group.GetUserSoldes(), [&] { return new VUVUserSoldes(group, true); }, [](VUVUserSoldes& module) { module.ISoldeGlobal(nullptr); });
}
