#include "ui/CPSimplePanes.h"

#include "cocoa/CocoaBoxTabViews.h"
#include "cocoa/CocoaControls.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>

namespace {

CPPaneContainer* Holder(CPWindow* window, CPPane* parent) {
    return parent ? static_cast<CPPaneContainer*>(parent) : window;
}

Rect SizeRect(PlatformFSize size) { return Rect{0, 0, int16_t(size.height), int16_t(size.width)}; }

void CopyPString(unsigned char* to, const unsigned char* from) {
    to[0] = 0;
    if (from) std::memcpy(to, from, size_t(from[0]) + 1);
}

}  // namespace

bool CPDrawApplicationImage(CPGraphicEnv* env, const std::string& name, Rect r) {
    auto* quartz = dynamic_cast<CPQuartzGraphicEnv*>(env);
    if (!quartz || !env->GetContext()) return false;
    const PlatformImage image = CocoaImageNamed(name);
    if (image.IsNull()) return false;
    // The environment knows which way its context runs: upright in a view and on a page.
    quartz->DrawImage(image, r);
    return true;
}

// Tab views.

CPTabView::CPTabView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                     long resizing) {
    AttachController(new CocoaTabViewController(this));
    Attach(Holder(window, parent), id, left, top, width, height, resizing);
}

CPTabView::~CPTabView() { DetachController(); }

CocoaTabViewController* CPTabView::Controller() const { return static_cast<CocoaTabViewController*>(fController); }

void CPTabView::AddSubPane(CPPane* pane, uint32_t id, long left, long top, long width, long height, long resizing) {
    AddTabItem(id, nullptr);
    CPPane::AddSubPane(pane, id, left, top, width, height, resizing);
}

PlatformView* CPTabView::GetContainerPlatformPane(uint32_t id) {
    return Controller() ? Controller()->tabItemViewWithID(int32_t(id)) : nullptr;
}

void CPTabView::GetContainerFrame(Rect* frame) {
    *frame = Controller() ? SizeRect(Controller()->tabView()->ContentRect().size) : Rect{};
}

void CPTabView::AddTabItem(uint32_t id, const unsigned char* title) {
    if (Controller()) Controller()->addTabItem(stringWithPString(title), int32_t(id));
}

void CPTabView::InsertTabItem(uint32_t id, uint32_t beforeId, const unsigned char* title) {
    if (Controller()) Controller()->insertTabItem(stringWithPString(title), int32_t(id), int32_t(beforeId));
}

void CPTabView::RemoveTabItem(uint32_t id) {
    if (Controller()) Controller()->removeTabItemWithID(int32_t(id));
}

void CPTabView::SetTabItemTitle(uint32_t id, const unsigned char* title) {
    if (Controller()) Controller()->setTabItemTitle(stringWithPString(title), int32_t(id));
}

short CPTabView::GetNbOfTabItems() { return Controller() ? Controller()->nbOfTabItems() : 0; }

uint32_t CPTabView::GetNthTabItem(short n) { return Controller() ? uint32_t(Controller()->nthTabItemID(n)) : 0; }

short CPTabView::GetTabItemIndex(uint32_t id) { return Controller() ? Controller()->tabItemIndexWithID(int32_t(id)) : 0; }

void CPTabView::SelectTabItem(uint32_t id) {
    if (Controller()) Controller()->selectTabItemWithID(int32_t(id));
}

uint32_t CPTabView::GetSelectedTabItem() { return Controller() ? uint32_t(Controller()->selectedTabItemID()) : 0; }

// Boxes.

CPBoxView::CPBoxView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                     long resizing, CPBoxType type, const unsigned char* title) {
    AttachController(new CocoaBoxViewController(
        this, PlatformMakeRect(float(left), float(top), float(width), float(height)), type));
    Attach(Holder(window, parent), id, left, top, width, height, resizing);
    if (title) SetTitle(title);
}

CPBoxView::~CPBoxView() { DetachController(); }

CocoaBoxViewController* CPBoxView::Controller() const { return static_cast<CocoaBoxViewController*>(fController); }

PlatformView* CPBoxView::GetContainerPlatformPane(uint32_t) { return Controller() ? Controller()->contentView() : nullptr; }

void CPBoxView::GetContainerFrame(Rect* frame) {
    *frame = Controller() ? SizeRect(Controller()->contentView()->Frame().size) : Rect{};
}

void CPBoxView::SetTitle(const unsigned char* title) {
    if (Controller()) Controller()->setTitle(stringWithPString(title));
}

// Strips.

void CPPlacardView::DrawContents(CPGraphicEnv* env, Rect update, Rect) {
    env->Draw3DPlacardBackground(update, IsColorPane(env), true, IsPrinting());
}

void CPWindowHeaderView::DrawContents(CPGraphicEnv* env, Rect update, Rect) {
    env->Draw3DWindowHeaderBackground(update, IsColorPane(env), true);
}

void CPWindowBottomView::DrawContents(CPGraphicEnv* env, Rect update, Rect) {
    CPDrawApplicationImage(env, "window_bottom.tiff", Rect{0, 0, int16_t(update.bottom - update.top), int16_t(update.right - update.left)});
}

CPImageView::CPImageView(const unsigned char* imageName, CPWindow* window, CPPane* parent, uint32_t id, long left,
                         long top, long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing) {
    CopyPString(fImageName, imageName);
}

void CPImageView::DrawContents(CPGraphicEnv* env, Rect update, Rect) {
    CPDrawApplicationImage(env, stringWithPString(fImageName),
                   Rect{0, 0, int16_t(update.bottom - update.top), int16_t(update.right - update.left)});
}

