#include "platform/kit/PlatformAlert.h"
#include "platform/FalseRestrict.h"

#include "platform/gfx/PlatformText.h"
#include "platform/kit/PlatformTheme.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWidth = 420, kMargin = 20, kIcon = 48, kButtonHeight = PlatformTheme::kButtonHeight, kButtonGap = 10;
const PlatformRGBA kText{0.18f, 0.20f, 0.21f, 1},
    kBorder{0.80f, 0.78f, 0.76f, 1}, kButtonFace{0.96f, 0.96f, 0.95f, 1}, kPressedFace{0.84f, 0.83f, 0.82f, 1},
    kAccent{0.21f, 0.52f, 0.89f, 1}, kWarning{0.96f, 0.76f, 0.07f, 1}, kCritical{0.88f, 0.11f, 0.14f, 1};

PlatformTextStyle Style(double size, bool bold) {
    PlatformTextStyle s;
    s.size = size;
    s.bold = bold;
    return s;
}

// Greedy word wrap to a width; explicit line breaks kept.
std::vector<std::string> Wrap(const std::string& text, const PlatformTextStyle& style, float width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        size_t i = 0;
        while (i < paragraph.size()) {
            size_t j = paragraph.find(' ', i);
            if (j == std::string::npos) j = paragraph.size();
            const std::string word = paragraph.substr(i, j - i);
            const std::string tried = line.empty() ? word : line + " " + word;
            if (!line.empty() && PlatformMeasureText(style, tried).width > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = tried;
            }
            i = j + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Text in a flipped view: glyphs upright, the position on the baseline.
void DrawText(PlatformCGContext& c, const PlatformTextStyle& style, float x, float y, const std::string& text) {
    c.SetTextMatrix({1, 0, 0, -1, 0, 0});
    c.SetTextPosition(x, y);
    c.ShowText(style, text);
}

void RoundedRect(PlatformCGContext& c, PlatformFRect r, float radius) {
    c.BeginPath();
    c.MoveToPoint(r.MinX() + radius, r.MinY());
    c.AddArcToPoint(r.MaxX(), r.MinY(), r.MaxX(), r.MaxY(), radius);
    c.AddArcToPoint(r.MaxX(), r.MaxY(), r.MinX(), r.MaxY(), radius);
    c.AddArcToPoint(r.MinX(), r.MaxY(), r.MinX(), r.MinY(), radius);
    c.AddArcToPoint(r.MinX(), r.MinY(), r.MaxX(), r.MinY(), radius);
    c.ClosePath();
}

}  // namespace

class PlatformAlert::Button : public PlatformView {
public:
    Button(PlatformAlert& alert, std::string title) : fAlert(alert), fTitle(std::move(title)) {}
    std::string ClassName() const override { return "PlatformAlertButton"; }
    std::string DumpValue() const override { return fTitle + (fKey == "\r" ? " [Return]" : fKey == "\x1b" ? " [Escape]" : ""); }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        const PlatformFRect r = PlatformMakeRect(0.5f, 0.5f, Frame().size.width - 1, Frame().size.height - 1);
        const bool isDefault = fKey == "\r";
        RoundedRect(c, r, 5);
        c.SetRGBFillColor(fPressed ? kPressedFace : isDefault ? kAccent : kButtonFace);
        c.FillPath();
        RoundedRect(c, r, 5);
        c.SetRGBStrokeColor(isDefault ? kAccent : kBorder);
        c.SetLineWidth(1);
        c.StrokePath();
        const PlatformTextStyle style = Style(13, isDefault);
        const PlatformTextMetrics m = PlatformMeasureText(style, fTitle);
        c.SetRGBFillColor(isDefault && !fPressed ? PlatformRGBA{1, 1, 1, 1} : kText);
        DrawText(c, style, std::round((Frame().size.width - float(m.width)) / 2),
                 std::round((Frame().size.height + float(m.ascent) - float(m.descent)) / 2), fTitle);
    }
    void MouseDown(const PlatformEvent&) override {
        fPressed = true;
        SetNeedsDisplay();
    }
    void MouseDragged(const PlatformEvent& e) override {
        const bool inside = FrameInWindow().Contains(e.where);
        if (inside != fPressed) {
            fPressed = inside;
            SetNeedsDisplay();
        }
    }
    void MouseUp(const PlatformEvent& e) override {
        fPressed = false;
        SetNeedsDisplay();
        if (FrameInWindow().Contains(e.where)) fAlert.Choose(Index());
    }
    PlatformAccessibleInfo AccessibleInfo() const override {
        PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
        info.role = PlatformAccessibleRole::PushButton;
        info.name = fTitle;
        info.actions = {"press", "click"};
        return info;
    }
    // A reader's press answers as a click does.
    bool AccessibleAction(const std::string& action) override {
        if (action != "press" && action != "click") return false;
        fAlert.Choose(Index());
        return true;
    }
    int Index() const {
        for (size_t i = 0; i < fAlert.fButtons.size(); ++i)
            if (fAlert.fButtons[i].get() == this) return int(i);
        return -1;
    }

    PlatformAlert& fAlert;
    std::string fTitle;
    std::string fKey;
    bool fPressed = false;
};

