// Fills every registry through which the floors below reach the window floors above them
// (records/VUVRecordHooks.h, script/CPScriptHooks.h, account/VUVDocumentHooks.h,
// mainwindow/VUVMainWindowHooks.h, register/VUVRegisterHooks.h, business/VUVBusinessHooks.h,
// core/CPCoreHooks.h) by calling every window floor's installer, each once: the only
// place that does. The program calls it when it starts, the test programs and the script
// runner before their work.
#pragma once

class CPClipboard;
class CPGraphWindowMaker;
class CPHelpViewer;

void VUVInstallWindows();

// What the application keeps for as long as it lives and lends to the floors below (not
// owned).
struct VUVApplicationServices {
    CPClipboard* clipboard = nullptr;
    CPHelpViewer* helpViewer = nullptr;
    CPGraphWindowMaker* graphWindowMaker = nullptr;
};

// Fills the hooks that live as long as the application: its services, the stock
// scripts, the selection criteria's module and editor. The application calls it when it
// starts, after VUVInstallWindows.
void VUVInstallApplication(const VUVApplicationServices& services);
// Empties them again, in the reverse order: the application calls it when it closes,
// once its windows are gone and before its services are.
void VUVUninstallApplication();
