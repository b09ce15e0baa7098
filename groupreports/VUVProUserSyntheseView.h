// The page of the monthly business summary: the fiscal year's months (or the previous
// year's), the balances by kind of account and the amounts outstanding, drawn over the
// page's picture; a click on the year's title switches years, the arrows move the
// fiscal year's end.
#pragma once

#include "groupreports/VUVProUserSynthese.h"
#include "ui/CPPane.h"

enum : short { kVUVSyntheseStrings = 648, kVUVSyntheseWidth = 984, kVUVSyntheseHeight = 489 };

class VUVProUserSyntheseView : public CPView {
public:
    VUVProUserSyntheseView(VUVProUserSynthese& module, VUVUserPreferences& group, CPWindow* window, CPPane* parent,
                           uint32_t id, long left, long top, long width, long height, long resizing);
    ~VUVProUserSyntheseView() override;

    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    // Read as the page shows it: the year, the months' results, the total, the balances.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    bool ShowsCurrentYear() const { return mYearN; }
    void SetShowsCurrentYear(bool on);

private:
    VUVProUserSynthese& mModule;
    VUVUserPreferences& mGroup;
    bool mYearN = true;
};
