#include "accountmodules/VUVCompteReleves.h"

#include "account/VUVCompteDetailFilters.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVWindow.h"
#include "mainwindow/VUVWindowCommands.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformControl.h"
#include "records/Mode.h"
#include "records/VUVCompteMessages.h"
#include "ui/CPMenu.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Texts: the statements' row, columns, document messages and pop-up names (441), the
// window title (360), the new number's prompt (353), the undo texts (411).
enum : short {
    kReleveStrings = 441, kNoReleve = 1, kColumnNames = 2, kYes = 10, kDocumentTaken = 11, kDocumentNotFiled = 12,
    kDocumentNotRenamed = 13, kDocumentNotRemoved = 14, kConfirmRemove = 15, kChooseDocument = 16,
    kDeviseName = 17, kDocumentMenuName = 18, kFolderNotMade = 19,
    kTitleStrings = 360, kTitleReleves = 15,
    kPromptStrings = 353, kNumberPrompt = 84,
    kActionStrings = 411, kRedoRenumber = 1, kUndoRenumber = 2,
    kDocumentMenu = 148,
};
// Column name indexes of list 441, by column.
constexpr short kColumnIndex[kVUVReleveFixedColumns] = {2, 3, 4, 8, 5, 6, 7, 9};
constexpr short kVUVCompteRelevesNumber = 1019;
constexpr uint32_t kDisplayInfosType = CPFourCC("TDIS");
constexpr uint32_t kPDFType = CPFourCC("PDF ");
constexpr short kModesPrefsPane = 7;
// The pop-ups' strip above the table; the statements' menu goes where the others' do.
constexpr long kStripHeight = 30, kMargin = 8;
constexpr short kMenusBefore = 3;
constexpr uint32_t kDay = 86400;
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

// The statement number as a length-prefixed text.
void NumberOf(const std::string& number, unsigned char* out) {
    SetPascal(out, number.substr(0, 5));
}

// The detail filters behind the cells: windows own them through the table view.
template <class F> using CellFilter = CPCellViewerOf<F>;

void Tell(short index, const std::string& number) {
    unsigned char text[256] = {0};
    NumberOf(number, text);
    CPAsk().Alert(CPListMessage(kReleveStrings, index, text));
}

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
        if (column == kVUVRelevePDF) {
            if (mReleve.nbOperations > 0 && mModule.HasDocument(mReleve)) SetPascal(text, Chars(CPString(kReleveStrings, kYes)));
            if (justif) *justif = kCPHJustifCenter;
            return;
        }
        const uint32_t date = column == kVUVReleveDebut ? mReleve.dateDebut : mReleve.dateFin;
        if (date != 0) MacDateToString(date, text);
        if (justif) *justif = kCPHJustifRight;
        return;
    }
    const double value = GetNumData(row, column, line, colour, style, justif);
    CPTable::GetStringData(row, column, line, text, colour, style, justif);
    if (value == 0) text[0] = 0;
}

CPCellViewer* VUVCompteRelevesTable::OpenCell(short row, short column, short, bool) {
    VUVReleveItem item;
    if (!mModule.GetReleveItem(size_t(std::max<short>(row, 0)), item)) return nullptr;
    unsigned char number[256] = {0};
    NumberOf(item.releve, number);
    constexpr short kPointe = 4;
    switch (column) {
    case kVUVReleveDebut:
    case kVUVReleveFin: CPBeep(); return nullptr;
    case kVUVReleveSoldeDebut:
        // The operations behind the opening balance: reconciled up to the day before.
        return new CellFilter<VUVCompteTresorDetailFilter>(mCompte, false, false, kPointe, MontantType(2),
                                                            item.dateDebut - std::min(item.dateDebut, kDay), false);
    case kVUVReleveSoldeFin:
        return new CellFilter<VUVCompteTresorDetailFilter>(mCompte, false, false, kPointe, MontantType(2),
                                                            item.dateFin, false);
    case kVUVReleveDebits:
    case kVUVReleveCredits:
    case kVUVReleveMouvement: {
        if (item.nbOperations == 0) return nullptr;
        const MontantType kind = MontantType(column - kVUVReleveDebits);
        return new CellFilter<VUVCompteReleveDateDetailFilter>(mCompte, kind, number, item.dateDebut, item.dateFin,
                                                                short(0));
    }
    case kVUVRelevePDF:
        if (item.nbOperations > 0 && mModule.HasDocument(item)) mModule.OpenDocument(item);
        return nullptr;
    default:
        if (column <= kVUVReleveFixedColumns || item.nbOperations == 0) return nullptr;
        if (const short mode = mModule.GetRelevesSeparesID(size_t(column - kVUVReleveFixedColumns)))
            return new CellFilter<VUVCompteReleveDateDetailFilter>(mCompte, MontantType(2), number, item.dateDebut,
                                                                    item.dateFin, mode);
        return nullptr;
    }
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
    compte.GetPrefs(mPrefs);
    VUVModule::SetDeviseCode(mPrefs.devise);
    if (VUVCompteModesSet* modes = compte.GetModes()) modes->AddListener(this, true);
    ReadSeparateModes();
    ReadReport();
}

