#include "register/VUVCompteListHeader.h"

#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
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

namespace {

enum : short { kFontsMenuId = 250, kSizesMenuId = 251, kFontColumnId = -1 };
enum : unsigned char { kUnderlineFace = 4 };
enum : short { kHideItem = 6 };
constexpr int kWideScreen = 1024;
constexpr Classement kNoKey = 0xFF;
constexpr Classement kCreationKey = kClassementCreation;
// The highest column id a layout may name.
constexpr short kLastColumnId = 31;

enum Shown : uint8_t { kHidden, kShown, kShownIfWide };
// A text cut to its column ends with "…".
constexpr uint16_t kEllipsis = 12;
// The label takes what the other columns leave, never less than this: in a narrow
// window the other columns give up their share first.
constexpr short kLabelLeast = 150;

struct ColumnRow {
    short id;
    short title; // item of the titles list; 0 for none
    bool forced;
    Shown shown;
    short width, minWidth, maxWidth;
    uint16_t style;
    short before;
    Classement key; // kNoKey: not sortable
};

// The register's columns, in the order a fresh layout takes them.
constexpr ColumnRow kColumns[] = {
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
    {kVUVStdColMois, 10, false, kShown, 60, 20, 200, kEllipsis, 0, kClassementMois},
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

const ColumnRow* FindColumn(short id) {
    for (const ColumnRow& row : kColumns)
        if (row.id == id) return &row;
    return nullptr;
}

short DeviseCount(VUVUserPreferences& group) {
    CPResourceSet* devises = group.GetDevises();
    return devises ? devises->GetResourcesCount() : 0;
}

bool IsAmountPair(short id) { return id == kVUVStdColDebit || id == kVUVStdColCredit; }

void SetPascal(unsigned char* out, const std::string& s) {
    out[0] = uint8_t(std::min<size_t>(s.size(), 255));
    std::memcpy(out + 1, s.data(), out[0]);
}

void CopyPascal(unsigned char* out, const unsigned char* in, size_t capacity) {
    // A stored text never runs past its field.
    const size_t n = std::min<size_t>(in[0], capacity - 1);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, in + 1, n);
}

// The layout's record name, Mac Roman.
const unsigned char kColumnsName[] = "\x1FListe des op\x8Erations (colonnes)";

} // namespace

// ---------------------------------------------------------------- the header

VUVCompteListHeader::VUVCompteListHeader(VUVCompte& compte, VUVCompteList& list) : mCompte(compte), mList(list) {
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

void VUVCompteListHeader::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    try {
        CPListHeader::GetFrom(stream, encoding);
    } catch (...) {
        CheckColumns();
        throw;
    }
    CheckColumns();
}

VUVCompteListView* VUVCompteListHeader::GetList() { return mList.GetListView(); }

void VUVCompteListHeader::DropUnknownColumns() {
    std::vector<CPListHeaderItem> kept;
    bool fontSeen = false;
    bool seen[kLastColumnId + 1] = {};
    for (const CPListHeaderItem& c : fColumns) {
        if (c.columnId == kFontColumnId) {
            if (!fontSeen) kept.push_back(c);
            fontSeen = true;
            continue;
        }
        if (c.columnId < 1 || c.columnId > kLastColumnId || !FindColumn(c.columnId) || seen[c.columnId]) continue;
        seen[c.columnId] = true;
        kept.push_back(c);
        kept.back().visible = c.visible ? 1 : 0;
        // A stored title may lack its end: the check writes the title again.
        kept.back().title[0] = std::min<uint8_t>(kept.back().title[0], 31);
    }
    fColumns = std::move(kept);
}

void VUVCompteListHeader::ClearColumns() {
    CPListHeader::ClearColumns();
    CheckColumns();
}

void VUVCompteListHeader::ShowColumnId(short id, bool visible) {
    if (const short index = IdToColumn(id)) ShowColumn(index, visible);
}

