#include "register/VUVCompteListView.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVLineTexts.h"
#include "mainwindow/VUVGroupColours.h"
#include "mainwindow/VUVModule.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "records/SortComparators.h"
#include "records/VUVOpDataStructure.h"
#include "records/VUVUserServices.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListHeader.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPWindow.h"
#include "ui/CPPaneCoords.h"
#include "register/VUVCompteListCommandIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

enum : unsigned char { kBoldFace = 1, kItalicFace = 2 };
constexpr uint16_t kOptionKey = 0x0800;
// Status marks, Mac Roman.
// The group's colour table: text, negative, positive, then the three statuses.
enum : short { kTextColor = 0, kNegativeColor = 1, kPositiveColor = 2, kPlannedColor = 3 };
enum : short { kRegisterTexts = 438, kRemainderLabel = 4 };
enum : short { kLabelIndent = 15 };
enum : short { kReconcileCursor = 1002, kSettleCursor = 1003 };
enum : uint8_t { kClickReconcile = 1, kClickSettle = 4 };
// Colour modes by deal and by allocation.
enum : ColorMode { kColorOne = 0, kColorSign = 1, kColorStatus = 2, kColorCategorie = 3, kColorMode = 4,
                   kColorAffaire = 7, kColorAffectation = 8 };

void RecordName(CPResourceSet* set, CPResID id, unsigned char* text) { VUVRecordNameText(set, id, text); }

RGBColor GroupColor(short index) {
    RGBColor colour = kCPBlackColor;
    if (VUVUserServices* group = VUVGetUserServices()) group->GetColor(index, colour, nullptr);
    return colour;
}

RGBColor RecordColour(CPResourceSet* set, CPResID id) {
    RGBColor colour = kCPBlackColor;
    if (id != 0 && set && set->ResourceExists(id) && !set->GetResourceColor(id, colour)) colour = kCPBlackColor;
    return colour;
}

unsigned char* Name(unsigned char (&buffer)[64], const char* text) {
    VUVPascalText(buffer, text);
    return buffer;
}

} // namespace

VUVCompteListView::VUVCompteListView(VUVCompte& compte, VUVCompteList& list, CPWindow* window, CPPane* parent,
                                     uint32_t id, long left, long top, long width, long height, long resizing,
                                     VUVCompteListHeader* header)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizing, header),
      mCompte(compte),
      mList(list) {
    mList.SetListView(this);
    mList.SetLineSelection(this);
    if (gContainer) gContainer->AddListener(this, true);
    mList.AddListener(this, true);
    mList.GetLines().AddListener(this, true);
    VUVFollowGroupLook(*this);
    SetCanDragLines(true);
    SetDragItemsGrouped(true);
    SetDragIfSelected(true);
    SetSelectionMode(false, false);
    SetDrawFocusRing(false);
    SetLineHeight(short(mList.GetTextSize() + 5));
    SyncLineCount();
}

VUVCompteListView::~VUVCompteListView() {
    if (mList.GetListView() == this) {
        mList.SetListView(nullptr);
        mList.SetLineSelection(nullptr);
    }
}

CPListHeader* VUVCompteListView::GetHeader() { return mList.GetHeader(); }

VUVCompteListHeaderView* VUVCompteListView::GetHeaderView() { return mList.GetHeaderView(); }

// ---------------------------------------------------------------- 32-bit lines

uint32_t VUVCompteListView::Wide(short line) const {
    if (mPrintLine != 0) return mPrintLine;
    const CocoaListViewController* c = GetListController();
    const int32_t row = c ? c->paneRow() : -1;
    if (row >= 0 && short(row + 1) == line) return uint32_t(row + 1);
    return line > 0 ? uint32_t(line) : 0;
}

uint32_t VUVCompteListView::GetLineCount() {
    return GetListController() ? uint32_t(GetListController()->numberOfLines()) : 0;
}

void VUVCompteListView::SyncLineCount() {
    InvalidateSoldes();
    CocoaListViewController* c = GetListController();
    if (!c) return;
    c->setNbOfLines(int32_t(mList.GetNumLines()));
    c->refresh();
}

void VUVCompteListView::SelectOneLine32(uint32_t line) {
    CocoaListViewController* c = GetListController();
    if (!c || line < 1 || line > GetLineCount()) return;
    c->selectOneLine(int(line - 1), true);
}