class PlatformAlert::Content : public PlatformView {
public:
    explicit Content(PlatformAlert& alert) : fAlert(alert) {}
    std::string ClassName() const override { return "PlatformAlert"; }
    std::string DumpValue() const override { return fAlert.fMessage; }
    // Read as an alert named by its message, holding its texts, then its buttons.
    PlatformAccessibleInfo AccessibleInfo() const override {
        PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
        info.role = PlatformAccessibleRole::Alert;
        info.name = fAlert.fMessage;
        info.value = fAlert.fInformative;
        return info;
    }
    int AccessibleItemCount() const override { return int(Texts().size()); }
    PlatformAccessibleInfo AccessibleItem(int index) const override {
        PlatformAccessibleInfo info;
        const auto texts = Texts();
        if (index < 0 || size_t(index) >= texts.size()) return info;
        info.role = PlatformAccessibleRole::Label;
        info.name = texts[size_t(index)];
        return info;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const std::string* t : {&fAlert.fMessage, &fAlert.fInformative})
            if (!t->empty()) texts.push_back(*t);
        return texts;
    }
    bool AcceptsFirstResponder() const override { return true; }
    bool KeyDown(const PlatformEvent& e) override {
        // Return and Enter answer the Return button, Escape (and command-period) the Escape one.
        std::string key;
        if (e.ch == '\r' || e.ch == 3) key = "\r";
        else if (e.ch == 27 || (e.ch == '.' && (e.modifiers & kPlatformCmdKey))) key = "\x1b";
        if (key.empty()) return false;
        for (const auto& b : fAlert.fButtons)
            if (b->fKey == key) {
                fAlert.Choose(b->Index());
                return true;
            }
        return false;
    }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor(PlatformTheme::WindowBackground());
        c.FillRect(PlatformMakeRect(0, 0, Frame().size.width, Frame().size.height));
        // The badge: a disc in the style's colour with an exclamation, an "i" or a "?".
        const PlatformFRect badge = PlatformMakeRect(kMargin, kMargin, kIcon, kIcon);
        c.BeginPath();
        c.AddEllipseInRect(badge);
        c.SetRGBFillColor(fAlert.fStyle == PlatformAlertStyle::Critical    ? kCritical
                          : fAlert.fStyle == PlatformAlertStyle::Warning ? kWarning
                                                                          : kAccent);
        c.FillPath();
        const std::string mark = fAlert.fStyle == PlatformAlertStyle::Informational ? "i"
                                 : fAlert.fStyle == PlatformAlertStyle::Question    ? "?"
                                                                                    : "!";
        const PlatformTextStyle markStyle = Style(30, true);
        const PlatformTextMetrics mm = PlatformMeasureText(markStyle, mark);
        c.SetRGBFillColor({1, 1, 1, 1});
        DrawText(c, markStyle, std::round(badge.MinX() + (kIcon - float(mm.width)) / 2),
                 std::round(badge.MinY() + (kIcon + float(mm.ascent) - float(mm.descent)) / 2), mark);

        c.SetRGBFillColor(kText);
        float y = kMargin;
        const float x = kMargin * 2 + kIcon, width = Frame().size.width - x - kMargin;
        for (const auto& [text, style] : {std::pair{fAlert.fMessage, Style(13, true)},
                                           std::pair{fAlert.fInformative, Style(11, false)}}) {
            if (text.empty()) continue;
            const PlatformTextMetrics m = PlatformMeasureText(style, "Xg");
            for (const std::string& line : Wrap(text, style, width)) {
                y += float(m.ascent);
                DrawText(c, style, x, std::round(y), line);
                y += float(m.descent) + 2;
            }
            y += 8;
        }
    }
    // The height the texts need.
    float TextHeight() const {
        float h = 0;
        const float width = Frame().size.width - kMargin * 3 - kIcon;
        for (const auto& [text, style] : {std::pair{fAlert.fMessage, Style(13, true)},
                                           std::pair{fAlert.fInformative, Style(11, false)}}) {
            if (text.empty()) continue;
            const PlatformTextMetrics m = PlatformMeasureText(style, "Xg");
            h += float(Wrap(text, style, width).size()) * float(m.ascent + m.descent + 2) + 8;
        }
        return h;
    }

    PlatformAlert& fAlert;
};

