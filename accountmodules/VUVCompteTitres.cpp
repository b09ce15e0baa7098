#include "accountmodules/VUVCompteTitres.h"

#include "accountmodules/VUVQuotaviaChoice.h"
#include "accountmodules/VUVTitresUpdateAssistant.h"
#include "account/VUVCompteDetailFilters.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPFileSpecAlias.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVCompteListes.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVWindow.h"
#include "records/Schedules.h"
#include "records/VUVCompteTotaux.h"
#include "records/VUVQuotavia.h"
#include "records/VUVCompteReferenceSets.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Texts: the columns and the rates file's name (365), the quotes application (413), the
// rates file (351), the internet rates (440), the prompts (353), the window title (360).
enum : short {
    kColumnStrings = 365, kRatesFileName = 17,
    kQuotesStrings = 413, kQuotesAbsent = 1, kNoQuote = 4, kNoGraph = 5, kQuotesNotDownloaded = 6, kMarketNotDownloaded = 7,
    kAlertStrings = 351, kRatesNotLinked = 14, kRatesUnreadable = 15, kRatesNotWritten = 16,
    kRateStrings = 440, kRateFailedWith = 16, kRateFailed = 17,
    kTitleStrings = 360, kTitleIndex = 13,
};
constexpr uint32_t kDisplayInfosType = CPFourCC("TDIS");
constexpr long kFollowSize = 16 | 32, kFollowWidth = 16, kStayRight = 2;
constexpr long kDeviseMenuWidth = 160;

enum : short { kColourNegative = 1, kColourPositive = 2 };

bool IsQuantity(short column) { return column == 1 || column == 3 || column == 5 || column == 9; }
bool IsPercentage(short column) { return column == 8 || column == 14; }
bool IsMoney(short column) { return !IsQuantity(column) && !IsPercentage(column); }
bool IsBoldTotal(short column) { return column == 1 || column == 7 || column == 9 || column == 13; }
bool HasNoTotal(short column) { return column == 2 || column == 8 || column == 10 || column == 11 || column == 14; }

bool SameDay(uint32_t a, uint32_t b) {
    return CPGetDayOfMonth(a) == CPGetDayOfMonth(b) && CPGetMonth(a) == CPGetMonth(b) && CPGetYear(a) == CPGetYear(b);
}

double Total(const MontantSet& set, bool prevu, bool engage, bool pointe) {
    return (prevu ? double(set.prevu) : 0) + (engage ? double(set.engage) : 0) + (pointe ? double(set.pointe) : 0);
}

} // namespace

// ---------------------------------------------------------------- headers

short VUVCompteTitresRows::GetNbOfDataHeaders() {
    VUVCompteTitresSet* titres = mModule.GetCompte().GetTitres();
    return titres ? titres->GetResourcesCount() : 0;
}

void VUVCompteTitresRows::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) {
    text[0] = 0;
    if (style) *style = 0;
    if (const short id = mModule.GetTitreAt(position)) mModule.GetCompte().GetTitres()->GetResourceName(id, text);
}

void VUVCompteTitresColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor*) {
    text[0] = 0;
    if (style) *style = IsBoldTotal(position) ? 1 : 0;
    if (position < 1 || position > kVUVTitresColumns) return;
    CPString(kColumnStrings, position).GetString(text);
    unsigned char date[256] = {0};
    if (position == 1 || position == 2) CPDateToShortString(mModule.GetPeriod().GetBeginDate(), date);
    if (position == 9 || position == 10) CPDateToShortString(mModule.GetPeriod().GetEndDate(), date);
    if (date[0]) CPStrInsertVar(text, 1, date);
}

// ---------------------------------------------------------------- table

VUVCompteTitresTable::VUVCompteTitresTable(VUVCompte& compte, VUVCompteTitres& module)
    : CPTable(nullptr), mCompte(compte), mModule(module), mRows(module, *this), mColumns(module, *this) {
    SetFirstHeader(&mRows);
    SetSecondHeader(&mColumns);
    compte.AddListener(this, true);
    mModule.AddListener(this, true);
    if (VUVCompteTotaux* totaux = compte.GetTotaux()) totaux->AddListener(this, true);
    if (VUVCompteTitresSet* titres = compte.GetTitres()) titres->AddListener(this, true);
    UseBuffer(&mBuffer);
}

