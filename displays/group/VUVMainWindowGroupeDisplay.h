// The group's displays in the main window: the base every group display shares (the
// group, its viewer's command handler, the group menu, states kept per group), the
// group's go-to commands that switch the main window to a group display by number (also
// answered for the accounts' displays and with no display shown), and the plain template
// that binds one viewer class to that base.
#pragma once

#include "core/CPCommandHandler.h"
#include "mainwindow/VUVMainWindowDisplay.h"
#include "ui/CPPane.h"

#include <memory>
#include <utility>

class CPContainerView;
class VUVMainWindow;
class VUVUserPreferences;

// The group's menu, inserted before the display menu while a group display shows.
enum : short { kVUVGroupeMenuID = 1000 };

class VUVMainWindowGroupeDisplay : public VUVMainWindowDisplay {
public:
    // viewerHandler: the command-handler part of the display's viewer; not owned.
    VUVMainWindowGroupeDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                               VUVUserPreferences* group, CPCommandHandler* viewerHandler);
    ~VUVMainWindowGroupeDisplay() override;

    // The group's name.
    void GetName(unsigned char* name) override;
    // Menu 1 from its resource, then the group menu before the display menu.
    void InstallMenus() override;
    void UninstallMenus() override;
    // States are kept per group: they last while the group stays open.
    intptr_t GetStateRef() override;
    // The go-to commands first, then the current sub-display.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    VUVUserPreferences* GetUserPreferences() const { return mGroup; }
    CPCommandHandler* GetViewerCommandHandler() const { return mViewerHandler; }
    int32_t GetGroupeMenu() const { return mGroupeMenu; }

    // The group's go-to commands: each selects its display; true when handled. A command
    // whose display is not built is not handled (and its state is disabled).
    static bool sDoCommand(VUVMainWindow* window, uint32_t command);
    // True when the command is a go-to command whose state this answers.
    static bool sGetCommandState(VUVMainWindow* window, uint32_t command, bool* enabled, bool* checked);
    // The display a go-to command selects; 0 for none (not a go-to command, or one that
    // selects no display).
    static short sGoToDisplay(uint32_t command);

private:
    VUVUserPreferences* mGroup;
    CPCommandHandler* mViewerHandler;
    int32_t mGroupeMenu = 0;
};

// A document's display part Base (the group's, an account's) bound to a viewer V: the
// concrete display derives from V first and from this second, so V is built before and
// destroyed after the display part. Commands go to Base first (go-to commands, then the
// sub-display), then to V's own handlers, called directly so that nothing below V is
// reached and the call cannot come back into the display.
template <class V, class Base>
class VUVViewerDisplay_T : public Base {
public:
    using DisplayBase = Base;

    template <class... BaseArgs>
    explicit VUVViewerDisplay_T(V* viewer, BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...), mViewer(viewer) {}

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (Base::GetCommandState(command, enabled, checked)) return true;
        return mViewer->V::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        if (Base::DoCommand(command)) return true;
        return mViewer->V::DoCommand(command);
    }
    virtual V* GetModule() { return mViewer; }

protected:
    V* mViewer; // the V part of the same object
};

// A concrete display's two halves: the viewer V, built first from viewerArgs, then Bound,
// the document's display bound to V, from the display's place and the document.
template <class V, class Bound>
class VUVViewerAndDisplay_T : public V, public Bound {
protected:
    template <class Document, class... ViewerArgs>
    VUVViewerAndDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                          Document* document, ViewerArgs&&... viewerArgs)
        : V(std::forward<ViewerArgs>(viewerArgs)...), Bound(window, documentItem, display, area, document, this) {}
};

// The plain group display over a viewer V. Keys go to V.
template <class V>
class VUVMainWindowGroupeDisplay_T : public VUVViewerDisplay_T<V, VUVMainWindowGroupeDisplay> {
public:
    VUVMainWindowGroupeDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                 VUVUserPreferences* group, V* viewer)
        : VUVViewerDisplay_T<V, VUVMainWindowGroupeDisplay>(viewer, window, documentItem, display, area, group,
                                                            static_cast<CPCommandHandler*>(viewer)) {}

    bool HandleKeyDown(char key, short modifiers) override {
        return static_cast<CPCommandHandler*>(this->mViewer)->HandleKeyDown(static_cast<unsigned char>(key), modifiers);
    }
};

// Panes a display makes: each leaves its parent before it goes, also when the display's
// constructor stops half-way; a list leaves its header (which its viewer keeps) too.
struct VUVDetachingPaneDelete {
    void operator()(CPPane* pane) const;
};
template <class P> using VUVDisplayPane = std::unique_ptr<P, VUVDetachingPaneDelete>;
