#include "platform/kit/PlatformControl.h"

#include "platform/System.h"
#include "platform/kit/PlatformItemList.h"
#include "platform/kit/PlatformTextEditing.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// Keys as the window server gives them.
constexpr char32_t kUp = 0xF700, kDown = 0xF701, kLeft = 0xF702, kRight = 0xF703, kPageUp = 0xF72C, kPageDown = 0xF72D;

std::string Utf8Of(char32_t ch) {
    return PlatformTextBuffer::Encode(std::u32string_view(&ch, 1));
}

} // namespace

// Controls

PlatformControl::PlatformControl(PlatformFRect frame)
    : PlatformView(frame), fFont(PlatformTheme::ControlFont()) {}

bool PlatformControl::Guard(const std::function<void()>& fn) {
    // Program code failed: the user hears it, the kit goes on.
    return PlatformGuardCallback("control action", fn);
}

bool PlatformControl::SendAction() {
    if (!fAction) return true;
    // The action may replace itself, or delete nothing we still use: keep a copy.
    Action action = fAction;
    return Guard([&] { action(*this); });
}

void PlatformControl::SetEnabled(bool enabled) {
    if (enabled == fEnabled) return;
    fEnabled = enabled;
    if (!enabled) fPressed = false;
    // A control disabled while it has the focus gives it back to the window.
    if (!enabled && HasFocus()) Window()->MakeFirstResponder(nullptr);
    SetNeedsDisplay();
}

void PlatformControl::SetToolTip(std::string text) {
    fToolTip = std::move(text);
    RemoveAllToolTips();
    if (!fToolTip.empty()) AddToolTipRect(Bounds(), [this](PlatformFPoint) { return fToolTip; });
}

void PlatformControl::SetStringValue(std::string value) {
    fStringValue = std::move(value);
    SetNeedsDisplay();
}

void PlatformControl::SetIntValue(int32_t value) {
    SetStringValue(std::to_string(value));
}

int32_t PlatformControl::IntValue() const {
    try {
        return int32_t(std::stol(fStringValue));
    } catch (const std::logic_error&) { // no number, or one out of range
        return 0;
    }
}

void PlatformControl::SetFont(PlatformTextStyle font) {
    fFont = std::move(font);
    SetNeedsDisplay();
}

void PlatformControl::SetKeyEquivalent(std::string utf8Char, uint16_t modifiers) {
    fKeyEquivalent = std::move(utf8Char);
    fKeyModifiers = modifiers;
}

bool PlatformControl::MatchesKeyEquivalent(const PlatformEvent& e) const {
    if (fKeyEquivalent.empty() || !fEnabled || !IsVisibleInWindow()) return false;
    const uint16_t mods = e.modifiers & (kPlatformCmdKey | kPlatformOptionKey | kPlatformControlKey);
    if (mods != fKeyModifiers) return false;
    // Enter validates as Return does.
    const std::string key = e.ch == 0x03 ? std::string("\r") : Utf8Of(e.ch);
    if (key.size() == 1 && fKeyEquivalent.size() == 1)
        return std::tolower(uint8_t(key[0])) == std::tolower(uint8_t(fKeyEquivalent[0]));
    return key == fKeyEquivalent;
}

bool PlatformControl::PerformKeyEquivalent(const PlatformEvent& e) {
    if (!MatchesKeyEquivalent(e)) return false;
    SendAction();
    return true;
}

bool PlatformControl::HasFocus() const {
    PlatformWindow* w = Window();
    return w && w->FirstResponder() == this;
}

PlatformThemeState PlatformControl::ThemeState() const {
    PlatformThemeState s;
    s.enabled = fEnabled;
    s.pressed = fPressed;
    s.focused = HasFocus();
    return s;
}

std::string PlatformControl::DumpValue() const {
    std::string out = StringValue();
    if (!fEnabled) out += out.empty() ? "disabled" : " disabled";
    return out;
}

// Buttons

PlatformButton::PlatformButton(PlatformFRect frame, std::string title)
    : PlatformControl(frame), fTitle(std::move(title)) {}

void PlatformButton::SetTitle(std::string title) {
    fTitle = std::move(title);
    SetNeedsDisplay();
}

void PlatformButton::SetButtonType(PlatformButtonType type) {
    fType = type;
    if (!IsCheckLike() && fType != PlatformButtonType::PushOnPushOff && fType != PlatformButtonType::Toggle)
        fState = 0;
    SetNeedsDisplay();
}

void PlatformButton::SetBezelStyle(PlatformBezelStyle style) {
    fBezel = style;
    SetNeedsDisplay();
}

void PlatformButton::SetBordered(bool bordered) {
    fBordered = bordered;
    SetNeedsDisplay();
}

void PlatformButton::SetImage(PlatformImage image) {
    fImage = std::move(image);
    SetNeedsDisplay();
}

void PlatformButton::SetState(int state) {
    // The program may show any button mixed; clicks reach mixed only when allowed.
    state = state < 0 ? -1 : state > 1 ? 1 : state;
    fState = state;
    SetNeedsDisplay();
}

bool PlatformButton::IsDefaultButton() const {
    return KeyEquivalent() == "\r";
}

void PlatformButton::AdvanceState() {
    switch (fType) {
    case PlatformButtonType::Radio:
        fState = 1;
        break;
    case PlatformButtonType::Switch:
        // Mixed goes on; with mixed allowed the cycle is off, on, mixed.
        if (fAllowsMixed)
            fState = fState == 0 ? 1 : fState == 1 ? -1 : 0;
        else
            fState = fState == 0 ? 1 : 0;
        break;
    case PlatformButtonType::PushOnPushOff:
    case PlatformButtonType::Toggle:
        fState = fState == 0 ? 1 : 0;
        break;
    case PlatformButtonType::MomentaryLight:
        break;
    }
}

