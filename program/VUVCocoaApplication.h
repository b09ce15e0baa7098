// The application object: the document container with the program's start-up and
// shut-down. It makes the first main window at start-up, and another whenever a
// document opens with none left; it supervises the program's other windows (the
// small notes), and for its life copy and paste go through the desktop's clipboard.
#pragma once

#include "app/VUV3Container.h"
#include "core/CPDesktopClipboard.h"
#include "mainwindow/VUVGraph.h"
#include "ui/CPHelpBookViewer.h"
#include "ui/CPWindowOwner.h"

class VUVMainWindow;

class VUVCocoaApplication : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    explicit VUVCocoaApplication(const std::string& applicationFolder = {});
    ~VUVCocoaApplication() override;
    // Global preferences, the first main window on its home page, then the start-up
    // hook; opens no document.
    void Startup() override;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }

    // A new main window showing the open group (or what the last closed one showed).
    VUVMainWindow* DoUserNewMainWindow();
    VUVMainWindow* GetFirstMainWindow() const;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // A main window exists before a group is announced, and after an account opens.
    void ChangeUserPreferences(const FSSpec& file, bool remember) override;
    bool OpenCompte(const FSSpec& file, VUVUserCompteServices** account, bool toFront, bool repair) override;
    using VUV3Container::OpenCompte;

    // A file of a help book: the application's own (the container's help files) when
    // the book is null or empty, else the book of that name beside the application.
    bool FindHelpFile(const unsigned char* book, const unsigned char* name, FSSpec* file);

private:
    CPDesktopClipboard mClipboard;
    CPHelpBookViewer mHelpViewer;
    // Tables' charts open in windows of their own, at the group's window positions.
    VUVGraphMaker mGraphMaker;
};
