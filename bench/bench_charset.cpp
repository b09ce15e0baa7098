// Mac Roman to UTF-8 and back: our string conversions against glibc's iconv on the
// same 10 MB of French text. Ours work on length-prefixed strings, so the text goes
// through them in pieces that cannot overflow 255 bytes; iconv gets the whole text.
#include "core/CPCharset.h"
#include "core/CPString.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr size_t kTextSize = 10 * 1024 * 1024;

// Words with the accented letters and signs of French text, and a few others
// (Mac Roman bytes).
std::string MakeMacText() {
    const std::vector<std::string> words = {"le",
                                            "compte",
                                            "de",
                                            "r\x8E"
                                            "f\x8E"
                                            "rence",
                                            "\x88",
                                            "pay\x8E",
                                            "d\x8E"
                                            "bit",
                                            "cr\x8E"
                                            "dit",
                                            "ch\x8F"
                                            "que",
                                            "\x8E"
                                            "ch\x8E"
                                            "ance",
                                            "19,90",
                                            "\xDB",
                                            "for\x90t",
                                            "h\x99tel",
                                            "tr\x8Fs",
                                            "o\x9D",
                                            "na\x95"
                                            "f",
                                            "\xC7",
                                            "Fran\x8D"
                                            "ais",
                                            "\x83t\x8E",
                                            "\xCB",
                                            "\xA1",
                                            "n\xA1",
                                            "\xC8",
                                            "No\x91l",
                                            "b\x9E"
                                            "che",
                                            "soci\x8E"
                                            "t\x8E"};
    // A few characters beyond French: ñ ß Å ™ œ ’ – …
    const std::vector<std::string> others = {"Espa\x96"
                                             "a",
                                             "Stra\xA7"
                                             "e",
                                             "\x81"
                                             "ngstr\x9A"
                                             "m",
                                             "Kambrio\xAA",
                                             "\xCF"
                                             "uvre",
                                             "l\xD5"
                                             "an",
                                             "\xD0",
                                             "etc\xC9"};
    std::vector<std::string> all = words;
    all.insert(all.end(), others.begin(), others.end());
    std::mt19937 gen(42);
    std::string text;
    text.reserve(kTextSize + 64);
    size_t line = 0;
    while (text.size() < kTextSize) {
        const std::string& w = all[gen() % all.size()];
        text += w;
        line += w.size();
        if (line > 70) {
            text += '\r';
            line = 0;
        } else {
            text += ' ';
        }
    }
    text.resize(kTextSize);
    return text;
}

std::string OursMacToUTF8(const std::string& mac) {
    std::string out;
    out.reserve(mac.size() * 3 / 2);
    Str255 s;
    // 85 characters make at most 255 bytes of UTF-8.
    for (size_t pos = 0; pos < mac.size(); pos += 85) {
        const size_t n = std::min<size_t>(85, mac.size() - pos);
        s[0] = uint8_t(n);
        std::memcpy(s + 1, mac.data() + pos, n);
        CPMacToUTF8(s);
        out.append(reinterpret_cast<const char*>(s + 1), s[0]);
    }
    return out;
}

std::string OursUTF8ToMac(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    Str255 s;
    for (size_t pos = 0; pos < utf8.size();) {
        size_t end = std::min(pos + 255, utf8.size());
        while (end < utf8.size() && (uint8_t(utf8[end]) & 0xC0) == 0x80)
            --end; // keep characters whole
        s[0] = uint8_t(end - pos);
        std::memcpy(s + 1, utf8.data() + pos, end - pos);
        CPUTF8ToMac(s);
        out.append(reinterpret_cast<const char*>(s + 1), s[0]);
        pos = end;
    }
    return out;
}

class Iconv {
public:
    Iconv(const char* from, const char* to) : mCd(iconv_open(to, from)) {
        if (mCd == iconv_t(-1)) throw std::runtime_error("iconv_open");
    }
    ~Iconv() { iconv_close(mCd); }
    std::string Convert(const std::string& in, size_t outSize) {
        std::string out(outSize, '\0');
        iconv(mCd, nullptr, nullptr, nullptr, nullptr);
        char* inp = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char* outp = out.data();
        size_t outLeft = out.size();
        if (iconv(mCd, &inp, &inLeft, &outp, &outLeft) == size_t(-1)) throw std::runtime_error("iconv");
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t mCd;
};

struct Texts {
    std::string mac = MakeMacText();
    std::string utf8 = OursMacToUTF8(mac);
    bool agree = false;
    Texts() {
        Iconv toUTF8("MACINTOSH", "UTF-8"), toMac("UTF-8", "MACINTOSH");
        agree = toUTF8.Convert(mac, mac.size() * 3) == utf8 && OursUTF8ToMac(utf8) == mac &&
                toMac.Convert(utf8, utf8.size()) == mac;
    }
};

const Texts& GetTexts() {
    static const Texts texts;
    return texts;
}

void BM_MacToUTF8_Kambrio(benchmark::State& state) {
    const Texts& t = GetTexts();
    if (!t.agree) state.SkipWithError("the conversions disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(OursMacToUTF8(t.mac));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.mac.size()));
}

void BM_MacToUTF8_Iconv(benchmark::State& state) {
    const Texts& t = GetTexts();
    Iconv cd("MACINTOSH", "UTF-8");
    for (auto _ : state)
        benchmark::DoNotOptimize(cd.Convert(t.mac, t.mac.size() * 3));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.mac.size()));
}

void BM_UTF8ToMac_Kambrio(benchmark::State& state) {
    const Texts& t = GetTexts();
    if (!t.agree) state.SkipWithError("the conversions disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(OursUTF8ToMac(t.utf8));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.mac.size()));
}

void BM_UTF8ToMac_Iconv(benchmark::State& state) {
    const Texts& t = GetTexts();
    Iconv cd("UTF-8", "MACINTOSH");
    for (auto _ : state)
        benchmark::DoNotOptimize(cd.Convert(t.utf8, t.utf8.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.mac.size()));
}

} // namespace

BENCHMARK(BM_MacToUTF8_Kambrio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacToUTF8_Iconv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTF8ToMac_Kambrio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTF8ToMac_Iconv)->Unit(benchmark::kMillisecond);
