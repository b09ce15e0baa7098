// What the register shows and totals besides its plain lines: the quick search of
// the toolbar, saved or ad-hoc selections of operations, Find and Find Next over the
// lines, and the click modes whose running total the placard shows.
#include "register/VUVCompteList.h"

#include "account/VUVCompte.h"
#include "core/CPClipboard.h"
#include "core/CPDates.h"
#include "core/CPHandle.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "records/VUVFilterSets.h"
#include "records/VUVUserServices.h"
#include "ui/CPListView.h"
#include "ui/CPMenu.h"
#include "ui/CPResourceChooser.h"
#include "ui/CPWindow.h"

#include <cmath>
#include <memory>

namespace {

enum : short {
    kMenuStrings = 270, kRemoveSelectionIndex = 9, kFindTitleIndex = 14, kShowTitleIndex = 16,
    kPromptStrings = 353, kRemoveSelectionTitleIndex = 97,
};
// The selections pop-up: show all, define a selection, detail window, a separator,
// then the saved selections.
enum : short { kPopUpShowAll = 1, kPopUpDefine = 2, kPopUpDetail = 3, kPopUpFixedItems = 4 };
constexpr size_t kQuickSearchMax = 32;

bool Near(double a, double b) {
    return std::fabs(a - b) < kMontantEpsilon;
}

// The text analysed once for a whole pass over the account.
struct QuickSearchQuery {
    const unsigned char* text;
    bool dateOn = false, numberOn = false, signedNumber = false;
    uint32_t date = 0;
    double number = 0;
    short categorie = 0, affectation = 0, mode = 0, tva = 0, tiers = 0, affaire = 0;

    QuickSearchQuery(VUVCompte& compte, const unsigned char* t) : text(t) {
        bool digit = false, slash = false;
        for (int i = 1; i <= text[0]; ++i) {
            const unsigned char c = text[i];
            digit = digit || (c >= '0' && c <= '9');
            slash = slash || c == '/';
            signedNumber = signedNumber || c == '+' || c == '-';
        }
        if (digit) {
            dateOn = slash && CPStrToDate(text, date, false);
            numberOn = MacStrToNum(text, number);
        }
        auto idOf = [&](CPResourceSet* set) -> short {
            return set && set->ResourceExists(text) ? set->GetResourceID(text) : short(0);
        };
        categorie = idOf(compte.GetCategories());
        affectation = idOf(compte.GetAffectations());
        mode = idOf(compte.GetModes());
        tva = idOf(compte.GetTVAs());
        affaire = idOf(compte.GetAffaires());
        tiers = idOf(compte.GetTiers());
    }

    bool Contains(const void* field, size_t size) const {
        Str255 value;
        CPGetFieldText(field, size, value);
        return CPStrFindSubString(value, text, false) > 0;
    }
    bool IsMonth(CPMonth mois) const {
        Str255 name;
        CPGetMonthName(int16_t(mois), name);
        return name[0] > 0 && CPEqualString(name, text, false);
    }
    // An amount typed without a sign finds expenses and income alike.
    bool SameMontant(double montant) const {
        return signedNumber ? Near(montant, number) : Near(std::fabs(montant), std::fabs(number));
    }

    bool AdmitsSplit(const SousOperation& s) const {
        if (numberOn && (SameMontant(s.montant) || Near(s.montantTva, number) || Near(s.montant - s.montantTva, number)))
            return true;
        if ((categorie && categorie == s.categorie) || (affectation && affectation == s.affectation)) return true;
        if ((tva && tva == s.tva) || (tiers && tiers == s.tiers) || (affaire && affaire == s.affaire)) return true;
        return Contains(s.libelle, sizeof s.libelle) || IsMonth(s.mois);
    }

