// The cash graph: the step curves of the cash module on the image the module scales,
// with the zero line, the months along it, the grid when asked, today's line and the
// day cursor or the highlighted range. The arrows go to the module; a click moves the
// cursor and a shift-click stretches the range.
#pragma once

#include "groupreports/VUVUserTresor.h"
#include "ui/CPPane.h"

class VUVUserTresorView : public CPView {
public:
    VUVUserTresorView(VUVUserTresor& module, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                      long width, long height, long resizing);
    ~VUVUserTresorView() override;

    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    // The cursor's day and its three balances, or the range and its reconciled figures.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

private:
    void DrawCurve(CPGraphicEnv* env, TresorCumul& cumul, short colour);

    VUVUserTresor& mModule;
};