void PlatformButton::PerformClick() {
    if (!IsEnabled()) return;
    AdvanceState();
    SetNeedsDisplay();
    SendAction();
}

void PlatformButton::SizeToFit() {
    const float text = float(std::ceil(PlatformTheme::TextWidth(fFont, fTitle)));
    PlatformFRect f = Frame();
    if (IsCheckLike()) {
        f.size.width =
            PlatformTheme::kCheckBoxSize + (fTitle.empty() ? 0 : PlatformTheme::kLabelGap + text) + 4;
        f.size.height = std::max(f.size.height, 18.f);
    } else {
        const float padding = 2 * (PlatformTheme::kButtonPaddingX + 1 + PlatformTheme::kButtonMarginX);
        f.size.width = std::max(text + padding, fImage.IsNull() ? 60.f : float(fImage.Width()) + 12);
        f.size.height = std::max(f.size.height, PlatformTheme::kButtonHeight);
    }
    SetFrame(f);
}

void PlatformButton::Draw(PlatformCGContext& c, PlatformFRect) {
    const PlatformFRect b = Bounds();
    PlatformThemeState s = ThemeState();
    if (IsCheckLike()) {
        s.selected = fState == 1;
        s.mixed = fState == -1;
        const float size = PlatformTheme::kCheckBoxSize;
        const PlatformFRect box =
            PlatformMakeRect(b.origin.x + 2, std::floor(b.origin.y + (b.size.height - size) / 2), size, size);
        if (fType == PlatformButtonType::Radio)
            PlatformTheme::DrawRadio(c, box, s);
        else
            PlatformTheme::DrawCheckBox(c, box, s);
        const float x = box.MaxX() + PlatformTheme::kLabelGap;
        PlatformTheme::DrawLabel(c, PlatformMakeRect(x, b.origin.y, b.MaxX() - x, b.size.height), fFont,
                                 PlatformTheme::TextColor(s.enabled), fTitle);
        return;
    }
    // Push-on buttons look pressed while on.
    const bool on =
        fState == 1 && (fType == PlatformButtonType::PushOnPushOff || fType == PlatformButtonType::Toggle);
    s.pressed = s.pressed || on;
    const bool isDefault = IsDefaultButton();
    if (fBordered && fBezel == PlatformBezelStyle::Rounded && b.size.width > 4 * PlatformTheme::kButtonMarginX)
        PlatformTheme::DrawPushButton(c, PlatformMakeRect(b.origin.x + PlatformTheme::kButtonMarginX, b.origin.y,
                                                          b.size.width - 2 * PlatformTheme::kButtonMarginX, b.size.height),
                                      s, isDefault);
    else if (fBordered && fBezel != PlatformBezelStyle::None)
        PlatformTheme::DrawPushButton(c, b, s, isDefault);
    else if (s.focused && s.enabled)
        PlatformTheme::DrawFocusRing(c, b, 4);
    const PlatformRGBA color =
        isDefault && s.enabled && fBordered ? PlatformRGBA{1, 1, 1, 1} : PlatformTheme::TextColor(s.enabled);
    if (!fImage.IsNull()) {
        const float w = std::min(float(fImage.Width()), b.size.width),
                    h = std::min(float(fImage.Height()), b.size.height);
        const float textSpace = fTitle.empty() ? 0 : 16;
        const PlatformFRect r =
            PlatformMakeRect(std::floor(b.origin.x + (b.size.width - w) / 2),
                             std::floor(b.origin.y + (b.size.height - textSpace - h) / 2), w, h);
        PlatformTheme::DrawImage(c, r, fImage, s.enabled ? 1.f : 0.5f);
        if (!fTitle.empty())
            PlatformTheme::DrawLabel(c, PlatformMakeRect(b.origin.x, b.MaxY() - 16, b.size.width, 16),
                                     PlatformTheme::SmallFont(), color, fTitle,
                                     PlatformTextAlignment::Center);
        return;
    }
    PlatformTheme::DrawLabel(c, b, fFont, color, fTitle, PlatformTextAlignment::Center);
}

void PlatformButton::MouseDown(const PlatformEvent&) {
    if (!IsEnabled()) return;
    fPressed = true;
    SetNeedsDisplay();
}

void PlatformButton::MouseDragged(const PlatformEvent& e) {
    if (!IsEnabled()) return;
    const bool inside = Bounds().Contains(ConvertFromWindow(e.where));
    if (inside != fPressed) {
        fPressed = inside;
        SetNeedsDisplay();
    }
}

void PlatformButton::MouseUp(const PlatformEvent& e) {
    if (!IsEnabled()) return;
    fPressed = false;
    SetNeedsDisplay();
    // Released outside: no click.
    if (Bounds().Contains(ConvertFromWindow(e.where))) PerformClick();
}

bool PlatformButton::KeyDown(const PlatformEvent& e) {
    if (!IsEnabled() || e.modifiers != 0 || e.ch != U' ') return false;
    PerformClick();
    return true;
}

bool PlatformButton::PerformKeyEquivalent(const PlatformEvent& e) {
    if (!MatchesKeyEquivalent(e)) return false;
    PerformClick();
    return true;
}

