// The schedule's month: the calendar grid, each day listing its events one a line
// (icon, label cut to fit, amount on the right) in the schedule's order, with a help
// tag per line. The month moves by command or by the keys of the calendar grid.
#pragma once

#include "core/CPCommandHandler.h"
#include "ui/CPCalendarView.h"

#include <map>
#include <vector>

class VUVUserEcheancier;

class VUVUserEcheancierView : public CPCalendarView, public CPCommandHandler {
public:
    VUVUserEcheancierView(VUVUserEcheancier& module, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                          long width, long height, long resizing);
    ~VUVUserEcheancierView() override;

    VUVUserEcheancier& GetModule() { return mModule; }

    void DrawContents(CPGraphicEnv* env, Rect frame, Rect area) override;
    void DrawDay(CPGraphicEnv* env, Rect frame, Rect cell, uint32_t date, bool previous, bool next) override;
    bool GetDayHelp(Point where, uint32_t date, Rect frame, unsigned char* text, Rect* r) override;
    bool GetDayHelpTag(Point where, uint32_t date, Rect frame, unsigned char* text, Rect* r, bool flag) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    // "Echéancier", read as the selected day (else the month) and that day's events
    // with their accounts, amounts and comments.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    void DoUserPreviousPeriod();
    void DoUserNextPeriod();
    void DoUserCurrentPeriod();
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void BecomeTheTarget() override {}

    // The indices of the items shown on a day, in the schedule's order.
    const std::vector<size_t>& ItemsOfDay(uint32_t date);

private:
    void IndexDays();

    VUVUserEcheancier& mModule;
    // Items by shown day count, rebuilt when the events or today change.
    std::map<int32_t, std::vector<size_t>> mDays;
    uint32_t mIndexedRevision = 0;
    int32_t mIndexedToday = -1;
};
