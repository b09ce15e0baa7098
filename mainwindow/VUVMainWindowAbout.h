// The about page in the main window: a web display whose page, once loaded, is given
// the program's version and asked to show it.
#pragma once

#include "mainwindow/VUVMainWindowWeb.h"

enum : short { kVUVAboutDisplay = 2 };

class VUVMainWindowAboutDisplay : public VUVMainWindowWebDisplay {
public:
    VUVMainWindowAboutDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                              CPPlateformWindowOwnerSupervisor& supervisor, const std::string& address, bool toolbar);
    // Sets the page's "version" and calls its "updateContents".
    void PageLoadingFinished() override;
};
