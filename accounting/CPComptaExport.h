// Accounting entries and receipts-and-expenses lines written in the text layouts that
// accounting programs read. A layout is chosen by its number (1 to 15): 12 and 13 take
// receipts-and-expenses lines, the others entries; 14 and 15 take the user's columns.
//
// A caller writes the header once, then one record per entry in the order it wants
// them, then the end. Every call appends to the stream at its marker; errors of the
// stream pass through. A number outside 1 to 15, an entry given to a receipts layout
// or a line given to an entry layout writes nothing, as do 14 and 15 without columns.
//
// A text that holds a TAB, CR or LF, or the separator of an unquoted field, would move
// every later field for the program that reads the file: those characters are written
// as a blank. A double quote inside a quoted field is written twice.
#pragma once

#include "records/CPComptaEcriture.h"

class CPStream;
class CPImExStructure;

// The layout numbers.
enum : CPExportComptaFormat {
    kCPExportComptaTab13 = 1,
    kCPExportComptaFixed138 = 2,
    kCPExportComptaComma12 = 3,
    kCPExportComptaFixed111 = 4,
    kCPExportComptaSemicolon7 = 5,
    kCPExportComptaSemicolon17 = 6,
    kCPExportComptaLines16 = 7,
    kCPExportComptaFixed181 = 8,
    kCPExportComptaFixed67 = 9,
    kCPExportComptaTab8 = 10,
    kCPExportComptaSemicolonFixed8 = 11,
    kCPExportComptaDepRecLines = 12,
    kCPExportComptaDepRec19 = 13,
    kCPExportComptaColumnsMac = 14,
    kCPExportComptaColumnsWindows = 15,
    kCPExportComptaLastFormat = 15,
};

// Whether the layout takes receipts-and-expenses lines (else entries; false outside 1 to 15).
bool CPComptaExportTakesDepenseRecette(CPExportComptaFormat format);

void CPComptaExportEcrituresWriteHeader(CPExportComptaFormat format, CPStream& stream,
                                        const CPImExStructure* columns);
void CPComptaExportEcrituresWriteEcriture(const CPComptaEcriture& ecriture, CPExportComptaFormat format,
                                          CPStream& stream, const CPImExStructure* columns);
void CPComptaExportEcrituresWriteEcriture(const CPComptaDepenseRecette& ligne, CPExportComptaFormat format,
                                          CPStream& stream, const CPImExStructure* columns);
// Every layout ends with its last record: nothing is written.
void CPComptaExportEcrituresWriteEnd(CPExportComptaFormat format, CPStream& stream, const CPImExStructure* columns);

// ---- Forms shared by the exchange layouts (entries and chart).

// TAB, CR and LF written as a blank, in place.
unsigned char* CPComptaCleanText(unsigned char* text);
// The amount with two decimals in the system's form, no thousands separator; a
// magnitude below 1e-7 is 0.
unsigned char* CPComptaAmountText(double amount, unsigned char* out);
// The same with a point as decimal separator, whatever the system uses.
unsigned char* CPComptaPointAmountText(double amount, unsigned char* out);
// The amount in hundredths, digits only (no sign).
unsigned char* CPComptaDigitsAmountText(double amount, unsigned char* out);
