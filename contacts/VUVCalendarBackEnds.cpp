#include "contacts/VUVCalendarBackEnds.h"

#include "contacts/MacAppleCalendarBundleCalendar.h"
#include "contacts/MacAppleiCalCalendar.h"
#include "core/CPSystemHelpers.h"

CPCalendar* VUVMakeCalendar(const unsigned char* title, const unsigned char* idProperty) {
    if (VUVCalendarUsesPlugIn(CPGetSystemVersion())) return new MacAppleCalendarBundleCalendar(title, idProperty);
    return new MacAppleiCalCalendar(title, idProperty);
}
