// The procedural dialogs: a dialog window built from its 'DLOG', 'DITL' and 'CNTL'
// resources whose items are kit views (buttons, check boxes, radios, pop-ups, tabs,
// group boxes, progress bars, separators, static and edit texts) or user items drawn
// on a QuickDraw port; controls over those views (hilite, value, bounds, title,
// reference, data tags); the text-editing record of the edit item that has the focus;
// and the modal loop that takes one event per call.
//
// Items are numbered from 1. Coordinates are the dialog's content, y down. A hidden
// item keeps its place 16384 pixels to the right, as the program expects.
#pragma once

#include "platform/GrafPort.h"
#include "platform/event/PlatformEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class PlatformView;
class PlatformWindow;
class PlatformControl;
class PlatformMenu;
struct PlatformAccessibleInfo;

// Item types as the item list stores them.
enum : uint8_t {
    kPlatformUserItem = 0,
    kPlatformCtrlItem = 4,
    kPlatformBtnCtrl = 0,
    kPlatformChkCtrl = 1,
    kPlatformRadCtrl = 2,
    kPlatformResCtrl = 3,
    kPlatformStatText = 8,
    kPlatformEditText = 16,
    kPlatformIconItem = 32,
    kPlatformPicItem = 64,
    kPlatformItemDisable = 128,
};

// The window kind of a movable modal dialog ('DLOG' procedure): the user drags it by
// its background.
constexpr int16_t kPlatformMovableModalProc = 5;
// The data of the event a close request posts to the modal loop (the window's close
// box or the desktop's close button): the loop hits the cancel item when it is enabled.
constexpr uint32_t kPlatformDialogCloseRequest = 0x636C6F73;  // 'clos'
// The data of the event an item's use from outside any event (a screen reader's press
// or text) posts to the modal loop, which answers the item (carried in clicks).
constexpr uint32_t kPlatformDialogItemRequest = 0x6869742E;  // 'hit.'

// Control kinds of a 'CNTL' resource, by their procedure numbers.
enum : int16_t {
    kPlatformPushButProc = 0,
    kPlatformCheckBoxProc = 1,
    kPlatformRadioButProc = 2,
    kPlatformProgressBarProc = 80,
    kPlatformTabProc = 128,
    kPlatformSeparatorProc = 144,
    kPlatformGroupBoxTextTitleProc = 160,
    kPlatformGroupBoxSecondaryProc = 161,
    kPlatformGroupBoxPopupProc = 162,
    kPlatformUserPaneProc = 256,
    kPlatformEditTextProc = 272,
    kPlatformStaticTextProc = 288,
    kPlatformPopupButtonProc = 400,
    kPlatformPopupMenuProc = 1008,  // the older number of the same pop-up
};

// Control feature bits.
enum : uint32_t {
    kPlatformControlSupportsFocus = 4,
    kPlatformControlWantsActivate = 16,
    kPlatformControlHandlesTracking = 32,
};

// Event kinds of the classic record, and its modifier bits (PlatformEvent.h).
enum : int16_t {
    kPlatformNullEvent = 0,
    kPlatformMouseDownEvent = 1,
    kPlatformMouseUpEvent = 2,
    kPlatformKeyDownEvent = 3,
    kPlatformKeyUpEvent = 4,
    kPlatformAutoKeyEvent = 5,
    kPlatformUpdateEvent = 6,
    kPlatformActivateEvent = 8,
};
// The activation flag of an activate event's modifiers.
constexpr uint16_t kPlatformActiveFlag = 1;

// Keys as the program knows them (character codes).
enum : uint8_t {
    kPlatformHomeChar = 1,
    kPlatformEnterChar = 3,
    kPlatformEndChar = 4,
    kPlatformHelpChar = 5,
    kPlatformBackspaceChar = 8,
    kPlatformTabChar = 9,
    kPlatformPageUpChar = 11,
    kPlatformPageDownChar = 12,
    kPlatformReturnChar = 13,
    kPlatformEscapeChar = 27,
    kPlatformLeftArrowChar = 28,
    kPlatformRightArrowChar = 29,
    kPlatformUpArrowChar = 30,
    kPlatformDownArrowChar = 31,
    kPlatformDeleteChar = 127,
};

// One event as the program's filters see it. For keys, the low byte of message is
// the Mac Roman character; for activate and update events, message is the window id.
struct PlatformEventRecord {
    int16_t what = kPlatformNullEvent;
    uint32_t message = 0;
    uint32_t when = 0;
    PlatformPoint where;  // global
    uint16_t modifiers = 0;
    PlatformEvent source;  // the window server's event
};
// The character code of a key event (0 for keys without one).
uint8_t PlatformClassicChar(const PlatformEvent& e);
PlatformEventRecord PlatformMakeEventRecord(const PlatformEvent& e);

