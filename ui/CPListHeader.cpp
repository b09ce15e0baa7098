#include "ui/CPListHeader.h"

#include "cocoa/CocoaListViewController.h"
#include "core/CPStream.h"
#include "core/CPSystemHelpers.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"

#include <algorithm>
#include <cstring>
#include <utility>

void CPListHeader::CheckColumns() {
    BroadcastMessage(kCPListHeaderMessage, kCPListHeaderColumnsChecked, nullptr);
    if (fController) fController->refresh();
}

void CPListHeader::ClearColumns() {
    fColumns.clear();
    ColumnsChanged();
}

void CPListHeader::ColumnsChanged() {
    BroadcastMessage(kCPListHeaderMessage, kCPListHeaderColumnsChanged, nullptr);
    if (fController) fController->resetAllColumns();
}

short CPListHeader::OffsetColumn(short x) {
    int right = 0;
    for (size_t i = 0; i < fColumns.size(); ++i) {
        if (!fColumns[i].visible) continue;
        right += fColumns[i].width;
        if (right > x) return short(i + 1);
    }
    return short(fColumns.size() + 1);
}

void CPListHeader::HandleLackOfSpace(short, short last) {
    if (last >= 1 && size_t(last) <= fColumns.size()) fColumns[size_t(last - 1)].visible = 0;
}

void CPListHeader::CalculateColumns(short totalWidth) {
    for (;;) {
        if (totalWidth <= 0) return;
        const short available = short(totalWidth - 1);
        fColumnsWidth = available;
        float w0 = 0, m0 = 0, w1 = 0, m1 = 0;
        short first = 0, last = 0;
        for (size_t i = 0; i < fColumns.size(); ++i) {
            const CPListHeaderItem& c = fColumns[i];
            if (!c.visible) continue;
            const uint16_t kind = c.style & kCPColumnResizeMask;
            if (kind == 0) {
                w0 += c.wantedWidth;
                m0 += c.minWidth;
            } else if (kind == kCPColumnFilling) {
                w1 += c.wantedWidth;
                m1 += c.minWidth;
            }
            if (!first) first = short(i + 1);
            last = short(i + 1);
        }
        bool keepShared = false;
        float s0, s1;
        if (m1 < available - w0) {
            keepShared = true;
            s0 = w0;
            s1 = available - w0;
        } else {
            s1 = m1;
            s0 = available - m1;
            if (m0 >= s0) {
                // Not even the minimum widths fit: the last visible column goes.
                if (!last) return;
                HandleLackOfSpace(first, last);
                --totalWidth;
                continue;
            }
        }
        short total = 0;
        short lastVisible = 0;
        for (size_t i = 0; i < fColumns.size(); ++i) {
            CPListHeaderItem& c = fColumns[i];
            if (!c.visible) continue;
            const float r0 = w0 > 0 ? s0 / w0 : 1.0f;
            const float r1 = w1 > 0 ? s1 / w1 : 1.0f;
            const uint16_t kind = c.style & kCPColumnResizeMask;
            if (kind == 0) {
                if (keepShared) {
                    c.width = c.wantedWidth;
                } else {
                    const float w = float(c.wantedWidth) * r0;
                    c.width = float(c.minWidth) < w ? int16_t(w) : c.minWidth;
                }
                w0 -= c.wantedWidth;
                s0 -= c.width;
            } else if (kind == kCPColumnFilling) {
                const float w = float(c.wantedWidth) * r1;
                c.width = float(c.minWidth) < w ? int16_t(w) : c.minWidth;
                w1 -= c.wantedWidth;
                s1 -= c.width;
            }
            total = short(total + c.width);
            lastVisible = short(i + 1);
        }
        if (total != available && lastVisible)
            fColumns[size_t(lastVisible - 1)].width = int16_t(fColumns[size_t(lastVisible - 1)].width + (available - total));
        return;
    }
}

namespace {

// Titles are kept to 31 characters; the font record alone takes 32.
void SetTitle(CPListHeaderItem& c, const unsigned char* title, size_t limit = 31) {
    const size_t n = title ? std::min<size_t>(title[0], limit) : 0;
    c.title[0] = uint8_t(n);
    if (n) std::memcpy(c.title + 1, title + 1, n);
}

CPListHeaderItem MakeColumn(short id, bool visible, short width, short minWidth, short maxWidth, const unsigned char* title,
                            uint16_t style) {
    CPListHeaderItem c;
    c.columnId = id;
    c.visible = visible ? 1 : 0;
    c.width = c.wantedWidth = width;
    c.minWidth = minWidth;
    c.maxWidth = maxWidth;
    SetTitle(c, title);
    c.style = style;
    return c;
}

}  // namespace

