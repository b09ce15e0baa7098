// The variables of document-number formats (the number whole or by its last digits,
// the year, month and day of the document's date), written between « and ».
#pragma once

#include "core/CPVariables.h"

class VUVUserPreferences;

class VUVNoFactureVarProvider : public CPVariablesProvider {
public:
    // The group is part of the interface; no variable reads it.
    VUVNoFactureVarProvider(VUVUserPreferences* group, long number, unsigned long date);
    bool EvaluateVariable(const unsigned char* name, unsigned char* value) override;

private:
    long mNumber;
    unsigned long mDate;
};
