#include "mainwindow/VUVColumnHeader.h"

#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "mainwindow/VUVLineTexts.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/System.h"
#include "records/SortComparators.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPMenu.h"

#include <algorithm>
#include <cstring>

namespace {

enum : short { kFontColumnId = kCPFontColumnId, kFontsMenuId = 250, kSizesMenuId = 251 };
// Texts: column titles, the fonts and sizes items, the corner button's help.
enum : short { kTitleTexts = 362, kMenuTexts = 275, kFontsItem = 4, kSizesItem = 5 };
enum : short { kHelpTexts = 403, kDisplayHelp = 41 };
// Ids above this are no column's.
constexpr short kLastColumnId = 63;
// A title holds at most 31 characters.
constexpr uint8_t kTitleLimit = 31;

} // namespace

// ---------------------------------------------------------------- the header

void VUVColumnHeader::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    try {
        CPListHeader::GetFrom(stream, encoding);
    } catch (...) {
        // A damaged layout keeps the columns it had; they are checked all the same.
        CheckColumns();
        throw;
    }
    CheckColumns();
}

bool VUVColumnHeader::ColumnHelpText(short helpTexts, short id, unsigned char* text) {
    VUVCopyPascal(text, CPString(helpTexts, short(id + 5)), 256);
    return true;
}

const VUVColumnRow* VUVColumnHeader::FindColumn(std::span<const VUVColumnRow> table, short id) {
    for (const VUVColumnRow& row : table)
        if (row.id == id) return &row;
    return nullptr;
}

bool VUVColumnHeader::TableSortKey(short id, Classement* key) const {
    const VUVColumnRow* row = FindColumn(id);
    if (!row || row->key == kVUVColumnNoKey) return false;
    if (key) *key = row->key;
    return true;
}

void VUVColumnHeader::ShowColumnId(short id, bool visible) {
    if (const short index = IdToColumn(id)) ShowColumn(index, visible);
}

bool VUVColumnHeader::ColumnIdIsVisible(short id) {
    const short index = IdToColumn(id);
    return index && ColumnIsVisible(index);
}

void VUVColumnHeader::ShowColumnAs(short id, bool visible) {
    if (id == kVUVColumnMontant) {
        ShowColumnId(kVUVColumnMontant, visible);
        ShowColumnId(kVUVColumnDebit, !visible);
        ShowColumnId(kVUVColumnCredit, !visible);
    } else if (IsAmountPair(id)) {
        ShowColumnId(kVUVColumnDebit, visible);
        ShowColumnId(kVUVColumnCredit, visible);
        ShowColumnId(kVUVColumnMontant, !visible);
    } else {
        ShowColumnId(id, visible);
    }
}

void VUVColumnHeader::ToggleColumn(short id) {
    if (const short index = IdToColumn(id)) ShowColumnAs(id, !ColumnIsVisible(index));
}

void VUVColumnHeader::DropUnknownColumns() {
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
        kept.back().title[0] = std::min<uint8_t>(kept.back().title[0], kTitleLimit);
    }
    fColumns = std::move(kept);
}

void VUVColumnHeader::DeclareColumns(bool wide) {
    for (const VUVColumnRow& row : mTable) {
        Str255 title = {};
        if (row.title) VUVCopyPascal(title, CPString(kTitleTexts, row.title), sizeof title);
        const bool visible = row.shown == VUVColumnShown::kShown || (row.shown == VUVColumnShown::kShownIfWide && wide);
        CheckColumn(row.id, row.forced, visible, row.width, row.minWidth, row.maxWidth, title, row.style, row.before);
    }
}

void VUVColumnHeader::PairAmountColumns() {
    const bool single = ColumnIdIsVisible(kVUVColumnMontant);
    ShowColumnId(kVUVColumnDebit, !single);
    ShowColumnId(kVUVColumnCredit, !single);
}

void VUVColumnHeader::SetTitleImages() {
    unsigned char note[] = "\x10header_note.tiff";
    unsigned char pj[] = "\x0Eheader_pj.tiff";
    if (const short index = IdToColumn(kVUVColumnNote)) SetColumnImage(index, note);
    if (const short index = IdToColumn(kVUVColumnPieceJointe)) SetColumnImage(index, pj);
}

