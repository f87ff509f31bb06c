/*
 * Encrypts text to Base64 and back with a key and vector that are stored as halves. The
 * constructor joins the halves and builds one transform for each direction; after that the text
 * overloads only convert and pass on to the byte overloads, which run the buffer through
 * Transform.
 */
#include "persistence/NVUtility_Encryption.h"

#include "platform/storage/CipherSecrets.h"

#include <algorithm>

using Platform::CipherTransform;

const std::array<uint8_t, 16> NVUtility_Encryption::key1 = Platform::CipherSecrets::KeyFirstHalf();
const std::array<uint8_t, 16> NVUtility_Encryption::key2 = Platform::CipherSecrets::KeySecondHalf();
const std::array<uint8_t, 8> NVUtility_Encryption::vector1 = Platform::CipherSecrets::VectorFirstHalf();
const std::array<uint8_t, 8> NVUtility_Encryption::vector2 = Platform::CipherSecrets::VectorSecondHalf();

namespace {

// The first half fills positions 0 to N - 1 and the second the rest: two 16-byte halves make the
// 32-byte key, two 8-byte halves the 16-byte vector.
template <size_t N>
std::array<uint8_t, 2 * N> Joined(const std::array<uint8_t, N>& first, const std::array<uint8_t, N>& second) {
    std::array<uint8_t, 2 * N> whole{};
    std::copy(first.begin(), first.end(), whole.begin());
    std::copy(second.begin(), second.end(), whole.begin() + N);
    return whole;
}

} // namespace

// Both directions must get the same key and vector, or Decrypt could not undo Encrypt.
NVUtility_Encryption::NVUtility_Encryption()
    : encryptor(CipherTransform::Direction::Encrypt, Joined(key1, key2), Joined(vector1, vector2)),
      decryptor(CipherTransform::Direction::Decrypt, Joined(key1, key2), Joined(vector1, vector2)) {}

std::string NVUtility_Encryption::Encrypt(std::string_view unencrypted) {
    return Platform::Base64::Encode(Encrypt(encoder.GetBytes(unencrypted)));
}

std::string NVUtility_Encryption::Decrypt(std::string_view encrypted) {
    return encoder.GetString(Decrypt(Platform::Base64::Decode(encrypted)));
}

Platform::Bytes NVUtility_Encryption::Encrypt(std::span<const uint8_t> buffer) {
    return Transform(buffer, encryptor);
}

Platform::Bytes NVUtility_Encryption::Decrypt(std::span<const uint8_t> buffer) {
    return Transform(buffer, decryptor);
}

Platform::Bytes NVUtility_Encryption::Transform(std::span<const uint8_t> buffer, CipherTransform& transform) {
    return transform.Run(buffer);
}
