#include "ui/CPViewToolbarView.h"

#include "ui/CPPaneAccessibility.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPTextField.h"

#include <algorithm>

CPViewToolbarView::CPViewToolbarView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                     long height, long resizing, bool raiseControls)
    : CPView(window, parent, id, left, top, width, height, resizing), fRaiseControls(raiseControls) {}

CPViewToolbarView::~CPViewToolbarView() { RemoveControls(true); }

namespace {

// The look of a control in the band, by its kind.
void Prepare(CPPane* control) {
    if (auto* button = dynamic_cast<CPButton*>(control)) {
        if (PlatformButton* b = button->GetPlatformButton()) b->SetBezelStyle(PlatformBezelStyle::TexturedRounded);
    } else if (auto* menu = dynamic_cast<CPMenuControl*>(control)) {
        if (PlatformPopUpButton* p = menu->GetPlatformMenuControl()) p->SetShowsArrow(false);
    } else if (auto* segmented = dynamic_cast<CPSegmentedControl*>(control)) {
        if (PlatformSegmentedControl* s = segmented->GetPlatformSegmentedControl()) s->SizeToFit();
    } else if (auto* field = dynamic_cast<CPTextField*>(control)) {
        if (auto* f = dynamic_cast<PlatformTextField*>(field->GetPlatformControl())) {
            f->SetRoundedBezel(true);
            f->SetEnabled(true);
        }
    } else if (auto* label = dynamic_cast<CPStaticText*>(control)) {
        if (PlatformStaticText* t = label->GetPlatformStaticText()) {
            t->SetEnabled(true);
            t->SetSelectable(false);
            PlatformTextStyle plain = t->Font();
            plain.bold = plain.italic = plain.underline = plain.condensed = plain.extended = false;
            plain.size = 14;
            t->SetFont(plain);
            // A label fitted to its text at the smaller size would lose its end: it only grows.
            const PlatformFRect before = t->Frame();
            t->SizeToFit();
            PlatformFRect after = t->Frame();
            after.size.width = std::max(after.size.width, before.size.width);
            after.size.height = before.size.height;
            t->SetFrame(after);
        }
    }
}

}  // namespace

bool CPPageTabsView::AddTab(const unsigned char*, uint32_t) { return false; }

void CPViewToolbarView::AddControl(CPPane* control, VUVViewToolbarItemPosition position) {
    if (!control) return;
    Prepare(control);
    if (fRaiseControls) control->MoveBy(0, -2, false);
    fItems.push_back({control, position});
    RepositionItems();
}

void CPViewToolbarView::RemoveControl(CPPane* control, bool deleteIt) {
    const auto it = std::find_if(fItems.begin(), fItems.end(), [&](const auto& item) { return item.control == control; });
    if (it != fItems.end()) {
        control->DetachFromParent();
        if (deleteIt) delete control;
        fItems.erase(it);
    }
    RepositionItems();
}

void CPViewToolbarView::RemoveControls(bool deleteIt) {
    std::vector<CPViewToolbarViewItem> items;
    items.swap(fItems);
    for (const CPViewToolbarViewItem& item : items) {
        item.control->DetachFromParent();
        if (deleteIt) delete item.control;
    }
}

void CPViewToolbarView::RepositionItems() {
    const short width = GetWidth();
    short left = 5, right = 5;
    CPPane* stretching = nullptr;
    for (const CPViewToolbarViewItem& item : fItems) {
        short h = 0, v = 0;
        item.control->GetPosition(&h, &v);
        switch (item.position) {
            case kVUVViewToolbarLeft:
                item.control->MoveTo(left, v, false);
                item.control->SetResizing(12);
                left = short(left + item.control->GetWidth() + 5);
                break;
            case kVUVViewToolbarRight:
                item.control->MoveTo(short(width - right - item.control->GetWidth()), v, false);
                item.control->SetResizing(2);
                right = short(right + item.control->GetWidth() + 5);
                break;
            case kVUVViewToolbarStretching:
                stretching = item.control;  // the last one is laid out
                break;
            default:
                break;
        }
    }
    const int room = width - right - left;
    if (stretching && room > 0) {
        short h = 0, v = 0;
        stretching->GetPosition(&h, &v);
        stretching->MoveTo(left, v, false);
        stretching->ResizeTo(short(room), stretching->GetHeight(), false);
        stretching->SetResizing(16);
    }
}

void CPViewToolbarView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPDescribeAccessibleGroup(info, kCPAccessibleViewToolbar, {});
}

void CPViewToolbarView::DrawContents(CPGraphicEnv* env, Rect update, Rect) {
    // The band's picture, stretched over the whole band so that a partial update draws
    // the same pixels; its colours when the picture is missing.
    if (CPDrawApplicationImage(env, "viewtoolbar_background.png", Rect{0, 0, GetHeight(), GetWidth()})) return;
    env->SetForeColor(RGBColor{0xF6F6, 0xF5F5, 0xF4F4});
    env->PaintRect(update);
    env->SetForeColor(RGBColor{0xCDCD, 0xC7C7, 0xC2C2});
    env->MoveTo(update.left, short(GetHeight() - 1));
    env->LineTo(update.right, short(GetHeight() - 1));
}