std::vector<uint32_t> VUVCompteListView::GetSelectedLines() {
    std::vector<uint32_t> lines;
    CocoaListViewController* c = GetListController();
    if (!c) return lines;
    const PlatformIndexSet& rows = c->tableView()->SelectedRowIndexes();
    for (int r = rows.First(); r >= 0; r = rows.After(r))
        if (r < c->numberOfLines()) lines.push_back(uint32_t(r + 1));
    return lines;
}

void VUVCompteListView::ScrollToLine(uint32_t line) {
    CocoaListViewController* c = GetListController();
    if (!c || line < 1) return;
    // Into view: scrolled only when the line lies outside the visible ones.
    if (line - 1 < uint32_t(std::max(0, c->firstVisibleLine())) || int(line - 1) > c->lastVisibleLine())
        c->scrollTo(int(line - 1));
}

uint32_t VUVCompteListView::GetFirstVisibleLine32() {
    return GetListController() ? uint32_t(GetListController()->firstVisibleLine() + 1) : 0;
}

uint32_t VUVCompteListView::GetLastVisibleLine32() {
    const CocoaListViewController* c = GetListController();
    if (!c) return 0;
    return uint32_t(std::min(c->lastVisibleLine() + 1, c->numberOfLines()));
}

// ---------------------------------------------------------------- broadcasts

void VUVCompteListView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == static_cast<CPBroadcaster*>(&mList.GetLines())) {
        // The lines changed: the table's count follows, unless a load is under way. A
        // line changed in place leaves the count: the table is only drawn again.
        if (broadcastClass != kCPArrayBroadcast || code == kCPArrayStartLoading || code == kCPArrayWillClear) return;
        const CocoaListViewController* c = GetListController();
        if (code == kCPArrayItemSet && c && c->numberOfLines() == int32_t(mList.GetNumLines())) {
            InvalidateSoldes();
            Refresh();
        } else {
            SyncLineCount();
        }
        return;
    }
    if (sender == static_cast<CPBroadcaster*>(&mList)) {
        if (broadcastClass == kVUVCompteModuleMessage) {
            // Amounts may have changed without a line moving.
            InvalidateSoldes();
            Refresh();
        } else if ((broadcastClass == kVUVModuleMessage && code == kVUVModuleDeviseChanged) ||
                   (broadcastClass == kVUVCompteListMessage &&
                    (code == kVUVCompteListClassementChanged || code == kVUVCompteListDisplayChanged))) {
            InvalidateSoldes();
            if (GetListController()) GetListController()->setCurrentDrawingLine(-1);
            Refresh();
        }
        return;
    }
    if (VUVGroupLookHeard(*this, sender, broadcastClass, code, data)) return;
    CPListWithHeaderView::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- reading lines

bool VUVCompteListView::GetLineType(uint32_t line, ListDataType* type) {
    ListDataItem item;
    if (!mList.GetListItem(line, &item)) return false;
    *type = item.type;
    return true;
}

bool VUVCompteListView::GetLineData(uint32_t line, ListDataItem* item, Operation* op, int32_t* opRef,
                                    SousOperation* sousOp, int32_t* sousOpRef, bool* extended, double* debits,
                                    double* credits) {
    ListDataItem it;
    if (!mList.GetListItem(line, &it)) return false;
    OpRefnum opNumber = 0;
    int32_t splitNumber = 0;
    bool ext = false;
    switch (it.type) {
    case kVUVListOperationItem:
        opNumber = it.data.op.op;
        ext = it.data.op.extended != 0;
        break;
    case kVUVListSousOperationItem:
        opNumber = it.data.sousOp.op;
        splitNumber = int32_t(it.data.sousOp.sousOp);
        break;
    case kVUVListRemainderItem: opNumber = it.data.sousOp.op; break;
    case kVUVListGroupItem:
        opNumber = it.data.group.op;
        ext = it.data.group.extended != 0;
        break;
    default: return false;
    }
    if (op && !mList.GetLineOperation(opNumber, op)) return false;
    // A split line holds the split's number within its operation, not its record.
    if (it.type == kVUVListSousOperationItem && (sousOp || sousOpRef) &&
        !mList.GetLineSousOperation(it, sousOp, &splitNumber))
        return false;
    if (item) *item = it;
    if (opRef) *opRef = int32_t(opNumber);
    if (sousOpRef) *sousOpRef = splitNumber;
    if (extended) *extended = ext;
    if (it.type == kVUVListGroupItem && debits && credits) mList.GetGroupTotaux(line, debits, credits);
    return true;
}