VUVCompteTitresTable::~VUVCompteTitresTable() = default;

void VUVCompteTitresTable::GetNumContext(short, short column, short* decimals, bool* thousands) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (decimals) *decimals = group ? (IsQuantity(column) ? group->GetTitresQtyDecimals() : group->GetDecimals()) : 2;
    if (thousands) *thousands = group ? group->GetThousands() : false;
}

void VUVCompteTitresTable::BeforeEvaluatingData() {
    if (VUVCompteTotaux* totaux = mCompte.GetTotaux()) mFiscBatch.emplace(*totaux);
}

void VUVCompteTitresTable::AfterEvaluatingData() { mFiscBatch.reset(); }

void VUVCompteTitresTable::BeforeEvaluatingData(short row) {
    mStartPrice = mEndPrice = mGain = mValue = mLatent = 0;
    mGainPercent = mLatentPercent = 0;
    mTotals.Clear();
    mTitre = Titre();
    mEvaluating = true;
    mTitreId = mModule.GetTitreAt(row);
    if (!mTitreId || !mCompte.GetTitres()->ReadResource(mTitreId, &mTitre)) return;
    // A rate taken after a split dated past the period's end is in the shares of after
    // the split: brought back to the shares the period counts.
    uint32_t from = 0, to = 0;
    const CPPeriod& period = mModule.GetPeriod();
    if (VUVSchedule::GetSplitValues(mTitre, period.GetEndDate(), mTitre.dateMAJ, from, to) && from != 0) {
        const double ratio = double(to) / double(from);
        mTitre.coursVente = mTitre.coursVente * ratio;
        mTitre.coursAchat = mTitre.coursAchat * ratio;
    }
    VUVCompteTotaux* totaux = mCompte.GetTotaux();
    if (!totaux) return;
    totaux->GetTitrePeriodTotal(period, mTitreId, &mTotals);
    totaux->GetTitrePeriodFisc(period, mTitreId, &mGain, &mGainPercent, &mStartPrice, &mEndPrice, mModule.ShowPrevu(),
                               mModule.ShowEngage(), mModule.ShowPointe());
    const double quantity = Total(mTotals.quantite, true, true, true);
    mValue = quantity * double(mTitre.coursVente);
    mLatent = mValue - quantity * mEndPrice;
    const double cost = quantity * mEndPrice;
    mLatentPercent = (cost <= -0.0001 || cost >= 0.0001) ? float(mLatent / cost * 100) : 0;
    if (std::isnan(mLatentPercent)) mLatentPercent = 0;
    mCompteDevise = mCompte.GetCompteDevise();
}

void VUVCompteTitresTable::AfterEvaluatingData(short) {
    mEvaluating = false;
}

void VUVCompteTitresTable::Colour(double value, RGBColor* colour) {
    if (!colour) return;
    if (VUVUserPreferences* group = VUVGetUserPreferences())
        group->GetColor(value > 0 ? kColourPositive : kColourNegative, *colour, nullptr);
}

double VUVCompteTitresTable::EvaluateNumData(short row, short column, short line, RGBColor* colour,
                                             unsigned char* style, CPHJustif*) {
    if (line != 1) return 0;
    if (!mEvaluating || mModule.GetTitreAt(row) != mTitreId) BeforeEvaluatingData(row);
    const bool p = mModule.ShowPrevu(), e = mModule.ShowEngage(), t = mModule.ShowPointe();
    double value = 0;
    switch (column) {
    case 1: value = Total(mTotals.quantiteInitiale, p, e, t); break;
    case 2: value = mStartPrice; break;
    case 3: value = Total(mTotals.quantiteAchetee, p, e, t); break;
    case 4: value = Total(mTotals.totalAchats, p, e, t); break;
    case 5: value = Total(mTotals.quantiteVendue, p, e, t); break;
    case 6: value = Total(mTotals.totalVentes, p, e, t); break;
    case 7: value = mGain; break;
    case 8: value = mGainPercent; break;
    case 9: value = Total(mTotals.quantite, p, e, t); break;
    case 10: value = mEndPrice; break;
    case 11: value = mTitre.coursVente; break;
    case 12: value = mValue; break;
    case 13: value = mLatent; break;
    case 14: value = mLatentPercent; break;
    default: return 0;
    }
    if (style) *style = (column == 1 || column == 9 || column == 7 || column == 13) ? 1 : 0;
    Colour(value, colour);
    if (IsMoney(column)) value = mModule.LocalDeviseToDevise(mCompte, value, 0, 0);
    return value;
}