VUVCompteReleves::~VUVCompteReleves() {
    mDevisePopUp.reset();
    mDocumentPopUp.reset();
    if (mOwnView) {
        mOwnView->DetachFromParent();
        mOwnView.reset();
    }
    if (mRegistered) {
        GetCompte().SetPrefs(mPrefs);
        if (GetCompte().GetCompteReleves() == this) GetCompte().SetModuleWindow(kVUVRelevesModule, nullptr);
    }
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
    const bool own = window == nullptr;
    ICompteModule(window);
    Preload();
    CPWindow* w = GetWindow();
    if (!w || !own) {
        NameDevisePopUp();
        return;
    }
    unsigned char name[256] = {0};
    GetCompte().GetName(name);
    unsigned char text[256] = {0};
    CPString(kTitleStrings, kTitleReleves).GetString(text);
    CPStrInsertName(text, 1, name);
    w->SetName(text);
    if (auto* vw = dynamic_cast<VUVWindow*>(w)) vw->SetShowViewID(kShowViewID);
    Rect frame{};
    w->GetContainerFrame(&frame);
    if (CPResourceStorage* storage = GetCompte().GetResourceStorage())
        mDisplayInfos = std::make_unique<VUVTableView::DisplayInfosSet>(*storage, kDisplayInfosType);
    const long width = frame.right - frame.left, height = frame.bottom - frame.top;
    // The currency and the document's actions above the table, named for screen readers.
    mDevisePopUp = std::make_unique<VUVDevisesPopUpButton>(VUVGetUserPreferences(), this, nullptr,
                                                           kVUVRelevesDeviseCommand, w, nullptr, 2, kMargin, 4, 160,
                                                           kStripHeight - 8, 0);
    mDocumentPopUp = std::make_unique<CPPullDownButton>(this, nullptr, kVUVRelevesDocumentPopUpCommand, w, nullptr, 3,
                                                        kMargin * 2 + 160, 4, 200, kStripHeight - 8, 0, 0);
    try {
        CPMenu local(kDocumentMenu, false, false);
        for (short n = 1; n <= local.GetNbOfItems(); ++n) {
            Str255 name = {0};
            local.GetItem(n, name);
            mDocumentPopUp->AddItem(name, true, false, true);
        }
    } catch (const std::exception&) {
        // Without its menu the pop-up offers nothing; the commands stay in the menu bar.
    }
    unsigned char documents[256] = {0};
    CPString(kReleveStrings, kDocumentMenuName).GetString(documents);
    mDocumentPopUp->SetTitle(documents);
    NameDevisePopUp();
    if (PlatformPopUpButton* p = mDocumentPopUp->GetPlatformMenuControl())
        p->SetAccessibleName(PlatformMacRomanToUTF8(Chars(documents)));
    SetMenuDevise(mPrefs.devise);
    if (mDisplayInfos && GetCompte().GetWindowPos() && GetCompte().GetPageSetup()) {
        mOwnView = std::make_unique<VUVTableView>(*this, mTable, *mDisplayInfos, kVUVCompteRelevesNumber,
                                                  *GetCompte().GetWindowPos(), *GetCompte().GetPageSetup(),
                                                  mTable.GetTopLeft(), mTable.GetColumns(), mTable.GetRows(), w,
                                                  nullptr, 1, 0, kStripHeight, width,
                                                  std::max(40L, height - kStripHeight), kFollowSize);
        mOwnView->ITableView();
        SetTableView(mOwnView.get());
        mOwnView->SetNbOfLines(1);
    }
    w->Show();
}

void VUVCompteReleves::Preload() {
    mModel.Clear();
    // Every operation may be a reconciled one: one allocation for the walk.
    mModel.Reserve(size_t(std::max<int32_t>(GetCompte().GetNbOfOperations(), 0)));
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
    mPrefs.devise = code;
    VUVCompteModule::SetDeviseCode(code);
    SetMenuDevise(code);
}

uint32_t VUVCompteReleves::GetMenuDevise() { return VUVGetMenuDevise(GetDeviseMenuControl(), mPrefs.devise); }

