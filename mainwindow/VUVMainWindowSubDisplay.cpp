#include "mainwindow/VUVMainWindowSubDisplay.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "platform/ResourceFork.h"
#include "platform/kit/PlatformControl.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

constexpr long kFollowSize = 16 | 32;
constexpr long kFillParent = -1;
// Where menus inserted for a sub-view go in the bar.
constexpr int32_t kSubViewMenuPosition = 3;
constexpr short kStripHeight = 34;
constexpr short kKindsTop = 5, kKindsWidth = 80, kKindsHeight = 26;
constexpr short kButtonWidth = 240, kButtonHeight = 26;
enum : uint32_t { kStripID = 1, kGraphContainerID = 2, kKindsID = 1, kMessageID = 1, kButtonID = 2 };
enum : short { kMainMenuItems = 130 };
// The chart kinds' pictures, in the order of their commands (910 onwards).
constexpr const char* kKindImages[] = {"vtb_graph_lines.tiff", "vtb_graph_aires.tiff", "vtb_graph_pointslies.tiff",
                                       "vtb_graph_points.tiff", "vtb_graph_histo.tiff", "vtb_graph_secteurs.tiff"};
constexpr short kGraphKinds = short(std::size(kKindImages));
// The chart kinds' names (string list 360, from item 75), read out for the pictures.
enum : short { kKindNameStrings = 360, kFirstKindNameIndex = 75 };

std::string KindName(short kind) {
    std::string text;
    PlatformGetIndString(kKindNameStrings, short(kFirstKindNameIndex + kind), text);
    return PlatformMacRomanToUTF8(text);
}

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

void Drop(CPPane* pane) {
    if (!pane) return;
    pane->DetachFromParent();
    delete pane;
}

// Menu 2 from a resource, then a menu inserted for the sub-view; answers its reference.
int32_t InstallSubViewMenus(short mainItems, short menuID, int32_t installed) {
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(2, &menu)) bar.SetMenuItems(menu, mainItems);
    return installed > 0 ? installed : VUVInsertSubViewMenu(menuID);
}

void RemoveMenu(int32_t& menu) {
    if (menu <= 0) return;
    CPMenuBar().RemoveMenu(menu);
    menu = 0;
}

} // namespace

int32_t VUVInsertSubViewMenu(short menuID) {
    const int32_t made = CPMenuBar().InsertMenu(menuID, int32_t(menuID), kSubViewMenuPosition);
    return made > 0 ? made : 0;
}

// ---- the detail of a cell

VUVMainWindowDetailSubDisplay::VUVMainWindowDetailSubDisplay(
    VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
    CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent, VUVDetailFilter& filter, uint32_t mainDevise,
    uint32_t devise, ListTotauxViewMode mode, VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter)
    : VUVDetail(supervisor, parent, filter, mainDevise, devise, mode, positions, pageSetups, ownsFilter),
      VUVMainWindowDisplay_T<VUVDetail>(window, documentItem, display, area, this) {
    IDetail(WindowOf(window), area, window ? window->GetBottomView() : nullptr);
}

VUVMainWindowDetailSubDisplay::~VUVMainWindowDetailSubDisplay() { RemoveMenu(mMenu); }

void VUVMainWindowDetailSubDisplay::DoUserShowLine(VUVCompte& compte, int32_t operation) {
    VUVMainWindow* window = GetMainWindow();
    VUVUserPreferences* group = window ? window->GetUserPreferences() : nullptr;
    short compteID = 0, item = 0;
    if (!group || !group->GetCompteID(compte, &compteID) || !compteID) return;
    if (!window->FindCompteDocumentID(compteID, &item)) return;
    // This display goes with the one it belongs to: the switch waits for the next idle
    // tick, so that the list clicked is not deleted under its own click.
    window->SetNextDocumentAndDisplay(item, kVUVRegisterDisplayID, false);
    if (compte.GetCompteList()) compte.ShowOperation(operation, true);
    else CPBeep();
}

void VUVMainWindowDetailSubDisplay::InstallMenus() {
    VUVMainWindowDisplay::InstallMenus();
    mMenu = InstallSubViewMenus(kVUVDetailSubViewHelpMenu, kVUVDetailSubViewMenuID, mMenu);
}

void VUVMainWindowDetailSubDisplay::UninstallMenus() { RemoveMenu(mMenu); }

void VUVMainWindowDetailSubDisplay::CleanUpMenus() { UninstallMenus(); }

void VUVMainWindowDetailSubDisplay::FilterMustDie() { Reset(); }

bool VUVMainWindowDetailSubDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    return command != kCPCloseCommand && VUVDetail::GetCommandState(command, enabled, checked);
}

