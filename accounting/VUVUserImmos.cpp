#include "accounting/VUVUserImmos.h"

#include "account/VUVDocumentHooks.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserSets.h"
#include "platform/MacRoman.h"
#include "records/Depreciation.h"
#include "records/Schedules.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kImmosTableID = 2;
constexpr long kImmosTableResizing = 2 | 16;
constexpr uint8_t kStyleBold = 1;
constexpr unsigned char kReturnKey = 0x0D, kEnterKey = 0x03;
// Left, right, up and down.
constexpr unsigned char kFirstArrow = 28, kLastArrow = 31;
constexpr CPDate kDay = 86400;

// Texts of list 657.
enum : short {
    kColumnTitlesIndex = 1,  // 1 to 10
    kLineNamesIndex = 11,    // 11 to 13
    kLineSymbolsIndex = 14,  // 14 to 16
    kDeleteConfirmIndex = 17,
    kFinExercicePromptIndex = 18,
    kNewNameIndex = 19,
    kLineaireIndex = 20,
    kDegressifIndex = 21,
    kAccessibleNameIndex = 22,
    kPrintSubtitleIndex = 23,
};

CPString ImmosText(short index) { return CPString(kVUVImmosStrings, index); }

CPDate Midnight(CPDate date) { return date - date % kDay; }

// Today at 0:00.
CPDate Today() { return Midnight(CPGetDate()); }

// The fiscal year ending in year: the day and month of the year-end.
CPDate FinIn(CPDate finExercice, int32_t year) {
    const CPDate end = Midnight(finExercice);
    return DateOffset(end, int16_t(year - CPGetYear(end)), kTimeYears);
}

// Whether the asset has a depreciation window of its own: a method, a purchase date
// and a duration.
bool HasPeriode(const Immobilisation& immo) {
    return (immo.type == VUVDepreciation::kLineaire || immo.type == VUVDepreciation::kDegressif) &&
           immo.dateAchat != 0 && immo.duree > 0;
}

std::string Utf8(const unsigned char* p) {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
}

} // namespace

// ---------------------------------------------------------------- headers

short VUVUserImmosRows::GetNbOfDataHeaders() { return mImmos.GetNbOfImmos(); }

void VUVUserImmosRows::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) {
    VUVImmoItem item;
    if (!mImmos.GetNthImmo(position, &item)) {
        CPTableHeader::GetHeaderName(position, text, style, colour);
        return;
    }
    text[0] = 0;
    if (style) *style = 0;
    if (CPResourceSet* set = mImmos.GetImmobilisations()) set->GetResourceName(item.id, text);
}

short VUVUserImmosColumns::GetNbOfDataHeaders() { return short(9 + mImmos.GetNbOfExercices()); }

void VUVUserImmosColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style,
                                        RGBColor* colour) {
    const short n = mImmos.GetNbOfExercices();
    if (position < 1 || position > 9 + n) {
        CPTableHeader::GetHeaderName(position, text, style, colour);
        return;
    }
    text[0] = 0;
    if (style) *style = 0;
    if (position <= 5) {
        ImmosText(short(kColumnTitlesIndex + position - 1)).GetString(text);
    } else if (position <= 5 + n) {
        ImmosText(kColumnTitlesIndex + 5).GetString(text);
        unsigned char date[256] = {0};
        MacDateToString(mImmos.GetFinsExercice()[size_t(position - 6)], date);
        CPStrInsertVar(text, 1, date);
    } else {
        ImmosText(short(kColumnTitlesIndex + 6 + (position - 6 - n))).GetString(text);
    }
}

bool VUVUserImmosColumns::HasSeparator(short position) {
    const short n = mImmos.GetNbOfExercices();
    return position == 3 || position == 5 || (n > 0 && position == 6) || position == 6 + n;
}

// ---------------------------------------------------------------- table

VUVUserImmosTable::VUVUserImmosTable(VUVUserPreferences& group, VUVUserImmos& immos)
    : VUVUserModuleTable(group, immos), mImmos(immos) {}

VUVUserImmosTable::Column VUVUserImmosTable::ColumnOf(short column) const {
    const short n = mImmos.GetNbOfExercices();
    if (column < 1 || column > 9 + n) return Column::kNone;
    if (column <= 5) return Column(column - 1);
    if (column <= 5 + n) return Column::kYear;
    return Column(int(Column::kDateSortie) + (column - 6 - n));
}

