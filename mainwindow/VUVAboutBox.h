// The about screen: the program's dialog 999 shown as a splash dialog until the user
// hits an item (a click on it, Return or Escape), its item 3 drawn by the program:
// the program's picture and its version.
#pragma once

// Shows the screen and returns once it is gone; false when dialog 999 is missing.
bool VUVShowAboutBox();