double VUVCompteTitresTable::GetNumData(short row, short column, short line, RGBColor* colour, unsigned char* style,
                                        CPHJustif* justif) {
    const double value = CPTable::GetNumData(row, column, line, colour, style, justif);
    if (style) {
        *style = (column == 7 || column == 8 || column == 13 || column == 14) ? 1 : 0;
        if (column == 11) {
            // Today's rate is bold: the record read again, as it may have changed since.
            Titre titre;
            const short id = mModule.GetTitreAt(row);
            *style = id && mCompte.GetTitres()->ReadResource(id, &titre) && titre.dateMAJ != 0 &&
                     SameDay(titre.dateMAJ, CPGetDate());
        }
    }
    Colour(value, colour);
    return value;
}

void VUVCompteTitresTable::Trim(short column, unsigned char* text) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    const short decimals = group ? group->GetTitresQtyDecimals() : 2;
    if (decimals < 1 || text[0] == 0) return;
    if (!IsQuantity(column) && !IsPercentage(column)) return;
    std::string s(reinterpret_cast<char*>(text + 1), text[0]);
    const size_t separator = s.find_last_of(",.");
    if (separator != std::string::npos) {
        while (s.size() > separator + 1 && s.back() == '0') s.pop_back();
        if (s.size() == separator + 1) s.pop_back();
    }
    if (IsPercentage(column) && !s.empty() && s.size() < 255) s += '%';
    text[0] = uint8_t(std::min<size_t>(s.size(), 255));
    std::memcpy(text + 1, s.data(), text[0]);
}

void VUVCompteTitresTable::GetStringData(short row, short column, short line, unsigned char* text, RGBColor* colour,
                                         unsigned char* style, CPHJustif* justif) {
    const double value = GetNumData(row, column, line, colour, style, justif);
    CPTable::GetStringData(row, column, line, text, colour, style, justif);
    // A zero shows nothing, whatever the column.
    if (value == 0) {
        text[0] = 0;
        return;
    }
    Trim(column, text);
}

double VUVCompteTitresTable::GetNumTotal(short column, short line, RGBColor* colour, unsigned char* style,
                                         CPHJustif* justif) {
    if (HasNoTotal(column)) {
        Colour(0, colour);
        if (style) *style = 0;
        return 0;
    }
    const double value = CPTable::GetNumTotal(column, line, colour, style, justif);
    if (style) *style = IsBoldTotal(column) ? 1 : 0;
    Colour(value, colour);
    return value;
}

void VUVCompteTitresTable::GetStringTotal(short column, short line, unsigned char* text, RGBColor* colour,
                                          unsigned char* style, CPHJustif* justif) {
    const double value = GetNumTotal(column, line, colour, style, justif);
    CPTable::GetStringTotal(column, line, text, colour, style, justif);
    if (value == 0 || HasNoTotal(column)) {
        text[0] = 0;
        return;
    }
    if (IsQuantity(column)) Trim(column, text);
}

VUVDetailFilter* VUVCompteTitresTable::MakeCellFilter(short row, short column) {
    const short id = mModule.GetTitreAt(row);
    if (!id || column > kVUVTitresColumns) return nullptr;
    MontantType type = 2;
    switch (column) {
    case 9: case 12: case 13: case 14: type = 2; break;
    case 5: case 6: type = 0; break;
    case 3: case 4: type = 1; break;
    default: return nullptr;
    }
    return new CPCellViewerOf<VUVCompteTitresDetailFilter>(mCompte, false, false, 7, type, id);
}

