// Controls: panes standing for one platform control each (buttons, check boxes, radio
// buttons, segmented controls, static texts). A control keeps no value of its own:
// values, titles and states live in the platform control. Each is bound to a command
// that it sends to its command handler when the user acts on it, and it shows the
// command's state (enabled, checked) when its owner broadcasts 'CMDN' code 1.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "platform/PlatformTypes.h"
#include "platform/kit/PlatformControl.h"
#include "ui/CPPane.h"

#include <cstdint>

class CPWindow;
class CocoaControlController;
class CocoaButtonController;
class CocoaCheckBoxController;
class CocoaRadioButtonController;
class CocoaSegmentedControlController;
class CocoaStaticTextController;

enum CPButtonType : short { kCPMomentaryButton = 0, kCPPushOnPushOffButton = 1 };
enum CPButtonState : short { kCPButtonOff = 0, kCPButtonOn = 1, kCPButtonMixed = 2 };
enum CPSegmentedControlSelectionMode : short {
    kCPSegmentMomentary = 0,
    kCPSegmentSelectOne = 1,
    kCPSegmentSelectAny = 2,
};
enum CPSegmentedControlStyle : short { kCPSegmentedPlain = 0, kCPSegmentedTopOfView = 1 };
// Accepted by every control and without effect.
using CPControlStyle = short;

// The owner's broadcast that asks controls to refresh from their commands.
constexpr uint32_t kCPCommandBroadcast = CPFourCC("CMDN");
constexpr uint32_t kCPCommandStateChanged = 1;

class CPControl : public CPPane, public CPListener {
public:
    CPControl(CPCommandHandler* handler, CPBroadcaster* broadcaster);
    ~CPControl() override;

    virtual bool GetCommandState(uint32_t command, bool* enabled, bool* checked);
    virtual bool SendCommandToHandler(uint32_t command);
    virtual void SetCommand(uint32_t command);
    virtual uint32_t GetCommand();
    virtual void SetTitle(const unsigned char* title);
    virtual void GetTitle(unsigned char* title);
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled();
    virtual void UpdateState();
    virtual void SetMinValue(long) {}
    virtual long GetMinValue() { return 0; }
    virtual void SetMaxValue(long) {}
    virtual long GetMaxValue() { return 0; }
    virtual void SetValue(long value);
    virtual long GetValue();
    virtual void SetState(CPButtonState) {}
    virtual CPButtonState GetState() { return kCPButtonOff; }
    // Bit 0 of style: bold. The system font at the size.
    virtual void SetStyle(unsigned char style, short size, bool sizeToFit);
    virtual bool TextIsValid(unsigned char*) { return true; }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    virtual bool GetControlState();
    virtual void DoControlAction();

    PlatformControl* GetPlatformControl() const { return fPlatformControl; }
    CPCommandHandler* GetCommandHandler() const { return fHandler; }

protected:
    // Steps of every constructor after the controller is made: the pane fields, the
    // command, then the parent (or the window) takes the control.
    void Install(CocoaControlController* controller, PlatformControl* platform, uint32_t command, CPWindow* window,
                 CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing);
    CocoaControlController* ControlController() const { return fControlController; }

    PlatformControl* fPlatformControl = nullptr;
    CPCommandHandler* fHandler;
    CPBroadcaster* fBroadcaster;
    CocoaControlController* fControlController = nullptr;  // also the pane's controller, owned there
};

class CPButton : public CPControl {
public:
    CPButton(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window, CPPane* parent,
             uint32_t id, long left, long top, long width, long height, long resizing, CPButtonType type,
             const unsigned char* title, CPControlStyle style = 0);
    ~CPButton() override;

    virtual void SetType(CPButtonType type);
    virtual void HandleClick();
    void SetDefaultButton(bool on);
    void SetEscapeButton(bool on);
    PlatformButton* GetPlatformButton() const { return fButton; }
    void SetTitle(const unsigned char* title) override;
    void SetState(CPButtonState state) override;
    CPButtonState GetState() override;

protected:
    CocoaButtonController* Controller() const { return fButtonController; }

    PlatformButton* fButton = nullptr;
    CocoaButtonController* fButtonController = nullptr;
};

// A button showing an application image, with a tool tip.
class CPImageButton : public CPButton {
public:
    CPImageButton(const unsigned char* imageName, const unsigned char* toolTip, CPCommandHandler* handler,
                  CPBroadcaster* broadcaster, uint32_t command, CPWindow* window, CPPane* parent, uint32_t id,
                  long left, long top, long width, long height, long resizing, CPButtonType type,
                  const unsigned char* title, CPControlStyle style = 0);
};

