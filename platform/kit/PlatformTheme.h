// The kit's look: controls drawn by hand in the colours and metrics of the desktop's
// default theme (light grey faces, rounded frames, a blue accent for what is on or
// focused). Every control of the kit draws through here so that they all agree.
#pragma once

#include "platform/gfx/PlatformCGContext.h"
#include "platform/gfx/PlatformGeometry.h"
#include "platform/gfx/PlatformText.h"

#include <string>
#include <string_view>
#include <vector>

// What a control looks like at the moment of drawing.
struct PlatformThemeState {
    bool enabled = true;
    bool pressed = false;   // the mouse is down inside it
    bool focused = false;   // it has the keyboard focus
    bool selected = false;  // on, checked, the chosen segment or tab
    bool mixed = false;     // a check box neither on nor off
};

enum class PlatformTextAlignment { Left, Center, Right };

namespace PlatformTheme {

// Colours.
PlatformRGBA WindowBackground();
PlatformRGBA TextColor(bool enabled = true);
PlatformRGBA Accent();
PlatformRGBA Border();
PlatformRGBA SelectionBackground(bool focused);
// How well one colour reads on another: the ratio of their relative luminances, from
// 1 (the same) to 21 (black on white). Text wants at least 4.5.
double ContrastRatio(PlatformRGBA a, PlatformRGBA b);
// The text colour that reads best on every one of the backgrounds (a selection drawn
// as a band): white, the theme's text colour or black.
PlatformRGBA ReadableTextOn(const std::vector<PlatformRGBA>& backgrounds);

// The font of controls and of their labels.
PlatformTextStyle ControlFont();
PlatformTextStyle SmallFont();
double TextWidth(const PlatformTextStyle& style, std::string_view utf8);

// Text on one line, upright in a flipped context, vertically centred in the rectangle.
void DrawLabel(PlatformCGContext& c, PlatformFRect r, const PlatformTextStyle& style, PlatformRGBA color,
               std::string_view utf8, PlatformTextAlignment align = PlatformTextAlignment::Left);
// Text from a baseline.
void DrawText(PlatformCGContext& c, float x, float baseline, const PlatformTextStyle& style, PlatformRGBA color,
              std::string_view utf8);

// An image stretched over the rectangle, upright in a flipped context.
void DrawImage(PlatformCGContext& c, PlatformFRect r, const PlatformImage& image, float fraction = 1);

void AddRoundedRect(PlatformCGContext& c, PlatformFRect r, float radius);
void DrawFocusRing(PlatformCGContext& c, PlatformFRect r, float radius);

// Parts. Rectangles are the control's bounds.
void DrawPushButton(PlatformCGContext& c, PlatformFRect r, const PlatformThemeState& s, bool isDefault);
void DrawCheckBox(PlatformCGContext& c, PlatformFRect box, const PlatformThemeState& s);
void DrawRadio(PlatformCGContext& c, PlatformFRect box, const PlatformThemeState& s);
// The face of a pop-up button with its arrows (down arrow only for pull-downs).
void DrawPopUpButton(PlatformCGContext& c, PlatformFRect r, const PlatformThemeState& s, bool pullsDown,
                     bool arrow = true);
// One segment; first and last round their outer corners.
void DrawSegment(PlatformCGContext& c, PlatformFRect r, const PlatformThemeState& s, bool first, bool last);
void DrawTextFieldBezel(PlatformCGContext& c, PlatformFRect r, const PlatformThemeState& s, bool rounded);
// A group frame; the title (may be empty) sits on the top line.
void DrawBox(PlatformCGContext& c, PlatformFRect r, std::string_view title, bool secondary);
void DrawTab(PlatformCGContext& c, PlatformFRect r, std::string_view label, const PlatformThemeState& s);
// The list of a pop-up menu: frame and background; items are drawn by their owner.
void DrawMenuBackground(PlatformCGContext& c, PlatformFRect r);
void DrawMenuHighlight(PlatformCGContext& c, PlatformFRect r);

// Metrics.
constexpr float kCheckBoxSize = 14;
constexpr float kControlHeight = 24;
// Push buttons and pop-ups sized to fit: the desktop's 24-point content, 4 and 8 points
// of padding and a 1-point border; the dashed focus line lies 3 points inside the edge.
constexpr float kButtonHeight = 34;
constexpr float kButtonPaddingX = 8;
constexpr float kFocusInset = 3;
// Buttons laid out edge to edge (as the program's layouts do) keep this much apart:
// the face is drawn inset by it on each side.
constexpr float kButtonMarginX = 3;
constexpr float kLabelGap = 6;
constexpr float kTabHeight = 26;

}  // namespace PlatformTheme
