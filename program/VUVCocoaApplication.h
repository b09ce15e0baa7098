// The application object: the document container with the program's start-up and
// shut-down. Without a window system the program runs headless; the main window does
// not exist yet, so nothing is created for it. It supervises the program's other
// windows (the small notes), and for its life copy and paste go through the desktop's
// clipboard.
#pragma once

#include "app/VUV3Container.h"
#include "core/CPDesktopClipboard.h"
#include "ui/CPHelpBookViewer.h"
#include "ui/CPWindowOwner.h"

class VUVCocoaApplication : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    explicit VUVCocoaApplication(const std::string& applicationFolder = {});
    ~VUVCocoaApplication() override;
    // Global preferences, then the start-up hook; opens no document.
    void Startup() override;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }

    // A file of a help book: the application's own (the container's help files) when
    // the book is null or empty, else the book of that name beside the application.
    bool FindHelpFile(const unsigned char* book, const unsigned char* name, FSSpec* file);

private:
    CPDesktopClipboard mClipboard;
    CPHelpBookViewer mHelpViewer;
};
