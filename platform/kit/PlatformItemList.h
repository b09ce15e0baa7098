// The list a pop-up button or a search field opens: a borderless window below the
// view, answered by a click on an item, arrows and Return, or Escape / a click elsewhere.
#pragma once

#include "platform/kit/PlatformControl.h"

#include <vector>

// The chosen index, or -1 when the list was dismissed. highlighted may be -1.
int PlatformTrackItemList(PlatformView& anchor, const std::vector<PlatformPopUpItem>& items, int highlighted);