void VUVCompteReleves::SetMenuDevise(uint32_t code) { VUVSetMenuDevise(GetDeviseMenuControl(), code); }

void VUVCompteReleves::SetTableView(CPTableView* view) {
    if (mTableView == view) return;
    if (mTableView) mTableView->RemoveListener(this);
    mTableView = view;
    if (mTableView) mTableView->AddListener(this, true);
}

bool VUVCompteReleves::GetSelectedReleve(VUVReleveItem& item) {
    if (!mTableView || !mTableView->GetSelection()) return false;
    CPTableSelection& selection = *mTableView->GetSelection();
    const CPTableSelectionKind wanted =
        mTableView->GetMainHeaderKind() == kCPRowHeader ? kCPRowsSelection : kCPColumnsSelection;
    if (selection.GetSelectionKind() != wanted && selection.GetSelectionKind() != kCPCellsSelection) return false;
    CPTableSelectionItem first;
    if (!selection.GetNthItem(1, first)) return false;
    const short position = first.GetRange(CPTableHeaderKind(mTableView->GetMainHeaderKind()));
    // The empty account's row stands for no statement.
    return position >= 1 && GetReleveItem(size_t(position), item) && item.nbOperations > 0;
}

void VUVCompteReleves::DoCmdSetReleveName() {
    VUVReleveItem item;
    if (!GetSelectedReleve(item)) return;
    unsigned char text[256] = {0};
    NumberOf(item.releve, text);
    if (!CPAskDialog(kPromptStrings, kNumberPrompt, text)) return;
    const std::string number = Chars(text).substr(0, 5);
    GetActionHandler().PostToDoAction(new VUVCompteRelevesSetAction(*this, item, number));
}

// ---------------------------------------------------------------- documents

bool VUVCompteReleves::GetDocument(const VUVReleveItem& item, FSSpec* file) {
    FSSpec folder{}, spec{};
    unsigned char number[256] = {0};
    NumberOf(item.releve, number);
    if (number[0] == 0 || !GetCompte().GetRelevesPDFFolder(&folder, false)) return false;
    if (!GetCompte().GetRelevePDFFileSpec(number, &spec) || !CPIsFile(spec)) return false;
    if (file) *file = spec;
    return true;
}

bool VUVCompteReleves::HasDocument(const VUVReleveItem& item) {
    return GetDocument(item, nullptr);
}

void VUVCompteReleves::DocumentsChanged() {
    mTable.CellsChanged();
}

bool VUVCompteReleves::SetDocument(const VUVReleveItem& item, const FSSpec& file) {
    FSSpec folder{}, target{};
    unsigned char number[256] = {0};
    NumberOf(item.releve, number);
    if (!GetCompte().GetRelevesPDFFolder(&folder, true)) {
        Tell(kFolderNotMade, item.releve);
        return false;
    }
    if (!GetCompte().GetRelevePDFFileSpec(number, &target)) {
        Tell(kDocumentNotFiled, item.releve);
        return false;
    }
    // One filed under that number stays as it is: the user deletes it first.
    if (CPIsFile(target)) {
        Tell(kDocumentTaken, item.releve);
        return false;
    }
    FSSpec into;
    const bool copied = PlatformPathToSpec(target.folder, &into) == kNoErr && CPCopyFile(file, into, target.name);
    DocumentsChanged();
    if (!copied) Tell(kDocumentNotFiled, item.releve);
    return copied;
}

bool VUVCompteReleves::OpenDocument(const VUVReleveItem& item) {
    FSSpec file;
    return GetDocument(item, &file) && CPOpenFile(file, false);
}

bool VUVCompteReleves::ShowDocument(const VUVReleveItem& item) {
    FSSpec file;
    return GetDocument(item, &file) && CPShowFile(file);
}

bool VUVCompteReleves::RenameDocument(const VUVReleveItem& item, const std::string& number) {
    FSSpec file{}, target{};
    unsigned char name[256] = {0};
    NumberOf(number, name);
    if (!GetDocument(item, &file)) return false;
    bool renamed = false;
    if (GetCompte().GetRelevePDFFileSpec(name, &target)) {
        // The file system refuses a name that is taken: another statement's document
        // is never replaced.
        renamed = !CPIsFile(target) && PlatformRename(file, target.name) == kNoErr;
    }
    DocumentsChanged();
    if (!renamed) Tell(CPIsFile(target) ? kDocumentTaken : kDocumentNotRenamed, number);
    return renamed;
}

