#include "import/VUVCompteTel.h"

#include "account/VUVCompte.h"
#include "core/CPComptaReleveItem.h"
#include "core/CPElision.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPSystemHelpers.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"
#include "group/VUVUserPreferences.h"
#include "import/VUVCompteTelAction.h"
#include "import/VUVReleveInternetAssistantForm.h"
#include "platform/event/PlatformEvent.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVSmallNote.h"
#include "mainwindow/VUVWindowCommands.h"
#include "platform/Clock.h"
#include "records/Identifiers.h"
#include "records/Operation.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr short kErrorStrings = 258;
constexpr short kGenericErrorIndex = 1;
constexpr short kCompteAlerts = 351;
constexpr short kLoadErrorIndex = 13;
constexpr short kComptePrompts = 353;
constexpr short kAskSoldeIndex = 54;
constexpr short kNoDaterIndex = 22;
constexpr short kUnknownFormatIndex = 110;
constexpr short kOtherCompteIndex = 111;
constexpr short kLoadLineIndex = 112;
// Every line dated on or before the last load's date: ^1 that date.
constexpr short kAllLinesOlderIndex = 126;
// A file read whole that gave no line: ^1 its format.
constexpr short kNoLineIndex = 120;

short NoLineIndex(VUVStatementHolds holds) {
    switch (holds) {
    case VUVStatementHolds::kNothingKnown: break;
    case VUVStatementHolds::kSignOnOnly: return kNoLineIndex + 1;
    case VUVStatementHolds::kInvestment: return kNoLineIndex + 2;
    case VUVStatementHolds::kEmptyBank: return kNoLineIndex + 3;
    case VUVStatementHolds::kEmptyCard: return kNoLineIndex + 4;
    case VUVStatementHolds::kNoStatement: return kNoLineIndex + 5;
    }
    return kNoLineIndex;
}
constexpr short kWindowTitles = 360;
constexpr short kWindowTitleIndex = 4;
constexpr short kNotSavedKeptIndex = 84, kNotSavedLostIndex = 85; // list kCompteAlerts

void CopyCut(const unsigned char* from, unsigned char* to, short max) {
    const uint8_t n = uint8_t(std::min<short>(from[0], max));
    to[0] = n;
    std::memcpy(to + 1, from + 1, n);
}

std::string_view Number(const unsigned char* p) { return {reinterpret_cast<const char*>(p + 1), p[0]}; }

} // namespace

VUVCompteTel::VUVCompteTel(VUVCompte& compte)
    : VUVCompteModule(compte, kVUVCompteTelModule),
      fCartes(std::make_unique<VUVCartesResourceSet>(*compte.GetModes())),
      fCartesSeparees(std::make_unique<VUVCartesSepareesResourceSet>(*compte.GetModes())) {
    compte.GetInternetDataFileSpec(&mDataFile);
    compte.SetModuleWindow(kVUVInternetModule, this);
    // The operations' order as the settings keep it, and their columns as the account
    // left them.
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    mOpSort = VUVStdListSortKeys{prefs.classement1, prefs.ascendant1 != 0, prefs.classement2, prefs.ascendant2 != 0};
    mOpHeader = std::make_unique<VUVInternetOpHeader>(mOpOwner);
    mOpHeader->CheckColumns();
    VUVLoadInternetLayout(*mOpHeader, compte, kVUVInternetOpLayout);
}

VUVCompteTel::~VUVCompteTel() {
    // The views read the lines: they go first.
    VUVDisposeInternetViews(mViews);
    Close();
    VUVSaveInternetLayout(*mOpHeader, GetCompte(), kVUVInternetOpLayout);
    if (GetCompte().GetCompteInternet() == this) GetCompte().SetModuleWindow(kVUVInternetModule, nullptr);
}

void VUVCompteTel::ICompteTel(CPWindow* window) {
    ICompteModule(window);
    if (OwnsWindow() && GetWindow()) {
        Str255 name, title;
        GetCompte().GetName(name);
        CPString(kWindowTitles, kWindowTitleIndex).GetString(title);
        CPStrInsertName(title, 1, name);
        GetWindow()->SetName(title);
        mViews = VUVMakeInternetViews(GetCompte(), *this, *GetWindow());
    }
    Preload();
    ReadData();
    LoadData();
    LoadDownloadedReleves();
    // The current card: the stored one while it is a card, else the first card.
    short carte = 0;
    if (!GetEncoursCarte(nullptr, &carte) && fCartes->GetResourcesCount() > 0)
        carte = fCartes->GetNthResource(1, false);
    SetEncoursCarte(carte, false);
    GetCompte().GetModes()->AddListener(this, true);
    DoUserFindFirstValidData(false);
    // A window of its own is shown once it holds everything.
    if (OwnsWindow() && GetWindow()) GetWindow()->Show();
}

void VUVCompteTel::Close() {
    if (mClosed) return;
    mClosed = true;
    // A deferred debit shown is settled before the file takes the lines.
    if (fShowDebitDiffere) ShowOperations();
    // Too late to keep the lines: the user is at least told what is lost.
    if (!SaveData()) ReportNotSaved(kNotSavedLostIndex);
    // The operations' order for the next time.
    try {
        VUVCompteInternetPrefs prefs;
        GetCompte().GetPrefs(prefs);
        prefs.classement1 = mOpSort.first;
        prefs.ascendant1 = mOpSort.firstAscending;
        prefs.classement2 = mOpSort.second;
        prefs.ascendant2 = mOpSort.secondAscending;
        GetCompte().SetPrefs(prefs);
    } catch (const CPException&) {
        // An account that cannot keep it keeps the order it had.
    }
}

void VUVCompteTel::DoUserShowInList(int32_t operation) { GetCompte().ShowOperation(operation, true); }

void VUVCompteTel::DoUserShowLibellesBancaires() {
    GetCompte().SetDefaultPrefsPane(15);
    GetCompte().EditParametres();
}

bool VUVCompteTel::CloseAsked() {
    // The window stays open, with the lines, while the data file cannot be written.
    if (!mClosed && !SaveData()) {
        ReportNotSaved(kNotSavedKeptIndex);
        return false;
    }
    return VUVCompteModule::CloseAsked();
}

void VUVCompteTel::ReportNotSaved(short index) {
    Str255 name = {};
    GetCompte().GetName(name);
    CPAsk().Alert(CPListMessage(kCompteAlerts, index, name));
}

