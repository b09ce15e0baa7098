#include "accountmodules/VUVCompteReleves.h"

#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVWindow.h"
#include "records/Mode.h"
#include "records/VUVCompteMessages.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Texts: the statements' row and columns (441), the window title (360).
enum : short { kReleveStrings = 441, kNoReleve = 1, kColumnNames = 2, kYes = 10, kTitleStrings = 360, kTitleReleves = 15 };
// Column name indexes of list 441, by column.
constexpr short kColumnIndex[kVUVReleveFixedColumns] = {2, 3, 4, 8, 5, 6, 7, 9};
constexpr short kVUVCompteRelevesNumber = 1019;
constexpr uint32_t kShowReleves = 1103;
constexpr uint32_t kDisplayInfosType = CPFourCC("TDIS");
constexpr long kFollowSize = 16 | 32;
constexpr long kShowViewID = 2005;
enum : short { kColourDebit = 1, kColourCredit = 2 };

void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

std::string Chars(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

VUVReleveOpItem ItemOf(const Operation& op) {
    const size_t length = std::min<size_t>(op.releve[0], 5);
    return VUVReleveOpItem(op.datePointe, std::string(reinterpret_cast<const char*>(op.releve + 1), length),
                           op.montant, op.mode);
}

bool Counts(const Operation& op) { return op.status == kOpPointe && !op.fictive; }

} // namespace

// ---------------------------------------------------------------- headers

short VUVCompteRelevesRows::GetNbOfDataHeaders() {
    return short(std::min<size_t>(mModule.GetNbOfReleves(), 32000));
}

void VUVCompteRelevesRows::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) {
    VUVReleveItem item;
    text[0] = 0;
    if (style) *style = 1;
    if (mModule.GetReleveItem(size_t(std::max<short>(position, 0)), item)) mModule.GetReleveName(item, text);
}

short VUVCompteRelevesColumns::GetNbOfDataHeaders() {
    return short(kVUVReleveFixedColumns + mModule.GetNbOfRelevesSepares());
}

void VUVCompteRelevesColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) {
    if (style) *style = 0;
    text[0] = 0;
    if (position >= 1 && position <= kVUVReleveFixedColumns) {
        SetPascal(text, Chars(CPString(kReleveStrings, kColumnIndex[position - 1])));
        if (style && (position == kVUVReleveSoldeDebut || position == kVUVReleveSoldeFin ||
                      position == kVUVReleveMouvement))
            *style = 1;
    } else if (position > kVUVReleveFixedColumns) {
        mModule.GetRelevesSeparesName(size_t(position - kVUVReleveFixedColumns), text);
    }
}

// ---------------------------------------------------------------- table

VUVCompteRelevesTable::VUVCompteRelevesTable(VUVCompte& compte, VUVCompteReleves& module)
    : CPTable(nullptr), mCompte(compte), mModule(module), mRows(module, *this), mColumns(module, *this) {
    SetFirstHeader(&mRows);
    SetSecondHeader(&mColumns);
    mModule.AddListener(this, true);
    UseBuffer(&mBuffer);
}

void VUVCompteRelevesTable::GetNumContext(short* decimals, bool* thousands) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (decimals) *decimals = group ? group->GetResultsDecimals() : 2;
    if (thousands) *thousands = group ? group->GetThousands() : false;
}

void VUVCompteRelevesTable::BeforeEvaluatingData(short row) {
    mRow = row;
    if (!mModule.GetReleveItem(size_t(std::max<short>(row, 0)), mReleve)) mReleve = VUVReleveItem();
}

double VUVCompteRelevesTable::EvaluateNumData(short row, short column, short, RGBColor*, unsigned char*, CPHJustif*) {
    if (row != mRow) BeforeEvaluatingData(row);
    double value = 0;
    switch (column) {
    case kVUVReleveSoldeDebut: value = mReleve.soldeDebut; break;
    case kVUVReleveSoldeFin: value = mReleve.soldeFin; break;
    case kVUVReleveDebits: value = mReleve.debits; break;
    case kVUVReleveCredits: value = mReleve.credits; break;
    case kVUVReleveMouvement: value = mReleve.soldeFin - mReleve.soldeDebut; break;
    default:
        if (column > kVUVReleveFixedColumns)
            mModule.GetReleveSepareItem(size_t(row), size_t(column - kVUVReleveFixedColumns), value);
        break;
    }
    return mModule.MontantToDevise(value);
}