    bool Admits(VUVCompte& compte, const Operation& op) const {
        if (dateOn && (op.date == date || op.datePointe == date)) return true;
        if (numberOn && SameMontant(op.montant)) return true;
        if ((categorie && categorie == op.categorie) || (affectation && affectation == op.affectation) ||
            (mode && mode == op.mode))
            return true;
        if (Contains(op.noPiece, sizeof op.noPiece)) return true;
        if (numberOn && (Near(op.montantTva, number) || Near(op.montant - op.montantTva, number))) return true;
        if ((tva && tva == op.tva) || (tiers && tiers == op.tiers) || (affaire && affaire == op.affaire)) return true;
        if (Contains(op.libelle, sizeof op.libelle) || Contains(op.noCheque, sizeof op.noCheque)) return true;
        if (IsMonth(op.mois)) return true;
        if (op.sousOpsNbr < 1) return false;
        SousOperation s;
        int32_t id = 0;
        for (bool more = compte.GetFirstSousOperation(op, &s, &id); more; more = compte.GetNextSousOperation(op, &s, &id))
            if (AdmitsSplit(s)) return true;
        return false;
    }
};

// Criteria converted once for a pass over many operations; none admits nothing.
class SelectionTest {
public:
    SelectionTest(VUVCompte& compte, const VUVSelectionMask& mask) : mCompte(compte) {
        Handle criteria = nullptr;
        if (ConvertMaskToSelection(mask, criteria, mEncoding, &compte)) mCriteria = std::make_unique<CPStackHandle>(criteria);
    }
    bool Valid() const { return mCriteria != nullptr; }
    bool operator()(const Operation& record) {
        if (!mCriteria) return false;
        Operation op = record;
        return OperationIsSelected(&mCompte, op, mCriteria->Get(), mEncoding, mPass);
    }

private:
    VUVCompte& mCompte;
    CPDataEncoding mEncoding;
    std::unique_ptr<CPStackHandle> mCriteria;
    VUVSelectionPass mPass;
};

} // namespace

// ---- what a reload shows

std::function<bool(const Operation&)> VUVCompteList::ShownOperations() {
    switch (mShown) {
    case Shown::kQuickSearch: {
        auto query = std::make_shared<QuickSearchQuery>(GetCompte(), mQuickSearchText);
        VUVCompte* compte = &GetCompte();
        return [query, compte](const Operation& op) { return query->Admits(*compte, op); };
    }
    case Shown::kSelection: {
        auto test = std::make_shared<SelectionTest>(GetCompte(), mShowMask);
        return [test](const Operation& op) { return (*test)(op); };
    }
    case Shown::kAll:
        break;
    }
    return {};
}

bool VUVCompteList::QuickSearchAdmits(VUVCompte& compte, const unsigned char* text, const Operation& op) {
    return QuickSearchQuery(compte, text).Admits(compte, op);
}

void VUVCompteList::SetQuickSearch(const unsigned char* text) {
    if (!text || text[0] == 0) {
        mQuickSearchText[0] = 0;
        mShown = Shown::kAll;
        mShowAll = true;
    } else {
        const size_t length = std::min<size_t>(text[0], kQuickSearchMax);
        mQuickSearchText[0] = uint8_t(length);
        std::copy(text + 1, text + 1 + length, mQuickSearchText + 1);
        mShown = Shown::kQuickSearch;
    }
    Preload();
    if (mLineSelection) mLineSelection->BecomeTarget();
}

// ---- selections

void VUVCompteList::ShowSelection(const VUVSelectionMask& mask) {
    mShowAll = false;
    mShown = Shown::kSelection;
    mShowMask = mask;
    ClearSearchField();
    Preload();
}

void VUVCompteList::ClearSearchField() {
    // The search field shows what the lines answer; a search it no longer shows goes.
    if (CPWindow* window = GetWindow()) window->ClearToolbarSearchString();
}

bool VUVCompteList::ShowSelection() {
    VUVSelectionMask mask = mShowMask;
    CPString title(kMenuStrings, kShowTitleIndex);
    Str255 name;
    CPStrCopy(title, name);
    if (!VUVCompteSelectionDialog(&GetCompte(), name, mask, false, false, true, false)) return false;
    ShowSelection(mask);
    return true;
}

bool VUVCompteList::ShowSelection(short id) {
    VUVCompteSelectionsSet* selections = GetCompte().GetSelections();
    VUVSelectionMask mask;
    if (!selections || !selections->ResourceExists(id) || !selections->ReadResource(id, &mask)) return false;
    ShowSelection(mask);
    return true;
}