std::string PlatformButton::DumpValue() const {
    std::string out = fTitle;
    if (IsCheckLike() || fType == PlatformButtonType::PushOnPushOff || fType == PlatformButtonType::Toggle)
        out += (out.empty() ? "state=" : " state=") + std::to_string(fState);
    if (!IsEnabled()) out += out.empty() ? "disabled" : " disabled";
    return out;
}

// Pop-up buttons

PlatformPopUpButton::PlatformPopUpButton(PlatformFRect frame, bool pullsDown)
    : PlatformControl(frame), fPullsDown(pullsDown) {
    fMenu.SetAutoenablesItems(false);
}

void PlatformPopUpButton::SetPullsDown(bool pullsDown) {
    fPullsDown = pullsDown;
    if (pullsDown) fSelected = nullptr;
    SetNeedsDisplay();
}

PlatformMenuItem* PlatformPopUpButton::AddItem(std::string title, int32_t tag) {
    PlatformMenuItem* item = fMenu.AddItem(std::make_unique<PlatformMenuItem>(std::move(title), tag));
    SetNeedsDisplay();
    return item;
}

void PlatformPopUpButton::AddSeparator() {
    fMenu.AddItem(PlatformMenuItem::Separator());
    SetNeedsDisplay();
}

void PlatformPopUpButton::RemoveItem(int index) {
    if (!ItemAt(index)) return;
    const bool wasSelected = ItemAt(index) == fSelected;
    fMenu.RemoveItemAt(index);
    if (wasSelected) fSelected = nullptr;
    SetNeedsDisplay();
}

void PlatformPopUpButton::RemoveAllItems() {
    fMenu.RemoveAllItems();
    fSelected = nullptr;
    fNoChoice = false;
    SetNeedsDisplay();
}

int PlatformPopUpButton::IndexOfTag(int32_t tag) const {
    return fMenu.IndexOfItemWithTag(tag);
}

void PlatformPopUpButton::SetShowsArrow(bool shows) {
    fShowsArrow = shows;
    SetNeedsDisplay();
}

void PlatformPopUpButton::SetTitleImage(PlatformImage image) {
    fTitleImage = std::move(image);
    SetNeedsDisplay();
}

void PlatformPopUpButton::SelectItem(int index) {
    if (index < -1 || index >= NumberOfItems()) return;
    // A pull-down keeps its title: the choice is only remembered.
    if (fPullsDown) {
        fLastChosen = index;
        return;
    }
    fSelected = index < 0 ? nullptr : ItemAt(index);
    fNoChoice = index < 0;
    SetNeedsDisplay();
}

int PlatformPopUpButton::IndexOfSelectedItem() const {
    const int index = fSelected ? fMenu.IndexOfItem(fSelected) : -1;
    if (index >= 0 || fPullsDown || fNoChoice) return index;
    // Until one is chosen (or the chosen one went), a pop-up shows its first item.
    for (int i = 0; i < NumberOfItems(); ++i)
        if (!ItemAt(i)->IsSeparator()) return i;
    return -1;
}

std::string PlatformPopUpButton::TitleOfSelectedItem() const {
    const PlatformMenuItem* item = ItemAt(IndexOfSelectedItem());
    return item ? item->Title() : std::string();
}

int PlatformPopUpButton::TrackMenu() {
    if (!IsEnabled() || NumberOfItems() == 0) return -1;
    if (fWillOpen) Guard([&] { fWillOpen(*this); });
    // Items with a target learn their state from it; the others keep the program's.
    std::vector<PlatformPopUpItem> shown;
    for (int i = fPullsDown ? 1 : 0; i < NumberOfItems(); ++i) {
        PlatformMenuItem* item = ItemAt(i);
        if (PlatformResponder* target = item->Target(); target && !item->IsSeparator()) {
            std::optional<bool> answer;
            if (!Guard([&] { answer = target->Validate(*item); })) answer = false;
            if (answer) item->SetEnabled(*answer);
        }
        PlatformPopUpItem line;
        line.title = item->Title();
        line.tag = item->Tag();
        line.enabled = item->IsEnabled();
        line.separator = item->IsSeparator();
        line.state = item->State();
        shown.push_back(std::move(line));
    }
    if (shown.empty()) return -1;
    fPressed = true;
    SetNeedsDisplay();
    int chosen = PlatformTrackItemList(*this, shown, fPullsDown ? -1 : IndexOfSelectedItem());
    fPressed = false;
    SetNeedsDisplay();
    if (chosen < 0) return -1;
    if (fPullsDown) ++chosen;
    Choose(chosen);
    return chosen;
}

void PlatformPopUpButton::Choose(int index) {
    PlatformMenuItem* item = ItemAt(index);
    if (!item) return;
    if (!fPullsDown) {
        fSelected = item;
        fNoChoice = false;
    }
    fLastChosen = index;
    SetNeedsDisplay();
    // An item with its own target (a menu binding) acts there; the others run the
    // button's action.
    if (PlatformResponder* target = item->Target())
        Guard([&] { target->MenuAction(*item); });
    else
        SendAction();
}

void PlatformPopUpButton::SizeToFit() {
    float text = 0;
    for (int i = 0; i < NumberOfItems(); ++i)
        text = std::max(text, float(std::ceil(PlatformTheme::TextWidth(fFont, ItemAt(i)->Title()))));
    PlatformFRect f = Frame();
    f.size.width = text + 44;
    f.size.height = std::max(f.size.height, PlatformTheme::kButtonHeight);
    SetFrame(f);
}

