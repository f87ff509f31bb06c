/*
 * Turns six hexadecimal build settings into byte arrays at compile time and hands out copies of
 * them. A missing setting stops the build at the #error, one of the wrong length at the
 * static_assert, and one with a bad digit at the throw in Nibble.
 */
#include "platform/storage/CipherSecrets.h"

#include <cstddef>

#if !defined(BOWMAN_CIPHER_KEY1) || !defined(BOWMAN_CIPHER_KEY2) || !defined(BOWMAN_CIPHER_VECTOR1) ||       \
    !defined(BOWMAN_CIPHER_VECTOR2) || !defined(BOWMAN_AES_KEY) || !defined(BOWMAN_AES_VECTOR)
#error "the cipher settings come from the build (src/platform/storage/CMakeLists.txt)"
#endif

namespace Platform::CipherSecrets {
namespace {

// Reaching the throw during constant evaluation is a compile error, so a bad digit never becomes a
// run-time exception for the constants below.
constexpr uint8_t Nibble(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    throw "a cipher setting holds a character that is not a hexadecimal digit";
}

// Length is deduced from the literal and includes its terminating zero: 16 bytes need 32 digits,
// so Length must be 33.
template <size_t N, size_t Length> constexpr std::array<uint8_t, N> FromHex(const char (&hex)[Length]) {
    static_assert(Length == 2 * N + 1, "a cipher setting has the wrong number of hexadecimal digits");
    std::array<uint8_t, N> bytes{};
    // The first digit of each pair is the high half: "1f" gives 1 << 4 | 15 = 31.
    for (size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<uint8_t>(Nibble(hex[2 * i]) << 4 | Nibble(hex[2 * i + 1]));
    return bytes;
}

// Decoded at compile time, so a bad setting fails the build rather than the first save.
constexpr auto Key1 = FromHex<16>(BOWMAN_CIPHER_KEY1);
constexpr auto Key2 = FromHex<16>(BOWMAN_CIPHER_KEY2);
constexpr auto Vector1 = FromHex<8>(BOWMAN_CIPHER_VECTOR1);
constexpr auto Vector2 = FromHex<8>(BOWMAN_CIPHER_VECTOR2);
constexpr auto AesKey = FromHex<32>(BOWMAN_AES_KEY);
constexpr auto AesVector = FromHex<16>(BOWMAN_AES_VECTOR);

} // namespace

// The halves and the whole key come from separate settings; nothing here makes them agree.
std::array<uint8_t, 16> KeyFirstHalf() {
    return Key1;
}
std::array<uint8_t, 16> KeySecondHalf() {
    return Key2;
}
std::array<uint8_t, 8> VectorFirstHalf() {
    return Vector1;
}
std::array<uint8_t, 8> VectorSecondHalf() {
    return Vector2;
}
std::array<uint8_t, 32> WholeKey() {
    return AesKey;
}
std::array<uint8_t, 16> WholeVector() {
    return AesVector;
}

} // namespace Platform::CipherSecrets
