#include "database/CPSimpleDBErrors.h"

#include "core/CPException.h"
#include "core/CPString.h"

void CPSimpleDBFail(int16_t code) {
    if (CPString(kCPSimpleDBErrorStrings, code).GetLength() > 0)
        throw CPException(code, kCPSimpleDBErrorStrings, code);
    throw CPException(code);
}