bool VUVUserImmosTable::HasTotal(Column kind) {
    switch (kind) {
    case Column::kMontantAchat:
    case Column::kToday:
    case Column::kYear:
    case Column::kSortie:
    case Column::kCession:
    case Column::kPlusValue: return true;
    default: return false;
    }
}

bool VUVUserImmosTable::Load(short row) {
    if (mLoaded == row && row != 0) return true;
    mLoaded = 0;
    mFigured = {};
    if (!mImmos.GetNthImmo(row, &mItem)) return false;
    mLoaded = row;
    return true;
}

void VUVUserImmosTable::BeforeGettingData(short row) {
    VUVUserModuleTable::BeforeGettingData(row);
    Load(row);
}

void VUVUserImmosTable::BeforeEvaluatingData(short row) { Load(row); }

bool VUVUserImmosTable::Figures(const Immobilisation& immo, CPDate date, double* amortissement, double* cumul,
                                double* valeur) {
    // The method's own figures; an asset without a purchase date or a duration has
    // no year of its own, so none of its cells show figures.
    if (!HasPeriode(immo) || date == 0) return false;
    // A cell's three lines are asked one after the other: the figures are worked out once.
    const Figured key{mLoaded, date, mImmos.GetFinExercice(), mGroup.GetDecimals()};
    if (!(key == mFigured)) {
        mFigured = key;
        mFiguresOk = VUVDepreciation::GetAmortissement(VUVDepreciation::AssetOf(immo), date, key.fin, key.decimals,
                                                       mFigures[0], mFigures[1], mFigures[2]);
    }
    *amortissement = mFigures[0];
    *cumul = mFigures[1];
    *valeur = mFigures[2];
    return mFiguresOk;
}

double VUVUserImmosTable::EvaluateNumData(short row, short column, short line, RGBColor*, unsigned char*,
                                          CPHJustif*) {
    if (!Load(row)) return 0;
    const Immobilisation& immo = mItem.immo;
    const VUVDepreciation::Asset asset = VUVDepreciation::AssetOf(immo);
    const Column kind = ColumnOf(column);
    const bool sortie = immo.sortie != 0;
    double value = 0;
    CPDate date = 0;
    switch (kind) {
    case Column::kMontantAchat:
        if (line == 1) value = VUVDepreciation::GetMontantAchat(asset);
        break;
    case Column::kTaux:
        // A rate, not an amount: never converted.
        return line == 1 && (immo.type == VUVDepreciation::kLineaire || immo.type == VUVDepreciation::kDegressif)
                   ? VUVDepreciation::GetTaux(asset)
                   : 0;
    case Column::kToday: date = Today(); break;
    case Column::kYear: date = mImmos.GetFinsExercice()[size_t(column - 6)]; break;
    case Column::kSortie:
        if (sortie) date = immo.dateSortie;
        break;
    case Column::kCession:
        if (sortie && line == 1) value = VUVDepreciation::GetMontantCession(asset);
        break;
    case Column::kPlusValue: {
        double a = 0, c = 0, v = 0;
        if (sortie && line == 1 && Figures(immo, immo.dateSortie, &a, &c, &v))
            value = VUVDepreciation::GetMontantCession(asset) - v;
        break;
    }
    default: return 0;
    }
    if (date != 0) {
        double a = 0, c = 0, v = 0;
        if (!Figures(immo, date, &a, &c, &v)) return 0;
        value = line == 1 ? v : line == 2 ? a : c;
    }
    return value == 0 ? 0 : mModule.MontantToDevise(value);
}

void VUVUserImmosTable::GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                                      unsigned char* style, CPHJustif* justif) {
    text[0] = 0;
    if (style) *style = 0;
    if (justif) *justif = kCPHJustifRight;
    if (!Load(row)) return;
    const Immobilisation immo = mItem.immo;
    if (colour) *colour = immo.colorID != 0 ? Colour(immo.colorID) : RGBColor{0, 0, 0};
    switch (ColumnOf(column)) {
    case Column::kDateAchat:
        if (line == 1 && immo.dateAchat != 0) MacDateToString(immo.dateAchat, text);
        return;
    case Column::kType:
        if (justif) *justif = kCPHJustifCenter;
        if (line == 1 && immo.type == VUVDepreciation::kLineaire) ImmosText(kLineaireIndex).GetString(text);
        if (line == 1 && immo.type == VUVDepreciation::kDegressif) ImmosText(kDegressifIndex).GetString(text);
        return;
    case Column::kDateSortie:
        if (line == 1 && immo.sortie != 0 && immo.dateSortie != 0) MacDateToString(immo.dateSortie, text);
        return;
    case Column::kNone: return;
    default: break;
    }
    RGBColor ignored{};
    const double value = GetNumData(row, column, line, &ignored, nullptr, nullptr);
    if (value == 0) return;
    short decimals = 2;
    bool thousands = false;
    GetNumContext(&decimals, &thousands);
    MacNumToStr(value, text, decimals, thousands);
}