CPCellViewer* VUVCompteTitresTable::OpenCell(short row, short column, short, bool) {
    return dynamic_cast<CPCellViewer*>(MakeCellFilter(row, column));
}

void VUVCompteTitresTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    const bool fromModule = sender == static_cast<CPBroadcaster*>(&mModule);
    if ((broadcastClass == kVUVModuleMessage && fromModule && (code == 1 || code == 2)) ||
        (broadcastClass == kVUVTotauxMessage && code == 8 && !mEvaluating) ||
        (broadcastClass == kCPResourceSetMessage && !mEvaluating &&
         sender == static_cast<CPBroadcaster*>(mCompte.GetTitres())))
        Refresh();
}

void VUVCompteTitresTable::Refresh() {
    mEvaluating = false;
    NbOfHeadersChanged(&mRows);
    NbOfHeadersChanged(&mColumns);
    CellsChanged();
    mEvaluating = false;
}

// ---------------------------------------------------------------- module

VUVCompteTitres::VUVCompteTitres(VUVCompte& compte, bool registered)
    : VUVCompteModule(compte, kVUVCompteTitresNumber), mRegistered(registered),
      mPeriod(mPrefs.period.begin, mPrefs.period.end), mTable(compte, *this) {
    if (mRegistered) compte.SetModuleWindow(kVUVTitresModule, this);
    compte.GetPrefs(mPrefs);
    if (mPrefs.period.begin != 0 && mPrefs.period.end >= mPrefs.period.begin)
        mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    VUVModule::SetDeviseCode(mPrefs.devise);
    VUVModule::SetShowStatus(mPrefs.showPrevu != 0, mPrefs.showEngage != 0, mPrefs.showPointe != 0);
}

VUVCompteTitres::~VUVCompteTitres() {
    if (mUpdateAssistant) std::exchange(mUpdateAssistant, nullptr)->ModuleClosing();
    if (mOwnView) {
        mOwnView->DetachFromParent();
        mOwnView.reset();
    }
    mDeviseMenu = nullptr;
    for (auto it = mOwnPanes.rbegin(); it != mOwnPanes.rend(); ++it) {
        (*it)->DetachFromParent();
        delete *it;
    }
    mOwnPanes.clear();
    if (!mRegistered) return;
    mPrefs.period.begin = mPeriod.GetBeginDate();
    mPrefs.period.end = mPeriod.GetEndDate();
    GetCompte().SetPrefs(mPrefs);
    if (GetCompte().GetCompteTitres() == this) GetCompte().SetModuleWindow(kVUVTitresModule, nullptr);
}

void VUVCompteTitres::ICompteTitres(CPWindow* window) {
    ICompteModule(window);
    mTable.Refresh();
    CPWindow* w = GetWindow();
    if (!w || !OwnsWindow()) return;
    unsigned char title[256] = {0};
    w->SetName(GetNamedTitle(kTitleStrings, kTitleIndex, title));
    Rect frame{};
    w->GetContainerFrame(&frame);
    if (CPResourceStorage* storage = GetCompte().GetResourceStorage())
        mDisplayInfos = std::make_unique<VUVTableView::DisplayInfosSet>(*storage, kDisplayInfosType);
    if (mDisplayInfos && GetCompte().GetWindowPos() && GetCompte().GetPageSetup()) {
        const long width = frame.right - frame.left, height = frame.bottom - frame.top;
        // Over the table a strip with the currency pop-up at its right.
        auto* top = new VUVCompteTitresTopView(w, nullptr, 2, 0, 0, width, kVUVTitresTopHeight, kFollowWidth);
        mOwnPanes.push_back(top);
        auto* devise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), this, nullptr, kVUVTitresDeviseCommand, w, top,
                                                 3, width - kDeviseMenuWidth - 8, 3, kDeviseMenuWidth,
                                                 kVUVTitresTopHeight - 6, kStayRight);
        mOwnPanes.push_back(devise);
        mDeviseMenu = devise;
        SetMenuDevise(mPrefs.devise);
        mOwnView = std::make_unique<VUVTableView>(*this, mTable, *mDisplayInfos, kVUVCompteTitresNumber,
                                                  *GetCompte().GetWindowPos(), *GetCompte().GetPageSetup(),
                                                  mTable.GetTopLeft(), mTable.GetColumns(), mTable.GetRows(), w,
                                                  nullptr, 1, 0, kVUVTitresTopHeight, width,
                                                  height - kVUVTitresTopHeight, kFollowSize);
        mOwnView->ITableView();
        SetTableView(mOwnView.get());
    }
    w->Show();
}

