#include "ui/CPDataViewerPanes.h"

#include "cocoa/CocoaListViewController.h"
#include "core/CPDesktopClipboard.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/ResourceFork.h"
#include "platform/TextUtils.h"
#include "platform/kit/PlatformDragSession.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPMenu.h"
#include "ui/CPPaneAccessibility.h"

#include <algorithm>
#include <string>

namespace {

enum : short { kFontsMenuId = 250, kSizesMenuId = 251 };

}  // namespace

// The column header

CPDataViewerListView* CPDataViewerHeader::GetList() { return fViewer.GetListView(); }

void CPDataViewerHeader::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    CPListHeader::GetFrom(stream, encoding);
    CheckColumns();
}

void CPDataViewerHeader::CheckColumns() {
    if (CPDataViewerDataProvider* provider = fViewer.GetDataProvider()) {
        for (unsigned short i = 1, n = provider->GetNbOfHeaders(); i <= n; ++i) {
            const short id = provider->GetNthHeader(i);
            if (id == 0) continue;
            bool alwaysVisible = false, initiallyVisible = true;
            short width = 40, minWidth = 15, maxWidth = 2048, insertAfter = 0;
            unsigned char title[256] = {0};
            uint16_t style = 0;
            if (fViewer.GetHeader(id, &alwaysVisible, &initiallyVisible, &width, &minWidth, &maxWidth, title, &style,
                                  &insertAfter))
                CheckColumn(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth, title, style, insertAfter);
        }
    }
    CPListHeader::CheckColumns();
}

void CPDataViewerHeader::CalculateColumns(short totalWidth) {
    if (totalWidth <= 0) return CPListHeader::CalculateColumns(totalWidth);
    int32_t wanted = 1;
    for (const CPListHeaderItem& c : GetColumns())
        if (c.visible) wanted += (c.style & kCPColumnResizeMask) == 0 || (c.style & kCPColumnResizeMask) == kCPColumnFilling
                                     ? std::max(c.wantedWidth, c.minWidth)
                                     : c.width;
    CPListHeader::CalculateColumns(short(std::min<int32_t>(std::max<int32_t>(totalWidth, wanted), INT16_MAX)));
}

bool CPDataViewerHeader::GetSortColumn(short* primary, bool* primaryAscending, short* secondary,
                                       bool* secondaryAscending) {
    unsigned short p = 0, s = 0;
    fViewer.GetSortColumn(&p, primaryAscending, &s, secondaryAscending);
    if (primary) *primary = short(p);
    if (secondary) *secondary = short(s);
    return true;
}

void CPDataViewerHeader::SetSortColumn(short primary, bool primaryAscending, short secondary, bool secondaryAscending) {
    fViewer.SetSortColumn((unsigned short)primary, primaryAscending, (unsigned short)secondary, secondaryAscending);
}

bool CPDataViewerHeader::ShortClick(CPPane* pane, CPGraphicEnv* env, short position, Point where) {
    return CPListHeader::ShortClick(pane, env, position, where);
}

// The list

CPDataViewerListView::CPDataViewerListView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id,
                                           long left, long top, long width, long height, long resizing,
                                           CPListHeader* header)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizing, header), fViewer(viewer) {
    fViewer->SetListView(this);
    fViewer->AddListener(this, true);
    DependUpon(&fViewer->GetShownIndexes());
    SetSelectionMode(false, false);
    SetCanDragLines(true);
    SetDragItemsGrouped(true);
    SetDragIfSelected(true);
    SetColumnsSep(true);
    SetLinesSep(false);
    SetLinesListing(true);
    SetDrawFocusRing(false);
    SetLineHeight(short(fViewer->GetTextSize() + 5));
}

CPDataViewerListView::~CPDataViewerListView() {
    if (fViewer) fViewer->SetListView(nullptr);
}

void CPDataViewerListView::SyncLineCount() { SetNbOfLines(0); }

short CPDataViewerListView::SetNbOfLines(short) {
    // Whatever count a broadcast carried, the lines are the shown records: a count
    // cut to 16 bits would draw lines that do not exist.
    const unsigned long shown = fViewer ? fViewer->GetNbOfShownLines() : 0;
    return CPListWithHeaderView::SetNbOfLines(short(std::min<unsigned long>(shown, kCPDataViewerMaxListLines)));
}