bool VUVCompteReleves::RemoveDocument(const VUVReleveItem& item) {
    FSSpec file;
    if (!GetDocument(item, &file)) return false;
    const bool removed = CPDeleteFile(file);
    DocumentsChanged();
    if (!removed) Tell(kDocumentNotRemoved, item.releve);
    return removed;
}

void VUVCompteReleves::NameDevisePopUp() {
    // Its own window's pop-up or a display's, read out by what it chooses.
    if (auto* popup = dynamic_cast<CPMenuControl*>(GetDeviseMenuControl()))
        if (PlatformPopUpButton* p = popup->GetPlatformMenuControl())
            p->SetAccessibleName(PlatformMacRomanToUTF8(Chars(CPString(kReleveStrings, kDeviseName))));
}

CPControl* VUVCompteReleves::GetDeviseMenuControl() { return mDevisePopUp.get(); }

CPControl* VUVCompteReleves::GetDocumentPopUpMenuControl() { return mDocumentPopUp.get(); }

short VUVCompteReleves::GetDocumentPopUpAction() {
    CPControl* popup = GetDocumentPopUpMenuControl();
    if (!popup) return 0;
    const long value = popup->GetValue();
    popup->SetValue(-1);
    return value >= kVUVReleveDocumentSet && value <= kVUVReleveDocumentRemove ? short(value) : short(0);
}

void VUVCompteReleves::DoUserShowDocumentsFolder() {
    FSSpec folder;
    if (GetCompte().GetRelevesPDFFolder(&folder, true)) CPShowFolderContent(folder);
    else Tell(kFolderNotMade, std::string());
}

void VUVCompteReleves::DoUserDocumentAction() {
    switch (GetDocumentPopUpAction()) {
    case kVUVReleveDocumentSet: DoUserSetDocument(); break;
    case kVUVReleveDocumentShow: DoUserShowDocument(); break;
    case kVUVReleveDocumentOpen: DoUserOpenDocument(); break;
    case kVUVReleveDocumentRemove: DoUserRemoveDocument(); break;
    default: break;
    }
}

void VUVCompteReleves::DoUserSetDocument() {
    VUVReleveItem item;
    if (!GetSelectedReleve(item)) return;
    FSSpec file;
    const uint32_t types[1] = {kPDFType};
    if (!CPStandardOpenFile(CPString(kReleveStrings, kChooseDocument), nullptr, types, 1, false, nullptr, &file))
        return;
    SetDocument(item, file);
}

void VUVCompteReleves::DoUserShowDocument() {
    VUVReleveItem item;
    if (GetSelectedReleve(item)) ShowDocument(item);
}

void VUVCompteReleves::DoUserOpenDocument() {
    VUVReleveItem item;
    if (GetSelectedReleve(item)) OpenDocument(item);
}

void VUVCompteReleves::DoUserRemoveDocument() {
    VUVReleveItem item;
    if (!GetSelectedReleve(item) || !HasDocument(item)) return;
    unsigned char number[256] = {0};
    NumberOf(item.releve, number);
    if (!CPAsk().Confirm(CPListMessage(kReleveStrings, kConfirmRemove, number))) return;
    RemoveDocument(item);
}

void VUVCompteReleves::DoCmdShowModes() {
    GetCompte().SetDefaultPrefsPane(kModesPrefsPane);
    GetCompte().EditParametres();
}

uint32_t VUVCompteReleves::GetModuleType() {
    return CPFourCC("eRel");
}

bool VUVCompteReleves::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    VUVReleveItem item;
    bool on = true;
    switch (command) {
    case kVUVRelevesShowCommand:
        if (enabled) *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    case kVUVRelevesRenameCommand:
    case kVUVRelevesDocumentPopUpCommand:
    case kVUVRelevesSetDocumentCommand: on = GetSelectedReleve(item); break;
    case kVUVRelevesShowDocumentCommand:
    case kVUVRelevesOpenDocumentCommand:
    case kVUVRelevesRemoveDocumentCommand: on = GetSelectedReleve(item) && HasDocument(item); break;
    case kVUVRelevesModesCommand:
    case kVUVRelevesShowFolderCommand:
    case kVUVRelevesDeviseCommand: break;
    default:
        if (mTableView && mTableView->GetCommandState(command, enabled, checked)) return true;
        return VUVCompteModule::GetCommandState(command, enabled, checked);
    }
    if (enabled) *enabled = on;
    if (checked) *checked = false;
    return true;
}

