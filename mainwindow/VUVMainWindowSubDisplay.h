// What a table display of the main window shows under its table: the operations
// behind a cell (a detail list), a chart of a row or column, or a message asking for
// a click, each a display the table display owns. The same detail and chart opened
// in windows of their own close with the document or display that opened them.
#pragma once

#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVGraph.h"
#include "mainwindow/VUVMainWindowDisplay.h"
#include "platform/gfx/PlatformPdf.h"
#include "ui/CPPane.h"

#include <string>

class CPButton;
class CPMessageView;
class CPSegmentedControl;
class CPViewToolbarView;
class VUVCompte;

enum : short {
    // The sub-view's menu of a detail, and the items menu 2 takes meanwhile.
    kVUVDetailSubViewMenuID = 9000,
    kVUVDetailSubViewHelpMenu = 9001,
    // Every table display's prompt is drawn at this size in a view this wide, smaller below.
    kVUVSubViewMessageTextSize = 30,
    kVUVSubViewMessageReferenceWidth = 1024,
};
// The source-list display of an account's register.
enum : short { kVUVRegisterDisplayID = 2001 };

// Inserts the menu of that resource where a sub-view's menu goes; its reference, 0 when none.
int32_t VUVInsertSubViewMenu(short menuID);

class VUVMainWindowDetailSubDisplay : public VUVDetail, public VUVMainWindowDisplay_T<VUVDetail> {
public:
    // The arguments after the container are the detail's. Its list fills the container,
    // with the main window's bottom bar as its status area.
    VUVMainWindowDetailSubDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                  CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                                  VUVDetailFilter& filter, uint32_t mainDevise, uint32_t devise,
                                  ListTotauxViewMode mode, VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups,
                                  bool ownsFilter);
    ~VUVMainWindowDetailSubDisplay() override;

    // A double click on a line: the account's register shows, on that operation.
    void DoUserShowLine(VUVCompte& compte, int32_t operation) override;
    // Menus 1 and 2 as every display has them, then menu 2 from 9001 and menu 9000.
    void InstallMenus() override;
    void UninstallMenus() override;
    void CleanUpMenus() override;
    void AddToolbarItems(CPViewToolbarView*) override {}
    // The embedded list empties: its display goes only with its table display.
    void FilterMustDie() override;
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    int32_t GetMenu() const { return mMenu; }

private:
    int32_t mMenu = 0;
};

class VUVMainWindowGraphSubDisplay : public VUVGraph, public VUVMainWindowDisplay_T<VUVGraph> {
public:
    // The arguments after the container are the chart's: a toolbar strip with the chart
    // kinds over the chart.
    VUVMainWindowGraphSubDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                 CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view,
                                 CPTableHeaderKind kind, CPGraphicType type, const unsigned char* title,
                                 VUVWindowPosSet& positions);
    // Saves the chart settings, then its panes go, the strip last.
    ~VUVMainWindowGraphSubDisplay() override;

    // The six chart kinds, the current one selected (none for a kind outside 0-5).
    void AddToolbarItems(CPViewToolbarView* strip) override;
    // Menus 1 and 2 as every display has them, menu 2 from 130 again, then menu 133.
    void InstallMenus() override;
    void UninstallMenus() override;
    void CleanUpMenus() override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    CPViewToolbarView* GetToolbarStrip() const { return mStrip; }
    CPContainerView* GetGraphContainer() const { return mGraphContainer; }
    CPSegmentedControl* GetKindControl() const { return mKinds; }
    int32_t GetSubViewMenu() const { return mMenu; }

private:
    void SelectKindSegment();

    CPViewToolbarView* mStrip = nullptr;        // owned
    CPContainerView* mGraphContainer = nullptr; // owned
    CPSegmentedControl* mKinds = nullptr;       // owned by the strip
    int32_t mMenu = 0;
};

class VUVMainWindowMessageSubDisplay : public VUVMainWindowDisplay {
public:
    // A message filling the container, drawn at textSize when the view is referenceWidth
    // wide or more, in proportion below, never under 14.
    VUVMainWindowMessageSubDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                   const unsigned char* message, short textSize, short referenceWidth);
    ~VUVMainWindowMessageSubDisplay() override;
    CPMessageView* GetMessageView() const { return mMessage; }
    void SetMessage(const unsigned char* message);

private:
    CPMessageView* mMessage = nullptr; // owned
};

class VUVMainWindowMessageWithButtonSubDisplay : public VUVMainWindowMessageSubDisplay {
public:
    // The button sits centred in the message, offset down by offset, and sends command
    // to the handler.
    VUVMainWindowMessageWithButtonSubDisplay(VUVMainWindow* window, short documentItem, short display,
                                             CPContainerView* area, const unsigned char* message,
                                             const unsigned char* buttonTitle, CPCommandHandler* handler,
                                             CPBroadcaster* broadcaster, uint32_t command, short offset,
                                             short textSize, short referenceWidth);
    ~VUVMainWindowMessageWithButtonSubDisplay() override;
    CPButton* GetButton() const { return mButton; }

private:
    CPButton* mButton = nullptr; // owned
};

// One page of a PDF document at a time, fitted whole into the view on a grey ground;
// Page Up and Page Down turn the pages. A screen reader reads it as a picture named by
// the caller, its value the page shown out of the count.
class VUVPdfPageView : public CPView {
public:
    VUVPdfPageView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                   long resizing, PlatformPdfDocument document, std::string name);

    int GetPage() const { return mPage; }
    int GetNbOfPages() const { return mDocument.PageCount(); }
    // Pages from 1; others are not turned to.
    void ShowPage(int page);
    // Where the page is drawn in area: its shape kept, centred, a margin around it.
    Rect PageRect(Rect area) const;

    void DrawContents(CPGraphicEnv* env, Rect area, Rect update) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

private:
    PlatformPdfDocument mDocument;
    std::string mName;
    int mPage = 1;
};

class VUVMainWindowPdfSubDisplay : public VUVMainWindowDisplay {
public:
    // The document's pages fill the container; name: what a screen reader calls them (UTF-8).
    VUVMainWindowPdfSubDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                               PlatformPdfDocument document, std::string name);
    ~VUVMainWindowPdfSubDisplay() override;
    VUVPdfPageView* GetPageView() const { return mView; }

private:
    VUVPdfPageView* mView = nullptr; // owned
};

// A detail window that closes with the document or display that opened it.
class VUVLifeDependantDetail : public VUVDetail, public CPLifeDependant {
public:
    VUVLifeDependantDetail(CPLifeControler& controler, CPPlateformWindowOwnerSupervisor& supervisor,
                           CPModelObject* parent, VUVDetailFilter& filter, uint32_t mainDevise, uint32_t devise,
                           ListTotauxViewMode mode, VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups,
                           bool ownsFilter)
        : VUVDetail(supervisor, parent, filter, mainDevise, devise, mode, positions, pageSetups, ownsFilter),
          CPLifeDependant(controler) {}
};

// A chart window that closes with the document or display that opened it.
class VUVLifeDependantGraph : public VUVGraph, public CPLifeDependant {
public:
    VUVLifeDependantGraph(CPLifeControler& controler, CPPlateformWindowOwnerSupervisor& supervisor,
                          CPTableView& view, CPTableHeaderKind kind, CPGraphicType type, const unsigned char* title,
                          VUVWindowPosSet& positions)
        : VUVGraph(supervisor, view, kind, type, title, positions), CPLifeDependant(controler) {}
};