bool VUVCompteListView::GetLineMontant(uint32_t line, double* amount) { return mList.GetLineMontant(line, amount); }

void VUVCompteListView::InvalidateSoldes() {
    // The line read last may have moved or changed as well.
    mLine = 0;
    if (GetListController()) GetListController()->setCurrentDrawingLine(-1);
    mSoldesValid = false;
    mSoldes.clear();
}

void VUVCompteListView::ComputeSoldes() {
    const uint32_t n = mList.GetNumLines();
    mSoldes.assign(n, 0);
    double start = 0;
    // The carried-forward balance counts only when every operation is shown.
    if (uint32_t(std::max(0, mCompte.GetNbOfOperations())) == mList.GetOperationsNbr()) {
        MontantSet report;
        mCompte.GetReportValues(&report);
        start = report.Total();
    }
    // The operations of each collapsed group, in one walk of the hidden lines.
    std::unordered_map<OpRefnum, double> collapsed;
    const CPArray_T<ListDataItem>& hidden = mList.GetHiddenLines();
    OpRefnum group = 0;
    for (uint32_t h = 1; h <= hidden.GetNumItems(); ++h) {
        ListDataItem item;
        hidden.GetArrayItem(h, item);
        if (item.type == kVUVListGroupItem) {
            group = item.data.group.op;
        } else if (item.type == kVUVListOperationItem && group) {
            if (const Operation* op = mList.PeekLineOperation(item.data.op.op)) collapsed[group] += op->montant;
        }
    }
    const auto contribution = [&](uint32_t line) -> double {
        ListDataItem item;
        if (!mList.GetListItem(line, &item)) return 0;
        if (item.type == kVUVListOperationItem) {
            const Operation* op = mList.PeekLineOperation(item.data.op.op);
            return op ? double(op->montant) : 0.0;
        }
        if (item.type == kVUVListGroupItem && !item.data.group.extended) {
            const OpRefnum first = item.data.group.op; // packed: copied before it is bound
            const auto it = collapsed.find(first);
            return it == collapsed.end() ? 0 : it->second;
        }
        return 0;
    };
    Classement k1 = 0, k2 = 0;
    bool a1 = true, a2 = true;
    mList.GetClassement(&k1, &a1, &k2, &a2);
    double running = start;
    if (a1) {
        for (uint32_t line = 1; line <= n; ++line) mSoldes[line - 1] = running += contribution(line);
    } else {
        for (uint32_t line = n; line >= 1; --line) mSoldes[line - 1] = running += contribution(line);
    }
    mSoldesValid = true;
}

bool VUVCompteListView::GetLineSolde(uint32_t line, double* balance) {
    if (mList.GetListItemType(line) != kVUVListOperationItem) return false;
    if (!mSoldesValid || mSoldes.size() != mList.GetNumLines()) ComputeSoldes();
    *balance = mSoldes[line - 1];
    return true;
}

void VUVCompteListView::ReadLine(uint32_t line) {
    VUVReadLineNumbers(&mDecimals, &mThousands, &mTitresDecimals);
    mDebits = mCredits = 0;
    mLine = line;
    if (!GetLineData(line, &mItem, &mOperation, nullptr, &mSousOperation, nullptr, &mExtended, &mDebits, &mCredits))
        mLine = 0;
}

void VUVCompteListView::LineString(uint32_t line, short columnId, unsigned char* text) {
    text[0] = 0;
    if (line != mLine) ReadLine(line);
    if (mLine == 0) return;
    const Operation& op = mOperation;
    const ListDataType type = mItem.type;
    const bool isOp = type == kVUVListOperationItem;
    const bool isGroup = type == kVUVListGroupItem;
    switch (columnId) {
    case kVUVStdColDisclosure:
        if ((isOp && op.sousOpsNbr > 0) || isGroup) VUVPascalText(text, mExtended ? "-" : "+");
        break;
    case kVUVStdColDate:
        if (isOp) CPDateToStr(op.date, text);
        break;
    case kVUVStdColDatePointe:
        if (isOp) CPDateToStr(op.datePointe ? op.datePointe : op.date, text);
        break;
    case kVUVStdColTitre:
        if (isOp) RecordName(mCompte.GetTitres(), op.titre, text);
        break;
    case kVUVCompteColSolde: {
        double balance = 0;
        if (GetLineSolde(line, &balance)) Money(balance, text);
        break;
    }
    default:
        if (isGroup) GroupLineString(columnId, text);
        else if (!AmountText(columnId, text) && !OwnColumnText(columnId, text))
            VUVOperationColumnText(Line(), columnId, text);
        break;
    }
}