CPListHeader* CPDataViewerListView::GetHeader() { return fViewer ? fViewer->GetListHeader() : nullptr; }

CPDataViewerHeaderView* CPDataViewerListView::GetHeaderView() { return fViewer ? fViewer->GetHeaderView() : nullptr; }

void CPDataViewerListView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (fViewer && sender == static_cast<CPBroadcaster*>(fViewer)) {
        if (broadcastClass == kCPDataViewerMessage && (code == kCPDataViewerTextChanged || code == kCPDataViewerSortChanged))
            Refresh();
        if (broadcastClass == kCPDataViewerMessage || broadcastClass == kCPCommandNotification) return;
    }
    CPList::ListenTo(sender, broadcastClass, code, data);
}

void CPDataViewerListView::MoveLine(short from, short to) {
    unsigned short column = 0, second = 0;
    bool ascending = true, secondAscending = true;
    if (fViewer) fViewer->GetSortColumn(&column, &ascending, &second, &secondAscending);
    if (fViewer && fViewer->GetDataProvider() && column == kCPCustomOrderHeaderID && ascending) {
        fViewer->GetDataProvider()->MoveData(from, to);
        LinesChanged();
    } else {
        CPBeep();
    }
}

short CPDataViewerListView::GetLineHeight() {
    return IsPrinting() && pageLineHeight > 0 ? pageLineHeight : CPListWithHeaderView::GetLineHeight();
}

void CPDataViewerListView::SelectionChanged() {
    CPListWithHeaderView::SelectionChanged();
    if (fViewer) fViewer->UserSelectionChanged();
}

void CPDataViewerListView::BeforeDrawingLine(short line) {
    if (!fViewer) return;
    lineFont = fViewer->GetTextFont();
    lineSize = fViewer->GetTextSize();
    fViewer->BeforeGettingLine((unsigned long)line);
}

void CPDataViewerListView::DrawLine(CPGraphicEnv* env, short line, Rect r, bool selected) {
    if (IsPrinting()) {
        r.top = short(r.top + 2);
        r.bottom = short(r.bottom + 2);
    }
    try {
        CPListWithHeaderView::DrawLine(env, line, r, selected);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
        // A line that fails to draw leaves the others.
    }
}

bool CPDataViewerListView::ClickInLine(short line, Point where, bool doubleClick, short modifiers) {
    const bool consumed = fViewer && fViewer->ClickInLine((unsigned long)(line + 1), where, doubleClick, modifiers);
    if (!consumed && doubleClick && fViewer) fViewer->ModifyLines();
    return CPListWithHeaderView::ClickInLine(line, where, doubleClick, modifiers);
}

void CPDataViewerListView::LongClickInLine(short line, Point where) {
    if (fViewer) fViewer->LongClickInLine((unsigned long)(line + 1), where);
}

bool CPDataViewerListView::ClickInLineItem(short line, short columnId, Point where, bool doubleClick, short modifiers) {
    return fViewer && fViewer->ClickInLineItem((unsigned long)(line + 1), columnId, where, doubleClick, modifiers);
}

void CPDataViewerListView::LongClickInLineItem(short line, short columnId, Point where) {
    if (fViewer) fViewer->LongClickInLineItem((unsigned long)(line + 1), columnId, where);
}

void CPDataViewerListView::SelectionDraggedToTrash() {
    if (fViewer) fViewer->ExecuteCommand(kCPDeleteLinesCommand);
}

// Drags with other lists and programs.

namespace {

constexpr uint32_t kDragText = CPFourCC("TEXT");
constexpr uint32_t kDragFile = CPFourCC("hfs ");

// The first dragged file that holds text ('TEXT', or an untyped .txt file).
bool DraggedTextFile(PlatformDragSession& session, FSSpec* file) {
    PlatformDrag& items = session.Items();
    for (int item = 1; item <= items.CountItems(); ++item) {
        const PlatformDrag::Flavor* flavor = items.FindFlavor(item, kDragFile);
        const FSSpec* spec = flavor ? items.FileOf(flavor->data) : nullptr;
        if (!spec) continue;
        try {
            CPFileStream stream(*spec);
            if (stream.GetFileType(true) != kDragText) continue;
        } catch (const CPException&) {
            continue;
        } catch (short) {
            continue;
        }
        *file = *spec;
        return true;
    }
    return false;
}

}  // namespace

