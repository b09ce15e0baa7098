// Long texts in XMD files (notes of accounts, operations and invoices): cut into
// pieces of about 200 characters, each written as one "TEXT" value of a list. A
// piece is escaped when it is cut, so each holds no raw CR, LF or TAB.
#pragma once

#include "core/CPXMDStream.h"

#include <string>
#include <vector>

// Bytes go into the current piece in order; a new piece starts before a byte once
// the piece holds more than 199 characters. CR, LF and TAB are written <CR>, <LF>,
// <TAB>, and a "<" that would read back as an escape is written <LT>, so the text
// reads back exactly. An empty text gives no piece.
std::vector<std::string> CPXMD_CutText(const char* data, size_t size);

// The list: its COUNT, then one "TEXT" value per piece (written as cut).
void CPXMD_ExportPieces(CPStream& stream, int16_t* depth, const unsigned char* listName,
                        const std::vector<std::string>& pieces, CPPlatform platform);
