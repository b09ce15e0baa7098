#include "core/CPImExStructure.h"

#include "core/CPDataStructure.h"
#include "core/CPFieldStream.h"
#include "core/CPString.h"

#include <algorithm>
#include <cstring>
#include <utility>

CPImExStructure::CPImExStructure(const CPDataStructure* structure, std::vector<int16_t> columns,
                                 bool exportColumnNames)
    : mStructure(structure), mColumns(std::move(columns)),
      mNbOfRubriques(int16_t(std::min<size_t>(mColumns.size(), INT16_MAX))),
      mExportColumnNames(exportColumnNames) {}

int16_t CPImExStructure::GetNbOfRubriques() const {
    return mNbOfRubriques;
}

bool CPImExStructure::ExportColumnNames() const {
    return mExportColumnNames;
}

unsigned char* CPImExStructure::GetRubrique(int16_t column, unsigned char* name, bool& used) const {
    name[0] = 0;
    used = column >= 1 && column <= mNbOfRubriques;
    if (!mStructure) return nullptr;
    if (used && mColumns[size_t(column - 1)] != 0)
        mStructure->GetPropertyName(mColumns[size_t(column - 1)], name);
    return name;
}

int16_t CPImExStructure::GetRubrique(const unsigned char* name) const {
    if (!mStructure || !name) return 0;
    for (int16_t c = 1; c <= mNbOfRubriques; ++c) {
        Str255 s;
        bool used = false;
        GetRubrique(c, s, used);
        if (s[0] != 0 && s[0] == name[0] && std::memcmp(s + 1, name + 1, name[0]) == 0) return c;
    }
    return 0;
}

bool CPWriteColumns(const CPDataStructure& table, const void* record, const CPImExStructure& columns,
                    CPFormattedStream& stream, int16_t watched, bool nameMissing) {
    bool found = false;
    const int16_t count = columns.GetNbOfRubriques();
    for (int16_t c = 1; c <= count; ++c) {
        Str255 name = {};
        bool used = false;
        columns.GetRubrique(c, name, used);
        CPString field;
        int16_t index = 0;
        if (name[0] != 0) {
            if (table.FindPropertyIndex(name, index)) {
                table.GetProperty(record, index, field);
                found = found || index == watched;
            } else if (nameMissing) {
                field = name;
            }
        }
        stream.WriteField(field, c == count);
    }
    return found;
}