void VUVCompteListHeader::CheckDeviseColumn() {
    const short index = IdToColumn(kVUVStdColMontantDevise);
    if (!index) return;
    const ColumnRow* row = FindColumn(kVUVStdColMontantDevise);
    CPString text(kVUVStdListTitleTexts, row->title);
    Str255 title = {}, devise = {};
    CopyPascal(title, text, sizeof title);
    mList.GetDeviseName(devise);
    std::string t(reinterpret_cast<const char*>(title + 1), title[0]);
    if (const size_t at = t.find("^1"); at != std::string::npos) {
        t.replace(at, 2, reinterpret_cast<const char*>(devise + 1), devise[0]);
        SetPascal(title, t.substr(0, 31));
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
    const bool wide = room > kWideScreen;
    for (const ColumnRow& row : kColumns) {
        Str255 title = {};
        if (row.title) {
            CPString text(kVUVStdListTitleTexts, row.title);
            CopyPascal(title, text, sizeof title);
        }
        const bool visible = row.shown == kShown || (row.shown == kShownIfWide && wide);
        CheckColumn(row.id, row.forced, visible, row.width, row.minWidth, row.maxWidth, title, row.style, row.before);
    }
    // The amount shows either as one signed column or as debit and credit.
    const bool single = ColumnIsVisible(IdToColumn(kVUVStdColMontant));
    ShowColumnId(kVUVStdColDebit, !single);
    ShowColumnId(kVUVStdColCredit, !single);
    CheckDeviseColumn();
    unsigned char note[] = "\x10header_note.tiff";
    unsigned char pj[] = "\x0Eheader_pj.tiff";
    if (const short index = IdToColumn(kVUVStdColNote)) SetColumnImage(index, note);
    if (const short index = IdToColumn(kVUVStdColPieceJointe)) SetColumnImage(index, pj);
    // Both read before either is given: giving the font stores the size as well.
    const short font = GetTextFont(0), size = GetTextSize(11);
    mList.SetTextFont(font);
    mList.SetTextSize(size);
    CPListHeader::CheckColumns();
}

void VUVCompteListHeader::ResizeColumn(short index, short width) {
    CPListHeader::ResizeColumn(index, width);
    // Positions 21 and 22 go together, whatever columns they hold.
    if (index == kVUVCompteListPairedPosition1 || index == kVUVCompteListPairedPosition2) {
        const short other = index == kVUVCompteListPairedPosition1 ? kVUVCompteListPairedPosition2
                                                                   : kVUVCompteListPairedPosition1;
        if (other <= GetNbOfColumns()) CPListHeader::ResizeColumn(other, width);
    }
    // Debit and credit are one amount in two columns: they keep one width.
    const short id = ColumnToId(index);
    if (IsAmountPair(id)) {
        const short other = IdToColumn(id == kVUVStdColDebit ? kVUVStdColCredit : kVUVStdColDebit);
        if (other > 0 && other != index) CPListHeader::ResizeColumn(other, width);
    }
}

bool VUVCompteListHeader::GetColumnHelp(short, short id, unsigned char* text) {
    CPString help(kVUVStdListHelpTexts, short(id + 5));
    CopyPascal(text, help, 256);
    return true;
}

bool VUVCompteListHeader::GetSortColumn(short* first, bool* firstAscending, short* second, bool* secondAscending) {
    Classement k1 = 0, k2 = 0;
    bool a1 = true, a2 = true;
    mList.GetClassement(&k1, &a1, &k2, &a2);
    if (first) *first = ClassementToColumnId(k1);
    if (firstAscending) *firstAscending = a1;
    if (second) *second = ClassementToColumnId(k2);
    if (secondAscending) *secondAscending = a2;
    return true;
}

void VUVCompteListHeader::SetSortColumn(short first, bool firstAscending, short second, bool secondAscending) {
    Classement firstKey = 0, secondKey = 0;
    if (!ColumnIdToClassement(first, &firstKey)) return;
    if (!ColumnIdToClassement(second, &secondKey)) secondKey = kCreationKey;
    VUVCompteListView* list = mList.GetListView();
    CPArray_T<ListDataItem> selection;
    if (list) list->GetUserSelection(selection);
    mList.SetClassement(firstKey, firstAscending, secondKey, secondAscending);
    if (list) list->SetUserSelection(selection);
    CPListHeader::SetSortColumn(first, firstAscending, second, secondAscending);
}

bool VUVCompteListHeader::ShortClick(CPPane*, CPGraphicEnv*, short position, Point) {
    short id = ColumnToId(position);
    if (IsAmountPair(id)) id = kVUVStdColMontant;
    Classement key = 0;
    if (!ColumnIdToClassement(id, &key)) return false;
    CPListHeader::SetSortColumn(id);
    return true;
}

void VUVCompteListHeader::SetupColumnMenu(CPMenu& menu, short id) {
    Classement key = 0;
    ColumnIdToClassement(id, &key);
    Classement k1 = 0, k2 = 0;
    bool a1 = true, a2 = true;
    mList.GetClassement(&k1, &a1, &k2, &a2);
    // The current direction is checked and cannot be chosen again.
    const auto mark = [&](short ascendingItem, bool ascending) {
        const short current = ascending ? ascendingItem : short(ascendingItem + 1);
        menu.CheckItem(current);
        menu.EnableItem(current, false);
    };
    if (key == k1) mark(1, a1);
    if (key == k2) mark(3, a2);
    if (id == kVUVStdColDisclosure || id == kVUVStdColStatus) menu.EnableItem(kHideItem, false);
    if (id != kVUVStdColMontantDevise) return;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) return;
    menu.AddSeparator(false);
    for (short n = 1, count = DeviseCount(*group); n <= count; ++n) {
        Str255 name = {};
        group->GetNthDeviseName(n, name);
        menu.AddItem(name, true, false, false);
    }
}

