// Pascal strings in tests: a length byte, then at most 255 characters.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

// The characters of a Pascal string.
inline std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// A Pascal string holding `s` (cut at 255 characters), for the calls that take one.
struct Pascal {
    unsigned char b[256] = {};
    Pascal(const std::string& s) {
        b[0] = static_cast<unsigned char>(std::min<size_t>(s.size(), 255));
        std::memcpy(b + 1, s.data(), b[0]);
    }
    operator unsigned char*() { return b; }
    operator const unsigned char*() const { return b; }
    std::string str() const { return Text(b); }
};

// The same, for calls written PStr("...").data.
struct PStr {
    explicit PStr(const std::string& s) { std::memcpy(data, Pascal(s).b, sizeof data); }
    operator const unsigned char*() const { return data; }
    unsigned char data[256] = {};
};