short VUVColumnHeader::GetTextFont(short defaultFont) { return GetStoredTextFont(defaultFont); }

short VUVColumnHeader::GetTextSize(short defaultSize) { return GetStoredTextSize(defaultSize); }

void VUVColumnHeader::SetTextFontAndSize(const unsigned char* fontName, short size) {
    StoreTextFontAndSize(fontName, size);
}

void VUVColumnHeader::ResizeAmountPartner(short index, short width) {
    const short id = ColumnToId(index);
    if (!IsAmountPair(id)) return;
    const short other = IdToColumn(id == kVUVColumnDebit ? kVUVColumnCredit : kVUVColumnDebit);
    if (other > 0 && other != index) CPListHeader::ResizeColumn(other, width);
}

void VUVColumnHeader::TakeTextFont(short font, short defaultSize) {
    Str255 name = {};
    PlatformGetFontName(font, name);
    SetTextFontAndSize(name, GetTextSize(defaultSize));
}

void VUVColumnHeader::TakeTextSize(short defaultFont, short size) {
    Str255 name = {};
    PlatformGetFontName(GetTextFont(defaultFont), name);
    SetTextFontAndSize(name, size);
}

bool VUVColumnHeader::GetSortColumn(short* first, bool* firstAscending, short* second, bool* secondAscending) {
    const VUVColumnSort sort = GetColumnSort();
    if (first) *first = KeyColumn(sort.first);
    if (firstAscending) *firstAscending = sort.firstAscending;
    if (second) *second = sort.hasSecond ? KeyColumn(sort.second) : short(0);
    if (secondAscending) *secondAscending = !sort.hasSecond || sort.secondAscending;
    return true;
}

void VUVColumnHeader::SetSortColumn(short first, bool firstAscending, short second, bool secondAscending) {
    VUVColumnSort sort;
    if (!ColumnSortKey(first, &sort.first)) return;
    sort.firstAscending = firstAscending;
    sort.hasSecond = GetColumnSort().hasSecond;
    if (sort.hasSecond) {
        if (!ColumnSortKey(second, &sort.second)) sort.second = kClassementCreation;
        sort.secondAscending = secondAscending;
    }
    SortList(sort);
    CPListHeader::SetSortColumn(first, firstAscending, second, secondAscending);
}

void VUVColumnHeader::SetupColumnMenu(CPMenu& menu, short id) {
    Classement key = 0;
    TableSortKey(id, &key);
    const VUVColumnSort sort = GetColumnSort();
    // The current direction is checked and cannot be chosen again.
    const auto mark = [&](short ascendingItem, bool ascending) {
        const short current = ascending ? ascendingItem : short(ascendingItem + 1);
        menu.CheckItem(current);
        menu.EnableItem(current, false);
    };
    if (key == sort.first) mark(1, sort.firstAscending);
    if (sort.hasSecond && key == sort.second) mark(3, sort.secondAscending);
    if (id == kVUVColumnDisclosure || id == kVUVColumnStatus) menu.EnableItem(kVUVColumnMenuHideItem, false);
    if (id != kVUVColumnMontantDevise || !OffersCurrencies()) return;
    VUVUserPreferences* group = VUVGetUserPreferences();
    CPResourceSet* devises = group ? group->GetDevises() : nullptr;
    if (!devises) return;
    menu.AddSeparator(false);
    const uint32_t checked = CheckedCurrency();
    for (short n = 1, count = devises->GetResourcesCount(); n <= count; ++n) {
        Str255 name = {};
        group->GetNthDeviseName(n, name);
        menu.AddItem(name, true, checked != 0 && group->GetNthDevise(n) == checked, false);
    }
}

