// A text item for a date or a date expression: valid when it holds a date, or a formula
// of the standard and date functions that evaluates; typing a letter opens the chooser
// of the functions that begin with it and puts the chosen call into the field.
#pragma once

#include "core/CPFormula.h"
#include "ui/CPDialogTextItem.h"

class CPDialogTextDateItem : public CPDialogTextItem {
public:
    CPDialogTextDateItem(CPDialog* dialog, short item, short maxLength);
    // An empty field is valid: the kind of condition decides whether it is read.
    bool IsValid(unsigned char* message) override;
    bool CharFilter(short modifiers, unsigned char* key) override;

private:
    CPStandardFunctions mStandard;
    CPStdDateFxDateFunctions mDates{&mStandard};
    Point mWhere{-1, -1};
};