short CPListHeader::AddColumn(short id, bool visible, short width, short minWidth, short maxWidth, const unsigned char* title,
                              uint16_t style) {
    fColumns.push_back(MakeColumn(id, visible, width, minWidth, maxWidth, title, style));
    uint32_t index = uint32_t(fColumns.size());
    BroadcastMessage(kCPListHeaderMessage, kCPListHeaderColumnAdded, &index);
    if (visible) ColumnsChanged();
    return short(index);
}

short CPListHeader::InsertColumn(short index, short id, bool visible, short width, short minWidth, short maxWidth,
                                 const unsigned char* title, uint16_t style) {
    if (index < 1) return 0;
    const size_t at = std::min(size_t(index - 1), fColumns.size());
    fColumns.insert(fColumns.begin() + long(at), MakeColumn(id, visible, width, minWidth, maxWidth, title, style));
    uint32_t told = uint32_t(index);
    BroadcastMessage(kCPListHeaderMessage, kCPListHeaderColumnAdded, &told);
    if (visible) ColumnsChanged();
    return short(at + 1);
}

void CPListHeader::CheckColumn(short id, bool forceVisible, bool visibleIfNew, short width, short minWidth, short maxWidth,
                               const unsigned char* title, uint16_t style, short beforeId) {
    const short index = IdToColumn(id);
    if (!index) {
        const short before = beforeId ? IdToColumn(beforeId) : short(0);
        const bool visible = forceVisible || visibleIfNew;
        if (before)
            InsertColumn(before, id, visible, width, minWidth, maxWidth, title, style);
        else
            AddColumn(id, visible, width, minWidth, maxWidth, title, style);
        return;
    }
    CPListHeaderItem& c = fColumns[size_t(index - 1)];
    c.minWidth = minWidth;
    c.maxWidth = maxWidth;
    c.style = style;
    SetTitle(c, title);
    if (forceVisible) c.visible = 1;
    // The lower limit first, then the upper one, as a stored layout may hold anything.
    for (int16_t* w : {&c.width, &c.wantedWidth}) {
        if (*w < minWidth) *w = minWidth;
        if (*w > maxWidth) *w = maxWidth;
    }
    uint32_t told = uint32_t(index);
    BroadcastMessage(kCPListHeaderMessage, kCPListHeaderColumnSet, &told);
}

void CPListHeader::MoveColumn(short from, short to) {
    const short n = short(fColumns.size());
    if (from < 1 || from > n || to < 1 || to > n) return;
    const CPListHeaderItem moved = fColumns[size_t(from - 1)];
    fColumns.erase(fColumns.begin() + (from - 1));
    fColumns.insert(fColumns.begin() + (to - 1), moved);
    short both[2] = {from, to};
    BroadcastMessage(kCPListHeaderMessage, kCPListHeaderColumnMoved, both);
    ColumnsChanged();
}

void CPListHeader::ResizeColumn(short index, short width) {
    if (index < 1 || size_t(index) > fColumns.size()) return;
    fColumns[size_t(index - 1)].width = fColumns[size_t(index - 1)].wantedWidth = width;
    BroadcastMessage(kCPListHeaderMessage, kCPListHeaderColumnResized, &index);
    ColumnsChanged();
}

bool CPListHeader::GetColumn(short index, short* id, bool* visible, short* width, uint16_t* style) {
    if (index < 1 || size_t(index) > fColumns.size()) return false;
    const CPListHeaderItem& c = fColumns[size_t(index - 1)];
    if (id) *id = c.columnId;
    if (visible) *visible = c.visible != 0;
    if (width) *width = c.width;
    if (style) *style = c.style;
    return true;
}

bool CPListHeader::GetColumn(short index, CPListHeaderItem* item) {
    if (index < 1 || size_t(index) > fColumns.size()) return false;
    if (item) *item = fColumns[size_t(index - 1)];
    return true;
}

bool CPListHeader::GetColumn(short index, short* id, bool* visible, short* width, short* minWidth, short* maxWidth,
                             unsigned char* title, uint16_t* style) {
    if (index < 1 || size_t(index) > fColumns.size()) return false;
    const CPListHeaderItem& c = fColumns[size_t(index - 1)];
    if (minWidth) *minWidth = c.minWidth;
    if (maxWidth) *maxWidth = c.maxWidth;
    if (title) std::memcpy(title, c.title, size_t(std::min<uint8_t>(c.title[0], 32)) + 1);
    return GetColumn(index, id, visible, width, style);
}

bool CPListHeader::GetColumn(short index, unsigned char* title) {
    return GetColumn(index, nullptr, nullptr, nullptr, nullptr, nullptr, title, nullptr);
}

