#include "register/VUVCompteListHeader.h"

#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVLineTexts.h"
#include "mainwindow/VUVModule.h"
#include "platform/System.h"
#include "records/SortComparators.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListView.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPMenu.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWideScreen = 1024;
constexpr Classement kNoKey = kVUVColumnNoKey;
constexpr VUVColumnShown kHidden = VUVColumnShown::kHidden, kShown = VUVColumnShown::kShown,
                         kShownIfWide = VUVColumnShown::kShownIfWide;
// A text cut to its column ends with "…".
constexpr uint16_t kEllipsis = 12;
// The label takes what the other columns leave, never less than this: in a narrow
// window the other columns give up their share first.
constexpr short kLabelLeast = 150;

// The register's columns, in the order a fresh layout takes them.
constexpr VUVColumnRow kColumns[] = {
    {kVUVStdColDisclosure, 0, true, kShown, 18, 18, 18, 0x1002, 0, kNoKey},
    {kVUVStdColDatePointe, 3, false, kShown, 70, 45, 100, kEllipsis, 0, kClassementDatePointe},
    {kVUVStdColDate, 4, false, kShown, 70, 45, 100, kEllipsis, 0, kClassementDate},
    {kVUVStdColNote, 5, false, kShown, 18, 18, 18, 2, kVUVStdColLibelle, kClassementNote},
    {kVUVStdColPieceJointe, 6, false, kHidden, 18, 18, 18, 2, kVUVStdColLibelle, kClassementPieceJointe},
    {kVUVStdColNoPiece, 29, false, kHidden, 50, 20, 200, kEllipsis, kVUVStdColLibelle, kClassementNoPiece},
    {kVUVStdColLibelle, 7, false, kShown, 200, kLabelLeast, 2000, 0x100 | kEllipsis, 0, kClassementLibelle},
    {kVUVStdColCategorie, 8, false, kShown, 100, 10, 200, kEllipsis, 0, kClassementCategorie},
    {kVUVStdColAffectation, 9, false, kShownIfWide, 100, 10, 200, kEllipsis, kVUVStdColMode, kClassementAffectation},
    {kVUVStdColTiers, 11, false, kShown, 100, 10, 200, kEllipsis, kVUVStdColMode, kClassementTiers},
    {kVUVStdColAffaire, 12, false, kShownIfWide, 100, 10, 200, kEllipsis, kVUVStdColMode, kClassementAffaire},
    {kVUVStdColMode, 13, false, kShown, 90, 20, 200, kEllipsis, 0, kClassementMode},
    {kVUVStdColNoCheque, 14, false, kHidden, 50, 20, 200, 5, 0, kClassementNoCheque},
    {kVUVStdColMois, 10, false, kShown, kVUVStdMonthColumnWidth, 20, 200, kEllipsis, 0, kClassementMois},
    {kVUVStdColTauxTva, 17, false, kShownIfWide, 50, 20, 200, kEllipsis, 0, kClassementTauxTVA},
    {kVUVStdColMontantTva, 21, false, kShownIfWide, 90, 20, 400, 1 | kEllipsis, 0, kClassementMontantTva},
    {kVUVStdColMontantHT, 22, false, kShownIfWide, 90, 20, 400, 1 | kEllipsis, 0, kClassementMontantHT},
    {kVUVStdColPourcentageTva, 28, false, kHidden, 70, 20, 200, 1 | kEllipsis, kVUVStdColStatus, kClassementPourcentageTVA},
    {kVUVStdColReleve, 15, false, kHidden, 50, 20, 200, 5, 0, kClassementReleve},
    {kVUVStdColVirement, 16, false, kHidden, 50, 20, 200, kEllipsis, 0, kClassementVirement},
    {kVUVStdColCreation, 1, false, kHidden, 70, 45, 100, kEllipsis, 0, kClassementCreation},
    {kVUVStdColModification, 2, false, kHidden, 70, 45, 100, kEllipsis, 0, kClassementModification},
    {kVUVStdColTitre, 18, false, kHidden, 100, 10, 200, kEllipsis, kVUVStdColStatus, kClassementTitre},
    {kVUVStdColQuantite, 19, false, kHidden, 70, 20, 200, 1 | kEllipsis, kVUVStdColStatus, kClassementQuantite},
    {kVUVStdColMontantDevise, 20, false, kHidden, 90, 20, 400, 1 | kEllipsis, kVUVStdColStatus, kClassementMontantOperation},
    {kVUVStdColMontant, 23, false, kShown, 90, 20, 400, 1 | kEllipsis, 0, kClassementMontant},
    {kVUVStdColDebit, 24, false, kHidden, 90, 20, 400, 1 | kEllipsis, 0, kClassementMontant},
    {kVUVStdColCredit, 25, false, kHidden, 90, 20, 400, 1 | kEllipsis, 0, kClassementMontant},
    {kVUVCompteColSolde, 26, false, kHidden, 90, 20, 400, 1 | kEllipsis, kVUVStdColStatus, kNoKey},
    {kVUVStdColStatus, 0, true, kShown, 18, 18, 18, 2, 0, kClassementStatus},
};

