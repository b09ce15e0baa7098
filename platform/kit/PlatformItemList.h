// The list a pop-up button or a search field opens: a borderless window below the
// view, answered by a click on an item, arrows and Return, or Escape / a click elsewhere.
#pragma once

#include "platform/kit/PlatformControl.h"

#include <optional>
#include <vector>

struct PlatformItemListPlacement {
    std::optional<PlatformTextStyle> font;  // the control font when unset
    bool leftCloses = false;                 // a sub-list: Left goes back to its parent
    // A menu of a menu strip: Left (unless it closes the list) and Right (unless the
    // highlighted item leads to a sub-list) leave the list for the strip's next menu,
    // answering kPlatformItemListLeft or kPlatformItemListRight.
    bool sideways = false;
    PlatformFRect* chosenRow = nullptr;      // when given: the chosen row's screen frame
};
constexpr int kPlatformItemListLeft = -2, kPlatformItemListRight = -3;

// The chosen index, or -1 when the list was dismissed. highlighted may be -1.
int PlatformTrackItemList(PlatformView& anchor, const std::vector<PlatformPopUpItem>& items, int highlighted,
                          const PlatformItemListPlacement& placement = {});
// The same list at a screen point, the highlighted item's row starting there, as a
// menu popped up under the mouse; with none highlighted (a contextual menu), the list's
// corner lies just past the point, no item under it. Either list is kept within the
// screen's visible area, and scrolls when taller than the area.
int PlatformTrackItemListAt(PlatformFPoint topLeft, const std::vector<PlatformPopUpItem>& items, int highlighted,
                            const PlatformItemListPlacement& placement = {});
