/*
 * Runs whole messages through AES-256-CBC with OpenSSL's EVP calls and carries the result as
 * Base64 text. A CipherTransform keeps one EVP context and a copy of the starting vector; Run
 * feeds the message, finishes the padding and restarts the context, so messages do not chain into
 * each other. EncryptText goes from text through the cipher to Base64, and DecryptText takes those
 * steps in reverse before sanitising the result as UTF-8.
 */
#include "platform/storage/Cipher.h"

#include "platform/text/Utf8.h"

#include <algorithm>
#include <array>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace Platform {

std::string CipherLibraryVersion() {
    return OpenSSL_version(OPENSSL_VERSION);
}

namespace {

// Reports the oldest queued error and drops the rest, so a later failure cannot pick up a stale
// reason.
std::string OpenSslReason() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown cipher failure";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

} // namespace

struct CipherTransform::Impl {
    EVP_CIPHER_CTX* context = nullptr;
    // Kept because the context's own vector moves on with every block; Restart needs the original.
    std::array<uint8_t, 16> vector{};

    ~Impl() {
        EVP_CIPHER_CTX_free(context);
        OPENSSL_cleanse(vector.data(), vector.size());
    }
    // Back to the configured vector with an empty block buffer, keeping the key schedule.
    void Restart() { EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, vector.data(), -1); }
};

CipherTransform::CipherTransform(Direction direction, std::span<const uint8_t, 32> key,
                                 std::span<const uint8_t, 16> vector)
    : _direction(direction), _impl(std::make_unique<Impl>()) {
    std::copy(vector.begin(), vector.end(), _impl->vector.begin());
    _impl->context = EVP_CIPHER_CTX_new();
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    // On failure the throw still destroys _impl, which frees the context; EVP_CIPHER_CTX_free
    // accepts null.
    if (!_impl->context || EVP_CipherInit_ex(_impl->context, EVP_aes_256_cbc(), nullptr, key.data(),
                                             vector.data(), encrypt) != 1)
        throw CipherError("cannot set up the AES-256-CBC cipher: " + OpenSslReason());
}

// Defaulted here because unique_ptr needs the complete Impl to destroy it.
CipherTransform::~CipherTransform() = default;
CipherTransform::CipherTransform(CipherTransform&&) noexcept = default;
CipherTransform& CipherTransform::operator=(CipherTransform&&) noexcept = default;

Bytes CipherTransform::Run(std::span<const uint8_t> message) {
    EVP_CIPHER_CTX* ctx = _impl->context;
    // Refused before the context is touched, so no restart is needed.
    if (_direction == Direction::Decrypt && message.size() % 16 != 0) {
        throw CipherError("cannot decrypt " + std::to_string(message.size()) +
                          " bytes: cipher text comes in whole 16-byte blocks");
    }
    // Padding adds at most one block: 20 bytes get a 36-byte buffer, of which encryption fills 32,
    // and 16 bytes fill all 32.
    Bytes out(message.size() + 16);
    size_t written = 0;
    // EVP takes int lengths; feed large buffers in pieces.
    constexpr size_t Chunk = 1 << 30;
    // A piece of 2^30 bytes fits an int, and the context carries any partial block over to the
    // next piece. An empty message skips the loop; encrypting it still yields one block of
    // padding, while decrypting it fails in the final step.
    for (size_t offset = 0; offset < message.size(); offset += Chunk) {
        const int inLength = static_cast<int>(std::min(Chunk, message.size() - offset));
        int outLength = 0;
        if (EVP_CipherUpdate(ctx, out.data() + written, &outLength, message.data() + offset, inLength) != 1) {
            // Read before Restart, whose own calls could add to the error queue.
            const std::string reason = OpenSslReason();
            _impl->Restart();
            throw CipherError("cipher step failed: " + reason);
        }
        written += static_cast<size_t>(outLength);
    }
    int finalLength = 0;
    const bool finished = EVP_CipherFinal_ex(ctx, out.data() + written, &finalLength) == 1;
    ERR_clear_error();
    // Done before the result is checked, so the transform can take another message even after a
    // failed one.
    _impl->Restart();
    if (!finished) {
        // A failed decryption may have left partly decrypted text in the buffer, so it is wiped
        // before the throw.
        OPENSSL_cleanse(out.data(), out.size());
        throw CipherError("the cipher text does not decrypt under the configured key (its padding is wrong)");
    }
    out.resize(written + static_cast<size_t>(finalLength));
    return out;
}

namespace Base64 {

std::string Encode(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(4 * ((bytes.size() + 2) / 3));
    // EVP takes int lengths; whole groups of three bytes per piece keep the pieces joinable.
    constexpr size_t Chunk = 3 * (1 << 28);
    size_t offset = 0;
    // The body runs once even for empty input, where it appends nothing.
    do {
        const size_t n = std::min(Chunk, bytes.size() - offset);
        // EVP_EncodeBlock also writes a terminating zero, hence the extra byte; only the returned
        // length is appended.
        std::string part(4 * ((n + 2) / 3) + 1, '\0');
        const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(part.data()),
                                           bytes.data() + offset, static_cast<int>(n));
        text.append(part, 0, static_cast<size_t>(length));
        offset += n;
    } while (offset < bytes.size());
    return text;
}

Bytes Decode(std::string_view text) {
    const auto isAlphabet = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '/';
    };
    if (text.size() % 4 != 0)
        throw CipherError("not Base64 text: its length " + std::to_string(text.size()) +
                          " is not a multiple of 4");
    size_t padding = 0;
    // The length is a multiple of 4, so text that is not empty has a character before the last.
    // "TWE=" has one padding character and decodes to two bytes.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // Checked here because EVP_DecodeBlock tolerates surrounding white space. A "=" anywhere
    // before the final padding is refused too.
    for (size_t i = 0; i < text.size() - padding; ++i)
        if (!isAlphabet(text[i]))
            throw CipherError("not Base64 text: unexpected character at position " + std::to_string(i));

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    // Whole groups of four keep each piece decodable on its own, and the size fits an int.
    constexpr size_t Chunk = 4 * (1 << 28);
    for (size_t offset = 0; offset < text.size(); offset += Chunk) {
        const size_t n = std::min(Chunk, text.size() - offset);
        Bytes part(n / 4 * 3);
        const int length = EVP_DecodeBlock(
            part.data(), reinterpret_cast<const unsigned char*>(text.data() + offset), static_cast<int>(n));
        if (length < 0) throw CipherError("not Base64 text");
        out.insert(out.end(), part.begin(), part.begin() + length);
    }
    // EVP_DecodeBlock counts the padding characters as zero bytes.
    out.resize(out.size() - padding);
    return out;
}

} // namespace Base64

// The transform must have been built for Encrypt; its direction is not checked here.
std::string EncryptText(CipherTransform& encryptor, std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return Base64::Encode(encryptor.Run(std::span<const uint8_t>(bytes, text.size())));
}

// Throws CipherError when either the Base64 form or the padding is wrong.
std::string DecryptText(CipherTransform& decryptor, std::string_view base64) {
    const Bytes plain = decryptor.Run(Base64::Decode(base64));
    return Utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

} // namespace Platform
