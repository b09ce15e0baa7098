// The list pane of the group's record lists that carry a colour: the colour column
// shows a swatch of the line's colour before its text.
#pragma once

#include "mainwindow/VUVUserListView.h"

#include <functional>
#include <string>

class VUVColourListView : public VUVUserListView {
public:
    // The colour id of the line at a data index; 0 for none.
    using ColourOfLine = std::function<short(unsigned long dataIndex)>;

    VUVColourListView(CPDataViewer& viewer, VUVUserPreferences& group, CPWindow* window, short height, short column,
                      ColourOfLine colourOf, std::string name, CPPane* parent = nullptr, long resizing = 2 | 16);

    // In the colour column, a colour the group has is painted as a rounded swatch and
    // the text moves to its right; a colour it lacks leaves the cell as it is.
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected) override;

private:
    CPDataViewer& mViewer;
    short mColumn;
    ColourOfLine mColourOf;
};
