#include "cocoa/CocoaHierarchicViewController.h"

#include "cocoa/CocoaControls.h"
#include "core/CocoaStrings.h"
#include "platform/TextUtils.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPPaneCoords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const PlatformRGBA kGroupText{80 / 255.0f, 93 / 255.0f, 109 / 255.0f, 1};
// A row that cannot be chosen (its display is not there) reads greyed.
const PlatformRGBA kUnavailableText{0.55f, 0.55f, 0.55f, 1};

std::string Bytes(const unsigned char* p) { return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : ""; }

void ToPString(const std::string& bytes, unsigned char* out) {
    // As the string conversion does: at most 254 characters.
    const size_t n = std::min<size_t>(bytes.size(), 254);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, bytes.data(), n);
}

// Depth first in display order: a group's children right after it.
template <class F>
CocoaSourceObject* Walk(CocoaSourceArray& array, F&& match) {
    for (auto& node : array) {
        if (match(*node)) return node.get();
        if (node->isGroup())
            if (CocoaSourceObject* found = Walk(node->children, match)) return found;
    }
    return nullptr;
}

// Images draw upright in a y-up space; views here are flipped.
void DrawUpright(PlatformCGContext& c, PlatformFRect r, const PlatformImage& image) {
    c.SaveGState();
    c.TranslateCTM(r.MinX(), r.MaxY());
    c.ScaleCTM(1, -1);
    c.DrawImage(PlatformMakeRect(0, 0, r.size.width, r.size.height), image);
    c.RestoreGState();
}

CocoaHierarchicViewController::ImageProvider& Provider() {
    static CocoaHierarchicViewController::ImageProvider provider;
    return provider;
}

}  // namespace

// The outline view.

CocoaHierarchicOutlineView::CocoaHierarchicOutlineView(CocoaHierarchicViewController* controller,
                                                       CPHierarchicView* pane)
    : _controller(controller), _cp_hierarchicView(pane) {}

void CocoaHierarchicOutlineView::MouseDown(const PlatformEvent& e) {
    const PlatformFPoint p = ConvertFromWindow(e.where);
    auto* node = static_cast<CocoaSourceObject*>(ItemAtRow(RowAtPoint(p)));
    if (node && (e.modifiers & kPlatformControlKey) && _cp_hierarchicView) {
        ContextClick(node, p, 0);
        return;
    }
    // The pane may change the tree while the selection changes: the entry is found again by ref.
    const int32_t ref = node ? node->ref : 0;
    const bool wasOpen = node && IsItemExpanded(node);
    PlatformOutlineView::MouseDown(e);
    node = ref ? _controller->itemForRef(ref) : nullptr;
    if (!node || RowForItem(node) < 0) return;
    if (node->selectable != 0) {
        if (e.clicks > 1 && _cp_hierarchicView)
            _cp_hierarchicView->ClickInItem(ref, true, CocoaTranslateModifiers(e.modifiers));
    } else if (node->isGroup() && IsItemExpanded(node) == wasOpen) {
        // The body of a group that cannot be selected opens or closes it (unless the triangle just did).
        if (wasOpen)
            CollapseItem(node);
        else
            ExpandItem(node);
    }
}

void CocoaHierarchicOutlineView::RightMouseDown(const PlatformEvent& e) {
    const PlatformFPoint p = ConvertFromWindow(e.where);
    auto* node = static_cast<CocoaSourceObject*>(ItemAtRow(RowAtPoint(p)));
    if (node && _cp_hierarchicView) ContextClick(node, p, CocoaTranslateModifiers(e.modifiers));
}

void CocoaHierarchicOutlineView::SelectQuietly(int row) {
    _markingMenuRow = true;
    if (row >= 0)
        SelectRowIndexes(PlatformIndexSet::Range(row, 1), false);
    else
        DeselectAll();
    _markingMenuRow = false;
}