PlatformAlert::PlatformAlert() : fContent(std::make_unique<Content>(*this)) {}

PlatformAlert::~PlatformAlert() {
    if (fWindow) fWindow->Close();
    fWindow.reset();
}

int PlatformAlert::AddButton(std::string title) {
    fButtons.push_back(std::make_unique<Button>(*this, std::move(title)));
    fContent->AddSubview(fButtons.back().get());
    // The first button answers Return until another takes it.
    KAMBRIO_FALSE_RESTRICT_BEGIN
    if (fButtons.size() == 1) fButtons[0]->fKey = "\r";
    KAMBRIO_FALSE_RESTRICT_END
    return int(fButtons.size()) - 1;
}

void PlatformAlert::SetButtonKeyEquivalent(int index, std::string key) {
    if (index < 0 || index >= ButtonCount()) return;
    if (!key.empty())
        for (auto& b : fButtons)
            if (b->fKey == key) b->fKey.clear();
    fButtons[size_t(index)]->fKey = std::move(key);
}

void PlatformAlert::Layout() {
    if (fButtons.empty()) AddButton("OK");
    fContent->SetFrame(PlatformMakeRect(0, 0, kWidth, 200));
    const float textHeight = std::max(kIcon, fContent->TextHeight());
    const float height = std::ceil(kMargin + textHeight + 12 + kButtonHeight + kMargin);
    fContent->SetFrame(PlatformMakeRect(0, 0, kWidth, height));
    // Right to left: the first button at the right edge.
    float right = kWidth - kMargin;
    for (const auto& b : fButtons) {
        const float w = std::max(86.0f, std::ceil(float(PlatformMeasureText(Style(13, true), b->fTitle).width)) + 28);
        b->SetFrame(PlatformMakeRect(right - w, height - kMargin - kButtonHeight, w, kButtonHeight));
        right -= w + kButtonGap;
    }
    const PlatformFRect screen = PlatformWindowServer::Shared().VisibleScreenFrame();
    const PlatformFRect frame = PlatformMakeRect(std::floor(screen.MinX() + (screen.size.width - kWidth) / 2),
                                                 std::floor(screen.MinY() + screen.size.height / 4), kWidth, height);
    if (!fWindow) {
        fWindow = std::make_unique<PlatformWindow>(PlatformWindowKind::ModalPanel, frame, Title());
        fWindow->SetContentView(fContent.get());
    } else {
        fWindow->SetFrame(frame);
    }
    fWindow->MakeFirstResponder(fContent.get());
}

std::string PlatformAlert::Title() const {
    if (!fTitle.empty()) return fTitle;
    switch (fStyle) {
        case PlatformAlertStyle::Question: return "Question";
        case PlatformAlertStyle::Informational: return "Information";
        case PlatformAlertStyle::Critical: return "Erreur";
        case PlatformAlertStyle::Warning: break;
    }
    return "Attention";
}

void PlatformAlert::Choose(int index) {
    if (index < 0 || !fWindow || PlatformWindowServer::Shared().ModalWindow() != fWindow.get()) return;
    PlatformEventPump::Shared().StopModal(kPlatformAlertFirstButtonReturn + index);
}

int PlatformAlert::RunModal() {
    Layout();
    return PlatformWindow::RunModalOnce(fWindow);
}
