// The period commands of a module that shows a period of whole months: its first month
// and its length asked, the periods before and after it, and the lengths of 3 to 24
// months. The module moves the period its own way; these ask and dispatch.
#pragma once

#include "core/CPPeriod.h"

#include <cstdint>

class VUVPeriodCommands {
public:
    virtual ~VUVPeriodCommands() = default;

    virtual void GoToNextPeriod() = 0;
    virtual void GoToPrevPeriod() = 0;
    virtual void DoCmdDefinePeriodLength(short months) = 0;
    // The period begun at date, keeping its number of months; false when it was not moved.
    virtual bool SetPeriodBegin(uint32_t date) = 0;
    // The length asked, from one month to the longest period the module shows.
    void DoCmdDefinePeriodLength();
    // The first month asked; an answer that is no date leaves the period as it was.
    void DoCmdDefinePeriodBegin();

    // 9105 (first month), 9106 (length), 9108 and 9109 (previous, next), 9110 to 9114
    // (3, 6, 9, 12 and 24 months): done, true; false for any other command.
    bool DoPeriodCommand(uint32_t command);
    // The same commands enabled, a length checked when it is the period's; true for them.
    bool GetPeriodCommandState(uint32_t command, bool* enabled, bool* checked);

protected:
    virtual const CPMonthPeriod& GetCommandsPeriod() const = 0;
    virtual int32_t GetMaxPeriodMonths() const { return 120; }
};
