// An account's displays in the main window: the base every account display shares (the
// account, its name in the window's title, the account menus, states kept per account,
// the account's go-to commands), the template that binds one viewer class of the
// account to that base, and its form for a display that sits in another one's sub-view.
#pragma once

#include "core/CPCommandHandler.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "mainwindow/VUVMainWindowDisplay.h"

class CPContainerView;
class CPMenu;
class VUVCompte;
class VUVMainWindow;

// The account menus, inserted before the display menu while an account display shows.
enum : short { kVUVCompteMenuID = 1000, kVUVCompteSecondMenuID = 2000 };

class VUVMainWindowCompteDisplay : public VUVMainWindowDisplay {
public:
    VUVMainWindowCompteDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                               VUVCompte* compte);
    ~VUVMainWindowCompteDisplay() override;

    // The account's name.
    void GetName(unsigned char* name) override;
    // Menus 1 and 2 from their resources, then the two account menus before menu 3.
    void InstallMenus() override;
    void UninstallMenus() override;
    // States are kept per account: they last while the account stays open.
    intptr_t GetStateRef() override;
    // The account's go-to commands, the group's, then the current sub-display.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // Selects the group's row and its display; nothing when the group is selected already.
    virtual void GoBackToGroupe();

    VUVCompte* GetCompte() const { return mCompte; }
    // Shows a display of this account at the next idle tick (the display asking goes
    // then); false when the account is not one of this window's documents.
    bool GoToCompteDisplay(short display);
    // The same with an account's register, on its operation at that place.
    bool ShowInCompteList(VUVCompte& compte, int32_t operation) {
        return sShowInCompteList(GetMainWindow(), compte, operation);
    }
    // The same from any display of a window.
    static bool sShowInCompteList(VUVMainWindow* window, VUVCompte& compte, int32_t operation);

    // The account's go-to commands: each selects its display of the window's account;
    // true when handled. A command whose display is not built is not handled, and its
    // state is disabled; 1113 answers its state only (the account performs it).
    static bool sDoCommand(VUVMainWindow* window, uint32_t command);
    static bool sGetCommandState(VUVMainWindow* window, uint32_t command, bool* enabled, bool* checked);
    // The display a go-to command selects; 0 when the command is not one.
    static short sGoToDisplay(uint32_t command);

protected:
    // The display's own menu from its resource, before the display menu, while it shows
    // (once); and out again.
    void InstallDisplayMenu(short id);
    void RemoveDisplayMenu();

private:
    VUVCompte* mCompte;
    int32_t mFirstMenu = 0, mSecondMenu = 0;
    int32_t mDisplayMenu = 0;
};


// The account display over a viewer V. Keys go to V.
template <class V>
class VUVMainWindowCompteDisplay_T : public VUVViewerDisplay_T<V, VUVMainWindowCompteDisplay> {
public:
    VUVMainWindowCompteDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                 VUVCompte* compte, V* viewer)
        : VUVViewerDisplay_T<V, VUVMainWindowCompteDisplay>(viewer, window, documentItem, display, area, compte) {}

    bool HandleKeyDown(char key, short modifiers) override {
        // A viewer whose keys carry no modifiers takes the key alone.
        if constexpr (requires(V* v) { v->V::HandleKeyDown(static_cast<unsigned char>(key), modifiers); })
            return this->mViewer->V::HandleKeyDown(static_cast<unsigned char>(key), modifiers);
        else
            return this->mViewer->V::HandleKeyDown(static_cast<unsigned char>(key));
    }
};

// The same display placed in another display's sub-view.
template <class V>
class VUVMainWindowCompteSubDisplay_T : public VUVMainWindowCompteDisplay_T<V> {
public:
    VUVMainWindowCompteSubDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVCompte* compte, V* viewer, VUVMainWindowDisplay* parent)
        : VUVMainWindowCompteDisplay_T<V>(window, documentItem, display, area, compte, viewer), mModule(viewer),
          mParent(parent) {}

    VUVMainWindowDisplay* GetParentDisplay() const { return mParent; }

private:
    V* mModule;                    // the V part of the same object
    VUVMainWindowDisplay* mParent; // the display whose sub-view holds this one; not owned
};