bool CPListHeader::GetColumn(short index, short* id, bool* visible, unsigned char* title) {
    uint16_t style = 0;
    if (!GetColumn(index, id, visible, nullptr, nullptr, nullptr, title, &style)) return false;
    if (title && (style & kCPColumnImageMask) == kCPColumnImageTitle) {
        // "Montant [x]": the text before the separator that precedes the bracket.
        const unsigned char* end = title + 1 + title[0];
        const unsigned char* bracket = std::find(static_cast<const unsigned char*>(title + 1), end, '[');
        const long p = bracket == end ? 0 : long(bracket - title);
        if (p > 0) title[0] = uint8_t(std::max<long>(p - 2, 0));
    }
    return true;
}

bool CPListHeader::SetColumn(short index, const unsigned char* title) {
    if (index < 1 || size_t(index) > fColumns.size()) return false;
    CPListHeaderItem& c = fColumns[size_t(index - 1)];
    SetTitle(c, title);
    c.style = uint16_t(c.style & ~kCPColumnImageMask);
    ColumnsChanged();
    uint32_t told = uint32_t(index);
    BroadcastMessage(kCPListHeaderMessage, kCPListHeaderColumnSet, &told);
    return true;
}

bool CPListHeader::SetColumnImage(short index, const unsigned char* image) {
    if (index < 1 || size_t(index) > fColumns.size() || !image) return false;
    CPListHeaderItem& c = fColumns[size_t(index - 1)];
    const unsigned char* end = c.title + 1 + std::min<uint8_t>(c.title[0], 31);
    const unsigned char* bracket = std::find(static_cast<const unsigned char*>(c.title + 1), end, '[');
    if (bracket == end) {
        SetTitle(c, image);
    } else {
        // Up to and including the bracket, then the name, closed while there is room.
        std::string t(reinterpret_cast<const char*>(c.title + 1), size_t(bracket - c.title));
        t.append(reinterpret_cast<const char*>(image + 1), image[0]);
        if (t.size() > 31) t.resize(31);
        if (t.size() < 31) t += ']';
        c.title[0] = uint8_t(t.size());
        std::memcpy(c.title + 1, t.data(), t.size());
    }
    c.style = uint16_t((c.style & ~kCPColumnImageMask) | kCPColumnImageTitle);
    ColumnsChanged();
    uint32_t told = uint32_t(index);
    BroadcastMessage(kCPListHeaderMessage, kCPListHeaderColumnSet, &told);
    return true;
}

bool CPListHeader::ShowColumn(short index, bool visible) {
    if (index < 1 || size_t(index) > fColumns.size()) return false;
    CPListHeaderItem& c = fColumns[size_t(index - 1)];
    if ((c.visible != 0) == visible) return false;
    c.visible = visible ? 1 : 0;
    uint32_t told = uint32_t(index);
    BroadcastMessage(kCPListHeaderMessage, visible ? kCPListHeaderColumnShown : kCPListHeaderColumnHidden, &told);
    ColumnsChanged();
    return true;
}

bool CPListHeader::ColumnIsVisible(short index) {
    return index >= 1 && size_t(index) <= fColumns.size() && fColumns[size_t(index - 1)].visible;
}

short CPListHeader::GetNbOfVisibleColumns() {
    return short(std::count_if(fColumns.begin(), fColumns.end(), [](const CPListHeaderItem& c) { return c.visible != 0; }));
}

short CPListHeader::GetVisibleColumnPosition(short id) {
    short position = 0;
    for (const CPListHeaderItem& c : fColumns) {
        if (!c.visible) continue;
        ++position;
        if (c.columnId == id) return position;
    }
    return 0;
}

short CPListHeader::ColumnOffset(short index) {
    int x = 0;
    for (size_t i = 0; i + 1 < size_t(std::max<short>(index, 1)) && i < fColumns.size(); ++i)
        if (fColumns[i].visible) x += fColumns[i].width;
    return short(x);
}

bool CPListHeader::GetSortColumn(short*, bool*, short*, bool*) { return false; }

void CPListHeader::SetSortColumn(short primary, bool primaryAscending, short, bool) {
    if (fController) fController->sortColumn(std::to_string(primary), primaryAscending);
}

void CPListHeader::SortChanged(short id, bool ascending) {
    short p = 0, s = 0;
    bool pa = true, sa = true;
    if (GetSortColumn(&p, &pa, &s, &sa))
        SetSortColumn(id, ascending, p, pa);
    else
        SetSortColumn(id, ascending, 0, ascending);
}

bool CPListHeader::SetSortColumn(short id) {
    short p = 0, s = 0;
    bool pa = true, sa = true;
    if (!GetSortColumn(&p, &pa, &s, &sa)) {
        SetSortColumn(id, true, 0, true);
        return true;
    }
    if (CPGetKeyModifiers() & kPlatformOptionKey)
        SetSortColumn(p, pa, id, id == s ? !sa : sa);
    else
        SetSortColumn(id, id == p ? !pa : pa, p, pa);
    return true;
}

