// A modal panel that asks for one value: a prompt above one edit field (text, hidden
// text or a whole number, optionally within bounds), OK answering Return and Cancel
// answering Escape. A number field takes only what can make a number, and OK does not
// end the panel while the field holds no number or one outside the bounds (a beep,
// the text selected for typing over).
#pragma once

#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class PlatformPromptKind { Text, Secure, Number };

class PlatformPromptPanel {
public:
    explicit PlatformPromptPanel(PlatformPromptKind kind);
    ~PlatformPromptPanel();
    PlatformPromptPanel(const PlatformPromptPanel&) = delete;
    PlatformPromptPanel& operator=(const PlatformPromptPanel&) = delete;

    PlatformPromptKind Kind() const { return fKind; }
    // Line breaks in the prompt are kept; the field is called by it.
    void SetPrompt(std::string utf8);
    // The panel's window title ("Question" by default).
    void SetTitle(std::string utf8) { fTitle = std::move(utf8); }
    void SetButtonTitles(std::string ok, std::string cancel);
    // Text and hidden fields: the most characters the field takes (0: no limit).
    void SetMaxLength(size_t characters) { fMaxLength = characters; }
    // Text and hidden fields: a change that would leave a text this refuses is not made
    // (characters the program cannot keep).
    void SetTextFilter(std::function<bool(const std::string&)> accepts) { fAccepts = std::move(accepts); }
    // Number fields: the accepted range (inclusive).
    void SetBounds(int32_t min, int32_t max);
    // The field's starting text.
    void SetValue(std::string utf8);
    // The field's text (after RunModal, as it was when the panel ended).
    std::string Value() const;
    // Forgets the field's text (a password once read).
    void ClearValue();

    // The number the field holds when it is one within the bounds.
    std::optional<int32_t> NumberValue() const;

    // Shows the panel in front of everything and runs it until OK or Cancel; true for OK.
    bool RunModal();
    // The panel while it runs (tests, scripts), else null.
    PlatformWindow* Window() const { return fWindow.get(); }
    PlatformTextField& Field() { return *fField; }
    // Lays the panel out (done by RunModal); public for pictures of the panel.
    void Layout();

private:
    class Content;
    void Answer(bool ok);
    bool AcceptsChange(size_t start, size_t length, const std::string& replacement) const;

    PlatformPromptKind fKind;
    std::string fTitle = "Question";
    size_t fMaxLength = 0;
    int32_t fMin = INT32_MIN, fMax = INT32_MAX;
    std::function<bool(const std::string&)> fAccepts;
    std::unique_ptr<Content> fContent;
    std::unique_ptr<PlatformStaticText> fPrompt;
    std::unique_ptr<PlatformTextField> fField;
    std::unique_ptr<PlatformButton> fOK;
    std::unique_ptr<PlatformButton> fCancel;
    std::unique_ptr<PlatformWindow> fWindow;
};