// ---- the operations' list

short VUVCompteTelOpOwner::GetColorMode() { return mModule.GetColorMode(); }

void VUVCompteTelOpOwner::GetClassement(Classement* first, bool* firstAscending, Classement* second,
                                        bool* secondAscending) {
    const VUVStdListSortKeys& keys = mModule.GetOpSort();
    *first = keys.first;
    *firstAscending = keys.firstAscending;
    *second = keys.second;
    *secondAscending = keys.secondAscending;
}

void VUVCompteTelOpOwner::SetClassement(Classement first, bool firstAscending, Classement second,
                                        bool secondAscending) {
    mModule.SortOperations(VUVStdListSortKeys{first, firstAscending, second, secondAscending});
    VUVStdListOwner::SetClassement(first, firstAscending, second, secondAscending);
}

CPResourceSet* VUVCompteTelOpOwner::GetGlobalColumns() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetListColumns() : nullptr;
}

CPResourceSet* VUVCompteTelOpOwner::GetLocalColumns() { return mModule.GetCompte().GetListColumns(); }

void VUVCompteTelOpOwner::GetDeviseName(unsigned char* name) { mModule.GetDeviseName(name); }

ColorMode VUVCompteTel::GetColorMode() const {
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    return prefs.colorMode;
}

void VUVCompteTel::SetColorMode(ColorMode mode) {
    VUVCompteInternetPrefs prefs;
    GetPrefs(prefs);
    prefs.colorMode = mode;
    SetPrefs(prefs);
    ColorChoiceChanged();
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelOperationsChanged, &prefs);
}

void VUVCompteTel::ColorChoiceChanged() {
    if (!mColorsPullDown) return;
    mColorsPullDown->UnCheckAllItems();
    mColorsPullDown->CheckItem(VUVOperationColor2MenuItem(GetColorMode()));
}

void VUVCompteTel::DoUserColorsPopUp() {
    const long item = mColorsPullDown ? mColorsPullDown->GetValue() : 0;
    // Only the menu's items name a mode.
    if (item >= 1 && item <= mColorsPullDown->GetNbOfItems()) SetColorMode(VUVMenuItem2OperationColor(int16_t(item)));
}

void VUVCompteTel::DoUserShowNote() { VUVInternetShowNoteAction(*this).DoAction(); }
void VUVCompteTel::DoUserShowEnclosure() { VUVInternetShowEnclosureAction(*this).DoAction(); }
void VUVCompteTel::DoUserOpenEnclosure() { VUVInternetOpenEnclosureAction(*this).DoAction(); }

// ---- printing the downloaded lines

void VUVCompteTel::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    if (across) *across = 1;
    if (acrossFirst) *acrossFirst = false;
    if (down) *down = 0;
    if (!mViews.data) return;
    // The first page holds the balances strip, the others give its room to the lines.
    const Rect contents = VUVGetDefaultContentRect(page);
    const short strip = mViews.soldes ? mViews.soldes->GetHeight() : 0;
    Rect first = contents;
    first.top = short(first.top + strip);
    short pages = 0;
    const short total = mViews.data->GetNbOfLines();
    const short onFirst = short(mViews.data->GetNbOfLinesInPage(Rect{short(first.top + mViews.data->GetHeaderHeight()),
                                                                      first.left, first.bottom, first.right}));
    const short onOthers = short(mViews.data->GetNbOfLinesInPage(
        Rect{short(contents.top + mViews.data->GetHeaderHeight()), contents.left, contents.bottom, contents.right}));
    if (onFirst <= 0 || onOthers <= 0) return;
    pages = 1;
    if (total > onFirst) pages = short(1 + (total - onFirst + onOthers - 1) / onOthers);
    if (down) *down = pages;
}

void VUVCompteTel::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    if (!env) return;
    Rect header, footer;
    VUVGetDefaultHeaderRect(rect, &header);
    VUVGetDefaultFooterRect(rect, &footer);
    Str255 name = {};
    GetCompte().GetName(name);
    VUVPrintDefaultHeader(doc, page, env, header, name, nullptr);
    Rect contents = VUVGetDefaultContentRect(rect);
    if (page.GetPageNbr() == 1 && mViews.soldes) {
        // The balances as the strip shows them, on the first page.
        const short strip = mViews.soldes->GetHeight();
        const Rect band{contents.top, contents.left, short(contents.top + strip), contents.right};
        mViews.soldes->Print(doc, page, env, band);
        contents.top = short(contents.top + strip);
    }
    if (mViews.data) mViews.data->Print(doc, page, env, contents);
    VUVPrintDefaultFooter(doc, page, env, footer);
}

// ---- settings

void VUVCompteTel::GetPrefs(VUVCompteInternetPrefs& prefs) const {
    GetCompte().GetPrefs(prefs);
    prefs.defaultActionPointer = true;
    prefs.deleteAfterDater = false;
}

void VUVCompteTel::SetPrefs(const VUVCompteInternetPrefs& prefs) {
    GetCompte().SetPrefs(prefs);
}

void VUVCompteTel::SetSolde(uint32_t date, double solde) {
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    prefs.solde = solde;
    prefs.date = date;
    GetCompte().SetPrefs(prefs);
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelSoldeChanged, &solde);
}

VUVInternetDataFormat VUVCompteTel::GetDataFormat() const {
    VUVInternetDataFormat format;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        format.decimals = group->GetDecimals();
        format.thousands = group->GetThousands();
    }
    return format;
}

// ---- the data file

bool VUVCompteTel::ReadData() {
    try {
        ReadData(VUVReadInternetDataBytes(mDataFile, true));
        return true;
    } catch (...) {
        // The lines read so far stay.
        return false;
    }
}

void VUVCompteTel::ReadData(std::string_view bytes) {
    VUVInternetDataContent content;
    VUVReadInternetData(bytes, PlatformNow(), content);
    if (content.hasSolde) SetSolde(content.soldeDate, content.solde);
    // The shown lines named places of the lines replaced: LoadData shows them again.
    fShown.clear();
    fDataSelection.clear();
    fAllData = std::move(content.lines);
    if (!fPendingDeletes.empty()) {
        std::vector<uint32_t> all;
        FindData(fPendingDeletes, &all, nullptr);
        for (uint32_t at : all)
            if (at) fAllData.SetFlag(at - 1, &VUVInternetDataItem::deleted, true);
        fPendingDeletes.clear();
    }
}

