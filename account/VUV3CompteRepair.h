// Checks and salvage of a damaged account file, fork by fork, into a new file beside
// it. The functions never throw: they answer false with a message of list 446.
#pragma once

#include "platform/Files.h"

#include <cstdint>

enum : short {
    kVUV3RepairStrings = 446,
    kVUV3RepairNoFaultIndex = 14,
    kVUV3RepairSuffixIndex = 15,
    kVUV3RepairDataSalvagedIndex = 18,
    kVUV3RepairDataCopiedIndex = 19,
    kVUV3GroupSettingsStrings = 431,
    kVUV3RateOperatorIndex = 45,
};

// Checks the data fork of source or, with repair, writes what can be saved of it into
// target's data fork: blocks with a damaged marker or an unknown kind are dropped
// (damaged is set), the totals stream is left behind. True when the check passed or
// the salvage ran to its end; otherwise message holds the reason.
bool VUV3RepairCompteData(const FSSpec& source, bool repair, const FSSpec& target, bool& damaged,
                          unsigned char* message);
// Copies one fork byte for byte.
bool VUV3CopyCompteData(const FSSpec& source, const FSSpec& target, unsigned char* message);
bool VUV3CopyCompteResources(const FSSpec& source, const FSSpec& target, unsigned char* message);
// The new file of a salvage: the damaged file's name cut to 24 characters and the
// suffix, in the same folder, made unique when a file of that name exists (it may be
// an earlier salvage the user has worked in). Creates it, type 'CPT3'. False when it
// cannot be made.
bool VUV3MakeRepairFile(const FSSpec& damaged, FSSpec& made);

// The same for the resource fork, walked after the resource-file format: a check
// stops at the first fault; a salvage goes on past each fault it can step over and
// writes every record it could read into target's fork, at once. True when no check
// failed; damaged tells whether anything was left behind or guessed.
bool VUV3RepairCompteResources(const FSSpec& source, bool repair, const FSSpec& target, bool& damaged,
                               unsigned char* message);

class VUVCompte;
class VUVUserPreferences;

// The euro conversion of what an account keeps outside its operations, once its
// amounts were in the currency devise: category targets are converted, and each
// cash-flow simulation's formula is multiplied by the rate (5 decimals).
void VUV3RepairConversionEuro(VUVCompte& compte, VUVUserPreferences& group, uint32_t devise);
// The same for the group: category targets and every budget amount of every post.
void VUV3RepairConversionEuro(VUVUserPreferences& group, uint32_t devise);
