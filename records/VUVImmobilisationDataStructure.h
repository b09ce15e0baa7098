// The property table of the group's fixed assets: the names and text forms under which
// an asset's fields are exchanged (tagged text, XML). A record-set table: the record
// argument is the asset's 16-bit id and property 1 its name.
#pragma once

#include "records/VUVSharedDataStructures.h"

enum : short { kVUVImmobilisationPropertyNames = 6572 };

// Eleven properties: name, purchase date and amount, method, duration in months,
// business share, disposed of, disposal date and amount, colour, 360-day pro rata.
class VUVImmobilisationDataStructure : public VUVSharedDataStructure {
public:
    explicit VUVImmobilisationDataStructure(CPResourceSet* immobilisations);
};