bool VUVCompteListHeader::LongClick(CPPane* pane, CPGraphicEnv*, short position, Point) {
    const short id = ColumnToId(position);
    Classement key = 0;
    if (!pane || !ColumnIdToClassement(id, &key)) return false;
    CPMenu menu(kVUVStdListColumnMenu, false, false);
    SetupColumnMenu(menu, id);
    short menuId = 0, item = 0;
    const Point at{pane->GetHeight(), short(ColumnOffset(position) + 1)};
    const short choice = menu.ChooseItem(0, *pane, at, &menuId, &item);
    return HandleColumnMenuChoice(id, choice);
}

bool VUVCompteListHeader::HandleColumnMenuChoice(short id, short choice) {
    short first = 0, second = 0;
    bool firstAscending = true, secondAscending = true;
    GetSortColumn(&first, &firstAscending, &second, &secondAscending);
    switch (choice) {
    case 1:
    case 2: SetSortColumn(id, choice == 1, first, firstAscending); return true;
    case 3:
    case 4: SetSortColumn(first, firstAscending, id, choice == 3); return true;
    case kHideItem:
        if (id == kVUVStdColDisclosure || id == kVUVStdColStatus) return false;
        if (id == kVUVStdColMontant || IsAmountPair(id))
            ToggleColumn(id);
        else
            ShowColumnId(id, false);
        ColumnsChanged();
        return true;
    default: break;
    }
    // The currencies follow the separator after item 6 on column 19.
    VUVUserPreferences* group = VUVGetUserPreferences();
    const short currency = short(choice - kHideItem - 1);
    if (id != kVUVStdColMontantDevise || !group || currency < 1 || currency > DeviseCount(*group)) return false;
    mList.SetDeviseCode(group->GetNthDevise(currency));
    return true;
}

void VUVCompteListHeader::ToggleColumn(short id) {
    const short index = IdToColumn(id);
    if (!index) return;
    const bool visible = !ColumnIsVisible(index);
    if (id == kVUVStdColMontant) {
        ShowColumnId(kVUVStdColMontant, visible);
        ShowColumnId(kVUVStdColDebit, !visible);
        ShowColumnId(kVUVStdColCredit, !visible);
    } else if (IsAmountPair(id)) {
        ShowColumnId(kVUVStdColDebit, visible);
        ShowColumnId(kVUVStdColCredit, visible);
        ShowColumnId(kVUVStdColMontant, !visible);
    } else {
        ShowColumn(index, visible);
    }
}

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
    const ColumnRow* row = FindColumn(id);
    if (!row || row->key == kNoKey) return false;
    *key = row->key;
    return true;
}

