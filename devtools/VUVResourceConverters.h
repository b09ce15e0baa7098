// Developer tools that turn the program's resources and sources into other forms:
//  - VUVResourcesToText: the listing of a stream record store;
//  - VUVExportStrings: the string literals of a source file moved into a string-list
//    description (.r) with a header of names (.r.h), the source rewritten to use them;
//  - VUVConvertSTRtoWin / VUVConvertDLOGtoWin: string lists and dialogs of a resource
//    file as the script text of the Windows resource compiler, with a header of ids.
// Every output is text with CR line ends. Nothing in the program calls them.
#pragma once

#include "platform/Files.h"
#include "platform/ResourceFork.h"

#include <string>
#include <string_view>

// ---- the conversions, on bytes (Mac Roman in, Mac Roman or Windows-1252 out)

// The string tables of every 'STR#' list whose name starts with "CP", then "VUV" (not
// the edition prefix), then the edition prefix, each list in ascending id order.
// A list whose data end before its count of strings is an error (kMapReadErr).
std::string VUVStringTablesToWin(const PlatformResourceFork& resources);

// The edition prefix of the third pass: its lists come last.
inline constexpr std::string_view kVUVEditionPrefix = "VUV Pro";

struct VUVDialogTemplates {
    std::string rc;     // dialog templates
    std::string header; // #define of each dialog and item
    int unknownItems = 0; // item lists cut short at an item of an unknown type
};
// The dialog templates of every 'DITL' (with the title of the 'DLOG' of the same id).
// An item list whose items run past its data is an error (kMapReadErr).
VUVDialogTemplates VUVDialogsToWin(const PlatformResourceFork& resources);

struct VUVStringExport {
    std::string description; // base.r
    std::string header;      // base.r.h
    std::string source;      // the source rewritten
    int badLine = 0;         // the line of a literal that a line end or the end cuts; 0 when sound
};
// The export of a source's literals; base names the list (the file name without ".cp").
VUVStringExport VUVExportStringsFrom(std::string_view source, const std::string& base);

// ---- the tools: files chosen in the standard dialogs, or given

// Asks for files until cancelled; each gets "<name> (desc)" beside it.
void VUVResourcesToText();
void VUVResourcesToText(const FSSpec& file);
// Asks for ".cp" sources until cancelled. A source whose literal is cut is left as it
// was and named in an alert.
void VUVExportStrings();
// false when a literal is cut (the files are then left as they were).
bool VUVExportStrings(const FSSpec& source);
// Asks for a resource file; writes "<name less .rsrc>.RC". The command-line form gives
// the input and the output.
void VUVConvertSTRtoWin();
void VUVConvertSTRtoWin(const FSSpec& resources, const FSSpec& output);
// Asks for a resource file and the output; writes it and "<output>.h".
void VUVConvertDLOGtoWin();
void VUVConvertDLOGtoWin(const FSSpec& resources, const FSSpec& output);

