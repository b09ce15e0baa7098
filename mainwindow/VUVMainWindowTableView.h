// Tables shown in the main window. A click on a cell or a row or column title opens a
// detail or chart window, as in a module window, or fills the display's sub-view:
// the table view hands both to its cell viewer, which every table display is, and the
// display builds the detail or chart under its table (VUVMainWindowTableDisplay_T).
#pragma once

#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "mainwindow/VUVTableView.h"
#include "ui/CPTableSelection.h"

#include <utility>

class VUVMainWindowTableView;

// Table commands that fill the sub-view: the detail of the selected cell, the chart of
// the selected column or row; their sub-views are 1 to 3.
enum : uint32_t { kVUVViewCellCommand = 905, kVUVViewColumnCommand = 906, kVUVViewRowCommand = 907 };

class VUVMainWindowCellViewer {
public:
    // controler: what the windows opened close with (not owned; null: they outlive it).
    explicit VUVMainWindowCellViewer(CPLifeControler* controler) : mControler(controler) {}
    virtual ~VUVMainWindowCellViewer() = default;
    VUVMainWindowCellViewer(const VUVMainWindowCellViewer&) = delete;
    VUVMainWindowCellViewer& operator=(const VUVMainWindowCellViewer&) = delete;

    // The detail of a cell in the display's sub-view; the filter goes with the detail
    // when owned.
    virtual void ViewCell(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                          VUVDetailFilter* filter, uint32_t mainDevise, uint32_t devise, ListTotauxViewMode mode,
                          VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) = 0;
    // The same in a window of its own; the window owns the detail. Null without filter.
    virtual VUVDetail* OpenCell(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                                VUVDetailFilter* filter, uint32_t mainDevise, uint32_t devise,
                                ListTotauxViewMode mode, VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups,
                                bool ownsFilter);
    // The chart of a row or column in the display's sub-view.
    virtual void ViewHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                            CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) = 0;
    // The same in a window of its own; the window owns the chart.
    virtual VUVGraph* OpenHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view,
                                 CPTableHeaderKind kind, CPGraphicType type, const unsigned char* title,
                                 VUVWindowPosSet& positions);

    CPLifeControler* GetLifeControler() const { return mControler; }

private:
    CPLifeControler* mControler;
};

class VUVMainWindowTableView : public VUVTableView {
public:
    // Without a cell viewer the table behaves as in a module window.
    VUVMainWindowTableView(VUVModule& module, CPTable& table, CPResourceSet& infosSet, short infosID,
                           VUVWindowPosSet& positions, VUVPageSetupSet& pageSetups, CPTableTopLeft& corner,
                           CPTableHeader& columnHeader, CPTableHeader& rowHeader, CPWindow* window, CPPane* parent,
                           uint32_t id, long left, long top, long width, long height, long resizing);
    VUVMainWindowTableView(VUVMainWindowCellViewer& viewer, VUVModule& module, CPTable& table,
                           CPResourceSet& infosSet, short infosID, VUVWindowPosSet& positions,
                           VUVPageSetupSet& pageSetups, CPTableTopLeft& corner, CPTableHeader& columnHeader,
                           CPTableHeader& rowHeader, CPWindow* window, CPPane* parent, uint32_t id, long left,
                           long top, long width, long height, long resizing);

    // A window when asked for one, else the display's sub-view.
    void ViewCell(CPCellViewer* cell, bool inWindow) override;
    void MakeGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPTableHeaderKind kind, CPGraphicType type,
                   unsigned char* name, bool inWindow) override;
    using VUVTableView::ViewCell;

    VUVMainWindowCellViewer* GetCellViewer() const { return mViewer; }

private:
    VUVMainWindowCellViewer* mViewer = nullptr;
};

// The table's scroll position and selection, besides what every display keeps.
struct VUVTableDisplayState : VUVDisplayState {
    CPTableSelectionItems items;
    CPTableSelectionItem anchor;
};