// The layout's record name, Mac Roman.
const unsigned char kColumnsName[] = "\x1FListe des op\x8Erations (colonnes)";

} // namespace

// ---------------------------------------------------------------- the header

VUVCompteListHeader::VUVCompteListHeader(VUVCompte& compte, VUVCompteList& list)
    : VUVColumnHeader(kColumns), mCompte(compte), mList(list) {
    mList.AddListener(this, true);
    CPResourceSet* set = mCompte.GetPreferences();
    if (!set) return;
    CPEncodableArray_T<CPListHeaderItem> items;
    try {
        if (!set->LoadArray(kVUVCompteListColumnsID, items)) return;
    } catch (const CPException&) {
        return; // a damaged layout: the default one is built at the check
    } catch (short) {
        return;
    }
    fColumns.resize(items.GetNumItems());
    if (!fColumns.empty()) items.SaveItems(fColumns.data());
}

VUVCompteListHeader::~VUVCompteListHeader() {
    // A header never checked holds nothing worth storing: the stored layout stays.
    if (!fColumns.empty()) {
        try {
            SaveColumns();
        } catch (const CPException&) {
        } catch (short) {
        }
    }
}

void VUVCompteListHeader::SaveColumns() {
    CPResourceSet* set = mCompte.GetPreferences();
    if (!set) return;
    CPEncodableArray_T<CPListHeaderItem> items;
    for (const CPListHeaderItem& c : fColumns) items.AddItem(c);
    set->SaveArray(kVUVCompteListColumnsID, kColumnsName, items);
}

VUVCompteListView* VUVCompteListHeader::GetList() { return mList.GetListView(); }

void VUVCompteListHeader::ClearColumns() {
    CPListHeader::ClearColumns();
    CheckColumns();
}

void VUVCompteListHeader::CheckDeviseColumn() {
    const short index = IdToColumn(kVUVStdColMontantDevise);
    if (!index) return;
    const VUVColumnRow* row = FindColumn(kVUVStdColMontantDevise);
    CPString text(kVUVStdListTitleTexts, row->title);
    Str255 title = {}, devise = {};
    VUVCopyPascal(title, text, sizeof title);
    mList.GetDeviseName(devise);
    std::string t(reinterpret_cast<const char*>(title + 1), title[0]);
    if (const size_t at = t.find("^1"); at != std::string::npos) {
        t.replace(at, 2, reinterpret_cast<const char*>(devise + 1), devise[0]);
        VUVPascalText(title, t.substr(0, 31));
        SetColumn(index, title);
    }
    const uint32_t code = mList.GetDeviseCode();
    ShowColumn(index, code != 0 && code != mCompte.GetCompteDevise());
}

void VUVCompteListHeader::CheckColumns() {
    DropUnknownColumns();
    // The columns a fresh layout shows only when there is room: judged by the
    // register's window (a narrow window on a wide screen leaves them out, so the
    // label keeps its room), by the screen before the window exists.
    const PlatformRect screen = PlatformScreenBounds();
    int room = screen.right - screen.left;
    if (CPWindow* window = mList.GetWindow()) {
        Rect frame{};
        window->GetContainerFrame(&frame);
        if (frame.right > frame.left) room = frame.right - frame.left;
    }
    DeclareColumns(room > kWideScreen);
    // The amount shows either as one signed column or as debit and credit.
    PairAmountColumns();
    CheckDeviseColumn();
    SetTitleImages();
    // Both read before either is given: giving the font stores the size as well.
    const short font = GetTextFont(0), size = GetTextSize(11);
    mList.SetTextFont(font);
    mList.SetTextSize(size);
    CPListHeader::CheckColumns();
}

