// The about window: the program's name, version and purpose, and an OK button. One
// at a time; asking again brings it to front.
#pragma once

class CPPlateformWindowOwnerSupervisor;
class CPWindow;

// Shows the window; false when it cannot be made.
bool VUVShowAboutBox(CPPlateformWindowOwnerSupervisor& supervisor);
// The window while it is open; null otherwise.
CPWindow* VUVGetAboutBox();
// Closes the window when it is open.
void VUVCloseAboutBox();