// A missing or damaged resource of a dialog.
class PlatformDialogResourceError : public std::runtime_error {
public:
    PlatformDialogResourceError(int16_t code, const std::string& what) : std::runtime_error(what), fCode(code) {}
    int16_t Code() const { return fCode; }

private:
    int16_t fCode;
};

// The published layouts, read and checked.
struct PlatformDialogTemplate {
    PlatformRect bounds;
    int16_t procID = 0;
    bool visible = false;
    bool goAway = false;
    int32_t refCon = 0;
    int16_t itemsID = 0;
    std::string title;  // Mac Roman
    // Where the window goes: 0 where its bounds say, 0x280A centred on the screen,
    // 0x300A where alerts go (centred, a fifth of the free height above).
    uint16_t position = 0;
};
struct PlatformItemTemplate {
    PlatformRect rect;
    uint8_t type = 0;
    std::string data;  // the text, or the two bytes of a resource id
};
struct PlatformControlTemplate {
    PlatformRect rect;
    int16_t value = 0;
    bool visible = true;
    int16_t max = 0;
    int16_t min = 0;
    int16_t procID = 0;
    int32_t refCon = 0;
    std::string title;  // Mac Roman
};
// Each throws PlatformDialogResourceError (kMapReadErr) on bytes that do not hold the layout.
PlatformDialogTemplate PlatformParseDLOG(std::string_view bytes);
std::vector<PlatformItemTemplate> PlatformParseDITL(std::string_view bytes);
PlatformControlTemplate PlatformParseCNTL(std::string_view bytes);
// The tab names of a 'tab#' resource (Mac Roman).
std::vector<std::string> PlatformParseTabList(std::string_view bytes);

struct PlatformDialogRecord;
using PlatformDialogRef = PlatformDialogRecord*;
struct PlatformControlRecord;
using PlatformControlRef = PlatformControlRecord*;

using PlatformUserItemProc = std::function<void(PlatformDialogRef, int16_t item)>;
// The program's filter: true when it handled the event (item set).
using PlatformModalFilter = std::function<bool(PlatformDialogRef, PlatformEventRecord&, int16_t* item)>;

// Dialog Manager.
// Builds the dialog of that id, hidden, in front; throws PlatformDialogResourceError
// (kResNotFound) when its 'DLOG', 'DITL' or a 'CNTL' is missing, never half a dialog.
PlatformDialogRef PlatformGetNewDialog(int16_t id);
void PlatformDisposeDialog(PlatformDialogRef dialog);
// Whether the 'DLOG' of that id exists along the resource chain.
bool PlatformHasDialogResource(int16_t id);
PlatformWindow* PlatformGetDialogWindow(PlatformDialogRef dialog);
PlatformGrafPort* PlatformGetDialogPort(PlatformDialogRef dialog);
// The dialog of a window, or null.
PlatformDialogRef PlatformGetWindowDialog(const PlatformWindow* window);
int16_t PlatformCountDITL(PlatformDialogRef dialog);
// Appends the items of a 'DITL' resource: method 0 overlays (the same coordinates),
// 1 appends to the right, 2 below the dialog's items (the window grows to hold
// them); a negative method places them relative to item -method. false when missing.
bool PlatformAppendDITL(PlatformDialogRef dialog, int16_t ditlId, int16_t method);
void PlatformShortenDITL(PlatformDialogRef dialog, int16_t count);

// Type, rectangle and control of an item. false for a number outside the list.
bool PlatformGetDialogItem(PlatformDialogRef dialog, int16_t item, uint8_t* type, PlatformRect* rect);
PlatformControlRef PlatformGetDialogItemAsControl(PlatformDialogRef dialog, int16_t item);
PlatformView* PlatformGetDialogItemView(PlatformDialogRef dialog, int16_t item);
bool PlatformSetDialogItemType(PlatformDialogRef dialog, int16_t item, uint8_t type);
// The drawing procedure of a user item (null removes it).
bool PlatformSetDialogUserItem(PlatformDialogRef dialog, int16_t item, PlatformUserItemProc proc);
void PlatformHideDialogItem(PlatformDialogRef dialog, int16_t item);
void PlatformShowDialogItem(PlatformDialogRef dialog, int16_t item);
void PlatformMoveDialogItem(PlatformDialogRef dialog, int16_t item, int16_t h, int16_t v);
void PlatformSizeDialogItem(PlatformDialogRef dialog, int16_t item, int16_t width, int16_t height);
// The 0-based item under a point of the dialog, -1 when none.
int16_t PlatformFindDialogItem(PlatformDialogRef dialog, PlatformPoint where);
// Text of static and edit items (Mac Roman); static texts take ^0 to ^3 from ParamText.
bool PlatformGetDialogItemText(PlatformDialogRef dialog, int16_t item, std::string& text);
bool PlatformSetDialogItemText(PlatformDialogRef dialog, int16_t item, const std::string& text);
void PlatformParamText(const std::string& p0, const std::string& p1 = {}, const std::string& p2 = {},
                       const std::string& p3 = {});
