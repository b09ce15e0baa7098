#include "core/CPSQLForm.h"

#include "core/CPDataStructure.h"
#include "core/CPFieldStream.h"
#include "core/CPString.h"

#include <cstdio>
#include <cstring>

namespace {

// What a Mac Roman byte becomes in a column name: itself, another byte, or nothing (0).
unsigned char ColumnChar(unsigned char c) {
    switch (c) {
    case ' ':
    case '&':
    case '\'':
    case 0xA4: // section sign
        return '_';
    case '!':
    case '"':
    case '$':
    case '%':
    case '(':
    case ')':
    case '?':
    case 0xDB: // currency sign
        return 0;
    case 0x80:
    case 0xCB:
    case 0xE5: // Ä À Â
        return 'A';
    case 0x83:
    case 0xE6:
    case 0xE8:
    case 0xE9: // É Ê Ë È
        return 'E';
    case 0x85:
    case 0xEF: // Ö Ô
        return 'O';
    case 0x86:
    case 0xF3: // Ü Û
        return 'U';
    case 0x88:
    case 0x89:
    case 0x8A: // à â ä
        return 'a';
    case 0x8E:
    case 0x8F:
    case 0x90:
    case 0x91: // é è ê ë
        return 'e';
    case 0x94:
    case 0x95: // î ï
        return 'i';
    case 0x99:
    case 0x9A:
    case 0xA1: // ô ö °
        return 'o';
    case 0x9D:
    case 0x9F: // ù ü
        return 'u';
    case 0xEB:
    case 0xEC: // Î Ï
        return 'I';
    default:
        return c;
    }
}

// Appends up to 255 characters in all.
void Append(unsigned char* out, const char* text, size_t n) {
    for (size_t i = 0; i < n && out[0] < 255; ++i)
        out[++out[0]] = uint8_t(text[i]);
}

void Write(CPTextStream& stream, const unsigned char* text) {
    stream.WriteText(text, false, false);
}

void Write(CPTextStream& stream, const char* text) {
    Write(stream, CPString(text));
}

} // namespace

unsigned char* CPSQLColumnName(const unsigned char* displayName, unsigned char* out) {
    Str255 name;
    name[0] = 0;
    for (int i = 1; i <= displayName[0]; ++i) {
        const unsigned char c = ColumnChar(displayName[i]);
        if (c) name[++name[0]] = c;
    }
    return CPStrCopy(name, out);
}

unsigned char* CPSQLQuoteName(const unsigned char* name, unsigned char* out) {
    Str255 quoted;
    quoted[0] = 0;
    Append(quoted, "`", 1);
    for (int i = 1; i <= name[0] && quoted[0] < 253; ++i) {
        if (name[i] == '`') {
            if (quoted[0] > 251) break;
            Append(quoted, "``", 2);
        } else {
            quoted[++quoted[0]] = name[i];
        }
    }
    Append(quoted, "`", 1);
    return CPStrCopy(quoted, out);
}

unsigned char* CPSQLQuoteValue(const unsigned char* value, unsigned char* out) {
    Str255 quoted;
    quoted[0] = 0;
    Append(quoted, "'", 1);
    for (int i = 1; i <= value[0]; ++i) {
        const unsigned char c = value[i];
        const char* escape = nullptr;
        switch (c) {
        case '\'':
            escape = "''";
            break;
        case '\\':
            escape = "\\\\";
            break;
        case 0:
            escape = "\\0";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\n':
            escape = "\\n";
            break;
        case 0x1A:
            escape = "\\Z";
            break;
        default:
            break;
        }
        const size_t n = escape ? 2 : 1;
        if (quoted[0] + n > 254) break; // room for the closing quote
        if (escape)
            Append(quoted, escape, 2);
        else
            quoted[++quoted[0]] = c;
    }
    Append(quoted, "'", 1);
    return CPStrCopy(quoted, out);
}

unsigned char* CPDataStructure::GetPropertySQLType(int16_t index, unsigned char* type) const {
    uint32_t code, propertyType;
    int32_t offset, size;
    GetPropertyInfos(index, code, propertyType, offset, size);
    const char* text = "";
    char buffer[32];
    switch (propertyType) {
    case kCPBoolProperty:
        text = "tinyint(1)";
        break;
    case kCPCharProperty:
        text = "varchar(1)";
        break;
    case kCPCodeProperty:
        text = "varchar(4)";
        break;
    case kCPColorProperty:
        text = "varchar(30)";
        break;
    case kCPDateProperty:
        text = "datetime";
        break;
    case kCPEnumProperty:
    case kCPLongProperty:
    case kCPRsidProperty:
    case kCPShortProperty:
        text = "int(11)";
        break;
    case kCPFSSpecProperty:
        text = "varchar(256)";
        break;
    case kCPNumProperty:
        text = "float";
        break;
    case kCPPStrProperty:
        std::snprintf(buffer, sizeof buffer, "varchar(%d)", int(size));
        text = buffer;
        break;
    default:
        break;
    }
    return CPStrCopy(CPString(text), type);
}

