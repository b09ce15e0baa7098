// The calendar back ends and the choice between them: the plug-in's store from system
// 10.5 on (the platform's version query answers it here), the iCalendar file before.
// The engine reaches them through the calendar maker of core/CPCalendar.h, which
// VUVInstallContacts sets to VUVMakeCalendar.
#pragma once

#include "core/CPCalendar.h"

#include <cstdint>

// A new calendar (the caller's, closed) of that title and item-id property name.
CPCalendar* VUVMakeCalendar(const unsigned char* title, const unsigned char* idProperty);
// Whether a system version (BCD, 0x1050 for 10.5.0) takes the plug-in's back end.
inline bool VUVCalendarUsesPlugIn(int32_t systemVersion) {
    return systemVersion > 0x104F;
}