void CocoaHierarchicOutlineView::ContextClick(CocoaSourceObject* node, PlatformFPoint p, short modifiers) {
    const int32_t ref = node->ref;
    const int row = RowForItem(node);
    const int before = SelectedRow();
    auto* previous = static_cast<CocoaSourceObject*>(ItemAtRow(before));
    const int32_t previousRef = previous ? previous->ref : 0;
    const bool marked = node->selectable != 0 && row >= 0 && row != before;
    if (marked) SelectQuietly(row);
    // The pane places its menu in its own view, whose top is the list's header (and which
    // does not scroll): the point is handed over there, so the menu opens at the pointer.
    PlatformFPoint inPane = p;
    if (const PlatformView* paneView = _cp_hierarchicView->GetCocoaView(); paneView && paneView != this)
        inPane = paneView->ConvertFromWindow(ConvertToWindow(p));
    _cp_hierarchicView->LongClickInItem(ref, CPPanePoint(inPane), modifiers);
    if (!marked) return;
    // The menu may have rebuilt the tree or chosen another row: only the mark goes.
    CocoaSourceObject* still = _controller->itemForRef(ref);
    if (!still || SelectedRow() != RowForItem(still)) return;
    CocoaSourceObject* back = previousRef ? _controller->itemForRef(previousRef) : nullptr;
    SelectQuietly(back ? RowForItem(back) : -1);
}

bool CocoaHierarchicOutlineView::KeyDown(const PlatformEvent& e) {
    if (!_cp_hierarchicView) return PlatformOutlineView::KeyDown(e);
    const short modifiers = CocoaTranslateModifiers(e.modifiers);
    bool navigation = false;
    if (const unsigned char code = e.numericPad ? CocoaClassicKeyCode(e.ch) : 0) {
        navigation = true;
        if (_cp_hierarchicView->HandleKeyDown(code, modifiers)) return true;
    }
    if (!navigation && e.ch == 0x7F) {
        if (_cp_hierarchicView->HandleKeyDown(8, modifiers)) return true;
        return PlatformOutlineView::KeyDown(e);
    }
    const unsigned char c = CocoaMacRomanKey(e.ch);
    if (c && _cp_hierarchicView->HandleKeyDown(c, modifiers)) return true;
    return PlatformOutlineView::KeyDown(e);
}

void CocoaHierarchicOutlineView::HighlightSelectionInClipRect(PlatformCGContext& context, PlatformFRect) {
    const int row = SelectedRow();
    if (row < 0) return;
    const PlatformFRect r = RectOfRow(row);
    if (r.IsEmpty()) return;
    const PlatformImage image = selectionBand();
    if (!image.IsNull()) DrawUpright(context, r, image);
}

PlatformImage CocoaHierarchicOutlineView::selectionBand() const {
    PlatformWindow* w = Window();
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    const bool active = w && w->FirstResponder() == this && server.KeyWindow() == w && server.MainWindow() == w;
    return CocoaHierarchicViewController::imageNamed(active ? "hv_highlight_bkg_blue.tiff" : "hv_highlight_bkg_gray.tiff");
}

PlatformRGBA CocoaHierarchicOutlineView::selectedTextColor() const {
    const PlatformImage band = selectionBand();
    if (band.IsNull() || band.Width() < 1) return {1, 1, 1, 1};
    // The band shades from top to bottom: the text reads on each of its rows.
    std::vector<PlatformRGBA> shades;
    for (int y = 0; y < band.Height(); ++y) {
        const uint32_t argb = band.Pixel(0, y);
        shades.push_back({float((argb >> 16) & 0xFF) / 255, float((argb >> 8) & 0xFF) / 255, float(argb & 0xFF) / 255, 1});
    }
    return PlatformTheme::ReadableTextOn(shades);
}

// The controller.

