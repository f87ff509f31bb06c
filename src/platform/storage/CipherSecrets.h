#pragma once
// The cipher's key and initialisation vector. They are build settings (CMake cache variables
// BOWMAN_CIPHER_KEY1, _KEY2, _VECTOR1, _VECTOR2, BOWMAN_AES_KEY, BOWMAN_AES_VECTOR), so a
// release build sets its own and no value lives in the sources.
#include <array>
#include <cstdint>

namespace Platform::CipherSecrets {

// The key and vector of the save-file cipher, in halves.
std::array<uint8_t, 16> KeyFirstHalf();
std::array<uint8_t, 16> KeySecondHalf();
std::array<uint8_t, 8> VectorFirstHalf();
std::array<uint8_t, 8> VectorSecondHalf();

// The second cipher utility's key and vector, each whole.
std::array<uint8_t, 32> WholeKey();
std::array<uint8_t, 16> WholeVector();

} // namespace Platform::CipherSecrets