bool VUVCompteReleves::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVRelevesRenameCommand: DoCmdSetReleveName(); return true;
    case kVUVRelevesModesCommand: DoCmdShowModes(); return true;
    case kVUVRelevesDocumentPopUpCommand: DoUserDocumentAction(); return true;
    case kVUVRelevesSetDocumentCommand: DoUserSetDocument(); return true;
    case kVUVRelevesShowDocumentCommand: DoUserShowDocument(); return true;
    case kVUVRelevesOpenDocumentCommand: DoUserOpenDocument(); return true;
    case kVUVRelevesRemoveDocumentCommand: DoUserRemoveDocument(); return true;
    case kVUVRelevesShowFolderCommand: DoUserShowDocumentsFolder(); return true;
    case kVUVRelevesDeviseCommand: SetDeviseCode(GetMenuDevise()); return true;
    default: break;
    }
    if (mTableView && mTableView->DoCommand(command)) return true;
    return VUVCompteModule::DoCommand(command);
}

void VUVCompteReleves::InstallMenus() {
    VUVCompteModule::InstallMenus();
    if (OwnsWindow()) VUVInstallWindowMenus(kMenusBefore, kVUVCompteRelevesMenuID, &mEditMenu, &mRelevesMenu);
}

void VUVCompteReleves::CleanUpMenus() {
    VUVRemoveWindowMenus(&mEditMenu, &mRelevesMenu);
    VUVCompteModule::CleanUpMenus();
}

void VUVCompteReleves::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    VUVPaginateBetweenBands(mTableView, page, across, down, acrossFirst);
}

void VUVCompteReleves::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    unsigned char name[256] = {0};
    GetCompte().GetName(name);
    VUVPrintBetweenBands(mTableView, doc, page, env, rect, name, nullptr);
}

void VUVCompteReleves::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (mTableView && sender == static_cast<CPBroadcaster*>(mTableView)) {
        if (broadcastClass == CPFourCC("TABV") && code == 11) SelectionChanged();
        return;
    }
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
    VUVShowCompteModule(
        compte.GetCompteReleves(), [&] { return new VUVCompteReleves(compte, true); },
        [](VUVCompteReleves& releves) { releves.ICompteReleves(nullptr); });
}

// ---------------------------------------------------------------- renumbering

VUVCompteRelevesSetAction::VUVCompteRelevesSetAction(VUVCompteReleves& module, const VUVReleveItem& item,
                                                     const std::string& number)
    : VUVCompteAction(module.GetCompte(), kActionStrings, kUndoRenumber, kActionStrings, kRedoRenumber),
      mModule(module), mReleve(item), mNumber(number.substr(0, 5)) {}

void VUVCompteRelevesSetAction::MoveDocument() {
    if (mMovedDocument && mModule.HasDocument(mReleve)) mModule.RenameDocument(mReleve, mNumber);
    std::swap(mReleve.releve, mNumber);
}

void VUVCompteRelevesSetAction::Renumber() {
    // The ids first: each change moves the operation in the account's order.
    std::vector<int32_t> ids;
    Operation op;
    int32_t id = 0;
    for (bool more = mCompte.GetFirstOperation(op, id); more; more = mCompte.GetNextOperation(op, id)) {
        const size_t length = std::min<size_t>(op.releve[0], 5);
        if (op.status == kOpPointe && op.datePointe >= mReleve.dateDebut && op.datePointe <= mReleve.dateFin &&
            std::string(reinterpret_cast<const char*>(op.releve + 1), length) == mReleve.releve)
            ids.push_back(id);
    }
    for (const int32_t changed : ids) {
        mCompte.GetOperation(changed, &op);
        std::memset(op.releve, 0, sizeof op.releve);
        op.releve[0] = uint8_t(mNumber.size());
        std::memcpy(op.releve + 1, mNumber.data(), mNumber.size());
        ModifyOperation(changed, op, false);
    }
}

bool VUVCompteRelevesSetAction::DoAction() {
    if (mNumber == mReleve.releve) return false;
    {
        VUVStackCompteLoad bracket(mCompte);
        // Refused (another statement's document has the number), the operations are
        // renumbered all the same: the user was told.
        if (mModule.HasDocument(mReleve)) mMovedDocument = mModule.RenameDocument(mReleve, mNumber);
        Renumber();
    }
    // The statement now carries the new number, the action the old one.
    std::swap(mReleve.releve, mNumber);
    return GetNbOfItems() > 0;
}

bool VUVCompteRelevesSetAction::UndoAction() {
    MoveDocument();
    return VUVCompteAction::UndoAction();
}

bool VUVCompteRelevesSetAction::RedoAction() {
    const bool done = VUVCompteAction::RedoAction();
    MoveDocument();
    return done;
}