double VUVCompteRelevesTable::GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                                         CPHJustif* justif) {
    const double value = CPTable::GetNumData(row, column, line, colour, style, justif);
    if (style)
        *style = column == kVUVReleveSoldeDebut || column == kVUVReleveSoldeFin || column == kVUVReleveMouvement;
    if (colour)
        if (VUVUserPreferences* group = VUVGetUserPreferences())
            group->GetColor(value < 0 ? kColourDebit : kColourCredit, *colour, nullptr);
    return value;
}

void VUVCompteRelevesTable::GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                                          unsigned char* style, CPHJustif* justif) {
    if (column == kVUVReleveDebut || column == kVUVReleveFin || column == kVUVRelevePDF) {
        if (row != mRow) BeforeEvaluatingData(row);
        text[0] = 0;
        if (style) *style = 0;
        if (column == kVUVRelevePDF) return; // no document is filed by this window
        const uint32_t date = column == kVUVReleveDebut ? mReleve.dateDebut : mReleve.dateFin;
        if (date != 0) MacDateToString(date, text);
        if (justif) *justif = CPHJustif(2);
        return;
    }
    const double value = GetNumData(row, column, line, colour, style, justif);
    CPTable::GetStringData(row, column, line, text, colour, style, justif);
    if (value == 0) text[0] = 0;
}

void VUVCompteRelevesTable::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass == kVUVModuleMessage && (code == 1 || code == 2)) mRow = 0, CellsChanged();
}

void VUVCompteRelevesTable::Refresh() {
    mRow = 0;
    NbOfHeadersChanged(&mRows);
    NbOfHeadersChanged(&mColumns);
    CellsChanged();
}

// ---------------------------------------------------------------- module

VUVCompteReleves::VUVCompteReleves(VUVCompte& compte, bool registered)
    : VUVCompteModule(compte, kVUVCompteRelevesNumber), mRegistered(registered), mTable(compte, *this) {
    if (mRegistered) compte.SetModuleWindow(kVUVRelevesModule, this);
    if (VUVCompteModesSet* modes = compte.GetModes()) modes->AddListener(this, true);
    ReadSeparateModes();
    ReadReport();
}

VUVCompteReleves::~VUVCompteReleves() {
    if (mOwnView) {
        mOwnView->DetachFromParent();
        mOwnView.reset();
    }
    if (mRegistered && GetCompte().GetCompteReleves() == this) GetCompte().SetModuleWindow(kVUVRelevesModule, nullptr);
}

void VUVCompteReleves::ReadSeparateModes() {
    std::vector<short> ids;
    if (VUVCompteModesSet* modes = GetCompte().GetModes()) {
        const short count = modes->GetResourcesCount();
        for (short i = 1; i <= count; ++i) {
            const short id = modes->GetNthResource(i, true);
            Mode mode;
            if (modes->ReadResource(id, &mode) && mode.releveSepare) ids.push_back(id);
        }
    }
    if (ids != mModel.GetSeparateModes()) mModel.SetSeparateModes(std::move(ids));
}

void VUVCompteReleves::ReadReport() {
    MontantSet report;
    GetCompte().GetReportValues(&report);
    mModel.SetReport(report.pointe);
}

short VUVCompteReleves::GetRelevesSeparesID(size_t n) const {
    const auto& modes = mModel.GetSeparateModes();
    return n >= 1 && n <= modes.size() ? modes[n - 1] : short(0);
}

void VUVCompteReleves::GetRelevesSeparesName(size_t n, unsigned char* name) {
    name[0] = 0;
    if (VUVCompteModesSet* modes = GetCompte().GetModes())
        if (const short id = GetRelevesSeparesID(n)) modes->GetResourceName(id, name);
}

void VUVCompteReleves::GetReleveName(const VUVReleveItem& item, unsigned char* name) {
    if (item.nbOperations == 0) SetPascal(name, Chars(CPString(kReleveStrings, kNoReleve)));
    else SetPascal(name, item.releve);
}