CocoaHierarchicViewController::CocoaHierarchicViewController(CPHierarchicView* pane, PlatformFRect frame)
    : CocoaViewController(pane), _cp_hierarchicView(pane) {
    auto scroll = std::make_unique<PlatformScrollView>(frame);
    _scrollView = scroll.get();
    _view = std::move(scroll);
    _outlineView = std::make_unique<CocoaHierarchicOutlineView>(this, pane);
    PlatformTableColumn column;
    column.identifier = "hierarchicView";
    column.width = frame.size.width;
    _outlineView->AddTableColumn(column);
    _outlineView->SetOutlineColumn(0);
    _outlineView->SetOutlineDataSource(this);
    _outlineView->SetOutlineDelegate(this);
    _outlineView->SetUsesVariableRowHeights(true);
    _scrollView->SetDocumentView(_outlineView.get());
    // A source list scrolls up and down only: its one column spans the view.
    _scrollView->SetHasHorizontalScroller(false);
    _scrollView->SetHasVerticalScroller(true);
    _scrollView->SetAutohidesScrollers(true);
    _style.family = "Lucida Grande";
    setFontSize(12);
}

CocoaHierarchicViewController::~CocoaHierarchicViewController() {
    _outlineView->SetOutlineDelegate(nullptr);
    _outlineView->SetOutlineDataSource(nullptr);
    _outlineView->setCPHierarchicView(nullptr);
}

void CocoaHierarchicViewController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    _cp_hierarchicView = dynamic_cast<CPHierarchicView*>(pane);
    _outlineView->setCPHierarchicView(_cp_hierarchicView);
}

// Look-ups.

CocoaSourceObject* CocoaHierarchicViewController::itemForRef(int32_t ref, CocoaSourceArray* array) {
    return Walk(array ? *array : _source, [ref](const CocoaSourceObject& n) { return n.ref == ref; });
}

CocoaSourceArray* CocoaHierarchicViewController::groupForRef(int32_t ref, CocoaSourceArray* array) {
    if (ref == 0) return &_source;
    CocoaSourceObject* group =
        Walk(array ? *array : _source, [ref](const CocoaSourceObject& n) { return n.isGroup() && n.ref == ref; });
    return group ? &group->children : nullptr;
}

CocoaSourceObject* CocoaHierarchicViewController::itemAtLine(long line) const {
    if (line < 1 || line > nbOfItems()) return nullptr;
    return static_cast<CocoaSourceObject*>(_outlineView->ItemAtRow(int(line - 1)));
}

long CocoaHierarchicViewController::lineOf(const CocoaSourceObject* node) const {
    return _outlineView->RowForItem(const_cast<CocoaSourceObject*>(node)) + 1;
}

// Building the tree.

bool CocoaHierarchicViewController::insert(std::unique_ptr<CocoaSourceObject> node, long index, int32_t groupRef,
                                           int32_t* outRef) {
    CocoaSourceArray* target = groupForRef(groupRef);
    if (!target) return false;
    node->ref = ++_lastItemRef;
    if (outRef) *outRef = node->ref;
    // Index n puts the entry n-th; 0, and anything past the end, appends.
    if (index >= 1 && size_t(index) <= target->size())
        target->insert(target->begin() + (index - 1), std::move(node));
    else
        target->push_back(std::move(node));
    if (_adding > 0)
        _addedWhileDeferred = true;
    else
        refresh();
    return true;
}

namespace {

// The node of a leaf or a group, as the item describes it.
std::unique_ptr<CocoaSourceObject> NodeOf(const CPHierarchicViewItem& item, CocoaSourceObjectType type) {
    auto node = std::make_unique<CocoaSourceObject>();
    node->name = Bytes(item.name);
    node->id = item.id;
    node->icon = item.icon;
    node->selectable = item.selectable ? 1 : 0;
    node->type = type;
    return node;
}

} // namespace