// Closing is the main window's: a window owner closing deletes itself, and this one
// belongs to its display.
bool VUVMainWindowDetailSubDisplay::DoCommand(uint32_t command) {
    return command != kCPCloseCommand && VUVDetail::DoCommand(command);
}

// ---- the chart of a row or column

VUVMainWindowGraphSubDisplay::VUVMainWindowGraphSubDisplay(VUVMainWindow* window, short documentItem, short display,
                                                           CPContainerView* area,
                                                           CPPlateformWindowOwnerSupervisor& supervisor,
                                                           CPTableView& view, CPTableHeaderKind kind,
                                                           CPGraphicType type, const unsigned char* title,
                                                           VUVWindowPosSet& positions)
    : VUVGraph(supervisor, view, kind, type, title, positions),
      VUVMainWindowDisplay_T<VUVGraph>(window, documentItem, display, area, this) {
    CPWindow* shown = WindowOf(window);
    const short width = area ? area->GetWidth() : 0, height = area ? area->GetHeight() : 0;
    mStrip = new CPViewToolbarView(shown, area, kStripID, 0, 0, width, kStripHeight, 16, false);
    mGraphContainer = new CPContainerView(shown, area, kGraphContainerID, 0, kStripHeight, width,
                                          height > kStripHeight ? height - kStripHeight : 0, kFollowSize);
    IGraph(shown, mGraphContainer);
    AddToolbarItems(mStrip);
}

VUVMainWindowGraphSubDisplay::~VUVMainWindowGraphSubDisplay() {
    RemoveMenu(mMenu);
    SavePreferences();
    // Previews print from the chart's panes.
    DeleteAllDependants();
    // The chart's panes live in the container: they go before it, the strip last.
    DeletePanes();
    Drop(mGraphContainer);
    mGraphContainer = nullptr;
    if (mStrip) mStrip->RemoveControls(true);
    mKinds = nullptr;
    Drop(mStrip);
    mStrip = nullptr;
}

void VUVMainWindowGraphSubDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip || mKinds) return;
    mKinds = new CPSegmentedControl(GetGraphView(), GetGraphView(), WindowOf(GetMainWindow()), strip, kKindsID, 0,
                                    kKindsTop, kKindsWidth, kKindsHeight, 0, kCPSegmentSelectOne, kCPSegmentedPlain);
    for (short kind = 0; kind < kGraphKinds; ++kind)
        mKinds->AddImageSegment(CPString(kKindImages[kind]), kCPCmdGraphLines + uint32_t(kind), false);
    // Named for screen readers; the pictures stay what is drawn.
    if (PlatformSegmentedControl* segments = mKinds->GetPlatformSegmentedControl()) {
        for (short kind = 0; kind < kGraphKinds; ++kind)
            segments->SetLabel(kind, KindName(kind));
        segments->SetIdentifier("types-graphique");
    }
    strip->AddControl(mKinds, kVUVViewToolbarLeft);
    SelectKindSegment();
}

void VUVMainWindowGraphSubDisplay::SelectKindSegment() {
    if (!mKinds) return;
    const short kind = GetGraphView() ? short(GetGraphView()->GetGraphicType()) : short(-1);
    if (kind >= 0 && kind < kGraphKinds) mKinds->SelectSegment(short(kind + 1));
    else if (PlatformSegmentedControl* segments = mKinds->GetPlatformSegmentedControl())
        segments->SetSelectedSegment(-1);
}

void VUVMainWindowGraphSubDisplay::InstallMenus() {
    VUVMainWindowDisplay::InstallMenus();
    mMenu = InstallSubViewMenus(kMainMenuItems, short(kVUVGraphMenuID), mMenu);
}

void VUVMainWindowGraphSubDisplay::UninstallMenus() { RemoveMenu(mMenu); }

void VUVMainWindowGraphSubDisplay::CleanUpMenus() { UninstallMenus(); }

void VUVMainWindowGraphSubDisplay::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                            void* data) {
    if (GetGraphView() && sender == static_cast<CPBroadcaster*>(GetGraphView()) &&
        broadcastClass == kCPGraphViewBroadcast && code == kCPGraphViewTypeChanged)
        SelectKindSegment();
    VUVGraph::ListenTo(sender, broadcastClass, code, data);
}

bool VUVMainWindowGraphSubDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    return command != kCPCloseCommand && VUVGraph::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowGraphSubDisplay::DoCommand(uint32_t command) {
    return command != kCPCloseCommand && VUVGraph::DoCommand(command);
}

// ---- messages

VUVMainWindowMessageSubDisplay::VUVMainWindowMessageSubDisplay(VUVMainWindow* window, short documentItem,
                                                               short display, CPContainerView* area,
                                                               const unsigned char* message, short textSize,
                                                               short referenceWidth)
    : VUVMainWindowDisplay(window, documentItem, display, area) {
    mMessage = new CPMessageView(WindowOf(window), area, kMessageID, 0, 0, kFillParent, kFillParent, kFollowSize,
                                 textSize, referenceWidth, message);
}