void PlatformPopUpButton::Draw(PlatformCGContext& c, PlatformFRect) {
    const PlatformFRect b = Bounds();
    const PlatformThemeState s = ThemeState();
    PlatformTheme::DrawPopUpButton(c, b, s, fPullsDown, fShowsArrow);
    float x = b.origin.x + 10;
    if (fPullsDown && !fTitleImage.IsNull()) {
        // The picture at its own size, within the button.
        const float w = std::min(float(fTitleImage.Width()), std::max(b.size.width - 12, 1.f));
        const float h = std::min(float(fTitleImage.Height()), b.size.height);
        if (!fShowsArrow && ItemAt(0) && ItemAt(0)->Title().empty())
            x = std::floor(b.origin.x + (b.size.width - w) / 2);
        PlatformTheme::DrawImage(c, PlatformMakeRect(x, std::floor(b.origin.y + (b.size.height - h) / 2), w, h),
                                 fTitleImage, s.enabled ? 1.f : 0.5f);
        x += w + 4;
    }
    const PlatformMenuItem* item = ItemAt(fPullsDown ? 0 : IndexOfSelectedItem());
    if (!item) return;
    PlatformTheme::DrawLabel(c, PlatformMakeRect(x, b.origin.y, b.MaxX() - 24 - x, b.size.height), fFont,
                             PlatformTheme::TextColor(s.enabled), item->Title());
}

void PlatformPopUpButton::MouseDown(const PlatformEvent&) {
    TrackMenu();
}

bool PlatformPopUpButton::KeyDown(const PlatformEvent& e) {
    if (!IsEnabled() || e.modifiers != 0) return false;
    if (e.ch == U' ' || e.ch == kDown || e.ch == kUp) {
        TrackMenu();
        return true;
    }
    return false;
}

std::string PlatformPopUpButton::DumpValue() const {
    std::ostringstream out;
    out << (fPullsDown ? "pull-down" : "pop-up") << " items=" << NumberOfItems()
        << " selected=" << IndexOfSelectedItem();
    if (const PlatformMenuItem* item = ItemAt(fPullsDown ? 0 : IndexOfSelectedItem()))
        out << " " << item->Title();
    if (!IsEnabled()) out << " disabled";
    return out.str();
}

// Segmented controls

PlatformSegmentedControl::PlatformSegmentedControl(PlatformFRect frame) : PlatformControl(frame) {}

void PlatformSegmentedControl::SetSegmentCount(int count) {
    count = std::max(0, count);
    fSegments.resize(size_t(count));
    if (fSelectedSegment >= count) fSelectedSegment = -1;
    if (fFocusSegment >= count) fFocusSegment = 0;
    SetNeedsDisplay();
}

void PlatformSegmentedControl::SetLabel(int segment, std::string label) {
    if (!Valid(segment)) return;
    fSegments[size_t(segment)].label = std::move(label);
    SetNeedsDisplay();
}

std::string PlatformSegmentedControl::Label(int segment) const {
    return Valid(segment) ? fSegments[size_t(segment)].label : std::string();
}

void PlatformSegmentedControl::SetImage(int segment, PlatformImage image) {
    if (!Valid(segment)) return;
    fSegments[size_t(segment)].image = std::move(image);
    SetNeedsDisplay();
}

PlatformImage PlatformSegmentedControl::Image(int segment) const {
    return Valid(segment) ? fSegments[size_t(segment)].image : PlatformImage();
}

void PlatformSegmentedControl::SetTag(int segment, int32_t tag) {
    if (Valid(segment)) fSegments[size_t(segment)].tag = tag;
}

void PlatformSegmentedControl::SetSegmentAccessibleName(int segment, std::string name) {
    if (Valid(segment)) fSegments[size_t(segment)].accessibleName = std::move(name);
}

int32_t PlatformSegmentedControl::TagOf(int segment) const {
    return Valid(segment) ? fSegments[size_t(segment)].tag : 0;
}

void PlatformSegmentedControl::SetEnabled(int segment, bool enabled) {
    if (!Valid(segment)) return;
    fSegments[size_t(segment)].enabled = enabled;
    SetNeedsDisplay();
}

bool PlatformSegmentedControl::IsEnabled(int segment) const {
    return Valid(segment) && fSegments[size_t(segment)].enabled;
}

void PlatformSegmentedControl::SetWidth(int segment, float width) {
    if (!Valid(segment)) return;
    fSegments[size_t(segment)].width = std::max(0.f, width);
    SetNeedsDisplay();
}

void PlatformSegmentedControl::SetSelected(int segment, bool selected) {
    if (!Valid(segment)) return;
    if (selected && fMode != PlatformSegmentTracking::SelectAny)
        for (Segment& s : fSegments)
            s.selected = false;
    fSegments[size_t(segment)].selected = selected;
    if (selected)
        fSelectedSegment = segment;
    else if (fSelectedSegment == segment)
        fSelectedSegment = -1;
    SetNeedsDisplay();
}

bool PlatformSegmentedControl::IsSelected(int segment) const {
    return Valid(segment) && fSegments[size_t(segment)].selected;
}

void PlatformSegmentedControl::SetSelectedSegment(int segment) {
    if (segment == -1) {
        for (Segment& s : fSegments)
            s.selected = false;
        fSelectedSegment = -1;
        SetNeedsDisplay();
        return;
    }
    SetSelected(segment, true);
}