std::vector<VUVInternetDataItem> VUVCompteTel::GetShownData() const {
    std::vector<VUVInternetDataItem> lines;
    lines.reserve(fShown.size());
    for (uint32_t at : fShown) lines.push_back(fAllData[at]);
    return lines;
}

std::function<const VUVInternetDataItem*(uint32_t)> VUVCompteTel::LineByFilePos() const {
    // The places in offset order, each found by a binary search: four bytes a line.
    auto byPos = std::make_shared<std::vector<uint32_t>>(fAllData.size());
    std::iota(byPos->begin(), byPos->end(), 0u);
    std::sort(byPos->begin(), byPos->end(),
              [&](uint32_t a, uint32_t b) { return fAllData.FilePos(a) < fAllData.FilePos(b); });
    auto line = std::make_shared<VUVInternetDataItem>();
    return [this, byPos, line](uint32_t pos) -> const VUVInternetDataItem* {
        const auto it = std::lower_bound(byPos->begin(), byPos->end(), pos,
                                         [&](uint32_t at, uint32_t p) { return fAllData.FilePos(at) < p; });
        if (it == byPos->end() || fAllData.FilePos(*it) != pos) return nullptr;
        fAllData.Get(*it, *line);
        return line.get();
    };
}

bool VUVCompteTel::SaveData() {
    try {
        PlatformItemInfo info;
        if (PlatformGetItemInfo(mDataFile, &info) != kNoErr) return true; // a missing file stays missing
        const std::string bytes = VUVReadInternetDataBytes(mDataFile, false);
        std::unordered_map<uint32_t, uint32_t> moved;
        const std::string rewritten = VUVRewriteInternetData(bytes, LineByFilePos(), GetDataFormat(), &moved);
        if (rewritten != bytes) VUVWriteInternetDataBytes(mDataFile, rewritten);
        // The lines follow their records; deleted ones are gone from the file.
        auto follow = [&](uint32_t& pos) {
            auto it = moved.find(pos);
            if (it != moved.end()) pos = it->second;
        };
        const std::vector<int32_t> places = fAllData.EraseDeleted();
        for (size_t k = 0; k < fAllData.size(); ++k) {
            uint32_t pos = fAllData.FilePos(k);
            follow(pos);
            fAllData.SetFilePos(k, pos);
        }
        // The shown lines follow their places; a deleted one is no longer shown.
        std::vector<uint32_t> shown;
        shown.reserve(fShown.size());
        std::vector<uint32_t> renumbered(fShown.size() + 1, 0);
        for (size_t row = 1; row <= fShown.size(); ++row)
            if (const int32_t at = places[fShown[row - 1]]; at >= 0) {
                shown.push_back(uint32_t(at));
                renumbered[row] = uint32_t(shown.size());
            }
        const bool same = shown.size() == fShown.size();
        fShown = std::move(shown);
        if (!same) {
            std::vector<uint32_t> selection;
            for (uint32_t row : fDataSelection)
                if (row >= 1 && row < renumbered.size() && renumbered[row]) selection.push_back(renumbered[row]);
            fDataSelection = std::move(selection);
        }
        for (auto& pos : fPendingDeletes) follow(pos);
        follow(mDebitFilePos);
        return true;
    } catch (...) {
        // The callers tell the user the lines were not saved.
        return false;
    }
}

void VUVCompteTel::LoadData() {
    fShown.clear();
    // In a card view, the card lines of the current card: a line or a card without a
    // number is shown, and with one card every card line is its.
    Str255 current = {};
    const bool cards = InCardView();
    const bool filter = cards && fCartes->GetResourcesCount() != 1 && GetEncoursCarteNo(current) && current[0];
    fShown.reserve(fAllData.size());
    for (uint32_t k = 0; k < fAllData.size(); ++k) {
        if (fAllData.Flag(k, &VUVInternetDataItem::deleted)) continue;
        if (cards) {
            if (fAllData.Kind(k) != kVUVDataCarte || fAllData.Flag(k, &VUVInternetDataItem::removedFromCard)) continue;
            const unsigned char* numero = fAllData.Numero(k);
            if (filter && numero[0] && !NoCartesAreTheSame(Number(numero), Number(current))) continue;
        } else if (fAllData.Kind(k) != kVUVDataOperation) {
            continue;
        }
        fShown.push_back(k);
    }
    std::stable_sort(fShown.begin(), fShown.end(),
                     [&](uint32_t a, uint32_t b) { return fAllData.Compare(a, b, fDataSort) < 0; });
    fDataSelection.clear();
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelDataChanged, nullptr);
}

void VUVCompteTel::SetDataSort(const VUVInternetDataSort& sort) {
    fDataSort = sort;
    LoadData();
}

void VUVCompteTel::SortData(const VUVInternetDataSort& sort) {
    // The lines chosen stay chosen wherever the order puts them.
    std::unordered_set<uint32_t> chosen;
    for (uint32_t row : fDataSelection) chosen.insert(fShown[row - 1]);
    fDataSort = sort;
    std::stable_sort(fShown.begin(), fShown.end(),
                     [&](uint32_t a, uint32_t b) { return fAllData.Compare(a, b, fDataSort) < 0; });
    fDataSelection.clear();
    if (!chosen.empty())
        for (uint32_t row = 1; row <= fShown.size(); ++row)
            if (chosen.count(fShown[row - 1])) fDataSelection.push_back(row);
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelDataChanged, nullptr);
}

uint32_t VUVCompteTel::FindAll(uint32_t filePos) const {
    for (size_t i = 0; i < fAllData.size(); ++i)
        if (fAllData.FilePos(i) == filePos) return uint32_t(i + 1);
    return 0;
}

uint32_t VUVCompteTel::FindShown(uint32_t filePos) const {
    for (size_t i = 0; i < fShown.size(); ++i)
        if (fAllData.FilePos(fShown[i]) == filePos) return uint32_t(i + 1);
    return 0;
}