void PlatformSelectDialogItemText(PlatformDialogRef dialog, int16_t item, int16_t start, int16_t end);
void PlatformSetDialogDefaultItem(PlatformDialogRef dialog, int16_t item);
int16_t PlatformGetDialogDefaultItem(PlatformDialogRef dialog);
void PlatformSetDialogCancelItem(PlatformDialogRef dialog, int16_t item);
int16_t PlatformGetDialogCancelItem(PlatformDialogRef dialog);
void PlatformSetDialogTracksCursor(PlatformDialogRef dialog, bool tracks);
// The edit item holding the focus, or -1 (as 1-based item numbers).
int16_t PlatformGetDialogKeyboardFocusItem(PlatformDialogRef dialog);
void PlatformSetWRefCon(PlatformDialogRef dialog, intptr_t refCon);
intptr_t PlatformGetWRefCon(PlatformDialogRef dialog);
void PlatformShowDialog(PlatformDialogRef dialog);
void PlatformHideDialog(PlatformDialogRef dialog);
bool PlatformIsDialogVisible(PlatformDialogRef dialog);
bool PlatformIsDialogHilited(PlatformDialogRef dialog);
// The content's global top left and size.
void PlatformMoveDialog(PlatformDialogRef dialog, int16_t h, int16_t v);
PlatformPoint PlatformGetDialogPosition(PlatformDialogRef dialog);
void PlatformSizeDialog(PlatformDialogRef dialog, int16_t width, int16_t height);
void PlatformRedrawDialog(PlatformDialogRef dialog);
// Makes the window redraw an item's rectangle.
void PlatformInvalDialogRect(PlatformDialogRef dialog, const PlatformRect& r);

// The modal loop: takes one event in the pump's modal-panel mode, offers it to the
// filter, then to the standard filter (default and cancel keys), then to the items.
// item is the item hit, or -1 when the event hit none. Re-entrant.
void PlatformModalDialog(const PlatformModalFilter& filter, int16_t* item);
// The standard filter alone: Return/Enter press the default item, Escape and
// command-period the cancel item (when enabled).
bool PlatformStdFilter(PlatformDialogRef dialog, PlatformEventRecord& event, int16_t* item);

// Keyboard focus among the dialog's controls (0 on success, as the platform answers).
int16_t PlatformGetKeyboardFocus(PlatformDialogRef dialog, PlatformControlRef* control);
int16_t PlatformSetKeyboardFocus(PlatformDialogRef dialog, PlatformControlRef control, int16_t part);
int16_t PlatformClearKeyboardFocus(PlatformDialogRef dialog);
int16_t PlatformAdvanceKeyboardFocus(PlatformDialogRef dialog);
int16_t PlatformReverseKeyboardFocus(PlatformDialogRef dialog);