// What every table display does with its sub-view, apart from the display itself.
namespace VUVTableSubView {
// The sub-view for the table's selection: 1 for cells, 2 a column, 3 a row; 0 (the
// prompt) when nothing is selected or the sub-view is folded.
void FollowSelection(VUVMainWindowDisplay& display, CPTableView* table);
// What a table display keeps: the split in settings (the document's module display
// settings) under id, the table's place and selection in the state made.
VUVDisplayState* GetState(VUVMainWindowDisplay& display, CPTableView* table, CPResourceSet* settings, short id);
// The split as kept, then the table's place and selection from the state (when one came).
void SetState(VUVMainWindowDisplay& display, CPTableView* table, CPResourceSet* settings, short id,
              VUVDisplayState* state);
// A first showing: the split as kept, everything selected.
void DefaultState(VUVMainWindowDisplay& display, CPTableView* table, CPResourceSet* settings, short id);
// The table takes the keyboard.
void Focus(VUVMainWindow* window, VUVMainWindowTableView* table);
// Builds the detail sub-display in the pending container (none outside SetSubView: an
// owned filter is then deleted) and leaves it in pending; then menu 9000 while the
// sub-view shows.
void ViewCell(VUVMainWindowDisplay& display, CPContainerView* container, VUVMainWindowDisplay*& pending,
              int32_t& subViewMenu, CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
              VUVDetailFilter* filter, uint32_t mainDevise, uint32_t devise, ListTotauxViewMode mode,
              VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);
// The same with the chart sub-display and menu 133.
void ViewHeader(VUVMainWindowDisplay& display, CPContainerView* container, VUVMainWindowDisplay*& pending,
                int32_t& subViewMenu, CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view,
                CPTableHeaderKind kind, CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions);
// Sub-views 1 to 3 through the table's commands 905 to 907 (none when the selection does
// not fit); any other, the prompt.
VUVMainWindowDisplay* Make(VUVMainWindowDisplay& display, VUVMainWindowDisplay*& pending, CPTableView* table,
                           short id, CPContainerView* container, const unsigned char* prompt);
} // namespace VUVTableSubView

// A table display: a display bound to V, whose table view shows its cells and headers
// in the sub-view. Commands 905 to 907 refill the sub-view and show it. Display is the
// display part bound to V (a group's display binds it its own way); displayArgs build it.
template <class V, class Display = VUVMainWindowDisplay_T<V>>
class VUVMainWindowTableDisplay_T : public Display, public VUVMainWindowCellViewer {
public:
    template <class... DisplayArgs>
    explicit VUVMainWindowTableDisplay_T(CPLifeControler* controler, DisplayArgs&&... displayArgs)
        : Display(std::forward<DisplayArgs>(displayArgs)...), VUVMainWindowCellViewer(controler) {}

    virtual VUVMainWindowTableView* GetTableView() = 0;
    // What the sub-view asks for when nothing fills it.
    virtual void GetSubViewPrompt(unsigned char* text) = 0;

    void ViewCell(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent, VUVDetailFilter* filter,
                  uint32_t mainDevise, uint32_t devise, ListTotauxViewMode mode, VUVWindowPosSet* positions,
                  VUVPageSetupSet* pageSetups, bool ownsFilter) override {
        int32_t menu = this->GetSubViewMenu();
        VUVTableSubView::ViewCell(*this, this->GetPendingContainer(), this->mPendingSubDisplay, menu, supervisor,
                                  parent, filter, mainDevise, devise, mode, positions, pageSetups, ownsFilter);
        this->SetSubViewMenu(menu);
    }
    void ViewHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                    CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) override {
        int32_t menu = this->GetSubViewMenu();
        VUVTableSubView::ViewHeader(*this, this->GetPendingContainer(), this->mPendingSubDisplay, menu, supervisor,
                                    view, kind, type, title, positions);
        this->SetSubViewMenu(menu);
    }
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override {
        unsigned char prompt[256] = {0};
        GetSubViewPrompt(prompt);
        return VUVTableSubView::Make(*this, this->mPendingSubDisplay, GetTableView(), id, container, prompt);
    }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (SubViewOf(command)) {
            VUVMainWindowTableView* table = GetTableView();
            return table && table->GetCommandState(command, enabled, checked);
        }
        return Display::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        if (const short id = SubViewOf(command)) {
            this->SetSubView(id, true);
            if (this->HasSubView()) this->ShowSubView(true);
            return true;
        }
        return Display::DoCommand(command);
    }

private:
    static short SubViewOf(uint32_t command) {
        return command >= kVUVViewCellCommand && command <= kVUVViewRowCommand
                   ? short(command - kVUVViewCellCommand + 1)
                   : short(0);
    }
};