VUVOperationLine VUVCompteListView::Line() const {
    const ListDataType type = mItem.type;
    const VUVLinePart part = type == kVUVListSousOperationItem ? VUVLinePart::kSplit
                             : type == kVUVListRemainderItem   ? VUVLinePart::kRemainder
                                                               : VUVLinePart::kOperation;
    return {mCompte, mOperation, mSousOperation, part, mTitresDecimals};
}

void VUVCompteListView::Money(double value, unsigned char* text) const {
    MacNumToStr(value, text, mDecimals, mThousands);
}

void VUVCompteListView::GroupLineString(short columnId, unsigned char* text) {
    switch (columnId) {
    case kVUVStdColLibelle: mList.GetGroupTitle(mItem, text); break;
    case kVUVStdColMontant: Money(mCredits - mDebits, text); break;
    case kVUVStdColDebit:
        if (mDebits > 0) Money(mDebits, text);
        break;
    case kVUVStdColCredit:
        if (mCredits >= 0) Money(mCredits, text);
        break;
    default: break;
    }
}

bool VUVCompteListView::AmountText(short columnId, unsigned char* text) {
    const Operation& op = mOperation;
    const SousOperation& sousOp = mSousOperation;
    const bool isSplit = mItem.type == kVUVListSousOperationItem;
    const bool isRest = mItem.type == kVUVListRemainderItem;
    const double remainder = op.montant - op.montantSousOp;
    const double remainderTva = op.montantTva - op.montantTvaSousOp;
    const double amount = isSplit ? sousOp.montant : isRest ? remainder : op.montant;
    switch (columnId) {
    case kVUVStdColMontantTva: Money(isSplit ? sousOp.montantTva : isRest ? remainderTva : op.montantTva, text); break;
    case kVUVStdColMontantHT:
        Money(isSplit ? sousOp.montant - sousOp.montantTva : isRest ? remainder - remainderTva
                                                                   : op.montant - op.montantTva,
              text);
        break;
    case kVUVStdColMontantDevise:
        if (isSplit) Money(mList.LocalDeviseToDevise(mCompte, sousOp.montant, sousOp.deviseOrigine,
                                                     sousOp.montantOrigine), text);
        else if (isRest) Money(mList.LocalDeviseToDevise(mCompte, remainder, 0, 0), text);
        else Money(mList.LocalDeviseToDevise(mCompte, op.montant, op.deviseOrigine, op.montantOrigine), text);
        break;
    case kVUVStdColMontant: Money(amount, text); break;
    case kVUVStdColDebit:
        if (amount < 0) Money(-amount, text);
        break;
    case kVUVStdColCredit:
        if (amount >= 0) Money(amount, text);
        break;
    case kVUVStdColPourcentageTva:
        if (!isRest) return false;
        VUVVatPercentageText(remainder, remainderTva, text);
        break;
    default: return false;
    }
    return true;
}

bool VUVCompteListView::OwnColumnText(short columnId, unsigned char* text) {
    const Operation& op = mOperation;
    const SousOperation& sousOp = mSousOperation;
    const bool isOp = mItem.type == kVUVListOperationItem;
    const bool isSplit = mItem.type == kVUVListSousOperationItem;
    const bool isRest = mItem.type == kVUVListRemainderItem;
    switch (columnId) {
    case kVUVStdColNote:
        if ((isOp && op.note) || (isSplit && sousOp.note)) VUVPascalText(text, "N");
        break;
    case kVUVStdColPieceJointe:
        if ((isOp && op.pj) || (isSplit && sousOp.pj)) VUVPascalText(text, "P");
        break;
    case kVUVStdColLibelle:
        if (!isRest) return false;
        VUVCopyPascal(text, CPString(kRegisterTexts, kRemainderLabel), 256);
        break;
    case kVUVStdColTauxTva:
        if ((isOp && op.sousOpsNbr <= 0) || isRest) RecordName(mCompte.GetTVAs(), op.tva, text);
        if (isSplit) RecordName(mCompte.GetTVAs(), sousOp.tva, text);
        break;
    default: return false;
    }
    return true;
}

