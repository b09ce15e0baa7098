#include "core/CPDataEncoding.h"

#include "core/CPCharset.h"
#include "core/CPException.h"

#include "platform/Library.h"
#include "platform/System.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <type_traits>

bool CPNeedByteSwapping(CPDataIntegerEncoding encoding) {
    return encoding != kCPLittleEndianEncoding && encoding != 0;
}

bool CPNeedByteSwapping(const CPDataEncoding& encoding) {
    return CPNeedByteSwapping(encoding.integerEncoding);
}

bool CPNeedByteSwapping(bool swap) {
    return swap;
}

bool CPNeedEncoding(const CPDataEncoding& encoding) {
    return !(encoding == CPMacIntelEncoding());
}

bool CPNeedEncoding(const CPDataEncoding& a, const CPDataEncoding& b) {
    return !(a == b);
}

uint32_t CPEncodeDate(uint32_t date, CPDataDateEncoding from, CPDataDateEncoding to) {
    if (date == 0) return 0;
    if (from == kCP1904DateEncoding && to == kCP1970DateEncoding) return date - kCP1904To1970Offset;
    if (from == kCP1970DateEncoding && to == kCP1904DateEncoding) return date + kCP1904To1970Offset;
    return date;
}

uint32_t CPEncodeDate(uint32_t date, CPDataDateEncoding encoding) {
    return CPEncodeDate(date, kCP1904DateEncoding, encoding);
}

uint32_t CPEncodeDate(uint32_t date, const CPDataEncoding& encoding) {
    return CPEncodeDate(date, encoding.dateEncoding);
}

uint32_t CPDecodeDate(uint32_t date, CPDataDateEncoding encoding) {
    return CPEncodeDate(date, encoding, kCP1904DateEncoding);
}

uint32_t CPDecodeDate(uint32_t date, const CPDataEncoding& encoding) {
    return CPDecodeDate(date, encoding.dateEncoding);
}

uint32_t CPEncodeDate(uint32_t date, const CPDataEncoding& from, const CPDataEncoding& to) {
    return CPEncodeDate(date, from.dateEncoding, to.dateEncoding);
}

unsigned char CPEncodeChar(unsigned char c, CPDataStringEncoding from, CPDataStringEncoding to) {
    if (from == kCPMacRomanEncoding && to == kCPWindowsLatin1Encoding) return CPMacToWin(c);
    if (from == kCPWindowsLatin1Encoding && to == kCPMacRomanEncoding) return CPWinToMac(c);
    return c;
}

unsigned char CPEncodeChar(unsigned char c, CPDataStringEncoding encoding) {
    return CPEncodeChar(c, kCPMacRomanEncoding, encoding);
}

unsigned char CPEncodeChar(unsigned char c, const CPDataEncoding& encoding) {
    return CPEncodeChar(c, encoding.stringEncoding);
}

unsigned char CPDecodeChar(unsigned char c, CPDataStringEncoding encoding) {
    return CPEncodeChar(c, encoding, kCPMacRomanEncoding);
}

unsigned char CPDecodeChar(unsigned char c, const CPDataEncoding& encoding) {
    return CPDecodeChar(c, encoding.stringEncoding);
}

unsigned char CPEncodeChar(unsigned char c, const CPDataEncoding& from, const CPDataEncoding& to) {
    return CPEncodeChar(c, from.stringEncoding, to.stringEncoding);
}

unsigned char* CPEncodeString(unsigned char* s, CPDataStringEncoding from, CPDataStringEncoding to) {
    if (from == kCPMacRomanEncoding) {
        switch (to) {
        case kCPWindowsLatin1Encoding:
            return CPMacToWin(s);
        case kCPUTF8Encoding:
            return CPMacToUTF8(s);
        case kCPUnicodeEncoding:
            return CPMacToUnicode(s);
        default:
            return s;
        }
    }
    if (from == kCPWindowsLatin1Encoding) {
        switch (to) {
        case kCPMacRomanEncoding:
            return CPWinToMac(s);
        case kCPUTF8Encoding:
            return CPWinToUTF8(s);
        case kCPUnicodeEncoding:
            return CPWinToUnicode(s);
        default:
            return s;
        }
    }
    return s;
}

unsigned char* CPEncodeString(unsigned char* s, CPDataStringEncoding encoding) {
    return CPEncodeString(s, kCPMacRomanEncoding, encoding);
}

unsigned char* CPEncodeString(unsigned char* s, const CPDataEncoding& encoding) {
    return CPEncodeString(s, encoding.stringEncoding);
}

unsigned char* CPDecodeString(unsigned char* s, CPDataStringEncoding encoding) {
    return CPEncodeString(s, encoding, kCPMacRomanEncoding);
}

unsigned char* CPDecodeString(unsigned char* s, const CPDataEncoding& encoding) {
    return CPDecodeString(s, encoding.stringEncoding);
}

unsigned char* CPEncodeString(unsigned char* s, const CPDataEncoding& from, const CPDataEncoding& to) {
    return CPEncodeString(s, from.stringEncoding, to.stringEncoding);
}