void VUVCompteReleves::ICompteReleves(CPWindow* window) {
    ICompteModule();
    const bool own = window == nullptr;
    IModule(window);
    Preload();
    CPWindow* w = GetWindow();
    if (!w || !own) return;
    unsigned char name[256] = {0};
    GetCompte().GetName(name);
    std::string title = Chars(CPString(kTitleStrings, kTitleReleves));
    if (const size_t at = title.find("^1"); at != std::string::npos) title.replace(at, 2, Chars(name));
    unsigned char text[256] = {0};
    SetPascal(text, title);
    w->SetName(text);
    if (auto* vw = dynamic_cast<VUVWindow*>(w)) vw->SetShowViewID(kShowViewID);
    Rect frame{};
    w->GetContainerFrame(&frame);
    if (CPResourceStorage* storage = GetCompte().GetResourceStorage())
        mDisplayInfos = std::make_unique<VUVTableView::DisplayInfosSet>(*storage, kDisplayInfosType);
    if (mDisplayInfos && GetCompte().GetWindowPos() && GetCompte().GetPageSetup()) {
        mOwnView = std::make_unique<VUVTableView>(*this, mTable, *mDisplayInfos, kVUVCompteRelevesNumber,
                                                  *GetCompte().GetWindowPos(), *GetCompte().GetPageSetup(),
                                                  mTable.GetTopLeft(), mTable.GetColumns(), mTable.GetRows(), w,
                                                  nullptr, 1, 0, 0, frame.right - frame.left,
                                                  frame.bottom - frame.top, kFollowSize);
        mOwnView->ITableView();
        SetTableView(mOwnView.get());
    }
    w->Show();
}

void VUVCompteReleves::Preload() {
    mModel.Clear();
    VUVCompteModule::Preload();
    mTable.Refresh();
}

void VUVCompteReleves::Reset() {
    mModel.Clear();
    VUVCompteModule::Reset();
}

void VUVCompteReleves::AddOperation(int32_t id, Operation& op) {
    VUVCompteModule::AddOperation(id, op);
    if (Counts(op)) mModel.Add(ItemOf(op));
}

void VUVCompteReleves::ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) {
    VUVCompteModule::ModifyOperation(id, oldOp, newOp);
    if (Counts(oldOp)) mModel.Remove(ItemOf(oldOp));
    if (Counts(newOp)) mModel.Add(ItemOf(newOp));
}

void VUVCompteReleves::DeleteOperation(int32_t id, Operation& op) {
    VUVCompteModule::DeleteOperation(id, op);
    // A fictive one was never counted: its twin among the real ones must stay.
    if (Counts(op)) mModel.Remove(ItemOf(op));
}

void VUVCompteReleves::SetDeviseCode(uint32_t code) {
    mDevise = code;
    VUVCompteModule::SetDeviseCode(code);
}

uint32_t VUVCompteReleves::GetModuleType() {
    return CPFourCC("eRel");
}

bool VUVCompteReleves::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kShowReleves) {
        if (enabled) *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    }
    if (mTableView && mTableView->GetCommandState(command, enabled, checked)) return true;
    return VUVCompteModule::GetCommandState(command, enabled, checked);
}

bool VUVCompteReleves::DoCommand(uint32_t command) {
    if (mTableView && mTableView->DoCommand(command)) return true;
    return VUVCompteModule::DoCommand(command);
}

void VUVCompteReleves::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    VUVCompteModule::ListenTo(sender, broadcastClass, code, data);
    VUVCompteModesSet* modes = GetCompte().GetModes();
    if (modes && sender == static_cast<CPBroadcaster*>(modes)) {
        ReadSeparateModes();
        mTable.Refresh();
    } else if (broadcastClass == kVUVCompteMessage && code == kVUVCompteReportChanged) {
        ReadReport();
        mTable.Refresh();
    } else if (broadcastClass == kVUVCompteMessage && code >= 5 && code <= 7) {
        mTable.Refresh();
    }
}

void VUVShowCompteReleves(VUVCompte& compte) {
    if (VUVModule* open = compte.GetCompteReleves()) {
        open->MoveToFront();
        return;
    }
    auto* releves = new VUVCompteReleves(compte, true);
    try {
        releves->ICompteReleves(nullptr);
    } catch (...) {
        delete releves;
        throw;
    }
}