void VUVUserImmosTable::GetStringTotal(short column, short line, unsigned char* text, RGBColor* colour,
                                       unsigned char* style, CPHJustif* justif) {
    text[0] = 0;
    if (!HasTotal(ColumnOf(column))) return;
    VUVUserModuleTable::GetStringTotal(column, line, text, colour, style, justif);
    if (style) *style = kStyleBold;
}

unsigned char* VUVUserImmosTable::GetLineName(short line, unsigned char* text, RGBColor*) {
    text[0] = 0;
    if (line >= 1 && line <= 3) ImmosText(short(kLineNamesIndex + line - 1)).GetString(text);
    return text;
}

unsigned char VUVUserImmosTable::GetLineSymbol(short line, RGBColor*) {
    if (line < 1 || line > 3) return 0;
    unsigned char text[256] = {0};
    ImmosText(short(kLineSymbolsIndex + line - 1)).GetString(text);
    return text[0] ? text[1] : 0;
}

CPCellViewer* VUVUserImmosTable::OpenCell(short row, short, short, bool) {
    mImmos.EditImmo(row);
    return nullptr;
}

void VUVUserImmosTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    VUVUserModuleTable::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- own table view

bool VUVUserImmosTableView::HandleKeyDown(unsigned char character, short modifiers) {
    // With nothing selected yet, an arrow starts on the first asset's first cell.
    CPTableSelection* selection = GetSelection();
    if (selection && selection->GetNbOfItems() == 0 && character >= kFirstArrow && character <= kLastArrow &&
        GetNbOfRows() > 0) {
        selection->SelectCell(1, 1, 0);
        selection->ShowSelection();
        return true;
    }
    if (character == kReturnKey || character == kEnterKey) {
        auto* immos = dynamic_cast<VUVUserImmos*>(&GetModule());
        short index = 0;
        if (immos && immos->GetSelectedImmoIndex(&index)) {
            immos->EditImmo(index);
            return true;
        }
    }
    return VUVTableView::HandleKeyDown(character, modifiers);
}

namespace {

// The cells tell screen readers what their table view says of them.
class ImmosCellsView : public VUVTableCellsView {
public:
    using VUVTableCellsView::VUVTableCellsView;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override {
        if (auto* view = dynamic_cast<VUVUserImmosTableView*>(fView)) view->DescribeCells(info);
    }
};

} // namespace

CPTableCellsView* VUVUserImmosTableView::MakeCellsView() {
    return new ImmosCellsView(fTable, this, nullptr, nullptr, 1003, 300, 30, 1000, 1500, 48);
}

void VUVUserImmosTableView::DescribeCells(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Table;
    info.name = CPAccessibleText(CPString(kVUVImmosStrings, kAccessibleNameIndex));
    info.focusable = true;
    auto* immos = dynamic_cast<VUVUserImmos*>(&GetModule());
    short index = 0;
    if (!immos || !immos->GetSelectedImmoIndex(&index)) return;
    // The selected asset: its name, then each column's title and first line.
    std::string value;
    unsigned char text[256] = {0};
    immos->GetRowsHeader().GetHeaderName(index, text, nullptr, nullptr);
    value = Utf8(text);
    VUVUserImmosTable& table = immos->GetImmosTable();
    const short columns = immos->GetColumnsHeader().GetNbOfDataHeaders();
    for (short c = 1; c <= columns; ++c) {
        unsigned char cell[256] = {0};
        table.BeforeGettingData(index);
        table.GetStringData(index, c, 1, cell, nullptr, nullptr, nullptr);
        if (cell[0] == 0) continue;
        immos->GetColumnsHeader().GetHeaderName(c, text, nullptr, nullptr);
        CPAppendAccessibleItem(value, Utf8(text) + " " + Utf8(cell));
    }
    info.value = value;
}

// ---------------------------------------------------------------- module

VUVUserImmos::VUVUserImmos(VUVUserPreferences& group, bool registered)
    : VUVUserGridModule_T(group, kVUVModuleImmos, kVUVImmosModuleID, kVUVUserImmosModule, registered, *this) {
    // The base keeps the currency the conversions read.
    VUVModule::SetDeviseCode(mPrefs.devise);
}

