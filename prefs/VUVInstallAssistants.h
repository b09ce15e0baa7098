// Fills in the container's table of assistants: the new group, the new folder of
// accounts, the new account and an account's setup.
#pragma once

void VUVInstallAssistants();

#include <functional>

// What an assistant does once it has ended: run from the event loop after the
// assistant and its panels are gone, never from under the button that ended it (the
// work may show dialogs and let timers run, which delete the assistant).
void VUVRunAfterAssistant(std::function<void()> work);