bool CPDataViewerListView::CanDragLinesOut() { return fViewer && fViewer->GetDataProvider(); }

bool CPDataViewerListView::WriteDraggedLines(const std::vector<short>&, PlatformPasteboard& pasteboard) {
    CPDataViewerDataProvider* provider = fViewer ? fViewer->GetDataProvider() : nullptr;
    if (!provider) return false;
    // The user's selection, without a names line, as the desktop reads text.
    CPArray_T<unsigned long> selected;
    fViewer->GetUserSelection(selected);
    CPHandleStream stream;
    provider->ExportToStream(selected, kDragText, stream, false);
    const int32_t length = stream.GetLength();
    if (length <= 0) return false;
    const Handle h = stream;
    CPDesktopClipboard board(pasteboard);
    return board.Put(kDragText, *h, uint32_t(length)) == 0;
}

bool CPDataViewerListView::AcceptsForeignDrag(PlatformDragSession& session) {
    CPDataViewerDataProvider* provider = fViewer ? fViewer->GetDataProvider() : nullptr;
    if (!provider || !provider->CanPasteData()) return false;
    CPDesktopClipboard board(session.Pasteboard());
    FSSpec file;
    return board.Has(kDragText) || DraggedTextFile(session, &file);
}

bool CPDataViewerListView::ForeignDrop(PlatformDragSession& session) {
    if (!AcceptsForeignDrag(session)) return false;
    CPDataViewerDataProvider* provider = fViewer->GetDataProvider();
    CPDesktopClipboard board(session.Pasteboard());
    std::string text;
    if (board.Get(kDragText, text)) {
        CPHandleStream stream;
        int32_t count = int32_t(text.size());
        if (count) stream.WriteData(text.data(), &count);
        provider->ImportFromStream(stream, kDragText);
        return true;
    }
    FSSpec file;
    if (!DraggedTextFile(session, &file)) return false;
    provider->ImportData(file);
    return true;
}

void CPDataViewerListView::SetPageInfos(const CPDataViewerPageInfos& page) {
    pageFirstLine = page.firstLine;
    pageLastLine = page.lastLine;
    pageLineHeight = page.lineHeight;
}

short CPDataViewerListView::GetFirstLineToPrint(short) { return pageFirstLine; }

short CPDataViewerListView::GetLastLineToPrint(short, Rect, short) { return pageLastLine; }

bool CPDataViewerListView::HandleKeyDown(unsigned char character, short modifiers) {
    switch (character) {
        // Delete runs the viewer's delete, with its question, as a drag to the trash does.
        case 8:
            if (fViewer) fViewer->ExecuteCommand(kCPDeleteLinesCommand);
            return true;
        // Return and Enter go on to the window's owner (which opens the records).
        case 13:
        case 3: return false;
        default: return CPListWithHeaderView::HandleKeyDown(character, modifiers);
    }
}

void CPDataViewerListView::SetLineStyle(CPGraphicEnv* env, short line) {
    CPListWithHeaderView::SetLineStyle(env, line);
    env->SetTextStyle(lineFont, lineSize, 0, 1);
    if (line >= 1 && fViewer) fViewer->SetLineStyle(*env, (unsigned long)line);
}

void CPDataViewerListView::GetLineString(short line, short columnId, unsigned char* text) {
    text[0] = 0;
    if (fViewer) fViewer->GetLineString((unsigned long)line, columnId, text);
}

void CPDataViewerListView::DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style,
                                        bool selected) {
    if (columnId != kCPCustomOrderHeaderID || !fViewer)
        return CPListWithHeaderView::DrawLineItem(env, line, columnId, r, style, selected);
    // The custom order as a badge: dark while the list follows that order (lines can
    // then be dragged into place), light otherwise.
    unsigned short column = 0, second = 0;
    bool ascending = true, secondAscending = true;
    fViewer->GetSortColumn(&column, &ascending, &second, &secondAscending);
    env->SetForeColor(column == kCPCustomOrderHeaderID && ascending ? kCPDarkGrayColor : kCPLightGrayColor);
    Rect badge{short(r.top + 1 - 1), short(r.left + 2), short(r.bottom - 1 - 1), short(r.right - 2)};
    env->PaintRoundRect(badge, 4);
    unsigned char text[256] = {0};
    GetLineString(line, columnId, text);
    const std::string number = std::to_string(PlatformStringToNum(text));
    unsigned char shown[256] = {0};
    shown[0] = uint8_t(number.size());
    std::copy(number.begin(), number.end(), shown + 1);
    env->SetForeColor(kCPWhiteColor);
    env->DrawJustifString(kCPHJustifCenter, badge.left, badge.right, kCPVJustifBottom, badge.top, short(badge.bottom - 4),
                          shown);
    env->SetForeColor(kCPBlackColor);
}

