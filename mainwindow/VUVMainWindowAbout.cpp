#include "mainwindow/VUVMainWindowAbout.h"

#include "core/CPString.h"
#include "core/CPSystemHelpers.h"

VUVMainWindowAboutDisplay::VUVMainWindowAboutDisplay(VUVMainWindow* window, short documentItem, short display,
                                                     CPContainerView* area,
                                                     CPPlateformWindowOwnerSupervisor& supervisor,
                                                     const std::string& address, bool toolbar)
    : VUVMainWindowWebDisplay(window, documentItem, display, area, supervisor, address, toolbar) {
    // An engine that loads at once finished while the web display was being built,
    // before this override could answer. A page still waiting for its window to show
    // has no engine yet: it is told when it finishes, and asking now would make one.
    if (GetWebView() && GetWebView()->HasEngine() && !GetWebView()->IsLoading()) PageLoadingFinished();
}

void VUVMainWindowAboutDisplay::PageLoadingFinished() {
    VUVMainWindowWebView* web = GetWebView();
    if (!web) return;
    Str255 version = {};
    CPGetApplicationVersion(version);
    web->SetJavaScriptVarValue(CPString("version"), version);
    web->CallJavaScriptFunction(CPString("updateContents"));
}