namespace {

// Columns whose text cut short ("05/…", "-7…") says nothing.
bool KeepsItsWidth(short id) {
    switch (id) {
        case kVUVStdColDatePointe:
        case kVUVStdColDate:
        case kVUVStdColCreation:
        case kVUVStdColModification:
        case kVUVStdColMontantTva:
        case kVUVStdColMontantHT:
        case kVUVStdColMontantDevise:
        case kVUVStdColMontant:
        case kVUVStdColDebit:
        case kVUVStdColCredit:
        case kVUVCompteColSolde:
            return true;
        default:
            return false;
    }
}

} // namespace

void VUVCompteListHeader::CalculateColumns(short totalWidth) {
    if (totalWidth <= 0) return CPListHeader::CalculateColumns(totalWidth);
    const auto wanted = [](const CPListHeaderItem& c) {
        return std::clamp(c.wantedWidth, c.minWidth, std::max(c.minWidth, c.maxWidth));
    };
    // Kept at their wanted width: dates, amounts, and the columns that cannot narrow.
    const auto keeps = [](const CPListHeaderItem& c) {
        return KeepsItsWidth(c.columnId) || c.minWidth >= c.wantedWidth;
    };
    int32_t sharedWanted = 0, labelLeast = 0, kept = 0, othersWanted = 0, othersLeast = 0;
    for (const CPListHeaderItem& c : fColumns) {
        if (!c.visible) continue;
        const uint16_t kind = c.style & kCPColumnResizeMask;
        if (kind == kCPColumnFilling) {
            labelLeast += c.minWidth;
        } else if (kind == 0) {
            sharedWanted += c.wantedWidth;
            if (keeps(c)) {
                kept += wanted(c);
            } else {
                othersWanted += c.wantedWidth;
                othersLeast += c.minWidth;
            }
        } else {
            kept += c.width;
        }
    }
    const int32_t available = totalWidth - 1;
    // Room for every column at its wanted width, the label taking the rest: the shared rule.
    if (labelLeast < available - sharedWanted) return CPListHeader::CalculateColumns(totalWidth);
    // Squeezed: dates and amounts keep their wanted width and the label its least; the
    // other columns share what is left, each down to its least width, and past that the
    // lines grow wider than the register, which scrolls sideways.
    float share = float(std::max(available - kept - labelLeast, othersLeast));
    float toShare = float(othersWanted);
    int32_t total = 0;
    CPListHeaderItem* label = nullptr;
    for (CPListHeaderItem& c : fColumns) {
        if (!c.visible) continue;
        const uint16_t kind = c.style & kCPColumnResizeMask;
        if (kind == kCPColumnFilling) {
            c.width = c.minWidth;
            if (!label) label = &c;
        } else if (kind == 0 && keeps(c)) {
            c.width = wanted(c);
        } else if (kind == 0) {
            const float w = toShare > 0 ? float(c.wantedWidth) * share / toShare : float(c.minWidth);
            c.width = std::max(c.minWidth, int16_t(std::min(w, float(INT16_MAX))));
            toShare -= float(c.wantedWidth);
            share -= float(c.width);
        }
        total += c.width;
    }
    if (label && total < available) label->width = int16_t(label->width + (available - total));
}

void VUVCompteListHeader::ResizeColumn(short index, short width) {
    CPListHeader::ResizeColumn(index, width);
    // Positions 21 and 22 go together, whatever columns they hold.
    if (index == kVUVCompteListPairedPosition1 || index == kVUVCompteListPairedPosition2) {
        const short other = index == kVUVCompteListPairedPosition1 ? kVUVCompteListPairedPosition2
                                                                   : kVUVCompteListPairedPosition1;
        if (other <= GetNbOfColumns()) CPListHeader::ResizeColumn(other, width);
    }
    ResizeAmountPartner(index, width);
}

bool VUVCompteListHeader::GetColumnHelp(short, short id, unsigned char* text) {
    return ColumnHelpText(kVUVStdListHelpTexts, id, text);
}