void VUVCompteTel::FindData(const std::vector<uint32_t>& filePos, std::vector<uint32_t>* all,
                            std::vector<uint32_t>* shown) const {
    // count lines, the k-th's offset given by posAt(k).
    const auto find = [&](size_t count, auto posAt, bool shownLines, std::vector<uint32_t>* out) {
        if (!out) return;
        out->assign(filePos.size(), 0);
        if (filePos.empty()) return;
        if (filePos.size() == 1) {
            (*out)[0] = shownLines ? FindShown(filePos[0]) : FindAll(filePos[0]);
            return;
        }
        // Many lines: one walk over the list, each place looked up by the line's offset.
        std::unordered_map<uint32_t, uint32_t> at;
        at.reserve(filePos.size());
        for (uint32_t pos : filePos) at.emplace(pos, 0);
        size_t left = at.size();
        for (size_t i = 0; i < count && left; ++i) {
            const auto it = at.find(posAt(i));
            if (it == at.end() || it->second) continue;
            it->second = uint32_t(i + 1);
            --left;
        }
        for (size_t k = 0; k < filePos.size(); ++k) (*out)[k] = at[filePos[k]];
    };
    find(fAllData.size(), [&](size_t i) { return fAllData.FilePos(i); }, false, all);
    find(fShown.size(), [&](size_t i) { return fAllData.FilePos(fShown[i]); }, true, shown);
}

void VUVCompteTel::InsertShown(std::vector<uint32_t> lines) {
    if (lines.empty()) return;
    const auto less = [&](uint32_t a, uint32_t b) { return fAllData.Compare(a, b, fDataSort) < 0; };
    // The chosen lines stay chosen wherever the new ones go.
    std::unordered_set<uint32_t> chosen;
    for (uint32_t row : fDataSelection) chosen.insert(fShown[row - 1]);
    // Merged in one pass; a line goes after the shown lines it compares equal to.
    std::stable_sort(lines.begin(), lines.end(), less);
    const auto middle = fShown.size();
    fShown.insert(fShown.end(), lines.begin(), lines.end());
    std::inplace_merge(fShown.begin(), fShown.begin() + std::ptrdiff_t(middle), fShown.end(), less);
    if (!chosen.empty()) {
        fDataSelection.clear();
        for (uint32_t row = 1; row <= fShown.size(); ++row)
            if (chosen.count(fShown[row - 1])) fDataSelection.push_back(row);
    }
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelDataChanged, nullptr);
}

void VUVCompteTel::RemoveShown(const std::vector<uint32_t>& rows) {
    const size_t count = fShown.size();
    std::vector<uint32_t> renumbered(count + 1, 1); // 0: the row goes
    bool any = false;
    for (uint32_t row : rows)
        if (row >= 1 && row <= count) renumbered[row] = 0, any = true;
    if (!any) return;
    // Each line kept moves once; the chosen rows follow theirs.
    uint32_t kept = 0;
    for (uint32_t row = 1; row <= count; ++row) {
        if (!renumbered[row]) continue;
        renumbered[row] = ++kept;
        if (kept != row) fShown[kept - 1] = fShown[row - 1];
    }
    fShown.resize(kept);
    std::vector<uint32_t> selection;
    for (uint32_t row : fDataSelection)
        if (row >= 1 && row <= count && renumbered[row]) selection.push_back(renumbered[row]);
    fDataSelection = std::move(selection);
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelDataChanged, nullptr);
}

// ---- line flags

std::vector<uint32_t> VUVCompteTel::DeleteData(const std::vector<VUVInternetDataItem>& lines) {
    std::vector<uint32_t> filePos, all, shown;
    filePos.reserve(lines.size());
    for (const auto& line : lines) filePos.push_back(line.filePos);
    FindData(filePos, &all, &shown);
    for (uint32_t at : all) {
        if (!at) continue;
        fAllData.SetFlag(at - 1, InCardView() ? &VUVInternetDataItem::removedFromCard : &VUVInternetDataItem::deleted,
                         true);
    }
    RemoveShown(shown);
    return all;
}

uint32_t VUVCompteTel::DeleteData(const VUVInternetDataItem& line) { return DeleteData(std::vector{line}).front(); }

uint32_t VUVCompteTel::DeleteData(uint32_t shownPosition) {
    if (shownPosition < 1 || shownPosition > fShown.size()) return 0;
    return DeleteData(GetDataItem(shownPosition));
}

std::vector<uint32_t> VUVCompteTel::UndeleteData(const std::vector<uint32_t>& allPositions) {
    std::vector<uint32_t> shown(allPositions.size(), 0);
    std::vector<uint32_t> back;
    std::vector<uint32_t> filePos;
    std::vector<size_t> asked;
    bool VUVInternetDataItem::*const flag =
        InCardView() ? &VUVInternetDataItem::removedFromCard : &VUVInternetDataItem::deleted;
    for (size_t k = 0; k < allPositions.size(); ++k) {
        const uint32_t at = allPositions[k];
        if (at < 1 || at > fAllData.size() || !fAllData.Flag(at - 1, flag)) continue;
        fAllData.SetFlag(at - 1, flag, false);
        back.push_back(at - 1);
        filePos.push_back(fAllData.FilePos(at - 1));
        asked.push_back(k);
    }
    InsertShown(std::move(back));
    std::vector<uint32_t> rows;
    FindData(filePos, nullptr, &rows);
    for (size_t i = 0; i < asked.size(); ++i) shown[asked[i]] = rows[i];
    return shown;
}

uint32_t VUVCompteTel::UndeleteData(uint32_t allPosition) { return UndeleteData(std::vector{allPosition}).front(); }

std::vector<uint32_t> VUVCompteTel::MarkData(const std::vector<uint32_t>& filePos, bool VUVInternetDataItem::*flag,
                                             bool value) {
    std::vector<uint32_t> all, shown;
    FindData(filePos, &all, &shown);
    // A shown line is one of every line: setting it there shows it.
    bool seen = false;
    for (uint32_t row : shown) seen = seen || row;
    for (uint32_t at : all)
        if (at) fAllData.SetFlag(at - 1, flag, value);
    if (seen) BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelDataChanged, nullptr);
    return all;
}

