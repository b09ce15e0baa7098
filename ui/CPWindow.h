// The root of a pane tree: a container of panes bound to one platform window, with a
// title, a position in screen coordinates (top left, y down), application-modal modes
// that stack, and an owner that decides what closing means and takes its commands.
#pragma once

#include "core/CPModelObject.h"
#include "ui/CPPane.h"

class CPWindowOwner;
class CocoaWindowController_;
class PlatformPopUpButton;
class PlatformSegmentedControl;
class PlatformWindow;

enum CPWindowKind : short { kCPDocumentWindow = 1, kCPPanelWindow = 2, kCPModalPanelWindow = 3, kCPUtilityWindow = 4 };
enum : long { kCPWindowResizable = 2, kCPWindowClosable = 4, kCPWindowMiniaturizable = 16 };

struct CPWindowPos {
    Rect rect;
};

// Also a node of the scripting object model, its own platform object.
class CPWindow : public CPNullObject, public CPPaneContainer, public CPDefinedModelObject {
public:
    CPWindow(CPWindowOwner* owner, CPWindowKind kind, const unsigned char* name, long attributes, CPWindowPos* position);
    ~CPWindow() override;
    CPWindow(const CPWindow&) = delete;
    CPWindow& operator=(const CPWindow&) = delete;

    void GetContainerFrame(Rect* frame) override;
    PlatformView* GetContainerPlatformPane(uint32_t) override { return GetCocoaView(); }
    virtual PlatformView* GetCocoaView();

    // Killed(), then deletes the window.
    virtual void Kill();
    virtual void Killed();
    virtual void SetWindowOwner(CPWindowOwner* owner);
    virtual CPWindowOwner* GetWindowOwner() { return fOwner; }
    virtual void SetName(const unsigned char* name);
    virtual void GetName(unsigned char* name);
    virtual void Show();
    virtual void Hide() {}
    virtual bool IsVisible();
    virtual void Zoom(bool zoomed);
    virtual void Center();
    virtual void SetPosition(const CPWindowPos& position) { SetPosition(position.rect); }
    virtual void SetPosition(Rect r);
    virtual void GetPosition(CPWindowPos* position);
    virtual void GetPosition(Rect* r);
    virtual void GetWindowsArea(Rect* area);
    virtual void CheckPosition(CPWindowPos* position) { CheckPosition(&position->rect); }
    virtual void CheckPosition(Rect* r);
    virtual void SetMinimumSize(short width, short height);
    virtual void SavePosition() {}
    virtual bool LoadPosition() { return false; }
    // A shown window comes in front of the others and takes the keys; a hidden one stays hidden.
    virtual void MoveToFront();
    virtual bool IsInFront() { return false; }
    virtual void MovedToFront();
    virtual void MovedToBack();
    virtual void SizeChanged() { PaneAreaChanged(); }
    virtual bool AssociatesWithFile(FSSpec&) { return false; }
    virtual void StartModalMode();
    virtual void StopModalMode();
    // A sheet of this window on the parent: it takes the parent's input until it stops.
    virtual void StartWindowModalMode(CPWindow* parent);
    virtual void StopWindowModalMode();
    bool isInModalMode() const { return fInModalMode; }
    static CPWindow* ModalWindow() { return sModalWindow; }

    // From the platform side.
    virtual bool WindowShouldClose();
    virtual void WindowWillClose();

    CPNullObject* GetPlatformModelObject() override { return this; }
    PlatformWindow* GetCocoaWindow();

    // The window's toolbar: items by id (written in decimal as their identifier), each
    // running its command on the owner; texts are length-prefixed Mac Roman strings.
    // The name (the window's title when null) keys the saved configuration.
    virtual void EnableToolbar(const unsigned char* name);
    virtual void AddToolbarButton(short itemId, const unsigned char* name, const unsigned char* toolTip,
                                  const unsigned char* icon, uint32_t command, bool visible);
    virtual void AddToolbarSpace(bool visible);
    // View items; the second text of each is not used. Segments count from 1.
    virtual void AddToolbarPopUp(short itemId, const unsigned char* name, const unsigned char* secondText,
                                 uint32_t command, bool visible);
    virtual void ClearToolbarPopUpItems(short itemId);
    virtual void AddToolbarPopUpItem(short itemId, const unsigned char* text);
    PlatformPopUpButton* GetToolbarPopUpItem(short itemId);
    virtual void AddToolbarSegmentedControl(short itemId, const unsigned char* name, const unsigned char* secondText,
                                            short segments, short selectionMode, short width, bool visible);
    virtual void AddLabelToSegmentedControl(short itemId, const unsigned char* label, uint32_t command);
    virtual void AddImageToSegmentedControl(short itemId, const unsigned char* imageName, uint32_t command);
    PlatformSegmentedControl* GetToolbarSegmentedControl(short itemId);
    virtual void EnableSegmentedControl(short itemId, bool enabled);
    virtual void EnableSegmentedControlSegment(short itemId, short segment, bool enabled);
    virtual void SelectSegmentedControlSegment(short itemId, short segment);
    // A search field running command 9201 on the owner.
    virtual void AddToolbarSearch(short itemId, const unsigned char* name, const unsigned char* secondText,
                                  uint32_t command, bool visible);
    virtual void EnableRecentSearchMenu();
    // The search field's text (empty without one), cut as Mac Roman strings are.
    virtual void GetToolbarSearchString(unsigned char* text);
    virtual void SetToolbarSearchString(const unsigned char* text);
    virtual void ClearToolbarSearchString();
    virtual void SetToolbar();
    virtual void ShowToolbar(bool show);
    // The toolbar's items follow the owner's command states again.
    void ValidateToolbar();
    virtual void CustomizeToolbar();
    CocoaWindowController_* GetCocoaController() { return fController; }

private:
    static CPWindow* sModalWindow;
    CocoaWindowController_* fController = nullptr;  // owned
    bool fInModalMode = false;
    CPWindow* fPreviousModal = nullptr;
    CPWindowOwner* fOwner = nullptr;
};
