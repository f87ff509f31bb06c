/*
 * Encrypts text to Base64 and decrypts it again. The text overloads convert to bytes and call the
 * byte overloads, which hand the buffer to Transform with the matching direction. Key and vector
 * are shared by all instances, while each instance owns its two transforms.
 */
#include "persistence/EncryptionSystem_AES.h"

#include "platform/storage/CipherSecrets.h"

namespace Norvane::Systems::Core {

using Platform::CipherTransform;

// The constructor reads both arrays, so they must be initialised before the first instance is
// built.
const std::array<uint8_t, 32> EncryptionSystem_AES::key = Platform::CipherSecrets::WholeKey();
const std::array<uint8_t, 16> EncryptionSystem_AES::vector = Platform::CipherSecrets::WholeVector();

EncryptionSystem_AES::EncryptionSystem_AES()
    : encryptor(CipherTransform::Direction::Encrypt, key, vector),
      decryptor(CipherTransform::Direction::Decrypt, key, vector) {}

std::string EncryptionSystem_AES::Encrypt(std::string_view unencrypted) {
    return Platform::Base64::Encode(Encrypt(encoder.GetBytes(unencrypted)));
}

std::string EncryptionSystem_AES::Decrypt(std::string_view encrypted) {
    return encoder.GetString(Decrypt(Platform::Base64::Decode(encrypted)));
}

Platform::Bytes EncryptionSystem_AES::Encrypt(std::span<const uint8_t> buffer) {
    return Transform(buffer, encryptor);
}

Platform::Bytes EncryptionSystem_AES::Decrypt(std::span<const uint8_t> buffer) {
    return Transform(buffer, decryptor);
}

Platform::Bytes EncryptionSystem_AES::Transform(std::span<const uint8_t> buffer, CipherTransform& transform) {
    return transform.Run(buffer);
}

} // namespace Norvane::Systems::Core