short VUVCompteTitres::GetTitreAt(short row) {
    VUVCompteTitresSet* titres = GetCompte().GetTitres();
    if (!titres || row < 1 || row > titres->GetResourcesCount()) return 0;
    return titres->GetNthResource(row, true);
}

bool VUVCompteTitres::GetSelectedTitre(short* id) {
    *id = 0;
    if (!mTableView || !mTableView->GetSelection()) return false;
    CPTableSelection& selection = *mTableView->GetSelection();
    // The securities run along the main header's side.
    const CPTableSelectionKind wanted =
        mTableView->GetMainHeaderKind() == kCPRowHeader ? kCPRowsSelection : kCPColumnsSelection;
    if (selection.GetSelectionKind() != wanted && selection.GetSelectionKind() != kCPCellsSelection) return false;
    CPTableSelectionItem item;
    if (!selection.GetNthItem(1, item)) return false;
    *id = GetTitreAt(item.GetRange(CPTableHeaderKind(mTableView->GetMainHeaderKind())));
    return *id != 0;
}

void VUVCompteTitres::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    VUVCompteModule::SetShowStatus(prevu, engage, pointe);
}

void VUVCompteTitres::SetDeviseCode(uint32_t code) {
    mPrefs.devise = code;
    VUVCompteModule::SetDeviseCode(code);
    SetMenuDevise(code);
}

// ---------------------------------------------------------------- period

void VUVCompteTitres::PeriodChanged() { mTable.Refresh(); }

void VUVCompteTitres::GoToNextPeriod() {
    VUVMoveToNextPeriod(mPeriod);
    PeriodChanged();
}

void VUVCompteTitres::GoToPrevPeriod() {
    VUVMoveToPreviousPeriod(mPeriod);
    PeriodChanged();
}

void VUVCompteTitres::DoCmdDefinePeriodLength(short months) {
    if (months < 1) return;
    mPeriod.SetNbOfMonths(months);
    PeriodChanged();
}

bool VUVCompteTitres::SetPeriodBegin(uint32_t date) {
    const int32_t months = mPeriod.GetNbOfMonths();
    mPeriod.SetBeginDate(date);
    mPeriod.SetNbOfMonths(months);
    PeriodChanged();
    return true;
}

// ---------------------------------------------------------------- securities

void VUVCompteTitres::DoCmdNewTitre() {
    VUVCompteTitresSet* titres = GetCompte().GetTitres();
    if (!titres) return;
    if (!VUVQuotaviaIsPresent()) {
        unsigned char name[256] = {0};
        titres->GetNewResourceName(name);
        short id = 0, position = 0;
        titres->AddNewResource(&id, name, &position);
        return;
    }
    // A value of one of the application's markets, with its quote of today when it has one.
    VUVQuotaviaMarche marche;
    VUVQuotaviaValeur valeur;
    if (!VUVQuotaviaChooseMarche(&marche) || !VUVQuotaviaChooseValeur(marche, &valeur)) return;
    Titre titre;
    VUVQuotaviaCotation cotation;
    if (VUVQuotaviaGetCotation(valeur, CPGetDate(), false, &cotation)) {
        titre.coursAchat = titre.coursVente = cotation.values[3];
        titre.dateMAJ = cotation.date;
    } else {
        CPAlertDialog(kQuotesStrings, kNoQuote);
    }
    titre.codeSICOVAM[0] = std::min<unsigned char>(valeur.code[0], sizeof titre.codeSICOVAM - 1);
    std::memcpy(titre.codeSICOVAM + 1, valeur.code + 1, titre.codeSICOVAM[0]);
    unsigned char name[256] = {0};
    CPStrCopy(valeur.name, name);
    if (!titres->EditResource(name, &titre)) return;
    titres->AddResource(titres->GetUniqueID(), name, titre, nullptr);
}