VUVMainWindowMessageSubDisplay::~VUVMainWindowMessageSubDisplay() {
    Drop(mMessage);
    mMessage = nullptr;
}

void VUVMainWindowMessageSubDisplay::SetMessage(const unsigned char* message) {
    if (mMessage) mMessage->SetMessage(message);
}

VUVMainWindowMessageWithButtonSubDisplay::VUVMainWindowMessageWithButtonSubDisplay(
    VUVMainWindow* window, short documentItem, short display, CPContainerView* area, const unsigned char* message,
    const unsigned char* buttonTitle, CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command,
    short offset, short textSize, short referenceWidth)
    : VUVMainWindowMessageSubDisplay(window, documentItem, display, area, message, textSize, referenceWidth) {
    Rect frame{0, 0, 0, 0};
    if (CPMessageView* view = GetMessageView()) view->GetFrame(&frame);
    const short left = short(frame.left + (frame.right - frame.left - kButtonWidth) / 2);
    const short top = short(frame.top + (frame.bottom - frame.top - kButtonHeight) / 2 + offset);
    mButton = new CPButton(handler, broadcaster, command, WindowOf(window), GetMessageView(), kButtonID, left, top,
                           kButtonWidth, kButtonHeight, 0, kCPMomentaryButton, buttonTitle);
    if (PlatformButton* button = mButton->GetPlatformButton()) button->SetBezelStyle(PlatformBezelStyle::TexturedRounded);
}

VUVMainWindowMessageWithButtonSubDisplay::~VUVMainWindowMessageWithButtonSubDisplay() {
    Drop(mButton);
    mButton = nullptr;
}

// ---------------------------------------------------------------- a PDF document's pages

namespace {
constexpr short kPdfMargin = 8;
enum : uint32_t { kPdfViewID = 1 };
} // namespace

VUVPdfPageView::VUVPdfPageView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                               long height, long resizing, PlatformPdfDocument document, std::string name)
    : CPView(window, parent, id, left, top, width, height, resizing), mDocument(std::move(document)),
      mName(std::move(name)) {}

void VUVPdfPageView::ShowPage(int page) {
    if (page < 1 || page > GetNbOfPages() || page == mPage) return;
    mPage = page;
    Refresh();
}

Rect VUVPdfPageView::PageRect(Rect area) const {
    const PlatformFSize size = mDocument.PageSize(mPage);
    const float width = float(area.right - area.left - 2 * kPdfMargin);
    const float height = float(area.bottom - area.top - 2 * kPdfMargin);
    if (size.width <= 0 || size.height <= 0 || width <= 0 || height <= 0) return Rect{0, 0, 0, 0};
    const float scale = std::min(width / size.width, height / size.height);
    const short w = short(size.width * scale), h = short(size.height * scale);
    const short left = short(area.left + (area.right - area.left - w) / 2);
    const short top = short(area.top + (area.bottom - area.top - h) / 2);
    return Rect{top, left, short(top + h), short(left + w)};
}

void VUVPdfPageView::DrawContents(CPGraphicEnv* env, Rect area, Rect) {
    if (!env) return;
    env->SetForeColor(kCPLightGrayColor);
    env->PaintRect(area);
    Rect page = PageRect(area);
    if (page.right <= page.left || page.bottom <= page.top) return;
    env->SetForeColor(kCPWhiteColor);
    env->PaintRect(page);
    env->DrawDocument(&mDocument, page, short(mPage));
}

bool VUVPdfPageView::HandleKeyDown(unsigned char character, short modifiers) {
    switch (character) {
    case kPlatformPageUpChar: ShowPage(mPage - 1); return true;
    case kPlatformPageDownChar: ShowPage(mPage + 1); return true;
    default: return CPView::HandleKeyDown(character, modifiers);
    }
}

void VUVPdfPageView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Image;
    info.name = mName;
    info.value = "page " + std::to_string(mPage) + " sur " + std::to_string(GetNbOfPages());
    info.focusable = true;
}

VUVMainWindowPdfSubDisplay::VUVMainWindowPdfSubDisplay(VUVMainWindow* window, short documentItem, short display,
                                                       CPContainerView* area, PlatformPdfDocument document,
                                                       std::string name)
    : VUVMainWindowDisplay(window, documentItem, display, area) {
    mView = new VUVPdfPageView(WindowOf(window), area, kPdfViewID, 0, 0, kFillParent, kFillParent, kFollowSize,
                               std::move(document), std::move(name));
}

VUVMainWindowPdfSubDisplay::~VUVMainWindowPdfSubDisplay() {
    Drop(mView);
    mView = nullptr;
}