bool VUVColumnHeader::HandleColumnMenuChoice(short id, short choice) {
    Classement key = 0;
    if (choice <= 0 || !TableSortKey(id, &key)) return false;
    short first = 0, second = 0;
    bool firstAscending = true, secondAscending = true;
    GetSortColumn(&first, &firstAscending, &second, &secondAscending);
    switch (choice) {
    case 1:
    case 2: SetSortColumn(MenuSortColumn(id), choice == 1, first, firstAscending); return true;
    case 3:
    case 4:
        if (!GetColumnSort().hasSecond) return false;
        SetSortColumn(first, firstAscending, id, choice == 3);
        return true;
    case kVUVColumnMenuHideItem:
        if (id == kVUVColumnDisclosure || id == kVUVColumnStatus) return false;
        ShowColumnAs(id, false);
        ColumnsShownByUser();
        return true;
    default: break;
    }
    // The currencies follow the separator after the hide item.
    VUVUserPreferences* group = VUVGetUserPreferences();
    CPResourceSet* devises = group ? group->GetDevises() : nullptr;
    const short currency = short(choice - kVUVColumnMenuHideItem - 1);
    if (id != kVUVColumnMontantDevise || !OffersCurrencies() || !devises || currency < 1 ||
        currency > devises->GetResourcesCount())
        return false;
    const uint32_t code = group->GetNthDevise(currency);
    if (code == 0) return false;
    CurrencyChosen(code);
    return true;
}

Point VUVColumnHeader::ColumnMenuPlace(CPPane& pane, short position, Point) {
    return Point{pane.GetHeight(), short(ColumnOffset(position) + 1)};
}

bool VUVColumnHeader::LongClick(CPPane* pane, CPGraphicEnv*, short position, Point where) {
    const short id = ColumnToId(position);
    if (!pane || !TableSortKey(id, nullptr)) return false;
    CPMenu menu(kVUVColumnMenuID, false, false);
    SetupColumnMenu(menu, id);
    short menuId = 0, item = 0;
    HandleColumnMenuChoice(id, menu.ChooseItem(0, *pane, ColumnMenuPlace(*pane, position, where), &menuId, &item));
    return true;
}

// ---------------------------------------------------------------- the band of titles

namespace {

enum : short { kNoteIcon = 10016, kEnclosureIcon = 10018, kTitleIconSize = 16, kMostTitleSize = 12 };
enum : unsigned char { kUnderlineFace = 4 };

} // namespace

VUVColumnHeaderView::VUVColumnHeaderView(VUVColumnHeader* header, VUVColumnTitleLook look, CPWindow* window,
                                         CPPane* parent, uint32_t id, long left, long top, long width, long height,
                                         long resizing)
    : CPListHeaderView(header, window, parent, id, left, top, width, height, resizing), mLook(look) {}

void VUVColumnHeaderView::SetColumnStyle(CPGraphicEnv* env, short, short, const unsigned char*, uint16_t,
                                         short sortLevel, bool) {
    env->SetForeColor(kCPBlackColor);
    const short size = mLook.wholeSizePrinted && IsPrinting() ? GetTitleSize()
                                                              : std::min<short>(GetTitleSize(), kMostTitleSize);
    env->SetTextStyle(GetTitleFont(), size, sortLevel == 2 ? kUnderlineFace : 0, 1);
}

void VUVColumnHeaderView::DrawColumn(CPGraphicEnv* env, short index, short id, const unsigned char* title,
                                     uint16_t style, short sortLevel, bool ascending, Rect r) {
    if (id == kVUVColumnNote || id == kVUVColumnPieceJointe) {
        env->Draw3DListHeaderBackground(r, IsColorPane(env), IsActive(), mLook.sortedPictures && sortLevel != 0,
                                        ascending, IsPrinting());
        const bool note = id == kVUVColumnNote;
        const short icon = note ? kNoteIcon : kEnclosureIcon;
        if (mLook.centredPictures)
            env->DrawIcon(icon, short((r.left + r.right - kTitleIconSize) / 2),
                          short((r.top + r.bottom - kTitleIconSize) / 2), kTitleIconSize);
        else
            env->DrawIcon(icon, short(r.left + (note ? 4 : 5)), short(r.bottom - 13), kTitleIconSize);
        return;
    }
    auto* header = dynamic_cast<VUVColumnHeader*>(fHeader);
    if (VUVColumnHeader::IsAmountPair(id) && header) {
        // Debit and credit are one amount: they carry its sort mark.
        const VUVColumnSort sort = header->GetColumnSort();
        sortLevel = sort.first == kClassementMontant                     ? 1
                    : sort.hasSecond && sort.second == kClassementMontant ? 2
                                                                          : 0;
        ascending = sortLevel == 1 || !sort.hasSecond ? sort.firstAscending : sort.secondAscending;
    }
    CPListHeaderView::DrawColumn(env, index, id, title, style, sortLevel, ascending, r);
}

