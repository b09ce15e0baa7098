// XMD, the line-oriented tagged-text exchange format: one tag per line, nesting by
// TAB indentation, a header naming the producer, the content and the character set,
// then sections, lists, values and records. The platform decides the line end (CR
// or CR LF) and the character set (Mac Roman or Windows-1252) of the whole file.
//
// Inside values CR, LF and TAB are written as <CR>, <LF> and <TAB>. A "<" that would
// read back as one of those escapes is written <LT>; every other "<" stands as it is,
// so files without such texts are unchanged and older files read as before.
#pragma once

#include "core/CPString.h"
#include "platform/PlatformTypes.h"

#include <functional>

class CPStream;
class CPDataStructure;
class CPResourceStructure;

enum CPPlatform : int16_t {
    kCPMacPlatform = 1,
    kCPWindowsPlatform = 2,
};

// File type and creator of the XMD files the callers create.
constexpr uint32_t kCPXMDFileType = CPFourCC("XMDF");
constexpr uint32_t kCPXMDFileCreator = CPFourCC("ttxt");

// ---- Writing. depth is the caller's nesting counter; each line starts with that
// many TABs.

void CPXMD_ExportSection(CPStream& stream, int16_t* depth, const unsigned char* name, CPPlatform platform);
void CPXMD_ExportUnSection(CPStream& stream, int16_t* depth, const unsigned char* name, CPPlatform platform);
void CPXMD_ExportUnList(CPStream& stream, int16_t* depth, const unsigned char* name, CPPlatform platform);
// The indentation and the opening tag, without a line end.
void CPXMD_ExportTag(CPStream& stream, int16_t depth, const unsigned char* name, CPPlatform platform);
// The closing tag and the line end.
void CPXMD_ExportUnTag(CPStream& stream, int16_t depth, const unsigned char* name, CPPlatform platform);

// A value on one line. The escaped text holds at most 255 characters; a longer one
// is cut before an escape would be split.
void CPXMD_ExportValue(CPStream& stream, int16_t depth, const unsigned char* name, const unsigned char* text,
                       CPPlatform platform);
void CPXMD_ExportValue(CPStream& stream, int16_t depth, const unsigned char* name, bool value,
                       CPPlatform platform); // YES or NO
void CPXMD_ExportValue(CPStream& stream, int16_t depth, const unsigned char* name, int32_t value,
                       CPPlatform platform);
void CPXMD_ExportValue(CPStream& stream, int16_t depth, const unsigned char* name, double value,
                       int16_t decimals, CPPlatform platform);

// The opening section and its COUNT value.
void CPXMD_ExportList(CPStream& stream, int16_t* depth, const unsigned char* name, int32_t count,
                      CPPlatform platform);
// The DATA section of one record: one value per property, named by its display name.
void CPXMD_ExportData(CPStream& stream, int16_t* depth, const void* record, const CPDataStructure& structure,
                      CPPlatform platform);
// A whole record set as a list named by the four characters of its type: COUNT, then
// per record in the set's order a RESOURCE section with its ID and its DATA.
void CPXMD_ExportResourceSet(CPStream& stream, int16_t* depth, uint32_t type,
                             const CPResourceStructure& structure, CPPlatform platform);

// The header, leaving the XMD section open at depth 1; DATE is today.
void CPXMD_ExportHeader(CPStream& stream, const unsigned char* creator, const unsigned char* contentType,
                        const unsigned char* contentVersion, CPPlatform platform);
void CPXMD_ExportFooter(CPStream& stream, CPPlatform platform);

// ---- Reading. Each returns true on success; endOfData may be null.

// The next line: a section (tag, closing or opening) or a value (tag and text).
bool CPXMD_ImportLine(CPStream& stream, CPPlatform platform, unsigned char* tag, bool* isSection,
                      bool* closing, unsigned char* value, bool* endOfData);
// The header lines (read as Mac; CHARSET tells the platform of the rest).
bool CPXMD_ImportHeader(CPStream& stream, unsigned char* creator, unsigned char* contentType,
                        unsigned char* contentVersion, CPPlatform* platform, uint32_t* date);
// A line read whole, for readers that check their tags one line at a time.
struct CPXMDLine {
    Str255 tag = {};
    Str255 value = {};
    bool section = false;
    bool closing = false;
    bool end = false;
};
bool CPXMD_NextLine(CPStream& stream, CPPlatform platform, CPXMDLine& line);
// The next line must open (or close) the section tag, compared exactly.
bool CPXMD_NextOpening(CPStream& stream, CPPlatform platform, const char* tag);
bool CPXMD_NextClosing(CPStream& stream, CPPlatform platform, const char* tag);
// The next line must be a value tagged tag; its text goes to value.
bool CPXMD_NextValue(CPStream& stream, CPPlatform platform, const char* tag, unsigned char* value);
// The COUNT value that follows a list's opening section.
bool CPXMD_ImportList(CPStream& stream, CPPlatform platform, int32_t* count, bool* endOfData);
// A DATA section into the record; properties are found by display name, unknown
// tags are skipped. A text that does not convert throws the bare code 9.
bool CPXMD_ImportData(CPStream& stream, void* record, const CPDataStructure& structure, CPPlatform platform,
                      bool* endOfData);
// The COUNT and the records of a set whose opening section the caller has read (the
// caller reads the closing one). A record of a known id is read into that record;
// another is added with that id. Reading stops early when the data ends.
bool CPXMD_ImportResourceSet(CPStream& stream, const CPResourceStructure& structure, CPPlatform platform,
                             bool* endOfData);
bool CPXMD_ImportFooter(CPStream& stream, CPPlatform platform);
// Reads an exchange file: opened for reading and its header read, read takes the
// stream, the platform and the header's content and version names and reads the body;
// the footer ends a body read whole. The file is closed on every way out.
bool CPXMD_ImportFile(const FSSpec& file,
                      const std::function<bool(CPStream& stream, CPPlatform platform, const unsigned char* content,
                                               const unsigned char* version)>& read);