bool VUVCompteTitres::EditTitre(short id) {
    VUVCompteTitresSet* titres = GetCompte().GetTitres();
    if (!titres || !titres->ResourceExists(id)) return false;
    unsigned char name[256] = {0};
    short position = 0;
    return titres->ModifyResource(id, titres->GetResourceName(id, name), &position);
}

void VUVCompteTitres::DoCmdUpdateRateOnInternet() {
    short id = 0;
    if (!GetSelectedTitre(&id)) return;
    Titre titre;
    if (!GetCompte().GetTitres()->ReadResource(id, &titre)) return;
    unsigned char error[256] = {0};
    if (GetCompte().UpdateRateOnInternet(id, error)) return;
    // Without any code there is nothing to look for, and nothing to tell.
    if (titre.codeISIN[0] == 0 && titre.codeSICOVAM[0] == 0) return;
    if (error[0]) {
        CPString text(kRateStrings, kRateFailedWith);
        CPStrInsertVar(text, 1, error);
        CPAlertDialog(text);
    } else {
        CPAlertDialog(kRateStrings, kRateFailed);
    }
}

void VUVCompteTitres::DoCmdTitreInfosOnInternet() { DisplayTitreInfos(); }

void VUVCompteTitres::DisplayTitreInfos() {
    short id = 0;
    if (GetSelectedTitre(&id)) GetCompte().DisplayTitreInfosOnInternet(id, nullptr, nullptr);
}

void VUVCompteTitres::DoCmdTitres() {
    VUVOpenCompteListe(GetSupervisor(), GetCompte(), VUVCompteListeKind::kTitres);
}

void VUVCompteTitres::SetTableView(CPTableView* view) {
    if (mTableView == view) return;
    if (mTableView) mTableView->RemoveListener(this);
    mTableView = view;
    if (mTableView) mTableView->AddListener(this, true);
}

void VUVCompteTitres::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kCPTableViewMessage && code == kCPTableViewSelection) {
        if (mTableView && sender == static_cast<CPBroadcaster*>(mTableView)) SelectionChanged();
        return;
    }
    VUVCompteModule::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- rates file

bool VUVCompteTitres::Link(const FSSpec& file) {
    CPAliasResourceSet* handler = GetCompte().GetAliasHandler();
    if (!handler) return false;
    FSSpec base;
    GetCompte().GetAliasRelativeFileSpec(&base);
    CPFileSpecAlias alias(handler->GetStorage(), mPrefs.autoUpdate ? short(mPrefs.autoFileRefID) : 0);
    bool linked = mPrefs.autoUpdate && alias.GetID() != 0 && alias.UpdateAlias(file, &base);
    if (!linked) {
        alias.SetID(0);
        linked = alias.MakeAlias(file, &base);
    }
    mPrefs.autoUpdate = linked ? 1 : 0;
    mPrefs.autoFileRefID = linked ? CPResID(alias.GetID()) : 0;
    if (!linked) CPAlertDialog(kAlertStrings, kRatesNotLinked);
    return linked;
}

bool VUVCompteTitres::DoCmdMakeRatesFile(const FSSpec& file, bool link) {
    // A file that was not written is said so, and never linked.
    if (!GetCompte().MakeTitresRatesFile(file)) {
        CPAlertDialog(kAlertStrings, kRatesNotWritten);
        return false;
    }
    return !link || Link(file);
}

bool VUVCompteTitres::DoCmdMakeRatesFile(bool link) {
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(nullptr, CPString(kColumnStrings, kRatesFileName), nullptr, CPFourCC("TEXT"), &file,
                            &replacing))
        return false;
    return DoCmdMakeRatesFile(file, link);
}

bool VUVCompteTitres::DoCmdChooseRatesFile(const FSSpec& file, bool link) {
    if (!GetCompte().UpdateTitresRates(file)) {
        CPAlertDialog(kAlertStrings, kRatesUnreadable);
        return false;
    }
    return !link || Link(file);
}

