// Why a document file cannot be opened, as far as it shows before the document reads
// it: missing, unreadable, a folder, a stranger's file, or a sidecar cut, damaged or
// lost. Nothing is written: the files are only read.
#pragma once

#include "platform/Files.h"

#include <string>

// The texts of document openings that fail.
enum : short {
    kVUVOpenStrings = 267,
    kVUVOpenNotFoundIndex = 1,
    kVUVOpenDeniedIndex = 2,
    kVUVOpenFolderIndex = 3,
    kVUVOpenNoSidecarIndex = 4,
    kVUVOpenOtherTypeIndex = 5,
    kVUVOpenNoForkIndex = 6,
    kVUVOpenSidecarCutIndex = 7,
    kVUVOpenSidecarDamagedIndex = 8,
    kVUVOpenSidecarLostIndex = 9,
    kVUVOpenSidecarDeniedIndex = 10,
    kVUVOpenMapDamagedIndex = 11,
    kVUVOpenHeaderDamagedIndex = 12,
    kVUVOpenBlockDamagedIndex = 13,
    kVUVOpenFailedIndex = 14,
    kVUVOpenNotOpenedIndex = 15,
    kVUVOpenNoTypeIndex = 16,
    kVUVOpenNotAGroupIndex = 17,
    kVUVOpenMovedCompteIndex = 18,
};

// The reason in words (Mac Roman), or empty when nothing is seen wrong. expected: the
// file is known to be one of ours (its group lists it), so a missing sidecar was lost.
std::string VUVDocumentFileProblem(const FSSpec& file, bool expected);
