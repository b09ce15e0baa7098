// What the user interface's views ask of the window floors above them. Every hook the
// floor reads is a member of this one registry; the application fills it when it starts
// (program/VUVInstallWindows.h). An empty member shows nothing.
#pragma once

class CPGraphWindowMaker;

struct CPUiHooks {
    // Who opens the chart window of a grid's selection (mainwindow/'s, installed by the
    // application); empty, a grid makes no chart.
    CPGraphWindowMaker* graphWindowMaker = nullptr;
};

inline CPUiHooks gUiHooks;
