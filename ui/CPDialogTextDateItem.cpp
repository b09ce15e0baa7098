#include "ui/CPDialogTextDateItem.h"

#include "core/CPDates.h"
#include "core/CPString.h"
#include "ui/CPFormulaChoosers.h"

namespace {
constexpr short kFormulaErrors = 265;
}

CPDialogTextDateItem::CPDialogTextDateItem(CPDialog* dialog, short item, short maxLength)
    : CPDialogTextItem(dialog, item, nullptr, false, maxLength) {}

bool CPDialogTextDateItem::IsValid(unsigned char* message) {
    unsigned char text[256];
    GetText(text);
    if (text[0] == 0 || CPIsValidDateStr(text)) return true;
    double result = 0;
    int16_t error = 0, position = 0, length = 0;
    if (CPEvaluateFormule(text, &mDates, result, error, position, length)) return true;
    if (message) CPString(kFormulaErrors, error).GetString(message);
    return false;
}

bool CPDialogTextDateItem::CharFilter(short modifiers, unsigned char* key) {
    const bool lower = *key >= 'a' && *key <= 'z', upper = *key >= 'A' && *key <= 'Z';
    if (!lower && !upper) return CPDialogTextItem::CharFilter(modifiers, key);
    if (lower) *key = (unsigned char)(*key - 'a' + 'A');
    CPChooseFunctionIntoField(mDialog, mIndex, &mDates, &mWhere, *key, modifiers);
    return false;
}