bool CocoaHierarchicViewController::insertItem(const CPHierarchicViewItem& item, long index, int32_t groupRef,
                                               int32_t* outRef) {
    return insert(NodeOf(item, CocoaSourceObjectType::Leaf), index, groupRef, outRef);
}

bool CocoaHierarchicViewController::insertGroup(const CPHierarchicViewItem& item, long index, int32_t groupRef,
                                                int32_t* outRef) {
    return insert(NodeOf(item, CocoaSourceObjectType::Group), index, groupRef, outRef);
}

bool CocoaHierarchicViewController::insertSpace(short height, long index, int32_t groupRef, int32_t* outRef) {
    auto node = std::make_unique<CocoaSourceObject>();
    node->type = CocoaSourceObjectType::Space;
    node->height = height;
    return insert(std::move(node), index, groupRef, outRef);
}

bool CocoaHierarchicViewController::removeItem(int32_t ref) {
    // The array that holds the first entry with the ref, searched depth first.
    std::function<bool(CocoaSourceArray&)> remove = [&](CocoaSourceArray& array) {
        for (auto it = array.begin(); it != array.end(); ++it) {
            if ((*it)->ref == ref) {
                // Taken out of the tree before it is freed, so the outline never sees it half gone.
                std::unique_ptr<CocoaSourceObject> gone = std::move(*it);
                array.erase(it);
                refresh();
                return true;
            }
            if ((*it)->isGroup() && remove((*it)->children)) return true;
        }
        return false;
    };
    return remove(_source);
}

void CocoaHierarchicViewController::setItemName(const unsigned char* name, int32_t ref) {
    CocoaSourceObject* node = itemForRef(ref);
    if (!node) return;
    node->name = Bytes(name);
    refresh();
}

bool CocoaHierarchicViewController::itemForRef(int32_t ref, CPHierarchicViewItem* item) {
    CocoaSourceObject* node = itemForRef(ref);
    if (!node) return false;
    if (item) {
        item->id = node->id;
        ToPString(node->name, item->name);
    }
    return true;
}

bool CocoaHierarchicViewController::findByRef(int32_t ref, long* outLine) {
    CocoaSourceObject* node = itemForRef(ref);
    if (!node) return false;
    if (outLine) *outLine = lineOf(node);
    return true;
}

bool CocoaHierarchicViewController::findByID(int32_t id, int32_t* outRef, long* outLine) {
    CocoaSourceObject* node = Walk(_source, [id](const CocoaSourceObject& n) { return n.id == id; });
    if (!node) return false;
    if (outRef) *outRef = node->ref;
    if (outLine) *outLine = lineOf(node);
    return true;
}

bool CocoaHierarchicViewController::findByName(const unsigned char* name, int32_t* outRef, long* outLine) {
    const std::string wanted = Bytes(name);
    CocoaSourceObject* node = Walk(_source, [&](const CocoaSourceObject& n) { return n.name == wanted; });
    if (!node) return false;
    if (outRef) *outRef = node->ref;
    if (outLine) *outLine = lineOf(node);
    return true;
}

namespace {

void Fill(const CocoaSourceObject& node, CPHierarchicViewItem* item) {
    if (!item) return;
    item->id = node.id;
    ToPString(node.name, item->name);
    item->icon = int16_t(node.icon);
    item->selectable = node.selectable != 0;
}

}  // namespace

bool CocoaHierarchicViewController::getNthItem(long line, CPHierarchicViewItem* item, short* level, bool* expanded,
                                               int32_t* ref) {
    CocoaSourceObject* node = itemAtLine(line);
    if (!node) return false;
    Fill(*node, item);
    if (level) *level = short(_outlineView->LevelForRow(int(line - 1)));
    if (expanded) *expanded = _outlineView->IsItemExpanded(node);
    if (ref) *ref = node->ref;
    return true;
}

