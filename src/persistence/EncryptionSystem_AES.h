#pragma once
// A second cipher utility of the same design, its key and vector each stored whole.
#include "platform/storage/Cipher.h"
#include "platform/text/Utf8.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Norvane::Systems::Core {

class EncryptionSystem_AES {
public:
    static const std::array<uint8_t, 32> key;
    static const std::array<uint8_t, 16> vector;

    EncryptionSystem_AES();

    std::string Encrypt(std::string_view unencrypted);
    // Throws Platform::CipherError for text that is not Base64 or does not decrypt.
    std::string Decrypt(std::string_view encrypted);
    Platform::Bytes Encrypt(std::span<const uint8_t> buffer);
    Platform::Bytes Decrypt(std::span<const uint8_t> buffer);
    Platform::Bytes Transform(std::span<const uint8_t> buffer, Platform::CipherTransform& transform);

private:
    Platform::CipherTransform encryptor;
    Platform::CipherTransform decryptor;
    Platform::Utf8Codec encoder;
};

} // namespace Norvane::Systems::Core