bool VUVCompteTitres::DoCmdChooseRatesFile(bool link) {
    const uint32_t type = CPFourCC("TEXT");
    FSSpec file;
    if (!CPStandardOpenFile(nullptr, nullptr, &type, 1, false, nullptr, &file)) return false;
    return DoCmdChooseRatesFile(file, link);
}

void VUVCompteTitres::DoCmdUpdateLinkedRatesFile() {
    GetCompte().AutoUpdateTitres(mPrefs);
}

void VUVCompteTitres::DoCmdOpenLinkedRatesFile() {
    CPAliasResourceSet* handler = GetCompte().GetAliasHandler();
    if (!mPrefs.autoUpdate || !handler) return;
    FSSpec base, file;
    GetCompte().GetAliasRelativeFileSpec(&base);
    CPFileSpecAlias alias(handler->GetStorage(), short(mPrefs.autoFileRefID));
    if (alias.ResolveAlias(false, nullptr, nullptr, 0, &base, &file)) CPOpenFile(file, false);
}

void VUVCompteTitres::DoCmdKillLinkedRatesFile() {
    if (CPAliasResourceSet* handler = GetCompte().GetAliasHandler(); handler && mPrefs.autoUpdate) {
        CPFileSpecAlias alias(handler->GetStorage(), short(mPrefs.autoFileRefID));
        if (alias.AliasIsPresent()) alias.DeleteAlias();
    }
    mPrefs.autoUpdate = 0;
    mPrefs.autoFileRefID = 0;
}