bool CocoaHierarchicViewController::getNthChildItemForGroup(int32_t groupRef, long index, CPHierarchicViewItem* item,
                                                            bool* expanded, int32_t* ref) {
    CocoaSourceArray* group = groupForRef(groupRef);
    if (!group || index < 1 || size_t(index) > group->size()) return false;
    CocoaSourceObject& node = *(*group)[size_t(index - 1)];
    Fill(node, item);
    if (expanded) *expanded = _outlineView->IsItemExpanded(&node);
    if (ref) *ref = node.ref;
    return true;
}

long CocoaHierarchicViewController::nbOfChildItemsForGroup(int32_t groupRef) {
    CocoaSourceArray* group = groupForRef(groupRef);
    return group ? long(group->size()) : 0;
}

long CocoaHierarchicViewController::nbOfItems() const { return _outlineView->NumberOfRows(); }

int32_t CocoaHierarchicViewController::getNthItemID(long line) const {
    CocoaSourceObject* node = itemAtLine(line);
    return node ? node->id : 0;
}

int32_t CocoaHierarchicViewController::getNthItemRef(long line) const {
    CocoaSourceObject* node = itemAtLine(line);
    return node ? node->ref : 0;
}

// Selection.

long CocoaHierarchicViewController::selectedLine() const { return _outlineView->SelectedRow() + 1; }

void CocoaHierarchicViewController::selectLine(long line, bool state) {
    if (line < 1 || line > nbOfItems()) return;
    if (state)
        _outlineView->SelectRowIndexes(PlatformIndexSet::Range(int(line - 1), 1), false);
    else
        _outlineView->DeselectRow(int(line - 1));
}

void CocoaHierarchicViewController::clearSelection() { _outlineView->DeselectAll(); }

void CocoaHierarchicViewController::showSelection() {
    const int row = _outlineView->SelectedRow();
    if (row >= 0) _outlineView->ScrollRowToVisible(row);
}

// Expansion.

bool CocoaHierarchicViewController::itemIsExpanded(int32_t ref) {
    CocoaSourceObject* node = itemForRef(ref);
    return node && _outlineView->IsItemExpanded(node);
}

bool CocoaHierarchicViewController::expandItem(int32_t ref) {
    CocoaSourceObject* node = itemForRef(ref);
    if (!node || !node->isGroup() || _outlineView->IsItemExpanded(node)) return false;
    _outlineView->ExpandItem(node);
    return true;
}

bool CocoaHierarchicViewController::collapseItem(int32_t ref) {
    CocoaSourceObject* node = itemForRef(ref);
    if (!node || !_outlineView->IsItemExpanded(node)) return false;
    _outlineView->CollapseItem(node);
    return true;
}

bool CocoaHierarchicViewController::expandAllItems(int32_t ref) { return turnAllItems(ref, true); }

bool CocoaHierarchicViewController::collapseAllItems(int32_t ref) { return turnAllItems(ref, false); }

bool CocoaHierarchicViewController::turnAllItems(int32_t ref, bool expand) {
    const auto turn = [&](CocoaSourceObject* node) {
        if (expand)
            _outlineView->ExpandItem(node, true);
        else
            _outlineView->CollapseItem(node, true);
    };
    if (ref == 0) {
        turn(nullptr);
        return false;
    }
    CocoaSourceObject* node = itemForRef(ref);
    if (!node) return false;
    turn(node);
    return true;
}

// Look.

void CocoaHierarchicViewController::setIconList(const CPHierViewIconListItem* list, long count) {
    _iconList = list;
    _iconCount = list ? std::max(0L, count) : 0;
    _outlineView->SetNeedsDisplay();
}

void CocoaHierarchicViewController::setLineHeight(short height) { _outlineView->SetRowHeight(height); }

void CocoaHierarchicViewController::setFontSize(int size) {
    _style.size = size;
    _outlineView->SetNeedsDisplay();
}

void CocoaHierarchicViewController::setFontName(const std::string& name) {
    _style.family = name;
    _outlineView->SetNeedsDisplay();
}

