// Controls the displays put in their toolbar strips and above their views: the period
// control, the balance-lines control, the segment bar that switches between sibling
// displays, the text of the period's dates and the pop-up of the group's currencies.
// They send commands and show state; the period, the table and the currency belong
// to the displays that own them.
#pragma once

#include "ui/CPControl.h"
#include "ui/CPPane.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSimplePanes.h"

#include <memory>
#include <utility>
#include <vector>

class CPPeriod;
class VUVMainWindow;
class VUVUserPreferences;

// Commands of the period and balance-lines controls.
enum : uint32_t {
    kVUVBilanLinesFirstCommand = 9100, // to 9104: balance table modes 1 to 5
    kVUVPeriodChooseCommand = 9106,
    kVUVPeriodPreviousCommand = 9108,
    kVUVPeriodNextCommand = 9109,
    kVUVPeriod3Command = 9110,
    kVUVPeriod6Command = 9111,
    kVUVPeriod9Command = 9112,
    kVUVPeriod12Command = 9113,
    kVUVPeriod24Command = 9114,
};

// Previous period, lengths of 3 to 24 months, a length of the user's choice, next period.
class VUVPeriodSegmentedControl : public CPSegmentedControl {
public:
    VUVPeriodSegmentedControl(CPCommandHandler* handler, CPBroadcaster* broadcaster, CPWindow* window, CPPane* parent,
                              uint32_t id, long left, long top, long width, long height, long resizing,
                              CPSegmentedControlSelectionMode mode, CPSegmentedControlStyle style,
                              CPControlStyle controlStyle);
    // 3, 6, 9, 12 and 24 months have their segment; any other length is "...".
    void SelectPeriod(short months);
    virtual void SelectSegment(short segment);
    void HandleSegmentSelection(short segment) override;
    short GetRememberedSegment() const { return mSegment; }

private:
    short mSegment = 0;
};

// Which columns a balance table shows.
class VUVBilanLinesSegmentedControl : public CPSegmentedControl {
public:
    VUVBilanLinesSegmentedControl(CPCommandHandler* handler, CPBroadcaster* broadcaster, CPWindow* window,
                                  CPPane* parent, uint32_t id, long left, long top, long width, long height,
                                  long resizing, CPSegmentedControlSelectionMode mode, CPSegmentedControlStyle style,
                                  CPControlStyle controlStyle);
    void SelectDisplay(short segment) { SelectSegment(segment); }
};

class VUVMainWindowSegmentTopView;

// The bar's control: a click asks the bar for the segment's display.
class VUVMainWindowTopOfViewSegmentedControl : public CPSegmentedControl {
public:
    VUVMainWindowTopOfViewSegmentedControl(VUVMainWindowSegmentTopView& bar, CPCommandHandler* handler,
                                           CPBroadcaster* broadcaster, CPWindow* window, CPPane* parent, uint32_t id,
                                           long left, long top, long width, long height, long resizing,
                                           CPSegmentedControlSelectionMode mode, CPSegmentedControlStyle style,
                                           CPControlStyle controlStyle = 0);
    void HandleSegmentSelection(short segment) override;

private:
    VUVMainWindowSegmentTopView& mBar;
};

// The strip behind the bar's control: a picture, which neither Tab nor screen readers stop at.
class VUVMainWindowSegmentTopViewBackGround : public CPView {
public:
    using CPView::CPView;
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    bool AcceptFocus() override { return false; }
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
};

// A bar of segments over sibling displays; the display is built in its content view.
class VUVMainWindowSegmentTopView : public CPContainerView {
public:
    VUVMainWindowSegmentTopView(VUVMainWindow* window, short mainDisplay, short display, CPWindow* platformWindow,
                                CPPane* parent, uint32_t id, long left, long top, long width, long height,
                                long resizing);
    ~VUVMainWindowSegmentTopView() override;
    virtual void AddDisplay(const unsigned char* name, short display);
    // A display with no segment of its own that selects shownAs's segment.
    void AddAlias(short display, short shownAs);
    // Marks the segment of that display and centres the control.
    virtual void SelectDisplay(short display);
    // A segment turned off (its display cannot be shown) is greyed and cannot be chosen.
    virtual void HandleSegmentSelection(short segment);
    void SetDisplayEnabled(short display, bool enabled);
    bool IsSegmentEnabled(short segment);
    CPContainerView* GetContentView() { return mContent.get(); }
    short GetMainDisplayID() const { return mMainDisplay; }
    short GetDisplayID() const { return mDisplay; }
    VUVMainWindowTopOfViewSegmentedControl* GetSegmentedControl() { return mControl.get(); }

private:
    VUVMainWindow* mWindow;
    std::unique_ptr<VUVMainWindowSegmentTopViewBackGround> mBackground;
    std::unique_ptr<VUVMainWindowTopOfViewSegmentedControl> mControl;
    std::unique_ptr<CPContainerView> mContent;
    short mMainDisplay;
    short mDisplay;
    std::vector<short> mDisplays; // one per segment
    std::vector<std::pair<short, short>> mAliases; // display, the display whose segment it selects
};

// "Période du ^1 au ^2" in dark grey.
class CPMainWindowPeriodStaticText : public CPStaticText {
public:
    CPMainWindowPeriodStaticText(CPPeriod* period, CPCommandHandler* handler, CPBroadcaster* broadcaster,
                                 uint32_t command, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                                 long width, long height, long resizing, const unsigned char* text,
                                 CPControlStyle style = 0);
    void Update();

private:
    CPPeriod* mPeriod;
};

// The group's currencies by name, in the set's order. A currency whose record cannot
// be read is left out, so an item is mapped to its currency through the ids listed,
// never through its position in the set.
class VUVDevisesPopUpButton : public CPPopUpButton {
public:
    VUVDevisesPopUpButton(VUVUserPreferences* group, CPCommandHandler* handler, CPBroadcaster* broadcaster,
                          uint32_t command, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                          long width, long height, long resizing, CPControlStyle style = 0);
    void LoadDevises();
    // The currency code of an item (from 1); 0 for an item that lists none.
    uint32_t GetItemDevise(long item);
    // The item that lists a currency (0 = the reference currency); 0 when none does.
    long GetDeviseItem(uint32_t code);

private:
    VUVUserPreferences* mGroup;
    std::vector<short> mDeviseIds; // the record id behind each item, in item order
};

// A currency menu read and set alike for every window that shows one: a currencies
// pop-up by what it listed, any other menu by the currencies' order in the group.
uint32_t VUVGetMenuDevise(CPControl& control, VUVUserPreferences& group);
// Appends the items of a menu resource to a strip's pull-down ("-" a separator); a menu
// that cannot be read adds nothing.
void VUVAddMenuResourceItems(CPMenu& menu, short id);
void VUVSetMenuDevise(CPControl& control, VUVUserPreferences& group, uint32_t code);
// The same in the open group's currencies for a pop-up that may be missing: the currency
// shown (the fallback without a pop-up or a group), and the pop-up set to a currency.
uint32_t VUVGetMenuDevise(CPControl* popup, uint32_t fallback);
void VUVSetMenuDevise(CPControl* popup, uint32_t code);
