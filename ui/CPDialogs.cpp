#include "ui/CPDialogs.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformAlert.h"
#include "platform/kit/PlatformPromptPanel.h"
#include "ui/CPPrintDialogs.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <cstdio>

namespace {

PlatformMessage Message(short listId, short index, const unsigned char* text) {
    PlatformMessage m;
    m.listId = listId;
    m.index = index;
    m.text.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    return m;
}

PlatformMessage ListMessage(short listId, short index) {
    return CPListMessage(listId, index);
}

} // namespace

PlatformMessage CPListMessage(short listId, short index, const unsigned char* p1) {
    const CPString text(listId, index);
    PlatformMessage message = Message(listId, index, text);
    if (!p1) return message;
    const std::string value(reinterpret_cast<const char*>(p1 + 1), p1[0]);
    for (size_t at = message.text.find("^1"); at != std::string::npos; at = message.text.find("^1", at + value.size()))
        message.text.replace(at, 2, value);
    return message;
}

void CPAlertDialog(short listId, short index) {
    PlatformUI().Alert(ListMessage(listId, index));
}

void CPAlertDialog(const unsigned char* text) {
    PlatformUI().Warning(Message(0, 0, text));
}

void CPErrorDialog(short code, const unsigned char* text) {
    CPString message{short(kCPErrorDialogStrings), short(kCPErrorPrefixIndex)};
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", code);
    CPStrConcat(message, CPString(digits));
    CPStrConcat(message, CPString(short(kCPErrorDialogStrings), short(kCPErrorMiddleIndex)));
    CPStrConcat(message, text);
    unsigned char* m = message;
    if (m[0] >= 2 && m[m[0] - 1] == ' ') m[m[0] - 1] = 0xCA;
    PlatformMessage pm = Message(kCPErrorDialogStrings, kCPErrorPrefixIndex, message);
    PlatformUI().Alert(pm);
}

void CPErrorDialog(short code, short listId, short index) {
    CPErrorDialog(code, CPString(listId, index));
}

namespace {

// Copies an answer into a length-prefixed string of at most 255 characters.
void CopyAnswer(const std::string& answer, unsigned char* out) {
    const size_t n = std::min<size_t>(answer.size(), 255);
    out[0] = uint8_t(n);
    for (size_t i = 0; i < n; ++i) out[i + 1] = uint8_t(answer[i]);
}

bool AskText(const PlatformMessage& prompt, unsigned char* text) {
    std::string answer(reinterpret_cast<const char*>(text + 1), text[0]);
    if (!PlatformUI().AskText(prompt, answer)) return false;
    CopyAnswer(answer, text);
    return true;
}

bool AskPassword(const PlatformMessage& prompt, unsigned char* password) {
    std::string answer;
    const bool ok = PlatformUI().AskPassword(prompt, answer);
    if (ok) CopyAnswer(answer, password);
    std::fill(answer.begin(), answer.end(), '\0');
    return ok;
}

} // namespace

bool CPAskDialog(short listId, short index, unsigned char* text) {
    return CPAskDialog(listId, index, nullptr, text);
}

bool CPAskDialog(short listId, short index, const unsigned char* value, unsigned char* text) {
    CPString prompt(listId, index);
    if (value) CPStrInsertVar(prompt, 1, value);
    return AskText(Message(listId, index, prompt), text);
}

bool CPAskDialog(const unsigned char* prompt, unsigned char* text) {
    return AskText(Message(0, 0, prompt), text);
}

bool CPAskPasswordDialog(const unsigned char* prompt, unsigned char* password) {
    return AskPassword(Message(0, 0, prompt), password);
}

bool CPAskPasswordDialog(short listId, short index, unsigned char* password) {
    return AskPassword(ListMessage(listId, index), password);
}

bool CPAskLongDialog(const unsigned char* prompt, int32_t& value) {
    return CPAskMinMaxLongDialog(prompt, value, INT32_MIN, INT32_MAX);
}

bool CPAskLongDialog(short listId, short index, int32_t& value) {
    return CPAskMinMaxLongDialog(listId, index, value, INT32_MIN, INT32_MAX);
}

bool CPAskMinMaxLongDialog(const unsigned char* prompt, int32_t& value, int32_t min, int32_t max) {
    return PlatformUI().AskNumber(Message(0, 0, prompt), value, min, max);
}

bool CPAskMinMaxLongDialog(short listId, short index, int32_t& value, int32_t min, int32_t max) {
    return PlatformUI().AskNumber(ListMessage(listId, index), value, min, max);
}

bool CPYesOrNotDialog(short listId, short index) {
    return PlatformUI().YesNo(ListMessage(listId, index));
}

bool CPYesOrNotDialog(const unsigned char* text) {
    return PlatformUI().YesNo(Message(0, 0, text));
}

void CPMessageDialog(short listId, short index) {
    PlatformUI().Message(ListMessage(listId, index));
}

void CPMessageDialog(const unsigned char* text) {
    PlatformUI().Message(Message(0, 0, text));
}

bool CPConfirmDialog(short listId, short index) {
    return PlatformUI().Confirm(ListMessage(listId, index));
}

bool CPConfirmDialog(const unsigned char* text) {
    return PlatformUI().Confirm(Message(0, 0, text));
}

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

void CPRunReportingFailure(short listId, short index, const std::function<void()>& work) {
    try {
        work();
    } catch (const CPException& e) {
        if (e.GetError() != 0) CPErrorDialog(e.GetError(), listId, index);
        throw CPException(short(0));
    } catch (short code) {
        if (code != 0) CPErrorDialog(code, listId, index);
        throw CPException(short(0));
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // Any other failure of the work is told by the caller's text.
        CPAlertDialog(listId, index);
        throw CPException(short(0));
    }
}
