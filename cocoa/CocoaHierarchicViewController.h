// The platform side of hierarchic panes (the main window's source list among them): the
// controller keeps the tree of groups, leaves and spaces, hands out a reference for each
// entry, answers the outline view as its data source and delegate, and passes clicks,
// keys and tool-tip requests back to the pane.
#pragma once

#include "cocoa/CocoaViewController.h"
#include "platform/kit/PlatformOutlineView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPHierarchicView;
struct CPHierarchicViewItem;
struct CPHierViewIconListItem;
class CocoaHierarchicViewController;

enum class CocoaSourceObjectType { Leaf, Group, Space };

// One entry of the tree.
struct CocoaSourceObject {
    std::string name;  // Mac Roman bytes, as the pane gave them
    int32_t ref = 0;
    int32_t id = 0;
    CocoaSourceObjectType type = CocoaSourceObjectType::Leaf;
    int32_t selectable = 0;
    int32_t icon = 0;    // leaves and groups
    int32_t height = 0;  // spaces
    std::vector<std::unique_ptr<CocoaSourceObject>> children;  // groups
    bool isGroup() const { return type == CocoaSourceObjectType::Group; }
};
using CocoaSourceArray = std::vector<std::unique_ptr<CocoaSourceObject>>;

class CocoaHierarchicOutlineView : public PlatformOutlineView {
public:
    CocoaHierarchicOutlineView(CocoaHierarchicViewController* controller, CPHierarchicView* pane);
    std::string ClassName() const override { return "CocoaHierarchicOutlineView"; }
    void setCPHierarchicView(CPHierarchicView* pane) { _cp_hierarchicView = pane; }

