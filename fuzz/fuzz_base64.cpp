// Base64 text from outside (binary values of XML files): our own decoder and
// OpenSSL's filters, and the encoders' round trips.
#include "core/CPDataEncoding.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size); // a C string for our decoder
    std::vector<uint8_t> out(CPBase64DecodeGetLength(text.c_str()));
    size_t n = CPBase64Decode(text.c_str(), out.data());
    if (n + 1 > out.size()) abort();

    // The filters read the text as our decoder reads it once line breaks and blanks
    // are gone, whatever the newline flag says.
    std::string joined;
    for (char c : text)
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') joined += c;
    std::vector<uint8_t> expected(CPBase64DecodeGetLength(joined.c_str()));
    expected.resize(CPBase64Decode(joined.c_str(), expected.data()));
    for (bool newlines : {true, false}) {
        if (decodeBase64ToDataWithNewlines(text, newlines) != expected) abort();
        std::string encoded = encodeBase64ToStringWithNewlines(data, size, newlines);
        if (decodeBase64ToDataWithNewlines(encoded, newlines) != std::vector<uint8_t>(data, data + size))
            abort();
    }

    std::string own(CPBase64EncodeGetLength(size), '\0');
    if (CPBase64Encode(data, own.data(), size) != own.size()) abort();
    own.pop_back();
    if (own != encodeBase64ToStringWithNewlines(data, size, false)) abort();
    std::vector<uint8_t> back(CPBase64DecodeGetLength(own.c_str()));
    size_t m = CPBase64Decode(own.c_str(), back.data());
    // Our decoder stops at the padding, so it gives all the bytes.
    if (m != size || std::memcmp(back.data(), data, size) != 0) abort();
    return 0;
}
