// The data dictionary: every fixed-layout record the program stores or exchanges,
// with its size and, one line per field, the field's size and offset. A developer
// tool (kmb-datadict); nothing in the program calls it.
#pragma once

#include "platform/Files.h"
#include "platform/PlatformTypes.h"

#include <cstddef>

class CPFormattedStream;

// One line of the writer's table: a record's own line has no type and no field.
struct VUVDataDescriptionLine {
    const char* record;
    const char* type;  // the declared type, kept for reference and not written
    const char* field; // dotted path, array lines with their declared count
    int32_t size;      // of the record, of the field, or of one element of an array
    int32_t offset;    // -1 on a record's own line
};

// The table in the order of writing.
const VUVDataDescriptionLine* VUVDataDescriptionTable(size_t* count);

// A record's header line: its name and size.
void GenerateDataDescHeader(const unsigned char* name, CPFormattedStream& stream, int32_t size);
// A field line: record name, field name, size and offset (the type is not written).
void GenerateDataDescRub(const unsigned char* structure, const unsigned char* type, const unsigned char* field,
                         CPFormattedStream& stream, int32_t size, int32_t offset);
// The whole table into a field stream.
void WriteDataDescription(CPFormattedStream& stream);

// Asks where to save ("VUV Struct Def.txt"), then writes the file as TAB-separated
// lines ending with CR alone, replacing a file of that name. Cancelling writes nothing.
void GenerateDataDescription();
// The file written without asking (type 'TEXT', creator 'ttxt').
void WriteDataDescriptionFile(const FSSpec& file);
