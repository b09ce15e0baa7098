// A fast 64-bit hash of bytes, for telling contents apart (a journal from another
// fork, kept totals from the files they were made of). Not for secrets: anyone can
// make two inputs with the same hash on purpose.
#pragma once

#include <cstddef>
#include <cstdint>

// The same value on every machine: the words are read little-endian whatever the
// processor, since journals and kept totals store hashes.
inline uint64_t PlatformHash64(uint64_t seed, const void* data, size_t size) {
    constexpr uint64_t kPrime = 0x100000001B3ULL;
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = 0xCBF29CE484222325ULL ^ seed;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w = 0;
        for (int k = 7; k >= 0; --k)
            w = (w << 8) | bytes[i + size_t(k)];
        h = (h ^ w) * kPrime;
        h ^= h >> 29;
    }
    for (; i < size; ++i)
        h = (h ^ bytes[i]) * kPrime;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

// One value folded into a running hash.
inline uint64_t PlatformHashMix(uint64_t h, uint64_t value) {
    unsigned char bytes[8];
    for (int k = 0; k < 8; ++k)
        bytes[k] = static_cast<unsigned char>(value >> (8 * k));
    return PlatformHash64(h, bytes, sizeof bytes);
}