void CocoaHierarchicViewController::setFont(const std::string& name, int size) {
    _style.family = name;
    setFontSize(size);
}

void CocoaHierarchicViewController::setHeaderFontSize(int size) {
    PlatformTableHeaderView* header = _outlineView->HeaderView();
    if (!header || size <= 0) return;
    PlatformTextStyle font = header->Font();
    font.size = size;
    header->SetFont(font);
}

void CocoaHierarchicViewController::setHeaderFontName(const std::string& name) {
    PlatformTableHeaderView* header = _outlineView->HeaderView();
    if (!header || name.empty()) return;
    PlatformTextStyle font = header->Font();
    font.family = name;
    header->SetFont(font);
}

void CocoaHierarchicViewController::setHeaderFont(const std::string& name, int size) {
    setHeaderFontName(name);
    setHeaderFontSize(size);
}

void CocoaHierarchicViewController::setBackgroundColor(PlatformRGBA colour) {
    _outlineView->SetBackgroundColor(colour);
    _outlineView->SetNeedsDisplay();
}

void CocoaHierarchicViewController::setTitle(const unsigned char* title, short justification) {
    if (_outlineView->NumberOfColumns() < 1) return;
    PlatformTableColumn column = _outlineView->TableColumns()[0];
    column.title = stringWithPString(title);
    // Natural, left, right, centred, justified; the header knows left, right and centre.
    switch (justification) {
        case 0:
        case 1:
        case 4: column.headerAlignment = 0; break;
        case 2: column.headerAlignment = 1; break;
        case 3: column.headerAlignment = 2; break;
        default: break;
    }
    _outlineView->RemoveAllTableColumns();
    _outlineView->AddTableColumn(column);
    if (PlatformView* header = _outlineView->HeaderView()) header->SetNeedsDisplay();
}

void CocoaHierarchicViewController::refresh() { _outlineView->ReloadData(); }

// Images.

void CocoaHierarchicViewController::setImageProvider(ImageProvider provider) { Provider() = std::move(provider); }

PlatformImage CocoaHierarchicViewController::imageNamed(const std::string& name) {
    if (Provider()) {
        PlatformImage image = Provider()(name);
        if (!image.IsNull()) return image;
    }
    return CocoaImageNamed(name);
}

PlatformImage CocoaHierarchicViewController::iconForItem(const CocoaSourceObject& node) const {
    // Numbers count from 1 and stay within the list the pane gave.
    if (!_iconList || node.icon <= 0 || node.icon > _iconCount) return {};
    const char* name = _iconList[node.icon - 1].imageName;
    return imageNamed(std::string(name, strnlen(name, sizeof _iconList[0].imageName)));
}

// Outline data source and delegate.

int CocoaHierarchicViewController::NumberOfChildren(PlatformOutlineView&, void* item) {
    if (!item) return int(_source.size());
    auto* node = static_cast<CocoaSourceObject*>(item);
    return node->isGroup() ? int(node->children.size()) : 0;
}

void* CocoaHierarchicViewController::Child(PlatformOutlineView&, int index, void* item) {
    CocoaSourceArray& array = item ? static_cast<CocoaSourceObject*>(item)->children : _source;
    return index >= 0 && size_t(index) < array.size() ? array[size_t(index)].get() : nullptr;
}

bool CocoaHierarchicViewController::IsItemExpandable(PlatformOutlineView&, void* item) {
    return item && static_cast<CocoaSourceObject*>(item)->isGroup();
}

std::optional<float> CocoaHierarchicViewController::HeightOfItem(PlatformOutlineView&, void* item) {
    // A space is as high as it was made; every other row has the outline's row height.
    const auto* node = static_cast<CocoaSourceObject*>(item);
    if (node && node->type == CocoaSourceObjectType::Space) return float(node->height);
    return std::nullopt;
}