std::vector<uint32_t> VUVCompteTel::MarkDataAt(const std::vector<uint32_t>& allPositions, bool VUVInternetDataItem::*flag,
                                               bool value) {
    std::vector<uint32_t> filePos;
    std::vector<size_t> asked;
    for (size_t k = 0; k < allPositions.size(); ++k) {
        if (allPositions[k] < 1 || allPositions[k] > fAllData.size()) continue;
        filePos.push_back(fAllData.FilePos(allPositions[k] - 1));
        asked.push_back(k);
    }
    const std::vector<uint32_t> found = MarkData(filePos, flag, value);
    std::vector<uint32_t> all(allPositions.size(), 0);
    for (size_t i = 0; i < asked.size(); ++i) all[asked[i]] = found[i];
    return all;
}

uint32_t VUVCompteTel::ForgetData(const VUVInternetDataItem& line, bool flag) {
    return MarkData({line.filePos}, &VUVInternetDataItem::forgotten, flag).front();
}

uint32_t VUVCompteTel::AddData(const VUVInternetDataItem& line, bool flag) {
    return MarkData({line.filePos}, &VUVInternetDataItem::added, flag).front();
}

uint32_t VUVCompteTel::AddData(uint32_t allPosition, bool flag) {
    return MarkDataAt({allPosition}, &VUVInternetDataItem::added, flag).front();
}

std::vector<uint32_t> VUVCompteTel::AddData(const std::vector<uint32_t>& allPositions, bool flag) {
    return MarkDataAt(allPositions, &VUVInternetDataItem::added, flag);
}

std::vector<uint32_t> VUVCompteTel::ShownFilePos(const std::vector<uint32_t>& rows) const {
    std::vector<uint32_t> filePos;
    filePos.reserve(rows.size());
    for (uint32_t row : rows)
        if (row >= 1 && row <= fShown.size()) filePos.push_back(fAllData.FilePos(fShown[row - 1]));
    return filePos;
}

// ---- selections

void VUVCompteTel::SelectData(std::vector<uint32_t> rows) {
    std::erase_if(rows, [&](uint32_t r) { return r < 1 || r > fShown.size(); });
    fDataSelection = std::move(rows);
    BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
}

void VUVCompteTel::SelectOperations(std::vector<uint32_t> rows) {
    std::erase_if(rows, [&](uint32_t r) { return r < 1 || r > fOperations.size(); });
    fOpSelection = std::move(rows);
    BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
}

// ---- loading

bool VUVCompteTel::NoCartesAreTheSame(std::string_view a, std::string_view b) {
    // Spaces go; anything not a digit is a masked position that matches any digit.
    const auto clean = [](std::string_view n) {
        std::string out;
        for (char c : n)
            if (c != ' ') out += (c >= '0' && c <= '9') ? c : 'x';
        return out;
    };
    const std::string x = clean(a), y = clean(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != 'x' && y[i] != 'x' && x[i] != y[i]) return false;
    return true;
}

bool VUVCompteTel::CommitLoad(const VUVStatementLines& lines, bool hasSolde, uint32_t soldeDate, double solde,
                              VUVStatementLoadError* error, bool soldeAtNewest) {
    // Each line unpacked in one place as it is asked for.
    VUVStatementLine line;
    return CommitLoad(
        lines.size(),
        [&](size_t k) -> const VUVStatementLine& {
            lines.Get(k, line);
            return line;
        },
        hasSolde, soldeDate, solde, error, soldeAtNewest);
}

// What a load added: the newest operation's date, whether any line was added, how
// many were as old as the last load, and the last balance given by a line.
struct VUVCompteTel::LoadAppended {
    uint32_t newest = 0;
    bool any = false;
    size_t older = 0;
    bool lineSolde = false;
    uint32_t lineSoldeDate = 0;
    double lineSoldeValue = 0;
};

// The outstanding lists that the card lines to come replace, queued to go once the
// file is read again.
void VUVCompteTel::QueueCardListsReplaced(size_t count,
                                          const std::function<const VUVStatementLine&(size_t)>& lineAt) {
    bool currentQueued = false;
    std::unordered_set<std::string> numbers;
    for (size_t k = 0; k < count; ++k) {
        const VUVStatementLine& line = lineAt(k);
        if (line.kind == VUVStatementLine::kCarte) {
            Str255 numero;
            CopyCut(line.numero, numero, kVUVDataNumeroMax);
            if (numbers.insert(std::string(Number(numero))).second) BeforeLoadingEncoursCarte(numero);
        } else if (InCardView() && line.kind == VUVStatementLine::kOperation && !currentQueued) {
            currentQueued = true;
            BeforeLoadingEncoursCarte(nullptr);
        }
    }
}

// The new lines appended to content: card lines (every line in a card view) not held
// already, operations newer than importDate.
void VUVCompteTel::AppendLoadedLines(size_t count, const std::function<const VUVStatementLine&(size_t)>& lineAt,
                                     VUVInternetDataFormat format, uint32_t importDate, std::string& content,
                                     LoadAppended& out) {
    // Lines of a card view are the current card's outstanding lines, whatever their date.
    const bool cardView = InCardView();
    Str255 current = {};
    GetEncoursCarteNo(current);
    VUVCardLineKeys held(*this);
    for (size_t k = 0; k < count; ++k) {
        const VUVStatementLine& line = lineAt(k);
        if (line.kind == VUVStatementLine::kCarte || (cardView && line.kind == VUVStatementLine::kOperation)) {
            VUVInternetDataItem card;
            card.kind = kVUVDataCarte;
            card.date = line.date;
            card.montant = line.montant;
            CopyCut(line.libelle, card.libelle, kVUVDataLibelleMax);
            CopyCut(line.kind == VUVStatementLine::kCarte ? line.numero : current, card.numero, kVUVDataNumeroMax);
            if (!held.Take(card)) continue;
            VUVAppendInternetRecord(content, kVUVDataCarte, card.date, line.libelle, card.montant, card.numero,
                                    line.memo, format);
            out.any = true;
            continue;
        }
        if (line.kind != VUVStatementLine::kOperation) continue;
        if (importDate && line.date <= importDate) {
            ++out.older;
            continue;
        }
        VUVAppendInternetRecord(content, kVUVDataOperation, line.date, line.libelle, line.montant, line.numero,
                                line.memo, format);
        out.newest = std::max(out.newest, line.date);
        out.any = true;
        if (line.hasSolde) {
            out.lineSolde = true;
            out.lineSoldeDate = line.date;
            out.lineSoldeValue = line.solde;
        }
    }
}

