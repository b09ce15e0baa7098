// Accounting files read back: entries in five layouts and charts of accounts in four.
//
// The record readers follow the files as accounting programs write them: a caller
// checks the header once, then reads records until a reader answers false. The whole
// file readers below do that for a caller that wants all or nothing: the first record
// that does not fit its layout stops them, with the line where it lies, and the
// caller's array is left as it was.
#pragma once

#include "core/CPString.h"
#include "records/CPComptaEcriture.h"

#include <functional>
#include <vector>

class CPStream;
class CPImExStructure;

// Entry layouts read.
enum : CPImportComptaFormat {
    kCPImportComptaTab = 1,      // 11, 14 or 17 tab-separated fields
    kCPImportComptaFixed138 = 2, // what entry export 2 writes
    kCPImportComptaLines16 = 3,  // what entry export 7 writes
    kCPImportComptaFixedE = 4,   // what entry export 9 writes
    kCPImportComptaColumns = 5,  // tab-separated, the user's columns
    kCPImportComptaLastFormat = 5,
};

// Chart layouts: 1 tab-separated, 2 none, 3 comma-separated, 4 fixed width ('P'
// records), 5 tab-separated (written only), 6 the user's columns.
enum : CPPlanComptableFormat { kCPPlanComptableLastFormat = 6 };

// Where the column-mapped layouts tell of a value that a column cannot take (the
// reading goes on): an error with its code, or 0 and the text of 258/7. Without a
// report the standard error dialog or alert shows it.
using CPComptaImportReport = std::function<void(short code, const unsigned char* message)>;

// String list of the whole-file readers' messages.
enum : short { kCPComptaImportStrings = 285 };

// ---- Entries

// From the start of the stream, whether it may be read in the layout; the stream is
// left at its start.
bool CPComptaImportEcrituresReadHeader(CPImportComptaFormat format, CPStream& stream, const CPImExStructure* columns);
// The next record into the entry (the fields the layout does not carry are left
// alone); false when no whole record could be read, the stream then where reading
// stopped. Layout 3 passes over a "#VER" line before a record.
bool CPComptaImportEcrituresReadEcriture(CPImportComptaFormat format, CPStream& stream, CPComptaEcriture* ecriture,
                                         const CPImExStructure* columns, const CPComptaImportReport& report = {});
void CPComptaImportEcrituresReadEnd(CPImportComptaFormat format, CPStream& stream, const CPImExStructure* columns);

// Every record of the stream, each started from a fresh entry, appended to entries;
// false with the message and entries untouched when the header or a record does not
// fit, or when a value of a column cannot be taken. With columns that name the first
// line, that line is passed over. A field of more than 255 characters refuses its record.
bool CPComptaImportEcritures(CPImportComptaFormat format, CPStream& stream, const CPImExStructure* columns,
                             std::vector<CPComptaEcriture>& entries, CPString& message);

// ---- Chart of accounts

void CPComptaExportPlanWriteHeader(CPPlanComptableFormat format, CPStream& stream, const CPImExStructure* columns);
void CPComptaExportPlanWriteCompte(const CPComptaCompte& compte, CPPlanComptableFormat format, CPStream& stream,
                                   const CPImExStructure* columns);
void CPComptaExportPlanWriteEnd(CPPlanComptableFormat format, CPStream& stream, const CPImExStructure* columns);

bool CPComptaImportPlanReadHeader(CPPlanComptableFormat format, CPStream& stream, const CPImExStructure* columns);
bool CPComptaImportPlanReadCompte(CPPlanComptableFormat format, CPStream& stream, CPComptaCompte* compte,
                                  const CPImExStructure* columns, const CPComptaImportReport& report = {});
void CPComptaImportPlanReadEnd(CPPlanComptableFormat format, CPStream& stream, const CPImExStructure* columns);

// The whole chart, as CPComptaImportEcritures reads entries.
bool CPComptaImportPlan(CPPlanComptableFormat format, CPStream& stream, const CPImExStructure* columns,
                        std::vector<CPComptaCompte>& comptes, CPString& message);