double EndianNum_Swap(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = __builtin_bswap64(bits);
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

// ---------------------------------------------------------------------------------
// Base64 over byte buffers

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each alphabet character, -1 for any other byte.
struct Base64Values {
    signed char value[256];
    Base64Values() {
        std::memset(value, -1, sizeof value);
        for (int i = 0; i < 64; ++i)
            value[uint8_t(kBase64Alphabet[i])] = static_cast<signed char>(i);
    }
};

const Base64Values& Values() {
    static const Base64Values values;
    return values;
}

size_t AlphabetRun(const char* text) {
    const Base64Values& v = Values();
    size_t k = 0;
    while (v.value[uint8_t(text[k])] >= 0)
        ++k; // the zero byte ends the run
    return k;
}

} // namespace

size_t CPBase64EncodeGetLength(size_t n) {
    return (n + 2) / 3 * 4 + 1;
}

size_t CPBase64Encode(const void* source, char* destination, size_t n) {
    const auto* in = static_cast<const uint8_t*>(source);
    char* out = destination;
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t group = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *out++ = kBase64Alphabet[(group >> 18) & 63];
        *out++ = kBase64Alphabet[(group >> 12) & 63];
        *out++ = kBase64Alphabet[(group >> 6) & 63];
        *out++ = kBase64Alphabet[group & 63];
    }
    if (n - i == 1) {
        uint32_t group = uint32_t(in[i]) << 16;
        *out++ = kBase64Alphabet[(group >> 18) & 63];
        *out++ = kBase64Alphabet[(group >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    } else if (n - i == 2) {
        uint32_t group = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8);
        *out++ = kBase64Alphabet[(group >> 18) & 63];
        *out++ = kBase64Alphabet[(group >> 12) & 63];
        *out++ = kBase64Alphabet[(group >> 6) & 63];
        *out++ = '=';
    }
    *out++ = 0;
    return size_t(out - destination);
}

size_t CPBase64DecodeGetLength(const char* text) {
    return (AlphabetRun(text) + 3) / 4 * 3 + 1;
}

size_t CPBase64Decode(const char* text, void* destination) {
    const Base64Values& v = Values();
    const size_t k = AlphabetRun(text);
    auto* out = static_cast<uint8_t*>(destination);
    size_t written = 0;
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < k; ++i) {
        bits = (bits << 6) | uint32_t(v.value[uint8_t(text[i])]);
        if (++count == 4) {
            out[written++] = uint8_t(bits >> 16);
            out[written++] = uint8_t(bits >> 8);
            out[written++] = uint8_t(bits);
            bits = 0;
            count = 0;
        }
    }
    // A last group of two or three characters holds one or two bytes; of one, none.
    if (count == 2) {
        out[written++] = uint8_t(bits >> 4);
    } else if (count == 3) {
        out[written++] = uint8_t(bits >> 10);
        out[written++] = uint8_t(bits >> 2);
    }
    out[written] = 0;
    return written;
}

// ---------------------------------------------------------------------------------
// Base64 through OpenSSL's filter chains

namespace {

[[noreturn]] void ThrowMemory() {
    throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
}

// OpenSSL is loaded on the first Base64 text: most work never needs its large library.
struct CryptoApi {
    decltype(&::BIO_new) bio_new;
    decltype(&::BIO_s_mem) s_mem;
    decltype(&::BIO_f_base64) f_base64;
    decltype(&::BIO_new_mem_buf) new_mem_buf;
    decltype(&::BIO_push) push;
    decltype(&::BIO_set_flags) set_flags;
    decltype(&::BIO_write) write;
    decltype(&::BIO_read) read;
    decltype(&::BIO_ctrl) ctrl;
    decltype(&::BIO_free_all) free_all;
    decltype(&::HMAC) hmac;
    decltype(&::EVP_sha256) sha256;
};

const CryptoApi* LoadCrypto() {
    std::string why;
    void* library = PlatformLoadLibrary(KAMBRIO_CRYPTO_LIBRARY, &why);
    if (!library) {
        std::string message = "Base64: ";
        message += !why.empty() ? why : std::string(KAMBRIO_CRYPTO_LIBRARY);
        PlatformLog(message);
        return nullptr;
    }
    // Kept loaded for the life of the process, as if it were linked.
    static CryptoApi api;
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(PlatformFindSymbol(library, name));
        if (!function) complete = false;
    };
    bind(api.bio_new, "BIO_new");
    bind(api.s_mem, "BIO_s_mem");
    bind(api.f_base64, "BIO_f_base64");
    bind(api.new_mem_buf, "BIO_new_mem_buf");
    bind(api.push, "BIO_push");
    bind(api.set_flags, "BIO_set_flags");
    bind(api.write, "BIO_write");
    bind(api.read, "BIO_read");
    bind(api.ctrl, "BIO_ctrl");
    bind(api.free_all, "BIO_free_all");
    bind(api.hmac, "HMAC");
    bind(api.sha256, "EVP_sha256");
    if (!complete) {
        PlatformLog("Base64: " KAMBRIO_CRYPTO_LIBRARY " is incomplete");
        return nullptr;
    }
    return &api;
}