// ---------------------------------------------------------------- drawing

void VUVCompteListView::BeforeDrawingLine(short line) { ReadLine(Wide(line)); }

void VUVCompteListView::GetLineString(short line, short columnId, unsigned char* text) {
    LineString(Wide(line), columnId, text);
}

std::string VUVCompteListView::GetAccessibleName() {
    unsigned char name[256] = {0};
    mCompte.GetName(name);
    return CPAccessibleName(kCPAccessibleRegisterLines, CPAccessibleText(name));
}

void VUVCompteListView::GetAccessibleLineString(short line, short columnId, unsigned char* text) {
    const uint32_t wide = Wide(line);
    LineString(wide, columnId, text);
    if (text[0] == 0 || mLine == 0) return;
    VUVAccessibleMarkText(GetHeader(), columnId, mOperation.status, text);
}

void VUVCompteListView::DrawLine(CPGraphicEnv* env, short line, Rect r, bool selected) {
    if (IsPrinting()) {
        r.top = short(r.top + 2);
        r.bottom = short(r.bottom + 2);
    }
    CPListWithHeaderView::DrawLine(env, line, r, selected);
}

RGBColor VUVCompteListView::LineColour() {
    const Operation& op = mOperation;
    const ListDataType type = mItem.type;
    double amount = 0;
    OpStatus status = kOpEngage;
    CPResID categorie = 0, mode = 0, affaire = 0, affectation = 0;
    if (type >= kVUVListOperationItem && type <= kVUVListGroupItem) {
        amount = op.montant;
        status = op.status;
        categorie = op.categorie;
        mode = op.mode;
        affaire = op.affaire;
        affectation = op.affectation;
    }
    if (type == kVUVListSousOperationItem) {
        amount = mSousOperation.montant;
        categorie = mSousOperation.categorie;
        affaire = mSousOperation.affaire;
        affectation = mSousOperation.affectation;
    } else if (type == kVUVListRemainderItem) {
        amount = op.montant - op.montantSousOp;
    } else if (type != kVUVListOperationItem) {
        amount = 0;
        status = kOpEngage;
        categorie = mode = affaire = affectation = 0;
    }
    switch (mList.GetPrefs()->colorMode) {
    case kColorOne: return GroupColor(kTextColor);
    case kColorSign: return GroupColor(amount < 0 ? kNegativeColor : kPositiveColor);
    case kColorStatus: return GroupColor(short(kPlannedColor + std::min<int>(status, kOpPointe)));
    case kColorCategorie: return RecordColour(mCompte.GetCategories(), categorie);
    case kColorMode: return RecordColour(mCompte.GetModes(), mode);
    case kColorAffaire: return RecordColour(mCompte.GetAffaires(), affaire);
    case kColorAffectation: return RecordColour(mCompte.GetAffectations(), affectation);
    default: return kCPBlackColor;
    }
}

void VUVCompteListView::SetLineStyle(CPGraphicEnv* env, short line) {
    env->ClearGraphicMode();
    const short font = mList.GetTextFont(), size = mList.GetTextSize();
    if (line < 1 || mLine == 0 || !IsColorPane(env)) {
        env->SetTextStyle(font, size, 0, 1);
        return;
    }
    const bool group = mItem.type == kVUVListGroupItem;
    Classement k1 = 0, k2 = 0;
    bool a1 = true, a2 = true;
    mList.GetClassement(&k1, &a1, &k2, &a2);
    // The reconciliation date of an unreconciled operation is its date, in italics.
    const bool italic =
        mItem.type == kVUVListOperationItem && k1 == kClassementDatePointe && mOperation.datePointe == 0;
    env->SetForeColor(group ? kGroupTextColor : LineColour());
    env->SetTextStyle(font, size, (unsigned char)((group ? kBoldFace : 0) | (italic ? kItalicFace : 0)), 1);
}