void VUVCompteTitres::DoCmdUpdateRatesByFile(short action) {
    switch (action) {
    case 1: DoCmdMakeRatesFile(false); break;
    case 2: DoCmdMakeRatesFile(true); break;
    case 3: DoCmdChooseRatesFile(false); break;
    case 4: DoCmdChooseRatesFile(true); break;
    case 5: DoCmdUpdateLinkedRatesFile(); break;
    case 6: DoCmdKillLinkedRatesFile(); break;
    case 7: DoCmdOpenLinkedRatesFile(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- the quotes application

void VUVCompteTitres::DoCmdQuotaviaDownloadCours() {
    if (!VUVQuotaviaIsPresent()) return CPAlertDialog(kQuotesStrings, kQuotesAbsent);
    if (!VUVQuotaviaUpdateCours()) CPAlertDialog(kQuotesStrings, kQuotesNotDownloaded);
}

void VUVCompteTitres::DoCmdQuotaviaDownloadMarche() {
    if (!VUVQuotaviaIsPresent()) return CPAlertDialog(kQuotesStrings, kQuotesAbsent);
    VUVQuotaviaMarche marche;
    if (!VUVQuotaviaChooseMarche(&marche)) return;
    if (!VUVQuotaviaUpdateMarche(marche)) CPAlertDialog(kQuotesStrings, kMarketNotDownloaded);
}

void VUVCompteTitres::DoCmdQuotaviaUpdateTitres() {
    if (!VUVQuotaviaIsPresent()) return CPAlertDialog(kQuotesStrings, kQuotesAbsent);
    GetCompte().UpdateTitresRates();
}

void VUVCompteTitres::DoCmdQuotaviaDisplayValues() {
    if (!VUVQuotaviaIsPresent()) return CPAlertDialog(kQuotesStrings, kQuotesAbsent);
    VUVQuotaviaDisplayValues();
}

void VUVCompteTitres::DoCmdQuotaviaShowGraph() {
    if (!VUVQuotaviaIsPresent()) return CPAlertDialog(kQuotesStrings, kQuotesAbsent);
    short id = 0;
    if (!GetSelectedTitre(&id)) return;
    Titre titre;
    unsigned char name[256] = {0};
    VUVCompteTitresSet* titres = GetCompte().GetTitres();
    if (titres->ReadResource(id, &titre) && titre.codeSICOVAM[0] != 0 &&
        VUVQuotaviaDisplayGraph(VUVQuotaviaValeur(titre.codeSICOVAM, titres->GetResourceName(id, name))))
        return;
    CPAlertDialog(kQuotesStrings, kNoGraph);
}

// ---------------------------------------------------------------- commands

bool VUVCompteTitres::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (GetPeriodCommandState(command, enabled, checked)) return true;
    short id = 0;
    bool on = true;
    switch (command) {
    case kVUVTitresShowCommand:
        if (enabled) *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    case kVUVTitresUpdateByFileCommand:
    case kVUVTitresUpdateAllOnInternetCommand: on = mRegistered; break;
    case kVUVTitresSettingsCommand:
    case kVUVTitresNewCommand:
    case kVUVTitresListCommand:
    case kVUVTitresDeviseCommand: break;
    case kVUVTitresInfosOnInternetCommand:
    case kVUVTitresUpdateOnInternetCommand:
    case kVUVTitresEditCommand:
    case kVUVTitresQuotesGraphCommand: on = GetSelectedTitre(&id); break;
    case kVUVTitresQuotesUpdateCommand:
    case kVUVTitresQuotesMarketCommand:
    case kVUVTitresQuotesDownloadCommand:
    case kVUVTitresQuotesValuesCommand: on = VUVQuotaviaIsPresent(); break;
    default:
        if (mTableView && mTableView->GetCommandState(command, enabled, checked)) return true;
        return VUVCompteModule::GetCommandState(command, enabled, checked);
    }
    if (enabled) *enabled = on;
    return true;
}

bool VUVCompteTitres::DoCommand(uint32_t command) {
    short id = 0;
    switch (command) {
    case kVUVTitresGraphCommand:
    case kVUVTitresQuotesGraphCommand: DoCmdQuotaviaShowGraph(); return true;
    case kVUVTitresUpdateByFileCommand:
        if (VUVQuotaviaIsPresent()) {
            DoCmdQuotaviaUpdateTitres();
            return true;
        }
        DisplayTitresUpdateAssistantForm(*this);
        return true;
    case kVUVTitresSettingsCommand:
        GetCompte().SetDefaultPrefsPane(8);
        GetCompte().EditParametres();
        return true;
    case kVUVTitresUpdateAllOnInternetCommand: GetCompte().UpdateRatesOnInternet(); return true;
    case kVUVTitresInfosOnInternetCommand: DoCmdTitreInfosOnInternet(); return true;
    case kVUVTitresUpdateOnInternetCommand: DoCmdUpdateRateOnInternet(); return true;
    case kVUVTitresEditCommand:
        if (GetSelectedTitre(&id)) EditTitre(id);
        return true;
    case kVUVTitresNewCommand: DoCmdNewTitre(); return true;
    case kVUVTitresListCommand: DoCmdTitres(); return true;
    case kVUVTitresQuotesMarketCommand: DoCmdQuotaviaDownloadMarche(); return true;
    case kVUVTitresQuotesDownloadCommand: DoCmdQuotaviaDownloadCours(); return true;
    case kVUVTitresQuotesValuesCommand: DoCmdQuotaviaDisplayValues(); return true;
    case kVUVTitresDeviseCommand: SetDeviseCode(GetMenuDevise()); return true;
    default: break;
    }
    if (DoPeriodCommand(command)) return true;
    if (mTableView && mTableView->DoCommand(command)) return true;
    return VUVCompteModule::DoCommand(command);
}

void VUVCompteTitres::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    VUVPaginateBetweenBands(mTableView, page, across, down, acrossFirst);
}

void VUVCompteTitres::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    unsigned char name[256] = {0};
    GetCompte().GetName(name);
    VUVPrintBetweenBands(mTableView, doc, page, env, r, name, nullptr);
}

uint32_t VUVCompteTitres::GetMenuDevise() { return VUVGetMenuDevise(GetDeviseMenuControl(), 0); }

void VUVCompteTitres::SetMenuDevise(uint32_t code) { VUVSetMenuDevise(GetDeviseMenuControl(), code); }

void VUVShowCompteTitres(VUVCompte& compte) {
    VUVShowCompteModule(
        compte.GetCompteTitres(), [&] { return new VUVCompteTitres(compte, true); },
        [](VUVCompteTitres& titres) { titres.ICompteTitres(nullptr); });
}
