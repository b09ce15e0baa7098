// The files of accounts that an import makes beside the group file: a name from the
// account's name that stays one file of the group's folder, and a place that no file,
// folder or account of the group holds yet, so that an import never replaces anything.
#pragma once

#include <cstddef>
#include <string>

class CPResourceSet;
struct FSSpec;

// The longest account name a file is made for (Mac Roman characters).
constexpr size_t kCompteNameLimit = 32;

// An account's name as a file name of the group's folder: no path separators, no
// leading dot (which would hide it or name a folder), nothing unprintable.
std::string CompteFileName(std::string name);

// The name itself, else the name followed by " 2", " 3"…, cut to the name's limit;
// comptes is the group's list of accounts, whose record names count as taken.
bool FreshCompteFile(const FSSpec& folder, const std::string& wanted, CPResourceSet& comptes, FSSpec* file,
                     std::string* chosen);