void VUVCompteListView::DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style,
                                     bool selected) {
    if (mLine == 0) return CPListWithHeaderView::DrawLineItem(env, line, columnId, r, style, selected);
    const ListDataType type = mItem.type;
    const short h = short(r.bottom - r.top);
    unsigned char name[64] = {};
    if (type == kVUVListGroupItem) {
        if (IsPrinting()) {
            env->SetForeColor(kCPLightGrayColor);
            env->PaintRect(r);
            env->SetForeColor(kCPBlackColor);
        } else if (CPListHeader* header = GetHeader()) {
            const bool dark = GetLinesListing();
            Rect band{short(r.top - 1), r.left, r.bottom, short(r.right + GetColumnsInterval())};
            const short position = header->GetVisibleColumnPosition(columnId);
            if (position == 1) {
                Rect end{band.top, band.left, band.bottom, short(band.left + h)};
                env->DrawPicture(Name(name, dark ? "list_group_bkg_dark_left.tiff" : "list_group_bkg_light_left.tiff"),
                                 end);
                band.left = short(band.left + h);
            }
            if (position == header->GetNbOfVisibleColumns()) band.right = short(band.right - h);
            env->DrawPicture(
                Name(name, dark ? "list_group_bkg_dark_center.tiff" : "list_group_bkg_light_center.tiff"), band);
            if (position == header->GetNbOfVisibleColumns()) {
                Rect end{band.top, band.right, band.bottom, short(band.right + h)};
                env->DrawPicture(
                    Name(name, dark ? "list_group_bkg_dark_right.tiff" : "list_group_bkg_light_right.tiff"), end);
            }
            SetLineStyle(env, line);
        }
        if (columnId == kVUVStdColDisclosure) {
            if (IsPrinting()) return CPListWithHeaderView::DrawLineItem(env, line, columnId, r, style, selected);
            Rect square{r.top, r.left, r.bottom, short(r.left + h)};
            env->DrawPicture(Name(name, mExtended ? "list_group_disclosure_open.tiff"
                                                  : "list_group_disclosure_closed.tiff"),
                             square);
            return;
        }
        return CPListWithHeaderView::DrawLineItem(env, line, columnId, r, style, selected);
    }
    // The pictures are squares of the line's height less a point each side, their
    // left edge half a line left of the cell's centre.
    const short left = short((r.left + r.right) / 2 - h / 2);
    Rect picture{short(r.top + 1), short(left + 1), short(r.bottom - 1), short(left + h - 1)};
    const bool isOp = type == kVUVListOperationItem, isSplit = type == kVUVListSousOperationItem;
    if (isOp && columnId == kVUVStdColDisclosure && !IsPrinting()) {
        if (mOperation.sousOpsNbr <= 0) return;
        Rect square{r.top, r.left, r.bottom, short(r.left + h)};
        env->DrawPicture(Name(name, mExtended ? "list_disclosure_open.tiff" : "list_disclosure_closed.tiff"), square);
        return;
    }
    if ((isOp || isSplit) && (columnId == kVUVStdColNote || columnId == kVUVStdColPieceJointe) && !IsPrinting()) {
        const bool note = columnId == kVUVStdColNote;
        const bool set = isOp ? (note ? mOperation.note : mOperation.pj) : (note ? mSousOperation.note : mSousOperation.pj);
        if (set) env->DrawPicture(Name(name, note ? "smallpicture_note.tiff" : "smallpicture_pj.tiff"), picture);
        return;
    }
    if (isOp && columnId == kVUVStdColStatus && !IsPrinting()) {
        const OpStatus status = std::min<OpStatus>(mOperation.status, kOpPointe);
        env->SetForeColor(GroupColor(short(kPlannedColor + status)));
        env->PaintOval(Rect{short(picture.top + 1), short(picture.left + 1), short(picture.bottom - 1),
                            short(picture.right - 1)});
        env->DrawPicture(Name(name, status == kOpPrevu   ? "smallpicture_prevu.tiff"
                                    : status == kOpPointe ? "smallpicture_pointe.tiff"
                                                          : "smallpicture_engage.tiff"),
                         picture);
        SetLineStyle(env, line);
        return;
    }
    if ((isSplit || type == kVUVListRemainderItem) && columnId == kVUVStdColLibelle) r.left = short(r.left + kLabelIndent);
    CPListWithHeaderView::DrawLineItem(env, line, columnId, r, style, selected);
}

// ---------------------------------------------------------------- user

