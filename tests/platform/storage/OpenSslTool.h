#pragma once
// The openssl command-line tool as an independent check of the cipher. The test's build
// defines BOWMAN_OPENSSL_TOOL as the tool's path.
#include "platform/storage/Storage.h"
#include "platform/storage/TempDir.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

template <size_t N> std::string Hex(const std::array<uint8_t, N>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Runs `openssl <arguments>` on `input`; its output, or nothing when it fails.
inline std::optional<std::string> OpenSsl(const std::string& arguments, const std::string& input) {
    TempDir dir;
    const auto in = dir.path() / "in", out = dir.path() / "out";
    Platform::Storage::WriteTextAtomic(in, input);
    const std::string command = std::string(BOWMAN_OPENSSL_TOOL) + " " + arguments + " -in '" + in.string() +
                                "' -out '" + out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return Platform::Storage::ReadText(out);
}

// "-aes-256-cbc -K <key> -iv <vector>", the tool's form of the game's cipher settings.
inline std::string OpenSslCipher(const std::array<uint8_t, 32>& key, const std::array<uint8_t, 16>& vector) {
    return "-aes-256-cbc -K " + Hex(key) + " -iv " + Hex(vector);
}
