// Menu controls: the pop-up button (one item is the current choice, shown on the
// button), the pull-down button (a fixed title over a menu of actions) and its image
// form. Each is its own menu, bound to the items of its platform button. Choosing any
// item sends the control's command; with a command every item takes the command's
// state, without one every item is enabled.
#pragma once

#include "ui/CPControl.h"
#include "ui/CPMenu.h"
#include "ui/CPResourceSetMenuEntries.h"

class CocoaPopUpButtonController;
class CocoaPullDownButtonController;
class PlatformPopUpButton;

class CPMenuControl : public CPControl {
public:
    using CPControl::CPControl;
    virtual CPMenu* GetMenu() = 0;
    virtual PlatformPopUpButton* GetPlatformMenuControl() = 0;

protected:
    void ReleaseMenu();
};

class CPPopUpButton : public CPMenuControl, public CPMenu {
public:
    // The initial value is not used by the plain pop-up button.
    CPPopUpButton(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                  CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                  long initialValue, CPControlStyle style = 0);
    // With the id of a local menu, kept as the menu's id, its items the local menu's.
    CPPopUpButton(short menuId, CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command,
                  CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                  long resizing, long initialValue, CPControlStyle style = 0);
    ~CPPopUpButton() override;

    CPMenu* GetMenu() override { return this; }
    PlatformPopUpButton* GetPlatformMenuControl() override;
    PlatformPopUpButton* GetPlatformPopUpButton() { return GetPlatformMenuControl(); }
    // The chosen item from 1; 0 when none.
    long GetValue() override;
    // Items 1 to the count; other values are ignored.
    void SetValue(long value) override;
    // The text of the chosen item.
    virtual void GetValue(unsigned char* text);
    virtual void HandleMenuChanged();
    bool GetMenuItemState(short item, bool* enabled, bool* checked) override;
    bool DoMenuItemAction(short item) override;
};

class CPPullDownButton : public CPMenuControl, public CPMenu {
public:
    CPPullDownButton(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                     CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                     long initialValue, CPControlStyle style = 0);
    ~CPPullDownButton() override;

    CPMenu* GetMenu() override { return this; }
    PlatformPopUpButton* GetPlatformMenuControl() override;
    PlatformPopUpButton* GetPlatformPullDownButton() { return GetPlatformMenuControl(); }
    // The platform index of the chosen item: the title item is 0, actions count from 1.
    long GetValue() override;
    // 0 or below: no choice.
    void SetValue(long value) override;
    virtual void GetValue(unsigned char* text);
    virtual void HandleMenuChanged();
    bool GetMenuItemState(short item, bool* enabled, bool* checked) override;
    bool DoMenuItemAction(short item) override;
    // The text shown on the button.
    void SetTitle(const unsigned char* title) override;

protected:
    CocoaPullDownButtonController* Controller() const;
};

class CPResourceSet;

// A pop-up listing the records of a set, optionally headed by command items that add,
// modify, edit or sort records (options 2, 4, 8 and 16), then a separator. Items are
// numbered from 1; the record items start after the offset.
class CPResourceSetPopUpButton : public CPPopUpButton {
public:
    enum : long { kAddItem = 2, kModifyItem = 4, kEditItem = 8, kSortItem = 16 };

    CPResourceSetPopUpButton(CPResourceSet* set, short menuId, long options, CPCommandHandler* handler,
                             CPBroadcaster* broadcaster, uint32_t command, CPWindow* window, CPPane* parent,
                             uint32_t id, long left, long top, long width, long height, long resizing,
                             long initialRecord, CPControlStyle style = 0);
    ~CPResourceSetPopUpButton() override;

    virtual void RemoveItems() override;
    virtual void LoadResources();
    short InsertItem(short position, const unsigned char* name, bool enabled, bool checked) override;
    short InsertResources(short position, CPResourceSet& set) override;
    short InsertSeparator(short position) override;
    virtual short GetFirstItem() { return fOffset; }
    virtual short GetLastItem();
    virtual short GetBackSpaceItem() { return fOffset; }

    // The record id of the chosen item; 0 before the records.
    long GetValue() override;
    using CPPopUpButton::GetValue;
    void SetValue(long recordId) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool DoMenuItemAction(short item) override;

    short GetCurrentRecord() const { return fCurrent; }

private:
    void Shift(short position, short by);

    CPResourceSet* fSet;
    short fCurrent = 0;
    CPResourceSetMenuEntries fEntries;
    short fOffset = 1;
    short fFirstRecordItem = 1;
};

// A pull-down showing an application image in place of its title, with a tool tip.
class CPImagePullDownButton : public CPPullDownButton {
public:
    CPImagePullDownButton(const unsigned char* imageName, const unsigned char* toolTip, CPCommandHandler* handler,
                          CPBroadcaster* broadcaster, uint32_t command, CPWindow* window, CPPane* parent, uint32_t id,
                          long left, long top, long width, long height, long resizing, long initialValue,
                          CPControlStyle style = 0);
};

// The same menu access for a platform pop-up button that exists already.
class CPMenuControlController : public CPControlController, public CPMenu {
public:
    explicit CPMenuControlController(PlatformPopUpButton* button);
    virtual CPMenu* GetMenu() { return this; }
    long GetValue() override;
    void SetValue(long value) override;

private:
    PlatformPopUpButton* fButton;
};
