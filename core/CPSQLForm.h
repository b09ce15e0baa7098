// The SQL form of data-structure descriptions: column names, column types and the
// text of values, in the MySQL dialect (back-quoted names). The statements
// themselves are written by CPDataStructure (CreateSQLTable).
#pragma once

#include "platform/PlatformTypes.h"

// The index a column takes part in.
enum CPSQLKey : int16_t {
    kCPSQLNoKey = 0,
    kCPSQLKey = 1,
    kCPSQLUniqueKey = 2,
};

// A display name (Mac Roman) made into a column name: space, "&", "'" and "§"
// become "_", a few punctuation marks and the currency sign are dropped, French
// accented letters lose their accent. Everything else stays.
unsigned char* CPSQLColumnName(const unsigned char* displayName, unsigned char* out);

// A name between back quotes; a back quote inside it is doubled so that the name
// cannot end early.
unsigned char* CPSQLQuoteName(const unsigned char* name, unsigned char* out);

// A value as a MySQL string literal: between single quotes, a quote doubled, and
// backslash, NUL, CR, LF and Ctrl-Z written as MySQL's backslash escapes, so that no
// value can change what the statement does. The literal holds at most 255
// characters; a value too long for that is cut before an escape is split.
unsigned char* CPSQLQuoteValue(const unsigned char* value, unsigned char* out);
