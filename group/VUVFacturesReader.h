// Reading every invoice of a group whole. Read one by one, each invoice's lines are
// looked for across the group's whole file; a group file that can read them all in a
// single walk answers through this interface, which the file class adds to its group.
#pragma once

#include "records/Facture.h"

#include <cstdint>
#include <functional>

class VUVUserPreferences;

using VUVFactureVisit = std::function<void(int32_t key, const Facture& facture)>;

class VUVFacturesReader {
public:
    virtual ~VUVFacturesReader() = default;
    // Every stored invoice whole with its key, in the keys' order.
    virtual void ForEachFacture(const VUVFactureVisit& visit) = 0;
};

// Every stored invoice of the group whole with its key, in the keys' order: in one walk
// when the group can, else one at a time.
void VUVForEachFacture(VUVUserPreferences& group, const VUVFactureVisit& visit);