VUVUserImmos::~VUVUserImmos() {
    SaveSettingsIfRegistered();
    if (mFollowed) mFollowed->RemoveListener(this);
    mFollowed = nullptr;
    ReleaseWindowView(mOwnView);
}

void VUVUserImmos::IUserImmos(CPWindow* window) {
    IUserTableModule(window, kVUVImmosTitleIndex);
    VUVUserPreferences& group = GetUserPrefs();
    mFollowed = group.GetImmobilisations();
    if (mFollowed) mFollowed->AddListener(this, true);
    Update();
    mOwnView = MakeWindowTableView<VUVUserImmosTableView>(mTable, kVUVImmosModuleID, mTopLeft, mColumns, mRows,
                                                          kImmosTableID, 0, kImmosTableResizing);
    if (mOwnView) mOwnView->BecomeTheTarget();
}

void VUVUserImmos::SetTableView(CPTableView* view) {
    VUVUserTableModule::SetTableView(view);
    if (!view) return;
    view->SetNbOfLines(3);
    view->SetLineSymbols(true);
}

CPResourceSet* VUVUserImmos::GetImmobilisations() { return GetUserPrefs().GetImmobilisations(); }

bool VUVUserImmos::GetNthImmo(short n, VUVImmoItem* item) const {
    if (n < 1 || n > GetNbOfImmos()) return false;
    *item = mItems[size_t(n - 1)];
    return true;
}

void VUVUserImmos::Preload() { Update(); }

void VUVUserImmos::Update() {
    mTable.Forget();
    const size_t rows = mItems.size(), years = mFins.size();
    mItems.clear();
    if (CPResourceSet* set = GetImmobilisations()) {
        const short count = set->GetResourcesCount();
        mItems.reserve(size_t(std::max<short>(count, 0)));
        for (short n = 1; n <= count; ++n) {
            VUVImmoItem item;
            item.id = set->GetNthResource(n, true);
            if (!set->ReadResource(item.id, &item.immo, sizeof item.immo)) continue;
            mItems.push_back(item);
        }
    }
    BuildYears();
    // Each notice recomputes every cell: only the headers whose count moved are told.
    if (mItems.size() != rows) mTable.NbOfHeadersChanged(&mRows);
    if (mFins.size() != years) mTable.NbOfHeadersChanged(&mColumns);
    mTable.CellsChanged();
}

void VUVUserImmos::BuildYears() {
    const CPDate fin = mPrefs.finExercice;
    CPDate first = Today(), last = first;
    mFins.clear();
    for (const VUVImmoItem& item : mItems) {
        if (!HasPeriode(item.immo)) continue;
        CPDate begin = 0, end = 0;
        VUVDepreciation::GetPeriodeAmortissement(VUVDepreciation::AssetOf(item.immo), fin, begin, end);
        if (begin == 0 || end < begin) continue;
        first = std::min(first, begin);
        last = std::max(last, end);
    }
    CPDate d = FinIn(fin, CPGetYear(first));
    if (d > first) d = FinIn(fin, CPGetYear(d) - 1);
    CPDate e = FinIn(fin, CPGetYear(last));
    if (e < last) e = FinIn(fin, CPGetYear(e) + 1);
    while (d < e) {
        d = FinIn(fin, CPGetYear(d) + 1);
        mFins.push_back(d);
    }
}

void VUVUserImmos::SetFinExercice(CPDate date) {
    if (date == 0) return;
    mPrefs.finExercice = Midnight(date);
    Reset();
    Update();
}

void VUVUserImmos::SetDeviseCode(uint32_t code) {
    // Stored in the settings, kept by the base (the table recomputes on its news) and
    // shown in the display's pop-up.
    VUVUserTableModule::SetDeviseCode(code);
}

bool VUVUserImmos::GetSelectedImmoIndex(short* index) {
    *index = 0;
    CPTableSelectionKind kind{};
    short row = 0, column = 0;
    if (!GetFirstSelected(&kind, &row, &column)) return false;
    // A whole row, or a cell of it (the arrows select cells).
    if (kind != kCPRowsSelection && kind != kCPCellsSelection) return false;
    if (row < 1 || row > GetNbOfImmos()) return false;
    *index = row;
    return true;
}

bool VUVUserImmos::ImmoSelected() {
    short index = 0;
    return GetSelectedImmoIndex(&index);
}

// ---- commands

void VUVUserImmos::DoCmdNewImmo() {
    CPResourceSet* set = GetImmobilisations();
    if (!set) return;
    Str255 name = {};
    set->GetNewResourceName(name);
    set->AddNewResource(nullptr, name, nullptr);
}

