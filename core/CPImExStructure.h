// The column layout of a text import or export over a record description: how many
// columns, which property each column holds, and whether the first line of a file
// names the columns.
#pragma once

#include "platform/PlatformTypes.h"

#include <string>
#include <typeinfo>
#include <vector>

class CPDataStructure;

class CPImExStructure {
public:
    // No description: no column.
    explicit CPImExStructure(bool exportColumnNames);
    // Every property of the description a column, in its order.
    CPImExStructure(const CPDataStructure* structure, bool exportColumnNames);
    // The first count properties of the description the columns in use.
    CPImExStructure(const CPDataStructure* structure, int16_t count, bool exportColumnNames);
    // Column c holds property columns[c - 1] of the description (0: a column of no
    // property, read and written empty).
    CPImExStructure(const CPDataStructure* structure, std::vector<int16_t> columns, bool exportColumnNames);
    virtual ~CPImExStructure() = default;

    virtual int16_t GetNbOfRubriques() const;
    // Exports write a first line of column names; imports skip the first line.
    virtual bool ExportColumnNames() const;
    // The property name of a column and whether the column is in use (numbered
    // from 1 up to the column count). Null, with an empty name, without a description.
    virtual unsigned char* GetRubrique(int16_t column, unsigned char* name, bool& used) const;
    // The first column holding the property of that name, or 0.
    virtual int16_t GetRubrique(const unsigned char* name) const;
    // The column of the property of that name (exact comparison) and whether it is in
    // use; false, the outputs meaningless, when no property bears the name. A property
    // that no column holds is found but not used.
    virtual bool GetRubrique(const unsigned char* name, int16_t* column, bool* used) const;

    // What writing a record needs of a column over a table: the property of that name
    // (0: none), its type, the name itself and whether the column is in use.
    struct Column {
        int16_t property = 0;
        uint32_t type = 0;
        std::string name;
        bool used = false;
    };
    // Every column over the table, read through GetRubrique and the table's names the
    // first time they are asked for that table, then kept: an export asks for them for
    // every record. The columns must not change while a table's records are written.
    const std::vector<Column>& GetColumnsOver(const CPDataStructure& table) const;

private:
    const CPDataStructure* mStructure;
    std::vector<int16_t> mColumns;
    bool mPropertyOrder = false; // column c is property c
    int16_t mNbOfRubriques;
    bool mExportColumnNames;
    // The columns' names, read from the description the first time a column's name is
    // asked: an export asks them again for every record.
    mutable std::vector<std::string> mNames;
    mutable bool mNamed = false;
    // The columns over the last table asked (known by its place and its kind).
    mutable std::vector<Column> mOver;
    mutable const CPDataStructure* mOverTable = nullptr;
    mutable const std::type_info* mOverType = nullptr;
};

class CPFormattedStream;

// One text record of a record in the columns of a layout: a field per column, whatever
// its in-use flag, holding the property's text form where the column names a property
// of the table; otherwise the column's name itself when nameMissing is set, else an
// empty field. Answers whether a column holds the property watched.
bool CPWriteColumns(const CPDataStructure& table, const void* record, const CPImExStructure& columns,
                    CPFormattedStream& stream, int16_t watched, bool nameMissing);