bool VUVCompteListView::ClickInLine(short line, Point where, bool doubleClick, short modifiers) {
    // The kit hands the row over; the row widened comes back through the cell click.
    return CPListWithHeaderView::ClickInLine(line, where, doubleClick, modifiers);
}

bool VUVCompteListView::ClickInLineItem(short row, short columnId, Point, bool doubleClick, short modifiers) {
    const CocoaListViewController* c = GetListController();
    const int32_t paneRow = c ? c->paneRow() : -1;
    const uint32_t line = paneRow >= 0 && short(paneRow) == row ? uint32_t(paneRow + 1) : uint32_t(row + 1);
    return ClickInLineItem32(line, columnId, doubleClick, modifiers);
}

bool VUVCompteListView::ClickInLineItem32(uint32_t line, short columnId, bool doubleClick, short modifiers) {
    ListDataItem item;
    if (!mList.GetListItem(line, &item)) return true;
    const auto send = [&](uint32_t command) { mList.DoCommand(command); };
    const auto run = [&](uint32_t command) {
        bool enabled = false, checked = false;
        if (mList.GetCommandState(command, &enabled, &checked) && enabled) mList.DoCommand(command);
    };
    const bool option = (modifiers & kOptionKey) != 0;
    if (item.type == kVUVListGroupItem) {
        if (columnId != kVUVStdColDisclosure && !doubleClick) {
            // The group's lines take the header's state.
            CocoaListViewController* c = GetListController();
            if (!c) return false;
            const bool state = c->isLineSelected(int(line - 1));
            for (uint32_t n = line + 1; n <= mList.GetNumLines() && mList.GetListItemType(n) != kVUVListGroupItem; ++n)
                c->selectLine(int(n - 1), state);
            SelectionChanged();
            return false;
        }
        SelectOneLine32(line);
        send(item.data.group.extended ? kCmdCollapseGroup : kCmdExpandGroup);
        return true;
    }
    if (columnId == kVUVStdColDisclosure) {
        if (item.type == kVUVListOperationItem) {
            SelectOneLine32(line);
            send(item.data.op.extended ? kCmdCollapseOperation : kCmdExtendOperation);
        }
        return true;
    }
    if (!doubleClick) return true;
    if (columnId == kVUVStdColNote) {
        run(kCmdShowNote);
    } else if (columnId == kVUVStdColPieceJointe) {
        run(option ? kCmdShowEnclosure : kCmdOpenEnclosure);
    } else if (item.type == kVUVListRemainderItem) {
        run(kCmdNewSousOperation);
    } else {
        const uint8_t mode = mList.GetPrefs()->clickMode;
        if (mode == kClickSettle)
            run(option ? kCmdEdit : kCmdSettle);
        else if (mode == kClickReconcile)
            run(option ? kCmdEdit : kCmdReconcile);
        else
            run(option ? kCmdReconcile : kCmdEdit);
    }
    return true;
}

bool VUVCompteListView::HandleKeyDown(unsigned char character, short modifiers) {
    if (character == kPlatformLeftArrowChar || character == kPlatformRightArrowChar) {
        const std::vector<uint32_t> lines = GetSelectedLines();
        const bool right = character == kPlatformRightArrowChar;
        // Run as the menus would: only when the register reports the command enabled.
        if (!lines.empty() && mList.GetListItemType(lines.front()) == kVUVListGroupItem)
            mList.ExecuteCommand(right ? kCmdExpandGroup : kCmdCollapseGroup);
        else
            mList.ExecuteCommand(right ? kCmdExtendOperation : kCmdCollapseOperation);
        return true;
    }
    if (mList.HandleKeyDown(character, modifiers)) return true;
    return CPListWithHeaderView::HandleKeyDown(character, modifiers);
}