short VUVCompteListHeader::ClassementToColumnId(Classement key) {
    if (key == kClassementMontant) return kVUVStdColMontant;
    for (const ColumnRow& row : kColumns)
        if (row.key == key) return row.id;
    return kVUVStdColDatePointe;
}

short VUVCompteListHeader::GetTextFont(short defaultFont) {
    const short index = IdToColumn(kFontColumnId);
    if (!index || fColumns[size_t(index - 1)].title[0] == 0) return defaultFont;
    Str255 name = {};
    CopyPascal(name, fColumns[size_t(index - 1)].title, sizeof fColumns[0].title);
    return short(PlatformGetFNum(name));
}

short VUVCompteListHeader::GetTextSize(short defaultSize) {
    const short index = IdToColumn(kFontColumnId);
    // A stored size outside what a list can show is not one.
    if (!index || fColumns[size_t(index - 1)].width < 6 || fColumns[size_t(index - 1)].width > 64) return defaultSize;
    return fColumns[size_t(index - 1)].width;
}

void VUVCompteListHeader::SetTextFontAndSize(const unsigned char* fontName, short size) {
    short index = IdToColumn(kFontColumnId);
    if (!index) {
        CPListHeaderItem c;
        c.columnId = kFontColumnId;
        fColumns.push_back(c);
        index = short(fColumns.size());
    }
    CPListHeaderItem& c = fColumns[size_t(index - 1)];
    c.visible = 0;
    c.width = c.wantedWidth = c.minWidth = c.maxWidth = size;
    CopyPascal(c.title, fontName, 32);
}

// ---------------------------------------------------------------- the band of titles

VUVCompteListHeaderView::VUVCompteListHeaderView(VUVCompte&, VUVCompteList& list, CPWindow* window, CPPane* parent,
                                                 uint32_t id, long left, long top, long width, long height,
                                                 long resizing)
    : CPListHeaderView(list.GetHeader(), window, parent, id, left, top, width, height, resizing), mList(list) {
    mList.SetHeaderView(this);
}

VUVCompteListHeaderView::~VUVCompteListHeaderView() {
    if (mList.GetHeaderView() == this) mList.SetHeaderView(nullptr);
}

CPListView* VUVCompteListHeaderView::GetListView() { return mList.GetListView(); }

void VUVCompteListHeaderView::SetColumnStyle(CPGraphicEnv* env, short, short, const unsigned char*, uint16_t,
                                             short sortLevel, bool) {
    env->SetForeColor(kCPBlackColor);
    const short size = IsPrinting() ? mList.GetTextSize() : std::min<short>(mList.GetTextSize(), 12);
    env->SetTextStyle(mList.GetTextFont(), size, sortLevel == 2 ? kUnderlineFace : 0, 1);
}

void VUVCompteListHeaderView::DrawColumn(CPGraphicEnv* env, short index, short id, const unsigned char* title,
                                         uint16_t style, short sortLevel, bool ascending, Rect r) {
    if (id == kVUVStdColNote || id == kVUVStdColPieceJointe) {
        env->Draw3DListHeaderBackground(r, IsColorPane(env), IsActive(), sortLevel != 0, ascending, IsPrinting());
        const bool note = id == kVUVStdColNote;
        env->DrawIcon(short(note ? 10016 : 10018), short(r.left + (note ? 4 : 5)), short(r.bottom - 13), 16);
        return;
    }
    if (IsAmountPair(id) && fHeader) {
        // Debit and credit are one amount: they carry its sort mark.
        short first = 0, second = 0;
        bool firstAscending = true, secondAscending = true;
        fHeader->GetSortColumn(&first, &firstAscending, &second, &secondAscending);
        sortLevel = first == kVUVStdColMontant ? 1 : second == kVUVStdColMontant ? 2 : 0;
        ascending = sortLevel == 1 ? firstAscending : secondAscending;
    }
    CPListHeaderView::DrawColumn(env, index, id, title, style, sortLevel, ascending, r);
}

// ---------------------------------------------------------------- the corner button

