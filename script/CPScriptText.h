// The script folder's own helpers on the byte texts of scripts: length-prefixed
// strings to and from byte strings, and the keyword comparisons of the language.
#pragma once

#include "core/CPString.h"
#include "platform/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

// The characters of a length-prefixed text (none for null).
inline std::string CPScriptText(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

// A byte text into a length-prefixed buffer, cut to max characters.
inline void CPScriptToPascal(const std::string& text, unsigned char* out, size_t max = 255) {
    out[0] = (unsigned char)std::min(text.size(), max);
    std::memcpy(out + 1, text.data(), out[0]);
}

inline CPString CPScriptPascal(const std::string& text) {
    Str255 p;
    CPScriptToPascal(text, p);
    return CPString(p);
}

// A keyword exactly as written (script words are case-sensitive).
inline bool CPScriptIs(const unsigned char* word, const char* name) {
    const size_t n = std::strlen(name);
    return word && word[0] == n && std::memcmp(word + 1, name, n) == 0;
}

// The words some options take in any case (ASCII letters).
inline bool CPScriptEqualIgnoringCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Option names and keywords of layout scripts and pages, compared ignoring case and
// diacritics.
inline bool CPScriptSame(const std::string& a, const char* b) {
    return PlatformEqualText(reinterpret_cast<const unsigned char*>(a.data()), a.size(),
                             reinterpret_cast<const unsigned char*>(b), std::strlen(b), false, false);
}
inline bool CPScriptSame(const std::string& a, const std::string& b) { return CPScriptSame(a, b.c_str()); }

inline int32_t CPScriptNumber(const std::string& text) { return PlatformStringToNum(CPScriptPascal(text)); }

// A position or size on a page: pages are drawn in 16-bit coordinates, so a script's
// number is held to that range and sums of a few of them never overflow.
inline int32_t CPScriptCoordinate(const std::string& text) {
    return std::clamp<int32_t>(CPScriptNumber(text), -32767, 32767);
}

inline std::string CPScriptCut(std::string text, size_t max) {
    if (text.size() > max) text.resize(max);
    return text;
}