void CPDataViewerListView::LineToTabCrStream(short line, CPTabCrStream& stream) {
    BeforeDrawingLine(line);
    CPListWithHeaderView::LineToTabCrStream(line, stream);
}

// The separate header pane

CPDataViewerHeaderView::CPDataViewerHeaderView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id,
                                               long left, long top, long width, long height, long resizing)
    : CPListHeaderView(viewer->GetListHeader(), window, parent, id, left, top, width, height, resizing), fViewer(viewer) {
    fViewer->SetHeaderView(this);
    fViewer->AddListener(this, true);
}

CPDataViewerHeaderView::~CPDataViewerHeaderView() {
    if (fViewer) fViewer->SetHeaderView(nullptr);
}

void CPDataViewerHeaderView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (fViewer && sender == static_cast<CPBroadcaster*>(fViewer)) {
        if (broadcastClass == kCPDataViewerMessage && (code == kCPDataViewerTextChanged || code == kCPDataViewerSortChanged))
            Refresh();
        return;
    }
    CPListHeaderView::ListenTo(sender, broadcastClass, code, data);
}

CPListView* CPDataViewerHeaderView::GetListView() { return fViewer ? fViewer->GetListView() : nullptr; }

void CPDataViewerHeaderView::SetColumnStyle(CPGraphicEnv* env, short, short, const unsigned char*, uint16_t, short, bool) {
    env->SetForeColor(kCPBlackColor);
    const short size = fViewer ? fViewer->GetTextSize() : 12;
    env->SetTextStyle(fViewer ? fViewer->GetTextFont() : 0, IsPrinting() ? size : std::min<short>(size, 12), 0, 1);
}

// The window-header pane

CPDataViewerTopView::CPDataViewerTopView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                         long top, long width, long height, long resizing)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, resizing), fViewer(viewer) {
    fViewer->SetTopView(this);
}

CPDataViewerTopView::~CPDataViewerTopView() {
    if (fViewer) fViewer->SetTopView(nullptr);
}

void CPDataViewerTopView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPDescribeAccessibleGroup(info, kCPAccessibleViewerHeader, {});
}

// The display button

CPDataViewerDisplayView::CPDataViewerDisplayView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id,
                                                 long left, long top, long width, long height, long resizing)
    : CPListWithHeaderDisplayView(viewer->GetListView(), window, parent, id,
                                  Rect{short(top), short(left), short(top + height), short(left + width)}, resizing),
      fViewer(viewer) {
    fViewer->SetDisplayView(this);
}

CPDataViewerDisplayView::~CPDataViewerDisplayView() {
    if (fViewer) fViewer->SetDisplayView(nullptr);
}

bool CPDataViewerDisplayView::ClickInside(CPGraphicEnv*, Point, short, short, short) {
    if (!fViewer) return false;
    ShowMenu();
    return true;
}

bool CPDataViewerDisplayView::HandleKeyDown(unsigned char character, short modifiers) {
    // Space, Return and Enter press the button.
    if (!fViewer || (character != ' ' && character != 13 && character != 3))
        return CPListWithHeaderDisplayView::HandleKeyDown(character, modifiers);
    ShowMenu();
    return true;
}

void CPDataViewerDisplayView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPListWithHeaderDisplayView::DescribeAccessibility(info);
    info.role = PlatformAccessibleRole::PushButton;
    info.focusable = true;
}