// An image button that toggles and has no border.
class CPPictureButton : public CPImageButton {
public:
    CPPictureButton(const unsigned char* imageName, const unsigned char* toolTip, CPCommandHandler* handler,
                    CPBroadcaster* broadcaster, uint32_t command, CPWindow* window, CPPane* parent, uint32_t id,
                    long left, long top, long width, long height, long resizing, CPButtonType type,
                    const unsigned char* title, CPControlStyle style = 0);
};

// An image button that stays in when pushed, showing its command's checked state at once.
class CPPushOnPushOffImageButton : public CPImageButton {
public:
    CPPushOnPushOffImageButton(const unsigned char* imageName, const unsigned char* toolTip, CPCommandHandler* handler,
                               CPBroadcaster* broadcaster, uint32_t command, CPWindow* window, CPPane* parent,
                               uint32_t id, long left, long top, long width, long height, long resizing,
                               CPButtonType type, const unsigned char* title, CPControlStyle style = 0);
};

class CPCheckBox : public CPControl {
public:
    CPCheckBox(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
               CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
               const unsigned char* title, bool value, CPControlStyle style = 0);
    ~CPCheckBox() override;
    virtual void HandleValueChanged();
    PlatformButton* GetPlatformCheckBox() const;
    void SetTitle(const unsigned char* title) override;
};

class CPRadioButton : public CPControl {
public:
    CPRadioButton(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                  CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                  const unsigned char* title, bool value, CPControlStyle style = 0);
    ~CPRadioButton() override;
    virtual void HandleValueChanged();
    PlatformButton* GetPlatformRadioButton() const;
    void SetTitle(const unsigned char* title) override;
};

// Segments are numbered from 1; each carries its own command.
class CPSegmentedControl : public CPControl {
public:
    CPSegmentedControl(CPCommandHandler* handler, CPBroadcaster* broadcaster, CPWindow* window, CPPane* parent,
                       uint32_t id, long left, long top, long width, long height, long resizing,
                       CPSegmentedControlSelectionMode mode, CPSegmentedControlStyle segmentStyle,
                       CPControlStyle style = 0);
    ~CPSegmentedControl() override;

    using CPControl::GetCommand;
    using CPControl::SetCommand;
    virtual void SetCommand(short segment, uint32_t command);
    virtual uint32_t GetCommand(short segment);
    virtual void HandleSegmentSelection(short segment);
    short GetNbOfSegments();
    short GetSelectedSegment();
    void SelectSegment(short segment);
    void AddImageSegment(const unsigned char* imageName, uint32_t command, bool sizeToFit);
    void AddTextSegment(const unsigned char* label, uint32_t command, bool sizeToFit);
    PlatformSegmentedControl* GetPlatformSegmentedControl() const;

private:
    CocoaSegmentedControlController* Controller() const;
};

class CPStaticText : public CPControl {
public:
    CPStaticText(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                 CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                 const unsigned char* text, CPControlStyle style = 0);
    ~CPStaticText() override;

    virtual PlatformStaticText* GetPlatformStaticText() const;
    virtual void SetText(const unsigned char* text, bool sizeToFit);
    virtual void SetWraps(bool wraps);
    virtual void SetTextColor(const RGBColor& color);
    virtual void SetSelectable(bool selectable);
    virtual bool IsSelectable();

private:
    CocoaStaticTextController* Controller() const;
};

// A pane around a platform control that exists already; its operations do nothing
// and its getters answer 0.
class CPControlController : public CPPane {
public:
    explicit CPControlController(PlatformControl* control) : CPPane(control), fControl(control) {}
    virtual void SetCommand(uint32_t) {}
    virtual uint32_t GetCommand() { return 0; }
    virtual void SetTitle(const unsigned char*) {}
    virtual void GetTitle(unsigned char*) {}
    virtual void SetMinValue(long) {}
    virtual long GetMinValue() { return 0; }
    virtual void SetMaxValue(long) {}
    virtual long GetMaxValue() { return 0; }
    virtual void SetValue(long) {}
    virtual long GetValue() { return 0; }
    PlatformControl* GetPlatformControl() const { return fControl; }

private:
    PlatformControl* fControl;
};
using CPButtonController = CPControlController;
using CPCheckBoxController = CPControlController;
using CPRadioButtonController = CPControlController;