bool VUVCompteTel::CommitLoad(size_t count, const std::function<const VUVStatementLine&(size_t)>& lineAt,
                              bool hasSolde, uint32_t soldeDate, double solde, VUVStatementLoadError* error,
                              bool soldeAtNewest) {
    VUVCompteInternetPrefs prefs;
    GetPrefs(prefs);
    const VUVInternetDataFormat format = GetDataFormat();
    std::string bytes;
    try {
        bytes = VUVReadInternetDataBytes(mDataFile, true);
    } catch (const CPException& e) {
        if (error) {
            error->code = e.GetError();
            CPStrCopy(e.GetErrorStr(), error->text);
        }
        return false;
    }
    // The outstanding lists that the card lines to come replace, queued to go once
    // the file is read again (their places follow the rewrite below); a load that
    // fails takes nothing away.
    const std::vector<uint32_t> pendingBefore = fPendingDeletes;
    QueueCardListsReplaced(count, lineAt);
    // The state of every line first, then the new lines after it.
    std::unordered_map<uint32_t, uint32_t> moved;
    std::string content = VUVRewriteInternetData(bytes, LineByFilePos(), format, &moved);
    LoadAppended appended;
    appended.newest = prefs.importDate;
    AppendLoadedLines(count, lineAt, format, prefs.importDate, content, appended);
    if (!appended.any && appended.older > 0 && !hasSolde) {
        // Every line is as old as the last load or older and the file gives no balance:
        // nothing is taken, and the person is told why rather than shown an unchanged
        // list. (A balance is still taken from such a file.)
        fPendingDeletes = pendingBefore;
        if (error) {
            error->code = 1;
            Str255 date;
            CPString text(kComptePrompts, kAllLinesOlderIndex);
            CPStrInsertVar(text, 1, CPDateToStr(prefs.importDate, date));
            CPStrCopy(text, error->text);
        }
        return false;
    }
    if (appended.any || content != bytes) {
        try {
            VUVWriteInternetDataBytes(mDataFile, content);
        } catch (const CPException& e) {
            fPendingDeletes = pendingBefore;
            if (error) {
                error->code = e.GetError();
                CPStrCopy(e.GetErrorStr(), error->text);
            }
            return false;
        }
    }
    // The file holds the load: the lines are read from it again.
    FollowMoved(moved);
    GetActionHandler().ClearLastAction();
    ReadData(content);
    LoadData();
    if (hasSolde) SetSolde(soldeAtNewest ? appended.newest : soldeDate ? soldeDate : PlatformNow(), solde);
    if (appended.lineSolde) SetSolde(appended.lineSoldeDate, appended.lineSoldeValue);
    GetCompte().GetPrefs(prefs);
    prefs.importDate = appended.newest;
    GetCompte().SetPrefs(prefs);
    return true;
}

bool VUVCompteTel::LoadBanqueFile(const FSSpec& file, bool monthFirst, bool interactive,
                                  VUVStatementLoadError* error) {
    VUVStatementLoadError own;
    VUVStatementLoadError& err = error ? *error : own;
    err = VUVStatementLoadError();
    VUVCompteInternetPrefs prefs;
    GetPrefs(prefs);
    VUVStatementContent content;
    bool recognised = false;
    try {
        VUVCompteBanqueInfos infos;
        GetCompte().GetBanqueInfos(&infos);
        Str255 mine;
        CPGetFieldText(infos.numeroCompte, sizeof(infos.numeroCompte), mine);
        VUVReadStatementFile(file, monthFirst, content, &recognised, &err.line, GetCompte().GetCompteDevise(), mine);
    } catch (const CPException& e) {
        err.code = e.GetError();
        CPStrCopy(e.GetErrorStr(), err.text);
    } catch (...) {
        // Any other failure is told with the general message of a statement not loaded.
        err.code = 1;
        CPString(kCompteAlerts, kLoadErrorIndex).GetString(err.text);
    }
    bool ok = err.code == 0;
    if (ok && !recognised && content.lines.empty() && !content.hasSolde) {
        err.unknownFormat = true;
        err.code = 1;
        CPString(kComptePrompts, kUnknownFormatIndex).GetString(err.text);
        ok = false;
    }
    if (ok) {
        VUVCompteBanqueInfos infos;
        GetCompte().GetBanqueInfos(&infos);
        Str255 mine;
        CPGetFieldText(infos.numeroCompte, sizeof(infos.numeroCompte), mine);
        const bool known = !VUVSignificantNumero(mine).empty();
        // A file naming another account, or whose every bank statement is another's.
        if ((known && content.numeroCompte[0] && !VUVSameNumeroCompte(mine, content.numeroCompte)) ||
            !VUVKeepStatementsOf(content, mine)) {
            err.otherAccount = true;
            err.code = 1;
            CPString(kComptePrompts, kOtherCompteIndex).GetString(err.text);
            ok = false;
        }
    }
    if (ok && content.lines.empty() && !content.hasSolde) {
        // A file read to its end that gives nothing to load is said, with what it holds.
        err.noLine = true;
        err.code = 1;
        CPString text(kComptePrompts, NoLineIndex(content.holds));
        CPStrInsertVar(text, 1, CPString(content.format));
        CPStrCopy(text, err.text);
        ok = false;
    }
    if (ok)
        ok = CommitLoad(content.lines, content.hasSolde, content.soldeDate, content.solde, &err, content.soldeAtNewest);
    if (!ok) {
        if (interactive) ShowLoadError(err, kCompteAlerts, kLoadErrorIndex);
        return false;
    }
    bool solde = content.hasSolde;
    VUVStatementLine line;
    for (size_t k = 0; k < content.lines.size() && !solde; ++k) {
        content.lines.Get(k, line);
        solde = line.hasSolde;
    }
    if (interactive && !solde && prefs.askImportSolde && !InCardView()) DoUserSetSolde();
    if (prefs.deleteImportFile) PlatformDelete(file);
    return true;
}

bool VUVCompteTel::DoUserSetSolde() {
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    const VUVInternetDataFormat format = GetDataFormat();
    Str255 value;
    MacNumToStr(prefs.solde, value, format.decimals, format.thousands);
    for (;;) {
        // The text holds the value shown and receives the answer.
        if (!CPAskDialog(kComptePrompts, kAskSoldeIndex, value)) return false;
        double solde = 0;
        if (value[0] && MacStrToNum(value, solde)) {
            SetSolde(PlatformNow(), solde);
            return true;
        }
        CPBeep();
    }
}