void CPDataStructure::GetPropertySQLInfos(int16_t index, unsigned char* columnName, bool& notNull,
                                          unsigned char* defaultValue, CPSQLKey& key) const {
    Str255 name;
    GetPropertyName(index, name);
    CPSQLColumnName(name, columnName);
    notNull = false;
    defaultValue[0] = 0;
    key = kCPSQLNoKey;
}

// Values may come from users or imported files: they go out as quoted literals.
void CPDataStructure::GetPropertySQLData(const void* record, int16_t index, CPString& text) const {
    CPString value;
    GetProperty(record, index, value);
    Str255 quoted;
    CPSQLQuoteValue(value, quoted);
    text = quoted;
}

bool CPDataStructure::IsSQLColumn(int16_t index) const {
    uint32_t code, type;
    int32_t offset, size;
    GetPropertyInfos(index, code, type, offset, size);
    return code != kCPUnknownProperty && type != kCPUnknownProperty;
}

void CPDataStructure::CreateSQLTable(const unsigned char* tableName, CPTextStream& stream, bool dropFirst,
                                     bool withIdColumn, int32_t autoIncrementStart) const {
    Str255 table, id;
    CPSQLQuoteName(tableName, table);
    CPSQLQuoteName(CPString("id"), id);
    if (dropFirst) {
        Write(stream, "DROP TABLE IF EXISTS ");
        Write(stream, table);
        Write(stream, ";");
        stream.WriteEndOfLine(false);
    }
    Write(stream, "CREATE TABLE ");
    Write(stream, table);
    Write(stream, " (");
    // Each item line notes where its comma goes; the last one is replaced by the
    // closing parenthesis.
    int32_t lastItemEnd = stream.GetMarker();
    stream.WriteEndOfLine(false);
    auto endItem = [&] {
        lastItemEnd = stream.GetMarker();
        Write(stream, ",");
        stream.WriteEndOfLine(false);
    };
    if (withIdColumn) {
        Write(stream, "  ");
        Write(stream, id);
        Write(stream, " int(11) NOT NULL auto_increment");
        endItem();
    }
    const int16_t n = GetNbOfProperties();
    for (int16_t i = 1; i <= n; ++i) {
        if (!IsSQLColumn(i)) continue; // a column without a type is no SQL
        Str255 column, quoted, type, defaultValue;
        bool notNull = false;
        CPSQLKey key = kCPSQLNoKey;
        GetPropertySQLInfos(i, column, notNull, defaultValue, key);
        GetPropertySQLType(i, type);
        Write(stream, "  ");
        Write(stream, CPSQLQuoteName(column, quoted));
        Write(stream, " ");
        Write(stream, type);
        if (notNull) Write(stream, " NOT NULL");
        if (defaultValue[0]) {
            Write(stream, " default ");
            Write(stream, defaultValue);
        }
        endItem();
    }
    if (withIdColumn) {
        Write(stream, "  UNIQUE KEY ");
        Write(stream, id);
        Write(stream, " (");
        Write(stream, id);
        Write(stream, ")");
        endItem();
    }
    for (int16_t i = 1; i <= n; ++i) {
        if (!IsSQLColumn(i)) continue;
        Str255 column, quoted, defaultValue;
        bool notNull = false;
        CPSQLKey key = kCPSQLNoKey;
        GetPropertySQLInfos(i, column, notNull, defaultValue, key);
        if (key != kCPSQLKey && key != kCPSQLUniqueKey) continue;
        CPSQLQuoteName(column, quoted);
        Write(stream, key == kCPSQLUniqueKey ? "  UNIQUE KEY " : "  KEY ");
        Write(stream, quoted);
        Write(stream, " (");
        Write(stream, quoted);
        Write(stream, ")");
        endItem();
    }
    stream.SetMarker(lastItemEnd, kCPFromStart);
    stream.WriteEndOfLine(false);
    Write(stream, ")");
    if (withIdColumn && autoIncrementStart >= 1) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, " AUTO_INCREMENT=%d", int(autoIncrementStart));
        Write(stream, buffer);
    }
    Write(stream, ";");
    stream.WriteEndOfLine(false);
}