// ---------------------------------------------------------------- the corner button

VUVColumnDisplayView::VUVColumnDisplayView(CPListWithHeaderView* list, CPWindow* window, CPPane* parent, uint32_t id,
                                           Rect frame, long resizing)
    : CPListWithHeaderDisplayView(list, window, parent, id, frame, resizing) {}

VUVColumnDisplayView::~VUVColumnDisplayView() = default;

bool VUVColumnDisplayView::GetHelp(Point, unsigned char* text, Rect* r) {
    VUVCopyPascal(text, CPString(kHelpTexts, kDisplayHelp), 256);
    if (r) *r = Rect{0, 0, GetHeight(), GetWidth()};
    return true;
}

VUVTextMenus::VUVTextMenus() = default;
VUVTextMenus::~VUVTextMenus() = default;

void VUVTextMenus::AddTo(CPMenu& menu, short font, short size) {
    const CPString fonts(kMenuTexts, kFontsItem);
    const CPString sizes(kMenuTexts, kSizesItem);
    try {
        if (!mFonts) mFonts = std::make_unique<CPTextFontsMenu>();
        if (!mSizes) mSizes = std::make_unique<CPTextSizesMenu>();
        mFonts->SetTextFont(font);
        mSizes->SetTextSize(size);
        menu.AddSubMenuItem(fonts, true, *mFonts);
        menu.AddSubMenuItem(sizes, true, *mSizes);
    } catch (const CPException&) {
        // Without their resources the two items stay, disabled.
        menu.AddItem(fonts, false, false, false);
        menu.AddItem(sizes, false, false, false);
    }
}

void VUVColumnDisplayView::BuildMenu(CPMenu& menu, std::vector<short>& columns) {
    columns.clear();
    VUVColumnHeader* header = GetColumnHeader();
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
    mTextMenus.AddTo(menu, GetTextFont(), GetTextSize());
    SetupHeaderMenuManager(menu, GetGlobalColumns(), GetLocalColumns());
}

bool VUVColumnDisplayView::ClickInside(CPGraphicEnv*, Point, short, short, short) {
    if (!GetColumnHeader()) return false;
    CPMenu menu(false);
    std::vector<short> columns;
    BuildMenu(menu, columns);
    short menuId = 0, item = 0;
    const short chosen = menu.ChooseItem(1, *this, ChooserPlace(), &menuId, &item);
    HandleChoice(chosen, menuId, item, columns);
    return true;
}

void VUVColumnDisplayView::HandleChoice(short k, short menuId, short item, const std::vector<short>& columns) {
    VUVColumnHeader* header = GetColumnHeader();
    if (!header || k <= 0) return;
    const short n = short(columns.size());
    if (k <= n) {
        header->ToggleColumn(columns[size_t(k - 1)]);
        header->ColumnsShownByUser();
        return;
    }
    if (k <= n + 3) {
        if (menuId == kFontsMenuId && mTextMenus.Fonts()) {
            Str255 name = {};
            mTextMenus.Fonts()->GetTextFont(item, name);
            SetTextFont(name);
        } else if (menuId == kSizesMenuId && mTextMenus.Sizes()) {
            SetTextSize(mTextMenus.Sizes()->GetTextSize(item));
        }
        return;
    }
    Str255 name = {};
    const bool named = GetLayoutName(name);
    bool reset = false;
    if (HandleHeaderMenuChoice(*header, GetGlobalColumns(), GetLocalColumns(), short(k - n - 3), named ? name : nullptr,
                               &reset, nullptr)) {
        if (reset)
            header->ClearColumns();
        else
            header->CheckColumns();
        LayoutChosen();
    }
}
