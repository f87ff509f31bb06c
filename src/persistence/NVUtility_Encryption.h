#pragma once
// The save-file cipher: AES-256-CBC with PKCS#7 padding, text in and Base64 text out. The key
// and vector come from the build settings, in halves joined when a utility is constructed.
#include "platform/storage/Cipher.h"
#include "platform/text/Utf8.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class NVUtility_Encryption {
public:
    static const std::array<uint8_t, 16> key1;
    static const std::array<uint8_t, 16> key2;
    static const std::array<uint8_t, 8> vector1;
    static const std::array<uint8_t, 8> vector2;

    NVUtility_Encryption();

    // Base64 of the encrypted UTF-8 bytes ("=" padding, no line breaks).
    std::string Encrypt(std::string_view unencrypted);
    // Throws Platform::CipherError for text that is not Base64 or does not decrypt.
    std::string Decrypt(std::string_view encrypted);
    Platform::Bytes Encrypt(std::span<const uint8_t> buffer);
    Platform::Bytes Decrypt(std::span<const uint8_t> buffer);
    // The whole buffer through `transform`, final padded block included.
    Platform::Bytes Transform(std::span<const uint8_t> buffer, Platform::CipherTransform& transform);

private:
    Platform::CipherTransform encryptor;
    Platform::CipherTransform decryptor;
    Platform::Utf8Codec encoder;
};