bool VUVCompteListView::GetHelp(Point where, unsigned char* text, Rect* r) {
    text[0] = 0;
    if (r) *r = Rect{0, 0, GetHeight(), GetWidth()};
    CocoaListViewController* c = GetListController();
    CPListHeader* header = GetHeader();
    if (!c || !header) return true;
    CocoaNSTableView* table = c->tableView();
    const PlatformView* scroll = c->scrollView();
    const PlatformFPoint p = table->ConvertFromWindow(scroll->ConvertToWindow({float(where.h), float(where.v)}));
    const int row = table->RowAtPoint(p);
    if (row < 0) return true;
    if (header->ColumnToId(header->OffsetColumn(where.h)) != kVUVStdColNote) return true;
    ListDataItem item;
    Operation op;
    SousOperation sousOp;
    int32_t opRef = 0, sousOpRef = 0;
    if (!GetLineData(uint32_t(row + 1), &item, &op, &opRef, &sousOp, &sousOpRef, nullptr, nullptr, nullptr)) return true;
    const bool isSplit = item.type == kVUVListSousOperationItem;
    if (!(item.type == kVUVListOperationItem && op.note) && !(isSplit && sousOp.note)) return true;
    CPText note;
    VUVSmallNoteInfos infos;
    if (!mCompte.GetNote(isSplit ? kVUVSousOperationNote : kVUVOperationNote, opRef, isSplit ? sousOpRef : 0, note,
                         infos))
        return true;
    // Cut to what a tag holds.
    note.GetAsString(text);
    if (r) {
        const PlatformFRect rowRect = table->RectOfRow(row);
        const PlatformFPoint o = scroll->ConvertFromWindow(table->ConvertToWindow(rowRect.origin));
        *r = CPPaneRect(PlatformFRect{o, rowRect.size});
    }
    return true;
}

bool VUVCompteListView::UpdateCursor(Point where, Rect* valid) {
    const bool option = (CPGetKeyModifiers() & kOptionKey) != 0;
    const uint8_t mode = mList.GetPrefs()->clickMode;
    if (mode == kClickSettle && !option) {
        CPSetCursor(kSettleCursor);
    } else if (mode != kClickSettle && (option ? mode != kClickReconcile : mode == kClickReconcile)) {
        CPSetCursor(kReconcileCursor);
    } else {
        return CPListWithHeaderView::UpdateCursor(where, valid);
    }
    if (valid) *valid = Rect{0, 0, GetHeight(), GetWidth()};
    return true;
}

void VUVCompteListView::SelectionChanged() {
    CPListWithHeaderView::SelectionChanged();
    mList.UserSelectionChanged();
}

void VUVCompteListView::SelectOneLine(uint32_t line) {
    SelectOneLine32(line);
    ScrollToLine(line);
}

void VUVCompteListView::SelectNone() {
    CocoaListViewController* c = GetListController();
    if (!c) return;
    c->selectAllLines(false);
    SelectionChanged();
}

void VUVCompteListView::CursorChanged() { CPListWithHeaderView::CursorChanged(); }

void VUVCompteListView::BecomeTarget() {
    CocoaListViewController* c = GetListController();
    CPWindow* window = mList.GetWindow();
    if (c && window && window->GetCocoaWindow()) window->GetCocoaWindow()->MakeFirstResponder(c->tableView());
}

void VUVCompteListView::GetUserSelection(CPArray_T<ListDataItem>& items) {
    items.Clear();
    for (uint32_t line : GetSelectedLines()) {
        ListDataItem item;
        if (mList.GetListItem(line, &item)) items.AddItem(item);
    }
}

void VUVCompteListView::SetUserSelection(const CPArray_T<ListDataItem>& items) {
    CocoaListViewController* c = GetListController();
    if (!c) return;
    c->selectAllLines(false);
    for (uint32_t i = 1; i <= items.GetNumItems(); ++i) {
        ListDataItem wanted;
        items.GetArrayItem(i, wanted);
        // The operation's line through the register's index, then its own lines below it.
        uint32_t line = 0;
        const OpRefnum number = wanted.type == kVUVListOperationItem ? wanted.data.op.op
                                : wanted.type == kVUVListGroupItem   ? wanted.data.group.op
                                                                     : wanted.data.sousOp.op;
        const bool found = wanted.type == kVUVListGroupItem ? mList.FindGroup(number, &line)
                                                            : mList.FindOperation(number, &line);
        if (!found) continue;
        for (uint32_t n = line; n <= mList.GetNumLines(); ++n) {
            ListDataItem item;
            mList.GetListItem(n, &item);
            if (VUVGroupEquality::sEqualItems(&item, &wanted)) {
                c->selectLine(int(n - 1), true);
                break;
            }
            // Past the operation's own lines.
            if (n > line && (item.type == kVUVListOperationItem || item.type == kVUVListGroupItem)) break;
        }
    }
}
