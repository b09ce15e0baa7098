// Another program exports the operations of several accounts into one TAB-separated
// file, one line per operation, the account's name in the fourth column. The converter
// splits it into one file per account beside it, nine columns under a title line, which
// the register's text import then reads into each account. It writes files only.
#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <vector>

struct VUVAccountExportResult {
    // The files written, in the system's order of the accounts' names.
    std::vector<FSSpec> files;
    // The records (from 1) whose date or amount does not read: in no file.
    std::vector<int32_t> unreadable;
    // The first record has fewer than eight fields, or there is none: nothing written.
    bool notAnExport = false;
};

// The conversion itself. An output file takes the source's name, " - ", the account's
// name and ".txt" (list 482), cut to 31 characters and made one file of the folder; a
// name that another account of the same conversion, or the source, already took gets
// " 2", " 3"… A file of an earlier conversion is replaced, whole. File-system errors
// throw; the files already written stay.
VUVAccountExportResult VUVConvertAccountExport(const FSSpec& source);

// Whether the file reads like such an export: a first record of at least eight fields
// whose first is a date, fourth a name and fifth an amount. Never throws.
bool VUVIsAccountExportFile(const FSSpec& source);

// The command's flow: asked first, then converted, then told what was written and
// which records were left out. false when the person declined.
bool VUVRunAccountExportConversion(const FSSpec& source);