bool VUVCompteList::GetSelection(VUVSelectionMask* mask) const {
    if (mask) *mask = mShowMask;
    return !mShowAll;
}

void VUVCompteList::DoUserShowAll() {
    mQuickSearchText[0] = 0;
    ClearSearchField();
    ShowAll();
}

void VUVCompteList::SelectionsChanged() {
    CPMenu* menu = GetSelectionsMenu();
    if (!menu) return;
    menu->RemoveItems();
    VUVCompteSelectionsSet* selections = GetCompte().GetSelections();
    if (!selections || selections->GetResourcesCount() < 1) return;
    menu->AddSeparator(false);
    menu->AddResources(*selections, false);
    menu->AddSeparator(false);
    menu->AddItem(CPString(kMenuStrings, kRemoveSelectionIndex), true, false, false);
}

void VUVCompteList::DoUserSelectionsPopUp(short value) {
    VUVCompteSelectionsSet* selections = GetCompte().GetSelections();
    const short count = selections ? selections->GetResourcesCount() : short(0);
    switch (value) {
    case kPopUpShowAll:
        DoUserShowAll();
        return;
    case kPopUpDefine:
        ShowSelection();
        return;
    case kPopUpDetail:
        GetCompte().DoUserShowDetail();
        return;
    default:
        break;
    }
    if (value > kPopUpFixedItems && value <= kPopUpFixedItems + count) {
        ShowSelection(selections->GetNthResource(short(value - kPopUpFixedItems), true));
        return;
    }
    // The last item, after the saved selections and their separator: one removed.
    // (The separators themselves do nothing.)
    if (count < 1 || value != kPopUpFixedItems + count + 2) return;
    short id = selections->GetNthResource(1, true);
    if (!CPChooseResource(CPString(kPromptStrings, kRemoveSelectionTitleIndex), selections, id, false,
                          gResourceSetDialogPos))
        return;
    if (selections->ResourceExists(id)) selections->RemoveResource(id);
}

// ---- find

void VUVCompteList::Find(const VUVSelectionMask& mask) {
    mFindMask = mask;
    mFindDefined = true;
    FindNext(0);
}

bool VUVCompteList::DoUserFind() {
    VUVSelectionMask mask = mFindMask;
    Str255 name;
    CPStrCopy(CPString(kMenuStrings, kFindTitleIndex), name);
    if (!VUVCompteSelectionDialog(&GetCompte(), name, mask, false, false, true, false)) return false;
    Find(mask);
    return true;
}

bool VUVCompteList::FindNext(uint32_t line) {
    SelectionTest admits(GetCompte(), mFindMask);
    if (admits.Valid()) {
        Operation op;
        int32_t number = 0;
        for (uint32_t n = line; GetNextOperation(&op, &number, &n);) {
            if (!admits(op)) continue;
            if (mLineSelection) mLineSelection->SelectOneLine(n);
            return true;
        }
    }
    CPBeep();
    return false;
}

void VUVCompteList::DoUserFindNext() {
    if (!mLineSelection) return;
    const std::vector<uint32_t> selected = mLineSelection->GetSelectedLines();
    if (!selected.empty()) FindNext(selected.front());
}

// ---- the user's selection of lines

void VUVCompteList::UserSelectionChanged() {
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListSelectionChanged, nullptr);
}

uint32_t VUVCompteList::GetUserSelectionNbr() {
    if (!mLineSelection) return 0;
    uint32_t count = 0;
    for (uint32_t line : mLineSelection->GetSelectedLines())
        count += GetListItemType(line) == kVUVListOperationItem;
    return count;
}

bool VUVCompteList::GetLineMontant(uint32_t line, double* montant) {
    ListDataItem item;
    if (!GetListItem(line, &item)) return false;
    Operation op;
    switch (item.type) {
    case kVUVListOperationItem:
        if (!GetLineOperation(item.data.op.op, &op)) return false;
        *montant = op.montant;
        return true;
    case kVUVListSousOperationItem: {
        SousOperation s;
        if (!GetLineSousOperation(item, &s, nullptr)) return false;
        *montant = s.montant;
        return true;
    }
    case kVUVListRemainderItem:
        if (!GetLineOperation(item.data.sousOp.op, &op)) return false;
        *montant = op.montant - op.montantSousOp;
        return true;
    case kVUVListGroupItem: {
        double depenses = 0, recettes = 0;
        GetGroupTotaux(line, &depenses, &recettes);
        *montant = recettes - depenses;
        return true;
    }
    default:
        return false;
    }
}