VUVCompteListDisplayView::VUVCompteListDisplayView(VUVCompte& compte, VUVCompteList& list,
                                                   VUVCompteListView* listView, CPWindow* window, CPPane* parent,
                                                   uint32_t id, Rect frame, long resizing)
    : CPListWithHeaderDisplayView(listView, window, parent, id, frame, resizing), mCompte(compte), mList(list) {
    mList.SetDisplayView(this);
}

VUVCompteListDisplayView::~VUVCompteListDisplayView() {
    if (mList.GetDisplayView() == this) mList.SetDisplayView(nullptr);
}

bool VUVCompteListDisplayView::GetHelp(Point, unsigned char* text, Rect* r) {
    CopyPascal(text, CPString(kVUVStdListHelpTexts, kVUVStdListDisplayHelp), 256);
    if (r) *r = Rect{0, 0, GetHeight(), GetWidth()};
    return true;
}

void VUVCompteListDisplayView::BuildMenu(CPMenu& menu, std::vector<short>& columns) {
    columns.clear();
    VUVCompteListHeader* header = mList.GetHeader();
    if (!header) return;
    for (short c = 1, n = header->GetNbOfColumns(); c <= n; ++c) {
        short id = 0;
        bool visible = false;
        Str255 title = {};
        header->GetColumn(c, &id, &visible, title);
        if (id < 1 || title[0] == 0) continue;
        menu.AddItem(title, true, visible, false);
        columns.push_back(id);
    }
    menu.AddSeparator(false);
    const CPString fonts(kVUVStdListMenuTexts, kVUVStdListFontsItem);
    const CPString sizes(kVUVStdListMenuTexts, kVUVStdListSizesItem);
    try {
        if (!mFontsMenu) mFontsMenu = std::make_unique<CPTextFontsMenu>();
        if (!mSizesMenu) mSizesMenu = std::make_unique<CPTextSizesMenu>();
        mFontsMenu->SetTextFont(mList.GetTextFont());
        mSizesMenu->SetTextSize(mList.GetTextSize());
        menu.AddSubMenuItem(fonts, true, *mFontsMenu);
        menu.AddSubMenuItem(sizes, true, *mSizesMenu);
    } catch (const CPException&) {
        // Without their resources the two items stay, disabled.
        menu.AddItem(fonts, false, false, false);
        menu.AddItem(sizes, false, false, false);
    }
    VUVUserPreferences* group = VUVGetUserPreferences();
    SetupHeaderMenuManager(menu, group ? group->GetListColumns() : nullptr, mCompte.GetListColumns());
}

bool VUVCompteListDisplayView::ClickInside(CPGraphicEnv*, Point, short, short, short) {
    if (!mList.GetHeader()) return false;
    CPMenu menu(false);
    std::vector<short> columns;
    BuildMenu(menu, columns);
    short menuId = 0, item = 0;
    const short chosen = menu.ChooseItem(1, *this, Point{short(GetHeight() - 1), 1}, &menuId, &item);
    HandleChoice(chosen, menuId, item, columns);
    return true;
}

void VUVCompteListDisplayView::HandleChoice(short k, short menuId, short item, const std::vector<short>& columns) {
    VUVCompteListHeader* header = mList.GetHeader();
    if (!header || k <= 0) return;
    const short n = short(columns.size());
    if (k <= n) {
        header->ToggleColumn(columns[size_t(k - 1)]);
        header->ColumnsChanged();
        return;
    }
    if (k <= n + 3) {
        if (menuId == kFontsMenuId && mFontsMenu) {
            Str255 name = {};
            mFontsMenu->GetTextFont(item, name);
            mList.SetTextFont(name);
        } else if (menuId == kSizesMenuId && mSizesMenu) {
            mList.SetTextSize(mSizesMenu->GetTextSize(item));
        }
        return;
    }
    VUVUserPreferences* group = VUVGetUserPreferences();
    bool reset = false;
    if (HandleHeaderMenuChoice(*header, group ? group->GetListColumns() : nullptr, mCompte.GetListColumns(),
                               short(k - n - 3), nullptr, &reset, nullptr)) {
        if (reset)
            header->ClearColumns();
        else
            header->CheckColumns();
    }
}