void VUVCompteTel::ShowLoadError(const VUVStatementLoadError& error, short fallbackList, short fallbackIndex) {
    if (error.code == 0) return;
    Str255 text;
    if (error.text[0])
        CPStrCopy(error.text, text);
    else
        CPString(fallbackList, fallbackIndex).GetString(text);
    if (error.line) {
        // The line of the statement file where reading stopped.
        Str255 where, number;
        CPString(kComptePrompts, kLoadLineIndex).GetString(where);
        MacNumToStr(double(error.line), number, 0, false);
        CPStrInsertVar(where, 1, number);
        CPStrConcat(text, where);
    }
    CPErrorDialog(error.code, text);
}

bool VUVCompteTel::LoadInternetData(const std::vector<CPComptaReleveItem>& items, VUVStatementLoadError* error) {
    // The items that are lines; the last balance given.
    std::vector<uint32_t> at;
    at.reserve(items.size());
    bool hasSolde = false;
    uint32_t soldeDate = 0;
    double solde = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        const CPComptaReleveItem& item = items[k];
        if (item.nature == 1) {
            hasSolde = true;
            soldeDate = item.date;
            solde = item.montant;
        } else if (item.nature >= 2) {
            at.push_back(uint32_t(k));
        }
    }
    Str255 carte = {};
    GetEncoursCarteNo(carte);
    // Each line is made in one place when it is asked for: a line is large, and a
    // load of many would fill and first touch tens of megabytes for one pass.
    VUVStatementLine line;
    const auto lineAt = [&](size_t k) -> const VUVStatementLine& {
        const CPComptaReleveItem& item = items[at[k]];
        // Kind 3 and above: the current card's outstanding lines.
        if (item.nature >= 3) {
            line.kind = VUVStatementLine::kCarte;
            CPStrCopy(carte, line.numero);
        } else {
            line.kind = VUVStatementLine::kOperation;
            Str255 number;
            CPGetFieldText(item.noPiece, sizeof(item.noPiece), number);
            CopyCut(number, line.numero, 7);
        }
        line.date = item.date;
        line.montant = item.montant;
        CopyCut(item.libelle, line.libelle, kVUVDataLibelleMax);
        return line;
    };
    VUVStatementLoadError own;
    const bool ok = CommitLoad(at.size(), lineAt, hasSolde, soldeDate, solde, error ? error : &own);
    if (!ok) ShowLoadError(error ? *error : own, kErrorStrings, kGenericErrorIndex);
    return ok;
}

void VUVCompteTel::LoadDownloadedReleves() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) return;
    FSSpec compte;
    GetCompte().GetCompteIdentifier(compte);
    std::vector<FSSpec> files;
    group->GetRelevesInternetFiles(compte, files);
    for (const FSSpec& file : files) LoadBanqueFile(file, false, false);
    if (!files.empty()) group->DeleteRelevesInternetFiles(files);
    uint32_t date = 0;
    double solde = 0;
    if (group->GetReleveInternetSolde(compte, &date, &solde, true)) SetSolde(date, solde);
}

void VUVCompteTel::DoUserLoadInternetFile() {
    FSSpec file;
    if (!CPStandardOpenFile(nullptr, nullptr, nullptr, 0, false, nullptr, &file)) return;
    LoadBanqueFile(file, false, true);
    DoUserFindFirstValidData(false);
}

void VUVCompteTel::DoUserLoadInternetData() {
    if (CPGetKeyModifiers() & kPlatformOptionKey) DoUserLoadInternetFile();
    else DisplayCompteReleveInternetAssistantForm(*this);
}

void VUVCompteTel::DoUserLoadInternetData(const FSSpec& file) {
    VUVComptePointagePrefs prefs;
    GetCompte().GetPrefs(prefs);
    if (prefs.type == 1) LoadInternetData({});
    else LoadBanqueFile(file, prefs.type == 2, true);
    DoUserFindFirstValidData(false);
}

void VUVCompteTel::DoUserInitLastDate() {
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    prefs.importDate = 0;
    GetCompte().SetPrefs(prefs);
}

void VUVCompteTel::DoUserLastDateBackOneDay() {
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    if (prefs.importDate > 86400) prefs.importDate -= 86400;
    GetCompte().SetPrefs(prefs);
}

// ---- the module of an account

VUVCompteTel* VUVShowCompteTel(VUVCompte& compte) {
    if (auto* open = dynamic_cast<VUVCompteTel*>(compte.GetCompteInternet())) return open;
    auto* module = new VUVCompteTel(compte);
    try {
        module->ICompteTel(nullptr);
    } catch (...) {
        delete module;
        throw;
    }
    return module;
}

// ---- commands

namespace {

constexpr short kBankMenu = 138;
constexpr short kMenusBefore = 3;
constexpr unsigned char kBackspace = 8, kReturn = 13, kEnter = 3;

} // namespace

void VUVCompteTel::InstallMenus() {
    VUVCompteModule::InstallMenus();
    VUVInstallWindowMenus(kMenusBefore, kBankMenu, &mEditMenu, &mBankMenu);
}

void VUVCompteTel::CleanUpMenus() {
    VUVRemoveWindowMenus(&mEditMenu, &mBankMenu);
    VUVCompteModule::CleanUpMenus();
}

