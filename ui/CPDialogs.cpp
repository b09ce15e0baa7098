#include "ui/CPDialogs.h"

#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformAlert.h"
#include "platform/kit/PlatformPromptPanel.h"
#include "ui/CPPrintDialogs.h"

#include <algorithm>
#include <cstdint>

namespace {

enum { kButtonStrings = 257, kYesIndex = 1, kNoIndex = 2, kOKIndex = 3, kCancelIndex = 4 };

std::string ButtonTitle(short index) {
    CPString title(short(kButtonStrings), index);
    return PlatformMacRomanToUTF8(std::string_view(title.Chars(), title.GetLength()));
}

// One panel run to its end: true when the first button answered.
bool RunPanel(const PlatformMessage& message, PlatformAlertStyle style, short first, short second) {
    PlatformAlert alert;
    alert.AddButton(ButtonTitle(first));
    if (second) {
        alert.AddButton(ButtonTitle(second));
        alert.SetButtonKeyEquivalent(0, "\r");
        alert.SetButtonKeyEquivalent(1, "\x1b");
    }
    alert.SetMessageText(PlatformMacRomanToUTF8(message.text));
    alert.SetAlertStyle(style);
    return alert.RunModal() == kPlatformAlertFirstButtonReturn;
}

} // namespace

namespace {

enum { kPromptWidth = 44, kMaxInputLength = 255 };

// A prompt panel with the message broken into lines and OK and Cancel titled.
void PreparePrompt(PlatformPromptPanel& panel, const PlatformMessage& m) {
    CPString prompt(m.text.c_str());
    CPStrCut(prompt, kPromptWidth);
    std::string text(prompt.Chars(), prompt.GetLength());
    std::replace(text.begin(), text.end(), '\r', '\n');
    panel.SetPrompt(PlatformMacRomanToUTF8(text));
    panel.SetButtonTitles(ButtonTitle(kOKIndex), ButtonTitle(kCancelIndex));
    panel.SetMaxLength(kMaxInputLength);
    // Answers are kept in Mac Roman: a character it lacks is refused as it is typed.
    panel.SetTextFilter([](const std::string& utf8) {
        std::string macRoman;
        return PlatformUTF8ToMacRoman(utf8, macRoman);
    });
}

} // namespace

bool CPAlertPanelInteraction::AskText(const PlatformMessage& m, std::string& text) {
    PlatformPromptPanel panel(PlatformPromptKind::Text);
    PreparePrompt(panel, m);
    panel.SetValue(PlatformMacRomanToUTF8(text));
    if (!panel.RunModal()) return false;
    std::string answer;
    if (!PlatformUTF8ToMacRoman(panel.Value(), answer)) return false;
    text = std::move(answer);
    return true;
}

bool CPAlertPanelInteraction::AskPassword(const PlatformMessage& m, std::string& password) {
    PlatformPromptPanel panel(PlatformPromptKind::Secure);
    PreparePrompt(panel, m);
    bool ok = panel.RunModal();
    if (ok) {
        std::string typed = panel.Value();
        ok = PlatformUTF8ToMacRoman(typed, password);
        std::fill(typed.begin(), typed.end(), '\0');
    }
    panel.ClearValue();
    return ok;
}

bool CPAlertPanelInteraction::AskNumber(const PlatformMessage& m, int32_t& value, int32_t min, int32_t max) {
    PlatformPromptPanel panel(PlatformPromptKind::Number);
    PreparePrompt(panel, m);
    panel.SetBounds(min, max);
    panel.SetValue(std::to_string(value));
    if (!panel.RunModal()) return false;
    const std::optional<int32_t> n = panel.NumberValue();
    if (!n) return false;
    value = *n;
    return true;
}

bool CPAlertPanelInteraction::PageSetupDialog(PlatformPageSetupChoice& choice) {
    return CPRunPageSetupDialog(choice);
}

bool CPAlertPanelInteraction::PrintDialog(int totalPages, const std::vector<std::string>& printers,
                                          PlatformPrintChoice& choice) {
    return CPRunPrintDialog(totalPages, printers, choice);
}

void CPAlertPanelInteraction::Alert(const PlatformMessage& m) {
    RunPanel(m, PlatformAlertStyle::Warning, kOKIndex, 0);
}

void CPAlertPanelInteraction::Warning(const PlatformMessage& m) {
    RunPanel(m, PlatformAlertStyle::Warning, kOKIndex, 0);
}

void CPAlertPanelInteraction::Message(const PlatformMessage& m) {
    RunPanel(m, PlatformAlertStyle::Informational, kOKIndex, 0);
}

bool CPAlertPanelInteraction::YesNo(const PlatformMessage& m) {
    return RunPanel(m, PlatformAlertStyle::Question, kYesIndex, kNoIndex);
}

bool CPAlertPanelInteraction::Confirm(const PlatformMessage& m) {
    return RunPanel(m, PlatformAlertStyle::Question, kOKIndex, kCancelIndex);
}
