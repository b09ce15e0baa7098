// Fills every registry through which the floors below reach the window floors above them
// (records/VUVRecordHooks.h, script/CPScriptHooks.h, account/VUVDocumentHooks.h,
// mainwindow/VUVMainWindowHooks.h, register/VUVRegisterHooks.h, business/VUVBusinessHooks.h,
// and core's command items) by calling every window floor's installer, each once: the
// only place that does. The program calls it when it starts, the test programs and the
// script runner before their work.
#pragma once

void VUVInstallWindows();