bool VUVCompteList::GetLineSousOperation(const ListDataItem& item, SousOperation* sousOp, int32_t* id) {
    Operation op;
    if (item.type != kVUVListSousOperationItem || !GetLineOperation(item.data.sousOp.op, &op)) return false;
    const DataID number = item.data.sousOp.sousOp;
    SousOperation s;
    int32_t at = 0;
    for (bool more = GetCompte().GetFirstSousOperation(op, &s, &at); more;
         more = GetCompte().GetNextSousOperation(op, &s, &at)) {
        if (s.header.dataID != number) continue;
        if (sousOp) *sousOp = s;
        if (id) *id = at;
        return true;
    }
    return false;
}

ExtMontant VUVCompteList::GetUserSelectionTotal() {
    ExtMontant total;
    if (!mLineSelection) return total;
    for (uint32_t line : mLineSelection->GetSelectedLines()) {
        ListDataItem item;
        // An open group's lines count on their own.
        if (!GetListItem(line, &item) || (item.type == kVUVListGroupItem && item.data.group.extended)) continue;
        double montant = 0;
        if (GetLineMontant(line, &montant)) total += montant;
    }
    return total;
}

// ---- click modes

void VUVCompteList::SetListClickMode(ListClickMode mode) {
    mPrefs.clickMode = mode;
    if (mLineSelection) mLineSelection->CursorChanged();
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListClickModeChanged, &mPrefs.clickMode);
    BroadcastMessage(kCPCommandNotification, 1, nullptr);
}

ExtMontant VUVCompteList::GetListClickTotal() {
    ExtMontant total;
    switch (mPrefs.clickMode) {
    case kListClickEdition:
        GetCompte().GetEditionTotal(&total);
        break;
    case kListClickPointage:
        GetCompte().GetPointageTotal(&total);
        break;
    case kListClickSelection:
        total = GetUserSelectionTotal();
        break;
    case kListClickReglement:
        GetReglementTotal(&total);
        break;
    default:
        break;
    }
    return total;
}

void VUVCompteList::ClearListClickTotal() {
    switch (mPrefs.clickMode) {
    case kListClickEdition:
        GetCompte().ClearEditionTotal();
        break;
    case kListClickPointage:
        GetCompte().ClearPointageTotal();
        break;
    case kListClickSelection:
    case kListClickCount:
        if (mLineSelection) mLineSelection->SelectNone();
        break;
    case kListClickReglement:
        ClearReglementTotal();
        break;
    default:
        break;
    }
    BroadcastMessage(kVUVCompteListMessage, kVUVCompteListClickModeChanged, &mPrefs.clickMode);
}

void VUVCompteList::CopyListClickTotal() {
    Str255 text;
    if (mPrefs.clickMode == kListClickCount) {
        MacNumToStr(double(GetUserSelectionNbr()), text, 0, false);
    } else {
        VUVUserServices* group = VUVGetUserServices();
        MacNumToStr(double(GetListClickTotal()), text, group ? group->GetDecimals() : 2,
                    group ? group->GetThousands() : false);
    }
    CPPutToScrap(CPFourCC("TEXT"), text + 1, text[0]);
}

void VUVCompteList::ToggleClickMode(ListClickMode mode) {
    if (mPrefs.clickMode == mode) {
        SetListClickMode(mPreviousClickMode);
        return;
    }
    if (mPrefs.clickMode != kListClickPointage && mPrefs.clickMode != kListClickReglement)
        mPreviousClickMode = mPrefs.clickMode;
    SetListClickMode(mode);
}

void VUVCompteList::DoUserPointage() { ToggleClickMode(kListClickPointage); }
void VUVCompteList::DoUserReglement() { ToggleClickMode(kListClickReglement); }

// ---- the panels' pages

