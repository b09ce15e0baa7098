// Texts kept packed one after another, each a Pascal string at its own length: the
// bank lines' room is their texts' length rather than full fields.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

inline void VUVPackTexts(std::string& out, std::initializer_list<const unsigned char*> texts) {
    for (const unsigned char* text : texts) out.append(reinterpret_cast<const char*>(text), size_t(text[0]) + 1);
}

// The texts packed at at, copied into texts in order; answers where the next byte lies.
inline const char* VUVUnpackTexts(const char* at, std::initializer_list<unsigned char*> texts) {
    for (unsigned char* text : texts) {
        const size_t n = size_t(static_cast<unsigned char>(*at)) + 1;
        std::memcpy(text, at, n);
        at += n;
    }
    return at;
}
