// The tab-separated model tables shipped beside the program (currencies, categories,
// VAT rates, payment modes, allocations): which files of a models folder are offered,
// and how one is read into a record set. A table's first line names its columns by
// the record type's property names; each further line is one record, found again by
// its name. Lines the reader cannot take whole are skipped and counted, never half
// applied.
#pragma once

#include "core/CPString.h"
#include "platform/Files.h"

#include <string>
#include <string_view>
#include <vector>

class CPDataStructure;
class CPResourceSet;

enum : short {
    kVUVModelStrings = 424,
    kVUVModelSkippedIndex = 60,
    kVUVModelNoNameColumnIndex = 61,
    kVUVModelFolderMissingIndex = 62,
    kVUVTauxTVAModelsFolderIndex = 63,
};

// The models folders the assistants read, by the container's kinds; the VAT rates
// have a folder of their own (the container's kind 14 holds quotation models).
enum : short {
    kVUVDevisesModels = 1,
    kVUVCategoriesModels = 2,
    kVUVAffectationsModels = 3,
    kVUVModesModels = 4,
    kVUVTauxTVAModels = -1,
};

// The folder of that kind beside the program; false when it is not installed.
bool VUVGetAssistantModelsFolder(short kind, FSSpec* folder);
// What a page says in place of the models of a folder that is not installed (name: the
// models' kind, as the page names them).
CPString VUVModelFolderMissingText(const unsigned char* name);

struct VUVModelFile {
    FSSpec file;
    CPString displayName; // the file name without its extension
};

// The text files of the folder in folder order: no folders, nothing hidden, only
// files typed 'TEXT' or named "*.txt" (any case).
std::vector<VUVModelFile> VUVListModelFiles(const FSSpec& folder);

// How a reading went.
struct VUVModelReadReport {
    int added = 0;
    int replaced = 0;
    int skipped = 0;         // lines not taken
    bool noNameColumn = false; // the whole file refused
};

// What the table's key column must hold; true to take the line.
using VUVModelNameCheck = bool (*)(const unsigned char* name);
// A currency's name is its code: three capital letters.
bool VUVIsCurrencyCode(const unsigned char* name);

// Reads the table's bytes (UTF-8 or Latin-1; lines ending with CR, LF or CR LF) into
// the set: a record of the same name is overwritten, others are added. The whole table
// reaches the disk at once, with one sync, when the set's store writes each change through.
VUVModelReadReport VUVReadModelTable(std::string_view bytes, CPResourceSet& set, const CPDataStructure& description,
                                     VUVModelNameCheck check = nullptr);
// The same from a file; a file that cannot be read throws the platform's code.
VUVModelReadReport VUVReadModelFile(const FSSpec& file, CPResourceSet& set, const CPDataStructure& description,
                                    VUVModelNameCheck check = nullptr);
// The source's records whose names the target lacks, added to the target (an existing
// name is left alone), written to the target's file at once.
void VUVCopyTableByName(CPResourceSet& source, CPResourceSet& target);
// Tells the user what a reading skipped; nothing when all was taken.
void VUVReportModelRead(const VUVModelReadReport& report, const FSSpec& file);
