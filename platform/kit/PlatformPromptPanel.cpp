#include "platform/kit/PlatformPromptPanel.h"

#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformTheme.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kMinWidth = 380, kMargin = 20, kFieldHeight = 22, kButtonWidth = 86, kButtonHeight = 24,
                kGap = 12;

// A number being typed: an optional minus sign, then digits.
bool IsNumberInProgress(std::u32string_view text) {
    size_t i = !text.empty() && text[0] == U'-' ? 1 : 0;
    if (text.size() - i > 10) return false;  // more digits than a 32-bit number has
    for (; i < text.size(); ++i)
        if (text[i] < U'0' || text[i] > U'9') return false;
    return true;
}

}  // namespace

class PlatformPromptPanel::Content : public PlatformView {
public:
    explicit Content(PlatformPromptPanel& panel) : fPanel(panel) {}
    std::string ClassName() const override { return "PlatformPromptPanel"; }
    bool AcceptsFirstResponder() const override { return true; }
    bool KeyDown(const PlatformEvent& e) override {
        if (e.ch == U'\r' || e.ch == 3) {
            fPanel.Answer(true);
            return true;
        }
        if (e.ch == 27 || (e.ch == U'.' && (e.modifiers & kPlatformCmdKey))) {
            fPanel.Answer(false);
            return true;
        }
        return false;
    }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor(PlatformTheme::WindowBackground());
        c.FillRect(Bounds());
    }

private:
    PlatformPromptPanel& fPanel;
};

PlatformPromptPanel::PlatformPromptPanel(PlatformPromptKind kind)
    : fKind(kind),
      fContent(std::make_unique<Content>(*this)),
      fPrompt(std::make_unique<PlatformStaticText>()),
      fField(kind == PlatformPromptKind::Secure ? std::make_unique<PlatformSecureTextField>()
                                                : std::make_unique<PlatformTextField>()),
      fOK(std::make_unique<PlatformButton>(PlatformFRect{}, "OK")),
      fCancel(std::make_unique<PlatformButton>(PlatformFRect{}, "Annuler")) {
    PlatformTextStyle font;
    font.size = 12;
    fPrompt->SetFont(font);
    fField->SetFont(font);
    if (kind == PlatformPromptKind::Number) fField->SetAlignment(PlatformTextAlignment::Right);
    fField->SetDidBecomeFirstResponder([this](PlatformTextField& field) {
        if (PlatformFieldEditor* editor = field.CurrentEditor())
            editor->shouldChange = [this](size_t start, size_t length, const std::string& replacement) {
                return AcceptsChange(start, length, replacement);
            };
    });
    // Return in the field is OK.
    fField->SetAction([this](PlatformControl&) { Answer(true); });
    fOK->SetKeyEquivalent("\r");
    fOK->SetAction([this](PlatformControl&) { Answer(true); });
    fCancel->SetKeyEquivalent("\x1b");
    fCancel->SetAction([this](PlatformControl&) { Answer(false); });
    for (PlatformView* v : {static_cast<PlatformView*>(fPrompt.get()), static_cast<PlatformView*>(fField.get()),
                            static_cast<PlatformView*>(fCancel.get()), static_cast<PlatformView*>(fOK.get())})
        fContent->AddSubview(v);
}

PlatformPromptPanel::~PlatformPromptPanel() {
    if (fWindow) fWindow->Close();
    fWindow.reset();
    ClearValue();
}

void PlatformPromptPanel::SetPrompt(std::string utf8) {
    fField->SetAccessibleName(utf8);
    fPrompt->SetStringValue(std::move(utf8));
}

void PlatformPromptPanel::SetButtonTitles(std::string ok, std::string cancel) {
    fOK->SetTitle(std::move(ok));
    fCancel->SetTitle(std::move(cancel));
}

void PlatformPromptPanel::SetBounds(int32_t min, int32_t max) {
    fMin = std::min(min, max);
    fMax = std::max(min, max);
}

void PlatformPromptPanel::SetValue(std::string utf8) { fField->SetStringValue(std::move(utf8)); }

std::string PlatformPromptPanel::Value() const { return fField->StringValue(); }

void PlatformPromptPanel::ClearValue() { fField->SetStringValue({}); }

std::optional<int32_t> PlatformPromptPanel::NumberValue() const { return PlatformParseNumber(Value(), fMin, fMax); }

bool PlatformPromptPanel::AcceptsChange(size_t start, size_t length, const std::string& replacement) const {
    const PlatformFieldEditor* editor = fField->CurrentEditor();
    if (!editor) return true;
    std::u32string text = PlatformTextBuffer::Decode(editor->Text());
    text.replace(std::min(start, text.size()), length, PlatformTextBuffer::Decode(replacement));
    if (fKind == PlatformPromptKind::Number) return IsNumberInProgress(text);
    if (fMaxLength != 0 && text.size() > fMaxLength) return false;
    return !fAccepts || fAccepts(PlatformTextBuffer::Encode(text));
}

void PlatformPromptPanel::Layout() {
    fPrompt->SetFrame(PlatformMakeRect(kMargin, kMargin, 10, 10));
    fPrompt->SizeToFit();
    const float width = std::max(kMinWidth, std::ceil(fPrompt->Frame().size.width) + 2 * kMargin);
    const float fieldTop = fPrompt->Frame().MaxY() + 8;
    fField->SetFrame(PlatformMakeRect(kMargin, fieldTop, width - 2 * kMargin, kFieldHeight));
    const float buttonTop = fieldTop + kFieldHeight + kGap + 4;
    fOK->SetFrame(PlatformMakeRect(width - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight));
    fCancel->SetFrame(
        PlatformMakeRect(width - kMargin - 2 * kButtonWidth - kGap, buttonTop, kButtonWidth, kButtonHeight));
    const float height = buttonTop + kButtonHeight + kMargin;
    fContent->SetFrame(PlatformMakeRect(0, 0, width, height));
    const PlatformFRect screen = PlatformWindowServer::Shared().VisibleScreenFrame();
    const PlatformFRect frame = PlatformMakeRect(std::floor(screen.MinX() + (screen.size.width - width) / 2),
                                                 std::floor(screen.MinY() + screen.size.height / 4), width, height);
    if (!fWindow) {
        fWindow = std::make_unique<PlatformWindow>(PlatformWindowKind::ModalPanel, frame, fTitle);
        fWindow->SetContentView(fContent.get());
    } else {
        fWindow->SetFrame(frame);
    }
    if (!fWindow->MakeFirstResponder(fField.get())) fWindow->MakeFirstResponder(fContent.get());
}

void PlatformPromptPanel::Answer(bool ok) {
    if (!fWindow || PlatformWindowServer::Shared().ModalWindow() != fWindow.get()) return;
    if (ok && fKind == PlatformPromptKind::Number && !NumberValue()) {
        // Refused: the panel stays, the text ready to be typed over.
        PlatformBeep();
        fWindow->MakeFirstResponder(fField.get());
        if (PlatformFieldEditor* editor = fField->CurrentEditor()) editor->SelectAll();
        fField->SetNeedsDisplay();
        return;
    }
    PlatformEventPump::Shared().StopModal(ok ? 1 : 0);
}

bool PlatformPromptPanel::RunModal() {
    Layout();
    return PlatformWindow::RunModalOnce(fWindow) == 1;
}