PlatformFRect PlatformSegmentedControl::RectForSegment(int segment) const {
    if (!Valid(segment)) return {};
    const PlatformFRect b = Bounds();
    float fixed = 0;
    int flexible = 0;
    for (const Segment& s : fSegments) {
        fixed += s.width;
        if (s.width <= 0) ++flexible;
    }
    const float share = flexible ? std::max(0.f, (b.size.width - fixed) / float(flexible)) : 0;
    float x = b.origin.x;
    for (int i = 0; i < segment; ++i) {
        const Segment& s = fSegments[size_t(i)];
        x += s.width > 0 ? s.width : share;
    }
    const Segment& s = fSegments[size_t(segment)];
    // Whole pixels: the flexible shares round so that the segments tile the control.
    const float x0 = std::round(x), x1 = std::round(x + (s.width > 0 ? s.width : share));
    return PlatformMakeRect(x0, b.origin.y, x1 - x0, b.size.height);
}

int PlatformSegmentedControl::SegmentAt(PlatformFPoint p) const {
    for (int i = 0; i < SegmentCount(); ++i)
        if (RectForSegment(i).Contains(p)) return i;
    return -1;
}

void PlatformSegmentedControl::SizeToFit() {
    float total = 0;
    for (Segment& s : fSegments) {
        const float content = s.image.IsNull() ? float(std::ceil(PlatformTheme::TextWidth(fFont, s.label)))
                                               : float(s.image.Width());
        s.width = content + 20;
        total += s.width;
    }
    PlatformFRect f = Frame();
    f.size.width = total;
    f.size.height = std::max(f.size.height, PlatformTheme::kControlHeight);
    SetFrame(f);
}

void PlatformSegmentedControl::Draw(PlatformCGContext& c, PlatformFRect) {
    for (int i = 0; i < SegmentCount(); ++i) {
        c.SaveGState();
        DrawSegment(c, i, RectForSegment(i));
        c.RestoreGState();
    }
}

void PlatformSegmentedControl::DrawSegment(PlatformCGContext& c, int segment, PlatformFRect frame) {
    const Segment& seg = fSegments[size_t(segment)];
    PlatformThemeState s;
    s.enabled = PlatformControl::IsEnabled() && seg.enabled;
    s.pressed = fPressedSegment == segment;
    s.selected = seg.selected;
    s.focused = HasFocus() && fFocusSegment == segment;
    PlatformTheme::DrawSegment(c, frame, s, segment == 0, segment == SegmentCount() - 1);
    if (!seg.image.IsNull()) {
        const float w = std::min(float(seg.image.Width()), frame.size.width);
        const float h = std::min(float(seg.image.Height()), frame.size.height);
        PlatformTheme::DrawImage(c,
                                 PlatformMakeRect(std::floor(frame.origin.x + (frame.size.width - w) / 2),
                                                  std::floor(frame.origin.y + (frame.size.height - h) / 2), w,
                                                  h),
                                 seg.image, s.enabled ? 1.f : 0.5f);
        return;
    }
    PlatformTheme::DrawLabel(c, frame, fFont, PlatformTheme::TextColor(s.enabled), seg.label,
                             PlatformTextAlignment::Center);
}

void PlatformSegmentedControl::Choose(int segment) {
    if (!Valid(segment) || !fSegments[size_t(segment)].enabled || !PlatformControl::IsEnabled()) return;
    fFocusSegment = segment;
    switch (fMode) {
    case PlatformSegmentTracking::SelectOne:
        SetSelected(segment, true);
        break;
    case PlatformSegmentTracking::SelectAny:
        fSegments[size_t(segment)].selected = !fSegments[size_t(segment)].selected;
        fSelectedSegment = segment;
        break;
    case PlatformSegmentTracking::Momentary:
        fSelectedSegment = segment;
        break;
    }
    SetNeedsDisplay();
    SendAction();
    // A momentary segment is chosen only while the action runs.
    if (fMode == PlatformSegmentTracking::Momentary) {
        fSelectedSegment = -1;
        SetNeedsDisplay();
    }
}

PlatformAccessibleInfo PlatformSegmentedControl::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformControl::AccessibleInfo();
    info.role = PlatformAccessibleRole::Group;
    info.value = Valid(fSelectedSegment) ? fSegments[size_t(fSelectedSegment)].label : std::string();
    return info;
}

PlatformAccessibleInfo PlatformSegmentedControl::AccessibleItem(int segment) const {
    PlatformAccessibleInfo info;
    if (!Valid(segment)) return info;
    const auto& s = fSegments[size_t(segment)];
    info.role = fMode == PlatformSegmentTracking::Momentary ? PlatformAccessibleRole::PushButton
                                                             : PlatformAccessibleRole::RadioButton;
    info.name = s.label.empty() ? s.accessibleName : s.label;
    info.enabled = s.enabled && PlatformControl::IsEnabled();
    info.checkable = fMode != PlatformSegmentTracking::Momentary;
    info.checked = info.checkable && IsSelected(segment);
    if (info.enabled) info.actions = {"press", "click"};
    return info;
}

bool PlatformSegmentedControl::AccessibleItemAction(int segment, const std::string& action) {
    if ((action != "press" && action != "click") || !AccessibleItem(segment).enabled) return false;
    Choose(segment);
    return true;
}

void PlatformSegmentedControl::MouseDown(const PlatformEvent& e) {
    if (!PlatformControl::IsEnabled()) return;
    const int s = SegmentAt(ConvertFromWindow(e.where));
    fPressedSegment = IsEnabled(s) ? s : -1;
    SetNeedsDisplay();
}

void PlatformSegmentedControl::MouseDragged(const PlatformEvent& e) {
    if (fPressedSegment < 0) return;
    const int s = SegmentAt(ConvertFromWindow(e.where));
    // Shown pressed only while the pointer stays on the pressed segment.
    fPressed = s == fPressedSegment;
    SetNeedsDisplay();
}