void VUVUserImmos::EditImmo(short index) {
    VUVImmoItem item;
    CPResourceSet* set = GetImmobilisations();
    if (!set || !GetNthImmo(index, &item)) return CPBeep();
    Str255 name = {};
    set->ModifyResource(item.id, name, nullptr);
}

void VUVUserImmos::DoCmdEditImmo() {
    short index = 0;
    if (!GetSelectedImmoIndex(&index)) return CPBeep();
    EditImmo(index);
}

void VUVUserImmos::DoCmdRenameImmo() {
    short index = 0;
    VUVImmoItem item;
    CPResourceSet* set = GetImmobilisations();
    if (!set || !GetSelectedImmoIndex(&index) || !GetNthImmo(index, &item)) return CPBeep();
    Str255 name = {};
    set->GetResourceName(item.id, name);
    set->RenameResource(item.id, name);
}

void VUVUserImmos::DoCmdDeleteImmo() {
    short index = 0;
    VUVImmoItem item;
    CPResourceSet* set = GetImmobilisations();
    if (!set || !GetSelectedImmoIndex(&index) || !GetNthImmo(index, &item)) return CPBeep();
    Str255 name = {}, question = {};
    set->GetResourceName(item.id, name);
    ImmosText(kDeleteConfirmIndex).GetString(question);
    CPStrInsertVar(question, 1, name);
    if (!CPConfirmDialog(question)) return;
    set->RemoveResource(item.id);
}

void VUVUserImmos::DoCmdFinExercice() {
    unsigned char text[256] = {0};
    MacDateToString(mPrefs.finExercice, text);
    unsigned char answer[256] = {0};
    if (!CPAskDialog(kVUVImmosStrings, kFinExercicePromptIndex, text, answer)) return;
    // Only digits and separators make a date: the reader fills what a text lacks.
    uint32_t date = 0;
    if (answer[0] == 0 || !CPIsValidDateStr(answer) || !MacStringToDate(answer, date, false) || date == 0) return;
    SetFinExercice(date);
}

const unsigned char* VUVUserImmos::GetPrintSubtitle() {
    // The fiscal-year end the columns follow.
    unsigned char date[256] = {0};
    MacDateToString(mPrefs.finExercice, date);
    ImmosText(kPrintSubtitleIndex).GetString(mSubtitle);
    CPStrInsertVar(mSubtitle, 1, date);
    return mSubtitle;
}

void VUVUserImmos::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    // Any news of the assets' set: the rows and the years again.
    if (broadcastClass == kCPResourceSetMessage && mFollowed && sender == static_cast<CPBroadcaster*>(mFollowed))
        Update();
    VUVUserTableModule::ListenTo(sender, broadcastClass, code, data);
}

bool VUVUserImmos::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVImmoNewCommand:
    case kVUVImmoFinExerciceCommand: *enabled = true; return true;
    case kVUVImmoEditCommand:
    case kVUVImmoRenameCommand:
    case kVUVImmoDeleteCommand: *enabled = ImmoSelected(); return true;
    case kVUVDeviseMenuCommand: *enabled = true; return true;
    case kVUVImmosShowCommand:
        *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    default: break;
    }
    // No period here: the years follow the assets.
    if (command >= kVUVPeriodBeginCommand && command <= kVUVPeriod24Command) return false;
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserImmos::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVImmoNewCommand: DoCmdNewImmo(); return true;
    case kVUVImmoFinExerciceCommand: DoCmdFinExercice(); return true;
    case kVUVImmoEditCommand: DoCmdEditImmo(); return true;
    case kVUVImmoRenameCommand: DoCmdRenameImmo(); return true;
    case kVUVImmoDeleteCommand: DoCmdDeleteImmo(); return true;
    case kVUVDeviseMenuCommand: SetDeviseCode(GetMenuDevise()); return true;
    default: break;
    }
    if (command >= kVUVPeriodBeginCommand && command <= kVUVPeriod24Command) return false;
    return VUVUserTableModule::DoCommand(command);
}

// ---------------------------------------------------------------- opening

VUVModule* VUVShowUserImmos(VUVUserPreferences& group) {
    return VUVShowUserModule(
        group.GetUserImmos(), [&] { return new VUVUserImmos(group, true); }, [](VUVUserImmos& module) { module.IUserImmos(nullptr); });
}

void VUVInstallUserImmos() { gDocumentHooks.userModules[kVUVImmosShowCommand] = &VUVShowUserImmos; }
