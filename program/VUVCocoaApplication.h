// The application object: the document container with the program's start-up and
// shut-down. Without a window system the program runs headless; the main window does
// not exist yet, so nothing is created for it. It supervises the program's other
// windows (the small notes).
#pragma once

#include "app/VUV3Container.h"
#include "ui/CPWindowOwner.h"

class VUVCocoaApplication : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    // Global preferences, then the start-up hook; opens no document.
    void Startup() override;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};