    void MouseDown(const PlatformEvent& e) override;
    void RightMouseDown(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    void HighlightSelectionInClipRect(PlatformCGContext& context, PlatformFRect clip) override;
    // While true, a change of selection is the row a contextual menu is for: the pane
    // is not told (picking a row of a source list opens what it names).
    bool MarkingMenuRow() const { return _markingMenuRow; }
    // The band the selected row is drawn on: blue while the list has the focus of the
    // main window, grey otherwise; and the text colour that reads on it.
    PlatformImage selectionBand() const;
    PlatformRGBA selectedTextColor() const;

private:
    // The menu of the row under the point: the row is selected while its menu is up
    // and the selection goes back to what it was afterwards, unless the menu changed it.
    void ContextClick(CocoaSourceObject* node, PlatformFPoint p, short modifiers);
    void SelectQuietly(int row);

    CocoaHierarchicViewController* _controller;
    CPHierarchicView* _cp_hierarchicView;
    bool _markingMenuRow = false;
};

class CocoaHierarchicViewController : public CocoaViewController,
                                      public PlatformOutlineDataSource,
                                      public PlatformOutlineDelegate {
public:
    CocoaHierarchicViewController(CPHierarchicView* pane, PlatformFRect frame);
    ~CocoaHierarchicViewController() override;
    void setCPPane(CPPane* pane) override;

    CocoaHierarchicOutlineView* outlineView() const { return _outlineView.get(); }
    CPHierarchicView* cp_hierarchicView() const { return _cp_hierarchicView; }

    bool insertItem(const CPHierarchicViewItem& item, long index, int32_t groupRef, int32_t* outRef);
    bool insertGroup(const CPHierarchicViewItem& item, long index, int32_t groupRef, int32_t* outRef);
    bool insertSpace(short height, long index, int32_t groupRef, int32_t* outRef);
    bool removeItem(int32_t ref);
    void setItemName(const unsigned char* name, int32_t ref);
    bool itemForRef(int32_t ref, CPHierarchicViewItem* item);
    bool findByRef(int32_t ref, long* outLine);
    bool findByID(int32_t id, int32_t* outRef, long* outLine);
    bool findByName(const unsigned char* name, int32_t* outRef, long* outLine);
    bool getNthItem(long line, CPHierarchicViewItem* item, short* level, bool* expanded, int32_t* ref);
    bool getNthChildItemForGroup(int32_t groupRef, long index, CPHierarchicViewItem* item, bool* expanded,
                                 int32_t* ref);
    long nbOfChildItemsForGroup(int32_t groupRef);
    long nbOfItems() const;
    int32_t getNthItemID(long line) const;
    int32_t getNthItemRef(long line) const;
    long selectedLine() const;
    void selectLine(long line, bool state);
    void clearSelection();
    void showSelection();
    bool itemIsExpanded(int32_t ref);
    bool expandItem(int32_t ref);
    bool collapseItem(int32_t ref);
    bool expandAllItems(int32_t ref);
    bool collapseAllItems(int32_t ref);
    // The list is the caller's; its length is kept so that an icon number past it shows nothing.
    void setIconList(const CPHierViewIconListItem* list, long count);
    void setIconHeight(short height) {
        _iconHeight = height;
        _outlineView->SetNeedsDisplay();
    }
    int32_t iconHeight() const { return _iconHeight; }
    void setLineHeight(short height);
    void setFontSize(int size);
    void setFontName(const std::string& name);
    void setFont(const std::string& name, int size);
    // The same for the title of the column header.
    void setHeaderFontSize(int size);
    void setHeaderFontName(const std::string& name);
    void setHeaderFont(const std::string& name, int size);
    void setBackgroundColor(PlatformRGBA colour);
    void setTitle(const unsigned char* title, short justification);
    void refresh();
    // Entries added between the two reach the outline once, at the end (a long list is
    // not laid out again for each of them); nothing may read the rows meanwhile.
    void beginAdding() { ++_adding; }
    void endAdding() {
        if (_adding > 0 && --_adding == 0 && _addedWhileDeferred) {
            _addedWhileDeferred = false;
            refresh();
        }
    }

    // The tree's look-ups: null when nothing matches.
    CocoaSourceObject* itemForRef(int32_t ref, CocoaSourceArray* array = nullptr);
    CocoaSourceArray* groupForRef(int32_t ref, CocoaSourceArray* array = nullptr);
    // The icon an entry shows: empty when it has none (no list, number 0 or past the list,
    // image missing).
    PlatformImage iconForItem(const CocoaSourceObject& node) const;
    const PlatformTextStyle& textStyle() const { return _style; }

    // Application images by name; a program without its images draws none.
    using ImageProvider = std::function<PlatformImage(const std::string& name)>;
    static void setImageProvider(ImageProvider provider);
    static PlatformImage imageNamed(const std::string& name);

    // Outline data source and delegate.
    int NumberOfChildren(PlatformOutlineView&, void* item) override;
    void* Child(PlatformOutlineView&, int index, void* item) override;
    bool IsItemExpandable(PlatformOutlineView&, void* item) override;
    bool ShouldSelectItem(PlatformOutlineView&, void* item) override;
    std::optional<float> HeightOfItem(PlatformOutlineView&, void* item) override;
    void DrawItem(PlatformOutlineView&, PlatformCGContext&, void* item, int column, PlatformFRect frame,
                  bool selected) override;
    std::string ToolTipForItem(PlatformOutlineView&, void* item, PlatformFPoint where) override;
    // A row reads as its entry's name; the outline is named by its title.
    std::string AccessibleCellText(PlatformTableView& table, int column, int row) override;
    std::string AccessibleHeaderName(PlatformTableView& table) override;
    void SelectionDidChange(PlatformTableView&) override;

private:
    bool insert(std::unique_ptr<CocoaSourceObject> node, long index, int32_t groupRef, int32_t* outRef);
    CocoaSourceObject* itemAtLine(long line) const;
    // Line of the node (row + 1), 0 when it is not shown.
    long lineOf(const CocoaSourceObject* node) const;
    // Every line below the item (or of the list, ref 0) opened or closed; false for the list
    // or an unknown item.
    bool turnAllItems(int32_t ref, bool expand);

    PlatformScrollView* _scrollView;  // the base's view
    std::unique_ptr<CocoaHierarchicOutlineView> _outlineView;
    CPHierarchicView* _cp_hierarchicView;
    CocoaSourceArray _source;
    int32_t _lastItemRef = 0;
    int _adding = 0;
    bool _addedWhileDeferred = false;
    const CPHierViewIconListItem* _iconList = nullptr;
    long _iconCount = 0;
    int32_t _iconHeight = 0;
    PlatformTextStyle _style;
};