void VUVCompteListHeader::SortList(const VUVColumnSort& sort) {
    VUVSortKeepingSelection(mList.GetListView(), [&] {
        mList.SetClassement(sort.first, sort.firstAscending, sort.second, sort.secondAscending);
    });
}

bool VUVCompteListHeader::ShortClick(CPPane*, CPGraphicEnv*, short position, Point) {
    const short id = SortIdAt(position);
    Classement key = 0;
    if (!ColumnIdToClassement(id, &key)) return false;
    CPListHeader::SetSortColumn(id);
    return true;
}

VUVColumnSort VUVCompteListHeader::GetColumnSort() {
    VUVColumnSort sort;
    sort.hasSecond = true;
    mList.GetClassement(&sort.first, &sort.firstAscending, &sort.second, &sort.secondAscending);
    return sort;
}

void VUVCompteListHeader::CurrencyChosen(uint32_t code) { mList.SetDeviseCode(code); }

void VUVCompteListHeader::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != static_cast<CPBroadcaster*>(&mList)) return;
    if (broadcastClass == kVUVModuleMessage && code == kVUVModuleDeviseChanged) {
        CheckDeviseColumn();
        ColumnsChanged();
    } else if (broadcastClass == kVUVCompteListMessage &&
               (code == kVUVCompteListClassementChanged || code == kVUVCompteListDisplayChanged)) {
        ColumnsChanged();
    }
}

bool VUVCompteListHeader::ColumnIdToClassement(short id, Classement* key) {
    const VUVColumnRow* row = FindColumn(kColumns, id);
    if (!row || row->key == kNoKey) return false;
    *key = row->key;
    return true;
}

short VUVCompteListHeader::ClassementToColumnId(Classement key) {
    if (key == kClassementMontant) return kVUVStdColMontant;
    for (const VUVColumnRow& row : kColumns)
        if (row.key == key) return row.id;
    return kVUVStdColDatePointe;
}

// ---------------------------------------------------------------- the band of titles

VUVCompteListHeaderView::VUVCompteListHeaderView(VUVCompte&, VUVCompteList& list, CPWindow* window, CPPane* parent,
                                                 uint32_t id, long left, long top, long width, long height,
                                                 long resizing)
    : VUVColumnHeaderView(list.GetHeader(), VUVColumnTitleLook{.wholeSizePrinted = true}, window, parent, id, left, top,
                          width, height, resizing),
      mList(list) {
    mList.SetHeaderView(this);
}

VUVCompteListHeaderView::~VUVCompteListHeaderView() {
    if (mList.GetHeaderView() == this) mList.SetHeaderView(nullptr);
}

CPListView* VUVCompteListHeaderView::GetListView() { return mList.GetListView(); }

short VUVCompteListHeaderView::GetTitleFont() { return mList.GetTextFont(); }
short VUVCompteListHeaderView::GetTitleSize() { return mList.GetTextSize(); }

// ---------------------------------------------------------------- the corner button

VUVCompteListDisplayView::VUVCompteListDisplayView(VUVCompte& compte, VUVCompteList& list,
                                                   VUVCompteListView* listView, CPWindow* window, CPPane* parent,
                                                   uint32_t id, Rect frame, long resizing)
    : VUVColumnDisplayView(listView, window, parent, id, frame, resizing), mCompte(compte), mList(list) {
    mList.SetDisplayView(this);
}

VUVCompteListDisplayView::~VUVCompteListDisplayView() {
    if (mList.GetDisplayView() == this) mList.SetDisplayView(nullptr);
}

VUVColumnHeader* VUVCompteListDisplayView::GetColumnHeader() { return mList.GetHeader(); }
short VUVCompteListDisplayView::GetTextFont() { return mList.GetTextFont(); }
short VUVCompteListDisplayView::GetTextSize() { return mList.GetTextSize(); }
void VUVCompteListDisplayView::SetTextFont(const unsigned char* name) { mList.SetTextFont(name); }
void VUVCompteListDisplayView::SetTextSize(short size) { mList.SetTextSize(size); }

CPResourceSet* VUVCompteListDisplayView::GetGlobalColumns() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetListColumns() : nullptr;
}

CPResourceSet* VUVCompteListDisplayView::GetLocalColumns() { return mCompte.GetListColumns(); }