void PlatformSegmentedControl::MouseUp(const PlatformEvent& e) {
    const int pressed = fPressedSegment;
    fPressedSegment = -1;
    fPressed = false;
    SetNeedsDisplay();
    if (pressed >= 0 && SegmentAt(ConvertFromWindow(e.where)) == pressed) Choose(pressed);
}

bool PlatformSegmentedControl::KeyDown(const PlatformEvent& e) {
    if (!PlatformControl::IsEnabled() || e.modifiers != 0 || fSegments.empty()) return false;
    if (e.ch == kLeft || e.ch == kRight) {
        // Segments that cannot be chosen are passed over; at either end the focus stays.
        const int step = e.ch == kLeft ? -1 : 1;
        for (int s = fFocusSegment + step; Valid(s); s += step)
            if (fSegments[size_t(s)].enabled) {
                fFocusSegment = s;
                break;
            }
        SetNeedsDisplay();
        return true;
    }
    if (e.ch == U' ') {
        Choose(fFocusSegment);
        return true;
    }
    return false;
}

std::string PlatformSegmentedControl::DumpValue() const {
    std::ostringstream out;
    out << "segments=" << fSegments.size() << " selected=" << fSelectedSegment;
    if (fMode == PlatformSegmentTracking::SelectAny) {
        out << " on=";
        bool first = true;
        for (int i = 0; i < SegmentCount(); ++i)
            if (fSegments[size_t(i)].selected) {
                out << (first ? "" : ",") << i;
                first = false;
            }
    }
    if (!PlatformControl::IsEnabled()) out << " disabled";
    return out.str();
}

// Static text

PlatformStaticText::PlatformStaticText(PlatformFRect frame, std::string text)
    : PlatformControl(frame), fColor(PlatformTheme::TextColor(true)) {
    PlatformControl::SetStringValue(std::move(text));
}

void PlatformStaticText::SetStringValue(std::string value) {
    PlatformControl::SetStringValue(std::move(value));
    if (fFitted) SizeToFit();
}

void PlatformStaticText::SetFont(PlatformTextStyle font) {
    PlatformControl::SetFont(std::move(font));
    if (fFitted) SizeToFit();
}

void PlatformStaticText::SetTextColor(PlatformRGBA color) {
    fColor = color;
    SetNeedsDisplay();
}

void PlatformStaticText::SetWraps(bool wraps) {
    fWraps = wraps;
    SetNeedsDisplay();
    if (fFitted) SizeToFit();
}

void PlatformStaticText::SetAlignment(PlatformTextAlignment alignment) {
    fAlignment = alignment;
    SetNeedsDisplay();
}

void PlatformStaticText::SetDrawsBackground(bool draws, PlatformRGBA color) {
    fDrawsBackground = draws;
    fBackground = color;
    SetNeedsDisplay();
}

void PlatformStaticText::SetBordered(bool bordered) {
    fBordered = bordered;
    SetNeedsDisplay();
}

