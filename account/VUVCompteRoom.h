// How many more operations an account can take. An account file numbers its operations
// with a 16-bit counter that each fresh operation moves two steps, and counts them in
// 16 bits: an import checks the room before it adds anything.
#pragma once

#include <cstdint>

class VUVCompte;

// The fresh operations the account can still number; the largest count for an account
// kept without such a limit.
uint32_t VUVOperationsRoom(VUVCompte& compte);
// The most operations an account file numbers, counted from an empty one.
uint32_t VUVOperationsLimit();
