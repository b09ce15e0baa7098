// What the core services ask of the floors above them. Every hook the floor reads is a
// member of this one registry; the installers of the window floors fill it at start-up
// (program/VUVInstallWindows.h), the application what lives as long as it does. An empty
// member means nothing above is installed: each says what the core then does.
#pragma once

#include "core/CPCalendar.h"

class CPAddressBookBackEnds;
class CPClipboard;
class CPCommandItems;
class CPHelpViewer;
class CPQuestions;

struct CPCoreHooks {
    // The menu items that carry commands (ui/); empty, no item carries one.
    CPCommandItems* commandItems = nullptr;
    // The maker of calendars on the system's back ends (contacts/); empty, a calendar
    // that never opens.
    CPCalendarMaker calendarMaker = nullptr;
    // The makers of the address books a directory link names (contacts/); empty, no book opens.
    CPAddressBookBackEnds* addressBookBackEnds = nullptr;
    // The desktop's clipboard (the application); empty, one that lives in the process.
    CPClipboard* clipboard = nullptr;
    // What shows help books (the application); empty, no help is shown.
    CPHelpViewer* helpViewer = nullptr;
    // Who answers the alerts and questions (ui/'s dialogs, the tests' doubles); empty,
    // nobody is asked.
    CPQuestions* questions = nullptr;
};

inline CPCoreHooks gCoreHooks;