// Control Manager.
int16_t PlatformGetControlHilite(PlatformControlRef c);
// 0 active, 1 to 253 the part pressed, 255 inactive.
void PlatformHiliteControl(PlatformControlRef c, int16_t state);
int16_t PlatformGetControlValue(PlatformControlRef c);
void PlatformSetControlValue(PlatformControlRef c, int16_t value);
int16_t PlatformGetControlMinimum(PlatformControlRef c);
void PlatformSetControlMinimum(PlatformControlRef c, int16_t value);
int16_t PlatformGetControlMaximum(PlatformControlRef c);
void PlatformSetControlMaximum(PlatformControlRef c, int16_t value);
std::string PlatformGetControlTitle(PlatformControlRef c);
void PlatformSetControlTitle(PlatformControlRef c, const std::string& macRoman);
PlatformRect PlatformGetControlBounds(PlatformControlRef c);
void PlatformMoveControl(PlatformControlRef c, int16_t h, int16_t v);
void PlatformSizeControl(PlatformControlRef c, int16_t width, int16_t height);
bool PlatformIsControlVisible(PlatformControlRef c);
void PlatformSetControlVisibility(PlatformControlRef c, bool visible);
bool PlatformIsControlActive(PlatformControlRef c);
void PlatformActivateControl(PlatformControlRef c);
void PlatformDeactivateControl(PlatformControlRef c);
int16_t PlatformGetControlProc(PlatformControlRef c);
uint32_t PlatformGetControlFeatures(PlatformControlRef c);
intptr_t PlatformGetControlReference(PlatformControlRef c);
void PlatformSetControlReference(PlatformControlRef c, intptr_t ref);
// A control embedded in another goes where it goes (shown, hidden, moved).
void PlatformEmbedControl(PlatformControlRef inner, PlatformControlRef container);
PlatformControlRef PlatformGetSuperControl(PlatformControlRef c);
PlatformView* PlatformGetControlView(PlatformControlRef c);
PlatformDialogRef PlatformGetControlDialog(PlatformControlRef c);
// Data tags: 'tabi' (part: the tab; a title), 'enab' (part: the tab; 0 or 1), 'mnid'
// (the pop-up's menu id), 'mhan' is the menu itself (PlatformGetControlMenu).
enum : uint32_t {
    kPlatformTabInfoTag = 0x74616269,    // 'tabi'
    kPlatformTabEnabledTag = 0x656E6162, // 'enab'
    kPlatformMenuIDTag = 0x6D6E6964,     // 'mnid'
    kPlatformMenuHandleTag = 0x6D68616E, // 'mhan'
};
bool PlatformSetControlDataText(PlatformControlRef c, int16_t part, uint32_t tag, const std::string& macRoman);
bool PlatformGetControlDataText(PlatformControlRef c, int16_t part, uint32_t tag, std::string& macRoman);
bool PlatformSetControlDataValue(PlatformControlRef c, int16_t part, uint32_t tag, int32_t value);
bool PlatformGetControlDataValue(PlatformControlRef c, int16_t part, uint32_t tag, int32_t* value);
PlatformMenu* PlatformGetControlMenu(PlatformControlRef c);
// The classic menu of a pop-up control (its 'MENU', loaded with the dialog; a missing
// one makes PlatformGetNewDialog throw kResNotFound). It belongs to the control; after
// changing it, PlatformControlMenuChanged shows it again.
struct PlatformClassicMenu;
PlatformClassicMenu* PlatformGetControlMenuHandle(PlatformControlRef c);
void PlatformControlMenuChanged(PlatformControlRef c);
// User panes: the program draws, and may take activation, focus, hits and tracking.
struct PlatformUserPaneProcs {
    std::function<void(PlatformControlRef, int16_t part)> draw;
    std::function<void(PlatformControlRef, bool active)> activate;
    std::function<int16_t(PlatformControlRef, int16_t part)> focus;
    std::function<int16_t(PlatformControlRef, PlatformPoint)> hitTest;
    std::function<int16_t(PlatformControlRef, PlatformPoint)> tracking;
    // Whether the pane takes the focus now (without it: whenever it has a focus procedure).
    std::function<bool(PlatformControlRef)> acceptsFocus;
    // What the pane is for assistive technologies (role, value), over the plain group.
    std::function<void(PlatformControlRef, PlatformAccessibleInfo&)> describe;
};
void PlatformSetControlUserPane(PlatformControlRef c, PlatformUserPaneProcs procs);
// What screen readers call an item (UTF-8) that has no label of its own; an item is
// otherwise called by the static text before it in the item list.
void PlatformSetControlAccessibleName(PlatformControlRef c, std::string name);

// The text-editing record of the dialog's focused edit item; operations on a dialog
// without one do nothing and answer false.
struct PlatformTextEditState {
    std::string text;  // Mac Roman
    int16_t selStart = 0;
    int16_t selEnd = 0;
    bool active = false;
};
bool PlatformGetDialogTextEdit(PlatformDialogRef dialog, PlatformTextEditState& state);
bool PlatformTESetSelect(PlatformDialogRef dialog, int16_t start, int16_t end);
// Replaces the selection (Mac Roman).
bool PlatformTEInsert(PlatformDialogRef dialog, const std::string& macRoman);
bool PlatformTEDelete(PlatformDialogRef dialog);
bool PlatformTECut(PlatformDialogRef dialog);
bool PlatformTECopy(PlatformDialogRef dialog);
bool PlatformTEPaste(PlatformDialogRef dialog);
void PlatformTEActivate(PlatformDialogRef dialog, bool active);

// Scrap: the clipboard's text as Mac Roman (characters it lacks are dropped).
bool PlatformGetScrapText(std::string& macRoman);
void PlatformPutScrapText(const std::string& macRoman);

// Waits ticks with no event taken (time passes: timers of the modal mode fire).
void PlatformDelay(uint32_t ticks);
