// A small assistant over one open version-3 account, in two variants: the update
// assistant leads the user to the account's settings to choose its currency after the
// file was brought up to date; the import assistant adds the operations of another
// account file and can keep the balance as it was by moving the difference into the
// opening balance. Here is what the assistant does to the account; its window is the
// window floor's (ui/VUV3CompteImportAssistantForm.h), reached through the account's
// windows (account/VUVCompteWindows.h).
#pragma once

class VUV3Compte;

enum : short { kVUV3CompteAssistantStrings = 447, kVUV3CompteAssistantImportTitleIndex = 31 };

// Asks for another account file and imports its operations through the account's
// register. With keepBalance the difference goes into the opening balance, so that the
// balance stays as it was; a linked opening balance is unlinked, and the import is told.
// false, and nothing told, when the account shows no register, the user cancelled or
// nothing was imported.
bool VUV3CompteImportOtherFile(VUV3Compte& compte, bool keepBalance);

// Each starts its variant modally; false when no assistant window can be shown.
bool DisplayVUV3CompteUpdateAssistant(VUV3Compte& compte);
bool DisplayVUV3CompteImportAssistant(VUV3Compte& compte);