bool CocoaHierarchicViewController::ShouldSelectItem(PlatformOutlineView&, void* item) {
    return item && static_cast<CocoaSourceObject*>(item)->selectable != 0;
}

void CocoaHierarchicViewController::DrawItem(PlatformOutlineView&, PlatformCGContext& c, void* item, int,
                                             PlatformFRect f, bool selected) {
    if (!item) return;
    const auto& node = *static_cast<CocoaSourceObject*>(item);
    PlatformFRect text = f;
    PlatformImage icon = iconForItem(node);
    if (!icon.IsNull()) {
        // Taller icons are brought down to the icon height (or the row's), in proportion.
        const float limit = _iconHeight > 0 ? float(_iconHeight) : std::trunc(f.size.height);
        float w = float(icon.Width()), h = float(icon.Height());
        if (h > limit && h > 0) {
            w = w * limit / h;
            h = limit;
        }
        const float strip = w + 4;
        const float bottom = f.MinY() + std::ceil((f.size.height + h) / 2) - 1;
        DrawUpright(c, PlatformMakeRect(f.MinX() + 4, bottom - h, w, h), icon);
        text.origin.x += strip + 3;
        text.size.width -= strip + 3;
    } else {
        text.origin.x += 3;
        text.size.width -= 3;
        text.origin.y += 1;
        text.size.height -= 1;
    }
    if (text.IsEmpty() || node.name.empty()) return;
    std::string shown = node.name;
    if (node.isGroup())  // shown in capitals, kept as given
        for (char& ch : shown) ch = char(PlatformFoldChar(uint8_t(ch), false, true));
    unsigned char p[256];
    ToPString(shown, p);
    const std::string utf8 = stringWithPString(p);
    const PlatformTextMetrics m = PlatformMeasureText(_style, utf8);
    c.SaveGState();
    c.ClipToRect(text);
    c.SetRGBFillColor(selected          ? _outlineView->selectedTextColor()
                      : node.isGroup()  ? kGroupText
                      : !node.selectable ? kUnavailableText
                                        : PlatformRGBA{0, 0, 0, 1});
    c.SetTextMatrix({1, 0, 0, -1, 0, 0});
    c.SetTextPosition(text.MinX(), std::round(text.MinY() + (text.size.height + float(m.ascent - m.descent)) / 2));
    c.ShowText(_style, utf8);
    c.RestoreGState();
}

std::string CocoaHierarchicViewController::ToolTipForItem(PlatformOutlineView& outline, void* item, PlatformFPoint) {
    if (&outline != _outlineView.get() || !item || !_cp_hierarchicView) return {};
    unsigned char text[256] = {0};
    if (!_cp_hierarchicView->GetHelp(static_cast<CocoaSourceObject*>(item)->ref, text)) return {};
    return stringWithPString(text);
}

void CocoaHierarchicViewController::SelectionDidChange(PlatformTableView&) {
    if (_outlineView->MarkingMenuRow()) return;
    auto* node = static_cast<CocoaSourceObject*>(_outlineView->ItemAtRow(_outlineView->SelectedRow()));
    if (node && _cp_hierarchicView) _cp_hierarchicView->ClickInItem(node->ref, false, 0);
}

std::string CocoaHierarchicViewController::AccessibleCellText(PlatformTableView&, int column, int row) {
    if (column != _outlineView->OutlineColumn()) return {};
    const auto* node = static_cast<const CocoaSourceObject*>(_outlineView->ItemAtRow(row));
    if (!node || node->type == CocoaSourceObjectType::Space) return {};
    if (!node->isGroup() && !node->selectable) return PlatformMacRomanToUTF8(node->name) + ", indisponible";
    return PlatformMacRomanToUTF8(node->name);
}

std::string CocoaHierarchicViewController::AccessibleHeaderName(PlatformTableView& table) {
    return CPAccessibleName(kCPAccessibleListHeader, table.AccessibleInfo().name);
}
