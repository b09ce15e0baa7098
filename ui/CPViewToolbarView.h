// The band across the top of a display that holds the display's own controls, laid out
// in a row: left-aligned ones from the left edge, right-aligned ones from the right
// edge, and at most one that stretches over the room between them. The band owns the
// controls it is given and gives each the look of a toolbar control.
#pragma once

#include "core/CPModelObject.h"
#include "ui/CPPane.h"

#include <cstdint>
#include <vector>

class CPCommandHandler;

using VUVViewToolbarItemPosition = uint8_t;
enum : VUVViewToolbarItemPosition { kVUVViewToolbarLeft = 0, kVUVViewToolbarStretching = 1, kVUVViewToolbarRight = 2 };

struct CPViewToolbarViewItem {
    CPPane* control = nullptr;  // owned by the band
    VUVViewToolbarItemPosition position = kVUVViewToolbarLeft;
};

class CPViewToolbarView : public CPView {
public:
    CPViewToolbarView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                      long resizing, bool raiseControls);
    ~CPViewToolbarView() override;

    // Takes the control (already made inside the band), gives it the band's look and lays
    // the band out again; with raise controls set the control first moves 2 pixels up.
    void AddControl(CPPane* control, VUVViewToolbarItemPosition position);
    // A control of the band leaves it (deleted when asked); the band is laid out again
    // in every case.
    void RemoveControl(CPPane* control, bool deleteIt);
    // Every control leaves, first to last (deleted when asked); no new layout.
    void RemoveControls(bool deleteIt);
    void RepositionItems();
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    // A named group holding the band's controls.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // The band only holds controls: Tab goes to them, never to the band itself.
    bool AcceptFocus() override { return false; }

    const std::vector<CPViewToolbarViewItem>& GetItems() const { return fItems; }

private:
    std::vector<CPViewToolbarViewItem> fItems;
    bool fRaiseControls;
};

// Page tabs over a web view, sending their commands to a handler (not owned). Nothing
// here renders pages yet: adding a tab answers false.
class CPPageTabsView : public CPNullObject, public CPPane {
public:
    explicit CPPageTabsView(CPCommandHandler* handler) : fHandler(handler) {}
    virtual bool AddTab(const unsigned char* title, uint32_t command);
    CPCommandHandler* GetCommandHandler() const { return fHandler; }

private:
    CPCommandHandler* fHandler;
};