bool VUVCompteTel::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const bool data = !fDataSelection.empty();
    const bool op = !fOpSelection.empty();
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    bool on = true, check = false;
    switch (command) {
    case kCmdTelDelete:
    case kCmdTelAddOperation:
    case kCmdTelAddOperationDirect:
    case kCmdTelNextValid: on = data; break;
    case kCmdTelDater: on = data && op && !InCardView(); break;
    case kCmdTelPointer: on = data && op && !GetEncours(); break;
    case kCmdTelSwitchEncours:
        on = fCartes->GetResourcesCount() > 0 && !GetDebitDiffere();
        check = GetEncours();
        break;
    case kCmdTelSwitchDebitDiffere:
        on = fCartes->GetResourcesCount() > 0 && ((data && !InCardView()) || GetDebitDiffere());
        check = GetDebitDiffere();
        break;
    case kCmdTelAdded:
        on = data && GetEncours();
        check = on && fAllData.Flag(fShown[fDataSelection.front() - 1], &VUVInternetDataItem::added);
        break;
    case kCmdTelSelectCarte: break;
    case kCmdTelEditOperation:
    case kCmdTelShowInList:
    case kCmdTelShowEnclosure:
    case kCmdTelOpenEnclosure: on = op; break;
    case kCmdTelShowNote: on = op && VUVSmallNotesAvailable(); break;
    case kCmdTelColorsPopUp: break;
    case kCmdTelRemember: on = data; break;
    case kCmdTelFirstValid:
    case kCmdTelLibelles:
    case kCmdTelPrefs:
    case kCmdTelLoadInternet:
    case kCmdTelLoadFile:
    case kCmdTelSwapSigns: break;
    case kCmdTelInitLastDate:
    case kCmdTelLastDateBack: on = prefs.importDate != 0 && !InCardView(); break;
    case kCmdTelForget:
        on = data;
        check = data && fAllData.Flag(fShown[fDataSelection.front() - 1], &VUVInternetDataItem::forgotten);
        break;
    default: return VUVCompteModule::GetCommandState(command, enabled, checked);
    }
    if (enabled) *enabled = on;
    if (checked) *checked = check;
    return true;
}

void VUVCompteTel::PostAction(VUVCompteTelAction* action) {
    GetActionHandler().PostToDoAction(action);
}

bool VUVCompteTel::DoCommand(uint32_t command) {
    switch (command) {
    case kCmdTelDelete:
        if (!fDataSelection.empty()) PostAction(new VUVInternetDeleteDataAction(*this));
        return true;
    case kCmdTelAddOperation:
    case kCmdTelAddOperationDirect: DoUserAddOperation(command == kCmdTelAddOperationDirect); return true;
    case kCmdTelDater:
    case kCmdTelPointer:
        // Card payments outstanding are not dated: their debit is to come.
        if (command == kCmdTelDater && GetEncours()) {
            CPAlertDialog(kComptePrompts, kNoDaterIndex);
            return true;
        }
        if (!fDataSelection.empty() && !fOpSelection.empty())
            PostAction(new VUVInternetValidateAction(*this, command == kCmdTelPointer));
        return true;
    case kCmdTelRemember: DoEventRemember(); return true;
    case kCmdTelLibelles: DoUserShowLibellesBancaires(); return true;
    case kCmdTelPrefs:
        GetCompte().SetDefaultPrefsPane(14);
        GetCompte().EditParametres();
        return true;
    case kCmdTelFirstValid: DoUserFindFirstValidData(true); return true;
    case kCmdTelNextValid: DoUserFindNextValidData(true); return true;
    case kCmdTelEditOperation:
        if (!fOpSelection.empty())
            GetActionHandler().PostToDoAction(
                new VUVCompteEditOperationAction(GetCompte(), fOperations[fOpSelection.front() - 1], nullptr));
        return true;
    case kCmdTelShowInList:
        if (!fOpSelection.empty()) DoUserShowInList(fOperations[fOpSelection.front() - 1]);
        return true;
    case kCmdTelLoadInternet: DoUserLoadInternetData(); return true;
    case kCmdTelLoadFile: DoUserLoadInternetFile(); return true;
    case kCmdTelInitLastDate: DoUserInitLastDate(); return true;
    case kCmdTelLastDateBack: DoUserLastDateBackOneDay(); return true;
    case kCmdTelForget: DoUserForget(); return true;
    case kCmdTelSwapSigns: DoUserSwapSigns(); return true;
    case kCmdTelSwitchEncours: DoUserSwitchEncours(); return true;
    case kCmdTelSwitchDebitDiffere: DoUserSwitchDebitDiffere(); return true;
    case kCmdTelAdded: DoUserAdded(); return true;
    case kCmdTelShowEnclosure: DoUserShowEnclosure(); return true;
    case kCmdTelOpenEnclosure: DoUserOpenEnclosure(); return true;
    case kCmdTelShowNote: DoUserShowNote(); return true;
    case kCmdTelColorsPopUp: DoUserColorsPopUp(); return true;
    case kCmdTelSelectCarte:
        if (mCartesPopUp) DoSelectEncoursCarte(short(mCartesPopUp->GetValue()));
        return true;
    default: return VUVCompteModule::DoCommand(command);
    }
}

bool VUVCompteTel::HandleKeyDown(unsigned char key) {
    if (key == kBackspace) return DoCommand(kCmdTelDelete);
    if (key == kReturn || key == kEnter) return DoCommand(kCmdTelPointer);
    return false;
}

void VUVCompteTel::DoUserAddOperation(bool direct) {
    if (!fDataSelection.empty()) PostAction(new VUVInternetAddDataAction(*this, direct));
}

void VUVCompteTel::DoUserForget() {
    if (fDataSelection.empty()) return;
    const bool flag = !fAllData.Flag(fShown[fDataSelection.front() - 1], &VUVInternetDataItem::forgotten);
    const size_t count = fDataSelection.size();
    MarkData(ShownFilePos(fDataSelection), &VUVInternetDataItem::forgotten, flag);
    if (count != 1) return;
    // One line: forgotten, on to the next line to handle; taken back, to its match.
    if (flag)
        DoUserFindNextValidData(true);
    else
        DoUserFindFirstOperation();
}

void VUVCompteTel::DoUserSwapSigns() {
    std::vector<uint32_t> rows = fDataSelection;
    if (rows.empty())
        for (uint32_t r = 1; r <= fShown.size(); ++r) rows.push_back(r);
    for (uint32_t row : rows) {
        if (row < 1 || row > fShown.size()) continue;
        const uint32_t at = fShown[row - 1];
        fAllData.SetMontant(at, -fAllData.Montant(at));
    }
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelDataChanged, nullptr);
}

void VUVCompteTel::DoEventRemember() {
    if (fDataSelection.empty()) return;
    const VUVInternetDataItem line = GetDataItem(fDataSelection.front());
    LibelleTelematique rule;
    CPStrCopy(line.libelle, rule.libelle);
    rule.pointe = true;
    Str255 name;
    CPStrCopy(line.libelle, name);
    VUVCompteLibellesSet& rules = *GetCompte().GetLibelles();
    if (!rules.EditResource(name, &rule)) return;
    rules.MakeUniqueName(name);
    rules.AddResource(rules.GetUniqueID(), name, rule, nullptr);
}