void CPImageView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Decoration;
    info.focusable = false;
}

// The message panel.

CPMessageView::CPMessageView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                             long height, long resizing, short textSize, short referenceWidth,
                             const unsigned char* message)
    : CPView(window, parent, id, left, top, width, height, resizing), fTextSize(textSize), fReferenceWidth(referenceWidth) {
    CopyPString(fMessage, message);
}

void CPMessageView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    info.role = PlatformAccessibleRole::Label;
    info.name = CPAccessibleText(fMessage);
    std::replace(info.name.begin(), info.name.end(), '\r', ' ');
}

void CPMessageView::SetMessage(const unsigned char* message) {
    CopyPString(fMessage, message);
    Refresh();
}

short CPMessageView::TextSizeFor(short width) const {
    if (width >= fReferenceWidth || fReferenceWidth <= 0) return fTextSize;
    return short(std::max<long>(long(width) * fTextSize / fReferenceWidth, 14));
}

void CPMessageView::DrawContents(CPGraphicEnv* env, Rect update, Rect) {
    // Up to three lines: the first return ends line 1, the next one line 2, and line 3
    // keeps whatever follows, returns included.
    const std::string text(reinterpret_cast<const char*>(fMessage + 1), fMessage[0]);
    std::vector<std::string> lines;
    const size_t first = text.find('\r');
    lines.push_back(text.substr(0, first));
    if (first != std::string::npos) {
        const std::string rest = text.substr(first + 1);
        const size_t second = rest.find('\r');
        lines.push_back(rest.substr(0, second));
        if (second != std::string::npos) lines.push_back(rest.substr(second + 1));
    }
    env->SetForeColor(kCPLightGrayColor);
    env->PaintRect(update);
    env->SetForeColor(kCPWhiteColor);
    const short size = TextSizeFor(short(update.right - update.left));
    env->SetTextStyle(0, size, 0, 1);
    const int middle = (update.top + update.bottom) / 2;
    std::vector<int> positions;
    if (lines.size() == 1) positions = {middle};
    else if (lines.size() == 2) positions = {int(middle - 0.75 * size), int(middle + 0.75 * size)};
    else positions = {int(middle - 1.5 * size), middle, int(middle + 1.5 * size)};
    for (size_t i = 0; i < lines.size(); ++i) {
        unsigned char line[256];
        line[0] = uint8_t(std::min<size_t>(lines[i].size(), 255));
        std::memcpy(line + 1, lines[i].data(), line[0]);
        env->DrawCenterString(update.left, update.right, short(positions[i]), line);
    }
    env->ClearDrawingMode();
}

// Text views.

CPTextView::CPTextView(CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                       long width, long height, long resizing)
    : fHandler(handler) {
    AttachController(
        new CocoaTextViewController(this, PlatformMakeRect(float(left), float(top), float(width), float(height))));
    Attach(Holder(window, parent), id, left, top, width, height, resizing);
}

CPTextView::~CPTextView() { DetachController(); }

CocoaTextViewController* CPTextView::Controller() const { return static_cast<CocoaTextViewController*>(fController); }

PlatformTextView* CPTextView::GetPlatformTextView() const { return Controller() ? Controller()->textView() : nullptr; }

void CPTextView::SetBackgroundColor(const RGBColor& c) {
    if (Controller())
        Controller()->setBackgroundColor({float(c.red) / 65536.f, float(c.green) / 65536.f, float(c.blue) / 65536.f, 1});
}

bool CPTextView::TextIsSelected() { return Controller() && Controller()->hasSelectedText(); }

void CPTextView::SetText(CPText& text) {
    if (!text.text) return;
    SetText(*text.text, long(PlatformGetHandleSize(text.text)));
}

void CPTextView::SetText(const void* data, long length) {
    if (!Controller() || length < 0) return;
    std::string bytes(static_cast<const char*>(data), size_t(length));
    bytes = bytes.substr(0, bytes.find('\0'));
    // Mac Roman, the program's own text bytes.
    unsigned char buffer[256];
    std::string utf8;
    for (size_t at = 0; at < bytes.size(); at += 255) {
        const std::string part = bytes.substr(at, 255);
        buffer[0] = uint8_t(part.size());
        std::memcpy(buffer + 1, part.data(), part.size());
        utf8 += stringWithPString(buffer);
    }
    Controller()->setText(utf8);
}

void CPTextView::GetText(CPText& text) {
    text.Clear();
    if (!Controller() || Controller()->text().empty()) return;
    text.text = stringToHandleWithEncoding(Controller()->text(), kCocoaMacRomanStringEncoding);
}

void CPTextView::InsertText(const unsigned char* text) {
    if (Controller()) Controller()->insertText(stringWithPString(text));
}

void CPTextView::Cut() {
    if (PlatformTextView* v = GetPlatformTextView()) v->PerformEditAction(PlatformEditAction::Cut);
}

void CPTextView::Copy() {
    if (PlatformTextView* v = GetPlatformTextView()) v->PerformEditAction(PlatformEditAction::Copy);
}

void CPTextView::Clear() {
    if (PlatformTextView* v = GetPlatformTextView()) v->PerformEditAction(PlatformEditAction::Delete);
}

void CPTextView::Paste() {
    if (PlatformTextView* v = GetPlatformTextView()) v->PerformEditAction(PlatformEditAction::Paste);
}

void CPTextView::SelectAll() {
    if (PlatformTextView* v = GetPlatformTextView()) v->SelectAll();
}

void CPTextView::Paginate(Rect, short* first, short* count, bool* flag) {
    if (first) *first = 1;
    if (count) *count = 1;
    if (flag) *flag = false;
}
