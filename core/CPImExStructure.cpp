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

CPImExStructure::CPImExStructure(bool exportColumnNames)
    : mStructure(nullptr), mPropertyOrder(true), mNbOfRubriques(0), mExportColumnNames(exportColumnNames) {}

CPImExStructure::CPImExStructure(const CPDataStructure* structure, bool exportColumnNames)
    : CPImExStructure(structure, structure ? structure->GetNbOfProperties() : int16_t(0), exportColumnNames) {}

CPImExStructure::CPImExStructure(const CPDataStructure* structure, int16_t count, bool exportColumnNames)
    : mStructure(structure), mPropertyOrder(true), mNbOfRubriques(structure ? std::max<int16_t>(count, 0) : 0),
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
    if (!used) return name;
    if (!mNamed) {
        mNames.resize(size_t(mNbOfRubriques));
        for (int16_t c = 1; c <= mNbOfRubriques; ++c) {
            const int16_t property = mPropertyOrder ? c : mColumns[size_t(c - 1)];
            Str255 s = {};
            if (property != 0) mStructure->GetPropertyName(property, s);
            mNames[size_t(c - 1)].assign(reinterpret_cast<const char*>(s + 1), s[0]);
        }
        mNamed = true;
    }
    const std::string& known = mNames[size_t(column - 1)];
    name[0] = uint8_t(known.size());
    std::memcpy(name + 1, known.data(), known.size());
    return name;
}

bool CPImExStructure::GetRubrique(const unsigned char* name, int16_t* column, bool* used) const {
    if (!mStructure || !name) return false;
    int16_t property = 0;
    if (!mStructure->FindPropertyIndex(name, property)) return false;
    int16_t found = 0;
    if (mPropertyOrder) {
        found = property;
    } else {
        for (int16_t c = 1; c <= mNbOfRubriques && found == 0; ++c)
            if (mColumns[size_t(c - 1)] == property) found = c;
    }
    if (column) *column = found;
    if (used) *used = found != 0 && found <= mNbOfRubriques;
    return true;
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

const std::vector<CPImExStructure::Column>& CPImExStructure::GetColumnsOver(const CPDataStructure& table) const {
    // A table of another kind may be made in the same place (one per call on the stack):
    // the kind is checked with the place.
    if (mOverTable == &table && mOverType && *mOverType == typeid(table)) return mOver;
    const int16_t count = GetNbOfRubriques();
    mOver.assign(size_t(std::max<int16_t>(count, 0)), Column());
    for (int16_t c = 1; c <= count; ++c) {
        Str255 name = {};
        bool used = false;
        GetRubrique(c, name, used);
        Column& column = mOver[size_t(c - 1)];
        column.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
        column.used = used;
        int16_t index = 0;
        if (name[0] == 0 || !table.FindPropertyIndex(name, index)) continue;
        column.property = index;
        uint32_t code = 0;
        int32_t offset = 0, size = 0;
        table.GetPropertyInfos(index, code, column.type, offset, size);
    }
    mOverTable = &table;
    mOverType = &typeid(table);
    return mOver;
}

bool CPWriteColumns(const CPDataStructure& table, const void* record, const CPImExStructure& columns,
                    CPFormattedStream& stream, int16_t watched, bool nameMissing) {
    bool found = false;
    const std::vector<CPImExStructure::Column>& over = columns.GetColumnsOver(table);
    const size_t count = over.size();
    for (size_t c = 0; c < count; ++c) {
        const CPImExStructure::Column& column = over[c];
        CPString field;
        if (column.property != 0) {
            table.GetProperty(record, column.property, field);
            found = found || column.property == watched;
        } else if (nameMissing && !column.name.empty()) {
            Str255 name;
            name[0] = uint8_t(column.name.size());
            std::memcpy(name + 1, column.name.data(), column.name.size());
            field = name;
        }
        stream.WriteField(field, c + 1 == count);
    }
    return found;
}