bool CPListHeader::ShortClick(CPPane*, CPGraphicEnv*, short, Point) { return false; }

bool CPListHeader::LongClick(CPPane*, CPGraphicEnv*, short, Point) { return false; }

short CPListHeader::ColumnToId(short index) {
    return index >= 1 && size_t(index) <= fColumns.size() ? fColumns[size_t(index - 1)].columnId : short(0);
}

short CPListHeader::IdToColumn(short id) {
    for (size_t i = 0; i < fColumns.size(); ++i)
        if (fColumns[i].columnId == id) return short(i + 1);
    return 0;
}

// The stored form.

namespace {

constexpr uint32_t kStoredVersion = 1;
constexpr int16_t kLaterVersion = 6;

void SwapFields(CPListHeaderItem& item) {
    const auto swap16 = [](auto& v) {
        const uint16_t u = uint16_t(v);
        v = decltype(+v)(uint16_t((u >> 8) | (u << 8)));
    };
    swap16(item.columnId);
    swap16(item.width);
    swap16(item.wantedWidth);
    swap16(item.minWidth);
    swap16(item.maxWidth);
    swap16(item.style);
}

// A title through a 255-character buffer, so that a longer form in the other set never
// runs past the 33-byte field: it is cut to 32 characters.
template <class Convert>
void ConvertTitle(unsigned char (&title)[33], Convert convert) {
    unsigned char buffer[256] = {};
    const size_t length = std::min<size_t>(title[0], 32);
    buffer[0] = uint8_t(length);
    std::memcpy(buffer + 1, title + 1, length);
    convert(buffer);
    title[0] = uint8_t(std::min<size_t>(buffer[0], 32));
    std::memcpy(title + 1, buffer + 1, title[0]);
}

}  // namespace

void CPListHeaderItem::Encode(const CPDataEncoding& encoding) {
    ConvertTitle(title, [&](unsigned char* s) { CPEncodeString(s, encoding); });
    if (CPNeedByteSwapping(encoding)) SwapFields(*this);
}

void CPListHeaderItem::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) SwapFields(*this);
    ConvertTitle(title, [&](unsigned char* s) { CPDecodeString(s, encoding); });
}

void CPListHeader::PutTo(CPStream& stream, const CPDataEncoding& encoding) const {
    stream.WriteVersion(kStoredVersion, encoding);
    CPEncodableArray_T<CPListHeaderItem> items;
    if (!fColumns.empty()) items.LoadItems(uint32_t(fColumns.size()), fColumns.data());
    items.PutTo(stream, encoding);
}

void CPListHeader::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    uint32_t version = 0;
    stream.ReadVersion(version, encoding);
    if (version >= 2) throw short(kLaterVersion);
    CPEncodableArray_T<CPListHeaderItem> items;
    items.GetFrom(stream, encoding);
    std::vector<CPListHeaderItem> columns(items.GetNumItems());
    if (!columns.empty()) items.SaveItems(columns.data());
    fColumns = std::move(columns);
}

// A title holds at most 31 characters.
constexpr size_t kStoredFontNameLimit = 31;

short CPListHeader::GetStoredTextFont(short defaultFont) {
    const short index = IdToColumn(kCPFontColumnId);
    if (!index || fColumns[size_t(index - 1)].title[0] == 0) return defaultFont;
    // A stored name never runs past its field.
    const unsigned char* stored = fColumns[size_t(index - 1)].title;
    Str255 name = {};
    name[0] = uint8_t(std::min<size_t>(stored[0], kStoredFontNameLimit));
    std::memcpy(name + 1, stored + 1, name[0]);
    return short(PlatformGetFNum(name));
}

short CPListHeader::GetStoredTextSize(short defaultSize) {
    const short index = IdToColumn(kCPFontColumnId);
    // A stored size outside what a list can show is not one.
    if (!index || fColumns[size_t(index - 1)].width < 6 || fColumns[size_t(index - 1)].width > 64) return defaultSize;
    return fColumns[size_t(index - 1)].width;
}

void CPListHeader::StoreTextFontAndSize(const unsigned char* fontName, short size) {
    short index = IdToColumn(kCPFontColumnId);
    if (!index) {
        CPListHeaderItem c;
        c.columnId = kCPFontColumnId;
        fColumns.push_back(c);
        index = short(fColumns.size());
    }
    CPListHeaderItem& c = fColumns[size_t(index - 1)];
    c.visible = 0;
    c.width = c.wantedWidth = c.minWidth = c.maxWidth = size;
    c.title[0] = uint8_t(std::min<size_t>(fontName[0], kStoredFontNameLimit));
    std::memcpy(c.title + 1, fontName + 1, c.title[0]);
}
