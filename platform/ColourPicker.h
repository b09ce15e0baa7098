// Asking the user for a colour. The desktop installs its colour chooser, an event
// script its queue of answers; with neither (a headless run) the request is cancelled.
#pragma once

#include "platform/GrafPort.h"
#include "platform/UserInteraction.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlatformColourPicker {
public:
    virtual ~PlatformColourPicker() = default;
    // colour holds the colour the picker starts on and receives the one chosen; false
    // when the user cancelled.
    virtual bool ChooseColour(const PlatformMessage& prompt, PlatformRGBColor& colour) = 0;
};

// Installs a picker (not owned; null for none) and answers the one it replaces.
PlatformColourPicker* PlatformSetColourPicker(PlatformColourPicker* picker);
// Through the installed picker; false (cancelled) without one.
bool PlatformChooseColour(const PlatformMessage& prompt, PlatformRGBColor& colour);

// Answers from a queue (nullopt cancels; an empty queue cancels) and keeps each prompt
// with its answer ("#RRGGBB" or "annulé").
class PlatformScriptedColourPicker : public PlatformColourPicker {
public:
    std::deque<std::optional<PlatformRGBColor>> answers;
    std::vector<std::pair<PlatformMessage, std::string>> asked;

    bool ChooseColour(const PlatformMessage& prompt, PlatformRGBColor& colour) override;
};

// A colour as "#RRGGBB" (the high byte of each component), and back: each two-digit
// component, in either case, fills both bytes (AB gives 0xABAB); null for any other text.
std::string PlatformColourText(const PlatformRGBColor& colour);
std::optional<PlatformRGBColor> PlatformParseColour(std::string_view text);