// The library's functions; throws when it cannot be loaded.
const CryptoApi& Crypto() {
    static const CryptoApi* const api = LoadCrypto();
    if (!api) throw CPException(short(kUnimpErr));
    return *api;
}

struct ChainDeleter {
    void operator()(BIO* b) const { Crypto().free_all(b); }
};
using Chain = std::unique_ptr<BIO, ChainDeleter>;

// A Base64 filter over the given end of the chain, which the chain then owns.
Chain Base64Over(BIO* end, bool newlines) {
    if (!end) ThrowMemory();
    const CryptoApi& crypto = Crypto();
    BIO* filter = crypto.bio_new(crypto.f_base64());
    if (!filter) {
        crypto.free_all(end);
        ThrowMemory();
    }
    Chain chain(crypto.push(filter, end));
    if (!newlines) crypto.set_flags(chain.get(), BIO_FLAGS_BASE64_NO_NL);
    return chain;
}

} // namespace

std::string encodeBase64ToStringWithNewlines(const void* data, size_t size, bool newlines) {
    const CryptoApi& crypto = Crypto();
    BIO* sink = crypto.bio_new(crypto.s_mem());
    Chain chain = Base64Over(sink, newlines);
    const auto* bytes = static_cast<const char*>(data);
    // BIO_write takes an int count.
    constexpr size_t kChunk = size_t(1) << 30;
    for (size_t done = 0; done < size;) {
        const int n = int(std::min(kChunk, size - done));
        if (crypto.write(chain.get(), bytes + done, n) != n) ThrowMemory();
        done += size_t(n);
    }
    if (crypto.ctrl(chain.get(), BIO_CTRL_FLUSH, 0, nullptr) != 1) ThrowMemory();
    char* text = nullptr;
    const long length = crypto.ctrl(sink, BIO_CTRL_INFO, 0, &text);
    if (length < 0 || (length > 0 && !text)) ThrowMemory();
    return std::string(text ? text : "", size_t(length));
}

std::string encodeBase64ToStringWithNewlines(const std::vector<uint8_t>& data, bool newlines) {
    return encodeBase64ToStringWithNewlines(data.data(), data.size(), newlines);
}

std::string encodeBase64ToString(const void* data, size_t size) {
    return encodeBase64ToStringWithNewlines(data, size, true);
}

std::string encodeBase64ToString(const std::vector<uint8_t>& data) {
    return encodeBase64ToStringWithNewlines(data.data(), data.size(), true);
}

std::vector<uint8_t> decodeBase64ToDataWithNewlines(std::string_view text, bool /*newlines*/) {
    // The filter's own line handling drops a first line of 1,024 characters or more and
    // reads CR LF or blank lines differently in each mode, so the text is put in one
    // clean line first, the same whatever the flag says: the alphabet characters with
    // line breaks and blanks skipped, up to the first other character ('=' and the zero
    // byte that ends the C string included), as our own decoder reads a text.
    const Base64Values& v = Values();
    std::string source;
    source.reserve(text.size() + 3);
    for (char c : text) {
        if (v.value[uint8_t(c)] >= 0)
            source += c;
        else if (c != '\n' && c != '\r' && c != ' ' && c != '\t')
            break;
    }
    // A last group of one character holds no byte; two or three get their padding back.
    switch (source.size() % 4) {
    case 1:
        source.pop_back();
        break;
    case 2:
        source += "==";
        break;
    case 3:
        source += '=';
        break;
    }
    if (source.empty()) return {};
    if (source.size() > size_t(INT_MAX)) throw CPException(short(kParamErr));

    const CryptoApi& crypto = Crypto();
    Chain chain = Base64Over(crypto.new_mem_buf(source.data(), int(source.size())), false);
    std::vector<uint8_t> data;
    data.reserve(source.size() / 4 * 3);
    uint8_t block[512];
    int n;
    while ((n = crypto.read(chain.get(), block, int(sizeof block))) > 0)
        data.insert(data.end(), block, block + n);
    // Clean padded text decodes whole; anything less would be data lost without a word.
    const size_t padding = size_t(std::count(source.end() - 2, source.end(), '='));
    if (data.size() != source.size() / 4 * 3 - padding) throw CPException(short(kParamErr));
    return data;
}

std::vector<uint8_t> decodeBase64ToData(std::string_view text) {
    return decodeBase64ToDataWithNewlines(text, true);
}

std::array<uint8_t, 32> CPHmacSha256(std::string_view key, std::string_view data) {
    const CryptoApi& crypto = Crypto();
    std::array<uint8_t, 32> digest{};
    unsigned int length = 0;
    if (key.size() > size_t(INT_MAX) ||
        !crypto.hmac(crypto.sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
                     data.size(), digest.data(), &length) ||
        length != digest.size())
        throw CPException(short(kUnimpErr));
    return digest;
}

bool CPSameDigest(const std::array<uint8_t, 32>& a, const std::array<uint8_t, 32>& b) {
    uint8_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ |= uint8_t(a[i] ^ b[i]);
    return differ == 0;
}
