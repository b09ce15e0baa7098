// Alert panels: a message, an informative text and buttons, run as a modal window.
// The first button added sits at the right and answers Return unless another button
// takes it; a button may take Escape. RunModal answers 1000 for the first button,
// 1001 for the second, and so on.
#pragma once

#include "platform/wm/PlatformWindow.h"

#include <memory>
#include <string>
#include <vector>

// Question: a choice asked of the user (yes or no, go on or cancel), shown with a "?".
enum class PlatformAlertStyle { Warning = 0, Informational = 1, Critical = 2, Question = 3 };

constexpr int kPlatformAlertFirstButtonReturn = 1000;

class PlatformAlert {
public:
    PlatformAlert();
    ~PlatformAlert();
    PlatformAlert(const PlatformAlert&) = delete;
    PlatformAlert& operator=(const PlatformAlert&) = delete;

    void SetMessageText(std::string utf8) { fMessage = std::move(utf8); }
    const std::string& MessageText() const { return fMessage; }
    void SetInformativeText(std::string utf8) { fInformative = std::move(utf8); }
    void SetAlertStyle(PlatformAlertStyle style) { fStyle = style; }
    PlatformAlertStyle AlertStyle() const { return fStyle; }
    // The panel's window title; by default one the style gives ("Question", "Attention"…).
    void SetTitle(std::string utf8) { fTitle = std::move(utf8); }
    std::string Title() const;
    // Answers the button's index (from 0).
    int AddButton(std::string title);
    int ButtonCount() const { return int(fButtons.size()); }
    // "\r" for Return, "\x1b" for Escape; empty for none. Taking a key from one button
    // takes it from the others.
    void SetButtonKeyEquivalent(int index, std::string key);

    // Shows the panel in front of everything, runs it until a button is chosen, then
    // closes it. With no button, an OK button is added first.
    int RunModal();
    // The panel while it runs (tests, scripts), else null.
    PlatformWindow* Window() const { return fWindow.get(); }

    // Lays the panel out (done by RunModal); public for pictures of the panel.
    void Layout();

private:
    class Content;
    class Button;
    friend class Content;
    friend class Button;
    void Choose(int index);

    std::string fTitle;
    std::string fMessage;
    std::string fInformative;
    PlatformAlertStyle fStyle = PlatformAlertStyle::Warning;
    std::vector<std::unique_ptr<Button>> fButtons;
    std::unique_ptr<Content> fContent;
    std::unique_ptr<PlatformWindow> fWindow;
};
