// What the group's copies (save-as, automatic backup) tell the user.
#pragma once

// An alert naming the account whose file could not be copied.
void VUVAlertCompteNotCopied(const unsigned char* name);
