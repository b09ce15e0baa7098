// Month codes of defaults, schedules and templates: -3 the previous month, -2 the
// month itself, -1 the next one, or a month 1 to 12.
#pragma once

#include "records/RecordConventions.h"

// The month a default month code gives around a date: relative codes from the date's
// month, a month 1 to 12 as it stands, anything else the date's own month.
CPMonth MonthOfDefaultCode(DefaultMonth code, CPDate date);
