// Secrets of the group's settings (the online shop's access key): the group file keeps
// a reference in their place, the secret itself is in the desktop's secret store
// (platform/SecretStore.h). Without a store, nothing of the secret reaches the file: it
// is asked for when it is needed.
#pragma once

#include <string>

// Whether a settings field (length-prefixed) holds a reference rather than a secret.
bool VUVIsSecretReference(const unsigned char* field);

// The field as the file is to hold it. A typed secret goes into the store and the field
// becomes its reference (true); a field empty or holding a reference is left. When no
// store keeps it, the user is told once per group and the field is emptied (false):
// the caller keeps the typed secret in memory only. label names the secret in the
// desktop's keyring and in the message (Mac Roman, as the string lists give it).
bool VUVSecretForFile(unsigned char* field, const unsigned char* label, bool* told);

// The secret a field stands for (Mac Roman): the typed text, the stored secret, or, when
// there is none (no store, or nothing under the reference), what the user types at the
// prompt (Mac Roman). false when none is had (the prompt cancelled).
bool VUVSecretInUse(const unsigned char* field, const unsigned char* prompt, std::string* secret);

// The texts of the shop key (list 713): its name in the keyring and its prompt.
enum : short { kVUVSecretsList = 713, kVUVSecretNoStoreIndex = 30, kVUVShopKeyLabelIndex = 31,
               kVUVShopKeyPromptIndex = 32 };
