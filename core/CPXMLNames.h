// Element and attribute names between the program and XML. The program's names
// (property codes such as 'rap?', display names with spaces) are not all XML names:
// every character that may not stand where it is becomes _xHHHH_ (its code point in
// hex), an underscore that would read as the start of such an escape is escaped
// itself, and an empty name is written "_". Reading undoes the escapes.
#pragma once

#include <string>

std::string CPXMLEncodeName(const std::string& utf8);
std::string CPXMLDecodeName(const std::string& utf8);