void CPDataViewerDisplayView::ShowMenu() {
    if (!fViewer) return;
    CPListHeader* header = fViewer->GetListHeader();
    CPMenu menu(false);
    std::vector<short> columns;  // the header position of each column item
    for (short c = 1, n = header->GetNbOfColumns(); c <= n; ++c) {
        short id = 0;
        bool visible = false;
        unsigned char title[256] = {0};
        header->GetColumn(c, &id, &visible, title);
        if (id <= 0 || title[0] == 0) continue;
        menu.AddItem(title, true, visible, false);
        columns.push_back(c);
    }
    menu.AddSeparator(false);
    try {
        if (!fontsMenu) fontsMenu = std::make_unique<CPTextFontsMenu>();
        if (!sizesMenu) sizesMenu = std::make_unique<CPTextSizesMenu>();
        fontsMenu->SetTextFont(fViewer->GetTextFont());
        sizesMenu->SetTextSize(fViewer->GetTextSize());
        menu.AddSubMenuItem(CPString(kCPDataViewerMenuStrings, kCPDataViewerFontsIndex), true, *fontsMenu);
        menu.AddSubMenuItem(CPString(kCPDataViewerMenuStrings, kCPDataViewerSizesIndex), true, *sizesMenu);
    } catch (const CPException&) {
        // Without the font and size menus their items stay, disabled.
        menu.AddItem(CPString(kCPDataViewerMenuStrings, kCPDataViewerFontsIndex), false, false, false);
        menu.AddItem(CPString(kCPDataViewerMenuStrings, kCPDataViewerSizesIndex), false, false, false);
    }
    SetupHeaderMenuManager(menu, nullptr, nullptr);
    short menuId = 0, item = 0;
    const short chosen = menu.ChooseItem(1, *this, Point{short(GetHeight() - 1), 1}, &menuId, &item);
    HandleChoice(chosen, menuId, item, columns);
}

void CPDataViewerDisplayView::HandleChoice(short k, short menuId, short item, const std::vector<short>& columns) {
    if (!fViewer || k <= 0) return;
    CPListHeader* header = fViewer->GetListHeader();
    const short n = short(columns.size());
    if (k <= n) {
        const short c = columns[size_t(k - 1)];
        header->ShowColumn(c, !header->ColumnIsVisible(c));
        return;
    }
    if (k <= n + 3) {
        if (menuId == kFontsMenuId && fontsMenu) {
            unsigned char name[256] = {0};
            fontsMenu->GetTextFont(item, name);
            fViewer->SetTextFont(name);
        } else if (menuId == kSizesMenuId && sizesMenu) {
            fViewer->SetTextSize(sizesMenu->GetTextSize(item));
        }
        return;
    }
    bool editColumns = false;
    if (HandleHeaderMenuChoice(*header, nullptr, nullptr, short(k - n - 3), nullptr, &editColumns, nullptr)) {
        if (editColumns)
            header->ClearColumns();
        else
            header->CheckColumns();
    }
}

// The status strip

CPDataViewerBottomView::CPDataViewerBottomView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id,
                                               long left, long top, long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), fViewer(viewer) {
    fViewer->SetBottomView(this);
    fViewer->AddListener(this, true);
}

CPDataViewerBottomView::~CPDataViewerBottomView() {
    if (fViewer) fViewer->SetBottomView(nullptr);
}

void CPDataViewerBottomView::GetStatusText(unsigned char* text) {
    text[0] = 0;
    if (!fViewer) return;
    const long lines = fViewer->GetListView() ? fViewer->GetListView()->GetNbOfLines() : 0;
    CPArray_T<unsigned long> selected;
    fViewer->GetUserSelection(selected);
    std::string s;
    PlatformGetIndString(kCPDataViewerStatusStrings, lines <= 1 ? 1 : 2, s);
    for (const auto& [mark, value] : {std::pair{std::string("^1"), std::to_string(lines)},
                                      std::pair{std::string("^2"), std::to_string(selected.GetNumItems())}})
        for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + value.size()))
            s.replace(at, mark.size(), value);
    s.resize(std::min<size_t>(s.size(), 255));
    text[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), text + 1);
}

void CPDataViewerBottomView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    unsigned char text[256];
    GetStatusText(text);
    CPDescribeAccessibleGroup(info, kCPAccessibleListStatus, CPAccessibleText(text), PlatformAccessibleRole::Label);
}

void CPDataViewerBottomView::DrawContents(CPGraphicEnv* env, Rect frame, Rect) {
    if (!env) return;
    unsigned char text[256] = {0};
    GetStatusText(text);
    env->SetForeColor(kCPBlackColor);
    env->SetTextStyle(0, 10, 0, 1);
    env->DrawLeftString(short(frame.left + 6), short(frame.top + 14), text);
}