std::vector<std::string> PlatformStaticText::Lines() const {
    std::vector<std::string> lines;
    const std::string text = StringValue();
    std::string::size_type start = 0;
    // Hard breaks first, then words to the width when wrapping.
    while (start <= text.size()) {
        const std::string::size_type end = text.find('\n', start);
        const std::string para =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!fWraps) {
            lines.push_back(para);
        } else {
            const float width = std::max(1.f, Bounds().size.width - 4);
            std::string line;
            std::istringstream words(para);
            std::string word;
            while (words >> word) {
                const std::string tried = line.empty() ? word : line + " " + word;
                if (!line.empty() && PlatformTheme::TextWidth(fFont, tried) > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = tried;
                }
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

void PlatformStaticText::SizeToFit() {
    if (!fFitted) fGivenWidth = Frame().size.width;
    fFitted = true;
    // Wrapped, the text takes the width it was given, not that of its longest line.
    if (fWraps && fGivenWidth > 0 && Frame().size.width != fGivenWidth) {
        PlatformFRect given = Frame();
        given.size.width = fGivenWidth;
        SetFrame(given);
    }
    const std::vector<std::string> lines = Lines();
    float width = 0;
    for (const std::string& line : lines)
        width = std::max(width, float(std::ceil(PlatformTheme::TextWidth(fFont, line))));
    const PlatformTextMetrics m = PlatformMeasureText(fFont, "Ag");
    PlatformFRect f = Frame();
    if (!fWraps) f.size.width = width + 4;
    f.size.height = std::ceil(float(m.ascent + m.descent) * float(lines.size())) + 2;
    SetFrame(f);
}

void PlatformStaticText::Draw(PlatformCGContext& c, PlatformFRect) {
    const PlatformFRect b = Bounds();
    if (fDrawsBackground) {
        c.SetRGBFillColor(fBackground);
        c.FillRect(b);
    }
    if (fBordered) {
        c.SetRGBStrokeColor(PlatformTheme::Border());
        c.SetLineWidth(1);
        c.StrokeRect(
            PlatformMakeRect(b.origin.x + 0.5f, b.origin.y + 0.5f, b.size.width - 1, b.size.height - 1));
    }
    const PlatformTextMetrics m = PlatformMeasureText(fFont, "Ag");
    const float lineHeight = float(std::ceil(m.ascent + m.descent));
    PlatformRGBA color = fColor;
    if (!IsEnabled()) color = PlatformTheme::TextColor(false);
    float y = b.origin.y + 1;
    c.SaveGState();
    c.ClipToRect(b);
    for (const std::string& line : Lines()) {
        PlatformTheme::DrawLabel(c, PlatformMakeRect(b.origin.x + 2, y, b.size.width - 4, lineHeight), fFont,
                                 color, line, fAlignment);
        y += lineHeight;
    }
    c.RestoreGState();
}

// Boxes

PlatformBox::PlatformBox(PlatformFRect frame)
    : PlatformView(frame), fContent(std::make_unique<PlatformView>()) {
    AddSubview(fContent.get());
    Layout();
}

PlatformBox::~PlatformBox() {
    fContent->RemoveFromSuperview();
}

void PlatformBox::SetBoxType(PlatformBoxType type) {
    fType = type;
    SetNeedsDisplay();
}

void PlatformBox::SetTitle(std::string title) {
    fTitle = std::move(title);
    Layout();
    SetNeedsDisplay();
}

void PlatformBox::SetShowsTitle(bool shows) {
    fShowsTitle = shows;
    Layout();
    SetNeedsDisplay();
}

void PlatformBox::Layout() {
    const PlatformFRect b = PlatformMakeRect(0, 0, Frame().size.width, Frame().size.height);
    const float top = fShowsTitle && !fTitle.empty() ? 20 : 6;
    fContent->SetFrame(PlatformMakeRect(b.origin.x + 6, b.origin.y + top, std::max(0.f, b.size.width - 12),
                                        std::max(0.f, b.size.height - top - 6)));
}

void PlatformBox::Draw(PlatformCGContext& c, PlatformFRect) {
    PlatformTheme::DrawBox(c, Bounds(), fShowsTitle ? std::string_view(fTitle) : std::string_view(),
                           fType == PlatformBoxType::Secondary);
}

std::string PlatformBox::DumpValue() const {
    std::string out = fType == PlatformBoxType::Secondary ? "secondary" : "primary";
    if (fShowsTitle) out += " \"" + fTitle + "\"";
    return out;
}

// Tab views

PlatformTabView::PlatformTabView(PlatformFRect frame) : PlatformView(frame) {}

PlatformTabView::~PlatformTabView() {
    for (Tab& t : fTabs)
        t.view->RemoveFromSuperview();
}

PlatformFRect PlatformTabView::ContentRect() const {
    const PlatformFRect b = Bounds();
    return PlatformMakeRect(b.origin.x + 1, b.origin.y + PlatformTheme::kTabHeight + 1,
                            std::max(0.f, b.size.width - 2),
                            std::max(0.f, b.size.height - PlatformTheme::kTabHeight - 2));
}

PlatformFRect PlatformTabView::TabRect(int index) const {
    if (index < 0 || index >= int(fTabs.size())) return {};
    float x = Bounds().origin.x;
    for (int i = 0; i <= index; ++i) {
        const float w =
            float(std::ceil(PlatformTheme::TextWidth(PlatformTheme::ControlFont(), fTabs[size_t(i)].label))) +
            28;
        if (i == index) return PlatformMakeRect(x, Bounds().origin.y, w, PlatformTheme::kTabHeight);
        x += w;
    }
    return {};
}

void PlatformTabView::InsertTab(int32_t identifier, std::string label, int index) {
    if (index < 0 || index > int(fTabs.size())) index = int(fTabs.size());
    Tab tab{identifier, std::move(label), std::make_unique<PlatformView>(ContentRect())};
    tab.view->SetAutoresizingMask(2 | 16);
    tab.view->SetHidden(true);
    AddSubview(tab.view.get());
    fTabs.insert(fTabs.begin() + index, std::move(tab));
    if (fSelected >= index) ++fSelected;
    // The first tab is chosen as it comes.
    if (fSelected < 0) {
        fSelected = index;
        fTabs[size_t(index)].view->SetHidden(false);
    }
    SetNeedsDisplay();
}

void PlatformTabView::RemoveTab(int index) {
    if (index < 0 || index >= int(fTabs.size())) return;
    fTabs[size_t(index)].view->RemoveFromSuperview();
    fTabs.erase(fTabs.begin() + index);
    if (fSelected == index) {
        fSelected = -1;
        if (!fTabs.empty()) SelectTab(std::min(index, int(fTabs.size()) - 1));
    } else if (fSelected > index) {
        --fSelected;
    }
    SetNeedsDisplay();
}

int PlatformTabView::IndexOfIdentifier(int32_t identifier) const {
    for (int i = 0; i < int(fTabs.size()); ++i)
        if (fTabs[size_t(i)].identifier == identifier) return i;
    return -1;
}

int32_t PlatformTabView::IdentifierAt(int index) const {
    return index >= 0 && index < int(fTabs.size()) ? fTabs[size_t(index)].identifier : 0;
}

void PlatformTabView::SetLabel(int index, std::string label) {
    if (index < 0 || index >= int(fTabs.size())) return;
    fTabs[size_t(index)].label = std::move(label);
    SetNeedsDisplay();
}

std::string PlatformTabView::Label(int index) const {
    return index >= 0 && index < int(fTabs.size()) ? fTabs[size_t(index)].label : std::string();
}

PlatformView* PlatformTabView::TabViewAt(int index) const {
    return index >= 0 && index < int(fTabs.size()) ? fTabs[size_t(index)].view.get() : nullptr;
}

void PlatformTabView::SelectTab(int index) {
    if (index < 0 || index >= int(fTabs.size())) return;
    if (fSelected >= 0 && fSelected < int(fTabs.size())) fTabs[size_t(fSelected)].view->SetHidden(true);
    fSelected = index;
    fTabs[size_t(index)].view->SetHidden(false);
    SetNeedsDisplay();
    if (fDidSelect) {
        auto fn = fDidSelect;
        PlatformGuardCallback("tab selection", [&] { fn(*this, index); });
    }
}

void PlatformTabView::FrameDidChange() {
    for (Tab& t : fTabs)
        t.view->SetFrame(ContentRect());
}

void PlatformTabView::Draw(PlatformCGContext& c, PlatformFRect) {
    const PlatformFRect b = Bounds();
    const PlatformFRect content = ContentRect();
    c.SetRGBFillColor(PlatformTheme::Border());
    c.FillRect(PlatformMakeRect(b.origin.x, content.origin.y - 1, b.size.width, 1));
    c.SetRGBStrokeColor(PlatformTheme::Border());
    c.SetLineWidth(1);
    c.StrokeRect(PlatformMakeRect(b.origin.x + 0.5f, content.origin.y - 0.5f, b.size.width - 1,
                                  b.MaxY() - content.origin.y));
    const bool focused = Window() && Window()->FirstResponder() == this;
    for (int i = 0; i < int(fTabs.size()); ++i) {
        PlatformThemeState s;
        s.selected = i == fSelected;
        s.focused = focused && i == fSelected;
        PlatformTheme::DrawTab(c, TabRect(i), fTabs[size_t(i)].label, s);
    }
}

void PlatformTabView::MouseDown(const PlatformEvent& e) {
    const PlatformFPoint p = ConvertFromWindow(e.where);
    for (int i = 0; i < int(fTabs.size()); ++i)
        if (TabRect(i).Contains(p)) {
            if (i != fSelected) SelectTab(i);
            return;
        }
}

bool PlatformTabView::KeyDown(const PlatformEvent& e) {
    if (e.modifiers != 0 || fTabs.empty()) return false;
    if (e.ch == kLeft && fSelected > 0)
        SelectTab(fSelected - 1);
    else if (e.ch == kRight && fSelected + 1 < int(fTabs.size()))
        SelectTab(fSelected + 1);
    else
        return e.ch == kLeft || e.ch == kRight;
    return true;
}

bool PlatformTabView::PerformKeyEquivalent(const PlatformEvent& e) {
    // Control with Tab or with the page keys, as the desktop's notebooks take them.
    const bool tab = e.ch == U'\t' || e.ch == 0x19 || e.ch == kPageUp || e.ch == kPageDown;
    if (!tab || !(e.modifiers & (kPlatformControlKey | kPlatformCmdKey)) || fTabs.size() < 2 || !IsVisibleInWindow())
        return false;
    const bool backward = e.ch == 0x19 || e.ch == kPageUp || (e.ch != kPageDown && (e.modifiers & kPlatformShiftKey));
    const int n = int(fTabs.size());
    SelectTab(((fSelected + (backward ? -1 : 1)) % n + n) % n);
    return true;
}

std::string PlatformTabView::DumpValue() const {
    std::ostringstream out;
    out << "tabs=";
    for (int i = 0; i < int(fTabs.size()); ++i)
        out << (i ? "," : "") << fTabs[size_t(i)].identifier;
    out << " selected=" << fSelected;
    return out.str();
}

// What screen readers are told

PlatformAccessibleInfo PlatformControl::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
    info.enabled = fEnabled;
    info.value = StringValue();
    // A control with no text of its own (a field, a picture) is named by its tool tip,
    // unless it was given a name.
    info.name = fAccessibleName.empty() ? fToolTip : fAccessibleName;
    return info;
}

PlatformAccessibleInfo PlatformButton::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformControl::AccessibleInfo();
    if (!fTitle.empty()) info.name = fTitle;
    info.value.clear();
    switch (fType) {
        case PlatformButtonType::Switch: info.role = PlatformAccessibleRole::CheckBox; break;
        case PlatformButtonType::Radio: info.role = PlatformAccessibleRole::RadioButton; break;
        default: info.role = PlatformAccessibleRole::PushButton; break;
    }
    info.checkable = fType != PlatformButtonType::MomentaryLight;
    info.checked = info.checkable && fState == 1;
    if (IsEnabled()) info.actions = {"press", "click"};
    return info;
}

bool PlatformButton::AccessibleAction(const std::string& action) {
    if ((action != "press" && action != "click") || !IsEnabled()) return false;
    PerformClick();
    return true;
}

PlatformAccessibleInfo PlatformTabView::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
    info.role = PlatformAccessibleRole::TabList;
    info.name = fAccessibleName.empty() ? Label(fSelected) : fAccessibleName;
    info.focusable = AcceptsFirstResponder();
    return info;
}

PlatformAccessibleInfo PlatformTabView::AccessibleItem(int index) const {
    PlatformAccessibleInfo info;
    if (index < 0 || index >= NumberOfTabs()) return info;
    info.role = PlatformAccessibleRole::Tab;
    info.name = Label(index);
    info.selected = index == fSelected;
    info.actions = {"press", "click"};
    return info;
}

bool PlatformTabView::AccessibleItemAction(int index, const std::string& action) {
    if ((action != "press" && action != "click") || index < 0 || index >= NumberOfTabs()) return false;
    SelectTab(index);
    return true;
}

PlatformAccessibleInfo PlatformPopUpButton::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformControl::AccessibleInfo();
    info.role = PlatformAccessibleRole::ComboBox;
    return info;
}

PlatformAccessibleInfo PlatformStaticText::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformControl::AccessibleInfo();
    info.role = PlatformAccessibleRole::Label;
    info.name = StringValue();
    info.value.clear();
    return info;
}

