// Alias data: a self-describing locator of a file, kept by documents so that they
// find the file again after it moved or was renamed. It holds the file's identity on
// its volume (device and inode), its absolute path and, when made from a document,
// its path relative to the document's folder. The bytes are ours and big-endian:
//   'KALI', version (16), device (64), inode (64),
//   absolute path length (16) and bytes (UTF-8), relative path length (16) and bytes.
// Readers check every length against the data (kParamErr for damaged data).
#pragma once

#include "platform/Files.h"

#include <string>

// Alias data for target, relative to fromFile's folder when fromFile is given.
int16_t PlatformNewAlias(const FSSpec* fromFile, const FSSpec& target, std::string* aliasData);
// Finds the file: by its path relative to fromFile's folder, then by its absolute
// path, then by its identity among the files of the folders those paths name (a file
// renamed in its folder). wasChanged tells whether fresh alias data would differ.
// kFnfErr when not found.
int16_t PlatformResolveAlias(const FSSpec* fromFile, const std::string& aliasData, FSSpec* target,
                             bool* wasChanged);
// Points the alias data at a new target; wasChanged when the bytes changed.
int16_t PlatformUpdateAlias(const FSSpec* fromFile, const FSSpec& target, std::string* aliasData,
                            bool* wasChanged);

// The parts of alias data; false when the bytes are not well-formed alias data.
struct PlatformAliasInfo {
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string absolutePath;
    std::string relativePath;
};
bool PlatformParseAlias(const std::string& aliasData, PlatformAliasInfo* info);
