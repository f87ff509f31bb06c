#pragma once
// AES-256 in CBC mode with PKCS#7 padding, and the Base64 text form of its output.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Text that is not Base64, or cipher bytes that do not decrypt under the configured key.
// The cipher library's version text ("OpenSSL 3.0.11 19 Sep 2023").
std::string CipherLibraryVersion();

class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Bytes = std::vector<uint8_t>;

// One direction of the cipher under a fixed key and initialisation vector. Every message starts
// from the configured vector, so equal inputs always give equal outputs. Not thread-safe.
class CipherTransform {
public:
    enum class Direction { Encrypt, Decrypt };

    CipherTransform(Direction direction, std::span<const uint8_t, 32> key,
                    std::span<const uint8_t, 16> vector);
    ~CipherTransform();
    CipherTransform(CipherTransform&&) noexcept;
    CipherTransform& operator=(CipherTransform&&) noexcept;

    Direction direction() const { return _direction; }
    // The whole message: encrypting pads the last block (a full block when the length is a
    // multiple of 16); decrypting checks and strips the padding, throwing CipherError when it is
    // wrong.
    Bytes Run(std::span<const uint8_t> message);

private:
    struct Impl;
    Direction _direction;
    std::unique_ptr<Impl> _impl;
};

namespace Base64 {
// Standard alphabet with "=" padding and no line breaks.
std::string Encode(std::span<const uint8_t> bytes);
// Throws CipherError unless `text` is exactly that form.
Bytes Decode(std::string_view text);
} // namespace Base64

// The text steps around a transform: UTF-8 bytes, cipher, Base64; and back.
std::string EncryptText(CipherTransform& encryptor, std::string_view text);
std::string DecryptText(CipherTransform& decryptor, std::string_view base64);

} // namespace Platform
